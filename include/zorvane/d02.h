/** @file
 * Chapter d02: ordinary differential equations.
 *
 * Initial-value problems y' = f(t, y), y(tstart) = ystart. The Runge-Kutta
 * suite integrates with one of three embedded explicit pairs (orders 3(2),
 * 5(4) and 8(7)) through a record the caller owns, Zor_RKState: d02pvc sets
 * the record up (checks, coefficient set, one work array, state), the
 * integration routines step it, and d02ppc releases what the set-up
 * allocated. Every routine of the suite records the outcome of its call in
 * the record's call-state table, so that a later call can tell whether it
 * is called in a permitted order (and a severe error blocks every routine of
 * the suite until the next set-up).
 *
 * Vectors inside the record's work array are addressed by 1-based
 * positions: the vector at position p occupies work[p-1] ... work[p-2+neq].
 *
 * Every callback of the chapter's integrators receives, as its last
 * argument, the Zor_User pointer the caller passed in, unchanged.
 */
#ifndef ZORVANE_D02_H
#define ZORVANE_D02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The caller's own record, passed unchanged (null included) as the last
 * argument of every call of a caller-supplied function of the chapter's
 * integrators. The caller defines struct Zor_User; the library never reads
 * or writes through the pointer and never keeps it beyond the call. */
typedef struct Zor_User Zor_User;

/** The derivative function of the Runge-Kutta suite: stores y'(t) in
 * yp[0..neq-1] for the solution y[0..neq-1] at t, without changing y. The
 * suite calls it with y and yp pointing into arrays of its own, never into
 * the caller's arrays; user is the pointer given to the integration call. */
typedef void (*Zor_RKUserFn)(Integer neq, double t, const double y[], double yp[], Zor_User *user);

/** The Runge-Kutta pair of a problem (checked against the values below;
 * any other value is refused by the set-up). */
typedef Integer Zor_RK_method;
/** Values of Zor_RK_method. */
enum {
    Zor_RK_2_3 = 1, /**< Bogacki-Shampine 3(2) pair: third order propagated, FSAL, interpolation */
    Zor_RK_4_5 = 2, /**< Bogacki-Shampine 5(4) pair: fifth order propagated, FSAL, interpolation */
    Zor_RK_7_8 = 3  /**< Prince-Dormand 8(7) pair of 13 stages: eighth order propagated */
};

/** Which routine will integrate a problem set up by d02pvc. */
typedef Integer Zor_RK_Task;
/** Values of Zor_RK_Task. */
enum {
    Zor_RK_Range = 0,  /**< integration to requested points by d02pcc */
    Zor_RK_OneStep = 1 /**< integration step by step by d02pdc */
};

/** The problem as the set-up accepted it. */
typedef struct {
    double tstart; /**< start of the integration */
    double tend;   /**< end point of the integration; moved by the reset of the end point */
    double dir;    /**< +1.0 when tend - tstart > 0, else -1.0 */
    double hstart; /**< |initial step| when the caller's step was accepted, else 0.0 (first step computed) */
    double tol;    /**< relative error tolerance */
    Integer neq;   /**< number of equations */
} Zor_RKProblem;

/** The state of the stepping. */
typedef struct {
    double t;              /**< the point the integration has reached */
    double h;              /**< step size to try next: positive after the set-up, signed like dir once stepping began */
    double t_old;          /**< start point of the last successful step */
    double h_old;          /**< signed size of the last successful step; 0.0 after the set-up */
    Integer n_eval;        /**< evaluations of f since the set-up or the last too-many-evaluations warning */
    Integer n_eval_saved;  /**< evaluations counted before that warning (total: n_eval + n_eval_saved) */
    Integer n_steps_ok;    /**< successful steps */
    Integer n_steps_failed; /**< failed step attempts, attempts of the very first step not counted */
    Zor_Boolean first;     /**< TRUE until the first step has succeeded */
    Zor_Boolean at_tend;   /**< the step being taken, or the last one taken, ends exactly at tend */
} Zor_RKStepState;

/** 1-based positions of the vectors in the work array (the vector at
 * position p occupies work[p-1] ... work[p-2+neq]). */
