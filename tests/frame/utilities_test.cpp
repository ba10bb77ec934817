// Machine constants, identification, the clock and the case conversions.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "frame/platform.h"
#include "support/capture.h"
#include "zorvane.h"

using zor::test::BoxCapture;

TEST(MachineConstants, ExactValues) {
    // The value is 2^-53 * (1 + 2^-10), which a double holds exactly, so plain equality is right
    // here and the neighbouring constants must differ.
    EXPECT_EQ(x02ajc(), std::ldexp(1.0, -53) + std::ldexp(1.0, -63));
    EXPECT_NE(x02ajc(), std::ldexp(1.0, -53));
    EXPECT_NE(x02ajc(), DBL_EPSILON);
    EXPECT_EQ(x02ajc(), 1.111307226797642e-16);
    EXPECT_EQ(x02akc(), DBL_MIN);
    EXPECT_EQ(x02amc(), x02akc());
    // DBL_MIN is 2^-1022 and its reciprocal 2^1022 is still below DBL_MAX.
    EXPECT_TRUE(std::isfinite(1.0 / x02amc()));
    EXPECT_EQ(x02alc(), DBL_MAX);
    EXPECT_EQ(x02ahc(), 1073741824.0);
}

TEST(CaseConversion, OnlyAsciiLettersChange) {
    struct Case {
        std::string in, upper, lower;
    } cases[] = {
        {"", "", ""},
        {"abcXYZ09_", "ABCXYZ09_", "abcxyz09_"},
        {"max_iter = 5;", "MAX_ITER = 5;", "max_iter = 5;"},
        {"\xe9t\xc9\x80\xff", "\xe9T\xc9\x80\xff", "\xe9t\xc9\x80\xff"},  // other bytes kept
        {"@[`{", "@[`{", "@[`{"},  // the neighbours of the letter ranges
    };
    for (const auto &c : cases) {
        // Both routines convert in place up to the terminator, so each gets its own copy of the
        // input.
        std::string u = c.in, l = c.in;
        x04bbz(u.data());
        x04bcz(l.data());
        EXPECT_EQ(u, c.upper);
        EXPECT_EQ(l, c.lower);
    }
}

TEST(Identification, BannerHasFourLines) {
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    a00abc(f);
    // A stream open for update must be repositioned between writing and reading.
    std::rewind(f);
    std::string all;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f)) all += buf;
    std::fclose(f);
    EXPECT_EQ(all,
              "*** Zorvane Implementation ***\n"
              "    Microsoft Windows 95 DLL\n"
              "    Implementation code (QWTV518XB)\n"
              "    Vosk 3\n");
}

TEST(Identification, AboutBox) {
    BoxCapture boxes;
    a00aac();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const auto &b = boxes.boxes()[0];
    EXPECT_EQ(b.title, "About Zorvane");
    EXPECT_EQ(b.flags, 0u);
    // rfind with start position 0 can only match at the beginning, which makes this a prefix test.
    EXPECT_EQ(b.text.rfind("Zorvane Vosk 3\r\nMicrosoft Windows 95 DLL\r\nImplementation code QWTRP517K\r\n", 0),
              0u);
    EXPECT_NE(b.text.find("the Zorvane developers"), std::string::npos);
    EXPECT_NE(b.text.back(), '\n');
}

TEST(Clock, ReadsCalendarTime) {
    // Reading the clock on both sides lets the test pass even when a second boundary falls between
    // the calls.
    const std::time_t before = std::time(nullptr);
    const Integer t = x05aac();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(static_cast<std::time_t>(t), before);
    EXPECT_LE(static_cast<std::time_t>(t), after);
}

TEST(Clock, FailureShowsErrorAndAbortBoxes) {
    BoxCapture boxes;
    // -1 is the value time() returns when no calendar time is available.
    zor::platform::set_clock_hook([]() -> std::time_t { return static_cast<std::time_t>(-1); });
    x05aac();
    // The hook is removed before the assertions, because a failing ASSERT_EQ returns at once and
    // would leave the failing clock in place for later tests.
    zor::platform::set_clock_hook(nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_ERROR");
    EXPECT_NE(boxes.boxes()[0].text.find("Routine x05aac: ZE_SYSTEM_TIME:"), std::string::npos);
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}
