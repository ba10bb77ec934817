// The minimisers on hostile data: infinite bounds, objectives and residuals
// that turn non-finite, derivative checks fed NaN, constraint rows with
// non-finite coefficients and a covariance asked for with a NaN sum of
// squares. Every call ends in bounded time, and a non-finite or plainly
// wrong answer never comes with a success report.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "optim/bound_problems.h"
#include "support/capture.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");
constexpr double kSub = 4.9406564584124654e-324 * 1024;  // a subnormal
constexpr double kHuge = DBL_MAX;

// ---- an evaluation budget: the callbacks below stop the run with flag -77
// once it is spent, so a run that would not end shows as a code, not a hang.

constexpr int kBudget = 20000;
int g_calls = 0;
bool spent(Zor_Comm *comm) {
    if (++g_calls <= kBudget) return false;
    comm->flag = -77;
    return true;
}

// ---- infinite bounds: f = (x0 - 1)^2 + (x1 - 2)^2 + x0^2 x1^2 / 10, minimum
// near (1, 2) inside every box below, the gradient exact.

double quad_value(const double x[]) {
    return (x[0] - 1) * (x[0] - 1) + (x[1] - 2) * (x[1] - 2) + x[0] * x[0] * x[1] * x[1] / 10;
}

void quad_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (spent(comm)) return;
    *objf = quad_value(x);
    if (comm->flag == 2) {
        g[0] = 2 * (x[0] - 1) + x[0] * x[1] * x[1] / 5;
        g[1] = 2 * (x[1] - 2) + x[0] * x[0] * x[1] / 5;
    }
}

// The minimiser of quad_value, from its stationarity conditions solved by
// Newton's method in long double (independent of the minimisers).
void quad_minimum(double out[2]) {
    long double a = 1, b = 2;
    for (int k = 0; k < 60; ++k) {
        const long double g0 = 2 * (a - 1) + a * b * b / 5, g1 = 2 * (b - 2) + a * a * b / 5;
        const long double h00 = 2 + b * b / 5, h01 = 2 * a * b / 5, h11 = 2 + a * a / 5;
        const long double det = h00 * h11 - h01 * h01;
        a -= (h11 * g0 - h01 * g1) / det;
        b -= (h00 * g1 - h01 * g0) / det;
    }
    out[0] = static_cast<double>(a);
    out[1] = static_cast<double>(b);
}

using BoundMinimiser = void (*)(Integer, Zor_ObjFun, Zor_BoundKind, double[], double[], double[], double *,
                                double[], Zor_E04_Options *, Zor_Comm *, ZorError *);

struct BoundRun {
    Vec x, g;
    double f = 0.0;
    Integer code = -1;
};

BoundRun bound_run(BoundMinimiser run, Zor_ObjFun fun, Zor_BoundKind kind, Vec bl, Vec bu, Vec start,
                   bool deriv_check = true, double step_max = 0.0) {
    g_calls = 0;
    BoundRun r;
    r.x = start;
    r.g.assign(start.size(), 0.0);
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.deriv_check = deriv_check ? TRUE : FALSE;
    if (step_max > 0.0) o.step_max = step_max;
    Zor_Comm comm{};
    Recorder rec;
    run(static_cast<Integer>(start.size()), fun, kind, bl.data(), bu.data(), r.x.data(), &r.f, r.g.data(), &o,
        &comm, rec.fail());
    r.code = rec.record().code;
    e04xzc(&o, "all", nullptr);
    return r;
}

// An infinite bound behaves as no bound on its side: the minimum inside
// is found, never a point moved onto the infinite bound; the largest finite
// bounds, tiny ones and bounds of 1e10 (the size the library writes for a
// missing one) side by side.
TEST(HostileBounds, InfiniteBoundsActAsAbsentOnTheirSide) {
    double xmin[2];
    quad_minimum(xmin);
    struct Case {
        const char *name;
        double lo, hi;
    } cases[] = {
        {"both infinite", -kInf, kInf},     {"lower infinite", -kInf, 10},     {"upper infinite", -kSub, kInf},
        {"largest finite", -kHuge, kHuge},  {"subnormal lower", -kSub, kHuge}, {"missing size", -1e10, 1e10},
        {"lower infinite, huge upper", -kInf, kHuge},
    };
    const std::pair<const char *, BoundMinimiser> minimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};
    for (const auto &[mname, run] : minimisers) {
        for (const Case &c : cases) {
            for (const Vec &start : {Vec{0, 0}, Vec{-3, 5}}) {
                for (const Zor_BoundKind kind : {Zor_BoundsGiven, Zor_BoundsCommon}) {
                    SCOPED_TRACE(std::string(mname) + " " + c.name + " start " + std::to_string(start[0]) +
                                 (kind == Zor_BoundsCommon ? " common" : " given"));
                    const BoundRun r = bound_run(run, quad_objective, kind, {c.lo, c.lo}, {c.hi, c.hi}, start);
                    EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH)
                        << r.code;
                    EXPECT_NEAR(r.x[0], xmin[0], 1e-4);
                    EXPECT_NEAR(r.x[1], xmin[1], 1e-4);
                    EXPECT_NEAR(r.f, quad_value(xmin), 1e-8);
                }
            }
        }
    }
}

// One variable, e^x - 2x (minimum at ln 2), so that the local search may
// try the far side: an infinite bound there is never stepped to.
void one_var_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (spent(comm)) return;
    *objf = std::exp(x[0]) - 2 * x[0];
    if (comm->flag == 2) g[0] = std::exp(x[0]) - 2;
}

TEST(HostileBounds, OneVariableWithInfiniteBounds) {
    const double lo[] = {-kInf, -kHuge, -kInf, -1e10};
    const double hi[] = {kInf, kHuge, 5, kInf};
    const std::pair<const char *, BoundMinimiser> minimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};
    for (const auto &[mname, run] : minimisers) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(mname) + " case " + std::to_string(k));
            const BoundRun r = bound_run(run, one_var_objective, Zor_BoundsGiven, {lo[k]}, {hi[k]}, {3.0});
            EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
            EXPECT_NEAR(r.x[0], std::log(2.0), 1e-4);
        }
    }
}

// A flat objective of one variable: the local search widens its probe
// step and may turn to the other side; with infinite room there the step
// stays finite.
void flat_objective(Integer n, const double[], double *objf, double g[], Zor_Comm *comm) {
    if (spent(comm)) return;
    *objf = 1.0;
    if (comm->flag == 2)
        for (Integer i = 0; i < n; ++i) g[i] = 0.0;
}

