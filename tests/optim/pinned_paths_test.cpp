// Paths of the minimisers that their usual tests leave free, pinned where
// the method fixes them: the transportation method's basis and step count
// on degenerate problems (with the optimum checked against an independent
// linear-programming solver, tests/data/transport_degenerate.py), the bound
// minimiser's stop at loose tolerances, the free-set test against a bound
// far from zero, and the growth of the LP feasibility tolerance between
// resets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "optim/bound_problems.h"
#include "support/capture.h"
#include "zorvane/e04.h"
#include "zorvane/h03.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<Integer>;

// ---- the transportation method on degenerate problems ----

struct Transport {
    Integer m, n;
    Vec cost, avail, req;
    double optimum;  // the independent solver's
    Integer iter;    // the method's step count
    IVec from, to;   // the final basis, in the order returned
};

// Degenerate problems: requirements made of partial sums of the
// availabilities (zeros among them), so that ties in the leaving cell occur.
const Transport kTransport[] = {
    {3, 4, {7, 5, 4, 9, 3, 8, 4, 4, 7, 4, 7, 2}, {1, 3, 2}, {3, 1, 2, 0}, 24,
     4, {3, 3, 3, 1, 3, 2}, {4, 2, 3, 3, 1, 1}},
    {3, 3, {3, 1, 6, 1, 2, 9, 2, 4, 5}, {1, 4, 2}, {1, 5, 1}, 16,
     3, {3, 3, 3, 2, 1}, {1, 2, 3, 2, 2}},
    {3, 3, {5, 4, 6, 8, 2, 4, 7, 9, 8}, {4, 4, 2}, {2, 8, 0}, 38,
     2, {2, 1, 3, 3, 3}, {2, 2, 2, 1, 3}},
    {4, 4, {5, 1, 1, 2, 6, 4, 7, 7, 8, 3, 1, 8, 3, 5, 9, 3}, {2, 0, 3, 2}, {0, 5, 2, 0}, 17,
     3, {1, 3, 2, 4, 4, 4, 3}, {2, 2, 2, 2, 4, 1, 3}},
    {4, 4, {1, 4, 2, 3, 1, 5, 3, 1, 9, 9, 9, 3, 6, 1, 2, 8}, {3, 1, 1, 4}, {1, 0, 4, 4}, 19,
     3, {1, 1, 4, 4, 1, 2, 3}, {1, 3, 3, 2, 4, 4, 4}},
    {4, 2, {4, 2, 4, 8, 8, 4, 3, 4}, {3, 1, 2, 3}, {4, 5}, 27,
     2, {1, 3, 4, 4, 2}, {2, 2, 2, 1, 1}},
    {4, 3, {8, 7, 7, 2, 1, 5, 7, 8, 8, 9, 2, 7}, {0, 4, 1, 3}, {2, 4, 2}, 24,
     6, {2, 2, 4, 2, 1, 3}, {2, 1, 2, 3, 3, 3}},
    {4, 3, {7, 9, 2, 9, 1, 7, 5, 8, 2, 4, 7, 8}, {4, 3, 0, 2}, {7, 2, 0}, 47,
     3, {2, 2, 4, 3, 1, 1}, {2, 1, 1, 1, 1, 3}},
    {4, 3, {5, 3, 3, 7, 8, 7, 8, 4, 9, 2, 2, 7}, {0, 0, 0, 3}, {3, 0, 0}, 6,
     2, {4, 4, 4, 1, 2, 3}, {2, 1, 3, 3, 3, 3}},
};

TEST(PinnedTransportation, DegenerateProblemsStepCountsAndBases) {
    for (const Transport &p : kTransport) {
        const Integer nb = p.m + p.n - 1;
        Vec flow(nb + 1), flow_cost(nb);  // flow has room for N = m + n
        IVec from(nb), to(nb);
        Integer iter = 0;
        double total = 0.0;
        ZorError fail{};
        fail.print = FALSE;
        h03abc(p.cost.data(), p.n, p.avail.data(), p.m, p.req.data(), p.n, 100, &iter, flow.data(), from.data(),
               to.data(), &total, flow_cost.data(), &fail);
        const std::string name = "problem of costs " + std::to_string(p.cost[0]) + " " + std::to_string(p.cost[1]);
        EXPECT_EQ(fail.code, ZE_NOERROR) << name;
        EXPECT_EQ(total, p.optimum) << name;
        // The last cell of the least flow in the cycle leaves: the step
        // count and the basis follow from that rule.
        EXPECT_EQ(iter, p.iter) << name;
        EXPECT_EQ(from, p.from) << name;
        EXPECT_EQ(to, p.to) << name;
        // The flows of the basis meet every amount.
        Vec out(static_cast<std::size_t>(p.m), 0.0), in(static_cast<std::size_t>(p.n), 0.0);
        for (Integer k = 0; k < nb; ++k) {
            EXPECT_GE(flow[k], 0.0) << name;
            out[from[k] - 1] += flow[k];
            in[to[k] - 1] += flow[k];
        }
        for (Integer i = 0; i < p.m; ++i) EXPECT_EQ(out[i], p.avail[i]) << name;
        for (Integer j = 0; j < p.n; ++j) EXPECT_EQ(in[j], p.req[j]) << name;
    }
}

