// The BDF step of the stiff integrator, driven by a test that plays the
// driver: linear problems y' = A y with diagonal A, whose corrector equation
// the test solves exactly, and hand-made corrections for the error test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ode/stiff_support.h"
#include "zorvane/d02.h"

namespace {

using stiff_test::make_state;

struct Driver {
    Integer n;
    stiff_test::Arrays arr;
    Zor_StiffState s;
    std::vector<double> y, ydot, a;
    double rtol = 1e-6, atol = 1e-6;
    Integer inln = 0, irevcm = 0;
    int handovers = 0, rejections = 0, max_order = 0;

    Driver(std::vector<double> diag, std::vector<double> y0, double h0, Integer maxord = 5, Integer norm_kind = 2,
           Integer petzld = 0)
        : n(static_cast<Integer>(diag.size())), arr(n, maxord + 1), s(make_state(n, norm_kind)), y(y0),
          ydot(diag.size()), a(diag) {
        double con[6] = {0, 0, 0, 0, 0, 0};
        Integer ifail = -1;
        d02nvc(n, maxord + 1, maxord, "Newton", petzld, con, 0.0, 0.0, 0.0, h0, 0, 0, "Average", arr.rwork.data(),
               &ifail);
        EXPECT_EQ(ifail, 0);
        for (Integer i = 0; i < n; ++i) ydot[i] = a[i] * y[i];
        s.step.h = h0;
        s.step.first_step_bound = 1e6;
        s.step.step_mode = -1;
    }

    void weights() {
        for (Integer i = 0; i < n; ++i) arr.ewt()[i] = 1.0 / (rtol * std::fabs(y[i]) + atol);
    }

    void call() {
        Zor_StiffStep &S = s.step;
        d02nmx(n, y.data(), arr.ysave.data(), arr.neqmax, arr.ewt(), ydot.data(), arr.resid(), arr.acor(), &inln,
               &S.step_mode, &S.el0, &S.h, &S.tn, &S.hmin, &S.hmax_inv, arr.dmask(), arr.rwork.data(), &irevcm, &s);
    }

    // The exact solution of the corrector equation of a linear problem.
    void correct() {
        const double hel0 = s.step.h * s.step.el0;
        for (Integer i = 0; i < n; ++i) {
            const double c = hel0 * (a[i] * y[i] - ydot[i]) / (1.0 - hel0 * a[i]);
            arr.acor()[i] = c;
            y[i] += c;
            ydot[i] += c / hel0;
        }
    }

    // Starts a step (or answers a rejection) until a prediction is handed
    // over or the step ends; true when a prediction waits.
    bool advance() {
        for (int guard = 0; guard < 100; ++guard) {
            call();
            if (irevcm == 10) {
                ++rejections;
                continue;
            }
            if (s.step.step_mode != 0) return false;
            if (inln == 1 || inln == 2 || inln == 6) {
                ++handovers;
                return true;
            }
            ADD_FAILURE() << "unexpected inln " << inln;
            return false;
        }
        ADD_FAILURE() << "no progress";
        return false;
    }

    // One whole step; returns the step's result.
    Integer step() {
        weights();
        if (s.step.step_mode == 0) s.step.step_mode = 1;
        inln = 0;
        irevcm = 0;
        while (advance()) {
            correct();
            inln = 1;
            if (s.step.petzold) {
                call();
                EXPECT_EQ(inln, 5);
                for (Integer i = 0; i < n; ++i) arr.resid()[i] = arr.acor()[i];
            }
        }
        if (s.step.step_mode == 1) {
            ++s.step.step_count;
            max_order = std::max<int>(max_order, s.step.order_used);
        }
        return s.step.step_mode;
    }

