// The stiff integrator's reverse-communication driver: accuracy on problems
// with closed-form or reference solutions, the sequence of requests, the
// tasks and tcrit, the monitor actions and the failure indicators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ode/stiff_caller.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

using stiff_test::robertson;
using stiff_test::StiffCaller;
using stiff_test::StiffOptions;
using stiff_test::StiffProblem;

constexpr double kLambda = 1000.0;

// y' = -1000 (y - cos t), y(0) = 0.
StiffProblem relaxation() {
    return {1, [](double t, const double *y, double *g) { g[0] = -kLambda * (y[0] - std::cos(t)); },
            [](double, const double *, double *j) { j[0] = -kLambda; }};
}
double relaxation_exact(double t) {
    const double c2 = kLambda * kLambda;
    return (c2 * std::cos(t) + kLambda * std::sin(t) - c2 * std::exp(-kLambda * t)) / (c2 + 1.0);
}

StiffProblem decay() {
    return {1, [](double, const double *y, double *g) { g[0] = -y[0]; },
            [](double, const double *, double *j) { j[0] = -1.0; }};
}

// y' = A y with A = [[-1, 100], [0, -1e4]] (not normal).
StiffProblem nonnormal() {
    return {2,
            [](double, const double *y, double *g) {
                g[0] = -y[0] + 100.0 * y[1];
                g[1] = -1e4 * y[1];
            },
            [](double, const double *, double *j) {
                j[0] = -1.0;
                j[1] = 100.0;
                j[2] = 0.0;
                j[3] = -1e4;
            }};
}

// Also with Petzold's error test, which measures P^-1 acor, P = I - h el0 J
// the iteration matrix, in place of acor.
TEST(StiffDriver, RelaxationFollowsItsClosedForm) {
    for (Integer petzld : {0, 1}) {
        for (bool analytic : {true, false}) {
            for (double tol : {1e-5, 1e-7, 1e-9}) {
                SCOPED_TRACE(testing::Message() << "petzld " << petzld << " analytic " << analytic << " tol " << tol);
                StiffOptions o;
                o.analytic = analytic;
                o.petzld = petzld;
                StiffCaller c(relaxation(), {0.0}, 0.0, tol, o);
                ASSERT_TRUE(c.setup_ok);
                for (double tout : {0.01, 1.0, 2.0}) {
                    ASSERT_EQ(c.run(tout, 1), 0);
                    EXPECT_EQ(c.t, tout);
                    EXPECT_NEAR(c.y[0], relaxation_exact(tout), 10 * tol);
                }
                // The stiff mode is not followed: far fewer steps than the
                // explicit stability limit 2 / 1000 allows over [0, 2].
                EXPECT_LT(c.inform[1], 400);
                EXPECT_EQ(analytic ? c.count(4) : c.count(8), 0);
                EXPECT_GT(analytic ? c.count(8) : c.count(4), 0);
            }
        }
    }
}

// Petzold's error test on a non-normal system, with either Jacobian.
TEST(StiffDriver, PetzoldTestOnANonNormalSystem) {
    for (bool analytic : {true, false}) {
        for (double tol : {1e-5, 1e-7}) {
            SCOPED_TRACE(testing::Message() << "analytic " << analytic << " tol " << tol);
            StiffOptions o;
            o.analytic = analytic;
            o.petzld = 1;
            StiffCaller d(nonnormal(), {1.0, 1.0}, 0.0, tol, o);
            for (double tout : {0.001, 0.5, 3.0}) {
                ASSERT_EQ(d.run(tout, 1), 0);
                const double e1 = std::exp(-tout), e2 = std::exp(-1e4 * tout);
                EXPECT_NEAR(d.y[0], e1 + 100.0 * (e1 - e2) / (1e4 - 1.0), 100 * tol);
                EXPECT_NEAR(d.y[1], e2, 10 * tol);
            }
            EXPECT_LT(d.inform[1], 400);
        }
    }
}

