// The printed results of a gradient check, compared byte for byte with
// reports written out by hand from the message texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/alloc.h"
#include "optim/unconstrained/gradient_check.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"

namespace {

// Binary mode keeps the newline bytes as written, which a byte-for-byte comparison needs. A file
// that cannot be opened gives an empty string, so a missing report shows as a mismatch with the
// expected text, and an expected empty text also passes when no file was created.
std::string read_all(const char *name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tests that compare a report from its first byte put this in front of their expected text; the
// others look only for a fragment or the tail.
const char kHead[] =
    "\n\nVerification of the objective gradients.\n----------------------------------------\n";

// A check state of n variables (and ncnln constraints) filled by each test,
// the report channel of a file in a fresh directory, and the point.
struct Report {
    // Declared first, so the directory is entered before any other member exists and left after
    // all of them are destroyed. The relative names report.txt and ZorDebug_file depend on it.
    zor::test::WorkInTempDir dir{"zor_gcreport"};
    Integer n, ncnln;
    Zor_GradCheckState st{};
    Zor_GradCheckHeader header;
    Zor_PrintFile file{};
    // The Jacobian is stored row by row, one row of n values per constraint, and print() passes n
    // as the row stride.
    std::vector<double> x, g, cjac;

    // Both column ranges in the header start as 1 to n, so a test that wants a partial element
    // check narrows them afterwards.
    explicit Report(Integer n_, Zor_VerifyGrad level, Integer ncnln_ = 0) : n(n_), ncnln(ncnln_), x(n_), g(n_) {
        header = Zor_GradCheckHeader{level, 1, n_, 1, n_, 0};
        EXPECT_EQ(zor::optim::e04xa_alloc_check_state(n, ncnln, &st), 1);
        // Allocation leaves this flag 0, which would print the "seems to be incorrect" verdict.
        // Tests of a failing gradient set it back to FALSE.
        st.obj_ok = TRUE;
        std::strcpy(file.name, "report.txt");
        file.chapter = "E04";
        // The cast makes the product a size_t computation. Without constraints the array is empty,
        // and print() then passes a null pointer for it.
        cjac.assign(static_cast<std::size_t>(ncnln) * n, 0.0);
    }
    ~Report() { e04xcp(&st); }

    // Columns count from 1 as in the printed report, while the records count from 0: rec(3) is
    // f_comp[2].
    Zor_GradCheckComponent &rec(Integer col) { return st.f_comp[col - 1]; }
    // A checked record: ok, or bad with a comment.
    void checked(Integer col, bool ok, const char *comment = "", double rel_err = 0.0) {
        // The numbers are fixed so that a row can be written by hand: dx prints as 1.00e-07 and
        // fd_approx as 2.00000010e+00. Nothing here derives rel_err from g and fd_approx, so a
        // test may choose an error that does not match them.
        Zor_GradCheckComponent &c = rec(col);
        c.checked = TRUE;
        c.ok = ok ? TRUE : FALSE;
        c.itns = 1;
        c.dx = 1e-7;
        c.fd_approx = 2.0000001;
        c.rel_err = rel_err;
        std::strcpy(c.comment, comment);
    }
    // Marks a zero element confirmed as constant. checked() has to run first because it sets itns
    // to 1, which is then replaced by 3.
    void zero(Integer col) {
        checked(col, true, "Constant?");
        rec(col).const_zero = TRUE;
        rec(col).itns = 3;
    }
    // Writes the report through e04xap and reads the file back. Output that goes to ZorDebug_file
    // is not in the returned text, so tests read that file separately, after this call.
    std::string print() {
        e04xap(header, n, x.data(), g.data(), ncnln, ncnln > 0 ? cjac.data() : nullptr, n, &st, &file);
        EXPECT_EQ(file.error, 0);
        return read_all("report.txt");
    }
};

// One value is positive and one negative, so the expected lines also fix the blank that stands in
// for a minus sign: both numbers end in the same column.
TEST(GradientCheckReport, SimpleCheckOfACompleteGradient) {
    Report r(3, Zor_SimpleCheck);
    r.st.obj_dir_deriv = 1.25;
    r.st.obj_fd_approx = -0.0012345678912;
    EXPECT_EQ(r.print(), std::string(kHead) +
                             "\nAll objective gradient elements have been set.\n"
                             "\nSimple Check:\n"
                             "\nThe objective gradient seems to be ok.\n"
                             "Directional derivative of the objective     1.25000000e+00\n"
                             "Difference approximation                   -1.23456789e-03\n");
    // With no constraints and no unset elements there is nothing for the trace file, so it must
    // not even be created.
    EXPECT_FALSE(std::ifstream("ZorDebug_file").good());
}

// Column 3 is a confirmed zero: it has no row in the table and is named in the sentence below it,
// yet it still counts among the 4 assigned elements. Only column 2 is bad, and its 0.5 is the
// largest error.
TEST(GradientCheckReport, OneConfirmedZeroContinuesItsLine) {
    Report r(4, Zor_CheckObj);
    r.st.obj_ok = FALSE;
    r.x = {0.5, -2.0, 0.0, 1e3};
    r.g = {2.0, 3.5, 0.0, -4.0};
    r.checked(1, true);
    r.checked(2, false, "Too nonlinear?", 0.5);
    r.zero(3);
    r.checked(4, true, "", 1e-9);
    EXPECT_EQ(r.print(), std::string(kHead) +
                             "\nAll objective gradient elements have been set.\n"
                             "\nSimple Check:\n"
                             "\nXXX The objective gradient seems to be incorrect.\n"
                             "Directional derivative of the objective     0.00000000e+00\n"
                             "Difference approximation                    0.00000000e+00\n"
                             "\n\nComponent-wise check:\n"
                             "\n   i     x[i]       dx[i]         g[i]       Difference approxn.   Itns.\n"
                             "   1   5.00e-01   1.00e-07   2.00000000e+00   2.00000010e+00 OK     1 \n"
                             "   2  -2.00e+00   1.00e-07   3.50000000e+00   2.00000010e+00 BAD?   1 Too nonlinear?\n"
                             "   4   1.00e+03   1.00e-07  -4.00000000e+00   2.00000010e+00 OK     1 \n"
                             "\n One zero assigned gradient element has been checked and\n"
                             " confirmed as constant. Element is  3.\n"
                             "\n XXX There seem to be 1 incorrect objective gradient elements out of\n"
                             "the 4 assigned set in columns 1 through 4.\n"
                             "\n The largest relative error was 5.00e-01 in element 2  \n");
}

// Each entry with its comma takes 4 characters, so entry 18 starts at offset 68 and ends the first
// line. Entry 19 starts at 73, after the newline, and entry 30 at 117, short of the next limit of
// 138, so no second break comes.
TEST(GradientCheckReport, ThirtyZerosBreakTheirLine) {
    Report r(30, Zor_CheckObj);
    for (Integer j = 1; j <= 30; ++j) r.zero(j);
    const std::string text = r.print();
    const std::string tail =
        "\n The 30 zero assigned gradient elements have been checked and\n"
        " confirmed as constants. Elements are:\n"
        "  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15, 16, 17, 18,\n"
        " 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30.\n"
        "\n 30 objective gradient elements out of the 30 assigned,\n"
        " set in columns 1 through 30, seem to be ok.\n"
        "\n The largest relative error was 0.00e+00 in element 1  \n";
    // If the text were shorter, the unsigned subtraction below would wrap and substr would throw
    // instead of giving a readable failure.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // No rows for confirmed zeros.
    EXPECT_EQ(text.find(" OK "), std::string::npos);
}

TEST(GradientCheckReport, LongZeroListIsWrittenInFull) {
    // 400 zeros need about 1800 characters: more than one message holds.
    const Integer n = 400;
    Report r(n, Zor_CheckObj);
    for (Integer j = 1; j <= n; ++j) r.zero(j);
    const std::string text = r.print();
    // The list by the line rule: an entry starting at or after 68, 138, ...
    // of the list ends its line.
    std::string list;
    // Offsets count from the start of the whole list, newlines included, not from the start of
    // each line. Entry 18 starts at 68 and moves the limit to 138; entry 36 starts at 141 and
    // moves it to 208.
    long next = 68;
    for (Integer j = 1; j <= n; ++j) {
        const long start = static_cast<long>(list.size());
        char entry[16];
        // The width of 2 pads single digits only, so entries from 100 on are one character longer
        // and fewer fit on a line.
        std::snprintf(entry, sizeof entry, " %2d", j);
        list += entry;
        if (j == n) {
            // The last entry takes the full stop whatever its offset, so this test comes before
            // the one for a line break.
            list += ".\n";
        } else if (start >= next) {
            list += ",\n";
            next += 70;
        } else {
            list += ",";
        }
    }
    // Guards the purpose of the test: a shorter list would not show whether long output is cut.
    ASSERT_GT(list.size(), 1000u);
    const std::string head = "Elements are:\n";
    const std::size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + head.size(), list.size()), list);
    // Six characters are a newline, a blank, 400 and a blank: the summary must follow directly,
    // with nothing lost or repeated after the list.
    EXPECT_EQ(text.substr(at + head.size() + list.size(), 6), "\n 400 ");
    // Lines of the list stay within the width the rule gives.
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 76u);
}

