/** @file
 * Chapter c05: roots of one or more nonlinear equations.
 *
 * Which routine:
 * - A zero of f(x) in an interval where f changes sign: c05adc (calls f);
 *   c05azc does the same by reverse communication (the caller evaluates f
 *   between calls), for an f that cannot be a C function of one argument.
 * - A solution of n nonlinear equations in n unknowns by the hybrid method:
 *   c05nbc when only f can be evaluated (the Jacobian by differences),
 *   c05pbc when the caller's function also fills the Jacobian.
 * - A check of the caller's Jacobian before c05pbc uses it: c05zbc.
 * The callback protocol of c05nbc and c05pbc (what userflag 1 and 2 ask
 * for, and why fjac must be left alone when userflag is 1) is set out in
 * the group "Systems of nonlinear equations by the hybrid method" below.
 * The other routines (c05ncs, c05ncv, c05pcz, ...) are the solvers' building
 * blocks. Callbacks take no user-data pointer: pass parameters through a
 * thread-local pointer, as the main page of the manual and
 * examples/zeros.c show.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_C05_H
#define ZORVANE_C05_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name A zero of a function in an interval
 * @{ */

/**
 * One step of a search for a zero of a continuous f between two points where
 * f has opposite signs, by reverse communication: each call takes f at the
 * point it asked for last and either returns a new point or ends the search.
 * The search always brackets the zero; every new point lies between the
 * current estimate and the far end of the bracket, at least the tolerance
 * away from the estimate and at most half the bracket, chosen by the secant,
 * by a three-point formula or by bisection (always after three points in a
 * row that left the far end in place).
 *
 * @param x,y  On the first call the two starting points. On a return with
 *        *ind = 4, x is where f must be evaluated next and y the far end of
 *        the bracket; the zero lies between x's predecessor and y.
 * @param fx  f at the x returned last (entries 2, 3, 4); on a first call with
 *        *ind = -1, f at the starting x (overwritten by c[0]).
 * @param[in] xtol  > 0: the tolerance; the search succeeds when the bracket is not
 *        longer than xtol times the scale that ir chooses.
 * @param[in] ir  0: scale max(1, |b|) (mixed); 1: scale 1 (absolute); 2: scale |b|
 *        (relative; with an estimate b = 0 only an exact zero or
 *        ZE_XTOL_TOO_SMALL ends the search).
 * @param[in,out] c  The search state, 17 doubles the caller keeps unchanged between
 *        the calls of one search; before a first call with *ind = -1 the
 *        caller stores f(y) in c[0]. Nothing else is read on a first call.
 * @param[in,out] ind  In and out:
 *          1: x, y given; returns 2 (evaluate f at x).
 *          2: fx given; returns 3 (evaluate f at x, now the starting y), or
 *             0 when fx = 0.
 *          3, 4: fx given; returns 4 (evaluate f at x) or 0 at the end.
 *         -1: x, y, fx and c[0] = f(y) given: entries 1 to 3 in one call;
 *             returns 4 or 0.
 *        A search is over when 0 is returned. An exact zero value ends it at
 *        once with y = that point. On success x holds the last estimate
 *        written (the best end seen by the last step; after a first step
 *        that already meets the tolerance, the starting y) and y the other
 *        end of the final bracket.
 * @param[in,out] fail  Its code is cleared at entry (errnum is left alone); the error exit
 *        is called only for failures, never for success.
 *
 * Codes (*ind is set to 0 on all but the first):
 *
 * - ZE_ARG_INVALID: *ind is not -1, 1, 2, 3 or 4 (*ind unchanged), or ir
 *                      is not 0, 1 or 2.
 * - ZE_REAL_ARG_LE: xtol <= 0.0 (or NaN).
 * - ZE_FUNC_END_VAL: f has the same sign at both starting points, or a
 *                      starting value is NaN; x and y hold the starting
 *                      points exchanged when both values were seen.
 * - ZE_PROBABLE_POLE: the bracket met the tolerance but |f| at the last two
 *                      new points was large (above max |f(start)| / sqrt(eps)):
 *                      probably a pole. The text names the interval "[x,y]".
 * - ZE_XTOL_TOO_SMALL: the bracket can no longer shrink (half of it zero or
 *                      below 2 eps times the scale, or the three-point step
 *                      has coinciding points), or f at a new point is NaN, or
 *                      an end point is NaN or infinite. Finite end points
 *                      as far apart as -DBL_MAX and DBL_MAX are searched.
 *
 * On a failure x and y keep their last values, except that x already holds
 * the best end of the bracket when the failure is found after the update.
 */
