// Argument checks, failure values, success reporting and the cut-offs of the
// integrals, Bessel, Airy and Kelvin functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/capture.h"
#include "zorvane/s13.h"
#include "zorvane/s17.h"
#include "zorvane/s18.h"
#include "zorvane/s19.h"
#include "zorvane/s20.h"

using zor::test::BoxCapture;
using zor::test::Recorder;

namespace {

using Routine = double (*)(double, ZorError *);

// Steps to the adjacent double, the smallest possible move past a limit. 103.8 itself is accepted
// by s17agc, while above(103.8) must fail; below does the same towards minus infinity, as for the
// -5.6e10 limit.
double above(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }
double below(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }

// One rejected call and its full outcome. name doubles as the routine name the handler must
// receive, and value is compared exactly, so it has to be the very double the routine returns.
// text is a borrowed pointer, so the string behind it must outlive the row.
struct Failure {
    const char *name;
    Routine f;
    double x;
    Integer code;
    const char *text;
    double value;
};

// Fixed openings of the messages, to which the table adds the limit and the argument. Padding in
// front of the limit belongs to the expected text: gt ends in one space, so gt + "  1e+16" has
// three spaces before the number.
const std::string le = "ZE_REAL_ARG_LE:\n  On entry, x must not be less than or equal to ";
const std::string lt = "ZE_REAL_ARG_LT:\n  On entry, x must not be less than ";
const std::string gt = "ZE_REAL_ARG_GT:\n  On entry, x must not be greater than ";
const std::string gt_abs = "ZE_REAL_ARG_GT:\n  On entry, |x| must not be greater than ";
const std::string small = "ZE_REAL_ARG_TOO_SMALL:\n  On entry, x must be greater than ";

TEST(BesselAiryKelvinErrors, EachFailureReportsItsTextAndValue) {
    // The cases refer to these strings by index and keep their c_str() pointers, so t must be
    // built first and stay unchanged, and a new text belongs at the end to keep the indices valid.
    // Limits appear rounded in the messages: 103.8 reads 1e+02 and -5.6e10 reads -6e+10. The
    // argument is rounded too, so above(103.8) still prints as 103.8.
    const std::string t[] = {
        le + "0: x = 0.",                        // 0
        le + "0: x = -1.",                       // 1
        gt + "  1e+16: x = 1e+17.",              // 2
        gt + "  1e+16: x = -1e+17.",             // 3
        small + "   2e-308: x = 2.23e-308.",     // 4
        gt + "  1e+02: x = 103.8.",              // 5
        lt + " -6e+10: x = -5.6e+10.",           // 6
        lt + " -2e+09: x = -1.8e+09.",           // 7
        le + "0.0: x = 0.",                      // 8
        small + " 2e-308: x = 2.23e-308.",       // 9
        small + "   2.23e-308: x = 2.23e-308.",  // 10
        gt_abs + " 7e+02: x = 711.7.",           // 11
        gt_abs + " 7e+02: x = -711.7.",          // 12
        gt_abs + " 4e+01: x = 44.625.",          // 13
        gt_abs + " 4e+01: x = -44.625.",         // 14
        gt + " 1e+03: x = 997.3.",               // 15
        le + "0.0: x = -1.",                     // 16
        lt + "0.0: x = -1.",                     // 17
        gt + " 1e+03: x = 1000.",                // 18
        gt + "  1e+02: x = 104.1.",              // 19
        gt + "  1e+16: x = 2e+16.",              // 20
    };
    const Failure cases[] = {
        {"s13aac", s13aac, 0.0, ZE_REAL_ARG_LE, t[0].c_str(), 0.0},
        {"s13aac", s13aac, -1.0, ZE_REAL_ARG_LE, t[1].c_str(), 0.0},
        {"s13acc", s13acc, 0.0, ZE_REAL_ARG_LE, t[0].c_str(), 0.0},
        {"s17aec", s17aec, 1e17, ZE_REAL_ARG_GT, t[2].c_str(), 2.5231325220201597e-09},
        {"s17aec", s17aec, -1e17, ZE_REAL_ARG_GT, t[3].c_str(), 2.5231325220201597e-09},
        {"s17afc", s17afc, -1e17, ZE_REAL_ARG_GT, t[3].c_str(), 2.5231325220201597e-09},
        {"s17acc", s17acc, 1e17, ZE_REAL_ARG_GT, t[2].c_str(), 2.5231325220201597e-09},
        {"s17acc", s17acc, 0.0, ZE_REAL_ARG_LE, t[0].c_str(), 0.0},
        {"s17acc", s17acc, -1.0, ZE_REAL_ARG_LE, t[1].c_str(), 0.0},
        {"s17adc", s17adc, 2e16, ZE_REAL_ARG_GT, t[20].c_str(), std::sqrt(0.6366197723675813 / 2e16)},
        {"s17adc", s17adc, 2.23e-308, ZE_REAL_ARG_TOO_SMALL, t[4].c_str(), -2.854797185504849e+307},
        {"s17adc", s17adc, 0.0, ZE_REAL_ARG_LE, t[0].c_str(), 0.0},
        {"s17agc", s17agc, above(103.8), ZE_REAL_ARG_GT, t[5].c_str(), 0.0},
        {"s17agc", s17agc, below(-5.6e10), ZE_REAL_ARG_LT, t[6].c_str(), 0.0},
        {"s17ahc", s17ahc, above(104.1), ZE_REAL_ARG_GT, t[19].c_str(), 0.0},
        {"s17ahc", s17ahc, below(-5.6e10), ZE_REAL_ARG_LT, t[6].c_str(), 0.0},
        {"s17ajc", s17ajc, above(104.1), ZE_REAL_ARG_GT, t[19].c_str(), 0.0},
        {"s17ajc", s17ajc, below(-1.8e9), ZE_REAL_ARG_LT, t[7].c_str(), 0.0},
        {"s17akc", s17akc, below(-1.8e9), ZE_REAL_ARG_LT, t[7].c_str(), 0.0},
        {"s18acc", s18acc, 0.0, ZE_REAL_ARG_LE, t[0].c_str(), 0.0},
        {"s18adc", s18adc, -1.0, ZE_REAL_ARG_LE, t[1].c_str(), 0.0},
        {"s18adc", s18adc, 2.23e-308, ZE_REAL_ARG_TOO_SMALL, t[9].c_str(), 4.4843049327354256e+307},
        {"s18ccc", s18ccc, 0.0, ZE_REAL_ARG_LE, t[8].c_str(), 0.0},
        {"s18cdc", s18cdc, 0.0, ZE_REAL_ARG_LE, t[8].c_str(), 0.0},
        {"s18cdc", s18cdc, 2.23e-308, ZE_REAL_ARG_TOO_SMALL, t[10].c_str(), 4.4843049327354256e+307},
        {"s18aec", s18aec, 711.7, ZE_REAL_ARG_GT, t[11].c_str(), 1.7e+307},
        {"s18aec", s18aec, -711.7, ZE_REAL_ARG_GT, t[12].c_str(), 1.7e+307},
        {"s18afc", s18afc, 711.7, ZE_REAL_ARG_GT, t[11].c_str(), 1.7e+307},
        {"s18afc", s18afc, -711.7, ZE_REAL_ARG_GT, t[12].c_str(), -1.7e+307},  // I1 is odd
        {"s19aac", s19aac, 44.625, ZE_REAL_ARG_GT, t[13].c_str(), 0.0},
        {"s19abc", s19abc, -44.625, ZE_REAL_ARG_GT, t[14].c_str(), 0.0},
        {"s19acc", s19acc, 997.3, ZE_REAL_ARG_GT, t[15].c_str(), 0.0},
        {"s19acc", s19acc, 0.0, ZE_REAL_ARG_LE, t[8].c_str(), 0.0},
        {"s19acc", s19acc, -1.0, ZE_REAL_ARG_LE, t[16].c_str(), 0.0},
        {"s19adc", s19adc, -1.0, ZE_REAL_ARG_LT, t[17].c_str(), 0.0},
        {"s19adc", s19adc, 1000.0, ZE_REAL_ARG_GT, t[18].c_str(), 0.0},
    };
    for (const Failure &c : cases) {
        // std::to_string prints six decimals, so 2.23e-308 shows up as 0.000000 in the trace; the
        // routine name helps to tell such rows apart.
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x));
        // A fresh recorder per row makes the count of one below refer to this call alone.
        Recorder rec;
        EXPECT_EQ(c.f(c.x, rec.fail()), c.value);
        EXPECT_EQ(rec.record().code, c.code);
        // This has to be an ASSERT because the next lines index calls()[0]. A wrong count ends the
        // whole test, including the remaining rows.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, c.name);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        // The message is checked twice, as the handler received it and as it was left in the
        // caller's record.
        EXPECT_STREQ(rec.record().message, c.text);
    }
}

