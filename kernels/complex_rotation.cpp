// Complex plane rotations in tangent form, rotation sequences, the rotation
// with complex cosine and sine, and the complex elementary reflection.
//
// A rotation has a real cosine c and a complex sine s and maps (u, v) to
// (c*u + conj(s)*v, -s*u + c*v); the generators leave the tangent s/c in
// the annihilated element. The generators take moduli and quotients from
// the library's complex arithmetic (zor::cx, what the a02 routines return);
// the rotation applier computes inline.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "frame/complex.h"
#include "kernels/blas1.h"
#include "kernels/reflector_scaling.h"
#include "zorvane/f06.h"

using std::ptrdiff_t;

extern "C" ZOR_API Complex f06clc(Complex a, Complex b, Zor_Boolean *fail_flag) {
    if (a.re == 0.0 && a.im == 0.0) {
        *fail_flag = (b.re == 0.0 && b.im == 0.0) ? TRUE : FALSE;
        return Complex{0.0, 0.0};
    }
    constexpr double flmax = zor::kFlmax;
    constexpr double half = flmax / 2.0;
    double ar = a.re, ai = a.im, br = b.re, bi = b.im;
    // Halving all four parts leaves the quotient alone and keeps the sums of
    // Smith's method finite.
    if (std::max(std::max(std::fabs(ar), std::fabs(ai)), std::max(std::fabs(br), std::fabs(bi))) >=
        half) {
        ar = ar / 2.0;
        ai = ai / 2.0;
        br = br / 2.0;
        bi = bi / 2.0;
    }
    if (br == 0.0 && bi == 0.0) {
        *fail_flag = TRUE;
        return Complex{ar <= 0.0 ? -flmax : flmax, ai <= 0.0 ? -flmax : flmax};
    }
    // Smith's method; a tie takes the b.im/b.re form, the opposite of the
    // general quotient of the complex arithmetic.
    double d, p, q;
    if (std::fabs(br) >= std::fabs(bi)) {
        const double r = bi / br;
        d = r * bi + br;
        p = ai * r + ar;
        q = ai - ar * r;
    } else {
        const double r = br / bi;
        d = r * br + bi;
        p = ar * r + ai;
        q = ai * r - ar;
    }
    const double ad = std::fabs(d);
    if (ad >= 1.0) {
        *fail_flag = FALSE;
        return Complex{p / d, q / d};
    }
    const double lim = ad * flmax;
    if (std::fabs(p) <= lim && std::fabs(q) <= lim) {
        *fail_flag = FALSE;
        return Complex{p / d, q / d};
    }
    // Either part overflows: both become flmax with the sign of their
    // quotient, a zero numerator counting as negative.
    *fail_flag = TRUE;
    const auto bound = [d](double num) {
        return (num != 0.0 && (num > 0.0) == (d > 0.0)) ? flmax : -flmax;
    };
    return Complex{bound(p), bound(q)};
}

extern "C" ZOR_API void f06ccc(Complex t, double *c, Complex *s) {
    const double m = zor::cx::abs(t);
    if (m < zor::kRtEps) {
        *c = 1.0;
        *s = t;
    } else if (m > zor::kRtEpsInv) {
        *c = 1.0 / m;
        *s = Complex{t.re / m, t.im / m};
    } else {
        const double cv = 1.0 / std::sqrt(1.0 + m * m);
        *c = cv;
        *s = Complex{cv * t.re, cv * t.im};
    }
}

extern "C" ZOR_API void f06cac(Complex *a, Complex *b, double *c, Complex *s) {
    const Complex av = *a, bv = *b;
    if (bv.re == 0.0 && bv.im == 0.0) {
        *c = 1.0;
        *s = Complex{0.0, 0.0};
        return;
    }
    Zor_Boolean bounded;
    Complex t = f06clc(bv, av, &bounded);
    if (bounded) {
        // b/a is not representable (a is 0 or much smaller than b). The
        // bounded quotient has lost the phase of b/a, so the tangent is
        // rebuilt as flmax times the unit b/|b| * conj(a/|a|) (a = 0 taken
        // as a = 1), which gives s that phase, c = 1/|t|, and a rotated
        // value of modulus |b|.
        const double mb = zor::cx::abs(bv);
        Complex u{bv.re / mb, bv.im / mb};
        if (av.re != 0.0 || av.im != 0.0) {
            const double ma = zor::cx::abs(av);
            u = zor::cx::mul(u, Complex{av.re / ma, -(av.im / ma)});
        }
        t = Complex{zor::kFlmax * u.re, zor::kFlmax * u.im};
    }
    f06ccc(t, c, s);
    const Complex sv = *s;
    const double cv = *c;
    if (av.re == 0.0 && av.im == 0.0) {
        *a = Complex{zor::cx::abs(bv), 0.0};
    } else {
        Complex r{av.re * cv + (bv.re * sv.re + bv.im * sv.im),
                  av.im * cv + (bv.im * sv.re - bv.re * sv.im)};
        if (av.im == 0.0) r.im = 0.0;
        *a = r;
    }
    *b = t;
}

