/** @file
 * Chapter e01: interpolation of data.
 *
 * Interpolants of data in one dimension, with the routines that evaluate,
 * differentiate and integrate them. Arrays are indexed from 0; abscissae x
 * must be strictly increasing (x[r-1] < x[r] for every r; a NaN abscissa
 * breaks the order). A cubic spline interpolant (e01bac) is handed back as
 * a Zor_Spline (types.h), which the evaluators of chapter e02 read; the
 * monotone piecewise cubic Hermite interpolant (e01bec) is held as values
 * and derivatives at the data points, which e01bfc, e01bgc and e01bhc read.
 *
 * Which routine:
 * - Through points of one variable: the cubic spline interpolant, e01bac
 *   (evaluate with e02bbc, e02bcc, e02bdc); the monotone piecewise cubic
 *   Hermite interpolant, e01bec, with values e01bfc, values and
 *   derivatives e01bgc, integrals e01bhc.
 * - Through data on a rectangular grid: the bicubic spline interpolant,
 *   e01dac (evaluate with e02dec, e02dfc).
 * - Through scattered data in two dimensions: e01sac builds an interpolant
 *   (on a Delaunay triangulation, or by the modified Shepard method),
 *   e01sbc evaluates it and e01szc releases it.
 *
 * Scattered data in two dimensions are joined into a Delaunay
 * triangulation by the routines e01say to e01saq, which number nodes and
 * list positions from 1 (see their block below).
 *
 * Non-finite data values. A NaN, +Inf or -Inf among the ordinates or
 * values (and the derivatives given to e01bfc, e01bgc and e01bhc) meets no
 * check: the one-dimensional and grid interpolants carry it into the
 * results it reaches, which come out NaN or infinite, and report as they
 * would for finite data (as the least-squares fit e02bac does). Each entry
 * below says which results those are. Finite data whose results cannot be
 * finite are refused as the entries say.
 *
 * Null pointers. Arrays, records and output pointers are not checked for
 * null: a null one that a call reads or writes makes it crash.
 */
