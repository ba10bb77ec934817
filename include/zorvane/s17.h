/** @file
 * Chapter s17: Bessel functions J and Y of orders 0 and 1, and the Airy functions.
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
 *
 * The Bessel functions use fitted polynomials for x <= 8 and the Hankel
 * asymptotic forms (amplitude and phase) beyond. The phase x - pi/4 (or
 * x - 3 pi/4) is formed in double precision: its rounding, up to half a
 * unit of x (x 2^-53), is the same for every x of one binade, and the
 * phase is lost as x approaches the limit 1e16. Beyond x = 100 that
 * rounding is the error: measured against mpmath at 400 random points per
 * decade (tools/generators/specfun_figures.py), the largest error
 * relative to the amplitude sqrt(2/(pi x)) of J0 and Y0 (of J1 and Y1 in
 * brackets) is 3.1e-14 (2.0e-14) up to x = 1e3, 5.4e-13 (2.1e-13) up to
 * 1e4, 1.3e-12 (3.9e-12) up to 1e5, 3.0e-11 (2.5e-11) up to 1e6, 5.0e-10
 * (3.8e-10) up to 1e7, 7.0e-9 (6.0e-9) up to 1e8, 3.8e-8 (6.0e-9) up to
 * 1e9, 3.2e-7 (9.5e-7) up to 1e10, 2.2e-6 (6.7e-6) up to 1e12, 2.4e-4
 * (7.3e-4) up to 1e13, 4.2e-3 (3.2e-3) up to 1e14, 3.5e-2 (1.9e-2) up to
 * 1e15 and 0.77 (0.35) up to 1e16, where hardly a digit is left.
 * Relative errors near the zeros of an oscillating function grow without
 * bound, so the figures below give both the largest relative error away
 * from zeros and the error relative to the amplitude.
 */
#ifndef ZORVANE_S17_H
#define ZORVANE_S17_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The Bessel function of the first kind J0(x).
 *
 * @param x  the argument, |x| <= 1e16.
 * @param fail  the error record, or null.
 * @return J0(x); 1 for |x| <= 3.2e-8. When |x| is too large, the
 * amplitude sqrt(2/(pi |x|)) of the oscillation, whose phase is lost.
 *
 * Codes: ZE_REAL_ARG_GT when |x| > 1e16.
 * Accuracy: within 14 units in the last place relative away from its
 * zeros over the reference table. Relative to the amplitude, measured
 * against mpmath at random points and beside each zero from 14 to 100
 * (tools/generators/specfun_figures.py): 1.5e-15 from x = 1 to 14, and
 * 2.7e-15 from 14 to 100, where the phase's rounding adds to the error
 * (s17aec(36.83071784159894) is -0.011343062232445505, J0 there
 * -0.011343062232445861); beyond 100 as the chapter's note says.
 */
ZOR_API double s17aec(double x, ZorError *fail);
/**
 * The Bessel function of the first kind J1(x).
 *
 * @param x  the argument, |x| <= 1e16.
 * @param fail  the error record, or null.
 * @return J1(x), odd in x; x/2 for |x| <= 3.2e-8. When |x| is too
 * large, the amplitude sqrt(2/(pi |x|)).
 *
 * Codes: ZE_REAL_ARG_GT when |x| > 1e16.
 * Accuracy: within 8.4 units in the last place relative away from its
 * zeros over the reference table. Relative to the amplitude, measured as
 * for J0: 9.4e-16 from x = 1 to 14, 1.1e-15 from 14 to 48 and 6.1e-15
 * from 48 to 100 (x = 82.56); beyond 100 as the chapter's note says.
 */
ZOR_API double s17afc(double x, ZorError *fail);
/**
 * The Bessel function of the second kind Y0(x).
 *
 * @param x  the argument, 0 < x <= 1e16.
 * @param fail  the error record, or null.
 * @return Y0(x); (2/pi)(ln(x/2) + gamma) for x <= 3.2e-8, with
 * ln x - ln 2 in place of ln(x/2) where x/2 is not exact (subnormal x,
 * the smallest included). The amplitude sqrt(2/(pi x)) when x is too
 * large; 0.0 when x <= 0.
 *
 * Codes: ZE_REAL_ARG_GT when x > 1e16; ZE_REAL_ARG_LE when x <= 0.
 * Accuracy: within 13 units in the last place relative away from its
 * zeros, 9.0e-16 relative to the amplitude over the reference table
 * (against the value with the phase put in as the routine rounds it).
 * Against the true value the phase's rounding adds to that: relative to
 * the amplitude, measured with mpmath at random points and beside each
 * zero from 14 to 100 (tools/generators/specfun_figures.py), 1.0e-15 from
 * x = 1 to 14 and 2.7e-15 from 14 to 100 (x = 47.63; 2.5e-15 at
 * x = 48.24); beyond 100 as the chapter's note says.
 */
