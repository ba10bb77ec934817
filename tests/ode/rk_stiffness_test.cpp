// The stiffness diagnosis of the Runge-Kutta suite: its pieces (roots,
// real-eigenvalue test, inner product, difference quotient), the test
// proper on linear problems whose eigenvalues are known, when it runs, and
// the integration of a stiff and a non-stiff problem.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ode/rk_problems.h"
#include "zorvane/d02.h"

namespace {

using rk_test::Calls;
using rk_test::Problem;
using rk_test::Record;

TEST(RkStiffness, QuadraticRoots) {
    struct Case {
        double alpha, beta;
        Complex r1, r2;
    };
    const Case cases[] = {
        {-3.0, 2.0, {2.0, 0.0}, {1.0, 0.0}},     // (z - 1)(z - 2): the larger first
        {3.0, 2.0, {-2.0, 0.0}, {-1.0, 0.0}},    // (z + 1)(z + 2)
        {0.0, -4.0, {2.0, 0.0}, {-2.0, 0.0}},    // z^2 - 4
        {2.0, 1.0, {-1.0, 0.0}, {-1.0, 0.0}},    // double root
        {2.0, 5.0, {-1.0, 2.0}, {-1.0, -2.0}},   // -1 +- 2i
        {0.0, 9.0, {0.0, 3.0}, {0.0, -3.0}},     // +- 3i
    };
    for (const Case &c : cases) {
        Complex r1{7, 7}, r2{7, 7};
        d02pds(c.alpha, c.beta, &r1, &r2);
        EXPECT_EQ(r1.re, c.r1.re) << c.alpha << " " << c.beta;
        EXPECT_EQ(r1.im, c.r1.im) << c.alpha << " " << c.beta;
        EXPECT_EQ(r2.re, c.r2.re) << c.alpha << " " << c.beta;
        EXPECT_EQ(r2.im, c.r2.im) << c.alpha << " " << c.beta;
    }
    // Widely separated roots: the small one from the product, not from a
    // difference of nearly equal numbers.
    Complex r1, r2;
    d02pds(1e8, 1.0, &r1, &r2);
    EXPECT_NEAR(r1.re, -1e8, 1e-8);
    EXPECT_NEAR(r2.re / -1.00000000000000000001e-8, 1.0, 1e-15);
}

TEST(RkStiffness, RealEigenvalueTest) {
    // u = (1, 2), weights 1: <u, u> = 5.
    struct Case {
        double w0, w1, rold;
        Zor_Boolean converged;
        double r;
    };
    const Case cases[] = {
        {-3.0, -6.0, -3.0, TRUE, -3.0},               // w = -3 u, no change
        {-3.0, -6.0, -3.002, TRUE, -3.0},             // moved by 0.002 <= 0.003
        {-3.0, -6.0, -3.004, FALSE, -3.0},            // moved too far
        {-3.0, -6.0 + 1e-4, -3.0, TRUE, -3.0 + 4e-5}, // nearly parallel
        {-3.0, -5.0, -2.6, FALSE, -2.6},              // not parallel
    };
    for (const Case &c : cases) {
        const double ww = c.w0 * c.w0 + c.w1 * c.w1, uw = c.w0 + 2 * c.w1;
        double rold = c.rold, rho = -1;
        Complex r1{7, 7}, r2{7, 7};
        Zor_Boolean converged = 5;
        d02pdr(ww, uw, 5.0, &rold, &rho, &r1, &r2, &converged);
        SCOPED_TRACE(testing::Message() << c.w0 << " " << c.w1 << " " << c.rold);
        EXPECT_EQ(converged, c.converged);
        EXPECT_NEAR(rold, c.r, 1e-12);
        EXPECT_EQ(rho, std::fabs(rold));
        if (c.converged) {
            EXPECT_EQ(r1.re, rold);
            EXPECT_EQ(r1.im + r2.re + r2.im, 0.0);
        } else {
            EXPECT_EQ(r1.re, 7.0);  // not written
        }
    }
}

TEST(RkStiffness, WeightedInnerProduct) {
    const double u[2] = {1.0, 2.0}, v[2] = {3.0, 4.0}, w[2] = {1.0, 2.0};
    EXPECT_EQ(d02pdq(u, v, w, 2), 5.0);
    EXPECT_EQ(d02pdq(u, v, w, 0), 0.0);
}

// Linear problems y' = A y with A given row by row (2 by 2).
double g_A[4];
void linear(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    rk_test::note(neq, t, y);
    yp[0] = g_A[0] * y[0] + g_A[1] * y[1];
    yp[1] = g_A[2] * y[0] + g_A[3] * y[1];
}

// A record whose constants the test reads (the 5(4) pair: stability
// radius 3.9, stiff_tan 5.2, cost 7, at most 8 passes).
void set_up_linear(Record &r) {
    const double y0[2] = {1.0, 1.0}, thres[2] = {1.0, 1.0};
    ZorError e{};
    d02pvc(2, 0.0, y0, 1e4, 1e-4, thres, Zor_RK_4_5, Zor_RK_OneStep, FALSE, 0.0, r.get(), &e);
    ASSERT_EQ(e.code, ZE_NOERROR);
}

// The difference quotient is exact for a linear f, to the rounding of a
// perturbation of relative size sqrt(eps).
TEST(RkStiffness, DifferenceQuotient) {
    Record r;
    set_up_linear(r);
    const double A[4] = {-2.0, 1.0, 3.0, -4.0};
    std::copy(A, A + 4, g_A);
    const double y[2] = {0.5, -2.0}, q[2] = {1.0, 3.0}, w[2] = {1.0, 4.0};
    double yp[2];
    linear(2, 0.0, y, yp, nullptr);
    const double qq = d02pdq(q, q, w, 2), scale = 1e-8, h_avg = 0.25;
    double z[2], zz, vtemp[2];
    const Integer before = r->step_state.n_eval;
    d02pdt(2, q, h_avg, 0.0, y, linear, yp, w, scale, qq, z, &zz, vtemp, r.get(), nullptr);
    EXPECT_EQ(r->step_state.n_eval, before + 1);
    const double s = scale / std::sqrt(qq);
    EXPECT_EQ(vtemp[0], y[0] + s * q[0]);
    EXPECT_EQ(vtemp[1], y[1] + s * q[1]);
    EXPECT_NEAR(z[0], h_avg * (A[0] * q[0] + A[1] * q[1]), 1e-7);
    EXPECT_NEAR(z[1], h_avg * (A[2] * q[0] + A[3] * q[1]), 1e-7);
    EXPECT_EQ(zz, d02pdq(z, z, w, 2));
}

struct Verdict {
    Zor_Boolean unsure, stif;
    int evaluations;
    bool finite;  // f never saw a non-finite argument
};

// The test proper at t = 0, y = (1, 1) (or y0), h = h_avg unless given,
// tend far enough for the evaluation budget, start vector q0.
Verdict run_test(const double (&A)[4], double h_avg, double h_ratio = 1.0, std::vector<double> y = {1.0, 1.0},
                 std::vector<double> q0 = {1.0, 0.5}, double tend = -1.0) {
    Record r;
    set_up_linear(r);
    std::copy(A, A + 4, g_A);
    if (tend < 0) tend = 1e4 * h_avg;
    const double w[2] = {1.0, 1.0};
    double yp[2];
    linear(2, 0.0, y.data(), yp, nullptr);
    double q1[2], q2[2], q3[2], vtemp[2];
    Verdict v{7, 7, 0, true};
    Calls calls;
    rk_test::g_calls = &calls;
    d02pdu(2, linear, 0.0, y.data(), h_ratio * h_avg, h_avg, tend, 5000, w, yp, q0.data(), &v.unsure, &v.stif, q1,
           q2, q3, vtemp, r.get(), nullptr);
    rk_test::g_calls = nullptr;
    v.evaluations = calls.n;
    v.finite = !calls.saw_non_finite;
    EXPECT_EQ(r->step_state.n_eval, calls.n);
    return v;
}

// The verdict on problems whose dominant eigenvalue lambda is known:
// stiff exactly when |h_avg lambda| >= 0.9 stab_radius (3.51) in the left
// half-plane near the real axis.
TEST(RkStiffness, TestOnLinearProblems) {
    struct Case {
        const char *what;
        double A[4];
        double h_avg;
        Zor_Boolean unsure, stif;
    };
    const Case cases[] = {
        {"real, h lambda = -4", {-1000.0, 0.0, 0.0, -1.0}, 0.004, FALSE, TRUE},
        {"real, h lambda = -3", {-1000.0, 0.0, 0.0, -1.0}, 0.003, FALSE, FALSE},
        {"real, coupled, h lambda = -5", {-501.0, 499.0, 499.0, -501.0}, 0.005, FALSE, TRUE},
        {"real, positive", {1000.0, 0.0, 0.0, 1.0}, 0.004, FALSE, FALSE},
        {"real, opposite pair", {-1000.0, 0.0, 0.0, 1000.0}, 0.004, FALSE, FALSE},
        {"complex, near the axis, |h lambda| = 4.5", {-1000.0, -500.0, 500.0, -1000.0}, 0.004, FALSE, TRUE},
        {"complex, near the axis, |h lambda| = 2.2", {-1000.0, -500.0, 500.0, -1000.0}, 0.002, FALSE, FALSE},
        {"complex, steep: im > 5.2 |re|", {-100.0, -1000.0, 1000.0, -100.0}, 0.004, TRUE, FALSE},
        {"complex, right half-plane", {100.0, -1000.0, 1000.0, 100.0}, 0.004, FALSE, FALSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Verdict v = run_test(c.A, c.h_avg);
        EXPECT_EQ(v.unsure, c.unsure);
        EXPECT_EQ(v.stif, c.stif);
        EXPECT_GT(v.evaluations, 0);
        EXPECT_LE(v.evaluations, 3 * 8);
    }
}

// Cases decided without a single evaluation of f, and the cases that know
// too little to decide.
TEST(RkStiffness, TestWithoutVerdictOrEvaluations) {
    const double stiff[4] = {-1000.0, 0.0, 0.0, -1.0};
    struct Case {
        const char *what;
        double h_ratio;
        std::vector<double> y, q0;
        double tend;
        Zor_Boolean unsure;
        bool evaluates;
    };
    const Case cases[] = {
        {"h = 5.5 h_avg", 5.5, {1.0, 1.0}, {1.0, 0.5}, -1.0, FALSE, false},
        {"h = -5.5 h_avg", -5.5, {1.0, 1.0}, {1.0, 0.5}, -1.0, FALSE, false},
        {"h = 0.19 h_avg", 0.19, {1.0, 1.0}, {1.0, 0.5}, -1.0, FALSE, false},
        {"tend within the budget", 1.0, {1.0, 1.0}, {1.0, 0.5}, 700 * 0.004, FALSE, false},
        {"y and q0 zero", 1.0, {0.0, 0.0}, {0.0, 0.0}, -1.0, TRUE, false},
        {"h = 4.9 h_avg", 4.9, {1.0, 1.0}, {1.0, 0.5}, -1.0, FALSE, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Verdict v = run_test(stiff, 0.004, c.h_ratio, c.y, c.q0, c.tend);
        EXPECT_EQ(v.unsure, c.unsure);
        EXPECT_EQ(v.stif, c.evaluates ? TRUE : FALSE);
        EXPECT_EQ(v.evaluations > 0, c.evaluates);
    }
    // Either zero start works alone: the perturbation from the other, the
    // start vector of ones.
    EXPECT_EQ(run_test(stiff, 0.004, 1.0, {0.0, 0.0}, {1.0, 0.5}).stif, TRUE);
    EXPECT_EQ(run_test(stiff, 0.004, 1.0, {1.0, 1.0}, {0.0, 0.0}).stif, TRUE);
}

// A Jacobian that annihilates an iterate: the product of zero norm ends
// the test with no diagnosis before f could see an infinite perturbation;
// a product that grows by more than 1e10 ends it too.
TEST(RkStiffness, DegenerateProducts) {
    const double nilpotent[4] = {0.0, 1.0, 0.0, 0.0};
    const Verdict v = run_test(nilpotent, 1.0, 1.0, {1.0, 1.0}, {1.0, 1.0});
    EXPECT_EQ(v.unsure, TRUE);
    EXPECT_EQ(v.stif, FALSE);
    EXPECT_TRUE(v.finite);
    EXPECT_EQ(v.evaluations, 2);
    // J q0 = 0 at once.
    const Verdict z = run_test(nilpotent, 1.0, 1.0, {1.0, 1.0}, {1.0, 0.0});
    EXPECT_EQ(z.unsure, TRUE);
    EXPECT_EQ(z.evaluations, 1);
    EXPECT_TRUE(z.finite);
    const double huge[4] = {-1e14, 0.0, 0.0, -1.0};
    const Verdict g = run_test(huge, 1.0);
    EXPECT_EQ(g.unsure, TRUE);
    EXPECT_EQ(g.stif, FALSE);
    EXPECT_EQ(g.evaluations, 1);
}

// When the diagnosis runs: at 10, 50, 90, ... successful steps, and only
// after 10 failed steps since the previous check; the count restarts at
// each check.
TEST(RkStiffness, WhenTheDiagnosisRuns) {
    struct Case {
        Integer steps, failures;
        Integer outcome, failures_after;
        bool evaluates;
    };
    const Case cases[] = {
        {9, 30, 0, 30, false},  {10, 9, 0, 0, false}, {10, 10, 4, 0, true}, {50, 12, 4, 0, true},
        {51, 12, 0, 12, false}, {90, 10, 4, 0, true}, {30, 10, 0, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, " << c.failures << " failures");
        Record r;
        set_up_linear(r);
        const double A[4] = {-1000.0, 0.0, 0.0, -1.0};
        std::copy(A, A + 4, g_A);
        // A record as after a step of size 0.004 at t = 1.
        r->step_state.n_steps_ok = c.steps;
        r->step_state.t = 1.0;
        r->step_state.h = 0.004;
        double *y = r.at(r->index.ix_y), *yold = r.at(r->index.ix_yold), *errest = r.at(r->index.ix_errest);
        y[0] = y[1] = 1.0;
        yold[0] = yold[1] = 1.0;
        errest[0] = 1e-5, errest[1] = 2e-6;
        linear(2, 1.0, y, r.at(r->index.ix_yp), nullptr);
        r.at(r->index.ix_weight)[0] = 99.0;
        Integer failures = c.failures, outcome = 0;
        char msg[512] = "untouched";
        Calls calls;
        rk_test::g_calls = &calls;
        d02pdv(2, linear, 0.004, &failures, 5000, r->work, &outcome, r.get(), nullptr, msg);
        rk_test::g_calls = nullptr;
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(failures, c.failures_after);
        EXPECT_EQ(calls.n > 0, c.evaluates);
        EXPECT_STREQ(msg, "untouched");
        if (c.evaluates) {
            // The weights were recomputed for the test.
            EXPECT_EQ(r.at(r->index.ix_weight)[0], 1.0);
        }
    }
}

// Prothero-Robinson on [0, 10] is diagnosed stiff by every pair, long
// before its end; the call returns the point reached and the integration
// may go on. The oscillator over a long range never is.
TEST(RkStiffness, IntegrationOfStiffAndNonStiffProblems) {
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        SCOPED_TRACE(testing::Message() << "method " << m);
        Record r;
        const Problem p{"prothero-robinson", rk_test::prothero_robinson, 10.0, {1.0}, nullptr};
        rk_test::set_up(r, p, m, 1e-4);
        const rk_test::Integration run = rk_test::integrate(r, p);
        ASSERT_EQ(run.code, ZE_STIFF_PROBLEM);
        EXPECT_LT(run.t, 0.1);
        EXPECT_NEAR(run.y[0], std::cos(run.t), 1e-3);
        EXPECT_EQ(run.y[0], r.at(r->index.ix_y)[0]);
        EXPECT_EQ(r->call_state[4], 4);
        EXPECT_GE(r->step_state.n_steps_ok, 10);
        EXPECT_EQ((r->step_state.n_steps_ok - 10) % 40, 0);
        // Going on is allowed: the next call steps.
        const Integer steps = r->step_state.n_steps_ok;
        double t, y, yp;
        ZorError e{};
        d02pdc(1, p.f, &t, &y, &yp, r.get(), nullptr, &e);
        EXPECT_EQ(e.code, ZE_NOERROR);
        EXPECT_EQ(r->step_state.n_steps_ok, steps + 1);
    }
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        Record r;
        const Problem p{"oscillator", rk_test::oscillator, 2000.0, {0.0, 1.0}, nullptr};
        rk_test::set_up(r, p, m, 1e-4);
        const rk_test::Integration run = rk_test::integrate(r, p);
        EXPECT_EQ(run.code, 0) << m;
        EXPECT_EQ(run.t, 2000.0);
    }
}

}  // namespace
