// The Adams predictor-corrector step and its starting step, driven by the
// tests themselves (they serve the step's requests as the integration
// driver does).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "adams_support.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using adams_test::Driver;
using adams_test::Record;
using adams_test::StepLog;

TEST(AdamsStep, MaximumNorm) {
    const double v[] = {1.0, -7.5, 3.0, -0.0};
    EXPECT_EQ(d02qfn(v, 4), 7.5);
    EXPECT_EQ(d02qfn(v, 1), 1.0);
    EXPECT_EQ(d02qfn(v, 0), 0.0);
    EXPECT_EQ(d02qfn(nullptr, -2), 0.0);
}

// y' = 0 from y = 0: no derivative information at all, so the starting
// step is the whole distance to the end point; one equation makes two
// perturbations, more make three.
TEST(AdamsStep, StartingStepOfAZeroSolution) {
    struct Case {
        Integer neq;
        std::vector<Integer> start_requests;
    };
    for (const Case &c : {Case{1, {3, 4, 5}}, Case{2, {3, 4, 5, 4}}, Case{5, {3, 4, 5, 4}}}) {
        Record r;
        ASSERT_EQ(adams_test::setup(r, c.neq, {1e-6}, {1e-8}), ZE_NOERROR);
        Driver d(r, [](double, const double *, double *yp) { yp[0] = 0.0; });
        Driver zero(r, [&](double, const double *, double *yp) { std::fill(yp, yp + c.neq, 0.0); });
        zero.start(1.0, std::vector<double>(c.neq, 0.0), 3.5);
        StepLog log;
        ASSERT_TRUE(zero.step(&log));
        ASSERT_GE(log.requests.size(), c.start_requests.size());
        EXPECT_EQ(std::vector<Integer>(log.requests.begin(), log.requests.begin() + c.start_requests.size()),
                  c.start_requests)
            << c.neq;
        EXPECT_EQ(log.h_used, 2.5) << c.neq;  // |b - a|
        EXPECT_EQ(r->tcurr, 3.5) << c.neq;
        EXPECT_EQ(r->step.start, FALSE);
    }
}

// The starting step on its own, backwards: the same estimate with the
// sign of the direction; an equation whose solution has a scale.
TEST(AdamsStep, StartingStepDirectionAndSize) {
    for (double dir : {1.0, -1.0}) {
        Record r;
        ASSERT_EQ(adams_test::setup(r, 1, {1e-6}, {1e-6}), ZE_NOERROR);
        // y' = -50 y from y = 1: the step resolves the decay, far below the range.
        Driver d(r, [](double, const double *y, double *yp) { yp[0] = -50.0 * y[0]; });
        d.start(0.0, {1.0}, 10.0 * dir);
        StepLog log;
        ASSERT_TRUE(d.step(&log));
        EXPECT_EQ(log.requests[0], 3);
        EXPECT_EQ(std::signbit(log.h_used), dir < 0.0);
        EXPECT_GT(std::fabs(log.h_used), 1e-6);
        EXPECT_LT(std::fabs(log.h_used), 1e-2);
    }
}

// y' = 1: every error estimate vanishes. The first step raises the order
// to 2, the second lowers it to 1 and ends the first phase; from then on
// every step succeeds at order 1 and doubles the step size.
TEST(AdamsStep, ConstantDerivative) {
    Record r;
    ASSERT_EQ(adams_test::setup(r, 1, {1e-6}, {1e-6}), ZE_NOERROR);
    Driver d(r, [](double, const double *, double *yp) { yp[0] = 1.0; });
    d.start(0.0, {0.0}, 1.0);
    StepLog first, second;
    ASSERT_TRUE(d.step(&first));
    EXPECT_EQ(first.k_used, 1);
    EXPECT_EQ(first.k_next, 2);
    EXPECT_EQ(r->step.phase1, TRUE);
    ASSERT_TRUE(d.step(&second));
    EXPECT_EQ(second.k_used, 2);
    EXPECT_EQ(second.k_next, 1);
    EXPECT_EQ(r->step.phase1, FALSE);
    EXPECT_EQ(second.h_used, 2.0 * first.h_used);
    double h = second.h_used;
    for (int i = 0; i < 20; ++i) {
        StepLog log;
        ASSERT_TRUE(d.step(&log));
        EXPECT_EQ(log.k_used, 1) << i;
        EXPECT_EQ(log.h_used, 2.0 * h) << i;
        EXPECT_EQ(log.rejections, 0) << i;
        EXPECT_EQ(log.requests, (std::vector<Integer>{6, 7})) << i;  // two evaluations per step
        h = log.h_used;
    }
    EXPECT_EQ(r->nfail, 0);
    EXPECT_EQ(r->nsucc, 22);
    EXPECT_DOUBLE_EQ(d.y_curr()[0], r->tcurr);
}