typedef struct {
    Integer ix_thres;   /**< copy of the caller's thres (position 1) */
    Integer ix_errest;  /**< local error estimate; accumulator of the stage sums */
    Integer ix_weight;  /**< error weights */
    Integer ix_yold;    /**< solution at the start of the last step */
    Integer ix_scratch; /**< new solution during a step; derivative at the start of the last step afterwards */
    Integer ix_y;       /**< current solution (ystart after the set-up) */
    Integer ix_yp;      /**< derivative at the current point (stage slot 0) */
    Integer ix_stages;  /**< stage slots of neq reals each: slot m starts at ix_stages + (m-1)*neq */
} Zor_RKWorkIndex;

/** The coefficient set of the pair. Element [i-1][j-1] of a, [k-1] of the
 * vectors: stages count from 1. Entries a pair does not define keep what
 * they held and are never read for that pair. */
typedef struct {
    double a[13][13];      /**< a[i-1][j-1] = A(i,j), coefficient of stage j in the argument of stage i (row 1 unused) */
    double b[13];          /**< weights of the formula that is not propagated (the lower order of the pair) */
    double c[13];          /**< abscissae of the stages */
    double bhat[13];       /**< weights of the propagated formula; read only when fsal is FALSE (the 8(7) pair) */
    double r[11][6];       /**< r[k-1][j-1]: interpolation coefficient of stage k for power j (5(4) pair) */
    double e[7];           /**< weights of the early error estimate of the 5(4) pair */
    Integer stage_slot[13]; /**< stage slot holding stage k's derivative (slot 0: the derivative at the start) */
    Integer n_stages;      /**< stages of one step: 4, 8 or 13 */
    Integer method_no;     /**< the pair, 1 to 3 (a Zor_RK_method value) */
    Integer interp_degree; /**< degree of the interpolant: 3, 6, or 0 when none */
    Zor_Boolean interp_avail; /**< whether the pair can interpolate within a step */
} Zor_RKCoeffs;

/** Constants of the pair, derived from its coefficients. */
typedef struct {
    double min_step_frac;  /**< round_off over the smallest non-zero distance of two abscissae */
    double cost;           /**< evaluations of f per step: stages less one when fsal */
    double safety;         /**< safety factor of the step-size choice (0.8) */
    double expon;          /**< 1/(order + 1) */
    double stab_radius;    /**< stability radius of the pair along the negative real axis */
    double stiff_tan;      /**< stiffness diagnosis constant of the pair */
    double ratio;          /**< 2.0: the basic factor of step-size changes */
    double ratio_inv;      /**< 1/ratio */
    double ratio_sq;       /**< ratio squared */
    double ratio_cube;     /**< ratio cubed */
    double ratio_cube_inv; /**< 1/ratio cubed */
    Integer order;         /**< order of the formula that is not propagated: 2, 4 or 7 */
    Integer last_slot;     /**< stage slot of the last stage */
    Integer stiff_iter_limit; /**< iterations of the stiffness diagnosis: min(8, max(1, trunc(2.5 cost))) */
    Integer n_secondary;   /**< step-size ratio of the secondary integration of the error assessment */
    Zor_Boolean fsal;      /**< the last stage is the derivative at the new point (first same as last) */
} Zor_RKMethodConsts;

/** The global error assessment by a secondary integration. */
typedef struct {
    double max_err;           /**< largest assessed global error so far; 0.0 after the set-up */
    double t_max_err;         /**< where it occurred; tstart after the set-up */
    Integer n_eval_secondary; /**< evaluations of f made by the secondary integration */
    Integer ix_zstages;       /**< position of the secondary stage slots (1 without assessment) */
    Integer ix_zy;            /**< position of the secondary solution (1 without assessment) */
    Integer ix_zyp;           /**< position of the secondary derivative (1 without assessment) */
    Integer ix_zerrest;       /**< position of the secondary error estimate (1 without assessment) */
    Integer ix_zerr;          /**< position of the assessed global error, zero after the set-up (1 without assessment) */
    Integer ix_zynew;         /**< position of the secondary new solution (1 without assessment) */
    Zor_Boolean err_assess;   /**< the caller asked for the assessment (errass) */
    Zor_Boolean err_assess_failed; /**< the assessment has broken down; FALSE after the set-up */
} Zor_RKGlobalErr;

/** Machine constants used by the suite. */
typedef struct {
    double eps;             /**< machine precision of the library (x02ajc) */
    double min_normal;      /**< smallest normalised number (x02amc) */
    double round_off;       /**< 10 eps */
    double sqrt_eps;        /**< sqrt(eps) */
    double cbrt_eps;        /**< eps raised to 0.3333333333333333 */
    double sqrt_min_normal; /**< sqrt(min_normal) */
} Zor_RKMachConsts;