TEST(HostileBounds, FlatObjectiveWithInfiniteRoom) {
    const double lo[] = {-kInf, -kHuge, 0, -kInf};
    const double hi[] = {kInf, kHuge, kInf, 0};
    const std::pair<const char *, BoundMinimiser> minimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};
    for (const auto &[mname, run] : minimisers) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(mname) + " case " + std::to_string(k));
            const BoundRun r = bound_run(run, flat_objective, Zor_BoundsGiven, {lo[k]}, {hi[k]}, {0.5 - k % 2});
            EXPECT_NE(r.code, -77);
            EXPECT_TRUE(std::isfinite(r.x[0])) << r.x[0];
            EXPECT_EQ(r.f, 1.0);
        }
    }
}

// A warm start from the arrays of a run with infinite bounds keeps the
// point: the state words fit x and the bounds.
TEST(HostileBounds, WarmStartWithInfiniteBounds) {
    double xmin[2];
    quad_minimum(xmin);
    Vec bl{-kInf, -kInf}, bu{kInf, 10}, x{0, 0}, g(2);
    double f = 0.0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    Recorder rec;
    g_calls = 0;
    e04kbc(2, quad_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    ASSERT_EQ(rec.record().code, ZE_NOERROR);
    for (const Zor_InitState start : {Zor_Init_All, Zor_Init_H_S}) {
        o.init_state = start;
        Recorder warm;
        g_calls = 0;
        e04kbc(2, quad_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr,
               warm.fail());
        EXPECT_TRUE(warm.record().code == ZE_NOERROR || warm.record().code == ZW_COND_MIN) << warm.record().code;
        EXPECT_NEAR(x[0], xmin[0], 1e-4);
        EXPECT_NEAR(x[1], xmin[1], 1e-4);
        EXPECT_GE(o.state[0], 1);
        EXPECT_GE(o.state[1], 1);
    }
    e04xzc(&o, "all", nullptr);
}

// The free-set test at the start holds a variable on its bound only within
// sqrt(eps)(|b| + 1) of a finite bound: infinite bounds free it, and so do
// bounds of 1e10 or more in size, the size written for a missing bound.
TEST(HostileBounds, FreeSetTestNeverHoldsAtAnInfiniteBound) {
    const double rteps = std::sqrt(x02ajc());
    struct Case {
        double x, bl, bu;
        Integer state;
        double x_out;
    } cases[] = {
        {5, -kInf, kInf, 1, 5},  {-1e300, -kInf, kInf, 1, -1e300}, {5, -kInf, 5, -1, 5},
        {5, 5, kInf, -2, 5},     {0, -kHuge, kHuge, 1, 0},         {kHuge, -kInf, kHuge, 1, kHuge},
        {kSub, 0, kInf, -2, 0},  {1e10, 0, 1e10, 1, 1e10},         {-1e10, -1e10, 0, 1, -1e10},
        {9e9, 0, 9e9, -1, 9e9},  {-9e9, -9e9, 0, -2, -9e9},
        // Bounds of 1e10 and more on their inward side hold, and equal
        // bounds fix the variable whatever their size.
        {2e10, 2e10, kInf, -2, 2e10},    {1e10, 1e10, 2e10, -2, 1e10},     {-3e10, -kInf, -3e10, -1, -3e10},
        {0, 2e10, kInf, -2, 2e10},       {-3e10, -kHuge, -4e10, -1, -4e10}, {1.5e10, 1e10, 2e10, 1, 1.5e10},
        {1e10, 1e10, 1e10, -3, 1e10},    {0, 1e10, 1e10, -3, 1e10},         {-1e10, -1e10, -1e10, -3, -1e10},
        {-2e11, -2e11, -2e11, -3, -2e11},
    };
    for (const Case &c : cases) {
        double x = c.x;
        Integer nfree = -1, nequal = -1, state = 99;
        e04lby(1, rteps, &x, &c.bl, &c.bu, &nfree, &state, &nequal);
        EXPECT_EQ(state, c.state) << c.x << " in [" << c.bl << ", " << c.bu << "]";
        EXPECT_EQ(x, c.x_out) << c.x << " in [" << c.bl << ", " << c.bu << "]";
        EXPECT_EQ(nequal, c.state == -3 ? 1 : 0);
        EXPECT_EQ(nfree, c.state > 0 ? 1 : 0);
    }
}

// A warm start keeps a variable fixed by equal bounds of any size (and
// takes no state of a variable whose bounds are missing as fixed).
TEST(HostileBounds, WarmStartCheckReadsBoundsByTheirSide) {
    const double rteps = std::sqrt(x02ajc());
    struct Case {
        double x, bl, bu;
        Integer state_in, status_out, state_out, nequal;
    } cases[] = {
        {1e10, 1e10, 1e10, -3, 2, -3, 1},      {-1e10, -1e10, -1e10, -3, 2, -3, 1},
        {-2e11, -2e11, -2e11, -3, 2, -3, 1},   {1e10, 1e10, 1e10, 1, -2, -3, 1},
        {2e10, 2e10, kInf, -2, 2, -2, 0},      {-3e10, -kInf, -3e10, -1, 2, -1, 0},
        {0, -1e10, 1e10, 1, 2, 1, 0},          {0, -1e10, 1e10, -3, -3, -3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " in [" + std::to_string(c.bl) + ", " + std::to_string(c.bu) + "]");
        Integer nfree = -1, nequal = -1, state = c.state_in, status = 2, iw[1] = {0};
        e04jbz(1, rteps, &c.x, &c.bl, &c.bu, &nfree, &nequal, &state, &status, iw);
        EXPECT_EQ(status, c.status_out);
        EXPECT_EQ(state, c.state_out);
        if (status != -3) { EXPECT_EQ(nequal, c.nequal); }
    }
}

// ---- bounds of 1e10 and more on their inward side: f = sum (x_i - t)^2
// with its minimum t outside the caller's bounds, so that the solution is
// the bound nearest t; a bound of that size is a bound on its inward side
// (only a lower bound at or below -1e10 and an upper one at or above 1e10
// are missing), and equal bounds fix the variable. Every evaluation is
// recorded against the bounds as they read; with the bound kinds that
// write their own bounds (0 and 1e10, +-1e10) the upper 1e10 and the lower
// -1e10 are missing, so a minimum beyond them is reached.

double g_target = 0.0;
std::vector<double> g_lo, g_hi;
int g_outside = 0;

void target_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (spent(comm)) return;
    const auto note = [&](const double *p) {
        for (Integer i = 0; i < n; ++i) {
            const double lo = g_lo[static_cast<std::size_t>(i)], hi = g_hi[static_cast<std::size_t>(i)];
            const bool lower = lo > -1e10 || lo == hi, upper = hi < 1e10 || lo == hi;
            if ((lower && p[i] < lo) || (upper && p[i] > hi)) {
                ++g_outside;
                return;
            }
        }
    };
    const auto value = [&](const double *p) {
        double f = 0.0;
        for (Integer i = 0; i < n; ++i) f += (p[i] - g_target) * (p[i] - g_target);
        return f;
    };
    if (comm->flag == 3) {
        // Batch: g holds the increments; each value f(x + h_i e_i) into g[i].
        std::vector<double> p(x, x + n);
        for (Integer i = 0; i < n; ++i) {
            p[i] = x[i] + g[i];
            note(p.data());
            g[i] = value(p.data());
            p[i] = x[i];
        }
        return;
    }
    note(x);
    *objf = value(x);
    if (comm->flag == 2)
        for (Integer i = 0; i < n; ++i) g[i] = 2 * (x[i] - g_target);
}

