// All zeros of a polynomial with real coefficients.
//
// The search is the one of the complex zero finder (find_zeros of
// polynomial_search.h, described in complex_polynomial.cpp: scaling by
// powers of 2, zeros at zero and at infinity, the lower bound and first
// step, the modified Laguerre iteration with bounded, halved and spiral
// steps, restart with 2^-54 after an overflow), carried out on real
// coefficients; this file holds its policy RealSearch. At every evaluation the iterate is classed afresh: when its
// imaginary part is small beside the last step (|Im z| <= 0.2 dzms) it is
// put on the real axis and p is evaluated in real arithmetic, so that an
// accepted point is a real zero removed by the linear factor (w - x); any
// other iterate is evaluated through division by the quadratic factor
// (w - z)(w - conj z) = w^2 - 2x w + (x^2 + y^2), so that an accepted point
// gives a conjugate pair removed together by that factor. Quadratics, at the
// start and at the end, have real coefficients and give a real pair or a
// conjugate pair.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/report.h"
#include "zeros/polynomial_search.h"
#include "zorvane/c02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

using zor::zeros::abs1;
using zor::zeros::smaller;

namespace {

inline Complex times(double f, Complex w) noexcept { return Complex{f * w.re, f * w.im}; }

}  // namespace

extern "C" ZOR_API void c02agt(double alpha, double beta, double gamma, Complex *zsmall, Complex *zlarge,
                               Integer *flag, const Zor_RealPolyParams *params, Zor_FloatModel *fm) {
    const double huge = params->huge;
    const Integer digits = params->digits;
    double mb = -beta;
    if (alpha == 0.0) {
        *flag = 1;
        *zlarge = Complex{huge, 0.0};
        if (mb == 0.0 && gamma != 0.0) {
            *zsmall = zor::cx::neg(*zlarge);
        } else if (mb == 0.0) {
            *zsmall = *zlarge;
        } else {
            *zsmall = Complex{gamma / mb, 0.0};
        }
        return;
    }
    if (gamma == 0.0) {
        *zsmall = Complex{0.0, 0.0};
        *zlarge = Complex{mb / alpha, 0.0};
        return;
    }
    const Integer e = (c02agx(alpha, fm) + c02agx(gamma, fm)) / 2;
    const Integer d = mb == 0.0 ? -2 * digits : 2 * (c02agx(mb, fm) - e);
    if (d > digits) {
        // beta dominates beyond the precision.
        *zsmall = Complex{gamma / mb, 0.0};
        *zlarge = Complex{mb / alpha, 0.0};
        if (std::fabs(zsmall->re) > std::fabs(zlarge->re)) *zsmall = zor::cx::neg(*zlarge);
        return;
    }
    Integer k = e + 1;
    if (k < params->min_exp) k = params->min_exp;
    if (k > params->max_exp) k = params->max_exp;
    const double s = c02agr(1.0, k, fm);
    double hb = 0.0;
    if (d >= -digits) hb = (mb / s) * 0.5;
    alpha = alpha / s;
    gamma = gamma / s;
    const double disc = hb * hb - gamma * alpha;
    double sq = std::sqrt(std::fabs(disc));
    if (disc <= 0.0) {
        // A conjugate pair (or a double real zero when disc = 0).
        *zlarge = Complex{hb / alpha, std::fabs(sq / alpha)};
        *zsmall = Complex{zlarge->re, -zlarge->im};
        return;
    }
    sq = hb > 0.0 ? std::fabs(sq) : -std::fabs(sq);
    hb = hb + sq;
    *zsmall = Complex{gamma / hb, 0.0};
    *zlarge = Complex{hb / alpha, 0.0};
    if (std::fabs(zsmall->re) > std::fabs(zlarge->re)) *zsmall = zor::cx::neg(*zlarge);
}

extern "C" ZOR_API void c02agu(Complex alpha, Complex beta, Complex gamma, Complex *zsmall, Complex *zlarge,
                               Integer *flag, const Zor_RealPolyParams *params, Zor_FloatModel *fm) {
    zor::zeros::complex_quadratic(alpha, beta, gamma, zsmall, zlarge, flag, params->digits, params->min_exp,
                                params->max_exp, params->huge, params->huge, fm);
}

