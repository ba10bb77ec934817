/** @file
 * Chapter f02: eigenvalues and singular values.
 *
 * Which routine. Entry points (the error record reports every failure):
 *
 * | Problem | Values only | Values and vectors | Triangle read | Vectors |
 * | --- | --- | --- | --- | --- |
 * | real symmetric A | f02aac | f02abc | lower | real, by columns |
 * | complex Hermitian A | f02awc | f02axc | lower | Complex, by columns |
 * | A x = lambda B x, A symmetric, B positive-definite | f02adc | f02aec | upper (A and B) | real, by columns, V^T B V = I |
 * | real general A | f02afc | f02agc | whole matrix | Complex, by columns |
 * | A x = lambda B x, A and B real general (QZ) | f02bjc (wantv 0) | f02bjc (wantv 1) | whole matrices | real; a complex pair in two columns (real part, imaginary part) |
 * | singular values of a real m x n A | f02wec | f02wec | whole matrix | Q and P^T where the options say |
 * | singular values of a complex m x n A | f02xec | f02xec | whole matrix | Q and P^H where the options say |
 *
 * Eigenvalues of the symmetric, Hermitian and symmetric-definite problems
 * come in ascending order, eigenvector k (column k) belonging to r[k]; those
 * of the general problems come in the order the iteration finds them, a
 * complex conjugate pair at consecutive positions. Note the different
 * triangle read: f02aac, f02abc, f02awc and f02axc read the lower triangle,
 * f02adc and f02aec (as f03aec and f04asc) the upper one. The routines of
 * the groups below that say they serve other routines (f02apc, f02aqc,
 * f02avc, f02amc, ...) and those whose code does not end in c are
 * auxiliaries: they check nothing and most callers never need them.
 *
 * Storage: matrices are row-major, element (i, j) of a matrix with
 * trailing dimension tda at a[i*tda + j], indices from 0.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_F02_H
#define ZORVANE_F02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Real singular value decompositions
 * Matrices are row-major: element (i, j) of a matrix with trailing
 * dimension td is x[i*td + j], rows and columns numbered from 0. The
 * singular values come back in descending order, non-negative.
 *
 * Accuracy (measured on random, graded, rank-deficient, tiny and huge
 * matrices up to 40 x 40, against an independent reference): every
 * singular value is within 8 max(m, n) eps sigma_max of the reference
 * (eps = x02ajc()); the formed factors are orthogonal to within
 * 8 max(m, n) eps per element and reproduce A to within
 * 8 max(m, n) eps sigma_max per element.
 * @{ */

/**
 * Singular value decomposition B = Q S P^T of the n x n upper bidiagonal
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
 * every transformation made so far. failinfo is written only then. A NaN
 * or infinite element of d or e gives the same code, iter and failinfo = n
 * at once, nothing else changed.
 * The code is not cleared at entry; success is reported when a record is
 * passed.
 *
 * @param[in] n          the order of the bidiagonal matrix, n >= 0.
 * @param[in,out] d      n doubles: the diagonal on entry, the singular values in descending
 *                       order on return.
 * @param[in,out] e      n-1 doubles: the super-diagonal on entry, overwritten with what the
 *                       iteration left.
 * @param[in] ncolb      the number of columns of b, ncolb >= 0; 0 leaves b unreferenced.
 * @param[in,out] b      the n by ncolb matrix of doubles, row-major; overwritten with Q^T b.
 * @param[in] tdb        the trailing dimension of b, tdb >= ncolb when ncolb > 0.
 * @param[in] nrowy      the number of rows of y, nrowy >= 0; 0 leaves y unreferenced.
 * @param[in,out] y      the nrowy by n matrix of doubles, row-major; overwritten with y Q.
 * @param[in] tdy        the trailing dimension of y, tdy >= n when nrowy > 0.
 * @param[in] ncolz      the number of columns of z, ncolz >= 0; 0 leaves z unreferenced.
 * @param[in,out] z      the n by ncolz matrix of doubles, row-major; overwritten with P^T z.
 * @param[in] tdz        the trailing dimension of z, tdz >= ncolz when ncolz > 0.
 * @param[out] iter      1 plus the number of sweeps.
 * @param[out] failinfo  with ZE_QR_NOT_CONV only, the order of the leading block not resolved.
 * @param[in,out] fail   the error record, or null.
 */
ZOR_API void f02syc(Integer n, double d[], double e[], Integer ncolb, double b[], Integer tdb,
                    Integer nrowy, double y[], Integer tdy, Integer ncolz, double z[], Integer tdz,
                    Integer *iter, Integer *failinfo, ZorError *fail);

/**
 * Singular value decomposition R = Q S P^T of the n x n upper triangular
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
 * iteration count): sv, b, q and a hold the partial results; also when R
 * holds a NaN or an infinity.
 * ZE_ALLOC_FAIL: the outputs are undefined; when it comes from the
 * bidiagonal iteration the box "Error found during call to f02syc from
 * f02wuc" is shown as well. The code is not cleared at entry; success is
 * reported when a record is passed.
 *
 * @param[in] n          the order of R, n >= 0.
 * @param[in,out] a      the n by n upper triangular R in the upper triangle, row-major; on
 *                       return P^T when wantp is TRUE, else overwritten.
 * @param[in] tda        the trailing dimension of a, tda >= n.
 * @param[in] ncolb      the number of columns of b, ncolb >= 0.
 * @param[in,out] b      the n by ncolb matrix, row-major; overwritten with Q^T b.
 * @param[in] tdb        the trailing dimension of b, tdb >= ncolb (checked even when ncolb =
 *                       0).
 * @param[in] wantq      TRUE to form Q in q.
 * @param[out] q         the n by n matrix Q, row-major, when wantq is TRUE; not referenced
 *                       otherwise.
 * @param[in] tdq        the trailing dimension of q, tdq >= n when wantq is TRUE.
 * @param[out] sv        n doubles, the singular values in descending order.
 * @param[in] wantp      TRUE to form P^T in a.
 * @param[out] iter      1 plus the number of sweeps of the bidiagonal iteration.
 * @param[out] e         n-1 doubles of workspace.
 * @param[out] failinfo  with ZE_QR_NOT_CONV only, the order of the block not resolved.
 * @param[in,out] fail   the error record, or null.
 */
ZOR_API void f02wuc(Integer n, double a[], Integer tda, Integer ncolb, double b[], Integer tdb,
                    Zor_Boolean wantq, double q[], Integer tdq, double sv[], Zor_Boolean wantp,
                    Integer *iter, double e[], Integer *failinfo, ZorError *fail);

