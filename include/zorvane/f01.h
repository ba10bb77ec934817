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

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F01_H */
