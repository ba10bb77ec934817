// What the linear and quadratic solvers return at their endings: x on its
// working set and options.ax equal to A x of that x.
//
// Three problems of the public Netlib LP collection (tests/data/netlib_lp,
// from x = 0 with default options): a badly scaled one and a highly
// degenerate one, whose runs take over a thousand steps, and a small one
// with a unique optimum at a degenerate vertex; and an infeasible one
// whose ending the check sends back into a cycle; three that state one
// row twice, their bounds a few roundings apart. The returned point is
// checked with every constraint value formed again in double-double
// arithmetic: each constraint of the final working set within ftol of its
// bound, every constraint within ftol of its bounds, options.ax equal to
// A x to a few units in the last place of the sum of the magnitudes of its
// terms, the objective within 1e-9 of the published optimum, and the
// multipliers by the optimality conditions (signs by the working set, c
// equal to the combination of the constraints' gradients). Then a
// quadratic program stopped by the caller's product after a long step.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "optim/active_set/active_set.h"
#include "optim/active_set/driver_steps.h"
#include "optim/active_set_solvers.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

// minimise c'x subject to bl <= (x, A x) <= bu; A dense, row-major, n
// columns.
struct NetlibLp {
    Integer n = 0, m = 0;
    Vec a, bl, bu, c;
};

// A problem file: "n m nonzeros", n + m lines of bounds, n costs, then one
// line "row column value" (0-based) per nonzero.
NetlibLp read_problem(const std::string &file) {
    NetlibLp p;
    const auto rows = zor::test::read_reference_table("netlib_lp/" + file);
    if (rows.empty()) return p;
    const std::size_t n = static_cast<std::size_t>(rows[0].integer(0));
    const std::size_t m = static_cast<std::size_t>(rows[0].integer(1));
    const std::size_t nonzeros = static_cast<std::size_t>(rows[0].integer(2));
    if (rows.size() != 1 + n + m + n + nonzeros) {
        ADD_FAILURE() << file << ": " << rows.size() << " rows";
        return p;
    }
    p.n = static_cast<Integer>(n);
    p.m = static_cast<Integer>(m);
    p.a.assign(n * m, 0.0);
    std::size_t r = 1;
    for (std::size_t j = 0; j < n + m; ++j, ++r) {
        p.bl.push_back(zor::test::finite_bound(rows[r].real(0)));
        p.bu.push_back(zor::test::finite_bound(rows[r].real(1)));
    }
    for (std::size_t j = 0; j < n; ++j, ++r) p.c.push_back(rows[r].real(0));
    for (std::size_t k = 0; k < nonzeros; ++k, ++r)
        p.a[static_cast<std::size_t>(rows[r].integer(0)) * n + static_cast<std::size_t>(rows[r].integer(1))] =
            rows[r].real(2);
    return p;
}

struct Outcome {
    Integer code = -1;
    Vec x, ax, lambda;
    std::vector<Integer> state;
    double objf = 0.0;
    Integer nfree = 0, nactiv = 0;
};

// One run from x = 0 with default options (quiet) but for max_iter when
// given, by e04mfc, or by e04nfc with the problem kind prob.
Outcome solve(const NetlibLp &p, bool quadratic_solver, Zor_QPProblem prob, Integer max_iter = 0) {
    zor::test::SolverOptions o;
    o.o.prob = prob;
    if (max_iter > 0) {
        o.o.max_iter = max_iter;
        o.o.fmax_iter = max_iter;
    }
    Outcome r;
    r.x.assign(static_cast<std::size_t>(p.n), 0.0);
    r.code = zor::test::solve_linear(quadratic_solver, p.n, p.m, p.a.data(), p.bl.data(), p.bu.data(), p.c.data(),
                                     r.x.data(), &r.objf, &o.o);
    if (r.code == ZE_ALLOC_FAIL) return r;
    const std::size_t total = static_cast<std::size_t>(p.n + p.m);
    r.ax.assign(o.o.ax, o.o.ax + p.m);
    r.lambda.assign(o.o.lambda, o.o.lambda + total);
    r.state.assign(o.o.state, o.o.state + total);
    r.nfree = o.o.nfree;
    r.nactiv = o.o.nactiv;
    return r;
}

// ftol by default: sqrt(eps).
const double kFtol = std::sqrt(DBL_EPSILON);