/**
 * Singular value decomposition A = Q S P^T of the m x n matrix a (tda >=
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
 * factorisation. Success is reported when a record is passed.
 *
 * @param[in] m          the number of rows of A, m >= 0; m = 0 succeeds at once.
 * @param[in] n          the number of columns of A, n >= 0; n = 0 succeeds at once.
 * @param[in,out] a      the m by n matrix A, row-major; on return the vectors set out above, or
 *                       overwritten when neither is wanted.
 * @param[in] tda        the trailing dimension of a, tda >= n.
 * @param[in] ncolb      the number of columns of b, ncolb >= 0.
 * @param[in,out] b      the m by ncolb matrix, row-major; overwritten with Q^T b.
 * @param[in] tdb        the trailing dimension of b, tdb >= ncolb when ncolb > 0.
 * @param[in] wantq      TRUE to form Q.
 * @param[out] q         the m by m matrix Q, row-major, when m < n and wantq is TRUE; not
 *                       referenced otherwise.
 * @param[in] tdq        the trailing dimension of q, tdq >= m when m < n and wantq is TRUE.
 * @param[out] sv        min(m, n) doubles, the singular values in descending order.
 * @param[in] wantp      TRUE to form P^T.
 * @param[out] pt        the n by n matrix P^T, row-major, when m >= n and both wantq and wantp
 *                       are TRUE; not referenced otherwise.
 * @param[in] tdpt       the trailing dimension of pt, tdpt >= n when it is used.
 * @param[out] iter      1 plus the number of sweeps of the bidiagonal iteration.
 * @param[out] e         min(m, n) - 1 doubles of workspace.
 * @param[out] failinfo  with ZE_QR_NOT_CONV only, as for the bidiagonal iteration.
 * @param[in,out] fail   the error record, or null.
 */
ZOR_API void f02wec(Integer m, Integer n, double a[], Integer tda, Integer ncolb, double b[],
                    Integer tdb, Zor_Boolean wantq, double q[], Integer tdq, double sv[],
                    Zor_Boolean wantp, double pt[], Integer tdpt, Integer *iter, double e[],
                    Integer *failinfo, ZorError *fail);

/** @} */

/** @name Least-squares family: orthogonal factors from tangents, bidiagonal QR from tangents, the QR-and-SVD step of the rank-revealing solver
 * Rotations as described with f01lzc in f01.h: (c, s) maps (x, y) to
 * (c x + s y, c y - s x). eps is x02ajc(), sfmin x02amc(). The auxiliaries
 * here check nothing and report through an Integer indicator.
 * @{ */

/**
 * Applies the reflectors of a factorisation made by f01qac (a, tda, zeta
 * as it left them; m >= n) to the m-vector b: c := Q^T b (c may be b).
 * On allocation failure (one vector of m doubles) *ifail is set to 51
 * (ZE_ALLOC_FAIL) and c holds b; *ifail is not written otherwise.
 *
 * @param[in] m       the number of rows of the factorised matrix, m >= n.
 * @param[in] n       the number of reflections.
 * @param[in] a       the factorisation f01qac left, m by n, row-major.
 * @param[in] tda     the trailing dimension of a.
 * @param[in] zeta    the n scalars f01qac left.
 * @param[in] b       the m-vector b.
 * @param[out] c      m doubles, receives Q^T b (b after an allocation failure); may be b.
 * @param[out] ifail  set to 51 (ZE_ALLOC_FAIL) when the work vector cannot be had; not written
 *                    otherwise.
 */
ZOR_API void f02waz(Integer m, Integer n, const double a[], Integer tda, const double zeta[],
                    const double b[], double c[], Integer *ifail);

/**
 * Rotates (x[i-1], x[i]) by (c[i], s[i]) for i = 1 up to n-1 (element 0 of
 * c and s is not read).
 *
 * @param[in] n      the length of x.
 * @param[in] c      n cosines; c[0] not read.
 * @param[in] s      n sines; s[0] not read.
 * @param[in,out] x  n doubles, rotated in place.
 */
ZOR_API void f02szz(Integer n, const double c[], const double s[], double x[]);

/**
 * Forms P^T (n x n, in pt, trailing dimension tdpt >= n) from the tangents
 * f01lzc left above the super-diagonal of a (tda >= n; a may be pt).
 * *ifail: 0, or 1 when its two vectors of n doubles cannot be had (pt is
 * then not written).
 *
 * @param[in] n       the order.
 * @param[in] a       the tangents f01lzc left above the super-diagonal, row-major; may be pt.
 * @param[in] tda     the trailing dimension of a, tda >= n.
 * @param[out] pt     the n by n matrix P^T, row-major (not written after a failure).
 * @param[in] tdpt    the trailing dimension of pt, tdpt >= n.
 * @param[out] ifail  0, or 1 when the two work vectors cannot be had.
 */
ZOR_API void f02way(Integer n, const double a[], Integer tda, double pt[], Integer tdpt,
                    Integer *ifail);

/**
 * Forms Q (n x n, in q, trailing dimension tdq >= n) from the tangents
 * f01lzc (with wantq) left below the sub-diagonal of c (tdc >= n).
 * cw, sw: n doubles each, scratch for the cosines and sines. *ifail: 0, or
 * 1 when its vector of n doubles cannot be had (q is then not written).
 *
 * @param[in] n       the order.
 * @param[in] c       the tangents f01lzc left below the sub-diagonal, row-major.
 * @param[in] tdc     the trailing dimension of c, tdc >= n.
 * @param[out] q      the n by n matrix Q, row-major (not written after a failure).
 * @param[in] tdq     the trailing dimension of q, tdq >= n.
 * @param[out] cw     n doubles of scratch for the cosines.
 * @param[out] sw     n doubles of scratch for the sines.
 * @param[out] ifail  0, or 1 when the work vector cannot be had.
 */
ZOR_API void f02wcy(Integer n, const double c[], Integer tdc, double q[], Integer tdq,
                    double cw[], double sw[], Integer *ifail);

/** Singular values of the n x n upper bidiagonal B by the implicitly shifted
 * QR iteration, every rotation built from its tangent.
 *
 * @param[in] d  B's diagonal (n); may be sv.
 * @param[in] e  e[i] = B(i-1, i), i = 1..n-1; e[0] not read; may be work.
 * @param[out] sv  the singular values, non-negative, non-increasing.
 * @param b  wantb: n elements, replaced by U^T b.
 * @param y  wanty: ly x n (tdy >= n); its columns are rotated with the left
 *          transformations, so Y U comes back.
 * @param z  wantz: n x ncz (tdz >= ncz); its rows are rotated with the right
 *          transformations, so V^T Z comes back.
 * @param[out] work  n doubles: the super-diagonal while iterating; out: work[0] =
 *          the number of QR sweeps.
 *
 * Convergence and splitting are judged against one tolerance eps max(|d_i|,
 * |e_i|). The code is cleared at entry. Codes, in check order (nothing
 * written): n < 1: ZE_INT_ARG_LT ("n"); wanty and ly < 1: ZE_INT_ARG_LT
 * ("ly"); wanty and tdy < n: ZE_2_INT_ARG_LT; wantz and ncz < 1:
 * ZE_INT_ARG_LT ("ncz"); wantz and tdz < ncz: ZE_2_INT_ARG_LT.
 * ZE_ALLOC_FAIL: sv and work not written. ZE_QR_FAIL_CONV (text with
 * 50 n, the budget of sweeps for the whole call) with errnum = k + 1:
 * sv[k+1..n-1] have converged, positions k..n-1 are made non-negative and
 * sorted, the rest is as the iteration left it; b, y and z carry every
 * rotation made. The same code with errnum = n, work[0] = 50 n and sv = d,
 * nothing else written, when an element of d or e[1..n-1] is a NaN or
 * infinite. A matrix whose largest element lies outside [2^-511, 2^511] is
 * worked on scaled by a power of two (exactly) and sv scaled back; inside,
 * nothing is scaled. Success is reported when a record is passed.
 * Accuracy (random bidiagonals up to 12, against an independent
 * decomposition): singular values within 4 n eps sv[0].
 */
