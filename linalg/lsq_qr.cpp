// Guarded kernels and the Householder QR factorisation of the least-squares
// family.
//
// The guarded kernels compare magnitudes with the safe minimum sfmin before
// they multiply or divide, so that no product underflows and no quotient
// overflows. The reflector of this family is P = I - (1/zeta) u u^T with
// u = (zeta, z_1, ..., z_(L-1)) and 1 <= zeta <= 2; a zero column gets
// zeta = 2 (P flips the sign of the first component) and a column of length
// one gets no reflector at all. It is not the reflector of f01qcc (which has
// u^T u = 2 and zeta <= sqrt(2)) and shares no code with it.
//
// Matrices are row-major; a column is strided, so each column worked on is
// gathered into a contiguous vector, transformed and scattered back.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f04.h"
#include "zorvane/x02.h"

extern "C" ZOR_API double f01lzz(double a, double b, double small, double big) {
    if (b == 0.0) return 0.0;
    const double aa = std::fabs(a), ab = std::fabs(b);
    if (aa >= 1.0 && small * aa > ab) return 0.0;  // the quotient would underflow
    const double t = ab >= 1.0 ? small * ab : 0.0;
    // a = 0 included; the sign of a plays no part.
    if (t >= aa) return std::copysign(std::fabs(big), b);
    return b / a;
}

extern "C" ZOR_API Integer f04jgx(double a, double b, double small) {
    if (b == 0.0) return 1;
    const double ab = std::fabs(b);
    if (ab < 1.0 && std::fabs(a) > ab / small) return 1;
    return 0;
}

extern "C" ZOR_API void f01qaw(Integer n, double y[], double alpha, const double x[],
                               Integer guard) {
    if (alpha == 0.0) return;
    const double aa = std::fabs(alpha);
    if (guard == 0 || aa >= 1.0) {
        for (Integer i = 0; i < n; ++i) y[i] = y[i] - x[i] * alpha;
        return;
    }
    const double lim = x02amc() / aa;
    for (Integer i = 0; i < n; ++i)
        if (!(std::fabs(x[i]) < lim)) y[i] = y[i] - x[i] * alpha;
}

extern "C" ZOR_API double f01qax(Integer k, Integer n, double s, Integer add, const double x[],
                                 const double y[], Integer guard) {
    static_cast<void>(k);
    if (n < 1) return s;
    const double sfmin = x02amc();
    for (Integer i = 0; i < n; ++i) {
        if (guard != 0) {
            const double ax = std::fabs(x[i]);
            if (ax > 0.0 && ax < 1.0 && std::fabs(y[i]) < sfmin / ax) continue;
        }
        if (add != 0)
            s = s + x[i] * y[i];
        else
            s = s - x[i] * y[i];
    }
    return s;
}

extern "C" ZOR_API void f01qay(Integer n, double x[], Zor_Boolean norm_given, double *zeta,
                               double cut, double tiny, double big) {
    if (n == 1) return;
    double nrm = norm_given != FALSE ? *zeta : f04jgv(n, x, tiny, big);
    *zeta = 2.0;
    if (nrm == 0.0) return;
    const double flush = nrm > 1.0 ? nrm * cut : 0.0;
    if (x[0] < 0.0) nrm = -nrm;
    for (Integer i = 0; i < n; ++i) x[i] = std::fabs(x[i]) < flush ? 0.0 : x[i] / nrm;
    *zeta = 1.0 + x[0];
    x[0] = -nrm;
}

extern "C" ZOR_API void f01qaz(Integer n, const double z[], double zeta, double b[]) {
    // n < 2 holds no reflector (and n = 0 no element to read).
    if (n < 2) return;
    const double t = f01qax(n - 1, n - 1, zeta * b[0], 1, z + 1, b + 1, 0);
    b[0] = b[0] - t;
    f01qaw(n - 1, b + 1, t / zeta, z + 1, 0);
}

extern "C" ZOR_API void f01qac(Integer m, Integer n, const double a[], Integer tda, double c[],
                               Integer tdc, double zeta[], ZorError *fail) {
    static const char name[] = "f01qac";
    zor::clear_code(fail);
    if (n < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (m < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
    if (tda < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
    if (tdc < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdc", tdc, "n", n, "tdc", "n");

    const double sfmin = x02amc();
    const double rtsfmin = std::sqrt(sfmin), big = 1.0 / sfmin;
    zor::Buffer<double> w1(static_cast<std::size_t>(m));
    if (!w1.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Buffer<double> w2(static_cast<std::size_t>(m));
    if (!w2.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);

    const zor::Matrix<double> C(c, tdc);
    const zor::Matrix<const double> A(a, tda);
    for (Integer i = 0; i < m; ++i)
        for (Integer j = 0; j < n; ++j) C(i, j) = A(i, j);
    if (m <= 1) return;
    const Integer steps = m - 1 < n ? m - 1 : n;
    for (Integer k = 0; k < steps; ++k) {
        const Integer len = m - k;
        for (Integer i = 0; i < len; ++i) w1[i] = C(k + i, k);
        f01qay(len, w1.data(), FALSE, &zeta[k], sfmin, rtsfmin, big);
        for (Integer j = k + 1; j < n; ++j) {
            for (Integer i = 0; i < len; ++i) w2[i] = C(k + i, j);
            f01qaz(len, w1.data(), zeta[k], w2.data());
            for (Integer i = 0; i < len; ++i) C(k + i, j) = w2[i];
        }
        for (Integer i = 0; i < len; ++i) C(k + i, k) = w1[i];
    }
}

extern "C" ZOR_API void f02waz(Integer m, Integer n, const double a[], Integer tda,
                               const double zeta[], const double b[], double c[],
                               Integer *ifail) {
    for (Integer i = 0; i < m; ++i) c[i] = b[i];
    if (m == 1) return;
    zor::Buffer<double> w(m > 0 ? static_cast<std::size_t>(m) : 0);
    if (!w.ok()) {
        *ifail = ZE_ALLOC_FAIL;
        return;
    }
    const Integer steps = m - 1 < n ? m - 1 : n;
    const zor::Matrix<const double> A(a, tda);
    for (Integer k = 0; k < steps; ++k) {
        const Integer len = m - k;
        for (Integer i = 0; i < len; ++i) w[i] = A(k + i, k);
        f01qaz(len, w.data(), zeta[k], c + k);
    }
}
