/** @file
 * Chapter d01: quadrature.
 *
 * Which routine. The entry points are the routines whose code ends in c;
 * the groups below hold each with its own auxiliaries (codes ending in
 * another letter, which most callers never need), and the pieces the
 * adaptive integrators share (d01ajx, d01ajy, d01ajz, d01akz) close the
 * header:
 *
 * | Integral | Routine |
 * | --- | --- |
 * | over a finite [a, b], any integrand, end-point singularities included | d01ajc |
 * | over a finite [a, b], smooth or oscillating integrand | d01akc |
 * | over a finite [a, b] with known trouble spots inside (jumps, kinks, singularities) | d01alc |
 * | over [a, inf), (-inf, b] or the whole line | d01amc |
 * | of f(x) cos(omega x) or f(x) sin(omega x) over a finite [a, b] (oscillatory weight) | d01anc |
 * | of f(x) cos(omega x) or f(x) sin(omega x) over [a, inf) (Fourier integral) | d01asc |
 * | of f(x) (x-a)^alpha (b-x)^beta, optionally times log(x-a), log(b-x) or both | d01apc |
 * | Cauchy principal value of f(x)/(x - c) over [a, b] | d01aqc |
 * | by a Gaussian rule (Legendre, rational, Laguerre, Hermite) of given order | d01bbc (weights and abscissae), d01bac (applies the rule) |
 * | of tabulated values y at points x | d01gac |
 * | multi-dimensional, over a box, 2 to 15 dimensions, adaptive | d01fcc |
 * | multi-dimensional, over a box, by Monte Carlo | d01gbc |
 *
 * The adaptive drivers (d01ajc to d01asc) share their arguments: the
 * integrand f, the range, epsabs and epsrel (the aim is |I - result| <=
 * max(|epsabs|, |epsrel| |I|)), max_num_subint, result and abserr, and a
 * Zor_QuadProgress record that receives the list of sub-intervals in four
 * arrays the caller then frees. d01gbc draws from the one generator of
 * chapter g05, so it must not run at the same time as g05 routines and its
 * results depend on the generator's state. d01anc may call f at the end
 * points of the range.
 *
 * Callbacks. The integrand is a plain double (*f)(double x) (or the
 * multi-dimensional form of d01fcc and d01gbc) with no user-data pointer.
 * Pass parameters through a thread-local pointer set before the call:
 *
 *     static _Thread_local const double *params;
 *     static double f(double x) { return exp(-params[0] * x * x); }
 *
 * examples/quadrature.c does this with d01ajc.
 *
 * Non-finite totals. In the adaptive routines a result or error estimate
 * that is not finite (an integrand that gives NaN or Inf, or a range or
 * weight parameters that make a rule overflow) never meets the tolerance:
 * the subdivision goes on and ends with its failure code (usually
 * ZE_QUAD_MAX_SUBDIV, or ZE_QUAD_BAD_SUBDIV when the interval to bisect
 * can no longer be split), never with success; result and abserr then
 * hold what the sums gave, NaN or Inf included.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash. The one exception is the workspace of a continuation of d01gbc
 * (*comm_arr null with cont 1 or 2), reported as ZE_NULL_ARRAY.
 */
#ifndef ZORVANE_D01_H
#define ZORVANE_D01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The list of sub-intervals an adaptive integrator used, handed to the caller.
 *
 * Every call of an adaptive driver (d01ajc, d01akc, ...) allocates the four
 * arrays afresh, max_num_subint doubles each, and stores their addresses
 * here, overwriting the fields without freeing what they held. Afterwards the
 * arrays belong to the caller, who releases each with free(). Entries 0 to
 * num_subint-1 describe the sub-intervals in increasing order of left end
 * point (entry i of every array describing the same sub-interval, equal left
 * ends in the order the integrator left them); entries num_subint to
 * max_num_subint-1 are 0.0. After an argument error or a failed allocation
 * the fields hold no array of the caller's: nothing is to be freed (the
 * fields are then either untouched or null).
 */
typedef struct {
    Integer num_subint;       /**< sub-intervals used when the integrator stopped */
    Integer fun_count;        /**< calls of the integrand */
    double *sub_int_beg_pts;  /**< left end points */
    double *sub_int_end_pts;  /**< right end points */
    double *sub_int_result;   /**< integral over each sub-interval */
    double *sub_int_error;    /**< error estimate of each sub-interval */
} Zor_QuadProgress;

/** @name Adaptive integrators of f over a finite [a, b]
 * @{ */

/**
 * d01ajc: the integral of f over [a, b] by globally adaptive bisection with
 * the 21-point Gauss-Kronrod rule, accelerated by Wynn's epsilon algorithm
 * once the bisection works on small sub-intervals. Suits integrands of any
 * kind, including end-point singularities.
 *
 * @param[in] f  the integrand, called with the abscissa
 * @param[in] a,b  the limits; b < a and b = a are allowed
 * @param[in] epsabs,epsrel  absolute and relative accuracy asked for; their absolute
 *                   values are used: the aim is |I - result| <=
 *                   max(|epsabs|, |epsrel| * |I|). Not checked.
 * @param[in] max_num_subint  the largest number of sub-intervals, >= 1
 * @param[out] result,abserr  the integral and an estimate of |I - result|
 * @param[out] qp  the sub-interval list (see Zor_QuadProgress);
 *                   qp->fun_count = 42 * qp->num_subint - 21
 * @param[in,out] fail  the error record (null allowed); its code is cleared
 *                   at entry
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: max_num_subint < 1; nothing is written or allocated
 * - ZE_ALLOC_FAIL: workspace could not be had (a max_num_subint whose
 *                   arrays cannot be sized included); before the integration
 *                   nothing is written; when only the final sort fails the
 *                   counts, result and abserr are written and the record's
 *                   four array fields are null
 * - ZE_QUAD_MAX_SUBDIV: the limit was reached first
 * - ZE_QUAD_ROUNDOFF_TOL: round-off prevents the accuracy (the text shows
 *                             epsabs and epsrel as passed)
 * - ZE_QUAD_BAD_SUBDIV: extremely bad behaviour near a point: the text
 *                             names the last sub-interval bisected
 * - ZE_QUAD_ROUNDOFF_EXTRAPL: the extrapolation does not converge
 * - ZE_QUAD_NO_CONV: the integral is probably divergent or slowly
 *                             convergent
 *
 * With code 0 or any ZE_QUAD_ code, result, abserr and the whole of qp hold
 * the best values found. Success is reported only when a record is passed.
 * Accuracy: on the test set (smooth, peaked, oscillatory and end-point
 * singular integrands, epsrel 1e-4 to 1e-12) abserr bounds the true error.
 */
ZOR_API void d01ajc(double (*f)(double x), double a, double b, double epsabs, double epsrel,
                    Integer max_num_subint, double *result, double *abserr, Zor_QuadProgress *qp,
                    ZorError *fail);

/**
 * d01ajv: the integration of d01ajc without the driver's work. alist, blist,
 * elist, rlist (left ends, right ends, error estimates, results) and the
 * ordering vector iord have limit >= 1 entries each (at least 2 for iord);
 * epsabs and epsrel are used as given (pass them non-negative). Outputs:
 * *result, *abserr; *neval = 42 * last - 21; *status 0 success, 1 limit
 * reached, 2 round-off, 3 bad integrand behaviour (message, 512 characters,
 * then holds the ZE_QUAD_BAD_SUBDIV text), 4 no convergence of the
 * extrapolation, 5 divergent or slowly convergent; *count is increased by
 * one per integrand call. iord[0] returns last, the number of sub-intervals
 * used; the lists then describe them in the order of bisection.
 *
 * @param[in] f          the integrand, called with the abscissa.
 * @param[in] a          the lower limit.
 * @param[in] b          the upper limit.
 * @param[in] epsabs     the absolute accuracy asked for, used as given (pass it non-negative).
 * @param[in] epsrel     the relative accuracy asked for, used as given (pass it non-negative).
 * @param[out] alist     limit doubles, the left ends of the sub-intervals.
 * @param[out] blist     limit doubles, the right ends.
 * @param[out] elist     limit doubles, the error estimates.
 * @param[out] rlist     limit doubles, the results.
 * @param[in] limit      the length of the lists, limit >= 1.
 * @param[out] iord      the ordering vector, limit entries (at least 2); iord[0] returns the
 *                       number of sub-intervals used.
 * @param[out] result    the integral.
 * @param[out] abserr    the estimate of its absolute error.
 * @param[out] neval     42 * last - 21.
 * @param[out] status    0 success, 1 limit reached, 2 round-off, 3 bad integrand behaviour, 4
 *                       no convergence of the extrapolation, 5 divergent or slowly convergent.
 * @param[in,out] count  increased by one per integrand call.
 * @param[out] message   512 characters; receives the text of the last bad-behaviour report.
 */
ZOR_API void d01ajv(double (*f)(double x), double a, double b, double epsabs, double epsrel,
                    double alist[], double blist[], double elist[], double rlist[], Integer limit,
                    Integer iord[], double *result, double *abserr, Integer *neval, Integer *status,
                    Integer *count, char *message);

/**
 * d01akc: the integral of f over [a, b] by globally adaptive bisection with
 * the 61-point Gauss-Kronrod rule, without extrapolation: for smooth and
 * oscillating integrands, where the higher degree pays. Arguments, outputs
 * and record as for d01ajc, with qp->fun_count = 61 * (2 * num_subint - 1).
 * The code of fail is not cleared at entry, but every path with a record
 * reports (code 0 on success).
 * Codes: ZE_INT_ARG_LT, ZE_ALLOC_FAIL, ZE_QUAD_MAX_SUBDIV,
 * ZE_QUAD_ROUNDOFF_TOL, ZE_QUAD_BAD_SUBDIV, with the outputs as for d01ajc.
 * Accuracy: on the test set abserr bounds the true error.
 *
 * @param[in] f               the integrand, called with the abscissa.
 * @param[in] a               the lower limit; b < a and b = a are allowed.
 * @param[in] b               the upper limit.
 * @param[in] epsabs          the absolute accuracy asked for (its absolute value is used; not
 *                            checked).
 * @param[in] epsrel          the relative accuracy asked for (its absolute value is used; not
 *                            checked).
 * @param[in] max_num_subint  the largest number of sub-intervals, >= 1.
 * @param[out] result         the integral.
 * @param[out] abserr         an estimate of |I - result|.
 * @param[out] qp             the sub-interval list, as for d01ajc; qp->fun_count = 61 * (2 *
 *                            num_subint - 1).
 * @param[in,out] fail        the error record, or null.
 */
ZOR_API void d01akc(double (*f)(double x), double a, double b, double epsabs, double epsrel,
                    Integer max_num_subint, double *result, double *abserr, Zor_QuadProgress *qp,
                    ZorError *fail);

/**
 * d01akv: the integration of d01akc without the driver's work. key (clamped
 * to 1..6; d01akc passes 6) enters only the bad-behaviour test and the
 * count: the rule is always the 61-point rule. Arrays and tolerances as for
 * d01ajv. Outputs: *result, *abserr; *last the number of sub-intervals used
 * (also in iord[0]); *neval = (10 * key + 1) * (2 * bisections + 1), or
 * 30 * bisections + 15 for key 1; *status 0 success, 1 limit reached,
 * 2 round-off, 3 bad integrand behaviour (message then holds the
 * ZE_QUAD_BAD_SUBDIV text); *count is increased per integrand call.
 *
 * @param[in] f          the integrand, called with the abscissa.
 * @param[in] a          the lower limit.
 * @param[in] b          the upper limit.
 * @param[in] key        clamped to 1..6 (d01akc passes 6); enters only the bad-behaviour test
 *                       and the count.
 * @param[in] epsabs     the absolute accuracy asked for, used as given (pass it non-negative).
 * @param[in] epsrel     the relative accuracy asked for, used as given (pass it non-negative).
 * @param[out] alist     limit doubles, the left ends of the sub-intervals.
 * @param[out] blist     limit doubles, the right ends.
 * @param[out] elist     limit doubles, the error estimates.
 * @param[out] rlist     limit doubles, the results.
 * @param[in] limit      the length of the lists, limit >= 1.
 * @param[out] iord      the ordering vector, limit entries (at least 2); iord[0] returns the
 *                       number of sub-intervals used.
 * @param[out] result    the integral.
 * @param[out] abserr    the estimate of its absolute error.
 * @param[out] neval     the count of evaluations as set out above.
 * @param[out] last      the number of sub-intervals used.
 * @param[out] status    0 success, 1 limit reached, 2 round-off, 3 bad integrand behaviour.
 * @param[in,out] count  increased by one per integrand call.
 * @param[out] message   512 characters; receives the text of the last bad-behaviour report.
 */
