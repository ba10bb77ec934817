// The report of the minimisers under simple bounds: the printed lines at the
// first and later iterations, the table of x, g and states, the final
// solution, and the monitoring record handed to a print function.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "zorvane/e04.h"

namespace {

using Vec = std::vector<double>;

// A file that was never created reads as an empty string too, so a comparison with "" holds
// whether the report wrote nothing or never opened the file.
std::string slurp(const char *name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The arguments go to snprintf as they are, so their types must match the conversions: 1L for %ld,
// 3.0 and not 3 for %e. Text beyond 511 characters would be cut off.
template <class... A>
std::string fmt(const char *f, A... a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

const char *const kHead1 = "\n  Itn  Nfun  Objective    Norm g    Norm x  Norm(x(k-1)-x(k))  Step    Cond H\n";
const char *const kHead2 = "\n Variable         x                g          Status\n";

// n = 4, |x| = 5.
struct ReportCase {
    zor::test::WorkInTempDir dir{"zor_boundreport"};
    // Norm x is expected as sqrt(9 + 16) = 5, which the report must work out from x, since run()
    // passes no such value.
    Vec x{3.0, 0.0, 4.0, 0.0}, g{0.5, -1.0, 2.0, 0.0};
    // One state for each kind of row in table(): 1 gives Free, -1 Upper Bound, -2 Lower Bound and
    // -3 Constant.
    std::vector<Integer> state{1, -1, -2, -3};
    Zor_E04_Options o{};
    Zor_PrintFile file{};
    Zor_Comm comm{};
    ReportCase(Zor_PrintLevel level, Integer iter, bool sol, bool local) {
        // This comes before the assignments below so that the values of the case are the ones that
        // stand.
        e04xxc(&o);
        o.routine_name = "e04jbc";
        o.print_level = level;
        // The options only borrow this array, so the vector must keep its storage for as long as o
        // is in use.
        o.state = state.data();
        o.iter = iter;
        o.nf = 12;
        o.local_search = local ? TRUE : FALSE;
        std::strcpy(file.name, "r.txt");
        file.chapter = "E04";
        comm.sol_prt = sol ? TRUE : FALSE;
        comm.it_prt = TRUE;
    }
    std::string run() {
        // The scalars all differ, so two swapped columns would show: 0.25 is Norm g, 40 Cond H,
        // 0.5 the step and 0.125 the change in x. Each is exact in binary, which lets the record
        // test compare with equality.
        e04jbh(4, x.data(), 1.5, g.data(), 0.25, 40.0, 0.5, 0.125, o, &file, &comm);
        return slurp("r.txt");
    }
};

std::string table() {
    return std::string(kHead2) + fmt("%5ld       %12.4e     %12.4e", 1L, 3.0, 0.5) + "    Free\n" +
           fmt("%5ld       %12.4e     %12.4e", 2L, 0.0, -1.0) + "    Upper Bound\n" +
           fmt("%5ld       %12.4e     %12.4e", 3L, 4.0, 2.0) + "    Lower Bound\n" +
           fmt("%5ld       %12.4e     %12.4e", 4L, 0.0, 0.0) + "    Constant\n";
}

TEST(BoundReport, FirstIteration) {
    // At iteration 0 the columns for the change in x and the step stay blank, though run() passes
    // values for both.
    ReportCase c(Zor_Soln_Iter, 0, false, false);
    const std::string want = std::string("\nResults from e04jbc:\n-------------------\n") + "\nIteration results:\n" +
                             kHead1 +
                             fmt("%4ld %5ld %12.4e %9.1e %9.1e                          %9.1e\n", 0L, 12L, 1.5,
                                 0.25, 5.0, 40.0);
    EXPECT_EQ(c.run(), want);
}

TEST(BoundReport, LaterIterationAtTheFullestLevel) {
    ReportCase c(Zor_Soln_Iter_Full, 3, false, true);
    const std::string want = std::string("\nLocal search performed.\n") + kHead1 +
                             fmt("%4ld %5ld %12.4e %9.1e %9.1e   %9.1e    %9.1e %9.1e\n", 3L, 12L, 1.5, 0.25, 5.0,
                                 0.125, 0.5, 40.0) +
                             table();
    EXPECT_EQ(c.run(), want);
}

TEST(BoundReport, LevelsAndTheFinalSolution) {
    // Iterations only: no heading before a later line, no table.
    {
        ReportCase c(Zor_Iter, 3, false, false);
        EXPECT_EQ(c.run(), fmt("%4ld %5ld %12.4e %9.1e %9.1e   %9.1e    %9.1e %9.1e\n", 3L, 12L, 1.5, 0.25, 5.0,
                               0.125, 0.5, 40.0));
    }
    // The solution level prints nothing but the final solution; the local
    // search line is left out there.
    {
        ReportCase c(Zor_Soln, 3, false, true);
        EXPECT_EQ(c.run(), "");
    }
    {
        // Same level and iteration as the silent case above; only sol_prt differs, and it brings
        // the heading, the line and the table.
        ReportCase c(Zor_Soln, 3, true, true);
        const std::string want = std::string("\nFinal solution:\n") + kHead1 +
                                 fmt("%4ld %5ld %12.4e %9.1e %9.1e   %9.1e    %9.1e %9.1e\n", 3L, 12L, 1.5, 0.25,
                                     5.0, 0.125, 0.5, 40.0) +
                                 table();
        EXPECT_EQ(c.run(), want);
    }
}

// Used only to tell that the print function ran; the fields are read from g_copy, so nothing
// depends on how long the record itself lives.
const Zor_MonitorState *g_seen = nullptr;
Zor_MonitorState g_copy;
void record(const Zor_MonitorState *st, Zor_Comm *) {
    g_copy = *st;
    g_seen = st;
}

TEST(BoundReport, PrintFunctionGetsTheRecordAndNothingIsPrinted) {
    ReportCase c(Zor_Soln_Iter_Full, 3, true, true);
    c.o.print_fun = record;
    EXPECT_EQ(c.run(), "");
    ASSERT_NE(g_seen, nullptr);
    EXPECT_EQ(g_copy.n, 4);
    // The addresses are compared, not the elements: the record must point at the caller's own
    // arrays.
    EXPECT_EQ(g_copy.x, c.x.data());
    EXPECT_EQ(g_copy.g, c.g.data());
    EXPECT_EQ(g_copy.f, 1.5);
    EXPECT_EQ(g_copy.gpj_norm, 0.25);
    EXPECT_EQ(g_copy.cond, 40.0);
    EXPECT_EQ(g_copy.step, 0.5);
    EXPECT_EQ(g_copy.xk_norm, 0.125);
    EXPECT_EQ(g_copy.state, c.state.data());
    EXPECT_EQ(g_copy.iter, 3);
    EXPECT_EQ(g_copy.nf, 12);
    EXPECT_EQ(g_copy.local_search, TRUE);
    EXPECT_EQ(g_copy.endstate, -1);
    // Cleared so that a repeat of this test in the same process cannot pass on the pointer of an
    // earlier run.
    g_seen = nullptr;
}

}  // namespace
