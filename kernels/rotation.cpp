// Real plane rotations in tangent form, rotation sequences and elementary
// reflections in two styles.
//
// A rotation (c, s) maps (u, v) to (c*u + s*v, -s*u + c*v); the generators
// leave the tangent s/c in the annihilated element so that a caller may keep
// only tangents. Reflections map (alpha; x) to (beta; 0); a zero zeta or z1
// means no reflection. Generators place x by the origin rule, the appliers
// place z and y by the start rule (through f06eac and f06ecc).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "kernels/blas1.h"
#include "kernels/reflector_scaling.h"
#include "zorvane/f06.h"

using std::ptrdiff_t;

extern "C" ZOR_API double f06blc(double a, double b, Zor_Boolean *fail_flag) {
    if (a == 0.0) {
        *fail_flag = b == 0.0 ? TRUE : FALSE;
        return 0.0;
    }
    if (b == 0.0) {
        *fail_flag = TRUE;
        return a < 0.0 ? -zor::kFlmax : zor::kFlmax;
    }
    const double aa = std::fabs(a), ab = std::fabs(b);
    if (ab < 1.0) {
        if (aa > zor::kFlmax * ab) {
            *fail_flag = TRUE;
            return (a < 0.0) != (b < 0.0) ? -zor::kFlmax : zor::kFlmax;
        }
        *fail_flag = FALSE;
        return a / b;
    }
    *fail_flag = FALSE;
    if (aa < zor::kSafeMin * ab) return 0.0;
    return a / b;
}

extern "C" ZOR_API void f06bcc(double t, double *c, double *s) {
    const double at = std::fabs(t);
    if (at < zor::kRtEps) {
        *c = 1.0;
        *s = t;
    } else if (at > zor::kRtEpsInv) {
        *c = 1.0 / at;
        *s = t < 0.0 ? -1.0 : 1.0;
    } else {
        const double cv = 1.0 / std::sqrt(1.0 + t * t);
        *c = cv;
        *s = cv * t;
    }
}

extern "C" ZOR_API void f06bac(double *a, double *b, double *c, double *s) {
    if (*b == 0.0) {
        *c = 1.0;
        *s = 0.0;
        return;
    }
    // The flag is not needed: a zero a gives the tangent flmax with the sign
    // of b, and so c = 1/flmax.
    Zor_Boolean unused;
    const double t = f06blc(*b, *a, &unused);
    f06bcc(t, c, s);
    *a = *c * *a + *s * *b;
    *b = t;
}

extern "C" ZOR_API void f06fqc(Zor_PivotType pivot, Zor_DirectType direct, Integer n,
                               double *alpha, double x[], Integer incx, double c[], double s[]) {
    if (n <= 0) return;
    if (pivot != Zor_VariablePivot && pivot != Zor_FixedPivot) return;
    if (direct != Zor_Forward && direct != Zor_Backward) return;
    const auto at = [&](Integer k) -> double & {
        return x[static_cast<ptrdiff_t>(k) * incx];
    };
    // The two mirrored cases generate each rotation with the annihilated
    // element second and then flip the signs of s and of the tangent, so the
    // stored rotation acts with the annihilated element above.
    const auto flip = [&](Integer k) {
        s[k] = -s[k];
        at(k) = -at(k);
    };
    if (pivot == Zor_VariablePivot) {
        if (direct == Zor_Backward) {
            for (Integer k = n - 1; k >= 1; --k) f06bac(&at(k - 1), &at(k), &c[k], &s[k]);
            f06bac(alpha, &at(0), &c[0], &s[0]);
        } else {
            for (Integer k = 0; k <= n - 2; ++k) {
                f06bac(&at(k + 1), &at(k), &c[k], &s[k]);
                flip(k);
            }
            f06bac(alpha, &at(n - 1), &c[n - 1], &s[n - 1]);
            flip(n - 1);
        }
    } else if (direct == Zor_Forward) {
        for (Integer k = 0; k < n; ++k) f06bac(alpha, &at(k), &c[k], &s[k]);
    } else {
        for (Integer k = n - 1; k >= 0; --k) {
            f06bac(alpha, &at(k), &c[k], &s[k]);
            flip(k);
        }
    }
}