ZOR_API void d01akv(double (*f)(double x), double a, double b, Integer key, double epsabs,
                    double epsrel, double alist[], double blist[], double elist[], double rlist[],
                    Integer limit, Integer iord[], double *result, double *abserr, Integer *neval,
                    Integer *last, Integer *status, Integer *count, char *message);

/**
 * d01alc: the integral of f over [a, b] when the integrand misbehaves at
 * known interior points (jumps, kinks, singularities). The range is split
 * at the break points, each piece integrated once by the 21-point rule, and
 * the pieces are then bisected adaptively with extrapolation as in d01ajc,
 * a sub-interval counting as small by its number of bisections since the
 * split (its level) instead of by its length.
 *
 * @param[in] f  the integrand
 * @param[in] a,b  the limits; b < a is allowed
 * @param[in] nbrkpts  number of break points, >= 0
 * @param[in] brkpts  the break points, any order, each in the closed
 *                      range between a and b (only read; not read when
 *                      nbrkpts = 0); repeated points and points equal to a
 *                      or b give empty pieces that stay in the list
 * @param[in] epsabs,epsrel  as for d01ajc (absolute values used)
 * @param[in] max_num_subint  the largest number of sub-intervals, > nbrkpts
 * @param[out] result,abserr  the integral from a to b and the error estimate
 * @param[out] qp  the sub-interval list on the ascending range
 *                      [min(a, b), max(a, b)] (entry results are integrals
 *                      in that direction: only result carries the sign of
 *                      b - a); fun_count = 21 * (nbrkpts + 1) + 42 per
 *                      bisection
 * @param[in,out] fail  the error record (null allowed); its code is not
 *                      cleared at entry, but every path reports, so its
 *                      code is always set when it is passed
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: max_num_subint < 1 or nbrkpts < 0: result and abserr
 *                      are 0.0, nothing else is written
 * - ZE_2_INT_ARG_LE: max_num_subint <= nbrkpts: nothing is written
 * - ZE_ALLOC_FAIL: as for d01ajc
 * - ZE_QUAD_BRKPTS_INVAL: a break point lies outside the range (the text
 *                      shows a and b): result, abserr, num_subint and
 *                      fun_count are 0; the four arrays are attached to qp
 *                      and hold zeros
 * - ZE_QUAD_MAX_SUBDIV, ZE_QUAD_ROUNDOFF_TOL, ZE_QUAD_BAD_SUBDIV,
 *   ZE_QUAD_ROUNDOFF_EXTRAPL, ZE_QUAD_NO_CONV: as for d01ajc.
 *
 * Accuracy: on the test set abserr bounds the true error.
 */
ZOR_API void d01alc(double (*f)(double x), double a, double b, Integer nbrkpts,
                    const double brkpts[], double epsabs, double epsrel, Integer max_num_subint,
                    double *result, double *abserr, Zor_QuadProgress *qp, ZorError *fail);

/**
 * d01alv: the integration of d01alc without the driver's work. npts2 is the
 * number of break points plus 2; points holds the break points in its first
 * npts2 - 2 entries; pts (npts2 entries) receives the sorted partition;
 * ndin (npts2 entries) flags the initial pieces whose estimate saturated;
 * level (limit entries) the number of bisections of each sub-interval, and
 * level[0] returns the number of sub-intervals used. Other arrays and
 * outputs as for d01ajv, with *neval = 21 * (npts2 - 1) + 42 * bisections
 * and *status 0 to 5 as for d01ajv or 6 when a break point lies outside the
 * range (or npts2 < 2 or npts2 - 2 >= limit): then nothing but the first
 * entries is written and level[0] = 0.
 *
 * @param[in] f          the integrand, called with the abscissa.
 * @param[in] a          the lower limit.
 * @param[in] b          the upper limit.
 * @param[in] npts2      the number of break points plus 2, 2 <= npts2 and npts2 - 2 < limit.
 * @param[in] points     the npts2 - 2 break points, inside the range.
 * @param[out] pts       npts2 doubles, the sorted partition.
 * @param[in] epsabs     the absolute accuracy asked for, used as given (pass it non-negative).
 * @param[in] epsrel     the relative accuracy asked for, used as given (pass it non-negative).
 * @param[out] alist     limit doubles, the left ends of the sub-intervals.
 * @param[out] blist     limit doubles, the right ends.
 * @param[out] elist     limit doubles, the error estimates.
 * @param[out] rlist     limit doubles, the results.
 * @param[in] limit      the length of the lists.
 * @param[out] iord      the ordering vector, limit entries.
 * @param[out] level     limit Integers, the number of bisections of each sub-interval; level[0]
 *                       returns the number of sub-intervals used (0 for status 6).
 * @param[out] ndin      npts2 Integers, flags of the initial pieces whose estimate saturated.
 * @param[out] result    the integral.
 * @param[out] abserr    the estimate of its absolute error.
 * @param[out] neval     21 * (npts2 - 1) + 42 * bisections.
 * @param[out] status    0 to 5 as for d01ajv; 6 a break point outside the range or npts2 out of
 *                       range.
 * @param[in,out] count  increased by one per integrand call.
 * @param[out] message   512 characters; receives the text of the last bad-behaviour report.
 */
ZOR_API void d01alv(double (*f)(double x), double a, double b, Integer npts2,
                    const double points[], double pts[], double epsabs, double epsrel,
                    double alist[], double blist[], double elist[], double rlist[], Integer limit,
                    Integer iord[], Integer level[], Integer ndin[], double *result,
                    double *abserr, Integer *neval, Integer *status, Integer *count,
                    char *message);

/** @} */

/** @name Infinite ranges
 * Infinite ranges. The range is mapped onto t in (0, 1] by
 * x = bound + (1 - t)/t ([bound, inf)), x = bound - (1 - t)/t
 * ((-inf, bound]) or x = +-(1 - t)/t with both halves folded together (the
 * whole line), and g(t) = f(x)/t^2 is integrated over (0, 1]; t = 0 is
 * never used.
 * @{ */

/**
 * d01amc: the integral of f over [bound, inf) (boundinf 0), (-inf, bound]
 * (boundinf 1) or (-inf, inf) (boundinf 2, bound unused), by adaptive
 * bisection in t with the 15-point Gauss-Kronrod rule and extrapolation.
 * Arguments as for d01ajc. The record lists sub-intervals of t in [0, 1]
 * (the first is [0, 1]) with the integrals of g over them (of the folded
 * integrand for the whole line); fun_count counts calls of f: 15 per rule
 * application, 30 for the whole line. The code of fail is not cleared at
 * entry, but every path reports to a record.
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: max_num_subint < 1; nothing is written
 * - ZE_BAD_PARAM: boundinf not 0, 1 or 2; nothing is written
 * - ZE_ALLOC_FAIL: as for d01ajc
 * - ZE_QUAD_MAX_SUBDIV, ZE_QUAD_ROUNDOFF_TOL, ZE_QUAD_ROUNDOFF_EXTRAPL,
 *   ZE_QUAD_NO_CONV: as for d01ajc
 * - ZE_QUAD_BAD_SUBDIV: bad behaviour near a point: the text names the
 *                            sub-interval in x, smaller end first
 * - ZE_QUAD_BAD_SUBDIV_INTS: the same on the whole line: the text names the
 *                            two mirrored sub-intervals
 *
 * Accuracy: on the test set abserr bounds the true error.
 *
 * @param[in] f               the integrand, called with the abscissa.
 * @param[in] boundinf        0 for [bound, inf), 1 for (-inf, bound], 2 for (-inf, inf).
 * @param[in] bound           the finite limit; not used for boundinf 2.
 * @param[in] epsabs          the absolute accuracy asked for, as for d01ajc.
 * @param[in] epsrel          the relative accuracy asked for, as for d01ajc.
 * @param[in] max_num_subint  the largest number of sub-intervals, >= 1.
 * @param[out] result         the integral.
 * @param[out] abserr         an estimate of |I - result|.
 * @param[out] qp             the sub-interval list over t in [0, 1], as set out above.
 * @param[in,out] fail        the error record, or null.
 */
ZOR_API void d01amc(double (*f)(double x), Integer boundinf, double bound, double epsabs,
                    double epsrel, Integer max_num_subint, double *result, double *abserr,
                    Zor_QuadProgress *qp, ZorError *fail);

/**
 * d01amv: the integration of d01amc without the driver's work; range_kind
 * 1 for [bound, inf), -1 for (-inf, bound], 2 for the whole line. Arrays,
 * tolerances, result and abserr as for d01ajv (sub-intervals of t);
 * *eval_total = 30 * m - 15 (doubled for the whole line), m the number of
 * sub-intervals used, also returned in order[0]; *status as for d01ajv, or
 * 7 for bad behaviour on the whole line (message then holds the
 * ZE_QUAD_BAD_SUBDIV_INTS text); *fun_count grows by one per call of f.
 *
 * @param[in] f                 the integrand, called with the abscissa.
 * @param[in] bound             the finite limit (0 for the whole line).
 * @param[in] range_kind        1 for [bound, inf), -1 for (-inf, bound], 2 for the whole line.
 * @param[in] epsabs            the absolute accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[in] epsrel            the relative accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[out] sub_int_beg_pts  max_num_subint doubles, the left ends of the sub-intervals.
 * @param[out] sub_int_end_pts  max_num_subint doubles, the right ends.
 * @param[out] sub_int_error    max_num_subint doubles, the error estimates.
 * @param[out] sub_int_result   max_num_subint doubles, the results.
 * @param[in] max_num_subint    the length of the lists, >= 1.
 * @param[out] order            the ordering vector, max_num_subint entries; order[0] returns
 *                              the number of sub-intervals used.
 * @param[out] result           the integral.
 * @param[out] abserr           the estimate of its absolute error.
 * @param[out] eval_total       30 * m - 15, doubled for the whole line.
 * @param[out] status           as for d01ajv, or 7 bad behaviour on the whole line.
 * @param[in,out] fun_count     increased by one per call of f.
 * @param[out] message          512 characters; receives the text of the last bad-behaviour
 *                              report.
 */
ZOR_API void d01amv(double (*f)(double x), double bound, Integer range_kind, double epsabs,
                    double epsrel, double sub_int_beg_pts[], double sub_int_end_pts[],
                    double sub_int_error[], double sub_int_result[], Integer max_num_subint,
                    Integer order[], double *result, double *abserr, Integer *eval_total,
                    Integer *status, Integer *fun_count, char *message);

/**
 * d01amz: the 15-point Gauss-Kronrod rule (embedded 7-point Gauss rule)
 * applied to g(t) on [a, b], 0 <= a < b <= 1, for the mapping of
 * range_kind (1, -1 or 2; pass bound 0 for 2). Outputs as for d01ajz; f is
 * called at the centre, then at the pairs of abscissae from the outermost
 * inwards, x1 and x2 (then -x1 and -x2 for the whole line); *fun_count
 * grows by one per call.
 *
 * @param[in] f                the integrand, called with the abscissa.
 * @param[in] bound            the finite limit (pass 0 for range_kind 2).
 * @param[in] range_kind       1, -1 or 2, as for d01amv.
 * @param[in] a                the left end in t, 0 <= a < b.
 * @param[in] b                the right end in t, b <= 1.
 * @param[out] result          the Kronrod value.
 * @param[out] abserr          the error estimate.
 * @param[out] abs_integral    the rule's integral of the absolute value of the integrand.
 * @param[out] mean_deviation  the rule's integral of the deviation from the mean.
 * @param[in,out] fun_count    increased by one per call of f.
 */
