// The derivative checks judge a slope by f's own rounding where they step.
//
// A sum of squares near a least-squares solution of data of size C is a
// small number formed from large ones: f carries an absolute rounding of
// about eps C |r|, 1e-8 |f| and more, far above the few units of eps |f|
// a sum of a few terms has. At a stationary point the allowance of the
// check, sqrt(h), is smaller than that rounding over the smallest steps and
// smaller than the truncation of the differences at the steps above them.
// Right derivatives there must pass e04hcc, e04yac and c05zbc (and so
// e04kbc and e04gbc must run from such points, a fit restart from its own
// result), while derivatives that are wrong by more than the allowance
// above f's rounding are still reported, one 0.1 % off at f = 1e12 among
// them. The gradients are closed forms; a wrong one is made by spoiling
// one element by a known amount.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "optim/derivative_checks.h"
#include "optim/nist_problems.h"
#include "optim/unconstrained/gradient_check.h"
#include "support/capture.h"
#include "support/temp_dir.h"
#include "zorvane/c05.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::NistProblem;
using zor::test::Recorder;

// ---- linear least squares: residuals r = A x - c, each formed as
// (sum_j A_ij x_j) - c_i, the Jacobian A with element (0, 0) times
// jac_factor, and f = r.r with gradient 2 J^T r.
struct Linear {
    Integer m = 0, n = 0;
    Vec A, c;
    double jac_factor = 1.0;
};
Linear g_lin;

void linear_residuals(const double x[], double r[]) {
    for (Integer i = 0; i < g_lin.m; ++i) {
        double s = 0.0;
        for (Integer j = 0; j < g_lin.n; ++j) s += g_lin.A[i * g_lin.n + j] * x[j];
        r[i] = s - g_lin.c[i];
    }
}
double linear_jac(Integer i, Integer j) {
    return g_lin.A[i * g_lin.n + j] * (i == 0 && j == 0 ? g_lin.jac_factor : 1.0);
}
void linear_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    double r[3];
    linear_residuals(x, r);
    double f = 0.0;
    for (Integer i = 0; i < g_lin.m; ++i) f += r[i] * r[i];
    *objf = f;
    for (Integer j = 0; j < n; ++j) {
        double s = 0.0;
        for (Integer i = 0; i < g_lin.m; ++i) s += linear_jac(i, j) * r[i];
        g[j] = 2.0 * s;
    }
}
void linear_resjac(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj,
                   Zor_Comm *comm) {
    double r[3];
    linear_residuals(x, r);
    if (comm->flag != 1)
        for (Integer i = 0; i < m; ++i) fvec[i] = r[i];
    if (comm->flag != 0)
        for (Integer i = 0; i < m; ++i)
            for (Integer j = 0; j < n; ++j) fjac[i * tdj + j] = linear_jac(i, j);
}
void linear_square(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac, Integer *userflag) {
    if (*userflag == 1) linear_residuals(x, fvec);
    if (*userflag == 2)
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) fjac[i * tdfjac + j] = linear_jac(i, j);
}

enum class Route { Gradient, LeastSquares, Zeros };
const char *route_name(Route r) {
    return r == Route::Gradient ? "e04hcc" : r == Route::LeastSquares ? "e04yac" : "c05zbc";
}

// The code of the route's check of g_lin at x.
Integer linear_check(Route route, Vec x) {
    Recorder rec;
    const Integer m = g_lin.m, n = g_lin.n;
    Vec f(m), jac(static_cast<std::size_t>(m * n)), g(n);
    double objf = 0.0;
    switch (route) {
        case Route::Gradient:
            e04hcc(n, linear_objective, x.data(), &objf, g.data(), nullptr, rec.fail());
            break;
        case Route::LeastSquares:
            e04yac(m, n, linear_resjac, x.data(), f.data(), jac.data(), n, nullptr, rec.fail());
            break;
        case Route::Zeros:
            c05zbc(n, x.data(), f.data(), jac.data(), n, linear_square, rec.fail());
            break;
    }
    return rec.record().code;
}

