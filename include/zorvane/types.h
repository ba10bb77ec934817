/** @file
 * Zorvane: shared types, error and warning codes and constants.
 *
 * Every header of the library includes this one. It compiles as C99 and as
 * C++ (the declarations have C linkage).
 */
#ifndef ZORVANE_TYPES_H
#define ZORVANE_TYPES_H

#include <stdint.h>
#include <stdio.h>

/** The major version of the library: the shared object is
 * libzorvane.so.MAJOR, and the CMake package and pkg-config file carry the
 * same numbers as these macros. */
#define ZORVANE_VERSION_MAJOR 0
/** The minor version of the library. */
#define ZORVANE_VERSION_MINOR 1
/** The patch level of the library. */
#define ZORVANE_VERSION_PATCH 0
/** The version as "MAJOR.MINOR.PATCH". */
#define ZORVANE_VERSION_STRING "0.1.0"

/** Marks the routines the shared library exports. */
#if defined(ZOR_BUILDING_LIBRARY) && defined(__GNUC__)
#define ZOR_API __attribute__((visibility("default")))
#else
#define ZOR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Every count, dimension, stride, index, code and flag of the interfaces. */
typedef int32_t Integer;

/** A 32-bit truth value: FALSE 0, TRUE 1; any non-zero value counts as true. */
typedef int32_t Zor_Boolean;
#ifndef FALSE
/** Zor_Boolean false (left alone when another header defined it first). */
#define FALSE 0
#endif
#ifndef TRUE
/** Zor_Boolean true (left alone when another header defined it first). */
#define TRUE 1
#endif

/** A complex value, passed and returned by value; arrays are contiguous pairs. */
typedef struct {
    double re; /**< the real part */
    double im; /**< the imaginary part */
} Complex;

/** Called by the error exit for every report into a record, success included:
 * the report text, its code and the name of the reporting routine. */
typedef void (*Zor_ErrorHandler)(const char *text, Integer code, const char *routine);

/** The error record, passed last to every routine that can report. The caller
 * owns it and sets print and handler; a null pointer is allowed. */
typedef struct {
    Integer code;             /**< code of the last report, 0 after success */
    Zor_Boolean print;        /**< non-zero: show a message box for a non-zero code */
    char message[512];        /**< full text of the last report, terminated */
    Zor_ErrorHandler handler; /**< called for every report; null for none */
    Integer errnum;           /**< qualifies the report; written by the reporting routine */
} ZorError;

/** The output channel of one printed report. The reporting routine fills it
 * before the first message (every flag 0, error 0) and hands it to every
 * x04baz call of that report; afterwards error holds 0 or the code of the
 * first output failure (ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE or
 * ZE_WRITE_ERROR), which the reporting routine reports under its own name. */
typedef struct {
    Integer opened;        /**< 0 until the first message, then 1 */
    Zor_Boolean to_stdout; /**< set by the first message when name is "stdout" */
    Zor_Boolean to_stderr; /**< set by the first message when name is "stderr" */
    Integer reserved;      /**< 0; never read */
    char name[80];         /**< "stdout", "stderr" or a file name */
    const char *chapter;   /**< "E04" or "G13": selects the print-message table */
    Integer error;         /**< 0, or the code of the first output failure */
} Zor_PrintFile;

/** The communication record that the optimisation routines hand to every
 * function of the caller they call (objective, residuals, Hessian products,
 * print function); the smoothing-spline fits keep their warm-start arrays in
 * work and iwork. The caller owns it; a minimiser given a null pointer uses
 * a record of its own for the run. At the start of a run a minimiser sets
 * flag 0, first TRUE, nf 0 and the four print flags FALSE; it puts back the
 * values work, iwork and qp_info held on entry before it returns. */
typedef struct {
    Integer flag;          /**< set by the minimiser before each call to say what is wanted; a caller's function that sets it negative stops the run (ZE_USER_STOP, the value in the error record's errnum) */
    Zor_Boolean first;     /**< TRUE at the first call of the caller's function in a run, FALSE afterwards */
    Integer nf;            /**< calls of the caller's objective or residual function so far in this run */
    Zor_Boolean it_prt;    /**< TRUE while the print function is called for an iteration */
    Zor_Boolean sol_prt;   /**< TRUE while the print function is called for the final solution */
    Zor_Boolean g_prt;     /**< TRUE while the print function is called with the result of a gradient check */
    Zor_Boolean new_lm;    /**< TRUE while the linear and quadratic programming solvers report new Lagrange multipliers */
    double *work;          /**< the library's: work arrays of the run, published for its own functions */
    Integer *iwork;        /**< the library's: Integer work of the run, like work */
    void *qp_info;         /**< the library's: the problem description of a quadratic program */
    void *caller_data[3];  /**< the caller's: never read or written by the library */
} Zor_Comm;

/** The state of one search for a zero in an interval by reverse
 * communication (c05azc): 17 doubles that the caller owns and keeps unchanged
 * between the calls of one search. It may be a slice of a larger array. */
typedef double Zor_ZeroSearchState[17];

/** The first check word of the records that set-up routines prepare for
 * later calls; also the "not set" value of Integer option fields. */
#define ZOR_CHECK_WORD1 ((Integer)-11111)
/** The second check word of those records. */
#define ZOR_CHECK_WORD2 ((Integer)-23456)