ZOR_API void f02szc(Integer n, const double d[], const double e[], double sv[],
                    Zor_Boolean wantb, double b[], Zor_Boolean wanty, double y[], Integer tdy,
                    Integer ly, Zor_Boolean wantz, double z[], Integer tdz, Integer ncz,
                    double work[], ZorError *fail);

/**
 * The numerical rank: the number of leading values of sv (n, expected
 * non-increasing) strictly greater than sv[0] tol', counting stops at the
 * first that is not; tol' = tol when eps <= tol < 1, else eps. sv[0] = 0
 * or n < 1 gives 0. Example: sv = (4, 2, 1e-20), tol = 1e-10 gives 2.
 *
 * @param[in] n    the number of values; n < 1 gives 0.
 * @param[in] sv   n values, expected non-increasing.
 * @param[in] tol  the relative tolerance, used when eps <= tol < 1 (else eps).
 */
ZOR_API Integer f02wdy(Integer n, const double sv[], double tol);

/**
 * cond = ||R||_F ||R^-1||_F of the n x n upper triangular R (tdr >= n),
 * ||R^-1||_F formed exactly, one column of R^-1 at a time, in w (n
 * doubles). Returns 1/sfmin when a quotient of the back-substitution would
 * overflow (a zero diagonal element included; *ind then 283) or when the
 * product would reach 1/sfmin. *ind is written only on failure: 51 when a
 * work vector cannot be had (the result must then not be used). The caller
 * clears *ind.
 *
 * @param[in] n        the order of R.
 * @param[in] r        the n by n upper triangular R, row-major.
 * @param[in] tdr      the trailing dimension of r, tdr >= n.
 * @param[out] w       n doubles of workspace (one column of R^-1 at a time).
 * @param[in,out] ind  cleared by the caller; set to 283 on an overflowing quotient, 51 when a
 *                     work vector cannot be had; not written otherwise.
 */
ZOR_API double f02wdz(Integer n, const double r[], Integer tdr, double w[], Integer *ind);

/** QR factorisation of the m x n matrix a (m >= n, tda >= n) and, when R
 * is ill-conditioned or *svd is TRUE on entry, the singular value
 * decomposition R = U S V^T.
 *
 * @param[in,out] a  in: A; out: R and the reflectors (as f01qac leaves them).
 * @param b  wantb: m elements, replaced by c = Q^T b, and on the singular
 *          value path b[0..n-1] by U^T c.
 * @param[in] tol  tol' = tol when eps <= tol < 1, else eps.
 * @param[in,out] svd  in: TRUE forces the singular value decomposition; out: TRUE
 *          when it was made. With *svd FALSE on entry, cond = ||R||_F
 *          ||R^-1||_F is formed, and when cond tol' <= 1 the routine
 *          returns at once with *svd FALSE, *rank = n and work[0] = cond,
 *          making no success report (the code is 0).
 * @param[out] rank  n, or on the singular value path the number of singular
 *          values above tol' sv[0].
 * @param[out] z  n doubles, out: the reflector scalars.
 * @param[out] sv  n doubles, out: the singular values in non-increasing order.
 * @param[out] r  wantr: n x n (tdr >= n), out: U (the left singular vectors of R
 *          as columns).
 * @param pt  n x n (tdpt >= n, always workspace), out with wantpt: V^T (the
 *          right singular vectors as rows).
 * @param[out] work  n doubles, 3n with wantr; out: work[0] = cond, or the number
 *          of QR sweeps on the singular value path. lwork is not read.
 *
 * The code is cleared at entry. Codes, in check order (nothing written):
 * n < 1: ZE_INT_ARG_LT ("n"); m < n, tda < n, tdpt < n, wantr and tdr < n:
 * ZE_2_INT_ARG_LT. ZE_ALLOC_FAIL (workspace of any step): the outputs of
 * the completed steps. ZE_QR_FAIL_CONV (text with 50 n), errnum as f02szc
 * gives it: sv, r, pt, b as the iteration left them; rank not set.
 * ZE_INTERNAL_ERROR for an inner failure of another kind. Success is
 * reported on the singular value path.
 */
ZOR_API void f02wdc(Integer m, Integer n, double a[], Integer tda, Zor_Boolean wantb,
                    double b[], double tol, Zor_Boolean *svd, Integer *rank, double z[],
                    double sv[], Zor_Boolean wantr, double r[], Integer tdr,
                    Zor_Boolean wantpt, double pt[], Integer tdpt, double work[],
                    Integer lwork, ZorError *fail);

/** @} */

/** @name Generalized eigenproblem A x = lambda B x by the QZ method
 * Eigenvalues come as pairs (alfa[j], beta[j]), lambda[j] = alfa[j] /
 * beta[j], beta[j] >= 0; beta[j] = 0 is an infinite eigenvalue, alfa[j] =
 * beta[j] = 0 a singular pencil. No quotient is formed. f02bjc runs the
 * four stages below in turn; the stages check nothing, take no record and
 * allocate nothing. The threshold tolB for negligible elements of B travels
 * from f02bjx to f02bjy and f02bjz in the corner b[(n-1)*tdb] when n > 1.
 * @{ */

/** Reduces the pencil (A, B) in place to A := Q A Z upper Hessenberg and
 * B := Q B Z upper triangular (elements below the sub-diagonal of A and
 * below the diagonal of B exactly 0) by reflections; Q is not kept.
 *
 * @param n,a,tda,b,tdb  order n >= 1, trailing dimensions >= n.
 * @param wantv,v,tdv  wantv non-zero: v (tdv >= n) receives Z; wantv 0:
 *                      v is not referenced.
 *
 * A reflection whose elements to annihilate are already 0 is still applied
 * (it flips the sign of a row or column); only an all-zero pair or column
 * is skipped, so a triangular B is left unchanged.
 */
ZOR_API void f02bjw(Integer n, double a[], Integer tda, double b[], Integer tdb,
                    Zor_Boolean wantv, double v[], Integer tdv);

/** QZ iteration on the pair f02bjw left: A becomes upper quasi-triangular
 * (diagonal blocks of order 1 or 2, a block of order 2 per complex pair;
 * A(1, 0) is never tested) and B stays upper triangular.
 *
 * @param[in] tol  relative tolerance of the negligibility tests: a sub-diagonal
 *          element of A at most tol normA, a diagonal element of B at most
 *          tolB = tol normB (norms: largest row sums of the Hessenberg and
 *          triangular parts, 1 when zero); tol <= 0 selects x02ajc().
 * @param[in] wantv  non-zero: A and B are transformed whole and v (tdv >= n, holding
 *          Z of f02bjw) is multiplied by every right transformation; 0: the
 *          transformations stay inside the active window, so only the
 *          diagonal blocks are current, and v is not referenced.
 * @param[out] iter  n Integers, out: iter[e] the sweeps made while row e (from 0)
 *          was the bottom of the active window; iter[0] and iter[1] are 0.
 * @param[out] ierr  0, or the 1-based bottom row of the window when the budget
 *          of 30 n sweeps for the whole pencil ran out (rows below it are
 *          converged).
 *
 * On both outcomes b[(n-1)*tdb] receives tolB when n > 1.
 */
