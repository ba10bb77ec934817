// Real QR factorisation by Householder reflections, and the use of its
// orthogonal factor: applying Q or Q^T to a matrix, and forming columns of Q.
//
// Each reflection P_i = I - u_i u_i^T, u_i = (zeta_i, a(i+1, i), ...,
// a(m-1, i)), is applied to a block F as a rank-one update: w := F^T u_i,
// then F := F - u_i w^T, each element by the operations of the transposed
// product f06pac and the update f06pmc (linalg/reflection_blocks.h). The
// columns of F are independent, so the reflections are taken in groups of
// kGroup and a whole group is applied to a few columns at a time while they
// sit in cache. The factorisation reads u_i in place, with zeta_i put on the
// diagonal for the time; the application and forming of Q copy a group's
// vectors out, as the diagonal may hold the scalars.
#include <algorithm>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/reflection_blocks.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"

namespace {

using zor::linalg::idx;
using zor::linalg::Reflection;

// Reflections applied as one group.
constexpr Integer kGroup = 32;

// Copies u_i = (z, a(i+1, i), ..., a(m-1, i)) to u.
void copy_reflection(const zor::Matrix<double> &A, Integer m, Integer i, double z, double *u) {
    u[0] = z;
    for (Integer r = i + 1; r < m; ++r) u[r - i] = A(r, i);
}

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
    // A panel of columns p .. pe-1 is factorised column by column, each
    // reflection applied at once to the panel's later columns; then the
    // panel's reflections go, in order, over the columns right of it. While
    // they are in use zeta_i sits on the diagonal, so that column i from
    // row i holds all of u_i; the diagonal elements are put back after.
    Reflection refl[kGroup];
    double kept[kGroup];
    for (Integer p = 0; p < k; p += kGroup) {
        const Integer pe = std::min(k, p + kGroup);
        idx count = 0;
        for (Integer i = p; i < pe; ++i) {
            double *aii = A.ptr(i, i);
            f06frc(m - i - 1, aii, A.ptr(i + 1, i), tda, 0.0, &zeta[i]);
            if (zeta[i] > 0.0 && i + 1 < n) {
                kept[count] = *aii;
                *aii = zeta[i];
                refl[count] = Reflection{aii, tda, i, m - i};
                zor::linalg::apply_reflections(&refl[count], 1, A.ptr(0, i + 1), tda, pe - i - 1);
                ++count;
            }
        }
        zor::linalg::apply_reflections(refl, count, A.ptr(0, pe), tda, n - pe);
        for (idx c = 0; c < count; ++c) A(refl[c].first, refl[c].first) = kept[c];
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
    const Integer group = std::min(n, kGroup);
    zor::Buffer<double> ubuf(static_cast<std::size_t>(group) * static_cast<std::size_t>(m));
    Reflection refl[kGroup];
    if (!ubuf.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }

    // Q^T B = P_(n-1) ... P_0 B takes the reflections in ascending order,
    // Q B = P_0 ... P_(n-1) B in descending order; kGroup of them at a time
    // go over B.
    const bool transposed = trans != Zor_NoTrans;
    const zor::Matrix<double> A(a, tda);
    for (Integer t0 = 0; t0 < n; t0 += kGroup) {
        const Integer t1 = std::min(n, t0 + kGroup);
        idx count = 0;
        for (Integer t = t0; t < t1; ++t) {
            const Integer i = transposed ? t : n - 1 - t;
            const double z = scalar_of(wheret, a, tda, zeta, i);
            if (z <= 0.0) continue;
            double *u = ubuf.data() + count * static_cast<idx>(m);
            copy_reflection(A, m, i, z, u);
            refl[count++] = Reflection{u, 1, i, m - i};
        }
        zor::linalg::apply_reflections(refl, count, b, tdb, ncolb);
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
    const Integer kq = std::min(n, ncolq);
    const Integer group = std::min(kq, kGroup);
    zor::Buffer<double> ubuf(static_cast<std::size_t>(std::max<Integer>(group, 1)) *
                             static_cast<std::size_t>(m));
    if (!ubuf.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }

    // Reflections numbered ncolq or higher leave the first ncolq columns of
    // Q alone (their vectors vanish in rows 0 .. ncolq-1).
    const zor::Matrix<double> A(a, tda);
    if (kq > 1) f06qhc(Zor_UpperMatrix, kq - 1, kq - 1, 0.0, 0.0, A.ptr(0, 1), tda);
    if (ncolq > n) {
        f06qhc(Zor_GeneralMatrix, n, ncolq - n, 0.0, 0.0, A.ptr(0, n), tda);
        f06qhc(Zor_GeneralMatrix, m - n, ncolq - n, 0.0, 1.0, A.ptr(n, n), tda);
    }
    // Column i is formed after P_(i+1), ..., P_(ncolq-1) have gone over the
    // columns right of it, which P_i then changes. Groups of reflections
    // i = g1-1 down to g0 go over the columns from g1 on, already formed;
    // the group's own columns are then formed right to left as one at a time.
    Reflection refl[kGroup];
    double zg[kGroup];
    idx slot[kGroup];
    for (Integer g1 = kq; g1 > 0; g1 -= kGroup) {
        const Integer g0 = std::max<Integer>(0, g1 - kGroup);
        idx count = 0;
        for (Integer i = g1 - 1; i >= g0; --i) {
            const double z = scalar_of(wheret, a, tda, zeta, i);
            zg[i - g0] = z;
            slot[i - g0] = -1;
            if (z <= 0.0 || i >= m - 1) continue;
            double *u = ubuf.data() + count * static_cast<idx>(m);
            copy_reflection(A, m, i, z, u);
            refl[count] = Reflection{u, 1, i, m - i};
            slot[i - g0] = count++;
        }
        zor::linalg::apply_reflections(refl, count, A.ptr(0, g1), tda, ncolq - g1);
        for (Integer i = g1 - 1; i >= g0; --i) {
            const double z = zg[i - g0];
            double *aii = A.ptr(i, i);
            if (z <= 0.0) {
                *aii = 1.0;
                f06fbc(m - i - 1, 0.0, A.ptr(i + 1, i), tda);
            } else {
                if (slot[i - g0] >= 0)
                    zor::linalg::apply_reflections(&refl[slot[i - g0]], 1, A.ptr(0, i + 1), tda,
                                                   g1 - i - 1);
                // Column i becomes P_i e_i = e_i - zeta_i u_i.
                *aii = z;
                f06edc(m - i, -z, aii, tda);
                *aii += 1.0;
            }
        }
    }
    zor::report_success(fail, name);
}
