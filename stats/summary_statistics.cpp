// Weighted summary statistics of a sample (g01aac) in three passes.
//
// The first pass takes the extremes. The values are then worked on times
// 2^-e and the weights times 2^-f, e and f the exponents of the largest
// |x| and the largest weight (frexp), so that both lie below 1 in
// magnitude: powers of two change no bit of a normal number, and the sums
// below (of up to fourth powers of the deviations, times a weight, and of
// products of two weights) can neither overflow nor underflow where the
// statistics are representable. The mean and sd are scaled back by 2^e
// (sd also by the 2^g of the deviations, below), wsum by 2^f; var = r M2
// is free of f, and skew and kurt of all three.
//
// The second pass takes the sum of weights W, the pair sum
// Q = W^2 - sum w^2 = sum 2 W_(i-1) w_i (so that r = W / Q is 1/(n - 1) for
// unit weights; both sums carried with their rounding errors, all terms
// positive, so that r keeps full precision over any number of weights) and
// a first mean m1 = x0 + sum w (x - x0) / W about the first counting value
// x0 (values that are all equal give that value, their deviations 0; an
// infinite x0 is replaced by 0). The third pass sums the powers w d^k of
// the deviations d = x - m1, each sum carried with its rounding errors, and
// the moments about the mean
// m = m1 + delta, delta = sum w d / W, follow exactly from them:
//   M2 = S2 - delta S1, M3 = S3 - 3 delta S2 + 2 delta^2 S1,
//   M4 = S4 - 4 delta S3 + 6 delta^2 S2 - 3 delta^3 S1,
// with var = r M2, skew = r M3 / sd^3, kurt = r M4 / var^2 - 3. Each
// deviation is rounded once, relative to itself, and the sums lose nothing
// to the length or the order of the data, so sd keeps about full precision
// however far the data lie from zero; a running mean updated value by value
// carries the rounding of |mean| at every step instead, and on 10^6 time
// stamps 1.7e9 + 0.001 i put sd 7e-5 off. In the third pass the deviations
// are worked on times 2^-g, g the exponent of the largest (from the
// extremes), so that their powers keep their digits however small the
// spread beside the level; where the weights of the values that make the
// spread are light beside the largest weight (one of 1e100 beside ones),
// the sum of squares falls below 2^-500 and the pass is taken again with
// the weights times a power of two that brings it near 1. No deviation is
// dropped for its size: however light its weight, it counts in every sum
// (down to weights 2^-1022 of the largest, which keep the precision of
// denormal numbers). The mean of 1e308, -1e308 and 0.5 is 1/6 to the
// spacing of denormals times 2^e.
//
// A NaN observation of positive weight leaves every moment undefined: the
// mean, sd, skew and kurt come out NaN through the arithmetic, and xmin
// and xmax are made NaN as well (comparisons with NaN would skip it). An
// infinite value leaves the data unscaled (e = 0, g = 0): the arithmetic
// then gives what the header states. An infinite weight is refused with
// the NaN and negative ones: it would make the mean NaN.
#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/compensated_sum.h"
#include "frame/report.h"
#include "zorvane/g01.h"

namespace {

// The exponent e of a finite positive m = f 2^e, f in [0.5, 1), at least
// -1020 (a largest value among the denormals is brought below 1/2, so that
// 2^-e stays a double); 0 for 0, an infinity or NaN, which are left as they
// are. Values times 2^-e (exact, 2^-1024 as a denormal included) then lie
// below 1 in magnitude.
int unit_exponent(double m) noexcept {
    int e = 0;
    if (m > 0.0 && m <= std::numeric_limits<double>::max()) std::frexp(m, &e);
    return e < -1020 ? -1020 : e;
}

}  // namespace

