/** @file
 * Chapter f07: blocked LU and Cholesky factorisations.
 *
 * The LU routines follow the Crout scheme of f03afc: each row carries the
 * reciprocal Euclidean norm of the row of the matrix as passed (the matrix
 * itself is never scaled), the pivot of a column is the candidate of largest
 * scaled size, and a scaled pivot below 8 eps marks the matrix singular.
 * After a factorisation P A = L U with L (m x min(m, n), its diagonal
 * included) in the lower trapezoid and the unit upper U (diagonal not
 * stored) above it. Pivot vectors are doubles: entry j holds the 1-based
 * row interchanged with row j at step j, as a whole number read back by
 * floor(entry + 0.5); interchanges apply in ascending j. While a
 * factorisation runs, the entries not yet pivoted hold the row scales, and
 * for m > n the entries n..m-1 keep them on return.
 *
 * The routines return an Integer status info in place of an error record:
 * 0 success, -k the k-th argument invalid (nothing else done), a positive
 * row or column number for a failure of the computation. Some of them also
 * report a negative status by position through f06aaz (ZE_F06_BAD_PARAM in
 * a message box that is always shown); each routine says whether.
 *
 * Whether the blocked paths run is decided by a process-wide table of
 * tuning values (f07zaz); as shipped the block size is 1 and the unblocked
 * paths run. The column-ordered copies (f07ad0 ... f07za1) serve callers
 * that keep their matrices by columns and have a table of their own.
 *
 * Accuracy: on the test matrices the blocked and unblocked paths give the
 * same factors to within a few units in the last place of the largest
 * element, max|P A - L U| stays below 1e-14 max|A|, and the Cholesky factor
 * agrees with an independent one to rounding.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_F07_H
#define ZORVANE_F07_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Row-major blocked LU and Cholesky
 * Matrices are row-major: element (i, j) at a[i*tda + j], indices from 0.
 * @{ */

/** LU factorisation P A = L U of the m x n matrix A, blocked when the block
 * size of the table (f07zaz, ispec 1, key ad) is 2 or more, else by f07adh.
 *
 * @param[in,out] a  m x n, trailing dimension tda. In: A; out: L and U.
 * @param[out] piv  m doubles, out: the pivot rows in entries 0..min(m, n)-1 and the
 *        row scales in entries n..m-1 when m > n.
 * @param[out] info  out. -1 m < 0; -2 n < 0; -4 tda < max(1, n) (set only, not
 *        reported). i > 0: row i (1-based) is a row of zeros or holds
 *        NaN (nothing
 *        factorised; piv holds the sums and scales so
 *        far); j > 0 otherwise: the scaled pivot of column j-1 is below
 *        8 eps (a holds the factors up to there, piv[j-1] the chosen row,
 *        which was not interchanged). A row whose plain sum of squares
 *        overflows, or underflows to zero or a subnormal number, gets its
 *        scale from a scaled sum of squares.
 */
ZOR_API void f07adg(Integer m, Integer n, double a[], Integer tda, double piv[], Integer *info);

/** The unblocked Crout LU factorisation of f07adg, column by column with
 * the level-2 kernels; the panel routine of the blocked path.
 *
 * @param[in,out] a  m x n, trailing dimension tda. In: A; out: L and U.
 * @param[in,out] piv  m doubles. In: the reciprocal row norms; out: as f07adg.
 * @param[out] info  out. -1 m < 0; -2 n < 0; -4 tda < max(1, n) (set only). j > 0:
 *        the scaled pivot of column j-1 is below 8 eps; the routine stops
 *        before the interchange of that column, with piv[j-1] already set.
 */
ZOR_API void f07adh(Integer m, Integer n, double a[], Integer tda, double piv[], Integer *info);

/**
 * Applies the row interchanges of a pivot vector of doubles to ncols
 * columns of a (trailing dimension tda): for incp > 0 rows k1-1 .. k2-1 in
 * ascending order, the r-th of them (r from 0) reading piv[k1-1 + r*incp];
 * for incp < 0 rows k2-1 down to k1-1, row i reading piv[i*|incp|]; row i
 * is swapped with row floor(entry + 0.5) - 1 when they differ. incp = 0
 * does nothing. Checks nothing.
 *
 * @param[in] ncols  the number of columns of a to interchange.
 * @param[in,out] a  the matrix, row-major; its rows interchanged in place.
 * @param[in] tda    the trailing dimension of a, at least ncols (not checked).
 * @param[in] k1     the first row, numbered from 1.
 * @param[in] k2     the last row, numbered from 1.
 * @param[in] piv    the pivot entries, doubles holding 1-based row numbers (rounded by
 *                   floor(entry + 0.5)).
 * @param[in] incp   the pivot stride: > 0 ascending rows, < 0 descending, 0 does nothing.
 */