// The constraint values of r.x formed again: every working-set constraint
// within ftol of its bound, every constraint within ftol of its bounds,
// and ax equal to A x to 4 ulps of the sum of its terms' magnitudes. With
// rounding, a row may miss by ftol plus 4 ulps of the sum of its terms'
// magnitudes: as close as a row of x in doubles can be put.
void expect_on_working_set(const NetlibLp &p, const Outcome &r, bool rounding = false) {
    Vec allow(static_cast<std::size_t>(p.n + p.m), kFtol);
    Vec value(r.x);
    for (Integer i = 0; i < p.m; ++i) {
        double magnitude = 0.0;
        const double v = zor::test::exact_dot(p.a.data() + static_cast<std::size_t>(i) * p.n, r.x.data(), p.n, &magnitude);
        value.push_back(v);
        if (rounding) allow[static_cast<std::size_t>(p.n + i)] += 4.0 * DBL_EPSILON * magnitude;
        EXPECT_LE(std::fabs(r.ax[i] - v), 4.0 * DBL_EPSILON * magnitude)
            << "row " << i << ": ax " << r.ax[i] << ", A x " << v;
    }
    for (Integer j = 0; j < p.n + p.m; ++j) {
        const double v = value[j];
        const Integer st = r.state[j];
        const double tol = allow[static_cast<std::size_t>(j)];
        // A bound at or beyond 1e20 in size is no bound.
        if (p.bl[j] > -zor::test::kInfBound) {
            EXPECT_GE(v, p.bl[j] - tol) << "constraint " << j;
        }
        if (p.bu[j] < zor::test::kInfBound) {
            EXPECT_LE(v, p.bu[j] + tol) << "constraint " << j;
        }
        if (st == 1) {
            EXPECT_LE(std::fabs(v - p.bl[j]), tol) << "constraint " << j << " at its lower bound";
        }
        if (st == 2 || st == 3) {
            EXPECT_LE(std::fabs(v - p.bu[j]), tol) << "constraint " << j << " at its upper bound";
        }
    }
}

// The optimality conditions of the multipliers: >= 0 at a lower bound, <= 0
// at an upper one (to 1e-12 of the largest), 0 outside the working set, and
// c equal to the combination of the constraints' gradients with them, to
// 1e-9 of the size of the terms.
void expect_optimal_multipliers(const NetlibLp &p, const Outcome &r) {
    const std::size_t n = static_cast<std::size_t>(p.n);
    Vec g(p.c), size(n);
    for (std::size_t k = 0; k < n; ++k) size[k] = std::fabs(p.c[k]);
    double lsize = 0.0;
    for (const double l : r.lambda) lsize = std::fmax(lsize, std::fabs(l));
    for (Integer j = 0; j < p.n + p.m; ++j) {
        const double l = r.lambda[j];
        const Integer st = r.state[j];
        if (st == 1) {
            EXPECT_GE(l, -1e-12 * lsize) << "constraint " << j;
        }
        if (st == 2) {
            EXPECT_LE(l, 1e-12 * lsize) << "constraint " << j;
        }
        if (st <= 0) {
            EXPECT_EQ(l, 0.0) << "constraint " << j;
        }
        if (j < p.n) {
            g[static_cast<std::size_t>(j)] -= l;
            size[static_cast<std::size_t>(j)] += std::fabs(l);
        } else {
            const double *row = p.a.data() + static_cast<std::size_t>(j - p.n) * n;
            for (std::size_t k = 0; k < n; ++k) {
                g[k] -= l * row[k];
                size[k] += std::fabs(l * row[k]);
            }
        }
    }
    double scale = 0.0;
    for (const double s : size) scale = std::fmax(scale, s);
    for (std::size_t k = 0; k < n; ++k) EXPECT_LE(std::fabs(g[k]), 1e-9 * scale) << "stationarity " << k;
}

TEST(NetlibLp, OptimumOnItsWorkingSetWithAxFormedAnew) {
    const struct {
        const char *file;
        double optimum;  // published
    } cases[] = {{"tuff.txt", 0.29214776509}, {"degen2.txt", -1435.178}, {"sc50a.txt", -64.575077059}};
    for (const auto &t : cases) {
        SCOPED_TRACE(t.file);
        const NetlibLp p = read_problem(t.file);
        ASSERT_GT(p.n, 0);
        const Outcome r = solve(p, false, Zor_LP);
        // An optimum, unique or not: either is a solution to callers.
        EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_SOLN_NOT_UNIQUE) << r.code;
        expect_on_working_set(p, r);
        double magnitude = 0.0;
        const double f = zor::test::exact_dot(p.c.data(), r.x.data(), p.n, &magnitude);
        EXPECT_LE(std::fabs(f - t.optimum), 1e-9 * std::fabs(t.optimum)) << "c'x " << f;
        EXPECT_LE(std::fabs(r.objf - f), 4.0 * p.n * DBL_EPSILON * magnitude) << "objf " << r.objf;
        expect_optimal_multipliers(p, r);
    }
}

// The unique optimum of sc50a is a vertex: the working set leaves no
// direction free, and no variable rests on a temporary bound.
TEST(NetlibLp, DegenerateVertexStaysAVertex) {
    const NetlibLp p = read_problem("sc50a.txt");
    ASSERT_GT(p.n, 0);
    const Outcome r = solve(p, false, Zor_LP);
    EXPECT_EQ(r.nfree, r.nactiv);
    for (Integer j = 0; j < p.n; ++j) EXPECT_NE(r.state[j], 4) << "variable " << j;
    expect_on_working_set(p, r);
}

