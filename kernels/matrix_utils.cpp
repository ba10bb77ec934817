// Real matrix utilities: setting and copying a matrix or one of its
// trapezoids, matrix norms, row and column interchanges, and sequences of
// plane rotations applied to rows or columns.
//
// Rows, columns and rotations are numbered from 1: element (i, j) is
// a[(i-1)*tda + (j-1)] and rotation k is (c[k-1], s[k-1]), acting in its
// plane (p, q) as (v_p, v_q) := (c*v_p + s*v_q, c*v_q - s*v_p). These
// routines test no argument: a size, range or option outside its values
// makes the call do nothing.
//
// Where a routine is defined column by column, the loops below may visit
// the same element operations in another order of independent elements
// (rows of a row-major matrix are contiguous); each element still receives
// exactly the operations, in the order, of the column-by-column definition.
#include "kernels/matrix_utils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/matrix.h"
#include "kernels/blas1.h"
#include "kernels/rotation_rows.h"
#include "kernels/vector_loops.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

using std::ptrdiff_t;

// Columns handled together by the blocked loops; their running values live
// in a local array of this many doubles.
constexpr ptrdiff_t kLanes = kRotationLanes;

inline ptrdiff_t min_of(ptrdiff_t a, ptrdiff_t b) noexcept { return a < b ? a : b; }

}  // namespace

void permute_matrix_by_index(Integer side, Integer trans, Integer n, const Integer perm[],
                             Integer k, double b[], Integer tdb) noexcept {
    interchange(side, trans, n, [perm](Integer j) { return perm[j - 1]; }, k, b, tdb);
}

}  // namespace zor

using std::ptrdiff_t;

extern "C" ZOR_API void f06qhc(Zor_MatrixType matrix, Integer m, Integer n, double con,
                               double diagval, double a[], Integer tda) {
    if (m < 1 || n < 1) return;
    if (matrix != Zor_GeneralMatrix && matrix != Zor_UpperMatrix && matrix != Zor_LowerMatrix)
        return;
    const ptrdiff_t mn = zor::min_of(m, n);
    const auto A = zor::Matrix<double>::from_one(a, tda);
    if (matrix == Zor_GeneralMatrix) {
        double *first = a;
        for (Integer j = 0; j < n; ++j) first[j] = con;
        for (Integer i = 2; i <= m; ++i)
            std::memmove(A.row(i), first, static_cast<std::size_t>(n) * sizeof(double));
    } else if (matrix == Zor_UpperMatrix) {
        double *first = a;
        for (Integer j = 0; j < n; ++j) first[j] = con;
        for (ptrdiff_t i = 2; i <= mn; ++i)
            std::memmove(A.ptr(i, i), first,
                         static_cast<std::size_t>(n - i + 1) * sizeof(double));
    } else {
        double *last = A.row(m);
        for (ptrdiff_t j = 0; j < mn; ++j) last[j] = con;
        for (ptrdiff_t i = m - 1; i >= 1; --i)
            std::memmove(A.row(i), last,
                         static_cast<std::size_t>(zor::min_of(i, n)) * sizeof(double));
    }
    if (diagval != con) {
        for (ptrdiff_t i = 1; i <= mn; ++i) A(i, i) = diagval;
    }
}

extern "C" ZOR_API void f06qfc(Zor_MatrixType matrix, Integer m, Integer n, const double a[],
                               Integer tda, double b[], Integer tdb) {
    if (m < 1 || n < 1) return;
    if (matrix != Zor_GeneralMatrix && matrix != Zor_UpperMatrix && matrix != Zor_LowerMatrix)
        return;
    const auto A = zor::Matrix<const double>::from_one(a, tda);
    const auto B = zor::Matrix<double>::from_one(b, tdb);
    // Column j of the referenced part runs over rows lo(j) .. hi(j).
    const auto lo = [&](ptrdiff_t j) -> ptrdiff_t { return matrix == Zor_LowerMatrix ? j : 1; };
    const auto hi = [&](ptrdiff_t j) -> ptrdiff_t {
        return matrix == Zor_UpperMatrix ? zor::min_of(j, m) : m;
    };
    const ptrdiff_t ncols = matrix == Zor_LowerMatrix ? zor::min_of(m, n) : n;
    if (!zor::separate(a, tda, b, tdb, m, n)) {
        // Overlapping storage: the column-by-column order decides the result.
        for (ptrdiff_t j = 1; j <= ncols; ++j)
            for (ptrdiff_t i = lo(j); i <= hi(j); ++i) B(i, j) = A(i, j);
        return;
    }
    for (ptrdiff_t i = 1; i <= m; ++i) {
        // Row i holds columns first .. last of the referenced part.
        ptrdiff_t first = 1, last = n;
        if (matrix == Zor_UpperMatrix) first = i;
        if (matrix == Zor_LowerMatrix) last = zor::min_of(i, n);
        if (first > last) break;
        std::memcpy(B.ptr(i, first), A.ptr(i, first),
                    static_cast<std::size_t>(last - first + 1) * sizeof(double));
    }
}

