/** @file
 * Chapter s13: exponential, cosine and sine integrals.
 *
 * Routines that take a ZorError* clear its code at entry, report a
 * rejected argument with the code and text named below, and report success
 * (code 0, with the handler called) when they return normally. A null record
 * is allowed. Accuracy figures are the largest relative errors measured
 * against 50-digit mpmath values over the library's reference tables, in
 * units of 2^-52 (one unit in the last place at 1).
 *
 * A NaN argument, in any position, gives NaN at once, before any range
 * test, and the call counts as a success (code 0, reported as above).
 */
#ifndef ZORVANE_S13_H
#define ZORVANE_S13_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The exponential integral E1(x) = integral from x to infinity of e^{-t}/t dt.
 *
 * Fitted polynomials on (0, 1], (1, 2], (2, 4] (with -ln x on the first)
 * and e^{-x}/x times a fitted polynomial in a rational variable beyond; 0
 * for x >= 708.3, where E1 underflows.
 *
 * @param x  the argument, x > 0.
 * @param fail  the error record, or null.
 * @return E1(x); 0.0 when x is rejected.
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0.
 * Accuracy: within 2.6 units in the last place over the reference points.
 */
ZOR_API double s13aac(double x, ZorError *fail);
/**
 * The cosine integral Ci(x) = gamma + ln x + integral from 0 to x of (cos t - 1)/t dt.
 *
 * ln x plus a fitted polynomial in x^2 for x <= 16; sin(x) f(x)/x -
 * cos(x) g(x)/x^2 with fitted auxiliary functions up to 1e16; 0 beyond,
 * where Ci is below the rounding of its own oscillation.
 *
 * @param x  the argument, x > 0.
 * @param fail  the error record, or null.
 * @return Ci(x); 0.0 when x is rejected.
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0.
 * Accuracy: absolute error within 2.4e-15 of the amplitude; relative error
 * within 49 units in the last place except near the zeros of Ci.
 */
ZOR_API double s13acc(double x, ZorError *fail);
/**
 * The sine integral Si(x) = integral from 0 to x of sin(t)/t dt.
 *
 * x times a fitted polynomial in x^2 for |x| <= 16; pi/2 - cos(x) f(x)/x -
 * sin(x) g(x)/x^2 up to 1e17; +-pi/2 beyond. pi/2 is held as
 * 1.570796326794897, 2 ulp above the nearest double, and the results for
 * |x| > 16 inherit that offset. Cannot fail.
 *
 * @param x  the argument, any double.
 * @return Si(x), odd in x.
 * Accuracy: within 4.1 units in the last place over the reference points.
 */
ZOR_API double s13adc(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S13_H */