// The comments go to the bad columns 2 and 3, where an empty one stands for no diagnosis; expect
// is a fragment of the report, not all of it.
struct SummaryCase {
    const char *name;
    const char *comment2, *comment3;
    const char *expect;
};

// The milder "may be incorrect" wording is expected when both bad elements carry "Small
// derivative?". One element with another comment, or with none, is enough for the XXX message.
TEST(GradientCheckReport, SummaryOfBadElements) {
    const SummaryCase cases[] = {
        {"all small", "Small derivative?", "Small derivative?",
         "\n 2 objective gradient elements out of the 3 assigned may be incorrect.\n"
         " However, if the derivatives are small the finite difference approximations\n"
         " could be in error. The check should be repeated using a different\n"
         " starting point.\n"},
        {"one not small", "Small derivative?", "Too nonlinear?",
         "\n XXX There seem to be 2 incorrect objective gradient elements out of\n"
         "the 3 assigned set in columns 1 through 3.\n"},
        {"no diagnosis", "Small derivative?", "",
         "\n XXX There seem to be 2 incorrect objective gradient elements out of\n"
         "the 3 assigned set in columns 1 through 3.\n"},
    };
    for (const SummaryCase &c : cases) {
        SCOPED_TRACE(c.name);
        Report r(3, Zor_CheckObj);
        r.checked(1, true);
        r.checked(2, false, c.comment2, 0.25);
        r.checked(3, false, c.comment3, 0.25);
        const std::string text = r.print();
        EXPECT_NE(text.find(c.expect), std::string::npos) << text;
        // Equal errors: the first column of the largest one.
        EXPECT_NE(text.find("was 2.50e-01 in element 2  \n"), std::string::npos);
    }
}

