// The real passes compute their twiddle factors with their own cosine and
// sine; these tests hold it to one unit in the last place against long
// double, and to the same bits on one lane and on several.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

// Eight-lane vectors are used here without AVX-512; the helpers inline, so
// the warning about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
#define ZOR_ISA_NS isa_test
#include "fft/single_passes.h"

namespace {

using zor::fft::single::isa_test::LaneType;
using zor::fft::single::isa_test::twiddle_sincos;
using zor::fft::single::isa_test::twiddle_sincos_uniform;

// Error of v in units of the last place of the exact value; infinite for a
// non-finite v (a NaN error would slip past the running maximum).
double ulps(double v, long double exact) {
    if (!std::isfinite(v)) return INFINITY;
    const double e = static_cast<double>(exact);
    const double ulp = std::nextafter(std::fabs(e), INFINITY) - std::fabs(e);
    return static_cast<double>(std::fabs(static_cast<long double>(v) - exact) / ulp);
}

struct Worst {
    double err = 0;
    double at = 0;
    void check(double theta) {
        double c, s;
        twiddle_sincos(theta, &c, &s);
        const long double t = theta;
        const double ec = ulps(c, std::cos(t)), es = ulps(s, std::sin(t));
        if (ec > err) err = ec, at = theta;
        if (es > err) err = es, at = theta;
    }
};

TEST(Twiddle, EveryAngleOfTheRealPassesIsWithinOneUlp) {
    // The angles (t 2 pi) / L that the passes use, 0 < t < L / (2 r).
    Worst w;
    for (int L = 2; L <= 6000; ++L)
        for (int t = 1; 4 * t < L; ++t) w.check((static_cast<double>(t) * 6.283185307179586) / L);
    EXPECT_LE(w.err, 1.0) << "at " << w.at;
    RecordProperty("worst_ulps", std::to_string(w.err));
    std::printf("worst error %.3f ulp at %.17g\n", w.err, w.at);
}

TEST(Twiddle, RandomAnglesAndBranchPointsAreWithinOneUlp) {
    Worst w;
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> u(0.0, 1.5707963267948966);
    for (int i = 0; i < 2000000; ++i) w.check(u(gen));
    // Around 0.3 and 0.78125 (the cosine's cuts), pi/4 (the reflection) and
    // pi/2, and tiny angles.
    for (double p : {0.3, 0.78125, 0.7853981633974483, 1.5707963267948966, 1e-300, 1e-8, 1e-4}) {
        double a = p, b = p;
        for (int i = 0; i < 2000; ++i) {
            w.check(a);
            if (b < 1.5707963267948966) w.check(b);
            a = std::nextafter(a, 0.0);
            b = std::nextafter(b, 2.0);
        }
    }
    w.check(0.0);
    EXPECT_LE(w.err, 1.0) << "at " << w.at;
    RecordProperty("worst_ulps", std::to_string(w.err));
    std::printf("worst error %.3f ulp at %.17g\n", w.err, w.at);
}

TEST(Twiddle, ExactAtZero) {
    double c, s;
    twiddle_sincos(0.0, &c, &s);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, 0.0);
}

template <int W>
void lanes_match_one_lane() {
    using T = typename LaneType<W>::type;
    std::mt19937_64 gen(11 + W);
    std::uniform_real_distribution<double> u(0.0, 1.5707963267948966);
    for (int i = 0; i < 20000; ++i) {
        T theta;
        for (int l = 0; l < W; ++l) theta[l] = (i % 7 == 0 && l == 1) ? 0.78125 : u(gen);
        T c, s;
        twiddle_sincos(theta, &c, &s);
        for (int l = 0; l < W; ++l) {
            double c1, s1;
            twiddle_sincos(static_cast<double>(theta[l]), &c1, &s1);
            ASSERT_EQ(c[l], c1);
            ASSERT_EQ(s[l], s1);
        }
    }
}

TEST(Twiddle, LanesGiveTheBitsOfOneLane) {
    lanes_match_one_lane<2>();
    lanes_match_one_lane<4>();
    lanes_match_one_lane<8>();
}

// The version that makes the lane-wide choices once gives every lane the
// bits of the plain one: on the angles of the real passes (neighbouring
// term indices, so runs of lanes cross the reflection at pi/4 and the band
// edges 0.3 and 0.78125 of the argument, before and after reflection) and
// on tight random clusters around those edges.
template <int W>
void uniform_choice_keeps_the_bits() {
    using T = typename LaneType<W>::type;
    auto same = [](T theta) {
        T c, s, c1, s1;
        twiddle_sincos(theta, &c, &s);
        twiddle_sincos_uniform(theta, &c1, &s1);
        return std::memcmp(&c, &c1, sizeof c) == 0 && std::memcmp(&s, &s1, sizeof s) == 0;
    };
    for (double L : {8.0, 12.0, 64.0, 96.0, 128.0, 1000.0, 1024.0, 4096.0, 15015.0, 65536.0}) {
        for (double t0 = 1; 2 * (t0 + W - 1) < L / 2; t0 += 1) {
            double a[W];
            for (int l = 0; l < W; ++l) a[l] = ((t0 + l) * 6.28318530717958647692) / L;
            T theta;
            std::memcpy(&theta, a, sizeof theta);
            ASSERT_TRUE(same(theta)) << "L " << L << " t " << t0;
        }
    }
    std::mt19937_64 gen(29 + W);
    const double edges[] = {0.3, 0.78125, 0.7853981633974483, 1.5707963267948966 - 0.3,
                            1.5707963267948966 - 0.78125};
    for (double e : edges) {
        for (double width : {1e-15, 1e-9, 1e-3}) {
            std::uniform_real_distribution<double> u(e - width, e + width);
            for (int i = 0; i < 2000; ++i) {
                double a[W];
                for (int l = 0; l < W; ++l) a[l] = u(gen);
                T theta;
                std::memcpy(&theta, a, sizeof theta);
                ASSERT_TRUE(same(theta)) << "edge " << e << " width " << width;
            }
        }
    }
}

TEST(Twiddle, ChoicesMadeOnceForAllLanesKeepTheBits) {
    uniform_choice_keeps_the_bits<1>();
    uniform_choice_keeps_the_bits<2>();
    uniform_choice_keeps_the_bits<4>();
    uniform_choice_keeps_the_bits<8>();
}

}  // namespace