// The iteration limit returns ax = A x of the x returned as well: sc50a
// from x = 0 stopped after 5 and after 17 steps, where the values carried
// along the steps are off A x by about half and all of sum |a x|.
TEST(NetlibLp, IterationLimitReturnsAxOfX) {
    const NetlibLp p = read_problem("sc50a.txt");
    ASSERT_GT(p.n, 0);
    for (const Integer max_iter : {5, 17}) {
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(std::string(quadratic_solver ? "e04nfc" : "e04mfc") + ", max_iter " +
                         std::to_string(max_iter));
            const Outcome r = solve(p, quadratic_solver, Zor_LP, max_iter);
            EXPECT_EQ(r.code, ZW_TOO_MANY_ITER);
            for (Integer i = 0; i < p.m; ++i) {
                double magnitude = 0.0;
                const double v =
                    zor::test::exact_dot(p.a.data() + static_cast<std::size_t>(i) * p.n, r.x.data(), p.n, &magnitude);
                EXPECT_LE(std::fabs(r.ax[i] - v), 4.0 * DBL_EPSILON * magnitude)
                    << "row " << i << ": ax " << r.ax[i] << ", A x " << v;
            }
        }
    }
}

// The feasibility phase of the quadratic solver shares the engine: its
// feasible point of the degenerate problem lies on its working set too,
// with ax = A x and zero multipliers.
TEST(NetlibLp, FeasiblePointOfTheQuadraticSolverOnItsWorkingSet) {
    const NetlibLp p = read_problem("degen2.txt");
    ASSERT_GT(p.n, 0);
    const Outcome r = solve(p, true, Zor_FP);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.objf, 0.0);
    expect_on_working_set(p, r);
    for (const double l : r.lambda) EXPECT_EQ(l, 0.0);
}

// mondou2, from the infeasible part of the collection, with max_iter
// 50 (n + nclin): the first pass ends infeasible after 10006 steps; the
// ending check finds a row of its working set off its bound by 9e-9 and
// resumes, and the resumed pass swaps two equality rows in and out with
// steps of 5e-12 and no progress. It ends not feasible, far below the
// limit, at a point whose sum of infeasibilities (formed again from x)
// is the objf returned, with the multipliers of its working set.
TEST(NetlibLp, InfeasibleEndingResumedByTheCheckStaysNotFeasible) {
    const NetlibLp p = read_problem("mondou2.txt");
    ASSERT_GT(p.n, 0);
    const Integer limit = 50 * (p.n + p.m);
    zor::test::SolverOptions o;
    o.o.max_iter = limit;
    ZorError fail = zor::test::quiet_error();
    Vec x(static_cast<std::size_t>(p.n), 0.0);
    double objf = 0.0;
    e04mfc(p.n, p.m, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), x.data(), &objf, &o.o, nullptr, &fail);
    EXPECT_EQ(fail.code, ZW_NOT_FEASIBLE);
    EXPECT_LT(o.o.iter, limit / 2);
    // The violations beyond the tolerances, each at most 2 ftol, make up
    // the sum of infeasibilities.
    double suminf = 0.0;
    for (Integer j = 0; j < p.n + p.m; ++j) {
        double magnitude = 0.0;
        const double v = j < p.n ? x[static_cast<std::size_t>(j)]
                                 : zor::test::exact_dot(p.a.data() + static_cast<std::size_t>(j - p.n) * p.n, x.data(), p.n,
                                             &magnitude);
        const double violation = std::fmax(p.bl[j] - v, v - p.bu[j]);
        if (violation > 2.0 * kFtol) suminf += violation;
    }
    EXPECT_GT(suminf, 1.0);
    EXPECT_LE(std::fabs(objf - suminf), 1e-12 * suminf) << "objf " << objf << ", violations " << suminf;
    // lambda holds the multipliers of the final working set for the sum of
    // infeasibilities: the gradient of that sum (-a_j for a constraint
    // below its lower bound, state -2; +a_j above its upper one, -1) is
    // sum lambda_j a_j.
    const std::size_t n = static_cast<std::size_t>(p.n);
    Vec g(n, 0.0);
    for (Integer j = 0; j < p.n + p.m; ++j) {
        const Integer st = o.o.state[j];
        const double coef = (st == -2 ? -1.0 : st == -1 ? 1.0 : 0.0) - o.o.lambda[j];
        if (st <= 0) {
            EXPECT_EQ(o.o.lambda[j], 0.0) << "constraint " << j;
        }
        if (j < p.n) {
            g[static_cast<std::size_t>(j)] += coef;
        } else {
            const double *row = p.a.data() + static_cast<std::size_t>(j - p.n) * n;
            for (std::size_t k = 0; k < n; ++k) g[k] += coef * row[k];
        }
    }
    for (std::size_t k = 0; k < n; ++k) EXPECT_LE(std::fabs(g[k]), 1e-12) << "stationarity " << k;
}

// A small dense LP: minimise c'x subject to bl <= (x, A x) <= bu.
struct SmallLp {
    Integer n = 0, nclin = 0;
    Vec a, bl, bu, c;
};

// What a run of the main routine's loop (passes of the linear iteration
// and the end test) returns.
struct ResumedRun {
    Integer outcome = -1, iter = 0;
    double objf = 0.0;
    Vec x;
};

