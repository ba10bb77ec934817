// One step at a time with the Runge-Kutta pairs: the first step, the
// accuracy on problems with known solutions, the end of the range, the
// step-size control and the warnings and errors that stop a call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ode/rk_problems.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

using rk_test::Calls;
using rk_test::Integration;
using rk_test::Problem;
using rk_test::Record;

Problem decay_on(double t1) { return {"decay", rk_test::decay, t1, {1.0}, nullptr}; }

// One call; the code it reported (and the point it returned).
struct Step {
    Integer code;
    std::string text;
    double t;
    std::vector<double> y, yp;
};

Step one_step(Record &r, Zor_RKUserFn f, Integer neq, double t_in = -99.0) {
    Step s{0, "", t_in, std::vector<double>(neq, -99.0), std::vector<double>(neq, -99.0)};
    ZorError e{};
    d02pdc(neq, f, &s.t, s.y.data(), s.yp.data(), r.get(), nullptr, &e);
    s.code = e.code;
    s.text = e.message;
    return s;
}

// y' = -y over [0, 1] with the 5(4) pair, tol 1e-6, no initial step: the
// first call evaluates f at 0 before any stage and starts from
// tol^(1/5)/max|y'/w| (here the guess, 1/8, is longer); the calls end at
// 1.0 exactly, and one more is refused, after which every call is.
TEST(RkOneStep, FirstStepAndTheEndOfTheRange) {
    Record r;
    const Problem p = decay_on(1.0);
    rk_test::set_up(r, p, Zor_RK_4_5, 1e-6, FALSE, 0.0, 1e-8);
    Calls calls;
    rk_test::g_calls = &calls;
    const Step first = one_step(r, rk_test::decay, 1);
    rk_test::g_calls = nullptr;
    ASSERT_EQ(first.code, ZE_NOERROR) << first.text;
    ASSERT_GE(calls.n, 8);
    EXPECT_EQ(calls.t[0], 0.0);
    const double h0 = std::pow(1e-6, 0.2);  // |y'/w| = 1 at y = 1
    EXPECT_EQ(calls.t[1], r->coeffs.c[1] * h0);
    // The first step succeeded easily and was enlarged and redone.
    EXPECT_GT(r->step_state.h_old, 4 * h0);
    EXPECT_EQ(first.t, r->step_state.h_old);
    EXPECT_EQ(r->step_state.n_steps_ok, 1);
    EXPECT_EQ(r->step_state.n_steps_failed, 0);
    EXPECT_EQ(r->h_avg, r->step_state.h_old);
    EXPECT_NEAR(first.y[0], std::exp(-first.t), 1e-6);
    EXPECT_EQ(first.yp[0], -first.y[0]);  // the last stage is f at the new point
    EXPECT_EQ(r->call_state[4], 0);
    EXPECT_EQ(r->call_state[5], -2);  // the step may be interpolated

    Step s = first;
    int steps = 1;
    while (s.t != 1.0 && steps < 100) {
        const double before = s.t;
        s = one_step(r, rk_test::decay, 1);
        ASSERT_EQ(s.code, ZE_NOERROR) << s.text;
        ASSERT_GT(s.t, before);
        ++steps;
    }
    EXPECT_EQ(s.t, 1.0);
    EXPECT_EQ(r->step_state.at_tend, TRUE);
    EXPECT_EQ(r->ended_at_tend, TRUE);
    EXPECT_NEAR(s.y[0], std::exp(-1.0), 1e-6);

    const Step past = one_step(r, rk_test::decay, 1, 7.0);
    EXPECT_EQ(past.code, ZE_RK_PDC_TEND);
    EXPECT_EQ(past.text,
              "ZE_RK_PDC_TEND:\n  tend( =  1.00000e+00 ) has been reached already. To integrate further\n"
              "  with same problem the function zor_ode_ivp_rk_reset_tend (d02pwc) must \n"
              "  be called with a new value of tend.");
    EXPECT_EQ(past.t, 7.0);  // outputs not written
    EXPECT_EQ(past.y[0], -99.0);
    EXPECT_EQ(r->call_state[4], 1);
    EXPECT_EQ(one_step(r, rk_test::decay, 1).code, ZE_PREV_CALL);
}