ZOR_API void f02bjx(Integer n, double a[], Integer tda, double b[], Integer tdb, double tol,
                    Zor_Boolean wantv, double v[], Integer tdv, Integer iter[],
                    Integer *ierr);

/**
 * Eigenvalues of the quasi-triangular pair f02bjx left, bottom up: a
 * 1 x 1 block k gives alfa[k] = (A(k,k), 0) with the sign of B(k,k) moved
 * into it and beta[k] = |B(k,k)|; a 2 x 2 block with real eigenvalues is
 * split by a right and a left reflection (its sub-diagonal set to 0; with
 * wantv non-zero the right one is applied to v too); a block with a complex
 * pair is left as it is and its two members, computed independently, go
 * to p (non-negative imaginary part) and p+1. tolB is read from, and put
 * back into, b[(n-1)*tdb].
 *
 * @param[in] n      the order of the pair.
 * @param[in,out] a  the quasi-triangular A f02bjx left, row-major; its 2 by 2 blocks with real
 *                   eigenvalues split.
 * @param[in] tda    the trailing dimension of a.
 * @param[in,out] b  the triangular B f02bjx left, row-major, transformed alike; tolB is read
 *                   from b[(n-1)*tdb] and put back there.
 * @param[in] tdb    the trailing dimension of b.
 * @param[out] alfa  n Complex, the numerators of the eigenvalues.
 * @param[out] beta  n doubles, the denominators.
 * @param[in] wantv  non-zero applies the right reflections to v too.
 * @param[in,out] v  the n by n matrix Z, row-major, when wantv is non-zero.
 * @param[in] tdv    the trailing dimension of v.
 */
ZOR_API void f02bjy(Integer n, double a[], Integer tda, double b[], Integer tdb,
                    Complex alfa[], double beta[], Zor_Boolean wantv, double v[],
                    Integer tdv);

/**
 * Eigenvectors of the pair f02bjy left: back-substitution into B's upper
 * triangle (a zero divisor replaced by tolB in the real 1 x 1 case and the
 * complex 2 x 2 case), transformation by the Z held in v (tdv >= n), and
 * normalisation: column j of v is the eigenvector of a real lambda[j]; for
 * a complex pair at j, j+1 columns j and j+1 hold the real and imaginary
 * parts of the vector of lambda[j] (that of lambda[j+1] is its conjugate).
 * Every vector has Euclidean length 1; a complex one is turned so that its
 * first component of largest modulus is real and positive. Allocates
 * nothing and cannot fail.
 *
 * @param[in] n      the order of the pair.
 * @param[in] a      A as f02bjy left it, row-major.
 * @param[in] tda    the trailing dimension of a.
 * @param[in,out] b  B as f02bjy left it, row-major; its upper triangle is used in the
 *                   back-substitution.
 * @param[in] tdb    the trailing dimension of b.
 * @param[in] alfa   the n numerators from f02bjy.
 * @param[in] beta   the n denominators from f02bjy.
 * @param[in,out] v  the n by n Z on entry, row-major; the eigenvectors on return, columns as
 *                   set out above.
 * @param[in] tdv    the trailing dimension of v, tdv >= n.
 */
ZOR_API void f02bjz(Integer n, const double a[], Integer tda, double b[], Integer tdb,
                    const Complex alfa[], const double beta[], double v[], Integer tdv);

/** All eigenvalues, and on request the eigenvectors, of A x = lambda B x
 * for real n x n A and B by the QZ method.
 *
 * @param a,tda,b,tdb  A and B (trailing dimensions >= n); overwritten.
 * @param[in] tol  as for f02bjx; every value is accepted (<= 0: machine precision).
 * @param[out] alfa  n Complex, out; beta  n doubles, out, all >= 0. Eigenvalues are
 *          in the order of the final diagonal, unsorted; a complex pair is
 *          at consecutive positions, positive imaginary part first.
 * @param[in] wantv  any non-zero value: v (tdv >= n) receives the eigenvectors as
 *          described for f02bjz; 0: v and tdv are neither checked nor
 *          referenced.
 * @param[out] iter  n Integers, out: the sweep counts of f02bjx.
 *
 * A or B whose largest element lies outside [2^-256, 2^256] is first
 * brought to a largest element in [1/2, 1) by a power of 2 (exact; the
 * products the stages form would otherwise overflow or underflow), and
 * alfa and beta, and A and B unless the vectors were formed, are scaled
 * back; the eigenvectors do not depend on it. In a singular pencil (alfa
 * and beta both 0 at some position) the back-substitution replaces a zero
 * divisor by tolB, so every eigenvector is finite, though not unique.
 * The code is cleared at entry. Codes, in check order (nothing written):
 * n < 1: ZE_INT_ARG_LT ("n"); tda < n, tdb < n, wantv and tdv < n:
 * ZE_2_INT_ARG_LT. ZE_ITERATIONS_QZ with errnum = i (formatted into the
 * text): 30 n sweeps did not suffice; alfa[j], beta[j] are correct for
 * j >= i (all are filled), v holds the accumulated transformations, no
 * eigenvector; no success report follows. Success is reported when a
 * record is passed.
 * Accuracy (measured on random, complex-pair, symmetric-definite, graded
 * and singular-B pencils up to 10 x 10 against an independent solver):
 * finite eigenvalues within 2e-15 in the chordal metric |l - m| /
 * (sqrt(1 + |l|^2) sqrt(1 + |m|^2)), 3e-12 on a pencil graded over 1e-8;
 * infinite ones found as such; with wantv, ||A v beta - B v alfa|| below
 * 2e-16 (||A||_F + ||B||_F) (|alfa| + beta).
 */
ZOR_API void f02bjc(Integer n, double a[], Integer tda, double b[], Integer tdb, double tol,
                    Complex alfa[], double beta[], Zor_Boolean wantv, double v[], Integer tdv,
                    Integer iter[], ZorError *fail);

/** @} */

