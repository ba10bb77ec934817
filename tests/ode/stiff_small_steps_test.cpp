// The stiff integrator and its simple driver where the steps are far below
// 1e-16: decays over ranges down to 1e-19, van der Pol's equation with a
// boundary layer of 1e-12 at the start, a problem rescaled in time by a
// power of two, the texts of the simple driver's failures, and the end
// values of classic stiff problems against a reference table
// (tests/data/stiff_reference.py), HIRES's also through output times before
// a critical time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ode/stiff_caller.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

using stiff_test::robertson;
using stiff_test::StiffCaller;
using stiff_test::StiffOptions;
using stiff_test::StiffProblem;
using zor::test::Recorder;

// y0' = -lambda y0 and, for two components, y1' = lambda (y0 - y1), from
// y = (1, 0) at t = 0 to 10 / lambda: the last component ends at
// exp(-10), or 10 exp(-10), whatever lambda.
StiffProblem decay(Integer n, double lambda) {
    return {n,
            [n, lambda](double, const double *y, double *g) {
                g[0] = -lambda * y[0];
                if (n == 2) g[1] = lambda * (y[0] - y[1]);
            },
            [n, lambda](double, const double *, double *j) {
                j[0] = -lambda;
                if (n == 2) j[1] = 0.0, j[2] = lambda, j[3] = -lambda;
            }};
}
double decay_end(Integer n) { return (n == 2 ? 10.0 : 1.0) * std::exp(-10.0); }

// The simple driver's caller: a problem of StiffProblem's form, the
// evaluations of f and the points at which g was called.
struct Simple {
    explicit Simple(StiffProblem prob) : p(std::move(prob)) {}
    StiffProblem p;
    long evaluations = 0;
    std::vector<double> g_times;
};
Simple &simple(Zor_User *u) { return *reinterpret_cast<Simple *>(u); }
void simple_f(Integer, double t, const double y[], double yp[], Zor_User *u) {
    ++simple(u).evaluations;
    simple(u).p.g(t, y, yp);
}
void simple_jac(Integer, double t, const double y[], double pw[], Zor_User *u) { simple(u).p.jac(t, y, pw); }
// Never zero: called at both ends of every step, it counts the steps.
double simple_g(Integer, double t, const double y[], Zor_User *u) {
    simple(u).g_times.push_back(t);
    return 1.0 + y[0] * y[0];
}

struct SimpleResult {
    Integer code;
    std::string message;
    double t;
    std::vector<double> y;
};

SimpleResult run_simple(Simple &s, std::vector<double> y, double t0, double tend, double tol, bool analytic,
                        bool with_g = false) {
    Recorder rec;
    double t = t0;
    d02ejc(s.p.n, simple_f, analytic ? simple_jac : nullptr, &t, y.data(), tend, tol, Zor_Mixed, nullptr,
           with_g ? simple_g : nullptr, reinterpret_cast<Zor_User *>(&s), rec.fail());
    return {rec.record().code, rec.record().message, t, y};
}

// The family over lambda = 1 to 1e20 is one problem seen on time scales
// from 10 down to 1e-19: the integrator's steps fall to 1e-22 and below.
// Each run ends with success within 100 tol of the closed form (a Newton
// increment formed as 1 + (h el0 - 1) vanished below steps of 1e-16, so
// that every step was accepted with a zero correction and the runs from
// lambda = 1e14 ended with success at 1 - lambda t).
TEST(StiffSmallSteps, DecayOverRangesDownTo1e19ThroughTheIntegrator) {
    for (Integer n : {1, 2})
        for (double tol : {1e-4, 1e-7})
            for (int k = 0; k <= 20; ++k) {
                const double lambda = std::pow(10.0, k);
                SCOPED_TRACE("n " + std::to_string(n) + " tol " + std::to_string(tol) + " lambda 1e" +
                             std::to_string(k));
                StiffCaller c(decay(n, lambda), {1.0, 0.0}, 0.0, tol);
                c.guard = 20000;
                ASSERT_TRUE(c.setup_ok);
                const Integer ifail = c.run(10.0 / lambda, 1);
                EXPECT_EQ(ifail, 0);
                EXPECT_EQ(c.t, 10.0 / lambda);
                EXPECT_NEAR(c.y[n - 1], decay_end(n), 100.0 * tol);
            }
}

