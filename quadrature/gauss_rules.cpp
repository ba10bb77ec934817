// Stored Gaussian rules mapped to the caller's parameters (d01baz, d01bay,
// d01bax, d01baw), handed out by d01bbc and applied by d01bac.
//
// The rules are looked up, not computed: 16 sizes of each family are stored
// (gauss_rule_tables.h); a request for another size gets the largest stored
// size below it. Normal Laguerre and Hermite weights are formed from the
// stored adjusted weights through logarithms, so that a weight too small
// for a double becomes 0.0 (and is flagged) instead of an underflow inside
// the product.
#include <cfloat>
#include <cmath>

#include "frame/report.h"
#include "quadrature/gauss_rule_tables.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

constexpr Integer kSizes[16] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 32, 48, 64};

// The stored size to use for npts (the last size not above it, 0 when
// npts < 1), the offset of its block and the rule_fail it implies. Blocks
// hold m entries (full) or (m + 1)/2 (half).
struct Selection {
    Integer m = 0;
    Integer offset = 0;
    Integer rule_fail = 1;
};

Selection select_size(Integer npts, bool full_blocks) {
    Selection s;
    Integer offset = 0;
    for (Integer size : kSizes) {
        if (size > npts) return s;
        s.m = size;
        s.offset = offset;
        if (size == npts) {
            s.rule_fail = 0;
            return s;
        }
        offset += full_blocks ? size : (size + 1) / 2;
    }
    return s;
}

// The largest stored size strictly below npts (0 when there is none).
Integer stored_size_below(Integer npts) {
    Integer m = 0;
    for (Integer size : kSizes)
        if (size < npts) m = size;
    return m;
}

void clear(Integer npts, double weights[], double abscissae[]) {
    for (Integer i = 0; i < npts; ++i) {
        weights[i] = 0.0;
        abscissae[i] = 0.0;
    }
}

// Fills a symmetric rule from a half block (non-negative nodes, decreasing,
// 0 last for odd m): entry j and its mirror m - 1 - j.
void fill_symmetric(const Selection &s, const double *nodes, const double *wts, double centre,
                    double scale_x, double scale_w, bool divide, double weights[],
                    double abscissae[]) {
    const Integer m = s.m;
    for (Integer j = 0; j < m / 2; ++j) {
        const double x = nodes[s.offset + j], w = wts[s.offset + j];
        const double dx = divide ? x / scale_x : scale_x * x;
        const double dw = divide ? w / scale_w : scale_w * w;
        abscissae[j] = centre + dx;
        weights[j] = dw;
        abscissae[m - 1 - j] = centre - dx;
        weights[m - 1 - j] = dw;
    }
    if (m % 2 == 1) {
        const Integer mid = m / 2;
        const double x = nodes[s.offset + mid], w = wts[s.offset + mid];
        abscissae[mid] = divide ? centre + x / scale_x : centre;
        weights[mid] = divide ? w / scale_w : scale_w * w;
    }
}

// Turns adjusted weights into normal ones: w * exp(-q_j) through logs;
// an underflowing weight becomes 0.0 and sets rule_fail 3.
template <class Exponent>
void to_normal(Integer m, double weights[], Exponent q, Integer *rule_fail) {
    const double lnmin = std::log(x02amc());
    for (Integer j = 0; j < m; ++j) {
        const double s = std::log(weights[j]) - q(j);
        if (s < lnmin) {
            *rule_fail = 3;
            weights[j] = 0.0;
        } else {
            weights[j] = std::exp(s);
        }
    }
}

const char *rule_name(Integer quadrule) {
    return quadrule == 0 ? "Legendre" : quadrule == 1 ? "Rational" : quadrule == 2 ? "Laguerre" : "Hermite";
}

