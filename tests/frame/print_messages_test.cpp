// The print-message tables: numbering, the form of every entry, the texts
// callers index into, and the values each entry is formatted with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/print_messages.h"
#include "frame/report.h"

namespace {

// Checks the e04 and g13 print-message tables, which are plain arrays of strings indexed by ZM_
// constants, so that a constant, its entry and the arguments formatted into it agree. Rows of
// Named go through check_names, which ties list position, constant and text prefix together. The
// later tests build on that prefix: they compare some entries in full, step past the name to reach
// packed status codes, and pass sample arguments to check_format. The tests share no mutable state
// and can run in any order.
struct Named {
    // Used both as the value to verify and as the index into the table, so it has to be a valid
    // index for the table given to check_names.
    int number;
    // Spelled as the constant is, because it is compared with the text of the entry and also
    // labels a failure of the numbering check.
    const char *name;
};

// Names listed in message order from 1: each number is its position and
// selects an entry that begins with the name, a colon and a blank.
void check_names(const char *const *table, const Named *names, std::size_t count) {
    // Visits only the rows it is given, so a message left off the end of a list would go unnoticed
    // here; the callers pin the row count first for that reason.
    for (std::size_t k = 0; k < count; ++k) {
        // Row 0 must hold number 1, row 1 number 2 and so on. A constant inserted in the middle of
        // the numbering but not in the list shifts the later ones, and the first failure names the
        // row where the two part. The check is non-fatal, so the remaining rows are still
        // compared.
        EXPECT_EQ(names[k].number, static_cast<int>(k) + 1) << names[k].name;
        // The colon and blank are what tell apart names that start alike: without them
        // ZM_ITER_VALS would also match the entry of ZM_ITER_VALS_LSQ_1, whereas "ZM_ITER_VALS: "
        // differs from it at the colon.
        const std::string prefix = std::string(names[k].name) + ": ";
        // Taking substr from position 0 cannot throw, even for an entry shorter than the prefix;
        // such an entry yields a shorter string and simply compares unequal.
        EXPECT_EQ(std::string(table[names[k].number]).substr(0, prefix.size()), prefix);
    }
}

// Every entry from 1 on begins with its own name, a colon and a blank, so a
// message number and the entry it selects cannot drift apart.
TEST(PrintMessages, EveryEntryBeginsWithTheNameOfItsNumber) {
    using namespace zor;
    // The order of the rows is part of the test: the third row, ZM_ITER_RES, passes only if the
    // constant is 3 and entry 3 starts with that name. A new message therefore goes in at the same
    // place in the constants, the table and this list, and the count below goes up with it.
    const Named e04[] = {
        {ZM_END_LINE, "ZM_END_LINE"},
        {ZM_OPT_RES, "ZM_OPT_RES"},
        {ZM_ITER_RES, "ZM_ITER_RES"},
        {ZM_ITER_HEADINGS, "ZM_ITER_HEADINGS"},
        {ZM_ITER_HEADINGS_LSQ_1, "ZM_ITER_HEADINGS_LSQ_1"},
        {ZM_ITER_HEADINGS_LSQ_2, "ZM_ITER_HEADINGS_LSQ_2"},
        {ZM_ITER_HEADINGS_QN_1, "ZM_ITER_HEADINGS_QN_1"},
        {ZM_ITER_HEADINGS_QN_2, "ZM_ITER_HEADINGS_QN_2"},
        {ZM_INIT_ITER_VALS, "ZM_INIT_ITER_VALS"},
        {ZM_INIT_ITER_VALS_LSQ_1, "ZM_INIT_ITER_VALS_LSQ_1"},
        {ZM_INIT_ITER_VALS_QN_1, "ZM_INIT_ITER_VALS_QN_1"},
        {ZM_ITER_VALS, "ZM_ITER_VALS"},
        {ZM_ITER_VALS_LSQ_1, "ZM_ITER_VALS_LSQ_1"},
        {ZM_ITER_VALS_LSQ_2, "ZM_ITER_VALS_LSQ_2"},
        {ZM_ITER_VALS_QN_1, "ZM_ITER_VALS_QN_1"},
        {ZM_ITER_VALS_QN_2, "ZM_ITER_VALS_QN_2"},
        {ZM_FREE, "ZM_FREE"},
        {ZM_UPPER, "ZM_UPPER"},
        {ZM_LOWER, "ZM_LOWER"},
        {ZM_CONST, "ZM_CONST"},
        {ZM_EXIT_ITER_NUM, "ZM_EXIT_ITER_NUM"},
        {ZM_SOLN_RES, "ZM_SOLN_RES"},
        {ZM_SOLN_HEADINGS, "ZM_SOLN_HEADINGS"},
        {ZM_SOLN_HEADINGS_LSQ, "ZM_SOLN_HEADINGS_LSQ"},
        {ZM_SOLN_VALS, "ZM_SOLN_VALS"},
        {ZM_SSQ_SOLN_VALS, "ZM_SSQ_SOLN_VALS"},
        {ZM_1_D_VAL, "ZM_1_D_VAL"},
        {ZM_OBJ_VALUE, "ZM_OBJ_VALUE"},
        {ZM_SSQ_VALUE, "ZM_SSQ_VALUE"},
        {ZM_SOLN_FOUND, "ZM_SOLN_FOUND"},
        {ZM_WARNING, "ZM_WARNING"},
        {ZM_LOCAL_SEARCH_DONE, "ZM_LOCAL_SEARCH_DONE"},
        {ZM_MULT_TITLE, "ZM_MULT_TITLE"},
        {ZM_CONSTRAINT_1, "ZM_CONSTRAINT_1"},
        {ZM_CONSTRAINT_2, "ZM_CONSTRAINT_2"},
        {ZM_CONSTRAINT_3, "ZM_CONSTRAINT_3"},
        {ZM_CONSTRAINT_4, "ZM_CONSTRAINT_4"},
        {ZM_CONSTRAINT_5, "ZM_CONSTRAINT_5"},
        {ZM_CONSTRAINT_6, "ZM_CONSTRAINT_6"},
        {ZM_CONSTRAINT_7, "ZM_CONSTRAINT_7"},
        {ZM_CONSTRAINT_8, "ZM_CONSTRAINT_8"},
        {ZM_CONSTRAINT_9, "ZM_CONSTRAINT_9"},
        {ZM_CONSTRAINT_10, "ZM_CONSTRAINT_10"},
        {ZM_CONSTRAINT_LINE_1, "ZM_CONSTRAINT_LINE_1"},
        {ZM_CONSTRAINT_LINE_2, "ZM_CONSTRAINT_LINE_2"},
        {ZM_CONSTRAINT_LINE_3, "ZM_CONSTRAINT_LINE_3"},
        {ZM_CONSTRAINT_LINE_4, "ZM_CONSTRAINT_LINE_4"},
        {ZM_CONSTRAINT_LINE_5, "ZM_CONSTRAINT_LINE_5"},
        {ZM_CONSTRAINT_LINE_6, "ZM_CONSTRAINT_LINE_6"},
        {ZM_CONSTRAINT_LINE_7, "ZM_CONSTRAINT_LINE_7"},
        {ZM_CONSTRAINT_LINE_8, "ZM_CONSTRAINT_LINE_8"},
        {ZM_CONSTRAINT_LINE_9, "ZM_CONSTRAINT_LINE_9"},
        {ZM_CONSTRAINT_LINE_10, "ZM_CONSTRAINT_LINE_10"},
        {ZM_MULTIPLIER_1, "ZM_MULTIPLIER_1"},
        {ZM_MULTIPLIER_2, "ZM_MULTIPLIER_2"},
        {ZM_MULTIPLIER_3, "ZM_MULTIPLIER_3"},
        {ZM_MULTIPLIER_4, "ZM_MULTIPLIER_4"},
        {ZM_MULTIPLIER_5, "ZM_MULTIPLIER_5"},
        {ZM_MULTIPLIER_6, "ZM_MULTIPLIER_6"},
        {ZM_MULTIPLIER_7, "ZM_MULTIPLIER_7"},
        {ZM_MULTIPLIER_8, "ZM_MULTIPLIER_8"},
        {ZM_MULTIPLIER_9, "ZM_MULTIPLIER_9"},
        {ZM_MULTIPLIER_10, "ZM_MULTIPLIER_10"},
        {ZM_MULT_VALUES_1, "ZM_MULT_VALUES_1"},
        {ZM_MULT_VALUES_2, "ZM_MULT_VALUES_2"},
        {ZM_ITER_HEAD_SHORT, "ZM_ITER_HEAD_SHORT"},
        {ZM_ITER_HEAD_FP_SHORT, "ZM_ITER_HEAD_FP_SHORT"},
        {ZM_ITER_HEAD_QP_LONG, "ZM_ITER_HEAD_QP_LONG"},
        {ZM_ITER_HEAD_LP_LONG, "ZM_ITER_HEAD_LP_LONG"},
        {ZM_ITER_HEAD_FP_LONG, "ZM_ITER_HEAD_FP_LONG"},
        {ZM_ITER_VALUES_SHORT, "ZM_ITER_VALUES_SHORT"},
        {ZM_ITER_VALUES_QP_LONG, "ZM_ITER_VALUES_QP_LONG"},
        {ZM_ITER_VALUES_LP_LONG, "ZM_ITER_VALUES_LP_LONG"},
        {ZM_X_TITLE_1, "ZM_X_TITLE_1"},
        {ZM_X_TITLE_2, "ZM_X_TITLE_2"},
        {ZM_X_TITLE_3, "ZM_X_TITLE_3"},
        {ZM_X_TITLE_4, "ZM_X_TITLE_4"},
        {ZM_X_TITLE_5, "ZM_X_TITLE_5"},
        {ZM_X_TITLE_6, "ZM_X_TITLE_6"},
        {ZM_X_VALUES_1, "ZM_X_VALUES_1"},
        {ZM_X_VALUES_2, "ZM_X_VALUES_2"},
        {ZM_X_VALUES_3, "ZM_X_VALUES_3"},
        {ZM_X_VALUES_4, "ZM_X_VALUES_4"},
        {ZM_X_VALUES_6, "ZM_X_VALUES_6"},
        {ZM_ITERATION_PROB, "ZM_ITERATION_PROB"},
        {ZM_STATUS, "ZM_STATUS"},
        {ZM_NOT_SATISFY, "ZM_NOT_SATISFY"},
        {ZM_ITER_FEASIBLE, "ZM_ITER_FEASIBLE"},
        {ZM_MOVED, "ZM_MOVED"},
        {ZM_REFACTOR, "ZM_REFACTOR"},
        {ZM_QP_VAR_HEAD, "ZM_QP_VAR_HEAD"},
        {ZM_QP_LCON_HEAD, "ZM_QP_LCON_HEAD"},
        {ZM_QP_NLCON_HEAD, "ZM_QP_NLCON_HEAD"},
        {ZM_FINAL_STATUS, "ZM_FINAL_STATUS"},
        {ZM_QP_V, "ZM_QP_V"},
        {ZM_QP_L, "ZM_QP_L"},
        {ZM_QP_N, "ZM_QP_N"},
        {ZM_NO_BOUND, "ZM_NO_BOUND"},
        {ZM_UP_BOUND, "ZM_UP_BOUND"},
        {ZM_LOW_BOUND, "ZM_LOW_BOUND"},
        {ZM_BOTH_BOUND, "ZM_BOTH_BOUND"},
        {ZM_EXIT_ITER, "ZM_EXIT_ITER"},
        {ZM_FEASIBLE, "ZM_FEASIBLE"},
        {ZM_OPT_SOLN, "ZM_OPT_SOLN"},
        {ZM_FINAL_OBJ, "ZM_FINAL_OBJ"},
        {ZM_MIN_SUMINF, "ZM_MIN_SUMINF"},
        {ZM_FINAL_SUMINF, "ZM_FINAL_SUMINF"},
        {ZM_OBJ_GRAD, "ZM_OBJ_GRAD"},
        {ZM_ALL_G_OBJ, "ZM_ALL_G_OBJ"},
        {ZM_SOME_G_OBJ, "ZM_SOME_G_OBJ"},
        {ZM_SOME_CONST_G_OBJ, "ZM_SOME_CONST_G_OBJ"},
        {ZM_ALL_CONST_G_OBJ, "ZM_ALL_CONST_G_OBJ"},
        {ZM_SIMPLE_CHECK, "ZM_SIMPLE_CHECK"},
        {ZM_WRONG_GRAD, "ZM_WRONG_GRAD"},
        {ZM_OK_GRAD, "ZM_OK_GRAD"},
        {ZM_SIMPLE_G_RES, "ZM_SIMPLE_G_RES"},
        {ZM_COMP_CHECK, "ZM_COMP_CHECK"},
        {ZM_OBJ_COMP_HEADINGS, "ZM_OBJ_COMP_HEADINGS"},
        {ZM_CON_COMP_HEADINGS, "ZM_CON_COMP_HEADINGS"},
        {ZM_COMP_VALS, "ZM_COMP_VALS"},
        {ZM_ASSUME_ZERO, "ZM_ASSUME_ZERO"},
        {ZM_ZERO_ELEMENT, "ZM_ZERO_ELEMENT"},
        {ZM_ZERO_ELEMENTS, "ZM_ZERO_ELEMENTS"},
        {ZM_ALL_OBJ_GOOD, "ZM_ALL_OBJ_GOOD"},
        {ZM_SOME_OBJ_WRONG, "ZM_SOME_OBJ_WRONG"},
        {ZM_SMALL_DERIV, "ZM_SMALL_DERIV"},
        {ZM_SIZE_ERROR, "ZM_SIZE_ERROR"},
        {ZM_CHANGE_DER_LEVEL, "ZM_CHANGE_DER_LEVEL"},
        {ZM_PARAM_TITLE, "ZM_PARAM_TITLE"},
        {ZM_NUM_VAR, "ZM_NUM_VAR"},
        {ZM_NUM_RESIDUALS, "ZM_NUM_RESIDUALS"},
        {ZM_MAX_LINE_STEP, "ZM_MAX_LINE_STEP"},
        {ZM_MINLIN, "ZM_MINLIN"},
        {ZM_MACH_PREC, "ZM_MACH_PREC"},
        {ZM_OPTIM_TOL, "ZM_OPTIM_TOL"},
        {ZM_LINESEARCH_TOL, "ZM_LINESEARCH_TOL"},
        {ZM_F_EST, "ZM_F_EST"},
        {ZM_F_PREC, "ZM_F_PREC"},
        {ZM_VERIFY_GRAD, "ZM_VERIFY_GRAD"},
        {ZM_MAX_ITER, "ZM_MAX_ITER"},
        {ZM_MAX_ITER_1, "ZM_MAX_ITER_1"},
        {ZM_PRINT_LEVEL, "ZM_PRINT_LEVEL"},
        {ZM_PRINT_GCHECK, "ZM_PRINT_GCHECK"},
        {ZM_OUTFILE, "ZM_OUTFILE"},
        {ZM_DEBUG, "ZM_DEBUG"},
        {ZM_STEP_MAX, "ZM_STEP_MAX"},
        {ZM_PRINT_ITER, "ZM_PRINT_ITER"},
        {ZM_DERIV_CHECK, "ZM_DERIV_CHECK"},
        {ZM_INIT_STATE, "ZM_INIT_STATE"},
        {ZM_LOCAL_SEARCH, "ZM_LOCAL_SEARCH"},
        {ZM_MEM_ALLOC, "ZM_MEM_ALLOC"},
        {ZM_S, "ZM_S"},
        {ZM_V, "ZM_V"},
        {ZM_DELTA, "ZM_DELTA"},
        {ZM_STATE, "ZM_STATE"},
        {ZM_HESL, "ZM_HESL"},
        {ZM_HESD, "ZM_HESD"},
        {ZM_NUM_LIN_CON, "ZM_NUM_LIN_CON"},
        {ZM_PROB, "ZM_PROB"},
        {ZM_START, "ZM_START"},
        {ZM_NUM_NONLIN_CON, "ZM_NUM_NONLIN_CON"},
        {ZM_INF_BOUND, "ZM_INF_BOUND"},
        {ZM_INF_STEP, "ZM_INF_STEP"},
        {ZM_RANK_TOL, "ZM_RANK_TOL"},
        {ZM_CRASH_TOL, "ZM_CRASH_TOL"},
        {ZM_FTOL, "ZM_FTOL"},
        {ZM_RESET_FTOL, "ZM_RESET_FTOL"},
        {ZM_FCHECK, "ZM_FCHECK"},
        {ZM_MAX_DF, "ZM_MAX_DF"},
        {ZM_HROWS, "ZM_HROWS"},
        {ZM_MAX_FREE, "ZM_MAX_FREE"},
        {ZM_MAX_ACTIVE, "ZM_MAX_ACTIVE"},
        {ZM_FMAX_ITER, "ZM_FMAX_ITER"},
        {ZM_AX, "ZM_AX"},
        {ZM_LAMBDA, "ZM_LAMBDA"},
        {ZM_SET_TEXT, "ZM_SET_TEXT"},
        {ZM_SET_DOUBLE, "ZM_SET_DOUBLE"},
        {ZM_SET_INT, "ZM_SET_INT"},
        {ZM_RESET_DEF, "ZM_RESET_DEF"},
        {ZM_RESET, "ZM_RESET"},
        {ZM_TEXT_VALID_RANGE, "ZM_TEXT_VALID_RANGE"},
        {ZM_SET_DOUBLE_MIN, "ZM_SET_DOUBLE_MIN"},
        {ZM_INTRO, "ZM_INTRO"},
    };
    // Fatal, unlike the checks in check_names: with a wrong row count the comparison that follows
    // would cover too little or blame the wrong rows, so the test stops here.
    ASSERT_EQ(std::size(e04), 183u);
    check_names(e04_print_messages, e04, std::size(e04));

    // Numbering starts again at 1 for this table, so a g13 constant is meaningful only as an index
    // into g13_print_messages. Both sets of constants live in one namespace, where ZM_DELTA and
    // ZM_CONST already belong to the e04 list; the g13 entries carry the _G13 suffix in their text
    // as well.
    const Named g13[] = {
        {ZM_ITC_S_D, "ZM_ITC_S_D"}, {ZM_PHI_SER, "ZM_PHI_SER"},
        {ZM_THETA_SER, "ZM_THETA_SER"}, {ZM_SPHI_SER, "ZM_SPHI_SER"},
        {ZM_STHETA_SER, "ZM_STHETA_SER"}, {ZM_OMEGA_SI_SER, "ZM_OMEGA_SI_SER"},
        {ZM_OMEGA_SER, "ZM_OMEGA_SER"}, {ZM_DELTA_SER, "ZM_DELTA_SER"},
        {ZM_CONST_SER, "ZM_CONST_SER"}, {ZM_PHI, "ZM_PHI"},
        {ZM_THETA, "ZM_THETA"}, {ZM_SPHI, "ZM_SPHI"},
        {ZM_STHETA, "ZM_STHETA"}, {ZM_OMEGA_SI, "ZM_OMEGA_SI"},
        {ZM_OMEGA, "ZM_OMEGA"}, {ZM_DELTA_G13, "ZM_DELTA_G13"},
        {ZM_CONST_G13, "ZM_CONST_G13"}, {ZM_REQ_WA, "ZM_REQ_WA"},
        {ZM_REQ_MWA, "ZM_REQ_MWA"}, {ZM_FUNCT_TITLE, "ZM_FUNCT_TITLE"},
        {ZM_NUM_NSERIES, "ZM_NUM_NSERIES"}, {ZM_CFIXED_G13BEC_VAL, "ZM_CFIXED_G13BEC_VAL"},
        {ZM_CFIXED_G13BJC_VAL, "ZM_CFIXED_G13BJC_VAL"}, {ZM_LIKELIHOOD, "ZM_LIKELIHOOD"},
        {ZM_G13BEC_ALPHA, "ZM_G13BEC_ALPHA"}, {ZM_G13BEC_BETA, "ZM_G13BEC_BETA"},
        {ZM_G13BEC_DELTA, "ZM_G13BEC_DELTA"}, {ZM_G13BEC_GAMMA, "ZM_G13BEC_GAMMA"},
        {ZM_G13BEC_PRINT_LEVEL, "ZM_G13BEC_PRINT_LEVEL"}, {ZM_G13BEC_OUTFILE, "ZM_G13BEC_OUTFILE"},
        {ZM_G13BEC_ITER, "ZM_G13BEC_ITER"}, {ZM_G13BEC_SOLN_TITLE, "ZM_G13BEC_SOLN_TITLE"},
        {ZM_G13BEC_SOLN, "ZM_G13BEC_SOLN"}, {ZM_G13BEC_RESD, "ZM_G13BEC_RESD"},
        {ZM_G13BEC_FUNCT_VAL, "ZM_G13BEC_FUNCT_VAL"}, {ZM_G13BEC_DF, "ZM_G13BEC_DF"},
    };
    // This count and the index 37 used further down move together: the last named message is 36,
    // and 37 is the slot right after it.
    ASSERT_EQ(std::size(g13), 36u);
    check_names(g13_print_messages, g13, std::size(g13));

    // Entry 0 belongs to no constant, since numbering starts at 1, and has nothing before its
    // colon. check_names never reaches it, so both tables have it compared separately.
    EXPECT_STREQ(zor::e04_print_messages[0], ": Dummy message for Chapter e04\n");
    EXPECT_STREQ(zor::g13_print_messages[0], ": Dummy message for Chapter g13\n");
    EXPECT_STREQ(zor::g13_print_messages[37], "");
}

// Texts that the reporting routines rely on character for character.
TEST(PrintMessages, TextsAsTheReportsPrintThem) {
    using namespace zor;
    // Pairs a message number with its complete raw entry, name prefix included.
    struct Case {
        int number;
        // Conversions are compared unexpanded, so a changed width or precision such as %12.4e
        // fails even if the kind of value stays the same. Blanks and line ends count too:
        // ZM_NUM_RESIDUALS ends in four blanks with no newline, while ZM_MAX_ITER ends its line.
        const char *text;
    } cases[] = {
        {ZM_END_LINE, "ZM_END_LINE: \n"},
        {ZM_ITER_HEADINGS,
         "ZM_ITER_HEADINGS: \n  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step\n"},
        {ZM_ITER_VALS, "ZM_ITER_VALS: %4ld %5ld  %12.4e %8.1e %8.1e     %9.1e      %9.1e\n"},
        {ZM_NUM_RESIDUALS, "ZM_NUM_RESIDUALS: Number of residuals...........%3ld    "},
        {ZM_MAX_ITER, "ZM_MAX_ITER:     max_iter................%9ld\n"},
        {ZM_ITER_VALS_QN_2, "ZM_ITER_VALS_QN_2: %5ld       %12.4e     %12.4e"},
        {ZM_ZERO_ELEMENT,
         "ZM_ZERO_ELEMENT: \n One zero assigned gradient element has been checked and\n"
         " confirmed as constant. Element is"},
        {ZM_WARNING, "ZM_WARNING: \nN.B. Warning state occured during solution.\n"},
        {ZM_INTRO,
         "ZM_INTRO: \nOptional parameter setting for %s.\n--------------------------------------\n\n"
         "Option file: %s\n\n"},
    };
    // STREQ compares characters; a plain EQ on two char pointers would compare addresses. The
    // number is printed on failure to identify the case.
    for (const auto &c : cases) EXPECT_STREQ(e04_print_messages[c.number], c.text) << c.number;
}

// Reports index into two texts after their names: the status letters of a
// bound status k at position 2k, and the two-character tags of the final
// table's states -2..4.
TEST(PrintMessages, StatusTextsIndexedAfterTheirNames) {
    // Adds 11, the length of the name, colon and blank, so that offset 0 is the first character
    // after them. This is valid only while the entry really starts with that prefix, which the
    // first test checks.
    const char *status = zor::e04_print_messages[zor::ZM_STATUS] + std::strlen("ZM_STATUS: ");
    // The position in this string is the status k: 0 is a blank, 1 is L, 2 is U, 3 is E, 4 is F
    // and 5 is A.
    const char letters[] = " LUEFA";
    // For k = 3 the character read is at offset 6 and must be E. The largest offset is 10, so the
    // text after the name needs at least 11 characters; the characters at odd offsets are not
    // compared.
    for (int k = 0; k <= 5; ++k) EXPECT_EQ(status[2 * k], letters[k]) << k;

    const char *tags = zor::e04_print_messages[zor::ZM_FINAL_STATUS] + std::strlen("ZM_FINAL_STATUS: ");
    // Ordered by state from -2 up, so the tag of state c is at index c + 2: "--" for -2, "FR" for
    // 0, "TF" for 4.
    const char *want[] = {"--", "++", "FR", "LL", "UL", "EQ", "TF"};
    // Adding 2 moves the lowest state to offset 0, and each tag takes two characters: state 0
    // reads offsets 4 and 5, state 4 reads 12 and 13. The tags have no separator or terminator
    // between them, hence the string built with an explicit length of 2.
    for (int c = -2; c <= 4; ++c) EXPECT_EQ(std::string(tags + 2 * (c + 2), 2), want[c + 2]) << c;
}

// Turns one letter of a signature into an argument of that type, for use with check_format. Any
// letter other than i or r gives a string, so a mistyped letter is treated as s rather than
// rejected.
zor::FormatArg sample(char kind) {
    // Written as Integer{1} so that the argument has the library's Integer type whatever type a
    // bare literal 1 would have.
    if (kind == 'i') return zor::format_arg(Integer{1});
    if (kind == 'r') return zor::format_arg(1.0);
    return zor::format_arg("s");
}

// Each entry with conversions takes the values its reporting routine passes
// (i an Integer, r a real, s a string), in order; every other entry is
// printed by number and holds no conversion at all.
TEST(PrintMessages, ConversionsMatchTheValuesReportsPass) {
    using namespace zor;
    // Describes the argument list of one entry, independently of the table, so that a change to
    // either side alone shows up as a mismatch.
    struct Signature {
        int number;
        // One letter per argument, left to right. ZM_ITER_VALS has "iirrrrr" because its text
        // holds two %ld conversions followed by five %e ones, seven arguments in all.
        const char *kinds;
    } sigs[] = {
        {ZM_OPT_RES, "s"},
        {ZM_INIT_ITER_VALS, "iirrr"},
        {ZM_INIT_ITER_VALS_LSQ_1, "iirrri"},
        {ZM_INIT_ITER_VALS_QN_1, "iirrrr"},
        {ZM_ITER_VALS, "iirrrrr"},
        {ZM_ITER_VALS_LSQ_1, "iirrrrri"},
        {ZM_ITER_VALS_LSQ_2, "rrr"},
        {ZM_ITER_VALS_QN_1, "iirrrrrr"},
        {ZM_ITER_VALS_QN_2, "irr"},
        {ZM_EXIT_ITER_NUM, "ii"},
        {ZM_SOLN_VALS, "irr"},
        {ZM_SSQ_SOLN_VALS, "rrr"},
        {ZM_1_D_VAL, "r"},
        {ZM_OBJ_VALUE, "r"},
        {ZM_SSQ_VALUE, "r"},
        {ZM_MULT_VALUES_1, "sss"},
        {ZM_MULT_VALUES_2, "ss"},
        {ZM_ITER_VALUES_SHORT, "iisisririiiir"},
        {ZM_ITER_VALUES_QP_LONG, "iisisririiiirsrss"},
        {ZM_ITER_VALUES_LP_LONG, "iisisririiiirsr"},
        {ZM_X_VALUES_1, "issss"},
        {ZM_X_VALUES_2, "isss"},
        {ZM_X_VALUES_3, "iss"},
        {ZM_X_VALUES_4, "is"},
        {ZM_X_VALUES_6, "iss"},
        {ZM_ITERATION_PROB, "si"},
        {ZM_ITER_FEASIBLE, "i"},
        {ZM_MOVED, "ii"},
        {ZM_REFACTOR, "ri"},
        {ZM_NO_BOUND, "isrrr"},
        {ZM_UP_BOUND, "isrrrr"},
        {ZM_LOW_BOUND, "isrrrr"},
        {ZM_BOTH_BOUND, "isrrrrr"},
        {ZM_EXIT_ITER, "i"},
        {ZM_OPT_SOLN, "s"},
        {ZM_FINAL_OBJ, "sr"},
        {ZM_MIN_SUMINF, "r"},
        {ZM_FINAL_SUMINF, "r"},
        {ZM_SOME_G_OBJ, "iii"},
        {ZM_SOME_CONST_G_OBJ, "i"},
        {ZM_SIMPLE_G_RES, "rr"},
        {ZM_COMP_VALS, "irrrrsis"},
        {ZM_ASSUME_ZERO, "ir"},
        {ZM_ZERO_ELEMENTS, "i"},
        {ZM_ALL_OBJ_GOOD, "iiii"},
        {ZM_SOME_OBJ_WRONG, "iiii"},
        {ZM_SMALL_DERIV, "ii"},
        {ZM_SIZE_ERROR, "ri"},
        {ZM_CHANGE_DER_LEVEL, "s"},
        {ZM_PARAM_TITLE, "s"},
        {ZM_NUM_VAR, "i"},
        {ZM_NUM_RESIDUALS, "i"},
        {ZM_MAX_LINE_STEP, "r"},
        {ZM_MINLIN, "s"},
        {ZM_MACH_PREC, "r"},
        {ZM_OPTIM_TOL, "r"},
        {ZM_LINESEARCH_TOL, "r"},
        {ZM_F_EST, "r"},
        {ZM_F_PREC, "r"},
        {ZM_VERIFY_GRAD, "s"},
        {ZM_MAX_ITER, "i"},
        {ZM_MAX_ITER_1, "i"},
        {ZM_PRINT_LEVEL, "s"},
        {ZM_PRINT_GCHECK, "s"},
        {ZM_OUTFILE, "s"},
        {ZM_DEBUG, "si"},
        {ZM_STEP_MAX, "r"},
        {ZM_PRINT_ITER, "i"},
        {ZM_DERIV_CHECK, "s"},
        {ZM_INIT_STATE, "s"},
        {ZM_LOCAL_SEARCH, "s"},
        {ZM_S, "s"},
        {ZM_V, "si"},
        {ZM_DELTA, "s"},
        {ZM_STATE, "s"},
        {ZM_HESL, "s"},
        {ZM_HESD, "s"},
        {ZM_NUM_LIN_CON, "i"},
        {ZM_PROB, "s"},
        {ZM_START, "s"},
        {ZM_NUM_NONLIN_CON, "i"},
        {ZM_INF_BOUND, "r"},
        {ZM_INF_STEP, "r"},
        {ZM_RANK_TOL, "r"},
        {ZM_CRASH_TOL, "r"},
        {ZM_FTOL, "r"},
        {ZM_RESET_FTOL, "i"},
        {ZM_FCHECK, "i"},
        {ZM_MAX_DF, "i"},
        {ZM_HROWS, "i"},
        {ZM_MAX_FREE, "i"},
        {ZM_MAX_ACTIVE, "i"},
        {ZM_FMAX_ITER, "i"},
        {ZM_AX, "s"},
        {ZM_LAMBDA, "s"},
        {ZM_SET_TEXT, "ss"},
        {ZM_SET_DOUBLE, "sr"},
        {ZM_SET_INT, "si"},
        {ZM_RESET_DEF, "s"},
        {ZM_RESET, "ss"},
        {ZM_TEXT_VALID_RANGE, "ss"},
        {ZM_SET_DOUBLE_MIN, "sr"},
        {ZM_INTRO, "ss"},
    };
    // Records which entries have a signature, indexed by message number with slot 0 included, so
    // that the last loop can pick out the rest. Indexing is unchecked, so each number listed above
    // must be below the count.
    std::vector<bool> formatted(kE04PrintMessageCount, false);
    for (const auto &s : sigs) {
        formatted[s.number] = true;
        // Built afresh for each signature, so the number of arguments passed on is exactly the
        // number of letters in it.
        std::vector<FormatArg> args;
        for (const char *k = s.kinds; *k != '\0'; ++k) args.push_back(sample(*k));
        // Compares the conversions in the entry with the arguments, in order and number. A null
        // result means they agree; otherwise it points to a text giving the reason.
        const char *why = check_format(e04_print_messages[s.number], args.data(), args.size());
        // The streamed message is evaluated only when the expectation fails, so why is not printed
        // while it is null.
        EXPECT_EQ(why, nullptr) << e04_print_messages[s.number] << ": " << why;
    }
    // Starts at 0, so the dummy entry is held to the same rule as the messages without a
    // signature.
    for (int k = 0; k < kE04PrintMessageCount; ++k) {
        if (formatted[k]) continue;
        // Looks for the bare percent sign, so even an escaped %% fails. A message that gains a
        // conversion fails here until it is given a row in sigs.
        EXPECT_EQ(std::strchr(e04_print_messages[k], '%'), nullptr) << k;
    }
}

}  // namespace
