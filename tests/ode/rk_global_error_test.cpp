// The global error assessment of the Runge-Kutta suite against the true
// error of problems with known solutions, its breakdown rules and the
// step taken back after a breakdown, and the statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ode/rk_problems.h"
#include "support/capture.h"
#include "support/worst.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using rk_test::Problem;
using rk_test::Record;

struct Assessment {
    Integer code;
    std::string text;
    std::vector<double> rms;
    double max_err = -1, t_max_err = -1;
};

Assessment errass(Record &r, Integer neq) {
    Assessment a{0, "", std::vector<double>(neq, -1.0)};
    zor::test::Recorder rec;
    d02pzc(neq, a.rms.data(), &a.max_err, &a.t_max_err, r.get(), rec.fail());
    a.code = rec.record().code;
    a.text = rec.record().message;
    EXPECT_EQ(rec.calls().back().routine, "d02pzc");
    return a;
}

Integer step(Record &r, const Problem &p, double *t, std::string *text = nullptr) {
    const Integer n = static_cast<Integer>(p.y0.size());
    std::vector<double> y(n), yp(n);
    ZorError e{};
    d02pdc(n, p.f, t, y.data(), yp.data(), r.get(), nullptr, &e);
    if (text != nullptr) *text = e.message;
    return e.code;
}

// The assessed error against the true error at the step ends, in the
// weights of each step: the largest within a factor 2, the root mean
// square per component within a factor 3, for every pair.
TEST(RkGlobalError, AssessmentAgainstTrueError) {
    const std::vector<Problem> problems = rk_test::closed_form_problems();
    for (std::size_t k = 0; k < 3; ++k) {  // the problems with a solution at every t
        const Problem &p = problems[k];
        const Integer n = static_cast<Integer>(p.y0.size());
        for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
            for (double tol : {1e-4, 1e-6, 1e-8}) {
                SCOPED_TRACE(testing::Message() << p.name << " method " << m << " tol " << tol);
                Record r;
                rk_test::set_up(r, p, m, tol, TRUE);
                double t = 0.0, worst = 0.0;
                std::vector<double> sum(n, 0.0);
                while (t != p.tend) {
                    const Integer code = step(r, p, &t);
                    if (code == ZW_RK_TOO_MANY) continue;
                    ASSERT_EQ(code, ZE_NOERROR);
                    const std::vector<double> ex = p.exact(t);
                    const double *y = r.at(r->index.ix_y), *w = r.at(r->index.ix_weight);
                    for (Integer i = 0; i < n; ++i) {
                        const double d = std::fabs(y[i] - ex[i]) / w[i];
                        sum[i] += d * d;
                        worst = zor::test::worst(worst, d);
                    }
                }
                const Assessment a = errass(r, n);
                ASSERT_EQ(a.code, ZE_NOERROR) << a.text;
                EXPECT_LT(a.max_err, 2 * worst);
                EXPECT_GT(a.max_err, worst / 2);
                EXPECT_GT(a.t_max_err, 0.0);
                EXPECT_LE(a.t_max_err, p.tend);
                for (Integer i = 0; i < n; ++i) {
                    const double true_rms = std::sqrt(sum[i] / r->step_state.n_steps_ok);
                    EXPECT_LT(a.rms[i], 3 * true_rms) << i;
                    EXPECT_GT(a.rms[i], true_rms / 3) << i;
                }
                // The secondary integration's evaluations are counted apart
                // and in the statistics.
                EXPECT_GT(r->gerr.n_eval_secondary, r->step_state.n_eval);
                EXPECT_EQ(r->stat_n_eval,
                          r->step_state.n_eval + r->step_state.n_eval_saved + r->gerr.n_eval_secondary);
                EXPECT_EQ(r->gerr.err_assess_failed, FALSE);
            }
        }
    }
}

