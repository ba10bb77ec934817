/** @file
 * Chapter g01: probabilities of the common distributions and the normal
 * deviate.
 *
 * The beta and gamma probabilities (g01eec, g01efc) and the t, chi-squared
 * and F probabilities (g01bcc, g01ebc, g01ecc, g01edc), the standard normal
 * deviate (g01cec) and the bivariate normal probability (g01hac). g01eec is
 * the engine of the t and F probabilities; three auxiliaries (g01bjw,
 * g01bju, g01bjv) serve it when both beta parameters exceed 10. The
 * deviates (quantiles) of the beta, gamma, t, chi-squared and F
 * distributions (g01fec, g01ffc, g01fbc, g01fcc, g01fdc), and the summary
 * statistics of a sample (mean, standard deviation, skewness, kurtosis,
 * extremes; g01aac). The normal probabilities themselves are s15abc and
 * s15acc (chapter s).
 *
 * Every documented routine takes a ZorError* last (null allowed). It clears
 * the record's code (at entry or after its argument checks, as each routine
 * says), tests its arguments in the order listed under Codes and reports the
 * first that fails; a NaN argument that a check guards is reported by the
 * first check naming it, with that check's code. A routine that returns a
 * value returns 0.0 after an argument error. A normal return reports
 * success (code 0, the handler called) when a record was passed; a failure
 * of the computation is reported instead, and the outputs are still set.
 * Arguments no check guards give whatever the arithmetic gives.
 *
 * Accuracy figures are the largest errors measured against 40-digit mpmath
 * values over tests/data/g01_distributions_ref.txt (made by
 * tests/data/g01_distributions_ref.py), the table named below, and for
 * g01ecc, g01efc and g01edc also over the random sweeps of
 * tests/data/g01_tails_sweep_ref.txt (made by
 * tests/data/g01_tails_sweep_ref.py).
 */
#ifndef ZORVANE_G01_H
#define ZORVANE_G01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The probability a distribution routine returns: the lower tail
 * P(X <= x), the upper tail P(X >= x), and for Student's t only the
 * two-sided significance level P(|T| >= |t|) and the central probability
 * P(|T| <= |t|). Each routine accepts its own subset of the values. */
typedef Integer Zor_Tail;
/** Values of Zor_Tail. */
enum { Zor_TailLower = 0, Zor_TailUpper = 1, Zor_TailTwoSided = 2, Zor_TailCentral = 3 };

/**
 * The beta distribution: P(X <= x), its complement and the density at x,
 * for X beta-distributed with parameters a and b.
 *
 * A series by Soper's reduction formula for the tail on the near side of
 * the mean (the arguments are exchanged, x for 1 - x and a for b, when
 * x (a + b) > a), multiplied by x^a (1 - x)^(b-1) / B(a, b) formed as a
 * logarithm (through g01bjw when both parameters exceed 10).
 *
 * @param x  the point, 0 <= x <= 1.
 * @param a, b  the parameters, 0 < a, b <= 1e6.
 * @param tol  the relative accuracy asked for; a value outside
 * [10 eps, 1) (eps = x02ajc()), NaN included, is replaced by 10 eps.
 * @param[out] p  P(X <= x).
 * @param[out] q  1 - p.
 * @param[out] pdf  the density at x; 0.0 at x = 0 and x = 1 whatever a and
 * b (also where the true density is infinite or 1/B(a, b)).
 * @param fail  the error record, or null; its code is cleared at entry.
 *
 * Codes, in check order (p, q and pdf are left unwritten):
 * ZE_REAL_ARG_LT when x < 0 or NaN; ZE_REAL_ARG_GT when x > 1;
 * ZE_REAL_ARG_LE when a <= 0 or NaN, else when b <= 0 or NaN;
 * ZE_REAL_ARG_GT (limit "1.0e6") when a > 1e6, else when b > 1e6.
 * Then, with the outputs set: ZE_RES_NOT_ACC when the series cannot meet
 * tol but its term has fallen below eps times the sum;
 * ZE_PROBAB_CLOSE_TO_TAIL when x^a (1 - x)^(b-1) / B(a, b) underflows
 * (below x02amc()) and with it the tail the series computes (p, or q when
 * the arguments were exchanged): that tail is 0.0, the other 1.0, and pdf
 * is 0.0. Where the smaller parameter of that orientation is at most 1/2
 * the prefactor can underflow while the tail does not (both parameters
 * tiny, so that 1/B(a, b) is near a b / (a + b), or a subnormal one); the
 * tail is then formed as below and reported only when it is itself below
 * x02amc().
 * The logarithm of the prefactor is formed from the log-gamma function
 * while the larger parameter is below 200 or both exceed 10 (then from
 * g01bjw); where the larger is at least 200 and the smaller at most 10,
 * from terms that stay small: -ln Gamma(m) + m ln n and the logarithm of
 * Gamma(n + m) / (Gamma(n) n^m) (m the smaller, n the larger parameter)
 * from Stirling's series, with ln(1 - x) as log1p(-x), in place of
 * log-gamma terms as large as ln Gamma(1e6) = 1.3e7 that cancel to a few
 * units (with them the smaller tail was up to 7.9e-8 relative off there,
 * pdf 3.5e-9).
 * Accuracy, measured over the table (a, b from 0.05 to 1e6) with tol = 0:
 * the tail the series computes, and pdf, within 4e-13 relative for
 * parameters up to 100; where both exceed 10, 5.4e-13 up to 1e4 and 5e-11
 * up to 1e6 (g01bjw); with the larger from 1000 to 1e6 and the smaller at
 * most 10, 2e-13 with success (also over tests/data/g01_large_shape_ref.txt,
 * a parameter from 1e-3 to 10 beside one from 1e3 to 1e6, both tails
 * included: 6.6e-14, pdf 6.6e-14). Where a small parameter with a large one
 * makes a series of up to millions of terms (the point beyond the small
 * parameter's mean, farther than the power series below reaches), which
 * reports ZE_RES_NOT_ACC at tol = 0, within 2e-10 (measured 4.8e-11, at
 * 1e6; 5e-12 up to 1e5). On both sides of the change of form (a parameter
 * from 1e-3 to 10 beside one from 30 to 3000, 199.9, 200, 999, 999.999,
 * 1000 and 1000.001 among them, both orders, points from 1e-12 / n to
 * 60 / n from the small parameter's end on both sides of its mean, tails
 * down to 1e-300; tests/data/g01_border_ref.txt) p and q are each within
 * 1e-12 relative of mpmath, the smaller tail included: measured 3.3e-13
 * below 1000 and 5.5e-13 from 1000 on, with ZE_RES_NOT_ACC or without
 * (the smaller tail was up to 1.8e-10 off with success below 1000, where
 * the log-gamma form served up to 999.999, and 1.1e-10 with
 * ZE_RES_NOT_ACC on either side). With tol = 1e-5 within 1.04e-5
 * relative. The series is long when the larger parameter is large and the
 * point near the mean; its length grows with the parameters.
 * When the prefactor underflows the tail is reported without the series.
 * Where the series would run on a point within 2^-10 of 1 (a small
 * parameter beside a larger one, at most 1/2, with the larger one times
 * the distance to 1 at most 1/2), it would need about 36/(1 - x) terms,
 * fall short of ten times the machine precision, and its sum cancel to a
 * few digits when the small parameter is tiny; there the tail is formed
 * from the power series of its complement instead, within 2e-15 relative
 * of mpmath over random such cases (parameters down to 1e-300, distances
 * from 2^-20 down to eps), also where both parameters are tiny, and
 * within 1e-12 between 2^-20 and 2^-10 over the table above. The same
 * power series, in the point or in its distance to 1 whichever is at most
 * 1/2, gives both tails where the parameter on the
 * side of the point is below 2^-20 (then I_x is x^a times nearly 1, and the
 * log-gamma terms of the prefactor cancel), or at most 1/2 with the series'
 * tail above 1/2 (so that 1 minus it, the smaller tail, would carry the
 * error of the larger magnified by their ratio, a factor 160 at a = 1e-3
 * beside 1000); there p and q are each within 1e-13 relative of mpmath,
 * the smaller tail included (x = 1 - 2^-52, a = 1000, b = 1e-12 gives
 * p = 2.856e-11, no longer a difference of numbers next to 1), except
 * where both parameters are tiny: the smaller tail (about b / (a + b) or
 * a / (a + b)) is formed through its logarithm, whose rounding the
 * exponential carries, and is within 6 eps max(1, |ln tail|) relative
 * (eps = 2^-53), more than 1e-13 for tails below about 1e-65: 2.4e-13 at
 * a = 1e-10, b = 1e-300, where p is 1e-290 (measured over a from 1e-100 to 1e-7
 * beside b from 1e-300 to 1e-10, points from 1e-300 to 1 - 2^-52, by
 * tools/generators/beta_tiny_parameters_figure.py against mpmath at 650
 * digits: 5.2 eps max(1, |ln tail|); the larger tail within 1.7e-14). With a
 * parameter between 2^-20 and 1/2 beside one from 1e3 to 1e6 the smaller
 * tail, formed as 1 minus the other where the series reports
 * ZE_RES_NOT_ACC, is within 4.8e-11 relative of mpmath (7.9e-8 with the
 * log-gamma form).
 */