#ifndef ZORVANE_E01_H
#define ZORVANE_E01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Interpolating cubic spline
 * @{ */

/**
 * The cubic spline through m points with strictly increasing abscissae,
 * with the not-a-knot end conditions: the interior knots are the abscissae
 * but the first two and the last two, so the third derivative is
 * continuous at x[1] and x[m-2]. The coefficients come from the
 * least-squares fit e02bac with unit weights, which interpolates with as
 * many coefficients as points. Data from a cubic polynomial are reproduced
 * over the whole range.
 *
 * @param[in] m  Number of points, at least 4 (m = 4: the cubic through them).
 * @param[in] x  m abscissae, strictly increasing.
 * @param[in] y  m ordinates.
 * @param[out] spline  Out: n = m+4; lamda points to m+4 new knots (malloc):
 *         lamda[0..3] = x[0], lamda[i] = x[i-2] for i = 4..m-1,
 *         lamda[m..m+3] = x[m-1]; c points to m new coefficients (malloc).
 *         Both arrays belong to the caller, who frees them; the old
 *         pointers are overwritten without being freed. init1 and init2
 *         are left as they are.
 * @param[in,out] fail  Error record or null; its code is not cleared at entry, and
 *         success is reported (code 0) when a record is passed. The
 *         residual sum of squares of the inner fit is not returned.
 *
 * Codes, in the order of the checks:
 *
 * - ZE_INT_ARG_LT: m < 4; the record is untouched.
 * - ZE_NOT_STRICTLY_INCREASING: x[r] <= x[r-1] (or NaN), the first such r;
 *                               the record is untouched. Also an infinite
 *                               x[0] or x[m-1] (the pair at that end is
 *                               named; record untouched), and, after the
 *                               fit, finite data whose coefficients are
 *                               not finite in floating point (a spacing
 *                               too small against the range even at unit
 *                               scale, or values near the overflow
 *                               threshold): the closest pair is named; n
 *                               and lamda are set (the caller frees
 *                               lamda) and c is null.
 * - ZE_ALLOC_FAIL: memory ran out. When the knot array could
 *                               not be had (or m+4 does not fit an
 *                               Integer), lamda is null and n is not set;
 *                               when the fit ran out, n and lamda are set
 *                               (the caller frees lamda) and c is null.
 *
 * Non-finite ordinates. A NaN, +Inf or -Inf y[r] is carried into the
 * coefficients the solve reaches from it (in practice most of them), which
 * are NaN or infinite, so the spline at x[r] is not finite; the code is
 * that of finite data (0). The refusal of non-finite coefficients above
 * is for finite y only.
 *
 * Scale. The coefficients do not depend on the scale or origin of x:
 * subnormal, huge and whole-range abscissae are fitted at unit scale (see
 * e02bac) and give the coefficients of the unit range.
 *
 * Accuracy: on the test data the coefficients agree with an independent
 * interpolant to 1e-15 relative to the largest coefficient, 2e-14 for 15
 * uneven points of 1/(1+x^2).
 */
ZOR_API void e01bac(Integer m, const double x[], const double y[], Zor_Spline *spline,
                    ZorError *fail);

/** @} */

/** @name Monotone piecewise cubic Hermite interpolation
 * Monotone piecewise cubic Hermite interpolation: derivative estimates
 * (e01bec), values (e01bfc), values and first derivatives (e01bgc) and the
 * definite integral (e01bhc) of the interpolant P given by x, f and d.
 *
 * P on interval k = 1..n-1, [x[k-1], x[k]] of length h, is the cubic with
 * values f[k-1], f[k] and slopes d[k-1], d[k] at the ends; left of x[0] P
 * is the cubic of interval 1, right of x[n-1] that of interval n-1. The
 * documented routines below do not clear the code of fail at entry; every
 * return with a record passed ends in a report (code 0 for success).
 * @{ */

/**
 * e01bec: derivative estimates d at the n data points (x[i], f[i]) that make
 * the piecewise cubic Hermite interpolant keep the shape of the data: it is
 * monotone on every stretch where the data are, and has its local extrema at
 * the data points where the data turn. Inside, d[k] is a weighted harmonic
 * mean of the slopes of the two neighbouring intervals when both have one
 * sign, and 0 where the data turn or an interval is flat; at the ends the
 * slope at x[0] (x[n-1]) of the parabola through the three nearest points,
 * set to 0 when its sign differs from that of the end interval's slope and
 * held to three times that slope when the data turn at the next point. For
 * n = 2 both values are the slope of the straight line. Pass x, f and d to
 * e01bfc, e01bgc and e01bhc.
 *
 * @param n     number of data points, at least 2.
 * @param x     the n abscissae, strictly increasing.
 * @param f     the n values.
 * @param d     output: the n derivative estimates.
 * @param fail  error record, or null.
 *
 * Codes (d is left untouched after a failure):
 *
 * - ZE_INT_ARG_LT: n < 2
 * - ZE_NOT_MONOTONIC: x[r-1] < x[r] fails for the first such r, which the
 *                     text names with the two values; also an infinite
 *                     x[0] or x[n-1], naming the pair at that end; also
 *                     finite values f[r-1], f[r] whose slope over
 *                     [x[r-1], x[r]] overflows (abscissae too close for
 *                     their data), the first such r
 *
 * Non-finite values. A NaN, +Inf or -Inf f[j] makes NaN every estimate
 * whose formula reads it: d[j-1], d[j] and d[j+1], and d[0] when j <= 2
 * and d[n-1] when j >= n-3 (both when n = 2); the others are those of the
 * finite values, and the code is 0. (Taken as they stand, the slopes
 * beside it would be NaN or infinite, and the sign tests would take a NaN
 * for a turn and set 0.)
 *
 * Scale. The estimates are ratios of interval lengths times the data's
 * slopes, so any finite abscissae are accepted: where sums of lengths would
 * overflow (abscissae of both signs near the largest double) the weights
 * come from the lengths divided by 8, and an interval longer than the
 * largest double takes its slope from halves.
 *
 * Accuracy, measured against an independent implementation of the same
 * estimates over nine data sets (units u = 2^-52): inside, within 1.1 u
 * relative; at the ends, where the three-point formula subtracts two terms,
 * within 4 u times the sum of their magnitudes.
 */
ZOR_API void e01bec(Integer n, const double x[], const double f[], double d[], ZorError *fail);

/**
 * e01bfc: the values pf[i] = P(px[i]), i = 0..m-1, of the piecewise cubic
 * Hermite interpolant given by x, f and d (usually from e01bec; any d is
 * accepted). The points may come in any order: sorted points are placed in
 * one pass over points and intervals, unsorted ones by a search back through
 * the data for each backward jump. A point equal to an interior x[k] is
 * evaluated on the interval that begins there, so pf[i] = f[k] exactly.
 * Points below x[0] or above x[n-1] are extrapolated on the first or last
 * cubic; the ends themselves are inside.
 *
 * @param n     number of data points, at least 2.
 * @param x     the n abscissae, strictly increasing.
 * @param f     the n values of P at x.
 * @param d     the n first derivatives of P at x.
 * @param m     number of evaluation points, at least 1.
 * @param px    the m evaluation points, in any order.
 * @param pf    output: the m values.
 * @param fail  error record, or null.
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: n < 2, else m < 1 (the text names which); pf
 *                     untouched
 * - ZE_NOT_MONOTONIC: x[r-1] < x[r] fails for the first such r, named in
 *                     the text with the two values; pf untouched
 * - ZW_EXTRAPOLATE: warning: some px lie outside [x[0], x[n-1]]; every
 *                     pf is written
 *
 * Non-finite values. A NaN, +Inf or -Inf f[k] or d[k] gives NaN at every
 * point evaluated on a cubic with x[k] at an end (the intervals [x[k-1],
 * x[k]] and [x[k], x[k+1]], and beyond the ends for k = 0, 1, n-2, n-1),
 * also at x[k] itself; the other points get the values of the finite data,
 * and the code is what the points give (0 or ZW_EXTRAPOLATE). e01bgc
 * likewise, pf and pd both.
 *
 * Scale. On an interval shorter than 2^-200 or longer than 2^200 the
 * cubic is evaluated in the abscissa scaled by the power of two that brings
 * the interval to [1, 2) (d scaled along), so subnormal, huge and
 * whole-range abscissae give the values of the unit interval (e01bgc
 * likewise, its slopes scaled back).
 *
 * Accuracy, measured against 40-digit values of the same cubics at points
 * inside and outside the data (nine data sets, u = 2^-52): within
 * 6.1 u (max|f| + max|d| (x[n-1] - x[0])).
 */
ZOR_API void e01bfc(Integer n, const double x[], const double f[], const double d[], Integer m,
                    const double px[], double pf[], ZorError *fail);

/**
 * e01bgc: the values pf[i] = P(px[i]) and first derivatives pd[i] = P'(px[i]),
 * i = 0..m-1, of the piecewise cubic Hermite interpolant given by x, f and
 * d, with the points placed as by e01bfc (a point equal to an interior
 * x[k] gives exactly f[k] and d[k]).
 *
 * @param n     number of data points, at least 2.
 * @param x     the n abscissae, strictly increasing.
 * @param f     the n values of P at x.
 * @param d     the n first derivatives of P at x.
 * @param m     number of evaluation points, at least 1.
 * @param px    the m evaluation points, in any order.
 * @param pf    output: the m values.
 * @param pd    output: the m first derivatives.
 * @param fail  error record, or null.
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: n < 2, else m < 1 (the text names which); pf and
 *                     pd untouched
 * - ZE_NOT_MONOTONIC: as for e01bfc; pf and pd untouched
 * - ZW_EXTRAPOLATE: warning: some px lie outside [x[0], x[n-1]]; every
 *                     pf and pd is written
 *
 * Non-finite values in f or d: as for e01bfc, pf and pd both NaN.
 *
 * Accuracy as for e01bfc for the values; derivatives within
 * 6.9 u (max|d| + max|f| / min h) with h the data's steps (u = 2^-52).
 */
ZOR_API void e01bgc(Integer n, const double x[], const double f[], const double d[], Integer m,
                    const double px[], double pf[], double pd[], ZorError *fail);

/**
 * e01bgz: the evaluation core of e01bgc, without argument checks: pf[i] =
 * P(px[i]) and pd[i] = P'(px[i]) for i = 0..m-1, placing the points in runs
 * of consecutive positions that share an interval and evaluating each run
 * with e01bgy; a run that holds a point left of its interval is cut there and
 * the points from the cut on are evaluated again on their own intervals
 * (their first results overwritten).
 *
 * @param n   number of data points; nothing is done when n < 2.
 * @param x   the n abscissae, strictly increasing (not checked).
 * @param f   the n values of P at x.
 * @param d   the n first derivatives of P at x.
 * @param m   number of points; nothing is done when m < 1.
 * @param px  the m points, in any order.
 * @param pf  output: the m values.
 * @param pd  output: the m first derivatives.
 * @return the number of evaluations that were extrapolations (points below
 *         x[0] or above x[n-1]); with unsorted points a point can count more
 *         than once, and the count stops at the largest Integer. Only
 *         whether it is positive has a meaning.
 */
ZOR_API Integer e01bgz(Integer n, const double x[], const double f[], const double d[], Integer m,
                       const double px[], double pf[], double pd[]);

/**
 * e01bgy: the value and first derivative at each point of a run xe[0..ne-1]
 * of the one cubic with values f1, f2 and slopes d1, d2 at x1 and x2 (the
 * segment routine of e01bgz). With h = x2 - x1, delta = (f2 - f1)/h,
 * e1 = (d1 - delta)/h, e2 = (d2 - delta)/h, c2 = -(2 e1 + e2),
 * c3 = (e1 + e2)/h and t = xe[i] - x1: fe[i] = f1 + t (d1 + t (c2 + t c3))
 * and de[i] = d1 + t (2 c2 + 3 c3 t), for points inside or outside [x1, x2].
 *
 * Arguments in order: the interval's ends x1 < x2, the values f1, f2 and
 * slopes d1, d2 there, the run of points xe with its length ne, the outputs
 * fe and de (ne entries each) and the two counts.
 *
 * @param x1  left end of the interval.
 * @param x2  right end, greater than x1.
 * @param f1  value at x1.
 * @param f2  value at x2.
 * @param d1  slope at x1.
 * @param d2  slope at x2.
 * @param xe  the ne points.
 * @param ne  number of points; nothing is written but the counts when ne < 1.
 * @param fe  output: the ne values.
 * @param de  output: the ne first derivatives.
 * @param nl  output: how many points lie left of x1 (t < 0).
 * @param nr  output: how many points lie right of x2 (t > h).
 */
ZOR_API void e01bgy(double x1, double x2, double f1, double f2, double d1, double d2, const double xe[],
                    Integer ne, double fe[], double de[], Integer *nl, Integer *nr);

/**
 * e01bhc: the definite integral from a to b of the piecewise cubic Hermite
 * interpolant given by x, f and d: whole intervals between data points by
 * h (f[k] + f[k+1])/2 + h^2 (d[k] - d[k+1])/12, the pieces at the limits by
 * the integral of their cubic (e01bhz). a may exceed b (the result is then
 * the negative of the integral from b to a); a = b gives 0. Limits outside
 * [x[0], x[n-1]] integrate the first or last cubic beyond its interval.
 *
 * @param n         number of data points, at least 2.
 * @param x         the n abscissae, strictly increasing.
 * @param f         the n values of P at x.
 * @param d         the n first derivatives of P at x.
 * @param a         lower limit.
 * @param b         upper limit.
 * @param integral  output: the integral.
 * @param fail      error record, or null.
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: n < 2; *integral untouched
 * - ZE_NOT_MONOTONIC: x[r-1] < x[r] fails for the first such r, named
 *                            in the text with the two values; *integral
 *                            untouched
 * - ZW_INTERVAL_EXTRAPOLATE: warning: a or b lies outside [x[0], x[n-1]]
 *                            (the ends are inside; a NaN limit is outside);
 *                            *integral is written, also when a = b (0)
 *
 * A NaN limit gives a NaN integral. A NaN, +Inf or -Inf f[k] or d[k]
 * gives a NaN or infinite integral when the limits take in any part of a
 * cubic with x[k] at an end; other integrals are those of the finite data.
 * The codes do not change.
 *
 * Accuracy, measured against 40-digit integrals of the same cubics (nine
 * data sets, limits inside and outside the data, u = 2^-52): within
 * 6.7 u (max|f| L + max|d| L^2), L = x[n-1] - x[0].
 */
ZOR_API void e01bhc(Integer n, const double x[], const double f[], const double d[], double a, double b,
                    double *integral, ZorError *fail);

/**
 * e01bhz: the integral core of e01bhc, without its argument checks: the
 * integral of P from a to b and whether a limit lies outside [x[0], x[n-1]].
 * Cases in order: a = b gives 0; both limits at most x[1]: the first cubic
 * (e01bhx); both at least x[n-2]: the last cubic; no data point between
 * the limits: the cubic of the interval that holds both; otherwise the whole
 * intervals between the innermost data points (e01bhy) plus the two partial
 * pieces, negated when a > b.
 *
 * @param n             number of data points, at least 2 (not checked).
 * @param x             the n abscissae, strictly increasing (not checked).
 * @param f             the n values of P at x.
 * @param d             the n first derivatives of P at x.
 * @param a             lower limit.
 * @param b             upper limit.
 * @param value         output: the integral (NaN when a limit is NaN).
 * @param extrapolated  output: TRUE when a or b lies outside [x[0], x[n-1]]
 *                      or is NaN (also when a = b), FALSE otherwise.
 */
ZOR_API void e01bhz(Integer n, const double x[], const double f[], const double d[], double a, double b,
                    double *value, Zor_Boolean *extrapolated);

/**
 * e01bhy: the integral of P over the whole intervals from x[i1] to x[i2]:
 * the sum over k from min(i1, i2) to max(i1, i2) - 1 of
 * h_k ((f[k] + f[k+1]) + (d[k] - d[k+1]) h_k/6), halved (h_k =
 * x[k+1] - x[k]), negated when i2 < i1; 0 when i1 = i2. It checks its
 * arguments itself, in order: n >= 2, x strictly increasing, both indices
 * in 0..n-1.
 *
 * @param n      number of data points, at least 2.
 * @param x      the n abscissae, strictly increasing.
 * @param f      the n values of P at x.
 * @param d      the n first derivatives of P at x.
 * @param i1     index of the lower limit x[i1].
 * @param i2     index of the upper limit x[i2].
 * @param value  output: the integral, 0.0 when a check fails.
 * @param ierr   output: 0 when the checks pass; 1 when n < 2, 2 when x is
 *               not strictly increasing, 3 when an index lies outside
 *               0..n-1 (the first failing check).
 */
ZOR_API void e01bhy(Integer n, const double x[], const double f[], const double d[], Integer i1, Integer i2,
                    double *value, Integer *ierr);

/**
 * e01bhx: the integral from u to v of the one cubic with values f1, f2 and
 * slopes d1, d2 at x1 < x2, inside or outside [x1, x2]. With h = x2 - x1,
 * ta1 = (u - x1)/h, ta2 = (x2 - u)/h, tb1 = (v - x1)/h, tb2 = (x2 - v)/h,
 * phi(t) = t^3 (2 - t) and psi(t) = t^3 (3t - 4) the result is
 * (h/2) (f1 (phi(ta2) - phi(tb2)) + f2 (phi(tb1) - phi(ta1)) +
 * (h/6) (d1 (psi(tb2) - psi(ta2)) + d2 (psi(tb1) - psi(ta1)))).
 *
 * Arguments in order: the interval's ends, values and slopes, then the two
 * limits.
 *
 * @param x1  left end of the interval.
 * @param x2  right end, greater than x1.
 * @param f1  value at x1.
 * @param f2  value at x2.
 * @param d1  slope at x1.
 * @param d2  slope at x2.
 * @param u   lower limit.
 * @param v   upper limit.
 * @return the integral of the cubic from u to v.
 */
ZOR_API double e01bhx(double x1, double x2, double f1, double f2, double d1, double d2, double u, double v);

/** @} */

/** @name Delaunay triangulation of scattered nodes
 * Delaunay triangulation of scattered nodes (e01say builds it, e01sax adds
 * one node, e01saw locates a point; e01sau, e01sav, e01sat, e01sas, e01sar
 * and e01saq are the steps they share). The routines report through
 * Integer results only, allocate nothing and never take an error record.
 *
 * Node k is the point (x[k-1], y[k-1]); node numbers and list positions are
 * 1-based: position p is element p-1 of its array. The triangulation of
 * nodes 1..n is held in two Integer arrays:
 *   adj  (6n entries): the neighbour lists of nodes 1, 2, ..., n one after
 *        another without gaps. Each list names the node's neighbours
 *        counterclockwise round it. The list of an interior node is cyclic
 *        (its first entry follows its last); the list of a node on the
 *        convex hull starts with the next hull node counterclockwise, ends
 *        with the previous one, and is closed by an entry 0 that belongs to
 *        the list. For neighbours A, B of N with B right after A
 *        (cyclically for an interior node), N, A, B is a counterclockwise
 *        triangle. With nb hull nodes the lists fill 6n-6-nb positions.
 *   end  (n entries): end[k-1] is the position in adj of the last entry of
 *        node k's list, so that node k's list fills positions
 *        end[k-2]+1 .. end[k-1] (from position 1 for node 1).
 * Every geometric decision takes the sign of an exact value: the predicate
 * left(A, B, P), (xB - xA)(yP - yA) >= (xP - xA)(yB - yA) (P on or left
 * of the directed line from A to B), the swap test of e01sat, and in the
 * collinear phase of e01say the side of a node from the line and its place
 * along it. Each is evaluated in floating point with a bound on its
 * rounding error; where the value lies beyond the bound that sign is taken
 * (it is then the sign of the exact value), and otherwise the sign is
 * found in exact integer arithmetic from the coordinates themselves, for
 * any finite doubles (subnormal and near the top of the range included).
 * So the decisions agree with one another whatever the rounding of the
 * coordinates' differences: e01say and e01sax build a valid triangulation
 * (every triangle counterclockwise with non-zero area, the hull convex)
 * that is Delaunay in exact arithmetic, up to the choice of diagonal among
 * four or more nodes on one circle; nodes are collinear only when they lie
 * on one line exactly. On points in general position every floating-point
 * evaluation is beyond its bound and the decisions are those of plain
 * floating point.
 * Positions are Integers, so n must not exceed 357913941 (6n fits).
 * @{ */


/**
 * e01say: the Delaunay triangulation of nodes 1..n: a set of triangles with
 * the nodes as vertices that covers their convex hull, such that for every
 * arc shared by two triangles the two angles opposite it add up to at most
 * 180 degrees. While the first nodes lie on one line they are kept in order
 * along it; the first node off the line is joined to all of them, and the
 * remaining nodes are added one at a time in their order with e01sax. With
 * four or more nodes on a circle the arcs made first are kept.
 *
 * Order of insertion. Some orders make each insertion costly: nodes of a
 * grid row after row or column after column (each node of a new row lies
 * outside the triangulation beside the straight chain of the row before,
 * is joined to every node of it that it sees, and the swaps hand that fan
 * of arcs on to the next node of the row: work in proportion to the row's
 * length per node, time growing as n^1.5), or nodes round a circle in
 * their order along it. The build counts the work of its insertions (arcs
 * made, and list entries read in finding a neighbour's place); where it
 * passes 2048 per node added beyond an allowance of 2^22, the build starts
 * again from the first triangle's fan and adds the remaining nodes in an
 * order of its own instead: in rounds that double in size, a node's round
 * fixed by a scramble of its number, each round in the order of its nodes
 * along a Hilbert curve through the nodes' bounding box. The result is
 * then a valid Delaunay triangulation as above, the same on every run; it
 * has the same triangles as the insertion in the nodes' order wherever the
 * Delaunay triangulation is unique, and differs from it only in the choice
 * of diagonal among four or more nodes on one circle (so on every grid)
 * and in where the cyclic list of an interior node starts. Nodes in random
 * order take about 160 per node, nodes sorted along x 280 to 400 (2e4 to
 * 2e5 nodes), and keep their order.
 *
 * Work: while it runs the build keeps each node's list with room to grow
 * (a workspace of about 90 bytes per node, more for nodes of high degree,
 * the nodes' records laid out along a space-filling curve)
 * and packs the lists into adj once at the end, with the lists, steps and
 * decisions of e01sax on the packed lists; where that workspace cannot be
 * had, the nodes go in through e01sax itself, in their order (every
 * insertion then moves the later lists: time proportional to n^2). Each
 * node's triangle is the one the walk of e01saw from the node added before
 * finds, so the lists are those of e01sax; but beyond a few steps the build does not take that
 * walk (about sqrt(n) steps for nodes in random order, O(n) across the
 * thin triangles between rings of nodes). It walks from a node already in
 * next to the new one along the space-filling curve instead, and takes the
 * long walk's result from the triangle found: of the one triangle that
 * holds the new node, or the two at an arc it lies on exactly, the long
 * walk ends in the one, and names the arc, that the sides of their corners
 * from the line it follows give; outside the hull and on a hull arc every
 * walk ends alike. So the location takes a few steps per node whatever the
 * data's lines and circles; only a node equal to one already in (ruled out
 * below) is left to the long walk. On data with many nodes on common lines
 * and circles a share of the decisions falls within the error bounds and
 * is made exactly (on the integer grid, the swap tests of cocircular
 * squares and the sides of nodes on arcs): the build takes some 3 times
 * the instructions per node there that it takes on uniform points, 1.5
 * times on the rotated lattice below. Measured on uniform random points with
 * the location before this one, which took 20 to 35 % more time there (AMD
 * EPYC Zen 5, one thread, idle): e01say 1.1 ms at 1e3, 13 ms at 1e4, 0.19 s
 * at 1e5; with e01sac's gradients 1.9 ms, 23 ms and 0.32 s (growth n^1.15
 * from 1e4 to 1e5). Against scipy.spatial.Delaunay in the same run
 * (processor time of one thread on the same processor, shared with other
 * work; bench/scattered_triangulation_scipy.py), growth from 2e4 to 2e5
 * nodes then to 1e6, and the ratio of times at 2e5 and at 1e6: uniform
 * points n^1.31 then n^1.19, 0.23 and 0.26; a unit lattice rotated by 0.3
 * rad in random order n^1.15 then n^1.15, 0.08 and 0.07; the integer grid in
 * random order n^1.20 then n^0.98, 0.17 and 0.12; five concentric rings in
 * random order n^1.27 then n^1.01, 0.0007 at 2e5 (0.6 s against 818 s, the
 * peer growing as n^2.6 there; not run at 1e6, where e01say took 3.0 s). The
 * instructions (callgrind) grow as n^1.005 from 2e4 to 2e5 on uniform
 * points, n^1.03 on the integer grid and n^0.95 on the lattice and the
 * rings; the rest of the growth measured is that of memory access.
 * On nodes in the order of rasters and scans (processor time of one
 * thread, Intel Xeon Processor @ 2.60GHz, shared with other work, best of
 * three; bench/scattered_triangulation.cpp, each ordered grid beside the
 * same nodes in a random order in the same run), from 2e4 to 2e5 nodes:
 * the integer grid row after row 46 ms to 0.44 s (n^0.98; the same nodes
 * shuffled n^1.14, the ordered grid 0.64 times their time at 2e5), column
 * after column n^0.92 (0.68); a grid ten times as wide as high row after
 * row n^0.97 (0.74), column after column n^1.07 (0.75, but 1.34 at 5e4,
 * where the numbering order runs long before its work passes the limit);
 * spacing 0.1 row after row n^0.94 (0.64); the grid turned by 0.01 rad
 * (rows nearly straight) row after row n^0.91 (0.70). The insertion in
 * the nodes' order took 0.21 s and 15.8 s on the integer grid row after
 * row (n^1.87, 24 times the shuffled nodes' time at 2e5), 13.4 s column
 * after column and 15.8 s turned by 0.01 rad at 2e5. e01sac with its
 * gradients on the integer grid row after row 56 ms and 0.57 s, column
 * after column 62 ms and 0.54 s, the same nodes shuffled 62 ms and 0.91 s.
 * Against scipy.spatial.Delaunay in the same run (the scipy script), at
 * 2e5: 0.16 of its time row after row and column after column, 0.11 on the
 * turned grid.
 *
 * Preconditions, not checked: the nodes are distinct and their coordinates
 * finite. With two equal nodes, or a NaN or infinite coordinate, the point
 * location of a later node can run outside the lists or never end. Within
 * them the lists are valid for any finite coordinates, however close or
 * large (nodes spaced 1e-200, or near the top of the range).
 *
 * @param n    number of nodes.
 * @param x    the n x coordinates.
 * @param y    the n y coordinates.
 * @param adj  output: the neighbour lists (at least 6n entries).
 * @param end  output: the n end pointers.
 * @param ier  output: 0 when the triangulation is built; 1 when n < 3
 *             (nothing written); 2 when all n nodes lie on one line in
 *             exact arithmetic (adj is untouched, end[0..n-1] holds the
 *             nodes in their order along the line); 3 when the location of
 *             a node after the first triangle reports all nodes on one line,
 *             which the exact signs rule out (a guard: adj and end then hold
 *             no triangulation).
 */
ZOR_API void e01say(Integer n, const double x[], const double y[], Integer adj[], Integer end[], Integer *ier);

/**
 * e01sax: adds node k to the Delaunay triangulation of nodes 1..k-1 and
 * restores the Delaunay property: the node is located with e01saw starting
 * at node k-1, linked in with e01sau (outside the hull or on a hull arc) or
 * e01sav (inside a triangle), and then each arc opposite k is replaced by
 * the other diagonal of its quadrilateral while e01sat asks for it, going
 * counterclockwise round k from its first neighbour.
 *
 * @param k    the node to add, at least 4, with nodes 1..k-1 triangulated
 *             (not all on one line) and node k distinct from them, finite.
 * @param x    the x coordinates of nodes 1..k.
 * @param y    the y coordinates of nodes 1..k.
 * @param adj  in/out: the neighbour lists, room for 6k entries.
 * @param end  in/out: the end pointers, k entries; end[k-1] is written.
 * @param ier  output: 0 when node k is added; 1 when the location finds all
 *             nodes and node k on one line (nothing is changed), which
 *             with nodes 1..k-1 triangulated (not all on one line) does
 *             not happen.
 */
ZOR_API void e01sax(Integer k, const double x[], const double y[], Integer adj[], Integer end[], Integer *ier);

/**
 * e01saw: locates the point P = (px, py) in a triangulation, walking from
 * node start (1 when start < 1) round a node to the neighbours whose cone
 * holds P and then across arcs towards P; P equal to a node's coordinates
 * restarts the walk at a neighbour. Results:
 *   i3 >= 1: P lies in the triangle i1, i2, i3 (counterclockwise), on its
 *            boundary included;
 *   i3 = 0:  P lies outside the convex hull; i1 and i2 are the first and
 *            last hull nodes visible from P: the visible arcs run from i1 to
 *            i2, each step going to the last non-zero neighbour;
 *   i3 = -1: P lies on the hull arc i1-i2, i2 being i1's last non-zero
 *            neighbour;
 *   i1 = i2 = i3 = 0: all nodes and P lie on one line.
 * The sides of P are exact (see above), so on a valid triangulation the
 * results hold in exact arithmetic: a triangle reported holds P (its
 * boundary included), and a point reported outside lies strictly outside
 * the hull.
 *
 * Preconditions, not checked: P has finite coordinates, start is at most
 * the number of nodes, and the nodes are distinct; otherwise the walk can
 * cycle or leave the lists.
 *
 * @param start  the node the walk starts from.
 * @param px     x coordinate of P.
 * @param py     y coordinate of P.
 * @param x      the node x coordinates.
 * @param y      the node y coordinates.
 * @param adj    the neighbour lists.
 * @param end    the end pointers.
 * @param i1     output: first node of the result.
 * @param i2     output: second node of the result.
 * @param i3     output: third node, or 0 or -1 as above.
 */
ZOR_API void e01saw(Integer start, double px, double py, const double x[], const double y[], const Integer adj[],
                    const Integer end[], Integer *i1, Integer *i2, Integer *i3);

/**
 * e01sau: links node k, which lies outside the convex hull of nodes 1..k-1
 * (or on a hull arc), to the hull nodes visible from it. k becomes the
 * first entry of i2's list and the last entry before the 0 of i1's list;
 * the hull nodes strictly between i1 and i2 become interior (the 0 that
 * closed each list becomes k); k's list, placed after node k-1's, is i1,
 * the hull nodes from i1 to i2 by last non-zero neighbours, i2, 0. No swap
 * is made.
 *
 * @param k    the new node, the highest-numbered; nodes 1..k-1 are
 *             triangulated.
 * @param i1   first visible hull node, as e01saw returns it.
 * @param i2   last visible hull node, as e01saw returns it (i1 != i2).
 * @param adj  in/out: the neighbour lists, room for 6k entries.
 * @param end  in/out: the end pointers; end[k-1] is written.
 */
ZOR_API void e01sau(Integer k, Integer i1, Integer i2, Integer adj[], Integer end[]);

/**
 * e01sav: links node k, which lies inside the counterclockwise triangle i1,
 * i2, i3 of the triangulation of nodes 1..k-1, to the three vertices: k is
 * put into i1's list right after i2, into i2's right after i3 and into i3's
 * right after i1, and k's list, placed after node k-1's, is (i1, i2, i3).
 * No swap is made.
 *
 * @param k    the new node, the highest-numbered.
 * @param i1   first vertex of the triangle.
 * @param i2   second vertex.
 * @param i3   third vertex.
 * @param adj  in/out: the neighbour lists, room for 6k entries.
 * @param end  in/out: the end pointers; end[k-1] is written.
 */
ZOR_API void e01sav(Integer k, Integer i1, Integer i2, Integer i3, Integer adj[], Integer end[]);

/**
 * e01sat: the swap test on the quadrilateral io1, in1, io2, in2 with the
 * diagonal io1-io2: with the vectors from in1 and from in2 to io1 and io2,
 * cos1 and cos2 are the dot products at in1 and in2 and sin1, sin2 the cross
 * products. Both cosines >= 0: 0; both < 0: 1; otherwise 1 exactly when
 * sin1*cos2 + cos1*sin2 < 0, that is when the angles at in1 and in2 add up
 * to more than 180 degrees (for a convex quadrilateral: in2 strictly
 * inside the circle through in1, io1, io2). Each sign is that of the exact
 * value: taken from floating point where it lies beyond its error bound,
 * found in exact integer arithmetic otherwise, for any finite coordinates
 * (products that would leave the range included). Four points on one
 * circle give 0.
 *
 * @param in1  node opposite the diagonal on one side.
 * @param in2  node opposite the diagonal on the other side.
 * @param io1  one end of the diagonal.
 * @param io2  the other end.
 * @param x    the node x coordinates.
 * @param y    the node y coordinates.
 * @return 1 when the diagonal io1-io2 is to be replaced by in1-in2, else 0.
 */
ZOR_API Integer e01sat(Integer in1, Integer in2, Integer io1, Integer io2, const double x[], const double y[]);

/**
 * e01sas: replaces the arc io1-io2 by the arc in1-in2, where io1, io2, in1
 * and io2, io1, in2 are counterclockwise triangles: io2 leaves io1's list
 * and io1 leaves io2's; in2 enters in1's list between io1 and io2, and in1
 * enters in2's list between io2 and io1. Where those two stand last and
 * first in the receiving node's cyclic list, the new entry goes first when
 * the old node paired with the receiving node (the smaller of io1, io2 with
 * the smaller of in1, in2, the larger with the larger) has the smaller
 * number, and last otherwise. Only entries between the changed lists move.
 *
 * @param in1  new arc's first node.
 * @param in2  new arc's second node.
 * @param io1  old arc's first node.
 * @param io2  old arc's second node.
 * @param adj  in/out: the neighbour lists.
 * @param end  in/out: the end pointers.
 */
ZOR_API void e01sas(Integer in1, Integer in2, Integer io1, Integer io2, Integer adj[], Integer end[]);

/**
 * e01sar: the position in adj of the entry nabor in node's list, found by
 * stepping back from the list's last position.
 *
 * @param node   the node whose list is searched.
 * @param nabor  the neighbour sought; it must be in the list (not checked:
 *               otherwise the search runs on below the list).
 * @param adj    the neighbour lists.
 * @param end    the end pointers.
 * @return the 1-based position of nabor.
 */
ZOR_API Integer e01sar(Integer node, Integer nabor, const Integer adj[], const Integer end[]);

/**
 * e01saq: moves the entries at positions first..last of arr by k places,
 * towards higher positions when k > 0 and lower ones when k < 0. The block
 * is copied from its far end in the direction of the move, so a block may
 * overlap its destination. Nothing happens when first > last or k = 0.
 *
 * @param first  first position of the block (1-based).
 * @param last   last position of the block.
 * @param k      the distance; positions first+k .. last+k must lie in arr.
 * @param arr    in/out: the array.
 */
ZOR_API void e01saq(Integer first, Integer last, Integer k, Integer arr[]);

/** @} */

/** @name Interpolation of scattered data in two dimensions
 * Interpolation of scattered data in two dimensions: e01sac builds an
 * interpolant F(X, Y) to values f[r] at distinct points (x[r], y[r]) into a
 * Zor_ScatComm record, e01sbc evaluates it and e01szc releases the record's
 * arrays. Two methods: Zor_Triang (a C1 piecewise cubic on the Delaunay
 * triangulation with globally estimated gradients, e01saz; extended beyond
 * the hull from its boundary, e01sbz, e01sby) and Zor_Shep (a modified
 * quadratic Shepard interpolant blending quadratic nodal functions, e01sez).
 * @{ */


/** Method of a scattered-data interpolant. */
typedef Integer Zor_ScatMethod;
/** Values of Zor_ScatMethod. */
enum {
    Zor_Triang = 0, /**< C1 cubic on the Delaunay triangulation, estimated gradients */
    Zor_Shep = 1    /**< modified quadratic Shepard interpolant */
};

/** The interpolant built by e01sac; its arrays are allocated by the library
 *  and released by e01szc. Callers assume nothing about its size. */
typedef struct {
    Integer check_word1;   /**< ZOR_CHECK_WORD1, written by e01sac at entry */
    Integer check_word2;   /**< ZOR_CHECK_WORD2, written by e01sac at entry */
    Integer status;        /**< -11111 after a set-up that ended in success or a warning; 0 after an error */
    Zor_ScatMethod method; /**< method of the last set-up */
    Integer m;             /**< number of data points */
    double rnw;            /**< Zor_Shep: radius of influence of the weights (not written for Zor_Triang) */
    Zor_Boolean allocated; /**< TRUE while the library holds the arrays below */
    double *x;             /**< copy of the m abscissae */
    double *y;             /**< copy of the m ordinates */
    double *f;             /**< copy of the m data values */
    double *coef;          /**< Zor_Shep: 5m nodal coefficients, five per point (dX, dY, dX^2, dXdY, dY^2); else null */
    Integer *triang;       /**< Zor_Triang: 7m Integers, adjacency lists (0..6m-1) then end pointers (6m..7m-1), 1-based; else null */
    double *grads;         /**< Zor_Triang: 2m gradients, all dF/dX then all dF/dY; else null */
} Zor_ScatComm;

/** Optional settings of a Zor_Shep set-up (ignored for Zor_Triang); the
 *  caller sets every input field. */
typedef struct {
    double rnw;     /**< in/out: radius of influence of the weights */
    double rnq;     /**< in/out: radius of the nodal least-squares neighbourhoods; <= 0 derives both radii from counts */
    Integer nw;     /**< in/out: count from which rnw is derived; 0 after a set-up with the caller's radii */
    Integer nq;     /**< in/out: count from which rnq is derived; <= 0 (with rnq <= 0) takes nw = 9, nq = 18 */
    Integer min_nq; /**< out: least number of other points within rnq of any point */
} Zor_ScatOptions;

/**
 * e01sac: builds an interpolant to the m values f at the distinct points
 * (x[r], y[r]) into comm (see Zor_ScatComm), working on copies. At entry the
 * six array pointers of comm are set to null WITHOUT releasing anything
 * (release a record with e01szc before setting it up again), the code of
 * fail is cleared and the check words are written.
 *
 * Zor_Triang: Delaunay triangulation (e01say) and gradients by e01saz
 * (6 as sweep limit, from zero) with a tolerance in the data's own units:
 * 0.01 2^s, where 2^s is the power of two nearest to the range of f over
 * that nearest to the larger range of x and y (a gradient's natural
 * scale), and 0.01 as it stands while |s| <= 4 (data near unit scale).
 * Coordinates times 2^a and values times 2^b make s into s + b - a; the
 * gradients come out times 2^(b - a) and the interpolant times 2^b, bit
 * for bit, exactly when the tolerance scales with them: when b = a (s
 * kept), when |s| >= 5 before and after, or when s is 0 on one side and
 * |s| >= 5 on the other. So data with s = 0 scale exactly by any 2^a, 2^b
 * with b = a or |b - a| >= 5, across the whole range the checks below
 * accept, while the gradients and the evaluation's terms stay normal
 * numbers (values at 2^-1017 on coordinates near 1 keep a few units in the
 * last place; e01saz sweeps data far from unit scale in units of their
 * own, so its terms, value differences over cubed arc lengths, stay inside
 * the range). Every other scaling (data with s = 0 and 1 <= |b - a| <= 4,
 * or data with 1 <= |s| <= 4 before or after) leaves the tolerance off by
 * the power it changes, so the sweeps may stop a sweep earlier or later
 * and the results differ at the level of the tolerance: of 288 scalings by
 * 2^+-1 to 2^+-4 of data with s = 0, 164 differed, the interpolant by up
 * to 3.1e-3 of the values' range and the gradients by up to 2.7 percent;
 * on 100 to 3,000 random points with Franke's function and a smooth
 * trigonometric surface, 421 of 504 such scalings (a and b from -6 to 6)
 * differed, by up to 1.7e-4 of the range and 0.94 percent of the largest
 * gradient, and all 504 others were exact. Franke's function on 2,500
 * random points of the unit square is interpolated to 9.0e-4 at unit
 * scale and in units far from it (coordinates times 2^10 or values times
 * 2^-10 gave 1.3e-2 with an absolute 0.01). Zor_Shep: with D the
 * largest distance between two points, rnw = sqrt(nw D^2 / (4m)) and
 * rnq = sqrt(nq / nw) rnw unless the caller gives the radii in optional
 * (optional->rnq > 0): nodal functions by e01sez, radius rnq, whose fits
 * do not depend on the units of the coordinates (on Franke's data above
 * 1.8e-3 in any units; with distances far from 1 the fits had dropped
 * terms, 6.3e-3 at 2^-20, 0.35 at 2^200).
 *
 * Zor_Triang on nodes near a common line, or beside a node far from the
 * others (1e140 beside unit data): the set-up succeeds whenever the nodes
 * are not exactly collinear, and e01sbc evaluates the slivers and needles
 * of such a triangulation (e01sby). A node whose other neighbours lie on
 * one line through it has a 2 by 2 block that is singular in floating
 * point and keeps its starting gradient 0 (e01saz): the interpolant takes
 * every data value at its node, but near such nodes it need not reproduce
 * a plane (seven nodes on the line y = 2x and one at (1e140, -3e139), data
 * 1 + 2x - 3y: off by 2.9 at (4.5, 6.7)).
 *
 * Planes elsewhere: the sweeps stop at the tolerance above, so the
 * gradients are estimates, not the plane's own, and data from a plane are
 * reproduced between the nodes only to about 1e-5 of their range: on 100
 * to 10,000 random nodes, to 1.5e-6 to 4.3e-5 of the range inside the hull
 * (0.3 to 8 mm where the range is 200 m), the gradients off by about 0.1
 * to 0.3 percent. Where a plane must come out to
 * rounding, run the sweeps on after the set-up, from the gradients it
 * left: e01saz(comm->m, comm->x, comm->y, comm->f, comm->triang,
 * comm->triang + 6 comm->m, 1e-12, &nit, comm->grads, &i1, &i2, &ier) with
 * nit = 50 made 15 to 17 sweeps on those data and brought every plane to
 * within 1.2e-14 of its range.
 *
 * @param method    Zor_Triang or Zor_Shep.
 * @param m         number of points, at least 3.
 * @param x         the m abscissae, finite.
 * @param y         the m ordinates, finite.
 * @param f         the m data values, finite.
 * @param comm      out: the interpolant.
 * @param optional  Zor_Shep only, or null: radii or counts in, the values
 *                  used and min_nq out (written only by a Zor_Shep set-up
 *                  that passes its checks).
 * @param fail      error record or null. Codes in check order (status 0):
 *
 * - ZE_BAD_PARAM: method invalid ("method");
 * - ZE_INT_ARG_LT: m < 3;
 * - ZE_BAD_PARAM: an x, y or f not finite ("x", "y" or "f", checked in
 *                 that order; nothing allocated);
 *                 Zor_Triang, an x or y beyond 2^500 in magnitude ("x" or
 *                 "y"), or all points within 2^-500 of one another in both
 *                 directions ("x"; nothing allocated): the products of
 *                 two differences of the gradient estimates and of the
 *                 evaluation would leave the range (the triangulation's
 *                 own decisions are exact at any scale);
 *                 Zor_Triang, gradients whose scale 2^s (above) lies
 *                 outside the normal numbers, s < -1022 or s > 1023
 *                 ("f"; nothing allocated), e.g. values at 2^-900 on
 *                 coordinates at 2^200;
 * - ZE_ALLOC_FAIL: the record's arrays (allocated FALSE, pointers null);
 * - ZE_ALL_DATA_COLLINEAR: Zor_Triang, all points on one line in exact
 *                 arithmetic;
 * - ZE_INTERNAL_ERROR: Zor_Triang, the triangulation's guard against an
 *                 inconsistent location (e01say's ier = 3), which its exact
 *                 decisions rule out;
 * - ZE_BAD_PARAM: Zor_Triang, an arc of the triangulation shorter than
 *                 2^-500 in both directions ("x"; arrays attached);
 * - ZE_BAD_PARAM: Zor_Triang, a gradient estimate beyond DBL_MAX (values
 *                 that jump by nearly DBL_MAX over a short arc; "f",
 *                 arrays attached);
 * - ZE_DATA_NOT_UNIQUE: two equal points: the lowest-numbered point with
 *                     a twin and its lowest-numbered twin (Zor_Triang), or
 *                     the first pair (i, j), j < i, in the order i = 1..m-1,
 *                     j = 0..i-1, named i first (Zor_Shep);
 * - ZE_RAD_PARAM_INVALID: caller's radii not 0 < rnw <= rnq;
 * - ZE_NUM_PARAM_INVALID: caller's counts not 0 < nw <= nq;
 * - ZE_ALLOC_FAIL: the 6m-double workspace of Zor_Shep;
 * - an inner failure of a nodal least-squares solve: its code and text.
 * After an error past the allocation the arrays stay attached (allocated
 * TRUE) until e01szc. Warning ZW_SPARSE_DATA_FIT (status -11111, usable
 * interpolant) when some point has fewer than six others within rnq.
 */
ZOR_API void e01sac(Zor_ScatMethod method, Integer m, const double x[], const double y[], const double f[],
                    Zor_ScatComm *comm, Zor_ScatOptions *optional, ZorError *fail);

/**
 * e01szc: releases the arrays of a record e01sac has processed and sets
 * their pointers to null and allocated to FALSE; does nothing when
 * allocated is FALSE. Other fields are left as they are. No reports.
 *
 * @param comm  the record.
 */
ZOR_API void e01szc(Zor_ScatComm *comm);

/**
 * e01sbc: pf[i] = F(px[i], py[i]), i = 0..n-1, for the interpolant in comm.
 * Zor_Triang: inside the triangulation the C1 cubic of the triangle (e01sby),
 * which at a data point gives its value f within 10 2^-53 |f|, whatever
 * the shape of the triangles there;
 * outside it the extension of e01sbz, with warning ZW_VALUE_EXTRAPOLATED
 * once per such point (also for a point with a non-finite coordinate, whose
 * value is NaN). Zor_Shep: the data value at a data point, otherwise the
 * mean of the nodal functions of the points closer than rnw with weights
 * ((rnw - d)/(rnw d))^2. The code of fail is cleared at entry.
 *
 * @param comm  a record set up by e01sac.
 * @param n     number of points, at least 1.
 * @param px    the n abscissae.
 * @param py    the n ordinates.
 * @param pf    out: the values.
 * @param fail  error record or null. Codes in check order: ZE_NO_SETUP
 *   (check words), ZE_SETUP_ERROR (status), ZE_STRUCT_CORRUPT (method),
 *   ZE_INT_ARG_LT (n < 1), ZE_STRUCT_CORRUPT (x, y, f or the method's
 *   arrays null, e.g. after e01szc; Zor_Shep with m < 3), then per point
 *   ZE_STRUCT_CORRUPT (Zor_Triang, lists no set-up leaves: a triangle of
 *   zero area, or a walk that finds no triangle; pf[i] = 0; slivers and
 *   needles of nearly collinear or far nodes evaluate, see e01sby) and
 *   ZE_BAD_INTERPOLANT (Zor_Shep, no data point within rnw; pf[i] = 0); at
 *   an error the later pf are untouched.
 */
ZOR_API void e01sbc(Zor_ScatComm *comm, Integer n, const double px[], const double py[], double pf[],
                    ZorError *fail);

/**
 * e01saz: gradient estimates at the nodes of a triangulation minimising the
 * sum over its arcs of the integral of the squared second derivative of the
 * cubic Hermite interpolant along the arc, by block Gauss-Seidel sweeps (a 2
 * by 2 solve per node), at most nit + 1 sweeps, stopping after a sweep whose
 * largest change is at most eps g0 + eps (g0 the largest starting estimate
 * in magnitude). Data far from unit scale (the power of two nearest to the
 * larger range of x and y, or to that of f, beyond 2^4 either way) are
 * swept with the arc and value differences in units of those powers and
 * the estimates and the tolerance in units of their quotient, all exact
 * power-of-two scalings, so that the steps are those of the data brought
 * near unit scale, bit for bit, and the estimates come back in the data's
 * units (beyond DBL_MAX, infinite; e01sac refuses such data). Arcs whose
 * cubed length still leaves the range enter with their
 * terms formed from the arc's direction; a node whose block solve gives a
 * non-finite change (a singular block, e.g. all its neighbours on one line
 * through it) is solved again scaled by a power of two, and otherwise keeps
 * its estimate for the sweep, so that finite data give finite estimates
 * (unless an estimate itself passes DBL_MAX, above).
 * That also hides a value f that is not finite (the nodes it reaches keep
 * their estimates): e01sac refuses such values before it gets here.
 *
 * @param m      number of nodes.
 * @param x      node abscissae.
 * @param y      node ordinates.
 * @param f      node values.
 * @param adj    adjacency lists (e01say).
 * @param end    end pointers (e01say).
 * @param eps    tolerance, >= 0.
 * @param nit    in: sweep limit (>= 0); out: sweeps made (0 when ier = 2,
 *               unchanged when ier = 3).
 * @param grads  in/out: 2m estimates, all dF/dX then all dF/dY.
 * @param i1     out: with ier = 3, the node whose list holds a coincident
 *               neighbour (1-based); else 0.
 * @param i2     out: with ier = 3, that neighbour; else 0.
 * @param ier    out: 0 done (limit reached included); 2 m < 3, eps < 0 or
 *               nit < 0; 3 two neighbouring nodes coincide.
 */
ZOR_API void e01saz(Integer m, const double x[], const double y[], const double f[], const Integer adj[],
                    const Integer end[], double eps, Integer *nit, double grads[], Integer *i1, Integer *i2,
                    Integer *ier);

/**
 * e01sez: the quadratic nodal functions of the modified Shepard method: for
 * each point k, the quadratic through (x[k], y[k], f[k]) fitting the values
 * of the points at distance 0 < d < rnq in least squares with weights
 * (rnq - d)/d (minimal norm when rank deficient): a full quadratic with at
 * least 5 such points, a plane with 2 to 4, the plane level across the
 * joining line with 1, the constant f[k] with none. Solves go through f04jgc
 * without an error record (a failure there shows its message box and the
 * coefficients are whatever the solve left). The solve's rank decision is
 * relative, and the linear and quadratic columns differ by a factor of the
 * distances: where the power of two 2^e nearest to rnq lies beyond 2^4
 * either way, the rows are formed in units of 2^e and the coefficients
 * scaled back, so that scaling the coordinates by a power of two scales
 * the coefficients exactly (coordinates near unit scale as they stand).
 *
 * @param m     number of points.
 * @param x     abscissae.
 * @param y     ordinates.
 * @param f     values.
 * @param rnq   radius of the neighbourhoods.
 * @param coef  out: 5m coefficients, node-major (dX, dY, dX^2, dXdY, dY^2).
 * @param lmin  in: an upper bound; out: the smaller of it and the least
 *              count of other points within rnq of any point.
 * @param a     work: 5m doubles.
 * @param b     work: m doubles.
 */
ZOR_API void e01sez(Integer m, const double x[], const double y[], const double f[], double rnq, double coef[],
                    Integer *lmin, double a[], double b[]);

/**
 * e01sbz: the value of the triangulation interpolant at (px, py): located
 * with e01saw from ist; inside a triangle the cubic of e01sby; on or beyond
 * the hull, the cubic Hermite value along the nearest visible hull arc plus
 * the linear term of the gradient interpolated along it, or the linear
 * extension from the nearest hull node. A non-finite point is not located
 * (pz NaN, ier 3).
 *
 * @param m      number of nodes.
 * @param px     abscissa of the point.
 * @param py     ordinate of the point.
 * @param x      node abscissae.
 * @param y      node ordinates.
 * @param f      node values.
 * @param adj    adjacency lists.
 * @param end    end pointers.
 * @param grads  2m gradients, all dF/dX then all dF/dY.
 * @param ist    in/out: start node (reset to 1 when outside 1..m); the first
 *               vertex found.
 * @param flag   1: also the partial derivatives inside a triangle.
 * @param pz     out: the value.
 * @param pzx    out: dF/dX (flag 1, point in a triangle), else 0.
 * @param pzy    out: dF/dY likewise.
 * @param ier    out: 0 inside or on a hull arc; 1 m < 3; 2 collinear nodes
 *               or a triangle of zero area; 3 outside (extrapolated).
 */
ZOR_API void e01sbz(Integer m, double px, double py, const double x[], const double y[], const double f[],
                    const Integer adj[], const Integer end[], const double grads[], Integer *ist, Integer flag,
                    double *pz, double *pzx, double *pzy, Integer *ier);

/**
 * e01sby: the split-triangle C1 cubic on the triangle (x1, y1), (x2, y2),
 * (x3, y3) with vertex values zi and gradients (zxi, zyi), cubic on each of
 * the three subtriangles meeting at the centroid, with normal derivative
 * linear along each side; reproduces quadratics.
 *
 * Accuracy, and thin triangles. The barycentric coordinates of (X, Y) are
 * the floating-point ratios of 2 by 2 determinants of coordinate
 * differences wherever the rounding error of every determinant, formed
 * alongside from error-free differences and products, shows each
 * coordinate within 2^-50 (and each determinant's error bound is within
 * 2^-30 of the area): every triangle but the thin ones (on Delaunay
 * triangulations of random points 0.005 % of evaluations at random points
 * and 0.15 % at the nodes fail, all in triangles with an angle under 9
 * degrees). Otherwise (slivers of
 * nodes near a common line, needles with a short side or a far node) the
 * area and the numerators are formed exactly from the coordinates (scaled
 * by a power of two, error-free products and sums), the squared side
 * lengths from the sides scaled by a power of two, and the cubic summed
 * with the trapezoid defect of each side from vertex j to vertex k,
 * z_j - z_k + (v_k - v_j).(grad_j + grad_k)/2, formed first. That grouped
 * sum is also taken where a ratio |3 (sl_j - sl_k) / sl_i| of squared side
 * lengths exceeds 256 (a side more than 40 times shorter than another)
 * and the plain sum differs from it by more than 2^-51 of the larger of
 * |w| and the |zi|: there the plain sum cancels. So every triangle of
 * nonzero area evaluates; a vertex gives its value zi within
 * 10 2^-53 |zi|; constant data come back within about 10 DBL_EPSILON
 * (measured); inside,
 * the value is that of the cubic on the given data within a few tens of
 * units in the last place of the largest |zi| (measured: at most 16 on
 * needles, 19 on slivers, 46 on random triangles, quadratic data), and
 * quadratics with exactly representable data are reproduced to that
 * accuracy. The cubic itself magnifies the rounding of the data across a
 * needle: with long sides L and a short side h, data from a plane rounded
 * to doubles come back inside it off the plane by up to about L/(10 h)
 * units in the last place of the data. ier = 1 means an exactly zero area
 * (three points on one line).
 * On a sliver the derivatives (flag 1) are as ill-conditioned as the
 * triangle: its slope across comes from values that differ in rounding.
 *
 * @param X    abscissa of the point.
 * @param Y    ordinate of the point.
 * @param x1   vertex 1 abscissa.
 * @param x2   vertex 2 abscissa.
 * @param x3   vertex 3 abscissa.
 * @param y1   vertex 1 ordinate.
 * @param y2   vertex 2 ordinate.
 * @param y3   vertex 3 ordinate.
 * @param z1   value at vertex 1.
 * @param z2   value at vertex 2.
 * @param z3   value at vertex 3.
 * @param zx1  dF/dX at vertex 1.
 * @param zx2  dF/dX at vertex 2.
 * @param zx3  dF/dX at vertex 3.
 * @param zy1  dF/dY at vertex 1.
 * @param zy2  dF/dY at vertex 2.
 * @param zy3  dF/dY at vertex 3.
 * @param flag 1: also wx, wy (not written otherwise).
 * @param w    out: the value (0 for a zero-area triangle).
 * @param wx   out: dw/dX (flag 1).
 * @param wy   out: dw/dY (flag 1).
 * @param ier  out: 0, or 1 when the triangle has zero area.
 */
ZOR_API void e01sby(double X, double Y, double x1, double x2, double x3, double y1, double y2, double y3, double z1,
                    double z2, double z3, double zx1, double zx2, double zx3, double zy1, double zy2, double zy3,
                    Integer flag, double *w, double *wx, double *wy, Integer *ier);

/** @} */

/** @name Bicubic spline interpolation on a grid, and shared B-spline tools
 * @{ */

/**
 * Bicubic spline interpolating values on a rectangular grid:
 * s(x[i], y[j]) = f[my*i + j]. The knots are lamda = (x[0] four times,
 * x[2..mx-3], x[mx-1] four times) and mu likewise from y, so nx = mx + 4 and
 * ny = my + 4; data from a bicubic polynomial are reproduced exactly. The
 * coefficients come from two sweeps of one-dimensional interpolation (along
 * x for every column, then along y), each a banded system solved by
 * elimination without pivoting.
 *
 * @param mx      number of grid abscissae, at least 4.
 * @param my      number of grid ordinates, at least 4.
 * @param x       mx strictly increasing abscissae.
 * @param y       my strictly increasing ordinates.
 * @param f       mx*my values, f[my*i + j] at (x[i], y[j]).
 * @param spline  out: nx, ny, and lamda, mu, c pointing to new arrays
 *                (malloc; the caller frees each with free()). init1 and
 *                init2 are left alone. After an allocation failure the
 *                array fields the call attempted are null and the others
 *                untouched; after ZE_DATA_ILL_CONDITIONED all three are
 *                null; nx and ny keep their old values after any failure.
 * @param fail    error record; code 0 on success (not cleared at entry).
 *                Codes, in this order: ZE_INT_ARG_LT (mx < 4, my < 4);
 *                ZE_NOT_STRICTLY_INCREASING (the first pair of x, then y,
 *                not increasing, NaN included; then an infinite end of x,
 *                then of y, naming the pair at that end); ZE_ALLOC_FAIL;
 *                ZE_DATA_ILL_CONDITIONED (a zero pivot in either sweep;
 *                abscissae that round together when scaled (below); or
 *                finite data whose coefficients are not finite).
 *
 * Non-finite values. A NaN, +Inf or -Inf f value is carried into the
 * coefficients the two sweeps reach from it, which are NaN or infinite, so
 * the spline at its grid point is not finite; the code is that of finite
 * data (0), and ZE_DATA_ILL_CONDITIONED for non-finite coefficients is
 * for finite f only.
 *
 * Scale. The coefficients do not depend on the scale of either direction:
 * a direction whose positive spacings go below 2^-200 or whose range
 * exceeds 2^200 is interpolated after scaling by the power of two that
 * brings its range to [1, 2) (the record keeps the caller's knots), so
 * subnormal, huge and whole-range grids give the coefficients of the unit
 * grid.
 *
 * Accuracy: the data are reproduced to about 1e-13 relative on the tested
 * grids.
 */
ZOR_API void e01dac(Integer mx, Integer my, const double x[], const double y[], const double f[],
                    Zor_2dSpline *spline, ZorError *fail);

/**
 * e01dap: interval search from a guess by galloping, then bisection.
 *
 * @param n  number of knots.
 * @param t  the knots, non-decreasing.
 * @param x  the point, t[0] <= x < t[n-1]; any other x (NaN included) ends
 *           with some l in 1..n-1.
 * @param l  in: the guess, 1..n-1; out: the 1-based l with
 *           t[l-1] <= x < t[l].
 */
ZOR_API void e01dap(Integer n, const double t[], double x, Integer *l);

/**
 * e01dau: interval search by bisection.
 *
 * @param n  number of knots, at least 2.
 * @param t  the knots, non-decreasing.
 * @param x  the point, t[0] <= x < t[n-1].
 * @param j  out: the 1-based j with t[j-1] <= x < t[j].
 */
ZOR_API void e01dau(Integer n, const double t[], double x, Integer *j);

/**
 * e01dav: values at x of the k B-splines of order k that are non-zero on
 * [t[k-1], t[k]] (Cox-de Boor recurrence).
 *
 * @param k  order.
 * @param t  2k knots, non-decreasing, with t[k-1] < t[k].
 * @param x  the point.
 * @param b  out: k values, b[0] for the B-spline on t[0..k].
 */
ZOR_API void e01dav(Integer k, const double t[], double x, double b[]);

/**
 * e01dat: one step of the recurrence of e01dav, raising the values in b from
 * order r-1 to order r.
 *
 * @param r  the new order, at least 1.
 * @param t  knot window whose r-th and (r+1)-th knots bound the interval.
 * @param x  the point.
 * @param b  in/out: r-1 values in, r values out.
 */
ZOR_API void e01dat(Integer r, const double t[], double x, double b[]);

/**
 * e01dax: checks weighted abscissae against the range [a, b].
 *
 * @param a         lower end.
 * @param b         upper end.
 * @param n         number of points.
 * @param x         the abscissae.
 * @param w         weights, w[i*wstride]; only zero and non-zero matter.
 * @param wstride   weight stride; 0 gives every point the weight w[0].
 * @param first     out: 1-based number of the first point of non-zero
 *                  weight (n+1 when none).
 * @param count     out: number of points of non-zero weight (written unless
 *                  flag is 1).
 * @param distinct  out: number of distinct such abscissae (written when
 *                  flag is 0).
 * @param flag      out: 0; 1 when such a point lies outside [a, b] (NaN
 *                  included); 2 when one is smaller than its predecessor.
 */
ZOR_API void e01dax(double a, double b, Integer n, const double x[], const double w[], Integer wstride,
                    Integer *first, Integer *count, Integer *distinct, Integer *flag);

/**
 * e01day: places ni interior knots for order k among the distinct abscissae
 * of the points with non-zero weight from point first on. With all weights
 * one, k = 4, ni = m-4 and nd = m the knots are exactly x[2..m-3].
 *
 * @param k        order.
 * @param ni       number of knots to place (nothing when ni <= 0).
 * @param m        number of points.
 * @param x        the abscissae, non-decreasing.
 * @param w        weights w[i*wstride].
 * @param wstride  weight stride (0: every point weighs w[0]).
 * @param first    1-based first point considered.
 * @param nd       number of distinct abscissae considered.
 * @param knots    out: the ni knots.
 */
ZOR_API void e01day(Integer k, Integer ni, Integer m, const double x[], const double w[], Integer wstride,
                    Integer first, Integer nd, double knots[]);

/**
 * e01daz: the two sweeps of e01dac: along x into the intermediate array
 * T[p + mx*j], then along y into c.
 *
 * @param mx, my  grid sizes (each at least 4).
 * @param x, y    the grid, strictly increasing.
 * @param f       the data, f[my*i + j].
 * @param xknots  the mx-4 interior x knots.
 * @param yknots  the my-4 interior y knots.
 * @param c       out: mx*my coefficients c[my*p + q].
 * @param work    workspace of (mx+6)(my+6) doubles.
 * @param flag    out: 0, or 1 when a sweep meets a zero pivot (the first
 *                sweep's failure stops the second).
 */
ZOR_API void e01daz(Integer mx, Integer my, const double x[], const double y[], const double f[],
                    const double xknots[], const double yknots[], double c[], double work[],
                    Integer *flag);

/**
 * e01daw: interpolation of nrhs data sets at the same m ascending abscissae
 * by splines of order k on the knots (xmin k times, the ni interior knots,
 * xmax k times); m must equal ni + k.
 *
 * @param k, xmin, xmax  order and range.
 * @param m       number of abscissae.
 * @param x       the abscissae, ascending.
 * @param nrhs    number of data sets.
 * @param f       data, point i of set s at f[i*fps + s*frs].
 * @param fps     point stride of f.
 * @param frs     data-set stride of f.
 * @param ni      number of interior knots.
 * @param knots   the interior knots.
 * @param r       out: coefficient i of set s at r[i*rcs + s*rrs].
 * @param rcs     coefficient stride of r.
 * @param rrs     data-set stride of r.
 * @param band    workspace: the packed band factor, (ni+m+1)k/2 doubles.
 * @param window  workspace: 2k doubles.
 * @param row     workspace: ni + k doubles.
 * @param d       workspace: nrhs doubles.
 * @param flag    out: 1 when the system is singular (r then holds no
 *                solution), else 0.
 */
ZOR_API void e01daw(Integer k, double xmin, double xmax, Integer m, const double x[], Integer nrhs,
                    const double f[], Integer fps, Integer frs, Integer ni, const double knots[],
                    double r[], Integer rcs, Integer rrs, double band[], double window[], double row[],
                    double d[], Integer *flag);

/**
 * e01daq: clears a band factor and the coefficients of every right-hand
 * side.
 *
 * @param m      number of coefficients per right-hand side.
 * @param nrhs   number of right-hand sides.
 * @param nband  number of band elements.
 * @param band   out: nband zeros.
 * @param r      out: r[i*rcs + s*rrs] = 0.
 * @param rcs    coefficient stride.
 * @param rrs    right-hand-side stride.
 */
ZOR_API void e01daq(Integer m, Integer nrhs, Integer nband, double band[], double r[], Integer rcs,
                    Integer rrs);

/**
 * e01dam: the 2k knots K[l .. l+2k-1] of the full knot sequence
 * K = (xmin k times, the interior knots, xmax k times), 0-based.
 *
 * @param k       order.
 * @param ni      number of interior knots.
 * @param xmin    lower end.
 * @param xmax    upper end.
 * @param knots   the ni interior knots.
 * @param l       first position, 0..ni.
 * @param window  out: 2k knots.
 */
ZOR_API void e01dam(Integer k, Integer ni, double xmin, double xmax, const double knots[], Integer l,
                    double window[]);

/**
 * e01dan: interval index among n interior knots: 0 when n = 0 or x < t[0],
 * n when x >= t[n-1], otherwise the number of knots at or below x (a search
 * from the guess). Unlike e02dfv there is no case for the upper range end.
 *
 * @param n  number of interior knots.
 * @param t  the knots, non-decreasing.
 * @param x  the point.
 * @param l  in: the guess; out: the index 0..n.
 */
ZOR_API void e01dan(Integer n, const double t[], double x, Integer *l);

/**
 * e01dar: adds one data row to a packed upper-triangular band factor by
 * elimination without pivoting, carrying its right-hand sides along.
 *
 * @param n          number of unknowns.
 * @param k          bandwidth.
 * @param j1         1-based first non-zero column of the row.
 * @param row        in/out: the row, row[j-1] for column j (only j1..
 *                   min(j1+k-1, n) are read); overwritten by the elimination.
 * @param nrhs       number of right-hand sides.
 * @param rhs        the row's right-hand-side values, rhs[s*rhsstride].
 * @param rhsstride  their stride.
 * @param lastcol    in/out: the last column reached by any row so far.
 * @param band       in/out: the factor; a zero diagonal marks a free row.
 * @param r          in/out: stored right-hand sides, r[(i-1)*rcs + s*rrs].
 * @param rcs        row stride of r.
 * @param rrs        right-hand-side stride of r.
 * @param d          workspace of nrhs doubles.
 */
ZOR_API void e01dar(Integer n, Integer k, Integer j1, double row[], Integer nrhs, const double rhs[],
                    Integer rhsstride, Integer *lastcol, double band[], double r[], Integer rcs,
                    Integer rrs, double d[]);

/**
 * e01das: tests the diagonal of a packed band factor.
 *
 * @param n     number of unknowns.
 * @param k     bandwidth.
 * @param band  the factor.
 * @param flag  out: 1 when some diagonal element is exactly 0.0, else 0.
 */
ZOR_API void e01das(Integer n, Integer k, const double band[], Integer *flag);

/**
 * e01dal: back substitution with a packed band factor for rows n-first
 * down to 1 of every right-hand side, in place.
 *
 * @param n      number of unknowns.
 * @param k      bandwidth.
 * @param band   the factor, no zero diagonal.
 * @param nrhs   number of right-hand sides.
 * @param first  number of trailing rows left alone (0: all rows).
 * @param r      in/out: r[(i-1)*rcs + s*rrs].
 * @param rcs    row stride.
 * @param rrs    right-hand-side stride.
 */
ZOR_API void e01dal(Integer n, Integer k, const double band[], Integer nrhs, Integer first, double r[],
                    Integer rcs, Integer rrs);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E01_H */
