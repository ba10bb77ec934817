// The stiff integrator's tasks over several calls: output times before a
// critical time, each call going on from where the last one left the
// integration, and the caller's largest step in every task. References are
// closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ode/stiff_caller.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

using stiff_test::StiffCaller;
using stiff_test::StiffOptions;
using stiff_test::StiffProblem;

// y' = -(y - 1), y(0) = 2: y = 1 + exp(-t).
StiffProblem relaxing() {
    return {1, [](double, const double *y, double *g) { g[0] = -(y[0] - 1.0); },
            [](double, const double *, double *j) { j[0] = -1.0; }};
}

// y' = A (y - c) with A = Q diag(-lambda) Q, Q = I - 2 v v^T / v^T v the
// reflection in v = (1, 2, ..., 10), rates lambda_k = 10^(4k/9) from 1 to
// 1e4, c_i = 1: y(t) = c + Q diag(exp(-lambda t)) Q (y0 - c).
struct Linear10 {
    static constexpr int kN = 10;
    double q[kN][kN], a[kN][kN], rate[kN];
    Linear10() {
        double vv = 0.0;
        for (int i = 0; i < kN; ++i) vv += (i + 1.0) * (i + 1.0);
        for (int i = 0; i < kN; ++i) {
            rate[i] = std::pow(10.0, 4.0 * i / 9.0);
            for (int j = 0; j < kN; ++j) q[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * (i + 1.0) * (j + 1.0) / vv;
        }
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j) {
                double s = 0.0;
                for (int k = 0; k < kN; ++k) s -= q[i][k] * rate[k] * q[k][j];
                a[i][j] = s;
            }
    }
    std::vector<double> y0() const {
        std::vector<double> y(kN);
        for (int i = 0; i < kN; ++i) y[i] = 1.0 + (i % 2 == 0 ? 1.0 : -0.5) * (1.0 + 0.1 * i);
        return y;
    }
    std::vector<double> exact(double t) const {
        const std::vector<double> y = y0();
        double w[kN];
        for (int k = 0; k < kN; ++k) {
            double s = 0.0;
            for (int j = 0; j < kN; ++j) s += q[k][j] * (y[j] - 1.0);
            w[k] = s * std::exp(-rate[k] * t);
        }
        std::vector<double> out(kN);
        for (int i = 0; i < kN; ++i) {
            double s = 1.0;
            for (int k = 0; k < kN; ++k) s += q[i][k] * w[k];
            out[i] = s;
        }
        return out;
    }
    StiffProblem problem() const {
        return {kN,
                [this](double, const double *y, double *g) {
                    for (int i = 0; i < kN; ++i) {
                        double s = 0.0;
                        for (int j = 0; j < kN; ++j) s += a[i][j] * (y[j] - 1.0);
                        g[i] = s;
                    }
                },
                [this](double, const double *, double *jac) {
                    for (int i = 0; i < kN; ++i)
                        for (int j = 0; j < kN; ++j) jac[i * kN + j] = a[i][j];
                }};
    }
};

// Error of y against ref in units of the tolerance of each component
// (rtol = atol = tol).
double in_tol(const std::vector<double> &y, const std::vector<double> &ref, double tol) {
    double w = 0.0;
    for (std::size_t i = 0; i < ref.size(); ++i)
        w = zor::test::worst(w, std::fabs(y[i] - ref[i]) / (tol * (1.0 + std::fabs(ref[i]))));
    return w;
}