ZOR_API void d01amz(double (*f)(double x), double bound, Integer range_kind, double a, double b,
                    double *result, double *abserr, double *abs_integral,
                    double *mean_deviation, Integer *fun_count);

/** @} */

/** @name Weighted integrands
 * Weighted integrands: f(x) times a known weight w(x).
 * @{ */

/** A weight function w(x, p1, p2, p3, p4, kind) of the weighted
 * integrators: the rules pass the four parameters and kind through
 * unchanged on every call. The library's own are d01aqz (Cauchy weight) and
 * d01apy (algebraico-logarithmic weights). */
typedef double (*Zor_QuadWeightFn)(double x, double p1, double p2, double p3, double p4,
                                   Integer kind);

/**
 * d01apz: the 15-point Gauss-Kronrod rule (embedded 7-point Gauss rule)
 * applied to f(x) * w(x, p1, p2, p3, p4, kind) on [a, b] (b < a allowed: the
 * result is negated, the other outputs are the same). All 15 nodes lie
 * strictly inside the interval, so neither f nor w is called at a or b.
 * Outputs: *result the Kronrod value; *abs_integral the rule's integral of
 * |f w|; *mean_deviation its integral of |f w - mean|; *abserr built from
 * |Kronrod - Gauss| scaled against the mean deviation and never below
 * 50 * x02ajc() * *abs_integral when that is not tiny (so 100 eps on a
 * constant over a length 2). f and w are called at the centre, then at the
 * pairs of Gauss abscissae and then the other pairs, the left point of each
 * pair first; *fun_count grows by 1 per call (15 per application). Exact for
 * polynomial f w of degree 22 (Gauss part: 13). Reports nothing.
 *
 * @param[in] f                the integrand, called with the abscissa.
 * @param[in] w                the weight function.
 * @param[in] p1               passed to w unchanged.
 * @param[in] p2               passed to w unchanged.
 * @param[in] p3               passed to w unchanged.
 * @param[in] p4               passed to w unchanged.
 * @param[in] kind             passed to w unchanged.
 * @param[in] a                one end of the interval.
 * @param[in] b                the other end (b < a negates the result).
 * @param[out] result          the Kronrod value.
 * @param[out] abserr          the error estimate.
 * @param[out] abs_integral    the rule's integral of the absolute value of the integrand.
 * @param[out] mean_deviation  the rule's integral of the deviation from the mean.
 * @param[in,out] fun_count    increased by one per call (15 per application).
 */
ZOR_API void d01apz(double (*f)(double x), Zor_QuadWeightFn w, double p1, double p2, double p3,
                    double p4, Integer kind, double a, double b, double *result, double *abserr,
                    double *abs_integral, double *mean_deviation, Integer *fun_count);

/**
 * d01anx: Chebyshev coefficients of the interpolants of degree 24 and 12 of
 * a function g on [-1, 1] from its values at t_k = cos(k pi/24).
 *
 * @param[in] cosines  11 doubles, cos(k pi/24) for k = 1..11
 * @param[out] fval  25 doubles, fval[k] = g(t_k), with fval[0] and fval[24]
 *            halved by the caller (fval[0] belongs to t = 1). Overwritten:
 *            on return fval[0..11] hold partial sums (fval[0] the sum of
 *            the passed fval[0], fval[6], fval[12], fval[18], fval[24]);
 *            fval[12..24] are unchanged
 * @param[out] cheb12  13 doubles: the interpolant of degree 12 through the 13
 *            points t_0, t_2, ..., t_24 is sum cheb12[j] T_j(t)
 * @param[out] cheb24  25 doubles: the interpolant of degree 24 through all 25
 *            points is sum cheb24[j] T_j(t)
 *
 * No halving of any coefficient is left to the caller; cheb24[12] equals
 * cheb12[12]. A T_j of degree 13 to 24 is aliased by the short series onto
 * degree 24 - j. Reports nothing.
 */
ZOR_API void d01anx(const double cosines[], double fval[], double cheb12[], double cheb24[]);

/**
 * d01aqc: the Cauchy principal value of the integral of f(x)/(x - c) over
 * [a, b] by globally adaptive bisection. Sub-intervals holding c, or close
 * to it, are integrated by a 25-point Clenshaw-Curtis rule that takes the
 * weight exactly; the others by the 15-point Gauss-Kronrod rule on
 * f(x)/(x - c). Split points are moved so that c never ends a sub-interval.
 *
 * @param[in] f  the function multiplying 1/(x - c)
 * @param[in] a,b  the limits; b < a (the value changes sign) and b = a
 *                   are allowed
 * @param[in] c  the point of the weight, different from a and b
 * @param[in] epsabs,epsrel  accuracy asked for, absolute values used, not checked:
 *                   the aim is |I - result| <= max(|epsabs|, |epsrel| |I|)
 * @param[in] max_num_subint  the largest number of sub-intervals, >= 1
 * @param[out] result,abserr  the principal value and an estimate of its error
 * @param[out] qp  the sub-interval list (see Zor_QuadProgress), on
 *                   the ascending range with the results of that direction;
 *                   when the first rule was enough (or max_num_subint = 1)
 *                   its single entry is [a, b] as passed. fun_count counts
 *                   25 calls per Clenshaw-Curtis application and 15 per
 *                   Gauss-Kronrod one
 * @param[in,out] fail  the error record (null allowed); its code is not
 *                   cleared at entry, but every path reports
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: max_num_subint < 1; nothing is written
 * - ZE_2_REAL_ARG_EQ: c = a or c = b (the text names the end); nothing
 *                         is written
 * - ZE_ALLOC_FAIL: as for d01ajc
 * - ZE_QUAD_MAX_SUBDIV: the limit was reached first (also when the
 *                         integrand gives NaN or infinite values, which then
 *                         propagate into the outputs)
 * - ZE_QUAD_ROUNDOFF_TOL: round-off prevents the accuracy (the text shows
 *                         epsabs and epsrel as passed)
 * - ZE_QUAD_BAD_SUBDIV: extremely bad behaviour: the text names the last
 *                         sub-interval bisected, smaller end first
 *
 * With code 0 or a ZE_QUAD_ code, result, abserr and qp hold the best values
 * found. Accuracy: on the test set abserr bounds the true error.
 */
ZOR_API void d01aqc(double (*f)(double x), double a, double b, double c, double epsabs,
                    double epsrel, Integer max_num_subint, double *result, double *abserr,
                    Zor_QuadProgress *qp, ZorError *fail);

/**
 * d01aqv: the integration of d01aqc without the driver's work. The four
 * arrays (left ends, right ends, error estimates, results) and order have
 * max_num_subint >= 1 entries; epsabs and epsrel are used as given (pass
 * them non-negative). Outputs: *result, *abserr; *eval_total the sum of the
 * sizes (25 or 15) of the rules applied; *num_subint and order[0] the number
 * of sub-intervals used, in the order of creation; *status 0 success,
 * 1 limit reached (or no finite error sum), 2 round-off, 3 bad behaviour
 * (message, 512 characters, then holds the ZE_QUAD_BAD_SUBDIV text), 4 c
 * equals a or b (nothing integrated, 0 sub-intervals); *fun_count grows by
 * one per call of f.
 *
 * @param[in] f                 the integrand, called with the abscissa.
 * @param[in] a                 the lower limit.
 * @param[in] b                 the upper limit.
 * @param[in] c                 the pole of the weight 1/(x - c).
 * @param[in] epsabs            the absolute accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[in] epsrel            the relative accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[out] sub_int_beg_pts  max_num_subint doubles, the left ends of the sub-intervals.
 * @param[out] sub_int_end_pts  max_num_subint doubles, the right ends.
 * @param[out] sub_int_error    max_num_subint doubles, the error estimates.
 * @param[out] sub_int_result   max_num_subint doubles, the results.
 * @param[in] max_num_subint    the length of the lists, >= 1.
 * @param[out] order            the ordering vector; order[0] returns the number of
 *                              sub-intervals used.
 * @param[out] result           the integral.
 * @param[out] abserr           the estimate of its absolute error.
 * @param[out] eval_total       the sum of the sizes (25 or 15) of the rules applied.
 * @param[out] num_subint       the number of sub-intervals used.
 * @param[out] status           0 success, 1 limit reached (or no finite error sum), 2
 *                              round-off, 3 bad behaviour, 4 c equals a or b.
 * @param[in,out] fun_count     increased by one per call of f.
 * @param[out] message          512 characters; receives the text of the last bad-behaviour
 *                              report.
 */
ZOR_API void d01aqv(double (*f)(double x), double a, double b, double c, double epsabs,
                    double epsrel, double sub_int_beg_pts[], double sub_int_end_pts[],
                    double sub_int_error[], double sub_int_result[], Integer max_num_subint,
                    Integer order[], double *result, double *abserr, Integer *eval_total,
                    Integer *num_subint, Integer *status, Integer *fun_count, char *message);

/**
 * d01aqy: f(x)/(x - c) integrated over one sub-interval [a, b], a < b.
 * With cc = (2c - a - b)/(b - a), when |cc| >= 1.1 the 15-point rule d01apz
 * with the weight d01aqz is used (*eval_total = 15; *rule_tally decreases by
 * 1, and grows by 1 again when the rule's error estimate equals its mean
 * deviation); otherwise the 25-point Clenshaw-Curtis rule with the exact
 * moments of 1/(t - cc) (*eval_total = 25; f is called at both ends too),
 * *abserr being the difference of its degree-24 and degree-12 results.
 * *fun_count grows by one per call of f.
 *
 * @param[in] f               the integrand, called with the abscissa.
 * @param[in] a               the left end, a < b.
 * @param[in] b               the right end.
 * @param[in] c               the pole.
 * @param[out] result         the integral.
 * @param[out] abserr         the estimate of its absolute error.
 * @param[in,out] rule_tally  decreased and increased as set out above.
 * @param[out] eval_total     15 or 25, the size of the rule used.
 * @param[in,out] fun_count   increased by one per call of f.
 */
ZOR_API void d01aqy(double (*f)(double x), double a, double b, double c, double *result,
                    double *abserr, Integer *rule_tally, Integer *eval_total, Integer *fun_count);

/**
 * d01aqz: the Cauchy weight 1/(x - p1) as a Zor_QuadWeightFn; p2, p3, p4
 * and kind are not read.
 *
 * @param[in] x     the point at which the weight is evaluated.
 * @param[in] p1    the pole of the weight.
 * @param[in] p2    not read.
 * @param[in] p3    not read.
 * @param[in] p4    not read.
 * @param[in] kind  not read.
 */
ZOR_API double d01aqz(double x, double p1, double p2, double p3, double p4, Integer kind);

