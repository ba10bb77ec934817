// The event zero finder, driven by a loop that evaluates g itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <cstring>
#include <string>

#include "support/reference_table.h"
#include "zorvane/d02.h"

namespace {

constexpr double kU = std::numeric_limits<double>::epsilon() / 2.0;

struct Search {
    Integer iflag = 0;
    double b = 0.0, fb = 0.0, c = 0.0, fc = 0.0;
    Integer evaluations = 0;
    Zor_EventRootState st{};
};

// Runs one search from [b, c] to its final code; the state starts out
// filled with rubbish so that nothing is read before the routine writes it.
Search run(const std::function<double(double)> &g, double b, double c, double re, double ae,
           double stall_tol = std::pow(kU, 0.75)) {
    Search s;
    std::memset(&s.st, 0x7f, sizeof s.st);
    s.st.stall_tol = stall_tol;
    s.b = b;
    s.fb = g(b);
    s.c = c;
    s.fc = g(c);
    s.iflag = 0;
    for (;;) {
        d02qft(&s.b, &s.fb, &s.c, &s.fc, re, ae, &s.iflag, &s.st);
        if (s.iflag != -1) break;
        s.fc = g(s.c);
        ++s.evaluations;
        if (s.evaluations > 1000) break;
    }
    return s;
}

TEST(EventZeroFinder, BracketedZerosAgreeWithAnIndependentRootFinder) {
    const auto rows = zor::test::read_reference_table("event_zero_reference.txt");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text(0));
        std::function<double(double)> g = [](double x) { return x * x * x - 2.0; };
        if (row.text(0) != "cube") g = [](double x) { return std::cos(x) - x; };
        const double left = row.real(1), right = row.real(2), zero = row.real(3);
        const double re = 4.0 * kU, ae = 0.0;
        const Search s = run(g, left, right, re, ae);
        // An iterate may hit an exact zero of the cube (code 2); otherwise a bracket.
        ASSERT_TRUE(s.iflag == 1 || (s.iflag == 2 && s.fc == 0.0)) << s.iflag;
        EXPECT_NEAR(s.c, zero, 2.0 * (re * std::fabs(zero) + ae));
        if (s.iflag == 2) continue;
        // c is the end of the final bracket on the side where the starting c lay.
        EXPECT_EQ((s.c - s.b) * (right - left) > 0.0, true);
        EXPECT_NE(s.fb > 0.0, s.fc > 0.0);
        EXPECT_LE(std::fabs(s.c - s.b), 2.0 * (re * std::fabs(s.c) + ae) + 1e-300);
        EXPECT_LT(s.evaluations, 60);
    }
}

TEST(EventZeroFinder, SymmetricBracketEndsOnTheSecondStartingSide) {
    // g(b) = -1, g(c) = 1, root in the middle, both directions.
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        const double re = 1e-10, ae = 1e-12;
        // A step from -1 to 1 at 2 + 1/3: no iterate can find g = 0.
        auto g = [&](double t) { return (t - (2.0 + 1.0 / 3.0)) * sign > 0.0 ? 1.0 : -1.0; };
        const Search s = run(g, 2.0 - sign, 2.0 + sign, re, ae);
        ASSERT_EQ(s.iflag, 1);
        EXPECT_GE((s.c - s.b) * sign, 0.0);
        const double zero = 2.0 + 1.0 / 3.0;
        EXPECT_NEAR(s.c, zero, 2.0 * (re * zero + ae));
        EXPECT_EQ(s.fc, 1.0);  // beyond the sign change
        EXPECT_EQ(s.fb, -1.0);
    }
}

TEST(EventZeroFinder, FinalCodesOfTheSpecialCases) {
    const double re = 4.0 * kU;
    struct Case {
        const char *name;
        std::function<double(double)> g;
        double b, c;
        Integer want;
    };
    const double t0 = 0.3;
    const Case cases[] = {
        {"pole", [=](double t) { return 1.0 / (t - t0); }, 0.0, 1.0, 5},
        {"pole reversed", [=](double t) { return 1.0 / (t - t0); }, 1.0, 0.0, 5},
        {"double zero", [=](double t) { return (t - t0) * (t - t0); }, 0.0, 1.0, 3},
        {"no zero", [=](double t) { return (t - t0) * (t - t0) + 1.0; }, 0.0, 1.0, 4},
        {"zero at the start c", [](double t) { return t - 1.0; }, 0.0, 1.0, 2},
        {"zero at the start b", [](double t) { return t - 0.0; }, 0.0, 1.0, 2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const Search s = run(k.g, k.b, k.c, re, 0.0);
        EXPECT_EQ(s.iflag, k.want);
        if (k.want == 3) {
            EXPECT_NEAR(s.c, t0, 1e-6);
        }
        if (k.want == 2) {
            EXPECT_EQ(s.fc, 0.0);
            EXPECT_EQ(s.evaluations, 0);
        }
    }
}

TEST(EventZeroFinder, ExactZeroAtAnIterateEndsOnTheNextCall) {
    // Bisection of [0, 1] with a linear g hits 0.5 exactly by the secant step.
    const Search s = run([](double t) { return t - 0.5; }, 0.0, 1.0, 4.0 * kU, 0.0);
    EXPECT_EQ(s.iflag, 2);
    EXPECT_EQ(s.c, 0.5);
    EXPECT_EQ(s.evaluations, 1);
}

TEST(EventZeroFinder, TheFiveHundredthRequestIsTheLast) {
    // With no tolerance at all a bracket of adjacent numbers never converges.
    const Search s = run([](double t) { return t > 0.7 ? 1.0 : -1.0; }, 0.0, 1.0, 0.0, 0.0);
    EXPECT_EQ(s.iflag, 6);
    EXPECT_EQ(s.evaluations, 500);
    EXPECT_EQ(s.st.kount, 500);
}

TEST(EventZeroFinder, ANewSearchForgetsTheLastOne) {
    Search first = run([](double t) { return 1.0 / (t - 0.3); }, 0.0, 1.0, 4.0 * kU, 0.0);
    ASSERT_EQ(first.iflag, 5);
    // Start again in the same record: no block means or counts carry over.
    Zor_EventRootState st = first.st;
    auto g = [](double t) { return std::cos(t) - t; };
    double b = 0.0, fb = g(b), c = 1.0, fc = g(c);
    Integer iflag = 7;  // any value >= 0 starts
    int n = 0;
    for (;;) {
        d02qft(&b, &fb, &c, &fc, 4.0 * kU, 0.0, &iflag, &st);
        if (iflag != -1) break;
        fc = g(c);
        ++n;
    }
    EXPECT_TRUE(iflag == 1 || (iflag == 2 && fc == 0.0)) << iflag;
    EXPECT_NEAR(c, 0.7390851332151607, 1e-15);
    EXPECT_EQ(st.kount, n);
}

}  // namespace
