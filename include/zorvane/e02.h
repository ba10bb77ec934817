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

/* ---- Bicubic splines: evaluation (record Zor_2dSpline, types.h) ---- */

/**
 * Values of a bicubic spline at m arbitrary points: ff[i] = s(x[i], y[i]).
 * A point on an interior knot is evaluated on the interval to its right; a
 * point on the upper end of the range on the last non-empty interval (the
 * limit from inside the rectangle).
 *
 * @param m       number of points, at least 1.
 * @param x       m abscissae, each in [lamda[3], lamda[nx-4]].
 * @param y       m ordinates, each in [mu[3], mu[ny-4]].
 * @param ff      out: the m values; untouched after a failure.
 * @param spline  the spline (only read): nx, ny >= 8; knots non-decreasing
 *                with lamda[3] < lamda[4] and lamda[nx-5] < lamda[nx-4]
 *                when nx > 8 (likewise mu), and lamda[3] < lamda[nx-4].
 * @param fail    error record; code 0 on success (the code is not cleared
 *                at entry). Codes, checked in this order: ZE_INT_ARG_LT
 *                (m < 1, nx < 8, ny < 8); ZE_END_KNOTS_CONS (an empty
 *                range, or end knots not below/above the next ones);
 *                ZE_NOT_INCREASING (knots decreasing); ZE_POINT_OUTSIDE_RECT
 *                (the lowest point outside the rectangle, a NaN included);
 *                ZE_ALLOC_FAIL.
 *
 * Accuracy: agrees with an independent tensor-product evaluation to a few
 * units of rounding relative to the largest coefficient (tested at 1e-13).
 */
ZOR_API void e02dec(Integer m, const double x[], const double y[], double ff[], Zor_2dSpline *spline,
                    ZorError *fail);

/**
 * Values of a bicubic spline on a rectangular grid:
 * ff[my*i + j] = s(x[i], y[j]). The B-spline values of the direction with
 * the smaller n + 4*points (x on a tie) are tabulated once, and for each
 * point of the other direction only the column sums that some tabulated
 * point needs are formed. Workspace: min(nx + 4 mx, ny + 4 my) doubles.
 *
 * @param mx      number of grid abscissae, at least 1.
 * @param my      number of grid ordinates, at least 1.
 * @param x       mx strictly increasing abscissae in [lamda[3], lamda[nx-4]].
 * @param y       my strictly increasing ordinates in [mu[3], mu[ny-4]].
 * @param ff      out: mx*my values, row i (x[i]) contiguous; untouched after
 *                a failure.
 * @param spline  the spline (only read), as for e02dec.
 * @param fail    error record; code 0 on success. Codes, in this order:
 *                ZE_INT_ARG_LT (nx, ny < 8; mx, my < 1); ZE_END_KNOTS_CONS
 *                and ZE_NOT_INCREASING (knot checks as in e02dec);
 *                ZE_ALLOC_FAIL; ZE_KNOTS_COORD_CONS (some x, then some y,
 *                outside the range, NaN included); ZE_NOT_STRICTLY_INCREASING
 *                (the first pair of x, then y, not increasing).
 */
ZOR_API void e02dfc(Integer mx, Integer my, const double x[], const double y[], double ff[],
                    Zor_2dSpline *spline, ZorError *fail);

/**
 * e02dfw: checks a knot vector of n knots with range [tmin, tmax]
 * (= [t[3], t[n-4]]).
 *
 * @param n       number of knots.
 * @param tmin    lower end of the range.
 * @param tmax    upper end of the range.
 * @param t       the knots.
 * @param nt      length of t.
 * @param result  out: 0 valid; 1 when n < 8, tmax <= tmin (or either is
 *                NaN) or nt < n; for n > 8 also -1 when t[4] <= tmin, -2
 *                when tmax <= t[n-5], else the first i (1..n-1) with t[i]
 *                below t[i-1] (or NaN). For n = 8 only the first group is
 *                tested.
 */
ZOR_API void e02dfw(Integer n, double tmin, double tmax, const double t[], Integer nt, Integer *result);

/**
 * e02dfv: interval index of x among n interior knots: the number of
 * interior knots at or below x, except that a point equal to tmax takes the
 * last non-empty interval (interior knots equal to tmax are not counted).
 *
 * @param n     number of interior knots (0 allowed).
 * @param t     the n interior knots, non-decreasing.
 * @param tmax  upper end of the range.
 * @param x     the point.
 * @param l     in: the previous index, the starting guess; out: the index
 *              (0..n). A NaN gets some index in 0..n.
 */
