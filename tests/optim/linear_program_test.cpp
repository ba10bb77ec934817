// The linear programming solver end to end: small problems against an
// independent solver's optimum, point and multipliers; infeasible,
// unbounded and iteration-limit ends; feasible-point problems; warm
// starts; the argument checks in their order; the iteration report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

constexpr double kInf = zor::test::kInfBound;
using Options = zor::test::SolverOptions;

double finite(double v) { return zor::test::finite_bound(v); }
ZorError quiet() { return zor::test::quiet_error(); }

// One row of the reference table. Entries of bl, bu and lambda are ordered with the n variables
// first and the nclin general constraints after them; a holds the constraint rows one after
// another, n numbers each. Status 2 means infeasible and 3 unbounded; the remaining rows are
// compared in full.
struct Problem {
    std::string name;
    Integer n = 0, nclin = 0;
    long status = 0;
    double objf = 0.0;
    std::vector<double> c, a, bl, bu, x, lambda;
};

// Walks each row with one running index k, so the reads must follow the column order of the table
// exactly. With n = 2 and nclin = 3 a row holds 5 leading fields and 2 + 6 + 5 + 5 + 2 + 5 = 25
// numbers, 30 in all.
std::vector<Problem> problems() {
    std::vector<Problem> out;
    for (const auto &row : zor::test::read_reference_table("linear_program_reference.txt")) {
        Problem p;
        std::size_t k = 0;
        p.name = row.text(k++);
        p.n = static_cast<Integer>(row.integer(k++));
        p.nclin = static_cast<Integer>(row.integer(k++));
        p.status = row.integer(k++);
        p.objf = row.real(k++);
        const std::size_t n = static_cast<std::size_t>(p.n), t = n + static_cast<std::size_t>(p.nclin);
        // Captures k by reference, so that each call continues where the previous one stopped;
        // swapping two calls of equal length would pass the size check below and still mix up the
        // data.
        auto take = [&](std::vector<double> &v, std::size_t len) {
            for (std::size_t i = 0; i < len; ++i) v.push_back(finite(row.real(k++)));
        };
        take(p.c, n);
        take(p.a, n * static_cast<std::size_t>(p.nclin));
        take(p.bl, t);
        take(p.bu, t);
        take(p.x, n);
        take(p.lambda, t);
        // Catches a row with surplus fields or counts that do not fit its length. ASSERT_EQ cannot
        // stand here, because it returns without a value and this function returns a vector.
        EXPECT_EQ(k, row.size()) << p.name;
        out.push_back(p);
    }
    return out;
}

TEST(LinearProgram, SmallProblemsAgreeWithAnIndependentSolver) {
    const auto all = problems();
    // Without this guard an empty or shortened table would let the loop below pass having compared
    // little or nothing.
    ASSERT_GE(all.size(), 14u);
    for (const Problem &p : all) {
        SCOPED_TRACE(p.name);
        Options opt;
        ZorError fail = quiet();
        std::vector<double> x(static_cast<std::size_t>(p.n), 0.0);
        double objf = 0.0;
        e04mfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), x.data(), &objf, &opt.o,
               nullptr, &fail);
        // An infeasible problem has no optimum to compare, so the point and the multipliers of the
        // table are skipped.
        if (p.status == 2) {
            EXPECT_EQ(fail.code, ZW_NOT_FEASIBLE);
            EXPECT_GT(objf, 0.0);  // the sum of infeasibilities
            continue;
        }
        if (p.status == 3) {
            EXPECT_EQ(fail.code, ZE_UNBOUNDED);
            continue;
        }
        EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
        // Makes the tolerance absolute near zero and relative for large values: an optimum of -36
        // gives a scale of 37 and an allowed error of 3.7e-10.
        const double scale = 1.0 + std::fabs(p.objf);
        EXPECT_NEAR(objf, p.objf, 1e-11 * scale);
        for (Integer j = 0; j < p.n; ++j) EXPECT_NEAR(x[j], p.x[j], 1e-10 * (1.0 + std::fabs(p.x[j]))) << j;
        for (Integer j = 0; j < p.n + p.nclin; ++j)
            EXPECT_NEAR(opt.o.lambda[j], p.lambda[j], 1e-10 * (1.0 + std::fabs(p.lambda[j]))) << j;
        // Recomputes each row product from the returned x, so ax must belong to the final point
        // and not to an earlier iterate. Without general constraints the loop does nothing, and ax
        // must then be null.
        for (Integer i = 0; i < p.nclin; ++i) {
            double s = 0.0;
            for (Integer j = 0; j < p.n; ++j) s += p.a[static_cast<std::size_t>(i * p.n + j)] * x[j];
            EXPECT_NEAR(opt.o.ax[i], s, 1e-12 * (1.0 + std::fabs(s)));
        }
        if (p.nclin == 0) {
            EXPECT_EQ(opt.o.ax, nullptr);
        }
        EXPECT_GT(opt.o.iter, -1);
    }
}

