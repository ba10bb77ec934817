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
