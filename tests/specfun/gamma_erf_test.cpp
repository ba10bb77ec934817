// Gamma, log-gamma and the error-function family: reports, limit texts,
// cut-offs and the reduction's special arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "specfun1_expect.h"
#include "support/capture.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"

using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::Recorder;
using zor::test::within_ulps;

namespace {
// Checks gamma and log-gamma for values and reports, and the error-function family for values
// alone, as its routines take no error argument. Tables pair an argument with the expected result
// and, for failures, the code and full message; each row gets a fresh Recorder because the report
// helpers demand exactly one report. Accepted and rejected arguments near the same limit appear in
// different tests, so a change to a limit has to be followed through both.
const double kSqrtPi = 1.7724538509055160273;
}

TEST(Gamma, FailuresWithTheirLimitTextsAndValues) {
    struct Case {
        const char *routine;
        double (*f)(double, ZorError *);
        double x, result;
        Integer code;
        const char *text;
    };
    // Failures return different values: 4.3e304 above the range or at a negative integer, 0 below
    // it, and near zero 1/2.23e-308 = 4.484e307. That last one is positive for -0.0 but negative
    // for -1e-310. The messages round their limits, so 2e+02 stands for a bound that admits 170
    // and rejects 170.5. -170 passes the lower bound and fails as an integer.
    const Case cases[] = {
        {"s14aac", s14aac, 170.5, 4.3e304, ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, x must not be greater than  2e+02: x = 170.5."},
        {"s14aac", s14aac, -170.5, 0.0, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, x must not be less than  -2e+02: x = -170.5."},
        {"s14aac", s14aac, -3.0, 4.3e304, ZE_REAL_ARG_NEG_INT,
         "ZE_REAL_ARG_NEG_INT:\n  On entry, x must not be effectively a negative integer: x = -3."},
        {"s14aac", s14aac, -170.0, 4.3e304, ZE_REAL_ARG_NEG_INT,
         "ZE_REAL_ARG_NEG_INT:\n  On entry, x must not be effectively a negative integer: x = -170."},
        {"s14aac", s14aac, 0.0, 4.4843049327354256e307, ZE_REAL_ARG_TOO_SMALL,
         "ZE_REAL_ARG_TOO_SMALL:\n  On entry, x must be greater than    2e-308: x = 0."},
        {"s14aac", s14aac, -0.0, 4.4843049327354256e307, ZE_REAL_ARG_TOO_SMALL,
         "ZE_REAL_ARG_TOO_SMALL:\n  On entry, x must be greater than    2e-308: x = -0."},
        {"s14aac", s14aac, -1e-310, -4.4843049327354256e307, ZE_REAL_ARG_TOO_SMALL,
         "ZE_REAL_ARG_TOO_SMALL:\n  On entry, x must be greater than    2e-308: x = -1e-310."},
        {"s14abc", s14abc, 0.0, 0.0, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, x must not be less than or equal to 0: x = 0."},
        {"s14abc", s14abc, -1.0, 0.0, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, x must not be less than or equal to 0: x = -1."},
        {"s14abc", s14abc, 3e305, 1.79e308, ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, x must not be greater than  2.5e+305: x = 3e+305."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        EXPECT_EQ(c.f(c.x, rec.fail()), c.result) << c.routine << " " << c.x;
        expect_report(rec, c.routine, c.code, c.text);
    }
}

TEST(Gamma, ValuesAtTheBoundaries) {
    struct Case {
        double x, want, ulps;
    };
    // An allowance of 0 ulps demands equality, which holds where the result is plainly 1/x, up to
    // 3e-15. The half-integer rows follow from Gamma(0.5) = sqrt(pi): Gamma(-0.5) = -2 sqrt(pi),
    // and Gamma(-2.5) = -8/15 sqrt(pi).
    const Case cases[] = {
        {1.0, 1.0, 1},
        {0.5, kSqrtPi, 2},
        {170.0, 4.2690680090047052749e304, 64},  // 168 factors multiplied up
        {-2.5, -0.94530872048294188123, 8},
        {-0.5, -2 * kSqrtPi, 2},
        {1e-16, 1e16, 0},
        {2.23e-308, 1 / 2.23e-308, 0},  // the smallest accepted argument
        {3e-15, 1 / 3e-15, 0},
        {3.1e-15, 322580645161289.75724, 2},  // the polynomial: 1/x - gamma
    };
    for (const Case &c : cases) {
        Recorder rec;
        EXPECT_TRUE(within_ulps(s14aac(c.x, rec.fail()), c.want, c.ulps)) << c.x;
        expect_success(rec, "s14aac");
    }
    // The two forms differ by gamma, about 0.577, or some 9 units in the last place at 3.2e14, so
    // equality would mean the reciprocal was still in use.
    EXPECT_NE(s14aac(3.1e-15, nullptr), 1 / 3.1e-15);
}

TEST(Gamma, LogGammaRanges) {
    Recorder rec;
    // For tiny x, Gamma(x) is 1/x; the next term, about 6e-21, vanishes beside 46.05.
    EXPECT_EQ(s14abc(1e-20, rec.fail()), -std::log(1e-20));
    expect_success(rec, "s14abc");
    EXPECT_TRUE(within_ulps(s14abc(15.0, nullptr), 25.191221182738681500, 2));         // ln 14!
    EXPECT_TRUE(within_ulps(s14abc(15.000001, nullptr), 25.191223857085375629, 2));    // asymptotic
    // The result is just under the largest double, 1.797e308, which is why larger arguments are
    // refused.
    EXPECT_TRUE(within_ulps(s14abc(2.55e305, nullptr), 1.790672594142003344e308, 4));   // last accepted
    EXPECT_EQ(s14abc(1.0, nullptr), 0.0);
    EXPECT_EQ(s14abc(2.0, nullptr), 0.0);
    // Gamma's recurrence across the 15 boundary: ln G(x + 1) = ln G(x) + ln x.
    for (double x : {14.5, 14.9999, 15.0, 16.25, 1000.5, 6.8e6, 7e6}) {
        // The scale of the tolerance from the C library's ln Gamma, not from
        // the results compared.
        EXPECT_NEAR(s14abc(x + 1, nullptr), s14abc(x, nullptr) + std::log(x), 4e-16 * std::fabs(std::lgamma(x + 1)))
            << x;
    }
}

TEST(Gamma, NanArgumentReturnsNanWithoutLooping) {
    // One Recorder can serve both calls because the reports are not counted here.
    Recorder rec;
    EXPECT_TRUE(std::isnan(s14aac(std::numeric_limits<double>::quiet_NaN(), rec.fail())));
    EXPECT_TRUE(std::isnan(s14abc(std::numeric_limits<double>::quiet_NaN(), rec.fail())));
}

TEST(ErrorFunctions, CutOffsAndSymmetry) {
    // erfc(26.6) is about 1e-309, below the normal range, and is returned as 0; at 26.5 the value
    // is still a normal number.
    EXPECT_EQ(s15adc(26.6), 0.0);
    EXPECT_GT(s15adc(26.5), 0.0);
    // An error in x^2 becomes a relative error in exp(-x^2), magnified by x^2 = 702, so 2000 ulps
    // is under three times that factor.
    EXPECT_TRUE(within_ulps(s15adc(26.5), 2.2109076642637342759e-307, 2000));  // exp(-x^2) rounding
    // erfc(6.25) is about 1e-18, too small to change 2 or 1, so the results from here outwards are
    // exact.
    EXPECT_EQ(s15adc(-6.25), 2.0);
    EXPECT_EQ(s15adc(0.0), 1.0);
    EXPECT_EQ(s15aec(6.25), 1.0);
    EXPECT_EQ(s15aec(-6.25), -1.0);
    EXPECT_EQ(s15aec(0.0), 0.0);
    EXPECT_EQ(s15abc(0.0), 0.5);
    EXPECT_EQ(s15acc(0.0), 0.5);
    // The argument is scaled by 1/sqrt(2) relative to erfc: 37.7 becomes 26.66, beyond 26.6, and
    // 8.9 becomes 6.29, beyond 6.25. s15acc mirrors s15abc, hence the opposite signs.
    EXPECT_EQ(s15abc(-37.7), 0.0);
    EXPECT_EQ(s15abc(8.9), 1.0);
    EXPECT_EQ(s15acc(37.7), 0.0);
    EXPECT_EQ(s15acc(-8.9), 1.0);
    // The points crowd around 2 to catch a jump there, and 6.2 stays just inside the 6.25 cut-off.
    // Oddness must be exact, while the complementary pairs may miss 1 by rounding.
    for (double x : {1e-300, 0.1, 1.0, 1.9999999, 2.0, 2.0000001, 3.5, 6.2}) {
        EXPECT_EQ(s15aec(-x), -s15aec(x)) << x;
        EXPECT_TRUE(within_ulps(s15aec(x) + s15adc(x), 1.0, 2)) << x;
        EXPECT_TRUE(within_ulps(s15abc(x) + s15acc(x), 1.0, 2)) << x;
    }
}