// A comparison that shows a difference above 0.1 (here: the secondary
// solution moved by the test) takes the step back: the outputs, t, h and
// y return to the start of the step, the code names tnow, the error
// assessment answers once more with the values of the last trusted step,
// and from then on both routines refuse.
TEST(RkGlobalError, BreakdownTakesTheStepBack) {
    const Problem p = rk_test::closed_form_problems()[1];  // oscillator
    for (const int fail_at : {2, 6}) {
        SCOPED_TRACE(testing::Message() << "failing step " << fail_at);
        Record r;
        rk_test::set_up(r, p, Zor_RK_4_5, 1e-6, TRUE);
        double t = 0.0;
        for (int k = 1; k < fail_at; ++k) ASSERT_EQ(step(r, p, &t), ZE_NOERROR);
        const Assessment before = errass(r, 2);
        ASSERT_EQ(before.code, ZE_NOERROR);
        const Integer steps = r->step_state.n_steps_ok;
        const double y0 = r.at(r->index.ix_y)[0], yp1 = r.at(r->index.ix_yp)[1];
        const double zerr0 = r.at(r->gerr.ix_zerr)[0];

        r.at(r->gerr.ix_zy)[0] += 1.0;
        std::vector<double> y(2, -9.0), yp(2, -9.0);
        double tnow = -9.0;
        zor::test::Recorder rec;
        d02pdc(2, p.f, &tnow, y.data(), yp.data(), r.get(), nullptr, rec.fail());
        if (fail_at == 2) {
            EXPECT_EQ(rec.record().code, ZE_RK_PDC_GLOBAL_ERROR_S);
            EXPECT_STREQ(rec.record().message,
                         "ZE_RK_PDC_GLOBAL_ERROR_S:\n  The global error assessment algorithm failed at the start "
                         "of the\n  integration.");
        } else {
            EXPECT_EQ(rec.record().code, ZE_RK_PDC_GLOBAL_ERROR_T);
            char expect[256];
            std::snprintf(expect, sizeof expect,
                          "ZE_RK_PDC_GLOBAL_ERROR_T:\n  The global error assessment may not be reliable for t past "
                          "tnow.\n  tnow = %12.5e\n",
                          t);
            EXPECT_STREQ(rec.record().message, expect);
        }
        EXPECT_EQ(tnow, t);
        EXPECT_EQ(y[0], y0);
        EXPECT_EQ(yp[1], yp1);
        EXPECT_EQ(r->step_state.t, t);
        EXPECT_EQ(r->step_state.n_steps_ok, steps);
        EXPECT_EQ(r->step_state.h, r->step_state.h_old);  // the size of the step taken back
        EXPECT_EQ(r->step_state.t_old, t);
        EXPECT_EQ(r->step_state.at_tend, FALSE);
        EXPECT_EQ(r->gerr.err_assess_failed, TRUE);
        EXPECT_EQ(r.at(r->gerr.ix_zerr)[0], zerr0);
        EXPECT_EQ(r->call_state[4], 6);

        const Assessment once = errass(r, 2);
        EXPECT_EQ(once.code, ZE_NOERROR);
        EXPECT_EQ(once.max_err, before.max_err);
        EXPECT_EQ(once.t_max_err, before.t_max_err);
        EXPECT_EQ(once.rms, before.rms);
        EXPECT_EQ(r->call_state[3], -2);
        const Assessment refused = errass(r, 2);
        EXPECT_EQ(refused.code, ZE_PREV_CALL_INI);
        EXPECT_EQ(refused.text,
                  "ZE_PREV_CALL_INI:\n  The previous call to the function zor_ode_ivp_rk_errass(d02pzc) had \n"
                  "  resulted in a severe error. You must call zor_ode_ivp_rk_setup(d02pvc)\n"
                  "  to start another problem.");
        EXPECT_EQ(step(r, p, &t), ZE_PREV_CALL);
    }
}

// A range the set-up accepts but no step can cover (between one and two
// smallest steps: one step would stop short of tend, two would pass it, and
// half the range is below the smallest step): the first call ends with
// ZE_RK_PDC_STEP, no step was taken, and the assessment has nothing to
// report.
TEST(RkGlobalError, NoStepTaken) {
    Record r;
    const double one = 1.0;
    ZorError e{};
    // A range of 1.5 smallest steps from t = 0, where the smallest step is
    // sqrt(x02amc()): the steps halve the range and are refused. (The
    // steps run in elapsed times, so a short range far from t = 0 is
    // stepped over like this one at 0, not refused.)
    const double hmin = std::sqrt(x02amc());
    d02pvc(1, 0.0, &one, 1.5 * hmin, 1e-4, &one, Zor_RK_4_5, Zor_RK_OneStep, TRUE, 0.0, r.get(), &e);
    ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
    const Problem p{"decay", rk_test::decay, 1.5 * hmin, {1.0}, nullptr};
    double t = -1.0;
    EXPECT_EQ(step(r, p, &t), ZE_RK_PDC_STEP);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(r->step_state.n_steps_ok, 0);
    const Assessment a = errass(r, 1);
    EXPECT_EQ(a.code, ZE_RK_NOSTEP);
    EXPECT_EQ(a.text,
              "ZE_RK_NOSTEP:\n  The integrator has not actually taken any successful steps.  This \n"
              "  function must not be called in this circumstance.");
    EXPECT_EQ(a.max_err, -1.0);
}

