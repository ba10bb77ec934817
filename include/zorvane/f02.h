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

/* ---- Complex singular value decompositions ----
 *
 * Matrices are row-major arrays of Complex: element (i, j) of a matrix with
 * trailing dimension td is x[i*td + j], rows and columns numbered from 0.
 * A = Q S P^H with Q and P unitary and S real; the singular values come
 * back in descending order, non-negative. The triangular matrix is first
 * reduced to a real bidiagonal matrix B = Q_t^H R P_t by complex plane
 * rotations (a real cosine c and a complex sine s; from the left the pair of
 * rows (i, j) becomes (c row_i + conj(s) row_j, -s row_i + c row_j)) and unit
 * diagonal scalings; the real bidiagonal QR iteration of f02syc finishes it.
 *
 * Accuracy (measured on random complex matrices up to 40 x 25 and 25 x 40,
 * and on graded, rank-deficient, tiny (1e-300) and huge (1e300) ones up to
 * 12 x 7, triangular and general, against an independent reference):
 * every singular value is within 8 max(m, n) eps sigma_max of the reference
 * (eps = x02ajc()); the formed factors are unitary to within
 * 8 max(m, n) eps per element and reproduce A to within
 * 8 max(m, n) eps sigma_max per element. The triangular decomposition
 * also takes subnormal matrices; the general one does not, as its
 * factorisation overflows on subnormal columns (f01rcc). */

/** Reduces the n x n complex upper triangular R in the upper triangle of a
 * (tda >= n) to the real upper bidiagonal B = Q_t^H R P_t: d (n) and e (n-1)
 * receive B's diagonal and super-diagonal. a keeps what f02uxc needs to form
 * P_t^H: the complex tangents of the right rotations above the
 * super-diagonal and, on it, the unit numbers u'_i whose conjugates scaled
 * column i+1 real; the strict lower triangle is not referenced. With
 * ncoly > 0 the n x ncoly matrix y (tdy >= ncoly) becomes Q_t^H y; with
 * wantq TRUE q (n x n, tdq >= n) receives Q_t (its diagonal starting from
 * the unit numbers u_i whose conjugates scaled row i real) and the diagonal
 * of a holds (d_i, 0).
 * Codes, in the order checked: n < 0: ZE_INT_ARG_LT ("n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); ncoly < 0: ZE_INT_ARG_LT ("ncoly"); tdy <
 * ncoly: ZE_2_INT_ARG_LT ("tdy", "ncoly"); wantq and tdq < n: ZE_TDQ_LT_N
 * ("tdq", "n"); n = 0 then succeeds; the workspace of max(1, n-1) Complex:
 * ZE_ALLOC_FAIL. Nothing is changed after any of these. The code is not
 * cleared at entry; success is reported whenever a record is passed. */
ZOR_API void f02uwc(Integer n, Complex a[], Integer tda, double d[], double e[], Integer ncoly,
                    Complex y[], Integer tdy, Zor_Boolean wantq, Complex q[], Integer tdq,
                    ZorError *fail);

/** Uses what f02uwc left in a: with ncoly = 0 a is overwritten by P_t^H
 * (n x n); with ncoly > 0 y (n x ncoly, tdy >= ncoly) becomes P_t^H y and a
 * is left exactly as it was, so the call can be repeated.
 * Codes: those of f02uwc's first four checks, in its order; n = 0 then
 * succeeds; the workspace of max(1, n-1) Complex and max(1, n-1) doubles:
 * ZE_ALLOC_FAIL, nothing changed. The code is not cleared at entry; success
 * is reported whenever a record is passed. */
ZOR_API void f02uxc(Integer n, Complex a[], Integer tda, Integer ncoly, Complex y[], Integer tdy,
                    ZorError *fail);

/** Singular value decomposition B = Q S P^T of the real n x n upper
 * bidiagonal matrix with diagonal d (n) and super-diagonal e (n-1), by the
 * iteration of f02syc with the same steps and values, its real
 * transformations applied to complex matrices: b (n rows, ncolb columns,
 * tdb) becomes Q^T b, y (nrowy rows, n columns, tdy) becomes y Q, z (n rows,
 * ncolz columns, tdz) becomes P^T z; a count of 0 leaves its matrix
 * unreferenced. On exit d holds the singular values in descending order, e
 * what the iteration left, iter 1 plus the number of sweeps.
 * Codes, checks, failinfo and the outputs after each code are those of
 * f02syc, reported under "f02uyc": n < 0, ncolb < 0, nrowy < 0, ncolz < 0:
 * ZE_INT_ARG_LT; ncolb > 0 and tdb < ncolb, nrowy > 0 and tdy < n, ncolz > 0
 * and tdz < ncolz: ZE_2_INT_ARG_LT (each after the count it follows); n = 0
 * succeeds; ZE_ALLOC_FAIL (nothing changed); ZE_QR_NOT_CONV after 50 n
 * sweeps (iter = 50 n + 1 in the message, failinfo the order of the block
 * not resolved). The code is not cleared at entry; success is reported
 * when a record is passed. */
