// Long-double complex arithmetic for the tests of the complex vector kernels,
// rotations and matrix utilities: references written independently of the
// library, random data, and complex vectors placed with a stride.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "zorvane/types.h"

namespace cld {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kFlmax = 0x1p1022;
inline constexpr double kEps = 0x1p-53;

struct LC {
    long double re = 0, im = 0;
    LC() = default;
    LC(long double r, long double i) : re(r), im(i) {}
    explicit LC(Complex z) : re(z.re), im(z.im) {}
};

inline LC operator+(LC a, LC b) { return {a.re + b.re, a.im + b.im}; }
inline LC operator-(LC a, LC b) { return {a.re - b.re, a.im - b.im}; }
inline LC operator*(LC a, LC b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline LC operator*(long double x, LC a) { return {x * a.re, x * a.im}; }
inline LC conj(LC a) { return {a.re, -a.im}; }
inline long double abs(LC a) { return std::hypot(a.re, a.im); }

inline std::uint64_t bits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

inline bool same_bits(Complex a, Complex b) { return bits(a.re) == bits(b.re) && bits(a.im) == bits(b.im); }

// |got - want| <= tol * scale, part by part.
inline void expect_near(Complex got, LC want, long double tol, const char *what) {
    EXPECT_LE(std::fabs(static_cast<long double>(got.re) - want.re), tol) << what << " re " << got.re;
    EXPECT_LE(std::fabs(static_cast<long double>(got.im) - want.im), tol) << what << " im " << got.im;
}

inline std::vector<Complex> random_complex(std::size_t len, std::mt19937_64 &gen,
                                           double lo = -1.0, double hi = 1.0) {
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<Complex> v(len);
    for (Complex &e : v) {
        e.re = u(gen);
        e.im = u(gen);
    }
    return v;
}

// The array holding the logical vector v with stride inc by the start rule
// (a negative stride starts at the far end); other positions hold fill.
inline std::vector<Complex> place(const std::vector<Complex> &v, int inc, Complex fill) {
    const std::size_t step = static_cast<std::size_t>(inc < 0 ? -inc : inc);
    std::vector<Complex> a(v.empty() ? 1 : (v.size() - 1) * step + 1, fill);
    for (std::size_t p = 0; p < v.size(); ++p) a[inc > 0 ? p * step : (v.size() - 1 - p) * step] = v[p];
    return a;
}

inline std::vector<Complex> extract(const std::vector<Complex> &a, std::size_t len, int inc) {
    const std::size_t step = static_cast<std::size_t>(inc < 0 ? -inc : inc);
    std::vector<Complex> v(len);
    for (std::size_t p = 0; p < len; ++p) v[p] = a[inc > 0 ? p * step : (len - 1 - p) * step];
    return v;
}

// A dense long-double complex matrix, row-major, for references.
struct LMat {
    std::size_t rows, cols;
    std::vector<LC> v;
    LMat(std::size_t r, std::size_t c) : rows(r), cols(c), v(r * c) {}
    LC &operator()(std::size_t i, std::size_t j) { return v[i * cols + j]; }
    const LC &operator()(std::size_t i, std::size_t j) const { return v[i * cols + j]; }
    static LMat identity(std::size_t n) {
        LMat m(n, n);
        for (std::size_t i = 0; i < n; ++i) m(i, i) = LC(1, 0);
        return m;
    }
    static LMat from(const std::vector<Complex> &a, std::size_t r, std::size_t c, std::size_t td) {
        LMat m(r, c);
        for (std::size_t i = 0; i < r; ++i)
            for (std::size_t j = 0; j < c; ++j) m(i, j) = LC(a[i * td + j]);
        return m;
    }
    LMat adjoint() const {
        LMat m(cols, rows);
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < cols; ++j) m(j, i) = conj((*this)(i, j));
        return m;
    }
};

inline LMat operator*(const LMat &a, const LMat &b) {
    LMat m(a.rows, b.cols);
    for (std::size_t i = 0; i < a.rows; ++i)
        for (std::size_t k = 0; k < a.cols; ++k)
            for (std::size_t j = 0; j < b.cols; ++j) m(i, j) = m(i, j) + a(i, k) * b(k, j);
    return m;
}

// The n by n unitary matrix of the rotation (c, s) in the plane (p, q)
// (0-based), acting from the left as (v_p, v_q) -> (c v_p + conj(s) v_q,
// -s v_p + c v_q).
inline LMat plane_rotation(std::size_t n, std::size_t p, std::size_t q, long double c, LC s) {
    LMat g = LMat::identity(n);
    g(p, p) = LC(c, 0);
    g(q, q) = LC(c, 0);
    g(p, q) = conj(s);
    g(q, p) = LC(-s.re, -s.im);
    return g;
}

// A random rotation: c in (0, 1], s with c^2 + |s|^2 = 1.
inline void random_rotation(std::mt19937_64 &gen, double &c, Complex &s) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double theta = 1.5 * u(gen), phi = 6.283185307179586 * u(gen);
    c = std::cos(theta);
    s = Complex{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi)};
}

}  // namespace cld