extern "C" ZOR_API void c02agv(double x, Integer m, const double W[], double *p, double *dp, double *d2p,
                               double *err, double b[], Integer *flag, const Zor_RealPolyParams *params) {
    if (m < 1) {
        if (m == 0) {
            *p = W[0];
            *dp = 0.0;
            *d2p = 0.0;
            *err = 0.0;
        }
        return;
    }
    const double ax = std::fabs(x);
    double c = 0.0, d = W[0];
    b[0] = W[0];
    b[1] = b[0] * x + W[1];
    for (std::ptrdiff_t i = 2; i <= m; ++i) {
        c = c * x + d;
        d = d * x + b[i - 1];
        b[i] = b[i - 1] * x + W[i];
    }
    *p = b[m];
    // NaN counts as an overflow (see c02afy).
    *flag = std::fabs(*p) < params->huge ? 0 : 1;
    if (*flag != 0) return;
    double e = (2.0 / 3.0) * std::fabs(W[0]);
    for (std::ptrdiff_t i = 1; i <= m - 1; ++i) e = e * ax + std::fabs(b[i]);
    const double bound = (3.0 * e * ax + std::fabs(b[m])) * params->eps * 16.0;
    if (bound < params->huge) {
        *err = bound;
        *dp = d;
        *d2p = c;
    } else {
        *p = params->huge;
        *dp = params->huge;
        *d2p = params->huge;
        *err = params->tiny;
    }
}

extern "C" ZOR_API void c02agw(double x, double y, Integer m, const double W[], Complex *p, Complex *dp,
                               Complex *d2p, double *err, double b[], Integer *flag,
                               const Zor_RealPolyParams *params) {
    if (m < 1) {
        if (m == 0) {
            *err = 0.0;
            *p = Complex{W[0], 0.0};
            *dp = Complex{0.0, 0.0};
            *d2p = Complex{0.0, 0.0};
        }
        return;
    }
    const double zm = zor::cx::abs(Complex{x, y});
    const double sigma = std::fabs(x) + std::fabs(y);
    const bool direct = params->sqrt_tiny <= sigma && sigma < params->sqrt_huge;
    // The combinations r u - s v, x u - s v, r u and x u, formed directly or
    // from the values scaled by sigma and multiplied back.
    double r = 0.0, s = 0.0, xs = 0.0, rs = 0.0, ss = 0.0;
    if (direct) {
        r = 2.0 * x;
        s = x * x + y * y;
    } else {
        xs = x / sigma;
        const double ys = y / sigma;
        rs = 2.0 * xs;
        ss = (xs * xs + ys * ys) * sigma;
        y = ys * sigma;
    }
    auto r_comb = [&](double u, double v) { return direct ? r * u - s * v : (rs * u - ss * v) * sigma; };
    auto x_comb = [&](double u, double v) { return direct ? x * u - s * v : (xs * u - ss * v) * sigma; };
    auto r_only = [&](double u) { return direct ? r * u : (rs * u) * sigma; };
    auto x_only = [&](double u) { return direct ? x * u : (xs * u) * sigma; };

    b[0] = W[0];
    double F = W[0], Fold = 0.0, E = 0.0, Eold = 0.0;
    if (m >= 3) {
        b[1] = r_only(W[0]) + W[1];
        b[2] = r_comb(b[1], W[0]) + W[2];
        for (std::ptrdiff_t i = 3; i <= m - 1; ++i) {
            const double En = r_comb(E, Eold) + Fold;
            Eold = E;
            E = En;
            const double Fn = r_comb(F, Fold) + b[i - 2];
            Fold = F;
            F = Fn;
            b[i] = r_comb(b[i - 1], b[i - 2]) + W[i];
        }
        const double En = x_comb(E, Eold) + Fold;
        Eold = E;
        E = En;
        const double Fn = x_comb(F, Fold) + b[m - 2];
        Fold = F;
        F = Fn;
        b[m] = x_comb(b[m - 1], b[m - 2]) + W[m];
    } else if (m == 2) {
        b[1] = r_only(W[0]) + W[1];
        b[2] = x_comb(b[1], W[0]) + W[2];
    } else {
        F = 0.0;
        b[1] = x_only(W[0]) + W[1];
    }
    *p = Complex{b[m], y * b[m - 1]};
    // NaN counts as an overflow (see c02afy).
    *flag = zor::cx::abs(*p) < params->huge ? 0 : 1;
    if (*flag != 0) return;
    double e = std::fabs(W[0]);
    for (std::ptrdiff_t i = 2; i <= m - 1; ++i) e = e * zm + std::fabs(b[i - 1]);
    double bound = (std::fabs(b[m]) + zm * (3.0 * std::fabs(b[m - 1]) + 9.0 * zm * e)) * params->eps * 16.0;
    if (bound >= params->huge) bound = static_cast<double>(m) * bound;
    *err = bound;
    const double t = 2.0 * y;
    *dp = Complex{b[m - 1] - t * y * Fold, t * F};
    *d2p = Complex{F - t * E * t, y * (3.0 * Fold - t * Eold * t)};
}

namespace {

// The parts of the real search that find_zeros leaves to its policy.
struct RealSearch {
    using Coefficient = double;
    using Params = Zor_RealPolyParams;
    using Outcome = zor::zeros::Outcome;

    static std::size_t space_length(Integer n) noexcept { return static_cast<std::size_t>(n) + 1; }

