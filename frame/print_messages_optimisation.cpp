// The optimisation routines' print messages, indexed by message number.
// The texts are written character for character by x04baz; a reporting
// routine formats an entry (name included) with the values its conversions
// ask for before handing it over.
#include "frame/print_messages.h"

namespace zor {

// Position alone ties a text to its number, so an inserted entry or a lost comma (adjacent
// literals join) shifts all later ones. Too few entries still compile and leave null pointers at
// the end. Arguments must match the conversions in type and order: entry 12 takes two long values
// and then five doubles, while entry 13 needs a third long after them. A precision on %s, as in
// %.1s of entry 71, cuts the string to that many characters. Some texts end without a newline so
// that another finishes the row: entry 16 leaves its line open and entries 17 to 20 close it.
const char *const e04_print_messages[kE04PrintMessageCount] = {
    /* 0 */ ": Dummy message for Chapter e04\n",
    /* 1 ZM_END_LINE */ "ZM_END_LINE: \n",
    /* 2 ZM_OPT_RES */ "ZM_OPT_RES: \nResults from %s:\n-------------------\n",
    /* 3 ZM_ITER_RES */ "ZM_ITER_RES: \nIteration results:\n",
    /* 4 ZM_ITER_HEADINGS */ "ZM_ITER_HEADINGS: \n"
        "  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step\n",
    /* 5 ZM_ITER_HEADINGS_LSQ_1 */ "ZM_ITER_HEADINGS_LSQ_1: \n"
        "  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step   Grade\n",
    /* 6 ZM_ITER_HEADINGS_LSQ_2 */ "ZM_ITER_HEADINGS_LSQ_2: \n"
        "           x               g          Singular values\n",
    /* 7 ZM_ITER_HEADINGS_QN_1 */ "ZM_ITER_HEADINGS_QN_1: \n"
        "  Itn  Nfun  Objective    Norm g    Norm x  Norm(x(k-1)-x(k))  Step    Cond H\n",
    /* 8 ZM_ITER_HEADINGS_QN_2 */ "ZM_ITER_HEADINGS_QN_2: \n"
        " Variable         x                g          Status\n",
    /* 9 ZM_INIT_ITER_VALS */ "ZM_INIT_ITER_VALS: %4ld %5ld  %12.4e %8.1e %8.1e\n",
    /* 10 ZM_INIT_ITER_VALS_LSQ_1 */ "ZM_INIT_ITER_VALS_LSQ_1: %4ld %5ld  %12.4e %8.1e %8.1e                              %5ld\n",
    /* 11 ZM_INIT_ITER_VALS_QN_1 */ "ZM_INIT_ITER_VALS_QN_1: %4ld %5ld %12.4e %9.1e %9.1e                          %9.1e\n",
    /* 12 ZM_ITER_VALS */ "ZM_ITER_VALS: %4ld %5ld  %12.4e %8.1e %8.1e     %9.1e      %9.1e\n",
    /* 13 ZM_ITER_VALS_LSQ_1 */ "ZM_ITER_VALS_LSQ_1: %4ld %5ld  %12.4e %8.1e %8.1e     %9.1e      %9.1e %5ld\n",
    /* 14 ZM_ITER_VALS_LSQ_2 */ "ZM_ITER_VALS_LSQ_2:     %12.4e    %12.4e    %12.4e\n",
    /* 15 ZM_ITER_VALS_QN_1 */ "ZM_ITER_VALS_QN_1: %4ld %5ld %12.4e %9.1e %9.1e   %9.1e    %9.1e %9.1e\n",
    /* 16 ZM_ITER_VALS_QN_2 */ "ZM_ITER_VALS_QN_2: %5ld       %12.4e     %12.4e",
    /* 17 ZM_FREE */ "ZM_FREE:     Free\n",
    /* 18 ZM_UPPER */ "ZM_UPPER:     Upper Bound\n",
    /* 19 ZM_LOWER */ "ZM_LOWER:     Lower Bound\n",
    /* 20 ZM_CONST */ "ZM_CONST:     Constant\n",
    /* 21 ZM_EXIT_ITER_NUM */ "ZM_EXIT_ITER_NUM: \n"
        "Exit after %1ld iterations and %1ld function evaluations.\n",
    /* 22 ZM_SOLN_RES */ "ZM_SOLN_RES: \nFinal solution:\n",
    /* 23 ZM_SOLN_HEADINGS */ "ZM_SOLN_HEADINGS: \n Variable         x                g\n",
    /* 24 ZM_SOLN_HEADINGS_LSQ */ "ZM_SOLN_HEADINGS_LSQ: \n"
        "           x               g             Residuals\n",
    /* 25 ZM_SOLN_VALS */ "ZM_SOLN_VALS: %5ld       %12.4e     %12.4e\n",
    /* 26 ZM_SSQ_SOLN_VALS */ "ZM_SSQ_SOLN_VALS:     %12.4e    %12.4e    %12.4e\n",
    /* 27 ZM_1_D_VAL */ "ZM_1_D_VAL:                                     %12.4e\n",
    /* 28 ZM_OBJ_VALUE */ "ZM_OBJ_VALUE: \nFinal objective function value = %12.7e.\n",
    /* 29 ZM_SSQ_VALUE */ "ZM_SSQ_VALUE: \nFinal sum of squares = %12.7e.\n",
    /* 30 ZM_SOLN_FOUND */ "ZM_SOLN_FOUND: \nOptimal solution found.\n",
    /* 31 ZM_WARNING */ "ZM_WARNING: \nN.B. Warning state occured during solution.\n",
    /* 32 ZM_LOCAL_SEARCH_DONE */ "ZM_LOCAL_SEARCH_DONE: \nLocal search performed.\n",
    /* 33 ZM_MULT_TITLE */ "ZM_MULT_TITLE: \n Lagrange multipliers for the constraints\n",
    /* 34 ZM_CONSTRAINT_1 */ "ZM_CONSTRAINT_1: \n"
        " Bound Constraints    Linear Constraints       Artificial Constraints\n",
    /* 35 ZM_CONSTRAINT_2 */ "ZM_CONSTRAINT_2: \n Bound Constraints    Linear Constraints\n",
    /* 36 ZM_CONSTRAINT_3 */ "ZM_CONSTRAINT_3: \n"
        " Bound Constraints                             Artificial Constraints\n",
    /* 37 ZM_CONSTRAINT_4 */ "ZM_CONSTRAINT_4: \n"
        "                      Linear Constraints       Artificial Constraints\n",
    /* 38 ZM_CONSTRAINT_5 */ "ZM_CONSTRAINT_5: \n Bound Constraints\n",
    /* 39 ZM_CONSTRAINT_6 */ "ZM_CONSTRAINT_6: \n"
        "                                               Artificial Constraints\n",
    /* 40 ZM_CONSTRAINT_7 */ "ZM_CONSTRAINT_7: \n                      Linear Constraints\n",
    /* 41 ZM_CONSTRAINT_8 */ "ZM_CONSTRAINT_8: \n"
        " Bound Constraints                      Artificial Constraints\n",
    /* 42 ZM_CONSTRAINT_9 */ "ZM_CONSTRAINT_9: \n Bound Constraints\n",
    /* 43 ZM_CONSTRAINT_10 */ "ZM_CONSTRAINT_10: \n"
        "                                        Artificial Constraints\n",
    /* 44 ZM_CONSTRAINT_LINE_1 */ "ZM_CONSTRAINT_LINE_1:  -----------------    ------------------       ----------------------\n",
    /* 45 ZM_CONSTRAINT_LINE_2 */ "ZM_CONSTRAINT_LINE_2:  -----------------    ------------------\n",
    /* 46 ZM_CONSTRAINT_LINE_3 */ "ZM_CONSTRAINT_LINE_3:  -----------------                             ----------------------\n",
    /* 47 ZM_CONSTRAINT_LINE_4 */ "ZM_CONSTRAINT_LINE_4:                       ------------------       ----------------------\n",
    /* 48 ZM_CONSTRAINT_LINE_5 */ "ZM_CONSTRAINT_LINE_5:  -----------------\n",
    /* 49 ZM_CONSTRAINT_LINE_6 */ "ZM_CONSTRAINT_LINE_6:                                                ----------------------\n",
    /* 50 ZM_CONSTRAINT_LINE_7 */ "ZM_CONSTRAINT_LINE_7:                       ------------------\n",
    /* 51 ZM_CONSTRAINT_LINE_8 */ "ZM_CONSTRAINT_LINE_8:  -----------------                      ----------------------\n",
    /* 52 ZM_CONSTRAINT_LINE_9 */ "ZM_CONSTRAINT_LINE_9:  -----------------\n",
    /* 53 ZM_CONSTRAINT_LINE_10 */ "ZM_CONSTRAINT_LINE_10:                                         ----------------------\n",
    /* 54 ZM_MULTIPLIER_1 */ "ZM_MULTIPLIER_1:  Index  Multiplier    Index  Multiplier             Multiplier\n",
    /* 55 ZM_MULTIPLIER_2 */ "ZM_MULTIPLIER_2:  Index  Multiplier    Index  Multiplier\n",
    /* 56 ZM_MULTIPLIER_3 */ "ZM_MULTIPLIER_3:  Index  Multiplier                                  Multiplier\n",
    /* 57 ZM_MULTIPLIER_4 */ "ZM_MULTIPLIER_4:                       Index  Multiplier             Multiplier\n",
    /* 58 ZM_MULTIPLIER_5 */ "ZM_MULTIPLIER_5:  Index  Multiplier\n",
    /* 59 ZM_MULTIPLIER_6 */ "ZM_MULTIPLIER_6:                                                     Multiplier\n",
    /* 60 ZM_MULTIPLIER_7 */ "ZM_MULTIPLIER_7:                       Index  Multiplier\n",
    /* 61 ZM_MULTIPLIER_8 */ "ZM_MULTIPLIER_8:  Index  Multiplier                           Multiplier\n",
    /* 62 ZM_MULTIPLIER_9 */ "ZM_MULTIPLIER_9:  Index  Multiplier\n",
    /* 63 ZM_MULTIPLIER_10 */ "ZM_MULTIPLIER_10:                                              Multiplier\n",
    /* 64 ZM_MULT_VALUES_1 */ "ZM_MULT_VALUES_1: %s   %s            %s\n",
    /* 65 ZM_MULT_VALUES_2 */ "ZM_MULT_VALUES_2: %s                %s\n",
    /* 66 ZM_ITER_HEAD_SHORT */ "ZM_ITER_HEAD_SHORT: \n"
        "  Itn Jdel  Jadd   Step    Ninf  Sinf/Obj    Bnd  Lin  Nart  Nrz  Norm Gz\n"
        "\n",
    /* 67 ZM_ITER_HEAD_FP_SHORT */ "ZM_ITER_HEAD_FP_SHORT: \n"
        "  Itn Jdel  Jadd   Step    Ninf   Suminf     Bnd  Lin  Nart  Nrz  Norm Gz\n"
        "\n",
    /* 68 ZM_ITER_HEAD_QP_LONG */ "ZM_ITER_HEAD_QP_LONG: \n"
        "  Itn Jdel  Jadd   Step    Ninf  Sinf/Obj    Bnd  Lin  Nart  Nrz  Norm Gz   NOpt   Min Lm    Cond T  Cond Rz     Rzz\n"
        "\n",
    /* 69 ZM_ITER_HEAD_LP_LONG */ "ZM_ITER_HEAD_LP_LONG: \n"
        "  Itn Jdel  Jadd   Step    Ninf  Sinf/Obj    Bnd  Lin  Nart  Nrz  Norm Gz   NOpt   Min Lm    Cond T\n"
        "\n",
    /* 70 ZM_ITER_HEAD_FP_LONG */ "ZM_ITER_HEAD_FP_LONG: \n"
        "  Itn Jdel  Jadd   Step    Ninf   Suminf     Bnd  Lin  Nart  Nrz  Norm Gz   NOpt   Min Lm    Cond T\n"
        "\n",
    /* 71 ZM_ITER_VALUES_SHORT */ "ZM_ITER_VALUES_SHORT: %4ld %3ld %.1s %3ld %.1s %8.1e %3ld %12.4e %4ld %4ld %4ld %5ld %10.2e\n",
    /* 72 ZM_ITER_VALUES_QP_LONG */ "ZM_ITER_VALUES_QP_LONG: %4ld %3ld %.1s %3ld %.1s %8.1e %3ld %12.4e %4ld %4ld %4ld %5ld %10.2e %15s %8.1e %.8s %.9s\n",
    /* 73 ZM_ITER_VALUES_LP_LONG */ "ZM_ITER_VALUES_LP_LONG: %4ld %3ld %.1s %3ld %.1s %8.1e %3ld %12.4e %4ld %4ld %4ld %5ld %10.2e %15s %8.1e\n",
    /* 74 ZM_X_TITLE_1 */ "ZM_X_TITLE_1: \n"
        " Index  Value of x   State     Value of Ax  State   Diagonal T     Diagonal Rz\n"
        "\n",
    /* 75 ZM_X_TITLE_2 */ "ZM_X_TITLE_2: \n"
        " Index  Value of x   State     Value of Ax  State   Diagonal T\n"
        "\n",
    /* 76 ZM_X_TITLE_3 */ "ZM_X_TITLE_3: \n Index  Value of x   State     Value of Ax  State\n\n",
    /* 77 ZM_X_TITLE_4 */ "ZM_X_TITLE_4: \n Index  Value of x   State\n\n",
    /* 78 ZM_X_TITLE_5 */ "ZM_X_TITLE_5: \n"
        " Index  Value of x   State     Value of Ax  State                Diagonal Rz\n"
        "\n",
    /* 79 ZM_X_TITLE_6 */ "ZM_X_TITLE_6: \n Index  Value of x   State    Diagonal Rz\n\n",
    /* 80 ZM_X_VALUES_1 */ "ZM_X_VALUES_1:  %3ld %s    %s  %s %s\n",
    /* 81 ZM_X_VALUES_2 */ "ZM_X_VALUES_2:  %3ld %s    %s  %s\n",
    /* 82 ZM_X_VALUES_3 */ "ZM_X_VALUES_3:  %3ld %s    %s\n",
    /* 83 ZM_X_VALUES_4 */ "ZM_X_VALUES_4:  %3ld %s\n",
    /* 84 ZM_X_VALUES_6 */ "ZM_X_VALUES_6:  %3ld %s   %s\n",
    /* 85 ZM_ITERATION_PROB */ "ZM_ITERATION_PROB: \n\n%s iteration %1ld\n--------------\n",
    /* 86 ZM_STATUS */ "ZM_STATUS:   L U E F A ",
    /* 87 ZM_NOT_SATISFY */ "ZM_NOT_SATISFY: \n"
        " XXX Warning. Cannot satisfy the constraints to the accuracy requested.\n",
    /* 88 ZM_ITER_FEASIBLE */ "ZM_ITER_FEASIBLE: \n Itn %1ld  -- Feasible point found.\n",
    /* 89 ZM_MOVED */ "ZM_MOVED: \n Itn %1ld -- %1ld variables moved to their bounds\n",
    /* 90 ZM_REFACTOR */ "ZM_REFACTOR: XXX  Iterative refinement.\n"
        "     The maximum violation is %14.2e in constraint %1ld\n",
    /* 91 ZM_QP_VAR_HEAD */ "ZM_QP_VAR_HEAD: \n"
        "   Varbl State    Value     Lower Bound  Upper Bound    Lagr Mult    Residual\n"
        "\n",
    /* 92 ZM_QP_LCON_HEAD */ "ZM_QP_LCON_HEAD: \n"
        "   LCon  State    Value     Lower Bound  Upper Bound    Lagr Mult    Residual\n"
        "\n",
    /* 93 ZM_QP_NLCON_HEAD */ "ZM_QP_NLCON_HEAD: \n"
        "   NlCon State    Value     Lower Bound  Upper Bound    Lagr Mult    Residual\n"
        "\n",
    /* 94 ZM_FINAL_STATUS */ "ZM_FINAL_STATUS: --++FRLLULEQTF",
    /* 95 ZM_QP_V */ "ZM_QP_V:  V ",
    /* 96 ZM_QP_L */ "ZM_QP_L:  L ",
    /* 97 ZM_QP_N */ "ZM_QP_N:  N ",
    /* 98 ZM_NO_BOUND */ "ZM_NO_BOUND: %3ld    %.2s %13.5e     None          None     %11.3e %11.3e\n",
    /* 99 ZM_UP_BOUND */ "ZM_UP_BOUND: %3ld    %.2s %13.5e     None     %12.4e  %11.3e %11.3e\n",
    /* 100 ZM_LOW_BOUND */ "ZM_LOW_BOUND: %3ld    %.2s %13.5e %12.4e      None     %11.3e %11.3e\n",
    /* 101 ZM_BOTH_BOUND */ "ZM_BOTH_BOUND: %3ld    %.2s %13.5e %12.4e %12.4e  %11.3e %11.3e\n",
    /* 102 ZM_EXIT_ITER */ "ZM_EXIT_ITER: \nExit after %1ld iterations.\n",
    /* 103 ZM_FEASIBLE */ "ZM_FEASIBLE: \nFeasible point found.\n",
    /* 104 ZM_OPT_SOLN */ "ZM_OPT_SOLN: \nOptimal %s solution found.\n",
    /* 105 ZM_FINAL_OBJ */ "ZM_FINAL_OBJ: \nFinal %s objective value = %15.7e\n\n",
    /* 106 ZM_MIN_SUMINF */ "ZM_MIN_SUMINF: \nMinimum sum of infeasibilities = %15.7e\n",
    /* 107 ZM_FINAL_SUMINF */ "ZM_FINAL_SUMINF: \nFinal sum of infeasibilities = %15.7e\n",
    /* 108 ZM_OBJ_GRAD */ "ZM_OBJ_GRAD: \n"
        "\n"
        "Verification of the objective gradients.\n"
        "----------------------------------------\n",
    /* 109 ZM_ALL_G_OBJ */ "ZM_ALL_G_OBJ: \nAll objective gradient elements have been set.\n",
    /* 110 ZM_SOME_G_OBJ */ "ZM_SOME_G_OBJ: \n"
        "The user sets %1ld out of %1ld objective gradient elements.\n"
        "Each iteration %1ld gradient elements will be estimated numerically.\n",
    /* 111 ZM_SOME_CONST_G_OBJ */ "ZM_SOME_CONST_G_OBJ: \n"
        "%1ld missing objective gradient elements assigned as constant elements.\n",
    /* 112 ZM_ALL_CONST_G_OBJ */ "ZM_ALL_CONST_G_OBJ: \n"
        "All missing objective gradient elements found and assigned to be constants.\n",
    /* 113 ZM_SIMPLE_CHECK */ "ZM_SIMPLE_CHECK: \nSimple Check:\n",
    /* 114 ZM_WRONG_GRAD */ "ZM_WRONG_GRAD: \nXXX The objective gradient seems to be incorrect.\n",
    /* 115 ZM_OK_GRAD */ "ZM_OK_GRAD: \nThe objective gradient seems to be ok.\n",
    /* 116 ZM_SIMPLE_G_RES */ "ZM_SIMPLE_G_RES: Directional derivative of the objective %18.8e\n"
        "Difference approximation                %18.8e\n",
    /* 117 ZM_COMP_CHECK */ "ZM_COMP_CHECK: \n\nComponent-wise check:\n",
    /* 118 ZM_OBJ_COMP_HEADINGS */ "ZM_OBJ_COMP_HEADINGS: \n"
        "   i     x[i]       dx[i]         g[i]       Difference approxn.   Itns.\n",
    /* 119 ZM_CON_COMP_HEADINGS */ "ZM_CON_COMP_HEADINGS: DUMMY\n",
    /* 120 ZM_COMP_VALS */ "ZM_COMP_VALS: %4ld %10.2e %10.2e %16.8e %16.8e %-4s  %2ld %s\n",
    /* 121 ZM_ASSUME_ZERO */ "ZM_ASSUME_ZERO: %4ld %10.2e              g element not assigned, assumed zero.\n",
    /* 122 ZM_ZERO_ELEMENT */ "ZM_ZERO_ELEMENT: \n"
        " One zero assigned gradient element has been checked and\n"
        " confirmed as constant. Element is",
    /* 123 ZM_ZERO_ELEMENTS */ "ZM_ZERO_ELEMENTS: \n"
        " The %1ld zero assigned gradient elements have been checked and\n"
        " confirmed as constants. Elements are:\n",
    /* 124 ZM_ALL_OBJ_GOOD */ "ZM_ALL_OBJ_GOOD: \n"
        "% -1ld objective gradient elements out of the %1ld assigned,\n"
        " set in columns %1ld through %1ld, seem to be ok.\n",
    /* 125 ZM_SOME_OBJ_WRONG */ "ZM_SOME_OBJ_WRONG: \n"
        " XXX There seem to be %1ld incorrect objective gradient elements out of\n"
        "the %1ld assigned set in columns %1ld through %1ld.\n",
    /* 126 ZM_SMALL_DERIV */ "ZM_SMALL_DERIV: \n"
        " %1ld objective gradient elements out of the %1ld assigned may be incorrect.\n"
        " However, if the derivatives are small the finite difference approximations\n"
        " could be in error. The check should be repeated using a different\n"
        " starting point.\n",
    /* 127 ZM_SIZE_ERROR */ "ZM_SIZE_ERROR: \n"
        " The largest relative error was %7.2e in element %-3ld\n",
    /* 128 ZM_CHANGE_DER_LEVEL */ "ZM_CHANGE_DER_LEVEL: Derivative level changed to %s.\n",
    /* 129 ZM_PARAM_TITLE */ "ZM_PARAM_TITLE: \nParameters to %s\n--------------------\n\n",
    /* 130 ZM_NUM_VAR */ "ZM_NUM_VAR: Number of variables...........%3ld\n\n",
    /* 131 ZM_NUM_RESIDUALS */ "ZM_NUM_RESIDUALS: Number of residuals...........%3ld    ",
    /* 132 ZM_MAX_LINE_STEP */ "ZM_MAX_LINE_STEP: max_line_step...........%9.2e",
    /* 133 ZM_MINLIN */ "ZM_MINLIN: minlin............%s",
    /* 134 ZM_MACH_PREC */ "ZM_MACH_PREC:     machine precision.......%9.2e\n",
    /* 135 ZM_OPTIM_TOL */ "ZM_OPTIM_TOL: optim_tol...............%9.2e",
    /* 136 ZM_LINESEARCH_TOL */ "ZM_LINESEARCH_TOL:     linesearch_tol..........%9.2e\n",
    /* 137 ZM_F_EST */ "ZM_F_EST: f_est...................%9.2e",
    /* 138 ZM_F_PREC */ "ZM_F_PREC:     f_prec..................%9.2e\n",
    /* 139 ZM_VERIFY_GRAD */ "ZM_VERIFY_GRAD: verify_grad......%s",
    /* 140 ZM_MAX_ITER */ "ZM_MAX_ITER:     max_iter................%9ld\n",
    /* 141 ZM_MAX_ITER_1 */ "ZM_MAX_ITER_1: max_iter................%9ld",
    /* 142 ZM_PRINT_LEVEL */ "ZM_PRINT_LEVEL: print_level...%s",
    /* 143 ZM_PRINT_GCHECK */ "ZM_PRINT_GCHECK:     print_gcheck............    %s\n",
    /* 144 ZM_OUTFILE */ "ZM_OUTFILE: outfile.................%9s\n",
    /* 145 ZM_DEBUG */ "ZM_DEBUG: debug...................     %s    debug_iter..............%9ld\n",
    /* 146 ZM_STEP_MAX */ "ZM_STEP_MAX: step_max................%9.2e",
    /* 147 ZM_PRINT_ITER */ "ZM_PRINT_ITER: print_iter..............%9ld\n",
    /* 148 ZM_DERIV_CHECK */ "ZM_DERIV_CHECK:     deriv_check.............    %s\n",
    /* 149 ZM_INIT_STATE */ "ZM_INIT_STATE: init_state....%s",
    /* 150 ZM_LOCAL_SEARCH */ "ZM_LOCAL_SEARCH:     local_search............    %s\n",
    /* 151 ZM_MEM_ALLOC */ "ZM_MEM_ALLOC: \nMemory allocation:\n",
    /* 152 ZM_S */ "ZM_S: s.......................     %s\n",
    /* 153 ZM_V */ "ZM_V: v.......................     %s    tdv.....................%9ld\n",
    /* 154 ZM_DELTA */ "ZM_DELTA: delta...................     %s\n",
    /* 155 ZM_STATE */ "ZM_STATE: state...................     %s\n",
    /* 156 ZM_HESL */ "ZM_HESL: hesl....................     %s",
    /* 157 ZM_HESD */ "ZM_HESD:     hesd...................      %s\n",
    /* 158 ZM_NUM_LIN_CON */ "ZM_NUM_LIN_CON: Linear constraints............%3ld    ",
    /* 159 ZM_PROB */ "ZM_PROB: prob....................%s    ",
    /* 160 ZM_START */ "ZM_START: start...................%s\n",
    /* 161 ZM_NUM_NONLIN_CON */ "ZM_NUM_NONLIN_CON: Nonlinear constraints.........%3ld    ",
    /* 162 ZM_INF_BOUND */ "ZM_INF_BOUND: inf_bound...............%9.2e    ",
    /* 163 ZM_INF_STEP */ "ZM_INF_STEP: inf_step................%9.2e\n",
    /* 164 ZM_RANK_TOL */ "ZM_RANK_TOL: rank_tol................%9.2e    ",
    /* 165 ZM_CRASH_TOL */ "ZM_CRASH_TOL: crash_tol...............%9.2e\n",
    /* 166 ZM_FTOL */ "ZM_FTOL: ftol....................%9.2e    ",
    /* 167 ZM_RESET_FTOL */ "ZM_RESET_FTOL: reset_ftol..............%9ld\n",
    /* 168 ZM_FCHECK */ "ZM_FCHECK: fcheck..................%9ld    ",
    /* 169 ZM_MAX_DF */ "ZM_MAX_DF: max_df..................%9ld\n",
    /* 170 ZM_HROWS */ "ZM_HROWS: hrows...................%9ld",
    /* 171 ZM_MAX_FREE */ "ZM_MAX_FREE: max_free................%9ld    ",
    /* 172 ZM_MAX_ACTIVE */ "ZM_MAX_ACTIVE: max_active..............%9ld\n",
    /* 173 ZM_FMAX_ITER */ "ZM_FMAX_ITER: fmax_iter...............%9ld",
    /* 174 ZM_AX */ "ZM_AX: ax......................     %s\n",
    /* 175 ZM_LAMBDA */ "ZM_LAMBDA: lambda..................     %s\n",
    /* 176 ZM_SET_TEXT */ "ZM_SET_TEXT: %s set to %s\n",
    /* 177 ZM_SET_DOUBLE */ "ZM_SET_DOUBLE: %s set to %9.2e\n",
    /* 178 ZM_SET_INT */ "ZM_SET_INT: %s set to %ld\n",
    /* 179 ZM_RESET_DEF */ "ZM_RESET_DEF: %s reset to its default value\n",
    /* 180 ZM_RESET */ "ZM_RESET: %s reset to %s\n",
    /* 181 ZM_TEXT_VALID_RANGE */ "ZM_TEXT_VALID_RANGE: %s: value %s outside its valid range; option not changed\n",
    /* 182 ZM_SET_DOUBLE_MIN */ "ZM_SET_DOUBLE_MIN: %s set to its minimum value %9.2e\n",
    /* 183 ZM_INTRO */ "ZM_INTRO: \n"
        "Optional parameter setting for %s.\n"
        "--------------------------------------\n"
        "\n"
        "Option file: %s\n"
        "\n",
};

}  // namespace zor