/**
 * The state of one Runge-Kutta problem. The caller owns the record, d02pvc
 * sets it up, every routine of the suite reads and writes it, and d02ppc
 * releases the arrays it holds. Callers may read the fields; they change
 * none of them.
 */
typedef struct {
    double *work;                /**< the work array the set-up allocated (layout in index and gerr); null when none */
    Zor_RKProblem problem;       /**< the problem as set up */
    Zor_RKStepState step_state;  /**< the state of the stepping */
    Zor_RKWorkIndex index;       /**< positions of the vectors in work */
    Zor_RKCoeffs coeffs;         /**< the pair's coefficients */
    Zor_RKMethodConsts consts;   /**< constants derived from the pair */
    Zor_RKGlobalErr gerr;        /**< the global error assessment */
    Zor_RKMachConsts mach;       /**< machine constants */
    Zor_Boolean range_task;      /**< set up for the range routine d02pcc */
    Integer check_word1;         /**< ZOR_CHECK_WORD1 once a set-up has started on the record */
    Integer check_word2;         /**< ZOR_CHECK_WORD2 once a set-up has started on the record */
    double range_tend;           /**< the end point d02pcc works towards; 0.0 after the set-up */
    double range_tlast;          /**< the point the last d02pcc call returned; 0.0 after the set-up */
    Zor_Boolean ended_at_tend;   /**< the last call of the one-step routine ended exactly at tend */
    Integer n_tend_steps;        /**< count of the too-many-output-points test */
    double h_avg;                /**< running average of the step size */
    double err_old;              /**< error estimate of the last successful step */
    Zor_Boolean first_phase;     /**< the on-scale test of the first step is active */
    Integer ix_ynew;             /**< position of the new solution of a step */
    Integer ix_ypold;            /**< position of the derivative at the start of the last step */
    Integer n_fail_stiff;        /**< failed steps counted for the stiffness diagnosis */
    Integer interp_nwant;        /**< components the interpolation routine was last asked for; -1 after the set-up */
    Integer interp_coef_offset;  /**< offset of the interpolation coefficients in interp_work; 0 after the set-up */
    Zor_Boolean interp_stages_done; /**< the extra stages of the interpolant are formed for the last step */
    Integer call_state[8];       /**< outcome of the last call of d02pvc, d02pcc, d02pyc, d02pzc, d02pdc, d02pxc, d02pwc, d02ppc, in that order */
    Integer stat_n_eval;         /**< statistics: evaluations of f */
    Integer stat_step_cost;      /**< statistics: evaluations per step */
    double stat_waste;           /**< statistics: fraction of failed attempts */
    Integer stat_n_steps_ok;     /**< statistics: successful steps */
    double stat_h_next;          /**< statistics: the step size to be tried next */
    double *interp_work;         /**< workspace of the interpolation routine; null after the set-up */
    Integer interp_work_len;     /**< components interp_work was sized for; 0 after the set-up */
} Zor_RKState;

/**
 * d02pvc (zor_ode_ivp_rk_setup): sets up comm for integrating y' = f(t, y),
 * y(tstart) = ystart[0..neq-1] from tstart towards tend with the pair
 * method, by the range routine (task Zor_RK_Range) or step by step (task
 * Zor_RK_OneStep), with a global error assessment when errass is 1.
 *
 * Components are controlled by the relative tolerance tol, 10 x02ajc() <=
 * tol <= 0.01, and thres[i] >= sqrt(x02amc()), below which the error of
 * component i is measured absolutely. hstart is the first step to try
 * (its sign is ignored); 0.0, or a step longer than the range or shorter
 * than the smallest step the precision allows (hmin), lets the integrator
 * choose it (the set-up's guess is an eighth of the range, at least hmin).
 * A NaN hstart counts as 0.0.
 *
 * The set-up writes the check words, resets every slot of the call-state
 * table to -1 and clears comm->work before anything else: arrays of an
 * earlier set-up of the same record are not released here (call d02ppc
 * first). It allocates one work array, which d02ppc releases.
 *
 * Codes, in the order checked: ZE_BAD_PARAM (task not 0 or 1), ZE_INT_ARG_LT
 * (neq < 1), ZE_BAD_PARAM (errass not 0 or 1), ZE_BAD_PARAM (method not 1,
 * 2 or 3), ZE_2_REAL_ARG_EQ (tstart = tend), ZE_REAL_RANGE_CONS (tol outside
 * its range or NaN), ZE_REAL_ARRAY_INPUT (the first thres[i], 0-based i,
 * below sqrt(x02amc()) or NaN), ZE_ALLOC_FAIL (the work array, also when
 * its size cannot be represented), ZE_2_REAL_ARG_TOO_CLOSE (|tend - tstart|
 * below hmin = max(sqrt(x02amc()), min_step_frac max(|tstart|, |tend|)), or
 * NaN; the work array is then attached to comm). After a failure the record
 * refuses every integration call until a successful set-up.
 */
