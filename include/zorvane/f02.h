/** @file
 * Chapter f02: eigenvalues and singular values. */
#ifndef ZORVANE_F02_H
#define ZORVANE_F02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Real singular value decompositions ----
 *
 * Matrices are row-major: element (i, j) of a matrix with trailing
 * dimension td is x[i*td + j], rows and columns numbered from 0. The
 * singular values come back in descending order, non-negative.
 *
 * Accuracy (measured on random, graded, rank-deficient, tiny and huge
 * matrices up to 40 x 40, against an independent reference): every
 * singular value is within 8 max(m, n) eps sigma_max of the reference
 * (eps = x02ajc()); the formed factors are orthogonal to within
 * 8 max(m, n) eps per element and reproduce A to within
 * 8 max(m, n) eps sigma_max per element. */

/** Singular value decomposition B = Q S P^T of the n x n upper bidiagonal
 * matrix with diagonal d (n) and super-diagonal e (n-1), by implicitly
 * shifted QR sweeps, the transformations applied to up to three matrices:
 * b (n rows, ncolb columns, tdb) becomes Q^T b, y (nrowy rows, n columns,
 * tdy) becomes y Q, z (n rows, ncolz columns, tdz) becomes P^T z; a count
 * of 0 leaves its matrix unreferenced. Start y or z from the identity to
 * obtain Q or P^T.
 * On exit d holds the singular values in descending order; e is
 * overwritten (what the iteration left, at the scale of the input); iter
 * is 1 plus the number of sweeps.
 * Codes, in the order checked: n < 0, ncolb < 0, nrowy < 0 or ncolz < 0:
 * ZE_INT_ARG_LT naming the argument and "0"; ncolb > 0 and tdb < ncolb:
 * ZE_2_INT_ARG_LT ("tdb", "ncolb") (after the ncolb check); nrowy > 0 and
 * tdy < n: ZE_2_INT_ARG_LT ("tdy", "n"); ncolz > 0 and tdz < ncolz:
 * ZE_2_INT_ARG_LT ("tdz", "ncolz"); nothing is changed after these.
 * n = 0 succeeds at once. ZE_ALLOC_FAIL for the workspace of
 * max(n, 2(n-1) per set of rotations kept) doubles: nothing is changed.
 * ZE_QR_NOT_CONV when 50 n sweeps do not finish the work: iter = 50 n + 1
 * (given in the message), failinfo = k, the order of the leading block not
 * resolved; d_k .. d_n (1-based) are non-negative and descending among
 * themselves, d_1 .. d_(k-1) keep their order and signs, b, y and z hold
 * every transformation made so far. failinfo is written only then.
 * The code is not cleared at entry; success is reported when a record is
 * passed. */
ZOR_API void f02syc(Integer n, double d[], double e[], Integer ncolb, double b[], Integer tdb,
                    Integer nrowy, double y[], Integer tdy, Integer ncolz, double z[], Integer tdz,
                    Integer *iter, Integer *failinfo, ZorError *fail);

/** Singular value decomposition R = Q S P^T of the n x n upper triangular
 * matrix R in the upper triangle of a (tda >= n; the strict lower triangle
 * is used as workspace only when P^T is formed): R is reduced to
 * bidiagonal form by plane rotations and f02syc finishes it.
 * sv (n) receives the singular values, descending; e (n-1) is workspace.
 * ncolb > 0: b (n rows, tdb >= ncolb) becomes Q^T b. wantq TRUE: q (n x n,
 * tdq >= n) receives Q. wantp TRUE: a receives P^T; otherwise a is
 * overwritten. iter and failinfo as for f02syc.
 * Codes: n = 0 succeeds before any check; then n < 0: ZE_INT_ARG_LT ("n");
 * tda < n: ZE_2_INT_ARG_LT ("tda", "n"); ncolb < 0: ZE_INT_ARG_LT
 * ("ncolb"); tdb < ncolb (even with ncolb = 0): ZE_2_INT_ARG_LT ("tdb",
 * "ncolb"); wantq and tdq < n: ZE_TDQ_LT_N ("tdq", "n"); nothing is
 * changed after these. ZE_QR_NOT_CONV with the text of f02syc (its
 * iteration count): sv, b, q and a hold the partial results.
 * ZE_ALLOC_FAIL: the outputs are undefined; when it comes from the
 * bidiagonal iteration the box "Error found during call to f02syc from
 * f02wuc" is shown as well. The code is not cleared at entry; success is
 * reported when a record is passed. */
ZOR_API void f02wuc(Integer n, double a[], Integer tda, Integer ncolb, double b[], Integer tdb,
                    Zor_Boolean wantq, double q[], Integer tdq, double sv[], Zor_Boolean wantp,
                    Integer *iter, double e[], Integer *failinfo, ZorError *fail);

/** Singular value decomposition A = Q S P^T of the m x n matrix a (tda >=
 * n), through a Householder QR (m >= n) or RQ (m < n) factorisation whose
 * triangle f02wuc decomposes. sv receives the min(m, n) singular values,
 * descending; e (min(m, n) - 1) is workspace. ncolb > 0: b (m rows,
 * tdb >= ncolb) becomes Q^T b. Where the vectors go:
 *   m >= n, wantq and wantp: the first n columns of Q in a (m x n), P^T in
 *     pt (n x n, tdpt >= n); q not referenced;
 *   m >= n, wantq only: Q's first n columns in a; q, pt not referenced;
 *   m >= n, wantp only: P^T in the leading n x n block of a;
 *   m < n, wantq: Q in q (m x m, tdq >= m); with wantp P^T's m rows in a;
 *   m < n, wantp only: P^T's first m rows in a (m x n).
 * When neither is wanted a is overwritten.
 * Codes: the code is cleared at entry; m = 0 or n = 0 succeeds before any
 * check; then m < 0, n < 0: ZE_INT_ARG_LT; tda < n: ZE_2_INT_ARG_LT ("tda",
 * "n"); ncolb < 0: ZE_INT_ARG_LT ("ncolb"); ncolb > 0 and tdb < ncolb:
 * ZE_2_INT_ARG_LT ("tdb", "ncolb"); wantq, m < n and tdq < m: ZE_TDQ_LT_M;
 * wantq, wantp, m >= n and tdpt < n: ZE_TDP_LT_N; nothing is changed after
 * these. ZE_ALLOC_FAIL (the workspace of min(m, n)^2 + n + max(m, n)
 * doubles, or that of an inner step): the outputs are undefined.
 * ZE_QR_NOT_CONV with the text of f02syc: sv, b and the vectors hold the
 * partial results, combined with the orthogonal factor of the
 * factorisation. Success is reported when a record is passed. */
ZOR_API void f02wec(Integer m, Integer n, double a[], Integer tda, Integer ncolb, double b[],
                    Integer tdb, Zor_Boolean wantq, double q[], Integer tdq, double sv[],
                    Zor_Boolean wantp, double pt[], Integer tdpt, Integer *iter, double e[],
                    Integer *failinfo, ZorError *fail);

/* ---- end of the real singular value decompositions ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F02_H */