extern "C" ZOR_API double f06qgc(Zor_NormType norm, Zor_MatrixType matrix, Integer m, Integer n,
                                 const double a[], Integer tda) {
    if (m < 1 || n < 1) return 0.0;
    if (norm != Zor_OneNorm && norm != Zor_FrobeniusNorm && norm != Zor_MaxAbsNorm) return 0.0;
    if (matrix < Zor_GeneralMatrix || matrix > Zor_SymLowerMatrix) return 0.0;
    const bool sym = matrix == Zor_SymUpperMatrix || matrix == Zor_SymLowerMatrix;
    const auto A = zor::Matrix<const double>::from_one(a, tda);
    // The symmetric codes hold an n by n matrix; m only decides emptiness.
    const ptrdiff_t rows = sym ? n : m;
    const bool upper = matrix == Zor_UpperMatrix || matrix == Zor_SymUpperMatrix;
    const bool lower = matrix == Zor_LowerMatrix || matrix == Zor_SymLowerMatrix;
    // Row i of the referenced trapezoid holds columns first(i) .. last(i);
    // the upper one ends at row min(rows, n).
    const ptrdiff_t nrows = upper ? zor::min_of(rows, n) : rows;
    const auto first = [&](ptrdiff_t i) -> ptrdiff_t { return upper ? i : 1; };
    const auto last = [&](ptrdiff_t i) -> ptrdiff_t { return lower ? zor::min_of(i, n) : n; };

    if (norm == Zor_MaxAbsNorm) {
        double value = 0.0;
        for (ptrdiff_t i = 1; i <= nrows; ++i) {
            const double *row = A.row(i);
            for (ptrdiff_t j = first(i); j <= last(i); ++j) {
                const double v = std::fabs(row[j - 1]);
                if (zor::replaces_norm(v, value)) value = v;
            }
        }
        return value;
    }

    if (norm == Zor_FrobeniusNorm) {
        double scale = 0.0, sumsq = 1.0;
        if (!sym) {
            for (ptrdiff_t i = 1; i <= nrows; ++i)
                f06fjc(static_cast<Integer>(last(i) - first(i) + 1), A.ptr(i, first(i)), 1,
                       &scale, &sumsq);
        } else {
            if (upper) {
                for (ptrdiff_t i = 1; i <= n - 1; ++i)
                    f06fjc(static_cast<Integer>(n - i), A.ptr(i, i + 1), 1, &scale, &sumsq);
            } else {
                for (ptrdiff_t i = 2; i <= n; ++i)
                    f06fjc(static_cast<Integer>(i - 1), A.row(i), 1, &scale, &sumsq);
            }
            sumsq = 2.0 * sumsq;
            f06fjc(n, a, tda + 1, &scale, &sumsq);
        }
        return f06bmc(scale, sumsq);
    }

    // One-norm: the largest column sum, each column summed from the top in
    // the order its definition gives. Blocks of columns are summed row by
    // row, which adds every column's terms in that same order.
    double value = 0.0;
    double sums[zor::kLanes];
    for (ptrdiff_t j0 = 1; j0 <= n; j0 += zor::kLanes) {
        const ptrdiff_t j1 = zor::min_of(j0 + zor::kLanes - 1, n);
        const ptrdiff_t w = j1 - j0 + 1;
        for (ptrdiff_t l = 0; l < w; ++l) sums[l] = 0.0;
        if (!sym) {
            // Column j takes rows i with first(i) <= j <= last(i), i <= nrows.
            for (ptrdiff_t i = 1; i <= nrows; ++i) {
                const ptrdiff_t from = i > j0 && upper ? i : j0;
                const ptrdiff_t to = zor::min_of(j1, last(i));
                const double *row = A.row(i);
                for (ptrdiff_t j = from; j <= to; ++j) sums[j - j0] = sums[j - j0] + std::fabs(row[j - 1]);
            }
        } else {
            // Column j of the full symmetric matrix: the stored elements of
            // column j above (upper) or row j left of (lower) the diagonal,
            // then those of row j (upper) or column j (lower) from the
            // diagonal on. Rows i < j contribute first, then row-wise the
            // part from the diagonal on.
            for (ptrdiff_t l = 0; l < w; ++l) {
                const ptrdiff_t j = j0 + l;
                double sum = 0.0;
                if (upper) {
                    for (ptrdiff_t i = 1; i < j; ++i) sum = sum + std::fabs(A(i, j));
                    const double *row = A.row(j);
                    for (ptrdiff_t i = j; i <= n; ++i) sum = sum + std::fabs(row[i - 1]);
                } else {
                    const double *row = A.row(j);
                    for (ptrdiff_t i = 1; i < j; ++i) sum = sum + std::fabs(row[i - 1]);
                    for (ptrdiff_t i = j; i <= n; ++i) sum = sum + std::fabs(A(i, j));
                }
                sums[l] = sum;
            }
        }
        for (ptrdiff_t l = 0; l < w; ++l)
            if (zor::replaces_norm(sums[l], value)) value = sums[l];
    }
    return value;
}

