// Complex matrix utilities: setting and copying a matrix or one of its
// trapezoids, matrix norms, row and column interchanges, sequences of plane
// rotations applied to rows or columns, and an upper triangular factor moved
// through a rotation sequence.
//
// Rows, columns and rotations are numbered from 1: element (i, j) is
// a[(i-1)*tda + (j-1)] and rotation k is (c[k-1], s[k-1]) with a real c and
// a complex s (or a real s for f06vxc). From the left it acts in its plane
// (p, q) as (v_p, v_q) := (c*v_p + conj(s)*v_q, c*v_q - s*v_p); from the
// right, as A*P^H, as (x_p, x_q) := (c*x_p + s*x_q, c*x_q - conj(s)*x_p),
// which is the left form with conj(s) in place of s. The complex products
// are written out on the parts. These routines test no argument: a size,
// range or option outside its values makes the call do nothing.
//
// Where a routine is defined column by column, the loops below may take the
// element operations in another order of independent elements (rows of a
// row-major matrix are contiguous); each element still receives exactly
// the operations, in the order, of the column-by-column definition.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "kernels/blas1.h"
#include "kernels/matrix_utils.h"
#include "kernels/rotation_rows.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

using std::ptrdiff_t;

inline ptrdiff_t min_of(ptrdiff_t a, ptrdiff_t b) noexcept { return a < b ? a : b; }

// The modulus of an element for the norms: sqrt(re^2 + im^2) wherever that
// sum is a normal double, the scaled modulus where it would overflow or
// lose its digits to underflow.
inline double modulus(Complex z) noexcept {
    const double sum = z.re * z.re + z.im * z.im;
    if (sum >= 0x1p-960 && sum <= 0x1.fffffffffffffp+1023) return std::sqrt(sum);
    return cx::abs(z);
}

// Adds n elements at stride inc (origin rule) to the scaled sum of squares,
// real part then imaginary part of each, as f06kjc does.
void ssq_strided(ptrdiff_t n, const Complex *x, ptrdiff_t inc, double &scale,
                 double &sumsq) noexcept {
    for (ptrdiff_t k = 0; k < n; ++k) {
        ssq_add(x[k * inc].re, scale, sumsq);
        ssq_add(x[k * inc].im, scale, sumsq);
    }
}

// Sines of either kind: the conjugate and the test for zero.
inline Complex conj_of(Complex s) noexcept { return Complex{s.re, -s.im}; }
inline double conj_of(double s) noexcept { return s; }
inline bool is_zero(Complex s) noexcept { return s.re == 0.0 && s.im == 0.0; }
inline bool is_zero(double s) noexcept { return s == 0.0; }

// (up, lo) := (c*up + conj(s)*lo, c*lo - s*up).
inline void rotate_pair(double c, Complex s, Complex &up, Complex &lo) noexcept {
    const Complex u = up, v = lo;
    up = Complex{c * u.re + (s.re * v.re + s.im * v.im), c * u.im + (s.re * v.im - s.im * v.re)};
    lo = Complex{c * v.re - (s.re * u.re - s.im * u.im), c * v.im - (s.re * u.im + s.im * u.re)};
}

// The real rotation on the real and the imaginary parts alike, both parts
// in one two-lane vector, (up, lo) := (c*up + s*lo, c*lo - s*up). The
// products and the sum take their operands in the order of the loops'
// earlier compiled code, which decides whose NaN survives where two NaNs
// meet: from the left (s lo) + (c up), from the right (lo s) + (up c); the
// difference (lo c) - (up s) on both sides.
using Pair = VecOf<2>::type;

// x*y and x + y, the NaN of x where both are NaN (frame/pinned_ops.h).
using zor::pinned::add_first;
using zor::pinned::mul_first;

template <bool Left>
inline void rotate_real(double c, double s, Complex &up, Complex &lo) noexcept {
    Pair u, v;
    load(u, &up.re);
    load(v, &lo.re);
    const Pair cv = {c, c}, sv = {s, s};
    const Pair un = Left ? add_first(mul_first(sv, v), mul_first(cv, u))
                         : add_first(mul_first(v, sv), mul_first(u, cv));
    const Pair vn = mul_first(v, cv) - mul_first(u, sv);
    store(&up.re, un);
    store(&lo.re, vn);
}

