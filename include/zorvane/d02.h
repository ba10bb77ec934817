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
 * Stiff integrator: set-ups, work arrays, error weights and norm, corrector
 * iteration and iteration matrix. These routines take no error record and
 * show no message; they report through Integer failure indicators and
 * statuses only.
 * ------------------------------------------------------------------------ */

/** Length of the tag strings of the stiff integrator's state: six
 * characters and a terminating zero. */
#define ZOR_STIFF_TAG_LEN 7

/** Machine constants and the norm of the stiff integrator, filled by the
 * integrator at the start of a problem and read by the weights, the norm
 * and the corrector. */
typedef struct {
    double eps;       /**< machine precision (x02ajc); the uround of the corrector */
    double tiny;      /**< smallest normalised number (x02amc) */
    double sqrt_tiny; /**< sqrt(tiny): root-mean-square terms not above it are set aside */
    double huge;      /**< largest finite number (x02alc) */
    double sqrt_eps;  /**< sqrt(eps) */
    double sqrt_neq;  /**< sqrt(neq): the divisor of the root-mean-square norm */
    Integer norm_kind; /**< 1 maximum norm, 2 root-mean-square norm (taken from rwork slot 48) */
} Zor_StiffConsts;

/** The state of the corrector iteration of one step (d02nmv). */
typedef struct {
    Integer task;           /**< 1 Newton with a new matrix, 2 Newton with the current one, 6 functional iteration, 3 to 5 a residual error code stored by the integrator, 0 idle */
    Integer max_corr_iters; /**< increments allowed per attempt; a negative value becomes 3, 0 accepts the prediction */
    Integer corr_count;     /**< increments done in the current attempt */
    double corr_scale;      /**< factor applied to each Newton increment (its magnitude is used; below eps means 1.0) */
    double conv_rate;       /**< estimated rate of convergence: 0.7 after a new matrix, 0 at the start of a functional iteration, else kept between attempts */
    double del;             /**< weighted norm of the latest increment */
    double del_prev;        /**< weighted norm of the previous increment (0 at the start of an attempt) */
    double del_floor;       /**< eps w: increments below it never count as growing */
    double del_limit;       /**< w / eps: a larger increment fails the attempt; w is 1 + the norm of the predicted y, divided by |h el0| for functional iteration */
    double hel0;            /**< h el0 recorded at the first turn of the attempt */
} Zor_StiffCorrector;

/** The iteration matrix P = I - h el0 J held in wkjac, and the state of its
 * formation (d02nmu, d02nmq). */
typedef struct {
    char matrix_tag[ZOR_STIFF_TAG_LEN]; /**< "NSING2" after a successful factorisation, "SINGLR" after a failed one; a solve needs "NSING2" */
    Integer jcol;           /**< 0 idle or formed, -1 factorisation failed, 1..n the column whose perturbed residual is awaited */
    Integer jac_kind;       /**< 1 matrix supplied by the caller, 0 finite differences; taken from rwork slot 37 at the first formation after d02nsc */
    int64_t pivot_offset;   /**< 0-based position of the pivots in wkjac: neqmax * neqmax */
    int64_t col_offset;     /**< 0-based position in wkjac of the difference column being formed */
    double hel0;            /**< h el0 of the latest formation */
    double sqrt_eps;        /**< sqrt(eps) as used by the latest formation */
    double r0;              /**< increment base of the latest finite-difference formation */
} Zor_StiffMatrix;

/**
 * The state of one stiff integration. The caller allocates the record and
 * keeps it unchanged between the calls of one integration; it is read and
 * written by the integrator's routines only. consts must hold the machine
 * constants and the norm kind before a routine that reads them runs, and
 * corr.corr_scale and corr.max_corr_iters the corrector's parameters (1.0
 * and 3 by default) before an attempt starts; the matrix block needs no
 * preparation (a zero tag refuses solves until a matrix is formed).
 */
typedef struct {
    Zor_StiffConsts consts;  /**< machine constants and the norm kind */
    Zor_StiffCorrector corr; /**< the corrector iteration */
    Zor_StiffMatrix matrix;  /**< the iteration matrix */
} Zor_StiffState;

