/** @file
 * Chapter f01: matrix factorisations and inverses. */
#ifndef ZORVANE_F01_H
#define ZORVANE_F01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Positive-definite inverses and the complex Cholesky factorisation ----
 * Matrices are row-major: element (i, j) of a matrix with trailing
 * dimension tda is a[i*tda + j], indices from 0. */

/** Inverse of the real symmetric positive-definite n x n matrix A, in place,
 * by A = L L^T, L^-1 and A^-1 = L^-T L^-1. Serves other routines and checks
 * no arguments (tda >= n is the caller's to ensure).
 *   a   n + 1 rows of stride tda. In: the upper triangle of A (diagonal
 *       included) in rows 0..n-1. Out: the lower triangle of A^-1 shifted
 *       one row down ((A^-1)_ij, i >= j, at a[(i+1)*tda + j]); A's upper
 *       triangle in rows 0..n-1 is unchanged (the two triangles never
 *       overlap). n < 1 does nothing.
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes: ZE_NOT_POS_DEF a pivot is not positive: the shifted triangle
 * partly factorised, A's upper triangle intact.
 * Accuracy: without refinement the inverse is good to about cond(A) eps
 * (errors below 1e-13 relative to its largest element on the test
 * matrices); f01acc refines it to working accuracy. */
ZOR_API void f01adc(Integer n, double a[], Integer tda, ZorError *fail);

/** Inverse of the real symmetric positive-definite n x n matrix A to working
 * accuracy: f01adc, then refinement X := X + X (I - A X) with the residuals
 * and corrections accumulated in double length. Serves other routines and
 * checks no arguments (n >= 1, tda >= n, tdr >= n).
 *   a     layout of f01adc: in, A's upper triangle; out, A^-1's lower
 *         triangle shifted one row down.
 *   r     n x n work matrix, stride tdr; out: I - A X for the iterate
 *         before the last correction.
 *   z     n doubles of workspace.
 *   iter  out: the number of corrections made.
 * Each step's ratio is the largest correction over the largest element of
 * X; every step, the first included (against 1), must halve it, and the
 * refinement ends once it is at most 2 eps. A correction that is not finite
 * is a failure to converge.
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes: ZE_NOT_POS_DEF f01adc fails (a partly factorised, A's upper
 * triangle intact); ZE_ITER_FAIL_CONV a correction fails to halve the ratio
 * (a holds the last corrected X, r the residual before it).
 * Accuracy: on the well-conditioned test matrices (n <= 30, determinants
 * from 2^-1106 to 2^1294) every element of the refined inverse is within
 * one unit in the last place of the exact inverse. */
ZOR_API void f01acc(Integer n, double a[], Integer tda, double r[], Integer tdr, double z[],
                    Integer *iter, ZorError *fail);

/** Cholesky factorisation A = U^H U of the complex Hermitian
 * positive-definite n x n matrix given by the lower triangle of a (diagonal
 * included; the strict upper triangle is not read on entry). Every diagonal
 * element must have imaginary part exactly 0.
 *   a      out: the strict upper triangle holds U above its (real, positive)
 *          diagonal; the diagonal and the lower triangle still hold A.
 *   rdiag  n doubles, out: 1 / u_ii.
 * The code is not cleared at entry; success is reported whenever fail is
 * not null.
 * Codes:
 *   ZE_INT_ARG_LT    n < 1; nothing written.
 *   ZE_2_INT_ARG_LT  tda < n; nothing written.
 *   ZE_DIAG_IMAG_NON_ZERO  a diagonal element a[i][i] has a non-zero
 *                    imaginary part (the text names it, e.g. a[2][2]): rows
 *                    0..i-1 of U and rdiag[0..i-1] finished.
 *   ZE_NOT_POS_DEF   the pivot of row i is not positive: rows 0..i-1 of U
 *                    and rdiag[0..i-1] finished, rdiag[i] holds the pivot.
 * Accuracy: max |U^H U - A| / max |A| stays below 8 n eps on the random
 * test matrices (n <= 15). */
ZOR_API void f01bnc(Integer n, Complex a[], Integer tda, double rdiag[], ZorError *fail);

/* ---- end of the positive-definite block ---- */

