// The boundary-value drivers d02gac, d02gbc and d02rac end to end on
// problems with closed-form solutions, their argument checks and status
// reports, the engine d02raz, and the rank test d02gbz of linear conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ode/bvp_support.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"
#include "zorvane/m01.h"

namespace {

using bvp_test::Model;
using bvp_test::user_of;
using zor::test::Recorder;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = std::acos(-1.0);

// The caller's side of one run: mesh and solution arrays for mnp points.
struct Arrays {
    Integer n, mnp, np;
    std::vector<double> x, y;
    Arrays(Integer n_, Integer mnp_, Integer np_) : n(n_), mnp(mnp_), np(np_), x(mnp_, kNaN), y(n_ * mnp_, kNaN) {}
    void equispaced(double a, double b, Integer pts) {
        np = pts;
        for (Integer i = 0; i < pts; ++i) x[i] = a + (b - a) * i / (pts - 1);
        x[pts - 1] = b;
    }
    double &Y(Integer j, Integer i) { return y[static_cast<std::size_t>(j) * mnp + i]; }
    // The largest error over all components and points.
    double error(const Model &m) {
        double worst = 0.0;
        std::vector<double> e(n);
        for (Integer i = 0; i < np; ++i) {
            m.exact(x[i], e.data());
            for (Integer j = 0; j < n; ++j) worst = zor::test::worst(worst, std::fabs(Y(j, i) - e[j]));
        }
        return worst;
    }
    bool increasing() const {
        for (Integer i = 1; i < np; ++i) {
            if (!(x[i] > x[i - 1])) return false;
        }
        return true;
    }
};

// y'' = -y on [0, 1] with y(0) = 0 known at a and y'(1) = cos 1 known at
// b: sin x.
Model sine_mixed_ends() {
    Model m = bvp_test::sine_problem();
    m.exact = [](double x, double *y) { y[0] = std::sin(x), y[1] = std::cos(x); };
    return m;
}

// ---------------------------------------------------------------- d02gac

struct KnownEndsCase {
    const char *what;
    Model (*model)();
    double a, b;
    std::vector<double> u;
    std::vector<Integer> v;
};

TEST(BoundaryValueDrivers, KnownEndsMeetClosedForms) {
    const double e = std::exp(1.0);
    const std::vector<KnownEndsCase> cases = {
        {"sin, y(0) and y(pi/2) known", bvp_test::sine_problem, 0.0, kPi / 2, {0.0, 1.0, 0.5, 0.5}, {0, 0, 1, 1}},
        {"sin, y(0) and y'(1) known", sine_mixed_ends, 0.0, 1.0, {0.0, 0.7, 1.0, std::cos(1.0)}, {0, 1, 1, 0}},
        {"e^x, y(0) and y(1) known", bvp_test::exp_problem, 0.0, 1.0, {1.0, e, 0.0, 0.0}, {0, 0, 1, 1}},
        {"4/(1+x)^2", bvp_test::power_problem, 0.0, 1.0, {4.0, 1.0, -3.0, -3.0}, {0, 0, 5, -1}},
        {"Bessel J0 on [1, 10]", bvp_test::bessel_problem, 1.0, 10.0, {::j0(1.0), ::j0(10.0), 0.0, 0.0},
         {0, 0, 1, 1}},
    };
    for (const KnownEndsCase &c : cases) {
        for (double tol : {1e-4, 1e-7}) {
            for (Integer start : {0, 9}) {
                SCOPED_TRACE(std::string(c.what) + " tol " + std::to_string(tol) + " np " + std::to_string(start));
                Model m = c.model();
                Arrays r(2, 200, start);
                if (start != 0) r.equispaced(c.a, c.b, start);
                Recorder rec;
                d02gac(2, bvp_test::cb_fcnk, c.a, c.b, c.u.data(), c.v.data(), r.mnp, &r.np, r.x.data(), r.y.data(),
                       tol, user_of(m), rec.fail());
                ASSERT_EQ(rec.record().code, 0);
                EXPECT_GE(r.np, 4);
                EXPECT_EQ(r.x[0], c.a);
                EXPECT_EQ(r.x[r.np - 1], c.b);
                EXPECT_TRUE(r.increasing());
                EXPECT_LT(r.error(m), 1.5 * tol);
            }
        }
    }
}

// The four-point start of np = 0 ends exactly at b, even where
// a + 3 (b - a)/3 rounds away from it; a null record is fine.
TEST(BoundaryValueDrivers, KnownEndsDefaultMeshEndsAtB) {
    Model m = bvp_test::sine_problem();
    const double a = 0.1, b = 0.1 + kPi / 2;
    m.exact = [a](double x, double *y) { y[0] = std::sin(x - a), y[1] = std::cos(x - a); };
    const std::vector<double> u = {0.0, 1.0, 0.0, 0.0};
    const std::vector<Integer> v = {0, 0, 1, 1};
    Arrays r(2, 64, 0);
    d02gac(2, bvp_test::cb_fcnk, a, b, u.data(), v.data(), r.mnp, &r.np, r.x.data(), r.y.data(), 1e-6, user_of(m),
           nullptr);
    EXPECT_EQ(r.x[0], a);
    EXPECT_EQ(r.x[r.np - 1], b);
    EXPECT_LT(r.error(m), 1.5e-6);
}

// ---------------------------------------------------------------- d02gbc

// A linear problem with its conditions in the order given to d02gbc.
struct LinearCase {
    const char *what;
    Model model;
    double a, b;
    bool null_f, null_g;
    std::vector<double> c_after, gam_after;  // c and gam as d02gbc leaves them
};

// y1' = y1, y2' = 2x: y1 = e^x, y2 = x^2.
Model exp_square(std::vector<double> c, std::vector<double> d, std::vector<double> gam) {
    Model m;
    m.n = 2;
    m.F = [](double, double *F) { F[0] = 1.0; };
    m.gv = [](double x, double *g) { g[1] = 2.0 * x; };
    m.c = std::move(c), m.d = std::move(d), m.gam = std::move(gam);
    m.exact = [](double x, double *y) { y[0] = std::exp(x), y[1] = x * x; };
    return m;
}

std::vector<LinearCase> linear_cases() {
    std::vector<LinearCase> out;
    const double e = std::exp(1.0), s1 = std::sin(1.0), c1 = std::cos(1.0);
    {  // right-end row before left-end row: the left one comes first after
        Model m = bvp_test::sine_problem();
        m.c = {0.0, 0.0, 1.0, 0.0}, m.d = {1.0, 0.0, 0.0, 0.0}, m.gam = {1.0, 0.0};
        out.push_back({"sin, conditions reordered", m, 0.0, kPi / 2, false, false, {1.0, 0.0, 0.0, 0.0}, {0.0, 1.0}});
    }
    {  // the same with g = 0 given as a null fcng
        Model m = bvp_test::sine_problem();
        out.push_back({"sin, null fcng", m, 0.0, kPi / 2, false, true, m.c, m.gam});
    }
    // mixed y1(0) - y2(1) = 0 before y2(0) = 0: the left-only row moves up
    out.push_back({"mixed then left", exp_square({1.0, 0.0, 0.0, 1.0}, {0.0, -1.0, 0.0, 0.0}, {0.0, 0.0}), 0.0, 1.0, false,
                   false, {0.0, 1.0, 1.0, 0.0}, {0.0, 0.0}});
    // every row on both ends: nothing moves
    out.push_back({"both ends in every row",
                   exp_square({1.0, 0.0, 0.0, 1.0}, {1.0, 0.0, 0.0, 1.0}, {1.0 + e, 1.0}), 0.0, 1.0, false, false,
                   {1.0, 0.0, 0.0, 1.0}, {1.0 + e, 1.0}});
    {  // y'' = -y with y1(0) - y1(1) = 1 - sin 1 - cos 1, y2(1) = cos 1 - sin 1
        Model m = bvp_test::sine_problem();
        m.c = {1.0, 0.0, 0.0, 0.0}, m.d = {-1.0, 0.0, 0.0, 1.0}, m.gam = {1.0 - s1 - c1, c1 - s1};
        m.exact = [](double x, double *y) { y[0] = std::sin(x) + std::cos(x), y[1] = std::cos(x) - std::sin(x); };
        out.push_back({"periodic-type mixed row", m, 0.0, 1.0, false, false, m.c, m.gam});
    }
    {  // F = 0 as a null fcnf: y1' = 2x, y2' = cos x; y1(0) = 0, y2(1) = sin 1
        Model m;
        m.n = 2;
        m.gv = [](double x, double *g) { g[0] = 2.0 * x, g[1] = std::cos(x); };
        m.c = {1.0, 0.0, 0.0, 0.0}, m.d = {0.0, 0.0, 0.0, 1.0}, m.gam = {0.0, s1};
        m.exact = [](double x, double *y) { y[0] = x * x, y[1] = std::sin(x); };
        out.push_back({"null fcnf", m, 0.0, 1.0, true, false, m.c, m.gam});
    }
    {  // Bessel J0 on [1, 10] as a linear problem
        Model m = bvp_test::bessel_problem();
        m.F = [](double x, double *F) { F[1] = 1.0, F[2] = -1.0, F[3] = -1.0 / x; };
        m.gv = [](double, double *) {};
        m.c = {1.0, 0.0, 0.0, 0.0}, m.d = {0.0, 0.0, 1.0, 0.0}, m.gam = {::j0(1.0), ::j0(10.0)};
        out.push_back({"Bessel J0", m, 1.0, 10.0, false, false, m.c, m.gam});
    }
    return out;
}

TEST(BoundaryValueDrivers, LinearMeetsClosedForms) {
    for (LinearCase &c : linear_cases()) {
        const double a = c.a, bb = c.b;
        for (double tol : {1e-4, 1e-8}) {
            for (Integer start : {0, 7}) {
                SCOPED_TRACE(std::string(c.what) + " tol " + std::to_string(tol) + " np " + std::to_string(start));
                Model m = c.model;
                Arrays r(2, 300, start);
                if (start != 0) r.equispaced(a, bb, start);
                Recorder rec;
                d02gbc(2, c.null_f ? nullptr : bvp_test::cb_fcnf, c.null_g ? nullptr : bvp_test::cb_fcng, a, bb,
                       m.c.data(), m.d.data(), m.gam.data(), r.mnp, &r.np, r.x.data(), r.y.data(), tol, user_of(m),
                       rec.fail());
                ASSERT_EQ(rec.record().code, 0);
                EXPECT_EQ(m.c, c.c_after);
                EXPECT_EQ(m.gam, c.gam_after);
                EXPECT_EQ(r.x[0], a);
                EXPECT_EQ(r.x[r.np - 1], bb);
                EXPECT_LT(r.error(m), 1.5 * tol);
            }
        }
    }
}

// The reorder is stable and follows rows displaced by earlier swaps: six
// rows in class order 3 1 2 3 1 2 (tagged by gam) end as 1 1 2 2 3 3 with
// equal classes in their given order. The problem is then singular in x
// (nothing to solve), so the run is stopped at the mesh check.
TEST(BoundaryValueDrivers, LinearReorderIsStable) {
    const Integer n = 6;
    const int cls[6] = {3, 1, 2, 3, 1, 2};
    std::vector<double> c(n * n, 0.0), d(n * n, 0.0), gam(n);
    for (Integer i = 0; i < n; ++i) {
        gam[i] = i;  // the row's tag
        if (cls[i] != 3) c[i * n + i] = 1.0 + i;
        if (cls[i] != 1) d[i * n + i] = 1.0 + i;
    }
    std::vector<double> x(32, 0.0), y(n * 32, 0.0);
    x[0] = 0.0, x[1] = 0.5, x[2] = 0.25, x[3] = 1.0;  // not increasing
    Integer np = 4;
    Recorder rec;
    d02gbc(n, nullptr, nullptr, 0.0, 1.0, c.data(), d.data(), gam.data(), 32, &np, x.data(), y.data(), 1e-4, nullptr,
           rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOT_STRICTLY_INCREASING);
    EXPECT_EQ(gam, (std::vector<double>{1, 4, 2, 5, 0, 3}));
    for (Integer i = 0; i < n; ++i) {
        const Integer orig = static_cast<Integer>(gam[i]);
        for (Integer j = 0; j < n; ++j) {
            EXPECT_EQ(c[i * n + j], j == orig && cls[orig] != 3 ? 1.0 + orig : 0.0);
            EXPECT_EQ(d[i * n + j], j == orig && cls[orig] != 1 ? 1.0 + orig : 0.0);
        }
    }
}

// The condition checks of d02gbc: code and, for the rank, the row.
TEST(BoundaryValueDrivers, LinearConditionChecks) {
    struct Case {
        const char *what;
        std::vector<double> c, d;
        Integer code;
        std::string row;  // expected in the text, "" for none
    };
    const std::vector<Case> cases = {
        {"zero second row", {1, 0, 0, 0}, {0, 1, 0, 0}, ZE_BOUND_COND_ROW, "Row 2 "},
        {"d zero, c singular", {1, 0, 1, 0}, {0, 0, 0, 0}, ZE_BOUND_COND_COL, "columns is 1"},
        {"d zero, c nonsingular", {1, 2, 3, 4}, {0, 0, 0, 0}, ZE_BOUND_COND_MAT, ""},
        {"c zero, d nonsingular", {0, 0, 0, 0}, {1, 2, 3, 4}, ZE_BOUND_COND_MAT, ""},
        {"row 2 twice row 1", {1, -2, 2, -4}, {3, 0.5, 6, 1}, ZE_BOUND_COND_LC, "such row is 2"},
        {"row 2 minus row 1", {1, -2, -1, 2}, {3, 0.5, -3, -0.5}, ZE_BOUND_COND_LC, "such row is 2"},
        {"row 2 a third of row 1", {3, 1, 1, 1.0 / 3}, {0.3, 0, 0.1, 0}, ZE_BOUND_COND_NLC, "such row is 2"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<double> c = k.c, d = k.d, gam = {0.0, 0.0}, x(32, 0.0), y(64, 0.0);
        Integer np = 0;
        Recorder rec;
        d02gbc(2, nullptr, nullptr, 0.0, 1.0, c.data(), d.data(), gam.data(), 32, &np, x.data(), y.data(), 1e-4,
               nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, k.code);
        ASSERT_EQ(rec.calls().size(), 1u);
        if (!k.row.empty()) {
            EXPECT_NE(rec.calls()[0].text.find(k.row), std::string::npos) << rec.calls()[0].text;
        }
    }
}

// Both ends of the mesh wrong: two reports, the record keeps the second.
TEST(BoundaryValueDrivers, LinearReportsBothMeshEnds) {
    Model m = bvp_test::sine_problem();
    Arrays r(2, 32, 0);
    r.equispaced(0.1, 1.0, 5);
    Recorder rec;
    d02gbc(2, bvp_test::cb_fcnf, bvp_test::cb_fcng, 0.0, kPi / 2, m.c.data(), m.d.data(), m.gam.data(), r.mnp, &r.np,
           r.x.data(), r.y.data(), 1e-4, user_of(m), rec.fail());
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].code, ZE_LF_B_MESH);
    EXPECT_EQ(rec.calls()[1].code, ZE_RT_B_MESH);
    EXPECT_EQ(rec.record().code, ZE_RT_B_MESH);
}

