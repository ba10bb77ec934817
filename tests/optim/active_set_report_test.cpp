// The final report of the linear and quadratic programming solvers: the
// multipliers in lambda and the final table with its summary, byte for
// byte, through a report file and through the caller's print function.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

// Each case builds a Report, adjusts its fields, lets run pass them to e04mfk, and then checks
// lambda, the text of report.r or the state handed to a print function. The expected text comes
// from table plus a summary chosen by outcome, so the default data in Report and the literals in
// table must change together. The print function is a plain function pointer and leaves what it
// saw in globals, which the test reads after the call.
constexpr double kInf = 1e20;

using zor::test::fmt;
using zor::test::read_file;

// Two variables and two general constraints, one of each bound form: x1 in
// [0, 4] fixed at its lower bound, x2 >= -1 free, row 1 <= 3 in the working
// set at its upper bound, row 2 free of bounds.
struct Report {
    Integer n = 2, nclin = 2, nctotl = 4, nactiv = 1, nfree = 1;
    // kx lists the nfree free variables first and the fixed ones after them, all counted from 1:
    // here x2 is free and x1 fixed. kactiv names the rows in the working set, of which the first
    // nactiv entries count.
    std::vector<Integer> state{1, 0, 2, 0}, kactiv{1, 0}, kx{2, 1};
    std::vector<double> x{0.0, 2.5}, ax{3.0, -2.5};
    std::vector<double> bl{0.0, -1.0, -kInf, -kInf}, bu{4.0, kInf, 3.0, kInf};
    // mult holds the working rows' multipliers first, then those of the fixed variables. lambda
    // starts at 9.0 so that an entry left unwritten shows up where 0.0 is expected.
    std::vector<double> mult{-1.5, 0.75}, lambda = std::vector<double>(4, 9.0);
    Zor_E04_Options o{};
    Zor_PrintFile file{};
    Zor_Comm comm{};
    Report() {
        // Called before the assignments below, so that they stand whatever it writes to the
        // record.
        e04xxc(&o);
        o.print_level = Zor_Soln;
        o.print_fun = nullptr;
        o.iter = 7;
        o.prob = Zor_LP;
        std::strcpy(file.name, "report.r");
        file.chapter = "E04";
    }
    // Reads the fields at the time of the call, so a test may resize or replace the vectors first,
    // as long as the counts still match them.
    void run(Integer outcome, const char *prob, double objf, Integer numinf) {
        e04mfk(outcome, prob, objf, numinf, nfree, n, nclin, nctotl, kInf, nactiv, state.data(),
               kactiv.data(), kx.data(), ax.data(), bl.data(), bu.data(), lambda.data(),
               mult.data(), x.data(), &o, &file, &comm);
    }
};

std::string table(const Report &r) {
    std::string t = "\nFinal solution:\n"
                    "\n   Varbl State    Value     Lower Bound  Upper Bound    Lagr Mult    Residual\n\n";
    t += " V " + fmt("%3ld    %.2s %13.5e %12.4e %12.4e  %11.3e %11.3e\n", 1L, "LL", 0.0, 0.0, 4.0, 0.75, 0.0);
    // The residual is the distance to the nearer bound: 2.5 - (-1.0) = 3.5. The multiplier of a
    // free variable is 0.
    t += " V " + fmt("%3ld    %.2s %13.5e %12.4e      None     %11.3e %11.3e\n", 2L, "FR", 2.5, -1.0, 0.0, 3.5);
    t += "\n   LCon  State    Value     Lower Bound  Upper Bound    Lagr Mult    Residual\n\n";
    t += " L " + fmt("%3ld    %.2s %13.5e     None     %12.4e  %11.3e %11.3e\n", 1L, "UL", 3.0, 3.0, -1.5, 0.0);
    // Both bounds infinite: the smaller-magnitude difference.
    t += " L " + fmt("%3ld    %.2s %13.5e     None          None     %11.3e %11.3e\n", 2L, "FR", -2.5, 0.0,
                     -2.5 - (-kInf));  // equal magnitudes: value - bl
    (void)r;
    return t;
}

TEST(FinalReport, MultipliersOfTheFinalWorkingSet) {
    const zor::test::WorkInTempDir dir("zor_final_report");
    Report r;
    r.o.print_level = Zor_NoPrint;
    r.run(1, "LP", 1.0, 0);
    // mult[0] = -1.5 belongs to row kactiv[0] = 1 and lands at n + 0 = 2; mult[1] = 0.75 belongs
    // to variable kx[nfree] = 1 and lands at 0. This happens even with printing off.
    EXPECT_EQ(r.lambda, (std::vector<double>{0.75, 0.0, -1.5, 0.0}));
    EXPECT_FALSE(std::ifstream("report.r").good());
    EXPECT_EQ(r.comm.sol_prt, FALSE);
}