TEST(HostileBounds, BoundsOfTenBillionOnTheirInwardSideHold) {
    struct Case {
        const char *name;
        Zor_BoundKind kind;
        Vec bl, bu, start;
        double target;
        Vec xmin;
    } cases[] = {
        {"fixed at 1e10", Zor_BoundsGiven, {1e10}, {1e10}, {1e10}, 0, {1e10}},
        {"fixed at 1e10, started at 0", Zor_BoundsGiven, {1e10}, {1e10}, {0}, 0, {1e10}},
        {"fixed at -2e11", Zor_BoundsGiven, {-2e11}, {-2e11}, {5}, 0, {-2e11}},
        {"lower 2e10", Zor_BoundsGiven, {2e10}, {kInf}, {2.5e10}, 0, {2e10}},
        {"box [1e10, 2e10]", Zor_BoundsGiven, {1e10}, {2e10}, {1.5e10}, 0, {1e10}},
        {"upper -3e10", Zor_BoundsGiven, {-kInf}, {-3e10}, {-4e10}, 0, {-3e10}},
        {"upper -3e10, lower largest", Zor_BoundsGiven, {-kHuge}, {-3e10}, {-3.5e10}, 0, {-3e10}},
        {"two variables, 2e10 and 1e10", Zor_BoundsGiven, {2e10, -kInf}, {kInf, -1e10}, {3e10, -2e10}, 0,
         {2e10, -1e10}},
        {"common lower 2e10", Zor_BoundsCommon, {2e10, 0}, {kInf, 0}, {3e10, 2.5e10}, 0, {2e10, 2e10}},
        {"non-negative, minimum at 3e10", Zor_BoundsNonNegative, {0, 0}, {0, 0}, {1, 2}, 3e10, {3e10, 3e10}},
        {"none, minimum at -3e10", Zor_BoundsNone, {0, 0}, {0, 0}, {1, 2}, -3e10, {-3e10, -3e10}},
    };
    const std::pair<const char *, BoundMinimiser> minimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};
    for (const auto &[mname, run] : minimisers) {
        for (const Case &c : cases) {
            const bool given = c.kind == Zor_BoundsGiven || c.kind == Zor_BoundsCommon;
            const std::size_t n = c.start.size();
            SCOPED_TRACE(std::string(mname) + ": " + c.name);
            g_target = c.target;
            g_lo = c.kind == Zor_BoundsCommon ? Vec(n, c.bl[0]) : c.bl;
            g_hi = c.kind == Zor_BoundsCommon ? Vec(n, c.bu[0]) : c.bu;
            if (!given) {
                g_lo = Vec(n, c.kind == Zor_BoundsNonNegative ? 0.0 : -1e10);
                g_hi = Vec(n, 1e10);
            }
            g_outside = 0;
            // Steps as long as the distances here (the default caps each at
            // 1e5). The free minima start where f is about 1e21, whose
            // rounding the start check of e04kbc does not allow for: they
            // run without it.
            const BoundRun r = bound_run(run, target_objective, c.kind, c.bl, c.bu, c.start, given, 1e12);
            EXPECT_EQ(g_outside, 0) << "evaluations outside the bounds";
            for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(r.x[i], c.xmin[i], 1e-9 * std::fabs(c.xmin[i]));
            // A solution on a bound is a success; a free minimum this far
            // from the start may also end with a warning at it.
            if (given) EXPECT_EQ(r.code, ZE_NOERROR);
            else EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
        }
    }
    // The batch kind (function values only) reads its written -1e10 and 1e10
    // as missing too.
    g_target = -3e10;
    g_lo = Vec(2, -1e10);
    g_hi = Vec(2, 1e10);
    g_outside = 0;
    const BoundRun r =
        bound_run(e04jbc, target_objective, Zor_BoundsNoneBatch, {0, 0}, {0, 0}, {1, 2}, true, 1e12);
    EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
    EXPECT_NEAR(r.x[0], -3e10, 3e1);
    EXPECT_NEAR(r.x[1], -3e10, 3e1);
}

// ---- infinite bounds beside variables held at a bound. With a variable
// held, the local search probes the one free variable alone and may turn to
// the other side, which an infinite bound there must not send to infinity.

// The optimality conditions of a minimum under bounds, with the exact
// gradient g at x: x within its bounds, g zero where x lies strictly
// between them (the projected gradient vanishes), g >= 0 at a lower bound
// and g <= 0 at an upper one (multipliers of the right sign).
void expect_bound_optimal(const Vec &x, const Vec &g, const Vec &bl, const Vec &bu, double tol) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        SCOPED_TRACE("variable " + std::to_string(i));
        EXPECT_TRUE(bl[i] <= x[i] && x[i] <= bu[i]) << x[i];
        if (x[i] == bl[i]) EXPECT_GE(g[i], -tol);
        else if (x[i] == bu[i]) EXPECT_LE(g[i], tol);
        else EXPECT_LE(std::fabs(g[i]), tol);
    }
}

// f = (x0 - 3)^2 + (x1 + 1)^2: on x1 >= 0 the minimum is 1 at (3, 0), x1
// held with multiplier 2; on x0 <= 0 it is 9 at (0, -1), x0 held with -6.
void shifted_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (spent(comm)) return;
    *objf = (x[0] - 3) * (x[0] - 3) + (x[1] + 1) * (x[1] + 1);
    if (comm->flag == 2) {
        g[0] = 2 * (x[0] - 3);
        g[1] = 2 * (x[1] + 1);
    }
}

Vec shifted_gradient(const Vec &x) { return {2 * (x[0] - 3), 2 * (x[1] + 1)}; }

