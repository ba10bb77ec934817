// The finite-difference core of the boundary-value solvers through the
// harness: problems with closed-form solutions over a range of
// tolerances (the error of the result and the returned estimate against
// the true error), continuation in eps for Bratu's problem, and the
// statuses and edge cases of the mesh selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ode/bvp_harness.h"
#include "ode/bvp_support.h"
#include "support/capture.h"
#include "zorvane/d02.h"

namespace {

using bvp_test::CoreRun;
using bvp_test::Model;
constexpr double kPi = 3.14159265358979323846;

void straight_sine(double x, double *y) { y[0] = 2.0 * x / kPi, y[1] = 2.0 / kPi; }
void straight_exp(double x, double *y) { y[0] = 1.0 + (std::exp(1.0) - 1.0) * x, y[1] = std::exp(1.0) - 1.0; }

std::vector<double> equispaced(int np, double a, double b) {
    std::vector<double> x(np);
    for (int i = 0; i < np; ++i) x[i] = a + (b - a) * i / (np - 1);
    x[np - 1] = b;
    return x;
}

// For every problem and kind over tolerances 1e-3 .. 1e-8: status 0, the
// true error within a small multiple of tol, the estimate an upper bound
// of the true error's order, the mesh increasing from a to b.
TEST(BvpCore, ClosedFormProblemsMeetTheTolerance) {
    struct Case {
        Model (*make)();
        Integer kind;
        double a, b;
        void (*start)(double, double *);
    };
    const Case cases[] = {
        {bvp_test::sine_problem, 1, 0.0, kPi / 2.0, nullptr},
        {bvp_test::sine_problem, 3, 0.0, kPi / 2.0, straight_sine},
        {bvp_test::sine_problem, 2, 0.0, kPi / 2.0, straight_sine},
        {bvp_test::exp_problem, 3, 0.0, 1.0, straight_exp},
        {bvp_test::exp_problem, 4, 0.0, 1.0, straight_exp},
        {bvp_test::bessel_problem, 3, 1.0, 10.0, nullptr},
        {bvp_test::bessel_problem, 4, 1.0, 10.0, nullptr},
        {bvp_test::bratu_problem, 3, 0.0, 1.0, nullptr},
        {bvp_test::bratu_problem, 4, 0.0, 1.0, nullptr},
    };
    for (const Case &c : cases) {
        for (const double tol : {1e-3, 1e-5, 1e-8}) {
            Model m = c.make();
            CoreRun run(m, c.kind, 200, 10, c.a, c.b, tol);
            run.given(equispaced(10, c.a, c.b), c.start);
            run.run();
            ASSERT_EQ(run.status, 0) << "kind " << c.kind << " tol " << tol;
            const double err = run.max_error();
            // measured: the error at most 1.01 tol, 0.97 to 1.46 times the
            // estimate
            EXPECT_LT(err, 1.5 * tol) << "kind " << c.kind << " tol " << tol;
            const double est = *std::max_element(run.est.begin(), run.est.end());
            EXPECT_LE(est, tol);
            EXPECT_LT(err, 1.6 * est) << "kind " << c.kind << " tol " << tol;
            EXPECT_GT(err, 0.6 * est) << "kind " << c.kind << " tol " << tol;
            EXPECT_EQ(run.x[0], c.a);
            EXPECT_EQ(run.x[run.np - 1], c.b);
            for (Integer i = 1; i < run.np; ++i) EXPECT_LT(run.x[i - 1], run.x[i]);
        }
    }
}

// The default mesh and zero start (init = 0) reach the same solution.
TEST(BvpCore, DefaultMeshAndStart) {
    Model m = bvp_test::bratu_problem();
    CoreRun run(m, 4, 100, 6, 0.0, 1.0, 1e-6);
    run.run();
    ASSERT_EQ(run.status, 0);
    EXPECT_LT(run.max_error(), 1e-5);
    for (Integer i = 0; i < run.np; ++i) EXPECT_GE(run.Y(0, i), -1e-12);
}

// Continuation in eps for Bratu's problem (lambda = eps) from y = 0, with
// the caller's eps derivatives and with differenced ones: the solution at
// lambda = 1, and the last step in deleps.
TEST(BvpCore, BratuByContinuation) {
    for (const Integer kind : {3, 4}) {
        Model m = bvp_test::bratu_continuation();
        CoreRun run(m, kind, 100, 11, 0.0, 1.0, 1e-6);
        run.given(equispaced(11, 0.0, 1.0));
        run.deleps = 0.1;
        run.run();
        ASSERT_EQ(run.status, 0) << kind;
        EXPECT_LT(run.max_error(), 1e-5) << kind;
        EXPECT_GT(run.deleps, 0.1);
        double mid = 0.0;
        for (Integer i = 0; i < run.np; ++i) mid = std::max(mid, run.Y(0, i));
        EXPECT_NEAR(mid, 0.14053921440047, 1e-5);
    }
}

// A problem the trapezoidal rule solves exactly (y'' = 0) stops after the
// first error estimate with the mesh unchanged.
TEST(BvpCore, SolvedOnTheInitialMesh) {
    Model m;
    m.n = 2, m.p = 1, m.q = 0;
    m.f = [](double, double, const double *y, double *f) { f[0] = y[1], f[1] = 0.0; };
    m.jf = [](double, double, const double *, double *J) { J[1] = 1.0; };
    m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0], bc[1] = yb[0] - 2.0; };
    m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
    m.exact = [](double x, double *y) { y[0] = 2.0 * x, y[1] = 2.0; };
    for (const Integer np : {4, 5, 7}) {
        for (const Integer kind : {3, 4}) {
            CoreRun run(m, kind, 40, np, 0.0, 1.0, 1e-6);
            run.given(equispaced(np, 0.0, 1.0));
            run.run();
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.np, np);
            EXPECT_LT(run.max_error(), 1e-12);
        }
    }
}