TEST(DerivativeRounding, LeastSquaresNearTheSolutionOfLargeData) {
    struct Case {
        std::string name;
        Integer n;
        Vec A, c;
        Vec xs = {};  // when given: c = A xs formed in floating point, x = xs + 1
    };
    std::vector<Case> cases;
    // A = [[1, 0.3], [0, 1]], c = (C, 2C): f = 2.69 at the solution + (1, 1),
    // from residuals formed out of terms of size C.
    for (double C : {1e4, 1e5, 1e6, 1e7, 1e8})
        cases.push_back({"2 x 2, C = " + std::to_string(C), 2, {1.0, 0.3, 0.0, 1.0}, {C, 2.0 * C}});
    // Upper triangular 3 x 3 with data 1e9, f = 2.71 at the solution + 1.
    cases.push_back({"3 x 3, data 1e9",
                     3,
                     {1.0, -0.2933945876989134, -0.027398321642248088, 0.0, 1.0, 0.11914073785434909, 0.0, 0.0, 1.0},
                     {1e9, 1.1e9, 1.2e9}});
    // A full 3 x 3 with a solution of size 1e8, whose residuals near it
    // round alike from point to point along one lattice of trial points:
    // the rounding of f shows in a second table only.
    cases.push_back({"full 3 x 3, solution 1e8",
                     3,
                     {0.23714221512765721, -0.39694680059186505, 0.45203051318043408, -0.64703227376892802,
                      -0.53684632924238507, -0.29690179102909831, -0.6403826780805284, 0.91711613811418236,
                      -0.94987061989953303},
                     {},
                     {-85125288.174080327, -42051321.799890749, 21671583.2807457}});
    for (Case &cs : cases) {
        g_lin = Linear{};
        g_lin.m = g_lin.n = cs.n;
        g_lin.A = cs.A;
        Vec x(cs.n);
        if (cs.xs.empty()) {
            // The solution by back substitution (A upper triangular).
            for (Integer i = cs.n - 1; i >= 0; --i) {
                double s = cs.c[i];
                for (Integer j = i + 1; j < cs.n; ++j) s -= cs.A[i * cs.n + j] * x[j];
                x[i] = s / cs.A[i * cs.n + i];
            }
        } else {
            cs.c.assign(cs.n, 0.0);
            for (Integer i = 0; i < cs.n; ++i)
                for (Integer j = 0; j < cs.n; ++j) cs.c[i] += cs.A[i * cs.n + j] * cs.xs[j];
            x = cs.xs;
        }
        g_lin.c = cs.c;
        for (double &v : x) v += 1.0;
        for (Route route : {Route::Gradient, Route::LeastSquares, Route::Zeros}) {
            SCOPED_TRACE(cs.name + ", " + route_name(route));
            g_lin.jac_factor = 1.0;
            EXPECT_EQ(linear_check(route, x), ZE_NOERROR);
            // J(0, 0) 1 % off moves g0 by 0.02 r0 (r0 about 1), a hundred
            // allowances above f's rounding at the steps where f, a
            // quadratic, is differenced exactly.
            g_lin.jac_factor = 1.01;
            EXPECT_EQ(linear_check(route, x), ZE_DERIV_ERRORS);
        }
    }
}

// ---- f = (x - C)^2 and its residual x - C, with the slope times factor.
double g_C = 0.0, g_factor = 1.0;
void square_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    *objf = (x[0] - g_C) * (x[0] - g_C);
    g[0] = 2.0 * (x[0] - g_C) * g_factor;
}
void square_resjac(Integer, Integer, const double x[], double fvec[], double fjac[], Integer, Zor_Comm *comm) {
    if (comm->flag != 1) fvec[0] = x[0] - g_C;
    if (comm->flag != 0) fjac[0] = g_factor;
}
void square_zero(Integer, const double x[], double fvec[], double fjac[], Integer, Integer *userflag) {
    if (*userflag == 1) fvec[0] = x[0] - g_C;
    if (*userflag == 2) fjac[0] = g_factor;
}
Integer square_check(Route route, double x0) {
    Recorder rec;
    double x[1] = {x0}, f[1], jac[1], objf = 0.0;
    switch (route) {
        case Route::Gradient:
            e04hcc(1, square_objective, x, &objf, jac, nullptr, rec.fail());
            break;
        case Route::LeastSquares:
            e04yac(1, 1, square_resjac, x, f, jac, 1, nullptr, rec.fail());
            break;
        case Route::Zeros:
            c05zbc(1, x, f, jac, 1, square_zero, rec.fail());
            break;
    }
    return rec.record().code;
}

