// The table of error and warning texts: names, numbers, kinds and formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/message_table.h"
#include "frame/report.h"

namespace {

// Checks the table of message texts from four sides: each public code constant against its
// position and the name that opens its text, the layout of each text, the conversions inside it,
// and a few texts in full. The rows of kCodes are listed in numeric order, so a row's position is
// the number its constant must have. The tests share no changing state and can run in any order;
// they only read the constant list and zor::error_message_table. The table has one more entry than
// there are codes, an empty one at index 346, and the loops differ in whether they include it. The
// numbers 346 and 347 are written out here, so adding a code means changing them together with the
// list.
struct Named {
    // The constant itself, not a copied number, so the test sees the value that callers compile
    // against. It must equal the row's position in kCodes: ZE_INT_ARG_LT stands in row 10 and must
    // be 10. A new row put in the middle moves all rows after it by one, and each of those then
    // fails unless its constant has moved as well.
    Integer code;
    // The constant's spelling as text, since the program cannot recover it from the number. It
    // must match the constant beside it letter for letter, because it is compared with the start
    // of the table entry and is also printed when the number is wrong.
    const char *name;
};

// Every public code constant with its name.
const Named kCodes[] = {
    {ZE_NOERROR, "ZE_NOERROR"},
    {ZE_CODE_NOT_SET, "ZE_CODE_NOT_SET"},
    {ZE_ERR_MSG_STRING, "ZE_ERR_MSG_STRING"},
    {ZE_TOO_MANY, "ZE_TOO_MANY"},
    {ZE_REAL_ARG_EQ, "ZE_REAL_ARG_EQ"},
    {ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT"},
    {ZE_REAL_ARG_LE, "ZE_REAL_ARG_LE"},
    {ZE_REAL_ARG_GT, "ZE_REAL_ARG_GT"},
    {ZE_REAL_ARG_GE, "ZE_REAL_ARG_GE"},
    {ZE_INT_ARG_EQ, "ZE_INT_ARG_EQ"},
    {ZE_INT_ARG_LT, "ZE_INT_ARG_LT"},
    {ZE_INT_ARG_LE, "ZE_INT_ARG_LE"},
    {ZE_INT_ARG_GT, "ZE_INT_ARG_GT"},
    {ZE_INT_ARG_GE, "ZE_INT_ARG_GE"},
    {ZE_2_INT_ARG_EQ, "ZE_2_INT_ARG_EQ"},
    {ZE_2_INT_ARG_LT, "ZE_2_INT_ARG_LT"},
    {ZE_2_INT_ARG_LE, "ZE_2_INT_ARG_LE"},
    {ZE_2_INT_ARG_GT, "ZE_2_INT_ARG_GT"},
    {ZE_2_INT_ARG_GE, "ZE_2_INT_ARG_GE"},
    {ZE_2_INT_ARG_ZERO, "ZE_2_INT_ARG_ZERO"},
    {ZE_2_REAL_ARG_EQ, "ZE_2_REAL_ARG_EQ"},
    {ZE_2_REAL_ARG_LT, "ZE_2_REAL_ARG_LT"},
    {ZE_2_REAL_ARG_LE, "ZE_2_REAL_ARG_LE"},
    {ZE_2_REAL_ARG_GT, "ZE_2_REAL_ARG_GT"},
    {ZE_2_REAL_ARG_GE, "ZE_2_REAL_ARG_GE"},
    {ZE_2_REAL_ARG_TOO_CLOSE, "ZE_2_REAL_ARG_TOO_CLOSE"},
    {ZE_INVALID_INT_RANGE_1, "ZE_INVALID_INT_RANGE_1"},
    {ZE_INVALID_INT_RANGE_2, "ZE_INVALID_INT_RANGE_2"},
    {ZE_INVALID_REAL_RANGE_E, "ZE_INVALID_REAL_RANGE_E"},
    {ZE_INVALID_REAL_RANGE_F, "ZE_INVALID_REAL_RANGE_F"},
    {ZE_INVALID_REAL_RANGE_EE, "ZE_INVALID_REAL_RANGE_EE"},
    {ZE_INVALID_REAL_RANGE_EF, "ZE_INVALID_REAL_RANGE_EF"},
    {ZE_INVALID_REAL_RANGE_FF, "ZE_INVALID_REAL_RANGE_FF"},
    {ZE_INVALID_REAL_RANGE_FE, "ZE_INVALID_REAL_RANGE_FE"},
    {ZE_INT_RANGE_CONS, "ZE_INT_RANGE_CONS"},
    {ZE_INT_RANGE_CONS_2, "ZE_INT_RANGE_CONS_2"},
    {ZE_REAL_RANGE_CONS, "ZE_REAL_RANGE_CONS"},
    {ZE_2_INT_REAL_ARG_CONS, "ZE_2_INT_REAL_ARG_CONS"},
    {ZE_2_REAL_INT_ARG_CONS, "ZE_2_REAL_INT_ARG_CONS"},
    {ZE_INT_ARRAY_1, "ZE_INT_ARRAY_1"},
    {ZE_INT_ARRAY_2, "ZE_INT_ARRAY_2"},
    {ZE_REAL_ARRAY_INPUT, "ZE_REAL_ARRAY_INPUT"},
    {ZE_NOT_INCREASING, "ZE_NOT_INCREASING"},
    {ZE_NOT_STRICTLY_INCREASING, "ZE_NOT_STRICTLY_INCREASING"},
    {ZE_NOT_DECREASING, "ZE_NOT_DECREASING"},
    {ZE_NOT_STRICTLY_DECREASING, "ZE_NOT_STRICTLY_DECREASING"},
    {ZE_USER_STOP, "ZE_USER_STOP"},
    {ZE_BOOL_NOT_SET, "ZE_BOOL_NOT_SET"},
    {ZE_BAD_PARAM, "ZE_BAD_PARAM"},
    {ZE_F06_BAD_PARAM, "ZE_F06_BAD_PARAM"},
    {ZE_ARG_INVALID, "ZE_ARG_INVALID"},
    {ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL"},
    {ZE_INTERNAL_ERROR, "ZE_INTERNAL_ERROR"},
    {ZE_MESG_NOT_INIT, "ZE_MESG_NOT_INIT"},
    {ZE_NOT_READ_FILE, "ZE_NOT_READ_FILE"},
    {ZE_NOT_WRITE_FILE, "ZE_NOT_WRITE_FILE"},
    {ZE_NOT_APPEND_FILE, "ZE_NOT_APPEND_FILE"},
    {ZE_NOT_CLOSE_FILE, "ZE_NOT_CLOSE_FILE"},
    {ZE_WRITE_ERROR, "ZE_WRITE_ERROR"},
    {ZE_STRUCT_CORRUPT, "ZE_STRUCT_CORRUPT"},
    {ZE_NULL_ARRAY, "ZE_NULL_ARRAY"},
    {ZE_TEST_FAILED, "ZE_TEST_FAILED"},
    {ZE_COMPLEX_ZERO, "ZE_COMPLEX_ZERO"},
    {ZE_POLY_NOT_CONV, "ZE_POLY_NOT_CONV"},
    {ZE_POLY_UNFLOW, "ZE_POLY_UNFLOW"},
    {ZE_POLY_OVFLOW, "ZE_POLY_OVFLOW"},
    {ZE_FUNC_END_VAL, "ZE_FUNC_END_VAL"},
    {ZE_PROBABLE_POLE, "ZE_PROBABLE_POLE"},
    {ZE_XTOL_TOO_SMALL, "ZE_XTOL_TOO_SMALL"},
    {ZE_TOO_MANY_FUNC_EVAL, "ZE_TOO_MANY_FUNC_EVAL"},
    {ZE_NO_IMPROVEMENT, "ZE_NO_IMPROVEMENT"},
    {ZE_C06_FACTOR_GT, "ZE_C06_FACTOR_GT"},
    {ZE_C06_TOO_MANY_FACTORS, "ZE_C06_TOO_MANY_FACTORS"},
    {ZE_C06_NOT_TRIG, "ZE_C06_NOT_TRIG"},
    {ZE_QUAD_MAX_SUBDIV, "ZE_QUAD_MAX_SUBDIV"},
    {ZE_QUAD_BAD_SUBDIV, "ZE_QUAD_BAD_SUBDIV"},
    {ZE_QUAD_BAD_SUBDIV_INTS, "ZE_QUAD_BAD_SUBDIV_INTS"},
    {ZE_QUAD_ROUNDOFF_TOL, "ZE_QUAD_ROUNDOFF_TOL"},
    {ZE_QUAD_ROUNDOFF_ABS_TOL, "ZE_QUAD_ROUNDOFF_ABS_TOL"},
    {ZE_QUAD_ROUNDOFF_EXTRAPL, "ZE_QUAD_ROUNDOFF_EXTRAPL"},
    {ZE_QUAD_NO_CONV, "ZE_QUAD_NO_CONV"},
    {ZE_QUAD_BRKPTS_INVAL, "ZE_QUAD_BRKPTS_INVAL"},
    {ZE_QUAD_BAD_SUBDIV_INT, "ZE_QUAD_BAD_SUBDIV_INT"},
    {ZE_QUAD_MAX_INT, "ZE_QUAD_MAX_INT"},
    {ZE_QUAD_EXTRAPL_INT, "ZE_QUAD_EXTRAPL_INT"},
    {ZE_QUAD_MAX_SUBDIV_SPEC_INT, "ZE_QUAD_MAX_SUBDIV_SPEC_INT"},
    {ZE_QUAD_ROUNDOFF_TOL_SPEC_INT, "ZE_QUAD_ROUNDOFF_TOL_SPEC_INT"},
    {ZE_QUAD_NO_CONV_SPEC_INT, "ZE_QUAD_NO_CONV_SPEC_INT"},
    {ZE_QUAD_DIVERGENCE_SPEC_INT, "ZE_QUAD_DIVERGENCE_SPEC_INT"},
    {ZE_QUAD_BAD_SPEC_INT, "ZE_QUAD_BAD_SPEC_INT"},
    {ZE_QUAD_GAUSS_NPTS_RULE, "ZE_QUAD_GAUSS_NPTS_RULE"},
    {ZE_QUAD_GAUSS_CONS, "ZE_QUAD_GAUSS_CONS"},
    {ZE_QUAD_GAUSS_LAG_HER_WTS, "ZE_QUAD_GAUSS_LAG_HER_WTS"},
    {ZE_QUAD_MAX_INTEGRAND_EVAL, "ZE_QUAD_MAX_INTEGRAND_EVAL"},
    {ZE_QUAD_MAX_INTEGRAND_CONS, "ZE_QUAD_MAX_INTEGRAND_CONS"},
    {ZE_QUAD_FIRST_TWO_PTS_EQL, "ZE_QUAD_FIRST_TWO_PTS_EQL"},
    {ZE_XSOL_NOT_RESET, "ZE_XSOL_NOT_RESET"},
    {ZE_XSOL_SET_WRONG, "ZE_XSOL_SET_WRONG"},
    {ZE_XSOL_INCONSIST, "ZE_XSOL_INCONSIST"},
    {ZE_TOL_TOO_SMALL, "ZE_TOL_TOO_SMALL"},
    {ZE_TOL_PROGRESS, "ZE_TOL_PROGRESS"},
    {ZE_NO_SIGN_CHANGE, "ZE_NO_SIGN_CHANGE"},
    {ZE_STATE, "ZE_STATE"},
    {ZE_NEQF_CHANGED, "ZE_NEQF_CHANGED"},
    {ZE_NEQG_CHANGED, "ZE_NEQG_CHANGED"},
    {ZE_VECTOL_CHANGED, "ZE_VECTOL_CHANGED"},
    {ZE_REAL_LT_COND, "ZE_REAL_LT_COND"},
    {ZE_NO_INTEGRATE, "ZE_NO_INTEGRATE"},
    {ZE_NO_STEPS, "ZE_NO_STEPS"},
    {ZW_EXTRAPOLATION, "ZW_EXTRAPOLATION"},
    {ZE_NWANT_GT, "ZE_NWANT_GT"},
    {ZE_NO_SETUP, "ZE_NO_SETUP"},
    {ZE_SETUP_ERROR, "ZE_SETUP_ERROR"},
    {ZE_T_SAME_TOUT, "ZE_T_SAME_TOUT"},
    {ZE_T_CHANGED, "ZE_T_CHANGED"},
    {ZE_DIRECTION_CHANGE, "ZE_DIRECTION_CHANGE"},
    {ZE_TOUT_TCRIT, "ZE_TOUT_TCRIT"},
    {ZE_MAX_STEP, "ZE_MAX_STEP"},
    {ZE_ODE_TOL, "ZE_ODE_TOL"},
    {ZE_WEIGHT_ZERO, "ZE_WEIGHT_ZERO"},
    {ZE_STIFF_PROBLEM, "ZE_STIFF_PROBLEM"},
    {ZE_SINGULAR_POINT, "ZE_SINGULAR_POINT"},
    {ZE_NO_G_FUN, "ZE_NO_G_FUN"},
    {ZE_NEQF, "ZE_NEQF"},
    {ZE_NEQ, "ZE_NEQ"},
    {ZE_LF_B_VAL, "ZE_LF_B_VAL"},
    {ZE_RT_B_VAL, "ZE_RT_B_VAL"},
    {ZE_LFRT_B_VAL, "ZE_LFRT_B_VAL"},
    {ZE_LF_B_MESH, "ZE_LF_B_MESH"},
    {ZE_RT_B_MESH, "ZE_RT_B_MESH"},
    {ZE_CONV_MESH, "ZE_CONV_MESH"},
    {ZE_CONV_MESH_INIT, "ZE_CONV_MESH_INIT"},
    {ZE_CONV_ROUNDOFF, "ZE_CONV_ROUNDOFF"},
    {ZE_CONV_CONT, "ZE_CONV_CONT"},
    {ZE_CONV_JACOBG, "ZE_CONV_JACOBG"},
    {ZE_CONV_CONT_DEP, "ZE_CONV_CONT_DEP"},
    {ZE_CONV_CONT_DELEPS, "ZE_CONV_CONT_DELEPS"},
    {ZE_BOUND_COND_ROW, "ZE_BOUND_COND_ROW"},
    {ZE_BOUND_COND_COL, "ZE_BOUND_COND_COL"},
    {ZE_BOUND_COND_MAT, "ZE_BOUND_COND_MAT"},
    {ZE_BOUND_COND_LC, "ZE_BOUND_COND_LC"},
    {ZE_BOUND_COND_NLC, "ZE_BOUND_COND_NLC"},
    {ZE_INVALID_FUN_JAC, "ZE_INVALID_FUN_JAC"},
    {ZE_INVALID_FUN_JAC_CONT, "ZE_INVALID_FUN_JAC_CONT"},
    {ZE_INVALID_FUN_JAC_NO_CONT, "ZE_INVALID_FUN_JAC_NO_CONT"},
    {ZE_INVALID_FUN_NO_JAC_CONT, "ZE_INVALID_FUN_NO_JAC_CONT"},
    {ZE_RK_INVALID_CALL, "ZE_RK_INVALID_CALL"},
    {ZE_PREV_CALL, "ZE_PREV_CALL"},
    {ZE_PREV_CALL_INI, "ZE_PREV_CALL_INI"},
    {ZE_RK_TGOT_EQ_TEND, "ZE_RK_TGOT_EQ_TEND"},
    {ZE_RK_TGOT_RANGE_TEND, "ZE_RK_TGOT_RANGE_TEND"},
    {ZE_RK_TGOT_RANGE_TEND_CLOSE, "ZE_RK_TGOT_RANGE_TEND_CLOSE"},
    {ZE_RK_TWANT_CLOSE_TGOT, "ZE_RK_TWANT_CLOSE_TGOT"},
    {ZE_RK_PCC_METHOD, "ZE_RK_PCC_METHOD"},
    {ZE_RK_PDC_TEND, "ZE_RK_PDC_TEND"},
    {ZE_RK_PDC_STEP, "ZE_RK_PDC_STEP"},
    {ZE_RK_PDC_POINTS, "ZE_RK_PDC_POINTS"},
    {ZE_RK_PDC_GLOBAL_ERROR_T, "ZE_RK_PDC_GLOBAL_ERROR_T"},
    {ZE_RK_PDC_GLOBAL_ERROR_S, "ZE_RK_PDC_GLOBAL_ERROR_S"},
    {ZE_MISSING_CALL, "ZE_MISSING_CALL"},
    {ZE_RK_DIRECTION_POS, "ZE_RK_DIRECTION_POS"},
    {ZE_RK_DIRECTION_NEG, "ZE_RK_DIRECTION_NEG"},
    {ZE_RK_STEP, "ZE_RK_STEP"},
    {ZE_ERRASS_REQ, "ZE_ERRASS_REQ"},
    {ZE_RK_STIFF, "ZE_RK_STIFF"},
    {ZE_RK_PX_METHOD, "ZE_RK_PX_METHOD"},
    {ZW_RK_TOO_MANY, "ZW_RK_TOO_MANY"},
    {ZE_RK_NOSTEP, "ZE_RK_NOSTEP"},
    {ZE_MEMORY_FREED, "ZE_MEMORY_FREED"},
    {ZE_NOT_MONOTONIC, "ZE_NOT_MONOTONIC"},
    {ZW_EXTRAPOLATE, "ZW_EXTRAPOLATE"},
    {ZE_ABSCI_OUTSIDE_KNOT_INTVL, "ZE_ABSCI_OUTSIDE_KNOT_INTVL"},
    {ZE_KNOTS_OUTSIDE_DATA_INTVL, "ZE_KNOTS_OUTSIDE_DATA_INTVL"},
    {ZE_WEIGHTS_NOT_POSITIVE, "ZE_WEIGHTS_NOT_POSITIVE"},
    {ZE_SW_COND_FAIL, "ZE_SW_COND_FAIL"},
    {ZW_INTERVAL_EXTRAPOLATE, "ZW_INTERVAL_EXTRAPOLATE"},
    {ZE_DATA_ILL_CONDITIONED, "ZE_DATA_ILL_CONDITIONED"},
    {ZE_KNOTS_DISTINCT_ABSCI_CONS, "ZE_KNOTS_DISTINCT_ABSCI_CONS"},
    {ZE_ALL_DATA_COLLINEAR, "ZE_ALL_DATA_COLLINEAR"},
    {ZE_DATA_NOT_UNIQUE, "ZE_DATA_NOT_UNIQUE"},
    {ZE_NUM_PARAM_INVALID, "ZE_NUM_PARAM_INVALID"},
    {ZE_RAD_PARAM_INVALID, "ZE_RAD_PARAM_INVALID"},
    {ZW_SPARSE_DATA_FIT, "ZW_SPARSE_DATA_FIT"},
    {ZE_TRIANG_INVALID, "ZE_TRIANG_INVALID"},
    {ZW_VALUE_EXTRAPOLATED, "ZW_VALUE_EXTRAPOLATED"},
    {ZE_BAD_INTERPOLANT, "ZE_BAD_INTERPOLANT"},
    {ZE_KNOTS_CONS, "ZE_KNOTS_CONS"},
    {ZE_SPLINE_COEFF_CONV, "ZE_SPLINE_COEFF_CONV"},
    {ZE_END_KNOTS_CONS, "ZE_END_KNOTS_CONS"},
    {ZE_KNOTS_COORD_CONS, "ZE_KNOTS_COORD_CONS"},
    {ZE_POINT_OUTSIDE_RECT, "ZE_POINT_OUTSIDE_RECT"},
    {ZE_KNOTS_COINCIDE, "ZE_KNOTS_COINCIDE"},
    {ZE_PANEL_ORDER, "ZE_PANEL_ORDER"},
    {ZE_ALL_ELEMENTS_EQUAL, "ZE_ALL_ELEMENTS_EQUAL"},
    {ZE_NUM_KNOTS_2D_GT_RECT, "ZE_NUM_KNOTS_2D_GT_RECT"},
    {ZE_NUM_KNOTS_2D_GT_SCAT, "ZE_NUM_KNOTS_2D_GT_SCAT"},
    {ZE_NUM_COEFF_GT, "ZE_NUM_COEFF_GT"},
    {ZE_NUM_KNOTS_1D_GT, "ZE_NUM_KNOTS_1D_GT"},
    {ZE_NO_ADDITIONAL_KNOTS, "ZE_NO_ADDITIONAL_KNOTS"},
    {ZE_ENUMTYPE_WARM, "ZE_ENUMTYPE_WARM"},
    {ZE_NUM_KNOTS_2D_LT, "ZE_NUM_KNOTS_2D_LT"},
    {ZE_SF_D_K_CONS, "ZE_SF_D_K_CONS"},
    {ZE_SPLINE_RANGE_INVALID, "ZE_SPLINE_RANGE_INVALID"},
    {ZE_NON_ZERO_WEIGHTS, "ZE_NON_ZERO_WEIGHTS"},
    {ZE_OPT_NOT_INIT, "ZE_OPT_NOT_INIT"},
    {ZE_INVALID_OPTION, "ZE_INVALID_OPTION"},
    {ZE_FIELD_UNKNOWN, "ZE_FIELD_UNKNOWN"},
    {ZE_INVALID_VALUE, "ZE_INVALID_VALUE"},
    {ZE_NO_VALUE, "ZE_NO_VALUE"},
    {ZE_UNBALANCED_COMMENT, "ZE_UNBALANCED_COMMENT"},
    {ZW_SMALL_DERIV, "ZW_SMALL_DERIV"},
    {ZE_DERIV_ERRORS, "ZE_DERIV_ERRORS"},
    {ZE_GRAD_TOO_SMALL, "ZE_GRAD_TOO_SMALL"},
    {ZE_SVD_FAIL, "ZE_SVD_FAIL"},
    {ZW_NO_IMPROVEMENT, "ZW_NO_IMPROVEMENT"},
    {ZW_COND_MIN, "ZW_COND_MIN"},
    {ZW_TOO_MANY_ITER, "ZW_TOO_MANY_ITER"},
    {ZW_STEP_BOUND_TOO_SMALL, "ZW_STEP_BOUND_TOO_SMALL"},
    {ZE_MISSING_DERIV, "ZE_MISSING_DERIV"},
    {ZE_INVALID_TEXT_RANGE, "ZE_INVALID_TEXT_RANGE"},
    {ZE_INVALID_ENUM_RANGE, "ZE_INVALID_ENUM_RANGE"},
    {ZE_NOT_FUN_NAME, "ZE_NOT_FUN_NAME"},
    {ZE_CHOLESKY_OVERFLOW, "ZE_CHOLESKY_OVERFLOW"},
    {ZW_LOCAL_SEARCH, "ZW_LOCAL_SEARCH"},
    {ZE_BOUND, "ZE_BOUND"},
    {ZE_BOUND_LCON, "ZE_BOUND_LCON"},
    {ZE_BOUND_NLCON, "ZE_BOUND_NLCON"},
    {ZE_FD_INT, "ZE_FD_INT"},
    {ZE_HESD, "ZE_HESD"},
    {ZE_CANCEL_ERR, "ZE_CANCEL_ERR"},
    {ZE_INIT_MEM, "ZE_INIT_MEM"},
    {ZE_NO_MEM, "ZE_NO_MEM"},
    {ZE_SINGULAR_VALUES, "ZE_SINGULAR_VALUES"},
    {ZW_LIN_DEPEND, "ZW_LIN_DEPEND"},
    {ZE_SVD_ZERO, "ZE_SVD_ZERO"},
    {ZE_C_OVERFLOW, "ZE_C_OVERFLOW"},
    {ZW_DEAD_POINT, "ZW_DEAD_POINT"},
    {ZW_SOLN_NOT_UNIQUE, "ZW_SOLN_NOT_UNIQUE"},
    {ZE_UNBOUNDED, "ZE_UNBOUNDED"},
    {ZW_NOT_FEASIBLE, "ZW_NOT_FEASIBLE"},
    {ZE_HESS_TOO_BIG, "ZE_HESS_TOO_BIG"},
    {ZW_OVERFLOW_WARN, "ZW_OVERFLOW_WARN"},
    {ZE_STATE_VAL, "ZE_STATE_VAL"},
    {ZE_STR_UNKNOWN, "ZE_STR_UNKNOWN"},
    {ZE_STOP_LT_START, "ZE_STOP_LT_START"},
    {ZE_CHECK_LT_ONE, "ZE_CHECK_LT_ONE"},
    {ZE_WARM_START, "ZE_WARM_START"},
    {ZE_CVEC_NULL, "ZE_CVEC_NULL"},
    {ZE_H_NULL, "ZE_H_NULL"},
    {ZE_SINGULAR, "ZE_SINGULAR"},
    {ZE_NOT_POS_DEF, "ZE_NOT_POS_DEF"},
    {ZE_NOT_POS_DEF_FACT, "ZE_NOT_POS_DEF_FACT"},
    {ZE_ZERO_DIAG, "ZE_ZERO_DIAG"},
    {ZE_NOT_UNIT_DIAG, "ZE_NOT_UNIT_DIAG"},
    {ZE_TOO_MANY_ITERATIONS, "ZE_TOO_MANY_ITERATIONS"},
    {ZE_TDQ_LT_M, "ZE_TDQ_LT_M"},
    {ZE_TDQ_LT_N, "ZE_TDQ_LT_N"},
    {ZE_TDP_LT_N, "ZE_TDP_LT_N"},
    {ZE_QR_NOT_CONV, "ZE_QR_NOT_CONV"},
    {ZE_RANK_LT_N, "ZE_RANK_LT_N"},
    {ZE_RANK_LT_NOT_UNIQ, "ZE_RANK_LT_NOT_UNIQ"},
    {ZE_ITER_FAIL_CONV, "ZE_ITER_FAIL_CONV"},
    {ZE_DIAG_IMAG_NON_ZERO, "ZE_DIAG_IMAG_NON_ZERO"},
    {ZE_SINGULAR_DET_ZERO, "ZE_SINGULAR_DET_ZERO"},
    {ZE_DET_OVERFLOW, "ZE_DET_OVERFLOW"},
    {ZE_DET_UNDERFLOW, "ZE_DET_UNDERFLOW"},
    {ZE_ITERATIONS_QZ, "ZE_ITERATIONS_QZ"},
    {ZE_MATRIX_NOT_ZERO, "ZE_MATRIX_NOT_ZERO"},
    {ZE_QR_FAIL_CONV, "ZE_QR_FAIL_CONV"},
    {ZE_MAT_SINGULAR, "ZE_MAT_SINGULAR"},
    {ZE_NEG_WEIGHT, "ZE_NEG_WEIGHT"},
    {ZE_CASES_ZERO, "ZE_CASES_ZERO"},
    {ZE_CASES_ONE, "ZE_CASES_ONE"},
    {ZE_FUN_INF, "ZE_FUN_INF"},
    {ZE_GAM_NOT_CONV, "ZE_GAM_NOT_CONV"},
    {ZE_RES_NOT_ACC, "ZE_RES_NOT_ACC"},
    {ZE_ALG_NOT_CONV, "ZE_ALG_NOT_CONV"},
    {ZE_SOL_CLOSE_TO_ZERO, "ZE_SOL_CLOSE_TO_ZERO"},
    {ZE_SOL_NOT_CONV, "ZE_SOL_NOT_CONV"},
    {ZE_ACC_IN_DOUBT, "ZE_ACC_IN_DOUBT"},
    {ZE_PROBAB_CLOSE_TO_TAIL, "ZE_PROBAB_CLOSE_TO_TAIL"},
    {ZE_BAD_SX_OR_IP, "ZE_BAD_SX_OR_IP"},
    {ZE_ZERO_DOF_RESID, "ZE_ZERO_DOF_RESID"},
    {ZE_SVD_NOT_CONV, "ZE_SVD_NOT_CONV"},
    {ZE_MAT_NOT_UPD, "ZE_MAT_NOT_UPD"},
    {ZE_RSS_NOT_UPD, "ZE_RSS_NOT_UPD"},
    {ZE_DOF_LE_ZERO, "ZE_DOF_LE_ZERO"},
    {ZE_NVAR_NOT_IND, "ZE_NVAR_NOT_IND"},
    {ZE_ZERO_DIAG_ELEM, "ZE_ZERO_DIAG_ELEM"},
    {ZE_RESID_LARG, "ZE_RESID_LARG"},
    {ZE_SVD_RANK_NE_IP, "ZE_SVD_RANK_NE_IP"},
    {ZE_SVD_RANK_GT_IP, "ZE_SVD_RANK_GT_IP"},
    {ZE_ILLCOND, "ZE_ILLCOND"},
    {ZE_IP_INCOMP_WITH_SX, "ZE_IP_INCOMP_WITH_SX"},
    {ZE_MAT_NOT_FULL_RANK, "ZE_MAT_NOT_FULL_RANK"},
    {ZE_STDES_ZERO, "ZE_STDES_ZERO"},
    {ZE_RANK_EQ_IP, "ZE_RANK_EQ_IP"},
    {ZE_DIAG_ELEM_ZERO, "ZE_DIAG_ELEM_ZERO"},
    {ZE_SW_LT_ONE, "ZE_SW_LT_ONE"},
    {ZE_VAR_EQ_ZERO, "ZE_VAR_EQ_ZERO"},
    {ZE_NEG_SX, "ZE_NEG_SX"},
    {ZE_POS_SX, "ZE_POS_SX"},
    {ZE_WT_LOW, "ZE_WT_LOW"},
    {ZE_SW_LOW, "ZE_SW_LOW"},
    {ZW_RSS_EQ_ZERO, "ZW_RSS_EQ_ZERO"},
    {ZW_RMS_EQ_ZERO, "ZW_RMS_EQ_ZERO"},
    {ZE_SOBS_LOW, "ZE_SOBS_LOW"},
    {ZE_SVAR_LOW, "ZE_SVAR_LOW"},
    {ZE_X_OR_Y_IDEN, "ZE_X_OR_Y_IDEN"},
    {ZE_X_IDEN, "ZE_X_IDEN"},
    {ZE_STATE_CORRUPT, "ZE_STATE_CORRUPT"},
    {ZE_REAL_ARG_NON_INTEGRAL, "ZE_REAL_ARG_NON_INTEGRAL"},
    {ZE_SYSTEM_TIME, "ZE_SYSTEM_TIME"},
    {ZE_NOT_POS_SEM_DEF, "ZE_NOT_POS_SEM_DEF"},
    {ZE_START_P_Q, "ZE_START_P_Q"},
    {ZE_REF_VEC, "ZE_REF_VEC"},
    {ZE_PROB_NOT_ONE, "ZE_PROB_NOT_ONE"},
    {ZE_ALL_PROB_ZERO, "ZE_ALL_PROB_ZERO"},
    {ZE_NEG_PROB, "ZE_NEG_PROB"},
    {ZE_STATIONARITY, "ZE_STATIONARITY"},
    {ZE_SEQUENCE_SHORT, "ZE_SEQUENCE_SHORT"},
    {ZE_TIME_SERIES_IDEN, "ZE_TIME_SERIES_IDEN"},
    {ZE_INVALID_AUTOCO_COEF, "ZE_INVALID_AUTOCO_COEF"},
    {ZE_CORR_NOT_POS_DEF, "ZE_CORR_NOT_POS_DEF"},
    {ZE_INVALID_NSER, "ZE_INVALID_NSER"},
    {ZE_NPARA_MR_MT_INCONSIST, "ZE_NPARA_MR_MT_INCONSIST"},
    {ZE_DELTA_TEST_FAILED, "ZE_DELTA_TEST_FAILED"},
    {ZE_SOLUTION_FAIL_CONV, "ZE_SOLUTION_FAIL_CONV"},
    {ZE_MAT_NOT_POS_DEF, "ZE_MAT_NOT_POS_DEF"},
    {ZE_ARIMA_TEST_FAILED, "ZE_ARIMA_TEST_FAILED"},
    {ZE_ITER_FAIL_NIT, "ZE_ITER_FAIL_NIT"},
    {ZE_2_INT_ARG_CONS, "ZE_2_INT_ARG_CONS"},
    {ZE_G13_OPTIONS_NOT_INIT, "ZE_G13_OPTIONS_NOT_INIT"},
    {ZE_G13_ORDERS_NOT_INIT, "ZE_G13_ORDERS_NOT_INIT"},
    {ZE_NSER_INCONSIST, "ZE_NSER_INCONSIST"},
    {ZE_DIFORDER_LEN_INCONSIST, "ZE_DIFORDER_LEN_INCONSIST"},
    {ZE_REQ_AVAIL, "ZE_REQ_AVAIL"},
    {ZE_CH_LOOP, "ZE_CH_LOOP"},
    {ZE_BAD_RANK, "ZE_BAD_RANK"},
    {ZE_REZ_OVERFLOW, "ZE_REZ_OVERFLOW"},
    {ZE_IMZ_OVERFLOW, "ZE_IMZ_OVERFLOW"},
    {ZE_Z_OVERFLOW, "ZE_Z_OVERFLOW"},
    {ZE_IMZ_HALF_PREC, "ZE_IMZ_HALF_PREC"},
    {ZE_IMZ_NO_PREC, "ZE_IMZ_NO_PREC"},
    {ZE_REAL_ARG_TOO_SMALL, "ZE_REAL_ARG_TOO_SMALL"},
    {ZE_REAL_ARG_NEG_INT, "ZE_REAL_ARG_NEG_INT"},
};

}  // namespace

// Ties three things together for each code: the value of the constant, its place in kCodes and the
// name at the start of the table entry at that index. The value and the name are checked
// separately, so a failure tells whether a constant was renumbered or a text was moved. If two
// neighbouring texts were swapped in the table, for example, the constants would still pass and
// both name checks would fail.
TEST(MessageTable, EveryCodeHasItsNameAndNumber) {
    // The length comes from the initializer list, so a row added or lost shows up here first. It
    // has to be an ASSERT, which leaves the test: the loop below runs to a fixed 346, and with a
    // shorter list it would read past the end of kCodes.
    ASSERT_EQ(sizeof kCodes / sizeof kCodes[0], 346u);
    // Indexes 0 to 345 are the real codes. Entry 346 has no constant and no name, so it stays out
    // of this loop and is checked on its own afterwards.
    for (std::size_t i = 0; i < 346; ++i) {
        // Row i of the list is held against entry i of the table; the reference only shortens the
        // lines below and copies nothing.
        const Named &c = kCodes[i];
        // The index is cast to Integer so that both sides have the type of the constant and no
        // signed value is compared with an unsigned one. As an EXPECT it lets the loop go on, so
        // after a renumbering all the affected names are reported in one run.
        EXPECT_EQ(c.code, static_cast<Integer>(i)) << c.name;
        // The colon belongs to the comparison because some names are the beginning of others.
        // Without it "ZE_BOUND" would also match an entry starting "ZE_BOUND_LCON:", and "ZE_NEQ"
        // would match "ZE_NEQF:". With it the whole name must agree.
        const std::string prefix = std::string(c.name) + ":";
        // The entry is looked up by i and not by c.code, so a wrong constant cannot lead to a
        // wrong index here. A text shorter than the prefix is no problem: substr from position 0
        // returns what there is, and the comparison then fails in the normal way. Only the part up
        // to the colon counts, so the entries that go on with " (line %1ld)" pass like the others.
        EXPECT_EQ(std::string(zor::error_message_table[i]).substr(0, prefix.size()), prefix) << i;
    }
    // Index 346 is one past the highest code, ZE_REAL_ARG_NEG_INT at 345, and must hold an empty
    // string rather than a null pointer. A new code would take this index and push the empty entry
    // to 347, so this line has to change along with the loop limits.
    EXPECT_STREQ(zor::error_message_table[346], "");
}

// Checks the form of each text without knowing its wording: length, prefix, the heading line and
// the indentation of the body. It also pins down which codes are warnings, by counting the ZW_
// prefixes in the loop and then testing a list of numbers. The checks on the colon and the line
// break stop the whole test on failure, because the positions they guard are used in the
// arithmetic that follows; the other checks let it carry on to the next entry.
TEST(MessageTable, EntriesHaveTheSharedShape) {
    // Counts the entries that start with ZW_. It is complete only when the loop has reached the
    // end, so an ASSERT that fails inside the loop also skips the comparison of the total.
    int warnings = 0;
    // Stops before index 346 on purpose: the empty last entry has neither a prefix nor a colon and
    // would fail the checks below.
    for (int i = 0; i < 346; ++i) {
        // A std::string copy gives find, substr and size to work with. Building it from a null
        // pointer would be undefined, so the table must hold a real string at each of these
        // indexes.
        const std::string t = zor::error_message_table[i];
        // Adds the text to any failure reported in this pass of the loop, since most of the checks
        // below do not print the index or the name. The trace ends with the loop body, so it never
        // sticks to the next entry.
        SCOPED_TRACE(t);
        // A text of 511 characters passes and one of 512 fails. What is measured is the text with
        // its conversions still in it, such as the two characters of "%s", so the limit says
        // nothing about the length once names and numbers have been filled in.
        EXPECT_LT(t.size(), 512u);
        // Calling rfind with start position 0 can only match at the very beginning, so this is a
        // test for "starts with" that does not search the rest of the text. Entries that are not
        // warnings must start with ZE_, which leaves no third prefix: a mistyped name such as
        // "Z_BOUND:" fails in the else branch.
        if (t.rfind("ZW_", 0) == 0) ++warnings;
        else EXPECT_EQ(t.rfind("ZE_", 0), 0u);
        // Name, colon (entries 205-208 add " (line %1ld)"), line break, then
        // each line of the body is indented (by two blanks, with a few
        // odd entries kept as they were written).
        const std::size_t colon = t.find(':');
        // The first colon is the one that ends the name; colons further on, like the one in "less
        // than %s: %s = %ld." of entry 10, are not looked at. If there were none, colon would be
        // npos, colon + 1 would wrap round to 0, and substr(colon) would throw, so the test must
        // stop here.
        ASSERT_NE(colon, std::string::npos);
        // The first line break ends the heading. Everything between the colon and this position is
        // the heading's tail, and everything after it is the body.
        const std::size_t nl = t.find('\n');
        // Each entry needs at least one line break, since the message proper starts on the second
        // line. Without this stop, nl would be npos, the length nl - colon would be huge, and the
        // indentation loop would end at once without checking anything.
        ASSERT_NE(nl, std::string::npos);
        // These four entries carry the line number in the heading, so their first conversion is an
        // integer that comes before those in the body. For ZE_NO_VALUE the colon is at 11 and the
        // line break at 24, and the 13 characters from 11 on must be ": (line %1ld)". All others
        // must break the line right after the colon, as ZE_NOERROR does with its colon at 10 and
        // its line break at 11. Giving another entry a line number means widening this range.
        if (i >= 205 && i <= 208) {
            // Starts at the colon and stops just before the line break, so a blank left at the end
            // of the heading would also be a mismatch.
            EXPECT_EQ(t.substr(colon, nl - colon), ": (line %1ld)");
        }
        else EXPECT_EQ(nl, colon + 1);
        // Goes from one line break to the next and looks at the character after each. The test p +
        // 1 < t.size() leaves out a line break that is the last character, as in entries 47 and
        // 241, where no line follows. Just one blank is demanded, so the three blanks of entry 0
        // and the single one of entry 166 both pass. An empty line inside a text would fail,
        // because the character after its first line break is another line break and not a blank.
        for (std::size_t p = nl; p != std::string::npos && p + 1 < t.size(); p = t.find('\n', p + 1))
            EXPECT_EQ(t.substr(p + 1, 1), " ") << "line at " << p;
    }
    // This total and the list below work as a pair. The list shows that 19 different entries are
    // warnings, and the total shows that there are no more than those, so an error text turned
    // into a warning is noticed even though its number is not in the list.
    EXPECT_EQ(warnings, 19);
    // The indexes of the ZW_ entries, in rising order and without repeats. A repeated number would
    // break the argument above, since 19 rows would then stand for fewer than 19 warnings. When a
    // code changes between ZE_ and ZW_, both this list and the total must follow.
    const int warning_codes[] = {109, 166, 170, 175, 182, 184, 210, 214, 215, 216,
                                 217, 223, 233, 236, 237, 239, 241, 304, 305};
    // Compares just the first three characters, enough to tell ZW_ from ZE_. The number is printed
    // on failure, because the trace with the text belonged to the loop above and is gone by now.
    for (int c : warning_codes) EXPECT_EQ(std::strncmp(zor::error_message_table[c], "ZW_", 3), 0) << c;
}

// Every conversion of every entry is one the reporting helper accepts.
TEST(MessageTable, EveryEntryHasWellFormedConversions) {
    // Unlike the two tests above, this one includes entry 346. The empty text has no conversions,
    // so n stays 0: check_format must accept it with no arguments and reject it with one.
    for (int i = 0; i < 347; ++i) {
        // Both p and q walk through this string in place, and nothing writes to it, so the
        // positions stay valid for the whole pass.
        const char *t = zor::error_message_table[i];
        // Build an argument list of the kinds the text asks for; check_format
        // must then accept it, and must reject a list one longer.
        zor::FormatArg args[32];
        // Holds the number of arguments collected so far and also the index of the next free slot
        // in args. It starts again at 0 for each entry, so arguments left over from the previous
        // text are overwritten or lie beyond the count passed on.
        std::size_t n = 0;
        // Each pass handles one conversion, and the step looks for the next percent sign after
        // wherever p was left. The order of the arguments is therefore the order in the text:
        // entry 10 gives "x", "x", "x", 1L for its %s, %s, %s and %ld.
        for (const char *p = std::strchr(t, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
            // q runs ahead from the percent sign to the conversion letter while p keeps the start.
            // If the percent sign is the last character, q is at the terminator, which the check
            // below catches.
            const char *q = p + 1;
            // Two percent signs print one and take no argument, so nothing is added to args.
            // Moving p onto the second sign matters here: the step searches from p + 1, and
            // without the move it would find that second sign and take it for the start of a new
            // conversion.
            if (*q == '%') { p = q; continue; }
            while (*q != '\0' && std::strchr("-+ #0.123456789lh", *q) != nullptr) ++q;
            // A text that ends before its conversion letter, such as one ending in "%1l", leaves q
            // at the terminator. It must be stopped here because strchr also finds the terminator
            // of the string it searches: strchr("di", '\0') is not null, and the broken conversion
            // would count as an integer. The skipping loop above tests for '\0' first for the same
            // reason, as it would otherwise run past the end of the text.
            ASSERT_NE(*q, '\0') << i;
            // The limit is 31 and not 32 because one slot must stay free for the surplus argument
            // added after the loop. At most 31 conversions fill slots 0 to 30, and the surplus
            // then goes into slot 31. Entry 190, with 16 conversions, is well within this.
            ASSERT_LT(n, 31u);
            // By now the flags, width, precision and length letters have been skipped, so only the
            // final letter decides the kind: "%1ld" ends at d and gives a long, "%7.2e" and
            // "%6.4lf" end at e and f and give a double, and "%s" gives a string. The values
            // themselves do not matter, only their kinds. Any other letter fails the test, and so
            // does a width given as '*', because '*' is not among the skipped characters. A new
            // text using %c or %u would need a branch here as well as support in check_format.
            if (std::strchr("di", *q)) args[n++] = zor::format_arg(1L);
            else if (std::strchr("eEfgG", *q)) args[n++] = zor::format_arg(1.0);
            else if (*q == 's') args[n++] = zor::format_arg("x");
            else FAIL() << "entry " << i << " has conversion %" << *q;
            // The next search then starts behind the conversion letter. The flags and digits that
            // were skipped contain no percent sign, so nothing is missed by jumping over them.
            p = q;
        }
        // A null result means the text and the arguments agree. The text is printed next to the
        // index because the conversions can only be judged by seeing them.
        EXPECT_EQ(zor::check_format(t, args, n), nullptr) << i << ": " << t;
        // Uses the slot kept free by the limit in the loop. The arguments before it stay as they
        // were, so the only thing wrong with the longer list is its length.
        args[n] = zor::format_arg(1L);
        // Shows that check_format compares the number of arguments and does not merely stop at the
        // end of the text. For entry 10 four arguments are accepted and these five must be
        // refused. Without this half, a check_format that accepted everything would pass the test.
        EXPECT_NE(zor::check_format(t, args, n + 1), nullptr) << i;
    }
}

// Texts that callers and documentation rely on, byte for byte.
TEST(MessageTable, QuotedTextsAreExact) {
    // A small selection written out a second time; the companion test of the texts pins the same
    // entries along with all the others, so changing one of these means editing both places.
    // Several were chosen where a tidy-up would do damage unnoticed: entry 19 has two blanks after
    // "and", entry 166 has one blank of indentation and blanks before its line breaks, and entries
    // 47 and 241 end with a line break.
    struct Quote {
        // Used directly as an index into the table with no range check, so it must lie between 0
        // and 346. It is a plain number and not a constant, which means a renumbered code is
        // noticed here too.
        int code;
        // The complete expected text, including the name, the line breaks and the conversions
        // still unfilled.
        const char *text;
    } quotes[] = {
        {0, "ZE_NOERROR:\n   No error"},
        {10, "ZE_INT_ARG_LT:\n  On entry, %s must not be less than %s: %s = %ld."},
        {15, "ZE_2_INT_ARG_LT:\n  On entry %s = %2ld while %s = %2ld.\n  These parameters must satisfy %s >= %s"},
        {19, "ZE_2_INT_ARG_ZERO:\n  On entry %s = 0 and  %s = 0.\n  These parameters must not be identically zero."},
        {47, "ZE_BOOL_NOT_SET:\n  The Boolean argument %s has not been set to TRUE or FALSE.\n"},
        {49, "ZE_F06_BAD_PARAM:\n  On entry parameter number %1ld had an illegal value."},
        {51, "ZE_ALLOC_FAIL:\n  Memory allocation failed."},
        {52, "ZE_INTERNAL_ERROR:\n  An internal error has occurred in this function.\n  Check the function call and any array sizes. If the call is correct\n  then please consult ZOR for assistance."},
        {166, "ZW_RK_TOO_MANY:\n %ld function evaluations have been used to compute the \n  solution since the integration started or since this message was last \n  printed."},
        {241, "ZW_OVERFLOW_WARN:\n  Serious ill-conditioning in the working set after adding constraint %1ld.\n  Overflow may occur in subsequent iterations.\n"},
        {269, "ZE_MAT_SINGULAR:\n  The matrix %s is singular."},
        {312, "ZE_SYSTEM_TIME:\n  Call to system function to obtain time has failed"},
        {338, "ZE_BAD_RANK:\n  Invalid %s vector."},
        {344, "ZE_REAL_ARG_TOO_SMALL:\n  On entry, %s must be greater than %s: %s = %g."},
    };
    // EXPECT_STREQ compares the characters and not the addresses, which is needed because the two
    // literals are separate objects. It goes on after a mismatch, so one run reports all the
    // quotes that differ, each with its index.
    for (const auto &q : quotes) EXPECT_STREQ(zor::error_message_table[q.code], q.text) << q.code;
}