/**
 * d02nvc: sets up the backward-differentiation method of the stiff
 * integrator in rwork. Writes no message and takes no error record.
 *
 * The real work array rwork (at least 50 + 4 neqmax doubles, owned by the
 * caller) holds, by 0-based slot: 0 tcrit, 1 mxstep, 2 mxhnil, 4 h0, 5
 * hmax, 6 hmin, 7 step-request flag (1.0 none; 2.0 asks the integrator to
 * take slot 8 as its next step size), 8 requested step, 9 order used, 10
 * size of the last step, 11 next step, 12 time reached, 13 tolerance scale
 * factor, 14 to 17 last step, current step, minimum and maximum step at
 * monitor returns, 18 time at which g is wanted, 19 el0, 20 method (1.0
 * BDF), 21 step first-call flag, 22 to 27 con, 28 functional iteration
 * (1.0) or not, 29 petzld in use, 30 method family, 31 maxord, 32 ny2dim,
 * 33 linear algebra (1.0 full matrix), 34 matrix first-call flag, 37 1.0
 * when the caller supplies the iteration matrix, 39 continuation flag (0.0
 * a new problem starts), 45 nwkjac, 46 expected pivot length, 48 norm (1.0
 * maximum, 2.0 root-mean-square); slots 3, 35, 36, 38, 40 to 44, 47 and 49
 * are not used. Integer quantities are held as doubles. Four vectors of
 * neqmax doubles follow: the reciprocal error weights ewt from slot 50, the
 * correction acor from 50 + neqmax, the residual resid from 50 + 2 neqmax
 * and the row weights dmask (1.0 a differential row, 0.0 an algebraic row)
 * from 50 + 3 neqmax.
 *
 * The history array ysave (neqmax x ny2dim, column-major, leading dimension
 * neqmax) holds in column j h^j y^(j) / j! at the current time; wkjac (at
 * least neqmax (neqmax + 1) doubles) holds the n x n iteration matrix
 * column-major with leading dimension n = neq from position 0 and its pivot
 * rows, as doubles, from position neqmax * neqmax.
 *
 *   neqmax  largest number of equations, >= 1.
 *   ny2dim  columns of ysave, >= maxord + 1.
 *   maxord  largest order, 1 to 5.
 *   method  read by its first character, either case: 'N' or 'D' Newton
 *           iteration, 'F' functional iteration.
 *   petzld  non-zero asks for Petzold's error test with Newton iteration.
 *   con     six step-control constants, in and out: a zero entry is
 *           replaced in the caller's array by its default 2.0, 10.0,
 *           1000.0, 1.2, 1.3, 1.4. No entry may be negative, entries 1 to 5
 *           must be at least 1.0, and con[0] <= con[1] <= con[2].
 *   tcrit, hmin, hmax, h0  critical time, step bounds (0 hmax: none) and
 *           first step (0: computed; its sign gives the direction).
 *   mxstep  steps allowed per integrator call (0 no limit).
 *   mxhnil  limit of t + h = t events; below 1 means 10.
 *   norm    read by its first character, either case: 'M' the
 *           root-mean-square norm (slot 48 = 2.0); 'A' or 'D' the maximum
 *           norm (1.0).
 *   ifail   out: 0 success, 1 some check failed (no detail). After a
 *           failure slots 20 to 27, 31 and 48 may have been written all the
 *           same and the integrator must not be started; slots 0, 1, 2, 4 to 7
 *           and 39 are written only when neqmax >= 1 and the method letter
 *           is valid.
 * A successful call sets slot 39 to 0.0, so that the next integrator call
 * starts a new problem.
 */
ZOR_API void d02nvc(Integer neqmax, Integer ny2dim, Integer maxord, const char *method, Integer petzld,
                    double con[], double tcrit, double hmin, double hmax, double h0, Integer mxstep,
                    Integer mxhnil, const char *norm, double rwork[], Integer *ifail);

/**
 * d02nvz: the common set-up behind d02nvc, with the method as a code.
 * Arguments as d02nvc, except:
 *   method_code  in and out: 2 Newton iteration, 20 functional iteration
 *           (family 2, BDF); 10 functional iteration of family 1 (largest
 *           order 12); any other code is taken as 1 (Newton, family 1) and
 *           written back. Read only when no failure is indicated so far.
 *   fail_flag  set to 1 by every failed check and never cleared, so that a
 *           failure the caller found stands.
 *   flag2   not used.
 * In this order: neqmax < 1 fails; without a failure so far slots 0, 1, 2
 * (mxhnil, or 10.0 when mxhnil < 1), 4 to 7 (7 = 1.0) and 39 (0.0) are
 * written; the norm letter sets slot 48 or fails; slots 20 and 21 = 1.0;
 * con is checked, its zero entries replaced by their defaults and stored in
 * slots 22 to 27 (con[0] whatever its value, later entries only when at
 * least 1.0); without a failure so far slots 28 to 30 and the check of
 * maxord against the family; slot 31 = maxord; ny2dim < maxord + 1 fails;
 * without a failure slot 32 = ny2dim.
 */
ZOR_API void d02nvz(Integer neqmax, Integer ny2dim, Integer maxord, Integer *method_code, Integer petzld,
                    double con[], double tcrit, double hmin, double hmax, double h0, Integer mxstep,
                    Integer mxhnil, const char *norm, double rwork[], Integer *fail_flag, Integer *flag2);

