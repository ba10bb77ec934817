/** @file
 * Chapter s10: hyperbolic functions.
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
#ifndef ZORVANE_S10_H
#define ZORVANE_S10_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * tanh x.
 *
 * A fitted polynomial for |x| <= 1, (e^{2x} - 1)/(e^{2x} + 1) beyond, and
 * sign(x) for |x| >= 18.5, where tanh rounds to 1. Cannot fail.
 *
 * @param x  the argument, any double.
 * @return tanh x.
 * Accuracy: within 1 unit in the last place over the reference table.
 */
ZOR_API double s10aac(double x);
/**
 * sinh x.
 *
 * A fitted polynomial for |x| <= 1, (e^x - e^{-x})/2 beyond.
 *
 * @param x  the argument; |x| <= 708 for a valid result.
 * @param fail  the error record, or null.
 * @return sinh x. When |x| > 708, the value at sign(x) 708 (about
 * +-1.5e307), with ZE_REAL_ARG_GT.
 *
 * Codes: ZE_REAL_ARG_GT when |x| > 708 (the result would overflow).
 * Accuracy: within 1 unit in the last place over the reference table.
 */
ZOR_API double s10abc(double x, ZorError *fail);
/**
 * cosh x.
 *
 * (e^x + e^{-x})/2.
 *
 * @param x  the argument; |x| <= 708 for a valid result.
 * @param fail  the error record, or null.
 * @return cosh x. When |x| > 708, cosh 708 (about 1.5e307), with
 * ZE_REAL_ARG_GT.
 *
 * Codes: ZE_REAL_ARG_GT when |x| > 708 (the result would overflow).
 * Accuracy: within 1 unit in the last place over the reference table.
 */
ZOR_API double s10acc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S10_H */
