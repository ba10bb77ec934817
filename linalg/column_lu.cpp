// Column-ordered copies of the blocked LU factorisation and its solve, for
// callers that keep their matrices by columns (element (i, j) at
// j*lda + i): f07ad0 (blocked LU), f07ad1 (unblocked Crout panel routine),
// f07ad2 (row interchanges), f07ae0 (solve), with a block-size table of
// their own (f07za1, f07za0) that is independent of the row-major one.
//
// The arithmetic is that of the row-major routines step for step, so a
// matrix stored by columns gets the factors and pivot rows that its
// row-stored twin gets. The unblocked routine runs the row-major level-2
// kernels on the transposed view (a column-stored matrix read row by row
// with trailing dimension lda is its transpose); the blocked path uses the
// column-ordered level-3 kernels.
#include <cmath>

#include "linalg/factor_common.h"
#include "linalg/tuning_table.h"
#include "zorvane/f06.h"
#include "zorvane/f07.h"
#include "zorvane/x02.h"

namespace {

constinit zor::linalg::TuningTable g_column_table = zor::linalg::shipped_tuning_table();

inline Integer max1(Integer n) noexcept { return n > 1 ? n : 1; }

// Offset of element (i, j), both from 0, of a column-stored matrix.
inline std::ptrdiff_t cat(Integer i, Integer j, Integer lda) noexcept {
    return static_cast<std::ptrdiff_t>(j) * lda + i;
}

// The checks the two factorisations share, reported by position under name.
bool lu_args_ok(const char *name, Integer m, Integer n, Integer lda, Integer *info) noexcept {
    *info = 0;
    if (m < 0)
        *info = -1;
    else if (n < 0)
        *info = -2;
    else if (lda < max1(m))
        *info = -4;
    if (*info == 0) return true;
    f06aaz(name, -*info);
    return false;
}

}  // namespace

extern "C" ZOR_API Integer f07za0(const char *name) {
    return zor::linalg::tuning_index(name, true);
}

extern "C" ZOR_API void f07za1(Integer ispec, const char *name, Integer *ival, Integer set) {
    g_column_table.access(ispec, f07za0(name), ival, set);
}

extern "C" ZOR_API void f07ad2(Integer ncols, double a[], Integer lda, Integer k1, Integer k2,
                               const double piv[], Integer incp) {
    auto swap = [&](Integer i, double entry) {
        const Integer ip = static_cast<Integer>(std::floor(entry + 0.5));
        if (ip != i + 1) f06egc(ncols, a + i, lda, a + (ip - 1), lda);
    };
    if (incp > 0) {
        for (Integer i = k1 - 1, m = 0; i <= k2 - 1; ++i, ++m)
            swap(i, piv[static_cast<std::ptrdiff_t>(k1) - 1 + static_cast<std::ptrdiff_t>(m) * incp]);
    } else if (incp < 0) {
        for (Integer i = k2 - 1; i >= k1 - 1; --i)
            swap(i, piv[static_cast<std::ptrdiff_t>(i) * -static_cast<std::ptrdiff_t>(incp)]);
    }
}

