// The stiff reverse-communication driver with no step floor (hmin = 0) and
// no step limit (mxstep = 0) when g turns NaN or infinite at a point the
// integration cannot pass. Without hmin the failed steps shrink until they
// no longer change t; such a step is accepted without moving, the next one
// grows, fails again, and so on: nothing but the step floor or the step
// limit ended that cycle. Every call here runs under an evaluation budget
// (the caller answers a request 3 with *ires = 2 once it is spent, which
// ends the call with 11) and an entry guard, so that a call that does not
// end shows as a failed expectation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ode/stiff_caller.h"
#include "zorvane/d02.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr long kBudget = 1000000;  // evaluations of g; a sound call takes a few hundred

struct Hostile {
    const char *name;
    double value;
};
constexpr Hostile kHostile[] = {{"NaN", kNaN}, {"+Inf", kInf}, {"-Inf", -kInf}};

bool finite(double x) { return std::fabs(x) <= std::numeric_limits<double>::max(); }

// y' = -y from t0 towards tout, whose first component's derivative becomes
// `bad` once t lies beyond t_bad in the direction of integration; with two
// equations the second, y2' = -2 y2, stays sound.
struct Case {
    double t0, tout, t_bad;
    Integer n;
};

struct Outcome {
    Integer ifail;
    double t;
    std::vector<double> y;
    long evaluations;
    Integer failed_monitors;
};

Outcome run_case(const Case &k, double bad, Integer itask) {
    long evaluations = 0;
    const double dir = k.tout > k.t0 ? 1.0 : -1.0;
    stiff_test::StiffProblem p{k.n,
                               [&evaluations, k, bad, dir](double t, const double *y, double *g) {
                                   ++evaluations;
                                   g[0] = (t - k.t_bad) * dir > 0.0 ? bad : -y[0];
                                   if (k.n > 1) g[1] = -2.0 * y[1];
                               },
                               [k](double, const double *, double *jac) {
                                   for (Integer i = 0; i < k.n * k.n; ++i) jac[i] = 0.0;
                                   jac[0] = -1.0;
                                   if (k.n > 1) jac[3] = -2.0;
                               }};
    std::vector<double> y0(static_cast<std::size_t>(k.n), 1.0);
    stiff_test::StiffOptions o;  // hmin = 0, mxstep = 0
    stiff_test::StiffCaller c(p, y0, k.t0, 1e-6, o);
    EXPECT_TRUE(c.setup_ok);
    c.guard = 20 * kBudget;
    c.on_eval = [&evaluations](stiff_test::StiffCaller &cc) {
        if (evaluations > kBudget) cc.ires = 2;
    };
    Integer failed_monitors = 0;
    c.monitor = [&failed_monitors](stiff_test::StiffCaller &cc) { failed_monitors += cc.imon == -1; };
    const Integer ifail = c.run(k.tout, itask);
    return {ifail, c.t, std::vector<double>(c.y.begin(), c.y.begin() + k.n), evaluations, failed_monitors};
}

// The call ends with the repeated-failure indicators (4 error test, 5
// corrector) after the failed-step monitor returns and the three restarts
// with a tenth of the step, t at the last accepted point just short of
// t_bad and y the solution there.
TEST(HostileStiffLimits, NoStepFloorStillEndsWhereGTurnsNonFinite) {
    const Case cases[] = {
        {0.0, 2.0, 0.5, 1},            // forwards
        {0.0, 2.0, 1.0, 2},            // forwards, a sound second equation
        {0.0, -2.0, -0.5, 1},          // backwards
        {1000.0, 1002.0, 1000.75, 1},  // far from 0: a coarse spacing of t
        {0.0, 2.0, 1e-3, 1},           // early, before the steps have grown
    };
    for (const Case &k : cases) {
        for (const Hostile &v : kHostile) {
            for (const Integer itask : {1, 3}) {
                SCOPED_TRACE(std::string(v.name) + " beyond " + std::to_string(k.t_bad) + " from " +
                             std::to_string(k.t0) + " task " + std::to_string(itask));
                const Outcome r = run_case(k, v.value, itask);
                EXPECT_TRUE(r.ifail == 4 || r.ifail == 5) << r.ifail;
                EXPECT_LE(r.evaluations, kBudget);
                EXPECT_GE(r.failed_monitors, 3);
                const double dir = k.tout > k.t0 ? 1.0 : -1.0;
                // At or just before t_bad: within a few roundings of it.
                EXPECT_LE((r.t - k.t_bad) * dir, 0.0);
                EXPECT_GE((r.t - k.t_bad) * dir, -1e-9 * std::max(1.0, std::fabs(k.t_bad)));
                for (Integer i = 0; i < k.n; ++i) {
                    EXPECT_TRUE(finite(r.y[i]));
                    const double exact = std::exp(-(i + 1.0) * (r.t - k.t0));
                    EXPECT_NEAR(r.y[i], exact, 1e-4 * exact) << i;
                }
            }
        }
    }
}

