// The bookkeeping of the minimisers under simple bounds: warm-start check,
// fixing variables before and after a step, the small vector kernels, the
// classification, the release of held variables and the probes of the local
// searches, on small cases worked out by hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<Integer>;

const double kTol = std::sqrt(x02ajc());

// ---- warm-start check ----

struct WarmCase {
    const char *what;
    Vec x, bl, bu;
    IVec state;
    Integer status_in, status_out;
    IVec state_out;
    Integer nfree, nequal;  // -7: left alone
};

TEST(BoundBookkeeping, WarmStartCheck) {
    const Vec bl{0, -1, 2}, bu{1, 1, 2}, x{0.5, -1, 2};
    const Vec wide_l{-10, -10, -10}, wide_u{10, 10, 10}, zero{0, 0, 0};
    const WarmCase cases[] = {
        {"status below 2 passes through", x, bl, bu, {5, 5, 5}, 0, 0, {5, 5, 5}, -7, -7},
        {"x outside", {1.5, -1, 2}, bl, bu, {1, -2, -3}, 2, -1, {1, -2, -3}, -7, -7},
        {"accepted", x, bl, bu, {1, -2, -3}, 2, 2, {1, -2, -3}, 1, 1},
        {"accepted, status 3", x, bl, bu, {1, -2, -3}, 3, 3, {1, -2, -3}, 1, 1},
        {"free with equal bounds corrected", x, bl, bu, {1, -2, 2}, 2, -2, {1, -2, -3}, 1, 1},
        {"two corrected", {0.5, 2, 3}, {0, 2, 3}, {1, 2, 3}, {1, 2, 3}, 2, -2, {1, -3, -3}, 1, 2},
        {"status 3 rejects at the first", {0.5, 2, 3}, {0, 2, 3}, {1, 2, 3}, {1, 2, 3}, 3, -3, {1, 2, 3}, -7, -7},
        {"held at the wrong bound", x, bl, bu, {1, -1, -3}, 2, -3, {1, -1, -3}, -7, -7},
        {"a tag needs both bounds", x, bl, bu, {1, -5, -3}, 2, -3, {1, -5, -3}, -7, -7},
        {"permutation in another order", zero, wide_l, wide_u, {3, 1, 2}, 2, 2, {3, 1, 2}, 3, 0},
        // The free positions must be exactly 1..nfree, each once.
        {"a zero position", zero, wide_l, wide_u, {0, 1, 2}, 2, -3, {0, 1, 2}, -7, -7},
        {"a repeated position", zero, wide_l, wide_u, {1, 1, 2}, 3, -3, {1, 1, 2}, -7, -7},
        {"a position beyond nfree", {0, -10, 0}, wide_l, wide_u, {1, -2, 3}, 2, -3, {1, -2, 3}, -7, -7},
        {"huge position", zero, wide_l, wide_u, {1, 2, 1000000}, 2, -3, {1, 2, 1000000}, -7, -7},
    };
    for (const auto &c : cases) {
        IVec state = c.state, iw(3, -99);
        Integer nfree = -7, nequal = -7, status = c.status_in;
        e04jbz(3, kTol, c.x.data(), c.bl.data(), c.bu.data(), &nfree, &nequal, state.data(), &status,
               iw.data());
        EXPECT_EQ(status, c.status_out) << c.what;
        EXPECT_EQ(state, c.state_out) << c.what;
        EXPECT_EQ(nfree, c.nfree) << c.what;
        EXPECT_EQ(nequal, c.nequal) << c.what;
    }
}

// ---- before a step ----

TEST(BoundBookkeeping, BeforeAStepFixesAVariableOnItsBound) {
    const double eps = x02ajc();
    Vec bl{0, 0, 0}, bu{1, 1, 1}, x{0.2, 0.0, 0.5}, p{1.0, -0.25, 0.5};
    IVec state{1, 2, 3};
    Integer nfree = 3, jfix = -1;
    double amax = 10.0, cond = -1.0;
    e04jbv(3, &nfree, &amax, kTol, eps * eps, state.data(), x.data(), bl.data(), bu.data(), p.data(), &jfix,
           &cond);
    EXPECT_EQ(jfix, 2);
    EXPECT_EQ(nfree, 2);
    EXPECT_EQ(state, (IVec{1, -2, 2}));  // the later position moved down
    EXPECT_EQ(x, (Vec{0.2, 0.0, 0.5}));   // on its bound already: x unchanged
    EXPECT_EQ(p, (Vec{1.0, 0.0, 0.5}));
    EXPECT_EQ(amax, 10.0);
    EXPECT_DOUBLE_EQ(cond, 0.01 / (eps * std::sqrt(2.0)));
    EXPECT_DOUBLE_EQ(cond, zor::optim::cond_limit(2));
}

