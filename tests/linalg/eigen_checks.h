// Shared pieces of the symmetric and Hermitian eigenvalue tests: padded
// row-major matrices, residuals of eigen-decompositions formed in long
// double, and the cases of tests/data/sym_eigen_reference.txt.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "support/worst.h"
#include "zorvane.h"

namespace zor::test::eig {

inline constexpr double kEps = 0x1.004p-53;  // the library's machine precision
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An n x n matrix of T with trailing dimension td = n + pad; padding and
// anything not set hold `fill`.
template <class T>
struct Sq {
    int n = 0, td = 0;
    std::vector<T> v;
    Sq(int n_, T fill, int pad = 3)
        : n(n_), td(n_ + pad), v(static_cast<std::size_t>(n_ > 0 ? n_ : 1) * (n_ + pad), fill) {}
    T &operator()(int i, int j) { return v[static_cast<std::size_t>(i) * td + j]; }
    const T &operator()(int i, int j) const { return v[static_cast<std::size_t>(i) * td + j]; }
    T *data() { return v.data(); }
};

using RSq = Sq<double>;
using CSq = Sq<Complex>;

inline Complex cnan() { return Complex{kNaN, kNaN}; }

inline bool same_bits(const RSq &a, const RSq &b) {
    return a.v.size() == b.v.size() &&
           std::memcmp(a.v.data(), b.v.data(), a.v.size() * sizeof(double)) == 0;
}
inline bool same_bits(const CSq &a, const CSq &b) {
    return a.v.size() == b.v.size() &&
           std::memcmp(a.v.data(), b.v.data(), a.v.size() * sizeof(Complex)) == 0;
}

// A symmetric matrix from the full row-major values `full`, stored in the
// lower (lower = true) or upper triangle; the other triangle holds NaN, so
// a routine that reads it spoils its results.
inline RSq sym_store(const std::vector<double> &full, int n, bool lower) {
    RSq a(n, kNaN);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (lower ? j <= i : j >= i) a(i, j) = full[static_cast<std::size_t>(i) * n + j];
    return a;
}

// Hermitian from interleaved (re, im) row-major values, lower triangle only.
inline CSq herm_store(const std::vector<double> &full, int n) {
    CSq a(n, cnan());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            const std::size_t k = 2 * (static_cast<std::size_t>(i) * n + j);
            a(i, j) = Complex{full[k], full[k + 1]};
        }
    return a;
}

inline std::vector<double> random_sym(int n, std::mt19937_64 &gen, double scale = 1.0) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> f(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) f[i * n + j] = f[j * n + i] = scale * u(gen);
    return f;
}

// max |(V^T W V - I)(i, j)| for real V (W = I when w is empty, else the
// full symmetric W).
inline double orth_error(const RSq &v, const std::vector<double> &w = {}) {
    const int n = v.n;
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double s = 0.0L;
            for (int k = 0; k < n; ++k) {
                long double wv = v(k, j);
                if (!w.empty()) {
                    wv = 0.0L;
                    for (int t = 0; t < n; ++t)
                        wv += static_cast<long double>(w[k * n + t]) * v(t, j);
                }
                s += static_cast<long double>(v(k, i)) * wv;
            }
            if (i == j) s -= 1.0L;
            worst = zor::test::worst(worst, static_cast<double>(std::fabs(s)));
        }
    return worst;
}

// max |(A V - W V diag(r))(i, j)| for the full symmetric A (and W, or the
// identity when w is empty).
inline double eig_residual(const std::vector<double> &a, const RSq &v, const double *r,
                           const std::vector<double> &w = {}) {
    const int n = v.n;
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double av = 0.0L, wv = 0.0L;
            for (int k = 0; k < n; ++k) {
                av += static_cast<long double>(a[i * n + k]) * v(k, j);
                wv += static_cast<long double>(w.empty() ? (i == k ? 1.0 : 0.0) : w[i * n + k]) *
                      v(k, j);
            }
            worst = zor::test::worst(worst, static_cast<double>(std::fabs(av - wv * r[j])));
        }
    return worst;
}

// Complex forms: max |(V^H V - I)(i, j)| and max |(A V - V diag(r))(i, j)|
// with A Hermitian given by interleaved full values.
inline double orth_error(const CSq &v) {
    const int n = v.n;
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double sr = 0.0L, si = 0.0L;
            for (int k = 0; k < n; ++k) {
                const Complex x = v(k, i), y = v(k, j);
                sr += static_cast<long double>(x.re) * y.re + static_cast<long double>(x.im) * y.im;
                si += static_cast<long double>(x.re) * y.im - static_cast<long double>(x.im) * y.re;
            }
            if (i == j) sr -= 1.0L;
            worst = zor::test::worst(worst, static_cast<double>(std::hypot(sr, si)));
        }
    return worst;
}

inline double eig_residual(const std::vector<double> &a, const CSq &v, const double *r) {
    const int n = v.n;
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double sr = 0.0L, si = 0.0L;
            for (int k = 0; k < n; ++k) {
                const std::size_t p = 2 * (static_cast<std::size_t>(i) * n + k);
                const long double ar = a[p], ai = a[p + 1];
                const Complex x = v(k, j);
                sr += ar * x.re - ai * x.im;
                si += ar * x.im + ai * x.re;
            }
            sr -= static_cast<long double>(r[j]) * v(i, j).re;
            si -= static_cast<long double>(r[j]) * v(i, j).im;
            worst = zor::test::worst(worst, static_cast<double>(std::hypot(sr, si)));
        }
    return worst;
}

inline double max_abs(const std::vector<double> &x) {
    double s = 0.0;
    for (double t : x) s = std::fmax(s, std::fabs(t));
    return s;
}

// Largest |r[k] - ref[k]|.
inline double value_error(const double *r, const std::vector<double> &ref) {
    double s = 0.0;
    for (std::size_t k = 0; k < ref.size(); ++k) s = zor::test::worst(s, std::fabs(r[k] - ref[k]));
    return s;
}

// The reference cases: kind, n, and lines A, B (pencils), eigenvalues.
inline const std::vector<orth::RefCase> &reference() {
    static const std::vector<orth::RefCase> cases = orth::read_table("sym_eigen_reference.txt", 3);
    return cases;
}

inline bool starts_with(const std::string &s, const char *p) { return s.rfind(p, 0) == 0; }

}  // namespace zor::test::eig