// With y all zero no component sizes y': the set-up's guess (an eighth of
// the range) is the first step tried.
TEST(RkOneStep, ZeroStartTriesTheGuess) {
    Record r;
    const Problem p{"zero", rk_test::cosine_growth, 2.0, {0.0}, nullptr};
    rk_test::set_up(r, p, Zor_RK_2_3, 1e-4);
    Calls calls;
    rk_test::g_calls = &calls;
    EXPECT_EQ(one_step(r, rk_test::cosine_growth, 1).code, ZE_NOERROR);
    rk_test::g_calls = nullptr;
    EXPECT_EQ(calls.t[1], 0.5 * 0.25);  // stage 2 at c = 1/2 of the guess 2/8
}

// The caller's initial step is the first tried, with the sign of the
// direction and without the on-scale test; succeeding easily, it grows
// eightfold and is redone, and the next step is at most twice as long.
TEST(RkOneStep, GivenInitialStep) {
    for (const double dir : {1.0, -1.0}) {
        Record r;
        const Problem p = decay_on(dir);
        rk_test::set_up(r, p, Zor_RK_2_3, 1e-3, FALSE, 0.01);
        Calls calls;
        rk_test::g_calls = &calls;
        const Step s = one_step(r, rk_test::decay, 1);
        rk_test::g_calls = nullptr;
        ASSERT_EQ(s.code, ZE_NOERROR);
        ASSERT_GE(calls.n, 7);
        EXPECT_EQ(calls.t[1], dir * 0.005);
        EXPECT_EQ(calls.t[4], dir * 0.04);  // stage 2 of the redone step
        EXPECT_EQ(s.t, dir * 0.08);
        EXPECT_EQ(r->step_state.h, dir * 0.16);
    }
}

// The global error follows tol within a modest factor for every pair and
// tol = 1e-3 ... 1e-10 on problems with known solutions (Kepler: the state
// after one period is the start). Weighted as the integrator weighs,
// thresholds 1.
TEST(RkOneStep, AccuracyFollowsTol) {
    for (const Problem &p : rk_test::closed_form_problems()) {
        for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
            double loosest = 0.0;
            for (int k = 3; k <= 10; ++k) {
                const double tol = std::pow(10.0, -k);
                SCOPED_TRACE(testing::Message() << p.name << " method " << m << " tol " << tol);
                Record r;
                rk_test::set_up(r, p, m, tol);
                const Integration run = rk_test::integrate(r, p);
                ASSERT_EQ(run.code, 0);
                ASSERT_EQ(run.t, p.tend);
                EXPECT_LE(run.worst_error, 60 * tol);
                if (k == 3) loosest = run.worst_error;
                if (k == 10) {
                    EXPECT_LT(run.worst_error, 1e-3 * loosest);
                }
                if (std::string(p.name) == "oscillator") {
                    EXPECT_NEAR(run.y[0] * run.y[0] + run.y[1] * run.y[1], 1.0, 120 * tol);
                }
            }
        }
    }
}

// A second opinion on the 3(2) pair: scipy's RK23 at rtol = atol = tol on
// the same problems. The step controls differ; the error at tend and the
// cost agree within small factors.
TEST(RkOneStep, ThreeTwoAgainstScipy) {
    int rows = 0;
    for (const auto &row : zor::test::read_reference_table("rk_closed_forms_scipy.txt")) {
        for (const Problem &p : rk_test::closed_form_problems()) {
            if (row.text(0) != p.name) continue;
            ++rows;
            const double tol = row.real(1), theirs = row.real(2);
            SCOPED_TRACE(testing::Message() << row.line << " " << p.name << " " << tol);
            Record r;
            rk_test::set_up(r, p, Zor_RK_2_3, tol);
            const Integration run = rk_test::integrate(r, p);
            ASSERT_EQ(run.code, 0);
            const std::vector<double> ex = p.exact(p.tend);
            double ours = 0.0;
            for (std::size_t i = 0; i < ex.size(); ++i)
                ours = zor::test::worst(ours, std::fabs(run.y[i] - ex[i]) / std::max(1.0, std::fabs(ex[i])));
            EXPECT_LT(ours, 2.5 * theirs);
            EXPECT_GT(ours, theirs / 4);
            const double evals = r->step_state.n_eval + r->step_state.n_eval_saved;
            EXPECT_LT(evals, 1.6 * row.real(3));
            EXPECT_GT(evals, 0.8 * row.real(3));
        }
    }
    EXPECT_EQ(rows, 15);
}

