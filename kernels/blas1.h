// Internal pieces of the real vector kernels that other kernels build on:
// the machine constants the kernels cache, vector addressing, the one-element
// step of the scaled sum of squares and its norm, the overflow-free
// hypotenuse, and the count of leading non-negligible elements.
#pragma once

#include <cmath>
#include <cstddef>

#include "kernels/start_rule.h"
#include "zorvane/types.h"

namespace zor {

// The machine precision and the safe-range constant, as x02ajc() and
// x02amc() return them (a test checks they agree), and flmax, the largest
// value a norm returns.
inline constexpr double kMachEps = 0x1.004p-53;
inline constexpr double kSafeMin = 0x1p-1022;
inline constexpr double kFlmax = 1.0 / kSafeMin;  // 2^1022
// sqrt(eps) and its reciprocal, for rotations built from a tangent:
// kRtEps is the correctly rounded square root of kMachEps (1.05418557512311e-8),
// written out because a square root is not a constant expression for every
// compiler.
inline constexpr double kRtEps = 0x1.6a3724d10762dp-27;
inline constexpr double kRtEpsInv = 1.0 / kRtEps;

// Adds one element to the scaled sum of squares (scale, sumsq); a zero
// element leaves the pair unchanged. An element equal to scale adds exactly
// 1, which is what (t/scale)^2 gives for finite values and keeps a second
// infinite element from turning the sum into NaN.
inline void ssq_add(double v, double &scale, double &sumsq) noexcept {
    if (v != 0.0) {
        const double t = std::fabs(v);
        if (scale < t) {
            const double r = scale / t;
            sumsq = r * r * sumsq + 1.0;
            scale = t;
        } else if (t == scale) {
            sumsq = sumsq + 1.0;
        } else {
            const double r = t / scale;
            sumsq = sumsq + r * r;
        }
    }
}

// scale*sqrt(sumsq), limited to flmax; NaN when either part is NaN, so that
// invalid data never comes back as a finite norm.
inline double ssq_norm(double scale, double sumsq) noexcept {
    if (std::isnan(scale) || std::isnan(sumsq)) return scale + sumsq;
    const double q = std::sqrt(sumsq);
    return scale < kFlmax / q ? scale * q : kFlmax;
}

// sqrt(a^2 + b^2), squaring only a ratio no larger than 1.
inline double safe_hypot(double a, double b) noexcept {
    if (a == 0.0) return std::fabs(b);
    if (b == 0.0) return std::fabs(a);
    const double aa = std::fabs(a), ab = std::fabs(b);
    if (aa >= ab) {
        const double r = b / a;
        return aa * std::sqrt(1.0 + r * r);
    }
    const double r = a / b;
    return ab * std::sqrt(1.0 + r * r);
}

// The number of leading elements of x (origin rule) each of which exceeds
// factor times the largest absolute value before it (x_0 is measured against
// itself), factor being tol, or the machine precision when tol < 0.
Integer count_nonnegligible(Integer n, const double x[], Integer incx, double tol) noexcept;

}  // namespace zor