TEST(HostileBounds, InfiniteBoundBesideAHeldVariable) {
    const std::pair<const char *, BoundMinimiser> minimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};
    struct Case {
        const char *name;
        Zor_BoundKind kind;
        Vec bl, bu;
        Vec xmin;
        double fmin;
    } cases[] = {
        // x0 between the bounds named, 0 <= x1 <= 5: (3, 0).
        {"infinite", Zor_BoundsGiven, {-kInf, 0}, {kInf, 5}, {3, 0}, 1},
        {"largest finite", Zor_BoundsGiven, {-kHuge, 0}, {kHuge, 5}, {3, 0}, 1},
        {"1e300", Zor_BoundsGiven, {-1e300, 0}, {1e300, 5}, {3, 0}, 1},
        {"missing size 1e10", Zor_BoundsGiven, {-1e10, 0}, {1e10, 5}, {3, 0}, 1},
        {"lower infinite", Zor_BoundsGiven, {-kInf, 0}, {10, 5}, {3, 0}, 1},
        {"upper infinite", Zor_BoundsGiven, {-10, 0}, {kInf, 5}, {3, 0}, 1},
        {"infinite and largest", Zor_BoundsGiven, {-kInf, 0}, {kHuge, 5}, {3, 0}, 1},
        // One pair for both variables: x >= 0 holds x1, x <= 0 holds x0.
        {"common, upper infinite", Zor_BoundsCommon, {0, 7}, {kInf, 7}, {3, 0}, 1},
        {"common, upper largest", Zor_BoundsCommon, {0, 7}, {kHuge, 7}, {3, 0}, 1},
        {"common, upper 1e300", Zor_BoundsCommon, {0, 7}, {1e300, 7}, {3, 0}, 1},
        {"common, lower infinite", Zor_BoundsCommon, {-kInf, 7}, {0, 7}, {0, -1}, 9},
        {"common, lower largest", Zor_BoundsCommon, {-kHuge, 7}, {0, 7}, {0, -1}, 9},
        {"common, lower 1e300", Zor_BoundsCommon, {-1e300, 7}, {0, 7}, {0, -1}, 9},
    };
    for (const auto &[mname, run] : minimisers) {
        for (const Case &c : cases) {
            for (const Vec &start : {Vec{0, 2}, Vec{-4, 0.5}}) {
                SCOPED_TRACE(std::string(mname) + " " + c.name + " from (" + std::to_string(start[0]) + ", " +
                             std::to_string(start[1]) + ")");
                Vec bl = c.bl, bu = c.bu;
                const BoundRun r = bound_run(run, shifted_objective, c.kind, c.bl, c.bu, start);
                if (c.kind == Zor_BoundsCommon) {
                    bl.assign(2, c.bl[0]);
                    bu.assign(2, c.bu[0]);
                }
                EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
                EXPECT_NEAR(r.x[0], c.xmin[0], 1e-6);
                EXPECT_NEAR(r.x[1], c.xmin[1], 1e-6);
                EXPECT_NEAR(r.f, c.fmin, 1e-9 * c.fmin);
                expect_bound_optimal(r.x, shifted_gradient(r.x), bl, bu, 1e-5);
            }
        }
    }
}

// Hock-Schittkowski 1, 2 and 3 with their missing bounds passed as
// infinities, the largest finite value and 1e300. HS2 has two minima, both
// with x2 held at 1.5 and x1 a root of 200 x1 (x1^2 - 1.5) + (x1 - 1) = 0
// (found here by Newton's method in long double); a run may end at either.
void hs_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (spent(comm)) return;
    const int id = *static_cast<const int *>(comm->caller_data[0]);
    *objf = zor::test::bound_problems::value(id, x);
    if (comm->flag == 2) zor::test::bound_problems::gradient(id, x, static_cast<int>(n), g);
}

double hs2_held_x1(long double x1) {
    for (int k = 0; k < 60; ++k) x1 -= (200 * x1 * (x1 * x1 - 1.5L) + (x1 - 1)) / (600 * x1 * x1 - 299);
    return static_cast<double>(x1);
}

TEST(HostileBounds, HockSchittkowskiWithInfiniteBounds) {
    namespace bp = zor::test::bound_problems;
    const std::pair<const char *, BoundMinimiser> minimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};
    const std::vector<Vec> hs2_minima = {{hs2_held_x1(-1.2L), 1.5}, {hs2_held_x1(1.2L), 1.5}};
    struct Case {
        int id;
        std::vector<Vec> minima;
    } cases[] = {{1, {{1, 1}}}, {2, hs2_minima}, {202, hs2_minima}, {3, {{0, 0}}}};
    for (const auto &[mname, run] : minimisers) {
        for (const Case &c : cases) {
            for (const double none : {kInf, kHuge, 1e300}) {
                SCOPED_TRACE(std::string(mname) + " HS" + std::to_string(c.id) + " missing bounds " +
                             (none == kInf ? "inf" : none == kHuge ? "largest" : "1e300"));
                bp::Problem p = bp::problem(c.id);
                for (double &b : p.bl)
                    if (b == -bp::kNone) b = -none;
                for (double &b : p.bu)
                    if (b == bp::kNone) b = none;
                g_calls = 0;
                Vec x = p.start, g(2), bl = p.bl, bu = p.bu;
                double f = 0.0;
                Zor_E04_Options o;
                e04xxc(&o);
                o.print_level = Zor_NoPrint;
                o.list = FALSE;
                Zor_Comm comm{};
                int id = c.id;
                comm.caller_data[0] = &id;
                Recorder rec;
                run(2, hs_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, &comm,
                    rec.fail());
                e04xzc(&o, "all", nullptr);
                const Integer code = rec.record().code;
                EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH) << code;
                const Vec &xmin = std::fabs(x[0] - c.minima.front()[0]) <= std::fabs(x[0] - c.minima.back()[0])
                                      ? c.minima.front()
                                      : c.minima.back();
                const double fmin = bp::value(c.id, xmin.data());
                EXPECT_NEAR(x[0], xmin[0], 1e-6);
                EXPECT_NEAR(x[1], xmin[1], 1e-6);
                EXPECT_NEAR(f, fmin, 1e-9 * (1 + fmin));
                expect_bound_optimal(x, bp::gradient(c.id, x.data(), 2), p.bl, p.bu, 1e-5);
            }
        }
    }
}

// ---- objectives that turn non-finite: never a success with such a value.

struct Turn {
    double value = kInf;
    int after = 0;  // calls with the ordinary function before the turn
};
Turn g_turn;

void turning_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (spent(comm)) return;
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) s += (x[i] - i - 1) * (x[i] - i - 1);
    *objf = g_calls > g_turn.after ? g_turn.value : s;
    if (comm->flag == 2)
        for (Integer i = 0; i < n; ++i) g[i] = 2 * (x[i] - i - 1);
}

