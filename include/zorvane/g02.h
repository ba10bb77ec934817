/** @file
 * Chapter g02: correlation and regression.
 *
 * Rank correlation (g02brc): Kendall's tau and Spearman's coefficient of
 * every pair of chosen variables of a data matrix, both corrected for
 * ties, and the comparison of two doubles (compare) that ranks the data.
 *
 * Product-moment correlation (g02bxc): means, standard deviations, the
 * variance-covariance and correlation matrices of chosen variables, with
 * weights. Simple linear regression (g02cac, g02cbc): the least-squares
 * line with or without a constant term (Zor_RegressAbout), with weights,
 * its standard errors, and the fitted values with confidence and
 * prediction limits.
 *
 * Multiple linear regression (g02dac): the weighted least-squares fit of a
 * linear model by QR factorisation, switching to a singular value
 * decomposition of R when R is ill-conditioned; with three helpers on
 * packed triangles (g02aax, g02aay, g02aaz). The fit leaves its
 * factorisation in caller-owned arrays q, p and work, laid out at
 * Zor_IncludeMean below, which other routines of the chapter take over.
 * Updating a fit: adding or deleting an observation (g02dcc, with the
 * downdate of R, g02dcz) or a variable (g02dec, g02dfc), estimates from an
 * updated fit (g02ddc), and a fit of a new dependent variable with the
 * factorisation of an existing one (g02dgc).
 *
 * From a fit by singular value decomposition: estimates under linear
 * constraints (g02dkc, with g02dkz) and estimable functions (g02dnc, with
 * g02dnz); influence statistics of residuals (g02fac).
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

/** @name Rank correlation
 * @{ */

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
 * Work: O(p nobs log nobs) for the rankings and O(p^2 nobs log nobs) for
 * the Kendall sums (S counted from the discordant pairs, found by a merge
 * sort of one ranking in the order of the other). Workspace: n Integers,
 * (m + 2) n doubles, and m 64-bit and m 128-bit integers (the sums T and
 * U). Measured for two variables of continuous data (AMD EPYC Zen 5, one
 * thread): 0.07 ms at 1e3, 3.6 ms at 1e4, 49 ms
 * at 1e5, 0.76 s at 1e6; the time per nobs log2 nobs rises from 7 ns while
 * the work fits the first-level cache to 22-32 ns from 2000 to 2.5e5 and
 * 38 ns at 1e6, the growth from 1e4 to 1e5 n^1.13.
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
 * ties of every length, values from 1e-13 to 1e20). The ranks and the
 * sums S, D, T and U are exact integers (D and U in 128 bits, D counted in
 * quarters) at every nobs the ranking takes, and only the final products,
 * quotients and square roots round: at 1e6 observations Spearman's
 * coefficient came within an ulp of its value from exact sums. The exact
 * D costs about 0.05 ms per pair of variables at 1e6 observations over a
 * sum in double (0.7 against 0.65 ms, AMD EPYC), against 0.76 s for the
 * whole call.
 */
ZOR_API void g02brc(Integer n, Integer m, const double x[], Integer tdx, const Integer svar[],
                    const Integer sobs[], double corr[], Integer tdc, ZorError *fail);

/** @} */

/** @name Product-moment correlation and simple linear regression
 * @{ */

/**
 * Means, standard deviations, the variance-covariance matrix and the
 * matrix of product-moment (Pearson) correlation coefficients of the
 * selected variables, with optional weights on the observations.
 *
 * With W = sum w over the observations: mean_k = sum w x_k / W,
 * v[k][l] = sum w (x_k - mean_k)(x_l - mean_l) / (W - 1),
 * std[k] = sqrt(v[k][k]) and r[k][l] = v[k][l] / (std[k] std[l]) (the
 * diagonal of r is 1 up to rounding). Unweighted, W = n and v is the usual
 * covariance with n - 1 in the denominator. The sums are kept about the
 * running means in one pass over the observations. An observation of
 * weight 0 enters nothing. Workspace: m by m doubles, and m Integers when
 * sx is null.
 *
 * Where a sum of squares overflows, or falls below DBL_MIN / eps (with
 * weights: below W DBL_MIN / eps) or to 0 for a variable whose values vary,
 * the pass is made again with each variable of finite values scaled by the
 * power of two that brings its largest magnitude into [1/2, 1), and the
 * means, std and v are scaled back (a variance beyond the range is
 * infinite, its std still finite). Where the product S_kk S_ll of two sums
 * of squares leaves the normal range, r[k][l] is formed from the two
 * scaled by powers of two, so that r keeps its value at every scale.
 * Weights whose sum exceeds 2^1021 enter scaled by the power of two that
 * brings the largest into [1/2, 1) (the means, std, v and r do not depend
 * on their scale): sw is scaled back and is infinite where the sum is
 * beyond the range.
 *
 * Light observations beside very heavy ones: where a weight lies below
 * DBL_MIN times the sum of those before it, f = w / (sw + w) underflows,
 * and g is formed as w (sw / (sw + w)) instead, so that the sums of
 * squares keep the light observations' share: rows (0, 0), (1, 1),
 * (2, -1) of weights 1e200, 1e-150, 1e-150 give r = -1/sqrt(10) and std
 * 2.24e-175 and 1.41e-175 (their variances, 5e-350 and 2e-350, lie below
 * the range and are 0). With weights entering scaled, such a g comes from
 * the weights as passed and each term is scaled after its product, and
 * where the second pass runs it brings each variable up as far as the
 * bound of its sum of squares allows (the sum below 2^1000, the values
 * below 2^990). Where the variance leaves the normal range, std is formed
 * from S_kk and 1/(sw - 1), each scaled by an even power of two. Over
 * 1,800 random cases of 3 to 8 rows of three variables at scales from
 * 1e-200 to 1e200, with weights from 1e-300 to 1e308 (one heavy beside
 * light ones, or spread over the range), std came within 1.5e-13 relative
 * and r within 5.5e-15 of 40-digit values from the exact sums wherever std
 * lies within 1e-300 to 1e300 (before, 448 of the 1,800 standard
 * deviations of the first 600 cases were off by more than 1e-12, up to all
 * their digits, often with success reported). A subnormal weight enters with its own fewer digits (1e-310
 * beside 1e200: 4.4e-14 of std).
 *
 * A NaN or infinite value of a variable (in an observation of positive
 * weight) makes its mean, std and every element of v and r in its row and
 * column NaN, except that r is 0 against a variable of zero variance; the
 * other results are unaffected.
 *
 * @param n  the number of observations, n >= 2.
 * @param m  the number of variables, m >= 1.
 * @param x  the data, n by m, row stride tdx (observation i, variable j at
 * x[i*tdx + j]); read only.
 * @param tdx  the row stride of x, tdx >= m.
 * @param sx  m entries: variable j is selected when sx[j] > 0, left out
 * when 0; or null to select all. p is the number selected; the results
 * describe the selected variables numbered 0 to p - 1 in column order.
 * @param wt  n finite weights, each >= 0, or null for unit weights.
 * @param[out] sw  the sum of the weights (n without weights).
 * @param[out] wmean  p means.
 * @param[out] std  p standard deviations.
 * @param[out] r  p by p, row stride tdr: the correlation matrix, both
 * triangles.
 * @param tdr  the row stride of r, tdr >= m (m, not p).
 * @param[out] v  p by p, row stride tdv: the variance-covariance matrix,
 * both triangles.
 * @param tdv  the row stride of v, tdv >= m (m, not p).
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing is written after these):
 * ZE_INT_ARG_LE (limit "1") when n <= 1; ZE_INT_ARG_LT (limit "1") when
 * m < 1; ZE_2_INT_ARG_LT when tdx < m, then when tdv < m, then when
 * tdr < m; ZE_ALLOC_FAIL; ZE_NEG_WEIGHT when a weight is negative, NaN or
 * infinite; ZE_NEG_SX when an element of sx is negative; ZE_POS_SX when none is
 * positive. Then: ZE_SW_LT_ONE when the sum of the weights is at most 1.0
 * (1.0 included): sw and wmean are written, std, r and v are not (with no
 * positive weight wmean holds observation 0). ZE_VAR_EQ_ZERO when a
 * selected variable has a zero sum of squares about its mean: every result
 * is written, that variable has std 0, its row and column of v zero and
 * its row and column of r zero, its diagonal element included.
 *
 * Accuracy, against the direct two-pass formulas in 40-digit arithmetic
 * over tests/data/moments_regression_reference.txt (made by
 * tests/data/moments_regression_reference.py): sw and the means within
 * 2e-15 relative. The deviations are taken from the running means and
 * carry their rounding, and the running sums gather it over the
 * observations, so with c = 1 + |mean_k| / std_k + |mean_l| / std_l the
 * error of v[k][l] grows with n: against the exact moments of the data as
 * stored, over standard normal columns about 0 and about 10, weighted or
 * not, n = 1e2 to 1e5 (tools/measurements/covariance_figure.py), v[k][l]
 * within 0.5 eps sqrt(n) c std_k std_l (eps = 2^-52; the worst measured
 * 0.42 eps sqrt(n): 2.9 eps c at n = 100, 13 at 1e3, 34 at 1e4, 57 at
 * 1e5, that is 1.3e-14 relative),
 * and r[k][l] within 0.4 eps c (9e-17 c) at every n there. On the small
 * samples of the reference table (up to 40 rows, c up to 1e4 for a
 * variable of 1e4 + N(0, 1) values) v and r are within 4e-16 c.
 */