ZOR_API void f07adj(Integer ncols, double a[], Integer tda, Integer k1, Integer k2,
                    const double piv[], Integer incp);

/** Solves A X = B (trans Zor_NoTrans) or A^T X = B (Zor_Trans or
 * Zor_ConjTrans) with the factors and pivots of f07adg.
 *
 * @param[in] a,piv  n x n factors (trailing dimension tda) and pivots, read only.
 * @param[in,out] b  n x nrhs, trailing dimension tdb. In: B; out: X.
 * @param[out] info  out. -1 trans not 0, 1 or 2; -2 n < 0; -3 nrhs < 0;
 *           -5 tda < max(1, n); -8 tdb < max(1, nrhs) (set only).
 *
 * n = 0 or nrhs = 0 does nothing. A zero pivot is not tested.
 */
ZOR_API void f07aeg(Zor_TransType trans, Integer n, Integer nrhs, const double a[], Integer tda,
                    const double piv[], double b[], Integer tdb, Integer *info);

/** Cholesky factorisation of the symmetric positive-definite n x n matrix A,
 * blocked when the block size of the table (key fd) is 2 or more, else by
 * f07fdz.
 *
 * @param[in] uplo  Zor_Lower: A = L L^T, L in the lower triangle, diagonal included;
 *         Zor_Upper: A = U^T U, U in the upper triangle. Only that triangle
 *         is read or written.
 * @param a  n x n, trailing dimension tda.
 * @param[out] info  out. -1 uplo not Zor_Upper or Zor_Lower; -2 n < 0;
 *         -4 tda < max(1, n), reported by position under "f07fdc".
 *         k > 0: the leading minor of order k is not positive (or its
 *         reduced value is NaN); its reduced value is left at a[(k-1)*tda + k-1] and the
 *         factor is complete up to there.
 */
ZOR_API void f07fdc(Zor_UploType uplo, Integer n, double a[], Integer tda, Integer *info);

/**
 * The unblocked Cholesky factorisation of f07fdc, column by column with
 * the level-2 kernels. Arguments, layout and status as f07fdc; a negative
 * status is reported by position under "f07fdz". n = 0 does nothing.
 *
 * @param[in] uplo   Zor_Lower (A = L L^T) or Zor_Upper (A = U^T U): the triangle read and
 *                   written.
 * @param[in] n      the order of A, n >= 0; 0 does nothing.
 * @param[in,out] a  the n by n matrix, row-major: A on entry, the factor in the triangle uplo
 *                   names on return.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[out] info  0 success; -1 uplo, -2 n, -4 tda out of range (reported by position); k > 0
 *                   the leading minor of order k is not positive, as f07fdc.
 */
ZOR_API void f07fdz(Zor_UploType uplo, Integer n, double a[], Integer tda, Integer *info);

/** Reads or sets one value of the process-wide tuning table of the
 * row-major factorisations.
 *
 * @param[in] ispec  1 the block size, 2 a minimum block size, 3 a crossover size;
 *          only the block size is read inside the library (keys ad and fd).
 * @param[in] name  a routine name; its key is the two lower-case letters after
 *          "f07" ("f07adg", "f07ad") or its first two letters ("adg").
 * @param[in,out] ival  set = 0: out, the value; set != 0: in, the value stored (any
 *          value is accepted and stays for the life of the process).
 *          Out -1 for ispec outside 1..3; -2 for a name with no values.
 *
 * As shipped every block size is 1 and every crossover 0; the minimum is 1
 * for the keys aj, aw, md, mr and nr and 0 elsewhere. The table is not
 * locked: each value is read and written atomically, and a value set in
 * one thread is seen by later factorisations in every thread.
 */
ZOR_API void f07zaz(Integer ispec, const char *name, Integer *ival, Integer set);

/**
 * The index 1..28 of a routine name in the tuning table, or 0. The key is
 * the fourth and fifth characters when the third is '7', else the first
 * two: first letter a b f h m n t (0..6), second d j r w (0..3), index
 * second + 1 + 4*first; lower case only. A null name, a name too short to
 * hold its key, or any other letter gives 0.
 *
 * @param[in] name  the routine name, lower case; null gives 0.
 */
ZOR_API Integer f07zay(const char *name);

/** @} */

/** @name Column-ordered copies
 * Element (i, j), indices from 0, of a matrix stored by columns is at
 * a[j*lda + i]; lda is the leading dimension. The arithmetic is that of
 * the row-major routines, so the factors and pivots equal those of f07adg
 * on the same matrix stored by rows.
 * @{ */