/**
 * d01apc: the integral over [a, b] of f(x) w(x), where the weight
 * w(x) = (x - a)^alfa (b - x)^beta, times log(x - a) (wt_func 1),
 * log(b - x) (wt_func 2) or both (wt_func 3), may be singular at the ends.
 * Globally adaptive bisection from the two halves: a sub-interval at an end
 * where w is singular is integrated by a 25-point Clenshaw-Curtis rule that
 * takes the singular factor exactly; the others by the 15-point
 * Gauss-Kronrod rule on f w.
 *
 * @param[in] f  the function multiplying w
 * @param[in] a,b  the limits, b > a
 * @param[in] alfa,beta  the exponents, each > -1
 * @param[in] wt_func  0 to 3 as above (0: no logarithm)
 * @param[in] epsabs,epsrel  as for d01aqc (absolute values used, not checked)
 * @param[in] max_num_subint  the largest number of sub-intervals, >= 2
 * @param[out] result,abserr  the integral and an estimate of its error
 * @param[out] qp  the sub-interval list (see Zor_QuadProgress);
 *                   fun_count counts 25 calls per Clenshaw-Curtis
 *                   application and 15 per Gauss-Kronrod one
 * @param[in,out] fail  the error record (null allowed); its code is not
 *                   cleared at entry, but every path reports
 *
 * Codes (argument checks in this order; NaN fails each of the first four):
 *
 * - ZE_INT_ARG_LT: max_num_subint < 2
 * - ZE_REAL_ARG_LE: alfa <= -1, then beta <= -1
 * - ZE_2_REAL_ARG_LE: b <= a
 * - ZE_BAD_PARAM: wt_func not 0, 1, 2 or 3
 *                         (after an argument error nothing is written)
 * - ZE_ALLOC_FAIL: as for d01ajc
 * - ZE_QUAD_MAX_SUBDIV, ZE_QUAD_ROUNDOFF_TOL, ZE_QUAD_BAD_SUBDIV: as for
 *                         d01aqc
 *
 * With code 0 or a ZE_QUAD_ code, result, abserr and qp hold the best values
 * found. Accuracy: on the test set abserr bounds the true error.
 */
ZOR_API void d01apc(double (*f)(double x), double a, double b, double alfa, double beta,
                    Integer wt_func, double epsabs, double epsrel, Integer max_num_subint,
                    double *result, double *abserr, Zor_QuadProgress *qp, ZorError *fail);

/**
 * d01apv: the integration of d01apc without the driver's work; kind is
 * wt_func + 1 (1 to 4). Arrays as for d01aqv with max_num_subint >= 2
 * entries. Outputs: *result, *abserr; order[0] the number of sub-intervals
 * used; *eval_total the sum of the sizes of the rules applied; *status 0
 * success, 1 limit reached, 2 round-off, 3 bad behaviour (message then holds
 * the ZE_QUAD_BAD_SUBDIV text), 4 invalid input (unless b > a, alfa > -1,
 * beta > -1, 1 <= kind <= 4 and max_num_subint >= 2: nothing integrated,
 * result, abserr, order[0] and *eval_total 0); *fun_count grows by one per
 * call of f.
 *
 * @param[in] f                 the integrand, called with the abscissa.
 * @param[in] a                 the lower limit, a < b.
 * @param[in] b                 the upper limit.
 * @param[in] alfa              the exponent at a, alfa > -1.
 * @param[in] beta              the exponent at b, beta > -1.
 * @param[in] epsabs            the absolute accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[in] epsrel            the relative accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[out] sub_int_beg_pts  max_num_subint doubles, the left ends of the sub-intervals.
 * @param[out] sub_int_end_pts  max_num_subint doubles, the right ends.
 * @param[out] sub_int_error    max_num_subint doubles, the error estimates.
 * @param[out] sub_int_result   max_num_subint doubles, the results.
 * @param[in] max_num_subint    the length of the lists, >= 2.
 * @param[out] order            the ordering vector; order[0] returns the number of
 *                              sub-intervals used.
 * @param[in] kind              wt_func + 1, 1 to 4.
 * @param[out] result           the integral.
 * @param[out] abserr           the estimate of its absolute error.
 * @param[out] eval_total       the sum of the sizes of the rules applied.
 * @param[out] status           0 success, 1 limit reached, 2 round-off, 3 bad behaviour, 4
 *                              invalid input.
 * @param[in,out] fun_count     increased by one per call of f.
 * @param[out] message          512 characters; receives the text of the last bad-behaviour
 *                              report.
 */
ZOR_API void d01apv(double (*f)(double x), double a, double b, double alfa, double beta,
                    double epsabs, double epsrel, double sub_int_beg_pts[],
                    double sub_int_end_pts[], double sub_int_error[], double sub_int_result[],
                    Integer max_num_subint, Integer order[], Integer kind, double *result,
                    double *abserr, Integer *eval_total, Integer *status, Integer *fun_count,
                    char *message);

/**
 * d01apw: the modified Chebyshev moments, k = 0..24, of the end-point
 * weights on [-1, 1] (each array 25 doubles): mom_left[k] = integral of
 * (1 + t)^alfa T_k(t); mom_right[k] of (1 - t)^beta T_k(t); mom_left_log[k]
 * of (1 + t)^alfa log((1 + t)/2) T_k(t), written only for kind 2 and 4;
 * mom_right_log[k] of (1 - t)^beta log((1 - t)/2) T_k(t), written only for
 * kind 3 and 4. Forward recurrences; on the test set (exponents -0.9 to 2)
 * every moment agrees with its closed form to 2e-13 times the first
 * moment's size.
 *
 * @param[in] alfa            the exponent of (1 + t).
 * @param[in] beta            the exponent of (1 - t).
 * @param[out] mom_left       25 doubles, the moments of (1 + t)^alfa.
 * @param[out] mom_right      25 doubles, the moments of (1 - t)^beta.
 * @param[out] mom_left_log   25 doubles, the moments with log((1 + t)/2); written only for kind
 *                            2 and 4.
 * @param[out] mom_right_log  25 doubles, the moments with log((1 - t)/2); written only for kind
 *                            3 and 4.
 * @param[in] kind            the kind of weight, 1 to 4.
 */
ZOR_API void d01apw(double alfa, double beta, double mom_left[], double mom_right[],
                    double mom_left_log[], double mom_right_log[], Integer kind);

/**
 * d01apx: f w integrated over one sub-interval [bl, br] of [a, b] for the
 * weight of d01apy. When bl = a and w is singular there (alfa != 0, or a
 * logarithm of x - a), or else when br = b and w is singular there, a
 * 25-point Clenshaw-Curtis rule with the moments of d01apw (*nev = 25; f is
 * called at both ends of the sub-interval, but not where w is singular);
 * otherwise the 15-point rule d01apz (*nev = 15), whose mean deviation is
 * returned in *mean_deviation (which is not written by the other rule).
 * *fun_count grows by one per call of f.
 *
 * @param[in] f                the integrand, called with the abscissa.
 * @param[in] a                the left end of the whole interval.
 * @param[in] b                the right end of the whole interval.
 * @param[in] bl               the left end of the sub-interval.
 * @param[in] br               the right end of the sub-interval.
 * @param[in] alfa             the exponent at a.
 * @param[in] beta             the exponent at b.
 * @param[in] mom_left         the 25 moments of d01apw at the left end.
 * @param[in] mom_right        the 25 moments at the right end.
 * @param[in] mom_left_log     the 25 logarithmic moments at the left end (kind 2 and 4).
 * @param[in] mom_right_log    the 25 logarithmic moments at the right end (kind 3 and 4).
 * @param[out] result          the integral.
 * @param[out] abserr          the estimate of its absolute error.
 * @param[out] mean_deviation  the mean deviation of the 15-point rule; not written by the other
 *                             rule.
 * @param[in] kind             the kind of weight, 1 to 4, as for d01apy.
 * @param[out] nev             25 or 15, the size of the rule used.
 * @param[in,out] fun_count    increased by one per call of f.
 */
ZOR_API void d01apx(double (*f)(double x), double a, double b, double bl, double br, double alfa,
                    double beta, const double mom_left[], const double mom_right[],
                    const double mom_left_log[], const double mom_right_log[], double *result,
                    double *abserr, double *mean_deviation, Integer kind, Integer *nev,
                    Integer *fun_count);

/**
 * d01apy: the algebraico-logarithmic weight as a Zor_QuadWeightFn with
 * p1 = a, p2 = b, p3 = alfa, p4 = beta: v = (x - a)^alfa (b - x)^beta for
 * kind 1, v log(x - a) for kind 2, v log(b - x) for kind 3,
 * v log(x - a) log(b - x) for kind 4, and 0.0 for any other kind.
 *
 * @param[in] x     the point at which the weight is evaluated.
 * @param[in] a     the left end of the interval.
 * @param[in] b     the right end.
 * @param[in] alfa  the exponent at a.
 * @param[in] beta  the exponent at b.
 * @param[in] kind  1 to 4 as set out above; any other value gives 0.0.
 */
ZOR_API double d01apy(double x, double a, double b, double alfa, double beta, Integer kind);

/** @} */

/** @name Oscillatory weights cos(omega x) and sin(omega x)
 * @{ */

/**
 * d01any: the trigonometric weight as a Zor_QuadWeightFn: cos(p1 x) for
 * kind 1, sin(p1 x) for kind 2, 0.0 for any other kind; p2, p3 and p4 are
 * not read.
 *
 * @param[in] x     the point at which the weight is evaluated.
 * @param[in] p1    the frequency.
 * @param[in] p2    not read.
 * @param[in] p3    not read.
 * @param[in] p4    not read.
 * @param[in] kind  1 for cos, 2 for sin; any other value gives 0.0.
 */
ZOR_API double d01any(double x, double p1, double p2, double p3, double p4, Integer kind);

/**
 * d01anw: f(x) cos(omega x) (kind 1) or f(x) sin(omega x) (kind 2) integrated
 * over one sub-interval [a, b]. With p = omega (b - a)/2: when |p| <= 2 the
 * 15-point rule d01apz with the weight d01any (*nev = 15; the moment store
 * is not touched); otherwise a 25-point Clenshaw-Curtis rule (*nev = 25; f
 * is called at a and b too) that integrates the Chebyshev series of degree
 * 24 of f exactly against the weight through the modified moments of
 * cos(p t) and sin(p t) on [-1, 1], the degree-12 series giving the error
 * estimate; *mean_deviation is then 1/x02amc() (no estimate) and
 * *abs_integral is |half| times the sum of |coefficients|.
 *
 * @param[in] level,max_levels  the sub-interval's number of bisections and the
 *                      number of rows of moments (25 doubles each, row r at
 *                      moments[25(r - 1)]); level L uses row L + 1 for
 *                      L <= max_levels - 2, deeper levels share the last row
 * @param[in] reuse  1 when [a, b] is the second half of the bisection
 *                      whose first half the previous call integrated at the
 *                      same level (the shared row then already holds its
 *                      moments), else 0
 * @param[in,out] levels_done  in/out: the number of levels with rows of their own
 *                      already filled; start at 0 for an empty store. Rows
 *                      stay valid for one omega and one set of lengths per
 *                      level
 *
 * For |p| > 24 the moments come from forward recurrences, for |p| <= 24
 * from a tridiagonal system of 25 equations closed by an asymptotic value;
 * on the test set (p from 2.5 to 60) they agree with quadrature of their
 * definitions to 3e-14 relative to the largest moment. *fun_count grows by one per call of f.
 */
ZOR_API void d01anw(double (*f)(double x), double a, double b, double omega, Integer kind,
                    Integer level, Integer max_levels, Integer reuse, double *result,
                    double *abserr, Integer *nev, double *abs_integral, double *mean_deviation,
                    Integer *levels_done, double moments[], Integer *fun_count);

