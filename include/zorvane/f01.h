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

/* ---- Modified Cholesky factorisation for the optimisers ---- */

/** Modified Cholesky factorisation G + E = L D L^T of the symmetric n x n
 * matrix G, where the diagonal E >= 0 is chosen as the factorisation goes
 * so that every pivot is at least delta and every element of L D^(1/2) is
 * bounded. Serves the optimisers and checks no arguments: n >= 1 and a
 * positive tolerance are the caller's to ensure.
 *   tol   in: the relative tolerance e; out: the pivot threshold delta =
 *         max(e max(offmax, diagmax), e), offmax and diagmax being the
 *         largest off-diagonal and diagonal elements of G in size.
 *   l     n(n-1)/2 doubles, the strict lower triangle row by row, element
 *         (i, j), i > j, at i(i-1)/2 + j. In: G; out: L (unit diagonal not
 *         stored).
 *   d     n doubles. In: the diagonal of G; out: the diagonal of D, every
 *         element at least delta.
 *   irow  out: the row (from 0) whose pivot needed the largest raise, a
 *         later row winning a tie; 0 when no pivot was raised.
 * A pivot candidate dj below delta is raised to max(|dj|, delta); that is
 * what E records. Pivots are then also kept at least cmax^2/bound, cmax the
 * largest updated element of the column below the diagonal and bound =
 * max(diagmax, offmax/n, e); this second raise keeps L bounded and does not
 * count as E being non-zero.
 * The code is not cleared at entry; success is reported when fail is not
 * null.
 * Codes: ZE_MATRIX_NOT_ZERO some pivot was raised below delta (the text
 * names irow); l, d, tol and irow are complete: L and D factorise G + E. */
ZOR_API void f01bqc(Integer n, double *tol, double l[], double d[], Integer *irow,
                    ZorError *fail);

/* ---- end of the modified Cholesky block ---- */

/* ---- Envelope (variable-bandwidth) L D L^T factorisation ----
 * Envelope storage keeps row i of the lower triangle of a symmetric matrix
 * from its first stored column f_i = i + 1 - row[i] up to the diagonal,
 * rows one after another: row i starts at p_i = row[0] + ... + row[i-1] and
 * element (i, j), f_i <= j <= i, lies at p_i + j - f_i, so the diagonal is
 * the last element of each row. 1 <= row[i] <= i + 1. Elements left of f_i
 * are zero. */

/** Factorises the symmetric positive-definite n x n matrix A, held in
 * envelope storage, as A = L D L^T with L unit lower triangular in the same
 * envelope and D diagonal. Needs no workspace; the work is the sum over the
 * rows of their envelopes' overlaps.
 *   a    in: the envelope of A, row by row; read only. al may be the same
 *        array.
 *   lal  the length of a and al, at least row[0] + ... + row[n-1]; any
 *        excess is not touched.
 *   row  the n row lengths. The routine keeps running positions in it while
 *        it works and puts the lengths back before every return.
 *   al   out: L in the layout of a, 1.0 in every diagonal position.
 *   d    n doubles, out: the diagonal of D.
 * Only an exactly zero pivot stops the factorisation; a negative one is
 * kept in d and the work goes on.
 * The code is cleared once the arguments are accepted; success is reported
 * when fail is not null and the code is still 0.
 * Codes, in check order (nothing written, row untouched):
 *   ZE_INT_ARG_LT    n < 1; or row[i] < 1 for the first such i (the text
 *                    names row[i] with its index, e.g. row[3]).
 *   ZE_2_INT_ARG_GT  row[i] > i + 1, tested for each i after row[i] < 1
 *                    (named as above).
 *   ZE_2_INT_ARG_LT  lal < row[0] + ... + row[n-1].
 * Then:
 *   ZE_NOT_POS_DEF       the pivot of row i is exactly 0: rows 0..i-1 of
 *                        al and d[0..i-1] hold the factors of the leading
 *                        part, row i of al its divided elements and 1.0;
 *                        d[i] and later rows are not written.
 *   ZE_NOT_POS_DEF_FACT  one or more pivots are negative (or not a
 *                        number): the factorisation is complete with them
 *                        in d and is reported once, without a success
 *                        report.
 * Accuracy: max |L D L^T - A| stays below 4 n eps max |A| on the
 * diagonally dominant test matrices (n <= 25, envelopes from diagonal to
 * full). */
ZOR_API void f01mcc(Integer n, const double a[], Integer lal, Integer row[], double al[],
                    double d[], ZorError *fail);

/* ---- end of the envelope block ---- */

/* ---- Balancing and reduction to Hessenberg form (real general matrices) ----
 *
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
 * 1, 2, ..., low-1. */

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
 *   low, high  out: the bounds of B.
 *   scale      out: the balancing record (see above).
 * An index whose row or column sum is infinite or NaN keeps the factor 1,
 * and a radix below 2 makes no scaling sweep, so the routine ends for every
 * input; the permutations are made as for finite elements. */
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
 *   pivot  n Integers; out: pivot[j-1], j = low+1..high, the row exchanged
 *          with row j at step j (j itself when none; among equal magnitudes
 *          the lowest row is taken). No other entry is written.
 * With high <= low nothing is written. */