TEST(DerivativeRounding, HugeValuesOfASquare) {
    // f = (x - C)^2 at x = 0, f = 1e18 to 1e30: the right slope passes.
    for (double C : {1e9, 1e10, 1e12, 1e15})
        for (Route route : {Route::Gradient, Route::LeastSquares, Route::Zeros}) {
            SCOPED_TRACE(std::string(route_name(route)) + ", C = " + std::to_string(C));
            g_C = C;
            g_factor = 1.0;
            EXPECT_EQ(square_check(route, 0.0), ZE_NOERROR);
        }
    // A slope 0.1 % off, 8 allowances sqrt(h (1 + s^2)), at x = 0 and C/2:
    // reported, also where the forward difference, whose rounding is some
    // 50 allowances at C = 1e6, passed it by chance.
    for (double C : {1e5, 3e5, 1e6, 3e6, 1e7, 3e7, 1e8})
        for (double at : {0.0, 0.5})
            for (Route route : {Route::Gradient, Route::LeastSquares, Route::Zeros}) {
                SCOPED_TRACE(std::string(route_name(route)) + ", C = " + std::to_string(C) + " at " +
                             std::to_string(at));
                g_C = C;
                g_factor = 1.0 + 1e-3;
                EXPECT_EQ(square_check(route, at * C), ZE_DERIV_ERRORS);
                g_factor = 1.0;
                EXPECT_EQ(square_check(route, at * C), ZE_NOERROR);
            }
    // e04kbc from x = 0 with C = 1e10 runs past its start check to the
    // minimum.
    g_C = 1e10;
    g_factor = 1.0;
    zor::test::WorkInTempDir here;
    double x[1] = {0.0}, bl[1] = {-1e20}, bu[1] = {1e20}, g[1], f = 0.0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.step_max = 1e12;
    Recorder rec;
    e04kbc(1, square_objective, Zor_BoundsNone, bl, bu, x, &f, g, &o, nullptr, rec.fail());
    EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
    EXPECT_GT(o.iter, 0);
    EXPECT_NEAR(x[0], 1e10, 1e-6 * 1e10);
    e04xzc(&o, "all", nullptr);
}

// ---- at the minimum of strongly curved functions, where g = 0 and the
// allowance is sqrt(h): cosh(c (x0 - 1)) + cosh(c (x1 - 2)) (f''' = 0 at
// the minimum) and exp(c (x0 - 1)) - c x0 + (x1 - 2)^2 (f''' = c^3), at the
// minimum (1, 2) and 1e-3/c and 0.1/c from it; g0 + shift is the wrong one.
int g_kind = 0;
double g_c = 1.0, g_shift = 0.0;
void curved(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    const double c = g_c;
    if (g_kind == 0) {
        *objf = std::cosh(c * (x[0] - 1.0)) + std::cosh(c * (x[1] - 2.0));
        g[0] = c * std::sinh(c * (x[0] - 1.0));
        g[1] = c * std::sinh(c * (x[1] - 2.0));
    } else {
        *objf = std::exp(c * (x[0] - 1.0)) - c * x[0] + (x[1] - 2.0) * (x[1] - 2.0);
        g[0] = c * std::exp(c * (x[0] - 1.0)) - c;
        g[1] = 2.0 * (x[1] - 2.0);
    }
    g[0] += g_shift;
}

TEST(DerivativeRounding, StationaryPointsOfStronglyCurvedFunctions) {
    for (int kind : {0, 1})
        for (double c : {1.0, 10.0, 100.0, 1e3, 1e4})
            for (double off : {0.0, 1e-3, 0.1}) {
                SCOPED_TRACE(std::string(kind ? "exp" : "cosh") + ", c = " + std::to_string(c) +
                             ", off = " + std::to_string(off));
                g_kind = kind;
                g_c = c;
                double x[2] = {1.0 + off / c, 2.0 + off / c}, g[2], f = 0.0;
                g_shift = 0.0;
                Recorder right;
                e04hcc(2, curved, x, &f, g, nullptr, right.fail());
                EXPECT_EQ(right.record().code, ZE_NOERROR);
                // g0 wrong by 0.01, some 50 allowances: reported where the
                // curvature leaves the steps room to show it (c up to 100;
                // above, f's rounding at the steps that shed the truncation
                // hides it, and the slope is not settled).
                if (c <= 100.0) {
                    g_shift = 0.01;
                    Recorder wrong;
                    e04hcc(2, curved, x, &f, g, nullptr, wrong.fail());
                    EXPECT_EQ(wrong.record().code, ZE_DERIV_ERRORS);
                }
            }
}