// Counts follow the range, not n: columns 2 to 3 give 2 assigned elements out of 5. Column 1 holds
// a bad record with error 0.9, which would spoil the summary if the range were ignored.
TEST(GradientCheckReport, ColumnRangeOfTheElementCheck) {
    Report r(5, Zor_CheckObj);
    r.header.obj_start = 2;
    r.header.obj_stop = 3;
    r.checked(1, false, "", 0.9);  // outside the range: not shown
    r.checked(2, true);
    r.checked(3, true);
    const std::string text = r.print();
    EXPECT_EQ(text.find("\n   1 "), std::string::npos);
    EXPECT_NE(text.find("\n   2 "), std::string::npos);
    EXPECT_NE(text.find("\n   3 "), std::string::npos);
    EXPECT_NE(text.find("\n 2 objective gradient elements out of the 2 assigned,\n"
                        " set in columns 2 through 3, seem to be ok.\n"),
              std::string::npos);
}

TEST(GradientCheckReport, EstimatedAndConstantElements) {
    Report r(3, Zor_SimpleCheck);
    r.st.n_obj_const = 1;
    r.st.deriv_level_in = 2;
    r.st.deriv_level = 3;
    const std::string text = r.print();
    // Cuts the text before the simple check, so only the messages on missing elements and the
    // level are compared.
    EXPECT_EQ(text.substr(0, text.find("\nSimple")),
              std::string(kHead) +
                  "\n1 missing objective gradient elements assigned as constant elements.\n"
                  "\nAll missing objective gradient elements found and assigned to be constants.\n"
                  "Derivative level changed to 3.\n");
}

