// Helpers of the complex matrix-matrix kernel tests: the complex operations
// written out again (product, sum, difference, Smith's quotient), random
// matrices, bitwise comparison and a long-double reference product.
//
// The oracles of the tests compute every element by itself from the
// definition of its chain of operations, not by the kernels' row loops, so
// a kernel that reorders a sum, drops a skip or groups differently fails.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zorvane/f06.h"

namespace zl3 {

using M = std::vector<Complex>;
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

inline Complex z(double re, double im) { return Complex{re, im}; }
inline Complex mul(Complex a, Complex b) { return z(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re); }
inline Complex add(Complex a, Complex b) { return z(a.re + b.re, a.im + b.im); }
inline Complex sub(Complex a, Complex b) { return z(a.re - b.re, a.im - b.im); }
inline Complex cj(Complex a) { return z(a.re, -a.im); }
inline Complex rs(Complex a, double x) { return z(x * a.re, x * a.im); }  // times a real
inline bool is0(Complex a) { return a.re == 0.0 && a.im == 0.0; }
inline bool is1(Complex a) { return a.re == 1.0 && a.im == 0.0; }
inline Complex quot(Complex a, Complex b) {
    if (std::fabs(b.re) <= std::fabs(b.im)) {
        const double r = b.re / b.im, d = 1.0 / (r * b.re + b.im);
        return z((a.re * r + a.im) * d, (a.im * r - a.re) * d);
    }
    const double r = b.im / b.re, d = 1.0 / (r * b.im + b.re);
    return z((a.im * r + a.re) * d, (a.im - a.re * r) * d);
}

// Random rows x cols matrix with trailing dimension td; the padding holds
// pad (a NaN by default, so that a read of it shows). share of the
// elements are exact zeros.
inline M random_matrix(int rows, int cols, int td, std::mt19937_64 &gen, double zero_share = 0.0,
                       Complex pad = Complex{kNaN, kNaN}) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    M a(static_cast<std::size_t>(rows > 0 ? rows : 1) * static_cast<std::size_t>(td > 0 ? td : 1), pad);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const bool zero = zero_share > 0.0 && (u(gen) + 1.0) / 2.0 < zero_share;
            a[static_cast<std::size_t>(i) * td + j] = zero ? z(0.0, 0.0) : z(u(gen), u(gen));
        }
    return a;
}

inline std::uint64_t bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Bitwise equality (signed zeros and NaN payloads included).
inline ::testing::AssertionResult same_bits(const M &got, const M &want) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size();
    for (std::size_t p = 0; p < got.size(); ++p)
        if (bits(got[p].re) != bits(want[p].re) || bits(got[p].im) != bits(want[p].im))
            return ::testing::AssertionFailure() << "element " << p << ": (" << got[p].re << ", "
                                                 << got[p].im << ") vs (" << want[p].re << ", "
                                                 << want[p].im << ")";
    return ::testing::AssertionSuccess();
}

// Long-double complex arithmetic for references that do not share the
// kernels' rounding.
struct LZ {
    long double re = 0, im = 0;
};
inline LZ lz(Complex a) { return LZ{a.re, a.im}; }
inline LZ operator*(LZ a, LZ b) { return LZ{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline LZ operator+(LZ a, LZ b) { return LZ{a.re + b.re, a.im + b.im}; }
inline LZ lconj(LZ a) { return LZ{a.re, -a.im}; }

// Dense op(X) from a stored matrix: 0 X, 1 X^T, 2 X^H; (r, c) = the shape
// of op(X).
inline std::vector<LZ> dense_op(const M &x, int td, int trans, int r, int c) {
    std::vector<LZ> d(static_cast<std::size_t>(r) * c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            const Complex e = trans == 0 ? x[static_cast<std::size_t>(i) * td + j]
                                         : x[static_cast<std::size_t>(j) * td + i];
            d[static_cast<std::size_t>(i) * c + j] = trans == 2 ? lconj(lz(e)) : lz(e);
        }
    return d;
}

// Elements (i, j) of got (trailing dimension td) within a relative bound
// of want (r x c dense) scaled by the size of the terms.
inline ::testing::AssertionResult near(const M &got, int td, const std::vector<LZ> &want, int r,
                                       int c, double scale, double tol = 1e-13) {
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            const Complex g = got[static_cast<std::size_t>(i) * td + j];
            const LZ w = want[static_cast<std::size_t>(i) * c + j];
            const long double d = std::hypot(static_cast<long double>(g.re) - w.re,
                                             static_cast<long double>(g.im) - w.im);
            if (!(d <= tol * scale))
                return ::testing::AssertionFailure() << "(" << i << ", " << j << "): (" << g.re
                                                     << ", " << g.im << ") vs ("
                                                     << static_cast<double>(w.re) << ", "
                                                     << static_cast<double>(w.im) << ")";
        }
    return ::testing::AssertionSuccess();
}

inline Complex &at(M &x, int td, long i, long j) { return x[static_cast<std::size_t>(i) * td + j]; }
inline Complex at(const M &x, int td, long i, long j) { return x[static_cast<std::size_t>(i) * td + j]; }

}  // namespace zl3
