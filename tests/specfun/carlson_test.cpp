// Carlson's RC, RF, RD and RJ: argument checks in their order with the
// computed limit texts, identities, rescaling at the ends of the range and
// principal values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "specfun1_expect.h"
#include "support/capture.h"
#include "zorvane/s21.h"

using zor::test::BoxCapture;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::Recorder;
using zor::test::within_ulps;

namespace {

struct Args {
    double x, y, z, r;
};

enum Which { RC, RF, RD, RJ };

double call(Which w, const Args &a, ZorError *fail) {
    switch (w) {
        case RC: return s21bac(a.x, a.y, fail);
        case RF: return s21bbc(a.x, a.y, a.z, fail);
        case RD: return s21bcc(a.x, a.y, a.z, fail);
        case RJ: return s21bdc(a.x, a.y, a.z, a.r, fail);
    }
    return 0.0;
}

const char *name(Which w) {
    static const char *names[] = {"s21bac", "s21bbc", "s21bcc", "s21bdc"};
    return names[w];
}

}  // namespace

TEST(Carlson, ArgumentChecksInOrder) {
    struct Case {
        Which w;
        Args a;
        Integer code;
        const char *text;
    };
    const std::string lt = "ZE_REAL_ARG_LT:\n  On entry, ";
    const std::string eq = "ZE_REAL_ARG_EQ:\n  On entry, ";
    const Case cases[] = {
        {RC, {-1, 0, 0, 0}, ZE_REAL_ARG_LT, "x must not be less than 0: x = -1."},
        {RC, {1, 0, 0, 0}, ZE_REAL_ARG_EQ, "y must not be equal to 0: y = 0."},
        // RF: a negative argument before a zero pair, the first negative in x, y, z order.
        {RF, {0, -2, -3, 0}, ZE_REAL_ARG_LT, "y must not be less than 0: y = -2."},
        {RF, {1, 2, -3, 0}, ZE_REAL_ARG_LT, "z must not be less than 0: z = -3."},
        {RF, {0, 0, 1, 0}, ZE_REAL_ARG_EQ, "x and y must not be equal to 0: x and y = 0."},
        {RF, {0, 1, 0, 0}, ZE_REAL_ARG_EQ, "x and z must not be equal to 0: x+z = 0."},
        {RF, {1, 0, 0, 0}, ZE_REAL_ARG_EQ, "y and z must not be equal to 0: y+z = 0."},
        // RD: z = 0 is the LE error, not the range error.
        {RD, {-1, -1, 1, 0}, ZE_REAL_ARG_LT, "x must not be less than 0: x = -1."},
        {RD, {1, -1, 0, 0}, ZE_REAL_ARG_LT, "y must not be less than 0: y = -1."},
        {RD, {0, 0, 0, 0}, ZE_REAL_ARG_EQ, "x and y must not be equal to 0: x+y = 0."},
        {RD, {1, 1, 0, 0}, ZE_REAL_ARG_LE, "z must not be less than or equal to 0: z = 0."},
        {RD, {1e-300, 1e-300, 1e-300, 0}, ZE_REAL_ARG_LT, "z must not be less than 1.6e-205: z = 1e-300."},
        {RD, {5e-301, 5e-301, 1, 0}, ZE_REAL_ARG_LT,
         "x and y must not be less than 1.6e-205: x+y = 1e-300."},
        {RD, {1e203, 1e203, 1e203, 0}, ZE_REAL_ARG_GE,
         "x must not be greater than or equal to 5.2e+202: x = 1e+203."},
        {RD, {1, 1e203, 1, 0}, ZE_REAL_ARG_GE, "y must not be greater than or equal to 5.2e+202: y = 1e+203."},
        {RD, {1, 1, 1e203, 0}, ZE_REAL_ARG_GE, "z must not be greater than or equal to 5.2e+202: z = 1e+203."},
        // RJ: negatives, then zero pairs, then r = 0, then the ranges.
        {RJ, {1, 1, -1, 0}, ZE_REAL_ARG_LT, "z must not be less than 0: z = -1."},
        {RJ, {0, 0, 0, 0}, ZE_REAL_ARG_EQ, "x and y must not be equal to 0: x+y = 0."},
        {RJ, {1, 0, 0, 0}, ZE_REAL_ARG_EQ, "y and z must not be equal to 0: y+z = 0."},
        {RJ, {0, 1, 0, 0}, ZE_REAL_ARG_EQ, "z and x must not be equal to 0: z+x = 0."},
        {RJ, {0, 1, 1, 0}, ZE_REAL_ARG_EQ, "r must not be equal to 0: r = 0."},
        {RJ, {1e-200, 1e-200, 1, 1}, ZE_REAL_ARG_LT, "x and y must not be less than  3e-103: x+y = 2e-200."},
        {RJ, {1, 1e-200, 1e-200, 1}, ZE_REAL_ARG_LT, "y and z must not be less than  3e-103: y+z = 2e-200."},
        {RJ, {1e-200, 1, 1e-200, 1}, ZE_REAL_ARG_LT, "z and x must not be less than  3e-103: z+x = 2e-200."},
        {RJ, {1, 1, 1, -1e-200}, ZE_REAL_ARG_LT, "|r| must not be less than  3e-103: |r| = 1e-200."},
        {RJ, {1, 1e103, 1, 1}, ZE_REAL_ARG_GT, "y must not be greater than  1e+102: y = 1e+103."},
        {RJ, {1, 1, 1, -1e103}, ZE_REAL_ARG_GT, "|r| must not be greater than  1e+102: |r| = 1e+103."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        EXPECT_EQ(call(c.w, c.a, rec.fail()), 0.0) << c.text;
        const std::string head = c.code == ZE_REAL_ARG_LT   ? lt
                                 : c.code == ZE_REAL_ARG_EQ ? eq
                                 : c.code == ZE_REAL_ARG_LE ? "ZE_REAL_ARG_LE:\n  On entry, "
                                 : c.code == ZE_REAL_ARG_GE ? "ZE_REAL_ARG_GE:\n  On entry, "
                                                            : "ZE_REAL_ARG_GT:\n  On entry, ";
        expect_report(rec, name(c.w), c.code, head + c.text);
    }
}

TEST(Carlson, ErrorWithoutRecordShowsBoxesAndReturnsZero) {
    BoxCapture boxes;
    EXPECT_EQ(s21bdc(1, 1, 1, 0, nullptr), 0.0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST(Carlson, DiagonalIdentitiesAcrossTheRange) {
    // RC(x, x) = RF(x, x, x) = x^-1/2 and RD(x, x, x) = RJ(x, x, x, x) = x^-3/2,
    // including arguments that take RC and RF through their rescaling.
    for (double x : {1e-307, 3.5e-307, 1e-200, 1e-50, 0.25, 1.0, 7.0, 1e50, 1e200, 1.1e307, 1.7e308}) {
        const double inv_sqrt = 1 / std::sqrt(x);
        Recorder rec;
        EXPECT_TRUE(within_ulps(s21bac(x, x, rec.fail()), inv_sqrt, 2)) << x;
        expect_success(rec, "s21bac");
        EXPECT_TRUE(within_ulps(s21bbc(x, x, x, nullptr), inv_sqrt, 2)) << x;
    }
    for (double x : {1e-100, 1e-20, 0.25, 1.0, 7.0, 1e20, 1e100}) {
        const double want = 1 / (x * std::sqrt(x));
        EXPECT_TRUE(within_ulps(s21bcc(x, x, x, nullptr), want, 3)) << x;
        EXPECT_TRUE(within_ulps(s21bdc(x, x, x, x, nullptr), want, 3)) << x;
    }
}

TEST(Carlson, ReducingCases) {
    // RC(0, y) = pi/(2 sqrt y); RF(0, y, y) the same; RD(x, y, y) and RJ(x, y, z, z) = RD(x, y, z).
    EXPECT_TRUE(within_ulps(s21bac(0.0, 4.0, nullptr), M_PI / 4, 2));
    EXPECT_TRUE(within_ulps(s21bbc(0.0, 4.0, 4.0, nullptr), M_PI / 4, 2));
    EXPECT_TRUE(within_ulps(s21bdc(0.5, 2.0, 3.0, 3.0, nullptr), s21bcc(0.5, 2.0, 3.0, nullptr), 4));
    // The principal value with x = 0 is 0 (w = 0).
    Recorder rec;
    EXPECT_EQ(s21bac(0.0, -2.0, rec.fail()), 0.0);
    expect_success(rec, "s21bac");
    // RC(x, y) = ln(x/y + sqrt(x/y - 1) ... ) closed form for x > y: acosh(sqrt(x/y))/sqrt(x - y).
    EXPECT_TRUE(within_ulps(s21bac(9.0, 1.0, nullptr), std::acosh(3.0) / std::sqrt(8.0), 3));
    // Principal value of RC: RC(x, -y) = sqrt(x/(x + y)) RC(x + y, y).
    EXPECT_TRUE(within_ulps(s21bac(2.0, -3.0, nullptr), std::sqrt(2.0 / 5.0) * s21bac(5.0, 3.0, nullptr), 4));
}

TEST(Carlson, PrincipalValueOfRjLeavesTheCallersRecordAlone) {
    Recorder rec;
    rec.record().code = ZE_REAL_ARG_EQ;
    const double v = s21bdc(2.0, 3.0, 4.0, -5.0, rec.fail());
    EXPECT_NEAR(v, -0.12711230042963911, 1e-14);  // mpmath, principal value
    expect_success(rec, "s21bdc");
}

TEST(Carlson, NonFiniteArgumentsEndTheIteration) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(s21bac(nan, 1.0, nullptr)));
    EXPECT_TRUE(std::isnan(s21bbc(1.0, nan, 1.0, nullptr)));
    EXPECT_TRUE(std::isnan(s21bcc(1.0, 1.0, nan, nullptr)));
    EXPECT_TRUE(std::isnan(s21bdc(1.0, 1.0, 1.0, nan, nullptr)));
    // An infinite argument that the checks let through gives the limit 0.
    EXPECT_EQ(s21bac(1.0, inf, nullptr), 0.0);
    EXPECT_EQ(s21bbc(0.0, 1.0, inf, nullptr), 0.0);
}