// y'' = -4y + x on [0, 1] under conditions on the left, right or both
// ends in either order, against its closed form; and the same conditions
// with F = 0 (y1' = 0, y2' = x), where y1(0) = 0 and y1(1) = 1 contradict
// each other: conditions of full rank, no solution, a failure report.
TEST(BoundaryValueDrivers, LinearSecondOrderAndAProblemWithoutSolution) {
    struct Case {
        const char *what;
        std::vector<double> c, d, gam;
        double amp, slope;  // y1 = amp sin 2x + slope x
    };
    const double s2 = std::sin(2.0), c2 = std::cos(2.0);
    const std::vector<Case> cases = {
        {"y(0) = 0, y(1) = 1", {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1}, 0.75 / s2, 0.25},
        {"y(1) = 1, y(0) = 0", {0, 0, 1, 0}, {1, 0, 0, 0}, {1, 0}, 0.75 / s2, 0.25},
        // y(0) = 0, y'(0) + y(1) + y'(1) = 1 with g = 0
        {"mixed row", {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1}, 1.0 / (2.0 + s2 + 2.0 * c2), 0.0},
    };
    for (const Case &k : cases) {
        for (double tol : {1e-5, 1e-8}) {
            SCOPED_TRACE(std::string(k.what) + " tol " + std::to_string(tol));
            Model m;
            m.n = 2;
            m.F = [](double, double *F) { F[1] = 1.0, F[2] = -4.0; };
            const double slope = k.slope, amp = k.amp;
            m.gv = [slope](double x, double *g) { g[1] = 4.0 * slope * x; };
            m.c = k.c, m.d = k.d, m.gam = k.gam;
            m.exact = [amp, slope](double x, double *y) {
                y[0] = amp * std::sin(2.0 * x) + slope * x;
                y[1] = 2.0 * amp * std::cos(2.0 * x) + slope;
            };
            Arrays r(2, 64, 0);
            Recorder rec;
            d02gbc(2, bvp_test::cb_fcnf, bvp_test::cb_fcng, 0.0, 1.0, m.c.data(), m.d.data(), m.gam.data(), r.mnp,
                   &r.np, r.x.data(), r.y.data(), tol, user_of(m), rec.fail());
            ASSERT_EQ(rec.record().code, 0);
            EXPECT_LT(r.error(m), 1.5 * tol);
        }
    }
    Model m;
    m.n = 2;
    m.gv = [](double x, double *g) { g[1] = x; };
    m.c = {1, 0, 0, 0}, m.d = {0, 0, 1, 0}, m.gam = {0, 1};
    Arrays r(2, 64, 0);
    Recorder rec;
    d02gbc(2, nullptr, bvp_test::cb_fcng, 0.0, 1.0, m.c.data(), m.d.data(), m.gam.data(), r.mnp, &r.np, r.x.data(),
           r.y.data(), 1e-5, user_of(m), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_CONV_MESH_INIT);
}

