// The minimiser under simple bounds with function values: Hock-Schittkowski
// bound problems against scipy's L-BFGS-B (tests/data/
// bound_minimiser_reference.py) with the projected gradient checked from the
// analytic gradient, the start kinds, batch values, the counts, stops and
// the checks in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "optim/bound_problems.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/outcome.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;

// ---- the problems, with analytic gradients ----

using zor::test::bound_problems::gradient;
using zor::test::bound_problems::kNone;
using zor::test::bound_problems::Problem;
using zor::test::bound_problems::problem;
using zor::test::bound_problems::value;

// The objective of the current test: the problem id, counts, a stop, the
// batch calls seen.
struct Current {
    int id = 0;
    int calls = 0;
    int stop_at = -1;
    int batch_calls = 0;
    int single_calls = 0;
};
Current g_cur;

void objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    ++g_cur.calls;
    if (comm->flag == 3) {
        ++g_cur.batch_calls;
        Vec xx(x, x + n);
        for (Integer i = 0; i < n; ++i) {
            xx[i] = x[i] + g[i];
            g[i] = value(g_cur.id, xx.data());
            xx[i] = x[i];
        }
    } else {
        ++g_cur.single_calls;
        *objf = value(g_cur.id, x);
    }
    if (g_cur.calls == g_cur.stop_at) comm->flag = -1;
}

struct Solve {
    Vec x, g, bl, bu;
    std::vector<Integer> state;
    double f = 0.0;
    Integer code = -1, errnum = 0, iter = 0, nf = 0;
    Integer comm_nf = 0;
};

Solve solve(const Problem &p, Zor_BoundKind bound = Zor_BoundsGiven, void (*tweak)(Zor_E04_Options &) = nullptr) {
    g_cur = Current{};
    g_cur.id = p.id;
    Solve s;
    s.x = p.start;
    s.g.assign(p.n, 0.0);
    s.bl = p.bl;
    s.bu = p.bu;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    if (tweak) tweak(o);
    Zor_Comm comm{};
    Recorder rec;
    e04jbc(p.n, objective, bound, s.bl.data(), s.bu.data(), s.x.data(), &s.f, s.g.data(), &o, &comm, rec.fail());
    s.code = rec.record().code;
    s.errnum = rec.record().errnum;
    s.iter = o.iter;
    s.nf = o.nf;
    s.comm_nf = comm.nf;
    if (o.state != nullptr) s.state.assign(o.state, o.state + p.n);
    e04xzc(&o, "all", nullptr);
    return s;
}


// Projected-gradient check from the analytic gradient: free components
// near 0, at an active bound a multiplier of the right sign, and the state
// word saying which.
void expect_first_order_point(const Problem &p, const Solve &s, double gtol) {
    const Vec g = gradient(p.id, s.x.data(), p.n);
    for (int i = 0; i < p.n; ++i) {
        const double tl = 1e-6 * (std::fabs(p.bl[i]) + 1), tu = 1e-6 * (std::fabs(p.bu[i]) + 1);
        if (s.x[i] - p.bl[i] <= tl) {
            EXPECT_GE(g[i], -gtol) << "HS" << p.id << " x" << i << " at its lower bound";
            if (g[i] > gtol) {
                EXPECT_EQ(s.state[i], -2) << "HS" << p.id << " " << i;
            }
        } else if (p.bu[i] - s.x[i] <= tu) {
            EXPECT_LE(g[i], gtol) << "HS" << p.id << " x" << i << " at its upper bound";
            if (g[i] < -gtol) {
                EXPECT_EQ(s.state[i], -1) << "HS" << p.id << " " << i;
            }
        } else {
            EXPECT_NEAR(g[i], 0.0, gtol) << "HS" << p.id << " x" << i << " free";
            EXPECT_GE(s.state[i], 1) << "HS" << p.id << " " << i;
            // The difference gradient returned agrees with the analytic one.
            EXPECT_NEAR(s.g[i], g[i], gtol) << "HS" << p.id << " " << i;
        }
    }
}

TEST(BoundMinimiser, HockSchittkowskiProblemsAgreeWithTheReference) {
    const auto rows = zor::test::read_reference_table("bound_minimiser_reference.txt");
    ASSERT_EQ(rows.size(), 8u);
    for (const auto &row : rows) {
        const Problem p = problem(static_cast<int>(row.integer(0)));
        ASSERT_EQ(p.n, row.integer(1));
        const Solve s = solve(p);
        // A usable point: success, or a warning that no further progress
        // could be certified at it.
        EXPECT_TRUE(s.code == ZE_NOERROR || s.code == ZW_COND_MIN || s.code == ZW_LOCAL_SEARCH)
            << "HS" << p.id << " code " << s.code;
        const double fref = row.real(2);
        EXPECT_NEAR(s.f, fref, 1e-8 * (1 + std::fabs(fref))) << "HS" << p.id;
        EXPECT_EQ(s.f, value(p.id, s.x.data())) << "HS" << p.id;
        for (int i = 0; i < p.n; ++i) EXPECT_NEAR(s.x[i], row.real(3 + i), 2e-4) << "HS" << p.id << " x" << i;
        expect_first_order_point(p, s, 1e-3);
        EXPECT_GT(s.iter, 0) << "HS" << p.id;
        EXPECT_LE(s.nf, s.comm_nf) << "HS" << p.id;  // comm counts the intervals' calls too
        EXPECT_EQ(s.comm_nf, g_cur.calls) << "HS" << p.id;
    }
}