// One rotation on a pair of elements from the left and from the right
// (where s arrives conjugated).
inline void rotate_left(double c, Complex s, Complex &up, Complex &lo) noexcept {
    rotate_pair(c, s, up, lo);
}
inline void rotate_right(double c, Complex s, Complex &up, Complex &lo) noexcept {
    rotate_pair(c, s, up, lo);
}
inline void rotate_left(double c, double s, Complex &up, Complex &lo) noexcept {
    rotate_real<true>(c, s, up, lo);
}
inline void rotate_right(double c, double s, Complex &up, Complex &lo) noexcept {
    rotate_real<false>(c, s, up, lo);
}

// Columns handled together by the left-side passes.
constexpr ptrdiff_t kLanes = 64;

// A := P*A or A*P^H for the rotations k1..k2-1; S is Complex (f06txc) or
// double (f06vxc). A column meets the rotations in the order of direct, each
// acting on the column's current elements of its plane, which is what the
// column-by-column form with a running element computes; blocks of columns
// take each rotation in turn so that the accesses run along rows.
template <class S>
void rotation_sequence(Integer side, Integer pivot, Integer direct, Integer m, Integer n,
                       Integer k1, Integer k2, const double c[], const S s[], Complex a[],
                       Integer tda) {
    if (m < 1 || n < 1 || k1 < 1 || k2 <= k1) return;
    if (side != Zor_LeftSide && side != Zor_RightSide) return;
    if (side == Zor_LeftSide ? k2 > m : k2 > n) return;
    if (pivot != Zor_VariablePivot && pivot != Zor_TopPivot && pivot != Zor_BottomPivot) return;
    if (direct != Zor_Forward && direct != Zor_Backward) return;
    const bool forward = direct == Zor_Forward;
    const Integer count = k2 - k1;
    const auto rotation = [&](Integer t) { return forward ? k1 + t : k2 - 1 - t; };
    const auto plane_p = [&](Integer k) { return pivot == Zor_TopPivot ? k1 : k; };
    const auto plane_q = [&](Integer k) { return pivot == Zor_BottomPivot ? k2 : k + 1; };
    const auto A = zor::Matrix<Complex>::from_one(a, tda);

    if (side == Zor_LeftSide) {
        // Every rotation is applied.
        for (ptrdiff_t j0 = 0; j0 < n; j0 += kLanes) {
            const ptrdiff_t w = min_of(kLanes, n - j0);
            for (Integer t = 0; t < count; ++t) {
                const Integer k = rotation(t);
                const double ck = c[k - 1];
                const S sk = s[k - 1];
                Complex *up = A.row(plane_p(k)) + j0;
                Complex *lo = A.row(plane_q(k)) + j0;
                for (ptrdiff_t l = 0; l < w; ++l) rotate_left(ck, sk, up[l], lo[l]);
            }
        }
        return;
    }

    // Right side: the rotations act within each row, each row's in a chain
    // of dependent steps; groups of rows take each rotation in turn, so that
    // the chains of different rows overlap. A rotation (1, 0) is skipped.
    constexpr Integer kRows = 8;
    for (Integer i0 = 1; i0 <= m; i0 += kRows) {
        const Integer rows = m - i0 + 1 < kRows ? m - i0 + 1 : kRows;
        for (Integer t = 0; t < count; ++t) {
            const Integer k = rotation(t);
            const double ck = c[k - 1];
            const S sk = s[k - 1];
            if (ck == 1.0 && is_zero(sk)) continue;
            const S sc = conj_of(sk);
            const ptrdiff_t p = plane_p(k) - 1, q = plane_q(k) - 1;
            for (Integer r = 0; r < rows; ++r) {
                Complex *row = A.row(i0 + r);
                rotate_right(ck, sc, row[p], row[q]);
            }
        }
    }
}

// Rotation k from the right on columns k and k+1 over rows 1..k.
void rotate_columns(const Matrix<Complex> &A, Integer k, double ck, Complex sk) noexcept {
    const Complex sc = conj_of(sk);
    for (Integer i = 1; i <= k; ++i) rotate_pair(ck, sc, A(i, k), A(i, k + 1));
}

}  // namespace

void permute_complex_matrix(Integer side, Integer trans, Integer n, const double perm[],
                            Integer k, Complex b[], Integer tdb) noexcept {
    // The numbers arrive as doubles and are truncated toward zero.
    interchange(
        side, trans, n, [perm](Integer j) { return static_cast<Integer>(perm[j - 1]); }, k, b,
        tdb);
}

}  // namespace zor

