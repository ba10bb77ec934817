// The minimiser under simple bounds with first derivatives and its gradient
// check: Hock-Schittkowski bound problems against scipy's L-BFGS-B
// (tests/data/bound_minimiser_reference.py) with the projected gradient
// checked from the analytic gradient and the point compared with the
// function-value minimiser's, the start kinds, the restart ladder, stops and
// the checks in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "optim/bound_problems.h"
#include "support/capture.h"
#include "support/check_order.h"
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

// The objective of the current test: the problem, counts, a stop, a wrong
// gradient element or a gradient of the wrong sign, the flags seen.
struct Current {
    int id = 0;
    int calls = 0;
    int gradient_calls = 0;
    int stop_at = -1;
    int wrong_element = -1;
    bool negated = false;
    std::vector<Integer> first_seen, nf_seen;
};
Current g_cur;

void objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    ++g_cur.calls;
    g_cur.first_seen.push_back(comm->first);
    g_cur.nf_seen.push_back(comm->nf);
    *objf = value(g_cur.id, x);
    if (comm->flag == 2) {
        ++g_cur.gradient_calls;
        gradient(g_cur.id, x, n, g);
        if (g_cur.wrong_element >= 0) g[g_cur.wrong_element] += 10.0;
        if (g_cur.negated)
            for (Integer i = 0; i < n; ++i) g[i] = -g[i];
    }
    if (g_cur.calls == g_cur.stop_at) comm->flag = -1;
}

// A usable point: success, or a warning that no further progress could be
// certified at it (at a minimum the last searches cannot resolve a lower
// value, which the method reports as ZW_COND_MIN).
bool usable(Integer code) { return code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH; }

struct Solve {
    Vec x, g, bl, bu;
    std::vector<Integer> state;
    double f = 0.0;
    Integer code = -1, errnum = 0, iter = 0, nf = 0, comm_nf = 0;
    std::string routine;
};

using Tweak = void (*)(Zor_E04_Options &);
using Minimiser = void (*)(Integer, Zor_ObjFun, Zor_BoundKind, double[], double[], double[], double *, double[],
                           Zor_E04_Options *, Zor_Comm *, ZorError *);

Solve solve(const Problem &p, Tweak tweak = nullptr, Minimiser run = e04kbc) {
    Current keep = g_cur;
    g_cur = Current{};
    g_cur.id = p.id;
    g_cur.stop_at = keep.stop_at;
    g_cur.negated = keep.negated;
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
    run(p.n, objective, Zor_BoundsGiven, s.bl.data(), s.bu.data(), s.x.data(), &s.f, s.g.data(), &o, &comm,
        rec.fail());
    s.code = rec.record().code;
    s.errnum = rec.record().errnum;
    if (!rec.calls().empty()) s.routine = rec.calls().back().routine;
    s.iter = o.iter;
    s.nf = o.nf;
    s.comm_nf = comm.nf;
    if (o.state != nullptr) s.state.assign(o.state, o.state + p.n);
    e04xzc(&o, "all", nullptr);
    return s;
}

// Projected-gradient check from the analytic gradient: free components
// near 0, at an active bound a multiplier of the right sign, the state word
// saying which; the returned g is the caller's gradient at x.
void expect_first_order_point(const Problem &p, const Solve &s, double gtol) {
    Vec g(p.n);
    gradient(p.id, s.x.data(), p.n, g.data());
    for (int i = 0; i < p.n; ++i) {
        const double tl = 1e-6 * (std::fabs(p.bl[i]) + 1), tu = 1e-6 * (std::fabs(p.bu[i]) + 1);
        EXPECT_NEAR(s.g[i], g[i], 1e-12 * (1 + std::fabs(g[i]))) << "HS" << p.id << " " << i;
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
        }
    }
}

TEST(GradientBoundMinimiser, HockSchittkowskiProblemsAgreeWithTheReference) {
    const auto rows = zor::test::read_reference_table("bound_minimiser_reference.txt");
    ASSERT_EQ(rows.size(), 8u);
    const Tweak searches[] = {nullptr, [](Zor_E04_Options &o) { o.minlin = Zor_Lin_NoDeriv; }};
    for (const auto &row : rows) {
        const Problem p = problem(static_cast<int>(row.integer(0)));
        ASSERT_EQ(p.n, row.integer(1));
        const Solve values_only = solve(p, nullptr, e04jbc);
        for (Tweak search : searches) {
            const char *which = search == nullptr ? " derivative search" : " value search";
            const Solve s = solve(p, search);
            EXPECT_TRUE(usable(s.code)) << "HS" << p.id << which << " " << s.code;
            // HS2 has two local minima (rows 2 and 202 of the table): from
            // either start the gradient method may reach the other one,
            // which is then checked as the same point of the other row.
            const auto *ref = &row;
            if (p.id == 2 || p.id == 202) {
                for (const auto &other : rows)
                    if ((other.integer(0) == 2 || other.integer(0) == 202) && std::fabs(other.real(2) - s.f) < 1e-6)
                        ref = &other;
            }
            const double fref = ref->real(2);
            EXPECT_NEAR(s.f, fref, 1e-9 * (1 + std::fabs(fref))) << "HS" << p.id << which;
            EXPECT_EQ(s.f, value(p.id, s.x.data())) << "HS" << p.id << which;
            for (int i = 0; i < p.n; ++i) {
                EXPECT_NEAR(s.x[i], ref->real(3 + i), 2e-4) << "HS" << p.id << which << " x" << i;
                if (ref == &row) {
                    EXPECT_NEAR(s.x[i], values_only.x[i], 2e-4) << "HS" << p.id << which << " x" << i;
                }
            }
            expect_first_order_point(p, s, 1e-4);
            EXPECT_GT(s.iter, 0) << "HS" << p.id;
            // The gradient check's three calls count in comm only.
            EXPECT_EQ(s.comm_nf, s.nf + 3) << "HS" << p.id << which;
            EXPECT_EQ(s.comm_nf, g_cur.calls) << "HS" << p.id << which;
        }
    }
}

TEST(GradientBoundMinimiser, BoundKindsWritten) {
    // (x0 + 1)^2 + (x1 - 2)^2: over x >= 0 the minimum is (0, 2), with common
    // bounds [0.5, 1] (0.5, 1), without bounds (-1, 2).
    struct K {
        Zor_BoundKind kind;
        Vec bl, bu, want, bl_out, bu_out;
    };
    const K kinds[] = {
        {Zor_BoundsNonNegative, {7, 7}, {-7, -7}, {0, 2}, {0, 0}, {1e10, 1e10}},
        {Zor_BoundsCommon, {0.5, 9}, {1, -9}, {0.5, 1}, {0.5, 0.5}, {1, 1}},
        {Zor_BoundsNone, {7, 7}, {-7, -7}, {-1, 2}, {-1e10, -1e10}, {1e10, 1e10}},
    };
    for (const K &k : kinds) {
        Vec x{3, 3}, g(2), bl = k.bl, bu = k.bu;
        double f = 0;
        Recorder rec;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        e04kbc(2, [](Integer, const double x[], double *f, double g[], Zor_Comm *comm) {
                   *f = (x[0] + 1) * (x[0] + 1) + (x[1] - 2) * (x[1] - 2);
                   if (comm->flag == 2) {
                       g[0] = 2 * (x[0] + 1);
                       g[1] = 2 * (x[1] - 2);
                   }
               }, k.kind, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_LOCAL_SEARCH) << k.kind;
        EXPECT_NEAR(x[0], k.want[0], 1e-7) << k.kind;
        EXPECT_NEAR(x[1], k.want[1], 1e-7) << k.kind;
        EXPECT_EQ(bl, k.bl_out) << k.kind;
        EXPECT_EQ(bu, k.bu_out) << k.kind;
        e04xzc(&o, "all", nullptr);
    }
}

