// Integration of tabulated data (d01gac): exact for cubic data (any n >= 4)
// and quartic data (n >= 5) on uneven grids, antisymmetry under reversal,
// and the checks on n and x with their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "polynomial.h"
#include "support/capture.h"
#include "zorvane/d01.h"

namespace {

using quad_test::poly;
using quad_test::poly_integral;

// The -1.0 defaults are values the tests don't expect back, so a 0.0 in result or err after a
// failing call shows that d01gac wrote it.
struct Out {
    double result = -1.0, err = -1.0;
    Integer code = -1;
    std::string message;
};

// n is passed apart from the vectors' sizes, so a caller can ask for a count that d01gac refuses;
// for a valid n both vectors must hold at least n elements. The message is copied into a
// std::string because rec is gone once the function returns.
Out run(const std::vector<double> &x, const std::vector<double> &y, Integer n) {
    Out o;
    zor::test::Recorder rec;
    d01gac(n, x.data(), y.data(), &o.result, &o.err, rec.fail());
    o.code = rec.record().code;
    o.message = rec.record().message;
    return o;
}

// Builds a strictly increasing grid from -1.0 with steps between 0.1 and 0.5, so no two points
// coincide; a given seed repeats the same grid. n must be at least 1, since x[0] is written
// unconditionally.
std::vector<double> uneven_grid(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.2, 1.0);
    std::vector<double> x(static_cast<std::size_t>(n));
    x[0] = -1.0;
    for (int i = 1; i < n; ++i) x[i] = x[i - 1] + u(gen) * 0.5;
    return x;
}

}  // namespace

TEST(D01gac, CubicAndQuarticDataExact) {
    const std::vector<double> cubic = {0.5, -1.0, 2.0, 0.75};
    const std::vector<double> quartic = {0.5, -1.0, 2.0, 0.75, -1.25};
    // 4 is the smallest n accepted, and 5 the smallest that is also tried with quartic data.
    for (int n : {4, 5, 6, 9, 17, 40}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed);
            const std::vector<double> x = uneven_grid(n, seed);
            std::vector<double> y(x.size());
            for (std::size_t i = 0; i < x.size(); ++i) y[i] = poly(cubic, x[i]);
            Out o = run(x, y, n);
            ASSERT_EQ(o.code, ZE_NOERROR);
            const double exact = poly_integral(cubic, x.front(), x.back());
            // The absolute term keeps the bound usable when the exact integral is close to 0.
            EXPECT_NEAR(o.result, exact, 1e-12 * std::fabs(exact) + 1e-12);
            EXPECT_NEAR(o.err, 0.0, 1e-11 * std::fabs(exact) + 1e-11);
            // With four points the estimate is exactly 0, not merely small; from five points on,
            // cubic data may leave rounding noise in it.
            if (n == 4) {
                EXPECT_EQ(o.err, 0.0);
            }
            if (n >= 5) {
                // The values are overwritten on the same grid, so only the degree of the data
                // changes between the two calls.
                for (std::size_t i = 0; i < x.size(); ++i) y[i] = poly(quartic, x[i]);
                o = run(x, y, n);
                const double q = poly_integral(quartic, x.front(), x.back());
                EXPECT_NEAR(o.result, q, 1e-12 * std::fabs(q) + 1e-12);
                EXPECT_GT(std::fabs(o.err), 1e-6);  // the correction did the work
            }
        }
    }
}

TEST(D01gac, SmoothDataAndReversal) {
    // sin on an uneven grid: error estimate of the right size, and reversal
    // negates both outputs.
    const std::vector<double> x = uneven_grid(30, 7);
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = std::sin(2.0 * x[i]);
    Out o = run(x, y, 30);
    // An antiderivative of sin(2x) is -cos(2x)/2, hence front minus back. The sine is no
    // polynomial, so the result is held only to 1e-3.
    const double exact = (std::cos(2.0 * x.front()) - std::cos(2.0 * x.back())) / 2.0;
    EXPECT_NEAR(o.result, exact, 1e-3);
    // Both arrays are reversed so that each value stays with its abscissa; the range then runs
    // backwards and the integral changes sign.
    std::vector<double> rx(x.rbegin(), x.rend()), ry(y.rbegin(), y.rend());
    Out r = run(rx, ry, 30);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_NEAR(r.result, -o.result, 1e-14);
    EXPECT_NEAR(r.err, -o.err, 1e-14);
}

