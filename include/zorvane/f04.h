/** @file
 * Chapter f04: linear systems, with iterative refinement.
 *
 * Which routine:
 * - Real general A, one right-hand side: f04arc (factorises with f03afc,
 *   solves with f04ajc). Many right-hand sides: f04aac (through the blocked
 *   LU of chapter f07: as shipped its block size is 1, so it runs unblocked
 *   until f07zaz raises it; see the main page of the manual).
 * - Complex general A: f04adc. Hermitian positive-definite: f01bnc, then
 *   f04awc.
 * - Factors already made: f04ajc (after f03afc), f04agc (after f03aec),
 *   f04akc (after f03ahc), f04awc (after f01bnc).
 * - Solutions to working accuracy by iterative refinement: f04aec (general
 *   A) and f04asc (symmetric positive-definite A, upper triangle read; note
 *   its argument order a, tda, b, n, x, ...: n after the matrix); they check no
 *   arguments, so the caller ensures n >= 1 and the trailing dimensions.
 * - Rank-deficient or overdetermined least squares: f04jgc; the covariance
 *   matrix of a fit: f04yac.
 * - Symmetric positive-definite A in envelope storage: f01mcc, then f04mcc.
 * Status instead of a record: f04yay returns its failure in an Integer
 * ifail. The routines of the refinement and optimiser groups, and every
 * routine whose code does not end in c, are auxiliaries.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 * Pivot vectors passed in (the interchanges of an earlier factorisation)
 * are not validated: an entry out of range reads and writes outside the
 * matrix.
 *
 * Matrices are row-major (element (i, j) at a[i*tda + j]); a right-hand
 * side matrix B is n x nrhs with trailing dimension tdb, and so on. Pivot
 * vectors and the factor layouts are those of chapter f03 (f03afc, f03aec,
 * f03ahc) and of f01bnc.
 */