/**
 * d01anc: the integral of f(x) cos(omega x) (wt_func 0) or f(x) sin(omega x)
 * (wt_func 1) over a finite [a, b], by globally adaptive bisection with the
 * oscillatory rule d01anw and Wynn's epsilon algorithm. Suits integrands
 * with many oscillations: the rule takes the weight exactly.
 *
 * Unlike d01ajc, this routine may call f at a and b and at the ends of its
 * sub-intervals (the 25-point Chebyshev rule includes its end points), so f
 * must return a finite value there: an integrand singular at an end point
 * is for d01apc, or for a range moved off the singularity.
 *
 * @param[in] f  the function multiplying the weight
 * @param[in] a,b  the limits; b < a and b = a are allowed
 * @param[in] omega  the frequency, any sign (0 allowed)
 * @param[in] wt_func  0 for the cosine, 1 for the sine
 * @param[in] epsabs,epsrel  as for d01ajc (absolute values used, not checked)
 * @param[in] max_num_subint  the largest number of sub-intervals, >= 1
 * @param[out] result,abserr  the integral and an estimate of its error
 * @param[out] qp  the sub-interval list (see Zor_QuadProgress);
 *                   fun_count is a sum of 25s and 15s
 * @param[in,out] fail  the error record (null allowed); its code is not
 *                   cleared at entry, but every path reports
 *
 * Codes:
 *
 * - ZE_INT_ARG_LT: max_num_subint < 1; nothing is written
 * - ZE_BAD_PARAM: wt_func not 0 or 1; nothing is written
 * - ZE_ALLOC_FAIL: the work arrays could not be had: nothing is written;
 *                   or only the final sort failed: result, abserr and the
 *                   counts are written and the four arrays stay in qp (the
 *                   caller's, tail 0.0 but unsorted)
 * - ZE_QUAD_MAX_SUBDIV, ZE_QUAD_ROUNDOFF_TOL, ZE_QUAD_BAD_SUBDIV,
 *   ZE_QUAD_ROUNDOFF_EXTRAPL, ZE_QUAD_NO_CONV: as for d01ajc
 *
 * With code 0 or a ZE_QUAD_ code, result, abserr and qp hold the best values
 * found; the sub-interval results add up to the result (also for the sine
 * with omega < 0). Accuracy: on the test set abserr bounds the true error.
 */
ZOR_API void d01anc(double (*f)(double x), double a, double b, double omega, Integer wt_func,
                    double epsabs, double epsrel, Integer max_num_subint, double *result,
                    double *abserr, Zor_QuadProgress *qp, ZorError *fail);

/**
 * d01anv: the integration of d01anc without the driver's work; kind 1
 * (cosine) or 2 (sine). The four arrays, order and levels (the number of
 * bisections of each sub-interval) have max_num_subint entries; moments has
 * max_levels rows of 25 doubles (see d01anw). call_number 1 starts an empty
 * moment store (*levels_done = 0); a larger call_number keeps the store and
 * *levels_done as passed, which is valid for the same |omega| and an
 * interval of the same length. Outputs: *result, *abserr (negated for the
 * sine with omega < 0; the sub-interval results are those of |omega|);
 * levels[0] the number of sub-intervals used (in creation order);
 * *eval_total the sum of the rule sizes; *status 0 success, 1 limit
 * reached, 2 round-off, 3 bad behaviour (message, 512 characters, then holds
 * the ZE_QUAD_BAD_SUBDIV text), 4 round-off in the extrapolation,
 * 5 divergent or slowly convergent, 6 invalid kind, call_number or
 * max_levels (nothing integrated); *fun_count grows by one per call of f.
 *
 * @param[in] f                 the integrand, called with the abscissa.
 * @param[in] a                 the lower limit.
 * @param[in] b                 the upper limit.
 * @param[in] epsabs            the absolute accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[in] epsrel            the relative accuracy asked for, used as given (pass it
 *                              non-negative).
 * @param[out] sub_int_beg_pts  max_num_subint doubles, the left ends of the sub-intervals.
 * @param[out] sub_int_end_pts  max_num_subint doubles, the right ends.
 * @param[out] sub_int_error    max_num_subint doubles, the error estimates.
 * @param[out] sub_int_result   max_num_subint doubles, the results.
 * @param[in,out] moments       max_levels rows of 25 doubles, the moment store (see d01anw).
 * @param[in] max_levels        the number of rows of moments.
 * @param[in] max_num_subint    the length of the lists.
 * @param[out] order            the ordering vector, max_num_subint entries.
 * @param[out] levels           max_num_subint Integers, the number of bisections of each
 *                              sub-interval; levels[0] returns the number of sub-intervals
 *                              used.
 * @param[out] result           the integral (negated for the sine with omega < 0).
 * @param[out] abserr           the estimate of its absolute error.
 * @param[in] omega             the frequency.
 * @param[in] kind              1 (cosine) or 2 (sine).
 * @param[in] call_number       1 starts an empty moment store; larger keeps it.
 * @param[in,out] levels_done   the number of levels held in the moment store.
 * @param[out] eval_total       the sum of the rule sizes.
 * @param[out] status           0 success, 1 limit reached, 2 round-off, 3 bad behaviour, 4
 *                              round-off in the extrapolation, 5 divergent or slowly
 *                              convergent, 6 invalid kind, call_number or max_levels.
 * @param[in,out] fun_count     increased by one per call of f.
 * @param[out] message          512 characters; receives the text of the last bad-behaviour
 *                              report.
 */
ZOR_API void d01anv(double (*f)(double x), double a, double b, double epsabs, double epsrel,
                    double sub_int_beg_pts[], double sub_int_end_pts[], double sub_int_error[],
                    double sub_int_result[], double moments[], Integer max_levels,
                    Integer max_num_subint, Integer order[], Integer levels[], double *result,
                    double *abserr, double omega, Integer kind, Integer call_number,
                    Integer *levels_done, Integer *eval_total, Integer *status,
                    Integer *fun_count, char *message);

/**
 * The cycle-by-cycle account of a Fourier integral (d01asc). The driver
 * allocates the three arrays afresh on every call that gets past its
 * checks and allocations, maxintervals entries each, all 0 but for the
 * cycles used (entry k-1 describes cycle k), and stores their addresses
 * here, overwriting the fields; the caller releases each with free().
 */
typedef struct {
    Integer intervals;        /**< cycles integrated (1 when omega = 0) */
    Integer fun_count;        /**< calls of the integrand */
    Integer subints;          /**< most sub-intervals used in one cycle (omega = 0:
                                   those of the infinite-range integration, or 0
                                   for the sine) */
    double *interval_error;   /**< error estimate of each cycle */
    double *interval_result;  /**< integral over each cycle */
    Integer *interval_flag;   /**< status of each cycle: 0 success, 1 limit of
                                   sub-intervals, 2 round-off, 3 bad behaviour,
                                   4 extrapolation failed, 5 divergence */
} Zor_QuadSubProgress;

/**
 * d01asc: the Fourier integral of f over [a, inf): the integral of
 * f(x) cos(omega x) (wt_func 0) or f(x) sin(omega x) (wt_func 1), to the
 * absolute accuracy |epsabs|. The range is cut into cycles of length
 * L = (2 floor(|omega|) + 1) pi/|omega| (an odd number of half-periods),
 * integrated one after another by the core of d01anc under tolerances
 * 0.1 |epsabs| 0.9^(k-1), and the series of cycle contributions is
 * accelerated by the epsilon algorithm. omega = 0: the cosine integral is
 * the integral of f over [a, inf) by the method of d01amc, the sine
 * integral 0 (f is not called).
 *
 * @param[in] f  the function multiplying the weight; should decay
 * @param[in] a  the lower limit
 * @param[in] omega  the frequency, any sign
 * @param[in] wt_func  0 for the cosine, 1 for the sine
 * @param[in] maxintervals  the largest number of cycles, >= 3
 * @param[in] maxsubint_per_int  the largest number of sub-intervals in one cycle
 *                      (for omega = 0, in the whole integration), >= 1
 * @param[in] epsabs  the absolute accuracy asked for (|epsabs| used; 0
 *                      allowed)
 * @param[out] result,abserr  the integral and an estimate of its error
 * @param[out] qp  see Zor_QuadSubProgress
 * @param[in,out] fail  the error record (null allowed); its code is not
 *                      cleared at entry, but every path ends in a report
 *
 * A failing cycle is reported at once through the error exit with fail and
 * the name d01asc (ZE_QUAD_MAX_SUBDIV_SPEC_INT, ZE_QUAD_ROUNDOFF_TOL_SPEC_INT,
 * ZE_QUAD_BAD_SPEC_INT, ZE_QUAD_NO_CONV_SPEC_INT or
 * ZE_QUAD_DIVERGENCE_SPEC_INT for its status 1 to 5; the text names the
 * cycle as "12th", its interval_flag index and its ends); the computation
 * goes on, and the final report follows. A handler thus sees one call per
 * failing cycle, then the final one, whose code stays in the record.
 *
 * Final codes (argument checks in this order; after them, and after a
 * failed allocation, nothing is written):
 *
 * - ZE_INT_ARG_LT: maxsubint_per_int < 1, or maxintervals < 3
 * - ZE_BAD_PARAM: wt_func not 0 or 1
 * - ZE_ALLOC_FAIL: the work arrays could not be had
 * - ZE_QUAD_BAD_SUBDIV_INT: some cycle failed (see interval_flag)
 * - ZE_QUAD_MAX_INT: maxintervals cycles without the accuracy
 * - ZE_QUAD_EXTRAPL_INT: the extrapolation does not converge
 * - omega = 0 only: ZE_QUAD_MAX_SUBDIV, ZE_QUAD_ROUNDOFF_ABS_TOL (the text
 *   shows epsabs as passed), ZE_QUAD_BAD_SUBDIV, ZE_QUAD_ROUNDOFF_EXTRAPL,
 *   ZE_QUAD_NO_CONV, as for d01amc.
 *
 * With code 0 or a ZE_QUAD_ code, result, abserr and qp hold the best values
 * found. Accuracy: on the test set abserr bounds the true error.
 */
ZOR_API void d01asc(double (*f)(double x), double a, double omega, Integer wt_func,
                    Integer maxintervals, Integer maxsubint_per_int, double epsabs,
                    double *result, double *abserr, Zor_QuadSubProgress *qp, ZorError *fail);

/**
 * d01asv: the cycle-by-cycle integration of d01asc for omega != 0, without
 * the driver's work; kind 1 (cosine) or 2 (sine). The four sub-interval
 * arrays, order and levels have maxsubint_per_int entries and serve every
 * cycle; moments has max_levels rows of 25 doubles (filled by the first
 * cycle, reused by the others); interval_error, interval_result and
 * interval_flag (maxintervals entries) receive each cycle's outcome. *status
 * on entry: 1 suppresses the per-cycle reports, anything else lets them go
 * to fail as d01asc describes; the code of fail is not cleared at entry and
 * nothing else is reported to it. Outputs: *result, *abserr; *intervals the
 * number of cycles; levels[0] the most sub-intervals used in one cycle;
 * *eval_total the sum of the rule sizes; *status 0 success, 7 some cycle
 * failed, 8 maxintervals reached, 9 the extrapolation does not converge,
 * 6 invalid kind or maxintervals < 3 (nothing integrated); *fun_count grows
 * by one per call of f; message (512 characters) holds the last per-cycle
 * text.
 *
 * @param[in] f                  the integrand, called with the abscissa.
 * @param[in] a                  the finite lower limit.
 * @param[in] epsabs             the absolute accuracy asked for.
 * @param[out] sub_int_beg_pts   maxsubint_per_int doubles, the left ends of the sub-intervals.
 * @param[out] sub_int_end_pts   maxsubint_per_int doubles, the right ends.
 * @param[out] sub_int_error     maxsubint_per_int doubles, the error estimates.
 * @param[out] sub_int_result    maxsubint_per_int doubles, the results.
 * @param[in,out] moments        max_levels rows of 25 doubles, filled by the first cycle and
 *                               reused.
 * @param[in] max_levels         the number of rows of moments.
 * @param[out] interval_error    maxintervals doubles, each cycle's error estimate.
 * @param[out] interval_result   maxintervals doubles, each cycle's result.
 * @param[out] interval_flag     maxintervals Integers, each cycle's status.
 * @param[in] maxintervals       the most cycles, >= 3.
 * @param[in] maxsubint_per_int  the length of the sub-interval lists, shared by every cycle.
 * @param[out] order             the ordering vector, maxsubint_per_int entries.
 * @param[out] levels            maxsubint_per_int Integers; levels[0] returns the most
 *                               sub-intervals used in one cycle.
 * @param[out] result            the integral.
 * @param[out] abserr            the estimate of its absolute error.
 * @param[in] omega              the frequency, omega != 0.
 * @param[in] kind               1 (cosine) or 2 (sine).
 * @param[out] intervals         the number of cycles.
 * @param[out] eval_total        the sum of the rule sizes.
 * @param[in,out] status         on entry 1 suppresses the per-cycle reports; on return 0
 *                               success, 7 some cycle failed, 8 maxintervals reached, 9 the
 *                               extrapolation does not converge, 6 invalid kind or
 *                               maxintervals.
 * @param[in,out] fun_count      increased by one per call of f.
 * @param[out] message           512 characters; receives the last per-cycle text.
 * @param[in,out] fail           the error record, or null; receives the per-cycle reports
 *                               unless *status was 1 on entry.
 */