ZOR_API double s17acc(double x, ZorError *fail);
/**
 * The Bessel function of the second kind Y1(x).
 *
 * @param x  the argument, 2.23e-308 < x <= 1e16.
 * @param fail  the error record, or null.
 * @return Y1(x); -2/(pi x) for x <= 1.3e-8. On failure: the amplitude
 * sqrt(2/(pi x)) when x > 1e16; -2.85e307 (about -2/(pi 2.23e-308)) when
 * 0 < x <= 2.23e-308; 0.0 when x <= 0.
 *
 * Codes: ZE_REAL_ARG_GT when x > 1e16; ZE_REAL_ARG_TOO_SMALL when
 * 0 < x <= 2.23e-308 (Y1 overflows); ZE_REAL_ARG_LE when x <= 0.
 * Accuracy: within 12 units in the last place relative away from its
 * zeros, 5.7e-16 relative to the amplitude over the reference table
 * (against the value with the routine's rounded phase, as for Y0). Against
 * the true value, relative to the amplitude and measured as for Y0:
 * 1.3e-15 from x = 1 to 14, 1.1e-15 from 14 to 48 and 6.1e-15 from 48 to
 * 100 (x = 77.84; 9.4e-16 at x = 49.64); beyond 100 as the chapter's note
 * says.
 */
ZOR_API double s17adc(double x, ZorError *fail);
/**
 * The Airy function Ai(x).
 *
 * @param x  the argument, -5.6e10 <= x <= 103.8.
 * @param fail  the error record, or null.
 * @return Ai(x); Ai(0) for |x| <= 7.1e-15; 0.0 on failure (beyond 103.8
 * Ai underflows).
 *
 * Codes: ZE_REAL_ARG_GT when x > 103.8; ZE_REAL_ARG_LT when x < -5.6e10
 * (the phase of the oscillation is lost).
 * Accuracy: within 14 units in the last place relative, 8.5e-16 relative
 * to the amplitude.
 */
ZOR_API double s17agc(double x, ZorError *fail);
/**
 * The Airy function Bi(x).
 *
 * @param x  the argument, -5.6e10 <= x <= 104.1.
 * @param fail  the error record, or null.
 * @return Bi(x); Bi(0) for |x| <= 7.1e-15; 0.0 on failure (beyond 104.1
 * Bi overflows).
 *
 * Codes: ZE_REAL_ARG_GT when x > 104.1; ZE_REAL_ARG_LT when x < -5.6e10.
 * Accuracy: within 54 units in the last place relative, 1.4e-15 relative
 * to the amplitude.
 */
ZOR_API double s17ahc(double x, ZorError *fail);
/**
 * The derivative of the Airy function Ai'(x).
 *
 * @param x  the argument, -1.8e9 <= x <= 104.1.
 * @param fail  the error record, or null.
 * @return Ai'(x); Ai'(0) for |x| <= 7.1e-15; 0.0 on failure.
 *
 * Codes: ZE_REAL_ARG_GT when x > 104.1; ZE_REAL_ARG_LT when x < -1.8e9.
 * Accuracy: within 15 units in the last place relative, 9.4e-16 relative
 * to the amplitude.
 */
ZOR_API double s17ajc(double x, ZorError *fail);
/**
 * The derivative of the Airy function Bi'(x).
 *
 * @param x  the argument, -1.8e9 <= x <= 104.1.
 * @param fail  the error record, or null.
 * @return Bi'(x); Bi'(0) for |x| <= 1e-16; 0.0 on failure.
 *
 * Codes: ZE_REAL_ARG_GT when x > 104.1; ZE_REAL_ARG_LT when x < -1.8e9.
 * Accuracy: within 16 units in the last place relative, 1.8e-15 relative
 * to the amplitude.
 */
ZOR_API double s17akc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S17_H */