#ifndef ZORVANE_F04_H
#define ZORVANE_F04_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Real general systems
 * @{ */

/** Solves A X = B with the factors and pivot vector of f03afc.
 * @param[in] a,pivot  as f03afc returned them; read only. pivot is not validated:
 *             it must come from f03afc for this a.
 * @param[in,out] b  n x nrhs, in: B; out: X.
 *
 * A column whose solve overflows on the way while its b is finite is solved
 * again from b scaled by a power of two and scaled back (as in f04arc), so
 * a representable solution is returned; a solution that is itself beyond
 * the range stays infinite, with no code. (The column is kept in workspace
 * of n doubles for this; when that cannot be had, the columns are solved
 * once, as they are.)
 *
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes, in check order (nothing written): ZE_INT_ARG_LT n < 1;
 * ZE_2_INT_ARG_LT tda < n; ZE_INT_ARG_LT nrhs < 1; ZE_2_INT_ARG_LT
 * tdb < nrhs.
 */
ZOR_API void f04ajc(Integer n, Integer nrhs, const double a[], Integer tda, const Integer pivot[],
                    double b[], Integer tdb, ZorError *fail);

/** Solves A x = b for one right-hand side: f03afc, then f04ajc.
 * @param[in,out] a  in: A; out: the factors of f03afc.
 * @param[in] b  n doubles, read only.
 * @param[out] x  n doubles, out: the solution.
 *
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes: ZE_INT_ARG_LT n < 1 and ZE_2_INT_ARG_LT tda < n (nothing
 * written); ZE_ALLOC_FAIL when the pivot vector or the factorisation's
 * workspace cannot be had (x holds b, a untouched); ZE_SINGULAR when f03afc
 * finds A singular (x holds b, a the partial factorisation), or when the
 * solution is not finite for a finite b (x holds it). No solve is made
 * after a failed factorisation. A solve that overflows only on the way
 * (the solution representable) is made again on b scaled by a power of
 * two and scaled back, so such a solution is returned.
 */
ZOR_API void f04arc(Integer n, double a[], Integer tda, const double b[], double x[],
                    ZorError *fail);

/** @} */

/** @name Real symmetric positive-definite systems
 * @{ */

/** Solves A X = B with the Cholesky factor of f03aec.
 * @param a,rdiag  as f03aec returned them: L below the diagonal of a, 1/l_ii in
 *             rdiag. The diagonal of a holds l_ii while the routine runs and
 *             A's diagonal is restored bit for bit; rdiag comes back as
 *             1/(1/rdiag[i]), which may differ in the last bit.
 * @param[in] b  n x nrhs, read only.  x  n x nrhs, out: X (b and x may be
 *             the same array with the same trailing dimension).
 *
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes, in check order (nothing written): ZE_INT_ARG_LT n < 1;
 * ZE_2_INT_ARG_LT tda < n; ZE_INT_ARG_LT nrhs < 1; ZE_2_INT_ARG_LT
 * tdb < nrhs; ZE_2_INT_ARG_LT tdx < nrhs. A zero in rdiag is not tested.
 */
ZOR_API void f04agc(Integer n, Integer nrhs, double a[], Integer tda, double rdiag[],
                    const double b[], Integer tdb, double x[], Integer tdx, ZorError *fail);

/** @} */

/** @name Iterative refinement
 * These routines serve other routines of the library and check no
 * arguments: n >= 1, nrhs >= 1 and every trailing dimension at least the
 * row length it holds. Each step solves for a correction with the factors,
 * adds it, and forms the residual B - A X with every inner product
 * accumulated in double length (x03aac). ratio is the largest over the
 * columns of ||correction||_inf / ||x||_inf; from the second step on a
 * ratio above half the previous one is a failure to converge, and the
 * refinement ends when every correction is at most 2 eps times its
 * column's largest element. A non-zero right-hand side takes at least two
 * steps. A correction that is not finite (products of the residual that
 * overflow, an infinity in the data) ends the refinement as a failure to
 * converge. The code is cleared at entry; success is reported when fail is not
 * null and the code is still 0.
 * Accuracy: on the well-conditioned test matrices (n <= 40, rows from
 * 1e-150 to 1e290 in size) every component of the refined solution is
 * within one unit in the last place of the exact solution.
 * @{ */

/** Refines the solution of A X = B, A general, from the factors lu and pivot
 * of f03afc.
 *
 * @param[in] a  A, read only.  lu, tdlu, pivot  the factors, read only.
 * @param[in] b  n x nrhs, read only.  x  n x nrhs, out: X.
 * @param[out] r  n x nrhs, out: the residuals B - A X of the returned X.
 * @param[out] iter  the number of corrections made.
 *
 * Codes: ZE_ITER_FAIL_CONV a correction fails to halve the ratio: x holds
 * the last iterate, r its residuals, iter counts the failing step.
 */
ZOR_API void f04ahc(Integer n, Integer nrhs, const double a[], Integer tda, const double lu[],
                    Integer tdlu, const Integer pivot[], const double b[], Integer tdb, double x[],
                    Integer tdx, double r[], Integer tdr, Integer *iter, ZorError *fail);

/**
 * Solves A X = B, A general, to working accuracy: copies A into lu,
 * factorises the copy with f03afc and refines with f04ahc. a is not
 * changed; lu ends holding the factors; r the residuals.
 * The code is cleared once the pivot vector has been allocated.
 * Codes: ZE_ALLOC_FAIL the pivot vector or the factorisation's workspace
 * cannot be had (x and r untouched); ZE_SINGULAR f03afc finds A singular
 * (lu the partial factorisation, x and r untouched); ZE_ITER_FAIL_CONV the
 * refinement fails (as f04ahc).
 *
 * @param[in] n         the order of A, n >= 1 (an n below 1 is reported as ZE_SINGULAR, from
 *                      the factorisation).
 * @param[in] nrhs      the number of right-hand sides.
 * @param[in] a         the n by n matrix A, row-major; not changed.
 * @param[in] tda       the trailing dimension of a, tda >= n (not checked).
 * @param[in] b         the n by nrhs right-hand sides B, row-major.
 * @param[in] tdb       the trailing dimension of b, tdb >= nrhs (not checked).
 * @param[out] x        the n by nrhs solution X, row-major.
 * @param[in] tdx       the trailing dimension of x, tdx >= nrhs (not checked).
 * @param[out] lu       n by n, row-major: the LU factors of A as f03afc makes them (the partial
 *                      factorisation after ZE_SINGULAR).
 * @param[in] tdlu      the trailing dimension of lu, tdlu >= n (a smaller one is reported as
 *                      ZE_SINGULAR, from the factorisation).
 * @param[out] r        the n by nrhs residuals B - A X of the returned X, row-major.
 * @param[in] tdr       the trailing dimension of r, tdr >= nrhs (not checked).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void f04aec(Integer n, Integer nrhs, const double a[], Integer tda, const double b[],
                    Integer tdb, double x[], Integer tdx, double lu[], Integer tdlu, double r[],
                    Integer tdr, ZorError *fail);

/** Refines the solution of A X = B, A symmetric positive-definite, from the
 * Cholesky factor of f03aec: A is read from the upper triangle of a, L from
 * its strict lower triangle and rdiag (a and rdiag come back as f04agc
 * leaves them).
 *
 * @param b,x,r,iter  as f04ahc.
 *
 * Codes: ZE_ITER_FAIL_CONV as f04ahc.
 */
ZOR_API void f04afc(Integer n, Integer nrhs, double a[], Integer tda, double rdiag[],
                    const double b[], Integer tdb, double x[], Integer tdx, double r[],
                    Integer tdr, Integer *iter, ZorError *fail);

/** Solves A x = b, A symmetric positive-definite given by the upper triangle
 * of a, to working accuracy: f03aec, then f04afc. Note the argument order:
 * the matrix, its trailing dimension and b before n.
 *
 * @param[in] b  n doubles, read only.  x  n doubles, out: the solution.
 * @param[out] rdiag  n doubles, out: 1/l_ii (L in the strict lower triangle of a).
 * @param[out] r  n doubles, out: the residual b - A x.
 *
 * The code is cleared at entry; success is reported when fail is not null.
 * Codes: ZE_NOT_POS_DEF f03aec fails, whatever its reason, a NaN pivot
 * included (a and rdiag as
 * f03aec left them, x and r untouched); ZE_ITER_FAIL_CONV the refinement
 * fails (as f04ahc).
 */
ZOR_API void f04asc(double a[], Integer tda, const double b[], Integer n, double x[],
                    double rdiag[], double r[], ZorError *fail);

/** @} */

/** @name Complex general systems
 * @{ */

/** Solves A X = B with the factors and pivot vector of f03ahc.
 * @param[in,out] b  n x nrhs Complex, in: B; out: X.
 *
 * A column whose solve overflows on the way while its b is finite is solved
 * again from b scaled by a power of two and scaled back (as in f04adc), so
 * a representable solution is returned; a solution that is itself beyond
 * the range stays infinite, with no code. (The column is kept in workspace
 * of n Complex for this; when that cannot be had, the columns are solved
 * once, as they are.)
 *
 * The code is cleared once the checks have passed; success is reported
 * when fail is not null and the code is still 0.
 * Codes, in check order (nothing written): ZE_INT_ARG_LT n < 1;
 * ZE_2_INT_ARG_LT tda < n; ZE_INT_ARG_LT nrhs < 1; ZE_2_INT_ARG_LT
 * tdb < nrhs.
 */
ZOR_API void f04akc(Integer n, Integer nrhs, const Complex a[], Integer tda, const Integer pivot[],
                    Complex b[], Integer tdb, ZorError *fail);

/** Solves A X = B for a complex A: f03ahc, then f04akc.
 * @param[in,out] a  in: A; out: the factors of f03ahc.
 * @param[in] b  n x nrhs, read only.  x  n x nrhs, out: X.
 *
 * The code is not cleared at entry; success is reported whenever fail is
 * not null.
 * Codes, in check order: ZE_INT_ARG_LT n < 1; ZE_2_INT_ARG_LT tda < n;
 * ZE_INT_ARG_LT nrhs < 1; ZE_2_INT_ARG_LT tdb < nrhs; ZE_2_INT_ARG_LT
 * tdx < nrhs (nothing written); then, with x already holding B:
 * ZE_ALLOC_FAIL the pivot vector or the factorisation's workspace cannot be
 * had; ZE_SINGULAR f03ahc finds A singular (a the partial factorisation),
 * or a column of X is not finite for a finite column of B (A singular to
 * working precision, or NaN in A; x holds the solution). No solve is made
 * after a failed factorisation. A column whose solve overflows only on the
 * way (the solution representable) is solved again from B scaled by a
 * power of two and scaled back, so it is returned.
 */
ZOR_API void f04adc(Integer n, Integer nrhs, Complex a[], Integer tda, const Complex b[],
                    Integer tdb, Complex x[], Integer tdx, ZorError *fail);

/** @} */

/** @name Complex Hermitian positive-definite systems
 * @{ */

/** Solves A X = B with the factor A = U^H U of f01bnc.
 * @param a,rdiag  as f01bnc returned them: U above the diagonal of a, 1/u_ii in
 *             rdiag. The diagonal of a holds u_ii while the routine runs;
 *             A's real diagonal is restored with imaginary parts 0, and
 *             rdiag comes back as the real part of 1/(1/rdiag[i]).
 * @param[in] b  n x nrhs, read only.  x  n x nrhs, out: X.
 *
 * The code is cleared at entry; success is reported when fail is not null
 * and the code is still 0.
 * Codes, in check order (nothing written): ZE_INT_ARG_LT n < 1;
 * ZE_2_INT_ARG_LT tda < n; ZE_INT_ARG_LT nrhs < 1; ZE_2_INT_ARG_LT
 * tdb < nrhs; ZE_2_INT_ARG_LT tdx < nrhs. A zero in rdiag is not tested.
 */
ZOR_API void f04awc(Integer n, Integer nrhs, Complex a[], Integer tda, double rdiag[],
                    const Complex b[], Integer tdb, Complex x[], Integer tdx, ZorError *fail);

/** @} */

/** @name Rank-revealing least squares
 * min ||b - A x|| for a real m x n A, m >= n, with the minimal-norm
 * solution when A is numerically rank deficient. sfmin is x02amc(), eps
 * x02ajc(). The auxiliaries check nothing unless said, and report through
 * an Integer indicator written only on failure with a code number (51
 * ZE_ALLOC_FAIL, 283 ZE_SVD_NOT_CONV for a quotient that would overflow, 10
 * ZE_INT_ARG_LT, 15 ZE_2_INT_ARG_LT), which the caller clears.
 * @{ */

/**
 * Euclidean norm of the n elements of x by a scaled sum of squares, at
 * most big: big when (largest |x_i|) times the scaled sum reaches big.
 * n <= 0 gives 0. tiny has no effect.
 *
 * @param[in] n     the number of elements; n <= 0 gives 0.
 * @param[in] x     n doubles.
 * @param[in] tiny  no effect.
 * @param[in] big   the cap of the result.
 */
ZOR_API double f04jgv(Integer n, const double x[], double tiny, double big);

/**
 * f04jgv(n, x, sqrt(sfmin), 1/sfmin).
 *
 * @param[in] n  the number of elements; n <= 0 gives 0.
 * @param[in] x  n doubles.
 */
ZOR_API double f04jgw(Integer n, const double x[]);

/**
 * 1 when the quotient a/b is not to be formed (b = 0, or |b| < 1 and
 * |a| > |b|/small), else 0.
 *
 * @param[in] a      the numerator.
 * @param[in] b      the denominator.
 * @param[in] small  the underflow guard.
 */
ZOR_API Integer f04jgx(double a, double b, double small);

/**
 * ||R||_F of the n x n upper triangular R (tdr >= n), capped at 1/sfmin.
 * *ind := 51 (and result 0) when its vector of n doubles cannot be had.
 *
 * @param[in] n     the order of R.
 * @param[in] r     the n by n upper triangular R, row-major.
 * @param[in] tdr   the trailing dimension of r, tdr >= n.
 * @param[out] ind  set to 51 when the work vector cannot be had; not written otherwise.
 */
ZOR_API double f04jgs(Integer n, const double r[], Integer tdr, Integer *ind);

/**
 * Solves R x = b by back-substitution for the n x n upper triangular R
 * (tdr >= n); x may be b. Checks tdr < n (*ind := 15) before n < 1
 * (*ind := 10). When the quotient x_i / r_ii would overflow or r_ii = 0
 * (rows taken from n-1 upwards): *col := i + 2, *ind := 283, x partly
 * solved. *ind := 51 when its vector of n doubles cannot be had. *col and
 * *ind are not written on success.
 *
 * @param[in] n     the order of R, n >= 1 (else *ind := 10).
 * @param[in] r     the n by n upper triangular R, row-major.
 * @param[in] tdr   the trailing dimension of r, tdr >= n (else *ind := 15).
 * @param[in] b     n doubles, the right-hand side.
 * @param[out] x    n doubles, the solution (partly solved after *ind := 283); may be b.
 * @param[out] col  i + 2 for the row i whose quotient would overflow; not written on success.
 * @param[out] ind  15, 10, 283 or 51 as set out above; not written on success.
 */
ZOR_API void f04jgy(Integer n, const double r[], Integer tdr, const double b[], double x[],
                    Integer *col, Integer *ind);

/**
 * The solution x = sum over i < k of (c_i / sv_i) v_i, v_i row i of pt
 * (trailing dimension tdpt >= n): w (k doubles) := c/sv, x := pt(0..k-1)^T
 * w. k = 0 gives x = 0.
 *
 * @param[in] n     the number of elements of x.
 * @param[in] k     the number of singular values used; 0 gives x = 0.
 * @param[in] sv    k singular values.
 * @param[in] c     k doubles, the transformed right-hand side.
 * @param[in] pt    the matrix whose rows are the v_i, row-major; rows 0 .. k-1 are read.
 * @param[in] tdpt  the trailing dimension of pt, tdpt >= n.
 * @param[out] x    n doubles, the solution.
 * @param[out] w    k doubles, receives c/sv.
 */
ZOR_API void f04jay(Integer n, Integer k, const double sv[], const double c[],
                    const double pt[], Integer tdpt, double x[], double w[]);

/**
 * f04jay with the residual standard deviation: *sigma = ||c(k..m-1)|| /
 * sqrt(m - k) (f06ejc), 0 when k = m.
 *
 * @param[in] m       the number of elements of c.
 * @param[in] n       the number of elements of x.
 * @param[in] k       the number of singular values used.
 * @param[in] sv      k singular values.
 * @param[in] c       m doubles, the transformed right-hand side.
 * @param[in] pt      the matrix whose rows are the v_i, row-major; rows 0 .. k-1 are read.
 * @param[in] tdpt    the trailing dimension of pt, tdpt >= n.
 * @param[out] x      n doubles, the solution.
 * @param[out] sigma  the residual standard deviation, 0 when k = m.
 * @param[out] w      k doubles of workspace, receives c/sv.
 */
ZOR_API void f04jaz(Integer m, Integer n, Integer k, const double sv[], const double c[],
                    const double pt[], Integer tdpt, double x[], double *sigma, double w[]);

/**
 * The solve after f02wdc: *sigma = ||c(k..m-1)|| / sqrt(m - k) (0 when
 * k = m), formed first so that x may be c; then with *svd TRUE the
 * singular value solution of f04jay (a holding V^T, sv the singular values,
 * w k doubles), else back-substitution with R from a (f04jgy).
 * *ind: 0 success; 1 when n > m, n < 1, k < 0, k > n or tda < n (nothing
 * written); 2 a back-substitution quotient would overflow; 3 workspace
 * unavailable; 4 another failure.
 *
 * @param[in] m       the number of rows, m >= n.
 * @param[in] n       the number of unknowns, n >= 1.
 * @param[in] svd     TRUE: a holds V^T and sv the singular values; FALSE: a holds R.
 * @param[in] k       the rank used, 0 <= k <= n.
 * @param[in] c       m doubles, the transformed right-hand side; may be x.
 * @param[in] a       V^T or R as f02wdc left them, row-major.
 * @param[in] tda     the trailing dimension of a, tda >= n.
 * @param[in] sv      the singular values (read when *svd is TRUE).
 * @param[out] x      n doubles, the solution.
 * @param[out] sigma  ||c(k..m-1)|| / sqrt(m - k), 0 when k = m.
 * @param[out] w      k doubles of workspace (with *svd TRUE).
 * @param[out] ind    0 success; 1 an argument out of range (nothing written); 2 a
 *                    back-substitution quotient would overflow; 3 workspace unavailable; 4
 *                    another failure.
 */
ZOR_API void f04jgz(Integer m, Integer n, const Zor_Boolean *svd, Integer k, const double c[],
                    const double a[], Integer tda, const double sv[], double x[],
                    double *sigma, double w[], Integer *ind);

/** Least-squares solution of A x = b for the m x n matrix a (m >= n,
 * tda >= n), minimal-norm over the numerical rank.
 *
 * @param[in,out] a  in: A; out: R and the reflectors, or on the singular value path V^T in
 *          its leading n x n block (rows n..m-1 keep the reflectors).
 * @param[in,out] b  m elements; out: b[0..n-1] = x.
 * @param[in] tol  relative tolerance on the singular values; tol' = tol when
 *          eps <= tol < 1, else eps.
 * @param[out] svd  TRUE when the singular value decomposition was used (R's
 *          condition number times tol' above 1).
 * @param[out] sigma  the residual standard deviation ||c(rank..m-1)|| /
 *          sqrt(m - rank), c = Q^T b (0 when rank = m).
 * @param[out] rank  n, or the numerical rank.
 * @param[out] work  at least 2n + 1 doubles; out: work[0..n-1] the singular values
 *          (svd TRUE); work[n] the condition number ||R||_F ||R^-1||_F
 *          (svd FALSE) or the number of QR sweeps (svd TRUE). lwork is not
 *          read.
 *
 * The code is cleared at entry. Codes, in check order (nothing written):
 * n < 1: ZE_INT_ARG_LT ("n"); m < n: ZE_2_INT_ARG_LT ("m", "n"); tda < n:
 * ZE_2_INT_ARG_LT ("tda", "n"). ZE_ALLOC_FAIL: outputs of the completed
 * steps. ZE_QR_FAIL_CONV (text with 50 n) with errnum from the bidiagonal
 * iteration. ZE_SINGULAR when a back-substitution quotient would overflow
 * on the full-rank path (b partly solved, sigma set). ZE_INTERNAL_ERROR for
 * any other inner failure. Success is reported when a record is passed.
 * Accuracy (measured against numpy's minimal-norm solutions on random,
 * graded (condition up to 2e14), rank-deficient and 1e+-150-scaled cases up
 * to 9 x 5): x within 2e-15 max|x_j| on the full-rank path and on
 * well-separated ranks, 1e-11 max|x_j| when a singular value lies near the
 * rank threshold; sigma within 4e-15 relative; singular values within
 * 2 eps sv[0].
 */
ZOR_API void f04jgc(Integer m, Integer n, double a[], Integer tda, double b[], double tol,
                    Zor_Boolean *svd, double *sigma, Integer *rank, double work[],
                    Integer lwork, ZorError *fail);

/** @} */

/** @name Solve and covariance for the optimisers
 * @{ */

/** Solves L D L^T x = b with the factors left by f01bqc: forward
 * substitution with L, division by D, back-substitution with L^T. Takes no
 * error record and checks nothing; a zero in d is not guarded against.
 *
 * @param[in] l  n(n-1)/2 doubles, L's strict lower triangle packed row by row
 *      ((i, j), i > j, at i(i-1)/2 + j).
 * @param[in] d  n doubles, the diagonal of D.
 * @param[in] b  n doubles, read only.  x  n doubles, out: the solution.
 */
ZOR_API void f04aqc(Integer n, const double l[], const double d[], const double b[], double x[]);

/** Solves op(T) x = b in place, T a triangle of the n x n matrix a (row
 * stride tda), every division guarded by f06blc. Takes no error record.
 *
 * @param[in] job  0: T the diagonal; 1: U x = b, U the upper triangle; 2: L x = b,
 *          L the lower triangle; -1: U^T x = b; -2: L^T x = b.
 * @param[in,out] b  n doubles, in: the right-hand side; out: the solution. Work
 *          starts at its first non-zero element in the order of the solve,
 *          so a zero right-hand side comes back unchanged without a being
 *          read.
 * @param[out] ifail  0 on success; 1 when n < 1, tda < n or |job| > 2 (nothing
 *          done); i + 2 when the division in row i (from 0) cannot be
 *          formed (an overflow, or 0/0): the solve stops there, b partly
 *          solved.
 */
ZOR_API void f04yay(Integer job, Integer n, const double a[], Integer tda, double b[],
                    Integer *ifail);

/** Elements of the estimated variance-covariance matrix Cov = sigma^2
 * (A^T A)^-1 of a least-squares fit with p parameters, either from the
 * upper triangular factor U of A (A^T A = U^T U) or from a singular value
 * decomposition of A.
 *
 * @param[in] job  -1: all of Cov, into the upper triangle of a (rows 0..j of each
 *          column j), overwriting the data there; 0: the variances Cov(i, i)
 *          into c; j in 1..p: column j (numbered from 1) of Cov into c.
 * @param[in] sigma  the standard error of the fit, >= 0.
 * @param a  p rows of stride tda >= p. With svd FALSE its upper triangle
 *          holds U (the strict lower triangle is not read); with svd TRUE
 *          row k, k < rank, holds the right singular vector v_k of the k-th
 *          singular value, and Cov = sigma^2 sum_k v_k v_k^T / s_k^2.
 * @param[in] svd  any non-zero value counts as TRUE.
 * @param[in] rank  with svd TRUE, the number of singular values used, 1..p.
 * @param[in] s  with svd TRUE, the singular values s[0..rank-1]; otherwise not
 *          read.
 * @param c  p doubles, out for job >= 0.
 *
 * With sigma = 0 the chosen part of Cov is set to zero and neither U nor s
 * is read. Solves with U use f04yay.
 * The code is cleared at entry; success is reported when fail is not null.
 * Codes, in check order (nothing changed):
 *
 * - ZE_INT_ARG_LT: p < 1; tda < p (the bound named "p"); job < -1.
 * - ZE_INT_ARG_GT: job > p.
 * - ZE_REAL_ARG_LT: sigma < 0 or NaN.
 * - ZE_INT_ARG_LT, ZE_INT_ARG_GT: svd TRUE and rank < 1, or rank > p.
 * - ZE_ALLOC_FAIL: no workspace of p doubles.
 *
 * Then:
 *
 * - ZE_SVD_ZERO: svd TRUE and s[k] = 0 for some k < rank: the text names
 *                   singular value k + 1 and array element s[k] of the
 *                   first; nothing written.
 * - ZE_C_OVERFLOW: a solve with U overflows (U nearly singular). job -1:
 *                   the columns solved before it (from the right) hold
 *                   sigma U^-1, the others still U. job 0: c holds the sums
 *                   over the columns of sigma U^-1 whose solves did not
 *                   overflow. job >= 1: c holds no result. Also when
 *                   every solve is finite but an element of the result is
 *                   not (its square overflows: U's diagonal or s below
 *                   about sigma 1e-154; or NaN in U, s or the vectors),
 *                   on either path: the result in place, with the element
 *                   that overflowed.
 *
 * Accuracy: on the test fits (p <= 6, well conditioned and with columns
 * graded over seven decades, full and truncated rank) every element of the
 * result is within 3 eps of the largest element of Cov from the exact
 * value for the given U or vectors and singular values.
 */
ZOR_API void f04yac(Integer job, Integer p, double sigma, double a[], Integer tda,
                    Zor_Boolean svd, Integer rank, const double s[], double c[], ZorError *fail);

/** @} */

/** @name Envelope L D L^T systems
 * The factors come from f01mcc: L unit lower triangular in envelope storage
 * (see f01.h), its diagonal positions holding 1.0, and the diagonal of D.
 * The stages below take a matrix of n rows and nrhs columns as (array, row
 * stride, column stride, extent): element (i, j) at i*row stride + j*column
 * stride. The extent is carried along and used by none of them. Source and
 * destination may be the same matrix with the same addressing. The stages
 * check nothing and report nothing.
 * @{ */

/** Which system f04mcc solves for X. */
typedef Integer Zor_EnvelopeSolve;
/** Values of Zor_EnvelopeSolve: L D L^T X = B, L D X = B, D L^T X = B,
 * L L^T X = B, L X = B, L^T X = B. */
enum {
    Zor_LDLTSolve = 0,
    Zor_LDSolve = 1,
    Zor_DLTSolve = 2,
    Zor_LLTSolve = 3,
    Zor_LSolve = 4,
    Zor_LTSolve = 5
};

/** Solves a system with the envelope factors of f01mcc for nrhs right-hand
 * sides at once: the whole product L D L^T or one of its parts, as selct
 * says (stages run in the order L, D, L^T; the first reads B, the others
 * work on X in place).
 *
 * @param[in] selct  Zor_LDLTSolve .. Zor_LTSolve.
 * @param[in] al  L as f01mcc returned it; lal its length, at least row[0] + ... +
 *          row[n-1].
 * @param[in] d  the diagonal of D; not read for Zor_LLTSolve, Zor_LSolve and
 *          Zor_LTSolve.
 * @param[in] row  the n envelope row lengths.
 * @param[in] b  n x nrhs, trailing dimension tdb; read only.
 * @param[out] x  n x nrhs, trailing dimension tdx; out: X.
 *
 * Success is reported whenever fail is not null.
 * Codes, in check order (nothing written):
 *
 * - ZE_INT_ARG_LT: n < 1; row[i] < 1 for the first such i (named with its
 *                    index, e.g. row[3]).
 * - ZE_2_INT_ARG_GT: row[i] > i + 1 (named "row[i]").
 * - ZE_2_INT_ARG_LT: lal < row[0] + ... + row[n-1].
 * - ZE_INT_ARG_LT: nrhs < 1.
 * - ZE_2_INT_ARG_LT: tdb < nrhs; tdx < nrhs.
 * - ZE_BAD_PARAM: selct not one of the six values.
 * - ZE_ZERO_DIAG: selct needs D and d[i] = 0 (the first such i).
 * - ZE_NOT_UNIT_DIAG: some diagonal position of al does not hold exactly 1.0
 *                    (the text gives the first such position), whatever
 *                    selct.
 *
 * Only an exact zero in d is refused.
 */
ZOR_API void f04mcc(Zor_EnvelopeSolve selct, Integer n, Integer nrhs, const double al[],
                    Integer lal, const double d[], const Integer row[], const double b[],
                    Integer tdb, double x[], Integer tdx, ZorError *fail);

/**
 * The stages of f04mcc for selct (any other value does nothing): from the
 * source (b, brs, bcs, bext) into the destination (x, xrs, xcs, xext).
 *
 * @param[in] n      the number of rows.
 * @param[in] al     L in envelope storage as f01mcc returned it; its diagonal positions are not
 *                   read.
 * @param[in] lal    the length of al, at least row[0] + ... + row[n-1] (not checked).
 * @param[in] d      the n diagonal elements of D; not read for Zor_LLTSolve, Zor_LSolve and
 *                   Zor_LTSolve.
 * @param[in] row    the n envelope row lengths.
 * @param[in] nrhs   the number of columns.
 * @param[in] b      the source B, element (i, j) at b[i*brs + j*bcs].
 * @param[in] brs    the row stride of b.
 * @param[in] bcs    the column stride of b.
 * @param[in] bext   the extent of b, carried along and not used.
 * @param[in] selct  which system, Zor_LDLTSolve .. Zor_LTSolve; any other value does nothing.
 * @param[out] x     the destination X, element (i, j) at x[i*xrs + j*xcs]; may be b with the
 *                   same addressing.
 * @param[in] xrs    the row stride of x.
 * @param[in] xcs    the column stride of x.
 * @param[in] xext   the extent of x, carried along and not used.
 */
ZOR_API void f04mcz(Integer n, const double al[], Integer lal, const double d[],
                    const Integer row[], Integer nrhs, const double b[], Integer brs, Integer bcs,
                    Integer bext, Zor_EnvelopeSolve selct, double x[], Integer xrs, Integer xcs,
                    Integer xext);

/**
 * Forward substitution with the unit lower triangular L in envelope
 * storage: X := L^-1 B, one column at a time; the diagonal of al is not
 * read.
 *
 * @param[in] n     the number of rows.
 * @param[in] al    L in envelope storage as f01mcc returned it; its diagonal positions are not
 *                  read.
 * @param[in] lal   the length of al, at least row[0] + ... + row[n-1] (not checked).
 * @param[in] row   the n envelope row lengths.
 * @param[in] nrhs  the number of columns.
 * @param[in] b     the source B, element (i, j) at b[i*brs + j*bcs].
 * @param[in] brs   the row stride of b.
 * @param[in] bcs   the column stride of b.
 * @param[in] bext  the extent of b, carried along and not used.
 * @param[out] x    the destination X, element (i, j) at x[i*xrs + j*xcs]; may be b with the
 *                  same addressing.
 * @param[in] xrs   the row stride of x.
 * @param[in] xcs   the column stride of x.
 * @param[in] xext  the extent of x, carried along and not used.
 */
ZOR_API void f04mcx(Integer n, const double al[], Integer lal, const Integer row[], Integer nrhs,
                    const double b[], Integer brs, Integer bcs, Integer bext, double x[],
                    Integer xrs, Integer xcs, Integer xext);

/**
 * Division by D: X(i, j) := B(i, j) / d[i].
 *
 * @param[in] n     the number of rows.
 * @param[in] d     the n diagonal elements of D.
 * @param[in] nrhs  the number of columns.
 * @param[in] b     the source B, element (i, j) at b[i*brs + j*bcs].
 * @param[in] brs   the row stride of b.
 * @param[in] bcs   the column stride of b.
 * @param[in] bext  the extent of b, carried along and not used.
 * @param[out] x    the destination X, element (i, j) at x[i*xrs + j*xcs]; may be b with the
 *                  same addressing.
 * @param[in] xrs   the row stride of x.
 * @param[in] xcs   the column stride of x.
 * @param[in] xext  the extent of x, carried along and not used.
 */
ZOR_API void f04mcy(Integer n, const double d[], Integer nrhs, const double b[], Integer brs,
                    Integer bcs, Integer bext, double x[], Integer xrs, Integer xcs,
                    Integer xext);

/**
 * Back-substitution with L^T, L unit lower triangular in envelope storage:
 * X := B, then X := L^-T X column of L by column of L from the last row;
 * the diagonal of al is not read.
 *
 * @param[in] n     the number of rows.
 * @param[in] al    L in envelope storage as f01mcc returned it; its diagonal positions are not
 *                  read.
 * @param[in] lal   the length of al, at least row[0] + ... + row[n-1] (not checked).
 * @param[in] row   the n envelope row lengths.
 * @param[in] nrhs  the number of columns.
 * @param[in] b     the source B, element (i, j) at b[i*brs + j*bcs].
 * @param[in] brs   the row stride of b.
 * @param[in] bcs   the column stride of b.
 * @param[in] bext  the extent of b, carried along and not used.
 * @param[out] x    the destination X, element (i, j) at x[i*xrs + j*xcs]; may be b with the
 *                  same addressing.
 * @param[in] xrs   the row stride of x.
 * @param[in] xcs   the column stride of x.
 * @param[in] xext  the extent of x, carried along and not used.
 */
ZOR_API void f04mcw(Integer n, const double al[], Integer lal, const Integer row[], Integer nrhs,
                    const double b[], Integer brs, Integer bcs, Integer bext, double x[],
                    Integer xrs, Integer xcs, Integer xext);

/**
 * X := alpha B (a plain copy when alpha is exactly 1.0); columns outer,
 * rows inner.
 *
 * @param[in] n      the number of rows.
 * @param[in] nrhs   the number of columns.
 * @param[in] b      the source B, element (i, j) at b[i*brs + j*bcs].
 * @param[in] brs    the row stride of b.
 * @param[in] bcs    the column stride of b.
 * @param[in] bext   the extent of b, carried along and not used.
 * @param[in] alpha  the multiplier; exactly 1.0 copies.
 * @param[out] x     the destination X, element (i, j) at x[i*xrs + j*xcs]; may be b with the
 *                   same addressing.
 * @param[in] xrs    the row stride of x.
 * @param[in] xcs    the column stride of x.
 * @param[in] xext   the extent of x, carried along and not used.
 */
ZOR_API void f04mcv(Integer n, Integer nrhs, const double b[], Integer brs, Integer bcs,
                    Integer bext, double alpha, double x[], Integer xrs, Integer xcs,
                    Integer xext);

/** @} */

/** @name Real general systems by the blocked LU factorisation
 * @{ */

/** Solves A X = B for a real n x n matrix A and m right-hand sides: copies
 * B into c, factorises A by f07adg (the blocked path when its block size is
 * set, see f07zaz) and solves in c by f07aeg.
 *
 * @param[in,out] a  n x n, trailing dimension tda >= n. In: A; out: the factors of
 *       f07adg (P A = L U).
 * @param[in] b  n x m, trailing dimension tdb >= m, read only.
 * @param[out] c  n x m, trailing dimension tdc >= m, out: X.
 *
 * The code is cleared at entry; only failures are reported (no report on
 * success). Codes, in check order (nothing written): ZE_INT_ARG_LT m < 0;
 * ZE_INT_ARG_LT n < 0; ZE_2_INT_ARG_LT tda < n; ZE_2_INT_ARG_LT tdb < m;
 * ZE_2_INT_ARG_LT tdc < m. Then ZE_ALLOC_FAIL when the pivot vector cannot
 * be had (nothing written); ZE_SINGULAR when f07adg returns any non-zero
 * status (a zero row or one holding NaN, a scaled pivot below 8 eps, and
 * also n = 0 with tda = 0): c holds B, a the partial factors; ZE_SINGULAR
 * also when a column of X is not finite for a finite column of B (c holds
 * the columns solved, that one included). A column whose solve overflows
 * only on the way (the solution representable) is solved again from B
 * scaled by a power of two and scaled back, so it is returned.
 * Accuracy: on the test systems (orders 3 to 130, blocked and unblocked)
 * the solution agrees with an independent LAPACK-based solver's to better
 * than 1e-11 relative to its largest element.
 */
ZOR_API void f04aac(double a[], Integer tda, const double b[], Integer tdb, Integer n, Integer m,
                    double c[], Integer tdc, ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F04_H */