// ---- NIST problems at their certified values.
struct NistState {
    const NistProblem *p = nullptr;
    int row = -1, col = 0;  // this Jacobian element times factor
    double factor = 1.0;
};
NistState g_nist;

void nist_resjac(Integer, Integer, const double b[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    zor::test::nist_residuals(*g_nist.p, b, fvec, comm->flag == 0 ? nullptr : fjac, tdj);
    if (comm->flag != 0 && g_nist.row >= 0) fjac[g_nist.row * tdj + g_nist.col] *= g_nist.factor;
}
void nist_objective(Integer n, const double b[], double *objf, double g[], Zor_Comm *) {
    const NistProblem &p = *g_nist.p;
    Vec f(p.m()), jac(static_cast<std::size_t>(p.m() * n));
    Zor_Comm c{};
    c.flag = 2;
    nist_resjac(p.m(), n, b, f.data(), jac.data(), n, &c);
    double s = 0.0;
    for (double v : f) s += v * v;
    *objf = s;
    for (Integer j = 0; j < n; ++j) {
        double t = 0.0;
        for (Integer i = 0; i < p.m(); ++i) t += jac[i * n + j] * f[i];
        g[j] = 2.0 * t;
    }
}

std::pair<Integer, Integer> nist_checks(const NistProblem &p, Vec b) {
    Vec f(p.m()), jac(static_cast<std::size_t>(p.m() * p.n())), g(p.n());
    double objf = 0.0;
    Recorder yac, hcc;
    e04yac(p.m(), p.n(), nist_resjac, b.data(), f.data(), jac.data(), p.n(), nullptr, yac.fail());
    e04hcc(p.n(), nist_objective, b.data(), &objf, g.data(), nullptr, hcc.fail());
    return {yac.record().code, hcc.record().code};
}

TEST(DerivativeRounding, NistProblemsAtTheirCertifiedValues) {
    const struct {
        const char *name;
        bool wrong_seen;  // whether the wrong element below can be resolved
    } problems[] = {{"Misra1d", true}, {"Kirby2", true}, {"Hahn1", false}, {"Nelson", true}, {"Roszman1", true}};
    for (const auto &pr : problems) {
        const char *name = pr.name;
        SCOPED_TRACE(name);
        const NistProblem p = zor::test::read_nist_problem(name);
        g_nist = NistState{};
        g_nist.p = &p;
        std::vector<Vec> points{p.certified};
        // And beside it, every parameter 1e-8 up, or down.
        for (double s : {1.0 + 1e-8, 1.0 - 1e-8}) {
            Vec b = p.certified;
            for (double &v : b) v *= s;
            points.push_back(b);
        }
        for (const Vec &b : points) {
            const auto codes = nist_checks(p, b);
            EXPECT_EQ(codes.first, ZE_NOERROR) << "e04yac";
            EXPECT_EQ(codes.second, ZE_NOERROR) << "e04hcc";
        }
        // At the certified values the gradient is nearly zero, so a whole
        // column off by a factor shows little; one element of the row that
        // weighs most in column 0, 5 % off, moves the slopes by 5 to 300
        // allowances: reported. Hahn1 curves so strongly there (the
        // difference at h exceeds the slope by 1e8) that the truncation at
        // every step above f's rounding exceeds that error, even once
        // removed: the slope is not settled, and passes.
        g_nist.row = zor::test::nist_leading_row(p, p.certified, 0);
        g_nist.col = 0;
        g_nist.factor = 1.05;
        const auto codes = nist_checks(p, p.certified);
        const Integer want = pr.wrong_seen ? ZE_DERIV_ERRORS : ZE_NOERROR;
        EXPECT_EQ(codes.first, want) << "e04yac, a wrong element";
        EXPECT_EQ(codes.second, want) << "e04hcc, a wrong element";
    }
}

TEST(DerivativeRounding, LeastSquaresRestartsFromKirby2sCertifiedSolution) {
    zor::test::WorkInTempDir here;
    const NistProblem p = zor::test::read_nist_problem("Kirby2");
    g_nist = NistState{};
    g_nist.p = &p;
    Vec b = p.certified, fvec(p.m()), fjac(static_cast<std::size_t>(p.m() * p.n()));
    double fsumsq = 0.0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    Recorder rec;
    e04gbc(p.m(), p.n(), nist_resjac, b.data(), &fsumsq, fvec.data(), fjac.data(), p.n(), &o, nullptr, rec.fail());
    EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
    for (Integer j = 0; j < p.n(); ++j)
        EXPECT_NEAR(b[j], p.certified[j], 1e-9 * std::fabs(p.certified[j])) << "b" << j + 1;
    EXPECT_NEAR(fsumsq, p.certified_rss, 1e-9 * p.certified_rss);
    e04xzc(&o, "all", nullptr);
}

// ---- two badly scaled points where the confirmation's steps decide.
// (a) f = (x0 - X) + A s^2 (exp(x1/s) - 1 - x1/s) at (X, 0), X = 2.04e8,
//     A = 7.1e7, s = 5.1e-3, with its exact gradient (1, A s expm1(x1/s)):
//     steps along x0 below 1e-7 round away, and the truncation at the
//     smallest step left, 1e-6, is still above the allowance while falling
//     a hundredfold a step: passes.
// (b) f = x0 + 1000 x0^2 + A s^2 (exp(x1/s) - 1 - x1/s) + B exp(-((x1 -
//     m)/w)^2) at 0, A = 10, s = 0.444, a bump B = 1.45e-9 of width 4.2e-5
//     whose slope at 0 is 5.4e-7, with g1 = 3.9e-4 in place of it (four
//     allowances): reported.
struct Far {
    bool small_error = false;
};
Far g_far;
void far_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    if (!g_far.small_error) {
        const double A = 71041695.564502478, s = 0.0050931473245837168, X = 203885697.70926043;
        const double e = std::expm1(x[1] / s);
        *objf = (x[0] - X) + A * s * s * (e - x[1] / s);
        g[0] = 1.0;
        g[1] = A * s * e;
    } else {
        const double A = 10.008831805668876, s = 0.44388932045473756, c = 1000.0, B = 1.4511354668805618e-09,
                     m = 3.2530628620448997e-07, w = 4.1741566444955468e-05, err = 0.00038811479743808768;
        const double e = std::expm1(x[1] / s), z = (x[1] - m) / w;
        *objf = x[0] + c * x[0] * x[0] + A * s * s * (e - x[1] / s) + B * std::exp(-z * z);
        g[0] = 1.0 + 2.0 * c * x[0];
        g[1] = A * s * e * (1.0 + err);
        if (g[1] == 0.0) g[1] = err;
    }
}