TEST(BoundMinimiser, BoundKindsWrittenAndBatchValues) {
    // Rosenbrock without bounds, from (-1.2, 1): the same minimum with single
    // and with batch difference calls.
    const Problem p{0, 2, {-1.2, 1.0}, {0, 0}, {0, 0}};
    const Solve single = solve(p, Zor_BoundsNone);
    EXPECT_EQ(single.bl, (Vec{-1e10, -1e10}));
    EXPECT_EQ(single.bu, (Vec{1e10, 1e10}));
    EXPECT_EQ(g_cur.batch_calls, 0);
    const Solve batch = solve(p, Zor_BoundsNoneBatch);
    EXPECT_GT(g_cur.batch_calls, 0);
    for (const Solve *s : {&single, &batch}) {
        EXPECT_NEAR(s->x[0], 1.0, 1e-4);
        EXPECT_NEAR(s->x[1], 1.0, 2e-4);
        EXPECT_LT(s->f, 1e-8);
    }
    // Non-negative: the minimum of (x0 + 1)^2 + (x1 - 2)^2 over x >= 0 is (0, 2);
    // common bounds [0.5, 1] for both: (0.5, 1).
    g_cur = Current{};
    struct K {
        Zor_BoundKind kind;
        Vec bl, bu, want;
    };
    for (const K &k : {K{Zor_BoundsNonNegative, {7, 7}, {-7, -7}, {0, 2}}, K{Zor_BoundsCommon, {0.5, 9}, {1, -9}, {0.5, 1}}}) {
        Vec x{3, 3}, g(2), bl = k.bl, bu = k.bu;
        double f = 0;
        Recorder rec;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        e04jbc(2, [](Integer, const double x[], double *f, double[], Zor_Comm *) {
                   *f = (x[0] + 1) * (x[0] + 1) + (x[1] - 2) * (x[1] - 2);
               }, k.kind, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_LOCAL_SEARCH) << k.kind;
        EXPECT_NEAR(x[0], k.want[0], 1e-6) << k.kind;
        EXPECT_NEAR(x[1], k.want[1], 1e-4) << k.kind;
        if (k.kind == Zor_BoundsCommon) {
            EXPECT_EQ(bl, (Vec{0.5, 0.5}));
            EXPECT_EQ(bu, (Vec{1, 1}));
        } else {
            EXPECT_EQ(bl, (Vec{0, 0}));
            EXPECT_EQ(bu, (Vec{1e10, 1e10}));
        }
        e04xzc(&o, "all", nullptr);
    }
}

TEST(BoundMinimiser, EqualBoundsAndTheIterationLimit) {
    // Every variable fixed, with the caller's intervals (no preparation):
    // one evaluation, no iteration, success, g zero.
    {
        g_cur = Current{};
        g_cur.id = 1;
        Vec x{0.5, 0.25}, bl{0.5, 0.25}, bu{0.5, 0.25}, g{9, 9}, delta{1e-6, 1e-6};
        double f = 0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.delta = delta.data();
        Recorder rec;
        e04jbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_EQ(g_cur.calls, 1);
        EXPECT_EQ(o.iter, 0);
        EXPECT_EQ(o.nf, 1);
        EXPECT_EQ(g, (Vec{0, 0}));
        EXPECT_EQ(f, value(1, x.data()));
        EXPECT_EQ((std::vector<Integer>(o.state, o.state + 2)), (std::vector<Integer>{-3, -3}));
        e04xzc(&o, "all", nullptr);
    }
    // max_iter 0: the warning after the start's evaluations.
    const Solve s = solve(problem(38), Zor_BoundsGiven, [](Zor_E04_Options &o) { o.max_iter = 0; });
    EXPECT_EQ(s.code, ZW_TOO_MANY_ITER);
    EXPECT_EQ(s.iter, 0);
    EXPECT_EQ(s.x, (Vec{-3, -1, -3, -1}));
}

TEST(BoundMinimiser, WarmStartsAndANewSize) {
    g_cur = Current{};
    g_cur.id = 38;
    const Problem p = problem(38);
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.max_iter = 20;  // stop half way
    Vec x = p.start, g(4), bl = p.bl, bu = p.bu;
    double f = 0;
    Recorder rec;
    e04jbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZW_TOO_MANY_ITER);
    double *const delta = o.delta;
    // Continue from the arrays of that run: all of them, then factors and
    // states only.
    o.max_iter = -11111;
    o.init_state = Zor_Init_All;
    Vec x1 = x, g1 = g;
    double f1 = f;
    e04jbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x1.data(), &f1, g1.data(), &o, nullptr, rec.fail());
    EXPECT_EQ(o.delta, delta);  // kept, not renewed
    EXPECT_LT(f1, 1e-8);
    for (double v : x1) EXPECT_NEAR(v, 1.0, 1e-3);
    // A state that is no permutation of the free positions is not taken: the
    // run starts cold and still finds the minimum.
    o.init_state = Zor_Init_H_S;
    for (int i = 0; i < 4; ++i) o.state[i] = 1;
    x1 = x;
    e04jbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x1.data(), &f1, g1.data(), &o, nullptr, rec.fail());
    EXPECT_LT(f1, 1e-8);
    for (Integer i = 0; i < 4; ++i) EXPECT_EQ(o.state[i], i + 1);
    // A second cold start with another n renews the library's arrays and
    // leaves a caller's alone.
    Vec own_hesd(5, -1.0);
    o.init_state = Zor_Init_None;
    e04xzc(&o, "hesd", nullptr);
    o.hesd = own_hesd.data();
    g_cur.id = 45;
    const Problem q = problem(45);
    Vec x5 = q.start, g5(5), bl5 = q.bl, bu5 = q.bu;
    double f5 = 0;
    e04jbc(5, objective, Zor_BoundsGiven, bl5.data(), bu5.data(), x5.data(), &f5, g5.data(), &o, nullptr, rec.fail());
    EXPECT_NEAR(f5, 1.0, 1e-8);
    EXPECT_EQ(o.hesd, own_hesd.data());
    EXPECT_EQ(o.hesd_owner, nullptr);
    e04xzc(&o, "all", nullptr);
    EXPECT_EQ(o.delta, nullptr);
    EXPECT_EQ(o.hesd, own_hesd.data());
}

