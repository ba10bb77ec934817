/** @file
 * Chapter f03: determinants, with the LU and Cholesky factorisations
 * they come from.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 *
 * Matrices are row-major: element (i, j) of a matrix with trailing dimension
 * tda is a[i*tda + j], indices from 0.
 *
 * Pivot vectors. pivot[k] is the 1-based number of the row interchanged with
 * row k at step k (pivot[k] = k + 1: no interchange); the interchanges move
 * whole rows and are applied in the order k = 0, 1, ..., n-1.
 *
 * Scaled determinants. det(A) = d1 * 2^id with id a multiple of 4 and d1 in
 * [1/16, 1) in magnitude (its sign the determinant's), so the product of the
 * pivots can neither overflow nor underflow. For a complex matrix det(A) =
 * (d1.re + i d1.im) * 2^id, and the part of d1 of larger magnitude (the
 * imaginary one on a tie) lies in [1/16, 1). A d1 that cannot be brought
 * into range (an infinity in the matrix or an overflow during elimination;
 * a product that underflows to 0) is returned as it is.
 */
#ifndef ZORVANE_F03_H
#define ZORVANE_F03_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Factorisations and determinants
 * @{ */

/** LU factorisation P A = L U of the n x n real matrix a by Crout's method
 * with partial pivoting on implicitly scaled rows, and det(A).
 *
 * @param[in] n  order, >= 1.
 * @param[in,out] a  in: A; out: L (lower triangular, diagonal included) in the lower
 *          triangle and the unit upper triangular U (diagonal not stored)
 *          in the strict upper triangle, of the row-interchanged matrix.
 * @param[in] tda  trailing dimension, >= n.
 * @param[out] pivot  n Integers, out: the pivot vector.
 * @param[out] d1,id  the scaled determinant.
 *
 * Each row i is given the scale 1/||row i||_2 of A as passed (a row whose
 * plain sum of squares overflows, or underflows to zero or a subnormal
 * number, takes its norm from a scaled sum; a row whose norm lies below
 * about 5.6e-309 has no finite reciprocal and gets the scale +Inf); the
 * pivot of column k is the first row of largest |a_ik| times its row's
 * scale. The matrix is never scaled.
 * Codes (the code is not cleared at entry; success is reported whenever
 * fail is not null):
 *
 * - ZE_INT_ARG_LT: n < 1; nothing written.
 * - ZE_2_INT_ARG_LT: tda < n; nothing written.
 * - ZE_ALLOC_FAIL: no workspace of n doubles; nothing written.
 * - ZE_SINGULAR: a row of zeros or a row holding NaN: a, d1
 *                    and id untouched, pivot all 0; or a scaled pivot below
 *                    8 eps at step k: rows interchanged and pivot[0..k] set
 *                    as far as step k, pivot[k+1..] = 0, a holds the
 *                    columns formed so far, d1 includes the failing pivot
 *                    and is not normalised.
 *
 * Accuracy: max |P A - L U| / max |A| stays below 8 n eps on the test
 * matrices (random, and with rows from 1e-150 to 1e290 in size; n <= 40),
 * and d1 * 2^id is within 4 n eps of the determinant.
 */
ZOR_API void f03afc(Integer n, double a[], Integer tda, Integer pivot[], double *d1, Integer *id,
                    ZorError *fail);

/** Cholesky factorisation A = L L^T of the real symmetric positive-definite
 * n x n matrix given by the upper triangle of a (diagonal included; the
 * strict lower triangle is not read), and det(A).
 *
 * @param[in,out] a  out: the strict lower triangle holds L below its diagonal; the
 *          diagonal and strict upper triangle still hold A.
 * @param[out] rdiag  n doubles, out: 1 / l_ii.
 * @param[out] d1,id  the scaled determinant (d1 > 0 on success).
 *
 * A pivot is accepted only when it is positive (NaN is not); there is no
 * tolerance. An infinite pivot is accepted and leaves d1 infinite.
 * Codes (the code is not cleared at entry; success is reported whenever
 * fail is not null):
 *
 * - ZE_INT_ARG_LT: n < 1; nothing written.
 * - ZE_2_INT_ARG_LT: tda < n; nothing written.
 * - ZE_NOT_POS_DEF: the pivot of column i is not positive or is NaN
 *                    (NaN in A, or Inf - Inf made inside): columns 0..i-1
 *                    of L finished, column i below the diagonal updated but
 *                    not scaled, rdiag[0..i-1] set, the diagonal of A
 *                    intact, d1 multiplied by the failing pivot and not
 *                    normalised.
 *
 * Accuracy: max |L L^T - A| / max |A| stays below 4 n eps, and d1 * 2^id
 * within 4 n eps of the determinant, on the test matrices (n <= 30).
 */
ZOR_API void f03aec(Integer n, double a[], Integer tda, double rdiag[], double *d1, Integer *id,
                    ZorError *fail);

/** The determinant of the real symmetric positive-definite n x n matrix given
 * by the upper triangle of a, as a plain double, by f03aec. Note the
 * argument order: the matrix and its trailing dimension before n.
 *
 * @param[out] det  det(A), written on success only.
 * @param[out] rdiag  n doubles, out: 1 / l_ii. a and rdiag keep the factorisation of
 *          f03aec (L in the strict lower triangle of a), so they can be
 *          passed on to the solves.
 *
 * The code is cleared at entry; success is reported when fail is not null.
 * Codes:
 *
 * - ZE_INT_ARG_LT, ZE_2_INT_ARG_LT: n < 1 or tda < n, with the texts
 *                    f03aec formats; nothing written.
 * - ZE_NOT_POS_DEF: as f03aec.
 * - ZE_DET_OVERFLOW: det(A) >= 2^1020 (id > 1020), or infinite (an infinite
 *                    pivot).
 * - ZE_DET_UNDERFLOW: det(A) < 2^-1020 (id < -1016), or the product of the
 *                    pivots underflowed to 0 during the factorisation.
 *
 * Only determinants in [2^-1020, 2^1020) are returned; a determinant of
 * 2^-1021, although a normal double, is reported as underflow.
 */
ZOR_API void f03abc(double a[], Integer tda, Integer n, double *det, double rdiag[],
                    ZorError *fail);

/**
 * LU factorisation P A = L U of the n x n complex matrix a by Crout's method
 * with partial pivoting on implicitly scaled rows, and det(A).
 * Arguments and layout as f03afc, with Complex a and d1. The scale of row i
 * is the sum of squared moduli of row i of A as passed, and the pivot of
 * column k is the first row of largest |a_ik|^2 over that sum; a row whose
 * sum underflows (to zero or a subnormal number) or overflows is summed at
 * 2^600 or 2^-600 times its size, exactly, and its |a_ik|^2 taken at the
 * same size, so the ratio is that of exact arithmetic. A pivot is
 * rejected only when the larger part of the determinant becomes exactly 0
 * (a zero pivot, or a product that underflows): there is no tolerance, so a
 * matrix the real routine finds singular may be accepted here.
 * Codes (the code is not cleared at entry; success is reported whenever
 * fail is not null):
 *
 * - ZE_INT_ARG_LT, ZE_2_INT_ARG_LT, ZE_ALLOC_FAIL: as f03afc.
 * - ZE_SINGULAR: a zero row: a, d1 and id untouched and pivot as on
 *                    entry; or the determinant becomes 0 at step k: rows
 *                    interchanged and pivot[0..k] set, d1 holds the zero
 *                    product.
 *
 * Accuracy: max |P A - L U| / max |A| and the error of the determinant stay
 * below 8 n eps on the random test matrices (n <= 20).
 *
 * @param[in] n         the order, n >= 1.
 * @param[in,out] a     the n by n complex matrix A, row-major; on return L (diagonal included)
 *                      in the lower triangle and the unit upper triangular U (diagonal not
 *                      stored) in the strict upper triangle, of the row-interchanged matrix.
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[out] pivot    n Integers, the pivot vector.
 * @param[out] d1       the complex mantissa of the scaled determinant, det(A) = d1 * 2^id.
 * @param[out] id       the exponent of the scaled determinant, a multiple of 4.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f03ahc(Integer n, Complex a[], Integer tda, Integer pivot[], Complex *d1, Integer *id,
                    ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F03_H */
