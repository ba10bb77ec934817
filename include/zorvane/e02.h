/** @file
 * Chapter e02: curve and surface fitting.
 *
 * Least-squares and smoothing splines fitted to data, and the routines that
 * evaluate, differentiate and integrate them. The curve routines share the
 * record Zor_Spline (types.h): the fits fill it, the evaluators only read it.
 *
 * Reporting. These routines do not clear the error record's code at entry.
 * Every return of a routine that reports through the record passes through
 * the error exit when a record is passed, with code 0 on success, so the
 * record describes the call; e02bcc is the exception and reports failures
 * only. Checks of order and range are written so that a NaN fails them: a
 * NaN knot, abscissa, weight or evaluation point is reported by the check it
 * meets instead of producing an arbitrary result.
 *
 * Null pointers. Arrays, records and output pointers are not checked for
 * null; a null one that a call reads or writes makes it crash.
 */
#ifndef ZORVANE_E02_H
#define ZORVANE_E02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Cubic splines in one dimension ---- */

/** Which one-sided limits e02bcc returns at a knot. Inside a knot interval
 * both give the same result. */
typedef Integer Zor_DerivSide;
/** Values of Zor_DerivSide. */
enum {
    Zor_DerivLeft = 0, /**< the limits from the left of a knot */
    Zor_DerivRight = 1 /**< the limits from the right of a knot */
};

/**
 * Weighted least-squares cubic spline fit with interior knots the caller
 * chooses: the coefficients minimise the sum over r of
 * (weights[r] (y[r] - s(x[r])))^2 (the weights multiply the residuals, not
 * their squares). The data are absorbed one point at a time by plane
 * rotations into a banded triangular factor, so no m by (n-4) matrix is
 * formed; a point on an interior knot belongs to the interval the knot
 * begins.
 *
 * m        Number of data points, at least 1 (and at least spline->n - 4
 *          distinct abscissae are needed).
 * x        m abscissae, non-decreasing; repeated values are allowed.
 * y        m ordinates.
 * weights  m weights, each > 0.
 * rss      Out: the weighted residual sum of squares of the fit. Written on
 *          success and on the last failure below (ZE_SW_COND_FAIL found in
 *          the back substitution); left alone otherwise.
 * spline   In: n (>= 8) and, in the caller's array lamda of n doubles, the
 *          interior knots lamda[4..n-5], non-decreasing and strictly inside
 *          (x[0], x[m-1]). Out: the eight end knots lamda[0..3] = x[0] and
 *          lamda[n-4..n-1] = x[m-1], and c pointing to n-4 new coefficients
 *          (malloc; the caller frees them). The old value of c is
 *          overwritten without being freed. init1 and init2 are not used.
 * fail     Error record or null; its code is not cleared at entry.
 *
 * Codes, in the order of the checks (the first failure ends the call):
 *   ZE_INT_ARG_LT      spline->n < 8 ("spline.n"), then m < 1 ("m"):
 *                      nothing is allocated and the record is untouched.
 *   ZE_ALLOC_FAIL      the coefficient array cannot be allocated.
 *   ZE_KNOTS_OUTSIDE_DATA_INTVL  lamda[4] <= x[0] or lamda[n-5] >= x[m-1]
 *                      (with n = 8 that is x[0] >= x[m-1]).
 *   ZE_NOT_INCREASING  lamda[i+1] < lamda[i] for some i = 3..n-5 (the
 *                      first such i), naming "spline.lamda".
 *   ZE_WEIGHTS_NOT_POSITIVE  weights[r] <= 0 (the first such r).
 *   ZE_ALLOC_FAIL      the workspace cannot be allocated.
 *   ZE_NOT_INCREASING  x[r] < x[r-1], naming "x".
 *   ZE_KNOTS_DISTINCT_ABSCI_CONS  fewer than n-4 distinct abscissae.
 *   ZE_SW_COND_FAIL    the Schoenberg-Whitney conditions fail: the distinct
 *                      abscissae cannot be matched one to each B-spline
 *                      strictly inside its support, in increasing order; or
 *                      the factor has a zero diagonal element (rss written).
 * From ZE_KNOTS_OUTSIDE_DATA_INTVL on, the end knots have been written into
 * lamda; after every failure from the first ZE_ALLOC_FAIL on, c is null (no
 * coefficient array is left to the caller). *
 * Accuracy: on the test data (up to 54 points, ties and a double knot
 * included) the coefficients agree with an independent dense least-squares
 * solve to 3e-15 relative to the largest coefficient, and rss to 1e-14.
 */
