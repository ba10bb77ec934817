/** @file
 * Chapter a02: complex arithmetic.
 *
 * Values of type Complex are passed and returned by value. Every operation is
 * written out in real arithmetic in a fixed order (the library is built
 * without fused multiply-add), so results are the same bits on every
 * machine; the formulas named below (Smith's quotient, the scaled modulus,
 * the principal square root) are part of each result's definition. None of
 * these routines checks its arguments or takes an error record: overflow,
 * division by zero and NaN parts pass through as IEEE arithmetic gives them.
 * The vector and matrix kernels of chapter f06 use the same operations, so a
 * complex product there is the same bits as a02ccc.
 */
#ifndef ZORVANE_A02_H
#define ZORVANE_A02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The complex number re + i im.
 *
 * @param[in] re  the real part.
 * @param[in] im  the imaginary part.
 */
ZOR_API Complex a02bac(double re, double im);
/**
 * The real part of z.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API double a02bbc(Complex z);
/**
 * The imaginary part of z.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API double a02bcc(Complex z);
/**
 * The sum a + b, part by part.
 *
 * @param[in] a  the first operand.
 * @param[in] b  the second operand.
 */
ZOR_API Complex a02cac(Complex a, Complex b);
/**
 * The difference a - b, part by part.
 *
 * @param[in] a  the minuend.
 * @param[in] b  the subtrahend.
 */
ZOR_API Complex a02cbc(Complex a, Complex b);
/**
 * The product a b = (a.re b.re - a.im b.im, a.re b.im + a.im b.re).
 *
 * @param[in] a  the first operand.
 * @param[in] b  the second operand.
 */
ZOR_API Complex a02ccc(Complex a, Complex b);
/**
 * The quotient a / b by Smith's method.
 *
 * The ratio of the smaller part of b to the larger is formed first, which
 * avoids overflow in the intermediate |b|^2 (ties take the branch for
 * |b.re| >= |b.im|). b = 0 is not tested: both parts come back NaN.
 *
 * @param[in] a  the dividend.
 * @param[in] b  the divisor; b = 0 is not tested.
 */
ZOR_API Complex a02cdc(Complex a, Complex b);
/**
 * The negation -z.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02cec(Complex z);
/**
 * The complex conjugate (z.re, -z.im).
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02cfc(Complex z);
/**
 * 1 when a and b are equal part by part, else 0.
 *
 * Exact comparisons: -0.0 equals 0.0 and a NaN part equals nothing.
 *
 * @param[in] a  the first operand.
 * @param[in] b  the second operand.
 */
ZOR_API Integer a02cgc(Complex a, Complex b);
/**
 * 1 when a and b differ in either part, else 0 (the negation of a02cgc).
 *
 * @param[in] a  the first operand.
 * @param[in] b  the second operand.
 */
ZOR_API Integer a02chc(Complex a, Complex b);
/**
 * The argument of z, atan2(z.im, z.re), in [-pi, pi].
 *
 * @param[in] z  the complex number z.
 */
ZOR_API double a02dac(Complex z);
/**
 * The modulus |z|.
 *
 * Scaled by the larger part, so that it overflows only when |z| itself
 * exceeds the largest double.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API double a02dbc(Complex z);
/**
 * The principal square root of z, with a real part that is never negative.
 *
 * s = sqrt((|re| + |z|)/2) is formed from halved values when |re| > 1
 * (and from quarters where even the halved sum overflows); the other part
 * is im/(2s). A zero imaginary part keeps its sign, so the root of a
 * negative real number lies on the positive imaginary axis for both signs
 * of zero.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02dcc(Complex z);
/**
 * z^n for an integer n, by repeated squaring.
 *
 * A negative n takes the reciprocal at the end; every n is valid,
 * INT32_MIN included. z^0 is 1.
 *
 * @param[in] z  the base.
 * @param[in] n  the exponent, any Integer.
 */
ZOR_API Complex a02ddc(Complex z, Integer n);
/**
 * z^x for a real x: exp(x log z) with the principal logarithm.
 *
 * z = 0 gives the IEEE results of exp(x (-inf + i 0)).
 *
 * @param[in] z  the base.
 * @param[in] x  the real exponent.
 */
ZOR_API Complex a02dec(Complex z, double x);
/**
 * z^w for a complex w: exp(w log z) with the principal logarithm.
 *
 * @param[in] z  the base.
 * @param[in] w  the complex exponent.
 */
ZOR_API Complex a02dfc(Complex z, Complex w);
/**
 * The principal logarithm of z: (ln |z|, arg z), with arg z in [-pi, pi].
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02dgc(Complex z);
/**
 * The exponential e^z = e^{z.re} (cos z.im, sin z.im).
 *
 * Intermediate overflow passes through: a huge real part with a zero
 * imaginary part can give (inf, NaN).
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02dhc(Complex z);
/**
 * The sine sin z = (sin x cosh y, cos x sinh y), z = x + iy.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02djc(Complex z);
/**
 * The cosine cos z = (cos x cosh y, -sin x sinh y), z = x + iy.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02dkc(Complex z);
/**
 * The tangent tan z = (sin 2x, sinh 2y) / (cos 2x + cosh 2y), z = x + iy.
 *
 * Where cosh 2y overflows (|y| > 355.24), the result is
 * (4 sin x cos x e^{-2|y|}, sign(y)), which is the tangent to the last
 * bit there.
 *
 * @param[in] z  the complex number z.
 */
ZOR_API Complex a02dlc(Complex z);
/**
 * z times the real x: (x z.re, x z.im).
 *
 * @param[in] z  the complex number z.
 * @param[in] x  the real factor.
 */
ZOR_API Complex a02eic(Complex z, double x);
/**
 * z times the real x: the same operation and the same bits as a02eic.
 *
 * @param[in] z  the complex number z.
 * @param[in] x  the real factor.
 */
ZOR_API Complex a02ejc(Complex z, double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_A02_H */
