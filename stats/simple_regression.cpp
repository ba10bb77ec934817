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
#include <algorithm>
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
// Shifted sums (about the mean, under weights of very different sizes,
// or with x or y differing only in their last bits) are centred in two
// steps: at one observation (cx, cy), the one of the largest weight, then
// at the mean of the differences from it, ox and oy, so that that
// observation's deviation -ox is formed with its digits, not as the
// rounding of xbar: multiplied by its weight, that rounding alone could
// exceed all of Sxx, and where the values differ only in their last bits
// it is as large as their spread.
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

// Whether every value of positive weight is the same finite value, put in
// *common. Their mean is then that value, which the sum of the values
// divided by W need not round to: x = 0.1 three times sums to
// 0.30000000000000004, a third of which is 0.10000000000000002, and left
// Sxx = 6e-34 in place of 0, a slope of 0 with err_b 3e16 in place of
// ZE_X_OR_Y_IDEN.
bool all_equal(Integer n, const double v[], const double wt[], double *common) {
    bool seen = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        if (wt == nullptr || wt[i] > 0.0) {
            if (!std::isfinite(v[i]) || (seen && v[i] != *common)) return false;
            *common = v[i], seen = true;
        }
    }
    return seen;
}

// With heavy < n (about the mean), the sums shifted to that observation.
LineSums line_sums(bool about_mean, Integer n, const LineData &d, std::size_t heavy = SIZE_MAX) {
    const double *wt = d.wt;
    LineSums s;
    const auto un = static_cast<std::size_t>(n);
    if (about_mean) {
        double sx = 0.0, sy = 0.0;
        if (heavy < un) {
            s.shifted = true;
            s.cx = d.xv(heavy), s.cy = d.yv(heavy);
            for (std::size_t i = 0; i < un; ++i) {
                if (wt == nullptr) {
                    sx += d.xv(i) - s.cx;
                    sy += d.yv(i) - s.cy;
                    continue;
                }
                if (wt[i] == 0.0) continue;
                s.sw += d.wv(i);
                sx += d.wv(i) * (d.xv(i) - s.cx);
                sy += d.wv(i) * (d.yv(i) - s.cy);
            }
            if (wt == nullptr) s.sw = static_cast<double>(n);
        } else if (wt == nullptr) {
            for (std::size_t i = 0; i < un; ++i) sx += d.xv(i), sy += d.yv(i);
            s.sw = static_cast<double>(n);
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
            // Values that are all equal have that value as their mean, in
            // the units of the data as read (a power of two scales equal
            // values to equal values).
            double common = 0.0;
            s.xbar = all_equal(n, d.x, wt, &common) ? (d.ex == 0 ? common : std::ldexp(common, d.ex)) : sx / s.sw;
            s.ybar = all_equal(n, d.y, wt, &common) ? (d.ey == 0 ? common : std::ldexp(common, d.ey)) : sy / s.sw;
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

// True where the values of positive weight vary, but by no more than
// 2^-26 of the largest |v| (2^26 to 2^27 units in its last place): they
// share their sign and leading bits and differ only in their last ones.
// Their mean then rounds by as much as a good part of their spread (onto
// the common value where one differs by an ulp), and the deviations from
// it, and the sums of their squares and products, carry that rounding:
// x = 3 nine times beside one 3 + 1 ulp gave Sxx = ulp^2 for 0.9 ulp^2,
// b and a 10 % off; y so made gave rsq -1.06 for 0.17. Such a line is
// formed from the exact sums (see exact_line), and Sxx, Syy and the means
// from the shifted sums.
bool last_bits_only(Integer n, const double v[], const double wt[]) {
    double lo = 0.0, hi = 0.0;
    bool seen = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        if (wt != nullptr && wt[i] == 0.0) continue;
        if (!(std::fabs(v[i]) <= std::numeric_limits<double>::max())) return false;  // the sums stand
        if (!seen) lo = hi = v[i], seen = true;
        lo = std::fmin(lo, v[i]), hi = std::fmax(hi, v[i]);
    }
    return seen && hi > lo && hi - lo <= 0x1p-26 * std::fmax(std::fabs(lo), std::fabs(hi));
}

// Whether x or y (about the mean) differ only in their last bits.
bool clustered(bool about_mean, Integer n, const LineData &d) {
    return about_mean && (last_bits_only(n, d.x, d.wt) || last_bits_only(n, d.y, d.wt));
}

// The sums of a fit (see scaled_sums), about the mean shifted to the
// observation of the largest weight (unweighted: the first) where the
// weights are disparate or x or y differ only in their last bits (whose
// differences from it are exact, and so is their mean to a few units in
// its last place).
LineSums fit_sums(bool about_mean, Integer n, LineData &d) {
    LineSums s = scaled_sums(about_mean, n, d);
    if (!about_mean || !s.finite || (!disparate_weights(n, d.wt) && !clustered(about_mean, n, d))) return s;
    std::size_t heavy = 0;
    if (d.wt != nullptr) {
        for (std::size_t i = 1; i < static_cast<std::size_t>(n); ++i)
            if (d.wt[i] > d.wt[heavy]) heavy = i;
    }
    return line_sums(about_mean, n, d, heavy);
}

// A double-double value hi + lo (|lo| at most half an ulp of hi).
struct Dd {
    double hi = 0.0, lo = 0.0;
};
Dd quick_sum(double a, double b) {  // |a| >= |b| or a = 0
    const double s = a + b;
    return {s, b - (s - a)};
}
Dd exact_sum(double a, double b) {
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
Dd operator+(Dd a, Dd b) {
    const Dd s = exact_sum(a.hi, b.hi), t = exact_sum(a.lo, b.lo);
    const Dd u = quick_sum(s.hi, s.lo + t.hi);
    return quick_sum(u.hi, u.lo + t.lo);
}
Dd operator-(Dd a) { return {-a.hi, -a.lo}; }
Dd operator-(Dd a, Dd b) { return a + -b; }
Dd operator*(Dd a, Dd b) {
    const double p = a.hi * b.hi;
    return quick_sum(p, std::fma(a.hi, b.hi, -p) + (a.hi * b.lo + a.lo * b.hi));
}
Dd operator/(Dd a, Dd b) {
    const double q1 = a.hi / b.hi;
    const Dd r = a - b * Dd{q1, 0.0};
    const double q2 = r.hi / b.hi;
    const Dd r2 = r - b * Dd{q2, 0.0};
    return Dd{q1, 0.0} + Dd{q2, 0.0} + Dd{r2.hi / b.hi, 0.0};
}
Dd scaled(Dd a, int e) { return {std::ldexp(a.hi, e), std::ldexp(a.lo, e)}; }

// Residuals that cancel. The residual of the line at the doubles a and b,
// (y - a) - x b (about zero y - x b, a = 0), carries up to 2^-53 of the
// terms that cancel in it, |y - a| + |x b| (g02cbc forms y - (x b + a):
// |x b| + |x b + a|), besides its own rounding. Summed, the squares then
// carry up to 2^-52 sqrt(T rss) of it (by Cauchy's inequality), with
// T = sum w t^2 over those terms t: at most 2^-36 of rss while T <= 2^32 rss,
// that is while the terms are within 2^16 of the residuals in the mean
// square. Beyond that (x far from the origin beside a small spread, where a
// and b x are 3e8 times the residuals: rss came 2.3e-8 off; a line through
// Unix times with residuals of 1e-7, 5.8e-5) rss is formed again from the
// residuals carried further (see carried_rss). A plain rss of 0 beside
// terms that are not is formed again too: the residuals of a line through
// data that lie on it up to their own rounding can all round to 0.
bool residuals_cancel(double rss, double terms) { return terms > 0x1p32 * rss; }

// y - a - x b rounded once, (y - a) and x b carried exactly as pairs.
double carried_residual(double x, double y, double a, double b) {
    const double p = x * b;
    return (exact_sum(y, -a) - Dd{p, std::fma(x, b, -p)}).hi;
}

// rss of the least-squares line from residuals that cancel (in the units of
// the scaled data). The residuals e at the doubles a and b are formed in
// double-double, each rounded once; they are those of a line that differs
// from the least-squares one by the rounding of a and b (and of the means
// they come from), which puts into e a part along the model's columns, a
// constant (about the mean) and a multiple of x - xbar (about zero of x),
// of some 2^-53 sqrt(T / W) in each: squared, some 2^-106 T, which at
// residuals 1e-12 of the terms is 1e-8 of rss, and all of it for data on a
// line up to their rounding. That part is taken out, as in a step of
// refinement: m = sum w e / W, g = sum w (x - xbar)(e - m) / Sxx, and
// rss = sum w (e - m - g (x - xbar))^2.
double carried_rss(bool about_mean, Integer n, const LineData &d, const LineSums &s, double a, double b) {
    const double *wt = d.wt;
    const auto un = static_cast<std::size_t>(n);
    auto counted = [&](std::size_t i) { return wt == nullptr || wt[i] != 0.0; };
    auto weight = [&](std::size_t i) { return wt == nullptr ? 1.0 : d.wv(i); };
    auto centred = [&](std::size_t i) { return about_mean ? s.dx(d.xv(i)) : d.xv(i); };
    double m = 0.0, g = 0.0, sum = 0.0;
    if (about_mean) {
        for (std::size_t i = 0; i < un; ++i)
            if (counted(i)) m += weight(i) * carried_residual(d.xv(i), d.yv(i), a, b);
        m /= s.sw;
    }
    for (std::size_t i = 0; i < un; ++i)
        if (counted(i)) g += weight(i) * centred(i) * (carried_residual(d.xv(i), d.yv(i), a, b) - m);
    g /= s.sxx;
    for (std::size_t i = 0; i < un; ++i) {
        if (!counted(i)) continue;
        const double r = (carried_residual(d.xv(i), d.yv(i), a, b) - m) - g * centred(i);
        sum += weight(i) * r * r;
    }
    return sum;
}

// Exact sums of products of up to three doubles, in fixed point: bit k of
// the accumulator stands for 2^(kBase + k). A double is M 2^E with an
// integer M < 2^53 and E >= -1126, so a product of three is at least
// 2^-3378, and (all data finite) below 2^(3 1024 + 31) summed over 2^31
// terms.
constexpr int kBase = -3392;
constexpr int kAccLimbs = 104;  // 64-bit limbs, up to 2^3264
using Limb = std::uint64_t;
using Wide = unsigned __int128;

struct Accumulator {
    Limb pos[kAccLimbs] = {}, neg[kAccLimbs] = {};
    // Adds w p q (w >= 0).
    void add(double w, double p, double q) {
        if (w == 0.0 || p == 0.0 || q == 0.0) return;
        int ew = 0, ep = 0, eq = 0;
        const auto mw = static_cast<Limb>(std::ldexp(std::frexp(w, &ew), 53));
        const auto mp = static_cast<Limb>(std::ldexp(std::frexp(std::fabs(p), &ep), 53));
        const auto mq = static_cast<Limb>(std::ldexp(std::frexp(std::fabs(q), &eq), 53));
        const Wide wp = static_cast<Wide>(mw) * mp;
        const Wide low = static_cast<Wide>(static_cast<Limb>(wp)) * mq;
        const Wide high = static_cast<Wide>(static_cast<Limb>(wp >> 64)) * mq + (low >> 64);
        const Limb part[3] = {static_cast<Limb>(low), static_cast<Limb>(high), static_cast<Limb>(high >> 64)};
        const int bit = ew + ep + eq - 3 * 53 - kBase;
        const int k = bit / 64, sh = bit % 64;
        Limb *acc = (p < 0.0) != (q < 0.0) ? neg : pos;
        Limb shifted[4] = {part[0] << sh, part[1] << sh, part[2] << sh, 0};
        if (sh != 0) {
            shifted[1] |= part[0] >> (64 - sh);
            shifted[2] |= part[1] >> (64 - sh);
            shifted[3] = part[2] >> (64 - sh);
        }
        Limb carry = 0;
        int i = 0;
        for (; i < 4 && k + i < kAccLimbs; ++i) {
            const Wide t = static_cast<Wide>(acc[k + i]) + shifted[i] + carry;
            acc[k + i] = static_cast<Limb>(t);
            carry = static_cast<Limb>(t >> 64);
        }
        for (int j = k + i; carry != 0 && j < kAccLimbs; ++j) carry = ++acc[j] == 0 ? 1 : 0;
    }
};

// A signed integer of at most Cap 64-bit limbs, d[0 .. n) times 2^(64 lo)
// (times a power of two that the caller keeps). Every one here lies in
// limbs from 0 up: a settled sum within kAccLimbs + 1, a product of two
// within twice that and one more, of four within twice that again.
template <int Cap>
struct Big {
    bool neg = false;
    int lo = 0, n = 0;
    Limb d[Cap];
    void trim() {
        while (n > 0 && d[n - 1] == 0) --n;
        int z = 0;
        while (z < n && d[z] == 0) ++z;
        if (z > 0) {
            for (int i = z; i < n; ++i) d[i - z] = d[i];
            n -= z, lo += z;
        }
        if (n == 0) neg = false, lo = 0;
    }
    Limb at(int k) const { return k >= lo && k < lo + n ? d[k - lo] : Limb{0}; }
};
constexpr int kSum = kAccLimbs + 1, kPair = 2 * kSum + 1, kQuad = 2 * kPair + 1;

// r = a + b, or a - b with minus (r distinct from a and b).
template <int A, int B, int R>
void add(const Big<A> &a, const Big<B> &b, Big<R> &r, bool minus = false) {
    const bool bneg = b.n != 0 && b.neg != minus;
    const int bottom = std::min(a.n == 0 ? b.lo : a.lo, b.n == 0 ? a.lo : b.lo);
    const int top = std::max(a.lo + a.n, b.lo + b.n);
    r.lo = bottom;
    r.n = top - bottom + 1;
    if (a.n == 0 || b.n == 0 || a.neg == bneg) {
        Limb carry = 0;
        for (int k = bottom; k <= top; ++k) {
            const Wide t = static_cast<Wide>(a.at(k)) + b.at(k) + carry;
            r.d[k - bottom] = static_cast<Limb>(t);
            carry = static_cast<Limb>(t >> 64);
        }
        r.neg = a.n != 0 ? a.neg : bneg;
    } else {
        // The larger magnitude less the smaller, with its sign.
        int order = 0;
        for (int k = top - 1; k >= bottom && order == 0; --k)
            if (a.at(k) != b.at(k)) order = a.at(k) < b.at(k) ? -1 : 1;
        Limb borrow = 0;
        for (int k = bottom; k <= top; ++k) {
            const Limb u = order >= 0 ? a.at(k) : b.at(k), v = order >= 0 ? b.at(k) : a.at(k);
            r.d[k - bottom] = u - v - borrow;
            borrow = (u < v || (u == v && borrow != 0)) ? 1 : 0;
        }
        r.neg = order >= 0 ? a.neg : bneg;
    }
    r.trim();
}

// r = pos - neg of an accumulator.
void settle(const Accumulator &acc, Big<kSum> &r) {
    Big<kAccLimbs> p, q;
    p.n = q.n = kAccLimbs;
    for (int i = 0; i < kAccLimbs; ++i) p.d[i] = acc.pos[i], q.d[i] = acc.neg[i];
    p.trim(), q.trim();
    add(p, q, r, true);
}

// r = a b (r distinct from a and b).
template <int A, int B, int R>
void multiply(const Big<A> &a, const Big<B> &b, Big<R> &r) {
    r.n = a.n + b.n;
    r.lo = a.lo + b.lo;
    r.neg = a.neg != b.neg;
    for (int i = 0; i < r.n; ++i) r.d[i] = 0;
    for (int i = 0; i < a.n; ++i) {
        Limb carry = 0;
        for (int j = 0; j < b.n; ++j) {
            const Wide t = static_cast<Wide>(a.d[i]) * b.d[j] + r.d[i + j] + carry;
            r.d[i + j] = static_cast<Limb>(t);
            carry = static_cast<Limb>(t >> 64);
        }
        r.d[i + b.n] = carry;
    }
    r.trim();
}

// a b - c d.
template <int A, int R>
void difference_of_products(const Big<A> &a, const Big<A> &b, const Big<A> &c, const Big<A> &d, Big<R> &r) {
    Big<2 * A> ab, cd;
    multiply(a, b, ab);
    multiply(c, d, cd);
    add(ab, cd, r, true);
}

// a as m 2^e with m a double-double in [1, 2^64) (to 2^-128), a != 0.
template <int A>
Dd leading(const Big<A> &a, int *e) {
    auto limb = [](Limb v) { return quick_sum(static_cast<double>(v >> 11 << 11), static_cast<double>(v & 2047)); };
    Dd m = limb(a.d[a.n - 1]);
    if (a.n >= 2) m = m + scaled(limb(a.d[a.n - 2]), -64);
    if (a.n >= 3) m = m + scaled(limb(a.d[a.n - 3]), -128);
    *e = 64 * (a.lo + a.n - 1);
    return a.neg ? -m : m;
}

// num / den (den != 0) as m 2^e, m a double-double near 1.
template <int A, int B>
Dd quotient(const Big<A> &num, const Big<B> &den, int *e) {
    if (num.n == 0) {
        *e = 0;
        return {};
    }
    int en = 0, ed = 0;
    const Dd q = leading(num, &en) / leading(den, &ed);
    *e = en - ed;
    return q;
}

// The line of mixed scales: where the x of positive weight fall into a
// near group and a far one (x = 1 .. 5 beside 1e12, or beside 1e15 twice,
// or beside 1e20 and -1e20), the far ones fix the slope, and the sums lose
// the rest: the intercept ybar - b xbar cancels to nothing (the mean sits
// among or next to the far points, the more so where they are heavy), and
// the residuals y - a - b x of the far ones carry the rounding of b x, or
// the deviations from the mean that of the mean, either of which can
// exceed all the near ones hold. Likewise where the largest weight exceeds
// 2^53 times the smallest positive one: the heavy observations' residuals
// then carry roundings that, weighted, can exceed everything the light
// ones hold (weights 1e308, 1e308, 1, 1, ... gave rss 5e276 for 0.82);
// and where x or y differ only in their last bits (last_bits_only).
// No order of rotations or choice of centre keeps every such case: what
// the far ones leave when they cancel one another (1e20 beside -1e20) is
// carried by products far below their rounding. Such a line is formed
// from the exact sums W = sum w, X = sum w x, Y = sum w y, XX = sum w x^2,
// XY = sum w x y and YY = sum w y^2 (products of doubles summed in a fixed
// point wide enough for any of them) and the exact determinants
// Dxx = W XX - X^2, Dxy = W XY - X Y, Dyy = W YY - Y^2: b = Dxy / Dxx,
// a = (XX Y - X XY) / Dxx and rss = (Dyy Dxx - Dxy^2) / (W Dxx) (about
// zero b = XY / XX and rss = (YY XX - XY^2) / XX), each quotient to
// 2^-100 before the rounding: the least-squares line of the data as
// given. The data enter unscaled (x, y and the weights as the caller
// passed them), and a and b come in the caller's units.
// rss is kept, in the units of the scaled data, as rss 2^(2 e): the
// residuals of the near ones can be so much smaller than the data (scaled
// to magnitudes near 1) that their squares underflow.
struct ExactLine {
    bool used = false;
    Dd a, b;
    double rss = 0.0;
    int e = 0;
};

// The observation nearest the origin in x among those of positive
// weight, or n where there is none.
std::size_t nearest_origin(Integer n, const LineData &d) {
    const auto un = static_cast<std::size_t>(n);
    std::size_t near = un;
    for (std::size_t i = 0; i < un; ++i) {
        if (d.wt != nullptr && d.wt[i] == 0.0) continue;
        if (near == un || std::fabs(d.x[i]) < std::fabs(d.x[near])) near = i;
    }
    return near;
}

// True where the x of positive weight spread over scales the sums cannot
// hold at once, measured by the distances from the observation nearest the
// origin (about zero: from the origin): where the farthest lies more than
// 2^26 times as far as half of them (their median below 2^k, the farthest
// beyond 2^(k + 26)), or where they fall into two groups, all of one more
// than 2^26 times as far as any of the other (or, where the near group
// holds that observation's x alone, as that x is from the origin). The
// groups are found from the binary exponents of the distances: two
// occupied exponents with none in between that differ by 26 or more.
bool spread_over_scales(bool about_mean, Integer n, const LineData &d) {
    const auto un = static_cast<std::size_t>(n);
    const std::size_t near = nearest_origin(n, d);
    if (near == un) return false;
    const double xr = about_mean ? d.x[near] : 0.0;
    auto counted = [&](std::size_t i) { return d.wt == nullptr || d.wt[i] != 0.0; };
    constexpr int kLow = -1080, kBins = 2112;  // frexp exponents of positive doubles: -1073 .. 1024
    std::uint32_t count[kBins] = {};
    std::size_t zero = 0, total = 0;
    double farthest = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
        if (!counted(i)) continue;
        ++total;
        const double dist = std::fabs(d.x[i] - xr);
        if (!(dist <= std::numeric_limits<double>::max())) return false;  // not finite: the sums stand
        if (dist == 0.0) {
            ++zero;
            continue;
        }
        farthest = std::fmax(farthest, dist);
        int k = 0;
        std::frexp(dist, &k);
        ++count[k - kLow];
    }
    // The median: the ceil(total / 2)-th smallest distance, below 2^k.
    std::size_t below = zero;
    for (int b = 0; b < kBins && below < (total + 1) / 2; ++b) {
        below += count[b];
        if (below >= (total + 1) / 2 && farthest > std::ldexp(1.0, b + kLow + 26)) return true;
    }
    // Whether every distance of 2^(split - 1) or more exceeds 2^26 times
    // every one below it (or, with none below, times |xr|).
    auto far_enough = [&](int split) {
        double near_max = 0.0, far_min = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < un; ++i) {
            if (!counted(i)) continue;
            const double dist = std::fabs(d.x[i] - xr);
            if (dist >= std::ldexp(1.0, split - 1))
                far_min = std::fmin(far_min, dist);
            else
                near_max = std::fmax(near_max, dist);
        }
        if (near_max == 0.0) near_max = std::fabs(xr);
        return near_max > 0.0 && far_min > 0x1p26 * near_max;
    };
    int last = kLow - 100;
    for (int b = 0; b < kBins; ++b) {
        if (count[b] == 0) continue;
        const int k = b + kLow;
        if (k - last >= 26 && far_enough(k)) return true;
        last = k;
    }
    return false;
}

// The rule the line of mixed scales was first taken by: the observation of
// the largest w (x - xbar)^2 (about zero w x^2) lies farther out than 2^26
// times the spread of the others (about zero: their largest |x|); the
// spread must not be 0, so that an observation set alone against equal
// others, a leverage of 1 as in x = 1, 1, 1, 2, keeps the sums.
bool single_outlier(bool about_mean, Integer n, const LineData &d, const LineSums &s) {
    const double *wt = d.wt;
    const auto un = static_cast<std::size_t>(n);
    auto counted = [&](std::size_t i) { return wt == nullptr || wt[i] != 0.0; };
    std::size_t out = un;
    double big = -1.0;
    for (std::size_t i = 0; i < un; ++i) {
        if (!counted(i)) continue;
        const double dx = about_mean ? s.dx(d.xv(i)) : d.xv(i);
        const double q = (wt == nullptr ? 1.0 : d.wv(i)) * dx * dx;
        if (q > big) big = q, out = i;
    }
    if (out == un) return false;
    double lo = 0.0, hi = 0.0, far = 0.0;
    bool first = true;
    for (std::size_t i = 0; i < un; ++i) {
        if (!counted(i) || i == out) continue;
        const double xi = d.xv(i);
        if (first) lo = hi = xi, first = false;
        lo = std::fmin(lo, xi), hi = std::fmax(hi, xi);
        far = std::fmax(far, std::fabs(xi));
    }
    if (first) return false;
    const double xo = d.xv(out);
    const double spread = about_mean ? hi - lo : far;
    const double distance = about_mean ? std::fmax(std::fabs(xo - lo), std::fabs(xo - hi)) : std::fabs(xo);
    return spread > 0.0 && distance > 0x1p26 * spread;
}

ExactLine exact_line(bool about_mean, Integer n, const LineData &d, const LineSums &s) {
    ExactLine r;
    const double *wt = d.wt;
    const auto un = static_cast<std::size_t>(n);
    if (!s.finite) return r;
    if (!single_outlier(about_mean, n, d, s) && !spread_over_scales(about_mean, n, d) && !disparate_weights(n, wt) &&
        !clustered(about_mean, n, d))
        return r;

    Accumulator sw, sx, sy, sxx, sxy, syy;
    for (std::size_t i = 0; i < un; ++i) {
        const double w = wt == nullptr ? 1.0 : wt[i];
        if (w == 0.0) continue;
        const double x = d.x[i], y = d.y[i];
        sxx.add(w, x, x);
        sxy.add(w, x, y);
        syy.add(w, y, y);
        if (!about_mean) continue;
        sw.add(w, 1.0, 1.0);
        sx.add(w, x, 1.0);
        sy.add(w, y, 1.0);
    }
    Big<kSum> bxx, bxy, byy;
    settle(sxx, bxx), settle(sxy, bxy), settle(syy, byy);
    // The results in the caller's units as m 2^k; rss then in those of the
    // scaled data, by 2^(2 ey - ew).
    int kb = 0, ka = 0, kr = 0;
    Dd mb, ma, mr;
    if (about_mean) {
        Big<kSum> bw, bx, by;
        settle(sw, bw), settle(sx, bx), settle(sy, by);
        Big<kPair> dxx, dxy, dyy;
        difference_of_products(bw, bxx, bx, bx, dxx);
        if (dxx.n == 0) return r;
        difference_of_products(bw, bxy, bx, by, dxy);
        difference_of_products(bw, byy, by, by, dyy);
        mb = quotient(dxy, dxx, &kb);
        double common = 0.0;
        if (all_equal(n, d.y, wt, &common)) {
            // y all equal: b = 0 and a is that value, exactly (the
            // quotient below carries it to 2^-100 only).
            ma = {common, 0.0};
        } else {
            Big<kPair> na;
            difference_of_products(bxx, by, bx, bxy, na);
            ma = quotient(na, dxx, &ka);
        }
        // rss: (Dyy Dxx - Dxy^2) / (W Dxx), of 4 and 3 factors of 2^kBase.
        Big<kQuad> num, den;
        difference_of_products(dyy, dxx, dxy, dxy, num);
        multiply(bw, dxx, den);
        mr = quotient(num, den, &kr);
        kr += kBase;
    } else {
        if (bxx.n == 0) return r;
        mb = quotient(bxy, bxx, &kb);
        Big<kPair> num;
        difference_of_products(byy, bxx, bxy, bxy, num);
        mr = quotient(num, bxx, &kr);
        kr += kBase;
    }
    r.used = true;
    r.b = scaled(mb, kb);
    r.a = scaled(ma, ka);
    if (mr.hi != 0.0) {
        // rss = mr 2^(kr + 2 ey - ew) = sum 2^(2 e) with sum in [1/2, 2^64).
        const int k = kr + 2 * d.ey - d.ew;
        r.e = k >= 0 ? k / 2 : -((-k + 1) / 2);
        r.rss = std::ldexp(mr.hi, k - 2 * r.e);
    }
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
// that fails (the beta deviate leaves the normal numbers, so the t
// deviate lies beyond about 1e150 or overflows) the value it stopped at
// would give far too short a deviate, so the deviate is taken as infinite
// instead.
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
    const ExactLine exact = exact_line(about_mean, n, data, s);
    const double slope = s.finite ? s.sxy / s.sxx : kNaN;
    const double intercept = about_mean ? s.ybar - slope * s.xbar : 0.0;
    *b = exact.used ? exact.b.hi : std::ldexp(slope, ex - ey);
    if (about_mean) {
        *a = exact.used ? exact.a.hi : std::ldexp(intercept, -ey);
    } else {
        *err_b = std::ldexp(s.sxx, ew - 2 * ex);
    }
    const double dof = residual_df(about_mean, n, wt != nullptr, std::ldexp(s.sw, ew), fail, name);
    *df = dof;
    if (dof == 0.0) return;
    // The degrees of freedom in the units of the weights as they entered.
    const double dof_w = ew == 0 ? dof : s.sw - std::ldexp(about_mean ? 2.0 : 1.0, -ew);

    double sum = 0.0, terms = 0.0;
    const auto un = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < un; ++i) {
        const double w = wt != nullptr ? data.wv(i) : 1.0;
        if (wt != nullptr && wt[i] == 0.0) continue;
        const double ya = about_mean ? data.yv(i) - intercept : data.yv(i), xb = data.xv(i) * slope;
        const double e = ya - xb, t = std::fabs(ya) + std::fabs(xb);
        sum += wt != nullptr ? w * e * e : e * e;
        terms += wt != nullptr ? w * t * t : t * t;
    }
    if (!exact.used && residuals_cancel(sum, terms)) sum = carried_rss(about_mean, n, data, s, intercept, slope);
    // From the exact line rss is sum 2^(2 e) (e = 0 otherwise).
    const int e = exact.used ? exact.e : 0;
    if (exact.used) sum = exact.rss;
    *rss = std::ldexp(sum, 2 * e + ew - 2 * ey);
    if (exact.used) {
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

    const ExactLine exact = exact_line(about_mean, n, data, s);  // as in g02cac
    const double slope = s.finite ? s.sxy / s.sxx : kNaN;
    const double intercept = about_mean ? s.ybar - slope * s.xbar : 0.0;
    const auto un = static_cast<std::size_t>(n);
    double sum = 0.0, terms = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
        if (exact.used) {
            // From the exact line, in the caller's units and in
            // double-double from its a and b (to 2^-100), so that the
            // residual of a far observation does not carry the rounding of
            // b x.
            const Dd fitted = exact.a + exact.b * Dd{x[i], 0.0};
            yhat[i] = fitted.hi;
            res[i] = (Dd{y[i], 0.0} - fitted).hi;
            continue;
        }
        const double xb = data.xv(i) * slope;
        const double fitted = about_mean ? xb + intercept : xb;
        const double resid = data.yv(i) - fitted, t = std::fabs(xb) + std::fabs(fitted);
        yhat[i] = std::ldexp(fitted, -ey);
        res[i] = std::ldexp(resid, -ey);
        const double w = wt != nullptr ? data.wv(i) : 1.0;
        if (wt != nullptr && wt[i] == 0.0) continue;
        sum += wt != nullptr ? w * resid * resid : resid * resid;
        terms += wt != nullptr ? w * t * t : t * t;
    }
    if (!exact.used && residuals_cancel(sum, terms)) {
        // As in g02cac; the residuals y - a - b x at the line returned, each
        // rounded once.
        for (std::size_t i = 0; i < un; ++i)
            res[i] = std::ldexp(carried_residual(data.xv(i), data.yv(i), intercept, slope), -ey);
        sum = carried_rss(about_mean, n, data, s, intercept, slope);
    }
    const int e = exact.used ? exact.e : 0;  // rss = sum 2^(2 e), as in g02cac
    if (exact.used) sum = exact.rss;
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
        if (exact.used) {
            yml[i] = yhat[i] - std::ldexp(em, -ey);
            ymu[i] = yhat[i] + std::ldexp(em, -ey);
            yl[i] = yhat[i] - std::ldexp(ep, -ey);
            yu[i] = yhat[i] + std::ldexp(ep, -ey);
        } else {
            const double fitted = about_mean ? data.xv(i) * slope + intercept : data.xv(i) * slope;
            yml[i] = std::ldexp(fitted - em, -ey);
            ymu[i] = std::ldexp(fitted + em, -ey);
            yl[i] = std::ldexp(fitted - ep, -ey);
            yu[i] = std::ldexp(fitted + ep, -ey);
        }
        // Weight 0 gives leverage 0 even where hi overflows.
        h[i] = wt == nullptr ? hi : wt[i] == 0.0 ? 0.0 : data.wv(i) * hi;
    }
    if (mean_square == 0.0) return zor::report(fail, name, ZW_RMS_EQ_ZERO);
    zor::report_success(fail, name);
}
