/** @file
 * Chapter f01: matrix factorisations and inverses.
 *
 * Which routine. Entry points (each checks its arguments and reports
 * through the error record):
 * - Cholesky factorisation of a complex Hermitian positive-definite matrix:
 *   f01bnc (then f04awc solves with it).
 * - QR factorisation of a real m x n matrix and its Q: f01qcc, then f01qdc
 *   (apply Q or Q^T) and f01qec (form columns of Q); complex: f01rcc,
 *   f01rdc, f01rec.
 * - Symmetric positive-definite matrix in envelope (variable-band) storage:
 *   f01mcc factorises as L D L^T, f04mcc solves.
 * - Reductions for the eigenproblems (balancing f01atc, Hessenberg f01akc
 *   with f01apc and f01auc, tridiagonal f01agc and f01ajc, Hermitian
 *   f01bcc, the symmetric-definite pencil f01aec and f01afc): the f02
 *   drivers call them; call them yourself only to build your own solver.
 * - Transposing a column-major matrix into row-major storage in place:
 *   f01crc.
 * Auxiliaries, which check no arguments: the positive-definite inverses
 * f01adc and f01acc, the modified Cholesky factorisation f01bqc of the
 * optimisers, the least-squares kernels, and every routine whose code does
 * not end in c. For a real LU or Cholesky factorisation see chapter f03
 * (with the determinant) and chapter f07 (blocked).
 *
 * Storage, once for the chapter: matrices are row-major, element (i, j) of
 * a matrix (of doubles or of Complex) with trailing dimension tda at
 * a[i*tda + j], rows and columns numbered from 0; the groups below add the
 * layouts of their own (factored forms, envelope, tridiagonal).
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 * Pivot vectors passed in (the interchanges of an earlier reduction, as
 * f01apc reads those of f01akc) are not validated: an entry out of range
 * reads and writes outside the matrix.
 */
