// Interpolation of the Adams solution inside and near the last step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "adams_support.h"
#include "support/capture.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

using adams_test::Driver;
using adams_test::Record;
using adams_test::StepLog;
using zor::test::Recorder;

// y' = 3t^2 - 2t + 1 (exact: y = t^3 - t^2 + t + c) and, for a second
// component, y' = 5 t^4 (y = t^5 + c).
void poly_rhs(double t, const double *, double *yp) {
    yp[0] = 3.0 * t * t - 2.0 * t + 1.0;
    yp[1] = 5.0 * t * t * t * t;
}
double y0_exact(double t) { return ((t - 1.0) * t + 1.0) * t + 2.0; }
double y1_exact(double t) { return t * t * t * t * t - 1.0; }

// Once the order exceeds the degree of the solution the interpolant
// reproduces the solution and its derivative inside the last step (and
// outside it, since it is then the polynomial itself).
TEST(AdamsInterp, ReproducesPolynomialSolutions) {
    for (double dir : {1.0, -1.0}) {
        Record r;
        ASSERT_EQ(adams_test::setup(r, 2, {1e-10}, {1e-10}), ZE_NOERROR);
        Driver d(r, poly_rhs);
        d.start(0.5, {y0_exact(0.5), y1_exact(0.5)}, 0.5 + 4.0 * dir);
        // Order 5 integrates the quartic derivative exactly; a few steps
        // at that order fill the differences with it.
        int at_five = 0;
        for (int i = 0; i < 200 && at_five < 3; ++i) {
            ASSERT_TRUE(d.step());
            at_five = r->step.kold >= 5 ? at_five + 1 : 0;
        }
        ASSERT_EQ(at_five, 3);
        const double x = r->tcurr, h = r->hlast, ox = x - h;
        ASSERT_EQ(ox, r->step.xold);
        // The integration's own solution at both ends is exact up to its
        // accumulated error; compare the interpolant with the exact
        // solution through the error at tcurr.
        const double e0 = d.y_curr()[0] - y0_exact(x), e1 = d.y_curr()[1] - y1_exact(x);
        for (double frac : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0, 1.25, -0.2}) {
            const double tw = ox + frac * h;
            double yw[2], ypw[2];
            Recorder rec;
            d02qzc(2, tw, 2, yw, ypw, r.get(), rec.fail());
            const bool outside = frac < 0.0 || frac > 1.0;
            EXPECT_EQ(rec.record().code, outside ? ZW_EXTRAPOLATION : ZE_NOERROR) << frac << " " << dir;
            const double s0 = std::fabs(y0_exact(tw)) + 1.0, s1 = std::fabs(y1_exact(tw)) + 1.0;
            EXPECT_NEAR(yw[0], y0_exact(tw) + e0, 1e-13 * s0) << frac << " " << dir;
            EXPECT_NEAR(yw[1], y1_exact(tw) + e1, 1e-13 * s1) << frac << " " << dir;
            EXPECT_NEAR(ypw[0], 3.0 * tw * tw - 2.0 * tw + 1.0, 1e-12 * s0) << frac << " " << dir;
            EXPECT_NEAR(ypw[1], 5.0 * std::pow(tw, 4), 1e-12 * s1) << frac << " " << dir;
        }
        // At tcurr itself the interpolant returns the current solution.
        double yw[2], ypw[2];
        d02qzc(2, x, 2, yw, ypw, r.get(), nullptr);
        EXPECT_NEAR(yw[0], d.y_curr()[0], 4e-16 * std::fabs(d.y_curr()[0]));
        EXPECT_NEAR(yw[1], d.y_curr()[1], 4e-16 * std::fabs(d.y_curr()[1]));
        // And at the start of the step the solution there.
        d02qzc(2, ox, 1, yw, ypw, r.get(), nullptr);
        EXPECT_NEAR(yw[0], d.work(4)[0], 1e-15 * std::fabs(d.work(4)[0]));
    }
}

// Inside every step of a run the interpolant is as accurate as the
// integration, and the three entries agree with the formula.
TEST(AdamsInterp, DenseOutputAcrossARun) {
    Record r;
    ASSERT_EQ(adams_test::setup(r, 2, {1e-9}, {1e-9}), ZE_NOERROR);
    Driver d(r, [](double, const double *y, double *yp) {
        yp[0] = y[1];
        yp[1] = -y[0];
    });
    d.start(0.0, {0.0, 1.0}, 12.0);
    double worst = 0.0;
    int steps = 0;
    while (r->tcurr < 12.0) {
        ASSERT_TRUE(d.step());
        ++steps;
        const Zor_AdamsStep &s = r->step;
        for (double frac : {0.25, 0.5, 0.75}) {
            const double tw = s.xold + frac * (r->tcurr - s.xold);
            double a[2], ap[2], b[2], bp[2], c[2], cp[2];
            d02qzz(tw, a, ap, 2, 2, r->tcurr, d.y_curr(), d.work(4), d.phi(), &s);
            d02qfs(tw, b, bp, 2, r->tcurr, d.y_curr(), d.work(4), d.phi(), &s);
            d02qfr(r->tcurr, d.y_curr(), tw, c, cp, 2, 2, s.kold, d.phi(), s.ivc, s.iv, s.kgi, s.gi, s.alpha, s.g,
                   s.w, s.xold, d.work(4));
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(a[i], b[i]);
                EXPECT_EQ(a[i], c[i]);
                EXPECT_EQ(ap[i], cp[i]);
            }
            worst = zor::test::worst(worst, std::fabs(a[0] - std::sin(tw)));
            worst = zor::test::worst(worst, std::fabs(a[1] - std::cos(tw)));
            worst = zor::test::worst(worst, std::fabs(ap[0] - std::cos(tw)));
        }
    }
    EXPECT_GT(steps, 20);
    EXPECT_LT(worst, 1e-7);
    // Fewer components than the record holds: the first ones, unchanged.
    double one[1], onep[1], two[2], twop[2];
    const double tw = r->tcurr - 0.3 * r->hlast;
    d02qzz(tw, one, onep, 1, 2, r->tcurr, d.y_curr(), d.work(4), d.phi(), &r->step);
    d02qzz(tw, two, twop, 2, 2, r->tcurr, d.y_curr(), d.work(4), d.phi(), &r->step);
    EXPECT_EQ(one[0], two[0]);
    EXPECT_EQ(onep[0], twop[0]);
}