TEST(BoundMinimiser, StopRequests) {
    zor::test::WorkInTempDir dir{"zor_boundstop"};  // the default report file
    // At the first call (in the preparation of the intervals).
    {
        g_cur = Current{};
        g_cur.id = 5;
        g_cur.stop_at = 1;
        Vec x{0, 0}, g(2), bl{-1.5, -3}, bu{4, 3};
        double f = 0;
        Recorder rec;
        e04jbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), nullptr, nullptr,
               rec.fail());
        EXPECT_EQ(rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(rec.record().errnum, -1);
        EXPECT_EQ(rec.calls().back().routine, "e04jbc");
        EXPECT_EQ(x, (Vec{0, 0}));
    }
    // Later in the run: x is a point already accepted and *objf its value.
    for (int stop_at : {9, 14, 25, 40}) {
        g_cur = Current{};
        g_cur.id = 5;
        g_cur.stop_at = stop_at;
        Vec x{0, 0}, g(2), bl{-1.5, -3}, bu{4, 3};
        double f = 0;
        Recorder rec;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        e04jbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_USER_STOP) << stop_at;
        EXPECT_EQ(f, value(5, x.data())) << stop_at;
        e04xzc(&o, "all", nullptr);
    }
}

TEST(BoundMinimiser, PreparationFailureStopsTheRun) {
    zor::test::WorkInTempDir dir{"zor_boundprep"};
    Vec x{1, 2}, g(2), bl{0, 0}, bu{5, 5};
    double f = 0;
    int calls = 0;
    static int *counter;
    counter = &calls;
    Recorder rec;
    e04jbc(2, [](Integer, const double[], double *f, double[], Zor_Comm *) { ++*counter; *f = 1.0; },
           Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), nullptr, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_CANCEL_ERR);
    EXPECT_EQ(rec.calls().back().routine, "e04jbc");
    EXPECT_EQ(calls, 1 + 4 + 4);  // the intervals' calls only
}

TEST(BoundMinimiser, ReportFileAndListing) {
    zor::test::WorkInTempDir dir{"zor_boundmin"};
    g_cur = Current{};
    g_cur.id = 4;
    const Problem p = problem(4);
    Vec x = p.start, g(2), bl = p.bl, bu = p.bu;
    double f = 0;
    Recorder rec;
    e04jbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), nullptr, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    std::ifstream in("e04jbce.r");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(text.rfind("\nParameters to e04jbc\n", 0), 0u);
    EXPECT_NE(text.find("Number of variables...........  2\n"), std::string::npos);
    EXPECT_NE(text.find("linesearch_tol.......... 5.00e-01\n"), std::string::npos);
    EXPECT_EQ(text.find("f_est"), std::string::npos);  // not set: no line
    EXPECT_NE(text.find("init_state..........Zor_Init_None"), std::string::npos);
    EXPECT_NE(text.find("delta...................      Zor\n"), std::string::npos);
    EXPECT_NE(text.find("\nResults from e04jbc:\n"), std::string::npos);
    EXPECT_NE(text.find("\nFinal solution:\n"), std::string::npos);
    EXPECT_NE(text.find("    Lower Bound\n"), std::string::npos);
}

TEST(BoundMinimiser, SuppliedIntervalsAndDiagonalAreChecked) {
    g_cur = Current{};
    g_cur.id = 5;
    // A caller's interval that does not move its variable: named 1-based and
    // as an element from 0; nothing is evaluated.
    {
        Vec x{0, 1e20}, g(2), bl{-1.5, -kNone}, bu{4, kNone}, delta{1e-6, 1.0};
        double f = 0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.delta = delta.data();
        Recorder rec;
        e04jbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_FD_INT);
        EXPECT_NE(std::string(rec.record().message).find("variable 2 (array element delta[1])"), std::string::npos)
            << rec.record().message;
        EXPECT_EQ(g_cur.calls, 0);
        e04xzc(&o, "all", nullptr);
    }
    // A warm start whose diagonal has an element below eps.
    {
        Vec x{0, 0}, g(2), bl{-1.5, -3}, bu{4, 3}, delta{1e-6, 1e-6}, hesd{1.0, 0.0}, hesl{0.0};
        std::vector<Integer> state{1, 2};
        double f = 0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.init_state = Zor_Init_H_S;
        o.delta = delta.data();
        o.hesd = hesd.data();
        o.hesl = hesl.data();
        o.state = state.data();
        Recorder rec;
        e04jbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_HESD);
    }
}

// The Chebyquad function of eight variables (Moré, Garbow and Hillstrom:
// F = sum over i = 1..8 of (mean over j of T_i(2 x_j - 1) - c_i)^2, c_i the
// mean of T_i over [0, 1]) from ten times its start x_j = j/9: F is 2e22
// there, e04hbc's first step 30 sqrt((4F + 1) eps) is 6e4, and the curvature
// it meets at that distance leaves intervals far below the spacing of x.
// The run ends with ZE_FD_INT although the caller gave no intervals, naming
// variable 1; options.delta shows the library's estimates, nothing is
// iterated and x is unchanged.
void chebyquad(Integer n, const double x[], double *objf, double *, Zor_Comm *) {
    double f = 0.0;
    for (int i = 1; i <= n; ++i) {
        double mean = 0.0;
        for (Integer j = 0; j < n; ++j) {
            const double y = 2.0 * x[j] - 1.0;
            double t0 = 1.0, t1 = y;
            for (int k = 2; k <= i; ++k) {
                const double t2 = 2.0 * y * t1 - t0;
                t0 = t1;
                t1 = t2;
            }
            mean += t1;
        }
        mean /= n;
        if (i % 2 == 0) mean += 1.0 / (i * i - 1.0);
        f += mean * mean;
    }
    *objf = f;
}