extern "C" ZOR_API void f06hqc(Zor_PivotType pivot, Zor_DirectType direct, Integer n,
                               Complex *alpha, Complex x[], Integer incx, double c[],
                               Complex s[]) {
    if (n <= 0) return;
    if (pivot != Zor_VariablePivot && pivot != Zor_FixedPivot) return;
    if (direct != Zor_Forward && direct != Zor_Backward) return;
    const auto at = [&](Integer k) -> Complex & { return x[static_cast<ptrdiff_t>(k) * incx]; };
    // The two mirrored cases generate each rotation with the annihilated
    // element second and then replace s and the tangent by -conj of
    // themselves, so that the stored rotation acts with the annihilated
    // element above.
    const auto flip = [&](Integer k) {
        s[k].re = -s[k].re;
        at(k).re = -at(k).re;
    };
    if (pivot == Zor_VariablePivot) {
        if (direct == Zor_Backward) {
            for (Integer k = n - 1; k >= 1; --k) f06cac(&at(k - 1), &at(k), &c[k], &s[k]);
            f06cac(alpha, &at(0), &c[0], &s[0]);
        } else {
            for (Integer k = 0; k <= n - 2; ++k) {
                f06cac(&at(k + 1), &at(k), &c[k], &s[k]);
                flip(k);
            }
            f06cac(alpha, &at(n - 1), &c[n - 1], &s[n - 1]);
            flip(n - 1);
        }
    } else if (direct == Zor_Forward) {
        for (Integer k = 0; k < n; ++k) f06cac(alpha, &at(k), &c[k], &s[k]);
    } else {
        for (Integer k = n - 1; k >= 0; --k) {
            f06cac(alpha, &at(k), &c[k], &s[k]);
            flip(k);
        }
    }
}

extern "C" ZOR_API void f06hpc(Integer n, Complex x[], Integer incx, Complex y[], Integer incy,
                               Complex c, Complex s) {
    if (n <= 0) return;
    if (s.re == 0.0 && s.im == 0.0 && c.re == 1.0 && c.im == 0.0) return;
    ptrdiff_t ix = zor::start_offset(n, incx), iy = zor::start_offset(n, incy);
    if (c.im == 0.0) {
        // x := c*x + s*y, y := c*y - conj(s)*x with c real.
        const double cr = c.re;
        for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
            const Complex xv = x[ix], yv = y[iy];
            x[ix] = Complex{cr * xv.re + (s.re * yv.re - s.im * yv.im),
                            cr * xv.im + (s.re * yv.im + s.im * yv.re)};
            y[iy] = Complex{cr * yv.re - (s.re * xv.re + s.im * xv.im),
                            cr * yv.im - (s.re * xv.im - s.im * xv.re)};
        }
    } else if (s.im == 0.0) {
        // x := c*x + s*y, y := conj(c)*y - s*x with s real.
        const double sr = s.re;
        for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
            const Complex xv = x[ix], yv = y[iy];
            x[ix] = Complex{(c.re * xv.re - c.im * xv.im) + sr * yv.re,
                            (c.re * xv.im + c.im * xv.re) + sr * yv.im};
            y[iy] = Complex{(c.re * yv.re + c.im * yv.im) - sr * xv.re,
                            (c.re * yv.im - c.im * yv.re) - sr * xv.im};
        }
    } else {
        for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
            const Complex xv = x[ix], yv = y[iy];
            x[ix] = Complex{(c.re * xv.re - c.im * xv.im) + (s.re * yv.re - s.im * yv.im),
                            (c.re * xv.im + c.im * xv.re) + (s.re * yv.im + s.im * yv.re)};
            y[iy] = Complex{(c.re * yv.re + c.im * yv.im) - (s.re * xv.re + s.im * xv.im),
                            (c.re * yv.im - c.im * yv.re) - (s.re * xv.im - s.im * xv.re)};
        }
    }
}