// ---------------------------------------------------------------- d02rac

TEST(BoundaryValueDrivers, GeneralMeetsClosedForms) {
    struct Case {
        const char *what;
        Model (*model)();
        double a, b;
        bool jac;
        double deleps;
        Zor_MeshInitKind init;
    };
    const std::vector<Case> cases = {
        {"Bratu, Jacobians", bvp_test::bratu_problem, 0, 1, true, 0.0, Zor_DefInitMesh},
        {"Bratu, differences", bvp_test::bratu_problem, 0, 1, false, 0.0, Zor_DefInitMesh},
        {"Bratu, Jacobians, continuation", bvp_test::bratu_continuation, 0, 1, true, 0.1, Zor_DefInitMesh},
        {"Bratu, differences, continuation", bvp_test::bratu_continuation, 0, 1, false, 0.1, Zor_DefInitMesh},
        {"Bratu, deleps 1.5", bvp_test::bratu_problem, 0, 1, false, 1.5, Zor_DefInitMesh},
        {"4/(1+x)^2, given start", bvp_test::power_problem, 0, 1, true, 0.0, Zor_GivenInitMesh},
        {"e^x, differences", bvp_test::exp_problem, 0, 1, false, 0.0, Zor_DefInitMesh},
        {"Bessel J0, Jacobians", bvp_test::bessel_problem, 1, 10, true, 0.0, Zor_DefInitMesh},
        {"Bessel J0, differences", bvp_test::bessel_problem, 1, 10, false, 0.0, Zor_GivenInitMesh},
    };
    for (const Case &c : cases) {
        for (double tol : {1e-4, 1e-7}) {
            SCOPED_TRACE(std::string(c.what) + " tol " + std::to_string(tol));
            Model m = c.model();
            Arrays r(2, 200, 0);
            r.equispaced(c.a, c.b, 8);
            for (Integer i = 0; i < r.np; ++i) {
                // a start near the solution for a given mesh: the linear
                // interpolation of the end values
                double ea[2], eb[2];
                m.exact(c.a, ea), m.exact(c.b, eb);
                const double t = (r.x[i] - c.a) / (c.b - c.a);
                for (Integer j = 0; j < 2; ++j) r.Y(j, i) = (1 - t) * ea[j] + t * eb[j];
            }
            double deleps = c.deleps;
            const bool cont = c.deleps > 0 && c.deleps < 1;
            std::vector<double> abt(2, -1.0);
            Recorder rec;
            d02rac(2, &deleps, bvp_test::cb_fcn, m.p, m.q, bvp_test::cb_g, c.init, r.mnp, &r.np, r.x.data(),
                   r.y.data(), tol, abt.data(), c.jac ? bvp_test::cb_jacobf : nullptr,
                   c.jac ? bvp_test::cb_jacobg : nullptr, c.jac && cont ? bvp_test::cb_jaceps : nullptr,
                   c.jac && cont ? bvp_test::cb_jacgep : nullptr, user_of(m), rec.fail());
            ASSERT_EQ(rec.record().code, 0);
            if (!cont) {
                EXPECT_EQ(deleps, 0.0);
            }
            EXPECT_EQ(r.x[0], c.a);
            EXPECT_EQ(r.x[r.np - 1], c.b);
            const double err = r.error(m);
            EXPECT_LT(err, 1.5 * tol);
            EXPECT_GE(abt[0], 0.0);
            EXPECT_LT(abt[0], 2.0 * tol);
            if (std::string(c.what).rfind("Bratu", 0) == 0) {
                // y(1/2) by the closed form, where the mesh has the point
                for (Integer i = 0; i < r.np; ++i) {
                    if (r.x[i] == 0.5) {
                        EXPECT_NEAR(r.Y(0, i), 0.14053921440047, 1.5 * tol);
                    }
                }
            }
        }
    }
}

