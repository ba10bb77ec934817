/** @file
 * Chapter e04: minimising or maximising a function.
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

/* ---- Options, communication and monitoring records ---- */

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
    Zor_Init_F_G_H = 1, /**< function value, gradient and Hessian diagonal known (set inside the library, rejected on input) */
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
    double step_max;           /**< estimate of the distance to the minimum */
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
    Integer reset_ftol;        /**< iterations between resets of the feasibility tolerance */
    Integer fmax_iter;         /**< iteration limit of the feasibility phase */
    double ftol;               /**< feasibility tolerance */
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
 */
ZOR_API void e04xzc(Zor_E04_Options *options, const char *name, ZorError *fail);

/**
 * Clears a monitoring record: every field zero or null, except endstate,
 * which becomes -1. A null pointer does nothing.
 */
ZOR_API void e04paz(Zor_MonitorState *st);

/* ---- Step-length searches and univariate minimisers ---- */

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

/* ---- Pieces of the derivative checks ---- */

/**
 * Two fixed test directions of n elements, the same on every call. y holds
 * the sequence t_0 = 0.5726, t_i = t_{i-1}^2 (plus 0.88 when that square is
 * below 0.1), all in [0.1, 1); x is orthogonal to y up to rounding:
 * x_i = (t_i - r (1 - t_i)^2) / (r + 1) with r = sum t_i^2 / sum t_i (1 - t_i)^2.
 * For n = 1: x = (0.0), y = (0.5726). n < 1 writes nothing. No checks and
 * no report; checks elsewhere in the library rely on these values bit for
 * bit.
 */
ZOR_API void e04hcz(Integer n, double x[], double y[]);

/**
 * The gradient of the sum of squares of m residuals: g[j] = 2 * sum over
 * i < m of fjac[i*tdj + j] * fvec[i] for j < n, the sum taken in increasing
 * i from 0.0 and then doubled. fjac is row-major (m rows, trailing dimension
 * tdj). No checks and no report.
 */
ZOR_API void e04hez(Integer m, Integer n, const double fvec[], const double fjac[], Integer tdj,
                    double g[]);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E04_H */