// A step that would stop short of tend while two would pass it is cut to
// half the distance; the last step lands on tend exactly, in either
// direction.
TEST(RkOneStep, ApproachToTend) {
    int halved = 0;
    for (const double tend : {3.0, -3.0}) {
        for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
            SCOPED_TRACE(testing::Message() << "tend " << tend << " method " << m);
            Record r;
            const Problem p = decay_on(tend);
            rk_test::set_up(r, p, m, 1e-5);
            double t = 0.0;
            while (t != tend) {
                const double planned = std::fabs(r->step_state.h);
                const Integer failed = r->step_state.n_steps_failed;
                const Step s = one_step(r, rk_test::decay, 1);
                ASSERT_EQ(s.code, ZE_NOERROR);
                const double remaining = std::fabs(tend - t);
                if (r->step_state.n_steps_ok > 1 && failed == r->step_state.n_steps_failed &&
                    planned < remaining && 2 * planned >= remaining) {
                    EXPECT_EQ(r->step_state.h_old, (tend - t) / 2);
                    ++halved;
                }
                t = s.t;
            }
            EXPECT_EQ(r->step_state.t, tend);
        }
    }
    EXPECT_GE(halved, 3);
}

// The step-size control: after a successful step without failures in its
// call the next size is h (err/tol)^(-expon) times the history factor
// (err/err_old)^expon h_old/h, bounded to [1/2, 2] and by the safety
// factor; after a failure it does not grow. Integrating y' = y forward and
// y' = -y backward gives mirror images step for step until the history
// factor makes them differ: signed steps make q1 and q2 negative backwards,
// and the factor is never applied there.
TEST(RkOneStep, HistoryFactorOnlyForwards) {
    auto growth = [](Integer neq, double t, const double y[], double yp[], Zor_User *) {
        (void)neq, (void)t;
        yp[0] = y[0];
    };
    Record fwd, bwd;
    rk_test::set_up(fwd, Problem{"growth", growth, 40.0, {1.0}, nullptr}, Zor_RK_4_5, 1e-6);
    rk_test::set_up(bwd, decay_on(-40.0), Zor_RK_4_5, 1e-6);
    bool differ = false;
    for (int k = 0; k < 12; ++k) {
        ASSERT_EQ(one_step(fwd, growth, 1).code, ZE_NOERROR);
        ASSERT_EQ(one_step(bwd, rk_test::decay, 1).code, ZE_NOERROR);
        if (k == 0) {
            ASSERT_EQ(fwd->step_state.h_old, -bwd->step_state.h_old);  // no history yet
        }
        differ = differ || fwd->step_state.h_old != -bwd->step_state.h_old;
        // Backwards the next step follows from this step's error alone.
        const Zor_RKMethodConsts &c = bwd->consts;
        const double alpha = std::pow(bwd->err_old / 1e-6, c.expon);
        double beta = alpha * c.ratio_cube > c.safety ? c.safety / alpha : c.ratio_cube;
        beta = std::max(std::min(beta, c.ratio), c.ratio_inv);
        if (bwd->step_state.n_steps_failed == 0 && bwd->step_state.at_tend == FALSE) {
            EXPECT_EQ(bwd->step_state.h, beta * bwd->step_state.h_old) << k;
        }
    }
    EXPECT_TRUE(differ);
    EXPECT_EQ(bwd->step_state.n_steps_failed, 0);
}

