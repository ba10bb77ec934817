// The deferred corrections of the boundary-value core: the weights of an
// m-point formula on the mesh (d02raw) and the truncation-error estimate of
// the trapezoidal rule on every interval (d02rax).
//
// Points, intervals and weights are counted from 1 in the loops, as the
// formulas are written; arrays are 0-based in memory (item q of w is
// w[q-1]).
#include <cstddef>

#include "zorvane/d02.h"

namespace {

using Index = std::ptrdiff_t;

}  // namespace

extern "C" ZOR_API void d02raw(const Integer *i, const Integer *m, const Integer *s, double w[], const double coef[],
                               const double x[], Integer mnp, double t, double z[]) {
    (void)mnp;
    const Index iv = *i, mm = *m, sv = *s;
    const double h = x[iv] - x[iv - 1];
    for (Index q = 1; q <= mm; ++q) z[q - 1] = (x[iv - sv + q - 1] - t) / h;
    for (Index q = 1; q <= mm; ++q) w[q - 1] = coef[q - 1];
    // The transposed Vandermonde system sum_q w_q z_q^(r-1) = coef_r by
    // the Bjorck-Pereyra algorithm.
    for (Index r = 1; r <= mm - 1; ++r) {
        for (Index q = mm; q >= r + 1; --q) w[q - 1] = w[q - 1] - z[r - 1] * w[q - 2];
    }
    for (Index r = mm - 1; r >= 1; --r) {
        for (Index q = r + 1; q <= mm; ++q) {
            w[q - 1] = w[q - 1] / (z[q - 1] - z[q - r - 1]);
            w[q - 2] = w[q - 2] - w[q - 1];
        }
    }
}

extern "C" ZOR_API void d02rax(Integer k, Integer step, Integer first, Integer nint, Integer n, double coef[],
                               const double x[], Integer mnp, const double fvals[], double out[], const Integer *nout,
                               double wz[], double ww[], Integer *flag) {
    (void)nout;
    if (step < 1 || k < 1 || (nint + 1 - first) / step < k) {
        *flag = 1;
        return;
    }
    *flag = 0;
    for (Index r = 0; r < first; ++r) coef[r] = 0.0;
    const Integer m = step * k + first;
    const Integer half = m / 2;
    const Index nn = n;
    for (Integer iv = 1; iv <= nint; ++iv) {
        // the stencil's first point and the interval's place in it
        Integer s;
        if (iv < half) {
            s = iv;
        } else if (iv <= nint + 1 - m + half) {
            s = half;
        } else {
            s = iv - (nint + 1 - m);
        }
        const double t = (x[iv - 1] + x[iv]) / 2.0;
        d02raw(&iv, &m, &s, ww, coef, x, mnp, t, wz);
        const Index start = iv - s + 1;
        for (Index j = 0; j < nn; ++j) {
            double sum = 0.0;
            for (Index q = 1; q <= m; ++q) sum += ww[q - 1] * fvals[(start + q - 2) * nn + j];
            out[(iv - 1) * nn + j] = sum;
        }
    }
}