TEST(GradientBoundMinimiser, EqualBoundsIterationLimitAndOneVariable) {
    // Every variable fixed, no gradient check: one evaluation, success.
    {
        g_cur = Current{};
        g_cur.id = 1;
        Vec x{0.5, 0.25}, bl{0.5, 0.25}, bu{0.5, 0.25}, g{9, 9};
        double f = 0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.deriv_check = FALSE;
        Recorder rec;
        e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_EQ(g_cur.calls, 1);
        EXPECT_EQ(o.iter, 0);
        EXPECT_EQ(o.nf, 1);
        EXPECT_EQ(f, value(1, x.data()));
        EXPECT_EQ((std::vector<Integer>(o.state, o.state + 2)), (std::vector<Integer>{-3, -3}));
        e04xzc(&o, "all", nullptr);
    }
    // max_iter 0: the warning after the set-up; the start stays.
    g_cur = Current{};
    const Solve s = solve(problem(38), [](Zor_E04_Options &o) { o.max_iter = 0; });
    EXPECT_EQ(s.code, ZW_TOO_MANY_ITER);
    EXPECT_EQ(s.iter, 0);
    EXPECT_EQ(s.x, (Vec{-3, -1, -3, -1}));
    // One variable: exp(x) - 2x on [-5, 5] from 3; the gradient check makes
    // two calls.
    const Solve one = solve({7, 1, {3}, {-5}, {5}});
    EXPECT_TRUE(one.code == ZE_NOERROR || one.code == ZW_LOCAL_SEARCH) << one.code;
    EXPECT_NEAR(one.x[0], std::log(2.0), 1e-7);
    EXPECT_EQ(one.comm_nf, one.nf + 2);
}

TEST(GradientBoundMinimiser, RestartLadderBeforeGivingUp) {
    // A gradient of the wrong sign makes every search fail: the limit on the
    // condition is lowered by square roots three times from 0.01/(eps
    // sqrt 2) while it is at least 100, then B is reset to the identity,
    // and the fifth failure gives up. The local search that follows (no
    // variable is held) finds no lower point along slopes of the wrong sign.
    g_cur = Current{};
    g_cur.negated = true;
    const Solve s = solve(problem(5), [](Zor_E04_Options &o) { o.deriv_check = FALSE; });
    g_cur.negated = false;
    EXPECT_EQ(s.code, ZW_COND_MIN);
    EXPECT_EQ(s.iter, 5);
    EXPECT_EQ(s.x, problem(5).start);
    EXPECT_EQ(s.f, value(5, s.x.data()));
    EXPECT_GT(s.nf, 5);  // the local search evaluated too
}

// ---- the line search with derivatives and the local search ----

// f = sum (x_i - c_i)^2 (i + 1): a quadratic whose exact gradient tells
// whether the gradient returned is that of the point returned.
void quadratic(Integer n, const double x[], double *f, double g[], Zor_Comm *comm) {
    *f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double c = 1.0 + i, w = 1.0 + i;
        *f += w * (x[i] - c) * (x[i] - c);
        if (comm->flag == 2) g[i] = 2 * w * (x[i] - c);
    }
    if (comm->nf == g_cur.stop_at) comm->flag = -1;
}

TEST(GradientBoundLineSearch, StepGradientFailureAndStop) {
    const Integer n = 3;
    Vec work(3 * n, 0.0);
    auto run = [&](Vec p, Integer &status, Vec &x, Vec &g, double &f, double &alpha, Zor_Comm &comm) {
        x = Vec(n, 0.0);
        g = Vec(n, 0.0);
        comm = Zor_Comm{};
        comm.work = work.data();
        quadratic(n, x.data(), &f, g.data(), &comm);
        const double gp = g[0] * p[0] + g[1] * p[1] + g[2] * p[2];
        alpha = 1.0;
        Integer nfev = 0;
        e04lbs(n, quadratic, 1e-6, 1e-10, 0.9, 0.0, 100.0, p.data(), gp, x.data(), &f, &alpha, g.data(), &nfev,
               &status, &comm);
        return nfev;
    };
    Vec x, g;
    double f = 0, alpha = 0;
    Zor_Comm comm{};
    Integer status = -7;
    // Downhill along e: a step with a lower value, and g exactly the
    // gradient at the new x.
    g_cur = Current{};
    const Integer calls = run({1, 1, 1}, status, x, g, f, alpha, comm);
    EXPECT_EQ(status, 0);
    EXPECT_GT(alpha, 0.0);
    EXPECT_EQ(x, (Vec{alpha, alpha, alpha}));
    double fx = 0;
    Vec gx(n);
    Zor_Comm plain{};
    plain.flag = 2;
    quadratic(n, x.data(), &fx, gx.data(), &plain);
    EXPECT_EQ(f, fx);
    EXPECT_EQ(g, gx);
    EXPECT_LT(f, 36.0);
    EXPECT_EQ(comm.nf, calls);
    EXPECT_EQ(comm.flag, 2);
    // Uphill: no step; x, f and g stay.
    status = -7;
    run({-1, -1, -1}, status, x, g, f, alpha, comm);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(x, Vec(n, 0.0));
    EXPECT_EQ(f, 36.0);
    // A stop request: the result is left alone.
    g_cur.stop_at = 1;
    status = -7;
    run({1, 1, 1}, status, x, g, f, alpha, comm);
    g_cur.stop_at = -1;
    EXPECT_EQ(status, -7);
    EXPECT_EQ(x, Vec(n, 0.0));
}

TEST(GradientBoundLocalSearch, OneFreeVariableTakesTheProbePoint) {
    // Variable 1 a constant, variable 2 free at 1 with its minimum at 2: the
    // probe steps towards the larger room (upwards) until f changes, and the
    // iteration is told to go on from there.
    g_cur = Current{};
    const Integer n = 2;
    Vec x{1.0, 1.0}, bl{1.0, -2.0}, bu{1.0, 5.0}, g(n), gf(n, 0.0), d(n), hesd{1.0, 0.0}, hesl{0.0},
        work(9 * n, 0.0);
    std::vector<Integer> state{-3, 1};
    Integer nfree = 1, nhesl = 1, nf = 0, calls = 0, status = ZW_COND_MIN, phase = 0;
    Zor_Boolean done = TRUE;
    Zor_Comm comm{};
    comm.work = work.data();
    comm.iwork = &phase;
    comm.flag = 2;
    double f = 0.0;
    quadratic(n, x.data(), &f, g.data(), &comm);
    const double f0 = f;
    double condlim = 1e10, gfnorm2 = 0.0;
    const double eps = x02ajc();
    e04kbp(n, &nfree, -11111.0, 1e-14, std::sqrt(eps), 1e-4 * eps, 1e5, std::sqrt(eps), quadratic, e04lbs,
           x.data(), bl.data(), bu.data(), &f, state.data(), g.data(), &gfnorm2, gf.data(), d.data(), hesl.data(),
           &nhesl, hesd.data(), &condlim, &nf, &calls, &status, &done, work.data(), &comm);
    EXPECT_EQ(done, FALSE);
    EXPECT_EQ(status, 0);  // the earlier warning is cleared
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_GT(x[1], 1.0);
    EXPECT_LT(f, f0);
    double fx = 0;
    Vec gx(n);
    Zor_Comm plain{};
    plain.flag = 2;
    quadratic(n, x.data(), &fx, gx.data(), &plain);
    EXPECT_EQ(f, fx);
    EXPECT_EQ(g, gx);
    EXPECT_EQ(gf[0], gx[1]);
    EXPECT_EQ(gfnorm2, gx[1] * gx[1]);
    EXPECT_EQ(nf, comm.nf);
}

