// Shared pieces of the tests of the complex QR and RQ factorisations and the
// complex singular value decompositions: row-major complex matrices with
// padding, random test matrices, unitarity and product residuals formed in
// long double, and complex matrices read from the reference tables.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "support/worst.h"
#include "zorvane/types.h"

namespace zor::test::corth {

using orth::kEps;
using orth::kNaN;

// A rows x cols matrix of Complex, row-major with trailing dimension td >=
// cols; the padding holds NaN, so a routine that reads it spoils its result
// and one that writes it is seen.
struct CMat {
    int rows = 0, cols = 0, td = 0;
    std::vector<Complex> v;
    CMat() = default;
    CMat(int r, int c, int pad = 2)
        : rows(r), cols(c), td(c + pad),
          v(static_cast<std::size_t>(r > 0 ? r : 1) * static_cast<std::size_t>(c + pad), Complex{0.0, 0.0}) {
        for (int i = 0; i < r; ++i)
            for (int j = c; j < td; ++j) v[static_cast<std::size_t>(i) * td + j] = Complex{kNaN, kNaN};
    }
    Complex &operator()(int i, int j) { return v[static_cast<std::size_t>(i) * td + j]; }
    Complex operator()(int i, int j) const { return v[static_cast<std::size_t>(i) * td + j]; }
    Complex *data() { return v.data(); }
    bool padding_intact() const {
        for (int i = 0; i < rows; ++i)
            for (int j = cols; j < td; ++j)
                if (!std::isnan((*this)(i, j).re) || !std::isnan((*this)(i, j).im)) return false;
        return true;
    }
};

inline CMat random_cmat(int r, int c, std::mt19937_64 &gen, double scale = 1.0) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    CMat a(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            const double re = u(gen);
            a(i, j) = Complex{scale * re, scale * u(gen)};
        }
    return a;
}

inline CMat identity(int n) {
    CMat a(n, n);
    for (int i = 0; i < n; ++i) a(i, i) = Complex{1.0, 0.0};
    return a;
}

// The matrix whose elements are given as re, im pairs, row-major.
inline CMat from_pairs(int r, int c, const std::vector<double> &pairs) {
    CMat a(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            const std::size_t k = 2 * (static_cast<std::size_t>(i) * c + j);
            a(i, j) = Complex{pairs[k], pairs[k + 1]};
        }
    return a;
}

// True when the two arrays hold the same bits (NaN padding included).
inline bool same_bits(const std::vector<Complex> &a, const std::vector<Complex> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Complex)) == 0;
}

inline bool same_bits(Complex a, Complex b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline double modulus(long double re, long double im) {
    return static_cast<double>(std::sqrt(re * re + im * im));
}

inline double modulus(Complex z) { return modulus(z.re, z.im); }

// Largest modulus in the leading rows x cols block.
inline double max_abs(const CMat &a) {
    double s = 0.0;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j) s = std::fmax(s, modulus(a(i, j)));
    return s;
}

// The sum over t < len of conj?(x_t) y_t in long double.
struct LongSum {
    long double re = 0.0L, im = 0.0L;
    void add(Complex x, Complex y, bool conj_x) {
        const long double xr = x.re, xi = conj_x ? -x.im : x.im;
        re += xr * y.re - xi * y.im;
        im += xr * y.im + xi * y.re;
    }
};

// max |(Q^H Q - I)(i, j)| over the first k columns of q (by_rows false) or
// max |(Q Q^H - I)(i, j)| over its first k rows (by_rows true).
inline double unitarity_error(const CMat &q, int k, bool by_rows) {
    const int len = by_rows ? q.cols : q.rows;
    double worst = 0.0;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            LongSum s;
            for (int t = 0; t < len; ++t) {
                if (by_rows)
                    s.add(q(j, t), q(i, t), true);  // row i times row j^H
                else
                    s.add(q(t, i), q(t, j), true);
            }
            if (i == j) s.re -= 1.0L;
            worst = zor::test::worst(worst, modulus(s.re, s.im));
        }
    return worst;
}

// max |(X Y - A)(i, j)| with X rows x inner and Y inner x cols taken from
// the leading blocks of x and y.
inline double product_error(const CMat &x, const CMat &y, int inner, const CMat &a) {
    double worst = 0.0;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j) {
            LongSum s;
            for (int t = 0; t < inner; ++t) s.add(x(i, t), y(t, j), false);
            worst = zor::test::worst(worst, modulus(s.re - a(i, j).re, s.im - a(i, j).im));
        }
    return worst;
}

// X^H Y for X rows x k and Y rows x cols, in long double rounded to double.
inline CMat adjoint_times(const CMat &x, int k, const CMat &y) {
    CMat r(k, y.cols);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < y.cols; ++j) {
            LongSum s;
            for (int t = 0; t < x.rows; ++t) s.add(x(t, i), y(t, j), true);
            r(i, j) = Complex{static_cast<double>(s.re), static_cast<double>(s.im)};
        }
    return r;
}

// Largest modulus of the difference of the leading blocks of a and b.
inline double max_diff(const CMat &a, const CMat &b) {
    double worst = 0.0;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j)
            worst = zor::test::worst(worst, modulus(static_cast<long double>(a(i, j).re) - b(i, j).re,
                                             static_cast<long double>(a(i, j).im) - b(i, j).im));
    return worst;
}

}  // namespace zor::test::corth
