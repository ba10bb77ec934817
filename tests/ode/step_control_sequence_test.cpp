// Step-size control that the methods fix exactly: after a failed step the
// Runge-Kutta step does not grow, and the stiff corrector stops iterating
// when the estimated remaining error falls below its bound. Each is tested
// as a rule (checked on every step, or at the rule's threshold) and as a
// pinned sequence of counts on problems where the rule decides many steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ode/rk_support.h"
#include "ode/stiff_support.h"
#include "zorvane/d02.h"

namespace {

// y' = 1 / (1 + 1e4 (t - 1)^2): a sharp peak at t = 1, which the step
// control meets with failed steps on the way in. y(t) = (atan(100 (t - 1))
// + atan(100)) / 100 from y(0) = 0.
long g_peak_evaluations = 0;
void peak(Integer, double t, const double[], double yp[], Zor_User *) {
    ++g_peak_evaluations;
    const double d = t - 1.0;
    yp[0] = 1.0 / (1.0 + 1e4 * d * d);
}
double peak_solution(double t) { return (std::atan(100.0 * (t - 1.0)) + std::atan(100.0)) / 100.0; }

struct RkRun {
    Integer steps = 0, failed = 0, evaluations = 0;
    double y_end = 0.0;
    int after_failure = 0;  // steps whose call had a failed attempt
};

// Step by step over [0, 4], tol 1e-6, thres 1e-8: after a step whose call
// had a failed attempt, the next step size is at most the size just used.
RkRun rk_peak(Zor_RK_method pair) {
    RkRun run;
    rk_test::Record r;
    const double y0[1] = {0.0}, thres[1] = {1e-8};
    ZorError e{};
    d02pvc(1, 0.0, y0, 4.0, 1e-6, thres, pair, Zor_RK_OneStep, FALSE, 0.0, r.get(), &e);
    EXPECT_EQ(e.code, ZE_NOERROR) << e.message;
    g_peak_evaluations = 0;
    double t = 0.0, y[1] = {0.0}, yp[1] = {0.0};
    for (int k = 0; k < 100000 && t < 4.0; ++k) {
        const Integer failed_before = r->step_state.n_steps_failed;
        d02pdc(1, peak, &t, y, yp, r.get(), nullptr, &e);
        if (e.code != ZE_NOERROR) {
            ADD_FAILURE() << e.message;
            break;
        }
        if (r->step_state.n_steps_failed > failed_before) {
            ++run.after_failure;
            EXPECT_LE(std::fabs(r->step_state.h), std::fabs(r->step_state.h_old))
                << "the step grew after a failure at t = " << t;
        }
    }
    EXPECT_EQ(t, 4.0);
    run.steps = r->step_state.n_steps_ok;
    run.failed = r->step_state.n_steps_failed;
    run.evaluations = r->step_state.n_eval + r->step_state.n_eval_saved;
    EXPECT_EQ(run.evaluations, g_peak_evaluations);
    run.y_end = y[0];
    return run;
}

// The three pairs on the peak: the rule on every step, the solution against
// the closed form, and the counts the control fixes (a step allowed to grow
// after a failure changes them, and y(4) in the seventh digit).
TEST(StepControlSequence, RungeKuttaStepDoesNotGrowAfterAFailure) {
    struct Pinned {
        Zor_RK_method pair;
        Integer steps, failed, evaluations;
        double y_end;
    };
    const Pinned pinned[] = {
        {Zor_RK_2_3, 463, 2, 1420, 0.031282640625079142},
        {Zor_RK_4_5, 37, 6, 300, 0.031282645826269183},
        {Zor_RK_7_8, 27, 2, 388, 0.031282597431297181},
    };
    const double exact = peak_solution(4.0);
    for (const Pinned &p : pinned) {
        SCOPED_TRACE("pair " + std::to_string(p.pair));
        const RkRun run = rk_peak(p.pair);
        EXPECT_GT(run.after_failure, 0);
        EXPECT_NEAR(run.y_end, exact, 1e-6);
        EXPECT_EQ(run.steps, p.steps);
        EXPECT_EQ(run.failed, p.failed);
        EXPECT_EQ(run.evaluations, p.evaluations);
        EXPECT_NEAR(run.y_end, p.y_end, 1e-13);
    }
}

// ------------------------------------------------------- stiff corrector

// One Newton turn of the corrector on a single equation, after an attempt
// started with an old matrix (so that the first turn may already converge),
// with the convergence rate preset: the turn converges (inln 1) when the
// estimated remaining error min(1.5 rate, 1) 2.5 del is at most 1, del the
// weighted norm of the residual; otherwise it goes on (inln 0).
Integer corrector_turn(double rate, double del) {
    Zor_StiffState s = stiff_test::make_state(1, 1);
    s.corr.corr_scale = 1.0;
    s.corr.max_corr_iters = 3;
    s.corr.conv_rate = rate;
    double y[1] = {1.0}, ydot[1] = {0.0}, ysave[2] = {1.0, 0.0}, resid[1] = {0.0}, acor[1] = {0.0};
    const double ewt[1] = {1.0}, dmask[1] = {1.0}, h = 0.01, el0 = 1.0;
    Integer task = 0, inln = 2;  // start an attempt, Newton with the old matrix
    d02nmv(1, y, ydot, ysave, 1, resid, acor, ewt, &task, &inln, &h, &el0, dmask, &s);
    EXPECT_EQ(task, 2);
    EXPECT_EQ(inln, 0);
    resid[0] = del;
    d02nmv(1, y, ydot, ysave, 1, resid, acor, ewt, &task, &inln, &h, &el0, dmask, &s);
    return inln;
}

TEST(StepControlSequence, CorrectorConvergesAtTheBoundOfItsErrorEstimate) {
    struct Case {
        double rate, del;
        Integer inln;
    };
    // rate 0.7: the factor is 1, the bound del <= 0.4; rate 0.2: the factor
    // 0.3, the bound del <= 1 / 0.75.
    const Case cases[] = {
        {0.7, 0.1, 1}, {0.7, 0.39, 1}, {0.7, 0.4, 1},   {0.7, 0.41, 0}, {0.7, 0.9, 0},
        {0.2, 1.0, 1}, {0.2, 1.33, 1}, {0.2, 1.34, 0},  {0.2, 2.0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(corrector_turn(c.rate, c.del), c.inln) << "rate " << c.rate << " del " << c.del;
    }
}

// The simple BDF driver on problems where the corrector's test decides many
// iterations: Robertson's reaction over [0, 40] at tol 1e-6 (mixed) and Van
// der Pol's equation with mu = 1000 over [0, 3000] at 1e-3 (y1 stays near
// the slow branch; |y1| in [1, 2.1]). The counts are fixed by the method.
long g_stiff_evaluations = 0;
void robertson(Integer, double, const double y[], double yp[], Zor_User *) {
    ++g_stiff_evaluations;
    yp[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
    yp[2] = 3e7 * y[1] * y[1];
    yp[1] = -yp[0] - yp[2];
}
void van_der_pol(Integer, double, const double y[], double yp[], Zor_User *) {
    ++g_stiff_evaluations;
    yp[0] = y[1];
    yp[1] = 1000.0 * (1.0 - y[0] * y[0]) * y[1] - y[0];
}

TEST(StepControlSequence, StiffDriverCountsOnRobertsonAndVanDerPol) {
    {
        double t = 0.0, y[3] = {1.0, 0.0, 0.0};
        ZorError e{};
        g_stiff_evaluations = 0;
        d02ejc(3, robertson, nullptr, &t, y, 40.0, 1e-6, Zor_Mixed, nullptr, nullptr, nullptr, &e);
        ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
        EXPECT_EQ(t, 40.0);
        EXPECT_NEAR(y[0] + y[1] + y[2], 1.0, 1e-12);
        EXPECT_NEAR(y[0], 0.71582328, 1e-8);
        EXPECT_EQ(g_stiff_evaluations, 194);
    }
    {
        double t = 0.0, y[2] = {2.0, 0.0};
        ZorError e{};
        g_stiff_evaluations = 0;
        d02ejc(2, van_der_pol, nullptr, &t, y, 3000.0, 1e-3, Zor_Mixed, nullptr, nullptr, nullptr, &e);
        ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
        EXPECT_NEAR(y[0], -1.46348887, 5e-8);
        EXPECT_EQ(g_stiff_evaluations, 1394);
    }
}

}  // namespace