// The rules of the secondary integration on y' = -y with the 3(2) pair
// (three sub-steps of nearly equal error e, weights constant): a sub-step
// at its tolerance tol/3 fails at once; two sub-steps above tol/10 fail
// after the second; all below tol/10 pass and add to the assessment.
TEST(RkGlobalError, SubStepRules) {
    const Problem p{"decay", rk_test::decay, 10.0, {1.0}, nullptr};
    // The error of the first sub-step, measured on a record of its own.
    auto prepared = [&](Record &r) {
        rk_test::set_up(r, p, Zor_RK_2_3, 1e-7, TRUE, 0.01, 10.0);
        double t;
        ASSERT_EQ(step(r, p, &t), ZE_NOERROR);
        // The secondary solution back at the start of the step.
        r.at(r->gerr.ix_zy)[0] = r.at(r->index.ix_yold)[0];
        r.at(r->gerr.ix_zyp)[0] = r.at(r->index.ix_scratch)[0];
    };
    Record probe;
    prepared(probe);
    const Zor_RKStepState &st = probe->step_state;
    double h = st.h_old / 3, e1;
    Zor_Boolean phase = FALSE;
    const Zor_RKGlobalErr &g = probe->gerr;
    d02pdz(p.f, 1, st.t_old, probe.at(g.ix_zy), probe.at(g.ix_zyp), probe.at(g.ix_zstages), 1.0, &h,
           probe.at(probe->index.ix_weight), probe.at(g.ix_zynew), probe.at(g.ix_zerrest), &e1, FALSE, 0.0,
           probe.at(probe->index.ix_thres), &phase, probe.get(), nullptr);
    ASSERT_GT(e1, 0.0);

    struct Case {
        double tol_over_e1;
        Integer outcome;
        int evaluations;
    };
    for (const Case &c : {Case{2.9, 6, 3}, Case{5.0, 6, 6}, Case{20.0, 0, 9}}) {
        SCOPED_TRACE(c.tol_over_e1);
        Record r;
        prepared(r);
        const Zor_RKGlobalErr &gr = r->gerr;
        const double zerr = r.at(gr.ix_zerr)[0], max_err = gr.max_err;
        const Integer before = gr.n_eval_secondary;
        Integer outcome = 0;
        d02pdw(p.f, 1, r.at(r->index.ix_y), c.tol_over_e1 * e1, r.at(r->index.ix_weight), r.at(gr.ix_zy),
               r.at(gr.ix_zyp), r.at(gr.ix_zerr), r.at(gr.ix_zynew), r.at(gr.ix_zerrest), r.at(gr.ix_zstages),
               &outcome, r.get(), nullptr);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(gr.n_eval_secondary - before, c.evaluations);
        if (c.outcome == 0) {
            // Back at the end of the step, near the main solution.
            EXPECT_NEAR(r.at(gr.ix_zy)[0], r.at(r->index.ix_y)[0], 1e-3);
            const double d = std::fabs(r.at(gr.ix_zy)[0] - r.at(r->index.ix_y)[0]) / r.at(r->index.ix_weight)[0];
            EXPECT_EQ(r.at(gr.ix_zerr)[0], zerr + d * d);
            EXPECT_EQ(gr.max_err, std::max(max_err, d));
        } else {
            EXPECT_EQ(r.at(gr.ix_zerr)[0], zerr);
            EXPECT_EQ(gr.max_err, max_err);
        }
    }
}

// A step too short for its sub-steps changes nothing at all.
TEST(RkGlobalError, SubStepsBelowTheSmallestStep) {
    const Problem p = rk_test::closed_form_problems()[0];
    Record r;
    rk_test::set_up(r, p, Zor_RK_7_8, 1e-4, TRUE);
    double t;
    ASSERT_EQ(step(r, p, &t), ZE_NOERROR);
    r->step_state.h_old = 1e-300;
    const Zor_RKGlobalErr &g = r->gerr;
    const double zy = r.at(g.ix_zy)[0], zerr = r.at(g.ix_zerr)[0];
    const Integer evals = g.n_eval_secondary;
    Integer outcome = 0;
    d02pdw(p.f, 1, r.at(r->index.ix_y), 1e-4, r.at(r->index.ix_weight), r.at(g.ix_zy), r.at(g.ix_zyp),
           r.at(g.ix_zerr), r.at(g.ix_zynew), r.at(g.ix_zerrest), r.at(g.ix_zstages), &outcome, r.get(), nullptr);
    EXPECT_EQ(outcome, 6);
    EXPECT_EQ(r.at(g.ix_zy)[0], zy);
    EXPECT_EQ(r.at(g.ix_zerr)[0], zerr);
    EXPECT_EQ(g.n_eval_secondary, evals);
}

