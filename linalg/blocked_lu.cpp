// Blocked LU factorisation with implicitly scaled partial pivoting (f07adg,
// with the unblocked f07adh and the interchanges f07adj), its solve
// (f07aeg), the blocked Cholesky factorisation (f07fdc, unblocked f07fdz),
// the block-size table (f07zaz, f07zay) and the solver f04aac.
//
// Method. The LU follows the Crout scheme of f03afc: row i carries the
// scale 1/||row i||_2 of the matrix as passed, the pivot of a column is the
// candidate of largest scaled size, a scaled pivot below 8 eps marks the
// matrix singular, L keeps its diagonal and U has a unit one. The blocked
// path is left-looking: a panel of nb columns is brought up to date with
// one matrix product, factorised by the unblocked routine, and the block row
// to its right is brought up to date and solved with the panel's L, so most
// of the work is in the level-3 kernels. Pivots are held as doubles (whole
// numbers, read back by rounding); while the factorisation runs, the entries
// not yet pivoted hold the row scales.
#include <cmath>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "linalg/tuning_table.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/f07.h"
#include "zorvane/x02.h"

namespace {

constinit zor::linalg::TuningTable g_table = zor::linalg::shipped_tuning_table();

inline Integer max1(Integer n) noexcept { return n > 1 ? n : 1; }

inline Integer pivot_row(double entry) noexcept {
    return static_cast<Integer>(std::floor(entry + 0.5));
}

}  // namespace

extern "C" ZOR_API Integer f07zay(const char *name) {
    return zor::linalg::tuning_index(name, false);
}

extern "C" ZOR_API void f07zaz(Integer ispec, const char *name, Integer *ival, Integer set) {
    g_table.access(ispec, f07zay(name), ival, set);
}

extern "C" ZOR_API void f07adj(Integer ncols, double a[], Integer tda, Integer k1, Integer k2,
                               const double piv[], Integer incp) {
    const zor::Matrix<double> A(a, tda);
    auto swap = [&](Integer i, double entry) {
        const Integer ip = pivot_row(entry);
        if (ip != i + 1) f06egc(ncols, A.row(i), 1, A.row(ip - 1), 1);
    };
    if (incp > 0) {
        for (Integer i = k1 - 1, m = 0; i <= k2 - 1; ++i, ++m)
            swap(i, piv[static_cast<std::ptrdiff_t>(k1) - 1 + static_cast<std::ptrdiff_t>(m) * incp]);
    } else if (incp < 0) {
        for (Integer i = k2 - 1; i >= k1 - 1; --i)
            swap(i, piv[static_cast<std::ptrdiff_t>(i) * -static_cast<std::ptrdiff_t>(incp)]);
    }
}

extern "C" ZOR_API void f07adh(Integer m, Integer n, double a[], Integer tda, double piv[],
                               Integer *info) {
    *info = 0;
    if (m < 0) {
        *info = -1;
        return;
    }
    if (n < 0) {
        *info = -2;
        return;
    }
    if (tda < max1(n)) {
        *info = -4;
        return;
    }
    const double eps = x02ajc();
    const Integer mn = m < n ? m : n;
    const zor::Matrix<double> A(a, tda);
    for (Integer j = 0; j < mn; ++j) {
        // Column j of L.
        f06pac(Zor_NoTrans, m - j, j, -1.0, A.row(j), tda, A.ptr(0, j), tda, 1.0,
               A.ptr(j, j), tda);
        double best = 0.0;
        Integer p = j + 1;
        for (Integer i = j; i < m; ++i) {
            const double v = std::fabs(A(i, j)) * piv[i];
            if (v > best) {
                best = v;
                p = i + 1;
            }
        }
        piv[p - 1] = piv[j];
        piv[j] = p;
        if (best < 8.0 * eps) {
            *info = j + 1;
            return;
        }
        if (p != j + 1) f06egc(n, A.row(j), 1, A.row(p - 1), 1);
        if (j + 1 < n) {
            // Row j of U.
            f06pac(Zor_Trans, j, n - j - 1, -1.0, A.ptr(0, j + 1), tda, A.row(j), 1,
                   1.0, A.ptr(j, j + 1), 1);
            f06edc(n - j - 1, 1.0 / A(j, j), A.ptr(j, j + 1), 1);
        }
    }
}

