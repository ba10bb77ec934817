// Helpers of the complex level-2 kernel tests: long-double complex
// references, vectors placed with a stride, random data and bitwise
// comparison of Complex arrays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "level2_support.h"
#include "zorvane/types.h"

namespace cl2test {

using CVec = std::vector<Complex>;

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();
inline const Complex kCNaN{kNaN, kNaN};

// Complex arithmetic in long double, written independently of the library's.
struct LC {
    long double re = 0.0L, im = 0.0L;
    LC() = default;
    LC(long double r, long double i) : re(r), im(i) {}
    LC(Complex z) : re(z.re), im(z.im) {}  // NOLINT: widening on purpose
};
inline LC operator+(LC a, LC b) { return {a.re + b.re, a.im + b.im}; }
inline LC operator-(LC a, LC b) { return {a.re - b.re, a.im - b.im}; }
inline LC operator*(LC a, LC b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline LC conj(LC a) { return {a.re, -a.im}; }
// |re| + |im|: a bound of the modulus good enough for error budgets.
inline long double mag(LC a) { return std::fabs(a.re) + std::fabs(a.im); }

inline CVec random_cvec(std::size_t len, std::mt19937_64 &gen, double zero_share = 0.0) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    CVec v(len);
    for (Complex &e : v) {
        const bool zero = zero_share > 0.0 && (u(gen) + 1.0) / 2.0 < zero_share;
        e = zero ? Complex{0.0, 0.0} : Complex{u(gen), u(gen)};
    }
    return v;
}

// Start-rule offset of logical element p of a vector of len elements.
inline std::size_t at(std::size_t p, std::size_t len, int inc) {
    const std::size_t step = static_cast<std::size_t>(inc < 0 ? -inc : inc);
    return inc > 0 ? p * step : (len - 1 - p) * step;
}

// The array holding logical vector v with increment inc; the positions
// between elements hold fill.
inline CVec place(const CVec &v, int inc, Complex fill) {
    const std::size_t step = static_cast<std::size_t>(inc < 0 ? -inc : inc);
    CVec a(v.empty() ? 1 : (v.size() - 1) * step + 1, fill);
    for (std::size_t p = 0; p < v.size(); ++p) a[at(p, v.size(), inc)] = v[p];
    return a;
}

inline CVec extract(const CVec &a, std::size_t len, int inc) {
    CVec v(len);
    for (std::size_t p = 0; p < len; ++p) v[p] = a[at(p, len, inc)];
    return v;
}

inline ::testing::AssertionResult same_bits(const CVec &a, const CVec &b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (l2test::bits(a[i].re) != l2test::bits(b[i].re) ||
            l2test::bits(a[i].im) != l2test::bits(b[i].im))
            return ::testing::AssertionFailure() << "element " << i << ": (" << a[i].re << ", "
                                                 << a[i].im << ") vs (" << b[i].re << ", "
                                                 << b[i].im << ")";
    return ::testing::AssertionSuccess();
}

// Equality of values: -0.0 equals 0.0, NaN equals NaN. For forms of one
// matrix that differ only by exact zero terms, which may flip a zero's sign.
inline ::testing::AssertionResult same_values(const CVec &a, const CVec &b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    auto eq = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!eq(a[i].re, b[i].re) || !eq(a[i].im, b[i].im))
            return ::testing::AssertionFailure() << "element " << i << ": (" << a[i].re << ", "
                                                 << a[i].im << ") vs (" << b[i].re << ", "
                                                 << b[i].im << ")";
    return ::testing::AssertionSuccess();
}

// Both parts of got within a bound from the magnitude of the terms that
// formed each element (terms: the length of the longest sum).
inline ::testing::AssertionResult close_to(const CVec &got, const std::vector<LC> &want,
                                           const std::vector<long double> &magnitude,
                                           double terms) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size();
    const long double eps = std::numeric_limits<double>::epsilon();
    for (std::size_t i = 0; i < got.size(); ++i) {
        const long double tol = 8.0L * (terms + 2.0) * eps * magnitude[i] + 1e-300L;
        const long double dr = std::fabs(static_cast<long double>(got[i].re) - want[i].re);
        const long double di = std::fabs(static_cast<long double>(got[i].im) - want[i].im);
        if (!(dr <= tol && di <= tol))
            return ::testing::AssertionFailure()
                   << "element " << i << ": (" << got[i].re << ", " << got[i].im << ") vs ("
                   << static_cast<double>(want[i].re) << ", " << static_cast<double>(want[i].im)
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

inline bool is_same(Complex a, Complex b) {
    return l2test::bits(a.re) == l2test::bits(b.re) && l2test::bits(a.im) == l2test::bits(b.im);
}

}  // namespace cl2test