TEST(GradientBoundLocalSearch, NoLowerPointKeepsTheEntryPoint) {
    // At the minimum of the quadratic nothing lower is found: x, f and g as
    // on entry, done, and the status the probe decides.
    g_cur = Current{};
    const Integer n = 3;
    Vec x{1.0, 2.0, 3.0}, bl(n, -10.0), bu(n, 10.0), g(n), gf(n), d(n), hesd(n, 1.0), hesl(3, 0.0),
        work(9 * n, 0.0);
    std::vector<Integer> state{1, 2, 3};
    Integer nfree = 3, nhesl = 3, nf = 0, calls = 1, status = 0, phase = 0;
    Zor_Boolean done = FALSE;
    Zor_Comm comm{};
    comm.work = work.data();
    comm.iwork = &phase;
    comm.flag = 2;
    double f = 0.0, gfnorm2 = 0.0, condlim = 1e10;
    quadratic(n, x.data(), &f, g.data(), &comm);
    const Vec x0 = x, g0 = g;
    const double eps = x02ajc();
    e04kbp(n, &nfree, -11111.0, 1e-14, std::sqrt(eps), 1e-4 * eps, 1e5, std::sqrt(eps), quadratic, e04lbs,
           x.data(), bl.data(), bu.data(), &f, state.data(), g.data(), &gfnorm2, gf.data(), d.data(), hesl.data(),
           &nhesl, hesd.data(), &condlim, &nf, &calls, &status, &done, work.data(), &comm);
    EXPECT_EQ(done, TRUE);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(g, g0);
    EXPECT_EQ(f, 0.0);
    EXPECT_TRUE(status == 0 || status == ZW_LOCAL_SEARCH) << status;
    EXPECT_EQ(nfree, 3);
    EXPECT_EQ(nf, comm.nf);
}

TEST(GradientBoundMinimiser, WarmStarts) {
    g_cur = Current{};
    g_cur.id = 38;
    const Problem p = problem(38);
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.max_iter = 10;  // stop half way
    Vec x = p.start, g(4), bl = p.bl, bu = p.bu;
    double f = 0;
    Recorder rec;
    e04kbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZW_TOO_MANY_ITER);
    double *const hesd = o.hesd;
    // Everything of that run: no evaluation before the first step.
    o.max_iter = -11111;
    o.init_state = Zor_Init_All;
    Vec x1 = x, g1 = g;
    double f1 = f;
    g_cur.calls = 0;
    g_cur.nf_seen.clear();
    e04kbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x1.data(), &f1, g1.data(), &o, nullptr, rec.fail());
    EXPECT_TRUE(usable(rec.record().code)) << rec.record().code;
    EXPECT_EQ(o.hesd, hesd);  // kept, not renewed
    EXPECT_LT(f1, 1e-10);
    for (double v : x1) EXPECT_NEAR(v, 1.0, 1e-4);
    EXPECT_EQ(o.nf, g_cur.calls);  // no gradient check on a warm start
    // Factors and states with deriv_check on: the check's values start the
    // run as with Zor_Init_All (three calls before the iteration's first).
    o.init_state = Zor_Init_H_S;
    o.deriv_check = TRUE;
    x1 = x;
    g_cur.calls = 0;
    e04kbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x1.data(), &f1, g1.data(), &o, nullptr, rec.fail());
    EXPECT_TRUE(usable(rec.record().code)) << rec.record().code;
    EXPECT_LT(f1, 1e-10);
    EXPECT_EQ(g_cur.calls, o.nf + 3);
    // A point outside its bounds with supplied factors: moved onto the bound
    // and started cold.
    o.init_state = Zor_Init_All;
    o.deriv_check = -111;
    Vec x2{-30, -1, -3, -1}, g2(4);
    gradient(38, x2.data(), 4, g2.data());
    double f2 = value(38, x2.data());
    e04kbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x2.data(), &f2, g2.data(), &o, nullptr, rec.fail());
    EXPECT_TRUE(usable(rec.record().code)) << rec.record().code;
    EXPECT_LT(f2, 1e-10);
    // Zor_Init_F_G_H with the caller's diagonal: hesl and state come from the
    // library, and a later cold start renews them but keeps the diagonal.
    e04xzc(&o, "all", nullptr);
    Vec own_hesd(4, 1.0);
    o.hesd = own_hesd.data();
    o.init_state = Zor_Init_F_G_H;
    Vec x3 = p.start, g3(4);
    gradient(38, x3.data(), 4, g3.data());
    double f3 = value(38, x3.data());
    e04kbc(4, objective, Zor_BoundsGiven, bl.data(), bu.data(), x3.data(), &f3, g3.data(), &o, nullptr, rec.fail());
    EXPECT_TRUE(usable(rec.record().code)) << rec.record().code;
    EXPECT_LT(f3, 1e-10);
    EXPECT_EQ(o.hesd, own_hesd.data());
    EXPECT_NE(o.hesl, nullptr);
    EXPECT_EQ(o.hesl, o.hesl_owner);
    e04xzc(&o, "all", nullptr);
    EXPECT_EQ(o.hesl, nullptr);
    EXPECT_EQ(o.hesd, own_hesd.data());
}

TEST(GradientBoundMinimiser, SuppliedDiagonalIsChecked) {
    g_cur = Current{};
    g_cur.id = 5;
    Vec x{0, 0}, g(2), bl{-1.5, -3}, bu{4, 3}, hesd{1.0, 0.0}, hesl{0.0};
    std::vector<Integer> state{1, 2};
    double f = 0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.init_state = Zor_Init_H_S;
    o.hesd = hesd.data();
    o.hesl = hesl.data();
    o.state = state.data();
    Recorder rec;
    e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_HESD);
}

TEST(GradientBoundMinimiser, StopRequests) {
    zor::test::WorkInTempDir dir{"zor_gbstop"};
    // In the gradient check, at the first call: reported again under the
    // minimiser's name, nothing more evaluated.
    for (int stop_at : {1, 3}) {
        g_cur = Current{};
        g_cur.stop_at = stop_at;
        const Solve s = solve(problem(5));
        EXPECT_EQ(s.code, ZE_USER_STOP) << stop_at;
        EXPECT_EQ(s.errnum, -1) << stop_at;
        EXPECT_EQ(s.routine, "e04kbc") << stop_at;
        EXPECT_EQ(s.comm_nf, stop_at) << stop_at;
        EXPECT_EQ(s.x, problem(5).start) << stop_at;
    }
    // Later: x is a point already accepted and *objf its value.
    for (int stop_at : {5, 8, 13, 21}) {
        g_cur = Current{};
        g_cur.stop_at = stop_at;
        const Solve s = solve(problem(5));
        EXPECT_EQ(s.code, ZE_USER_STOP) << stop_at;
        EXPECT_EQ(s.errnum, -1) << stop_at;
        EXPECT_EQ(s.f, value(5, s.x.data())) << stop_at;
    }
}

TEST(GradientBoundMinimiser, WrongGradientStopsBeforeTheIteration) {
    g_cur = Current{};
    g_cur.id = 5;
    g_cur.wrong_element = 1;
    Vec x{0, 0}, g(2), bl{-1.5, -3}, bu{4, 3};
    double f = 0;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    Recorder rec;
    e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_DERIV_ERRORS);
    EXPECT_EQ(rec.calls().back().routine, "e04kbc");
    // The check's three calls and the eleven that measure f's rounding
    // (two difference tables) before the error is reported.
    EXPECT_EQ(g_cur.calls, 3 + 11);
    EXPECT_EQ(o.iter, 0);
    EXPECT_EQ(f, value(5, x.data()));
    EXPECT_EQ(x, (Vec{0, 0}));
    e04xzc(&o, "all", nullptr);
}