// With g independent of y the iteration matrix is I, the Petzold vector is
// acor itself, and the run is the same step for step as without the test.
TEST(StiffDriver, PetzoldTestWithoutCouplingIsThePlainTest) {
    const StiffProblem p{2,
                         [](double t, const double *, double *g) {
                             g[0] = std::cos(t);
                             g[1] = -2.0 * t;
                         },
                         [](double, const double *, double *j) { j[0] = j[1] = j[2] = j[3] = 0.0; }};
    StiffOptions o;
    StiffCaller plain(p, {0.0, 1.0}, 0.0, 1e-7, o);
    o.petzld = 1;
    StiffCaller petz(p, {0.0, 1.0}, 0.0, 1e-7, o);
    for (double tout : {0.5, 2.0}) {
        ASSERT_EQ(plain.run(tout, 1), 0);
        ASSERT_EQ(petz.run(tout, 1), 0);
        EXPECT_EQ(petz.inform[1], plain.inform[1]);
        EXPECT_EQ(petz.y[0], plain.y[0]);
        EXPECT_EQ(petz.y[1], plain.y[1]);
        EXPECT_NEAR(petz.y[0], std::sin(tout), 1e-6);
        EXPECT_NEAR(petz.y[1], 1.0 - tout * tout, 1e-6);
    }
}

TEST(StiffDriver, NonNormalLinearSystemMatchesTheExponential) {
    StiffCaller c(nonnormal(), {1.0, 1.0}, 0.0, 1e-8);
    for (double tout : {0.001, 0.5, 3.0}) {
        ASSERT_EQ(c.run(tout, 1), 0);
        const double e1 = std::exp(-tout), e2 = std::exp(-1e4 * tout);
        EXPECT_NEAR(c.y[0], e1 + 100.0 * (e1 - e2) / (1e4 - 1.0), 1e-6);
        EXPECT_NEAR(c.y[1], e2, 1e-7);
    }
}

TEST(StiffDriver, RobertsonAgainstReference) {
    const auto rows = zor::test::read_reference_table("stiff_reference.txt");
    for (bool analytic : {true, false}) {
        SCOPED_TRACE(analytic);
        StiffOptions o;
        o.analytic = analytic;
        StiffCaller c(robertson(), {1.0, 0.0, 0.0}, 0.0, 1e-8, o);
        c.atol = {1e-14};
        c.rtol = {1e-8};
        // Sum of the components is conserved at every monitor point.
        double worst_sum = 0.0;
        c.monitor = [&](StiffCaller &k) {
            worst_sum = zor::test::worst(worst_sum, std::fabs(k.y[0] + k.y[1] + k.y[2] - 1.0));
        };
        int checked = 0;
        for (const auto &r : rows) {
            if (r.text(0) != "rober") continue;
            const double tout = r.real(1);
            ASSERT_EQ(c.run(tout, 1), 0) << tout;
            for (int i = 0; i < 3; ++i) {
                const double ref = r.real(2 + i);
                EXPECT_NEAR(c.y[i], ref, 1e-5 * std::fabs(ref) + 1e-13) << "t " << tout << " i " << i;
            }
            ++checked;
        }
        EXPECT_EQ(checked, 7);
        EXPECT_LT(worst_sum, 1e-12);
    }
}

TEST(StiffDriver, VanDerPolAgainstReference) {
    const auto rows = zor::test::read_reference_table("stiff_reference.txt");
    StiffProblem vdp{2,
                     [](double, const double *y, double *g) {
                         g[0] = y[1];
                         g[1] = 1000.0 * (1.0 - y[0] * y[0]) * y[1] - y[0];
                     },
                     [](double, const double *y, double *j) {
                         j[0] = 0.0;
                         j[1] = 1.0;
                         j[2] = -2000.0 * y[0] * y[1] - 1.0;
                         j[3] = 1000.0 * (1.0 - y[0] * y[0]);
                     }};
    for (bool analytic : {true, false}) {
        SCOPED_TRACE(analytic);
        StiffOptions o;
        o.analytic = analytic;
        StiffCaller c(vdp, {2.0, 0.0}, 0.0, 1e-9, o);
        int checked = 0;
        for (const auto &r : rows) {
            if (r.text(0) != "vdp") continue;
            ASSERT_EQ(c.run(r.real(1), 1), 0) << r.real(1);
            EXPECT_NEAR(c.y[0], r.real(2), 1e-4 * std::fabs(r.real(2))) << r.real(1);
            EXPECT_NEAR(c.y[1], r.real(3), 1e-3 * std::fabs(r.real(3))) << r.real(1);
            ++checked;
        }
        EXPECT_EQ(checked, 6);
    }
}