TEST(BesselAiryKelvinErrors, NullRecordShowsTheBoxesAndStillReturnsTheValue) {
    BoxCapture boxes;
    // Without a record the failure goes to message boxes, and control still returns here with the
    // failure value. The minus sign follows from I1 being odd.
    EXPECT_EQ(s18afc(-800.0, nullptr), -1.7e+307);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Error Detected by ZOR Routine s18afc: " + gt_abs + " 7e+02: x = -800.");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
    // Drops the two boxes of the failed call, so that the emptiness check below concerns the
    // successful call alone.
    boxes.clear();
    EXPECT_EQ(s17agc(0.0, nullptr), 0.3550280538878172);  // success: nothing shown
    EXPECT_TRUE(boxes.boxes().empty());
}

// Every accepted argument, in every range, resets a stale code and calls the
// handler once with code 0 (the Airy functions' value at zero included).
TEST(BesselAiryKelvinErrors, SuccessIsReportedInEveryRange) {
    // The arrays behind xs live as long as cases because the rows are brace-initialised in place.
    // A Case copied out of that array would not keep its list alive.
    struct Case {
        const char *name;
        Routine f;
        std::initializer_list<double> xs;
    };
    // The points are spread over the approximation ranges and include accepted limits, such as
    // 103.8 and -5.6e10 for s17agc, whose outer neighbours fail in the table above. For s17adc the
    // first point is the double just over 2.23e-308, since 2.23e-308 itself is rejected.
    const Case cases[] = {
        {"s13aac", s13aac, {0.5, 1.5, 3.0, 10.0, 708.3}},
        {"s13acc", s13acc, {1.0, 16.5, 1e16}},
        {"s17aec", s17aec, {0.0, 1e-9, 4.0, 20.0, -1e16}},
        {"s17afc", s17afc, {-0.0, 1e-9, 4.0, 20.0}},
        {"s17acc", s17acc, {1e-9, 4.0, 20.0, 1e16}},
        {"s17adc", s17adc, {above(2.23e-308), 1e-9, 4.0, 20.0}},
        {"s17agc", s17agc, {0.0, -0.0, 7.1e-15, 1.0, 5.0, 50.0, 103.8, -1.0, -50.0, -5.6e10}},
        {"s17ahc", s17ahc, {7.1e-15, 1.0, 5.0, 50.0, 104.1, -1.0, -50.0}},
        {"s17ajc", s17ajc, {-7.1e-15, 1.0, 5.0, 50.0, -1.0, -50.0, -1.8e9}},
        {"s17akc", s17akc, {1e-16, 1.0, 5.0, 50.0, -1.0, -50.0}},
        {"s18acc", s18acc, {1e-9, 0.5, 1.5, 3.0, 10.0, 705.1}},
        {"s18adc", s18adc, {1e-9, 0.5, 1.5, 3.0, 10.0, 705.1}},
        {"s18ccc", s18ccc, {1e-17, 0.5, 1.5, 3.0, 10.0, 1e17}},
        {"s18cdc", s18cdc, {1e-9, 0.5, 1.5, 3.0, 10.0, 1e17}},
        {"s18aec", s18aec, {0.0, 2.0, 8.0, -20.0, 711.6}},
        {"s18afc", s18afc, {0.0, 2.0, 8.0, -20.0, -711.6}},
        {"s19aac", s19aac, {0.0, 2.0, -20.0}},
        {"s19abc", s19abc, {0.0, 1e-3, 2.0, -20.0}},
        {"s19acc", s19acc, {1e-200, 1e-4, 0.5, 2.0, 20.0, 997.26}},
        {"s19adc", s19adc, {0.0, 1e-4, 0.5, 2.0, 20.0, 997.26}},
    };
    for (const Case &c : cases) {
        for (double x : c.xs) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(x));
            Recorder rec;
            // Any nonzero code would do; it makes the later check for 0 prove that the call wrote
            // the field instead of leaving it alone.
            rec.record().code = 77;
            const double v = c.f(x, rec.fail());
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_EQ(rec.record().code, 0);
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].code, 0);
            EXPECT_EQ(rec.calls()[0].routine, c.name);
        }
    }
}

