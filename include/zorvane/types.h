/*
 * Zorvane: shared types, error and warning codes and constants.
 *
 * Every header of the library includes this one. It compiles as C99 and as
 * C++ (the declarations have C linkage).
 */
#ifndef ZORVANE_TYPES_H
#define ZORVANE_TYPES_H

#include <stdint.h>
#include <stdio.h>

/* Marks the routines the shared library exports. */
#if defined(ZOR_BUILDING_LIBRARY) && defined(__GNUC__)
#define ZOR_API __attribute__((visibility("default")))
#else
#define ZOR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Every count, dimension, stride, index, code and flag of the interfaces. */
typedef int32_t Integer;

/* A 32-bit truth value: FALSE 0, TRUE 1; any non-zero value counts as true. */
typedef int32_t Zor_Boolean;
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

/* A complex value, passed and returned by value; arrays are contiguous pairs. */
typedef struct {
    double re;
    double im;
} Complex;

/* Called by the error exit for every report into a record, success included:
 * the report text, its code and the name of the reporting routine. */
typedef void (*Zor_ErrorHandler)(const char *text, Integer code, const char *routine);

/* The error record, passed last to every routine that can report. The caller
 * owns it and sets print and handler; a null pointer is allowed. */
typedef struct {
    Integer code;             /* code of the last report, 0 after success */
    Zor_Boolean print;        /* non-zero: show a message box for a non-zero code */
    char message[512];        /* full text of the last report, terminated */
    Zor_ErrorHandler handler; /* called for every report; null for none */
    Integer errnum;           /* qualifies the report; written by the reporting routine */
} ZorError;

/* The output channel of one printed report. The reporting routine fills it
 * before the first message (every flag 0, error 0) and hands it to every
 * x04baz call of that report; afterwards error holds 0 or the code of the
 * first output failure (ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE or
 * ZE_WRITE_ERROR), which the reporting routine reports under its own name. */
typedef struct {
    Integer opened;        /* 0 until the first message, then 1 */
    Zor_Boolean to_stdout; /* set by the first message when name is "stdout" */
    Zor_Boolean to_stderr; /* set by the first message when name is "stderr" */
    Integer reserved;      /* 0; never read */
    char name[80];         /* "stdout", "stderr" or a file name */
    const char *chapter;   /* "E04" or "G13": selects the print-message table */
    Integer error;         /* 0, or the code of the first output failure */
} Zor_PrintFile;

/* Check words of the records that set-up routines prepare for later calls. */
#define ZOR_CHECK_WORD1 ((Integer)-11111)
#define ZOR_CHECK_WORD2 ((Integer)-23456)