extern "C" ZOR_API void f07ad1(Integer m, Integer n, double a[], Integer lda, double piv[],
                               Integer *info) {
    if (!lu_args_ok("f07ad1", m, n, lda, info)) return;
    const double eps = x02ajc();
    const Integer mn = m < n ? m : n;
    for (Integer j = 0; j < mn; ++j) {
        // Column j of L, contiguous from the diagonal down.
        f06pac(Zor_Trans, j, m - j, -1.0, a + j, lda, a + cat(0, j, lda), 1, 1.0,
               a + cat(j, j, lda), 1);
        double best = 0.0;
        Integer p = j + 1;
        for (Integer i = j; i < m; ++i) {
            const double v = std::fabs(a[cat(i, j, lda)]) * piv[i];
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
        if (p != j + 1) f06egc(n, a + j, lda, a + (p - 1), lda);
        if (j + 1 < n) {
            // Row j of U, at stride lda.
            f06pac(Zor_NoTrans, n - j - 1, j, -1.0, a + cat(0, j + 1, lda), lda, a + j, lda, 1.0,
                   a + cat(j, j + 1, lda), lda);
            f06edc(n - j - 1, 1.0 / a[cat(j, j, lda)], a + cat(j, j + 1, lda), lda);
        }
    }
}

extern "C" ZOR_API void f07ad0(Integer m, Integer n, double a[], Integer lda, double piv[],
                               Integer *info) {
    if (!lu_args_ok("f07ad0", m, n, lda, info)) return;
    if (m == 0 || n == 0) return;
    for (Integer i = 0; i < m; ++i) piv[i] = 0.0;
    // Column by column, so each row is summed in column order.
    for (Integer j = 0; j < n; ++j)
        for (Integer i = 0; i < m; ++i) piv[i] += a[cat(i, j, lda)] * a[cat(i, j, lda)];
    for (Integer i = 0; i < m; ++i) {
        piv[i] = zor::linalg::reciprocal_row_norm(n, a + i, lda, piv[i]);
        if (!(piv[i] > 0.0)) {  // a zero row, or a row holding NaN
            *info = i + 1;
            return;
        }
    }

    Integer nb = 0;
    f07za1(1, "F07ADG", &nb, 0);
    if (nb < 2) {
        f07ad1(m, n, a, lda, piv, info);
        return;
    }
    const Integer mn = m < n ? m : n;
    for (Integer j = 0; j < mn; j += nb) {
        const Integer jb = mn - j < nb ? mn - j : nb;
        f06yaf("No transpose", "No transpose", m - j, jb, j, -1.0, a + j, lda, a + cat(0, j, lda),
               lda, 1.0, a + cat(j, j, lda), lda);
        Integer iinfo = 0;
        f07ad1(m - j, jb, a + cat(j, j, lda), lda, piv + j, &iinfo);
        // Row numbers made global (on a failure, up to the failing column).
        const Integer top = iinfo > 0 ? j + iinfo : (m < j + jb ? m : j + jb);
        for (Integer i = j; i < top; ++i) piv[i] += j;
        if (iinfo > 0) {
            *info = iinfo + j;
            return;
        }
        f07ad2(j, a, lda, j + 1, j + jb, piv, 1);
        if (j + jb < n) {
            const Integer rest = n - j - jb;
            f07ad2(rest, a + cat(0, j + jb, lda), lda, j + 1, j + jb, piv, 1);
            f06yaf("No transpose", "No transpose", jb, rest, j, -1.0, a + j, lda,
                   a + cat(0, j + jb, lda), lda, 1.0, a + cat(j, j + jb, lda), lda);
            f06yjf("Left", "Lower", "No transpose", "Non-unit", jb, rest, 1.0, a + cat(j, j, lda),
                   lda, a + cat(j, j + jb, lda), lda);
        }
    }
}

extern "C" ZOR_API void f07ae0(const char *trans, Integer n, Integer nrhs, const double a[],
                               Integer lda, const double piv[], double b[], Integer ldb,
                               Integer *info) {
    *info = 0;
    const char t = trans == nullptr ? '\0' : trans[0];
    const bool notrans = t == 'n' || t == 'N';
    if (!notrans && t != 't' && t != 'T' && t != 'c' && t != 'C')
        *info = -1;
    else if (n < 0)
        *info = -2;
    else if (nrhs < 0)
        *info = -3;
    else if (lda < max1(n))
        *info = -5;
    else if (ldb < max1(n))
        *info = -8;
    if (*info != 0) {
        f06aaz("f07ae0", -*info);
        return;
    }
    if (n == 0 || nrhs == 0) return;
    if (notrans) {
        f07ad2(nrhs, b, ldb, 1, n, piv, 1);
        f06yjf("Left", "Lower", "No transpose", "Not Unit", n, nrhs, 1.0, a, lda, b, ldb);
        f06yjf("Left", "Upper", "No transpose", "Unit", n, nrhs, 1.0, a, lda, b, ldb);
    } else {
        f06yjf("Left", "Upper", "Transpose", "Unit", n, nrhs, 1.0, a, lda, b, ldb);
        f06yjf("Left", "Lower", "Transpose", "Non-unit", n, nrhs, 1.0, a, lda, b, ldb);
        f07ad2(nrhs, b, ldb, 1, n, piv, -1);
    }
}