ZOR_API void g01eec(double x, double a, double b, double tol, double *p, double *q, double *pdf,
                    ZorError *fail);

/**
 * The gamma distribution: P(G <= g) or P(G >= g) for G gamma-distributed
 * with shape a and scale b, from the incomplete gamma ratios of s14bac at
 * (a, g / b) to full precision.
 *
 * @param tail  Zor_TailLower or Zor_TailUpper.
 * @param g  the point, g >= 0.
 * @param a  the shape, a > 0.
 * @param b  the scale, b > 0.
 * @param fail  the error record, or null; its code is cleared after the
 * argument checks.
 * @return the probability; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_BAD_PARAM ("tail") when tail is another value;
 * ZE_REAL_ARG_LT when g < 0 or NaN; ZE_REAL_ARG_LE when a <= 0 or NaN, else
 * when b <= 0 or NaN. ZE_ALG_NOT_CONV (with 600 iterations) when s14bac did
 * not converge; the value it left is returned.
 * Accuracy: relative, set by the rounding of the exponent
 * a ln(g/b) - g/b - ln Gamma(a + 1), whose terms grow with the shape,
 * where g/b lies outside [0.7 a, 1.4 a] or a < 20 (inside, for a >= 20,
 * s14bac's uniform expansion serves): where the probability exceeds
 * 1e-300, within 2e-13 for shapes up to 10, 4e-12 up to 1000 and 5e-11
 * beyond. Measured 6.5e-14, 1.5e-12 and 3.0e-11 over the sweep of
 * tests/data/g01_tails_sweep_ref.txt (shapes 0.05 to 1e6), the last at
 * shape 1.2e4, beyond which tails outside that band lie below 1e-300;
 * 4.6e-13 over the table (shapes 0.1 to 1000).
 */
ZOR_API double g01efc(Zor_Tail tail, double g, double a, double b, ZorError *fail);

/**
 * The logarithm of the beta density for large parameters,
 * ln(x^(a-1) (1 - x)^(b-1) / B(a, b)).
 *
 * Written from the remainders of Stirling's formula (g01bjv) and the
 * logarithms of x (a + b) / a and (1 - x)(a + b) / b, each formed as
 * ln(1 + t) with t >= 0 (g01bju), so that no large terms cancel. It serves
 * g01eec when a > 10 and b > 10; it checks nothing and takes no record.
 *
 * @param x  the point, 0 < x < 1.
 * @param a, b  the parameters, meant for a, b > 10 (at least > 0).
 * @param[out] out  the logarithm of the density.
 * Accuracy: within 2.3e-13 absolute over the table for a + b up to 2e3,
 * 2.8e-11 up to 2e6 (the rounding of x a, amplified by a - 1).
 */
ZOR_API void g01bjw(double x, double a, double b, double *out);

/**
 * ln(1 + t): t RC((1 + t/2)^2, 1 + t) with Carlson's RC (s21bac) for
 * t < 1, the logarithm of 1 + t from t = 1 up.
 *
 * @param t  the argument, t > -1 (t <= -1 is outside the domain: s21bac
 * then reports through a null record).
 * @return ln(1 + t); 0.0 at t = 0.
 * Accuracy: within 2.2e-16 relative over the table (-0.9 to 1e6).
 */
ZOR_API double g01bju(double t);

/**
 * The remainder of Stirling's formula plus ln sqrt(2 pi z):
 * ln Gamma(z + 1) + z - z ln z.
 *
 * For z <= 2 formed as written with s14abc; beyond, seven terms of
 * Stirling's series in 1/z plus 0.5 ln(2 pi z).
 *
 * @param z  the argument, z >= 0.
 * @return the value; 0.0 at z = 0.
 * Accuracy: within 2.3e-16 absolute for z <= 2 and z >= 10 over the table
 * (z up to 1e7); for 2 < z < 10 the seven terms of the series leave up to
 * 4e-7 (3e-7 just above 2). g01bjw calls it only from z = 10 up.
 */
ZOR_API double g01bjv(double z);

/**
 * The chi-squared distribution with an integer number of degrees of
 * freedom: P(X >= x).
 *
 * For n < 120 the exact finite sum (with one normal probability for odd n);
 * for n >= 120 Wilson and Hilferty's normal approximation.
 *
 * @param x  the point, x >= 0.
 * @param n  the degrees of freedom, n >= 1.
 * @param fail  the error record, or null; its code is cleared after the
 * argument checks.
 * @return the upper tail probability; 1.0 at x = 0; 0.0 after an argument
 * error.
 *
 * Codes, in check order: ZE_INT_ARG_LT when n < 1; ZE_REAL_ARG_LT when
 * x < 0 or NaN.
 * Accuracy: for n < 120 within 5.1e-14 relative over the table where the
 * result exceeds 1e-300; for n >= 120 the approximation's own error, up to
 * 2.7e-5 absolute over the table (largest at n = 120, up to about 1e-4
 * elsewhere), with large relative errors far in the upper tail.
 */
ZOR_API double g01bcc(double x, Integer n, ZorError *fail);