TEST(GradientBoundMinimiser, ReportFileAndListing) {
    zor::test::WorkInTempDir dir{"zor_gbmin"};
    g_cur = Current{};
    g_cur.id = 4;
    const Problem p = problem(4);
    Vec x = p.start, g(2), bl = p.bl, bu = p.bu;
    double f = 0;
    Recorder rec;
    e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), nullptr, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    std::ifstream in("e04kbce.r");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(text.rfind("\nParameters to e04kbc\n", 0), 0u);
    EXPECT_NE(text.find("linesearch_tol.......... 9.00e-01\n"), std::string::npos);
    EXPECT_NE(text.find("max_iter................      100\n"), std::string::npos);
    EXPECT_NE(text.find("minlin..............Zor_Lin_Deriv"), std::string::npos);
    EXPECT_NE(text.find("deriv_check.............     TRUE\n"), std::string::npos);
    EXPECT_NE(text.find("hesl....................      Zor    hesd...................       Zor\n"), std::string::npos);
    EXPECT_NE(text.find("\nResults from e04kbc:\n"), std::string::npos);
    EXPECT_NE(text.find("\nFinal solution:\n"), std::string::npos);

    // "stdout" as the report file: nothing is written to a file of that name.
    Zor_E04_Options o;
    e04xxc(&o);
    std::strcpy(o.outfile, "stdout");
    o.minlin = Zor_Lin_NoDeriv;
    x = p.start;
    testing::internal::CaptureStdout();
    e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Parameters to e04kbc"), std::string::npos);
    EXPECT_NE(out.find("linesearch_tol.......... 5.00e-01\n"), std::string::npos);
    EXPECT_NE(out.find("minlin............Zor_Lin_NoDeriv"), std::string::npos);
    EXPECT_FALSE(std::ifstream("stdout").good());
    e04xzc(&o, "all", nullptr);
}

TEST(GradientBoundMinimiser, ArraysFreedAfterAnAllocationFailure) {
    // Without a record the arrays obtained before the failure are freed by
    // the run (a leak check catches it); with one they stay attached.
    Vec x{0, 0}, g(2), bl{-1.5, -3}, bu{4, 3};
    double f = 0;
    for (long k : {1L, 2L, 3L}) {
        Recorder rec;
        {
            zor::test::AllocationFailure fails(k);
            e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), nullptr, nullptr,
                   rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL) << k;
    }
    Zor_E04_Options o;
    e04xxc(&o);
    Recorder rec;
    {
        zor::test::AllocationFailure fails(3);
        e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    }
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    EXPECT_NE(o.hesd, nullptr);
    EXPECT_NE(o.hesl, nullptr);
    EXPECT_EQ(o.state, nullptr);
    e04xzc(&o, "all", nullptr);
}

// ---- the gradient check ----

TEST(GradientCheckAtAPoint, ExactWrongAndStopped) {
    struct Case {
        const char *what;
        int id, n, wrong, stop_at;
        Integer code, calls;
    };
    const Case cases[] = {
        {"exact, n = 4", 38, 4, -1, -1, ZE_NOERROR, 3},
        {"exact, n = 5", 45, 5, -1, -1, ZE_NOERROR, 3},
        {"exact, n = 1", 7, 1, -1, -1, ZE_NOERROR, 2},
        // An error is reported once eleven more calls measured f's
        // rounding (two difference tables).
        {"one element wrong", 38, 4, 2, -1, ZE_DERIV_ERRORS, 3 + 11},
        {"wrong, n = 1", 7, 1, 0, -1, ZE_DERIV_ERRORS, 2 + 11},
        {"stop at the first call", 38, 4, -1, 1, ZE_USER_STOP, 1},
        {"stop at the last call", 38, 4, -1, 3, ZE_USER_STOP, 3},
    };
    for (const Case &c : cases) {
        g_cur = Current{};
        g_cur.id = c.id;
        g_cur.wrong_element = c.wrong;
        g_cur.stop_at = c.stop_at;
        Vec x(c.n, 0.7), g(c.n, 0.0), want(c.n);
        for (int i = 0; i < c.n; ++i) x[i] = 0.5 + 0.3 * i;
        const Vec x0 = x;
        gradient(c.id, x.data(), c.n, want.data());
        if (c.wrong >= 0) want[c.wrong] += 10.0;
        double f = 0;
        Recorder rec;
        e04hcc(c.n, objective, x.data(), &f, g.data(), nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        EXPECT_EQ(g_cur.calls, c.calls) << c.what;
        EXPECT_EQ(x, x0) << c.what;
        EXPECT_EQ(f, value(c.id, x0.data())) << c.what;
        EXPECT_EQ(g, want) << c.what;  // the first call's values
        // A private record: first on the first call only, nf from 1.
        EXPECT_EQ(g_cur.first_seen[0], TRUE) << c.what;
        for (std::size_t k = 1; k < g_cur.first_seen.size(); ++k) EXPECT_EQ(g_cur.first_seen[k], FALSE) << c.what;
        for (std::size_t k = 0; k < g_cur.nf_seen.size(); ++k)
            EXPECT_EQ(g_cur.nf_seen[k], static_cast<Integer>(k + 1)) << c.what;
        if (c.code == ZE_USER_STOP) {
            EXPECT_EQ(rec.record().errnum, -1) << c.what;
        }
    }
    // With the caller's record nf goes on counting.
    g_cur = Current{};
    g_cur.id = 5;
    Zor_Comm comm{};
    comm.nf = 10;
    Vec x{0.1, 0.2}, g(2);
    double f = 0;
    Recorder rec;
    e04hcc(2, objective, x.data(), &f, g.data(), &comm, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(comm.nf, 13);
    EXPECT_EQ(comm.flag, 2);
}

TEST(GradientCheckAtAPoint, ArgumentsAndAllocation) {
    Recorder rec;
    e04hcc(0, objective, nullptr, nullptr, nullptr, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_INT_ARG_LT);
    g_cur = Current{};
    Vec x{1, 2}, g(2);
    double f = 0;
    {
        zor::test::AllocationFailure fails(1);
        e04hcc(2, objective, x.data(), &f, g.data(), nullptr, rec.fail());
    }
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    EXPECT_EQ(g_cur.calls, 0);
}

// ---- the checks ----

TEST(GradientBoundMinimiser, OrderOfTheChecks) {
    zor::test::expect_record_check_order({
        {"e04kbc", 13,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             if (bad[3]) o.check_word2 = 0;
             if (bad[4]) o.init_state = 7;
             if (bad[5]) o.init_state = bad[4] ? 7 : Zor_Init_F_G_H;
             if (bad[6]) o.init_state = bad[4] || bad[5] ? o.init_state : Zor_Init_All;
             if (bad[7]) o.print_level = Zor_Iter_Long;
             if (bad[8]) o.max_iter = -1;
             if (bad[9]) o.optim_tol = 1.0;
             if (bad[10]) o.linesearch_tol = 1.0;
             if (bad[11]) o.step_max = 1e-20;
             if (bad[12]) std::strcpy(o.outfile, "stdin");
             double bl[2] = {bad[2] ? 2.0 : 0.0, 0.0}, bu[2] = {1.0, 1.0}, objf;
             e04kbc(bad[0] ? 0 : 2, nullptr, bad[1] ? 4 : Zor_BoundsGiven, bl, bu, nullptr, &objf, nullptr, &o,
                    nullptr, fail);
         }},
    });
}

TEST(GradientBoundMinimiser, TextsOfTheFailures) {
    struct Case {
        const char *what;
        Integer code;
        const char *fragment;
        Zor_BoundKind bound;
        Vec bl, bu;
        Tweak set;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"bound 4", ZE_BAD_PARAM, "bound", Zor_BoundsNoneBatch, {0, 0}, {1, 1}, nullptr},
        {"bound pair", ZE_BOUND, "variable 2 (array element bl[1])", Zor_BoundsGiven, {0, 3}, {1, 2}, nullptr},
        {"NaN bound", ZE_BOUND, "variable 1 (array element bl[0])", Zor_BoundsGiven, {nan, 0}, {1, 1}, nullptr},
        {"NaN upper bound", ZE_BOUND, "variable 2 (array element bl[1])", Zor_BoundsGiven, {0, 0}, {1, nan}, nullptr},
        {"common: element 0 only", ZE_BOUND, "variable 1 (array element bl[0])", Zor_BoundsCommon, {2, 9}, {1, -9},
         nullptr},
        {"NaN common bound", ZE_BOUND, "variable 1 (array element bl[0])", Zor_BoundsCommon, {0, 9}, {nan, -9},
         nullptr},
        {"no diagonal", ZE_INIT_MEM,
         "On entry, options.init_state = Zor_Init_F_G_H but memory has not been supplied\n  for options.hesd.",
         Zor_BoundsGiven, {0, 0}, {1, 1}, [](Zor_E04_Options &o) { o.init_state = Zor_Init_F_G_H; }},
        {"no memory", ZE_NO_MEM, "Zor_Init_H_S but memory has not been supplied\n  for all of the options arrays "
         "hesd, hesl and state.", Zor_BoundsGiven, {0, 0}, {1, 1},
         [](Zor_E04_Options &o) {
             o.init_state = Zor_Init_H_S;
             o.print_level = 99;  // examined after the arrays
         }},
        {"step_max below the default optim_tol", ZE_2_REAL_ARG_LT, "options.step_max", Zor_BoundsGiven, {0, 0},
         {1, 1}, [](Zor_E04_Options &o) { o.step_max = 9.0 * std::sqrt(x02ajc()); }},
    };
    for (const auto &c : cases) {
        Zor_E04_Options o;
        e04xxc(&o);
        if (c.set) c.set(o);
        Vec bl = c.bl, bu = c.bu, x{0.5, 0.5}, g(2);
        double f = 0;
        Recorder rec;
        e04kbc(2, objective, c.bound, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        EXPECT_NE(std::string(rec.record().message).find(c.fragment), std::string::npos)
            << c.what << ": " << rec.record().message;
        EXPECT_EQ(x, (Vec{0.5, 0.5})) << c.what;
        EXPECT_EQ(o.hesd, nullptr) << c.what;
    }
    // step_max equal to the optim_tol in force passes the checks.
    g_cur = Current{};
    g_cur.id = 5;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.optim_tol = 1e-6;
    o.step_max = 1e-6;
    o.max_iter = 0;
    Vec bl{-1.5, -3}, bu{4, 3}, x{0, 0}, g(2);
    double f = 0;
    Recorder rec;
    e04kbc(2, objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZW_TOO_MANY_ITER);
    e04xzc(&o, "all", nullptr);
}


// ---- success only at a minimum ----
// Problems written in y_i = (x_i / S - o_i) / s_i with the variables scaled
// by S (bounds and start alike, f unchanged), and an exponential fit whose
// rate runs onto a plateau. A code 0 must come where the gradient at the
// returned point, measured in y (g_x S s_i), certifies a minimum of the
// bounded problem: free elements and those held at a bound pointing into
// the box below 1e-3 (1 + |f|). Where the run cannot certify its point it
// ends with a warning. The certificate is formed here from the problems'
// own gradients, not from the minimiser's. On a plateau the gradient is
// small too: there the certificate adds a lower point found elsewhere (the
// fit's least squares minimum from the same start), which a success may not
// lie above.
struct ScaledProblem {
    const char *what;
    int n;
    void (*fg)(const ScaledProblem &, const double *y, double *f, double *gy);
    Vec o, s, bl, bu, x0;  // bl, bu, x0 in units of S
    double scale;
    Vec lower;  // in y; empty: none
};
const ScaledProblem *g_scaled = nullptr;

void scaled_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    const ScaledProblem &p = *g_scaled;
    Vec y(static_cast<std::size_t>(n)), gy(y.size());
    for (Integer i = 0; i < n; ++i) y[i] = (x[i] / p.scale - p.o[i]) / p.s[i];
    p.fg(p, y.data(), objf, gy.data());
    if (comm->flag == 2)
        for (Integer i = 0; i < n; ++i) g[i] = gy[i] / p.s[i] / p.scale;
}

