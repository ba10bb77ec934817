// Exponent and scaling utilities: c02agx, c02agy, c02agr, c02ags.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "zorvane/c02.h"

namespace {

// The defining form of the exponent: the estimate trunc(log2|x| + 1) from
// natural logarithms, accepted when |x| / 2^(e0-1) (or / 2^e0) lies in
// [1/2, 1) and corrected down by one otherwise, powers formed by repeated
// multiplication or division by 2.
Integer exponent_by_logarithm(double x) {
    const double ax = std::fabs(x);
    const int e0 = static_cast<int>(std::log(ax) / std::log(2.0) + 1.0);
    if (e0 >= 1) {
        double p = 1.0;
        for (int i = 0; i < e0 - 1; ++i) p *= 2.0;
        const double y = ax / p;
        return (y >= 0.5 && y < 1.0) ? e0 - 1 : e0;
    }
    double p = 1.0;
    for (int i = 0; i < -e0; ++i) p /= 2.0;
    const double y = ax / p;
    return (y >= 0.5 && y < 1.0) ? e0 : e0 - 1;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_filled(const Zor_FloatModel &fm) {
    EXPECT_EQ(fm.tiny, 0x1p-1022);
    EXPECT_EQ(fm.huge, DBL_MAX);
    EXPECT_EQ(fm.eps, 0x1.004p-53);
    EXPECT_EQ(fm.base_eps, 2.0 - 0x1p-52);
    EXPECT_EQ(fm.up_factor, 0x1p1023);
    EXPECT_EQ(fm.base, 2);
    EXPECT_EQ(fm.emin, -1021);
    EXPECT_EQ(fm.emax, 1024);
    EXPECT_EQ(fm.down_limit, -1022);
    EXPECT_EQ(fm.up_limit, 1023);
}

}  // namespace

TEST(C02agx, ExponentsAndRecordOnEveryCall) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        Integer e;
    } cases[] = {
        {1.0, 1},        {0.5, 0},     {0.75, 0},         {3.0, 2},      {0.1, -3},
        {1024.0, 11},    {-1024.0, 11}, {0x1p-1022, -1021}, {1.0e300, 997}, {0x1p-1074, -1073},
        {0.0, 0},        {-0.0, 0},    {DBL_MAX, 1024},   {-DBL_MAX, 1024}, {inf, 1024},
        {-inf, 1024},    {nan, 1024},  {std::nextafter(DBL_MAX, 0.0), 1024},
    };
    for (const auto &c : cases) {
        Zor_FloatModel fm;
        std::memset(&fm, 0xA5, sizeof fm);
        EXPECT_EQ(c02agx(c.x, &fm), c.e) << c.x;
        expect_filled(fm);
    }
}

TEST(C02agx, AgreesWithTheLogarithmFormAndFrexp) {
    // Every binade (normal and subnormal), its ends and neighbours, and
    // random bit patterns.
    Zor_FloatModel fm;
    auto check = [&](double x) {
        if (x == 0.0 || !std::isfinite(x) || std::fabs(x) >= DBL_MAX) return;
        int fe = 0;
        (void)std::frexp(x, &fe);
        const Integer got = c02agx(x, &fm);
        ASSERT_EQ(got, exponent_by_logarithm(x)) << std::hexfloat << x;
        ASSERT_EQ(got, fe) << std::hexfloat << x;
    };
    for (int k = -1074; k <= 1023; ++k) {
        const double x = std::ldexp(1.0, k);
        check(x);
        check(std::nextafter(x, 0.0));
        check(std::nextafter(x, INFINITY));
        check(-1.5 * x);
    }
    std::mt19937_64 gen(7);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = gen();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        check(x);
    }
}

