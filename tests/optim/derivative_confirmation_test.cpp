// The derivative checks confirm a failed forward-difference comparison
// before they report a derivative error.
//
// The forward difference of F along a direction at the fixed step
// sqrt(eps) errs by h/2 times the curvature of F (large where a parameter
// of 3e-4 multiplies data of 800, as in NIST's Misra1d from its second
// start) and by the rounding of F over h (1e4 where F is 1e12, as in
// Brown's badly scaled function). Right derivatives at such points must
// pass e04yac, e04hcc (and so e04gbc, e04kbc) and e04dgc's check at the
// start, and derivatives wrong by 1 % in one element must still fail; a
// check that passes at once keeps its three evaluations, and a clear
// error on a nearly linear function is reported without more. Agreement at
// steps far above the forward test's own is no evidence: a derivative that
// leaves out a bounded term of F (a bump of width 0.01), takes a kink's
// slope from the far side or has one entry 0.1 % to 10 % off must be
// reported wherever that is visible at the forward test's step, however
// large x or the curvature of F.
#include <gtest/gtest.h>

#include <algorithm>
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

// ---- two badly scaled functions of Moré, Garbow and Hillstrom, as
// residuals: Brown's (x1 - 1e6, x2 - 2e-6, x1 x2 - 2) and Powell's
// (1e4 x1 x2 - 1, exp(-x1) + exp(-x2) - 1.0001).
enum class Mgh { Brown, Powell };

struct Spoil {
    int row = -1, col = 0;   // a Jacobian element times factor
    int grad = -1;           // or a gradient element times factor
    double factor = 1.0;
};

struct MghState {
    Mgh fn = Mgh::Brown;
    Spoil spoil;
    int calls = 0, stop_at = 0;
    bool gradient_when_asked = false;  // g filled only when comm->flag != 0
};
MghState g_mgh;

Integer mgh_m(Mgh fn) { return fn == Mgh::Brown ? 3 : 2; }

void mgh_residuals(const double x[], double r[], double jac[/* m x 2 */]) {
    if (g_mgh.fn == Mgh::Brown) {
        r[0] = x[0] - 1e6;
        r[1] = x[1] - 2e-6;
        r[2] = x[0] * x[1] - 2.0;
        const double j[6] = {1.0, 0.0, 0.0, 1.0, x[1], x[0]};
        std::copy(j, j + 6, jac);
    } else {
        const double e0 = std::exp(-x[0]), e1 = std::exp(-x[1]);
        r[0] = 1e4 * x[0] * x[1] - 1.0;
        r[1] = e0 + e1 - 1.0001;
        const double j[4] = {1e4 * x[1], 1e4 * x[0], -e0, -e1};
        std::copy(j, j + 4, jac);
    }
    if (g_mgh.spoil.row >= 0) jac[g_mgh.spoil.row * 2 + g_mgh.spoil.col] *= g_mgh.spoil.factor;
}

void mgh_resjac(Integer m, Integer, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_mgh.calls;
    double jac[6];
    mgh_residuals(x, fvec, jac);
    if (comm->flag != 0)
        for (Integer i = 0; i < m; ++i)
            for (Integer j = 0; j < 2; ++j) fjac[i * tdj + j] = jac[i * 2 + j];
    if (g_mgh.calls == g_mgh.stop_at) comm->flag = -4;
}

// F = sum r_i^2 with its gradient 2 J^T r.
void mgh_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *comm) {
    ++g_mgh.calls;
    const Integer m = mgh_m(g_mgh.fn);
    double r[3], jac[6];
    mgh_residuals(x, r, jac);
    double f = 0.0;
    for (Integer i = 0; i < m; ++i) f += r[i] * r[i];
    *objf = f;
    for (Integer j = 0; j < 2 && !(g_mgh.gradient_when_asked && comm->flag == 0); ++j) {
        double s = 0.0;
        for (Integer i = 0; i < m; ++i) s += jac[i * 2 + j] * r[i];
        g[j] = 2.0 * s;
        if (g_mgh.spoil.grad == j) g[j] *= g_mgh.spoil.factor;
    }
    if (g_mgh.calls == g_mgh.stop_at) comm->flag = -4;
}

struct MghStart {
    Mgh fn;
    double x0, x1;
    const char *name;
};
const MghStart kMghStarts[] = {{Mgh::Brown, 1.0, 1.0, "Brown (1, 1)"},
                               {Mgh::Brown, 10.0, 10.0, "Brown (10, 10)"},
                               {Mgh::Brown, 100.0, 100.0, "Brown (100, 100)"},
                               {Mgh::Powell, 0.0, 10.0, "Powell (0, 10)"},
                               {Mgh::Powell, 0.0, 100.0, "Powell (0, 100)"}};

// ---- the NIST problems through the caller's function of e04gbc and e04yac.
struct NistState {
    const NistProblem *p = nullptr;
    Spoil spoil;
    int calls = 0;
};
NistState g_nist;

void nist_resjac(Integer, Integer, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_nist.calls;
    zor::test::nist_residuals(*g_nist.p, x, fvec, comm->flag == 0 ? nullptr : fjac, tdj);
    if (comm->flag != 0 && g_nist.spoil.row >= 0) fjac[g_nist.spoil.row * tdj + g_nist.spoil.col] *= g_nist.spoil.factor;
}

struct YacRun {
    Integer code = -1;
    Integer nf = 0;
    Vec fvec, fjac;
};

YacRun run_yac(Integer m, Integer n, Zor_LsqResJacFun fn, Vec x) {
    YacRun r;
    r.fvec.assign(m, 0.0);
    r.fjac.assign(static_cast<std::size_t>(m * n), 0.0);
    Zor_Comm comm{};
    Recorder rec;
    e04yac(m, n, fn, x.data(), r.fvec.data(), r.fjac.data(), n, &comm, rec.fail());
    r.code = rec.record().code;
    r.nf = comm.nf;
    return r;
}