namespace zor {

// zeta = sqrt((|a| + beta) / beta) of a reflector; where the sum overflows
// (elements near DBL_MAX) every operand is halved first, exactly, so the
// quotient and its rounding are the same.
double reflector_zeta(double absa, double beta) noexcept {
    const double t = absa + beta;
    if (std::isfinite(t)) return std::sqrt(t / beta);
    return std::sqrt((0.5 * absa + 0.5 * beta) / (0.5 * beta));
}

// x := -x / (z beta) by the reciprocal, as long as z beta and its
// reciprocal are normal numbers (every column of normal-range norm).
// Otherwise (a column of subnormal norm, whose reciprocal overflows, or one
// near DBL_MAX) x is first scaled by the power of two 2^-k that brings beta
// to [1, 2), then by the reciprocal of z beta 2^-k.
void scale_by_reflector(Integer n, double z, double beta, double x[], Integer incx) noexcept {
    const double zb = z * beta;
    const double rcp = -1.0 / zb;
    // A NaN or infinite beta (from a NaN, or a column whose norm overflows)
    // has no exponent to scale by: the reciprocal as it comes.
    if (!std::isfinite(beta) || (std::isfinite(zb) && std::fabs(zb) >= DBL_MIN &&
                                 std::isfinite(rcp) && std::fabs(rcp) >= DBL_MIN)) {
        f06edc(n, rcp, x, incx);
        return;
    }
    // 2^-k in two factors, since 2^1074 is not a double.
    const int k = std::ilogb(beta);
    f06edc(n, std::ldexp(1.0, -k / 2), x, incx);
    f06edc(n, std::ldexp(1.0, -k - (-k / 2)), x, incx);
    f06edc(n, -1.0 / (z * std::ldexp(beta, -k)), x, incx);
}

}  // namespace zor

using zor::reflector_zeta;
using zor::scale_by_reflector;

extern "C" ZOR_API void f06frc(Integer n, double *alpha, double x[], Integer incx, double tol,
                               double *zeta) {
    if (n < 1) {
        *zeta = 0.0;
        return;
    }
    const double a = *alpha;
    if (n == 1) {
        const double x0 = x[0];
        if (x0 == 0.0) {
            *zeta = 0.0;
            return;
        }
        if (a == 0.0) {
            *zeta = 1.0;
            *alpha = std::fabs(x0);
            x[0] = x0 > 0.0 ? -1.0 : 1.0;
            return;
        }
        if (std::fabs(x0) <= std::max(tol, zor::kMachEps * std::fabs(a))) {
            *zeta = 0.0;
            return;
        }
        double beta;
        if (std::fabs(a) >= std::fabs(x0)) {
            const double r = x0 / a;
            beta = std::fabs(a) * std::sqrt(1.0 + r * r);
        } else {
            const double r = a / x0;
            beta = std::fabs(x0) * std::sqrt(1.0 + r * r);
        }
        const double z = reflector_zeta(std::fabs(a), beta);
        *zeta = z;
        if (a > 0.0) beta = -beta;
        const double zb = z * beta;
        if (!std::isfinite(beta) || (std::isfinite(zb) && std::fabs(zb) >= DBL_MIN)) {
            x[0] = -(x0 / zb);
        } else {
            // Near either end of the range both are scaled, exactly, by the
            // power of two that brings beta to [1, 2).
            const int k = std::ilogb(beta);
            x[0] = -(std::ldexp(x0, -k) / (z * std::ldexp(beta, -k)));
        }
        *alpha = beta;
        return;
    }
    double scale = 0.0, sumsq = 1.0;
    f06fjc(n, x, incx, &scale, &sumsq);
    if (scale == 0.0 || scale <= std::max(tol, zor::kMachEps * std::fabs(a))) {
        *zeta = 0.0;
        return;
    }
    if (a == 0.0) {
        *zeta = 1.0;
        const double beta = scale * std::sqrt(sumsq);
        *alpha = beta;
        scale_by_reflector(n, 1.0, beta, x, incx);
        return;
    }
    double beta;
    if (std::fabs(a) > scale) {
        const double r = scale / a;
        beta = std::fabs(a) * std::sqrt(1.0 + r * r * sumsq);
    } else {
        const double r = a / scale;
        beta = scale * std::sqrt(r * r + sumsq);
    }
    const double z = reflector_zeta(std::fabs(a), beta);
    *zeta = z;
    if (a > 0.0) beta = -beta;
    scale_by_reflector(n, z, beta, x, incx);
    *alpha = beta;
}