ZOR_API void d02pvc(Integer neq, double tstart, const double ystart[], double tend, double tol,
                    const double thres[], Zor_RK_method method, Zor_RK_Task task,
                    Zor_Boolean errass, double hstart, Zor_RKState *comm, ZorError *fail);

/**
 * d02ppc (zor_ode_ivp_rk_free): releases the arrays of comm (the work array
 * and the interpolation workspace) and marks them released, so that every
 * later integration, reset, interpolation or error-assessment call is
 * refused until the record is set up again. Acts only on a record that
 * holds both check words (a null comm included, it does nothing otherwise).
 * Reports nothing.
 */
ZOR_API void d02ppc(Zor_RKState *comm);

/* ------------------------------------------------------------------------
 * Auxiliaries of the Runge-Kutta suite. They check nothing and report
 * nothing; the suite calls them with a record it has set up.
 * ------------------------------------------------------------------------ */

/**
 * d02pdm: the call-state table of comm. A record without both check words
 * first has all eight slots reset to -1. The slot is that of the routine
 * whose code is name ("d02pvc", "d02pcc", "d02pyc", "d02pzc", "d02pdc",
 * "d02pxc", "d02pwc" or "d02ppc"). With ask 0 it stores *state in the slot;
 * -1 stored for "d02pvc" resets all eight slots. With ask non-zero it sets
 * *state to 1 when any slot holds 1 (a severe error), else to the slot's
 * value. Any other name (null included) records nothing, and a query with
 * it answers 1 when a slot holds 1, else -1.
 */
ZOR_API void d02pdm(Integer ask, const char *name, Integer *state, Zor_RKState *comm);

/**
 * d02pdp: records the outcome *outcome of the routine whose code is name in
 * the call-state table (d02pdm with ask 0), then replaces a negative
 * *outcome by 0 and copies it to *out.
 */
ZOR_API void d02pdp(Integer *outcome, const char *name, Integer *out, Zor_RKState *comm);

/**
 * d02pvz: loads the coefficient set of pair method_no (1 to 3, the
 * Zor_RK_method values; any other value loads nothing and returns 0 in both
 * outputs) into coeffs and derives consts from it, with mach->round_off for
 * min_step_frac. Entries the pair does not define are left as they were.
 * Returns in *n_slots the number of stage slots the pair needs (3, 7 or 9)
 * and in *needs_stages 1 when the interpolant needs the stages of the last
 * step (the 5(4) pair), else 0. The stored values are the published
 * rationals of each pair rounded to the nearest double.
 */
ZOR_API void d02pvz(Integer method_no, Integer *n_slots, Integer *needs_stages, Zor_RKCoeffs *coeffs,
                    Zor_RKMethodConsts *consts, const Zor_RKMachConsts *mach);

/**
 * d02pvy: fills the machine constants: eps = x02ajc(), min_normal =
 * x02amc(), round_off = 10 eps, sqrt_eps, cbrt_eps = pow(eps,
 * 0.3333333333333333) and sqrt_min_normal.
 */
ZOR_API void d02pvy(Zor_RKMachConsts *mach);

/**
 * d02pvx: *eps = x02ajc() and *min_normal = x02amc().
 */
ZOR_API void d02pvx(double *eps, double *min_normal);