// ---- e04yac

TEST(DerivativeConfirmation, JacobianCheckPassesRightJacobiansTheForwardTestRefuses) {
    const NistProblem misra = zor::test::read_nist_problem("Misra1d");
    g_nist = NistState{};
    g_nist.p = &misra;
    // From its first start the forward test passes: three evaluations, as
    // ever.
    YacRun r = run_yac(misra.m(), misra.n(), nist_resjac, misra.start1);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.nf, 3);
    // From the second its curvature fails the forward test (by 81 against an
    // allowance of 73 along the first direction); the confirmation passes
    // it. fvec and fjac are those at x.
    r = run_yac(misra.m(), misra.n(), nist_resjac, misra.start2);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_GT(r.nf, 3);
    Vec f(misra.m()), jac(static_cast<std::size_t>(misra.m() * misra.n()));
    zor::test::nist_residuals(misra, misra.start2.data(), f.data(), jac.data(), misra.n());
    EXPECT_EQ(r.fvec, f);
    EXPECT_EQ(r.fjac, jac);

    // F of 1e12 (Brown) and a curvature of 2e12 along x1 (Powell from
    // (0, 100)): right Jacobians pass.
    for (const MghStart &s : kMghStarts) {
        g_mgh = MghState{};
        g_mgh.fn = s.fn;
        const YacRun b = run_yac(mgh_m(s.fn), 2, mgh_resjac, {s.x0, s.x1});
        EXPECT_EQ(b.code, ZE_NOERROR) << s.name;
    }
}

TEST(DerivativeConfirmation, JacobianWrongByOnePercentInOneElementIsReported) {
    const NistProblem misra = zor::test::read_nist_problem("Misra1d");
    // d r_i / d b2 of the row that weighs most, 1 % off: from both starts
    // the error shows in the first table of the confirmation (at the forward
    // step, whose point it reuses: five evaluations) and again in the second
    // at 7/5 of that spacing (six), after the usual three evaluations.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const Vec &x = start == 1 ? misra.start1 : misra.start2;
        g_nist = NistState{};
        g_nist.p = &misra;
        g_nist.spoil = Spoil{zor::test::nist_leading_row(misra, x, 1), 1, -1, 1.01};
        const YacRun r = run_yac(misra.m(), misra.n(), nist_resjac, x);
        EXPECT_EQ(r.code, ZE_DERIV_ERRORS);
        EXPECT_EQ(r.nf, 3 + 5 + 6);
    }
    // Brown at (1, 1): d r1 / d x1 1 % off, where the rounding of F (1e12)
    // alone swamps the forward difference.
    g_mgh = MghState{};
    g_mgh.spoil = Spoil{0, 0, -1, 1.01};
    EXPECT_EQ(run_yac(3, 2, mgh_resjac, {1.0, 1.0}).code, ZE_DERIV_ERRORS);
    // Powell from (0, 100): d r1 / d x2 1 % off.
    g_mgh = MghState{};
    g_mgh.fn = Mgh::Powell;
    g_mgh.spoil = Spoil{0, 0, -1, 1.01};
    EXPECT_EQ(run_yac(2, 2, mgh_resjac, {0.0, 100.0}).code, ZE_DERIV_ERRORS);
}

TEST(DerivativeConfirmation, StopRequestsInsideAConfirmation) {
    // Powell from (0, 100) fails the forward test along both directions:
    // calls 4 and later are the confirmation's.
    for (int at : {4, 5, 9}) {
        SCOPED_TRACE(at);
        g_mgh = MghState{};
        g_mgh.fn = Mgh::Powell;
        g_mgh.stop_at = at;
        Vec x{0.0, 100.0}, fvec(2), fjac(4);
        Recorder rec;
        e04yac(2, 2, mgh_resjac, x.data(), fvec.data(), fjac.data(), 2, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(rec.record().errnum, -4);
        EXPECT_EQ(g_mgh.calls, at);

        g_mgh.calls = 0;
        double f = 0.0, g[2];
        Recorder rec2;
        e04hcc(2, mgh_objective, x.data(), &f, g, nullptr, rec2.fail());
        EXPECT_EQ(rec2.record().code, ZE_USER_STOP);
        EXPECT_EQ(rec2.record().errnum, -4);
        EXPECT_EQ(g_mgh.calls, at);
    }
}

// ---- F = K |x - c|^2 plus a Gaussian bump or a kink in x3, or nothing, at
// x = (X, -0.3 X, x3) with c a little below x (or at x): the caller's
// derivatives right, or leaving out the bump's derivative, or with its sign
// reversed, or with the kink's slope from its far side, or with one entry
// (of g, J or the square system's Jacobian) off by a factor.
enum class Extra { Bump, Kink, None };
enum class Defect { Right, Omit, Sign, FarSide, Entry };

struct Family {
    Extra extra = Extra::None;
    Defect defect = Defect::Right;
    double K = 1.0, entry = 1.0, kink = 0.0;
    Vec c;
    int calls = 0;
};
Family g_fam;
constexpr double kBumpWidth = 0.01;

// The extra term of x3 and its true derivative; the derivative the caller
// gives.
double extra_term(double x3, double *d) {
    switch (g_fam.extra) {
        case Extra::Bump: {
            const double z = x3 / kBumpWidth, e = std::exp(-z * z);
            *d = -2.0 * z / kBumpWidth * e;
            return e;
        }
        case Extra::Kink:
            *d = x3 > g_fam.kink ? 1.0 : -1.0;
            return std::fabs(x3 - g_fam.kink);
        case Extra::None:
            break;
    }
    *d = 0.0;
    return 0.0;
}
double given(double d) {
    switch (g_fam.defect) {
        case Defect::Omit: return 0.0;
        case Defect::Sign:
        case Defect::FarSide: return -d;
        default: return d;
    }
}

void family_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    ++g_fam.calls;
    double s = 0.0;
    for (Integer j = 0; j < n; ++j) {
        const double e = x[j] - g_fam.c[j];
        s += e * e;
        g[j] = 2.0 * g_fam.K * e;
    }
    double d = 0.0;
    *objf = g_fam.K * s + extra_term(x[2], &d);
    g[2] += given(d);
    if (g_fam.defect == Defect::Entry) g[0] *= g_fam.entry;
}