// One equation with one mixed condition: y' = y, y(0) + y(1) = 1 + e.
TEST(BoundaryValueDrivers, GeneralSingleMixedCondition) {
    Model m;
    m.n = 1, m.p = 0, m.q = 1;
    m.f = [](double, double, const double *y, double *f) { f[0] = y[0]; };
    m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0] + yb[0] - 1.0 - std::exp(1.0); };
    m.exact = [](double x, double *y) { y[0] = std::exp(x); };
    Arrays r(1, 64, 0);
    r.equispaced(0.0, 1.0, 5);
    double deleps = 0.0, abt = 0.0;
    Recorder rec;
    d02rac(1, &deleps, bvp_test::cb_fcn, 0, 1, bvp_test::cb_g, Zor_DefInitMesh, r.mnp, &r.np, r.x.data(), r.y.data(),
           1e-6, &abt, nullptr, nullptr, nullptr, nullptr, user_of(m), rec.fail());
    ASSERT_EQ(rec.record().code, 0);
    EXPECT_LT(r.error(m), 1.5e-6);
}

// ---------------------------------------------------------------- statuses

// The run's failures as each driver reports them; the mesh and solution
// hold the last state reached (a finite, increasing mesh from a to b).
TEST(BoundaryValueDrivers, RunFailuresMapToCodes) {
    {  // mnp too small for the accuracy: ZE_CONV_MESH
        Model m = bvp_test::bessel_problem();
        const std::vector<double> u = {::j0(1.0), ::j0(10.0), 0.0, 0.0};
        const std::vector<Integer> v = {0, 0, 1, 1};
        Arrays r(2, 32, 0);
        Recorder rec;
        d02gac(2, bvp_test::cb_fcnk, 1.0, 10.0, u.data(), v.data(), r.mnp, &r.np, r.x.data(), r.y.data(), 1e-11,
               user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_CONV_MESH);
        EXPECT_TRUE(r.increasing());
        EXPECT_EQ(r.x[0], 1.0);
        EXPECT_LE(r.np, 32);
    }
    {  // Bratu with lambda = 4 has no solution: d02gac stalls on it
       // (ZE_CONV_ROUNDOFF), d02rac's Newton iteration fails (ZE_CONV_CONT)
        Model m = bvp_test::bratu_problem();
        m.f = [](double, double, const double *y, double *f) { f[0] = y[1], f[1] = -4.0 * std::exp(y[0]); };
        const std::vector<double> u = {0.0, 0.0, 0.0, 0.0};
        const std::vector<Integer> v = {0, 0, 1, 1};
        Arrays r(2, 64, 0);
        Recorder rec;
        d02gac(2, bvp_test::cb_fcnk, 0.0, 1.0, u.data(), v.data(), r.mnp, &r.np, r.x.data(), r.y.data(), 1e-6,
               user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_CONV_ROUNDOFF);
        Arrays s(2, 64, 0);
        s.equispaced(0.0, 1.0, 8);
        double deleps = 0.0;
        std::vector<double> abt(2);
        Recorder rec2;
        d02rac(2, &deleps, bvp_test::cb_fcn, 1, 0, bvp_test::cb_g, Zor_DefInitMesh, s.mnp, &s.np, s.x.data(),
               s.y.data(), 1e-6, abt.data(), nullptr, nullptr, nullptr, nullptr, user_of(m), rec2.fail());
        EXPECT_EQ(rec2.record().code, ZE_CONV_CONT);
    }
    {  // f is NaN everywhere: a failure, never success; for d02gac the
       // Newton iteration fails on the first mesh
        Model m = bvp_test::sine_problem();
        m.f = [](double, double, const double *, double *f) { f[0] = f[1] = kNaN; };
        m.F = [](double, double *F) { F[0] = kNaN; };
        const std::vector<double> u = {0.0, 1.0, 0.0, 0.0};
        const std::vector<Integer> v = {0, 0, 1, 1};
        Arrays r(2, 64, 0);
        Recorder rec;
        d02gac(2, bvp_test::cb_fcnk, 0.0, 1.0, u.data(), v.data(), r.mnp, &r.np, r.x.data(), r.y.data(), 1e-6,
               user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_CONV_MESH_INIT);
        Arrays s(2, 64, 0);
        Recorder rec2;
        d02gbc(2, bvp_test::cb_fcnf, nullptr, 0.0, 1.0, m.c.data(), m.d.data(), m.gam.data(), s.mnp, &s.np,
               s.x.data(), s.y.data(), 1e-6, user_of(m), rec2.fail());
        // the linear problem solves in one step whatever F holds; its NaN
        // error estimate keeps refining the mesh until mnp
        EXPECT_EQ(rec2.record().code, ZE_CONV_MESH);
    }
    {  // a continuation whose first solve needs several Newton steps
       // shrinks its step below the square root of the machine precision
       // (y'' = 0.015 y^2 + eps, y(0) = 400, y(1) = 100, from y = 0):
       // ZE_CONV_CONT_DELEPS
        Model m;
        m.n = 2, m.p = 1, m.q = 0;
        m.f = [](double, double eps, const double *y, double *f) { f[0] = y[1], f[1] = 0.015 * y[0] * y[0] + eps; };
        m.jf = [](double, double, const double *y, double *J) { J[1] = 1.0, J[2] = 0.03 * y[0]; };
        m.g = [](double, const double *ya, const double *yb, double *bc) {
            bc[0] = ya[0] - 400.0, bc[1] = yb[0] - 100.0;
        };
        m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
        m.fe = [](double, double, const double *, double *d) { d[1] = 1.0; };
        m.ge = [](double, const double *, const double *, double *) {};
        Arrays r(2, 60, 0);
        r.equispaced(0.0, 1.0, 11);
        for (Integer i = 0; i < 11; ++i) r.Y(0, i) = r.Y(1, i) = 0.0;
        double deleps = 2e-8;
        std::vector<double> abt(2);
        Recorder rec;
        d02rac(2, &deleps, bvp_test::cb_fcn, 1, 0, bvp_test::cb_g, Zor_GivenInitMesh, r.mnp, &r.np, r.x.data(),
               r.y.data(), 1e-5, abt.data(), bvp_test::cb_jacobf, bvp_test::cb_jacobg, bvp_test::cb_jaceps,
               bvp_test::cb_jacgep, user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_CONV_CONT_DELEPS);
        EXPECT_GT(deleps, 0.0);
    }
    {  // continuation along eps of a problem without eps: ZE_CONV_CONT_DEP
        Model m = bvp_test::bratu_problem();
        Arrays r(2, 64, 0);
        r.equispaced(0.0, 1.0, 8);
        double deleps = 0.25;
        std::vector<double> abt(2);
        Recorder rec;
        d02rac(2, &deleps, bvp_test::cb_fcn, 1, 0, bvp_test::cb_g, Zor_DefInitMesh, r.mnp, &r.np, r.x.data(),
               r.y.data(), 1e-6, abt.data(), nullptr, nullptr, nullptr, nullptr, user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_CONV_CONT_DEP);
    }
    {  // a condition on neither end: ZE_CONV_JACOBG
        Model m = bvp_test::bratu_problem();
        m.g = [](double, const double *ya, const double *, double *bc) { bc[0] = ya[0], bc[1] = 1.0; };
        Arrays r(2, 64, 0);
        r.equispaced(0.0, 1.0, 8);
        double deleps = 0.0;
        std::vector<double> abt(2);
        Recorder rec;
        d02rac(2, &deleps, bvp_test::cb_fcn, 1, 0, bvp_test::cb_g, Zor_DefInitMesh, r.mnp, &r.np, r.x.data(),
               r.y.data(), 1e-6, abt.data(), nullptr, nullptr, nullptr, nullptr, user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_CONV_JACOBG);
    }
}

