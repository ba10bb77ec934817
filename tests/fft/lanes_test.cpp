// The passes run several term indices or several blocks side by side; these
// tests cover every length whose passes mix lanes over indices, lanes over
// blocks and single leftover butterflies, against direct long double sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fft_oracle.h"
#include "support/worst.h"
#include "zorvane/c06.h"

using fft_test::LD;
using fft_test::random_vector;
using fft_test::rel_error;

namespace {

bool accepted(Integer n) {
    int count = 0;
    for (Integer p = 2; p <= 19; ++p)
        while (n % p == 0) {
            n /= p;
            ++count;
        }
    return n == 1 && count <= 20;
}

// Every accepted length up to 700 (all radix mixes with short and long
// spans, odd and even sub-lengths, n = 2 and 3), and longer lengths whose
// spans leave odd numbers of indices or blocks at every radix.
std::vector<Integer> lengths() {
    std::vector<Integer> v;
    for (Integer n = 2; n <= 700; ++n)
        if (accepted(n)) v.push_back(n);
    for (Integer n : {1024, 1026, 1045, 1105, 1330, 1452, 1536, 2058, 2048, 2187, 2197, 2431, 2890, 3125, 3249,
                      3876, 4199, 4913, 6859, 8192})
        v.push_back(n);
    return v;
}

constexpr double kTol = 1e-14;

TEST(Lanes, ComplexTransformMatchesDirectSumForEveryShortLength) {
    for (Integer n : lengths()) {
        SCOPED_TRACE(n);
        auto x = random_vector(n, 11u + n), y = random_vector(n, 12u + n);
        std::vector<LD> zr, zi;
        fft_test::direct_dft(x, y, zr, zi);
        c06ecc(n, x.data(), y.data(), nullptr);
        EXPECT_LT(rel_error(x, zr), kTol);
        EXPECT_LT(rel_error(y, zi), kTol);
    }
}

TEST(Lanes, RealTransformMatchesDirectSumForEveryShortLength) {
    for (Integer n : lengths()) {
        SCOPED_TRACE(n);
        auto x = random_vector(n, 13u + n);
        std::vector<double> zero(n, 0.0);
        std::vector<LD> zr, zi;
        fft_test::direct_dft(x, zero, zr, zi);
        std::vector<LD> want(n);
        for (Integer k = 0; k <= n / 2; ++k) want[k] = zr[k];
        for (Integer k = 1; 2 * k < n; ++k) want[n - k] = zi[k];
        c06eac(n, x.data(), nullptr);
        EXPECT_LT(rel_error(x, want), kTol);
    }
}

// Neighbouring lanes must not leak into each other: a unit impulse at every
// position of a length with spans of every kind gives the exact twiddle
// pattern, and the zero imaginary parts stay zero where they must.
TEST(Lanes, ImpulsesAtEveryPositionGiveTheirRoots) {
    for (Integer n : {48, 120, 152, 1000}) {
        SCOPED_TRACE(n);
        const LD two_pi = 6.283185307179586476925286766559L;
        for (Integer p = 0; p < n; ++p) {
            std::vector<double> x(n, 0.0), y(n, 0.0);
            x[p] = 1.0;
            auto r = x;
            c06ecc(n, x.data(), y.data(), nullptr);
            c06eac(n, r.data(), nullptr);
            std::vector<LD> wr(n), wi(n), wh(n);
            const LD s = 1.0L / std::sqrt(static_cast<LD>(n));
            for (Integer k = 0; k < n; ++k) {
                const LD a = two_pi * static_cast<LD>((static_cast<std::int64_t>(p) * k) % n) / n;
                wr[k] = std::cos(a) * s;
                wi[k] = -std::sin(a) * s;
            }
            for (Integer k = 0; k <= n / 2; ++k) wh[k] = wr[k];
            for (Integer k = 1; 2 * k < n; ++k) wh[n - k] = wi[k];
            // Errors relative to the common magnitude 1/sqrt(n) of the values.
            LD worst = 0;
            for (Integer k = 0; k < n; ++k) {
                worst = zor::test::worst(worst, std::fabs(x[k] - wr[k]));
                worst = zor::test::worst(worst, std::fabs(y[k] - wi[k]));
                worst = zor::test::worst(worst, std::fabs(r[k] - wh[k]));
            }
            ASSERT_LT(static_cast<double>(worst / s), kTol) << "position " << p;
        }
    }
}

}  // namespace