ZOR_API void d01asv(double (*f)(double x), double a, double epsabs, double sub_int_beg_pts[],
                    double sub_int_end_pts[], double sub_int_error[], double sub_int_result[],
                    double moments[], Integer max_levels, double interval_error[],
                    double interval_result[], Integer interval_flag[], Integer maxintervals,
                    Integer maxsubint_per_int, Integer order[], Integer levels[], double *result,
                    double *abserr, double omega, Integer kind, Integer *intervals,
                    Integer *eval_total, Integer *status, Integer *fun_count, char *message,
                    ZorError *fail);

/** @} */

/** @name Gaussian rules from stored tables
 * Gaussian rules from stored tables. Sizes 1, 2, 3, 4, 5, 6, 8, 10, 12, 14,
 * 16, 20, 24, 32, 48 and 64 are stored; another npts gets the rule of the
 * largest stored size below it (64 above 64; nothing below 1).
 *
 *   quadrule 0  Gauss-Legendre on [a, b], weight 1
 *   quadrule 1  Gauss-Rational: on [a, inf) when a + b > 0, (-inf, a] when
 *               a + b < 0, for integrands decaying like 1/x^2; a + b != 0
 *   quadrule 2  Gauss-Laguerre: on [a, inf) when b > 0, (-inf, a] when
 *               b < 0, weight exp(-b x); b != 0
 *   quadrule 3  Gauss-Hermite on (-inf, inf), weight exp(-b (x - a)^2);
 *               b > 0
 *
 * Adjusted weights make sum weights[i] * f(abscissae[i]) approximate the
 * integral of f over the range; normal weights, that of the weight
 * function times f. The stored tables are the nearest doubles to nodes and
 * weights computed at 100 digits.
 * @{ */

/**
 * The four mappings: each first sets weights[0..npts-1] and
 * abscissae[0..npts-1] to 0.0, then writes the m points of the chosen size.
 * itype 1 asks for adjusted weights, anything else for normal ones (only
 * d01bax and d01baw look at it). *rule_fail: 0 success; 1 npts is not a
 * stored size (the rule of the largest stored size below it is returned);
 * 2 the constraint on a and b fails (all zeros); 3 some normal weights
 * underflowed and are 0.0 (the others are valid).
 *
 * d01baz  Gauss-Legendre on [a, b]: abscissae decreasing from near b to
 *         near a, every one between a and b (on a range of a few units
 *         in the last place, as [1, 1 + 2^-52], one that rounding would
 *         put outside is held at the nearer end); negative weights when
 *         b < a; zero weights when a = b.
 *         Finite a and b whose difference or sum overflows (as
 *         [-DBL_MAX, DBL_MAX]) still give finite weights and abscissae,
 *         except the one-point weight b - a itself (see below). A range
 *         whose half-length is below the normal numbers is formed as the
 *         range scaled up by a power of two, each entry rounded once on
 *         the way back (the one-point weight on [0, 2^-1074] is 2^-1074).
 * d01bay  Gauss-Rational: the Legendre rule on [-1, 1] mapped by
 *         y = 2(a + b)/(x + 1) - b, weights positive; entries past m get
 *         the abscissa 2a + b and weight 0. A weight below the normal
 *         numbers is formed with a + b scaled up by a power of two and
 *         rounded once on the way back.
 * d01bax  Gauss-Laguerre: abscissae x/b + a; weights divided by |b|.
 * d01baw  Gauss-Hermite: abscissae a +- x/sqrt(b), decreasing. Normal
 *         weights take exp(-b (x - a)^2) from the offset x/sqrt(b)
 *         before a is added, so they do not depend on a (the rounded
 *         abscissae would carry it); as exp(-node^2) also where
 *         (x - a)^2 passes DBL_MAX (b below about 1e-306).
 *
 * All four give rule_fail 2 (all zeros) for an a or b that is NaN or
 * infinite, and for finite a and b whose rule has a weight or abscissa
 * beyond DBL_MAX: Gauss-Legendre with one point on a range longer than
 * DBL_MAX (the weight b - a), Gauss-Rational with |a + b| so large that
 * 2(a + b)w/t^2 overflows (or a + b itself), Gauss-Laguerre with an
 * origin near DBL_MAX reached by x/b, or normal Laguerre weights
 * exp(-b x) past DBL_MAX. Gauss-Legendre with a != b and Gauss-Rational
 * also give it where one of the m weights lies below the least subnormal
 * and would be 0 (ranges, or a + b, of a few subnormal spacings).
 *
 * @param[in] a           the first parameter of the rule.
 * @param[in] b           the second parameter of the rule.
 * @param[in] itype       1 for adjusted weights, any other value for normal weights (read by
 *                        d01bax and d01baw only).
 * @param[in] npts        the number of points asked for, and the length of weights and
 *                        abscissae.
 * @param[out] weights    npts doubles: the m weights, then zeros.
 * @param[out] abscissae  npts doubles: the m abscissae, then zeros (d01bay: 2a + b).
 * @param[out] rule_fail  0 success; 1 npts is not a stored size; 2 the constraint on a and b
 *                        fails; 3 some normal weights underflowed.
 */
ZOR_API void d01baz(double a, double b, Integer itype, Integer npts, double weights[],
                    double abscissae[], Integer *rule_fail);
/**
 * The Gauss-Rational mapping of d01baz's family (see d01baz): the Legendre
 * rule on [-1, 1] mapped by y = 2(a + b)/(x + 1) - b.
 *
 * @param[in] a           the first parameter of the rule.
 * @param[in] b           the second parameter of the rule.
 * @param[in] itype       1 for adjusted weights, any other value for normal weights (read by
 *                        d01bax and d01baw only).
 * @param[in] npts        the number of points asked for, and the length of weights and
 *                        abscissae.
 * @param[out] weights    npts doubles: the m weights, then zeros.
 * @param[out] abscissae  npts doubles: the m abscissae, then zeros (d01bay: 2a + b).
 * @param[out] rule_fail  0 success; 1 npts is not a stored size; 2 the constraint on a and b
 *                        fails; 3 some normal weights underflowed.
 */
ZOR_API void d01bay(double a, double b, Integer itype, Integer npts, double weights[],
                    double abscissae[], Integer *rule_fail);
/**
 * The Gauss-Laguerre mapping of d01baz's family (see d01baz): abscissae
 * x/b + a, weights divided by |b|.
 *
 * @param[in] a           the first parameter of the rule.
 * @param[in] b           the second parameter of the rule.
 * @param[in] itype       1 for adjusted weights, any other value for normal weights (read by
 *                        d01bax and d01baw only).
 * @param[in] npts        the number of points asked for, and the length of weights and
 *                        abscissae.
 * @param[out] weights    npts doubles: the m weights, then zeros.
 * @param[out] abscissae  npts doubles: the m abscissae, then zeros (d01bay: 2a + b).
 * @param[out] rule_fail  0 success; 1 npts is not a stored size; 2 the constraint on a and b
 *                        fails; 3 some normal weights underflowed.
 */
ZOR_API void d01bax(double a, double b, Integer itype, Integer npts, double weights[],
                    double abscissae[], Integer *rule_fail);
/**
 * The Gauss-Hermite mapping of d01baz's family (see d01baz): abscissae
 * a +- x/sqrt(b), decreasing.
 *
 * @param[in] a           the first parameter of the rule.
 * @param[in] b           the second parameter of the rule.
 * @param[in] itype       1 for adjusted weights, any other value for normal weights (read by
 *                        d01bax and d01baw only).
 * @param[in] npts        the number of points asked for, and the length of weights and
 *                        abscissae.
 * @param[out] weights    npts doubles: the m weights, then zeros.
 * @param[out] abscissae  npts doubles: the m abscissae, then zeros (d01bay: 2a + b).
 * @param[out] rule_fail  0 success; 1 npts is not a stored size; 2 the constraint on a and b
 *                        fails; 3 some normal weights underflowed.
 */
ZOR_API void d01baw(double a, double b, Integer itype, Integer npts, double weights[],
                    double abscissae[], Integer *rule_fail);

/**
 * d01bbc: the weights and abscissae of the rule quadrule (0 to 3, above)
 * with npts points for the parameters a and b; itype 1 for adjusted
 * weights, any other value for normal weights (Legendre and Rational
 * weights are the same either way). weights and abscissae must hold npts
 * entries (npts is not checked), all of which are written.
 * Codes:
 *
 * - ZE_BAD_PARAM: quadrule outside 0..3; arrays untouched
 * - ZE_QUAD_GAUSS_NPTS_RULE: npts not stored: the text names the size used
 *                             (0 when npts < 1) and npts; entries past it 0
 *                             (Rational: abscissa 2a + b)
 * - ZE_QUAD_GAUSS_CONS: the constraint on a and b fails; all zeros
 *                             (Laguerre: also a b so near 0 that x/b or a
 *                             weight/|b| overflows). Also, for every rule,
 *                             a or b NaN or infinite (the text names it,
 *                             "Constraint: a and b finite"), and a rule
 *                             with a weight or abscissa beyond DBL_MAX
 *                             (Legendre: the one-point weight b - a of a
 *                             range longer than DBL_MAX, the text naming
 *                             (b-a)/2; Rational: |a + b| near DBL_MAX;
 *                             Laguerre: an origin near DBL_MAX, or normal
 *                             weights exp(-b x) overflowing), whose text
 *                             adds "every weight and abscissa finite"; and
 *                             a Legendre (a != b) or Rational rule with a
 *                             weight below the least subnormal, whose text
 *                             names b-a or a+b and says "every weight
 *                             non-zero"
 * - ZE_QUAD_GAUSS_LAG_HER_WTS: normal weights underflowed and are 0.0
 *
 * The code of fail is not cleared at entry, but every path reports: success
 * is reported (code 0) when a record is passed.
 *
 * @param[in] quadrule    the rule, 0 (Legendre), 1 (Rational), 2 (Laguerre) or 3 (Hermite).
 * @param[in] a           the first parameter of the rule (see the group).
 * @param[in] b           the second parameter of the rule (see the group).
 * @param[in] itype       1 for adjusted weights, any other value for normal weights.
 * @param[in] npts        the number of points; not checked against the arrays.
 * @param[out] weights    npts doubles, all written.
 * @param[out] abscissae  npts doubles, all written.
 * @param[in,out] fail    the error record, or null.
 */
ZOR_API void d01bbc(Integer quadrule, double a, double b, Integer itype, Integer npts,
                    double weights[], double abscissae[], ZorError *fail);

