/** @file
 * Chapter s15: the normal distribution and the error functions.
 *
 * None of these routines can fail; they take no error record. Accuracy
 * figures are the largest relative errors measured against 50-digit mpmath
 * values over the library's reference tables, in units of 2^-52.
 *
 * A NaN argument gives NaN.
 */
#ifndef ZORVANE_S15_H
#define ZORVANE_S15_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The cumulative normal distribution P(x) = (1/2) erfc(-x/sqrt 2).
 *
 * @param x  the argument, any double.
 * @return P(x): 0 for x <= -37.62, 1 for x >= 8.84.
 * Accuracy: the rounding of x/sqrt 2 and of its square in e^{-x^2/2}
 * gives a relative error of about x^2/2 units: within 5.8 units for
 * |x| <= 4, up to 852 units at x = -36.2 (deep in the tail).
 */
ZOR_API double s15abc(double x);
/**
 * The complement of the cumulative normal distribution Q(x) = (1/2) erfc(x/sqrt 2).
 *
 * @param x  the argument, any double.
 * @return Q(x) = 1 - P(x): 0 for x >= 37.62, 1 for x <= -8.84.
 * Accuracy: as s15abc with x negated.
 */
ZOR_API double s15acc(double x);
/**
 * The complementary error function erfc x = 1 - erf x.
 *
 * e^{-x^2} times a fitted function of 1 - 7.5/(|x| + 3.75); 2 - erfc(-x)
 * for negative x; 0 for x >= 26.6 and 2 for x <= -6.25.
 *
 * @param x  the argument, any double.
 * @return erfc x.
 * Accuracy: the rounding of x^2 gives a relative error of about x^2
 * units: within 2.3 units for |x| <= 1 over the reference table but up to
 * 3.84 units there (x = 0.3762, measured against mpmath at 20000 random
 * points of [-1, 1]; public test data show 2.36); up to 258 units at
 * x = 25.
 */
ZOR_API double s15adc(double x);
/**
 * The error function erf x = (2/sqrt pi) integral from 0 to x of e^{-t^2} dt.
 *
 * A series for |x| <= 2, 1 - erfc |x| with the sign of x beyond, and
 * sign(x) for |x| >= 6.25.
 *
 * @param x  the argument, any double.
 * @return erf x, odd in x.
 * Accuracy: within 1.6 units in the last place over the reference table.
 */
ZOR_API double s15aec(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S15_H */
