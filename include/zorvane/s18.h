/** @file
 * Chapter s18: modified Bessel functions K and I of orders 0 and 1, plain and scaled.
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
#ifndef ZORVANE_S18_H
#define ZORVANE_S18_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The modified Bessel function of the second kind K0(x).
 *
 * @param x  the argument, x > 0.
 * @param fail  the error record, or null.
 * @return K0(x); -(ln(x/2) + gamma) for x <= 3.2e-8, with ln x - ln 2 in
 * place of ln(x/2) where x/2 is not exact (subnormal x, the smallest
 * included); 0 for x >= 705.1, where K0 underflows; 0.0 when x is
 * rejected.
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0.
 * Accuracy: within 1.4 units in the last place over the reference points.
 */
ZOR_API double s18acc(double x, ZorError *fail);
/**
 * The modified Bessel function of the second kind K1(x).
 *
 * @param x  the argument, x > 2.23e-308.
 * @param fail  the error record, or null.
 * @return K1(x); 1/x for x <= 1.3e-8; 0 for x >= 705.1. On failure 0.0
 * when x <= 0, and 1/x at the threshold (about 4.5e307) when
 * 0 < x <= 2.23e-308.
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0; ZE_REAL_ARG_TOO_SMALL when
 * 0 < x <= 2.23e-308 (K1 overflows).
 * Accuracy: within 1.5 units in the last place over the reference points.
 */
ZOR_API double s18adc(double x, ZorError *fail);
/**
 * The scaled modified Bessel function e^x K0(x).
 *
 * @param x  the argument, x > 0.
 * @param fail  the error record, or null.
 * @return e^x K0(x); -(ln(x/2) + gamma) for x <= 1e-16, formed as by
 * s18acc; sqrt(pi/(2x)) for x >= 1e17; 0.0 when x is rejected.
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0.
 * Accuracy: within 1.2 units in the last place over the reference points.
 */
ZOR_API double s18ccc(double x, ZorError *fail);
/**
 * The scaled modified Bessel function e^x K1(x).
 *
 * @param x  the argument, x > 2.23e-308.
 * @param fail  the error record, or null.
 * @return e^x K1(x); 1/x for x <= 1.3e-8, the leading term only: the
 * next, 1 from the factor e^x, is left out, so the relative error there is
 * about x (measured against mpmath: 1.3e-8, or 5.9e7 units in the last
 * place, at the cut-off, 4.5e3 units at 1e-12); sqrt(pi/(2x)) for
 * x >= 1e17. On failure as s18adc.
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0; ZE_REAL_ARG_TOO_SMALL when
 * 0 < x <= 2.23e-308.
 * Accuracy: within 1.9 units in the last place over the reference points
 * (none of which lies between 1e-14 and 1.3e-8).
 */
ZOR_API double s18cdc(double x, ZorError *fail);
/**
 * The modified Bessel function of the first kind I0(x).
 *
 * @param x  the argument, |x| <= 711.6.
 * @param fail  the error record, or null.
 * @return I0(x), even in x; 1 for |x| <= 3.2e-8; 1.7e307 when |x| is
 * too large.
 *
 * Codes: ZE_REAL_ARG_GT when |x| > 711.6 (I0 overflows).
 * Accuracy: within 1.5 units in the last place over the reference points,
 * measured against the value with the exponent |x| - ln|x|/2 (|x| > 12)
 * put in as the routine rounds it. That rounding adds an error growing
 * with |x|; against the true value, measured with mpmath at 20,000 random
 * points in each band (tools/generators/specfun_figures.py): up to 5.4
 * units for |x| <= 15, 17.3 to 50, 33.6 to 80 (9.6 at x = 63.77), 65.9 to
 * 200, 129.4 to 400 and 257.9 to 711.6.
 */
ZOR_API double s18aec(double x, ZorError *fail);
/**
 * The modified Bessel function of the first kind I1(x).
 *
 * @param x  the argument, |x| <= 711.6.
 * @param fail  the error record, or null.
 * @return I1(x), odd in x; x/2 for |x| <= 3.2e-8; 1.7e307 with the sign
 * of x when |x| is too large.
 *
 * Codes: ZE_REAL_ARG_GT when |x| > 711.6 (I1 overflows).
 * Accuracy: within 2.3 units in the last place over the reference points,
 * measured as for I0 against the value with the routine's rounded
 * exponent; against the true value, measured as for I0: up to 5.8 units
 * for |x| <= 15 (5.7 at x = 13.07), 17.7 to 50, 33.4 to 80 (8.7 at
 * x = 63.77), 65.8 to 200, 129.3 to 400 and 257.5 to 711.6.
 */
ZOR_API double s18afc(double x, ZorError *fail);
/**
 * The scaled modified Bessel function e^{-|x|} I0(x).
 *
 * Cannot fail; takes no error record.
 *
 * @param x  the argument, any double.
 * @return e^{-|x|} I0(x), even in x.
 * Accuracy: within 4 units in the last place over the reference points.
 */
ZOR_API double s18cec(double x);
/**
 * The scaled modified Bessel function e^{-|x|} I1(x).
 *
 * Cannot fail; takes no error record.
 *
 * @param x  the argument, any double.
 * @return e^{-|x|} I1(x), odd in x.
 * Accuracy: within 2 units in the last place over the reference points.
 */
ZOR_API double s18cfc(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S18_H */