extern "C" ZOR_API void f06ftc(Integer n, double *delta, double y[], Integer incy, double zeta,
                               const double z[], Integer incz) {
    if (zeta == 0.0) return;
    const double w = f06eac(n, z, incz, y, incy) + *delta * zeta;
    f06ecc(n, -w, z, incz, y, incy);
    *delta = *delta - w * zeta;
}

extern "C" ZOR_API void f06fsc(Integer n, double *alpha, double x[], Integer incx, double tol,
                               double *z1) {
    if (n < 1) {
        *z1 = 0.0;
        return;
    }
    const double a = *alpha;
    const double thresh = (tol > 0.0 && tol <= 1.0) ? tol * std::fabs(a) : 0.0;
    double scale = 0.0, sumsq = 1.0;
    f06fjc(n, x, incx, &scale, &sumsq);
    if (scale == 0.0 || scale < thresh) {
        *z1 = 0.0;
        return;
    }
    const double amax = std::max(std::fabs(a), scale);
    double beta, zz;
    if (a == 0.0) {
        beta = -zor::ssq_norm(scale, sumsq);
        zz = 1.0;
    } else {
        zor::ssq_add(a, scale, sumsq);
        const double norm = zor::ssq_norm(scale, sumsq);
        beta = a > 0.0 ? -std::fabs(norm) : std::fabs(norm);
        zz = (beta - a) / beta;
    }
    const double rcp = -1.0 / beta;
    // A column whose norm is subnormal (the reciprocal overflows) or reaches
    // 2^1022 (the reciprocal is subnormal, or the norm was held at that
    // bound) is scaled, exactly, by the power of two that brings its
    // largest element to [1, 2); the reflection of the scaled column is
    // that of the column, and only beta is scaled back. NaN and infinite
    // elements have no exponent to scale by and go on as they come.
    if (!(std::fabs(beta) >= DBL_MIN && std::fabs(beta) < zor::kFlmax) && !std::isnan(beta) &&
        std::isfinite(amax)) {
        const int k = std::ilogb(amax);
        // 2^-k in two factors, since 2^1074 is not a double.
        const double f1 = std::ldexp(1.0, -k / 2), f2 = std::ldexp(1.0, -k - (-k / 2));
        double as = a * f1 * f2;
        f06edc(n, f1, x, incx);
        f06edc(n, f2, x, incx);
        // The threshold was passed by the column as it came.
        f06fsc(n, &as, x, incx, 0.0, z1);
        if (*z1 != 0.0) {
            *alpha = std::ldexp(as, k);
        } else {
            // Every element of x underflowed beside a: no reflection, x as
            // it came (but for the bits lost below the range).
            f06edc(n, 1.0 / f2, x, incx);
            f06edc(n, 1.0 / f1, x, incx);
        }
        return;
    }
    *z1 = zz;
    f06edc(n, rcp, x, incx);
    *alpha = beta;
}

extern "C" ZOR_API void f06fuc(Integer n, const double z[], Integer incz, double z1,
                               double *delta, double y[], Integer incy) {
    if (z1 == 0.0) return;
    const double w = f06eac(n, z, incz, y, incy) + *delta * z1;
    *delta = *delta - w;
    f06ecc(n, -w / z1, z, incz, y, incy);
}