// A tolerance out of reach on a small mesh: the mesh grows to its limit
// and the run ends with status 2, np within m.
TEST(BvpCore, MeshLimitGivesStatus2) {
    Model m = bvp_test::bessel_problem();
    CoreRun run(m, 3, 32, 5, 1.0, 10.0, 1e-13);
    run.given(equispaced(5, 1.0, 10.0));
    run.run();
    EXPECT_EQ(run.status, 2);
    EXPECT_LE(run.np, 32);
    EXPECT_EQ(run.x[run.np - 1], 10.0);
    for (Integer i = 1; i < run.np; ++i) EXPECT_LT(run.x[i - 1], run.x[i]);
}

// A continuation whose problem does not depend on eps: status 7 before any
// predictor step, for the caller's derivatives and for differences.
TEST(BvpCore, NoDependenceOnEps) {
    for (const Integer kind : {3, 4}) {
        Model m = bvp_test::power_problem();
        m.fe = [](double, double, const double *, double *) {};
        m.ge = [](double, const double *, const double *, double *) {};
        CoreRun run(m, kind, 60, 11, 0.0, 1.0, 1e-5);
        run.given(equispaced(11, 0.0, 1.0));
        for (Integer i = 0; i < run.np; ++i) run.Y(0, i) = 4.0 - 3.0 * run.x[i], run.Y(1, i) = -3.0;
        run.deleps = 0.25;
        run.run();
        EXPECT_EQ(run.status, 7) << kind;
        EXPECT_EQ(run.deleps, 0.25);
    }
}

// A continuation whose first solve needs several Newton steps shrinks its
// step below the square root of the machine precision: status 9, and
// deleps holds the step tried. (y'' = 0.015 y^2 + eps, y(0) = 400,
// y(1) = 100, from y = 0.)
TEST(BvpCore, ContinuationStepTooSmall) {
    Model m;
    m.n = 2, m.p = 1, m.q = 0;
    m.f = [](double, double eps, const double *y, double *f) { f[0] = y[1], f[1] = 0.015 * y[0] * y[0] + eps; };
    m.jf = [](double, double, const double *y, double *J) { J[1] = 1.0, J[2] = 0.03 * y[0]; };
    m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0] - 400.0, bc[1] = yb[0] - 100.0; };
    m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
    m.fe = [](double, double, const double *, double *d) { d[1] = 1.0; };
    m.ge = [](double, const double *, const double *, double *) {};
    CoreRun run(m, 3, 60, 11, 0.0, 1.0, 1e-5);
    run.given(equispaced(11, 0.0, 1.0));
    run.deleps = 2e-8;
    run.run();
    EXPECT_EQ(run.status, 9);
    EXPECT_LT(run.deleps, std::sqrt(2.220446049250313e-16));
    EXPECT_GT(run.deleps, 0.0);
}

// A condition that depends on neither end: status 8 from the Newton layer.
TEST(BvpCore, ZeroConditionRow) {
    Model m = bvp_test::power_problem();
    m.g = [](double, const double *ya, const double *, double *bc) { bc[0] = ya[0] - 4.0, bc[1] = 1.0; };
    m.jg = [](double, const double *, const double *, double *ga, double *) { ga[0] = 1.0; };
    CoreRun run(m, 4, 40, 6, 0.0, 1.0, 1e-4);
    run.run();
    EXPECT_EQ(run.status, 8);
}

// Every allocation of the run failing in turn ends it with status 10.
TEST(BvpCore, AllocationFailure) {
    for (const long nth : {1L, 2L, 3L}) {
        Model m = bvp_test::power_problem();
        CoreRun run(m, 3, 40, 6, 0.0, 1.0, 1e-4);
        run.given(equispaced(6, 0.0, 1.0));
        for (Integer i = 0; i < run.np; ++i) run.Y(0, i) = 4.0 - 3.0 * run.x[i], run.Y(1, i) = -3.0;
        {
            zor::test::AllocationFailure fail(nth);
            run.run();
        }
        EXPECT_EQ(run.status, 10) << nth;
    }
}

// A monitor far above the target (a solution that varies on a scale far
// below the mesh, against a small amplitude): the point counts are bounded
// before they are added, and the run ends cleanly within the mesh.
TEST(BvpCore, HugeMonitorIsBounded) {
    Model m;
    const double w = 3e6;
    m.n = 2, m.p = 1, m.q = 0;
    m.F = [w](double, double *F) { F[1] = 1.0, F[2] = -w * w; };
    m.gv = [](double, double *) {};
    m.c = {1.0, 0.0, 0.0, 0.0};
    m.d = {0.0, 0.0, 1.0, 0.0};
    m.gam = {1e-3, 0.0};
    CoreRun run(m, 1, 40, 4, 0.0, 1.0, 1e-10);
    run.run();
    EXPECT_TRUE(run.status == 0 || run.status == 2 || run.status == 4) << run.status;
    EXPECT_GE(run.np, 4);
    EXPECT_LE(run.np, 40);
    for (Integer i = 1; i < run.np; ++i) EXPECT_LT(run.x[i - 1], run.x[i]);
}

}  // namespace
