// All zeros of a polynomial with complex coefficients.
//
// Method. The coefficients are copied into W and, when scaling is on,
// multiplied by 2^shift so that the largest |W[i]|1 lies near 2^969 (high in
// the range, so that small values do not underflow in the evaluations);
// whenever an evaluation overflows they are multiplied by 2^-54 and the
// search for the current zero starts again from the origin. Each zero is
// found by a modified Laguerre iteration from the origin:
//
//   q = p'/p,  w = the smaller root of (p''/(m(m-1))) w^2 + (2p'/m) w + p,
//   dz = w / ((m - 1) + ((m - 2)/m) q w),
//
// which is exact for p(z) = c (z - s)^m. The first step is bounded by the
// positive zero u of |W[0]| x^m + ... + |W[m-1]| x - |W[m]| (a lower bound on
// the moduli of the zeros, found by Newton's method) and by the geometric
// mean of the moduli; later steps by the previous step and |w|1. A step that
// does not decrease |p| is halved; when the first step is longer than twice
// its bound the origin is left on a spiral through points of modulus about
// u. A point is accepted as a zero when |p| falls to the rounding-error bound
// of its evaluation, when the step is negligible beside |z|1, or when p'/p
// overflows; the polynomial is then divided by (w - z). Degrees 1 and 2 are
// solved in closed form; zero coefficients at the ends give zeros at
// infinity and at zero without iteration. There is no iteration count: each
// search ends through acceptance, a negligible halved step with |p| still
// large (ZE_POLY_NOT_CONV) or an overflow with scaling off (ZE_POLY_OVFLOW).
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/report.h"
#include "zeros/c02_common.h"
#include "zorvane/c02.h"
#include "zorvane/x02.h"

using zor::c02::abs1;
using zor::c02::smaller;

namespace {

// Real times complex.
inline Complex times(double f, Complex w) noexcept { return Complex{f * w.re, f * w.im}; }

// The Laguerre correction w / ((m - 1) + q w).
inline Complex laguerre_step(Complex w, Complex q, double m1) noexcept {
    const Complex qw = zor::cx::mul(q, w);
    return zor::cx::div(w, Complex{m1 + qw.re, qw.im});
}

inline bool is_zero(Complex w) noexcept { return c02ags(w.re) != 0 && c02ags(w.im) != 0; }

}  // namespace

extern "C" ZOR_API void c02afw(const Complex *num, const Complex *den, Complex *q, Integer *flag) {
    double ar = num->re, ai = num->im, br = den->re, bi = den->im;
    if (ar == 0.0 && ai == 0.0) {
        *q = Complex{0.0, 0.0};
        *flag = (br == 0.0 && bi == 0.0) ? 1 : 0;
        return;
    }
    const double big = 1.0 / x02amc();
    double mx = std::fabs(ar);
    if (std::fabs(ai) > mx) mx = std::fabs(ai);
    if (std::fabs(br) > mx) mx = std::fabs(br);
    if (std::fabs(bi) > mx) mx = std::fabs(bi);
    if (mx >= big / 2.0) {
        ar = ar / 2.0;
        ai = ai / 2.0;
        br = br / 2.0;
        bi = bi / 2.0;
    }
    if (br == 0.0 && bi == 0.0) {
        q->re = ar > 0.0 ? big : -big;
        q->im = ai > 0.0 ? big : -big;
        *flag = 1;
        return;
    }
    double d, nr, ni;
    if (std::fabs(bi) <= std::fabs(br)) {
        const double t = bi / br;
        d = t * bi + br;
        nr = t * ai + ar;
        ni = ai - t * ar;
    } else {
        const double t = br / bi;
        d = t * br + bi;
        nr = t * ar + ai;
        ni = t * ai - ar;
    }
    const double ad = std::fabs(d);
    if (ad >= 1.0 || (std::fabs(nr) <= ad * big && std::fabs(ni) <= ad * big)) {
        *q = Complex{nr / d, ni / d};
        *flag = 0;
        return;
    }
    *flag = 1;
    if (d < 0.0) {
        q->re = nr >= 0.0 ? -big : big;
        q->im = ni >= 0.0 ? -big : big;
    } else {
        q->re = nr <= 0.0 ? -big : big;
        q->im = ni <= 0.0 ? -big : big;
    }
}