TEST(BoundMinimiser, LibraryIntervalsThatCannotMoveAVariableAreNamed) {
    const Integer n = 8;
    Vec x(n), g(n), bl(n), bu(n);
    for (Integer j = 0; j < n; ++j) x[j] = 10.0 * (j + 1) / (n + 1.0);
    const Vec x0 = x;
    double f = 0.0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    Recorder rec;
    e04jbc(n, chebyquad, Zor_BoundsNone, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_FD_INT);
    EXPECT_EQ(std::string(rec.record().message),
              "ZE_FD_INT:\n  The difference interval for variable 1 (array element delta[0])\n"
              "  is not positive or is too small to change the variable.");
    ASSERT_NE(o.delta, nullptr);
    EXPECT_EQ(x[0] + o.delta[0], x[0]);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(o.iter, 0);
    EXPECT_GT(f, 1e22);
    e04xzc(&o, "all", nullptr);
}

// f = ((x - c - 1000)/1000)^2 about a large c, from x = c (f = 1 there).
double g_large_c = 0.0;
void shifted_parabola(Integer, const double x[], double *objf, double[], Zor_Comm *) {
    const double y = (x[0] - g_large_c - 1000.0) / 1000.0;
    *objf = y * y;
}

// The intervals the library prepares are absolute, about 3e-7 sqrt(4|f| + 1)
// at most: at x = 1e10 and 1e12 neither the first step nor the interval
// changes x, so a cold start ends with ZE_FD_INT before any iteration, x as
// given. Intervals of the caller's own, 1e-12 |x|, move x, and the run goes
// to the minimum c + 1000.
TEST(BoundMinimiser, LargeVariablesNeedIntervalsOfTheCallersOwn) {
    const double eps = x02ajc();
    for (const double c : {1e10, 1e12}) {
        for (const bool boxed : {false, true}) {
            SCOPED_TRACE("x = " + std::to_string(c) + (boxed ? " in a box" : " without bounds"));
            g_large_c = c;
            for (const bool own : {false, true}) {
                Vec x{c}, g(1), bl{boxed ? c - 1e6 : -1e10}, bu{boxed ? c + 1e6 : 1e10}, delta{1e-12 * c};
                double f = 0.0;
                zor::test::SolverOptions options;
                Zor_E04_Options &o = options.o;
                o.step_max = 1e7;
                if (own) {
                    o.delta = delta.data();
                    o.linesearch_tol = 0.5;  // 0, n = 1's default, resolves steps only to 3e-8 |x|
                }
                Recorder rec;
                e04jbc(1, shifted_parabola, boxed ? Zor_BoundsGiven : Zor_BoundsNone, bl.data(), bu.data(), x.data(),
                       &f, g.data(), &o, nullptr, rec.fail());
                if (!own) {
                    EXPECT_EQ(rec.record().code, ZE_FD_INT);
                    EXPECT_EQ(std::string(rec.record().message),
                              "ZE_FD_INT:\n  The difference interval for variable 1 (array element delta[0])\n"
                              "  is not positive or is too small to change the variable.");
                    EXPECT_EQ(x[0], c);
                    EXPECT_EQ(f, 1.0);
                    EXPECT_EQ(o.iter, 0);
                    // No curvature seen: the floor 0.01, and the interval
                    // sqrt(6 (4|f| + 1) eps / 0.01).
                    EXPECT_EQ(o.hesd[0], 0.01);
                    EXPECT_NEAR(o.delta[0], std::sqrt(3000.0 * eps), 1e-15 * std::sqrt(3000.0 * eps));
                    EXPECT_EQ(c + o.delta[0], c);
                } else {
                    EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_COND_MIN ||
                                rec.record().code == ZW_LOCAL_SEARCH)
                        << rec.record().code;
                    EXPECT_NEAR(x[0], c + 1000.0, 1e-2);
                    EXPECT_LE(f, 1e-10);
                    EXPECT_GT(o.iter, 0);
                }
            }
        }
    }
}

// Meyer's thermistor fit, f = sum (x1 exp(x2/(t_i + x3)) - y_i)^2 with
// t_i = 50, 55, ..., 125, under an upper bound x1 <= -0.004951327164649301
// (and x3 <= 310.6912711048084): with x1 < 0 every model value is negative,
// so f > sum y_i^2, and f comes as close to it as desired where
// exp(x2/(t_i + x3)) vanishes; the bounded infimum is sum y_i^2 =
// 3890764353. The starts 10, 20 and 30 times the usual (0.02, 4000, 250)
// lie beyond the bounds; moved onto them, f is 5.4e91 and beyond, on a
// slope so steep that a first interval formed from |f| alone (5e39 and
// more) overflows the exponential. Every evaluation stays within the bounds
// (those of x1 and x3; 1e10 is none).
constexpr double kMeyerY[16] = {34780, 28610, 23650, 19630, 16370, 13720, 11540, 9744,
                                8261,  7030,  6005,  5147,  4427,  3820,  3307,  2872};
struct MeyerRun {
    long calls = 0;
    long outside = 0;
    double bu[3] = {-0.004951327164649301, 1e10, 310.6912711048084};
};
MeyerRun g_meyer;
void meyer(Integer, const double x[], double *objf, double[], Zor_Comm *) {
    ++g_meyer.calls;
    if (!(x[0] <= g_meyer.bu[0]) || !(x[2] <= g_meyer.bu[2])) ++g_meyer.outside;
    double s = 0.0;
    for (int i = 0; i < 16; ++i) {
        const double r = x[0] * std::exp(x[1] / (45.0 + 5.0 * (i + 1) + x[2])) - kMeyerY[i];
        s += r * r;
    }
    *objf = s;
}

