// Real RQ factorisation by Householder reflections applied from the right,
// and the forming of rows of its orthogonal factor.
//
// Reflection r annihilates row r left of the diagonal and beyond column
// m - 1 at once; its vector has two parts, z1 in columns 0 .. r-1 and z2 in
// the n - m columns from column m. With n = m the second part is empty.
// While a reflection is applied its scalar sits in a(r, r), so that row r
// holds u_r in columns 0 .. r. Updates are rank-one: w := F u, F := F - w u^T.
#include "linalg/real_rq.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "kernels/reflector_scaling.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using std::ptrdiff_t;

}  // namespace

namespace zor::linalg {

void rq_reflector(Integer len1, Integer len2, double *alpha, double x1[], Integer incx1,
                  double x2[], Integer incx2, double tol, double *zeta) noexcept {
    if (len1 < 1) {
        f06frc(len2, alpha, x2, incx2, tol, zeta);
        return;
    }
    if (len2 < 1) {
        f06frc(len1, alpha, x1, incx1, tol, zeta);
        return;
    }
    const double eps = x02ajc();
    double scale = 0.0, sumsq = 1.0;
    f06fjc(len1, x1, incx1, &scale, &sumsq);
    f06fjc(len2, x2, incx2, &scale, &sumsq);
    const double a = *alpha;
    if (scale == 0.0 || scale <= std::max(tol, eps * std::fabs(a))) {
        *zeta = 0.0;
        return;
    }
    // The scaling of f06frc, on both parts: columns of subnormal norm or
    // near DBL_MAX are scaled by a power of two first.
    if (a == 0.0) {
        *zeta = 1.0;
        const double beta = scale * std::sqrt(sumsq);
        zor::scale_by_reflector(len1, 1.0, beta, x1, incx1);
        zor::scale_by_reflector(len2, 1.0, beta, x2, incx2);
        *alpha = beta;
        return;
    }
    double beta;
    if (std::fabs(a) > scale) {
        const double r = scale / a;
        beta = std::fabs(a) * std::sqrt(sumsq * (r * r) + 1.0);
    } else {
        const double r = a / scale;
        beta = scale * std::sqrt(r * r + sumsq);
    }
    const double z = zor::reflector_zeta(std::fabs(a), beta);
    *zeta = z;
    if (a > 0.0) beta = -beta;
    zor::scale_by_reflector(len1, z, beta, x1, incx1);
    zor::scale_by_reflector(len2, z, beta, x2, incx2);
    *alpha = beta;
}

}  // namespace zor::linalg

extern "C" void f01qjc(Integer m, Integer n, double a[], Integer tda, double zeta[],
                       ZorError *fail) {
    static const char name[] = "f01qjc";
    if (m < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
        return;
    }
    if (n < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "n", n, "m", m, "n", "m");
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }

    // The second part of every reflection: columns p .. p + n2 - 1. With
    // n = m it is empty, and the column m - 1 that p names then belongs to R.
    const Integer n2 = n - m;
    const Integer p = n > m ? m : m - 1;
    const zor::Matrix<double> A(a, tda);
    for (Integer r = m - 1; r >= 0; --r) {
        double alpha = A(r, r);
        double *row = A.row(r);
        double *z2 = A.ptr(r, p);
        zor::linalg::rq_reflector(r, n2, &alpha, row, 1, z2, 1, 0.0, &zeta[r]);
        if (zeta[r] > 0.0 && r > 0) {
            // Rows 0 .. r-1 times P_r; w lives in zeta[0 .. r-1], whose
            // scalars are not made yet.
            A(r, r) = zeta[r];
            f06pac(Zor_NoTrans, r, r + 1, 1.0, a, tda, row, 1, 0.0, zeta, 1);
            f06pac(Zor_NoTrans, r, n2, 1.0, A.ptr(0, p), tda, z2, 1, 1.0, zeta, 1);
            f06pmc(r, r + 1, -1.0, zeta, 1, row, 1, a, tda);
            f06pmc(r, n2, -1.0, zeta, 1, z2, 1, A.ptr(0, p), tda);
        }
        A(r, r) = alpha;
    }
    zor::report_success(fail, name);
}