TEST(StiffSmallSteps, DecayOverRangesDownTo1e19ThroughTheSimpleDriver) {
    for (Integer n : {1, 2})
        for (double tol : {1e-4, 1e-7})
            for (bool analytic : {true, false})
                for (int k = 0; k <= 20; ++k) {
                    const double lambda = std::pow(10.0, k);
                    SCOPED_TRACE("n " + std::to_string(n) + " tol " + std::to_string(tol) + " analytic " +
                                 std::to_string(analytic) + " lambda 1e" + std::to_string(k));
                    Simple s{decay(n, lambda)};
                    std::vector<double> y0{1.0, 0.0};
                    y0.resize(static_cast<std::size_t>(n));
                    const SimpleResult r = run_simple(s, y0, 0.0, 10.0 / lambda, tol, analytic);
                    EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
                    EXPECT_EQ(r.t, 10.0 / lambda);
                    EXPECT_NEAR(r.y[n - 1], decay_end(n), 100.0 * tol);
                    EXPECT_LT(s.evaluations, 1000);
                }
}

// Van der Pol's equation in its scaled form with eps = 1e-12: y2 falls from
// 0 to -2/3 in about 1e-12, so the first steps are near 1e-16 at tol 1e-7
// and 5e-18 at 1e-10; then relaxation oscillations with a jump at 0.8.
constexpr double kLayer = 1e-12;
StiffProblem van_der_pol(double eps, double time_scale = 1.0) {
    // time_scale s: the same problem in the time t / s.
    return {2,
            [eps, time_scale](double, const double *y, double *g) {
                g[0] = y[1] / time_scale;
                g[1] = ((1.0 - y[0] * y[0]) * y[1] - y[0]) / eps / time_scale;
            },
            [eps, time_scale](double, const double *y, double *j) {
                j[0] = 0.0;
                j[1] = 1.0 / time_scale;
                j[2] = (-2.0 * y[0] * y[1] - 1.0) / eps / time_scale;
                j[3] = (1.0 - y[0] * y[0]) / eps / time_scale;
            }};
}

std::vector<double> reference_end(const std::string &name) {
    std::vector<double> v;
    for (const auto &r : zor::test::read_reference_table("stiff_reference.txt"))
        if (r.text(0) == "end" && r.text(1) == name)
            for (std::size_t i = 2; i < r.size(); ++i) v.push_back(r.real(i));
    return v;
}

// Before the increments were formed without cancellation these runs did
// not return: every step was accepted while y2 ran past -2/3 to -32 and t
// stayed near 1e-11. Each run is bounded by the entries it may make.
TEST(StiffSmallSteps, VanDerPolBoundaryLayerOf1e12Returns) {
    const std::vector<double> ref = reference_end("vdp12");
    ASSERT_EQ(ref.size(), 3u);
    for (double tol : {1e-8, 1e-9, 1e-10})
        for (bool analytic : {true, false})
            for (const char *norm : {"Average", "M"}) {
                SCOPED_TRACE("tol " + std::to_string(tol) + " analytic " + std::to_string(analytic) + " norm " +
                             norm);
                StiffOptions o;
                o.analytic = analytic;
                o.norm = norm;
                StiffCaller c(van_der_pol(kLayer), {2.0, 0.0}, 0.0, tol, o);
                c.guard = 200000;
                ASSERT_TRUE(c.setup_ok);
                ASSERT_EQ(c.run(ref[0], 1), 0);
                EXPECT_EQ(c.t, ref[0]);
                for (int i = 0; i < 2; ++i)
                    EXPECT_NEAR(c.y[i], ref[1 + i], 100.0 * tol * (1.0 + std::fabs(ref[1 + i]))) << i;
            }
}