// The product-mix problem of the table: optimum (2, 6), value -36.
struct Mix : zor::test::Mix {
    // Starts from the x the struct holds and overwrites it, so a second run continues from the
    // first one's result unless x is reset. A null cvec selects the struct's own costs; a test
    // that wants the solver to see null costs has to call e04mfc directly.
    void run(Zor_E04_Options *o, ZorError *fail, Zor_Comm *comm = nullptr, const double *cvec = nullptr) {
        e04mfc(2, 3, a, 2, bl, bu, cvec == nullptr ? c : cvec, x, &objf, o, comm, fail);
    }
};

TEST(LinearProgram, EndsOtherThanAUniqueOptimum) {
    {  // Optimal face: x1 + x2 >= 1 with cost x1 + x2.
        Options opt;
        ZorError fail = quiet();
        // Each point with x1 + x2 = 1 and x >= 0 costs 1, so the checks below fix the sum and the
        // value but not x itself. The multiplier of the row sits at index n + 0 = 2 and is 1,
        // since the cost (1, 1) is once the row (1, 1).
        double c[2] = {1, 1}, a[2] = {1, 1}, bl[3] = {0, 0, 1}, bu[3] = {kInf, kInf, kInf}, x[2] = {3, 3}, f;
        e04mfc(2, 1, a, 2, bl, bu, c, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZW_SOLN_NOT_UNIQUE);
        EXPECT_NEAR(f, 1.0, 1e-14);
        EXPECT_NEAR(x[0] + x[1], 1.0, 1e-14);
        EXPECT_NEAR(opt.o.lambda[2], 1.0, 1e-14);
    }
    {  // No iteration allowed while a step is needed.
        Options opt;
        // The product mix needs two iterations, so a limit of 0 ends the run before its first
        // step; the message has to quote that limit.
        opt.o.max_iter = 0;
        ZorError fail = quiet();
        Mix m;
        m.run(&opt.o, &fail);
        EXPECT_EQ(fail.code, ZW_TOO_MANY_ITER);
        EXPECT_NE(std::strstr(fail.message, "The maximum number of iterations, 0, have been performed."), nullptr)
            << fail.message;
        EXPECT_EQ(opt.o.iter, 0);
    }
    {  // A feasible-point problem needs no costs; a feasible start stays.
        Options opt;
        opt.o.prob = Zor_FP;
        ZorError fail = quiet();
        Mix m;
        // (1, 1) is feasible: the rows give 1 <= 4, 2 <= 12 and 3 + 2 = 5 <= 18. The solver
        // therefore has no reason to move, and x is compared exactly.
        m.x[0] = 1.0;
        m.x[1] = 1.0;
        e04mfc(2, 3, m.a, 2, m.bl, m.bu, nullptr, m.x, &m.objf, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR);
        EXPECT_EQ(m.objf, 0.0);
        EXPECT_EQ(opt.o.iter, 0);
        EXPECT_EQ(m.x[0], 1.0);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(opt.o.lambda[j], 0.0);
    }
    {  // A feasible-point problem from an infeasible start.
        Options opt;
        opt.o.prob = Zor_FP;
        ZorError fail = quiet();
        Mix m;
        // (10, -3) breaks the lower bound of x2, the first row (10 > 4) and the third (30 - 6 = 24
        // > 18). Which feasible point comes back is left open, so the checks only test the
        // constraints, with a slack of 1e-12.
        m.x[0] = 10.0;
        m.x[1] = -3.0;
        e04mfc(2, 3, m.a, 2, m.bl, m.bu, nullptr, m.x, &m.objf, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR);
        EXPECT_EQ(m.objf, 0.0);
        EXPECT_GE(m.x[0], -1e-12);
        EXPECT_GE(m.x[1], -1e-12);
        EXPECT_LE(m.x[0], 4 + 1e-12);
        EXPECT_LE(2 * m.x[1], 12 + 1e-12);
        EXPECT_LE(3 * m.x[0] + 2 * m.x[1], 18 + 1e-12);
    }
}