// Successive output times up to a critical time: with task 4 (never past
// tcrit) every output is the interpolant of the step that spans it and
// each call goes on from the state the last one left, so the outputs are
// those of task 1 to the tolerance, and of the closed form. A caller who
// halves the next step size at the monitor return of a step that reaches
// tout (imon 3) changes nothing there: the output is taken from the
// history as that step left it, in either task. Worst figures measured, in
// tolerances: 0.36 on the decay over 1e-3 (it was 583,701 with ifail 0 at
// the third of five outputs, then ifail 1), 2.8 over [0, 2], 3.4 on the
// linear system; task 4 against task 1: 0.35, 2.8 and 3.8.
TEST(StiffTasks, OutputTimesBeforeTcritFollowTheSolution) {
    const Linear10 lin;
    struct Case {
        std::string name;
        StiffProblem p;
        std::vector<double> y0;
        std::function<std::vector<double>(double)> exact;
        double tcrit, tol, bound;
        std::vector<double> touts;
    };
    const auto one = [](double t) { return std::vector<double>{1.0 + std::exp(-t)}; };
    const auto lin_exact = [&lin](double t) { return lin.exact(t); };
    std::vector<Case> cases;
    for (int k : {2, 5, 7}) {
        std::vector<double> touts;
        for (int j = 1; j <= k; ++j) touts.push_back(j < k ? 1e-3 * j / k : 1e-3);
        cases.push_back({"decay, " + std::to_string(k) + " outputs", relaxing(), {2.0}, one, 1e-3, 1e-10, 1.0, touts});
    }
    cases.push_back({"decay over [0, 2]", relaxing(), {2.0}, one, 2.0, 1e-8, 6.0,
                     {0.1, 0.2, 0.3, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0}});
    const std::vector<double> grid = {1e-4, 1e-3, 0.01, 0.1, 0.2, 0.35, 0.5, 0.65, 0.8, 0.9, 1.0};
    for (double tol : {1e-6, 1e-9})
        cases.push_back({"10 x 10 linear, tol " + std::to_string(tol), lin.problem(), lin.y0(), lin_exact, 1.0, tol,
                         8.0, grid});
    for (const Case &c : cases)
        for (int variant = 0; variant < 4; ++variant) {
            const bool halve = variant % 2 == 1, analytic = variant < 2;
            SCOPED_TRACE(c.name + (analytic ? "" : ", difference Jacobian") +
                         (halve ? ", next step halved at the step past tout" : ""));
            std::vector<std::vector<double>> by_task[2];
            for (Integer task : {1, 4}) {
                StiffOptions o;
                o.tcrit = c.tcrit;
                o.analytic = analytic;
                StiffCaller sc(c.p, c.y0, 0.0, c.tol, o);
                ASSERT_TRUE(sc.setup_ok);
                double furthest = 0.0, current = 0.0;
                sc.monitor = [&](StiffCaller &k) {
                    furthest = std::max(furthest, k.rw()[18]);
                    if (!halve || k.imon != 1 || k.rw()[18] < current) return;
                    k.imon = 3;
                    k.rw()[15] *= 0.5;
                };
                for (double tout : c.touts) {
                    SCOPED_TRACE(testing::Message() << "task " << task << " tout " << tout);
                    current = tout;
                    ASSERT_EQ(sc.run(tout, task), 0);
                    EXPECT_EQ(sc.t, tout);
                    const std::vector<double> y(sc.y.begin(), sc.y.begin() + c.p.n);
                    EXPECT_LE(in_tol(y, c.exact(tout), c.tol), c.bound);
                    by_task[task == 1 ? 0 : 1].push_back(y);
                }
                if (task == 4) {
                    EXPECT_LE(furthest, c.tcrit);
                }
            }
            for (std::size_t k = 0; k < c.touts.size(); ++k) {
                EXPECT_LE(in_tol(by_task[1][k], by_task[0][k], c.tol), 2.0 * c.bound) << "tout " << c.touts[k];
            }
        }
}