/** Error (ZE_) and warning (ZW_) codes: indexes into the table of texts. */
enum {
    ZE_NOERROR = 0, /**< No error */
    ZE_CODE_NOT_SET = 1, /**< Error code has not been set. */
    ZE_ERR_MSG_STRING = 2, /**< The error message string could not be formed. */
    ZE_TOO_MANY = 3, /**< Too many iterations (%ld) */
    ZE_REAL_ARG_EQ = 4, /**< On entry, %s must not be equal to %s: %s = %g. */
    ZE_REAL_ARG_LT = 5, /**< On entry, %s must not be less than %s: %s = %g. */
    ZE_REAL_ARG_LE = 6, /**< On entry, %s must not be less than or equal to %s: %s = %g. */
    ZE_REAL_ARG_GT = 7, /**< On entry, %s must not be greater than %s: %s = %g. */
    ZE_REAL_ARG_GE = 8, /**< On entry, %s must not be greater than or equal to %s: %s = %g. */
    ZE_INT_ARG_EQ = 9, /**< On entry, %s must not be equal to %s: %s = %ld. */
    ZE_INT_ARG_LT = 10, /**< On entry, %s must not be less than %s: %s = %ld. */
    ZE_INT_ARG_LE = 11, /**< On entry, %s must not be less than or equal to %s: %s = %ld. */
    ZE_INT_ARG_GT = 12, /**< On entry, %s must not be greater than %s: %s = %ld. */
    ZE_INT_ARG_GE = 13, /**< On entry, %s must not be greater than or equal to %s: %s = %ld. */
    ZE_2_INT_ARG_EQ = 14, /**< On entry %s = %2ld while %s = %2ld. These parameters must satisfy %s != %s */
    ZE_2_INT_ARG_LT = 15, /**< On entry %s = %2ld while %s = %2ld. These parameters must satisfy %s >= %s */
    ZE_2_INT_ARG_LE = 16, /**< On entry %s = %2ld while %s = %2ld. These parameters must satisfy %s > %s */
    ZE_2_INT_ARG_GT = 17, /**< On entry %s = %2ld while %s = %2ld. These parameters must satisfy %s <= %s */
    ZE_2_INT_ARG_GE = 18, /**< On entry %s = %2ld while %s = %2ld. These parameters must satisfy %s < %s */
    ZE_2_INT_ARG_ZERO = 19, /**< On entry %s = 0 and %s = 0. These parameters must not be identically zero. */
    ZE_2_REAL_ARG_EQ = 20, /**< On entry %s = %g while %s = %g. These parameters must satisfy %s != %s */
    ZE_2_REAL_ARG_LT = 21, /**< On entry %s = %g while %s = %g. These parameters must satisfy %s >= %s */
    ZE_2_REAL_ARG_LE = 22, /**< On entry %s = %g while %s = %g. These parameters must satisfy %s > %s */
    ZE_2_REAL_ARG_GT = 23, /**< On entry %s = %g while %s = %g. These parameters must satisfy %s <= %s */
    ZE_2_REAL_ARG_GE = 24, /**< On entry %s = %g while %s = %g. These parameters must satisfy %s < %s */
    ZE_2_REAL_ARG_TOO_CLOSE = 25, /**< On entry %s = %g while %s = %g. These parameters must satisfy abs(%s-%s) %s %g. */
    ZE_INVALID_INT_RANGE_1 = 26, /**< Value %1ld given to %s not valid. Correct range is %s %1ld. */
    ZE_INVALID_INT_RANGE_2 = 27, /**< Value %1ld given to %s not valid. Correct range is %1ld %s %1ld. */
    ZE_INVALID_REAL_RANGE_E = 28, /**< Value %7.2e given to %s not valid. Correct range is %s %7.2e. */
    ZE_INVALID_REAL_RANGE_F = 29, /**< Value %7.2e given to %s not valid. Correct range is %s %3.1f. */
    ZE_INVALID_REAL_RANGE_EE = 30, /**< Value %7.2e given to %s not valid. Correct range is %7.2e %s %7.2e. */
    ZE_INVALID_REAL_RANGE_EF = 31, /**< Value %7.2e given to %s not valid. Correct range is %7.2e %s %3.1f. */
    ZE_INVALID_REAL_RANGE_FF = 32, /**< Value %7.2e given to %s not valid. Correct range is %3.1f %s %3.1f. */
    ZE_INVALID_REAL_RANGE_FE = 33, /**< Value %7.2e given to %s not valid. Correct range is %3.1f %s %7.2e. */
    ZE_INT_RANGE_CONS = 34, /**< On entry, %s = %ld and %s = %ld. The parameter %s must satisfy %s. */
    ZE_INT_RANGE_CONS_2 = 35, /**< On entry, %s = %ld and %s = %ld. The parameter %s must satisfy either %s or %s. */
    ZE_REAL_RANGE_CONS = 36, /**< On entry, %s = %g and %s = %g. The parameter %s must satisfy %s. */
    ZE_2_INT_REAL_ARG_CONS = 37, /**< On entry %s = %1ld while %s = %g. These parameters must satisfy %s. */
    ZE_2_REAL_INT_ARG_CONS = 38, /**< On entry %s = %g while %s = %1ld. These parameters must satisfy %s. */
    ZE_INT_ARRAY_1 = 39, /**< Value %1ld given to %s[%1ld] not valid. Correct range for elements of %s is %s %1ld. */
    ZE_INT_ARRAY_2 = 40, /**< Value %1ld given to %s[%1ld] not valid. Correct range for elements of %s is %1ld %s %1ld. */
    ZE_REAL_ARRAY_INPUT = 41, /**< On entry %s[%ld] = %g Constraint %s[%ld] %s %g */
    ZE_NOT_INCREASING = 42, /**< The sequence %s is not increasing: %s[%1ld] = %5.4f, %s[%1ld] = %5.4f */
    ZE_NOT_STRICTLY_INCREASING = 43, /**< The sequence %s is not strictly increasing: %s[%1ld] = %5.4f, %s[%1ld] = %5.4f */
    ZE_NOT_DECREASING = 44, /**< The sequence %s is not decreasing: %s[%1ld] = %5.4f, %s[%1ld] = %5.4f */
    ZE_NOT_STRICTLY_DECREASING = 45, /**< The sequence %s is not strictly decreasing: %s[%1ld] = %5.4f, %s[%1ld] = %5.4f */
    ZE_USER_STOP = 46, /**< User requested termination, user flag value = %1ld */
    ZE_BOOL_NOT_SET = 47, /**< The Boolean argument %s has not been set to TRUE or FALSE. */
    ZE_BAD_PARAM = 48, /**< On entry parameter %s had an illegal value. */
    ZE_F06_BAD_PARAM = 49, /**< On entry parameter number %1ld had an illegal value. */
    ZE_ARG_INVALID = 50, /**< On entry, %s = %1ld Constraint %s must be one of %s */
    ZE_ALLOC_FAIL = 51, /**< Memory allocation failed. */
    ZE_INTERNAL_ERROR = 52, /**< An internal error has occurred in this function. Check the function call and any array sizes. If the call is correct then please consult ZOR for ... */
    ZE_MESG_NOT_INIT = 53, /**< The message system has not been initialised. */
    ZE_NOT_READ_FILE = 54, /**< Cannot open file %s for reading. */
    ZE_NOT_WRITE_FILE = 55, /**< Cannot open file %s for writing. */
    ZE_NOT_APPEND_FILE = 56, /**< Cannot open file %s for appending. */
    ZE_NOT_CLOSE_FILE = 57, /**< Cannot close file %s. */
    ZE_WRITE_ERROR = 58, /**< Error occurred when writing to file %s. */
    ZE_STRUCT_CORRUPT = 59, /**< The structure %s has been corrupted since the previous call to %s */
    ZE_NULL_ARRAY = 60, /**< Array %s has null address */
    ZE_TEST_FAILED = 61, /**< An internal consistency test has failed. */
    ZE_COMPLEX_ZERO = 62, /**< On entry, the complex value %s must not be zero. */
    ZE_POLY_NOT_CONV = 63, /**< The iteration has failed to converge to a zero of the polynomial. The zeros found so far are returned. */
    ZE_POLY_UNFLOW = 64, /**< Underflow has occurred in the evaluation of the polynomial. The zeros could not be computed. */
    ZE_POLY_OVFLOW = 65, /**< Overflow has occurred in the evaluation of the polynomial and the coefficients could not be scaled to avoid it. */
    ZE_FUNC_END_VAL = 66, /**< On entry, f(%s) and f(%s) have the same sign, with f(%s) != 0.0. */
    ZE_PROBABLE_POLE = 67, /**< Indicates that the function values in the interval %s might contain a pole rather than a zero. Reducing xtol may help in distinguishing between a ... */
    ZE_XTOL_TOO_SMALL = 68, /**< No further improvement in the solution is possible. xtol is too small: xtol = %11.5e */
    ZE_TOO_MANY_FUNC_EVAL = 69, /**< There have been at least %s calls of the function f. Consider restarting the calculation from the final point held in x. */
    ZE_NO_IMPROVEMENT = 70, /**< The iteration is not making good progress. Consider restarting the calculation from a different starting point. */
    ZE_C06_FACTOR_GT = 71, /**< At least one of the prime factors of n is greater than 19. */
    ZE_C06_TOO_MANY_FACTORS = 72, /**< n has more than %1ld prime factors. */
    ZE_C06_NOT_TRIG = 73, /**< Value of %s and %s array are incompatible or %s array not initialized. */
    ZE_QUAD_MAX_SUBDIV = 74, /**< The maximum number of subdivisions allowed, %s = %1ld, has been reached without achieving the requested accuracy. */
    ZE_QUAD_BAD_SUBDIV = 75, /**< Extremely bad integrand behaviour occurs around the sub-interval (%g, %g). */
    ZE_QUAD_BAD_SUBDIV_INTS = 76, /**< Extremely bad integrand behaviour occurs around one of the sub-intervals (%g, %g) or (%g, %g). */
    ZE_QUAD_ROUNDOFF_TOL = 77, /**< Round-off error prevents the requested tolerance from being achieved: epsabs = %7.1e, epsrel = %7.1e. */
    ZE_QUAD_ROUNDOFF_ABS_TOL = 78, /**< Round-off error prevents the requested tolerance from being achieved: epsabs = %7.1e. */
    ZE_QUAD_ROUNDOFF_EXTRAPL = 79, /**< Round-off error is detected in the extrapolation table. The requested tolerance cannot be achieved; the result returned is the best that can be ... */
    ZE_QUAD_NO_CONV = 80, /**< The integral is probably divergent or slowly convergent. */
    ZE_QUAD_BRKPTS_INVAL = 81, /**< On entry, at least one break point lies outside the range of integration: a = %g, b = %g. */
    ZE_QUAD_BAD_SUBDIV_INT = 82, /**< Bad integration behaviour has occurred within one or more intervals. The interval flags show where it occurred. */
    ZE_QUAD_MAX_INT = 83, /**< The maximum number of intervals allowed has been reached without achieving the requested accuracy. */
    ZE_QUAD_EXTRAPL_INT = 84, /**< The extrapolation table formed from the integrals over the intervals does not converge to the requested accuracy. */
    ZE_QUAD_MAX_SUBDIV_SPEC_INT = 85, /**< The maximum number of subdivisions, %s = %1ld, has been reached in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g). */
    ZE_QUAD_ROUNDOFF_TOL_SPEC_INT = 86, /**< Round-off error prevents the requested tolerance from being achieved in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g). */
    ZE_QUAD_NO_CONV_SPEC_INT = 87, /**< The extrapolation table does not converge because of round-off error in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g). */
    ZE_QUAD_DIVERGENCE_SPEC_INT = 88, /**< The integral is probably divergent or slowly convergent in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g). */
    ZE_QUAD_BAD_SPEC_INT = 89, /**< Extremely bad integrand behaviour occurs in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g). */
    ZE_QUAD_GAUSS_NPTS_RULE = 90, /**< The %1ld-point rule has been used. A rule of %1ld points is not among the stored rules. */
    ZE_QUAD_GAUSS_CONS = 91, /**< The Gauss-%s rule cannot be formed: %s%g. Constraint: %s. */
    ZE_QUAD_GAUSS_LAG_HER_WTS = 92, /**< Underflow occurred in computing some of the normal weights of the Gauss-Laguerre or Gauss-Hermite rule; those weights have been set to zero. */
    ZE_QUAD_MAX_INTEGRAND_EVAL = 93, /**< %s was too small to obtain the required accuracy. The results returned are the best estimates obtained. */
    ZE_QUAD_MAX_INTEGRAND_CONS = 94, /**< On entry, %s%1ld. Constraint: %s. */
    ZE_QUAD_FIRST_TWO_PTS_EQL = 95, /**< The first two points of the sequence %s are equal: %s[%1ld] = %5.4f, %s[%1ld] = %5.4f */
    ZE_XSOL_NOT_RESET = 96, /**< On call %1ld to the supplied print function xsol was not reset. */
    ZE_XSOL_SET_WRONG = 97, /**< xsol was set to a value behind x in the direction of integration by the first call to the supplied print function. The integration range is [ ... */
    ZE_XSOL_INCONSIST = 98, /**< On call %1ld to the supplied print function xsol was set to a value behind the previous value of xsol in the direction of integration. Previous ... */
    ZE_TOL_TOO_SMALL = 99, /**< The value of tol, %12.5e, is too small for the function to take an initial step. */
    ZE_TOL_PROGRESS = 100, /**< The value of tol, %12.5e, is too small for the function to make any further progress across the integration range. Current value of t = %12.5e. */
    ZE_NO_SIGN_CHANGE = 101, /**< No change in sign of the function g(x, y) was detected in the integration range. */
    ZE_STATE = 102, /**< state not equal to Zor_NewStart on first call. */
    ZE_NEQF_CHANGED = 103, /**< state = %s but neqf has been changed. neqf was %1ld but is now %1ld. */
    ZE_NEQG_CHANGED = 104, /**< alter_g = FALSE but neqg has been changed. neqg was %1ld but is now %1ld. */
    ZE_VECTOL_CHANGED = 105, /**< state = %s but vectol has been changed. vectol was %s but is now %s. */
    ZE_REAL_LT_COND = 106, /**< When %s, %s must not be less than %s. %s = %8.4e, %s = %8.4e. */
    ZE_NO_INTEGRATE = 107, /**< The integrator function %s has not been called. */
    ZE_NO_STEPS = 108, /**< No successful integration steps were taken in the call(s) to the integration function %s. */
    ZW_EXTRAPOLATION = 109, /**< Extrapolation requested, %s = %10.4e */
    ZE_NWANT_GT = 110, /**< nwant is greater than the value of neqf given to the setup function %s. nwant = %1ld, neqf = %1ld. */
    ZE_NO_SETUP = 111, /**< The setup function %s has not been called. */
    ZE_SETUP_ERROR = 112, /**< The call to setup function %s produced an error. */
    ZE_T_SAME_TOUT = 113, /**< On entry tout = t, t is %10.4e. */
    ZE_T_CHANGED = 114, /**< The value of t has been changed from %10.4e to %10.4e. This is not permitted on a continuation call. */
    ZE_DIRECTION_CHANGE = 115, /**< The value of tout, %10.4e, indicates a change in the integration direction. This is not permitted on a continuation call. */
    ZE_TOUT_TCRIT = 116, /**< tout = %10.4e but crit was set TRUE in setup call and integration cannot be be attempted beyond tcrit = %10.4e. */
    ZE_MAX_STEP = 117, /**< The maximum number of steps have been attempted. */
    ZE_ODE_TOL = 118, /**< The error tolerances are too stringent. rtol and atol should be scaled up by the factor opt.tolfac and the integration function reentered. ... */
    ZE_WEIGHT_ZERO = 119, /**< An error weight has become zero during the integration, see zor_ode_ivp_adams_setup (d02qwc) document; atol[%1ld] was set to 0.0 but y[%1ld] is ... */
    ZE_STIFF_PROBLEM = 120, /**< The problem appears to be stiff. */
    ZE_SINGULAR_POINT = 121, /**< A change in sign of an event function has been detected but the root-finding process appears to have converged to a singular point of t rather ... */
    ZE_NO_G_FUN = 122, /**< Root finding has been requested by setting neqg > 0, neqg = %1ld, but argument g is a null function. */
    ZE_NEQF = 123, /**< The value of neqf supplied is not the same as that given to the setup function %s. neqf = %1ld but the value given to %s was %1ld. */
    ZE_NEQ = 124, /**< The value of neq supplied is not the same as that given to the setup function %s. neq = %1ld but the value given to %s was %1ld. */
    ZE_LF_B_VAL = 125, /**< The number of known left boundary values must be less than the number of equations: The number of known left boundary values = %1ld: The number of ... */
    ZE_RT_B_VAL = 126, /**< The number of known right boundary values must be less than the number of equations: The number of known right boundary values = %1ld: The number ... */
    ZE_LFRT_B_VAL = 127, /**< The sum of known left and right boundary values must equal the number of equations: The number of known left boundary values = %1ld: The number of ... */
    ZE_LF_B_MESH = 128, /**< On entry, the left boundary value a, has not been set to x[0]: a = %g, x[0] = %g. */
    ZE_RT_B_MESH = 129, /**< On entry, the right boundary value b, has not been set to x[np-1]: b = %g, x[np-1] = %g. */
    ZE_CONV_MESH = 130, /**< A finer mesh is required for the accuracy requested; that is mnp is not large enough. */
    ZE_CONV_MESH_INIT = 131, /**< The Newton iteration failed to converge on the initial mesh. This may be due to the initial mesh having too few points or the initial approximate ... */
    ZE_CONV_ROUNDOFF = 132, /**< Solution cannot be improved due to roundoff error. Too much accuracy might have been requested. */
    ZE_CONV_CONT = 133, /**< Convergence failure. There are a number of possible causes. a) Faulty coding of the Jacobian calculation functions. b) If Jacobians have not been ... */
    ZE_CONV_JACOBG = 134, /**< The Jacobian calculated by jacobg (or the equivalent matrix calculated by numerical differentiation) is singular. This may be due to faulty coding ... */
    ZE_CONV_CONT_DEP = 135, /**< There is no dependence on epsilon when continuation is being used. This may be due to faulty coding of jaceps or jacgep, or in some circumstances, ... */
    ZE_CONV_CONT_DELEPS = 136, /**< deleps is required to be less than machine precision for continuation to proceed. It is likely that either the problem has no solution for some ... */
    ZE_BOUND_COND_ROW = 137, /**< Row %ld of the array c and the corrsponding row of array d is identically zero. i.e., the boundary conditions are rank deficient. */
    ZE_BOUND_COND_COL = 138, /**< More than neq columns of the neq by 2*neq matrix [C,D] are identically zero. i.e., the boundary conditions are rank deficient. The number of ... */
    ZE_BOUND_COND_MAT = 139, /**< One of the matrices C or D is identically zero, i.e. the problem is of initial value and not of the boundary type */
    ZE_BOUND_COND_LC = 140, /**< At least one row of the neq by 2*neq matrix [C,D] is a linear combination of the other rows, i.e., the boundary conditions are rank deficient. The ... */
    ZE_BOUND_COND_NLC = 141, /**< At least one row of the neq by 2*neq matrix [C,D] is a linear combination of the other rows determined up to a numerical tolerance, i.e., the ... */
    ZE_INVALID_FUN_JAC = 142, /**< Only one of jacobf or jacobg has been set to non-null possibly implying user defined jacobians. Both must be non-null. */
    ZE_INVALID_FUN_JAC_CONT = 143, /**< deleps has been set to %g implying continuation and both jacobf and jacobg have been set to non-null implying user defined jacobians. Hence the ... */
    ZE_INVALID_FUN_JAC_NO_CONT = 144, /**< deleps has been set to %g implying no continuation and both jacobf and jacobg have been set to non-null implying user defined jacobians. Hence the ... */
    ZE_INVALID_FUN_NO_JAC_CONT = 145, /**< deleps has been set to %g implying continuation and both jacobf and jacobg have been set to null implying no user defined jacobians. Hence the ... */
    ZE_RK_INVALID_CALL = 146, /**< The integrator was called other than its setup routine said it would be. */
    ZE_PREV_CALL = 147, /**< The previous call to a function had resulted in a severe error. You must call %s to start another problem. */
    ZE_PREV_CALL_INI = 148, /**< The previous call to the function %s had resulted in a severe error. You must call %s to start another problem. */
    ZE_RK_TGOT_EQ_TEND = 149, /**< The call to %s has been made after reaching tend. The previous call to %s resulted in tgot(tstart on the first call) = tend. You must call %s to ... */
    ZE_RK_TGOT_RANGE_TEND = 150, /**< The call to %s has been made with a twant that does not lie between the previous value of tgot(tstart on the first call) and tend. This is not ... */
    ZE_RK_TGOT_RANGE_TEND_CLOSE = 151, /**< The call to %s has been made with a twant that does not lie between the previous value of tgot(tstart on the first call) and tend. This is not ... */
    ZE_RK_TWANT_CLOSE_TGOT = 152, /**< The call to %s has been made with a twant that is not sufficiently different from the last value of tgot(tstart on the first call). When using ... */
    ZE_RK_PCC_METHOD = 153, /**< The efficiency of the integration has been degraded. Consider calling the set up function zor_ode_ivp_rk_setup (d02pvc) to re-initialize the ... */
    ZE_RK_PDC_TEND = 154, /**< tend( = %12.5e ) has been reached already. To integrate further with same problem the function zor_ode_ivp_rk_reset_tend (d02pwc) must be called ... */
    ZE_RK_PDC_STEP = 155, /**< In order to satisfy the error requirements %s would have to use a step size of %12.5e at tnow = %12.5e. This is too small for the machine precision. */
    ZE_RK_PDC_POINTS = 156, /**< More than 100 output points have been obtained by integrating to tend. They have been sufficiently close to one another that the efficiency of the ... */
    ZE_RK_PDC_GLOBAL_ERROR_T = 157, /**< The global error assessment may not be reliable for t past %s. %s = %12.5e */
    ZE_RK_PDC_GLOBAL_ERROR_S = 158, /**< The global error assessment algorithm failed at the start of the integration. */
    ZE_MISSING_CALL = 159, /**< Previous call to %s has not been made hence %s must not be called. */
    ZE_RK_DIRECTION_POS = 160, /**< Integration is proceeding in the positive direction with the current value for the independent variable %s being %12.5e However %s has been set to ... */
    ZE_RK_DIRECTION_NEG = 161, /**< Integration is proceeding in the negative direction with the current value for the independent variable %s being %12.5e However %s has been set to ... */
    ZE_RK_STEP = 162, /**< The current value of the independent variable %s is %12.5e The %s that is supplied has abs(%s-%s) = %12.5e For the method and the precision of the ... */
    ZE_ERRASS_REQ = 163, /**< No error assessment is available as it was not requested in the call to %s. */
    ZE_RK_STIFF = 164, /**< The problem has been diagnosed as stiff. If the situation persists, it will cost roughly %12.5e times as much to reach tend as it has cost to ... */
    ZE_RK_PX_METHOD = 165, /**< Interpolation is not available with method = Zor_RK_7_8. Either use method = Zor_RK_2_3 or Zor_RK_4_5 for which interpolation is available. ... */
    ZW_RK_TOO_MANY = 166, /**< %ld function evaluations have been used to compute the solution since the integration started or since this message was last printed. */
    ZE_RK_NOSTEP = 167, /**< The integrator has not actually taken any successful steps. This function must not be called in this circumstance. */
    ZE_MEMORY_FREED = 168, /**< Internally allocated memory has been freed by a call to %s without a subsequent call to the set up function %s. */
    ZE_NOT_MONOTONIC = 169, /**< On entry, x[r-1] >= x[r] for r = %1ld: x[r-1] = %5.3f, x[r] = %5.3f. */
    ZW_EXTRAPOLATE = 170, /**< Warning - some points in array px lie outside the range x[0] .. x[n-1]. Values at these points are unreliable as they have been computed by ... */
    ZE_ABSCI_OUTSIDE_KNOT_INTVL = 171, /**< On entry, %s must satisfy %s: %s = %6.4f, %s = %6.4f, %s[%1ld] = %6.4f. */
    ZE_KNOTS_OUTSIDE_DATA_INTVL = 172, /**< On entry, user-specified knots must be interior to the data interval, %s must be greater than %s and %s must be less than %s: %s = %6.4f %s = ... */
    ZE_WEIGHTS_NOT_POSITIVE = 173, /**< On entry, the weights are not strictly positive: weights[%1ld] = %6.4f. */
    ZE_SW_COND_FAIL = 174, /**< The conditions specified by Schoenberg and Whitney fail. */
    ZW_INTERVAL_EXTRAPOLATE = 175, /**< On entry, limits %s, %s must not be outside interval [x[0],x[n-1]], %s = %6.4f, %s = %6.4f, %s = %6.4f, %s[%1ld] = %6.4f. Extrapolation was ... */
    ZE_DATA_ILL_CONDITIONED = 176, /**< An intermediate set of linear equations is singular, the data is too ill-conditioned to compute B-spline coefficients. */
    ZE_KNOTS_DISTINCT_ABSCI_CONS = 177, /**< Too many knots for the number of distinct abscissae, mdist: %s = %1ld, the number of distinct abscissae = %1ld. These must satisfy the constraint ... */
    ZE_ALL_DATA_COLLINEAR = 178, /**< On entry, all the (x,y) pairs are collinear. Consider specifying method = Zor_Shep or using a one-dimensional interpolating function ... */
    ZE_DATA_NOT_UNIQUE = 179, /**< On entry, each data pair is not unique since data points (x[%3ld],y[%3ld]) and (x[%3ld],y[%3ld]) are identical and equal to (%g,%g). */
    ZE_NUM_PARAM_INVALID = 180, /**< On entry, either or both of options.nq and options.nw are invalid, options.nq = %ld and options.nw = %ld. options.nq and options.nw must satisfy ... */
    ZE_RAD_PARAM_INVALID = 181, /**< On entry, either or both of options.rnq and options.rnw are invalid, options.rnq = %g and options.rnw = %g. options.rnq and options.rnw must ... */
    ZW_SPARSE_DATA_FIT = 182, /**< The minimum number of data points %ld that lie within the radius options.rnq of any node is small enough to indicate that the interpolant may be ... */
    ZE_TRIANG_INVALID = 183, /**< The triangulation information is not valid. */
    ZW_VALUE_EXTRAPOLATED = 184, /**< The evaluation point, (%12.4e,%12.4e), of (px, py) lies outside the triangulation boundary. The returned value, %12.4e, of pf was computed by ... */
    ZE_BAD_INTERPOLANT = 185, /**< On entry, the interpolant cannot be evaluted because the evaluation point, (%13.5e,%13.5e), is outside the support region of the input data points ... */
    ZE_KNOTS_CONS = 186, /**< On entry, the knots must satisfy the following constraints, spline.lamda[spline.n-4] > spline.lamda[3], spline.lamda[j] >= spline.lamda[j-1], for ... */
    ZE_SPLINE_COEFF_CONV = 187, /**< The iterative process has failed to converge. Possibly s is too small: s = %6.4f. */
    ZE_END_KNOTS_CONS = 188, /**< On entry, the end knots must satisfy %s, %s[%1ld] = %6.4lf, %s[%1ld] = %6.4lf. */
    ZE_KNOTS_COORD_CONS = 189, /**< On entry, the end knots and coordinates must satisfy %s and %s %s = %6.4lf, %s = %6.4lf, %s[%1ld] = %6.4lf, %s[%1ld] = %6.4lf */
    ZE_POINT_OUTSIDE_RECT = 190, /**< On entry, point (%s[%1ld] = %6.4lf, %s[%1ld] = %6.4lf) lies outside the rectangle bounded by %s = %6.4lf, %s[%1ld] = %6.4lf, %s = %6.4lf, %s[%1ld] ... */
    ZE_KNOTS_COINCIDE = 191, /**< On entry, no more than four knots in array %s must coincide at a single point. */
    ZE_PANEL_ORDER = 192, /**< On entry, the data points in array %s must be in panel order. e02zac should be called to obtain a correct order. */
    ZE_ALL_ELEMENTS_EQUAL = 193, /**< On entry, all the values in the array %s must not be equal. */
    ZE_NUM_KNOTS_2D_GT_RECT = 194, /**< The number of knots required is greater than allowed by nxest and nyest, nxest = %1ld, nyest = %1ld. Possibly s is too small, especially if nxest, ... */
    ZE_NUM_KNOTS_2D_GT_SCAT = 195, /**< The number of knots required is greater than allowed by nxest and nyest, nxest = %1ld, nyest = %1ld. Possibly s is too small, especially if nxest, ... */
    ZE_NUM_COEFF_GT = 196, /**< No more knots can be added because the number of B_spline coefficients already exceeds m. Either m or s is probably too small: m = %1ld, s = %6.4f. */
    ZE_NUM_KNOTS_1D_GT = 197, /**< The number of knots needed is greater than %s, %s = %1ld. If %s is already large say, %s this may indicate that possibly %s is too small: %s = %6.4f */
    ZE_NO_ADDITIONAL_KNOTS = 198, /**< No more knots added; the additional knot would coincide with an old one. Possibly an inaccurate data point has too large a weight, or s is too ... */
    ZE_ENUMTYPE_WARM = 199, /**< start has been set to Zor_Warm at the first call of this function. It must be set to Zor_Cold at the first call. */
    ZE_NUM_KNOTS_2D_LT = 200, /**< The number of knots in at least one direction is too small: %s = %1ld, %s = %1ld. */
    ZE_SF_D_K_CONS = 201, /**< On entry, %s = %6.4f, %s = %1ld, %s = %1ld. Constraint: %s when %s */
    ZE_SPLINE_RANGE_INVALID = 202, /**< On entry, the cubic spline range is invalid, %s = %g while %s = %g. These must satisfy %s < %s */
    ZE_NON_ZERO_WEIGHTS = 203, /**< On entry the number of data points with non-zero weights = %1ld. Constraint, the number of non-zero weights >= 16 */
    ZE_OPT_NOT_INIT = 204, /**< The options structure has not been initialised using e04xxc. */
    ZE_INVALID_OPTION = 205,
    ZE_FIELD_UNKNOWN = 206,
    ZE_INVALID_VALUE = 207,
    ZE_NO_VALUE = 208,
    ZE_UNBALANCED_COMMENT = 209, /**< A comment in the options file has not been closed. */
    ZW_SMALL_DERIV = 210, /**< The test of the derivatives was inconclusive, this outcome usually occurs because the derivatives are small. The test may be repeated using a ... */
    ZE_DERIV_ERRORS = 211, /**< Large errors were found in the derivatives of the objective function. */
    ZE_GRAD_TOO_SMALL = 212, /**< The gradient at the starting point is too small; rerun the problem from a different starting point. */
    ZE_SVD_FAIL = 213, /**< The computation of the singular value decomposition of the Jacobian matrix has failed to converge. */
    ZW_NO_IMPROVEMENT = 214, /**< A sufficient decrease in the function value could not be attained during the final linesearch. Current point cannot be improved upon. */
    ZW_COND_MIN = 215, /**< The conditions for a minimum have not all been satisfied but a lower point could not be found. */
    ZW_TOO_MANY_ITER = 216, /**< The maximum number of iterations, %1ld, have been performed. */
    ZW_STEP_BOUND_TOO_SMALL = 217, /**< Computed upper-bound on step length was too small. */
    ZE_MISSING_DERIV = 218, /**< Not all the derivatives required have been set by the user-supplied function. */
    ZE_INVALID_TEXT_RANGE = 219, /**< Value %s given to %s not valid. Correct range is %s. */
    ZE_INVALID_ENUM_RANGE = 220, /**< Value %s given to %s not valid. Correct values are %s. */
    ZE_NOT_FUN_NAME = 221, /**< %s is not the name of a function of this library. */
    ZE_CHOLESKY_OVERFLOW = 222, /**< Overflow would occur in updating the factors of the Hessian approximation. Restart the computation from the current point with options.init_state ... */
    ZW_LOCAL_SEARCH = 223, /**< The local search has failed to find a feasible point which gives a significant change of function value. */
    ZE_BOUND = 224, /**< The lower bound for variable %1ld (array element bl[%1ld]) is greater than the upper bound. */
    ZE_BOUND_LCON = 225, /**< The lower bound for linear constraint %1ld (array element bl[%1ld]) is greater than the upper bound. */
    ZE_BOUND_NLCON = 226, /**< The lower bound for nonlinear constraint %1ld (array element bl[%1ld]) is greater than the upper bound. */
    ZE_FD_INT = 227, /**< The difference interval for variable %1ld (array element delta[%1ld]) is not positive or is too small to change the variable. */
    ZE_HESD = 228, /**< The initial values of the supplied array hesd are not all positive, or the diagonal they form is too ill-conditioned. */
    ZE_CANCEL_ERR = 229, /**< Large cancellation errors occur in the difference approximations of the gradient. Try a different starting point. */
    ZE_INIT_MEM = 230, /**< On entry, options.init_state = %s but memory has not been supplied for options.%s. */
    ZE_NO_MEM = 231, /**< On entry, options.init_state = %s but memory has not been supplied for all of the options arrays %s. */
    ZE_SINGULAR_VALUES = 232, /**< All the singular values of the Jacobian are zero; no covariance matrix can be computed. */
    ZW_LIN_DEPEND = 233, /**< At the solution the Jacobian matrix contains linear, or near linear, dependencies amongst its columns. J assumed to have rank %1ld. */
    ZE_SVD_ZERO = 234, /**< On entry svd = TRUE but singular value %1ld, array element s[%1ld], is zero. */
    ZE_C_OVERFLOW = 235, /**< Overflow will occur in computing an element of C. The upper triangular matrix U must be nearly singular. */
    ZW_DEAD_POINT = 236, /**< Iterations terminated at a dead point (check the optimality conditions). */
    ZW_SOLN_NOT_UNIQUE = 237, /**< Optimal solution is not unique. */
    ZE_UNBOUNDED = 238, /**< Solution appears to be unbounded. */
    ZW_NOT_FEASIBLE = 239, /**< No feasible point was found for the linear constraints. */
    ZE_HESS_TOO_BIG = 240, /**< The reduced Hessian would exceed its assigned dimension, options.max_df = %1ld. */
    ZW_OVERFLOW_WARN = 241, /**< Serious ill-conditioning in the working set after adding constraint %1ld. Overflow may occur in subsequent iterations. */
    ZE_STATE_VAL = 242, /**< options.state[%1ld] is not valid for a warm start: state[%1ld] = %1ld, but it must lie in the range -2 to 4. */
    ZE_STR_UNKNOWN = 243, /**< The name %s is not that of an array of the options structure. */
    ZE_STOP_LT_START = 244, /**< On entry, %s = %1ld and %s = %1ld. The stop value must not be less than the start value. */
    ZE_CHECK_LT_ONE = 245, /**< On entry, %s = %1ld. The check value must be at least 1. */
    ZE_WARM_START = 246, /**< options.start = Zor_Warm but the array options.state has not been supplied. */
    ZE_CVEC_NULL = 247, /**< On entry, the problem type is %s but cvec is NULL. */
    ZE_H_NULL = 248, /**< On entry, the problem type is %s but neither h nor qphess has been supplied. */
    ZE_SINGULAR = 249, /**< The matrix a is singular, possibly due to rounding errors. */
    ZE_NOT_POS_DEF = 250, /**< The matrix is not positive-definite, possibly due to rounding errors. */
    ZE_NOT_POS_DEF_FACT = 251, /**< The matrix is not positive-definite, possibly due to rounding errors. The factorization has been completed but may be very inaccurate */
    ZE_ZERO_DIAG = 252, /**< The diagonal matrix %s is singular as it has at least one zero element. The first zero element has been located in the array %s[%1ld] */
    ZE_NOT_UNIT_DIAG = 253, /**< The lower triangular matrix %s has at least one element which is not equal to unity. The first non-unit element has been located in the array %s[%1ld] */
    ZE_TOO_MANY_ITERATIONS = 254, /**< More than %1ld iterations are required to isolate all the eigenvalues */
    ZE_TDQ_LT_M = 255, /**< On entry %s = %1ld while %s = %1ld. When wantq is TRUE and m < n then constraint %s >= %s applies. */
    ZE_TDQ_LT_N = 256, /**< On entry %s = %1ld while %s = %1ld. When wantq is TRUE the constraint %s >= %s applies. */
    ZE_TDP_LT_N = 257, /**< On entry %s = %1ld while %s = %1ld. When wantq and wantp are TRUE and m >= n then constraint %s >= %s applies. */
    ZE_QR_NOT_CONV = 258, /**< The QR algorithm has failed to converge in %1ld iterations. Singular values 1, 2, ... , failinfo may not have been found correctly and the ... */
    ZE_RANK_LT_N = 259, /**< The rank of the matrix is less than n. */
    ZE_RANK_LT_NOT_UNIQ = 260, /**< The rank of the matrix is less than n; the solution is not unique. */
    ZE_ITER_FAIL_CONV = 261, /**< The iterative refinement fails to converge, i.e. the matrix A is too ill-conditioned. */
    ZE_DIAG_IMAG_NON_ZERO = 262, /**< Matrix diagonal element %s has non-zero imaginary part. */
    ZE_SINGULAR_DET_ZERO = 263, /**< The matrix is singular: its determinant is zero. */
    ZE_DET_OVERFLOW = 264, /**< The value of the determinant is too large to be held in the computer. */
    ZE_DET_UNDERFLOW = 265, /**< The value of the determinant is too small to be held in the computer. */
    ZE_ITERATIONS_QZ = 266, /**< More than n*30 iterations are required to determine all the diagonal 1 by 1 or 2 by 2 blocks of the quasi-triangular form in the second step of ... */
    ZE_MATRIX_NOT_ZERO = 267, /**< The matrix E is not identically zero, i.e. the matrix G is not positive-definite. Row number %1ld required the most perturbation when making G ... */
    ZE_QR_FAIL_CONV = 268, /**< The QR algorithm has failed to converge in %1ld iterations. This failure can only occur when the singular value decomposition is employed, but ... */
    ZE_MAT_SINGULAR = 269, /**< The matrix %s is singular. */
    ZE_NEG_WEIGHT = 270, /**< On entry, at least one of the weights is negative. */
    ZE_CASES_ZERO = 271, /**< Number of valid cases is 0. */
    ZE_CASES_ONE = 272, /**< Number of valid cases is 1. */
    ZE_FUN_INF = 273, /**< Function argument would result in the function value being infinite */
    ZE_GAM_NOT_CONV = 274, /**< The series used to calculate the gamma probabilities has failed to converge */
    ZE_RES_NOT_ACC = 275, /**< The requested accuracy has not been achieved. Use a larger value of tol. */
    ZE_ALG_NOT_CONV = 276, /**< The algorithm has failed to converge in %1ld iterations. */
    ZE_SOL_CLOSE_TO_ZERO = 277, /**< The solution is too close to zero to be determined accurately. */
    ZE_SOL_NOT_CONV = 278, /**< The solution has failed to converge. However, the result should be a reasonable approximation. */
    ZE_ACC_IN_DOUBT = 279, /**< The accuracy of the result is in doubt. */
    ZE_PROBAB_CLOSE_TO_TAIL = 280, /**< The probability is too close to 0.0 or 1.0. */
    ZE_BAD_SX_OR_IP = 281, /**< Either a value of sx is < 0, or ip is incompatible with mean and sx, or ip > the effective number of observations. */
    ZE_ZERO_DOF_RESID = 282, /**< The degrees of freedom for the residuals are zero, i.e. the designated number of parameters = the effective number of observations. */
    ZE_SVD_NOT_CONV = 283, /**< The singular value decomposition has failed to converge. */
    ZE_MAT_NOT_UPD = 284, /**< The R matrix could not be updated: attempt to, either, delete non-existent observation, or, add an observation to R matrix with zero diagonal element. */
    ZE_RSS_NOT_UPD = 285, /**< The rss could not be updated because the input rss was less then calculated decrease in rss when the new observation is deleted. */
    ZE_DOF_LE_ZERO = 286, /**< The degrees of freedom for error are <= zero. */
    ZE_NVAR_NOT_IND = 287, /**< The new independent variable is a linear combination of the existing variables. The (ip+1)th column of q is, therefore, null. */
    ZE_ZERO_DIAG_ELEM = 288, /**< A diagonal element of the triangular matrix is zero. */
    ZE_RESID_LARG = 289, /**< On entry, the value of a residual is too large for the given value of rms: %s = %g, %s = %g. */
    ZE_SVD_RANK_NE_IP = 290, /**< On entry, the boolean variable, svd, is FALSE and rank must be equal to ip: rank = %1ld, ip = %1ld. */
    ZE_SVD_RANK_GT_IP = 291, /**< On entry, the Boolean variable, svd, is TRUE and rank must not be greater than ip: rank = %1ld, ip = %1ld. */
    ZE_ILLCOND = 292, /**< The matrix is too ill-conditioned for the computation to continue. */
    ZE_IP_INCOMP_WITH_SX = 293, /**< On entry, for mean = %s, number of non-zero values of sx must be equal to %s: number of non-zero values of sx = %1ld, %s = %1ld. */
    ZE_MAT_NOT_FULL_RANK = 294, /**< Matrix %s does not give a model of full rank. */
    ZE_STDES_ZERO = 295, /**< se(F) = 0.0 probably due to rounding error, or incorrectly specified inputs cov and f. */
    ZE_RANK_EQ_IP = 296, /**< On entry, rank = ip. In this case, the boolean variable est is returned as TRUE and all statistics are calculated. */
    ZE_DIAG_ELEM_ZERO = 297, /**< On entry, a diagonal element, %s, of R is zero. */
    ZE_SW_LT_ONE = 298, /**< On entry, the sum of weights is less than 1.0. */
    ZE_VAR_EQ_ZERO = 299, /**< At least one variable has zero variance. In this case v and std are as calculated, but r will contain zero for any correlation involving a ... */
    ZE_NEG_SX = 300, /**< On entry, at least one element of sx is negative. */
    ZE_POS_SX = 301, /**< On entry, sx does not contain a positive element. */
    ZE_WT_LOW = 302, /**< On entry, wt must contain 1 positive element if mean = Zor_AboutZero or at least 2 positive elements if mean = Zor_AboutMean. */
    ZE_SW_LOW = 303, /**< On entry, the sum of elements of wt must be greater than 1.0 if mean = Zor_AboutZero or greater than 2.0 if mean = Zor_AboutMean. */
    ZW_RSS_EQ_ZERO = 304, /**< Residual sum of squares is zero, i.e. a perfect fit was obtained. */
    ZW_RMS_EQ_ZERO = 305, /**< Residual mean sum of squares is zero, i.e. a perfect fit was obtained. */
    ZE_SOBS_LOW = 306, /**< Too few observations have been selected. On entry, sobs must contain at least 2 positive elements. */
    ZE_SVAR_LOW = 307, /**< No variables have been selected. On entry, svar must contain at least 1 positive element. */
    ZE_X_OR_Y_IDEN = 308, /**< On entry, all elements of x and/or y are equal. */
    ZE_X_IDEN = 309, /**< On entry, all elements of x are equal. */
    ZE_STATE_CORRUPT = 310, /**< The arrays istate and xstate do not hold a valid saved generator state; they may have been corrupted. */
    ZE_REAL_ARG_NON_INTEGRAL = 311, /**< On entry, %s must have an integer value. */
    ZE_SYSTEM_TIME = 312, /**< Call to system function to obtain time has failed */
    ZE_NOT_POS_SEM_DEF = 313, /**< The matrix %s is not positive semidefinite, possibly due to rounding errors. */
    ZE_START_P_Q = 314, /**< Either the function was first called with start = FALSE, or p or q has been changed since the reference vector was set up. */
    ZE_REF_VEC = 315, /**< The reference vector r does not match the current arguments: r, phi, theta, mean or vara has changed since the vector was set up. */
    ZE_PROB_NOT_ONE = 316, /**< The total probability given in p is %7.5f, not 1.0. The reference vector has been set up with the probabilities rescaled. */
    ZE_ALL_PROB_ZERO = 317, /**< On entry, all the probabilities in %s are zero. */
    ZE_NEG_PROB = 318, /**< On entry, %s holds a negative probability: %s[%1ld] = %g. */
    ZE_STATIONARITY = 319, /**< The autoregressive parameters phi do not describe a stationary series. */
    ZE_SEQUENCE_SHORT = 320, /**< The time series is too short for the computation requested. */
    ZE_TIME_SERIES_IDEN = 321, /**< On entry, all values of %s are practically identical, giving zero variance. In this case r and stat are undefined on exit. */
    ZE_INVALID_AUTOCO_COEF = 322, /**< On entry, the autocorrelation coefficient of lag 1 has an absolute value greater than or equal to 1.0; no recursions could be performed. */
    ZE_CORR_NOT_POS_DEF = 323, /**< Recursion has been prematurely terminated; the supplied autocorrelation coefficients do not form a positive-definite sequence. */
    ZE_INVALID_NSER = 324, /**< On entry, nseries = 1 and there are no parameters in the model (p = q = P = Q = 0 and options.cfixed = TRUE). */
    ZE_NPARA_MR_MT_INCONSIST = 325, /**< On entry, there is inconsistency between npara on the one hand and the elements in the orders structures, arimav and transfv, on the other. */
    ZE_DELTA_TEST_FAILED = 326, /**< On entry, or during execution, one or more sets of delta parameters do not satisfy the stationarity or invertibility test conditions. */
    ZE_SOLUTION_FAIL_CONV = 327, /**< Iterative refinement has failed to improve the solution of the equations giving the latest estimates of the parameters. This occurred because the ... */
    ZE_MAT_NOT_POS_DEF = 328, /**< Attempt to invert the second derivative matrix needed in the calculation of the covariance matrix of the parameter estimates has failed. The ... */
    ZE_ARIMA_TEST_FAILED = 329, /**< On entry, or during execution, one or more sets of the ARIMA (phi, theta, Phi or Theta) parameters do not satisfy the stationarity or ... */
    ZE_ITER_FAIL_NIT = 330, /**< The function has failed to converge after options.max_iter iterations, where options.max_iter = %1ld. */
    ZE_2_INT_ARG_CONS = 331, /**< On entry %s = %1ld while %s = %1ld. These parameters must satisfy %s when %s */
    ZE_G13_OPTIONS_NOT_INIT = 332, /**< On entry, the option structure, options, has not been initialised using function zor_tsa_options_init (g13bxc). */
    ZE_G13_ORDERS_NOT_INIT = 333, /**< On entry, the orders array structure, transfv, has not been successfully initialised using function zor_tsa_transf_orders (g13byc). */
    ZE_NSER_INCONSIST = 334, /**< Value of nseries passed to zor_tsa_transf_orders(g13byc) was %1ld which is not equal to the value %1ld passed in this function. */
    ZE_DIFORDER_LEN_INCONSIST = 335, /**< The orders of differencing specified in the structure arimav must satisfy nxxy > arimav.d + (arimav.s * arimav.bigd), nxxy = %1ld, arimav.d = ... */
    ZE_REQ_AVAIL = 336, /**< The sums of the availabilities and of the requirements are not equal: their relative difference %g exceeds the machine precision %g. The problem ... */
    ZE_CH_LOOP = 337, /**< Too many elements in chain or chain in a loop. */
    ZE_BAD_RANK = 338, /**< Invalid %s vector. */
    ZE_REZ_OVERFLOW = 339, /**< The real part of the result would overflow. */
    ZE_IMZ_OVERFLOW = 340, /**< The imaginary part of the result would overflow. */
    ZE_Z_OVERFLOW = 341, /**< The result would overflow for this value of the argument. */
    ZE_IMZ_HALF_PREC = 342, /**< The imaginary part of the argument is so large that the result has lost at least half of its significant digits. */
    ZE_IMZ_NO_PREC = 343, /**< The imaginary part of the argument is so large that no significant digits remain in the result. */
    ZE_REAL_ARG_TOO_SMALL = 344, /**< On entry, %s must be greater than %s: %s = %g. */
    ZE_REAL_ARG_NEG_INT = 345 /**< On entry, %s must not be effectively a negative integer: %s = %g. */
};

