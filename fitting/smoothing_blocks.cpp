// Building blocks of the smoothing spline fits: B-spline values at a point,
// the jumps of the highest derivative at the interior knots (the smoothing
// term), the rational step of the smoothing parameter, knot addition, and
// the rotation of a row into a band factor.
//
// None of them checks its arguments: the fits call them with consistent data.
#include "fitting/smoothing_blocks.h"

#include <cstddef>

#include "zorvane/e02.h"
#include "zorvane/f06.h"

namespace zor::fitting {

void rotate_column(double *a, std::ptrdiff_t lda, Integer kb, std::ptrdiff_t j, double *h,
                   Integer len, double *yi, double *z) noexcept {
    double piv = h[0];
    if (piv == 0.0) return;
    double cs, sn;
    // The diagonal keeps the sign the generator gives r; it may turn negative.
    f06aac(&a[kb * lda + (j - 1)], &piv, &cs, &sn);
    h[0] = 0.0;
    f06epc(1, yi, 1, &z[j - 1], 1, cs, -sn);
    const Integer rest = len - 1;
    if (rest > 0) {
        // R(j, j+1..j+rest) run along a band diagonal, stride 1 - lda; with a
        // negative stride the vector starts at its last element in memory.
        const std::ptrdiff_t last = (kb - rest) * lda + (j - 1) + rest;
        f06epc(rest, h + 1, 1, &a[last], static_cast<Integer>(1 - lda), cs, -sn);
    }
}

void rotate_row_into_band(double *a, std::ptrdiff_t lda, Integer kb, std::ptrdiff_t j0, double *h,
                          Integer len, double *yi, double *z) noexcept {
    for (Integer i = 0; i < len; ++i) rotate_column(a, lda, kb, j0 + 1 + i, h + i, len - i, yi, z);
}

}  // namespace zor::fitting

extern "C" ZOR_API void e02bev(const double t[], Integer k, double x, Integer l, double h[]) {
    double hh[5];
    h[0] = 1.0;
    for (Integer j = 1; j <= k; ++j) {
        for (Integer i = 0; i < j; ++i) hh[i] = h[i];
        h[0] = 0.0;
        for (Integer i = 0; i < j; ++i) {
            const double f = hh[i] / (t[l + i] - t[l + i - j]);
            h[i] = h[i] + (t[l + i] - x) * f;
            h[i + 1] = (x - t[l + i - j]) * f;
        }
    }
}

extern "C" ZOR_API void e02bew(const double t[], Integer n, Integer kk, double b[]) {
    const Integer ko = kk - 1, k = kk - 2, nc = n - ko;
    auto T = [t](std::ptrdiff_t i) { return t[i - 1]; };
    const double fac = static_cast<double>(nc - k) / (T(nc + 1) - T(ko));
    double H[12];  // H(1..2*ko), kk at most 6
    for (Integer l = kk; l <= nc; ++l) {
        const std::ptrdiff_t r = l - ko;
        for (Integer j = 1; j <= ko; ++j) {
            H[j] = T(l) - T(l + j - kk);
            H[j + ko] = T(l) - T(l + j);
        }
        for (Integer j = 1; j <= kk; ++j) {
            double prod = H[j];
            for (Integer i = j + 1; i <= j + k; ++i) prod = prod * H[i] * fac;
            b[(r - 1) * kk + (j - 1)] = (T(l + j - 1) - T(l - ko + j - 1)) / prod;
        }
    }
}

extern "C" ZOR_API double e02bex(double *p1, double *f1, double p2, double f2, double *p3,
                                 double *f3) {
    double p;
    if (*p3 > 0.0) {
        const double h1 = *f1 * (f2 - *f3), h2 = f2 * (*f3 - *f1), h3 = *f3 * (*f1 - f2);
        p = -(*p1 * p2 * h3 + p2 * *p3 * h1 + *p3 * *p1 * h2) / (*p1 * h1 + p2 * h2 + *p3 * h3);
    } else {
        p = (*p1 * (*f1 - *f3) * f2 - p2 * (f2 - *f3) * *f1) / ((*f1 - f2) * *f3);
    }
    if (f2 >= 0.0) {
        *p1 = p2;
        *f1 = f2;
    } else {
        *p3 = p2;
        *f3 = f2;
    }
    return p;
}

extern "C" ZOR_API void e02bey(const double x[], double t[], Integer *n, double sums[],
                               Integer counts[], Integer *nint) {
    const Integer ni = *nint;
    const Integer k = (*n - ni - 1) / 2;
    Integer jsel = 0, cnt = 0, beg = 0, first = 1;
    double smax = 0.0;
    for (Integer j = 1; j <= ni; ++j) {
        const Integer cj = counts[j - 1];
        // Written so that a NaN sum never qualifies.
        if (cj != 0 && sums[j - 1] > smax) {
            smax = sums[j - 1];
            jsel = j;
            cnt = cj;
            beg = first;
        }
        first += cj + 1;
    }
    // No interval holds a point and a positive sum: nothing to split.
    if (jsel == 0) return;
    const Integer half = cnt / 2 + 1;
    const double knot = x[beg + half - 1];
    for (Integer j = ni; j >= jsel + 1; --j) {
        sums[j] = sums[j - 1];
        counts[j] = counts[j - 1];
        t[k + j] = t[k + j - 1];
    }
    counts[jsel - 1] = cnt / 2;
    counts[jsel] = cnt - half;
    sums[jsel - 1] = smax * counts[jsel - 1] / cnt;
    sums[jsel] = smax * counts[jsel] / cnt;
    t[k + jsel] = knot;
    *n += 1;
    *nint += 1;
}