TEST(BesselAiryKelvinEdges, CutOffsAndClosedForms) {
    ZorError e{};
    // integrals
    EXPECT_NEAR(s13aac(1.0, &e), 0.21938393439552029, 2e-16);
    // E1(708.3) is about 3.5e-311, below the normal range, and the routine returns a plain 0
    // there. At 700 the value is still about 1.4e-307, so the next check uses a ratio: an absolute
    // tolerance would accept even 0.
    EXPECT_EQ(s13aac(708.3, &e), 0.0);
    EXPECT_NEAR(s13aac(700.0, &e) / 1.406518766234033e-307, 1.0, 1e-14);
    EXPECT_EQ(s13acc(1e16, &e), 0.0);
    EXPECT_EQ(s13adc(0.0), 0.0);
    EXPECT_EQ(s13adc(1e17), 1.570796326794897);
    EXPECT_EQ(s13adc(-1e17), -1.570796326794897);
    // Si(100) from mpmath at 40 digits. Beyond 16 the routine forms
    // pi/2 - f cos x - g sin x with pi/2 held as 1.570796326794897, 2 ulp
    // above the nearest double, and the result inherits that offset: 3 ulp
    // are allowed.
    EXPECT_NEAR(s13adc(100.0), 1.5622254668890563, 3 * 2.220446049250313e-16);
    // The leading term pi x^3/6 would be about 5e-313 here, and the routine gives 0 instead. At
    // 0.0003 that term is the result, with 1.9098593171027438 standing for 6/pi; the expected
    // expression must keep its order of multiplication to match bit for bit.
    EXPECT_EQ(s20acc(1e-104), 0.0);
    EXPECT_EQ(s20acc(0.0003), (0.0003 * 0.0003 / 1.9098593171027438) * 0.0003);
    EXPECT_EQ(s20adc(0.0003), 0.0003);
    EXPECT_EQ(s20acc(4294967290.0), 0.5);
    EXPECT_EQ(s20adc(-4294967290.0), -0.5);
    // Close to 1/2 - 1/(pi x): 1/(pi 1e8) is about 3.183e-9, which leaves 0.499999996817. The
    // argument is large, but not yet in the range where the constant 0.5 is returned.
    EXPECT_NEAR(s20acc(1e8), 0.49999999681690116, 1e-16);
    EXPECT_NEAR(s20acc(-4.0), -0.42051575424692844, 4e-16);
    // J, Y
    EXPECT_EQ(s17aec(3.2e-8, &e), 1.0);
    EXPECT_EQ(s17afc(3.2e-8, &e), 1.6e-8);
    // A comparison with == cannot tell -0.0 from 0.0, so the sign bit is tested directly.
    EXPECT_TRUE(std::signbit(s17afc(-0.0, &e)));
    // Small arguments use leading terms: (ln(x/2) + gamma) 2/pi for Y0 and -2/(pi x) for Y1.
    // Regrouping these expressions could change the last bit and break the exact comparison.
    EXPECT_EQ(s17acc(1e-8, &e), (std::log(0.5 * 1e-8) + 0.5772156649015329) * 0.6366197723675813);
    EXPECT_EQ(s17adc(1.3e-8, &e), -0.6366197723675813 / 1.3e-8);
    // The smallest argument s17adc accepts. The quotient is about -2.85e307, still inside the
    // finite range.
    const double tiny = above(2.23e-308);
    EXPECT_EQ(s17adc(tiny, &e), -0.6366197723675813 / tiny);
    // K
    EXPECT_EQ(s18adc(1e-10, &e), 1e10);
    // The unscaled K functions are cut to 0 between 705.0 and 705.1, without an error.
    EXPECT_EQ(s18acc(705.1, &e), 0.0);
    EXPECT_EQ(s18adc(705.1, &e), 0.0);
    EXPECT_GT(s18acc(705.0, &e), 0.0);
    // For huge x both scaled functions reduce to sqrt(pi/(2x)), with 0.7978845608028654 being
    // sqrt(2/pi), so K0 and K1 coincide.
    EXPECT_EQ(s18ccc(1e18, &e), 1.0 / (std::sqrt(1e18) * 0.7978845608028654));
    EXPECT_EQ(s18cdc(1e18, &e), s18ccc(1e18, &e));
    // At 1e-20 the factor e^x rounds to 1, so the scaled and unscaled K0 must agree exactly.
    EXPECT_EQ(s18ccc(1e-20, &e), s18acc(1e-20, &e));
    EXPECT_EQ(s18acc(1e-20, &e), -(std::log(0.5e-20) + 0.5772156649015329));
    // I
    EXPECT_EQ(s18aec(0.0, &e), 1.0);
    EXPECT_EQ(s18afc(0.0, &e), 0.0);
    EXPECT_EQ(s18cec(0.0), 1.0);
    EXPECT_EQ(s18cfc(0.0), 0.0);
    EXPECT_NEAR(s18cec(1e300) / 3.989422804014327e-151, 1.0, 1e-15);
    EXPECT_NEAR(s18cfc(-1e300) / -3.989422804014327e-151, 1.0, 1e-15);
    // Kelvin
    EXPECT_EQ(s19aac(0.0, &e), 1.0);
    EXPECT_EQ(s19abc(0.0, &e), 0.0);
    // Leading term x^2/4, about 5.04e-7 here. At 1e-200 the square underflows, hence the exact 0
    // below.
    EXPECT_EQ(s19abc(0.00142, &e), 0.00142 * 0.00142 / 4.0);
    EXPECT_EQ(s19abc(1e-200, &e), 0.0);
    // The constant is ln 2 - gamma, so the result is ln(2/x) - gamma, about 460.63 for this x.
    EXPECT_EQ(s19acc(1e-200, &e), 0.11593151565841242 - std::log(1e-200));
    EXPECT_EQ(s19adc(0.0, &e), -0.7853981633974483);
    EXPECT_EQ(e.code, 0);
}