// Tolerances below the rounding level: the step refuses before anything is
// evaluated and says how much larger the tolerances must be.
TEST(AdamsStep, ToleranceBelowRoundingLevel) {
    Record r;
    ASSERT_EQ(adams_test::setup(r, 2, {1e-6}, {1e-6}), ZE_NOERROR);
    Integer calls = 0;
    Driver d(r, [&](double, const double *, double *yp) { yp[0] = yp[1] = 1.0, ++calls; });
    d.start(0.0, {1.0, -2.0}, 1.0);
    calls = 0;
    double *wt = d.work(3);
    wt[0] = 1e-17, wt[1] = 4e-17;
    Zor_AdamsOptions &o = d.opt();
    o.tolfac = 1.0;
    StepLog log;
    d.serve(0, &log);
    const double u = x02ajc();
    const double rlev = 2.0 * u * std::sqrt(std::pow(1.0 / 1e-17, 2) + std::pow(-2.0 / 4e-17, 2));
    EXPECT_EQ(o.crash, TRUE);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.requests.empty());
    const double tolfac = 2.0 * rlev * (1.0 + 4.0 * u);
    EXPECT_NEAR(o.tolfac, tolfac, 1e-14 * tolfac);
    EXPECT_EQ(r->step.start, TRUE);  // nothing was started
}

// A step size below 4u|x| is refused and set to 4u|x|.
TEST(AdamsStep, StepSizeBelowThePrecision) {
    Record r;
    ASSERT_EQ(adams_test::setup(r, 1, {1e-6}, {1e-6}), ZE_NOERROR);
    Driver d(r, [](double, const double *, double *yp) { yp[0] = 1.0; });
    d.start(1e6, {0.0}, 2e6);
    d.opt().hnext = -1e-12;
    StepLog log;
    EXPECT_FALSE(d.step(&log));
    EXPECT_TRUE(log.requests.empty());
    EXPECT_EQ(d.opt().hnext, -4.0 * x02ajc() * 1e6);
}

// The solutions against closed forms over tolerances from 1e-4 to 1e-12:
// the global error follows the tolerance.
TEST(AdamsStep, AccuracyFollowsTheTolerance) {
    struct Problem {
        const char *name;
        Integer neq;
        adams_test::Rhs f;
        std::vector<double> y0;
        double tend;
        std::vector<double> exact;  // at tend
    };
    const double te = 10.0;
    const std::vector<Problem> problems = {
        {"decay", 1, [](double, const double *y, double *yp) { yp[0] = -y[0]; }, {1.0}, te, {std::exp(-te)}},
        {"y cos t", 1, [](double t, const double *y, double *yp) { yp[0] = y[0] * std::cos(t); }, {1.0}, te,
         {std::exp(std::sin(te))}},
        {"oscillator", 2,
         [](double, const double *y, double *yp) {
             yp[0] = y[1];
             yp[1] = -y[0];
         },
         {0.0, 1.0}, te, {std::sin(te), std::cos(te)}},
    };
    for (const Problem &p : problems) {
        std::vector<double> errs;
        for (double tol = 1e-4; tol >= 0.99e-12; tol /= 100.0) {
            Record r;
            ASSERT_EQ(adams_test::setup(r, p.neq, {tol}, {tol}), ZE_NOERROR);
            Driver d(r, p.f);
            d.start(0.0, p.y0, p.tend);
            std::vector<double> y, yp;
            ASSERT_TRUE(d.integrate(p.tend, &y, &yp)) << p.name << " " << tol;
            double err = 0.0;
            for (Integer i = 0; i < p.neq; ++i) err = zor::test::worst(err, std::fabs(y[i] - p.exact[i]));
            errs.push_back(err);
            // Within a modest factor of the tolerance.
            EXPECT_LT(err, 200.0 * tol) << p.name << " tol " << tol;
            EXPECT_GT(r->nsucc, 5) << p.name;
            EXPECT_LE(r->step.kold, 12);
        }
        // The error is proportional to the tolerance: the least-squares slope
        // of log(error) against log(tolerance) is close to 1.
        double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
        const double m = static_cast<double>(errs.size());
        for (std::size_t i = 0; i < errs.size(); ++i) {
            const double x = -4.0 - 2.0 * static_cast<double>(i), y = std::log10(errs[i]);
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx);
        EXPECT_GT(slope, 0.85) << p.name;
        EXPECT_LT(slope, 1.2) << p.name;
    }
}