TEST(C02agy, PowersOfTwoInRepresentableSteps) {
    Zor_FloatModel fm;
    c02agx(1.0, &fm);
    // 2^2000: one step of 2^1023, then 2^977: infinity only because the
    // product is not representable.
    EXPECT_EQ(c02agy(1.0, 2000, &fm), INFINITY);
    EXPECT_EQ(c02agy(0x1p1000, -1500, &fm), 0x1p-500);
    EXPECT_EQ(c02agy(0x1p-1000, 1990, &fm), 0x1p990);
    EXPECT_EQ(c02agy(-0x1p1000, -2046, &fm), -0x1p-1046);  // subnormal, exact
    EXPECT_EQ(c02agy(3.0, 1, &fm), 6.0);
    EXPECT_EQ(c02agy(3.0, -1, &fm), 1.5);
    EXPECT_EQ(c02agy(1.0, 1023, &fm), 0x1p1023);
    EXPECT_EQ(c02agy(1.0, -1022, &fm), 0x1p-1022);
    EXPECT_EQ(c02agy(1.0, -1074, &fm), 0x1p-1074);
    EXPECT_EQ(c02agy(1.0, -1075, &fm), 0.0);
    // The extreme Integers take many steps and saturate.
    EXPECT_EQ(c02agy(1.0, INT_MAX, &fm), INFINITY);
    EXPECT_EQ(c02agy(-1.0, INT_MIN, &fm), 0.0);
    EXPECT_TRUE(std::signbit(c02agy(-1.0, INT_MIN, &fm)));
    EXPECT_EQ(c02agy(0.0, INT_MAX, &fm), 0.0);
    EXPECT_TRUE(std::isnan(c02agy(NAN, 5, &fm)));
    // e = 0 leaves x as it is, bit for bit.
    for (double x : {0.1, -0.0, 0x1p-1074, DBL_MAX, -std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(same_bits(c02agy(x, 0, &fm), x)) << x;
}

TEST(C02agy, MatchesLdexpWhereTheResultIsNormal) {
    Zor_FloatModel fm;
    c02agx(1.0, &fm);
    std::mt19937_64 gen(11);
    std::uniform_int_distribution<int> ex(-2100, 2100);
    std::uniform_real_distribution<double> mant(-2.0, 2.0);
    for (int i = 0; i < 20000; ++i) {
        const double x = std::ldexp(mant(gen), ex(gen) / 2);
        const int e = ex(gen);
        const double want = std::ldexp(x, e);
        if (std::fabs(want) < 0x1p-1022 && want != 0.0) continue;  // rounded once per factor
        ASSERT_TRUE(same_bits(c02agy(x, e, &fm), want)) << x << " " << e;
    }
}

TEST(C02agr, SetsTheExponent) {
    Zor_FloatModel fm;
    for (Integer k = -1021; k <= 1024; ++k) {
        std::memset(&fm, 0, sizeof fm);  // c02agr fills the record itself
        ASSERT_EQ(c02agr(1.0, k, &fm), std::ldexp(1.0, k - 1)) << k;
    }
    expect_filled(fm);
    EXPECT_EQ(c02agr(-3.0, 1, &fm), -1.5);
    EXPECT_EQ(c02agr(0.1, 0, &fm), 0.8);
    EXPECT_EQ(c02agr(0.0, 500, &fm), 0.0);
    EXPECT_EQ(c02agr(0x1p-1074, 1, &fm), 1.0);
    EXPECT_EQ(c02agr(1.0, -1073, &fm), 0x1p-1074);
    // Exponent differences beyond the Integer range are carried in 64 bits.
    EXPECT_EQ(c02agr(0x1p-1074, INT_MAX, &fm), INFINITY);
    EXPECT_EQ(c02agr(DBL_MAX, INT_MIN, &fm), 0.0);
    EXPECT_EQ(c02agr(-1.0, INT_MIN, &fm), 0.0);
}

TEST(C02ags, ZeroOfEitherSign) {
    EXPECT_EQ(c02ags(0.0), 1);
    EXPECT_EQ(c02ags(-0.0), 1);
    EXPECT_EQ(c02ags(0x1p-1074), 0);
    EXPECT_EQ(c02ags(-1.0), 0);
    EXPECT_EQ(c02ags(NAN), 0);
    EXPECT_EQ(c02ags(INFINITY), 0);
}