extern "C" void f01qkc(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer nrowp,
                       double a[], Integer tda, const double zeta[], ZorError *fail) {
    static const char name[] = "f01qkc";
    if (wheret != Zor_ScalarsOnDiagonal && wheret != Zor_ScalarsSeparate) {
        zor::report(fail, name, ZE_BAD_PARAM, "wheret");
        return;
    }
    if (m < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
        return;
    }
    if (n < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "n", n, "m", m, "n", "m");
        return;
    }
    if (nrowp < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "nrowp", "0", "nrowp", nrowp);
        return;
    }
    if (nrowp > n) {
        zor::report(fail, name, ZE_2_INT_ARG_GT, "nrowp", nrowp, "n", n, "nrowp", "n");
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (nrowp == 0) {
        zor::report_success(fail, name);
        return;
    }
    const std::ptrdiff_t wlen =
        std::max<std::ptrdiff_t>({static_cast<std::ptrdiff_t>(nrowp) - m,
                                  static_cast<std::ptrdiff_t>(m) - 1, 1});
    zor::Buffer<double> work(static_cast<std::size_t>(wlen));
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *w = work.data();

    const Integer n2 = n - m;
    const Integer p = n > m ? m : m - 1;
    const zor::Matrix<double> A(a, tda);
    if (m > 1) f06qhc(Zor_UpperMatrix, m - 1, m - 1, 0.0, 0.0, A.ptr(0, 1), tda);
    Integer q = 0;  // rows m .. nrowp-1, begun as rows of the identity
    if (nrowp > m) {
        q = nrowp - m;
        f06qhc(Zor_GeneralMatrix, q, m, 0.0, 0.0, A.row(m), tda);
        f06qhc(Zor_GeneralMatrix, q, n2, 0.0, 1.0, A.ptr(m, m), tda);
    }
    // Row i of Q is e_i^T P_0 P_1 ... P_(m-1): every formed row takes the
    // reflections from P_0 onwards; row r is e_r^T until P_r reaches it.
    for (Integer r = 0; r < m; ++r) {
        const double z = wheret == Zor_ScalarsSeparate ? zeta[r] : A(r, r);
        double *row = A.row(r);
        double *z2 = A.ptr(r, p);
        if (z <= 0.0) {
            f06fbc(r, 0.0, row, 1);
            A(r, r) = 1.0;
            f06fbc(n2, 0.0, z2, 1);
            continue;
        }
        A(r, r) = z;
        if (r > 0) {
            // Column r of rows 0 .. r-1 is zero and is left out of w.
            f06pac(Zor_NoTrans, r, r, 1.0, a, tda, row, 1, 0.0, w, 1);
            f06pac(Zor_NoTrans, r, n2, 1.0, A.ptr(0, p), tda, z2, 1, 1.0, w, 1);
            f06pmc(r, r + 1, -1.0, w, 1, row, 1, a, tda);
            f06pmc(r, n2, -1.0, w, 1, z2, 1, A.ptr(0, p), tda);
        }
        if (q > 0) {
            double *lower = A.row(m);
            f06pac(Zor_NoTrans, q, n2, 1.0, A.ptr(m, p), tda, z2, 1, 0.0, w, 1);
            f06pac(Zor_NoTrans, q, r, 1.0, lower, tda, row, 1, 1.0, w, 1);
            f06pmc(q, r + 1, -1.0, w, 1, row, 1, lower, tda);
            f06pmc(q, n2, -1.0, w, 1, z2, 1, A.ptr(m, p), tda);
        }
        // Row r becomes e_r^T P_r = e_r^T - zeta_r u_r^T.
        f06edc(r + 1, -z, row, 1);
        A(r, r) += 1.0;
        f06edc(n2, -z, z2, 1);
    }
    zor::report_success(fail, name);
}
