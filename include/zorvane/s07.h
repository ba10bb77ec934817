/** @file
 * Chapter s07: the tangent.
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
#ifndef ZORVANE_S07_H
#define ZORVANE_S07_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * tan x, with x in radians.
 *
 * The argument is reduced by the nearest multiple of pi/2 (in double
 * precision, so the absolute error of the reduction is about |x| 2^-53,
 * which tan magnifies by 2/|sin 2x| for large |x|); a fitted polynomial
 * evaluates tan on the reduced range.
 *
 * @param x  the argument, |x| <= 1e10.
 * @param fail  the error record, or null.
 * @return tan x. When x lies so close to an odd multiple of pi/2 that the
 * reduced argument r is below |x| 1e-14, returns -sign(r) / (|x| 1e-14)
 * (taking r = -1 when it is exactly 0) with ZE_FUN_INF. 0.0 when |x| is
 * too large.
 *
 * Codes: ZE_REAL_ARG_GT when |x| > 1e10; ZE_FUN_INF near a pole (the value
 * returned is then the large finite value above).
 * Accuracy: within 2.2 units in the last place where 2x is not close to a
 * multiple of pi; near the poles and for large |x| the reduction dominates.
 */
ZOR_API double s07aac(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S07_H */