// The simple driver's smallest step is relative to the problem's time: it
// solves the layer at t = 0 (an absolute 5 eps refused it at once), and
// the problem in the time t 2^-40 takes the same steps, each scaled.
TEST(StiffSmallSteps, SimpleDriverSolvesVanDerPolOnAnyTimeScale) {
    const std::vector<double> ref = reference_end("vdp12");
    ASSERT_EQ(ref.size(), 3u);
    const double s = std::ldexp(1.0, -40);
    for (double tol : {1e-7, 1e-10})
        for (bool analytic : {true, false}) {
            SCOPED_TRACE("tol " + std::to_string(tol) + " analytic " + std::to_string(analytic));
            Simple a{van_der_pol(kLayer)}, b{van_der_pol(kLayer, s)};
            const SimpleResult ra = run_simple(a, {2.0, 0.0}, 0.0, ref[0], tol, analytic, true);
            const SimpleResult rb = run_simple(b, {2.0, 0.0}, 0.0, ref[0] * s, tol, analytic, true);
            // g never vanishes: the end is reached without a zero.
            EXPECT_EQ(ra.code, ZE_NO_SIGN_CHANGE) << ra.message;
            EXPECT_EQ(ra.t, ref[0]);
            for (int i = 0; i < 2; ++i)
                EXPECT_NEAR(ra.y[i], ref[1 + i], 100.0 * tol * (1.0 + std::fabs(ref[1 + i]))) << i;
            EXPECT_EQ(rb.code, ra.code) << rb.message;
            EXPECT_EQ(rb.t, ra.t * s);
            EXPECT_EQ(rb.y, ra.y);
            EXPECT_EQ(b.evaluations, a.evaluations);
            // g is called at both ends of every step: the same steps.
            ASSERT_EQ(b.g_times.size(), a.g_times.size());
            EXPECT_GT(a.g_times.size(), 1000u);
            int moved = 0;
            for (std::size_t k = 0; k < a.g_times.size(); ++k) moved += b.g_times[k] != a.g_times[k] * s;
            EXPECT_EQ(moved, 0);
        }
}

// The text of repeated error-test failures at the shortest steps possible,
// which do not say the tolerance is too small.
std::string error_test_text(double t) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "ZE_TOL_PROGRESS:\n"
                  "  The local error test failed repeatedly, also with the shortest steps\n"
                  "  possible, so the function could make no further progress across the\n"
                  "  integration range (the solution may grow without bound near t, or the\n"
                  "  steps the accuracy needs may be finer than the spacing of t).\n"
                  "  Current value of t = %12.5e.",
                  t);
    return text;
}

// A range of a few roundings of t is divided into the steps a fast decay
// needs, on any time scale: the integrator keeps the time elapsed since the
// start beside t, so the run from t0 = 1e10 is the run from t = 0 over the
// same range, to the bit (it was refused at t0, the steps being finer than
// the spacing of t there).
TEST(StiffSmallSteps, RangeOfAFewRoundingsOfTIsStepped) {
    for (double s : {1.0, std::ldexp(1.0, -40)}) {
        SCOPED_TRACE(s);
        const double t0 = 1e10 * s, tend = t0 + 1e-5 * s, range = tend - t0;
        Simple far{decay(1, 1e6 / s)};
        const SimpleResult r = run_simple(far, {1.0}, t0, tend, 1e-7, true);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, tend);
        EXPECT_NEAR(r.y[0], std::exp(-1e6 / s * range), 1e-5);
        Simple near{decay(1, 1e6 / s)};
        const SimpleResult q = run_simple(near, {1.0}, 0.0, range, 1e-7, true);
        EXPECT_EQ(q.code, ZE_NOERROR) << q.message;
        EXPECT_EQ(q.y, r.y);
        EXPECT_EQ(near.evaluations, far.evaluations);
    }
}

// Solutions that grow without bound end with error tests failing at the
// shortest steps, whatever the tolerance: y' = y^2, y(0) = 1, is 1 / (1 - t)
// and ends just before t = 1 (where the numerical solution, whose error
// grows with y^2, has its own pole);
// Robertson's problem at tol 1e-3 diverges near t = 3.7 (as scipy's Radau,
// BDF and LSODA do) where tol 1e-4 passes. The text says what happened and
// does not call the tolerance too small.
TEST(StiffSmallSteps, RepeatedErrorTestFailuresDoNotBlameTheTolerance) {
    for (double tol : {1e-4, 1e-8}) {
        SCOPED_TRACE(tol);
        Simple blow{{1, [](double, const double *y, double *g) { g[0] = y[0] * y[0]; },
                     [](double, const double *y, double *j) { j[0] = 2.0 * y[0]; }}};
        const SimpleResult r = run_simple(blow, {1.0}, 0.0, 2.0, tol, true);
        EXPECT_EQ(r.code, ZE_TOL_PROGRESS);
        EXPECT_EQ(r.message, error_test_text(r.t));
        EXPECT_GT(r.t, 0.99);
        EXPECT_LT(r.t, 1.0);
        EXPECT_GT(r.y[0], 1.0 / (1.0 - 0.99));
    }
    Simple rober{robertson()};
    const SimpleResult r = run_simple(rober, {1.0, 0.0, 0.0}, 0.0, 1e5, 1e-3, true);
    EXPECT_EQ(r.code, ZE_TOL_PROGRESS);
    EXPECT_EQ(r.message, error_test_text(r.t));
    EXPECT_GT(r.t, 3.0);
    EXPECT_LT(r.t, 4.5);
    Simple rober4{robertson()};
    EXPECT_EQ(run_simple(rober4, {1.0, 0.0, 0.0}, 0.0, 1e5, 1e-4, true).code, ZE_NOERROR);
}