// A hard first step: failures of the first step halve it without being
// counted, later failures are counted (also for the stiffness diagnosis),
// and the step after a failure does not grow.
TEST(RkOneStep, FailedAttempts) {
    Record r;
    const Problem p{"kepler", rk_test::kepler, 40.0, {0.1, 0.0, 0.0, std::sqrt(19.0)}, nullptr};
    // Eccentricity 0.9: long slow arcs, sharp pericentre passages.
    rk_test::set_up(r, p, Zor_RK_4_5, 1e-8, FALSE, 5.0);
    const Step s = one_step(r, rk_test::kepler, 4);
    ASSERT_EQ(s.code, ZE_NOERROR);
    EXPECT_EQ(r->step_state.n_steps_failed, 0);
    EXPECT_LT(r->step_state.h_old, 5.0 / 8);  // halved at least three times
    EXPECT_EQ(std::log2(5.0 / r->step_state.h_old), std::round(std::log2(5.0 / r->step_state.h_old)));
    int checked = 0;
    double t = s.t;
    while (t != p.tend) {
        const Integer failed = r->step_state.n_steps_failed, stiff = r->n_fail_stiff;
        const Integer ok = r->step_state.n_steps_ok;
        const Step n = one_step(r, rk_test::kepler, 4);
        ASSERT_TRUE(n.code == ZE_NOERROR || n.code == ZW_RK_TOO_MANY) << n.text;
        if (n.code != ZE_NOERROR) continue;
        const Integer now = r->step_state.n_steps_failed - failed;
        // The diagnosis resets the count at 10, 50, 90, ... steps.
        const bool reset = ok >= 10 && (ok - 10) % 40 == 0;
        EXPECT_EQ(r->n_fail_stiff, reset ? now : stiff + now);
        if (now > 0 && !r->step_state.at_tend) {
            EXPECT_LE(std::fabs(r->step_state.h), std::fabs(r->step_state.h_old));
            ++checked;
        }
        t = n.t;
    }
    EXPECT_GE(checked, 3);
}

// After more than 5000 evaluations the next call warns before any attempt,
// with the count since the start or the last warning; counting restarts,
// and the integration goes on to tend.
TEST(RkOneStep, TooManyEvaluations) {
    Record r;
    const Problem p{"oscillator", rk_test::oscillator, 200.0, {0.0, 1.0}, nullptr};
    rk_test::set_up(r, p, Zor_RK_2_3, 1e-6);
    int warnings = 0;
    double t = 0.0;
    Integer saved = 0;
    while (t != p.tend) {
        const Integer before = r->step_state.n_eval, steps = r->step_state.n_steps_ok;
        zor::test::Recorder rec;
        std::vector<double> y(2), yp(2);
        d02pdc(2, rk_test::oscillator, &t, y.data(), yp.data(), r.get(), nullptr, rec.fail());
        if (rec.record().code == ZW_RK_TOO_MANY) {
            ++warnings;
            EXPECT_GT(before, 5000);
            EXPECT_EQ(std::string(rec.record().message),
                      "ZW_RK_TOO_MANY:\n " + std::to_string(before) +
                          " function evaluations have been used to compute the \n"
                          "  solution since the integration started or since this message was last \n"
                          "  printed.");
            EXPECT_EQ(r->step_state.n_eval, 0);
            EXPECT_EQ(r->step_state.n_eval_saved, saved + before);
            saved += before;
            EXPECT_EQ(r->step_state.n_steps_ok, steps);  // no step taken
            EXPECT_EQ(t, r->step_state.t);
            EXPECT_EQ(y[0], r.at(r->index.ix_y)[0]);
            EXPECT_EQ(r->call_state[4], 3);
            EXPECT_EQ(r->call_state[5], -2);  // the last step may still be interpolated
        } else {
            ASSERT_EQ(rec.record().code, ZE_NOERROR);
            EXPECT_LE(before, 5000);
        }
    }
    EXPECT_GE(warnings, 2);
    EXPECT_EQ(r->stat_n_eval, r->step_state.n_eval + saved);
}