/* ---- Real QR factorisation by Householder reflections ----
 *
 * Matrices are row-major: element (i, j) of a matrix with trailing dimension
 * tda is a[i*tda + j], rows and columns numbered from 0.
 *
 * Storage of the factorisation A = Q (R over 0) of an m by n matrix, m >= n:
 * R lies in the upper triangle of the first n rows of a; Q = P_0 P_1 ...
 * P_(k-1), k = min(m - 1, n), where the reflection P_i = I - u_i u_i^T has
 * u_i = 0 in rows 0 .. i-1, zeta_i in row i and the vector z_i, kept in
 * column i of a below the diagonal, in rows i+1 .. m-1. zeta_i = 0 means
 * P_i = I: the column below the diagonal then keeps the values it had when
 * it was reached and means nothing; otherwise 1 <= zeta_i <= sqrt(2) and
 * u_i^T u_i = 2. R's diagonal has no fixed sign: a column with a positive
 * diagonal element and a non-negligible part below it gives a negative R
 * element; a zero diagonal element gives a positive one.
 *
 * A column is left without a reflection when the largest element below the
 * diagonal is at most eps |a(i, i)| (eps = x02ajc()), a zero one included.
 *
 * Reporting: none of these routines clears the record's code at entry. When
 * a record is passed, every return goes through the error exit, with code 0
 * (ZE_NOERROR) on success, quick returns included; with a null record only
 * failures are reported (and shown in a box). After an argument error or an
 * allocation failure nothing has been changed.
 *
 * Accuracy (measured on random matrices up to 60 by 60): every element of
 * Q^T Q - I is below 4 m eps and every element of A - Q (R over 0) below
 * 4 m n eps max|a_ij|; on graded, rank-deficient, tiny (1e-300) and huge
 * (1e300) matrices |R| agrees with an independent reference factorisation to
 * within 8 m eps max|R_ij|. Subnormal columns are not supported: the
 * reflection divides by a subnormal norm and overflows. */

/** Factorises the m by n matrix in a (m >= n, trailing dimension tda >= n)
 * in place as above; zeta (n doubles) receives the scalars, zeta[n-1] = 0
 * when m = n. Allocates nothing.
 * Codes, in the order checked: n > m: ZE_2_INT_ARG_LT ("m", "n"); n < 0:
 * ZE_INT_ARG_LT ("n", "0"); tda < n: ZE_2_INT_ARG_LT ("tda", "n"). n = 0
 * succeeds with nothing changed. */
ZOR_API void f01qcc(Integer m, Integer n, double a[], Integer tda, double zeta[],
                    ZorError *fail);

/** Applies Q (trans Zor_NoTrans) or Q^T (trans Zor_Trans or Zor_ConjTrans)
 * of a factorisation made by f01qcc to the first ncolb columns of the m-row
 * matrix b (trailing dimension tdb >= ncolb). wheret Zor_ScalarsSeparate
 * reads the scalars from zeta; Zor_ScalarsOnDiagonal reads zeta_i from
 * a(i, i), where the caller has put it. A scalar <= 0 skips its reflection.
 * a and zeta are the same on exit as on entry (a's diagonal is used as
 * scratch and restored).
 * Codes, in the order checked: trans not 0, 1 or 2: ZE_BAD_PARAM ("trans");
 * wheret not 0 or 1: ZE_BAD_PARAM ("wheret"); then min(ncolb, n) = 0
 * succeeds with no further check; n > m: ZE_2_INT_ARG_LT ("m", "n"); n < 0:
 * ZE_INT_ARG_LT ("n", "0"); tda < n: ZE_2_INT_ARG_LT ("tda", "n");
 * ncolb < 0: ZE_INT_ARG_LT ("ncolb", "0"); tdb < ncolb: ZE_2_INT_ARG_LT
 * ("tdb", "ncolb"); workspace of ncolb doubles: ZE_ALLOC_FAIL.
 * Accuracy: Q^T then Q returns b to within 4 m eps max|b_ij|. */
ZOR_API void f01qdc(Zor_TransType trans, Zor_ReflectorPlace wheret, Integer m, Integer n,
                    double a[], Integer tda, const double zeta[], Integer ncolb, double b[],
                    Integer tdb, ZorError *fail);