ZOR_API void e02bac(Integer m, const double x[], const double y[], const double weights[],
                    double *rss, Zor_Spline *spline, ZorError *fail);

/**
 * The value s(x) of a cubic spline at one point of its range, by de Boor's
 * recurrence on the knot interval that holds x. A point on an interior knot
 * is evaluated on the interval to the right of the knot (after the last of
 * coincident knots); x = lamda[n-4] on the last interval.
 *
 * x       The point, lamda[3] <= x <= lamda[n-4].
 * s       Out: s(x).
 * spline  The spline (n, lamda and c are read). The knots are not checked:
 *         they must not decrease and the interior knots must lie strictly
 *         inside the range, as every builder leaves them.
 * fail    Error record or null; its code is not cleared at entry.
 *
 * Codes:
 *   ZE_INT_ARG_LT                spline->n < 8 ("spline.n"); s is not written.
 *   ZE_ABSCI_OUTSIDE_KNOT_INTVL  x outside [lamda[3], lamda[n-4]] (or NaN);
 *                                *s is set to 0.0. *
 * Accuracy: within 1e-15 relative (absolute below 1) of the polynomial
 * pieces of the same spline on the test splines.
 */
ZOR_API void e02bbc(double x, double *s, const Zor_Spline *spline, ZorError *fail);

/**
 * The value and the first three derivatives of a cubic spline at one point
 * of its range, one-sided at a knot. The derivatives are weighted sums of the
 * four coefficients that act on the knot interval chosen: with
 * derivs = Zor_DerivLeft the interval that ends at x when x is a knot (the
 * first interval at x = lamda[3]), with Zor_DerivRight the interval that
 * starts there (the last interval at x = lamda[n-4]). At a simple interior
 * knot the value and the first two derivatives agree from both sides; the
 * third derivative jumps.
 *
 * derivs  Zor_DerivLeft or Zor_DerivRight. It is checked only when x is one
 *         of the knots lamda[3..n-5]; elsewhere any value other than
 *         Zor_DerivLeft acts as Zor_DerivRight.
 * x       The point, lamda[3] <= x <= lamda[n-4].
 * s       Out, 4 doubles: s(x) and the first, second and third derivatives.
 *         Not written on any failure.
 * spline  The spline (n, lamda and c are read). Only the range is checked:
 *         the knots must not decrease and the interior knots must lie
 *         strictly inside the range, as every builder leaves them.
 * fail    Error record or null. Only failures are reported: on success the
 *         record is left exactly as it was, earlier code and message
 *         included.
 *
 * Codes, in the order of the checks:
 *   ZE_INT_ARG_LT                spline->n < 8 ("spline.n").
 *   ZE_BAD_PARAM                 x is one of lamda[3..n-5] and derivs is
 *                                neither value ("derivs").
 *   ZE_SPLINE_RANGE_INVALID      lamda[n-4] <= lamda[3].
 *   ZE_ABSCI_OUTSIDE_KNOT_INTVL  x outside [lamda[3], lamda[n-4]] (or NaN).
 *
 * Accuracy: the value and each derivative within 2e-15 relative (absolute
 * below 1) of the polynomial pieces of the same spline on the test splines,
 * both sides of simple and double knots included.
 */
ZOR_API void e02bcc(Zor_DerivSide derivs, double x, double s[], const Zor_Spline *spline,
                    ZorError *fail);

/**
 * The definite integral of a cubic spline over its whole range
 * [lamda[3], lamda[n-4]]: the sum over i of (lamda[i+4] - lamda[i]) c[i],
 * divided by 4 (each normalised cubic B-spline integrates to a quarter of
 * the length of its support). The end knots must be clamped: the four at
 * each end equal.
 *
 * spline    The spline (n, lamda and c are read).
 * integral  Out: the integral; written only on success.
 * fail      Error record or null; its code is not cleared at entry.
 *
 * Codes, in the order of the checks:
 *   ZE_INT_ARG_LT  spline->n < 8 ("spline.n").
 *   ZE_KNOTS_CONS  lamda[n-4] <= lamda[3]; or lamda[0..3] not all equal; or
 *                  lamda[n-4..n-1] not all equal; or lamda[j] < lamda[j-1]
 *                  for some j = 4..n-4 (NaN knots fail these tests too). *
 * Accuracy: equal to an independent integration of the test splines to the
 * last bit.
 */
ZOR_API void e02bdc(const Zor_Spline *spline, double *integral, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E02_H */
