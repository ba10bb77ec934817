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
//
// The run is find_zeros of polynomial_search.h, shared with the real zero
// finder; ComplexSearch below supplies the complex first step, evaluation
// and deflation.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/report.h"
#include "zeros/polynomial_search.h"
#include "zorvane/c02.h"
#include "zorvane/x02.h"

using zor::zeros::abs1;
using zor::zeros::smaller;

namespace {

// Real times complex.
inline Complex times(double f, Complex w) noexcept { return Complex{f * w.re, f * w.im}; }

// The Laguerre correction w / ((m - 1) + q w).
inline Complex laguerre_step(Complex w, Complex q, double m1) noexcept {
    const Complex qw = zor::cx::mul(q, w);
    return zor::cx::div(w, Complex{m1 + qw.re, qw.im});
}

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
    zor::zeros::complex_quadratic(alpha, beta, gamma, zsmall, zlarge, flag, params->digits, params->min_exp,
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

namespace {

// The parts of the complex search that find_zeros leaves to its policy.
struct ComplexSearch {
    using Coefficient = Complex;
    using Params = Zor_PolyParams;
    using Outcome = zor::zeros::Outcome;

    static std::size_t space_length(Integer n) noexcept { return 2 * static_cast<std::size_t>(n) + 2; }

    static bool first_step(const Complex W[], Integer m, double md, Params &params, Zor_FloatModel *fm,
                           zor::zeros::DegreeStart *start, Integer *flag, double *dd) noexcept {
        *flag = 0;
        Complex q;
        c02afw(&W[m - 1], &W[m], &q, flag);
        if (*flag != 0) return false;
        Complex w, wl;
        c02afx(times(start->f2, W[m - 2]), times(start->f1, W[m - 1]), W[m], &w, &wl, flag, &params, fm);
        q = times(start->f3, q);
        start->r0 = laguerre_step(w, q, md - 1.0);
        *dd = smaller(start->sm * abs1(start->r0), abs1(w));
        return true;
    }

    // |W[i]|, formed once into B (free until the next evaluation).
    static auto size(const Complex W[], Complex B[], Integer m) noexcept {
        for (std::ptrdiff_t i = 0; i <= m; ++i) B[i].re = zor::cx::abs(W[i]);
        return [B](std::ptrdiff_t i) { return B[i].re; };
    }

    static Outcome evaluate(zor::zeros::LaguerreWalk *walk, const Complex W[], Complex B[], Integer m,
                            const zor::zeros::DegreeStart &start, Params &params, Zor_FloatModel *fm,
                            Integer *flag) noexcept {
        using zor::zeros::LaguerreWalk;
        Complex p, dp, d2p;
        *flag = 0;
        c02afy(walk->zc, m, W, &p, &dp, &d2p, &walk->err, B, flag, params);
        walk->pabs = zor::cx::abs(p);
        const LaguerreWalk::Verdict v = walk->judge(*flag != 0);
        if (v != LaguerreWalk::kProceed) return zor::zeros::outcome_of(v);
        Complex q;
        *flag = 0;
        c02afw(&dp, &p, &q, flag);
        if (*flag != 0) return Outcome::kAcceptSmall;
        Complex w, wl;
        c02afx(times(start.f2, d2p), times(start.f1, dp), p, &w, &wl, flag, &params, fm);
        const double wm = abs1(w);
        q = times(start.f3, q);
        if (walk->propose_step(laguerre_step(w, q, walk->md - 1.0), wm, abs1(walk->zc))) return Outcome::kAccept;
        return Outcome::kNext;
    }

    // The zero at zc, removed by the linear factor (w - zc).
    static Integer accept(Complex zc, Integer m, Complex z[]) noexcept {
        z[m - 1] = zc;
        return 1;
    }

    static void quadratic(const Complex W[], Complex *zs, Complex *zl, Params &params, Zor_FloatModel *fm,
                          Integer *flag) noexcept {
        c02afx(W[0], W[1], W[2], zs, zl, flag, &params, fm);
    }

    static Complex linear(const Complex W[]) noexcept { return zor::cx::div(zor::cx::neg(W[1]), W[0]); }
};

}  // namespace

extern "C" ZOR_API void c02afz(const Complex a[], Integer n, Integer *scale, Complex z[], Integer *status) {
    zor::zeros::find_zeros<ComplexSearch>(a, n, scale, z, status);
}

extern "C" ZOR_API void c02afc(Integer n, const Complex a[], Zor_Boolean scale, Complex z[], ZorError *fail) {
    zor::zeros::checked_run(n, a, scale, z, fail, "c02afc", c02afz);
}