TEST(StiffDriver, RequestSequenceOfADecay) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    ASSERT_EQ(c.run(1.0, 1), 0);
    ASSERT_GE(c.requests.size(), 3u);
    EXPECT_EQ(c.requests[0], 1);
    EXPECT_EQ(c.requests[1], 3);
    for (Integer r : c.requests) EXPECT_TRUE(r == 3 || r == 8 || r == 9 || r == 10 || r == 1) << r;
    EXPECT_EQ(c.count(1), 1);
    EXPECT_EQ(c.count(4), 0);
    // A monitor return after every step, evaluations and matrices counted.
    EXPECT_EQ(c.count(9), c.inform[1]);
    EXPECT_EQ(c.count(1) + c.count(3), c.inform[2]);
    EXPECT_EQ(c.count(8), c.inform[3]);
    EXPECT_GE(c.inform[6], c.count(3) - 2 - c.count(9));
    EXPECT_EQ(c.t, 1.0);
    EXPECT_NEAR(c.y[0], std::exp(-1.0), 1e-5);
    EXPECT_EQ(c.inform[0], -7);
    EXPECT_EQ(c.inform[7], -7);
    EXPECT_EQ(c.inform[8], 1);
    EXPECT_EQ(c.rw()[39], 1.0);
    EXPECT_GE(c.rw()[12], 1.0);                     // the time reached
    EXPECT_EQ(c.rw()[10], c.s.step.hu);             // last step
    EXPECT_EQ(c.inform[4], c.s.step.order_used);
    // With differences each new matrix costs one request 4 (n = 1).
    StiffOptions o;
    o.analytic = false;
    StiffCaller d(decay(), {1.0}, 0.0, 1e-6, o);
    ASSERT_EQ(d.run(1.0, 1), 0);
    EXPECT_EQ(d.count(8), 0);
    EXPECT_EQ(d.count(4), d.inform[3]);
    EXPECT_EQ(d.count(1) + d.count(3) + d.count(4), d.inform[2]);
}

TEST(StiffDriver, MonitorPointsHoldTheSolution) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-7);
    double last = 0.0;
    int points = 0;
    c.monitor = [&](StiffCaller &k) {
        ASSERT_EQ(k.imon, 1);
        const double tc = k.rw()[18];
        EXPECT_GT(tc, last);
        EXPECT_NEAR(k.y[0], std::exp(-tc), 1e-6);
        EXPECT_NEAR(k.ydot[0], -k.y[0], 1e-5);
        EXPECT_EQ(k.rw()[14], k.s.step.hu);
        EXPECT_EQ(k.rw()[15], k.s.step.h);
        EXPECT_EQ(k.rw()[9], k.s.step.order_used);
        // The corrected interpolant inside the step.
        double yi = 0.0;
        Integer iflag = -1;
        const double tm = tc - 0.5 * k.rw()[14];
        d02xkc(tm, &yi, 1, k.arr.ysave.data(), 1, 6, k.acor(), 1, tc, static_cast<Integer>(k.rw()[9]), k.rw()[14],
               k.rw()[15], &iflag, &k.s);
        EXPECT_EQ(iflag, 0);
        EXPECT_NEAR(yi, std::exp(-tm), 1e-6);
        last = tc;
        ++points;
    };
    ASSERT_EQ(c.run(2.0, 1), 0);
    EXPECT_GT(points, 5);
}

TEST(StiffDriver, TasksTwoAndThreeReturnAtTheTimeReached) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    double prev = 0.0;
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(c.run(1.0, 2), 0);
        EXPECT_GT(c.t, prev);
        EXPECT_EQ(c.t, c.rw()[12]);
        EXPECT_EQ(c.inform[1], k + 1);
        EXPECT_NEAR(c.y[0], std::exp(-c.t), 1e-5);
        prev = c.t;
    }
    ASSERT_EQ(c.run(1.0, 3), 0);
    EXPECT_GE(c.t, 1.0);
    EXPECT_EQ(c.t, c.rw()[12]);
    EXPECT_NEAR(c.y[0], std::exp(-c.t), 1e-5);
    // tout behind the last step for task 3 is refused.
    const double reached = c.t;
    EXPECT_EQ(c.run(reached - 2.0 * c.s.step.hu, 3), 1);
    EXPECT_EQ(c.t, reached);
    // Task 1 with tout inside the last step interpolates without stepping.
    const Integer steps = c.inform[1];
    ASSERT_EQ(c.run(reached - 0.5 * c.s.step.hu, 1), 0);
    EXPECT_EQ(c.inform[1], steps);
    EXPECT_NEAR(c.y[0], std::exp(-c.t), 1e-5);
}