ZOR_API void g02bxc(Integer n, Integer m, const double x[], Integer tdx, const Integer sx[], const double wt[],
                    double *sw, double wmean[], double std[], double r[], Integer tdr, double v[], Integer tdv,
                    ZorError *fail);

/** Which straight line a simple regression fits: y = a + b x about the
 * mean (a constant term is fitted), or y = b x through the origin about
 * zero. */
typedef Integer Zor_RegressAbout;
/** Values of Zor_RegressAbout. */
enum { Zor_AboutMean = 0, Zor_AboutZero = 1 };

/**
 * The least-squares straight line through n pairs (x[i], y[i]), with or
 * without a constant term and with optional weights: the coefficients,
 * their standard errors, the coefficient of determination, the residual
 * sum of squares and its degrees of freedom.
 *
 * W = sum w (n without weights; an observation of weight 0 enters no sum).
 * About the mean, with xbar and ybar the weighted means, the centred sums
 * Sxx = sum w (x - xbar)^2, Syy = sum w (y - ybar)^2 and
 * Sxy = sum w (x - xbar)(y - ybar) (formed after the means, in a second
 * pass); about zero the plain sums Sxx = sum w x^2, Syy = sum w y^2,
 * Sxy = sum w x y. Then b = Sxy / Sxx, a = ybar - b xbar,
 * rss = sum w (y - a - b x)^2, rsq = (Syy - rss) / Syy (about zero the
 * uncentred coefficient), s2 = rss / df,
 * err_b = sqrt(s2 / Sxx) and err_a = sqrt((1/W + xbar^2 / Sxx) s2).
 * df = n - 2 about the mean and n - 1 about zero without weights,
 * W - 2 and W - 1 with them. Allocates nothing and keeps nothing between
 * calls (re-entrant).
 *
 * Residuals that cancel. Each residual (y - a) - x b carries up to 2^-53 of
 * the terms t = |y - a| + |x b| that cancel in it, and rss so up to
 * 2^-52 sqrt(T rss), with T = sum w t^2. Where T exceeds 2^32 rss (the
 * terms more than 2^16 times the residuals in the mean square, so that rss
 * could lose more than 2^-36 of itself: x far from the origin beside a
 * small spread, a line through Unix times, data on a line up to their own
 * rounding), rss is formed again: the residuals at a and b are carried in
 * double-double, each rounded once, and their part along the model's
 * columns (what the rounding of a and b puts there: their weighted mean
 * m, and g (x - xbar) with g = sum w (x - xbar)(e - m) / Sxx; about zero
 * g x only) is taken out before they are squared. That is the
 * least-squares rss of the data to a few units in its last place (a line
 * through Unix times with residuals of 1e-7 gave rss 5.8e-5 off by the
 * plain sum, data on a line up to their rounding 19 times the exact), and
 * err_a, err_b and rsq follow it. Elsewhere rss is the plain sum, within
 * 2^-36 relative beside the rounding of its n terms.
 *
 * Where a mean or one of the sums overflows, or Sxx or Syy falls below
 * DBL_MIN / eps (with weights: below W DBL_MIN / eps) or to 0 from values
 * that vary, the data being finite, the sums and results are formed from x
 * and y scaled by powers of two that bring their largest magnitudes into
 * [1/2, 1), and scaled back: data near either end of the range give the
 * results of the same data at unit scale, scaled (a result beyond the
 * range overflows). Weights whose sum W exceeds 2^1020 enter scaled by the
 * even power of two that brings the largest into [1/4, 1): a, b and rsq do
 * not depend on their scale, rss, df and the errors are scaled back (rss
 * and df are infinite where they are beyond the range, the errors still
 * formed). Where s2 / Sxx, or the product under the root of err_a, leaves
 * the normal range (x and y of very different scales), the root is formed
 * from its factors scaled by powers of two.
 *
 * Mixed scales: far points in x fix the slope alone, and the sums lose the
 * rest: a = ybar - b xbar cancels to nothing (the mean sits among or next
 * to the far points, the more so where they are heavy), and the residuals
 * of the far points carry the rounding of b x, which can exceed all the
 * others hold (x = 1, ..., 5 beside 1e12 of weight 100, beside 1e15 twice,
 * beside 1e20 and -1e20, or beside 1e300). Likewise weights of which the
 * largest exceeds 2^53 times the smallest positive one: the heavy
 * observations' residuals carry roundings that, weighted, exceed what the
 * light ones hold. a, b and rss are then the least-squares values of the
 * data as given, formed from the exact sums W, sum w x, sum w y,
 * sum w x^2, sum w x y and sum w y^2 and the exact 2 by 2 determinants
 * they give (in a fixed point wide enough for any product of three
 * doubles), each quotient to 2^-100 before its rounding; err_a, err_b and
 * rsq take Sxx, Syy and xbar from the sums as above. That route is taken,
 * with the distances of the x of positive weight from the observation
 * nearest the origin in x (about zero: from the origin), where the
 * farthest exceeds 2^(k + 26) with 2^k the binary bound of the median
 * distance (the ceil(N/2)-th smallest of the N, from 2^(k-1) to 2^k);
 * where the distances fall into two groups, every one of the far group
 * more than 2^26 times every one of the near group (or, the near group
 * holding that observation's x alone, 2^26 times its |x|); where the
 * observation of the largest w (x - xbar)^2 (about zero w x^2) lies
 * farther out than 2^26 times the spread of the others (about zero:
 * their largest |x|; the spread must not be 0); where the weights
 * span more than 2^53; or, about the mean, where the x (or the y) of
 * positive weight differ only in their last bits: they vary, but by no
 * more than 2^-26 of the largest |x| (|y|). The mean of such values
 * rounds by as much as a good part of their spread (x = 3 nine times
 * beside 3 + 1 ulp: onto 3, which made Sxx ulp^2 for 0.9 ulp^2), so there,
 * and where the weights span more than 2^53, Sxx, Syy and xbar are formed
 * about one observation first (that of the largest weight, unweighted the
 * first) and then about the mean of the differences from it (exact for
 * values that differ only in their last bits). Over 1,530 random cases
 * of such x (at 0.1, -0.7, 3, 1e5, -7.3e10, 1e-200 and 1e250, 5 to 200
 * observations, with and without weights) and 864 of such y, a, b and
 * rss came out as the exact values rounded, err_a, err_b and the
 * leverages within 3e-15 relative and rsq within 3e-15; with x just
 * beyond 2^-26 of the largest |x| apart (by the sums; 1,286 random cases
 * at the same points, 5 to 200 observations, with and without weights,
 * |b x| from 1 to 1e12 times the residuals), a came within 1.2e3 units in
 * the last place of the largest |b x| and b within 1.5e-13 relative, rss
 * within 2.9e-13 relative, rsq 2.9e-13 and the errors 1.4e-13 (where the
 * residuals cancel, rss is formed as above: by the plain sum rss came
 * 7e-5 off, the errors 3.5e-5, rsq 9.5e-9), and the leverages within
 * 3.1e-7 (the rounding of the mean, some 2^-26 of the spread, carried
 * into the deviations). Over 300 lines through Unix times (x from 1.7e9, 1 to 60 s
 * apart, 5 to 200 observations, residuals from 1e-8 to 1), a and b came
 * within 1.3e-14 relative, rss 1.1e-15, rsq 1.6e-15 and the errors 6.8e-15
 * (rss 2.5e-2 off before). Over 8,000 random cases with one to three far
 * points from 1e6 to 1e300 (of unit weight or up to 1000 times the
 * others', on one side or both, about the mean and about zero), and 200
 * with weights in ratios from 2^54 to 2^300 or drawn from 1e-8 to 1e8 at
 * x = 1e5 + i/4, a, b and rss came within 2e-16 relative of exact
 * rational arithmetic wherever this route was taken (13 of the 8,000, a
 * far point within the thresholds, went by the sums and lost up to 3.8e-9
 * of a). Within the thresholds the sums lose up to 2^26 units in the last
 * place of the largest |b x| in a (2e-6 relative for a = -0.001 beside
 * y = 4e8 at x = 2e8).
 *
 * A NaN or an infinity in x or y of an observation that counts makes a,
 * b, the errors, rsq and rss NaN (df is still formed).
 *
 * @param mean  Zor_AboutMean or Zor_AboutZero.
 * @param n  the number of observations: n >= 2 about the mean, n >= 1
 * about zero.
 * @param x, y  the n observations; read only.
 * @param wt  n finite weights, each >= 0, or null for an unweighted fit; at
 * least 2 (about the mean) or 1 (about zero) must be positive.
 * @param[out] a  the intercept; about zero not written (it keeps what the
 * caller left).
 * @param[out] b  the slope.
 * @param[out] err_a  the standard error of a; about zero not written.
 * @param[out] err_b  the standard error of b.
 * @param[out] rsq  the coefficient of determination.
 * @param[out] rss  the residual sum of squares.
 * @param[out] df  the residual degrees of freedom.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing is written after these): ZE_BAD_PARAM
 * ("mean") when mean is another value; ZE_INT_ARG_LT (limit "1" about
 * zero, "2" about the mean) when n is too small; ZE_NEG_WEIGHT when a
 * weight is negative, NaN or infinite; ZE_WT_LOW when too few weights are
 * positive; ZE_X_OR_Y_IDEN when Sxx or Syy is 0 (about the mean all x or
 * all y of positive weight equal, about zero all zero). Equal values are
 * recognised as such: their mean is taken as their common value, whatever
 * the sum divided by W rounds to (0.1 three times sums to
 * 0.30000000000000004). Then, with b, and a about the mean, written,
 * df = 0.0 written, and about zero err_b holding Sxx: ZE_ZERO_DOF_RESID
 * when an unweighted df is 0 (n = 2 about the mean, n = 1 about zero);
 * ZE_SW_LOW when W <= 2.0 about the mean or W <= 1.0 about zero. Warning
 * ZW_RSS_EQ_ZERO when rss is 0.0 (a perfect fit): every result is written,
 * and no success report follows.
 *
 * Accuracy, against the direct formulas in 40-digit arithmetic over
 * tests/data/moments_regression_reference.txt (made by
 * tests/data/moments_regression_reference.py): every result within 2e-15
 * relative, for data near the origin and for x about 1e5 with a spread of
 * 20, whose residuals cancel (rss there came 1e-11 off by the plain sum).
 */