/**
 * d01bac: applies the rule quadrule with adjusted weights and npts points
 * (at most 64 are used) to f and returns the approximation to the integral
 * of f over the rule's range; f is called only at points with a non-zero
 * weight, in order of increasing index. The code of fail is cleared at
 * entry.
 * Codes:
 *
 * - ZE_BAD_PARAM: quadrule outside 0..3; returns 0.0, f not
 *                             called
 * - ZE_QUAD_GAUSS_NPTS_RULE: npts not stored: the rule of the largest
 *                             stored size below npts was applied; the text
 *                             names that size (0 when none) and npts
 * - ZE_QUAD_GAUSS_CONS: the constraint fails, as for d01bbc; returns
 *                             0.0, f not called
 *
 * A fixed rule has no error estimate and no code for a bad integrand: a
 * NaN or infinite value of f at a node makes the returned sum NaN or
 * infinite while the code stays as above (success when the rule was
 * found), so a caller whose f can return such values tests the result
 * with isfinite(). Where f is finite at every node but the weighted sum
 * overflows, the result is likewise infinite.
 * Accuracy: a Gauss-Legendre rule of m points integrates polynomials of
 * degree 2m - 1 to rounding; the others likewise against their weights.
 *
 * @param[in] quadrule  the rule, 0 to 3, as for d01bbc.
 * @param[in] f         the integrand, called with the abscissa.
 * @param[in] a         the first parameter of the rule (see d01bbc).
 * @param[in] b         the second parameter of the rule.
 * @param[in] npts      the number of points; at most 64 are used.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API double d01bac(Integer quadrule, double (*f)(double x), double a, double b, Integer npts,
                      ZorError *fail);

/**
 * d01gac: the integral from x[0] to x[n-1] of a function known by its
 * values y at n >= 4 points x, strictly increasing or strictly decreasing
 * (unequal spacing allowed). On each interval the cubic through four
 * neighbouring points is integrated; an error estimate built from the
 * fourth divided differences is returned in *err_est and also added to
 * *result. Data from a cubic are integrated exactly (to rounding) for any
 * n >= 4, data from a quartic for n >= 5; reversing x and y negates both
 * outputs. Non-finite y propagate unnoticed. Finite data far from unit
 * scale (abscissae whose differences or their sums overflow, spacings so
 * large or so small, or values so large, that the terms overflow) are
 * integrated as at unit scale: when the plain sum is not
 * finite but every y is, it is made again from x and y scaled by powers of
 * two and scaled back. An integral (or error estimate) beyond the range
 * then comes back as an infinity of its sign, with success. Spacings that
 * differ by very many orders of magnitude (about 1e100 and more), where the
 * cubics or their fourth divided differences overflow even at unit scale,
 * can still give an infinity or NaN, with success. The code of fail is not
 * cleared at entry, but every path reports: success is reported when a
 * record is passed.
 * Codes (result and err_est are 0.0 then; checks come before any use of y):
 *
 * - ZE_INT_ARG_LT: n < 4
 * - ZE_QUAD_FIRST_TWO_PTS_EQL: x[0] = x[1]
 * - ZE_NOT_STRICTLY_INCREASING / ZE_NOT_STRICTLY_DECREASING:
 *                                x turns at the pair (k, k+1), 0-based,
 *                                named in the text; a NaN or infinite
 *                                element of x counts as a turn at the
 *                                pair it ends (one in x[0] or x[1] at the
 *                                pair (1, 2); a NaN there reports
 *                                decreasing)
 *
 * @param[in] n         the number of points, n >= 4.
 * @param[in] x         n abscissae, strictly increasing or strictly decreasing.
 * @param[in] y         n function values.
 * @param[out] result   the integral, with the error estimate added; 0.0 after a failure.
 * @param[out] err_est  the error estimate; 0.0 after a failure.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void d01gac(Integer n, const double x[], const double y[], double *result,
                    double *err_est, ZorError *fail);

/** @} */

/** @name Integrals over boxes in several dimensions
 * Integrals over boxes in several dimensions. The integrand receives the
 * number of variables and the point; the point array belongs to the
 * library and must come back unchanged.
 * @{ */

/**
 * d01fcc: the integral of f over the box a[i] to b[i] (i = 0 to ndim-1) in
 * 2 to 15 dimensions, to relative accuracy eps. A rule of degree 7 with an
 * embedded rule of degree 5 (R = 2^ndim + 2 ndim^2 + 2 ndim + 1 points) is
 * applied to the whole box; then the box with the largest error estimate
 * (the difference of the two rules) is halved, across the axis whose fourth
 * difference is largest (the highest-numbered of equal ones), at a cost of
 * 2R calls, until the estimated relative error (summed errors over the
 * absolute sum) is at most eps and at least *minpts calls have been made.
 * An integrand of total degree at most 5 is integrated exactly by both
 * rules. Limits with b[i] < a[i] give the signed integral; a[i] = b[i]
 * gives 0.0. f is called with ndim and a point of ndim coordinates; it must
 * not change the point. Workspace of about (maxpts / R + 1)(ndim + 2)
 * doubles is allocated for the call.
 *
 * On entry *minpts is the least number of calls to make, on return the
 * number made (0 after an argument error). maxpts is the most calls allowed,
 * at least R. *result and *relerr receive the estimate and its estimated
 * relative error (1.0 when |result| is below the safe minimum while the
 * error is not zero, 0.0 when the error is zero); argument errors leave
 * them unwritten. The code of fail is not cleared at entry, but every path
 * reports: success is reported when a record is passed.
 * Codes (checked in this order):
 *
 * - ZE_INVALID_INT_RANGE_2: ndim outside 2 to 15
 * - ZE_2_INT_ARG_LT: *minpts > maxpts
 * - ZE_REAL_ARG_LE: eps <= 0.0
 * - ZE_QUAD_MAX_INTEGRAND_CONS: maxpts < R
 * - ZE_ALLOC_FAIL: no workspace (*minpts unchanged)
 * - ZE_QUAD_MAX_INTEGRAND_EVAL: another halving would exceed maxpts; *result
 *                               and *relerr are the last estimates, *minpts
 *                               the calls made
 *
 * Accuracy: exp(x1+...+xn) and cos(x1)...cos(xn) on the unit box in 2 to 6
 * dimensions meet eps = 1e-10 to 1e-6 with an actual error below the
 * estimate, as do Genz's oscillatory, product-peak and Gaussian families in
 * 2 to 4 dimensions. For sharp peaks the estimate can be optimistic at
 * coarse requests: the corner peak (1 + 1.5x + 2.5y + 3.5z)^-4 at eps = 1e-6
 * stops with an actual relative error of 2.6e-5 (at eps = 1e-7, 1e-10).
 * A discontinuity can be missed the same way: the rule sees only its
 * points, and a region where f differs that none of them reaches leaves
 * both rules equal. On Genz's discontinuous family (exp(c.x) on a corner
 * x1 <= u1, x2 <= u2, 0 elsewhere) in 2 to 6 dimensions at eps 1e-2 and
 * 1e-3 with *minpts 0, 89 of 600 runs succeeded more than 3 eps off, 37
 * of them with 0 after the first application of the rule. A larger
 * *minpts makes the routine halve boxes it would otherwise accept.
 *
 * @param[in] ndim        the number of dimensions, 2 to 15.
 * @param[in] f           the integrand, called with ndim and a point of ndim coordinates (which
 *                        it must not change).
 * @param[in] a           ndim lower limits.
 * @param[in] b           ndim upper limits.
 * @param[in,out] minpts  the least number of calls on entry; the number made on return (0 after
 *                        an argument error).
 * @param[in] maxpts      the most calls allowed, at least R = 2^ndim + 2 ndim^2 + 2 ndim + 1,
 *                        and at least *minpts.
 * @param[in] eps         the relative accuracy asked for, eps > 0.
 * @param[out] result     the estimate of the integral; not written after an argument error.
 * @param[out] relerr     its estimated relative error; not written after an argument error.
 * @param[in,out] fail    the error record, or null.
 */
ZOR_API void d01fcc(Integer ndim, double (*f)(Integer ndim, const double x[]), const double a[],
                    const double b[], Integer *minpts, Integer maxpts, double eps, double *result,
                    double *relerr, ZorError *fail);

/**
 * d01gbc: the integral of f over the box a[i] to b[i] (i = 0 to ndim-1,
 * ndim >= 1) by adaptive stratified Monte Carlo. Each pass samples every
 * cell of a product grid with antithetic pairs of uniform points drawn from
 * the library's generator (g05cac: results depend on its state and advance
 * it); between passes the strata widths follow the observed variances and
 * the strata counts the axes' importances, within the calls left. Passes
 * are combined with weights inverse to their variances. The call stops when
 * the estimated relative error is below eps after more than
 * max(*mincls, 4000) calls, or when the calls left cannot pay for another
 * pass.
 *
 * The least count of 4000: the error estimate rests on the variance seen
 * in the points sampled, and a small sample can see none. The first pass
 * of the smallest grid makes a dozen calls; when they all miss a small
 * region where f differs (values all equal, say), the variance and so the
 * estimated error are 0. Genz's discontinuous integrand (exp(c.x) on the
 * corner x1 <= 0.094, x2 <= 0.60 of the unit square, 0 elsewhere) then came
 * back as 0 with relerr 0 after 12 calls. So a *mincls below 4000 is taken
 * as 4000, for the stop test and, when maxcls exceeds 4000, for the size
 * of the first grid; with maxcls at most 4000 the call never stops on
 * accuracy and ends with ZE_QUAD_MAX_INTEGRAND_EVAL and its estimate. Over
 * Genz's six families in 2 to 6 dimensions at eps 1e-2 and 1e-3, 2 of
 * 1800 runs were wrong with success (more than 3 eps off: a discontinuity
 * still missed), where a least count of 0 had left 48 of 600 (38 of them
 * 0 with relerr 0); with a least count of 1000 the integrand above still
 * came back more than 3 eps off (up to 15 eps) with success for 22 of 200
 * seeds, with 4000 for none. No count makes the estimate safe for a
 * region of small volume: a larger *mincls samples a finer first grid and
 * lowers the risk further.
 *
 * A discontinuity around a smaller region is still missed after the least
 * count. Genz's discontinuous corner integrand exp(0.446163 x1 + 3.853837
 * x2) on x1 <= 0.085101, x2 <= 0.350876, 0 elsewhere in the unit square
 * (integral 0.0645041; the corner holds 3 % of the square), method 1,
 * *mincls 0, maxcls 200000, seeds 1 to 400 of g05cbc: at eps 1e-3, 17 calls
 * succeeded and 13 of them were 29 to 92 eps off (seed 186: 0.0704128 with
 * relerr 6.4e-4 after 6072 calls, 9.2 % off); at eps 1e-2 all 400
 * succeeded, 24 of them 3.0 to 9.2 eps off. With *mincls 20000 none of the
 * 400 was beyond 3 eps at eps 1e-2, for 8 % more calls on average (60600
 * against 56200), and at eps 1e-3 one of the 7 successes was (6.4 eps);
 * with 50000, one of 7 at eps 1e-3 (5.2 eps). For an integrand that may
 * jump across a small region, ask for a *mincls well above 4000 and judge
 * relerr with that risk in mind.
 *
 * method 0 samples the whole box (one stratum per axis) with maxcls/2 pairs
 * per pass; method 1 stratifies adaptively with 2 pairs per cell.
 * cont 0 starts afresh; cont 1 continues on the kept grid with earlier
 * passes discarded; cont 2 continues the computation, combining with the
 * earlier passes (then *result must hold the previous call's result).
 * A continuation needs the same ndim and method as the call that made the
 * workspace; it uses the workspace's own size whatever maxcls is now.
 *
 * *mincls: in (cont 0) the least number of calls (below 4000 taken as 4000,
 * as above; a negative value counting as 0 for the check); ignored by
 * continuations (though still checked against maxcls), which stop on
 * accuracy only after more than 4000 calls of their own; out the calls
 * made by this call. maxcls: the most calls of this call, at
 * least 4(ndim + 1). eps >= 0.0 (with 0.0 the call runs to its budget).
 * *result, *relerr: the estimate and its estimated relative error (at most
 * 1.0). *comm_arr: in (cont 1, 2) the workspace of an earlier call; out the
 * workspace, allocated on a first call with malloc: the caller keeps it for
 * continuations and releases it with free(). A zero-volume box succeeds at
 * once with result 0.0 (on a first call).
 * Codes (checked in this order; *relerr is 1.0 and *comm_arr, *mincls and
 * *result untouched after any of the first nine):
 *
 * - ZE_INT_ARG_LT: ndim < 1
 * - ZE_REAL_ARG_LT: eps < 0.0
 * - ZE_2_INT_ARG_GE: *mincls >= maxcls
 * - ZE_2_INT_ARG_LT: maxcls < 4(ndim + 1)
 * - ZE_BAD_PARAM: method not 0 or 1, then cont not 0, 1, 2
 * - ZE_NULL_ARRAY: cont 1 or 2 with *comm_arr null
 * - ZE_STRUCT_CORRUPT: cont 1 or 2 with a workspace this routine
 *                               did not return, or returned for another
 *                               ndim or method, or whose strata counts,
 *                               strata widths, minimum count or weight
 *                               were changed to values no call stores
 * - ZE_ALLOC_FAIL: no workspace
 * - ZE_QUAD_MAX_INTEGRAND_EVAL: the calls left cannot pay for another pass;
 *                               the estimates are valid and the call can be
 *                               continued with cont 2
 *
 * The code of fail is not cleared at entry, but every path reports: the
 * record is passed to the error exit with code 0 on success.
 * Accuracy: the error estimate is a standard-error estimate; on smooth
 * integrands the actual error stays below three times relerr * |result| in
 * most runs.
 *
 * @param[in] ndim          the number of dimensions, ndim >= 1.
 * @param[in] f             the integrand, called with ndim and a point of ndim coordinates
 *                          (which it must not change).
 * @param[in] method        0 samples the whole box, 1 stratifies adaptively.
 * @param[in] cont          0 starts afresh, 1 continues on the kept grid, 2 continues the
 *                          computation.
 * @param[in] a             ndim lower limits.
 * @param[in] b             ndim upper limits.
 * @param[in,out] mincls    the least number of calls (cont 0; below maxcls; taken as 4000
 *                          when smaller); the calls made on return.
 * @param[in] maxcls        the most calls of this call, at least 4(ndim + 1).
 * @param[in] eps           the relative accuracy asked for, eps >= 0.0.
 * @param[in,out] result    the estimate of the integral (with cont 2, the previous call's
 *                          result on entry).
 * @param[out] relerr       its estimated relative error, at most 1.0.
 * @param[in,out] comm_arr  the workspace: that of an earlier call on entry (cont 1, 2); on a
 *                          first call allocated with malloc and returned, for the caller to
 *                          free().
 * @param[in,out] fail      the error record, or null.
 */