ZOR_API void c05azc(double *x, double *y, double *fx, double xtol, Integer ir,
                    Zor_ZeroSearchState c, Integer *ind, ZorError *fail);

/**
 * A zero of f between a and b (in either order) with f(a) and f(b) of
 * opposite signs: drives c05azc with the absolute test until the bracket is
 * not longer than xtol, or |f(x)| < ftol (ftol <= 0 leaves only exact
 * zeros to end the search this way), or the search fails. f is called once
 * at a, once at b (unless a already ends the search) and once per new point.
 * The result lies within xtol of a sign change of f. Measured on x^2 - 2,
 * cos x - x and x^3 - 2x - 5 with xtol from 1e-5 to 1e-15: errors at most
 * 0.22 xtol, and far smaller from xtol = 1e-8 down (the last step usually
 * lands next to the zero).
 *
 * @param[out] x  Out: the approximation to the zero (a or b when f is small enough
 *        there).
 * @param[in,out] fail  Code and errnum are cleared at entry.
 *
 * Codes:
 *
 * - ZE_REAL_ARG_LE: xtol <= 0.0 (f not called).
 * - ZE_2_REAL_ARG_EQ: a = b (f not called).
 * - ZE_FUNC_END_VAL: f(a) and f(b) have the same sign (x holds b), or one
 *                      of them is NaN.
 * - ZE_PROBABLE_POLE: probably a pole near x ("[a,b]" in the text).
 * - ZE_XTOL_TOO_SMALL: xtol is too small for the precision, or f gave NaN
 *                      at a new point, or a or b is infinite; x holds the
 *                      last estimate.
 */
ZOR_API void c05adc(double a, double b, double *x, double (*f)(double), double xtol, double ftol,
                    ZorError *fail);

/** @} */

/** @name Systems of nonlinear equations by the hybrid method
 *
 * The four-argument function of c05nbc, c05ncs and c05ncv
 * f(n, x, fvec, userflag): fills fvec with f(x). userflag is 1 at an
 * iterate or trial point, 2 inside the difference Jacobian (x then has some
 * components displaced), 0 for a monitoring call; setting it negative stops
 * the solver.
 *
 * The six-argument function of c05pbc, c05pcz and c05zbc
 * f(n, x, fvec, fjac, tdfjac, userflag). userflag 1: fill fvec with
 * f(x) and leave fjac alone (the solver keeps its factor Q there); 2: fill
 * fjac with the Jacobian, fjac[i*tdfjac + j] = d f_i / d x_j, and leave fvec
 * alone; 0: a monitoring call. A negative userflag stops the computation.
 * @{ */