/** @name Option types shared across chapters
 * Option types shared across chapters. An option arrives as a plain 32-bit
 * value; routines check it against the constants below and report any other
 * value, so the types are Integers rather than C enumerations.
 * @{ */

/** Whether a matrix is used as it is (Zor_NoTrans), transposed (Zor_Trans)
 * or conjugate-transposed (Zor_ConjTrans; the same as Zor_Trans for a real
 * matrix). */
typedef Integer Zor_TransType;
enum { Zor_NoTrans = 0, Zor_Trans = 1, Zor_ConjTrans = 2 };

/** Which triangle of a matrix holds the data: Zor_Upper or Zor_Lower. */
typedef Integer Zor_UploType;
enum { Zor_Upper = 0, Zor_Lower = 1 };

/** Whether a triangular matrix has a unit diagonal that is not stored (Zor_UnitDiag) or its stored diagonal (Zor_NonUnitDiag). */
typedef Integer Zor_DiagType;
enum { Zor_UnitDiag = 0, Zor_NonUnitDiag = 1 };

/** Whether a matrix multiplies from the left (Zor_LeftSide) or the right (Zor_RightSide). */
typedef Integer Zor_SideType;
enum { Zor_LeftSide = 0, Zor_RightSide = 1 };

/** The shape of a matrix: general, upper or lower triangular, symmetric or Hermitian held in its upper or lower triangle. */
typedef Integer Zor_MatrixType;
enum {
    Zor_GeneralMatrix = 0,
    Zor_UpperMatrix = 1,
    Zor_LowerMatrix = 2,
    Zor_SymUpperMatrix = 3,
    Zor_SymLowerMatrix = 4,
    Zor_HermUpperMatrix = 5,
    Zor_HermLowerMatrix = 6
};

