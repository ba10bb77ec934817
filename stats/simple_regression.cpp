// The least-squares straight line y = a + b x, or y = b x through the
// origin, with optional weights: coefficients and their standard errors
// (g02cac); fitted values, residuals, leverages and the confidence and
// prediction limits at each observation (g02cbc).
//
// About the mean the sums are formed in two passes, the means first and
// then the centred sums of squares and products, so that data far from the
// origin lose nothing to cancellation. An observation of weight 0 enters no
// sum (it is skipped, so that an infinity or NaN in it changes nothing).
//
// Every working value is a local of the call: the routines keep nothing
// between calls and are re-entrant.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/report.h"
#include "stats/t_deviate.h"
#include "zorvane/g01.h"
#include "zorvane/g02.h"

namespace zor::stats {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sums of a fit: the sum of the weights W, the means (about the mean
// only) and Sxx, Syy, Sxy (centred about the mean, plain about zero).
// finite is false where a value of positive weight is a NaN or infinite.
// Shifted sums (about the mean, under weights of very different sizes)
// are centred in two steps: at the observation of the largest weight
// (cx, cy), then at the mean of the rest, ox and oy, so that that
// observation's deviation -ox is formed with its digits, not as the
// rounding of xbar: multiplied by its weight, that rounding alone could
// exceed all of Sxx.
struct LineSums {
    double sw = 0.0, xbar = 0.0, ybar = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    double cx = 0.0, cy = 0.0, ox = 0.0, oy = 0.0;
    bool finite = true, shifted = false;
    double dx(double x) const { return shifted ? (x - cx) - ox : x - xbar; }
    double dy(double y) const { return shifted ? (y - cy) - oy : y - ybar; }
};

// True when the largest weight exceeds 2^53 times the smallest positive
// one.
bool disparate_weights(Integer n, const double wt[]) {
    if (wt == nullptr) return false;
    double wmin = 0.0, wmax = 0.0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        if (!(wt[i] > 0.0)) continue;
        if (wmin == 0.0 || wt[i] < wmin) wmin = wt[i];
        if (wt[i] > wmax) wmax = wt[i];
    }
    return wmax > 0x1p53 * wmin;
}

// The data as a fit reads them: x and y as they are (exponents 0), or
// scaled by 2^ex and 2^ey, exactly but for values that underflow, where
// the sums of the data as they are overflow or lose their digits to
// underflow.
// Weights whose sum exceeds 2^1020 enter scaled by 2^-ew (ew even), which
// brings the largest into [1/4, 1): b, a, rsq and the leverages w hi do not
// depend on the scale of the weights, and the others are scaled back.
struct LineData {
    const double *x, *y, *wt;
    int ex = 0, ey = 0, ew = 0;
    double xv(std::size_t i) const { return ex == 0 ? x[i] : std::ldexp(x[i], ex); }
    double yv(std::size_t i) const { return ey == 0 ? y[i] : std::ldexp(y[i], ey); }
    double wv(std::size_t i) const { return ew == 0 ? wt[i] : std::ldexp(wt[i], -ew); }
};

// Sets d.ew for weights whose sum exceeds 2^1020 (they are finite).
void weight_scale(Integer n, LineData &d) {
    if (d.wt == nullptr) return;
    double sum = 0.0, big = 0.0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        sum += d.wt[i];
        if (d.wt[i] > big) big = d.wt[i];
    }
    if (sum <= 0x1p1020) return;
    int e = 0;
    std::frexp(big, &e);
    d.ew = e + (e & 1);
}

// sqrt(num / den) for num >= 0 and den > 0; where the quotient leaves the
// normal range, formed from the two scaled by powers of two (exactly), so
// that a root within the range is not lost to the quotient's underflow or
// overflow.
double root_quotient(double num, double den) {
    const double q = num / den;
    if ((q >= std::numeric_limits<double>::min() && q <= std::numeric_limits<double>::max()) || !(num > 0.0) ||
        !(num <= std::numeric_limits<double>::max() && den <= std::numeric_limits<double>::max()))
        return std::sqrt(q);
    int en = 0, ed = 0;
    std::frexp(num, &en);
    std::frexp(den, &ed);
    const int half = (en - ed) / 2;
    return std::ldexp(std::sqrt(std::ldexp(num, -2 * half) / den), half);
}