/**
 * Student's t distribution with df degrees of freedom: the tail chosen by
 * tail at t.
 *
 * For df < 20 through the beta probabilities (g01eec at
 * x = df / (t^2 + df), parameters df/2 and 1/2, tolerance 1e-5); from
 * df = 20 Hill's normal approximation up to |t| = 8 sqrt(df), and beyond
 * it (df up to 2e6; further out the tails underflow) the same beta
 * probabilities to full precision. Hill's approximation: where t^2 / df
 * overflows its one-tail value is 0; past df = 1e20 its factor is 1 to the
 * rounding (formed without the powers of y that would overflow); with
 * df = +Inf it is the normal probability at t. Near t = 0 the central
 * probability (and the two-sided one with it) is formed without the
 * cancellation of 1 - x or 1 - 2p: from I_y(1/2, df/2) at
 * y = t^2 / (t^2 + df) itself where y < 2^-20 (below 2^-60 its first term
 * 2 sqrt(y) / B(1/2, df/2)), or as erf(z / sqrt 2) where Hill's deviate z
 * is below 2^-20; where x underflows (or t^2 overflows) the two-sided
 * probability is the series' first term x^(df/2) / ((df/2) B(df/2, 1/2)),
 * 1/(pi |t|) for df = 1.
 *
 * @param tail  Zor_TailLower, Zor_TailUpper, Zor_TailTwoSided
 * (P(|T| >= |t|)) or Zor_TailCentral (P(|T| <= |t|)).
 * @param t  the point, any double but NaN (-Inf and +Inf give the limits).
 * @param df  the degrees of freedom, df >= 1 (not necessarily an integer).
 * @param fail  the error record, or null; its code is cleared after the tail
 * check.
 * @return the probability; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_BAD_PARAM ("tail") when tail is not one of the
 * four values; ZE_REAL_ARG_LT when df < 1 or NaN; ZE_REAL_ARG_LT naming t
 * (limit "-Inf") when t is NaN (the code stands also for a t that is not a
 * number). The computation reports nothing.
 * Accuracy: for df < 20 about 1e-5 relative (the tolerance; measured
 * within 9.3e-6); from df = 20 with Hill's approximation within 7e-7
 * relative where the probability is above 1e-10 (measured 6.95e-7, at
 * df = 20 and t = 11.6), up to 8e-4 relative below
 * (measured 7.9e-4, next to |t| = 8 sqrt(df)); beyond 8 sqrt(df) within
 * 2e-13 relative (measured 1.9e-13 for df from 20 to 2e6).
 */
ZOR_API double g01ebc(Zor_Tail tail, double t, double df, ZorError *fail);

/**
 * The chi-squared distribution with real degrees of freedom: P(X <= x) or
 * P(X >= x), from the incomplete gamma ratios of s14bac at (df/2, x/2) with
 * tolerance 5e-6.
 *
 * @param tail  Zor_TailLower or Zor_TailUpper.
 * @param x  the point, x >= 0.
 * @param df  the degrees of freedom, df > 0.
 * @param fail  the error record, or null; its code is cleared after the
 * argument checks.
 * @return the probability; 0.0 for the lower and 1.0 for the upper tail at
 * x = 0; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LT when x < 0 or NaN; ZE_REAL_ARG_LE
 * when df <= 0 or NaN; ZE_BAD_PARAM ("tail") when tail is another value.
 * ZE_ALG_NOT_CONV (with 600 iterations) when s14bac did not converge; the
 * value it left is returned.
 * Accuracy: within 1.2e-5 relative where the probability exceeds 1e-300.
 * The series and the continued fraction stop when a term falls below 5e-6
 * of the sum, and the terms left add up to as much as 2.3 times that
 * (ratios up to 0.7): measured 9.6e-6 over the sweep of
 * tests/data/g01_tails_sweep_ref.txt (df 0.02 to 2e6; 9.1e-6 at x =
 * 1149.6, df = 1707.2), 2.2e-6 over the table.
 */
ZOR_API double g01ecc(Zor_Tail tail, double x, double df, ZorError *fail);

/**
 * Snedecor's F distribution with df1 and df2 degrees of freedom:
 * P(F <= f) or P(F >= f).
 *
 * When both degrees of freedom exceed 1e5 Paulson's normal approximation
 * (where both 2 / (9 df) are 0, df infinite or beyond DBL_MAX / 9, F is 1
 * with certainty: the lower tail is 0 below f = 1, 1 above, and both
 * tails are 1/2 at f = 1); when one does (n degrees of freedom, the other
 * m), the chi-squared limit through g01ecc (x = df1 f, or x = df2 / f
 * with the tails exchanged), where that point lies below DBL_MIN its
 * lower tail the first term (x/2)^(m/2) / Gamma(1 + m/2) of its series
 * (formed from logarithms) and the other tail its complement. That limit
 * takes the large side's chi-squared over n as 1, which moves the lower
 * chi-squared tail by x p(x) (m - 2 - x) / (2 n) to first order (p the
 * density); where that term, with |m - 2 - x| taken as at least
 * sqrt(2 m), exceeds 1e-4 of the smaller tail (m large too, or x far in
 * a tail), the beta route below serves while n <= 2e6, and beyond that
 * the term is applied to the smaller tail as a factor exp(term / tail).
 * Otherwise the beta probabilities of g01eec at x = df1 f / (df1 f + df2)
 * with tolerance 5e-6; where 1 minus
 * that point falls below max(df2/2, 1) 1e-8 (or df1 f overflows) the same
 * probabilities at y = df2 / (df1 f + df2) (or df2 / df1 / f) with the
 * parameters exchanged, so that the upper tail keeps its digits. The
 * tail at x (or y) comes instead from its series in logarithms,
 * x^a / (a B(a, b)) (1 + a S) with a = df1/2, b = df2/2, where x lies
 * below DBL_MIN or df1 f is subnormal, and where a parameter is below
 * 2^-17 with its point at most 1/2 and x (a + b) <= a (there the tail is
 * near 1, and g01eec would leave the small one as 1 minus it); the other
 * tail is its complement. When the tail so formed lies below DBL_MIN,
 * ZE_PROBAB_CLOSE_TO_TAIL is reported as g01eec reports it.
 *
 * @param tail  Zor_TailLower or Zor_TailUpper.
 * @param f  the point, f >= 0.
 * @param df1, df2  the degrees of freedom, each > 0.
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the probability; at f = 0, 0.0 for the lower and 1.0 for the
 * upper tail on every route, and at f = +Inf 1.0 for the lower and 0.0
 * for the upper tail; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LE when df1 <= 0 or NaN, else when
 * df2 <= 0 or NaN; ZE_REAL_ARG_LT when f < 0 or NaN; ZE_BAD_PARAM ("tail")
 * when tail is another value. ZE_PROBAB_CLOSE_TO_TAIL when the beta
 * probability is too close to 0 or 1 (the result is still returned: 0.0
 * or 1.0, or where the tail comes from its series a subnormal value and
 * its complement).
 * Accuracy: on the beta route within 5.3e-6 relative (the tolerance;
 * measured within 4.6e-6 over the table, 5.26e-6 over a sweep of f from
 * DBL_TRUE_MIN to DBL_MAX and degrees of freedom from 1e-300 to 1e5, and
 * 5.2e-6 where it stands in for a limit). Where the chi-squared limit is
 * kept, within 1e-4 relative of the smaller tail (measured 9.8e-5 relative
 * and 6.6e-6 absolute over tests/data/g01_tails_sweep_ref.txt, one df
 * from 1e5 to 2e7, the other from 0.5 to 1e5, tails down to 1e-300).
 * Beyond n = 2e6, with the term applied: within 1e-3 relative where the
 * probability exceeds 1e-10 (measured 4.0e-4), growing far out in the
 * tails, where only the order of magnitude holds (59 % at 3.9e-119, m =
 * 9.7e4, n = 2.5e6, where the limit alone gives 5.3e-124). Paulson's
 * approximation is measured within 6.7e-6 absolute; its relative error
 * grows with the distance from the centre (5.6e-5 at 1e-9, 7.4e-3 at
 * 3e-89 with both df at 2e5).
 */
