// Euclidean norms of the least-squares family by a scaled sum of squares,
// capped at an overflow limit, and the two Frobenius norms of a triangular
// matrix behind the condition number cond = ||R||_F ||R^-1||_F.
//
// The pair (scale, sumsq) stands for scale^2 sumsq; the empty sum is
// (0, 1). Zeros are skipped, so scale ends as the largest magnitude seen.
// These differ on purpose from the kernels' scaled sums: the cap compares
// scale * sumsq (not scale * sqrt(sumsq)) with the limit, and callers rely
// on exactly that.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "linalg/lsq_norms.h"
#include "zorvane/f02.h"
#include "zorvane/f04.h"
#include "zorvane/x02.h"

namespace {

using std::ptrdiff_t;

void scaled_sumsq_update(Integer n, const double x[], ptrdiff_t stride, double *scale,
                         double *sumsq) noexcept {
    for (Integer i = 0; i < n; ++i) {
        const double xi = x[static_cast<ptrdiff_t>(i) * stride];
        if (xi == 0.0) continue;
        const double t = std::fabs(xi);
        if (*scale >= t) {
            const double q = t / *scale;
            *sumsq = *sumsq + q * q;
        } else {
            const double q = *scale / t;
            *sumsq = 1.0 + *sumsq * (q * q);
            *scale = t;
        }
    }
}

double norm_from_scaled_sumsq(double scale, double sumsq, double big) noexcept {
    if (big / sumsq <= scale) return big;
    return scale * std::sqrt(sumsq);
}

}  // namespace

namespace zor::linalg {

double strided_norm(Integer n, const double x[], ptrdiff_t stride) noexcept {
    double scale = 0.0, sumsq = 1.0;
    if (n <= 0) return 0.0;
    scaled_sumsq_update(n, x, stride, &scale, &sumsq);
    return norm_from_scaled_sumsq(scale, sumsq, 1.0 / x02amc());
}

double tri_inverse_norm_estimate(Integer n, const double r[], Integer tdr, double w[],
                                 Integer *ind) noexcept {
    const double big = 1.0 / x02amc();
    double scale = 0.0, sumsq = 1.0;
    for (Integer j = n - 1; j >= 0; --j) {
        for (Integer i = 0; i < j; ++i) w[i] = 0.0;
        w[j] = 1.0;
        Integer col = 0;
        f04jgy(j + 1, r, tdr, w, w, &col, ind);
        if (*ind != 0) return big;
        scaled_sumsq_update(j + 1, w, 1, &scale, &sumsq);
    }
    return norm_from_scaled_sumsq(scale, sumsq, big);
}

}  // namespace zor::linalg

extern "C" ZOR_API double f04jgv(Integer n, const double x[], double tiny, double big) {
    static_cast<void>(tiny);
    if (n <= 0) return 0.0;
    double scale = 0.0, sumsq = 1.0;
    scaled_sumsq_update(n, x, 1, &scale, &sumsq);
    return norm_from_scaled_sumsq(scale, sumsq, big);
}

extern "C" ZOR_API double f04jgw(Integer n, const double x[]) {
    const double sfmin = x02amc();
    return f04jgv(n, x, std::sqrt(sfmin), 1.0 / sfmin);
}

extern "C" ZOR_API double f04jgs(Integer n, const double r[], Integer tdr, Integer *ind) {
    zor::Buffer<double> col(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (!col.ok()) {
        *ind = ZE_ALLOC_FAIL;
        return 0.0;
    }
    const zor::Matrix<const double> R(r, tdr);
    double scale = 0.0, sumsq = 1.0;
    for (Integer j = 0; j < n; ++j) {
        for (Integer i = 0; i <= j; ++i) col[i] = R(i, j);
        scaled_sumsq_update(j + 1, col.data(), 1, &scale, &sumsq);
    }
    return norm_from_scaled_sumsq(scale, sumsq, 1.0 / x02amc());
}

extern "C" ZOR_API double f02wdz(Integer n, const double r[], Integer tdr, double w[],
                                 Integer *ind) {
    const double big = 1.0 / x02amc();
    const double inv = zor::linalg::tri_inverse_norm_estimate(n, r, tdr, w, ind);
    if (inv == big) return big;
    const double nr = f04jgs(n, r, tdr, ind);
    if (inv < 1.0 || big / inv > nr) return nr * inv;
    return big;
}