// sqrt(u v) for u, v >= 0 in the same way.
double root_product(double u, double v) {
    const double q = u * v;
    if ((q >= std::numeric_limits<double>::min() && q <= std::numeric_limits<double>::max()) || !(u > 0.0 && v > 0.0) ||
        !(u <= std::numeric_limits<double>::max() && v <= std::numeric_limits<double>::max()))
        return std::sqrt(q);
    int eu = 0, ev = 0;
    std::frexp(u, &eu);
    std::frexp(v, &ev);
    eu /= 2, ev /= 2;
    return std::ldexp(std::sqrt(std::ldexp(u, -2 * eu) * std::ldexp(v, -2 * ev)), eu + ev);
}

// xbar^2 / Sxx, formed with xbar scaled where its square leaves the range.
double mean_spread(double xbar, double sxx) {
    const double sq = xbar * xbar;
    if ((sq >= std::numeric_limits<double>::min() && sq <= std::numeric_limits<double>::max()) || xbar == 0.0 ||
        !(std::fabs(xbar) <= std::numeric_limits<double>::max()))
        return sq / sxx;
    int e = 0;
    std::frexp(xbar, &e);
    const double xs = std::ldexp(xbar, -e);
    return xs * xs / std::ldexp(sxx, -2 * e);
}

// With heavy < n (weighted, about the mean), the sums shifted to that
// observation.
LineSums line_sums(bool about_mean, Integer n, const LineData &d, std::size_t heavy = SIZE_MAX) {
    const double *wt = d.wt;
    LineSums s;
    const auto un = static_cast<std::size_t>(n);
    if (about_mean) {
        double sx = 0.0, sy = 0.0;
        if (wt == nullptr) {
            for (std::size_t i = 0; i < un; ++i) sx += d.xv(i), sy += d.yv(i);
            s.sw = static_cast<double>(n);
        } else if (heavy < un) {
            s.shifted = true;
            s.cx = d.xv(heavy), s.cy = d.yv(heavy);
            for (std::size_t i = 0; i < un; ++i) {
                if (wt[i] == 0.0) continue;
                s.sw += d.wv(i);
                sx += d.wv(i) * (d.xv(i) - s.cx);
                sy += d.wv(i) * (d.yv(i) - s.cy);
            }
        } else {
            for (std::size_t i = 0; i < un; ++i) {
                if (wt[i] == 0.0) continue;
                s.sw += d.wv(i);
                sx += d.wv(i) * d.xv(i);
                sy += d.wv(i) * d.yv(i);
            }
        }
        if (s.shifted) {
            s.ox = sx / s.sw, s.oy = sy / s.sw;
            s.xbar = s.cx + s.ox, s.ybar = s.cy + s.oy;
        } else {
            s.xbar = sx / s.sw;
            s.ybar = sy / s.sw;
        }
        for (std::size_t i = 0; i < un; ++i) {
            const double w = wt != nullptr ? d.wv(i) : 1.0;
            if (wt != nullptr && wt[i] == 0.0) continue;
            const double dx = s.dx(d.xv(i)), dy = s.dy(d.yv(i));
            s.sxx += w * dx * dx;
            s.syy += w * dy * dy;
            s.sxy += w * dx * dy;
        }
    } else {
        if (wt == nullptr) s.sw = static_cast<double>(n);
        for (std::size_t i = 0; i < un; ++i) {
            const double w = wt != nullptr ? d.wv(i) : 1.0;
            if (wt != nullptr && wt[i] == 0.0) continue;
            if (wt != nullptr) s.sw += w;
            s.sxx += w * d.xv(i) * d.xv(i);
            s.syy += w * d.yv(i) * d.yv(i);
            s.sxy += w * d.xv(i) * d.yv(i);
        }
    }
    return s;
}