// Runs twice on the same options record, so that the second run can pick up the state array left
// by the first.
TEST(LinearProgram, WarmStartFromTheFinalWorkingSet) {
    Options opt;
    ZorError fail = quiet();
    Mix m;
    m.run(&opt.o, &fail);
    ASSERT_EQ(fail.code, ZE_NOERROR);
    EXPECT_EQ(opt.o.iter, 2);
    EXPECT_EQ(opt.o.nactiv, 2);
    EXPECT_EQ(opt.o.nfree, 2);
    // Points into the array held by the options. It serves to show that the warm run keeps that
    // array, and later to plant a bad entry in it.
    Integer *state = opt.o.state;
    // Clearing x shows that the answer comes from the working set: rows 2 and 3 held at their
    // upper bounds give 2 x2 = 12 and 3 x1 + 2 x2 = 18, hence (2, 6) with no iteration.
    m.x[0] = m.x[1] = 0.0;
    opt.o.start = Zor_Warm;
    m.run(&opt.o, &fail);
    EXPECT_EQ(fail.code, ZE_NOERROR);
    EXPECT_EQ(opt.o.state, state);  // kept
    EXPECT_EQ(opt.o.iter, 0);
    EXPECT_NEAR(m.x[0], 2.0, 1e-14);
    EXPECT_NEAR(m.x[1], 6.0, 1e-14);
    // Index 3 is row 2, after the two variables. The cost (-3, -5) equals -1.5 (0, 2) - 1 (3, 2),
    // which gives the multipliers of rows 2 and 3.
    EXPECT_NEAR(opt.o.lambda[3], -1.5, 1e-14);
    // A state outside -2..4 is refused, with both indices counted from 0.
    state[4] = 5;
    m.run(&opt.o, &fail);
    EXPECT_EQ(fail.code, ZE_STATE_VAL);
    EXPECT_NE(std::strstr(fail.message, "options.state[4] is not valid for a warm start:\n  state[4] = 5"), nullptr)
        << fail.message;
}

TEST(LinearProgram, OrderOfTheChecks) {
    // Each bad[k] switches on one defect independently of the others, so that several can be
    // present at once and the error reported shows which check comes first. Defects 0 to 2 and 14
    // sit in the arguments of the call, the rest in the options.
    zor::test::expect_record_check_order({
        {"e04mfc", 17,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             o.list = FALSE;
             o.print_level = Zor_NoPrint;
             if (bad[3]) o.check_word1 = 0;
             if (bad[4]) o.prob = 7;
             if (bad[5]) o.start = 7;
             if (bad[6]) o.print_level = Zor_Soln_Iter_Diag;
             if (bad[7]) o.max_iter = -1;
             if (bad[8]) o.fcheck = 0;
             if (bad[9]) o.reset_ftol = 10000000;
             if (bad[10]) o.crash_tol = 1.5;
             if (bad[11]) o.ftol = 0.0;
             if (bad[12]) o.inf_bound = -1.0;
             if (bad[13]) o.inf_step = 0.0;
             // A warm start without a state array is a defect of its own. When defect 5 is on as
             // well, start has to stay 7, or this line would wipe out the invalid value set above.
             if (bad[15]) o.start = bad[5] ? 7 : Zor_Warm;
             if (bad[16]) std::strcpy(o.outfile, "stdin");
             double objf;
             const double c[2] = {1, 1};
             // The matrix, the bounds and x are null in each call, so a run that got past its
             // checks would have no data to work on.
             e04mfc(bad[0] ? 0 : 2, bad[1] ? -1 : 1, nullptr, bad[2] ? 1 : 2, nullptr, nullptr,
                    bad[14] ? nullptr : c, nullptr, &objf, &o, nullptr, fail);
         }},
    });
}

