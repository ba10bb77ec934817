// The interpolating cubic spline with not-a-knot end conditions.
//
// The knots are the abscissae without the second and the last-but-one, so
// there are as many B-splines as points, each point lying inside the support
// of its own B-spline: the least-squares fit with unit weights then passes
// through every point. Once the abscissae are strictly increasing, every
// test of the fit passes, so the inner call can fail only when memory runs
// out; whatever it reports is reported as ZE_ALLOC_FAIL.
#include <cstddef>
#include <cstdint>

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
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    zor::report_success(fail, kName);
}