ZOR_API void g02cac(Zor_RegressAbout mean, Integer n, const double x[], const double y[], const double wt[],
                    double *a, double *b, double *err_a, double *err_b, double *rsq, double *rss, double *df,
                    ZorError *fail);

/**
 * The fitted values, residuals and leverages of the least-squares straight
 * line of g02cac, with confidence limits for the mean response and
 * prediction limits for a single new response at each observation.
 *
 * The line and df are those of g02cac; rms = rss / df and s = sqrt(rms).
 * The leverage is hi = (x_i - xbar)^2 / Sxx + 1/W about the mean and
 * hi = x_i^2 / Sxx about zero. With t_m and t_p the deviates of Student's
 * t with df degrees of freedom of central probability clm and clp
 * (g01fbc, and for 0 < df < 1 the same beta route as g01fbc uses for
 * 1 < df < 3): yml, ymu = yhat -+ t_m s sqrt(hi) and
 * yl, yu = yhat -+ t_p s sqrt(hi + 1). The prediction limits take the
 * variance of a new response as s^2 whatever its weight. With weights
 * h[i] = w_i hi (0 for an observation of weight 0, whose limits are still
 * formed from hi); without, h[i] = hi. Allocates nothing and keeps nothing
 * between calls (re-entrant). Data near either end of the range, and
 * weights whose sum exceeds 2^1020, are scaled by powers of two as in
 * g02cac, and a line of mixed scales, or of x or y that differ only in
 * their last bits, is formed exactly as there (rms from its rss;
 * yhat = a + b x and res = y - a - b x each rounded once from a and b
 * carried to 2^-100, so that the residual of a far point does not carry
 * the rounding of b x; hi from xbar and Sxx formed about one observation
 * first where g02cac forms them so), the values in y's
 * units scaled back (with such weights hi is formed in the units of the
 * scaled weights and scaled back, while w_i hi does not depend on their
 * scale). Where the residuals cancel (as in g02cac, with the terms
 * |x b| + |x b + a| that cancel in y - (x b + a)), every res is
 * y - a - b x at the a and b of the line carried in double-double and
 * rounded once, and rms = rss / df with rss formed as g02cac forms it
 * there.
 *
 * A NaN or an infinity in x or y of an observation that counts makes yhat,
 * res, rms and the limits NaN (h, which depends on x alone, stays finite
 * when x is).
 *
 * @param mean  Zor_AboutMean or Zor_AboutZero.
 * @param n  the number of observations: n >= 2 about the mean, n >= 1
 * about zero.
 * @param x, y  the n observations; read only.
 * @param wt  n finite weights, each >= 0, or null for an unweighted fit; at
 * least 2 (about the mean) or 1 (about zero) must be positive.
 * @param clm  the confidence level of the limits for the mean response,
 * 0 < clm < 1.
 * @param clp  the confidence level of the limits for a new response,
 * 0 < clp < 1.
 * @param[out] yhat  n fitted values.
 * @param[out] yml, ymu  n lower and upper limits for the mean response.
 * @param[out] yl, yu  n lower and upper limits for a new response.
 * @param[out] h  n leverages.
 * @param[out] res  n residuals y - yhat.
 * @param[out] rms  the residual mean square.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing is written after these): ZE_BAD_PARAM
 * ("mean") when mean is another value; ZE_INT_ARG_LT (limit "1" about
 * zero, "2" about the mean) when n is too small; ZE_REAL_ARG_GE (limit
 * "1.0") when clm >= 1 or NaN; ZE_REAL_ARG_LE (limit "0.0") when clm <= 0;
 * the same two for clp; ZE_NEG_WEIGHT when a weight is negative, NaN or
 * infinite; ZE_WT_LOW
 * when too few weights are positive; ZE_X_IDEN when Sxx is 0 (about the
 * mean all x of positive weight equal, recognised as in g02cac; about zero
 * all zero). Then, with
 * yhat and res written (rms, h and the limits not): ZE_ZERO_DOF_RESID when
 * an unweighted df is 0; ZE_SW_LOW when W <= 2.0 about the mean or
 * W <= 1.0 about zero. Warning ZW_RMS_EQ_ZERO when rms is 0.0 (every limit
 * equals its fitted value): every result is written, and no success report
 * follows; all y of positive weight equal (about the mean) give b = 0 and
 * a = that value, so every fitted value and limit is it, every residual of
 * positive weight 0, and this warning.
 *
 * Accuracy: h within 1e-13 relative, yhat and res within
 * 1e-13 (|yhat| + s) + 1e-15 (|x b| + |a|), and rms as g02cac's rss, over
 * tests/data/moments_regression_reference.txt; the half-widths of the
 * limits carry the error of the t deviates (g01fbc: 1e-13 for df = 1 and
 * 2, 2e-5 below 3 degrees of freedom, 5e-5 from 3 on, see there; below one
 * degree of freedom measured within 2.1e-6 against scipy from df = 0.1 up).
 * Where the beta route fails (a level so near 1 at a df so far below 1
 * that the beta deviate leaves the normal numbers: a t deviate beyond
 * about 1e150), the deviate is taken as infinite and the
 * limits are infinite, except where s sqrt(hi) is 0, which gives limits
 * equal to the fitted value.
 */
ZOR_API void g02cbc(Zor_RegressAbout mean, Integer n, const double x[], const double y[], const double wt[],
                    double clm, double clp, double yhat[], double yml[], double ymu[], double yl[], double yu[],
                    double h[], double res[], double *rms, ZorError *fail);

/** @} */

/** @name Multiple linear regression
 * @{ */

/** Whether a multiple-regression model has a constant term: with
 * Zor_MeanInclude the constant is parameter 0 (a column of ones, weighted
 * like every other column); with Zor_MeanZero the model has none. */
typedef Integer Zor_IncludeMean;
/** Values of Zor_IncludeMean. */
enum { Zor_MeanInclude = 0, Zor_MeanZero = 1 };

/**
 * Copies a packed upper triangle of order n between two packed orders.
 *
 * By columns, element (i, j), i <= j, sits at j(j+1)/2 + i; by rows at
 * i n - i(i-1)/2 + (j - i). The upper triangle packed by rows is, element
 * for element, the lower triangle of the transpose packed by columns.
 *
 * @param dir  0: in is packed by columns, out receives it packed by rows;
 * 1: in is packed by rows, out receives it packed by columns; any other
 * value copies nothing.
 * @param n  the order; n < 1 copies nothing.
 * @param in  n(n+1)/2 doubles, read only.
 * @param[out] out  n(n+1)/2 doubles; must not overlap in.
 */