TEST(StiffDriver, TcritIsNeverPassed) {
    // tcrit at tout, and beyond tout.
    for (double tcrit : {1.0, 1.5}) {
        SCOPED_TRACE(tcrit);
        StiffOptions o;
        o.tcrit = tcrit;
        StiffCaller c(decay(), {1.0}, 0.0, 1e-6, o);
        double furthest = 0.0;
        c.monitor = [&](StiffCaller &k) { furthest = std::max(furthest, k.rw()[18]); };
        ASSERT_EQ(c.run(1.0, 4), 0);
        EXPECT_EQ(c.t, 1.0);
        EXPECT_LE(furthest, tcrit);
        EXPECT_NEAR(c.y[0], std::exp(-1.0), 1e-5);
    }
    // Task 5 stops exactly at tcrit.
    StiffOptions o;
    o.tcrit = 0.75;
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6, o);
    Integer calls = 0;
    while (calls < 1000) {
        ASSERT_EQ(c.run(0.5, 5), 0);
        ++calls;
        if (c.t == 0.75) break;
        EXPECT_LT(c.t, 0.75);
    }
    EXPECT_EQ(c.t, 0.75);
    EXPECT_EQ(c.rw()[12], 0.75);
    EXPECT_NEAR(c.y[0], std::exp(-0.75), 1e-5);
    // tcrit between t and tout is refused.
    StiffOptions b;
    b.tcrit = 0.5;
    StiffCaller d(decay(), {1.0}, 0.0, 1e-6, b);
    EXPECT_EQ(d.run(1.0, 4), 1);
    EXPECT_EQ(d.requests.size(), 0u);
}

TEST(StiffDriver, BackwardIntegrationAndTheDirectionOfH0) {
    StiffOptions o;
    o.h0 = -0.01;
    StiffCaller c(decay(), {1.0}, 0.0, 1e-7, o);
    ASSERT_EQ(c.run(-2.0, 1), 0);
    EXPECT_EQ(c.t, -2.0);
    EXPECT_NEAR(c.y[0], std::exp(2.0), 1e-5 * std::exp(2.0));
    o.h0 = 0.01;
    StiffCaller d(decay(), {1.0}, 0.0, 1e-7, o);
    EXPECT_EQ(d.run(-2.0, 1), 1);
    EXPECT_EQ(d.t, 0.0);
    EXPECT_EQ(d.y[0], 1.0);
}

TEST(StiffDriver, StepLimitPerCall) {
    StiffOptions o;
    o.mxstep = 1;
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6, o);
    ASSERT_EQ(c.run(1.0, 1), 2);
    EXPECT_EQ(c.inform[1], 1);
    EXPECT_EQ(c.t, c.rw()[12]);
    EXPECT_NEAR(c.y[0], std::exp(-c.t), 1e-6);
    // The count starts again at every call.
    ASSERT_EQ(c.run(1.0, 1), 2);
    EXPECT_EQ(c.inform[1], 2);
}

TEST(StiffDriver, RequestedStepSize) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    ASSERT_EQ(c.run(1.0, 2), 0);
    const double t1 = c.t;
    c.rw()[7] = 2.0;
    c.rw()[8] = 0.5;
    c.requests.clear();
    ASSERT_EQ(c.run(10.0, 2), 0);
    ASSERT_GE(c.requests.size(), 1u);
    EXPECT_EQ(c.requests[0], 3);
    EXPECT_EQ(c.rw()[7], 1.0);
    // The first attempt of the step was at t1 + 0.5 (accepted or not, the
    // step made is at most that long).
    EXPECT_LE(c.t - t1, 0.5 + 1e-15);
    EXPECT_GT(c.t - t1, 0.0);
}

TEST(StiffDriver, CorrectorServicesAtAMonitorReturn) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    int stage = 0;
    double hm = 0.0;  // h el0 of the latest matrix
    double expected = 0.0;
    Integer expected_nre = 0;
    std::vector<Integer> seen;
    c.monitor = [&](StiffCaller &k) {
        if (stage == 0 && k.s.step.step_count >= 3) {
            // One evaluation: resid = g - y'.
            k.imon = 0;
            k.inln = 3;
            stage = 1;
            seen = k.requests;
            return;
        }
        if (stage == 1) {
            EXPECT_EQ(k.requests.size(), seen.size() + 2);  // one request 3, then 9
            EXPECT_EQ(k.requests[seen.size()], 3);
            EXPECT_EQ(k.imon, 0);
            EXPECT_NEAR(k.resid()[0], -k.y[0] - k.ydot[0], 1e-15);
            // The Petzold vector: resid = P^-1 (-acor), P = 1 + hm here.
            const Integer nre = k.s.driver.nre;
            const double acor = k.acor()[0];
            k.imon = 0;
            k.inln = 5;
            stage = 2;
            seen = k.requests;
            hm = k.s.driver.hel0_matrix;
            expected = -acor / (1.0 + hm);
            expected_nre = nre + 1;
            return;
        }
        if (stage == 2) {
            EXPECT_EQ(k.requests.size(), seen.size() + 1);  // no evaluation
            EXPECT_NEAR(k.resid()[0], expected, 1e-14 * std::fabs(expected) + 1e-300);
            EXPECT_EQ(k.s.driver.nre, expected_nre);
            stage = 3;
            k.imon = 1;
        }
    };
    ASSERT_EQ(c.run(1.0, 1), 0);
    EXPECT_EQ(stage, 3);
    EXPECT_NEAR(c.y[0], std::exp(-1.0), 1e-5);
}