// The caller's hmax bounds every step in every task: given at the set-up;
// lowered at a monitor return (imon 4, rwork[17]); lowered between calls
// (slot 5, read again when slot 7 is 2.0). Tasks 4 and 5 also keep the
// steps within the distance left to tcrit (and task 4 to tout) without
// replacing hmax: the monitor returns report the caller's. The figures are
// on y' = -(y - 1), y(0) = 2 over [0, 1] (tcrit = 1) at tol 1e-3; task 4
// took 7 steps, the longest 0.2659, with hmax 0.01 given at the set-up.
TEST(StiffTasks, NoStepExceedsTheCallersHmax) {
    enum class Change { None, AtMonitor, BetweenCalls };
    struct Case {
        const char *name;
        Change change;
        double hmax0, hmax1;  // at the set-up; after the change
    };
    const Case cases[] = {
        {"hmax at the set-up", Change::None, 0.01, 0.01},
        {"hmax lowered at a monitor return", Change::AtMonitor, 0.0, 0.01},
        {"hmax lowered between calls", Change::BetweenCalls, 0.0, 0.01},
    };
    for (const Case &k : cases)
        for (Integer task = 1; task <= 5; ++task) {
            SCOPED_TRACE(testing::Message() << k.name << ", task " << task);
            StiffOptions o;
            o.hmax = k.hmax0;
            o.tcrit = 1.0;
            StiffCaller c(relaxing(), {2.0}, 0.0, 1e-3, o);
            ASSERT_TRUE(c.setup_ok);
            bool changed = k.change == Change::None;
            double longest = 0.0, reported = -1.0;
            c.monitor = [&](StiffCaller &m) {
                if (m.imon != 1) return;
                if (changed) {
                    longest = std::max(longest, std::fabs(m.rw()[14]));
                    reported = m.rw()[17];
                } else if (k.change == Change::AtMonitor && m.rw()[18] > 0.3) {
                    m.imon = 4;
                    m.rw()[17] = k.hmax1;
                    changed = true;
                }
            };
            // First stretch to 0.5 (where the bound between calls changes),
            // then to 1.
            for (double tout : {0.5, 1.0}) {
                if (tout == 1.0 && k.change == Change::BetweenCalls) {
                    c.rw()[7] = 2.0;
                    c.rw()[8] = 0.0;
                    c.rw()[5] = k.hmax1;
                    changed = true;
                }
                for (int calls = 0; calls < 1000; ++calls) {
                    const Integer ifail = c.run(tout, task);
                    ASSERT_TRUE(ifail == 0 || ifail == 13) << ifail;
                    if (task != 2 && task != 5) break;
                    if (c.t >= tout) break;
                }
                EXPECT_NEAR(c.y[0], 1.0 + std::exp(-c.t), 1e-2 * (1.0 + std::exp(-c.t)));
            }
            ASSERT_TRUE(changed);
            // The step t can take may exceed the size chosen by half a
            // spacing of t.
            EXPECT_LE(longest, k.hmax1 * (1.0 + 1e-13));
            EXPECT_GT(longest, 0.5 * k.hmax1);
            EXPECT_EQ(reported, k.hmax1);
            if (task == 4 || task == 5) {
                EXPECT_LE(c.t, 1.0);
            }
        }
}

// tcrit moved nearer between calls: the next call plans its approach again.
// After a call that ends with a step aimed at tcrit (or halved towards it),
// a tcrit set between the time reached and the end of the next step was
// passed: by 29 of the 32 such calls below, by up to 0.05 (some went on to
// the old tcrit).
TEST(StiffTasks, ATcritMovedNearerIsNotPassed) {
    int aimed = 0;
    for (bool analytic : {true, false})
    for (int k = 5; k <= 20; ++k)
        for (int j = 1; j < k; ++j) {
            SCOPED_TRACE(testing::Message() << k << " outputs, tcrit moved after output " << j << ", analytic "
                                            << analytic);
            StiffOptions o;
            o.tcrit = 1.0;
            o.analytic = analytic;
            StiffCaller c(relaxing(), {2.0}, 0.0, 1e-8, o);
            ASSERT_TRUE(c.setup_ok);
            for (int i = 1; i <= j; ++i) ASSERT_EQ(c.run(static_cast<double>(i) / k, 4), 0);
            // Between the time reached (slot 12) and the end of the next
            // step (slot 11 its size).
            const double tcrit = c.rw()[12] + 0.3 * c.rw()[11];
            if (c.s.driver.hit || c.s.driver.near) ++aimed;
            c.rw()[0] = tcrit;
            double furthest = 0.0;
            c.monitor = [&](StiffCaller &m) { furthest = std::max(furthest, m.rw()[18]); };
            ASSERT_EQ(c.run(tcrit, 4), 0);
            EXPECT_LE(furthest, tcrit);
            EXPECT_EQ(c.t, tcrit);
            EXPECT_LE(std::fabs(c.y[0] - 1.0 - std::exp(-tcrit)), 10.0 * 1e-8 * 2.0);
        }
    EXPECT_GT(aimed, 20);
}

}  // namespace