/**
 * Solves f(x) = 0 for n equations in n unknowns by Powell's hybrid method:
 * trust-region dogleg steps with the Jacobian kept as Q R, approximated by
 * forward differences and corrected by rank-1 updates; recomputed only
 * after two failed steps in a row. Settings: unit scaling, initial radius
 * 100 |x| (100 when x = 0), at most 200(n+1) evaluations of f (one at the
 * start, n per Jacobian, one per trial step; the limit is tested after each
 * trial step, so it can be passed by at most n).
 *
 * @param[in] n  >= 1.
 * @param[in,out] x  In: the starting point; out: the last accepted iterate.
 * @param[out] fvec  Out: f at x.
 * @param[in] f  The caller's function (four-argument form).
 * @param[in] xtol  >= 0.0: success when the trust radius is at most xtol |x| (or
 *        f(x) = 0, or the step is zero). The test is on the radius, so a
 *        run may end with success away from a zero when the model stalls.
 * @param[in,out] fail  Code and errnum are cleared at entry.
 *
 * Codes:
 *
 * - ZE_INT_ARG_LE: n < 1.
 * - ZE_REAL_ARG_LT: xtol < 0.0.
 * - ZE_ALLOC_FAIL: the workspace of n(3n + 13)/2 doubles.
 * - ZE_USER_STOP: f set userflag < 0; errnum holds the flag. After a
 *                         stop inside the difference Jacobian the components
 *                         of x displaced for that call stay displaced by
 *                         their steps; after a stop at the first call fvec is
 *                         as f left it.
 * - ZE_TOO_MANY_FUNC_EVAL: 200(n+1) evaluations made.
 * - ZE_XTOL_TOO_SMALL: the radius fell below eps |x|: no further
 *                         improvement possible.
 * - ZE_NO_IMPROVEMENT: no progress over five Jacobians or ten steps.
 *
 * On every code after the argument checks x and fvec hold the last accepted
 * iterate and its values (the exceptions are those of ZE_USER_STOP).
 * Measured on twelve standard test systems (Rosenbrock, Powell singular and
 * badly scaled, Wood, helical valley, Brown almost-linear, discrete
 * boundary-value and integral equations, trigonometric, variably
 * dimensioned, Broyden tridiagonal and banded) with xtol = sqrt(eps): ten
 * end with success and |f| between 0 and 2e-9; at Powell's singular
 * solution (|f| 1e-34) and at a local minimum of |f| of the trigonometric
 * system the run ends with ZE_NO_IMPROVEMENT.
 */
ZOR_API void c05nbc(Integer n, double x[], double fvec[],
                    void (*f)(Integer n, const double x[], double fvec[], Integer *userflag),
                    double xtol, ZorError *fail);

/**
 * As c05nbc with the Jacobian from the caller's function (userflag 2). At
 * most 100(n+1) evaluations of values; Jacobian calls are not counted.
 *
 * @param[out] fjac  n rows of tdfjac doubles (only the first n of each row are used).
 *        Between Jacobian evaluations and on return it holds the orthogonal
 *        factor Q of the solver (updated since the last factorisation), not
 *        the Jacobian.
 *
 * tdfjac >= n.
 * Codes as c05nbc, with ZE_2_INT_ARG_LT for tdfjac < n (checked after n),
 * ZE_TOO_MANY_FUNC_EVAL for 100(n+1) evaluations and a workspace of
 * n(n + 13)/2 doubles.
 */
ZOR_API void c05pbc(Integer n, double x[], double fvec[], double fjac[], Integer tdfjac,
                    void (*f)(Integer n, const double x[], double fvec[], double fjac[],
                              Integer tdfjac, Integer *userflag),
                    double xtol, ZorError *fail);

/**
 * The iteration of c05nbc with every setting open. No argument checks and
 * no reports: the caller guarantees n >= 1 and tdfjac >= n.
 *
 * @param[in] max_eval  limit of calls of f (tested after each trial step).
 * @param[in] lower_band,upper_band  band widths of the difference Jacobian (n-1 both
 *               for a full one); a banded Jacobian costs
 *               min(lower_band + upper_band + 1, n) calls.
 * @param[in] eps_fun  relative accuracy of f; the difference step is
 *               sqrt(max(eps_fun, eps)) |x_j| (that root alone when x_j = 0).
 * @param xscale  n scale factors. scale_mode 2: taken as given, all must be
 *               > 0 (otherwise nothing is done and *core_status stays 1);
 *               any other value: set from the column norms of the first
 *               Jacobian and raised by those of later ones.
 * @param[in] step_factor  > 0: the initial radius is step_factor |xscale * x|.
 * @param[in] print_every  > 0: f is called with userflag 0 before each trial step
 *               made while (accepted iterates - 1) is a multiple of
 *               print_every, and once at the end (also after a stop).
 * @param[out] core_status  0 converged, 1 scale rejected, 2 evaluation limit,
 *               3 xtol too small, 4 or 5 no progress over five Jacobians or
 *               ten steps, negative: the caller's stop flag.
 * @param[out] nf  calls of f made (monitoring calls excluded).
 * @param[out] fjac,tdfjac  n by n work, Q on return; r: n(n+1)/2 doubles, R packed row
 *               by row on return; qtf: Q^T f; w1..w4: n doubles each.
 */
