/** @file
 * Chapter d02: ordinary differential equations.
 *
 * Which routine:
 * - An initial-value problem in one call: d02cjc (Adams method) or, for a
 *   stiff problem, d02ejc (backward-differentiation formulas), both with
 *   output at points the caller chooses and a stop at a zero of an event
 *   function.
 * - Runge-Kutta pairs through a record: d02pvc sets up, d02pcc integrates
 *   over a range, d02pdc step by step; d02pxc interpolates between steps,
 *   d02pwc moves the end point, d02pyc gives the cost statistics, d02pzc
 *   the global error assessment, d02ppc releases the record.
 * - The Adams method through a record, with event location: d02qwc sets
 *   up, d02qfc integrates, d02qzc interpolates, d02qyc releases the
 *   record's arrays.
 * - A stiff problem by reverse communication (the caller evaluates when
 *   asked): d02nvc and d02nsc set up, d02nmc integrates, d02xkc
 *   interpolates; d02zac is the weighted norm it measures errors in.
 * - Two-point boundary-value problems: d02gac (nonlinear, some values at
 *   each end known), d02gbc (linear with linear conditions), d02rac
 *   (general conditions, with continuation).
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
 *
 * Times far from t = 0. The Runge-Kutta suite and the Adams integrator keep
 * the point they reached as the time they started from plus the time
 * elapsed since (Zor_RKState's t_origin and t_elapsed; the Adams record's
 * internal step state), and step, compare with the caller's times (tend,
 * twant, tout, tcrit, output points) and interpolate in elapsed times, so
 * that a step finer than the spacing of t advances the integration as it
 * would from t = 0. The points reached that they report (step_state.t,
 * t_old, tcurr, d02pdc's tnow, a t returned short of tout) are the double
 * nearest origin + elapsed, rounded once, and f is evaluated at the double
 * nearest each time it needs (tend itself for the stage of a step that
 * lands on tend, which has then reached tend itself in every later
 * comparison, also where tend - tstart is not a double). A problem whose f
 * does not depend on t, integrated over a range that is a double from a
 * start t0 (t0 + range exact), takes the steps and gives the results of its
 * start at t = 0, to the bit: the oscillator y'' = -y over 8 from t0 =
 * 1.7e9, 2^40, 1e12 or -3.5e7 ends where it ends from 0. An f that depends
 * on t changes, far from t = 0, in jumps at the spacing of t, which the
 * Runge-Kutta suite's global error assessment can resolve (see d02pdc). The
 * checks of the caller's arguments (the set-up's distance of tend from
 * tstart and its acceptance of hstart, d02pwc's distance of a new end point
 * from t, d02pcc's distances of twant from tend and, with the 8(7) pair,
 * from the point returned last) and the Adams integrator's rule that it
 * stands at tcrit within 4u |tcurr| still use the precision of t itself.
 * The zero of an event function is the double nearest the zero of the
 * interpolant of the step that brackets it: from a start away from t = 0
 * the Adams event search locates it in elapsed times (g taken at the
 * double nearest each point, with y the interpolant at the point itself),
 * as d02ejc does, and y returned is the interpolant at that double. The
 * stiffness diagnosis of the Runge-Kutta suite measures the distance to
 * tend from step_state.t.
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
    double t_origin;             /**< the time the integration started from (tstart): step_state.t is the double nearest t_origin + t_elapsed */
    double t_elapsed;            /**< the point reached less t_origin: far from t = 0 it keeps the part of the time that step_state.t cannot hold */
    double t_old_elapsed;        /**< the start of the last successful step less t_origin (step_state.t_old is the double nearest t_origin plus it) */
} Zor_RKState;

/**
 * d02pvc (zor_ode_ivp_rk_setup): sets up comm for integrating y' = f(t, y),
 * y(tstart) = ystart from tstart towards tend with the pair method, by the
 * range routine (task Zor_RK_Range) or step by step (task Zor_RK_OneStep),
 * with a global error assessment when errass is 1.
 *
 * The set-up writes the check words, resets every slot of the call-state
 * table to -1 and clears comm->work before anything else: arrays of an
 * earlier set-up of the same record are not released here (call d02ppc
 * first). It allocates one work array, which d02ppc releases.
 *
 * @param[in] neq  the number of equations, >= 1.
 * @param[in] tstart  the initial point.
 * @param[in] ystart  neq values: y(tstart).
 * @param[in] tend  the end of the range; differs from tstart by at least
 *                  hmin = max(sqrt(x02amc()), min_step_frac max(|tstart|,
 *                  |tend|)).
 * @param[in] tol  the relative tolerance, 10 x02ajc() <= tol <= 0.01.
 * @param[in] thres  neq values, each >= sqrt(x02amc()): below thres[i] the
 *                   error of component i is measured absolutely.
 * @param[in] method  the pair: Zor_RK_2_3, Zor_RK_4_5 or Zor_RK_7_8 (1, 2
 *                    or 3).
 * @param[in] task  Zor_RK_Range or Zor_RK_OneStep (0 or 1).
 * @param[in] errass  1: assess the global error; 0: do not.
 * @param[in] hstart  the first step to try (its sign is ignored); 0.0, a
 *                    NaN, or a step longer than the range or shorter than
 *                    hmin lets the integrator choose it (the set-up's guess
 *                    is an eighth of the range, at least the smallest step
 *                    at the start in elapsed times, max(sqrt(x02amc()),
 *                    min_step_frac |tend - tstart|), as from tstart = 0).
 * @param[out] comm  the record set up for the suite.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked: ZE_BAD_PARAM (task not 0 or 1), ZE_INT_ARG_LT
 * (neq < 1), ZE_BAD_PARAM (errass not 0 or 1), ZE_BAD_PARAM (method not 1,
 * 2 or 3), ZE_2_REAL_ARG_EQ (tstart = tend), ZE_BAD_PARAM ("tstart" or
 * "tend" infinite), ZE_REAL_RANGE_CONS (tol outside
 * its range or NaN), ZE_REAL_ARRAY_INPUT (the first thres[i], 0-based i,
 * below sqrt(x02amc()) or NaN), ZE_ALLOC_FAIL (the work array, also when
 * its size cannot be represented), ZE_2_REAL_ARG_TOO_CLOSE (|tend - tstart|
 * below hmin, or NaN; the work array is then attached to comm). After a
 * failure the record refuses every integration call until a successful
 * set-up.
 */
ZOR_API void d02pvc(Integer neq, double tstart, const double ystart[], double tend, double tol,
                    const double thres[], Zor_RK_method method, Zor_RK_Task task,
                    Zor_Boolean errass, double hstart, Zor_RKState *comm, ZorError *fail);

/**
 * d02ppc (zor_ode_ivp_rk_free): releases the arrays of comm (the work array
 * and the interpolation workspace) and marks them released, so that every
 * later integration, reset, interpolation or error-assessment call is
 * refused until the record is set up again. Reports nothing.
 *
 * @param[in,out] comm  the record; acted on only when it holds both check
 *                      words (a null comm is ignored too).
 */
ZOR_API void d02ppc(Zor_RKState *comm);

/** @name Integration to output points, reset of the end point and interpolation of the Runge-Kutta suite
 * @{ */

/** What the interpolation routine d02pxc returns. */
typedef Integer Zor_RK_Request;
/** Values of Zor_RK_Request. */
enum {
    Zor_Sol = 0,   /**< the solution only (ywant) */
    Zor_Der = 1,   /**< the derivative only (ypwant) */
    Zor_SolDer = 2 /**< both */
};

/**
 * d02pcc (zor_ode_ivp_rk_range): integrates the problem set up in comm
 * (task Zor_RK_Range) from the point returned last (tstart on the first
 * call) to twant and returns *tgot = twant with the solution ygot[0..neq-1]
 * and its derivative ypgot[0..neq-1] there, and in ymax[0..neq-1] the
 * largest |y_i| met so far: |ystart_i| on the first call, then every step
 * point the integration passed (the one beyond twant included) and every
 * output point. ymax is only written, never read, on the first call; later
 * calls grow it. twant moves on in the direction of integration, call by
 * call, up to the set-up's tend; the call that returns tend ends the
 * problem. f is the derivative function, called with user.
 *
 * With the 3(2) and 5(4) pairs the steps go on towards tend, chosen for
 * accuracy alone, and the output comes from the interpolant of the step
 * that passed twant (d02pxc); with the 8(7) pair the end point of the
 * stepping is moved to twant (d02pwc) and a step lands on it exactly. When
 * the set-up kept no initial step, the first call limits the set-up's guess
 * to |twant - tstart| (not below hmin = max(sqrt(x02amc()), min_step_frac
 * |tend - tstart|), the smallest step at the start in elapsed times, see
 * the chapter's overview).
 *
 * @param[in] neq  the number of equations; must equal the set-up's.
 * @param[in] f  the derivative function of the problem, called with user.
 * @param[in] twant  the next output point: beyond the point returned last
 *                   in the direction of integration, and not beyond the
 *                   set-up's tend.
 * @param[out] tgot  the point reached: twant, or where the integration
 *                   stopped.
 * @param[out] ygot  neq values: the solution at *tgot.
 * @param[out] ypgot  neq values: its derivative at *tgot.
 * @param[in,out] ymax  neq values: the largest |y_i| met so far; only
 *                      written on the first call, grown on later ones.
 * @param[in,out] comm  the record set up by d02pvc with Zor_RK_Range.
 * @param[in] user  handed to f.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked, each of which makes every later call of the
 * suite refuse until a new set-up (outputs unwritten): ZE_MEMORY_FREED
 * (d02ppc released the record), ZE_PREV_CALL (a call of the suite ended
 * with a severe error, or the set-up failed), ZE_NO_SETUP, ZE_RK_INVALID_CALL
 * (set up for step-by-step integration), ZE_PREV_CALL_INI (the previous call
 * ended with ZE_RK_PDC_STEP or a global error code), ZE_NEQ (neq differs
 * from the set-up's), ZE_RK_TGOT_EQ_TEND (tend was returned already). Then,
 * also severe, with *tgot = tstart on a first call and ymax = |ystart|:
 * ZE_RK_TGOT_RANGE_TEND (twant not beyond the point returned last, a NaN, or
 * beyond tend by at least tol_a = max(sqrt(x02amc()), min_step_frac
 * max(|tend|, |twant|))), ZE_RK_TGOT_RANGE_TEND_CLOSE (beyond tend by less),
 * ZE_RK_TWANT_CLOSE_TGOT (8(7) pair: twant within max(sqrt(x02amc()),
 * min_step_frac max(|tgot|, |twant|)) of the point returned last, the bound
 * the text gives); ZE_INTERNAL_ERROR (a routine the range routine calls
 * failed unexpectedly; the outputs hold the point reached).
 *
 * Codes after which *tgot, ygot, ypgot and ymax describe the point reached,
 * short of twant: ZE_RK_PCC_METHOD (8(7) pair: so many output points that
 * the integration lost efficiency; a further call resumes), ZW_RK_TOO_MANY
 * (a warning: more than 5000 evaluations of f since the start or the last
 * such warning, the text giving the evaluations counted up to this warning;
 * a further call resumes), ZE_STIFF_PROBLEM (the problem looks stiff; a
 * further call resumes), ZE_RK_PDC_STEP (the step the error test needs is
 * too small for the precision at the point reached, also when f turned NaN
 * or infinite, whose NaN error estimate fails every step; no further call),
 * ZE_RK_PDC_GLOBAL_ERROR_T and ZE_RK_PDC_GLOBAL_ERROR_S (the global error
 * assessment broke down; no further call; far from t = 0 see d02pdc for
 * the likely cause). The statistics of d02pyc and
 * the assessment of d02pzc may be asked for between calls.
 *
 * Accuracy (measured, thresholds 1): on y' = -y, the oscillator y'' = -y
 * and y' = y cos t, forwards and backwards, 37 outputs, tol = 1e-4 and
 * 1e-8, the largest weighted error at the outputs is at most 22 tol with
 * the 3(2) pair, 3.6 tol with the 5(4) pair and 0.15 tol with the 8(7)
 * pair.
 */
ZOR_API void d02pcc(Integer neq, Zor_RKUserFn f, double twant, double *tgot, double ygot[], double ypgot[],
                    double ymax[], Zor_RKState *comm, Zor_User *user, ZorError *fail);

/**
 * d02pwc (zor_ode_ivp_rk_reset_tend): moves the end point tend of an
 * integration driven by d02pdc to tend_new. The next step call then aims at
 * tend_new; a tend already reached no longer stops it.
 *
 * @param[in] tend_new  the new end point: beyond the point reached t in the
 *                      direction of integration (further than tend, or
 *                      nearer before tend is reached), and differing from t
 *                      by at least hmin = max(sqrt(x02amc()), min_step_frac
 *                      max(|t|, |tend_new|)).
 * @param[in,out] comm  the record of the step-by-step integration.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked, each of which leaves tend unchanged and
 * makes every later call of the suite refuse until a new set-up:
 * ZE_MEMORY_FREED (d02ppc released the record), ZE_PREV_CALL (a call of the
 * suite ended with a severe error), ZE_RK_INVALID_CALL (set up for the range
 * routine), ZE_MISSING_CALL (no step since the set-up), ZE_PREV_CALL_INI
 * (the last step call ended with ZE_RK_PDC_STEP or a global error code),
 * ZE_RK_DIRECTION_POS or ZE_RK_DIRECTION_NEG (tend_new not beyond t, or
 * NaN), ZE_RK_STEP (tend_new closer to t than hmin).
 */
ZOR_API void d02pwc(double tend_new, Zor_RKState *comm, ZorError *fail);

/**
 * d02pxc (zor_ode_ivp_rk_interp): the solution and/or its derivative of
 * components 0 .. nwant-1 at twant from the interpolant of the last step
 * d02pdc took, from t_old to t.
 *
 * The 3(2) pair uses the cubic Hermite polynomial through y and y' at both
 * ends of the step (no evaluation of f); the 5(4) pair a polynomial of
 * degree 6 that needs three more evaluations of f (all neq components,
 * counted in the record's n_eval) on the first call after each step. The
 * coefficients are formed once per step and nwant, and kept in a workspace
 * of the record (comm->interp_work, grown for a larger nwant, never shrunk,
 * released by d02ppc). At twant = t the solution is y(t) exactly. The
 * polynomial is taken at the distance of twant from the step's end in
 * elapsed times (twant - t_origin - t_elapsed, formed exactly), so that far
 * from t = 0 the value is that at twant itself.
 *
 * @param[in] neq  the number of equations; must equal the set-up's.
 * @param[in] twant  the point; free: outside [t_old, t] the polynomial is
 *                   extrapolated.
 * @param[in] reqest  Zor_Sol, Zor_Der or Zor_SolDer.
 * @param[in] nwant  the number of leading components wanted,
 *                   1 <= nwant <= neq.
 * @param[out] ywant  nwant values: the solution (Zor_Sol, Zor_SolDer); not
 *                    written otherwise.
 * @param[out] ypwant  nwant values: the derivative (Zor_Der, Zor_SolDer);
 *                     not written otherwise.
 * @param[in] f  the derivative function of the problem, called with user.
 * @param[in,out] comm  the record of the step-by-step integration.
 * @param[in] user  handed to f.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked, each of which makes every later call of the
 * suite refuse until a new set-up (outputs unwritten): ZE_MEMORY_FREED,
 * ZE_PREV_CALL (a call of the suite ended with a severe error),
 * ZE_RK_INVALID_CALL (set up for the range routine and called directly),
 * ZE_MISSING_CALL (no step since the set-up), ZE_PREV_CALL_INI (the last
 * step call ended with an error or a warning), ZE_NEQ, ZE_BAD_PARAM (reqest
 * not 0, 1 or 2), ZE_2_INT_ARG_GT (nwant > neq), ZE_INT_ARG_LT (nwant < 1),
 * ZE_RK_PX_METHOD (the 8(7) pair has no interpolant), ZE_ALLOC_FAIL (the
 * workspace; a failed growth keeps the old block).
 *
 * Accuracy (measured): the 3(2) form is the cubic Hermite interpolant to
 * rounding; the error of the 5(4) interpolant at a step's midpoint falls
 * like h^6 as the step h halves (h^4 for the 3(2) pair), and inside the
 * steps of an integration (y' = -y, the oscillator, y' = y cos t; tol =
 * 1e-4 ... 1e-10) its largest weighted error is at most 1.5 times the
 * largest at the step ends. At t_old the 5(4) form returns the start
 * values to within about 1e-14 (value) and 1e-12 (derivative), relative.
 */
ZOR_API void d02pxc(Integer neq, double twant, Zor_RK_Request reqest, Integer nwant, double ywant[],
                    double ypwant[], Zor_RKUserFn f, Zor_RKState *comm, Zor_User *user, ZorError *fail);

/**
 * d02pxy: forms the coefficient vectors P0 .. P(d-2) (d the degree of the
 * pair's interpolant) of components 0 .. nwant-1 from the last step of size
 * step->h_old. 3(2) pair: the cubic Hermite coefficients. 5(4) pair: when
 * calstg is TRUE it first evaluates the three extra stages (all neq
 * components, f called with user at step->t_old + c_s h_old; d02pxc itself
 * evaluates them at the double nearest t_origin + t_old_elapsed + c_s
 * h_old); then
 * P(j-2) = h_old times the sum over the stages of r(s, j) K_s, j = 2 .. 6.
 * The 8(7) pair forms nothing.
 *
 * @param[in] f  the derivative function (5(4) pair with calstg TRUE).
 * @param[in] neq  the number of equations.
 * @param[in] nwant  the number of leading components, <= neq.
 * @param[in] y,yp  neq values: the solution and its derivative at the end
 *                  of the step.
 * @param[in] yold,ypold  neq values: the same at its start.
 * @param[in,out] stages  the stage slots, slot m at stages + (m-1) neq;
 *                        with calstg TRUE stage 9 is written into slot 7
 *                        and stage 11 into slot 1.
 * @param[in] calstg  TRUE: evaluate the three extra stages first (5(4)
 *                    pair).
 * @param[in,out] xstage  neq values: stage 10 (written with calstg TRUE).
 * @param[out] ytemp  neq values: where the stage arguments are formed.
 * @param[out] p  (d - 1) nwant values: vector k at p[k nwant].
 * @param[in] problem  not read.
 * @param[in,out] step  the step's state: h_old and t_old read; n_eval
 *                      raised by one for each extra stage.
 * @param[in] coeffs  the pair's coefficients.
 * @param[in] user  handed to f.
 */
ZOR_API void d02pxy(Zor_RKUserFn f, Integer neq, Integer nwant, const double y[], const double yp[],
                    const double yold[], const double ypold[], double stages[], Zor_Boolean calstg,
                    double xstage[], double ytemp[], double p[], const Zor_RKProblem *problem,
                    Zor_RKStepState *step, const Zor_RKCoeffs *coeffs, Zor_User *user);

/**
 * d02pxz: evaluates the interpolant at twant for components 0 .. nwant-1:
 * with sigma = (twant - t)/h_old (step's t and h_old) and d the degree,
 * ywant[i] = y[i] + sigma (h_old yp[i] + sigma (P0[i] + sigma (P1[i] + ...
 * + sigma P(d-2)[i]))) in nested form, and its derivative with respect to
 * twant.
 *
 * @param[in] y,yp  at least nwant values: the solution and its derivative
 *                  at the end of the step.
 * @param[in] p  (d - 1) nwant values: the vectors as d02pxy leaves them.
 * @param[in] twant  the point.
 * @param[in] what  's' the solution, 'd' the derivative, 'b' both.
 * @param[in] nwant  the number of leading components.
 * @param[out] ywant  nwant values (what 's' or 'b'); not written otherwise.
 * @param[out] ypwant  nwant values (what 'd' or 'b'); not written otherwise.
 * @param[in] step  the step's state (t and h_old read).
 * @param[in] coeffs  the pair's coefficients (the degree d).
 */
ZOR_API void d02pxz(const double y[], const double yp[], const double p[], double twant, char what,
                    Integer nwant, double ywant[], double ypwant[], const Zor_RKStepState *step,
                    const Zor_RKCoeffs *coeffs);

/** @} */

/** @name Step-by-step integration, stiffness diagnosis, global error assessment and statistics of the Runge-Kutta suite
 * @{ */

/**
 * d02pdc (zor_ode_ivp_rk_onestep): takes one successful step of the problem
 * set up in comm towards tend and returns the point reached, *tnow, with the
 * solution ynow[0..neq-1] and its derivative ypnow[0..neq-1] there. The
 * record must have been set up by d02pvc with task Zor_RK_OneStep (with
 * Zor_RK_Range only the range routine may call it). f is the derivative
 * function of the problem, called with user.
 *
 * The first call evaluates f at tstart and, when the set-up kept no initial
 * step, chooses it: tol^(1/(order+1)) over the largest |y'_i|/w_i of the
 * non-zero components (w_i = max(thres[i], |y_i|)), at most the set-up's
 * guess and at least hmin = max(sqrt(x02amc()), min_step_frac |tend -
 * tstart|); a first step that succeeds with room to grow more than fourfold
 * is enlarged (by at most 8) and redone. Every step controls the weighted
 * local error of the pair's lower-order formula, err <= tol with weights
 * max(thres[i], (|y_i| + |ynew_i|)/2), and propagates the higher-order
 * solution; the next step changes by a factor within [1/2, 2] (at most 1
 * after a failed attempt; the second and later failures of one call halve
 * it). A step that would stop short of tend while two would pass it is
 * shortened to half the distance; the last step lands exactly on tend. The
 * steps run in elapsed times from tstart (see the chapter's overview): the
 * distances to tend are those from the elapsed time reached, the smallest
 * step allowed is hmin = max(sqrt(x02amc()), min_step_frac max(|e|, |e +
 * h|)) with e the elapsed time, and *tnow is the double nearest tstart + e
 * (tend itself after the last step, which has then reached tend in every
 * later comparison too, also where tend - tstart is not a double). Far
 * from t = 0, where the steps are finer than the spacing of t, *tnow can
 * be tend a step or more before the step that lands on it: the last step
 * is the one after which comm->step_state.at_tend is 1, and a call after
 * it reports ZE_RK_PDC_TEND. When
 * the set-up asked for the global error assessment, every step is
 * integrated again in smaller steps and compared (see d02pzc).
 *
 * @param[in] neq  the number of equations; must equal the set-up's.
 * @param[in] f  the derivative function of the problem, called with user.
 * @param[out] tnow  the point reached.
 * @param[out] ynow  neq values: the solution at *tnow.
 * @param[out] ypnow  neq values: its derivative at *tnow.
 * @param[in,out] comm  the record set up by d02pvc with Zor_RK_OneStep;
 *                      its statistics fields (stat_*) are updated.
 * @param[in] user  handed to f.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked, each of which leaves *tnow, ynow and ypnow
 * unwritten and makes every later call of the suite refuse until a new
 * set-up: ZE_PREV_CALL (a call of the suite ended with a severe error, or
 * the set-up failed), ZE_NO_SETUP (no set-up), ZE_RK_INVALID_CALL (set up
 * for the range routine), ZE_PREV_CALL_INI (the previous call of d02pdc
 * ended with ZE_RK_PDC_STEP or a global error code), ZE_NEQ (neq differs
 * from the set-up's), ZE_MEMORY_FREED (d02ppc released the record);
 * ZE_RK_PDC_TEND (tend was reached by the previous call and not moved).
 *
 * Codes after which *tnow, ynow and ypnow hold the point reached (no step
 * taken in this call unless said): ZE_RK_PDC_POINTS (100 or more step
 * attempts, since the last such report, in calls that began where the
 * previous one ended at tend, and at least a third of the successful steps;
 * the integration may go on), ZW_RK_TOO_MANY (a warning, before any attempt
 * of a call: more than 5000 evaluations of f counted since the start or
 * the last such warning, which the text states; counting restarts, the
 * integration may go on), ZE_STIFF_PROBLEM (the stiffness diagnosis, see
 * d02pdv, found the problem stiff; the integration may go on),
 * ZE_RK_PDC_STEP (the step size the error test needs is below hmin at the
 * elapsed time reached; no further step is possible; a NaN error estimate, from
 * an f that turned NaN or infinite or a solution that overflowed, fails
 * the step like a large one, so such an f ends here), ZE_RK_PDC_GLOBAL_ERROR_T
 * and ZE_RK_PDC_GLOBAL_ERROR_S (the global error assessment broke down on
 * this step, which is taken back: the outputs hold its start, T naming it
 * as tnow, S when at most one successful step remains; no further step).
 * Far from t = 0, where the doubles near tnow are spaced more widely than
 * tol |h| (h the step taken back), the likely cause of either is f itself:
 * it is evaluated at the double nearest each time, so an f that depends on
 * t changes in jumps at that spacing, which the assessment's shorter steps
 * resolve; write f in the time elapsed since tstart and integrate from 0,
 * or use a larger tol. y' = cos t - y from t0 = 1e12
 * backwards over 8 with the 3(2) pair breaks down so at tol 1e-6 and
 * below, where from t0 = 0 it is assessed to the end; written in the time
 * s elapsed since tstart (cos(tstart + s) = cos tstart cos s - sin tstart
 * sin s) and integrated from s = 0, it is assessed to the end as well.
 * After every call on a record whose last set-up succeeded, the statistics
 * fields of comm (stat_*) hold what d02pyc returns.
 *
 * Accuracy (measured, thresholds 1): on y' = -y, the oscillator y'' = -y,
 * y' = y cos t and the Kepler orbit of eccentricity 0.5 over one period,
 * the largest weighted global error at the step ends lies between 0.007
 * tol and 55 tol for every pair and tol = 1e-3 ... 1e-10 (the 3(2) pair
 * near 1 to 50 tol, the 5(4) pair 0.01 to 55 tol, the 8(7) pair 0.007 to 6
 * tol). Against another implementation of the 3(2) pair (scipy's
 * solve_ivp RK23, rtol = atol = tol = 1e-3 ... 1e-7) on the first three
 * problems, the error at the end is 0.4 to 1.4 times and the count of
 * evaluations 1.0 to 1.4 times its own.
 */