// Tightening the tolerance in the middle of a run makes the step reject
// itself: after three rejections in a row the next attempt is of order 1,
// and a rejected step leaves the point where it was.
TEST(AdamsStep, RepeatedRejections) {
    Record r;
    ASSERT_EQ(adams_test::setup(r, 1, {1e-3}, {1e-3}), ZE_NOERROR);
    Driver d(r, [](double t, const double *y, double *yp) { yp[0] = y[0] * std::cos(t); });
    d.start(0.0, {1.0}, 20.0);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(d.step());
    ASSERT_GT(r->step.kold, 1);
    r->rtol[0] = r->atol[0] = 1e-13;
    const double x0 = r->tcurr;
    const Integer nfail_before = r->nfail;
    std::vector<Integer> orders_tried;
    std::vector<double> points;
    StepLog log;
    ASSERT_TRUE(d.step(&log, [&](Integer req) {
        if (req == 6) orders_tried.push_back(r->step.k);
        if (req == 8) points.push_back(r->step.xold);
    }));
    ASSERT_GE(log.rejections, 3);
    ASSERT_EQ(static_cast<Integer>(orders_tried.size()), log.rejections + 1);
    EXPECT_EQ(orders_tried[3], 1);
    for (double p : points) EXPECT_EQ(p, x0);  // every attempt started from the same point
    EXPECT_EQ(r->step.xold, x0);
    EXPECT_EQ(r->nfail, nfail_before + log.rejections);
    // The run goes on to the end at the tighter tolerance.
    std::vector<double> y, yp;
    ASSERT_TRUE(d.integrate(20.0, &y, &yp));
}

// The step's integration coefficients after order and step-size changes
// agree with coefficients formed afresh from the step sizes of the history,
// without any of the reuse the step makes of earlier steps' values.
TEST(AdamsStep, CoefficientsAgreeWithAFreshRecurrence) {
    Record r;
    ASSERT_EQ(adams_test::setup(r, 2, {1e-9}, {1e-9}), ZE_NOERROR);
    Driver d(r, [](double t, const double *y, double *yp) {
        yp[0] = y[1] * std::cos(t);
        yp[1] = -y[0] + 0.1 * std::sin(3.0 * t);
    });
    d.start(0.0, {1.0, 0.0}, 40.0);
    int checked = 0, raised = 0, lowered = 0, reuse = 0;
    Integer last_k = 0;
    for (int step = 0; step < 400 && r->tcurr < 40.0; ++step) {
        ASSERT_TRUE(d.step(nullptr, [&](Integer req) {
            if (req != 6) return;  // the coefficients of the attempt are formed
            const Zor_AdamsStep &s = r->step;
            const Integer k = s.k, kp1 = k + 1, kp2 = k + 2;
            const double h = r->hnext;
            // W[i][q]: the coefficient vector after i-2 reductions.
            double W[16][17] = {};
            for (Integer q = 1; q <= 15; ++q) W[2][q] = 1.0 / static_cast<double>(q * (q + 1));
            for (Integer i = 3; i <= kp1; ++i) {
                const double al = h / s.psi[i - 2];
                for (Integer q = 1; q <= 16 - i; ++q) W[i][q] = W[i - 1][q] - al * W[i - 1][q + 1];
            }
            const double tol = 1e-12;
            EXPECT_EQ(s.g[0], 1.0);
            EXPECT_EQ(s.g[1], 0.5);
            for (Integer i = 3; i <= kp1; ++i)
                EXPECT_NEAR(s.g[i - 1], W[i][1], tol * std::fabs(W[i][1])) << "g " << i << " k " << k;
            // The working vector is formed only when the history changed
            // within the order (k >= ns); otherwise the step reuses it as is.
            for (Integer q = 1; q <= k && k >= s.ns; ++q) {
                const double want = W[std::max<Integer>(kp2 - q, 2)][q];
                EXPECT_NEAR(s.w[q - 1], want, tol * std::fabs(want)) << "w " << q << " k " << k;
            }
            for (Integer j = 1; j <= std::min(s.kgi, k); ++j)
                EXPECT_NEAR(s.gi[j - 1], W[j + 1][2], tol * std::fabs(W[j + 1][2])) << "gi " << j << " k " << k;
            for (Integer i = 1; i <= k; ++i) {
                const double want = h / s.psi[i - 1];
                if (i >= 2) {
                    EXPECT_NEAR(s.alpha[i - 1], want, tol * want) << "alpha " << i;
                }
            }
            if (s.ivc > 0) ++reuse;
            ++checked;
        }));
        if (r->step.kold > last_k && last_k != 0) ++raised;
        if (r->step.kold < last_k) ++lowered;
        last_k = r->step.kold;
    }
    EXPECT_GT(checked, 50);
    EXPECT_GT(raised, 3);
    EXPECT_GT(lowered, 0);
    EXPECT_GT(reuse, 0);  // the stack of reusable coefficients was used
}