// A rule is refused (rule_fail 2, all zeros) for an a or b that is NaN or
// infinite, and for one whose weights or abscissae leave the range of
// doubles; the text names the constraint that failed.
void report_constraint(ZorError *fail, const char *name, Integer quadrule, double a, double b) {
    const char *rule = rule_name(quadrule);
    if (quadrule == 1 && a + b == 0.0)
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "a+b = ", a + b, "a+b != 0");
    else if (quadrule == 2 && b == 0.0)
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "b = ", b, "b != 0");
    else if (quadrule == 3 && !(b > 0.0))
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "b = ", b, "b > 0");
    else if (!std::isfinite(a))
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "a = ", a, "a and b finite");
    else if (!std::isfinite(b))
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "b = ", b, "a and b finite");
    else if (quadrule == 0 && std::fabs(b - a) < 1.0)
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "b-a = ", b - a, "a = b, or every weight non-zero");
    else if (quadrule == 0)
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "(b-a)/2 = ", b * 0.5 - a * 0.5,
                    "every weight and abscissa finite");
    else if (quadrule == 1 && std::fabs(a + b) < 1.0)
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "a+b = ", a + b, "a+b != 0, every weight non-zero");
    else if (quadrule == 1)
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "a+b = ", a + b,
                    "a+b != 0, every weight and abscissa finite");
    else
        zor::report(fail, name, ZE_QUAD_GAUSS_CONS, rule, "b = ", b,
                    quadrule == 2 ? "b != 0, every weight and abscissa finite"
                                  : "b > 0, every weight and abscissa finite");
}

// An end that is NaN or infinite has no rule: all zeros, rule_fail 2.
bool ends_finite(double a, double b, Integer npts, double weights[], double abscissae[], Integer *rule_fail) {
    if (std::isfinite(a) && std::isfinite(b)) return true;
    clear(npts, weights, abscissae);
    *rule_fail = 2;
    return false;
}

// A weight or abscissa that overflowed (or became NaN), and a weight of
// the first `nonzero` entries that underflowed to zero, refuse the whole
// rule as a failed constraint does: all zeros, rule_fail 2.
void refuse_unless_finite(Integer npts, double weights[], double abscissae[], Integer *rule_fail,
                          Integer nonzero = 0) {
    for (Integer i = 0; i < npts; ++i) {
        if (!std::isfinite(weights[i]) || !std::isfinite(abscissae[i]) || (i < nonzero && weights[i] == 0.0)) {
            clear(npts, weights, abscissae);
            *rule_fail = 2;
            return;
        }
    }
}

}  // namespace

extern "C" ZOR_API void d01baz(double a, double b, Integer itype, Integer npts, double weights[],
                               double abscissae[], Integer *rule_fail) {
    (void)itype;
    clear(npts, weights, abscissae);
    if (!ends_finite(a, b, npts, weights, abscissae, rule_fail)) return;
    const Selection s = select_size(npts, false);
    *rule_fail = s.rule_fail;
    double h = (b - a) * 0.5, c = (b + a) * 0.5;
    // Finite ends whose difference or sum overflows: halve first (the
    // half-length and the centre are representable).
    if (std::fabs(a) <= DBL_MAX && std::fabs(b) <= DBL_MAX) {
        if (!(std::fabs(h) <= DBL_MAX)) h = b * 0.5 - a * 0.5;
        if (!(std::fabs(c) <= DBL_MAX)) c = b * 0.5 + a * 0.5;
    }
    if (a != b && std::fabs(h) < DBL_MIN) {
        // A range below the normal numbers (its half-length subnormal or
        // rounded to 0): the rule of the range scaled by 2^kUp, exact, each
        // entry then rounded once on the way back.
        constexpr int kUp = 600;
        const double as = std::ldexp(a, kUp), bs = std::ldexp(b, kUp);
        fill_symmetric(s, zor::quadrature::kLegendreNodes, zor::quadrature::kLegendreWeights, (bs + as) * 0.5,
                       (bs - as) * 0.5, (bs - as) * 0.5, false, weights, abscissae);
        for (Integer j = 0; j < s.m; ++j) {
            weights[j] = std::ldexp(weights[j], -kUp);
            abscissae[j] = std::ldexp(abscissae[j], -kUp);
        }
    } else {
        fill_symmetric(s, zor::quadrature::kLegendreNodes, zor::quadrature::kLegendreWeights, c, h, h, false,
                       weights, abscissae);
    }
    // The centre and the offsets are rounded separately, so on a range of a
    // few units in the last place (as [1, 1 + 2^-52], whose centre rounds to
    // 1) an abscissa can fall just outside it; it is held at the nearer end.
    // Elsewhere every abscissa already lies inside and none moves.
    const double lo = std::fmin(a, b), hi = std::fmax(a, b);
    for (Integer j = 0; j < s.m; ++j) abscissae[j] = std::fmin(std::fmax(abscissae[j], lo), hi);
    // The one-point weight b - a of a range longer than DBL_MAX overflows;
    // the weights of a range of a few subnormal spacings can lie below
    // the least subnormal. Either has no rule in doubles.
    if (a != b) refuse_unless_finite(npts, weights, abscissae, rule_fail, s.m);
}

