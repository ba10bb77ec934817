// Updates of a real upper triangular factor U held in the upper triangle of
// a row-major n by n matrix: to and from upper Hessenberg form by rotation
// sequences, rotations passed through the triangle, a cyclic shift of rows
// or columns, and an appended row.
//
// Rows, columns and rotations are numbered from 1; rotation k is
// (c[k-1], s[k-1]) in the plane (k, k+1), acting as
// (v_k, v_k+1) := (c*v_k + s*v_k+1, c*v_k+1 - s*v_k). A Hessenberg matrix
// keeps its sub-diagonal element (k+1, k) in s[k-1]; the strictly lower
// triangle of a is never read or written. Each column passes down once
// with the element that moves through the rotations held in a local.
#include <cstddef>

#include "frame/matrix.h"
#include "kernels/triangle_rows.h"
#include "zorvane/f06.h"

namespace {

using std::ptrdiff_t;

using zor::Matrix;

inline Integer min_of(Integer a, Integer b) noexcept { return a < b ? a : b; }

// Nothing is done unless the range k1..k2 lies in 1..n and side is valid.
inline bool usable(Zor_SideType side, Integer n, Integer k1, Integer k2) noexcept {
    return (side == Zor_LeftSide || side == Zor_RightSide) && k1 >= 1 && k1 < k2 && k2 <= n;
}

// Rotation k from the right on columns k and k+1 over rows 1..k.
inline void rotate_columns(const Matrix<double> &A, Integer k, double ck, double sk) noexcept {
    for (Integer i = 1; i <= k; ++i) {
        const double x = A(i, k), y = A(i, k + 1);
        A(i, k) = ck * x + sk * y;
        A(i, k + 1) = ck * y - sk * x;
    }
}

// The rotations from the right k2-1 down to k1 (identity ones skipped) on
// rows i0 .. i1, row i meeting those with k >= i, rotation k acting on the
// elements in columns k and k+1. The rows of a group are independent, so
// each rotation goes across the group before the next, and the group's
// elements stay in cache as k walks down.
inline void rotate_rows(const Matrix<double> &A, Integer i0, Integer i1, Integer k1, Integer k2,
                        const double *c, const double *s) noexcept {
    for (Integer k = k2 - 1; k >= k1; --k) {
        const double ck = c[k - 1], sk = s[k - 1];
        if (ck == 1.0 && sk == 0.0) continue;
        const Integer last = i1 < k ? i1 : k;
        for (Integer i = i0; i <= last; ++i) {
            double *const row = A.row(i);
            const double x = row[k - 1], y = row[k];
            row[k - 1] = ck * x + sk * y;
            row[k] = ck * y - sk * x;
        }
    }
}

// (upper, lower) := (c upper + s lower, c lower - s upper), elementwise
// over two rows of len elements that do not overlap.
inline void rotate_row_pair(double *__restrict upper, double *__restrict lower, Integer len,
                            double c, double s) noexcept {
    for (Integer j = 0; j < len; ++j) {
        const double up = upper[j], r = lower[j];
        lower[j] = c * r - s * up;
        upper[j] = c * up + s * r;
    }
}

// The rotations k1..e-1 on column j from the top: r enters as the element
// of row k1, rows k1..e-1 are written, and the element of row e is returned.
inline double pass_down(const Matrix<double> &A, Integer j, Integer k1, Integer e, const double *c,
                        const double *s, double r) noexcept {
    for (Integer k = k1; k < e; ++k) {
        const double down = A(k + 1, j);
        A(k, j) = c[k - 1] * r + s[k - 1] * down;
        r = c[k - 1] * down - s[k - 1] * r;
    }
    return r;
}

// The rotations e-1 down to k1 on column j from the bottom: r enters as the
// element of row e, rows e..k1+1 are written, and the element of row k1 is
// returned.
inline double pass_up(const Matrix<double> &A, Integer j, Integer k1, Integer e, const double *c,
                      const double *s, double r) noexcept {
    for (Integer k = e - 1; k >= k1; --k) {
        const double up = A(k, j);
        A(k + 1, j) = c[k - 1] * r - s[k - 1] * up;
        r = c[k - 1] * up + s[k - 1] * r;
    }
    return r;
}

}  // namespace