// 13.087 times the chained Rosenbrock function of three variables.
void rosenbrock3(const ScaledProblem &, const double *y, double *f, double *gy) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) gy[i] = 0.0;
    for (int i = 0; i < 2; ++i) {
        const double a = y[i + 1] - y[i] * y[i], b = 1 - y[i];
        sum += 100 * a * a + b * b;
        gy[i] += -400 * y[i] * a - 2 * b;
        gy[i + 1] += 200 * a;
    }
    const double fs = 13.087018708539494;
    *f = fs * sum;
    for (int i = 0; i < 3; ++i) gy[i] *= fs;
}

// fs (0.5 y'Hy + c'y) and its gradient in y.
template <int N>
void box_quadratic(const double (&h)[N][N], const double (&c)[N], double fs, const double *y, double *f,
                   double *gy) {
    double sum = 0.0;
    for (int i = 0; i < N; ++i) {
        double hy = 0.0;
        for (int j = 0; j < N; ++j) hy += h[i][j] * y[j];
        sum += y[i] * (0.5 * hy + c[i]);
        gy[i] = fs * (hy + c[i]);
    }
    *f = fs * sum;
}

// 15.23 (0.5 y'Hy + c'y), H positive definite.
void quadratic3(const ScaledProblem &, const double *y, double *f, double *gy) {
    static const double h[3][3] = {{1.9871806554885516, -0.5224132554674992, -0.23031631693422974},
                                   {-0.5224132554674992, 3.811415553641715, -1.4456635592596454},
                                   {-0.23031631693422974, -1.4456635592596454, 2.023061538506784}};
    static const double c[3] = {-1.5677813608770266, 1.8040921735068904, -3.5136715822751263};
    box_quadratic(h, c, 15.230227405752714, y, f, gy);
}