TEST(StiffDriver, CallerStopsAndFailures) {
    struct Case {
        const char *what;
        Integer ires;       // given back at request 3 from t >= 0.5
        Integer monitor_imon;  // given back at monitor returns from the same time (0: leave)
        Integer ifail;
    };
    const Case cases[] = {
        {"stop", 2, 0, 11},
        {"monitor stop", 4, 0, 12},
        {"unacceptable", 3, 0, 7},
        {"unknown code", 7, 0, 7},
        {"failed iteration, restarts", -2, 0, 5},
        {"imon -2", 1, -2, 12},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
        double last_good = 0.0;
        bool armed = false;  // from the first monitor point at or after t = 0.5
        c.on_eval = [&](StiffCaller &cc) {
            if (armed && k.ires != 1) cc.ires = k.ires;
        };
        c.monitor = [&](StiffCaller &cc) {
            if (cc.imon == 1) last_good = cc.rw()[18];
            if (cc.rw()[18] >= 0.5) armed = true;
            if (armed && k.monitor_imon != 0) cc.imon = k.monitor_imon;
        };
        EXPECT_EQ(c.run(1.0, 1), k.ifail);
        EXPECT_TRUE(armed);
        EXPECT_EQ(c.t, c.rw()[12]);
        EXPECT_EQ(c.t, c.s.step.tn);
        EXPECT_EQ(c.y[0], c.arr.hist(0, 0));
        EXPECT_EQ(c.rw()[39], 1.0);
        if (k.ires == 7) {
            EXPECT_EQ(c.ires, 3);
        }
        // Every stop is at the last step completed.
        EXPECT_EQ(c.t, last_good);
        EXPECT_NEAR(c.y[0], std::exp(-c.t), 1e-5);
    }
}

TEST(StiffDriver, RestartsAtMonitorReturns) {
    // imon 2 restarts at order 1 from the current point; -3 with a tenth of
    // the step. Both still reach tout accurately.
    for (Integer action : {2, -3}) {
        SCOPED_TRACE(action);
        StiffCaller c(decay(), {1.0}, 0.0, 1e-7);
        int done = 0;
        double h_before = 0.0;
        c.monitor = [&](StiffCaller &k) {
            if (done == 0 && k.s.step.step_count == 10) {
                k.imon = action;
                h_before = k.s.step.h;
                done = 1;
            } else if (done == 1) {
                EXPECT_EQ(k.s.step.order_used, 1);
                done = 2;
            }
        };
        ASSERT_EQ(c.run(3.0, 1), 0);
        EXPECT_EQ(done, 2);
        EXPECT_GT(h_before, 0.0);
        EXPECT_NEAR(c.y[0], std::exp(-3.0), 1e-5);
    }
}

TEST(StiffDriver, ChangedStepAndLimitsAtAMonitorReturn) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    bool set = false;
    double largest_after = 0.0;
    c.monitor = [&](StiffCaller &k) {
        if (!set && k.s.step.step_count == 5) {
            k.imon = 3;
            k.rw()[15] = 0.001;  // next step
            k.rw()[17] = 0.01;   // hmax
            set = true;
        } else if (set) {
            largest_after = std::max(largest_after, std::fabs(k.rw()[14]));
        }
    };
    ASSERT_EQ(c.run(1.0, 1), 0);
    EXPECT_TRUE(set);
    EXPECT_LE(largest_after, 0.01 * (1 + 1e-15));
    EXPECT_NEAR(c.y[0], std::exp(-1.0), 1e-5);
    // A negative hmax given back is refused.
    StiffCaller d(decay(), {1.0}, 0.0, 1e-6);
    d.monitor = [](StiffCaller &k) {
        k.imon = 4;
        k.rw()[17] = -1.0;
    };
    EXPECT_EQ(d.run(1.0, 1), 1);
}

