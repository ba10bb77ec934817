// Weighted summary statistics of a sample (g01aac) in three passes.
//
// The first pass takes the extremes. The values are then worked on times
// 2^-e and the weights times 2^-f, e and f the exponents of the largest
// |x| and the largest weight (frexp), so that both lie below 1 in
// magnitude: powers of two change no bit of a normal number, and the sums
// below (of up to fourth powers of the deviations, times a weight, and of
// products of two weights) can neither overflow nor underflow where the
// statistics are representable. The mean and sd are scaled back by 2^e,
// wsum by 2^f; var = r M2 is free of f, and skew and kurt of both.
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
// stamps 1.7e9 + 0.001 i put sd 7e-5 off. A scaled weighted deviation of
// at most tiny = (smallest normal)^(1/4) adds nothing to the sums of
// powers, so that its fourth power cannot underflow into denormals;
// unscaled, that is a weighted deviation below 2^-255.5 of 2^(e+f), the
// same share of the data's scale whatever its size. It still counts in the
// sum of deviations, which makes the mean: of 1e308, -1e308 and 0.5 that
// is 1/6 (to the spacing of denormals times 2^e).
//
// A NaN observation of positive weight leaves every moment undefined: the
// mean, sd, skew and kurt come out NaN through the arithmetic, and xmin
// and xmax are made NaN as well (comparisons with NaN would skip it). An
// infinite value (or weight) leaves the data unscaled (e = 0, f = 0): the
// arithmetic then gives what the header states.
#include <cmath>
#include <limits>

#include "frame/compensated_sum.h"
#include "frame/report.h"
#include "zorvane/g01.h"
#include "zorvane/x02.h"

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
    Integer count = n, first = 0;
    double w0 = 1.0, wmax = 0.0;
    if (wt != nullptr) {
        count = 0;
        for (Integer i = 0; i < n; ++i) {
            // Written so that a NaN weight is refused with the negative ones.
            if (!(wt[i] >= 0.0)) {
                *nvalid = 0;
                char label[32];
                zor::format_text(label, sizeof label, "wt[%3ld]", i);
                zor::report(fail, name, ZE_REAL_ARG_LT, label, "0", label, wt[i]);
                return;
            }
            if (wt[i] == 0.0) continue;
            if (count == 0) first = i, w0 = wt[i];
            if (wt[i] > wmax) wmax = wt[i];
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

    // Third pass: the sums of w d^k about m1.
    const double tiny = std::sqrt(std::sqrt(x02akc()));
    zor::CompensatedSum s1, s2, s3, s4;
    for (Integer i = first; i < n; ++i) {
        const double w = weight(i);
        if (w == 0.0) continue;
        const double d = value(i) - m1;
        const double t = d * w;
        s1.add(t);
        if (std::fabs(t) <= tiny) continue;
        const double t2 = t * d, t3 = t2 * d;
        s2.add(t2);
        s3.add(t3);
        s4.add(t3 * d);
    }
    const double a1 = s1.value(), a2 = s2.value(), a3 = s3.value(), a4 = s4.value();
    // delta a1 <= a2 (Cauchy-Schwarz), so it overflows only beside a2 = Inf,
    // which then stands; an infinite m1 (an infinite value) is the mean.
    const double delta = a1 / sum_w;
    const double m2 = std::isfinite(a2) ? a2 - delta * a1 : a2;
    const double m3 = (a3 - 3.0 * delta * a2) + 2.0 * delta * delta * a1;
    const double m4 = ((a4 - 4.0 * delta * a3) + 6.0 * delta * delta * a2) - 3.0 * delta * delta * delta * a1;
    m = std::isfinite(m1) ? m1 + delta : m1;
    if (has_nan) lo = hi = std::numeric_limits<double>::quiet_NaN();
    *mean = std::ldexp(m, e), *wsum = std::ldexp(sum_w, f), *xmin = lo, *xmax = hi;
    if (!(m2 <= 0.0)) {
        const double r = sum_w / q;
        const double var = r * m2;
        const double s = std::sqrt(var);
        *sd = std::ldexp(s, e);
        *skew = m3 * r / (s * var);
        *kurt = m4 * r / (var * var) - 3.0;
    }
    zor::report_success(fail, name);
}