/** LU factorisation P A = L U of the column-stored m x n matrix A, blocked
 * when the block size of the copies' own table (f07za1, name "F07ADG") is 2
 * or more, else by f07ad1.
 *
 * @param[in,out] a  m x n, leading dimension lda. In: A; out: L and U.
 * @param[out] piv  m doubles, out: as f07adg.
 * @param[out] info  out. -1 m < 0; -2 n < 0; -4 lda < max(1, m), each reported by
 *        position under "f07ad0". m = 0 or n = 0 returns 0 at once. i > 0
 *        a zero row (or one holding NaN), j > 0 a scaled pivot below 8 eps,
 *        as f07adg.
 */
ZOR_API void f07ad0(Integer m, Integer n, double a[], Integer lda, double piv[], Integer *info);

/**
 * The unblocked Crout factorisation of f07ad0 (the column-ordered
 * f07adh): piv holds the row scales on entry and the pivots on return.
 * info as f07adh, except that the checks are m < 0 (-1), n < 0 (-2),
 * lda < max(1, m) (-4) and are reported by position under "f07ad1".
 * m = 0 or n = 0 does nothing.
 *
 * @param[in] m        the number of rows, m >= 0; m = 0 does nothing.
 * @param[in] n        the number of columns, n >= 0; n = 0 does nothing.
 * @param[in,out] a    the m by n matrix, column-major with leading dimension lda: A on entry, L
 *                     and U on return.
 * @param[in] lda      the leading dimension of a, lda >= max(1, m).
 * @param[in,out] piv  m doubles: the row scales on entry, the pivots on return.
 * @param[out] info    0 success; -1 m < 0, -2 n < 0, -4 lda < max(1, m) (reported by position
 *                     under "f07ad1"); positive values as f07adh.
 */
ZOR_API void f07ad1(Integer m, Integer n, double a[], Integer lda, double piv[], Integer *info);

/**
 * The row interchanges of f07adj on a column-stored matrix: ncols columns
 * of a, leading dimension lda, rows and pivot entries chosen by k1, k2 and
 * incp as there. Checks nothing.
 *
 * @param[in] ncols  the number of columns of a to interchange.
 * @param[in,out] a  the matrix, column-major (element (i, j) at a[i + j lda]); its rows
 *                   interchanged in place.
 * @param[in] lda    the leading dimension of a.
 * @param[in] k1     the first row, numbered from 1.
 * @param[in] k2     the last row, numbered from 1.
 * @param[in] piv    the pivot entries, doubles holding 1-based row numbers, read as for f07adj.
 * @param[in] incp   the pivot stride: > 0 ascending rows, < 0 descending, 0 does nothing.
 */
ZOR_API void f07ad2(Integer ncols, double a[], Integer lda, Integer k1, Integer k2,
                    const double piv[], Integer incp);

/** Solves A X = B or A^T X = B with the factors and pivots of f07ad0.
 * @param[in] trans  a text read by its first character: n or N solves A X = B;
 *          t, T, c or C solves A^T X = B.
 * @param[in] a,piv  n x n factors (leading dimension lda) and pivots, read only.
 * @param[in,out] b  n x nrhs, leading dimension ldb. In: B; out: X.
 * @param[out] info  out. -1 trans begins with another character (or is null);
 *          -2 n < 0; -3 nrhs < 0; -5 lda < max(1, n); -8 ldb < max(1, n),
 *          each reported by position under "f07ae0".
 *
 * n = 0 or nrhs = 0 does nothing.
 */
ZOR_API void f07ae0(const char *trans, Integer n, Integer nrhs, const double a[], Integer lda,
                    const double piv[], double b[], Integer ldb, Integer *info);

/**
 * f07zaz on the column-ordered copies' own table, which starts from the
 * same shipped values and changes independently: a value set here does not
 * change the table of f07zaz, nor the other way round. Names are read by
 * f07za0 (upper case: "F07ADG").
 *
 * @param[in] ispec     1 the block size, 2 a minimum block size, 3 a crossover size.
 * @param[in] name      a routine name in upper case, its key read by f07za0 ("F07ADG").
 * @param[in,out] ival  set = 0: out, the value; set != 0: in, the value stored. Out -1 for
 *                      ispec outside 1..3, -2 for a name with no values, as f07zaz.
 * @param[in] set       0 reads the value, non-zero stores it.
 */
ZOR_API void f07za1(Integer ispec, const char *name, Integer *ival, Integer set);

/**
 * f07zay with upper-case letters (A B F H M N T and D J R W); lower-case
 * letters, a null name or a name too short to hold its key give 0.
 *
 * @param[in] name  the routine name, upper case; null gives 0.
 */
ZOR_API Integer f07za0(const char *name);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F07_H */