// The passes of e04mfc's main routine from x0 (no vertex crash), each
// deciding its ending as e04mfg does, up to 100 passes. With sent_back (a
// final text and its outcome) the first pass runs as one that resumes that
// ending, sent back by the final check at x0: for a feasible ending its
// value is c'x0; for an infeasible one ("infeas") the sum of
// infeasibilities at x0, the violated constraints holding their statuses.
// value, when not NaN, stands for the value of the ending instead.
ResumedRun run_resumed(const SmallLp &p, const Vec &x0, const char *sent_back, Integer sent_outcome,
                       Integer reset_ftol, Integer max_iter, double value = std::nan("")) {
    const Integer n = p.n, nclin = p.nclin;
    Zor_E04_Options in{};
    e04xxc(&in);
    zor::optim::solver_defaults(in, n, nclin, "e04mfc", Zor_LP, "e04mfce.r");
    in.print_level = Zor_NoPrint;
    in.reset_ftol = reset_ftol;
    in.max_iter = max_iter;
    in.iter = 0;
    Zor_LPLayout layout = zor::optim::solver_dimensions(false, n, nclin, false);
    e04mfv(TRUE, n, nclin, &layout);
    Vec w(layout.lwork), featol(static_cast<std::size_t>(n + nclin)), ax(static_cast<std::size_t>(nclin) + 1);
    std::vector<Integer> iw(layout.liwork), state(static_cast<std::size_t>(n + nclin));
    Zor_PrintFile file{};
    Zor_Comm comm{};
    ZorError fail = zor::test::quiet_error();
    ResumedRun r;
    r.x = x0;
    const double *a = p.a.data(), *bl = p.bl.data(), *bu = p.bu.data(), *c = p.c.data();
    zor::optim::RunStart run;
    run.watch_resumed = true;
    run.begin(n, nclin, a, n, bl, bu, c, ax.data(), r.x.data(), featol.data(), state.data(), FALSE, TRUE, &layout,
              w.data(), iw.data(), nullptr, &in, &fail);
    if (sent_back != nullptr) {
        Integer numinf = 0;
        double v = 0.0;
        if (std::string(sent_back) == "infeas") {
            Vec grad(static_cast<std::size_t>(n)), weights(static_cast<std::size_t>(n + nclin), 1.0);
            e04mfh(n, nclin, n, state.data(), in.inf_bound, &numinf, &v, bl, bu, a, featol.data(), grad.data(),
                   r.x.data(), weights.data());
        } else {
            for (Integer j = 0; j < n; ++j) v += c[j] * x0[static_cast<std::size_t>(j)];
        }
        if (!std::isnan(value)) v = value;
        run.send_back(sent_back, sent_outcome, v, numinf, n, nclin);
    }
    Integer numinf = 0, nrz = 0;
    double xnorm = 0.0;
    char msg[8];
    for (int passes = 0; passes < 100; ++passes) {
        Integer nviol = 0;
        run.lp_pass("LP", msg, TRUE, FALSE, in.max_iter, &nviol, n, nclin, a, n, bl, bu, c, ax.data(), r.x.data(),
                    &r.objf, &numinf, &nrz, &xnorm, featol.data(), state.data(), w.data(), iw.data(), &layout, &in,
                    &file, &comm, nullptr, &fail);
        if (run.ends(msg, nviol, &numinf, &r.objf, n, nclin, in.iter, state.data(), bl, bu, featol.data(),
                     w.data() + layout.featol_base, r.x.data(), &r.outcome))
            break;
    }
    r.iter = in.iter;
    return r;
}

// The linear iteration on a small infeasible problem with the cycle of
// mondou2: x1 in [0, 10], x2 free, the equality rows x2 = 0 and
// x1 + x2 = 0, and 3 x2 >= b3. From x = 0 the sum of infeasibilities is b3
// (the last row); releasing either equality row is blocked at once by the
// other, so the two swap places with steps of 2e-13. With b3 = 3 its
// minimum, 2 at x = (0, 1), is reached only once a reset of the
// tolerances breaks the cycle.
SmallLp cycle_problem(double b3) {
    const double inf = zor::test::kInfBound;
    return SmallLp{2, 3, {0.0, 1.0, 1.0, 1.0, 0.0, 3.0}, {0.0, -inf, 0.0, 0.0, b3}, {10.0, inf, 0.0, 0.0, inf},
                   {0.0, 0.0}};
}

TEST(EndingValues, ResumedPassThatCyclesEndsWithTheOutcomeItResumed) {
    const SmallLp p = cycle_problem(3.0);
    const Vec origin{0.0, 0.0};
    {
        SCOPED_TRACE("a first pass cycles to its limit");
        const ResumedRun r = run_resumed(p, origin, nullptr, 0, 10000, 100);
        EXPECT_EQ(r.outcome, 6);
        EXPECT_EQ(r.iter, 100);
    }
    {
        SCOPED_TRACE("a resumed pass without progress ends as the pass it resumed, on its first cycle");
        const ResumedRun r = run_resumed(p, origin, "infeas", 5, 10000, 100);
        EXPECT_EQ(r.outcome, 5);
        EXPECT_LE(r.iter, 4);
        // At the point of the ending, not where the cycle's steps left x.
        EXPECT_EQ(r.x[0], 0.0);
        EXPECT_EQ(r.x[1], 0.0);
        EXPECT_EQ(r.objf, 3.0);
    }
    {
        SCOPED_TRACE("a resumed pass below the value sent back goes on as a first pass: resets break the cycle");
        const ResumedRun first = run_resumed(p, origin, nullptr, 0, 100, 1000);
        const ResumedRun r = run_resumed(p, origin, "infeas", 5, 100, 1000, 10.0);
        EXPECT_EQ(first.outcome, 5);
        EXPECT_EQ(r.outcome, 5);
        EXPECT_EQ(r.iter, first.iter);
        EXPECT_GT(r.iter, 100);
        EXPECT_NEAR(r.objf, 2.0, 1e-9);
        EXPECT_NEAR(r.x[0], 0.0, 1e-9);
        EXPECT_NEAR(r.x[1], 1.0, 1e-9);
    }
}