/** @name Real general (nonsymmetric) eigenproblem
 * Rows and columns are numbered from 1 in this block: element (i, j) of a
 * matrix with trailing dimension td is a[(i-1)*td + (j-1)] and r[j] is array
 * element j-1. Eigenvalues come in the order of the diagonal of the final
 * quasi-triangular matrix, not sorted; a complex conjugate pair occupies two
 * consecutive positions, the member with positive imaginary part first.
 * iter[j] counts the iterations between the previous deflation and the one
 * that found eigenvalue j; for a pair found together the second member
 * carries the count negated; eigenvalues isolated or found at once carry 0.
 * One budget of 30 n iterations serves the whole call.
 *
 * The iteration forms products of two elements, which would underflow or
 * overflow for a matrix whose elements all lie far from 1; a Hessenberg
 * matrix whose largest element is below 2^-256 or above 2^256 is therefore
 * first scaled by a power of 2 to a largest element in [1/2, 1), and the
 * eigenvalues are scaled back (exactly, unless they underflow). Matrices
 * inside that range are not touched.
 *
 * Accuracy (measured through f02afc and f02agc on random matrices up to
 * 24 x 24 and on graded, companion, defective, rotation-block, permuted
 * triangular and tiny- and huge-scale matrices (elements from 1e-305 to
 * 1e305), against a 60-digit reference): every simple eigenvalue is within
 * 2 n eps ||A||_1 of the reference (eps = x02ajc()); an eigenvalue of a
 * Jordan block of order k moves by about eps^(1/k) ||A||, as its
 * conditioning dictates; every eigenpair of f02agc satisfies
 * ||A x - lambda x|| <= 2.5 n eps ||A||_1 ||x||.
 * @{ */

/** Eigenvalues of the real upper Hessenberg n x n matrix h (trailing
 * dimension tdh >= n; elements below the subdiagonal are ignored and may be
 * overwritten) by the double-shift QR iteration. acc is the relative
 * accuracy of the negligibility tests (the driver passes x02ajc()). h is
 * overwritten with a partly reduced matrix of no further use.
 *
 * @param[out] r  n Complex values; out: the eigenvalues. A pair whose discriminant
 *         is exactly 0 is returned as two equal values with imaginary parts
 *         +0 and -0.
 * @param[out] iter  n Integers; out: the counts described above.
 *
 * Serves f02afc and checks nothing; n <= 0 succeeds at once. The code is
 * cleared at entry.
 * Codes: ZE_TOO_MANY_ITERATIONS (naming 30 n) when the budget is spent:
 * positions en+1..n of r and iter hold what was found, the others are
 * unchanged. Success is reported when fail is not null. errnum is not
 * written.
 */
ZOR_API void f02apc(Integer n, double acc, double h[], Integer tdh, Complex r[], Integer iter[],
                    ZorError *fail);

/** Eigenvalues and eigenvectors of the real upper Hessenberg n x n matrix h
 * (n >= 1, trailing dimension tdh >= n) by the double-shift QR iteration,
 * every similarity applied to whole rows and columns of h and accumulated
 * into rows low..high of v; then the eigenvectors of the real Schur form
 * by back-substitution, carried back through v.
 *
 * @param[in] low,high  rows and columns outside low..high are taken as already
 *              triangular (as the balancing leaves them); their diagonal
 *              elements are returned with count 0. 1 <= low, high <= n, or
 *              high = low - 1.
 * @param[in] acc  relative accuracy of the negligibility tests, > 0.
 * @param[in,out] h  in: H; out: the eigenvectors of the Schur form T (upper
 *              triangular, the layout of v below, before back-transformation).
 * @param[in,out] v  n x n, trailing dimension tdv >= n; in: the similarity that
 *              produced H (the identity if none); out: the eigenvectors,
 *              not normalised: column j real for a real r[j]; for a pair at
 *              j, j+1 column j holds the real and column j+1 the imaginary
 *              part of the eigenvector of r[j] (that of r[j+1] is its
 *              conjugate). Columns 1..low-1 are not back-transformed.
 * @param[out] r,iter  eigenvalues and counts as for f02apc, except that a real
 *              pair (discriminant >= 0) is returned as two real values and
 *              its 2 x 2 block of T made upper triangular.
 *
 * A repeated real eigenvalue with an exactly equal diagonal element above it
 * gets the divisor acc times the norm of H (the vector is rescaled instead
 * when the quotient would exceed 10 times that); when the norm of H is 0 the
 * vectors are not formed and h and v are left as the iteration left them.
 * Serves f02agc and checks nothing. The code is cleared at entry.
 * Codes: ZE_TOO_MANY_ITERATIONS (naming 30 n) when the budget is spent:
 * r and iter hold what was found (positions outside low..high included),
 * v the similarities accumulated so far, no vectors. Success is reported
 * when fail is not null. errnum is not written.
 */
ZOR_API void f02aqc(Integer n, Integer low, Integer high, double acc, double h[], Integer tdh,
                    double v[], Integer tdv, Complex r[], Integer iter[], ZorError *fail);

/** All eigenvalues of the real general n x n matrix a (trailing dimension
 * tda >= n): balancing with radix 2 (f01atc), reduction to Hessenberg form
 * (f01akc) and the QR iteration (f02apc). a is overwritten with
 * intermediate results.
 *
 * @param[out] r  n Complex values; out: the eigenvalues.
 * @param[out] iter  n Integers; out: the counts (also lent to the reduction as its
 *         pivot record before they are written).
 *
 * The code is cleared at entry. Codes in the order checked (nothing is
 * changed after them): n < 1: ZE_INT_ARG_LT ("n", "1"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); the workspace of n doubles: ZE_ALLOC_FAIL.
 * ZE_TOO_MANY_ITERATIONS (naming 30 n): the eigenvalues found so far are
 * in r with their counts; other positions of r are unchanged and of iter
 * hold what the reduction left there. A matrix with infinite or NaN
 * elements ends, with this code or with a result.
 * Success is reported when fail is not null and its code is still 0.
 */
ZOR_API void f02afc(Integer n, double a[], Integer tda, Complex r[], Integer iter[],
                    ZorError *fail);

/** All eigenvalues and eigenvectors of the real general n x n matrix a
 * (trailing dimension tda >= n): balancing, reduction, the accumulated
 * similarities (f01apc, f01auc), the QR iteration and back-substitution
 * (f02aqc). a is overwritten with intermediate results.
 *
 * @param[out] r  n Complex values; out: the eigenvalues.
 * @param[out] v  n x n Complex values, trailing dimension tdv >= n elements; out:
 *         column j the eigenvector of r[j], of Euclidean length 1 with its
 *         first element of largest modulus real and positive; the columns
 *         of a conjugate pair are conjugates of each other.
 * @param iter  as for f02afc.
 *
 * The code is cleared at entry. Codes in the order checked (nothing is
 * changed after them): n < 1: ZE_INT_ARG_LT ("n", "1"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); tdv < n: ZE_2_INT_ARG_LT ("tdv", "n");
 * the workspace of n * n doubles, then of n doubles: ZE_ALLOC_FAIL.
 * ZE_TOO_MANY_ITERATIONS (naming 30 n): r and iter as for f02afc; the real
 * parts of v hold the accumulated similarities, its imaginary parts are
 * not set. A matrix with infinite or NaN elements ends, with this code or
 * with a result.
 * Success is reported when fail is not null and its code is still 0.
 */
ZOR_API void f02agc(Integer n, double a[], Integer tda, Complex r[], Complex v[], Integer tdv,
                    Integer iter[], ZorError *fail);

/** @} */

