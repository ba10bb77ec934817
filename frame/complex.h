// The library's complex arithmetic, inline for the kernels.
//
// The exported a02 routines are thin wrappers over these functions, so a
// kernel that calls zor::cx::mul computes bit for bit what a02ccc returns.
// Every operation is written out in real arithmetic in a fixed order; the
// formulas (Smith's quotient, the scaled modulus, the principal square root
// and its treatment of signed zeros) are part of the results' definition, so
// std::complex, whose products, quotients and moduli use other formulas, is
// not used. The library is built with -ffp-contract=off, which keeps every
// product and sum separately rounded.
#pragma once

#include <cmath>
#include <cstdint>

#include "zorvane/types.h"

namespace zor::cx {

inline constexpr Complex kOne{1.0, 0.0};

inline Complex make(double re, double im) noexcept { return Complex{re, im}; }

inline Complex add(Complex a, Complex b) noexcept { return Complex{a.re + b.re, a.im + b.im}; }

inline Complex sub(Complex a, Complex b) noexcept { return Complex{a.re - b.re, a.im - b.im}; }

inline Complex mul(Complex a, Complex b) noexcept {
    return Complex{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Smith's quotient a / b. The ratio is taken of the smaller part of b over
// the larger, ties going to the first branch; b = 0 is not tested and gives
// not-a-number parts.
inline Complex div(Complex a, Complex b) noexcept {
    if (std::fabs(b.re) <= std::fabs(b.im)) {
        const double r = b.re / b.im;
        const double d = 1.0 / (r * b.re + b.im);
        return Complex{(a.re * r + a.im) * d, (a.im * r - a.re) * d};
    }
    const double r = b.im / b.re;
    const double d = 1.0 / (r * b.im + b.re);
    return Complex{(a.im * r + a.re) * d, (a.im - a.re * r) * d};
}

inline Complex neg(Complex z) noexcept { return Complex{-z.re, -z.im}; }

inline Complex conj(Complex z) noexcept { return Complex{z.re, -z.im}; }

// Exact comparisons of both parts: -0.0 equals 0.0, a NaN part equals nothing.
inline Integer eq(Complex a, Complex b) noexcept { return (a.re == b.re && a.im == b.im) ? 1 : 0; }

inline Integer ne(Complex a, Complex b) noexcept { return (a.re != b.re || a.im != b.im) ? 1 : 0; }

inline double arg(Complex z) noexcept { return std::atan2(z.im, z.re); }

// The modulus scaled by the larger part, so that it overflows only when the
// modulus itself does.
inline double abs(Complex z) noexcept {
    const double p = std::fabs(z.re);
    const double q = std::fabs(z.im);
    double big, small;
    if (p < q) {
        big = q;
        small = p;
    } else {
        big = p;
        small = q;
    }
    if (small == 0.0) return big;
    const double t = small / big;
    return big * std::sqrt(t * t + 1.0);
}

// The principal square root, real part never negative. s = sqrt((|re| + |z|)/2)
// is formed from halved values when |re| > 1; the other part is im / (2 s).
// A zero imaginary part, of either sign, is carried over as it stands, so a
// negative real axis argument gives a root on the positive imaginary axis
// for both signs of its zero.
inline Complex sqrt(Complex z) noexcept {
    const double p = std::fabs(z.re);
    double s;
    if (p > 1.0) {
        const double h = p / 2.0 + cx::abs(Complex{p / 2.0, z.im / 2.0});
        if (std::isinf(h)) {
            // |re| and |im| near the top of the range: the halved sum still
            // overflows although the root is far inside it. A quarter of the
            // sum again has an exact square root of half the size.
            s = 2.0 * std::sqrt(p / 8.0 + cx::abs(Complex{p / 8.0, z.im / 8.0}));
        } else {
            s = std::sqrt(h);
        }
    } else {
        s = std::sqrt(0.5) * std::sqrt(p + cx::abs(Complex{p, z.im}));
    }
    const double t = (z.im != 0.0) ? z.im / (2.0 * s) : z.im;
    if (z.re >= 0.0) return Complex{s, t};
    if (t >= 0.0) return Complex{t, s};
    return Complex{-t, -s};
}

// z^n by repeated squaring; a negative n takes the reciprocal at the end.
// The exponent's magnitude is formed in 64 bits, so n = INT32_MIN is valid.
inline Complex ipow(Complex z, Integer n) noexcept {
    Complex r = kOne;
    Complex p = z;
    std::int64_t k = n;
    if (k < 0) k = -k;
    while (k > 0) {
        if (k % 2 != 0) r = mul(r, p);
        p = mul(p, p);
        k /= 2;
    }
    if (n < 0) r = div(kOne, r);
    return r;
}

// The principal logarithm: (log |z|, atan2(im, re)).
inline Complex log(Complex z) noexcept { return Complex{std::log(cx::abs(z)), std::atan2(z.im, z.re)}; }

inline Complex exp(Complex z) noexcept {
    const double e = std::exp(z.re);
    return Complex{e * std::cos(z.im), e * std::sin(z.im)};
}

// z^x = exp(x log z), both parts of the logarithm scaled by x.
inline Complex rpow(Complex z, double x) noexcept {
    const Complex l = cx::log(z);
    return cx::exp(Complex{x * l.re, x * l.im});
}

// z^w = exp(log(z) w).
inline Complex cpow(Complex z, Complex w) noexcept { return cx::exp(mul(cx::log(z), w)); }

inline Complex sin(Complex z) noexcept {
    return Complex{std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

inline Complex cos(Complex z) noexcept {
    return Complex{std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))};
}

// tan z = (sin 2x, sinh 2y) / (cos 2x + cosh 2y). When cosh 2y overflows
// (|y| above about 355) the quotient would be inf/inf; there the tangent is
// (4 sin x cos x e^(-2|y|), sign(y)) to the last bit, with e^(-2|y|) applied
// as two factors e^(-|y|) so that only the final product is subnormal.
inline Complex tan(Complex z) noexcept {
    const double x2 = 2.0 * z.re;
    const double y2 = 2.0 * z.im;
    const double d = std::cos(x2) + std::cosh(y2);
    if (std::isinf(d)) {
        const double e = std::exp(-std::fabs(z.im));
        return Complex{4.0 * std::sin(z.re) * std::cos(z.re) * e * e, std::copysign(1.0, z.im)};
    }
    return Complex{std::sin(x2) / d, std::sinh(y2) / d};
}

// z times a real, the complex factor first.
inline Complex scale(Complex z, double x) noexcept { return Complex{x * z.re, x * z.im}; }

}  // namespace zor::cx
