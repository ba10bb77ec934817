/** @file
 * Chapter s20: the Fresnel integrals.
 *
 * Neither routine can fail; they take no error record. Accuracy figures are
 * the largest relative errors measured against 50-digit mpmath values, in
 * units of 2^-52.
 *
 * A NaN argument gives NaN.
 */
#ifndef ZORVANE_S20_H
#define ZORVANE_S20_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The Fresnel integral S(x) = integral from 0 to x of sin(pi t^2/2) dt.
 *
 * A fitted series for |x| <= 3 (x^3/(6/pi) below 0.00044, 0 below
 * 3.5e-103), 1/2 - f(x) cos(pi x^2/2) - g(x) sin(pi x^2/2) beyond with the
 * phase pi x^2/2 reduced exactly, and +-1/2 for |x| >= 4294967290.
 *
 * @param x  the argument, any double.
 * @return S(x), odd in x.
 * Accuracy: within 3.9 units in the last place over the reference points.
 */
ZOR_API double s20acc(double x);
/**
 * The Fresnel integral C(x) = integral from 0 to x of cos(pi t^2/2) dt.
 *
 * As s20acc with the roles of sine and cosine exchanged; x itself below
 * 0.00041.
 *
 * @param x  the argument, any double.
 * @return C(x), odd in x.
 * Accuracy: within 5.8 units in the last place over the reference points.
 */
ZOR_API double s20adc(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S20_H */