using std::ptrdiff_t;
using zor::min_of;

extern "C" ZOR_API void f06tfc(Zor_MatrixType matrix, Integer m, Integer n, const Complex a[],
                               Integer tda, Complex b[], Integer tdb) {
    if (m < 1 || n < 1) return;
    if (matrix != Zor_GeneralMatrix && matrix != Zor_UpperMatrix && matrix != Zor_LowerMatrix)
        return;
    const auto A = zor::Matrix<const Complex>::from_one(a, tda);
    const auto B = zor::Matrix<Complex>::from_one(b, tdb);
    if (!zor::separate(a, tda, b, tdb, m, n)) {
        // Overlapping storage: the column-by-column order decides the result.
        const ptrdiff_t ncols = matrix == Zor_LowerMatrix ? min_of(m, n) : n;
        for (ptrdiff_t j = 1; j <= ncols; ++j) {
            const ptrdiff_t lo = matrix == Zor_LowerMatrix ? j : 1;
            const ptrdiff_t hi = matrix == Zor_UpperMatrix ? min_of(j, m) : m;
            for (ptrdiff_t i = lo; i <= hi; ++i) B(i, j) = A(i, j);
        }
        return;
    }
    for (ptrdiff_t i = 1; i <= m; ++i) {
        // Row i holds columns first .. last of the referenced part.
        const ptrdiff_t first = matrix == Zor_UpperMatrix ? i : 1;
        const ptrdiff_t last = matrix == Zor_LowerMatrix ? min_of(i, n) : n;
        if (first > last) break;
        std::memcpy(B.row(i) + (first - 1), A.row(i) + (first - 1),
                    static_cast<std::size_t>(last - first + 1) * sizeof(Complex));
    }
}

extern "C" ZOR_API void f06thc(Zor_MatrixType matrix, Integer m, Integer n, Complex con,
                               Complex diagval, Complex a[], Integer tda) {
    if (m < 1 || n < 1) return;
    if (matrix != Zor_GeneralMatrix && matrix != Zor_UpperMatrix && matrix != Zor_LowerMatrix)
        return;
    const auto A = zor::Matrix<Complex>::from_one(a, tda);
    const ptrdiff_t mn = min_of(m, n);
    // Column j of the part set runs over rows lo(j) .. hi(j).
    const auto lo = [&](ptrdiff_t j) -> ptrdiff_t { return matrix == Zor_LowerMatrix ? j : 1; };
    const auto hi = [&](ptrdiff_t j) -> ptrdiff_t {
        return matrix == Zor_UpperMatrix ? min_of(j, m) : m;
    };
    const ptrdiff_t ncols = matrix == Zor_LowerMatrix ? mn : n;
    if (tda < n) {
        // Rows that overlap: the column-by-column order decides the result.
        for (ptrdiff_t j = 1; j <= ncols; ++j)
            for (ptrdiff_t i = lo(j); i <= hi(j); ++i) A(i, j) = con;
    } else {
        for (ptrdiff_t i = 1; i <= m; ++i) {
            const ptrdiff_t first = matrix == Zor_UpperMatrix ? i : 1;
            const ptrdiff_t last = matrix == Zor_LowerMatrix ? min_of(i, n) : n;
            Complex *row = A.row(i);
            for (ptrdiff_t j = first; j <= last; ++j) row[j - 1] = con;
        }
    }
    if (con.re != diagval.re || con.im != diagval.im) {
        for (ptrdiff_t i = 1; i <= mn; ++i) A(i, i) = diagval;
    }
}