TEST(LinearProgram, TextsOfTheFailures) {
    const double nan = std::nan("");
    // The last four fields are the bounds of variable 2 and of the single row. The messages count
    // variables and constraints from 1 but array elements from 0, so constraint 1 is bl[2], behind
    // the two variables.
    struct Case {
        const char *what;
        Integer code;
        const char *fragment;
        double bl2, bu2, bl3, bu3;
    };
    // The first two cases cross the bounds (3 > 2 and 1 > 0). The NaN cases need their own rows
    // because a plain bl > bu comparison is false for NaN. In the last one the NaN is in bu, yet
    // the message still names the element of bl.
    const Case cases[] = {
        {"variable", ZE_BOUND, "variable 2 (array element bl[1])", 3, 2, 0, 1},
        {"constraint", ZE_BOUND_LCON, "linear constraint 1 (array element bl[2])", 0, 2, 1, 0},
        {"NaN variable bound", ZE_BOUND, "variable 2 (array element bl[1])", nan, 2, 0, 1},
        {"NaN constraint bound", ZE_BOUND_LCON, "linear constraint 1 (array element bl[2])", 0, 2, 0, nan},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Options opt;
        ZorError fail = quiet();
        // The start value -7 is a marker: a refused call must leave the objective untouched.
        double c[2] = {1, 1}, a[2] = {1, 1}, x[2] = {0, 0}, f = -7.0;
        double bl[3] = {0, k.bl2, k.bl3}, bu[3] = {1, k.bu2, k.bu3};
        e04mfc(2, 1, a, 2, bl, bu, c, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, k.code);
        EXPECT_NE(std::strstr(fail.message, k.fragment), nullptr) << fail.message;
        EXPECT_EQ(f, -7.0);
        // The arrays attached before the bounds were checked hold zeros,
        // not whatever the allocator left.
        ASSERT_NE(opt.o.state, nullptr);
        ASSERT_NE(opt.o.lambda, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(opt.o.state[i], 0) << i;
            EXPECT_EQ(opt.o.lambda[i], 0.0) << i;
        }
    }
    ZorError fail = quiet();
    Mix m;
    {  // Without options: the defaults, a report file, the arrays released.
        // Must live before the run, since the default report goes to a file in the working
        // directory.
        zor::test::WorkInTempDir dir;
        m.run(nullptr, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR);
        EXPECT_EQ(m.objf, -36.0);
        std::ifstream in("e04mfce.r");
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_NE(ss.str().find("Final LP objective value =  -3.6000000e+01"), std::string::npos);
    }
    Options opt;
    m.a[0] = 1;
    e04mfc(2, 3, m.a, 2, m.bl, m.bu, nullptr, m.x, &m.objf, &opt.o, nullptr, &fail);
    EXPECT_EQ(fail.code, ZE_CVEC_NULL);
    EXPECT_NE(std::strstr(fail.message, "the problem type is Zor_LP but cvec is NULL"), nullptr) << fail.message;
    opt.o.start = Zor_Warm;
    // Releases the arrays held by the options while start remains Zor_Warm, so the next run asks
    // for a warm start with no state to begin from.
    e04xzc(&opt.o, "all", nullptr);
    m.run(&opt.o, &fail);
    EXPECT_EQ(fail.code, ZE_WARM_START);
}

// ---- the iteration report ----

using zor::test::fmt;
using zor::test::read_file;

TEST(IterationReport, ShortLinesOfTheProductMix) {
    zor::test::WorkInTempDir dir;
    Options opt;
    opt.o.print_level = Zor_Iter;
    std::strcpy(opt.o.outfile, "lp.r");
    ZorError fail = quiet();
    Mix m;
    m.run(&opt.o, &fail);
    ASSERT_EQ(fail.code, ZE_NOERROR);
    // Jdel and Jadd count variables first, so 4 and 5 are rows 2 and 3. The second step is 2/3
    // along (3, 0), which takes x1 to 2 and the objective from -30 to -36. Bnd and Lin add up to
    // 2, the number of variables, on each line.
    const char *line = "%4d %3d %.1s %3d %.1s %8.1e %3d %12.4e %4d %4d %4d %5d %10.2e\n";
    // Start at the vertex x = 0 (both bounds fixed), free x2 and step 6/5
    // along d = (0, 5) onto row 2 at its upper bound, then free x1 and step
    // to row 3.
    const std::string expect =
        std::string("\nResults from e04mfc:\n-------------------\n") +
        "\n  Itn Jdel  Jadd   Step    Ninf  Sinf/Obj    Bnd  Lin  Nart  Nrz  Norm Gz\n\n" +
        fmt(line, 0, 0, " ", 0, " ", 0.0, 0, 0.0, 2, 0, 0, 0, 0.0) +
        fmt(line, 1, 2, "L", 4, "U", 1.2, 0, -30.0, 1, 1, 0, 0, 0.0) +
        fmt(line, 2, 1, "L", 5, "U", 2.0 / 3.0, 0, -36.0, 0, 2, 0, 0, 0.0);
    EXPECT_EQ(read_file("lp.r"), expect);
}

