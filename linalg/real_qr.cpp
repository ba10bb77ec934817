// Real QR factorisation by Householder reflections, and the use of its
// orthogonal factor: applying Q or Q^T to a matrix, and forming columns of Q.
//
// Each reflection P_i = I - u_i u_i^T is applied to a block F as a rank-one
// update: w := F^T u_i, then F := F - u_i w^T. While it is applied, the
// scalar zeta_i sits on the diagonal of a, so that column i from row i holds
// all of u_i and the kernels take it with stride tda; the diagonal element
// is put back afterwards.
#include <algorithm>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"

namespace {

// The scalar of reflection i, as wheret says where it lies.
inline double scalar_of(Zor_ReflectorPlace wheret, const double a[], Integer tda,
                        const double zeta[], Integer i) noexcept {
    return wheret == Zor_ScalarsSeparate ? zeta[i] : zor::Matrix<const double>(a, tda)(i, i);
}

inline bool bad_place(Zor_ReflectorPlace wheret) noexcept {
    return wheret != Zor_ScalarsOnDiagonal && wheret != Zor_ScalarsSeparate;
}

}  // namespace

extern "C" ZOR_API void f01qcc(Integer m, Integer n, double a[], Integer tda, double zeta[],
                               ZorError *fail) {
    static const char name[] = "f01qcc";
    if (n > m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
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

    const Integer k = std::min(m - 1, n);
    const zor::Matrix<double> A(a, tda);
    for (Integer i = 0; i < k; ++i) {
        double *aii = A.ptr(i, i);
        f06frc(m - i - 1, aii, A.ptr(i + 1, i), tda, 0.0, &zeta[i]);
        if (zeta[i] > 0.0 && i + 1 < n) {
            // The scalars of the later reflections are not made yet: their
            // places hold w.
            const double beta = *aii;
            *aii = zeta[i];
            f06pac(Zor_Trans, m - i, n - i - 1, 1.0, A.ptr(i, i + 1), tda, aii, tda, 0.0,
                   &zeta[i + 1], 1);
            f06pmc(m - i, n - i - 1, -1.0, aii, tda, &zeta[i + 1], 1, A.ptr(i, i + 1), tda);
            *aii = beta;
        }
    }
    if (m == n) zeta[n - 1] = 0.0;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f01qdc(Zor_TransType trans, Zor_ReflectorPlace wheret, Integer m,
                               Integer n, double a[], Integer tda, const double zeta[],
                               Integer ncolb, double b[], Integer tdb, ZorError *fail) {
    static const char name[] = "f01qdc";
    if (trans != Zor_NoTrans && trans != Zor_Trans && trans != Zor_ConjTrans) {
        zor::report(fail, name, ZE_BAD_PARAM, "trans");
        return;
    }
    if (bad_place(wheret)) {
        zor::report(fail, name, ZE_BAD_PARAM, "wheret");
        return;
    }
    if (std::min(ncolb, n) == 0) {
        zor::report_success(fail, name);
        return;
    }
    if (n > m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (ncolb < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (tdb < ncolb) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    zor::Buffer<double> w(static_cast<std::size_t>(std::max<Integer>(ncolb, 1)));
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }

    // Q^T B = P_(n-1) ... P_0 B takes the reflections in ascending order,
    // Q B = P_0 ... P_(n-1) B in descending order.
    const bool transposed = trans != Zor_NoTrans;
    const zor::Matrix<double> A(a, tda);
    const zor::Matrix<double> B(b, tdb);
    for (Integer t = 0; t < n; ++t) {
        const Integer i = transposed ? t : n - 1 - t;
        const double z = scalar_of(wheret, a, tda, zeta, i);
        if (z <= 0.0) continue;
        double *aii = A.ptr(i, i);
        const double kept = *aii;
        *aii = z;
        double *bi = B.row(i);
        f06pac(Zor_Trans, m - i, ncolb, 1.0, bi, tdb, aii, tda, 0.0, w.data(), 1);
        f06pmc(m - i, ncolb, -1.0, aii, tda, w.data(), 1, bi, tdb);
        *aii = kept;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f01qec(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer ncolq,
                               double a[], Integer tda, const double zeta[], ZorError *fail) {
    static const char name[] = "f01qec";
    if (bad_place(wheret)) {
        zor::report(fail, name, ZE_BAD_PARAM, "wheret");
        return;
    }
    if (ncolq == 0) {
        zor::report_success(fail, name);
        return;
    }
    if (n > m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (ncolq < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolq", "0", "ncolq", ncolq);
        return;
    }
    if (ncolq > m) {
        zor::report(fail, name, ZE_2_INT_ARG_GT, "ncolq", ncolq, "m", m, "ncolq", "m");
        return;
    }
    const Integer width = std::max(n, ncolq);
    if (tda < width) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "max(n,ncolq)", width, "tda",
                    "max(n,ncolq)");
        return;
    }
    zor::Buffer<double> w(static_cast<std::size_t>(ncolq));
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }

    // Reflections numbered ncolq or higher leave the first ncolq columns of
    // Q alone (their vectors vanish in rows 0 .. ncolq-1).
    const Integer kq = std::min(n, ncolq);
    const zor::Matrix<double> A(a, tda);
    if (kq > 1) f06qhc(Zor_UpperMatrix, kq - 1, kq - 1, 0.0, 0.0, A.ptr(0, 1), tda);
    Integer formed = 0;  // columns right of the current one already formed
    if (ncolq > n) {
        f06qhc(Zor_GeneralMatrix, n, ncolq - n, 0.0, 0.0, A.ptr(0, n), tda);
        f06qhc(Zor_GeneralMatrix, m - n, ncolq - n, 0.0, 1.0, A.ptr(n, n), tda);
        formed = ncolq - n;
    }
    for (Integer i = kq - 1; i >= 0; --i) {
        const double z = scalar_of(wheret, a, tda, zeta, i);
        double *aii = A.ptr(i, i);
        if (z <= 0.0) {
            *aii = 1.0;
            f06fbc(m - i - 1, 0.0, A.ptr(i + 1, i), tda);
        } else {
            *aii = z;
            if (i < m - 1 && formed > 0) {
                double *f = A.ptr(i, i + 1);
                f06pac(Zor_Trans, m - i, formed, 1.0, f, tda, aii, tda, 0.0, w.data(), 1);
                f06pmc(m - i, formed, -1.0, aii, tda, w.data(), 1, f, tda);
            }
            // Column i becomes P_i e_i = e_i - zeta_i u_i.
            f06edc(m - i, -z, aii, tda);
            *aii += 1.0;
        }
        ++formed;
    }
    zor::report_success(fail, name);
}
