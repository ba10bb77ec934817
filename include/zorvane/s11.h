/** @file
 * Chapter s11: inverse hyperbolic functions.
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
#ifndef ZORVANE_S11_H
#define ZORVANE_S11_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * artanh x, the inverse hyperbolic tangent.
 *
 * A fitted polynomial for x^2 <= 1/2, (1/2) ln((1 + |x|)/(1 - |x|)) with
 * the sign of x beyond.
 *
 * @param x  the argument, |x| < 1.
 * @param fail  the error record, or null.
 * @return artanh x; 0.0 when x is rejected.
 *
 * Codes: ZE_REAL_ARG_GE when |x| >= 1.0.
 * Accuracy: within 1.7 units in the last place over the reference table.
 */
ZOR_API double s11aac(double x, ZorError *fail);
/**
 * arsinh x, the inverse hyperbolic sine.
 *
 * A fitted polynomial for |x| <= 1, ln(sqrt(x^2 + 1) + |x|) with the sign
 * of x up to 1e9, and ln|x| + ln 2 beyond. Cannot fail.
 *
 * @param x  the argument, any double.
 * @return arsinh x.
 * Accuracy: within 1 unit in the last place over the reference table.
 */
ZOR_API double s11abc(double x);
/**
 * arcosh x, the inverse hyperbolic cosine.
 *
 * ln(sqrt(x^2 - 1) + x) up to 1e9, ln x + ln 2 beyond; 0 at x = 1.
 *
 * @param x  the argument, x >= 1.
 * @param fail  the error record, or null.
 * @return arcosh x, never negative; 0.0 when x is rejected.
 *
 * Codes: ZE_REAL_ARG_LT when x < 1.0.
 * Accuracy: within 1 unit in the last place away from x = 1; just above
 * 1 the rounding of x^2 - 1 gives a relative error of about
 * 2^-53/(x^2 - 1).
 */
ZOR_API double s11acc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S11_H */
