// Means, standard deviations, the variance-covariance matrix and the
// product-moment correlation matrix of the selected variables of a data
// matrix, with optional weights on the observations (g02bxc).
//
// One pass: for each observation of positive weight w, with sw the sum of
// the weights before it, f = w / (sw + w) and g = f sw (g = 1 - f for unit
// weights; w (sw / (sw + w)) where f underflows), the sums of squares and cross-products about the means take
// S[k][l] += (mean_k - x_k)(mean_l - x_l) g with the means before the
// observation, and then mean_k += (x_k - mean_k) f. This keeps the sums
// about the current means, free of the cancellation of the raw sums.
//
// The pass starts from the first observation of positive weight, whose
// values are the first means: an observation of weight 0 enters nothing,
// not even when it comes first (an update from it would round the first
// means, and a NaN or infinity in it would spoil every sum).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/g02.h"

namespace {

// S_kl / sqrt(S_ll S_kk), the correlation of two variables from their sums
// of squares and products. Where the product of the two sums of squares
// leaves the normal range, each is first scaled by an even power of two
// (exactly) and S_kl by the square root of their product's scale: the
// quotient is the one the formula gives in a wider exponent range.
double correlation(double skl, double sll, double skk) {
    const double both = sll * skk;
    if (both >= std::numeric_limits<double>::min() && both <= std::numeric_limits<double>::max())
        return skl / std::sqrt(both);
    int el = 0, ek = 0;
    std::frexp(sll, &el);
    std::frexp(skk, &ek);
    el /= 2, ek /= 2;
    return std::ldexp(skl, -(el + ek)) / std::sqrt(std::ldexp(sll, -2 * el) * std::ldexp(skk, -2 * ek));
}

// sqrt(u v) for u, v > 0 finite, each scaled by an even power of two
// first (exactly), so that a root within the range is not lost to the
// product's underflow or overflow.
double root_product(double u, double v) {
    int eu = 0, ev = 0;
    std::frexp(u, &eu);
    std::frexp(v, &ev);
    eu /= 2, ev /= 2;
    return std::ldexp(std::sqrt(std::ldexp(u, -2 * eu) * std::ldexp(v, -2 * ev)), eu + ev);
}

}  // namespace