ZOR_API double g01edc(Zor_Tail tail, double f, double df1, double df2, ZorError *fail);

/**
 * The deviate of the standard normal distribution for the lower-tail
 * probability p: the x with P(X <= x) = p.
 *
 * Rational functions of (p - 1/2)^2 for |p - 1/2| <= 0.3, of |p - 1/2| - 0.3
 * up to 0.42 and of sqrt(-2 ln min(p, 1 - p)) beyond.
 *
 * @param p  the probability, 0 < p < 1.
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the deviate; 0.0 exactly at p = 0.5; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LE when p <= 0 or NaN; ZE_REAL_ARG_GE
 * when p >= 1.
 * Accuracy: within 1e-12 relative for 1e-20 <= p <= 1 - 1e-6 (measured
 * 8.7e-13); 1.9e-8 at p = 1e-300.
 */
ZOR_API double g01cec(double p, ZorError *fail);

/**
 * The bivariate normal distribution: P(X <= x, Y <= y) for standard normal
 * X and Y with correlation rho.
 *
 * The product of the marginals at rho = 0, 1/4 + asin(rho)/(2 pi) at the
 * origin, a limit form through erfc at |rho| = 1 and where
 * exp(-(x^2 + y^2 - 2 rho x y) / (2 (1 - rho^2))) underflows, and a
 * fifteen-term series otherwise.
 *
 * @param x, y  the point, any doubles (a NaN gives whatever the arithmetic
 * gives).
 * @param rho  the correlation, -1 <= rho <= 1.
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the probability, never negative; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_GT when rho > 1 or NaN;
 * ZE_REAL_ARG_LT when rho < -1.
 * Accuracy: within 1.31e-10 absolute over the table (|rho| up to 1,
 * points up to 40 from the origin).
 */
ZOR_API double g01hac(double x, double y, double rho, ZorError *fail);

/** @name Deviates of the beta, gamma, t, chi-squared and F distributions
 * @{ */

