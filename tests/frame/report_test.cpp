// The reporting helper: type-safe formatting of table texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "frame/report.h"
#include "support/capture.h"

using zor::test::BoxCapture;
using zor::test::Recorder;

// The bound reaches the text as the string "1" and the name "n" is passed twice, because the text
// names the argument twice; only the last value is formatted as an integer.
TEST(Report, FormatsTableTextWithWidenedIntegers) {
    Recorder rec;
    // The lowest 32-bit value is built by subtraction, since 2147483648 does not fit an int and
    // its negation would have a wider type.
    const Integer n = -2147483647 - 1;
    zor::report(rec.fail(), "m01cac", ZE_INT_ARG_LT, "n", "1", "n", n);
    EXPECT_EQ(rec.record().code, ZE_INT_ARG_LT);
    EXPECT_STREQ(rec.record().message,
                 "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = -2147483648.");
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "m01cac");
}

TEST(Report, FormatsWidthsPrecisionsAndReals) {
    char buf[zor::kReportBufferSize];
    // Each entry formats into the one shared buf, then the comma operator yields buf and the
    // std::string copies it at once, so the next entry may overwrite it. Widths are minimums: 123
    // under %1ld keeps its three digits. 0.25 is an exact tie, and %3.1f rounds it to the even
    // digit, 0.2.
    struct Case {
        std::string got, want;
    } cases[] = {
        {(zor::format_text(buf, sizeof buf, "[%2ld|%1ld|%ld]", Integer{5}, Integer{123}, -7L), buf),
         "[ 5|123|-7]"},
        {(zor::format_text(buf, sizeof buf, "%g %5.4f %7.2e %3.1f", 0.1, 2.0, 12345.0, 0.25), buf),
         "0.1 2.0000 1.23e+04 0.2"},
        {(zor::format_text(buf, sizeof buf, "%s=%s 100%%", "a", "b"), buf), "a=b 100%"},
        {(zor::format_text(buf, sizeof buf, "%d|%u", 3, 4u), buf), "3|4"},
        {(zor::format_text(buf, sizeof buf, "%-6s|%6.3g", "ab", 3.14159), buf), "ab    |  3.14"},
        {(zor::format_text(buf, sizeof buf, "plain"), buf), "plain"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Report, OutputIsCutToTheBuffer) {
    // Eight bytes hold seven characters and the terminator, so "abcdef-12345" ends after the dash.
    char small[8];
    zor::format_text(small, sizeof small, "%s-%ld", "abcdef", 12345L);
    EXPECT_STREQ(small, "abcdef-");
    std::string big(2000, 'x');
    char buf[zor::kReportBufferSize];
    zor::format_text(buf, sizeof buf, "%s%s", big.c_str(), "tail");
    // 511 characters plus the terminator tie this test to a 512-byte kReportBufferSize; changing
    // that constant means changing this number.
    EXPECT_EQ(std::string(buf), big.substr(0, 511));
}

TEST(Report, CheckFormatRejectsMismatchedArguments) {
    using zor::format_arg;
    struct Case {
        const char *fmt;
        std::vector<zor::FormatArg> args;
        bool ok;
    } cases[] = {
        {"%s = %ld", {format_arg("n"), format_arg(Integer{1})}, true},
        {"%s = %ld", {format_arg("n"), format_arg(1.5)}, false},          // real into %ld
        {"%s = %g", {format_arg("n"), format_arg(Integer{1})}, false},    // integer into %g
        {"%s = %ld", {format_arg(Integer{1}), format_arg(Integer{1})}, false},
        {"%s = %ld", {format_arg("n")}, false},                            // too few
        {"%s", {format_arg("n"), format_arg("m")}, false},                 // too many
        {"no conversions", {}, true},
        {"%*d", {format_arg(1), format_arg(2)}, false},                    // '*' is not accepted
        {"%Lf", {format_arg(1.0)}, false},
        {"%n", {format_arg(1)}, false},
        {"50%% of %g", {format_arg(0.5)}, true},
    };
    // check_format returns null when the arguments fit the conversions, so the null test is
    // compared with ok.
    for (const auto &c : cases)
        EXPECT_EQ(zor::check_format(c.fmt, c.args.data(), c.args.size()) == nullptr, c.ok) << c.fmt;
}

TEST(Report, SuccessReportsOnlyWithARecord) {
    BoxCapture boxes;
    zor::report_success(nullptr, "r");
    EXPECT_TRUE(boxes.boxes().empty());
    Recorder rec;
    // A nonzero code left from before shows that success writes 0 rather than leaving the field
    // alone.
    rec.record().code = 3;
    zor::report_success(rec.fail(), "r");
    EXPECT_EQ(rec.record().code, 0);
    EXPECT_EQ(rec.calls().size(), 1u);
}

TEST(Report, QuietRecordIsZeroedAndSilent) {
    ZorError e = zor::quiet_record();
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.print, FALSE);
    EXPECT_EQ(e.handler, nullptr);
    EXPECT_EQ(e.errnum, 0);
    BoxCapture boxes;
    // With print FALSE and no handler, the code stored in the record is the only trace of the
    // report.
    zor::report(&e, "r", ZE_ALLOC_FAIL);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(e.code, ZE_ALLOC_FAIL);
}

#ifdef ZOR_FORMAT_CHECKS
TEST(ReportDeathTest, MismatchedReportStopsTheProcess) {
    // The threadsafe style runs each death statement in a freshly started copy of the test
    // program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ZorError e = zor::quiet_record();
    EXPECT_DEATH(zor::report(&e, "r", ZE_INT_ARG_LT, "n", "1", "n", 2.5), "report format mismatch");
    // The text takes three strings and a number, so leaving out the number runs out of arguments
    // at the last conversion.
    EXPECT_DEATH(zor::report(&e, "r", ZE_INT_ARG_LT, "n", "1"), "more conversions than arguments");
    EXPECT_DEATH(zor::report(&e, "r", ZE_NULL_ARRAY), "more conversions than arguments");
}
#endif