extern "C" ZOR_API void g02bxc(Integer n, Integer m, const double x[], Integer tdx, const Integer sx[],
                               const double wt[], double *sw, double wmean[], double std[], double r[], Integer tdr,
                               double v[], Integer tdv, ZorError *fail) {
    static const char *const name = "g02bxc";
    zor::clear_code(fail);
    if (n <= 1) return zor::report(fail, name, ZE_INT_ARG_LE, "n", "1", "n", n);
    if (m < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", m);
    if (tdx < m) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdx", tdx, "m", m, "tdx", "m");
    if (tdv < m) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdv", tdv, "m", m, "tdv", "m");
    if (tdr < m) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdr", tdr, "m", m, "tdr", "m");

    const auto um = static_cast<std::size_t>(m);
    // The selection standing for a null sx, then the sums: in this order.
    zor::Scratch<Integer> ones;
    const Integer *sel = sx;
    if (sx == nullptr) {
        ones.take(um);
        if (!ones.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
        for (std::size_t j = 0; j < um; ++j) ones[j] = 1;
        sel = ones.data();
    }
    std::ptrdiff_t first = 0;  // the observation the pass starts from
    if (wt != nullptr) {
        // A NaN or infinite weight is refused as a negative one is.
        for (Integer i = 0; i < n; ++i)
            if (!(wt[i] >= 0.0 && wt[i] <= std::numeric_limits<double>::max()))
                return zor::report(fail, name, ZE_NEG_WEIGHT);
        while (first < n && !(wt[first] > 0.0)) ++first;
        if (first == n) first = 0;  // no positive weight: sw stays 0
    }
    std::size_t p = 0;
    for (std::size_t j = 0; j < um; ++j) {
        if (sel[j] < 0) return zor::report(fail, name, ZE_NEG_SX);
        if (sel[j] > 0) ++p;
    }
    if (p == 0) return zor::report(fail, name, ZE_POS_SX);
    // Weights whose sum exceeds 2^1021 (where 1 / (sw - 1) would leave the
    // normal range) enter scaled by 2^-wexp, which brings the largest into
    // [1/2, 1): the means, v, std and r do not depend on the scale of the
    // weights, and the sum is scaled back.
    int wexp = 0;
    if (wt != nullptr) {
        double wsum = 0.0, wmax = 0.0;
        for (Integer i = 0; i < n; ++i) {
            wsum += wt[i];
            if (wt[i] > wmax) wmax = wt[i];
        }
        if (!(wsum <= 0x1p1021)) std::frexp(wmax, &wexp);
    }
    auto weight = [&](std::ptrdiff_t t) { return wexp == 0 ? wt[t] : std::ldexp(wt[t], -wexp); };
    std::size_t sums_count;
    zor::Scratch<double> sums;
    if (zor::size_product(um, um, &sums_count)) sums.take(sums_count);
    if (!sums.ok() || sums.data() == nullptr) return zor::report(fail, name, ZE_ALLOC_FAIL);
    // S[k][l] at sums[k m + l], lower triangle of the leading p by p block.
    auto S = [&](std::size_t k, std::size_t l) -> double & { return sums[k * um + l]; };

    // The pass; with exps, the values of selected variable k enter scaled
    // by 2^exps[k] (exactly, but for values so small that they underflow).
    double total = 0.0;
    auto pass = [&](const int *exps) {
        // The second pass with scaled weights (see below).
        const bool wide = exps != nullptr && wexp != 0;
        auto value = [&](const double *row, std::size_t j, std::size_t k) {
            return exps == nullptr ? row[j] : std::ldexp(row[j], exps[k]);
        };
        const double *row0 = x + first * static_cast<std::ptrdiff_t>(tdx);
        for (std::size_t j = 0, k = 0; j < um; ++j)
            if (sel[j] > 0) {
                wmean[k] = value(row0, j, k);
                ++k;
            }
        for (std::size_t k = 0; k < p; ++k)
            for (std::size_t l = 0; l <= k; ++l) S(k, l) = 0.0;

        total = wt != nullptr ? weight(first) : static_cast<double>(n);
        double raw = wt != nullptr ? wt[first] : 0.0;  // the sum of the weights as passed
        *sw = std::ldexp(total, wexp);
        for (std::ptrdiff_t t = first + 1; t < n; ++t) {
            double f, g;
            // With scaled weights, a light observation's g in the units of
            // the weights as passed: its terms are scaled after the
            // product, so that they do not underflow with the weight.
            double g_unscaled = 0.0;
            if (wt == nullptr) {
                f = 1.0 / static_cast<double>(t + 1);
                g = 1.0 - f;
            } else {
                if (!(wt[t] > 0.0)) continue;
                const double snew = weight(t) + total;
                f = weight(t) / snew;
                // Scaled weights all below the range so far (light ones
                // before the first heavy one): f from the weights as
                // passed.
                if (wexp != 0 && !(snew >= std::numeric_limits<double>::min())) f = wt[t] / (raw + wt[t]);
                // A weight below DBL_MIN times the sum before it: f
                // underflows (0 beside a weight 2^1074 times as large), and
                // g from the two, w (sw / snew), keeps the observation's
                // share of the sums.
                g = f >= std::numeric_limits<double>::min() ? f * total : weight(t) * (total / snew);
                if (wexp != 0 && !(g >= std::numeric_limits<double>::min())) {
                    // w sw / (w + sw) from the weights as passed, the
                    // smaller of the two times the larger's share of their
                    // sum (finite: one of them is small).
                    const double lo = std::fmin(wt[t], raw), hi = std::fmax(wt[t], raw);
                    g_unscaled = lo * (hi / (lo + hi));
                }
                raw += wt[t];
                total = snew;
                *sw = std::ldexp(total, wexp);
            }
            const double *row = x + t * static_cast<std::ptrdiff_t>(tdx);
            for (std::size_t i = 0, k = 0; i < um; ++i) {
                if (sel[i] <= 0) continue;
                const double dk = wmean[k] - value(row, i, k);
                for (std::size_t j = 0, l = 0; j <= i; ++j) {
                    if (sel[j] <= 0) continue;
                    const double dl = wmean[l] - value(row, j, l);
                    if (g_unscaled != 0.0) {
                        // Each product formed so that no factor of it
                        // leaves the range (g_unscaled < 4, the scale at
                        // least 2^-1024).
                        S(k, l) += std::ldexp(dk * g_unscaled, -(wexp / 2)) * std::ldexp(dl, wexp / 2 - wexp);
                    } else if (wide) {
                        S(k, l) += (dk * g) * dl;  // values up to 2^990
                    } else {
                        S(k, l) += dk * dl * g;
                    }
                    ++l;
                }
                ++k;
            }
            for (std::size_t i = 0, k = 0; i < um; ++i)
                if (sel[i] > 0) {
                    wmean[k] += (value(row, i, k) - wmean[k]) * f;
                    ++k;
                }
        }
    };
    pass(nullptr);

    // Sums of squares that overflow, or that fall where underflow eats
    // their digits (or all of them: a zero sum of values that vary), from
    // finite data: the pass again with every variable scaled by a power of
    // two that brings its largest magnitude near 1, the results scaled
    // back. The correlations do not depend on the scale.
    zor::Scratch<int> exps;
    bool scaled = false;
    {
        constexpr double kTiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
        // A zero sum is one of a variable that does not vary, unless
        // underflow made it.
        auto varies = [&](std::size_t k) {
            std::size_t j = 0;
            for (std::size_t c = 0; j < um; ++j)
                if (sel[j] > 0 && c++ == k) break;
            const double *col = x + static_cast<std::ptrdiff_t>(j);
            const double v0 = col[first * static_cast<std::ptrdiff_t>(tdx)];
            for (std::ptrdiff_t t = first + 1; t < n; ++t) {
                if (wt != nullptr && !(wt[t] > 0.0)) continue;
                if (col[t * static_cast<std::ptrdiff_t>(tdx)] != v0) return true;
            }
            return false;
        };
        // With weights the products of deviations are about S / sw, so
        // the small end is taken relative to sw.
        const double tiny = wt != nullptr && total > 1.0 ? kTiny * total : kTiny;
        bool outside = false;
        for (std::size_t k = 0; k < p; ++k)
            if (!(S(k, k) <= std::numeric_limits<double>::max()) || (S(k, k) > 0.0 && S(k, k) < tiny) ||
                (S(k, k) == 0.0 && varies(k)))
                outside = true;
        if (!(*sw > 1.0)) outside = false;  // reported below; nothing is formed
        if (outside) {
            exps.take(p);
            if (!exps.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
            // A variable with a NaN or infinity is left as it is (its
            // results are NaN below).
            for (std::size_t j = 0, k = 0; j < um; ++j) {
                if (sel[j] <= 0) continue;
                double big = 0.0;
                for (std::ptrdiff_t t = first; t < n; ++t) {
                    if (wt != nullptr && !(wt[t] > 0.0)) continue;
                    const double a = std::fabs(x[t * static_cast<std::ptrdiff_t>(tdx) + static_cast<std::ptrdiff_t>(j)]);
                    if (!(a <= std::numeric_limits<double>::max())) {
                        big = 0.0;
                        break;
                    }
                    if (a > big) big = a;
                }
                int e = 0;
                if (big > 0.0) std::frexp(big, &e);
                // With scaled weights, the sums of squares of light
                // observations beside heavy ones lie far below the heavy
                // ones' units: each variable is brought up as far as the
                // bound of its sum allows (to 2^1000), the values kept
                // below 2^990. The bound: W (2 big)^2, and the first sum
                // (twice it), or DBL_MIN / eps W where that fell below.
                int shift = -e;
                if (wexp != 0 && big > 0.0) {
                    const double first_sum = S(k, k);
                    int bound = std::ilogb(total) + 2 + 2 * e;
                    if (first_sum < tiny)
                        bound = std::min(bound, std::ilogb(tiny));
                    else if (first_sum <= std::numeric_limits<double>::max())
                        bound = std::min(bound, std::ilogb(first_sum) + 1);
                    shift = std::min(990 - e, (1000 - bound) / 2);
                }
                exps[k++] = shift;
            }
            scaled = true;
            pass(exps.data());
        }
    }
    if (std::ldexp(total, wexp) <= 1.0) return zor::report(fail, name, ZE_SW_LT_ONE);

    // 1 / (sw - 1) in the units of the weights as they entered.
    const double d = 1.0 / (total - (wexp == 0 ? 1.0 : std::ldexp(1.0, -wexp)));
    const auto rs = static_cast<std::size_t>(tdr), vs = static_cast<std::size_t>(tdv);
    // A variable with a NaN or infinity among its values (of positive
    // weight) has a mean that is not finite, and NaN results: an infinity
    // would otherwise leave an infinite std beside NaN correlations.
    auto bad = [&](std::size_t k) { return !(std::fabs(wmean[k]) <= std::numeric_limits<double>::max()); };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    bool zero_variance = false;
    for (std::size_t k = 0; k < p; ++k) {
        if (S(k, k) == 0.0) {
            zero_variance = true;
            for (std::size_t l = 0; l <= k; ++l) {
                r[k * rs + l] = 0.0;
                v[k * vs + l] = bad(l) ? kNaN : S(k, l) * d;
            }
            std[k] = 0.0;
        } else {
            for (std::size_t l = 0; l <= k; ++l) {
                r[k * rs + l] = S(l, l) == 0.0 ? 0.0 : correlation(S(k, l), S(l, l), S(k, k));
                v[k * vs + l] = S(k, l) * d;
                if (bad(k) || bad(l)) {
                    if (S(l, l) != 0.0) r[k * rs + l] = kNaN;
                    v[k * vs + l] = kNaN;
                }
            }
            // sqrt(S_kk d), from its factors where the product leaves the
            // normal range (sums of squares of light observations beside
            // very heavy ones): the standard deviation can be far inside
            // the range where the variance is not.
            const double var = v[k * vs + k];
            std[k] = var >= std::numeric_limits<double>::min() || !(var <= std::numeric_limits<double>::max())
                         ? std::sqrt(var)
                         : root_product(S(k, k), d);
        }
    }
    for (std::size_t k = 0; k < p; ++k)
        if (bad(k)) wmean[k] = kNaN;
    if (scaled) {
        // Back to the caller's units: a variance that exceeds the range
        // becomes infinite, its standard deviation is still formed.
        for (std::size_t k = 0; k < p; ++k) {
            wmean[k] = std::ldexp(wmean[k], -exps[k]);
            std[k] = std::ldexp(std[k], -exps[k]);
            for (std::size_t l = 0; l <= k; ++l) v[k * vs + l] = std::ldexp(v[k * vs + l], -exps[k] - exps[l]);
        }
    }
    for (std::size_t k = 0; k < p; ++k)
        for (std::size_t l = 0; l < k; ++l) {
            r[l * rs + k] = r[k * rs + l];
            v[l * vs + k] = v[k * vs + l];
        }
    if (zero_variance) return zor::report(fail, name, ZE_VAR_EQ_ZERO);
    zor::report_success(fail, name);
}
