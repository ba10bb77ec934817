/** @file
 * Chapter e02: curve and surface fitting.
 *
 * Least-squares and smoothing splines fitted to data, and the routines that
 * evaluate, differentiate and integrate them. The curve routines share the
 * record Zor_Spline (types.h): the fits fill it, the evaluators only read it.
 * The surface routines share Zor_2dSpline likewise.
 *
 * Which routine:
 * - Curves: the least-squares cubic spline on given knots, e02bac; the
 *   smoothing cubic spline with knots chosen by the fit, e02bec. Its value
 *   at a point, e02bbc; value and derivatives, e02bcc; its integral,
 *   e02bdc.
 * - Surfaces: the smoothing bicubic spline through data on a rectangular
 *   grid, e02dcc; through scattered data, e02ddc (its points sorted into
 *   the panels of the knot grid by e02zac). Values of a bicubic spline at
 *   points, e02dec; on a grid, e02dfc; at points given in panel order,
 *   e02dbc.
 * - Interpolation (the curve or surface through every point) is in chapter
 *   e01: e01bac gives a Zor_Spline these evaluators read, e01dac a
 *   Zor_2dSpline.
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

/** @name Cubic splines in one dimension
 * @{ */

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
 * @param[in] m  Number of data points, at least 1 (and at least spline->n - 4
 *               distinct abscissae are needed).
 * @param[in] x  m abscissae, non-decreasing; repeated values are allowed.
 * @param[in] y  m ordinates.
 * @param[in] weights  m weights, each > 0.
 * @param[out] rss  the weighted residual sum of squares of the fit. Written on
 *                  success and on the last failure below (ZE_SW_COND_FAIL found in
 *                  the back substitution); left alone otherwise.
 * @param[in,out] spline  In: n (>= 8) and, in the caller's array lamda of n doubles, the
 *                        interior knots lamda[4..n-5], non-decreasing and strictly inside
 *                        (x[0], x[m-1]). Out: the eight end knots lamda[0..3] = x[0] and
 *                        lamda[n-4..n-1] = x[m-1], and c pointing to n-4 new coefficients
 *                        (malloc; the caller frees them). The old value of c is
 *                        overwritten without being freed. init1 and init2 are not used.
 * @param[in,out] fail  Error record or null; its code is not cleared at entry.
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
 *                      the factor has a zero diagonal element (rss written);
 *                      or y and the weights are finite but the coefficients
 *                      are not (an infinite abscissa, spacings too small
 *                      against the range even at unit scale, values near
 *                      the overflow threshold; rss written); or, when
 *                      the data are scaled (below), distinct abscissae or
 *                      knots that round together at the scale (rss not
 *                      written).
 * From ZE_KNOTS_OUTSIDE_DATA_INTVL on, the end knots have been written into
 * lamda; after every failure from the first ZE_ALLOC_FAIL on, c is null (no
 * coefficient array is left to the caller). A NaN weight is refused as not
 * positive; a NaN, +Inf or -Inf ordinate, or a +Inf weight, is carried into
 * the coefficients the solve reaches from it, which are NaN or infinite,
 * and rss is then not finite; the code is that of finite data (no code
 * covers it).
 *
 * Scale. The B-splines do not depend on the scale of the abscissa: when a
 * positive knot spacing (end knots included) is below 2^-200 or the range
 * exceeds 2^200, the abscissae and knots are scaled by the power of two
 * that brings the range to [1, 2) for the fit (the record keeps the
 * caller's knots), so subnormal, huge and whole-range data give the
 * coefficients and rss of the unit range.
 *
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
 * @param[in] x  The point, lamda[3] <= x <= lamda[n-4].
 * @param[out] s  s(x).
 * @param[in] spline  The spline (n, lamda and c are read). The knots are not checked:
 *                    they must not decrease and the interior knots must lie strictly
 *                    inside the range, as every builder leaves them.
 * @param[in,out] fail  Error record or null; its code is not cleared at entry.
 *
 * Codes:
 *   ZE_INT_ARG_LT                spline->n < 8 ("spline.n"); s is not written.
 *   ZE_ABSCI_OUTSIDE_KNOT_INTVL  x outside [lamda[3], lamda[n-4]] (or NaN);
 *                                *s is set to 0.0. *
 * Scale. The value does not depend on the scale of the abscissa: on a knot
 * interval shorter than 2^-256, or with the six knots around it spanning
 * more than 2^256, the knots and x are scaled by a power of two first, so
 * subnormal, huge and whole-range intervals give the value as on unit ones.
 *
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
 * @param[in] derivs  Zor_DerivLeft or Zor_DerivRight. It is checked only
 *                    when x is one of the knots lamda[3..n-5]; elsewhere
 *                    any value other than Zor_DerivLeft acts as
 *                    Zor_DerivRight.
 * @param[in] x  the point, lamda[3] <= x <= lamda[n-4].
 * @param[out] s  4 values: s(x) and the first, second and third
 *                derivatives. Not written on any failure.
 * @param[in] spline  the spline: n (>= 8), the n knots lamda and the n - 4
 *                    coefficients c are read. Only the range is checked:
 *                    the knots must not decrease and the interior knots
 *                    must lie strictly inside the range, as every builder
 *                    leaves them.
 * @param[in,out] fail  the error record, or null. Only failures are
 *                      reported: on success the record is left exactly as
 *                      it was, earlier code and message included.
 *
 * Codes, in the order of the checks:
 *   ZE_INT_ARG_LT                spline->n < 8 ("spline.n").
 *   ZE_BAD_PARAM                 x is one of lamda[3..n-5] and derivs is
 *                                neither value ("derivs").
 *   ZE_SPLINE_RANGE_INVALID      lamda[n-4] <= lamda[3].
 *   ZE_ABSCI_OUTSIDE_KNOT_INTVL  x outside [lamda[3], lamda[n-4]] (or NaN).
 *
 * Scale. As in e02bbc, a knot interval shorter than 2^-256 or six knots
 * spanning more than 2^256 are evaluated on knots scaled by a power of two,
 * the derivative of order i scaled back by the i-th power: the value is as
 * on unit intervals, and a derivative whose terms (coefficients over the
 * i-th power of the interval length) lie beyond the double range comes
 * back as an infinity (or as 0 below it), even where the terms cancel
 * exactly (a third derivative of coefficients on a straight line), never
 * as a NaN from finite data.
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
 * @param[in] spline  The spline (n, lamda and c are read).
 * @param[out] integral  the integral; written only on success.
 * @param[in,out] fail  Error record or null; its code is not cleared at entry.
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

/** @} */

/** @name Bicubic splines: evaluation (record Zor_2dSpline, types.h)
 * @{ */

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
 *                ZE_ALLOC_FAIL (also for the scaled copies below).
 *
 * Scale. The values do not depend on the scale of either direction: when a
 * direction's positive knot spacings go below 2^-200 or its knot range
 * exceeds 2^200, its knots and points are scaled by the power of two that
 * brings the range to [1, 2) first, so subnormal, huge and whole-range
 * knots give the values of unit ones.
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
 *                (the first pair of x, then y, not increasing); then
 *                ZE_ALLOC_FAIL for the scaled copies of knots and points
 *                that a direction at the ends of the range takes (as for
 *                e02dec).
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
 * @param[in] ko,no,tmaxo,to,ki,ni,tmaxi,ti,c,cso,csi,mo,po,mi,pi  as for
 *            e02dfz.
 * @param[out] ff  as for e02dfz.
 * @param[in] fso,fsi  as for e02dfz.
 * @param[out] tab  ki values of the inner B-splines at each inner point
 *                  (ki mi doubles).
 * @param[out] bo  the ko values at the current outer point.
 * @param[out] colsum  column sums, one per inner B-spline (ni + ki).
 * @param[out] idx  the interval index of each inner point (mi).
 * @param[out] cols  the inner B-splines needed (1-based, ascending).
 */
ZOR_API void e02dfy(Integer ko, Integer no, double tmaxo, const double to[], Integer ki, Integer ni,
                    double tmaxi, const double ti[], const double c[], Integer cso, Integer csi,
                    Integer mo, const double po[], Integer mi, const double pi[], double ff[],
                    Integer fso, Integer fsi, double tab[], double bo[], double colsum[],
                    Integer idx[], Integer cols[]);

/** @} */

/** @name Smoothing cubic spline
 * @{ */

/**
 * Values of the k+1 B-splines of degree k that can be non-zero on the knot
 * interval t[l-1] <= x < t[l] (l 1-based), at x, by the recurrence of de Boor
 * and Cox. No argument is checked and no knot difference is tested for zero.
 *
 * @param t  the knots; t[l-k-1..l+k-1] are read.
 * @param k  the degree, 0..5.
 * @param x  the point.
 * @param l  the interval, 1-based, k+1 <= l.
 * @param h  out: k+1 values, h[i] belonging to the B-spline on the knots
 *           t[l-k-1+i..l+i]; inside the interval they are non-negative and
 *           add up to 1.
 */
ZOR_API void e02bev(const double t[], Integer k, double x, Integer l, double h[]);

/**
 * The jumps of the (kk-2)-th derivative of the B-splines of degree kk-2 at
 * the interior knots, scaled by the number of interior intervals over the
 * length of the range raised to the power kk-2: the rows of the smoothing
 * term of the smoothing fits. No argument is checked.
 *
 * @param t   the n knots, with kk-1 end knots at each end.
 * @param n   the number of knots.
 * @param kk  the degree plus two, at most 6 (the fits pass 5).
 * @param b   out: n-2kk+2 rows of kk doubles one after another; row r
 *            (1-based) belongs to the knot t[r+kk-2] and element j (1-based)
 *            to the B-spline r+j-1. A row times the coefficients of a
 *            spline of degree kk-2 is the jump of its highest derivative at
 *            that knot divided by (kk-2)! fac^(kk-2), fac the scale above.
 */
ZOR_API void e02bew(const double t[], Integer n, Integer kk, double b[]);

/**
 * One step of rational interpolation for the root of f(p) = 0, with f
 * modelled as (u + v p)/(1 + w p) through (p1, f1), (p2, f2) and (p3, f3);
 * f1 > 0 > f3, and p3 <= 0 stands for infinity (f3 then the limit there).
 * The bracket then moves: (p1, f1) becomes (p2, f2) when f2 >= 0, otherwise
 * (p3, f3) does. No argument is checked.
 *
 * @param p1  in/out: the lower end of the bracket.
 * @param f1  in/out: f at p1.
 * @param p2  the latest point.
 * @param f2  f at p2.
 * @param p3  in/out: the upper end, <= 0 for infinity.
 * @param f3  in/out: f at p3.
 * @return    the root of the model.
 */
ZOR_API double e02bex(double *p1, double *f1, double p2, double f2, double *p3, double *f3);

/**
 * Adds one knot inside the knot interval with the largest residual sum:
 * among the intervals holding at least one data point strictly inside and a
 * positive sum, the first with the largest sum. The knot is the middle inner
 * point (number counts/2 + 1 of the interval's inner points); the counts and
 * sums are split between the two halves. When no interval qualifies nothing
 * is changed (n stays). No argument is checked.
 *
 * @param x       the data abscissae (or grid lines), in increasing order.
 * @param t       in/out: the n knots, room for n+1.
 * @param n       in/out: the number of knots; grows by one.
 * @param sums    in/out: the residual sum of each interior interval; room
 *                for nint+1.
 * @param counts  in/out: the points strictly inside each interval; room for
 *                nint+1.
 * @param nint    in/out: the number of interior intervals, n - 2k - 1 for
 *                degree k; grows by one.
 */
ZOR_API void e02bey(const double x[], double t[], Integer *n, double sums[], Integer counts[],
                    Integer *nint);

/**
 * The core of e02bec, which alone should call it: it checks nothing. Its
 * work arrays are the parts of e02bec's warm-start array; it returns the
 * status 0 (success), 4 (more than nest knots needed), 5 (the iteration on
 * the smoothing parameter failed) or 6 (no knot could be added).
 *
 * @param start    0 cold start, 1 warm start.
 * @param x        the m abscissae, strictly increasing.
 * @param y        the m ordinates.
 * @param weights  the m positive weights.
 * @param m        the number of points, at least 4.
 * @param xb       x[0].
 * @param xe       x[m-1].
 * @param k        the degree, 3.
 * @param s        the smoothing factor, >= 0.
 * @param nest     the most knots allowed.
 * @param tol      the relative tolerance on s, 0.001.
 * @param maxit    the most steps of the smoothing-parameter iteration, 20.
 * @param k1       the order, 4.
 * @param k2       the order plus one, 5.
 * @param n        in/out: the number of knots.
 * @param t        in/out: the nest knots.
 * @param c        out: the n-4 coefficients.
 * @param rss      out: the weighted residual sum of squares of the fit.
 * @param sums     in/out: nest interval sums (see e02bec).
 * @param z        nest doubles: the right-hand side.
 * @param a        4(nest+4) doubles: the least-squares factor.
 * @param b        5 nest doubles: the smoothing term.
 * @param g        5(nest+5) doubles: the smoothing factor.
 * @param q        4m doubles: the B-spline values of each point.
 * @param counts   in/out: nest interval counts.
 * @param status   out: the status above.
 */
ZOR_API void e02bez(const Integer *start, const double x[], const double y[],
                    const double weights[], Integer m, const double *xb, const double *xe,
                    const Integer *k, double s, Integer nest, const double *tol,
                    const Integer *maxit, Integer k1, Integer k2, Integer *n, double t[],
                    double c[], double *rss, double sums[], double z[], double a[], double b[],
                    double g[], double q[], Integer counts[], Integer *status);

/**
 * Smoothing cubic spline with knots chosen by the fit: of the cubic splines
 * whose weighted residual sum of squares rss = sum (weights[i](y[i] -
 * s(x[i])))^2 is at most s, the one with the smallest sum of squared jumps
 * of the third derivative at its interior knots, with rss within 0.001 s of
 * s (s = 0: the interpolating spline with interior knots x[2..m-3]; s at or
 * above the residual sum of the least-squares cubic: that cubic). Knots are
 * added where the residuals are largest, starting from the cubic; then the
 * smoothing parameter is found by rational interpolation. An s with
 * 0 < s < x02ajc() is taken as 0 (the messages quote the caller's s).
 *
 * Warm start. A cold start allocates the warm-start arrays and the record's
 * arrays (malloc; the caller frees all four with free(), and frees them
 * before another cold start on the same records, which overwrites the
 * pointers). A warm start continues from the knots of the earlier fit when
 * the new s is below the least-squares cubic's residual sum, so that a
 * sequence of decreasing s is cheap; it must use the same m, x, y, weights
 * and nest as the cold start (m and nest are checked).
 *
 * @param start       Zor_Cold or Zor_Warm.
 * @param m           the number of points, at least 4.
 * @param x           m abscissae, strictly increasing.
 * @param y           m ordinates.
 * @param weights     m weights, each > 0.
 * @param s           the smoothing factor, >= 0.
 * @param nest        the most knots allowed, at least 8; at least m+4 when
 *                    s = 0. m+4 always suffices.
 * @param rss         out: the weighted residual sum of squares of the fit.
 * @param warm_start  work: 3 + 16 nest + 4m + 41 doubles (a header of
 *                    three, then the interval sums, the right-hand side,
 *                    the two band factors and each point's B-spline
 *                    values); iwork: nest Integers (the interval counts).
 *                    Allocated on a cold start, reused on a warm one; the
 *                    other fields are not used.
 * @param spline      out: n (8..nest), lamda (nest doubles, the n knots;
 *                    interior knots are abscissae), c (nest-4 doubles, the
 *                    n-4 coefficients), init1 and init2 the check words.
 *                    A warm start reads n, lamda and c.
 * @param fail        error record or null; its code is not cleared, and
 *                    every return is reported when it is given.
 *
 * Codes, in the order of the checks:
 *   ZE_BAD_PARAM        start not Zor_Cold or Zor_Warm.
 *   ZE_INT_ARG_LT       m < 4, then nest < 8.
 *   ZE_REAL_ARG_LT      s < 0 (or NaN).
 *   ZE_SF_D_K_CONS      s = 0 and nest < m+4.
 *   ZE_WEIGHTS_NOT_POSITIVE, ZE_NOT_STRICTLY_INCREASING  weights[0] <= 0;
 *                       then for i = 1..m-1 weights[i] <= 0 and then
 *                       x[i] <= x[i-1] (a NaN included).
 *   ZE_NOT_STRICTLY_INCREASING  an infinite x[0] or x[m-1] (the pair at
 *                       that end named); then, when x is scaled (see Scale
 *                       below), distinct abscissae that round together at
 *                       the scale (the pair named).
 *   ZE_ALLOC_FAIL       the scaled abscissae, then the scaled ordinates
 *                       and weights, cannot be allocated; (cold
 *                       start) work, iwork, c or lamda, in this order,
 *                       cannot be allocated: those this call allocated are
 *                       freed and their pointers set to null.
 *   ZE_ENUMTYPE_WARM    (warm start) the check words are missing, work,
 *                       iwork, lamda or c is null, work was laid out for
 *                       another m or nest, or (s > 0) n is outside
 *                       8..min(m+4, nest).
 * Up to here nothing else is changed. Then:
 *   ZE_NUM_KNOTS_1D_GT  more than nest knots are needed;
 *   ZE_SPLINE_COEFF_CONV  the smoothing-parameter iteration failed
 *                       (possibly s is too small);
 *   ZE_NO_ADDITIONAL_KNOTS  no interval could take another knot;
 *   ZE_NOT_STRICTLY_INCREASING  the fit ended (any of the outcomes
 *                       above or success) but y and the weights are finite
 *                       and rss or a coefficient is not at unit scale of
 *                       the data: abscissae too close against their range
 *                       even at unit scale. The closest pair of abscissae
 *                       is named, and replaces the code the fit would have
 *                       ended with;
 *   ZE_REAL_ARRAY_INPUT  likewise, but the fit is finite at unit scale and
 *                       a coefficient or rss lies beyond the largest
 *                       double in the caller's units (ordinates near it;
 *                       weighted residuals whose squares overflow, as with
 *                       s = +Inf, which asks for the cubic). Named: for a
 *                       coefficient the ordinate of largest magnitude, for
 *                       rss the ordinate or (when the weights lie further
 *                       above 1 than the ordinates) the weight of the
 *                       point with the largest weighted ordinate, each
 *                       with the magnitude to which, all data scaled
 *                       alike, it would have to come;
 * after these the record, rss and the warm-start arrays hold the last fit,
 * usable for evaluation and for a warm start (after the last two codes,
 * not finite). rss is not finite whenever a coefficient is not (NaN where
 * the residuals left would give a finite one).
 *
 * Non-finite data. A NaN, +Inf or -Inf ordinate, or a +Inf weight,
 * meets no check of its own. With s > 0 it spoils the residual sums, so
 * the fit ends with ZE_NO_ADDITIONAL_KNOTS (or another of the outcomes
 * above), rss NaN or infinite. With s = 0 it is carried into the
 * coefficients of the interpolating spline as by e01bac: code 0,
 * coefficients NaN or infinite where the solve reaches them, rss NaN.
 *
 * Scale. The B-spline values do not depend on the scale of x, and the
 * jumps of the smoothing criterion are taken relative to the knot range,
 * so abscissae whose positive spacings go below 2^-200 or whose range
 * exceeds 2^200 (a range past the largest double included) are fitted
 * after scaling by the power of two that brings their range to [1, 2); a
 * warm start's knots are scaled for the call, and the record's knots are
 * the caller's abscissae after it. The fit on x 2^k is thus that on x bit
 * for bit: the same n, knots 2^k times as large, the same coefficients
 * and rss (for subnormal x too, as long as the unit abscissae scale to
 * them exactly). The fit is linear in y, and rss quadratic in y and in the
 * weights, so ordinates, and weights, whose largest magnitude lies outside
 * [2^-100, 2^100] are fitted after scaling each by the power of two that
 * brings it to [1, 2), s by the square of both: y 2^a and weights 2^b with
 * s 2^(2(a+b)) give the fit of y and the weights with s bit for bit, the
 * same n and knots, coefficients 2^a and rss 2^(2(a+b)) times as large
 * (while these are finite and s 2^(2(a+b)) stays at or above x02ajc(),
 * below which s is taken as 0). The warm-start residual sums are kept at
 * the scale of the call.
 */
ZOR_API void e02bec(Zor_StartKind start, Integer m, const double x[], const double y[],
                    const double weights[], double s, Integer nest, double *rss,
                    Zor_Comm *warm_start, Zor_Spline *spline, ZorError *fail);

/** @} */

/** @name Smoothing bicubic spline on a rectangular grid
 * @{ */

/**
 * The fit of e02dcz for given knots and smoothing parameter p, which only
 * the fits should call: it checks nothing. With p <= 0 it is the
 * least-squares bicubic spline on the knots; with p > 0 the rows of the
 * third-derivative jumps, times 1/p, join the least-squares rows in both
 * directions. The data rows are rotated into a band factor along x (the
 * rows of the grid as right-hand sides, giving Q) and then along y (the
 * columns of Q as right-hand sides, rotated along the strided columns of
 * c), followed by the banded back substitutions. Degree 3 in both
 * directions; the degree and order arguments are accepted and not used.
 *
 * @param ifsx   in/out: 0 asks for the x B-spline table to be computed
 *               (set to 1 when done); the table is reused while it is 1.
 * @param ifsy   in/out: likewise for the y table.
 * @param ifbx   in/out: 0 asks for the x jumps (computed only when p > 0
 *               and nx > 8; then set to 1).
 * @param ifby   in/out: likewise for the y jumps.
 * @param x      the mx grid abscissae, strictly increasing.
 * @param mx     the number of grid abscissae, at least 4.
 * @param y      the my grid ordinates, strictly increasing.
 * @param my     the number of grid ordinates, at least 4.
 * @param f      the mx*my data, f[my*i + j] at (x[i], y[j]).
 * @param kx     the degree in x, 3.
 * @param ky     the degree in y, 3.
 * @param lamda  the nx knots in x (end knots x[0] and x[mx-1], interior
 *               knots at grid abscissae).
 * @param nx     the number of x knots, 8..mx+4.
 * @param mu     the ny knots in y, likewise.
 * @param ny     the number of y knots, 8..my+4.
 * @param p      the smoothing parameter; <= 0 for no smoothing rows.
 * @param c      out: the (nx-4)(ny-4) coefficients, c[(ny-4)*i + j].
 * @param rss    out: the residual sum of squares over the grid.
 * @param sumx   out: the residual sum of each x knot interval (nx
 *               places; a grid line on an interior knot gives half of its
 *               terms to each side).
 * @param sumy   out: likewise in y (ny places).
 * @param kx1    the order in x, 4.
 * @param kx2    the order plus one, 5.
 * @param ky1    the order in y, 4.
 * @param ky2    the order plus one, 5.
 * @param spx    in/out: 4 mx doubles, the x table (row i: the four
 *               non-zero B-splines at x[i]).
 * @param spy    in/out: 4 my doubles, the y table.
 * @param right  work: max(my, nx) doubles.
 * @param q      work: (nx-4)*my doubles, Q.
 * @param ax     work: 5(nx+5) doubles, the x factor (band storage, the
 *               diagonal in band row 4, rows of nx+5).
 * @param ay     work: 5(ny+5) doubles, the y factor.
 * @param bx     in/out: 5(nx-8) doubles, the x jumps (rows of 5).
 * @param by     in/out: 5(ny-8) doubles, the y jumps.
 * @param nrx    in/out: mx Integers, the interval number (0-based) of each
 *               x grid line, written with the x table.
 * @param nry    in/out: my Integers, likewise in y.
 */
ZOR_API void e02dcy(Integer *ifsx, Integer *ifsy, Integer *ifbx, Integer *ifby, const double x[],
                    Integer mx, const double y[], Integer my, const double f[], Integer kx,
                    Integer ky, const double lamda[], Integer nx, const double mu[], Integer ny,
                    double p, double c[], double *rss, double sumx[], double sumy[], Integer kx1,
                    Integer kx2, Integer ky1, Integer ky2, double spx[], double spy[],
                    double right[], double q[], double ax[], double ay[], double bx[], double by[],
                    Integer nrx[], Integer nry[]);

/**
 * The core of e02dcc, which alone should call it: it checks nothing. It
 * chooses the first knots (the interpolation knots for s = 0; the knots
 * given, on a warm start with rpoly > s; otherwise none), adds knots one
 * direction at a time until the least-squares spline comes below s, then
 * iterates on the smoothing parameter. Status: 0 success, 4 more knots
 * needed than nxest and nyest allow, 5 the iteration on the smoothing
 * parameter failed, 6 no knot could be added (the last fit stands, with
 * its bookkeeping).
 *
 * @param start   0 cold start, 1 warm start.
 * @param x       the mx grid abscissae, strictly increasing.
 * @param mx      at least 4.
 * @param y       the my grid ordinates, strictly increasing.
 * @param my      at least 4.
 * @param f       the mx*my data, f[my*i + j] at (x[i], y[j]).
 * @param xb      x[0].
 * @param xe      x[mx-1].
 * @param yb      y[0].
 * @param ye      y[my-1].
 * @param kx      the degree in x, 3 (not used).
 * @param ky      the degree in y, 3 (not used).
 * @param s       the smoothing factor, >= 0.
 * @param nxest   the most x knots allowed, at least 8 (mx+4 when s = 0).
 * @param nyest   the most y knots allowed, at least 8 (my+4 when s = 0).
 * @param tol     the relative tolerance on s, 0.001.
 * @param maxit   the most steps of the smoothing-parameter iteration, 20.
 * @param nx      in/out: the number of x knots (read on a warm start).
 * @param lamda   in/out: nxest x knots.
 * @param ny      in/out: the number of y knots.
 * @param mu      in/out: nyest y knots.
 * @param c       out: (nxest-4)(nyest-4) places, the coefficients.
 * @param rss     out: the residual sum of squares of the fit.
 * @param rpoly   in/out: the residual sum of the bicubic polynomial.
 * @param rprev   in/out: the residual sum before the last knot addition.
 * @param reducx  in/out: the reduction of the residual sum by the last
 *                addition in x.
 * @param reducy  in/out: likewise in y.
 * @param lastdi  in/out: the direction of the last addition (-1 x, 1 y,
 *                0 none).
 * @param nplusx  in/out: the number of knots of the last addition in x.
 * @param nplusy  in/out: likewise in y.
 * @param sumx    work: nxest interval sums in x.
 * @param sumy    work: nyest interval sums in y.
 * @param nrx     work: mx interval numbers of the x grid lines.
 * @param nry     work: my interval numbers of the y grid lines.
 * @param countx  work: nxest counts of x grid lines inside each interval.
 * @param county  work: nyest counts in y.
 * @param wrk     work: 10(nxest + nyest) + 4(mx + my) + nxest*my
 *                + max(nxest, my) + 50 doubles: the two B-spline tables,
 *                a right-hand side, Q, the x factor and jumps, the y factor
 *                and jumps.
 * @param status  out: the status above.
 */
ZOR_API void e02dcz(const Integer *start, const double x[], Integer mx, const double y[], Integer my,
                    const double f[], const double *xb, const double *xe, const double *yb,
                    const double *ye, Integer kx, Integer ky, double s, Integer nxest,
                    Integer nyest, double tol, Integer maxit, Integer *nx, double lamda[],
                    Integer *ny, double mu[], double c[], double *rss, double *rpoly,
                    double *rprev, double *reducx, double *reducy, Integer *lastdi,
                    Integer *nplusx, Integer *nplusy, double sumx[], double sumy[], Integer nrx[],
                    Integer nry[], Integer countx[], Integer county[], double wrk[],
                    Integer *status);

/**
 * Smoothing bicubic spline on a rectangular grid with knots chosen by the
 * fit: of the bicubic splines whose residual sum of squares rss = sum over
 * the grid of (f[my*i + j] - s(x[i], y[j]))^2 is at most s, the smoothest
 * one (the smallest sum of squared third-derivative jumps across the
 * interior knot lines of both directions), with rss within 0.001 s of s.
 * s = 0 gives the interpolating spline (interior knots x[2..mx-3] and
 * y[2..my-3], rss 0); an s at or above the residual sum of the
 * least-squares bicubic polynomial gives that polynomial (nx = ny = 8).
 * Knots are added at grid lines, one direction at a time, where the
 * residuals are largest, starting from the polynomial; then the smoothing
 * parameter is found by rational interpolation. Every fit is two
 * one-dimensional band reductions, so the work grows with mx*my only
 * through the right-hand sides. An s with 0 < s < x02ajc() is taken as 0
 * (the messages quote the caller's s).
 *
 * Warm start. A cold start allocates the warm-start arrays and the
 * record's arrays (malloc; the caller frees all five with free(), and
 * frees them before another cold start on the same records, which
 * overwrites the pointers). A warm start keeps the record's knots and adds
 * to them when s is below the polynomial's residual sum (otherwise it
 * starts again from the polynomial), so that a sequence of decreasing s is
 * cheap. It must use the same grid and data as the cold start; mx, my,
 * nxest and nyest are checked against what the cold start recorded.
 *
 * @param start       Zor_Cold or Zor_Warm.
 * @param mx          the number of grid abscissae, at least 4.
 * @param x           the mx abscissae, strictly increasing.
 * @param my          the number of grid ordinates, at least 4.
 * @param y           the my ordinates, strictly increasing.
 * @param f           the mx*my data, f[my*i + j] at (x[i], y[j]).
 * @param s           the smoothing factor, >= 0.
 * @param nxest       the most knots allowed in x, at least 8; at least
 *                    mx+4 when s = 0. mx+4 never binds.
 * @param nyest       the most knots allowed in y, likewise with my.
 * @param rss         out: the residual sum of squares of the fit.
 * @param warm_start  work: 9 doubles, the residual sum of the bicubic
 *                    polynomial, the residual sum before the last knot
 *                    addition, the reductions of the residual sum by the
 *                    last additions in x and in y, then a stamp of the
 *                    cold start (a marker, mx, my, nxest, nyest); iwork:
 *                    3 Integers, the direction of the last addition (-1 x,
 *                    1 y, 0 none) and the numbers of knots last added in x
 *                    and in y. Allocated on a cold start (all seven values
 *                    0), reused on a warm one; the other fields are not
 *                    used.
 * @param spline      out: nx (8..nxest) and the knots lamda (nxest
 *                    doubles), ny and mu (nyest doubles), with end knots
 *                    repeated four times and interior knots at grid lines;
 *                    c ((nxest-4)(nyest-4) doubles) the coefficients,
 *                    c[(ny-4)*i + j]; init1 and init2 the check words.
 *                    Evaluate with e02dec or e02dfc. A warm start reads
 *                    nx, ny, lamda and mu.
 * @param fail        error record or null; its code is not cleared, and
 *                    every return is reported when it is given.
 *
 * Codes, in the order of the checks:
 *   ZE_BAD_PARAM        start not Zor_Cold or Zor_Warm.
 *   ZE_INT_ARG_LT       mx < 4, my < 4, nxest < 8, nyest < 8.
 *   ZE_REAL_ARG_LT      s < 0 (or NaN).
 *   ZE_SF_D_K_CONS      s = 0 and nxest < mx+4, then s = 0 and
 *                       nyest < my+4.
 *   ZE_NOT_STRICTLY_INCREASING  x, then y, not strictly increasing (a NaN
 *                       included); then an infinite end of x, then of y
 *                       (the pair at that end named).
 *   ZE_ALLOC_FAIL       (cold start) work, iwork, lamda, mu or c, in this
 *                       order, cannot be allocated (or its size is not
 *                       representable): those this call allocated are freed
 *                       and their pointers set to null.
 *   ZE_ENUMTYPE_WARM    (warm start) the check words are missing; work,
 *                       iwork, lamda, mu or c is null; the stamp in work
 *                       differs from this call's mx, my, nxest, nyest; or
 *                       the record's knots would be kept (s > 0 and s below
 *                       the polynomial's residual sum) and nx is outside
 *                       8..min(mx+4, nxest) or ny outside 8..min(my+4,
 *                       nyest).
 * Up to here nothing else is changed. Then:
 *   ZE_ALLOC_FAIL       the workspace of the call cannot be allocated; a
 *                       cold start's arrays stay attached, the seven
 *                       warm-start values 0, nx = ny = 8 (the knots and
 *                       coefficients unset).
 *   ZE_NOT_STRICTLY_INCREASING  (in that state) distinct abscissae of x,
 *                       then y, that round together when scaled (see
 *                       Scale below), the pair named.
 *   ZE_ALLOC_FAIL       (in that state) the scaled copy of f cannot be
 *                       allocated (values far from unit magnitude only).
 *   ZE_NUM_KNOTS_2D_GT_RECT  more knots are needed than nxest and nyest
 *                       allow;
 *   ZE_SPLINE_COEFF_CONV  the smoothing-parameter iteration failed
 *                       (possibly s is too small);
 *   ZE_NO_ADDITIONAL_KNOTS  no knot interval could take another knot (NaN
 *                       or infinite data with s > 0, for one);
 *   ZE_NOT_STRICTLY_INCREASING  the fit ended but the data are finite and
 *                       its coefficients are not, at unit scale of the
 *                       values: the closest pair of the direction with the
 *                       smaller spacing relative to its range is named;
 *   ZE_REAL_ARRAY_INPUT  the fit would have succeeded, f is finite, but a
 *                       coefficient or rss lies beyond the largest double
 *                       in the caller's units (values near it, or s = +Inf
 *                       asking for a polynomial whose residual sum
 *                       overflows): the value of largest magnitude f[r] is
 *                       named with the magnitude to which, all values
 *                       scaled alike, it would have to come;
 * after these the record, rss and the warm-start arrays hold the last fit,
 * usable for evaluation and for a warm start. rss is not finite whenever a
 * coefficient is not (NaN where the residuals left would give a finite
 * one).
 *
 * Non-finite data. A NaN, +Inf or -Inf value of f meets no check of its
 * own. With s > 0 it spoils the residual sums, so the fit ends with
 * ZE_NO_ADDITIONAL_KNOTS (or another of the outcomes above), rss not
 * finite. With s = 0 it is carried into the coefficients of the
 * interpolating spline as by e01dac: code 0, coefficients NaN or infinite
 * where the two reductions reach them, rss NaN.
 *
 * Scale. Residuals do not depend on the scale of x or y, and the jumps of
 * the smoothing criterion are taken relative to the knot range, so a
 * direction whose positive spacings go below 2^-200 or whose range exceeds
 * 2^200 is fitted after scaling by the power of two that brings its range
 * to [1, 2); the record's knots are scaled for the call and back after it.
 * Subnormal, huge and whole-range grids give the fit of the unit grid.
 * The fit is linear in f and rss quadratic, so values whose largest
 * magnitude lies outside [2^-100, 2^100] are fitted after scaling by the
 * power of two that brings it to [1, 2), s by its square: f 2^k with s 2^2k
 * gives the fit of f with s bit for bit, coefficients 2^k and rss 2^2k
 * times as large (while these are finite and s 2^2k stays at or above
 * x02ajc(), below which s is taken as 0). The warm-start residual sums are
 * kept at the scale of the call.
 *
 * Accuracy: knots equal to and coefficients within 1e-10 (relative to the
 * largest) of an independent implementation of the same method on the
 * tested grids.
 */
ZOR_API void e02dcc(Zor_StartKind start, Integer mx, const double x[], Integer my, const double y[],
                    const double f[], double s, Integer nxest, Integer nyest, double *rss,
                    Zor_Comm *warm_start, Zor_2dSpline *spline, ZorError *fail);

/** @} */

/** @name Scattered points in panel order
 * @{ */

/**
 * The knot interval of a knot vector that holds v: the 1-based number p of
 * the interval t[p+2] <= v < t[p+3] among the n-7 intervals from t[3] to
 * t[n-4]. A point on an interior knot goes to the interval on its right
 * (the non-empty one when knots coincide), a point at or above t[n-4] to
 * the last interval and a point below t[3] (or a NaN) to the first. Nothing
 * is checked.
 *
 * @param n  the number of knots, at least 8.
 * @param t  the n knots, non-decreasing.
 * @param v  the point.
 * @return   the interval, 1..n-7; 1 when n = 8.
 */
ZOR_API Integer e02zaz(Integer n, const double t[], double v);

/**
 * Sorts m scattered points into the panels of a bicubic knot grid. Panel
 * k = p*(ny-7) + q + 1 (1-based; the y interval varies fastest) is the
 * rectangle of x interval p and y interval q (0-based) as e02zaz numbers
 * them; points outside the knot rectangle go to the outermost panels.
 *
 * @param nx          the number of x knots, at least 8.
 * @param ny          the number of y knots, at least 8.
 * @param lamda       the nx x knots; only the interior ones lamda[4..nx-5]
 *                    are checked for order (equal neighbours pass).
 * @param mu          the ny y knots, likewise.
 * @param m           the number of points, at least 1.
 * @param x           the m abscissae.
 * @param y           the m ordinates.
 * @param point       out, m + (nx-7)(ny-7) elements: point[m+k-1] is the
 *                    1-based number of the first point of panel k (0 for an
 *                    empty panel) and point[i] the number of the point that
 *                    follows point i+1 in its panel (0 for the last). Each
 *                    chain lists its points in input order.
 * @param panel_last  out, (nx-7)(ny-7) elements: the 1-based position in
 *                    point of the last entry of each chain (m+k for an
 *                    empty panel k); workspace for the caller.
 * @param fail        error record; code 0 on success (the code is not
 *                    cleared at entry). Codes, checked in this order:
 *                    ZE_NOT_INCREASING (interior lamda decreasing, when
 *                    nx >= 10; then mu, when ny >= 10); ZE_INT_ARG_LE
 *                    (m <= 0); ZE_INT_ARG_LT (nx < 8, then ny < 8). On a
 *                    failure point and panel_last are not written.
 */
ZOR_API void e02zac(Integer nx, Integer ny, const double lamda[], const double mu[], Integer m,
                    const double x[], const double y[], Integer point[], Integer panel_last[],
                    ZorError *fail);

/**
 * Values of a bicubic spline at points given in panel order (the point
 * array of e02zac on spline->lamda and spline->mu): ff[i] = s(x[i], y[i])
 * for every point the chains list, walking the panels in order with the
 * knot quantities of a panel computed once. Points that no chain lists keep
 * their ff values. Nothing is allocated.
 *
 * @param m       the number of points, at least 1.
 * @param x       the m abscissae, in [lamda[3], lamda[nx-4]].
 * @param y       the m ordinates, in [mu[3], mu[ny-4]].
 * @param ff      out: the values at the listed points.
 * @param point   m + (nx-7)(ny-7) chain entries as e02zac makes them; every
 *                entry must lie in 0..m and no chain may cycle.
 * @param spline  the spline (only read): nx, ny >= 8, knots non-decreasing
 *                with no five equal.
 * @param fail    error record; code 0 on success (the code is not cleared
 *                at entry). Codes, checked in this order: ZE_INT_ARG_LE
 *                (m < 1); ZE_INT_ARG_LT (nx < 8, then ny < 8, named
 *                "spline.px", "spline.py"); ZE_NOT_INCREASING (lamda, then
 *                mu decreasing); ZE_KNOTS_COINCIDE (five equal knots in
 *                lamda, then mu); ZE_POINT_OUTSIDE_RECT (the lowest point
 *                outside the rectangle, a NaN included); up to here ff is
 *                untouched. Then, during the walk, ZE_PANEL_ORDER: a listed
 *                point outside its panel (its upper edge belongs to the
 *                last interval only), an entry outside 0..m, or more
 *                entries visited than there are points (a cycle or a point
 *                listed twice); ff then holds the values of the points
 *                walked before.
 *
 * Accuracy: agrees with e02dec at the same points to a few units of
 * rounding (tested at 1e-14 relative to the largest coefficient).
 */
ZOR_API void e02dbc(Integer m, const double x[], const double y[], double ff[], const Integer point[],
                    const Zor_2dSpline *spline, ZorError *fail);

/** @} */

/** @name Smoothing bicubic spline on scattered data
 * @{ */

/**
 * Smoothing bicubic spline fitted to m scattered points (x[r], y[r], f[r])
 * with weights w[r]: of the bicubic splines with the knots it chooses, the
 * one whose weighted residual sum rss = sum over r of
 * (w[r] (f[r] - s(x[r], y[r])))^2 comes within 0.001 s of the smoothing
 * factor s while the sum of squares of the jumps of its third derivatives
 * across the interior knots is smallest. Knots are added one at a time,
 * from the bicubic polynomial on, each at the residual-weighted centroid of
 * the knot interval with the largest residual sum, until the least-squares
 * spline comes below s; then the smoothing parameter is found by rational
 * interpolation. Each point's row of the observation matrix is rotated into
 * a banded triangle at once, x and y exchanging roles inside the call when
 * that narrows the band; a numerically rank-deficient system (empty panels,
 * say) gets its minimal-norm solution (e02ddy) with the rank tolerance
 * sqrt(x02ajc()) times the largest diagonal element. The caller's arrays are
 * only read.
 *
 * Warm start. A cold start allocates the record's arrays (malloc; the caller
 * frees them with free(), also before another cold start on the same
 * record, which overwrites the pointers). A warm start continues from the
 * knots of the record when s < *warm_start (typically with a smaller s than
 * before), else it restarts from the polynomial; it reallocates the
 * record's arrays to the sizes this call's nxest and nyest need (so these
 * may differ from the cold start's) and must use the data of the cold start.
 *
 * @param start       Zor_Cold or Zor_Warm.
 * @param m           the number of points; at least 16 must have a weight
 *                    other than 0.0.
 * @param x           the m abscissae; not all equal.
 * @param y           the m ordinates; not all equal.
 * @param f           the m data values.
 * @param weights     the m weights; they act through their squares (signs
 *                    are not tested) and a weight of 0.0 drops its point
 *                    from the fit and from rss (its coordinates still count
 *                    for the rectangle of a cold start).
 * @param s           the smoothing factor, > 0. At or above the residual
 *                    sum of the least-squares bicubic polynomial the result
 *                    is that polynomial.
 * @param nxest       the most knots allowed in x, at least 8.
 * @param nyest       the most knots allowed in y, at least 8. They fix the
 *                    sizes of the record's arrays and of the workspace,
 *                    about 8 (nxest-4)(nyest-4)(4 min(nxest, nyest) - 8)
 *                    bytes for the two bands.
 * @param rss         out: the weighted residual sum of squares of the
 *                    returned spline.
 * @param rank        out: the rank of the last system solved,
 *                    (nx-4)(ny-4) when it had full rank.
 * @param warm_start  in (warm start) / out: the residual sum of the
 *                    least-squares bicubic polynomial of the data, to be
 *                    kept with the record for a warm start.
 * @param spline      out: nx, ny (8..nxest, 8..nyest), lamda (nxest
 *                    doubles, the nx knots in x, four equal at each end of
 *                    the data rectangle), mu (nyest doubles, likewise),
 *                    c ((nxest-4)(nyest-4) doubles, the (nx-4)(ny-4)
 *                    coefficients, c[(ny-4) i + j]), init1 and init2 the
 *                    check words. A warm start reads all of them.
 * @param fail        error record or null; its code is not cleared, and
 *                    every return is reported when it is given.
 *
 * Codes, in the order of the checks:
 *   ZE_BAD_PARAM            start not Zor_Cold or Zor_Warm ("start").
 *   ZE_INT_ARG_LT           nxest < 8, then nyest < 8.
 *   ZE_REAL_ARG_LE          s <= 0.0 (or NaN).
 * Up to here nothing is allocated or written. Then:
 *   ZE_ALLOC_FAIL           the scaled copies of f and the weights cannot
 *                           be had (see Scale below): nothing changed.
 *   ZE_ALLOC_FAIL           the workspace of points and panels cannot be
 *                           had (or a size is not representable): nothing
 *                           changed.
 *   ZE_ALLOC_FAIL           (cold) lamda, mu or c cannot be allocated.
 *   ZE_ENUMTYPE_WARM        (warm) the check words are missing, lamda, mu
 *                           or c is null, or nx is outside 8..nxest or ny
 *                           outside 8..nyest: nothing changed.
 *   ZE_NON_ZERO_WEIGHTS     fewer than 16 weights other than 0.0 (the
 *                           count is reported; m <= 0 gives 0).
 *   ZE_ALLOC_FAIL           (warm) the record's arrays cannot be resized:
 *                           the record stays whole and valid (arrays
 *                           already resized hold the same contents).
 *   ZE_ALL_ELEMENTS_EQUAL   (cold) all x equal ("x"), then all y ("y").
 *   ZE_ALLOC_FAIL           the two band matrices cannot be allocated.
 * After a cold-start failure from the record's arrays on, the arrays are
 * freed, their pointers null and the check words 0 (a following warm start
 * fails with ZE_ENUMTYPE_WARM); after a warm-start failure the record and
 * *warm_start are as they were. Then, from the fit:
 *   ZE_ALLOC_FAIL           the work of a rank-deficient solve cannot be
 *                           had: knots, rss and rank of the fit in progress
 *                           are returned but the coefficients need not
 *                           belong to them; the check words are cleared
 *                           (arrays stay attached, the caller frees them).
 *   ZE_NUM_KNOTS_2D_GT_SCAT no room for another knot in either direction.
 *   ZE_NUM_COEFF_GT         more coefficients than points would be needed.
 *   ZE_NO_ADDITIONAL_KNOTS  no admissible place for another knot (a place
 *                           more than ten times nearer one end of its
 *                           interval is not admissible).
 *   ZE_SPLINE_COEFF_CONV    the iteration on the smoothing parameter
 *                           failed (at most 20 steps).
 *   ZE_INTERNAL_ERROR       the panel sorting failed (not reached after the
 *                           checks above).
 *   ZE_REAL_ARRAY_INPUT     the fit succeeded at unit scale (see Scale
 *                           below) but a coefficient or rss lies beyond
 *                           the largest double in the caller's units
 *                           (values near it; weighted residuals whose
 *                           squares overflow, as with s = +Inf, which asks
 *                           for the polynomial): named, for a coefficient
 *                           the value of largest magnitude, for rss the
 *                           value or (when the weights lie further above 1
 *                           than the values) the weight of the point with
 *                           the largest weighted value, each with the
 *                           magnitude to which, all data scaled alike, it
 *                           would have to come; rss is not finite.
 * After the last five the record holds the last fit completed (the
 * least-squares spline on the current knots, or the smoothing spline of the
 * last parameter) with its rss and rank, in the caller's orientation, and is
 * a valid starting point for a warm start.
 *
 * Scale. The fit is linear in f, and rss quadratic in f and in the
 * weights, so values, and weights, whose largest finite magnitude lies
 * outside [2^-100, 2^100] are fitted after scaling each by the power of two
 * that brings it to [1, 2), s by the square of both: f 2^a and weights 2^b
 * with s 2^(2(a+b)) give the fit of f and the weights with s bit for bit,
 * the same knots and rank, coefficients 2^a and rss 2^(2(a+b)) times as
 * large (while these are finite; an s 2^(2(a+b)) below the subnormals is
 * taken as the least one). *warm_start is kept at the scale of the call.
 * The abscissae are taken as they stand.
 *
 * Accuracy: on the test data (17 fits of up to 200 points, rank-deficient
 * and exchanged fits and warm sequences among them) the knots agree with an
 * independent implementation of the same method to 2e-15, the coefficients
 * to 7e-11 relative to the largest and rss to 3e-10 relative (the
 * smoothing iteration stops anywhere within its tolerance); rss is the
 * residual sum of the coefficients returned to 1e-10 relative.
 */
ZOR_API void e02ddc(Zor_StartKind start, Integer m, const double x[], const double y[], const double f[],
                    const double weights[], double s, Integer nxest, Integer nyest, double *rss, Integer *rank,
                    double *warm_start, Zor_2dSpline *spline, ZorError *fail);

/**
 * The core of e02ddc, which alone should call it: it checks nothing and
 * allocates only the work of the rank-deficient solves. Band matrices use
 * the storage of e02ddy. It returns with the directions as the caller gave
 * them, whatever the status.
 *
 * @param start       0 cold start, 1 warm start (the knots tx, ty and counts
 *                    nx, ny are used as they stand when *rss0 > s).
 * @param m           the number of points, at least 1.
 * @param x           the m abscissae; exchanged with y during the call and
 *                    restored.
 * @param y           the m ordinates.
 * @param f           the m data values.
 * @param weights     the m weights (0.0 drops a point).
 * @param xb          the lower end of the x range.
 * @param xe          the upper end of the x range, > xb.
 * @param yb          the lower end of the y range.
 * @param ye          the upper end of the y range, > yb.
 * @param kx          the degree in x, 3.
 * @param ky          the degree in y, 3.
 * @param s           the smoothing factor, > 0.
 * @param nxest       the most knots in x, at least 8.
 * @param nyest       the most knots in y, at least 8.
 * @param eps         the machine precision; its root scales the rank
 *                    tolerance.
 * @param tol         the relative tolerance on s, 0.001.
 * @param maxit       the most steps of the smoothing iteration, 20.
 * @param hstride     the stride of the B-spline value tables, 4.
 * @param bstride     the stride of the jump tables, 5.
 * @param wbmax       3 (min(nxest, nyest) - 4) + 4, the most band rows of
 *                    the observation triangle.
 * @param wqmax       4 (min(nxest, nyest) - 4) + 1, the most band rows of
 *                    the extended triangle.
 * @param ncmax       (nxest-4)(nyest-4).
 * @param nx          in (warm) / out: the number of x knots.
 * @param tx          in (warm) / out: max(nxest, nyest) doubles, the x knots.
 * @param ny          in (warm) / out: the number of y knots.
 * @param ty          in (warm) / out: max(nxest, nyest) doubles, the y knots.
 * @param c           out: ncmax doubles, the (nx-4)(ny-4) coefficients.
 * @param rss         out: the weighted residual sum of the fit.
 * @param rss0        in (warm) / out: the residual sum of the polynomial.
 * @param rank        out: the rank of the last system solved.
 * @param rhs         ncmax doubles: the right-hand side.
 * @param rhs_copy    ncmax doubles: its copy in the smoothing phase.
 * @param fsum        (nxest-7)+(nyest-7) doubles: residual sums per knot
 *                    interval.
 * @param psum        as many: their position sums.
 * @param h           wqmax doubles: one matrix row.
 * @param bx          5 max(nxest, nyest) doubles: the x jump table.
 * @param by          5 max(nxest, nyest) doubles: the y jump table.
 * @param spx         4m doubles: the x B-spline values of each point.
 * @param spy         4m doubles: the y B-spline values of each point.
 * @param panel_last  (nxest-7)(nyest-7) Integers for e02zac.
 * @param point       m + (nxest-7)(nyest-7) Integers: the panel chains.
 * @param obs_band    (ncmax + wbmax) wbmax doubles: the observation
 *                    triangle, row length ncmax + wbmax.
 * @param ext_band    (ncmax + wqmax) wqmax doubles: the extended triangle,
 *                    row length ncmax + wqmax.
 * @param status      out: 0 success, 1 the solver work cannot be allocated,
 *                    3 no room for another knot, 4 more coefficients than
 *                    points, 5 no admissible knot place, 6 the smoothing
 *                    iteration failed, 7 the panel sorting failed.
 */
ZOR_API void e02ddz(Integer start, Integer m, double x[], double y[], const double f[], const double weights[],
                    double xb, double xe, double yb, double ye, Integer kx, Integer ky, double s, Integer nxest,
                    Integer nyest, double eps, double tol, Integer maxit, Integer hstride, Integer bstride,
                    Integer wbmax, Integer wqmax, Integer ncmax, Integer *nx, double tx[], Integer *ny,
                    double ty[], double c[], double *rss, double *rss0, Integer *rank, double rhs[],
                    double rhs_copy[], double fsum[], double psum[], double h[], double bx[], double by[],
                    double spx[], double spy[], Integer panel_last[], Integer point[], double obs_band[],
                    double ext_band[], Integer *status);

/** @} */

/** @name Rank-deficient banded least squares
 * @{ */

/**
 * Minimal-norm least-squares solution of R c = g for an upper triangular
 * band matrix R (n x n, w band rows) with some diagonal elements too small
 * for a plain back substitution: the auxiliary of the smoothing fit on
 * scattered data, which alone should call it. Taking the rows from the top,
 * a row whose diagonal element is <= tol when it is reached is rank
 * deficient: its diagonal is dropped and the rest of the row, with its
 * right-hand side, is rotated into the rows below (the last row is only
 * counted). The remaining rows, of full row rank, give the solution of
 * minimal Euclidean norm. Plane rotations take a pivot p into a diagonal d
 * with r = sqrt(d^2 + p^2), cos = |d|/r with the sign of d (+ only for
 * d > 0) and sin = |p|/r with the sign of p. Nothing is checked and
 * nothing is reported; no storage is allocated.
 *
 * @param band  in/out: R in band storage, R(i, j) (0-based, i <= j <= i+w-1)
 *              at band[(w-1+i-j)*L + j], band row w-1 the diagonal; only
 *              elements inside the matrix are read. Out: R after the row
 *              eliminations.
 * @param rhs   in/out: the n right-hand sides g; out: g after the row
 *              eliminations.
 * @param n     the number of unknowns, at least 0.
 * @param w     the number of band rows, at least 1.
 * @param L     the row length of band, at least n.
 * @param tol   the rank tolerance.
 * @param coef  out: the n elements of the minimal-norm solution (all 0 when
 *              every row is deficient).
 * @param sq    out: the growth of the sum of squared residuals through the
 *              rank reduction: |R c - g|^2 for the R and g given (0 when no
 *              row is deficient).
 * @param rank  out: n minus the number of deficient rows.
 * @param wband work, n*w doubles: the compacted triangle (row length n).
 * @param wrhs  work, n doubles.
 * @param wrow  work, w doubles.
 *
 * Accuracy: agrees with a dense minimal-norm solution of the retained rows
 * (numpy.linalg.lstsq) to 1e-12 relative on the tested systems.
 */
ZOR_API void e02ddy(double band[], double rhs[], Integer n, Integer w, Integer L, double tol,
                    double coef[], double *sq, Integer *rank, double wband[], double wrhs[],
                    double wrow[]);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E02_H */