// Records what the solver reports through its print function. The callback is a static member, so
// it finds its object through caller_data[0], which must be set before the run. Rows and
// multipliers are overwritten at each report, leaving those of the last one.
struct Monitor {
    int it_prt = 0, new_lm = 0, sol_prt = 0;
    std::vector<Integer> iters;
    Integer last_nlin = 0, rows[2] = {0, 0};
    double lambda[2] = {0, 0};
    static void fn(const Zor_MonitorState *st, Zor_Comm *comm) {
        auto *me = static_cast<Monitor *>(comm->caller_data[0]);
        if (comm->it_prt != FALSE) {
            ++me->it_prt;
            me->iters.push_back(st->iter);
        }
        if (comm->sol_prt != FALSE) ++me->sol_prt;
        if (comm->new_lm != FALSE) {
            ++me->new_lm;
            me->last_nlin = st->nlin;
            // The second limit keeps the writes inside the two-element arrays, while last_nlin
            // still records the full count.
            for (Integer k = 0; k < st->nlin && k < 2; ++k) {
                me->rows[k] = st->lp_data6[k];
                // In lambda the nbnd multipliers of the bounds come first, whereas the row numbers
                // in lp_data6 start at 0.
                me->lambda[k] = st->lambda[st->nbnd + k];
            }
        }
    }
};

TEST(IterationReport, ThroughThePrintFunction) {
    Options opt;
    opt.o.print_level = Zor_Soln_Iter_Full;
    opt.o.print_fun = Monitor::fn;
    Monitor mon;
    Zor_Comm comm{};
    comm.caller_data[0] = &mon;
    ZorError fail = quiet();
    Mix m;
    m.run(&opt.o, &fail, &comm);
    ASSERT_EQ(fail.code, ZE_NOERROR);
    EXPECT_EQ(mon.it_prt, 3);
    EXPECT_EQ(mon.iters, (std::vector<Integer>{0, 1, 2}));
    EXPECT_EQ(mon.new_lm, 3);
    EXPECT_EQ(mon.sol_prt, 1);
    // At the optimum rows 2 and 3 are in the working set, listed in the
    // order of T with their multipliers beside them.
    ASSERT_EQ(mon.last_nlin, 2);
    // The order of the two rows is not prescribed, so the expected multiplier is chosen by row
    // number: -1.5 for row 2, -1 for row 3. The check after it rules out one row listed twice.
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(mon.lambda[k], mon.rows[k] == 2 ? -1.5 : -1.0, 1e-14) << mon.rows[k];
    EXPECT_NE(mon.rows[0], mon.rows[1]);
    EXPECT_EQ(comm.work, nullptr);  // given back
    EXPECT_EQ(comm.iwork, nullptr);
}

// Direct calls: three variables, no general constraint, x3 fixed, two
// directions of Z of which the second lies outside Rz (an artificial
// constraint).
struct Direct {
    // The counts have to agree with each other: n - nfree = 1 fixed variable, nfree - nactiv = nz
    // = 2, and nz - nrz = 1 artificial constraint.
    Integer n = 3, nclin = 0, nactiv = 0, nfree = 2, nz = 2, nrz = 1, jdel = 0;
    Zor_Boolean heading = TRUE;
    // The indices in kx count from 1, with the two free variables ahead of the fixed x3.
    std::vector<Integer> state{0, 0, 1}, kx{1, 2, 3}, kactiv{0, 0, 0};
    std::vector<double> x{1, 2, 0}, rt = std::vector<double>(9, 0.0), mult{0.25, 0, 0}, gq{-7, 0.5, 3},
        work = std::vector<double>(3, 0.0);
    Zor_IterReport ev{};
    Zor_E04_Options o{};
    Zor_PrintFile file{};
    Zor_Comm comm{};
    Direct() {
        e04xxc(&o);
        o.routine_name = "e04mfc";
        o.prob = Zor_LP;
        o.iter = 4;
        std::strcpy(file.name, "direct.r");
        file.chapter = "E04";
    }
    // Only the print level varies between calls. The heading flag, jdel and ev go in by address
    // because the routine changes them, so a test that calls twice sees what the first call left
    // behind.
    void call(Zor_PrintLevel level) {
        e04nfs("LP", &heading, FALSE, level, 1, &jdel, 0, n, nclin, nactiv, nfree, nz, nrz, n, n, state.data(),
               0.0, 0.0, 1.0, 1.0, 0.0, 0, 0.0, 0, -3.0, 0.0, nullptr, rt.data(), rt.data(), x.data(), kx.data(),
               kactiv.data(), mult.data(), gq.data(), work.data(), &ev, &o, &file, &comm);
    }
    // Has to be repeated before each call that should see the events, as a call clears all of
    // these flags but the title's.
    void set_events() {
        ev.title_flag = ev.unsatisfied_flag = ev.moved_flag = ev.refine_flag = ev.feasible_flag = TRUE;
        ev.nmoved = 3;
        ev.refine_j = 5;
        ev.refine_err = 0.125;
    }
};