// As residuals: sqrt(K) (x_j - c_j), then exp(-z^2/2) for the bump or
// 1 + |x3 - kink| for the kink, whose squares give F its extra term.
Integer family_m() { return g_fam.extra == Extra::None ? 3 : 4; }
void family_residuals(const double x[], double r[], double jac[/* 4 x 3 */]) {
    const double sk = std::sqrt(g_fam.K);
    std::fill(jac, jac + 12, 0.0);
    for (int j = 0; j < 3; ++j) {
        r[j] = sk * (x[j] - g_fam.c[j]);
        jac[j * 3 + j] = sk;
    }
    if (g_fam.extra == Extra::Bump) {
        const double z = x[2] / kBumpWidth;
        r[3] = std::exp(-0.5 * z * z);
        jac[11] = given(-z / kBumpWidth * r[3]);
    } else if (g_fam.extra == Extra::Kink) {
        r[3] = 1.0 + std::fabs(x[2] - g_fam.kink);
        jac[11] = given(x[2] > g_fam.kink ? 1.0 : -1.0);
    }
    if (g_fam.defect == Defect::Entry) jac[0] *= g_fam.entry;
}
void family_resjac(Integer m, Integer, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_fam.calls;
    double r[4], jac[12];
    family_residuals(x, r, jac);
    if (comm->flag != 1) std::copy(r, r + m, fvec);
    if (comm->flag != 0)
        for (Integer i = 0; i < m; ++i)
            for (Integer j = 0; j < 3; ++j) fjac[i * tdj + j] = jac[i * 3 + j];
}
// The square system of c05zbc: the same residuals with the extra one on a
// fourth variable (x4 = x3, c4 = 0.5 for the plain quadratic's f4 = x4 - c4).
void family_square(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac, Integer *userflag) {
    ++g_fam.calls;
    double r[4], jac[12];
    const double y[3] = {x[0], x[1], x[3]};
    family_residuals(y, r, jac);
    if (*userflag == 1) {
        std::copy(r, r + 3, fvec);
        fvec[3] = g_fam.extra == Extra::None ? x[3] - 0.5 : r[3];
        fvec[2] = std::sqrt(g_fam.K) * (x[2] - g_fam.c[2]);
    }
    if (*userflag == 2) {
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) fjac[i * tdfjac + j] = 0.0;
        for (Integer j = 0; j < 3; ++j) fjac[j * tdfjac + j] = jac[j * 3 + j];
        fjac[3 * tdfjac + 3] = g_fam.extra == Extra::None ? 1.0 : jac[11];
    }
}

enum class Route { Gradient, LeastSquares, Zeros, ConjugateGradient };

// The largest ratio of the error of the caller's slope to the allowance of
// the route's test, over the directions the route tests: true and given
// gradients of the route's F at x.
double visible_error(Route route, const Vec &x) {
    const Defect keep = g_fam.defect;
    Vec gt, gc;
    for (int pass = 0; pass < 2; ++pass) {
        g_fam.defect = pass == 0 ? Defect::Right : keep;
        Vec g;
        if (route == Route::Gradient || route == Route::ConjugateGradient) {
            double f = 0.0;
            g.assign(3, 0.0);
            Zor_Comm comm{};
            family_objective(3, x.data(), &f, g.data(), &comm);
        } else {
            const Vec y = route == Route::Zeros ? Vec{x[0], x[1], x[2], x[2]} : x;
            const Integer n = static_cast<Integer>(y.size());
            const Integer m = route == Route::Zeros ? 4 : family_m();
            Vec f(m), jac(static_cast<std::size_t>(m * n));
            if (route == Route::Zeros) {
                Integer flag = 1;
                family_square(n, y.data(), f.data(), jac.data(), n, &flag);
                flag = 2;
                family_square(n, y.data(), f.data(), jac.data(), n, &flag);
            } else {
                Zor_Comm comm{};
                comm.flag = 2;
                family_resjac(m, n, y.data(), f.data(), jac.data(), n, &comm);
            }
            g.assign(n, 0.0);
            e04hez(m, n, f.data(), jac.data(), n, g.data());
        }
        (pass == 0 ? gt : gc) = g;
    }
    g_fam.defect = keep;
    const Integer n = static_cast<Integer>(gt.size());
    const std::vector<Vec> dirs = zor::test::tested_directions(route == Route::ConjugateGradient, n);
    double worst = 0.0;
    for (const Vec &d : dirs) {
        double st = 0.0, sc = 0.0;
        for (Integer j = 0; j < n; ++j) {
            st += gt[j] * d[j];
            sc += gc[j] * d[j];
        }
        const double allowed = route == Route::ConjugateGradient ? 0.9 * (1.0 + std::fabs(sc))
                                                                 : std::pow(x02ajc(), 0.25) * std::hypot(1.0, sc);
        worst = std::fmax(worst, std::fabs(st - sc) / allowed);
    }
    return worst;
}