/** @name Symmetric, symmetric-definite and Hermitian eigenproblems
 * Matrices are row-major: element (i, j) of a matrix with trailing
 * dimension td is x[i*td + j], indices from 0. Eigenvalues come back in
 * ascending order in r (or d); eigenvectors are the columns of v (or z),
 * column k belonging to eigenvalue k. A symmetric tridiagonal matrix is
 * passed as d (its diagonal) and e (e[0] ignored, e[i] = T(i, i-1)).
 *
 * Iterations: one budget of 30 n QL sweeps serves the whole call, not each
 * eigenvalue; when it runs out the code is ZE_TOO_MANY_ITERATIONS and the
 * message gives 30 n.
 *
 * Accuracy (measured on random, clustered, graded, Wilkinson, tiny (1e-300)
 * and huge (1e300) matrices up to n = 40 against an mpmath reference, eps =
 * x02ajc()): every eigenvalue of the real drivers lies within 1.3 n eps
 * max|lambda| of the reference, V^T V = I to within 2.3 n eps and
 * A V = V diag(r) to within 1.3 n eps max|lambda| per element; the
 * Hermitian drivers meet 2 n eps, 1.5 n eps and 2 n eps. For the pencils
 * (cond(B) up to 1e6) the eigenvalues lie within 0.002 n eps cond(B)
 * max|lambda| of the reference and V^T B V = I to within 0.002 n eps
 * cond(B). Eigenvectors of clustered eigenvalues are determined only as a
 * basis of their cluster.
 * @{ */

/** All eigenvalues of the n x n real symmetric tridiagonal matrix (d, e) by
 * the QL method with implicit shifts. acheps is the relative accuracy of
 * the test for negligible off-diagonal elements (the library's drivers pass
 * x02ajc()); with acheps = 0 only exact zeros split the matrix.
 *
 * @param[in,out] d  n doubles: in, the diagonal; out, the eigenvalues in ascending order
 *      (an eigenvalue equal to earlier ones goes after them).
 * @param[in,out] e  n doubles: in, e[i] = T(i, i-1) for i >= 1 (e[0] is ignored); out,
 *      destroyed.
 *
 * Serves other routines and checks no arguments (n >= 1; n < 1 does
 * nothing). The code is cleared at entry; success is reported when fail is
 * not null and the code is still 0.
 * Codes: ZE_TOO_MANY_ITERATIONS: d[0 .. l-1] hold the eigenvalues found,
 * ascending, d[l .. n-1] the current diagonal without the accumulated
 * shift; e partly reduced. The same code, at once with d and e unchanged,
 * when an element of d or e[1 .. n-1] is a NaN or infinite.
 */
ZOR_API void f02avc(Integer n, double acheps, double d[], double e[], ZorError *fail);

/**
 * As f02avc, with the plane rotations of the sweeps applied to the columns
 * of the n x n matrix z (trailing dimension tdz): z becomes z times the
 * product of the rotations, its columns permuted like the eigenvalues.
 * Start z from the identity to obtain the eigenvectors of T, or from the
 * Q of f01ajc to obtain those of the matrix it reduced; an orthogonal z
 * gives orthonormal columns. The final ordering is a selection sort that
 * keeps equal eigenvalues (and their columns) in place.
 * Serves other routines and checks no arguments (n >= 1, tdz >= n). The code
 * is cleared at entry; success is reported when fail is not null and the
 * code is still 0.
 * Codes: ZE_TOO_MANY_ITERATIONS: d[0 .. l-1] hold the eigenvalues found in
 * the order found, d[l .. n-1] the current diagonal without the shift; z
 * holds every rotation made so far, not reordered. The same code, at once
 * with d, e and z unchanged, when an element of d or e[1 .. n-1] is a NaN
 * or infinite.
 *
 * @param[in] n         the order of T, n >= 1 (not checked).
 * @param[in] acheps    the relative accuracy of the test for negligible off-diagonal elements
 *                      (the library passes x02ajc()); 0 splits only at exact zeros.
 * @param[in,out] d     n doubles: the diagonal of the tridiagonal T on entry, the eigenvalues
 *                      on return (ascending, as f02avc).
 * @param[in,out] e     n doubles: the sub-diagonal of T in e[1 .. n-1] (e[0] not used);
 *                      overwritten.
 * @param[in,out] z     the n by n real matrix Z, row-major; multiplied by the rotations and its
 *                      columns permuted like the eigenvalues.
 * @param[in] tdz       the trailing dimension of z, tdz >= n (not checked).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f02amc(Integer n, double acheps, double d[], double e[], double z[], Integer tdz,
                    ZorError *fail);

/**
 * As f02amc, with z an n x n complex matrix (trailing dimension tdz) whose
 * real and imaginary parts are rotated alike (the Q of f01bcc, typically).
 * Checks no arguments (n >= 1, tdz >= n; n < 1 does nothing). The code is
 * not cleared at entry; success is reported whenever fail is not null.
 * Codes: ZE_TOO_MANY_ITERATIONS, with d, e and z left as by f02amc (also
 * for a NaN or infinite element of d or e[1 .. n-1]).
 *
 * @param[in] n         the order of T, n >= 1 (not checked).
 * @param[in] acheps    the relative accuracy of the test for negligible off-diagonal elements
 *                      (the library passes x02ajc()); 0 splits only at exact zeros.
 * @param[in,out] d     n doubles: the diagonal of the tridiagonal T on entry, the eigenvalues
 *                      on return (ascending, as f02avc).
 * @param[in,out] e     n doubles: the sub-diagonal of T in e[1 .. n-1] (e[0] not used);
 *                      overwritten.
 * @param[in,out] z     the n by n complex matrix Z, row-major; multiplied by the rotations and
 *                      its columns permuted like the eigenvalues.
 * @param[in] tdz       the trailing dimension of z, tdz >= n (not checked).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f02ayc(Integer n, double acheps, double d[], double e[], Complex z[], Integer tdz,
                    ZorError *fail);

/** All eigenvalues of the n x n real symmetric matrix A, given by the lower
 * triangle of a (trailing dimension tda): f01agc, then f02avc.
 *
 * @param[out] r  n doubles, out: the eigenvalues in ascending order.
 * @param[in,out] a  out: diagonal and strict upper triangle as on entry; the strict lower
 *      triangle holds the scaled reflections of f01agc.
 *
 * Workspace: n doubles. The code is cleared at entry; success is reported
 * when fail is not null and the code is still 0.
 * Codes, in the order checked: n < 1: ZE_INT_ARG_LT ("n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); ZE_ALLOC_FAIL; nothing is changed after
 * these. ZE_TOO_MANY_ITERATIONS: r as f02avc leaves d. A NaN or infinite element of A
 * gives the same code (the tridiagonal matrix is then not finite).
 */
ZOR_API void f02aac(Integer n, double a[], Integer tda, double r[], ZorError *fail);

/** All eigenvalues and eigenvectors of the n x n real symmetric matrix A,
 * given by the lower triangle of a (tda; a is only read): f01ajc, then
 * f02amc.
 *
 * @param[out] r  n doubles, out: the eigenvalues in ascending order.
 * @param[out] v  n x n, trailing dimension tdv, out: orthonormal eigenvectors by
 *      columns, column k belonging to r[k].
 *
 * Workspace: n doubles. The code is cleared at entry; success is reported
 * when fail is not null and the code is still 0.
 * Codes, in the order checked: n < 1: ZE_INT_ARG_LT ("n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); tdv < n: ZE_2_INT_ARG_LT ("tdv", "n");
 * ZE_ALLOC_FAIL; nothing is changed after these. ZE_TOO_MANY_ITERATIONS: r
 * and v as f02amc leaves d and z. A NaN or infinite element of A
 * gives the same code (the tridiagonal matrix is then not finite).
 */
