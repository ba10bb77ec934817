// The interpolating cubic spline with not-a-knot end conditions.
//
// The knots are the abscissae without the second and the last-but-one, so
// there are as many B-splines as points, each point lying inside the support
// of its own B-spline: the least-squares fit with unit weights then passes
// through every point. Once the abscissae are strictly increasing and
// finite, every test of the fit passes, so the inner call can fail only when
// memory runs out (reported as ZE_ALLOC_FAIL) or when the coefficients of
// finite data are not finite in floating point (reported as bad abscissae).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fitting/abscissa_scale.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e01.h"
#include "zorvane/e02.h"

namespace {
constexpr char kName[] = "e01bac";
}  // namespace

extern "C" ZOR_API void e01bac(Integer m, const double x[], const double y[], Zor_Spline *spline,
                               ZorError *fail) {
    if (m < 4) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "m", "4", "m", m);
        return;
    }
    const std::ptrdiff_t mm = m;
    for (std::ptrdiff_t r = 1; r < mm; ++r) {
        if (!(x[r - 1] < x[r])) {
            zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", r - 1, x[r - 1], "x", r, x[r]);
            return;
        }
    }
    // An infinite abscissa (only an end can be one now) has no place on a
    // scale: the pair at that end is named.
    if (std::isinf(x[0]) || std::isinf(x[mm - 1])) {
        const std::ptrdiff_t r = std::isinf(x[0]) ? 1 : mm - 1;
        zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", r - 1, x[r - 1], "x", r, x[r]);
        return;
    }

    zor::Scratch<double> weights(static_cast<std::size_t>(mm));
    if (!weights.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    for (std::ptrdiff_t r = 0; r < mm; ++r) weights[r] = 1.0;

    // The knot count m+4 must fit the record's Integer.
    zor::Buffer<double> knots;
    if (m <= INT32_MAX - 4) knots = zor::Buffer<double>(static_cast<std::size_t>(mm) + 4);
    if (m > INT32_MAX - 4 || !knots.ok()) {
        spline->lamda = nullptr;
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *lamda = knots.release();
    spline->lamda = lamda;
    spline->n = m + 4;
    // The fit writes the end knots too, but not when it fails before that:
    // the array the caller gets back is then whole all the same.
    for (std::ptrdiff_t i = 0; i < 4; ++i) {
        lamda[i] = x[0];
        lamda[mm + i] = x[mm - 1];
    }
    for (std::ptrdiff_t i = 4; i < mm; ++i) lamda[i] = x[i - 2];

    ZorError inner = zor::quiet_record();
    double rss;
    e02bac(m, x, y, weights.data(), &rss, spline, &inner);
    if (inner.code == ZE_SW_COND_FAIL) {
        // Finite data whose spline has no finite coefficients in floating
        // point: a spacing too small against the range to be formed even
        // after scaling, or values near the overflow threshold. The closest
        // pair of abscissae is named.
        double relative;
        const std::ptrdiff_t r = zor::fitting::closest_pair(x, mm, &relative);
        zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", r - 1, x[r - 1], "x", r, x[r]);
        return;
    }
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    zor::report_success(fail, kName);
}
