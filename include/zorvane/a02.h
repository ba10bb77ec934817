/** @file
 * Chapter a02: complex arithmetic. */
#ifndef ZORVANE_A02_H
#define ZORVANE_A02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Construction and parts. */
ZOR_API Complex a02bac(double re, double im);
ZOR_API double a02bbc(Complex z);
ZOR_API double a02bcc(Complex z);

/** Arithmetic: a + b, a - b, a b, a / b (Smith's method, b = 0 not tested). */
ZOR_API Complex a02cac(Complex a, Complex b);
ZOR_API Complex a02cbc(Complex a, Complex b);
ZOR_API Complex a02ccc(Complex a, Complex b);
ZOR_API Complex a02cdc(Complex a, Complex b);
/** -z and the conjugate. */
ZOR_API Complex a02cec(Complex z);
ZOR_API Complex a02cfc(Complex z);
/** Exact comparisons of both parts: 1 when equal (a02cgc) or different (a02chc). */
ZOR_API Integer a02cgc(Complex a, Complex b);
ZOR_API Integer a02chc(Complex a, Complex b);

/** Argument atan2(im, re) and modulus (scaled, overflows only with the result). */
ZOR_API double a02dac(Complex z);
ZOR_API double a02dbc(Complex z);
/** Principal square root, real part never negative. */
ZOR_API Complex a02dcc(Complex z);
/** Powers: integer n by repeated squaring, real x and complex w through the
 * principal logarithm. */
ZOR_API Complex a02ddc(Complex z, Integer n);
ZOR_API Complex a02dec(Complex z, double x);
ZOR_API Complex a02dfc(Complex z, Complex w);
/** Principal logarithm, exponential, sine, cosine, tangent. */
ZOR_API Complex a02dgc(Complex z);
ZOR_API Complex a02dhc(Complex z);
ZOR_API Complex a02djc(Complex z);
ZOR_API Complex a02dkc(Complex z);
ZOR_API Complex a02dlc(Complex z);

/** z times the real x (both give the same result). */
ZOR_API Complex a02eic(Complex z, double x);
ZOR_API Complex a02ejc(Complex z, double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_A02_H */