TEST(BoundBookkeeping, BeforeAStepLimitsTheStep) {
    const double eps = x02ajc();
    for (double amax_in : {10.0, 0.5}) {
        Vec bl{0, 0, 0}, bu{1, 1, 1}, x{0.2, 0.5, 0.5}, p{1.0, -0.25, 0.5};
        IVec state{1, 2, 3};
        Integer nfree = 3, jfix = -1;
        double amax = amax_in, cond = -1.0;
        e04jbv(3, &nfree, &amax, kTol, eps * eps, state.data(), x.data(), bl.data(), bu.data(), p.data(),
               &jfix, &cond);
        EXPECT_EQ(jfix, 0);
        EXPECT_EQ(nfree, 3);
        EXPECT_DOUBLE_EQ(amax, std::min(amax_in, 0.8));  // rooms 0.8, 2, 1
        EXPECT_EQ(cond, -1.0);
    }
    // Every element below tiny: nothing fixed, alpha_max unchanged.
    Vec bl{0, 0}, bu{1, 1}, x{1.0, 0.0}, p{1e-40, -1e-40};
    IVec state{1, 2};
    Integer nfree = 2, jfix = -1;
    double amax = 3.0, cond = -1.0;
    e04jbv(2, &nfree, &amax, kTol, eps * eps, state.data(), x.data(), bl.data(), bu.data(), p.data(), &jfix,
           &cond);
    EXPECT_EQ(jfix, 0);
    EXPECT_EQ(amax, 3.0);
    EXPECT_EQ(state, (IVec{1, 2}));
    // A bound of 1e10 or more in size, or an infinite one, is no bound: a
    // variable next to it is not fixed and its step is not cut short.
    {
        const double inf = std::numeric_limits<double>::infinity();
        Vec bl2{-inf, -1e10, 0}, bu2{1e10, 5, 1}, x2{1e10 - 1, -1e10 + 1, 0.5}, p2{1.0, -1.0, 0.25};
        IVec state2{1, 2, 3};
        Integer nfree2 = 3, jfix2 = -1;
        double amax2 = 1e9, cond2 = -1.0;
        e04jbv(3, &nfree2, &amax2, kTol, eps * eps, state2.data(), x2.data(), bl2.data(), bu2.data(), p2.data(),
               &jfix2, &cond2);
        EXPECT_EQ(jfix2, 0);
        EXPECT_EQ(nfree2, 3);
        EXPECT_DOUBLE_EQ(amax2, 2.0);  // the room of the third variable only
        EXPECT_EQ(x2, (Vec{1e10 - 1, -1e10 + 1, 0.5}));
    }
}

// ---- after a step ----

TEST(BoundBookkeeping, AfterAStepPutsAVariableOnItsBound) {
    struct Case {
        double x0, p0;
        Integer jfix, moved;
        double x_out;
    };
    // Upper bound 1: t = tol * 2; moved needs a distance of 10 tol t.
    const Case cases[] = {
        {1.0 - 1.1e-16, 1.0, 1, 0, 1.0},  // a rounding error away
        {1.0 - 1e-8, 1.0, 1, 1, 1.0},     // within t but further
        {1.0 - 1e-7, 1.0, 0, 0, 1.0 - 1e-7},  // beyond t: stays free
        {1e-9, -1.0, 1, 1, 0.0},          // towards the lower bound
        {1e-9, 0.0, 1, 1, 0.0},           // p = 0 counts as towards the lower bound
    };
    for (const auto &c : cases) {
        Vec bl{0, 0, 0}, bu{1, 1, 1}, x{0.5, c.x0, 0.5}, p{1.0, c.p0, 1.0};
        IVec state{2, 1, 3};
        Integer nfree = 3, jfix = -1, moved = -1;
        double cond = -1.0;
        e04jbs(3, kTol, &nfree, state.data(), x.data(), bl.data(), bu.data(), p.data(), &jfix, &cond, &moved);
        EXPECT_EQ(jfix, c.jfix) << c.x0;
        EXPECT_EQ(moved, c.moved) << c.x0;
        EXPECT_EQ(x[1], c.x_out) << c.x0;
        if (c.jfix == 1) {
            EXPECT_EQ(nfree, 2);
            EXPECT_EQ(state, (IVec{1, c.p0 > 0.0 ? -1 : -2, 2}));
        } else {
            EXPECT_EQ(state, (IVec{2, 1, 3}));
        }
    }
    // Held variables are not examined.
    Vec bl{0}, bu{1}, x{1.0 - 1e-9}, p{1.0};
    IVec state{-2};
    Integer nfree = 0, jfix = -1, moved = -1;
    double cond = -1.0;
    e04jbs(1, kTol, &nfree, state.data(), x.data(), bl.data(), bu.data(), p.data(), &jfix, &cond, &moved);
    EXPECT_EQ(jfix, 0);
    EXPECT_EQ(state[0], -2);
}