/** Which matrix norm: the one-norm (largest column sum), the Frobenius norm, or the largest absolute element. */
typedef Integer Zor_NormType;
enum { Zor_OneNorm = 0, Zor_FrobeniusNorm = 1, Zor_MaxAbsNorm = 2 };

/** The plane of each rotation of a sequence: bottom (k, m-1), top (0, k), variable (k, k+1) or fixed (k1, k). */
typedef Integer Zor_PivotType;
enum { Zor_BottomPivot = 0, Zor_TopPivot = 1, Zor_VariablePivot = 2, Zor_FixedPivot = 3 };

/** The order in which a sequence of rotations is applied: Zor_Forward or Zor_Backward. */
typedef Integer Zor_DirectType;
enum { Zor_Forward = 0, Zor_Backward = 1 };

/** Where the scalars of a set of Householder reflections are read: from the
 * diagonal of the factorised matrix, or from a separate array. */
typedef Integer Zor_ReflectorPlace;
/** Values of Zor_ReflectorPlace. */
enum { Zor_ScalarsOnDiagonal = 0, Zor_ScalarsSeparate = 1 };

/** The order of a sort: Zor_SortAscending or Zor_SortDescending. */
typedef Integer Zor_SortOrder;
enum { Zor_SortAscending = 0, Zor_SortDescending = 1 };

