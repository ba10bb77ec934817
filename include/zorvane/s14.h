/** @file
 * Chapter s14: the gamma function, its logarithm and the incomplete gamma ratios.
 *
 * Routines that take a ZorError* clear its code at entry, report a
 * rejected argument with the code and text named below, and report success
 * (code 0, with the handler called) when they return normally. A null record
 * is allowed. Accuracy figures are the largest relative errors measured
 * against 50-digit mpmath values over the library's reference tables, in
 * units of 2^-52 (one unit in the last place at 1).
 *
 * A NaN argument, in any position, gives NaN at once, before any range
 * test, and the call counts as a success (code 0, reported as above):
 * both ratios of s14bac are NaN then. A NaN tol is no such argument: it
 * means machine precision, as any tol outside (eps, 1] does.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_S14_H
#define ZORVANE_S14_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The gamma function Gamma(x).
 *
 * Reduces x to [2, 3] by the recurrence and evaluates a fitted polynomial
 * there; 1/x for 0 < |x| <= 3e-15.
 *
 * @param x  the argument: -170 <= x <= 170, not a negative integer or 0,
 *           and |x| >= 2.23e-308.
 * @param fail  the error record, or null.
 * @return Gamma(x). On failure: 4.3e304 when x > 170 or x is a negative
 * integer; 0.0 when x < -170 (Gamma underflows there); +-4.48e307
 * (1/2.23e-308 with the sign of x) when |x| < 2.23e-308, 0 included.
 *
 * Codes: ZE_REAL_ARG_GT when x > 170.0 (overflow); ZE_REAL_ARG_LT when
 * x < -170.0; ZE_REAL_ARG_TOO_SMALL when |x| < 2.23e-308;
 * ZE_REAL_ARG_NEG_INT when x is a negative integer (a pole).
 * Accuracy: within 8.5 units in the last place over the reference table.
 */
ZOR_API double s14aac(double x, ZorError *fail);
/**
 * ln Gamma(x) for x > 0.
 *
 * -ln x for x <= 1e-15; the logarithm of the reduced gamma function up to
 * 15; Stirling's series with a fitted correction up to 6.8e6 and without
 * it up to 2.55e305.
 *
 * @param x  the argument, 0 < x <= 2.55e305.
 * @param fail  the error record, or null.
 * @return ln Gamma(x). On failure: 0.0 when x <= 0; 1.79e308 when
 * x > 2.55e305.
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0; ZE_REAL_ARG_GT when x > 2.55e305.
 * Accuracy: within 1.9 units in the last place relative to
 * max(|ln Gamma(x)|, 1) (the function has zeros at 1 and 2, where the
 * error is absolute).
 */
ZOR_API double s14abc(double x, ZorError *fail);
/**
 * The regularised incomplete gamma ratios P(a, x) and Q(a, x) = 1 - P(a, x).
 *
 * P(a, x) = (1/Gamma(a)) integral from 0 to x of t^{a-1} e^{-t} dt. The
 * smaller of the two ratios is computed directly (a series, a continued
 * fraction, or for a >= 20 with 0.7a <= x <= 1.4a a uniform asymptotic
 * expansion) and the larger as its complement, so each keeps a small
 * relative error.
 *
 * @param a  the parameter, a > 0.
 * @param x  the argument, x >= 0.
 * @param tol  the relative accuracy requested; a value outside
 *             (machine precision, 1] means machine precision.
 * @param p  receives P(a, x).
 * @param q  receives Q(a, x).
 * @param fail  the error record, or null.
 *
 * Codes: ZE_REAL_ARG_LE when a <= 0; ZE_REAL_ARG_LT when x < 0 (p and q
 * are 0 after either); ZE_ALG_NOT_CONV when the iteration has not met tol
 * within its pass limit (p and q hold the last values), and when a and x
 * are both +Inf, where the ratios have no value (p and q are NaN then).
 * Accuracy: the smaller ratio is held to about 16 + 2 |E| units in the
 * last place, where E is the exponent a ln x - x - ln Gamma(a + 1) (in the
 * uniform region 4a(y - ln(1 + y)), y = (x - a)/a), whose rounding turns
 * into relative error; for moderate a and x that is a few units. For
 * a >= 10 outside the uniform region E is formed as
 * a (ln(1 + u) - u) - ln(2 pi a)/2 less Stirling's tail, u = (x - a)/a,
 * wherever its terms (each near a ln a, 1.4e4 at a = 2058) are large
 * enough for their rounding to pass the figure; so P(2057.8, 1028.9) is 66
 * units off, not the 7614 of the plain sum. Measured against 60-digit
 * values at 159,647 random points, a log-uniform from 10 to 2e4 and x/a
 * log-uniform from 0.05 to 20 (tools/generators/incomplete_gamma_figure.py):
 * within 1.4 times the figure, 80 of them beyond the figure itself, the
 * largest 1.39 times it (P(1821.43, 725.84), 1646 units where the figure
 * is 1186), and at most 0.99 times it over the 466 rows of
 * tests/data/incomplete_gamma_large_a.inc; 347 units at a = 1e4, x = 6900
 * (E = -616). The excess is the rounding of E itself, a few units of its
 * size, chiefly for x/a from 0.3 to 0.6 and for x below 4 with a below 60.
 */
ZOR_API void s14bac(double a, double x, double tol, double *p, double *q, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S14_H */
