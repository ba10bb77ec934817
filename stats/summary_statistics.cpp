// Weighted summary statistics of a sample (g01aac) in one pass.
//
// Each observation of positive weight w updates the mean and the running
// sums M2, M3 and M4 of the second, third and fourth powers of the
// deviations about the current mean (t = w d (d - delta), delta the change
// of the mean), and the pair sum Q = W^2 - sum w^2, so that at the end
// r = W / Q is 1/(n - 1) for unit weights and
//   var = r M2, skew = r M3 / sd^3, kurt = r M4 / var^2 - 3.
// A weighted deviation at most tiny = (smallest normal)^(1/4) is taken as 0,
// so that its fourth power cannot underflow into denormals.
//
// A NaN observation of positive weight leaves every moment undefined: the
// mean, sd, skew and kurt come out NaN through the arithmetic, and xmin
// and xmax are made NaN as well (comparisons with NaN would skip it).
#include <cmath>
#include <limits>

#include "frame/report.h"
#include "zorvane/g01.h"
#include "zorvane/x02.h"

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
    double w0 = 1.0;
    if (wt != nullptr) {
        count = 0;
        for (Integer i = 0; i < n; ++i) {
            if (!(wt[i] >= 0.0)) {
                *nvalid = 0;
                char label[32];
                zor::format_text(label, sizeof label, "wt[%3ld]", i);
                zor::report(fail, name, ZE_REAL_ARG_LT, label, "0", label, wt[i]);
                return;
            }
            if (wt[i] == 0.0) continue;
            if (count == 0) first = i, w0 = wt[i];
            ++count;
        }
    }
    *nvalid = count;
    if (count == 0) return zor::report(fail, name, ZE_CASES_ZERO);

    double m = x[first], lo = x[first], hi = x[first], sum_w = w0;
    bool has_nan = std::isnan(x[first]);
    *sd = 0.0, *skew = 0.0, *kurt = 0.0;
    *mean = m, *wsum = sum_w, *xmin = lo, *xmax = hi;
    if (count == 1) return zor::report(fail, name, ZE_CASES_ONE);

    const double tiny = std::sqrt(std::sqrt(x02akc()));
    double m2 = 0.0, m3 = 0.0, m4 = 0.0, q = 0.0;
    for (Integer i = first + 1; i < n; ++i) {
        const double w = wt != nullptr ? wt[i] : 1.0;
        if (w == 0.0) continue;
        const double xi = x[i];
        if (xi < lo) lo = xi;
        if (xi > hi) hi = xi;
        if (std::isnan(xi)) has_nan = true;
        q = q + 2.0 * sum_w * w;
        sum_w = sum_w + w;
        const double d = xi - m;
        double t = d * w;
        if (std::fabs(t) <= tiny) t = 0.0;
        const double delta = t / sum_w;
        t = (d - delta) * t;
        m4 = m4 + t * (d * d - 3.0 * t / sum_w) + (6.0 * m2 * delta - 4.0 * m3) * delta;
        m3 = m3 + (d - 2.0 * delta) * t - 3.0 * m2 * delta;
        m2 = m2 + t;
        m = m + delta;
    }
    if (has_nan) lo = hi = std::numeric_limits<double>::quiet_NaN();
    *mean = m, *wsum = sum_w, *xmin = lo, *xmax = hi;
    if (!(m2 <= 0.0)) {
        const double r = sum_w / q;
        const double var = r * m2;
        const double s = std::sqrt(var);
        *sd = s;
        *skew = m3 * r / (s * var);
        *kurt = m4 * r / (var * var) - 3.0;
    }
    zor::report_success(fail, name);
}