/** How an iterative routine starts: cold or warm (optimisation and spline fitting), and the starts of the Adams integrator. */
typedef Integer Zor_StartKind;
enum {
    Zor_Cold = 0,
    Zor_Warm = 1,
    Zor_Hot = 2,
    Zor_NewStart = 3,
    Zor_ReStart = 4,
    Zor_Continue = 5
};

/** How much an optimisation or time-series routine prints; each routine accepts its own subset. */
typedef Integer Zor_PrintLevel;
enum {
    Zor_NoPrint = 0,
    Zor_Soln = 1,
    Zor_Iter = 2,
    Zor_Iter_Long = 3,
    Zor_Soln_Iter = 4,
    Zor_Soln_Iter_Long = 5,
    Zor_Soln_Iter_Const = 6,
    Zor_Soln_Iter_Diag = 7,
    Zor_Soln_Iter_Full = 8
};

/** A cubic spline in B-spline form, built by the spline fits and
 * interpolants of chapters e01 and e02 and read by their evaluators.
 *
 * The spline is s(x) = sum over i = 0..n-5 of c[i] N_i(x), where N_i is the
 * normalised cubic B-spline on the knots lamda[i..i+4] (non-negative, zero
 * outside [lamda[i], lamda[i+4]]; the N_i add up to 1 on the range). Its
 * range is [lamda[3], lamda[n-4]]: lamda[0..3] are the left end knots,
 * lamda[n-4..n-1] the right end knots and lamda[4..n-5] the n-8 interior
 * knots, which may coincide. The builders make the four knots at each end
 * equal to that end of the data. The interior knots cut the range into n-7
 * intervals; on each the spline is one cubic polynomial.
 *
 * Arrays attached by the library (lamda by the interpolant, c by every
 * builder) come from malloc and belong to the caller, who releases them
 * with free(). A builder stores its new array over the pointer the field
 * held without releasing it: a caller who reuses a record frees the old
 * arrays first. */