TEST(BoundMinimiser, StartMovedOntoItsBoundsWhereFIsSteep) {
    double fstar = 0.0;
    for (const double y : kMeyerY) fstar += y * y;
    ASSERT_EQ(fstar, 3890764353.0);
    for (const double factor : {10.0, 20.0, 30.0}) {
        SCOPED_TRACE("start " + std::to_string(factor) + " x0");
        g_meyer = MeyerRun{};
        Vec x{0.02 * factor, 4000.0 * factor, 250.0 * factor}, g(3), bl(3, -1e10),
            bu(g_meyer.bu, g_meyer.bu + 3);
        double f = 0.0;
        zor::test::SolverOptions options;
        Zor_E04_Options &o = options.o;
        o.max_iter = 2000;
        Recorder rec;
        e04jbc(3, meyer, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_COND_MIN ||
                    rec.record().code == ZW_LOCAL_SEARCH)
            << rec.record().code;
        EXPECT_EQ(g_meyer.outside, 0);
        EXPECT_GE(f, fstar);
        EXPECT_LE((f - fstar) / fstar, 1e-6);
        EXPECT_GT(o.iter, 0);
    }
}

// Watson's polynomial fit (n = 12, 31 residuals) under upper bounds on
// x_0, x_2, ..., x_10 a little below its unconstrained minimiser (the
// others 1e10: none). The bounded minimum 1.0000072576533e-4
// (tests/data/watson_bounded_minimum.py: scipy's least_squares from the
// same starts) lies in a valley so flat that points 6e-8 to 6.5e-6 above it
// have gradients of 1e-6 to 4e-6, which the convergence tests, on the scale
// of 1 + |f| and so absolute here, accepted as successes. From 0, 10 and 100
// in every component (moved onto the bounds): a success only within 1e-8 of
// the minimum (the tests' own scale, 1 + |f|, times their tolerance), every
// evaluation within the bounds, and from 0 the run comes that close to the
// minimum whatever its ending. f is summed over the residuals in their
// order; where it ends in this valley depends on that rounding.
constexpr double kWatsonUpper[12] = {-0.010000007301866733, 1e10, -0.010620325420374992, 1e10,
                                     -0.18240465233733094,  1e10, -3.581998235940539,    1e10,
                                     -11.309032989669134,   1e10, -5.005512989669411,    1e10};
long g_watson_outside = 0;
void watson(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    for (Integer j = 0; j < n; ++j)
        if (!(x[j] <= kWatsonUpper[j])) ++g_watson_outside;
    double s = 0.0;
    for (int i = 1; i <= 29; ++i) {
        const double t = i / 29.0;
        double s1 = 0.0, s2 = 0.0, tp = 1.0;
        for (Integer j = 1; j < n; ++j) {
            s1 += j * x[j] * tp;
            tp *= t;
        }
        tp = 1.0;
        for (Integer j = 0; j < n; ++j) {
            s2 += x[j] * tp;
            tp *= t;
        }
        const double r = s1 - s2 * s2 - 1.0;
        s += r * r;
    }
    s += x[0] * x[0];
    s += (x[1] - x[0] * x[0] - 1.0) * (x[1] - x[0] * x[0] - 1.0);
    *objf = s;
}

TEST(BoundMinimiser, FlatValleyEndsWithSuccessOnlyAtTheMinimum) {
    const double fstar = 1.0000072576533e-4;
    for (const double start : {0.0, 10.0, 100.0}) {
        SCOPED_TRACE("start " + std::to_string(start));
        g_watson_outside = 0;
        Vec x(12, start), g(12), bl(12, -1e10), bu(kWatsonUpper, kWatsonUpper + 12);
        double f = 0.0;
        zor::test::SolverOptions options;
        options.o.max_iter = 2000;
        Recorder rec;
        e04jbc(12, watson, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &options.o, nullptr,
               rec.fail());
        const Integer code = rec.record().code;
        EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH || code == ZW_TOO_MANY_ITER)
            << code;
        EXPECT_EQ(g_watson_outside, 0);
        EXPECT_GE(f, fstar * (1.0 - 1e-12));
        if (code == ZE_NOERROR || start == 0.0) {
            EXPECT_LE(f - fstar, 1e-8) << "code " << code;
        }
    }
}

// Sums of squares with an upper bound on every other variable (0-based
// even index; 1e10 is none) that cuts off the unconstrained minimum, started
// beyond those bounds: Biggs' EXP6 fit (6 variables, 13 residuals) from its
// usual start (1, 2, 1, 1, 1, 1), beyond the bound on x5; Penalty II (10
// variables, 20 residuals) from 50 in every variable; Penalty I (10
// variables, 11 residuals) from (100, 200, ..., 1000). Moved onto the
// bounds, each run reaches the bounded minimum (tests/data/
// bound_moved_start_minima.py: scipy's least_squares and L-BFGS-B from three
// starts each) within 1e-8, holding the variables the minimum holds exactly
// on their bounds, with every evaluation within the bounds. From the
// diagonal prepared at the moved start, Biggs went down another valley
// (ZW_TOO_MANY_ITER at f = 0.181) and Penalty II ended 4e-7 above its
// minimum; Penalty I, started from the identity, crawled for 1900
// iterations 2e-5 above its minimum on steps that forward differences,
// biased by their truncation error, misjudged (ZW_TOO_MANY_ITER).
// Penalty II ends with ZW_TOO_MANY_ITER at its minimum (the iteration limit
// of 2000 is that of the measurements).
struct MovedRun {
    const double *bu = nullptr;
    long outside = 0;
};
MovedRun g_moved;

void count_outside(Integer n, const double x[]) {
    for (Integer i = 0; i < n; ++i)
        if (!(x[i] <= g_moved.bu[i])) ++g_moved.outside;
}

void biggs_exp6(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    count_outside(n, x);
    double s = 0.0;
    for (int i = 1; i <= 13; ++i) {
        const double t = 0.1 * i;
        const double y = std::exp(-t) - 5.0 * std::exp(-10.0 * t) + 3.0 * std::exp(-4.0 * t);
        const double r = x[2] * std::exp(-t * x[0]) - x[3] * std::exp(-t * x[1]) + x[5] * std::exp(-t * x[4]) - y;
        s += r * r;
    }
    *objf = s;
}