bool finite_success(Integer code, double f) { return code != ZE_NOERROR || std::isfinite(f); }

TEST(HostileObjective, NonFiniteValuesNeverEndInSuccess) {
    zor::test::WorkInTempDir here;  // the conjugate-gradient minimiser writes its listing file
    const Turn turns[] = {{kInf, 0}, {-kInf, 0}, {kNan, 0}, {kInf, 3}, {-kInf, 3}, {kNan, 3}, {-kInf, 12},
                          {kInf, 12}, {kNan, 12}};
    for (const Turn &t : turns) {
        for (const bool check : {true, false}) {
            g_turn = t;
            SCOPED_TRACE("value " + std::to_string(t.value) + " after " + std::to_string(t.after) +
                         (check ? " checked" : " unchecked"));
            const BoundRun k = bound_run(e04kbc, turning_objective, Zor_BoundsGiven, {-10, -10}, {10, 10},
                                         {0, 0}, check);
            EXPECT_TRUE(finite_success(k.code, k.f)) << "e04kbc objf " << k.f;
            EXPECT_NE(k.code, -77) << "e04kbc ran out of its budget";
            const BoundRun j = bound_run(e04jbc, turning_objective, Zor_BoundsNone, {0, 0}, {0, 0}, {0, 0});
            EXPECT_TRUE(finite_success(j.code, j.f)) << "e04jbc objf " << j.f;
            EXPECT_NE(j.code, -77) << "e04jbc ran out of its budget";

            g_calls = 0;
            Vec x{0, 0}, g(2);
            double f = 0.0;
            Zor_E04_Options o;
            e04xxc(&o);
            o.print_level = Zor_NoPrint;
            o.list = FALSE;
            o.verify_grad = check ? Zor_SimpleCheck : Zor_NoCheck;
            Zor_Comm comm{};
            Recorder rec;
            e04dgc(2, turning_objective, x.data(), &f, g.data(), &o, &comm, rec.fail());
            EXPECT_TRUE(finite_success(rec.record().code, f)) << "e04dgc objf " << f;
            EXPECT_NE(rec.record().code, -77) << "e04dgc ran out of its budget";
            e04xzc(&o, "all", nullptr);
        }
    }
}

// ---- the derivative checks: a NaN (or infinite) value or derivative fails
// the check with ZE_DERIV_ERRORS; subnormal and huge but consistent values
// pass.

struct Spoilt {
    int element = -1;  // gradient element replaced, -1 none
    double g_value = 0.0;
    double f_value = 0.0;  // replaces f when f_spoilt
    bool f_spoilt = false;
    double scale = 1.0;  // f scaled (with its gradient)
};
Spoilt g_spoil;

void spoilt_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) s += (i + 1) * x[i] * x[i];
    *objf = g_spoil.f_spoilt ? g_spoil.f_value : g_spoil.scale * s;
    if (comm->flag == 2) {
        for (Integer i = 0; i < n; ++i) g[i] = g_spoil.scale * 2 * (i + 1) * x[i];
        if (g_spoil.element >= 0) g[g_spoil.element] = g_spoil.g_value;
    }
}

struct CheckCase {
    const char *name;
    Spoilt spoil;
    Integer code;
};

std::vector<CheckCase> gradient_cases() {
    return {
        {"exact", {}, ZE_NOERROR},
        {"NaN g0", {0, kNan}, ZE_DERIV_ERRORS},
        {"NaN g2", {2, kNan}, ZE_DERIV_ERRORS},
        {"+Inf g1", {1, kInf}, ZE_DERIV_ERRORS},
        {"-Inf g1", {1, -kInf}, ZE_DERIV_ERRORS},
        {"NaN f", {-1, 0, kNan, true}, ZE_DERIV_ERRORS},
        {"+Inf f", {-1, 0, kInf, true}, ZE_DERIV_ERRORS},
        {"-Inf f", {-1, 0, -kInf, true}, ZE_DERIV_ERRORS},
        {"subnormal scale", {-1, 0, 0, false, 1e-310}, ZE_NOERROR},
        {"huge g0", {0, 1e300}, ZE_DERIV_ERRORS},
    };
}

