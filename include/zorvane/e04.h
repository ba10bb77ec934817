/** @file
 * Chapter e04: minimising or maximising a function.
 *
 * Report files. Unless told otherwise, every minimiser writes a report (an
 * option listing, iteration lines, the solution) to a file in the working
 * directory named after it: e04dgce.r, e04jbce.r, e04kbce.r, e04fcce.r,
 * e04gbce.r, e04mfce.r, e04nfce.r. With an options record, print_level
 * Zor_NoPrint and list FALSE write nothing (e04dgc also prints its gradient
 * check unless print_gcheck is FALSE); outfile names another file, or
 * "stdout" or "stderr". A call without an options record takes the
 * defaults and so writes its report file.
 *
 * Endings. The warnings of e04dgc, e04jbc, e04kbc, e04fcc and e04gbc
 * leave a usable point, often a minimum, and their success is not always
 * one: each description says how to read the ending from the outputs.
 * e04kbc, for one, ends with ZW_COND_MIN at the minimum of a strictly
 * convex quadratic with its default options (35 of 280 such runs
 * measured, each within 1.5e-12 (1 + |x*|) of it): read its outcome by the
 * gradient on exit, free elements near zero and held ones pointing out of
 * the box (g_i >= 0 at a lower bound, <= 0 at an upper one), whatever the
 * code. The bound and least-squares minimisers take no step longer than
 * options.step_max (1e5 by default): raise it where the minimum may lie
 * farther from the start than that.
 *
 * Which routine:
 * - A smooth function of n variables without constraints, with its
 *   gradient: e04dgc (preconditioned conjugate gradients; little memory).
 * - Simple bounds bl <= x <= bu: e04jbc from function values only, e04kbc
 *   with the gradient (quasi-Newton methods).
 * - A sum of squares of m residuals (nonlinear least squares): e04fcc from
 *   residual values, e04gbc with their Jacobian; e04ycc gives the
 *   covariance matrix of the solution.
 * - A linear program min c'x subject to bl <= (x, Ax) <= bu: e04mfc.
 * - A quadratic program min c'x + x'Hx/2 (H any symmetric matrix, or
 *   given as R'R) under the same constraints, or a feasible point of them:
 *   e04nfc.
 * - Checks of the caller's derivatives before a run: e04hcc (a gradient),
 *   e04yac (a least-squares Jacobian); e04hbc chooses difference intervals.
 * - The options record (Zor_E04_Options): e04xxc initialises it, e04xzc
 *   frees what the library attached to it.
 * The transportation problem, a linear program of special form, is solved
 * by h03abc (chapter h03).
 * The caller's functions receive a Zor_Comm record: flag says what is
 * wanted (a negative value set by the caller stops the run) and
 * caller_data carries the caller's own pointers, which the library never
 * touches. Every other routine of the chapter (step-length searches, the
 * active-set engine, bound kernels and all routines whose code does not
 * end in c) is a building block of these drivers.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_E04_H
#define ZORVANE_E04_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Options, communication and monitoring records
 * @{ */

/** Which check a minimiser makes of the caller's gradient at the starting
 * point. The conjugate-gradient minimiser accepts the first three values; the
 * others are accepted by no minimiser. -1 in an options record means not set. */
typedef Integer Zor_VerifyGrad;
/** Values of Zor_VerifyGrad. */
enum {
    Zor_NoCheck = 0,      /**< no check */
    Zor_SimpleCheck = 1,  /**< one directional derivative against its difference estimate */
    Zor_CheckObj = 2,     /**< the simple check, then every objective gradient element in a range */
    Zor_CheckCon = 3,     /**< the constraint Jacobian element by element (no minimiser accepts it) */
    Zor_CheckObjCon = 4,  /**< objective and constraints element by element (no minimiser accepts it) */
    Zor_XSimpleCheck = 5, /**< listed only; no minimiser accepts it */
    Zor_XCheckObj = 6,    /**< listed only; no minimiser accepts it */
    Zor_XCheckCon = 7,    /**< listed only; no minimiser accepts it */
    Zor_XCheckObjCon = 8  /**< listed only; no minimiser accepts it */
};

/** Which arrays of the options record the caller supplies for a warm start
 * of a bound minimiser. -1 in an options record means not set. */
typedef Integer Zor_InitState;
/** Values of Zor_InitState. */
enum {
    Zor_Init_None = 0,  /**< a cold start: nothing supplied */
    Zor_Init_F_G_H = 1, /**< function value, gradient and Hessian diagonal supplied (accepted by e04kbc; e04jbc refuses it on input and starts so inside once it has prepared them) */
    Zor_Init_All = 2,   /**< function value, gradient, factors, states and intervals supplied */
    Zor_Init_H_S = 3    /**< factors, states and intervals supplied; value and gradient evaluated afresh */
};

/** The linear minimisation of the least-squares and bound minimisers with
 * first derivatives. -1 in an options record means not set. */
typedef Integer Zor_LineSearchKind;
/** Values of Zor_LineSearchKind. */
enum {
    Zor_Lin_Deriv = 0,  /**< a search that uses derivatives */
    Zor_Lin_NoDeriv = 1 /**< a search with function values only */
};

/** The kind of a linear or quadratic program. -1 in an options record means
 * not set. */
typedef Integer Zor_QPProblem;
/** Values of Zor_QPProblem. */
enum {
    Zor_FP = 0,  /**< a feasible point only */
    Zor_LP = 1,  /**< minimise c'x */
    Zor_QP1 = 2, /**< minimise x'Hx/2, H symmetric */
    Zor_QP2 = 3, /**< minimise c'x + x'Hx/2, H symmetric */
    Zor_QP3 = 4, /**< minimise x'R'Rx/2, R upper trapezoidal */
    Zor_QP4 = 5  /**< minimise c'x + x'R'Rx/2, R upper trapezoidal */
};

/** The state and results of a gradient check, handed to the caller's print
 * function through Zor_MonitorState's gcheck; its fields are declared with
 * the gradient check. */
typedef struct Zor_GradCheckState Zor_GradCheckState;

/** The events of an iteration of the linear and quadratic programming
 * solvers, as their iteration report shows them. */
typedef struct {
    Zor_Boolean refine_flag;      /**< iterative refinement took place */
    Integer refine_j;             /**< the constraint of the largest violation */
    double refine_err;            /**< that violation */
    Zor_Boolean moved_flag;       /**< variables were moved to their bounds */
    Integer nmoved;               /**< how many */
    Zor_Boolean feasible_flag;    /**< a feasible point was found */
    Zor_Boolean unsatisfied_flag; /**< the constraints cannot be satisfied to the accuracy asked */
    Zor_Boolean title_flag;       /**< the heading is due */
} Zor_MonitorEvents;

/** What a minimiser hands to the caller's print function in place of a
 * printed report. e04paz clears it before every use; each report then fills
 * the fields that apply to it and leaves the others zero or null. The arrays
 * are the library's or the caller's: read them during the call only. */
typedef struct {
    Integer m;                 /**< number of residuals (least squares) */
    Integer n;                 /**< number of variables */
    double *x;                 /**< the current point */
    double f;                  /**< the objective value; for linear and quadratic programs the sum of infeasibilities while the point is infeasible */
    double *g;                 /**< the gradient */
    double *fvec;              /**< the residuals (least squares) */
    double *fjac;              /**< the Jacobian, row-major with trailing dimension tdfjac (least squares) */
    Integer tdfjac;            /**< trailing dimension of fjac */
    double step;               /**< step length of the last iteration */
    double xk_norm;            /**< norm of the change in x over the last iteration */
    double gpj_norm;           /**< norm of the projected gradient (bounds) */
    double cond;               /**< estimate of the condition number of the quasi-Newton matrix (bounds) */
    Integer grade;             /**< grade of the Jacobian (least squares) */
    double *s;                 /**< singular values of the Jacobian (least squares) */
    Integer *state;            /**< states of the variables, and of the constraints for linear and quadratic programs */
    Integer iter;              /**< the iteration number */
    Integer nf;                /**< number of function evaluations */
    Zor_Boolean local_search;  /**< a local search has been performed (bounds) */
    Integer nclin;             /**< number of general linear constraints */
    Integer nnonlin;           /**< number of nonlinear constraints (always 0) */
    Integer jdel;              /**< constraint deleted from the working set ("Jdel") */
    Integer jadd;              /**< constraint added to the working set ("Jadd") */
    Integer ninf;              /**< number of infeasibilities ("Ninf") */
    Integer nbnd;              /**< number of bounds in the working set ("Bnd") */
    Integer nlin;              /**< number of general constraints in the working set ("Lin") */
    double *lp_data1;          /**< the triangular factor T of the working set; null when no general constraint is in it */
    Integer lp_data2;          /**< row stride of T */
    double *lp_data3;          /**< the factor Rz of the reduced Hessian, set with qp_cols */
    Integer lp_data4;          /**< row stride of Rz, set with qp_cols */
    Integer nart;              /**< number of artificial constraints ("Nart") */
    Integer nrz;               /**< dimension of the reduced Hessian ("Nrz") */
    double norm_gz;            /**< norm of the reduced gradient ("Norm Gz") */
    Integer nopt;              /**< number of non-optimal multipliers ("NOpt") */
    double min_lm;             /**< smallest multiplier ("Min Lm") */
    double cond_t;             /**< condition estimate of T ("Cond T") */
    double cond_rz;            /**< condition estimate of the reduced Hessian ("Cond Rz") */
    double rzz;                /**< last diagonal element of the reduced Hessian factor ("Rzz") */
    Zor_Boolean qp_cols;       /**< cond_rz and rzz hold values */
    double *ax;                /**< values of the linear constraints */
    Integer *lp_data5;         /**< numbers of the variables fixed at a bound */
    Integer *lp_data6;         /**< numbers of the general constraints in the working set, in the order of the rows of T */
    double *lambda;            /**< Lagrange multipliers */
    double *lp_data7;          /**< the projected gradient of the iteration report */
    Zor_MonitorEvents events;  /**< the events of the iteration */
    double *bl;                /**< lower bounds */
    double *bu;                /**< upper bounds */
    Integer endstate;          /**< exit status of a linear or quadratic solve; -1 until its final report */
    Zor_GradCheckState *gcheck; /**< the result of a gradient check */
} Zor_MonitorState;

/** The options record of the minimisers: what the caller sets, what a run
 * returns, and the arrays the library attaches.
 *
 * Initialise it once with e04xxc, which stores in each field the value that
 * means "not set" (Integers -11111, reals -11111.0, enumerations -1, the
 * Booleans as given below) and the two check words; then set the fields
 * wanted and pass it to a minimiser. A minimiser rejects a record without
 * both check words (ZE_OPT_NOT_INIT) and a set value it checks and finds
 * out of range; other set values it does not accept are ignored in favour
 * of its default.
 *
 * Arrays and owner copies: each array the library may allocate (s, v,
 * delta, hesl, hesd, state, ax, lambda) is followed by its owner copy. The
 * library sets both to the same address when it allocates the array itself;
 * such an array is library-owned while the pointer is not null and equals
 * its owner copy, stays attached to the record after the run, and is freed
 * by e04xzc or replaced by a later run with the same record. An array of the
 * caller's is stored in the array pointer alone and is never freed by the
 * library. Arrays the library allocates come from malloc. */
typedef struct {
    const char *routine_name;  /**< code of the minimiser that last used the record ("e04dgc"); written by every minimiser */
    Integer check_word1;       /**< -11111 (ZOR_CHECK_WORD1) once initialised */
    Integer check_word2;       /**< -23456 (ZOR_CHECK_WORD2) once initialised */
    Zor_LineSearchKind minlin; /**< linear minimisation of the least-squares and bound minimisers with derivatives */
    Integer grade;             /**< out: grade of the Jacobian at the end of a least-squares solve */
    Integer nf;                /**< out: calls of the objective function (0 until a run) */
    Integer iter;              /**< out: iterations performed (0 until a run) */
    Integer max_iter;          /**< iteration limit */
    double f_est;              /**< estimate of the function value at the minimum, for the first step */
    double step_max;           /**< the longest step (Euclidean length in x) a line search of e04fcc, e04gbc, e04jbc or e04kbc may take, 1e5 by default; a minimum farther from the start than step_max times the iterations allowed is not reached: raise it towards the distance the minimum may lie from the start where the variables are large or the start far */
    double max_line_step;      /**< largest step along a search direction */
    double f_prec;             /**< relative accuracy of the computed function values */
    double linesearch_tol;     /**< accuracy of the line search */
    double optim_tol;          /**< accuracy required of the solution */
    double *s;                 /**< out: singular values of the Jacobian */
    double *s_owner;           /**< owner copy of s */
    double *v;                 /**< out: right singular vectors of the Jacobian, row stride tdv */
    double *v_owner;           /**< owner copy of v */
    Integer tdv;               /**< trailing dimension of v */
    double *delta;             /**< difference intervals of the bound minimiser with function values */
    double *delta_owner;       /**< owner copy of delta */
    double *hesl;              /**< packed factor of the quasi-Newton matrix */
    double *hesl_owner;        /**< owner copy of hesl */
    double *hesd;              /**< diagonal factor of the quasi-Newton matrix */
    double *hesd_owner;        /**< owner copy of hesd */
    Integer *state;            /**< state of each variable (bounds), or of each variable and constraint (linear and quadratic programs) */
    Integer *state_owner;      /**< owner copy of state */
    Zor_InitState init_state;  /**< which of the arrays above the caller supplies for a warm start */
    Integer obj_check_start;   /**< first gradient element of the element-by-element check, counted from 1 */
    Integer obj_check_stop;    /**< last gradient element of that check */
    Zor_VerifyGrad verify_grad; /**< the check of the gradient at the starting point */
    Zor_Boolean local_search;  /**< make a local search at the end; TRUE when not set */
    Zor_Boolean deriv_check;   /**< check the derivatives at the starting point; -111 when not set */
    Zor_Boolean list;          /**< print the listing of the options; TRUE when not set, and only FALSE turns it off */
    Zor_Boolean print_gcheck;  /**< print the result of the gradient check; TRUE when not set, and only FALSE turns it off */
    Zor_PrintLevel print_level; /**< amount of report output */
    char outfile[80];          /**< report file; "stdout" and "stderr" name the standard streams; empty when not set (at most 79 characters are read) */
    void (*print_fun)(const Zor_MonitorState *st, Zor_Comm *comm); /**< when not null, called with a monitoring record wherever a report would be printed; may set comm->flag negative to stop */
    double *ax;                /**< out: final values of the linear constraints */
    double *ax_owner;          /**< owner copy of ax */
    double *lambda;            /**< out: final Lagrange multipliers */
    double *lambda_owner;      /**< owner copy of lambda */
    Integer fcheck;            /**< iterations between residual checks */
    double crash_tol;          /**< tolerance of the initial working set */
    Integer reset_ftol;        /**< iterations between resets of the working feasibility tolerances; the default 10000 makes none within the default iteration limit while n + nclin < 2000 */
    Integer fmax_iter;         /**< iteration limit of the feasibility phase */
    double ftol;               /**< feasibility tolerance: absolute, one value for every bound and row in that constraint's own units */
    Integer hrows;             /**< number of rows of the Hessian */
    double inf_bound;          /**< bound magnitude treated as infinite */
    double inf_step;           /**< step magnitude treated as unbounded */
    Integer max_df;            /**< largest dimension of the reduced Hessian */
    Zor_QPProblem prob;        /**< kind of linear or quadratic problem */
    double rank_tol;           /**< rank tolerance of the reduced Hessian factorisation */
    Zor_StartKind start;       /**< Zor_Cold or Zor_Warm */
    Integer debug_iter;        /**< first iteration traced in the debug file */
    Zor_Boolean debug;         /**< write debug traces; FALSE when not set, and only TRUE turns them on */
    Zor_Boolean arrays_allocated; /**< set by a minimiser once it has attached arrays of the library's; FALSE when not set */
    Zor_Boolean unitq;         /**< out: the orthogonal factor of the last linear or quadratic solve was the identity (left alone by e04xxc) */
    Integer nfree;             /**< out: free variables at the end of the last linear or quadratic solve (left alone by e04xxc) */
    Integer nactiv;            /**< out: active general constraints at the end of that solve (left alone by e04xxc) */
} Zor_E04_Options;

/**
 * Initialises an options record: every field but unitq, nfree and nactiv
 * takes the value that means "not set" (Integers -11111 except nf and iter,
 * 0; reals -11111.0; enumerations -1; deriv_check -111; list, print_gcheck
 * and local_search TRUE; debug and arrays_allocated FALSE; pointers null;
 * outfile empty), and the check words -11111 and -23456 are stored. A null
 * pointer does nothing. Arrays already attached are not freed: release them
 * with e04xzc before initialising a record again.
 *
 * @param[out] options  the record, or null.
 */
ZOR_API void e04xxc(Zor_E04_Options *options);

/**
 * Frees arrays that the library attached to an options record. name is
 * "all" or "" for every one (in the order s, v, hesl, hesd, state, delta,
 * ax, lambda), or one of "s", "v", "hesl", "hesd", "state", "delta", "ax",
 * "lambda" (case matters) for that array alone. An array is freed only when
 * it is library-owned (its pointer not null and equal to its owner copy);
 * both pointers are then set to null. An array of the caller's, and its
 * pointer, are left as they are. The record stays initialised.
 *
 * A null record, or one whose first check word is not -11111, is left alone
 * and success is reported. Reports, after the code of fail is cleared:
 * ZE_STR_UNKNOWN with the name when it is none of the above (with "NULL"
 * when name is null), and nothing is freed; otherwise success (code 0).
 *
 * @param[in,out] options  the record, or null.
 * @param[in] name  "all", "" or the name of one array; may be null (then
 *                  ZE_STR_UNKNOWN).
 * @param[in,out] fail  the error record, or null; its code is cleared.
 */
ZOR_API void e04xzc(Zor_E04_Options *options, const char *name, ZorError *fail);

/**
 * Clears a monitoring record: every field zero or null, except endstate,
 * which becomes -1. A null pointer does nothing.
 *
 * @param[out] st  the record, or null.
 */
ZOR_API void e04paz(Zor_MonitorState *st);

/** @} */

/** @name Step-length searches and univariate minimisers
 * @{ */

/** The state of one step-length search of e04uck or e04ucj, owned by the
 * caller and passed unchanged from call to call. It needs no initial values:
 * the first call of a search sets everything later calls read, and after the
 * search ends it holds nothing of value. Steps named "relative" below are
 * measured from the best step found so far (alfbst); they all shift when
 * the best step moves. */
typedef struct {
    Zor_Boolean braktd; /**< TRUE once b is a genuine upper end (a trial lies there, or was placed at alfmax); while FALSE, b follows alfmax */
    Zor_Boolean crampd; /**< TRUE when tolabs was at least alfmax on the first call */
    Zor_Boolean extrap; /**< TRUE when the safeguarded step is to move away from w rather than bisect */
    Zor_Boolean moved;  /**< TRUE once some trial has become the best point */
    Zor_Boolean wset;   /**< TRUE once xw, fw (and gw) describe a point */
    Zor_Boolean vset;   /**< e04ucj: TRUE once xv and fv describe a point */
    Integer nfeval;     /**< function values digested in this search */
    Integer nsamea;     /**< calls since a last changed */
    Integer nsameb;     /**< calls since b last changed */
    double a;           /**< lower end of the interval, relative (at most 0) */
    double b;           /**< upper end of the interval, relative (at least 0) */
    double alfuzz;      /**< steps up to this one are judged by the plain change of f, longer ones by the sufficient-decrease test */
    double factor;      /**< safeguard factor: the extrapolation multiplier, or the shrink factor of bisection steps */
    double xw;          /**< the point w, second point of the interpolation, relative */
    double fw;          /**< f at w */
    double tolmax;      /**< tolabs + tolrel * alfmax */
    double rtmin;       /**< e04uck: square root of the smallest normalised number */
    double gw;          /**< e04uck: directional derivative at w; e04ucj: the divided difference (fw - fbest) / xw */
    double fa;          /**< e04ucj: f at the end a */
    double xv;          /**< e04ucj: the point v, third point of the parabola, relative */
    double fv;          /**< e04ucj: f at v */
} Zor_LineSearchState;

/**
 * One call of a step-length search along a descent direction that uses
 * function values and directional derivatives, by reverse communication.
 * Each call digests the value and slope at the step alfa and either names
 * the next step to evaluate or ends the search. Around the best step it
 * keeps an interval, extrapolates while f keeps falling, fits a cubic (or a
 * parabola through two slopes) and replaces the fit by a bisection or a
 * geometric step when it cannot be trusted. It stops when the best step
 * gives a sufficient decrease, f(alfa) - oldf - 0.0001 * alfa * oldg <= epsaf
 * (plain f(alfa) - oldf <= epsaf for steps up to 20000 * epsaf / |oldg|),
 * and |g| <= eta * |oldg|; when the interval is no longer than twice the
 * tolerance tolabs + tolrel * alfbst; or after 15 digested values. Without
 * any improvement the tolerance is divided by 10 each time the interval
 * closes, until it reaches tolmin or f at w is within epsaf of oldf.
 *
 * The caller: set *first to TRUE and *alfa to the initial trial step, call;
 * while *done is FALSE on return, evaluate f and its directional derivative
 * at the step *alfa from the start, pass them as ftry and gtry with every
 * other argument and st as the routine left them, and call again.
 * Nothing is allocated, nothing kept in static storage, and no error record
 * is used; searches with separate records are independent.
 *
 * @param debug  TRUE: append a trace of this call to the debug trace file
 *               (x04aaz); every call's trace ends with a line of 57
 *               underscores.
 * @param done   out: TRUE when the search is over.
 * @param first  in/out: TRUE on the first call of a search; set to FALSE.
 * @param imprvd out: TRUE when the step just evaluated became the best
 *               point (cleared at the start of every call). If it is FALSE
 *               when the search ends, the caller returns to the point at
 *               *alfbst.
 * @param status out, written only when *done becomes TRUE: 1 converged at a
 *               step other than alfmax; 2 converged at alfmax; 3 improved
 *               but no test held within 15 values; 4 no improvement and
 *               tolabs >= alfmax; 6 no improvement; 7 nothing to search
 *               (oldg >= 0 or alfmax < tolmin). 5 never occurs here.
 * @param alfmax largest step allowed.
 * @param epsaf  absolute precision of f: changes up to epsaf do not count.
 * @param eta    accuracy of the search, for the slope test above.
 * @param xtry   in/out: the last trial step relative to *alfbst; keep it
 *               between calls.
 * @param ftry   f at *alfa (not read by the first call).
 * @param gtry   directional derivative at *alfa (not read by the first call).
 * @param oldf   f at step 0.
 * @param oldg   directional derivative at step 0; the search needs it < 0.
 * @param tolabs in/out: absolute step tolerance; divided by 10 whenever the
 *               interval closes before any improvement.
 * @param tolrel relative step tolerance.
 * @param tolmin smallest tolerance worth using; a first call with
 *               alfmax <= tolmin ends the search at once.
 * @param alfa   in/out: first call, the initial trial step (raised to tolabs,
 *               or moved to alfmax when within tolmax of it); on return, the
 *               step to evaluate next; later calls, the step just evaluated.
 * @param alfbst in/out: the best step so far (0 until a step beats the start).
 * @param fbest  in/out: f at *alfbst.
 * @param gbest  in/out: directional derivative at *alfbst.
 * @param st     the search's state record.
 */
ZOR_API void e04uck(Zor_Boolean debug, Zor_Boolean *done, Zor_Boolean *first, Zor_Boolean *imprvd,
                    Integer *status, double alfmax, double epsaf, double eta, double *xtry, double ftry,
                    double gtry, double oldf, double oldg, double *tolabs, double tolrel, double tolmin,
                    double *alfa, double *alfbst, double *fbest, double *gbest, Zor_LineSearchState *st);

/**
 * One call of a step-length search along a descent direction that uses
 * function values only, by reverse communication: the twin of e04uck with
 * parabolas (through three points, or through two points and the slope oldg
 * at the start) in place of cubics, and safeguarded steps that shrink w
 * tenfold or step geometrically towards an end of the interval. A trial
 * improves on the best point only when f falls by at least epsaf, and
 * steps up to 20000 * epsaf / |oldg| must lower f below oldf - epsaf. It
 * stops on the sufficient-decrease test with the secant slope
 * |fa - fbest| <= eta * a * oldg from the lower end a, on an interval
 * within twice the tolerance of the best step on both sides, when the two
 * best values agree within epsaf, when the upper end of the interval
 * reaches alfmin, or after 15 digested values. Every later call computes
 * its next step (with its trace) even when the search ends, and then does
 * not place it. Nothing is allocated, nothing kept in static storage, and
 * no error record is used.
 *
 * The caller's side is that of e04uck without derivatives.
 *
 * @param debug  TRUE: append a trace of this call (one value per line) to
 *               the debug trace file, ending with 57 underscores.
 * @param done   out: TRUE when the search is over.
 * @param first  in/out: TRUE on the first call of a search; set to FALSE.
 * @param imprvd out: TRUE when the step just evaluated became the best point.
 * @param status out, written only when *done becomes TRUE: 1 to 4, 6 and 7
 *               as for e04uck; 5 the upper end of the interval fell below
 *               alfmin (an improved search without convergence, or one
 *               without any improvement). A first call that ends the search
 *               with alfmax = tolmin takes the interval's upper end as
 *               alfmax + tolabs + tolrel * alfmax for that test.
 * @param alfmax largest step allowed.
 * @param alfmin the search ends once *alfbst + b is at or below this step.
 * @param epsaf  absolute precision of f.
 * @param eta    accuracy of the search, for the secant test above.
 * @param xtry   in/out: the last trial step relative to *alfbst.
 * @param ftry   f at *alfa (not read by the first call).
 * @param oldf   f at step 0.
 * @param oldg   directional derivative at step 0; the search needs it < 0.
 * @param tolabs in/out: absolute step tolerance, divided by 10 whenever the
 *               interval closes before any improvement.
 * @param tolrel relative step tolerance.
 * @param tolmin smallest tolerance worth using.
 * @param alfa   in/out: as for e04uck; trial steps are at least the
 *               tolerance away from the best step.
 * @param alfbst in/out: the best step so far.
 * @param fbest  in/out: f at *alfbst.
 * @param st     the search's state record.
 */
ZOR_API void e04ucj(Zor_Boolean debug, Zor_Boolean *done, Zor_Boolean *first, Zor_Boolean *imprvd,
                    Integer *status, double alfmax, double alfmin, double epsaf, double eta, double *xtry,
                    double ftry, double oldf, double oldg, double *tolabs, double tolrel, double tolmin,
                    double *alfa, double *alfbst, double *fbest, Zor_LineSearchState *st);

/**
 * One step of a safeguarded minimisation of f along a direction with
 * function values only, by reverse communication. It keeps a bracket
 * [a, b] around the best step, fits parabolas (through the best point, w and
 * v, or on the first step through two points and the slope oldg at the
 * start), and takes safeguarded steps otherwise: bisection while nothing
 * has improved on the start, extrapolation by 4 while the bracket is open,
 * a geometric step inside it. The search phase ends when the bracket is
 * small around the best step (relative to tol = |alfbst| * tolrel +
 * tolabs), when its upper end reaches alfmin, or when the secant from a to
 * the best point has slope at most eta * |oldg|. The final phase then makes
 * sure the step gives a sufficient decrease,
 * oldf - f(alfbst) > 0.0001 * |oldg| * alfbst, trying 0.5, 0.25, 0.0625, ...
 * times the step (each factor the square of the one before, never below
 * tolabs) when it does not.
 *
 * Steps xtry, a, b, xw, xv, hilim, room, prevstep and step are relative to
 * the best step *alfbst. Every variable passed by address belongs to the
 * caller and is passed unchanged between calls; those marked state need no
 * values on the first call. Nothing is allocated or kept in static storage;
 * no report, no trace.
 *
 * The caller: set *state to 1, *xtry to the initial trial step and *ftry to
 * f at the start; call. On *code 1 evaluate f at *alfbst + *xtry, store it in
 * *ftry and call again. In the search phase (state 2 or 3) the point
 * requested becomes the best point exactly when its value is at most
 * *fbest; in the final phase (state 4 or 5) the point requested is *alfbst
 * itself.
 *
 * @param tolrel   relative accuracy of the step.
 * @param tolabs   absolute accuracy of the step, and the smallest step the
 *                 final phase takes.
 * @param eta      accuracy of the search (the secant test above).
 * @param alfmin   the search phase ends when *alfbst + *b is at or below
 *                 this step; the final phase then ends with code 4.
 * @param alfmax   largest step; must exceed 2 * tolabs.
 * @param xtry     in/out: first call, the initial trial step (> 0); on each
 *                 return with code 1, the trial relative to *alfbst.
 * @param ftry     in/out: f at the point just evaluated (first call: at the
 *                 start); set to *fbest when the search phase ends.
 * @param oldg     directional derivative at the start (<= 0).
 * @param alfbst   out: step of the best point; the result when the code is 0.
 * @param fbest    out: f at the best point.
 * @param xw       state: the second-best point w.
 * @param fw       state: f at w.
 * @param xv       state: the point v, third point of the parabola.
 * @param fv       state: f at v.
 * @param a        state: lower end of the bracket.
 * @param fa       state: f at a.
 * @param b        state: upper end of the bracket.
 * @param oldf     state: f at the start.
 * @param hilim    state: upper limit of the interpolated step.
 * @param room     state: largest step still allowed.
 * @param prevstep state: the step before last, for the interpolation test.
 * @param step     state: the step of this call; in the final phase a flag
 *                 (>= 0 once the bracket had been closed).
 * @param bracket  state: -1 while b is not set by an evaluated point, then
 *                 1; in the final phase the base of the step reductions.
 * @param factor   state: the reduction factor of the final phase.
 * @param sdslope  state: -0.0001 * oldg.
 * @param etaslope state: -eta * oldg.
 * @param tol      state: the current step tolerance (set to tolabs even
 *                 when the input is invalid).
 * @param state    in/out: 1 to start; 2 and 3 search, 4 decrease check, 5
 *                 check at the largest step. Other values count as 1.
 * @param code     out: 1 evaluate at *alfbst + *xtry; 0 success (the step
 *                 is *alfbst, f there *fbest); 2 invalid input on the first
 *                 call (xtry <= 0, alfmax <= 2 * tolabs or oldg > 0; only
 *                 tol changed); 3 no step down to tolabs gives a sufficient
 *                 decrease; 4 the bracket lies at or below alfmin.
 */
ZOR_API void e04abz(double tolrel, double tolabs, double eta, double alfmin, double alfmax, double *xtry,
                    double *ftry, double oldg, double *alfbst, double *fbest, double *xw, double *fw,
                    double *xv, double *fv, double *a, double *fa, double *b, double *oldf, double *hilim,
                    double *room, double *prevstep, double *step, double *bracket, double *factor,
                    double *sdslope, double *etaslope, double *tol, Integer *state, Integer *code);

/**
 * One step of a safeguarded minimisation of f along a direction with
 * function values and directional derivatives, by reverse communication:
 * the twin of e04abz with cubics through the best point and w, an accuracy
 * test on the slope (|gbest| <= eta * |initial slope|) and no lower limit.
 * Safeguards: bisection, unless the bracket is still open (extrapolation by
 * 4 times the distance to w) or the best point is an end of the bracket
 * with w outside it (a geometric step towards the other end). The final
 * phase is that of e04abz: the sufficient-decrease check, with reductions
 * of the step by 0.5, 0.25, 0.0625, ... down to tolabs.
 *
 * The caller: set *state to 1, *xtry to the initial trial step, *ftry and
 * *gtry to f and its directional derivative at the start; call. On *code 1
 * evaluate f and the derivative at *alfbst + *xtry, store them in *ftry and
 * *gtry and call again. In the search phase (state 2) the point requested
 * becomes the best point exactly when its value is at most *fbest; in the
 * final phase (state 3 or 4) the point requested is *alfbst itself.
 * Nothing is allocated or kept in static storage; no report, no trace.
 *
 * @param tolrel   relative accuracy of the step.
 * @param tolabs   absolute accuracy of the step, and the smallest step the
 *                 final phase takes.
 * @param eta      accuracy of the search (the slope test above).
 * @param alfmax   largest step; must exceed 2 * tolabs.
 * @param xtry     in/out: first call, the initial trial step (> 0); on each
 *                 return with code 1, the trial relative to *alfbst.
 * @param ftry     in/out: f at the point just evaluated (first call: at the
 *                 start); set to *fbest when the search phase ends.
 * @param gtry     in/out: directional derivative there (first call: at the
 *                 start, <= 0); set to *gbest when the search phase ends.
 * @param alfbst   out: step of the best point; the result when the code is 0.
 * @param fbest    out: f at the best point.
 * @param gbest    out: directional derivative at the best point.
 * @param xw       state: the last point that did not become the best, w.
 * @param fw       state: f at w.
 * @param gw       state: directional derivative at w.
 * @param a        state: lower end of the bracket.
 * @param b        state: upper end of the bracket.
 * @param oldf     state: f at the start.
 * @param hilim    state: upper limit of the interpolated step.
 * @param room     state: largest step still allowed.
 * @param prevstep state: the step before last, for the interpolation test.
 * @param step     state: the step of this call; in the final phase a flag.
 * @param bracket  state: -1 while b is open, then 1; in the final phase the
 *                 base of the step reductions.
 * @param factor   state: the reduction factor of the final phase.
 * @param sdslope  state: -0.0001 times the initial slope.
 * @param etaslope state: -eta times the initial slope.
 * @param tol      state: the current step tolerance.
 * @param state    in/out: 1 to start; 2 search, 3 decrease check, 4 check
 *                 at the largest step. Other values count as 1.
 * @param code     out: 1 evaluate at *alfbst + *xtry; 0 success; 2 invalid
 *                 input on the first call (xtry <= 0, alfmax <= 2 * tolabs
 *                 or a positive initial slope; only tol changed); 3 no step
 *                 down to tolabs gives a sufficient decrease.
 */
ZOR_API void e04bbz(double tolrel, double tolabs, double eta, double alfmax, double *xtry, double *ftry,
                    double *gtry, double *alfbst, double *fbest, double *gbest, double *xw, double *fw,
                    double *gw, double *a, double *b, double *oldf, double *hilim, double *room,
                    double *prevstep, double *step, double *bracket, double *factor, double *sdslope,
                    double *etaslope, double *tol, Integer *state, Integer *code);

/** @} */

/** @name Gradient verification and difference intervals
 * @{ */

/** The value an element of a gradient or Jacobian holds while the caller's
 * function has not set it: the checks store it before the call and count
 * the elements that still hold it afterwards. */
#define ZOR_DERIV_UNSET (-11111.0)
/** The value the interval estimation stores into an unset element that it
 * assumes constant, until a second evaluation confirms the assumption. */
#define ZOR_DERIV_ASSUMED_CONST 11111.0

/** The objective function of the gradient checks: stores f(x) in *objf and
 * the gradient elements it sets in g (n elements); elements it does not
 * set keep their value. comm->flag is 2 at the evaluations at the point
 * itself and 0 at the perturbed ones; setting it negative stops the check. */
typedef void (*Zor_GradCheckObjFun)(Integer n, const double x[], double *objf, double g[],
                                    Zor_Comm *comm);
/** The nonlinear constraints of the gradient checks: for every i < ncnln
 * with needc[i] non-zero, stores constraint i at x in conf[i] and the
 * Jacobian elements of row i it sets in cjac[i*tdcjac + j] (j < n); the
 * others keep their value. comm->flag as for Zor_GradCheckObjFun. */
typedef void (*Zor_GradCheckConFun)(Integer ncnln, Integer n, Integer tdcjac, const Integer needc[],
                                    const double x[], double conf[], double cjac[], Zor_Comm *comm);

/** The result of the element-by-element check of one derivative element. */
typedef struct {
    Zor_Boolean checked; /**< the element was checked */
    double dx;           /**< the forward-difference interval the estimator returned for it */
    double fd_approx;    /**< the difference approximation of the element */
    Integer itns;        /**< steps the interval estimator took (at most 3) */
    Zor_Boolean ok;      /**< the relative error is at most eps^0.3 */
    char comment[32];    /**< the estimator's diagnosis ("Constant?", "Linear or odd?", "Too nonlinear?", "Small derivative?") or empty; "Structure f_comp[i] not used" before a check */
    Zor_Boolean const_zero; /**< the element is tiny (below eps^0.8), passed, and its function was found constant along the variable */
    double rel_err;      /**< |approximation - element| / (1 + |element|) */
} Zor_GradCheckComponent;

/** The difference intervals found for one variable (absolute, not scaled). */
typedef struct {
    double forward_dx; /**< the forward-difference interval */
    double central_dx; /**< the interval of the second-order estimate */
    double error_est;  /**< the error bound that goes with forward_dx */
} Zor_FdInterval;

/** The first six fields of Zor_GradCheckState, handed to the checks and
 * to the report by value. Columns are counted from 1; the checks do not
 * test them, so each range must lie within 1 to n. */
typedef struct {
    Zor_VerifyGrad verify_grad; /**< the level of the check */
    Integer obj_start;          /**< first column of the element-by-element objective check */
    Integer obj_stop;           /**< last column of that check */
    Integer con_start;          /**< first column of the element-by-element constraint check */
    Integer con_stop;           /**< last column of that check */
    Integer g_error;            /**< 0, or 211 (ZE_DERIV_ERRORS) when large errors were found */
} Zor_GradCheckHeader;

/** The state and results of a gradient check at one point. The first six
 * fields are those of Zor_GradCheckHeader; the arrays are allocated with
 * the state and released by e04xcp. Reserved fields hold zero. */
struct Zor_GradCheckState {
    Zor_VerifyGrad verify_grad; /**< the level of the check */
    Integer obj_start;          /**< first column of the element-by-element objective check, from 1 */
    Integer obj_stop;           /**< last column of that check */
    Integer con_start;          /**< first column of the element-by-element constraint check, from 1 */
    Integer con_stop;           /**< last column of that check */
    Integer g_error;            /**< 0, or 211 (ZE_DERIV_ERRORS) when large errors were found */
    Integer n_obj_unset;        /**< objective gradient elements the caller leaves unset */
    Integer n_jac_unset;        /**< Jacobian elements the caller leaves unset */
    Integer n_obj_const;        /**< unset objective gradient elements found constant */
    Integer n_jac_const;        /**< unset Jacobian elements found constant */
    Integer deriv_level;        /**< derivative level after the interval estimation; -1 when it did not set it */
    Integer deriv_level_in;     /**< derivative level before the interval estimation; -1 when it did not set it */
    Integer reserved1;          /**< reserved, 0 */
    double obj_dir_deriv;       /**< the directional derivative from the caller's gradient (simple objective check) */
    double obj_fd_approx;       /**< its difference approximation */
    Zor_Boolean obj_ok;         /**< the simple objective check passed */
    double reserved2;           /**< reserved, 0.0 */
    Integer reserved3;          /**< reserved, 0 */
    Integer jac_ncols;          /**< columns the simple constraint check uses (those without an unset element) */
    double reserved4;           /**< reserved, 0.0 */
    double reserved5;           /**< reserved, 0.0 */
    Zor_Boolean jac_ok;         /**< the simple constraint check passed */
    double jac_max_err;         /**< the relative error of the constraint with the largest discrepancy (simple check) */
    Integer jac_max_row;        /**< that constraint, counted from 0 */
    Zor_GradCheckComponent *f_comp;   /**< n records: the objective element by element */
    Zor_GradCheckComponent *jac_comp; /**< ncnln * n records, row by row: constraint i, column j at i*n + j */
    Zor_FdInterval *intervals;        /**< n records: the difference intervals of each variable */
};

/** The difference intervals a gradient check uses and the counts of unset
 * elements it keeps. */
typedef struct {
    Integer interval_src; /**< 0: intervals are estimated; 1: the caller's single pair (cdint, fdint) serves every variable; 2: the caller's per-variable intervals hforwd and hcntrl */
    Integer n_jac_unset;  /**< Jacobian elements still unset (kept by the check) */
    Integer n_obj_unset;  /**< objective gradient elements still unset (kept by the check) */
    Integer reserved;     /**< reserved, 0 */
} Zor_FdControl;

/** The state of one search for a difference interval (e04xaz), kept by the
 * caller between the steps for one element; it needs no initialisation.
 * The three flags hold 0.0 or 1.0. */
typedef struct {
    double cdsave; /**< second-order estimate at the last acceptable interval */
    double fdsave; /**< forward difference at the last acceptable interval */
    double hsave;  /**< the last acceptable interval */
    double hprev;  /**< the interval before the latest change */
    double rho;    /**< the factor by which the interval grows or shrinks */
    double sdsave; /**< second-derivative estimate at the last acceptable interval */
    double ce1big; /**< the cancellation error of the forward difference is too big */
    double ce2big; /**< the cancellation error of the second derivative is too big (interval too small) */
    double te2big; /**< the truncation error of the second derivative is too big (interval too large) */
} Zor_FdIntervalState;

/**
 * One step of the search for a difference interval of one function along
 * one variable x_j. The caller evaluates f1 = f(x + h e_j) and
 * f2 = f(x + 2h e_j), calls this routine, and repeats with the h it returns
 * until *done is TRUE. Before the first step of an element set *first TRUE,
 * *iter 0 and *cdest = *sdest = 0.0, and *hopt to a first guess of the
 * forward-difference interval (the guess comes back when no interval is
 * found).
 *
 * Each step forms the forward difference fdest, the second-order one-sided
 * estimate cdest of the first derivative and the second-derivative estimate
 * sdest, and their relative cancellation errors; the first step decides
 * whether h is good (done), too small (h grows by rho = epsr^-0.16/4 a
 * step) or too large (h shrinks by 10 rho a step). Quotients are guarded
 * (f06blc). At the end: *hopt is the optimal forward-difference interval
 * 2 sqrt(epsa/|sdest|), *hcd the interval of cdest, *errbnd a bound on the
 * error of fdest, and *inform 0 (good interval), 1 "Constant?" (estimates
 * 0.0, *hcd = *hopt as received), 2 "Linear or odd?", 3 "Too nonlinear?"
 * (after itmax steps without success; the estimates of the last acceptable
 * interval) or 4 "Small derivative?" (good interval, but |fdest|/2 <
 * errbnd). The sign of h never changes.
 *
 * @param debug  non-zero: write the lines of each step to the debug trace file
 * @param done   out: TRUE when the search has ended
 * @param first  in and out: TRUE before the first step; set FALSE
 * @param epsa   absolute error of the function values, (1 + |fx|) f_prec
 * @param epsr   relative error of the function values, f_prec
 * @param fx     f(x)
 * @param inform out: the outcome 0 to 4 when done
 * @param iter   in and out: steps taken; incremented
 * @param itmax  the most steps to take (3 in the checks)
 * @param cdest  in and out: second-order estimate of the derivative
 * @param fdest  out: forward-difference estimate
 * @param sdest  in and out: second-derivative estimate
 * @param errbnd out when done: the error bound
 * @param f1     f(x + h e_j)
 * @param f2     f(x + 2h e_j)
 * @param h      in: the interval of f1 and f2; out: the next one to try
 * @param hopt   in: the interval to report for outcome 1; out: the optimal interval
 * @param hcd    out when done: the interval of cdest (positive)
 * @param st     the search state
 */
ZOR_API void e04xaz(Integer debug, Integer *done, Integer *first, double epsa, double epsr, double fx,
                    Integer *inform, Integer *iter, Integer itmax, double *cdest, double *fdest,
                    double *sdest, double *errbnd, double f1, double f2, double *h, double *hopt,
                    double *hcd, Zor_FdIntervalState *st);

/**
 * Difference intervals for the derivative elements the caller leaves
 * unset. Acts only when *deriv_level is 0 or 2, or 1 with ncnln > 0.
 *
 * With fdctl->interval_src 0 it runs e04xaz (3 steps at most) for every
 * unset element (an element of g, or of cjac for the constraints the level
 * leaves incomplete, holding ZOR_DERIV_UNSET), stores the estimate cdest in
 * gradu[j] or cjacu[i*tdcjacu + j], and combines the functions of each
 * column into one forward interval hfd and one central interval hcd:
 * hforwd[j] = hfd / (1 + |x_j|), hcntrl[j] = hcd / (1 + |x_j|) (0.0 for
 * columns without unset elements), and the absolute values with the error
 * bound go into st->intervals[j]; *fdnorm is the largest hfd. An element
 * whose search ended "Constant?" or "Linear or odd?" is assumed constant
 * (ZOR_DERIV_ASSUMED_CONST in g or cjac, the unset count of fdctl lowered)
 * and confirmed by a difference quotient at a second point: when it equals
 * the estimate exactly the element is set to it, otherwise it is unset
 * again. When any element was assumed constant the state then receives the
 * counts, the level on entry (deriv_level_in) and the level raised for
 * every function now complete (deriv_level, also in *deriv_level).
 *
 * With interval_src 2 it only replaces each hforwd[j] <= 0 by sqrt(eps)
 * and each hcntrl[j] <= 0 by eps^0.3, writing a line for each to the debug
 * trace file; with 1 it does nothing.
 *
 * Objective calls add 1 to comm->nf each; constraint calls add nothing.
 * comm->first becomes FALSE and comm->flag 0. When the caller's function
 * sets comm->flag negative the routine returns at once with x restored.
 * trace (six Integers): the estimator's trace lines are written when
 * trace[5] is non-zero and trace[4] positive. Arrays: bl, bu, gradu, g,
 * hforwd, hcntrl, x, y: n; needc, conf, conf1, conf2: ncnln; cjacu and cjac:
 * ncnln rows of strides tdcjacu and tdcjac (at least n); y is work.
 *
 * @param[in,out] deriv_level  the derivative level (0 to 3); raised as
 *                             described above.
 * @param[in] n  the number of variables.
 * @param[in] ncnln  the number of nonlinear constraints.
 * @param[in] tdcjacu,tdcjac  the row strides of cjacu and cjac, >= n.
 * @param[in] bigbnd  bounds at or beyond +-bigbnd count as absent.
 * @param[in] f_prec  the function precision the estimator assumes.
 * @param[out] fdnorm  the largest hfd.
 * @param[in] objf  the objective at x.
 * @param[in] confun,objfun  the caller's functions.
 * @param[in,out] needc  ncnln values: the constraints wanted at a call.
 * @param[in] bl,bu  n values: the bounds.
 * @param[in] conf  ncnln values: the constraints at x.
 * @param[out] conf1,conf2  ncnln values each of work.
 * @param[in,out] cjacu  ncnln rows of stride tdcjacu: estimates stored in
 *                       the unset elements.
 * @param[in,out] cjac  ncnln rows of stride tdcjac: the marks of unset and
 *                      assumed-constant elements.
 * @param[in,out] gradu  n values: estimates stored in the unset elements.
 * @param[in,out] g  n values: the marks of unset and assumed-constant
 *                   elements.
 * @param[in,out] hforwd,hcntrl  n values each: the relative forward and
 *                               central intervals.
 * @param[in,out] x  n values: the point; restored on return.
 * @param[out] y  n values of work.
 * @param[in,out] fdctl  interval_src read; the unset counts lowered.
 * @param[in] trace  6 values: trace lines when trace[5] is non-zero and
 *                   trace[4] positive.
 * @param[in,out] comm  handed to the functions; nf, first and flag as
 *                      above.
 * @param[in,out] st  the state: intervals, counts and levels.
 */
ZOR_API void e04xay(Integer *deriv_level, Integer n, Integer ncnln, Integer tdcjacu, Integer tdcjac,
                    double bigbnd, double f_prec, double *fdnorm, double objf,
                    Zor_GradCheckConFun confun, Zor_GradCheckObjFun objfun, Integer needc[],
                    const double bl[], const double bu[], const double conf[], double conf1[],
                    double conf2[], double cjacu[], double cjac[], double gradu[], double g[],
                    double hforwd[], double hcntrl[], double x[], double y[], Zor_FdControl *fdctl,
                    const Integer trace[], Zor_Comm *comm, Zor_GradCheckState *st);

/**
 * Difference estimates of the unset derivative elements with intervals the
 * caller gives. For each column j with an unset element (g[j], or cjac
 * elements while fdctl.n_jac_unset > 0, holding ZOR_DERIV_UNSET) it steps
 * x_j by delta = (1 + |x_j|) h, away from the nearer bound (bounds at or
 * beyond +-bigbnd count as absent), where h is fdint (mode 0) or cdint
 * (other modes) when fdctl.interval_src is 1, else hforwd[j] or hcntrl[j]
 * as given (no check). Mode 0 stores forward differences, other modes the
 * second-order one-sided estimate (4 f(x+delta) - 3 f(x) - f(x+2 delta)) /
 * (2 delta), into gradu[j] and cjacu[i*tdcjacu + j]; needc marks the
 * constraints treated in the column. *fdnorm receives the largest |delta|.
 * The counts of fdctl and the derivative level are not changed; comm->first
 * becomes FALSE, comm->flag 0, and each objective call adds 1 to comm->nf.
 * When the caller's function sets comm->flag negative the routine returns
 * at once with x restored. Arrays as for e04xay. Re-entrant.
 *
 * @param[in] mode  0 forward differences; other values the second-order
 *                  one-sided estimate.
 * @param[in] tdcjacu,tdcjac  the row strides of cjacu and cjac, >= n.
 * @param[in] n  the number of variables.
 * @param[in] ncnln  the number of nonlinear constraints.
 * @param[in] bigbnd  bounds at or beyond +-bigbnd count as absent.
 * @param[in] cdint,fdint  the intervals used when fdctl.interval_src is 1.
 * @param[out] fdnorm  the largest |delta|.
 * @param[in] objf  the objective at x.
 * @param[in] confun,objfun  the caller's functions.
 * @param[out] needc  ncnln values: the constraints treated in the column.
 * @param[in] bl,bu  n values: the bounds.
 * @param[in] conf  ncnln values: the constraints at x.
 * @param[out] conf1,conf2  ncnln values each of work.
 * @param[in,out] cjacu  ncnln rows of stride tdcjacu: the estimates.
 * @param[in,out] cjac  ncnln rows of stride tdcjac: which elements are
 *                      unset; handed to confun, which may write it.
 * @param[in,out] gradu  n values: the estimates.
 * @param[in,out] g  n values: which elements are unset; handed to objfun,
 *                   which may write it.
 * @param[in] hforwd,hcntrl  n values each: the intervals when
 *                           fdctl.interval_src is not 1.
 * @param[in,out] x  n values: the point; restored on return.
 * @param[in,out] comm  handed to the functions; nf, first and flag as
 *                      above.
 * @param[in] fdctl  the interval source and the unset counts (a copy).
 */
ZOR_API void e04uds(Integer mode, Integer tdcjacu, Integer tdcjac, Integer n, Integer ncnln,
                    double bigbnd, double cdint, double fdint, double *fdnorm, double objf,
                    Zor_GradCheckConFun confun, Zor_GradCheckObjFun objfun, Integer needc[],
                    const double bl[], const double bu[], const double conf[], double conf1[],
                    double conf2[], double cjacu[], double cjac[], double gradu[], double g[],
                    const double hforwd[], const double hcntrl[], double x[], Zor_Comm *comm,
                    Zor_FdControl fdctl);

/**
 * Checks the objective gradient against difference approximations; a part
 * of e04ucy. Does nothing (inform 0) unless header.verify_grad is
 * Zor_SimpleCheck, Zor_CheckObj or Zor_CheckObjCon; sets comm->first FALSE.
 *
 * Simple check: along dx_j = s_j (-0.9)^j / n (s_j the room towards the
 * farther bound, at most 1; where x_j + dx_j would then lie beyond the
 * nearer bound, the element takes the other sign and points into that
 * room, and a variable without room on either side gets 0; 0 for unset
 * elements of gradu, so that x + s dx lies within the bounds for every s in
 * [0, 1]) it compares
 * gdx = g.dx with (f(x + h dx) - f(x)) / h, h = (1 + xnorm) sqrt_f_prec;
 * err = |gdiff - gdx| / (1 + |gdx|) (guarded). At the level
 * Zor_SimpleCheck an err >= 0.9 (or a NaN one) is confirmed before it
 * counts, as e04hcc confirms a failed direction (tables of f at seven
 * points along dx, 6 calls each with flag 0, the first at min(h, sqrt(eps))
 * or at the smallest step the rounding of x allows), with the allowance
 * 0.9 (1 + |gdx|), agreement counting where the differences know the slope
 * within tol (1 + |gdx|), max(f_prec, eps) as the least precision of f,
 * and (when a bound lies near along dx) tables that stay within a quarter
 * of the room the bounds leave on either side of x (one-sided beside a
 * bound).
 * When the differences confirm gdx, gdiff becomes their estimate and err
 * is formed from it; when they settle nothing (not settled), gdiff and err
 * stay those of the forward difference and no error is reported. st gets
 * obj_dir_deriv, obj_fd_approx = gdiff and obj_ok = (err <= tol);
 * *inform = 211 when err >= 0.9 and neither overturned nor unsettled.
 *
 * Element by element (Zor_CheckObj, Zor_CheckObjCon): *inform is reset to
 * 0 and the records of st->f_comp reset; each set element of gradu in the
 * columns header.obj_start to obj_stop (from 1) is compared with the
 * second-order estimate of e04xaz (3 steps at most, at x_j + h and
 * x_j + 2h, h towards the farther bound) and its record filled. A
 * relative error >= 0.9 (or a NaN one) is confirmed along the element's
 * own axis, towards the farther bound, as the simple check confirms its
 * own (the same allowance, precision and rules, agreement within
 * tol (1 + |gradu[j]|), tables within a quarter of the room up to the
 * bound ahead and back to the one behind; flag as the element's calls left
 * it): where
 * the differences confirm the element, fd_approx and rel_err come from
 * their estimate; where f's noise hides it at every step, the record
 * keeps the search's values and no error counts (a right gradient of a
 * sum of squares of data 1e12, whose rounding the search's intervals do
 * not rise above, passes so). An estimate (the search's or the
 * confirmation's) that agrees with the element's opposite within a tenth
 * of 1 + |gradu[j]|, at a relative error >= 0.9, is an error whatever the
 * confirmation found: a slope turned round is never right. *inform = 211
 * when one confirmed relative error is >= 0.9. Every interval is cut
 * to the room up to the bound ahead, so x_j + 2h stays within the bounds.
 * An element stays unchecked (its record as reset) when that
 * room is narrower than the smallest interval the search tries (20 (1 +
 * |x_j|) sqrt(f_prec) / (10 rho)^2 with e04xaz's rho; a variable without
 * room towards either bound, for one; x_j then never moves), and when a
 * search the bound cut short
 * accepted no forward difference ("Constant?") while the element's own
 * change over the interval allowed stays below the noise of f too and the
 * element would fail against the estimate 0.
 *
 * On return (a stop included) x holds the point and g the caller's
 * gradient gradu. flag is 0 at the first perturbed call and each call adds
 * 1 to comm->nf. A negative comm->flag ends the check at once.
 *
 * @param n number of variables (at least 1)
 * @param bigbnd bounds at or beyond +-bigbnd count as absent
 * @param f_prec relative precision of the function values
 * @param tol the pass tolerance, eps^0.3 from e04ucy
 * @param sqrt_f_prec sqrt(f_prec)
 * @param objf f(x)
 * @param xnorm the Euclidean norm of x
 * @param objfun the objective
 * @param bl lower bounds (n)
 * @param bu upper bounds (n)
 * @param gradu the caller's gradient at x (n)
 * @param g work for the caller's gradient (n); gradu on return
 * @param dx work (n): the direction of the simple check
 * @param x the point (n), perturbed and restored
 * @param xnew work (n)
 * @param header the level and the columns of the check
 * @param trace six Integers: estimator trace lines when trace[5] != 0 and trace[4] > 0
 * @param comm the communication record handed to objfun
 * @param inform out: 0, or 211 for a large error
 * @param st receives the results (f_comp of n records)
 */
ZOR_API void e04xax(Integer n, double bigbnd, double f_prec, double tol, double sqrt_f_prec,
                    const double *objf, double xnorm, Zor_GradCheckObjFun objfun, const double bl[],
                    const double bu[], const double gradu[], double g[], double dx[], double x[],
                    double xnew[], Zor_GradCheckHeader header, const Integer trace[], Zor_Comm *comm,
                    Integer *inform, Zor_GradCheckState *st);

/**
 * Checks the Jacobian of the nonlinear constraints; the twin of e04xax and
 * a part of e04ucy. Runs only when ncnln > 0 and header.verify_grad is
 * Zor_SimpleCheck, Zor_CheckCon or Zor_CheckObjCon; sets comm->first FALSE.
 *
 * Simple check over the columns of cjacu without an unset element
 * (st->jac_ncols of them; skipped when none): cdx = cjac dx against
 * (c(x + h dx) - c(x)) / h for every constraint; for the constraint i* of
 * the largest discrepancy d, err = |d| / (1 + |cdx_i*|); jac_ok = (err <=
 * tol), jac_max_err = err, jac_max_row = i* (from 0); *inform = 211 when
 * err >= 0.9.
 *
 * Element by element (Zor_CheckCon, Zor_CheckObjCon): at derivative level
 * 3 the Jacobian is evaluated again at x over ZOR_DERIV_UNSET to see which
 * elements the caller sets; every record of st->jac_comp is first reset
 * to unchecked (checked FALSE, reals 0, empty comment), then each set
 * element in the columns header.con_start to con_stop goes through e04xaz
 * as in e04xax (intervals cut to the room up to the bound ahead; an element
 * left unchecked on the same terms keeps the reset record, whatever an
 * earlier call recorded), its record at st->jac_comp[i*n + j];
 * *inform = 211 when the largest error is >= 0.9.
 * At the end cjacu receives cjac (the values of the last evaluation).
 *
 * On return (a stop included) x holds the point. Constraint calls add
 * nothing to comm->nf. A negative comm->flag ends the check at once.
 *
 * @param deriv_level the derivative level (0 to 3)
 * @param n number of variables
 * @param ncnln number of constraints
 * @param tdcjacu row stride of cjacu (at least n)
 * @param tdcjac row stride of cjac (at least n)
 * @param bigbnd bounds at or beyond +-bigbnd count as absent
 * @param f_prec relative precision of the function values
 * @param tol the pass tolerance, eps^0.3
 * @param sqrt_f_prec sqrt(f_prec)
 * @param xnorm the Euclidean norm of x
 * @param confun the constraints
 * @param needc request flags of confun (ncnln)
 * @param bl lower bounds (n)
 * @param bu upper bounds (n)
 * @param conf constraint values at x (ncnln)
 * @param conf1 work (ncnln)
 * @param cjacu the caller's Jacobian at x (ncnln rows)
 * @param cjac the working Jacobian (ncnln rows)
 * @param conf2 work (ncnln)
 * @param dx work (n)
 * @param xnew work (at least max(n, ncnln))
 * @param x the point (n), perturbed and restored
 * @param y work (n)
 * @param header the level and the columns of the check
 * @param trace six Integers: estimator trace lines when trace[5] != 0 and trace[4] > 0
 * @param comm the communication record handed to confun
 * @param inform out: 0, or 211 for a large error
 * @param st receives the results (jac_comp of ncnln * n records)
 */
ZOR_API void e04xaw(Integer deriv_level, Integer n, Integer ncnln, Integer tdcjacu, Integer tdcjac,
                    double bigbnd, double f_prec, double tol, double sqrt_f_prec, double xnorm,
                    Zor_GradCheckConFun confun, Integer needc[], const double bl[], const double bu[],
                    const double conf[], double conf1[], double cjacu[], double cjac[], double conf2[],
                    double dx[], double xnew[], double x[], double y[], Zor_GradCheckHeader header,
                    const Integer trace[], Zor_Comm *comm, Integer *inform, Zor_GradCheckState *st);

/**
 * Evaluates the caller's functions at x and verifies their derivatives:
 * the gradient check at the starting point of a minimiser.
 *
 * The derivative level *deriv_level (0 to 3) says which derivatives are
 * complete: 1 the objective gradient, 2 the Jacobian, 3 both, 0 neither.
 * Elements a level allows to be unset are filled with ZOR_DERIV_UNSET
 * before the call at x and counted afterwards (fdctl->n_obj_unset,
 * n_jac_unset); while comm->first is TRUE a function found complete raises
 * the level. The values at x go to *objf, conf, gradu and cjacu (g and cjac
 * hold them too); *nfun and *ngrad go up by 1, comm->nf by 1 (the
 * constraint call counts nothing), comm->first becomes FALSE.
 *
 * Unless header.verify_grad is Zor_NoCheck it then runs e04xaw (when any
 * Jacobian element is set) and e04xax (when any gradient element is set)
 * with the tolerance eps^0.3; when elements are unset it runs e04xay and,
 * for fdctl->interval_src > 0, e04uds in forward mode. *inform is 211 when
 * either check found an error of 0.9 or more, else 0; st receives the
 * unset counts. When a function sets comm->flag negative the routine
 * returns at once with x restored. No error record: the caller reports.
 *
 * Arrays: bl, bu, dx, gradu, g, hforwd, hcntrl, x, y: n; needc, conf,
 * conf1, conf2: ncnln; xnew: max(n, ncnln); cjacu and cjac: ncnln rows of
 * strides tdcjacu and tdcjac (at least n). st comes from the library's
 * allocation of the state and is released with e04xcp.
 *
 * @param[in,out] deriv_level  0 to 3, as above.
 * @param[in,out] nfun,ngrad  raised by 1.
 * @param[in] tdcjacu,tdcjac  the row strides of cjacu and cjac, >= n.
 * @param[in] n  the number of variables.
 * @param[in] ncnln  the number of nonlinear constraints.
 * @param[in] confun,objfun  the caller's functions.
 * @param[in,out] needc  ncnln values.
 * @param[in] bigbnd  bounds at or beyond +-bigbnd count as absent.
 * @param[in] f_prec,cdint,fdint,sqrt_f_prec  the precision and intervals
 *                                            of the difference estimates.
 * @param[out] fdnorm  as e04xay or e04uds leave it.
 * @param[out] objf  the objective at x.
 * @param[in] xnorm  the norm of x.
 * @param[in] bl,bu  n values: the bounds.
 * @param[out] conf  ncnln values: the constraints at x.
 * @param[out] conf1,conf2  ncnln values each of work.
 * @param[out] cjacu  ncnln rows of stride tdcjacu: the Jacobian at x.
 * @param[out] cjac  ncnln rows of stride tdcjac: the same.
 * @param[out] dx  n values of work.
 * @param[out] gradu  n values: the gradient at x.
 * @param[out] g  n values: the same.
 * @param[in,out] hforwd,hcntrl  n values each: the intervals.
 * @param[in,out] x  n values: the point; restored after a negative flag.
 * @param[out] xnew  max(n, ncnln) values of work.
 * @param[out] y  n values of work.
 * @param[in,out] comm  handed to the functions; nf, first and flag.
 * @param[in,out] fdctl  the interval source; the unset counts.
 * @param[in] trace  6 values, as for e04xay.
 * @param[in] header  verify_grad and the rest of the check's settings.
 * @param[out] inform  211 when a check found an error of 0.9 or more, else
 *                     0.
 * @param[in,out] st  the state: the unset counts.
 */
ZOR_API void e04ucy(Integer *deriv_level, Integer *nfun, Integer *ngrad, Integer tdcjacu,
                    Integer tdcjac, Integer n, Integer ncnln, Zor_GradCheckConFun confun,
                    Zor_GradCheckObjFun objfun, Integer needc[], double bigbnd, double f_prec,
                    double cdint, double fdint, double sqrt_f_prec, double *fdnorm, double *objf,
                    double xnorm, const double bl[], const double bu[], double conf[], double conf1[],
                    double conf2[], double cjacu[], double cjac[], double dx[], double gradu[],
                    double g[], double hforwd[], double hcntrl[], double x[], double xnew[], double y[],
                    Zor_Comm *comm, Zor_FdControl *fdctl, const Integer trace[],
                    Zor_GradCheckHeader header, Integer *inform, Zor_GradCheckState *st);

/**
 * Releases the arrays of a gradient-check state (f_comp, jac_comp,
 * intervals): each one that is not null is freed and its pointer set to
 * null. A null st does nothing.
 *
 * @param[in,out] st  the state, or null.
 */
ZOR_API void e04xcp(Zor_GradCheckState *st);

/**
 * Prints the results of a gradient check. The objective part goes to the
 * report channel file as messages of the optimisation print table: which
 * elements the caller sets, the simple check's verdict and values, and for
 * Zor_CheckObj and Zor_CheckObjCon the table of the checked elements
 * (columns header.obj_start to obj_stop), the list of elements confirmed
 * constant (continued in further messages when long), a summary and the
 * largest relative error. With ncnln > 0 the constraint part, and the
 * table of difference intervals when elements were estimated, go to the
 * debug trace file. Nothing is checked and nothing reported; a failure of
 * the output is left in file->error.
 *
 * @param header the level and columns of the check
 * @param n number of variables
 * @param x the point (n)
 * @param g the caller's gradient at x (n)
 * @param ncnln number of nonlinear constraints (0: no constraint part)
 * @param cjac the Jacobian at x (ncnln rows of stride tdcjac); may be null when ncnln is 0
 * @param tdcjac row stride of cjac
 * @param st the results of the check
 * @param file the report channel
 */
ZOR_API void e04xap(Zor_GradCheckHeader header, Integer n, const double x[], const double g[],
                    Integer ncnln, const double cjac[], Integer tdcjac, const Zor_GradCheckState *st,
                    Zor_PrintFile *file);

/** @} */

/** @name Conjugate-gradient minimiser and its iteration
 * @{ */

/** The objective of the conjugate-gradient minimiser: stores f(x) in *objf
 * and the gradient (n elements) in g. comm->flag is 2 when the minimiser
 * asks for value and gradient (the gradient check also calls it with 0);
 * setting it negative stops the run. */
typedef void (*Zor_ObjFun)(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm);

/**
 * Minimises a smooth function of n variables without constraints by a
 * preconditioned conjugate-gradient method that keeps a few vectors and no
 * matrix: each search direction is minus the gradient times the inverse of a
 * positive diagonal matrix D updated by at most two BFGS pairs (the steps
 * accumulated since the cycle began, and the last step); a cycle restarts
 * after n - 1 iterations, after too little progress or on lost curvature;
 * D is updated each iteration and its condition kept below 0.01/(eps sqrt n).
 * Each direction is searched by e04uck (e04dgu).
 *
 * The run: the arguments and options are checked; the options are merged and
 * listed; the gradient is verified at x (e04ucy, result by e04xap or
 * print_fun) unless options.verify_grad is Zor_NoCheck (a large error of
 * the simple check, or of an element under Zor_CheckObj, is confirmed by
 * further differences before it counts, e04xax); the iteration e04dgz
 * runs; its outcome becomes a code. It stops when
 * |g| < (1 + |f|) f_prec, or when all of f_old - f < optim_tol (1 + |f|),
 * |x_old - x| < sqrt(optim_tol) (1 + |x|) and |g| <= optim_tol^(1/3) (1 + |f|)
 * hold, or after max_iter iterations.
 *
 * Reading the outcome. The tests compare |g| and the changes of f with
 * 1 + |f|: where f near the minimum is far below 1 they are in effect
 * absolute, and a success can come where f is still well above its
 * minimum. Measured with max_iter 5000, f a sum of squares: Osborne 1 (33
 * residuals, 5 variables, minimum 5.4649e-5) from ten times its usual
 * start ends with code 0 after 130 iterations at f = 7.897e-5 with |g| =
 * 6.6e-5 (optim_tol at its floor, f_prec, gives 7.897e-5 too); Penalty II
 * (n = 4) from its usual start with code 0 at 9.4885e-6 (minimum
 * 9.3763e-6); Watson (n = 12) with code 0 at 7.06e-7 (minimum 4.72e-10).
 * So read a success, and the warnings that leave a valid point, by |g|
 * against |f| rather than against 1, with x in units of about 1. An
 * objective whose minimum is far below 1 is best scaled up by the caller:
 * multiply f and g by a constant c that makes c f about 1 near the
 * minimum (1/f at a first result will do) and run again from that result.
 * The tests are then relative to f: rerun so, Penalty II moved to
 * 9.376293e-6 and ended with code 0, while Osborne 1 and Watson moved on
 * and ended with ZW_TOO_MANY_ITER, |g| = 9.9 at c f = 0.87 and |g| = 35 at
 * c f = 0.52: not minima. A warning can come at a minimum: Osborne 1 from
 * its usual start ends with code 0 at 5.4655e-5, and rerun so it reached
 * its minimum and ended with ZW_NO_IMPROVEMENT, |g| = 2.5e-3 at c f = 1.0.
 *
 * Options (options may be null: all defaults; eps = 1.11e-16):
 * - print_level: Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter (default);
 *   other values but -1: ZE_BAD_PARAM.
 * - verify_grad: Zor_NoCheck, Zor_SimpleCheck (default), Zor_CheckObj;
 *   others but -1: ZE_BAD_PARAM. obj_check_start (2 to n) and
 *   obj_check_stop (obj_check_start to n - 1) choose the columns of
 *   Zor_CheckObj (default 1 to n); other values are ignored.
 * - max_iter: at least 0 (ZE_INVALID_INT_RANGE_1), default max(50, 5n).
 * - max_line_step: > 0.0 (ZE_INVALID_REAL_RANGE_F), default 1.0e10; the
 *   step along a direction p is at most max_line_step / |p|.
 * - f_prec: eps <= f_prec < 1.0 (ZE_INVALID_REAL_RANGE_EF), default
 *   eps^0.9 = 4.38e-15.
 * - linesearch_tol: 0.0 <= value < 1.0 (ZE_INVALID_REAL_RANGE_FF), default 0.9.
 * - optim_tol: f_prec <= value < 1.0 with the caller's f_prec, or eps^0.9
 *   when it is not set (ZE_INVALID_REAL_RANGE_EF); default f_prec^0.8.
 * - f_est: an estimate of the minimum, used for the first step; default none.
 * - list, print_gcheck (only FALSE turns them off), outfile (default
 *   "e04dgce.r"), print_fun, debug and debug_iter as described with the
 *   options record. Traces go to the debug trace file.
 * On return options.iter holds the iterations and options.nf the calls of
 * objfun made by the iteration (comm->nf also counts those of the check),
 * and options.routine_name "e04dgc".
 *
 * @param n       number of variables, at least 1 (ZE_INT_ARG_LT).
 * @param objfun  the objective with its gradient.
 * @param x       in: the starting point (n); out: the final point.
 * @param objf    out: f at the final point.
 * @param g       out: the gradient at the final point (n).
 * @param options the options record (e04xxc), or null.
 * @param comm    passed to objfun and print_fun; may be null.
 * @param fail    the error record, or null.
 *
 * Reports, in this order, each replacing the one before: ZE_USER_STOP (the
 * flag value, also in fail->errnum) when objfun or print_fun set comm->flag
 * negative; ZW_TOO_MANY_ITER (max_iter reached); ZW_STEP_BOUND_TOO_SMALL;
 * ZW_NO_IMPROVEMENT (no sufficient decrease in the last line search; also
 * in place of success when f at the final x is not finite);
 * ZE_DERIV_ERRORS (the gradient check found an error of 0.9 or more or a
 * NaN one, and
 * no iteration was made; or a search direction was not downhill);
 * ZE_GRAD_TOO_SMALL (|g|^2 < (1 + |f|) f_prec at the start: x, objf and g
 * are those of the start); the failure of the report file (ZE_NOT_APPEND_FILE,
 * ZE_NOT_CLOSE_FILE, ZE_WRITE_ERROR with its name: a failed listing or check
 * report skips the check or the iteration, a failed iteration report ends
 * it); success. Argument and option failures (and ZE_OPT_NOT_INIT for a
 * record without its check words, ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE for
 * the report-file test, ZE_ALLOC_FAIL) leave x, objf, g and options as they
 * were. After the warnings x, objf and g describe the last point. After a
 * stop inside a line search x is the point of the stopping call, objf f at
 * the start of that search and g the gradient at the best point of the
 * search; after a stop in the check x, objf and g are as the check left them.
 */
ZOR_API void e04dgc(Integer n, Zor_ObjFun objfun, double x[], double *objf, double g[],
                    Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail);

/**
 * The iteration of e04dgc (its only caller). Evaluates objfun at x (comm->flag
 * 2, comm->nf and options->nf counted; comm->first becomes FALSE), then
 * iterates as e04dgc describes: direction, first step e04dgw, search e04dgu,
 * convergence test e04dgv, preconditioner update e04dgy, updates e04dgx.
 * Reports each iteration (print levels Zor_Iter, Zor_Soln_Iter) and the
 * solution (Zor_Soln, Zor_Soln_Iter) through e04dgt; a report that leaves an
 * error in file ends the run with status 9. Debug traces from the iteration
 * debug_iter on when debug is TRUE.
 *
 * *status: 0 converged; 3 max_iter iterations made; 4 step bound too small,
 * 6 no sufficient decrease, 7 nothing to search (direction not downhill) in
 * the last line search; 8 |g|^2 < (1 + |f|) f_prec at x (no iteration);
 * 9 a report failed. A negative comm->flag ends the run at once (the status
 * left as it was; 0 after the first evaluation). On every return x_save
 * receives the gradient at the final point. options->iter counts the
 * iterations.
 *
 * @param n number of variables (at least 1)
 * @param x in: the starting point; out: the final point (n)
 * @param xnorm out: the Euclidean norm of x at the last iteration
 * @param objfun the objective
 * @param max_iter the iteration limit (at least 0)
 * @param max_line_step the largest step along a direction, times |p|
 * @param status out: the outcome, above
 * @param optim_tol the accuracy required (read only)
 * @param f_prec the relative precision of f
 * @param objf out: f at the final point
 * @param debug_iter the first iteration traced
 * @param print_level the amount of report output
 * @param linesearch_tol the accuracy of the line search
 * @param debug TRUE: write traces to the debug trace file
 * @param f_est estimate of the minimum, or -11111.0 for none
 * @param s work (n): the last step
 * @param y work (n): the last change of the gradient
 * @param d in: the diagonal of D, 1.0 everywhere at the start (n); updated
 * @param d_old work (n)
 * @param s_acc work (n): steps accumulated in the cycle
 * @param y_acc work (n): gradient changes accumulated in the cycle
 * @param g_old work (n)
 * @param hg work (n)
 * @param hy work (n)
 * @param p work (n): the search direction
 * @param hy_acc work (n)
 * @param x_save work (n): the start of the line search; out: the final gradient
 * @param g work (n): the gradient
 * @param w work (n): the gradient at the trial points
 * @param options the run's options record: iter and nf counted, routine_name
 *        and print_fun read
 * @param file the report channel
 * @param comm the communication record
 */
ZOR_API void e04dgz(Integer n, double x[], double *xnorm, Zor_ObjFun objfun, Integer max_iter,
                    double max_line_step, Integer *status, const double *optim_tol, double f_prec,
                    double *objf, Integer debug_iter, Zor_PrintLevel print_level,
                    double linesearch_tol, Zor_Boolean debug, double f_est, double s[], double y[],
                    double d[], double d_old[], double s_acc[], double y_acc[], double g_old[],
                    double hg[], double hy[], double p[], double hy_acc[], double x_save[], double g[],
                    double w[], Zor_E04_Options *options, Zor_PrintFile *file, Zor_Comm *comm);

/**
 * The line search of e04dgz along p from x_save, driving e04uck (or, with
 * fonly TRUE, e04ucj with function values only and comm->flag 0) by reverse
 * communication. Tolerances: epsr = eps^0.8; tolabs = alfmax, or
 * epsr (1 + xnorm) / pnorm when alfmax pnorm exceeds epsr (1 + xnorm);
 * tolrel = epsr; tolmin = tolabs, or 1 / max_i |p_i| / (epsr (1 + |x_i|))
 * when that is smaller. Every trial x = x_save + alpha p is evaluated into
 * w (comm->nf and *nf counted) with the slope w'p; g receives w whenever the
 * trial becomes the best point. At the end *alpha, *objf and *gtp are the
 * best step, its value and slope, and x the best point. A negative
 * comm->flag returns at once: x is the trial point, *objf the value at the
 * start, g the gradient of the best point so far.
 *
 * @param debug TRUE: traces wanted
 * @param debug_iter with iter, the search traces when debug and iter >= debug_iter
 * @param iter the iteration number
 * @param fonly TRUE: function values only
 * @param objfun the objective
 * @param n number of variables
 * @param alfmax_ptr the largest step (read only; the same as alfmax)
 * @param alfmax the largest step
 * @param epsaf out: (1 + |f|) f_prec with f at the start
 * @param f_prec the relative precision of f
 * @param linesearch_tol the accuracy of the search (eta of e04uck)
 * @param pnorm the norm of p
 * @param xnorm the norm of x_save
 * @param p the direction (n)
 * @param alpha in: the first trial step; out: the step taken
 * @param objf in: f at the start; out: f at the step taken
 * @param gtp in: g'p at the start (negative); out: at the step taken
 * @param g out: the gradient at the step taken (n)
 * @param x out: x_save + alpha p (n)
 * @param status out when the search ends: the status of e04uck or e04ucj
 * @param nf counted at each evaluation
 * @param w work (n)
 * @param x_save the start of the search (n)
 * @param comm the communication record
 */
ZOR_API void e04dgu(Zor_Boolean debug, Integer debug_iter, Integer iter, Zor_Boolean fonly,
                    Zor_ObjFun objfun, Integer n, const double *alfmax_ptr, double alfmax,
                    double *epsaf, double f_prec, double linesearch_tol, double pnorm, double xnorm,
                    const double p[], double *alpha, double *objf, double *gtp, double g[], double x[],
                    Integer *status, Integer *nf, double w[], const double x_save[], Zor_Comm *comm);

/**
 * The convergence test of e04dgz: TRUE when gnorm < epsaf, or when all of
 * fold - f < optim_tol (1 + |f|), alpha pnorm < sqrt_tol (1 + xnorm) and
 * gnorm <= cbrt_tol (1 + |f|) hold.
 *
 * @param f the value at the new point
 * @param fold the value at the start of the iteration
 * @param alpha the step
 * @param pnorm the norm of the direction
 * @param sqrt_tol sqrt(optim_tol)
 * @param cbrt_tol optim_tol^(1/3)
 * @param optim_tol the accuracy required
 * @param xnorm the norm of the new point
 * @param gnorm the norm of the new gradient
 * @param epsaf (1 + |f|) f_prec
 * @return TRUE when converged, else FALSE
 */
ZOR_API Zor_Boolean e04dgv(double f, double fold, double alpha, double pnorm, double sqrt_tol,
                           double cbrt_tol, double optim_tol, double xnorm, double gnorm,
                           double epsaf);

/**
 * The first trial step of a line search of e04dgz: with d = |f - f_est| (0
 * when f_est is -11111.0, not set), -2 d / gtp when -2 d >= gtp and
 * d >= eps, else 1; at most alpha_max.
 *
 * @param f the value at the start
 * @param f_est the estimate of the minimum, or -11111.0
 * @param gtp the slope g'p at the start
 * @param alpha_max the largest step
 * @return the step
 */
ZOR_API double e04dgw(double f, double f_est, double gtp, double alpha_max);

/**
 * Applies the BFGS inverse update of gamma H0 by the pair (s, y) to a vector
 * z, given v = H0 z, w = H0 y, sy = s'y, yhy = y'H0 y, a = s'z and
 * b = y'H0 z: out_i = gamma v_i + c1 s_i + c2 w_i with
 * c1 = ((gamma yhy / sy + 1) a - gamma b) / sy and c2 = -gamma a / sy.
 * out may be v. With debug TRUE and iter >= debug_iter it writes
 * "e04dgx: n element vector hjp1v is" and out, five "%16.8g" to a line, to
 * the debug trace file.
 *
 * @param n length of the vectors
 * @param gamma the scale of H0
 * @param s the step (n)
 * @param v H0 z (n)
 * @param w H0 y (n)
 * @param sy s'y
 * @param yhy y'H0 y
 * @param a s'z
 * @param b y'H0 z
 * @param out out: H1 z (n)
 * @param iter the iteration number
 * @param debug TRUE: traces wanted
 * @param debug_iter the first iteration traced
 */
ZOR_API void e04dgx(Integer n, double gamma, const double s[], const double v[], const double w[],
                    double sy, double yhy, double a, double b, double out[], Integer iter,
                    Zor_Boolean debug, Integer debug_iter);

/**
 * Updates the diagonal preconditioner D of e04dgz with the diagonal of a
 * BFGS update: d_i = y_i^2 / (alpha y'p) + g_old,i^2 / (g_old'p) + d_old,i
 * (d_old,i again when that is negative); elements below eps times the
 * largest are raised to it; when the ratio of the largest to the smallest
 * element exceeds cmax = 0.01 / (eps sqrt n), every element is raised to the
 * power log(cmax) / log(ratio), which brings the ratio down to cmax. With
 * debug TRUE and iter >= debug_iter it writes
 * "e04dgy: n element vector hnew is" and d, five "%16.8g" to a line, to the
 * debug trace file.
 *
 * @param n number of variables
 * @param d out: the new diagonal (n)
 * @param d_old the diagonal before the update (n)
 * @param alpha the step of the iteration
 * @param p the direction (n)
 * @param y the change of the gradient (n)
 * @param g_old the gradient at the start of the iteration (n)
 * @param iter the iteration number
 * @param debug TRUE: traces wanted
 * @param debug_iter the first iteration traced
 */
ZOR_API void e04dgy(Integer n, double d[], const double d_old[], double alpha, const double p[],
                    const double y[], const double g_old[], Integer iter, Zor_Boolean debug,
                    Integer debug_iter);

/**
 * The reports of e04dgz. With comm->it_prt TRUE and print_level Zor_Iter or
 * Zor_Soln_Iter: an iteration line (at iteration 0 after the "Results from"
 * heading and the column headings). With comm->sol_prt TRUE and print_level
 * not Zor_NoPrint: the final solution (after the "Results from" heading at
 * Zor_Soln), the value, the counts, and "Optimal solution found." for status
 * 0 or the warning line for statuses 1 to 6. With options->print_fun set,
 * each report is one call of print_fun with a monitoring record holding n,
 * x, f, g, step, xk_norm, iter and nf. Output failures stay in file->error.
 *
 * @param print_level the amount of output
 * @param alpha the step of the last iteration
 * @param f the value at x
 * @param gnorm the norm of g
 * @param g the gradient (n)
 * @param x the point (n)
 * @param xnorm the norm of x
 * @param xk_norm the norm of the last change of x
 * @param n number of variables
 * @param status the outcome of the iteration so far
 * @param options the run's options record (routine_name, iter, nf, print_fun)
 * @param file the report channel
 * @param comm the communication record
 */
ZOR_API void e04dgt(Zor_PrintLevel print_level, double alpha, double f, double gnorm, const double g[],
                    const double x[], double xnorm, double xk_norm, Integer n, Integer status,
                    const Zor_E04_Options *options, Zor_PrintFile *file, Zor_Comm *comm);

/** @} */

/** @name Pieces of the derivative checks
 * @{ */

/**
 * Two fixed test directions of n elements, the same on every call. y holds
 * the sequence t_0 = 0.5726, t_i = t_{i-1}^2 (plus 0.88 when that square is
 * below 0.1), all in [0.1, 1); x is orthogonal to y up to rounding:
 * x_i = (t_i - r (1 - t_i)^2) / (r + 1) with r = sum t_i^2 / sum t_i (1 - t_i)^2.
 * For n = 1: x = (0.0), y = (0.5726). n < 1 writes nothing. No checks and
 * no report; checks elsewhere in the library rely on these values bit for
 * bit.
 *
 * @param[in] n  the length.
 * @param[out] x  n values: the direction orthogonal to y.
 * @param[out] y  n values: the sequence t_i.
 */
ZOR_API void e04hcz(Integer n, double x[], double y[]);

/**
 * The gradient of the sum of squares of m residuals: g[j] = 2 * sum over
 * i < m of fjac[i*tdj + j] * fvec[i] for j < n, the sum taken in increasing
 * i from 0.0 and then doubled. fjac is row-major (m rows, trailing dimension
 * tdj). No checks and no report.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] fvec  m values: the residuals.
 * @param[in] fjac  m rows of stride tdj: the Jacobian.
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[out] g  n values: the gradient.
 */
ZOR_API void e04hez(Integer m, Integer n, const double fvec[], const double fjac[], Integer tdj,
                    double g[]);

/** @} */

/** @name Nonlinear least squares: evaluation record and building blocks
 * @{ */

/** The caller's residual function of the least-squares minimiser without
 * derivatives: fills fvec[0..m) with the residuals at x (n), whatever
 * comm->flag holds on entry. It may set comm->flag negative to stop. */
typedef void (*Zor_LsqResFun)(Integer m, Integer n, const double x[], double fvec[],
                              Zor_Comm *comm);
/** The caller's residual function of the least-squares minimiser with first
 * derivatives: on entry comm->flag asks for the residuals in fvec (0), the
 * Jacobian in fjac (1; m rows, trailing dimension tdj) or both (2). It may
 * set comm->flag negative to stop. */
typedef void (*Zor_LsqResJacFun)(Integer m, Integer n, const double x[], double fvec[],
                                 double fjac[], Integer tdj, Zor_Comm *comm);
/** The evaluation wrapper of kind 1: calls resfun for the request in
 * comm->flag and keeps the counts (x may be perturbed and restored). */
typedef void (*Zor_LsqWrapper)(Integer m, Integer n, Zor_LsqResFun resfun, double x[],
                               double fvec[], double fjac[], Integer tdj, Zor_Comm *comm);
/** The evaluation wrapper of kind 0, as Zor_LsqWrapper for Zor_LsqResJacFun. */
typedef void (*Zor_LsqJacWrapper)(Integer m, Integer n, Zor_LsqResJacFun resfun, double x[],
                                  double fvec[], double fjac[], Integer tdj, Zor_Comm *comm);

/** How the least-squares routines reach the caller's residuals. Before an
 * evaluation comm->flag holds the request: 0 residuals only, 1 Jacobian only
 * (the residuals at x are in fvec already), 2 both. A negative comm->flag
 * after it is a stop request, on which every routine that evaluates returns
 * at once. An evaluation calls wrapper(m, n, resfun, x, fvec, fjac, tdj,
 * comm) of the record's kind. */
typedef struct {
    Integer kind;                  /**< 1: residuals only (res_wrapper, res_fun); 0: residuals and Jacobian (jac_wrapper, jac_fun) */
    Zor_LsqWrapper res_wrapper;    /**< wrapper used for kind 1 */
    Zor_LsqResFun res_fun;         /**< the caller's function of kind 1 */
    Zor_LsqJacWrapper jac_wrapper; /**< wrapper used for kind 0 */
    Zor_LsqResJacFun jac_fun;      /**< the caller's function of kind 0 */
} lsq_evaluator;

/**
 * Starts the least-squares iteration. Sets *eps = x02ajc(), *xtol =
 * optim_tol, *iter = 0, *nf = 0, *grade = 0, *ifail = 1; then, only when 1 <=
 * n <= m, 0 <= optim_tol <= step_max, 0 <= linesearch_tol < 1, max_iter >= 0,
 * tdj >= n and tdv >= n: *ifail = 0, *xtol raised to 10 eps when smaller,
 * *grade = n, *e23 = eps^0.6666, comm->flag = 2 and, unless skip_eval is
 * non-zero, residuals and Jacobian are evaluated at x (n) into fvec (m) and
 * fjac (m rows, trailing dimension tdj) through ev; *nf = 1; and when
 * comm->flag is not negative: *f = fvec.fvec, g (n) = 2 J^T fvec, *fprev =
 * *f, *retry = FALSE, *new_j = TRUE, *ratio = 10, *alpha = 0, *pnorm = 0.
 * With skip_eval non-zero fvec and fjac must already hold the values at x.
 * No error record: *ifail reports the argument test.
 *
 * @param[in] m  the number of residuals, >= n.
 * @param[in] n  the number of variables, >= 1.
 * @param[in] ev  the evaluator of residuals and Jacobian.
 * @param[in] max_iter  >= 0.
 * @param[in] linesearch_tol  0 <= linesearch_tol < 1.
 * @param[in] optim_tol  0 <= optim_tol <= step_max.
 * @param[in] step_max  the largest step.
 * @param[in] x  n values: the starting point.
 * @param[out] f  fvec.fvec.
 * @param[in,out] fvec  m values: the residuals at x (given when skip_eval
 *                      is non-zero).
 * @param[in,out] fjac  m rows of stride tdj: the Jacobian at x (given when
 *                      skip_eval is non-zero).
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[in] tdv  the row stride of the caller's v, >= n.
 * @param[out] iter,nf  0; *nf 1 after the evaluation.
 * @param[out] ifail  0 when the arguments pass the test, else 1.
 * @param[out] xtol  optim_tol, at least 10 eps.
 * @param[out] grade  n.
 * @param[out] e23  eps^0.6666.
 * @param[out] g  n values: 2 J^T fvec.
 * @param[out] fprev  *f.
 * @param[out] new_j  TRUE.
 * @param[out] ratio  10.
 * @param[out] alpha,pnorm  0.
 * @param[out] eps  x02ajc().
 * @param[out] retry  FALSE.
 * @param[in] skip_eval  non-zero: fvec and fjac already hold the values at
 *                       x.
 * @param[in,out] comm  handed to ev; flag set to 2.
 */
ZOR_API void e04gdz(Integer m, Integer n, const lsq_evaluator *ev, Integer max_iter,
                    double linesearch_tol, double optim_tol, double step_max, double x[],
                    double *f, double fvec[], double fjac[], Integer tdj, Integer tdv,
                    Integer *iter, Integer *nf, Integer *ifail, double *xtol, Integer *grade,
                    double *e23, double g[], double *fprev, Zor_Boolean *new_j, double *ratio,
                    double *alpha, double *pnorm, double *eps, Zor_Boolean *retry,
                    Zor_Boolean skip_eval, Zor_Comm *comm);

/**
 * Singular value decomposition of the m by n Jacobian J (fjac, trailing
 * dimension tdj, 1 <= n <= m, unchanged) together with the transformed
 * residuals: J = Q [U S P^T; 0]. On success *ifail = 0, s (n) holds the
 * singular values in descending order, v (n by n, tdv >= n) holds P^T (row
 * k is the right singular vector of s[k]) and, when wantb is non-zero, u (m)
 * holds U^T (Q^T fvec)[0..n) followed by the last m - n elements of Q^T fvec
 * (fvec, m, is only read). w: workspace of at least n m + n doubles.
 * *ifail = ZE_QR_NOT_CONV when the bidiagonal iteration does not converge
 * (s, u, v then hold partial results); *ifail = 51 when a workspace
 * allocation of one of the services fails. No error record.
 *
 * @param[out] ifail  0; ZE_QR_NOT_CONV; or 51.
 * @param[in] m  the number of rows, >= n.
 * @param[in] n  the number of columns, >= 1.
 * @param[in] fjac  m rows of stride tdj: J (unchanged).
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[out] v  n rows of stride tdv: P^T.
 * @param[in] tdv  the row stride of v, >= n.
 * @param[in] fvec  m values (only read).
 * @param[out] s  n values: the singular values, descending.
 * @param[in] wantb  non-zero: form u.
 * @param[out] u  m values (when wantb is non-zero).
 * @param[out] w  at least n m + n doubles of workspace.
 *
 * Accuracy: singular values within a few n eps s[0] of exact (measured
 * 1e-14 relative on the test matrices).
 */
ZOR_API void e04gdx(Integer *ifail, Integer m, Integer n, const double fjac[], Integer tdj,
                    double v[], Integer tdv, const double fvec[], double s[], Integer wantb,
                    double u[], double w[]);

/**
 * The decomposition and the choice of the grade of the least-squares
 * iteration. When retry is FALSE: decomposes J (fjac) with e04gdx into s, v
 * and u (on its failure *ifail = 4, or 51 for a failed allocation, and
 * nothing else is done), negates u (m), sets *irank to the number of leading
 * singular values greater than 10 eps s[0], caps *grade at *irank and sets
 * *new_j = TRUE when ratio > 0.1. When retry is TRUE: *new_j = FALSE, s, v and
 * u are kept. Then when ratio <= 0.01 the grade is chosen again: by the gap
 * rule when *new_j (at most *irank), else lowered by e04gdu; *new_j = FALSE.
 * When *new_j is still TRUE, *grade = *irank. *ifail = 0 on success. Shapes
 * as e04gdx; w: n m + n doubles.
 *
 * @param[in] m,n  the shape of J, 1 <= n <= m.
 * @param[out] irank  the number of leading singular values above
 *                    10 eps s[0] (when retry is FALSE).
 * @param[in,out] grade  the grade, chosen as above.
 * @param[out] ifail  0, 4 or 51.
 * @param[in] ratio  the relative decrease of the last step.
 * @param[in] eps  the machine precision.
 * @param[in] fvec  m values.
 * @param[in] fjac  m rows of stride tdj: J.
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[in,out] s  n values: the singular values (kept when retry is
 *                   TRUE).
 * @param[in,out] v  n rows of stride tdv: P^T (kept when retry is TRUE).
 * @param[in] tdv  the row stride of v, >= n.
 * @param[in,out] u  m values: the negated transformed residuals (kept when
 *                   retry is TRUE).
 * @param[in,out] new_j  as above.
 * @param[in] retry  TRUE: keep the decomposition.
 * @param[out] w  n m + n doubles of workspace.
 */
ZOR_API void e04gdy(Integer m, Integer n, Integer *irank, Integer *grade, Integer *ifail,
                    double ratio, double eps, const double fvec[], const double fjac[],
                    Integer tdj, double s[], double v[], Integer tdv, double u[],
                    Zor_Boolean *new_j, Zor_Boolean retry, double w[]);

/**
 * Decade reduction of the grade over the descending singular values s: 0
 * stays 0, 1 becomes 0; otherwise with t = log10(s[grade-1]) truncated
 * towards zero and T = 10^(t+1), the new grade is the largest k < grade with
 * s[k-1] >= T, or 0 when there is none.
 *
 * @param[in] s  at least *grade values, descending.
 * @param[in,out] grade  the grade, reduced.
 */
ZOR_API void e04gdu(const double s[], Integer *grade);

/**
 * Completes and factorises the augmented system of the Newton correction
 * in the span of the last nr = n - grade right singular vectors. On entry d
 * (nr), l (strict lower triangle by rows, nr(nr-1)/2, at least one element)
 * and b (nr) hold V2^T B V2 and V2^T B p; for i < nr, with k = grade + i,
 * d[i] += s[k]^2 and b[i] = s[k] u[k] - b[i]; then l and d are replaced by
 * the modified Cholesky factors L D L^T (f01bqc with tolerance eps; raised
 * pivots are accepted silently) and *k receives its row of largest
 * modification. Solve with f04aqc afterwards.
 *
 * @param[in] nr  n - grade, >= 1.
 * @param[in] grade  the grade.
 * @param[in] eps  the tolerance of the factorisation.
 * @param[in] u  grade + nr values: the transformed residuals.
 * @param[in] s  grade + nr values: the singular values.
 * @param[in,out] l  nr(nr-1)/2 values (at least one): the strict lower
 *                   triangle by rows; the factor L.
 * @param[in,out] d  nr values; the factor D.
 * @param[in,out] b  nr values: the right-hand side, completed.
 * @param[out] k  the row of largest modification.
 */
ZOR_API void e04gds(Integer nr, Integer grade, double eps, const double u[], const double s[],
                    double l[], double d[], double b[], Integer *k);

/** Transposes the leading n by n block of v (trailing dimension tdv >= n) in
 * place; nothing for n <= 1.
 *
 * @param[in] n  the order.
 * @param[in,out] v  n rows of stride tdv: transposed in place.
 * @param[in] tdv  the row stride, >= n.
 */
ZOR_API void e04gdv(Integer n, double v[], Integer tdv);

/** y[i] += sum over j < n of a[i*tda + j] w[j] for i < m (row-major a, tda
 * >= n), sums taken in increasing j; nothing for m or n below 1.
 *
 * @param[in] m,n  the shape of a.
 * @param[in] a  m rows of stride tda.
 * @param[in] tda  the row stride, >= n.
 * @param[in] w  n values.
 * @param[in,out] y  m values: y + a w.
 */
ZOR_API void e04gdr(Integer m, Integer n, const double a[], Integer tda, const double w[],
                    double y[]);

/**
 * The line search of the least-squares iteration with residual values
 * only: minimises F(x + alpha p) = |f(x + alpha p)|^2 over alpha in (0,
 * alfmax] with e04abz (tolrel, tolabs, eta, alfmin, alfmax; first trial
 * *alpha, slope gp = g.p <= 0 at x). Each trial point is evaluated with
 * comm->flag = 0 into the workspace (residuals at w[0], the Jacobian area
 * w[m] with trailing dimension n passed as fjac and tdj, the trial point at
 * w[m n + m]; w holds m n + m + n doubles), counted in *nls. The trial
 * residuals are copied into fvec (m) when their sum of squares is at most
 * the best so far or when the minimiser is not in a search state.
 * *code 2, success: x (n) moved by *alpha p, *f the sum of squares there;
 * the Jacobian at the new point is not evaluated. *code 3, failure: x, *f
 * and *alpha unchanged, fvec possibly holding trial residuals. A stop
 * request (negative comm->flag) returns at once with *code not written.
 * fjac, tdj and g are not used (they keep the common argument list).
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] ev  the evaluator.
 * @param[in] tolrel,tolabs,eta,alfmin,alfmax  the settings of e04abz.
 * @param[in] p  n values: the direction.
 * @param[in] gp  the slope g.p <= 0 at x.
 * @param[in,out] x  n values: moved by *alpha p on success.
 * @param[in,out] f  the sum of squares at x.
 * @param[in,out] alpha  the first trial on entry; the step on success.
 * @param[in] fjac,tdj  not used.
 * @param[in,out] fvec  m values: the residuals as above.
 * @param[in] g  not used.
 * @param[in,out] nls  counts the evaluations.
 * @param[out] code  2 success, 3 failure (not written on a stop request).
 * @param[out] w  m n + m + n doubles of workspace.
 * @param[in,out] comm  handed to ev; flag set to 0.
 */
ZOR_API void e04fcv(Integer m, Integer n, const lsq_evaluator *ev, double tolrel, double tolabs,
                    double eta, double alfmin, double alfmax, const double p[], double gp,
                    double x[], double *f, double *alpha, double fjac[], Integer tdj,
                    double fvec[], double g[], Integer *nls, Integer *code, double w[],
                    Zor_Comm *comm);

/**
 * The line search of the least-squares iteration with derivatives: as
 * e04fcv but with e04bbz (alfmin not used) on F and its slope 2 J^T f . p.
 * Each trial point is evaluated with comm->flag = 2 into the workspace
 * (residuals at w[0], Jacobian at w[m] with trailing dimension n, gradient
 * at w[m n + m], trial point at w[m n + m + n]; m n + m + 2n doubles) and
 * counted in *nls. Unless the trial is worse than the best point while the
 * minimiser searches, its gradient, residuals and Jacobian are copied into
 * g (n), fvec (m) and fjac (trailing dimension tdj). When no step gives a
 * sufficient decrease x itself is evaluated once more (counted), so that
 * fvec, fjac and g belong to x.
 * *code 0, success: x moved by *alpha p, *f the value there. *code 1,
 * failure: x, *f and *alpha unchanged. A stop request returns at once with
 * *code not written.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] ev  the evaluator.
 * @param[in] tolrel,tolabs,eta,alfmax  the settings of e04bbz.
 * @param[in] alfmin  not used.
 * @param[in] p  n values: the direction.
 * @param[in] gp  the slope at x.
 * @param[in,out] x  n values: moved by *alpha p on success.
 * @param[in,out] f  the sum of squares at x.
 * @param[in,out] alpha  the first trial on entry; the step on success.
 * @param[in,out] fjac  m rows of stride tdj: the Jacobian, as above.
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[in,out] fvec  m values: the residuals, as above.
 * @param[in,out] g  n values: the gradient, as above.
 * @param[in,out] nls  counts the evaluations.
 * @param[out] code  0 success, 1 failure (not written on a stop request).
 * @param[out] w  m n + m + 2n doubles of workspace.
 * @param[in,out] comm  handed to ev; flag set to 2.
 */
ZOR_API void e04hev(Integer m, Integer n, const lsq_evaluator *ev, double tolrel, double tolabs,
                    double eta, double alfmin, double alfmax, const double p[], double gp,
                    double x[], double *f, double *alpha, double fjac[], Integer tdj,
                    double fvec[], double g[], Integer *nls, Integer *code, double w[],
                    Zor_Comm *comm);

/**
 * The report of the least-squares minimisers for the point x (n) with
 * residuals fvec (m), Jacobian fjac (trailing dimension tdj), gradient g
 * (n), the last step length step and the norm dxnorm of the last change of
 * x; F = fvec.fvec is formed here. Read from options: routine_name,
 * print_level, print_fun, s (n singular values), grade, iter and nf.
 * With options.print_fun set nothing is printed: a cleared monitoring
 * record (e04paz) with m, n, x, f, fvec, g, fjac, tdfjac, step, xk_norm =
 * dxnorm, s, grade, iter and nf is passed to it with comm. Otherwise, to
 * printfile: for Zor_Iter and Zor_Soln_Iter one iteration line (the "Results
 * from" header and headings before the line of iteration 0); for
 * Zor_Soln_Iter_Full the heading and the full line (with the grade) followed
 * by x, g and s for every variable; then, when comm->sol_prt is TRUE, the
 * solution block: x, g and the first n residuals, the remaining residuals
 * and the final sum of squares. Output failures are left in
 * printfile->error.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] x  n values: the point.
 * @param[in] fvec  m values: the residuals.
 * @param[in] fjac  m rows of stride tdj: the Jacobian.
 * @param[in] tdj  the row stride of fjac.
 * @param[in] g  n values: the gradient.
 * @param[in] step  the last step length.
 * @param[in] dxnorm  the norm of the last change of x.
 * @param[in] options  the settings read, as above.
 * @param[in,out] printfile  where the report goes; output failures are left
 *                           in printfile->error.
 * @param[in,out] comm  handed to print_fun; sol_prt read.
 */
ZOR_API void e04fch(Integer m, Integer n, const double x[], const double fvec[],
                    const double fjac[], Integer tdj, const double g[], double step,
                    double dxnorm, Zor_E04_Options options, Zor_PrintFile *printfile,
                    Zor_Comm *comm);

/** A line search of the least-squares iteration: e04fcv or e04hev, with
 * their common argument list. */
typedef void (*Zor_LsqLineSearch)(Integer m, Integer n, const lsq_evaluator *ev, double tolrel,
                                  double tolabs, double eta, double alfmin, double alfmax,
                                  const double p[], double gp, double x[], double *f,
                                  double *alpha, double fjac[], Integer tdj, double fvec[],
                                  double g[], Integer *nls, Integer *code, double w[],
                                  Zor_Comm *comm);

/**
 * One outer step of the least-squares iteration from x (n) along p (n).
 * Unless print_level is Zor_NoPrint or Zor_Soln: grade, *iter and *nf are
 * copied into options, comm->it_prt = TRUE, comm->sol_prt = FALSE, and
 * e04fch reports the point with step *alpha and change *pnorm * *alpha (of
 * the previous search). Then *retry = FALSE; p is negated when g.p > 0;
 * *pnorm = |p|; *fprev = *f; the search lsearch runs with alfmax =
 * step_max / |p| and, with A = 1 + |F|, T1 = 10 eps A and T0 = T1 / A,
 * c = linesearch_tol (g.p)/(|p| |g|), r = T0/(sqrt(T0) - c), tolrel =
 * max(eps, r), tolabs = max(eps (1 + xnorm)/|p|, (r xnorm + T1/(sqrt(T1) -
 * g.p/|p|))/|p|), every quotient guarded by f06blc so that p = 0 keeps
 * them finite; first trial 1, smallest step 0. *iter += 1 and *nf += the
 * search's evaluations; on a stop request (negative comm->flag) it returns.
 * *ratio = (*fprev - *f)/ *fprev. After a value-only search (*code 2 or 3)
 * x is evaluated once more: the Jacobian after a success (comm->flag 1, not
 * counted; g = 2 J^T f then), the residuals after a failure (comm->flag 0,
 * counted in *nf). *code is the search's result code. fvec (m), fjac (m
 * rows, tdj >= n), g and w (the search's workspace) as for the searches.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] lsearch  the line search (e04fcv or e04hev).
 * @param[in] ev  the evaluator.
 * @param[in] linesearch_tol  the line-search accuracy c above.
 * @param[in] grade  copied into options for the report.
 * @param[in] print_level  the level of the report.
 * @param[in] step_max  the largest step.
 * @param[in] eps  the machine precision.
 * @param[out] ratio  (*fprev - *f)/ *fprev.
 * @param[in] xnorm  the norm of x.
 * @param[out] retry  FALSE.
 * @param[in,out] x  n values: the point; moved by the search.
 * @param[in,out] fvec  m values: the residuals.
 * @param[in,out] fjac  m rows of stride tdj >= n: the Jacobian.
 * @param[in] tdj  the row stride of fjac.
 * @param[in,out] g  n values: the gradient.
 * @param[in,out] p  n values: the direction; negated when g.p > 0.
 * @param[in,out] alpha  the step of the previous search; the new step.
 * @param[in,out] pnorm  |p|.
 * @param[in,out] f  the sum of squares at x.
 * @param[out] fprev  *f on entry.
 * @param[in,out] iter  raised by 1.
 * @param[in,out] nf  raised by the evaluations counted.
 * @param[out] code  the search's result code.
 * @param[out] w  the search's workspace.
 * @param[in,out] options  grade, iter and nf copied for the report.
 * @param[in,out] printfile  where the report goes.
 * @param[in,out] comm  handed to ev and the report.
 */
ZOR_API void e04gdq(Integer m, Integer n, Zor_LsqLineSearch lsearch, const lsq_evaluator *ev,
                    double linesearch_tol, Integer grade, Zor_PrintLevel print_level,
                    double step_max, double eps, double *ratio, double xnorm, Zor_Boolean *retry,
                    double x[], double fvec[], double fjac[], Integer tdj, double g[], double p[],
                    double *alpha, double *pnorm, double *f, double *fprev, Integer *iter,
                    Integer *nf, Integer *code, double w[], Zor_E04_Options *options,
                    Zor_PrintFile *printfile, Zor_Comm *comm);

/** @} */

/** @name Active-set engine of the linear and quadratic programming solvers
 *
 * Shared conventions. Numbering counts from 1: bound j (1..n) is the pair of
 * bounds on variable j, general constraint i (1..nclin, row i of A) has the
 * number n + i. bl and bu hold the bounds of all n + nclin constraints; a
 * lower bound <= -bigbnd or an upper bound >= bigbnd is infinite. Status
 * codes in state: -2 violated below its lower bound, -1 violated above its
 * upper bound, 0 not in the working set, 1 at its lower bound, 2 at its upper
 * bound, 3 an equality in the working set, 4 a variable held at its value by
 * a temporary (artificial) bound. kx lists the nfree free variables first
 * (in the column order of Q), then the fixed ones; kactiv lists the nactiv
 * general constraints of the working set in their order of entry. Q, of
 * order nfree and row stride ldq, is orthogonal with A_w Q = (0 T): A_w the
 * rows of the working set restricted to the free variables (columns in the
 * order of kx), Z the first nz = nfree - nactiv columns, Y the others. T,
 * upper triangular of order nactiv, sits in the row-major array RT (row
 * stride ldt or ldr) in rows tfirst..tfirst + nactiv - 1 and columns
 * nz + 1..nz + nactiv; its row r belongs to kactiv(nactiv + 1 - r). The
 * leading nrz by nrz upper triangle of RT holds the reduced-Hessian factor
 * Rz. While unitq is TRUE, Q is the identity and is not stored (nor read).
 * gq holds ngq vectors of n elements end to end, in the basis of Q. Element
 * (i, j) of a row-major array is at (i - 1) stride + j - 1, formed in 64
 * bits. None of these routines allocates.
 * @{ */

/** Which traces the active-set solvers write to the debug trace file: a
 * trace is written when its flag is TRUE and the level digit it names is
 * positive. A null pointer where a routine takes the record writes no
 * trace. */
typedef struct {
    Zor_Boolean iter_trace; /**< the iteration traces are on (the option debug) */
    Integer iter_levels[5]; /**< level digits of the iteration traces: element k - 1 is digit k of debug_iter, units first */
    Zor_Boolean set_trace;  /**< the working-set, crash and ratio-test traces are on (the option debug) */
    Integer set_levels[5];  /**< level digits of those traces, as iter_levels */
} debug_ctl;

/** Sizes that measure the conditioning of the working set. */
typedef struct {
    double asize; /**< the largest Euclidean norm of a row of A (set by the solver) */
    double dtmax; /**< the largest magnitude on the diagonal of T; 1 while no general constraint is in the working set */
    double dtmin; /**< the smallest magnitude on the diagonal of T; 1 while no general constraint is in the working set */
} tqsize;

/**
 * Multiplies v (n) in place by Q, one of its parts or their transposes, in
 * variable order. Modes: 1 v = Z v(1..nz); 2 v = Y v(nz+1..nfree); 3 v =
 * Q v(1..nfree): input in (free, fixed) order, output by variable, the
 * fixed components taken from v(nfree+1..n) in the order of kx(nfree+1..n)
 * (set to 0 in mode 1). 4 v(1..nz) = Z'v, the rest unchanged; 5
 * v(nz+1..nfree) = Y'v and v(nfree+1..n) = the fixed components in kx
 * order; 6 v(1..nfree) = Q'v and the fixed components likewise; 7 and 8 as 5
 * and 6 without the fixed components: input by variable. Positions of v not
 * named stay as they were. With unitq TRUE every product is a copy of the
 * selected range (Q is not read). Any other mode does nothing.
 *
 * @param mode the product, 1..8
 * @param n number of variables
 * @param nz columns of Z
 * @param nfree number of free variables (order of Q), nz <= nfree <= n
 * @param ldq row stride of Q (>= nfree when Q is stored)
 * @param unitq TRUE when Q is the identity and not stored
 * @param kx variable order (n, 1-based numbers)
 * @param v the vector (n), transformed in place
 * @param q Q, row-major; row k belongs to variable kx(k)
 * @param wrk scratch (n)
 */
ZOR_API void e04nbw(Integer mode, Integer n, Integer nz, Integer nfree, Integer ldq,
                    Zor_Boolean unitq, const Integer kx[], double v[], const double q[],
                    double wrk[]);

/**
 * The sum of infeasibilities and its gradient. Every constraint with
 * state(j) <= 0 is tested at x (general constraint i through a_i.x): it
 * takes status -2 with weight -weights(j) when bl_j is finite and bl_j - value
 * > featol(j), else -1 with weight +weights(j) when bu_j is finite and value -
 * bu_j > featol(j), else 0. Each violated one adds 1 to *numinf, |weight|
 * times its violation to *suminf and its weight times e_j (bound) or a_i
 * (general) to grad. Constraints of the working set (state >= 1) are left
 * alone and never counted.
 *
 * @param n number of variables
 * @param nclin number of general constraints
 * @param lda row stride of A (>= n when nclin > 0)
 * @param state statuses (n + nclin); those <= 0 are updated
 * @param bigbnd the infinite-bound threshold
 * @param numinf out: number of violated constraints
 * @param suminf out: the weighted sum of violations
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param a A, nclin rows, row-major
 * @param featol feasibility tolerances (n + nclin)
 * @param grad out: the gradient of the sum (n)
 * @param x the point (n)
 * @param weights infeasibility weights (n + nclin)
 */
ZOR_API void e04mfh(Integer n, Integer nclin, Integer lda, Integer state[], double bigbnd,
                    Integer *numinf, double *suminf, const double bl[], const double bu[],
                    const double a[], const double featol[], double grad[], const double x[],
                    const double weights[]);

/**
 * Moves x onto the constraints of the working set. The fixed variables of
 * kx(nfree+1..n) whose status is not 4 are placed on their bound (bl for
 * status 1, bu for 2 and 3). Then, at most twice (the second time only when
 * the largest residual still exceeds the tolerance): the residuals r = b -
 * a_i.x of the working set (b = bu for status 2, else bl), taken in the order
 * of the rows of T, are solved for T y = r, and x += Y y; xnorm and Ax are
 * recomputed and the residuals again. When a diagonal element of T is zero
 * the correction is not made (it would fill x with non-numbers): x keeps its
 * place and the residuals report it. When the residual still exceeds its
 * tolerance after the two corrections and eps |x| does too (a point so far
 * out, as from a far start, that the working set cannot be met there), the
 * variables on temporary bounds (status 4) move to 0 (or to their bound
 * nearer to 0), the component of x along Z is dropped, and the two
 * corrections are made again.
 *
 * @param inform out: 0 when every residual is within the tolerance, else 1
 * @param unitq TRUE when Q is the identity and not stored
 * @param nclin number of general constraints
 * @param nactiv general constraints in the working set
 * @param nfree number of free variables
 * @param nz columns of Z
 * @param n number of variables
 * @param ldq row stride of Q
 * @param lda row stride of A
 * @param ldt row stride of RT
 * @param state statuses (n + nclin)
 * @param kactiv the working set's general constraints (nactiv)
 * @param kx variable order (n)
 * @param jmax out: position in kactiv of the largest residual (1 when nactiv = 0)
 * @param errmax out: that residual's magnitude (0 when nactiv = 0)
 * @param xnorm out: the Euclidean norm of x
 * @param a A, row-major
 * @param ax out: A x (nclin)
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param featol feasibility tolerances (n + nclin)
 * @param rt RT, with T in rows 1..nactiv
 * @param x the point (n), moved
 * @param q Q
 * @param p scratch (n)
 * @param work scratch (max(n, nactiv))
 */
ZOR_API void e04mfj(Integer *inform, Zor_Boolean unitq, Integer nclin, Integer nactiv,
                    Integer nfree, Integer nz, Integer n, Integer ldq, Integer lda, Integer ldt,
                    const Integer state[], const Integer kactiv[], const Integer kx[],
                    Integer *jmax, double *errmax, double *xnorm, const double a[], double ax[],
                    const double bl[], const double bu[], const double featol[], const double rt[],
                    double x[], const double q[], double p[], double work[]);

/**
 * The crash: chooses the first working set. x is first moved onto any bound
 * it violates by more than featol. A cold start (start 0) gives status 3 to
 * every constraint with bl = bu and 0 to the others; a warm start (start 1)
 * keeps the caller's statuses 1..3 and treats any other as 0, except that a
 * status which does not fit the bounds (3 where bl < bu, as an equality of
 * an earlier run whose bounds now differ; 1, 2 or 3 naming an infinite
 * bound) becomes the status of the bound it puts x on, bl for 1 and for 3
 * on a general constraint, bu for 2 and for 3 on a variable: 1 or 2 when
 * that bound is finite, else 0, so that the iteration can release it. The
 * constraints with a positive status are then taken in order while the
 * working set is not full (nactiv < nfree; later ones get status 0): a
 * bound fixes its variable on bl (status 1) or bu (2, 3), a general
 * constraint joins kactiv. A cold start then fixes, from variable n down,
 * each free variable within (1 + |b|) crash_tol of a finite bound (the upper
 * one when both are), and adds one at a time the general constraint whose
 * relative residual is smallest and below crash_tol (the first on ties;
 * status 2 when the upper residual is the smaller, else 1; x is not moved).
 * With vertex TRUE the remaining free variables of smallest column sum
 * over the chosen general constraints (the first on ties) get status 4
 * until nactiv = nfree. kx lists the free variables (status <= 0) in
 * increasing order, then the others. Dependence is not tested here.
 * Traces (set_trace): level 1 at entry and exit, level 2 dumps of x.
 *
 * @param start 0 cold, 1 warm (other values are treated as warm and traced as such)
 * @param vertex TRUE to fill the null space with temporary bounds
 * @param nclin number of general constraints
 * @param nctotl n + nclin
 * @param nactiv out: general constraints chosen
 * @param nartif out: temporary bounds made
 * @param nfree out: free variables
 * @param n number of variables
 * @param lda row stride of A
 * @param state statuses (nctotl): in for a warm start, out
 * @param kactiv out: the chosen general constraints (n)
 * @param kx out: variable order (n)
 * @param bigbnd the infinite-bound threshold
 * @param crash_tol the crash tolerance
 * @param a A, row-major
 * @param ax out: A x for the general constraints the cold start examined
 * @param bl lower bounds (nctotl)
 * @param bu upper bounds (nctotl)
 * @param featol feasibility tolerances (nctotl)
 * @param x the point (n), moved onto bounds
 * @param xcopy scratch (n)
 * @param colsum scratch (n)
 * @param dbg the trace switches, or null
 */
ZOR_API void e04mft(Integer start, Zor_Boolean vertex, Integer nclin, Integer nctotl,
                    Integer *nactiv, Integer *nartif, Integer *nfree, Integer n, Integer lda,
                    Integer state[], Integer kactiv[], Integer kx[], double bigbnd,
                    double crash_tol, const double a[], double ax[], const double bl[],
                    const double bu[], const double featol[], double x[], double xcopy[],
                    double colsum[], const debug_ctl *dbg);

/**
 * The constraint violation at the current point. Constraints with a
 * negative status are skipped. For the others the violation is bl_j -
 * value when that exceeds featol(j) (bl finite), else value - bu_j when
 * that exceeds featol(j) (bu finite), else the distance to the bound of the
 * working set (status 1: bl; 2 and 3: bu; 0 otherwise); it counts when it
 * exceeds featol(j). Trace (set_trace, level 1): the largest violation.
 *
 * @param n number of variables
 * @param nclin number of general constraints
 * @param state statuses (n + nclin)
 * @param bigbnd the infinite-bound threshold
 * @param nviol out: number of violations
 * @param jmax out: constraint number of the largest violation (0 when none is positive)
 * @param errmax out: the largest violation
 * @param ax A x (nclin)
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param featol feasibility tolerances (n + nclin)
 * @param x the point (n)
 * @param dbg the trace switches, or null
 */
ZOR_API void e04mfq(Integer n, Integer nclin, const Integer state[], double bigbnd,
                    Integer *nviol, Integer *jmax, double *errmax, const double ax[],
                    const double bl[], const double bu[], const double featol[], const double x[],
                    const debug_ctl *dbg);

/**
 * Makes column nrz of the reduced-Hessian factor a unit column times value:
 * rows 1..nrz-1 of that column of RT become 0 and its diagonal value.
 * Nothing is done when nrz < 1.
 *
 * @param nrz the new order of Rz
 * @param ldr row stride of RT (>= nrz)
 * @param rt RT
 * @param value the new diagonal element
 */
ZOR_API void e04mfy(Integer nrz, Integer ldr, double rt[], double value);

/**
 * Appends a titled dump of v(1..count) to the debug trace file: "\n %6s\n
 * %s\n" with routine and label when count < 1, else "\n %6s\n %s ... " and
 * each value as " %15.5e", a line end after every fifth value and after the
 * last.
 *
 * @param routine the routine named in the title
 * @param label the label of the vector
 * @param v the values (count)
 * @param count number of values
 */
ZOR_API void e04mfn(const char *routine, const char *label, const double v[], Integer count);

/**
 * Adds a bound or a general constraint to the working set and updates Q, T,
 * gq and, with rset, Rz. A bound (jadd <= n, jadd = kx(ifix)) moves its
 * variable to position nfree of kx and reduces its row of Q by rotations; a
 * general constraint (jadd = n + iadd) is first tested for dependence: with
 * w = Q'a_iadd, dtnew = |w(1..nz)|, the estimate is asize/dtnew with an
 * empty working set and max(dtmax, dtnew)/min(dtmin, dtnew) otherwise, each
 * by the guarded quotient; it is dependent (*inform = 1, every factor left
 * as it was) when the quotient fails or reaches condmx. An accepted general
 * constraint becomes the new first row of T (row *tfirst - 1, or T moves
 * down a row when that would be 0). After a bound with nactiv > 0 the
 * estimate is taken from the new diagonal of T (dtmax/dtmin, or asize over
 * the diagonal when T has one row) and *inform = 1 when it fails or reaches
 * condmx, the factors having changed already. A bound with nz < 1 has no
 * column of Z to take: *inform = 1 and nothing changes. dtmax and
 * dtmin are stored only when accepted. An accepted estimate of at least
 * eps^-0.9 reports the warning ZW_OVERFLOW_WARN with jadd (errnum = jadd)
 * under the routine name found in fail->message on entry (copied before
 * the report; "e04nfr" when fail is null); the factors are complete then.
 * The counts are the caller's to update (nactiv + 1 or nfree - 1; nz and
 * nrz - 1). Traces (set_trace, level 1) on entry and on rejection.
 *
 * @param unitq in/out: TRUE while Q is the identity; a general constraint makes Q explicit
 * @param rset TRUE when Rz is to follow the change
 * @param inform out: 0 accepted, 1 dependent
 * @param ifix position in kx of the variable of a bound
 * @param iadd number of a general constraint
 * @param jadd constraint number: a variable (<= n) or n + iadd
 * @param tfirst in/out: first row of T in RT
 * @param nactiv general constraints in the working set
 * @param nz columns of Z
 * @param nfree free variables
 * @param nrz order of Rz
 * @param ngq number of vectors in gq
 * @param n number of variables
 * @param lda row stride of A
 * @param ldq row stride of Q (>= nfree)
 * @param ldr row stride of RT for Rz
 * @param ldt row stride of RT for T
 * @param kx variable order (n), updated for a bound
 * @param condmx the dependence limit
 * @param rzz in/out: the scale of the last diagonal element of Rz
 * @param a A, row-major
 * @param r RT, as seen for Rz
 * @param t RT, as seen for T (the same array)
 * @param gq the ngq vectors (ngq n)
 * @param gqw not read (the solvers pass gq again)
 * @param q Q
 * @param wrk scratch (n)
 * @param c scratch (n)
 * @param s scratch (n)
 * @param tq the condition sizes
 * @param dbg the trace switches, or null
 * @param fail the error record for the warning, or null
 */
ZOR_API void e04nfr(Zor_Boolean *unitq, Zor_Boolean rset, Integer *inform, Integer ifix,
                    Integer iadd, Integer jadd, Integer *tfirst, Integer nactiv, Integer nz,
                    Integer nfree, Integer nrz, Integer ngq, Integer n, Integer lda, Integer ldq,
                    Integer ldr, Integer ldt, Integer kx[], double condmx, double *rzz,
                    const double a[], double r[], double t[], double gq[], const double gqw[],
                    double q[], double wrk[], double c[], double s[], tqsize *tq,
                    const debug_ctl *dbg, ZorError *fail);

/**
 * Adds the general constraints kactiv(k1..k2) to an empty working set (the
 * caller sets *nactiv = 0 and *tfirst = k2 + 1; RT needs k2 rows), each
 * tested for dependence
 * as in e04nfr with condmx = eps^-1/2 and reduced by a reflection; T grows
 * upwards from row k2 and is moved to row 1 at the end. A dependent
 * constraint, or one met when the working set is full (nactiv = nfree),
 * gets state 0 and is negated in kactiv; the accepted ones are then moved
 * to the front of kactiv(k1..k2) in their order, the others after them.
 * With vertex TRUE the null space left is filled by temporary bounds
 * (status 4), each on the free variable whose row of Z has the largest
 * norm (the first on ties). Warnings ZW_OVERFLOW_WARN as in e04nfr, under
 * the name found in fail->message on entry ("e04nfq" when fail is null).
 * With no general constraint accepted dtmax = dtmin = 1 on return. Traces
 * (set_trace, level 1) for each constraint and each rejection.
 *
 * @param unitq in/out: TRUE while Q is the identity; cleared here
 * @param vertex TRUE to fill the null space with temporary bounds
 * @param k1 first entry of kactiv to add
 * @param k2 last entry of kactiv to add
 * @param tfirst in/out: first row of T in RT (1 on return)
 * @param nactiv in/out: general constraints in the working set
 * @param nartif in/out: temporary bounds
 * @param nz in/out: columns of Z
 * @param nfree in/out: free variables
 * @param nrejtd out: k2 - *nactiv
 * @param ngq number of vectors in gq
 * @param n number of variables
 * @param ldq row stride of Q (>= nfree)
 * @param lda row stride of A
 * @param ldt row stride of RT
 * @param state statuses (n + nclin)
 * @param kactiv the list (n); updated
 * @param kx variable order (n)
 * @param a A, row-major
 * @param t RT
 * @param gq the ngq vectors (ngq n)
 * @param gqw not read (the solvers pass gq again)
 * @param q Q
 * @param wrk scratch (n)
 * @param c scratch (n)
 * @param s scratch (n)
 * @param tq the condition sizes (asize in)
 * @param dbg the trace switches, or null
 * @param fail the error record for the warning, or null
 */
ZOR_API void e04nfq(Zor_Boolean *unitq, Zor_Boolean vertex, Integer k1, Integer k2,
                    Integer *tfirst, Integer *nactiv, Integer *nartif, Integer *nz,
                    Integer *nfree, Integer *nrejtd, Integer ngq, Integer n, Integer ldq,
                    Integer lda, Integer ldt, Integer state[], Integer kactiv[], Integer kx[],
                    const double a[], double t[], double gq[], const double gqw[], double q[],
                    double wrk[], double c[], double s[], tqsize *tq, const debug_ctl *dbg,
                    ZorError *fail);

/**
 * Deletes a constraint from the working set, then lets Rz take one more
 * column of Z. jdel > n: the general constraint in row kdel of T leaves T
 * and kactiv, and rotations from the right restore T while its first column
 * joins Z. 0 < jdel <= n: the bound on variable jdel, at position nz + kdel
 * of kx, frees its variable (moved to position nfree + 1), which adds a row
 * and column to Q and a last column to T, restored likewise. The rotations
 * act on Q and gq too; dtmax and dtmin are taken from the new diagonal (1
 * and 1 when nactiv becomes 0). Then, when nrz < nz, column r of Z joins Rz:
 * r = -jdel for jdel <= 0, else the position of the largest |gq(k)|,
 * k = nrz+1..nz (the first on ties); columns nrz + 1 and r of Q (or entries
 * of kx while unitq) and the components of gq are exchanged, and nrz + 1.
 *
 * @param unitq TRUE while Q is the identity
 * @param tfirst first row of T in RT
 * @param n number of variables
 * @param nactiv in/out: general constraints in the working set
 * @param nfree in/out: free variables
 * @param ngq number of vectors in gq
 * @param nz in/out: columns of Z
 * @param nrz in/out: order of Rz
 * @param lda row stride of A
 * @param ldq row stride of Q (>= nfree + 1 for a bound)
 * @param ldt row stride of RT
 * @param jdel the constraint deleted, or minus a column of Z (jdel <= 0)
 * @param kdel its row of T (general) or position nz + kdel of kx (bound)
 * @param kactiv the working set's general constraints
 * @param kx variable order (n)
 * @param a A, row-major
 * @param t RT
 * @param gq the ngq vectors (ngq n)
 * @param gqw not read (the solvers pass gq again)
 * @param q Q
 * @param c scratch (n)
 * @param s scratch (n)
 * @param tq the condition sizes
 */
ZOR_API void e04nfp(Zor_Boolean unitq, Integer tfirst, Integer n, Integer *nactiv, Integer *nfree,
                    Integer ngq, Integer *nz, Integer *nrz, Integer lda, Integer ldq, Integer ldt,
                    Integer jdel, Integer kdel, Integer kactiv[], Integer kx[], const double a[],
                    double t[], double gq[], const double gqw[], double q[], double c[], double s[],
                    tqsize *tq);

/** The anti-cycling state of one run of a linear or quadratic programming
 * solver: the working feasibility tolerances grow by tol_step times the
 * base tolerances at every iteration and are reset to tol_start times the
 * base now and then. */
typedef struct {
    double tol_start;     /**< factor of the base tolerances at every reset: 0.5 */
    double tol_step;      /**< growth per iteration, as a multiple of the base tolerances */
    Integer reset_freq;   /**< iterations between resets (set by the solver before initialising) */
    Integer zero_steps;   /**< steps shorter than the minimum step, counted by e04mfs */
    Integer last_reset;   /**< iteration count at the last reset */
    Integer opt_resets[2]; /**< resets at an apparent optimum: [0] while infeasible, [1] while feasible */
} Zor_AntiCycling;

/**
 * The anti-cycling procedure; the first letter of job chooses the action.
 * "I" or "i" initialises: zero_steps, last_reset and opt_resets 0,
 * tol_start 0.5, tol_step = 0.49/reset_freq (0 when reset_freq >= 9999999),
 * featol = 0.5 featol_base. "O" or "o" (an apparent optimum) returns at
 * once when last_reset = iter or when opt_resets[k] >= 2 (k = 0 while
 * numinf > 0, else 1), and otherwise counts the reset in opt_resets[k] and
 * resets. Any other letter resets: featol = tol_start featol_base,
 * last_reset = iter, and *nmoved = the number of variables with status 1,
 * 2 or 3 farther than eps^0.6 from their bound (bl for 1, bu for 2 and 3).
 * x is not moved.
 *
 * @param job the action, by its first letter
 * @param n number of variables
 * @param nclin number of general constraints
 * @param nmoved out: variables off their bounds at a reset, else 0
 * @param iter the iteration count
 * @param numinf number of violated constraints
 * @param state statuses (n + nclin)
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param featol working tolerances (n + nclin), set at initialisation and resets
 * @param featol_base base tolerances (n + nclin)
 * @param x the point (n)
 * @param ac the anti-cycling state
 */
ZOR_API void e04mfr(const char *job, Integer n, Integer nclin, Integer *nmoved, Integer iter,
                    Integer numinf, const Integer state[], const double bl[], const double bu[],
                    double featol[], const double featol_base[], const double x[],
                    Zor_AntiCycling *ac);

/**
 * The two-pass ratio test: how far x may move along d and which
 * constraint outside the working set (status <= 0) then joins it. With
 * value x_j or Ax(i), ap = d_j or Ad(i) and the scaled pivot atp = |ap|
 * (bound) or |ap|/(1 + anorm(i)), a constraint with atp <= eps^0.9 pnorm,
 * or one violated and moving away from its bounds, is passed over. Pass 1
 * finds alfap, the largest step that keeps every constraint within featol
 * of its bound, and the largest pivot of the violated constraints becoming
 * satisfied (those violated above moving down are counted only with a
 * finite lower bound, those below moving up with a finite upper one).
 * Pass 2 picks, among the constraints reached by their exact step within
 * alfap, the largest scaled pivot (the first on ties; the constraint that
 * set alfap last counts as reached, also where its tolerance is lost in the
 * rounding of a far point's value, featol below eps |value|, and alfap
 * |ap| falls an ulp short of its exact distance), and among the
 * violated ones becoming satisfied: with firstv TRUE the first to be
 * satisfied (the later on equal steps), else the last, among pivots at
 * least 0.001 of the largest of pass 1 (the earlier on equal steps). A
 * violated one whose step is at most alfap wins. The step is the larger of
 * the exact step and tol_step featol_base(jadd)/|ap|; *move is FALSE (and
 * zero_steps counts one) when the exact step is the shorter, *onbnd TRUE
 * when the step is exact. No candidate, or an infinite bound hit (its
 * magnitude >= bigbnd), gives *unbndd TRUE with *alfa = bigalf, *move TRUE
 * and *onbnd FALSE. Traces (set_trace): the tables of both passes at level
 * 3 (j counted from 0; res -1 for a pivot passed over), the unbounded step
 * at level 1.
 *
 * @param firstv TRUE once the solver has released a constraint into infeasibility
 * @param n number of variables
 * @param nclin number of general constraints
 * @param state statuses (n + nclin)
 * @param bigalf the largest step allowed
 * @param bigbnd the infinite-bound threshold
 * @param pnorm the norm of the direction in the coordinates of Z
 * @param hitlow out: TRUE when the lower bound of jadd is hit
 * @param move out: TRUE when the exact step is at least the minimum step
 * @param onbnd out: TRUE when the step is the exact step to the bound
 * @param unbndd out: TRUE when no finite bound limits the step
 * @param alfa out: the step
 * @param alfap out: the largest step of pass 1
 * @param jadd out: the constraint hit (0 when none)
 * @param anorm Euclidean norms of the rows of A (nclin)
 * @param ad A d (nclin)
 * @param ax A x (nclin)
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param featol working tolerances (n + nclin)
 * @param featol_base base tolerances (n + nclin)
 * @param d the direction (n)
 * @param x the point (n)
 * @param ac the anti-cycling state (tol_step read, zero_steps counted)
 * @param dbg the trace switches, or null
 */
ZOR_API void e04mfs(Zor_Boolean firstv, Integer n, Integer nclin, const Integer state[],
                    double bigalf, double bigbnd, double pnorm, Zor_Boolean *hitlow,
                    Zor_Boolean *move, Zor_Boolean *onbnd, Zor_Boolean *unbndd, double *alfa,
                    double *alfap, Integer *jadd, const double anorm[], const double ad[],
                    const double ax[], const double bl[], const double bu[], const double featol[],
                    const double featol_base[], const double d[], const double x[],
                    Zor_AntiCycling *ac, const debug_ctl *dbg);

/**
 * The multipliers of the working set and the scan for a constraint to
 * release. mult(1..n-nz) := gq(nz+1..n); T'y = mult(1..nactiv) is solved in
 * place (entry k then belongs to kactiv(nactiv+1-k)); the entries of the
 * fixed variables (kx(nfree+1..n) order) lose the products with the rows of
 * the working set. Each entry k, constraint j, is signed by its status
 * (negated for 2, |r| for 3, -|r| for 4) and scaled by anorm (general) or 1
 * (bound): s < tolm counts in *nopt when numinf = 0 and is a candidate for
 * *smllst (jsmlst, ksmlst, min_lm the raw value); s >= tolm a candidate for
 * *tinyst (jtiny); equalities (status 3) are neither. r/weights(j) with
 * j > jinf is a candidate for *biggst (jbigst, kbigst, bigmult). Candidates
 * must beat the value passed in (strictly). jsmlst, ksmlst, jtiny, jbigst,
 * kbigst, nopt, min_lm and bigmult are set to 0 first. Trace (iter_trace,
 * level 1). T (rows 1..nactiv of RT, columns nz+1..) must have no zero on
 * its diagonal.
 *
 * @param n number of variables
 * @param lda row stride of A
 * @param ldt row stride of RT
 * @param nactiv general constraints in the working set
 * @param nfree free variables
 * @param nz columns of Z
 * @param state statuses (n + nclin)
 * @param kactiv the working set's general constraints
 * @param kx variable order (n)
 * @param tolm the tolerance for a negative multiplier
 * @param nopt out: the multipliers below tolm while numinf = 0
 * @param numinf number of violated constraints
 * @param min_lm out: the raw multiplier of jsmlst
 * @param smllst in/out: the smallest scaled multiplier below tolm
 * @param jsmlst out: its constraint number (0 when none)
 * @param ksmlst out: its position in mult
 * @param tinyst in/out: the smallest scaled multiplier at or above tolm
 * @param jtiny out: its constraint number
 * @param jinf only constraints numbered above it are candidates for biggst
 * @param bigmult out: the raw multiplier of jbigst
 * @param biggst in/out: the largest multiplier over its weight
 * @param jbigst out: its constraint number
 * @param kbigst out: its position in mult
 * @param a A, row-major
 * @param anorm Euclidean norms of the rows of A
 * @param gq the transformed gradient (n)
 * @param mult out: the multipliers (n)
 * @param rt RT, T in rows 1..nactiv
 * @param weights infeasibility weights (n + nclin)
 * @param dbg the trace switches, or null
 */
ZOR_API void e04mfm(Integer n, Integer lda, Integer ldt, Integer nactiv, Integer nfree, Integer nz,
                    const Integer state[], const Integer kactiv[], const Integer kx[], double tolm,
                    Integer *nopt, Integer numinf, double *min_lm, double *smllst, Integer *jsmlst,
                    Integer *ksmlst, double *tinyst, Integer *jtiny, Integer jinf,
                    double *bigmult, double *biggst, Integer *jbigst, Integer *kbigst,
                    const double a[], const double anorm[], const double gq[], double mult[],
                    const double rt[], const double weights[], const debug_ctl *dbg);

/**
 * Continues the scan of e04mfm over the components gq(nrz+1..nz), the
 * directions of Z outside Rz: r = -|gq(k)| below tolm counts in *nopt when
 * numinf = 0 and replaces *smllst when smaller (jsmlst = -k, min_lm =
 * gq(k)); otherwise it replaces *tinyst when smaller (jtiny = -k). Trace
 * (set_trace, level 1).
 *
 * @param nrz order of Rz
 * @param nz columns of Z
 * @param tolm the tolerance for a negative multiplier
 * @param nopt in/out: the count of e04mfm
 * @param numinf number of violated constraints
 * @param min_lm in/out: as e04mfm
 * @param smllst in/out: as e04mfm
 * @param jsmlst in/out: as e04mfm
 * @param tinyst in/out: as e04mfm
 * @param jtiny in/out: as e04mfm
 * @param gq the transformed gradient (n)
 * @param dbg the trace switches, or null
 */
ZOR_API void e04mfl(Integer nrz, Integer nz, double tolm, Integer *nopt, Integer numinf,
                    double *min_lm, double *smllst, Integer *jsmlst, double *tinyst,
                    Integer *jtiny, const double gq[], const debug_ctl *dbg);

/**
 * The end of a linear or quadratic programming run. lambda (nctotl) gets
 * the multipliers: lambda(n + kactiv(k)) = mult(nactiv + 1 - k) for the
 * general constraints of the working set, lambda(kx(nz + k)) = mult(k),
 * k = nactiv+1..nactiv+n-nfree, for the fixed variables (nz = nfree -
 * nactiv), 0 elsewhere. Then, with comm->sol_prt TRUE, unless print_level
 * is Zor_NoPrint, Zor_Iter or Zor_Iter_Long: without print_fun, the final
 * table (one line per variable and general constraint: index, status tag,
 * value, the finite bounds ("None" for an infinite one), multiplier and
 * the residual of smaller magnitude, value - bl or bu - value, the first
 * on equal magnitudes) and the summary by outcome go to printfile; with
 * print_fun, a cleared monitoring record with n, x, f = objf, state, iter,
 * nclin, ax, lambda, bl, bu and endstate = outcome is handed to it.
 * Outcomes: 0 feasible point, 1 optimal, 2 dead point, 3 optimal but not
 * unique, 4 unbounded, 5 infeasible, 6 iteration limit, 7 reduced Hessian
 * too large (its summary is the iteration count alone). The summary's
 * objective line is left out for Zor_FP problems and while numinf > 0,
 * which prints the sum of infeasibilities instead ("Minimum" for outcome
 * 5, "Final" otherwise). A status outside -2..4 is shown as two blanks.
 *
 * @param outcome the outcome, 0..7
 * @param prob the problem text printed ("LP", "FP" or "QP")
 * @param objf the objective, or the sum of infeasibilities
 * @param numinf number of violated constraints
 * @param nfree free variables
 * @param n number of variables
 * @param nclin number of general constraints
 * @param nctotl n + nclin
 * @param bigbnd the infinite-bound threshold
 * @param nactiv general constraints in the working set
 * @param state statuses (nctotl)
 * @param kactiv the working set's general constraints
 * @param kx variable order (n)
 * @param ax A x (nclin)
 * @param bl lower bounds (nctotl)
 * @param bu upper bounds (nctotl)
 * @param lambda out: the multipliers (nctotl)
 * @param mult the multipliers of e04mfm (n)
 * @param x the point (n)
 * @param options the run's options (print_level, print_fun, iter and prob are read)
 * @param printfile the run's report channel
 * @param comm the communication record (sol_prt set around the report)
 */
ZOR_API void e04mfk(Integer outcome, const char *prob, double objf, Integer numinf, Integer nfree,
                    Integer n, Integer nclin, Integer nctotl, double bigbnd, Integer nactiv,
                    const Integer state[], const Integer kactiv[], const Integer kx[],
                    const double ax[], const double bl[], const double bu[], double lambda[],
                    const double mult[], const double x[], const Zor_E04_Options *options,
                    Zor_PrintFile *printfile, Zor_Comm *comm);

/** @} */

/** @name Linear programming: iteration, iteration report and driver
 * @{ */

/** The events and heading switches of the iteration report of the linear
 * and quadratic programming solvers, owned by the solver for one run and
 * read and cleared by e04nfs. */
typedef struct {
    Zor_Boolean refine_flag;      /**< the periodic check found violated constraints */
    Integer refine_j;             /**< the constraint of the largest violation found */
    double refine_err;            /**< that violation */
    Zor_Boolean moved_flag;       /**< an anti-cycling reset found variables off their bounds */
    Integer nmoved;               /**< how many */
    Zor_Boolean feasible_flag;    /**< a feasible point was found (quadratic programming only) */
    Zor_Boolean unsatisfied_flag; /**< the working set could not be satisfied to the tolerance */
    Zor_Boolean title_flag;       /**< the results title is still to be printed (initially TRUE) */
    Zor_Boolean heading_flag;     /**< the column headings are due (initially TRUE) */
    Zor_Boolean line_flag;        /**< a step was taken since the last iteration line (initially TRUE) */
} Zor_IterReport;

/** The last step of the linear programming iteration, as its report shows
 * it. e04mfz clears it when it starts with the iteration count 0. */
typedef struct {
    double alfa;        /**< length of the last step */
    double min_lm;      /**< raw multiplier of the constraint last chosen for deletion or release */
    Integer jdel_state; /**< the status that constraint had */
    Integer jdel;       /**< its number; -k names column k of Z (an artificial constraint) */
    Integer jadd;       /**< number of the constraint last added */
} Zor_LPStep;

/** Where the work of one linear programming run lies: offsets (in
 * elements) into the real work array w and the Integer work array iw. */
typedef struct {
    Integer ldr;      /**< row stride of RT (set by the caller before e04mfv) */
    Integer ncolr;    /**< number of rows of RT (set by the caller) */
    Integer ldq;      /**< row stride and order of Q (set by the caller) */
    size_t lwork;     /**< in: offset of the first slice in w; out: the length w needs */
    size_t liwork;    /**< in: offset of kactiv in iw; out: the length iw needs */
    size_t kactiv;    /**< kactiv, n Integers of iw */
    size_t kx;        /**< kx, n Integers of iw */
    size_t featol_base; /**< base feasibility tolerances, n + nclin */
    size_t anorm;     /**< row norms of A, nclin */
    size_t ad;        /**< A d, nclin */
    size_t d;         /**< the search direction (also cosines), n + nclin */
    size_t gq;        /**< gq, n */
    size_t cq;        /**< cq, n for a linear program, none for a feasible point */
    size_t mult;      /**< multipliers (also sines), n */
    size_t rt;        /**< RT, ldr by ncolr */
    size_t q;         /**< Q, ldq by ldq when nclin > 0, else none */
    size_t wtinf;     /**< infeasibility weights, n + nclin */
    size_t wrk;       /**< scratch, n + nclin */
    size_t gqw;       /**< gq work copy, 2n */
    size_t hx;        /**< H x, n (quadratic programs, laid out by e04nft; e04mfv leaves it alone) */
} Zor_LPLayout;

/**
 * The iteration report of the linear and quadratic programming solvers,
 * called by their iterations once per iteration (comm->it_prt TRUE) and
 * after every scan of the multipliers (comm->new_lm TRUE). Without
 * options->print_fun it writes to printfile: first the pending events of
 * *events (results title, unsatisfied constraints, moved variables,
 * iterative refinement, feasible point; each flag cleared, the title only
 * when printed), then with it_prt the iteration line (short form at
 * Zor_Iter and Zor_Soln_Iter with the heading while *heading_flag is TRUE;
 * long form at Zor_Iter_Long and Zor_Soln_Iter_Long, and at
 * Zor_Soln_Iter_Const/Full after an "iteration" title with the heading
 * every time and followed by the table of x and Ax); *heading_flag is
 * cleared after a line. With new_lm at Zor_Soln_Iter_Const/Full the table
 * of multipliers of the working set (bounds: mult(nactiv+i) of variable
 * kx(nfree+i); general constraints: mult(nactiv+1-i) of kactiv(i);
 * artificial constraints: gq(nrz+1..nz)). With print_fun, at every level
 * but Zor_NoPrint and Zor_Soln a cleared monitoring record is filled and
 * handed to it (lp_data6 and lambda fill comm->iwork and comm->work when
 * not null; lp_data7 points at gq + nrz); the event flags are then cleared.
 * Nothing is reported through an error record.
 * @param prob the kind text "FP", "LP" or "QP" ("qp" is also a QP)
 * @param heading_flag in/out: the headings are due
 * @param rset TRUE when a reduced-Hessian factor Rz exists
 * @param print_level the print level in force
 * @param jdel_state the status the deleted constraint had
 * @param jdel in/out: the deleted constraint; a negative value (an artificial constraint) is replaced by nz - nrz + 1 in the printed report
 * @param jadd the added constraint, 0 for none
 * @param n number of variables
 * @param nclin number of general constraints
 * @param nactiv general constraints in the working set
 * @param nfree free variables
 * @param nz dimension of the null space
 * @param nrz dimension of Rz
 * @param ldr row stride of Rz
 * @param ldt row stride of T
 * @param state the statuses (n + nclin)
 * @param alfa the last step
 * @param condrz condition estimate of Rz
 * @param condt condition estimate of T
 * @param rzz last diagonal element of Rz (1 leaves its column blank)
 * @param grznrm norm of the reduced gradient
 * @param numinf number of infeasibilities
 * @param suminf sum of infeasibilities (shown while numinf > 0)
 * @param nopt number of non-optimal multipliers
 * @param objf objective value (shown while numinf < 1)
 * @param min_lm the multiplier of the deleted constraint
 * @param ax the values A x (nclin)
 * @param r the array holding Rz (row stride ldr)
 * @param rt the array holding T at row 1, column nz + 1 (row stride ldt)
 * @param x the point (n)
 * @param kx the variable order (n)
 * @param kactiv the general constraints of the working set (nactiv)
 * @param mult the multipliers (n)
 * @param gq the projected gradient (n)
 * @param work scratch of n reals
 * @param events in/out: the events and heading switches
 * @param options the solver's options copy (iter, prob, print_fun, routine_name)
 * @param printfile the report channel
 * @param comm the communication record (it_prt, new_lm, work, iwork)
 */
ZOR_API void e04nfs(const char *prob, Zor_Boolean *heading_flag, Zor_Boolean rset,
                    Zor_PrintLevel print_level, Integer jdel_state, Integer *jdel, Integer jadd,
                    Integer n, Integer nclin, Integer nactiv, Integer nfree, Integer nz, Integer nrz,
                    Integer ldr, Integer ldt, const Integer state[], double alfa, double condrz,
                    double condt, double rzz, double grznrm, Integer numinf, double suminf,
                    Integer nopt, double objf, double min_lm, const double ax[], const double r[],
                    const double rt[], const double x[], const Integer kx[], const Integer kactiv[],
                    const double mult[], const double gq[], double work[], Zor_IterReport *events,
                    const Zor_E04_Options *options, Zor_PrintFile *printfile, Zor_Comm *comm);

/** The iteration report routine an active-set iteration calls: e04nfs's
 * form. */
typedef void (*Zor_ActiveSetReport)(const char *, Zor_Boolean *, Zor_Boolean, Zor_PrintLevel, Integer,
                                    Integer *, Integer, Integer, Integer, Integer, Integer, Integer,
                                    Integer, Integer, Integer, const Integer[], double, double, double,
                                    double, double, Integer, double, Integer, double, double,
                                    const double[], const double[], const double[], const double[],
                                    const Integer[], const Integer[], const double[], const double[],
                                    double[], Zor_IterReport *, const Zor_E04_Options *,
                                    Zor_PrintFile *, Zor_Comm *);

/**
 * The active-set iteration of the linear programming solver, also the
 * feasibility phase of the quadratic programming solver. Phase 1 minimises
 * the weighted sum of infeasibilities, phase 2 (prob "LP" or "lp") the
 * objective cvec'x; one constraint enters or leaves the working set per
 * iteration. Any other prob text ends as soon as the point is feasible.
 * On entry the working set and its factors (Q, T in RT at row 1 and column
 * nz + 1, gq and for an LP cq = Q'cvec) describe the current point.
 * A constraint hit by a step is added by the rules of e04nfr; a general
 * constraint judged dependent there keeps status 0 and leaves the lists
 * and counts as they were. In phase 2 objf is cvec'x after every step.
 * The zero tolerance dinky (eps^0.8 times the sum of infeasibilities, or
 * the largest of u + |objf| and the norm of the gradient of the free
 * variables (not the size of T's diagonal, which would tie it to the scale
 * of the rows),
 * where the unit u is 1, or the norm of the costs when it lies below 1 and
 * is not 0, so that the outcome does not depend on the scale of the
 * costs) is kept under eps^0.2 of the size of the terms of the gradient
 * (the weighted violated rows, at least 1, or the costs, at least u), and
 * a step counts as unbounded only beyond both inf_step and twice |x|, so
 * that a far start is neither stationary nor unbounded at once. In phase
 * 1 a constraint of the working set is released into infeasibility only
 * where its multiplier exceeds 1 + dinky and the |s| of every constraint
 * outside the working set that is s times it (to a cosine within 1e-12 of
 * 1) and sits within its working tolerance of the bound the release pushes
 * it across: releasing it there would violate those too, and they are
 * released with it (a row stated twice took turns with its copy without
 * end, each blocking the other's release at once). After a
 * step long enough for its rounding (eps times its length) to reach a
 * hundredth of ftol, A x is formed anew and the constraints are checked
 * at once. In phase 2 an optimum is not claimed on a working set whose
 * general rows, scaled to unit length, are dependent to working precision
 * (their triangular factor T has an estimated 1-norm condition of 0.1 / eps
 * or more, a few solves with T and T'), where the multipliers mean
 * nothing: the row with the largest coefficient in the near-dependence
 * found leaves the working set and the iteration goes on.
 * msg receives the final text: "feasbl", "optiml", "weak  " (an optimum
 * with a free direction left, a temporarily fixed variable or a zero
 * multiplier), "unbndd", "infeas", "itnlim" or "resetx" (violations found:
 * x must be put back on the working set and the iteration resumed).
 * Warnings ZW_OVERFLOW_WARN of e04nfr go to fail under the name in
 * fail->message; nothing else is reported.
 * @param prob "LP"/"lp" for a linear program, else a feasibility phase
 * @param msg out: the final text, 6 characters and a terminating zero (7)
 * @param ngq2 TRUE keeps cq = gq + n in the Q basis too
 * @param rset TRUE when a reduced-Hessian factor follows the changes
 * @param unitq in/out: Q is the identity
 * @param itmax the iteration limit
 * @param jinf passed to e04mfm
 * @param nviol out: violations found by the last check and reset
 * @param n number of variables, >= 1
 * @param nclin number of general constraints, >= 0
 * @param lda row stride of a
 * @param nactiv in/out: general constraints in the working set
 * @param nfree in/out: free variables
 * @param nrz in/out: dimension of the Rz subspace
 * @param nz in/out: dimension of the null space
 * @param state in/out: statuses (n + nclin)
 * @param kactiv in/out: the working set's general constraints (n)
 * @param kx in/out: the variable order (n)
 * @param report the iteration report (e04nfs)
 * @param objf out: cvec'x, or the sum of infeasibilities
 * @param numinf in/out: number of infeasibilities
 * @param xnorm out: norm of x
 * @param a the constraints, row-major (nclin by lda)
 * @param ax in/out: A x (nclin)
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param cvec the costs (n; read for an LP only)
 * @param featol in/out: the working tolerances (n + nclin)
 * @param featol_base the base tolerances (n + nclin)
 * @param x in/out: the point (n)
 * @param options in/out: the solver's options copy (iter counts up; print_level, inf_bound, inf_step, fcheck read)
 * @param w the work array laid out by layout
 * @param tq in/out: the sizes of T
 * @param layout the work layout (e04mfv)
 * @param ac in/out: the anti-cycling state
 * @param step in/out: the step record
 * @param events in/out: the iteration-report record
 * @param printfile the report channel
 * @param comm the communication record (not null)
 * @param dbg the traces, may be null
 * @param fail the run's local error record for warnings
 */
ZOR_API void e04mfz(const char *prob, char *msg, Zor_Boolean ngq2, Zor_Boolean rset, Zor_Boolean *unitq,
                    Integer itmax, Integer jinf, Integer *nviol, Integer n, Integer nclin, Integer lda,
                    Integer *nactiv, Integer *nfree, Integer *nrz, Integer *nz, Integer state[],
                    Integer kactiv[], Integer kx[], Zor_ActiveSetReport report, double *objf,
                    Integer *numinf, double *xnorm, const double a[], double ax[], const double bl[],
                    const double bu[], const double cvec[], double featol[], const double featol_base[],
                    double x[], Zor_E04_Options *options, double w[], tqsize *tq,
                    const Zor_LPLayout *layout, Zor_AntiCycling *ac, Zor_LPStep *step,
                    Zor_IterReport *events, Zor_PrintFile *printfile, Zor_Comm *comm,
                    const debug_ctl *dbg, ZorError *fail);

/**
 * The main routine of the linear programming solver: the crash and the
 * first factors, then e04mfj and e04mfz again until a final text holds with
 * no violation and no variable moved by the last reset, or the iteration
 * limit is reached; then the final report e04mfk, which writes the
 * multipliers into featol (the caller's lambda). At every ending ax is
 * formed anew as A x of the final x (the values carried from step to step
 * drift from it), and a final text is accepted only when the constraints
 * checked at those values (e04mfq) show no violation, a row of the working
 * set off its bound by more than its tolerance included; otherwise x goes
 * back onto the working set (e04mfj) and the iteration decides again (not
 * twice at one iteration count, nor when e04mfj could not meet the working
 * set to the tolerances at the start of the pass; an optimum or a feasible
 * point accepted so, unchecked, with a constraint violated by the rule
 * every ending is judged by (beyond ftol + 8 eps sum_k |a_k x_k| of its
 * bounds, a row's value formed in double length) ends the run with outcome
 * 5 there, numinf and objf the count and the sum of those violations).
 * Where x lies off the working set by more than that rule allows at an
 * ending, or the rule finds a constraint violated at an optimum, x is first
 * refined onto the working set (at most three corrections Y T^-1 r, the
 * residuals r of its rows formed in double length, each kept only where it
 * brings them closer and none made where its size shows the working set
 * singular to working precision; once at an iteration count): an optimum
 * or feasible point whose refined point meets the rule is accepted there
 * (objf = c'x for an LP) without the check at the working tolerances;
 * otherwise the run goes on from the refined point, unwatched (after an
 * optimum with the constraints the rule finds violated marked and a
 * violated copy of a row of the working set put in that row's place as
 * below), and the next pass
 * refines x again where e04mfj cannot meet its working set (after an
 * infeasible ending whose refined point meets the rule, with the
 * tolerances of the constraints marked violated raised there as
 * below). An infeasible
 * ending where the rule finds no constraint violated raises the working
 * tolerances of the constraints marked violated to their allowance under
 * the rule, or to their violation at the values formed in working precision
 * plus (n + 1) eps sum_k |a_k x_k| where that is larger (their base
 * tolerances so that tol_start times them meets it), and goes on,
 * unwatched, at most n + nclin times in a run. An infeasible ending whose
 * violated row is a multiple of a row of the working set, whose bound, met,
 * would leave that row off its own by no more than ftol, puts the violated
 * row in that row's place (its row of T scaled to match) and goes on,
 * unwatched, at most nclin times in a run; where that distance exceeds
 * tol_start times the row's base tolerance, the row's base tolerance is
 * raised (for the rest of the run) to that distance over tol_start, and
 * endings are still judged by the rule. A resumed pass keeps the ending it
 * resumed, and its point once x is back on the working set (with that
 * working set and its multipliers), until it takes the value of its phase
 * (c'x, or the sum of infeasibilities) below the value there by more than
 * ftol (1 + |value|) (or reaches a feasible point after an infeasible
 * ending): until then a working set met again after a step (a cycle), or
 * the iteration limit in the phase of the ending, ends the run at that
 * point with that ending's outcome, where the point is as the ending was
 * judged: every constraint met by the rule after a feasible ending (some
 * not after an infeasible one, objf then the sum of the violations, at A x
 * formed anew, of the constraints its statuses hold violated). Where it is
 * not, the run goes on from where the pass stopped, unwatched, to an ending
 * the check accepts or to the limit; after a cycle, a row violated at the
 * point where it stopped that is a multiple of a row of the working set
 * first takes that row's place as after an infeasible ending. Outcomes: 0
 * feasible point, 1 optimal, 3 optimal but not unique, 4 unbounded, 5
 * infeasible, 6 iteration limit. The final unitq, nfree and nactiv are
 * stored in options.
 * @param prob "LP" or "FP"
 * @param n number of variables, >= 1
 * @param nclin number of general constraints, >= 0
 * @param a the constraints (nclin by lda, row-major)
 * @param lda row stride of a
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param cvec the costs (n; read for an LP only)
 * @param ax out: A x (nclin)
 * @param x in/out: start and final point
 * @param objf out: cvec'x, or the sum of infeasibilities at an infeasible point or for "FP"
 * @param featol out: the working tolerances during the run, the multipliers at the end (n + nclin)
 * @param state in/out: statuses (read on a warm start)
 * @param vertex TRUE when nclin < n (a vertex start)
 * @param lp TRUE for a linear program
 * @param layout the work layout (e04mfv)
 * @param w the real work
 * @param iw the Integer work
 * @param dbg the traces, may be null
 * @param options in/out: the driver's internal options copy
 * @param comm the communication record (not null)
 * @param printfile the report channel
 * @param fail the local error record for warnings
 * @param outcome out: the outcome
 */
ZOR_API void e04mfg(const char *prob, Integer n, Integer nclin, const double a[], Integer lda,
                    const double bl[], const double bu[], const double cvec[], double ax[], double x[],
                    double *objf, double featol[], Integer state[], Zor_Boolean vertex, Zor_Boolean lp,
                    const Zor_LPLayout *layout, double w[], Integer iw[], const debug_ctl *dbg,
                    Zor_E04_Options *options, Zor_Comm *comm, Zor_PrintFile *printfile,
                    ZorError *fail, Integer *outcome);

/**
 * Lays out the work of a linear programming run end to end: in iw kactiv
 * and kx (n each) from the offset in layout->liwork; in w from the offset
 * in layout->lwork the base tolerances (n + nclin), anorm (nclin), Ad
 * (nclin), d (n + nclin), gq (n), cq (n when lp, else none), mult (n), RT
 * (ldr ncolr), Q (ldq ldq when nclin > 0, else none), weights (n + nclin),
 * wrk (n + nclin) and the gq work copy (2n). liwork and lwork return the
 * lengths. Sizes in 64 bits.
 * @param lp TRUE for a linear program
 * @param n number of variables
 * @param nclin number of general constraints
 * @param layout in/out: ldr, ncolr, ldq and the two start offsets in; offsets and lengths out
 */
ZOR_API void e04mfv(Zor_Boolean lp, Integer n, Integer nclin, Zor_LPLayout *layout);

/**
 * Solves the linear program min c'x subject to bl <= (x, Ax) <= bu, or
 * with options->prob = Zor_FP finds a point satisfying the constraints,
 * by an active-set method (phase 1 on the sum of infeasibilities, then the
 * objective). A bound at or beyond options->inf_bound in magnitude is
 * infinite. Options: prob, start (Zor_Cold, Zor_Warm from options->state;
 * a warm status that does not fit the bounds, 3 on a constraint whose
 * bounds differ or one naming an infinite bound, is taken as the bound it
 * puts x on when that is finite, else as 0: see e04mft),
 * ftol (sqrt(eps)), reset_ftol (10000, 0 < value < 10000000), fcheck (50),
 * crash_tol (0.01, in [0, 1]), inf_bound (1e20), inf_step (max(1e20,
 * inf_bound)), max_iter (max(50, 5(n + nclin))), print_level (every level
 * but Zor_Soln_Iter_Diag; default Zor_Soln_Iter), outfile ("e04mfce.r"),
 * list, print_fun, debug, debug_iter. Results in the options record: state,
 * ax (A x; null when nclin = 0), lambda (the multipliers, 0 outside the
 * final working set; at every outcome those of the final working set at
 * the x returned: of the objective when x is feasible, also at
 * ZE_UNBOUNDED and ZW_TOO_MANY_ITER, where signs may be wrong since x is
 * no solution; of the sum of infeasibilities at ZW_NOT_FEASIBLE and at a
 * ZW_TOO_MANY_ITER of the feasibility phase, but those of the objective at
 * a ZW_NOT_FEASIBLE that ends an optimum the ending rule refuses (see
 * Tolerances); all 0 for Zor_FP), iter,
 * unitq, nfree, nactiv. Library-owned arrays are
 * released with e04xzc. Q and RT are stored n by n when nclin > 0, so any
 * sequence of deletions fits. Far starts: an entry of x at or beyond
 * inf_bound in magnitude (a value the bounds count as infinite) gives no
 * place to start from and is replaced, before the run, by 0, or by the
 * variable's finite bound nearer to 0 when 0 lies outside its bounds; a
 * step counts as unbounded only when it is longer than
 * both inf_step and twice |x|, so the steps back from a far start are
 * taken; and the tolerance below which a reduced gradient or multiplier
 * counts as zero stays under eps^0.2 of the size of the costs (or of the
 * weighted violated rows), however large the objective or the sum of
 * infeasibilities at such a start; a step long enough for its rounding to
 * reach a hundredth of ftol has A x formed anew and the working set
 * checked at once. Scale: a multiplier or reduced gradient counts as zero
 * below eps^0.8 of the size of the costs when their norm lies below 1
 * (else of 1 + |objf|, or of the norm of the gradient of the free
 * variables when larger, as far as the cap above allows), so that x does
 * not depend on the units of the objective, nor on those of a row (a row
 * and its bounds times 2^k leave the run as it was); objf and lambda scale
 * with the costs.
 *
 * States and multipliers, in options->state and options->lambda (the n
 * variables first, then the nclin rows of A): state 0, not in the final
 * working set, lambda 0; 1, at its lower bound, lambda >= 0; 2, at its
 * upper bound, lambda <= 0; 3, an equality (bl = bu), lambda of either
 * sign; 4, a variable held at its value by a temporary bound (left only at
 * a weak minimum, its lambda negligible); -2 below its lower bound and -1
 * above its upper bound by more than the feasibility tolerance (at an
 * infeasible end, lambda 0; the multipliers of the working set are then
 * those of the sum of infeasibilities). At an optimum the combination of the
 * constraints' gradients with lambda is the gradient of the objective:
 * cvec = sum over variables j of lambda[j] e_j + sum over rows i of
 * lambda[n + i] a_i (row i of A), up to rounding.
 * Optimal outcomes: success (code 0), and ZW_SOLN_NOT_UNIQUE, where x is
 * optimal and the run found a zero multiplier, a direction along which the
 * objective stays flat, or a variable still held by a temporary bound, so
 * that other points may be optimal too. A multiplier or reduced gradient
 * counts as zero by the size of the objective and of the costs (see
 * Scale), never by the size of the rows: with rows of norm 2e6,
 * multipliers of 3e-7 on temporary bounds once ended ZW_SOLN_NOT_UNIQUE
 * 1.3e-4 above the minimum; such bounds are released now. The warning does not prove that
 * they are: at a degenerate vertex (more constraints active than
 * variables) a zero multiplier can belong to a unique optimum: minimising
 * x1 + x2 with the rows x1 >= 0, x1 + x2 >= 0, x1 + 2 x2 >= 0 of free
 * variables has the single minimum (0, 0), and a warm start there from the
 * first two rows ends with this warning and the first row's multiplier 0.
 * A caller testing fail.code != 0 must take this warning as a solution.
 * The others (ZE_UNBOUNDED, ZW_NOT_FEASIBLE, ZW_TOO_MANY_ITER) return the
 * last point, which is no solution.
 *
 * Tolerances. ftol is absolute: one feasibility tolerance for every bound
 * and every row of A, in that constraint's own units. A constraint counts
 * as met while it is violated by no more than its working tolerance, which
 * starts at ftol/2 and grows by 0.49 ftol/reset_ftol at every iteration (so
 * that each step moves, even at a degenerate vertex) until a reset brings
 * it back to ftol/2. A row whose entries are near 1e3 thus gets the same
 * allowance as one whose entries are near 1e-3, a far tighter one for its
 * size; a model whose rows or columns differ in scale by orders of
 * magnitude is best scaled by the caller before the call, by powers of
 * two, which keep every value exact: a row of A and its two bounds times
 * 2^k; or column j of A and cvec[j] times 2^k and the bounds of variable j
 * times 2^-k (the x[j] returned is then the original variable times
 * 2^-k). reset_ftol is the interval, in iterations, of the resets, which
 * also come at an apparent optimum (at most twice while x is infeasible
 * and twice while it is feasible). With the defaults, reset_ftol 10000 and
 * max_iter max(50, 5(n + nclin)), no periodic reset comes before the limit
 * when n + nclin < 2000. The
 * feasibility phase on an infeasible problem can stall there, the same
 * constraints leaving and rejoining the working set while the sum of
 * infeasibilities stays, and end with ZW_TOO_MANY_ITER where
 * ZW_NOT_FEASIBLE is meant (13 of 300 random infeasible problems of 30
 * variables and 40 rows with small integer data; 12 of them still with
 * max_iter = 20000). A reset_ftol of a few hundred or less makes the resets
 * come within the limit and can end such a run with ZW_NOT_FEASIBLE
 * (reset_ftol = 100 did so for 2 of the 13; in the others the same few
 * constraints went on taking turns through the resets). A ZW_TOO_MANY_ITER
 * whose point has constraints with state -1 or -2 (objf then their sum of
 * infeasibilities) comes from the feasibility phase. At an ending the
 * constraints are checked at A x formed anew from x; a row of the working
 * set found off its bound by more than its tolerance sends x back onto the
 * working set, and the iteration resumes to decide again. A resumed pass
 * that brings the objective (or the sum of infeasibilities) no lower than
 * at that ending, by more than ftol (1 + |value|), keeps its outcome: a
 * working set met again (a cycle), or the iteration limit, ends the run
 * with it, at the point of that ending with its multipliers, and only
 * where that point is as judged: an optimum is returned only where every
 * constraint lies within its tolerance of its bounds. The check is not
 * made where x could not be put back onto its working set at the start of
 * the pass (as when the working set holds two rows that conflict by more
 * than their tolerances, or where a row's terms are so large that its
 * value cannot be formed to within its working tolerance), nor twice at
 * one iteration count; an optimum (or a feasible point of Zor_FP) found so
 * is judged all the same.
 *
 * Every ending, cold or warm, is judged by one rule: a constraint is
 * violated where its value at the x returned lies beyond a bound by more
 * than ftol + 8 eps sum_k |a_k x_k| (eps the machine precision x02ajc,
 * 1.11e-16; a row's value formed in double length; |x_j| in place of the
 * sum for the bound of variable j). The second term allows for the rounding
 * of the row's value: a row of 1e8 can be neither formed nor met by x in
 * doubles closer than about 1.5e-8, more than the default ftol; for rows of
 * ordinary size it lies far below ftol. Code 0 and ZW_SOLN_NOT_UNIQUE come
 * only with every constraint met by that rule; an optimum (or a feasible
 * point of Zor_FP) with a constraint violated by it ends with
 * ZW_NOT_FEASIBLE there, objf the sum of those violations, their states -2
 * or -1 outside the working set. An infeasible ending where the rule finds
 * no constraint violated (the working tolerances, which make no allowance
 * for the rounding of a row's value, refused it) is not returned: the
 * tolerances of the constraints found violated are raised to what the rule
 * allows them for the rest of the run, and the run goes on (at most n +
 * nclin times). Rows whose terms are so large, near 1e20, that their
 * rounding exceeds the size of the data are allowed as much by the rule:
 * such a model is best scaled first. Where a row's value summed in working
 * precision, as the feasibility phase sums it, lies beyond its bound by
 * more than the rule allows while its value formed in double length does
 * not, that tolerance is raised to that excess plus (n + 1) eps sum_k |a_k
 * x_k|, so that no ZW_NOT_FEASIBLE comes at a point the rule finds
 * feasible: a row of ones over variables fixed at 2^53, 0.9 (twenty times)
 * and -2^53 is worth 18 but sums to 0, and with a lower bound of 33 (within
 * its allowance, 16.016, of 18) it ended ZW_NOT_FEASIBLE. Before an ending
 * is judged, x is put on its working set: the corrections that put it back
 * during the run (e04mfj) form the residuals of the working set's rows in
 * working precision, which cannot resolve a row whose rounding exceeds ftol
 * (terms near 1e8 and beyond), and move x by that rounding times the
 * conditioning of the working set. Where x lies off its working set by more
 * than the rule allows, or the rule finds a constraint violated at an
 * optimum, x is refined: at most three corrections through the factors of
 * the working set with the residuals formed in double length, each kept
 * only where it brings the rows of the working set closer, until each lies
 * within its rounding at x; a correction larger than 1e-3 |x| per rounding
 * of the largest residual, which shows the working set singular to working
 * precision (condition beyond 1e-3 / eps), is not made (on a problem whose
 * runs reach such working sets, it moved x by 1.4e5 where |x| is 9e5, to a
 * point 0.5 % above the optimum that was then claimed optimal; the run ends
 * ZW_NOT_FEASIBLE there now, at a point 1.16 allowances out). An optimum
 * whose refined point meets the rule ends there (objf c'x there; not
 * checked at the working tolerances, which could not show it met); where
 * the refined point still violates a constraint, or the ending was
 * infeasible, the run goes on from the refined point (at an optimum, a
 * violated copy of a row of the working set first takes that row's place,
 * as below; at an infeasible ending whose
 * refined point the rule finds feasible, the tolerances of the constraints
 * found violated are first raised as above, without which the feasibility
 * phase went round between that point and a working set whose vertex the
 * rule refuses up to the limit), each ending refined once at an iteration
 * count. On 60 programs with nearly dependent rows (a row plus
 * 1e-9 to 1e-6 of another) and entries spanning 1e-4 to 1e8 within a row,
 * and 9 more whose runs reached the optimal working set with x off it (by
 * 1.25e-8 where its condition is 6e7, a row of it 547 allowances out), run
 * through e04mfc and e04nfc cold and warm from the ending
 * (tests/data/lp_refinement), every run of the 27 problems whose optimum
 * moves by no more than 1e-6 with the bounds moved out by 2 ftol ends
 * optimal at the exact optimum to 1e-9 (11 of them had runs end
 * ZW_NOT_FEASIBLE before), and every code agrees with the rule at its x.
 * No optimum is claimed on a working set whose rows, scaled to unit length,
 * are dependent to working precision (condition estimated at 0.1 / eps or
 * more): the row the others nearly reproduce leaves and the run goes on.
 * Before, runs of two of the 60 (whose optimum moves by 0.5 % and more with
 * the bounds moved out by 2 ftol) claimed optima 0.2 % to 22 % above the
 * exact one there; of the 216 runs of the optimal problems none ends
 * optimal above it now (6 before), 170 end optimal, none ZW_NOT_FEASIBLE
 * and 46 ZW_TOO_MANY_ITER, each of these a cold run or a warm start from
 * a cold run's limit. A warm start from a feasible ending (no status -1
 * or -2) whose working set the first correction (residuals in working
 * precision) cannot meet to the working tolerances starts from the x
 * given (its fixed variables on their bounds) where the rule finds every
 * constraint met there, the working set's included; the constraints that
 * the working tolerances find off their bounds there (off the bound they
 * hold, or beyond one) take what the rule allows them for the run, as at
 * an infeasible ending the rule finds feasible. A warm start from an
 * optimum thus stays there: before, it left the optimum for a feasibility
 * phase that chased the rounding of the rows, and 8 of the 59 warm starts
 * (of each routine) from the optimal endings of these programs ended
 * ZW_TOO_MANY_ITER or ZW_NOT_FEASIBLE (162 of the 216 runs ended optimal,
 * 2 ZW_NOT_FEASIBLE, 52 ZW_TOO_MANY_ITER); each ends optimal now, no
 * higher than the ending it started from.
 * Where the rows' rounding exceeds ftol an optimum within the rule can lie
 * far below the optimum of the problem with its bounds moved out by 2 ftol
 * (one of them 9.8 % below the exact optimum, at 0.5 allowances). A model that
 * states one row twice with bounds that differ in the last digits can leave
 * its optimum a little outside the copy's bounds; the resumed passes then
 * go round from that optimum to a far vertex and back, and the run ends at
 * an optimum the check accepts, or with ZW_TOO_MANY_ITER, or with
 * ZW_NOT_FEASIBLE where the feasibility phase stalls between the two copies
 * (such rows are best stated once). The phase stalls where one copy holds x
 * on its bound and the other is violated beyond its tolerance: it cannot
 * move off that bound in the other copy's direction. Where x on the
 * violated copy's bound would leave the first copy off its own bound by no
 * more than ftol, the violated copy takes the other's place in the working
 * set and the run goes on, so that a problem feasible to ftol is not called
 * infeasible (at most nclin times in a run; so too where a resumed pass
 * cycles back to a working set with such a copy violated). Where that
 * distance exceeds ftol/2 (the least working tolerance), the first copy's
 * working tolerances are raised for the rest of the run so that it counts
 * as met there, and every ending is still judged by the rule. Where the two
 * bounds lie farther apart the stall remains. Of 6000 random problems so
 * built (tools/measurements/lp_sliver_family.py write 1 6000), 3333 end
 * with code 0, none above the minimum that HiGHS finds and none with a
 * constraint violated by the rule above; 13 of them have a row beyond ftol
 * by the rounding of its value (at most 0.31 of the rule's allowance; the
 * farthest, 9.7e3, where x reaches 6e18), 2125 end ZE_UNBOUNDED, 530
 * ZW_NOT_FEASIBLE and 12 ZW_TOO_MANY_ITER (before the refinement above:
 * 3331 with code 0, 532 ZW_NOT_FEASIBLE; of the runs it changed, one
 * ZW_NOT_FEASIBLE and one ZW_TOO_MANY_ITER now end with code 0 at HiGHS's
 * minimum, and one ZW_NOT_FEASIBLE, whose x lay 57 allowances off a row of
 * its working set, on a problem infeasible even with its bounds moved out
 * by ftol, ends with ZW_TOO_MANY_ITER in the feasibility phase). The
 * measurement before the rule counted 3245 endings with code 0 and 25 runs
 * that the stall had ended ZW_NOT_FEASIBLE or ZW_TOO_MANY_ITER and that end
 * otherwise since the copy takes the row's place: 22 ZE_UNBOUNDED (as
 * HiGHS, but for one that HiGHS calls infeasible though the x returned lies
 * within 5.8e-9 of every bound and the ray exists) and 3 with code 0 at
 * HiGHS's minimum. mondou2 of the Netlib collection, infeasible, with
 * max_iter 50 (n + nclin) = 45800, ends so with ZW_NOT_FEASIBLE after 10009
 * iterations, where its resumed pass swapped two equality rows in and out
 * with steps of 5e-12 up to the limit (at the default limit, 4580, the
 * first pass is still stalled there and the run ends with
 * ZW_TOO_MANY_ITER).
 *
 * Size. The method is dense: the orthogonal factor Q and the triangle RT of
 * the working set are held n by n, and an iteration costs O(n^2)
 * operations or more, so it suits problems of up to a few hundred
 * variables and rows. Measured (bench/dense_lp.cpp: random dense problems
 * with nclin = n/2 range rows and a known unique optimum, started from the
 * middle of the box; Intel Xeon Processor @ 2.60GHz, one thread): a solve
 * took 0.72 ms at n = 50, 5.9 ms at 100, 60 ms at 200, 0.79 s at 400 and
 * 13.5 s at 800, with 132, 389, 1321, 4661 and 18269 iterations (growing
 * as n^1.6 to n^2.0) of 5.4, 15, 45, 170 and 740 microseconds each (n^1.5
 * to n^2.1): a solve grows as n^3 to n^4. Beside scipy's linprog (HiGHS,
 * sparse factors) on the same problems in the same run
 * (bench/dense_lp_scipy.py, same processor), a solve took 0.35 times its
 * time at n = 50, 0.84 at 100, 1.7 at 200, 2.5 at 400 and 4.2 at 800 (its
 * growth n^1.8 to n^3.4). From n = 400 on these problems need more
 * iterations than the default max_iter (7.8 (n + nclin) at 400, 15 (n +
 * nclin) at 800).
 *
 * Errors (nothing computed, x unchanged): ZE_INT_ARG_LT (n < 1, nclin < 0),
 * ZE_2_INT_ARG_LT (tda < n with nclin > 0), ZE_OPT_NOT_INIT, ZE_BAD_PARAM,
 * ZE_INVALID_INT_RANGE_1/2, ZE_INVALID_REAL_RANGE_F/FF for options out of
 * range, ZE_CVEC_NULL (cvec null for an LP, or holding a NaN or an
 * infinite cost), ZE_WARM_START (warm start
 * without state), ZE_NOT_APPEND_FILE/ZE_NOT_CLOSE_FILE, ZE_BAD_PARAM
 * naming x (a start entry that is NaN or infinite), ZE_ALLOC_FAIL;
 * after the listing ZE_BOUND or ZE_BOUND_LCON (bu < bl, or a NaN bound;
 * ZE_BOUND_LCON also for a row of a with a NaN or infinite coefficient) and
 * ZE_STATE_VAL (a warm state outside -2..4). Outcomes, results returned:
 * ZW_SOLN_NOT_UNIQUE (optimal; other points may be too), ZE_UNBOUNDED,
 * ZW_NOT_FEASIBLE, ZW_TOO_MANY_ITER (max_iter iterations made; from the
 * feasibility phase of an infeasible problem also when the phase stalls,
 * see Tolerances); ZW_OVERFLOW_WARN when the working set
 * became seriously ill-conditioned.
 *
 * Accuracy. The constraints of the final working set are met to within
 * their working tolerance, so up to ftol in their own units, and x lies off
 * the optimum by about as much times the conditioning of the working set.
 * From a start near the solution's size the rounding is far smaller: on
 * small test problems x, objf and lambda agree with an independent solver
 * to about 1e-12 relative. From a far start the rounding of the long steps
 * back stays in x, up to about ftol: on a transport problem of 5 sources
 * and 8 destinations (40 variables, 13 equality rows, optimal amounts
 * below 50; 30 cost matrices, each with a unique optimum) started with every
 * amount at s, every run ended with code 0, and the rows were missed by at
 * most 2.1e-12 (s = 0 or 100), 1.9e-11 (1e3), 1.7e-10 (1e4), 1.7e-9 (1e5)
 * and 5.2e-9 (1e6), x lying 2.9e-12, 2.8e-11, 1.9e-10, 2.0e-9 and 7.0e-9
 * from the optimum. A smaller ftol brings this down: a step long enough
 * for its rounding to reach ftol/100 has A x formed anew and the working
 * set checked, so with ftol = 1e-10 the same starts gave row misses and
 * distances of at most 7.5e-14 (s = 0), 2.6e-12 (100), 2.8e-11 (1e3),
 * 3.0e-11 (1e4) and 8.5e-14 (1e5, 1e6), and with ftol = 1e-12 at most
 * 2.3e-13 from every start.
 * @param n number of variables, >= 1
 * @param nclin number of general constraints, >= 0
 * @param a the constraints, row-major, nclin by tda (not read when nclin = 0)
 * @param tda row stride of a, >= n when nclin > 0
 * @param bl lower bounds, variables then constraints (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param cvec the costs (n); may be null when options->prob = Zor_FP
 * @param x in: the start; out: the final point (n)
 * @param objf out: c'x, or the sum of infeasibilities when infeasible or for Zor_FP
 * @param options the options record, may be null
 * @param comm the communication record, may be null
 * @param fail the error record, may be null
 */
ZOR_API void e04mfc(Integer n, Integer nclin, const double a[], Integer tda, const double bl[],
                    const double bu[], const double cvec[], double x[], double *objf,
                    Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail);

/** @} */

/** @name Minimisation under simple bounds: bookkeeping and factor kernels
 *
 * Common terms of the kernels below. A state word per variable: k >= 1 free,
 * at position k (from 1) of the packed free vectors and of the factors; -1
 * held at its upper bound, -2 at its lower bound, -3 its two bounds coincide,
 * -4 and -5 the held values -1 and -2 tagged as candidates for release. The
 * quasi-Newton matrix over the nfree free variables is L D L' with L unit
 * lower triangular: hesd holds d_1..d_nfree, hesl the strict lower triangle
 * of L by rows, L(r, c) (from 1) at position (r - 1)(r - 2)/2 + c (from 1).
 * Its live length is max(1, nfree(nfree - 1)/2); the arrays have room for
 * max(1, n(n - 1)/2) and n elements. A bound is missing when it is a lower
 * bound at or below -1e10 or an upper bound at or above 1e10 (the size
 * written for a missing bound; the largest finite value and an infinity
 * read the same), or an infinity on its inward side; a bound on its inward
 * side is a bound whatever its size (a lower bound of 2e10, an upper bound
 * of -3e10), and two equal finite bounds fix the variable at their value,
 * 1e10 included. A missing bound is no bound on its side: it holds no
 * variable, cuts no step short and draws no probe. None of the kernels allocates, checks its
 * arguments or reports through an error record.
 * @{ */

/** The kind of bounds of the minimisers under simple bounds. */
typedef Integer Zor_BoundKind;
/** Values of Zor_BoundKind. */
enum {
    Zor_BoundsGiven = 0,       /**< bl[i] and bu[i] as the caller gives them */
    Zor_BoundsNonNegative = 1, /**< 0 and 1e10 for every variable */
    Zor_BoundsCommon = 2,      /**< bl[0] and bu[0] for every variable */
    Zor_BoundsNone = 3,        /**< -1e10 and 1e10 for every variable */
    Zor_BoundsNoneBatch = 4    /**< as Zor_BoundsNone; the objective also returns whole sets of difference values in one call */
};

/**
 * Checks the state words of a warm start against x and the bounds, with the
 * at-bound test |v - b| <= tol (|b| + 1), which a missing bound (see the
 * group's introduction) never passes (nor is x ever outside one); bounds
 * coincide as the classification (e04lby) finds them. x
 * outside a bound by more than the tolerance gives -1 at once. With
 * *status 2 or 3 on entry every word is scanned: a word >= 0 on bounds
 * that lie apart counts its variable free; bounds that coincide make the
 * word -3 (a word >= 0 there turns status 2 into -2, "corrected", and
 * status 3 into -3 at once); a held word needs x on its bound (-2: the
 * lower; -1: the upper; -3 and any other negative value: both). A failed
 * held check gives -3. An accepted scan (2 or 3) further needs the free
 * words to be exactly the positions 1..nfree, each once; otherwise -3. Any
 * other *status on entry is returned unchanged when x is feasible.
 *
 * @param[in] n  the number of variables.
 * @param[in] tol  the relative tolerance of the at-bound test.
 * @param[in] x,bl,bu  n values each: the point and the bounds.
 * @param[out] nfree,nequal  the counts, written when *status ends as 2, 3
 *                           or -2; left alone with -3.
 * @param[in,out] state  n values: the state words.
 * @param[in,out] status  the kind of start on entry; the verdict on return.
 * @param[out] iw  n Integers of scratch.
 */
ZOR_API void e04jbz(Integer n, double tol, const double x[], const double bl[], const double bu[],
                    Integer *nfree, Integer *nequal, Integer state[], Integer *status, Integer iw[]);

/**
 * Before a step along the full-length direction p (zero for held
 * variables): scans i = 0..n-1, skipping |p[i]| < tiny. A variable that
 * moves towards a finite bound it lies within tol (|b| + 1) of is put on it (x[i]
 * := the bound, state -1 or -2, p[i] := 0, *jfix := its former position,
 * *nfree decreased, *cond_limit := 0.01/(eps sqrt(nfree)) (0 for none free),
 * later positions renumbered down by one) and the scan stops, *alpha_max
 * unchanged. Otherwise *jfix = 0 and *alpha_max becomes the largest step
 * that keeps every moving variable inside its bounds (a missing one limits
 * nothing), never more than on entry.
 * Quotients by p[i] are guarded (f06blc).
 *
 * @param[in] n  the number of variables.
 * @param[in,out] nfree  the number of free variables.
 * @param[in,out] alpha_max  the largest step allowed; only lowered.
 * @param[in] tol  the relative tolerance of the at-bound test.
 * @param[in] tiny  components of p below it in size are skipped.
 * @param[in,out] state  n values: the state words.
 * @param[in,out] x  n values: the point.
 * @param[in] bl,bu  n values each: the bounds.
 * @param[in,out] p  n values: the direction.
 * @param[out] jfix  the former position of the variable fixed, or 0.
 * @param[in,out] cond_limit  renewed when a variable is fixed.
 */
ZOR_API void e04jbv(Integer n, Integer *nfree, double *alpha_max, double tol, double tiny,
                    Integer state[], double x[], const double bl[], const double bu[], double p[],
                    Integer *jfix, double *cond_limit);

/**
 * After a step along p: the first free variable (state > 0) within
 * t = tol (|b| + 1) of the bound it moved towards (the upper when p[i] > 0,
 * else the lower; never a missing one) is put on it: x[i] := b, state -1 or -2, *jfix := its
 * former position, *nfree decreased, *cond_limit renewed and later
 * positions renumbered as by e04jbv. *moved = 1 when x[i] moved by at least
 * 10 tol t (the value has to be evaluated again), else 0. None fixed: *jfix
 * = 0.
 *
 * @param[in] n  the number of variables.
 * @param[in] tol  the relative tolerance of the at-bound test.
 * @param[in,out] nfree  the number of free variables.
 * @param[in,out] state  n values: the state words.
 * @param[in,out] x  n values: the point.
 * @param[in] bl,bu  n values each: the bounds.
 * @param[in] p  n values: the direction of the step.
 * @param[out] jfix  the former position of the variable fixed, or 0.
 * @param[in,out] cond_limit  renewed when a variable is fixed.
 * @param[out] moved  1 when the value has to be evaluated again, else 0.
 */
ZOR_API void e04jbs(Integer n, double tol, Integer *nfree, Integer state[], double x[],
                    const double bl[], const double bu[], const double p[], Integer *jfix,
                    double *cond_limit, Integer *moved);

/**
 * Deletes position k (from 1) from factors of order m + 1, leaving the
 * factors of the matrix without row and column k, of order m: L is
 * repacked in place and the rank-one update d_k w w' (w the old column k
 * below the diagonal) is applied by e04kbr. Then hesd[m] and the hesl
 * elements of old row m + 1 are cleared. Deleting the last position
 * (k = m + 1) only clears them. *lhl := max(1, m(m - 1)/2). *fail = 1 when
 * the update breaks down (the factors are then partly updated and the tail
 * is not cleared), else 0. w is scratch of at least m doubles.
 *
 * @param[in] m  the order after the deletion.
 * @param[in] k  the position, 1 <= k <= m + 1.
 * @param[in,out] hesl  the strict lower triangle of L, packed by rows.
 * @param[in,out] hesd  at least m + 1 values: D.
 * @param[out] lhl  max(1, m(m - 1)/2).
 * @param[out] w  at least m doubles of scratch.
 * @param[out] fail  1 when the update breaks down, else 0.
 */
ZOR_API void e04jbu(Integer m, Integer k, double hesl[], double hesd[], Integer *lhl, double w[],
                    Integer *fail);

/**
 * *sum := *sum - a[k-1] b[k-1], then removes position k (from 1) from the
 * packed vectors a and b of length m + 1, later elements moving down by one.
 *
 * @param[in] m  the length after the removal.
 * @param[in] k  the position, from 1.
 * @param[in,out] sum  reduced by a[k-1] b[k-1].
 * @param[in,out] a,b  m + 1 values each; m on return.
 */
ZOR_API void e04jbr(Integer m, Integer k, double *sum, double a[], double b[]);

/**
 * Gathers the free components of g (n): gfree[state[i] - 1] := g[i] for
 * every i with state[i] > 0, and *norm2 := the sum of squares of
 * gfree[0..nfree-1].
 *
 * @param[in] n  the number of variables.
 * @param[in] nfree  the number of free variables.
 * @param[in] state  n values: the state words (positions from 1 for free
 *                   variables).
 * @param[in] g  n values.
 * @param[out] gfree  nfree values.
 * @param[out] norm2  the sum of squares of gfree.
 */
ZOR_API void e04jby(Integer n, Integer nfree, const Integer state[], const double g[],
                    double gfree[], double *norm2);

/**
 * Resets the factors to the identity over nfree free variables:
 * hesd[0..nfree-1] := 1, hesd[nfree..n-1] := 0, the max(1, n(n - 1)/2)
 * elements of hesl := 0, *ratio := 1.
 *
 * @param[in] nfree  the number of free variables.
 * @param[out] hesd  n values.
 * @param[in] n  the number of variables.
 * @param[out] hesl  max(1, n(n - 1)/2) values.
 * @param[out] ratio  1.
 */
ZOR_API void e04jbx(Integer nfree, double hesd[], Integer n, double hesl[], double *ratio);

/**
 * Checks difference intervals: *bad := the number (from 1) of the first i
 * for which x[i] + delta[i] is not above x[i] (a negative or NaN interval,
 * or one below the spacing of x[i]), 0 when there is none; *dmin := the
 * smallest interval among those that pass, never above 1e6.
 *
 * @param[in] n  the number of variables.
 * @param[in] x  n values.
 * @param[in] delta  n values: the intervals.
 * @param[out] dmin  the smallest interval that passes, at most 1e6.
 * @param[out] bad  the first failing number (from 1), or 0.
 */
ZOR_API void e04jbp(Integer n, const double x[], const double delta[], double *dmin, Integer *bad);

/**
 * Prints one report entry of a minimiser under bounds to pf, or hands it
 * to options.print_fun (a monitoring record with n, x, f, g, gpj_norm =
 * gnorm, cond, step, xk_norm = xdiff, and state, iter, nf and
 * local_search from options), printing nothing then. options is the
 * calling minimiser's own copy: its print_level, routine_name, iter, nf,
 * state and local_search (here: a local search has been performed) are
 * read. The iteration line carries iter, nf, f, gnorm, the norm of x,
 * xdiff, step and cond; comm->sol_prt asks for the final solution, and the
 * fullest level and the final solution list x, g and the state of each
 * variable. Output failures are left in pf->error.
 *
 * @param[in] n  the number of variables.
 * @param[in] x  n values: the point.
 * @param[in] f  the objective.
 * @param[in] g  n values: the gradient.
 * @param[in] gnorm  the norm of the projected gradient.
 * @param[in] cond  the condition estimate.
 * @param[in] step  the last step.
 * @param[in] xdiff  the norm of the last change of x.
 * @param[in] options  the calling minimiser's copy (fields read as above).
 * @param[in,out] pf  where the report goes.
 * @param[in,out] comm  handed to print_fun; sol_prt read.
 */
ZOR_API void e04jbh(Integer n, const double x[], double f, const double g[], double gnorm,
                    double cond, double step, double xdiff, Zor_E04_Options options,
                    Zor_PrintFile *pf, Zor_Comm *comm);

/**
 * Rank-one update L D L' := L D L' + alpha z z' of factors of order k; z
 * (k) is overwritten. *fail = 1 when a new diagonal element is not
 * positive or would make the ratio to the old one overflow; the factors
 * are then partly updated. Otherwise *fail = 0.
 *
 * @param[in] k  the order.
 * @param[in] alpha  the factor of the update.
 * @param[in,out] z  k values; overwritten.
 * @param[in,out] hesd  k values: D.
 * @param[in,out] hesl  k(k - 1)/2 values: L, strict lower triangle by rows.
 * @param[out] fail  1 on breakdown, else 0.
 */
ZOR_API void e04kbr(Integer k, double alpha, double z[], double hesd[], double hesl[],
                    Integer *fail);

/**
 * Rank-one downdate L D L' := L D L' - z z' of factors of order k, kept
 * positive definite: the scale 1 - z' B^-1 z is floored at eps, so the
 * downdate never fails (when B - z z' is not positive definite the result
 * is a positive definite matrix near it). z (k) is overwritten; w (k) is
 * scratch.
 *
 * @param[in] k  the order.
 * @param[in,out] z  k values; overwritten.
 * @param[in,out] hesd  k values: D.
 * @param[in,out] hesl  k(k - 1)/2 values: L, strict lower triangle by rows.
 * @param[out] w  k values of scratch.
 */
ZOR_API void e04kbq(Integer k, double z[], double hesd[], double hesl[], double w[]);

/**
 * BFGS update of factors of order k after a step of length alpha along
 * p = -a, where B a = g_old: B := B + y y'/(y's) - g_old g_old'/|g_old'p|
 * with s = alpha p and y = g_new - g_old (packed free vectors, k). gp_old
 * and gp_new are g_old'p and g_new'p. *flag = 0: the step gives no update
 * and the factors are kept as they were: y's <= 0 (or NaN), or y's or
 * |gp_old| below 1/largest real, where the update cannot be formed (as when
 * the step ran along a variable fixed since, which leaves gp_old = -0); 1:
 * updated (the diagonal may then want e04kbz); -1: the update overflows,
 * either before any change (y'y/y's or g_old'g_old/|gp_old| beyond the
 * largest real) or after a failed positive update (factors not positive
 * definite on entry), and the factors may be partly updated. y and u (k)
 * are scratch.
 *
 * @param[in] k  the order.
 * @param[in] alpha  the step length.
 * @param[in] gp_old  g_old'p.
 * @param[in] g_old  k values.
 * @param[in] gp_new  g_new'p.
 * @param[in] g_new  k values.
 * @param[out] y,u  k values each of scratch.
 * @param[in,out] hesd  k values: D.
 * @param[in,out] hesl  k(k - 1)/2 values: L, strict lower triangle by rows.
 * @param[out] flag  0, 1 or -1 as above.
 */
ZOR_API void e04kby(Integer k, double alpha, double gp_old, const double g_old[], double gp_new,
                    const double g_new[], double y[], double u[], double hesd[], double hesl[],
                    Integer *flag);

/**
 * Limits the ratio of the largest to the smallest of d_1..d_k to limit:
 * when the ratio exceeds it, every d_i := d_i^e with e = ln(limit)/ln(ratio)
 * (a d_i of 1 stays 1). *ratio receives the ratio measured before.
 *
 * @param[in] k  the order.
 * @param[in] limit  the largest ratio allowed.
 * @param[in,out] hesd  k values: d_1..d_k.
 * @param[out] ratio  the ratio before the change.
 */
ZOR_API void e04kbz(Integer k, double limit, double hesd[], double *ratio);

/**
 * Checks a diagonal d_1..d_k (k >= 1): *fail = 1 when an element is below
 * eps, or when the smallest is at most 1 and limit times it is below the
 * largest; else *fail = 0 and *ratio = largest/smallest (1 when k = 1).
 * *ratio is 1 on failure.
 *
 * @param[in] hesd  k values: d_1..d_k.
 * @param[in] k  the order, >= 1.
 * @param[in] limit  the largest ratio allowed.
 * @param[out] fail  1 or 0, as above.
 * @param[out] ratio  largest/smallest; 1 on failure.
 */
ZOR_API void e04lbw(const double hesd[], Integer k, double limit, Integer *fail, double *ratio);

/**
 * Admits variable j (from 1) to the free set at position nfree + 1: state,
 * d = 1, *nhesl = max(1, k(k - 1)/2) for the new count k, gf[k-1] :=
 * g[j-1] and *gfnorm2 := gf'gf, *condlim := 0.01/(eps sqrt(k)), then
 * e04kbz with that limit, its ratio in *ratio. Row k of L is taken from
 * hesl as it stands (zeros after a reset or a deletion).
 *
 * @param[in] j  the variable, from 1.
 * @param[in] g  n values: the gradient.
 * @param[in,out] nfree  the number of free variables; raised by 1.
 * @param[in,out] state  the state words; variable j's becomes its new
 *                       position.
 * @param[in,out] gf  the packed free gradient; gf[k-1] set.
 * @param[out] gfnorm2  gf'gf.
 * @param[in,out] hesd  D; d_k = 1, then limited by e04kbz.
 * @param[out] nhesl  max(1, k(k - 1)/2).
 * @param[out] condlim  0.01/(eps sqrt(k)).
 * @param[out] ratio  the ratio of e04kbz.
 */
ZOR_API void e04kbv(Integer j, const double g[], Integer *nfree, Integer state[], double gf[],
                    double *gfnorm2, double hesd[], Integer *nhesl, double *condlim,
                    double *ratio);

/**
 * Compresses two vectors a and b (n) and the packed L of all n variables
 * to the free variables (state > 0), in index order: the free variables
 * are renumbered 1, 2, ... in that order, a_f and b_f receive their
 * components and l_f the elements of L between free variables, packed by
 * rows; *count := the number of elements written to l_f. The outputs may
 * be the inputs themselves.
 *
 * @param[in] n  the number of variables.
 * @param[in,out] state  n values: the free variables renumbered 1, 2, ...
 * @param[in] a,b  n values each.
 * @param[in] l  n(n - 1)/2 values: L of all variables, packed by rows.
 * @param[out] a_f,b_f  the free components; may be a and b.
 * @param[out] l_f  the elements between free variables, packed by rows;
 *                  may be l.
 * @param[out] count  the number of elements written to l_f.
 */
ZOR_API void e04lbx(Integer n, Integer state[], const double a[], const double b[],
                    const double l[], double a_f[], double b_f[], double l_f[], Integer *count);

/**
 * Classifies every variable from scratch with the at-bound test
 * (|b| + 1) tol: x within it of (or beyond) bl moves to bl, state -2; else
 * of bu, to bu, state -1; with bounds that coincide within it the state is
 * -3 and counted in *nequal; the other variables are free, numbered in
 * index order, counted in *nfree. A missing bound (a lower one at or below
 * -1e10, an upper one at or above 1e10, unless the two are equal) holds no
 * variable: it acts as no bound on its side.
 *
 * @param[in] n  the number of variables.
 * @param[in] tol  the relative at-bound tolerance: x[i] is at bound b when
 *                 within (|b| + 1) tol of it or beyond.
 * @param[in,out] x  n values: the point; a variable at a bound is moved
 *                   onto it. A NaN x[i] is at no bound and counts as free.
 * @param[in] bl,bu  n values each: the lower and upper bounds.
 * @param[out] nfree  the number of free variables.
 * @param[out] state  n values: -2 at bl, -1 at bu, -3 equal bounds, else
 *                    the free variable's number 1, 2, ... in index order.
 * @param[out] nequal  the number of variables with state -3.
 */
ZOR_API void e04lby(Integer n, double tol, double x[], const double bl[], const double bu[],
                    Integer *nfree, Integer state[], Integer *nequal);

/**
 * Writes the bounds of an internal bound kind into bl and bu (n): 0 bounds
 * given, nothing changes; 2 non-negative (0 and 1e10); 3 common (bl[0] and
 * bu[0] copied to all); 1, 4 and any other positive kind none (-1e10 and
 * 1e10). *big := 1e10 for kind > 0, unchanged otherwise. The kinds here are
 * numbered differently from Zor_BoundKind.
 *
 * @param[in] n  the number of variables.
 * @param[in] kind  the internal bound kind, as above.
 * @param[in,out] big  1e10 for kind > 0, unchanged otherwise.
 * @param[in,out] bl,bu  n values each: the bounds (bl[0] and bu[0] read for
 *                       kind 3).
 */
ZOR_API void e04lbz(Integer n, Integer kind, double *big, double bl[], double bu[]);

/**
 * Scatters a packed free vector to full length: out[i] := scale a[state[i]
 * - 1] for a free variable, 0 otherwise.
 *
 * @param[in] n  the number of variables.
 * @param[in] state  n values: the state words.
 * @param[in] a  the packed free vector.
 * @param[in] scale  the factor.
 * @param[out] out  n values.
 */
ZOR_API void e04lbv(Integer n, const Integer state[], const double a[], double scale,
                    double out[]);

/**
 * Removes the release tags: every state below -3 is raised by 3; *count :=
 * 0.
 *
 * @param[in] n  the number of variables.
 * @param[out] count  0.
 * @param[in,out] state  n values: the state words.
 */
ZOR_API void e04lbu(Integer n, Integer *count, Integer state[]);

/**
 * Multiplier test on the variables held at a bound (states -1, -2), whose
 * gradient estimates are in g (n): v = -g[i] at an upper, g[i] at a lower
 * bound. Each with v <= tol is tagged (state - 3) and counted in *count;
 * the most negative below -tol is *jmin (from 1). *none = TRUE when none
 * was tagged. A *jmin that e04lbt does not cancel is to be released
 * alone: the tags are removed again and *count is 0. So the outcome is one
 * variable (*jmin > 0), several doubtful candidates (*jmin = 0, tagged,
 * *count > 0), or none.
 *
 * @param[in] n  the number of variables.
 * @param[in] nfree  the number of free variables.
 * @param[in] tol  the tolerance of the test.
 * @param[in,out] state  n values: tagged (state - 3) as above.
 * @param[in] g  n values: the gradient estimates.
 * @param[out] none  TRUE when none was tagged.
 * @param[out] jmin  the most negative below -tol (from 1), or 0.
 * @param[out] count  the number tagged.
 */
ZOR_API void e04kbx(Integer n, Integer nfree, double tol, Integer state[], const double g[],
                    Zor_Boolean *none, Integer *jmin, Integer *count);

/**
 * Significance test of a release: with nfree >= 1 the threshold is the
 * norm of g over the free variables divided by nfree, else tol; *jmin := 0
 * when |best| does not exceed it.
 *
 * @param[in] n  the number of variables.
 * @param[in] nfree  the number of free variables.
 * @param[in] tol  the threshold when nfree is 0.
 * @param[in] state  n values: the state words.
 * @param[in] g  n values: the gradient.
 * @param[in] best  the multiplier of the candidate.
 * @param[in,out] jmin  the candidate; set to 0 when not significant.
 */
ZOR_API void e04lbt(Integer n, Integer nfree, double tol, const Integer state[], const double g[],
                    double best, Integer *jmin);

/**
 * Trial moves of the tagged variables (states -4, -5), in index order: x[i]
 * moves by (|x[i]| + 1) eps^0.25 into the interior and objfun is called
 * (comm->nf and *nf increased, comm->first := FALSE). The first move that
 * gives a value below f is kept and *found := i + 1; otherwise x[i] is put
 * back and the next tagged variable tried; *found = 0 when none lowers f.
 * A negative comm->flag after a call puts x[i] back and returns at once.
 * The tags are removed on every return (*count := 0). gw (n) is scratch
 * passed to objfun as its gradient argument.
 *
 * @param[in] n  the number of variables.
 * @param[out] count  0.
 * @param[in,out] nf  raised by each call of objfun.
 * @param[in] objfun  the caller's objective.
 * @param[in] f  the value at x.
 * @param[in,out] x  n values: the point; the kept move.
 * @param[in,out] state  n values: the tags removed.
 * @param[out] gw  n values of scratch.
 * @param[out] found  the variable moved (from 1), or 0.
 * @param[in,out] comm  handed to objfun; nf, first and flag.
 */
ZOR_API void e04kbw(Integer n, Integer *count, Integer *nf, Zor_ObjFun objfun, double f, double x[],
                    Integer state[], double gw[], Integer *found, Zor_Comm *comm);

/**
 * First probe of a local search about x with value *f: the pattern s (n)
 * steps each free variable towards the side with more room (+1 or -1, 0 for
 * held variables); xt := x + h s with h from *h growing by factors of 5 up
 * to the smallest room (at most 1e6) until f changes by at least
 * (|f| + 1) ftol. With one free variable whose preferred side is too short
 * or uphill the other bound is tried, or the point 1e6 away on that side
 * when the bound is farther (a missing one always). Each point is taken
 * within the bounds (a step to a bound shortened by its rounding). *f and gt (n, objfun's gradient
 * argument) hold the last evaluation, *h its step, *last the number (from
 * 1) of the last free variable; *fail = 0 after a significant change, 5
 * otherwise. comm->nf and *nf count the calls; a negative comm->flag
 * returns at once.
 *
 * @param[in] n  the number of variables.
 * @param[in] nfree  the number of free variables.
 * @param[in] ftol  the relative change that counts.
 * @param[in] x  n values: the point.
 * @param[in] bl,bu  n values each: the bounds.
 * @param[in] state  n values: the state words.
 * @param[in] objfun  the caller's objective.
 * @param[in,out] h  the first step; the step of the last evaluation.
 * @param[in,out] f  the value at x; the last evaluation's.
 * @param[in,out] nf  raised by each call.
 * @param[out] s  n values: the pattern.
 * @param[out] xt  n values: the trial point.
 * @param[out] gt  n values: objfun's gradient argument.
 * @param[out] last  the last free variable (from 1).
 * @param[out] fail  0 or 5.
 * @param[in,out] comm  handed to objfun; nf and flag.
 */
ZOR_API void e04kbu(Integer n, Integer nfree, double ftol, const double x[], const double bl[],
                    const double bu[], const Integer state[], Zor_ObjFun objfun, double *h,
                    double *f, Integer *nf, double s[], double xt[], double gt[], Integer *last,
                    Integer *fail, Zor_Comm *comm);

/**
 * Second pattern direction of a local search, orthogonal over the free
 * variables to the first pattern s (n, in and out): signs alternate and
 * with an odd count the last two share the weights 0.3579 and 0.6421. The
 * room before the finite bounds forward and backward, at most 1e6, picks the
 * sense; *h := min(*h, room) and s := +-h times the direction, *rf and *rb
 * the rooms in units of the new step. *fail = 5 when the larger room is
 * below eps (s then holds the unscaled direction, *h is unchanged and *rf,
 * *rb the rooms in steps of it), else 0. Components of held variables are
 * only scaled.
 *
 * @param[in] n  the number of variables.
 * @param[in] nfree  the number of free variables.
 * @param[in,out] h  the step; lowered to the room.
 * @param[in] bl,bu  n values each: the bounds.
 * @param[in] state  n values: the state words.
 * @param[in] x  n values: the point.
 * @param[in,out] s  n values: the first pattern; the second direction.
 * @param[out] rf,rb  the rooms forward and backward.
 * @param[out] fail  5 or 0.
 */
ZOR_API void e04kbt(Integer n, Integer nfree, double *h, const double bl[], const double bu[],
                    const Integer state[], const double x[], double s[], double *rf, double *rb,
                    Integer *fail);

/**
 * Room along +p (*rf) and -p (*rb) before a free variable reaches a bound,
 * in multiples of p, each at most 1e6; components with |p[i]| < eps are
 * skipped, and a missing bound leaves its side at 1e6 (every bound that is
 * there limits the room, however far). The
 * free components of x are copied to xout (the others are left as they
 * are).
 *
 * @param[in] n  the number of variables.
 * @param[in] x  n values: the point.
 * @param[in] bl,bu  n values each: the bounds.
 * @param[in] state  n values: the state words.
 * @param[in] p  n values: the direction.
 * @param[in,out] xout  n values: the free components of x copied.
 * @param[out] rf,rb  the rooms along +p and -p.
 */
ZOR_API void e04kbs(Integer n, const double x[], const double bl[], const double bu[],
                    const Integer state[], const double p[], double xout[], double *rf,
                    double *rb);

/**
 * Difference intervals for the minimiser under bounds with function values
 * (e04jbc), from function values at and around x: f is evaluated at x and
 * at x +- h e_i with h = 30 sqrt((4|f| + 1) eps); hesd[i] := |f(x + h e_i)
 * + f(x - h e_i) - 2f| / h^2, at least 0.01; g[i] := the central difference;
 * delta[i] := sqrt(6 (4|f| + 1) eps / hesd[i]), the forward interval that
 * balances truncation against cancellation. When the error estimates of the
 * forward differences are too large against g (the largest error above a
 * tenth of twice the largest |g[i]|, or a relative error above 0.1 in the
 * change of f predicted along -g/hesd), the doubtful components of g are
 * formed again once with intervals delta[i]^0.6666.
 *
 * @param[in] n  the number of variables, at least 1.
 * @param[in] objfun  objfun(n, x, objf, g, comm) stores f(x) in *objf (its
 *                    gradient argument is scratch it need not set) and may
 *                    set comm->flag negative to stop.
 * @param[in,out] x  n values: the point, perturbed one element at a time
 *                   and always put back.
 * @param[out] delta  n values: the forward intervals.
 * @param[out] hesd  n values: the second-derivative estimates, at least
 *                   0.01.
 * @param[out] objf  f(x).
 * @param[out] g  n values: the gradient estimates.
 * @param[in,out] comm  the caller's record, or null for a record of the
 *                      routine's own: flag 0 before every call, first TRUE
 *                      until the first call, nf counts the calls (1 + 2n,
 *                      and 2 more for each component formed again).
 * @param[in,out] fail  the error record, or null.
 *
 * Reports under "e04hbc": ZE_INT_ARG_LT (n < 1) and ZE_ALLOC_FAIL with the
 * outputs untouched; ZE_USER_STOP with the flag (also in fail->errnum),
 * with x as given, *objf = f(x) once that is known and the other outputs
 * partly formed; ZE_CANCEL_ERR when the second pass still fails the test
 * above (every output set; another starting point may do better);
 * otherwise success. On a quadratic, g is exact up to rounding errors of
 * about eps |f| / h and hesd holds its second derivatives (or 0.01).
 */
ZOR_API void e04hbc(Integer n, Zor_ObjFun objfun, double x[], double delta[], double hesd[],
                    double *objf, double g[], Zor_Comm *comm, ZorError *fail);

/** The line search of the minimisers under bounds on function values
 * (e04jbq is the library's). */
typedef void (*Zor_BoundLineSearch)(Integer n, Zor_ObjFun objfun, double tolrel, double tolabs, double eta,
                                    double alpha_min, double alpha_max, const double p[], double gtp,
                                    double x[], double *f, double *alpha, double g[], Integer *nfev,
                                    Integer *ls_status, Zor_Comm *comm);

/**
 * Minimises f(x) subject to bl[i] <= x[i] <= bu[i] from function values
 * only: a quasi-Newton method on the free variables, whose gradient is
 * estimated by forward differences, switched to central differences where
 * these are too inaccurate (by their rounding error, or where fifty line
 * searches in a row lowered f by less than a tenth of what the slope of the
 * forward differences predicted, as their truncation error near a minimum
 * makes them do), with a BFGS matrix held as packed factors over
 * the free variables; variables that reach a bound are held there, and held
 * variables whose multiplier estimates show that f falls into the interior
 * are released. A local search about the final point may restart the
 * iteration.
 *
 * Every evaluation lies within the bounds (those that are there, see bl,
 * bu): the preparation, the difference gradient (a forward difference that
 * would leave them becomes a one-sided difference of second order into
 * them, as does a central pair; so for a variable held at its upper
 * bound), the line searches, trial moves off a bound and the local
 * search's probes all stay inside, so objfun may be undefined outside them
 * (sqrt, log or powers of a bounded variable). Batch calls
 * (Zor_BoundsNoneBatch, no bounds) keep their increments +-delta[i]. A
 * success comes only where the quasi-Newton model predicts no decrease of
 * f beyond a thousandth of 1 + |f| (far from a minimum, where f is large
 * because x is, the tests on the scale of 1 + |f| would pass on gradients
 * far from small); otherwise the iteration goes on, or the run ends with
 * ZW_COND_MIN. Nor does it come where the difference gradient of a
 * variable held at a bound says that f falls into the box beyond what the
 * release test lets pass (below -10 sqrt(eps) at a lower bound, above it at
 * an upper one, and beyond the norm of the free gradient over the number of
 * free variables) and no trial move off the bound found a lower value: the
 * run ends with ZW_COND_MIN there. A lower point that the local search
 * finds by more than the tests call significant sends the iteration on from
 * it, however small the gradient there. So does a line search that finds a
 * lower point after one that found none (once a held variable was released
 * or a trial move off a bound found a lower value): the warning of the
 * failed search is withdrawn, the ordinary tests decide the ending again,
 * and ZW_COND_MIN comes only where a search fails anew. A line search
 * that finds no lower point after its fallbacks (central differences, a
 * better conditioned matrix, the identity) ends the run with success where
 * the point meets the convergence tests with the step and the change of f
 * nil: the gradient within their tolerance, no decrease predicted and not a
 * success of the kind checked by going on (see below); elsewhere it ends
 * with ZW_COND_MIN. So a run that comes to the minimum in a long step (from
 * a start beyond its bounds, say) ends there with code 0. The quasi-Newton
 * factors are updated only while the norm of the free gradient is at least
 * 10 optim_tol; where 20 passes in a row take a step without an update and
 * do not converge, the factors left so steer the steps back and forth across
 * a valley while f falls by a few roundings a pass, and from then on the
 * updates are made whatever the size of the gradient: Penalty I (n = 10)
 * from (1, 2, ..., 10) and Penalty II (n = 4) from 0.5 in every variable,
 * under upper bounds on every other variable that cut off their minima,
 * ended with ZW_TOO_MANY_ITER 2e-11 and 7e-11 above the bounded minimum
 * and now end with code 0 at it (4597 and 1751 calls). A variable whose
 * box is narrower than the at-bound tolerance sqrt(eps) (|b| + 1) is held
 * at one end of it as if fixed; before a success the other end is tried,
 * and where f is lower there by more than 100 eps (1 + |f|) the variable
 * stays there and the iteration goes on from it (so variables in small
 * units, whose boxes fall below that tolerance, still reach the minimum).
 *
 * Reading the outcome. The tests compare the change of f and the
 * difference gradient with 1 + |f|: where f near the minimum is far below
 * 1 they are in effect absolute, and a success can come where f is still
 * well above its minimum. A success with a gradient above
 * optim_tol (1 + |f|) where sum |g_i x_i| over the free variables is at
 * least |f|/100, or with sum |g_i x_i| above 1 + |f| (large variables), is
 * checked by going on: the iteration continues with such successes refused
 * for as many iterations again as it took to come there (at least 50). The
 * success stands, at the lower point reached, where f fell by less than
 * (1 + |f|)(eps + optim_tol^2) an added iteration on average, whether the
 * check ran its count or the iteration ended earlier with ZW_COND_MIN or
 * ZW_TOO_MANY_ITER; where f fell by more, that ending stands, and past the
 * count the run goes on to max_iter, ending with code 0 only at a success
 * with a gradient below optim_tol (1 + |f|). Runs whose successes are not
 * of that kind are unchanged by the check.
 * Measured with the defaults and no bounds, f a sum of squares: Osborne 1
 * (33 residuals, 5 variables, minimum 5.4649e-5) from ten times its usual
 * start came to a success at f = 7.925e-5 with |g| = 4.4e-6 after 106
 * iterations, which the check refused: it ends with ZW_TOO_MANY_ITER after
 * 250 iterations there; Watson (n = 12) ends with code 0 at 1.53e-8 with
 * |g| = 1.2e-8 (minimum 4.72e-10), a gradient below the check's. So
 * read a success, ZW_COND_MIN and ZW_LOCAL_SEARCH alike by |g| against
 * |f|, with x in units of about 1 (g is a difference estimate). An
 * objective whose minimum is far below 1 is best scaled up by the caller:
 * multiply f by a constant c that makes c f about 1 near the minimum. The
 * tests are then relative to f. With c = 1/minimum the two runs above
 * ended with ZW_TOO_MANY_ITER, Osborne 1 with |g| = 5.6e2 at c f = 1.45
 * and Watson at its minimum (c f = 1.00001, f = 4.7224e-10) with |g| =
 * 2.6e2, while runs that reach a minimum (Osborne 1 from its usual start,
 * Watson with n = 6 and 9, Penalty II with n = 10) ended with ZW_COND_MIN
 * or code 0 at it, with |g| at most 2.3e-3 at c f about 1. With c = 1/f of
 * the first result, Osborne 1 ended with ZW_TOO_MANY_ITER again (|g| =
 * 5.9e2 at c f = 1.00004) and Watson with ZW_COND_MIN at 2.77e-9.
 * Unscaled, Watson (n = 9) ends with code 0 at its minimum, 1.39976e-6,
 * after a line search there found no lower point.
 *
 * Flat ground. Where a success would come at a point where f does not see
 * a variable over its own scale (the difference gradient times |x_j| + 1
 * within eps (1 + |f|); free, or held at a bound) that the run carried from
 * its start (more than a thousandth of |x_j| + 1; where that gradient is
 * exactly 0 while another variable's is not, as a term at its minimiser
 * gives, more than |x_j| + 1 at the start), and f does not change beyond
 * 4 eps |f| a thousandth of |x_j| + 1 away on either side within the bounds
 * (one or two calls), f is looked at between the start and x: along the line
 * from the start to x and along that variable alone (where f is flat in
 * every free variable, along the one carried farthest against its size at
 * the start alone), at 1/2, 1/4, ..., 2^-13 of the way from the start, at
 * the start and at 3/4 and 7/8 of the way (up to 16 calls each). A point lower than f by more than a thousandth
 * of 1 + |f| starts the run afresh from there (the variables classified
 * against the bounds again, the matrix the identity, forward differences;
 * at most three times, after which such a point ends with ZW_COND_MIN); a
 * point lower by more than the rounding of f ends the run with ZW_COND_MIN;
 * where nothing lower lies there (a flat-bottomed minimum, beside free
 * variables that f sees or not), the success stands. Gulf's fit (More, Garbow and Hillstrom's
 * problem 11) with x2 >= 27.6 from (5, 2.5, 0.15), x2 outside its bound:
 * the first step from the identity lands where the exponentials vanish
 * (f = 0.0385, every difference exactly 0), where the run ended with
 * success after one iteration; it now goes on to the bounded minimum
 * 2.17296e-7 (272 calls).
 *
 * Slopes the tests cannot see. Where some |x_i| is 2^16 or more in the
 * units the run works in (see The units of x: where no unit brought the
 * sizes down, as about a large offset), a success also looks along each
 * variable (free, or held at a bound where its
 * gradient says f falls into the box) whose gradient times its scale (the
 * width of its box where it has two bounds, else the larger of |x_j| + 1
 * and the largest |x_i|) exceeds a thousandth s of 1 + |f|: the tests weigh
 * the gradient against absolute terms and pass a small slope of a large
 * variable that still moves f far across its scale (nor release it from a
 * bound), while the matrix, whose curvature along it was never learned,
 * predicts no decrease. f is evaluated 2 s / |g_j| away along x_j alone
 * (at the bound where that is nearer), downhill and, for a free variable
 * where f is not lower there by more than s, uphill (a slope of
 * differences this small can carry the wrong sign); along a parabola f
 * falls by more than s exactly where it is lower there by more than s. A
 * free variable whose difference gradient is exactly 0 (intervals too
 * short to change f beside variables of such size) is looked at a
 * thousandth of its scale away on either side. Where f is lower by more
 * than s, the step is doubled while f falls and f taken at the lowest
 * point of the parabola through the last three points, and the run starts
 * afresh from the lowest point found, as from flat ground (at most three
 * times, after which such a point ends with ZW_COND_MIN). Where f is lower
 * on neither side of two or more free variables (up to eight), f is taken
 * once more for each pair of them and once at the lowest point of the
 * quadratic in them through those values (a decrease may need them to move
 * together); f lower there by more than s is ground to go on from as well.
 * A success that a check of a loose success lets stand (see above) is
 * looked at so too, and lower ground there ends the run with ZW_COND_MIN.
 * A convex quadratic n = 3 whose variables' scales lie 1e6 apart, x_3 about
 * an offset of -1000, in units 2^16 to 2^30 (a box 8.5e8 wide for x_1 at
 * 2^20, its curvature 1.6e-15), from a vertex and from the box's centre
 * (x_1 and x_3 correlated 0.97), ended with code 0 1.5 to 3.5 above its
 * minimum in 28 of 52 runs of both minimisers; now in none: 17 end at the
 * minimum, the others with ZW_COND_MIN (or, as before, e04jbc at 2^26
 * and beyond with ZW_TOO_MANY_ITER or ZE_FD_INT, whose difference
 * intervals cannot change x_2 there).
 *
 * The units of x. Some of the run's terms are absolute in x: the intervals a
 * cold start prepares (the first step 30 sqrt((4|f| + 1) eps), no interval
 * above sqrt(600 (4|f| + 1) eps), curvatures raised to 0.01), a variable on
 * a bound within sqrt(eps)(|b| + 1), updates only while the gradient exceeds
 * 10 optim_tol (until the run stalls below it, see above). Where the
 * variables are large and f changes over their own size, differences over
 * such intervals see only the rounding of f and the updates stop long
 * before a minimum. There the run works in z = x / u, u a
 * power of two (at most 2^100): where the sizes of the variables (the
 * largest of |x_i| and of its bounds that are there; those not 0) lie within
 * 2^20 of each other, the largest of |x_i| and of the bounds that keep a
 * variable away from 0 (a box [5e4, 7e4], a lower bound 2e5) is 2^16 or
 * more, the gradient at x is below 1e7 optim_tol (1.49 by default) and
 * sum |g_i x_i| is at most 1e3 (1 + |f|), u brings that size into
 * [1/2, 1); where the sizes spread farther, each variable takes a unit of
 * its own by the same rule (its own size, bounds, gradient element and
 * |g_i x_i|), the others 1. The gradient at x is estimated for this by
 * forward differences over steps sqrt(eps) (|x_i| + 1) within the bounds
 * (n + 1 calls, counted in comm->nf only; an element within the rounding of
 * f is left out, and gives no unit of its own), unless a warm start
 * supplies it. The problem is the same (a power of two scales exactly, and
 * every evaluation is at x = u z); the preparation, the iteration and its
 * absolute terms work in z. Intervals of the caller's or of a warm start
 * are taken in x (a caller's stay as given; ones that do not change x end
 * the run with ZE_FD_INT before anything is evaluated, in x), and the
 * reports, x, g, delta and the factors on exit (D / u^2 and L(r, c) u_c /
 * u_r over the positions of the free variables) are in x; a step_max of
 * the caller's is a length in x (divided by the largest unit in z), the
 * default one in z. So a problem whose variables are those of another times
 * 2^k, bounds, start and step_max alike, takes the other's run where both
 * lie beyond the limit, bit for bit in its own units: a convex quadratic of
 * 5 variables (condition 11) in units 2^k ended with code 0 up to 1.2e-6
 * above its minimum at k = 18 to 22 and with ZW_TOO_MANY_ITER or ZE_FD_INT
 * beyond; it now ends at the minimum after 8 iterations for every k from
 * 14 up (8 at k = 0).
 *
 * Large variables about an offset. Where f changes over a small part of x
 * (f = ((x - c - 1000)/1000)^2 from x = c, sum |g_i x_i| = 2e7 against f =
 * 1 at c = 1e10), the run stays in x and its intervals are absolute: where
 * they do not change x_i, |x_i| of 4.7e9 sqrt(4|f| + 1) or more (from half
 * that, by where x_i lies between powers of two; so x_i = 1e10 at f = 1),
 * the run ends with ZE_FD_INT before any iteration, x unchanged: at c = 1e10
 * and 1e12 so. With intervals of the caller's own, options.delta = 1e-12 c,
 * and linesearch_tol 0.5 the run ends at the minimum c + 1000 (with
 * linesearch_tol 0, the default for n = 1, each line search resolves steps
 * only to about 3e-8 ||x||, and at c = 1e12 the run ends with
 * ZW_LOCAL_SEARCH where it started). Variables shifted to the size over
 * which f changes (x_i - c_i) need neither.
 *
 * @param[in] n  the number of variables, >= 1.
 * @param[in] objfun  objfun(n, x, objf, g, comm) stores f(x) in *objf; its
 *                    g is scratch it need not set, except with
 *                    Zor_BoundsNoneBatch, where it is called with
 *                    comm->flag 3 and g holding n increments h_i (all
 *                    +delta[i], or all -delta[i]) and returns in g[i] the
 *                    value f(x + h_i e_i) (*objf is then ignored). Setting
 *                    comm->flag negative stops the run.
 * @param[in] bound  the Zor_BoundKind: Zor_BoundsGiven, Zor_BoundsCommon,
 *                   Zor_BoundsNonNegative, Zor_BoundsNone or
 *                   Zor_BoundsNoneBatch.
 * @param[in,out] bl,bu  n values each: the lower and upper bounds. Read
 *                       as given with Zor_BoundsGiven, bl[0] and bu[0] for
 *                       every variable with Zor_BoundsCommon, ignored by
 *                       the other kinds; every kind but Zor_BoundsGiven
 *                       writes the bounds used (a missing bound as 1e10 in
 *                       size) into all n elements. A bound is missing
 *                       where it is a lower bound bl[i] <= -1e10 or an
 *                       upper bound bu[i] >= 1e10 (the largest finite
 *                       value and an infinity read the same) and the two
 *                       are not equal; a bound on its inward side is a
 *                       bound whatever its size (bl[i] = 2e10 holds x[i] >=
 *                       2e10, bl[i] = bu[i] = 1e10 fixes x[i] there). A
 *                       missing bound acts as no bound on its side.
 * @param[in,out] x  n values: the start; on exit the final point (moved
 *                   onto a bound it lay within sqrt(eps)(|b| + 1) of or
 *                   beyond).
 * @param[in,out] objf  on exit f at the final x; on entry f at x for
 *                      Zor_Init_All.
 * @param[in,out] g  n values: on exit the difference gradient (held
 *                   variables as last estimated, 0 for those with equal
 *                   bounds); on entry the gradient for Zor_Init_All.
 * @param[in,out] options  the options record, or null for defaults:
 *                         optim_tol (10 sqrt(eps), eps <= v < 1),
 *                         linesearch_tol (0.5, 0 for n = 1; 0 <= v < 1),
 *                         f_est (not set), step_max (1e5; at least the
 *                         optim_tol in force), max_iter (50 n; >= 0),
 *                         init_state (Zor_Init_None; Zor_Init_All with
 *                         objf, g and the arrays of a previous run,
 *                         Zor_Init_H_S with its arrays only), local_search
 *                         (TRUE), print_level (Zor_Soln_Iter; Zor_NoPrint,
 *                         Zor_Soln, Zor_Iter, Zor_Soln_Iter or
 *                         Zor_Soln_Iter_Full), outfile ("e04jbce.r"), list
 *                         (TRUE), print_fun. The arrays: delta (n
 *                         difference intervals, one per variable), hesl
 *                         (max(1, n(n-1)/2) values: the strict lower
 *                         triangle of the unit factor L of the quasi-Newton
 *                         matrix over the free variables, packed by rows),
 *                         hesd (n values: its diagonal factor D over the
 *                         free variables) and state (n values: -1 at bu,
 *                         -2 at bl, -3 equal bounds, else the free
 *                         variable's number 1, 2, ... in index order); on
 *                         exit they describe the final point, and a warm
 *                         start reads them as a previous run left them.
 *                         They are the caller's when set, else attached by
 *                         the library (freed by e04xzc; a later cold start
 *                         releases and renews them). On a cold start with
 *                         the library's delta, the intervals, the Hessian
 *                         diagonal, f and g are first prepared as e04hbc
 *                         prepares them, within the bounds (x first moved
 *                         onto any bound it lies beyond; where x[i] +- h
 *                         does not fit, the pair x[i] + s, x[i] + 2s towards
 *                         the side with more room, |s| = h or half that
 *                         room, gives a one-sided second difference and
 *                         gradient; a variable with equal bounds is not
 *                         moved: gradient 0, diagonal 0.01; where the
 *                         first step h exceeds a variable's scale
 *                         |x[i]| + 1 and the differences then fail the
 *                         accuracy test or meet a value that is not finite,
 *                         as at a start moved onto a steep slope with f
 *                         near 1e92, they are formed once more from steps
 *                         30 sqrt(eps) (|x[i]| + 1) before ZE_CANCEL_ERR
 *                         is reported), its failures
 *                         reported as e04hbc's (its calls count in comm->nf
 *                         only). The iteration goes on from the prepared f,
 *                         g and diagonal; where x was moved onto a bound,
 *                         from the identity in place of the diagonal (as
 *                         from any start found outside the bounds), unless
 *                         f is steep there, |g| > 10 (1 + |f|) (or f or g
 *                         not finite), where the identity's first step
 *                         would run along -g as far as step_max lets it
 *                         and the diagonal is kept. Measured with
 *                         max_iter 2000: Biggs' EXP6 fit from (1, 2, 1, 1,
 *                         1, 1) beyond an upper bound 0.89 on x5 (and
 *                         3.59, 2.69 on x1, x3) ends with code 0 at the
 *                         bounded minimum 1.0799430e-5, where the prepared
 *                         diagonal led into another valley
 *                         (ZW_TOO_MANY_ITER at 0.181); Penalty II (n = 10)
 *                         from 50 in every variable beyond upper bounds on
 *                         every other one ends within 1e-11 of its bounded
 *                         minimum 1.19392084e-3 (ZW_TOO_MANY_ITER; from the
 *                         diagonal 4e-7 above it). On exit iter and
 *                         nf hold the iterations and the evaluations of the
 *                         iteration.
 * @param[in,out] comm  handed to objfun. During the run comm->work holds
 *                      the library's workspace and comm->iwork[0] the
 *                      purpose of the call (0 a plain value, -1 a
 *                      line-search trial, -2 a difference pass over the
 *                      free variables, -3 over the held ones, -4 the
 *                      backward pass of central differences, -5 a trial
 *                      point of a release or the local search),
 *                      comm->iwork[1] the 0-based index perturbed in a
 *                      single difference call.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Reports under "e04jbc", checks in this order: ZE_INT_ARG_LT (n < 1);
 * ZE_BAD_PARAM "bound"; ZE_BOUND with (i + 1, i) for the first pair with
 * bl[i] > bu[i] or a NaN (Zor_BoundsGiven; element 0 only for
 * Zor_BoundsCommon); ZE_OPT_NOT_INIT; ZE_BAD_PARAM "options.init_state"
 * (Zor_Init_F_G_H included); ZE_NO_MEM (a warm start without all four
 * arrays); ZE_BAD_PARAM "options.print_level"; ZE_INVALID_INT_RANGE_1
 * (max_iter); ZE_INVALID_REAL_RANGE_EF (optim_tol); _FF (linesearch_tol);
 * ZE_2_REAL_ARG_LT (step_max); ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE
 * (outfile). Every such failure leaves x, objf, g and the arrays alone.
 * ZE_ALLOC_FAIL. A failure of e04hbc is reported with its code and text
 * (ZE_CANCEL_ERR, ZE_USER_STOP) and the iteration does not run. Then, in
 * this order: ZE_FD_INT (an interval in delta that does not change its
 * variable, named by number and element: a caller's interval, or on a
 * cold start with the library's delta one that e04hbc estimated; the
 * latter happens where f at x is so large (1e19 and more, for instance)
 * that e04hbc's first step, 30 sqrt((4|f| + 1) eps), far exceeds the scale
 * of x and the curvature it meets makes the interval vanish; nothing is
 * iterated, x is unchanged, *objf and g hold e04hbc's f and gradient at x
 * and options.delta its intervals; a start with a smaller f, or intervals
 * of the caller's own, avoids it; it comes too where x_i is so large that
 * the library's intervals cannot change it, see Large variables about an
 * offset), ZE_HESD
 * (a supplied diagonal with an element below eps or too ill-conditioned:
 * its smallest element at most 1 and its largest more than 0.01/(eps
 * sqrt(nfree)) times that; a warm start from the arrays of a run of this
 * routine passes. A cold start with the library's delta checks the
 * diagonal e04hbc estimated alike and ends so before any iteration, x
 * unchanged, *objf and g e04hbc's values at x, where the curvatures it
 * finds differ that much: f = 1e11 x_1^4 + x_2 from (1, 0) in [-10, 10]^2
 * (estimates 1.2e12 and the floor 0.01) so, 1e10 x_1^4 + x_2 not. Where f
 * is large the first step 30 sqrt((4|f| + 1) eps) is long (2e5 at f =
 * 1e23) and a term of higher order than two makes its estimate huge, so
 * large f at the start ends so often; f scaled down, or intervals of the
 * caller's own, which start the iteration from the identity, avoid it), ZE_USER_STOP (errnum the flag; x the last accepted
 * point, *objf its value), ZW_TOO_MANY_ITER, ZW_COND_MIN (no lower point
 * although the conditions for a minimum are not all met; also in place of
 * success or of ZW_LOCAL_SEARCH when f at the final x is not finite, *objf
 * then that value, and in place of success where the model still predicts
 * a decrease beyond a thousandth of 1 + |f|, where a held variable's
 * gradient points into the box and no trial move found a lower value, or
 * on flat ground that is no minimum, see Flat ground),
 * ZE_CHOLESKY_OVERFLOW (an
 * update of the quasi-Newton factors would overflow; a step whose update
 * cannot be formed is only skipped), ZW_LOCAL_SEARCH (the local search
 * found no significant change at a finite f), ZE_ALLOC_FAIL; a
 * failure of the report file; else
 * success. Warnings leave a usable x, *objf and g (unless *objf is not
 * finite).
 */
ZOR_API void e04jbc(Integer n, Zor_ObjFun objfun, Zor_BoundKind bound, double bl[], double bu[], double x[],
                    double *objf, double g[], Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail);

/**
 * The difference gradient of e04jbc's iteration. The variables differenced
 * are those held at a bound (states -1, -2) when comm->iwork[0] is -3 on
 * entry, else the free ones. A non-zero comm->flag on entry becomes 3: each
 * set of values is then one call (*nfev and comm->nf increased by n), else
 * one call per variable (comm->iwork[1] the index, x put back after each;
 * comm->work is the gradient argument). *mode: 1 central differences; 0
 * forward, switched to central (*mode := 1) when the largest error estimate
 * (6|f| + 3) eps/delta[i] + eps exceeds a tenth of the largest |g[i]|; -1
 * forward only; 2 central reusing the forward values in fplus (then 1).
 * The backward pass sets comm->iwork[0] to -4. fplus, fminus (n) hold the
 * values; g (n) receives the differences of the selected variables. A
 * negative comm->flag after a call returns at once.
 *
 * @param[in] n  the number of variables.
 * @param[in] state  n values: the state words.
 * @param[in] f  the value at x (only read).
 * @param[in,out] x  n values: the point, put back after each call.
 * @param[in] delta  n values: the intervals.
 * @param[in] objfun  the caller's objective.
 * @param[in,out] mode  as above.
 * @param[in,out] nfev  raised by the calls.
 * @param[in,out] g  n values: the differences of the selected variables.
 * @param[in,out] fplus,fminus  n values each: the function values.
 * @param[in,out] comm  flag, nf, iwork and work as above.
 */
ZOR_API void e04jbn(Integer n, const Integer state[], double *f, double x[], const double delta[],
                    Zor_ObjFun objfun, Integer *mode, Integer *nfev, double g[], double fplus[], double fminus[],
                    Zor_Comm *comm);

/**
 * The line search of the minimisers under bounds on function values: the
 * safeguarded univariate minimiser e04abz, driven from x along p with
 * (tolrel, tolabs, eta, alpha_min, alpha_max), the slope gtp and the first
 * trial *alpha. Trial points x + t p, never with t beyond alpha_max (so
 * within the bounds when x + alpha_max p is), go into comm->work[0..n-1]
 * and the gradient argument is comm->work[n..2n-1] (comm->flag 0 before
 * each call,
 * comm->nf increased, comm->first FALSE after). *nfev := the calls made.
 * *ls_status = 2 on success (x, *f and *alpha at the best step), 3
 * otherwise (x, *f unchanged), also after a stop request (negative
 * comm->flag). g is not used.
 *
 * @param[in] n  the number of variables.
 * @param[in] objfun  the caller's objective.
 * @param[in] tolrel,tolabs,eta,alpha_min,alpha_max  the settings of e04abz.
 * @param[in] p  n values: the direction.
 * @param[in] gtp  the slope at x.
 * @param[in,out] x  n values: the best point on success.
 * @param[in,out] f  the value at x.
 * @param[in,out] alpha  the first trial; the best step on success.
 * @param[in] g  not used.
 * @param[out] nfev  the calls made.
 * @param[out] ls_status  2 success, 3 otherwise.
 * @param[in,out] comm  work, flag, nf and first as above.
 */
ZOR_API void e04jbq(Integer n, Zor_ObjFun objfun, double tolrel, double tolabs, double eta, double alpha_min,
                    double alpha_max, const double p[], double gtp, double x[], double *f, double *alpha,
                    double g[], Integer *nfev, Integer *ls_status, Zor_Comm *comm);

/**
 * The iteration of e04jbc, with its options already decided: start
 * (Zor_Init_None, Zor_Init_F_G_H with *objf, g and the Hessian diagonal in
 * hesd known, Zor_Init_All or Zor_Init_H_S), linesearch (e04jbq), bound the
 * internal kind (0 given, 1 none, 2 non-negative, 3 common, 4 none with
 * batch values), the arrays as for e04jbc. options is the driver's own copy:
 * iter and nf receive the counts, local_search serves as the flag that a
 * local search was made, and it is passed to e04jbh for the reports on pf.
 * comm->work and comm->iwork address the run's workspace of 9n doubles and
 * two Integers while it runs (null afterwards). *status: 0 or ZE_FD_INT
 * (msg, of 512 characters, holds the text), ZE_HESD, ZE_USER_STOP,
 * ZW_TOO_MANY_ITER, ZW_COND_MIN (also in place of 0 or ZW_LOCAL_SEARCH
 * when the final f is not finite), ZE_CHOLESKY_OVERFLOW, ZW_LOCAL_SEARCH,
 * ZE_ALLOC_FAIL; the first two and the allocation failure print nothing.
 * Successes are checked as e04jbc describes: a loose one by going on, the
 * other end of a box narrower than the at-bound tolerance, and flat ground
 * (which may start the run afresh from lower ground; the start of the run
 * is kept in n doubles of the routine's own).
 *
 * @param[in] n  the number of variables.
 * @param[in] objfun  the caller's objective.
 * @param[in] print_level,local_search,max_iter,linesearch_tol,optim_tol,step_max,f_est
 *            the options of e04jbc.
 * @param[in] start  Zor_Init_None, Zor_Init_F_G_H (with *objf, g and the
 *                   Hessian diagonal in hesd known), Zor_Init_All or
 *                   Zor_Init_H_S.
 * @param[in] linesearch  e04jbq.
 * @param[in,out] delta  n values: the difference intervals, as for e04jbc.
 * @param[in] bound  the internal kind: 0 given, 1 none, 2 non-negative, 3
 *                   common, 4 none with batch values.
 * @param[in,out] bl,bu,x,hesl,hesd,state,objf,g  as for e04jbc.
 * @param[in,out] options  the driver's own copy: iter, nf and local_search
 *                         as above.
 * @param[in,out] pf  where the reports go.
 * @param[in,out] comm  handed to objfun; work and iwork as above.
 * @param[out] msg  512 characters: the text of ZE_FD_INT.
 * @param[out] status  the outcome, as above.
 */
ZOR_API void e04jbg(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level, Zor_Boolean local_search,
                    Zor_InitState start, Zor_BoundLineSearch linesearch, Integer max_iter, double linesearch_tol,
                    double optim_tol, double step_max, double f_est, double delta[], Integer bound, double bl[],
                    double bu[], double x[], double hesl[], double hesd[], Integer state[], double *objf,
                    double g[], Zor_E04_Options *options, Zor_PrintFile *pf, Zor_Comm *comm, char msg[],
                    Integer *status);

/**
 * The local search of e04jbc's iteration about the final point x (value
 * *f): a probe along a pattern of unit steps of all free variables, a
 * second pattern orthogonal to it, and the line back through x, each with a
 * line search. A point lower than *f moves x there (f, g, gf, *gnorm2 and
 * the factors follow; *status := 0) and *done = FALSE asks the iteration to
 * resume with the direction left in p (always where the new point is lower
 * by more than (1 + |f|)(eps + tol2), however small the gradient there);
 * otherwise *done = TRUE and x stays.
 * No significant change of f within the room: *status := ZW_LOCAL_SEARCH.
 * A stop request: ZE_USER_STOP, *done TRUE. tol2 is the square of the
 * iteration's tolerance, rel_tol the multiplier test's (10 sqrt(eps)), tiny
 * the smallest gradient norm squared worth resuming for (1e-4 eps),
 * sqrt_sigma the probing step. work is the iteration's workspace (also
 * comm->work); the other arguments are the iteration's quantities.
 *
 * @param[in] n  the number of variables.
 * @param[in,out] nfree  the number of free variables.
 * @param[in] bound  the internal bound kind.
 * @param[in] delta  n values: the difference intervals.
 * @param[in] tol2,rel_tol,tiny,sqrt_sigma  as above.
 * @param[in] step_max  the largest step.
 * @param[in] objfun  the caller's objective.
 * @param[in] linesearch  the line search.
 * @param[in,out] x  n values: the point; moved to a lower point.
 * @param[in] bl,bu  n values each: the bounds.
 * @param[in,out] f  the value at x.
 * @param[in,out] state  n values: the state words.
 * @param[in,out] g  n values: the gradient.
 * @param[in,out] gnorm2  the squared norm of the free gradient.
 * @param[in,out] mode  the difference mode of e04jbn.
 * @param[in,out] gf  the packed free gradient.
 * @param[in,out] alpha  the step.
 * @param[in,out] p  n values: the direction left for the iteration.
 * @param[in,out] hesl,lhl,hesd,cond_limit  the factors and their bounds.
 * @param[in,out] nfev  raised by the calls.
 * @param[in,out] ls_count  the line searches made.
 * @param[out] status  0, ZW_LOCAL_SEARCH or ZE_USER_STOP.
 * @param[out] done  TRUE: the iteration ends.
 * @param[in,out] work  the iteration's workspace (also comm->work).
 * @param[in,out] comm  handed to objfun.
 */
ZOR_API void e04jbm(Integer n, Integer *nfree, Integer bound, const double delta[], double tol2, double rel_tol,
                    double tiny, double step_max, double sqrt_sigma, Zor_ObjFun objfun,
                    Zor_BoundLineSearch linesearch, double x[], const double bl[], const double bu[], double *f,
                    Integer state[], double g[], double *gnorm2, Integer *mode, double gf[], double *alpha,
                    double p[], double hesl[], Integer *lhl, double hesd[], double *cond_limit, Integer *nfev,
                    Integer *ls_count, Integer *status, Zor_Boolean *done, double work[], Zor_Comm *comm);

/** @} */

/** @name The minimiser under simple bounds with first derivatives
 * @{ */

/**
 * Checks at x (n, not changed) the gradient that objfun returns against
 * forward differences of f along the two fixed directions of e04hcz,
 * u (orthogonal to the sequence; zero for n = 1) and v (components in
 * (0.1, 1)), with step h = sqrt(eps): a direction passes at once when
 * (D - g.d)^2 < h (1 + (g.d)^2), D = (f(x + h d) - f(x))/h. D carries a
 * truncation error (h/2 times the curvature of f along d) and f's noise
 * over h, which this test does not allow for: the rounding of f, about
 * eps |f| / h where f is a sum of a few terms, but far more where a small
 * f is formed from large data (a sum of squares near a least-squares fit
 * of data 1e8 carries the data's rounding, 1e-8 |f| and more) or comes
 * from an iterative model. So a direction that fails the test, or passes
 * it while eps |f| / h exceeds its allowance sqrt(h (1 + (g.d)^2)) (a pass
 * there may be chance), is confirmed, and a gradient is refused only where
 * the differences show it wrong beyond their own error:
 * - f is evaluated at seven points x + k a along d, a = fl(x + t d) - x,
 *   k = -3..3 (a table of spacing t; the first at t = h, its point x + h d
 *   reused); f's noise along d is measured from the differences of the
 *   seven values (More and Wild's estimate of computational noise, at
 *   least eps |f|), and the slope error by central differences of orders 2
 *   and 4 of f less the caller's linear model g.(k a), with the truncation
 *   taken from the change to the next order;
 * - a table shows an error where that slope error exceeds the allowance,
 *   four times the noise's effect, twice the truncation, the rounding of
 *   g.(k a), and the rounding the caller's slope carries where it is
 *   formed from the terms whose rounding is f's noise (for f = |r|^2 and
 *   g = 2 J'r: 2 |J d| dr, dr = sqrt(f + e) - sqrt(f) the rounding of r
 *   that gives f its noise e, |J d| = sqrt(f''/2); four times that); the
 *   error is reported once a second table at 7/5 or 5/7 of the spacing
 *   shows it too. A table shows agreement where the slope error is within
 *   the allowance once the error of the differences is counted, and that
 *   error is itself within the allowance;
 * - otherwise the next table balances f's noise against the truncation:
 *   a longer step where the noise dominates (the one where it falls to a
 *   quarter of the allowance; first within a tenth of each variable's
 *   size; planned once more from a longer table whose noise stands 64
 *   times above that of the table it was planned from, as where f is
 *   constant over cells of a few ulps of x and noisy between them), a
 *   shorter one where the truncation does (where the measured
 *   truncation, falling as t^p, meets the noise); where the first table's
 *   scatter stands 16 times above f's rounding, one at an eighth of its
 *   spacing first tells noise from a feature of f that narrow. Six tables
 *   at most, and only steps whose predicted error could settle the slope;
 *   where none can, the direction is not settled, which is no error.
 * Variables of very different sizes (an amplitude of 1e12 beside a rate
 * of 0.7), where no step moves the large ones past their rounding within
 * the scale of the small ones, are confirmed in two parts, each with half
 * the allowance. So one rule holds at every size of f: a slope error that
 * the differences show above f's noise and their truncation by more than
 * the allowance is reported, and a right gradient is not. Measured on
 * least-squares fits (exponential, logistic in seconds, rational, linear,
 * coupled) with data 1 to 1e13 and residual noise 0 to 1e-8 at a start,
 * the solution, halfway and one unit away: no right gradient reported,
 * and every wrong one (an element 1 % or 10 % off, of the wrong sign, two
 * columns swapped) reported whose error along a tested direction is eight
 * allowances or more and 16 times both what the rounding of the residuals
 * moves g.d by and what any difference of f resolves against its noise
 * there (1695 of the 2304 wrong ones); 20 calls a check on average there.
 * Features of f narrower than the step a verdict was taken at are not
 * resolved; an error hidden by f's noise at every step is not reported.
 *
 * objfun(n, x, objf, g, comm) is always called with comm->flag = 2: once at
 * x (into *objf and g) and once at each trial point (into workspace; for
 * n = 1 the point along u is x itself and not evaluated). comm->nf grows by
 * 3 (2 for n = 1), and by 6 for each table of a confirmation (5 for the
 * first, whose point x + h d the check made; a gradient whose error shows
 * at once costs 3 + 11 calls); comm->first is cleared after the first call. comm may be
 * null: a private record (flag and nf 0, first TRUE, the rest zero) is
 * used. On return *objf and g hold f and objfun's gradient at x (after a
 * stop request, as the first call left them).
 *
 * Codes: ZE_INT_ARG_LT n < 1; ZE_ALLOC_FAIL no workspace of 6n doubles
 * (nothing evaluated); ZE_USER_STOP (the flag, also stored in
 * fail->errnum) when objfun set comm->flag negative; ZE_DERIV_ERRORS when
 * a direction's confirmation shows the error (a NaN slope, or a NaN or
 * infinite f at x, fails at once; so does f not finite within a 64th of
 * h of x, or within 1e4 h and a thousandth of each variable's size where
 * no table settled the slope); else success, a direction not settled
 * included.
 *
 * @param[in] n  the number of variables, >= 1.
 * @param[in] objfun  the caller's objective: f(x) in *objf and, called
 *                    with comm->flag = 2, the gradient in g (n values);
 *                    setting comm->flag negative stops the check.
 * @param[in] x  n values: the point; not changed.
 * @param[out] objf  f at x.
 * @param[out] g  n values: objfun's gradient at x.
 * @param[in,out] comm  handed to objfun; comm->nf grows by 3 (2 for
 *                      n = 1), and by 5 or 6 for each table of a
 *                      confirmation; comm->first is cleared after the first
 *                      call. May be null: a private record is used.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 */
ZOR_API void e04hcc(Integer n, Zor_ObjFun objfun, const double x[], double *objf, double g[], Zor_Comm *comm,
                    ZorError *fail);

/**
 * The line search with derivatives of the minimisers under bounds: the
 * safeguarded univariate minimiser e04bbz from x along p with (tolrel,
 * tolabs, eta, alpha_max), the slope gtp at x and the first trial *alpha;
 * alpha_min is not used. Trial points x + t p, never with t beyond
 * alpha_max (so within the bounds when x + alpha_max p is), go into
 * comm->work[0..n-1], their
 * gradients into comm->work[n..2n-1] (comm->flag 2 before each call,
 * comm->nf increased, comm->first FALSE after); the gradient of the best
 * point is kept in comm->work[2n..3n-1]. *nfev := the calls made.
 * *ls_status = 0 on success (x, *f, g and *alpha at the best step), 1 when
 * no acceptable step was found (x, *f, g unchanged). After a stop request
 * (negative comm->flag) *ls_status is left as it was.
 *
 * @param[in] n  the number of variables.
 * @param[in] objfun  the caller's objective.
 * @param[in] tolrel,tolabs,eta,alpha_max  the settings of e04bbz.
 * @param[in] alpha_min  not used.
 * @param[in] p  n values: the direction.
 * @param[in] gtp  the slope at x.
 * @param[in,out] x  n values: the best point on success.
 * @param[in,out] f  the value at x.
 * @param[in,out] alpha  the first trial; the best step on success.
 * @param[in,out] g  n values: the gradient at the best point on success.
 * @param[out] nfev  the calls made.
 * @param[in,out] ls_status  0 success, 1 no acceptable step; left as it was
 *                           after a stop request.
 * @param[in,out] comm  work, flag, nf and first as above.
 */
ZOR_API void e04lbs(Integer n, Zor_ObjFun objfun, double tolrel, double tolabs, double eta, double alpha_min,
                    double alpha_max, const double p[], double gtp, double x[], double *f, double *alpha,
                    double g[], Integer *nfev, Integer *ls_status, Zor_Comm *comm);

/**
 * The local search of e04kbc's iteration about the final point x (value
 * *f, gradient g): a probe along a pattern of unit steps of all free
 * variables (from the step h0), a line search along a second pattern
 * orthogonal to it, and one along the line back through x (from x when the
 * first ended higher). Entered with *status ZW_COND_MIN (the iteration could
 * not certify x) and finding nothing lower there, it searches exactly from
 * x along the free variable j with the largest |g_j| (|x_j| + 1), downhill,
 * from a step of |x_j| + 1 and never beyond its bound or step_max: on a
 * plateau f changes by less than its rounding over the patterns' steps,
 * which mix every free variable, while it falls a long way along one. A
 * point lower than *f moves x there (f, g, gf,
 * *gfnorm2 and the factors follow; a variable reaching a bound is fixed)
 * and, unless it already meets the convergence test (tau2 the square of
 * the iteration's tolerance) or *gfnorm2 < gmin, *status := 0 and *done =
 * FALSE asks the iteration to resume with the direction left in d (n); a
 * point lower than *f by more than (1 + |f|)(eps + tau2) always resumes
 * it, however small the gradient there (small in absolute terms wherever
 * the variables are large);
 * in the first local search of a run (*calls counts them) a variable
 * fixed there may be released by the multiplier test with tolerance
 * tol_bnd. Otherwise *done = TRUE and x, *f and g stay. No significant
 * change of f or no room: *status := ZW_LOCAL_SEARCH. A stop request:
 * ZE_USER_STOP; a failed deletion: ZE_CHOLESKY_OVERFLOW. linesearch is
 * e04lbs or e04jbq (the gradient is then evaluated after each search).
 * work is the iteration's workspace of 9n doubles (also comm->work;
 * comm->iwork[0] receives the purpose of each call: 0 or -5).
 *
 * @param[in] n  the number of variables.
 * @param[in,out] nfree  the number of free variables.
 * @param[in] f_est  the estimate of the objective at the solution.
 * @param[in] tau2,tol_bnd,gmin,h0  as above.
 * @param[in] step_max  the largest step.
 * @param[in] objfun  the caller's objective.
 * @param[in] linesearch  e04lbs or e04jbq.
 * @param[in,out] x  n values: the point; moved to a lower point.
 * @param[in] bl,bu  n values each: the bounds.
 * @param[in,out] f  the value at x.
 * @param[in,out] state  n values: the state words.
 * @param[in,out] g  n values: the gradient.
 * @param[in,out] gfnorm2  the squared norm of the free gradient.
 * @param[in,out] gf  the packed free gradient.
 * @param[out] d  n values: the direction left for the iteration.
 * @param[in,out] hesl,nhesl,hesd,condlim  the factors and their bounds.
 * @param[in,out] nf  raised by the calls.
 * @param[in,out] calls  counts the local searches of the run.
 * @param[out] status  0, ZW_LOCAL_SEARCH, ZE_USER_STOP or
 *                     ZE_CHOLESKY_OVERFLOW.
 * @param[out] done  TRUE: the iteration ends.
 * @param[in,out] work  9n doubles: the iteration's workspace.
 * @param[in,out] comm  handed to objfun; iwork[0] the purpose of each call.
 */
ZOR_API void e04kbp(Integer n, Integer *nfree, double f_est, double tau2, double tol_bnd, double gmin,
                    double step_max, double h0, Zor_ObjFun objfun, Zor_BoundLineSearch linesearch, double x[],
                    const double bl[], const double bu[], double *f, Integer state[], double g[], double *gfnorm2,
                    double gf[], double d[], double hesl[], Integer *nhesl, double hesd[], double *condlim,
                    Integer *nf, Integer *calls, Integer *status, Zor_Boolean *done, double work[], Zor_Comm *comm);

/**
 * The iteration of e04kbc with its options decided: start (Zor_Init_None,
 * Zor_Init_F_G_H with *objf, g and the diagonal hesd for all n variables,
 * hesl zero; Zor_Init_All; Zor_Init_H_S), linesearch (e04lbs, or e04jbq on
 * values), bound the internal kind (0 given, 1 none, 2 non-negative, 3
 * common), the arrays as for e04kbc. A start whose state does not fit x
 * and the bounds goes on as a cold start (or with B reset when a variable
 * with equal bounds is marked free). options is the driver's own copy: iter
 * and nf receive the counts, local_search serves as the flag that a local
 * search was made, and it is passed to e04jbh for the reports on pf.
 * comm->work and comm->iwork address the run's workspace of 9n doubles and
 * its purpose word (0 a plain call, -1 a line-search trial, -5 a trial move
 * or the local search) while it runs (null afterwards). *status: 0,
 * ZE_HESD, ZE_USER_STOP, ZW_TOO_MANY_ITER, ZW_COND_MIN,
 * ZE_CHOLESKY_OVERFLOW, ZW_LOCAL_SEARCH, ZE_ALLOC_FAIL; ZE_HESD, the
 * allocation failure and a stop at the first call print nothing.
 * Successes are checked as e04kbc describes, flat ground included (which
 * may start the run afresh from lower ground).
 *
 * @param[in] n  the number of variables.
 * @param[in] objfun  the caller's objective.
 * @param[in] print_level,local_search,max_iter,linesearch_tol,optim_tol,step_max,f_est
 *            the options of e04kbc.
 * @param[in] start  Zor_Init_None, Zor_Init_F_G_H (with *objf, g and the
 *                   diagonal hesd for all n variables, hesl zero),
 *                   Zor_Init_All or Zor_Init_H_S.
 * @param[in] linesearch  e04lbs, or e04jbq on values.
 * @param[in] bound  the internal kind: 0 given, 1 none, 2 non-negative, 3
 *                   common.
 * @param[in,out] bl,bu,x,hesl,hesd,state,objf,g  as for e04kbc.
 * @param[in,out] options  the driver's own copy: iter, nf and local_search
 *                         as above.
 * @param[in,out] pf  where the reports go.
 * @param[in,out] comm  handed to objfun; work and iwork as above.
 * @param[out] status  the outcome, as above.
 */
ZOR_API void e04kbg(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level, Zor_Boolean local_search,
                    Zor_InitState start, Zor_BoundLineSearch linesearch, Integer max_iter, double linesearch_tol,
                    double optim_tol, double step_max, double f_est, Integer bound, double bl[], double bu[],
                    double x[], double hesl[], double hesd[], Integer state[], double *objf, double g[],
                    Zor_E04_Options *options, Zor_PrintFile *pf, Zor_Comm *comm, Integer *status);

/**
 * Minimises f(x) subject to bl[i] <= x[i] <= bu[i] with the caller's
 * gradient: a quasi-Newton method on the free variables with a BFGS matrix
 * held as packed factors over them; variables that reach a bound are held
 * there, and held variables whose multipliers show that f falls into the
 * interior are released. A local search about the final point may restart
 * the iteration.
 *
 * Every evaluation lies within the bounds (those that are there, see bl,
 * bu): the gradient check, the line searches, trial moves off a bound and
 * the local search's probes all stay inside, so objfun may be undefined
 * outside them (sqrt, log or powers of a bounded variable). A success
 * comes only where the quasi-Newton model predicts no decrease of f beyond
 * a thousandth of 1 + |f| (far from a minimum, where f is large because x
 * is, the tests on the scale of 1 + |f| would pass on gradients far from
 * small); otherwise the iteration goes on, or the run ends with
 * ZW_COND_MIN. A success also needs a quasi-Newton matrix that holds
 * curvature of f: while it is still the identity (no update made since the
 * start or since a reset to it; a diagonal or factors supplied count as
 * curvature) a small gradient alone is not taken for a minimum (a plateau,
 * where f hardly changes over a wide range of a variable, has one too), and
 * the run ends with ZW_COND_MIN unless the local search finds a lower point
 * (it runs there whatever local_search says; after ZW_COND_MIN it also
 * searches along the free variable whose gradient predicts the largest
 * change over its size, |g_j| (|x_j| + 1): y = A exp(-k t) + C fitted to 12
 * values with x >= 0 from (10, 0.1, 1), whose first step took k from 0.1 to
 * 20.7 where exp(-k t) vanishes on the data, ended with ZW_COND_MIN at
 * f = 11.31 and now ends with code 0 at the minimum 0.0056339). A line
 * search that finds no lower point after its fallbacks (a better
 * conditioned matrix, then the identity) ends the run with ZW_COND_MIN,
 * unless the norm of the free gradient there is below 1e-2 sqrt(eps)
 * (1 + |f|), which the tests take for zero with or without curvature, and
 * the local search about the point finds no lower point either: the run then
 * ends with success, which the checks before a success (a decrease
 * predicted, held gradients pointing into the box, flat ground) still
 * judge. Meyer's fit x_1 exp(x_2 / (t + x_3)) to its 16 values with x_1 <=
 * -0.00495 comes so from (0.02, 4000, 250) to the infimum of f over the box,
 * 3890764353, the sum of the squared data (the model, negative there,
 * vanishes on the data), with a free gradient of 7e-11: it ended with
 * ZW_COND_MIN there and now ends with code 0 (131 calls of objfun, the
 * gradient check's among them).
 *
 * Flat ground. Many first searches of that fit throw k to 47 and beyond,
 * where the gradient along k is below 1e-19 (exactly 0 above 745) and f does
 * not change along k at all; a success there is no minimum. A flat bottom,
 * on the other hand, is one: f = sum w_i max(0, |x_i - c_i| - 1/2)^2 (dead
 * zones) or a sum of squared hinges is constant, its gradient exactly 0, on
 * a whole region about its minimiser. Where a success would come at a point
 * where the gradient of a variable (free, or held at a bound) times
 * |x_j| + 1 lies within the rounding of f, eps (1 + |f|), and the run
 * carried that variable from its start more than a thousandth of |x_j| + 1
 * (where its gradient is exactly 0 while another variable's is not, as a
 * term at its minimiser gives, more than |x_j| + 1 at the start), f is
 * evaluated a thousandth of |x_j| + 1 away on either side within the
 * bounds (into the box for a held variable; one or two more calls). Where
 * it has not changed beyond 4 eps |f|, f is flat there, and it is looked at
 * between where the run started and x: along the line from the start to x
 * and along that variable alone (where f is flat in every free variable,
 * along the one carried farthest against its size at the start alone), at
 * 1/2, 1/4, ..., 2^-13 of the way from the start, at the start and at 3/4
 * and 7/8 of the way (up to 16 calls each). A run that jumped onto a plateau jumped over lower ground: a point
 * lower than f by more than a thousandth of 1 + |f| starts the run afresh
 * from there (the variables classified against the bounds again, the
 * matrix the identity; at most three times, after which such a point ends
 * with ZW_COND_MIN), and a point lower by more than the rounding of f
 * ends the run with ZW_COND_MIN; where nothing lower lies there, the flat
 * bottom is the minimum and the success stands, beside free variables that
 * f sees as well (dead zones in a box whose last free variable ends just
 * outside its zone, its term below the rounding of f and its gradient not:
 * in units 2^3 to 2^10 these ended with ZW_COND_MIN at f = its minimum). Of the 36 starts of the fit (A 1, 10, 100; k 0.01,
 * 0.1, 1, 10; C 0, 1, 10), 35 now end at the minimum (13 ended with
 * ZW_COND_MIN on the plateau); one ends with code 0 at k = 20.7, where the
 * gradient, 2e-8, passes the tests: judge such an ending by the gradient on
 * exit. The dead zones above from starts 1 to 1e6 away end with success at
 * f = 0 (7 of 12 ended with ZW_COND_MIN there); the Gulf fit (More, Garbow
 * and Hillstrom's problem 11) in the box [-1, 101] x [-1, 51] x [-1, 4],
 * whose first step carries x3 onto its bound 4 where the exponentials
 * vanish (f = 0.0385, every gradient element exactly 0), ended there with
 * success and now goes on to f = 4.5e-8 (minimum 0) after 63 calls. Nor
 * does a success come, where some |x_i| is 2^16 or more, while f falls by
 * more than a thousandth of 1 + |f| along free variables of large scale
 * whose slopes the tests cannot see: see Slopes the tests cannot see under
 * e04jbc (the same look; the quadratic there is counted over both).
 * Nor does a success
 * come where the gradient of a variable held at a bound says that f falls
 * into the box beyond what the release test lets pass (below -sqrt(eps)
 * at a lower bound, above it at an upper one, and beyond the norm of the
 * free gradient over the number of free variables): the trial moves off
 * the bound are shortened by tenths while the gradient predicts a decrease
 * above the rounding of f, and where none finds a lower value the run ends
 * with ZW_COND_MIN. The release test reads the gradient at x: where x was put on
 * a bound after the gradient was formed, it is formed again first (one
 * more call). A lower point that the local search finds by more than the
 * tests call significant sends the iteration on from it, however small the
 * gradient there.
 *
 * The step limit. No step is longer than options.step_max (the Euclidean
 * length of the change of x; 1e5 by default): each line search looks no
 * farther along its direction. A minimum that lies farther from the start
 * takes at least that distance over step_max iterations, and the
 * iteration limit may end the run before with ZW_TOO_MANY_ITER: a convex
 * quadratic of 6 variables, one boxed near 2e8, whose minimum lies 1e8 from
 * the start along another ended so after 300 iterations, 3e7 (300 step_max)
 * from the start; with step_max 1e9 it ends with code 0 after one
 * iteration. Raise step_max to the distance the minimum may lie from x
 * (several times the size of the variables) where they are large or the
 * start is far; the default suits variables of size up to about 1e4.
 *
 * The units of x. Some tests of the iteration are absolute in x: a variable
 * is on a bound within sqrt(eps)(|b| + 1), the local search and the trial
 * moves start from steps of sqrt(eps) and (|x_i| + 1) eps^(1/4), the
 * quasi-Newton matrix starts as the identity and is updated only while the
 * norm of the gradient is at least 10 optim_tol. The iteration may therefore
 * work in z_i = x_i / u_i, each u_i a power of two (within 2^100 of 1): the
 * problem is the same (a power of two scales exactly, and every evaluation
 * is at x_i = u_i z_i), and only those absolute tests move with the units.
 * Let the size of a variable be the largest of |x_i| at the start (after the
 * move onto the bounds) and the sizes of its bounds that are there, and m
 * the largest size. Where the sizes (those not 0) lie within 2^20 of each
 * other, one unit serves all: where m lies in [2^-60, 2^-9) and a bound of
 * nonzero size is there, u brings m into [1/2, 1); where the variables are
 * large and f changes over their own size (the largest of |x_i| and of the
 * bounds that keep a variable away from 0, a box [5e4, 7e4] or a lower
 * bound 2e5, at least 2^16; the norm of the gradient at the start below
 * 1e7 optim_tol, 1.49 by default; sum |g_i x_i| at most 1e3 (1 + |f|)), u
 * brings that size into [1/2, 1); else, where m >= 2^26 and the gradient is
 * below 1e5 optim_tol (f changing slowly about a large offset), u brings m
 * into [2^25, 2^26). Where the sizes spread farther, each variable takes a
 * unit of its own by the first two rules (its own size, bounds, gradient
 * element and |g_i x_i|; 1 for a variable of size 0). So a problem whose
 * variables are those of another times 2^k, bounds, start and step_max
 * alike, takes the other's run where both lie beyond one limit, bit for bit
 * in its own units, and one of the same problem in units nearer 1
 * otherwise: a convex quadratic of 5 variables (condition 11) in units 2^k
 * ended with ZW_TOO_MANY_ITER 0.51 above its minimum for k from 20 to 30
 * and now ends with code 0 at it after 5 iterations for every k from 14 up
 * (7 at k = 0; from 3 to 13 it takes from 26 to 74, at the minimum);
 * variables of sizes 2^-9 and 2^26 together ended with code 0 at f = 1.2e-5
 * above the minimum 0 and now at it after 20 calls; a box 0.0062 wide
 * scaled by 2^-20 ended with ZW_COND_MIN at 10.06 above -35.90 (the box,
 * narrower than sqrt(eps), held the variable as a constant) and now at the
 * minimum. Where the start gradient is needed and the start does not supply
 * it (Zor_Init_None without the check, Zor_Init_H_S), f and g are formed at
 * x first (one call, counted in nf) and the run starts from them. A
 * step_max of the caller's is a length in x (in z it is divided by the
 * largest unit); the default 1e5 is one in z. Elsewhere every unit is 1 and
 * the run is as described above. The reports, the arrays on exit (the
 * factors of the matrix in x: D / u^2 and L(r, c) u_c / u_r, positions r, c
 * of the free variables) and the factors supplied for a warm start are in
 * x.
 *
 * Reading the outcome. Success, ZW_COND_MIN and ZW_LOCAL_SEARCH all leave a
 * point to judge by the gradient g on exit: a minimum has its free elements
 * near zero against their size at the start, and held ones pointing out of
 * the box (g_i >= 0 at a lower bound, <= 0 at an upper one). ZW_COND_MIN
 * (no lower point along the last directions) usually comes at a minimum:
 * on f = sum S (i + 1)(x_i - c_i)^2 with n = 1 to 10, S = 1e-6 to 1e6, c
 * up to 1e6, without bounds and with bounds 0.5 about c, from 0 or c,
 * default options, 35 of 280 runs ended with it (n >= 4, S >= 100), each
 * within 1.5e-12 (1 + |x*|) of the minimum with free gradient elements at
 * most 1.1e-4 (curvature 2 S (i + 1) up to 2e7); 204 ended with code 0,
 * 35 (n = 1 without bounds) with ZW_LOCAL_SEARCH, and 6 (S = 1e-6) with
 * ZW_TOO_MANY_ITER.
 *
 * @param[in] n  the number of variables, >= 1.
 * @param[in] objfun  objfun(n, x, objf, g, comm) stores f(x) in *objf and,
 *                    when comm->flag is 2 on entry, the gradient in g (n
 *                    values); setting comm->flag negative stops the run.
 * @param[in] bound  the Zor_BoundKind: Zor_BoundsGiven bl and bu as given,
 *                   Zor_BoundsNonNegative x >= 0, Zor_BoundsCommon bl[0],
 *                   bu[0] for every variable, Zor_BoundsNone no bounds
 *                   (Zor_BoundsNoneBatch is refused).
 * @param[in,out] bl,bu  n values each: the lower and upper bounds, read
 *                       with Zor_BoundsGiven (all n) and Zor_BoundsCommon
 *                       (element 0); every kind but Zor_BoundsGiven writes
 *                       the bounds used (a missing bound as 1e10 in size)
 *                       into all n elements. A bound is missing where it
 *                       is a lower bound bl[i] <= -1e10 or an upper bound
 *                       bu[i] >= 1e10 (the largest finite value and an
 *                       infinity read the same) and the two are not equal;
 *                       a bound on its inward side is a bound whatever its
 *                       size (bl[i] = 2e10 holds x[i] >= 2e10, bl[i] =
 *                       bu[i] = 1e10 fixes x[i] there). A missing bound
 *                       acts as no bound on its side.
 * @param[in,out] x  n values: the start; on exit the final point (moved
 *                   onto a bound it lay beyond, or within u sqrt(eps)
 *                   (|b| / u + 1) of, u the unit of "The units of x",
 *                   1 for most problems).
 * @param[in,out] objf  on exit f at the final x; on entry f at x for
 *                      Zor_Init_F_G_H and Zor_Init_All.
 * @param[in,out] g  n values: on exit the gradient at x; on entry that
 *                   gradient for Zor_Init_F_G_H and Zor_Init_All.
 * @param[in,out] options  the options record, or null for defaults:
 *                         optim_tol (10 sqrt(eps), eps <= v < 1),
 *                         linesearch_tol (0.9, 0 for n = 1, 0.5 for n > 1
 *                         with Zor_Lin_NoDeriv; 0 <= v < 1), f_est (not
 *                         set), step_max (1e5, in the units of the
 *                         iteration; at least the optim_tol in
 *                         force), max_iter (max(50, 50 n); >= 0),
 *                         init_state (Zor_Init_None; Zor_Init_F_G_H with
 *                         objf, g and hesd at x, Zor_Init_All with objf, g
 *                         and the arrays of a previous run, Zor_Init_H_S
 *                         with its arrays only), local_search (TRUE),
 *                         minlin (Zor_Lin_Deriv; Zor_Lin_NoDeriv searches
 *                         on values), deriv_check (TRUE with
 *                         Zor_Init_None, else FALSE; any set value but 0 is
 *                         TRUE), print_level (Zor_Soln_Iter; Zor_NoPrint,
 *                         Zor_Soln, Zor_Iter, Zor_Soln_Iter or
 *                         Zor_Soln_Iter_Full), outfile ("e04kbce.r"), list
 *                         (TRUE), print_fun. The arrays: hesl (max(1,
 *                         n(n-1)/2) values: the strict lower triangle of
 *                         the unit factor L of the quasi-Newton matrix over
 *                         the free variables, packed by rows), hesd (n
 *                         values: its diagonal factor D over the free
 *                         variables; with Zor_Init_F_G_H the Hessian
 *                         diagonal of all n variables at x) and state (n
 *                         values: -1 at bu, -2 at bl, -3 equal bounds, else
 *                         the free variable's number 1, 2, ... in index
 *                         order); on exit they describe the final point,
 *                         and a warm start reads them as a previous run
 *                         left them. They are the caller's when set, else
 *                         attached by the library (freed by e04xzc; a later
 *                         start other than Zor_Init_All and Zor_Init_H_S
 *                         renews the library's, keeping hesd for
 *                         Zor_Init_F_G_H). With deriv_check the gradient is
 *                         first checked as e04hcc checks it, within the
 *                         bounds (x first moved onto any bound it lies
 *                         beyond; each element of the two test directions
 *                         kept where x[i] plus it lies within its bounds,
 *                         else scaled to the room on the side with more, at
 *                         most 1, and pointed there, 0 for a variable with
 *                         equal bounds; a confirmation of a failed
 *                         comparison keeps within a quarter of the room
 *                         left; its
 *                         calls count in comm->nf only), and its f and g
 *                         start the iteration (hesd := 1 on a cold start,
 *                         Zor_Init_H_S goes on as Zor_Init_All). On exit
 *                         iter and nf hold the iterations and the
 *                         evaluations of the iteration.
 * @param[in,out] comm  handed to objfun. During the iteration comm->work
 *                      holds the library's workspace and comm->iwork[0]
 *                      the purpose of the call (0 a plain call, -1 a
 *                      line-search trial, -5 a trial move or the local
 *                      search).
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 *
 * Reports under "e04kbc", checks in this order: ZE_INT_ARG_LT (n < 1);
 * ZE_BAD_PARAM "bound"; ZE_BOUND with (i + 1, i) for the first pair with
 * bl[i] > bu[i] or a NaN (Zor_BoundsGiven; element 0 only for
 * Zor_BoundsCommon); ZE_OPT_NOT_INIT; ZE_BAD_PARAM "options.init_state";
 * ZE_INIT_MEM (Zor_Init_F_G_H without hesd); ZE_NO_MEM (a warm start
 * without all three arrays); ZE_BAD_PARAM "options.print_level";
 * ZE_INVALID_INT_RANGE_1 (max_iter); ZE_INVALID_REAL_RANGE_EF (optim_tol);
 * _FF (linesearch_tol); ZE_2_REAL_ARG_LT (step_max); ZE_NOT_APPEND_FILE,
 * ZE_NOT_CLOSE_FILE (outfile). Every such failure leaves x, objf, g and the
 * arrays alone. ZE_ALLOC_FAIL. A failure of the gradient check is reported
 * with its code and text (ZE_DERIV_ERRORS, ZE_USER_STOP, ZE_ALLOC_FAIL;
 * *objf and g then hold f and g at x) and the iteration does not run.
 * Then, in this order: ZE_HESD (a supplied diagonal with an element below
 * eps or too ill-conditioned: its smallest element at most 1 and its
 * largest more than 0.01/(eps sqrt(nfree)) times that; a warm start from
 * the arrays of a run of this routine passes), ZE_USER_STOP (errnum the flag; x the last
 * accepted point, *objf its value), ZW_TOO_MANY_ITER, ZW_COND_MIN (no lower
 * point although the conditions for a minimum are not all met; also in
 * place of success when f at the final x is not finite, *objf then that
 * value, where the model still predicts a decrease beyond a thousandth
 * of 1 + |f|, where the quasi-Newton matrix holds no curvature of f yet,
 * where a held variable's gradient points into the box and no trial move
 * found a lower value, or on flat ground that is no minimum, see Flat
 * ground), ZE_CHOLESKY_OVERFLOW (an update of the quasi-Newton factors
 * would overflow; a step whose update cannot be formed is only skipped),
 * ZW_LOCAL_SEARCH (the local search found no significant change),
 * ZE_ALLOC_FAIL; a failure of the report file; else
 * success. Warnings leave a usable x, *objf and g (unless *objf is not
 * finite).
 */
ZOR_API void e04kbc(Integer n, Zor_ObjFun objfun, Zor_BoundKind bound, double bl[], double bu[], double x[],
                    double *objf, double g[], Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail);

/** @} */

/** @name Nonlinear least squares: the minimiser with residual values only, the Jacobian check and the covariance of a fit
 * @{ */

/**
 * Checks the caller's Jacobian of a sum of squares F = f.f at x (n) by
 * comparing forward differences of F along two fixed directions d of
 * e04hcz (the orthogonal pair, scaled by h = sqrt(eps)) with the slopes
 * g.d, g = 2 J^T f: a direction passes at once when
 * (D - g.d)^2 < h (1 + (g.d)^2), D = (F(x + h d) - F(x))/h. For n = 1 the
 * first direction is zero and not evaluated. A direction that fails this
 * test (or passes it while eps F / h exceeds its allowance) is confirmed
 * before an error is reported, exactly as e04hcc confirms it (tables of F
 * along d, F's noise measured from their differences, the step balancing
 * that noise against the truncation, an error reported once two tables
 * show it): Jacobians right to 1e-10 pass where F curves strongly on the
 * scale of h (a parameter of 3e-4 times data of 800), is as large as 1e12,
 * or carries the rounding of large data or a model's noise at a
 * least-squares solution (NIST's Kirby2, Hahn1 and Nelson at their
 * certified values, exponential and logistic fits at their solutions of
 * data up to 1e13), and one with an element wrong by 1e-2 or 1e-1, negated
 * or swapped with another fails where that moves g.d by eight allowances
 * sqrt(h (1 + (g.d)^2)) and a hundred times what F's noise lets the
 * differences resolve, at every size of data (see e04hcc for the rule and
 * the family it was measured on).
 *
 * resfun is called with comm->flag = 2 at x (into fvec, m, and fjac, m rows
 * with trailing dimension tdj) and at each trial point (into workspace with
 * trailing dimension n); comm->nf grows by 3 (2 for n = 1), and by 6 for
 * each table of a confirmation (5 for the first; 3 + 11 for a Jacobian
 * whose error shows at once);
 * comm->first is cleared after the first call. comm may be null: a private record (flag, nf 0 and first
 * TRUE, the rest zero) is used. x is not changed. On return fvec and fjac
 * hold the residuals and the caller's Jacobian at x (after a stop request,
 * as the first call left them).
 *
 * Codes, in check order (nothing evaluated): ZE_INT_ARG_LT n < 1;
 * ZE_2_INT_ARG_LT m < n; ZE_2_INT_ARG_LT tdj < n; ZE_ALLOC_FAIL no
 * workspace of n m + 6n + m doubles. Then ZE_USER_STOP (with the flag, also
 * stored in fail->errnum before the report) when resfun set comm->flag
 * negative; ZE_DERIV_ERRORS when a direction's confirmation shows the
 * error (a NaN slope, from NaN residuals or Jacobian elements at x, fails
 * at once); else success, a direction not settled included.
 *
 * @param[in] m  the number of residuals, >= n.
 * @param[in] n  the number of variables, >= 1.
 * @param[in] resfun  the caller's residuals f (m values) and Jacobian
 *                    (m rows, trailing dimension tdj), called with
 *                    comm->flag = 2; setting comm->flag negative stops the
 *                    check.
 * @param[in] x  n values: the point; not changed.
 * @param[out] fvec  m values: the residuals at x.
 * @param[out] fjac  m rows of trailing dimension tdj: the caller's
 *                   Jacobian at x, fjac[i*tdj + j] = df_i/dx_j.
 * @param[in] tdj  the trailing dimension of fjac, >= n.
 * @param[in,out] comm  handed to resfun; comm->nf grows by 3 (2 for
 *                      n = 1), and by 5 or 6 for each table of a
 *                      confirmation;
 *                      comm->first is cleared after the first call. May be
 *                      null: a private record is used.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 */
ZOR_API void e04yac(Integer m, Integer n, Zor_LsqResJacFun resfun, const double x[],
                    double fvec[], double fjac[], Integer tdj, Zor_Comm *comm, ZorError *fail);

/**
 * The estimated variance-covariance matrix of the solution of a
 * least-squares fit, K = sigma^2 sum_{j<k} v_j v_j^T / s_j^2, from the
 * singular values s and right singular vectors v (columns of options->v,
 * trailing dimension options->tdv) that e04fcc left in the options record,
 * where k counts the leading singular values above 10 eps s[0] and sigma^2 =
 * fsumsq / (m - k) (sigma = 0 when m = k).
 *
 * job = -1: options->v is replaced by the whole symmetric K (n by n, cj not
 * used; a later call on the record would read K as singular vectors);
 * job = 0: cj (n) receives the diagonal of K; job = j in 1..n: cj receives
 * column j of K (counted from 1); options->v is left as it was.
 *
 * Codes, in check order (nothing changed): ZE_INT_ARG_LT n < 1;
 * ZE_2_INT_ARG_LT m < n; ZE_INT_ARG_LT job < -1; ZE_2_INT_ARG_GT job > n;
 * ZE_REAL_ARG_LT fsumsq < 0 or NaN; ZE_OPT_NOT_INIT options null or without its
 * check words; ZE_NULL_ARRAY options->s or options->v null;
 * ZE_2_INT_ARG_LT options->tdv < n. Then ZE_SINGULAR_VALUES when every
 * singular value is zero (nothing changed); ZE_ALLOC_FAIL when the
 * workspace of n doubles is not available (nothing changed); any other
 * refusal of f04yac, which forms K, with its code and text (nothing
 * changed); ZE_C_OVERFLOW
 * when an element of K is not finite (singular values below about sigma
 * 1e-154, or an infinite fsumsq; the results in place); the warning ZW_LIN_DEPEND with k when k <
 * n (results valid for rank k; fail->errnum = k, set after the report);
 * else success.
 *
 * @param[in] job  -1 the whole K into options->v, 0 the diagonal into cj,
 *                 j in 1..n column j into cj.
 * @param[in] m  the number of residuals of the fit, >= n.
 * @param[in] n  the number of variables of the fit, >= 1.
 * @param[in] fsumsq  the sum of squares at the solution, >= 0.
 * @param[out] cj  n values: the diagonal (job = 0) or column job of K
 *                 (job >= 1); not used with job = -1.
 * @param[in,out] options  the record e04fcc left: s (n singular values,
 *                         non-increasing) and v (n by n, trailing dimension
 *                         tdv >= n, column j the right singular vector of
 *                         s[j]) are read; with job = -1 v is replaced by K,
 *                         else left as it was.
 * @param[in,out] fail  the error record, or null; its code is cleared at
 *                      entry.
 */
ZOR_API void e04ycc(Integer job, Integer m, Integer n, double fsumsq, double cj[],
                    Zor_E04_Options *options, ZorError *fail);

/**
 * The forward-difference Jacobian of the least-squares minimiser with
 * residual values only: for each column j, x[j] is raised by delta = (|x[j]|
 * + 1) sqrt(eps), resfun puts the residuals there into comm->work (m
 * doubles), and fjac[i*tdj + j] = (work[i] - fvec[i]) * (1/delta); x[j] is
 * restored. fvec (m) holds the residuals at x. Each call of resfun adds 1 to
 * comm->nf and clears comm->first. On a stop request (comm->flag negative)
 * it restores x[j] and returns, later columns untouched.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] resfun  the caller's residual function.
 * @param[in,out] x  n values: the point; each x[j] restored.
 * @param[in] fvec  m values: the residuals at x.
 * @param[out] fjac  m rows of stride tdj: the differences.
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[in,out] comm  work (m doubles), nf, first and flag as above.
 */
ZOR_API void e04fcx(Integer m, Integer n, Zor_LsqResFun resfun, double x[], const double fvec[],
                    double fjac[], Integer tdj, Zor_Comm *comm);

/**
 * The evaluation wrapper of the minimiser with residual values only (kind
 * 1 of lsq_evaluator): unless comm->flag is 1, resfun fills fvec (m) at x
 * (comm->nf += 1, comm->first cleared); then, when comm->flag is 1 or 2,
 * e04fcx fills fjac (m rows, trailing dimension tdj) by differences.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] resfun  the caller's residual function.
 * @param[in,out] x  n values: the point (restored by e04fcx).
 * @param[in,out] fvec  m values: the residuals at x (filled unless
 *                      comm->flag is 1, read by e04fcx otherwise).
 * @param[out] fjac  m rows of stride tdj: the differences (comm->flag 1 or
 *                   2).
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[in,out] comm  the request in flag; nf and first.
 */
ZOR_API void e04fcw(Integer m, Integer n, Zor_LsqResFun resfun, double x[], double fvec[],
                    double fjac[], Integer tdj, Zor_Comm *comm);

/**
 * Second-difference estimates of the projections of B = sum_i fvec_i
 * Hess(f_i), the Hessian of phi(y) = fvec.f(y) at x, onto the columns v_i
 * = grade .. grade + nr - 1 of v (by columns, trailing dimension tdv):
 * d[i] ~ v_i.B v_i, l (the strict lower triangle packed by rows, (r, k) at
 * r(r-1)/2 + k) ~ v_r.B v_k and b[i] ~ v_i.B p, with steps h = eps^(1/4)
 * along v and h/|p| along p and c = 1/sqrt(eps) for 1/h^2; b = 0 when pzero
 * is TRUE. f is fvec.fvec. Every evaluation asks for residuals only
 * (comm->flag = 0) through ev at trial points held in w[0..2n), residuals
 * into w[2n..2n+m): 2 nr + nr(nr-1)/2 evaluations, nr + 1 more when pzero
 * is FALSE. Returns at once on a stop request. Nothing for nr <= 0.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] nr  the number of columns of v used.
 * @param[in] eps  the machine precision.
 * @param[in] ev  the evaluator.
 * @param[in] grade  the first column of v used.
 * @param[in] x  n values: the point.
 * @param[in] fvec  m values: the residuals at x.
 * @param[in] f  fvec.fvec.
 * @param[in] pzero  TRUE: b = 0 and p is not used.
 * @param[in] v  n rows of stride tdv; the vectors by columns.
 * @param[in] tdv  the row stride of v.
 * @param[in] p  n values: the direction.
 * @param[out] l  nr(nr-1)/2 values.
 * @param[out] d  nr values.
 * @param[out] b  nr values.
 * @param[out] w  2n + m doubles of workspace.
 * @param[in,out] comm  handed to ev; flag set to 0.
 */
ZOR_API void e04fcy(Integer m, Integer n, Integer nr, double eps, const lsq_evaluator *ev,
                    Integer grade, const double x[], const double fvec[], double f,
                    Zor_Boolean pzero, const double v[], Integer tdv, const double p[],
                    double l[], double d[], double b[], double w[], Zor_Comm *comm);

/**
 * The core of e04fcc: the least-squares iteration with difference
 * Jacobians (e04fcw), second differences for the Newton correction (e04fcy)
 * and the value-only search e04fcv. options is the merged internal record
 * (max_iter, optim_tol, linesearch_tol, step_max, print_level, print_fun,
 * routine_name; s (n), v (n by n, trailing dimension tdv) receive the
 * singular values and right singular vectors (by columns) of the Jacobian
 * at the final x; iter, nf and grade are written). It takes a workspace of
 * n m + 6n + 2m + n(n-1)/2 doubles (one more for n = 1), published in
 * comm->work. *status: 0 converged, ZE_USER_STOP (comm->flag negative),
 * ZW_TOO_MANY_ITER, ZW_COND_MIN, ZE_SVD_FAIL, or ZE_ALLOC_FAIL when the
 * workspace or that of a decomposition cannot be had. *fsumsq is written
 * at the end unless the run stopped or a decomposition inside the loop
 * failed.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] ev  the evaluator (e04fcw).
 * @param[in,out] x  n values: the starting point; the final point.
 * @param[out] fsumsq  the final sum of squares, as above.
 * @param[out] fvec  m values: the residuals at x.
 * @param[out] fjac  m rows of stride tdj: the Jacobian at x.
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[in,out] options  the merged internal record: settings read; s, v,
 *                         iter, nf and grade written.
 * @param[in,out] printfile  where the reports go.
 * @param[in,out] comm  handed to ev; work published there.
 * @param[out] status  the outcome, as above.
 */
ZOR_API void e04fcz(Integer m, Integer n, const lsq_evaluator *ev, double x[], double *fsumsq,
                    double fvec[], double fjac[], Integer tdj, Zor_E04_Options *options,
                    Zor_PrintFile *printfile, Zor_Comm *comm, Integer *status);

/**
 * Finds an unconstrained minimum of the sum of squares F(x) = sum f_i(x)^2
 * of m residuals of n variables (m >= n) from residual values only. The
 * Jacobian is estimated by forward differences at every iterate and
 * reduced by a singular value decomposition; the direction is a
 * Gauss-Newton direction on the leading singular vectors, completed after
 * slow progress by a Newton correction whose second-order term comes from
 * second differences; a safeguarded search along it gives the next point.
 *
 * resfun(m, n, x, fvec, comm) fills fvec with the residuals at x; it may
 * set comm->flag negative to stop; comm->first is TRUE at its first call,
 * comm->nf counts its calls (every difference too).
 * comm->flag on entry (0, 1 or 2) asks for the same thing every time: all
 * m residuals at x (flags 1 and 2 are the requests of the difference
 * Jacobian, whose columns are formed from those residuals).
 *
 * @param m      number of residuals, m >= n.
 * @param n      number of variables, n >= 1.
 * @param resfun the caller's residual function.
 * @param x      in: the starting point (n); out: the final point.
 * @param fsumsq out: F at the final x (not written after ZE_USER_STOP or a
 *               decomposition failure inside the iteration).
 * @param fvec   out: the residuals at x (m).
 * @param fjac   out: the difference Jacobian at x, m rows, trailing
 *               dimension tdj.
 * @param tdj    trailing dimension of fjac, tdj >= n.
 * @param options null for the defaults, or a record initialised by e04xxc:
 *               print_level (Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter
 *               (default), Zor_Soln_Iter_Full), outfile ("e04fcce.r"),
 *               print_fun, list (TRUE), max_iter (max(50, 5n), >= 0),
 *               optim_tol (sqrt(eps), in [10 eps, 1)), linesearch_tol (0.5,
 *               0 for n = 1, in [0, 1)), step_max (100000, >= optim_tol), s
 *               and v with tdv (the caller's arrays, or null for the
 *               library's). Out: s the singular values of the Jacobian at x,
 *               descending; v its right singular vectors by columns; iter
 *               the line searches made, nf the evaluations counted (1 at
 *               the start, n per pass for the difference Jacobian, the
 *               search evaluations, one after a failed search, and those
 *               of the second differences), grade the grade of the last
 *               direction.
 * @param comm   null, or the caller's record (its work, iwork and qp_info
 *               are put back on return).
 * @param fail   the error record, or null.
 *
 * Codes, in check order (the caller's record unchanged): ZE_INT_ARG_LT n <
 * 1; ZE_2_INT_ARG_LT m < n, tdj < n; ZE_OPT_NOT_INIT; ZE_BAD_PARAM
 * options.print_level; ZE_INVALID_INT_RANGE_1 options.max_iter;
 * ZE_INVALID_REAL_RANGE_EF options.optim_tol; ZE_INVALID_REAL_RANGE_FF
 * options.linesearch_tol; ZE_2_REAL_ARG_LT options.step_max below
 * optim_tol (sqrt(eps) when not set); ZE_NOT_APPEND_FILE,
 * ZE_NOT_CLOSE_FILE the report file; ZE_ALLOC_FAIL s or v; ZE_2_INT_ARG_LT
 * options.tdv < n. Outcomes: ZE_USER_STOP (errnum = the flag);
 * ZW_TOO_MANY_ITER; ZW_COND_MIN (no lower point along the last directions,
 * the last of grade 0: usually at a minimum, see below); ZE_SVD_FAIL;
 * ZE_ALLOC_FAIL; then a failure of the report output; else success. After
 * the warnings x, fsumsq, fvec, fjac, s and v are valid.
 * Without options the library's s and v are released before the return.
 *
 * Reading the outcome. Success means that the tests of the iteration held
 * at x: a short last step with a small change of F and |g| <
 * (eps^0.3333 + optim_tol) (1 + F), g = 2 J^T fvec the gradient of F; or
 * F < eps^2; or |g|^2 < eps sqrt(F). ZW_COND_MIN usually comes at a
 * minimum that the step test had not yet confirmed: in fits of
 * y = a exp(b t) to 12 points from 4 starts at 3 disturbances, 4 of the 12
 * runs ended with it, each at the F of the runs that ended with code 0 to
 * 11 digits. To confirm a minimum from the outputs (any ending that leaves
 * them valid): form g from fjac and fvec (fjac holds forward differences,
 * good to about sqrt(eps) relative); s[n-1] should not be tiny against
 * s[0] (below about 1e-8 s[0], x is not determined along the last column
 * of v); and the Gauss-Newton step from x, d = -(1/2) sum_k v_k (v_k.g) /
 * s[k]^2 with v_k column k of v, should be negligible against 1 + |x|
 * (examples/nonlinear_fit.c reads a fit so). options.grade, the number of
 * singular vectors in the Gauss-Newton part of the last direction, is 0
 * after ZW_COND_MIN and often below n at a minimum too, so it does not
 * tell a minimum from another point. A success can come far from a
 * minimum where the model flattens out as parameters grow: F falls ever
 * more slowly along that direction and the tests hold. MGH09 of the NIST
 * StRD collection (y = b1 (x^2 + b2 x) / (x^2 + b3 x + b4), 11 points)
 * from b = (25, 39, 41.5, 39) ends with code 0 after 25 iterations at F =
 * 1.794e-3, b = (0.67, -1.56e4, -4.52e4, -1.84e4), with s[3]/s[0] =
 * 1.5e-13 and |d| = 2.7e11; its minimum, F = 3.0751e-4 at b near (0.19,
 * 0.19, 0.12, 0.14), is found with code 0 from (0.25, 0.39, 0.415, 0.39).
 * So watch |x| against the scale of the problem and start again nearer
 * when the reading fails. The tests compare with 1 + F: where F at the
 * minimum is far below 1 they are in effect absolute, and residuals scaled
 * up by the caller (F about 1 near the minimum) make them relative.
 */
ZOR_API void e04fcc(Integer m, Integer n, Zor_LsqResFun resfun, double x[], double *fsumsq,
                    double fvec[], double fjac[], Integer tdj, Zor_E04_Options *options,
                    Zor_Comm *comm, ZorError *fail);

/** @} */

/** @name Nonlinear least squares: the minimiser with first derivatives
 * @{ */

/**
 * The evaluation wrapper of the least-squares minimiser with first
 * derivatives (kind 0 of lsq_evaluator): comm->nf += 1, resfun(m, n, x,
 * fvec, fjac, tdj, comm) for the request in comm->flag (0 residuals into
 * fvec (m), 1 the Jacobian into fjac (m rows, trailing dimension tdj), 2
 * both), then comm->first is cleared. Every request reaches resfun.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in] resfun  the caller's function.
 * @param[in,out] x  n values: the point (handed to resfun).
 * @param[in,out] fvec  m values: the residuals (requests 0 and 2).
 * @param[in,out] fjac  m rows of stride tdj: the Jacobian (requests 1 and
 *                      2).
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[in,out] comm  the request in flag; nf and first.
 */
ZOR_API void e04gbx(Integer m, Integer n, Zor_LsqResJacFun resfun, double x[], double fvec[],
                    double fjac[], Integer tdj, Zor_Comm *comm);

/**
 * Projections of a symmetric matrix B (n by n, its upper triangle packed
 * by columns in bq, n(n+1)/2 doubles) onto the columns v_i, i from grade
 * to grade + nr - 1, of v (n rows, read with stride tdv): d[i] = v_i.B v_i,
 * l (the strict lower triangle packed by rows, (r, k) at r(r-1)/2 + k for
 * k < r) = v_r.B v_k and b[i] = v_i.B p (p has n elements). w (n) is
 * scratch. Nothing for nr = 0.
 *
 * @param[in] n  the order of B.
 * @param[in] nr  the number of columns of v used.
 * @param[in] grade  the first column used.
 * @param[in] v  n rows of stride tdv.
 * @param[in] tdv  the row stride of v.
 * @param[in] p  n values.
 * @param[out] l  nr(nr-1)/2 values.
 * @param[out] d  nr values.
 * @param[out] b  nr values.
 * @param[in] bq  n(n+1)/2 values: B.
 * @param[out] w  n values of scratch.
 */
ZOR_API void e04hey(Integer n, Integer nr, Integer grade, const double v[], Integer tdv,
                    const double p[], double l[], double d[], double b[], const double bq[],
                    double w[]);

/**
 * The quasi-Newton update of the second-order term B (upper triangle packed
 * by columns in bq, n(n+1)/2 doubles) after a successful step of length
 * alpha along p (n): with y = g - gold (the gradients 2 J^T f after and
 * before the step) and z = (J^T J + B) p, J = fjac (m rows, trailing
 * dimension tdj) at the new point, B += y y^T / sigma1 - z z^T / sigma2,
 * sigma1 = 2 alpha y.p and sigma2 = z.p: the BFGS update of the Hessian
 * approximation 2 (J^T J + B). When sigma1 or sigma2 is zero, not finite
 * or has no finite reciprocal, B is left as it was. w (m + 2n) is scratch.
 *
 * @param[in] m  the number of residuals.
 * @param[in] n  the number of variables.
 * @param[in,out] bq  n(n+1)/2 values: B, updated.
 * @param[in] alpha  the step length.
 * @param[in] p  n values: the direction.
 * @param[in] g  n values: the gradient after the step.
 * @param[in] gold  n values: the gradient before it.
 * @param[in] fjac  m rows of stride tdj: J at the new point.
 * @param[in] tdj  the row stride of fjac, >= n.
 * @param[out] w  m + 2n values of scratch.
 */
ZOR_API void e04gbz(Integer m, Integer n, double bq[], double alpha, const double p[],
                    const double g[], const double gold[], const double fjac[], Integer tdj,
                    double w[]);

/**
 * Finds an unconstrained minimum of the sum of squares F(x) = sum f_i(x)^2
 * of m residuals of n variables (m >= n) from the residuals and their
 * Jacobian. By default the caller's Jacobian is first checked at the
 * starting point (as e04yac does). At each iterate the Jacobian is reduced
 * by a singular value decomposition; the direction is a Gauss-Newton
 * direction on the leading singular vectors, completed after slow progress
 * by a Newton correction whose second-order term is a quasi-Newton matrix
 * (zero at the start, updated after every successful step); a safeguarded
 * search along it gives the next point.
 *
 * resfun(m, n, x, fvec, fjac, tdj, comm) answers comm->flag on entry:
 * 0 the residuals into fvec, 1 the Jacobian into fjac (alone: the residuals
 * at x are in fvec already), 2 both. Flag 1 comes after every successful
 * search with values only (minlin Zor_Lin_NoDeriv): a function that fills
 * fjac for flag 2 only leaves the iteration the Jacobian of an earlier
 * point. fjac has m rows and the trailing dimension tdj of
 * this call, which is n at the trial points of a search or of the check.
 * It may set comm->flag negative to stop; comm->first is TRUE at its first
 * call, comm->nf counts its calls.
 *
 * @param m      number of residuals, m >= n.
 * @param n      number of variables, n >= 1.
 * @param resfun the caller's residual and Jacobian function.
 * @param x      in: the starting point (n); out: the final point.
 * @param fsumsq out: F at the final x (not written after ZE_USER_STOP, a
 *               failed check or a decomposition failure inside the
 *               iteration).
 * @param fvec   out: the residuals at x (m).
 * @param fjac   out: the caller's Jacobian at x, m rows, trailing
 *               dimension tdj (not read on entry).
 * @param tdj    trailing dimension of fjac, tdj >= n.
 * @param options null for the defaults, or a record initialised by e04xxc:
 *               print_level (Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter
 *               (default), Zor_Soln_Iter_Full), outfile ("e04gbce.r"),
 *               print_fun, list (TRUE), minlin (Zor_Lin_Deriv, a search with
 *               slopes, or Zor_Lin_NoDeriv, with values only), deriv_check
 *               (TRUE; FALSE skips the check), max_iter (max(50, 5n), >= 0),
 *               optim_tol (sqrt(eps), in [10 eps, 1)), linesearch_tol (0.9;
 *               0.5 with Zor_Lin_NoDeriv; 0 for n = 1; in [0, 1)), step_max
 *               (100000, >= optim_tol), s and v with tdv (the caller's
 *               arrays, or null for the library's). Out: s the singular
 *               values of the Jacobian at x, descending; v its right
 *               singular vectors by columns; iter the searches made; nf the
 *               evaluations counted (1 at the start, the search evaluations,
 *               one after a failed value-only search; not those of the
 *               check nor the Jacobian-only ones); grade the grade of the
 *               last direction.
 * @param comm   null, or the caller's record (its work, iwork and qp_info
 *               are put back on return).
 * @param fail   the error record, or null.
 *
 * Codes, in check order (the caller's record unchanged): ZE_INT_ARG_LT n <
 * 1; ZE_2_INT_ARG_LT m < n, tdj < n; ZE_OPT_NOT_INIT; ZE_BAD_PARAM
 * options.print_level, options.minlin; ZE_INVALID_INT_RANGE_1
 * options.max_iter; ZE_INVALID_REAL_RANGE_EF options.optim_tol;
 * ZE_INVALID_REAL_RANGE_FF options.linesearch_tol; ZE_2_REAL_ARG_LT
 * options.step_max below optim_tol (sqrt(eps) when not set);
 * ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE the report file; ZE_ALLOC_FAIL s or
 * v; ZE_2_INT_ARG_LT options.tdv < n. Then from the check: ZE_DERIV_ERRORS
 * (x unchanged, nothing iterated) or ZE_USER_STOP (errnum = the flag), with
 * the check's text; ZE_ALLOC_FAIL the workspace of n m + n^2 + 7n + 2m
 * doubles. Outcomes: ZE_USER_STOP (errnum = the flag); ZW_TOO_MANY_ITER;
 * ZW_COND_MIN (no lower point along the last directions, the last of
 * grade 0: usually at a minimum, see below); ZE_SVD_FAIL;
 * ZE_ALLOC_FAIL; then a failure of the report output; else success. After
 * the warnings x, fsumsq, fvec, fjac, s and v are valid. Without options
 * the library's s and v are released before the return.
 *
 * The step limit. No step is longer than options.step_max (the Euclidean
 * length of the change of x; 1e5 by default), so parameters that must
 * travel farther from the start take at least that distance over step_max
 * iterations: a straight line fitted to responses near 1.7e9 from b = 0
 * ended with ZW_TOO_MANY_ITER after 50 iterations at b0 = 5e6 (50
 * step_max); with step_max 1e12 it ends with ZW_COND_MIN at the fit after
 * 4. Raise step_max to about the size the parameters may reach when it
 * exceeds the default.
 *
 * Reading the outcome: as for e04fcc, with fjac the caller's Jacobian and
 * the gradient test |g|^2 < (1 + F)^2 eps^0.6666. ZW_COND_MIN usually
 * comes at a minimum: 8 of the 12 fits of y = a exp(b t) described there
 * ended with it, each at the F of the runs that ended with code 0 to 11
 * digits; MGH09 from (0.25, 0.39, 0.415, 0.39) and Eckerle4 of the NIST
 * StRD collection (y = (b1/b2) exp(-((x - b3)/b2)^2/2), 35 points) from
 * (1.5, 5, 450) end with it at their certified minima, F = 3.0750560385e-4
 * and 1.4635887487e-3 to all 11 digits. A success far out: Eckerle4 from
 * b = (1, 10, 500) with max_iter 2000 ends with code 0 after 213
 * iterations at F = 0.4985, b = (4.87e5, 6.45e6, -1.25e4), s[2]/s[0] =
 * 1.4e-12 (the minimum, 1.4636e-3, lies near b = (1.55, 4.09, 451.5));
 * MGH09 from (25, 39, 41.5, 39) stops with ZW_TOO_MANY_ITER at F =
 * 6.22e-3 with |b| = 3.8e5.
 */
ZOR_API void e04gbc(Integer m, Integer n, Zor_LsqResJacFun resfun, double x[], double *fsumsq,
                    double fvec[], double fjac[], Integer tdj, Zor_E04_Options *options,
                    Zor_Comm *comm, ZorError *fail);

/** @} */

/** @name Quadratic programming
 * @{ */

/** The caller's Hessian-vector product of the quadratic-programming
 * solver: hx (n) := H x when jthcol is 0, else column jthcol (1-based) of H
 * (x is then the unit vector of that column). h and tdh are the caller's
 * arguments passed through. The library sets comm->flag to 0 and adds 1 to
 * comm->nf before every call; a negative flag on return stops the solver. */
typedef void (*Zor_QPHessFun)(Integer n, Integer jthcol, const double h[], Integer tdh,
                              const double x[], double hx[], Zor_Comm *comm);

/** What the default Hessian product reads through comm->qp_info: the
 * problem kind and the number of rows of h in force. */
typedef struct {
    Zor_QPProblem prob; /**< the problem kind: H itself (Zor_QP1, Zor_QP2) or its factor R (Zor_QP3, Zor_QP4) is in h */
    Integer hrows;      /**< rows of h that hold data, 0..n; H or R is zero beyond them */
} Zor_QPInfo;

/**
 * Forms the reduced Hessian Z'HZ of the first m = min(nz, max_df) columns
 * of Z through the Hessian product and factorises its positive-definite
 * part by Cholesky with diagonal pivoting: at step k the diagonal element
 * of largest magnitude among k..m (the first of equal ones) is pivoted
 * into place, swapping columns of Z (or entries of kx while unitq is TRUE)
 * and components of every gq vector; the factorisation stops at a pivot
 * not above hsize rank_tol. The factor Rz is the leading nrz by nrz upper
 * triangle of rt, with Rz'Rz = Z'HZ over the first nrz columns of the
 * permuted Z. Rows nrz + 1..m of the upper triangle hold the unfactorised
 * rest. Writes a trace when Rz does not cover all of Z.
 *
 * @param unitq TRUE when Q is the identity and not stored
 * @param qphess the Hessian product, called once per column
 * @param max_df the largest order of Rz
 * @param n number of variables
 * @param ngq number of vectors in gq, each n long, end to end
 * @param nrz out: the order of Rz
 * @param nz columns of Z
 * @param nfree free variables (order of Q)
 * @param ldq row stride of Q
 * @param tdh passed to qphess
 * @param ldr row stride of rt, >= m
 * @param kx variable order (n, 1-based); permuted with unitq TRUE
 * @param hsize in/out: the largest magnitude of a diagonal of Z'HZ met so far
 * @param rank_tol the relative pivot tolerance
 * @param gq the vectors in the basis of Q; components permuted with Z
 * @param h passed to qphess
 * @param rt out: Rz in its leading upper triangle
 * @param q Q, row-major (nfree by nfree); columns permuted
 * @param work scratch (n)
 * @param hz scratch (n): the product
 * @param comm passed to qphess; not NULL. A negative comm->flag after a
 *        product ends the routine at once, the factors part formed
 * @param dbg trace control, or NULL
 */
ZOR_API void e04nfx(Zor_Boolean unitq, Zor_QPHessFun qphess, Integer max_df, Integer n,
                    Integer ngq, Integer *nrz, Integer nz, Integer nfree, Integer ldq, Integer tdh,
                    Integer ldr, Integer kx[], double *hsize, double rank_tol, double gq[],
                    const double h[], double rt[], double q[], double work[], double hz[],
                    Zor_Comm *comm, const debug_ctl *dbg);

/**
 * Brings the last column nrz of Rz up to date and judges whether Rz is
 * positive definite. With renewr TRUE the column is formed afresh from
 * w = Z'H z (z the column nrz of Z): the part above the diagonal solves
 * Rz'r = w(1..nrz-1) over the leading triangle and the curvature is
 * w(nrz) - r'r. Otherwise the curvature is rzz times the square of the
 * stored last diagonal. With rdsmin = hsize rank_tol (nrz = 1) or the
 * square of the largest |diagonal| of the leading nrz - 1 rows times
 * rank_tol, and the tolerance of the curvature rdsmin (1 + |y|^2) for a
 * new column (y solving R11 y = r, R11 the leading triangle: the curvature
 * is that of the direction of Z with coefficients (-y, 1), whose length
 * squared is 1 + |y|^2), rdsmin for a stored one: a curvature above the
 * tolerance becomes the squared last diagonal (posdef TRUE, rzz 1);
 * otherwise the last diagonal is held at 1, rzz is the curvature, singlr
 * tells whether it is >= -max(tolerance, rank_tol |w(nrz)|) (w(nrz) taken
 * as 0 for a stored column) and renewr whether it is below -10 hsize.
 * With nrz = 0: posdef TRUE, rzz 1, nothing else.
 *
 * @param singlr in/out: the curvature is nearly zero while not positive definite
 * @param posdef in/out: Rz is positive definite
 * @param renewr in/out: the last column is to be formed afresh
 * @param unitq TRUE when Q is the identity and not stored
 * @param n number of variables
 * @param nrz order of Rz
 * @param nfree free variables
 * @param ldq row stride of Q
 * @param tdh passed to qphess
 * @param ldr row stride of rt
 * @param kx variable order (n, 1-based)
 * @param hsize in/out: the largest diagonal magnitude met
 * @param rzz in/out: 1 while positive definite, else the last curvature
 * @param rank_tol the relative tolerance
 * @param qphess the Hessian product (called only with renewr TRUE)
 * @param h passed to qphess
 * @param rt Rz in its leading upper triangle; column nrz updated
 * @param q Q, row-major
 * @param hz scratch (n)
 * @param work scratch (n)
 * @param comm passed to qphess; not NULL. A negative flag ends the routine
 *        at once with the column unchanged
 * @param dbg trace control, or NULL
 */
ZOR_API void e04nfy(Zor_Boolean *singlr, Zor_Boolean *posdef, Zor_Boolean *renewr,
                    Zor_Boolean unitq, Integer n, Integer nrz, Integer nfree, Integer ldq,
                    Integer tdh, Integer ldr, const Integer kx[], double *hsize, double *rzz,
                    double rank_tol, Zor_QPHessFun qphess, const double h[], double rt[],
                    const double q[], double hz[], double work[], Zor_Comm *comm,
                    const debug_ctl *dbg);

/**
 * The search direction of the quadratic iteration from Rz. The reduced
 * step pz solves Rz pz = y with y = -Rz^{-T} gq(1..nrz) (posdef, not
 * unitgz), y = (0, .., 0, -gq(nrz)/Rz(nrz, nrz)) (posdef and unitgz), or
 * y = (0, .., 0, +-1), +1 when gq(nrz) <= 0 (not posdef: a direction of
 * non-positive curvature going downhill). d = Z pz in variable order and
 * ad = A d. When delreg is TRUE and gtp > 0 or convpt, a direction that
 * would move the constraint deleted last (jdsave, former state issave)
 * back into violation is reversed (d, ad and gtp change sign).
 *
 * @param delreg the constraint deleted last was a real one (not artificial)
 * @param posdef Rz is positive definite
 * @param convpt the reduced gradient is negligible
 * @param unitgz the last unit step left a negligible reduced gradient
 * @param unitq TRUE when Q is the identity and not stored
 * @param n number of variables
 * @param nclin number of general constraints
 * @param nfree free variables
 * @param lda row stride of a
 * @param ldq row stride of Q
 * @param ldr row stride of rt
 * @param nrz order of Rz
 * @param issave former state of jdsave (1 at its lower bound)
 * @param jdsave the constraint deleted last (1..n bound, n + i row i)
 * @param kx variable order (n, 1-based)
 * @param pnorm out: the norm of pz (0 with nrz = 0)
 * @param gtp out: pz'gq(1..nrz)
 * @param a A, nclin by n row-major
 * @param ad out: A d (nclin)
 * @param d out: the direction (n); zero when nrz = 0
 * @param gq the gradient in the basis of Q
 * @param rt Rz in its leading upper triangle
 * @param q Q, row-major
 * @param work scratch (n)
 * @param dbg trace control, or NULL
 */
ZOR_API void e04nfv(Zor_Boolean delreg, Zor_Boolean posdef, Zor_Boolean convpt,
                    Zor_Boolean unitgz, Zor_Boolean unitq, Integer n, Integer nclin,
                    Integer nfree, Integer lda, Integer ldq, Integer ldr, Integer nrz,
                    Integer issave, Integer jdsave, const Integer kx[], double *pnorm,
                    double *gtp, const double a[], double ad[], double d[], const double gq[],
                    const double rt[], const double q[], double work[], const debug_ctl *dbg);

/**
 * The default Hessian product of the quadratic solver, reading the kind
 * and hrows from the Zor_QPInfo record at comm->qp_info (without one: the
 * full n by n upper triangle of H). For Zor_QP1 and Zor_QP2, H(i, k), i <= k,
 * is h[(i-1) tdh + k-1] (only this upper triangle of the leading hrows
 * block is read); for Zor_QP3 and Zor_QP4 h holds the upper-trapezoidal
 * hrows by n factor R in its rows and H = R'R. hx := H x (jthcol 0) or
 * column jthcol of H (x unread); H is zero outside its hrows rows and
 * columns, so hx(hrows+1..n) = 0 for Zor_QP1/Zor_QP2 and hx = 0 when hrows
 * is 0 or the kind is not quadratic.
 *
 * @param n number of variables
 * @param jthcol 0 for the product, else the column wanted (1-based)
 * @param h the Hessian data (hrows rows of stride tdh; tdh >= n for the
 *        factor forms)
 * @param tdh row stride of h
 * @param x the vector (n)
 * @param hx out: the product (n)
 * @param comm the communication record holding qp_info, or NULL
 */
ZOR_API void e04nfu(Integer n, Integer jthcol, const double h[], Integer tdh, const double x[],
                    double hx[], Zor_Comm *comm);

/**
 * Lays out the work of a quadratic programming run: the blocks of e04mfv
 * (with cq when cq is TRUE), then H x (n) at the end. On entry layout holds
 * ldr, ncolr, ldq, the start offset in w (lwork) and in iw (liwork); on
 * return every offset and both lengths. Sizes in 64 bits.
 * @param cq TRUE when the objective has a linear term (cq = Q'cvec is kept)
 * @param n number of variables
 * @param nclin number of general constraints
 * @param layout in/out: the sizes and start offsets in; offsets and lengths out
 */
ZOR_API void e04nft(Zor_Boolean cq, Integer n, Integer nclin, Zor_LPLayout *layout);

/**
 * The iteration of the quadratic phase, from a feasible point with Rz
 * formed by e04nfx: while the reduced gradient is not negligible, or Rz is
 * not positive definite, steps along the direction of e04nfv, a unit
 * (Newton) step when no constraint is nearer and Rz is positive definite,
 * else to the constraint that blocks, which enters the working set by the
 * rules of e04nfr (a general constraint judged dependent there keeps
 * status 0 and leaves the lists, counts and Rz as they were); at a minimum
 * of the current subspace the multipliers are scanned (a multiplier below
 * dinky, and every direction of Z outside Rz, counts as non-optimal) and
 * the worst constraint is deleted, Rz growing by one column (e04nfy).
 * A point is no minimum while, with Rz positive definite, the unit step
 * would lower the objective by more than sqrt(eps) of its size, or the
 * objective is not finite (a far start): the steps go on, also past two
 * unit steps in a row while their lengths still halve above rounding
 * level; such a unit step is never capped by inf_step, and other steps
 * count as unbounded only beyond both inf_step and twice |x|.
 * After every step objf = cvec'x + x'Hx/2 (no linear term without cq) and
 * gq = Q'(Hx) + cq are formed afresh from one Hessian product.
 * The unit of the objective u, hsize at entry when below 1 and else 1,
 * stands in the zero tolerances: dinky is eps^0.8 times the largest of
 * u + |objf|, u dtmax and the norm of the gradient on Z (or on the free
 * variables), and the tests of the change of the objective along a step
 * and of the distance to the subspace minimum measure against u + |objf|.
 * msg receives "optiml", "Rz2big" (Rz would need more than max_df
 * columns), "itnlim" (iter reached itmax), "unbndd", "deadpt" (a singular
 * stationary point where the objective cannot decrease) or "resetx"
 * (violations found, or a step that would raise the objective: x is to be
 * put back on the working set and the run resumed). A step along a
 * direction of Rz taken as flat (Rz singular) whose curvature rzz is small
 * but positive raises the objective when it runs past the minimum along
 * it, at -gtp/rzz, to a far constraint; such a step gives "resetx" (the
 * main routine e04nfg, when it resumes a phase that ended so before a
 * step, runs this iteration so that the step refused again ends at that
 * minimum instead, adding no constraint). A negative
 * comm->flag after a Hessian product ends the routine at once (msg then
 * six blanks).
 * Warnings ZW_OVERFLOW_WARN of e04nfr go to fail under the name in
 * fail->message; nothing else is reported.
 * @param prob the kind text shown by the report ("QP")
 * @param msg out: the final text, 6 characters and a terminating zero (7)
 * @param cq TRUE when the objective has the linear term cvec'x (gq then holds two vectors, gq and cq)
 * @param unitq in/out: Q is the identity
 * @param itmax the iteration limit (options->iter counts on towards it)
 * @param nviol out: violations found by the last check and reset
 * @param n number of variables, >= 1
 * @param nclin number of general constraints, >= 0
 * @param lda row stride of a
 * @param tdh passed to qphess
 * @param nactiv in/out: general constraints in the working set
 * @param nfree in/out: free variables
 * @param nrz in/out: order of Rz
 * @param nz in/out: columns of Z
 * @param state in/out: statuses (n + nclin)
 * @param kactiv in/out: the working set's general constraints (n)
 * @param kx in/out: the variable order (n)
 * @param qphess the Hessian product
 * @param report the iteration report (e04nfs)
 * @param objf in/out: the objective at x
 * @param xnorm out: norm of x
 * @param hsize in/out: the largest diagonal magnitude of Z'HZ met (at least the unit of the objective)
 * @param a the constraints, row-major (nclin by lda)
 * @param ax in/out: A x (nclin)
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param cvec the linear term (n; read when cq is TRUE)
 * @param featol in/out: the working tolerances (n + nclin)
 * @param featol_base the base tolerances (n + nclin)
 * @param h passed to qphess
 * @param x in/out: the point (n)
 * @param options in/out: the solver's options copy (iter counts up; print_level, inf_bound, inf_step, fcheck, max_df, rank_tol read)
 * @param w the work array laid out by e04nft (gq, cq and RT hold the state on entry)
 * @param tq in/out: the sizes of T
 * @param layout the work layout (e04nft)
 * @param ac in/out: the anti-cycling state
 * @param step in/out: the step record
 * @param events in/out: the iteration-report record
 * @param printfile the report channel
 * @param comm the communication record (not null)
 * @param dbg the traces, may be null
 * @param fail the run's local error record for warnings
 */
ZOR_API void e04nfz(const char *prob, char *msg, Zor_Boolean cq, Zor_Boolean *unitq, Integer itmax,
                    Integer *nviol, Integer n, Integer nclin, Integer lda, Integer tdh,
                    Integer *nactiv, Integer *nfree, Integer *nrz, Integer *nz, Integer state[],
                    Integer kactiv[], Integer kx[], Zor_QPHessFun qphess,
                    Zor_ActiveSetReport report, double *objf, double *xnorm, double *hsize,
                    const double a[], double ax[], const double bl[], const double bu[],
                    const double cvec[], double featol[], const double featol_base[],
                    const double h[], double x[], Zor_E04_Options *options, double w[],
                    tqsize *tq, const Zor_LPLayout *layout, Zor_AntiCycling *ac, Zor_LPStep *step,
                    Zor_IterReport *events, Zor_PrintFile *printfile, Zor_Comm *comm,
                    const debug_ctl *dbg, ZorError *fail);

/**
 * The main routine of the quadratic programming solver: the crash and the
 * first factors, the feasibility phase (e04mfz, limit options->fmax_iter),
 * then for a quadratic kind ("QP") the objective, gq, the reduced Hessian
 * (e04nfx) and the QP iteration (e04nfz, limit iter + max_iter at each
 * pass, except that a pass resuming one that ended "resetx" keeps that
 * pass's limit, so that restarts without progress end at it, and is told
 * whether that pass ended before taking a step); hsize enters e04nfx at
 * the unit of the objective: 1, or the larger of the norms of cvec and of
 * the gradient at the feasible point when that lies below 1 (e04nfx then
 * raises it to the largest diagonal of Z'HZ; 1 when all these are 0), so
 * that the rank tests and zero tolerances follow the scale of the
 * objective; a pass is repeated from e04mfj while
 * violations remain or the anti-cycling reset moves a variable; at every
 * ending ax is formed anew as A x and the constraints are checked at those
 * values, as in e04mfg (for "FP" and "LP" with e04mfg's watch over the
 * passes that resume an ending so sent back; with e04mfg's judgment of an
 * ending accepted unchecked and its exchange of a violated copy of a row of
 * the working set for that row). Then the final report e04mfk, which
 * writes the multipliers into featol (the caller's lambda). Outcomes: 0
 * feasible point, 1 optimal, 2 dead point, 3 weak minimum, 4 unbounded, 5
 * infeasible, 6 iteration limit, 7 reduced Hessian too big. A negative
 * comm->flag after a Hessian product returns at once, without the final
 * report. The final unitq, nfree and nactiv are stored in options.
 * @param prob "FP", "LP" or "QP"
 * @param n number of variables, >= 1
 * @param nclin number of general constraints, >= 0
 * @param a the constraints (nclin by lda, row-major)
 * @param lda row stride of a
 * @param bl lower bounds (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param cvec the linear term (n; read when cq is TRUE)
 * @param ax out: A x (nclin)
 * @param h passed to qphess
 * @param tdh passed to qphess
 * @param qphess the Hessian product (the caller's or e04nfu; not called for "FP" and "LP")
 * @param x in/out: start and final point
 * @param objf out: the objective, or the sum of infeasibilities at an infeasible point or for "FP"
 * @param featol out: the working tolerances during the run, the multipliers at the end (n + nclin)
 * @param state in/out: statuses (read on a warm start)
 * @param vertex TRUE for a vertex start (the linear kinds with nclin < n)
 * @param cq TRUE when the objective has a linear term
 * @param layout the work layout (e04nft)
 * @param w the real work
 * @param iw the Integer work
 * @param dbg the traces, may be null
 * @param options in/out: the driver's internal options copy
 * @param comm the communication record (not null)
 * @param printfile the report channel
 * @param fail the local error record for warnings
 * @param outcome out: the outcome
 */
ZOR_API void e04nfg(const char *prob, Integer n, Integer nclin, const double a[], Integer lda,
                    const double bl[], const double bu[], const double cvec[], double ax[],
                    const double h[], Integer tdh, Zor_QPHessFun qphess, double x[], double *objf,
                    double featol[], Integer state[], Zor_Boolean vertex, Zor_Boolean cq,
                    const Zor_LPLayout *layout, double w[], Integer iw[], const debug_ctl *dbg,
                    Zor_E04_Options *options, Zor_Comm *comm, Zor_PrintFile *printfile,
                    ZorError *fail, Integer *outcome);

/**
 * Solves the quadratic program min q(x) subject to bl <= (x, Ax) <= bu by
 * an active-set method: a feasibility phase on the sum of infeasibilities,
 * then the objective of options->prob: Zor_FP (none: a feasible point),
 * Zor_LP (c'x), Zor_QP1 (x'Hx/2), Zor_QP2 (c'x + x'Hx/2, the default),
 * Zor_QP3 (x'R'Rx/2), Zor_QP4 (c'x + x'R'Rx/2). H or R reaches the solver
 * only through products: the caller's qphess, or with qphess null the
 * default product e04nfu on h (H: upper triangle of the leading hrows by
 * hrows block, zero outside it; R: upper trapezoidal, hrows by n), which
 * reads the kind and hrows in force from the Zor_QPInfo record comm->qp_info
 * points at during the call (the caller's pointer is put back on return).
 * The linear kinds never call qphess. A bound at or beyond
 * options->inf_bound in magnitude is infinite. Options: prob, start
 * (Zor_Cold, Zor_Warm from options->state, read as by e04mfc), ftol
 * (sqrt(eps)), reset_ftol
 * (10000, 0 < value < 10000000), rank_tol (100 eps, in [0, 1)), crash_tol
 * (0.01, in [0, 1]), fcheck (50), max_df (the largest order of the reduced
 * Hessian: n, or hrows when hrows is taken; taken when 1 <= value <= n;
 * nclin + 1 for the linear kinds with nclin < n, which start from a
 * vertex), inf_bound (1e20), inf_step (max(1e20, inf_bound)), fmax_iter and
 * max_iter (max(50, 5(n + nclin)) each; the feasibility phase and each pass
 * of the quadratic phase, fmax_iter the whole run of a linear kind), hrows (n, taken when 0 < value < n, so 0 keeps
 * n; 0 for the linear kinds), print_level (every level but
 * Zor_Soln_Iter_Diag; default Zor_Soln_Iter), outfile ("e04nfce.r"), list,
 * print_fun, debug, debug_iter. Results in the options record: state, ax
 * (A x; null when nclin = 0), lambda (the multipliers of the final
 * working set at x, 0 outside it, formed at every outcome from the
 * gradient at the x returned: of the objective when x is feasible,
 * ZW_DEAD_POINT included, and also at ZE_UNBOUNDED, ZW_TOO_MANY_ITER and
 * ZE_HESS_TOO_BIG, where signs may be wrong since x is no solution; of the
 * sum of infeasibilities at ZW_NOT_FEASIBLE and at a ZW_TOO_MANY_ITER of
 * the feasibility phase; all 0 for Zor_FP; at ZE_USER_STOP no multipliers
 * are formed, and lambda holds work values of the run), iter (both
 * phases), nf (calls of qphess), unitq, nfree, nactiv. Library-owned arrays are released with e04xzc. Q and RT are
 * stored n by n (RT also for nclin = 0 with a quadratic kind), so any
 * sequence of deletions fits whatever max_df is. Far starts: an entry of x
 * at or beyond inf_bound in magnitude gives no place to start from and is
 * replaced, before the run, by 0, or by the variable's finite bound nearer
 * to 0 when 0 lies outside its bounds; a step counts as unbounded only
 * when it is longer than both inf_step and
 * twice |x|, and a unit step with a positive definite reduced Hessian
 * never does; the quadratic phase goes on while the step to the minimum on
 * the current subspace would lower the objective by more than sqrt(eps)
 * of its size (or the objective is not finite), and the feasibility phase
 * keeps its zero tolerance under eps^0.2 of the size of the weighted
 * violated rows; a step long enough for its rounding to reach a hundredth
 * of ftol has A x formed anew and the working set checked at once. Scale:
 * the zero tolerances and the rank test of the reduced Hessian are measured
 * against the size of the objective's data where it lies below 1 (the norm
 * of cvec and of the gradient at the first feasible point, and the largest
 * curvature met on the null space), else against 1 as for an objective of
 * ordinary size, so that x does not depend on the units of the objective;
 * objf and lambda scale with them.
 *
 * States and multipliers, in options->state and options->lambda (the n
 * variables first, then the nclin rows of A): state 0, not in the final
 * working set, lambda 0; 1, at its lower bound, lambda >= 0; 2, at its
 * upper bound, lambda <= 0; 3, an equality (bl = bu), lambda of either
 * sign; 4, a variable held at its value by a temporary bound (the linear
 * kinds' vertex start; left only at a weak minimum, its lambda
 * negligible); -2 below its lower bound and -1 above its upper bound by
 * more than the feasibility tolerance (at an infeasible end, lambda 0; the
 * multipliers of the working set are then those of the sum of
 * infeasibilities). At a minimum the combination of the constraints'
 * gradients with lambda is the gradient of the objective: cvec + H x = sum over variables j of
 * lambda[j] e_j + sum over rows i of lambda[n + i] a_i (row i of A; no
 * cvec for Zor_QP1 and Zor_QP3, H = R'R for Zor_QP3 and Zor_QP4), up to
 * rounding.
 * Optimal outcomes: success (code 0); ZW_SOLN_NOT_UNIQUE for Zor_LP, where
 * x is optimal and the run found a zero multiplier or a direction along
 * which the objective stays flat, so that other points may be optimal too
 * (at a degenerate vertex the optimum can still be unique; see e04mfc; a
 * caller testing fail.code != 0 must take it as a solution);
 * ZW_DEAD_POINT for the quadratic kinds, where
 * x is a stationary point with a singular reduced Hessian and multipliers
 * of the signs above: with H positive semidefinite a minimum, one of
 * several (a weak minimum); with H indefinite possibly not a minimum, which
 * the caller judges from H on the null space of the working set. The others (ZE_UNBOUNDED, ZW_NOT_FEASIBLE,
 * ZW_TOO_MANY_ITER, ZE_HESS_TOO_BIG, ZE_USER_STOP) return the last point,
 * which is no solution; Zor_FP succeeds at any feasible point, lambda 0.
 *
 * Tolerances, size and accuracy are those of e04mfc, whose engine this is
 * (the linear kinds run its iteration alone). ftol is absolute: one
 * feasibility tolerance for every bound and every row of A, in that
 * constraint's own units, so rows or columns that differ in scale by
 * orders of magnitude are best scaled by the caller first, by powers of two
 * (see e04mfc). The working tolerances start at ftol/2, grow by
 * 0.49 ftol/reset_ftol at every iteration and return to ftol/2 every
 * reset_ftol iterations and at an apparent optimum; with the defaults,
 * reset_ftol 10000 and fmax_iter max(50, 5(n + nclin)), the feasibility
 * phase (the whole run of a linear kind) makes no periodic reset when
 * n + nclin < 2000, and on an infeasible problem it can stall, the same
 * constraints leaving and rejoining the working set, and end with
 * ZW_TOO_MANY_ITER (constraints with state -1 or -2, objf their sum of
 * infeasibilities) where a reset_ftol of a few hundred or less can end it
 * with ZW_NOT_FEASIBLE. The endings are checked and judged as e04mfc's
 * (see e04mfc, Tolerances): code 0 (and ZW_SOLN_NOT_UNIQUE of a linear
 * kind) comes only with every constraint within ftol + 8 eps sum_k
 * |a_k x_k| of its bounds, the row's value formed in double length, and a
 * row stated twice is handled as there; for the linear kinds x is refined
 * onto its working set before an ending is judged, and no optimum is
 * claimed on a working set whose rows are dependent to working precision,
 * as there.
 * The method is dense: Q and RT are n by n and an iteration costs O(n^2)
 * operations or more, so it suits problems of up to a few hundred
 * variables and rows (e04mfc's measured growth: a linear program of 400
 * variables and 200 rows took 0.79 s, one of 800 and 400 rows 13.5 s).
 * The constraints of the final working set hold to within their working
 * tolerance, up to ftol; from a far start the rounding of the long steps
 * back stays in x, up to about ftol (e04mfc's transport problem, 40
 * variables and 13 equality rows started with every amount at 1e6: rows
 * missed by up to 5.2e-9 with the default ftol, 8.5e-14 with
 * ftol = 1e-10, the same with the kind Zor_LP here), so the accuracy
 * below holds for starts near the solution's size or with ftol near the
 * accuracy wanted.
 *
 * Errors (nothing computed, x unchanged): ZE_INT_ARG_LT (n < 1, nclin < 0),
 * ZE_2_INT_ARG_LT (tda < n with nclin > 0), ZE_OPT_NOT_INIT, ZE_BAD_PARAM,
 * ZE_INVALID_INT_RANGE_1/2, ZE_INVALID_REAL_RANGE_F/FF for options out of
 * range, ZE_CVEC_NULL (cvec null for Zor_LP, Zor_QP2, Zor_QP4 or without
 * options, or for these kinds holding a NaN or an infinite entry),
 * ZE_H_NULL (h and qphess both null for a quadratic kind; also, with qphess
 * null, a NaN or an infinite entry in the part of h e04nfu reads: the upper
 * triangle of the leading hrows by hrows block for Zor_QP1/Zor_QP2, the
 * upper trapezoid of the leading hrows rows for Zor_QP3/Zor_QP4),
 * ZE_2_INT_ARG_LT with qphess null: tdh < n for Zor_QP3/Zor_QP4 or when
 * hrows in force is n, else tdh < hrows; ZE_WARM_START,
 * ZE_NOT_APPEND_FILE/ZE_NOT_CLOSE_FILE, ZE_BAD_PARAM naming x (a start
 * entry that is NaN or infinite), ZE_ALLOC_FAIL; after the listing
 * ZE_BOUND or ZE_BOUND_LCON (bu < bl, or a NaN bound; ZE_BOUND_LCON also
 * for a row of a with a NaN or infinite coefficient) and ZE_STATE_VAL (a
 * warm state outside -2..4). Outcomes: ZE_USER_STOP (qphess set comm->flag
 * negative; errnum = the flag; x the last point, ax = A x of it, no
 * final report, no multipliers in lambda);
 * ZW_DEAD_POINT (quadratic kinds: the reduced Hessian is singular at x,
 * a point of the optimality conditions to rounding level: stationary on
 * the final working set, every multiplier of its sign, lambda >= 0 at a
 * lower bound and <= 0 at an upper one; with H positive semidefinite x is
 * a minimum, objf the minimum value, and one that is not unique, a weak
 * minimum, unless the curvature along the flat direction lies only below
 * the rank tolerance; with H indefinite x may not be a minimum),
 * ZW_SOLN_NOT_UNIQUE (linear kinds),
 * ZE_UNBOUNDED (also in place of success when the final objective is not
 * finite, as when qphess returns products that are not), ZW_NOT_FEASIBLE,
 * ZW_TOO_MANY_ITER (fmax_iter iterations in the feasibility phase or in
 * the whole run of a linear kind, also when the feasibility phase stalls
 * on an infeasible problem, see above; or max_iter in a pass of the
 * quadratic phase, where a pass that resumes after a step was refused,
 * constraints were found violated, or its ending was sent back by the
 * final check (constraints violated at A x formed anew, as far out along
 * an unbounded direction) counts on towards the limit of the pass it
 * resumes, so that restarts without progress end here),
 * ZE_HESS_TOO_BIG (the reduced Hessian would need more than max_df
 * columns); ZW_OVERFLOW_WARN
 * when the working set became seriously ill-conditioned. Results are
 * returned with every warning. Accuracy: on the test problems, started
 * near the solution's size, x, objf and lambda agree with closed forms and
 * an independent solver to about 1e-9 relative.
 * @param n number of variables, >= 1
 * @param nclin number of general constraints, >= 0
 * @param a the constraints, row-major, nclin by tda (not read when nclin = 0)
 * @param tda row stride of a, >= n when nclin > 0
 * @param bl lower bounds, variables then constraints (n + nclin)
 * @param bu upper bounds (n + nclin)
 * @param cvec the linear term (n); may be null for Zor_FP, Zor_QP1, Zor_QP3
 * @param h the Hessian data for e04nfu (hrows rows of stride tdh), or the caller's data passed to qphess; may be null with qphess
 * @param tdh row stride of h
 * @param qphess the caller's Hessian product, or null for e04nfu
 * @param x in: the start; out: the final point (n)
 * @param objf out: the objective, or the sum of infeasibilities when infeasible or for Zor_FP
 * @param options the options record, may be null
 * @param comm the communication record, may be null
 * @param fail the error record, may be null
 */
ZOR_API void e04nfc(Integer n, Integer nclin, const double a[], Integer tda, const double bl[],
                    const double bu[], const double cvec[], const double h[], Integer tdh,
                    Zor_QPHessFun qphess, double x[], double *objf, Zor_E04_Options *options,
                    Zor_Comm *comm, ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E04_H */
