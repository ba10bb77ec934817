// Abscissae and data values at the ends of the floating-point range. B-splines and the fits
// built on them do not depend on the scale of the abscissa, so abscissae
// with spacings or a range that would overflow or underflow the products of
// reciprocal spacings are fitted after scaling by a power of two: exact
// wherever the scaled values stay normal, and on data that need no scaling
// nothing changes.
#pragma once

#include <cmath>
#include <cstddef>

namespace zor::fitting {

// Spacings and ranges between which the fits work on the abscissae as they
// stand: products of a few reciprocal spacings stay far from overflow and
// underflow.
inline const double kScaleTiny = std::ldexp(1.0, -200);
inline const double kScaleHuge = std::ldexp(1.0, 200);

// The exponent of ilogb for finite non-zero v, 0 for anything else (ilogb
// of a NaN, an infinity or 0 lies at the far ends of int).
inline int finite_exponent(double v) noexcept { return std::isfinite(v) && v != 0.0 ? std::ilogb(v) : 0; }

// The power of two e by which v[0..m-1] (m >= 2, non-decreasing) is to be
// scaled, or 0 when every positive spacing is at least kScaleTiny and the
// range v[m-1] - v[0] at most kScaleHuge. 2^e brings the range to [1, 2);
// a range past the largest double is measured by its half; an infinite end
// has no scale (0).
inline int unit_scale_exponent(const double *v, std::ptrdiff_t m) noexcept {
    const double span = v[m - 1] - v[0];
    double hmin = span;
    for (std::ptrdiff_t i = 0; i + 1 < m; ++i) {
        const double h = v[i + 1] - v[i];
        if (h > 0.0 && h < hmin) hmin = h;
    }
    if (span <= kScaleHuge && hmin >= kScaleTiny) return 0;
    if (std::isfinite(span)) return -finite_exponent(span);
    const double half = v[m - 1] / 2 - v[0] / 2;
    return std::isfinite(half) ? -(finite_exponent(half) + 1) : 0;
}

// out[i] = v[i] 2^e for i = 0..m-1. Returns the first r in 1..m-1 where
// v[r-1] < v[r] but the scaled values are equal (values rounded together
// below the normal range: the spacing is lost against the range), or 0.
inline std::ptrdiff_t scale_into(const double *v, std::ptrdiff_t m, int e, double *out) noexcept {
    std::ptrdiff_t lost = 0;
    for (std::ptrdiff_t i = 0; i < m; ++i) {
        out[i] = std::ldexp(v[i], e);
        if (lost == 0 && i > 0 && v[i - 1] < v[i] && !(out[i - 1] < out[i])) lost = i;
    }
    return lost;
}

// Data values (ordinates, weights) far from unit magnitude. A least-squares
// fit is linear in its ordinates and its residual sum is quadratic in them
// and in the weights, so values whose largest finite magnitude lies outside
// [kValueTiny, kValueHuge] are fitted after scaling by a power of two: the
// sums of squares, and the products of two of them that the search for the
// smoothing parameter forms, then stay far from overflow and underflow.
inline const double kValueTiny = std::ldexp(1.0, -100);
inline const double kValueHuge = std::ldexp(1.0, 100);

// The power of two e that brings the largest finite |v[i]| (i < m) to
// [1, 2), or 0 when that magnitude lies in [kValueTiny, kValueHuge] or no
// v[i] is finite and non-zero.
inline int value_scale_exponent(const double *v, std::ptrdiff_t m) noexcept {
    double big = 0.0;
    for (std::ptrdiff_t i = 0; i < m; ++i) {
        const double a = std::fabs(v[i]);
        if (a > big && std::isfinite(a)) big = a;
    }
    if (big == 0.0 || (big >= kValueTiny && big <= kValueHuge)) return 0;
    return -finite_exponent(big);
}

// The r in 1..m-1 (m >= 2, v strictly increasing and finite) whose spacing
// v[r] - v[r-1] is the smallest; *relative receives it relative to the
// range (both halved, so that neither overflows).
inline std::ptrdiff_t closest_pair(const double *v, std::ptrdiff_t m, double *relative) noexcept {
    std::ptrdiff_t r = 1;
    for (std::ptrdiff_t i = 2; i < m; ++i)
        if (v[i] / 2 - v[i - 1] / 2 < v[r] / 2 - v[r - 1] / 2) r = i;
    *relative = (v[r] / 2 - v[r - 1] / 2) / (v[m - 1] / 2 - v[0] / 2);
    return r;
}

}  // namespace zor::fitting