extern "C" ZOR_API void d01bay(double a, double b, Integer itype, Integer npts, double weights[],
                               double abscissae[], Integer *rule_fail) {
    clear(npts, weights, abscissae);
    if (!ends_finite(a, b, npts, weights, abscissae, rule_fail)) return;
    const double apb = a + b;
    if (apb == 0.0) {
        *rule_fail = 2;
        return;
    }
    d01baz(-1.0, 1.0, itype, npts, weights, abscissae, rule_fail);
    // y = 2(a + b)/(x + 1) - b maps (-1, 1] onto [a, inf) (or (-inf, a]).
    Integer m = 0;
    for (Integer i = 0; i < npts; ++i) {
        const double t = abscissae[i] + 1.0;
        double w = 2.0 * apb * weights[i] / (t * t);
        if (std::fabs(w) < DBL_MIN && weights[i] != 0.0) {
            // |a + b| so small that the weight falls below the normal
            // numbers: formed at a scale 2^600 up, rounded once on the way
            // back.
            w = std::ldexp(2.0 * std::ldexp(apb, 600) * weights[i] / (t * t), -600);
        }
        if (weights[i] != 0.0) m = i + 1;
        if (apb < 0.0) w = -w;
        weights[i] = w;
        abscissae[i] = 2.0 * apb / t - b;
    }
    // |a + b| near or past DBL_MAX: the weights 2(a + b)w/t^2 (and the far
    // abscissae) are beyond the doubles; |a + b| of a few subnormal spacings
    // leaves weights below the least subnormal.
    refuse_unless_finite(npts, weights, abscissae, rule_fail, m);
}

extern "C" ZOR_API void d01bax(double a, double b, Integer itype, Integer npts, double weights[],
                               double abscissae[], Integer *rule_fail) {
    clear(npts, weights, abscissae);
    if (!ends_finite(a, b, npts, weights, abscissae, rule_fail)) return;
    if (b == 0.0) {
        *rule_fail = 2;
        return;
    }
    const Selection s = select_size(npts, true);
    *rule_fail = s.rule_fail;
    for (Integer j = 0; j < s.m; ++j) {
        const double node = zor::quadrature::kLaguerreNodes[s.offset + j] / b;
        double w = zor::quadrature::kLaguerreWeights[s.offset + j] / b;
        if (!std::isfinite(node) || !std::isfinite(w)) {
            // b so near 0 that the rule leaves the range: as b = 0.
            clear(npts, weights, abscissae);
            *rule_fail = 2;
            return;
        }
        abscissae[j] = node + a;
        if (b < 0.0) w = -w;
        weights[j] = w;
    }
    if (itype != 1) to_normal(s.m, weights, [&](Integer j) { return b * abscissae[j]; }, rule_fail);
    // An origin near DBL_MAX can carry the abscissae, or the factors
    // exp(-b x) of the normal weights, past the doubles.
    refuse_unless_finite(npts, weights, abscissae, rule_fail);
}