// The sums of the data as they are; where a sum of squares (or of
// products, or a mean) is not finite, or Sxx or Syy lies below
// DBL_MIN / eps (or is 0 from values that vary), while every value of
// positive weight is finite, the sums
// of the data scaled so that the largest |x| and |y| lie in [1/2, 1). A
// power of two scales exactly, so where the first sums neither overflowed
// nor underflowed the scaled ones are theirs scaled, and the fit's results
// scaled back carry the same bits.
LineSums scaled_sums(bool about_mean, Integer n, LineData &d) {
    const double *wt = d.wt;
    weight_scale(n, d);
    LineSums s = line_sums(about_mean, n, d);
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
    // A zero sum of squares is one where the values do not vary (about
    // zero: are all zero); otherwise underflow made it.
    auto varies = [&](const double *v) {
        double first = 0.0;
        bool seen = false;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            if (wt != nullptr && wt[i] == 0.0) continue;
            if (!about_mean) {
                if (v[i] != 0.0) return true;
            } else if (!seen) {
                first = v[i], seen = true;
            } else if (v[i] != first) {
                return true;
            }
        }
        return false;
    };
    // With weights the terms of the sums are about the sums / W, so the
    // small end is taken relative to W.
    const double tiny = wt != nullptr && s.sw > 1.0 ? kTiny * s.sw : kTiny;
    const bool inside = std::fabs(s.sxx) <= kMax && std::fabs(s.syy) <= kMax && std::fabs(s.sxy) <= kMax &&
                        std::fabs(s.xbar) <= kMax && std::fabs(s.ybar) <= kMax && !(s.sxx > 0.0 && s.sxx < tiny) &&
                        !(s.syy > 0.0 && s.syy < tiny) && !(s.sxx == 0.0 && varies(d.x)) &&
                        !(s.syy == 0.0 && varies(d.y));
    if (inside) return s;
    double bx = 0.0, by = 0.0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        if (wt != nullptr && wt[i] == 0.0) continue;
        const double ax = std::fabs(d.x[i]), ay = std::fabs(d.y[i]);
        if (!(ax <= kMax && ay <= kMax)) {  // a NaN or infinity: the sums stand
            s.finite = false;
            return s;
        }
        if (ax > bx) bx = ax;
        if (ay > by) by = ay;
    }
    int e = 0;
    if (bx > 0.0) std::frexp(bx, &e);
    d.ex = -e;
    e = 0;
    if (by > 0.0) std::frexp(by, &e);
    d.ey = -e;
    return line_sums(about_mean, n, d);
}

// The sums of a fit (see scaled_sums), about the mean shifted to the
// observation of the largest weight where the weights are disparate.
LineSums fit_sums(bool about_mean, Integer n, LineData &d) {
    LineSums s = scaled_sums(about_mean, n, d);
    if (!about_mean || !s.finite || !disparate_weights(n, d.wt)) return s;
    std::size_t heavy = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(n); ++i)
        if (d.wt[i] > d.wt[heavy]) heavy = i;
    return line_sums(about_mean, n, d, heavy);
}