ZOR_API void e02dfv(Integer n, const double t[], double tmax, double x, Integer *l);

/**
 * e02dfx: interval indices of ascending points and the B-splines they need.
 *
 * @param k      order of the B-splines.
 * @param n      number of B-splines; the interior knots are t[k..n-1].
 * @param t      the n + k knots.
 * @param tmax   upper end of the range.
 * @param npts   number of points.
 * @param pts    the points, ascending.
 * @param idx    out: the interval index of each point (e02dfv, the guess
 *               carried from point to point, starting at 0).
 * @param ncols  out: number of entries of cols.
 * @param cols   out: the distinct 1-based numbers of the B-splines that some
 *               point needs, ascending (at most n entries).
 */
ZOR_API void e02dfx(Integer k, Integer n, const double t[], double tmax, Integer npts,
                    const double pts[], Integer idx[], Integer *ncols, Integer cols[]);

/**
 * e02dez: point-by-point evaluation of a bicubic spline without checks.
 *
 * @param m      number of points.
 * @param nxi    number of interior x knots (nx - 8).
 * @param xmax   upper end of the x range, lamda[nx-4].
 * @param lamda  the x knots.
 * @param nyi    number of interior y knots (ny - 8).
 * @param ymax   upper end of the y range, mu[ny-4].
 * @param mu     the y knots.
 * @param c      the coefficients.
 * @param cx     coefficient stride of the x B-spline number (ny - 4).
 * @param cy     coefficient stride of the y B-spline number (1).
 * @param x      m abscissae in the range.
 * @param y      m ordinates in the range.
 * @param ff     out: the m values.
 * @param work   workspace of nyi + 4 doubles.
 * @param iwork  workspace of nyi + 4 Integers.
 */
ZOR_API void e02dez(Integer m, Integer nxi, double xmax, const double lamda[], Integer nyi, double ymax,
                    const double mu[], const double c[], Integer cx, Integer cy, const double x[],
                    const double y[], double ff[], double work[], Integer iwork[]);

/**
 * e02dfz: grid evaluation of a tensor-product spline without checks; the
 * inner direction's B-spline values are tabulated. Splits the workspace and
 * calls e02dfy.
 *
 * @param ko     order in the outer direction.
 * @param no     number of interior knots of the outer direction.
 * @param tmaxo  upper end of the outer range.
 * @param to     the outer knots (no + 2 ko).
 * @param ki     order in the inner direction.
 * @param ni     number of interior knots of the inner direction.
 * @param tmaxi  upper end of the inner range.
 * @param ti     the inner knots (ni + 2 ki).
 * @param c      the coefficients.
 * @param cso    coefficient stride of the outer B-spline number.
 * @param csi    coefficient stride of the inner B-spline number.
 * @param mo     number of outer points.
 * @param po     the outer points, ascending, in range.
 * @param mi     number of inner points.
 * @param pi     the inner points, ascending, in range.
 * @param ff     out: the values, s at (po[o], pi[i]) at ff[o*fso + i*fsi].
 * @param fso    output stride of the outer point.
 * @param fsi    output stride of the inner point.
 * @param work   workspace of ki*mi + ko + ni + ki doubles.
 * @param iwork  workspace of mi + ni + ki Integers.
 */
ZOR_API void e02dfz(Integer ko, Integer no, double tmaxo, const double to[], Integer ki, Integer ni,
                    double tmaxi, const double ti[], const double c[], Integer cso, Integer csi,
                    Integer mo, const double po[], Integer mi, const double pi[], double ff[],
                    Integer fso, Integer fsi, double work[], Integer iwork[]);

/**
 * e02dfy: the body of e02dfz with its workspace split.
 *
 * @param ko, no, tmaxo, to, ki, ni, tmaxi, ti, c, cso, csi, mo, po, mi, pi,
 *        ff, fso, fsi  as for e02dfz.
 * @param tab     out: ki values of the inner B-splines at each inner point.
 * @param bo      out: the ko values at the current outer point.
 * @param colsum  out: column sums, one per inner B-spline (ni + ki).
 * @param idx     out: the interval index of each inner point.
 * @param cols    out: the inner B-splines needed (1-based, ascending).
 */
ZOR_API void e02dfy(Integer ko, Integer no, double tmaxo, const double to[], Integer ki, Integer ni,
                    double tmaxi, const double ti[], const double c[], Integer cso, Integer csi,
                    Integer mo, const double po[], Integer mi, const double pi[], double ff[],
                    Integer fso, Integer fsi, double tab[], double bo[], double colsum[],
                    Integer idx[], Integer cols[]);

/* End of bicubic spline evaluation. */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E02_H */