// A solution that becomes infinite: the step size falls below what the
// precision allows at the point reached, which ends the integration.
TEST(RkOneStep, StepTooSmall) {
    Record r;
    const Problem p{"blow-up", rk_test::blow_up, 2.0, {1.0}, nullptr};
    rk_test::set_up(r, p, Zor_RK_4_5, 1e-6);
    const Integration run = rk_test::integrate(r, p);
    ASSERT_EQ(run.code, ZE_RK_PDC_STEP);
    EXPECT_NEAR(run.t, 1.0, 1e-4);
    EXPECT_EQ(run.y[0], r.at(r->index.ix_y)[0]);  // outputs at the point reached
    EXPECT_GT(run.y[0], 1e4);
    EXPECT_EQ(r->call_state[4], 5);
    const Step again = one_step(r, rk_test::blow_up, 1);
    EXPECT_EQ(again.code, ZE_PREV_CALL_INI);
    EXPECT_EQ(again.text,
              "ZE_PREV_CALL_INI:\n  The previous call to the function zor_ode_ivp_rk_onestep(d02pdc) had \n"
              "  resulted in a severe error. You must call zor_ode_ivp_rk_setup(d02pvc)\n  to start another problem.");
}

TEST(RkOneStep, StepTooSmallText) {
    Record r;
    const Problem p{"blow-up", rk_test::blow_up, 2.0, {1.0}, nullptr};
    rk_test::set_up(r, p, Zor_RK_4_5, 1e-6);
    Step s{};
    do {
        s = one_step(r, rk_test::blow_up, 1);
    } while (s.code == ZE_NOERROR);
    ASSERT_EQ(s.code, ZE_RK_PDC_STEP);
    char expect[512];
    std::snprintf(expect, sizeof expect,
                  "ZE_RK_PDC_STEP:\n  In order to satisfy the error requirements zor_ode_ivp_rk_onestep(d02pdc) \n"
                  "  would have to use a step size of %12.5e at tnow = %12.5e. \n"
                  "  This is too small for the machine precision.",
                  r->step_state.h, s.t);
    EXPECT_EQ(s.text, expect);
    const double hmin = r->consts.min_step_frac * std::max(std::fabs(s.t), std::fabs(s.t + r->step_state.h));
    EXPECT_LT(std::fabs(r->step_state.h), hmin);
}

// A caller that moves tend after every step to get output gets the
// too-many-output-points error once 100 attempts of such calls were made
// since the last report, provided they are a third of the steps at least.
// (The reset routine moves tend and clears at_tend; the test does the same
// to the record.)
TEST(RkOneStep, TooManyOutputPoints) {
    Record r;
    const Problem p = decay_on(0.01);
    rk_test::set_up(r, p, Zor_RK_2_3, 1e-3);
    int reports = 0, calls = 0;
    while (calls < 400) {
        const Step s = one_step(r, rk_test::decay, 1);
        ++calls;
        if (s.code == ZE_RK_PDC_POINTS) {
            ++reports;
            EXPECT_EQ(r->n_tend_steps, 0);
            EXPECT_EQ(r->call_state[4], 2);
            EXPECT_EQ(s.t, r->step_state.t);
            if (reports == 1) {
                EXPECT_EQ(r->step_state.n_steps_ok + r->step_state.n_steps_failed, 100);
            }
            continue;
        }
        ASSERT_EQ(s.code, ZE_NOERROR) << s.text;
        if (r->step_state.at_tend) {
            r->problem.tend = s.t + 0.01;
            r->step_state.at_tend = FALSE;
        }
    }
    EXPECT_GE(reports, 3);
    // Without calls that begin at tend, no report.
    Record q;
    rk_test::set_up(q, Problem{"oscillator", rk_test::oscillator, 1e6, {0.0, 1.0}, nullptr}, Zor_RK_2_3, 1e-3);
    for (int k = 0; k < 300; ++k) ASSERT_EQ(one_step(q, rk_test::oscillator, 2).code, ZE_NOERROR);
    EXPECT_EQ(q->n_tend_steps, 0);
}

// The caller's neq must be the set-up's.
TEST(RkOneStep, NeqMustMatch) {
    Record r;
    rk_test::set_up(r, decay_on(1.0), Zor_RK_4_5, 1e-4);
    std::vector<double> y(2), yp(2);
    double t = 0.0;
    zor::test::Recorder rec;
    d02pdc(2, rk_test::decay, &t, y.data(), yp.data(), r.get(), nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NEQ);
    EXPECT_STREQ(rec.record().message,
                 "ZE_NEQ:\n  The value of neq supplied is not the same as\n  that given to the setup function "
                 "zor_ode_ivp_rk_setup(d02pvc).\n  neq = 2 but the value given to zor_ode_ivp_rk_setup(d02pvc) "
                 "was 1.");
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "d02pdc");
}