TEST(D01gac, Checks) {
    const double nan = std::nan("");
    // Were one of these read into a sum, the result would be NaN and fail the comparison with 0.0
    // below.
    const std::vector<double> y = {nan, nan, nan, nan};  // never read by a failing call
    // The first two points set the expected direction, and the message names the first pair that
    // breaks it: 3, 2, 2.5, 1 starts downwards, so the pair x[1], x[2] is reported as not
    // decreasing. The last row breaks only at its final pair, which shows that the check runs to
    // the end.
    const struct {
        std::vector<double> x;
        Integer n;
        Integer code;
        const char *text;
    } cases[] = {
        {{0.0, 1.0, 2.0}, 3, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 4: n = 3."},
        {{0.0, 0.0, 1.0, 2.0}, 4, ZE_QUAD_FIRST_TWO_PTS_EQL,
         "ZE_QUAD_FIRST_TWO_PTS_EQL:\n  The first two points of the sequence x are equal:\n"
         "  x[0] = 0.0000, x[1] = 0.0000"},
        {{0.0, 1.0, 1.0, 2.0}, 4, ZE_NOT_STRICTLY_INCREASING,
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n"
         "  x[1] = 1.0000, x[2] = 1.0000"},
        {{3.0, 2.0, 2.5, 1.0}, 4, ZE_NOT_STRICTLY_DECREASING,
         "ZE_NOT_STRICTLY_DECREASING:\n  The sequence x is not strictly decreasing:\n"
         "  x[1] = 2.0000, x[2] = 2.5000"},
        {{0.0, 1.0, 2.0, 1.5}, 4, ZE_NOT_STRICTLY_INCREASING,
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n"
         "  x[2] = 2.0000, x[3] = 1.5000"},
    };
    for (const auto &c : cases) {
        Out o = run(c.x, y, c.n);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.message, c.text);
        // Both outputs started at -1.0, so a refused call must have set them to 0.
        EXPECT_EQ(o.result, 0.0);
        EXPECT_EQ(o.err, 0.0);
    }
    // n < 4 reads neither array.
    double r = 1.0, e = 1.0;
    zor::test::Recorder rec;
    // Null arrays show that n is tested before x is looked at.
    d01gac(2, nullptr, nullptr, &r, &e, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_INT_ARG_LT);
    EXPECT_EQ(r, 0.0);
}

// A NaN abscissa is a turn of the sequence, wherever it stands; an infinite
// one is refused in the same way (non_finite_edges_test.cpp has the rest).
TEST(D01gac, NonFiniteAbscissaeRefused) {
    const double nan = std::nan(""), inf = INFINITY;
    const std::vector<double> y = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    // Comparisons with NaN are false. With NaN first, x[1] > x[0] does not hold, and the expected
    // code is the decreasing one although the other points rise; elsewhere the first two points
    // still decide the code. The last row ends in two equal infinities, which are no strict
    // increase either.
    const struct {
        const char *what;
        std::vector<double> x;
        Integer code;
    } cases[] = {
        {"NaN inside", {0.0, 1.0, nan, 3.0, 4.0, 5.0}, ZE_NOT_STRICTLY_INCREASING},
        {"NaN last", {0.0, 1.0, 2.0, 3.0, 4.0, nan}, ZE_NOT_STRICTLY_INCREASING},
        {"NaN first", {nan, 1.0, 2.0, 3.0, 4.0, 5.0}, ZE_NOT_STRICTLY_DECREASING},
        {"NaN inside, decreasing", {5.0, 4.0, 3.0, nan, 1.0, 0.0}, ZE_NOT_STRICTLY_DECREASING},
        {"Inf then Inf", {0.0, 1.0, 2.0, 3.0, inf, inf}, ZE_NOT_STRICTLY_INCREASING},
    };
    for (const auto &c : cases) {
        // The 6 must match the length of y and of each x in the table.
        Out o = run(c.x, y, 6);
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.result, 0.0) << c.what;
        EXPECT_EQ(o.err, 0.0) << c.what;
    }
}