// Indicator 13: every step had the largest size allowed. A step rescaled to
// hmax can miss it by a rounding of the factor (y' = -y below, steps 3 to 5
// one ulp short), and far from t = 0 the step t can take differs from the
// one chosen: both still count. The results are those of indicator 0.
TEST(StiffDriver, EveryStepAtTheLargestSize) {
    StiffProblem still{1, [](double, const double *, double *g) { g[0] = 0.0; },
                       [](double, const double *, double *j) { j[0] = 0.0; }};
    struct Case {
        const char *name;
        StiffProblem p;
        double y0, rate, t0, hmax, tol;  // y = y0 exp(-rate (t - t0))
        Integer ifail, steps;
    };
    const Case cases[] = {
        {"still", still, 3.0, 0.0, 0.0, 0.25, 1e-6, 13, 4},
        {"decay", decay(), 1.0, 1.0, 0.0, 0.01, 1e-3, 13, 100},
        {"decay far from 0", decay(), 1.0, 1.0, 1000.0, 0.01, 1e-3, 13, 100},
        // hmax far above the steps the tolerance allows: not every step is
        // at it.
        {"decay, hmax large", decay(), 1.0, 1.0, 0.0, 0.3, 1e-6, 0, -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        StiffOptions o;
        o.hmax = k.hmax;
        StiffCaller c(k.p, {k.y0}, k.t0, k.tol, o);
        ASSERT_TRUE(c.setup_ok);
        const double tout = k.t0 + 1.0;
        EXPECT_EQ(c.run(tout, 1), k.ifail);
        EXPECT_EQ(c.t, tout);
        const double exact = k.y0 * std::exp(-k.rate * (c.t - k.t0));
        EXPECT_NEAR(c.y[0], exact, 10.0 * k.tol * (1.0 + exact));
        if (k.ifail != 13) continue;
        // The outputs of a completed task: the steps, the last step (hmax
        // up to the rounding of t) and the time reached (tout within a
        // rounding of the steps' sum).
        EXPECT_EQ(c.inform[1], k.steps);
        EXPECT_LE(std::fabs(c.rw()[10] - k.hmax), 2.0 * c.s.consts.eps * tout);
        EXPECT_LE(std::fabs(c.rw()[12] - tout), 1e-12 * tout);
    }
    // Task 2 never reports it.
    StiffOptions o;
    o.hmax = 0.25;
    StiffCaller d(still, {3.0}, 0.0, 1e-6, o);
    EXPECT_EQ(d.run(1.0, 2), 0);
}

TEST(StiffDriver, TooMuchAccuracy) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-300);
    c.inform.assign(12, -7);
    EXPECT_EQ(c.run(1.0, 1), 14);
    EXPECT_GT(c.rw()[13], 1.0);
    EXPECT_EQ(c.rw()[10], 0.0);
    EXPECT_EQ(c.rw()[12], 0.0);
    EXPECT_EQ(c.inform[1], 0);
    EXPECT_EQ(c.inform[8], 0);
    EXPECT_EQ(c.inform[7], -7);
    EXPECT_EQ(c.t, 0.0);
    // After some steps: indicator 3 with the solution at the time reached.
    StiffCaller d(decay(), {1.0}, 0.0, 1e-6);
    ASSERT_EQ(d.run(0.5, 1), 0);
    d.rtol = d.atol = {1e-300};
    d.rw()[7] = 1.0;
    EXPECT_EQ(d.run(1.0, 1), 3);
    EXPECT_GT(d.rw()[13], 1.0);
    EXPECT_EQ(d.t, d.rw()[12]);
}