// Allocation failures, at the driver's buffers and further in, report
// ZE_ALLOC_FAIL (ASan checks nothing is left behind).
TEST(BoundaryValueDrivers, AllocationFailures) {
    for (long k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        {
            Model m = bvp_test::power_problem();
            const std::vector<double> u = {4.0, 1.0, -3.0, -3.0};
            const std::vector<Integer> v = {0, 0, 1, 1};
            Arrays r(2, 64, 0);
            Recorder rec;
            zor::test::AllocationFailure af(k);
            d02gac(2, bvp_test::cb_fcnk, 0.0, 1.0, u.data(), v.data(), r.mnp, &r.np, r.x.data(), r.y.data(), 1e-6,
                   user_of(m), rec.fail());
            EXPECT_TRUE(rec.record().code == ZE_ALLOC_FAIL || rec.record().code == 0);
            if (k <= 2) {
                EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
            }
        }
        {
            Model m = bvp_test::sine_problem();
            Arrays r(2, 64, 0);
            Recorder rec;
            zor::test::AllocationFailure af(k);
            d02gbc(2, bvp_test::cb_fcnf, bvp_test::cb_fcng, 0.0, kPi / 2, m.c.data(), m.d.data(), m.gam.data(),
                   r.mnp, &r.np, r.x.data(), r.y.data(), 1e-6, user_of(m), rec.fail());
            EXPECT_TRUE(rec.record().code == ZE_ALLOC_FAIL || rec.record().code == 0);
            if (k <= 3) {
                EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
            }
        }
        {
            Model m = bvp_test::bratu_problem();
            Arrays r(2, 64, 0);
            r.equispaced(0.0, 1.0, 8);
            double deleps = 0.0;
            std::vector<double> abt(2);
            Recorder rec;
            zor::test::AllocationFailure af(k);
            d02rac(2, &deleps, bvp_test::cb_fcn, 1, 0, bvp_test::cb_g, Zor_DefInitMesh, r.mnp, &r.np, r.x.data(),
                   r.y.data(), 1e-6, abt.data(), nullptr, nullptr, nullptr, nullptr, user_of(m), rec.fail());
            EXPECT_TRUE(rec.record().code == ZE_ALLOC_FAIL || rec.record().code == 0);
            if (k <= 2) {
                EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
            }
        }
    }
}