void penalty_ii(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    count_outside(n, x);
    const double ra = std::sqrt(1e-5);
    double s = (x[0] - 0.2) * (x[0] - 0.2), q = 0.0;
    for (Integer i = 1; i < n; ++i) {
        const double y = std::exp((i + 1) / 10.0) + std::exp(i / 10.0);
        const double r1 = ra * (std::exp(x[i] / 10.0) + std::exp(x[i - 1] / 10.0) - y);
        const double r2 = ra * (std::exp(x[i] / 10.0) - std::exp(-0.1));
        s += r1 * r1 + r2 * r2;
    }
    for (Integer j = 0; j < n; ++j) q += static_cast<double>(n - j) * x[j] * x[j];
    *objf = s + (q - 1.0) * (q - 1.0);
}

void penalty_i(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    count_outside(n, x);
    double s = 0.0, q = 0.0;
    for (Integer j = 0; j < n; ++j) {
        s += 1e-5 * (x[j] - 1.0) * (x[j] - 1.0);
        q += x[j] * x[j];
    }
    *objf = s + (q - 0.25) * (q - 0.25);
}

// e04jbc from x0 with the upper bounds bu (no lower bounds), max_iter 2000.
struct MovedOutcome {
    Vec x;
    double f = 0.0;
    Integer code = -1;
    long outside = 0;
};

MovedOutcome run_moved_start(Zor_ObjFun fn, const Vec &x0, const Vec &upper) {
    const Integer n = static_cast<Integer>(x0.size());
    MovedOutcome out;
    out.x = x0;
    Vec g(x0.size()), bl(x0.size(), -1e10), bu = upper;
    g_moved = MovedRun{bu.data(), 0};
    zor::test::SolverOptions options;
    options.o.max_iter = 2000;
    Recorder rec;
    e04jbc(n, fn, Zor_BoundsGiven, bl.data(), bu.data(), out.x.data(), &out.f, g.data(), &options.o, nullptr,
           rec.fail());
    out.code = rec.record().code;
    out.outside = g_moved.outside;
    return out;
}

// A start beyond its upper bounds and the row of its reference minimum
// (name, n, f*, x*) in a table of tests/data.
struct MovedCase {
    const char *table, *name;
    Zor_ObjFun fn;
    Vec (*gradient)(const Vec &);  // formed analytically; nullptr where not used
    Vec x0, bu;
};

// Runs the case and finds its reference row; nullptr (with a failure
// recorded) where the table lacks it or gives another n.
const zor::test::TableRow *run_moved_case(const MovedCase &c, MovedOutcome *run,
                                          const std::vector<zor::test::TableRow> &rows) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.text(0) == c.name; });
    if (row == rows.end() || row->integer(1) != static_cast<Integer>(c.x0.size())) {
        ADD_FAILURE() << c.name << ": no reference row of n = " << c.x0.size() << " in " << c.table;
        return nullptr;
    }
    *run = run_moved_start(c.fn, c.x0, c.bu);
    return &*row;
}

// A run that ended with success at the bounded minimum of its reference
// row: f within [f* - below, f* + above], every evaluation inside the
// bounds, x within x_tol of x*, and the projected gradient (formed
// analytically) nil within g_tol (1 + g_rel f) on the free variables and
// pointing out of the box on those held at their upper bound.
struct MinimumTolerances {
    double below, above, g_tol, g_rel, x_tol;
};
void expect_bounded_minimum(const MovedCase &c, const MovedOutcome &run, const zor::test::TableRow &row,
                            const MinimumTolerances &tol) {
    const Vec &x = run.x, &bu = c.bu;
    EXPECT_EQ(run.code, ZE_NOERROR);
    EXPECT_EQ(run.outside, 0);
    const double fstar = row.real(2);
    EXPECT_GE(run.f, fstar - tol.below);
    EXPECT_LE(run.f - fstar, tol.above);
    const Vec ga = c.gradient(x);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_LE(x[i], bu[i]) << i;
        if (x[i] == bu[i]) {
            EXPECT_LE(ga[i], 0.0) << i;
        } else {
            EXPECT_LE(std::fabs(ga[i]), tol.g_tol * (1.0 + tol.g_rel * run.f)) << i;
        }
        EXPECT_NEAR(x[i], row.real(3 + static_cast<int>(i)), tol.x_tol) << i;
    }
}

TEST(BoundMinimiser, StartsMovedOntoTheirBoundsReachTheBoundedMinimum) {
    const double none = 1e10;
    const char *table = "bound_moved_start_minima.txt";
    const MovedCase cases[] = {
        {table, "biggs_exp6", biggs_exp6, nullptr, {1, 2, 1, 1, 1, 1},
         {3.590000000000032, none, 2.6900000000000337, none, 0.8900000000000043, none}},
        {table, "penalty_ii", penalty_ii, nullptr, Vec(10, 50.0),
         {0.1699852446783646, none, 0.007644441765172955, none, 0.034939411376074564, none, 0.09676166973444578,
          none, 0.3025885530928192, none}},
        {table, "penalty_i", penalty_i, nullptr, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
         {0.1323100710991163, none, 0.1323100710558591, none, 0.13231007101260833, none, 0.13231007096938646,
          none, 0.1323100709261188, none}},
    };
    const auto rows = zor::test::read_reference_table(table);
    ASSERT_EQ(rows.size(), 3u);
    for (const MovedCase &c : cases) {
        SCOPED_TRACE(c.name);
        MovedOutcome run;
        const zor::test::TableRow *row = run_moved_case(c, &run, rows);
        if (row == nullptr) continue;
        const Integer n = static_cast<Integer>(c.x0.size());
        const Vec &x = run.x, &bu = c.bu;
        const double f = run.f;
        const Integer code = run.code;
        EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH || code == ZW_TOO_MANY_ITER)
            << code;
        EXPECT_EQ(run.outside, 0);
        const double fstar = row->real(2);
        EXPECT_GE(f, fstar - 1e-12);
        EXPECT_LE(f - fstar, 1e-8);
        for (Integer i = 0; i < n; ++i) {
            EXPECT_LE(x[i], bu[i]) << i;
            if (std::fabs(row->real(3 + i) - bu[i]) <= 1e-12) {
                EXPECT_EQ(x[i], bu[i]) << i;
            }
        }
    }
}