// The line when one observation lies so far out in x that it decides the
// slope alone (mixed scales, such as x = 1 .. 5 beside 1e300): the
// intercept ybar - b xbar then cancels to nothing, and a residual
// y - a - b x of that observation carries the rounding of b x, which can
// exceed all the others. A plane rotation of each observation's row
// (sqrt(w) x, sqrt(w) | sqrt(w) y) into the triangle R of the fit, the
// outlying one first, takes the x column before the constant: the others
// then enter the second row of R with what is left of them after the
// slope, formed as y - (x / |x_out|)(x_out . y / |x_out|), which keeps
// their digits; the residual sum of squares is the sum of the squares
// rotated out. Used only where the outlying observation's distance
// exceeds 2^26 times the spread of the others (about zero: 2^26 times
// their largest |x|), where the sums lose more than 8 digits (the spread
// must not be 0, so that an observation set alone against equal others, a
// leverage of 1 as in x = 1, 1, 1, 2, keeps the sums), or where the
// largest weight exceeds 2^53 times the smallest positive one: the
// residuals of the heavy observations then carry roundings that, weighted,
// can exceed everything the light ones hold (weights 1e308, 1e308, 1, 1,
// ... gave rss 5e276 for 0.82). The rotations keep each row's digits
// whatever the order of the rows after the first.
// The residual sum of squares is kept as rss 2^(2 e): the residuals of the
// others can be so much smaller than the data (scaled to magnitudes near
// 1) that their squares underflow.
struct RotatedLine {
    bool used = false;
    double a = 0.0, b = 0.0, rss = 0.0;
    int e = 0;
};

RotatedLine rotated_line(bool about_mean, Integer n, const LineData &d, const LineSums &s) {
    RotatedLine r;
    const double *wt = d.wt;
    const auto un = static_cast<std::size_t>(n);
    auto counted = [&](std::size_t i) { return wt == nullptr || wt[i] != 0.0; };
    auto weight = [&](std::size_t i) { return wt == nullptr ? 1.0 : d.wv(i); };
    if (!s.finite) return r;
    // The outlying observation: the largest w (x - xbar)^2 (about zero
    // w x^2).
    std::size_t out = un;
    double big = -1.0;
    for (std::size_t i = 0; i < un; ++i) {
        if (!counted(i)) continue;
        const double dx = about_mean ? s.dx(d.xv(i)) : d.xv(i);
        const double q = weight(i) * dx * dx;
        if (q > big) big = q, out = i;
    }
    if (out == un) return r;
    double lo = 0.0, hi = 0.0, far = 0.0;
    bool first = true;
    for (std::size_t i = 0; i < un; ++i) {
        if (!counted(i) || i == out) continue;
        const double xi = d.xv(i);
        if (first) lo = hi = xi, first = false;
        lo = std::fmin(lo, xi), hi = std::fmax(hi, xi);
        far = std::fmax(far, std::fabs(xi));
    }
    if (first) return r;
    const double xo = d.xv(out);
    const double spread = about_mean ? hi - lo : far;
    const double distance = about_mean ? std::fmax(std::fabs(xo - lo), std::fabs(xo - hi)) : std::fabs(xo);
    if (!(spread > 0.0 && distance > 0x1p26 * spread) && !disparate_weights(n, wt)) return r;

    double r11 = 0.0, r12 = 0.0, z1 = 0.0, r22 = 0.0, z2 = 0.0, sum = 0.0;
    int e = 0;
    auto take = [&](std::size_t i) {
        // sqrt(w 2^-ew) as sqrt(w) 2^(-ew/2) (ew is even): a light
        // observation beside very heavy ones keeps its weight.
        const double root = wt == nullptr ? 1.0 : d.ew == 0 ? std::sqrt(wt[i]) : std::ldexp(std::sqrt(wt[i]), -d.ew / 2);
        const double u = root * d.xv(i);
        double v = root, t = root * d.yv(i);
        if (u != 0.0) {
            const double rho = std::hypot(r11, u), c = r11 / rho, sn = u / rho;
            const double r12n = c * r12 + sn * v, z1n = c * z1 + sn * t;
            v = c * v - sn * r12;
            t = c * t - sn * z1;
            r11 = rho, r12 = r12n, z1 = z1n;
        }
        if (about_mean && v != 0.0) {
            const double rho = std::hypot(r22, v), c = r22 / rho, sn = v / rho;
            const double z2n = c * z2 + sn * t;
            t = c * t - sn * z2;
            r22 = rho, z2 = z2n;
        }
        if (t == 0.0) return;
        int k = 0;
        std::frexp(t, &k);
        if (sum == 0.0 || k > e) {
            sum = sum == 0.0 ? 0.0 : std::ldexp(sum, 2 * (e - k));
            e = k;
        }
        const double ts = std::ldexp(t, -e);
        sum += ts * ts;
    };
    take(out);
    for (std::size_t i = 0; i < un; ++i)
        if (counted(i) && i != out) take(i);
    r.used = true;
    r.a = about_mean ? z2 / r22 : 0.0;
    r.b = (z1 - (about_mean ? r12 * r.a : 0.0)) / r11;
    r.rss = sum;
    r.e = e;
    return r;
}

