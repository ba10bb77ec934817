// Integration of tabulated data (d01gac) at the ends of the range: finite
// abscissae whose differences (or sums of differences, or the fifth powers
// of the spacings the error terms hold) overflow, spacings so small that
// the divided differences overflow, values near the top of the range. The
// rule is exact for cubics, so the data come from cubics in a variable
// t = x / cx, y = cy p(t), at points t where every value is exact or within
// an ulp, and the result must be cx cy times the integral of p.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "polynomial.h"
#include "support/capture.h"
#include "zorvane/d01.h"

namespace {

struct Out {
    double result = -1.0, err = -1.0;
    Integer code = -1;
};

Out integrate(const std::vector<double> &x, const std::vector<double> &y) {
    Out o;
    zor::test::Recorder rec;
    d01gac(static_cast<Integer>(x.size()), x.data(), y.data(), &o.result, &o.err, rec.fail());
    o.code = rec.record().code;
    return o;
}

using quad_test::poly;
using quad_test::poly_integral;

const std::vector<double> kCubic = {0.5, -1.0, 2.0, 0.75};
// |p| <= 1 on [0, 0.75], so cy p(t) stays finite for cy up to DBL_MAX.
const std::vector<double> kBounded = {1.0, -2.0, -1.0, 0.5};
const double kTwo1023 = 0x1p1023;

struct Case {
    const char *what;
    std::vector<double> t;
    double cx, cy;
    const std::vector<double> *p;
};

TEST(D01gacExtreme, CubicsFarFromUnitScaleAreIntegratedExactly) {
    const std::vector<double> inner = {-1.75, -1.0, -0.25, 0.5, 1.25, 1.75};
    std::vector<double> reversed = inner;
    std::reverse(reversed.begin(), reversed.end());
    // Near the top of the range cy keeps the integral itself representable.
    const Case cases[] = {
        // The sum of the spacings overflows.
        {"x = -1e308, -0.5e308, 0.5e308, 1e308", {-1.0, -0.5, 0.5, 1.0}, 1e308, 0.25, &kCubic},
        // A spacing itself overflows.
        {"spacing beyond DBL_MAX", {-1.75, -1.5, 1.5, 1.75}, kTwo1023, 0.0625, &kCubic},
        {"six points near the top", inner, kTwo1023, 0.0625, &kCubic},
        {"six points near the top, decreasing", reversed, kTwo1023, 0.0625, &kCubic},
        {"negative values, decreasing", reversed, kTwo1023, -0.046875, &kCubic},
        // Fifth powers of the spacings overflow (1e70^5).
        {"spacing 1e70, n = 4", {0.0, 1.0, 2.0, 3.0}, 1e70, 1.0, &kCubic},
        {"spacing 1e70, n = 7", {0.0, 1.0, 2.5, 3.0, 4.0, 5.5, 6.0}, 1e70, 1.0, &kCubic},
        {"spacing 1e70, small values", {0.0, 1.0, 2.5, 3.0, 4.0}, 1e70, 1e-200, &kCubic},
        // Divided differences overflow: values over spacings near 1e-170,
        // and subnormal abscissae.
        {"spacing 1e-170", {0.0, 1.0, 2.0, 3.0, 4.5}, 1e-170, 1.0, &kCubic},
        {"subnormal abscissae", {0.0, 1.0, 2.0, 3.0, 4.5}, 0x1p-1060, 1.0, &kCubic},
        {"subnormal abscissae, decreasing", {4.5, 3.0, 2.0, 1.0, 0.0}, 0x1p-1060, 1.0, &kCubic},
        // Values near the top of the range: their sums and differences
        // overflow.
        {"values near DBL_MAX", {0.0, 0.25, 0.5, 0.75}, 1.0, DBL_MAX, &kBounded},
        {"values near -DBL_MAX, n = 5", {0.0, 0.125, 0.25, 0.5, 0.75}, 1.0, -DBL_MAX, &kBounded},
        {"values near DBL_MAX, spacing 1e-300", {0.0, 0.25, 0.5, 0.75}, 1e-300, DBL_MAX, &kBounded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> x, y;
        for (double t : c.t) {
            x.push_back(c.cx * t);
            y.push_back(c.cy * poly(*c.p, t));
            ASSERT_TRUE(std::isfinite(x.back()) && std::isfinite(y.back()));
        }
        const Out o = integrate(x, y);
        EXPECT_EQ(o.code, ZE_NOERROR);
        EXPECT_TRUE(std::isfinite(o.result)) << o.result;
        EXPECT_TRUE(std::isfinite(o.err)) << o.err;
        // Compared at unit scale; cx and cy are divided out one at a time.
        const double exact = poly_integral(*c.p, c.t.front(), c.t.back());
        const double got = o.result / c.cx / c.cy;
        EXPECT_NEAR(got, exact, 1e-13 * (1.0 + std::fabs(exact))) << o.result;
        EXPECT_LE(std::fabs(o.err / c.cx / c.cy), 1e-13) << o.err;
        if (c.t.size() == 4) {
            EXPECT_EQ(o.err, 0.0);
        }
    }
}

// Data that are not a cubic carry a non-zero error term, which the result
// includes: far from unit scale (spacings of 1e70 or 2^1000 whose fifth
// powers overflow, spacings of 1e-170 whose divided differences do, values
// whose sums do) the result and estimate are those of the same data at
// unit scale, times cx cy. The unit-scale call, y = exp(t) at t = 0, 0.5,
// 1.25, 1.5, 2.5, 3, gives 19.0817..., where the result without its error
// term would be 19.0600... .
TEST(D01gacExtreme, DataThatAreNotCubicKeepTheirErrorTermFarFromUnitScale) {
    const std::vector<double> t = {0.0, 0.5, 1.25, 1.5, 2.5, 3.0};
    std::vector<double> ey;
    for (double v : t) ey.push_back(std::exp(v));
    const Out unit = integrate(t, ey);
    ASSERT_EQ(unit.code, ZE_NOERROR);
    // The rule is close to exp(3) - 1 and its correction is not negligible.
    EXPECT_NEAR(unit.result, std::expm1(3.0), 1e-2);
    EXPECT_GT(std::fabs(unit.err), 1e-2);
    const struct {
        const char *what;
        double cx, cy;
    } cases[] = {
        {"spacing 1e70", 1e70, 1.0},
        {"spacing 2^1000", 0x1p1000, 1.0},
        {"spacing 1e70, values 1e-200", 1e70, 1e-200},
        {"spacing 1e-170", 1e-170, 1.0},
        {"values near DBL_MAX", 1.0, DBL_MAX / 32.0},
        {"values near -DBL_MAX, spacing 1e-10", 1e-10, -DBL_MAX / 32.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> x, y;
        for (std::size_t k = 0; k < t.size(); ++k) {
            x.push_back(c.cx * t[k]);
            y.push_back(c.cy * ey[k]);
            ASSERT_TRUE(std::isfinite(x.back()) && std::isfinite(y.back()));
        }
        const Out o = integrate(x, y);
        EXPECT_EQ(o.code, ZE_NOERROR);
        const double got = o.result / c.cx / c.cy, err = o.err / c.cx / c.cy;
        EXPECT_NEAR(got, unit.result, 1e-13 * std::fabs(unit.result)) << o.result;
        EXPECT_NEAR(err, unit.err, 1e-12 * std::fabs(unit.result)) << o.err;
    }
}

TEST(D01gacExtreme, ValuesThatCancelGiveZero) {
    // The cubic through (0, M), (1/4, -M), (1/2, M), (3/4, -M) integrates to
    // 0 (the three-eighths rule is exact for it), though M - (-M) overflows;
    // and zero values at abscissae whose spacings overflow give 0.
    const double m = DBL_MAX;
    const struct {
        const char *what;
        std::vector<double> x, y;
    } cases[] = {
        {"alternating +-DBL_MAX", {0.0, 0.25, 0.5, 0.75}, {m, -m, m, -m}},
        {"zeros, spacings beyond DBL_MAX", {-1.75 * kTwo1023, -1.5 * kTwo1023, 1.5 * kTwo1023,
                                            1.75 * kTwo1023}, {0.0, 0.0, 0.0, 0.0}},
        {"zeros, spacing 1e70", {0.0, 1e70, 2e70, 3e70, 4e70}, {0.0, 0.0, 0.0, 0.0, 0.0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Out o = integrate(c.x, c.y);
        EXPECT_EQ(o.code, ZE_NOERROR);
        EXPECT_EQ(o.result, 0.0);
        EXPECT_EQ(o.err, 0.0);
    }
}

TEST(D01gacExtreme, IntegralsBeyondTheRangeComeBackInfinite) {
    // Constant values 2^1020 over a range of 3.5 2^1023: the integral
    // 3.5 2^2043 has no double; it comes back as an infinity of its sign
    // (reversing x negates it), the estimate 0 (constant data).
    const std::vector<double> t = {-1.75, -1.5, 1.5, 1.75};
    for (double sign : {1.0, -1.0}) {
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "sign " << sign << " reverse " << reverse);
            std::vector<double> x, y;
            for (double v : t) {
                x.push_back(v * kTwo1023);
                y.push_back(sign * 0x1p1020);
            }
            if (reverse) std::reverse(x.begin(), x.end());
            const Out o = integrate(x, y);
            EXPECT_EQ(o.code, ZE_NOERROR);
            EXPECT_EQ(o.result, (reverse ? -sign : sign) * HUGE_VAL);
            EXPECT_EQ(o.err, 0.0);
        }
    }
}

TEST(D01gacExtreme, TinySpacingsAreNotATurn) {
    // Spacings whose product underflows to 0 are still of one sign: the
    // abscissae are strictly monotone, not turning. (Powers of two, so the
    // abscissae, their differences and the sum are exact.)
    for (double h : {0x1p-570, 0x1p-1000, 0x1p-1074}) {
        for (double dir : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message() << "h " << h << " dir " << dir);
            std::vector<double> x, y;
            for (int k = 0; k < 5; ++k) {
                x.push_back(dir * k * h);
                y.push_back(1.0);
            }
            const Out o = integrate(x, y);
            EXPECT_EQ(o.code, ZE_NOERROR);
            // The integral of 1 over a range of 4 h, of the sign of dir.
            EXPECT_EQ(o.result, dir * 4.0 * h);
            EXPECT_EQ(o.err, 0.0);
        }
    }
}

TEST(D01gacExtreme, NonFiniteValuesStillPropagate) {
    // The rescaled sum is for finite data only: a value that is NaN or
    // infinite gives what the plain sum gives.
    const double nan = std::nan("");
    const std::vector<double> x = {0.0, 1e70, 2e70, 3e70};
    const Out o1 = integrate(x, {1.0, nan, 1.0, 1.0});
    EXPECT_EQ(o1.code, ZE_NOERROR);
    EXPECT_TRUE(std::isnan(o1.result));
    const Out o2 = integrate({0.0, 1.0, 2.0, 3.0}, {1.0, HUGE_VAL, 1.0, 1.0});
    EXPECT_EQ(o2.code, ZE_NOERROR);
    EXPECT_FALSE(std::isfinite(o2.result));
}

}  // namespace