extern "C" ZOR_API double f06vgc(Zor_NormType norm, Zor_MatrixType matrix, Integer m, Integer n,
                                 const Complex a[], Integer tda) {
    if (m < 1 || n < 1) return 0.0;
    if (norm != Zor_OneNorm && norm != Zor_FrobeniusNorm && norm != Zor_MaxAbsNorm) return 0.0;
    const bool herm = matrix == Zor_HermUpperMatrix || matrix == Zor_HermLowerMatrix;
    if (!herm && matrix != Zor_GeneralMatrix && matrix != Zor_UpperMatrix &&
        matrix != Zor_LowerMatrix)
        return 0.0;
    const auto A = zor::Matrix<const Complex>::from_one(a, tda);
    // The Hermitian codes hold an n by n matrix; m only decides emptiness.
    const ptrdiff_t rows = herm ? n : m;
    const bool upper = matrix == Zor_UpperMatrix || matrix == Zor_HermUpperMatrix;
    const bool lower = matrix == Zor_LowerMatrix || matrix == Zor_HermLowerMatrix;
    // Row i of the referenced trapezoid holds columns first(i) .. last(i);
    // the upper one ends at row min(rows, n).
    const ptrdiff_t nrows = upper ? min_of(rows, n) : rows;
    const auto first = [&](ptrdiff_t i) -> ptrdiff_t { return upper ? i : 1; };
    const auto last = [&](ptrdiff_t i) -> ptrdiff_t { return lower ? min_of(i, n) : n; };


    if (norm == Zor_MaxAbsNorm) {
        double value = 0.0;
        for (ptrdiff_t i = 1; i <= nrows; ++i) {
            const Complex *row = A.row(i);
            for (ptrdiff_t j = first(i); j <= last(i); ++j) {
                const double v = zor::modulus(row[j - 1]);
                if (zor::replaces_norm(v, value)) value = v;
            }
        }
        return value;
    }

    if (norm == Zor_FrobeniusNorm) {
        // Column by column, each column from the top.
        const ptrdiff_t td = tda;
        double scale = 0.0, sumsq = 1.0;
        if (!herm) {
            const ptrdiff_t ncols = lower ? min_of(m, n) : n;
            for (ptrdiff_t j = 1; j <= ncols; ++j) {
                const ptrdiff_t lo = lower ? j : 1;
                const ptrdiff_t hi = upper ? min_of(j, m) : m;
                zor::ssq_strided(hi - lo + 1, &A(lo, j), td, scale, sumsq);
            }
        } else {
            if (upper) {
                for (ptrdiff_t j = 2; j <= n; ++j)
                    zor::ssq_strided(j - 1, &A(1, j), td, scale, sumsq);
            } else {
                for (ptrdiff_t j = 1; j <= n - 1; ++j)
                    zor::ssq_strided(n - j, &A(j + 1, j), td, scale, sumsq);
            }
            // The diagonal, both parts of each element.
            sumsq = 2.0 * sumsq;
            zor::ssq_strided(n, a, td + 1, scale, sumsq);
        }
        return zor::ssq_norm(scale, sumsq);
    }

    // One-norm: the largest column sum, each column summed in the order its
    // definition gives.
    double value = 0.0;
    if (!herm) {
        // Column j takes rows i with first(i) <= j <= last(i), i <= nrows,
        // from the top; blocks of columns are summed row by row.
        double sums[zor::kLanes];
        for (ptrdiff_t j0 = 1; j0 <= n; j0 += zor::kLanes) {
            const ptrdiff_t j1 = min_of(j0 + zor::kLanes - 1, n);
            for (ptrdiff_t l = 0; l <= j1 - j0; ++l) sums[l] = 0.0;
            for (ptrdiff_t i = 1; i <= nrows; ++i) {
                const ptrdiff_t from = upper && i > j0 ? i : j0;
                const ptrdiff_t to = min_of(j1, last(i));
                const Complex *row = A.row(i);
                for (ptrdiff_t j = from; j <= to; ++j)
                    sums[j - j0] = sums[j - j0] + zor::modulus(row[j - 1]);
            }
            for (ptrdiff_t l = 0; l <= j1 - j0; ++l)
                if (zor::replaces_norm(sums[l], value)) value = sums[l];
        }
        return value;
    }
    // Column j of the full Hermitian matrix: with the upper triangle held,
    // (i, j) for i <= j and then (j, i) for i > j; with the lower one,
    // (j, i) for i < j and then (i, j) for i >= j.
    for (ptrdiff_t j = 1; j <= n; ++j) {
        double sum = 0.0;
        const Complex *row = A.row(j);
        if (upper) {
            for (ptrdiff_t i = 1; i <= j; ++i) sum = sum + zor::modulus(A(i, j));
            for (ptrdiff_t i = j + 1; i <= n; ++i) sum = sum + zor::modulus(row[i - 1]);
        } else {
            for (ptrdiff_t i = 1; i < j; ++i) sum = sum + zor::modulus(row[i - 1]);
            for (ptrdiff_t i = j; i <= n; ++i) sum = sum + zor::modulus(A(i, j));
        }
        if (zor::replaces_norm(sum, value)) value = sum;
    }
    return value;
}