ZOR_API void d02pdc(Integer neq, Zor_RKUserFn f, double *tnow, double ynow[], double ypnow[],
                    Zor_RKState *comm, Zor_User *user, ZorError *fail);

/**
 * d02pzc (zor_ode_ivp_rk_errass): the global error assessment of a problem
 * set up with errass = 1: rms_err[i] = sqrt(zerr_i/n_steps_ok), the
 * root-mean-square over the successful steps of the assessed error of
 * component i at the step ends (in units of the error weights, so that tol
 * is the size a controlled local error has), *max_err the largest assessed
 * weighted error of any component at any step end and *t_max_err the point
 * where it was reached. neq must equal the set-up's; rms_err has neq
 * elements.
 *
 * @param[in] neq  the number of equations; must equal the set-up's.
 * @param[out] rms_err  neq values: rms_err[i] = sqrt(zerr_i/n_steps_ok).
 * @param[out] max_err  the largest assessed weighted error.
 * @param[out] t_max_err  where *max_err was reached.
 * @param[in,out] comm  the record of the integration (its call state is
 *                      updated).
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked (each is a severe error of the suite: every
 * later call refuses until a new set-up; the outputs are not written):
 * ZE_MEMORY_FREED (d02ppc released the record), ZE_PREV_CALL (a call of the
 * suite ended with a severe error, or the set-up failed), ZE_PREV_CALL_INI
 * (this routine already answered once after the integration ended with
 * ZE_RK_PDC_STEP or a global error code), ZE_NEQ, ZE_MISSING_CALL (no step
 * call since the set-up; the text names the one-step or the range routine
 * according to the task), ZE_ERRASS_REQ (the set-up did not ask for the
 * assessment), ZE_RK_NOSTEP (no successful step).
 *
 * After the assessment broke down (ZE_RK_PDC_GLOBAL_ERROR_T or _S) the
 * values are those of the last step whose comparison was reliable; after
 * such an ending, or ZE_RK_PDC_STEP, this routine answers once more.
 *
 * Accuracy (measured): on y' = -y, the oscillator and y' = y cos t, every
 * pair and tol = 1e-3 ... 1e-10, *max_err is 0.95 to 1.5 times the largest
 * true weighted error at the step ends, and rms_err within a factor 3 of
 * the true root mean square (the tests hold factors 2 and 3).
 */
ZOR_API void d02pzc(Integer neq, double rms_err[], double *max_err, double *t_max_err, Zor_RKState *comm,
                    ZorError *fail);

/**
 * d02pyc: the cost statistics of the integration in comm: *n_eval_total,
 * the evaluations of f since the set-up (those of the global error
 * assessment included when it was asked for); *step_cost, the evaluations
 * one step costs (3, 7 or 13); *waste, the fraction of step attempts that
 * failed, n_steps_failed/(n_steps_failed + n_steps_ok), or 0.0 while at
 * most one step has succeeded; *n_steps_ok, the successful steps; *h_next,
 * the step size the integrator would try next. Checks nothing and reports
 * nothing: comm must have been set up successfully.
 *
 * @param[out] n_eval_total  the evaluations of f since the set-up.
 * @param[out] step_cost  the evaluations one step costs (3, 7 or 13).
 * @param[out] waste  the fraction of step attempts that failed.
 * @param[out] n_steps_ok  the successful steps.
 * @param[out] h_next  the step size the integrator would try next.
 * @param[in] comm  the record, set up successfully; only read.
 */
ZOR_API void d02pyc(Integer *n_eval_total, Integer *step_cost, double *waste, Integer *n_steps_ok,
                    double *h_next, Zor_RKState *comm);

/**
 * d02pdv: the stiffness diagnosis the one-step routine runs before the
 * first attempt of a call. At 10, 50, 90, ... (10 + 40k) successful steps it
 * notes whether *n_fail_stiff >= 10 and resets it to 0; at any other count
 * it does nothing. When it noted so, it recomputes the error weights as
 * max(thres[i], (|y_i| + |yold_i|)/2) and runs the test d02pdu at the point
 * reached, with the local error estimate of the last step as start vector,
 * stage slots 1 to 3 and the scratch vector of work (the array of comm,
 * whose positions the record holds) as its vectors, and h_avg the average
 * step size; max_eval is the evaluation budget the test compares the rest of
 * the integration with. A sure diagnosis of stiffness sets *outcome to 4;
 * otherwise *outcome is left alone. msg (the caller's message buffer) is not
 * written. Evaluations of f (with user) count in comm's n_eval.
 *
 * @param[in] neq  the number of equations.
 * @param[in] f  the derivative function, called with user.
 * @param[in] h_avg  the average step size.
 * @param[in,out] n_fail_stiff  the count of failed steps that hint at
 *                              stiffness; reset to 0 at the counts above.
 * @param[in] max_eval  the evaluation budget the test compares the rest of
 *                      the integration with.
 * @param[in] work  not read: the vectors are found through comm, whose
 *                  array this is.
 * @param[in,out] outcome  set to 4 on a sure diagnosis of stiffness; left
 *                         alone otherwise.
 * @param[in,out] comm  the record: weights, stage slots, scratch vector and
 *                      n_eval.
 * @param[in] user  handed to f.
 * @param[in] msg  the caller's message buffer; not written.
 */
ZOR_API void d02pdv(Integer neq, Zor_RKUserFn f, double h_avg, Integer *n_fail_stiff, Integer max_eval,
                    double work[], Integer *outcome, Zor_RKState *comm, Zor_User *user, char msg[]);

/**
 * d02pdu: the stiffness test proper at (t, y[0..neq-1]), yp = f(t, y). It
 * estimates the dominant eigenvalue of h_avg J (J the Jacobian of f at y)
 * by a power iteration on difference quotients (d02pdt), started from q0,
 * which allows for a real dominant eigenvalue (d02pdr) or a complex pair
 * (a two-term recurrence fitted over two consecutive triples of iterates,
 * roots by d02pds), with all inner products weighted by weight (d02pdq).
 *
 * Outcomes: *stif FALSE, *unsure FALSE (not stiff, sure) without any
 * evaluation when |h/h_avg| is outside [0.2, 5] or when |(tend - t)/h_avg|
 * times the cost of a step is at most max_eval; not stiff, sure, when the
 * first Rayleigh quotient is below cbrt_eps in size, when the estimate has
 * a positive real part, or when the second root is as large and in the
 * right half-plane; *unsure TRUE (no diagnosis) when y and q0 are both zero,
 * a product grows by more than 1e10, a product vanishes (no evaluation at
 * an infinite perturbation follows), the dominant pair turns more than
 * stiff_tan times its real part off the real axis, or no estimate
 * converges within stiff_iter_limit passes; otherwise sure, and *stif TRUE
 * exactly when the size of the estimate is at least 0.9 stab_radius. A
 * pass whose first fit is singular ends there and the next pass starts
 * from its second product. q0 is overwritten (normalised iterates); q1,
 * q2, q3 and vtemp are workspace of neq elements. Evaluations of f count
 * in comm's n_eval.
 *
 * @param[in] neq  the number of equations.
 * @param[in] f  the derivative function, called with user.
 * @param[in] t  the point.
 * @param[in] y  neq values: the solution at t.
 * @param[in] h  the current step size.
 * @param[in] h_avg  the average step size.
 * @param[in] tend  the end of the range.
 * @param[in] max_eval  the evaluation budget of the rest of the
 *                      integration.
 * @param[in] weight  neq values: the error weights of the inner products.
 * @param[in] yp  neq values: f(t, y).
 * @param[in,out] q0  neq values: the start vector; overwritten by the
 *                    normalised iterates.
 * @param[out] unsure  TRUE: no diagnosis.
 * @param[out] stif  TRUE: stiff (meaningful when *unsure is FALSE).
 * @param[out] q1,q2,q3,vtemp  neq values each of workspace.
 * @param[in,out] comm  the record (its constants read, n_eval raised).
 * @param[in] user  handed to f.
 */
ZOR_API void d02pdu(Integer neq, Zor_RKUserFn f, double t, const double y[], double h, double h_avg,
                    double tend, Integer max_eval, const double weight[], const double yp[], double q0[],
                    Zor_Boolean *unsure, Zor_Boolean *stif, double q1[], double q2[], double q3[],
                    double vtemp[], Zor_RKState *comm, Zor_User *user);

/**
 * d02pdt: one difference-quotient product z = (f(t, y + s q) - yp) h_avg/s,
 * an approximation of h_avg J q, with s = scale/sqrt(qq) (qq = <q, q>, which
 * must be positive) so that the perturbation has weighted norm scale;
 * vtemp receives y + s q. *zz = <z, z>, weighted by weight. One evaluation
 * of f (with user), counted in comm's n_eval.
 *
 * @param[in] neq  the number of equations.
 * @param[in] q  neq values: the direction.
 * @param[in] h_avg  the average step size.
 * @param[in] t  the point.
 * @param[in] y  neq values: the solution at t.
 * @param[in] f  the derivative function, called with user.
 * @param[in] yp  neq values: f(t, y).
 * @param[in] weight  neq values: the weights of the inner products.
 * @param[in] scale  the weighted norm of the perturbation.
 * @param[in] qq  <q, q>, > 0.
 * @param[out] z  neq values: the product.
 * @param[out] zz  <z, z>.
 * @param[out] vtemp  neq values: y + s q.
 * @param[in,out] comm  the record (n_eval raised by one).
 * @param[in] user  handed to f.
 */
ZOR_API void d02pdt(Integer neq, const double q[], double h_avg, double t, const double y[], Zor_RKUserFn f,
                    const double yp[], const double weight[], double scale, double qq, double z[], double *zz,
                    double vtemp[], Zor_RKState *comm, Zor_User *user);

/**
 * d02pdq: the weighted inner product of u[0..n-1] and v[0..n-1], the sum of
 * (u_i/weight_i)(v_i/weight_i) in increasing i (0.0 for n < 1).
 *
 * @param[in] u,v  n values each.
 * @param[in] weight  n values, non-zero.
 * @param[in] n  the length.
 */
ZOR_API double d02pdq(const double u[], const double v[], const double weight[], Integer n);

/**
 * d02pdr: the real-eigenvalue test for an iterate u and its product w: from
 * ww = <w, w>, uw = <u, w> and uu = <u, u> (uu > 0) the Rayleigh quotient
 * r = uw/uu and *rho = |r|. *converged is TRUE when w is parallel to u to
 * within 1e-6 (det = uu ww - uw^2 is 0 or |det/uu| <= 1e-6 ww) and r moved
 * by at most 0.001 *rho from *rold; then *root1 = (r, 0) and *root2 =
 * (0, 0), otherwise the roots are not written. *rold becomes r.
 *
 * @param[in] ww  <w, w>.
 * @param[in] uw  <u, w>.
 * @param[in] uu  <u, u>, > 0.
 * @param[in,out] rold  the previous quotient on entry; r on return.
 * @param[out] rho  |r|.
 * @param[out] root1,root2  (r, 0) and (0, 0) when converged; not written
 *                          otherwise.
 * @param[out] converged  TRUE when the test above passes.
 */
ZOR_API void d02pdr(double ww, double uw, double uu, double *rold, double *rho, Complex *root1, Complex *root2,
                    Zor_Boolean *converged);

/**
 * d02pds: the roots of z^2 + alpha z + beta. Real roots: *root1 is the one
 * of larger size (formed without cancellation) and *root2 = beta/root1;
 * a double root is returned twice; complex roots: *root1 = (-alpha/2,
 * sqrt(beta - alpha^2/4)) and *root2 its conjugate.
 *
 * @param[in] alpha,beta  the coefficients.
 * @param[out] root1,root2  the roots as above.
 */
ZOR_API void d02pds(double alpha, double beta, Complex *root1, Complex *root2);

/**
 * d02pdw: the global error assessment of the step just accepted, from
 * t - h_old to t (comm's step state; the sub-steps run in elapsed times
 * from comm->t_elapsed - h_old to comm->t_elapsed, as the main steps do). The secondary solution zy (derivative
 * zyp), which runs alongside the main one, is advanced over the step by
 * n_secondary steps of size h_old/n_secondary with the same pair, the error
 * of each measured with the weights of the main step and tolerance
 * tol/n_secondary (zynew, zerrest and the stage slots zstages are its
 * workspace; evaluations count in gerr.n_eval_secondary). The assessment
 * breaks down, *outcome := 6 with gerr.max_err, gerr.t_max_err and zerr
 * left as they were (zy may have moved on), when the sub-steps are below
 * the smallest step the precision allows at the elapsed time,
 * when a sub-step's error reaches tol/n_secondary, when two sub-steps have
 * errors above tol/10, or when the largest weighted difference |zy_i -
 * y_i|/weight_i, taken together with gerr.max_err, exceeds 0.1. Otherwise
 * gerr.max_err and gerr.t_max_err take that largest difference (when it
 * grew) and where, zerr_i grows by the squared weighted difference of
 * component i, and *outcome is left alone. weight is read only; y is the
 * main solution at t.
 *
 * @param[in] f  the derivative function, called with user.
 * @param[in] neq  the number of equations.
 * @param[in] y  neq values: the main solution at t.
 * @param[in] tol  the tolerance of the main integration.
 * @param[in] weight  neq values: the weights of the main step (read only).
 * @param[in,out] zy,zyp  neq values each: the secondary solution and its
 *                        derivative, advanced over the step.
 * @param[in,out] zerr  neq values: the sums of squared weighted
 *                      differences, grown per component.
 * @param[out] zynew,zerrest  neq values each of workspace.
 * @param[out] zstages  the stage slots of the secondary steps (workspace).
 * @param[in,out] outcome  set to 6 when the assessment breaks down; left
 *                         alone otherwise.
 * @param[in,out] comm  the record: step state read, gerr updated.
 * @param[in] user  handed to f.
 */
ZOR_API void d02pdw(Zor_RKUserFn f, Integer neq, const double y[], double tol, double weight[], double zy[],
                    double zyp[], double zerr[], double zynew[], double zerrest[], double zstages[],
                    Integer *outcome, Zor_RKState *comm, Zor_User *user);

/** @} */

/** @name Auxiliaries of the Runge-Kutta suite
 *
 * They check nothing and report nothing; the suite calls them with a record
 * it has set up.
 * @{ */

/**
 * d02pdm: the call-state table of comm. A record without both check words
 * first has all eight slots reset to -1. The slot is that of the routine
 * whose code is name ("d02pvc", "d02pcc", "d02pyc", "d02pzc", "d02pdc",
 * "d02pxc", "d02pwc" or "d02ppc"). With ask 0 it stores *state in the slot;
 * -1 stored for "d02pvc" resets all eight slots. With ask non-zero it sets
 * *state to 1 when any slot holds 1 (a severe error), else to the slot's
 * value. Any other name (null included) records nothing, and a query with
 * it answers 1 when a slot holds 1, else -1.
 *
 * @param[in] ask  0: store; non-zero: query.
 * @param[in] name  the routine's code, or null.
 * @param[in,out] state  the value stored (ask 0) or the answer (ask
 *                       non-zero).
 * @param[in,out] comm  the record whose table is used.
 */
ZOR_API void d02pdm(Integer ask, const char *name, Integer *state, Zor_RKState *comm);

/**
 * d02pdp: records the outcome *outcome of the routine whose code is name in
 * the call-state table (d02pdm with ask 0), then replaces a negative
 * *outcome by 0 and copies it to *out.
 *
 * @param[in,out] outcome  the outcome; a negative value becomes 0.
 * @param[in] name  the routine's code.
 * @param[out] out  the outcome after that replacement.
 * @param[in,out] comm  the record whose table is used.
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
 *
 * @param[in] method_no  the pair, 1 to 3.
 * @param[out] n_slots  the number of stage slots (3, 7 or 9; 0 for another
 *                      method_no).
 * @param[out] needs_stages  1 for the 5(4) pair, else 0.
 * @param[in,out] coeffs  the pair's coefficients; entries it does not
 *                        define are left as they were.
 * @param[in,out] consts  the constants derived from them.
 * @param[in] mach  the machine constants (round_off read).
 */
ZOR_API void d02pvz(Integer method_no, Integer *n_slots, Integer *needs_stages, Zor_RKCoeffs *coeffs,
                    Zor_RKMethodConsts *consts, const Zor_RKMachConsts *mach);

/**
 * d02pvy: fills the machine constants: eps = x02ajc(), min_normal =
 * x02amc(), round_off = 10 eps, sqrt_eps, cbrt_eps = pow(eps,
 * 0.3333333333333333) and sqrt_min_normal.
 *
 * @param[out] mach  the record filled.
 */
ZOR_API void d02pvy(Zor_RKMachConsts *mach);

/**
 * d02pvx: *eps = x02ajc() and *min_normal = x02amc().
 *
 * @param[out] eps  x02ajc().
 * @param[out] min_normal  x02amc().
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
 * the non-zero A(k,j) K_j), formed in errest and ynew; t is an elapsed
 * time from comm->t_origin (the suite passes comm->t_elapsed, or a
 * sub-step's start), and stage k is evaluated at the double nearest
 * t_origin + (t + c_k h), or at tend exactly when main, step_state.at_tend
 * and c_k = 1.0. With the 5(4) pair the early error estimate (d02pdx) is formed when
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
 *
 * @param[in] f  the derivative function, called with user.
 * @param[in] neq  the number of equations.
 * @param[in] t  the start of the step as an elapsed time from
 *               comm->t_origin.
 * @param[in] y  neq values: the solution at t.
 * @param[in] yp  neq values: the derivative at t (stage 1).
 * @param[in,out] stages  stage slot 1 (slot m at stages + (m-1) neq); the
 *                        stages evaluated are written into the slots.
 * @param[in] tol  the tolerance.
 * @param[in,out] h  the step size; cut by the on-scale test while in the
 *                   first phase.
 * @param[in,out] weight  neq values: the error weights; written when main,
 *                        read as given otherwise.
 * @param[out] ynew  neq values: the propagated solution.
 * @param[out] errest  neq values: the local error estimate.
 * @param[out] err  the largest |errest[i]/weight[i]| (or the early
 *                  estimate when the attempt ended there).
 * @param[in] main  TRUE for the integration itself, FALSE for the secondary
 *                  integration of the error assessment.
 * @param[in] hmin  the smallest step the precision allows.
 * @param[in] thres  neq values: the thresholds of the weights.
 * @param[in,out] first_phase  TRUE while the on-scale test runs; cleared
 *                             as described above.
 * @param[in,out] comm  the record of the pair (step_state or gerr counts).
 * @param[in] user  handed to f.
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
 *
 * @param[in] neq  the number of equations.
 * @param[in] y  neq values: the solution at the start of the step.
 * @param[in] yp  neq values: its derivative.
 * @param[in] h  the step size.
 * @param[in] ystage  neq values: the argument of stage 7.
 * @param[in] stages  the stage slots, slot 1 first.
 * @param[in] thres  neq values (read when main).
 * @param[out] err  the estimate.
 * @param[in] main  TRUE: weights from thres, y and ystage; FALSE: weight.
 * @param[in] weight  neq values (read when main is FALSE).
 * @param[in] coeffs  the pair's coefficients.
 */
ZOR_API void d02pdx(Integer neq, const double y[], const double yp[], double h, const double ystage[],
                    const double stages[], const double thres[], double *err, Zor_Boolean main,
                    const double weight[], const Zor_RKCoeffs *coeffs);

/**
 * d02pdy: the on-scale test of the first step. From the stage just
 * evaluated (argument ystage at tstage, derivative ypstage) and the start
 * (y at t, derivative yp) it estimates how |*h| times the problem's
 * Lipschitz constant (the problem taken in autonomous form, t weighted by
 * |tend - t|; t and tstage are elapsed times from comm->t_origin, as d02pdz
 * passes them, and tend is taken at its elapsed time) compares with the pair's stability radius. The weights are
 * first enlarged in place to max(weight[i], |ystage[i]|). When the argument
 * difference is significant (above round_off times the larger scaled norm
 * of y and ystage) and |h| L exceeds the radius, *h is scaled by
 * max(1/8, min(radius/(|h| L), 1/2)) and *cut is TRUE; otherwise *cut is
 * FALSE and *h is unchanged. neq and the constants come from comm.
 *
 * @param[in] t  the start point (an elapsed time from comm->t_origin).
 * @param[in] y,yp  the solution and its derivative at t.
 * @param[in] tstage  the stage's point (an elapsed time likewise).
 * @param[in] ystage,ypstage  the stage's argument and derivative.
 * @param[in,out] h  the step size; scaled when cut.
 * @param[in,out] weight  the weights, enlarged in place to max(weight[i],
 *                        |ystage[i]|).
 * @param[out] cut  TRUE when *h was scaled.
 * @param[in] comm  the record (neq, tend and the constants read).
 */
ZOR_API void d02pdy(double t, const double y[], const double yp[], double tstage, const double ystage[],
                    const double ypstage[], double *h, double weight[], Zor_Boolean *cut,
                    Zor_RKState *comm);

/** @} */

/** @name Auxiliaries of the two-point boundary-value solvers
 *
 * The almost block-diagonal linear solver and the adaptive difference
 * Jacobian. They check no arguments, allocate nothing and report only
 * through their own Integer indicator (no error record, no message).
 * @{ */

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

/** @} */

/** @name The Newton layer of the two-point boundary-value solvers
 *
 * The damped Newton iteration on a fixed mesh (d02rav) and the Newton matrix
 * with its factorisation and solve (d02rau).
 *
 * The discrete problem has n unknowns per mesh point x_1 < ... < x_np
 * (N = n np unknowns, point by point: unknown (k-1)n + j is y_j(x_k), all
 * counted from 1) and N equations in this order (p = numbeg, q = nummix):
 * the p conditions on the left end only; for every interval k = 1..np-1
 * and component i the trapezoidal relation
 *   G_k,i = y_i(x_k+1) - y_i(x_k) - (h_k/2)(f_i(x_k, y_k) + f_i(x_k+1, y_k+1))
 *           - corr_k,i
 * with h_k = hmesh[k-1] and the deferred correction corr_k,i =
 * corr[(k-1)n + i-1]; then the q mixed conditions and the n-p-q conditions
 * on the right end only. The solution array y holds component j at point
 * k in y[(j-1) m + k-1] (n rows of stride m); every callback receives the
 * values of one point as a contiguous vector.
 *
 * The problem kinds: 1 linear, f = F(x) y + g(x) with the conditions
 * Ga y(x_1) + Gb y(x_np) = gam (callbacks fcnf, fcng); 2 known end values
 * (callback fcnk; the value of component j at the left end is known when
 * v[2(j-1)] is 0.0, at the right end when v[2(j-1)+1] is 0.0, and then
 * equals u[2(j-1)] or u[2(j-1)+1]); 3 general conditions g(eps, ya, yb)
 * with the caller's Jacobians jacobf and jacobg (callbacks fcn, g); 4 the
 * same without them (Jacobians by differences, d02rar). Kinds 2 and 4 use
 * the difference-Jacobian data: yscale (n typical sizes), dyinc (n
 * increments, adapted and kept), the full n x n pattern irow (n^2 row
 * numbers, column after column) and icolp (n+1 column pointers), and the
 * grouping igrp (2n+1 Integers, first entry 0 to have it built). Neither
 * routine checks its arguments; neither reports through an error record.
 * @{ */

/** f(x, y) of a problem with known end values (kind 2): store f in
 * f[0..neq-1]; y holds the values at one mesh point and is not changed. */
typedef void (*Zor_BvpFcnFn)(Integer neq, double x, const double y[], double f[], Zor_User *user);

/** A function of x, the continuation parameter eps and the values y at
 * one mesh point (kinds 3 and 4): the right-hand side f (neq values), its
 * Jacobian df/dy (neq x neq, row-major, row i the derivatives of f_i) or
 * its derivative with respect to eps (neq values). y is not changed. */
typedef void (*Zor_BvpEpsFn)(Integer neq, double x, double eps, const double y[], double out[],
                             Zor_User *user);

/** The boundary conditions g(eps, ya, yb) (neq residuals: the conditions
 * on the left end only first, then the mixed ones, then those on the
 * right end only), or their derivative with respect to eps; ya and yb are
 * the values at the two ends and are not changed. */
typedef void (*Zor_BvpCondFn)(Integer neq, double eps, const double ya[], const double yb[], double out[],
                              Zor_User *user);

/** The Jacobians of the boundary conditions: ga = dg/dya and gb = dg/dyb,
 * each neq x neq row-major (row i for condition i). Both arrive cleared,
 * so only the non-zero entries need to be stored. */
typedef void (*Zor_BvpCondJacFn)(Integer neq, double eps, const double ya[], const double yb[], double ga[],
                                 double gb[], Zor_User *user);

/** A coefficient of the linear problem (kind 1) at x: the matrix F(x)
 * (neq x neq, row-major) or the vector g(x) (neq values). The array
 * arrives cleared, so only the non-zero entries need to be stored. */
typedef void (*Zor_BvpLinearFn)(Integer neq, double x, double out[], Zor_User *user);