// The watch's progress is measured against a margin of ftol (1 + |value|):
// an infeasible ending whose sum of infeasibilities is far below 1 (the
// cycle problem with 3 x2 >= 3e-8, infeasible to the tolerances since
// x2 = 0 and x1 + x2 = 0 with x1 >= 0 hold x2 within a few 1e-9 of 0) is
// not left by the cycle's steps, which lower that sum by roundings: the
// run ends on the first cycle at the ending's point x = 0, where the sum
// is the violation 3e-8 of the last row.
TEST(EndingValues, ResumedPassNearAZeroSumEndsOnItsFirstCycle) {
    const SmallLp p = cycle_problem(3e-8);
    const ResumedRun r = run_resumed(p, Vec{0.0, 0.0}, "infeas", 5, 10000, 100);
    EXPECT_EQ(r.outcome, 5);
    EXPECT_LE(r.iter, 4);
    EXPECT_EQ(r.x[0], 0.0);
    EXPECT_EQ(r.x[1], 0.0);
    EXPECT_EQ(r.objf, 3e-8);
}

// A resumed pass that starts off a vertex (an ending sent back in the
// interior of a face, as an unbounded or a weak one can be) first moves a
// column of Z into the subspace it steps in, which changes no status: the
// working set is looked at for a cycle only after a step. min -x1 - 2 x2
// with x1 + x2 <= 4, x1 - x2 <= 2 and 0 <= x <= 3, resumed from (1, 1) as
// an optimum sent back: the steps go on to the unique optimum (1, 3),
// value -7 (x2 at its upper bound with multiplier -1, the first row at its
// upper bound with multiplier -1).
TEST(EndingValues, ResumedPassOffAVertexStepsOnToTheOptimum) {
    const SmallLp p{2, 2, {1.0, 1.0, 1.0, -1.0}, {0.0, 0.0, -zor::test::kInfBound, -zor::test::kInfBound},
                    {3.0, 3.0, 4.0, 2.0}, {-1.0, -2.0}};
    const ResumedRun r = run_resumed(p, Vec{1.0, 1.0}, "optiml", 1, 10000, 100);
    // Within the feasibility tolerance (a few 1e-9) of the vertex.
    EXPECT_EQ(r.outcome, 1);
    EXPECT_NEAR(r.x[0], 1.0, 1e-9);
    EXPECT_NEAR(r.x[1], 3.0, 1e-9);
    EXPECT_NEAR(r.objf, -7.0, 3e-9);
}

// An ending kept by the watch returns objf = c'x at the point it returns,
// formed there, whatever value the ending was sent back with (the value
// before x went back onto its working set, a few roundings away): a
// resumed pass from (1, 1) with max_iter 0 reaches the limit at its first
// step, in the phase of the ending, and the run ends at the ending's point
// with its outcome, optimal, weak or unbounded alike.
TEST(EndingValues, EndingKeptByTheWatchReturnsObjfOfItsPoint) {
    const SmallLp p{2, 2, {1.0, 1.0, 1.0, -1.0}, {0.0, 0.0, -zor::test::kInfBound, -zor::test::kInfBound},
                    {3.0, 3.0, 4.0, 2.0}, {-1.0, -2.0}};
    const struct {
        const char *text;
        Integer outcome;
    } kEndings[] = {{"optiml", 1}, {"weak  ", 3}, {"unbndd", 4}};
    for (const auto &e : kEndings) {
        SCOPED_TRACE(e.text);
        // c'x at (1, 1) is -3; sent back 2^-30 above it, within the margin.
        const ResumedRun r = run_resumed(p, Vec{1.0, 1.0}, e.text, e.outcome, 10000, 0, -3.0 + 0x1p-30);
        EXPECT_EQ(r.outcome, e.outcome);
        EXPECT_EQ(r.x[0], 1.0);
        EXPECT_EQ(r.x[1], 1.0);
        EXPECT_EQ(r.objf, p.c[0] * r.x[0] + p.c[1] * r.x[1]);
    }
}