TEST(GradientCheckReport, IntervalTableOfEstimatedElements) {
    Report r(2, Zor_SimpleCheck);
    r.x = {0.25, -1.5};
    r.st.n_obj_unset = 1;
    r.st.deriv_level = 0;
    r.checked(1, true);
    // Index 1 is column 2, printed as j = 2. Column 1 has a checked record and gets no row in the
    // table.
    r.st.intervals[1] = Zor_FdInterval{1e-7, 1e-5, 2e-9};
    const std::string text = r.print();
    EXPECT_NE(text.find("\nThe user sets 1 out of 2 objective gradient elements.\n"
                        "Each iteration 1 gradient elements will be estimated numerically.\n"),
              std::string::npos);
    EXPECT_EQ(read_all("ZorDebug_file"),
              "\nFinite difference intervals:\n"
              "    j     x[j]       Forward dx[j]    Central dx[j]    Error est.\n"
              "    2  -1.50e+00     1.000000e-07     1.000000e-05     2.000000e-09\n");
}

// Levels 1 and 3 are announced; 0, -1 and 4 must print nothing. The printing function is called
// directly, so no check state is needed.
TEST(GradientCheckReport, DerivativeLevelMessage) {
    const struct {
        Integer level;
        const char *expect;
    } cases[] = {{3, "Derivative level changed to 3.\n"}, {1, "Derivative level changed to 1.\n"},
                 {0, ""}, {-1, ""}, {4, ""}};
    for (const auto &c : cases) {
        // A new directory for each level, so text from the previous case cannot be read as this
        // one's.
        zor::test::WorkInTempDir dir("zor_gcreport");
        Zor_PrintFile file{};
        std::strcpy(file.name, "report.txt");
        file.chapter = "E04";
        zor::optim::e04xap_print_deriv_level(&file, c.level);
        EXPECT_EQ(read_all("report.txt"), c.expect) << c.level;
    }
}