// Whether the route reports ZE_DERIV_ERRORS at x.
bool reported(Route route, Vec x) {
    Recorder rec;
    switch (route) {
        case Route::Gradient: {
            double f = 0.0;
            Vec g(3);
            e04hcc(3, family_objective, x.data(), &f, g.data(), nullptr, rec.fail());
            break;
        }
        case Route::LeastSquares: {
            const Integer m = family_m();
            Vec f(m), jac(static_cast<std::size_t>(m * 3));
            e04yac(m, 3, family_resjac, x.data(), f.data(), jac.data(), 3, nullptr, rec.fail());
            break;
        }
        case Route::Zeros: {
            Vec y{x[0], x[1], x[2], x[2]}, f(4), jac(16);
            c05zbc(4, y.data(), f.data(), jac.data(), 4, family_square, rec.fail());
            break;
        }
        case Route::ConjugateGradient: {
            Vec g(3);
            double f = 0.0;
            Zor_E04_Options o;
            zor::test::start_check_only(&o);
            e04dgc(3, family_objective, x.data(), &f, g.data(), &o, nullptr, rec.fail());
            e04xzc(&o, "all", nullptr);
            break;
        }
    }
    return rec.record().code == ZE_DERIV_ERRORS;
}

TEST(DerivativeConfirmation, BumpKinkAndEntryFamiliesThroughEveryCheck) {
    zor::test::WorkInTempDir here;
    struct Case {
        Extra extra;
        Defect defect;
        double entry;
    };
    const Case cases[] = {{Extra::Bump, Defect::Right, 1.0},  {Extra::Bump, Defect::Omit, 1.0},
                          {Extra::Bump, Defect::Sign, 1.0},   {Extra::Kink, Defect::Right, 1.0},
                          {Extra::Kink, Defect::FarSide, 1.0}, {Extra::None, Defect::Right, 1.0},
                          {Extra::None, Defect::Entry, 1.001}, {Extra::None, Defect::Entry, 1.01},
                          {Extra::None, Defect::Entry, 1.1},  {Extra::None, Defect::Entry, -1.0}};
    const Route routes[] = {Route::Gradient, Route::LeastSquares, Route::Zeros, Route::ConjugateGradient};
    const char *route_names[] = {"e04hcc", "e04yac", "c05zbc", "e04dgc"};
    int judged_wrong[4] = {}, right[4] = {};
    for (const Case &cs : cases)
        for (double X : {0.0, 1.0, 1e2, 1e4, 1e6})
            for (double K : {1.0, 1e2, 1e4, 1e6, 1e8})
                for (double offset : {1e-5, 1e-3, 0.0})
                    for (int where = 0; where < 3; ++where) {
                        g_fam = Family{};
                        g_fam.extra = cs.extra;
                        g_fam.defect = cs.defect;
                        g_fam.entry = cs.entry;
                        g_fam.K = K;
                        // x3 inside the bump (at half its width, below the
                        // centre, beyond the width), or 1e-4, 1e-3 and 3e-3
                        // from the kink.
                        const double bump_x3[] = {0.005, -0.003, 0.012}, kink_gap[] = {1e-4, -1e-3, 3e-3},
                                     plain_x3[] = {0.5, -2.0, 7.0};
                        Vec x{X, -0.3 * X, plain_x3[where]};
                        if (cs.extra == Extra::Bump) x[2] = bump_x3[where];
                        if (cs.extra == Extra::Kink) {
                            x[2] = 5e-5;
                            g_fam.kink = x[2] + kink_gap[where];
                        }
                        g_fam.c = {x[0] - offset, x[1] - 2.0 * offset, x[2] - 3.0 * offset};
                        for (int r = 0; r < 4; ++r) {
                            const bool is_right = cs.defect == Defect::Right;
                            // Wrong derivatives are judged where they move a
                            // tested slope by three allowances or more.
                            if (!is_right && visible_error(routes[r], x) < 3.0) continue;
                            (is_right ? right : judged_wrong)[r] += 1;
                            EXPECT_EQ(reported(routes[r], x), !is_right)
                                << route_names[r] << " extra " << static_cast<int>(cs.extra) << " defect "
                                << static_cast<int>(cs.defect) << " entry " << cs.entry << " X " << X << " K " << K
                                << " offset " << offset << " x3 " << x[2];
                        }
                    }
    // The family is not empty where it counts.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(right[r], 675) << route_names[r];
        EXPECT_GT(judged_wrong[r], r == 3 ? 200 : 1000) << route_names[r];
    }
}

TEST(DerivativeConfirmation, BoundedTermAndKinkAtTheScaleOfTheForwardStep) {
    // f = 1e6 |x - c|^2 + exp(-(x2/0.01)^2) at (1e6, 0.005), c 1e-5 below:
    // a gradient without the bump's derivative (g2 = 20, true -57.88) is
    // reported, the right one passes.
    struct BumpState {
        bool with_bump_slope = true;
    };
    static BumpState s;
    auto bump = [](Integer, const double x[], double *f, double g[], Zor_Comm *) {
        const double c[2] = {1e6 - 1e-5, 0.005 - 1e-5}, z = x[1] / 0.01, e = std::exp(-z * z);
        *f = 1e6 * ((x[0] - c[0]) * (x[0] - c[0]) + (x[1] - c[1]) * (x[1] - c[1])) + e;
        g[0] = 2e6 * (x[0] - c[0]);
        g[1] = 2e6 * (x[1] - c[1]) + (s.with_bump_slope ? -2.0 * z / 0.01 * e : 0.0);
    };
    for (bool right : {true, false}) {
        s.with_bump_slope = right;
        const Vec x{1e6, 0.005};
        double f = 0.0;
        Vec g(2);
        Recorder rec;
        e04hcc(2, bump, x.data(), &f, g.data(), nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, right ? ZE_NOERROR : ZE_DERIV_ERRORS) << right;
    }
    // f = 1e6 |x - c|^2 + |x4 - 1.5e-4| at (100, 0, 0, 5e-5), 1e-4 below the
    // kink: the slope -1 of this side passes, the far side's +1 is reported.
    static double kink_slope = -1.0;
    auto kink = [](Integer n, const double x[], double *f, double g[], Zor_Comm *) {
        *f = std::fabs(x[3] - 1.5e-4);
        for (Integer j = 0; j < n; ++j) {
            const double c = (j == 3 ? 5e-5 : j == 0 ? 100.0 : 0.0) - 1e-5;
            *f += 1e6 * (x[j] - c) * (x[j] - c);
            g[j] = 2e6 * (x[j] - c);
        }
        g[3] += kink_slope;
    };
    for (double slope : {-1.0, 1.0}) {
        kink_slope = slope;
        const Vec x{100.0, 0.0, 0.0, 5e-5};
        double f = 0.0;
        Vec g(4);
        Recorder rec;
        e04hcc(4, kink, x.data(), &f, g.data(), nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, slope < 0.0 ? ZE_NOERROR : ZE_DERIV_ERRORS) << slope;
    }
}