// What counts as progress against an ending the watch keeps: the value of
// the same phase falling below the ending's by more than ftol (1 + |value|),
// or a feasible point after an infeasible ending, whatever its c'x; never a
// return to infeasibility after a feasible ending.
TEST(EndingValues, ProgressAgainstTheEndingSentBack) {
    const double ftol = std::sqrt(DBL_EPSILON);
    const struct {
        const char *what;
        double value;
        Integer numinf;  // at the ending
        double objf;
        Integer now;  // numinf where the watch looks
        bool progress;
    } cases[] = {
        {"an optimum at 0, a fall of half the margin", 0.0, 0, -0.5 * ftol, 0, false},
        {"an optimum at 0, a fall of twice the margin", 0.0, 0, -2.0 * ftol, 0, true},
        {"an optimum at 1e6, a fall of 1e-3", 1e6, 0, 1e6 - 1e-3, 0, false},
        {"an optimum at 1e6, a fall of 1", 1e6, 0, 1e6 - 1.0, 0, true},
        {"a sum of 3e-8 falling to 2.5e-8", 3e-8, 2, 2.5e-8, 2, false},
        {"a sum of 3 falling to 2", 3.0, 1, 2.0, 1, true},
        {"a feasible point, far above, after an infeasible ending", 3e-8, 1, 1e6, 0, true},
        {"an infeasible point after an optimum", 5.0, 0, 1e-9, 1, false},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        zor::optim::ResumeWatch watch;
        watch.start(t.numinf > 0 ? "infeas" : "optiml", t.numinf > 0 ? 5 : 1, t.value, t.numinf, ftol);
        EXPECT_EQ(watch.progressed(t.objf, t.now), t.progress);
    }
}

// An ending sent back again before the watch saw progress leaves the watch
// with the first one: from x = (0, 1e-7) on the cycle problem (the row
// x2 = 0 of the working set off its bound by 1e-7, so the final check
// sends the ending back, sum 3 - 3e-7), then from (0, -1e-6) (sum
// 3 + 3e-6). The pass that resumes them starts at x = 0 back on the working
// set, sum 3: no progress against the first ending, so the pass ends on its
// first cycle, not feasible, at x = 0 (against the second ending's value
// the sum 3 would be progress, and the cycle would run to the limit).
TEST(EndingValues, EndingSentBackTwiceKeepsTheFirst) {
    const SmallLp p = cycle_problem(3.0);
    const Integer n = p.n, nclin = p.nclin;
    Zor_E04_Options in{};
    e04xxc(&in);
    zor::optim::solver_defaults(in, n, nclin, "e04mfc", Zor_LP, "e04mfce.r");
    in.print_level = Zor_NoPrint;
    in.max_iter = 100;
    in.iter = 0;
    Zor_LPLayout layout = zor::optim::solver_dimensions(false, n, nclin, false);
    e04mfv(TRUE, n, nclin, &layout);
    Vec w(layout.lwork), featol(5), ax(3), grad(2), weights(5, 1.0);
    std::vector<Integer> iw(layout.liwork), state(5);
    Zor_PrintFile file{};
    Zor_Comm comm{};
    ZorError fail = zor::test::quiet_error();
    const double *a = p.a.data(), *bl = p.bl.data(), *bu = p.bu.data(), *c = p.c.data();
    const double *featol_base = w.data() + layout.featol_base;
    Vec x{0.0, 1e-7};
    zor::optim::RunStart run;
    run.watch_resumed = true;
    run.begin(n, nclin, a, n, bl, bu, c, ax.data(), x.data(), featol.data(), state.data(), FALSE, TRUE, &layout,
              w.data(), iw.data(), nullptr, &in, &fail);
    ASSERT_EQ(state[2], 3);  // both rows of the swap in the working set
    ASSERT_EQ(state[3], 3);
    Integer outcome = -1;
    for (const double x2 : {1e-7, -1e-6}) {
        x[1] = x2;
        Integer numinf = 0;
        double sum = 0.0;
        e04mfh(n, nclin, n, state.data(), in.inf_bound, &numinf, &sum, bl, bu, a, featol.data(), grad.data(), x.data(),
               weights.data());
        ASSERT_EQ(numinf, 1);
        EXPECT_FALSE(run.ends("infeas", 0, &numinf, &sum, n, nclin, in.iter, state.data(), bl, bu, featol.data(),
                              featol_base, x.data(), &outcome))
            << "x2 = " << x2;
        in.iter += 1;
    }
    Integer numinf = 0, nrz = 0;
    double objf = 0.0, xnorm = 0.0;
    char msg[8];
    for (int passes = 0; passes < 100; ++passes) {
        Integer nviol = 0;
        run.lp_pass("LP", msg, TRUE, FALSE, in.max_iter, &nviol, n, nclin, a, n, bl, bu, c, ax.data(), x.data(),
                    &objf, &numinf, &nrz, &xnorm, featol.data(), state.data(), w.data(), iw.data(), &layout, &in, &file,
                    &comm, nullptr, &fail);
        if (run.ends(msg, nviol, &numinf, &objf, n, nclin, in.iter, state.data(), bl, bu, featol.data(), featol_base,
                     x.data(), &outcome))
            break;
    }
    EXPECT_EQ(outcome, 5);
    EXPECT_LE(in.iter, 6);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(objf, 3.0);
}