ZOR_API void g02aax(Integer dir, Integer n, const double in[], double out[]);

/**
 * Replaces a triangle T of order n, packed by columns, by T^T T in place:
 * U^T U for an upper triangle U (element (i, j), i <= j, at j(j+1)/2 + i),
 * L^T L for a lower triangle L (element (i, j), i >= j, at
 * j n - j(j-1)/2 + (i - j)). The result is symmetric and is returned in the
 * same triangle and packed order.
 *
 * @param uplo  Zor_Upper or Zor_Lower (any value other than Zor_Upper is
 * taken as Zor_Lower).
 * @param diag  Zor_NonUnitDiag: the stored diagonal is used; any other
 * value: T has a unit diagonal, and the stored diagonal is not read (it is
 * overwritten by the result's).
 * @param n  the order; n < 1 does nothing.
 * @param ap  n(n+1)/2 doubles, in and out.
 */
ZOR_API void g02aay(Zor_UploType uplo, Zor_DiagType diag, Integer n, double ap[]);

/**
 * Replaces a triangle T of order n, packed by columns as for g02aay, by its
 * inverse in place, column by column (backward for upper, forward for
 * lower, so each column is formed from the part not yet inverted). A zero
 * diagonal element gives infinities or NaNs; nothing is checked.
 *
 * @param uplo  Zor_Upper or Zor_Lower (any value other than Zor_Upper is
 * taken as Zor_Lower).
 * @param diag  Zor_NonUnitDiag: the stored diagonal is used; any other
 * value: T has a unit diagonal, the stored diagonal is not read and is set
 * to 1.0.
 * @param n  the order; n < 1 does nothing.
 * @param ap  n(n+1)/2 doubles, in and out.
 *
 * Accuracy: inverting twice returns the triangle to within a few units of
 * rounding times its condition number (tested).
 */
ZOR_API void g02aaz(Zor_UploType uplo, Zor_DiagType diag, Integer n, double ap[]);

/**
 * Multiple linear regression: the (weighted) least-squares fit of
 * y = X b + e, with standard errors, covariance matrix, residuals and
 * leverages, by a QR factorisation of the weighted design, and by a
 * singular value decomposition of R where R is too ill-conditioned for
 * the caller's tolerance.
 *
 * The model. Parameter 0 is the constant term when mean is
 * Zor_MeanInclude; then come the columns j of x with sx[j] > 0, in
 * increasing j. Each observation enters multiplied by sqrt(w_i); an
 * observation of weight 0 becomes a row of zeros. neff, the effective
 * number of observations, is the number of positive weights (n without
 * weights).
 *
 * The method. The weighted design Xw (n by ip) is factorised as Q (R over
 * 0), and c, the first ip elements of Q^T yw, is formed. kappa, the product
 * of the Frobenius norms of R and of R^-1 (1/x02amc() where a quotient of
 * the inversion would overflow), decides the road: when kappa tol <= 1
 * (always for tol = 0) the full-rank road solves R b = c and forms the
 * unscaled covariance (R^T R)^-1; otherwise R = U S P^T is decomposed, the
 * rank is the number of leading singular values s_k > tol s_0, and
 * b = P_r S_r^-1 U_r^T c is the minimum-norm solution of the rank-r
 * problem, with unscaled covariance P_r S_r^-2 P_r^T (rank 0 gives b and
 * the covariance zero). Then df = neff - rank, rss is the sum of the
 * squared weighted residuals, cov is scaled by rss/df and se is the square
 * root of its diagonal.
 *
 * Choosing tol. kappa and the singular values are those of R of the
 * columns as given, unscaled: a column far from the origin beside a small
 * spread, next to the constant, or columns of very different magnitudes
 * make kappa large with no dependence among them, and a tol such as 1e-6
 * then drops a direction the data determine, with code 0. A straight line
 * through Unix times (x from 1.7e9, 1 s apart, 20 observations: kappa
 * 5e17) came back with svd TRUE, rank 1, a = 1.2e-16 and b = 2.1e-7 for
 * a = -3533159.1, b = 0.0020783871. Either take tol = 0 where the model
 * is known to be of full rank (the full-rank road keeps what the columns'
 * condition allows: that line came within 1.8e-8 relative), or bring the
 * columns near one another first: centre a column far from the origin
 * (subtract a value near its mean, such as its first value, exactly for
 * such data), and scale columns of very different magnitudes by powers of
 * two (exact); kappa then measures their dependence alone (the line with
 * x less its first value: kappa 22, full rank at tol = 1e-6, b within
 * 2.1e-12 and a = a' - b x0 2.1e-12), and tol says how close to dependent
 * columns may be, say 1e-10 for exact data. Code 0 does not say the fit
 * is of full rank: read svd and rank after every call (rank < ip means
 * the estimates are the minimum-norm solution of a reduced model).
 * examples/regression.c fits x from 1 to 8, then 9, beside the constant
 * (kappa 12 and 13) with tol = 1e-10 and checks that the example's fit is
 * full rank.
 *
 * The response's level. With the mean in the model the response is fitted
 * about its own weighted mean y0 (over the positive weights), and y0 is
 * given back in the estimates, so that neither the residuals nor rss, se
 * and cov carry the rounding of a level far from zero: a constant added to
 * y leaves the residuals, rss, se, cov and h as they were, to rounding, on
 * either road, at full rank and wherever the columns the rank decision
 * drops are exactly dependent. At full rank it moves b[0] by that constant.
 * Below full rank (SVD road) b is the minimum-norm solution of the caller's
 * response. Where the dropped directions are null to working precision (an
 * exact dependence: the indicators of every group beside the mean, a column
 * twice), the model holds the constant column: the residuals are those of
 * the response less y0, and b is (I - V V^T)(b' + y0 e_0), b' the estimates
 * of the response less y0 and V the design's null directions, taken from
 * the decomposition and corrected in two steps against the design as given
 * (R carries the rounding of the factorisation: a singular value of 1.1e-11
 * where SmLs09's design of 18,009 rows is singular). So a constant added to
 * y moves b by that constant times the minimum-norm coefficients of the
 * constant column (in the over-parameterised one-way analysis with k
 * groups, k/(k+1) to the intercept and 1/(k+1) to each group), and x_i b
 * gives the fitted values to the rounding of b (measured within one unit in
 * the last place of the level): rss is that of the b returned. A direction
 * the rank decision drops that is not null (||Xw v|| above 8 eps s_0, a tol
 * that drops part of the data) takes a part of the constant column with it:
 * the rank-r model then does not hold the constant, and its b and residuals
 * (those of b) move with the level as a truncated model's do. NIST SmLs09
 * as a one-way analysis (18,009 responses about 1e12 with a spread of 0.14,
 * the mean and eight group indicators, tol = 0) came within 1e-13 relative
 * of the exact rss and within 1e-13 of the effects, the intercept within
 * the spacing of the doubles at 1e12 (fitted as given: rss 8 times too
 * large, the intercept 45 standard errors off); with the mean and all nine
 * indicators (tol = 1e-10, rank 9 of 10) rss within 1e-14 relative at the
 * level 1e12 and at 0, b within 0.3 eps times the level (see Accuracy).
 * Column 0 of q holds Q^T yw of the response as given all the same: the
 * level changes only its first element, which is put back as c_0 + y0
 * R(0,0). Where the mean is not in the model the response is fitted as
 * given, and a level far from zero beside a small spread costs digits (eps
 * |y| / spread relative in the residuals): where a combination of the
 * columns is constant (indicators of every group), include the mean (the
 * over-parameterised form is served as above), or subtract a value y0 near
 * the mean of y before the fit and add y0 times that combination's
 * coefficients to b afterwards (for indicators, y0 to each).
 *
 * Leverages h_i are the diagonal of the hat matrix of the weighted problem:
 * the squared norm of the first ip (SVD road: rank) elements of row i of Q
 * (of Q times U_r). The first ip columns of Q are formed once, in a
 * workspace of n ip doubles; when that cannot be had, they are taken one
 * row at a time by applying Q^T to each unit vector (the same values up to
 * rounding, in O(n^2 ip) work).
 *
 * The fit arrays, the layout other routines of the chapter read:
 * - q (n by ip+1, row stride tdq): column 0 holds Q^T yw (the first ip
 *   elements are c, the rest the residual part); columns 1 to ip hold the
 *   QR factorisation of Xw as f01qcc leaves it: R in the upper triangle of
 *   rows 0 to ip-1 (R(i, j) at q[i*tdq + j+1]), the Householder vectors
 *   below it.
 * - p (at least ip(ip+2) doubles): p[0..ip-1] the scalars of the
 *   reflections (f01qcc's zeta). After the SVD road p[ip..2ip-1] hold the
 *   singular values of R, decreasing, and p[2ip..] the ip by ip matrix P^T
 *   (row-major, row k the k-th right singular vector) with each row k < rank
 *   divided by s_k.
 * - work (at least ip ip + 5(ip-1) doubles): scratch; after the SVD road
 *   its first ip ip elements hold U (row-major, column k the k-th left
 *   singular vector).
 * - cov (ip(ip+1)/2 doubles): the upper triangle packed by columns,
 *   element (i, j), i <= j, at j(j+1)/2 + i, diagonal j at j(j+3)/2.
 * The sizes of p and work are not checked: providing them is the caller's
 * duty.
 *
 * @param mean  Zor_MeanInclude or Zor_MeanZero.
 * @param n  the number of observations, n >= 2.
 * @param x  the data, n by m, row stride tdx; read only.
 * @param tdx  the row stride of x, tdx >= m.
 * @param m  the number of columns of x, m >= 1.
 * @param sx  m entries: > 0 includes column j in the model, 0 leaves it out,
 * negative is an error; null includes every column (as m ones would).
 * @param ip  the number of parameters: 1 if the mean is included, plus the
 * number of positive sx[j]; 1 <= ip <= neff.
 * @param y  n values of the dependent variable; read only.
 * @param wt  n weights, each >= 0, or null for an unweighted fit.
 * @param[out] rss  the residual sum of squares of the weighted problem.
 * @param[out] df  the residual degrees of freedom, neff - rank.
 * @param[out] b  ip estimates, in model order.
 * @param[out] se  ip standard errors.
 * @param[out] cov  the covariance matrix of the estimates, packed as above.
 * @param[out] res  n weighted residuals sqrt(w_i)(y_i - x_i b), zero up to
 * rounding for observations of weight 0. Used as scratch until formed.
 * @param[out] h  n leverages, zero up to rounding for weight 0.
 * @param[out] q  n by ip+1, row stride tdq, as above.
 * @param tdq  the row stride of q, tdq >= ip+1.
 * @param[out] svd  TRUE when the SVD road was taken; set FALSE first of all.
 * @param[out] rank  the rank of the fitted model (ip on the full-rank road).
 * @param[out] p  as above.
 * @param tol  the tolerance of the rank decision, tol >= 0; 0 always takes
 * the full-rank road, and tol >= 1 on the SVD road gives rank 0. Judged
 * against R of the columns as given: see "Choosing tol" above.
 * @param work  as above.
 * @param fail  the error record, or null.
 *
 * Codes, in check order: ZE_INT_ARG_LT when n < 2, m < 1, ip < 1;
 * ZE_2_INT_ARG_LT ("n", "ip") when ip > n, ("tdx", "m") when tdx < m,
 * ("tdq", "ip+1") when tdq < ip+1; ZE_REAL_ARG_LT (limit "0.0e0") when
 * tol < 0; ZE_BAD_PARAM ("mean"); ZE_REAL_ARG_LT (limit "0") naming the
 * first negative weight as wt[  i] (res may then hold square roots of the
 * weights before it); ZE_INT_ARG_LT (limit "0") naming the first negative
 * element as sx[  j] (cov is zero then); ZE_BAD_SX_OR_IP when ip differs
 * from the number of model columns or exceeds neff. Only svd (FALSE) is
 * written before the weight check.
 * Then, with q and p[0..ip-1] holding the QR factorisation:
 * ZE_ALLOC_FAIL when a workspace of the condition estimate or of an
 * application of Q cannot be had, or, below full rank with the mean, the
 * workspace of the dropped directions ((ip - rank)(ip + 1) elements)
 * (other outputs are not meaningful);
 * ZE_SVD_NOT_CONV when the decomposition of R fails (svd TRUE, cov zero, res
 * scratch; b, se, h, rss, df and rank not meaningful), or ZE_ALLOC_FAIL when
 * it fails for want of memory (same state; a box "Error found during call
 * to f02syc from f02wuc" may be shown by the decomposition);
 * ZE_ZERO_DOF_RESID when df = 0: b, h, rank and df are valid, rss and res
 * are zero, cov is unscaled (R^T R)^-1 or its SVD counterpart, se is not
 * written.
 *
 * Accuracy: against numpy's pseudo-inverse of the weighted design over
 * tests/data/multiple_regression_reference.txt (made by
 * tests/data/multiple_regression_reference.py; full-rank, weighted with
 * zero weights, a duplicated column with tol = 1e-10, no constant), b,
 * se, cov, res, h and rss agree within 1e-12 relative to their scale.
 * Against the exact one-way analyses of NIST SmLs08 and SmLs09 with and
 * without weights (tests/data/far_anova_reference.txt, made by
 * tests/data/far_anova_reference.py): rss within 1e-13 relative, the
 * effects within 1e-13, se within 2e-12 relative and the residuals within
 * 5e-12 (beside a spread of 0.14; reflections over 18,009 rows). Below
 * full rank with the mean, against exact minimum-norm fits
 * (tests/data/rank_deficient_far_reference.txt, made by
 * tests/data/rank_deficient_far_reference.py: SmLs09 and SmLs08 with the
 * mean and all nine indicators, at 1e12 and less it, with and without
 * weights; five groups at 1e9 so; a column about 30 twice beside the mean,
 * responses about 1e9): rss within 1e-12 relative (measured 1e-14), se
 * within 2e-12 relative, b within twice eps times the level plus 1e-12 of
 * the fitted values' spread, the two coefficients of a duplicated column
 * equal within 4 eps, and x_i b on the exact fitted values within 4 eps
 * times the level.
 */