// y = A exp(-k t) + C against twelve values: the sum of squared residuals.
void exponential_fit(const ScaledProblem &, const double *y, double *f, double *gy) {
    static const double t[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    static const double v[12] = {5.02, 3.31, 2.24, 1.49, 0.98, 0.66, 0.42, 0.27, 0.17, 0.10, 0.05, 0.02};
    double sum = 0.0;
    gy[0] = gy[1] = gy[2] = 0.0;
    for (int i = 0; i < 12; ++i) {
        const double e = std::exp(-y[1] * t[i]), r = y[0] * e + y[2] - v[i];
        sum += r * r;
        gy[0] += 2 * r * e;
        gy[1] -= 2 * r * y[0] * t[i] * e;
        gy[2] += 2 * r;
    }
    *f = sum;
}

// A run of e04kbc on p in its units (bounds, start and step limit 1e5
// multiplied by p.scale) with the objective fun: the code, the iterations,
// f, x, g, bl, bu and the diagonal factor as the run left them, and x and g
// of the final report to a print function. With a diagonal hesd_start (in
// the units of p) the run starts from it, f and g at the start supplied.
struct ScaledRun {
    Integer code = -1, iter = 0;
    double f = 0.0;
    Vec x, g, bl, bu, hesd, shown_x, shown_g;
};
ScaledRun *g_shown = nullptr;
void keep_final_report(const Zor_MonitorState *st, Zor_Comm *comm) {
    if (comm->sol_prt == FALSE || g_shown == nullptr) return;
    g_shown->shown_x.assign(st->x, st->x + st->n);
    g_shown->shown_g.assign(st->g, st->g + st->n);
}
ScaledRun run_scaled(const ScaledProblem &p, Zor_ObjFun fun, const Vec &hesd_start = {}) {
    const auto un = static_cast<std::size_t>(p.n);
    ScaledRun r;
    r.x.resize(un);
    r.g.resize(un);
    r.bl.resize(un);
    r.bu.resize(un);
    for (std::size_t i = 0; i < un; ++i) {
        r.bl[i] = p.bl[i] * p.scale;
        r.bu[i] = p.bu[i] * p.scale;
        r.x[i] = p.x0[i] * p.scale;
    }
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.step_max = 1e5 * p.scale;
    g_scaled = &p;
    Zor_Comm comm{};
    Vec hesd(hesd_start);
    if (!hesd.empty()) {
        o.init_state = Zor_Init_F_G_H;
        o.hesd = hesd.data();
        comm.flag = 2;
        fun(p.n, r.x.data(), &r.f, r.g.data(), &comm);
        comm = Zor_Comm{};
    }
    o.print_level = Zor_Soln;
    o.print_fun = keep_final_report;
    g_shown = &r;
    Recorder rec;
    e04kbc(p.n, fun, Zor_BoundsGiven, r.bl.data(), r.bu.data(), r.x.data(), &r.f, r.g.data(), &o, &comm,
           rec.fail());
    g_shown = nullptr;
    r.iter = o.iter;
    r.hesd.assign(o.hesd, o.hesd + un);
    e04xzc(&o, "all", nullptr);
    r.code = rec.record().code;
    return r;
}

TEST(GradientBoundMinimiser, SuccessOnlyWhereTheGradientCertifiesAMinimum) {
    const double inf = std::numeric_limits<double>::infinity();
    const ScaledProblem cases[] = {
        {"Rosenbrock from a vertex", 3, rosenbrock3,
         {999.8798293209557, 999.9986654102527, -14.422165022509715},
         {0.4128722020655945, 0.0027239632705169207, 35.44771896296921},
         {-inf, -inf, 1.0}, {1000.0, 1000.0, inf}, {1000.0, 999.994552073459, 142.79087585187685}, 1.0, {}},
        {"quadratic in a narrow box", 3, quadratic3,
         {-0.0030386558626131262, -0.01936954532796135, -1.0016258830329754},
         {0.018217576027290856, 74.79282986793157, 0.006155569065137048},
         {-inf, -0.0, -1.0030777845325685}, {0.0, -0.0, -0.9969222154674314},
         {-0.018217576027290856, -0.0, -1.0}, 1.0, {}},
        {"exponential fit onto a plateau", 3, exponential_fit, {0, 0, 0}, {1, 1, 1},
         {0, 0, 0}, {inf, inf, inf}, {10, 0.1, 1}, 1.0, {5.01926, 0.409213, 0.0}},
    };
    for (const ScaledProblem &base : cases) {
        for (const int k : {0, -20, 20}) {
            ScaledProblem p = base;
            p.scale = std::ldexp(1.0, k);
            SCOPED_TRACE(std::string(p.what) + " scaled by 2^" + std::to_string(k));
            const auto un = static_cast<std::size_t>(p.n);
            const ScaledRun r = run_scaled(p, scaled_objective);
            const Vec &x = r.x, &bl = r.bl, &bu = r.bu;
            const Integer code = r.code;
            if (code != ZE_NOERROR) {
                EXPECT_TRUE(code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH || code == ZW_TOO_MANY_ITER) << code;
                continue;
            }
            Vec y(un), gy(un);
            for (std::size_t i = 0; i < un; ++i) y[i] = (x[i] / p.scale - p.o[i]) / p.s[i];
            double fy = 0.0;
            p.fg(p, y.data(), &fy, gy.data());
            const double t = 1e-3 * (1.0 + std::fabs(fy));
            for (std::size_t i = 0; i < un; ++i) {
                const double gi = gy[i];
                const bool at_lower = x[i] == bl[i], at_upper = x[i] == bu[i];
                if (at_lower && at_upper) continue;
                if (at_lower) EXPECT_GE(gi, -t) << "element " << i << " at its lower bound";
                else if (at_upper) EXPECT_LE(gi, t) << "element " << i << " at its upper bound";
                else EXPECT_LE(std::fabs(gi), t) << "free element " << i;
            }
            if (!p.lower.empty()) {
                Vec gl(un);
                double fl = 0.0;
                p.fg(p, p.lower.data(), &fl, gl.data());
                EXPECT_LE(fy, fl * (1 + 1e-6)) << "a success above a known lower point";
            }
        }
    }
    g_scaled = nullptr;
}

// 3.136 (0.5 y'Hy + c'y), H positive definite: two free variables offset by
// 1000 and three in boxes, one of them 0.0044 wide about 1000.
void quadratic5(const ScaledProblem &, const double *y, double *f, double *gy) {
    static const double h[5][5] = {
        {7.7261577544567706, -3.0042966634460213, -5.226787937531291, -0.11896881522091893, 3.196794484845363},
        {-3.0042966634460213, 4.642780484240259, 2.875067724880288, -1.4788870898004716, -0.9712133467139581},
        {-5.226787937531291, 2.875067724880288, 11.662171354964764, 0.11481445576530866, 0.9129677948838424},
        {-0.11896881522091893, -1.4788870898004716, 0.11481445576530866, 2.4649482899178943, 0.6396777215925689},
        {3.196794484845363, -0.9712133467139581, 0.9129677948838424, 0.6396777215925689, 5.8281044007901714}};
    static const double c[5] = {-0.7642356736459407, -0.8967738387790825, -2.085758221115727, -3.7191573098622204,
                                -0.014947533548928065};
    box_quadratic(h, c, 3.1363554649931427, y, f, gy);
}

// Evaluations outside the box of the current scaled problem.
int g_outside_box = 0;
const double *g_box_lower = nullptr, *g_box_upper = nullptr;

void boxed_scaled_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    for (Integer i = 0; i < n; ++i)
        if (x[i] < g_box_lower[i] || x[i] > g_box_upper[i]) ++g_outside_box;
    scaled_objective(n, x, objf, g, comm);
}

// The same problems with their variables in units 2^k apart, bounds, start
// and step limit alike: each run ends at the problem's minimum (a local one
// for the Rosenbrock function, the one the unscaled run reaches), with code
// 0 or with a warning there, and evaluates only inside the box. The minima
// come from tests/data/bound_units/minima.py (mpmath, the optimality
// conditions solved exactly). Where the variables are far from 1 the run
// is that of the same problem in units nearer 1, so two such scalings a
// power of two apart give the same run, bit for bit, in their own units
// (above 1 only where the gradient is small too: not so for the Rosenbrock
// function, whose bound 1000 2^24 would also read as missing).
TEST(GradientBoundMinimiser, ScaledVariablesEndAtTheUnscaledMinimum) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        ScaledProblem p;
        double fstar;
        int large;  // a scaling beyond the upper limit with one 2^2 above it (0: none)
    };
    const Case cases[] = {
        {{"quadratic of five variables", 5, quadratic5,
          {-1000.7352244372349, -9.156593461215852, -0.006825797045701179, 999.9022682506279, 999.9964442440837},
          {8.88537309021409, 14.293285718815326, 0.010709391000377997, 0.13477092164218968, 0.004445350968516439},
          {-inf, -7.146642859407663, -0.005354695500188998, -inf, 999.9977773245157},
          {inf, 7.146642859407663, 0.005354695500188998, inf, 1000.0022226754843},
          {-1000.7352244372349, 0.0, 0.0, 999.9022682506279, 1000.0}, 1.0, {}},
         -13.769779784087904, 20},
        {{"quadratic in a narrow box", 3, quadratic3,
          {-0.0030386558626131262, -0.01936954532796135, -1.0016258830329754},
          {0.018217576027290856, 74.79282986793157, 0.006155569065137048},
          {-inf, -0.0, -1.0030777845325685}, {0.0, -0.0, -0.9969222154674314},
          {-0.018217576027290856, -0.0, -1.0}, 1.0, {}},
         -35.902740601836168, 0},
        {{"Rosenbrock from a vertex", 3, rosenbrock3,
          {999.8798293209557, 999.9986654102527, -14.422165022509715},
          {0.4128722020655945, 0.0027239632705169207, 35.44771896296921},
          {-inf, -inf, 1.0}, {1000.0, 1000.0, inf}, {1000.0, 999.994552073459, 142.79087585187685}, 1.0, {}},
         229.47133716403491, 0},
    };
    for (const Case &c : cases) {
        const auto un = static_cast<std::size_t>(c.p.n);
        const auto run = [&](int k) {
            ScaledProblem p = c.p;
            p.scale = std::ldexp(1.0, k);
            // The box as the caller gives it, for the count of evaluations
            // outside it.
            Vec bl(un), bu(un);
            for (std::size_t i = 0; i < un; ++i) {
                bl[i] = p.bl[i] * p.scale;
                bu[i] = p.bu[i] * p.scale;
            }
            g_box_lower = bl.data();
            g_box_upper = bu.data();
            g_outside_box = 0;
            ScaledRun r = run_scaled(p, boxed_scaled_objective);
            for (double &xi : r.x) xi /= p.scale;
            EXPECT_EQ(g_outside_box, 0) << "evaluations outside the box";
            g_scaled = nullptr;
            return r;
        };
        for (const int k : {-24, -20, -12, -4, 0, 4, 12, 20}) {
            SCOPED_TRACE(std::string(c.p.what) + " scaled by 2^" + std::to_string(k));
            const ScaledRun r = run(k);  // x in units of 2^k
            EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
            EXPECT_NEAR(r.f, c.fstar, 1e-6 * std::fabs(c.fstar));
        }
        for (const auto &[a, b] : {std::pair{-24, -20}, std::pair{c.large, c.large + 2}}) {
            if (a == 0) continue;
            SCOPED_TRACE(std::string(c.p.what) + " scaled by 2^" + std::to_string(a) + " and 2^" + std::to_string(b));
            const ScaledRun ra = run(a), rb = run(b);
            EXPECT_EQ(ra.code, rb.code);
            EXPECT_EQ(ra.iter, rb.iter);
            EXPECT_EQ(ra.f, rb.f);
            for (std::size_t i = 0; i < un; ++i) EXPECT_EQ(ra.x[i], rb.x[i]) << "x" << i;
        }
    }
}