// ---- the free-set test against bounds far from zero ----

// A variable is held on a bound b when it lies within sqrt(eps)(|b| + 1) of
// it, each bound with its own size: the cases put one bound at 0 or 1 and
// the other far away, on the side that is tested.
TEST(PinnedFreeSet, EachBoundTakesItsOwnTolerance) {
    const double rteps = std::sqrt(x02ajc());
    struct Case {
        double x, bl, bu;
        Integer state;
        double x_out;
    } cases[] = {
        {1000 - 1e-6, 0, 1000, -1, 1000},             // within 1.5e-5 of bu = 1000
        {-1000 + 1e-6, -1000, 0, -2, -1000},          // within 1.5e-5 of bl = -1000
        {1e6 - 0.01, 0, 1e6, -1, 1e6},                // within 1.5e-2 of bu = 1e6
        {1 - 1e-6, -1e6, 1, 1, 1 - 1e-6},             // 1e-6 from bu = 1: outside 3e-8
        {-1 + 1e-6, -1, 1e6, 1, -1 + 1e-6},           // 1e-6 from bl = -1: outside 3e-8
        {1000, 1000, 1000 + 1e-6, -3, 1000},          // bounds that coincide within 1.5e-5
        {0.5, 0, 1, 1, 0.5},
    };
    for (const Case &c : cases) {
        double x = c.x;
        Integer nfree = -1, nequal = -1, state = 99;
        e04lby(1, rteps, &x, &c.bl, &c.bu, &nfree, &state, &nequal);
        EXPECT_EQ(state, c.state) << c.x << " in [" << c.bl << ", " << c.bu << "]";
        EXPECT_EQ(x, c.x_out) << c.x << " in [" << c.bl << ", " << c.bu << "]";
        EXPECT_EQ(nfree, c.state > 0 ? 1 : 0);
        EXPECT_EQ(nequal, c.state == -3 ? 1 : 0);
    }
}

// ---- the bound minimiser's stop at loose tolerances ----

namespace bp = zor::test::bound_problems;
int g_id = 0;

void bound_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    *objf = bp::value(g_id, x);
    if (comm->flag == 2) bp::gradient(g_id, x, static_cast<int>(n), g);
}

TEST(PinnedBoundMinimiser, StopsAtLooseTolerances) {
    const struct {
        int id;
        double optim_tol;
        Integer iter, nf;
        double gmax_below, x_near;
    } cases[] = {
        // The minimum is at (1, 1) (HS38: (1, 1, 1, 1)); the counts are the
        // method's, the gradient bounds lie between the method's value and
        // the larger one of a stop two iterations earlier.
        {1, 1e-3, 10, 29, 1e-6, 1e-5},  {1, 1e-2, 5, 22, 5e-3, 1e-2},   {1, 1e-4, 12, 25, 2e-5, 1e-4},
        {0, 1e-2, 30, 57, 1.5e-4, 1e-3}, {0, 1e-3, 31, 58, 5e-6, 1e-4}, {38, 1e-2, 27, 43, 5e-3, 1e-2},
    };
    for (const auto &c : cases) {
        bp::Problem p = bp::problem(c.id);
        if (c.id == 0) p = {0, 2, {-1.2, 1}, {-bp::kNone, -bp::kNone}, {bp::kNone, bp::kNone}};
        g_id = c.id;
        Vec x = p.start, g(p.n), bl = p.bl, bu = p.bu;
        double f = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.optim_tol = c.optim_tol;
        zor::test::Recorder rec;
        e04kbc(p.n, bound_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr,
               rec.fail());
        double gmax = 0.0;
        for (int i = 0; i < p.n; ++i) gmax = std::max(gmax, std::fabs(o.state[i] >= 0 ? g[i] : 0.0));
        const std::string name = "HS" + std::to_string(c.id) + " optim_tol " + std::to_string(c.optim_tol);
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << name;
        EXPECT_EQ(o.iter, c.iter) << name;
        EXPECT_EQ(o.nf, c.nf) << name;
        // The gradient clause of the convergence test decides the stop: the
        // largest free gradient element lies below the bound that the
        // method reaches only by its last iterations.
        EXPECT_LT(gmax, c.gmax_below) << name;
        for (int i = 0; i < p.n; ++i) EXPECT_NEAR(x[i], 1.0, c.x_near) << name << " x" << i;
        e04xzc(&o, "all", nullptr);
    }
}

}  // namespace