#ifndef ZORVANE_F01_H
#define ZORVANE_F01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Positive-definite inverses and the complex Cholesky factorisation
 * @{ */

/** Inverse of the real symmetric positive-definite n x n matrix A, in place,
 * by A = L L^T, L^-1 and A^-1 = L^-T L^-1. Serves other routines and checks
 * no arguments (tda >= n is the caller's to ensure).
 *
 * @param[in,out] a  n + 1 rows of stride tda. In: the upper triangle of A (diagonal
 *       included) in rows 0..n-1. Out: the lower triangle of A^-1 shifted
 *       one row down ((A^-1)_ij, i >= j, at a[(i+1)*tda + j]); A's upper
 *       triangle in rows 0..n-1 is unchanged (the two triangles never
 *       overlap). n < 1 does nothing.
 *
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes: ZE_NOT_POS_DEF a pivot is not positive or is NaN: the shifted triangle
 * partly factorised, A's upper triangle intact.
 * Accuracy: without refinement the inverse is good to about cond(A) eps
 * (errors below 1e-13 relative to its largest element on the test
 * matrices); f01acc refines it to working accuracy.
 */
ZOR_API void f01adc(Integer n, double a[], Integer tda, ZorError *fail);

/** Inverse of the real symmetric positive-definite n x n matrix A to working
 * accuracy: f01adc, then refinement X := X + X (I - A X) with the residuals
 * and corrections accumulated in double length. Serves other routines and
 * checks no arguments (n >= 1, tda >= n, tdr >= n).
 *
 * @param[in,out] a  layout of f01adc: in, A's upper triangle; out, A^-1's lower
 *         triangle shifted one row down.
 * @param[out] r  n x n work matrix, stride tdr; out: I - A X for the iterate
 *         before the last correction.
 * @param z  n doubles of workspace.
 * @param[out] iter  the number of corrections made.
 *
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
 * one unit in the last place of the exact inverse.
 */
ZOR_API void f01acc(Integer n, double a[], Integer tda, double r[], Integer tdr, double z[],
                    Integer *iter, ZorError *fail);

/** Cholesky factorisation A = U^H U of the complex Hermitian
 * positive-definite n x n matrix given by the lower triangle of a (diagonal
 * included; the strict upper triangle is not read on entry). Every diagonal
 * element must have imaginary part exactly 0.
 *
 * @param[in,out] a  out: the strict upper triangle holds U above its (real, positive)
 *          diagonal; the diagonal and the lower triangle still hold A.
 * @param[out] rdiag  n doubles, out: 1 / u_ii.
 *
 * The code is not cleared at entry; success is reported whenever fail is
 * not null.
 * Codes:
 *
 * - ZE_INT_ARG_LT: n < 1; nothing written.
 * - ZE_2_INT_ARG_LT: tda < n; nothing written.
 * - ZE_DIAG_IMAG_NON_ZERO: a diagonal element a[i][i] has a non-zero
 *                    imaginary part (the text names it, e.g. a[2][2]): rows
 *                    0..i-1 of U and rdiag[0..i-1] finished.
 * - ZE_NOT_POS_DEF: the pivot of row i is not positive or is NaN: rows 0..i-1 of U
 *                    and rdiag[0..i-1] finished, rdiag[i] holds the pivot.
 *
 * Accuracy: max |U^H U - A| / max |A| stays below 8 n eps on the random
 * test matrices (n <= 15).
 */
ZOR_API void f01bnc(Integer n, Complex a[], Integer tda, double rdiag[], ZorError *fail);

/** @} */

/** @name Real QR factorisation by Householder reflections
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
 * reflection divides by a subnormal norm and overflows.
 * @{ */

/**
 * Factorises the m by n matrix in a (m >= n, trailing dimension tda >= n)
 * in place in the storage the group "Real QR factorisation by Householder
 * reflections" sets out (R in the upper triangle, the vectors z_i below the
 * diagonal); zeta (n doubles) receives the scalars, zeta[n-1] = 0
 * when m = n. Allocates nothing.
 * Codes, in the order checked: n > m: ZE_2_INT_ARG_LT ("m", "n"); n < 0:
 * ZE_INT_ARG_LT ("n", "0"); tda < n: ZE_2_INT_ARG_LT ("tda", "n"). n = 0
 * succeeds with nothing changed.
 *
 * @param[in] m         the number of rows, m >= n.
 * @param[in] n         the number of columns, n >= 0; n = 0 succeeds with nothing changed.
 * @param[in,out] a     the m by n matrix A, row-major; on return R in the upper triangle and
 *                      the vectors z_i below the diagonal.
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[out] zeta     n doubles, the scalars of the reflections (zeta[n-1] = 0 when m = n).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f01qcc(Integer m, Integer n, double a[], Integer tda, double zeta[],
                    ZorError *fail);

/**
 * Applies Q (trans Zor_NoTrans) or Q^T (trans Zor_Trans or Zor_ConjTrans)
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
 * ("tdb", "ncolb"); workspace of min(n, 32) m doubles: ZE_ALLOC_FAIL.
 * Accuracy: Q^T then Q returns b to within 4 m eps max|b_ij|.
 *
 * @param[in] trans     Zor_NoTrans (apply Q) or Zor_Trans or Zor_ConjTrans (apply Q^T).
 * @param[in] wheret    Zor_ScalarsSeparate (the scalars in zeta) or Zor_ScalarsOnDiagonal
 *                      (zeta_i read from a(i, i), where the caller has put it).
 * @param[in] m         the number of rows of the factorised matrix and of b, m >= n.
 * @param[in] n         the number of columns factorised, n >= 0.
 * @param[in,out] a     the factorisation from f01qcc, m by n, row-major; its diagonal is used
 *                      as scratch and restored.
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[in] zeta      the n scalars from f01qcc (not read with Zor_ScalarsOnDiagonal); a
 *                      scalar <= 0 skips its reflection.
 * @param[in] ncolb     the number of columns of b to transform, ncolb >= 0.
 * @param[in,out] b     the m by ncolb matrix B, row-major; overwritten with Q B or Q^T B.
 * @param[in] tdb       the trailing dimension of b, tdb >= ncolb.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f01qdc(Zor_TransType trans, Zor_ReflectorPlace wheret, Integer m, Integer n,
                    double a[], Integer tda, const double zeta[], Integer ncolb, double b[],
                    Integer tdb, ZorError *fail);

/**
 * Overwrites the factorisation made by f01qcc with the first ncolq columns
 * of Q (0 <= ncolq <= m) in columns 0 .. ncolq-1 of a (m rows, tda >=
 * max(n, ncolq)); the columns beyond n start from the identity's, so the
 * ncolq columns are orthonormal. R is lost; when ncolq < n, columns ncolq ..
 * n-1 keep the factorisation data. wheret as for f01qdc.
 * Codes, in the order checked: wheret not 0 or 1: ZE_BAD_PARAM ("wheret");
 * then ncolq = 0 succeeds with no further check; n > m: ZE_2_INT_ARG_LT
 * ("m", "n"); n < 0: ZE_INT_ARG_LT ("n", "0"); ncolq < 0: ZE_INT_ARG_LT
 * ("ncolq", "0"); ncolq > m: ZE_2_INT_ARG_GT ("ncolq", "m"); tda <
 * max(n, ncolq): ZE_2_INT_ARG_LT ("tda", "max(n,ncolq)", the message
 * giving the value of max(n, ncolq)); workspace of min(n, ncolq, 32) m
 * doubles: ZE_ALLOC_FAIL.
 *
 * @param[in] wheret    Zor_ScalarsSeparate (the scalars in zeta) or Zor_ScalarsOnDiagonal
 *                      (zeta_i read from a(i, i), where the caller has put it).
 * @param[in] m         the number of rows, m >= n.
 * @param[in] n         the number of columns factorised, n >= 0.
 * @param[in] ncolq     the number of columns of Q wanted, 0 <= ncolq <= m.
 * @param[in,out] a     the factorisation from f01qcc on entry (m rows); the first ncolq columns
 *                      of Q on return in columns 0 .. ncolq-1 (columns ncolq .. n-1 keep the
 *                      factorisation data when ncolq < n).
 * @param[in] tda       the trailing dimension of a, tda >= max(n, ncolq).
 * @param[in] zeta      the n scalars from f01qcc (not read with Zor_ScalarsOnDiagonal).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f01qec(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer ncolq, double a[],
                    Integer tda, const double zeta[], ZorError *fail);

/** @} */

/** @name Least-squares family: guarded kernels, Householder QR, bidiagonal reduction by rotations kept as tangents
 * These serve the rank-revealing least-squares routines (f04jgc, f02wdc).
 * The reflector of this family is P = I - (1/zeta) u u^T with
 * u = (zeta, z_1, ..., z_(L-1)) and 1 <= zeta <= 2 (not the reflector of
 * f01qcc). A plane rotation (c, s) maps a pair (x, y) to
 * (c x + s y, c y - s x); the rotation with tangent t = q/p takes (p, q) to
 * (r, 0). sfmin below is x02amc() and eps is x02ajc(). Only f01qac and
 * f01lzc check arguments and report through a record; the kernels check
 * nothing and cannot fail.
 * @{ */

/**
 * Guarded quotient b/a: 0 when b = 0 (a = 0 included) or when |a| >= 1 and
 * small |a| > |b| (the quotient would underflow); |big| with the sign of b
 * (the sign of a plays no part) when small |b| >= |a| with |b| >= 1, or when
 * a = 0; otherwise b/a. The library passes small = sfmin, big = 1/sfmin.
 *
 * @param[in] a      the divisor.
 * @param[in] b      the dividend.
 * @param[in] small  the underflow guard (the library passes sfmin).
 * @param[in] big    the value returned for an overflowing quotient (the library passes
 *                   1/sfmin).
 */
ZOR_API double f01lzz(double a, double b, double small, double big);

/**
 * y := y - alpha x over n elements (y[i] - x[i] alpha in that order).
 * Nothing is done when alpha = 0. With guard non-zero and |alpha| < 1 the
 * terms with |x[i]| < sfmin/|alpha| are skipped (y[i] unchanged), so no
 * product underflows.
 *
 * @param[in] n      the number of elements.
 * @param[in,out] y  n doubles, overwritten with y - alpha x.
 * @param[in] alpha  the multiplier; 0 does nothing.
 * @param[in] x      n doubles.
 * @param[in] guard  non-zero skips the terms whose product would underflow (when |alpha| < 1).
 */
ZOR_API void f01qaw(Integer n, double y[], double alpha, const double x[], Integer guard);

/**
 * s plus (add non-zero) or minus (add 0) the inner product of the n
 * elements of x and y, the products accumulated into s in index order;
 * n < 1 gives s. With guard non-zero a term is skipped when
 * 0 < |x[i]| < 1 and |y[i]| < sfmin/|x[i]| (its product would underflow).
 * k is not used.
 *
 * @param[in] k      not used.
 * @param[in] n      the number of elements; n < 1 gives s.
 * @param[in] s      the starting value.
 * @param[in] add    non-zero adds the inner product, 0 subtracts it.
 * @param[in] x      n doubles.
 * @param[in] y      n doubles.
 * @param[in] guard  non-zero skips the terms whose product would underflow.
 */
ZOR_API double f01qax(Integer k, Integer n, double s, Integer add, const double x[],
                      const double y[], Integer guard);

/** Generates the reflector that maps the n-vector x to (-+||x||, 0, ..., 0).
 * @param[in] n  n = 1: nothing is done and *zeta is not written.
 * @param[in,out] x  in: the vector; out: x[0] = -||x|| when x[0] >= 0, +||x||
 *               when x[0] < 0 (R's diagonal element), x[1..n-1] = z; an
 *               element whose magnitude is below ||x|| cut (when ||x|| > 1)
 *               is set to 0. An all-zero x is left as it is.
 * @param[in] norm_given  non-zero: *zeta holds ||x|| on entry; else it is formed by
 *               f04jgv(n, x, tiny, big).
 * @param[out] zeta  1 + |x[0]|/||x|| in [1, 2]; 2 for an all-zero x (the
 *               reflector then flips the sign of the first component).
 *
 * f01qac passes cut = sfmin, tiny = sqrt(sfmin), big = 1/sfmin.
 * Example: x = (3, 4) gives x = (-5, 0.8), zeta = 1.6.
 */
ZOR_API void f01qay(Integer n, double x[], Zor_Boolean norm_given, double *zeta, double cut,
                    double tiny, double big);

/**
 * Applies the reflector P = I - (1/zeta) u u^T, u = (zeta, z[1], ...,
 * z[n-1]) (z[0] is not read), to the n-vector b in place: t = zeta b[0] +
 * sum z[i] b[i], b[0] -= t, b[i] -= (t/zeta) z[i]. n < 2 does nothing.
 *
 * @param[in] n      the length of b; n < 2 does nothing.
 * @param[in] z      n doubles: z[1] .. z[n-1] of the reflection vector (z[0] not read).
 * @param[in] zeta   the first element of the reflection vector.
 * @param[in,out] b  n doubles, overwritten with P b.
 */
ZOR_API void f01qaz(Integer n, const double z[], double zeta, double b[]);

/** QR factorisation A = Q (R over 0) of the m x n matrix a (m >= n,
 * trailing dimension tda >= n) into c (trailing dimension tdc >= n; c may
 * be a with tdc = tda).
 *
 * @param[out] c  R in the upper triangle (row i, columns i..n-1); below the
 *         diagonal of column k the vector z of reflector k.
 * @param[out] zeta  n doubles, out: zeta[k] in [1, 2] for k < min(m - 1, n); a zero
 *         column gets 2. zeta[n-1] is not written when m = n (no reflector
 *         for a column of length one).
 *
 * Q = P_0 P_1 ... P_(p-1), p = min(m - 1, n).
 * The code is cleared at entry; only failures are reported. Codes, in check
 * order (nothing written): n < 1: ZE_INT_ARG_LT ("n", "1"); m < n:
 * ZE_2_INT_ARG_LT ("m", "n"); tda < n: ZE_2_INT_ARG_LT ("tda", "n");
 * tdc < n: ZE_2_INT_ARG_LT ("tdc", "n"). ZE_ALLOC_FAIL (two vectors of m
 * doubles): c and zeta are not written.
 * Accuracy (random matrices up to 40 by 12): A - Q (R over 0) below
 * 10 m eps max|a_ij| elementwise.
 */
ZOR_API void f01qac(Integer m, Integer n, const double a[], Integer tda, double c[],
                    Integer tdc, double zeta[], ZorError *fail);

/**
 * The rotation (c, s) whose tangent is t, with the limits d1, d2, d3
 * (the library passes sqrt(eps), 1/sqrt(eps), 1/sfmin): t = 0 gives (1, 0);
 * |t| < d1 gives (1, t); |t| > d2 gives c = 1/|t| (0 when |t| >= d3) and
 * s = sign(t); otherwise c = 1/sqrt(1 + t^2), s = c t, formed without
 * overflow.
 *
 * @param[in] t   the tangent.
 * @param[out] c  the cosine.
 * @param[out] s  the sine.
 * @param[in] d1  the small limit (the library passes sqrt(eps)).
 * @param[in] d2  the large limit (the library passes 1/sqrt(eps)).
 * @param[in] d3  the limit above which c = 0 (the library passes 1/sfmin).
 */
ZOR_API void f01lzw(double t, double *c, double *s, double d1, double d2, double d3);

/**
 * Rotates each of the n pairs (x[i], y[i]) by (c, s).
 *
 * @param[in] n      the number of pairs.
 * @param[in] c      the cosine.
 * @param[in] s      the sine.
 * @param[in,out] x  n doubles, the first elements of the pairs.
 * @param[in,out] y  n doubles, the second elements.
 */
ZOR_API void f01lzy(Integer n, double c, double s, double x[], double y[]);

/**
 * Rotates (x[i-1], x[i]) by (c[i], s[i]) for i = n-1 down to 1 (element 0
 * of c and s is not read).
 *
 * @param[in] n      the length of x.
 * @param[in] c      n cosines; c[0] not read.
 * @param[in] s      n sines; s[0] not read.
 * @param[in,out] x  n doubles, rotated in place.
 */
ZOR_API void f01lzx(Integer n, const double c[], const double s[], double x[]);

/** Reduces the n x n upper triangular R (upper triangle of a, trailing
 * dimension tda >= n) to upper bidiagonal B = Q^T R P by plane rotations,
 * keeping the tangent of each in the element it annihilated.
 *
 * @param[out] c  n x n, trailing dimension tdc >= n; may be a. Out: B on its
 *          diagonal and super-diagonal; above the super-diagonal the
 *          tangents of the right rotations; with wantq, below the
 *          sub-diagonal the tangents of the left rotations (f02wcy and
 *          f02way rebuild Q and P^T from them). The sub-diagonal is not
 *          written.
 * @param b  wantb: n elements, replaced by Q^T b.
 * @param y,tdy,ly  wanty: only checked (ly >= 1, tdy >= n); y is never
 *          referenced, since no routine of the library asks for it.
 * @param z  wantz: n rows of ncz elements (tdz >= ncz), replaced by P^T z.
 * @param[out] d,e  d[0..n-1] B's diagonal, e[i] = B(i-1, i) for i >= 1; e[0]
 *          is not written.
 *
 * The code is cleared at entry. Codes, in check order (nothing written):
 * n < 1: ZE_INT_ARG_LT ("n"); tda < n, tdc < n: ZE_2_INT_ARG_LT; wanty and
 * ly < 1: ZE_INT_ARG_LT ("ly"); wanty and tdy < n: ZE_2_INT_ARG_LT;
 * wantz and ncz < 1: ZE_INT_ARG_LT ("ncz"); wantz and tdz < ncz:
 * ZE_2_INT_ARG_LT ("tdz", "ncz"). ZE_ALLOC_FAIL (five vectors of n doubles,
 * n > 2): only d[0] and the copy in c are written. Success is reported for
 * n >= 2; n = 1 copies the element and reports nothing.
 * Accuracy (random 8 x 8): Q B P^T - R below 20 n eps max|r_ij|.
 */
ZOR_API void f01lzc(Integer n, const double a[], Integer tda, double c[], Integer tdc,
                    Zor_Boolean wantb, double b[], Zor_Boolean wantq, Zor_Boolean wanty,
                    double y[], Integer tdy, Integer ly, Zor_Boolean wantz, double z[],
                    Integer tdz, Integer ncz, double d[], double e[], ZorError *fail);

/** @} */

/** @name Modified Cholesky factorisation for the optimisers
 * @{ */

/** Modified Cholesky factorisation G + E = L D L^T of the symmetric n x n
 * matrix G, where the diagonal E >= 0 is chosen as the factorisation goes
 * so that every pivot is at least delta and every element of L D^(1/2) is
 * bounded. Serves the optimisers and checks no arguments: n >= 1 and a
 * positive tolerance are the caller's to ensure.
 *
 * @param[in,out] tol  in: the relative tolerance e; out: the pivot threshold delta =
 *         max(e max(offmax, diagmax), e), offmax and diagmax being the
 *         largest off-diagonal and diagonal elements of G in size.
 * @param[in,out] l  n(n-1)/2 doubles, the strict lower triangle row by row, element
 *         (i, j), i > j, at i(i-1)/2 + j. In: G; out: L (unit diagonal not
 *         stored).
 * @param[in,out] d  n doubles. In: the diagonal of G; out: the diagonal of D, every
 *         element at least delta.
 * @param[out] irow  the row (from 0) whose pivot needed the largest raise, a
 *         later row winning a tie; 0 when no pivot was raised.
 *
 * A pivot candidate dj below delta is raised to max(|dj|, delta); that is
 * what E records. Pivots are then also kept at least cmax^2/bound, cmax the
 * largest updated element of the column below the diagonal and bound =
 * max(diagmax, offmax/n, e); this second raise keeps L bounded and does not
 * count as E being non-zero.
 * The code is not cleared at entry; success is reported when fail is not
 * null.
 * Codes: ZE_MATRIX_NOT_ZERO some pivot was raised below delta (the text
 * names irow); l, d, tol and irow are complete: L and D factorise G + E.
 */
ZOR_API void f01bqc(Integer n, double *tol, double l[], double d[], Integer *irow,
                    ZorError *fail);

/** @} */

/** @name Envelope (variable-bandwidth) L D L^T factorisation
 * Envelope storage keeps row i of the lower triangle of a symmetric matrix
 * from its first stored column f_i = i + 1 - row[i] up to the diagonal,
 * rows one after another: row i starts at p_i = row[0] + ... + row[i-1] and
 * element (i, j), f_i <= j <= i, lies at p_i + j - f_i, so the diagonal is
 * the last element of each row. 1 <= row[i] <= i + 1. Elements left of f_i
 * are zero.
 * @{ */

/** Factorises the symmetric positive-definite n x n matrix A, held in
 * envelope storage, as A = L D L^T with L unit lower triangular in the same
 * envelope and D diagonal. Needs no workspace; the work is the sum over the
 * rows of their envelopes' overlaps.
 *
 * @param[in] a  in: the envelope of A, row by row; read only. al may be the same
 *        array.
 * @param[in] lal  the length of a and al, at least row[0] + ... + row[n-1]; any
 *        excess is not touched.
 * @param row  the n row lengths. The routine keeps running positions in it while
 *        it works and puts the lengths back before every return.
 * @param[out] al  L in the layout of a, 1.0 in every diagonal position.
 * @param[out] d  n doubles, out: the diagonal of D.
 *
 * Only an exactly zero pivot stops the factorisation; a negative one is
 * kept in d and the work goes on.
 * The code is cleared once the arguments are accepted; success is reported
 * when fail is not null and the code is still 0.
 * Codes, in check order (nothing written, row untouched):
 *
 * - ZE_INT_ARG_LT: n < 1; or row[i] < 1 for the first such i (the text
 *                    names row[i] with its index, e.g. row[3]).
 * - ZE_2_INT_ARG_GT: row[i] > i + 1, tested for each i after row[i] < 1
 *                    (named as above).
 * - ZE_2_INT_ARG_LT: lal < row[0] + ... + row[n-1].
 *
 * Then:
 *
 * - ZE_NOT_POS_DEF: the pivot of row i is exactly 0: rows 0..i-1 of
 *                        al and d[0..i-1] hold the factors of the leading
 *                        part, row i of al its divided elements and 1.0;
 *                        d[i] and later rows are not written.
 * - ZE_NOT_POS_DEF_FACT: one or more pivots are negative (or not a
 *                        number): the factorisation is complete with them
 *                        in d and is reported once, without a success
 *                        report.
 *
 * Accuracy: max |L D L^T - A| stays below 4 n eps max |A| on the
 * diagonally dominant test matrices (n <= 25, envelopes from diagonal to
 * full).
 */
ZOR_API void f01mcc(Integer n, const double a[], Integer lal, Integer row[], double al[],
                    double d[], ZorError *fail);

/** @} */

/** @name Balancing and reduction to Hessenberg form (real general matrices)
 * Rows and columns are numbered from 1 in this block: element (i, j) of a
 * matrix with trailing dimension td is a[(i-1)*td + (j-1)]. These four
 * routines serve the real general eigenproblem drivers f02afc and f02agc:
 * they take no error record, check nothing, report nothing and allocate
 * nothing. Their requirements (n >= 1, trailing dimensions at least the row
 * length, low, high, scale and pivot as made by f01atc and f01akc for the
 * same matrix) are the caller's to meet.
 *
 * The balancing record scale (n doubles): for j = low..high the factor d_j,
 * a power of the radix, by which row j was divided and column j multiplied;
 * for j outside low..high the 1-based number of the row and column
 * exchanged with j when position j was filled (j itself when none). The
 * exchanges were made at positions n, n-1, ..., high+1 and then
 * 1, 2, ..., low-1.
 * @{ */

/** Balances the real n x n matrix a (trailing dimension tda >= n) in place.
 * Symmetric permutations first isolate eigenvalues: rows with no
 * off-diagonal element in the leading block are moved to the bottom (the
 * highest-numbered such row first), then columns with no off-diagonal
 * element in the remaining block to the left (the lowest-numbered first).
 * The result has the block form [T1 X Y; 0 B Z; 0 0 T2] with T1 (rows and
 * columns 1..low-1) and T2 (high+1..n) upper triangular; when permutations
 * alone make a triangular, low = 1 and high = 0. Then diagonal similarities
 * by powers of radix (the drivers pass 2, so no mantissa changes) equalise
 * the off-diagonal row and column sums of B: index i is rescaled only when
 * that lowers its row-plus-column sum by more than 5 per cent, and sweeps
 * repeat until one changes nothing.
 *
 * @param[out] low,high  the bounds of B.
 * @param[out] scale  the balancing record (see above).
 *
 * An index whose row or column sum is infinite or NaN keeps the factor 1,
 * and a radix below 2 makes no scaling sweep, so the routine ends for every
 * input; the permutations are made as for finite elements.
 */
ZOR_API void f01atc(Integer n, Integer radix, double a[], Integer tda, Integer *low,
                    Integer *high, double scale[]);

/** Reduces rows and columns low..high of the balanced n x n matrix a
 * (trailing dimension tda >= n; low and high from f01atc) to upper
 * Hessenberg form H by stabilised elementary similarities with partial
 * pivoting, column by column (A N = N H, one triangular solve and at most
 * two matrix-vector products per column).
 * On exit the elements on and above the subdiagonal hold H; below it,
 * a(i, j-1) for j = low+1..high-1 and i = j+1..high holds the multiplier of
 * row i at step j.
 *
 * @param[out] pivot  n Integers; out: pivot[j-1], j = low+1..high, the row exchanged
 *          with row j at step j (j itself when none; among equal magnitudes
 *          the lowest row is taken). No other entry is written.
 *
 * With high <= low nothing is written.
 */
ZOR_API void f01akc(Integer n, Integer low, Integer high, double a[], Integer tda,
                    Integer pivot[]);

/**
 * Forms in v (n x n, trailing dimension tdv >= n) the matrix V of the
 * similarities made by f01akc, so that A_bal V = V H, A_bal the balanced
 * matrix before the reduction and H the Hessenberg matrix (multipliers taken
 * as 0). a (trailing dimension tda) and pivot are as f01akc left them and
 * are only read; low and high as for f01akc.
 *
 * @param[in] n      the order of the matrix.
 * @param[in] low    as for f01akc.
 * @param[in] high   as for f01akc.
 * @param[in] pivot  the interchanges f01akc recorded.
 * @param[in] a      the n by n matrix as f01akc left it, row-major (only read).
 * @param[in] tda    the trailing dimension of a.
 * @param[out] v     the n by n matrix V, row-major.
 * @param[in] tdv    the trailing dimension of v, tdv >= n.
 */
ZOR_API void f01apc(Integer n, Integer low, Integer high, const Integer pivot[],
                    const double a[], Integer tda, double v[], Integer tdv);

/**
 * Carries vectors of the balanced matrix back to the matrix given to
 * f01atc: the m columns of z (n rows, trailing dimension tdz >= m) are
 * multiplied row by row by the factors of scale for rows low..high, and
 * the recorded exchanges are undone, positions low-1 down to 1 and then
 * high+1 up to n. m = 0 does nothing. scale, low and high as f01atc made
 * them.
 *
 * @param[in] n      the number of rows of z.
 * @param[in] low    as f01atc made it.
 * @param[in] high   as f01atc made it.
 * @param[in] m      the number of columns of z; 0 does nothing.
 * @param[in] scale  the n factors and exchanges f01atc recorded.
 * @param[in,out] z  the n by m matrix of vectors, row-major; carried back in place.
 * @param[in] tdz    the trailing dimension of z, tdz >= m.
 */
ZOR_API void f01auc(Integer n, Integer low, Integer high, Integer m, const double scale[],
                    double z[], Integer tdz);

/** @} */

/** @name Symmetric and Hermitian reductions for the eigenproblems
 * A symmetric tridiagonal
 * matrix T is passed as two arrays of n doubles: d, its diagonal, and e
 * with e[0] = 0 and e[i] = T(i, i-1) for i >= 1, the layout the QL routines
 * f02avc, f02amc and f02ayc take.
 *
 * These routines serve the eigenvalue drivers of chapter f02: they check no
 * arguments (n >= 1 and trailing dimensions >= n are the caller's to
 * ensure; n < 1 does nothing), allocate nothing and, except f01aec, take no
 * error record.
 * @{ */

/** Householder reduction of the real symmetric n x n matrix A, given by the
 * lower triangle of a (diagonal included; the strict upper triangle is never
 * read), to the tridiagonal T = Q^T A Q, without forming Q.
 *
 * @param[out] d  n doubles, out: T's diagonal.
 * @param[out] e  n doubles, out: e[0] = 0, e[i] = T(i, i-1).
 * @param[out] e2  n doubles, out: e2[0] = 0, e2[i] the square of e[i] (0 for a row
 *       that needed no reflection). e2 may be the same array as e, which
 *       then holds e.
 * @param[in,out] a  out: diagonal and strict upper triangle as on entry; row i of the
 *       strict lower triangle holds the reflection vector of row i times
 *       that row's scale (zeros for a row that was zero to the left of the
 *       diagonal).
 *
 * A row is reflected unless it is exactly zero left of the diagonal, the
 * one-element row i = 1 included: for a 2 x 2 matrix e[1] = -a[1][0].
 */
ZOR_API void f01agc(Integer n, double a[], Integer tda, double d[], double e[], double e2[]);

/** Householder reduction of the real symmetric n x n matrix A, given by the
 * lower triangle of a (only read), to the tridiagonal T = Q^T A Q, with the
 * orthogonal Q formed.
 *
 * @param[out] d,e  n doubles each, out: T as above.
 * @param[out] z  n x n, trailing dimension tdz: out, Q (A = Q T Q^T), so that Q
 *         times an eigenvector of T is one of A.
 *
 * A row whose largest element left of the diagonal does not exceed the safe
 * minimum x02amc() is not reflected, nor is the last row (i = 1): for a 2 x 2
 * matrix e[1] = a[1][0] and Q = I.
 * Accuracy: on random test matrices up to n = 40, Q^T Q = I to within
 * 4 n eps and Q T Q^T = A to within 16 n eps max|A| per element (eps =
 * x02ajc(); the worst of 20000 random matrices of orders 3 to 6 reached
 * 43 eps max|A|).
 */
ZOR_API void f01ajc(Integer n, const double a[], Integer tda, double d[], double e[], double z[],
                    Integer tdz);

/** Reduces the symmetric-definite pencil A x = lambda B x (B positive
 * definite) to the standard problem S y = lambda y, S = L^-1 A L^-T, with
 * B = L L^T and y = L^T x.
 *
 * @param[in,out] a  n x n, tda: in, A in its upper triangle with the diagonal (the
 *       strict lower triangle is not read); out, S in the lower triangle
 *       with the diagonal, the strict upper triangle unchanged.
 * @param[in,out] b  n x n, tdb: in, B in its upper triangle with the diagonal; out, the
 *       strict lower triangle of L below B's unchanged diagonal and upper
 *       triangle.
 * @param[out] dl  n doubles, out: the diagonal of L.
 *
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes: ZE_NOT_POS_DEF a pivot of the Cholesky factorisation of B is not
 * greater than 0 (no tolerance): a's lower triangle holds the transpose of
 * its upper triangle; b's diagonal and upper triangle are as on entry; for
 * a failure at pivot i, columns 0 .. i-1 of b's strict lower triangle hold
 * L, column i B's values reduced by them, later columns B's transpose.
 */
ZOR_API void f01aec(Integer n, double a[], Integer tda, double b[], Integer tdb, double dl[],
                    ZorError *fail);

/**
 * Back-transformation x = L^-T y of the columns m1 .. m2 (1-based column
 * numbers) of the n-row matrix z (trailing dimension tdz), with L the
 * Cholesky factor left by f01aec: its strict lower triangle in b (tdb), its
 * diagonal in dl. b and dl are the same on return as on entry (their
 * diagonals are exchanged and exchanged back). m1 > m2 changes nothing.
 *
 * @param[in] n       the order of L and the number of rows of z.
 * @param[in] m1      the first column to transform, numbered from 1.
 * @param[in] m2      the last column; m1 > m2 changes nothing.
 * @param[in,out] b   the strict lower triangle of L as f01aec left it, row-major; the same on
 *                    return (its diagonal is exchanged with dl and back).
 * @param[in] tdb     the trailing dimension of b.
 * @param[in,out] dl  the n diagonal elements of L; the same on return.
 * @param[in,out] z   the n-row matrix, row-major: columns m1 .. m2 hold y on entry, x on
 *                    return.
 * @param[in] tdz     the trailing dimension of z.
 */
ZOR_API void f01afc(Integer n, Integer m1, Integer m2, double b[], Integer tdb, double dl[],
                    double z[], Integer tdz);

/** Reduction of the complex Hermitian n x n matrix A, given by the lower
 * triangle of a (the strict upper triangle is not read on entry), to the
 * real symmetric tridiagonal T = Q^H A Q, with the unitary Q formed in
 * place of A.
 *
 * @param[in,out] a  in: A; out: Q (Q times an eigenvector of T is one of A).
 * @param[out] d,e  n doubles each, out: T as above. A reflected row gives
 *           e[i] <= 0, a row not reflected (its largest part below the safe
 *           minimum x02amc(), or the last row i = 1) e[i] = the modulus of
 *           the element of the reduced matrix.
 * @param[out] wr,wi  n doubles each, out: wr[i] + i wi[i] (i >= 1) is the phase
 *           factor by which the columns of Q were scaled at row i to make
 *           the off-diagonal of T real; wr[0], wi[0] hold scratch values.
 *
 * Imaginary parts left on the diagonal take part in the products until a
 * reflection clears them; T's diagonal is formed from the real parts.
 * Accuracy: on random test matrices up to n = 30, Q^H Q = I to within
 * 4 n eps and Q T Q^H = A to within 16 n eps max|A| per element (the worst
 * of 20000 random matrices of orders 3 to 6 reached 57 eps max|A|).
 */
ZOR_API void f01bcc(Integer n, Complex a[], Integer tda, double d[], double e[], double wr[],
                    double wi[]);

/**
 * y = A x for the n x n complex Hermitian A given by the lower triangle of
 * a (tda; the diagonal used as full complex numbers), with x = xr + i xi
 * and y = yr + i yi (n doubles each; y is overwritten). Serves f01bcc.
 *
 * @param[in] n    the order of A.
 * @param[in] a    the lower triangle of the Hermitian A, row-major (the diagonal used as full
 *                 complex numbers).
 * @param[in] tda  the trailing dimension of a.
 * @param[in] xr   n doubles, the real parts of x.
 * @param[in] xi   n doubles, the imaginary parts of x.
 * @param[out] yr  n doubles, the real parts of y.
 * @param[out] yi  n doubles, the imaginary parts of y.
 */
ZOR_API void f01bcz(Integer n, const Complex a[], Integer tda, const double xr[],
                    const double xi[], double yr[], double yi[]);

/**
 * y := y + A^H x for the m x n complex matrix a (tda), the complex vector x
 * taken with stride incx (in elements) and y = yr + i yi held as n real and
 * n imaginary parts. Serves f01bcc.
 *
 * @param[in] m       the number of rows of A.
 * @param[in] n       the number of columns of A.
 * @param[in] a       the m by n complex matrix A, row-major.
 * @param[in] tda     the trailing dimension of a.
 * @param[in] x       m Complex elements at stride incx (counted in elements).
 * @param[in] incx    the stride of x.
 * @param[in,out] yr  n doubles, the real parts of y, updated.
 * @param[in,out] yi  n doubles, the imaginary parts of y, updated.
 */
ZOR_API void f01bcy(Integer m, Integer n, const Complex a[], Integer tda, const Complex x[],
                    Integer incx, double yr[], double yi[]);

/** @} */

/** @name Complex QR factorisation by Householder reflections
 * Storage of the factorisation A = Q (R over 0) of a complex m by n matrix,
 * m >= n: R, upper triangular with a real diagonal, lies in the upper
 * triangle of the first n rows of a; Q = P_0^H P_1^H ... P_(n-1)^H. The
 * reflection P_i changes rows i .. m-1 only and is described by the Complex
 * scalar theta_i:
 *   theta_i = 0: P_i = I (no reflection; the column below the diagonal
 *     keeps the values it had when it was reached and means nothing);
 *   Re(theta_i) > 0: P_i = I - gamma_i u_i u_i^H with gamma_i =
 *     1 + i Im(theta_i), u_i = 0 in rows 0 .. i-1, Re(theta_i) in row i and
 *     the vector z_i, kept in column i of a below the diagonal, in rows
 *     i+1 .. m-1; 1 <= Re(theta_i) <= sqrt(2);
 *   Re(theta_i) <= 0 and Im(theta_i) != 0: P_i multiplies row i alone by
 *     the unit scalar theta_i; this happens where the column below the
 *     diagonal is negligible but the diagonal element is not real.
 * The part of a column below the diagonal counts as negligible (theta_i is
 * then 0 or a unit scalar) when its largest real or imaginary part is at
 * most eps max(|Re a(i, i)|, |Im a(i, i)|) (eps = x02ajc()), zero
 * included. When m = n the last diagonal element is made real by a unit
 * scalar (or theta[n-1] = 0 when it is real already), so all n scalars are
 * defined.
 *
 * Reporting: each routine clears the record's code at entry and, when a
 * record is passed, reports every return through the error exit, with code
 * 0 (ZE_NOERROR) on success and quick returns, except f01rcc with n = 0,
 * which returns without any report. With a null record only failures are
 * reported (and shown in a box). After an argument error or an allocation
 * failure nothing has been changed.
 * @{ */

/**
 * Factorises the complex m by n matrix in a (m >= n, trailing dimension
 * tda >= n) in place in the storage the group "Complex QR factorisation by
 * Householder reflections" sets out; theta (n Complex) receives the
 * scalars. Allocates nothing.
 * Codes, in the order checked: n = 0 returns at once with the code cleared
 * and no report; n > m: ZE_2_INT_ARG_LT ("m", "n"); n < 0: ZE_INT_ARG_LT
 * ("n", "0"); tda < n: ZE_2_INT_ARG_LT ("tda", "n").
 * Accuracy (random matrices up to 40 by 40; graded, rank-deficient, tiny
 * (1e-300) and huge (1e300) ones of up to 12 rows): every element of
 * Q^H Q - I is below 4 m eps in modulus and every element of
 * A - Q (R over 0) below 4 m n eps max|a_ij|; |R| agrees with an
 * independent reference factorisation to within 8 m eps max|R_ij|.
 * Subnormal columns are not supported: the reflection divides by a
 * subnormal norm and overflows.
 *
 * @param[in] m         the number of rows, m >= n.
 * @param[in] n         the number of columns, n >= 0; n = 0 returns at once.
 * @param[in,out] a     the complex m by n matrix A, row-major; overwritten with the
 *                      factorisation in the storage of its group.
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[out] theta    n Complex, the scalars of the reflections.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f01rcc(Integer m, Integer n, Complex a[], Integer tda, Complex theta[],
                    ZorError *fail);

/**
 * Applies Q (trans Zor_NoTrans) or Q^H (trans Zor_ConjTrans) of a
 * factorisation made by f01rcc to the first ncolb columns of the m-row
 * matrix b (trailing dimension tdb >= ncolb). wheret Zor_ScalarsSeparate
 * reads the scalars from theta; Zor_ScalarsOnDiagonal reads theta_i from
 * a(i, i), where the caller has put it. a and theta are the same on exit
 * as on entry (a's diagonal is used as scratch and restored).
 * Codes, in the order checked: ncolb = 0 or n = 0 succeeds before any
 * check; trans not 0 or 2 (the plain transpose 1 included): ZE_BAD_PARAM
 * ("trans"); wheret not 0 or 1: ZE_BAD_PARAM ("wheret"); n > m:
 * ZE_2_INT_ARG_LT ("m", "n"); n < 0: ZE_INT_ARG_LT ("n", "0"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); ncolb < 0: ZE_INT_ARG_LT ("ncolb", "0");
 * tdb < ncolb: ZE_2_INT_ARG_LT ("tdb", "ncolb"); workspace of ncolb
 * Complex: ZE_ALLOC_FAIL.
 * Accuracy: Q^H then Q returns b to within 4 m eps max|b_ij| per element.
 *
 * @param[in] trans     Zor_NoTrans (apply Q) or Zor_ConjTrans (apply Q^H); Zor_Trans is
 *                      refused.
 * @param[in] wheret    Zor_ScalarsSeparate (the scalars in theta) or Zor_ScalarsOnDiagonal
 *                      (theta_i read from a(i, i), where the caller has put it).
 * @param[in] m         the number of rows of the factorised matrix and of b, m >= n.
 * @param[in] n         the number of columns factorised, n >= 0.
 * @param[in,out] a     the factorisation from f01rcc, m by n, row-major; its diagonal is used
 *                      as scratch and restored.
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[in] theta     the n scalars from f01rcc (not read with Zor_ScalarsOnDiagonal).
 * @param[in] ncolb     the number of columns of b to transform, ncolb >= 0.
 * @param[in,out] b     the m by ncolb complex matrix B, row-major; overwritten with Q B or Q^H
 *                      B.
 * @param[in] tdb       the trailing dimension of b, tdb >= ncolb.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f01rdc(Zor_TransType trans, Zor_ReflectorPlace wheret, Integer m, Integer n,
                    Complex a[], Integer tda, const Complex theta[], Integer ncolb, Complex b[],
                    Integer tdb, ZorError *fail);

/**
 * Overwrites the factorisation made by f01rcc with the first ncolq columns
 * of Q (0 <= ncolq <= m) in columns 0 .. ncolq-1 of a (m rows, tda >=
 * max(n, ncolq)); the columns beyond n start from the identity's, so the
 * ncolq columns are orthonormal. R is lost; when ncolq < n, columns ncolq ..
 * n-1 keep the factorisation data. wheret as for f01rdc.
 * Codes, in the order checked: ncolq = 0 succeeds before any check; wheret
 * not 0 or 1: ZE_BAD_PARAM ("wheret"); n > m: ZE_2_INT_ARG_LT ("m", "n");
 * n < 0: ZE_INT_ARG_LT ("n", "0"); ncolq < 0: ZE_INT_ARG_LT ("ncolq", "0");
 * ncolq > m: ZE_2_INT_ARG_GT ("ncolq", "m"); tda < max(n, ncolq):
 * ZE_2_INT_ARG_LT ("tda", "max(n,ncolq)", the message giving the value of
 * max(n, ncolq)); workspace of ncolq Complex: ZE_ALLOC_FAIL.
 * Accuracy: the columns are orthonormal to within 4 m eps per element of
 * Q^H Q - I.
 *
 * @param[in] wheret    Zor_ScalarsSeparate (the scalars in theta) or Zor_ScalarsOnDiagonal
 *                      (theta_i read from a(i, i), where the caller has put it).
 * @param[in] m         the number of rows, m >= n.
 * @param[in] n         the number of columns factorised, n >= 0.
 * @param[in] ncolq     the number of columns of Q wanted, 0 <= ncolq <= m.
 * @param[in,out] a     the factorisation from f01rcc on entry (m rows); the first ncolq columns
 *                      of Q on return in columns 0 .. ncolq-1 (columns ncolq .. n-1 keep the
 *                      factorisation data when ncolq < n).
 * @param[in] tda       the trailing dimension of a, tda >= max(n, ncolq).
 * @param[in] theta     the n scalars from f01rcc (not read with Zor_ScalarsOnDiagonal).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f01rec(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer ncolq, Complex a[],
                    Integer tda, const Complex theta[], ZorError *fail);

/** @} */

/** @name Matrix layout utilities
 * In-place change of storage order, and copies between row-major matrices
 * and contiguous vectors. Offsets are formed in 64-bit.
 * @{ */

/** Turns an m x n matrix held column by column into the same matrix held
 * row by row, in place (equivalently, transposes an n x m row-major matrix
 * in place), by following the cycles of the position permutation with one
 * flag per element and no second copy of the matrix.
 *
 * @param[in,out] a  m*n doubles. In: element (i, j) at a[i + j*m]. Out: at a[i*n + j].
 *       m = 1 or n = 1 leaves a as it is (the layouts coincide).
 *
 * The code is cleared at entry; success is not reported (no handler call,
 * message not set). Failures, with a unchanged:
 * ZE_INT_ARG_LT m < 1, then n < 1; ZE_ALLOC_FAIL the m*n flags could not be
 * had; ZE_INTERNAL_ERROR (errnum set to minus the position reached) should
 * the walk of the cycles ever miss an element, which the count of fixed
 * positions rules out (a then partly rearranged).
 */
ZOR_API void f01crc(double a[], Integer m, Integer n, ZorError *fail);

/** Gathers count elements of a row-major matrix column by column into v.
 * @param[in] a  rows 0..nrow-1 of a matrix with trailing dimension tda.
 * @param[in] col  the first column, numbered from 1.
 * @param[in] nrow  the number of rows of each column (nrow < 1 moves nothing).
 * @param[out] v  whole columns col, col+1, ... one after the other
 *          (v[c*nrow + i] = a[i*tda + col-1 + c]), then the first
 *          count mod nrow elements of the next column.
 * @param[in] count  the number of elements; count < 1 moves nothing.
 *
 * Checks nothing and reports nothing.
 */
ZOR_API void f01brg(const double a[], Integer col, Integer nrow, Integer tda, double v[],
                    Integer count);

/**
 * Scatters v back into a row-major matrix: the exact reverse of f01brg
 * with the same arguments; elements beyond the count are not touched.
 * Checks nothing and reports nothing; nrow < 1 or count < 1 moves
 * nothing.
 *
 * @param[out] a     rows 0..nrow-1 of a row-major matrix of doubles with trailing dimension
 *                   tda.
 * @param[in] col    the first column, numbered from 1.
 * @param[in] nrow   the number of rows of each column (nrow < 1 moves nothing).
 * @param[in] tda    the trailing dimension of a.
 * @param[in] v      whole columns col, col+1, ... one after the other (v[c*nrow + i] = a[i*tda
 *                   + col-1 + c]), then the first count mod nrow elements of the next column.
 * @param[in] count  the number of elements; count < 1 moves nothing.
 */
ZOR_API void f01brh(double a[], Integer col, Integer nrow, Integer tda, const double v[],
                    Integer count);

/**
 * f01brg on Integer arrays: gathers count elements of a column by column
 * from column col (numbered from 1) of rows 0..nrow-1 into v. nrow < 1 or
 * count < 1 moves nothing; nothing is checked or reported.
 *
 * @param[in] a      rows 0..nrow-1 of a row-major matrix of Integers with trailing dimension
 *                   tda.
 * @param[in] col    the first column, numbered from 1.
 * @param[in] nrow   the number of rows of each column (nrow < 1 moves nothing).
 * @param[in] tda    the trailing dimension of a.
 * @param[out] v     whole columns col, col+1, ... one after the other (v[c*nrow + i] = a[i*tda
 *                   + col-1 + c]), then the first count mod nrow elements of the next column.
 * @param[in] count  the number of elements; count < 1 moves nothing.
 */
ZOR_API void f01brk(const Integer a[], Integer col, Integer nrow, Integer tda, Integer v[],
                    Integer count);

/**
 * f01brh on Integer arrays: scatters the count elements of v back into a,
 * the exact reverse of f01brk. nrow < 1 or count < 1 moves nothing;
 * nothing is checked or reported.
 *
 * @param[out] a     rows 0..nrow-1 of a row-major matrix of Integers with trailing dimension
 *                   tda.
 * @param[in] col    the first column, numbered from 1.
 * @param[in] nrow   the number of rows of each column (nrow < 1 moves nothing).
 * @param[in] tda    the trailing dimension of a.
 * @param[in] v      whole columns col, col+1, ... one after the other (v[c*nrow + i] = a[i*tda
 *                   + col-1 + c]), then the first count mod nrow elements of the next column.
 * @param[in] count  the number of elements; count < 1 moves nothing.
 */
ZOR_API void f01brl(Integer a[], Integer col, Integer nrow, Integer tda, const Integer v[],
                    Integer count);

/**
 * Copies an nrow x ncol block from the contiguous v (row by row, v[i*ncol
 * + j]) into a, trailing dimension tda (a[i*tda + j]); elements of a
 * beyond column ncol-1 of each row are not touched. order is not read (its
 * callers pass the order of their matrix). Checks nothing, reports
 * nothing.
 *
 * @param[in] v      nrow ncol doubles, row by row: (i, j) at v[i*ncol + j].
 * @param[out] a     the matrix with trailing dimension tda: (i, j) at a[i*tda + j]; columns
 *                   beyond ncol-1 untouched.
 * @param[in] nrow   the number of rows.
 * @param[in] ncol   the number of columns.
 * @param[in] order  not read.
 * @param[in] tda    the trailing dimension of a.
 */
ZOR_API void f01bri(const double v[], double a[], Integer nrow, Integer ncol, Integer order,
                    Integer tda);

/**
 * The reverse copy of f01bri: v[i*ncol + j] := a[i*tda + j] for i < nrow,
 * j < ncol. order is not read. Checks nothing, reports nothing.
 *
 * @param[out] v     nrow ncol doubles, row by row: (i, j) at v[i*ncol + j].
 * @param[in] a      the matrix with trailing dimension tda: (i, j) at a[i*tda + j].
 * @param[in] nrow   the number of rows.
 * @param[in] ncol   the number of columns.
 * @param[in] order  not read.
 * @param[in] tda    the trailing dimension of a.
 */
ZOR_API void f01brj(double v[], const double a[], Integer nrow, Integer ncol, Integer order,
                    Integer tda);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F01_H */