// y' = -y with the analytic Jacobian, f NaN beyond t = 0.5: the corrector
// fails at every step there, also after the restarts with smaller steps.
// The code stays that of no further progress; the text says why.
TEST(StiffSmallSteps, RepeatedCorrectorFailuresSaySo) {
    Simple s{{1, [](double t, const double *y, double *g) { g[0] = t > 0.5 ? std::nan("") : -y[0]; },
              [](double, const double *, double *j) { j[0] = -1.0; }}};
    const SimpleResult r = run_simple(s, {1.0}, 0.0, 1.0, 1e-4, true);
    EXPECT_EQ(r.code, ZE_TOL_PROGRESS);
    EXPECT_GT(r.t, 0.4);
    EXPECT_LE(r.t, 0.5);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "ZE_TOL_PROGRESS:\n"
                  "  The corrector iteration failed to converge repeatedly, also with new\n"
                  "  iteration matrices and smaller steps, so the function could make no\n"
                  "  further progress across the integration range.\n"
                  "  Current value of t = %12.5e.",
                  r.t);
    EXPECT_EQ(r.message, expected);
    EXPECT_EQ(r.message.find("tol"), std::string::npos);
}

// The classic problems at the end of their ranges, in units of the
// tolerance (|y_i - ref_i| / (tol |ref_i| + tol), rtol = atol = tol), over
// tol = 1e-4 to 1e-10, through the integrator (task 1) and the simple
// driver, with the analytic and the difference Jacobian. Bounds: the worst
// figure measured before the increments and the smallest step were mended
// was 0.60 (Robertson to 1e11), 36 (HIRES to 321.8122) and 32 (van der Pol,
// eps = 1e-6, to 2); it is 0.60, 36 and 24 now.
StiffProblem hires() {
    return {8,
            [](double, const double *y, double *g) {
                const double f7 = 280.0 * y[5] * y[7] - 1.81 * y[6];
                g[0] = -1.71 * y[0] + 0.43 * y[1] + 8.32 * y[2] + 0.0007;
                g[1] = 1.71 * y[0] - 8.75 * y[1];
                g[2] = -10.03 * y[2] + 0.43 * y[3] + 0.035 * y[4];
                g[3] = 8.32 * y[1] + 1.71 * y[2] - 1.12 * y[3];
                g[4] = -1.745 * y[4] + 0.43 * y[5] + 0.43 * y[6];
                g[5] = -280.0 * y[5] * y[7] + 0.69 * y[3] + 1.71 * y[4] - 0.43 * y[5] + 0.69 * y[6];
                g[6] = f7;
                g[7] = -f7;
            },
            [](double, const double *y, double *j) {
                for (int k = 0; k < 64; ++k) j[k] = 0.0;
                auto at = [j](int r, int c) -> double & { return j[r * 8 + c]; };
                at(0, 0) = -1.71, at(0, 1) = 0.43, at(0, 2) = 8.32;
                at(1, 0) = 1.71, at(1, 1) = -8.75;
                at(2, 2) = -10.03, at(2, 3) = 0.43, at(2, 4) = 0.035;
                at(3, 1) = 8.32, at(3, 2) = 1.71, at(3, 3) = -1.12;
                at(4, 4) = -1.745, at(4, 5) = 0.43, at(4, 6) = 0.43;
                at(5, 3) = 0.69, at(5, 4) = 1.71, at(5, 5) = -0.43 - 280.0 * y[7], at(5, 6) = 0.69;
                at(5, 7) = -280.0 * y[5];
                at(6, 5) = 280.0 * y[7], at(6, 6) = -1.81, at(6, 7) = 280.0 * y[5];
                for (int c = 0; c < 8; ++c) at(7, c) = -at(6, c);
            }};
}

