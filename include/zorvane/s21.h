/** @file
 * Chapter s21: Carlson's symmetric elliptic integrals.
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
 * Each routine uses Carlson's duplication: the arguments are averaged by the
 * duplication theorem until they agree to a set tolerance, then a truncated
 * Taylor series finishes. The complete and incomplete Legendre integrals
 * follow, for example F(phi, k) = sin(phi) RF(cos^2 phi, 1 - k^2 sin^2 phi, 1).
 */
#ifndef ZORVANE_S21_H
#define ZORVANE_S21_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The degenerate integral RC(x, y) = (1/2) integral from 0 to infinity of (t + x)^{-1/2} (t + y)^{-1} dt.
 *
 * For y < 0 the result is the Cauchy principal value,
 * RC(x, y) = sqrt(x/(x - y)) RC(x - y, -y); where x - y overflows, the
 * value is RC(x/4, y/4)/2 (exact scaling).
 *
 * @param x  the first argument, x >= 0.
 * @param y  the second argument, y != 0.
 * @param fail  the error record, or null.
 * @return RC(x, y); 0 (the limit) when x or |y| is infinite; 0.0 when an
 * argument is rejected.
 *
 * Codes: ZE_REAL_ARG_LT when x < 0; ZE_REAL_ARG_EQ when y = 0.
 * Accuracy: within 2.1 units in the last place over the reference table.
 * Measured against mpmath at random arguments (x log-uniform over
 * [1e-30, 1e30] with |y|/x log-uniform over [1e-6, 1e6], and x, y
 * log-uniform over [1e-300, 1e300]; tools/generators/specfun_figures.py):
 * up to 2.6 units for y > 0 (x = 2.3e-14, y = 6.5e-16; 2.13 at
 * x = 1.97e-29, y = 3.22e-25) and 3.2 for the principal value at y < 0
 * (x = 8.3e13, y = -6.4e11).
 */
ZOR_API double s21bac(double x, double y, ZorError *fail);
/**
 * The integral of the first kind RF(x, y, z) = (1/2) integral from 0 to infinity of ((t + x)(t + y)(t + z))^{-1/2} dt.
 *
 * @param x, y, z  the arguments, each >= 0, at most one of them 0.
 * @param fail  the error record, or null.
 * @return RF(x, y, z), symmetric in its arguments; 0 (the limit) when an
 * argument is +Inf and the others pass the checks; 0.0 when the arguments
 * are rejected.
 *
 * Codes: ZE_REAL_ARG_LT when x, y or z is negative (the first of them
 * named); ZE_REAL_ARG_EQ when two arguments are 0 (named as "x and y",
 * "x and z" or "y and z").
 * Accuracy: within 2.1 units in the last place over the reference table;
 * up to 2.56 units against mpmath at 3000 random points (arguments from
 * 1e-3 to 1e3, a fifth of them from 0 to 2), and 2.46 on public test data.
 */
ZOR_API double s21bbc(double x, double y, double z, ZorError *fail);
/**
 * The integral of the second kind RD(x, y, z) = (3/2) integral from 0 to infinity of ((t + x)(t + y))^{-1/2} (t + z)^{-3/2} dt.
 *
 * @param x, y  the first two arguments, each >= 0, not both 0.
 * @param z  the third argument, z > 0.
 * @param fail  the error record, or null.
 * @return RD(x, y, z), symmetric in x and y; 0.0 when the arguments are
 * rejected.
 *
 * Codes, in check order: ZE_REAL_ARG_LT when x < 0 or y < 0;
 * ZE_REAL_ARG_EQ when x + y = 0; ZE_REAL_ARG_LE when z <= 0;
 * ZE_REAL_ARG_LT when z or x + y is below 2 (2.23e-308)^(2/3) (the result
 * would overflow); ZE_REAL_ARG_GE when x, y or z is at least
 * (0.00026/2.23e-308)^(2/3) (it would underflow).
 * Accuracy: within 2.7 units in the last place over the reference table;
 * up to 2.44 units against mpmath at 3000 random points (as for RF), and
 * 3.47 on public test data.
 */
ZOR_API double s21bcc(double x, double y, double z, ZorError *fail);
/**
 * The integral of the third kind RJ(x, y, z, r) = (3/2) integral from 0 to infinity of ((t + x)(t + y)(t + z))^{-1/2} (t + r)^{-1} dt.
 *
 * For r < 0 the result is the Cauchy principal value, formed from
 * RJ(x, y, z, q) with a positive q, RF and RC; it suffers cancellation
 * there.
 *
 * @param x, y, z  the first three arguments, each >= 0, at most one 0.
 * @param r  the fourth argument, r != 0.
 * @param fail  the error record, or null.
 * @return RJ(x, y, z, r), symmetric in x, y and z; 0.0 when the arguments
 * are rejected.
 *
 * Codes, in check order: ZE_REAL_ARG_LT when x, y or z is negative;
 * ZE_REAL_ARG_EQ when x + y, y + z or z + x is 0, or r = 0;
 * ZE_REAL_ARG_LT when one of those sums or |r| is below the cube root of
 * the safe minimum (the result would overflow); ZE_REAL_ARG_GT when an
 * argument or |r| is too large (it would underflow).
 * Accuracy: within 2.6 units in the last place for r > 0 and up to 89
 * units for r < 0 over the reference table; up to 2.6 units for r > 0
 * against mpmath at 600 random points (as for RF); on public test data
 * 4.05 units for r > 0 and 153 for r < 0. For r < 0 the principal value is
 * a difference, and where it is small against its terms the relative
 * error grows without bound.
 */
ZOR_API double s21bdc(double x, double y, double z, double r, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S21_H */
