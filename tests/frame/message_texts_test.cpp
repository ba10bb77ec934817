// Every text of the error and warning table, pinned byte for byte. The texts
// are part of the interface: callers compare them and show them to users, so
// any change here is a deliberate, reviewed change of the table. Each entry
// says where its text comes from: "quoted" texts are copied from the system's
// own message quotations (odd spacing and typing kept); "ours" texts were
// written here, most in the form of the quoted entry named beside them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/message_table.h"

namespace {

// Holds a second, complete copy of the message table and compares the table with it entry by
// entry. The rows are in index order and carry their own number, so the test first proves that the
// copy has the right length, then that each row is in its place, and only then compares the texts.
// When a text differs, a helper rewrites both versions so that blanks and line breaks can be seen.
// Nothing here changes any state. A changed text in the table needs the same change here, while a
// new code also touches the fixed counts and lists in the companion test of names and shapes.
struct Pinned {
    // The index in zor::error_message_table that this row describes. It must equal the row's own
    // position, which the test checks before using the text. It is a plain number rather than the
    // named constant, so this copy does not move along when a constant is renumbered; the
    // constants are compared with their numbers in the companion test.
    int code;
    // The expected text as the table stores it, with conversions such as %s and %1ld not yet
    // filled in. It points to a string literal, which lives as long as the program, so nothing has
    // to be freed. It must not be null, since it is handed to visible() when a comparison fails.
    const char *text;
};

// Adjacent literals are joined into one string, so the layout in the source mirrors the message,
// but only "\n" really starts a new line. Row 0 becomes "ZE_NOERROR:\n   No error". In row 146 a
// piece ends without "\n", and "called as " and "specified in the setup routine" stay on one line.
// The closing "" in rows 47, 157 and 241 adds nothing; those texts simply end with a line break. A
// comma slipped in between two pieces would give a row three initializers for two members and not
// compile. New codes go before the empty last row, which is then renumbered.
const Pinned kPinned[] = {
    {0, /* ZE_NOERROR; quoted */
     "ZE_NOERROR:\n"
     "   No error"},
    {1, /* ZE_CODE_NOT_SET; ours, in the form of ZE_NO_INTEGRATE */
     "ZE_CODE_NOT_SET:\n"
     "   Error code has not been set."},
    {2, /* ZE_ERR_MSG_STRING; ours */
     "ZE_ERR_MSG_STRING:\n"
     "  The error message string could not be formed."},
    {3, /* ZE_TOO_MANY; quoted */
     "ZE_TOO_MANY:\n"
     "  Too many iterations (%ld)"},
    {4, /* ZE_REAL_ARG_EQ; quoted */
     "ZE_REAL_ARG_EQ:\n"
     "  On entry, %s must not be equal to %s: %s = %g."},
    {5, /* ZE_REAL_ARG_LT; quoted */
     "ZE_REAL_ARG_LT:\n"
     "  On entry, %s must not be less than %s: %s = %g."},
    {6, /* ZE_REAL_ARG_LE; quoted */
     "ZE_REAL_ARG_LE:\n"
     "  On entry, %s must not be less than or equal to %s: %s = %g."},
    {7, /* ZE_REAL_ARG_GT; quoted */
     "ZE_REAL_ARG_GT:\n"
     "  On entry, %s must not be greater than %s: %s = %g."},
    {8, /* ZE_REAL_ARG_GE; quoted */
     "ZE_REAL_ARG_GE:\n"
     "  On entry, %s must not be greater than or equal to %s: %s = %g."},
    {9, /* ZE_INT_ARG_EQ; quoted */
     "ZE_INT_ARG_EQ:\n"
     "  On entry, %s must not be equal to %s: %s = %ld."},
    {10, /* ZE_INT_ARG_LT; quoted */
     "ZE_INT_ARG_LT:\n"
     "  On entry, %s must not be less than %s: %s = %ld."},
    {11, /* ZE_INT_ARG_LE; quoted */
     "ZE_INT_ARG_LE:\n"
     "  On entry, %s must not be less than or equal to %s: %s = %ld."},
    {12, /* ZE_INT_ARG_GT; quoted */
     "ZE_INT_ARG_GT:\n"
     "  On entry, %s must not be greater than %s: %s = %ld."},
    {13, /* ZE_INT_ARG_GE; ours, in the form of ZE_REAL_ARG_GE */
     "ZE_INT_ARG_GE:\n"
     "  On entry, %s must not be greater than or equal to %s: %s = %ld."},
    {14, /* ZE_2_INT_ARG_EQ; ours, in the form of ZE_2_INT_ARG_LT */
     "ZE_2_INT_ARG_EQ:\n"
     "  On entry %s = %2ld while %s = %2ld.\n"
     "  These parameters must satisfy %s != %s"},
    {15, /* ZE_2_INT_ARG_LT; quoted */
     "ZE_2_INT_ARG_LT:\n"
     "  On entry %s = %2ld while %s = %2ld.\n"
     "  These parameters must satisfy %s >= %s"},
    {16, /* ZE_2_INT_ARG_LE; quoted */
     "ZE_2_INT_ARG_LE:\n"
     "  On entry %s = %2ld while %s = %2ld.\n"
     "  These parameters must satisfy %s > %s"},
    {17, /* ZE_2_INT_ARG_GT; quoted */
     "ZE_2_INT_ARG_GT:\n"
     "  On entry %s = %2ld while %s = %2ld.\n"
     "  These parameters must satisfy %s <= %s"},
    {18, /* ZE_2_INT_ARG_GE; quoted */
     "ZE_2_INT_ARG_GE:\n"
     "  On entry %s = %2ld while %s = %2ld.\n"
     "  These parameters must satisfy %s < %s"},
    {19, /* ZE_2_INT_ARG_ZERO; quoted */
     "ZE_2_INT_ARG_ZERO:\n"
     "  On entry %s = 0 and  %s = 0.\n"
     "  These parameters must not be identically zero."},
    {20, /* ZE_2_REAL_ARG_EQ; quoted */
     "ZE_2_REAL_ARG_EQ:\n"
     "  On entry %s = %g while %s = %g.\n"
     "  These parameters must satisfy %s != %s"},
    {21, /* ZE_2_REAL_ARG_LT; quoted */
     "ZE_2_REAL_ARG_LT:\n"
     "  On entry %s = %g while %s = %g.\n"
     "  These parameters must satisfy %s >= %s"},
    {22, /* ZE_2_REAL_ARG_LE; quoted */
     "ZE_2_REAL_ARG_LE:\n"
     "  On entry %s = %g while %s = %g.\n"
     "  These parameters must satisfy %s > %s"},
    {23, /* ZE_2_REAL_ARG_GT; quoted */
     "ZE_2_REAL_ARG_GT:\n"
     "  On entry %s = %g while %s = %g.\n"
     "  These parameters must satisfy %s <= %s"},
    {24, /* ZE_2_REAL_ARG_GE; ours, in the form of ZE_2_REAL_ARG_GT */
     "ZE_2_REAL_ARG_GE:\n"
     "  On entry %s = %g while %s = %g.\n"
     "  These parameters must satisfy %s < %s"},
    {25, /* ZE_2_REAL_ARG_TOO_CLOSE; quoted */
     "ZE_2_REAL_ARG_TOO_CLOSE:\n"
     "  On entry %s = %g while %s = %g.\n"
     "  These parameters must satisfy abs(%s-%s) %s %g."},
    {26, /* ZE_INVALID_INT_RANGE_1; quoted */
     "ZE_INVALID_INT_RANGE_1:\n"
     "  Value %1ld given to %s not valid.\n"
     "  Correct range is %s %1ld."},
    {27, /* ZE_INVALID_INT_RANGE_2; quoted */
     "ZE_INVALID_INT_RANGE_2:\n"
     "  Value %1ld given to %s not valid.\n"
     "  Correct range is %1ld %s %1ld."},
    {28, /* ZE_INVALID_REAL_RANGE_E; ours, in the form of ZE_INVALID_REAL_RANGE_F */
     "ZE_INVALID_REAL_RANGE_E:\n"
     "  Value %7.2e given to %s not valid.\n"
     "  Correct range is %s %7.2e."},
    {29, /* ZE_INVALID_REAL_RANGE_F; quoted */
     "ZE_INVALID_REAL_RANGE_F:\n"
     "  Value %7.2e given to %s not valid.\n"
     "  Correct range is %s %3.1f."},
    {30, /* ZE_INVALID_REAL_RANGE_EE; ours, in the form of ZE_INVALID_REAL_RANGE_EF */
     "ZE_INVALID_REAL_RANGE_EE:\n"
     "  Value %7.2e given to %s not valid.\n"
     "  Correct range is %7.2e %s %7.2e."},
    {31, /* ZE_INVALID_REAL_RANGE_EF; quoted */
     "ZE_INVALID_REAL_RANGE_EF:\n"
     "  Value %7.2e given to %s not valid.\n"
     "  Correct range is %7.2e %s %3.1f."},
    {32, /* ZE_INVALID_REAL_RANGE_FF; quoted */
     "ZE_INVALID_REAL_RANGE_FF:\n"
     "  Value %7.2e given to %s not valid.\n"
     "  Correct range is %3.1f %s %3.1f."},
    {33, /* ZE_INVALID_REAL_RANGE_FE; ours, in the form of ZE_INVALID_REAL_RANGE_FF */
     "ZE_INVALID_REAL_RANGE_FE:\n"
     "  Value %7.2e given to %s not valid.\n"
     "  Correct range is %3.1f %s %7.2e."},
    {34, /* ZE_INT_RANGE_CONS; quoted */
     "ZE_INT_RANGE_CONS:\n"
     "  On entry, %s = %ld and %s = %ld.\n"
     "  The parameter %s must satisfy %s."},
    {35, /* ZE_INT_RANGE_CONS_2; quoted */
     "ZE_INT_RANGE_CONS_2:\n"
     "  On entry, %s = %ld and %s = %ld.\n"
     "  The parameter %s must satisfy either %s or %s."},
    {36, /* ZE_REAL_RANGE_CONS; quoted */
     "ZE_REAL_RANGE_CONS:\n"
     "  On entry, %s = %g and %s = %g.\n"
     "  The parameter %s must satisfy %s."},
    {37, /* ZE_2_INT_REAL_ARG_CONS; ours, in the form of ZE_2_REAL_ARG_LE */
     "ZE_2_INT_REAL_ARG_CONS:\n"
     "  On entry %s = %1ld while %s = %g.\n"
     "  These parameters must satisfy %s."},
    {38, /* ZE_2_REAL_INT_ARG_CONS; ours, in the form of ZE_2_REAL_ARG_LE */
     "ZE_2_REAL_INT_ARG_CONS:\n"
     "  On entry %s = %g while %s = %1ld.\n"
     "  These parameters must satisfy %s."},
    {39, /* ZE_INT_ARRAY_1; quoted */
     "ZE_INT_ARRAY_1:\n"
     "  Value %1ld given to %s[%1ld] not valid.\n"
     "  Correct range for elements of %s is %s %1ld."},
    {40, /* ZE_INT_ARRAY_2; quoted */
     "ZE_INT_ARRAY_2:\n"
     "  Value %1ld given to %s[%1ld] not valid.\n"
     "  Correct range for elements of %s is %1ld %s %1ld."},
    {41, /* ZE_REAL_ARRAY_INPUT; quoted */
     "ZE_REAL_ARRAY_INPUT:\n"
     "  On entry %s[%ld] = %g\n"
     "  Constraint %s[%ld] %s %g"},
    {42, /* ZE_NOT_INCREASING; quoted */
     "ZE_NOT_INCREASING:\n"
     "  The sequence %s is not increasing:\n"
     "  %s[%1ld] = %5.4f, %s[%1ld] = %5.4f"},
    {43, /* ZE_NOT_STRICTLY_INCREASING; quoted */
     "ZE_NOT_STRICTLY_INCREASING:\n"
     "  The sequence %s is not strictly increasing:\n"
     "  %s[%1ld] = %5.4f, %s[%1ld] = %5.4f"},
    {44, /* ZE_NOT_DECREASING; ours, in the form of ZE_NOT_INCREASING */
     "ZE_NOT_DECREASING:\n"
     "  The sequence %s is not decreasing:\n"
     "  %s[%1ld] = %5.4f, %s[%1ld] = %5.4f"},
    {45, /* ZE_NOT_STRICTLY_DECREASING; quoted */
     "ZE_NOT_STRICTLY_DECREASING:\n"
     "  The sequence %s is not strictly decreasing:\n"
     "  %s[%1ld] = %5.4f, %s[%1ld] = %5.4f"},
    {46, /* ZE_USER_STOP; quoted */
     "ZE_USER_STOP:\n"
     "  User requested termination, user flag value = %1ld"},
    {47, /* ZE_BOOL_NOT_SET; quoted */
     "ZE_BOOL_NOT_SET:\n"
     "  The Boolean argument %s has not been set to TRUE or FALSE.\n"
     ""},
    {48, /* ZE_BAD_PARAM; quoted */
     "ZE_BAD_PARAM:\n"
     "  On entry parameter %s had an illegal value."},
    {49, /* ZE_F06_BAD_PARAM; quoted */
     "ZE_F06_BAD_PARAM:\n"
     "  On entry parameter number %1ld had an illegal value."},
    {50, /* ZE_ARG_INVALID; quoted */
     "ZE_ARG_INVALID:\n"
     "  On entry, %s = %1ld\n"
     " Constraint %s must be one of %s"},
    {51, /* ZE_ALLOC_FAIL; quoted */
     "ZE_ALLOC_FAIL:\n"
     "  Memory allocation failed."},
    {52, /* ZE_INTERNAL_ERROR; quoted */
     "ZE_INTERNAL_ERROR:\n"
     "  An internal error has occurred in this function.\n"
     "  Check the function call and any array sizes. If the call is correct\n"
     "  then please consult ZOR for assistance."},
    {53, /* ZE_MESG_NOT_INIT; ours, in the form of ZE_NO_SETUP */
     "ZE_MESG_NOT_INIT:\n"
     "  The message system has not been initialised."},
    {54, /* ZE_NOT_READ_FILE; ours, in the form of ZE_NOT_APPEND_FILE */
     "ZE_NOT_READ_FILE:\n"
     "  Cannot open file %s for reading."},
    {55, /* ZE_NOT_WRITE_FILE; ours, in the form of ZE_NOT_APPEND_FILE */
     "ZE_NOT_WRITE_FILE:\n"
     "  Cannot open file %s for writing."},
    {56, /* ZE_NOT_APPEND_FILE; quoted */
     "ZE_NOT_APPEND_FILE:\n"
     "  Cannot open file %s for appending."},
    {57, /* ZE_NOT_CLOSE_FILE; quoted */
     "ZE_NOT_CLOSE_FILE:\n"
     "  Cannot close file %s."},
    {58, /* ZE_WRITE_ERROR; quoted */
     "ZE_WRITE_ERROR:\n"
     "  Error occurred when writing to file %s."},
    {59, /* ZE_STRUCT_CORRUPT; quoted */
     "ZE_STRUCT_CORRUPT:\n"
     "  The structure %s has been corrupted since the previous call to %s"},
    {60, /* ZE_NULL_ARRAY; quoted */
     "ZE_NULL_ARRAY:\n"
     "  Array %s has null address"},
    {61, /* ZE_TEST_FAILED; ours */
     "ZE_TEST_FAILED:\n"
     "  An internal consistency test has failed."},
    {62, /* ZE_COMPLEX_ZERO; ours, in the form of ZE_ALL_ELEMENTS_EQUAL */
     "ZE_COMPLEX_ZERO:\n"
     "  On entry, the complex value %s must not be zero."},
    {63, /* ZE_POLY_NOT_CONV; ours */
     "ZE_POLY_NOT_CONV:\n"
     "  The iteration has failed to converge to a zero of the polynomial.\n"
     "  The zeros found so far are returned."},
    {64, /* ZE_POLY_UNFLOW; ours */
     "ZE_POLY_UNFLOW:\n"
     "  Underflow has occurred in the evaluation of the polynomial.\n"
     "  The zeros could not be computed."},
    {65, /* ZE_POLY_OVFLOW; ours */
     "ZE_POLY_OVFLOW:\n"
     "  Overflow has occurred in the evaluation of the polynomial and the\n"
     "  coefficients could not be scaled to avoid it."},
    {66, /* ZE_FUNC_END_VAL; quoted */
     "ZE_FUNC_END_VAL:\n"
     "  On entry, f(%s) and f(%s) have the same sign, with f(%s) != 0.0."},
    {67, /* ZE_PROBABLE_POLE; quoted */
     "ZE_PROBABLE_POLE:\n"
     "  Indicates that the function values in the interval %s might\n"
     "  contain a pole rather than a zero. Reducing xtol may help\n"
     "  in distinguishing between a pole and a zero."},
    {68, /* ZE_XTOL_TOO_SMALL; quoted */
     "ZE_XTOL_TOO_SMALL:\n"
     "  No further improvement in the solution is possible.\n"
     "  xtol is too small: xtol = %11.5e"},
    {69, /* ZE_TOO_MANY_FUNC_EVAL; ours */
     "ZE_TOO_MANY_FUNC_EVAL:\n"
     "  There have been at least %s calls of the function f.\n"
     "  Consider restarting the calculation from the final point held in x."},
    {70, /* ZE_NO_IMPROVEMENT; ours */
     "ZE_NO_IMPROVEMENT:\n"
     "  The iteration is not making good progress.\n"
     "  Consider restarting the calculation from a different starting point."},
    {71, /* ZE_C06_FACTOR_GT; quoted */
     "ZE_C06_FACTOR_GT:\n"
     "  At least one of the prime factors of n is greater than 19."},
    {72, /* ZE_C06_TOO_MANY_FACTORS; quoted */
     "ZE_C06_TOO_MANY_FACTORS:\n"
     "  n has more than %1ld prime factors."},
    {73, /* ZE_C06_NOT_TRIG; quoted */
     "ZE_C06_NOT_TRIG:\n"
     "  Value of %s and %s array are incompatible\n"
     "  or %s array not initialized."},
    {74, /* ZE_QUAD_MAX_SUBDIV; ours */
     "ZE_QUAD_MAX_SUBDIV:\n"
     "  The maximum number of subdivisions allowed, %s = %1ld, has been\n"
     "  reached without achieving the requested accuracy."},
    {75, /* ZE_QUAD_BAD_SUBDIV; ours */
     "ZE_QUAD_BAD_SUBDIV:\n"
     "  Extremely bad integrand behaviour occurs around the sub-interval\n"
     "  (%g, %g)."},
    {76, /* ZE_QUAD_BAD_SUBDIV_INTS; ours */
     "ZE_QUAD_BAD_SUBDIV_INTS:\n"
     "  Extremely bad integrand behaviour occurs around one of the sub-intervals\n"
     "  (%g, %g) or (%g, %g)."},
    {77, /* ZE_QUAD_ROUNDOFF_TOL; ours */
     "ZE_QUAD_ROUNDOFF_TOL:\n"
     "  Round-off error prevents the requested tolerance from being achieved:\n"
     "  epsabs = %7.1e, epsrel = %7.1e."},
    {78, /* ZE_QUAD_ROUNDOFF_ABS_TOL; ours */
     "ZE_QUAD_ROUNDOFF_ABS_TOL:\n"
     "  Round-off error prevents the requested tolerance from being achieved:\n"
     "  epsabs = %7.1e."},
    {79, /* ZE_QUAD_ROUNDOFF_EXTRAPL; ours */
     "ZE_QUAD_ROUNDOFF_EXTRAPL:\n"
     "  Round-off error is detected in the extrapolation table.\n"
     "  The requested tolerance cannot be achieved; the result returned is\n"
     "  the best that can be obtained."},
    {80, /* ZE_QUAD_NO_CONV; ours */
     "ZE_QUAD_NO_CONV:\n"
     "  The integral is probably divergent or slowly convergent."},
    {81, /* ZE_QUAD_BRKPTS_INVAL; ours */
     "ZE_QUAD_BRKPTS_INVAL:\n"
     "  On entry, at least one break point lies outside the range of\n"
     "  integration: a = %g, b = %g."},
    {82, /* ZE_QUAD_BAD_SUBDIV_INT; ours */
     "ZE_QUAD_BAD_SUBDIV_INT:\n"
     "  Bad integration behaviour has occurred within one or more intervals.\n"
     "  The interval flags show where it occurred."},
    {83, /* ZE_QUAD_MAX_INT; ours */
     "ZE_QUAD_MAX_INT:\n"
     "  The maximum number of intervals allowed has been reached without\n"
     "  achieving the requested accuracy."},
    {84, /* ZE_QUAD_EXTRAPL_INT; ours */
     "ZE_QUAD_EXTRAPL_INT:\n"
     "  The extrapolation table formed from the integrals over the intervals\n"
     "  does not converge to the requested accuracy."},
    {85, /* ZE_QUAD_MAX_SUBDIV_SPEC_INT; ours */
     "ZE_QUAD_MAX_SUBDIV_SPEC_INT:\n"
     "  The maximum number of subdivisions, %s = %1ld, has been reached\n"
     "  in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g)."},
    {86, /* ZE_QUAD_ROUNDOFF_TOL_SPEC_INT; ours */
     "ZE_QUAD_ROUNDOFF_TOL_SPEC_INT:\n"
     "  Round-off error prevents the requested tolerance from being achieved\n"
     "  in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g)."},
    {87, /* ZE_QUAD_NO_CONV_SPEC_INT; ours */
     "ZE_QUAD_NO_CONV_SPEC_INT:\n"
     "  The extrapolation table does not converge because of round-off error\n"
     "  in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g)."},
    {88, /* ZE_QUAD_DIVERGENCE_SPEC_INT; ours */
     "ZE_QUAD_DIVERGENCE_SPEC_INT:\n"
     "  The integral is probably divergent or slowly convergent\n"
     "  in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g)."},
    {89, /* ZE_QUAD_BAD_SPEC_INT; ours */
     "ZE_QUAD_BAD_SPEC_INT:\n"
     "  Extremely bad integrand behaviour occurs\n"
     "  in the %1ld%s interval: interval_flag[%1ld] = %1ld, interval (%g, %g)."},
    {90, /* ZE_QUAD_GAUSS_NPTS_RULE; ours */
     "ZE_QUAD_GAUSS_NPTS_RULE:\n"
     "  The %1ld-point rule has been used.\n"
     "  A rule of %1ld points is not among the stored rules."},
    {91, /* ZE_QUAD_GAUSS_CONS; ours */
     "ZE_QUAD_GAUSS_CONS:\n"
     "  The Gauss-%s rule cannot be formed: %s%g.\n"
     "  Constraint: %s."},
    {92, /* ZE_QUAD_GAUSS_LAG_HER_WTS; ours */
     "ZE_QUAD_GAUSS_LAG_HER_WTS:\n"
     "  Underflow occurred in computing some of the normal weights of the\n"
     "  Gauss-Laguerre or Gauss-Hermite rule; those weights have been set to zero."},
    {93, /* ZE_QUAD_MAX_INTEGRAND_EVAL; ours */
     "ZE_QUAD_MAX_INTEGRAND_EVAL:\n"
     "  %s was too small to obtain the required accuracy.\n"
     "  The results returned are the best estimates obtained."},
    {94, /* ZE_QUAD_MAX_INTEGRAND_CONS; ours, in the form of ZE_REAL_ARRAY_INPUT */
     "ZE_QUAD_MAX_INTEGRAND_CONS:\n"
     "  On entry, %s%1ld.\n"
     "  Constraint: %s."},
    {95, /* ZE_QUAD_FIRST_TWO_PTS_EQL; ours, in the form of ZE_NOT_INCREASING */
     "ZE_QUAD_FIRST_TWO_PTS_EQL:\n"
     "  The first two points of the sequence %s are equal:\n"
     "  %s[%1ld] = %5.4f, %s[%1ld] = %5.4f"},
    {96, /* ZE_XSOL_NOT_RESET; quoted */
     "ZE_XSOL_NOT_RESET:\n"
     "  On call %1ld to the supplied print function xsol was not reset."},
    {97, /* ZE_XSOL_SET_WRONG; quoted */
     "ZE_XSOL_SET_WRONG:\n"
     "  xsol was set to a value behind x in the direction of integration \n"
     "  by the first call to the supplied print function. The integration range\n"
     "  is [ %12.5e, %12.5e], xsol = %12.5e."},
    {98, /* ZE_XSOL_INCONSIST; quoted */
     "ZE_XSOL_INCONSIST:\n"
     "  On call %1ld to the supplied print function xsol was set to a value behind\n"
     "  the previous value of xsol in the direction of integration.\n"
     "  Previous xsol = %12.5e, xend = %12.5e, new xsol = %12.5e."},
    {99, /* ZE_TOL_TOO_SMALL; quoted */
     "ZE_TOL_TOO_SMALL:\n"
     "  The value of tol, %12.5e, is too small\n"
     "  for the function to take an initial step."},
    {100, /* ZE_TOL_PROGRESS; quoted */
     "ZE_TOL_PROGRESS:\n"
     "  The value of tol, %12.5e, is too small for the function to make any\n"
     "  further progress across the integration range.\n"
     "  Current value of t = %12.5e."},
    {101, /* ZE_NO_SIGN_CHANGE; quoted */
     "ZE_NO_SIGN_CHANGE:\n"
     "  No change in sign of the function g(x, y) was detected in\n"
     "  the integration range."},
    {102, /* ZE_STATE; quoted */
     "ZE_STATE:\n"
     "  state not equal to Zor_NewStart on first call."},
    {103, /* ZE_NEQF_CHANGED; quoted */
     "ZE_NEQF_CHANGED:\n"
     "  state = %s but neqf has been changed. neqf was %1ld but is now %1ld."},
    {104, /* ZE_NEQG_CHANGED; quoted */
     "ZE_NEQG_CHANGED:\n"
     "  alter_g = FALSE but neqg has been changed. neqg was %1ld but is now %1ld."},
    {105, /* ZE_VECTOL_CHANGED; quoted */
     "ZE_VECTOL_CHANGED:\n"
     "  state = %s but vectol has been changed.\n"
     "  vectol was %s but is now %s."},
    {106, /* ZE_REAL_LT_COND; quoted */
     "ZE_REAL_LT_COND:\n"
     "  When %s, %s must not be less than %s.\n"
     "  %s = %8.4e, %s = %8.4e."},
    {107, /* ZE_NO_INTEGRATE; quoted */
     "ZE_NO_INTEGRATE:\n"
     "  The integrator function %s has not been called."},
    {108, /* ZE_NO_STEPS; quoted */
     "ZE_NO_STEPS:\n"
     "  No successful integration steps were taken in the call(s) to\n"
     "  the integration function %s."},
    {109, /* ZW_EXTRAPOLATION; quoted */
     "ZW_EXTRAPOLATION:\n"
     "  Extrapolation requested, %s = %10.4e"},
    {110, /* ZE_NWANT_GT; quoted */
     "ZE_NWANT_GT:\n"
     "  nwant is greater than the value of neqf given to the setup function \n"
     "  %s. nwant = %1ld, neqf = %1ld."},
    {111, /* ZE_NO_SETUP; quoted */
     "ZE_NO_SETUP:\n"
     "  The setup function %s has not been called."},
    {112, /* ZE_SETUP_ERROR; quoted */
     "ZE_SETUP_ERROR:\n"
     "  The call to setup function %s produced an error."},
    {113, /* ZE_T_SAME_TOUT; quoted */
     "ZE_T_SAME_TOUT:\n"
     "  On entry tout = t, t is %10.4e."},
    {114, /* ZE_T_CHANGED; quoted */
     "ZE_T_CHANGED:\n"
     "  The value of t has been changed from %10.4e to %10.4e.\n"
     "  This is not permitted on a continuation call."},
    {115, /* ZE_DIRECTION_CHANGE; quoted */
     "ZE_DIRECTION_CHANGE:\n"
     "  The value of tout, %10.4e, indicates a change in the integration\n"
     "  direction. This is not permitted on a continuation call."},
    {116, /* ZE_TOUT_TCRIT; quoted */
     "ZE_TOUT_TCRIT:\n"
     "  tout = %10.4e but crit was set TRUE in setup call and\n"
     "  integration cannot be be attempted beyond tcrit = %10.4e."},
    {117, /* ZE_MAX_STEP; quoted */
     "ZE_MAX_STEP:\n"
     "  The maximum number of steps have been attempted."},
    {118, /* ZE_ODE_TOL; quoted */
     "ZE_ODE_TOL:\n"
     "  The error tolerances are too stringent. rtol and atol should\n"
     "  be scaled up by the factor opt.tolfac and the integration\n"
     "  function reentered. opt.tolfac = %10.4e."},
    {119, /* ZE_WEIGHT_ZERO; quoted */
     "ZE_WEIGHT_ZERO:\n"
     "  An error weight has become zero during the integration,\n"
     "  see zor_ode_ivp_adams_setup (d02qwc) document; atol[%1ld] was set to \n"
     "  0.0 but y[%1ld] is now 0.0. Integration successful as far as t = %10.4e."},
    {120, /* ZE_STIFF_PROBLEM; quoted */
     "ZE_STIFF_PROBLEM:\n"
     "  The problem appears to be stiff."},
    {121, /* ZE_SINGULAR_POINT; quoted */
     "ZE_SINGULAR_POINT:\n"
     "  A change in sign of an event function has been detected but\n"
     "  the root-finding process appears to have converged to a singular\n"
     "  point of t rather than a root."},
    {122, /* ZE_NO_G_FUN; quoted */
     "ZE_NO_G_FUN:\n"
     "  Root finding has been requested by setting neqg > 0, neqg = %1ld,\n"
     "  but argument g is a null function."},
    {123, /* ZE_NEQF; quoted */
     "ZE_NEQF:\n"
     "  The value of neqf supplied is not the same as\n"
     "  that given to the setup function %s.\n"
     "  neqf = %1ld but the value given to %s was %1ld."},
    {124, /* ZE_NEQ; quoted */
     "ZE_NEQ:\n"
     "  The value of neq supplied is not the same as\n"
     "  that given to the setup function %s.\n"
     "  neq = %1ld but the value given to %s was %1ld."},
    {125, /* ZE_LF_B_VAL; quoted */
     "ZE_LF_B_VAL:\n"
     "  The number of known left boundary values must be less than\n"
     "  the number of equations:\n"
     "  The number of known left boundary values = %1ld:\n"
     "  The number of equations = %1ld."},
    {126, /* ZE_RT_B_VAL; quoted */
     "ZE_RT_B_VAL:\n"
     "  The number of known right boundary values must be less than\n"
     "  the number of equations:\n"
     "  The number of known right boundary values = %1ld:\n"
     "  The number of equations = %1ld."},
    {127, /* ZE_LFRT_B_VAL; quoted */
     "ZE_LFRT_B_VAL:\n"
     "  The sum of known left and right boundary values must equal\n"
     "  the number of equations:\n"
     "  The number of known left boundary values = %1ld:\n"
     "  The number of known right boundary values = %1ld:\n"
     "  The number of equations = %1ld."},
    {128, /* ZE_LF_B_MESH; quoted */
     "ZE_LF_B_MESH:\n"
     "  On entry, the left boundary value a, has not been set to x[0]:\n"
     "  a = %g, x[0] = %g."},
    {129, /* ZE_RT_B_MESH; quoted */
     "ZE_RT_B_MESH:\n"
     "  On entry, the right boundary value b, has not been set to x[np-1]:\n"
     "  b = %g, x[np-1] = %g."},
    {130, /* ZE_CONV_MESH; quoted */
     "ZE_CONV_MESH:\n"
     "  A finer mesh is required for the accuracy requested; that is mnp is\n"
     "  not large enough."},
    {131, /* ZE_CONV_MESH_INIT; quoted */
     "ZE_CONV_MESH_INIT:\n"
     "  The Newton iteration failed to converge  on the initial mesh.\n"
     "  This may be due to the initial mesh having too few points or the initial\n"
     "  approximate solution being too inaccurate. Try using \n"
     "  zor_ode_bvp_fd_nonlin_gen (d02rac)."},
    {132, /* ZE_CONV_ROUNDOFF; quoted */
     "ZE_CONV_ROUNDOFF:\n"
     "  Solution cannot be improved due to roundoff error. Too much accuracy might\n"
     "  have been requested."},
    {133, /* ZE_CONV_CONT; quoted */
     "ZE_CONV_CONT:\n"
     "  Convergence failure. There are a number of possible causes.\n"
     "  a) Faulty coding of the Jacobian calculation functions.\n"
     "  b) If Jacobians have not been supplied then inaccurate Jacobians have been\n"
     "     calculated internally(not very likely).\n"
     "  c) A poor choice of initial mesh or initial starting conditions either by \n"
     "     the user or by default. Try using the continuation facility."},
    {134, /* ZE_CONV_JACOBG; quoted */
     "ZE_CONV_JACOBG:\n"
     "  The Jacobian calculated by jacobg (or the equivalent matrix calculated by\n"
     "  numerical differentiation) is singular. This may be due to faulty coding\n"
     "  of jacobg or in some circumstances, to a zero initial choice of \n"
     "  approximate solution(such as is chosen when init=Zor_DefInitMesh)"},
    {135, /* ZE_CONV_CONT_DEP; quoted */
     "ZE_CONV_CONT_DEP:\n"
     "  There is no dependence on epsilon when continuation is being used. This \n"
     "  may be due to faulty coding of jaceps or jacgep, or in some circumstances,\n"
     "  to a zero initial choice of approximate  solution(such as is chosen when\n"
     "  init=Zor_DefInitMesh)"},
    {136, /* ZE_CONV_CONT_DELEPS; quoted */
     "ZE_CONV_CONT_DELEPS:\n"
     "  deleps is required to be less than machine precision for continuation to\n"
     "  proceed. It is likely that either the problem has no solution for some \n"
     "  value near the current value of epsilon or that the problem is so \n"
     "  difficult that even with continuation it is unlikely to be solved using\n"
     "  this function. Using more mesh points may help."},
    {137, /* ZE_BOUND_COND_ROW; quoted */
     "ZE_BOUND_COND_ROW:\n"
     "  Row %ld of the array c and the corrsponding row of array d is identically\n"
     "  zero. i.e., the boundary conditions are rank deficient."},
    {138, /* ZE_BOUND_COND_COL; quoted */
     "ZE_BOUND_COND_COL:\n"
     "  More than neq columns of the neq by 2*neq matrix [C,D] are identically\n"
     "  zero. i.e., the boundary conditions are rank deficient. The number of \n"
     "  non-identically zero columns is %ld"},
    {139, /* ZE_BOUND_COND_MAT; quoted */
     "ZE_BOUND_COND_MAT:\n"
     "  One of the matrices C or D is identically zero, i.e. the problem is of\n"
     "  initial value and not of the boundary type"},
    {140, /* ZE_BOUND_COND_LC; quoted */
     "ZE_BOUND_COND_LC:\n"
     "  At least one row of the neq by 2*neq matrix [C,D] is a linear combination\n"
     "  of the other rows, i.e., the boundary conditions are rank deficient. The \n"
     "  index of first such row is %ld"},
    {141, /* ZE_BOUND_COND_NLC; quoted */
     "ZE_BOUND_COND_NLC:\n"
     "  At least one row of the neq by 2*neq matrix [C,D] is a linear combination\n"
     "  of the other rows determined up to a numerical tolerance, i.e., the \n"
     "  boundary conditions are rank deficient. The index of first such row is %ld"},
    {142, /* ZE_INVALID_FUN_JAC; quoted */
     "ZE_INVALID_FUN_JAC:\n"
     "  Only one of jacobf or jacobg has been set to non-null possibly implying \n"
     "  user defined jacobians. Both must be non-null."},
    {143, /* ZE_INVALID_FUN_JAC_CONT; quoted */
     "ZE_INVALID_FUN_JAC_CONT:\n"
     "  deleps has been set to %g implying continuation and both jacobf and jacobg\n"
     "  have been set to non-null implying user defined jacobians. Hence the \n"
     "  functions jaceps and jacgep must also be non-null."},
    {144, /* ZE_INVALID_FUN_JAC_NO_CONT; quoted */
     "ZE_INVALID_FUN_JAC_NO_CONT:\n"
     "  deleps has been set to %g implying no continuation and both jacobf and \n"
     "  jacobg have been set to non-null implying user defined jacobians. Hence \n"
     "  the functions jaceps and jacgep must be null."},
    {145, /* ZE_INVALID_FUN_NO_JAC_CONT; quoted */
     "ZE_INVALID_FUN_NO_JAC_CONT:\n"
     "  deleps has been set to %g implying continuation and both jacobf and \n"
     "  jacobg have been set to null implying no user defined jacobians. Hence \n"
     "  the functions jaceps and jacgep must also be null."},
    {146, /* ZE_RK_INVALID_CALL; quoted */
     "ZE_RK_INVALID_CALL:\n"
     "  The function to be called as "
     "specified in the setup routine \n"
     "  %s was %s.\n"
     "  However the actual call was made to %s.\n"
     "  This is not permitted."},
    {147, /* ZE_PREV_CALL; quoted */
     "ZE_PREV_CALL:\n"
     "  The previous call to a function had resulted in a severe error.\n"
     "  You must call %s to start another problem."},
    {148, /* ZE_PREV_CALL_INI; quoted */
     "ZE_PREV_CALL_INI:\n"
     "  The previous call to the function %s had \n"
     "  resulted in a severe error. You must call %s\n"
     "  to start another problem."},
    {149, /* ZE_RK_TGOT_EQ_TEND; quoted */
     "ZE_RK_TGOT_EQ_TEND:\n"
     "  The call to %s has been made after reaching tend. \n"
     "  The previous call to %s resulted in \n"
     "  tgot(tstart on the first call) = tend. You must call \n"
     "  %s to start another problem."},
    {150, /* ZE_RK_TGOT_RANGE_TEND; quoted */
     "ZE_RK_TGOT_RANGE_TEND:\n"
     "  The call to %s has been made with a twant \n"
     "  that does not lie between the previous value of tgot(tstart on the \n"
     "  first call) and tend. This is not permitted."},
    {151, /* ZE_RK_TGOT_RANGE_TEND_CLOSE; quoted */
     "ZE_RK_TGOT_RANGE_TEND_CLOSE:\n"
     "  The call to %s has been made with a twant \n"
     "  that does not lie between the previous value of tgot(tstart on the \n"
     "  first call) and tend. This is not permitted. However twant is very \n"
     "  close to tend, so you may have meant it to be tend exactly. Check your \n"
     "  program."},
    {152, /* ZE_RK_TWANT_CLOSE_TGOT; quoted */
     "ZE_RK_TWANT_CLOSE_TGOT:\n"
     "  The call to %s has been made with a twant \n"
     "  that is not sufficiently different from the last value of tgot(tstart \n"
     "  on the first call). When using method = Zor_RK_7_8, it must differ by \n"
     "  at least %12.5e."},
    {153, /* ZE_RK_PCC_METHOD; quoted */
     "ZE_RK_PCC_METHOD:\n"
     "  The efficiency of the integration has been degraded. Consider calling\n"
     "  the set up function zor_ode_ivp_rk_setup (d02pvc) to re-initialize the \n"
     "  integration at the current point with the method changed to ZE_RK_4_5. \n"
     "  Alternatively zor_ode_ivp_rk_range (d02pcc) can be called again to \n"
     "  resume at the current point."},
    {154, /* ZE_RK_PDC_TEND; quoted */
     "ZE_RK_PDC_TEND:\n"
     "  tend( = %12.5e ) has been reached already. To integrate further\n"
     "  with same problem the function zor_ode_ivp_rk_reset_tend (d02pwc) must \n"
     "  be called with a new value of tend."},
    {155, /* ZE_RK_PDC_STEP; quoted */
     "ZE_RK_PDC_STEP:\n"
     "  In order to satisfy the error requirements %s \n"
     "  would have to use a step size of %12.5e at tnow = %12.5e. \n"
     "  This is too small for the machine precision."},
    {156, /* ZE_RK_PDC_POINTS; quoted */
     "ZE_RK_PDC_POINTS:\n"
     "  More than 100 output points have been obtained by integrating to tend.\n"
     "  They have been sufficiently close to one another that the efficiency of \n"
     "  the integration has been degraded. It would probably be (much) more\n"
     "  efficient to obtain output by interpolating with zor_ode_ivp_rk_interp \n"
     "  (d02pxc) (after changing to method = ZE_RK_4_5 if you are using \n"
     "  method = ZE_RK_7_8)."},
    {157, /* ZE_RK_PDC_GLOBAL_ERROR_T; quoted */
     "ZE_RK_PDC_GLOBAL_ERROR_T:\n"
     "  The global error assessment may not be reliable for t past %s.\n"
     "  %s = %12.5e\n"
     ""},
    {158, /* ZE_RK_PDC_GLOBAL_ERROR_S; quoted */
     "ZE_RK_PDC_GLOBAL_ERROR_S:\n"
     "  The global error assessment algorithm failed at the start of the\n"
     "  integration."},
    {159, /* ZE_MISSING_CALL; quoted */
     "ZE_MISSING_CALL:\n"
     "  Previous call to %s has not been made\n"
     "  hence %s must not be called."},
    {160, /* ZE_RK_DIRECTION_POS; quoted */
     "ZE_RK_DIRECTION_POS:\n"
     "  Integration is proceeding in the positive direction with the current\n"
     "  value for the independent variable %s being %12.5e\n"
     "  However %s has been set to %12.5e. %s must be greater than %s."},
    {161, /* ZE_RK_DIRECTION_NEG; quoted */
     "ZE_RK_DIRECTION_NEG:\n"
     "  Integration is proceeding in the negative direction with the current\n"
     "  value for the independent variable %s being %12.5e\n"
     "  However %s has been set to %12.5e. %s must be less than %s."},
    {162, /* ZE_RK_STEP; quoted */
     "ZE_RK_STEP:\n"
     "  The current value of the independent variable %s is %12.5e\n"
     "  The %s that is supplied has abs(%s-%s) = %12.5e\n"
     "  For the method and the precision of the computer being used,\n"
     "  this difference must be at least %12.5e."},
    {163, /* ZE_ERRASS_REQ; quoted */
     "ZE_ERRASS_REQ:\n"
     "  No error assessment is available as it was not requested in the call\n"
     "  to %s."},
    {164, /* ZE_RK_STIFF; quoted */
     "ZE_RK_STIFF:\n"
     "  The problem has been diagnosed as stiff.  If the situation persists,\n"
     "  it will cost roughly %12.5e times as much to reach tend as it has cost\n"
     "  to reach tnow. It is probably advisable to change to a code intended for\n"
     "  stiff problems."},
    {165, /* ZE_RK_PX_METHOD; quoted */
     "ZE_RK_PX_METHOD:\n"
     "  Interpolation is not available with method = Zor_RK_7_8. Either use \n"
     "  method = Zor_RK_2_3 or Zor_RK_4_5 for which interpolation is available.\n"
     "  Alternatively  use zor_ode_ivp_rk_reset_tend (d02pwc) to make \n"
     "  zor_ode_ivp_rk_onestep (d02pdc) step exactly to the points where you want \n"
     "  output."},
    {166, /* ZW_RK_TOO_MANY; quoted */
     "ZW_RK_TOO_MANY:\n"
     " %ld function evaluations have been used to compute the \n"
     "  solution since the integration started or since this message was last \n"
     "  printed."},
    {167, /* ZE_RK_NOSTEP; quoted */
     "ZE_RK_NOSTEP:\n"
     "  The integrator has not actually taken any successful steps.  This \n"
     "  function must not be called in this circumstance."},
    {168, /* ZE_MEMORY_FREED; quoted */
     "ZE_MEMORY_FREED:\n"
     "  Internally allocated memory has been freed by a call to \n"
     "  %s without a subsequent call \n"
     "  to the set up function %s."},
    {169, /* ZE_NOT_MONOTONIC; quoted */
     "ZE_NOT_MONOTONIC:\n"
     "  On entry, x[r-1] >= x[r] for r = %1ld:\n"
     "  x[r-1] = %5.3f, x[r] = %5.3f."},
    {170, /* ZW_EXTRAPOLATE; quoted */
     "ZW_EXTRAPOLATE:\n"
     "  Warning - some points in array px lie outside the\n"
     "  range x[0] .. x[n-1]. Values at these points are unreliable as\n"
     "  they have been computed by extrapolation."},
    {171, /* ZE_ABSCI_OUTSIDE_KNOT_INTVL; quoted */
     "ZE_ABSCI_OUTSIDE_KNOT_INTVL:\n"
     "  On entry, %s must satisfy\n"
     "  %s:\n"
     "  %s = %6.4f,  %s = %6.4f,  %s[%1ld] = %6.4f."},
    {172, /* ZE_KNOTS_OUTSIDE_DATA_INTVL; quoted */
     "ZE_KNOTS_OUTSIDE_DATA_INTVL:\n"
     "  On entry, user-specified knots must be interior to the data interval,\n"
     "  %s must be greater than %s and %s must be less than %s:\n"
     "  %s = %6.4f %s = %6.4f %s[%1ld] = %6.4f %s[%1ld] = %6.4f."},
    {173, /* ZE_WEIGHTS_NOT_POSITIVE; quoted */
     "ZE_WEIGHTS_NOT_POSITIVE:\n"
     "  On entry, the weights are not strictly positive: weights[%1ld] = %6.4f."},
    {174, /* ZE_SW_COND_FAIL; quoted */
     "ZE_SW_COND_FAIL:\n"
     "  The conditions specified by Schoenberg and Whitney fail."},
    {175, /* ZW_INTERVAL_EXTRAPOLATE; quoted */
     "ZW_INTERVAL_EXTRAPOLATE:\n"
     "  On entry, limits %s, %s must not be outside interval [x[0],x[n-1]],\n"
     "  %s = %6.4f, %s = %6.4f, %s = %6.4f, %s[%1ld] = %6.4f.\n"
     "  Extrapolation was performed to compute the integral. The value\n"
     "  returned is therefore unreliable."},
    {176, /* ZE_DATA_ILL_CONDITIONED; quoted */
     "ZE_DATA_ILL_CONDITIONED:\n"
     "  An intermediate set of linear equations is singular, the data is\n"
     "  too ill-conditioned to compute B-spline coefficients."},
    {177, /* ZE_KNOTS_DISTINCT_ABSCI_CONS; quoted */
     "ZE_KNOTS_DISTINCT_ABSCI_CONS:\n"
     "  Too many knots for the number of distinct abscissae, mdist:\n"
     "  %s = %1ld, the number of distinct abscissae = %1ld.\n"
     "  These must satisfy the constraint spline.n <= mdist + 4"},
    {178, /* ZE_ALL_DATA_COLLINEAR; quoted */
     "ZE_ALL_DATA_COLLINEAR:\n"
     "  On entry, all the (x,y) pairs are collinear. Consider specifying \n"
     "  method = Zor_Shep or using a  one-dimensional interpolating function\n"
     "  e01bac(zor_1d_spline_interpolant)"},
    {179, /* ZE_DATA_NOT_UNIQUE; quoted */
     "ZE_DATA_NOT_UNIQUE:\n"
     "  On entry, each data pair is not unique since data points (x[%3ld],y[%3ld])\n"
     "  and (x[%3ld],y[%3ld]) are identical and equal to (%g,%g)."},
    {180, /* ZE_NUM_PARAM_INVALID; quoted */
     "ZE_NUM_PARAM_INVALID:\n"
     "  On entry, either or both of options.nq and options.nw are invalid,\n"
     "  options.nq = %ld and options.nw = %ld. options.nq and options.nw must\n"
     "  satisfy the following constraints : 0 < options.nw <= options.nq."},
    {181, /* ZE_RAD_PARAM_INVALID; quoted */
     "ZE_RAD_PARAM_INVALID:\n"
     "  On entry, either or both of options.rnq and options.rnw are invalid,\n"
     "  options.rnq = %g and options.rnw = %g. options.rnq and options.rnw must\n"
     "  satisfy the following constraints : 0 < options.rnw <= options.rnq."},
    {182, /* ZW_SPARSE_DATA_FIT; quoted */
     "ZW_SPARSE_DATA_FIT:\n"
     "  The minimum number of data points %ld that lie within the radius\n"
     "  options.rnq of any node is small enough to indicate that the interpolant \n"
     "  may be unsatisfactory in regions where the data points are sparse.\n"
     "  Current values of other relevant parameters (available as members of the \n"
     "  structure optional, if this has been defined) are:\n"
     "  rnq = %f,  rnw = %f,  nq = %ld,  nw = %ld"},
    {183, /* ZE_TRIANG_INVALID; ours */
     "ZE_TRIANG_INVALID:\n"
     "  The triangulation information is not valid."},
    {184, /* ZW_VALUE_EXTRAPOLATED; quoted */
     "ZW_VALUE_EXTRAPOLATED:\n"
     "  The evaluation point, (%12.4e,%12.4e), of (px, py) lies outside the\n"
     "  triangulation boundary. The returned value, %12.4e, of pf was computed\n"
     "  by extrapolation."},
    {185, /* ZE_BAD_INTERPOLANT; quoted */
     "ZE_BAD_INTERPOLANT:\n"
     "  On entry, the interpolant cannot be evaluted because the evaluation\n"
     "  point, (%13.5e,%13.5e), is outside the support region of the\n"
     "  input data points defined by optional.rnw = %13.5e as set in\n"
     "  zor_2d_scat_interpolant(e01sac)."},
    {186, /* ZE_KNOTS_CONS; quoted */
     "ZE_KNOTS_CONS:\n"
     "  On entry, the knots must satisfy the following constraints,\n"
     "  spline.lamda[spline.n-4] > spline.lamda[3],\n"
     "  spline.lamda[j] >= spline.lamda[j-1], for j = 1,2,....spline.n-1,\n"
     "  with equality in the cases j = 1,2,3,spline.n-3,spline.n-2 and spline.n-1."},
    {187, /* ZE_SPLINE_COEFF_CONV; quoted */
     "ZE_SPLINE_COEFF_CONV:\n"
     "  The iterative process has failed to converge.\n"
     "  Possibly s is too small: s = %6.4f."},
    {188, /* ZE_END_KNOTS_CONS; quoted */
     "ZE_END_KNOTS_CONS:\n"
     "  On entry, the end knots must satisfy %s,\n"
     "  %s[%1ld] = %6.4lf, %s[%1ld] = %6.4lf."},
    {189, /* ZE_KNOTS_COORD_CONS; quoted */
     "ZE_KNOTS_COORD_CONS:\n"
     "  On entry, the end knots and coordinates must satisfy\n"
     "  %s and %s\n"
     "  %s = %6.4lf,  %s = %6.4lf, %s[%1ld] = %6.4lf, %s[%1ld] = %6.4lf"},
    {190, /* ZE_POINT_OUTSIDE_RECT; quoted */
     "ZE_POINT_OUTSIDE_RECT:\n"
     "  On entry, point (%s[%1ld] = %6.4lf, %s[%1ld] = %6.4lf)\n"
     "  lies outside the rectangle bounded by\n"
     "  %s = %6.4lf, %s[%1ld] = %6.4lf,\n"
     "  %s = %6.4lf, %s[%1ld] = %6.4lf."},
    {191, /* ZE_KNOTS_COINCIDE; quoted */
     "ZE_KNOTS_COINCIDE:\n"
     "  On entry, no more than four knots in array %s must\n"
     "  coincide at a single point."},
    {192, /* ZE_PANEL_ORDER; quoted */
     "ZE_PANEL_ORDER:\n"
     "  On entry, the data points in array %s must be in panel order.\n"
     "  e02zac should be called to obtain a correct order."},
    {193, /* ZE_ALL_ELEMENTS_EQUAL; quoted */
     "ZE_ALL_ELEMENTS_EQUAL:\n"
     "  On entry, all the  values in the array %s must not be equal."},
    {194, /* ZE_NUM_KNOTS_2D_GT_RECT; quoted */
     "ZE_NUM_KNOTS_2D_GT_RECT:\n"
     "  The number of knots  required is greater than allowed by nxest and nyest,\n"
     "  nxest = %1ld, nyest = %1ld. Possibly s is too small, especially if\n"
     "  nxest, nyest > %s respectively.  s = %6.4f, mx = %1ld, my = %1ld"},
    {195, /* ZE_NUM_KNOTS_2D_GT_SCAT; quoted */
     "ZE_NUM_KNOTS_2D_GT_SCAT:\n"
     "  The number of knots required is greater than allowed by nxest and nyest,\n"
     "  nxest = %1ld, nyest = %1ld. Possibly s is too small, especially if\n"
     "  nxest, nyest > %s, s = %6.4f, m = %1ld "},
    {196, /* ZE_NUM_COEFF_GT; quoted */
     "ZE_NUM_COEFF_GT:\n"
     "  No more knots can be added because the number of B_spline coefficients\n"
     "  already exceeds m.\n"
     "  Either m or s is probably too small: m = %1ld, s = %6.4f."},
    {197, /* ZE_NUM_KNOTS_1D_GT; quoted */
     "ZE_NUM_KNOTS_1D_GT:\n"
     "  The number of knots needed is greater than %s, %s = %1ld.\n"
     "  If %s is already large say, %s this may indicate that\n"
     "  possibly %s is too small: %s = %6.4f"},
    {198, /* ZE_NO_ADDITIONAL_KNOTS; quoted */
     "ZE_NO_ADDITIONAL_KNOTS:\n"
     "  No more knots  added; the additional knot would coincide with an old one.\n"
     "  Possibly an inaccurate data point has too large a weight, or s is too small.\n"
     "  s = %7.5f."},
    {199, /* ZE_ENUMTYPE_WARM; quoted */
     "ZE_ENUMTYPE_WARM:\n"
     "  start has been set to Zor_Warm at the first call of this function.\n"
     "  It must be set to Zor_Cold at the first call."},
    {200, /* ZE_NUM_KNOTS_2D_LT; ours */
     "ZE_NUM_KNOTS_2D_LT:\n"
     "  The number of knots in at least one direction is too small:\n"
     "  %s = %1ld, %s = %1ld."},
    {201, /* ZE_SF_D_K_CONS; quoted */
     "ZE_SF_D_K_CONS:\n"
     "  On entry, %s = %6.4f, %s = %1ld, %s = %1ld.\n"
     "  Constraint: %s when %s"},
    {202, /* ZE_SPLINE_RANGE_INVALID; quoted */
     "ZE_SPLINE_RANGE_INVALID:\n"
     "  On entry, the cubic spline range is invalid, %s = %g while\n"
     "  %s = %g. These must satisfy %s < %s"},
    {203, /* ZE_NON_ZERO_WEIGHTS; quoted */
     "ZE_NON_ZERO_WEIGHTS:\n"
     "  On entry the number of data points with non-zero weights = %1ld.\n"
     "  Constraint, the number of non-zero weights >= 16"},
    {204, /* ZE_OPT_NOT_INIT; ours */
     "ZE_OPT_NOT_INIT:\n"
     "  The options structure has not been initialised using e04xxc."},
    {205, /* ZE_INVALID_OPTION; ours */
     "ZE_INVALID_OPTION: (line %1ld)\n"
     "  %s is not a valid option name."},
    {206, /* ZE_FIELD_UNKNOWN; ours */
     "ZE_FIELD_UNKNOWN: (line %1ld)\n"
     "  %s is not a member of the options structure."},
    {207, /* ZE_INVALID_VALUE; ours */
     "ZE_INVALID_VALUE: (line %1ld)\n"
     "  The value %s given to option %s is not valid."},
    {208, /* ZE_NO_VALUE; ours */
     "ZE_NO_VALUE: (line %1ld)\n"
     "  No value has been given for option %s."},
    {209, /* ZE_UNBALANCED_COMMENT; ours, in the form of ZE_NO_SETUP */
     "ZE_UNBALANCED_COMMENT:\n"
     "  A comment in the options file has not been closed."},
    {210, /* ZW_SMALL_DERIV; quoted */
     "ZW_SMALL_DERIV:\n"
     "  The test of the derivatives was inconclusive, this outcome usually\n"
     "  occurs because the derivatives are small. The test may be repeated\n"
     "  using a different initial point."},
    {211, /* ZE_DERIV_ERRORS; ours */
     "ZE_DERIV_ERRORS:\n"
     "  Large errors were found in the derivatives of the objective function."},
    {212, /* ZE_GRAD_TOO_SMALL; ours */
     "ZE_GRAD_TOO_SMALL:\n"
     "  The gradient at the starting point is too small; rerun the problem\n"
     "  from a different starting point."},
    {213, /* ZE_SVD_FAIL; ours, in the form of ZE_SVD_NOT_CONV */
     "ZE_SVD_FAIL:\n"
     "  The computation of the singular value decomposition of the Jacobian\n"
     "  matrix has failed to converge."},
    {214, /* ZW_NO_IMPROVEMENT; quoted */
     "ZW_NO_IMPROVEMENT:\n"
     "  A sufficient decrease in the function value could not be attained during\n"
     "  the final linesearch. Current point cannot be improved upon."},
    {215, /* ZW_COND_MIN; quoted */
     "ZW_COND_MIN:\n"
     "  The conditions for a minimum have not all been satisfied but a lower\n"
     "  point could not be found."},
    {216, /* ZW_TOO_MANY_ITER; quoted */
     "ZW_TOO_MANY_ITER:\n"
     "  The maximum number of iterations, %1ld, have been performed."},
    {217, /* ZW_STEP_BOUND_TOO_SMALL; quoted */
     "ZW_STEP_BOUND_TOO_SMALL:\n"
     "  Computed upper-bound on step length was too small."},
    {218, /* ZE_MISSING_DERIV; ours */
     "ZE_MISSING_DERIV:\n"
     "  Not all the derivatives required have been set by the user-supplied\n"
     "  function."},
    {219, /* ZE_INVALID_TEXT_RANGE; ours, in the form of ZE_INVALID_INT_RANGE_1 */
     "ZE_INVALID_TEXT_RANGE:\n"
     "  Value %s given to %s not valid.\n"
     "  Correct range is %s."},
    {220, /* ZE_INVALID_ENUM_RANGE; ours, in the form of ZE_INVALID_INT_RANGE_1 */
     "ZE_INVALID_ENUM_RANGE:\n"
     "  Value %s given to %s not valid.\n"
     "  Correct values are %s."},
    {221, /* ZE_NOT_FUN_NAME; ours */
     "ZE_NOT_FUN_NAME:\n"
     "  %s is not the name of a function of this library."},
    {222, /* ZE_CHOLESKY_OVERFLOW; ours */
     "ZE_CHOLESKY_OVERFLOW:\n"
     "  Overflow would occur in updating the factors of the Hessian\n"
     "  approximation. Restart the computation from the current point with\n"
     "  options.init_state = Zor_Init_None."},
    {223, /* ZW_LOCAL_SEARCH; quoted */
     "ZW_LOCAL_SEARCH:\n"
     "  The local search has failed to find a feasible point which gives a\n"
     "  significant change of function value."},
    {224, /* ZE_BOUND; ours */
     "ZE_BOUND:\n"
     "  The lower bound for variable %1ld (array element bl[%1ld])\n"
     "  is greater than the upper bound."},
    {225, /* ZE_BOUND_LCON; ours */
     "ZE_BOUND_LCON:\n"
     "  The lower bound for linear constraint %1ld (array element bl[%1ld])\n"
     "  is greater than the upper bound."},
    {226, /* ZE_BOUND_NLCON; ours */
     "ZE_BOUND_NLCON:\n"
     "  The lower bound for nonlinear constraint %1ld (array element bl[%1ld])\n"
     "  is greater than the upper bound."},
    {227, /* ZE_FD_INT; ours */
     "ZE_FD_INT:\n"
     "  The difference interval for variable %1ld (array element delta[%1ld])\n"
     "  is not positive or is too small to change the variable."},
    {228, /* ZE_HESD; ours */
     "ZE_HESD:\n"
     "  The initial values of the supplied array hesd are not all positive,\n"
     "  or the diagonal they form is too ill-conditioned."},
    {229, /* ZE_CANCEL_ERR; ours */
     "ZE_CANCEL_ERR:\n"
     "  Large cancellation errors occur in the difference approximations\n"
     "  of the gradient. Try a different starting point."},
    {230, /* ZE_INIT_MEM; ours */
     "ZE_INIT_MEM:\n"
     "  On entry, options.init_state = %s but memory has not been supplied\n"
     "  for options.%s."},
    {231, /* ZE_NO_MEM; ours */
     "ZE_NO_MEM:\n"
     "  On entry, options.init_state = %s but memory has not been supplied\n"
     "  for all of the options arrays %s."},
    {232, /* ZE_SINGULAR_VALUES; ours */
     "ZE_SINGULAR_VALUES:\n"
     "  All the singular values of the Jacobian are zero; no covariance\n"
     "  matrix can be computed."},
    {233, /* ZW_LIN_DEPEND; quoted */
     "ZW_LIN_DEPEND:\n"
     "  At the solution the Jacobian matrix contains linear, or near linear,\n"
     "  dependencies amongst its columns. J assumed to have rank %1ld."},
    {234, /* ZE_SVD_ZERO; quoted */
     "ZE_SVD_ZERO:\n"
     "  On entry svd = TRUE but singular value %1ld,\n"
     "  array element s[%1ld], is zero."},
    {235, /* ZE_C_OVERFLOW; quoted */
     "ZE_C_OVERFLOW:\n"
     "  Overflow will occur in computing an element of C. The upper triangular\n"
     "  matrix U must be nearly singular."},
    {236, /* ZW_DEAD_POINT; quoted */
     "ZW_DEAD_POINT:\n"
     "  Iterations terminated at a dead point (check the optimality conditions)."},
    {237, /* ZW_SOLN_NOT_UNIQUE; quoted */
     "ZW_SOLN_NOT_UNIQUE:\n"
     "  Optimal solution is not unique."},
    {238, /* ZE_UNBOUNDED; ours */
     "ZE_UNBOUNDED:\n"
     "  Solution appears to be unbounded."},
    {239, /* ZW_NOT_FEASIBLE; quoted */
     "ZW_NOT_FEASIBLE:\n"
     "  No feasible point was found for the linear constraints."},
    {240, /* ZE_HESS_TOO_BIG; ours */
     "ZE_HESS_TOO_BIG:\n"
     "  The reduced Hessian would exceed its assigned dimension,\n"
     "  options.max_df = %1ld."},
    {241, /* ZW_OVERFLOW_WARN; quoted */
     "ZW_OVERFLOW_WARN:\n"
     "  Serious ill-conditioning in the working set after adding constraint %1ld.\n"
     "  Overflow may occur in subsequent iterations.\n"
     ""},
    {242, /* ZE_STATE_VAL; ours */
     "ZE_STATE_VAL:\n"
     "  options.state[%1ld] is not valid for a warm start:\n"
     "  state[%1ld] = %1ld, but it must lie in the range -2 to 4."},
    {243, /* ZE_STR_UNKNOWN; ours */
     "ZE_STR_UNKNOWN:\n"
     "  The name %s is not that of an array of the options structure."},
    {244, /* ZE_STOP_LT_START; ours, in the form of ZE_INT_RANGE_CONS_2 */
     "ZE_STOP_LT_START:\n"
     "  On entry, %s = %1ld and %s = %1ld.\n"
     "  The stop value must not be less than the start value."},
    {245, /* ZE_CHECK_LT_ONE; ours, in the form of ZE_INT_RANGE_CONS */
     "ZE_CHECK_LT_ONE:\n"
     "  On entry, %s = %1ld.\n"
     "  The check value must be at least 1."},
    {246, /* ZE_WARM_START; ours */
     "ZE_WARM_START:\n"
     "  options.start = Zor_Warm but the array options.state has not been\n"
     "  supplied."},
    {247, /* ZE_CVEC_NULL; ours */
     "ZE_CVEC_NULL:\n"
     "  On entry, the problem type is %s but cvec is NULL."},
    {248, /* ZE_H_NULL; ours */
     "ZE_H_NULL:\n"
     "  On entry, the problem type is %s but neither h nor qphess has been\n"
     "  supplied."},
    {249, /* ZE_SINGULAR; quoted */
     "ZE_SINGULAR:\n"
     "  The matrix a is singular, possibly due to rounding errors."},
    {250, /* ZE_NOT_POS_DEF; quoted */
     "ZE_NOT_POS_DEF:\n"
     "  The matrix is not positive-definite, possibly due to rounding errors."},
    {251, /* ZE_NOT_POS_DEF_FACT; quoted */
     "ZE_NOT_POS_DEF_FACT:\n"
     "  The matrix is not positive-definite, possibly due to rounding errors.\n"
     "  The factorization has been completed but may be very inaccurate"},
    {252, /* ZE_ZERO_DIAG; quoted */
     "ZE_ZERO_DIAG:\n"
     "  The diagonal matrix %s is singular as it has at least one zero element.\n"
     "  The first zero element has been located in the array %s[%1ld]"},
    {253, /* ZE_NOT_UNIT_DIAG; quoted */
     "ZE_NOT_UNIT_DIAG:\n"
     "  The lower triangular matrix %s has at least one element which is\n"
     "  not equal to unity. The first non-unit element has been located in\n"
     "  the array %s[%1ld]"},
    {254, /* ZE_TOO_MANY_ITERATIONS; quoted */
     "ZE_TOO_MANY_ITERATIONS:\n"
     "  More than %1ld iterations are required to isolate all the eigenvalues"},
    {255, /* ZE_TDQ_LT_M; quoted */
     "ZE_TDQ_LT_M:\n"
     "  On entry %s = %1ld while %s = %1ld.\n"
     "  When wantq is TRUE and m < n then constraint %s >= %s applies."},
    {256, /* ZE_TDQ_LT_N; quoted */
     "ZE_TDQ_LT_N:\n"
     "  On entry %s = %1ld while %s = %1ld.\n"
     "  When wantq is TRUE the constraint %s >= %s applies."},
    {257, /* ZE_TDP_LT_N; quoted */
     "ZE_TDP_LT_N:\n"
     "  On entry %s = %1ld while %s = %1ld.\n"
     "  When wantq and wantp are TRUE and m >= n then constraint\n"
     "  %s >= %s applies."},
    {258, /* ZE_QR_NOT_CONV; quoted */
     "ZE_QR_NOT_CONV:\n"
     "  The QR algorithm has failed to converge in %1ld iterations.\n"
     "  Singular values 1, 2, ... , failinfo may not have been found \n"
     "  correctly and the remaining singular values may not be the smallest."},
    {259, /* ZE_RANK_LT_N; ours */
     "ZE_RANK_LT_N:\n"
     "  The rank of the matrix is less than n."},
    {260, /* ZE_RANK_LT_NOT_UNIQ; ours */
     "ZE_RANK_LT_NOT_UNIQ:\n"
     "  The rank of the matrix is less than n; the solution is not unique."},
    {261, /* ZE_ITER_FAIL_CONV; quoted */
     "ZE_ITER_FAIL_CONV:\n"
     "  The iterative refinement fails to converge,\n"
     "  i.e. the matrix A is too ill-conditioned."},
    {262, /* ZE_DIAG_IMAG_NON_ZERO; quoted */
     "ZE_DIAG_IMAG_NON_ZERO:\n"
     "  Matrix diagonal element %s has non-zero imaginary part."},
    {263, /* ZE_SINGULAR_DET_ZERO; ours, in the form of ZE_SINGULAR */
     "ZE_SINGULAR_DET_ZERO:\n"
     "  The matrix is singular: its determinant is zero."},
    {264, /* ZE_DET_OVERFLOW; quoted */
     "ZE_DET_OVERFLOW:\n"
     "  The value of the determinant is too large to be held in the computer."},
    {265, /* ZE_DET_UNDERFLOW; quoted */
     "ZE_DET_UNDERFLOW:\n"
     "  The value of the determinant is too small to be held in the computer."},
    {266, /* ZE_ITERATIONS_QZ; quoted */
     "ZE_ITERATIONS_QZ:\n"
     "  More than n*30 iterations are required to determine all the\n"
     "  diagonal 1 by 1 or 2 by 2 blocks of the quasi-triangular form in\n"
     "  the second step of the QZ algorithm. This failure occurs at the\n"
     "  ith eigenvalue, i = %1ld. alfa[j], beta[j] are correct for\n"
     "  j = i,i+1,i+2,...n-1, but v does not contain any correct eigenvectors"},
    {267, /* ZE_MATRIX_NOT_ZERO; quoted */
     "ZE_MATRIX_NOT_ZERO:\n"
     "  The matrix E is not identically zero, i.e. the matrix G is\n"
     "  not positive-definite. Row number %1ld required the most\n"
     "  perturbation when making G into the positive-definite matrix (G + E)."},
    {268, /* ZE_QR_FAIL_CONV; quoted */
     "ZE_QR_FAIL_CONV:\n"
     "  The QR algorithm has failed to converge in %1ld iterations.\n"
     "  This failure can only occur when the singular value decomposition\n"
     "  is employed, but even then it is unlikely to occur."},
    {269, /* ZE_MAT_SINGULAR; ours */
     "ZE_MAT_SINGULAR:\n"
     "  The matrix %s is singular."},
    {270, /* ZE_NEG_WEIGHT; ours */
     "ZE_NEG_WEIGHT:\n"
     "  On entry, at least one of the weights is negative."},
    {271, /* ZE_CASES_ZERO; ours */
     "ZE_CASES_ZERO:\n"
     "  Number of valid cases is 0."},
    {272, /* ZE_CASES_ONE; ours */
     "ZE_CASES_ONE:\n"
     "  Number of valid cases is 1."},
    {273, /* ZE_FUN_INF; ours */
     "ZE_FUN_INF:\n"
     "  Function argument would result in the function value being infinite"},
    {274, /* ZE_GAM_NOT_CONV; ours, in the form of ZE_SVD_NOT_CONV */
     "ZE_GAM_NOT_CONV:\n"
     "  The series used to calculate the gamma probabilities has failed to converge"},
    {275, /* ZE_RES_NOT_ACC; ours */
     "ZE_RES_NOT_ACC:\n"
     "  The requested accuracy has not been achieved. Use a larger value of tol."},
    {276, /* ZE_ALG_NOT_CONV; ours, in the form of ZE_SVD_NOT_CONV */
     "ZE_ALG_NOT_CONV:\n"
     "  The algorithm has failed to converge in %1ld iterations."},
    {277, /* ZE_SOL_CLOSE_TO_ZERO; ours */
     "ZE_SOL_CLOSE_TO_ZERO:\n"
     "  The solution is too close to zero to be determined accurately."},
    {278, /* ZE_SOL_NOT_CONV; ours */
     "ZE_SOL_NOT_CONV:\n"
     "  The solution has failed to converge.\n"
     "  However, the result should be a reasonable approximation."},
    {279, /* ZE_ACC_IN_DOUBT; ours */
     "ZE_ACC_IN_DOUBT:\n"
     "  The accuracy of the result is in doubt."},
    {280, /* ZE_PROBAB_CLOSE_TO_TAIL; ours */
     "ZE_PROBAB_CLOSE_TO_TAIL:\n"
     "  The probability is too close to 0.0 or 1.0."},
    {281, /* ZE_BAD_SX_OR_IP; ours */
     "ZE_BAD_SX_OR_IP:\n"
     "  Either a value of sx is < 0, or ip is incompatible with\n"
     "  mean and sx, or ip > the effective number of observations."},
    {282, /* ZE_ZERO_DOF_RESID; ours */
     "ZE_ZERO_DOF_RESID:\n"
     "  The degrees of freedom for the residuals are zero, i.e. the designated\n"
     "  number of parameters = the effective number of observations."},
    {283, /* ZE_SVD_NOT_CONV; quoted */
     "ZE_SVD_NOT_CONV:\n"
     "  The singular value decomposition has failed to converge."},
    {284, /* ZE_MAT_NOT_UPD; ours */
     "ZE_MAT_NOT_UPD:\n"
     "  The R matrix could not be updated: attempt to, either, delete non-existent\n"
     "  observation, or, add an observation to R matrix with zero diagonal element."},
    {285, /* ZE_RSS_NOT_UPD; ours */
     "ZE_RSS_NOT_UPD:\n"
     "  The rss could not be updated because the input rss was less\n"
     "  then calculated decrease in rss when the new observation is deleted."},
    {286, /* ZE_DOF_LE_ZERO; ours */
     "ZE_DOF_LE_ZERO:\n"
     "  The degrees of freedom for error are <= zero."},
    {287, /* ZE_NVAR_NOT_IND; ours */
     "ZE_NVAR_NOT_IND:\n"
     "  The new independent variable is a linear combination of the\n"
     "  existing variables. The (ip+1)th column of q is, therefore, null."},
    {288, /* ZE_ZERO_DIAG_ELEM; ours */
     "ZE_ZERO_DIAG_ELEM:\n"
     "  A diagonal element of the triangular matrix is zero."},
    {289, /* ZE_RESID_LARG; ours */
     "ZE_RESID_LARG:\n"
     "  On entry, the value of a residual is too large for the\n"
     "  given value of rms: %s = %g, %s = %g."},
    {290, /* ZE_SVD_RANK_NE_IP; ours */
     "ZE_SVD_RANK_NE_IP:\n"
     "  On entry, the boolean variable, svd, is FALSE and rank\n"
     "  must be equal to ip: rank = %1ld, ip = %1ld."},
    {291, /* ZE_SVD_RANK_GT_IP; ours */
     "ZE_SVD_RANK_GT_IP:\n"
     "  On entry, the Boolean variable, svd, is TRUE and rank\n"
     "  must not be greater than ip: rank = %1ld, ip = %1ld."},
    {292, /* ZE_ILLCOND; ours */
     "ZE_ILLCOND:\n"
     "  The matrix is too ill-conditioned for the computation to continue."},
    {293, /* ZE_IP_INCOMP_WITH_SX; ours */
     "ZE_IP_INCOMP_WITH_SX:\n"
     "  On entry, for mean = %s, number of non-zero values of sx\n"
     "  must be equal to %s: number of non-zero values of sx = %1ld, %s = %1ld."},
    {294, /* ZE_MAT_NOT_FULL_RANK; ours */
     "ZE_MAT_NOT_FULL_RANK:\n"
     "  Matrix %s does not give a model of full rank."},
    {295, /* ZE_STDES_ZERO; ours */
     "ZE_STDES_ZERO:\n"
     "  se(F) = 0.0 probably due to rounding error, or incorrectly\n"
     "  specified inputs cov and f."},
    {296, /* ZE_RANK_EQ_IP; ours */
     "ZE_RANK_EQ_IP:\n"
     "  On entry, rank = ip. In this case, the boolean variable\n"
     "  est is returned as TRUE and all statistics are calculated."},
    {297, /* ZE_DIAG_ELEM_ZERO; ours, in the form of ZE_DIAG_IMAG_NON_ZERO */
     "ZE_DIAG_ELEM_ZERO:\n"
     "  On entry, a diagonal element, %s, of R is zero."},
    {298, /* ZE_SW_LT_ONE; ours */
     "ZE_SW_LT_ONE:\n"
     "  On entry, the sum of weights is less than 1.0."},
    {299, /* ZE_VAR_EQ_ZERO; ours */
     "ZE_VAR_EQ_ZERO:\n"
     "  At least one variable has zero variance. In this case v and std are as \n"
     "  calculated, but r will contain zero for any correlation involving a \n"
     "  variable with zero variance."},
    {300, /* ZE_NEG_SX; ours */
     "ZE_NEG_SX:\n"
     "  On entry, at least one element of sx is negative."},
    {301, /* ZE_POS_SX; ours */
     "ZE_POS_SX:\n"
     "  On entry, sx does not contain a positive element."},
    {302, /* ZE_WT_LOW; ours */
     "ZE_WT_LOW:\n"
     "  On entry, wt must contain 1 positive element if mean = Zor_AboutZero or at least\n"
     "  2 positive elements if mean = Zor_AboutMean."},
    {303, /* ZE_SW_LOW; ours */
     "ZE_SW_LOW:\n"
     "  On entry, the sum of elements of wt must be greater than 1.0 if mean = Zor_AboutZero\n"
     "  or greater than 2.0 if mean = Zor_AboutMean."},
    {304, /* ZW_RSS_EQ_ZERO; quoted */
     "ZW_RSS_EQ_ZERO:\n"
     "  Residual sum of squares is zero, i.e. a perfect fit was obtained."},
    {305, /* ZW_RMS_EQ_ZERO; quoted */
     "ZW_RMS_EQ_ZERO:\n"
     "  Residual mean sum of squares is zero, i.e. a perfect fit was obtained."},
    {306, /* ZE_SOBS_LOW; ours */
     "ZE_SOBS_LOW:\n"
     "  Too few observations have been selected.\n"
     "  On entry, sobs must contain at least 2 positive elements."},
    {307, /* ZE_SVAR_LOW; ours */
     "ZE_SVAR_LOW:\n"
     "  No variables have been selected.\n"
     "  On entry, svar must contain at least 1 positive element."},
    {308, /* ZE_X_OR_Y_IDEN; ours */
     "ZE_X_OR_Y_IDEN:\n"
     "  On entry, all elements of x and/or y are equal."},
    {309, /* ZE_X_IDEN; ours, in the form of ZE_ALL_ELEMENTS_EQUAL */
     "ZE_X_IDEN:\n"
     "  On entry, all elements of x are equal."},
    {310, /* ZE_STATE_CORRUPT; ours */
     "ZE_STATE_CORRUPT:\n"
     "  The arrays istate and xstate do not hold a valid saved generator\n"
     "  state; they may have been corrupted."},
    {311, /* ZE_REAL_ARG_NON_INTEGRAL; ours, in the form of ZE_BAD_PARAM */
     "ZE_REAL_ARG_NON_INTEGRAL:\n"
     "  On entry, %s must have an integer value."},
    {312, /* ZE_SYSTEM_TIME; quoted */
     "ZE_SYSTEM_TIME:\n"
     "  Call to system function to obtain time has failed"},
    {313, /* ZE_NOT_POS_SEM_DEF; ours, in the form of ZE_NOT_POS_DEF */
     "ZE_NOT_POS_SEM_DEF:\n"
     "  The matrix %s is not positive semidefinite, possibly due to rounding\n"
     "  errors."},
    {314, /* ZE_START_P_Q; ours */
     "ZE_START_P_Q:\n"
     "  Either the function was first called with start = FALSE, or p or q\n"
     "  has been changed since the reference vector was set up."},
    {315, /* ZE_REF_VEC; ours */
     "ZE_REF_VEC:\n"
     "  The reference vector r does not match the current arguments: r, phi,\n"
     "  theta, mean or vara has changed since the vector was set up."},
    {316, /* ZE_PROB_NOT_ONE; ours */
     "ZE_PROB_NOT_ONE:\n"
     "  The total probability given in p is %7.5f, not 1.0.\n"
     "  The reference vector has been set up with the probabilities rescaled."},
    {317, /* ZE_ALL_PROB_ZERO; ours, in the form of ZE_ALL_ELEMENTS_EQUAL */
     "ZE_ALL_PROB_ZERO:\n"
     "  On entry, all the probabilities in %s are zero."},
    {318, /* ZE_NEG_PROB; ours, in the form of ZE_REAL_ARG_GT */
     "ZE_NEG_PROB:\n"
     "  On entry, %s holds a negative probability: %s[%1ld] = %g."},
    {319, /* ZE_STATIONARITY; ours */
     "ZE_STATIONARITY:\n"
     "  The autoregressive parameters phi do not describe a stationary series."},
    {320, /* ZE_SEQUENCE_SHORT; ours */
     "ZE_SEQUENCE_SHORT:\n"
     "  The time series is too short for the computation requested."},
    {321, /* ZE_TIME_SERIES_IDEN; ours */
     "ZE_TIME_SERIES_IDEN:\n"
     "  On entry, all values of %s are practically identical,\n"
     "  giving zero variance. In this case r and stat are undefined on exit."},
    {322, /* ZE_INVALID_AUTOCO_COEF; ours */
     "ZE_INVALID_AUTOCO_COEF:\n"
     "  On entry, the autocorrelation coefficient of lag 1 has an absolute\n"
     "  value greater than or equal to 1.0; no recursions could be performed."},
    {323, /* ZE_CORR_NOT_POS_DEF; ours */
     "ZE_CORR_NOT_POS_DEF:\n"
     "  Recursion has been prematurely terminated; the supplied autocorrelation\n"
     "  coefficients do not form a positive-definite sequence."},
    {324, /* ZE_INVALID_NSER; ours */
     "ZE_INVALID_NSER:\n"
     "  On entry, nseries = 1 and there are no parameters in the\n"
     "  model (p = q = P = Q = 0 and options.cfixed = TRUE)."},
    {325, /* ZE_NPARA_MR_MT_INCONSIST; ours */
     "ZE_NPARA_MR_MT_INCONSIST:\n"
     "  On entry, there is inconsistency between npara on the one hand and\n"
     "  the elements in the orders structures, arimav and transfv, on the other."},
    {326, /* ZE_DELTA_TEST_FAILED; ours */
     "ZE_DELTA_TEST_FAILED:\n"
     "  On entry, or during execution, one or more sets of delta parameters\n"
     "  do not satisfy the stationarity or invertibility test conditions."},
    {327, /* ZE_SOLUTION_FAIL_CONV; ours */
     "ZE_SOLUTION_FAIL_CONV:\n"
     "  Iterative refinement has failed to improve the solution of the equations\n"
     "  giving the latest estimates of the parameters. This occurred because the\n"
     "  matrix of the set of equations is too ill-conditioned."},
    {328, /* ZE_MAT_NOT_POS_DEF; ours */
     "ZE_MAT_NOT_POS_DEF:\n"
     "  Attempt to invert the second derivative matrix needed in the calculation\n"
     "  of the covariance matrix of the parameter\n"
     "  estimates has failed. The matrix is not positive-definite, possibly due\n"
     "  to rounding errors."},
    {329, /* ZE_ARIMA_TEST_FAILED; ours */
     "ZE_ARIMA_TEST_FAILED:\n"
     "  On entry, or during execution, one or more sets of the\n"
     "  ARIMA (phi, theta, Phi or Theta) parameters do not satisfy\n"
     "  the stationarity or invertibility test conditions."},
    {330, /* ZE_ITER_FAIL_NIT; ours */
     "ZE_ITER_FAIL_NIT:\n"
     "  The function has failed to converge after options.max_iter\n"
     "  iterations, where options.max_iter = %1ld."},
    {331, /* ZE_2_INT_ARG_CONS; ours, in the form of ZE_2_INT_ARG_LE */
     "ZE_2_INT_ARG_CONS:\n"
     "  On entry %s = %1ld while %s = %1ld.\n"
     "  These parameters must satisfy %s when %s"},
    {332, /* ZE_G13_OPTIONS_NOT_INIT; ours */
     "ZE_G13_OPTIONS_NOT_INIT:\n"
     "  On entry, the option structure, options, has not been initialised\n"
     "  using function zor_tsa_options_init (g13bxc)."},
    {333, /* ZE_G13_ORDERS_NOT_INIT; ours */
     "ZE_G13_ORDERS_NOT_INIT:\n"
     "  On entry, the orders array structure, transfv, has not been successfully\n"
     "  initialised using function zor_tsa_transf_orders (g13byc)."},
    {334, /* ZE_NSER_INCONSIST; ours */
     "ZE_NSER_INCONSIST:\n"
     "  Value of nseries passed to zor_tsa_transf_orders(g13byc)\n"
     "  was %1ld which is not equal to the value %1ld passed in this function."},
    {335, /* ZE_DIFORDER_LEN_INCONSIST; ours */
     "ZE_DIFORDER_LEN_INCONSIST:\n"
     "  The orders of differencing specified in the structure arimav must satisfy\n"
     "  nxxy > arimav.d + (arimav.s * arimav.bigd), nxxy = %1ld, arimav.d = %1ld,\n"
     "  arimav.s = %1ld, arimav.bigd = %1ld"},
    {336, /* ZE_REQ_AVAIL; ours */
     "ZE_REQ_AVAIL:\n"
     "  The sums of the availabilities and of the requirements are not equal:\n"
     "  their relative difference %g exceeds the machine precision %g.\n"
     "  The problem has been solved with the data as supplied."},
    {337, /* ZE_CH_LOOP; quoted */
     "ZE_CH_LOOP:\n"
     "  Too many elements in chain or chain in a loop."},
    {338, /* ZE_BAD_RANK; quoted */
     "ZE_BAD_RANK:\n"
     "  Invalid %s vector."},
    {339, /* ZE_REZ_OVERFLOW; ours */
     "ZE_REZ_OVERFLOW:\n"
     "  The real part of the result would overflow."},
    {340, /* ZE_IMZ_OVERFLOW; ours */
     "ZE_IMZ_OVERFLOW:\n"
     "  The imaginary part of the result would overflow."},
    {341, /* ZE_Z_OVERFLOW; ours */
     "ZE_Z_OVERFLOW:\n"
     "  The result would overflow for this value of the argument."},
    {342, /* ZE_IMZ_HALF_PREC; ours */
     "ZE_IMZ_HALF_PREC:\n"
     "  The imaginary part of the argument is so large that the result\n"
     "  has lost at least half of its significant digits."},
    {343, /* ZE_IMZ_NO_PREC; ours */
     "ZE_IMZ_NO_PREC:\n"
     "  The imaginary part of the argument is so large that no significant\n"
     "  digits remain in the result."},
    {344, /* ZE_REAL_ARG_TOO_SMALL; ours, in the form of ZE_REAL_ARG_GT */
     "ZE_REAL_ARG_TOO_SMALL:\n"
     "  On entry, %s must be greater than %s: %s = %g."},
    {345, /* ZE_REAL_ARG_NEG_INT; ours, in the form of ZE_REAL_ARG_GT */
     "ZE_REAL_ARG_NEG_INT:\n"
     "  On entry, %s must not be effectively a negative integer: %s = %g."},
    {346, /* the empty last entry */
     ""},
};

// Shows a text with its line breaks and blanks visible, for the failure report.
std::string visible(const char *s) {
    // The result is built in a new string because it grows: each line break and each blank takes
    // two bytes in place of one. The text passed in is left as it is. The outcome is meant to be
    // read in a failure report and is never compared with anything.
    std::string out;
    // Runs to the terminating zero, so the argument must be a proper, non-null string; the test
    // makes sure of that for the table's side before it calls this. An empty text, like the last
    // entry, skips the loop and gives an empty result.
    for (; *s; ++s) {
        // A line break becomes a backslash followed by the letter n, which keeps the whole entry
        // on one line of the report. A blank becomes the two bytes C2 B7, the UTF-8 form of a
        // raised dot, so doubled or trailing blanks can be counted. "ZE_NOERROR:\n   No error" is
        // shown with \n, three dots, "No", one dot and "error". All other characters, tabs
        // included, are copied unchanged, so a difference in one of those shows only as far as the
        // terminal shows it.
        if (*s == '\n') out += "\\n";
        else if (*s == ' ') out += "\xc2\xb7";
        else out += *s;
    }
    // Returned by value, so the caller can stream it straight into a failure message without
    // keeping a buffer alive.
    return out;
}

// Compares all entries, the empty last one included, and so covers wording, spacing and line
// breaks that the tests of form let through. The checks are ordered so that each protects the
// next: the length before the rows are indexed, the row number before its text is used, and the
// null check before the text is read. Those three stop the test, because whatever came after them
// would be meaningless or would read invalid memory. A text that merely differs does not stop it.
TEST(MessageTexts, EveryEntryPinnedByteForByte) {
    // The copy has rows 0 to 346, so the table's own size constant must be 347, counting the empty
    // entry. If a code were added to the table and the constant but not here, the loop would read
    // past the end of kPinned; with this ASSERT it is never reached. The cast gives both sides the
    // same unsigned type, as sizeof yields one and the constant is used as an int below.
    ASSERT_EQ(sizeof kPinned / sizeof kPinned[0],
              static_cast<std::size_t>(zor::kMessageTableSize));
    // The limit is the table's own constant and not a number written here, so the loop needs no
    // change when the table grows. The companion tests of names and shape stop at 345 because the
    // empty entry has no name; here it is compared like the others and must be exactly "".
    for (int i = 0; i < zor::kMessageTableSize; ++i) {
        // The length alone does not prove the order: one row left out and another entered twice
        // would still give 347. If two rows changed places, say 200 and 201, position 200 would
        // hold code 201 and the test would stop there. That points at this list, whereas going on
        // would compare texts with the wrong entries and make the table look faulty.
        ASSERT_EQ(kPinned[i].code, i);
        // Only the pointer is taken, not a copy of the text, so the null check, the comparison and
        // the report all look at the very entry the table holds.
        const char *have = zor::error_message_table[i];
        // Must come before the comparison. EXPECT_STREQ itself copes with a null pointer and
        // reports a difference, but the message attached to it then calls visible(have), which
        // would read through that pointer. Stopping here gives a plain failure with the index
        // instead of a crash.
        ASSERT_NE(have, nullptr) << "entry " << i;
        // Compares contents up to the terminating zero, so conversions, blanks and a final line
        // break all count. The message is built only when the comparison fails, so visible() costs
        // nothing for entries that match. Table and pin are printed one under the other with their
        // starts lined up: if entry 166 lost the blank at the end of its second line, the dot
        // before that \n would be there in one and missing in the other. The loop goes on
        // afterwards, so all the differing entries appear in one run.
        EXPECT_STREQ(have, kPinned[i].text)
            << "entry " << i << "\n  table: " << visible(have)
            << "\n  pin:   " << visible(kPinned[i].text);
    }
}

}  // namespace