/**
 * d02nsc: sets up the full-matrix linear algebra of the stiff integrator in
 * rwork (layout under d02nvc). Writes no message and takes no error record.
 *   neq     number of equations, 1 <= neq <= neqmax.
 *   neqmax  as given to d02nvc, >= 1.
 *   jceval  read by its first character, either case: 'A' the caller
 *           supplies the iteration matrix (slot 37 = 1.0); 'N' or 'D' it is
 *           formed by finite differences (0.0). Slot 37 is written before
 *           the other checks.
 *   nwkjac  length of wkjac, >= neqmax (neqmax + 1) (formed in 64 bits).
 *   rwork   on success slots 33 and 34 = 1.0, 45 = nwkjac, 46 = 1.0.
 *   ifail   out: 0 success, 1 failure (another letter, or a size outside
 *           its range); slots 33 to 46 are then not written.
 */
ZOR_API void d02nsc(Integer neq, Integer neqmax, const char *jceval, Integer nwkjac, double rwork[],
                    Integer *ifail);

/**
 * d02nnx: the error weights of the stiff integrator. For i < *n, with
 * rtol_i = rtol[i] when itol is 3 or 4 (else rtol[0]) and atol_i = atol[i]
 * when itol is 2 or 4 (else atol[0]), ewt[i] = rtol_i |y[i]| + atol_i.
 *   ier  out: 1 when every weight is at least state->consts.tiny; the
 *        weights are then replaced by their reciprocals. Otherwise -(i + 1)
 *        for the last component i whose weight is below tiny, and ewt holds
 *        the weights themselves, not inverted.
 * state supplies tiny only.
 */
ZOR_API void d02nnx(const Integer *n, Integer itol, const double rtol[], const double atol[], const double y[],
                    double ewt[], Integer *ier, const Zor_StiffState *state);

/**
 * d02zac: the weighted norm of v[0..n-1] with the reciprocal weights
 * w[0..n-1], in the kind state->consts.norm_kind: 1 the maximum norm
 * vmax = max |w_i v_i|; 2 the root-mean-square norm vmax sqrt(sum s_i^2) /
 * sqrt(neq) of the scaled terms s_i = |(v_i / vmax) w_i|, where terms not
 * above sqrt(tiny) are left out of the sum (and if nothing is left, the
 * largest of them, times vmax, over sqrt(neq) is returned). sqrt(neq) is
 * state->consts.sqrt_neq. Returns 0 when vmax is 0 or n < 1.
 *   ifail  out: 1 when vmax >= big = sqrt(huge / 2), and big is returned;
 *          else 0.
 */
ZOR_API double d02zac(Integer n, const double v[], const double w[], Integer *ifail,
                      const Zor_StiffState *state);

/**
 * d02nnw: the first step size of a stiff integration from t towards tout,
 * written to *h only when *h is 0 on entry. With tdist = |tout - t| and w0 =
 * max(|t|, |tout|): tdist < 2 eps w0 leaves *h at 0. Otherwise tol is
 * rtol[0] (the largest rtol[i] when itol > 2); when tol <= 0 it becomes the
 * largest atol_i / |y_i| over non-zero y_i (atol_i as in d02nnx); then tol
 * is brought into [100 eps, 0.001]. With s = d02zac(n, ydot, ewt) (ewt the
 * reciprocal weights of d02nnx), h0 = min(1/sqrt(tol s^2 + 1/(tol w0^2)),
 * tdist) and *h = h0 signed as tout - t (negative when tout = t). t is
 * read only; eps is state->consts.eps.
 */
ZOR_API void d02nnw(Integer n, const double *t, double tout, double *h, const double y[], const double ydot[],
                    const double ewt[], const double rtol[], const double atol[], Integer itol,
                    const Zor_StiffState *state);