extern "C" ZOR_API void f06qkc(Zor_SideType side, Zor_TransType trans, Integer n,
                               const double perm[], Integer k, double b[], Integer tdb) {
    // The numbers arrive as doubles and are truncated toward zero.
    zor::interchange(
        side, trans, n, [perm](Integer j) { return static_cast<Integer>(perm[j - 1]); }, k, b,
        tdb);
}

extern "C" ZOR_API void f06qxc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct,
                               Integer m, Integer n, Integer k1, Integer k2, const double c[],
                               const double s[], double a[], Integer tda) {
    if (m < 1 || n < 1 || k1 < 1 || k2 <= k1) return;
    if (side != Zor_LeftSide && side != Zor_RightSide) return;
    if (side == Zor_LeftSide ? k2 > m : k2 > n) return;
    if (pivot != Zor_VariablePivot && pivot != Zor_TopPivot && pivot != Zor_BottomPivot) return;
    if (direct != Zor_Forward && direct != Zor_Backward) return;
    const bool forward = direct == Zor_Forward;
    const auto A = zor::Matrix<double>::from_one(a, tda);

    if (side == Zor_LeftSide) {
        // Each column passes down once with its running element; blocks of
        // columns share the passes.
        for (ptrdiff_t j0 = 0; j0 < n; j0 += zor::kLanes) {
            const ptrdiff_t w = zor::min_of(zor::kLanes, n - j0);
            double *const row = a + j0;
            if (pivot == Zor_VariablePivot) {
                if (forward)
                    zor::vector_loops().left_variable_forward(row, tda, c, s, k1, k2, w);
                else
                    zor::vector_loops().left_variable_backward(row, tda, c, s, k1, k2, w);
            } else if (pivot == Zor_TopPivot) {
                zor::vector_loops().left_top(row, tda, c, s, k1, k2, forward, w);
            } else {
                zor::vector_loops().left_bottom(row, tda, c, s, k1, k2, forward, w);
            }
        }
        return;
    }

    // Right side: the rotations act within each row, so rows may take the
    // sequence in groups. Whole vectors of rows go through the level's tile
    // loops (kernels/rotation_rows.h); the rows left over take each rotation
    // in a group of rows before the next, which keeps the rows' chains of
    // dependent rotations independent of one another. A rotation (1, 0) is
    // skipped.
    const zor::RightSequence seq{pivot, forward, k1, k2, c, s};
    const Integer done = static_cast<Integer>(zor::rotation_rows().right(a, tda, m, seq));
    constexpr Integer kRows = 16;
    for (Integer i0 = done + 1; i0 <= m; i0 += kRows) {
        const Integer rows = m - i0 + 1 < kRows ? m - i0 + 1 : kRows;
        double *group = A.row(i0);
        for (Integer t = 0; t < k2 - k1; ++t) {
            const Integer k = forward ? k1 + t : k2 - 1 - t;
            const double ck = c[k - 1], sk = s[k - 1];
            if (ck == 1.0 && sk == 0.0) continue;
            const Integer p = pivot == Zor_TopPivot ? k1 : k;
            const Integer q = pivot == Zor_BottomPivot ? k2 : k + 1;
            for (Integer i = 0; i < rows; ++i) {
                double *row = group + static_cast<ptrdiff_t>(i) * tda;
                const double x = row[p - 1], y = row[q - 1];
                row[p - 1] = ck * x + sk * y;
                row[q - 1] = ck * y - sk * x;
            }
        }
    }
}