/**
 * d02rav: solves the discrete boundary-value equations on a fixed mesh,
 * for a fixed correction corr and a fixed eps, by a damped Newton
 * iteration. Each pass evaluates f at every point into fval and the
 * conditions into bcres, stores -F in defect and phi = |F|^2 (summed per
 * group with scaling: the left conditions, each interval, the remaining
 * conditions). At the first pass with eps exactly 0.0 or 1.0 a Newton step
 * is taken at once; otherwise the iteration has converged when |F| <=
 * *toln. A Newton step is taken while phi decreases by at least half the
 * decrease the last step predicted (at most 15 steps; on a correction
 * level above 0 the first step is always accepted). A Newton correction
 * that disagrees with the gradient A^T(-F) is replaced by the gradient
 * (steepest descent). A step that does not decrease phi enough is halved,
 * down to 1/256, while the halving keeps reducing phi; no halving is done
 * with *reuse set or for kind 1.
 *
 * @param n unknowns per mesh point, n >= 1.
 * @param np number of mesh points, np >= 2 (read through the pointer).
 * @param numbeg p, conditions on the left end only, 0 <= p < n.
 * @param nummix q, mixed conditions, 0 <= q <= n - p.
 * @param bcres n doubles, output: the condition residuals at the final
 *   point.
 * @param ga n x n, row-major: kind 1 the matrix of the conditions on the
 *   left-end values (read); kinds 2 to 4 dg/dya, written by d02rau.
 * @param gb n x n like ga for the right-end values.
 * @param x the np mesh points, increasing.
 * @param y n rows of stride m: the approximation on entry, the solution on
 *   return (see the statuses).
 * @param nrowy number of rows of y (n).
 * @param diagblk,coupblk np blocks of n x n (N x n each, row-major): the
 *   Newton matrix and, on return, the factors of its last build (d02rat).
 * @param border n rows of trailing dimension *tdc: the mixed rows of the
 *   matrix and their multipliers.
 * @param fcnk f of kind 2 (otherwise not called; may be null).
 * @param g the conditions of kinds 3 and 4.
 * @param fcn f of kinds 3 and 4.
 * @param fcnf F(x) of kind 1; null stands for F = 0.
 * @param fcng g(x) of kind 1; null stands for g = 0.
 * @param jacobf df/dy of kind 3.
 * @param jacobg dg/dya and dg/dyb of kind 3.
 * @param fbuf n x n doubles: F(x) of kind 1 (cleared before every call).
 * @param gbuf n doubles: g(x) of kind 1 (cleared before every call).
 * @param gam n doubles: the right-hand side of the conditions of kind 1.
 * @param u 2n doubles: the end values of kind 2.
 * @param v 2n doubles: the flags of kind 2 (0.0 = known).
 * @param status in/out: left unchanged on convergence; otherwise 3 no
 *   convergence (the residual did not decrease enough and is above 100
 *   *toln, or the Newton matrix was exactly singular; y is the last point
 *   evaluated), 4 the iteration stalled within 100 *toln (y moved back by
 *   the last step applied), 6 the difference Jacobian failed, 8 a
 *   condition does not depend on ya or yb at all (kinds 3, 4), 10
 *   allocation failure.
 * @param toln the tolerance on the Euclidean norm of F.
 * @param rowperm,colperm N Integers each: the interchanges of the factors.
 * @param rhs N doubles: the Newton correction (cleared at entry).
 * @param defect N doubles, output: -F at the last point evaluated.
 * @param tdc trailing dimension of border, at least N.
 * @param m row stride of y, m >= np.
 * @param n2 not read.
 * @param fval N doubles, output: f at every mesh point, point by point.
 * @param hmesh np-1 interval lengths x_k+1 - x_k.
 * @param corr N doubles: the deferred correction per interval.
 * @param grad N doubles: the gradient A^T(-F) (kinds 2 to 4; kind 1 does
 *   not touch it).
 * @param factwk 2n^2 doubles: work of the factorisation.
 * @param permwk n Integers: work of the factorisation.
 * @param solvewk N doubles: work of the solve and of the differences.
 * @param reserved1 not read.
 * @param reserved2 not read.
 * @param kind the problem kind, 1 to 4.
 * @param eps the continuation parameter (kinds 3 and 4).
 * @param level the deferred-correction level (read only).
 * @param nit output: the number of Newton steps taken.
 * @param reuse in/out: non-zero means the factors in the matrix sections
 *   are used unchanged (no new Jacobians); set to 1 when the call ends by
 *   convergence or with status 4 and eps >= 1.
 * @param yscale,igrp,lenigrp,dyinc,irow,icolp,lenicolp the
 *   difference-Jacobian data of kinds 2 and 4 (lenigrp = 2n+1, lenicolp =
 *   n+1).
 * @param user passed unchanged to every callback.
 */
ZOR_API void d02rav(Integer n, const Integer *np, Integer numbeg, Integer nummix, double bcres[], double ga[],
                    double gb[], const double x[], double y[], Integer nrowy, double diagblk[],
                    double coupblk[], double border[], Zor_BvpFcnFn fcnk, Zor_BvpCondFn g,
                    Zor_BvpEpsFn fcn, Zor_BvpLinearFn fcnf, Zor_BvpLinearFn fcng, Zor_BvpEpsFn jacobf,
                    Zor_BvpCondJacFn jacobg, double fbuf[], double gbuf[], const double gam[],
                    const double u[], const double v[], Integer *status, const double *toln,
                    Integer rowperm[], Integer colperm[], double rhs[], double defect[], Integer *tdc,
                    Integer m, const Integer *n2, double fval[], const double hmesh[], const double corr[],
                    double grad[], double factwk[], Integer permwk[], double solvewk[], Integer reserved1,
                    Integer reserved2, const Integer *kind, const double *eps, const Integer *level,
                    Integer *nit, Integer *reuse, const double yscale[], Integer igrp[], Integer lenigrp,
                    double dyinc[], const Integer irow[], Integer icolp[], Integer lenicolp, Zor_User *user);

/**
 * d02rau: with *reuse = 0 builds the Newton matrix A of the discrete
 * equations at the point y (fval and bcres hold f and the conditions
 * there), writes grad = A^T b (kinds 2 to 4) from the unfactorised
 * matrix, factorises A with d02rat and solves A dx = b with d02ras; with
 * *reuse non-zero it only solves with the factors in place. The Jacobians
 * J_k = df/dy at every point come from fcnf (kind 1), jacobf (kind 3) or
 * central differences of f with adapted increments (kinds 2 and 4; y holds
 * the perturbed values while f runs); the condition Jacobians, formed
 * during the pass for the first point, from the flags v (kind 2), jacobg
 * (kind 3) or differences of g (kind 4). Every buffer a callback fills is
 * cleared before the call.
 *
 * Placement (blocks, rows counted from 1; half = h_k/2, e_i the i-th unit
 * row): diagblk block 1 rows 1..p = ga rows 1..p; for every interval k,
 * diagblk block k rows p+i = -half J_k row i - e_i and coupblk block k rows
 * p+i = -half J_k+1 row i + e_i (i = 1..n-p), diagblk block k+1 rows i =
 * -half J_k+1 row n-p+i + e_n-p+i and coupblk block k rows i = -half J_k
 * row n-p+i - e_n-p+i (i = 1..p); diagblk block np rows p+1..n = gb rows
 * p+1..n; border row l, columns 1..n = ga row p+l (l = 1..q).
 *
 * @param n unknowns per mesh point, n >= 1.
 * @param np number of mesh points, np >= 2 (read through the pointer).
 * @param numbeg p, conditions on the left end only, 0 <= p < n.
 * @param nummix q, mixed conditions, 0 <= q <= n - p.
 * @param x the np mesh points.
 * @param y n rows of stride m: the point at which the matrix is built; a
 *   difference callback sees the perturbed values in it, restored after.
 * @param nrowy number of rows of y (n).
 * @param fcnk f of kind 2.
 * @param g the conditions of kind 4.
 * @param fcn f of kind 4.
 * @param jacobg dg/dya and dg/dyb of kind 3.
 * @param jacobf df/dy of kind 3.
 * @param v 2n flags of kind 2 (0.0 = known value).
 * @param fcnf F(x) of kind 1; null stands for F = 0.
 * @param ga,gb n x n row-major: read in kind 1 (the condition matrices);
 *   written in kinds 2 to 4 (dg/dya, dg/dyb).
 * @param diagblk,coupblk,border the Newton matrix in the block solver's
 *   storage (see d02rat), and on return its factors.
 * @param reuse non-zero: solve only.
 * @param fail output: 1 when d02rat or d02ras met an exactly singular
 *   matrix (dx is then not written), else 0.
 * @param dx N doubles, output: the solution.
 * @param b N doubles: the right-hand side; it may be dx itself.
 * @param rowperm,colperm N Integers each: the interchanges of the factors.
 * @param kind the problem kind, 1 to 4.
 * @param tdc trailing dimension of border, at least N.
 * @param m row stride of y; passed on to d02ras.
 * @param n2 not read.
 * @param hmesh np-1 interval lengths.
 * @param grad N doubles, output (kinds 2 to 4, built matrix only): A^T b.
 * @param factwk,permwk,solvewk work of the factorisation, the solve and
 *   the differences (2n^2 doubles, n Integers, N doubles).
 * @param eps the continuation parameter (kinds 3 and 4).
 * @param yscale,igrp,lenigrp,dyinc,irow,icolp,lenicolp the
 *   difference-Jacobian data of kinds 2 and 4, as for d02rav.
 * @param fval N doubles: f at every point of y (base values of the
 *   differences).
 * @param bcres n doubles: the conditions at y (base values of the
 *   differences of kind 4).
 * @param user passed unchanged to every callback.
 * @param status output, changed only on failure: 6 the difference
 *   Jacobian failed, 8 a condition row of ga, gb is exactly zero (rows
 *   1..p in ga, rows p+1..p+q in both, the rest in gb; kinds 3 and 4), 10
 *   allocation failure. Nothing is solved then.
 * @param reserved not read.
 */
ZOR_API void d02rau(Integer n, const Integer *np, Integer numbeg, Integer nummix, const double x[], double y[],
                    Integer nrowy, Zor_BvpFcnFn fcnk, Zor_BvpCondFn g, Zor_BvpEpsFn fcn,
                    Zor_BvpCondJacFn jacobg, Zor_BvpEpsFn jacobf, const double v[], Zor_BvpLinearFn fcnf,
                    double ga[], double gb[], double diagblk[], double coupblk[], double border[],
                    const Integer *reuse, Integer *fail, Integer rowperm[], Integer colperm[], double dx[],
                    const double b[], const Integer *kind, Integer *tdc, Integer m, const Integer *n2,
                    const double hmesh[], double grad[], double factwk[], Integer permwk[],
                    double solvewk[], const double *eps, const double yscale[], Integer igrp[],
                    Integer lenigrp, double dyinc[], const Integer irow[], Integer icolp[], Integer lenicolp,
                    const double fval[], const double bcres[], Integer *status, Integer reserved,
                    Zor_User *user);

/** @} */

/** @name The finite-difference core of the boundary-value solvers
 *
 * The trapezoidal rule on a mesh with deferred corrections of rising order,
 * an error estimate, mesh refinement and continuation in eps (d02ray), and
 * its two auxiliaries, the weights of an m-point formula (d02raw) and the
 * truncation-error estimate per interval (d02rax). Points, intervals and
 * weights below count from 1 (item q of an array is its entry q-1).
 * @{ */

/**
 * d02raw: the weights w[1..m] of an m-point formula on the mesh points
 * i-s+1 .. i-s+m evaluated at t: with h = x_(i+1) - x_i and z_q =
 * (x_(i-s+q) - t)/h, w solves sum_q w_q z_q^(r-1) = coef_r (r = 1..m) by
 * the Bjorck-Pereyra algorithm. Then sum_q w_q phi(x_(i-s+q)) approximates
 * sum_r coef_r h^(r-1) phi^(r-1)(t)/(r-1)!; with coef the first unit vector
 * it is the value at t of the polynomial interpolating phi at the m
 * points. The points must be distinct. Checks nothing.
 *
 * @param i the interval whose length scales the abscissae (read through
 *   the pointer), 1 <= i < number of points.
 * @param m number of points (read through the pointer), m >= 1.
 * @param s place of point i in the stencil (read through the pointer);
 *   the points i-s+1 .. i-s+m must exist.
 * @param w m doubles, output: the weights.
 * @param coef m doubles: the right-hand side.
 * @param x the mesh.
 * @param mnp length of x (not read).
 * @param t where the formula is evaluated.
 * @param z m doubles, output: the scaled abscissae z_q.
 */
ZOR_API void d02raw(const Integer *i, const Integer *m, const Integer *s, double w[], const double coef[],
                    const double x[], Integer mnp, double t, double z[]);

/**
 * d02rax: for each of the nint intervals of the mesh x (nint+1 points),
 * the combination of fvals over m = step k + first mesh points whose
 * weights d02raw computes with right-hand side coef at the interval
 * midpoint t_i. With half = m div 2, the intervals 1 .. half-1 use the
 * first m points, the intervals half .. nint+1-m+half the m points from
 * point i-half+1, the rest the last m points. With coef the expansion of
 * the trapezoidal rule's truncation error this is, per interval, the
 * level-k estimate sum_(j<=k) -(2j/(2j+1)!) (h_i/2)^(2j) y^(2j+1)(t_i) of
 * the error divided by h_i, from the values f = y'.
 *
 * @param k the level, k >= 1.
 * @param step points per level, step >= 1.
 * @param first points at level 0; coef[1..first] are cleared first.
 * @param nint number of intervals.
 * @param n components per point.
 * @param coef at least m doubles: the right-hand side of the weights;
 *   its first `first` entries are cleared when anything is computed.
 * @param x the nint+1 mesh points.
 * @param mnp length of x (passed on to d02raw).
 * @param fvals the values at the points, n per point (point by point).
 * @param out n nint doubles, output: entry (i-1)n + j for interval i and
 *   component j.
 * @param nout length of out (not read).
 * @param wz m doubles of work (scaled abscissae).
 * @param ww m doubles of work (weights).
 * @param flag output: 0 computed; 1 nothing computed (and coef, out
 *   unchanged) because k < 1, step < 1 or (nint+1-first) div step < k.
 */
ZOR_API void d02rax(Integer k, Integer step, Integer first, Integer nint, Integer n, double coef[],
                    const double x[], Integer mnp, const double fvals[], double out[], const Integer *nout,
                    double wz[], double ww[], Integer *flag);

/**
 * d02ray: solves the two-point boundary-value problem y' = f(x, y) on
 * [a, b] with n boundary conditions (the problem kinds and callbacks of
 * d02rav) by the trapezoidal rule on a mesh of at most m points, raised in
 * order by deferred corrections of levels 1, 2, ... (up to 19), with an
 * error estimate from the next correction, and points inserted where the
 * estimated truncation error is large. With *deleps in (0, 1) on entry
 * (kinds 3 and 4) the problem is followed from eps = 0 to eps = 1 by
 * continuation steps; otherwise eps = 1 throughout.
 *
 * The workspace sections are those of the solvers' common layout, each
 * at least as long as the layout gives for n and m (N = n m), matrices
 * row-major; the core keeps nothing between calls.
 *
 * @param n equations, n >= 1.
 * @param m the most mesh points (the length of x and the row stride of
 *   y), m >= np.
 * @param np in/out: the number of mesh points, np >= 4; on return the
 *   final (or last reached) number.
 * @param numbeg p, conditions on the left end only, 0 <= p < n.
 * @param nummix q, mixed conditions, 0 <= q <= n - p.
 * @param nbig N = n m, the trailing dimension of border.
 * @param n2 not read.
 * @param a,b the ends of the interval.
 * @param tol the required accuracy of the solution, tol > 0.
 * @param x m doubles, in/out: with init = 1 the caller's increasing mesh
 *   from a to b; on return the final mesh (x[np-1] = b exactly).
 * @param y n rows of stride m, in/out: with init = 1 and kinds 2 to 4 the
 *   initial approximation; on return the solution at the mesh points.
 * @param nrowy number of rows of y (n).
 * @param est n doubles, output: per component the estimated largest error
 *   of the returned solution (written at every error estimate).
 * @param fcnk,g,fcn,fcnf,fcng,jacobf,jacobg the problem's callbacks, as for
 *   d02rav (those a kind does not use may be null).
 * @param jaceps kind 3 with continuation: df/deps at a point; null stands
 *   for zero.
 * @param jacgep kind 3 with continuation: the derivative of the conditions
 *   with respect to eps; null stands for zero.
 * @param fbuf,gbuf,ga,gb,gam,u,v the problem data, as for d02rav.
 * @param bcres,monitor,diagblk,coupblk,border,rhs,defect,fval,hmesh,corr,grad
 *   the real sections of the layout (kind 1: corr and grad may be one
 *   section).
 * @param factwk,solvewk,dyinc,yscale the rest of the real sections.
 * @param colperm,rowperm,nadd,permwk the Integer sections.
 * @param deleps in/out: the first continuation step, or 0 for none; on
 *   return the last step tried.
 * @param reserved1 not read.
 * @param reserved2 not read.
 * @param init 1: the caller's mesh (and, kinds 2 to 4, approximation); 0:
 *   the equispaced mesh of np points on [a, b] and y = 0. Kind 1 always
 *   starts from y = 0.
 * @param kind the problem kind, 1 to 4.
 * @param igrp,lenigrp,irow,icolp,lenicolp the difference-Jacobian sections
 *   of kinds 2 and 4 (lenigrp = 2n+1, lenicolp = n+1).
 * @param status output: 0 success; 2 a finer mesh is needed than m allows
 *   (the mesh passed max(m - 16, 9m/10) at a fall-back, or no room to
 *   double it); 3 the Newton iteration failed; 4 rounding limits the
 *   accuracy (the run goes on to its next fall-back, or meets tol); 6 the
 *   difference Jacobian failed; 7 the continuation finds no dependence on
 *   eps; 8 a condition does not depend on ya or yb; 9 the continuation
 *   step fell below the square root of the machine precision; 10
 *   allocation failure. x, np, y and est hold the last mesh, approximation
 *   and estimate reached.
 * @param user passed unchanged to every callback.
 */
ZOR_API void d02ray(Integer n, Integer m, Integer *np, Integer numbeg, Integer nummix, Integer *nbig,
                    const Integer *n2, const double *a, const double *b, double tol, double x[], double y[],
                    Integer nrowy, double est[], Zor_BvpFcnFn fcnk, Zor_BvpCondFn g, Zor_BvpEpsFn fcn,
                    Zor_BvpLinearFn fcnf, Zor_BvpLinearFn fcng, Zor_BvpEpsFn jacobf, Zor_BvpCondJacFn jacobg,
                    Zor_BvpEpsFn jaceps, Zor_BvpCondFn jacgep, double fbuf[], double gbuf[], double ga[],
                    double gb[], const double gam[], const double u[], const double v[], double bcres[],
                    double monitor[], double diagblk[], double coupblk[], double border[], double rhs[],
                    double defect[], double fval[], double hmesh[], double corr[], double grad[],
                    double factwk[], double solvewk[], double dyinc[], double yscale[], Integer colperm[],
                    Integer rowperm[], Integer nadd[], Integer permwk[], double *deleps, Integer reserved1,
                    Integer reserved2, Integer init, const Integer *kind, Integer igrp[], Integer lenigrp,
                    Integer irow[], Integer icolp[], Integer lenicolp, Integer *status, Zor_User *user);