/**
 * d02nmv: one turn of the corrector iteration of a stiff step, between
 * evaluations of the residual r = g(t, y) - y' by the integrator. During a
 * step y = ysave(., 0) + acor and y' = ysave(., 1) / h + acor / (h el0) for
 * Newton iteration, and y' = ysave(., 1) / h + acor, y = ysave(., 0) + h el0
 * acor for functional iteration (ysave column-major, leading dimension
 * neqmax). Norms are d02zac with the reciprocal weights ewt; eps and tiny
 * come from state->consts, the iteration state from state->corr.
 *
 * *inln on entry:
 *   1, 2, 6  start an attempt: Newton with a new matrix, Newton with the
 *            current matrix, functional iteration. Sets the increment
 *            limits from the norm of the predicted y, the rate to 0.7 for 1,
 *            *task = *inln and *inln = 0: evaluate the residual at y, y'.
 *   3, 4, 5  a residual error code: passed back in *inln, *task = 0.
 *   any other value, normally 0: a turn with the residual (for Newton, the
 *            increment solved from it) in resid. A *task of 3 to 5 is
 *            passed back in *inln; a *task other than 1, 2, 6 gives *inln =
 *            -1. The first turn clears acor. max_corr_iters 0 accepts the
 *            prediction at once. An increment above the limit, or from the
 *            second turn on above max(0.9 del_prev, del_floor), fails the
 *            attempt before it is applied. Otherwise acor grows by
 *            corr_scale resid (Newton) or by resid in rows with dmask 1 and
 *            0.9 / (h el0) resid in rows with dmask 0 (functional
 *            iteration, the step y' <- g), and y, y' are updated.
 *            Convergence when min(1.5 rate, 1) 2.5 del (times |h el0| for
 *            functional iteration) is at most 1, except in the first turn
 *            after a new matrix or of a functional iteration.
 * *inln on return: 0 evaluate the residual again, 1 converged, 2 not
 * converged (divergence, too slow a decrease, or max_corr_iters turns), 3
 * to 5 the residual code, -1 a bad task. *task is 0 except after a return
 * of 0. h and el0 are read only.
 */
ZOR_API void d02nmv(Integer neq, double y[], double ydot[], const double ysave[], Integer neqmax,
                    const double resid[], double acor[], const double ewt[], Integer *task, Integer *inln,
                    const double *h, const double *el0, const double dmask[], Zor_StiffState *state);

/**
 * d02nmu: one turn of the formation of the iteration matrix P = I - h el0 J
 * in wkjac (column-major, leading dimension neq, pivots from position
 * neqmax * neqmax), entered with *jcol = 0 (or -1) to start. At the first
 * formation after d02nsc (rwork slot 34 = 1.0) the slot becomes 2.0 and the
 * Jacobian kind of rwork slot 37 is latched in state->matrix.jac_kind, so
 * that every problem keeps its own kind.
 *
 * Supplied matrix (kind 1): sets y = ysave(., 0), y' = ysave(., 1) / h,
 * clears the n x n matrix and returns *irevcm = 8. The caller stores
 * I - h el0 J there and calls again with *irevcm still 8: *irevcm = 0, the
 * rows are rescaled by d02nmt and P is factorised.
 *
 * Finite differences (kind 0): resid holds the residual at the predicted
 * point y = ysave(., 0), y' = ysave(., 1) / h throughout. With r0 = 1000
 * |h| eps neq ||resid|| (1 when that is 0), column j (1-based) is perturbed
 * by r = max(sqrt(eps) |y_j|, r0 / ewt_j, eps): y_j = ysave(j, 0) + r, y'_j
 * += r / (h el0), and the routine returns with *jcol = j for the residual
 * at that point in acor. On the next call, with delta = y_j - ysave(j, 0)
 * as stored, y_j and y'_j are restored and column j of P becomes, in row i,
 * (acor_i - resid_i) (dmask_i (-h el0 / delta) + (1 - dmask_i) (-1 /
 * delta)). After column n the matrix is factorised.
 *
 * Factorisation (f07ad0): *jcol = 0 and matrix_tag "NSING2", or *jcol = -1
 * and "SINGLR" when the matrix has a zero row or no usable pivot.
 * jacpvt, tn, task and inform are not used.
 */
ZOR_API void d02nmu(Integer neq, double y[], const double ysave[], Integer neqmax, const double ewt[],
                    const double acor[], const double resid[], double ydot[], double wkjac[], Integer jacpvt[],
                    Integer *jcol, double h, double el0, double *tn, Integer *task, const double dmask[],
                    double rwork[], Integer *irevcm, Integer inform[], Zor_StiffState *state);

/**
 * d02nmt: multiplies row i of the n x n column-major matrix a (leading
 * dimension lda >= n) by dmask[i] + (1 - dmask[i]) / (h el0); rows with
 * dmask[i] = 1 are left untouched, algebraic rows (dmask 0) are divided by
 * h el0.
 */
ZOR_API void d02nmt(double a[], Integer lda, Integer n, const double dmask[], double h, double el0);

/**
 * d02nmq: solves P x = b in place with the factors d02nmu left in wkjac
 * (leading dimension n, pivots from state->matrix.pivot_offset) when
 * state->matrix.matrix_tag reads "NSING2"; *ier is then the status of
 * f07ae0 (0). Otherwise *ier = -1 and b is untouched. jacpvt is not used.
 */
ZOR_API void d02nmq(const double wkjac[], const Integer jacpvt[], double b[], Integer n, Integer *ier,
                    const Zor_StiffState *state);

/* ---- end of the stiff integrator's set-ups and corrector ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_D02_H */