// Starts beyond their bounds from which the run comes to the bounded minimum
// in a long step, after which the line search, its fallbacks spent, finds
// no lower point: the point meets the convergence tests and the run ends
// there with success (it ended with ZW_COND_MIN). The minimum is checked by
// its projected gradient, formed here analytically, and against the
// reference minima of tests/data/bound_moved_start_successes.py (scipy's
// least_squares and L-BFGS-B from three starts each).
void helical_valley(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    count_outside(n, x);
    const double tpi = 8.0 * std::atan(1.0);
    const double th = std::atan(x[1] / x[0]) / tpi + (x[0] < 0.0 ? 0.5 : 0.0);
    const double r0 = 10.0 * (x[2] - 10.0 * th), r1 = 10.0 * (std::hypot(x[0], x[1]) - 1.0);
    *objf = r0 * r0 + r1 * r1 + x[2] * x[2];
}

Vec helical_valley_gradient(const Vec &x) {
    const double tpi = 8.0 * std::atan(1.0), r2 = x[0] * x[0] + x[1] * x[1], r = std::sqrt(r2);
    const double th = std::atan(x[1] / x[0]) / tpi + (x[0] < 0.0 ? 0.5 : 0.0);
    const double r0 = 10.0 * (x[2] - 10.0 * th), r1 = 10.0 * (r - 1.0);
    return {2.0 * (r0 * 100.0 * x[1] / (tpi * r2) + r1 * 10.0 * x[0] / r),
            2.0 * (r0 * -100.0 * x[0] / (tpi * r2) + r1 * 10.0 * x[1] / r), 2.0 * (10.0 * r0 + x[2])};
}

void variably_dimensioned(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    count_outside(n, x);
    double s = 0.0, q = 0.0;
    for (Integer j = 0; j < n; ++j) {
        s += (j + 1) * (x[j] - 1.0);
        q += (x[j] - 1.0) * (x[j] - 1.0);
    }
    *objf = q + s * s + s * s * s * s;
}

Vec variably_dimensioned_gradient(const Vec &x) {
    double s = 0.0;
    for (std::size_t j = 0; j < x.size(); ++j) s += static_cast<double>(j + 1) * (x[j] - 1.0);
    Vec g(x.size());
    for (std::size_t j = 0; j < x.size(); ++j)
        g[j] = 2.0 * (x[j] - 1.0) + (2.0 * s + 4.0 * s * s * s) * static_cast<double>(j + 1);
    return g;
}

TEST(BoundMinimiser, MovedStartsThatReachTheMinimumInOneStepEndThereWithSuccess) {
    const double none = 1e10;
    const char *table = "bound_moved_start_successes.txt";
    Vec vd1(10), vd10(10);
    for (int j = 0; j < 10; ++j) {
        vd1[j] = 1.0 - (j + 1) / 10.0;
        vd10[j] = 10.0 * vd1[j];
    }
    const Vec vd_upper = {0.89, none, 0.89, none, 0.89, none, 0.89, none, 0.89, none};
    const MovedCase cases[] = {
        {table, "helical_valley", helical_valley, helical_valley_gradient, {-10, 0, 0}, {0.89, none, -0.01}},
        {table, "helical_valley", helical_valley, helical_valley_gradient, {-100, 0, 0}, {0.89, none, -0.01}},
        {table, "variably_dimensioned", variably_dimensioned, variably_dimensioned_gradient, vd1, vd_upper},
        {table, "variably_dimensioned", variably_dimensioned, variably_dimensioned_gradient, vd10, vd_upper},
    };
    const auto rows = zor::test::read_reference_table(table);
    ASSERT_EQ(rows.size(), 2u);
    for (const MovedCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " from " << c.x0[0]);
        MovedOutcome run;
        const zor::test::TableRow *row = run_moved_case(c, &run, rows);
        if (row != nullptr) expect_bounded_minimum(c, run, *row, {1e-12, 1e-10, 1e-6, 1.0, 1e-5});
    }
}

// Starts beyond their bounds from which the run comes close to the bounded
// minimum with a gradient below 10 optim_tol, where the factors are not
// updated: the factors left so steered the steps back and forth across the
// valley, f falling by a few roundings a pass, and the runs ended at the
// iteration limit 2e-11 (Penalty I) and 7e-11 (Penalty II) above the minimum.
// Checked against the reference minima (tests/data/bound_moved_start_minima.py
// and bound_stalled_minima.py, scipy's least_squares and L-BFGS-B) and by
// the projected gradient, formed here analytically.
Vec penalty_i_gradient(const Vec &x) {
    double q = 0.0;
    for (double v : x) q += v * v;
    Vec g(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) g[j] = 2e-5 * (x[j] - 1.0) + 4.0 * (q - 0.25) * x[j];
    return g;
}

Vec penalty_ii_gradient(const Vec &x) {
    const std::size_t n = x.size();
    const double ra = std::sqrt(1e-5);
    double q = 0.0;
    for (std::size_t j = 0; j < n; ++j) q += static_cast<double>(n - j) * x[j] * x[j];
    Vec g(n, 0.0);
    g[0] = 2.0 * (x[0] - 0.2);
    for (std::size_t i = 1; i < n; ++i) {
        const double y = std::exp((i + 1) / 10.0) + std::exp(i / 10.0);
        const double ei = std::exp(x[i] / 10.0), ep = std::exp(x[i - 1] / 10.0);
        const double r1 = ra * (ei + ep - y), r2 = ra * (ei - std::exp(-0.1));
        g[i] += 2.0 * (r1 + r2) * ra * ei / 10.0;
        g[i - 1] += 2.0 * r1 * ra * ep / 10.0;
    }
    for (std::size_t j = 0; j < n; ++j) g[j] += 4.0 * (q - 1.0) * static_cast<double>(n - j) * x[j];
    return g;
}