TEST(DerivativeRounding, ConfirmationStepsAtBadlyScaledPoints) {
    const struct {
        const char *name;
        bool small_error;
        double x0;
        Integer code;
    } cases[] = {{"exact gradient far from zero", false, 203885697.70926043, ZE_NOERROR},
                 {"an error four allowances beside a narrow bump", true, 0.0, ZE_DERIV_ERRORS}};
    for (const auto &cs : cases) {
        g_far.small_error = cs.small_error;
        double x[2] = {cs.x0, 0.0}, g[2], f = 0.0;
        Recorder rec;
        e04hcc(2, far_objective, x, &f, g, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, cs.code) << cs.name;
    }
}

// e04dgc's check far from zero: at x = (1e9, -3e8, 0.005) its forward step
// (1 + |x|) sqrt(f_prec) is about 70, and f = 0.01 |x - x0|^2 +
// exp(-(x2/0.01)^2) has a bump of width 0.01 in x2 whose slope, -77.9, the
// step passes over: the differences at steps down to 70 see f flat along
// x2 and disagree with the right gradient, and only the smaller steps that
// resolve the bump agree. The right gradient passes; one with 1000 added
// to its x0 element (the slope along the check's direction off by 333) is
// reported.
double g_sign = 1.0;
void long_step_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    const double x0[3] = {1e9, -3e8, 0.005}, z = x[2] / 0.01, e = std::exp(-z * z);
    double s = 0.0;
    for (int j = 0; j < 3; ++j) {
        s += 0.01 * (x[j] - x0[j]) * (x[j] - x0[j]);
        g[j] = 0.02 * (x[j] - x0[j]);
    }
    *objf = s + e;
    g[2] += -2.0 * z / 0.01 * e;
    g[0] = g_sign * g[0] + (g_sign < 0.0 ? 1000.0 : 0.0);
}