// Second opinions: the van der Pol equation against a high-precision
// solution (inside steps, through the interpolant), and every problem
// against another variable-order Adams code at equal tolerances: a
// comparable number of steps and an error of the same order.
TEST(AdamsStep, AgreesWithOtherIntegrators) {
    const auto rows = zor::test::read_reference_table("adams_reference.txt");
    ASSERT_FALSE(rows.empty());
    auto vdp = [](double, const double *y, double *yp) {
        yp[0] = y[1];
        yp[1] = (1.0 - y[0] * y[0]) * y[1] - y[0];
    };
    struct Problem {
        Integer neq;
        adams_test::Rhs f;
        std::vector<double> y0;
        double tend;
        std::vector<double> exact;
    };
    std::map<std::string, Problem> problems = {
        {"decay", {1, [](double, const double *y, double *yp) { yp[0] = -y[0]; }, {1.0}, 10.0, {std::exp(-10.0)}}},
        {"ycos",
         {1, [](double t, const double *y, double *yp) { yp[0] = y[0] * std::cos(t); }, {1.0}, 10.0,
          {std::exp(std::sin(10.0))}}},
        {"oscillator",
         {2,
          [](double, const double *y, double *yp) {
              yp[0] = y[1];
              yp[1] = -y[0];
          },
          {0.0, 1.0}, 10.0, {std::sin(10.0), std::cos(10.0)}}},
        {"vdp", {2, vdp, {2.0, 0.0}, 5.0, {}}},
    };
    // The high-precision van der Pol values.
    Record r;
    ASSERT_EQ(adams_test::setup(r, 2, {1e-11}, {1e-11}), ZE_NOERROR);
    Driver d(r, vdp);
    d.start(0.0, {2.0, 0.0}, 5.0);
    int vdp_rows = 0;
    for (const auto &row : rows) {
        if (row.text(0) != "vdp") continue;
        const double t = row.real(1);
        std::vector<double> y, yp;
        ASSERT_TRUE(d.integrate(t, &y, &yp));
        EXPECT_NEAR(y[0], row.real(2), 1e-9) << t;
        EXPECT_NEAR(y[1], row.real(3), 1e-9) << t;
        if (t == 5.0) problems["vdp"].exact = {row.real(2), row.real(3)};
        ++vdp_rows;
    }
    EXPECT_EQ(vdp_rows, 3);
    int compared = 0;
    for (const auto &row : rows) {
        if (row.text(0) != "lsoda") continue;
        const Problem &p = problems.at(row.text(1));
        const double tol = row.real(2), their_err = row.real(4);
        const long their_steps = row.integer(3);
        Record rr;
        ASSERT_EQ(adams_test::setup(rr, p.neq, {tol}, {tol}), ZE_NOERROR);
        Driver dd(rr, p.f);
        dd.start(0.0, p.y0, p.tend);
        std::vector<double> y, yp;
        ASSERT_TRUE(dd.integrate(p.tend, &y, &yp));
        double err = 0.0;
        for (Integer i = 0; i < p.neq; ++i) err = zor::test::worst(err, std::fabs(y[i] - p.exact[i]));
        const double ratio = static_cast<double>(rr->nsucc + rr->nfail) / static_cast<double>(their_steps);
        EXPECT_GT(ratio, 0.4) << row.text(1) << " " << tol;
        EXPECT_LT(ratio, 2.5) << row.text(1) << " " << tol;
        EXPECT_LT(err, 30.0 * their_err + tol) << row.text(1) << " " << tol;
        ++compared;
    }
    EXPECT_EQ(compared, 20);
}

// Tolerances within a factor 100 of the rounding level: the predictor and
// corrector carry their rounding errors in phi columns 16 and 15, and the
// solution stays accurate to about the tolerance.
TEST(AdamsStep, RoundingCompensationNearTheRoundingLevel) {
    for (double rtol : {1e-14, 1e-10}) {
        Record r;
        ASSERT_EQ(adams_test::setup(r, 1, {rtol}, {0.0}), ZE_NOERROR);
        Driver d(r, [](double t, const double *y, double *yp) { yp[0] = y[0] * std::cos(t); });
        d.start(0.0, {1.0}, 10.0);
        ASSERT_TRUE(d.step());
        const bool near = rtol < 1e-12;
        EXPECT_EQ(r->step.nornd, near ? FALSE : TRUE) << rtol;
        std::vector<double> y, yp;
        ASSERT_TRUE(d.integrate(10.0, &y, &yp));
        const double exact = std::exp(std::sin(10.0));
        EXPECT_NEAR(y[0], exact, 100.0 * rtol * exact) << rtol;
        if (near) {
            double c15 = 0.0;
            for (std::size_t i = 0; i < d.n(); ++i) c15 = std::max(c15, std::fabs(d.phi()[14 * d.n() + i]));
            EXPECT_GT(c15, 0.0);  // the compensation is in use
        }
    }
}

}  // namespace