// Penalty II with its sum formed from the residual vector in its order
// (the value differs from penalty_ii's in its last bits, and so does the
// path of a run).
void penalty_ii_residuals(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    count_outside(n, x);
    const double ra = std::sqrt(1e-5);
    Vec r(2 * static_cast<std::size_t>(n));
    r[0] = x[0] - 0.2;
    for (Integer i = 1; i < n; ++i) {
        const double y = std::exp((i + 1) / 10.0) + std::exp(i / 10.0);
        r[i] = ra * (std::exp(x[i] / 10.0) + std::exp(x[i - 1] / 10.0) - y);
    }
    for (Integer i = 1; i < n; ++i) r[n - 1 + i] = ra * (std::exp(x[i] / 10.0) - std::exp(-0.1));
    double q = 0.0;
    for (Integer j = 0; j < n; ++j) q += static_cast<double>(n - j) * x[j] * x[j];
    r[2 * n - 1] = q - 1.0;
    double s = 0.0;
    for (double v : r) s += v * v;
    *objf = s;
}

TEST(BoundMinimiser, MovedStartsWhoseStepsStalledNearTheMinimumReachIt) {
    const double none = 1e10;
    const MovedCase cases[] = {
        {"bound_moved_start_minima.txt", "penalty_i", penalty_i, penalty_i_gradient, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {0.1323100710991163, none, 0.1323100710558591, none, 0.13231007101260833, none, 0.13231007096938646,
          none, 0.1323100709261188, none}},
        {"bound_stalled_minima.txt", "penalty_ii_4", penalty_ii_residuals, penalty_ii_gradient,
         {0.5, 0.5, 0.5, 0.5}, {0.16999940001532982, none, 0.42209133186628256, none}},
    };
    for (const MovedCase &c : cases) {
        SCOPED_TRACE(c.name);
        MovedOutcome run;
        const auto rows = zor::test::read_reference_table(c.table);
        const zor::test::TableRow *row = run_moved_case(c, &run, rows);
        if (row != nullptr) expect_bounded_minimum(c, run, *row, {1e-15, 1e-13, 1e-7, 0.0, 1e-4});
    }
}

// ---- the checks ----

TEST(BoundMinimiser, OrderOfTheChecks) {
    zor::test::expect_record_check_order({
        {"e04jbc", 12,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             if (bad[3]) o.check_word2 = 0;
             if (bad[4]) o.init_state = Zor_Init_F_G_H;
             if (bad[5]) o.init_state = bad[4] ? Zor_Init_F_G_H : Zor_Init_All;
             if (bad[6]) o.print_level = Zor_Iter_Long;
             if (bad[7]) o.max_iter = -1;
             if (bad[8]) o.optim_tol = 1.0;
             if (bad[9]) o.linesearch_tol = 1.0;
             if (bad[10]) o.step_max = 1e-20;
             if (bad[11]) std::strcpy(o.outfile, "stdin");
             double bl[2] = {bad[2] ? 2.0 : 0.0, 0.0}, bu[2] = {1.0, 1.0}, objf;
             e04jbc(bad[0] ? 0 : 2, nullptr, bad[1] ? 5 : Zor_BoundsGiven, bl, bu, nullptr, &objf, nullptr, &o,
                    nullptr, fail);
         }},
    });
}

TEST(BoundMinimiser, TextsOfTheFailures) {
    struct Case {
        const char *what;
        Integer code;
        const char *fragment;
        Zor_BoundKind bound;
        Vec bl, bu;
        void (*set)(Zor_E04_Options &);
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"bound pair", ZE_BOUND, "variable 2 (array element bl[1])", Zor_BoundsGiven, {0, 3}, {1, 2}, nullptr},
        {"NaN bound", ZE_BOUND, "variable 1 (array element bl[0])", Zor_BoundsGiven, {nan, 0}, {1, 1}, nullptr},
        {"NaN upper bound", ZE_BOUND, "variable 2 (array element bl[1])", Zor_BoundsGiven, {0, 0}, {1, nan}, nullptr},
        {"common: element 0 only", ZE_BOUND, "variable 1 (array element bl[0])", Zor_BoundsCommon, {2, 9}, {1, -9},
         nullptr},
        {"init_state", ZE_BAD_PARAM, "options.init_state", Zor_BoundsGiven, {0, 0}, {1, 1},
         [](Zor_E04_Options &o) { o.init_state = Zor_Init_F_G_H; }},
        {"no memory", ZE_NO_MEM, "Zor_Init_H_S but memory",
         Zor_BoundsGiven, {0, 0}, {1, 1},
         [](Zor_E04_Options &o) {
             o.init_state = Zor_Init_H_S;
             o.print_level = 99;  // examined after the arrays
         }},
        {"step_max", ZE_2_REAL_ARG_LT, "options.step_max", Zor_BoundsGiven, {0, 0}, {1, 1},
         [](Zor_E04_Options &o) { o.step_max = 1e-20; }},
    };
    for (const auto &c : cases) {
        Zor_E04_Options o;
        e04xxc(&o);
        if (c.set) c.set(o);
        Vec bl = c.bl, bu = c.bu, x{0.5, 0.5}, g(2);
        double f = 0;
        Recorder rec;
        e04jbc(2, objective, c.bound, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        EXPECT_NE(std::string(rec.record().message).find(c.fragment), std::string::npos)
            << c.what << ": " << rec.record().message;
        EXPECT_EQ(x, (Vec{0.5, 0.5})) << c.what;
    }
}

}  // namespace