extern "C" ZOR_API void f06txc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct,
                               Integer m, Integer n, Integer k1, Integer k2, const double c[],
                               const Complex s[], Complex a[], Integer tda) {
    zor::rotation_sequence(side, pivot, direct, m, n, k1, k2, c, s, a, tda);
}

extern "C" ZOR_API void f06vxc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct,
                               Integer m, Integer n, Integer k1, Integer k2, const double c[],
                               const double s[], Complex a[], Integer tda) {
    // From the right, whole vectors of rows go through the level's tile
    // loops (kernels/rotation_rows.h); the rows left over take the plain
    // row-group loops.
    Integer done = 0;
    if (side == Zor_RightSide && m >= 1 && k1 >= 1 && k2 > k1 && k2 <= n &&
        (direct == Zor_Forward || direct == Zor_Backward)) {
        const zor::RightSequence seq{pivot, direct == Zor_Forward, k1, k2, c, s};
        done = static_cast<Integer>(zor::rotation_rows().complex_right(a, tda, m, seq));
        if (done == m) return;
    }
    zor::rotation_sequence(side, pivot, direct, m - done, n, k1, k2, c, s,
                           a + static_cast<std::ptrdiff_t>(done) * tda, tda);
}

extern "C" ZOR_API void f06ttc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[],
                               Complex s[], Complex a[], Integer tda) {
    if (side != Zor_LeftSide && side != Zor_RightSide) return;
    if (k1 < 1 || k1 >= k2 || k2 > n) return;
    const auto A = zor::Matrix<Complex>::from_one(a, tda);
    if (side == Zor_LeftSide) {
        // The given rotations on the part right of the diagonal: column j
        // takes rotations k1..min(j, k2)-1 in turn, so rotation k acts on
        // columns k+1..n.
        for (Integer k = k1; k < k2; ++k) {
            Complex *up = A.row(k), *lo = A.row(k + 1);
            for (ptrdiff_t j = k + 1; j <= n; ++j)
                zor::rotate_pair(c[k - 1], s[k - 1], up[j - 1], lo[j - 1]);
        }
        // Down the diagonal, the fill -s*a(k, k) each makes below it is
        // removed by a rotation from the right, which replaces it.
        for (Integer k = k1; k < k2; ++k) {
            const Complex d = A(k, k), sk = s[k - 1];
            const double ck = c[k - 1];
            Complex t{-(sk.re * d.re - sk.im * d.im), -(sk.re * d.im + sk.im * d.re)};
            A(k, k) = Complex{ck * d.re, ck * d.im};
            double cn;
            Complex sn;
            f06cac(&A(k + 1, k + 1), &t, &cn, &sn);
            c[k - 1] = cn;
            s[k - 1] = Complex{-sn.re, -sn.im};
            if (cn == 1.0 && sn.re == 0.0 && sn.im == 0.0) continue;
            zor::rotate_columns(A, k, c[k - 1], s[k - 1]);
        }
        return;
    }
    // Each given rotation from the right, the last first, and at once the
    // rotation from the left that removes its fill s*a(k+1, k+1) below the
    // diagonal ...
    for (Integer k = k2 - 1; k >= k1; --k) {
        const double ck = c[k - 1];
        const Complex sk = s[k - 1];
        if (ck == 1.0 && sk.re == 0.0 && sk.im == 0.0) continue;
        zor::rotate_columns(A, k, ck, sk);
        const Complex d = A(k + 1, k + 1);
        Complex t{sk.re * d.re - sk.im * d.im, sk.re * d.im + sk.im * d.re};
        A(k + 1, k + 1) = Complex{ck * d.re, ck * d.im};
        f06cac(&A(k, k), &t, &c[k - 1], &s[k - 1]);
    }
    // ... then the new rotations on the part right of the diagonal: column
    // j takes rotations min(j, k2)-1 down to k1, so rotation k acts on
    // columns k+1..n.
    for (Integer k = k2 - 1; k >= k1; --k) {
        Complex *up = A.row(k), *lo = A.row(k + 1);
        for (ptrdiff_t j = k + 1; j <= n; ++j)
            zor::rotate_pair(c[k - 1], s[k - 1], up[j - 1], lo[j - 1]);
    }
}