/**
 * The deviate of the beta distribution: the x in [0, 1] with
 * I_x(a, b) = p, I the regularised incomplete beta function.
 *
 * A start from an approximation of the normal deviate of p (a normal form
 * in the logit of x for a, b > 1, otherwise one of two tail forms chosen by
 * a chi-squared approximation), held inside [sqrt(eps), 1 - sqrt(eps)],
 * then at most 100 Newton steps (P - p) / f(x) against g01eec, each cut by
 * thirds until it is shorter than the last step taken the other way and
 * lands strictly inside (0, 1). It stops when that earlier step, the
 * correction or the change falls below tol' x, and returns the x the last
 * correction was computed at; the correction counts only where the density
 * changes by less than a factor 2 over it (next to an end where the density
 * is infinite, a start at 1 - sqrt(eps) with small parameters, a tiny
 * correction can lie far from the deviate). Where the density underflows and the
 * correction has no size, a step the length of the interval is cut
 * instead. Where p lies within 2^-20 of 1, p - P(x) would be a difference
 * of numbers next to 1 that keeps few digits of the upper tail (none at
 * p = 1 - 2^-53); the start then takes the normal deviate from the upper
 * tail 1 - p (exact there) and the correction (P - p) / f(x) is taken as
 * Q(x) ln((1 - p) / Q(x)) / f(x) from the upper tail Q(x) of g01eec, the
 * same step near the deviate and one that follows the logarithm of the
 * tail far from it (a trial point where Q underflows only sends the next
 * step back; ZE_RES_NOT_ACC if the iteration ends on one).
 * From above, each step leaves x at no less than about (1 - 1/a) x (for
 * a < 1, where the full step would pass 0, a third to two thirds of x), so
 * a deviate orders of magnitude below sqrt(eps) is out of reach of 100
 * steps. Where they end without converging on the lower tail and the
 * tail's leading term x^a / (a B(a, b)) puts the deviate below sqrt(eps),
 * the iteration runs again from x = (p a B(a, b))^(1/a), next to the
 * deviate (the next term is a factor a (1 - b) x / (a + 1) of it).
 * From a start where P exceeds p by many orders of magnitude (a larger a
 * far in the lower tail) the steps gain only about a factor e in P each;
 * where the lower tail's iteration still ends without converging and p is
 * at least the smallest normal number, it runs once more from the start
 * with the correction P ln(P / p) / f(x), a Newton step on ln P, which
 * reaches the deviate in a few steps (g01fec(1e-60, 10, 1.5) ended at
 * 1.5e-5 for 8.77e-7). Its result stands where it converges, with
 * ZE_RES_NOT_ACC judged by the probability at that point alone; otherwise
 * the earlier run's. Results where the first run converged are unchanged
 * by these runs.
 * g01eec holds its tail to a relative tolerance, and the correction divides
 * that error by the density: about tol x / a in x next to the tail of a
 * parameter a below 1 (likewise b), and more with both small near the
 * middle. Where the smaller parameter is below 1/4, g01eec is therefore
 * asked for tol' times it (at least 10 eps); where its series cannot meet
 * that closer figure its values stand, and ZE_RES_NOT_ACC is judged by
 * tol' itself. Even so x keeps only P's relative error over a, at least
 * 10 eps / a. So where a < 1/4 and the x reached lies within the reach of
 * the lower tail's power series (x <= 1/2 and b x <= 1/2), at most 8 Newton
 * steps on ln I_x(a, b) in ln x follow, whatever the iteration's outcome,
 * with ln I_x formed from that series part by part (a ln x,
 * ln Gamma(a + b) - ln Gamma(b), ln Gamma(1 + a) and the logarithm of the
 * sum, none cancelling), so that x keeps a few units of eps (1 + |ln x|);
 * where they converge (a step below 4 eps (1 + |ln x|)) their x is
 * returned with success. Where x <= 1/2 < b x they do not reach: there
 * (a from 0.01 to 0.24 beside b from 2 to 300, p from 0.3 to 0.999;
 * tests/data/g01fec_beyond_series_ref.txt, mpmath at 50 digits) with
 * tol = 0 a success is within 16 eps / a (measured 15.3 eps / a, at
 * a = 0.24, b = 10, p = 0.999) and 51 of the 72 end with ZE_RES_NOT_ACC,
 * within 1e-13 (measured 7.1e-14).
 *
 * @param p  the probability, 0 <= p <= 1; p = 0 and p = 1 are returned as
 * they are.
 * @param a, b  the parameters, 0 < a, b <= 1e6.
 * @param tol  the relative accuracy asked for in x; a value outside
 * (10 eps, 1) (eps = x02ajc()), NaN included, is replaced by 10 eps.
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the deviate; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LT when p < 0 or NaN; ZE_REAL_ARG_GT
 * when p > 1; ZE_REAL_ARG_LE when a <= 0 or NaN, else when b <= 0 or NaN;
 * ZE_REAL_ARG_GT (limit "1.0e6") when a > 1e6, else when b > 1e6. Then:
 * ZE_RES_NOT_ACC when the iteration converged but some call of g01eec fell
 * short of tol' (on the steps on ln P, the call at the converged x; the
 * converged x is returned); ZE_SOL_NOT_CONV when no run converged in 100
 * steps (the last iterate of the run before the steps on ln P is returned;
 * where the deviate or p lies below the smallest normal number, so that no
 * relative tolerance holds, the leading term (p a B(a, b))^(1/a), 0.0
 * where it underflows).
 * Accuracy: within 3.9e-12 relative over tests/data/g01_deviates_ref.txt
 * with tol = 0 (shapes 0.2 to 5000, p from 1e-8 to 1 - 1e-6; 3.2e-11
 * before g01eec formed its prefactor from small terms beside a large
 * parameter); the largest errors come where p is near 1, from the
 * accuracy of g01eec there. A shape from 1.7e-4 to 10 beside one from
 * 1000 to 1e6 (tests/data/g01_large_shape_ref.txt: a from 0.01 to 0.5
 * beside b from 1e3 to 1e5, p from 1e-6 to 0.9, and single cases): with
 * success within tol' plus 4 eps (1 + |ln x|) (the rounding of ln x in
 * a ln x and in g01eec's prefactor, whose terms of the order of a |ln x|
 * cancel to a few units, over a; g01fec(0.3082362115383148, 3.54079,
 * 192506.5, 0) is 15.6 eps off), and outside the reach of the steps on
 * ln I_x with a below 1 within 10 eps / a plus that where larger;
 * measured 7.3e-11 with tol = 1e-10, 5.9e-13 with tol = 1e-12 and
 * 1.1e-13 with tol = 0 (3.2e-12 before those steps, at a = 1.7e-4).
 * These ended with success up to 4.9e-6 relative off
 * (g01fec(0.5, 0.1, 1e6, 1e-12) 1.7e-8), from the log-gamma terms of
 * g01eec's prefactor. Where the deviate lies beyond the small shape's
 * mean (p = 0.9), g01eec's series falls short of ten times the machine
 * precision and the routine reports ZE_RES_NOT_ACC at tol below about
 * 1e-11, within 1e-10 (measured 6.0e-13, b up to 1e5; 7.6e-11 before
 * g01eec took the power series there). On both sides of g01eec's change
 * of form at 200 and of its former one at 1000
 * (tests/data/g01_border_ref.txt: a from 1e-3 to 3.5 beside b = 300,
 * 999.999, 1000 and 3000, p from 1e-6 to 0.97) and with tiny shapes
 * (a from 1e-5 to 3e-3 beside b from 0.5 to 25, deviates from 1e-250 to
 * 0.9) with tol = 0: with success within tol' plus 4 eps (1 + |ln x|)
 * (measured 1.2e-13, at x = 1e-250), with ZE_RES_NOT_ACC (a = 0.1 beside
 * 300 to 3000 at p = 0.97) within 1e-12 (measured 1.9e-13);
 * g01fec(0.9688708782196045, 2.803694806061685e-4, 25.140018463134766, 0)
 * was 4.8e-11 off with success, and a = 1e-5 beside 25.14 up to 8.6e-10.
 * Within 2^-20 of p = 1 (up to p = 1 - 2^-53) within 1e-12 relative of
 * mpmath and of closed forms (a = 1 or b = 1) with tol = 0. With tiny
 * parameters the tolerance now
 * holds where the arithmetic allows: the median of beta(a, a) within
 * 2.5e-6 relative of 1/2 with tol = 5e-6 for a from 0.2 down to 5e-5
 * (1.6e-3 off at a = 5e-4 and 1.4e-2 at 5e-5 before the closer
 * probabilities); where a deviate below 1/2 moves by 1/a times the
 * relative error of P, 10 eps / a is the floor outside the reach of the
 * steps on ln I_x. The tolerance bounds the error relative to x, not to
 * 1 - x: near x = 1 (p near 1 with a small b, or a
 * much larger than b) 1 - x keeps only about tol' / (1 - x) relative
 * accuracy. Far below sqrt(eps) (deviates from 1e-290 to 1e-8, p from
 * 1e-300 to 1e-8, a from 0.05 to 5, b from 0.3 to 100; 1e-12 with a = 0.2,
 * b = 5 ended at 6.4e-44 for 1.4e-61 before the run from the leading
 * term) with success and within 1.1e-13 relative of mpmath with tol = 0
 * for b up to 5, 1.9e-12 with b = 100 (a = 0.05), and within tol with
 * tol = 5e-6 (measured 4.95e-6). Far in the lower tail with a larger a
 * (a from 2 to 1000, b from 0.094 to 100, p from 1e-300 to 1e-20,
 * deviates from 1e-150 to 0.99) within 4.4e-14 relative of mpmath with
 * tol = 0 and within tol with tol = 5e-6. Over a grid of a and b from 1e-3
 * to 1e5 and p from 1e-300 to 1/2, of the cases that ended with
 * ZE_SOL_NOT_CONV at a normal deviate before the steps on ln P all but 251
 * now converge with success (about 120000), within 2.5 tol' of mpmath
 * (5.5e-15 with tol = 0) over a sample of 3300 of them. Those 251, nearly
 * all beside a b above 1000, came from g01eec's log-gamma terms there:
 * over a grid of a and b from 1e-3 to 1e5 (four per decade), p from
 * 1e-300 to 1/2 and tol of 0, 1e-12 and 1e-10, 105 ended so at a normal
 * deviate before g01eec formed that prefactor from small terms and 1 does
 * now; of the 104 that converge, a sample of 26 lies within 7.8e-14 of
 * mpmath.
 * Known limits: cases where g01eec's probabilities keep fewer digits than
 * tol' asks, outside the reach of the steps on ln I_x, end with
 * ZE_SOL_NOT_CONV, their values within 2.7e-8 relative of the deviate (the
 * one such case the grid above left, p = 0.1, a = 0.01, b = 56.2, tol = 0,
 * 1.6e-12 off, now ends with those steps, with success, 4.0e-15 off). A b
 * far below 1 makes g01eec very slow near x = 1, and so this routine.
 */
ZOR_API double g01fec(double p, double a, double b, double tol, ZorError *fail);