extern "C" ZOR_API void c02afx(Complex alpha, Complex beta, Complex gamma, Complex *zsmall, Complex *zlarge,
                               Integer *flag, const Zor_PolyParams *params, Zor_FloatModel *fm) {
    zor::c02::complex_quadratic(alpha, beta, gamma, zsmall, zlarge, flag, params->digits, params->min_exp,
                                params->max_exp, params->huge, 0.0, fm);
}

extern "C" ZOR_API void c02afy(Complex z, Integer m, const Complex W[], Complex *p, Complex *dp, Complex *d2p,
                               double *err, Complex b[], Integer *flag, Zor_PolyParams params) {
    using zor::cx::abs;
    using zor::cx::add;
    using zor::cx::mul;
    if (m < 1) {
        if (m == 0) {
            *p = W[0];
            *dp = Complex{0.0, 0.0};
            *d2p = Complex{0.0, 0.0};
            *err = 0.0;
        }
        return;
    }
    const double zm = abs(z);
    Complex c{0.0, 0.0};
    Complex d = W[0];
    b[0] = W[0];
    b[1] = add(mul(b[0], z), W[1]);
    for (std::ptrdiff_t i = 2; i <= m; ++i) {
        c = add(mul(c, z), d);
        d = add(mul(d, z), b[i - 1]);
        b[i] = add(mul(b[i - 1], z), W[i]);
    }
    *p = b[m];
    // NaN (an overflow inside the recurrence giving inf - inf) counts as an
    // overflow, so that the caller rescales instead of iterating on it.
    *flag = abs(*p) < params.huge ? 0 : 1;
    if (*flag != 0) return;
    double e = (2.0 / 3.0) * abs(W[0]);
    for (std::ptrdiff_t i = 1; i <= m - 1; ++i) e = e * zm + abs(b[i]);
    double bound = (3.0 * e * zm + abs(b[m])) * params.eps * 16.0;
    if (bound >= params.huge) bound = static_cast<double>(m) * bound;
    *err = bound;
    *dp = d;
    *d2p = c;
}