ZOR_API void c05ncs(void (*f)(Integer n, const double x[], double fvec[], Integer *userflag),
                    Integer n, double x[], double fvec[], double xtol,
                    Integer max_eval, Integer lower_band, Integer upper_band, double eps_fun,
                    double xscale[], Integer scale_mode, double step_factor,
                    Integer print_every, Integer *core_status, Integer *nf, double fjac[],
                    Integer tdfjac, double r[], double qtf[], double w1[], double w2[],
                    double w3[], double w4[]);

/**
 * The iteration of c05pbc with every setting open: as c05ncs with the
 * caller's Jacobian (userflag 2) into fjac; nj counts the Jacobian calls and
 * nf only the value calls. Every call of f receives fjac and tdfjac, also
 * while fjac holds Q.
 *
 * @param[in] f             the caller's function: values for userflag 1, the Jacobian into fjac
 *                          for userflag 2, monitoring for 0; a negative *userflag stops the
 *                          run.
 * @param[in] n             the number of equations and unknowns, n >= 1 (not checked).
 * @param[in,out] x         n doubles: the starting point on entry, the final iterate on return.
 * @param[out] fvec         n doubles, the function values at the returned x.
 * @param[out] fjac         n rows of tdfjac doubles: work for the Jacobian, the orthogonal
 *                          factor Q on return.
 * @param[in] tdfjac        the trailing dimension of fjac, tdfjac >= n (not checked).
 * @param[in] xtol          the relative accuracy asked for in x, as for c05pbc.
 * @param[in] max_eval      the limit of value calls of f (tested after each trial step).
 * @param[in,out] xscale    n scale factors, as for c05ncs.
 * @param[in] scale_mode    2: xscale taken as given (all > 0); any other value: set from the
 *                          column norms of the Jacobians.
 * @param[in] step_factor   > 0: the initial radius is step_factor |xscale * x|.
 * @param[in] print_every   > 0: monitoring calls as for c05ncs.
 * @param[out] core_status  as for c05ncs.
 * @param[out] nf           the value calls of f made (monitoring calls excluded).
 * @param[out] nj           the Jacobian calls of f made.
 * @param[out] r            n(n+1)/2 doubles, R packed row by row.
 * @param[out] qtf          n doubles, Q^T f.
 * @param[out] w1           n doubles of work.
 * @param[out] w2           n doubles of work.
 * @param[out] w3           n doubles of work.
 * @param[out] w4           n doubles of work.
 */
ZOR_API void c05pcz(void (*f)(Integer n, const double x[], double fvec[], double fjac[],
                              Integer tdfjac, Integer *userflag),
                    Integer n, double x[], double fvec[], double fjac[],
                    Integer tdfjac, double xtol, Integer max_eval, double xscale[],
                    Integer scale_mode, double step_factor, Integer print_every,
                    Integer *core_status, Integer *nf, Integer *nj, double r[], double qtf[],
                    double w1[], double w2[], double w3[], double w4[]);

/** @} */

/** @name Building blocks of the hybrid method
 * Building blocks of the hybrid method. No checks, no reports; n >= 1.
 * Matrices are row-major (element (i, j) at a[i*tda + j]). A triangle R
 * "packed row by row" holds row 0 from its diagonal to column n-1, then row
 * 1 from its diagonal, and so on: element (i, j), i <= j, at
 * i*n - i(i-1)/2 + (j - i).
 * @{ */

/**
 * Householder QR factorisation of the n by n matrix a without pivoting.
 * Out: rdiag the diagonal of R, colnorm the Euclidean norms of the columns
 * of a on entry; a holds R above its diagonal and, from the diagonal down,
 * the reflector vectors v (reflection I - v v^T / v_j). A column that is
 * zero from row j down gives rdiag[j] = 0 and no reflection.
 *
 * @param[in] n         the order of a.
 * @param[in,out] a     the n by n matrix, row-major; on return R above the diagonal and the
 *                      reflector vectors from the diagonal down.
 * @param[in] tda       the trailing dimension of a, tda >= n.
 * @param[out] rdiag    n doubles, the diagonal of R.
 * @param[out] colnorm  n doubles, the norms of the columns of a on entry.
 */
ZOR_API void c05ncx(Integer n, double a[], Integer tda, double rdiag[], double colnorm[]);