extern "C" ZOR_API void f06qvc(Zor_SideType side, Integer n, Integer k1, Integer k2,
                               const double c[], double s[], double a[], Integer tda) {
    if (!usable(side, n, k1, k2)) return;
    const auto A = Matrix<double>::from_one(a, tda);
    if (side == Zor_LeftSide) {
        // H = P(k1)...P(k2-1)*U, rotation k2-1 first; column j meets
        // rotation j (when j < k2) as the fill below its diagonal.
        for (Integer j = n; j >= k1; --j) {
            double r;
            if (j < k2) {
                r = c[j - 1] * A(j, j);
                s[j - 1] = -s[j - 1] * A(j, j);
            } else {
                r = A(k2, j);
            }
            A(k1, j) = pass_up(A, j, k1, min_of(j, k2), c, s, r);
        }
        return;
    }
    // H = U*P(k1)'...P(k2-1)', rotation k1 first.
    for (Integer k = k1; k < k2; ++k) {
        const double ck = c[k - 1], sk = s[k - 1];
        if (ck == 1.0 && sk == 0.0) continue;
        rotate_columns(A, k, ck, sk);
        s[k - 1] = sk * A(k + 1, k + 1);
        A(k + 1, k + 1) = ck * A(k + 1, k + 1);
    }
}

extern "C" ZOR_API void f06qrc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[],
                               double s[], double a[], Integer tda) {
    if (!usable(side, n, k1, k2)) return;
    const auto A = Matrix<double>::from_one(a, tda);
    if (side == Zor_LeftSide) {
        // R = P(k2-1)...P(k1)*H: column j takes the rotations generated so
        // far, then generates rotation j against its sub-diagonal element.
        for (Integer j = k1; j <= n; ++j) {
            double r = pass_down(A, j, k1, min_of(j, k2), c, s, A(k1, j));
            if (j < k2) {
                double h = s[j - 1];  // the tangent left here is not kept
                f06bac(&r, &h, &c[j - 1], &s[j - 1]);
                A(j, j) = r;
            } else {
                A(k2, j) = r;
            }
        }
        return;
    }
    // R = H*P(k2-1)'...P(k1)', rotation k2-1 first: from the last
    // sub-diagonal element up, the rotation from the right that removes
    // h(k+1, k) against a(k+1, k+1).
    for (Integer k = k2 - 1; k >= k1; --k) {
        double h = s[k - 1];
        double ck, sk;
        f06bac(&A(k + 1, k + 1), &h, &ck, &sk);
        sk = -sk;
        c[k - 1] = ck;
        s[k - 1] = sk;
        if (ck == 1.0 && sk == 0.0) continue;
        rotate_columns(A, k, ck, sk);
    }
}