// A problem of tests/data/lp_sliver: "n m", A by rows, n + m bound pairs,
// the costs.
NetlibLp read_sliver(const std::string &file) {
    NetlibLp p;
    Vec v;
    for (const auto &row : zor::test::read_reference_table("lp_sliver/" + file))
        for (std::size_t k = 0; k < row.size(); ++k) v.push_back(row.real(k));
    if (v.size() < 2) return p;
    const std::size_t n = static_cast<std::size_t>(v[0]), m = static_cast<std::size_t>(v[1]);
    if (v.size() != 2 + n * m + 2 * (n + m) + n) {
        ADD_FAILURE() << file << ": " << v.size() << " numbers";
        return p;
    }
    p.n = static_cast<Integer>(n);
    p.m = static_cast<Integer>(m);
    auto it = v.begin() + 2;
    p.a.assign(it, it + static_cast<std::ptrdiff_t>(n * m));
    it += static_cast<std::ptrdiff_t>(n * m);
    for (std::size_t j = 0; j < n + m; ++j, it += 2) {
        p.bl.push_back(*it);
        p.bu.push_back(*(it + 1));
    }
    p.c.assign(it, it + static_cast<std::ptrdiff_t>(n));
    return p;
}

// A ZW_NOT_FEASIBLE ending of a linear program: x lies off the bounds of
// some constraint (its value formed again in double-double arithmetic) by
// more than the working tolerance, which lies between ftol/2 and ftol
// (ftol = sqrt of the unit roundoff by default), and objf is the sum of the
// violations beyond that tolerance: no less than those beyond ftol add up
// to, no more than those beyond ftol/2, give or take the rounding of each
// row's terms in double (4 eps times their magnitudes: where the terms
// are near 1e20 that rounding is larger than the violation itself). A
// constraint outside the working set violated by more than ftol has the
// state of its side (-2 below, -1 above).
void expect_not_feasible(const NetlibLp &p, const Outcome &r) {
    const double ftol = std::sqrt(x02ajc());
    double least = 0.0, most = 0.0;
    for (Integer j = 0; j < p.n + p.m; ++j) {
        double slack = 0.0, v = 0.0;
        if (j < p.n) {
            v = r.x[static_cast<std::size_t>(j)];
        } else {
            v = zor::test::exact_dot(p.a.data() + static_cast<std::size_t>(j - p.n) * p.n, r.x.data(), p.n, &slack);
            slack *= 4.0 * DBL_EPSILON;
        }
        const double below = p.bl[j] > -zor::test::kInfBound ? p.bl[j] - v : 0.0;
        const double above = p.bu[j] < zor::test::kInfBound ? v - p.bu[j] : 0.0;
        const double off = below > above ? below : above;
        if (off > ftol + slack) {
            least += off - slack;
            if (r.state[j] <= 0) {
                EXPECT_EQ(r.state[j], below > above ? -2 : -1) << "constraint " << j;
            }
        }
        if (off + slack > 0.5 * ftol) most += (off > 0.0 ? off : 0.0) + slack;
    }
    EXPECT_GT(most, 0.0) << "no constraint off its bounds by more than ftol/2";
    EXPECT_GT(r.objf, 0.0);
    EXPECT_GE(r.objf, least * (1.0 - 1e-12));
    EXPECT_LE(r.objf, most * (1.0 + 1e-12));
}

// Linear programs whose last row repeats the first with bounds a few
// roundings apart: the optimum on the first copy is sent back by the final
// check (the second copy off its bounds by more than its tolerance at A x
// formed anew), and the resumed passes go round from there to a far vertex
// and back. A run may end with a warning there; code 0 comes only with the
// minimum of HiGHS (tests/data/lp_sliver) to 1e-9, every constraint within
// ftol of its bounds and the multipliers of the working set certifying it.
// The first of them reaches it. In the three of the family (sliver_s*)
// the pass that reached the optimum had found both copies in its working
// set and could not meet them, so its ending skipped the check: code 0
// came at x off the second copy by 2e-8 and 6.6e-8 (HiGHS's minimum), and
// by 4.9e4 at the one whose optimum, -1.1e23, lies where the rows' terms
// are near 1e20 and no row is formed to within ftol. Such a ending is no
// solution: ZW_NOT_FEASIBLE, objf the sum of the violations.
// sliver15333.txt is unbounded (HiGHS): x on the first copy's bound misses
// the second copy's by 8e-8, which the feasibility phase cannot mend while
// the first copy holds x on its bound, though x on the second copy's bound
// misses the first copy's by 6.8e-10 only; the run ends ZE_UNBOUNDED with
// every constraint within ftol, where it would end ZW_NOT_FEASIBLE if that
// stall were taken for infeasibility. sliver26533.txt HiGHS calls
// infeasible at its own tolerances, but e04mfc's ftol makes it feasible
// ("relaxed" in the table: HiGHS's minimum with every bound moved out by
// ftol). Its first row is an equality at 0 and the copy, 267 times it,
// asks for at least 1.0148e-8 of it: more than the least working tolerance
// (ftol/2), within ftol. The optimum on the first copy is sent back (the
// copy off by 2.7e-6), the resumed passes cycle back to that working set
// with the copy violated still, and the copy takes the first row's place
// there. The run ends with code 0 at the minimum, the first row about 1e-8
// off its bound and the copy on its own, each row within ftol plus the
// rounding of its terms (the copy's reach 4.5e8: one ulp of a single entry
// of x moves it by up to 4.3e-8). A resumed pass that stopped on a
// repeated working set without having stepped ran on in the feasibility
// phase to the iteration limit there. The linear kind of e04nfc ends as
// e04mfc.
TEST(SliverLp, CodeZeroOnlyAtTheMinimum) {
    for (const auto &ref : zor::test::read_reference_table("lp_sliver/highs_reference.txt")) {
        const bool relaxed = ref.size() > 3;
        const std::string file = ref.text(0);
        SCOPED_TRACE(file);
        const Integer status = ref.integer(1);
        ASSERT_TRUE(status == 0 || status == 3) << status;
        const double minimum = ref.real(2);
        const NetlibLp p = read_sliver(file);
        ASSERT_GT(p.n, 0);
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(quadratic_solver ? "e04nfc" : "e04mfc");
            const Outcome r = solve(p, quadratic_solver, Zor_LP);
            if (status == 3) {
                EXPECT_EQ(r.code, ZE_UNBOUNDED);
                expect_on_working_set(p, r, true);
                continue;
            }
            if (file == "sliver3533.txt" || relaxed) {
                EXPECT_EQ(r.code, ZE_NOERROR);
            }
            if (r.code != ZE_NOERROR) {
                EXPECT_TRUE(r.code == ZW_TOO_MANY_ITER || r.code == ZW_NOT_FEASIBLE) << r.code;
                if (r.code == ZW_NOT_FEASIBLE) expect_not_feasible(p, r);
                continue;
            }
            EXPECT_LE(std::fabs(r.objf - minimum), 1e-9 * std::fabs(minimum)) << "objf " << r.objf;
            expect_on_working_set(p, r, true);
            expect_optimal_multipliers(p, r);
        }
    }
}