/**
 * Replaces the reflectors that c05ncx left in q by the full orthogonal
 * factor Q (n by n). w: n doubles of work.
 *
 * @param[in] n      the order of Q.
 * @param[in,out] q  the reflectors c05ncx left (in its a) on entry, row-major; Q on return.
 * @param[in] tdq    the trailing dimension of q, tdq >= n.
 * @param[out] w     n doubles of work.
 */
ZOR_API void c05ncw(Integer n, double q[], Integer tdq, double w[]);

/**
 * The dogleg step p in the trust region |diag(xscale) p| <= delta for the
 * model min |R p - qtf|, R packed row by row: the Gauss-Newton step when it
 * lies inside, else the point on the boundary of the path through the
 * scaled Cauchy point. A zero diagonal element of R is replaced in the solve
 * by eps times the largest element above it (eps when there is none). r is
 * changed during the call and restored. w1, w2: n doubles of work.
 *
 * @param[in] n       the number of unknowns.
 * @param[in,out] r   the upper triangle R packed row by row, n(n + 1)/2 doubles; changed during
 *                    the call and restored.
 * @param[in] xscale  n doubles, the scale factors.
 * @param[in] qtf     n doubles, the right-hand side of the model.
 * @param[in] delta   the radius of the trust region.
 * @param[out] p      n doubles, the step.
 * @param[out] w1     n doubles of work.
 * @param[out] w2     n doubles of work.
 */
ZOR_API void c05ncu(Integer n, double r[], const double xscale[], const double qtf[],
                    double delta, double p[], double w1[], double w2[]);

/**
 * Rank-1 update of an m by n (m >= n) lower trapezoid S packed by columns
 * (column j holds rows j..m-1): finds rotations so that (S + u v^T) Q' is
 * lower trapezoidal again and stores it in s. Called with m = n and
 * S = R-transposed (R packed row by row) it updates R to R + v u^T. v and w
 * return the two rotation sequences (each rotation coded as one number) for
 * c05ncy; *sing = 1 when a diagonal element of the result is 0.0, else 0.
 *
 * @param[in] m      the number of rows of S, m >= n.
 * @param[in] n      the number of columns of S.
 * @param[in,out] s  the lower trapezoid packed by columns (column j holds rows j..m-1), n(2m -
 *                   n + 1)/2 doubles; the updated trapezoid on return.
 * @param[in] u      m doubles, the vector u.
 * @param[in,out] v  n doubles: the vector v on entry; the first rotation sequence in v[0..n-2]
 *                   on return.
 * @param[out] w     m doubles of work; the second rotation sequence in w[0..n-2] on return.
 * @param[out] sing  1 when a diagonal element of the result is 0.0, else 0.
 */
ZOR_API void c05ncz(Integer m, Integer n, double s[], const double u[], double v[], double w[],
                    Integer *sing);

/**
 * Applies the rotation sequences v, w made by c05ncz to the columns of the
 * m by n matrix a: a := a Q'.
 *
 * @param[in] m      the number of rows of a.
 * @param[in] n      the number of columns of a.
 * @param[in,out] a  the m by n matrix, row-major; overwritten with a Q'.
 * @param[in] tda    the trailing dimension of a, tda >= n.
 * @param[in] v      the first rotation sequence from c05ncz (n - 1 numbers).
 * @param[in] w      the second rotation sequence from c05ncz (n - 1 numbers).
 */
ZOR_API void c05ncy(Integer m, Integer n, double a[], Integer tda, const double v[],
                    const double w[]);

/**
 * Forward-difference Jacobian of f at x into fjac, fvec holding f(x); f is
 * called with the caller's *userflag (the solver passes 2). Step
 * h_j = sqrt(max(eps_fun, eps)) |x_j| (the root alone when x_j = 0). With
 * lower_band + upper_band + 1 >= n one call per column; otherwise one call
 * per group of columns that many apart, and fjac is zero outside the band.
 * When f sets *userflag < 0 the routine returns at once and the components
 * of x displaced for that call stay displaced by their steps. w1, w2: n
 * doubles of work.
 *
 * @param[in] f             the caller's function, called with *userflag.
 * @param[in] n             the number of unknowns.
 * @param[in,out] x         n doubles, the point; each component is displaced for its calls and
 *                          put back (left displaced when f stops the run).
 * @param[in] fvec          n doubles, f(x).
 * @param[out] fjac         n rows of tdfjac doubles, the difference Jacobian (zero outside the
 *                          band).
 * @param[in] tdfjac        the trailing dimension of fjac, tdfjac >= n.
 * @param[in,out] userflag  passed to f (the solver passes 2); negative on return when f stopped
 *                          the run.
 * @param[in] lower_band    the number of sub-diagonals of the band.
 * @param[in] upper_band    the number of super-diagonals of the band.
 * @param[in] eps_fun       the relative accuracy of f.
 * @param[out] w1           n doubles of work.
 * @param[out] w2           n doubles of work.
 */