TEST(DerivativeRounding, ConjugateGradientCheckWithALongStep) {
    zor::test::WorkInTempDir here;
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        g_sign = sign;
        Vec x{1e9, -3e8, 0.005}, g(3);
        double f = 0.0;
        Zor_E04_Options o;
        zor::test::start_check_only(&o);
        Recorder rec;
        e04dgc(3, long_step_objective, x.data(), &f, g.data(), &o, nullptr, rec.fail());
        if (sign > 0.0) {
            EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
        } else {
            EXPECT_EQ(rec.record().code, ZE_DERIV_ERRORS);
        }
        e04xzc(&o, "all", nullptr);
    }
}

// e04dgc's simple check (e04ucy at Zor_SimpleCheck) on f = (x - C)^2 at
// x = 0: with C = 1e30 (f = 1e60, a rounding of 1e44) the forward
// difference misses the slope -2e30 by far more than the allowance
// 0.9 (1 + |g.dx|), and no step the confirmation may take (up to 1e7 times
// the scale of x) knows it within obj_ok's tolerance: the slope is not
// settled, which is no error (inform 0), and the forward difference stays
// in the record, not passed (obj_ok FALSE). With C = 1e15 (a rounding of
// 1e14) long steps, where f is still exactly a parabola, know the slope
// within that tolerance: the right slope passes with its estimate, one of
// the wrong sign is a large error. With C = 1e3 the steps beside the
// forward one resolve it alike.
void square_no_constraints(Integer, Integer, Integer, const Integer[], const double[], double[], double[],
                           Zor_Comm *) {}

TEST(DerivativeRounding, SimpleCheckWhereTheRoundingHidesTheSlope) {
    const struct {
        double C, factor;
        Integer inform;
        bool ok;
    } cases[] = {{1e30, 1.0, 0, false}, {1e15, 1.0, 0, true},  {1e15, -1.0, 211, false},
                 {1e3, 1.0, 0, true},    {1e3, -1.0, 211, false}};
    const double f_prec = std::pow(x02ajc(), 0.9);
    for (const auto &cs : cases) {
        SCOPED_TRACE(std::to_string(cs.C) + " " + std::to_string(cs.factor));
        g_C = cs.C;
        g_factor = cs.factor;
        const Integer n = 1;
        Vec x{0.0}, bl{-1e10}, bu{1e10}, dx(1), gradu(1), g(1), hforwd(1), hcntrl(1), xnew(1), y(1), none(1);
        Integer needc[1] = {0}, trace[6] = {0, 0, 0, 0, 0, 0};
        const Zor_GradCheckHeader header{Zor_SimpleCheck, 1, n, 1, n, 0};
        Zor_GradCheckState st{};
        st.verify_grad = header.verify_grad;
        ASSERT_EQ(zor::optim::e04xa_alloc_check_state(n, 0, &st), 1);
        Zor_Comm comm{};
        comm.first = TRUE;
        Zor_FdControl fdctl{};
        Integer level = 3, nfun = 0, ngrad = 0, inform = -1;
        double objf = 0.0, fdnorm = 0.0;
        e04ucy(&level, &nfun, &ngrad, 1, 1, n, 0, square_no_constraints, square_objective, needc, 1e10, f_prec,
               -11111.0, -11111.0, std::sqrt(f_prec), &fdnorm, &objf, 0.0, bl.data(), bu.data(), none.data(),
               none.data(), none.data(), none.data(), none.data(), dx.data(), gradu.data(), g.data(), hforwd.data(),
               hcntrl.data(), x.data(), xnew.data(), y.data(), &comm, &fdctl, trace, header, &inform, &st);
        EXPECT_EQ(inform, cs.inform);
        EXPECT_EQ(st.obj_ok != 0, cs.ok);
        const double slope = -2.0 * cs.C * dx[0];
        EXPECT_EQ(st.obj_dir_deriv, cs.factor * slope);
        if (cs.C > 1e20) {
            // The forward difference, far from the slope.
            EXPECT_GT(std::fabs(st.obj_fd_approx - slope), 0.9 * (1.0 + std::fabs(slope)));
        } else if (cs.ok) {
            EXPECT_NEAR(st.obj_fd_approx, slope, 1e-6 * std::fabs(slope));
        }
        e04xcp(&st);
    }
}

}  // namespace