ZOR_API void g02dac(Zor_IncludeMean mean, Integer n, const double x[], Integer tdx, Integer m, const Integer sx[],
                    Integer ip, const double y[], const double wt[], double *rss, double *df, double b[],
                    double se[], double cov[], double res[], double h[], double q[], Integer tdq,
                    Zor_Boolean *svd, Integer *rank, double p[], double tol, double work[], ZorError *fail);

/** @} */

/** @name Updating a regression fit
 * @{ */

/** Whether g02dcc adds an observation to a fit (Zor_AddObservation) or
 * removes one from it (Zor_DeleteObservation). */
typedef Integer Zor_ObservUpdate;
/** Values of Zor_ObservUpdate. */
enum { Zor_AddObservation = 0, Zor_DeleteObservation = 1 };

/**
 * Adds one observation to, or removes one from, the triangular factor R and
 * the vector c = Q^T y of a regression fit held in q (as g02dac leaves it),
 * by plane rotations, and updates the residual sum of squares.
 *
 * The observation's model row v is 1.0 (when mean is Zor_MeanInclude) then
 * x[(ix-1) tdx + j] for each j with sx[j] > 0, in increasing j; with a
 * weight w, v and y are multiplied by sqrt(w). Adding: R becomes the
 * triangular factor of R stacked on v^T, c is carried along and rss grows
 * by the square of the new residual part. Deleting: R is downdated by v
 * (g02dcz), c with it, and rss shrinks by the square of the removed part.
 * Only rows 0 to ip-1 of q are used; the fit can afterwards be estimated by
 * g02ddc. Workspace: 3 ip doubles.
 *
 * @param update  Zor_AddObservation or Zor_DeleteObservation.
 * @param mean  Zor_MeanInclude or Zor_MeanZero.
 * @param m  the number of columns of x, m >= 1.
 * @param sx  m entries: sx[j] > 0 selects column j (zero and negative
 * values leave it out); null selects every column (as m ones would).
 * @param q  ip by ip+1, row stride tdq: c in column 0, R in the upper
 * triangle of columns 1 to ip; in and out.
 * @param tdq  the row stride of q, tdq >= ip+1.
 * @param ip  the number of parameters, ip >= 1.
 * @param x  nr by m data, row stride tdx; only row ix-1 is read.
 * @param nr  the number of rows of x, nr >= 1.
 * @param tdx  the row stride of x, tdx >= m.
 * @param ix  the row of x holding the observation, counted from 1:
 * 1 <= ix <= nr.
 * @param y  the observation's dependent variable.
 * @param wt  the observation's weight (>= 0), or null for weight 1.
 * @param rss  the residual sum of squares, >= 0; in and out.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing changed after them): ZE_INT_ARG_LT when
 * m < 1, ip < 1; ZE_2_INT_ARG_LT ("tdq", "ip+1"); ZE_INT_ARG_LT when
 * nr < 1; ZE_2_INT_ARG_LT ("tdx", "m"); ZE_INT_ARG_LT when ix < 1;
 * ZE_2_INT_ARG_GT ("ix", "nr"); ZE_REAL_ARG_LT (limit "0.0e0") when
 * rss < 0; ZE_BAD_PARAM ("mean"), ("update"); ZE_ALLOC_FAIL;
 * ZE_IP_INCOMP_WITH_SX when ip is not the number of model columns;
 * ZE_REAL_ARG_LT ("wt", limit "0.0") when the weight is negative. A zero
 * weight changes nothing and succeeds. Deleting: ZE_MAT_NOT_UPD when a
 * diagonal element of R is exactly 0 or the row cannot be removed
 * (||R^-T v|| >= 1): q and rss unchanged. ZE_RSS_NOT_UPD when the removed
 * square exceeds rss (possible through rounding when rss is near zero): R
 * and c are downdated and rss is set to 0.0.
 *
 * Accuracy: adding an observation and deleting it again restores R^-1 c
 * and rss to within 1e-12 relative on the tests' well-conditioned fits;
 * updated fits agree with fits from scratch to the same order.
 */