// The checks both routines start with: mean, then n. True when one failed
// (and was reported).
bool bad_model(Zor_RegressAbout mean, Integer n, ZorError *fail, const char *name) {
    if (mean != Zor_AboutMean && mean != Zor_AboutZero) {
        zor::report(fail, name, ZE_BAD_PARAM, "mean");
        return true;
    }
    if (mean == Zor_AboutZero && n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return true;
    }
    if (mean == Zor_AboutMean && n < 2) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "2", "n", n);
        return true;
    }
    return false;
}

// The weight checks: a negative weight, then too few positive ones. True
// when one failed (and was reported).
bool bad_weights(Zor_RegressAbout mean, Integer n, const double wt[], ZorError *fail, const char *name) {
    if (wt == nullptr) return false;
    Integer positive = 0;
    for (Integer i = 0; i < n; ++i) {
        if (!(wt[i] >= 0.0 && wt[i] <= std::numeric_limits<double>::max())) {  // NaN and infinity included
            zor::report(fail, name, ZE_NEG_WEIGHT);
            return true;
        }
        if (wt[i] > 0.0) ++positive;
    }
    if (positive < (mean == Zor_AboutMean ? 2 : 1)) {
        zor::report(fail, name, ZE_WT_LOW);
        return true;
    }
    return false;
}

// The residual degrees of freedom, or 0.0 after reporting that there are
// none (ZE_ZERO_DOF_RESID unweighted, ZE_SW_LOW weighted).
double residual_df(bool about_mean, Integer n, bool weighted, double sw, ZorError *fail, const char *name) {
    if (!weighted) {
        const Integer df = about_mean ? n - 2 : n - 1;
        if (df == 0) zor::report(fail, name, ZE_ZERO_DOF_RESID);
        return static_cast<double>(df);
    }
    if (about_mean ? sw <= 2.0 : sw <= 1.0) {
        zor::report(fail, name, ZE_SW_LOW);
        return 0.0;
    }
    return about_mean ? sw - 2.0 : sw - 1.0;
}

// The t deviate of central probability cl with df > 0 degrees of freedom.
// From one degree of freedom on it is g01fbc's, whose failures are not
// read. Below one (weighted fits only) it comes by the beta route; where
// that fails (a level near 1 with df below about 0.1, whose deviate
// exceeds 1e20 or overflows) the iterate it stopped at would give far too
// short a deviate, so the deviate is taken as infinite instead.
double central_t(double cl, double df) {
    ZorError inner = zor::quiet_record();
    if (df >= 1.0) return g01fbc(Zor_TailCentral, cl, df, &inner);
    const double t = t_deviate_by_beta((1.0 - cl) / 2.0, df, &inner);
    return inner.code == ZE_NOERROR ? t : std::numeric_limits<double>::infinity();
}

// The half-width t e of a limit: 0 when e is (a perfect fit), even for an
// infinite deviate.
double half_width(double t, double e) { return e == 0.0 ? 0.0 : t * e; }

}  // namespace
}  // namespace zor::stats

