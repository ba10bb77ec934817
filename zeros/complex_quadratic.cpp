// Zeros of a quadratic with complex coefficients, shared by both zero
// finders.
//
// alpha w^2 + beta w + gamma = 0 is solved as w = (hb +- sqrt(hb^2 -
// alpha gamma)) / alpha with hb = -beta/2, taking the sign that adds
// (hb + sq has no cancellation) for the larger zero and the product of the
// zeros, gamma / (hb + sq), for the smaller. Before that all three
// coefficients are divided by a power of 2 near the geometric mean of
// |alpha| and |gamma|, so that hb^2 and alpha gamma stay in range; when beta
// dominates beyond the precision the zeros are -beta/alpha and -gamma/beta
// directly, and when it is negligible hb is taken as 0.
#include <cmath>

#include "zeros/polynomial_search.h"
#include "zorvane/x02.h"

namespace zor::zeros {

namespace {

// The larger of |Re w| and |Im w|.
double max_part(Complex w) noexcept {
    const double a = std::fabs(w.re), b = std::fabs(w.im);
    return b > a ? b : a;
}

}  // namespace

void complex_quadratic(Complex alpha, Complex beta, Complex gamma, Complex *zsmall, Complex *zlarge,
                       Integer *flag, Integer digits, Integer min_exp, Integer max_exp, double huge,
                       double degenerate_im, Zor_FloatModel *fm) noexcept {
    Complex mb = cx::neg(beta);
    const double amax = max_part(alpha), bmax = max_part(mb), cmax = max_part(gamma);
    if (amax == 0.0) {
        // Not a quadratic: the larger zero is at infinity.
        *flag = 1;
        *zlarge = Complex{huge, degenerate_im};
        if (bmax == 0.0 && cmax != 0.0) {
            *zsmall = cx::neg(*zlarge);
        } else if (bmax == 0.0) {
            *zsmall = *zlarge;
        } else {
            *zsmall = cx::div(gamma, mb);
        }
        return;
    }
    if (cmax == 0.0) {
        *zsmall = Complex{0.0, 0.0};
        *zlarge = cx::div(mb, alpha);
        return;
    }
    const Integer ea = c02agx(amax, fm);
    const Integer ec = c02agx(cmax, fm);
    const Integer e = (ea + ec) / 2;  // truncated toward zero
    Integer d;
    if (bmax == 0.0) {
        d = -2 * digits;
    } else {
        d = 2 * (c02agx(bmax, fm) - e);
    }
    if (d <= digits) {
        Integer k = e + 1;
        if (k < min_exp) k = min_exp;
        if (k > max_exp) k = max_exp;
        const double s = c02agr(1.0, k, fm);
        Complex hb{0.0, 0.0};
        if (d >= -digits) hb = Complex{(mb.re / s) / 2.0, (mb.im / s) / 2.0};
        alpha = Complex{alpha.re / s, alpha.im / s};
        gamma = Complex{gamma.re / s, gamma.im / s};
        const Complex disc = cx::sub(cx::mul(hb, hb), cx::mul(alpha, gamma));
        Complex sq = cx::sqrt(disc);
        if (sq.re * hb.re + sq.im * hb.im <= 0.0) sq = cx::neg(sq);
        mb = cx::add(hb, sq);
    }
    *zlarge = cx::div(mb, alpha);
    *zsmall = cx::div(gamma, mb);
}

}  // namespace zor::zeros