/** Overwrites the factorisation made by f01qcc with the first ncolq columns
 * of Q (0 <= ncolq <= m) in columns 0 .. ncolq-1 of a (m rows, tda >=
 * max(n, ncolq)); the columns beyond n start from the identity's, so the
 * ncolq columns are orthonormal. R is lost; when ncolq < n, columns ncolq ..
 * n-1 keep the factorisation data. wheret as for f01qdc.
 * Codes, in the order checked: wheret not 0 or 1: ZE_BAD_PARAM ("wheret");
 * then ncolq = 0 succeeds with no further check; n > m: ZE_2_INT_ARG_LT
 * ("m", "n"); n < 0: ZE_INT_ARG_LT ("n", "0"); ncolq < 0: ZE_INT_ARG_LT
 * ("ncolq", "0"); ncolq > m: ZE_2_INT_ARG_GT ("ncolq", "m"); tda <
 * max(n, ncolq): ZE_2_INT_ARG_LT ("tda", "max(n,ncolq)", the message
 * giving the value of max(n, ncolq)); workspace of ncolq doubles:
 * ZE_ALLOC_FAIL. */
ZOR_API void f01qec(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer ncolq, double a[],
                    Integer tda, const double zeta[], ZorError *fail);

/* ---- end of the real QR factorisation ---- */

/* ---- Least-squares family: guarded kernels, Householder QR, bidiagonal
 * reduction by rotations kept as tangents ----
 * These serve the rank-revealing least-squares routines (f04jgc, f02wdc).
 * The reflector of this family is P = I - (1/zeta) u u^T with
 * u = (zeta, z_1, ..., z_(L-1)) and 1 <= zeta <= 2 (not the reflector of
 * f01qcc). A plane rotation (c, s) maps a pair (x, y) to
 * (c x + s y, c y - s x); the rotation with tangent t = q/p takes (p, q) to
 * (r, 0). sfmin below is x02amc() and eps is x02ajc(). Only f01qac and
 * f01lzc check arguments and report through a record; the kernels check
 * nothing and cannot fail. */

/** Guarded quotient b/a: 0 when b = 0 (a = 0 included) or when |a| >= 1 and
 * small |a| > |b| (the quotient would underflow); |big| with the sign of b
 * (the sign of a plays no part) when small |b| >= |a| with |b| >= 1, or when
 * a = 0; otherwise b/a. The library passes small = sfmin, big = 1/sfmin. */
ZOR_API double f01lzz(double a, double b, double small, double big);

/** y := y - alpha x over n elements (y[i] - x[i] alpha in that order).
 * Nothing is done when alpha = 0. With guard non-zero and |alpha| < 1 the
 * terms with |x[i]| < sfmin/|alpha| are skipped (y[i] unchanged), so no
 * product underflows. */
ZOR_API void f01qaw(Integer n, double y[], double alpha, const double x[], Integer guard);

/** s plus (add non-zero) or minus (add 0) the inner product of the n
 * elements of x and y, the products accumulated into s in index order;
 * n < 1 gives s. With guard non-zero a term is skipped when
 * 0 < |x[i]| < 1 and |y[i]| < sfmin/|x[i]| (its product would underflow).
 * k is not used. */
ZOR_API double f01qax(Integer k, Integer n, double s, Integer add, const double x[],
                      const double y[], Integer guard);

/** Generates the reflector that maps the n-vector x to (-+||x||, 0, ..., 0).
 *   n           n = 1: nothing is done and *zeta is not written.
 *   x           in: the vector; out: x[0] = -||x|| when x[0] >= 0, +||x||
 *               when x[0] < 0 (R's diagonal element), x[1..n-1] = z; an
 *               element whose magnitude is below ||x|| cut (when ||x|| > 1)
 *               is set to 0. An all-zero x is left as it is.
 *   norm_given  non-zero: *zeta holds ||x|| on entry; else it is formed by
 *               f04jgv(n, x, tiny, big).
 *   zeta        out: 1 + |x[0]|/||x|| in [1, 2]; 2 for an all-zero x (the
 *               reflector then flips the sign of the first component).
 * f01qac passes cut = sfmin, tiny = sqrt(sfmin), big = 1/sfmin.
 * Example: x = (3, 4) gives x = (-5, 0.8), zeta = 1.6. */
ZOR_API void f01qay(Integer n, double x[], Zor_Boolean norm_given, double *zeta, double cut,
                    double tiny, double big);

/** Applies the reflector P = I - (1/zeta) u u^T, u = (zeta, z[1], ...,
 * z[n-1]) (z[0] is not read), to the n-vector b in place: t = zeta b[0] +
 * sum z[i] b[i], b[0] -= t, b[i] -= (t/zeta) z[i]. n < 2 does nothing. */
ZOR_API void f01qaz(Integer n, const double z[], double zeta, double b[]);