/**
 * The deviate of the gamma distribution: the g with P(G <= g) = p for G
 * gamma-distributed with shape a and scale b.
 *
 * It works with ch = 2 g / b, chi-squared on 2a degrees of freedom. Start:
 * (p a 2^a Gamma(a))^(1/a) when a < -0.62 ln p, else for a <= 0.16 a
 * Newton iteration on a rational approximation (at most 1000 passes), else
 * Wilson and Hilferty's cube (with a logarithmic form where it exceeds
 * 4.4 a + 6). Then at most 100 passes of a seven-term Taylor series of the
 * inverse in p - P(a, ch/2) (s14bac), until ch changes by at most tol'
 * relative. Within 2^-20 of p = 1, where p - P keeps few digits of the
 * upper tail (none at 1 - 2^-53), the passes match the upper ratio
 * Q(a, ch/2) to 1 - p instead (exact there), p - P taken as Q - (1 - p).
 * Where the tail at ch lies more than a factor 4 from the one asked for (a
 * poor start, far in the lower tail with a large shape), or the series
 * leaves the positive numbers, a Newton step on the logarithm of that
 * tail in ln ch (held to a factor 16) takes the series' place: the series,
 * whose terms grow like (a t / ch)^k, threw ch far past the deviate there.
 * Where the lower ratio underflows (p below the smallest normal number)
 * the step rests on the estimate (ch/2)^a e^(-ch/2) / (Gamma(a + 1)
 * (1 - r)), r = ch / (2 (a + 1)), and ends with success when the step
 * stands and r^2 <= tol' a (a + 2).
 * The passes leave ch off by P's relative error over a. So where a < 1/4
 * and the deviate reached lies at most 2 b (ch <= 4; the unrefined small-ch
 * start and an end after 100 passes included), at most 8 Newton steps on
 * ln P(a, g/b) in ln g follow, with ln P formed from its power series part
 * by part (a ln(g/b), ln Gamma(1 + a) and the logarithm of the sum, none
 * cancelling), so that g keeps a few units of eps (1 + |ln(g/b)|); where
 * they converge (a step below 4 eps (1 + |ln(g/b)|)) their g is returned
 * with success.
 *
 * @param p  the probability, 0 <= p < 1; p = 0 gives 0.0.
 * @param a  the shape, 0 < a <= 1e6.
 * @param b  the scale, b > 0.
 * @param tol  the relative accuracy asked for; a value outside (50 e, 1),
 * e = max(x02ajc(), 1e-18), NaN included, is replaced by 50 e.
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the deviate; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LT when p < 0 or NaN; ZE_REAL_ARG_GE
 * when p >= 1; ZE_REAL_ARG_LE when a <= 0 or NaN; ZE_REAL_ARG_GT (limit
 * "1.0e6") when a > 1e6; ZE_REAL_ARG_LE when b <= 0 or NaN. Then:
 * ZE_PROBAB_CLOSE_TO_TAIL when the small-ch start underflows (0.0 is
 * returned); ZE_GAM_NOT_CONV when s14bac fails (0.0 is returned; no pass
 * leaves ch outside the positive numbers any more, which was how it was
 * met); ZE_ALG_NOT_CONV (with 100 iterations)
 * after 100 passes (0.5 ch b of the last pass is returned) unless the
 * steps on ln P above converge. When the small-ch start is already below
 * tol', it is returned with success, unrefined unless those steps apply.
 * Accuracy: within 3.9e-12 relative over tests/data/g01_deviates_ref.txt
 * with tol = 0 (shapes 0.05 to 1e5). Within 2^-20 of p = 1 (up to
 * 1 - 2^-53) and far in the lower tail (p down to 1e-300, shapes up to
 * 1e6, where a start off by orders of magnitude ended with ZE_ALG_NOT_CONV
 * and a NaN or with ZE_GAM_NOT_CONV) within 7.4e-14 relative of mpmath
 * with tol = 0. Tiny shapes (tests/data/g01_border_ref.txt: a from 1e-6
 * to 0.03, deviates from 1e-250 to 1, scale 1 and 1/4) with tol = 0: with
 * success within tol' plus 4 eps (1 + |ln(g/b)|) of mpmath (measured
 * 1.0e-13, at g = 1e-250); g01ffc(0.9688677787780762, 6.008507625665516e-5,
 * 1, 0) came back from the small-ch start unrefined 4.6e-11 off
 * (1.4083091426248002e-229; now 7.9e-14), and a = 1e-6 ended 1.7e-9 off.
 * Over a sweep of a from 1e-6 to 0.25 (ten per decade) and p from 1e-300
 * to 1 - 1e-14 with tol = 0 every case ends with success or, where the
 * small-ch start underflows, ZE_PROBAB_CLOSE_TO_TAIL; 282 of them ended
 * with ZE_ALG_NOT_CONV, the passes stopped by the rounding, before the
 * steps on ln P. Known limits: ZE_ALG_NOT_CONV, with a value near the
 * deviate, where p is below the smallest normal number and r above is not
 * small (a large shape: the lower ratio keeps few digits there).
 */
ZOR_API double g01ffc(double p, double a, double b, double tol, ZorError *fail);

/**
 * The deviate of Student's t distribution with df degrees of freedom for
 * the probability p of the tail chosen by tail.
 *
 * The lower-tail probability P is p (Zor_TailLower), 1 - p
 * (Zor_TailUpper), 1 - p/2 (Zor_TailTwoSided, p = P(|T| >= t)) or
 * p/2 + 1/2 (Zor_TailCentral, p = P(|T| <= t)); the deviate is found for
 * pm = min(P, 1 - P) and takes the sign of P - 1/2. df = 2:
 * sqrt(1/(2 pm (1 - pm)) - 2); df = 1: 1/tan(pi pm) (s07aac); 1 < df < 3:
 * from the beta deviate x = g01fec(2 pm, df/2, 1/2, 5e-6) as
 * sqrt((1 - x) df / x), or where x > 1/2 from the deviate
 * y = g01fec(1 - 2 pm, 1/2, df/2, 5e-6) of the complementary problem as
 * sqrt(y df / (1 - y)); df >= 3: Hill's approximation, not refined;
 * df = +Inf: the normal deviate. Where the caller's upper, two-sided or
 * central tail (p, p/2 or (1 - p)/2) is below 2^-20, pm is that tail
 * itself, not 1 - P, which has rounded it to a multiple of 2^-53 (a
 * relative error of eps / pm, 10 % at 1e-15, and 0 below about 5.6e-17);
 * a two-sided p of DBL_TRUE_MIN, whose half underflows, is used as the
 * two-sided probability 2 pm itself.
 * Next to the centre the deviate is made from d = |2P - 1| taken from the
 * caller's p (p itself for the central tail, 1 - p for the two-sided one,
 * |1 - 2p| otherwise), which the rounding of P would spoil: for df = 1
 * tan(pi d / 2) and for df = 2 d sqrt(2 / (1 - d^2)) where d < 1/64; where
 * d < 2^-20, for 1 < df < 3 the complementary deviate g01fec(d, 1/2, df/2,
 * 5e-6) (below 2^-30 the first term d / (2 f(0)) of t's series, f the
 * density), from df = 3 Hill's approximation from the normal deviate's
 * series sqrt(pi/2) d (1 + pi d^2 / 12), and for df = +Inf that series.
 * So the deviate is 0.0 only where P = 1/2 exactly. Far out for
 * 1 < df < 3, where x < 2^-52, the two-sided tail's first term
 * x^(df/2) / ((df/2) B(df/2, 1/2)) is inverted in closed form. For df = 2
 * where 1/(2 pm (1 - pm)) overflows, t = d / sqrt(2 pm (1 - pm)); a
 * deviate beyond DBL_MAX (df = 1 or near it, pm below about 1e-308) is
 * +-Inf.
 *
 * @param tail  Zor_TailLower, Zor_TailUpper, Zor_TailTwoSided or
 * Zor_TailCentral.
 * @param p  the probability, 0 < p < 1.
 * @param df  the degrees of freedom, df >= 1 (not necessarily an integer).
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the deviate; 0.0 exactly where P = 0.5 (d = 0); 0.0 after an
 * argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LE when p <= 0 or NaN; ZE_REAL_ARG_GE
 * when p >= 1; ZE_REAL_ARG_LT when df < 1 or NaN; ZE_BAD_PARAM ("tail")
 * when tail is another value. Then: ZE_SOL_NOT_CONV (1 < df < 3) when
 * g01fec reports any failure (t is made from the x it returned). The
 * pole of tan is never met (pi pm stays below pi/2 (1 - 1/64)), so
 * ZE_SOL_CLOSE_TO_ZERO, which that pole gave with 0.0 for df = 1 and P
 * within about 5e-15 of 1/2, is no longer reported.
 * Accuracy over tests/data/g01_deviates_ref.txt: df = 1 and 2 within 1e-13
 * relative plus the rounding of P where pm is formed from it (up to
 * 1.2e-16 / pm, pm >= 2^-20), and for df = 2
 * just above d = 1/64 up to 3e-13 (the formula's cancellation; measured
 * 2.8e-13 over random d); for 1 < df < 3 within 2e-5 relative (near t = 0
 * too, from the complementary deviate; small upper, two-sided and central
 * tails included, checked against mpmath); from df = 3 the approximation's
 * own error, within 5e-5 relative over the table (measured 4.8e-5) and
 * falling as df grows, but rising to 7.3e-5 (measured over df 12 to 74)
 * just before Hill's switch to his tail series, at a smaller tail pm from
 * about 1e-8 (df 16) to 1e-43 (df 70), on any of the four tails.
 */