ZOR_API void c05ncv(void (*f)(Integer n, const double x[], double fvec[], Integer *userflag),
                    Integer n, double x[], const double fvec[], double fjac[],
                    Integer tdfjac, Integer *userflag, Integer lower_band, Integer upper_band,
                    double eps_fun, double w1[], double w2[]);

/**
 * Euclidean norm of x[0..n) by three scaled sums (tiny, middle and huge
 * components), free of overflow and harmful underflow.
 *
 * @param[in] n  the number of elements.
 * @param[in] x  n doubles.
 */
ZOR_API double c05nct(Integer n, const double x[]);

/** @} */

/** @name Check of a caller's Jacobian
 * @{ */

/**
 * Checks the Jacobian that f computes against its values at x: the
 * derivatives of F = sum f_i^2 along two fixed directions, from the
 * Jacobian, are compared with forward differences of F (step sqrt(eps));
 * a derivative d passes at once when (slope - d)^2 < sqrt(eps) (1 + d^2),
 * about four digits relative to max(1, |d|). A direction that fails this
 * test (or passes it while eps F / sqrt(eps) exceeds that allowance) is
 * confirmed before an error is reported, as e04hcc confirms it (tables of
 * F at seven points along the direction, formed from values only, F's
 * noise measured from their differences, the step balancing that noise
 * against the truncation, an error reported once two tables show it): a
 * Jacobian right to 1e-10 passes where F curves strongly on the scale of
 * sqrt(eps), is large enough for its rounding to swamp the difference, or
 * carries the rounding of large data, and one with an element wrong by
 * 1e-2 or 1e-1, negated or swapped with another fails where that moves the
 * derivative by eight allowances and a hundred times what F's noise lets
 * the differences resolve, at every size of data (the rule of e04hcc,
 * measured there); a direction F's noise hides at every step the check may
 * take is not settled, which is no error. Only fjac^T f enters the test,
 * so an error in a row i with f_i(x) = 0 goes unseen. f is called in
 * pairs, Jacobian (userflag 2) then values (userflag 1): at x and at two
 * displaced points (6 calls; 4 for n = 1, where one direction is zero); a
 * confirmation adds six value calls (userflag 1) for each table it takes
 * (five for the first, which reuses the displaced point; eleven for a
 * Jacobian whose error shows at once).
 *
 * @param[in] n  >= 1.
 * @param[in] x  The point (not changed).
 * @param[out] fvec,fjac  Out: f and the Jacobian at x (fjac row-major, trailing
 *        dimension tdfjac >= n).
 * @param[in,out] fail  Only code is cleared at entry.
 *
 * Codes:
 *
 * - ZE_INT_ARG_LE: n < 1.
 * - ZE_2_INT_ARG_LT: tdfjac < n.
 * - ZE_ALLOC_FAIL: the workspace of n^2 + 7n doubles.
 * - ZE_DERIV_ERRORS: the Jacobian and the values disagree, confirmed;
 *                     a NaN in the Jacobian at x or a NaN or infinite
 *                     value at x always counts as that.
 * - ZE_USER_STOP: f set userflag < 0 in a value call (the flag left by
 *                     a Jacobian call is not read); errnum holds the flag,
 *                     the remaining calls are skipped.
 *
 * fvec and fjac hold the values at x whatever the code after the checks.
 */
ZOR_API void c05zbc(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac,
                    void (*f)(Integer n, const double x[], double fvec[], double fjac[],
                              Integer tdfjac, Integer *userflag),
                    ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_C05_H */
