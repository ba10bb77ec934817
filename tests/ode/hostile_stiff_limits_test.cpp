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
#include <limits>
#include <string>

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

}  // namespace