TEST(IterationReport, EventsByPrintLevel) {
    zor::test::WorkInTempDir dir;
    Direct d;
    d.set_events();
    // Even with printing off the four event flags are consumed, so an event does not turn up late
    // in the output of a later call.
    d.call(Zor_NoPrint);
    EXPECT_EQ(read_file("direct.r"), "");
    EXPECT_EQ(d.ev.unsatisfied_flag | d.ev.moved_flag | d.ev.refine_flag | d.ev.feasible_flag, FALSE);
    EXPECT_EQ(d.ev.title_flag, TRUE);  // cleared only when printed
    d.set_events();
    d.call(Zor_Soln);
    // The raised feasible flag adds no line at this level, and the title is not printed either,
    // which is why its flag stays set.
    EXPECT_EQ(read_file("direct.r"),
              "\n XXX Warning. Cannot satisfy the constraints to the accuracy requested.\n"
              "\n Itn 4 -- 3 variables moved to their bounds\n" +
                  fmt("XXX  Iterative refinement.\n     The maximum violation is %14.2e in constraint 5\n", 0.125));
    EXPECT_EQ(d.ev.title_flag, TRUE);
}

TEST(IterationReport, MultipliersOfTheArtificialConstraintsAreTheirComponentsOfGq) {
    zor::test::WorkInTempDir dir;
    Direct d;
    // Asks for the multiplier report alone; it_prt stays FALSE, so no iteration line is expected
    // in the file.
    d.comm.new_lm = TRUE;
    d.call(Zor_Soln_Iter_Full);
    // Bound column: x3 with mult(1); artificial column: gq(nrz + 1) = 0.5.
    const std::string expect =
        std::string("\n Lagrange multipliers for the constraints\n") +
        "\n Bound Constraints                      Artificial Constraints\n" +
        " -----------------                      ----------------------\n" +
        " Index  Multiplier                           Multiplier\n" + fmt("%4d  %11.2e", 3, 0.25) +
        "                " + fmt("%11.2e", 0.5) + "\n";
    EXPECT_EQ(read_file("direct.r"), expect);
}

TEST(IterationReport, ArtificialDeletionAndTheLongLine) {
    zor::test::WorkInTempDir dir;
    Direct d;
    d.comm.it_prt = TRUE;
    // A negative value stands for the deletion of an artificial constraint. The routine replaces
    // it by nz - nrz + 1 = 2 - 1 + 1 = 2 and marks it with the letter A in the line.
    d.jdel = -2;
    d.ev.title_flag = FALSE;
    d.call(Zor_Iter_Long);
    EXPECT_EQ(d.jdel, 2);  // nz - nrz + 1
    // The counts follow from the fields of Direct: Bnd = 3 - 2 = 1, Lin = 0, Nart = 2 - 1 = 1 and
    // Nrz = 1. The column heads appear without the title because title_flag is off.
    const std::string expect =
        std::string("\n  Itn Jdel  Jadd   Step    Ninf  Sinf/Obj    Bnd  Lin  Nart  Nrz  Norm Gz   NOpt   Min Lm    Cond T\n\n") +
        fmt("%4d %3d %.1s %3d %.1s %8.1e %3d %12.4e %4d %4d %4d %5d %10.2e %15s %8.1e\n", 4, 2, "A", 0, " ", 0.0, 0,
            -3.0, 1, 0, 1, 1, 0.0, fmt("     %10.2e", 0.0).c_str(), 1.0);
    EXPECT_EQ(read_file("direct.r"), expect);
    // Printing the column heads clears the caller's flag, so the change has to be visible outside
    // the call.
    EXPECT_EQ(d.heading, FALSE);
}

}  // namespace