    static bool first_step(const double W[], Integer m, double md, Params &params, Zor_FloatModel *fm,
                           zor::zeros::DegreeStart *start, Integer *flag, double *dd) noexcept {
        Zor_Boolean bad = 0;
        double q = f06blc(W[m - 1], W[m], &bad);
        if (bad != 0) return false;
        *flag = 0;
        Complex w, wl;
        c02agt(start->f2 * W[m - 2], start->f1 * W[m - 1], W[m], &w, &wl, flag, &params, fm);
        q = start->f3 * q;
        start->r0 = zor::cx::div(w, Complex{(md - 1.0) + q * w.re, q * w.im});
        *dd = smaller(start->sm * abs1(start->r0), abs1(w));
        return true;
    }

    static auto size(const double W[], double *, Integer) noexcept {
        return [W](std::ptrdiff_t i) { return std::fabs(W[i]); };
    }

    // The iterate is classed afresh at every evaluation: near the axis
    // (|Im z| <= 0.2 dzms) it is put on it and p is evaluated in real
    // arithmetic; elsewhere through the quadratic factor.
    static Outcome evaluate(zor::zeros::LaguerreWalk *walk, const double W[], double B[], Integer m,
                            const zor::zeros::DegreeStart &start, Params &params, Zor_FloatModel *fm,
                            Integer *flag) noexcept {
        using zor::zeros::LaguerreWalk;
        Complex &zc = walk->zc;
        if (std::fabs(zc.im) <= 0.2 * walk->dzms) {
            zc.im = 0.0;
            double p = 0.0, dp = 0.0, d2p = 0.0;
            *flag = 0;
            c02agv(zc.re, m, W, &p, &dp, &d2p, &walk->err, B, flag, &params);
            walk->pabs = std::fabs(p);
            const LaguerreWalk::Verdict v = walk->judge(*flag != 0);
            if (v != LaguerreWalk::kProceed) return zor::zeros::outcome_of(v);
            Zor_Boolean bad = 0;
            double q = f06blc(dp, p, &bad);
            if (bad != 0) return Outcome::kAcceptSmall;
            Complex w, wl;
            c02agt(start.f2 * d2p, start.f1 * dp, p, &w, &wl, flag, &params, fm);
            const double wm = abs1(w);
            q = start.f3 * q;
            const Complex step = zor::cx::div(w, Complex{(walk->md - 1.0) + q * w.re, q * w.im});
            return walk->propose_step(step, wm, std::fabs(zc.re)) ? Outcome::kAccept : Outcome::kNext;
        }
        Complex p, dp, d2p;
        *flag = 0;
        c02agw(zc.re, zc.im, m, W, &p, &dp, &d2p, &walk->err, B, flag, &params);
        walk->pabs = zor::cx::abs(p);
        const LaguerreWalk::Verdict v = walk->judge(*flag != 0);
        if (v != LaguerreWalk::kProceed) return zor::zeros::outcome_of(v);
        Complex q = zor::cx::div(dp, p);
        Complex w, wl;
        c02agu(times(start.f2, d2p), times(start.f1, dp), p, &w, &wl, flag, &params, fm);
        const double wm = abs1(w);
        q = times(start.f3, q);
        const Complex qw = zor::cx::mul(q, w);
        const Complex step = zor::cx::div(w, Complex{(walk->md - 1.0) + qw.re, qw.im});
        return walk->propose_step(step, wm, abs1(zc)) ? Outcome::kAccept : Outcome::kNext;
    }

    // A conjugate pair, removed by the quadratic factor, or a real zero,
    // removed by the linear one.
    static Integer accept(Complex zc, Integer m, Complex z[]) noexcept {
        if (zc.im != 0.0) {
            z[m - 1] = Complex{zc.re, zc.im};
            z[m - 2] = Complex{zc.re, -zc.im};
            return 2;
        }
        z[m - 1] = Complex{zc.re, 0.0};
        return 1;
    }

    static void quadratic(const double W[], Complex *zs, Complex *zl, Params &params, Zor_FloatModel *fm,
                          Integer *flag) noexcept {
        c02agt(W[0], W[1], W[2], zs, zl, flag, &params, fm);
    }

    static Complex linear(const double W[]) noexcept { return Complex{-(W[1] / W[0]), 0.0}; }
};

}  // namespace

extern "C" ZOR_API void c02agz(const double a[], Integer n, Integer *scale, Complex z[], Integer *status) {
    zor::zeros::find_zeros<RealSearch>(a, n, scale, z, status);
}

extern "C" ZOR_API void c02agc(Integer n, const double a[], Zor_Boolean scale, Complex z[], ZorError *fail) {
    zor::zeros::checked_run(n, a, scale, z, fail, "c02agc", c02agz);
}