/* Error (ZE_) and warning (ZW_) codes: indexes into the table of texts. */
enum {
    ZE_NOERROR = 0,
    ZE_CODE_NOT_SET = 1,
    ZE_ERR_MSG_STRING = 2,
    ZE_TOO_MANY = 3,
    ZE_REAL_ARG_EQ = 4,
    ZE_REAL_ARG_LT = 5,
    ZE_REAL_ARG_LE = 6,
    ZE_REAL_ARG_GT = 7,
    ZE_REAL_ARG_GE = 8,
    ZE_INT_ARG_EQ = 9,
    ZE_INT_ARG_LT = 10,
    ZE_INT_ARG_LE = 11,
    ZE_INT_ARG_GT = 12,
    ZE_INT_ARG_GE = 13,
    ZE_2_INT_ARG_EQ = 14,
    ZE_2_INT_ARG_LT = 15,
    ZE_2_INT_ARG_LE = 16,
    ZE_2_INT_ARG_GT = 17,
    ZE_2_INT_ARG_GE = 18,
    ZE_2_INT_ARG_ZERO = 19,
    ZE_2_REAL_ARG_EQ = 20,
    ZE_2_REAL_ARG_LT = 21,
    ZE_2_REAL_ARG_LE = 22,
    ZE_2_REAL_ARG_GT = 23,
    ZE_2_REAL_ARG_GE = 24,
    ZE_2_REAL_ARG_TOO_CLOSE = 25,
    ZE_INVALID_INT_RANGE_1 = 26,
    ZE_INVALID_INT_RANGE_2 = 27,
    ZE_INVALID_REAL_RANGE_E = 28,
    ZE_INVALID_REAL_RANGE_F = 29,
    ZE_INVALID_REAL_RANGE_EE = 30,
    ZE_INVALID_REAL_RANGE_EF = 31,
    ZE_INVALID_REAL_RANGE_FF = 32,
    ZE_INVALID_REAL_RANGE_FE = 33,
    ZE_INT_RANGE_CONS = 34,
    ZE_INT_RANGE_CONS_2 = 35,
    ZE_REAL_RANGE_CONS = 36,
    ZE_2_INT_REAL_ARG_CONS = 37,
    ZE_2_REAL_INT_ARG_CONS = 38,
    ZE_INT_ARRAY_1 = 39,
    ZE_INT_ARRAY_2 = 40,
    ZE_REAL_ARRAY_INPUT = 41,
    ZE_NOT_INCREASING = 42,
    ZE_NOT_STRICTLY_INCREASING = 43,
    ZE_NOT_DECREASING = 44,
    ZE_NOT_STRICTLY_DECREASING = 45,
    ZE_USER_STOP = 46,
    ZE_BOOL_NOT_SET = 47,
    ZE_BAD_PARAM = 48,
    ZE_F06_BAD_PARAM = 49,
    ZE_ARG_INVALID = 50,
    ZE_ALLOC_FAIL = 51,
    ZE_INTERNAL_ERROR = 52,
    ZE_MESG_NOT_INIT = 53,
    ZE_NOT_READ_FILE = 54,
    ZE_NOT_WRITE_FILE = 55,
    ZE_NOT_APPEND_FILE = 56,
    ZE_NOT_CLOSE_FILE = 57,
    ZE_WRITE_ERROR = 58,
    ZE_STRUCT_CORRUPT = 59,
    ZE_NULL_ARRAY = 60,
    ZE_TEST_FAILED = 61,
    ZE_COMPLEX_ZERO = 62,
    ZE_POLY_NOT_CONV = 63,
    ZE_POLY_UNFLOW = 64,
    ZE_POLY_OVFLOW = 65,
    ZE_FUNC_END_VAL = 66,
    ZE_PROBABLE_POLE = 67,
    ZE_XTOL_TOO_SMALL = 68,
    ZE_TOO_MANY_FUNC_EVAL = 69,
    ZE_NO_IMPROVEMENT = 70,
    ZE_C06_FACTOR_GT = 71,
    ZE_C06_TOO_MANY_FACTORS = 72,
    ZE_C06_NOT_TRIG = 73,
    ZE_QUAD_MAX_SUBDIV = 74,
    ZE_QUAD_BAD_SUBDIV = 75,
    ZE_QUAD_BAD_SUBDIV_INTS = 76,
    ZE_QUAD_ROUNDOFF_TOL = 77,
    ZE_QUAD_ROUNDOFF_ABS_TOL = 78,
    ZE_QUAD_ROUNDOFF_EXTRAPL = 79,
    ZE_QUAD_NO_CONV = 80,
    ZE_QUAD_BRKPTS_INVAL = 81,
    ZE_QUAD_BAD_SUBDIV_INT = 82,
    ZE_QUAD_MAX_INT = 83,
    ZE_QUAD_EXTRAPL_INT = 84,
    ZE_QUAD_MAX_SUBDIV_SPEC_INT = 85,
    ZE_QUAD_ROUNDOFF_TOL_SPEC_INT = 86,
    ZE_QUAD_NO_CONV_SPEC_INT = 87,
    ZE_QUAD_DIVERGENCE_SPEC_INT = 88,
    ZE_QUAD_BAD_SPEC_INT = 89,
    ZE_QUAD_GAUSS_NPTS_RULE = 90,
    ZE_QUAD_GAUSS_CONS = 91,
    ZE_QUAD_GAUSS_LAG_HER_WTS = 92,
    ZE_QUAD_MAX_INTEGRAND_EVAL = 93,
    ZE_QUAD_MAX_INTEGRAND_CONS = 94,
    ZE_QUAD_FIRST_TWO_PTS_EQL = 95,
    ZE_XSOL_NOT_RESET = 96,
    ZE_XSOL_SET_WRONG = 97,
    ZE_XSOL_INCONSIST = 98,
    ZE_TOL_TOO_SMALL = 99,
    ZE_TOL_PROGRESS = 100,
    ZE_NO_SIGN_CHANGE = 101,
    ZE_STATE = 102,
    ZE_NEQF_CHANGED = 103,
    ZE_NEQG_CHANGED = 104,
    ZE_VECTOL_CHANGED = 105,
    ZE_REAL_LT_COND = 106,
    ZE_NO_INTEGRATE = 107,
    ZE_NO_STEPS = 108,
    ZW_EXTRAPOLATION = 109,
    ZE_NWANT_GT = 110,
    ZE_NO_SETUP = 111,
    ZE_SETUP_ERROR = 112,
    ZE_T_SAME_TOUT = 113,
    ZE_T_CHANGED = 114,
    ZE_DIRECTION_CHANGE = 115,
    ZE_TOUT_TCRIT = 116,
    ZE_MAX_STEP = 117,
    ZE_ODE_TOL = 118,
    ZE_WEIGHT_ZERO = 119,
    ZE_STIFF_PROBLEM = 120,
    ZE_SINGULAR_POINT = 121,
    ZE_NO_G_FUN = 122,
    ZE_NEQF = 123,
    ZE_NEQ = 124,
    ZE_LF_B_VAL = 125,
    ZE_RT_B_VAL = 126,
    ZE_LFRT_B_VAL = 127,
    ZE_LF_B_MESH = 128,
    ZE_RT_B_MESH = 129,
    ZE_CONV_MESH = 130,
    ZE_CONV_MESH_INIT = 131,
    ZE_CONV_ROUNDOFF = 132,
    ZE_CONV_CONT = 133,
    ZE_CONV_JACOBG = 134,
    ZE_CONV_CONT_DEP = 135,
    ZE_CONV_CONT_DELEPS = 136,
    ZE_BOUND_COND_ROW = 137,
    ZE_BOUND_COND_COL = 138,
    ZE_BOUND_COND_MAT = 139,
    ZE_BOUND_COND_LC = 140,
    ZE_BOUND_COND_NLC = 141,
    ZE_INVALID_FUN_JAC = 142,
    ZE_INVALID_FUN_JAC_CONT = 143,
    ZE_INVALID_FUN_JAC_NO_CONT = 144,
    ZE_INVALID_FUN_NO_JAC_CONT = 145,
    ZE_RK_INVALID_CALL = 146,
    ZE_PREV_CALL = 147,
    ZE_PREV_CALL_INI = 148,
    ZE_RK_TGOT_EQ_TEND = 149,
    ZE_RK_TGOT_RANGE_TEND = 150,
    ZE_RK_TGOT_RANGE_TEND_CLOSE = 151,
    ZE_RK_TWANT_CLOSE_TGOT = 152,
    ZE_RK_PCC_METHOD = 153,
    ZE_RK_PDC_TEND = 154,
    ZE_RK_PDC_STEP = 155,
    ZE_RK_PDC_POINTS = 156,
    ZE_RK_PDC_GLOBAL_ERROR_T = 157,
    ZE_RK_PDC_GLOBAL_ERROR_S = 158,
    ZE_MISSING_CALL = 159,
    ZE_RK_DIRECTION_POS = 160,
    ZE_RK_DIRECTION_NEG = 161,
    ZE_RK_STEP = 162,
    ZE_ERRASS_REQ = 163,
    ZE_RK_STIFF = 164,
    ZE_RK_PX_METHOD = 165,
    ZW_RK_TOO_MANY = 166,
    ZE_RK_NOSTEP = 167,
    ZE_MEMORY_FREED = 168,
    ZE_NOT_MONOTONIC = 169,
    ZW_EXTRAPOLATE = 170,
    ZE_ABSCI_OUTSIDE_KNOT_INTVL = 171,
    ZE_KNOTS_OUTSIDE_DATA_INTVL = 172,
    ZE_WEIGHTS_NOT_POSITIVE = 173,
    ZE_SW_COND_FAIL = 174,
    ZW_INTERVAL_EXTRAPOLATE = 175,
    ZE_DATA_ILL_CONDITIONED = 176,
    ZE_KNOTS_DISTINCT_ABSCI_CONS = 177,
    ZE_ALL_DATA_COLLINEAR = 178,
    ZE_DATA_NOT_UNIQUE = 179,
    ZE_NUM_PARAM_INVALID = 180,
    ZE_RAD_PARAM_INVALID = 181,
    ZW_SPARSE_DATA_FIT = 182,
    ZE_TRIANG_INVALID = 183,
    ZW_VALUE_EXTRAPOLATED = 184,
    ZE_BAD_INTERPOLANT = 185,
    ZE_KNOTS_CONS = 186,
    ZE_SPLINE_COEFF_CONV = 187,
    ZE_END_KNOTS_CONS = 188,
    ZE_KNOTS_COORD_CONS = 189,
    ZE_POINT_OUTSIDE_RECT = 190,
    ZE_KNOTS_COINCIDE = 191,
    ZE_PANEL_ORDER = 192,
    ZE_ALL_ELEMENTS_EQUAL = 193,
    ZE_NUM_KNOTS_2D_GT_RECT = 194,
    ZE_NUM_KNOTS_2D_GT_SCAT = 195,
    ZE_NUM_COEFF_GT = 196,
    ZE_NUM_KNOTS_1D_GT = 197,
    ZE_NO_ADDITIONAL_KNOTS = 198,
    ZE_ENUMTYPE_WARM = 199,
    ZE_NUM_KNOTS_2D_LT = 200,
    ZE_SF_D_K_CONS = 201,
    ZE_SPLINE_RANGE_INVALID = 202,
    ZE_NON_ZERO_WEIGHTS = 203,
    ZE_OPT_NOT_INIT = 204,
    ZE_INVALID_OPTION = 205,
    ZE_FIELD_UNKNOWN = 206,
    ZE_INVALID_VALUE = 207,
    ZE_NO_VALUE = 208,
    ZE_UNBALANCED_COMMENT = 209,
    ZW_SMALL_DERIV = 210,
    ZE_DERIV_ERRORS = 211,
    ZE_GRAD_TOO_SMALL = 212,
    ZE_SVD_FAIL = 213,
    ZW_NO_IMPROVEMENT = 214,
    ZW_COND_MIN = 215,
    ZW_TOO_MANY_ITER = 216,
    ZW_STEP_BOUND_TOO_SMALL = 217,
    ZE_MISSING_DERIV = 218,
    ZE_INVALID_TEXT_RANGE = 219,
    ZE_INVALID_ENUM_RANGE = 220,
    ZE_NOT_FUN_NAME = 221,
    ZE_CHOLESKY_OVERFLOW = 222,
    ZW_LOCAL_SEARCH = 223,
    ZE_BOUND = 224,
    ZE_BOUND_LCON = 225,
    ZE_BOUND_NLCON = 226,
    ZE_FD_INT = 227,
    ZE_HESD = 228,
    ZE_CANCEL_ERR = 229,
    ZE_INIT_MEM = 230,
    ZE_NO_MEM = 231,
    ZE_SINGULAR_VALUES = 232,
    ZW_LIN_DEPEND = 233,
    ZE_SVD_ZERO = 234,
    ZE_C_OVERFLOW = 235,
    ZW_DEAD_POINT = 236,
    ZW_SOLN_NOT_UNIQUE = 237,
    ZE_UNBOUNDED = 238,
    ZW_NOT_FEASIBLE = 239,
    ZE_HESS_TOO_BIG = 240,
    ZW_OVERFLOW_WARN = 241,
    ZE_STATE_VAL = 242,
    ZE_STR_UNKNOWN = 243,
    ZE_STOP_LT_START = 244,
    ZE_CHECK_LT_ONE = 245,
    ZE_WARM_START = 246,
    ZE_CVEC_NULL = 247,
    ZE_H_NULL = 248,
    ZE_SINGULAR = 249,
    ZE_NOT_POS_DEF = 250,
    ZE_NOT_POS_DEF_FACT = 251,
    ZE_ZERO_DIAG = 252,
    ZE_NOT_UNIT_DIAG = 253,
    ZE_TOO_MANY_ITERATIONS = 254,
    ZE_TDQ_LT_M = 255,
    ZE_TDQ_LT_N = 256,
    ZE_TDP_LT_N = 257,
    ZE_QR_NOT_CONV = 258,
    ZE_RANK_LT_N = 259,
    ZE_RANK_LT_NOT_UNIQ = 260,
    ZE_ITER_FAIL_CONV = 261,
    ZE_DIAG_IMAG_NON_ZERO = 262,
    ZE_SINGULAR_DET_ZERO = 263,
    ZE_DET_OVERFLOW = 264,
    ZE_DET_UNDERFLOW = 265,
    ZE_ITERATIONS_QZ = 266,
    ZE_MATRIX_NOT_ZERO = 267,
    ZE_QR_FAIL_CONV = 268,
    ZE_MAT_SINGULAR = 269,
    ZE_NEG_WEIGHT = 270,
    ZE_CASES_ZERO = 271,
    ZE_CASES_ONE = 272,
    ZE_FUN_INF = 273,
    ZE_GAM_NOT_CONV = 274,
    ZE_RES_NOT_ACC = 275,
    ZE_ALG_NOT_CONV = 276,
    ZE_SOL_CLOSE_TO_ZERO = 277,
    ZE_SOL_NOT_CONV = 278,
    ZE_ACC_IN_DOUBT = 279,
    ZE_PROBAB_CLOSE_TO_TAIL = 280,
    ZE_BAD_SX_OR_IP = 281,
    ZE_ZERO_DOF_RESID = 282,
    ZE_SVD_NOT_CONV = 283,
    ZE_MAT_NOT_UPD = 284,
    ZE_RSS_NOT_UPD = 285,
    ZE_DOF_LE_ZERO = 286,
    ZE_NVAR_NOT_IND = 287,
    ZE_ZERO_DIAG_ELEM = 288,
    ZE_RESID_LARG = 289,
    ZE_SVD_RANK_NE_IP = 290,
    ZE_SVD_RANK_GT_IP = 291,
    ZE_ILLCOND = 292,
    ZE_IP_INCOMP_WITH_SX = 293,
    ZE_MAT_NOT_FULL_RANK = 294,
    ZE_STDES_ZERO = 295,
    ZE_RANK_EQ_IP = 296,
    ZE_DIAG_ELEM_ZERO = 297,
    ZE_SW_LT_ONE = 298,
    ZE_VAR_EQ_ZERO = 299,
    ZE_NEG_SX = 300,
    ZE_POS_SX = 301,
    ZE_WT_LOW = 302,
    ZE_SW_LOW = 303,
    ZW_RSS_EQ_ZERO = 304,
    ZW_RMS_EQ_ZERO = 305,
    ZE_SOBS_LOW = 306,
    ZE_SVAR_LOW = 307,
    ZE_X_OR_Y_IDEN = 308,
    ZE_X_IDEN = 309,
    ZE_STATE_CORRUPT = 310,
    ZE_REAL_ARG_NON_INTEGRAL = 311,
    ZE_SYSTEM_TIME = 312,
    ZE_NOT_POS_SEM_DEF = 313,
    ZE_START_P_Q = 314,
    ZE_REF_VEC = 315,
    ZE_PROB_NOT_ONE = 316,
    ZE_ALL_PROB_ZERO = 317,
    ZE_NEG_PROB = 318,
    ZE_STATIONARITY = 319,
    ZE_SEQUENCE_SHORT = 320,
    ZE_TIME_SERIES_IDEN = 321,
    ZE_INVALID_AUTOCO_COEF = 322,
    ZE_CORR_NOT_POS_DEF = 323,
    ZE_INVALID_NSER = 324,
    ZE_NPARA_MR_MT_INCONSIST = 325,
    ZE_DELTA_TEST_FAILED = 326,
    ZE_SOLUTION_FAIL_CONV = 327,
    ZE_MAT_NOT_POS_DEF = 328,
    ZE_ARIMA_TEST_FAILED = 329,
    ZE_ITER_FAIL_NIT = 330,
    ZE_2_INT_ARG_CONS = 331,
    ZE_G13_OPTIONS_NOT_INIT = 332,
    ZE_G13_ORDERS_NOT_INIT = 333,
    ZE_NSER_INCONSIST = 334,
    ZE_DIFORDER_LEN_INCONSIST = 335,
    ZE_REQ_AVAIL = 336,
    ZE_CH_LOOP = 337,
    ZE_BAD_RANK = 338,
    ZE_REZ_OVERFLOW = 339,
    ZE_IMZ_OVERFLOW = 340,
    ZE_Z_OVERFLOW = 341,
    ZE_IMZ_HALF_PREC = 342,
    ZE_IMZ_NO_PREC = 343,
    ZE_REAL_ARG_TOO_SMALL = 344,
    ZE_REAL_ARG_NEG_INT = 345
};

