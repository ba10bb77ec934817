// The stiff integrator and its simple driver far from t = 0, where the
// spacing of the represented times is a sizeable part of a step (at a Unix
// time, 1.7e9, it is 2.4e-7; at 1e12 it is 1.2e-4): every step, output point
// and interpolation must use the distance between times as represented, so
// that a run either ends right to its tolerance or says that it could not
// go on. Checked against the closed form y = 1 + exp(-1000 (t - t0)) of
// y' = -1000 (y - 1), y(t0) = 2, with t - t0 formed exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ode/stiff_caller.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "zorvane/d02.h"

namespace {

using stiff_test::StiffCaller;
using stiff_test::StiffOptions;
using stiff_test::StiffProblem;

constexpr double kRate = 1000.0;

StiffProblem relaxation() {
    return {1, [](double, const double *y, double *g) { g[0] = -kRate * (y[0] - 1.0); },
            [](double, const double *, double *j) { j[0] = -kRate; }};
}

// The closed form at t, a represented time near t0: t - t0 is exact there.
double exact(double t, double t0) { return 1.0 + std::exp(-kRate * (t - t0)); }

void relaxation_f(Integer, double, const double y[], double yp[], Zor_User *) { yp[0] = -kRate * (y[0] - 1.0); }

// Error of y in units of the tolerance, in the mixed sense of rtol = atol =
// tol: |y - exact| / (tol (1 + |exact|)).
double in_tol(double y, double want, double tol) { return std::fabs(y - want) / (tol * (1.0 + std::fabs(want))); }

// The closed form 1 + exp(-lambda (t - t0)) with t - t0 taken exactly (as
// the double hi plus its remainder lo).
double decay_at(double t, double t0, double lambda) {
    const double hi = t - t0, back = hi - t;
    const double lo = (t - (hi - back)) + (-t0 - back);
    return 1.0 + std::exp(-lambda * hi) * (1.0 - lambda * lo);
}

// One millisecond from t0, forwards (the solution decays) or backwards (it
// grows by e), over tol = 1e-3 to 1e-10. Every run succeeds within 30 tol
// (1 + |y|) of the closed form: twice the worst of the same runs from t0 =
// 0 (15, backwards at tol 1e-7, where the growth amplifies the local
// errors; 8.1 forwards at 1e-10). Before the steps used the times as
// represented, 33 of these runs ended with success and errors of up to 1e5
// tol; while every step had to be a difference of two represented times,
// 18 (every run at 1e12, where a step of one spacing of t is 0.12 of the
// decay time, and those from 1.7e9 below tol 1e-8) ended with indicator 4
// at t0.
TEST(StiffTimeRounding, RelaxationFarFromZeroIsRightToTol) {
    const double t0s[] = {1.7e9, 1e12, -3.5e7, 0.0};
    const double tols[] = {1e-3, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
    for (double t0 : t0s)
        for (double dir : {1.0, -1.0})
            for (double tol : tols) {
                SCOPED_TRACE("t0 " + std::to_string(t0) + " dir " + std::to_string(dir) + " tol " +
                             std::to_string(tol));
                const double tend = t0 + dir * 1e-3;
                const double multiple = 30.0;

                StiffCaller c(relaxation(), {2.0}, t0, tol);
                c.guard = 200000;
                ASSERT_TRUE(c.setup_ok);
                EXPECT_EQ(c.run(tend, 1), 0);
                EXPECT_EQ(c.t, tend);
                EXPECT_LE(in_tol(c.y[0], exact(c.t, t0), tol), multiple);

                zor::test::Recorder rec;
                double t = t0, y[1] = {2.0};
                d02ejc(1, relaxation_f, nullptr, &t, y, tend, tol, Zor_Mixed, nullptr, nullptr, nullptr, rec.fail());
                EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
                EXPECT_EQ(t, tend);
                EXPECT_LE(in_tol(y[0], exact(t, t0), tol), multiple);
            }
}

// The simple driver's output points and event far from t = 0: each output
// at its represented point xsol, and the zero of g = y - 1.5 at t0 + ln 2 /
// 1000 with y there, are right to the tolerance.
struct Far {
    double t0;
    std::vector<double> out_errors;
};
Far &far(Zor_User *u) { return *reinterpret_cast<Far *>(u); }
void far_output(Integer, double *xsol, const double y[], Zor_User *u) {
    far(u).out_errors.push_back(y[0] - exact(*xsol, far(u).t0));
    *xsol += 1.2345e-4;
}
double far_event(Integer, double, const double y[], Zor_User *) { return y[0] - 1.5; }

TEST(StiffTimeRounding, OutputPointsAndEventFarFromZero) {
    for (double t0 : {1.7e9, -3.5e7})
        for (double tol : {1e-6, 1e-8}) {
            SCOPED_TRACE("t0 " + std::to_string(t0) + " tol " + std::to_string(tol));
            Far f{t0, {}};
            zor::test::Recorder rec;
            double t = t0, y[1] = {2.0};
            d02ejc(1, relaxation_f, nullptr, &t, y, t0 + 1e-3, tol, Zor_Mixed, far_output, nullptr,
                   reinterpret_cast<Zor_User *>(&f), rec.fail());
            ASSERT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
            ASSERT_EQ(f.out_errors.size(), 9u);  // t0 and 8 points up to tend
            for (double e : f.out_errors) EXPECT_LE(std::fabs(e), 3.0 * tol * 3.0);

            Far g{t0, {}};
            zor::test::Recorder rec2;
            t = t0, y[0] = 2.0;
            d02ejc(1, relaxation_f, nullptr, &t, y, t0 + 1e-3, tol, Zor_Mixed, far_output, far_event,
                   reinterpret_cast<Zor_User *>(&g), rec2.fail());
            ASSERT_EQ(rec2.record().code, ZE_NOERROR) << rec2.record().message;
            // y at the zero is the solution at the returned t, and that t is
            // the zero to the tolerance (in time: tol over the slope 500),
            // or to a spacing of t where that is coarser.
            EXPECT_LE(std::fabs(y[0] - exact(t, t0)), 3.0 * tol * 2.5);
            const double tz = t0 + std::log(2.0) / kRate;
            EXPECT_LE(std::fabs(t - tz), std::max(3.0 * tol * 2.5 / 500.0, 2.0 * std::fabs(t0) * 2.3e-16));
            EXPECT_EQ(g.out_errors.size(), 6u);  // t0 and 5 points before the zero
        }
}

// Through the integrator with task 2: every step ends at a represented time
// whose y is the solution there (the time reached is kept beside t to more
// than a double, and y is the step's interpolant at the t returned, not the
// solution at a time up to half a spacing of t away).
TEST(StiffTimeRounding, EachStepEndsAtTheSolutionOfItsTime) {
    const double t0 = 1.7e9, tol = 1e-6;
    StiffCaller c(relaxation(), {2.0}, t0, tol);
    ASSERT_TRUE(c.setup_ok);
    double worst = 0.0, last = t0;
    int steps = 0;
    while (c.t < t0 + 1e-3 && steps < 200) {
        ASSERT_EQ(c.run(t0 + 1e-3, 2), 0);
        EXPECT_GT(c.t, last);
        last = c.t;
        worst = std::max(worst, in_tol(c.y[0], exact(c.t, t0), tol));
        ++steps;
    }
    EXPECT_GT(steps, 10);
    EXPECT_LE(worst, 3.0);
}

// Calls that return at the time reached (task 2, one step per call; task 3
// to touts t0 + j/8; task 5 to touts before tcrit = t0 + 2): y returns as
// the interpolant at *t, the double nearest the time reached, and the first
// step of the next call took its error weights from it, so that from 1e12
// the step sizes parted from those from t0 = 0 at the sixth step (by 3.3e-6
// relative for y' = -(y - 1) at tol 1e-5). The first step of a call now
// takes them from the solution at the time reached: every run takes the
// steps from t0 = 0 to the bit, and every y is right to the tolerance at
// the t returned.
TEST(StiffTimeRounding, CallsThatReturnAtTheTimeReachedTakeTheStepsFromZero) {
    const StiffProblem slow{1, [](double, const double *y, double *g) { g[0] = -(y[0] - 1.0); },
                            [](double, const double *, double *j) { j[0] = -1.0; }};
    const double tol = 1e-5;
    // The sizes of the steps of each call, and the worst error of y.
    struct Calls {
        std::vector<double> sizes;
        double worst = 0.0;
    };
    const auto run = [&](double t0, Integer task) {
        StiffOptions o;
        o.tcrit = t0 + 2.0;
        StiffCaller c(slow, {2.0}, t0, tol, o);
        Calls r;
        c.monitor = [&r](StiffCaller &k) {
            if (k.imon == 1) r.sizes.push_back(k.rw()[14]);
        };
        for (int j = 1; j <= 16 && c.t < t0 + 2.0; ++j) {
            const double tout = task == 2 ? t0 + 2.0 : t0 + j / 8.0;
            EXPECT_EQ(c.run(tout, task), 0);
            r.worst = std::max(r.worst, in_tol(c.y[0], decay_at(c.t, t0, 1.0), tol));
            r.sizes.push_back(0.0);  // the end of a call
        }
        return r;
    };
    for (Integer task : {2, 3, 5}) {
        const Calls base = run(0.0, task);
        EXPECT_GT(base.sizes.size(), 20u);
        EXPECT_LE(base.worst, 3.0);
        for (double t0 : {1.0, -3.5e7, 1.7e9, std::ldexp(1.0, 40), 1e12}) {
            SCOPED_TRACE("task " + std::to_string(task) + " t0 " + std::to_string(t0));
            const Calls r = run(t0, task);
            EXPECT_EQ(r.sizes, base.sizes);
            EXPECT_LE(r.worst, 3.0);
        }
    }
}

// Calls that return at tout (tasks 1 and 4, tcrit = the last tout) keep y,
// the interpolant at tout, for the weights of the next call's first step,
// as the run from t0 = 0 over the same distances does. Far from t = 0 a
// tout can be the double nearest the time reached as well (the steps are
// finer than the spacing of t), and that once sent the weights to the
// history as after a return at the time reached: from 1e12 the second
// call's first step differed from t0 = 0 by 8.9e-4 relative (y' = -1000 (y -
// 1) to four touts over 1e-3), and the outputs by 3.8e-8. Every step size and
// output is now that of t0 = 0, to the bit, and right to the tolerance.
TEST(StiffTimeRounding, CallsThatReturnAtToutTakeTheStepsFromZero) {
    const double tol = 1e-5;
    struct Calls {
        std::vector<double> sizes, outputs;
        double worst = 0.0;
    };
    // The touts t0 + j range / k as represented, and from t0 = 0 their
    // distances from t0 (exact at these starts).
    const auto run = [&](double lambda, double t0, const std::vector<double> &touts, Integer task) {
        const StiffProblem p{1, [lambda](double, const double *y, double *g) { g[0] = -lambda * (y[0] - 1.0); },
                             [lambda](double, const double *, double *j) { j[0] = -lambda; }};
        StiffOptions o;
        o.tcrit = touts.back();
        StiffCaller c(p, {2.0}, t0, tol, o);
        Calls r;
        c.monitor = [&r](StiffCaller &s) {
            if (s.imon == 1) r.sizes.push_back(s.rw()[14]);
        };
        for (const double tout : touts) {
            EXPECT_EQ(c.run(tout, task), 0);
            EXPECT_EQ(c.t, tout);
            r.outputs.push_back(c.y[0]);
            r.worst = std::max(r.worst, in_tol(c.y[0], decay_at(c.t, t0, lambda), tol));
        }
        return r;
    };
    struct Case {
        double lambda, range;
        int k;
    };
    for (const Case &cs : {Case{1000.0, 1e-3, 4}, Case{1.0, 16.0, 8}}) {
        for (const double t0 : {1e12, -1e12, std::ldexp(1.0, 40), std::ldexp(1.0, 52) - 10.0}) {
            std::vector<double> touts, from_zero;
            for (int j = 1; j <= cs.k; ++j) {
                touts.push_back(t0 + cs.range * j / cs.k);
                from_zero.push_back(touts.back() - t0);
            }
            // Near 2^52, t is spaced 1: a range of 1e-3 holds no tout.
            if (from_zero.front() == 0.0) continue;
            for (Integer task : {1, 4}) {
                SCOPED_TRACE("lambda " + std::to_string(cs.lambda) + " task " + std::to_string(task) + " t0 " +
                             std::to_string(t0));
                const Calls base = run(cs.lambda, 0.0, from_zero, task);
                const Calls r = run(cs.lambda, t0, touts, task);
                EXPECT_EQ(r.sizes, base.sizes);
                EXPECT_EQ(r.outputs, base.outputs);
                EXPECT_LE(r.worst, 3.0);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Steps finer than the spacing of t. The integrator keeps the time elapsed
// since the start beside t, so a problem that does not depend on t is solved
// in the same steps wherever its time starts: the result is that of the start
// at t = 0, to the bit, where the range is the same double.

// Van der Pol's equation with eps = 1e-12: the first steps the tolerance
// asks for are near 1.6e-16 at tol 1e-7 and 5e-18 at 1e-10, below the
// spacing of t beside t = 1 (2.2e-16), 3.5e7 (7.5e-9) or 2^40 (2.4e-4).
StiffProblem van_der_pol_layer() {
    return {2,
            [](double, const double *y, double *g) {
                g[0] = y[1];
                g[1] = ((1.0 - y[0] * y[0]) * y[1] - y[0]) / 1e-12;
            },
            [](double, const double *y, double *j) {
                j[0] = 0.0;
                j[1] = 1.0;
                j[2] = (-2.0 * y[0] * y[1] - 1.0) / 1e-12;
                j[3] = (1.0 - y[0] * y[0]) / 1e-12;
            }};
}

// The simple driver's caller for a StiffProblem, counting evaluations.
struct Counted {
    StiffProblem p;
    long evaluations = 0;
};
Counted &counted(Zor_User *u) { return *reinterpret_cast<Counted *>(u); }
void counted_f(Integer, double t, const double y[], double yp[], Zor_User *u) {
    ++counted(u).evaluations;
    counted(u).p.g(t, y, yp);
}
void counted_jac(Integer, double t, const double y[], double pw[], Zor_User *u) { counted(u).p.jac(t, y, pw); }

struct SimpleRun {
    Integer code;
    std::string message;
    double t;
    std::vector<double> y;
    long evaluations;
};

SimpleRun run_simple(const StiffProblem &p, std::vector<double> y, double t0, double tend, double tol,
                     bool analytic) {
    Counted c{p};
    zor::test::Recorder rec;
    double t = t0;
    d02ejc(p.n, counted_f, analytic ? counted_jac : nullptr, &t, y.data(), tend, tol, Zor_Mixed, nullptr, nullptr,
           reinterpret_cast<Zor_User *>(&c), rec.fail());
    return {rec.record().code, rec.record().message, t, y, c.evaluations};
}

std::vector<double> vdp_reference() {
    std::vector<double> v;
    for (const auto &r : zor::test::read_reference_table("stiff_reference.txt"))
        if (r.text(0) == "end" && r.text(1) == "vdp12")
            for (std::size_t i = 2; i < r.size(); ++i) v.push_back(r.real(i));
    return v;
}

// From t0 = 1 the run at tol 1e-7 ended with ZE_TOL_PROGRESS at t0 after 19
// evaluations (every step had to be a difference of two represented times,
// and the first one asked for lies below the spacing of t there); from
// 3.5e7 and 2^40 every tolerance did. Now each run is the run from t0 = 0 and
// ends within 100 tol of the reference (tests/data/stiff_reference.py).
TEST(StiffTimeRounding, VanDerPolLayerFarFromZeroIsTheRunFromZero) {
    const std::vector<double> ref = vdp_reference();
    ASSERT_EQ(ref.size(), 3u);
    ASSERT_EQ(ref[0], 2.0);
    for (double tol : {1e-7, 1e-10})
        for (bool analytic : {true, false}) {
            const SimpleRun base = run_simple(van_der_pol_layer(), {2.0, 0.0}, 0.0, 2.0, tol, analytic);
            ASSERT_EQ(base.code, ZE_NOERROR) << base.message;
            for (int i = 0; i < 2; ++i)
                EXPECT_NEAR(base.y[i], ref[1 + i], 100.0 * tol * (1.0 + std::fabs(ref[1 + i]))) << i;
            StiffOptions o;
            o.analytic = analytic;
            StiffCaller c0(van_der_pol_layer(), {2.0, 0.0}, 0.0, tol, o);
            c0.guard = 2000000;
            ASSERT_EQ(c0.run(2.0, 1), 0);
            for (double t0 : {1.0, -3.5e7, 1.7e9, std::ldexp(1.0, 40)}) {
                SCOPED_TRACE("tol " + std::to_string(tol) + " analytic " + std::to_string(analytic) + " t0 " +
                             std::to_string(t0));
                const SimpleRun r = run_simple(van_der_pol_layer(), {2.0, 0.0}, t0, t0 + 2.0, tol, analytic);
                EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
                EXPECT_EQ(r.t, t0 + 2.0);
                EXPECT_EQ(r.y, base.y);
                EXPECT_EQ(r.evaluations, base.evaluations);

                StiffCaller c(van_der_pol_layer(), {2.0, 0.0}, t0, tol, o);
                c.guard = 2000000;
                ASSERT_EQ(c.run(t0 + 2.0, 1), 0);
                EXPECT_EQ(c.t, t0 + 2.0);
                EXPECT_EQ(c.y, c0.y);
                EXPECT_EQ(c.inform[1], c0.inform[1]);
                EXPECT_EQ(c.inform[2], c0.inform[2]);
            }
        }
}

// y' = -1e6 (y - 1), y(t0) = 2: forwards over 1e-3 it ends at 1 + exp(-1000)
// = 1, backwards over 1e-5 at 1 + exp(10). From t0 = +-3.5e7 and +-1.7e9
// the spacing of t (7.5e-9, 2.4e-7) is many of the steps the decay time of
// 1e-6 needs; the runs ended with indicator 4 at t0. Each is right to the
// tolerance against the closed form, through the integrator and the simple
// driver, and where the range is the same double as from t0 = 0 the results
// are those of t0 = 0 to the bit.
TEST(StiffTimeRounding, FastDecayFarFromZeroInBothDirections) {
    constexpr double kFast = 1e6;
    const StiffProblem fast{1, [](double, const double *y, double *g) { g[0] = -kFast * (y[0] - 1.0); },
                            [](double, const double *, double *j) { j[0] = -kFast; }};
    for (double dir : {1.0, -1.0})
        for (double tol : {1e-6, 1e-10}) {
            const double range = dir > 0.0 ? 1e-3 : -1e-5;
            const double bound = dir > 0.0 ? 1.0 : 540.0;
            StiffCaller c0(fast, {2.0}, 0.0, tol);
            c0.guard = 200000;
            for (double t0 : {0.0, 3.5e7, -3.5e7, 1.7e9, -1.7e9}) {
                SCOPED_TRACE("dir " + std::to_string(dir) + " tol " + std::to_string(tol) + " t0 " +
                             std::to_string(t0));
                const double tend = t0 + range;
                const double want = 1.0 + std::exp(-kFast * (tend - t0));
                StiffCaller c(fast, {2.0}, t0, tol);
                c.guard = 200000;
                ASSERT_TRUE(c.setup_ok);
                ASSERT_EQ(c.run(tend, 1), 0);
                EXPECT_EQ(c.t, tend);
                // Backwards the growth by exp(10) amplifies the local errors:
                // from t0 = 0 the runs end 52 tol off at 1e-6 and 269 at
                // 1e-10, from the far t0 within 0.2 % of that (bound: twice
                // that). Forwards, where the solution has long settled at 1,
                // every run ends within 1e-9 tol (bound: 1 tol).
                EXPECT_LE(in_tol(c.y[0], want, tol), bound);
                const SimpleRun r = run_simple(fast, {2.0}, t0, tend, tol, true);
                EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
                EXPECT_EQ(r.t, tend);
                EXPECT_LE(in_tol(r.y[0], want, tol), bound);
                if (t0 == 0.0) {
                    ASSERT_EQ(c0.run(tend, 1), 0);
                } else if (tend - t0 == range) {
                    EXPECT_EQ(c.y, c0.y);
                    EXPECT_EQ(c.inform[1], c0.inform[1]);
                }
            }
        }
}

// y' = -lambda (y - 1), y(t0) = 2, over ranges of 1e-7 to 0.3 both ways
// from t0 far from zero in both directions, lambda times the range 0.01 to
// 1000 forwards and up to 10 backwards (where the solution grows), tol
// 1e-4 to 1e-10, tasks 1, 3 and 4 (tcrit = tout): each run succeeds where
// the run from t0 = 0 over the same range (tout - t0, a double) does, and
// ends within twice its error plus 3 tol of the closed form. Before the
// time reached was kept beside t, 249 of these 1,215 runs were refused
// where the run from 0 succeeded.
TEST(StiffTimeRounding, FarFromZeroAsFromZero) {
    int runs = 0;
    for (double t0 : {0.37, 41.0, 3.1e4, 1.7e9, std::ldexp(1.0, 40), 7e13})
        for (double sign : {1.0, -1.0})
            for (double range : {1e-7, 1e-4, 0.3, -1e-7, -1e-4, -0.3})
                for (double stiffness : {0.01, 10.0, 1000.0}) {
                    if (range < 0.0 && stiffness > 10.0) continue;
                    const double start = sign * t0, tout = start + range, span = tout - start;
                    if (span == 0.0) continue;
                    const double lambda = stiffness / std::fabs(range);
                    const StiffProblem p{
                        1, [lambda](double, const double *y, double *g) { g[0] = -lambda * (y[0] - 1.0); },
                        [lambda](double, const double *, double *j) { j[0] = -lambda; }};
                    for (double tol : {1e-4, 1e-7, 1e-10})
                        for (Integer task : {1, 3, 4}) {
                            SCOPED_TRACE("t0 " + std::to_string(start) + " range " + std::to_string(range) +
                                         " stiffness " + std::to_string(stiffness) + " tol " + std::to_string(tol) +
                                         " task " + std::to_string(task));
                            StiffOptions o;
                            o.tcrit = span;
                            StiffCaller z(p, {2.0}, 0.0, tol, o);
                            z.guard = 200000;
                            const Integer if0 = z.run(span, task);
                            o.tcrit = tout;
                            StiffCaller c(p, {2.0}, start, tol, o);
                            c.guard = 200000;
                            const Integer ifail = c.run(tout, task);
                            ++runs;
                            if (if0 != 0 && if0 != 13) continue;
                            ASSERT_TRUE(ifail == 0 || ifail == 13) << ifail;
                            if (task != 3) {
                                EXPECT_EQ(c.t, tout);
                            }
                            const double e0 = in_tol(z.y[0], 1.0 + std::exp(-lambda * z.t), tol);
                            const double e = in_tol(c.y[0], 1.0 + std::exp(-lambda * (c.t - start)), tol);
                            EXPECT_LE(e, 2.0 * e0 + 3.0);
                        }
                }
    EXPECT_EQ(runs, 1215);
}

// A problem rescaled in time by a power of two is solved in the same steps,
// each scaled, to the bit: the atmospheric pollution problem of the IVP test
// set (20 species, 25 reactions, on [0, 60]) through the simple driver. With
// the time scaled by 2^-56 and below the range falls under a few roundings
// of 1, and a bound on the step near the end of 1e-16 absolute (where it is
// now a rounding of the elapsed time there) moved every later step: the
// results ended an ulp away.
StiffProblem pollution(double scale) {
    static const double k[26] = {0,      .35e0,  .266e2, .123e5,  .86e-3, .82e-3, .15e5,  .13e-3, .24e5,
                                 .165e5, .9e4,   .22e-1, .12e5,   .188e1, .163e5, .48e7,  .35e-3, .175e-1,
                                 .1e9,   .444e12, .124e4, .21e1,  .578e1, .474e-1, .178e4, .312e1};
    return {20, [scale](double, const double *yy, double *g) {
                const double *y = yy - 1;
                double *d = g - 1;
                double r[26];
                r[1] = k[1] * y[1], r[2] = k[2] * y[2] * y[4], r[3] = k[3] * y[5] * y[2], r[4] = k[4] * y[7];
                r[5] = k[5] * y[7], r[6] = k[6] * y[7] * y[6], r[7] = k[7] * y[9], r[8] = k[8] * y[9] * y[6];
                r[9] = k[9] * y[11] * y[2], r[10] = k[10] * y[11] * y[1], r[11] = k[11] * y[13];
                r[12] = k[12] * y[10] * y[2], r[13] = k[13] * y[14], r[14] = k[14] * y[1] * y[6];
                r[15] = k[15] * y[3], r[16] = k[16] * y[4], r[17] = k[17] * y[4], r[18] = k[18] * y[16];
                r[19] = k[19] * y[16], r[20] = k[20] * y[17] * y[6], r[21] = k[21] * y[19];
                r[22] = k[22] * y[19], r[23] = k[23] * y[1] * y[4], r[24] = k[24] * y[19] * y[1];
                r[25] = k[25] * y[20];
                d[1] = -r[1] - r[10] - r[14] - r[23] - r[24] + r[2] + r[3] + r[9] + r[11] + r[12] + r[22] + r[25];
                d[2] = -r[2] - r[3] - r[9] - r[12] + r[1] + r[21];
                d[3] = -r[15] + r[1] + r[17] + r[19] + r[22];
                d[4] = -r[2] - r[16] - r[17] - r[23] + r[15];
                d[5] = -r[3] + r[4] + r[4] + r[6] + r[7] + r[13] + r[20];
                d[6] = -r[6] - r[8] - r[14] - r[20] + r[3] + r[18] + r[18];
                d[7] = -r[4] - r[5] - r[6] + r[13];
                d[8] = r[4] + r[5] + r[6] + r[7];
                d[9] = -r[7] - r[8];
                d[10] = -r[12] + r[7] + r[9];
                d[11] = -r[9] - r[10] + r[8] + r[11];
                d[12] = r[9];
                d[13] = -r[11] + r[10];
                d[14] = -r[13] + r[12];
                d[15] = r[14];
                d[16] = -r[18] - r[19] + r[16];
                d[17] = -r[20];
                d[18] = r[20];
                d[19] = -r[21] - r[22] - r[24] + r[23] + r[25];
                d[20] = -r[25] + r[24];
                for (int i = 1; i <= 20; ++i) d[i] /= scale;
            },
            {}};
}

TEST(StiffTimeRounding, PowerOfTwoRescalingsOfTimeGiveTheSameSteps) {
    std::vector<double> y0(20, 0.0);
    y0[1] = 0.2, y0[3] = 0.04, y0[6] = 0.1, y0[7] = 0.3, y0[8] = 0.01, y0[16] = 0.007;
    for (double tol : {1e-4, 1e-7}) {
        const SimpleRun base = run_simple(pollution(1.0), y0, 0.0, 60.0, tol, false);
        ASSERT_EQ(base.code, ZE_NOERROR) << base.message;
        for (int e : {-30, -56, -60, -80, 40}) {
            SCOPED_TRACE("tol " + std::to_string(tol) + " scale 2^" + std::to_string(e));
            const double s = std::ldexp(1.0, e);
            const SimpleRun r = run_simple(pollution(s), y0, 0.0, 60.0 * s, tol, false);
            EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
            EXPECT_EQ(r.t, 60.0 * s);
            EXPECT_EQ(r.y, base.y);
            EXPECT_EQ(r.evaluations, base.evaluations);
        }
    }
}

// Output points a spacing of t apart while the steps are finer than it: y'
// = -1e6 (y - 1) from t0 = 1.7e9 (t spaced 2.4e-7, the decay time 1e-6)
// and -3.5e7, with output at each of the 40 represented times after t0. A
// point was made as soon as the double nearest the time reached came to it,
// although the time reached could still lie before it: the step's
// polynomial was extrapolated over many steps, and the outputs from 1.7e9
// were up to 1.5e5 tol off at tol 1e-10 with success. The outputs are now
// right to the tolerance, as from t0 = 0 on the same grid: the worst is 1.9
// tol (1 + |y|) at tol 1e-6 and 6.1 at 1e-10 from t0 = 0 and 1.7e9, 1.0 and
// 3.0 from -3.5e7. Bound: twice the worst from t0 = 0.
struct Grid {
    double t0, step;
    double worst = 0.0, tol = 0.0;
    int calls = 0;
};
Grid &grid(Zor_User *u) { return *reinterpret_cast<Grid *>(u); }
void fast_f(Integer, double, const double y[], double yp[], Zor_User *) { yp[0] = -1e6 * (y[0] - 1.0); }
void grid_output(Integer, double *xsol, const double y[], Zor_User *u) {
    Grid &g = grid(u);
    g.worst = std::max(g.worst, in_tol(y[0], 1.0 + std::exp(-1e6 * (*xsol - g.t0)), g.tol));
    ++g.calls;
    *xsol += g.step;
}

TEST(StiffTimeRounding, OutputPointsASpacingOfTApart) {
    for (double tol : {1e-6, 1e-10})
        for (double t0 : {0.0, 1.7e9, -3.5e7}) {
            SCOPED_TRACE("tol " + std::to_string(tol) + " t0 " + std::to_string(t0));
            // From t0 = 0 the grid of 1.7e9: 2^-22.
            const double spacing =
                t0 == 0.0 ? std::ldexp(1.0, -22) : std::nextafter(std::fabs(t0), 1e300) - std::fabs(t0);
            Grid g{t0, spacing};
            g.tol = tol;
            zor::test::Recorder rec;
            double t = t0, y[1] = {2.0};
            d02ejc(1, fast_f, nullptr, &t, y, t0 + 40.0 * spacing, tol, Zor_Mixed, grid_output, nullptr,
                   reinterpret_cast<Zor_User *>(&g), rec.fail());
            EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
            EXPECT_EQ(g.calls, 41);
            EXPECT_LE(g.worst, tol > 1e-8 ? 3.9 : 12.3);
        }
}

// ---------------------------------------------------------------------------
// A tcrit whose distance from t0 is not a double (t0 = 0.1, tcrit = 1.1: the
// distance is 1 + 8.3e-17). A step that lands on tcrit keeps the double of
// that distance as its elapsed time; tcrit was still judged at its exact
// distance, which no step could then cover: the next call of task 4 took
// steps of 8e-18 and 8e-19 and ended with indicator 4 at tcrit. From t0 =
// 0.1, 0.2, 0.3, 1/3, 0.7, 1.7, pi and -0.1, both ways, touts t0 + j/8 with
// tcrit = t0 + 1 fixed or moved to each tout: every call succeeds where the
// same call from t0 = 0 does, ends at tout, and is within twice the error
// from t0 = 0 plus 3 tol of the closed form.

TEST(StiffTimeRounding, TaskFourLandsOnATcritThatIsNoDoubleAwayFromT0) {
    const double tol = 1e-3;
    int inexact = 0;
    for (double lambda : {1.0, 100.0, 1000.0})
        for (double dir : {1.0, -1.0})
            for (bool moved : {false, true}) {
                const StiffProblem p{
                    1, [lambda](double, const double *y, double *g) { g[0] = -lambda * (y[0] - 1.0); },
                    [lambda](double, const double *, double *j) { j[0] = -lambda; }};
                StiffOptions o;
                o.tcrit = dir;
                StiffCaller z(p, {2.0}, 0.0, tol, o);
                std::vector<Integer> ifail0;
                std::vector<double> error0;
                for (int j = 1; j <= 8; ++j) {
                    const double tout = dir * j / 8.0;
                    if (moved) z.rw()[0] = tout;
                    ifail0.push_back(z.run(tout, 4));
                    error0.push_back(in_tol(z.y[0], decay_at(z.t, 0.0, lambda), tol));
                }
                for (double t0 : {0.1, 0.2, 0.3, 1.0 / 3.0, 0.7, 1.7, M_PI, -0.1}) {
                    const double tcrit = t0 + dir;
                    inexact += tcrit - t0 != dir;
                    o.tcrit = tcrit;
                    StiffCaller c(p, {2.0}, t0, tol, o);
                    ASSERT_TRUE(c.setup_ok);
                    for (int j = 1; j <= 8; ++j) {
                        SCOPED_TRACE("lambda " + std::to_string(lambda) + " dir " + std::to_string(dir) +
                                     " moved " + std::to_string(moved) + " t0 " + std::to_string(t0) + " j " +
                                     std::to_string(j));
                        const double tout = j < 8 ? t0 + dir * j / 8.0 : tcrit;
                        if (moved) c.rw()[0] = tout;
                        const Integer ifail = c.run(tout, 4);
                        if (ifail0[j - 1] != 0 && ifail0[j - 1] != 13) break;
                        ASSERT_TRUE(ifail == 0 || ifail == 13) << ifail;
                        EXPECT_EQ(c.t, tout);
                        EXPECT_LE(in_tol(c.y[0], decay_at(c.t, t0, lambda), tol), 2.0 * error0[j - 1] + 3.0);
                    }
                }
            }
    EXPECT_GT(inexact, 0);
}

// ---------------------------------------------------------------------------
// The zero of g far from t = 0, where the steps are finer than the spacing of
// t: g = y - (1 + 1/e) on y' = -1000 (y - 1), y(t0) = 2, is zero at t0 +
// 1e-3 forwards, and g = y - (1 + e) at t0 - 1e-3 backwards. The sign of g
// at the start of each step was taken at the double nearest the time the
// step before reached, outside the step, and from 2^40 and 1e12 the zero
// came out up to 1.2 spacings of t early with success (at 2^40 t0 + 7.3e-4,
// t spaced 2.4e-4). The zero is now the double nearest the zero of the
// interpolant of the step that holds it, and y the interpolant there: the
// zero within a spacing of t plus twice the error from t0 = 0 (3.0 and 7.3
// tol / 1000 forwards at tol 1e-5 and 1e-8, 12 and 21 backwards, where the
// solution grows), y within twice the error from t0 = 0 plus 3 tol of the
// solution at the t returned.
double event_forwards(Integer, double, const double y[], Zor_User *) { return y[0] - (1.0 + std::exp(-1.0)); }
double event_backwards(Integer, double, const double y[], Zor_User *) { return y[0] - (1.0 + std::exp(1.0)); }

struct EventRun {
    double zero_error, y_error, spacing;
};

// The zero from t0 in direction dir: its distance from the true zero (t -
// t0 taken exactly) and the error of y at it in units of tol (1 + |y|).
EventRun event_run(double t0, double dir, double tol) {
    zor::test::Recorder rec;
    double t = t0, y[1] = {2.0};
    d02ejc(1, relaxation_f, nullptr, &t, y, t0 + dir * 4e-3, tol, Zor_Mixed, nullptr,
           dir > 0.0 ? event_forwards : event_backwards, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
    const double hi = t - t0, back = hi - t;
    const double lo = (t - (hi - back)) + (-t0 - back);
    return {std::fabs((hi - dir * 1e-3) + lo), in_tol(y[0], decay_at(t, t0, kRate), tol),
            std::nextafter(std::fabs(t), 1e300) - std::fabs(t)};
}

TEST(StiffTimeRounding, EventFarFromZeroIsTheDoubleNearestTheZero) {
    for (double dir : {1.0, -1.0})
        for (double tol : {1e-5, 1e-8}) {
            const EventRun base = event_run(0.0, dir, tol);
            EXPECT_LE(base.zero_error, 25.0 * tol / kRate);
            EXPECT_LE(base.y_error, 15.0);
            for (double t0 : {1e3, -1e3, -3.5e7, 1.7e9, std::ldexp(1.0, 40), 1e12, -1e12}) {
                SCOPED_TRACE("t0 " + std::to_string(t0) + " dir " + std::to_string(dir) + " tol " +
                             std::to_string(tol));
                const EventRun r = event_run(t0, dir, tol);
                EXPECT_LE(r.zero_error, r.spacing + 2.0 * base.zero_error) << r.zero_error / r.spacing;
                EXPECT_LE(r.y_error, 2.0 * base.y_error + 3.0);
            }
        }
}

// ---------------------------------------------------------------------------
// The end of the range. y' = -3 (y - 1), y(t0) = 2, over 4e-3 from t0 = 1e12,
// where 10 eps |tout| is 18 spacings of t, 2.2e-3: the runs stopped stepping
// 9 spacings short of tout, inside that allowance, and extrapolated the last
// step over 1.1e-3 (task 4 and d02ejc to 7,949 tol). The allowance is now a
// few roundings of the elapsed time: the steps reach tout (task 4 and the
// simple driver land on it, task 1 passes it and interpolates) and every
// result is right to the tolerance at every t0.
TEST(StiffTimeRounding, TheStepsReachTheEndOfTheRange) {
    const StiffProblem slow{1, [](double, const double *y, double *g) { g[0] = -3.0 * (y[0] - 1.0); },
                            [](double, const double *, double *j) { j[0] = -3.0; }};
    const double tol = 1e-7;
    for (double t0 : {0.0, 1.7e9, std::ldexp(1.0, 40), 1e12, -1e12}) {
        const double tout = t0 + 4e-3;
        const double want = 1.0 + std::exp(-3.0 * (tout - t0));
        for (Integer task : {1, 4}) {
            SCOPED_TRACE("t0 " + std::to_string(t0) + " task " + std::to_string(task));
            StiffOptions o;
            o.tcrit = tout;
            StiffCaller c(slow, {2.0}, t0, tol, o);
            ASSERT_TRUE(c.setup_ok);
            double last = t0;
            c.monitor = [&last](StiffCaller &k) {
                if (k.imon == 1) last = k.rw()[18];
            };
            ASSERT_EQ(c.run(tout, task), 0);
            EXPECT_EQ(c.t, tout);
            if (task == 4) EXPECT_EQ(last, tout);
            else EXPECT_GE(last, tout);
            EXPECT_LE(in_tol(c.y[0], want, tol), 3.0);
        }
        SCOPED_TRACE("t0 " + std::to_string(t0) + " d02ejc");
        const SimpleRun r = run_simple(slow, {2.0}, t0, tout, tol, true);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, tout);
        EXPECT_LE(in_tol(r.y[0], want, tol), 3.0);
    }
}

}  // namespace