ZOR_API void f02abc(Integer n, const double a[], Integer tda, double r[], double v[], Integer tdv,
                    ZorError *fail);

/** All eigenvalues of the symmetric-definite pencil A x = lambda B x, B
 * positive definite: f01aec, f01agc, f02avc.
 *
 * @param[in,out] a  n x n, tda: in, A in its upper triangle with the diagonal; out, the
 *      strict upper triangle unchanged, the diagonal that of S = L^-1 A
 *      L^-T, the strict lower triangle the scaled reflections of f01agc
 *      for S.
 * @param[in,out] b  n x n, tdb: in, B in its upper triangle with the diagonal; out, the
 *      strict lower triangle holds that of L (B = L L^T), the rest as on
 *      entry.
 * @param[out] r  n doubles, out: the eigenvalues in ascending order.
 *
 * Workspace: n doubles. The code is cleared at entry; success is reported
 * when fail is not null and the code is still 0.
 * Codes, in the order checked: n < 1: ZE_INT_ARG_LT ("n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); tdb < n: ZE_2_INT_ARG_LT ("tdb", "n");
 * ZE_ALLOC_FAIL; nothing is changed after these. ZE_NOT_POS_DEF: a and b as
 * f01aec leaves them on that code, r untouched. ZE_TOO_MANY_ITERATIONS: r as
 * f02avc leaves d. A NaN or infinite element of A (B positive definite)
 * gives the same code.
 */
ZOR_API void f02adc(Integer n, double a[], Integer tda, double b[], Integer tdb, double r[],
                    ZorError *fail);

/** All eigenvalues and eigenvectors of the symmetric-definite pencil
 * A x = lambda B x, B positive definite: f01aec, f01ajc, f02amc, f01afc.
 *
 * @param[in,out] a  n x n, tda: in, A in its upper triangle with the diagonal; out, S =
 *      L^-1 A L^-T in the lower triangle with the diagonal, the strict upper
 *      triangle unchanged.
 * @param[in,out] b  n x n, tdb: in, B in its upper triangle with the diagonal; out, the
 *      strict lower triangle holds that of L, the rest as on entry.
 * @param[out] r  n doubles, out: the eigenvalues in ascending order.
 * @param[out] v  n x n, tdv, out: the eigenvectors by columns, normalised so that
 *      V^T B V = I.
 *
 * Workspace: two arrays of n doubles, the second obtained after the
 * reduction. The code is cleared at entry; success is reported when fail is
 * not null and the code is still 0.
 * Codes, in the order checked: n < 1: ZE_INT_ARG_LT ("n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); tdb < n: ZE_2_INT_ARG_LT ("tdb", "n");
 * tdv < n: ZE_2_INT_ARG_LT ("tdv", "n"); ZE_ALLOC_FAIL for the first array;
 * nothing is changed after these. ZE_NOT_POS_DEF: a and b as f01aec leaves
 * them, r and v untouched. ZE_ALLOC_FAIL for the second array: a and b hold
 * S and L as on success, r and v untouched. ZE_TOO_MANY_ITERATIONS: r and v
 * as f02amc leaves d and z, not transformed back. A NaN or infinite
 * element of A (B positive definite) gives the same code.
 */
ZOR_API void f02aec(Integer n, double a[], Integer tda, double b[], Integer tdb, double r[],
                    double v[], Integer tdv, ZorError *fail);

/** All eigenvalues of the n x n complex Hermitian matrix A, given by the
 * lower triangle of a (tda): f01bcc, then f02avc. The diagonal's imaginary
 * parts are not checked (see f01bcc).
 *
 * @param[out] r  n doubles, out: the eigenvalues in ascending order.
 * @param[in,out] a  overwritten by the unitary Q of f01bcc whenever the checks and
 *      the workspace requests pass.
 *
 * Workspace: three arrays of n doubles. The code is not cleared at entry;
 * when fail is not null every return is reported, success included.
 * Codes, in the order checked: n < 1: ZE_INT_ARG_LT ("n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); ZE_ALLOC_FAIL; nothing is changed after
 * these. ZE_TOO_MANY_ITERATIONS: r as f02avc leaves d, a holds Q; also
 * for a NaN or infinite part of an element of A.
 */
ZOR_API void f02awc(Integer n, Complex a[], Integer tda, double r[], ZorError *fail);

/** All eigenvalues and eigenvectors of the n x n complex Hermitian matrix
 * A, given by the lower triangle of a (tda; a is only read). Every diagonal
 * element must have imaginary part exactly 0.
 *
 * @param[out] r  n doubles, out: the eigenvalues in ascending order.
 * @param[out] v  n x n complex, tdv, out: the eigenvectors by columns, column k
 *      belonging to r[k], each of unit length with its largest component
 *      (the first of equal largest moduli) real and positive.
 *
 * Workspace: three arrays of n doubles. The code is not cleared at entry;
 * when fail is not null every return is reported, success included.
 * Codes, in the order checked: n < 1: ZE_INT_ARG_LT ("n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"); tdv < n: ZE_2_INT_ARG_LT ("tdv", "n");
 * ZE_ALLOC_FAIL; nothing is changed after these. ZE_DIAG_IMAG_NON_ZERO
 * naming the first such element ("a[2][2]" for the third): the rows of v
 * before it hold copies of the lower triangle of a, r is untouched.
 * ZE_TOO_MANY_ITERATIONS: r as f02ayc leaves d, v holds Q partly rotated,
 * not normalised; also for a NaN or infinite part of an element of A.
 */
ZOR_API void f02axc(Integer n, const Complex a[], Integer tda, double r[], Complex v[],
                    Integer tdv, ZorError *fail);

/** @} */

/** @name Complex singular value decompositions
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
 * factorisation overflows on subnormal columns (f01rcc).
 * @{ */

