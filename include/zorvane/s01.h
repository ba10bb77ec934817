/** @file
 * Chapter s01: elementary functions of a real argument.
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
#ifndef ZORVANE_S01_H
#define ZORVANE_S01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * ln(1 + x), accurate for small |x|.
 *
 * Computes ln(1 + x) for x > -1 without the cancellation of forming 1 + x:
 * a fitted polynomial near the origin, the standard logarithm elsewhere.
 *
 * @param x  the argument, x > -1.
 * @param fail  the error record, or null.
 * @return ln(1 + x); +Inf for x = +Inf; 0.0 when x is rejected.
 *
 * Codes: ZE_REAL_ARG_LE when x <= -1.0.
 * Accuracy: within 1.8 units in the last place over the reference table.
 */
ZOR_API double s01bac(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S01_H */