    double &hist(Integer i, Integer j) { return arr.hist(i, j); }
};

TEST(StiffStep, DecayFollowsTheTolerance) {
    double previous = 0.0;
    for (double tol : {1e-4, 1e-6, 1e-8}) {
        SCOPED_TRACE(tol);
        Driver d({-1.0}, {1.0}, 1e-4);
        d.rtol = d.atol = tol;
        int steps = 0;
        while (d.s.step.tn < 3.0 && steps < 2000) {
            ASSERT_EQ(d.step(), 1);
            ++steps;
        }
        const double err = std::fabs(d.y[0] - std::exp(-d.s.step.tn));
        EXPECT_LT(err, 20 * tol);
        EXPECT_GE(d.max_order, 3);
        EXPECT_NEAR(d.s.step.hu, d.s.step.tn - d.s.step.t_saved, 1e-14 * d.s.step.tn);
        // The history at tn is the solution and its scaled derivative.
        EXPECT_NEAR(d.hist(0, 1), -d.s.step.h * d.y[0], 20 * tol * std::fabs(d.s.step.h));
        if (previous > 0) {
            EXPECT_LT(err, previous);
        }
        previous = err;
    }
}

TEST(StiffStep, StiffComponentDoesNotLimitTheStep) {
    Driver d({-1.0, -1e4}, {1.0, 1.0}, 1e-6);
    d.rtol = 1e-4;
    int steps = 0;
    while (d.s.step.tn < 10.0 && steps < 5000) {
        ASSERT_EQ(d.step(), 1);
        ++steps;
    }
    EXPECT_LT(steps, 300);
    EXPECT_GT(std::fabs(d.s.step.hu), 100 * 2.0 / 1e4);
    EXPECT_NEAR(d.y[0], std::exp(-d.s.step.tn), 1e-3 * std::exp(-d.s.step.tn) + 1e-5);
    EXPECT_LT(std::fabs(d.y[1]), 1e-5);
}

TEST(StiffStep, FirstStepGrowsToTheBound) {
    // y' = 0: every correction is zero, so the first step is redone with
    // 1000 times the step until the bound is met exactly.
    Driver d({0.0}, {1.0}, 1e-6);
    d.s.step.first_step_bound = 0.5;
    ASSERT_EQ(d.step(), 1);
    EXPECT_EQ(d.handovers, 3);  // 1e-6, 1e-3, then the bound
    EXPECT_EQ(d.rejections, 0);
    EXPECT_EQ(d.s.step.hu, 0.5);
    EXPECT_EQ(d.s.step.tn, 0.5);
    EXPECT_EQ(d.y[0], 1.0);
    // The next step keeps the size while the order review is one step away.
    EXPECT_EQ(d.s.step.h, 0.5);
    // A bound that a negative step meets.
    Driver b({0.0}, {1.0}, -1e-6);
    b.s.step.first_step_bound = 0.25;
    ASSERT_EQ(b.step(), 1);
    EXPECT_EQ(b.s.step.hu, -0.25);
}

TEST(StiffStep, MaxordOneNeverRaisesTheOrder) {
    Driver d({-1.0}, {1.0}, 1e-3, 1);
    d.arr.ysave.resize(d.arr.ysave.size() + 1, 123.0);  // a guard column entry
    for (int k = 0; k < 50; ++k) ASSERT_EQ(d.step(), 1);
    EXPECT_EQ(d.max_order, 1);
    EXPECT_EQ(d.s.step.order, 1);
    EXPECT_EQ(d.arr.ysave.back(), 123.0);
    EXPECT_NEAR(d.y[0], std::exp(-d.s.step.tn), 1e-3);
}

TEST(StiffStep, RatioBelowThresholdKeepsTheStep) {
    // Order 1 only, so every accepted step is reviewed: rho = 1/(1.2
    // sqrt(dsm0)); dsm0 = |acor| / 2 with unit weights and the maximum norm.
    struct Case {
        double dsm0;
        bool changes;
    };
    for (const Case c : {Case{0.63, false}, Case{0.5, true}}) {
        SCOPED_TRACE(c.dsm0);
        Driver d({0.0}, {1.0}, 0.1, 1, 1);
        ASSERT_TRUE(d.advance());
        for (Integer i = 0; i < 1; ++i) d.arr.ewt()[i] = 1.0;
        d.arr.acor()[0] = 2.0 * c.dsm0;
        d.inln = 1;
        d.call();
        ASSERT_EQ(d.s.step.step_mode, 1);
        const double rho = 1.0 / (1.2 * std::sqrt(c.dsm0) + 1.2 * 0.000001);
        if (c.changes) {
            EXPECT_DOUBLE_EQ(d.s.step.h, 0.1 * rho);
            EXPECT_EQ(d.s.step.growth_limit, 10.0);
        } else {
            EXPECT_EQ(d.s.step.h, 0.1);
            EXPECT_EQ(d.s.step.steps_to_change, 3);
        }
        // The finished step leaves the scaled error estimate.
        EXPECT_DOUBLE_EQ(d.arr.acor()[0], -2.0 * c.dsm0 / 2.0);
    }
}

TEST(StiffStep, ErrorTestFailuresCutTheStep) {
    Driver d({-1.0}, {1.0}, 0.1, 5, 1);
    std::vector<double> hs{d.s.step.h};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(d.advance());
        d.arr.ewt()[0] = 1.0;
        d.arr.acor()[0] = 3.0;  // dsm0 = 1.5 at order 1
        d.inln = 1;
        d.call();
        if (k < 3) {
            ASSERT_EQ(d.irevcm, 10);
            EXPECT_EQ(d.s.step.tn, 0.0);
            hs.push_back(d.s.step.h);
        }
    }
    EXPECT_EQ(d.irevcm, 0);
    EXPECT_EQ(d.s.step.step_mode, -1);
    EXPECT_EQ(d.arr.acor()[0], 0.0);
    EXPECT_EQ(d.s.step.tn, 0.0);
    EXPECT_NEAR(d.hist(0, 0), 1.0, 1e-15);
    EXPECT_NEAR(d.hist(0, 1), -d.s.step.h, 1e-15);
    EXPECT_DOUBLE_EQ(hs[1] / hs[0], 1.0 / (1.2 * std::sqrt(1.5) + 1.2e-6));
    EXPECT_DOUBLE_EQ(hs[2] / hs[1], 0.2);
    EXPECT_DOUBLE_EQ(hs[3] / hs[2], 0.2);
}