// Symmetry holds bit for bit, also where the sign is applied explicitly.
TEST(BesselAiryKelvinEdges, Symmetry) {
    ZorError e{};
    for (double x : {1e-20, 1e-9, 0.3, 2.0, 4.0, 7.5, 8.0, 12.0, 12.5, 30.0, 100.0, 711.6, 1e5}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(s13adc(-x), -s13adc(x));
        EXPECT_EQ(s20acc(-x), -s20acc(x));
        EXPECT_EQ(s20adc(-x), -s20adc(x));
        EXPECT_EQ(s17aec(-x, &e), s17aec(x, &e));
        EXPECT_EQ(s17afc(-x, &e), -s17afc(x, &e));
        if (x <= 711.6) {
            EXPECT_EQ(s18aec(-x, &e), s18aec(x, &e));
            EXPECT_EQ(s18afc(-x, &e), -s18afc(x, &e));
        }
        EXPECT_EQ(s18cec(-x), s18cec(x));
        EXPECT_EQ(s18cfc(-x), -s18cfc(x));
        // 44.625 is already rejected by s19aac and s19abc, so the comparison is strict and leaves
        // out 100, 711.6 and 1e5.
        if (x < 44.625) {
            EXPECT_EQ(s19aac(-x, &e), s19aac(x, &e));
            EXPECT_EQ(s19abc(-x, &e), s19abc(x, &e));
        }
    }
    EXPECT_EQ(e.code, 0);
}