ZOR_API void f02uyc(Integer n, double d[], double e[], Integer ncolb, Complex b[], Integer tdb,
                    Integer nrowy, Complex y[], Integer tdy, Integer ncolz, Complex z[],
                    Integer tdz, Integer *iter, Integer *failinfo, ZorError *fail);

/** Singular value decomposition R = Q S P^H of the n x n complex upper
 * triangular matrix R in the upper triangle of a (tda >= n; the strict lower
 * triangle is written only when P^H is formed): f02uwc, f02uxc when P^H is
 * wanted, then f02uyc. sv (n) receives the singular values, descending; e
 * (n-1) is workspace. ncolb > 0: b (n rows, tdb >= ncolb) becomes Q^H b.
 * wantq TRUE: q (n x n, tdq >= n) receives Q. wantp TRUE: a receives P^H;
 * otherwise a is overwritten. iter and failinfo as for f02uyc.
 * Codes: n = 0 succeeds before any check; then n < 0: ZE_INT_ARG_LT ("n");
 * tda < n: ZE_2_INT_ARG_LT ("tda", "n"); ncolb < 0: ZE_INT_ARG_LT
 * ("ncolb"); tdb < ncolb (even with ncolb = 0): ZE_2_INT_ARG_LT ("tdb",
 * "ncolb"); wantq and tdq < n: ZE_TDQ_LT_N ("tdq", "n"); nothing is changed
 * after these. ZE_QR_NOT_CONV with the text of f02uyc (its iteration
 * count): sv, b, q and a hold the partial results. ZE_ALLOC_FAIL from a
 * step (the outputs undefined), reported under "f02xuc" with no success
 * report after it; when it comes from the bidiagonal iteration the box
 * "Error found during call to f02yuc from f02xuc" is shown as well. The
 * code is not cleared at entry; success is reported when a record is
 * passed. */
ZOR_API void f02xuc(Integer n, Complex a[], Integer tda, Integer ncolb, Complex b[], Integer tdb,
                    Zor_Boolean wantq, Complex q[], Integer tdq, double sv[], Zor_Boolean wantp,
                    Integer *iter, double e[], Integer *failinfo, ZorError *fail);

/** Singular value decomposition A = Q S P^H of the complex m x n matrix a
 * (tda >= n), through a complex QR (m >= n) or RQ (m < n) factorisation
 * whose triangle f02xuc decomposes. sv receives the min(m, n) singular
 * values, descending; e (min(m, n) - 1) is workspace. ncolb > 0: b (m rows,
 * tdb >= ncolb) becomes Q^H b. Where the vectors go:
 *   m >= n, wantq and wantp: the first n columns of Q in a (m x n), P^H in
 *     ph (n x n, tdph >= n); q not referenced;
 *   m >= n, wantq only: Q's first n columns in a; q, ph not referenced;
 *   m >= n, wantp only: P^H in the leading n x n block of a;
 *   m < n, wantq: Q in q (m x m, tdq >= m); with wantp P^H's m rows in a;
 *   m < n, wantp only: P^H's first m rows in a (m x n).
 * When neither is wanted a is overwritten. ph is never referenced when
 * m < n, q never when m >= n.
 * Codes: the code is cleared at entry; m = 0 or n = 0 succeeds before any
 * check; then m < 0, n < 0: ZE_INT_ARG_LT; tda < n: ZE_2_INT_ARG_LT ("tda",
 * "n"); ncolb < 0: ZE_INT_ARG_LT ("ncolb"); ncolb > 0 and tdb < ncolb:
 * ZE_2_INT_ARG_LT ("tdb", "ncolb"); wantq, m < n and tdq < m: ZE_TDQ_LT_M
 * ("tdq", "m"); wantq, wantp, m >= n and tdph < n: ZE_TDP_LT_N ("tdph",
 * "n"); nothing is changed after these. ZE_ALLOC_FAIL (the workspace of
 * min(m, n)^2 + n + max(m, n) Complex, or that of an inner step, the box of
 * f02xuc shown as well when it is the bidiagonal iteration's): the outputs
 * are undefined and no success is reported. ZE_QR_NOT_CONV with the text of
 * f02uyc: sv, b and the vectors hold the partial results, combined with the
 * unitary factor of the factorisation. Success is reported when a record is
 * passed. */
ZOR_API void f02xec(Integer m, Integer n, Complex a[], Integer tda, Integer ncolb, Complex b[],
                    Integer tdb, Zor_Boolean wantq, Complex q[], Integer tdq, double sv[],
                    Zor_Boolean wantp, Complex ph[], Integer tdph, Integer *iter, double e[],
                    Integer *failinfo, ZorError *fail);

/* ---- end of the complex singular value decompositions ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F02_H */