TEST(StiffDriver, EntryCodes) {
    // Values outside 1 to 10 start a new call; 2, 6, 7 are refused; 5 ends
    // the call at once.
    for (Integer code : {-5, 42}) {
        StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
        c.irevcm = code;
        c.enter(1.0, 1);
        EXPECT_EQ(c.irevcm, 1) << code;
    }
    for (Integer code : {2, 6, 7}) {
        StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
        c.irevcm = code;
        c.enter(1.0, 1);
        EXPECT_EQ(c.irevcm, 0);
        EXPECT_EQ(c.ifail, 1);
        EXPECT_EQ(c.y[0], 1.0);
        EXPECT_EQ(c.t, 0.0);
    }
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    ASSERT_EQ(c.run(0.3, 1), 0);
    c.irevcm = 0;
    for (int k = 0; k < 6; ++k) {
        c.enter(1.0, 1);
        c.serve();
    }
    ASSERT_NE(c.irevcm, 0);
    c.irevcm = 5;
    c.enter(1.0, 1);
    EXPECT_EQ(c.irevcm, 0);
    EXPECT_EQ(c.ifail, 0);
    EXPECT_EQ(c.t, c.s.step.tn);
    EXPECT_EQ(c.y[0], c.arr.hist(0, 0));
}

TEST(StiffDriver, YChangedDuringTheFirstRequest) {
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    c.enter(1.0, 1);
    ASSERT_EQ(c.irevcm, 1);
    c.y[0] = 1.5;
    c.enter(1.0, 1);
    EXPECT_EQ(c.irevcm, 0);
    EXPECT_EQ(c.ifail, 1);
    EXPECT_EQ(c.y[0], 1.0);
    // ires 2 at the first request ends with 11 and writes nothing else.
    StiffCaller d(decay(), {1.0}, 0.0, 1e-6);
    d.enter(1.0, 1);
    d.ires = 2;
    d.rw()[12] = -5.0;
    d.enter(1.0, 1);
    EXPECT_EQ(d.ifail, 11);
    EXPECT_EQ(d.rw()[12], -5.0);
    EXPECT_EQ(d.rw()[39], 0.0);
}