TEST(HostileDerivativeChecks, GradientCheckAtAPoint) {
    for (const CheckCase &c : gradient_cases()) {
        g_spoil = c.spoil;
        Vec x{0.3, -0.8, 1.1}, g(3);
        double f = 0.0;
        Recorder rec;
        e04hcc(3, spoilt_objective, x.data(), &f, g.data(), nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.name;
    }
    // The minimiser's own check at the start ends the run with the same code.
    for (const CheckCase &c : gradient_cases()) {
        g_spoil = c.spoil;
        g_calls = 0;
        const BoundRun r = bound_run(e04kbc, [](Integer n, const double x[], double *f, double g[], Zor_Comm *comm) {
            if (!spent(comm)) spoilt_objective(n, x, f, g, comm);
        }, Zor_BoundsNone, {0, 0, 0}, {0, 0, 0}, {0.3, -0.8, 1.1});
        if (c.code == ZE_DERIV_ERRORS) {
            EXPECT_EQ(r.code, ZE_DERIV_ERRORS) << "e04kbc " << c.name;
        }
    }
}

TEST(HostileDerivativeChecks, ConjugateGradientObjectiveCheck) {
    zor::test::WorkInTempDir here;
    for (const CheckCase &c : gradient_cases()) {
        g_spoil = c.spoil;
        Vec x{0.3, -0.8, 1.1}, g(3);
        double f = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.max_iter = 0;
        Zor_Comm comm{};
        Recorder rec;
        e04dgc(3, spoilt_objective, x.data(), &f, g.data(), &o, &comm, rec.fail());
        const Integer code = rec.record().code;
        if (c.code == ZE_DERIV_ERRORS) {
            EXPECT_EQ(code, ZE_DERIV_ERRORS) << c.name;
        } else {
            EXPECT_NE(code, ZE_DERIV_ERRORS) << c.name;
        }
        // Element by element too.
        o.verify_grad = Zor_CheckObj;
        o.obj_check_start = 1;
        o.obj_check_stop = 3;
        Recorder rec2;
        x = {0.3, -0.8, 1.1};
        e04dgc(3, spoilt_objective, x.data(), &f, g.data(), &o, &comm, rec2.fail());
        if (c.code == ZE_DERIV_ERRORS && c.spoil.element >= 0) {
            EXPECT_EQ(rec2.record().code, ZE_DERIV_ERRORS) << c.name << " element by element";
        } else if (c.code == ZE_NOERROR) {
            EXPECT_NE(rec2.record().code, ZE_DERIV_ERRORS) << c.name << " element by element";
        }
        e04xzc(&o, "all", nullptr);
    }
}

// Residuals r_i = (i + 1) x_i - 1 + x0 x1 (m = 4, n = 3), the Jacobian exact.
struct LsqSpoil {
    int jac_row = -1, jac_col = 0;
    double jac_value = 0.0;
    int res_row = -1;
    double res_value = 0.0;
    int nan_after = -1;  // residuals turn bad after this many calls (-1 never)
    double bad = std::nan("");
};
LsqSpoil g_lsq;

void lsq_residuals(Integer m, Integer, const double x[], double fvec[], double fjac[], Integer tdj,
                   Zor_Comm *comm) {
    if (spent(comm)) return;
    for (Integer i = 0; i < m; ++i) {
        const Integer k = i % 3;
        fvec[i] = (i + 1) * x[k] - 1 + x[0] * x[1];
        if (fjac != nullptr && comm->flag == 2) {
            for (Integer j = 0; j < 3; ++j) fjac[i * tdj + j] = 0.0;
            fjac[i * tdj + k] += i + 1;
            fjac[i * tdj + 0] += x[1];
            fjac[i * tdj + 1] += x[0];
        }
    }
    if (g_lsq.res_row >= 0) fvec[g_lsq.res_row] = g_lsq.res_value;
    if (g_lsq.jac_row >= 0 && comm->flag == 2) fjac[g_lsq.jac_row * tdj + g_lsq.jac_col] = g_lsq.jac_value;
    if (g_lsq.nan_after >= 0 && g_calls > g_lsq.nan_after)
        for (Integer i = 0; i < m; ++i) fvec[i] = g_lsq.bad;
}

TEST(HostileDerivativeChecks, JacobianCheck) {
    const struct {
        const char *name;
        LsqSpoil spoil;
        Integer code;
    } cases[] = {
        {"exact", {}, ZE_NOERROR},
        {"NaN J(0, 0)", {0, 0, kNan}, ZE_DERIV_ERRORS},
        {"NaN J(3, 2)", {3, 2, kNan}, ZE_DERIV_ERRORS},
        {"+Inf J(1, 1)", {1, 1, kInf}, ZE_DERIV_ERRORS},
        {"-Inf J(2, 0)", {2, 0, -kInf}, ZE_DERIV_ERRORS},
        {"NaN residual", {-1, 0, 0, 2, kNan}, ZE_DERIV_ERRORS},
        {"+Inf residual", {-1, 0, 0, 1, kInf}, ZE_DERIV_ERRORS},
        {"huge J(0, 1)", {0, 1, 1e300}, ZE_DERIV_ERRORS},
        {"subnormal J entry where 0 holds", {0, 2, kSub}, ZE_NOERROR},
    };
    for (const auto &c : cases) {
        g_lsq = c.spoil;
        g_calls = 0;
        Vec x{0.4, -0.7, 1.3}, fvec(4), fjac(12);
        Recorder rec;
        e04yac(4, 3, lsq_residuals, x.data(), fvec.data(), fjac.data(), 3, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.name;
    }
}

// ---- least squares with residuals that turn NaN: both minimisers end, in
// bounded time, with a failure code. A run is made in a child process under
// an alarm so that a run that never returns fails the test instead of
// hanging it.

// Runs fn in a child process; the child's exit status carries fn's code
// (0..250), 255 on a time-out.
int bounded(int (*fn)(), unsigned seconds) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

int lsq_code(bool with_jacobian, bool deriv_check) {
    Vec x{0.4, -0.7, 1.3}, fvec(4), fjac(12);
    double fsumsq = 0.0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.deriv_check = deriv_check ? TRUE : FALSE;
    Zor_Comm comm{};
    Recorder rec;
    g_calls = 0;
    if (with_jacobian)
        e04gbc(4, 3, lsq_residuals, x.data(), &fsumsq, fvec.data(), fjac.data(), 3, &o, &comm, rec.fail());
    else
        e04fcc(4, 3, [](Integer m, Integer n, const double x[], double fvec[], Zor_Comm *comm) {
            lsq_residuals(m, n, x, fvec, nullptr, 3, comm);
        }, x.data(), &fsumsq, fvec.data(), fjac.data(), 3, &o, &comm, rec.fail());
    e04xzc(&o, "all", nullptr);
    const Integer code = rec.record().code;
    if (code == ZE_NOERROR) return 1;  // a success
    if (comm.flag == -77) return 2;    // the budget ran out
    return 0;
}

TEST(HostileLeastSquares, NonFiniteResidualsEndWithAFailure) {
    for (const double bad : {kNan, kInf, -kInf}) {
        for (const int after : {0, 1, 2, 3, 4, 5, 6, 9, 14}) {
            for (const bool jac : {true, false}) {
                for (const bool check : {true, false}) {
                    g_lsq = LsqSpoil{};
                    g_lsq.nan_after = after;
                    g_lsq.bad = bad;
                    static bool s_jac, s_check;
                    s_jac = jac;
                    s_check = check;
                    const int r = bounded([] { return lsq_code(s_jac, s_check); }, 20);
                    EXPECT_EQ(r, 0) << (jac ? "e04gbc" : "e04fcc") << (check ? " checked" : "") << " residuals "
                                    << bad << " after " << after
                                    << " calls (1 success, 2 budget spent, 255 no return)";
                }
            }
        }
    }
}

// ---- constraint rows with non-finite coefficients are refused as bad
// constraint data, nothing computed.

TEST(HostileConstraints, NonFiniteCoefficientsRefused) {
    const double bad[] = {kNan, kInf, -kInf};
    for (const double v : bad) {
        for (int pos = 0; pos < 4; ++pos) {
            // x0 + x1 >= 1, x0 - x1 <= 2 with one coefficient spoilt.
            double a[4] = {1, 1, 1, -1};
            a[pos] = v;
            double bl[4] = {-10, -10, 1, -1e25}, bu[4] = {10, 10, 1e25, 2}, c[2] = {1, 2}, x[2] = {0, 0}, f = 0;
            zor::test::SolverOptions lp;
            ZorError fail = zor::test::quiet_error();
            e04mfc(2, 2, a, 2, bl, bu, c, x, &f, &lp.o, nullptr, &fail);
            EXPECT_EQ(fail.code, ZE_BOUND_LCON) << "e04mfc a[" << pos << "] = " << v;
            EXPECT_EQ(x[0], 0.0);
            double h[4] = {2, 0, 0, 2};
            zor::test::SolverOptions qp;
            ZorError fail2 = zor::test::quiet_error();
            e04nfc(2, 2, a, 2, bl, bu, c, h, 2, nullptr, x, &f, &qp.o, nullptr, &fail2);
            EXPECT_EQ(fail2.code, ZE_BOUND_LCON) << "e04nfc a[" << pos << "] = " << v;
            EXPECT_EQ(x[0], 0.0);
        }
    }
    // Subnormal and huge finite coefficients are ordinary data.
    for (const double v : {kSub, 1e300}) {
        double a[4] = {1, 1, 1, v};
        double bl[4] = {-10, -10, 1, -1e25}, bu[4] = {10, 10, 1e25, 2}, c[2] = {1, 2}, x[2] = {0, 0}, f = 0;
        zor::test::SolverOptions lp;
        ZorError fail = zor::test::quiet_error();
        e04mfc(2, 2, a, 2, bl, bu, c, x, &f, &lp.o, nullptr, &fail);
        EXPECT_NE(fail.code, ZE_BOUND_LCON) << v;
    }
}

// ---- the covariance of a fit with a NaN sum of squares.

TEST(HostileCovariance, NonFiniteSumOfSquaresIsNotASuccess) {
    // A fit to leave the singular values in the record.
    Vec x{0.4, -0.7, 1.3}, fvec(4), fjac(12);
    double fsumsq = 0.0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    g_lsq = LsqSpoil{};
    g_calls = 0;
    ZorError fit = zor::test::quiet_error();
    e04fcc(4, 3, [](Integer m, Integer n, const double x[], double fvec[], Zor_Comm *comm) {
        lsq_residuals(m, n, x, fvec, nullptr, 3, comm);
    }, x.data(), &fsumsq, fvec.data(), fjac.data(), 3, &o, nullptr, &fit);
    ASSERT_TRUE(fit.code == ZE_NOERROR || fit.code == ZW_COND_MIN) << fit.code;
    const Vec v_before(o.v, o.v + 9);
    for (const double s : {kNan, kInf}) {
        for (const Integer job : {-1, 0, 2}) {
            Vec cj(3, 12345.0);
            Recorder rec;
            e04ycc(job, 4, 3, s, cj.data(), &o, rec.fail());
            EXPECT_NE(rec.record().code, ZE_NOERROR) << "fsumsq " << s << " job " << job;
            if (std::isnan(s)) {
                EXPECT_EQ(rec.record().code, ZE_REAL_ARG_LT) << "job " << job;
                for (int k = 0; k < 3; ++k) EXPECT_EQ(cj[k], 12345.0);
            } else {
                EXPECT_EQ(rec.record().code, ZE_C_OVERFLOW) << "job " << job;
            }
            if (job == -1) std::copy(v_before.begin(), v_before.end(), o.v);
        }
    }
    // Subnormal and huge sums are ordinary: success (or the rank warning).
    for (const double s : {kSub, 1e300}) {
        Vec cj(3);
        Recorder rec;
        e04ycc(0, 4, 3, s, cj.data(), &o, rec.fail());
        EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_LIN_DEPEND) << s;
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(cj[k])) << s;
    }
    e04xzc(&o, "all", nullptr);
}