TEST(AdamsInterp, Errors) {
    Record r;
    ASSERT_EQ(adams_test::setup(r, 2, {1e-6}, {1e-6}), ZE_NOERROR);
    double yw[2] = {7.0, 7.0}, ypw[2] = {7.0, 7.0};
    struct Case {
        Integer neqf, nwant;
        Integer code;
        const char *text;
    };
    auto check = [&](const Case &c) {
        Recorder rec;
        d02qzc(c.neqf, 0.1, c.nwant, yw, ypw, r.get(), rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "d02qzc");
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(yw[0], 7.0);  // nothing computed
        EXPECT_EQ(ypw[0], 7.0);
    };
    // Set up, never integrated.
    check({2, 2, ZE_NO_INTEGRATE,
           "ZE_NO_INTEGRATE:\n  The integrator function zor_ode_ivp_adams_roots(d02qfc) has not been called."});
    r->integ_status = 2;  // integrated, but without a successful step
    r->nsucc = 0;
    const Case cases[] = {
        {3, 2, ZE_NEQF,
         "ZE_NEQF:\n  The value of neqf supplied is not the same as\n  that given to the setup function "
         "zor_ode_ivp_adams_setup(d02qwc).\n  neqf = 3 but the value given to zor_ode_ivp_adams_setup(d02qwc) "
         "was 2."},
        {2, 3, ZE_NWANT_GT,
         "ZE_NWANT_GT:\n  nwant is greater than the value of neqf given to the setup function \n  "
         "zor_ode_ivp_adams_setup(d02qwc). nwant = 3, neqf = 2."},
        {2, 0, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, nwant must not be less than 1: nwant = 0."},
        {2, 2, ZE_NO_STEPS,
         "ZE_NO_STEPS:\n  No successful integration steps were taken in the call(s) to\n  the integration "
         "function zor_ode_ivp_adams_roots(d02qfc)."},
    };
    for (const Case &c : cases) check(c);
    // A record without the check words counts as not integrated, whatever
    // its statuses say.
    r->nsucc = 3;
    r->check_word2 = 0;
    check({2, 2, ZE_NO_INTEGRATE,
           "ZE_NO_INTEGRATE:\n  The integrator function zor_ode_ivp_adams_roots(d02qfc) has not been called."});
    r->check_word2 = ZOR_CHECK_WORD2;
}

// A new start that failed before the work array was allocated leaves a
// record the interpolation refuses, whatever an integration call wrote
// into its statuses afterwards.
TEST(AdamsInterp, FailedNewStartIsNotIntegrated) {
    zor::test::BoxCapture boxes;
    Record r;
    r->nsucc = 5;
    r->integ_status = 1;
    Zor_StartKind state = Zor_NewStart;
    Zor_Boolean alter_g = FALSE;
    const double tol[1] = {1e-6};
    d02qwc(&state, 0, FALSE, tol, tol, FALSE, FALSE, 0.0, 0.0, 0, 0, &alter_g, FALSE, r.get(), nullptr);
    ASSERT_EQ(r->setup_status, 2);
    r->neqf = 1;
    r->integ_status = 2;  // as a refused integration call records
    double y[1], yp[1];
    Recorder rec;
    d02qzc(1, 0.0, 1, y, yp, r.get(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NO_INTEGRATE);
}

// The extrapolation warning names twant; the interval of the last step
// depends on the direction of integration.
TEST(AdamsInterp, ExtrapolationWarning) {
    for (double dir : {1.0, -1.0}) {
        Record r;
        ASSERT_EQ(adams_test::setup(r, 1, {1e-6}, {1e-6}), ZE_NOERROR);
        Driver d(r, [](double, const double *y, double *yp) { yp[0] = -y[0]; });
        d.start(0.0, {1.0}, 5.0 * dir);
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(d.step());
        const double x = r->tcurr, ox = r->step.xold;
        ASSERT_EQ(std::signbit(r->hlast), dir < 0.0);
        struct Probe {
            double t;
            bool warn;
        };
        const double h = x - ox;
        for (const Probe &p : {Probe{x, false}, Probe{ox, false}, Probe{ox + 0.5 * h, false},
                               Probe{x + 0.01 * h, true}, Probe{ox - 0.01 * h, true}}) {
            double yw[1] = {0.0}, ypw[1] = {0.0};
            Recorder rec;
            d02qzc(1, p.t, 1, yw, ypw, r.get(), rec.fail());
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.record().code, p.warn ? ZW_EXTRAPOLATION : ZE_NOERROR) << p.t << " " << dir;
            if (p.warn) {
                char want[128];
                std::snprintf(want, sizeof want, "ZW_EXTRAPOLATION:\n  Extrapolation requested, twant = %10.4e", p.t);
                EXPECT_EQ(rec.calls()[0].text, want);
            }
            EXPECT_NEAR(yw[0], std::exp(-p.t), 1e-5);  // values come back in both cases
            EXPECT_NEAR(ypw[0], -std::exp(-p.t), 1e-5);
        }
    }
}

}  // namespace
