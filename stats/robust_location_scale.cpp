// Robust estimates of location and scale (g07dac): the median, the median
// absolute deviation from it and the standard deviation it estimates.
//
// The sample is sorted into the caller's y (m01cac). The k-th smallest
// absolute deviation, k = (n + 1)/2, is found without workspace by walking
// outward from the middle of the sorted values: the absolute deviations
// below the median grow downward from position k and those above it grow
// upward, so merging the two runs from the middle meets them in ascending
// order; the k-th taken is the median absolute deviation (for even n the
// lower of the two middle ones).
//
// The sort puts NaNs last; a sample holding one has no median, so the three
// estimates are NaN then. Infinities enter as values at the ends of the
// order: a value equal to the median, infinite or not, deviates from it by
// 0, and a median that is the midpoint of a finite and an infinite value
// lies infinitely far from both, so every deviation is infinite and so are
// mad and sigma (the limit as that value grows); -Inf and +Inf alike. -Inf
// and +Inf as the two middle values have no midpoint: the median is NaN,
// and so are mad and sigma.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/report.h"
#include "zorvane/g07.h"
#include "zorvane/m01.h"

namespace {

// The upper quartile of the standard normal distribution, as the scale
// factor is held: sigma = mad / kQuartile.
constexpr double kQuartile = 0.6744897501962756;

// The largest count m01cac sorts, which a failed sort is reported against.
constexpr Integer kSortLimit = 536870911;

// The mean of two sorted values, (hi + lo) / 2; where that sum overflows
// (both near the top of the range) the halves are added instead.
double midpoint(double lo, double hi) {
    const double m = (hi + lo) / 2.0;
    if (std::isinf(m) && std::isfinite(lo) && std::isfinite(hi)) return hi / 2.0 + lo / 2.0;
    return m;
}

// The deviation of the sorted value y from the median m, oriented so that
// it is not negative (y - m above the median, m - y below): 0 where y equals
// m, infinite ones included, where the difference would be NaN.
double deviation(double larger, double smaller) {
    return larger == smaller ? 0.0 : larger - smaller;
}

// The mad of a sample whose median is infinite: infinite when the median is
// the midpoint of a finite value and an infinity (even n, lo != hi), NaN
// when it is NaN; otherwise the walk below decides.
bool infinite_midpoint(double med, double lo, double hi) {
    return std::isinf(med) && lo != hi;
}

}  // namespace

extern "C" ZOR_API void g07dac(Integer n, const double x[], double y[], double *median, double *mad, double *sigma,
                               ZorError *fail) {
    static const char *const name = "g07dac";
    zor::clear_code(fail);
    if (n == 2) {
        if (x[1] < x[0]) {
            y[0] = x[1], y[1] = x[0];
        } else {
            y[0] = x[0], y[1] = x[1];
        }
        const double med = midpoint(y[0], y[1]);
        *median = med;
        *mad = infinite_midpoint(med, y[0], y[1]) ? HUGE_VAL : deviation(y[1], med);
        *sigma = *mad / kQuartile;
        return zor::report_success(fail, name);
    }
    if (n < 2) return zor::report(fail, name, ZE_INT_ARG_LE, "n", "1", "n", n);

    const auto un = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < un; ++i) y[i] = x[i];
    ZorError inner = zor::quiet_record();
    m01cac(y, static_cast<uint32_t>(n), Zor_SortAscending, &inner);
    if (inner.code != ZE_NOERROR) {
        char limit[16];
        zor::format_text(limit, sizeof limit, "%d", kSortLimit);
        return zor::report(fail, name, ZE_INT_ARG_GT, "n", limit, "n", n);
    }
    if (y[un - 1] != y[un - 1]) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        *median = nan, *mad = nan, *sigma = nan;
        return zor::report_success(fail, name);
    }

    const Integer k = (n + 1) / 2;
    double med = y[k - 1];
    const bool even = 2 * static_cast<std::int64_t>(k) == n;
    if (even) med = midpoint(y[k - 1], y[k]);
    if (std::isnan(med) || (even && infinite_midpoint(med, y[k - 1], y[k]))) {
        // -Inf and +Inf in the middle (no median), or a median infinitely
        // far from every value.
        *median = med;
        *mad = std::isnan(med) ? med : HUGE_VAL;
        *sigma = *mad / kQuartile;
        return zor::report_success(fail, name);
    }
    Integer lo = k, hi = k, passes = 0;
    double dlo = 0.0, dhi = 0.0;
    while (passes < k) {
        ++passes;
        if (dhi < dlo) {
            ++hi;
            if (hi > n) break;
            dhi = deviation(y[hi - 1], med);
        } else {
            --lo;
            if (lo <= 0) break;
            dlo = deviation(med, y[lo - 1]);
        }
    }
    const double d = dlo < dhi ? dlo : dhi;
    *median = med;
    *mad = d;
    *sigma = d / kQuartile;
    zor::report_success(fail, name);
}