TEST(DerivativeConfirmation, StepsTheRoundingOfXMovesAreNotEvidence) {
    // f = (x1 - 1e8) + 1e6 s^2 (exp(x2/s) - 1 - x2/s), s = 1e-3, at (1e8, 0):
    // steps along x1 of 1e-8 and less round to 0 or 1.5e-8, and f curves by
    // 1e6 along x2. The exact gradient (1, 0) passes; with g1 = 1.01 or with
    // g2 = 0.01 it is reported.
    static double g_factor = 1.0, g_shift = 0.0;
    auto fn = [](Integer, const double x[], double *f, double g[], Zor_Comm *) {
        const double s = 1e-3, z = x[1] / s;
        *f = (x[0] - 1e8) + 1e6 * s * s * (std::exp(z) - 1.0 - z);
        g[0] = g_factor;
        g[1] = 1e6 * s * (std::exp(z) - 1.0) + g_shift;
    };
    const struct {
        double factor, shift;
        Integer code;
    } cases[] = {{1.0, 0.0, ZE_NOERROR}, {1.01, 0.0, ZE_DERIV_ERRORS}, {1.0, 0.01, ZE_DERIV_ERRORS}};
    for (const auto &c : cases) {
        g_factor = c.factor;
        g_shift = c.shift;
        const Vec x{1e8, 0.0};
        double f = 0.0;
        Vec g(2);
        Recorder rec;
        e04hcc(2, fn, x.data(), &f, g.data(), nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.factor << " " << c.shift;
    }
}

TEST(DerivativeConfirmation, MisraAtTheOriginPassesAndAWrongColumnDoesNot) {
    // At b = (0, 0) every residual is y_i and the Jacobian is zero, while F
    // grows like -2 b1 b2 sum x_i y_i: the forward difference along a
    // direction errs by h times that curvature, 1e-3 against an allowance
    // of 1e-4. The right (zero) Jacobian passes; one whose first column is
    // -x_i (that of the model b1 x) is reported.
    const NistProblem misra = zor::test::read_nist_problem("Misra1d");
    g_nist = NistState{};
    g_nist.p = &misra;
    const YacRun r = run_yac(misra.m(), misra.n(), nist_resjac, {0.0, 0.0});
    EXPECT_EQ(r.code, ZE_NOERROR);
    static const NistProblem *p = &misra;
    auto wrong = [](Integer m, Integer, const double b[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
        zor::test::nist_residuals(*p, b, fvec, comm->flag == 0 ? nullptr : fjac, tdj);
        if (comm->flag != 0)
            for (Integer i = 0; i < m; ++i) fjac[i * tdj] = -p->x1[i];
    };
    EXPECT_EQ(run_yac(misra.m(), misra.n(), wrong, {0.0, 0.0}).code, ZE_DERIV_ERRORS);
}

// ---- e04hcc and the minimisers that run a check at the start

TEST(DerivativeConfirmation, GradientCheckAtBadlyScaledPoints) {
    for (const MghStart &s : kMghStarts) {
        SCOPED_TRACE(s.name);
        const Vec x{s.x0, s.x1};
        double f = 0.0;
        Vec g(2);
        g_mgh = MghState{};
        g_mgh.fn = s.fn;
        Zor_Comm comm{};
        Recorder rec;
        e04hcc(2, mgh_objective, x.data(), &f, g.data(), &comm, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        // f and g are those at x, not at a trial point.
        double f0 = 0.0;
        Vec g0(2);
        mgh_objective(2, x.data(), &f0, g0.data(), &comm);
        EXPECT_EQ(f, f0);
        EXPECT_EQ(g, g0);
        // Each gradient element 1 % off is reported.
        for (int j = 0; j < 2; ++j) {
            g_mgh.spoil = Spoil{-1, 0, j, 1.01};
            Recorder bad;
            e04hcc(2, mgh_objective, x.data(), &f, g.data(), nullptr, bad.fail());
            // The elements of size 2e5 to 2e6, that is; 1 % of the others
            // (2e3 at most: -200 and 1980 for Brown at (100, 100) and
            // (10, 10), below 1e-5 elsewhere) moves g.d by less than the
            // allowance, about 1e-4 |g.d|, and passes.
            const bool visible = std::fabs(g0[j]) > 1e4;
            EXPECT_EQ(bad.record().code, visible ? ZE_DERIV_ERRORS : ZE_NOERROR) << j;
        }
    }
}

TEST(DerivativeConfirmation, BoundMinimiserRunsFromBadlyScaledStarts) {
    for (const MghStart &s : kMghStarts)
        for (bool bounded : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (bounded ? " with bounds" : ""));
            g_mgh = MghState{};
            g_mgh.fn = s.fn;
            Vec x{s.x0, s.x1}, g(2), bl{0.0, 0.0}, bu{2e6, 1e3};
            double f = 0.0;
            Zor_E04_Options o;
            e04xxc(&o);
            o.print_level = Zor_NoPrint;
            o.list = FALSE;
            Recorder rec;
            e04kbc(2, mgh_objective, bounded ? Zor_BoundsGiven : Zor_BoundsNone, bl.data(), bu.data(), x.data(),
                   &f, g.data(), &o, nullptr, rec.fail());
            EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_GT(o.iter, 0);
            e04xzc(&o, "all", nullptr);
        }
}

// The monitor's view of e04dgc's check.
Zor_GradCheckState g_seen_check;
void keep_check(const Zor_MonitorState *st, Zor_Comm *comm) {
    if (comm->g_prt && st->gcheck != nullptr) g_seen_check = *st->gcheck;
}

TEST(DerivativeConfirmation, ConjugateGradientCheckAtPowellsBadlyScaledStart) {
    // From (0, 100) the forward difference errs by 1.7 times the slope
    // (curvature 2e12 along x1, step 7e-6): the check confirms the gradient.
    zor::test::WorkInTempDir here;
    for (double factor : {1.0, 0.1}) {
        SCOPED_TRACE(factor);
        g_mgh = MghState{};
        g_mgh.fn = Mgh::Powell;
        g_mgh.spoil = Spoil{-1, 0, 0, factor};  // 0.1: d F / d x1 ten times too small
        Vec x{0.0, 100.0}, g(2);
        double f = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.print_fun = keep_check;
        g_seen_check = Zor_GradCheckState{};
        Zor_Comm comm{};
        Recorder rec;
        e04dgc(2, mgh_objective, x.data(), &f, g.data(), &o, &comm, rec.fail());
        if (factor == 1.0) {
            EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_GT(o.iter, 0);
            // The report shows the confirmed estimate of the slope.
            EXPECT_EQ(g_seen_check.g_error, 0);
            EXPECT_EQ(g_seen_check.obj_ok, TRUE);
            EXPECT_NEAR(g_seen_check.obj_fd_approx, g_seen_check.obj_dir_deriv,
                        1e-6 * std::fabs(g_seen_check.obj_dir_deriv));
        } else {
            EXPECT_EQ(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_EQ(o.iter, 0);
            EXPECT_EQ(g_seen_check.g_error, ZE_DERIV_ERRORS);
        }
        e04xzc(&o, "all", nullptr);
    }
}

TEST(DerivativeConfirmation, ConjugateGradientCheckWithAGradientGivenOnlyWhenAsked) {
    // The check's call at x + h dx has flag 0; an objective that leaves g
    // alone then gives no slope there, and the confirmation must not take
    // the gradient at x for it: Powell's function from (0, 100), whose
    // forward difference errs by 1.7 times the slope, passes and e04dgc
    // iterates.
    zor::test::WorkInTempDir here;
    g_mgh = MghState{};
    g_mgh.fn = Mgh::Powell;
    g_mgh.gradient_when_asked = true;
    Vec x{0.0, 100.0}, g(2);
    double f = 0.0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.print_gcheck = FALSE;
    Recorder rec;
    e04dgc(2, mgh_objective, x.data(), &f, g.data(), &o, nullptr, rec.fail());
    EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
    EXPECT_GT(o.iter, 0);
    e04xzc(&o, "all", nullptr);
}

// ---- e04ucy's simple check with bounds: f = a.x + K/2 sum w_j (x_j -
// x0_j)^2 at x0, K = 1e9, so that the forward difference along dx errs by
// 1e9 h dx^2 / 2 (h = 7.3e-7) and a confirmation runs; every evaluation
// lies within the bounds.
struct BoundedCase {
    const char *name;
    Vec x0, bl, bu, a, w;
    Vec dx;  // the direction: (-0.9)^j / n scaled to the larger room, pointing into it
};
struct BoundedState {
    const BoundedCase *c = nullptr;
    Vec given;  // the caller's a
    std::vector<Vec> points;
};
BoundedState g_bounded;

void bounded_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    const BoundedCase &c = *g_bounded.c;
    g_bounded.points.emplace_back(x, x + n);
    double f = 0.0;
    for (Integer j = 0; j < n; ++j) {
        const double e = x[j] - c.x0[j];
        f += c.a[j] * x[j] + 0.5e9 * c.w[j] * e * e;
        g[j] = g_bounded.given[j] + 1e9 * c.w[j] * e;
    }
    *objf = f;
}
void no_constraints(Integer, Integer, Integer, const Integer[], const double[], double[], double[], Zor_Comm *) {}

TEST(DerivativeConfirmation, SimpleCheckStaysWithinItsBounds) {
    const BoundedCase cases[] = {
        // Room 0.3 below and 0.8 above x2: the step has the length of the
        // room above, 0.9/2 0.8, and goes there.
        {"two-sided", {10.0, 0.0}, {-1e10, -0.3}, {1e10, 0.8}, {1.0, 50.0}, {0.0, 1.0}, {0.5, 0.36}},
        // Room 0.5 below and 0.3 above: dx = -0.5; the confirmation's
        // steps end at the lower bound.
        {"one variable", {10.0}, {9.5}, {10.3}, {3.0}, {1.0}, {-0.5}},
        // A lower bound alone, 0.5 below x2: dx2 = -0.45 keeps within it.
        {"one-sided", {10.0, 0.0}, {-1e10, -0.5}, {1e10, 1e10}, {1.0, 50.0}, {0.0, 1.0}, {0.5, -0.45}},
        // Far from zero the forward interval (1 + |x|) sqrt(f_prec), about
        // 18 here, is longer than the room along the direction (0.8 / 0.36):
        // it is cut to that room.
        {"far from zero", {2e8, 0.0}, {-1e10, -0.3}, {1e10, 0.8}, {1.0, 50.0}, {0.0, 1.0}, {0.5, 0.36}},
    };
    const double f_prec = std::pow(x02ajc(), 0.9);
    for (const BoundedCase &c : cases)
        for (bool right : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (right ? ", right" : ", wrong"));
            const Integer n = static_cast<Integer>(c.x0.size());
            g_bounded = BoundedState{};
            g_bounded.c = &c;
            g_bounded.given = c.a;
            if (!right) g_bounded.given[n - 1] = -c.a[n - 1];  // the slope of the linear part reversed
            Vec x = c.x0, bl = c.bl, bu = c.bu, dx(n), gradu(n), g(n), hforwd(n), hcntrl(n), xnew(n), y(n);
            Vec none(1);
            Integer needc[1] = {0}, trace[6] = {0, 0, 0, 0, 0, 0};
            Zor_GradCheckHeader header{Zor_SimpleCheck, 1, n, 1, n, 0};
            Zor_GradCheckState st{};
            st.verify_grad = header.verify_grad;
            ASSERT_EQ(zor::optim::e04xa_alloc_check_state(n, 0, &st), 1);
            Zor_Comm comm{};
            comm.first = TRUE;
            Zor_FdControl fdctl{};
            Integer level = 3, nfun = 0, ngrad = 0, inform = -1;
            double objf = 0.0, fdnorm = 0.0, xnorm = 0.0;
            for (double v : x) xnorm += v * v;
            xnorm = std::sqrt(xnorm);
            e04ucy(&level, &nfun, &ngrad, 1, 1, n, 0, no_constraints, bounded_objective, needc, 1e10, f_prec,
                   -11111.0, -11111.0, std::sqrt(f_prec), &fdnorm, &objf, xnorm, bl.data(), bu.data(), none.data(),
                   none.data(), none.data(), none.data(), none.data(), dx.data(), gradu.data(), g.data(),
                   hforwd.data(), hcntrl.data(), x.data(), xnew.data(), y.data(), &comm, &fdctl, trace, header,
                   &inform, &st);
            // The confirmation ran, and never left the bounds.
            EXPECT_GT(g_bounded.points.size(), 4u);
            for (const Vec &p : g_bounded.points)
                for (Integer j = 0; j < n; ++j) {
                    EXPECT_GE(p[j], c.bl[j]) << j;
                    EXPECT_LE(p[j], c.bu[j]) << j;
                }
            // The direction and the verdict against the slopes a.dx (the
            // true one) and given.dx.
            double true_slope = 0.0, given_slope = 0.0;
            for (Integer j = 0; j < n; ++j) {
                EXPECT_NEAR(dx[j], c.dx[j], 1e-15) << j;
                true_slope += c.a[j] * c.dx[j];
                given_slope += g_bounded.given[j] * c.dx[j];
            }
            EXPECT_NEAR(st.obj_dir_deriv, given_slope, 1e-12 * std::fabs(given_slope));
            if (right) {
                EXPECT_EQ(inform, 0);
                EXPECT_EQ(st.obj_ok, TRUE);
                EXPECT_NEAR(st.obj_fd_approx, true_slope, 1e-6 * std::fabs(true_slope));
            } else {
                EXPECT_EQ(inform, ZE_DERIV_ERRORS);
                EXPECT_EQ(st.obj_ok, FALSE);
            }
            e04xcp(&st);
        }
}

// ---- e04gbc on the seven NIST starts that the forward test refused.
TEST(DerivativeConfirmation, LeastSquaresRunsFromTheNistStartsWithTheCheck) {
    const struct {
        const char *name;
        int start;
        double tol;  // relative error of the parameters against the certified values
    } runs[] = {{"Misra1d", 2, 1e-8},  {"Kirby2", 1, 1e-9},  {"Kirby2", 2, 1e-9}, {"Hahn1", 1, 2e-6},
                {"Hahn1", 2, 1e-5},    {"Nelson", 2, 3e-7},  {"Roszman1", 2, 1e-7}};
    for (const auto &run : runs) {
        SCOPED_TRACE(std::string(run.name) + " from start " + std::to_string(run.start));
        const NistProblem p = zor::test::read_nist_problem(run.name);
        g_nist = NistState{};
        g_nist.p = &p;
        struct Result {
            Vec x, fvec;
            double fsumsq = 0.0;
            Integer code = -1, iter = 0, nf = 0;
        } with[2];
        for (int check = 0; check < 2; ++check) {
            Result &r = with[check];
            r.x = run.start == 1 ? p.start1 : p.start2;
            r.fvec.assign(p.m(), 0.0);
            Vec fjac(static_cast<std::size_t>(p.m() * p.n()));
            Zor_E04_Options o;
            e04xxc(&o);
            o.print_level = Zor_NoPrint;
            o.list = FALSE;
            if (check == 0) o.deriv_check = FALSE;
            Recorder rec;
            e04gbc(p.m(), p.n(), nist_resjac, r.x.data(), &r.fsumsq, r.fvec.data(), fjac.data(), p.n(), &o,
                   nullptr, rec.fail());
            r.code = rec.record().code;
            r.iter = o.iter;
            r.nf = o.nf;
            e04xzc(&o, "all", nullptr);
        }
        // With the check (the default) the run is the one without it.
        EXPECT_NE(with[1].code, ZE_DERIV_ERRORS);
        EXPECT_EQ(with[1].code, with[0].code);
        EXPECT_EQ(with[1].x, with[0].x);
        EXPECT_EQ(with[1].fsumsq, with[0].fsumsq);
        EXPECT_EQ(with[1].iter, with[0].iter);
        EXPECT_EQ(with[1].nf, with[0].nf);
        // And it reaches the certified values (Hahn1 from its second start
        // ends at the iteration limit, 2.7e-6 away).
        for (Integer j = 0; j < p.n(); ++j)
            EXPECT_NEAR(with[1].x[j], p.certified[j], run.tol * std::fabs(p.certified[j])) << "b" << j + 1;
        EXPECT_NEAR(with[1].fsumsq, p.certified_rss, 1e-9 * p.certified_rss);
    }
    // And from the badly scaled starts of Brown's and Powell's functions.
    for (const MghStart &s : kMghStarts) {
        g_mgh = MghState{};
        g_mgh.fn = s.fn;
        const Integer m = mgh_m(s.fn);
        Vec x{s.x0, s.x1}, fvec(m), fjac(static_cast<std::size_t>(m * 2));
        double fsumsq = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        Recorder rec;
        e04gbc(m, 2, mgh_resjac, x.data(), &fsumsq, fvec.data(), fjac.data(), 2, &o, nullptr, rec.fail());
        EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS) << s.name;
        EXPECT_GT(o.iter, 0) << s.name;
        e04xzc(&o, "all", nullptr);
    }
}