TEST(FinalReport, TableAndSummaryByOutcome) {
    struct Case {
        Integer outcome;
        const char *prob;
        Zor_QPProblem kind;
        Integer numinf;
        std::string summary;
    };
    const std::string iters = "\nExit after 7 iterations.\n";
    // The value -12.5 is passed every time; outcome and numinf decide whether it appears as an
    // objective, as a sum of infeasibilities or not at all. The two rows with outcome 6 show the
    // last two.
    const std::vector<Case> cases{
        {0, "FP", Zor_FP, 0, iters + "\nFeasible point found.\n"},
        {1, "LP", Zor_LP, 0, iters + "\nOptimal LP solution found.\n" + fmt("\nFinal %s objective value = %15.7e\n\n", "LP", -12.5)},
        {2, "QP", Zor_QP2, 0, iters + fmt("\nFinal %s objective value = %15.7e\n\n", "QP", -12.5)},
        {4, "LP", Zor_LP, 0, iters + fmt("\nFinal %s objective value = %15.7e\n\n", "LP", -12.5)},
        {5, "LP", Zor_LP, 2, iters + fmt("\nMinimum sum of infeasibilities = %15.7e\n", -12.5)},
        {6, "LP", Zor_LP, 2, iters + fmt("\nFinal sum of infeasibilities = %15.7e\n", -12.5)},
        {6, "FP", Zor_FP, 0, iters},
        {7, "QP", Zor_QP2, 0, iters},
    };
    for (const Case &c : cases) {
        const zor::test::WorkInTempDir dir("zor_final_report");
        Report r;
        r.o.prob = c.kind;
        r.run(c.outcome, c.prob, -12.5, c.numinf);
        EXPECT_EQ(read_file("report.r"), table(r) + c.summary) << "outcome " << c.outcome;
        EXPECT_EQ(r.file.error, 0);
    }
}

TEST(FinalReport, IterationLevelsPrintNothing) {
    for (const Zor_PrintLevel level : {Zor_NoPrint, Zor_Iter, Zor_Iter_Long}) {
        const zor::test::WorkInTempDir dir("zor_final_report");
        Report r;
        r.o.print_level = level;
        r.run(1, "LP", 0.0, 0);
        EXPECT_FALSE(std::ifstream("report.r").good());
    }
    // The counterpart of the loop: a level that includes the solution does create the file.
    const zor::test::WorkInTempDir dir("zor_final_report");
    Report r;
    r.o.print_level = Zor_Soln_Iter_Full;
    r.run(1, "LP", 0.0, 0);
    EXPECT_TRUE(std::ifstream("report.r").good());
}

// A copy of the struct, whose pointers still refer to the Report's vectors and are valid only
// while that Report lives.
Zor_MonitorState g_seen;
Zor_Boolean g_sol_prt;
int g_calls;

void monitor(const Zor_MonitorState *st, Zor_Comm *comm) {
    g_seen = *st;
    // Captured during the call, since the flag is expected to be FALSE again once e04mfk returns.
    g_sol_prt = comm->sol_prt;
    ++g_calls;
}

TEST(FinalReport, PrintFunctionReceivesTheFinalState) {
    const zor::test::WorkInTempDir dir("zor_final_report");
    Report r;
    r.o.print_fun = monitor;
    g_calls = 0;
    r.run(4, "LP", -3.25, 0);
    ASSERT_EQ(g_calls, 1);
    EXPECT_EQ(g_sol_prt, TRUE);
    EXPECT_EQ(r.comm.sol_prt, FALSE);
    EXPECT_EQ(g_seen.endstate, 4);
    EXPECT_EQ(g_seen.n, 2);
    EXPECT_EQ(g_seen.nclin, 2);
    EXPECT_EQ(g_seen.nnonlin, 0);
    EXPECT_EQ(g_seen.iter, 7);
    EXPECT_EQ(g_seen.f, -3.25);
    // Compares addresses: the print function sees the caller's own arrays, not copies.
    EXPECT_EQ(g_seen.x, r.x.data());
    EXPECT_EQ(g_seen.state, r.state.data());
    EXPECT_EQ(g_seen.ax, r.ax.data());
    EXPECT_EQ(g_seen.lambda, r.lambda.data());
    EXPECT_EQ(g_seen.bl, r.bl.data());
    EXPECT_EQ(g_seen.bu, r.bu.data());
    EXPECT_EQ(g_seen.g, nullptr);
    // With a print function set, no report file is created.
    EXPECT_FALSE(std::ifstream("report.r").good());
    // Not at the iteration levels.
    r.o.print_level = Zor_Iter;
    r.run(4, "LP", -3.25, 0);
    EXPECT_EQ(g_calls, 1);
}

TEST(FinalReport, StatusTags) {
    const zor::test::WorkInTempDir dir("zor_final_report");
    Report r;
    r.n = 7;
    r.nclin = 0;
    r.nctotl = 7;
    r.nactiv = 0;
    r.nfree = 7;
    // Every status from -2 to 4 once, so the tag of variable j is tags[state[j] + 2]. With nfree =
    // 7 and nactiv = 0, no multiplier has to be placed.
    r.state = {-2, -1, 0, 1, 2, 3, 4};
    r.kx = {1, 2, 3, 4, 5, 6, 7};
    r.x.assign(7, 0.0);
    r.bl.assign(7, -kInf);
    r.bu.assign(7, kInf);
    r.lambda.assign(7, 0.0);
    r.mult.assign(7, 0.0);
    r.run(0, "FP", 0.0, 0);
    const std::string text = read_file("report.r");
    const char *tags[] = {"--", "++", "FR", "LL", "UL", "EQ", "TF"};
    for (int j = 0; j < 7; ++j) {
        // Matches only the start of the line, up to the tag, so the values and bounds play no
        // part.
        const std::string line = fmt(" V %3ld    %.2s ", static_cast<long>(j + 1), tags[j]);
        EXPECT_NE(text.find(line), std::string::npos) << tags[j];
    }
}

}  // namespace