ZOR_API void d01gbc(Integer ndim, double (*f)(Integer ndim, const double x[]), Integer method,
                    Integer cont, const double a[], const double b[], Integer *mincls,
                    Integer maxcls, double eps, double *result, double *relerr, double **comm_arr,
                    ZorError *fail);

/**
 * d01gbz: the sampling and adaptation behind d01gbc, working on a
 * workspace of L doubles laid out for n = ndim axes: nstrata, cur_stratum,
 * cur_lower, block_start, side, cur_width and x are the arrays of n doubles
 * at positions 0, n, ..., 6n (strata counts, current stratum from 1, its
 * lower edge and width relative to the side, first stratum of each axis in
 * the area, sides b - a, and the point handed to f; after a pass cur_width
 * holds the axes' importances); area (area_len = L - 7n doubles, at
 * position 7n) holds the relative widths of all strata axis after axis,
 * an estimate and a variance accumulator per stratum, and in its last two
 * places the least strata count per axis and the accumulated weight.
 * area_len = 3n means one stratum per axis and maxcls/2 pairs per pass;
 * otherwise 2 pairs per cell. On entry *mincls < 0 continues from the
 * workspace (the counts, widths, least count and weight; with maxcls below
 * the kept pass size it starts afresh), otherwise it is the least number of
 * calls and a fresh grid is built with *result and *relerr set to 0.0.
 * Either way a met accuracy stops the call only after more than
 * max(*mincls, 4000) calls, and when maxcls exceeds 4000 a fresh grid is
 * built for a minimum of at least 4000 (see d01gbc). On
 * return *mincls is the calls made, *result and *relerr the combined
 * estimate and its relative error, *core_status 0 (accuracy reached or zero
 * volume) or 2 (the calls left cannot pay for another pass). Checks nothing
 * and reports nothing.
 *
 * @param[in] ndim             the number of axes n.
 * @param[in] a                n lower limits.
 * @param[in] b                n upper limits.
 * @param[in,out] mincls       < 0 continues from the workspace, otherwise the least number of
 *                             calls; the calls made on return.
 * @param[in] maxcls           the most calls.
 * @param[in] f                the integrand, called with ndim and a point of ndim coordinates
 *                             (which it must not change).
 * @param[in] eps              the relative accuracy asked for.
 * @param[in,out] relerr       the relative error of the combined estimate.
 * @param[in,out] nstrata      n doubles, the strata counts.
 * @param[in,out] cur_stratum  n doubles, the current stratum from 1.
 * @param[in,out] cur_lower    n doubles, its lower edge relative to the side.
 * @param[in,out] block_start  n doubles, the first stratum of each axis in the area.
 * @param[in,out] side         n doubles, the sides b - a.
 * @param[in,out] cur_width    n doubles, the current stratum's width; the axes' importances
 *                             after a pass.
 * @param[out] x               n doubles, the point handed to f.
 * @param[in] area_len         the length of area; 3n means one stratum per axis.
 * @param[in,out] area         area_len doubles laid out as set out above.
 * @param[in,out] result       the combined estimate.
 * @param[out] core_status     0 accuracy reached or zero volume, 2 the calls left cannot pay
 *                             for another pass.
 */
ZOR_API void d01gbz(Integer ndim, const double a[], const double b[], Integer *mincls,
                    Integer maxcls, double (*f)(Integer ndim, const double x[]), double eps,
                    double *relerr, double nstrata[], double cur_stratum[], double cur_lower[],
                    double block_start[], double side[], double cur_width[], double x[],
                    Integer area_len, double area[], double *result, Integer *core_status);

/** @} */

/** @name Shared pieces of the adaptive integrators
 * Shared pieces of the adaptive integrators. Sub-interval numbers count
 * from 1: sub-interval k is element k-1 of the arrays of left ends, right
 * ends, results and error estimates (elist holds the error estimates).
 * @{ */

/**
 * d01ajx: keeps the leading part of the ordering vector iord sorted by
 * decreasing error estimate after a bisection. On entry sub-interval *maxerr
 * has just been bisected: its number holds the half with the larger error
 * (the left half on a tie) and number last the other half. last is the
 * number of sub-intervals now in the list and limit the integrator's limit;
 * only the leading jupbn = last entries (limit + 3 - last once last exceeds
 * limit/2 + 2) are kept in order, as many as bisections can still use.
 * *nrmax (in and out) is the position of iord from which the next
 * sub-interval is taken; on return *maxerr = iord[*nrmax - 1] is the number
 * of the sub-interval to bisect next and *ermax its error estimate. With
 * last <= 2, iord becomes (1, 2) whatever the errors. Ties: an entry already
 * listed stays ahead of the bisected one moving up, the bisected one goes
 * ahead of equal entries moving down, and last ahead of equal entries.
 * iord has at least max(2, limit) entries. Reports nothing.
 *
 * @param[in] limit       the integrator's limit on the number of sub-intervals.
 * @param[in] last        the number of sub-intervals now in the list.
 * @param[in,out] maxerr  the number of the sub-interval just bisected on entry; the one to
 *                        bisect next on return.
 * @param[out] ermax      the error estimate of sub-interval *maxerr.
 * @param[in] elist       the error estimates of the sub-intervals, by number.
 * @param[in,out] iord    the ordering vector, at least max(2, limit) entries; its leading part
 *                        re-sorted.
 * @param[in,out] nrmax   the position of iord from which the next sub-interval is taken.
 */
ZOR_API void d01ajx(Integer limit, Integer last, Integer *maxerr, double *ermax,
                    const double elist[], Integer iord[], Integer *nrmax);

/**
 * d01ajy: one step of Wynn's epsilon algorithm. table (52 doubles) holds the
 * last diagonal of the epsilon table of a sequence, the newest element at
 * position *n (table[*n - 1]), 1 <= *n <= 50. On return *result is the best
 * extrapolated value and *abserr its error estimate, *n the length of the
 * table after the step (never above 49, possibly shorter than on entry when
 * elements become too close or irregular: the caller appends its next
 * element at position *n + 1 and treats a length of 1 as the end of
 * extrapolation). last3 holds the last three extrapolated results and
 * *ncalls the number of calls; start both at 0 (all of last3 at 0.0). From
 * the fourth call on the error estimate is the spread of the result against
 * the last three results; before that it is 2^1022 ("no estimate"). The
 * estimate is never below 0.5 * x02ajc() * |result|. With *n < 3 the result
 * is the newest element and the table is unchanged; three elements that
 * agree to machine accuracy end the step at once. Reports nothing.
 *
 * @param[in,out] n       the length of the table, 1 <= *n <= 50, the newest element at table[*n
 *                        - 1]; the length after the step on return (never above 49).
 * @param[in,out] table   52 doubles, the last diagonal of the epsilon table.
 * @param[out] result     the best extrapolated value.
 * @param[out] abserr     its error estimate.
 * @param[in,out] last3   3 doubles, the last three extrapolated results; start at 0.0.
 * @param[in,out] ncalls  the number of calls; start at 0.
 */
ZOR_API void d01ajy(Integer *n, double table[], double *result, double *abserr, double last3[],
                    Integer *ncalls);

/** @} */

/** @name Gauss-Kronrod rules on one interval [a, b]
 * Gauss-Kronrod rules on one interval [a, b] (b < a allowed: the result is
 * then the integral from a to b, negative of the one from b to a).
 * Outputs: *result the Kronrod value; *abserr the error estimate, built
 * from |Kronrod - Gauss| scaled against *mean_deviation (the integral of
 * |f - mean of f| by the Kronrod rule) and never below 50 * x02ajc() times
 * *abs_integral (the integral of |f|) when that is not tiny; *count is
 * increased by the number of integrand calls. The integrand is called at
 * the centre first, then at the pairs of symmetric abscissae (the left point
 * of each pair first), the Gauss abscissae before the others.
 * @{ */

/**
 * d01ajz: the 21-point Kronrod rule with its embedded 10-point Gauss rule;
 * exact for polynomials of degree 31 (Gauss part: 19). 21 calls.
 *
 * @param[in] f                the integrand, called with the abscissa.
 * @param[in] a                the left end.
 * @param[in] b                the right end.
 * @param[out] result          the Kronrod value.
 * @param[out] abserr          the error estimate.
 * @param[out] abs_integral    the rule's integral of the absolute value of the integrand.
 * @param[out] mean_deviation  the rule's integral of the deviation from the mean.
 * @param[in,out] count        increased by 21, one per call of f.
 */
ZOR_API void d01ajz(double (*f)(double x), double a, double b, double *result, double *abserr,
                    double *abs_integral, double *mean_deviation, Integer *count);

/**
 * d01akz: the 61-point Kronrod rule with its embedded 30-point Gauss rule;
 * exact for polynomials of degree 91 (Gauss part: 59). 61 calls.
 *
 * @param[in] f                the integrand, called with the abscissa.
 * @param[in] a                the left end.
 * @param[in] b                the right end.
 * @param[out] result          the Kronrod value.
 * @param[out] abserr          the error estimate.
 * @param[out] abs_integral    the rule's integral of the absolute value of the integrand.
 * @param[out] mean_deviation  the rule's integral of the deviation from the mean.
 * @param[in,out] count        increased by 61, one per call of f.
 */
ZOR_API void d01akz(double (*f)(double x), double a, double b, double *result, double *abserr,
                    double *abs_integral, double *mean_deviation, Integer *count);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_D01_H */