extern "C" ZOR_API void g01aac(Integer n, const double x[], const double wt[], Integer *nvalid, double *mean,
                               double *sd, double *skew, double *kurt, double *xmin, double *xmax, double *wsum,
                               ZorError *fail) {
    static const char *const name = "g01aac";
    zor::clear_code(fail);
    if (n <= 0) {
        *nvalid = 0;
        zor::report(fail, name, ZE_INT_ARG_LE, "n", "0", "n", n);
        return;
    }
    Integer count = n, first = 0, heaviest = 0;
    double w0 = 1.0, wmax = 0.0;
    if (wt != nullptr) {
        count = 0;
        for (Integer i = 0; i < n; ++i) {
            // Written so that a NaN or infinite weight is refused with the
            // negative ones.
            if (!(wt[i] >= 0.0 && wt[i] <= std::numeric_limits<double>::max())) {
                *nvalid = 0;
                char label[32];
                zor::format_text(label, sizeof label, "wt[%3ld]", i);
                zor::report(fail, name, ZE_REAL_ARG_LT, label, "0", label, wt[i]);
                return;
            }
            if (wt[i] == 0.0) continue;
            if (count == 0) first = i, w0 = wt[i];
            if (wt[i] > wmax) wmax = wt[i], heaviest = i;
            ++count;
        }
    }
    *nvalid = count;
    if (count == 0) return zor::report(fail, name, ZE_CASES_ZERO);

    double lo = x[first], hi = x[first];
    *sd = 0.0, *skew = 0.0, *kurt = 0.0;
    *mean = lo, *wsum = w0, *xmin = lo, *xmax = hi;
    if (count == 1) return zor::report(fail, name, ZE_CASES_ONE);

    // First pass: the extremes, and with them the scale of the values.
    bool has_nan = std::isnan(x[first]);
    for (Integer i = first + 1; i < n; ++i) {
        if (wt != nullptr && wt[i] == 0.0) continue;
        const double xi = x[i];
        if (xi < lo) lo = xi;
        if (xi > hi) hi = xi;
        if (std::isnan(xi)) has_nan = true;
    }
    const int e = unit_exponent(std::fmax(std::fabs(lo), std::fabs(hi)));
    const int f = wt != nullptr ? unit_exponent(wmax) : 0;
    const double xs = std::ldexp(1.0, -e), ws = std::ldexp(1.0, -f);
    const auto value = [&](Integer i) { return e == 0 ? x[i] : x[i] * xs; };
    const auto weight = [&](Integer i) { return wt == nullptr ? 1.0 : f == 0 ? wt[i] : wt[i] * ws; };

    // Second pass: weight sums and the mean about x[first].
    double m = value(first), sum_w = weight(first);
    const double origin = std::isfinite(m) ? m : 0.0;  // infinity less itself would be NaN
    zor::CompensatedSum shifted, weights, pairs;
    shifted.add(sum_w * (m - origin));
    weights.add(sum_w);
    for (Integer i = first + 1; i < n; ++i) {
        const double w = weight(i);
        if (w == 0.0) continue;
        pairs.add(2.0 * sum_w * w);
        weights.add(w);
        sum_w = weights.value();
        shifted.add(w * (value(i) - origin));
    }
    const double q = pairs.value();
    const double m1 = origin + shifted.value() / sum_w;

    // Third pass: the sums of w d^k about a centre (m1 first), the
    // deviations times 2^-g (g the exponent of the largest |d|, from the
    // extremes) and the weights times 2^h, h = 0 first. A light weight
    // beside a heavy one keeps its share of every power however small the
    // ratio: where the sum of squares comes out below 2^-500 (the
    // deviations lie where the weights are light), the pass is taken again
    // with the weights times the power of two that brings it near 1, so
    // that no power that counts underflows.
    const double lo_scaled = e == 0 ? lo : lo * xs, hi_scaled = e == 0 ? hi : hi * xs;
    double a[4], centre = m1;
    int g = 0, h = 0;
    const auto powers = [&](double ds) {
        zor::CompensatedSum s1, s2, s3, s4;
        for (Integer i = first; i < n; ++i) {
            const double w = weight(i);
            if (w == 0.0) continue;
            const double d = g == 0 ? value(i) - centre : (value(i) - centre) * ds;
            const double t = h == 0 ? d * w : d * std::ldexp(w, h);
            const double t2 = t * d, t3 = t2 * d;
            s1.add(t);
            s2.add(t2);
            s3.add(t3);
            s4.add(t3 * d);
        }
        a[0] = s1.value(), a[1] = s2.value(), a[2] = s3.value(), a[3] = s4.value();
    };
    const auto third_pass = [&]() {
        g = unit_exponent(std::fmax(hi_scaled - centre, centre - lo_scaled));
        const double ds = std::ldexp(1.0, -g);
        h = 0;
        powers(ds);
        if (a[1] > 0.0 && a[1] < 0x1p-500) {
            // Weights times 2^h stay below 2^990, their sum below 2^1021.
            h = std::min(990, -std::ilogb(a[1]));
            powers(ds);
        }
    };
    third_pass();
    // M2 = S2 - S1^2 / W loses to cancellation what the centre's distance
    // from the mean puts into S2. About m1 that is m1's rounding, which a
    // weight heavier than 2^100 or so times the others magnifies beyond
    // the light observations' spread; the value of the largest weight,
    // where the mean then lies, serves as the centre instead (its own
    // deviation 0, the others' exact up to their rounding).
    const double shift = h == 0 ? a[0] / sum_w : std::ldexp(a[0] / sum_w, -h);
    if (std::isfinite(a[1]) && a[1] > 0.0 && !(a[1] - shift * a[0] > 0.5 * a[1]) &&
        std::isfinite(value(heaviest))) {
        centre = value(heaviest);
        third_pass();
    }
    const double a1 = a[0], a2 = a[1], a3 = a[2], a4 = a[3];
    // delta a1 <= a2 (Cauchy-Schwarz), so it overflows only beside a2 = Inf,
    // which then stands; an infinite m1 (an infinite value) is the mean.
    // delta is the shift of the mean in units of 2^g; a1 to a4 are in units
    // of 2^-h of the weights, and r with them.
    const double delta = h == 0 ? a1 / sum_w : std::ldexp(a1 / sum_w, -h);
    const double m2 = std::isfinite(a2) ? a2 - delta * a1 : a2;
    const double m3 = (a3 - 3.0 * delta * a2) + 2.0 * delta * delta * a1;
    const double m4 = ((a4 - 4.0 * delta * a3) + 6.0 * delta * delta * a2) - 3.0 * delta * delta * delta * a1;
    m = std::isfinite(centre) ? centre + (g == 0 ? delta : std::ldexp(delta, g)) : centre;
    if (has_nan) lo = hi = std::numeric_limits<double>::quiet_NaN();
    *mean = std::ldexp(m, e), *wsum = std::ldexp(sum_w, f), *xmin = lo, *xmax = hi;
    if (!(m2 <= 0.0)) {
        const double r = h == 0 ? sum_w / q : std::ldexp(sum_w / q, -h);
        const double var = r * m2;
        const double s = std::sqrt(var);
        *sd = std::ldexp(s, e + g);
        *skew = m3 * r / (s * var);
        *kurt = m4 * r / (var * var) - 3.0;
    }
    zor::report_success(fail, name);
}