// ---- starts of the linear and quadratic programming solvers: NaN or
// infinite entries are refused, far finite ones reach the solution.

// A problem with a solution in closed form: minimise c'x + x'Hx/2 (or c'x
// for an LP) subject to bl <= (x, Ax) <= bu.
struct ProgramCase {
    const char *what;
    Integer n, nclin;
    Vec a, bl, bu, c, h;  // h empty for an LP
    Vec solution;
    double objf;
};

constexpr double kNone = 1e25;  // beyond inf_bound: no bound

std::vector<ProgramCase> program_cases() {
    return {
        // (x1 - 1/2)^2 + (x2 - 1/2)^2 less its constant 1/2: minimum -1/2
        // at (1/2, 1/2), with no constraint, on x1 + x2 <= 1 and on
        // x1 + x2 >= 1 (the minimum lies on the constraint).
        {"convex QP, free", 2, 0, {}, {-kNone, -kNone}, {kNone, kNone}, {-1, -1}, {2, 0, 0, 2}, {0.5, 0.5},
         -0.5},
        {"convex QP, x1 + x2 <= 1", 2, 1, {1, 1}, {-kNone, -kNone, -kNone}, {kNone, kNone, 1}, {-1, -1},
         {2, 0, 0, 2}, {0.5, 0.5}, -0.5},
        {"convex QP, x1 + x2 >= 1", 2, 1, {1, 1}, {-kNone, -kNone, 1}, {kNone, kNone, kNone}, {-1, -1},
         {2, 0, 0, 2}, {0.5, 0.5}, -0.5},
        // x1^2 + x2^2 - x1 - 3 x2 on x1 = x2: minimum -2 at (1, 1).
        {"convex QP, x1 = x2", 2, 1, {1, -1}, {-kNone, -kNone, 0}, {kNone, kNone, 0}, {-1, -3},
         {2, 0, 0, 2}, {1, 1}, -2},
        // x1^2 + x2^2 + x3^2 on x1 + x2 + x3 >= 3 and x1 <= x2: (1, 1, 1),
        // value 3.
        {"convex QP, three variables", 3, 2, {1, 1, 1, 1, -1, 0}, {-kNone, -kNone, -kNone, 3, -kNone},
         {kNone, kNone, kNone, kNone, 0}, {0, 0, 0}, {2, 0, 0, 0, 2, 0, 0, 0, 2}, {1, 1, 1}, 3},
        // LPs with one vertex as the solution: min x1/2 + x2 on x1 + x2 >= 1,
        // x1 - x2 <= 1 (vertex (1, 0), value 1/2); min x1 + x2 on
        // x1 + 2 x2 >= 2, 2 x1 + x2 >= 2, x >= 0 (vertex (2/3, 2/3)).
        {"LP, free variables", 2, 2, {1, 1, 1, -1}, {-kNone, -kNone, 1, -kNone}, {kNone, kNone, kNone, 1},
         {0.5, 1}, {}, {1, 0}, 0.5},
        {"LP, x >= 0", 2, 2, {1, 2, 2, 1}, {0, 0, 2, 2}, {kNone, kNone, kNone, kNone}, {1, 1}, {},
         {2.0 / 3.0, 2.0 / 3.0}, 4.0 / 3.0},
    };
}

struct ProgramRun {
    Vec x;
    double objf = 0.0;
    Integer code = -1;
    std::string message;
};