ZOR_API void f01akc(Integer n, Integer low, Integer high, double a[], Integer tda,
                    Integer pivot[]);

/** Forms in v (n x n, trailing dimension tdv >= n) the matrix V of the
 * similarities made by f01akc, so that A_bal V = V H, A_bal the balanced
 * matrix before the reduction and H the Hessenberg matrix (multipliers taken
 * as 0). a (trailing dimension tda) and pivot are as f01akc left them and
 * are only read; low and high as for f01akc. */
ZOR_API void f01apc(Integer n, Integer low, Integer high, const Integer pivot[],
                    const double a[], Integer tda, double v[], Integer tdv);

/** Carries vectors of the balanced matrix back to the matrix given to
 * f01atc: the m columns of z (n rows, trailing dimension tdz >= m) are
 * multiplied row by row by the factors of scale for rows low..high, and
 * the recorded exchanges are undone, positions low-1 down to 1 and then
 * high+1 up to n. m = 0 does nothing. scale, low and high as f01atc made
 * them. */
ZOR_API void f01auc(Integer n, Integer low, Integer high, Integer m, const double scale[],
                    double z[], Integer tdz);

/* ---- end of the balancing and Hessenberg reduction ---- */

/* ---- Matrix layout utilities ----
 * In-place change of storage order, and copies between row-major matrices
 * and contiguous vectors. Offsets are formed in 64-bit. */

/** Turns an m x n matrix held column by column into the same matrix held
 * row by row, in place (equivalently, transposes an n x m row-major matrix
 * in place), by following the cycles of the position permutation with one
 * flag per element and no second copy of the matrix.
 *   a   m*n doubles. In: element (i, j) at a[i + j*m]. Out: at a[i*n + j].
 *       m = 1 or n = 1 leaves a as it is (the layouts coincide).
 * The code is cleared at entry; success is not reported (no handler call,
 * message not set). Failures, with a unchanged:
 * ZE_INT_ARG_LT m < 1, then n < 1; ZE_ALLOC_FAIL the m*n flags could not be
 * had; ZE_INTERNAL_ERROR (errnum set to minus the position reached) should
 * the walk of the cycles ever miss an element, which the count of fixed
 * positions rules out (a then partly rearranged). */
ZOR_API void f01crc(double a[], Integer m, Integer n, ZorError *fail);

/** Gathers count elements of a row-major matrix column by column into v.
 *   a      rows 0..nrow-1 of a matrix with trailing dimension tda.
 *   col    the first column, numbered from 1.
 *   nrow   the number of rows of each column (nrow < 1 moves nothing).
 *   v      out: whole columns col, col+1, ... one after the other
 *          (v[c*nrow + i] = a[i*tda + col-1 + c]), then the first
 *          count mod nrow elements of the next column.
 *   count  the number of elements; count < 1 moves nothing.
 * Checks nothing and reports nothing. */
ZOR_API void f01brg(const double a[], Integer col, Integer nrow, Integer tda, double v[],
                    Integer count);

/** Scatters v back into a row-major matrix: the exact reverse of f01brg
 * with the same arguments; elements beyond the count are not touched.
 * Checks nothing and reports nothing; nrow < 1 or count < 1 moves
 * nothing. */
ZOR_API void f01brh(double a[], Integer col, Integer nrow, Integer tda, const double v[],
                    Integer count);

/** f01brg on Integer arrays: gathers count elements of a column by column
 * from column col (numbered from 1) of rows 0..nrow-1 into v. nrow < 1 or
 * count < 1 moves nothing; nothing is checked or reported. */
ZOR_API void f01brk(const Integer a[], Integer col, Integer nrow, Integer tda, Integer v[],
                    Integer count);

/** f01brh on Integer arrays: scatters the count elements of v back into a,
 * the exact reverse of f01brk. nrow < 1 or count < 1 moves nothing;
 * nothing is checked or reported. */
ZOR_API void f01brl(Integer a[], Integer col, Integer nrow, Integer tda, const Integer v[],
                    Integer count);

/** Copies an nrow x ncol block from the contiguous v (row by row, v[i*ncol
 * + j]) into a, trailing dimension tda (a[i*tda + j]); elements of a
 * beyond column ncol-1 of each row are not touched. order is not read (its
 * callers pass the order of their matrix). Checks nothing, reports
 * nothing. */
ZOR_API void f01bri(const double v[], double a[], Integer nrow, Integer ncol, Integer order,
                    Integer tda);

/** The reverse copy of f01bri: v[i*ncol + j] := a[i*tda + j] for i < nrow,
 * j < ncol. order is not read. Checks nothing, reports nothing. */
ZOR_API void f01brj(double v[], const double a[], Integer nrow, Integer ncol, Integer order,
                    Integer tda);

/* ---- end of the matrix layout utilities ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F01_H */
