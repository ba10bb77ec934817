// The report of the least-squares minimisers and the outer step around the
// line search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

// Checks the printed report (e04fch) against text rebuilt field by field, and one outer iteration
// (e04gdq) against results worked out by hand for a linear problem. ReportCase and Step hold the
// inputs of the two halves, and each test builds fresh ones because the calls write into them. The
// callbacks leave their traces in globals: monitor in g_seen and g_monitor_calls, simple in
// g_evals and g_flags. These persist between tests, so they must be reset before a run whose
// counts are read.
std::string slurp(const char *name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

template <class... A>
std::string fmt(const char *f, A... a) {
    char buf[512];
    // Output beyond 511 characters would be cut off without an error; each call here formats one
    // short line.
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

// m = 3, n = 2: F = 1 + 4 + 4 = 9, |g| = 5, |x| = 5.
struct ReportCase {
    zor::test::WorkInTempDir dir{"zor_lsqreport"};
    // The objective is not passed to the report, which has to form 9 from fvec. g is independent
    // of the other arrays: 2 J'f would be (6, 0), so do not expect the two to agree.
    Vec x{3.0, 4.0}, fvec{1.0, -2.0, 2.0}, fjac{1, 0, 0, 1, 1, 1}, g{3.0, -4.0}, s{2.5, 0.5};
    Zor_E04_Options o{};
    Zor_PrintFile file{};
    Zor_Comm comm{};
    ReportCase(Zor_PrintLevel level, Integer iter, bool sol) {
        // Comes before the assignments so that nothing it writes to o can undo them.
        e04xxc(&o);
        o.routine_name = "e04gbc";
        o.print_level = level;
        o.print_fun = nullptr;
        // Borrows the vector's storage, so s must stay alive and must not be resized while o is in
        // use.
        o.s = s.data();
        o.grade = 2;
        o.iter = iter;
        o.nf = 7;
        std::strcpy(file.name, "r.txt");
        file.chapter = "E04";
        comm.sol_prt = sol ? TRUE : FALSE;
        comm.it_prt = TRUE;
    }
    std::string run() {
        // The 0.5 is the step and the 0.25 the norm of the change in x; the printed line shows
        // them the other way round, norm first.
        e04fch(3, 2, x.data(), fvec.data(), fjac.data(), 2, g.data(), 0.5, 0.25, o, &file, &comm);
        return slurp("r.txt");
    }
};

const std::string kResults = "\nResults from e04gbc:\n-------------------\n\nIteration results:\n";
const std::string kHead1 =
    "\n  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step   Grade\n";
const std::string kHead2 = "\n           x               g          Singular values\n";
const std::string kSoln = "\nFinal solution:\n\n           x               g             Residuals\n";

std::string full_table() {
    return fmt("    %12.4e    %12.4e    %12.4e\n", 3.0, 3.0, 2.5) +
           fmt("    %12.4e    %12.4e    %12.4e\n", 4.0, -4.0, 0.5);
}
// With m = 3 and n = 2 the residuals outnumber the variables, so the third gets a line of its own,
// indented past the x and g columns.
std::string solution() {
    return kSoln + fmt("    %12.4e    %12.4e    %12.4e\n", 3.0, 3.0, 1.0) +
           fmt("    %12.4e    %12.4e    %12.4e\n", 4.0, -4.0, -2.0) +
           fmt("                                    %12.4e\n", 2.0) +
           fmt("\nFinal sum of squares = %12.7e.\n", 9.0);
}

TEST(LsqReport, EachLevelPrintsItsParts) {
    const std::string head =
        "\n  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step\n";
    struct Case { Zor_PrintLevel level; Integer iter; bool sol; std::string want; };
    // Iteration 0 opens with the results banner and leaves the norm of the change and the step
    // blank. At later iterations Zor_Soln_Iter prints the bare line, while Zor_Soln_Iter_Full
    // repeats its heading and adds the table of singular values.
    const Case cases[] = {
        {Zor_Iter, 0, false, kResults + head + fmt("%4ld %5ld  %12.4e %8.1e %8.1e\n", 0L, 7L, 9.0, 5.0, 5.0)},
        {Zor_Soln_Iter, 3, false,
         fmt("%4ld %5ld  %12.4e %8.1e %8.1e     %9.1e      %9.1e\n", 3L, 7L, 9.0, 5.0, 5.0, 0.25, 0.5)},
        {Zor_Soln_Iter, 3, true,
         fmt("%4ld %5ld  %12.4e %8.1e %8.1e     %9.1e      %9.1e\n", 3L, 7L, 9.0, 5.0, 5.0, 0.25, 0.5) +
             solution()},
        {Zor_Soln, 5, true, solution()},
        {Zor_Soln_Iter_Full, 0, false,
         kResults + kHead1 +
             fmt("%4ld %5ld  %12.4e %8.1e %8.1e                              %5ld\n", 0L, 7L, 9.0, 5.0, 5.0, 2L) +
             kHead2 + full_table()},
        {Zor_Soln_Iter_Full, 4, true,
         kHead1 +
             fmt("%4ld %5ld  %12.4e %8.1e %8.1e     %9.1e      %9.1e %5ld\n", 4L, 7L, 9.0, 5.0, 5.0, 0.25, 0.5, 2L) +
             kHead2 + full_table() + solution()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level * 100 + c.iter);
        ReportCase r(c.level, c.iter, c.sol);
        EXPECT_EQ(r.run(), c.want);
        EXPECT_EQ(r.file.error, 0);
    }
    // m = n: no lone residual lines.
    ReportCase r(Zor_Soln, 1, true);
    // Reuses the three-row arrays with m = 2, so the third residual is ignored. Zor_Soln prints no
    // iteration lines, whose blank columns could otherwise match the search below.
    e04fch(2, 2, r.x.data(), r.fvec.data(), r.fjac.data(), 2, r.g.data(), 0.5, 0.25, r.o, &r.file,
           &r.comm);
    EXPECT_EQ(slurp("r.txt").find("                                    "), std::string::npos);
}

Zor_MonitorState g_seen;
int g_monitor_calls = 0;
void monitor(const Zor_MonitorState *st, Zor_Comm *) {
    ++g_monitor_calls;
    // A shallow copy: the array pointers inside still refer to the caller's data and are good only
    // while that lives.
    g_seen = *st;
}

TEST(LsqReport, PrintFunctionReplacesPrinting) {
    ReportCase r(Zor_Soln_Iter_Full, 2, true);
    r.o.print_fun = monitor;
    g_monitor_calls = 0;
    // slurp returns an empty string for a file that does not exist as well as for an empty one, so
    // either outcome passes.
    EXPECT_EQ(r.run(), "");
    ASSERT_EQ(g_monitor_calls, 1);
    EXPECT_EQ(g_seen.m, 3);
    EXPECT_EQ(g_seen.n, 2);
    // Compares addresses, not contents: the monitor must be given the caller's own arrays.
    EXPECT_EQ(g_seen.x, r.x.data());
    EXPECT_EQ(g_seen.fvec, r.fvec.data());
    EXPECT_EQ(g_seen.fjac, r.fjac.data());
    EXPECT_EQ(g_seen.g, r.g.data());
    EXPECT_EQ(g_seen.s, r.s.data());
    EXPECT_EQ(g_seen.tdfjac, 2);
    EXPECT_EQ(g_seen.f, 9.0);
    EXPECT_EQ(g_seen.step, 0.5);
    EXPECT_EQ(g_seen.xk_norm, 0.25);
    EXPECT_EQ(g_seen.grade, 2);
    EXPECT_EQ(g_seen.iter, 2);
    EXPECT_EQ(g_seen.nf, 7);
}

// ---- the outer step ----

// f = (x0 - 1, 2 (x1 + 1), 0.5): the Gauss-Newton step from any x reaches
// (1, -1) with F = 0.25.
int g_evals = 0;
std::vector<Integer> g_flags;
void simple(Integer, Integer, const double x[], double fvec[], double fjac[], Integer tdj,
            Zor_Comm *comm) {
    ++g_evals;
    g_flags.push_back(comm->flag);
    // Flag 0 asks for residuals only, 1 for the Jacobian only, and 2 for both, so each block is
    // skipped for just one value.
    if (comm->flag != 1) {
        fvec[0] = x[0] - 1.0;
        fvec[1] = 2.0 * (x[1] + 1.0);
        fvec[2] = 0.5;
    }
    if (comm->flag != 0) {
        fjac[0] = 1; fjac[1] = 0;
        fjac[tdj] = 0; fjac[tdj + 1] = 2;
        fjac[2 * tdj] = 0; fjac[2 * tdj + 1] = 0;
    }
}
void wrap(Integer m, Integer n, Zor_LsqResJacFun fun, double x[], double fvec[], double fjac[],
          Integer tdj, Zor_Comm *comm) {
    fun(m, n, x, fvec, fjac, tdj, comm);
}

struct Step {
    // Consistent at x = (3, 1): the residuals are (2, 4, 0.5), F = 4 + 16 + 0.25 = 20.25 and g = 2
    // J'f = (4, 16). The -1 values and retry = TRUE are markers that the call is expected to
    // replace.
    Vec x{3.0, 1.0}, fvec{2.0, 4.0, 0.5}, fjac{1, 0, 0, 2, 0, 0}, g{4.0, 16.0}, p, w;
    double ratio = -1, alpha = 0.0, pnorm = 0.0, f = 20.25, fprev = -1;
    Integer iter = 2, nf = 5, code = -1;
    Zor_Boolean retry = TRUE;
    Zor_Comm comm{};
    Zor_E04_Options o{};
    Zor_PrintFile file{};
};

void step(Step &s, Zor_LsqLineSearch ls) {
    const lsq_evaluator ev{0, nullptr, nullptr, wrap, simple};
    // Thirteen entries for m = 3, n = 2; the direct call in ReportsBeforeTheSearch uses the same
    // size.
    s.w.assign(3 * 2 + 3 + 4, 0.0);
    e04xxc(&s.o);
    g_evals = 0;
    g_flags.clear();
    e04gdq(3, 2, ls, &ev, 0.9, 2, Zor_NoPrint, 100.0, x02ajc(), &s.ratio, std::hypot(3.0, 1.0),
           &s.retry, s.x.data(), s.fvec.data(), s.fjac.data(), 2, s.g.data(), s.p.data(),
           &s.alpha, &s.pnorm, &s.f, &s.fprev, &s.iter, &s.nf, &s.code, s.w.data(), &s.o,
           &s.file, &s.comm);
}

TEST(LsqOuterStep, GaussNewtonStepWithEachSearch) {
    for (Zor_LsqLineSearch ls : {e04fcv, e04hev}) {
        Step s;
        // g'p = 4 * 2 + 16 * 2 = 40 is positive, hence uphill.
        s.p = {2.0, 2.0};  // points uphill: the step negates it
        step(s, ls);
        const bool values = ls == e04fcv;
        // The value-only search e04fcv reports 2 on success and 3 on failure, where e04hev reports
        // 0 and 1.
        EXPECT_EQ(s.code, values ? 2 : 0);
        EXPECT_FALSE(s.retry);
        EXPECT_EQ(s.p, (Vec{-2.0, -2.0}));
        EXPECT_EQ(s.pnorm, std::sqrt(8.0));
        EXPECT_EQ(s.fprev, 20.25);
        EXPECT_NEAR(s.alpha, 1.0, 1e-6);
        EXPECT_NEAR(s.x[0], 1.0, 1e-6);
        EXPECT_NEAR(s.x[1], -1.0, 1e-6);
        EXPECT_NEAR(s.f, 0.25, 1e-10);
        // The ratio is the relative decrease of F, here about 20 / 20.25 = 0.988.
        EXPECT_NEAR(s.ratio, (20.25 - s.f) / 20.25, 1e-15);
        EXPECT_EQ(s.iter, 3);
        // The Jacobian evaluation after a value-only success is not counted.
        EXPECT_EQ(s.nf, 5 + g_evals - (values ? 1 : 0));
        if (values) {
            // The search has already left the residuals at the new point, so the last call asks
            // for the Jacobian alone.
            EXPECT_EQ(g_flags.back(), 1);
        }
        // g must be rebuilt at the new point: with J = diag(1, 2) above a zero row, 2 J'f is (2
        // f0, 4 f1).
        EXPECT_NEAR(s.g[0], 2.0 * s.fvec[0], 1e-12);
        EXPECT_NEAR(s.g[1], 4.0 * s.fvec[1], 1e-12);
    }
}

TEST(LsqOuterStep, ZeroDirectionFailsWithFiniteTolerances) {
    for (Zor_LsqLineSearch ls : {e04fcv, e04hev}) {
        Step s;
        s.p = {0.0, 0.0};
        step(s, ls);
        const bool values = ls == e04fcv;
        EXPECT_EQ(s.code, values ? 3 : 1);
        EXPECT_EQ(s.pnorm, 0.0);
        EXPECT_EQ(s.x, (Vec{3.0, 1.0}));
        EXPECT_EQ(s.f, 20.25);
        EXPECT_EQ(s.ratio, 0.0);
        // The iteration is counted even though the search failed and x did not move.
        EXPECT_EQ(s.iter, 3);
        // After a failed value-only search the residuals at x are evaluated
        // again, and counted.
        EXPECT_EQ(s.nf, 5 + g_evals);
        if (values) {
            // The last call asks for residuals only, so fvec again belongs to the unchanged x; the
            // Jacobian there is still valid.
            EXPECT_EQ(g_flags.back(), 0);
        }
        EXPECT_EQ(s.fvec, (Vec{2.0, 4.0, 0.5}));
    }
}

TEST(LsqOuterStep, ReportsBeforeTheSearch) {
    zor::test::WorkInTempDir dir("zor_lsqstep");
    Step s;
    s.p = {-2.0, -2.0};
    // alpha and pnorm stand for the previous step when the call begins, so the report should show
    // a change in x of 0.5 * 3 = 1.5.
    s.alpha = 0.5;
    s.pnorm = 3.0;
    const lsq_evaluator ev{0, nullptr, nullptr, wrap, simple};
    s.w.assign(13, 0.0);
    e04xxc(&s.o);
    s.o.routine_name = "e04gbc";
    s.o.print_fun = monitor;
    Vec sv = {2.0, 1.0};
    s.o.s = sv.data();
    g_monitor_calls = 0;
    // Called directly because step() fixes Zor_NoPrint and grade 2, while this test needs Zor_Iter
    // and a grade of 1 to recognise in the monitor.
    e04gdq(3, 2, e04hev, &ev, 0.9, 1, Zor_Iter, 100.0, x02ajc(), &s.ratio, 1.0, &s.retry,
           s.x.data(), s.fvec.data(), s.fjac.data(), 2, s.g.data(), s.p.data(), &s.alpha,
           &s.pnorm, &s.f, &s.fprev, &s.iter, &s.nf, &s.code, s.w.data(), &s.o, &s.file, &s.comm);
    ASSERT_EQ(g_monitor_calls, 1);
    EXPECT_EQ(g_seen.step, 0.5);
    EXPECT_EQ(g_seen.xk_norm, 1.5);
    EXPECT_EQ(g_seen.grade, 1);
    // Still the incoming count, as are nf and f below: the monitor runs before the search changes
    // them.
    EXPECT_EQ(g_seen.iter, 2);
    EXPECT_EQ(g_seen.nf, 5);
    EXPECT_EQ(g_seen.f, 20.25);
    EXPECT_EQ(s.comm.it_prt, TRUE);
    EXPECT_EQ(s.comm.sol_prt, FALSE);
}

}  // namespace