/** QR factorisation A = Q (R over 0) of the m x n matrix a (m >= n,
 * trailing dimension tda >= n) into c (trailing dimension tdc >= n; c may
 * be a with tdc = tda).
 *   c     out: R in the upper triangle (row i, columns i..n-1); below the
 *         diagonal of column k the vector z of reflector k.
 *   zeta  n doubles, out: zeta[k] in [1, 2] for k < min(m - 1, n); a zero
 *         column gets 2. zeta[n-1] is not written when m = n (no reflector
 *         for a column of length one).
 * Q = P_0 P_1 ... P_(p-1), p = min(m - 1, n).
 * The code is cleared at entry; only failures are reported. Codes, in check
 * order (nothing written): n < 1: ZE_INT_ARG_LT ("n", "1"); m < n:
 * ZE_2_INT_ARG_LT ("m", "n"); tda < n: ZE_2_INT_ARG_LT ("tda", "n");
 * tdc < n: ZE_2_INT_ARG_LT ("tdc", "n"). ZE_ALLOC_FAIL (two vectors of m
 * doubles): c and zeta are not written.
 * Accuracy (random matrices up to 40 by 12): A - Q (R over 0) below
 * 10 m eps max|a_ij| elementwise. */
ZOR_API void f01qac(Integer m, Integer n, const double a[], Integer tda, double c[],
                    Integer tdc, double zeta[], ZorError *fail);

/** The rotation (c, s) whose tangent is t, with the limits d1, d2, d3
 * (the library passes sqrt(eps), 1/sqrt(eps), 1/sfmin): t = 0 gives (1, 0);
 * |t| < d1 gives (1, t); |t| > d2 gives c = 1/|t| (0 when |t| >= d3) and
 * s = sign(t); otherwise c = 1/sqrt(1 + t^2), s = c t, formed without
 * overflow. */
ZOR_API void f01lzw(double t, double *c, double *s, double d1, double d2, double d3);

/** Rotates each of the n pairs (x[i], y[i]) by (c, s). */
ZOR_API void f01lzy(Integer n, double c, double s, double x[], double y[]);

/** Rotates (x[i-1], x[i]) by (c[i], s[i]) for i = n-1 down to 1 (element 0
 * of c and s is not read). */
ZOR_API void f01lzx(Integer n, const double c[], const double s[], double x[]);

/** Reduces the n x n upper triangular R (upper triangle of a, trailing
 * dimension tda >= n) to upper bidiagonal B = Q^T R P by plane rotations,
 * keeping the tangent of each in the element it annihilated.
 *   c      n x n, trailing dimension tdc >= n; may be a. Out: B on its
 *          diagonal and super-diagonal; above the super-diagonal the
 *          tangents of the right rotations; with wantq, below the
 *          sub-diagonal the tangents of the left rotations (f02wcy and
 *          f02way rebuild Q and P^T from them). The sub-diagonal is not
 *          written.
 *   b      wantb: n elements, replaced by Q^T b.
 *   y, tdy, ly  wanty: only checked (ly >= 1, tdy >= n); y is never
 *          referenced, since no routine of the library asks for it.
 *   z      wantz: n rows of ncz elements (tdz >= ncz), replaced by P^T z.
 *   d, e   out: d[0..n-1] B's diagonal, e[i] = B(i-1, i) for i >= 1; e[0]
 *          is not written.
 * The code is cleared at entry. Codes, in check order (nothing written):
 * n < 1: ZE_INT_ARG_LT ("n"); tda < n, tdc < n: ZE_2_INT_ARG_LT; wanty and
 * ly < 1: ZE_INT_ARG_LT ("ly"); wanty and tdy < n: ZE_2_INT_ARG_LT;
 * wantz and ncz < 1: ZE_INT_ARG_LT ("ncz"); wantz and tdz < ncz:
 * ZE_2_INT_ARG_LT ("tdz", "ncz"). ZE_ALLOC_FAIL (five vectors of n doubles,
 * n > 2): only d[0] and the copy in c are written. Success is reported for
 * n >= 2; n = 1 copies the element and reports nothing.
 * Accuracy (random 8 x 8): Q B P^T - R below 20 n eps max|r_ij|. */
ZOR_API void f01lzc(Integer n, const double a[], Integer tda, double c[], Integer tdc,
                    Zor_Boolean wantb, double b[], Zor_Boolean wantq, Zor_Boolean wanty,
                    double y[], Integer tdy, Integer ly, Zor_Boolean wantz, double z[],
                    Integer tdz, Integer ncz, double d[], double e[], ZorError *fail);

/* ---- end of the least-squares family ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F01_H */