// An LP (h empty) goes to e04mfc, or with lp_by_qp to e04nfc as Zor_LP.
ProgramRun run_program(const ProgramCase &p, const Vec &start, bool lp_by_qp = false) {
    ProgramRun r;
    r.x = start;
    zor::test::SolverOptions o;
    Recorder rec;
    if (p.h.empty() && lp_by_qp) {
        o.o.prob = Zor_LP;
        e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), nullptr, p.n, nullptr,
               r.x.data(), &r.objf, &o.o, nullptr, rec.fail());
    } else if (p.h.empty())
        e04mfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), r.x.data(), &r.objf, &o.o,
               nullptr, rec.fail());
    else
        e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
               r.x.data(), &r.objf, &o.o, nullptr, rec.fail());
    r.code = rec.record().code;
    r.message = rec.record().message;
    return r;
}

// A start entry that is NaN or infinite gives no point to start from: it
// is refused before anything is computed, x unchanged. Before, these ended
// as "unbounded" (NaN) or succeeded for some and not others.
TEST(HostileStarts, NonFiniteStartEntriesAreRefused) {
    for (const ProgramCase &p : program_cases()) {
        for (const double bad : {kNan, kInf, -kInf}) {
            for (Integer j = 0; j < p.n; ++j) {
                SCOPED_TRACE(std::string(p.what) + " x[" + std::to_string(j) + "] = " + std::to_string(bad));
                Vec start(static_cast<std::size_t>(p.n), 2.0);
                start[static_cast<std::size_t>(j)] = bad;
                const ProgramRun r = run_program(p, start);
                EXPECT_EQ(r.code, ZE_BAD_PARAM);
                EXPECT_EQ(r.message, "ZE_BAD_PARAM:\n  On entry parameter x had an illegal value.");
                for (Integer k = 0; k < p.n; ++k) {
                    const std::size_t uk = static_cast<std::size_t>(k);
                    if (k == j) {
                        EXPECT_TRUE(std::isnan(bad) ? std::isnan(r.x[uk]) : r.x[uk] == bad);
                    } else {
                        EXPECT_EQ(r.x[uk], 2.0);
                    }
                }
            }
        }
    }
}

// A far finite start, in one coordinate or in all, reaches the solution
// with success, and so does a non-unique LP (a weak minimum) at the
// minimum value. Before, a convex QP started at (2, 1e150) "converged" at
// the start (the reduced gradient, 2e150, is small beside eps^0.8 times an
// objective of 1e300), at (2, 1e300) it ended "unbounded" with objf = Inf,
// steps longer than inf_step were taken for unbounded ones, and a general
// constraint far from the start was declared infeasible.
TEST(HostileStarts, FarStartsReachTheSolution) {
    // Below inf_bound (1e20) the run starts there; at and beyond it from 0
    // (or the bound nearer to 0).
    const double far[] = {1e15, -1e15, 1e19, -1e19, 1e20, 1e150, -1e150, 1e300, -1e300, 1e308, DBL_MAX, -DBL_MAX};
    for (const ProgramCase &p : program_cases()) {
        for (Integer where = 0; where <= p.n; ++where) {
            for (const double v : far) {
                // where = n: every coordinate far.
                Vec start(static_cast<std::size_t>(p.n), 2.0);
                for (Integer k = 0; k < p.n; ++k)
                    if (where == p.n || k == where) start[static_cast<std::size_t>(k)] = v;
                SCOPED_TRACE(std::string(p.what) + (where == p.n ? " all" : " x[" + std::to_string(where) + "]") +
                             " = " + std::to_string(v));
                const ProgramRun r = run_program(p, start);
                EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
                // Within the feasibility tolerance's reach (sqrt(eps) by
                // default): the rounding of the far steps leaves about 1e-12.
                for (std::size_t k = 0; k < r.x.size(); ++k) EXPECT_NEAR(r.x[k], p.solution[k], 1e-9) << k;
                EXPECT_NEAR(r.objf, p.objf, 1e-9);
            }
        }
    }
    // min x1 + x2 on x1 + x2 >= 1, x1 - x2 <= 1, 2 x1 + x2 <= 5, x free:
    // every point of the edge x1 + x2 = 1 between (1, 0) and out to
    // infinity is a minimum, of value 1.
    const ProgramCase weak{"weak LP", 2, 3, {1, 1, 1, -1, 2, 1}, {-kNone, -kNone, 1, -kNone, -kNone},
                           {kNone, kNone, kNone, 1, 5}, {1, 1}, {}, {}, 1.0};
    for (const bool by_qp : {false, true}) {
        for (const double v : far) {
            for (int where = 0; where < 3; ++where) {
                Vec start{2, 2};
                if (where == 2)
                    start = {v, v};
                else
                    start[static_cast<std::size_t>(where)] = v;
                SCOPED_TRACE(std::string(by_qp ? "e04nfc" : "e04mfc") + " weak LP from " + std::to_string(v) +
                             " at " + std::to_string(where));
                const ProgramRun r = run_program(weak, start, by_qp);
                EXPECT_EQ(r.code, ZW_SOLN_NOT_UNIQUE);
                EXPECT_NEAR(r.objf, 1.0, 1e-9);
                EXPECT_NEAR(r.x[0] + r.x[1], 1.0, 1e-8);
                EXPECT_LE(r.x[0] - r.x[1], 1.0 + 1e-8);
                EXPECT_LE(2.0 * r.x[0] + r.x[1], 5.0 + 1e-8);
            }
        }
    }
    // The unique LPs through e04nfc as Zor_LP too.
    for (const ProgramCase &p : program_cases()) {
        if (!p.h.empty()) continue;
        for (const double v : far) {
            const ProgramRun r = run_program(p, Vec(static_cast<std::size_t>(p.n), v), true);
            EXPECT_EQ(r.code, ZE_NOERROR) << p.what << " " << v;
            for (std::size_t k = 0; k < r.x.size(); ++k) EXPECT_NEAR(r.x[k], p.solution[k], 1e-9) << p.what << v;
        }
    }
    // The starts of the report, and the same problem from an ordinary
    // start, for comparison.
    const ProgramCase p = program_cases()[0];
    for (const Vec &start : {Vec{2, 1e300}, Vec{2, 1e150}, Vec{2, 3}}) {
        const ProgramRun r = run_program(p, start);
        EXPECT_EQ(r.code, ZE_NOERROR) << start[1];
        EXPECT_NEAR(r.x[0], 0.5, 1e-15) << start[1];
        EXPECT_NEAR(r.x[1], 0.5, 1e-15) << start[1];
        EXPECT_NEAR(r.objf, -0.5, 1e-15) << start[1];
    }
}

}  // namespace