/**
 * d02pdz: one attempted step of size *h from (t, y[0..neq-1]) with the pair
 * of comm. yp holds the derivative at t (stage 1); stages points to stage
 * slot 1 (slot m at stages + (m-1) neq). main is TRUE for the integration
 * itself (evaluations counted in step_state.n_eval; the weights are formed
 * here) and FALSE for the secondary integration of the error assessment
 * (counted in gerr.n_eval_secondary; weight is read as given).
 *
 * Each stage argument is y + h (A(k,1) K_1 + the sum, in increasing j, of
 * the non-zero A(k,j) K_j), formed in errest and ynew; stage k is evaluated
 * at t + c_k h, or at tend exactly when main, step_state.at_tend and c_k =
 * 1.0. With the 5(4) pair the early error estimate (d02pdx) is formed when
 * the argument of stage 7 is ready, and when it exceeds tol the attempt
 * ends there with that estimate in *err. While main and *first_phase are
 * TRUE, stages 2 and 3 run the on-scale test (d02pdy) when |*h| > hmin: a
 * cut step restarts the attempt (at_tend cleared; a step cut to at most
 * hmin becomes hmin with its sign and ends the first phase).
 *
 * On return ynew holds the propagated solution, errest the local error
 * estimate h (propagated increment - the sum of the non-zero b_k K_k),
 * weight the error weights max(thres[i], (|y[i]| + |ynew[i]|)/2) when main,
 * and *err the largest |errest[i]/weight[i]|. f is called with user.
 */
ZOR_API void d02pdz(Zor_RKUserFn f, Integer neq, double t, const double y[], const double yp[],
                    double stages[], double tol, double *h, double weight[], double ynew[],
                    double errest[], double *err, Zor_Boolean main, double hmin,
                    const double thres[], Zor_Boolean *first_phase, Zor_RKState *comm,
                    Zor_User *user);

/**
 * d02pdx: the early error estimate of the 5(4) pair for a step of size h:
 * *err = |h| max_i |s_i/w_i|, s_i = e_1 yp[i] + the sum over j = 3 .. 6 of
 * e_j K_j[i] (K_j the stage slots of coeffs, slot 1 at stages), with w_i =
 * max(thres[i], (|ystage[i]| + |y[i]|)/2) when main, else weight[i]; ystage
 * is the argument of stage 7. Nothing is stored.
 */
ZOR_API void d02pdx(Integer neq, const double y[], const double yp[], double h, const double ystage[],
                    const double stages[], const double thres[], double *err, Zor_Boolean main,
                    const double weight[], const Zor_RKCoeffs *coeffs);

/**
 * d02pdy: the on-scale test of the first step. From the stage just
 * evaluated (argument ystage at tstage, derivative ypstage) and the start
 * (y at t, derivative yp) it estimates how |*h| times the problem's
 * Lipschitz constant (the problem taken in autonomous form, t weighted by
 * |tend - t|) compares with the pair's stability radius. The weights are
 * first enlarged in place to max(weight[i], |ystage[i]|). When the argument
 * difference is significant (above round_off times the larger scaled norm
 * of y and ystage) and |h| L exceeds the radius, *h is scaled by
 * max(1/8, min(radius/(|h| L), 1/2)) and *cut is TRUE; otherwise *cut is
 * FALSE and *h is unchanged. neq and the constants come from comm.
 */
ZOR_API void d02pdy(double t, const double y[], const double yp[], double tstage, const double ystage[],
                    const double ypstage[], double *h, double weight[], Zor_Boolean *cut,
                    Zor_RKState *comm);

/* ------------------------------------------------------------------------
 * Auxiliaries of the two-point boundary-value solvers: the almost
 * block-diagonal linear solver and the adaptive difference Jacobian. They
 * check no arguments, allocate nothing and report only through their own
 * Integer indicator (no error record, no message).
 * ------------------------------------------------------------------------ */