// ---- small vector kernels ----

TEST(BoundBookkeeping, SmallKernels) {
    // Remove position 2 of two packed vectors, with the product taken off.
    Vec a{1, 2, 3, 4}, b{5, 6, 7, 8};
    double sum = 100.0;
    e04jbr(3, 2, &sum, a.data(), b.data());
    EXPECT_EQ(sum, 88.0);
    EXPECT_EQ((Vec{a[0], a[1], a[2]}), (Vec{1, 3, 4}));
    EXPECT_EQ((Vec{b[0], b[1], b[2]}), (Vec{5, 7, 8}));

    // Gather the free components.
    IVec state{2, -1, 1, -3};
    Vec g{1, 2, 3, 4}, gf(2, -1.0);
    double norm2 = -1.0;
    e04jby(4, 2, state.data(), g.data(), gf.data(), &norm2);
    EXPECT_EQ(gf, (Vec{3, 1}));
    EXPECT_EQ(norm2, 10.0);

    // Scatter back with a scale.
    Vec out(4, -1.0);
    e04lbv(4, state.data(), gf.data(), -1.0, out.data());
    EXPECT_EQ(out, (Vec{-1, 0, -3, 0}));

    // Reset.
    Vec d(4, 7.0), l(6, 7.0);
    double ratio = 0.0;
    e04jbx(2, d.data(), 4, l.data(), &ratio);
    EXPECT_EQ(d, (Vec{1, 1, 0, 0}));
    EXPECT_EQ(l, Vec(6, 0.0));
    EXPECT_EQ(ratio, 1.0);
    Vec d1{7.0}, l1{7.0};
    e04jbx(0, d1.data(), 1, l1.data(), &ratio);
    EXPECT_EQ(d1[0], 0.0);
    EXPECT_EQ(l1[0], 0.0);

    // Tags removed.
    IVec tags{-4, -5, -3, 2, -1};
    Integer count = 9;
    e04lbu(5, &count, tags.data());
    EXPECT_EQ(tags, (IVec{-1, -2, -3, 2, -1}));
    EXPECT_EQ(count, 0);
}

TEST(BoundBookkeeping, DifferenceIntervalCheck) {
    struct Case {
        Vec x, delta;
        Integer bad;
        double dmin;
    };
    const Case cases[] = {
        // negative, below the spacing of x, NaN: all fail; the first is named
        {{1, 1e20, 0, 5}, {1e-3, 1.0, -1.0, 2e6}, 2, 1e-3},
        {{1, 2, 3}, {-1e-3, 0.5, std::nan("")}, 1, 0.5},
        {{0, 0}, {std::nan(""), 1e-2}, 1, 1e-2},
        {{0, 0}, {2e6, 3e6}, 0, 1e6},  // dmin never above 1e6
        {{0, 0}, {0.25, 0.125}, 0, 0.125},
    };
    for (const auto &c : cases) {
        double dmin = -1.0;
        Integer bad = -1;
        e04jbp(static_cast<Integer>(c.x.size()), c.x.data(), c.delta.data(), &dmin, &bad);
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(dmin, c.dmin);
    }
}

TEST(BoundBookkeeping, InitialStepAndConditionLimit) {
    const double eps = x02ajc();
    using zor::optim::initial_step;
    EXPECT_EQ(initial_step(10.0, -11111.0, -8.0, 5.0), 1.0);  // f_est not set
    EXPECT_EQ(initial_step(10.0, -11111.0, -8.0, 0.5), 0.5);
    EXPECT_EQ(initial_step(10.0, 10.0 - 0.5 * eps, -8.0, 5.0), 1.0);  // gap below eps
    EXPECT_EQ(initial_step(10.0, 9.0, -8.0, 5.0), 0.25);               // -2 df / g'p
    EXPECT_EQ(initial_step(10.0, 9.0, -8.0, 0.1), 0.1);
    EXPECT_EQ(initial_step(10.0, 9.0, -1.0, 5.0), 1.0);  // -g'p below 2 df
    EXPECT_EQ(zor::optim::cond_limit(0), 0.0);
    EXPECT_DOUBLE_EQ(zor::optim::cond_limit(4), 0.005 / eps);
}

// ---- classification and bound kinds ----