namespace zor {

// Where z beta or its reciprocal leaves the normal range (a column of
// subnormal norm, or one near DBL_MAX), x is scaled first by the power of
// two 2^-k that brings beta to [1, 2), and k is returned; 0 otherwise (and
// for a NaN or infinite beta), so that normal columns keep every bit.
int reflector_exponent(Integer n, double zb, double beta, Complex x[], Integer incx) noexcept {
    if (!std::isfinite(beta) || std::isnan(zb)) return 0;
    const double rcp = 1.0 / zb;
    if (std::isfinite(zb) && std::fabs(zb) >= DBL_MIN && std::isfinite(rcp) &&
        std::fabs(rcp) >= DBL_MIN)
        return 0;
    // 2^-k in two factors, since 2^1074 is not a double.
    const int k = std::ilogb(beta);
    f06jdc(n, std::ldexp(1.0, -k / 2), x, incx);
    f06jdc(n, std::ldexp(1.0, -k - (-k / 2)), x, incx);
    return k;
}

}  // namespace zor

using zor::reflector_exponent;

extern "C" ZOR_API void f06hrc(Integer n, Complex *alpha, Complex x[], Integer incx, double tol,
                               Complex *theta) {
    const Complex a = *alpha;
    bool negligible = n < 1 || (n == 1 && x[0].re == 0.0 && x[0].im == 0.0);
    double scale = 0.0, sumsq = 1.0;
    if (!negligible) {
        f06kjc(n, x, incx, &scale, &sumsq);
        const double thresh =
            std::max(tol, zor::kMachEps * std::max(std::fabs(a.re), std::fabs(a.im)));
        negligible = scale == 0.0 || scale <= thresh;
    }
    if (negligible) {
        // x needs no reflection; a complex alpha is turned real by the unit
        // scalar theta = conj(alpha)/beta.
        if (a.im == 0.0) {
            *theta = Complex{0.0, 0.0};
            return;
        }
        const double m = zor::cx::abs(a);
        const double beta = a.re > 0.0 ? -m : m;
        *theta = Complex{a.re / beta, -(a.im / beta)};
        *alpha = Complex{beta, 0.0};
        return;
    }
    if (a.re == 0.0 && a.im == 0.0) {
        const double beta = scale * std::sqrt(sumsq);
        *theta = Complex{1.0, 0.0};
        const int k = reflector_exponent(n, beta, beta, x, incx);
        f06jdc(n, -1.0 / std::ldexp(beta, -k), x, incx);
        *alpha = Complex{beta, 0.0};
        return;
    }
    // beta is the norm of (alpha; x), negated when re alpha > 0.
    f06kjc(1, &a, 1, &scale, &sumsq);
    double beta = scale * std::sqrt(sumsq);
    // Operands halved, exactly, where a sum overflows (near DBL_MAX).
    const double sum = std::fabs(a.re) + beta;
    const double zeta = std::isfinite(sum)
                            ? std::sqrt(sum / beta)
                            : std::sqrt((0.5 * std::fabs(a.re) + 0.5 * beta) / (0.5 * beta));
    if (a.re > 0.0) beta = -beta;
    const int k = reflector_exponent(n, zeta * beta, beta, x, incx);
    const double bk = std::ldexp(beta, -k);  // beta itself for normal columns
    if (a.im == 0.0) {
        f06jdc(n, -1.0 / (zeta * bk), x, incx);
        *theta = Complex{zeta, 0.0};
    } else {
        const double diff = beta - a.re;
        const double w = std::isfinite(diff) ? a.im / diff
                                             : (0.5 * a.im) / (0.5 * beta - 0.5 * a.re);
        const Complex f =
            zor::cx::div(Complex{-1.0, 0.0}, Complex{zeta * bk, -(w * zeta * bk)});
        f06gdc(n, f, x, incx);
        *theta = Complex{zeta, w};
    }
    *alpha = Complex{beta, 0.0};
}