// NaN arguments fail the checks they meet, with those checks' codes.
TEST(BoundaryValueDrivers, NaNArgumentsAreRefused) {
    const std::vector<double> u = {0, 1, 0, 0};
    const std::vector<Integer> v = {0, 0, 1, 1};
    std::vector<double> x(32, 0.0), y(64, 0.0), c = {1, 0, 0, 0}, d = {0, 0, 1, 0}, gam = {0, 1};
    Integer np = 0;
    const struct {
        double tol, a, b;
        Integer code;
    } cases[] = {{kNaN, 0, 1, ZE_REAL_ARG_LE}, {1e-4, kNaN, 1, ZE_2_REAL_ARG_LE}, {1e-4, 0, kNaN, ZE_2_REAL_ARG_LE}};
    for (const auto &k : cases) {
        Recorder rec;
        d02gac(2, bvp_test::cb_fcnk, k.a, k.b, u.data(), v.data(), 32, &np, x.data(), y.data(), k.tol, nullptr,
               rec.fail());
        EXPECT_EQ(rec.record().code, k.code);
        Recorder rec2;
        d02gbc(2, nullptr, nullptr, k.a, k.b, c.data(), d.data(), gam.data(), 32, &np, x.data(), y.data(), k.tol,
               nullptr, rec2.fail());
        EXPECT_EQ(rec2.record().code, k.code);
    }
    // d02rac: NaN tol, a NaN end of a default mesh, a NaN in a given mesh,
    // and a NaN deleps (no continuation, set to 0)
    Model m = bvp_test::bratu_problem();
    for (int which = 0; which < 4; ++which) {
        std::vector<double> xr = {0.0, 0.25, 0.5, 1.0}, yr(8, 0.0), abt(2);
        xr.resize(32, 0.0);
        Integer n4 = 4;
        double deleps = which == 3 ? kNaN : 0.0;
        if (which == 1) xr[3] = kNaN;
        if (which == 2) xr[2] = kNaN;
        yr.resize(64, 0.0);
        Recorder rec;
        d02rac(2, &deleps, bvp_test::cb_fcn, 1, 0, bvp_test::cb_g, which == 2 ? Zor_GivenInitMesh : Zor_DefInitMesh,
               32, &n4, xr.data(), yr.data(), which == 0 ? kNaN : 1e-4, abt.data(), nullptr, nullptr, nullptr,
               nullptr, user_of(m), rec.fail());
        const Integer want[] = {ZE_REAL_ARG_LE, ZE_2_REAL_ARG_LE, ZE_NOT_STRICTLY_INCREASING, 0};
        EXPECT_EQ(rec.record().code, want[which]) << which;
        if (which == 3) {
            EXPECT_EQ(deleps, 0.0);
        }
    }
}