extern "C" ZOR_API void f07adg(Integer m, Integer n, double a[], Integer tda, double piv[],
                               Integer *info) {
    *info = 0;
    if (m < 0) {
        *info = -1;
        return;
    }
    if (n < 0) {
        *info = -2;
        return;
    }
    if (tda < max1(n)) {
        *info = -4;
        return;
    }
    for (Integer i = 0; i < m; ++i) piv[i] = 0.0;
    const zor::Matrix<double> A(a, tda);
    // Each row summed in column order.
    for (Integer j = 0; j < n; ++j)
        for (Integer i = 0; i < m; ++i) piv[i] += A(i, j) * A(i, j);
    for (Integer i = 0; i < m; ++i) {
        piv[i] = zor::linalg::reciprocal_row_norm(n, A.row(i), 1, piv[i]);
        if (!(piv[i] > 0.0)) {  // a zero row, or a row holding NaN
            *info = i + 1;
            return;
        }
    }

    Integer nb = 0;
    f07zaz(1, "f07adg", &nb, 0);
    if (nb < 2) {
        f07adh(m, n, a, tda, piv, info);
        return;
    }
    const Integer mn = m < n ? m : n;
    for (Integer j = 0; j < mn; j += nb) {
        const Integer jb = mn - j < nb ? mn - j : nb;
        // Bring the panel up to date and factorise it.
        f06yac(Zor_NoTrans, Zor_NoTrans, m - j, jb, j, -1.0, A.row(j), tda,
               A.ptr(0, j), tda, 1.0, A.ptr(j, j), tda);
        Integer iinfo = 0;
        f07adh(m - j, jb, A.ptr(j, j), tda, piv + j, &iinfo);
        // The panel's row numbers made global (on a failure, those it chose
        // up to the failing column, so that piv means the same as on the
        // unblocked path).
        const Integer top = iinfo > 0 ? j + iinfo : (m < j + jb ? m : j + jb);
        for (Integer i = j; i < top; ++i) piv[i] += j;
        if (iinfo > 0) {
            *info = iinfo + j;
            return;
        }
        // The panel's interchanges on the columns to its left and right.
        f07adj(j, a, tda, j + 1, j + jb, piv, 1);
        if (j + jb < n) {
            const Integer rest = n - j - jb;
            f07adj(rest, A.ptr(0, j + jb), tda, j + 1, j + jb, piv, 1);
            // The block row of U to the right of the panel.
            f06yac(Zor_NoTrans, Zor_NoTrans, jb, rest, j, -1.0, A.row(j), tda,
                   A.ptr(0, j + jb), tda, 1.0, A.ptr(j, j + jb), tda);
            f06yjc(Zor_LeftSide, Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, jb, rest, 1.0,
                   A.ptr(j, j), tda, A.ptr(j, j + jb), tda);
        }
    }
}

extern "C" ZOR_API void f07aeg(Zor_TransType trans, Integer n, Integer nrhs, const double a[],
                               Integer tda, const double piv[], double b[], Integer tdb,
                               Integer *info) {
    *info = 0;
    if (trans != Zor_NoTrans && trans != Zor_Trans && trans != Zor_ConjTrans)
        *info = -1;
    else if (n < 0)
        *info = -2;
    else if (nrhs < 0)
        *info = -3;
    else if (tda < max1(n))
        *info = -5;
    else if (tdb < max1(nrhs))
        *info = -8;
    if (*info != 0 || n == 0 || nrhs == 0) return;
    if (trans == Zor_NoTrans) {
        f07adj(nrhs, b, tdb, 1, n, piv, 1);
        f06yjc(Zor_LeftSide, Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, nrhs, 1.0, a, tda, b, tdb);
        f06yjc(Zor_LeftSide, Zor_Upper, Zor_NoTrans, Zor_UnitDiag, n, nrhs, 1.0, a, tda, b, tdb);
    } else {
        f06yjc(Zor_LeftSide, Zor_Upper, Zor_Trans, Zor_UnitDiag, n, nrhs, 1.0, a, tda, b, tdb);
        f06yjc(Zor_LeftSide, Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, nrhs, 1.0, a, tda, b, tdb);
        f07adj(nrhs, b, tdb, 1, n, piv, -1);
    }
}

namespace {

// The checks of the two Cholesky routines; a failure is reported by
// position under name.
bool cholesky_args_ok(const char *name, Zor_UploType uplo, Integer n, Integer tda,
                      Integer *info) noexcept {
    *info = 0;
    if (uplo != Zor_Upper && uplo != Zor_Lower)
        *info = -1;
    else if (n < 0)
        *info = -2;
    else if (tda < max1(n))
        *info = -4;
    if (*info == 0) return true;
    f06aaz(name, -*info);
    return false;
}

}  // namespace