/**
 * d02rat: factorises in place the almost block-diagonal matrix of a
 * finite-difference boundary-value system with np mesh points and n
 * unknowns per point (N = n np), by Gaussian elimination with column
 * pivoting on the rows carried into each block and row pivoting on the
 * rest, confined to one block at a time.
 *
 * The unknowns are ordered point by point; the equations are the p
 * conditions on the left end only (0 <= p < n), then n difference
 * equations per interval, then the q mixed conditions (0 <= q <= n - p),
 * then the n - p - q conditions on the right end only. Row block k holds
 * equations (k-1)n+1 .. kn. Blocks, rows and columns below count from 1.
 *
 * @param diagblk np blocks of n x n, one below the other (row-major, N x n):
 *   on entry block k is row block k on the unknowns of point k; on return
 *   its unit lower factor (below the diagonal) and upper factor, columns in
 *   the pivoted order of the block.
 * @param coupblk np blocks of n x n like diagblk: on entry, for k < np, rows
 *   1..p of block k are the first p rows of row block k+1 on the unknowns
 *   of point k and rows p+1..n are the last n-p rows of row block k on the
 *   unknowns of point k+1 (block np is not read); on return rows 1..p hold
 *   the multipliers of the rows handed on to the next block and rows
 *   p+1..n the coupling of the pivot rows, pivoted like the rows and like
 *   the columns of the next block.
 * @param border q rows of trailing dimension *tdc >= N: row l is mixed
 *   condition l with its coefficients of the first point in columns 1..n
 *   (those of the last point are row p+l of diagblk block np); other columns
 *   need not be set. On return the columns of blocks 1..np-1 hold the
 *   border multipliers; those of block np are scratch. Not read when q = 0.
 * @param n unknowns per mesh point, n >= 1.
 * @param np number of mesh points (read through the pointer), np >= 1.
 * @param p number of conditions on the left end only.
 * @param q number of mixed conditions.
 * @param rowperm N Integers, output: entry s of block k (positions
 *   (k-1)n+1 .. kn) is the window row that ended at window position s, the
 *   window of block k being rows p+1..n of row block k followed by rows
 *   1..p of row block k+1, numbered 1..n (blocks 1..np-1 are set).
 * @param colperm N Integers, output: entry s of block k is the original
 *   number (1..n) of the unknown of point k in pivoted column s.
 * @param fail output: 0 on success, 1 when a pivot search found only exact
 *   zeros; the routine then returns at once, the blocks already done hold
 *   factors and the rest is partly overwritten (build the matrix again).
 *   The last diagonal element of the last block is not tested here; d02ras
 *   tests it.
 * @param permwk n Integers of workspace.
 * @param factwk (n+p) x n doubles of workspace (the elimination window).
 * @param tdc trailing dimension of border (read through the pointer).
 * @param reserved1 not read.
 * @param reserved2 not read.
 */
ZOR_API void d02rat(double diagblk[], double coupblk[], double border[], Integer n, Integer *np,
                    Integer p, Integer q, Integer rowperm[], Integer colperm[], Integer *fail,
                    Integer permwk[], double factwk[], Integer *tdc, Integer reserved1,
                    Integer reserved2);

/**
 * d02ras: solves the system factorised by d02rat for one right-hand side.
 * n, np, p, q, diagblk, coupblk, border, rowperm, colperm and tdc are as
 * d02rat left them.
 *
 * @param diagblk factors from d02rat.
 * @param coupblk multipliers and coupling from d02rat.
 * @param border border multipliers from d02rat (not read when q = 0).
 * @param b N doubles: the right-hand side, in the order of the equations.
 *   It is read completely before x is written, so x may be b.
 * @param n unknowns per mesh point.
 * @param np number of mesh points (read through the pointer).
 * @param p number of conditions on the left end only.
 * @param q number of mixed conditions.
 * @param rowperm row interchanges from d02rat.
 * @param colperm column interchanges from d02rat.
 * @param x N doubles, output: the solution, point by point; unchanged when
 *   fail is 1.
 * @param tdc trailing dimension of border (read through the pointer).
 * @param m not read (callers pass the allocated number of mesh points).
 * @param solvewk N doubles of workspace.
 * @param fail output: 0 on success, 1 when a diagonal element of an upper
 *   factor is exactly zero (met last block first, and within a block last
 *   row first).
 *
 * Accuracy: on the test systems (n <= 4, up to 10 points, random blocks
 * and blocks shaped like discretised problems, with and without mixed
 * conditions) the residual is below 4e-16 N (1 + max |x|) and the solution
 * agrees with a dense LU solve to 2e-13 (1 + max |x|). The border rows are
 * eliminated without pivoting: when the diagonal blocks are small against
 * their coupling, their multipliers can grow from block to block.
 */
ZOR_API void d02ras(const double diagblk[], const double coupblk[], const double border[],
                    const double b[], Integer n, const Integer *np, Integer p, Integer q,
                    const Integer rowperm[], const Integer colperm[], double x[], const Integer *tdc,
                    Integer m, double solvewk[], Integer *fail);

