/** @file
 * Chapter s19: Kelvin functions ber, bei, ker and kei of order 0.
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
#ifndef ZORVANE_S19_H
#define ZORVANE_S19_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The Kelvin function ber x, the real part of J0(x e^{3 pi i/4}).
 *
 * @param x  the argument, |x| < 44.625.
 * @param fail  the error record, or null.
 * @return ber x, even in x; 1 for |x| <= 0.00082; 0.0 when |x| is too
 * large.
 *
 * Codes: ZE_REAL_ARG_GT when |x| >= 44.625 (the function is then too
 * large to hold its oscillation accurately).
 * Accuracy: within 9.6 units in the last place relative, 9.9e-16 relative
 * to the amplitude.
 */
ZOR_API double s19aac(double x, ZorError *fail);
/**
 * The Kelvin function bei x, the imaginary part of J0(x e^{3 pi i/4}).
 *
 * @param x  the argument, |x| < 44.625.
 * @param fail  the error record, or null.
 * @return bei x, even in x; x^2/4 for |x| <= 0.00142 (0 below 3e-154);
 * 0.0 when |x| is too large.
 *
 * Codes: ZE_REAL_ARG_GT when |x| >= 44.625.
 * Accuracy: within 2.8 units in the last place relative, 4.6e-16 relative
 * to the amplitude.
 */
ZOR_API double s19abc(double x, ZorError *fail);
/**
 * The Kelvin function ker x, the real part of e^{-i pi/2} K0(x e^{i pi/4}).
 *
 * @param x  the argument, 0 < x <= 997.26.
 * @param fail  the error record, or null.
 * @return ker x; 0.0 when x is rejected (beyond 997.26 ker underflows).
 *
 * Codes: ZE_REAL_ARG_LE when x <= 0; ZE_REAL_ARG_GT when x > 997.26.
 * Accuracy: within 3.7 units in the last place relative, 3.5e-16 relative
 * to the amplitude.
 */
ZOR_API double s19acc(double x, ZorError *fail);
/**
 * The Kelvin function kei x, the imaginary part of e^{-i pi/2} K0(x e^{i pi/4}).
 *
 * @param x  the argument, 0 <= x <= 997.26.
 * @param fail  the error record, or null.
 * @return kei x; -pi/4 at 0; 0.0 when x is rejected.
 *
 * Codes: ZE_REAL_ARG_LT when x < 0; ZE_REAL_ARG_GT when x > 997.26.
 * Accuracy: within 1.7 units in the last place relative, 3.4e-16 relative
 * to the amplitude.
 */
ZOR_API double s19adc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S19_H */