TEST(StiffDriver, RefusedArguments) {
    struct Case {
        const char *what;
        std::function<void(StiffCaller &)> change;
        double tout;
        Integer itask;
    };
    const Case cases[] = {
        {"t = tout", [](StiffCaller &) {}, 0.0, 1},
        {"itask 0", [](StiffCaller &) {}, 1.0, 0},
        {"itask 6", [](StiffCaller &) {}, 1.0, 6},
        {"itol 0", [](StiffCaller &k) { k.itol = 0; }, 1.0, 1},
        {"itol 5", [](StiffCaller &k) { k.itol = 5; }, 1.0, 1},
        {"neq 0", [](StiffCaller &k) { k.neq = 0; }, 1.0, 1},
        {"neq > neqmax", [](StiffCaller &k) { k.neq = 2; }, 1.0, 1},
        {"negative rtol", [](StiffCaller &k) { k.rtol = {-1e-6}; }, 1.0, 1},
        {"negative atol", [](StiffCaller &k) { k.atol = {-1e-6}; }, 1.0, 1},
        {"NaN rtol", [](StiffCaller &k) { k.rtol = {std::nan("")}; }, 1.0, 1},
        {"negative mxstep", [](StiffCaller &k) { k.rw()[1] = -1.0; }, 1.0, 1},
        {"negative hmax", [](StiffCaller &k) { k.rw()[5] = -1.0; }, 1.0, 1},
        {"negative hmin", [](StiffCaller &k) { k.rw()[6] = -1.0; }, 1.0, 1},
        {"method 2", [](StiffCaller &k) { k.rw()[20] = 2.0; }, 1.0, 1},
        {"method 3", [](StiffCaller &k) { k.rw()[20] = 3.0; }, 1.0, 1},
        {"method 4", [](StiffCaller &k) { k.rw()[20] = 4.0; }, 1.0, 1},
        {"method 5", [](StiffCaller &k) { k.rw()[20] = 5.0; }, 1.0, 1},
        {"linear algebra 2", [](StiffCaller &k) { k.rw()[33] = 2.0; }, 1.0, 1},
        {"linear algebra 3", [](StiffCaller &k) { k.rw()[33] = 3.0; }, 1.0, 1},
        {"norm 3", [](StiffCaller &k) { k.rw()[48] = 3.0; }, 1.0, 1},
        {"continuation 2", [](StiffCaller &k) { k.rw()[39] = 2.0; }, 1.0, 1},
        {"continuation before a step", [](StiffCaller &k) { k.rw()[39] = 1.0; }, 1.0, 1},
        {"ny2dim", [](StiffCaller &k) { k.rw()[32] = 5.0; }, 1.0, 1},
        {"nwkjac", [](StiffCaller &k) { k.rw()[45] = 3.0; }, 1.0, 1},
        {"zero weight", [](StiffCaller &k) { k.rtol = {0.0}; k.atol = {0.0}; }, 1.0, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
        ASSERT_TRUE(c.setup_ok);
        k.change(c);
        c.rw()[12] = -5.0;
        EXPECT_EQ(c.run(k.tout, k.itask), 1);
        EXPECT_EQ(c.requests.size(), 0u);
        EXPECT_EQ(c.t, 0.0);
        EXPECT_EQ(c.y[0], 1.0);
        EXPECT_EQ(c.rw()[12], -5.0);
        EXPECT_EQ(c.inform[1], -7);
    }
}

TEST(StiffDriver, ContinuationChecksTheToleranceKind) {
    // Slot 39 = 1.0 and slot 7 = 1.0 skip the checks, but not that of itol.
    for (Integer itol : {0, 5, 1000}) {
        StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
        ASSERT_EQ(c.run(0.5, 1), 0);
        ASSERT_EQ(c.rw()[39], 1.0);
        ASSERT_EQ(c.rw()[7], 1.0);
        c.itol = itol;
        const double t0 = c.t, y0 = c.y[0];
        c.requests.clear();
        EXPECT_EQ(c.run(1.0, 1), 1) << itol;
        EXPECT_EQ(c.requests.size(), 0u);
        EXPECT_EQ(c.t, t0);
        EXPECT_EQ(c.y[0], y0);
    }
    // The method and matrix kinds are refused on continuation calls too.
    StiffCaller c(decay(), {1.0}, 0.0, 1e-6);
    ASSERT_EQ(c.run(0.5, 1), 0);
    c.rw()[20] = 2.0;
    EXPECT_EQ(c.run(1.0, 1), 1);
    c.rw()[20] = 1.0;
    c.rw()[33] = 3.0;
    EXPECT_EQ(c.run(1.0, 1), 1);
    c.rw()[33] = 1.0;
    EXPECT_EQ(c.run(1.0, 1), 0);
    EXPECT_NEAR(c.y[0], std::exp(-1.0), 1e-5);
}

// y' = 1 forward over negative t: a step that ends a rounding or two past
// tout must end the call by interpolation at tout, not lead to one more
// step past it.
TEST(StiffDriver, ForwardOverNegativeTimeStopsAtTout) {
    StiffProblem line{1, [](double, const double *, double *g) { g[0] = 1.0; },
                      [](double, const double *, double *j) { j[0] = 0.0; }};
    const double t0 = -1.0, tout = -0.5;
    StiffOptions o;
    o.hmax = 0.045;
    StiffCaller c(line, {0.0}, t0, 1e-6, o);
    bool aimed = false;
    double landed = 0.0;
    c.monitor = [&](StiffCaller &k) {
        if (k.imon != 1) return;
        const double tc = k.rw()[18], hs = k.rw()[15];
        if (aimed) {
            landed = tc;
            return;
        }
        if (tc + hs < tout) return;
        // Aim the next step at two roundings past tout, allowing for the
        // rescale h = hs * (hn / hs) that the step makes.
        const double target = std::nextafter(std::nextafter(tout, 0.0), 0.0);
        for (double hn = target - tc; hn > 0.0; hn = std::nextafter(hn, 1.0)) {
            const double h = hs * (hn / hs);
            if (tc + h > tout && tc + h - tout < 5e-16) {
                k.imon = 3;
                k.rw()[15] = hn;
                k.rw()[16] = k.s.step.hmin;
                k.rw()[17] = k.s.driver.hmax;
                aimed = true;
                return;
            }
            if (tc + h > target + 1e-15) break;
        }
    };
    ASSERT_EQ(c.run(tout, 1), 0);
    ASSERT_TRUE(aimed);
    EXPECT_GT(landed, tout);
    EXPECT_LT(landed - tout, 5e-16);
    EXPECT_EQ(c.t, tout);
    EXPECT_EQ(c.s.step.tn, landed);  // no further step
    EXPECT_NEAR(c.y[0], tout - t0, 1e-12);
}

TEST(StiffDriver, TraceLevelHasNoEffect) {
    StiffCaller a(decay(), {1.0}, 0.0, 1e-6), b(decay(), {1.0}, 0.0, 1e-6);
    b.itrace = 2;
    ASSERT_EQ(a.run(1.0, 1), 0);
    ASSERT_EQ(b.run(1.0, 1), 0);
    EXPECT_EQ(a.y[0], b.y[0]);
    EXPECT_EQ(a.requests, b.requests);
    d02nnm(3);
    d02nnn(a.y.data(), 1, 3, &a.s);
}

}  // namespace