// Nothing hostile: the same problems with hmin = 0 and mxstep = 0 reach
// tout with success and the closed form.
TEST(HostileStiffLimits, TheSameProblemsWithSoundGReachTout) {
    const Case cases[] = {{0.0, 2.0, kInf, 1}, {0.0, 2.0, kInf, 2}, {0.0, -2.0, -kInf, 1}, {1000.0, 1002.0, kInf, 1}};
    for (const Case &k : cases) {
        SCOPED_TRACE("from " + std::to_string(k.t0) + " to " + std::to_string(k.tout));
        const Outcome r = run_case(k, kNaN, 1);
        EXPECT_EQ(r.ifail, 0);
        EXPECT_EQ(r.t, k.tout);
        EXPECT_EQ(r.failed_monitors, 0);
        for (Integer i = 0; i < k.n; ++i)
            EXPECT_NEAR(r.y[i], std::exp(-(i + 1.0) * (k.tout - k.t0)), 1e-4 * std::exp(-(i + 1.0) * (k.tout - k.t0)))
                << i;
    }
}

// ------------------------------------------------------ the step itself

// The step played by hand for y' = -y from t0 = 1 with a first step of a
// few roundings of t: a failed attempt whose retry would no longer change
// tn ends the step as a failure at hmin does (hmin is 0 here): -2 after
// convergence failures, -1 after a failed error test; tn, the history and
// y are those of the start, acor zero.
TEST(HostileStiffLimits, AStepWhoseRetryCannotMoveTEndsAsAtHmin) {
    struct Case {
        const char *name;
        double h0;
        bool error_test;  // else the corrector fails (inln -1)
        Integer status;
    };
    // Beside 1 a step moves t when above half of 2^-52 (1.1e-16): 3e-16 and
    // 1.6e-16 do, the cuts after one failure (a quarter of the first, about
    // 0.68 of the second for this error) do not.
    const Case cases[] = {{"corrector", 3e-16, false, -2}, {"error test", 1.6e-16, true, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double t0 = 1.0;
        stiff_test::Arrays arr(1, 6);
        Zor_StiffState s = stiff_test::make_state(1, 1);
        double con[6] = {0, 0, 0, 0, 0, 0};
        Integer setup = -1;
        d02nvc(1, 6, 5, "Newton", 0, con, 0.0, 0.0, 0.0, c.h0, 0, 0, "Average", arr.rwork.data(), &setup);
        ASSERT_EQ(setup, 0);
        double y[1] = {1.0}, ydot[1] = {-1.0};
        Zor_StiffStep &S = s.step;
        S.h = c.h0;
        S.tn = t0;
        S.first_step_bound = 1e6;
        S.step_mode = -1;
        arr.ewt()[0] = 1.0;
        Integer inln = 0, irevcm = 0;
        auto call = [&]() {
            d02nmx(1, y, arr.ysave.data(), 1, arr.ewt(), ydot, arr.resid(), arr.acor(), &inln, &S.step_mode, &S.el0,
                   &S.h, &S.tn, &S.hmin, &S.hmax_inv, arr.dmask(), arr.rwork.data(), &irevcm, &s);
        };
        call();
        ASSERT_EQ(S.step_mode, 0);
        ASSERT_EQ(inln, 1);
        ASSERT_GT(S.tn, t0) << "the first attempt moves t";
        int failures = 0;
        while (S.step_mode == 0 && failures < 10) {
            ++failures;
            if (c.error_test) {
                arr.acor()[0] = 3.0;  // far beyond the tolerance
                inln = 1;
            } else {
                inln = -1;
            }
            call();
            if (irevcm == 10) call();
        }
        EXPECT_EQ(S.step_mode, c.status);
        EXPECT_LT(failures, c.error_test ? 4 : 5) << "ended by the guard, not by the count of failures";
        EXPECT_EQ(irevcm, 0);
        EXPECT_EQ(S.tn, t0);
        EXPECT_EQ(S.tn + S.h, S.tn);
        EXPECT_EQ(arr.acor()[0], 0.0);
        EXPECT_EQ(y[0], 1.0);
        EXPECT_EQ(arr.hist(0, 0), 1.0);
    }
}

// ------------------------------------------------ the simple BDF driver

// The caller's functions of d02ejc count their calls; y' = -y, y2' = -2 y2.
long g_simple_calls = 0;
void simple_fcn(Integer neq, double, const double y[], double yp[], Zor_User *) {
    ++g_simple_calls;
    for (Integer i = 0; i < neq; ++i) yp[i] = -(i + 1.0) * y[i];
}
void simple_jac(Integer neq, double, const double[], double pw[], Zor_User *) {
    ++g_simple_calls;
    for (Integer i = 0; i < neq; ++i) pw[i * neq + i] = -(i + 1.0);
}
void simple_output(Integer, double *xsol, const double[], Zor_User *) {
    ++g_simple_calls;
    *xsol += 0.5;
}
double simple_event(Integer, double, const double y[], Zor_User *) {
    ++g_simple_calls;
    return y[0] - 1e-3;
}

// A NaN or infinite y(0), in either component, is refused before any
// function of the caller is called, with the code of a start that cannot
// step (as the Adams simple driver ends on it), t and y unchanged; a
// subnormal or a huge finite y(0) is not refused up front.
TEST(HostileStiffSimple, ANonFiniteStartIsRefusedUpFront) {
    struct Start {
        const char *name;
        double value;
        bool refused;
    };
    const Start starts[] = {{"NaN", kNaN, true},
                            {"+Inf", kInf, true},
                            {"-Inf", -kInf, true},
                            {"subnormal", 4.9e-324, false},
                            {"huge", 1e300, false}};
    for (const Start &v : starts) {
        for (const Integer at : {0, 1}) {
            for (const bool with_all : {false, true}) {
                SCOPED_TRACE(std::string(v.name) + " in y[" + std::to_string(at) + "]" +
                             (with_all ? " with jacobian, output and g" : " alone"));
                double t = 0.0, y[2] = {1.0, 1.0};
                y[at] = v.value;
                g_simple_calls = 0;
                ZorError e{};
                d02ejc(2, simple_fcn, with_all ? simple_jac : nullptr, &t, y, 2.0, 1e-6, Zor_Mixed,
                       with_all ? simple_output : nullptr, with_all ? simple_event : nullptr, nullptr, &e);
                if (v.refused) {
                    EXPECT_EQ(e.code, ZE_TOL_TOO_SMALL) << e.message;
                    EXPECT_NE(std::strstr(e.message, "1.00000e-06"), nullptr) << e.message;
                    EXPECT_EQ(g_simple_calls, 0);
                    EXPECT_EQ(t, 0.0);
                    EXPECT_TRUE(std::isnan(v.value) ? std::isnan(y[at]) : y[at] == v.value);
                    EXPECT_EQ(y[1 - at], 1.0);
                } else {
                    EXPECT_NE(e.code, ZE_INTERNAL_ERROR) << e.message;
                    EXPECT_GT(g_simple_calls, 0);
                    if (e.code == ZE_NOERROR) {
                        EXPECT_EQ(t, 2.0);
                        EXPECT_TRUE(finite(y[0]) && finite(y[1]));
                    }
                }
            }
        }
    }
}

}  // namespace
