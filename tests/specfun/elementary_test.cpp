// ln(1 + x), tan, the hyperbolic functions and their inverses: reports,
// clamps, cut-offs and branch choices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "specfun1_expect.h"
#include "support/capture.h"
#include "zorvane/s01.h"
#include "zorvane/s07.h"
#include "zorvane/s10.h"
#include "zorvane/s11.h"
#include "zorvane/s20.h"

using zor::test::BoxCapture;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::Recorder;
using zor::test::within_ulps;

// Calls each routine at limits, branch points and special arguments, and compares both the value
// and the report it leaves. Routines with an error argument share one signature, so tables of
// function pointers can drive them; a Recorder's fail() supplies that argument and keeps the
// reports. expect_report and expect_success demand exactly one report, so a Recorder checked by
// them must have seen a single call. Where nullptr is passed, the value alone is under test,
// except in the test that captures the boxes.
TEST(Elementary, ArgumentErrorsReportTheirTextsAndReturnZero) {
    struct Case {
        const char *routine;
        double (*f)(double, ZorError *);
        double x;
        Integer code;
        const char *text;
    };
    // The bounds -1 and 1 are themselves errors for s01bac and s11aac, while s07aac accepts 1e10
    // and s11acc accepts 1.0, so their rows lie just outside. The message prints x to few digits:
    // 1.0000001e10 appears as 1e+10.
    const Case cases[] = {
        {"s01bac", s01bac, -1.0, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, x must not be less than or equal to -1.0: x = -1."},
        {"s07aac", s07aac, 1.0000001e10, ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, x must not be greater than fl1: x = 1e+10."},
        {"s07aac", s07aac, -1.0000001e10, ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, x must not be greater than fl1: x = -1e+10."},
        {"s11aac", s11aac, 1.0, ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, |x| must not be greater than or equal to 1.0: x = 1."},
        {"s11aac", s11aac, -1.0, ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, |x| must not be greater than or equal to 1.0: x = -1."},
        {"s11acc", s11acc, 0.999, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, x must not be less than 1.0: x = 0.999."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        EXPECT_EQ(c.f(c.x, rec.fail()), 0.0) << c.routine << " " << c.x;
        expect_report(rec, c.routine, c.code, c.text);
        // The code is checked in the record as well as in the captured report, since the record is
        // what a caller reads afterwards.
        EXPECT_EQ(rec.record().code, c.code);
    }
}

TEST(Elementary, FailureWithoutRecordShowsBoxesAndStillReturns) {
    // The capture must exist before the failing call, or the boxes it raises would not be
    // collected.
    BoxCapture boxes;
    EXPECT_EQ(s01bac(-2.0, nullptr), 0.0);
    // ASSERT rather than EXPECT, because both elements are indexed below.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine s01bac: ZE_REAL_ARG_LE:\n"
              "  On entry, x must not be less than or equal to -1.0: x = -2.");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST(Elementary, SuccessClearsAnEarlierCodeAndIsReportedOnce) {
    // 0.25 lies in the domain of all five routines; s11acc needs x >= 1 and is checked on its own
    // below.
    for (auto f : {s01bac, s07aac, s10abc, s10acc, s11aac}) {
        Recorder rec;
        // A stale error code is planted first, so a routine that returned without writing to the
        // record would fail here.
        rec.record().code = ZE_REAL_ARG_GT;
        f(0.25, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
    }
    Recorder rec;
    rec.record().code = ZE_REAL_ARG_LT;
    EXPECT_EQ(s11acc(1.0, rec.fail()), 0.0);
    expect_success(rec, "s11acc");
}

TEST(Elementary, Log1pBranches) {
    EXPECT_EQ(s01bac(-0.999, nullptr), std::log(1.0 + -0.999));  // by the logarithm
    EXPECT_EQ(s01bac(0.5, nullptr), std::log(1.5));              // beyond |z| = 1
    // 1 + 1e-20 rounds to 1, whose logarithm is 0, so the plain formula would lose the whole
    // result.
    EXPECT_TRUE(within_ulps(s01bac(1e-20, nullptr), 1e-20, 1));  // the polynomial, to full precision
    EXPECT_TRUE(within_ulps(s01bac(0.4, nullptr), 0.33647223662121295, 2));
    EXPECT_EQ(s01bac(0.0, nullptr), 0.0);
}

TEST(Elementary, TangentReductionAndPoles) {
    // The double nearest pi/2: n = 1 and r = -2.2e-16, so infinite with +1/(|x| 1e-14).
    Recorder rec;
    EXPECT_EQ(s07aac(1.5707963267948966, rec.fail()), 1.0 / (1.5707963267948966 * 1e-14));
    // Checks the size independently of the formula above; 0.02 is under three units in the last
    // place at 6.4e13. It passes nullptr because a second report in rec would break the count
    // below.
    EXPECT_NEAR(s07aac(1.5707963267948966, nullptr), 63661977236758.13, 0.02);
    expect_report(rec, "s07aac", ZE_FUN_INF,
                  "ZE_FUN_INF:\n  Function argument would result in the function value being infinite");
    {
        Recorder neg;
        EXPECT_EQ(s07aac(-1.5707963267948966, neg.fail()), -1.0 / (1.5707963267948966 * 1e-14));
        EXPECT_EQ(neg.record().code, ZE_FUN_INF);
    }
    // 1e10 is accepted; 5e9 needs a quadrant count beyond 32 bits. The
    // reduction's absolute error is about |x| eps, magnified by 1/|sin 2x|.
    Recorder big;
    // 5e9 * 2/pi is about 3.2e9, above 2^31 - 1 = 2147483647. The tolerance below comes to 4.6e-6.
    const double t = s07aac(5.0e9, big.fail());
    // Must come before the next call on big, which adds a second report; after that only the code
    // is compared.
    expect_success(big, "s07aac");
    EXPECT_NEAR(t, -0.26026422401726850, 5e9 * 2.3e-16 * 4);
    s07aac(1.0e10, big.fail());
    EXPECT_EQ(big.record().code, ZE_NOERROR);
    // tan is odd, and the sign must carry through the reduction exactly, not just within rounding.
    // The arguments lie on both sides of pi/4 and reach the accepted limit.
    for (double x : {1e-300, 0.3, 0.785, 1.0, 2.5, 100.0, 12345.678, 3.0e9, 1.0e10}) {
        EXPECT_EQ(s07aac(-x, nullptr), -s07aac(x, nullptr)) << x;
    }
    EXPECT_EQ(s07aac(0.0, nullptr), 0.0);
}

TEST(Elementary, HyperbolicCutOffsAndClamp) {
    // tanh(18.5) is about 1 - 1.7e-16, whose nearest double is 1 - 2.2e-16, so an exact 1.0 shows
    // the cut-off at work and not mere rounding.
    EXPECT_EQ(s10aac(18.5), 1.0);
    EXPECT_EQ(s10aac(-18.5), -1.0);
    EXPECT_EQ(s10aac(1e300), 1.0);
    EXPECT_TRUE(within_ulps(s10aac(1.0), 0.76159415595576489, 1));
    EXPECT_EQ(s10acc(0.0, nullptr), 1.0);

    Recorder ok;
    EXPECT_TRUE(within_ulps(s10abc(708.0, ok.fail()), 1.5116915721380275e307, 2));
    expect_success(ok, "s10abc");

    // sinh and cosh differ by exp(-708) here, far below one unit in the last place, so one
    // constant serves both. Past 708 the value is held at that of the limit, with the sign of x
    // for s10abc and positive for s10acc, instead of the 0 returned by the routines in the first
    // test.
    const double at708 = 1.5116915721380275e307;
    struct Case {
        const char *routine;
        double (*f)(double, ZorError *);
        double x, want;
        const char *text;
    };
    const Case cases[] = {
        {"s10abc", s10abc, 709.0, at708,
         "ZE_REAL_ARG_GT:\n  On entry, |x| must not be greater than  708: x = 709."},
        {"s10abc", s10abc, -1e300, -at708,
         "ZE_REAL_ARG_GT:\n  On entry, |x| must not be greater than  708: x = -1e+300."},
        {"s10acc", s10acc, -710.0, at708,
         "ZE_REAL_ARG_GT:\n  On entry, |x| must not be greater than  708: x = -710."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        EXPECT_TRUE(within_ulps(c.f(c.x, rec.fail()), c.want, 2)) << c.routine << " " << c.x;
        // The failure stays in the record: no success report follows.
        expect_report(rec, c.routine, ZE_REAL_ARG_GT, c.text);
    }
}

TEST(Elementary, InverseHyperbolicBranches) {
    // Both sides of x^2 = 0.5 agree with arctanh.
    EXPECT_TRUE(within_ulps(s11aac(0.7071, nullptr), 0.88136002477650958, 2));
    // 0.7071 squares to 0.49999 and 0.7072 to 0.50013, so the pair closely brackets the switch.
    EXPECT_TRUE(within_ulps(s11aac(0.7072, nullptr), 0.88156004923016631, 2));
    EXPECT_EQ(s11aac(-0.9, nullptr), -s11aac(0.9, nullptr));
    EXPECT_TRUE(within_ulps(s11abc(-1.0), -0.88137358701954303, 1));
    EXPECT_EQ(s11abc(-2e9), -(std::log(2e9) + 0.6931471805599453));
    // 1e300 squared would overflow, so for large |x| the result is ln|x| + ln 2;
    // 0.6931471805599453 is ln 2.
    EXPECT_EQ(s11abc(1e300), std::log(1e300) + 0.6931471805599453);
    EXPECT_EQ(s11acc(2e9, nullptr), std::log(2e9) + 0.6931471805599453);
    // 1e9 still takes the square-root form, while 2e9 above takes ln x + ln 2. The expected value
    // repeats the operations in order because the comparison is exact.
    EXPECT_EQ(s11acc(1e9, nullptr), std::log(std::sqrt(1e9 * 1e9 - 1.0) + 1e9));
}

// A NaN argument gives NaN without reaching the integer conversions of the
// argument reductions (the sanitizer build checks float-to-integer casts).
TEST(ArgumentReduction, NaNPassesThrough) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, so isnan is needed in place of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(s07aac(nan, nullptr)));
    EXPECT_TRUE(std::isnan(s20acc(nan)));
    EXPECT_TRUE(std::isnan(s20adc(nan)));
}