/**
 * d02rar: estimates the m x n Jacobian of F: R^n -> R^m on a given sparsity
 * pattern by differences, through reverse communication. Columns whose
 * patterns share no row are perturbed together. With adaptation each group
 * is differenced forwards and backwards, the central difference is kept,
 * and each increment is moved (over at most 60 sweeps) until the ratio of
 * the estimated truncation error to the estimated rounding error lies in
 * [bl, br] or the increment settles. Positions and numbers below count
 * from 1 (element k of an array is its entry k-1 in memory).
 *
 * Protocol: set *state = 1 and f0 = F(x), and call. While the routine
 * returns *state = 2 or 3, x holds a perturbed point: store F(x) in
 * w[1..m] and call again with every other argument unchanged. *state = 0
 * ends the evaluation. One evaluation runs at a time in the whole process
 * (the routine keeps its progress in static storage), so it is not
 * re-entrant.
 *
 * @param m number of functions (rows), m >= 1.
 * @param n number of variables (columns), n >= 1.
 * @param indrow the row numbers (1..m) of the pattern, column after column.
 * @param lenrow length of indrow and of fjac, at least 1.
 * @param jpntr n+1 Integers: column j's rows are indrow[jpntr[j] ..
 *   jpntr[j+1]-1]; jpntr[1] >= 1, non-decreasing, jpntr[n+1]-1 <= lenrow.
 *   Signs of jpntr[1..n] serve as flags during an evaluation and are
 *   positive again at its end.
 * @param lenjp length of jpntr, at least n+1.
 * @param h n increments: read, bounded and adapted when adapt is non-zero,
 *   and written back positive at the end; the caller keeps them for the
 *   next evaluation.
 * @param x the n variables: perturbed in place between the calls, restored
 *   at the end.
 * @param f0 F at the unperturbed x (m values).
 * @param typx typical sizes: typx[j] for column j when typx[1] > 0, else
 *   -typx[1] for every column.
 * @param bl lower bound of the error ratio (callers pass 10.0).
 * @param bu target of the error ratio (100.0).
 * @param br upper bound of the error ratio (1000.0).
 * @param u1 relative rounding level of F and x (the machine precision).
 * @param u2 relative floor of the increment against typx (the machine
 *   precision).
 * @param adapt non-zero: bound the increments to max(min(h, typ), u2 typ,
 *   u1 |x|) and adapt them; zero: one forward difference per group with h
 *   as passed.
 * @param fjac lenrow doubles, output: the Jacobian entries in the order of
 *   indrow. Columns not evaluated keep what they held.
 * @param ngrp 2n+1 Integers: the grouping. ngrp[g] is the first list
 *   position of group g (g = 1 .. groups+1, increasing) and ngrp[n+1+pos]
 *   the column at list position pos. ngrp[1] = 0 asks for the grouping to
 *   be built (greedily, in column order; columns without pattern entries
 *   join no group and are never perturbed); a built grouping is reused by
 *   later evaluations. The number of groups is read from ngrp at every
 *   start, so evaluations with different groupings may alternate.
 * @param lenng length of ngrp, at least 2n+1.
 * @param w m+n doubles: w[1..m] receives F at the perturbed point from the
 *   caller; w[m+1..m+n] is the routine's copy of x. At the end w[1] is the
 *   number of evaluations of F made and w[2] the number of groups.
 * @param lenw length of w, at least m+n.
 * @param errf n doubles of workspace: per column the largest error ratio
 *   of the current sweep.
 * @param state the request (see the protocol); any value outside 1..3, or 2
 *   or 3 when no evaluation is in progress, is answered with *state = 0 and
 *   *info = 1.
 * @param info output: 0 success; 1 bad lengths, m or n below 1, or a bad
 *   state; 2 a bad pattern (a pointer below 1, decreasing, or beyond
 *   lenrow, a row number outside 1..m) or a reused grouping that names a
 *   column outside 1..n. On 1 or 2 nothing else is changed.
 *
 * Accuracy: with adaptation, on the smooth test functions, every entry
 * (i, j) agrees with the analytic Jacobian to within 4e-10 times max(1,
 * |F_i(x)|, |J_ij|), well below the square root of the machine precision.
 */
ZOR_API void d02rar(Integer m, Integer n, const Integer indrow[], Integer lenrow, Integer jpntr[],
                    Integer lenjp, double h[], double x[], const double f0[], const double typx[],
                    double bl, double bu, double br, const double *u1, const double *u2,
                    const Integer *adapt, double fjac[], Integer ngrp[], Integer lenng, double w[],
                    Integer lenw, double errf[], Integer *state, Integer *info);

/* ---- end of the boundary-value auxiliaries ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_D02_H */
