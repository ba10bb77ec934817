/** @file
 * Chapter g02: correlation.
 *
 * Rank correlation (g02brc): Kendall's tau and Spearman's coefficient of
 * every pair of chosen variables of a data matrix, both corrected for
 * ties, and the comparison of two doubles (compare) that ranks the data.
 *
 * Data matrices are row-major: observation i, variable j at x[i*tdx + j].
 * Selection vectors (svar, sobs) choose variables or observations: an
 * element > 0 selects, 0 leaves out, a negative element is an error; a null
 * pointer selects all.
 *
 * Every routine that takes a ZorError* (null allowed) clears the record's
 * code at entry, tests its arguments in the order listed under Codes,
 * reports the first that fails and returns, and reports success (code 0,
 * the handler called) when a record was passed and nothing failed.
 *
 * Null pointers. Arrays other than the selection vectors are not checked
 * for null: a null one that a call reads or writes makes it crash.
 */
#ifndef ZORVANE_G02_H
#define ZORVANE_G02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Rank correlation ---- */

/**
 * Compares the doubles at a and b, in the form of Zor_CompareFn: -1 when
 * *a < *b, 0 when *a == *b, 1 otherwise, which includes every pair where
 * either value is NaN (so NaN is no order: a ranking by it puts NaNs
 * anywhere). -0.0 and 0.0 compare equal. Keeps no state.
 *
 * @param a  points to a double.
 * @param b  points to a double.
 * @return -1, 0 or 1.
 */
ZOR_API Integer compare(const void *a, const void *b);

/**
 * Kendall's tau and Spearman's rank correlation coefficient between every
 * pair of the chosen variables, over the chosen observations, both
 * corrected for ties.
 *
 * Each chosen variable is ranked over the nobs chosen observations (0-based
 * ranks, a run of t equal values sharing their average rank). With S the
 * sum over observation pairs of sign(a_i - a_j) sign(b_i - b_j) of the
 * ranks a and b of two variables, D the sum of (a_i - b_i)^2,
 * T = nobs (nobs - 1)/2 less the tied pairs and
 * U = (nobs^3 - nobs - sum over runs of (t^3 - t))/2 per variable:
 * Kendall's tau = S / sqrt(T_a T_b) and Spearman's coefficient =
 * ((U_a + U_b) - 6 D) / 2 / sqrt(U_a U_b), each 0.0 when its denominator is
 * 0 (a variable whose chosen values are all equal has 0.0 with every other
 * variable). Tau is tau-b, and Spearman's coefficient equals the
 * product-moment correlation of the average ranks.
 *
 * A variable with a NaN among its chosen values has NaN as both
 * coefficients with every other variable (its diagonal element stays 1.0);
 * the other pairs are unaffected. Infinities rank as the largest and
 * smallest values.
 *
 * Work: O(p^2 nobs^2) for the Kendall sums. Workspace: n Integers and
 * (m + 1) n + 2 m doubles.
 *
 * @param n  the number of observations (rows of x), n >= 2.
 * @param m  the number of variables (columns of x), m >= 2.
 * @param x  the data, n by m, row stride tdx; read only.
 * @param tdx  the row stride of x, tdx >= m.
 * @param svar  m entries choosing the variables, or null for all.
 * @param sobs  n entries choosing the observations, or null for all.
 * @param[out] corr  p by p, row stride tdc, p the number of variables
 * chosen (numbered in column order): corr[k][k] = 1.0; for k < l,
 * corr[l][k] (lower triangle) holds Kendall's tau and corr[k][l] (upper
 * triangle) Spearman's coefficient of the k-th and l-th chosen variables.
 * @param tdc  the row stride of corr, tdc >= m.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (corr is not written after any of them):
 * ZE_INT_ARG_LT when n < 2, then when m < 2; ZE_2_INT_ARG_LT when tdx < m,
 * then when tdc < m; ZE_ALLOC_FAIL; ZE_INT_ARRAY_1 naming the first
 * negative element of sobs; ZE_SOBS_LOW when fewer than 2 observations are
 * chosen; ZE_INT_ARRAY_1 naming the first negative element of svar;
 * ZE_SVAR_LOW when no variable is chosen; ZE_INTERNAL_ERROR when the
 * ranking fails (more than 536870911 observations chosen). When exactly
 * one variable is chosen, corr[0][0] = 1.0 and the call succeeds.
 *
 * Accuracy: within 1.2e-16 (absolute) of scipy's tau-b and Spearman's
 * coefficient over tests/data/rank_correlation_reference.txt (made by
 * tests/data/rank_correlation_reference.py; up to 200 observations, runs of
 * ties of every length, values from 1e-13 to 1e20). Below about 100000
 * observations the ranks and the sums S, D, T and U are exact, and only the
 * final products, quotients and square roots round.
 */
ZOR_API void g02brc(Integer n, Integer m, const double x[], Integer tdx, const Integer svar[],
                    const Integer sobs[], double corr[], Integer tdc, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G02_H */