extern "C" ZOR_API void g02cac(Zor_RegressAbout mean, Integer n, const double x[], const double y[],
                               const double wt[], double *a, double *b, double *err_a, double *err_b, double *rsq,
                               double *rss, double *df, ZorError *fail) {
    using namespace zor::stats;
    static const char *const name = "g02cac";
    zor::clear_code(fail);
    if (bad_model(mean, n, fail, name) || bad_weights(mean, n, wt, fail, name)) return;
    const bool about_mean = mean == Zor_AboutMean;
    LineData data{x, y, wt};
    const LineSums s = fit_sums(about_mean, n, data);
    if (s.sxx == 0.0 || s.syy == 0.0) return zor::report(fail, name, ZE_X_OR_Y_IDEN);
    // Results in the caller's units from those of the scaled data: y-like
    // by 2^-ey, the slope by 2^(ex - ey), Sxx by 2^(ew - 2 ex), sums of
    // squared residuals by 2^(ew - 2 ey), the errors by a further 2^(-ew/2)
    // (nothing to do when the data are as given).
    const int ex = data.ex, ey = data.ey, ew = data.ew;

    // A NaN or infinity among the data makes the line NaN (an infinite y
    // could otherwise give an infinite slope beside NaN errors).
    const RotatedLine rot = rotated_line(about_mean, n, data, s);
    const double slope = rot.used ? rot.b : s.finite ? s.sxy / s.sxx : kNaN;
    const double intercept = rot.used ? rot.a : about_mean ? s.ybar - slope * s.xbar : 0.0;
    *b = std::ldexp(slope, ex - ey);
    if (about_mean) {
        *a = std::ldexp(intercept, -ey);
    } else {
        *err_b = std::ldexp(s.sxx, ew - 2 * ex);
    }
    const double dof = residual_df(about_mean, n, wt != nullptr, std::ldexp(s.sw, ew), fail, name);
    *df = dof;
    if (dof == 0.0) return;
    // The degrees of freedom in the units of the weights as they entered.
    const double dof_w = ew == 0 ? dof : s.sw - std::ldexp(about_mean ? 2.0 : 1.0, -ew);

    double sum = 0.0;
    const auto un = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < un; ++i) {
        const double w = wt != nullptr ? data.wv(i) : 1.0;
        if (wt != nullptr && wt[i] == 0.0) continue;
        const double e = about_mean ? (data.yv(i) - intercept) - data.xv(i) * slope : data.yv(i) - data.xv(i) * slope;
        sum += wt != nullptr ? w * e * e : e * e;
    }
    // From the rotations rss is sum 2^(2 e) (e = 0 otherwise).
    const int e = rot.used ? rot.e : 0;
    if (rot.used) sum = rot.rss;
    *rss = std::ldexp(sum, 2 * e + ew - 2 * ey);
    if (rot.used) {
        // rss / Syy with Syy brought near 1 first (it can lie below the
        // normal range where the weights were scaled).
        int k = 0;
        std::frexp(s.syy, &k);
        *rsq = 1.0 - std::ldexp(sum / std::ldexp(s.syy, -k), 2 * e - k);
    } else {
        *rsq = (s.syy - sum) / s.syy;
    }
    const double s2 = sum / dof_w;
    if (about_mean) {
        const double spread = mean_spread(s.xbar, s.sxx);
        *err_a = std::ldexp(wt != nullptr ? root_product(spread + 1.0 / s.sw, s2)
                                          : root_product(1.0 / static_cast<double>(n) + spread, s2),
                            e - ey - ew / 2);
    }
    *err_b = std::ldexp(root_quotient(s2, s.sxx), e + ex - ey - ew / 2);
    if (sum == 0.0) return zor::report(fail, name, ZW_RSS_EQ_ZERO);
    zor::report_success(fail, name);
}