TEST(BoundBookkeeping, ClassificationFromScratch) {
    Vec bl{0, 0, 1, -1e10, 5}, bu{1, 1, 1 + 1e-12, 1e10, 6}, x{-0.5, 1 - 1e-12, 1, 3, 5.5};
    IVec state(5, 99);
    Integer nfree = -1, nequal = -1;
    e04lby(5, kTol, x.data(), bl.data(), bu.data(), &nfree, state.data(), &nequal);
    EXPECT_EQ(state, (IVec{-2, -1, -3, 1, 2}));
    EXPECT_EQ(x, (Vec{0, 1, 1, 3, 5.5}));
    EXPECT_EQ(nfree, 2);
    EXPECT_EQ(nequal, 1);
}

TEST(BoundBookkeeping, BoundKindExpansion) {
    struct Case {
        Integer kind;
        Vec bl, bu;
        double big;
    };
    const Case cases[] = {
        {0, {-1, 2, 3}, {4, 5, 6}, -5.0},
        {1, {-1e10, -1e10, -1e10}, {1e10, 1e10, 1e10}, 1e10},
        {2, {0, 0, 0}, {1e10, 1e10, 1e10}, 1e10},
        {3, {-1, -1, -1}, {4, 4, 4}, 1e10},
        {4, {-1e10, -1e10, -1e10}, {1e10, 1e10, 1e10}, 1e10},
    };
    for (const auto &c : cases) {
        Vec bl{-1, 2, 3}, bu{4, 5, 6};
        double big = -5.0;
        e04lbz(3, c.kind, &big, bl.data(), bu.data());
        EXPECT_EQ(bl, c.bl) << c.kind;
        EXPECT_EQ(bu, c.bu) << c.kind;
        EXPECT_EQ(big, c.big) << c.kind;
    }
}

// ---- release of held variables ----