ZOR_API void g02dcc(Zor_ObservUpdate update, Zor_IncludeMean mean, Integer m, const Integer sx[], double q[],
                    Integer tdq, Integer ip, const double x[], Integer nr, Integer tdx, Integer ix, double y,
                    const double *wt, double *rss, ZorError *fail);

/**
 * Downdates the upper triangular R of order n by the row alpha x^T: R
 * becomes the triangle R1 with R1^T R1 = R^T R - alpha^2 x x^T, by solving
 * R^T s = alpha x and a sequence of plane rotations (the method of
 * Cholesky downdating). Reports nothing.
 *
 * @param n  the order; n >= 0.
 * @param alpha  the multiplier of the row.
 * @param x  the row: element k at x[k incx].
 * @param incx  the stride of x (not 0).
 * @param r  n by n, row stride tdr >= max(1, n): R in the upper triangle;
 * in and out. The strict lower triangle is not referenced.
 * @param tdr  the row stride of r.
 * @param[out] c, s  n doubles: the rotations used (a rotation maps (u, v)
 * to (c u + s v, c v - s u)).
 * @param[out] rho  sqrt(1 - ||s||^2) on success. When ||s|| >= 1 the row
 * cannot be removed: rho receives -||s|| and R is unchanged.
 */
ZOR_API void g02dcz(Integer n, double alpha, const double x[], Integer incx, double r[], Integer tdr, double c[],
                    double s[], double *rho);

/**
 * The estimates, their standard errors and covariance matrix, the residual
 * sum of squares and the degrees of freedom of a fit held in q (as g02dac
 * leaves it, possibly changed by g02dcc, g02dec or g02dfc), by the
 * full-rank or the singular-value road of g02dac with the same rank
 * decision by tol. Computes neither residuals nor leverages.
 *
 * On the SVD road U is formed in a workspace of the routine and lost at
 * return (g02dgc with svd TRUE needs the work array of g02dac). Workspace:
 * ip ip + 5(ip-1) doubles.
 *
 * Below full rank c is taken apart as c'' + t R e0 with t = c_0 / R00 (R e0
 * = R00 e0 is the first column of the design; with the mean, t is about
 * the level of the response): b and the part of c beyond the rank are
 * those of c'', and t is put back along the rank-r model as g02dac puts
 * back its level, (I - V V^T) t e0 into b with V the rows of P^T beyond the
 * rank, t s_k P^T(k, 0) into the part beyond the rank along a dropped
 * direction k that is not null. A dropped direction counts as null to
 * working precision where s_k <= 8 eps sqrt(n) s_0, the rounding R carries
 * from reflections of n rows. So a response far from zero carries neither
 * its rounding into b nor, along a null direction, the rounding of R times
 * the level into rss: on g02dac's fits with the mean (NIST SmLs09 with all
 * nine indicators at 1e12, a column twice at 1e9, weighted with zeros) rss
 * and se agree with the exact ones within 1e-12 and 2e-12 relative.
 *
 * b below full rank far from zero: b is the minimum-norm solution of R and
 * c at rank r, and R is the design's factor only to its rounding. Where
 * the design has exact null directions, those of R lie off them by about
 * the rounding of R over the gap, up to 8 eps sqrt(n) s_0 / s_(r-1)
 * (s_(r-1) the least singular value kept), and the level turns that into
 * b: b may lie off the design's minimum-norm solution by up to
 * |t| 8 eps sqrt(n) s_0 / s_(r-1) (2-norm), mostly along the null
 * directions. What the design determines (the fitted values, b_0 + b_k of
 * a one-way layout, the sum of the coefficients of a column given twice)
 * is held to the rounding of the level where the null directions have no
 * part along e0, and to t times the rounding of R over the gap where they
 * have; how b shares out what the design leaves open is not held. R alone
 * does not say more: a column 0, 1, .., 39 given twice beside the mean and
 * a third column (n = 40, s_0 = 203, s_2 = 3.2) has the null direction
 * (0, 1, 0, -1)/sqrt(2), while the column and its copy, reduced by
 * different reflections, differ in R by up to 2.8e-14, and R's own null
 * direction has 5.4e-15 along e0; at t = 1e9, 1e12 and 1e15 the two
 * coefficients come as 0.0330995 and 0.0330937, 0.03601 and 0.03018,
 * 2.947 and -2.880 where each is 0.0330964 (0.0334802 at 1e15), their sum
 * within 2e-14 relative (the figure above: 7.1e-4, 0.71, 710). The exact
 * minimum-norm solution of R and c as held at 1e12 gives 0.0369 and
 * 0.0293. NIST SmLs09 with all nine indicators (18,009 rows) at 1e12: b
 * 0.081 off in 2-norm (6e-13 relative to the effects of about 1e11), the
 * cell sums up to 0.052 off (the figure 0.75). At a level near zero b agrees
 * with the exact one within 2.3e-12 relative on these fits. g02dac, which
 * has the design, takes its null directions from the design itself and
 * gives the exact split.
 *
 * n is the number of observations in the fit, rss given or computed, and
 * df = n - rank; it is never inferred from the values in q, which cannot
 * tell an observation of weight 0 from one whose model row and response
 * are 0.0 (a blank through the origin). With rss computed, rows ip to n-1
 * of column 0 are summed, so those rows must hold the residual part of
 * every observation in the fit. How to call it:
 * - After g02dac without weights (or all weights positive), possibly
 *   changed by g02dec or g02dfc: n = g02dac's n, with the rss the last
 *   routine returned or rss computed.
 * - After a weighted g02dac with zero weights: n = the number of positive
 *   weights (g02dac's df + rank), with the rss that g02dac, g02dec or
 *   g02dfc returned. rss can be computed instead only where every
 *   observation of weight 0 stands after all the others in g02dac's data
 *   (in q such a row then stays 0.0 and lies beyond row n-1). Passing
 *   g02dac's n there counts the observations of weight 0 in df; passing
 *   the positive weights with rss computed and zero weights among the
 *   others leaves residuals out of rss.
 * - After g02dcc: n = the number of observations now in the fit, with the
 *   rss g02dcc returned; the rows of q beyond ip-1 do not hold the
 *   observations g02dcc added or removed, so rss is not to be computed.
 * An rss of exactly 0.0 (an exact fit, as g02dcc or g02dac may return it)
 * asks for rss to be computed: from a q whose rows ip to n-1 are 0.0 (q
 * built up by g02dcc from zeros, or g02dac's exact fit) it comes out 0.0
 * again, df is n - rank and the routine succeeds with se 0. Where q's
 * rows ip to n-1 still hold a residual part that g02dcc has since made
 * obsolete, set their column 0 to 0.0 before passing an rss of 0.0.
 *
 * @param n  see above; n >= ip.
 * @param ip  the number of parameters, ip >= 1.
 * @param q  n by ip+1, row stride tdq: c in column 0, R in columns 1 to
 * ip; rows ip to n-1 are read only when rss is computed.
 * @param tdq  the row stride of q, tdq >= ip+1.
 * @param rss  in: the residual sum of squares to use, or a value <= 0.0 to
 * have it computed (the sum of the squares of q[i][0], i = ip to n-1, plus
 * on the SVD road the squares of the part of c beyond the rank); out: the
 * value used.
 * @param[out] df  n - rank.
 * @param[out] b  ip estimates.
 * @param[out] se  ip standard errors.
 * @param[out] cov  the covariance matrix, ip(ip+1)/2 doubles, upper
 * triangle packed by columns.
 * @param[out] svd  TRUE when the SVD road was taken.
 * @param[out] rank  the rank of the model.
 * @param p  ip(ip+2) doubles: p[0..ip-1] are not touched; the SVD road
 * writes the singular values and the scaled P^T from p[ip] on, as g02dac.
 * @param tol  the tolerance of the rank decision, tol >= 0.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing written after them): ZE_INT_ARG_LT when
 * n < 1, ip < 1; ZE_2_INT_ARG_LT ("n", "ip") when n < ip, ("tdq", "ip+1");
 * ZE_REAL_ARG_LT (limit "0.0e0") when tol < 0; ZE_ALLOC_FAIL (also for the
 * condition estimate's workspace and, with svd TRUE, the decomposition's);
 * ZE_SVD_NOT_CONV when the decomposition fails (svd TRUE; b, cov, df and
 * rank not written). ZE_DOF_LE_ZERO when df < 1: b, rank, df, rss and the
 * unscaled cov are written, se is not meaningful.
 */