// A bowl K |x - c|^2 with a ripple A sin(k w'x + b) or a narrow bump
// A exp(-((w'x - b) / s)^2 / 2) beside x, and its exact gradient. The
// confirmation's longer steps reach across the feature, where their
// remainders can hold within a hundredth over three steps (the feature's
// slope change seen whole) before the shorter steps, inside it, contradict
// them: a steadiness that brief is no slope error, and the gradient passes.
struct FeatureCase {
    bool ripple;
    double K, A, b, scale;  // scale: the ripple's k or the bump's s
    Vec x, c, w;
};
const FeatureCase *g_feature = nullptr;

void feature_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    const FeatureCase &fc = *g_feature;
    double s = 0.0, z = 0.0;
    for (Integer j = 0; j < n; ++j) {
        const double e = x[j] - fc.c[j];
        s += fc.K * e * e;
        z += fc.w[j] * x[j];
    }
    double t = 0.0, dt = 0.0;
    if (fc.ripple) {
        t = fc.A * std::sin(fc.scale * z + fc.b);
        dt = fc.A * fc.scale * std::cos(fc.scale * z + fc.b);
    } else {
        const double u = (z - fc.b) / fc.scale;
        t = fc.A * std::exp(-0.5 * u * u);
        dt = -t * u / fc.scale;
    }
    *objf = s + t;
    for (Integer j = 0; j < n; ++j) g[j] = 2.0 * fc.K * (x[j] - fc.c[j]) + dt * fc.w[j];
}

