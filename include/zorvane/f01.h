/* Zorvane chapter f01: matrix factorisations. */
#ifndef ZORVANE_F01_H
#define ZORVANE_F01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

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

/* Factorises the m by n matrix in a (m >= n, trailing dimension tda >= n)
 * in place as above; zeta (n doubles) receives the scalars, zeta[n-1] = 0
 * when m = n. Allocates nothing.
 * Codes, in the order checked: n > m: ZE_2_INT_ARG_LT ("m", "n"); n < 0:
 * ZE_INT_ARG_LT ("n", "0"); tda < n: ZE_2_INT_ARG_LT ("tda", "n"). n = 0
 * succeeds with nothing changed. */
ZOR_API void f01qcc(Integer m, Integer n, double a[], Integer tda, double zeta[],
                    ZorError *fail);

/* Applies Q (trans Zor_NoTrans) or Q^T (trans Zor_Trans or Zor_ConjTrans)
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

/* Overwrites the factorisation made by f01qcc with the first ncolq columns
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

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F01_H */