ZOR_API void g02ddc(Integer n, Integer ip, const double q[], Integer tdq, double *rss, double *df, double b[],
                    double se[], double cov[], Zor_Boolean *svd, Integer *rank, double p[], double tol,
                    ZorError *fail);

/**
 * Adds an independent variable to a fit held in q: the new column, weighted
 * by sqrt(w_i), becomes column ip+1 of q, is multiplied by Q^T and reduced
 * by one more Householder reflection, which is also applied to column 0;
 * the caller then has a fit of ip+1 parameters, the new one last.
 *
 * With ip = 0 q's column 0 holds the raw dependent variable, which is
 * weighted here as well, so a model can be built variable by variable from
 * nothing.
 *
 * @param n  the number of observations, n >= 1.
 * @param ip  the number of parameters of the fit, 0 <= ip < n.
 * @param q  n by ip+2, row stride tdq; in and out.
 * @param tdq  the row stride of q, tdq >= ip+2.
 * @param p  the reflector scalars p[0..ip-1] (read); p[ip] receives the
 * new one (0.0 when none is formed).
 * @param wt  n weights (>= 0), or null.
 * @param x  the new variable, n values.
 * @param[out] rss  the residual sum of squares of the new fit.
 * @param tol  the size below which the new column is taken as lying in the
 * space of the others, tol > 0.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing changed after them): ZE_INT_ARG_LT when
 * n < 1, ip < 0; ZE_2_INT_ARG_GE ("ip", "n") when ip >= n; ZE_2_INT_ARG_LT
 * ("tdq", "ip+2"); ZE_REAL_ARG_LE (limit "0.0") when tol <= 0;
 * ZE_REAL_ARG_LT naming the first negative weight as wt[  i] (limit
 * "0.0"); all weights are checked before anything is written. Then
 * ZE_ALLOC_FAIL when the application of Q^T cannot have its workspace, and
 * ZE_NVAR_NOT_IND when the part of the new column orthogonal to the others
 * is at most max(tol, eps |its leading element|), always when ip = n-1:
 * p[ip] = 0.0, column ip+1 holds Q^T times the weighted variable and must
 * not be used, rss is not written.
 */
ZOR_API void g02dec(Integer n, Integer ip, double q[], Integer tdq, double p[], const double wt[],
                    const double x[], double *rss, double tol, ZorError *fail);

/**
 * Deletes the independent variable indx (counted from 1) from a fit held
 * in q: the columns of R after it move one place left, the deleted column
 * goes last, and plane rotations restore the triangle, applied to c as
 * well; the rotated-out element of c is added to rss. The fit then has
 * ip-1 parameters (R in columns 1 to ip-1, c in rows 0 to ip-2 of column
 * 0); column ip holds the deleted variable's transformed column.
 * Workspace: 2 ip doubles.
 *
 * @param ip  the number of parameters, ip >= 1.
 * @param q  ip by ip+1, row stride tdq; in and out.
 * @param tdq  the row stride of q, tdq >= ip+1.
 * @param indx  the parameter to delete, 1 <= indx <= ip.
 * @param rss  the residual sum of squares, >= 0; in and out.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing changed after them): ZE_INT_ARG_LT when
 * ip < 1; ZE_2_INT_ARG_LT ("tdq", "ip+1"); ZE_INT_ARG_LT when indx < 1;
 * ZE_2_INT_ARG_GT ("indx", "ip"); ZE_REAL_ARG_LT (limit "0.0") when
 * rss < 0; ZE_ALLOC_FAIL; ZE_DIAG_ELEM_ZERO naming as q[ j][j+1] the first
 * zero diagonal element R(j, j), j = indx to ip-1: every one is tested
 * before anything moves, so q and rss are unchanged.
 */
ZOR_API void g02dfc(Integer ip, double q[], Integer tdq, Integer indx, double *rss, ZorError *fail);

/**
 * Fits a new dependent variable with the factorisation of an existing fit
 * of g02dac: the estimates, their standard errors, the residuals and the
 * residual sum of squares, and the covariance matrix rescaled by the ratio
 * of the new residual sum of squares to the old (the residual degrees of
 * freedom are those of the existing fit).
 *
 * Where the fit has the mean (the first column of the factorised design is
 * exactly sqrt(w_i), 1 without weights: the first reflection formed again
 * from that column reproduces R00, p[0] and the reflection's elements in q
 * bit for bit, as for g02dac with the mean, a column of ones given as data,
 * or g02dec adding a column of ones first), the response is fitted about
 * its weighted mean y0, as g02dac fits its own: sqrt(w_i)(y_i - y0) is
 * multiplied by Q^T, b_0 gains y0 (at rank 0 the residuals take the
 * level), and c_0 in q is made that of the response itself; so c and the
 * residuals do not carry the rounding of a level far from zero. A first
 * column that is only near that (a constant 1 + 1e-13 in a model without
 * the mean) is fitted as given, as g02dac fits it. Below full rank y0 is
 * put back along the rank-r model as g02ddc puts back its t (the dropped
 * directions are the rows of P^T beyond the rank in p; one is null where
 * s_k <= 8 eps sqrt(n) s_0): rss and se as g02dac's; b is held as
 * g02ddc's is below full rank far from zero (g02dgc too has R and not
 * the design): it may lie off the design's minimum-norm solution by up to
 * |y0| 8 eps sqrt(n) s_0 / s_(r-1) in 2-norm, the same figures measured
 * (a column twice at 1e12: 0.03601 and 0.03018 for 0.0330964 each).
 *
 * @param n  the number of observations, n >= ip.
 * @param wt  n weights (>= 0), or null; the weights of the existing fit.
 * @param rss  in: the residual sum of squares of the existing fit, > 0;
 * out: that of the new one.
 * @param ip  the number of parameters, ip >= 1.
 * @param rank  the rank of the existing fit: ip when svd is FALSE,
 * 1 <= rank <= ip otherwise.
 * @param cov  the existing covariance matrix (packed as g02dac's); out:
 * rescaled.
 * @param q  n by ip+1, row stride tdq, as g02dac left it; column 0 is
 * replaced by Q^T times the new weighted variable.
 * @param tdq  the row stride of q, tdq >= ip+1.
 * @param svd  whether the existing fit took the SVD road.
 * @param p  as g02dac left it: the reflector scalars and, with svd, the
 * scaled P^T from p[2ip].
 * @param y  the new dependent variable, n values.
 * @param[out] b  ip estimates.
 * @param[out] se  ip standard errors.
 * @param[out] res  n weighted residuals.
 * @param work  as g02dac left it (with svd, U in its first ip ip doubles).
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing changed after them): ZE_INT_ARG_LT when
 * ip < 1; ZE_2_INT_ARG_LT ("n", "ip") when n < ip; ZE_INT_ARG_LE (limit
 * "0") when rank < 1; ZE_SVD_RANK_NE_IP when svd is FALSE and rank differs
 * from ip; ZE_SVD_RANK_GT_IP when svd is TRUE and rank > ip;
 * ZE_2_INT_ARG_LT ("tdq", "ip+1"); ZE_REAL_ARG_LE (limit "0.0e0") when
 * rss <= 0; ZE_REAL_ARG_LT naming the first negative weight as wt[  i]
 * (limit "0"); all weights are checked before anything is written. Then
 * ZE_ALLOC_FAIL when an application of Q cannot have its workspace (column
 * 0 of q may be changed, the other outputs are not meaningful).
 */
ZOR_API void g02dgc(Integer n, const double wt[], double *rss, Integer ip, Integer rank, double cov[], double q[],
                    Integer tdq, Zor_Boolean svd, const double p[], const double y[], double b[], double se[],
                    double res[], const double work[], ZorError *fail);

/** @} */

/** @name Constrained estimates, estimable functions and influence statistics
 * @{ */