/** @} */

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** @name The variable-order Adams integrator
 *
 * Its options record, set-up and release, the predictor-corrector step and
 * the interpolation.
 *
 * The caller allocates one Zor_AdamsOptions record per problem and changes
 * it only through d02qwc. The set-up allocates the arrays the integrator
 * needs and keeps them in the record; d02qyc releases them.
 *
 * The step and its starting-step routine never call the caller's
 * functions: they return a request code to their driver, which evaluates
 * f and calls them again with the same code. The codes and where the
 * driver puts the value (n = neqf, work the record's work array):
 *   3  f(treq, solution at the current point)       into work[10n..11n)
 *   4, 5  f(treq, work[8n..9n))                     into work[9n..10n)
 *   6  f(treq, predicted solution work[4n..5n))     into work[n..2n)
 *   7  f(treq, corrected solution work[2n..3n))     into work[n..2n)
 *   8  nothing: the step was rejected and is tried again
 * and 0 when the step is complete (or its failure flag is set).
 *
 * Arrays of the step state hold items counted from 1: item i of alpha is
 * alpha[i-1].
 * @{ */

/** The state of the Adams step, kept in the options record between steps
 * and between the step's requests. Item i (counted from 1) of every array
 * is stored at index i-1. */
typedef struct {
    double alpha[12]; /**< alpha_i = h/psi_i of the current step (items 1..12) */
    double beta[12];  /**< beta_i: the factors that carry the differences from the last step size to the present one */
    double psi[12];   /**< psi_i = x_(n+1) - x_(n+1-i), sums of the last i step sizes */
    double v[12];     /**< working vector of the integration coefficients, reduced for the constant-step part of the history */
    double w[12];     /**< working vector of the integration coefficients, reduced through the whole current order (also read by the interpolation) */
    double sig[13];   /**< sig_i, the error-estimate factors (items 1..13) */
    double g[13];     /**< g_i, the integration coefficients of the predictor and corrector (items 1..13) */
    double gi[11];    /**< gi_j: the coefficient the interpolation needs for order j, kept when it can be reused */
    double xold;      /**< start of the last successful step */
    double hold;      /**< size of the last successful step; 0 before the first */
    double told;      /**< the t returned to the caller by the last integration call */
    double twou;      /**< twice the machine precision */
    Integer init_stage; /**< 0; 1 after the first derivative evaluation; 2 once the first step size and the direction are set */
    Integer start_code; /**< 0 new start, -1 re-start, 1 continue, -13 the integration cannot continue */
    Integer vectol;   /**< copy of the record's vectol (0 or 1) */
    Integer one_step; /**< copy of the record's one_step */
    Integer crit;     /**< copy of the record's crit (0 or 1) */
    Integer iv[10];   /**< positions of the v entries that later order raises can take over (a stack of ivc items) */
    Integer ns;       /**< steps taken with the present step size, the current one included; at most kold + 1 */
    Integer k;        /**< order of the next step, 1..12 */
    Integer kold;     /**< order of the last successful step; 0 before the first */
    Integer ksteps;   /**< step attempts since the driver's last budget check */
    Integer kle4;     /**< consecutive successful steps of order at most 4 */
    Integer kprev;    /**< order for which the coefficients were last formed */
    Integer ivc;      /**< number of items held in iv */
    Integer kgi;      /**< highest index j for which gi_j holds a valid coefficient; 0 when none */
    Zor_Boolean start;  /**< TRUE until the first step has chosen its starting step size */
    Zor_Boolean phase1; /**< TRUE while every successful step raises the order and doubles the step size */
    Zor_Boolean nornd;  /**< TRUE when no compensation of rounding errors is carried (phi columns 15 and 16 unused) */
    Zor_Boolean stiff;  /**< TRUE once 50 consecutive steps of order at most 4 were taken */
    Zor_Boolean intout; /**< TRUE when a step has been taken that the one-step mode has not yet returned */
    double x_origin;  /**< the point the integration started (or re-started) from; the point reached is x_origin + x_elapsed, and tcurr the double nearest it */
    double x_elapsed; /**< the point reached less x_origin: far from t = 0 it keeps the part of the time that tcurr cannot hold */
    double xold_elapsed; /**< the start of the last successful step less x_origin (xold the double nearest x_origin plus it) */
} Zor_AdamsStep;

/** The state of the Adams integration driver between its entries. */
typedef struct {
    double small;     /**< the smallest normalised number */
    double u;         /**< the machine precision */
    double fouru;     /**< 4u */
    double u_1_2;     /**< u to the power 1/2 */
    double u_3_4;     /**< u to the power 3/4 */
    double u_7_8;     /**< u to the power 7/8 */
    double big;       /**< sqrt(1/small) */
    double direction; /**< +1.0 or -1.0: the direction of integration */
    double troot;     /**< the abscissa of the event the search found last */
    double tchecked;  /**< the event search: the point up to which the last step has been examined */
    double tinterp;   /**< the event search: the point last examined at the right end, whose values are kept */
    Integer prev_event_index; /**< event_index before the last change of it */
    Integer prev_event_type;  /**< event_type before the last change of it */
    Integer events_on;     /**< non-zero when there are event functions */
    Integer events_ready;  /**< non-zero once the event functions have been evaluated at the start */
    Integer root_now;      /**< non-zero when the present pass of the event search found an event */
    Integer root_stop;     /**< non-zero when the last return was at an event, to be stepped past first */
    Integer probe_pending; /**< non-zero when the careful search's probing of the step is due */
    Integer restarted;     /**< non-zero after a re-start: the event functions are set up again just beyond t */
    Integer alter_g;       /**< copy of the record's alter_g */
    Integer careful_roots; /**< copy of the record's careful_roots */
    Integer careful_ready; /**< non-zero once the careful event search has its history */
    Integer search_status; /**< status word of the event search's zero finder, kept between entries */
} Zor_AdamsDriverState;

/** The working values of one Adams step, kept in the options record
 * between its requests, and the state of the starting-step estimate while
 * it waits for its derivative evaluations. */
typedef struct {
    double two[13];  /**< two[i-1] = 2^i, i = 1..13 */
    double gstr[13]; /**< the error-estimate constants 0.5, 0.0833, 0.0417, ... of orders 1..13 (rounded as listed) */
    double absh;     /**< |h| of the step being taken */
    double big;      /**< sqrt(1/smallest normalised number) */
    double u;        /**< the machine precision */
    double erk;      /**< error estimate at the present order */
    double erkm1;    /**< error estimate at one order lower */
    double erkm2;    /**< error estimate at two orders lower */
    double err;      /**< the local error estimate of the step, compared with eps */
    double p5eps;    /**< eps/2 */
    double rlev;     /**< the level of rounding errors in the weighted norm of the solution */
    Integer knew;    /**< the order the error estimates suggest */
    Integer kp1;     /**< k + 1 */
    Integer kp2;     /**< k + 2 */
    Integer km1;     /**< k - 1 */
    Integer km2;     /**< k - 2 */
    Integer ifail;   /**< rejections of the current step */
    double start_a;      /**< starting step: the initial point */
    double start_dx;     /**< starting step: b - a */
    double start_absdx;  /**< starting step: |b - a| */
    double start_da;     /**< starting step: the shift of the point for the estimate of df/dt */
    double start_relper; /**< starting step: u^0.375, the relative size of perturbations */
    double start_ynorm;  /**< starting step: maximum norm of the solution */
    double start_fbnd;   /**< starting step: bound on the weighted norm of the derivative */
    double start_dfdxb;  /**< starting step: estimate of the weighted norm of df/dt */
    double start_dfdub;  /**< starting step: estimate of the local Lipschitz constant */
    double start_dely;   /**< starting step: the signed size of the present perturbation */
    double start_delf;   /**< starting step: maximum norm of the present perturbation direction */
    Integer start_kind;  /**< starting step: kind of the present perturbation, 1..4 */
    Integer start_count; /**< starting step: perturbations made so far */
    Integer start_lk;    /**< starting step: perturbations to make, min(neq + 1, 3) */
} Zor_AdamsStepWork;

/** The state of the event zero finder d02qft between its evaluation
 * requests. The caller sets stall_tol before a search starts; the routine
 * owns the rest. */
typedef struct {
    double a;         /**< the previous iterate */
    double fa;        /**< g(a) */
    double p;         /**< the partner abscissa of the half-length (normally the best point) */
    double fp;        /**< g(p), kept where p moves */
    double fmin0;     /**< the smaller |g| of the two starting points */
    double fmax0;     /**< the larger |g| of the two starting points */
    double flast;     /**< |g| at the last iterate counted by the stall test */
    double avgmin;    /**< smallest mean of |g| over a block of five evaluations */
    double avgmax;    /**< largest block mean of |g| */
    double fsum;      /**< sum of |g| over the present block */
    double half;      /**< signed half-length (b - p)/2 of the present interval */
    double width;     /**< interval length at the last adequate reduction */
    double dir;       /**< +1.0 or -1.0: the side of b the second starting point lay on */
    double relwidth;  /**< starting |b - c| / max(|b|, |c|); rescaled when a search without a bracket ends */
    double stall_tol; /**< relative size of the half-length below which the stall test is off; set by the caller */
    double side_cb;   /**< c - b after the last search-mode update */
    double side_ca;   /**< c - a after the last search-mode update */
    Integer ic;       /**< iterations since the last adequate reduction of the bracket */
    Integer nstall;   /**< consecutive search-mode iterations in which |g| fell by less than 1 % */
    Integer ngrow;    /**< consecutive blocks whose mean exceeded twice the largest earlier block mean */
    Integer kount;    /**< evaluations requested so far */
    Integer kblock;   /**< kount at the end of the last block */
    Integer notdecay; /**< 1 when the last block mean was above half the smallest earlier one, else 0 */
    Integer bracketed; /**< 1 while the interval holds a sign change */
    Integer mode;     /**< search without a bracket: 1 bisect towards b next, 0 halve towards the partner */
} Zor_EventRootState;

/** The state of the event search d02qfv between the requests it makes of
 * its driver, and the zero finder's state inside it. Function indices are
 * 1-based unless said otherwise. */
typedef struct {
    Integer last_found;  /**< index of the event function the re-examination at tout found last; 0 when none */
    Integer resume_word; /**< what the value of the pending request 11 is for (1 to 14); 0 when no request is pending */
    Integer index;       /**< 0-based index of the function under examination in the present loop */
    Integer locating;    /**< index of the function whose zero the zero finder is locating; 0 while none */
    Integer best;        /**< index of the function whose secant crossing lies farthest back at the latest check; 0 when none changed sign */
    Integer stop_index;  /**< index of the function of the stop being stepped past */
    Integer probe;       /**< the crossing check: 1 for the probe beyond the root, 2 for the one before it */
    Integer expected;    /**< the crossing check: the sign (+1 or -1) the located function should have beyond the root */
    Integer test_located; /**< non-zero when the crossing check tests the located function (its zero finder ran in this search) */
    Integer finder_called; /**< non-zero once the zero finder has been called in the present search */
    Integer all_checked;   /**< non-zero when every function has just been checked at the root */
    Integer right_known;   /**< non-zero when the values at the right end come from an earlier pass */
    double right;        /**< tR: the right end of the present search interval */
    double left;         /**< the left end of the interval handed to the zero finder */
    double width;        /**< right - left at the start of the location */
    double re;           /**< relative tolerance of the zero finder */
    double ae;           /**< absolute tolerance of the zero finder */
    double bestdist;     /**< distance from the check point back to the best function's secant crossing */
    double zb;           /**< the zero finder's partner end b */
    double zfb;          /**< g there */
    double fc;           /**< the value handed to the zero finder at its present point */
    double snap_b;       /**< the partner end held before the zero finder's last call */
    double snap_fb;      /**< g there */
    double snap_a;       /**< the previous iterate held before the zero finder's last call (its starting point on a first call) */
    double snap_fa;      /**< g there */
    double groot;        /**< the located function's value at the root */
    double tp;           /**< the present probe abscissa (crossing check or stepping past a root) */
    double base;         /**< stepping past a root: the point the probe is offset from */
    double factor;       /**< stepping past a root: the relative size of the offset, u^(7/8) or u^(1/2) */
    double y_at;         /**< the abscissa at which y and yp were last interpolated */
    Zor_EventRootState zero; /**< the zero finder's state between its requests */
    double probe_right;  /**< careful search: the right end when the probing of the step began */
    double probe_gap;    /**< careful search: the length of the stretch being probed */
    double probe_h0;     /**< careful search: the first offset tried when sizing a function's probe step */
    double probe_hmin;   /**< careful search: the smallest probe step */
    double probe_h;      /**< careful search: the offset being tried when sizing a function's probe step */
    double probe_ref;    /**< careful search: the reference probe step of the present sweep; 0 while none */
    Integer probe_tiny;  /**< careful search: answers so far whose change from the left value was negligibly small */
    Integer probe_sweep; /**< careful search: the probe sweep under way, 1 or 2 */
    double examined_right; /**< careful search: the right end whose values g_right holds */
    double an_t;       /**< extremum analysis: the left end t of the function under analysis */
    double an_r1;      /**< extremum analysis: the parabola's first root (or first point of a complex pair) */
    double an_r2;      /**< extremum analysis: the parabola's second root; +-big for a single root */
    double an_v;       /**< extremum analysis: the parabola's vertex */
    double an_vprev;   /**< extremum analysis: the vertex of the previous pass; NaN before the first */
    double an_delta;   /**< extremum analysis: the change of the vertex at the last stability test */
    double an_reach;   /**< extremum analysis: 0.75 times the largest distance from t to a sample */
    double an_gmax;    /**< extremum analysis: the largest |g| of the sample s_a over the analysis */
    double an_cand[3]; /**< extremum analysis: the accepted candidate abscissae of the present pass, nearest first */
    double an_half[2]; /**< extremum analysis: the two probe abscissae of the present halving pair */
    double an_pert;    /**< extremum analysis: the candidate perturbation factor, +-20 u^(7/8) */
    double an_hpoint;  /**< extremum analysis: the halving point h */
    double an_hstart;  /**< extremum analysis: the start point of the midpoint probe of cases 13 and 14 */
    double an_val1;    /**< extremum analysis: |g| of the first same-sign value of the present pass; big when none */
    double an_val2;    /**< extremum analysis: |g| of the second same-sign value of the present pass; big when none */
    double an_remmin;  /**< extremum analysis: the smallest remembered |g| of the approach control; big when none */
    double an_dnear;   /**< extremum analysis: the smallest distance from t of a reference point so far; negative before the first */
    double an_dzero;   /**< extremum analysis: the remaining distance to the function's last zero; big without a cap */
    double an_fwd_step; /**< extremum analysis: the step of the stepping forward under way */
    double an_gsa;     /**< extremum analysis: |g| of the sample s_a of the present pass */
    double an_disc;    /**< extremum analysis: the parabola's discriminant */
    double an_bsign;   /**< extremum analysis: the parabola's linear coefficient B (its sign is used) */
    double an_c2;      /**< extremum analysis: the parabola's curvature term c2 */
    double an_dd;      /**< extremum analysis: the distance D from the sample s_a to the sample with the smallest |g| */
    Integer an_qsmall; /**< extremum analysis: non-zero when the parabola's q was negligible */
    double cand_near;  /**< careful search: the nearest right end of a candidate interval; tR when none */
    double cand_gright; /**< careful search: the candidate function's value at the right end of its interval */
    Integer an_case;   /**< extremum analysis: the case (1 to 14) of the present pass; 0 when none applies */
    Integer an_count;  /**< extremum analysis: the evaluations made for the function under analysis */
    Integer an_pass_count; /**< extremum analysis: an_count when the present pass began */
    Integer an_s[3];   /**< extremum analysis: the 1-based sample slots in increasing abscissa */
    Integer an_smin;   /**< extremum analysis: the slot of the sample with the smallest |g| */
    Integer an_sa;     /**< extremum analysis: the slot with the largest |g| */
    Integer an_nb;     /**< extremum analysis: the samples lying beyond the vertex */
    Integer an_trend;  /**< extremum analysis: +1 when |g| grows over the latest samples, -1 when it falls, 0 */
    Integer an_real;   /**< extremum analysis: non-zero when the parabola has real roots */
    Integer an_close;  /**< extremum analysis: non-zero when the dip is close to zero */
    Integer an_parabola; /**< extremum analysis: non-zero when the present pass fitted a parabola */
    Integer an_ncand;  /**< extremum analysis: the accepted candidates of the present pass */
    Integer an_k;      /**< extremum analysis: the candidate or probe being evaluated */
    Integer an_stable; /**< extremum analysis: stable passes in a row */
    Integer an_halved; /**< extremum analysis: non-zero once a halving pass has run */
    Integer an_pairs;  /**< extremum analysis: the counted halving pairs */
    Integer an_counting; /**< extremum analysis: non-zero once halving pairs are counted */
    Integer an_pair_kind; /**< extremum analysis: the last halving pair: 1 both gaps, 2 first gap, 3 second gap */
    Integer an_slot;   /**< extremum analysis: the slot the next value of a halving pair takes */
    Integer an_closing; /**< extremum analysis: non-zero once the closing stage has run for this function */
    Integer an_approach; /**< extremum analysis: the approach-control counter */
    Integer an_limit;  /**< extremum analysis: the present limit of the approach-control counter */
    Integer an_nearer; /**< extremum analysis: non-zero when the present pass brought a candidate nearer to t */
    Integer an_prev_nearer; /**< extremum analysis: non-zero when the previous pass brought a candidate nearer */
    Integer an_stage;  /**< extremum analysis: what follows the pending request (internal step code) */
    Integer ncand;     /**< careful search: the candidate intervals recorded */
    Integer cand_k;    /**< careful search: the 0-based position of the candidate interval being searched */
    Integer cand_active; /**< careful search: 1 while a candidate interval is being searched, 2 from the zero finder's start on */
    Integer zero_elapsed; /**< non-zero while the zero finder runs in the elapsed times of the step state (an integration started away from t = 0); its abscissae zb, zc, snap_b, snap_a, left, width are then times less zero_origin */
    double zero_origin;  /**< the step state's x_origin when zero_elapsed is set */
    double zc;           /**< the zero finder's present point c (the caller's t is the double nearest it) */
} Zor_EventSearch;

/** The Adams integrator's options record (the type of opt below). */
typedef struct Zor_AdamsOptions Zor_AdamsOptions;

/** The release routine stored in the record (d02qyc). */
typedef void (*Zor_AdamsFreeFn)(Zor_AdamsOptions *opt);

/**
 * Everything the Adams integrator keeps between calls. The caller allocates
 * the record and changes it only through d02qwc; the fields up to
 * event_type may be read. n = neqf; ntol = neqf when vectol is 1, else 1.
 */
struct Zor_AdamsOptions {
    Integer check_word1;  /**< ZOR_CHECK_WORD1 once a new start has been made; cleared by d02qyc */
    Integer check_word2;  /**< ZOR_CHECK_WORD2 likewise */
    Integer neqf;         /**< number of differential equations, at least 1 */
    Integer neqg;         /**< number of event functions; 0 when none */
    Zor_StartKind state;  /**< start kind of the last set-up; written back by the integration routine */
    Zor_Boolean alter_g;  /**< TRUE when the last re-start or continuation set-up allowed the event functions to change */
    Zor_Boolean careful_roots; /**< 1 when the additional event-history arrays are kept; 0 without them (and without event functions) */
    Zor_Boolean vectol;   /**< 1: rtol and atol hold one entry per equation; 0: one entry for all */
    double *atol;         /**< the private copy of the absolute tolerances (ntol entries inside the work array) */
    double *rtol;         /**< the private copy of the relative tolerances (ntol entries inside the work array) */
    Zor_Boolean crit;     /**< TRUE when the integration must never step beyond tcrit */
    double tcrit;         /**< the critical point; written only when crit is TRUE */
    Zor_Boolean one_step; /**< non-zero: the integration routine returns after every step */
    double hmax;          /**< |largest step size|; 0 means no bound */
    Integer max_step;     /**< step attempts after which the integration stops; 1000 when the caller gave less than 1 */
    Zor_Boolean root;     /**< TRUE when the last integration call stopped at an event */
    Integer badcomp;      /**< 0-based index of the component whose error weight became zero */
    double hnext;         /**< step size to try next (signed); 0 after a new start until the first is chosen */
    double hlast;         /**< size of the last successful step (signed); 0 after a new start */
    double tolfac;        /**< factor by which rtol and atol must grow after tolerances found too small; 1.0 after a new start */
    double tcurr;         /**< the point the integration has reached, possibly beyond the returned t */
    Integer nsucc;        /**< successful steps since the new start */
    Integer nfail;        /**< rejected steps since the new start */
    Integer order_last;   /**< order of the last successful step */
    Integer order_next;   /**< order to try on the next step */
    Integer *event_kind;  /**< per event function: 0 none, 1 sign change to positive, -1 to negative, 2 exactly zero; null after a new start */
    double *g_values;     /**< event-function history, five blocks of neqg reals; null after a new start */
    double *yp;           /**< derivative at the returned point (work[0..n)); null after a new start */
    double *y_curr;       /**< solution at tcurr (work[2n..3n)); null after a new start */
    double *y_prev;       /**< solution at the start of the last successful step (work[4n..5n)); null after a new start */
    double *phi;          /**< modified divided differences, 16 columns of n reals (work[5n..21n)); null after a new start */
    Integer setup_status; /**< 1 after a set-up that reported no error, 2 after one that failed */
    Integer integ_status; /**< -11111 after a new start (and after the release) until the integration has run; then 1 after success, 2 to 7 after a failure */
    Integer *event_kind_array;   /**< owned: neqg Integers (when neqg > 0) */
    Integer *event_extra_int;    /**< owned: 3 neqg Integers of the careful event search (when kept) */
    double *work;                /**< owned: 21 n + 2 ntol reals: [0,n) yp; [n,2n) derivative at tcurr; [2n,3n) solution at tcurr; [3n,4n) error weights; [4n,5n) predicted solution, then solution at the start of the step; [5n,21n) phi; then the copies of rtol and atol */
    double *event_values;        /**< owned: 5 neqg reals (when neqg > 0) */
    double *event_extra_real;    /**< owned: 9 neqg reals of the careful event search (when kept) */
    Zor_AdamsFreeFn free_fun;    /**< the release routine, d02qyc; stored at every new start */
    Integer event_index;  /**< 1-based index of the event function that stopped the integration; 0 when none */
    Integer event_type;   /**< kind of the event that stopped the integration */
    Zor_AdamsStep step;            /**< internal: the step state */
    Zor_AdamsDriverState driver;   /**< internal: the driver state */
    Integer crash;                 /**< internal: the step's failure flag, set when the tolerances or the step size are too small for the precision */
    Zor_EventSearch search;        /**< internal: the state of the event search and its zero finder between their requests */
    Zor_AdamsStepWork step_work;   /**< internal: the step's working values between its requests */
};

/**
 * d02qwc (zor_ode_ivp_adams_setup): sets up opt for the Adams integrator,
 * or changes its options before the integration is re-started or carried on.
 *
 * @param[in,out] state  in: Zor_NewStart (a new problem), Zor_ReStart
 *                       (start afresh from the point the next integration
 *                       call is given, counters kept) or Zor_Continue
 *                       (carry on); out: Zor_Continue after success,
 *                       unchanged after a failure.
 * @param[in] neqf  the number of equations, >= 1; fixed after a new start.
 * @param[in] vectol  non-zero when atol and rtol hold neqf entries each,
 *                    zero when each holds one entry for all equations
 *                    (stored as 1 or 0, fixed after a new start).
 * @param[in] atol,rtol  ntol values each (ntol = neqf with vectol, else 1):
 *                       the absolute and relative tolerances, >= 0 and
 *                       finite; a zero atol[i] needs rtol[i] >= 4 x02ajc().
 *                       Private copies are kept.
 * @param[in] one_step  non-zero makes the integration return after every
 *                      step.
 * @param[in] crit  1 when the integration must never pass tcrit, 0
 *                  otherwise.
 * @param[in] tcrit  the point the integration must not pass; read only
 *                   when crit is 1.
 * @param[in] hmax  the largest step size (its absolute value is stored; 0
 *                  means none).
 * @param[in] max_step  step attempts per integration call before it stops
 *                      (below 1 means 1000).
 * @param[in] neqg  the number of event functions (below 1 means none).
 * @param[in,out] alter_g  in: on a re-start or continuation non-zero when
 *                         neqg may change; out: FALSE after success when
 *                         neqg > 0. Read and written only when neqg > 0
 *                         (it may be null otherwise).
 * @param[in] careful_roots  non-zero keeps the additional arrays of the
 *                           careful event search (with event functions
 *                           only).
 * @param[in,out] opt  the record of the integrator.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * A new start first nulls every array pointer of the record (so a record
 * whose set-up fails can always be released), stores the check words,
 * integ_status = -11111 and free_fun = d02qyc, then allocates the work
 * array and the event arrays; a record set up before must be released with
 * d02qyc first. A re-start or continuation that changes neqg or
 * careful_roots allocates the new event arrays first and frees the old ones
 * only when all allocations succeeded (event_kind and g_values are then
 * null until the next integration call); after a failed allocation the old
 * arrays, neqg and careful_roots stay as they were.
 *
 * Codes, in the order checked: ZE_STATE (not a new start on a record that
 * was never set up or was released); at a new start ZE_INT_ARG_LT (neqf <
 * 1), ZE_ALLOC_FAIL; at a re-start or continuation ZE_NEQF_CHANGED,
 * ZE_VECTOL_CHANGED, ZE_NEQG_CHANGED (neqg changed with alter_g FALSE),
 * ZE_ALLOC_FAIL; ZE_BAD_PARAM (state not 3, 4 or 5); ZE_BOOL_NOT_SET (crit
 * not 0 or 1); ZE_REAL_ARG_LT (the first atol[i] < 0, NaN or infinite,
 * then the first such rtol[i], named "a_tol[i]" and "rtol[i]");
 * ZE_REAL_LT_COND (atol[i] = 0 and rtol[i] < 4 x02ajc()). setup_status is
 * 1 after success and 2 after a failure; the options stored before the
 * failing check stay in the record, and the integration refuses it.
 */
ZOR_API void d02qwc(Zor_StartKind *state, Integer neqf, Zor_Boolean vectol, const double atol[],
                    const double rtol[], Zor_Boolean one_step, Zor_Boolean crit, double tcrit, double hmax,
                    Integer max_step, Integer neqg, Zor_Boolean *alter_g, Zor_Boolean careful_roots,
                    Zor_AdamsOptions *opt, ZorError *fail);

/**
 * d02qyc: frees the arrays that d02qwc allocated
 * in opt, nulls every array pointer of the record, clears both check words
 * and sets integ_status to -11111, so that the record is refused by every
 * routine of the integrator until a new start. A null opt, a record that
 * holds no check words, and a second release do nothing. Reports nothing.
 *
 * @param[in,out] opt  the options record, or null.
 */
ZOR_API void d02qyc(Zor_AdamsOptions *opt);

/**
 * d02qfq: one step of the variable-order, variable-step Adams
 * predictor-corrector method (orders 1 to 12; predict, evaluate, correct,
 * evaluate), with the history held as modified divided differences.
 *
 * Call with *request = 0 to take a step from (*x, y[0..neqf-1]) with the
 * trial step size *h, the weights wt (the error of each component is
 * measured relative to wt[i], and the step is accepted when the weighted
 * error estimate is at most *eps). It returns with *request 3, 4 or 5 (the
 * starting step, first step only: see d02qfp), 6 (evaluate f(*treq, p)
 * into yp), 7 (evaluate f(*treq, y) into yp) or 8 (the step was rejected;
 * nothing to evaluate); call it again with the same code and the value in
 * place. *request = 0 on return: the step is complete, or *crash is TRUE.
 *
 * On completion y holds the solution at the new *x, p the solution at
 * *xold, yp the derivative at *x, phi (16 columns of neqf, column i from
 * phi[(i-1) neqf]) the differences of the new order, *h the step size to
 * try next and *k its order; *nsucc and *nfail count successful and
 * rejected steps, *ksteps every attempt. *crash TRUE: the step size fell
 * below 4u|x| (*h is then 4u|x| with its sign and, after a rejection, *eps
 * has been doubled) or the tolerance lies below the rounding level (*eps
 * is then the least usable value, 2 rlev (1 + 4u)); nothing was evaluated
 * in the latter case. twou = 2u, fouru = 4u, u = x02ajc(). The coefficient
 * arrays, *start, *phase1, *nornd, *ns, *kold, *kprev, *ivc, iv, *kgi and
 * gi are the step state of opt->step (pass its fields); the working values
 * between requests are kept in opt->step_work.
 *
 * @param[in,out] request  0 to start a step; on return 3 .. 8 (a request)
 *                         or 0 (done); pass back the code returned.
 * @param[in,out] treq  the point at which f is asked for.
 * @param[in] neqf  the number of equations.
 * @param[in,out] y  neqf values: the solution at *x; at the new *x on
 *                   completion.
 * @param[in,out] x  the point; advanced on completion.
 * @param[in,out] h  the trial step size; the step size to try next on
 *                   completion.
 * @param[in,out] eps  the tolerance of the weighted error estimate;
 *                     doubled, or raised to 2 rlev (1 + 4u), on a crash.
 * @param[in] wt  neqf values: the weights.
 * @param[in,out] start,hold,k,kold  step state (opt->step fields); *k the
 *                                   order of the next step.
 * @param[out] crash  TRUE when the step size or the tolerance fell below
 *                    what the precision allows.
 * @param[in,out] phi  16 columns of neqf values, column i from
 *                     phi[(i-1) neqf]: the modified divided differences.
 * @param[in,out] p  neqf values: the predicted solution (the argument of
 *                   request 6); the solution at *xold on completion.
 * @param[in,out] yp  neqf values: where f is returned on requests 6 and 7;
 *                    the derivative at *x on completion.
 * @param[in,out] psi,alpha,beta,v,w  12 values each: coefficient arrays of
 *                                    the step state (opt->step).
 * @param[in,out] sig,g  13 values each: coefficient arrays of the step
 *                       state (opt->step).
 * @param[in,out] phase1,ns,nornd  step state (opt->step fields).
 * @param[in,out] ksteps  the count of step attempts, raised by each.
 * @param[in] twou,fouru  2u and 4u, u = x02ajc().
 * @param[in,out] xold  the start of the last successful step.
 * @param[in,out] kprev,ivc,kgi  step state (opt->step fields).
 * @param[in,out] iv  10 values of step state (opt->step.iv).
 * @param[in,out] gi  11 values of step state (opt->step.gi).
 * @param[in,out] nsucc  the count of successful steps.
 * @param[in,out] nfail  the count of rejected steps.
 * @param[in,out] opt  the options record; opt->step_work keeps the working
 *                     values between requests.
 */
ZOR_API void d02qfq(Integer *request, double *treq, Integer neqf, double y[], double *x, double *h,
                    double *eps, const double wt[], Zor_Boolean *start, double *hold, Integer *k,
                    Integer *kold, Integer *crash, double phi[], double p[], double yp[], double psi[],
                    double alpha[], double beta[], double sig[], double v[], double w[], double g[],
                    Zor_Boolean *phase1, Integer *ns, Zor_Boolean *nornd, Integer *ksteps, double twou,
                    double fouru, double *xold, Integer *kprev, Integer *ivc, Integer iv[], Integer *kgi,
                    double gi[], Integer *nsucc, Integer *nfail, Zor_AdamsOptions *opt);

/**
 * d02qfp: the starting step size of the Adams step, from *treq towards b,
 * for the solution y[0..neq-1] with derivative yprime and the weights wt.
 * It estimates the weighted sizes of f and of df/dt and a local Lipschitz
 * constant by one evaluation at a shifted point and min(neq + 1, 3)
 * perturbations of y, and aims at a local error of about one weight unit.
 * m is the order of the method (the step passes 1); u the machine
 * precision, big = sqrt(1/x02amc()). spy, pv, yp and sf are scratch
 * vectors of neq reals.
 *
 * Call with *request = 0. It returns with *request 3 (evaluate f(*treq, y)
 * into sf), 4 or 5 (evaluate f(*treq, pv) into yp); call again with the
 * same code. On the return with *request = 0, *h holds the step size (a
 * = the initial *treq): at most |b - a| unless that is below 100 u |a|,
 * never below 100 u |a|, negative when b - a <= 0; *treq holds a again. The state between requests is kept in
 * opt->step_work.
 *
 * @param[in,out] request  0 to start; on return 3, 4, 5 (a request) or 0
 *                         (done); pass back the code returned.
 * @param[in] neq  the number of equations.
 * @param[in,out] treq  the initial point a on the first call; the point at
 *                      which f is asked for; a again on completion.
 * @param[in] b  the point the integration aims at.
 * @param[in] y  neq values: the solution at a.
 * @param[in] yprime  neq values: its derivative.
 * @param[in] wt  neq values: the weights.
 * @param[in] m  the order of the method (the step passes 1).
 * @param[in] u  the machine precision.
 * @param[in] big  sqrt(1/x02amc()).
 * @param[out] spy  neq values of scratch.
 * @param[in,out] pv  neq values: the perturbed argument of requests 4 and 5.
 * @param[in,out] yp  neq values: where f(*treq, pv) is returned.
 * @param[in,out] sf  neq values: where f(*treq, y) is returned.
 * @param[out] h  the starting step size, on completion.
 * @param[in,out] opt  the options record; opt->step_work keeps the state
 *                     between requests.
 */
ZOR_API void d02qfp(Integer *request, Integer neq, double *treq, double b, const double y[],
                    const double yprime[], const double wt[], Integer m, double u, double big, double spy[],
                    double pv[], double yp[], double sf[], double *h, Zor_AdamsOptions *opt);

/**
 * d02qfn: the maximum norm max |v[i]|, i = 0..n-1, of v; 0.0 when n < 1.
 *
 * @param[in] v  n values.
 * @param[in] n  the length.
 */
ZOR_API double d02qfn(const double v[], Integer n);

/**
 * d02qzc: the first nwant components of the
 * solution (into ywant) and of its derivative (into ypwant) at twant, from
 * the last step the integration took with opt. Inside the last step the
 * values agree with the integration's own to rounding; outside it they are
 * extrapolated.
 *
 * @param[in] neqf  the number of equations; must equal the set-up's.
 * @param[in] twant  the point.
 * @param[in] nwant  the number of leading components, 1 <= nwant <= neqf.
 * @param[out] ywant  nwant values: the solution.
 * @param[out] ypwant  nwant values: its derivative.
 * @param[in] opt  the options record of the integration.
 * @param[in,out] fail  the error record, or null.
 *
 * Codes, in the order checked: ZE_NO_INTEGRATE (the record was never set
 * up, was released, has no work array because its new start failed, or has
 * not been integrated since its new start),
 * ZE_NEQF (neqf differs from the set-up's), ZE_NWANT_GT (nwant > neqf),
 * ZE_INT_ARG_LT (nwant < 1), ZE_NO_STEPS (no successful step yet); nothing
 * is computed after these. ZW_EXTRAPOLATION: twant lies outside the last
 * step [tcurr - hlast, tcurr] (or [tcurr, tcurr - hlast] for hlast <= 0);
 * the extrapolated values are returned.
 */
ZOR_API void d02qzc(Integer neqf, double twant, Integer nwant, double ywant[], double ypwant[],
                    const Zor_AdamsOptions *opt, ZorError *fail);

/**
 * d02qfr: the Adams interpolation formula. From the last step, which went
 * from ox (solution oy) to x (solution y) at order kold, it forms the
 * solution yout and derivative ypout of ncomp components at xout. phi holds
 * the differences the step left, column i (from 1) at phi[(i-1) ld]; ivc,
 * iv, kgi, gi, alpha, og (the step's g) and ow (the step's w) are the step
 * state it left. The interpolant matches y and oy at both ends of the step.
 *
 * @param[in] x  the end of the last step.
 * @param[in] y  ncomp values: the solution at x.
 * @param[in] xout  the point.
 * @param[out] yout  ncomp values: the solution at xout.
 * @param[out] ypout  ncomp values: its derivative.
 * @param[in] ncomp  the number of components.
 * @param[in] ld  the column stride of phi, >= ncomp.
 * @param[in] kold  the order of the last step.
 * @param[in] phi  the differences the step left, column i (from 1) at
 *                 phi[(i-1) ld].
 * @param[in] ivc,iv,kgi,gi  the step state the step left (iv 10 values, gi
 *                           11).
 * @param[in] alpha  12 values: the step's alpha.
 * @param[in] og  13 values: the step's g.
 * @param[in] ow  12 values: the step's w.
 * @param[in] ox  the start of the last step.
 * @param[in] oy  ncomp values: the solution at ox.
 */
ZOR_API void d02qfr(double x, const double y[], double xout, double yout[], double ypout[], Integer ncomp,
                    Integer ld, Integer kold, const double phi[], Integer ivc, const Integer iv[],
                    Integer kgi, const double gi[], const double alpha[], const double og[],
                    const double ow[], double ox, const double oy[]);

/**
 * d02qfs: the interpolation at xout through d02qfr with ld = ncomp, for the
 * last step from step->xold (solution oy) to x (solution y), with the
 * differences phi and the coefficients of the step state step. When x and
 * step->xold are the doubles nearest step->x_origin plus x_elapsed and
 * xold_elapsed (the points the integration reached, see d02qfx), the
 * step's size and the distance of xout from its start are taken in
 * elapsed times (xout - x_origin formed exactly), so that far from t = 0
 * the step is its own size and the value is that at xout itself;
 * otherwise they are x - step->xold and xout - step->xold.
 *
 * @param[in] xout  the point.
 * @param[out] yout  ncomp values: the solution at xout.
 * @param[out] ypout  ncomp values: its derivative.
 * @param[in] ncomp  the number of components (the column stride of phi).
 * @param[in] x  the end of the last step.
 * @param[in] y  ncomp values: the solution at x.
 * @param[in] oy  ncomp values: the solution at step->xold.
 * @param[in] phi  the differences, columns of ncomp values.
 * @param[in] step  the step state the step left.
 */
ZOR_API void d02qfs(double xout, double yout[], double ypout[], Integer ncomp, double x, const double y[],
                    const double oy[], const double phi[], const Zor_AdamsStep *step);

/**
 * d02qzz: the interpolation of nwant components at twant through d02qfr,
 * for the last step from step->xold (solution y_prev) to tcurr (solution
 * y_curr), phi with columns of neqf reals; distances in elapsed times as
 * d02qfs takes them.
 *
 * @param[in] twant  the point.
 * @param[out] ywant  nwant values: the solution at twant.
 * @param[out] ypwant  nwant values: its derivative.
 * @param[in] nwant  the number of leading components.
 * @param[in] neqf  the number of equations (the column stride of phi).
 * @param[in] tcurr  the end of the last step.
 * @param[in] y_curr  the solution at tcurr.
 * @param[in] y_prev  the solution at step->xold.
 * @param[in] phi  the differences, columns of neqf values.
 * @param[in] step  the step state the step left.
 */
ZOR_API void d02qzz(double twant, double ywant[], double ypwant[], Integer nwant, Integer neqf, double tcurr,
                    const double y_curr[], const double y_prev[], const double phi[],
                    const Zor_AdamsStep *step);

/** @} */

/** @name Stiff integrator: set-ups, work arrays, error weights and norm, corrector iteration and iteration matrix
 *
 * These routines take no error record and show no message; they report
 * through Integer failure indicators and statuses only.
 * @{ */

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

/** Orders reserved in the stiff integrator's coefficient tables. */
#define ZOR_STIFF_MAX_ORDERS 12
/** Corrector coefficients held per order in the stiff coefficient table. */
#define ZOR_STIFF_EL_LEN 13

/** The BDF step of the stiff integrator: the order and step-size state
 * kept between the calls of one integration, and the coefficient tables.
 * The driver owns h, el0, tn, hmin, hmax_inv, step_count and
 * first_step_bound; the step and the interpolation routines read them. */
typedef struct {
    char tag[ZOR_STIFF_TAG_LEN]; /**< "D02NMX" once the step has initialised itself; the interpolation requires it */
    Integer order;          /**< current order q, 1 to maxord */
    Integer order_used;     /**< order of the last successful step; 0 before the first */
    double h;               /**< step size the history is scaled to: once a step is predicted, the difference of its two elapsed times as represented; between steps, the size chosen for the next */
    double el0;             /**< el[0] of the current order */
    double tn;              /**< time of the history, as the double nearest t_origin + elapsed (the time at which g is evaluated) */
    double hu;              /**< size of the last successful step (the difference of its two elapsed times); 0 before the first */
    double h_planned;       /**< the step size chosen for the current step before it was fitted to the representation of the elapsed time (h is then the difference of the two elapsed times) */
    double t_origin;        /**< the time the integration started from; the time of the history is t_origin + elapsed exactly, and tn the double nearest it */
    double elapsed;         /**< the time of the history less t_origin: far from t = 0 it keeps the part of the time that tn cannot hold */
    double elapsed_saved;   /**< elapsed at the start of the step */
    double hmin;            /**< smallest step size allowed */
    double hmax_inv;        /**< reciprocal of the largest step size (0: no bound) */
    double first_step_bound; /**< bound of the enlarged first step, set by the driver at the start of an integration */
    Integer step_count;     /**< successful steps so far, counted by the driver */
    Integer step_mode;      /**< how to start a step on entry; the result of the step on return */
    double el[ZOR_STIFF_EL_LEN]; /**< corrector coefficients of the current order */
    double el_table[ZOR_STIFF_EL_LEN * ZOR_STIFF_MAX_ORDERS]; /**< corrector coefficients: entry i (from 0) of order q (from 1) at [(q - 1) * ZOR_STIFF_EL_LEN + i]; orders 1 to 5 filled */
    double test_table[3 * ZOR_STIFF_MAX_ORDERS]; /**< error-test constants: entry k (from 0) of order q (from 1) at [(q - 1) * 3 + k] */
    Integer table_method;   /**< method code the tables were built for (0: not built) */
    double hl0_ratio;       /**< h el0 over h el0 at the last formation of the iteration matrix */
    Integer matrix_due;     /**< non-zero when a new iteration matrix is needed */
    Integer matrix_step;    /**< step_count at the last formation of the iteration matrix */
    Integer matrix_current; /**< non-zero while the matrix was formed for the current attempt */
    Integer steps_to_change; /**< steps left before the next regular review of order and step size */
    double growth_limit;    /**< largest step-size ratio allowed at the next change */
    Integer step_status;    /**< 0 while the step runs; minus the number of error-test failures; or a failure status */
    Integer conv_failures;  /**< convergence failures in the current step */
    double t_saved;         /**< tn at the start of the step (elapsed_saved beside it) */
    double h_saved;         /**< h at the last return */
    Integer rejected;       /**< non-zero after a return that rejected the step and rescaled the history */
    Integer zero_count;     /**< components whose value and scaled derivative are both exactly 0 */
    Integer all_nonzero;    /**< non-zero when zero_count is 0 */
    Integer some_zero;      /**< non-zero when 0 < zero_count < n */
    Integer all_zero;       /**< non-zero when zero_count equals n */
    Integer first_step;     /**< non-zero until the first step is accepted */
    Integer hit_bound;      /**< non-zero when the next rescale puts h exactly at first_step_bound */
    Integer functional;     /**< non-zero for functional iteration of the corrector */
    Integer petzold;        /**< non-zero when the error test uses the Petzold vector */
    double con[6];          /**< copies of the step-control constants (rwork slots 22 to 27) */
    Integer method;         /**< method code (rwork slot 30) */
    Integer maxord;         /**< largest order (rwork slot 31) */
    Integer n;              /**< number of equations of the history */
    Integer step_begun;     /**< set by the step when it starts a step, for the driver */
} Zor_StiffStep;

/** The reverse-communication driver of the stiff integrator (d02nmc): its
 * counters, step limits, task and tcrit bookkeeping between the entries of
 * one call and between calls. The step sizes, order and time live in the
 * step block. */
typedef struct {
    Integer trace;          /**< trace level of the current call */
    Integer n;              /**< number of equations in use */
    Integer prev_neq;       /**< number of equations before the latest step */
    Integer nre;            /**< evaluations of g since the new start (the first request counts) */
    Integer nje;            /**< iteration matrices formed since the new start */
    Integer niter;          /**< linear solves of the corrector since the new start */
    Integer mxstep;         /**< steps allowed per call (0: no limit) */
    Integer mxhnil;         /**< limit of t + h = t events (stored only) */
    Integer nhnil;          /**< t + h = t events counted */
    Integer nslast;         /**< step count at the beginning of the current call */
    Integer task;           /**< the corrector's task code shared with d02nmv */
    Integer phase;          /**< who asked for corrector services: 1 the start of an integration, 2 the step, 3 the monitor, 0 none */
    Integer retries;        /**< restarts with a tenth of the step since the checks last ran */
    Integer hit;            /**< non-zero when the next step lands on tcrit */
    Integer near;           /**< non-zero when the step after next would reach tcrit */
    Integer tcrit_reached;  /**< non-zero when the last step landed on tcrit */
    Integer stop_allowed;   /**< 0 for tasks 2 and 5, else 1 */
    Integer maxh_steps;     /**< steps whose size equalled hmax (or the first-step bound) */
    Integer imxer;          /**< 1-based component of the largest weighted local error */
    Integer step_done;      /**< non-zero once a step has been completed since the new start */
    Integer last_status;    /**< result of the latest step (1 success, negative a failure) */
    Integer fail_code;      /**< failure indicator to report */
    double hmax;            /**< the caller's largest step size (0: no bound); the distance left to tcrit or tout of tasks 4 and 5 bounds the steps through hmax_inv only */
    double h0;              /**< first step size of the next start (0: computed) */
    double tcrit;           /**< critical time of tasks 4 and 5 */
    double tolsf;           /**< tolerance scale factor of the latest test */
    double hel0_matrix;     /**< h el0 when the iteration matrix was formed */
    Integer at_time_reached; /**< non-zero when the last call returned at the time reached (its y the solution there, or the interpolant at the double nearest it), zero when it returned the interpolant at tout */
} Zor_StiffDriver;

/**
 * The state of one stiff integration. The caller allocates the record and
 * keeps it unchanged between the calls of one integration; it is read and
 * written by the integrator's routines only. consts must hold the machine
 * constants and the norm kind before a routine that reads them runs, and
 * corr.corr_scale and corr.max_corr_iters the corrector's parameters (1.0
 * and 3 by default) before an attempt starts; the matrix block needs no
 * preparation (a zero tag refuses solves until a matrix is formed). The
 * integrator d02nmc fills all of this itself: a caller of d02nmc needs no
 * preparation of the record.
 */
typedef struct {
    Zor_StiffConsts consts;  /**< machine constants and the norm kind */
    Zor_StiffCorrector corr; /**< the corrector iteration */
    Zor_StiffMatrix matrix;  /**< the iteration matrix */
    Zor_StiffStep step;      /**< the BDF step and its coefficient tables */
    Zor_StiffDriver driver;  /**< the reverse-communication driver (d02nmc) */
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
 * @param[in] neqmax  largest number of equations, >= 1.
 * @param[in] ny2dim  columns of ysave, >= maxord + 1.
 * @param[in] maxord  largest order, 1 to 5.
 * @param[in] method  read by its first character, either case: 'N' or 'D' Newton
 *                    iteration, 'F' functional iteration.
 * @param[in] petzld  non-zero asks for Petzold's error test with Newton iteration:
 *                    the local error test measures P^-1 acor, P = I - h el0 J the
 *                    iteration matrix, in place of acor (stiff components damped).
 * @param[in,out] con  six step-control constants, in and out: a zero entry is
 *                     replaced in the caller's array by its default 2.0, 10.0,
 *                     1000.0, 1.2, 1.3, 1.4. No entry may be negative, entries 1 to 5
 *                     must be at least 1.0, and con[0] <= con[1] <= con[2].
 * @param[in] tcrit,hmin,hmax,h0  critical time, step bounds (0 hmax: none)
 *                                and first step (0: computed; its sign gives
 *                                the direction).
 * @param[in] mxstep  steps allowed per integrator call (0 no limit).
 * @param[in] mxhnil  limit of t + h = t events; below 1 means 10.
 * @param[in] norm  read by its first character, either case: 'A' or 'D'
 *                  the maximum norm max |w_i v_i| (slot 48 = 1.0), so "Average"
 *                  selects the maximum, not an average; 'M' the
 *                  root-mean-square norm (slot 48 = 2.0), not the maximum.
 * @param[out] ifail  0 success, 1 some check failed (no detail). After a
 *                    failure slots 20 to 27, 31 and 48 may have been written all the
 *                    same and the integrator must not be started; slots 0, 1, 2, 4 to 7
 *                    and 39 are written only when neqmax >= 1 and the method letter
 *                    is valid.
 * @param[out] rwork  at least 50 + 4 neqmax doubles: the slots above are
 *                    set.
 *
 * A successful call sets slot 39 to 0.0, so that the next integrator call
 * starts a new problem.
 */
ZOR_API void d02nvc(Integer neqmax, Integer ny2dim, Integer maxord, const char *method, Integer petzld,
                    double con[], double tcrit, double hmin, double hmax, double h0, Integer mxstep,
                    Integer mxhnil, const char *norm, double rwork[], Integer *ifail);

/**
 * d02nvz: the common set-up behind d02nvc, with the method as a code.
 * In this order: neqmax < 1 fails; without a failure so far slots 0, 1, 2
 * (mxhnil, or 10.0 when mxhnil < 1), 4 to 7 (7 = 1.0) and 39 (0.0) are
 * written; the norm letter sets slot 48 or fails; slots 20 and 21 = 1.0;
 * con is checked, its zero entries replaced by their defaults and stored in
 * slots 22 to 27 (con[0] whatever its value, later entries only when at
 * least 1.0); without a failure so far slots 28 to 30 and the check of
 * maxord against the family; slot 31 = maxord; ny2dim < maxord + 1 fails;
 * without a failure slot 32 = ny2dim.
 *
 * @param[in] neqmax,ny2dim,maxord,petzld  as for d02nvc.
 * @param[in,out] method_code  2 Newton iteration, 20 functional iteration
 *                             (family 2, BDF); 10 functional iteration of
 *                             family 1 (largest order 12); any other code
 *                             is taken as 1 (Newton, family 1) and written
 *                             back. Read only when no failure is indicated
 *                             so far.
 * @param[in,out] con  as for d02nvc.
 * @param[in] tcrit,hmin,hmax,h0  as for d02nvc.
 * @param[in] mxstep,mxhnil,norm  as for d02nvc.
 * @param[in,out] rwork  the slots above are written.
 * @param[in,out] fail_flag  set to 1 by every failed check and never
 *                           cleared, so that a failure the caller found
 *                           stands.
 * @param[in] flag2  not used.
 */
ZOR_API void d02nvz(Integer neqmax, Integer ny2dim, Integer maxord, Integer *method_code, Integer petzld,
                    double con[], double tcrit, double hmin, double hmax, double h0, Integer mxstep,
                    Integer mxhnil, const char *norm, double rwork[], Integer *fail_flag, Integer *flag2);

/**
 * d02nsc: sets up the full-matrix linear algebra of the stiff integrator in
 * rwork (layout under d02nvc). Writes no message and takes no error record.
 *
 * @param[in] neq  number of equations, 1 <= neq <= neqmax.
 * @param[in] neqmax  as given to d02nvc, >= 1.
 * @param[in] jceval  read by its first character, either case: 'A' the
 *                    caller supplies the iteration matrix (slot 37 = 1.0);
 *                    'N' or 'D' it is formed by finite differences (0.0).
 *                    Slot 37 is written before the other checks.
 * @param[in] nwkjac  length of wkjac, >= neqmax (neqmax + 1) (formed in 64
 *                    bits).
 * @param[in,out] rwork  the real work array (layout under d02nvc); on
 *                       success slots 33 and 34 = 1.0, 45 = nwkjac, 46 =
 *                       1.0.
 * @param[out] ifail  0 success, 1 failure (another letter, or a size outside
 *                    its range); slots 33 to 46 are then not written.
 */
ZOR_API void d02nsc(Integer neq, Integer neqmax, const char *jceval, Integer nwkjac, double rwork[],
                    Integer *ifail);

/**
 * d02nnx: the error weights of the stiff integrator. For i < *n, with
 * rtol_i = rtol[i] when itol is 3 or 4 (else rtol[0]) and atol_i = atol[i]
 * when itol is 2 or 4 (else atol[0]), ewt[i] = rtol_i |y[i]| + atol_i.
 *
 * @param[in] n  the number of components.
 * @param[in] itol  1 to 4: which of rtol and atol are vectors.
 * @param[in] rtol  1 or *n values (itol 3 or 4): relative tolerances.
 * @param[in] atol  1 or *n values (itol 2 or 4): absolute tolerances.
 * @param[in] y  *n values.
 * @param[out] ewt  *n values: the reciprocal weights, or the weights
 *                  themselves when *ier is negative.
 * @param[out] ier  1 when every weight is at least state->consts.tiny; the
 *                  weights are then replaced by their reciprocals.
 *                  Otherwise -(i + 1) for the last component i whose weight
 *                  is below tiny, and ewt holds the weights themselves, not
 *                  inverted.
 * @param[in] state  supplies tiny only.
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
 * state->consts.sqrt_neq. Returns 0 when vmax is 0 or n < 1, and NaN (in
 * both kinds) when any w_i v_i is NaN.
 *
 * @param[in] n  the number of components; below 1 the norm is 0.
 * @param[in] v  n values: the vector.
 * @param[in] w  n values: the reciprocal weights (each term is w_i v_i).
 * @param[out] ifail  1 when vmax >= big = sqrt(huge / 2), and big is
 *                    returned; else 0.
 * @param[in] state  the integrator's record: consts.norm_kind,
 *                   consts.sqrt_neq, consts.huge and consts.sqrt_tiny are
 *                   read.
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
 *
 * @param[in] n  the number of components.
 * @param[in] t  the start point (read only).
 * @param[in] tout  the point aimed at.
 * @param[in,out] h  written only when 0 on entry: the first step size.
 * @param[in] y  n values: the solution at t.
 * @param[in] ydot  n values: its derivative.
 * @param[in] ewt  n values: the reciprocal weights of d02nnx.
 * @param[in] rtol,atol  the tolerances, 1 or n values as itol says.
 * @param[in] itol  1 to 4, as for d02nnx.
 * @param[in] state  supplies eps and the norm of d02zac.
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
 *
 * @param[in] neq  the number of equations.
 * @param[in,out] y,ydot  neq values: the iterate and its derivative,
 *                        updated by each turn.
 * @param[in] ysave  neqmax x 2 at least, column-major: the first two
 *                   history columns.
 * @param[in] neqmax  the leading dimension of ysave, >= neq.
 * @param[in] resid  neq values: the residual, or the Newton increment
 *                   solved from it.
 * @param[in,out] acor  neq values: the accumulated correction.
 * @param[in] ewt  neq values: the reciprocal weights.
 * @param[in,out] task  as above.
 * @param[in,out] inln  as above.
 * @param[in] h,el0  the step size and the leading coefficient (read only).
 * @param[in] dmask  neq values: 1.0 a differential row, 0.0 an algebraic
 *                   row.
 * @param[in,out] state  constants read; the iteration state
 *                       (state->corr) updated.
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
 *
 * @param[in] neq  the number of equations n.
 * @param[in,out] y,ydot  neq values: set to the predicted point,
 *                        perturbed and restored column by column.
 * @param[in] ysave  neqmax x 2 at least, column-major: the history.
 * @param[in] neqmax  the leading dimension of ysave; the pivots of wkjac
 *                    start at neqmax * neqmax.
 * @param[in] ewt  neq values: the reciprocal weights.
 * @param[in] acor  neq values: the residual at the point perturbed in
 *                  column *jcol (finite differences), as the driver
 *                  stores it.
 * @param[in] resid  neq values: the residual at the predicted point.
 * @param[in,out] wkjac  the iteration matrix and its pivots.
 * @param[in] jacpvt  not used.
 * @param[in,out] jcol  0 (or -1) to start; the column asked for, then 0 or
 *                      -1 at the end as above.
 * @param[in] h,el0  the step size and the leading coefficient.
 * @param[in] tn  not used.
 * @param[in] task  not used.
 * @param[in] dmask  neq values: 1.0 a differential row, 0.0 an algebraic
 *                   row.
 * @param[in,out] rwork  slots 34 and 37 (layout under d02nvc).
 * @param[in,out] irevcm  8 asks for / answers a supplied matrix; 0
 *                        otherwise.
 * @param[in] inform  not used.
 * @param[in,out] state  the matrix state (state->matrix).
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
 *
 * @param[in,out] a  n x n, column-major: rescaled in place.
 * @param[in] lda  the leading dimension, >= n.
 * @param[in] n  the order.
 * @param[in] dmask  n values: 1.0 a differential row, 0.0 an algebraic row.
 * @param[in] h,el0  the step size and the leading coefficient.
 */
ZOR_API void d02nmt(double a[], Integer lda, Integer n, const double dmask[], double h, double el0);

/**
 * d02nmq: solves P x = b in place with the factors d02nmu left in wkjac
 * (leading dimension n, pivots from state->matrix.pivot_offset) when
 * state->matrix.matrix_tag reads "NSING2"; *ier is then the status of
 * f07ae0 (0). Otherwise *ier = -1 and b is untouched. jacpvt is not used.
 *
 * @param[in] wkjac  the factors and pivots left by d02nmu.
 * @param[in] jacpvt  not used.
 * @param[in,out] b  n values: the right-hand side; the solution.
 * @param[in] n  the order.
 * @param[out] ier  0, or -1 when there is no usable factorisation.
 * @param[in] state  the matrix state (tag and pivot offset).
 */
ZOR_API void d02nmq(const double wkjac[], const Integer jacpvt[], double b[], Integer n, Integer *ier,
                    const Zor_StiffState *state);

/** @} */

/** @name Stiff integrator: BDF step, its coefficient tables and interpolation of the history
 *
 * No error record, no message; flags only.
 * @{ */

/**
 * d02nmw: the coefficient tables of the BDF formulas of orders 1 to 5, for
 * method code 2; any other code leaves both tables unchanged. With p the
 * product of (x + m), m = 1 .. q, and pc its coefficients from the constant
 * term: el_table entry i of order q is pc(i) / pc(1) (i from 0 to q), entry
 * 1 exactly 1; test_table entry 0 of order q is 1/(q - 1)! (1 for q = 1),
 * entry 1 is (q + 1) / el0 and entry 2 is (q + 2) / el0 with el0 entry 0.
 * Every el_table entry is the correctly rounded ratio of two integers.
 *
 * @param[in] method  the method code; only 2 fills the tables.
 * @param[in,out] el_table  ZOR_STIFF_EL_LEN * ZOR_STIFF_MAX_ORDERS doubles, order q (from 1) at
 *                          [(q - 1) * ZOR_STIFF_EL_LEN]; entries beyond q and orders above 5
 *                          are left unchanged.
 * @param[in,out] test_table  3 * ZOR_STIFF_MAX_ORDERS doubles, order q at [(q - 1) * 3]; orders
 *                            above 5 are left unchanged.
 */
ZOR_API void d02nmw(Integer method, double el_table[], double test_table[]);

/**
 * d02nmx: one step of the stiff integrator by the backward-differentiation
 * formulas of orders 1 to maxord (at most 5) on the history ysave (columns
 * from 0, column j = h^j y^(j) / j! at tn; column-major, leading dimension
 * neqmax), by reverse communication with its driver: it never evaluates the
 * problem. All state lives in state->step and rwork (layout under d02nvc);
 * el0, h, tn, hmin and hmax_inv point at the driver's copies (normally the
 * fields of state->step) and step_count, first_step_bound are read from
 * state->step. At its first step start after d02nvc (rwork slot 21 = 1.0)
 * it sets the slot to 2.0, writes the tag "D02NMX", clears hu and copies
 * con (slots 22 to 27), functional (28), Petzold test (29), method code
 * (30) and maxord (31); after that the driver changes them in state->step.
 *
 * @param[in] neq  current number of equations, 1 <= neq <= neqmax; y, ydot, ewt (reciprocal
 *                 error weights), resid, acor hold neq doubles.
 * @param[in,out] y,ydot  the predicted or corrected solution and derivative (see below).
 * @param[in,out] ysave  neqmax x (maxord + 1) at least, column-major: the history, rescaled and
 *                       updated by the step.
 * @param[in] neqmax  the leading dimension of ysave, >= neq.
 * @param[in] ewt  the reciprocal error weights.
 * @param[in,out] resid  the Petzold vector on entry with inln 5.
 * @param[in,out] acor  the correction; the scaled local error estimate at the end of a step.
 * @param[in,out] inln  in: 0, 3, 4 start a step; 1, 6 the corrector converged; 5 the Petzold
 *                      vector (P^-1 (-acor), P the iteration matrix I - h el0 J) is in resid; 2
 *                      the corrector did not converge (with a matrix formed for this attempt a
 *                      convergence failure, else the prediction is retried with a new matrix);
 *                      -1, -3 a convergence failure (other values count as -1); -2, -4 end the
 *                      step with status -3; -5 with status -7. out, with step_mode 0: 1
 *                      prediction done, form a new matrix and iterate; 2 iterate with the
 *                      current matrix; 6 functional iteration; 5 compute the Petzold vector
 *                      into resid and call again with inln 5.
 * @param[in,out] step_mode  in, at a step start: 1 continue; 2 parameters changed (neq,
 *                           state->step.maxord or method; rows beyond a smaller neq are
 *                           cleared, an order above maxord is lowered); 3 continue, rescaling
 *                           the history when *h was changed (by the ratio, capped by the growth
 *                           limit and hmax, not by hmin); any other value starts the
 *                           integration at order 1 from y, ydot with step *h. out: 0 the step
 *                           is in progress; 1 the step is complete; -1 the error test failed at
 *                           |h| <= hmin * 1.00001 (the size chosen or the step t took) or four
 *                           times; -2 convergence failed at hmin or five times with inln 2
 *                           (functional iteration is switched off); a step that would no longer
 *                           change the elapsed time (elapsed + h = elapsed, see below) ends as
 *                           at hmin: a retry with -1 after a
 *                           failed error test, else -2; a first attempt with -2 when the
 *                           driver's last step (state->driver.last_status) failed its
 *                           corrector, else -1; -3 inln -2 or -4; -4 five failures with inln
 *                           -3; -5 five with inln -1; -7 inln -5.
 * @param[in,out] el0,h,tn,hmin,hmax_inv  the driver's copies (normally the fields of
 *                                        state->step).
 * @param[in] dmask  not used.
 * @param[in,out] rwork  the real work array (layout under d02nvc).
 * @param[in,out] irevcm  in: 10 answers a return with 10; otherwise 0. out: 10 asks to be
 *                        called again with 10 (step rejected and history rescaled, or a new
 *                        matrix due for the same prediction); else 0.
 * @param[in,out] state  the integrator's state (state->step).
 *
 * A prediction hand-over leaves the predicted y = ysave(., 0), ydot =
 * ysave(., 1) / h; the end of a step leaves them from the updated history,
 * acor = -acor / (test_table(1, order_used) el0) the scaled local error
 * estimate (zero after a failure), tn, hu, h and order for the next step.
 * After a failure the history and tn are those of the start of the step.
 * The first step is redone with h times con[2] while its error allows, up
 * to exactly first_step_bound. The time of the history is held as
 * state->step.t_origin (where the integration started) plus
 * state->step.elapsed, and *tn is the double nearest that sum (the time at
 * which g is evaluated), so that far from t = 0 steps finer than the
 * spacing of t are taken as they are and the steps do not depend on where
 * the integration started. Each prediction fits the step to the
 * representation of the elapsed time: state->step.h_planned keeps the size
 * chosen, h becomes (elapsed + h) - elapsed, the difference of the two
 * elapsed times as represented (a change of at most half a rounding of the
 * elapsed time), and the history is rescaled to it (nothing changes where
 * elapsed + h is exact); after an accepted step the history is rescaled
 * back to the size chosen. At a step start a *tn that t_origin + elapsed
 * does not give (a time set by a caller of the step alone) is taken as it
 * is, from origin 0. dmask is not used.
 */
ZOR_API void d02nmx(Integer neq, double y[], double ysave[], Integer neqmax, const double ewt[], double ydot[],
                    double resid[], double acor[], Integer *inln, Integer *step_mode, double *el0, double *h,
                    double *tn, double *hmin, double *hmax_inv, const double dmask[], double rwork[],
                    Integer *irevcm, Zor_StiffState *state);

/**
 * d02xjz: derivative k of the history polynomial of the last step at t,
 * y^(k)(t) with y(t) = sum over j = 0 .. q of ysave(., j) s^j, s = (t -
 * tcur) / h (ysave column-major, leading dimension neqmax >= neq, columns
 * from 0, q + 1 columns read). When tcur is the time the integration
 * reached (state->step.tn), t - tcur is the distance from the time the
 * history refers to, t_origin + elapsed (see d02nmx), formed from t -
 * t_origin exactly: far from t = 0 tcur is only the double nearest that
 * time, and a point is placed to the resolution of the steps; for any
 * other tcur it is t - tcur. When that distance is at most 100 eps |t -
 * t_origin| (eps from state->consts) no range test is made.
 *
 * @param[in] t  the point.
 * @param[in] k  the derivative wanted, 0 <= k <= q.
 * @param[in] ysave  neqmax x (q + 1), column-major: the history.
 * @param[in] neqmax  the leading dimension of ysave, >= neq.
 * @param[out] dky  neq values: the derivative (written only with *iflag 0).
 * @param[in,out] iflag  in: 0 asks for the range test, any other value skips it (the polynomial
 *                       is then extrapolated); out: 0 success, -1 for k < 0 or k > q, -2 when
 *                       the test was asked for and t lies outside [tcur - (1 + 100 eps) hu,
 *                       tcur] (or its mirror for hu < 0). dky (neq doubles) is written only
 *                       with 0.
 * @param[in] neq  the number of components.
 * @param[in] h  the step size of the history's scaling.
 * @param[in] tcur  the time of the history.
 * @param[in] hu  the size of the last step.
 * @param[in] q  the order: q + 1 columns are read.
 * @param[in] state  supplies eps, and the time kept beside tcur.
 *
 * Inside the last step the values agree with the exact polynomial to
 * rounding.
 */
ZOR_API void d02xjz(double t, Integer k, const double ysave[], Integer neqmax, double dky[], Integer *iflag,
                    Integer neq, const double *h, const double *tcur, const double *hu, const Integer *q,
                    const Zor_StiffState *state);

/**
 * d02xjy: d02xjz with the same arguments when *method (rwork slot 20) is at
 * most 2.0; otherwise nothing is computed and *iflag keeps its value.
 *
 * @param[in] t,k,ysave,neqmax,neq,h,tcur,hu,q,state  as for d02xjz.
 * @param[out] dky  as for d02xjz.
 * @param[in,out] iflag  as for d02xjz; kept when nothing is computed.
 * @param[in] method  rwork slot 20.
 */
ZOR_API void d02xjy(double t, Integer k, const double ysave[], Integer neqmax, double dky[], Integer *iflag,
                    Integer neq, const double *h, const double *tcur, const double *hu, const Integer *q,
                    const double *method, const Zor_StiffState *state);

/**
 * d02xkz: derivative k at t of the corrected interpolant of the last step,
 * y(t) = sum over j = 0 .. q of (ysave(., j) + c_(j-1) acor) s^j + c_q acor
 * s^(q+1) + c_(q+1) acor s^(q+2), with s = (t - tcur) / h, c_(-1) = c_0 = 0
 * and c_j = -el_j test2 r^(j+1) for j = 1 .. q + 1, where el_j is entry j - 1
 * of el_table and test2 entry 1 of test_table for order q in
 * state->step, and r = h / hu. At s = 0 and k = 0 it returns column 0 of
 * ysave exactly. ysave is column-major with leading dimension ldysave;
 * acor and dky hold neq doubles. t - tcur is formed as for d02xjz.
 *
 * @param[in] t  the point.
 * @param[in] k  the derivative wanted, 0 <= k <= q.
 * @param[in] ysave  ldysave x (q + 1), column-major: the history.
 * @param[in] ldysave  the leading dimension of ysave, >= neq.
 * @param[out] dky  neq values (written only with *iflag 0).
 * @param[in,out] iflag  in: as for d02xjz (0 asks for the range test); out: 0 success, -1 for k
 *                       < 0, k > q, q < 1 or q > ZOR_STIFF_MAX_ORDERS - 1, -2 the range test
 *                       failed, -3 the history is not from the BDF step (state->step.tag is not
 *                       "D02NMX") or the Petzold test is in use. dky is written only with 0.
 * @param[in] neq  the number of components.
 * @param[in] acor  neq values: the correction of the last step.
 * @param[in] h  the current step size.
 * @param[in] tcur  the time of the history.
 * @param[in] hu  the size of the last step.
 * @param[in] q  the order, 1 <= q <= ZOR_STIFF_MAX_ORDERS - 1.
 * @param[in] state  el_table, test_table, tag and Petzold flag of state->step; eps.
 */
ZOR_API void d02xkz(double t, Integer k, const double ysave[], Integer ldysave, double dky[], Integer *iflag,
                    Integer neq, const double acor[], double h, double tcur, double hu, Integer q,
                    const Zor_StiffState *state);

/**
 * d02xkc: the corrected interpolant of d02xkz (k = 0, no range test) at t,
 * into y (neq doubles). acor is the correction left by the last step (rwork
 * from slot 50 + neqmax), tcur the time of the history, q the order of the
 * last step, hu its size and h the current step size.
 *
 * @param[in] t  the point.
 * @param[out] y  neq values: the interpolant at t (not written with *iflag 1 or 2).
 * @param[in] neq  the number of components, 1 <= neq <= neqmax.
 * @param[in] ysave  ldysave x ny2dim, column-major: the history.
 * @param[in] ldysave  the leading dimension of ysave, >= neqmax.
 * @param[in] ny2dim  the columns of ysave, >= q + 1.
 * @param[in] acor  neq values: the correction left by the last step (rwork from slot 50 +
 *                  neqmax).
 * @param[in] neqmax  as given to d02nvc, >= 1.
 * @param[in] tcur  the time of the history.
 * @param[in] q  the order of the last step.
 * @param[in] hu  the size of the last step.
 * @param[in] h  the current step size.
 * @param[out] iflag  0 success; 1 when neq, ldysave or neqmax is below 1, neq > neqmax, neqmax
 *                    > ldysave, q < 1, q + 1 > ny2dim, q > ZOR_STIFF_MAX_ORDERS - 1, or the
 *                    history is not from the BDF step or uses the Petzold test; 2 when h or hu
 *                    is 0 (no step taken); 3 when t lies beyond tcur in the direction of h: the
 *                    extrapolated value is in y. y is not written with 1 or 2.
 * @param[in] state  the step state of the BDF step.
 */
ZOR_API void d02xkc(double t, double y[], Integer neq, const double ysave[], Integer ldysave, Integer ny2dim,
                    const double acor[], Integer neqmax, double tcur, Integer q, double hu, double h,
                    Integer *iflag, const Zor_StiffState *state);

/** @} */

/** @name Stiff integrator: the reverse-communication driver and its trace hooks
 *
 * No error record, no message; a failure indicator only.
 * @{ */

/**
 * d02nmc: integrates y' = g(t, y) from *t towards tout by the
 * backward-differentiation formulas prepared by d02nvc and d02nsc, without
 * calling any function of the caller: whenever it needs something it sets
 * *irevcm and returns, and the caller does the work and calls again with
 * every argument unchanged except those the request names. One call in the
 * caller's sense (from *irevcm = 0 to the return with *irevcm = 0) is many
 * entries. rwork slot 39 decides whether a call starts a new problem (0.0,
 * as d02nvc leaves it) or continues (1.0, as every normal end leaves it).
 *
 * @param[in] neq  the number of equations n, 1 <= n <= neqmax; may be
 *                 changed at a monitor return (request 9).
 * @param[in] neqmax  the neqmax of the set-ups (leading dimension of
 *                    ysave).
 * @param[in,out] t  in: the initial time at a new start; out: the time y
 *                   refers to.
 * @param[in] tout  the time to integrate towards, finite; different from
 *                  *t at a new start.
 * @param[in,out] y  n values. In: initial values at a new start. During
 *                   requests 1, 3, 4 and 8: the point at which to
 *                   evaluate. At request 9 and on the final return: the
 *                   solution at the time given below.
 * @param[in,out] ydot  n values: the derivative y' (cleared at a start,
 *                      then g).
 * @param[in,out] rwork  the work array of d02nvc (layout there). Slot 18
 *                       holds the time of every request; request 9 also
 *                       writes slots 9 (order used), 14 (last step), 15
 *                       (next step), 16 (hmin) and 17 (hmax); request 8
 *                       slots 15 (h) and 19 (el0). A normal end writes
 *                       slots 10 (last step), 11 (next step), 12 (time
 *                       reached), 13 (tolerance scale factor) and sets slot
 *                       39 to 1.0. Between calls the caller may set slot 7
 *                       to 2.0 with slot 8 = a step size magnitude for the
 *                       next step, and change slots 5 and 6 (read when slot
 *                       7 is not 1.0); slot 0 is tcrit for tasks 4 and 5
 *                       (read at every call: one moved, nearer too, is not
 *                       passed). hmax (slot 5, or slot 17 at a monitor return)
 *                       bounds every step of every task; one lowered while
 *                       the integration runs bounds the next step already.
 *                       Tasks 4 and 5 also keep each step within the
 *                       distance left to tcrit (task 4 to tout too) without
 *                       changing hmax: slot 17 reports the caller's (0 for
 *                       none).
 * @param[in] rtol,atol  tolerances, scalars (element 0) or n-vectors by
 *                       itol, all >= 0 and finite; weights 1 / (rtol_i
 *                       |y_i| + atol_i).
 * @param[in] itol  1 both scalar, 2 vector atol, 3 vector rtol, 4 both
 *                  vectors; checked on every new call.
 * @param[in,out] inform  Integer statistics, at least 9 entries; entries 0
 *                        and 7 are never touched. [1] steps taken, [2]
 *                        evaluations of g (the request 1 of a new start
 *                        counts), [3] iteration matrices formed, [4] order
 *                        used on the last step, [5] order of the next step,
 *                        [6] linear solves, [8] 1-based index of the
 *                        component with the largest weighted local error
 *                        |ewt_i acor_i| (after a step the last index
 *                        attaining it; after an error-test or convergence
 *                        failure end the first).
 * @param[in,out] ysave  the history, neqmax x ny2dim, column-major.
 * @param[in] ny2dim  the columns of ysave; must equal rwork slot 32.
 * @param[in,out] wkjac  nwkjac values: the iteration matrix and its pivots
 *                       (stored by the caller at request 8).
 * @param[in] nwkjac  the length of wkjac; must equal rwork slot 45.
 * @param[in] jacpvt,njcpvt  not used by the full-matrix kind.
 * @param[in,out] imon  the monitor code (request 9), in and out.
 * @param[in,out] inln  the service code of the corrector, in and out
 *                      (request 9 with *imon = 0).
 * @param[in,out] ires  the evaluation code, in and out: set to 1 before
 *                      requests 1, 3 and 4.
 * @param[in,out] irevcm  the request code: 0 for every new call (any value
 *                        outside 1 to 10 is taken as 0); on re-entry the
 *                        value returned. Re-entry with 2, 6 or 7 is refused
 *                        (failure 1), with 5 ends the call at once (y and t
 *                        at the time reached, indicator 0).
 * @param[in] itask  1 integrate until the time reached passes tout, then
 *                   interpolate at tout; 2 one step; 3 as 1 but return at
 *                   the time reached; 4 as 1 never passing tcrit (rwork
 *                   slot 0, at or beyond tout); 5 as 2 never passing tcrit.
 *                   The value at tout (tasks 1 and 4) is the interpolant of
 *                   the step that reached it, whatever size the next step
 *                   was given since (by the approach to tcrit or at a
 *                   monitor return), and each call goes on from where the
 *                   last one left the integration: calls at successive
 *                   touts before tcrit give task 1's outputs to the
 *                   tolerance.
 * @param[in] itrace  the trace level; at 1 or above the hooks d02nnn and
 *                    d02nnm are called (they have no effect).
 * @param[out] ifail  the failure indicator on the final return, below.
 * @param[in,out] state  the integrator's record, kept unchanged between
 *                       entries and between calls of one problem.
 *
 * Requests (*irevcm on return), t meaning rwork slot 18:
 *   1  evaluate g(t, y) into resid (rwork from slot 50 + 2 neqmax); y must
 *      come back unchanged (else y is restored and the call ends with 1);
 *      *ires = 2 ends the call with 11.
 *   3  evaluate g(t, y) into resid; the caller may set *ires: 1 or -1
 *      computed; 2 stop (11); 3 y is unacceptable (a convergence failure
 *      inside a step, 7 at the first evaluation); 4 go to the monitor with
 *      *imon = -2; -2 a failed corrector iteration; any other value is
 *      taken as 3 and *ires reads 3.
 *   4  as 3, with g into acor (rwork from slot 50 + neqmax), for a
 *      difference column of the iteration matrix.
 *   8  store I - rwork[15] rwork[19] J, J = dg/dy at (t, y), column by
 *      column with leading dimension n, in wkjac (only after d02nsc with
 *      'A').
 *   9  a monitor point: y and ydot hold the solution at t. *imon is 1 after
 *      a successful step, -1 after a step that failed repeatedly, -2 after
 *      *ires = 4. The caller may set *imon: 1 continue; 3 take rwork[15] as
 *      the next step and act as 4; 4 take rwork[16], rwork[17] as hmin,
 *      hmax (a failed step is retried at once); 0 a corrector service by
 *      *inln (3 one evaluation of g - y' into resid, 4 resid replaced by
 *      the solution with the iteration matrix, 5 resid = the Petzold vector
 *      P^-1 (-acor), P the iteration matrix), after which request 9
 *      comes again; 2 restart at t from y at order 1; -1 after a failed
 *      step, restart with a tenth of the step (-3 likewise at any time;
 *      the third such restart ends the call as a failed step); -2 stop
 *      (12); any other value is refused (1).
 *  10  nothing: the step changed its size or order and continues.
 *   0  the call is over.
 *
 * *ifail on the final return: 0 done (tasks 1 and 4: y at *t = tout by
 * interpolation; 2, 3: y at *t = the time reached; 5: at tcrit once
 * reached); 13 done, but every step since the start was chosen at the
 * largest size allowed (tasks 1, 3, 4; the size chosen, within four
 * roundings, before it is fitted to the representation of the elapsed
 * time; among the
 * first two steps the bound of the enlarged first step counts too). Then
 * and for 2 to 7, 9, 11 after a request other
 * than 1, and 12 the outputs above are written and y holds the solution at
 * *t = the time reached: 2 mxstep steps in this call; 3 too much accuracy
 * asked (the factor in rwork slot 13); 4 repeated error-test failures; 5
 * repeated corrector failures (4 and 5 also when the steps shrank until
 * they no longer change the time elapsed since the start: as with hmin =
 * 0 where g cannot be passed, or where the solution grows without bound;
 * such a step fails as at hmin, as its retries failed or, after an
 * accepted step, as an error test); 6 an error weight fell below the smallest
 * normal number; 7 repeated unacceptable points; 9 repeated singular
 * iteration matrices; 11 *ires = 2; 12 *imon = -2. Nothing but *ifail and
 * *irevcm is written for 1 (an invalid argument or set-up value, rwork slot
 * 20 other than 1.0 or slot 33 other than 1.0 included, a continuation
 * without a completed step, tcrit behind tout or the time reached, an
 * interpolation at tout outside the last step, y changed during request 1,
 * a refused *irevcm or *imon, a tout or a tcrit of tasks 4 and 5 that is
 * NaN or infinite), 10 (the linear solve failed), 11 at request
 * 1, and 14 (too much accuracy asked before the first step: slot 13 holds
 * the factor, slots 10 to 12 and the inform entries are 0).
 *
 * Accuracy: the local error per step is kept near the tolerances in the
 * chosen norm; the global error is typically a small multiple of them (on
 * y' = -1000 (y - cos t) with rtol = atol = 1e-7 the error at t = 1 is
 * below 1e-6).
 *
 * Time: the integrator keeps the time it reached as the starting t plus
 * the time elapsed since (d02nmx), so a step of any size advances it, far
 * from t = 0 too (at a Unix time, where t is spaced 2.4e-7, or at 1e12,
 * spaced 1.2e-4); rwork slot 18 and slot 12 hold the double nearest that
 * time, at which g is evaluated. Every step is the difference of its two
 * elapsed times (the history is rescaled to the step the elapsed time can
 * take, so a step can exceed hmax by half a rounding of the elapsed
 * time); tout and tcrit are compared with the elapsed time, the first
 * step is computed in elapsed times, the bounds on the step near tcrit
 * and tout are at least a rounding of the elapsed time there, and a step
 * counts as reaching tout within 10 eps |tout - t0| (a few roundings of
 * the elapsed time, never a part of the range the steps resolve). Within
 * one call a problem whose g does not depend on t is then solved in the
 * same steps from any starting t: from t0 = 1, 1.7e9, -3.5e7 or 2^40 van
 * der Pol's equation with a layer of 1e-12 (first steps of 1.6e-16 at tol
 * 1e-7) gives the result from t0 = 0 to the bit, and a problem rescaled in
 * time by a power of two takes the same steps, each scaled. A step that
 * lands on tcrit has reached it exactly: where tcrit - t0 is not a double
 * (t0 = 0.1, tcrit = 1.1) the integration's origin moves by the remainder
 * (or, where no double origin gives it, the time becomes tcrit from origin
 * 0), so that later calls find the time reached at tcrit. y returned at
 * the time reached (tasks 2, 3, 5 and the failures) is the interpolant of
 * the last step at *t where *t lies within the length of that step from
 * the time reached, so that *t and y belong together; where the steps are
 * finer than the spacing of t and *t lies farther, y is the solution at the
 * time reached, less than half a spacing of t from *t. At monitor returns y
 * is the solution at the time reached. The first step of a call takes its
 * error weights from y as the call before returned it, except after a
 * return at the time reached (tasks 2, 3 and 5, the failures; *t is then
 * rwork slot 12): then from the solution at that time (column 0 of ysave;
 * from t0 = 0 that is the y returned, far from t = 0 y is the interpolant
 * at *t). After a return at tout (tasks 1 and 4) they come from y, the
 * interpolant at tout, also where far from t = 0 tout is the double
 * nearest the time reached. So a run of
 * several calls is solved in the same steps from any starting t too: for
 * tasks 2, 3 and 5 (tcrit at the same distance from t0), for tasks 1 and 4
 * where each tout lies at the same distance from t0 as well (the
 * interpolant at tout is then the same). On y' = -1000 (y - 1), y(t0) = 2,
 * over 1e-3 from t0 = 1.7e9, 1e12 or -3.5e7, forwards and backwards, at
 * rtol = atol = 1e-3 to 1e-10, every run succeeds within 30 tol (1 + |y|) of the
 * closed form; over 2,514 runs of y' = -lambda (y - 1) from t0 up to
 * +-1e15 (ranges 1e-8 to 1, tol 1e-3 to 1e-10, tasks 1, 3 and 4) none is
 * refused where the run from t0 = 0 over the same range succeeds, and each
 * is within twice its error plus 3 tol. Task 4 from t0 = 0.1, 0.2, 0.3,
 * 1/3, 0.7, 1.7, pi or -0.1 (where tcrit - t0 is not a double), to 6 to 16
 * touts with tcrit fixed or moved to each, is refused in none of 576 runs
 * where the run from t0 = 0 succeeds.
 */
ZOR_API void d02nmc(Integer neq, Integer neqmax, double *t, double tout, double y[], double ydot[],
                    double rwork[], const double rtol[], const double atol[], Integer itol, Integer inform[],
                    double ysave[], Integer ny2dim, double wkjac[], Integer nwkjac, Integer jacpvt[],
                    Integer njcpvt, Integer *imon, Integer *inln, Integer *ires, Integer *irevcm, Integer itask,
                    Integer itrace, Integer *ifail, Zor_StiffState *state);

/**
 * d02nnn: trace hook of the stiff integrator for a vector v of n doubles at
 * event number event; reads and writes nothing and has no effect.
 *
 * @param[in] v  not read.
 * @param[in] n  the length of v.
 * @param[in] event  the event number.
 * @param[in] state  not read.
 */
ZOR_API void d02nnn(const double v[], Integer n, Integer event, const Zor_StiffState *state);

/**
 * d02nnm: trace hook of the stiff integrator for event number event; has no
 * effect.
 *
 * @param[in] event  the event number.
 */
ZOR_API void d02nnm(Integer event);

/** @} */

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** @name The Adams integration routine and its core
 *
 * The Adams integration routine d02qfc, its core driver d02qfx, the event
 * bookkeeping of the core (d02qfw, d02qfu), and the simple Adams driver
 * d02cjc.
 *
 * The core never calls the caller's functions. It returns a request code
 * (1..12) with a point *treq, its driver evaluates and calls it again with
 * the same code; any other code on return means the core has finished and
 * *outcome tells how. n = neqf, work the record's work array:
 *   1   f(*treq, y) into yp                    (the start of an integration)
 *   2   f(tout, y) into yp, y extrapolated to tout near tcrit
 *   3   f(*treq, work[2n..3n)) into work[10n..11n)
 *   4, 5  f(*treq, work[8n..9n)) into work[9n..10n)
 *   6   f(*treq, work[4n..5n)) into work[n..2n)
 *   7   f(*treq, work[2n..3n)) into work[n..2n)
 *   8   nothing (a step was rejected)
 *   9, 10  every g_k(*treq, y, yp), k = 1..neqg in order, into g_left
 *   11, 12 g_kreq(*treq, y, yp), passed back as gval on the next entry
 * For 9 to 12 the core has put the solution and its derivative at *treq
 * into y and yp first.
 *
 * Outcomes: 1 one step taken (one-step mode); 2 tout reached exactly by a
 * step; 3 tout reached by interpolation, or by extrapolation near tcrit; 4
 * an event before tout; 5 an event at tout with the integration standing
 * there; 6 an event at tout with the integration beyond it or tout reached
 * by extrapolation; -1 the step budget is used up; -2 the tolerances are
 * too small (tolfac tells by how much to scale them); -3 an error weight
 * became zero (badcomp names the component); -4 the budget is used up and
 * the problem looks stiff; -8 the event search converged to a singular
 * point.
 * @{ */

/** The derivative function of the Adams integrator: stores f(t, y) in
 * yp[0..neqf-1] without changing y. y and yp may point into the record's
 * work array. */
typedef void (*Zor_AdamsFcn)(Integer neqf, double t, const double y[], double yp[], Zor_User *user);

/** An event function of the Adams integrator: returns g_k(t, y, yp) for
 * k = 1..neqg, with the solution y and its derivative yp at t. */
typedef double (*Zor_AdamsEventFn)(Integer neqf, double t, const double y[], const double yp[], Integer k,
                                   Zor_User *user);

/**
 * d02qfx: the core of the Adams integration, driven by request codes (see
 * above); d02qfc and d02cjc drive it. After every step the event search
 * d02qfv looks for events in it (requests 10 and 11).
 *
 * A new start or re-start at a finite t sets the step state's x_origin to
 * t and its elapsed times to 0; the step d02qfq then advances
 * opt->step.x_elapsed (its x) and xold_elapsed (its xold), and *tcurr,
 * step.xold and the points of the step's requests are the doubles nearest
 * x_origin plus them. The first step size, the distances to tout and tcrit
 * and the step's bound by tcrit are taken in elapsed times (the caller's
 * time less x_origin formed exactly), so a step finer than the spacing of
 * t advances the integration and the steps do not depend on where it
 * started. The integration stands at tcrit when the distance left is below
 * 4u |tcurr| (a rounding of t itself), and reaches tout from there by
 * extrapolation over the distance in elapsed times. A t that is not finite
 * is kept as the elapsed time from origin 0.
 *
 * @param[in,out] request  0 (with *outcome 0) to start or carry on an
 *                         integration towards tout; on return a request
 *                         1..12 to serve, after which the routine is
 *                         entered again with the same code.
 * @param[in,out] treq  the point of a request.
 * @param[in,out] kreq  the 1-based event index of requests 11 and 12.
 * @param[in] gval  the value for requests 11 and 12.
 * @param[in] neqf  the number of equations.
 * @param[in,out] t  the caller's point, updated on finishing.
 * @param[in,out] y  neqf values: the solution at *t, updated on finishing.
 * @param[in] tout  the point aimed at.
 * @param[in] rtol,atol  the tolerances: one entry, or one per equation when
 *                       the step state's vectol is 1.
 * @param[in,out] outcome  0 on the first entry.
 * @param[in,out] yp,yp_curr,y_curr,wt,p  neqf values each: the pieces
 *                                        [0,n), [n,2n), [2n,3n), [3n,4n)
 *                                        and [4n,5n) of the work array.
 * @param[in,out] phi  16 neqf values: the piece [5n,21n).
 * @param[in,out] g_values  5 neqg values: the blocks g_left, g_right,
 *                          g_latest, t_left, t_zero.
 * @param[in,out] careful_real  9 neqg values of the careful search
 *                              (zero_gap, then 6 neqg of samples, then
 *                              2 neqg of candidate ends); may be null
 *                              without it.
 * @param[in] tcrit  the option of that name.
 * @param[in,out] hnext,tolfac,tcurr,nsucc,nfail  the record's fields of
 *                                               those names.
 * @param[in] hmax  0: no bound; otherwise every step is at most |hmax|.
 * @param[in] max_step  the option of that name.
 * @param[in,out] event_kind  neqg values.
 * @param[in,out] careful_int  3 neqg values (probe_flag, sample_next, the
 *                             candidates' functions); may be null.
 * @param[in,out] event_index,event_type,badcomp  the record's fields of
 *                                               those names.
 * @param[in] neqg  >= 1, also when the driver state says there are no
 *                  event functions.
 * @param[in,out] opt  the step state, the driver state and the
 *                     event-search state.
 */
ZOR_API void d02qfx(Integer *request, double *treq, Integer *kreq, double gval, Integer neqf, double *t,
                    double y[], double tout, const double rtol[], const double atol[], Integer *outcome,
                    double yp[], double yp_curr[], double y_curr[], double wt[], double p[], double phi[],
                    double g_values[], double careful_real[], double tcrit, double *hnext, double *tolfac,
                    double *tcurr, double hmax, Integer max_step, Integer *nsucc, Integer *nfail,
                    Integer event_kind[], Integer careful_int[], Integer *event_index, Integer *event_type,
                    Integer neqg, Integer *badcomp, Zor_AdamsOptions *opt);

/**
 * d02qfw: starts the event bookkeeping at abscissa t from the values of
 * all neqg event functions. Every function gets t_left = t, no event
 * (event_kind 0), no zero yet (t_zero = driver->big), g_latest = g_left,
 * and with the driver's careful_roots copy set zero_gap = big and
 * probe_flag 0. A function with |g_left| <= driver->small is an event at t:
 * event_kind 2, t_zero = t, and the driver state's root_now and root_stop
 * are set with troot = t.
 *
 * @param[in] neqg  the number of event functions.
 * @param[out] event_index  the 1-based number of the last function that is
 *                          an event at t; 0 when none is.
 * @param[out] event_type  1.
 * @param[out] t_left  neqg values: t.
 * @param[in] g_left  neqg values: the functions at t.
 * @param[out] t_zero  neqg values.
 * @param[out] zero_gap  neqg values; may be null without the careful
 *                       search.
 * @param[out] g_latest  neqg values: g_left.
 * @param[out] probe_flag  neqg values; may be null without the careful
 *                         search.
 * @param[out] event_kind  neqg values.
 * @param[in] t  the abscissa.
 * @param[in,out] driver  the driver state (small, big, careful_roots read;
 *                        prev_event_index and prev_event_type cleared;
 *                        root_now, root_stop, troot set at an event).
 */
ZOR_API void d02qfw(Integer neqg, Integer *event_index, Integer *event_type, double t_left[], double g_left[],
                    double t_zero[], double zero_gap[], double g_latest[], Integer probe_flag[],
                    Integer event_kind[], double t, Zor_AdamsDriverState *driver);

/**
 * d02qfu: re-examines the neqg event functions one by one at tout, after
 * the solution has been extrapolated there. A value of magnitude at most
 * driver->small flags the function with event_kind 2 (unless it already
 * holds 1 or -1); a sign different from g_left (a value <= 0 counting as
 * negative) flags it 1 (now positive) or -1 (now negative). Either records
 * an event: g_left, g_latest = gval, t_zero = tout (with the careful
 * search's zero_gap the distance to the previous zero), search->last_found
 * = kreq, root_now set. After the last function, when an event was
 * recorded, root_stop is set, troot = tout, *event_index the last function
 * flagged and *event_type 1 (the previous values move to the driver
 * state's prev_event_index and prev_event_type).
 *
 * @param[in,out] request  other than 12 to start: it asks for g_1
 *                         (*request = 12); 12 with gval to continue; 0 on
 *                         return after the last function.
 * @param[in,out] kreq  the 1-based function asked for.
 * @param[in] gval  g_kreq(tout).
 * @param[in] neqg  the number of event functions.
 * @param[in,out] event_index,event_type  set when an event was recorded.
 * @param[in,out] g_left,t_zero,g_latest,event_kind  neqg values each.
 * @param[in,out] zero_gap  neqg values; may be null without the careful
 *                          search.
 * @param[in] tout  the point.
 * @param[in,out] search  the search state (last_found).
 * @param[in,out] driver  the driver state.
 */
ZOR_API void d02qfu(Integer *request, Integer *kreq, double gval, Integer neqg, Integer *event_index,
                    Integer *event_type, double g_left[], double t_zero[], double zero_gap[], double g_latest[],
                    Integer event_kind[], double tout, Zor_EventSearch *search, Zor_AdamsDriverState *driver);

/** The interpolation the event search uses inside the last step (d02qfs
 * has this form): y and y' at xout into yout and ypout, ncomp components,
 * from the solution y at x (the point the integration has reached), the
 * solution oy at the start of the last step, the differences phi and the
 * step state. */
typedef void (*Zor_AdamsInterpFn)(double xout, double yout[], double ypout[], Integer ncomp, double x,
                                  const double y[], const double oy[], const double phi[],
                                  const Zor_AdamsStep *step);

/**
 * d02qfv: the event search over the stretch the Adams integration has
 * newly covered. It looks for the first point, in the direction of
 * integration, where one of neqg event functions changes sign or vanishes
 * between the last examined point and tcurr (or tout when tcurr lies
 * beyond it), locates it with the zero finder d02qft to 4u|t| and
 * classifies it. In an integration started away from t = 0 (step->x_origin
 * not 0, interp d02qfs, the step state describing the last step) the zero
 * finder runs in elapsed times from x_origin, to 4u times the elapsed time:
 * g is asked for at the double nearest each point, with y and yp the
 * interpolant at the point itself, and the zero returned is the double
 * nearest the zero of the interpolant. It evaluates nothing itself: it returns a request and is
 * called again with the same code once the value is there. A zero found in
 * a candidate interval without a sign change (see d02qfg) is reported with
 * event_type 2 and event_kind 2. Reports nothing.
 *
 * @param[in,out] request  in, 0 after a step (or after a stop), 10 or 11
 *                         after serving that request; out, 10 (evaluate
 *                         every g_k at *treq = *t into g_left), 11
 *                         (evaluate g_kreq at *treq, pass the value back in
 *                         gval) or 0 (the search of this step is over).
 * @param[out] treq  the request's point.
 * @param[out] kreq  the request's 1-based function index.
 * @param[in] gval  the value for a request 11.
 * @param[in] neqf  the number of equations.
 * @param[in,out] t  the search's current abscissa; on a return with request
 *                   0 the event's abscissa when driver->root_now is set,
 *                   else the last point searched.
 * @param[out] y,yp  neqf values: filled by interp; for requests 10 and 11
 *                   the solution and its derivative at *treq.
 * @param[in] tout  the point asked for.
 * @param[in] tcurr  the point the integration has reached.
 * @param[in] y_curr,y_prev,phi  the solution at tcurr, at the start of the
 *                               last step and the differences, for interp.
 * @param[in] interp  the interpolation inside the last step.
 * @param[in] neqg  the number of event functions, >= 1.
 * @param[in,out] g_left,g_right,g_latest,t_left,t_zero  neqg values each:
 *                the event history (value at the last examined point, at
 *                the right end, the latest value, the last examined point,
 *                the last zero).
 * @param[in,out] zero_gap  neqg values of the careful search's history; may
 *                          be null while driver->careful_roots is 0.
 * @param[in,out] samples  6 neqg values: the three sample abscissae of
 *                         function i at 3i..3i+2 and their values at
 *                         3neqg+3i..; may be null as zero_gap.
 * @param[in,out] cand_ends  2 neqg values: the near ends of the candidate
 *                           intervals of probable touching zeros at k and
 *                           their far ends at neqg + k; may be null as
 *                           zero_gap.
 * @param[in,out] probe_flag  neqg values; may be null as zero_gap.
 * @param[in,out] sample_next  neqg values: the 1-based slot the next sample
 *                             takes; may be null as zero_gap.
 * @param[in,out] cand_event  neqg values: the candidates' 1-based
 *                            functions; may be null as zero_gap.
 * @param[in,out] event_kind  neqg values: per function 0 none, 1 or -1 a
 *                            sign change to positive or negative, 2 a zero
 *                            without a sign change.
 * @param[in,out] search_status  the zero finder's status word, kept by the
 *                               caller between calls; 5 on return means the
 *                               search converged to a singular point, not a
 *                               zero.
 * @param[out] event_index  the function that stopped the search.
 * @param[out] event_type  the kind of its zero: 1 sign change located; 2
 *                         zero without a clean sign change; 3 sign change
 *                         located with more than 25 evaluations; 4 the
 *                         function is zero, of the wrong sign or not
 *                         growing on one side of the root.
 * @param[in] step  the step state.
 * @param[in,out] driver  the driver state (its root_now says whether the
 *                        search stopped at an event).
 * @param[in,out] search  the search's own state.
 */
ZOR_API void d02qfv(Integer *request, double *treq, Integer *kreq, double gval, Integer neqf, double *t,
                    double y[], double yp[], double tout, double tcurr, const double y_curr[],
                    const double y_prev[], const double phi[], Zor_AdamsInterpFn interp, Integer neqg,
                    double g_left[], double g_right[], double g_latest[], double t_left[], double t_zero[],
                    double zero_gap[], double samples[], double cand_ends[], Integer probe_flag[],
                    Integer sample_next[], Integer cand_event[], Integer event_kind[], Integer *search_status,
                    Integer *event_index, Integer *event_type, const Zor_AdamsStep *step,
                    Zor_AdamsDriverState *driver, Zor_EventSearch *search);

/**
 * d02qfg: the extremum analysis of the careful event search, the part of
 * d02qfv that runs after the step has been probed. For each event function
 * i with t_left[i] before search->right (tR) and probe_flag[i] = -1 it
 * fits a parabola through the function's three samples, predicts where
 * |g_i| has a minimum near or below zero, and evaluates g_i there (and at
 * further points from stepping forward or halving the gaps between
 * samples). A new pass over a function begins only while fewer than 50 of
 * its evaluations have been made, and a closing stage follows once, so a
 * function costs at most 60 evaluations (53 at most in the tests). d02qfv
 * calls the same analysis itself; this entry runs it alone, by the same
 * request protocol.
 *
 * On return with request 0, driver->root_now is 1 when a value showed a
 * sign change or a zero: search->right has moved back to the first such
 * point and event_kind holds the sign for a sign change. Probable touching
 * zeros (a stable parabola whose dip nearly reaches zero) are listed in
 * search->ncand candidate intervals. Values of the same sign join the
 * samples (sample_next is kept up). Nothing happens while
 * driver->careful_roots is 0 or a careful array is null. Reports nothing.
 *
 * @param[in,out] request  0 starts the analysis, 11 (with gval) continues
 *                         it; on return 11 asks for g_kreq at *treq, 0
 *                         means the analysis is over.
 * @param[out] treq,kreq  the request's point and 1-based function.
 * @param[in] gval  the value for a request 11.
 * @param[in] neqf  as for d02qfv.
 * @param[out] t  the left end of the function under analysis.
 * @param[out] y,yp  neqf values: interpolated at *treq.
 * @param[in] tout,tcurr,y_curr,y_prev,phi,interp,neqg  as for d02qfv.
 * @param[in,out] g_left,g_right,g_latest,t_left,t_zero,zero_gap  as for
 *                d02qfv; g_right holds the values at
 *                search->examined_right.
 * @param[in,out] samples,probe_flag,sample_next  the samples: the history
 *                of each function (layout of d02qfv).
 * @param[in,out] cand_ends,cand_event  the candidate intervals:
 *                cand_event[k] the 1-based function, cand_ends[k] the near
 *                end and cand_ends[neqg + k] the far end.
 * @param[in,out] event_kind  as for d02qfv.
 * @param[in,out] search_status,event_index,event_type  as for d02qfv.
 * @param[in] step  the step state.
 * @param[in,out] driver  the driver state.
 * @param[in,out] search  the search state: right (tR), examined_right,
 *                        ncand.
 */
ZOR_API void d02qfg(Integer *request, double *treq, Integer *kreq, double gval, Integer neqf, double *t,
                    double y[], double yp[], double tout, double tcurr, const double y_curr[],
                    const double y_prev[], const double phi[], Zor_AdamsInterpFn interp, Integer neqg,
                    double g_left[], double g_right[], double g_latest[], double t_left[], double t_zero[],
                    double zero_gap[], double samples[], double cand_ends[], Integer probe_flag[],
                    Integer sample_next[], Integer cand_event[], Integer event_kind[], Integer *search_status,
                    Integer *event_index, Integer *event_type, const Zor_AdamsStep *step,
                    Zor_AdamsDriverState *driver, Zor_EventSearch *search);

/**
 * d02qfc (zor_ode_ivp_adams_roots): integrates y' = f(t, y) with the
 * variable-order Adams method from *t towards tout, using the record opt
 * set up by d02qwc, and stops at the first zero of one of opt->neqg event
 * functions g when there are any.
 *
 * @param[in] neqf  the number of equations, as given to the set-up.
 * @param[in] fcn  the derivative function, called with user.
 * @param[in,out] t  in: the present point (on a continuation call the t
 *                   the previous call returned); out: the point reached.
 * @param[in,out] y  neqf values: the solution at *t, in and out.
 * @param[in] tout  the point to reach; it must differ from *t, lie in the
 *                  direction of integration on a continuation call and,
 *                  with crit set, not beyond tcrit.
 * @param[in] g  the event functions, called with user; may be null when
 *               neqg is 0.
 * @param[in] user  passed to fcn and g unchanged.
 * @param[in,out] opt  the record set up by d02qwc; on return it holds the
 *                     outputs below.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * On return opt->yp holds y' at *t, opt->tcurr the point the integration
 * has actually reached (it may lie beyond *t; d02qzc interpolates inside
 * the last step; the double nearest the start plus the time elapsed
 * since, which the integration keeps so that far from t = 0 its steps are
 * those of a start at 0, see d02qfx and the chapter's overview), hnext, hlast, order_last, order_next, nsucc and nfail
 * the step statistics. The call stops at tout (reached by interpolation,
 * by a step ending there, or by linear extrapolation once the integration
 * stands within 4u|tcurr| of tcrit), after one step in one-step mode, or at
 * an event: opt->root TRUE, *t the event's abscissa, opt->event_index the
 * function, opt->event_type the kind of its zero (as for d02qfv) and
 * opt->event_kind what each function did there. After every step the
 * functions are compared at its ends: the first sign change (or exact
 * zero) in the direction of integration is located to about 4u|t| on the
 * interpolated solution (from a start away from t = 0 to about 4u times
 * the time elapsed since, *t the double nearest, y the interpolant there),
 * so the event's error is that of the solution there; a zero without a sign change between the ends of a step is not
 * seen. The next call goes on from the event without reporting it again.
 * A new start
 * with an event function exactly zero at the initial point returns there
 * before any step. opt->state becomes Zor_Continue after a successful call.
 * hmax, when not 0, bounds every step whether or not crit is set.
 *
 * Codes, in the order checked: ZE_NO_SETUP, ZE_SETUP_ERROR (the last
 * set-up failed), ZE_NEQF, ZE_NO_G_FUN (neqg > 0 and g null),
 * ZE_T_SAME_TOUT, ZE_T_CHANGED (continuation with *t not the value
 * returned last), ZE_DIRECTION_CHANGE, ZE_TOUT_TCRIT; opt->integ_status is
 * 2 after any of them and nothing is integrated. Then ZE_MAX_STEP (max_step
 * step attempts without reaching tout; integ_status 3), ZE_ODE_TOL (the
 * tolerances must be multiplied by opt->tolfac; 4; also where NaN or
 * infinite values in y, t, tout or f make every error estimate NaN: the
 * rejected steps halve until below 4 eps |t|, or below the smallest
 * normal number where t = 0), ZE_WEIGHT_ZERO (an
 * error weight became zero; opt->badcomp and fail->errnum name the
 * 0-based component; 5), ZE_STIFF_PROBLEM (the budget was used up by
 * low-order steps; 6), ZE_SINGULAR_POINT (an event function changes sign
 * through a pole, not a zero; *t is the last point searched; 7). After these *t, y and
 * opt->yp hold the last point reached and opt->state is left as it was,
 * so the integration can be carried on. integ_status is 1 after success.
 */
ZOR_API void d02qfc(Integer neqf, Zor_AdamsFcn fcn, double *t, double y[], double tout, Zor_AdamsEventFn g,
                    Zor_User *user, Zor_AdamsOptions *opt, ZorError *fail);

/** How the simple drivers apply their tolerance tol (the argument err_c):
 * the error weight of a component is rtol |y| + atol. */
typedef Integer Zor_ErrorControl;
/** Values of Zor_ErrorControl. */
enum {
    Zor_Relative = 0, /**< rtol = tol, atol = min(sqrt(eps), max(1e-7, 10 eps)), about 1.05e-8 */
    Zor_Absolute = 1, /**< rtol = 0, atol = tol */
    Zor_Mixed = 2     /**< rtol = atol = tol */
};

/** The output function of the simple drivers: sees the solution y at *xsol
 * and stores in *xsol the next point at which it wants to be called. */
typedef void (*Zor_SimpleOutputFn)(Integer neq, double *xsol, const double y[], Zor_User *user);

/** The event function of the simple drivers: returns g(t, y). */
typedef double (*Zor_SimpleEventFn)(Integer neq, double t, const double y[], Zor_User *user);

/**
 * d02cjc: integrates y' = f(t, y) from *t to tend with the variable-order
 * Adams method in one call, with output at points the caller chooses and,
 * when g is given, a stop at the first zero of g(t, y).
 *
 * No step passes tend; there is no limit on the number of steps. The
 * integration keeps its time as the initial t plus the time elapsed since
 * (see d02qfx), so from a start far from t = 0 (a Unix time, 1e12) its
 * steps and results are those of the same problem started at 0 (to the bit
 * when f does not depend on t and t + the output distances are doubles).
 * The zero of g is located on the interpolant of the step that brackets
 * it, in elapsed times from a start away from t = 0: *t is the double
 * nearest that zero, with y the interpolant there (from 1e12 or 1.7e9 +
 * 0.3, the double nearest t0 plus the zero found from t0 = 0).
 *
 * @param[in] neq  the number of equations, >= 1.
 * @param[in] fcn  the derivative function, called with user.
 * @param[in,out] t  in: the initial point, finite; out: the point reached
 *                   (tend, the zero of g, or where the integration
 *                   stopped).
 * @param[in,out] y  neq values: the initial values; out, the solution at
 *                   *t.
 * @param[in] tend  the end of the range, finite and different from *t.
 * @param[in] tol  the tolerance, > 0 and finite; with err_c it gives the
 *                 scalar tolerances.
 * @param[in] err_c  Zor_Relative, Zor_Absolute or Zor_Mixed.
 * @param[in] output  may be null: called first at *t with xsol = *t, then
 *                    at each point it names by setting xsol; a point beyond
 *                    tend is replaced by tend, and output is called at tend
 *                    only when it asked for tend exactly; that call is the
 *                    last and where it leaves xsol is not checked. Calls
 *                    are numbered from 1.
 * @param[in] g  the event function; may be null.
 * @param[in] user  passed to every function unchanged.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked: ZE_INT_ARG_LT (neq < 1), ZE_REAL_ARG_LE
 * (tol not > 0, NaN included), ZE_2_REAL_ARG_EQ (*t = tend), ZE_BAD_PARAM
 * ("t", "tend" or "tol": not a finite number), ZE_BAD_PARAM
 * (err_c), ZE_ALLOC_FAIL; then ZE_XSOL_NOT_RESET (output left xsol
 * unchanged; the call number), ZE_XSOL_SET_WRONG (the first xsol lies
 * behind t), ZE_XSOL_INCONSIST (a later xsol lies behind the previous
 * one), ZE_TOL_TOO_SMALL (no step possible from the start),
 * ZE_TOL_PROGRESS (no further progress possible), ZE_NO_SIGN_CHANGE (g
 * given and tend reached without a zero; reported after the last output),
 * ZE_INTERNAL_ERROR. After an error found during the integration *t and y
 * hold the point reached.
 */
ZOR_API void d02cjc(Integer neq, Zor_AdamsFcn fcn, double *t, double y[], double tend, double tol,
                    Zor_ErrorControl err_c, Zor_SimpleOutputFn output, Zor_SimpleEventFn g, Zor_User *user,
                    ZorError *fail);

/** @} */

/** @name Event zero finder
 * @{ */

/**
 * d02qft: one step of the search for a zero of an event function g(t) by
 * reverse communication. With a sign change between the two starting
 * points it runs a safeguarded secant method with bisection that tells a
 * root from a pole; without one it halves towards the smallest |g| and
 * classifies that place. Reports nothing.
 *
 * @param[in,out] b,fb  one end of the interval and g there.
 * @param[in,out] c,fc  on the first call the other starting point and g
 *                      there; later the point the caller has just
 *                      evaluated and the value.
 * @param[in] re,ae  relative and absolute tolerance; converged when the
 *                   half-length is at most re|c| + ae.
 * @param[in,out] iflag  on entry >= 0 starts a search (every field of st
 *                       but stall_tol is then set, the side differences
 *                       included), -1 continues; on return -1 asks for g at
 *                       c, else final: 1 sign change located (c is the
 *                       bracket end on the side of b where the starting c
 *                       lay, b the other end), 2 g(c) = 0 exactly, 3 no
 *                       sign change but |g| became negligible while still
 *                       falling (a probable zero of even multiplicity at
 *                       c), 4 no root (also after four search iterations in
 *                       a row without a 1 % decrease of |g|), 5 a singular
 *                       point (|g| grew as the bracket shrank, or block
 *                       means of five evaluations more than doubled five
 *                       times in a row), 6 the 500th request has been
 *                       answered without convergence.
 * @param[in,out] st  the state; the caller sets st->stall_tol before the
 *                    first call.
 */
ZOR_API void d02qft(double *b, double *fb, double *c, double *fc, double re, double ae, Integer *iflag,
                    Zor_EventRootState *st);

/** @} */

/** @name Simple BDF driver with output points and event location, and its two monitor-point helpers
 * @{ */

/** The Jacobian function of the simple BDF driver: stores df_i/dy_j at
 * (t, y) in pw[i * neq + j] (row by row). pw is cleared before every call,
 * so entries that are zero may be left alone. */
typedef void (*Zor_SimpleJacobianFn)(Integer neq, double t, const double y[], double pw[], Zor_User *user);

/** Monitor status of the simple BDF driver's helpers d02ejv and d02eju. */
enum {
    Zor_MonitorOk = 0,           /**< nothing went wrong */
    Zor_MonitorXsolNotReset = 1, /**< output left xsol unchanged */
    Zor_MonitorXsolBehind = 2,   /**< output set xsol behind the previous point */
    Zor_MonitorInterpFailed = 3, /**< the interpolation of the last step failed */
    Zor_MonitorZeroFailed = 4    /**< the zero search for g failed */
};

/**
 * d02ejc: integrates the stiff problem y' = f(t, y) from *t to tend in one
 * call with the backward-differentiation integrator (orders 1 to 5, Newton
 * iteration, maximum norm, no step past tend), with output at points the
 * caller chooses and, when g is given, a stop at the first zero of g(t, y).
 * The integrator is set up afresh at each call.
 *
 * @param[in] neq  the number of equations, >= 1.
 * @param[in] fcn  f(t, y) into yp, called with user.
 * @param[in] jacobian  may be null: df/dy row by row into pw (n x n,
 *                      cleared before each call); when null the iteration
 *                      matrix is formed by differences.
 * @param[in,out] t  in: the initial point, finite; out: the point reached
 *                   (tend, the zero of g, or where the integration
 *                   stopped).
 * @param[in,out] y  neq values: the initial values, finite; out, the
 *                   solution at *t.
 * @param[in] tend  the end of the range, finite and different from *t.
 * @param[in] tol  the tolerance, > 0 and finite; with err_c it gives the
 *                 scalar tolerances.
 * @param[in] err_c  Zor_Relative, Zor_Absolute or Zor_Mixed.
 * @param[in] output  may be null: called first at *t with xsol = *t, then
 *                    after each step at every point xsol it names that the
 *                    step has passed (the solution there from the step's
 *                    interpolant); a point beyond tend is never reached and
 *                    output is not called again. The call at tend is the
 *                    last and where it leaves xsol is not checked; every
 *                    call that reaches tend makes it, with the solution
 *                    returned (also where the integrator ends by
 *                    interpolating a last step that ended short of tend;
 *                    the points after that step come from its
 *                    interpolant). Calls are numbered from 1.
 * @param[in] g  may be null: the event function; the integration stops at
 *               its first zero (sign(x) is +1 for x > 0, else -1, so g = 0
 *               counts as negative; g = 0 at the start stops there at
 *               once). With both, the output points up to the zero are
 *               produced first.
 * @param[in] user  passed to every function unchanged.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Codes, in the order checked: ZE_INT_ARG_LT (neq < 1), ZE_REAL_ARG_LE
 * (tol not > 0, NaN included), ZE_2_REAL_ARG_EQ (*t = tend), ZE_BAD_PARAM
 * ("t", "tend" or "tol": not a finite number), ZE_BAD_PARAM
 * (err_c), ZE_TOL_TOO_SMALL (an initial value NaN or infinite: no step is
 * possible; tol; no function is called and *t, y are unchanged),
 * ZE_ALLOC_FAIL (n^2 + 12 n + 50 and n^2 doubles); then
 * ZE_XSOL_NOT_RESET (output left xsol unchanged; the call number),
 * ZE_XSOL_SET_WRONG (the first xsol lies behind t), ZE_XSOL_INCONSIST (a
 * later xsol lies behind the previous one; call number, previous xsol,
 * tend, new xsol), ZE_TOL_TOO_SMALL (no step possible from the start),
 * ZE_TOL_PROGRESS (no further progress possible; *t and y the point
 * reached: too much accuracy asked for the precision of y, with the
 * table's text of tol and *t; the local error test failing repeatedly at
 * the shortest steps possible, with a text that says so, names the
 * likely causes without blaming the size of tol (a solution that grows
 * without bound, as Robertson's at tol 1e-3 near t = 3.7 where smaller
 * tolerances pass, or a tolerance that needs steps finer than the spacing
 * of t far from t = 0) and gives *t; or the corrector failing repeatedly,
 * with a text that says so and *t),
 * ZE_NO_SIGN_CHANGE (g given and tend reached without a zero),
 * ZE_INTERNAL_ERROR (any other failure of the integrator, a failed
 * interpolation or zero search). After an output error at a monitor point
 * *t and y hold the end of that step, or the zero of g when one was found
 * in the same step; after one at the points after the last step, tend and
 * the solution there; after an integrator failure the point it reached.
 * The zero of g is located to about 10 eps relative to the step in which g
 * changed sign, on the interpolant of that step, in the time elapsed since
 * the start; *t is the double nearest that zero (far from t = 0, where
 * steps may be finer than the spacing of t, within half a spacing of t of
 * it) and y the interpolant at *t. The smallest step is
 * eps^2 |tend - t| for the starting t, relative to the problem's time:
 * the steps of a stiff start may be far below eps |tend - t|. The
 * integrator keeps the time elapsed since the start beside t (see d02nmc),
 * so steps, output points and the zero of g are placed to the resolution
 * of the steps wherever t starts: far from t = 0 (at a Unix time, say)
 * the steps may be finer than the spacing of t, a problem whose f does not
 * depend on t is solved in the same steps as from t = 0, and a problem
 * rescaled in time by a power of two in the same steps, each scaled.
 */
ZOR_API void d02ejc(Integer neq, Zor_AdamsFcn fcn, Zor_SimpleJacobianFn jacobian, double *t, double y[],
                    double tend, double tol, Zor_ErrorControl err_c, Zor_SimpleOutputFn output,
                    Zor_SimpleEventFn g, Zor_User *user, ZorError *fail);

/**
 * d02ejv: the work of the simple BDF driver at a monitor point of the
 * stiff integrator, after a successful step only.
 *
 * Mode 2: d02eju over [*tprev, tc] (*tprev stays the start). Modes 3 and
 * 4 work on the step in the integrator's elapsed time (state->step, see
 * d02nmx): e1 its start, e2 the time it reached. With t_origin 0 the times
 * reached are doubles, and e1 = *tprev, e2 = tc; otherwise e2 is
 * state->step.elapsed and e1 = e2 - hlast, since far from t = 0 a step can
 * be finer than the spacing of t and *tprev, the double nearest the time
 * the step before reached, can lie outside the step. g at e is g(t, yi)
 * with t the double nearest t_origin + e and yi the interpolant at e
 * itself. g at e1; a sign against *gprev that is not positive makes the
 * double nearest e1 the zero. Otherwise g at tc: without a change of sign
 * *tprev = tc, *gprev = g(tc) and in mode 4 d02eju over the step; with one
 * the zero is searched by c05azc (relative test, tolerance 5 eps) on s in
 * [1, 2], e(s) = s (e2 - e1) + 2 e1 - e2, *troot is the double nearest the
 * zero and y receives the interpolant at *troot (d02xkc); in mode 4 d02eju
 * then runs from *tprev up to the zero. An interpolated value a rounding
 * beyond tc (flag 3 of d02xkc) is accepted.
 *
 * @param[in] neq  the number of equations.
 * @param[in] tc  the end of the step.
 * @param[in,out] y  neq values: the solution at tc; the solution at the
 *                   zero when one is found.
 * @param[in] hlast,hcur,order  the step's size, the next step size and its
 *                              order (rwork slots 14, 15, 9).
 * @param[in,out] tprev  the start of the stretch; moved as above.
 * @param[in] ysave  neq x 6, column-major: the history, read by d02xkc.
 * @param[in] acor  neq values: the correction of the step.
 * @param[out] scratch  neq values.
 * @param[in,out] imon  1 after a successful step (any other value does
 *                      nothing); set to -2 by a failure (the integrator then
 *                      stops).
 * @param[in,out] gprev  g at *tprev.
 * @param[in] g  the event function.
 * @param[out] status  Zor_MonitorOk or the cause of a failure.
 * @param[in,out] zero_state  the zero finder's state.
 * @param[out] stop  1 when a zero was found. When a failure of the output
 *                   loop up to a zero found occurs, *stop, *troot and y are
 *                   set as for the zero all the same.
 * @param[in] dir  +1 or -1, the direction of integration.
 * @param[out] troot  the zero.
 * @param[in] output  the output function (modes 2 and 4).
 * @param[in] mode  1 nothing, 2 output only, 3 g only, 4 both.
 * @param[in,out] xsol,calls,prevx  as for d02eju.
 * @param[in] user  handed to g and output.
 * @param[in] state  the integrator's state, for d02xkc.
 */
ZOR_API void d02ejv(Integer neq, double tc, double y[], double hlast, double *tprev, double hcur, Integer order,
                    const double ysave[], const double acor[], double scratch[], Integer *imon, double *gprev,
                    Zor_SimpleEventFn g, Integer *status, Zor_ZeroSearchState zero_state, Integer *stop,
                    double dir, double *troot, Zor_SimpleOutputFn output, Integer mode, double *xsol,
                    Integer *calls, double *prevx, Zor_User *user, const Zor_StiffState *state);

/**
 * d02eju: calls output at every point *xsol with tlo dir <= *xsol dir <=
 * thi dir, passing the solution there from the corrected interpolant of
 * the last step (d02xkc), until xsol leaves the interval. When thi is tc
 * and tc the time the integration reached (state->step.tn), the end of the
 * interval is the time the history refers to, t_origin + elapsed (see
 * d02nmx): far from t = 0 a point tc rounds to may lie beyond the step.
 *
 * @param[in,out] xsol  the next output point; output moves it on.
 * @param[in] output  the caller's output function.
 * @param[out] yi  neq values: the solution at *xsol.
 * @param[in] neq  the number of equations.
 * @param[in] ysave  neq x 6, column-major: the history.
 * @param[in] acor  neq values: the correction of the step.
 * @param[in] tc,order,hlast,hcur  the end, order, size of the last step
 *                                 and the next step size, for d02xkc.
 * @param[out] status  Zor_MonitorOk, Zor_MonitorXsolNotReset,
 *                     Zor_MonitorXsolBehind (the loop then ends) or
 *                     Zor_MonitorInterpFailed (before the call).
 * @param[in] tlo,thi  the interval.
 * @param[in] dir  +1 or -1, the direction of integration.
 * @param[in,out] calls  counts the calls of output.
 * @param[out] prevx  the xsol of each call before output changes it.
 * @param[in] user  handed to output.
 * @param[in] state  the integrator's state, for d02xkc.
 */
ZOR_API void d02eju(double *xsol, Zor_SimpleOutputFn output, double yi[], Integer neq, const double ysave[],
                    const double acor[], double tc, Integer order, double hlast, double hcur, Integer *status,
                    double tlo, double thi, double dir, Integer *calls, double *prevx, Zor_User *user,
                    const Zor_StiffState *state);

/** @} */

/** @name The two-point boundary-value drivers
 *
 * D02gac (some values known at each end), d02gbc (linear equations and
 * linear conditions) and d02rac (general conditions, optional Jacobians and
 * continuation), their common engine d02raz, the rank test of linear
 * conditions d02gbz and the comparison compare_d02gbc that orders condition
 * rows by class.
 *
 * All of them work on n = neq first-order equations over [a, b] by the
 * trapezoidal rule with deferred corrections and mesh refinement (d02ray).
 * The solution y holds component j at mesh point i in y[j*mnp + i]
 * (0-based). On return x, np and y hold the final mesh and solution; after
 * a failure of the solver itself (ZE_CONV_*, ZE_ALLOC_FAIL from the run)
 * they hold the last mesh and approximation reached. None of them is
 * re-entrant with respect to its callbacks only in the sense that callbacks
 * run on the caller's thread; nothing is kept between calls.
 * @{ */

/** How d02rac starts: from the caller's mesh and approximation, or from an
 * equispaced mesh and the zero approximation. */
typedef Integer Zor_MeshInitKind;
/** Values of Zor_MeshInitKind: Zor_GivenInitMesh (0) uses the caller's
 * mesh x[0..np-1] and approximation y; Zor_DefInitMesh (1) uses np
 * equispaced points between the caller's x[0] and x[np-1] and y = 0. */
enum { Zor_GivenInitMesh = 0, Zor_DefInitMesh = 1 };

/**
 * compare_d02gbc: compares two Integers (the class codes of condition
 * rows that d02gbc ranks), a comparison for the sorts of the m01 chapter.
 *
 * @param p,q each points to one Integer.
 * @return -1 when *p < *q, 0 when they are equal, 1 when *p > *q.
 */
ZOR_API Integer compare_d02gbc(const void *p, const void *q);

/**
 * d02gbz: tests the rank of the n x 2n matrix [c d] of linear boundary
 * conditions. Each row is scaled by its largest magnitude over both halves
 * (a zero row is left as it is); then Gaussian elimination with the first
 * largest pivot runs over the columns of the c half and, while rows remain
 * that have not served as pivots, over the columns of the d half.
 *
 * @param c,d n x n doubles each, row-major: the two halves (not changed).
 * @param n the number of rows, n >= 1 (nothing is done otherwise).
 * @param P,Q n x n doubles each, output: the scaled and reduced halves.
 * @param result output: 0 full rank; i > 0 when row i (1-based) reduced
 *   to exactly zero, the first such row, so [c d] is exactly rank
 *   deficient; -i when every row served as a pivot but row i ended with
 *   all entries below 10 times the machine precision (x02ajc), rank
 *   deficient within that tolerance.
 * @param tags n doubles of work (row tags, negative for pivot rows).
 */
ZOR_API void d02gbz(const double c[], const double d[], Integer n, double P[], double Q[], Integer *result,
                    double tags[]);

/**
 * d02raz: the common engine of the boundary-value drivers. Checks the
 * sizes, finds from lw and liw how many mesh points the workspace can
 * hold, lays the workspace out in the sections of the problem kind and
 * runs the finite-difference core d02ray on them in place. Reports through
 * status only.
 *
 * @param n equations, n >= 1.
 * @param mnp the length of x and the row stride of y, mnp >= 32.
 * @param np in/out: mesh points, 4 <= np <= mnp; on return as d02ray.
 * @param numbeg,nummix conditions on the left end only and mixed ones:
 *   0 <= numbeg < n, nummix >= 0, 1 <= numbeg + nummix <= n.
 * @param a,b the ends of the interval.
 * @param tol the accuracy required, as for d02ray.
 * @param x,y the mesh and the solution, as for d02ray (y with row stride
 *   mnp, also when fewer points are usable).
 * @param nrowy rows of y (n).
 * @param est n doubles, output: the error estimate per component.
 * @param fcnk,g,fcn,fcnf,fcng,jacobf,jacobg,jaceps,jacgep the callbacks,
 *   as for d02ray; those the kind does not use are null.
 * @param fbuf,gbuf,ga,gb,gam,u,v the problem data, as for d02ray; null
 *   where the kind does not use them.
 * @param w real workspace of *lw doubles.
 * @param lw its length: with lw0 = 2n^2 + 3n the usable points are
 *   Mw = (lw - lw0) div (3n^2 + 5n + 2) for kind 1, div (3n^2 + 6n + 2)
 *   otherwise (computed in 64 bits).
 * @param iw Integer workspace of liw Integers.
 * @param liw its length: Mi = (liw - n) div (2n + 1) for kinds 1 and 3,
 *   (liw - n^2 - 4n - 2) div (2n + 1) for kinds 2 and 4. The core runs
 *   on M = mnp points, or on min(Mw, Mi) when that is smaller.
 * @param deleps in/out: the continuation step, as for d02ray.
 * @param reserved1,reserved2 not read (pass 0).
 * @param init 1 the caller's mesh (and approximation), 0 equispaced.
 * @param kind the problem kind: 1 linear (d02gbc), 2 known end values
 *   (d02gac), 3 general with the caller's Jacobians, 4 general with
 *   differenced Jacobians.
 * @param status output: 0 success; 1 the sizes or the kind are
 *   inconsistent (nothing done); 5 the workspace holds fewer than np or
 *   fewer than 32 points (nothing done); otherwise the core's status 2 to
 *   4 or 6 to 10 (see d02ray).
 * @param user passed to every callback unchanged.
 */
ZOR_API void d02raz(Integer n, Integer mnp, Integer *np, Integer numbeg, Integer nummix, const double *a,
                    const double *b, double tol, double x[], double y[], Integer nrowy, double est[],
                    Zor_BvpFcnFn fcnk, Zor_BvpCondFn g, Zor_BvpEpsFn fcn, Zor_BvpLinearFn fcnf,
                    Zor_BvpLinearFn fcng, Zor_BvpEpsFn jacobf, Zor_BvpCondJacFn jacobg, Zor_BvpEpsFn jaceps,
                    Zor_BvpCondFn jacgep, double fbuf[], double gbuf[], double ga[], double gb[],
                    const double gam[], const double u[], const double v[], double w[], const Integer *lw,
                    Integer iw[], Integer liw, double *deleps, Integer reserved1, Integer reserved2, Integer init,
                    const Integer *kind, Integer *status, Zor_User *user);

/**
 * d02gac: solves y' = f(x, y), n = neq equations on [a, b], where for every
 * component either its value at a or its value at b is known (and the
 * other is only estimated), to the accuracy tol.
 *
 * @param neq equations, neq >= 2.
 * @param fcn f(x, y) at one point (neq values).
 * @param a,b the interval, b > a.
 * @param u 2 neq doubles: u[2j] the value (or estimate) of y_j at a,
 *   u[2j+1] at b.
 * @param v 2 neq Integers: v[2j] = 0 (v[2j+1] = 0) marks u[2j] (u[2j+1])
 *   as known, any other value as an estimate. Exactly neq values must be
 *   known, fewer than neq at each end.
 * @param mnp length of x and row stride of y, mnp >= 32.
 * @param np in/out: 0 for the 4-point equispaced mesh, or 4 <= np <= mnp
 *   with x holding an increasing mesh from exactly a to exactly b. On
 *   return the final number of points.
 * @param x mnp doubles, in/out: the mesh.
 * @param y neq * mnp doubles, output: y[j*mnp + i] is y_j(x[i]). The start
 *   is the linear interpolation of u between a and b in every component.
 * @param tol the accuracy required, tol > 0.
 * @param user passed to fcn unchanged.
 * @param fail error record (may be null). Codes, in check order:
 *   ZE_INT_ARG_LT (neq); ZE_REAL_ARG_LE (tol, NaN included); ZE_INT_ARG_LT
 *   (mnp); ZE_2_REAL_ARG_LE (b not above a); ZE_INT_RANGE_CONS_2 (np);
 *   ZE_LF_B_VAL (all values at a known, checked first), ZE_RT_B_VAL,
 *   ZE_LFRT_B_VAL (known values not neq); ZE_LF_B_MESH, ZE_RT_B_MESH
 *   (x[0] != a, x[np-1] != b, exact comparison);
 *   ZE_NOT_STRICTLY_INCREASING (1-based positions); nothing computed after
 *   any of these. ZE_ALLOC_FAIL; ZE_CONV_MESH (mnp too small for tol),
 *   ZE_CONV_MESH_INIT (no Newton convergence), ZE_CONV_ROUNDOFF (tol
 *   below what rounding allows): x, np, y hold the last mesh and
 *   approximation. ZE_INTERNAL_ERROR otherwise.
 *
 * Accuracy: on smooth test problems the largest error was within about
 * 1.5 tol.
 */
ZOR_API void d02gac(Integer neq, Zor_BvpFcnFn fcn, double a, double b, const double u[], const Integer v[],
                    Integer mnp, Integer *np, double x[], double y[], double tol, Zor_User *user, ZorError *fail);

/**
 * d02gbc: solves the linear problem y' = F(x) y + g(x), neq equations on
 * [a, b], with the linear conditions c y(a) + d y(b) = gam, to the
 * accuracy tol.
 *
 * @param neq equations, neq >= 2.
 * @param fcnf F(x), neq x neq row-major, into a cleared array; may be null,
 *   which means F = 0.
 * @param fcng g(x), neq values, into a cleared array; may be null, which
 *   means g = 0.
 * @param a,b the interval, b > a.
 * @param c,d neq x neq doubles each, row-major, in/out: row i of the
 *   conditions is sum_j c[i*neq+j] y_j(a) + d[i*neq+j] y_j(b) = gam[i].
 *   Unless every row involves both ends, the rows of c, d and gam are
 *   reordered in place, stably, into: rows with c only, rows with both,
 *   rows with d only. They stay reordered even when a later check (the
 *   mesh) fails.
 * @param gam neq doubles, in/out: the right-hand sides (reordered with c).
 * @param mnp length of x and row stride of y, mnp >= 32.
 * @param np in/out: 0 for a 4-point equispaced start, or 4 <= np <= mnp
 *   with x holding an increasing mesh from exactly a to exactly b. On
 *   return the final number of points.
 * @param x mnp doubles, in/out: the mesh.
 * @param y neq * mnp doubles, output: y[j*mnp + i] is y_j(x[i]).
 * @param tol the accuracy required, tol > 0.
 * @param user passed to fcnf and fcng unchanged.
 * @param fail error record (may be null). Codes, in check order:
 *   ZE_INT_ARG_LT (neq); ZE_REAL_ARG_LE (tol); ZE_INT_ARG_LT (mnp);
 *   ZE_2_REAL_ARG_LE (b); ZE_INT_RANGE_CONS_2 (np); ZE_ALLOC_FAIL;
 *   ZE_BOUND_COND_ROW (a zero row of [c d], 1-based); ZE_BOUND_COND_COL
 *   (fewer than neq non-zero columns of c and d together);
 *   ZE_BOUND_COND_LC (a row an exact combination of the others, d02gbz),
 *   ZE_BOUND_COND_NLC (one within 10 machine precisions); ZE_BOUND_COND_MAT
 *   (all conditions on one end only); ZE_INTERNAL_ERROR (the sort failed);
 *   ZE_LF_B_MESH and ZE_RT_B_MESH (each reported when its end differs, the
 *   second standing when both do); ZE_NOT_STRICTLY_INCREASING. Then, from
 *   the run: ZE_CONV_MESH, ZE_CONV_MESH_INIT, ZE_CONV_ROUNDOFF,
 *   ZE_ALLOC_FAIL (x, np, y hold the last mesh and approximation).
 *
 * Accuracy: on smooth test problems the largest error was within about
 * 1.5 tol.
 */
ZOR_API void d02gbc(Integer neq, Zor_BvpLinearFn fcnf, Zor_BvpLinearFn fcng, double a, double b, double c[],
                    double d[], double gam[], Integer mnp, Integer *np, double x[], double y[], double tol,
                    Zor_User *user, ZorError *fail);

/**
 * d02rac: solves y' = f(x, eps, y), neq equations, with neq general
 * conditions g(eps, y(a), y(b)) = 0 to the accuracy tol, at eps = 1; with
 * 0 < *deleps < 1 by continuation from eps = 0 in steps starting at
 * *deleps. a and b are the caller's x[0] and x[np-1].
 *
 * @param neq equations, neq >= 1.
 * @param deleps in/out: the first continuation step, or any value outside
 *   (0, 1) for no continuation; a value below 0 or not below 1 (NaN
 *   included) is set to 0 here. On return the last step tried.
 * @param fcn f(x, eps, y) at one point.
 * @param numbeg conditions on y(a) only, 0 <= numbeg < neq.
 * @param nummix conditions on both ends, 0 <= nummix <= neq - numbeg, not
 *   both zero. g returns the numbeg left-end conditions first, then the
 *   mixed ones, then those on y(b) only.
 * @param g the conditions.
 * @param init Zor_GivenInitMesh or Zor_DefInitMesh.
 * @param mnp length of x and row stride of y, mnp >= 32.
 * @param np in/out: 4 <= np <= mnp; on return the final number of points.
 * @param x mnp doubles, in/out: the initial mesh (increasing) or, with
 *   Zor_DefInitMesh, only its ends x[0] < x[np-1]; the final mesh.
 * @param y neq * mnp doubles, in/out: with Zor_GivenInitMesh the initial
 *   approximation y[j*mnp + i]; the solution.
 * @param tol the accuracy required, tol > 0.
 * @param abt neq doubles, output: per component the largest estimated
 *   error.
 * @param jacobf,jacobg the Jacobians of f and of the conditions (into
 *   cleared arrays); both null (then they are differenced) or both set.
 * @param jaceps,jacgep df/deps and dg/deps: both set when the Jacobians are
 *   given and continuation is asked for, null otherwise.
 * @param user passed to every callback unchanged.
 * @param fail error record (may be null). Codes, in check order:
 *   ZE_INT_ARG_LT (neq); ZE_REAL_ARG_LE (tol); ZE_INT_ARG_LT (mnp);
 *   ZE_INT_RANGE_CONS (np, numbeg, nummix); ZE_2_INT_ARG_ZERO (numbeg and
 *   nummix); ZE_BAD_PARAM (init); ZE_2_REAL_ARG_LE (default mesh ends) or
 *   ZE_NOT_STRICTLY_INCREASING (given mesh); ZE_INVALID_FUN_JAC,
 *   ZE_INVALID_FUN_NO_JAC_CONT, ZE_INVALID_FUN_JAC_NO_CONT,
 *   ZE_INVALID_FUN_JAC_CONT (the combinations of Jacobian callbacks);
 *   ZE_ALLOC_FAIL. From the run (x, np, y, abt hold the last state):
 *   ZE_CONV_MESH, ZE_CONV_CONT (no Newton convergence), ZE_CONV_ROUNDOFF,
 *   ZE_CONV_CONT_DEP (no dependence on eps), ZE_CONV_JACOBG (a condition
 *   depends on neither end), ZE_CONV_CONT_DELEPS (continuation step too
 *   small), ZE_INTERNAL_ERROR otherwise.
 *
 * Accuracy: on smooth test problems the largest error was within about
 * 1.5 tol.
 */
ZOR_API void d02rac(Integer neq, double *deleps, Zor_BvpEpsFn fcn, Integer numbeg, Integer nummix, Zor_BvpCondFn g,
                    Zor_MeshInitKind init, Integer mnp, Integer *np, double x[], double y[], double tol,
                    double abt[], Zor_BvpEpsFn jacobf, Zor_BvpCondJacFn jacobg, Zor_BvpEpsFn jaceps,
                    Zor_BvpCondFn jacgep, Zor_User *user, ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_D02_H */
