/** @file
 * Chapter g07: robust estimation.
 *
 * Robust estimates of location and scale of a sample (g07dac): the median,
 * the median absolute deviation from the median, and the standard
 * deviation estimated from it, with the sample sorted.
 *
 * Every routine takes a ZorError* last (null allowed), clears the record's
 * code at entry, reports the first failing check and returns, and reports
 * success (code 0, the handler called) when a record was passed and nothing
 * failed.
 *
 * Threads: g07dac sorts with m01cac, whose pivot seeds are kept between
 * calls without a lock, so g07dac must not run on several threads at once
 * (nor beside another call of the quicksorts).
 *
 * Null pointers. Arrays are not checked for null: a null one that a call
 * reads or writes makes it crash.
 */
#ifndef ZORVANE_G07_H
#define ZORVANE_G07_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The median, the median absolute deviation (mad) and the robust estimate
 * of the standard deviation sigma = mad / 0.6744897501962756 of n values.
 *
 * The median is the middle value of the sorted sample, for even n the
 * mean of the two middle values (their halves added where their sum
 * overflows). The mad is the k-th smallest of the n
 * absolute deviations from the median, k = (n + 1)/2 (integer division):
 * their median for odd n, the lower of their two middle values for even n.
 * 0.6744897501962756 is the upper quartile of the standard normal
 * distribution, so sigma estimates the standard deviation of normal data
 * (mad = 1 gives sigma = 1.482602218505176). The sort is m01cac (see the
 * note on threads above); nothing else is allocated.
 *
 * A sample holding a NaN has no median: y holds the sorted values with the
 * NaNs last, median, mad and sigma are NaN, and success is reported.
 * Infinities sort to the ends and enter the estimates as values, -Inf and
 * +Inf alike: a value equal to the median deviates from it by 0, infinite
 * ones included (so {+Inf, +Inf} has mad 0); a median that is the midpoint
 * of a finite value and an infinity is that infinity and lies infinitely
 * far from every value, so mad and sigma are +Inf (the limit as the value
 * grows: {1, x} has mad (x - 1)/2); with -Inf and +Inf as the two middle
 * values there is no midpoint, and median, mad and sigma are NaN. Success
 * is reported in each case.
 *
 * @param n  the number of values, n >= 2.
 * @param x  the n values; read only.
 * @param[out] y  n values: the sample sorted in ascending order.
 * @param[out] median  the median.
 * @param[out] mad  the median absolute deviation from the median.
 * @param[out] sigma  mad / 0.6744897501962756.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LE (limit "1") when n < 2 (nothing is written);
 * ZE_INT_ARG_GT (limit "536870911") when the sort refuses n, that is
 * n > 536870911 (y then holds the unsorted copy of x, the estimates are
 * not written). n = 2 is handled before the check of n: y holds the pair in
 * ascending order, the median its midpoint, mad half its distance (0 for
 * two equal infinities, +Inf for an infinity beside a finite value).
 */
ZOR_API void g07dac(Integer n, const double x[], double y[], double *median, double *mad, double *sigma,
                    ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G07_H */