/**
 * Constrained estimates of a rank-deficient fit: turns the minimum-norm
 * estimates of a fit by singular value decomposition (g02dac or g02ddc with
 * svd TRUE and rank ip - iconst) into the estimates that satisfy the
 * iconst constraints c^T b = 0, b_c = b - P0 (c^T P0)^-1 c^T b, with their
 * covariance matrix s M (A^T A) M^T, M = I - P0 (c^T P0)^-1 c^T, where
 * s = rss/df, A is the first rank rows of the scaled P^T (so A^T A is the
 * unscaled covariance of the fit) and the columns of P0 are the last
 * iconst rows of P^T (the null space of the design). The rank is not
 * checked. The fitted values X b are unchanged.
 *
 * @param ip  the number of parameters, ip >= 1.
 * @param iconst  the number of constraints, 1 <= iconst < ip.
 * @param p  as the fit left it: the scaled P^T, ip by ip with row stride
 * ip, from p[2 ip].
 * @param c  ip by iconst, row stride tdc: the constraints, one per column
 * (sum over l of c[l][k] b[l] = 0).
 * @param tdc  the row stride of c, tdc >= iconst.
 * @param b  ip doubles: the minimum-norm estimates in, the constrained
 * estimates out.
 * @param rss  the residual sum of squares of the fit, > 0 and finite.
 * @param df  its residual degrees of freedom, > 0 and finite.
 * @param[out] se  ip standard errors of the constrained estimates (0.0
 * where the variance is not positive).
 * @param[out] cov  their covariance matrix, ip(ip+1)/2 doubles, upper
 * triangle packed by columns as g02dac's.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing written after them): ZE_INT_ARG_LT when
 * ip < 1; ZE_INT_ARG_LE (limit "0") when iconst < 1; ZE_2_INT_ARG_LT
 * ("tdc", "iconst"); ZE_2_INT_ARG_GE ("iconst", "ip") when iconst >= ip;
 * ZE_REAL_ARG_LE (limit "0.0") when rss <= 0, NaN or infinite, then when
 * df <= 0, NaN or infinite (the code stands also for a value that is not
 * finite: an infinite rss or df gives no standard errors). Then
 * ZE_ALLOC_FAIL, and ZE_MAT_NOT_FULL_RANK naming c when c^T P0 is singular
 * (to working precision, see g02dkz) or too ill-conditioned for the refined
 * solve (the constraints do not fix the null space); b, se and cov are then
 * unchanged.
 *
 * Accuracy: on a one-way analysis of variance of 12 observations in three
 * groups, estimates, standard errors and covariance agree with an
 * independent closed-form computation within 1e-12 relative.
 */
ZOR_API void g02dkc(Integer ip, Integer iconst, const double p[], const double c[], Integer tdc, double b[],
                    double rss, double df, double se[], double cov[], ZorError *fail);

/**
 * The computation of g02dkc without checks or reports. With layout 0 the
 * scaled P^T is read from p[2 ip] with row stride ip (as g02dkc passes it);
 * a non-zero layout t reads it from p[0] with row stride t (t >= ip).
 * Workspace: two pieces of 2k^2 + 2ip^2 + k ip + 4k doubles, k = iconst,
 * and that of f04aec.
 *
 * @param ip, iconst, c, tdc, b, se, cov  as for g02dkc (assumed valid).
 * @param p  the fit array holding the scaled P^T, placed by layout.
 * @param layout  0, or the row stride of P^T starting at p[0].
 * @param s  the residual mean square rss/df that scales the covariance.
 * @param[out] status  0 on success; 51 (ZE_ALLOC_FAIL) when a workspace
 * cannot be had; otherwise the code of the failed solve of
 * (c^T P0) X = [c^T b | c^T] (ZE_SINGULAR or ZE_ITER_FAIL_CONV), ZE_SINGULAR
 * also when c^T P0 is singular to working precision (a row of
 * W = (c^T P0)^-1 c^T, which does not depend on the scale of c, has an
 * absolute sum of at least 1/(ip x02ajc())). On any non-zero status b, se
 * and cov are unchanged.
 */
ZOR_API void g02dkz(Integer ip, Integer iconst, const double p[], Integer layout, const double c[], Integer tdc,
                    double b[], double s, double se[], double cov[], Integer *status);

/**
 * Estimable functions of a fit by singular value decomposition: decides
 * whether F = f^T b is estimable, that is whether f has no component in
 * the null space of the design (||P0^T f|| < tol, P0 the last ip - rank
 * rows of the scaled P^T), and if so gives its estimate f^T b, standard
 * error sqrt(f^T V f) (V the covariance matrix of the fit) and t statistic.
 *
 * @param ip  the number of parameters, ip >= 1.
 * @param rank  the rank of the fit, 1 <= rank <= ip.
 * @param b  ip estimates of the fit.
 * @param cov  their covariance matrix, ip(ip+1)/2 doubles packed as
 * g02dac's.
 * @param p  as the fit left it: the scaled P^T, ip by ip with row stride
 * ip, from p[2 ip] (not read when rank = ip).
 * @param f  ip coefficients of F.
 * @param[out] est  TRUE when F is estimable.
 * @param[out] stat  the estimate of F (0.0 when not estimable).
 * @param[out] se_stat  its standard error (0.0 when not estimable).
 * @param[out] t_stat  stat / se_stat (0.0 when not estimable).
 * @param tol  the tolerance of the test; <= 0.0 selects sqrt(x02ajc()),
 * about 1.05e-8.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing written after the first three):
 * ZE_INT_ARG_LT when ip < 1, rank < 1; ZE_2_INT_ARG_GT ("ip", "rank") when
 * rank > ip. ZE_RANK_EQ_IP when rank = ip is a notice reported before the
 * computation, which goes on: est is TRUE and all statistics are computed;
 * no success report follows. Then ZE_ALLOC_FAIL (nothing written) and
 * ZE_STDES_ZERO when f^T V f <= 0: est is TRUE, stat holds f^T b, se_stat
 * the non-positive variance, t_stat is not written (after ZE_RANK_EQ_IP
 * both are reported and the record ends with ZE_STDES_ZERO).
 */
ZOR_API void g02dnc(Integer ip, Integer rank, const double b[], const double cov[], const double p[],
                    const double f[], Zor_Boolean *est, double *stat, double *se_stat, double *t_stat, double tol,
                    ZorError *fail);

/**
 * The computation of g02dnc without checks or reports. Workspace: ip
 * doubles.
 *
 * @param ip, rank, b, cov, f, est, stat, se_stat, t_stat, tol  as for
 * g02dnc (assumed valid).
 * @param p  the fit array holding the scaled P^T, placed by layout.
 * @param layout  0 reads P^T from p[2 ip] with row stride ip; a non-zero
 * t from p[0] with row stride t (t >= ip).
 * @param[out] status  0; 51 (ZE_ALLOC_FAIL) when the workspace cannot be
 * had (nothing else written); 295 (ZE_STDES_ZERO) when f^T V f <= 0, the
 * outputs as g02dnc leaves them then.
 */
ZOR_API void g02dnz(Integer ip, Integer rank, const double b[], const double cov[], const double p[],
                    Integer layout, const double f[], Zor_Boolean *est, double *stat, double *se_stat,
                    double *t_stat, double tol, Integer *status);

/**
 * Influence statistics of residuals of a fit of ip parameters to n
 * observations. With d = n - ip, v = rms (1 - h_i) and q = res_i^2 / v,
 * row i of infl holds the standardised residual r = res_i / sqrt(v), the
 * studentised (deleted) residual t = r sqrt((d-1)/(d-q)), Cook's distance
 * h_i q / ((1 - h_i) ip) and Atkinson's T sqrt(h_i/(1-h_i)) sqrt(d/ip) t.
 * A zero residual gives a zero row whatever h_i is.
 *
 * @param n  the number of observations of the fit, n > ip + 1.
 * @param ip  the number of parameters, ip >= 1.
 * @param nres  the number of residuals given, 1 <= nres <= n.
 * @param res  nres residuals.
 * @param h  their leverages, 0 < h[i] < 1 (not read for a zero residual).
 * @param rms  the residual mean square of the fit, > 0.
 * @param[out] infl  nres rows of 4 doubles, as above.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (nothing written after them): ZE_INT_ARG_LT when
 * ip < 1; ZE_2_INT_ARG_LE ("n", "ip+1") when n <= ip + 1; ZE_REAL_ARG_LE
 * (limit "0.0e0") when rms <= 0; ZE_INT_ARG_LT when nres < 1;
 * ZE_2_INT_ARG_LT ("n", "nres") when nres > n. Then, row by row, the rows
 * before the failing one written: ZE_REAL_ARG_LE (limit "0.0e0") or
 * ZE_REAL_ARG_GE (limit "1.0e0") naming h[ i] when h[i] is not in (0, 1);
 * ZE_RESID_LARG naming res[ i] when q >= d (the residual is too large for
 * rms).
 *
 * Accuracy: within 1e-13 relative of the textbook formulas evaluated
 * independently on the fit of g02dkc's accuracy note.
 */
ZOR_API void g02fac(Integer n, Integer ip, Integer nres, const double res[], const double h[], double rms,
                    double infl[], ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G02_H */