TEST(DerivativeConfirmation, ExactGradientsBesideARippleOrANarrowBumpPass) {
    // Drawn at random: n 2 to 4, x up to 6e4, K 14 to 4e6, features of
    // scale (the bump's width, 1 / k for the ripple) 5e-9 to 6e-4, each a
    // case whose steps across the feature hold steady over three steps.
    const FeatureCase cases[] = {
        {true, 99883.917146310676, 3891.6832824882636, 21.452284490253934, 193042175.82023394,
         {-1.2928190780583151, 38.233839109863922},
         {5.6592436959047481, 65.816867956561026},
         {-0.60955783302546762, 0.54046982962043177}},
        {true, 14.376373215889851, 1376.0079029117717, -5856.819104333118, 1676.9618003734611,
         {-28028.065431277199, 16179.72383450397},
         {3640.9931744634887, 15915.719452090725},
         {-0.20048828288286913, -0.70929001089388133}},
        {false, 21.894165077024216, 0.049778149703917189, 17253.933618174611, 1.1745007931218984e-05,
         {18087.450893614718, 19608.550533869526, 34536.268322324999},
         {-33343.895974851504, -83.698078924706351, 130703.45599549985},
         {-0.62131303778883651, 0.04275369049341049, 0.80071085030830069}},
        {true, 3004.954516092324, 16.018584521132656, 7512.2241761045352, 16263.741009325142,
         {54647.882199436892, 61792.954650539388},
         {149150.11299631314, 162447.32747710461},
         {-0.97302020564684422, 0.98208150330711907}},
        {true, 4233418.5702353641, 707484710.49307156, -17.324039699877051, 36372100.721476525,
         {35.09481811848034, 30.453494356126765},
         {3.6102166933488604, -22.318688183785401},
         {-0.26305413281561019, -0.26572329165735686}},
        {true, 99450.344749991331, 73103.566918982178, -5879.3233381010314, 125033.30934277484,
         {290.08524518513406, -17511.704063750247},
         {-17344.902296593973, -17511.704063750247},
         {-0.88440580346179698, 0.32108641498245216}},
        {false, 440407.6684258146, 2171208.9522216194, 231.74356902554112, 0.00020201804583304156,
         {4820.2804296378408, -1639.3900527757999},
         {11764.601746590852, -17382.828982771036},
         {-0.099336276470620266, -0.43343697027797234}},
        {true, 13358.696208519963, 1593953.8451192158, -15448.860074091877, 6157.3709800072284,
         {15848.990559751403, 16616.878489964452},
         {28719.698454848211, 9835.7535089325902},
         {-0.41589721156907489, -0.53303079813292742}},
        {true, 12229.950361060248, 1040110.627786652, -49041.938129790673, 2350.891139381396,
         {56882.94985639058, 52138.396928858689, 35441.147381984934},
         {56882.94985639058, 76514.000981365825, -20214.451298360007},
         {-0.23053367842832495, -0.89891432267393911, 0.30866519328263586}},
        {false, 66235.897762462657, 293.62668153964358, 6.6324464865379582, 2.0819826266501493e-05,
         {-21.670158564575871, 16.673501260199213, -29.131327568923151, 51.975115911896289},
         {-38.600458527755791, 66.089315677986875, -29.656183654335546, 51.975115911896289},
         {-0.29818541060621895, 0.60912106637094876, 0.54164743310620089, 0.11146572282993472}},
    };
    for (const FeatureCase &fc : cases) {
        g_feature = &fc;
        const Integer n = static_cast<Integer>(fc.x.size());
        double f = 0.0, f_at_x = 0.0;
        Vec g(fc.x.size()), g_at_x(fc.x.size());
        feature_objective(n, fc.x.data(), &f_at_x, g_at_x.data(), nullptr);
        Recorder rec;
        e04hcc(n, feature_objective, fc.x.data(), &f, g.data(), nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << (fc.ripple ? "ripple" : "bump") << " K " << fc.K << " n " << n;
        EXPECT_EQ(f, f_at_x);
        EXPECT_EQ(g, g_at_x);
    }
}

}  // namespace