/*
 * Option types shared across chapters. An option arrives as a plain 32-bit
 * value; routines check it against the constants below and report any other
 * value, so the types are Integers rather than C enumerations.
 */
typedef Integer Zor_TransType;
enum { Zor_NoTrans = 0, Zor_Trans = 1, Zor_ConjTrans = 2 };

typedef Integer Zor_UploType;
enum { Zor_Upper = 0, Zor_Lower = 1 };

typedef Integer Zor_DiagType;
enum { Zor_UnitDiag = 0, Zor_NonUnitDiag = 1 };

typedef Integer Zor_SideType;
enum { Zor_LeftSide = 0, Zor_RightSide = 1 };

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

typedef Integer Zor_NormType;
enum { Zor_OneNorm = 0, Zor_FrobeniusNorm = 1, Zor_MaxAbsNorm = 2 };

typedef Integer Zor_PivotType;
enum { Zor_BottomPivot = 0, Zor_TopPivot = 1, Zor_VariablePivot = 2, Zor_FixedPivot = 3 };

typedef Integer Zor_DirectType;
enum { Zor_Forward = 0, Zor_Backward = 1 };

/* Where the scalars of a set of Householder reflections are read: from the
 * diagonal of the factorised matrix, or from a separate array. */
typedef Integer Zor_ReflectorPlace;
enum { Zor_ScalarsOnDiagonal = 0, Zor_ScalarsSeparate = 1 };

typedef Integer Zor_SortOrder;
enum { Zor_SortAscending = 0, Zor_SortDescending = 1 };

typedef Integer Zor_StartKind;
enum {
    Zor_Cold = 0,
    Zor_Warm = 1,
    Zor_Hot = 2,
    Zor_NewStart = 3,
    Zor_ReStart = 4,
    Zor_Continue = 5
};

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

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_TYPES_H */