TEST(BoundBookkeeping, MultiplierTestOutcomes) {
    const double tol = 10.0 * kTol;
    // One to release: held at the upper bound with g = 0.5 (f falls inwards),
    // significant against |g_free| / nfree = 0.1.
    {
        IVec state{1, -1, -2, -3};
        Vec g{0.1, 0.5, 0.2, -9.0};
        Zor_Boolean none = -1;
        Integer jmin = -1, count = -1;
        e04kbx(4, 1, tol, state.data(), g.data(), &none, &jmin, &count);
        EXPECT_EQ(jmin, 2);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(none, 0);
        EXPECT_EQ(state, (IVec{1, -1, -2, -3}));  // no tags left
    }
    // Not significant against a large free gradient: candidates stay tagged.
    {
        IVec state{1, -1, -2, -3};
        Vec g{5.0, 0.5, -1e-9, -9.0};
        Zor_Boolean none = -1;
        Integer jmin = -1, count = -1;
        e04kbx(4, 1, tol, state.data(), g.data(), &none, &jmin, &count);
        EXPECT_EQ(jmin, 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(none, 0);
        EXPECT_EQ(state, (IVec{1, -4, -5, -3}));
    }
    // None: every held variable's estimate points outwards, or only constants.
    for (const IVec &start : {IVec{1, -1, -2, -3}, IVec{1, 2, -3, -3}}) {
        IVec state = start;
        Vec g{0.1, -0.5, 0.5, -9.0};
        Zor_Boolean none = -1;
        Integer jmin = -1, count = -1;
        e04kbx(4, 1, tol, state.data(), g.data(), &none, &jmin, &count);
        EXPECT_EQ(none, 1);
        EXPECT_EQ(jmin, 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(state, start);
    }
    // The significance test with no free variable compares with tol.
    IVec state{-4, -5};
    Vec g{0.0, 0.0};
    Integer jmin = 1;
    e04lbt(2, 0, 1e-3, state.data(), g.data(), -2e-3, &jmin);
    EXPECT_EQ(jmin, 1);
    e04lbt(2, 0, 1e-3, state.data(), g.data(), -5e-4, &jmin);
    EXPECT_EQ(jmin, 0);
}

// f = (x0 - 1)^2 + x1^2 + (x2 - 0.5)^2, counting calls; stops when asked.
struct Quad {
    int calls = 0;
    int stop_at = -1;
};
Quad *g_quad = nullptr;

void quad(Integer, const double x[], double *f, double[], Zor_Comm *comm) {
    ++g_quad->calls;
    *f = (x[0] - 1.0) * (x[0] - 1.0) + x[1] * x[1] + (x[2] - 0.5) * (x[2] - 0.5);
    if (g_quad->calls == g_quad->stop_at) comm->flag = -1;
}

TEST(BoundBookkeeping, TrialMovesOffTheBounds) {
    const double h = std::pow(x02ajc(), 0.25);
    struct Case {
        const char *what;
        Vec x;
        IVec state;
        int stop_at;
        Integer found;
        Vec x_out;
        int calls;
    };
    const Case cases[] = {
        // x0 at its lower bound 0 moving up lowers f: found at the first.
        {"first lowers", {0, 1, 0.5}, {-5, -4, 1}, -1, 1, {h, 1, 0.5}, 1},
        // x0 at its upper bound 1 moving down raises f; x1 at its upper bound 1
        // moving down lowers it.
        {"second lowers", {1, 1, 0.5}, {-4, -4, 1}, -1, 2, {1, 1 - 2 * h, 0.5}, 2},
        {"none lowers", {1, 0, 0.5}, {-4, -5, 1}, -1, 0, {1, 0, 0.5}, 2},
        // A stop at the first move hands back x as it was.
        {"stop", {0, 1, 0.5}, {-5, -4, 1}, 1, 0, {0, 1, 0.5}, 1},
    };
    for (const auto &c : cases) {
        Quad q;
        q.stop_at = c.stop_at;
        g_quad = &q;
        Vec x = c.x, gw(3);
        IVec state = c.state;
        Integer count = 2, nf = 10, found = -1;
        Zor_Comm comm{};
        comm.first = 1;
        const double f = (x[0] - 1) * (x[0] - 1) + x[1] * x[1] + (x[2] - 0.5) * (x[2] - 0.5);
        e04kbw(3, &count, &nf, quad, f, x.data(), state.data(), gw.data(), &found, &comm);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(x, c.x_out) << c.what;
        EXPECT_EQ(q.calls, c.calls) << c.what;
        EXPECT_EQ(nf, 10 + c.calls) << c.what;
        EXPECT_EQ(comm.nf, c.calls) << c.what;
        EXPECT_EQ(comm.first, 0) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        for (Integer s : state) EXPECT_GE(s, -3) << c.what;  // tags removed
    }
    g_quad = nullptr;
}

// Within bounds the moves go no farther than the other bound: a box
// narrower than the move (x0 in [0, 1e-5], x1 in [1 - 1e-6, 1], the move
// (|x| + 1) eps^0.25 about 1.2e-4 and 2.4e-4) is crossed to its other end,
// which lowers f here, and no point outside it is evaluated.
TEST(BoundBookkeeping, TrialMovesStopAtTheOtherBound) {
    const Vec bl{0, 1 - 1e-6, -10}, bu{1e-5, 1, 10};
    struct Case {
        IVec state;
        Integer found;
        Vec x_out;
    } cases[] = {
        {{-5, -1, 1}, 1, {1e-5, 1, 0.5}},
        {{-2, -4, 1}, 2, {0, 1 - 1e-6, 0.5}},
    };
    for (const Case &c : cases) {
        Quad q;
        g_quad = &q;
        Vec x{0, 1, 0.5}, gw(3);
        IVec state = c.state;
        Integer count = 1, nf = 0, found = -1;
        Zor_Comm comm{};
        const double f = 1 + 1 + 0;
        zor::optim::trial_moves(3, &count, &nf, quad, f, x.data(), state.data(), bl.data(), bu.data(), nullptr, gw.data(),
                                &found, &comm);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(x, c.x_out);
        EXPECT_EQ(q.calls, 1);
        for (Integer i = 0; i < 3; ++i) {
            EXPECT_GE(x[i], bl[i]);
            EXPECT_LE(x[i], bu[i]);
        }
    }
    g_quad = nullptr;
}

// With the gradient, a variable whose first move overshoots a minimum
// close to its bound (f = (x0 - 1e-7)^2 + x1^2, x0 held at 0, the first
// move h = eps^0.25 about 1.2e-4) is tried again with moves shortened by
// tenths: h/10 and h/100 still rise, h/1000 lowers f and is kept (four
// calls). Without the gradient the first move is the only one.
int g_near_calls = 0;
void near_bound(Integer, const double x[], double *f, double[], Zor_Comm *) {
    ++g_near_calls;
    *f = (x[0] - 1e-7) * (x[0] - 1e-7) + x[1] * x[1];
}

TEST(BoundBookkeeping, TrialMovesShortenWhereTheGradientPredictsADecrease) {
    const double h = std::pow(x02ajc(), 0.25);
    const Vec bl{0, -10}, bu{1, 10}, grad{-2e-7, 0};
    struct Case {
        const double *g;
        Integer found;
        double x0;
        int calls;
    } cases[] = {{grad.data(), 1, h * 1e-3, 4}, {nullptr, 0, 0.0, 1}};
    for (const Case &c : cases) {
        Vec x{0, 0}, gw(2);
        IVec state{-5, 1};
        Integer count = 1, nf = 0, found = -1;
        Zor_Comm comm{};
        g_near_calls = 0;
        zor::optim::trial_moves(2, &count, &nf, near_bound, 1e-14, x.data(), state.data(), bl.data(), bu.data(), c.g,
                                gw.data(), &found, &comm);
        EXPECT_EQ(found, c.found);
        EXPECT_NEAR(x[0], c.x0, 1e-12 * h);
        EXPECT_EQ(x[1], 0.0);
        EXPECT_EQ(g_near_calls, c.calls);
        EXPECT_EQ(nf, c.calls);
        EXPECT_EQ(state[0], -2);  // the tag is taken off
    }
}

// ---- probes of the local searches ----

struct Probe {
    double (*f)(const double *);
    int calls = 0;
    int stop_at = -1;
    std::vector<double> points;  // first coordinate of each call
};
Probe *g_probe = nullptr;

void probe_fun(Integer, const double x[], double *f, double[], Zor_Comm *comm) {
    ++g_probe->calls;
    g_probe->points.push_back(x[0]);
    *f = g_probe->f(x);
    if (g_probe->calls == g_probe->stop_at) comm->flag = -1;
}

TEST(BoundBookkeeping, FirstProbeWithOneFreeVariable) {
    const double eps = x02ajc();
    // Flat towards the larger room: the steps grow by 5 until they pass the
    // room, then the other bound is evaluated.
    {
        Probe pr;
        pr.f = [](const double *x) { return x[0] < 0.001 ? -1.0 : 0.0; };
        g_probe = &pr;
        Vec x{0.3}, bl{0}, bu{1}, s(1), xt(1), gt(1);
        IVec state{1};
        double h = 0.01, f = 0.0;
        Integer nf = 0, last = -1, fail = -1;
        Zor_Comm comm{};
        e04kbu(1, 1, 100 * eps, x.data(), bl.data(), bu.data(), state.data(), probe_fun, &h, &f, &nf,
               s.data(), xt.data(), gt.data(), &last, &fail, &comm);
        EXPECT_EQ(fail, 0);
        EXPECT_EQ(s[0], 1.0);
        EXPECT_EQ(last, 1);
        EXPECT_EQ(h, -0.3);
        EXPECT_EQ(f, -1.0);
        EXPECT_EQ(xt[0], 0.0);
        ASSERT_EQ(pr.calls, 4);
        EXPECT_NEAR(pr.points[0], 0.31, 1e-15);
        EXPECT_NEAR(pr.points[1], 0.35, 1e-15);
        EXPECT_NEAR(pr.points[2], 0.55, 1e-15);
        EXPECT_EQ(nf, 4);
        EXPECT_EQ(comm.nf, 4);
    }
    // Uphill towards the larger room: the other bound, where f is lower.
    {
        Probe pr;
        pr.f = [](const double *x) { return x[0]; };
        g_probe = &pr;
        Vec x{0.3}, bl{0}, bu{1}, s(1), xt(1), gt(1);
        IVec state{1};
        double h = 0.01, f = 0.3;
        Integer nf = 0, last = -1, fail = -1;
        Zor_Comm comm{};
        e04kbu(1, 1, 100 * eps, x.data(), bl.data(), bu.data(), state.data(), probe_fun, &h, &f, &nf,
               s.data(), xt.data(), gt.data(), &last, &fail, &comm);
        EXPECT_EQ(fail, 0);
        EXPECT_EQ(pr.calls, 2);
        EXPECT_EQ(f, 0.0);
        EXPECT_EQ(h, -0.3);
    }
    // Uphill on both sides: fail stays 5.
    {
        Probe pr;
        pr.f = [](const double *x) { return (x[0] - 0.3) * (x[0] - 0.3); };
        g_probe = &pr;
        Vec x{0.3}, bl{0}, bu{1}, s(1), xt(1), gt(1);
        IVec state{1};
        double h = 0.01, f = 0.0;
        Integer nf = 0, last = -1, fail = -1;
        Zor_Comm comm{};
        e04kbu(1, 1, 100 * eps, x.data(), bl.data(), bu.data(), state.data(), probe_fun, &h, &f, &nf,
               s.data(), xt.data(), gt.data(), &last, &fail, &comm);
        EXPECT_EQ(fail, 5);
        EXPECT_EQ(pr.calls, 2);
    }
    g_probe = nullptr;
}

// One free variable beside a held one, at a point where f rises along the
// preferred side: the step to the other side never goes farther than the
// cap of the rooms, 1e6, whatever the bound there (infinite, the largest
// finite value, 1e300, the 1e10 of a missing bound, a finite one beyond
// the cap). Every point evaluated is finite, the held variable stays put.
TEST(BoundBookkeeping, FirstProbeNeverStepsToAnInfiniteBound) {
    const double eps = x02ajc();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double far : {inf, DBL_MAX, 1e300, 1e10, 5e6}) {
        // f = x0 rises upwards (the side of the larger room) and falls on
        // the other; f = (x0 - 3)^2 rises on both.
        for (const bool falls : {true, false}) {
            SCOPED_TRACE(std::to_string(far) + (falls ? " falling" : " rising"));
            Probe pr;
            pr.f = falls ? [](const double *x) { return x[0]; }
                         : [](const double *x) { return (x[0] - 3) * (x[0] - 3); };
            g_probe = &pr;
            Vec x{3, 0}, bl{-far, 0}, bu{inf, 5}, s(2), xt(2), gt(2);
            IVec state{1, -2};
            double h = std::sqrt(eps), f = pr.f(x.data());
            Integer nf = 0, last = -1, fail = -1;
            Zor_Comm comm{};
            e04kbu(2, 1, 100 * eps, x.data(), bl.data(), bu.data(), state.data(), probe_fun, &h, &f, &nf,
                   s.data(), xt.data(), gt.data(), &last, &fail, &comm);
            for (double pt : pr.points) EXPECT_TRUE(std::isfinite(pt)) << pt;
            EXPECT_EQ(h, -1e6);
            EXPECT_EQ(pr.points.back(), 3 - 1e6);
            EXPECT_EQ(xt[1], 0.0);
            EXPECT_EQ(fail, falls ? 0 : 5);
        }
    }
    g_probe = nullptr;
}

TEST(BoundBookkeeping, FirstProbeWithSeveralFreeVariables) {
    const double eps = x02ajc();
    Probe pr;
    pr.f = [](const double *x) { return x[0] + 2.0 * x[2]; };
    g_probe = &pr;
    // Variable 1 is held; 0 has more room below, 2 above.
    Vec x{0.8, 0.0, 0.1}, bl{0, 0, 0}, bu{1, 1, 1}, s(3, -9), xt(3), gt(3);
    IVec state{1, -2, 2};
    double h = 0.01, f = 1.0;
    Integer nf = 0, last = -1, fail = -1;
    Zor_Comm comm{};
    e04kbu(3, 2, 100 * eps, x.data(), bl.data(), bu.data(), state.data(), probe_fun, &h, &f, &nf, s.data(),
           xt.data(), gt.data(), &last, &fail, &comm);
    EXPECT_EQ(s, (Vec{-1, 0, 1}));
    EXPECT_EQ(last, 3);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(pr.calls, 1);
    EXPECT_EQ(xt, (Vec{0.8 - 0.01, 0.0, 0.1 + 0.01}));
    // A first step beyond the smallest room (0.8): no evaluation, fail 5.
    pr.calls = 0;
    h = 0.85;
    e04kbu(3, 2, 100 * eps, x.data(), bl.data(), bu.data(), state.data(), probe_fun, &h, &f, &nf, s.data(),
           xt.data(), gt.data(), &last, &fail, &comm);
    EXPECT_EQ(fail, 5);
    EXPECT_EQ(pr.calls, 0);
    // A stop request returns at once.
    pr.calls = 0;
    pr.stop_at = 1;
    pr.f = [](const double *) { return 1.0; };
    h = 0.01;
    e04kbu(3, 2, 100 * eps, x.data(), bl.data(), bu.data(), state.data(), probe_fun, &h, &f, &nf, s.data(),
           xt.data(), gt.data(), &last, &fail, &comm);
    EXPECT_EQ(fail, 5);
    EXPECT_EQ(pr.calls, 1);
    EXPECT_EQ(comm.flag, -1);
    g_probe = nullptr;
}

TEST(BoundBookkeeping, SecondPatternIsOrthogonalToTheFirst) {
    // Three free variables: weights 1, -0.3579, -(1 - 0.3579) times the signs.
    {
        Vec s{1, 0, -1, 1}, bl(4, -1e10), bu(4, 1e10), x(4, 0.0);
        IVec state{1, -1, 2, 3};
        double h = 0.5, rf = 0, rb = 0;
        Integer fail = -1;
        e04kbt(4, 3, &h, bl.data(), bu.data(), state.data(), x.data(), s.data(), &rf, &rb, &fail);
        EXPECT_EQ(fail, 0);
        EXPECT_EQ(h, 0.5);
        EXPECT_DOUBLE_EQ(s[0], 0.5);
        EXPECT_EQ(s[1], 0.0);
        EXPECT_DOUBLE_EQ(s[2], 0.5 * 0.3579);
        EXPECT_DOUBLE_EQ(s[3], -0.5 * (1 - 0.3579));
        EXPECT_DOUBLE_EQ(rf, 1e6 / 0.5);
        EXPECT_DOUBLE_EQ(rb, 1e6 / 0.5);
    }
    // Any count of free variables from 2: sum of s_i v_i over them is 0.
    for (int k = 2; k <= 7; ++k) {
        Vec s0(k), s(k), bl(k, -1e10), bu(k, 1e10), x(k, 0.0);
        IVec state(k);
        for (int i = 0; i < k; ++i) {
            s0[i] = (i * 7 + k) % 3 == 0 ? -1.0 : 1.0;
            state[i] = i + 1;
        }
        s = s0;
        double h = 1.0, rf = 0, rb = 0;
        Integer fail = -1;
        e04kbt(k, k, &h, bl.data(), bu.data(), state.data(), x.data(), s.data(), &rf, &rb, &fail);
        double dot = 0.0;
        for (int i = 0; i < k; ++i) dot += s0[i] * s[i];
        EXPECT_NEAR(dot, 0.0, 1e-15) << k;
    }
}

TEST(BoundBookkeeping, SecondPatternRoomsAndReversal) {
    // More room backwards: the direction turns, h shrinks to that room.
    Vec s{1, 1}, bl{0, -1e10}, bu{1, 1e10}, x{0.9, 0.0};
    IVec state{1, 2};
    double h = 2.0, rf = 0, rb = 0;
    Integer fail = -1;
    e04kbt(2, 2, &h, bl.data(), bu.data(), state.data(), x.data(), s.data(), &rf, &rb, &fail);
    // v = (1, -1); forward rooms 0.1 and 1e10 -> 0.1; backward 0.9 and 1e10 -> 0.9.
    EXPECT_EQ(fail, 0);
    EXPECT_DOUBLE_EQ(h, 0.9);
    EXPECT_DOUBLE_EQ(s[0], -0.9);
    EXPECT_DOUBLE_EQ(s[1], 0.9);
    EXPECT_DOUBLE_EQ(rf, 1.0);
    EXPECT_DOUBLE_EQ(rb, 0.1 / 0.9);
    // No room either way: fail 5, h unchanged.
    Vec s1{1}, z{0};
    IVec st1{1};
    h = 2.0;
    e04kbt(1, 1, &h, z.data(), z.data(), st1.data(), z.data(), s1.data(), &rf, &rb, &fail);
    EXPECT_EQ(fail, 5);
    EXPECT_EQ(h, 2.0);
}

TEST(BoundBookkeeping, RoomAlongADirection) {
    Vec x{0.2, 7, 2}, bl{0, 0, -1e6}, bu{1, 10, 1e6}, p{-0.25, 5, -1}, xout{-1, -1, -1};
    IVec state{1, -1, 2};
    double rf = 0, rb = 0;
    e04kbs(3, x.data(), bl.data(), bu.data(), state.data(), p.data(), xout.data(), &rf, &rb);
    EXPECT_DOUBLE_EQ(rf, 0.8);  // downwards to 0
    EXPECT_DOUBLE_EQ(rb, 3.2);  // upwards to 1
    EXPECT_EQ(xout, (Vec{0.2, -1, 2}));
    // Components below eps are skipped; bounds 1e6 away still limit the
    // room (a step of the cap along -p would carry x[2] = 2 past 1e6).
    Vec p2{1e-17, 5, -1};
    e04kbs(3, x.data(), bl.data(), bu.data(), state.data(), p2.data(), xout.data(), &rf, &rb);
    EXPECT_EQ(rf, 1e6);
    EXPECT_EQ(rb, 1e6 - 2);
    // Without bounds near, the cap.
    Vec bl2{0, 0, -1e7}, bu2{1, 10, 1e7};
    e04kbs(3, x.data(), bl2.data(), bu2.data(), state.data(), p2.data(), xout.data(), &rf, &rb);
    EXPECT_EQ(rf, 1e6);
    EXPECT_EQ(rb, 1e6);
    // A bound of 1e10 or more in size is no bound: it leaves the room on its
    // side at the cap however long the step is.
    Vec x3{0}, bl3{-1e10}, bu3{5}, p3{-1e5}, xout3{0};
    IVec state3{1};
    e04kbs(1, x3.data(), bl3.data(), bu3.data(), state3.data(), p3.data(), xout3.data(), &rf, &rb);
    EXPECT_EQ(rf, 1e6);
    EXPECT_DOUBLE_EQ(rb, 5e-5);
}

}  // namespace