TEST(StiffStep, ConvergenceFailures) {
    struct Case {
        Integer inln;
        int calls;  // failures until the step ends
        Integer status;
    };
    const Case cases[] = {{-1, 5, -5}, {-3, 5, -4}, {2, 5, -2}, {-2, 1, -3}, {-4, 1, -3}, {-5, 1, -7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inln);
        Driver d({-1.0}, {1.0}, 0.1);
        ASSERT_TRUE(d.advance());
        for (int k = 0; k < c.calls; ++k) {
            ASSERT_EQ(d.inln, 1);
            const double h = d.s.step.h;
            d.inln = c.inln;
            d.call();
            if (k + 1 < c.calls) {
                // Non-convergence with a fresh matrix asks for a call with
                // 10; the others predict again at once.
                ASSERT_EQ(d.irevcm, c.inln == 2 ? 10 : 0);
                if (d.irevcm == 10) d.call();
                EXPECT_EQ(d.s.step.step_mode, 0);
                EXPECT_DOUBLE_EQ(d.s.step.h, 0.25 * h);
                EXPECT_DOUBLE_EQ(d.s.step.tn, d.s.step.h);
            }
        }
        EXPECT_EQ(d.s.step.step_mode, c.status);
        EXPECT_EQ(d.irevcm, 0);
        EXPECT_EQ(d.s.step.tn, 0.0);
        EXPECT_EQ(d.arr.acor()[0], 0.0);
        EXPECT_EQ(d.s.step.conv_failures, c.inln == -5 ? 0 : c.calls);
    }
}

TEST(StiffStep, OldMatrixFailureRetriesThePredictionWithANewMatrix) {
    Driver d({-1.0}, {1.0}, 1e-3);
    for (int k = 0; k < 3; ++k) ASSERT_EQ(d.step(), 1);
    d.inln = 0;
    ASSERT_TRUE(d.advance());
    ASSERT_EQ(d.inln, 2);
    const double tn = d.s.step.tn, y0 = d.y[0];
    d.inln = 2;
    d.call();
    EXPECT_EQ(d.irevcm, 10);
    EXPECT_EQ(d.s.step.step_begun, 0);
    EXPECT_EQ(d.y[0], y0);
    d.call();
    EXPECT_EQ(d.irevcm, 0);
    EXPECT_EQ(d.inln, 1);
    EXPECT_EQ(d.s.step.tn, tn);  // the same prediction
    EXPECT_EQ(d.s.step.conv_failures, 0);
}