extern "C" ZOR_API void c02afz(const Complex a[], Integer n, Integer *scale, Complex z[], Integer *status) {
    *status = 0;
    if (n < 1) return;
    Zor_PolyParams params;
    params.digits = 54;
    params.huge = x02alc();
    params.min_exp = -1022;
    params.max_exp = 1023;
    params.max_scale_exp = params.max_exp + 1 - params.digits;
    params.sqrt_huge = std::sqrt(params.huge);
    params.tiny = x02akc();
    params.sqrt_tiny = std::sqrt(params.tiny);
    params.eps = x02ajc();
    const double huge = params.huge;
    const Integer digits = params.digits;
    Zor_FloatModel fm{};

    const std::size_t len = 2 * static_cast<std::size_t>(n) + 2;
    zor::Buffer<Complex> Wbuf(len);
    zor::Buffer<Complex> Bbuf(Wbuf.ok() ? len : 0);
    if (!Wbuf.ok() || !Bbuf.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    Complex *W = Wbuf.data();
    Complex *B = Bbuf.data();

    double amax = 0.0;
    for (std::ptrdiff_t i = 0; i <= n; ++i) {
        W[i] = a[i];
        const double v = abs1(a[i]);
        if (v > amax) amax = v;
    }
    Integer m = n;
    bool started = false, inf_note = false, small_note = false;
    Integer shift = 0;
    if (amax == 0.0) {
        for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = Complex{huge, 0.0};
        m = 0;
        inf_note = true;
    } else {
        const Integer e = c02agx(amax, &fm);
        if (e > params.max_scale_exp) {
            shift = 0;
            *scale = 0;
        } else {
            shift = params.max_scale_exp - e;
        }
    }

    // Starting values of the current degree, kept across restarts.
    double r_re = 0.0, r_im = 0.0, rmax = 0.0, rlow = 0.0;
    double f1 = 0.0, f2 = 0.0, f3 = 0.0, sm = 0.0;
    Integer flag = 0;

    for (;;) {
        if (m <= 2) break;
        if (*scale != 0 && shift != 0) {
            for (std::ptrdiff_t i = 0; i <= m; ++i) {
                W[i].re = c02agy(W[i].re, shift, &fm);
                W[i].im = c02agy(W[i].im, shift, &fm);
            }
            shift = 0;
        } else if (shift == -digits) {
            *status = ZE_POLY_OVFLOW;
            return;
        }
        // Zeros at infinity: vanishing leading coefficients.
        Integer k = 0;
        while (k <= m - 1 && is_zero(W[k])) {
            z[m - 1 - k] = Complex{huge, 0.0};
            ++k;
        }
        if (k > 0) {
            for (std::ptrdiff_t i = k; i <= m; ++i) W[i - k] = W[i];
            m -= k;
            inf_note = true;
            continue;
        }
        // Zeros at zero: vanishing trailing coefficients.
        Integer i0 = m;
        while (i0 >= 1 && is_zero(W[i0])) {
            z[i0 - 1] = Complex{0.0, 0.0};
            --i0;
        }
        if (i0 != m) {
            m = i0;
            continue;
        }

        if (!started) {
            const double md = static_cast<double>(m);
            f1 = 2.0 / md;
            f2 = f1 / (md - 1.0);
            f3 = (md - 2.0) / md;
            sm = std::sqrt(md);
            double R0 = std::exp((std::log(zor::cx::abs(W[m])) - std::log(zor::cx::abs(W[0]))) / md + 0.001);
            flag = 0;
            Complex q;
            c02afw(&W[m - 1], &W[m], &q, &flag);
            if (flag != 0) {
                // p(0) negligible beside p'(0): a zero at the origin.
                z[m - 1] = Complex{0.0, 0.0};
                m -= 1;
                continue;
            }
            // The first step from the origin.
            Complex w, wl;
            c02afx(times(f2, W[m - 2]), times(f1, W[m - 1]), W[m], &w, &wl, &flag, &params, &fm);
            q = times(f3, q);
            const Complex r = laguerre_step(w, q, md - 1.0);
            const double dd = smaller(sm * abs1(r), abs1(w));
            R0 = smaller(R0, 1.0001 * dd);
            // Lower bound on the moduli of the zeros: Newton's method on
            // sum |W[i]| x^(m-i) - |W[m]| from above, until u stops
            // decreasing.
            for (std::ptrdiff_t i = 0; i <= m; ++i) B[i].re = zor::cx::abs(W[i]);
            double u = R0, uold = 1.0001 * R0;
            while (uold > u) {
                flag = 0;
                double f = B[0].re, fp = 0.0;
                for (std::ptrdiff_t i = 1; i <= m - 1; ++i) {
                    fp = fp * u + f;
                    f = f * u + B[i].re;
                }
                fp = fp * u + f;
                const double g = f * u - B[m].re;
                uold = u;
                u = u - g / fp;
            }
            if (flag != 0) {
                shift = -digits;
                continue;
            }
            started = true;
            rmax = smaller(R0, 1.445 * md * u);
            rlow = 0.99999 * uold;
            r_re = r.re;
            r_im = r.im;
        }

        // Iteration for one zero of the degree-m polynomial W.
        const double md = static_cast<double>(m);
        const double m2 = md * md;
        double R = rmax, Rnext = rmax;
        Complex dz{r_re, r_im};
        double dzm = abs1(dz);
        double ratio = dzm / R;
        Complex zc{0.0, 0.0}, zold{0.0, 0.0}, dzs{0.0, 0.0}, cspiral{0.0, 0.0};
        double dzms = 0.0;
        double pabs = zor::cx::abs(W[m]);
        double pold = pabs;
        double err = 0.0;
        bool stepped = false, spiral = false;
        bool restart = false;
        for (;;) {
            if (ratio <= 2.0) {
                stepped = true;
                if (ratio > 1.0) {
                    // Cut the step to length R in the |.|1 measure.
                    ratio = 1.0 / ratio;
                    dz = times(ratio, dz);
                    dzm = dzm * ratio;
                }
                R = Rnext;
                dzs = dz;
                dzms = dzm;
                pold = pabs;
                zold = zc;
                zc = zor::cx::add(zold, dz);
            } else if (stepped) {
                // The last step went too far or did not decrease |p|.
                dzs = times(0.5, dzs);
                dzms = dzms * 0.5;
                const double zn = abs1(zc);
                if (zn + dzms != zn) {
                    zc = zor::cx::add(zold, dzs);
                } else if (m2 * err > pabs) {
                    break;  // accept zc
                } else {
                    *status = ZE_POLY_NOT_CONV;
                    return;
                }
            } else if (spiral) {
                zc = zor::cx::mul(zc, cspiral);
            } else {
                // Leave the origin on a spiral, starting at |.|1 length rlow
                // in the direction of the first step. The direction is
                // formed first: rlow * dz could overflow when the first step
                // is huge.
                spiral = true;
                cspiral = Complex{-1.25 / md, 1.0};
                dzms = rlow / m2;
                zc = Complex{rlow * (dz.re / dzm), rlow * (dz.im / dzm)};
            }

            Complex p, dp, d2p;
            flag = 0;
            c02afy(zc, m, W, &p, &dp, &d2p, &err, B, &flag, params);
            pabs = zor::cx::abs(p);
            if (flag != 0) {
                shift = -digits;
                restart = true;
                break;
            }
            if (pabs <= err) break;
            if (pabs >= pold && stepped) {
                ratio = 2.0002;
                continue;
            }
            Complex q;
            flag = 0;
            c02afw(&dp, &p, &q, &flag);
            if (flag != 0) {
                small_note = true;
                break;
            }
            Complex w, wl;
            c02afx(times(f2, d2p), times(f1, dp), p, &w, &wl, &flag, &params, &fm);
            const double wm = abs1(w);
            q = times(f3, q);
            dz = laguerre_step(w, q, md - 1.0);
            dzm = abs1(dz);
            ratio = dzm / R;
            Rnext = smaller(wm, sm * dzm);
            const double zn = abs1(zc);
            if (zn + dzm == zn) break;
        }
        if (restart) continue;
        // Accept zc: deflate by (w - zc).
        for (std::ptrdiff_t i = 1; i <= m - 1; ++i) W[i] = B[i];
        z[m - 1] = zc;
        m -= 1;
        started = false;
    }

    if (m == 2) {
        Complex zs, zl;
        c02afx(W[0], W[1], W[2], &zs, &zl, &flag, &params, &fm);
        z[0] = zl;
        z[1] = zs;
    } else if (m == 1) {
        z[0] = zor::cx::div(zor::cx::neg(W[1]), W[0]);
    } else {
        if (inf_note) zor::c02::raise_overflow(huge);
        if (small_note) zor::c02::raise_underflow(params.tiny);
    }
}

extern "C" ZOR_API void c02afc(Integer n, const Complex a[], Zor_Boolean scale, Complex z[], ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, "c02afc", ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (a[0].re == 0.0 && a[0].im == 0.0) {
        zor::report(fail, "c02afc", ZE_COMPLEX_ZERO, "a[0]");
        return;
    }
    // A NaN coefficient would defeat every ending test of the search.
    for (std::ptrdiff_t i = 0; i <= n; ++i) {
        if (std::isnan(a[i].re) || std::isnan(a[i].im)) {
            zor::report(fail, "c02afc", ZE_BAD_PARAM, "a");
            return;
        }
    }
    const double preset = zor::c02::preset_value();
    for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = Complex{preset, preset};
    Integer scale_copy = scale;
    Integer status = 0;
    c02afz(a, n, &scale_copy, z, &status);
    if (status == 0) {
        zor::report_success(fail, "c02afc");
    } else {
        zor::report(fail, "c02afc", status);
    }
}