/**
 * Reduces the n x n complex upper triangular R in the upper triangle of a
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
 * cleared at entry; success is reported whenever a record is passed.
 *
 * @param[in] n         the order of R, n >= 0.
 * @param[in,out] a     the n by n complex upper triangular R in the upper triangle, row-major;
 *                      on return what f02uxc needs (set out above).
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[out] d        n doubles, the diagonal of B.
 * @param[out] e        n-1 doubles, the super-diagonal of B.
 * @param[in] ncoly     the number of columns of y, ncoly >= 0.
 * @param[in,out] y     the n by ncoly complex matrix, row-major; overwritten with Q_t^H y.
 * @param[in] tdy       the trailing dimension of y, tdy >= ncoly.
 * @param[in] wantq     TRUE to form Q_t in q.
 * @param[out] q        the n by n complex matrix Q_t, row-major, when wantq is TRUE.
 * @param[in] tdq       the trailing dimension of q, tdq >= n when wantq is TRUE.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f02uwc(Integer n, Complex a[], Integer tda, double d[], double e[], Integer ncoly,
                    Complex y[], Integer tdy, Zor_Boolean wantq, Complex q[], Integer tdq,
                    ZorError *fail);

/**
 * Uses what f02uwc left in a: with ncoly = 0 a is overwritten by P_t^H
 * (n x n); with ncoly > 0 y (n x ncoly, tdy >= ncoly) becomes P_t^H y and a
 * is left exactly as it was, so the call can be repeated.
 * Codes: those of f02uwc's first four checks, in its order; n = 0 then
 * succeeds; the workspace of max(1, n-1) Complex and max(1, n-1) doubles:
 * ZE_ALLOC_FAIL, nothing changed. The code is not cleared at entry; success
 * is reported whenever a record is passed.
 *
 * @param[in] n         the order, n >= 0.
 * @param[in,out] a     what f02uwc left, row-major; overwritten by P_t^H when ncoly = 0,
 *                      unchanged otherwise.
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[in] ncoly     the number of columns of y, ncoly >= 0.
 * @param[in,out] y     the n by ncoly complex matrix, row-major; overwritten with P_t^H y when
 *                      ncoly > 0.
 * @param[in] tdy       the trailing dimension of y, tdy >= ncoly.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f02uxc(Integer n, Complex a[], Integer tda, Integer ncoly, Complex y[], Integer tdy,
                    ZorError *fail);

/**
 * Singular value decomposition B = Q S P^T of the real n x n upper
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
 * when a record is passed.
 *
 * @param[in] n          the order of the bidiagonal matrix, n >= 0.
 * @param[in,out] d      n doubles: the diagonal on entry, the singular values in descending
 *                       order on return.
 * @param[in,out] e      n-1 doubles: the super-diagonal on entry, overwritten with what the
 *                       iteration left.
 * @param[in] ncolb      the number of columns of b, ncolb >= 0; 0 leaves b unreferenced.
 * @param[in,out] b      the n by ncolb Complex matrix, row-major; overwritten with Q^T b.
 * @param[in] tdb        the trailing dimension of b, tdb >= ncolb when ncolb > 0.
 * @param[in] nrowy      the number of rows of y, nrowy >= 0; 0 leaves y unreferenced.
 * @param[in,out] y      the nrowy by n matrix of Complex, row-major; overwritten with y Q.
 * @param[in] tdy        the trailing dimension of y, tdy >= n when nrowy > 0.
 * @param[in] ncolz      the number of columns of z, ncolz >= 0; 0 leaves z unreferenced.
 * @param[in,out] z      the n by ncolz matrix of Complex, row-major; overwritten with P^T z.
 * @param[in] tdz        the trailing dimension of z, tdz >= ncolz when ncolz > 0.
 * @param[out] iter      1 plus the number of sweeps.
 * @param[out] failinfo  with ZE_QR_NOT_CONV only, the order of the leading block not resolved.
 * @param[in,out] fail   the error record, or null.
 */
ZOR_API void f02uyc(Integer n, double d[], double e[], Integer ncolb, Complex b[], Integer tdb,
                    Integer nrowy, Complex y[], Integer tdy, Integer ncolz, Complex z[],
                    Integer tdz, Integer *iter, Integer *failinfo, ZorError *fail);

/**
 * Singular value decomposition R = Q S P^H of the n x n complex upper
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
 * passed.
 *
 * @param[in] n          the order of R, n >= 0.
 * @param[in,out] a      the n by n complex upper triangular R in the upper triangle, row-major;
 *                       on return P^H when wantp is TRUE, else overwritten.
 * @param[in] tda        the trailing dimension of a, tda >= n.
 * @param[in] ncolb      the number of columns of b, ncolb >= 0.
 * @param[in,out] b      the n by ncolb complex matrix, row-major; overwritten with Q^H b.
 * @param[in] tdb        the trailing dimension of b, tdb >= ncolb (checked even when ncolb =
 *                       0).
 * @param[in] wantq      TRUE to form Q in q.
 * @param[out] q         the n by n complex matrix Q, row-major, when wantq is TRUE; not
 *                       referenced otherwise.
 * @param[in] tdq        the trailing dimension of q, tdq >= n when wantq is TRUE.
 * @param[out] sv        n doubles, the singular values in descending order.
 * @param[in] wantp      TRUE to form P^H in a.
 * @param[out] iter      1 plus the number of sweeps of the bidiagonal iteration.
 * @param[out] e         n-1 doubles of workspace.
 * @param[out] failinfo  with ZE_QR_NOT_CONV only, the order of the block not resolved.
 * @param[in,out] fail   the error record, or null.
 */
ZOR_API void f02xuc(Integer n, Complex a[], Integer tda, Integer ncolb, Complex b[], Integer tdb,
                    Zor_Boolean wantq, Complex q[], Integer tdq, double sv[], Zor_Boolean wantp,
                    Integer *iter, double e[], Integer *failinfo, ZorError *fail);

/**
 * Singular value decomposition A = Q S P^H of the complex m x n matrix a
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
 * passed.
 *
 * @param[in] m          the number of rows of A, m >= 0; m = 0 succeeds at once.
 * @param[in] n          the number of columns of A, n >= 0; n = 0 succeeds at once.
 * @param[in,out] a      the m by n complex matrix A, row-major; on return the vectors set out
 *                       above, or overwritten when neither is wanted.
 * @param[in] tda        the trailing dimension of a, tda >= n.
 * @param[in] ncolb      the number of columns of b, ncolb >= 0.
 * @param[in,out] b      the m by ncolb complex matrix, row-major; overwritten with Q^H b.
 * @param[in] tdb        the trailing dimension of b, tdb >= ncolb when ncolb > 0.
 * @param[in] wantq      TRUE to form Q.
 * @param[out] q         the m by m complex matrix Q, row-major, when m < n and wantq is TRUE;
 *                       not referenced otherwise.
 * @param[in] tdq        the trailing dimension of q, tdq >= m when m < n and wantq is TRUE.
 * @param[out] sv        min(m, n) doubles, the singular values in descending order.
 * @param[in] wantp      TRUE to form P^H.
 * @param[out] ph        the n by n matrix P^H, row-major, when m >= n and both wantq and wantp
 *                       are TRUE; not referenced otherwise.
 * @param[in] tdph       the trailing dimension of ph, tdph >= n when it is used.
 * @param[out] iter      1 plus the number of sweeps of the bidiagonal iteration.
 * @param[out] e         min(m, n) - 1 doubles of workspace.
 * @param[out] failinfo  with ZE_QR_NOT_CONV only, as for the bidiagonal iteration.
 * @param[in,out] fail   the error record, or null.
 */
ZOR_API void f02xec(Integer m, Integer n, Complex a[], Integer tda, Integer ncolb, Complex b[],
                    Integer tdb, Zor_Boolean wantq, Complex q[], Integer tdq, double sv[],
                    Zor_Boolean wantp, Complex ph[], Integer tdph, Integer *iter, double e[],
                    Integer *failinfo, ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F02_H */