TEST(StiffSmallSteps, ClassicProblemsKeepTheirAccuracy) {
    struct Classic {
        const char *name;
        StiffProblem p;
        std::vector<double> y0;
        double bound;
    };
    const Classic cases[] = {
        {"rober", robertson(), {1.0, 0.0, 0.0}, 0.7},
        {"hires", hires(), {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0057}, 40.0},
        {"vdp6", van_der_pol(1e-6), {2.0, 0.0}, 35.0},
    };
    for (const Classic &c : cases) {
        const std::vector<double> ref = reference_end(c.name);
        ASSERT_EQ(ref.size(), c.y0.size() + 1) << c.name;
        const double tend = ref[0];
        for (bool simple_driver : {false, true})
            for (bool analytic : {true, false}) {
                double worst = 0.0;
                for (int k = 4; k <= 10; ++k) {
                    const double tol = std::pow(10.0, -k);
                    SCOPED_TRACE(std::string(c.name) + (simple_driver ? " d02ejc" : " d02nmc") + " analytic " +
                                 std::to_string(analytic) + " tol 1e-" + std::to_string(k));
                    std::vector<double> y;
                    if (simple_driver) {
                        Simple s{c.p};
                        const SimpleResult r = run_simple(s, c.y0, 0.0, tend, tol, analytic);
                        ASSERT_EQ(r.code, ZE_NOERROR) << r.message;
                        y = r.y;
                    } else {
                        StiffOptions o;
                        o.analytic = analytic;
                        StiffCaller sc(c.p, c.y0, 0.0, tol, o);
                        sc.guard = 200000;
                        ASSERT_EQ(sc.run(tend, 1), 0);
                        y = sc.y;
                    }
                    for (std::size_t i = 0; i < c.y0.size(); ++i) {
                        const double r = ref[1 + i];
                        worst = zor::test::worst(worst, std::fabs(y[i] - r) / (tol * std::fabs(r) + tol));
                    }
                }
                EXPECT_LE(worst, c.bound) << c.name << (simple_driver ? " d02ejc" : " d02nmc") << " analytic "
                                          << analytic;
            }
    }
}

// HIRES through task 4 at successive output times before tcrit, against
// task 1 at every output (in units of the tolerance as above): over [0,
// 1e-3] (tcrit at the end) on grids of 2, 5 and 7 outputs, and to the end
// of its classic range on a grid of 20 with the reference at the end. With
// the outputs before tcrit taken at the size of the next step, task 4 was
// up to 4.8e5 tol off over [0, 1e-3] at tol 1e-10. Worst figures measured:
// 0.22 tol between the tasks over [0, 1e-3], 26 over the classic range
// (each task is up to 36 from the reference there, as task 1 alone above),
// 34 for task 4 at the end.
TEST(StiffSmallSteps, HiresThroughOutputTimesBeforeTcrit) {
    const std::vector<double> ref = reference_end("hires");
    ASSERT_EQ(ref.size(), 9u);
    const std::vector<double> y0 = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0057};
    const auto in_tol = [](const std::vector<double> &y, const double *r, double tol) {
        double w = 0.0;
        for (std::size_t i = 0; i < 8; ++i)
            w = zor::test::worst(w, std::fabs(y[i] - r[i]) / (tol * std::fabs(r[i]) + tol));
        return w;
    };
    std::vector<std::vector<double>> grids;
    for (int k : {2, 5, 7}) {
        std::vector<double> touts;
        for (int j = 1; j <= k; ++j) touts.push_back(j < k ? 1e-3 * j / k : 1e-3);
        grids.push_back(touts);
    }
    std::vector<double> classic;
    for (double t = 20.0; t < ref[0]; t += 20.0) classic.push_back(t);
    for (double t : {321.0, 321.5, ref[0]}) classic.push_back(t);
    grids.push_back(classic);
    for (const std::vector<double> &touts : grids)
        for (double tol : {1e-7, 1e-10}) {
            const double tcrit = touts.back();
            SCOPED_TRACE(testing::Message() << "tcrit " << tcrit << ", " << touts.size() << " outputs, tol " << tol);
            std::vector<std::vector<double>> outputs[2];
            for (Integer task : {1, 4}) {
                StiffOptions o;
                o.tcrit = tcrit;
                StiffCaller c(hires(), y0, 0.0, tol, o);
                c.guard = 200000;
                ASSERT_TRUE(c.setup_ok);
                for (double tout : touts) {
                    ASSERT_EQ(c.run(tout, task), 0) << "task " << task << " tout " << tout;
                    EXPECT_EQ(c.t, tout);
                    outputs[task == 1 ? 0 : 1].push_back(c.y);
                }
                if (tcrit == ref[0]) {
                    EXPECT_LE(in_tol(c.y, &ref[1], tol), 40.0) << "task " << task;
                }
            }
            const double bound = tcrit < 1.0 ? 2.0 : 60.0;
            for (std::size_t k = 0; k < touts.size(); ++k)
                EXPECT_LE(in_tol(outputs[1][k], outputs[0][k].data(), tol), bound) << "tout " << touts[k];
        }
}

}  // namespace