// The 5(4) pair's secondary integration has stage slots of its own, so
// that the main stages of the last step survive for its interpolant; the
// other pairs share them.
TEST(RkGlobalError, StageSlotsOfTheSecondaryIntegration) {
    const Problem p = rk_test::closed_form_problems()[0];
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5}) {
        Record r;
        rk_test::set_up(r, p, m, 1e-4, TRUE);
        double t;
        ASSERT_EQ(step(r, p, &t), ZE_NOERROR);
        const double last = r.at(r->index.ix_stages)[r->consts.last_slot - 1];
        const double zy = r.at(r->gerr.ix_zy)[0], y = r.at(r->index.ix_y)[0];
        ASSERT_NE(zy, y);
        EXPECT_EQ(last, m == Zor_RK_4_5 ? -y : -zy) << m;
    }
}

// The statistics: d02pyc's values, copied into the record by every call of
// the one-step routine on a record whose set-up succeeded, and only then.
TEST(RkGlobalError, Statistics) {
    struct Case {
        Integer ok, failed;
        double waste;
    };
    Record r;
    rk_test::set_up(r, rk_test::closed_form_problems()[0], Zor_RK_7_8, 1e-4);
    for (const Case &c : {Case{0, 0, 0.0}, Case{1, 5, 0.0}, Case{2, 2, 0.5}, Case{3, 1, 0.25}}) {
        r->step_state.n_steps_ok = c.ok;
        r->step_state.n_steps_failed = c.failed;
        r->step_state.n_eval = 100, r->step_state.n_eval_saved = 5001, r->gerr.n_eval_secondary = 77;
        r->step_state.h = -0.125;
        Integer n_eval = -1, cost = -1, ok = -1;
        double waste = -1, h = 0;
        d02pyc(&n_eval, &cost, &waste, &ok, &h, r.get());
        EXPECT_EQ(n_eval, 5101);  // no assessment asked for: its count is left out
        EXPECT_EQ(cost, 13);
        EXPECT_EQ(waste, c.waste);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(h, -0.125);
    }
    r->gerr.err_assess = TRUE;
    Integer n_eval, cost, ok;
    double waste, h;
    d02pyc(&n_eval, &cost, &waste, &ok, &h, r.get());
    EXPECT_EQ(n_eval, 5178);

    // Refreshed after every call, a refused one included.
    Record q;
    const Problem p = rk_test::closed_form_problems()[1];
    rk_test::set_up(q, p, Zor_RK_2_3, 1e-4);
    double t;
    for (int k = 0; k < 5; ++k) ASSERT_EQ(step(q, p, &t), ZE_NOERROR);
    EXPECT_EQ(q->stat_n_steps_ok, 5);
    EXPECT_EQ(q->stat_step_cost, 3);
    EXPECT_EQ(q->stat_n_eval, q->step_state.n_eval);
    EXPECT_EQ(q->stat_h_next, q->step_state.h);
    q->step_state.n_steps_ok = 42;
    const rk_test::Problem wrong{"wrong", rk_test::decay, 20.0, {1.0}, nullptr};
    EXPECT_EQ(step(q, wrong, &t), ZE_NEQ);
    EXPECT_EQ(q->stat_n_steps_ok, 42);

    // Never set up, or set up without success: left alone.
    Zor_RKState never{};
    never.stat_n_eval = 123, never.stat_waste = 0.5;
    std::vector<double> y(2), yp(2);
    ZorError e{};
    d02pdc(2, p.f, &t, y.data(), yp.data(), &never, nullptr, &e);
    EXPECT_EQ(e.code, ZE_NO_SETUP);
    EXPECT_EQ(never.stat_n_eval, 123);
    EXPECT_EQ(never.stat_waste, 0.5);
    Record bad;
    const double thres[2] = {1.0, 0.0}, y0[2] = {0.0, 1.0};
    d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, Zor_RK_2_3, Zor_RK_OneStep, FALSE, 0.0, bad.get(), &e);
    ASSERT_EQ(e.code, ZE_REAL_ARRAY_INPUT);
    bad->stat_n_eval = 321;
    d02pdc(2, p.f, &t, y.data(), yp.data(), bad.get(), nullptr, &e);
    EXPECT_EQ(e.code, ZE_PREV_CALL);
    EXPECT_EQ(bad->stat_n_eval, 321);
}

}  // namespace