extern "C" ZOR_API void g02cbc(Zor_RegressAbout mean, Integer n, const double x[], const double y[],
                               const double wt[], double clm, double clp, double yhat[], double yml[], double ymu[],
                               double yl[], double yu[], double h[], double res[], double *rms, ZorError *fail) {
    using namespace zor::stats;
    static const char *const name = "g02cbc";
    zor::clear_code(fail);
    if (bad_model(mean, n, fail, name)) return;
    // Each level check is written negated so that a NaN fails it.
    if (!(clm < 1.0)) return zor::report(fail, name, ZE_REAL_ARG_GE, "clm", "1.0", "clm", clm);
    if (!(clm > 0.0)) return zor::report(fail, name, ZE_REAL_ARG_LE, "clm", "0.0", "clm", clm);
    if (!(clp < 1.0)) return zor::report(fail, name, ZE_REAL_ARG_GE, "clp", "1.0", "clp", clp);
    if (!(clp > 0.0)) return zor::report(fail, name, ZE_REAL_ARG_LE, "clp", "0.0", "clp", clp);
    if (bad_weights(mean, n, wt, fail, name)) return;
    const bool about_mean = mean == Zor_AboutMean;
    LineData data{x, y, wt};
    const LineSums s = fit_sums(about_mean, n, data);
    if (s.sxx == 0.0) return zor::report(fail, name, ZE_X_IDEN);
    // The values in y's units are formed from the scaled data and scaled
    // back by 2^-ey when written; with scaled weights the leverages hi are
    // 2^-ew times those formed, the half-widths 2^(-ew/2) times (nothing to
    // do when the data are as given).
    const int ey = data.ey, ew = data.ew;

    const RotatedLine rot = rotated_line(about_mean, n, data, s);  // as in g02cac
    const double slope = rot.used ? rot.b : s.finite ? s.sxy / s.sxx : kNaN;
    const double intercept = rot.used ? rot.a : about_mean ? s.ybar - slope * s.xbar : 0.0;
    const auto un = static_cast<std::size_t>(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
        const double fitted = about_mean ? data.xv(i) * slope + intercept : data.xv(i) * slope;
        const double resid = data.yv(i) - fitted;
        yhat[i] = std::ldexp(fitted, -ey);
        res[i] = std::ldexp(resid, -ey);
        const double w = wt != nullptr ? data.wv(i) : 1.0;
        if (wt != nullptr && wt[i] == 0.0) continue;
        sum += wt != nullptr ? w * resid * resid : resid * resid;
    }
    const int e = rot.used ? rot.e : 0;  // rss = sum 2^(2 e), as in g02cac
    if (rot.used) sum = rot.rss;
    const double dof = residual_df(about_mean, n, wt != nullptr, std::ldexp(s.sw, ew), fail, name);
    if (dof == 0.0) return;
    const double dof_w = ew == 0 ? dof : s.sw - std::ldexp(about_mean ? 2.0 : 1.0, -ew);

    const double mean_square = sum / dof_w;
    *rms = std::ldexp(mean_square, 2 * e - 2 * ey);
    const double sd = std::ldexp(std::sqrt(sum / dof_w), e);
    const double t_m = central_t(clm, dof);
    const double t_p = central_t(clp, dof);
    const double share = wt != nullptr ? 1.0 / s.sw : 1.0 / static_cast<double>(n);
    for (std::size_t i = 0; i < un; ++i) {
        double hi;
        if (about_mean) {
            const double dx = s.dx(data.xv(i));
            hi = dx * dx / s.sxx + share;
        } else {
            hi = data.xv(i) * data.xv(i) / s.sxx;
        }
        const double em = half_width(t_m, std::ldexp(sd * std::sqrt(hi), -ew / 2));
        const double ep = half_width(t_p, sd * std::sqrt((ew == 0 ? hi : std::ldexp(hi, -ew)) + 1.0));
        const double fitted = about_mean ? data.xv(i) * slope + intercept : data.xv(i) * slope;
        yml[i] = std::ldexp(fitted - em, -ey);
        ymu[i] = std::ldexp(fitted + em, -ey);
        yl[i] = std::ldexp(fitted - ep, -ey);
        yu[i] = std::ldexp(fitted + ep, -ey);
        // Weight 0 gives leverage 0 even where hi overflows.
        h[i] = wt == nullptr ? hi : wt[i] == 0.0 ? 0.0 : data.wv(i) * hi;
    }
    if (mean_square == 0.0) return zor::report(fail, name, ZW_RMS_EQ_ZERO);
    zor::report_success(fail, name);
}