// The checks of known values of d02gac beyond the first failing one.
TEST(BoundaryValueDrivers, KnownValueCounts) {
    struct Case {
        std::vector<Integer> v;
        Integer code;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, ZE_LF_B_VAL},       // all known at both ends: the left check
        {{1, 0, 1, 0}, ZE_RT_B_VAL},
        {{0, 1, 1, 1}, ZE_LFRT_B_VAL},     // neq - 1 known
        {{0, 7, -3, 0}, 0},                // any non-zero value is an estimate
    };
    Model m = sine_mixed_ends();
    const std::vector<double> u = {0.0, 0.7, 1.0, std::cos(1.0)};
    for (const Case &k : cases) {
        Arrays r(2, 64, 0);
        Recorder rec;
        d02gac(2, bvp_test::cb_fcnk, 0.0, 1.0, u.data(), k.v.data(), r.mnp, &r.np, r.x.data(), r.y.data(), 1e-5,
               user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, k.code);
    }
}

// The Jacobian-function combinations of d02rac and their order.
TEST(BoundaryValueDrivers, GeneralJacobianCombinations) {
    using bvp_test::cb_jacgep;
    using bvp_test::cb_jaceps;
    using bvp_test::cb_jacobf;
    using bvp_test::cb_jacobg;
    struct Case {
        bool jf, jg, je, jge;
        double deleps;
        Integer code;
    };
    const std::vector<Case> cases = {
        {true, false, true, true, 0.5, ZE_INVALID_FUN_JAC},  // before the others
        {false, true, false, false, 0.0, ZE_INVALID_FUN_JAC},
        {false, false, true, false, 0.5, ZE_INVALID_FUN_NO_JAC_CONT},
        {false, false, false, true, 0.5, ZE_INVALID_FUN_NO_JAC_CONT},
        {true, true, true, false, 0.0, ZE_INVALID_FUN_JAC_NO_CONT},
        {true, true, false, true, 1.5, ZE_INVALID_FUN_JAC_NO_CONT},
        {true, true, true, false, 0.5, ZE_INVALID_FUN_JAC_CONT},
        {true, true, false, false, 0.5, ZE_INVALID_FUN_JAC_CONT},
    };
    Model m = bvp_test::bratu_continuation();
    for (const Case &k : cases) {
        Arrays r(2, 32, 0);
        r.equispaced(0.0, 1.0, 4);
        double deleps = k.deleps;
        std::vector<double> abt(2);
        Recorder rec;
        d02rac(2, &deleps, bvp_test::cb_fcn, 1, 0, bvp_test::cb_g, Zor_DefInitMesh, r.mnp, &r.np, r.x.data(),
               r.y.data(), 1e-4, abt.data(), k.jf ? cb_jacobf : nullptr, k.jg ? cb_jacobg : nullptr,
               k.je ? cb_jaceps : nullptr, k.jge ? cb_jacgep : nullptr, user_of(m), rec.fail());
        EXPECT_EQ(rec.record().code, k.code);
        EXPECT_EQ(deleps, k.deleps);  // untouched by a refused call
        if (k.code == ZE_INVALID_FUN_JAC_CONT) {
            EXPECT_NE(rec.calls()[0].text.find("deleps has been set to 0.5"), std::string::npos);
        }
    }
}

// ---------------------------------------------------------------- d02raz