ZOR_API double g01fbc(Zor_Tail tail, double p, double df, ZorError *fail);

/**
 * The deviate of the chi-squared distribution with df degrees of freedom:
 * the x with P(X <= x) = p.
 *
 * The gamma deviate g01ffc(p, df/2, 2, 5e-6); beyond df = 1e5 Wilson and
 * Hilferty's df (z sqrt(h) + 1 - h)^3, h = 2/(9 df), z the normal deviate
 * of p.
 *
 * @param p  the probability, 0 <= p < 1; p = 0 gives 0.0.
 * @param df  the degrees of freedom, df > 0.
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the deviate; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LT when p < 0 or NaN; ZE_REAL_ARG_GE
 * when p >= 1; ZE_REAL_ARG_LE when df <= 0 or NaN. Then g01ffc's failures
 * under the same codes: ZE_PROBAB_CLOSE_TO_TAIL (0.0 returned),
 * ZE_ALG_NOT_CONV with 100 iterations (g01ffc's value returned),
 * ZE_GAM_NOT_CONV (0.0 returned); g01ffc's known limits apply (p below
 * the smallest normal number with many degrees of freedom).
 * Accuracy: within 1e-5 relative (the tolerance 5e-6; measured 5.3e-7
 * over tests/data/g01_deviates_ref.txt, 1.7e-6 over random arguments),
 * also within 2^-20 of p = 1 and far in the lower tail (g01ffc).
 * Beyond df = 1e5 the cube's own error, which grows with |z| and falls as
 * df^(-3/2): within (0.28 |z|^3 + 0.5) h^(3/2) relative, h = 2/(9 df),
 * over p from the smallest subnormal number to 1 - 2^-53 (mpmath, df from
 * just above 1e5 to 1e7). Just above 1e5 that is within 2.1e-7 for p from
 * 1e-10 to 1 - 1e-10, 4.3e-7 at p = 1 - 2^-53, but 2.9e-6 at p = 1e-50,
 * 1.6e-5 at 1e-150, 4.7e-5 at 1e-300 and 5.3e-5 at 5e-324; at df = 1e6,
 * 1.6e-6 at 5e-324.
 */
ZOR_API double g01fcc(double p, double df, ZorError *fail);

/**
 * The deviate of Snedecor's F distribution with df1 and df2 degrees of
 * freedom: the f with P(F <= f) = p.
 *
 * From the beta deviate x = g01fec(p, df1/2, df2/2, 5e-6) as
 * f = df2 x / (df1 (1 - x)), or where x > 1/2 from the deviate
 * y of the complementary problem (upper tail p for df2/2, df1/2, that is
 * g01fec(1 - p, df2/2, df1/2, 5e-6), and where p < 2^-20, so that 1 - p
 * would lose p, the same iteration run on the upper tail p itself) as
 * f = df2 (1 - y) / (df1 y), so that f holds the tolerance on both sides
 * (also where the beta deviate's steps from its start ended above 1/2
 * without converging, and steps on the logarithm of its tail found it);
 * when df2 alone exceeds 1e5 the chi-squared
 * deviate x = g01fcc(p, df1) over df1, when df1 alone does df2 over
 * x = g01fcc(1 - p, df2) (for p below 2^-20 the chi-squared deviate whose
 * upper tail is p itself, which 1 - p has rounded). That limit takes the large side's chi-squared
 * over its n degrees of freedom as 1; where the first-order shift this
 * ignores, (x - m + 2) / (2 n) relative with m the other degrees of
 * freedom, exceeds 4e-4 (m large too, or x far in a tail), and where the
 * chi-squared deviate does not converge or 1 - p is 1, the beta route
 * serves while n <= 2e6 (its parameters up to 1e6; there with the beta
 * deviate's tolerance 1e-10, since F lies within a few thousandths of its
 * centre and 5e-6 of x would be much of that); beyond that the shift
 * is applied (the next order is below 1e-4) and the chi-squared failures
 * are passed on as below. When both exceed 1e5 the normal approximation
 * (z sqrt(2 (df1 + df2 - 2) / (df1 (df2 - 4))) + 1) df2 / (df2 - 2)
 * (z = g01cec(p)) where |z| times the root is at most 0.028 (its error
 * about half the square of that), otherwise the beta route while both are
 * at most 2e6, and beyond it or for an infinite df (F is 1 when both are)
 * Paulson's approximation, Wilson and Hilferty's cube on both sides.
 *
 * @param p  the probability, 0 <= p < 1; p = 0 gives 0.0.
 * @param df1, df2  the degrees of freedom, each > 0.
 * @param fail  the error record, or null; its code is cleared at entry.
 * @return the deviate; 0.0 after an argument error.
 *
 * Codes, in check order: ZE_REAL_ARG_LT when p < 0 or NaN; ZE_REAL_ARG_GE
 * when p >= 1; ZE_REAL_ARG_LE when df1 <= 0 or NaN, else when df2 <= 0 or
 * NaN. Then: on the beta route ZE_SOL_NOT_CONV when g01fec reports any
 * failure (f is made from the x it returned) or when f lies beyond the
 * range of the doubles (+Inf, or 0.0, returned), and ZE_PROBAB_CLOSE_TO_TAIL
 * (0.0 returned) when the complementary problem is needed for a p below
 * x02amc(), whose upper tail the beta probabilities cannot resolve; on the
 * chi-squared routes ZE_PROBAB_CLOSE_TO_TAIL (0.0 returned) when g01fcc
 * reports it, or when df1 > 2e6 and p is below half the machine precision
 * so that 1 - p is 1; ZE_GAM_NOT_CONV (0.0 returned) when g01fcc reports
 * it and the large side exceeds 2e6; ZE_SOL_NOT_CONV when g01fcc ran out
 * of passes there (f made from its value as usual, a NaN where that value
 * is one; a chi-squared deviate of 0.0 gives 0.0 when df1 > 1e5).
 * Accuracy over tests/data/g01_deviates_ref.txt: on the beta route within
 * about 1e-5 relative on both sides of x = 1/2, also for p next to 0 on
 * the complementary side and within 2^-20 of 1, and with tiny degrees of
 * freedom where g01fec converges (equal ones from 0.4 down to 1e-4 at
 * p = 1/2, where the deviate is 1: within 3e-6). On the chi-squared and
 * normal routes the limits' own error, within 4e-4 relative where they
 * are kept (the shift, or |z| times the root, below its bound), within
 * 1e-4 where the shift is applied beyond 2e6; the beta route standing in
 * for them within 1e-9 of mpmath (1e5 beside 1.5e5 at p = 1e-10, 2e5
 * beside 2e5 and 2e6 beside 2e6 at p = 1e-300); Paulson's approximation
 * within 2e-8 at p = 1e-10 (2e6 beside 2e6 or 5e5; 4e-11 at 1e6 beside
 * infinity, p = 0.3), its error growing with |z| to 3e-3 at p = 1e-300
 * (2e6 beside 2e6), where beyond 2e6 nothing better is at hand; checked
 * against mpmath and closed forms (df 2 beside up to 1e300 or infinity,
 * p from 1e-300 to 1 - 2^-53).
 * Far in the lower tail with a small df1, where the beta deviate lies far
 * below sqrt(eps) (1e-15 on 0.5 and 4 df gives 3.2768e-60, which ended at
 * 2.5e-33 with ZE_SOL_NOT_CONV), with success and within the beta
 * route's 1e-5 of mpmath (measured 3e-14 from p = 1e-300 to 1e-10, where
 * the iteration starts next to the deviate; 1.6e-6 at p = 1e-8 on 0.4
 * and 10 df); likewise with a larger df1 (1e-60 on 20 and 3 df, 1e-300 on
 * 300 and 9 df, which ended 23 times too large with ZE_SOL_NOT_CONV, and
 * 1e-128 on 1000 and 200 df).
 * Known limits: those of g01fec. ZE_SOL_NOT_CONV where the beta deviate
 * lies below the smallest normal number and g01fec reports it (f from its
 * leading term: 0.0 on the direct side where it underflows, +Inf where the
 * complementary one does), and where f itself lies beyond the range of
 * the doubles: +Inf where the complementary deviate is below
 * df2 / (df1 DBL_MAX) (1 - 2^-53 on 3 and 0.1 df, whose deviate is
 * 7.48e317, from a complementary deviate of 4.46e-320), 0.0 where the
 * direct one times df2 / df1 underflows.
 */
