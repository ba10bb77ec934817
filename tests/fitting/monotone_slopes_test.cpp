// Derivative estimates of the monotone piecewise cubic (e01bec): closed
// forms, shape preservation on a dense grid, the sign test, and the checks.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fitting/hermite_cubic.h"
#include "support/capture.h"
#include "zorvane/e01.h"

namespace {

std::vector<double> slopes(const std::vector<double> &x, const std::vector<double> &f) {
    std::vector<double> d(x.size(), NAN);
    zor::test::Recorder rec;
    e01bec(static_cast<Integer>(x.size()), x.data(), f.data(), d.data(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(rec.calls().size(), 1u);  // the success report
    return d;
}

TEST(MonotoneSlopes, SignTest) {
    using zor::fitting::e01bec_sign;
    const struct {
        double a, b, sign;
    } cases[] = {
        {2.0, 3.0, 1.0},   {-2.0, -1e-300, 1.0}, {2.0, -3.0, -1.0}, {-INFINITY, 1.0, -1.0},
        {0.0, 5.0, 0.0},   {5.0, -0.0, 0.0},     {0.0, 0.0, 0.0},   {NAN, 1.0, -1.0},
        {4.9e-324, 1.0, 1.0},
    };
    for (const auto &c : cases) EXPECT_EQ(e01bec_sign(c.a, c.b), c.sign) << c.a << " " << c.b;
}

// Data on a line: every estimate is the line's slope (ends and n = 2 exactly,
// inside up to the rounding of the weights).
TEST(MonotoneSlopes, StraightLine) {
    const std::vector<double> x = {-1.0, 0.5, 2.0, 2.25, 4.0, 9.0};
    for (double slope : {3.0, -0.5, 0.0}) {
        std::vector<double> f;
        for (double v : x) f.push_back(slope * v + 1.0);
        const std::vector<double> d = slopes(x, f);
        for (std::size_t i = 0; i < d.size(); ++i)
            EXPECT_NEAR(d[i], slope, 2.0 * DBL_EPSILON * std::fabs(slope)) << "slope " << slope << " i " << i;
        const std::vector<double> d2 = slopes({0.0, 0.5}, {1.0, 1.0 + 0.5 * slope});
        EXPECT_EQ(d2[0], slope);
        EXPECT_EQ(d2[1], slope);
    }
}

// Turns and flat intervals give 0 at the point; the end estimate is held to
// 0 <= d[0] <= 3 del_0 when the data turn at x[1], and is 0 when the
// parabola's slope has the wrong sign; the weights tend to 2/3 and 1/3.
TEST(MonotoneSlopes, ShapeCases) {
    const struct {
        const char *what;
        std::vector<double> x, f, d;
    } cases[] = {
        {"maximum at x[1], held end", {0.0, 1.0, 2.0}, {0.0, 1.0, -9.0}, {3.0, 0.0, -15.5}},
        {"minimum inside", {0.0, 1.0, 2.0, 3.0}, {5.0, 1.0, 2.0, 4.0}, {-6.5, 0.0, 4.0 / 3.0, 2.5}},
        {"flat interval", {0.0, 1.0, 2.0, 3.0}, {0.0, 1.0, 1.0, 2.0}, {1.5, 0.0, 0.0, 1.5}},
        {"end of the wrong sign", {0.0, 1.0, 2.0}, {0.0, 1.0, 6.0}, {0.0, 5.0 / 3.0, 7.0}},
        {"falling, held end", {0.0, 2.0, 3.0}, {0.0, -2.0, 10.0}, {-3.0, 0.0, 16.0 + 1.0 / 3.0}},
    };
    for (const auto &c : cases) {
        const std::vector<double> d = slopes(c.x, c.f);
        for (std::size_t i = 0; i < d.size(); ++i)
            EXPECT_NEAR(d[i], c.d[i], 4.0 * DBL_EPSILON * std::fabs(c.d[i])) << c.what << " i " << i;
    }
    // Slopes 1 then 2 with one interval a million times the other: the
    // weights tend to 2/3 (long interval's neighbour) and 1/3, giving
    // 1/(2/3 * 1/2 + 1/3 * 1) = 1.5 when the long interval comes first and
    // 1/(1/3 * 1/2 + 2/3 * 1) = 1.2 when it comes last.
    EXPECT_NEAR(slopes({0.0, 1e6, 1e6 + 1.0}, {0.0, 1e6, 1e6 + 2.0})[1], 1.5, 1e-5);
    EXPECT_NEAR(slopes({0.0, 1.0, 1e6 + 1.0}, {0.0, 1.0, 2e6 + 1.0})[1], 1.2, 1e-5);
}

// Monotone data (rising or falling, with flat stretches, on random grids)
// give estimates of the data's sign and an interpolant monotone on a dense
// grid; turning data keep every interval's cubic between its end values
// where the interval is monotone and the neighbours turn.
TEST(MonotoneSlopes, MonotoneInterpolant) {
    std::mt19937 gen(61);
    std::uniform_real_distribution<double> step(0.05, 2.0), rise(0.0, 3.0);
    std::bernoulli_distribution flat(0.2);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 2 + trial % 13;
        const double sign = trial % 2 == 0 ? 1.0 : -1.0;
        std::vector<double> x(n), f(n);
        x[0] = -1.0;
        f[0] = 0.5;
        for (int i = 1; i < n; ++i) {
            x[i] = x[i - 1] + step(gen);
            f[i] = f[i - 1] + (flat(gen) ? 0.0 : sign * rise(gen));
        }
        const std::vector<double> d = slopes(x, f);
        for (int i = 0; i < n; ++i) EXPECT_GE(sign * d[i], 0.0) << "trial " << trial << " i " << i;

        std::vector<double> px;
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j < 50; ++j) px.push_back(x[i] + (x[i + 1] - x[i]) * j / 50.0);
        px.push_back(x[n - 1]);
        std::vector<double> pf(px.size());
        zor::test::Recorder rec;
        e01bfc(n, x.data(), f.data(), d.data(), static_cast<Integer>(px.size()), px.data(), pf.data(), rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR);
        const double tol = 1e-14 * (std::fabs(f[0]) + std::fabs(f[n - 1]));
        for (std::size_t i = 1; i < pf.size(); ++i)
            ASSERT_GE(sign * (pf[i] - pf[i - 1]), -tol) << "trial " << trial << " at " << px[i];
    }
}

TEST(MonotoneSlopes, Checks) {
    const double nan = std::nan("");
    const std::vector<double> f = {nan, nan, nan, nan};  // never read by a failing call
    const struct {
        std::vector<double> x;
        Integer n;
        Integer code;
        const char *text;
    } cases[] = {
        {{0.0}, 1, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = 1."},
        {{}, -4, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = -4."},
        {{0.0, 1.0, 1.0, 2.0}, 4, ZE_NOT_MONOTONIC,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 2:\n  x[r-1] = 1.000, x[r] = 1.000."},
        {{0.0, 1.0, 2.5, -3.25}, 4, ZE_NOT_MONOTONIC,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 3:\n  x[r-1] = 2.500, x[r] = -3.250."},
        {{0.0, nan, 2.0, 3.0}, 4, ZE_NOT_MONOTONIC,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 1:\n  x[r-1] = 0.000, x[r] =   nan."},
        {{nan, 1.0}, 2, ZE_NOT_MONOTONIC,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 1:\n  x[r-1] =   nan, x[r] = 1.000."},
    };
    for (const auto &c : cases) {
        std::vector<double> d(4, -7.0);
        zor::test::Recorder rec;
        e01bec(c.n, c.x.empty() ? nullptr : c.x.data(), f.data(), d.data(), rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        EXPECT_EQ(std::string(rec.record().message), c.text);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "e01bec");
        for (double v : d) EXPECT_EQ(v, -7.0);  // d untouched
    }
    // Without a record the error shows its box and the "Program Aborted" box.
    zor::test::BoxCapture boxes;
    double d[2];
    e01bec(1, nullptr, nullptr, d, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_NE(boxes.boxes()[0].text.find("e01bec"), std::string::npos);
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
    boxes.clear();
    const double x[2] = {0.0, 1.0}, fv[2] = {0.0, 1.0};
    e01bec(2, x, fv, d, nullptr);  // success without a record: no box
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