// Without a record the failure shows a box; success shows none.
TEST(RkOneStep, NoRecord) {
    Record r;
    rk_test::set_up(r, decay_on(1.0), Zor_RK_4_5, 1e-4);
    zor::test::BoxCapture boxes;
    double t = 0.0, y = 0.0, yp = 0.0;
    d02pdc(1, rk_test::decay, &t, &y, &yp, r.get(), nullptr, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    d02pdc(3, rk_test::decay, &t, &y, &yp, r.get(), nullptr, nullptr);
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_NE(boxes.boxes()[0].text.find("ZE_NEQ"), std::string::npos);
}

// The user pointer reaches f unchanged.
TEST(RkOneStep, UserPointerPassedOn) {
    struct Seen {
        int calls = 0;
    };
    static Seen *expected = nullptr;
    Seen seen;
    expected = &seen;
    auto f = [](Integer, double, const double y[], double yp[], Zor_User *user) {
        EXPECT_EQ(reinterpret_cast<Seen *>(user), expected);
        ++reinterpret_cast<Seen *>(user)->calls;
        yp[0] = -y[0];
    };
    Record r;
    rk_test::set_up(r, decay_on(1.0), Zor_RK_7_8, 1e-4);
    double t = 0.0, y = 0.0, yp = 0.0;
    ZorError e{};
    d02pdc(1, f, &t, &y, &yp, r.get(), reinterpret_cast<Zor_User *>(&seen), &e);
    EXPECT_EQ(e.code, ZE_NOERROR);
    EXPECT_EQ(seen.calls, r->step_state.n_eval);
}

}  // namespace

namespace {

void same_decay(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    for (Integer i = 0; i < neq; ++i) yp[i] = -(1.0 + t) * y[i];
}

// Steps (and interpolated points, for the pairs that have them) of a system
// of n identical components: y, yp at each step, then the interpolant at the
// middle of the step.
std::vector<double> identical_components(Zor_RK_method method, Integer n) {
    std::vector<double> y0(n, 1.0), thres(n, 1e-6), y(n), yp(n), yw(n), ypw(n), out;
    Zor_RKState comm{};
    ZorError e{};
    d02pvc(n, 0.0, y0.data(), 3.0, 1e-7, thres.data(), method, Zor_RK_OneStep, FALSE, 0.0, &comm, &e);
    EXPECT_EQ(e.code, 0);
    double t = 0.0;
    for (int s = 0; s < 10000 && t < 3.0; ++s) {
        d02pdc(n, same_decay, &t, y.data(), yp.data(), &comm, nullptr, &e);
        if (e.code != 0) break;
        for (Integer i = 0; i < n; ++i) {
            // Every component must equal the first, bit for bit.
            if (y[i] != y[0] || yp[i] != yp[0]) ADD_FAILURE() << "n " << n << " component " << i << " at t " << t;
        }
        out.push_back(t);
        out.push_back(y[0]);
        out.push_back(yp[0]);
        if (method != Zor_RK_7_8) {
            ZorError ei{};
            d02pxc(n, t - 0.5 * comm.step_state.h_old, Zor_SolDer, n, yw.data(), ypw.data(), same_decay, &comm,
                   nullptr, &ei);
            EXPECT_EQ(ei.code, 0);
            for (Integer i = 0; i < n; ++i) {
                if (yw[i] != yw[0] || ypw[i] != ypw[0]) ADD_FAILURE() << "n " << n << " interpolated " << i;
            }
            out.push_back(yw[0]);
            out.push_back(ypw[0]);
        }
    }
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(t, 3.0);
    d02ppc(&comm);
    return out;
}

}  // namespace

// The stage sums work on blocks of components of several widths with the
// rest one at a time: a component's result must not depend on where it
// falls, so n copies of one equation give n equal components, and the same
// numbers as the equation alone.
TEST(RkOneStep, ComponentsDoNotDependOnTheirPosition) {
    for (Zor_RK_method method : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        const std::vector<double> alone = identical_components(method, 1);
        for (Integer n = 2; n <= 19; ++n) EXPECT_EQ(identical_components(method, n), alone) << "n " << n;
    }
}
