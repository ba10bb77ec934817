/* Zorvane chapter d01: quadrature. */
#ifndef ZORVANE_D01_H
#define ZORVANE_D01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/*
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
    Integer num_subint;       /* sub-intervals used when the integrator stopped */
    Integer fun_count;        /* calls of the integrand */
    double *sub_int_beg_pts;  /* left end points */
    double *sub_int_end_pts;  /* right end points */
    double *sub_int_result;   /* integral over each sub-interval */
    double *sub_int_error;    /* error estimate of each sub-interval */
} Zor_QuadProgress;

/* ------------------------------------------------------------------------
 * Shared pieces of the adaptive integrators. Sub-interval numbers count
 * from 1: sub-interval k is element k-1 of the arrays of left ends, right
 * ends, results and error estimates (elist holds the error estimates).
 * ------------------------------------------------------------------------ */

/*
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
 */
ZOR_API void d01ajx(Integer limit, Integer last, Integer *maxerr, double *ermax,
                    const double elist[], Integer iord[], Integer *nrmax);

/*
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
 */
ZOR_API void d01ajy(Integer *n, double table[], double *result, double *abserr, double last3[],
                    Integer *ncalls);

/* ------------------------------------------------------------------------
 * Gauss-Kronrod rules on one interval [a, b] (b < a allowed: the result is
 * then the integral from a to b, negative of the one from b to a).
 * Outputs: *result the Kronrod value; *abserr the error estimate, built
 * from |Kronrod - Gauss| scaled against *mean_deviation (the integral of
 * |f - mean of f| by the Kronrod rule) and never below 50 * x02ajc() times
 * *abs_integral (the integral of |f|) when that is not tiny; *count is
 * increased by the number of integrand calls. The integrand is called at
 * the centre first, then at the pairs of symmetric abscissae (the left point
 * of each pair first), the Gauss abscissae before the others.
 * ------------------------------------------------------------------------ */

/* d01ajz: the 21-point Kronrod rule with its embedded 10-point Gauss rule;
 * exact for polynomials of degree 31 (Gauss part: 19). 21 calls. */
ZOR_API void d01ajz(double (*f)(double x), double a, double b, double *result, double *abserr,
                    double *abs_integral, double *mean_deviation, Integer *count);

/* d01akz: the 61-point Kronrod rule with its embedded 30-point Gauss rule;
 * exact for polynomials of degree 91 (Gauss part: 59). 61 calls. */
ZOR_API void d01akz(double (*f)(double x), double a, double b, double *result, double *abserr,
                    double *abs_integral, double *mean_deviation, Integer *count);

/* ------------------------------------------------------------------------
 * Adaptive integrators of f over a finite [a, b].
 * ------------------------------------------------------------------------ */

/*
 * d01ajc: the integral of f over [a, b] by globally adaptive bisection with
 * the 21-point Gauss-Kronrod rule, accelerated by Wynn's epsilon algorithm
 * once the bisection works on small sub-intervals. Suits integrands of any
 * kind, including end-point singularities.
 *
 *   f               the integrand, called with the abscissa
 *   a, b            the limits; b < a and b = a are allowed
 *   epsabs, epsrel  absolute and relative accuracy asked for; their absolute
 *                   values are used: the aim is |I - result| <=
 *                   max(|epsabs|, |epsrel| * |I|). Not checked.
 *   max_num_subint  the largest number of sub-intervals, >= 1
 *   result, abserr  out: the integral and an estimate of |I - result|
 *   qp              out: the sub-interval list (see Zor_QuadProgress);
 *                   qp->fun_count = 42 * qp->num_subint - 21
 *   fail            the error record (null allowed); its code is cleared
 *                   at entry
 *
 * Codes:
 *   ZE_INT_ARG_LT   max_num_subint < 1; nothing is written or allocated
 *   ZE_ALLOC_FAIL   workspace could not be had (a max_num_subint whose
 *                   arrays cannot be sized included); before the integration
 *                   nothing is written; when only the final sort fails the
 *                   counts, result and abserr are written and the record's
 *                   four array fields are null
 *   ZE_QUAD_MAX_SUBDIV        the limit was reached first
 *   ZE_QUAD_ROUNDOFF_TOL      round-off prevents the accuracy (the text shows
 *                             epsabs and epsrel as passed)
 *   ZE_QUAD_BAD_SUBDIV        extremely bad behaviour near a point: the text
 *                             names the last sub-interval bisected
 *   ZE_QUAD_ROUNDOFF_EXTRAPL  the extrapolation does not converge
 *   ZE_QUAD_NO_CONV           the integral is probably divergent or slowly
 *                             convergent
 * With code 0 or any ZE_QUAD_ code, result, abserr and the whole of qp hold
 * the best values found. Success is reported only when a record is passed.
 * Accuracy: on the test set (smooth, peaked, oscillatory and end-point
 * singular integrands, epsrel 1e-4 to 1e-12) abserr bounds the true error.
 */
ZOR_API void d01ajc(double (*f)(double x), double a, double b, double epsabs, double epsrel,
                    Integer max_num_subint, double *result, double *abserr, Zor_QuadProgress *qp,
                    ZorError *fail);

/*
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
 */
ZOR_API void d01ajv(double (*f)(double x), double a, double b, double epsabs, double epsrel,
                    double alist[], double blist[], double elist[], double rlist[], Integer limit,
                    Integer iord[], double *result, double *abserr, Integer *neval, Integer *status,
                    Integer *count, char *message);

/*
 * d01akc: the integral of f over [a, b] by globally adaptive bisection with
 * the 61-point Gauss-Kronrod rule, without extrapolation: for smooth and
 * oscillating integrands, where the higher degree pays. Arguments, outputs
 * and record as for d01ajc, with qp->fun_count = 61 * (2 * num_subint - 1).
 * The code of fail is not cleared at entry, but every path with a record
 * reports (code 0 on success).
 * Codes: ZE_INT_ARG_LT, ZE_ALLOC_FAIL, ZE_QUAD_MAX_SUBDIV,
 * ZE_QUAD_ROUNDOFF_TOL, ZE_QUAD_BAD_SUBDIV, with the outputs as for d01ajc.
 * Accuracy: on the test set abserr bounds the true error.
 */
ZOR_API void d01akc(double (*f)(double x), double a, double b, double epsabs, double epsrel,
                    Integer max_num_subint, double *result, double *abserr, Zor_QuadProgress *qp,
                    ZorError *fail);

/*
 * d01akv: the integration of d01akc without the driver's work. key (clamped
 * to 1..6; d01akc passes 6) enters only the bad-behaviour test and the
 * count: the rule is always the 61-point rule. Arrays and tolerances as for
 * d01ajv. Outputs: *result, *abserr; *last the number of sub-intervals used
 * (also in iord[0]); *neval = (10 * key + 1) * (2 * bisections + 1), or
 * 30 * bisections + 15 for key 1; *status 0 success, 1 limit reached,
 * 2 round-off, 3 bad integrand behaviour (message then holds the
 * ZE_QUAD_BAD_SUBDIV text); *count is increased per integrand call.
 */
ZOR_API void d01akv(double (*f)(double x), double a, double b, Integer key, double epsabs,
                    double epsrel, double alist[], double blist[], double elist[], double rlist[],
                    Integer limit, Integer iord[], double *result, double *abserr, Integer *neval,
                    Integer *last, Integer *status, Integer *count, char *message);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_D01_H */
