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

/* ---- Complex QR factorisation by Householder reflections ----
 *
 * Matrices are row-major arrays of Complex: element (i, j) of a matrix with
 * trailing dimension tda is a[i*tda + j], rows and columns numbered from 0.
 *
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
 * failure nothing has been changed. */

/** Factorises the complex m by n matrix in a (m >= n, trailing dimension
 * tda >= n) in place as described above; theta (n Complex) receives the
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
 * subnormal norm and overflows. */
ZOR_API void f01rcc(Integer m, Integer n, Complex a[], Integer tda, Complex theta[],
                    ZorError *fail);

/** Applies Q (trans Zor_NoTrans) or Q^H (trans Zor_ConjTrans) of a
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
 * Accuracy: Q^H then Q returns b to within 4 m eps max|b_ij| per element. */
ZOR_API void f01rdc(Zor_TransType trans, Zor_ReflectorPlace wheret, Integer m, Integer n,
                    Complex a[], Integer tda, const Complex theta[], Integer ncolb, Complex b[],
                    Integer tdb, ZorError *fail);

/** Overwrites the factorisation made by f01rcc with the first ncolq columns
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
 * Q^H Q - I. */
ZOR_API void f01rec(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer ncolq, Complex a[],
                    Integer tda, const Complex theta[], ZorError *fail);

/* ---- end of the complex QR factorisation ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F01_H */