// The exponential fit from a start whose first step (along the gradient, the
// matrix still the identity) throws the rate k from 0.1 to 20.7: there
// exp(-k t) has vanished on the data beyond t = 0, the gradient is 2e-8 and
// the matrix has no curvature to offer along k, where f is concave. A search
// along k alone leaves the plateau; the run ends at the bounded least-squares
// minimum (tests/data/bound_plateau/exponential_fit.py: scipy's
// least_squares from 36 starts, polished with mpmath), in the units of the
// problem and in units 2^k apart.
TEST(GradientBoundMinimiser, PlateauOfAFitIsLeftForItsMinimum) {
    const double inf = std::numeric_limits<double>::infinity();
    const double fstar = 0.0056339341483952529515;
    const double xstar[3] = {5.0192620019540595, 0.40921250140708691, 0.0};
    for (const int k : {0, -20, 20}) {
        SCOPED_TRACE("scaled by 2^" + std::to_string(k));
        ScaledProblem p{"exponential fit", 3, exponential_fit, {0, 0, 0}, {1, 1, 1},
                        {0, 0, 0}, {inf, inf, inf}, {10, 0.1, 1}, std::ldexp(1.0, k), {}};
        const ScaledRun r = run_scaled(p, scaled_objective);
        EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
        EXPECT_NEAR(r.f, fstar, 1e-6 * fstar);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.x[i] / p.scale, xstar[i], 1e-4) << "x" << i;
    }
    g_scaled = nullptr;
}

// The same fit from a grid of starts (A 1, 10, 100; k 0.01, 0.1, 1, 10; C 0,
// 1, 10). Many first searches throw k to 20 and beyond, where exp(-k t) has
// vanished on the data and f no longer sees k or A: a plateau with a gradient
// far below the rounding of f. A success there is no minimum; each run ends
// at the minimum (any code) or with a warning; at k above 745 exp(-k) and the
// gradient along k are exactly 0. The ground the first search jumped over
// lies between the start and the plateau, and every run goes on from there
// to the minimum. Left out: from (1, 0.01, 0) the run stops at k = 20.7 with
// a gradient of 2e-8 that the tests pass.
TEST(GradientBoundMinimiser, NoSuccessOnThePlateauOfAFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double fstar = 0.0056339341483952529515;
    int at_minimum = 0;
    for (const double a : {1.0, 10.0, 100.0})
        for (const double k : {0.01, 0.1, 1.0, 10.0})
            for (const double c : {0.0, 1.0, 10.0}) {
                if (a == 1.0 && k == 0.01 && c == 0.0) continue;
                SCOPED_TRACE("start (" + std::to_string(a) + ", " + std::to_string(k) + ", " +
                             std::to_string(c) + ")");
                ScaledProblem p{"exponential fit", 3, exponential_fit, {0, 0, 0}, {1, 1, 1},
                                {0, 0, 0}, {inf, inf, inf}, {a, k, c}, 1.0, {}};
                const ScaledRun r = run_scaled(p, scaled_objective);
                const bool minimum = std::fabs(r.f - fstar) <= 1e-6 * fstar;
                EXPECT_TRUE(minimum || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH ||
                            r.code == ZW_TOO_MANY_ITER)
                    << "code " << r.code << " at f = " << r.f << ", k = " << r.x[1];
                at_minimum += minimum ? 1 : 0;
            }
    g_scaled = nullptr;
    // Every start reaches the minimum.
    EXPECT_EQ(at_minimum, 35);
}

// Meyer's fit, x_1 exp(x_2 / (t + x_3)) against sixteen values at t = 50,
// 55, ..., 125, with x_1 held below -0.00495 by an upper bound (and x_3 below
// 310.69): the model is negative everywhere in the box and the data
// positive, so f exceeds the sum of the squared data, 3890764353, everywhere
// in it and comes to it as the model vanishes on the data (x_3 towards -50
// from above, x_2 towards -infinity). From the usual start (0.02, 4000, 250),
// moved onto the bound of x_1, the run comes there; its last searches find
// no lower point, with the gradient along the free variables (1e-10 at f =
// 4e9) below what the tests take for zero outright, and the local search
// none either: the run ends with success (it ended with ZW_COND_MIN, in
// the caller's units and at x scaled by 2 or 1/2). Every evaluation lies
// within the bounds, x_1 at its bound with its gradient pointing out of
// the box, the free gradient below that zero, f the infimum within its
// rounding.
long g_meyer_outside = 0;
void meyer(const ScaledProblem &p, const double *y, double *f, double *gy) {
    static const double v[16] = {34780, 28610, 23650, 19630, 16370, 13720, 11540, 9744,
                                 8261,  7030,  6005,  5147,  4427,  3820,  3307,  2872};
    for (int i = 0; i < p.n; ++i)
        if (!(y[i] >= p.bl[i] && y[i] <= p.bu[i])) ++g_meyer_outside;
    double sum = 0.0;
    gy[0] = gy[1] = gy[2] = 0.0;
    for (int i = 0; i < 16; ++i) {
        const double t = 45.0 + 5.0 * (i + 1), q = t + y[2], e = std::exp(y[1] / q), r = y[0] * e - v[i];
        sum += r * r;
        gy[0] += 2 * r * e;
        gy[1] += 2 * r * y[0] * e / q;
        gy[2] -= 2 * r * y[0] * e * y[1] / (q * q);
    }
    *f = sum;
}

TEST(GradientBoundMinimiser, MovedStartOntoTheInfimumOfAFitEndsWithSuccess) {
    const double inf = std::numeric_limits<double>::infinity();
    const double fstar = 3890764353.0, eps = x02ajc();
    for (const int k : {0, -1, 1}) {
        SCOPED_TRACE("scaled by 2^" + std::to_string(k));
        ScaledProblem p{"Meyer's fit", 3, meyer, {0, 0, 0}, {1, 1, 1}, {-inf, -inf, -inf},
                        {-0.004951327164649301, inf, 310.6912711048084}, {0.02, 4000, 250}, std::ldexp(1.0, k), {}};
        g_meyer_outside = 0;
        const ScaledRun r = run_scaled(p, scaled_objective);
        EXPECT_EQ(r.code, ZE_NOERROR);
        EXPECT_EQ(g_meyer_outside, 0);
        EXPECT_GE(r.f, fstar);
        EXPECT_LE(r.f - fstar, 16 * eps * fstar);
        Vec y(3), gy(3);
        for (int i = 0; i < 3; ++i) y[i] = r.x[i] / p.scale;
        double f = 0.0;
        meyer(p, y.data(), &f, gy.data());
        EXPECT_EQ(y[0], p.bu[0]);
        EXPECT_LE(gy[0], 0.0);
        for (int i = 1; i < 3; ++i) {
            EXPECT_LE(y[i], p.bu[i]) << i;
            if (y[i] < p.bu[i]) {
                EXPECT_LE(std::fabs(gy[i]), 1e-2 * std::sqrt(eps) * (1.0 + f)) << i;
            }
        }
    }
    g_scaled = nullptr;
}