// The verdicts and tables of the constraints are read from ZorDebug_file, while the list of
// confirmed zeros ends the ordinary report.
TEST(GradientCheckReport, ConstraintPartGoesToTheTraceFile) {
    Report r(2, Zor_CheckObjCon, 2);
    r.x = {0.5, 2.0};
    r.cjac = {3.0, 0.0, -1.0, 4.0};
    r.st.jac_ncols = 2;
    r.st.jac_ok = TRUE;
    r.st.jac_max_err = 1e-9;
    // Stored from 0 and printed from 1: row 1 appears as element 2.
    r.st.jac_max_row = 1;
    // Takes row and column from 0. A good element gets an estimate equal to its Jacobian value, a
    // bad one is off by 1, so element (1, 0) with value -1 prints the estimate 0.
    auto set = [&](Integer i, Integer j, bool ok, bool zero, double err) {
        Zor_GradCheckComponent &c = r.st.jac_comp[i * 2 + j];
        c.checked = TRUE;
        c.ok = ok ? TRUE : FALSE;
        c.const_zero = zero ? TRUE : FALSE;
        c.dx = 1e-7;
        c.fd_approx = r.cjac[i * 2 + j] + (ok ? 0.0 : 1.0);
        c.itns = 2;
        c.rel_err = err;
        std::strcpy(c.comment, zero ? "Constant?" : ok ? "" : "Linear or odd?");
    };
    set(0, 0, true, false, 0.0);
    set(0, 1, true, true, 0.0);
    set(1, 0, false, false, 0.5);
    set(1, 1, true, true, 0.0);
    const std::string report = r.print();
    EXPECT_EQ(read_all("ZorDebug_file"),
              "\n\nVerification of the constraint gradients.\n"
              "-----------------------------------------\n"
              "Simple Check:\n"
              "\nThe Jacobian seems to be ok.\n"
              "\n The largest relative error was 1.00e-09 in element 2  \n"
              "\n\nComponent wise check:\n"
              "\nContraint 1  Elem.   x[j]       dx[j]        Jacobian value         Difference approxn.   Itns.\n"
              "   1   5.00e-01   1.00e-07    3.00000000e+00     3.00000000e+00 OK     2\n"
              "\nContraint 2  Elem.   x[j]       dx[j]        Jacobian value         Difference approxn.   Itns.\n"
              "   1   5.00e-01   1.00e-07   -1.00000000e+00     0.00000000e+00 BAD?   2 Linear or odd?\n"
              "\nXXX There seem to be 1 incorrect Jacobian elements out"
              "\n    of the 4 set in cols 1 through 2.\n"
              "\n The largest relative error was 5.00e-01 in row 2 column 1\n"
              "\n All Jacobian elements have been set.\n"
              "\nAll missing Jacobian elements are constants,\n");
    // Zeros are listed as row and column pairs counted from 1: (0, 1) becomes "1, 2" and (1, 1)
    // becomes "2, 2". The flag decides, not the value: element (1, 1) is listed although cjac
    // holds 4 there.
    const std::string tail =
        "\n The 2 zero assigned gradient elements have been checked and\n"
        " confirmed as constants. Elements are:\n"
        "  1, 2,  2, 2.\n";
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST(GradientCheckReport, ConstraintCountsOfUnsetElements) {
    Report r(3, Zor_SimpleCheck, 2);
    // No column is complete, so the expected text has the "Every column contains" line in place of
    // a simple check verdict.
    r.st.jac_ncols = 0;
    r.st.n_jac_unset = 1;
    // The count of elements set by the user is what remains of 2 x 3 = 6 after 1 unset and 3
    // constant ones: 2.
    r.st.n_jac_const = 3;  // 2 of the 6 set: fewer than n, so the interval table follows
    r.st.deriv_level = 1;
    r.st.deriv_level_in = 1;
    // The returned report is not needed here; the call is made for the trace file it writes and
    // still checks the file's error field.
    r.print();
    EXPECT_EQ(read_all("ZorDebug_file"),
              "\n\nVerification of the constraint gradients.\n"
              "-----------------------------------------\n"
              "\n Every column contains a constant or missing element.\n"
              "\n The user sets   2 out of   6 Jacobian elements.\n"
              " Each iteration   4 Jacobian elements will be estimated numerically.\n"
              "\n    3 constant constraint gradient elements assigned.\n"
              "\nFinite difference intervals:\n"
              "    j     x[j]       Forward dx[j]    Central dx[j]    Error est.\n"
              "    1   0.00e+00     0.000000e+00     0.000000e+00     0.000000e+00\n"
              "    2   0.00e+00     0.000000e+00     0.000000e+00     0.000000e+00\n"
              "    3   0.00e+00     0.000000e+00     0.000000e+00     0.000000e+00\n");
}

}  // namespace