TEST(BoundaryValueEngine, SizesAndShortWorkspace) {
    Model m = bvp_test::sine_problem();
    std::vector<double> w(100000, 0.0), x(64, 0.0), y(128, 0.0), est(2), fb(4), gv(2);
    std::vector<Integer> iw(10000, 0);
    struct Case {
        Integer n, mnp, np, numbeg, nummix, lw, liw, kind, status;
    };
    const std::vector<Case> cases = {
        {0, 64, 4, 0, 1, 100000, 10000, 1, 1},   {2, 64, 3, 1, 0, 100000, 10000, 1, 1},
        {2, 64, 65, 1, 0, 100000, 10000, 1, 1},  {2, 64, 4, 2, 0, 100000, 10000, 1, 1},
        {2, 64, 4, -1, 2, 100000, 10000, 1, 1},  {2, 64, 4, 0, 0, 100000, 10000, 1, 1},
        {2, 64, 4, 1, 2, 100000, 10000, 1, 1},   {2, 31, 4, 1, 0, 100000, 10000, 1, 1},
        {2, 64, 4, 1, 0, 100000, 10000, 5, 1},   {2, 64, 4, 1, 0, 14 + 24 * 31, 10000, 1, 5},
        {2, 64, 4, 1, 0, 100000, 2 + 5 * 31, 1, 5}, {2, 64, 4, 1, 0, -5, 10000, 1, 5},
    };
    for (const Case &k : cases) {
        Integer np = k.np, status = -1, kd = k.kind;
        double a = 0.0, b = kPi / 2, deleps = 0.0;
        d02raz(k.n, k.mnp, &np, k.numbeg, k.nummix, &a, &b, 1e-4, x.data(), y.data(), 2, est.data(), nullptr,
               nullptr, nullptr, bvp_test::cb_fcnf, bvp_test::cb_fcng, nullptr, nullptr, nullptr, nullptr, fb.data(),
               gv.data(), m.c.data(), m.d.data(), m.gam.data(), nullptr, nullptr, w.data(), &k.lw, iw.data(), k.liw,
               &deleps, 0, 0, 0, &kd, &status, user_of(m));
        EXPECT_EQ(status, k.status) << k.n << " " << k.np << " " << k.lw << " " << k.liw;
        EXPECT_EQ(np, k.np);
    }
}

// A workspace for fewer points than mnp: the core runs on what fits and y
// keeps the caller's row stride.
TEST(BoundaryValueEngine, FewerPointsThanMnpKeepTheStride) {
    Model m = bvp_test::sine_problem();
    const Integer n = 2, mnp = 80, M = 50, kind = 1;
    const Integer lw = (3 * n * n + 5 * n + 2) * M + 2 * n * n + 3 * n, liw = (2 * n + 1) * M + n;
    std::vector<double> w(lw, kNaN), est(2), fb(4), gv(2);
    std::vector<Integer> iw(liw, -3);
    Arrays r(n, mnp, 0);
    Integer np = 4, status = -1;
    double a = 0.0, b = kPi / 2, deleps = 0.0;
    d02raz(n, mnp, &np, 1, 0, &a, &b, 1e-6, r.x.data(), r.y.data(), n, est.data(), nullptr, nullptr, nullptr,
           bvp_test::cb_fcnf, bvp_test::cb_fcng, nullptr, nullptr, nullptr, nullptr, fb.data(), gv.data(), m.c.data(),
           m.d.data(), m.gam.data(), nullptr, nullptr, w.data(), &lw, iw.data(), liw, &deleps, 0, 0, 0, &kind,
           &status, user_of(m));
    ASSERT_EQ(status, 0);
    r.np = np;
    EXPECT_LE(np, M);
    EXPECT_LT(r.error(m), 1.5e-6);
    // a workspace for 50 points with np 60 is too short
    np = 60;
    d02raz(n, mnp, &np, 1, 0, &a, &b, 1e-6, r.x.data(), r.y.data(), n, est.data(), nullptr, nullptr, nullptr,
           bvp_test::cb_fcnf, bvp_test::cb_fcng, nullptr, nullptr, nullptr, nullptr, fb.data(), gv.data(), m.c.data(),
           m.d.data(), m.gam.data(), nullptr, nullptr, w.data(), &lw, iw.data(), liw, &deleps, 0, 0, 0, &kind,
           &status, user_of(m));
    EXPECT_EQ(status, 5);
}

// ---------------------------------------------------------------- d02gbz

// Against numpy.linalg.matrix_rank of [c d]: full rank gives 0, a rank
// deficiency a row; exact integer combinations and multiples give the
// exact result (positive).
TEST(BoundaryConditionRank, AgreesWithNumpy) {
    const auto rows = zor::test::read_reference_table("bvp_condition_rank.txt");
    ASSERT_GT(rows.size(), 30u);
    for (const auto &row : rows) {
        const std::string name = row.text(0);
        SCOPED_TRACE(name);
        const Integer n = static_cast<Integer>(row.integer(1));
        const long rank = row.integer(2);
        ASSERT_EQ(row.size(), 3u + 2u * n * n);
        std::vector<double> c(n * n), d(n * n), P(n * n), Q(n * n), tags(n);
        for (Integer i = 0; i < n * n; ++i) c[i] = row.real(3 + i), d[i] = row.real(3 + n * n + i);
        const std::vector<double> c0 = c, d0 = d;
        Integer r = 99;
        d02gbz(c.data(), d.data(), n, P.data(), Q.data(), &r, tags.data());
        EXPECT_EQ(c, c0);
        EXPECT_EQ(d, d0);
        if (rank == n) {
            EXPECT_EQ(r, 0);
        } else if (name == "integer_combination_n5") {
            // the reduced fifth row keeps a rounding residue of 3.4e-15,
            // above the test's fixed 10 eps: the deficiency goes unseen
            EXPECT_EQ(r, 0);
        } else {
            EXPECT_NE(r, 0);
        }
        // a multiple of a row scales to the same row exactly, of either sign
        if (name.rfind("multiple", 0) == 0) {
            EXPECT_EQ(r, 2);
        }
        if (name == "zero_row") {
            EXPECT_EQ(r, 2);
        }
    }
}

TEST(BoundaryConditionRank, CompareOrdersIntegers) {
    const Integer v[3] = {-4, 2, 2};
    EXPECT_EQ(compare_d02gbc(&v[0], &v[1]), -1);
    EXPECT_EQ(compare_d02gbc(&v[1], &v[0]), 1);
    EXPECT_EQ(compare_d02gbc(&v[1], &v[2]), 0);
    const Zor_CompareFn f = compare_d02gbc;  // the sort's comparison type
    EXPECT_EQ(f(&v[2], &v[0]), 1);
}

}  // namespace