extern "C" ZOR_API void f07fdz(Zor_UploType uplo, Integer n, double a[], Integer tda,
                               Integer *info) {
    if (!cholesky_args_ok("f07fdz", uplo, n, tda, info)) return;
    const bool lower = uplo == Zor_Lower;
    const zor::Matrix<double> A(a, tda);
    for (Integer j = 0; j < n; ++j) {
        double *d = A.ptr(j, j);
        const double *done = lower ? A.row(j) : A.ptr(0, j);
        const Integer inc = lower ? 1 : tda;
        double ajj = *d - f06eac(j, done, inc, done, inc);
        if (!(ajj > 0.0)) {  // NaN fails too
            *d = ajj;
            *info = j + 1;
            return;
        }
        ajj = std::sqrt(ajj);
        *d = ajj;
        if (j + 1 < n) {
            if (lower) {
                f06pac(Zor_NoTrans, n - j - 1, j, -1.0, A.row(j + 1), tda, done, 1, 1.0,
                       A.ptr(j + 1, j), tda);
                f06edc(n - j - 1, 1.0 / ajj, A.ptr(j + 1, j), tda);
            } else {
                f06pac(Zor_Trans, j, n - j - 1, -1.0, A.ptr(0, j + 1), tda, done, tda, 1.0,
                       A.ptr(j, j + 1), 1);
                f06edc(n - j - 1, 1.0 / ajj, A.ptr(j, j + 1), 1);
            }
        }
    }
}

extern "C" ZOR_API void f07fdc(Zor_UploType uplo, Integer n, double a[], Integer tda,
                               Integer *info) {
    if (!cholesky_args_ok("f07fdc", uplo, n, tda, info)) return;
    if (n == 0) return;
    Integer nb = 0;
    f07zaz(1, "f07fdc", &nb, 0);
    if (nb < 2) {
        f07fdz(uplo, n, a, tda, info);
        return;
    }
    const zor::Matrix<double> A(a, tda);
    for (Integer j = 0; j < n; j += nb) {
        const Integer jb = n - j < nb ? n - j : nb;
        const Integer rest = n - j - jb;
        Integer iinfo = 0;
        if (uplo == Zor_Lower) {
            f06ypc(Zor_Lower, Zor_NoTrans, jb, j, -1.0, A.row(j), tda, 1.0,
                   A.ptr(j, j), tda);
            f07fdz(Zor_Lower, jb, A.ptr(j, j), tda, &iinfo);
            if (iinfo > 0) {
                *info = iinfo + j;
                return;
            }
            if (rest > 0) {
                f06yac(Zor_NoTrans, Zor_Trans, rest, jb, j, -1.0, A.row(j + jb), tda,
                       A.row(j), tda, 1.0, A.ptr(j + jb, j), tda);
                f06yjc(Zor_RightSide, Zor_Lower, Zor_Trans, Zor_NonUnitDiag, rest, jb, 1.0,
                       A.ptr(j, j), tda, A.ptr(j + jb, j), tda);
            }
        } else {
            f06ypc(Zor_Upper, Zor_Trans, jb, j, -1.0, A.ptr(0, j), tda, 1.0,
                   A.ptr(j, j), tda);
            f07fdz(Zor_Upper, jb, A.ptr(j, j), tda, &iinfo);
            if (iinfo > 0) {
                *info = iinfo + j;
                return;
            }
            if (rest > 0) {
                f06yac(Zor_Trans, Zor_NoTrans, jb, rest, j, -1.0, A.ptr(0, j), tda,
                       A.ptr(0, j + jb), tda, 1.0, A.ptr(j, j + jb), tda);
                f06yjc(Zor_LeftSide, Zor_Upper, Zor_Trans, Zor_NonUnitDiag, jb, rest, 1.0,
                       A.ptr(j, j), tda, A.ptr(j, j + jb), tda);
            }
        }
    }
}

extern "C" ZOR_API void f04aac(double a[], Integer tda, const double b[], Integer tdb, Integer n,
                               Integer m, double c[], Integer tdc, ZorError *fail) {
    static const char *const name = "f04aac";
    zor::clear_code(fail);
    if (m < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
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
    if (tdb < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "m", m, "tdb", "m");
        return;
    }
    if (tdc < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdc", tdc, "m", m, "tdc", "m");
        return;
    }
    zor::Buffer<double> piv(zor::linalg::count(n));
    if (!piv.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    const zor::Matrix<double> C(c, tdc);
    const zor::Matrix<const double> B(b, tdb);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < m; ++j) C(i, j) = B(i, j);
    Integer info = 0;
    f07adg(n, n, a, tda, piv.data(), &info);
    if (info != 0) {
        zor::report(fail, name, ZE_SINGULAR);
        return;
    }
    f07aeg(Zor_NoTrans, n, m, a, tda, piv.data(), c, tdc, &info);
    for (Integer j = 0; j < m; ++j) {
        if (!zor::linalg::rescue_overflowed_solve(n, b + j, tdb, c + j, tdc, [&] {
                f07aeg(Zor_NoTrans, n, 1, a, tda, piv.data(), c + j, tdc, &info);
            })) {
            zor::report(fail, name, ZE_SINGULAR);
            return;
        }
    }
}