extern "C" ZOR_API void d01baw(double a, double b, Integer itype, Integer npts, double weights[],
                               double abscissae[], Integer *rule_fail) {
    clear(npts, weights, abscissae);
    if (!(b > 0.0)) {
        *rule_fail = 2;
        return;
    }
    if (!ends_finite(a, b, npts, weights, abscissae, rule_fail)) return;
    const Selection s = select_size(npts, false);
    *rule_fail = s.rule_fail;
    const double r = std::sqrt(b);
    fill_symmetric(s, zor::quadrature::kHermiteNodes, zor::quadrature::kHermiteWeights, a, r, r, true, weights,
                   abscissae);
    if (itype != 1) {
        // The factor exp(-b (x - a)^2) is taken from the offset x_j/r of
        // the node before it was added to a: recovered from the rounded
        // abscissa, it would carry the rounding of a + x_j/r (and the
        // weights would depend on where the rule is centred).
        const Integer m = s.m;
        const double *const nodes = zor::quadrature::kHermiteNodes + s.offset;
        to_normal(m, weights,
                  [&](Integer j) {
                      const Integer k = j < m / 2 ? j : m - 1 - j;
                      const double d = nodes[k] / r;
                      const double dd = d * d;
                      // b below about 1e-306 carries d^2 past DBL_MAX while
                      // b d^2 = (sqrt(b) d)^2 is the square of the node.
                      return std::isfinite(dd) ? b * dd : (r * d) * (r * d);
                  },
                  rule_fail);
    }
    // A centre near DBL_MAX with a small b carries abscissae past it.
    refuse_unless_finite(npts, weights, abscissae, rule_fail);
}

extern "C" ZOR_API void d01bbc(Integer quadrule, double a, double b, Integer itype, Integer npts,
                               double weights[], double abscissae[], ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01bbc";
    using Aux = void (*)(double, double, Integer, Integer, double[], double[], Integer *);
    static const Aux aux[4] = {d01baz, d01bay, d01bax, d01baw};
    if (quadrule < 0 || quadrule > 3) {
        zor::report(fail, name, ZE_BAD_PARAM, "quadrule");
        return;
    }
    Integer rule_fail = 0;
    aux[quadrule](a, b, itype, npts, weights, abscissae, &rule_fail);
    switch (rule_fail) {
    case 0: zor::report_success(fail, name); break;
    case 1: zor::report(fail, name, ZE_QUAD_GAUSS_NPTS_RULE, stored_size_below(npts), npts); break;
    case 2: report_constraint(fail, name, quadrule, a, b); break;
    default: zor::report(fail, name, ZE_QUAD_GAUSS_LAG_HER_WTS); break;
    }
}

extern "C" ZOR_API double d01bac(Integer quadrule, double (*f)(double x), double a, double b,
                                 Integer npts, ZorError *fail) {
    static const char *const name = "d01bac";
    zor::clear_code(fail);
    if (quadrule < 0 || quadrule > 3) {
        zor::report(fail, name, ZE_BAD_PARAM, "quadrule");
        return 0.0;
    }
    const Integer m = npts > 64 ? 64 : npts;
    double weights[64], abscissae[64];
    ZorError local = zor::quiet_record();
    d01bbc(quadrule, a, b, 1, m, weights, abscissae, &local);
    Integer code = local.code;
    double sum = 0.0;
    if (code == ZE_NOERROR || code == ZE_QUAD_GAUSS_NPTS_RULE) {
        if (m != npts) code = ZE_QUAD_GAUSS_NPTS_RULE;
        for (Integer i = 0; i < m; ++i)
            if (weights[i] != 0.0) sum += weights[i] * f(abscissae[i]);
    }
    if (code == ZE_NOERROR)
        zor::report_success(fail, name);
    else if (code == ZE_QUAD_GAUSS_NPTS_RULE)
        zor::report(fail, name, ZE_QUAD_GAUSS_NPTS_RULE, stored_size_below(npts), npts);
    else
        report_constraint(fail, name, quadrule, a, b);
    return sum;
}