// The boundaries belong to the stated side: the value there continues the
// neighbouring range's curve within a few units.
TEST(BesselAiryKelvinEdges, RangesJoin) {
    // at is the last argument of the range to its left; the function must not be zero there,
    // because the check divides by its value.
    struct Join {
        Routine f;
        double at;
    };
    const Join joins[] = {{s13aac, 1.0},  {s13aac, 2.0},  {s13aac, 4.0},  {s17aec, 8.0},
                          {s17afc, 8.0},  {s17acc, 8.0},  {s17adc, 8.0},  {s17agc, 4.5},  {s17agc, 9.0},
                          {s17agc, -5.0}, {s17ahc, 4.5},  {s17ahc, 9.0},  {s17ahc, -5.0}, {s17ajc, 4.5},
                          {s17ajc, 9.0},  {s17ajc, -5.0}, {s17akc, 4.5},  {s17akc, 9.0},  {s17akc, -5.0},
                          {s18acc, 1.0},  {s18acc, 2.0},  {s18acc, 4.0},  {s18adc, 1.0},  {s18adc, 2.0},
                          {s18adc, 4.0},  {s18aec, 4.0},  {s18aec, 12.0}, {s18afc, 4.0},  {s18afc, 12.0},
                          {s19aac, 5.0},  {s19abc, 5.0},  {s19acc, 1.0},  {s19acc, 3.0},  {s19adc, 1.0},
                          {s19adc, 3.0}};
    ZorError e{};
    for (const Join &j : joins) {
        SCOPED_TRACE(j.at);
        // lo comes from the boundary itself and hi from the next double, so the two calls fall on
        // different sides of the join. The arguments differ by one unit in the last place, about
        // 1.8e-15 at 8.0, and the allowed 1e-14, some 45 times the machine epsilon, covers the
        // slope of the function and the rounding of both approximations.
        const double lo = j.f(j.at, &e), hi = j.f(above(j.at), &e);
        EXPECT_NEAR(hi / lo, 1.0, 1e-14);
    }
    EXPECT_EQ(e.code, 0);
}

}  // namespace