TEST(StiffStep, CallerChangesTheStepSize) {
    struct Case {
        double factor, hmin_factor, hmax_factor;  // hmax_factor 0: no bound
        double expect;                             // new h over saved h
    };
    // Capped by the growth limit (10 after a change); by hmax; hmin ignored.
    const Case cases[] = {{100.0, 0.0, 0.0, 10.0}, {100.0, 0.0, 2.0, 2.0}, {1e-3, 0.5, 0.0, 1e-3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.factor);
        Driver d({-1.0}, {1.0}, 1e-3);
        for (int k = 0; k < 4; ++k) ASSERT_EQ(d.step(), 1);
        d.s.step.growth_limit = 10.0;
        const double hs = d.s.step.h;
        const Integer q = d.s.step.order;
        std::vector<double> col(q + 1);
        for (Integer j = 0; j <= q; ++j) col[j] = d.hist(0, j);
        d.s.step.h = hs * c.factor;
        d.s.step.hmin = hs * c.hmin_factor;
        d.s.step.hmax_inv = c.hmax_factor > 0 ? 1.0 / (hs * c.hmax_factor) : 0.0;
        d.s.step.step_mode = 3;
        d.inln = 0;
        const double t_before = d.s.step.tn;
        ASSERT_TRUE(d.advance());
        EXPECT_DOUBLE_EQ(d.s.step.h_planned, hs * c.expect);
        // The step is the one t took, within a rounding of t of the one
        // chosen, and the predicted y is the history rescaled to it, summed.
        const double taken = d.s.step.tn - t_before;
        EXPECT_EQ(d.s.step.h, taken);
        EXPECT_LE(std::fabs(taken - d.s.step.h_planned), d.s.consts.eps * std::fabs(d.s.step.tn));
        double pred = 0.0, r = 1.0;
        for (Integer j = 0; j <= q; ++j, r *= taken / hs) pred += col[j] * r;
        EXPECT_NEAR(d.y[0], pred, 1e-14);
    }
}

TEST(StiffStep, IdenticallyZeroComponentsInTheErrorTest) {
    // Root-mean-square norm, unit weights: the masked correction {0, -b}
    // gives dsm0 = b / sqrt(2) / 2 = 0.9, the full one about 1.27.
    const double b = 1.8 * std::sqrt(2.0);
    for (double start : {0.0, 1.0}) {
        SCOPED_TRACE(start);
        Driver d({-1.0, -1.0}, {start, start}, 0.1);
        ASSERT_TRUE(d.advance());
        d.arr.ewt()[0] = d.arr.ewt()[1] = 1.0;
        d.arr.acor()[0] = 0.99 * b;
        d.arr.acor()[1] = -b;
        d.inln = 1;
        d.call();
        if (start == 0.0) {
            EXPECT_EQ(d.s.step.step_mode, 1);
            EXPECT_EQ(d.s.step.zero_count, 0);
            EXPECT_TRUE(d.s.step.all_nonzero);
        } else {
            EXPECT_EQ(d.irevcm, 10);
        }
    }
    // Starting at zero with all corrections zero, the steps pass.
    Driver z({-1.0, -1.0}, {0.0, 0.0}, 0.1);
    for (int k = 0; k < 5; ++k) ASSERT_EQ(z.step(), 1);
    EXPECT_TRUE(z.s.step.all_zero);
    EXPECT_EQ(z.y[0], 0.0);
}

TEST(StiffStep, PetzoldVectorDecidesTheTest) {
    struct Case {
        double acor, petzold;
        bool pass;
    };
    for (const Case c : {Case{3.0, 0.5, true}, Case{0.5, 3.0, false}}) {
        Driver d({-1.0}, {1.0}, 0.1, 5, 1, 1);
        ASSERT_TRUE(d.advance());
        d.arr.ewt()[0] = 1.0;
        d.arr.acor()[0] = c.acor;
        d.inln = 1;
        d.call();
        ASSERT_EQ(d.inln, 5);
        ASSERT_EQ(d.s.step.step_mode, 0);
        d.arr.resid()[0] = c.petzold;
        d.call();
        if (c.pass) {
            EXPECT_EQ(d.s.step.step_mode, 1);
        }
        else EXPECT_EQ(d.irevcm, 10);
    }
}

TEST(StiffStep, FewerEquationsClearTheRows) {
    Driver d({-1.0, -2.0}, {1.0, 1.0}, 1e-3);
    for (int k = 0; k < 5; ++k) ASSERT_EQ(d.step(), 1);
    const Integer q = d.s.step.order;
    d.n = 1;
    d.s.step.step_mode = 2;
    d.inln = 0;
    ASSERT_TRUE(d.advance());
    EXPECT_EQ(d.inln, 1);  // a new matrix after the change
    for (Integer j = 0; j <= q; ++j) EXPECT_EQ(d.hist(1, j), 0.0) << j;
    for (int k = 0; k < 5; ++k) {
        d.correct();
        d.inln = 1;
        d.call();
        if (d.s.step.step_mode == 1) break;
    }
    EXPECT_EQ(d.s.step.n, 1);
}

}  // namespace