// The memory for the point of an ending sent back is taken when the first
// one is; without it the watch does not start and the resumed passes run
// as any other. Whichever allocation of the run fails, the run reports
// ZE_ALLOC_FAIL or ends as the sound endings do.
TEST(SliverLp, AnyAllocationFailingEndsSoundly) {
    const NetlibLp p = read_sliver("sliver3533.txt");
    ASSERT_GT(p.n, 0);
    const double minimum = -28707.308238756144;  // HiGHS, lp_sliver/highs_reference.txt
    for (long k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        Outcome r;
        {
            zor::test::AllocationFailure fail_nth(k);
            r = solve(p, false, Zor_LP);
        }
        if (r.code == ZE_ALLOC_FAIL) continue;
        if (r.code != ZE_NOERROR) {
            EXPECT_TRUE(r.code == ZW_TOO_MANY_ITER || r.code == ZW_NOT_FEASIBLE) << r.code;
            continue;
        }
        EXPECT_LE(std::fabs(r.objf - minimum), 1e-9 * std::fabs(minimum)) << "objf " << r.objf;
        expect_on_working_set(p, r);
        expect_optimal_multipliers(p, r);
    }
}

// The caller's product of H = [[2, 1], [1, 3]]; it counts its calls
// (caller_data[0]) and asks to stop at the call caller_data[1] holds.
void stopping_product(Integer, Integer jthcol, const double *, Integer, const double x[], double hx[],
                      Zor_Comm *comm) {
    const double e[2] = {jthcol == 1 ? 1.0 : 0.0, jthcol == 2 ? 1.0 : 0.0};
    const double *v = jthcol == 0 ? x : e;
    hx[0] = 2.0 * v[0] + v[1];
    hx[1] = v[0] + 3.0 * v[1];
    int *calls = static_cast<int *>(comm->caller_data[0]);
    if (++*calls == *static_cast<const int *>(comm->caller_data[1])) comm->flag = -1;
}

// min (x'Hx)/2 - x1 - 2 x2 with a free row x1 + x2, from (1e5, 3e4) or so:
// the first step ends next to the minimum (0.2, 0.6), where A x carried
// along the step from the start is rounded at the start's scale. A stop by
// the product, before or after a step, returns ax = A x of the x returned.
TEST(EndingValues, StopByTheProductReturnsAxOfX) {
    for (int stop = 1; stop <= 5; ++stop) {
        SCOPED_TRACE(stop);
        const double a[2] = {1.0, 1.0}, c[2] = {-1.0, -2.0};
        const double bl[3] = {-zor::test::kInfBound, -zor::test::kInfBound, -zor::test::kInfBound};
        const double bu[3] = {zor::test::kInfBound, zor::test::kInfBound, zor::test::kInfBound};
        double x[2] = {1e5 + 0.1, 3e4 + 0.3}, objf = 0.0;
        int calls = 0;
        Zor_Comm comm{};
        comm.caller_data[0] = &calls;
        comm.caller_data[1] = &stop;
        zor::test::SolverOptions o;
        o.o.prob = Zor_QP2;
        ZorError fail = zor::test::quiet_error();
        e04nfc(2, 1, a, 2, bl, bu, c, nullptr, 2, stopping_product, x, &objf, &o.o, &comm, &fail);
        EXPECT_EQ(fail.code, ZE_USER_STOP);
        double magnitude = 0.0;
        const double v = zor::test::exact_dot(a, x, 2, &magnitude);
        EXPECT_LE(std::fabs(o.o.ax[0] - v), 4.0 * DBL_EPSILON * magnitude) << "ax " << o.o.ax[0] << ", A x " << v;
    }
}

}  // namespace