typedef struct {
    Integer n;      /**< total number of knots, the eight end knots included; at least 8 */
    double *lamda;  /**< the n knots, non-decreasing */
    double *c;      /**< the n-4 B-spline coefficients */
    Integer init1;  /**< check word ZOR_CHECK_WORD1 once a smoothing fit has built the record; the fits of least squares and interpolation and the evaluators neither read nor write it */
    Integer init2;  /**< check word ZOR_CHECK_WORD2, paired with init1 */
} Zor_Spline;

/** @} */

/** @name Bicubic spline record
 * @{ */

/** A bicubic spline in tensor-product B-spline form:
 * s(x, y) = sum over i = 0..nx-5, j = 0..ny-5 of c[(ny-4)*i + j] M_i(x) N_j(y),
 * with M_i the normalised cubic B-spline on lamda[i..i+4] and N_j the one on
 * mu[j..j+4]. Its domain is lamda[3] <= x <= lamda[nx-4],
 * mu[3] <= y <= mu[ny-4]. The building routine allocates lamda, mu and c
 * with malloc; they then belong to the caller, who frees each with free().
 * The evaluators only read the record. */
typedef struct {
    Integer nx;     /**< number of knots in x, at least 8 */
    double *lamda;  /**< the nx knots in x, non-decreasing */
    Integer ny;     /**< number of knots in y, at least 8 */
    double *mu;     /**< the ny knots in y, non-decreasing */
    double *c;      /**< the (nx-4)(ny-4) coefficients, c[(ny-4)*i + j] for x B-spline i and y B-spline j */
    Integer init1;  /**< check word ZOR_CHECK_WORD1 once a smoothing fit has built the record; the grid interpolant and the evaluators neither read nor write it */
    Integer init2;  /**< check word ZOR_CHECK_WORD2, paired with init1 */
} Zor_2dSpline;

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_TYPES_H */
