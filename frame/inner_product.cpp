// The inner product with optional double-length accumulation.
//
// In double-length mode every product is formed exactly as p + q by Dekker's
// splitting and added to the running pair (s, e) by an error-free sum, so the
// result carries about twice the working precision. The order of every
// operation is part of the result; the build's -ffp-contract=off keeps each
// product and sum separately rounded.
#include <cmath>
#include <cstddef>

#include "frame/inner_product.h"
#include "frame/report.h"
#include "zorvane/x03.h"

namespace zor {

namespace {

// Dekker's splitting constant 2^27 + 1.
constexpr double kSplitter = 134217729.0;
// Above this magnitude x * kSplitter would overflow (it does from about
// 1.3e300; the upper half of a value near the top of the range would even
// round to 2^1024). A pair with such a factor is rescaled to (x 2^-28, y 2^28):
// powers of two move exactly, so the product, both halves of each factor
// and every partial product keep their values, and the splitting stays
// finite. Pairs below the bound are used as they stand.
constexpr double kSplitLimit = 0x1p995;
constexpr double kDown = 0x1p-28;
constexpr double kUp = 0x1p28;

// x = hi + lo with hi holding the upper 26 bits of the significand.
inline void split(double x, double &hi, double &lo) noexcept {
    const double t = x * kSplitter;
    hi = (x - t) + t;
    lo = x - hi;
}

}  // namespace

void dot_double_length(const double *a, const double *b, Integer n, Integer stepa, Integer stepb,
                       double init_hi, double init_lo, double *result_hi,
                       double *result_lo) noexcept {
    double s = init_lo + init_hi;
    double e = (init_hi - s) + init_lo;
    for (Integer i = 0; i < n; ++i) {
        double x = a[static_cast<std::ptrdiff_t>(i) * stepa];
        double y = b[static_cast<std::ptrdiff_t>(i) * stepb];
        if (std::fabs(x) > kSplitLimit) {
            x *= kDown;
            y *= kUp;
        } else if (std::fabs(y) > kSplitLimit) {
            y *= kDown;
            x *= kUp;
        }
        double xh, xl, yh, yl;
        split(x, xh, xl);
        split(y, yh, yl);
        const double p = y * x;
        const double q = (((xh * yh - p) + yl * xh) + xl * yh) + yl * xl;
        const double tt = p + s;
        double w;
        if (std::fabs(s) < std::fabs(p)) {
            w = (((p - tt) + s) + e) + q;
        } else {
            w = (((s - tt) + p) + q) + e;
        }
        s = w + tt;
        e = (tt - s) + w;
    }
    const double hi = e + s;
    *result_hi = hi;
    *result_lo = (s - hi) + e;
}

}  // namespace zor

extern "C" ZOR_API void x03aac(const double a[], Integer size_a, const double b[], Integer size_b,
                               Integer n, Integer stepa, Integer stepb, double init_hi,
                               double init_lo, double *result_hi, double *result_lo,
                               Zor_Boolean extended, ZorError *fail) {
    static const char *const name = "x03aac";
    (void)size_a;
    (void)size_b;
    zor::clear_code(fail);
    if (stepa <= 0) {
        zor::report(fail, name, ZE_INT_ARG_LE, "stepa", "0", "stepa", stepa);
        return;
    }
    if (stepb <= 0) {
        zor::report(fail, name, ZE_INT_ARG_LE, "stepb", "0", "stepb", stepb);
        return;
    }
    if (extended != 0) {
        zor::dot_double_length(a, b, n, stepa, stepb, init_hi, init_lo, result_hi, result_lo);
    } else {
        double s = init_hi;
        for (Integer i = 0; i < n; ++i) {
            s = b[static_cast<std::ptrdiff_t>(i) * stepb] * a[static_cast<std::ptrdiff_t>(i) * stepa] + s;
        }
        *result_hi = s;
        *result_lo = 0.0;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