extern "C" ZOR_API void f06qtc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[],
                               double s[], double a[], Integer tda) {
    if (!usable(side, n, k1, k2)) return;
    const auto A = Matrix<double>::from_one(a, tda);
    if (side == Zor_LeftSide) {
        // The given rotations on the part right of the diagonal ...
        for (Integer j = k1 + 1; j <= n; ++j) {
            const Integer e = min_of(j, k2);
            A(e, j) = pass_down(A, j, k1, e, c, s, A(k1, j));
        }
        // ... then, down the diagonal, the fill each makes below it is
        // removed by a rotation from the right, which replaces it.
        for (Integer k = k1; k < k2; ++k) {
            double t = -(A(k, k) * s[k - 1]);
            A(k, k) = A(k, k) * c[k - 1];
            double ck, sk;
            f06bac(&A(k + 1, k + 1), &t, &ck, &sk);
            c[k - 1] = ck;
            s[k - 1] = -sk;
            if (ck == 1.0 && sk == 0.0) continue;
            rotate_columns(A, k, c[k - 1], s[k - 1]);
        }
        return;
    }
    // Each given rotation from the right, the last first, then the rotation
    // from the left that removes its fill below the diagonal. A rotation
    // from the right acts within each row, so the rows take all of theirs
    // first, in groups of rows (row i meets rotations k2-1 down to
    // max(i, k1)). The fills are then removed
    // from the bottom up: removing rotation k's reads A(k, k), which no
    // later rotation from the right touches, and A(k+1, k+1) as the removal
    // of rotation k+1 left it. Every element meets the same operations in
    // the same order as when each rotation goes down its column pair and
    // its fill is removed at once.
    // Blocks of as many rows as a vector has lanes first: all their rows
    // meet rotations k2-1 down to the block's last row (or k1) and take them
    // in vectors (kernels/triangle_rows.h); the rest of the triangle part
    // follows row by row. The rows past the last whole block go in groups.
    const zor::TriangleRows &tri = zor::triangle_rows();
    const Integer w = tri.width;
    Integer i0 = 1;
    for (; i0 + w - 1 <= k2 - 1; i0 += w) {
        const Integer klo = k1 > i0 + w - 1 ? k1 : i0 + w - 1;
        tri.right(A.row(i0), tda, k2, klo, c, s);
        if (klo > k1) rotate_rows(A, i0, i0 + w - 1, k1, klo, c, s);
    }
    constexpr Integer kGroup = 16;
    for (; i0 < k2; i0 += kGroup) {
        const Integer i1 = i0 + kGroup - 1 < k2 - 1 ? i0 + kGroup - 1 : k2 - 1;
        rotate_rows(A, i0, i1, k1, k2, c, s);
    }
    for (Integer k = k2 - 1; k >= k1; --k) {
        const double ck = c[k - 1], sk = s[k - 1];
        if (ck == 1.0 && sk == 0.0) continue;
        double t = A(k + 1, k + 1) * sk;
        A(k + 1, k + 1) = A(k + 1, k + 1) * ck;
        f06bac(&A(k, k), &t, &c[k - 1], &s[k - 1]);
    }
    // ... then the new rotations on the part right of the diagonal, rotation
    // k on rows k and k+1 of every column right of k, the last rotation
    // first: each column meets them in the order of a pass up the column,
    // and the rows are walked along.
    for (Integer k = k2 - 1; k >= k1; --k)
        rotate_row_pair(A.ptr(k, k + 1), A.ptr(k + 1, k + 1), n - k, c[k - 1], s[k - 1]);
}

extern "C" ZOR_API void f06qnc(Zor_SideType side, Integer n, Integer k1, Integer k2, double s[],
                               double a[], Integer tda) {
    if (!usable(side, n, k1, k2)) return;
    const auto A = Matrix<double>::from_one(a, tda);
    if (side == Zor_LeftSide) {
        // Row k2 moves up to row k1, rows k1..k2-1 down by one; a diagonal
        // element that moves below the diagonal goes to s.
        for (Integer j = n; j >= k1; --j) {
            double r;
            if (j < k2) {
                r = 0.0;
                s[j - 1] = A(j, j);
            } else {
                r = A(k2, j);
            }
            for (Integer i = min_of(j, k2) - 1; i >= k1; --i) A(i + 1, j) = A(i, j);
            A(k1, j) = r;
        }
        return;
    }
    // Column k1 moves right to column k2 by adjacent exchanges.
    for (Integer k = k1; k < k2; ++k) {
        for (Integer i = 1; i <= k; ++i) {
            const double v = A(i, k);
            A(i, k) = A(i, k + 1);
            A(i, k + 1) = v;
        }
        s[k - 1] = A(k + 1, k + 1);
        A(k + 1, k + 1) = 0.0;
    }
}

extern "C" ZOR_API void f06qqc(Integer n, double alpha, double x[], Integer incx, double a[],
                               Integer tda, double c[], double s[]) {
    if (n < 1 || alpha == 0.0) return;
    const auto A = Matrix<double>::from_one(a, tda);
    for (Integer j = 1; j <= n; ++j) {
        double &xj = x[static_cast<ptrdiff_t>(j - 1) * incx];
        double r = alpha * xj;
        for (Integer k = 1; k < j; ++k) {
            const double v = A(k, j);
            A(k, j) = c[k - 1] * v + s[k - 1] * r;
            r = c[k - 1] * r - s[k - 1] * v;
        }
        f06bac(&A(j, j), &r, &c[j - 1], &s[j - 1]);
        xj = r;
    }
}
