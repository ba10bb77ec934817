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
#include "zorvane/d02.h"

namespace {

using stiff_test::StiffCaller;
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

// One millisecond from t0, forwards (the solution decays) or backwards (it
// grows by e), over tol = 1e-3 to 1e-10. A run that succeeds must be within
// 30 tol (1 + |y|) of the closed form: twice the worst of the same runs from
// t0 = 0 (15, backwards at tol 1e-7, where the growth amplifies the local
// errors; 8.1 forwards at 1e-10). The far runs end within 21.5. Where the
// spacing of t is too coarse for the tolerance (every run at 1e12, where a
// step of one spacing is 0.12 of the decay time, and the start at order 1
// from 1.7e9 below tol 1e-8) the run ends with the integrator's indicator
// 4 and the simple driver's ZE_TOL_PROGRESS at the point reached. The runs
// marked ok must succeed, so that a refusal of everything fails here.
// Before the steps used the times as represented, 33 of these runs ended
// with success and errors of up to 1e5 tol.
TEST(StiffTimeRounding, RelaxationFarFromZeroIsRightToTolOrRefused) {
    struct Case {
        double t0;
        bool ok_to_1e8, ok_below;  // success expected for tol >= 1e-8, below
    };
    const Case cases[] = {{1.7e9, true, false}, {1e12, false, false}, {-3.5e7, true, true}, {0.0, true, true}};
    const double tols[] = {1e-3, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
    int successes = 0;
    for (const Case &k : cases)
        for (double dir : {1.0, -1.0})
            for (double tol : tols) {
                SCOPED_TRACE("t0 " + std::to_string(k.t0) + " dir " + std::to_string(dir) + " tol " +
                             std::to_string(tol));
                const double tend = k.t0 + dir * 1e-3;
                const double multiple = 30.0;
                const bool ok = tol >= 1e-8 ? k.ok_to_1e8 : k.ok_below;

                StiffCaller c(relaxation(), {2.0}, k.t0, tol);
                c.guard = 200000;
                ASSERT_TRUE(c.setup_ok);
                const Integer ifail = c.run(tend, 1);
                if (ok) {
                    EXPECT_EQ(ifail, 0);
                }
                // After a failure t and y are the point reached, right too.
                if (ifail == 0) EXPECT_EQ(c.t, tend);
                else EXPECT_EQ(ifail, 4);
                EXPECT_LE(in_tol(c.y[0], exact(c.t, k.t0), tol), multiple);

                zor::test::Recorder rec;
                double t = k.t0, y[1] = {2.0};
                d02ejc(1, relaxation_f, nullptr, &t, y, tend, tol, Zor_Mixed, nullptr, nullptr, nullptr, rec.fail());
                const Integer code = rec.record().code;
                if (ok) {
                    EXPECT_EQ(code, ZE_NOERROR) << rec.record().message;
                }
                if (code == ZE_NOERROR) {
                    ++successes;
                    EXPECT_EQ(t, tend);
                } else {
                    EXPECT_EQ(code, ZE_TOL_PROGRESS) << rec.record().message;
                    EXPECT_LE((t - k.t0) * dir, 1e-3);
                }
                EXPECT_LE(in_tol(y[0], exact(t, k.t0), tol), multiple);
            }
    EXPECT_EQ(successes, 2 * (5 + 0 + 7 + 7));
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
// whose y is the solution there (the history is rescaled to the step t can
// take, so it is the solution at tcur itself, not at tcur plus the part of
// the step that t could not represent).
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

}  // namespace