ZOR_API double g01fdc(double p, double df1, double df2, ZorError *fail);

/** @} */

/** @name Summary statistics
 * @{ */

/**
 * The weighted mean, standard deviation, coefficients of skewness and
 * kurtosis, minimum, maximum and sum of weights of a sample, in three
 * passes over the data.
 *
 * Only observations of positive weight count (all of them without
 * weights). With W = sum w and the variance factor r = W / (W^2 - sum w^2)
 * (1/(n - 1) for unit weights): mean = sum w x / W,
 * var = r sum w (x - mean)^2, sd = sqrt(var),
 * skew = r sum w (x - mean)^3 / sd^3 and
 * kurt = r sum w (x - mean)^4 / var^2 - 3.0 (the excess). The first pass
 * takes the extremes; the values are then worked on times 2^-e and the
 * weights times 2^-f, the powers of two that bring the largest |x| and the
 * largest weight into [0.5, 1) (below it when that is a denormal; exact: a
 * power of two changes no bit of a normal number), so that no sum of
 * powers of the deviations or of products of weights overflows or
 * underflows where the statistics are representable. The second pass forms the mean about the first counting
 * value; the third sums the powers of the deviations from it, and the
 * moments about the mean follow from those sums exactly, so that no
 * deviation carries the rounding of the mean. Every sum is carried with
 * its rounding errors, so that neither the length nor the order of the
 * data costs digits. The deviations enter those sums times the power of
 * two that brings the largest into [0.5, 1), and where the weighted sum of
 * squares still falls below 2^-500 (the values that make the spread carry
 * weights light beside the largest: one of 1e100 beside ones), the third
 * pass is made again with the weights times the power of two that brings
 * it near 1; so every observation counts in every moment however light
 * its weight. When the sums of squares come to 0 (all counting values
 * equal), sd, skew and kurt are 0.0 and the call succeeds. Allocates
 * nothing.
 *
 * Scale: the sample times 2^k gives the mean and sd times 2^k and the same
 * skew and kurt, and weights times 2^j the same statistics with wsum times
 * 2^j, bit for bit while the scaled values stay normal and the results
 * representable. What stays out of reach: wsum overflows (Inf) where the
 * weights' sum exceeds the largest double, and sd where the spread does
 * (skew and kurt are still returned); a mean below 2^-1022 times the
 * largest |x| keeps only the absolute accuracy of a denormal number times
 * 2^e (1e308, -1e308 and 0.5 give 1/6 within 2e-15 relative); and weights
 * below 2^-1022 times the largest count with the precision of denormal
 * numbers.
 *
 * A NaN value of positive weight makes mean, sd, skew, kurt, xmin and xmax
 * NaN, with success reported. An infinite value makes the mean that
 * infinity (NaN beside one of the other sign) and sd, skew and kurt NaN.
 * A NaN or infinite weight is refused like a negative one (ZE_REAL_ARG_LT,
 * below).
 *
 * @param n  the number of values, n >= 1.
 * @param x  the n values; read only.
 * @param wt  n finite weights, each >= 0 (0 leaves the value out entirely,
 * from xmin and xmax too), or null for unit weights.
 * @param[out] nvalid  the number of values of positive weight (n without
 * weights).
 * @param[out] mean  the weighted mean.
 * @param[out] sd  the weighted standard deviation.
 * @param[out] skew  the coefficient of skewness.
 * @param[out] kurt  the coefficient of kurtosis, less 3.0.
 * @param[out] xmin  the smallest value of positive weight.
 * @param[out] xmax  the largest value of positive weight.
 * @param[out] wsum  the sum of the weights (n without weights).
 * @param fail  the error record, or null.
 *
 * Codes, in check order: ZE_INT_ARG_LE (limit "0") when n <= 0;
 * ZE_REAL_ARG_LT (limit "0") at the first weight that is negative, NaN or
 * infinite, named "wt[%3ld]" with its 0-based index (wt[  3], wt[1234]);
 * ZE_CASES_ZERO when no weight is positive. After these three nvalid = 0
 * and nothing else is written. ZE_CASES_ONE when exactly one weight is
 * positive (or n = 1 without weights): nvalid = 1, mean = xmin = xmax = its
 * value, wsum = its weight, sd = skew = kurt = 0.0.
 *
 * Accuracy, against the exact moments of the data as stored (rationals)
 * over 1000 random samples (2 to 3000 values, weighted or not, normal,
 * exponential and uniform, from zero to 1e12 from zero with spreads from
 * 1e-3 to 1e3; tools/measurements/moments_exact.py) and over samples far
 * from zero (tests/data/far_moments_reference.txt, made by
 * tests/data/far_moments_reference.py: NIST SmLs09's 18,009 responses
 * about 1e12 with sd 0.137, 10^6 Unix times a millisecond apart, each in
 * three orders): mean within half a unit in its last place plus 2.9e-17 sd
 * (so within 1.2e-16 (|mean| + sd)), sd within 2.1e-16 relative, skew and
 * kurt within 2.2e-15 max(1, |value|), however far the data lie from zero
 * (|mean| / sd up to 1e15 in these), however many and in whatever order;
 * wsum within 1.1e-16 relative. The same figures hold with one weight of
 * 1e20 to 1e300 beside nineteen of 1 (or 1 beside 1e-20 to 1e-300), at 0
 * and at 1e12 (tests/data/heavy_weights/heavy_weight_moments.txt, made by
 * the script beside it). Where a few values lie far out on both
 * sides, so that their cubes cancel in the third moment, the rounding of
 * each cube stays in skew and its error grows with the number of values:
 * with two values at +-pi 1e8 among standard normals, 1.2e-14 at 10^4
 * values, 6.5e-14 at 10^5 and 1.7e-13 at 10^6 (about 2e-16 sqrt(n);
 * the same script).
 */
ZOR_API void g01aac(Integer n, const double x[], const double wt[], Integer *nvalid, double *mean, double *sd,
                    double *skew, double *kurt, double *xmin, double *xmax, double *wsum, ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G01_H */