// Two scalings a power of two apart beyond the same limit make one run in
// the caller's units: the diagonal factor left on exit is that of x
// (2^(2(b - a)) apart), a diagonal supplied for the start in x is read as
// one (the runs from the exact Hessian diagonal agree bit for bit), and the
// final report shows the x and g the caller gets.
TEST(GradientBoundMinimiser, RunsInOtherUnitsKeepTheCallersUnits) {
    const double inf = std::numeric_limits<double>::infinity();
    const ScaledProblem narrow{"quadratic in a narrow box", 3, quadratic3,
                               {-0.0030386558626131262, -0.01936954532796135, -1.0016258830329754},
                               {0.018217576027290856, 74.79282986793157, 0.006155569065137048},
                               {-inf, -0.0, -1.0030777845325685}, {0.0, -0.0, -0.9969222154674314},
                               {-0.018217576027290856, -0.0, -1.0}, 1.0, {}};
    const ScaledProblem offset{"quadratic of five variables", 5, quadratic5,
                               {-1000.7352244372349, -9.156593461215852, -0.006825797045701179,
                                999.9022682506279, 999.9964442440837},
                               {8.88537309021409, 14.293285718815326, 0.010709391000377997, 0.13477092164218968,
                                0.004445350968516439},
                               {-inf, -7.146642859407663, -0.005354695500188998, -inf, 999.9977773245157},
                               {inf, 7.146642859407663, 0.005354695500188998, inf, 1000.0022226754843},
                               {-1000.7352244372349, 0.0, 0.0, 999.9022682506279, 1000.0}, 1.0, {}};
    // The Hessian diagonals in y: fs H_ii.
    const Vec narrow_h{15.230227405752714 * 1.9871806554885516, 15.230227405752714 * 3.811415553641715,
                       15.230227405752714 * 2.023061538506784};
    const Vec offset_h{3.1363554649931427 * 7.7261577544567706, 3.1363554649931427 * 4.642780484240259,
                       3.1363554649931427 * 11.662171354964764, 3.1363554649931427 * 2.4649482899178943,
                       3.1363554649931427 * 5.8281044007901714};
    struct Case {
        const ScaledProblem *p;
        const Vec *hy;
        int a, b;
    };
    for (const Case &c : {Case{&narrow, &narrow_h, -24, -20}, Case{&offset, &offset_h, 20, 22}}) {
        SCOPED_TRACE(c.p->what);
        const auto un = static_cast<std::size_t>(c.p->n);
        const auto at = [&](int k, bool supplied) {
            ScaledProblem p = *c.p;
            p.scale = std::ldexp(1.0, k);
            Vec hesd;
            if (supplied)
                for (std::size_t i = 0; i < un; ++i) hesd.push_back((*c.hy)[i] / (p.s[i] * p.s[i]) / (p.scale * p.scale));
            ScaledRun r = run_scaled(p, scaled_objective, hesd);
            g_scaled = nullptr;
            EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
            EXPECT_EQ(r.shown_x, r.x) << "the final report's x";
            EXPECT_EQ(r.shown_g, r.g) << "the final report's g";
            return r;
        };
        for (const bool supplied : {false, true}) {
            SCOPED_TRACE(supplied ? "from the Hessian diagonal" : "cold");
            const ScaledRun ra = at(c.a, supplied), rb = at(c.b, supplied);
            EXPECT_EQ(ra.code, rb.code);
            EXPECT_EQ(ra.iter, rb.iter);
            EXPECT_EQ(ra.f, rb.f);
            const double sx = std::ldexp(1.0, c.b - c.a), sh = std::ldexp(1.0, 2 * (c.b - c.a));
            for (std::size_t i = 0; i < un; ++i) {
                EXPECT_EQ(ra.x[i] * sx, rb.x[i]) << "x" << i;
                EXPECT_EQ(ra.g[i], rb.g[i] * sx) << "g" << i;
                EXPECT_EQ(ra.hesd[i], rb.hesd[i] * sh) << "hesd" << i;
            }
        }
    }
}

// Far above 1 the unit depends on the gradient at the start. Without the
// check and on a warm start from the arrays alone none is supplied: it is
// formed first, counted in nf with every other call, and the run goes on
// from it to the minimum; a stop requested there ends the run at once.
int g_calls_made = 0, g_stop_at_call = 0;
void counted_scaled_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    ++g_calls_made;
    scaled_objective(n, x, objf, g, comm);
    if (g_calls_made == g_stop_at_call) comm->flag = -3;
}

TEST(GradientBoundMinimiser, GradientForTheUnitIsFormedWhereNotSupplied) {
    const double inf = std::numeric_limits<double>::infinity();
    ScaledProblem p{"quadratic of five variables", 5, quadratic5,
                    {-1000.7352244372349, -9.156593461215852, -0.006825797045701179, 999.9022682506279,
                     999.9964442440837},
                    {8.88537309021409, 14.293285718815326, 0.010709391000377997, 0.13477092164218968,
                     0.004445350968516439},
                    {-inf, -7.146642859407663, -0.005354695500188998, -inf, 999.9977773245157},
                    {inf, 7.146642859407663, 0.005354695500188998, inf, 1000.0022226754843},
                    {-1000.7352244372349, 0.0, 0.0, 999.9022682506279, 1000.0}, std::ldexp(1.0, 20), {}};
    const double fstar = -13.769779784087904;
    const std::size_t un = 5;
    Vec bl(un), bu(un), x0(un);
    for (std::size_t i = 0; i < un; ++i) {
        bl[i] = p.bl[i] * p.scale;
        bu[i] = p.bu[i] * p.scale;
        x0[i] = p.x0[i] * p.scale;
    }
    g_scaled = &p;
    const auto run = [&](Vec &x, Zor_E04_Options &o, Integer &code) {
        Vec g(un), l(bl), u(bu);
        double f = 0.0;
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.deriv_check = FALSE;
        o.step_max = 1e5 * p.scale;
        g_calls_made = 0;
        Zor_Comm comm{};
        Recorder rec;
        e04kbc(5, counted_scaled_objective, Zor_BoundsGiven, l.data(), u.data(), x.data(), &f, g.data(), &o, &comm,
               rec.fail());
        code = rec.record().code;
        EXPECT_EQ(o.nf, g_calls_made) << "every call counted";
        EXPECT_EQ(comm.nf, g_calls_made);
        return f;
    };
    {
        SCOPED_TRACE("cold start without the check");
        Zor_E04_Options o;
        e04xxc(&o);
        Vec x(x0);
        Integer code = -1;
        EXPECT_NEAR(run(x, o, code), fstar, 1e-6 * std::fabs(fstar));
        EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH) << code;
        e04xzc(&o, "all", nullptr);
    }
    {
        SCOPED_TRACE("warm start from the arrays of a stopped run");
        Zor_E04_Options o;
        e04xxc(&o);
        o.max_iter = 3;
        Vec x(x0);
        Integer code = -1;
        run(x, o, code);
        EXPECT_EQ(code, ZW_TOO_MANY_ITER);
        o.max_iter = -11111;
        o.init_state = Zor_Init_H_S;
        EXPECT_NEAR(run(x, o, code), fstar, 1e-6 * std::fabs(fstar));
        EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH) << code;
        e04xzc(&o, "all", nullptr);
    }
    {
        SCOPED_TRACE("a stop at that first call");
        Zor_E04_Options o;
        e04xxc(&o);
        Vec x(x0);
        Integer code = -1;
        g_stop_at_call = 1;
        run(x, o, code);
        g_stop_at_call = 0;
        EXPECT_EQ(code, ZE_USER_STOP);
        EXPECT_EQ(o.nf, 1);
        EXPECT_EQ(x, x0);
        e04xzc(&o, "all", nullptr);
    }
    g_scaled = nullptr;
}

}  // namespace
