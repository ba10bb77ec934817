// The quadratic programming solver on positive semidefinite Hessians: flat
// directions stopped by a bound, weak minima (attained, not unique), dead
// points with a multiplier of the wrong sign, and the multipliers returned
// with every outcome. Every answer is judged here from the optimality
// conditions and closed forms: random problems are built from an exact
// optimality certificate (x*, an active set, multipliers of the right
// sign, c = A'lambda - H x*), so their minimum value is known; a convex
// problem has no other minima.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "optim/active_set_solvers.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

constexpr double kInf = zor::test::kInfBound;
using Options = zor::test::SolverOptions;
using Vec = std::vector<double>;

// A problem: H full and symmetric (n by n), rows of A (nclin by n).
struct Qp {
    Qp(std::string name_, Integer n_, Integer nclin_) : name(std::move(name_)), n(n_), nclin(nclin_) {}
    std::string name;
    Integer n = 0, nclin = 0;
    Zor_QPProblem kind = Zor_QP2;
    Vec h, c, a, bl, bu, x0;
    double fstar = 0.0;    // the minimum value
    Vec xstar;             // the minimiser when it is unique, else empty
    Integer max_iter = 0;  // taken when positive
    Zor_QPHessFun qphess = nullptr;  // the default product of h when null
};

struct Result {
    Integer code = -1;
    Vec x, lambda, ax;
    std::vector<Integer> state;
    double objf = 0.0;
};

Result solve(const Qp &p) {
    Options opt;
    opt.o.prob = p.kind;
    if (p.max_iter > 0) opt.o.max_iter = p.max_iter;
    ZorError fail = zor::test::quiet_error();
    Result r;
    r.x = p.x0;
    const Vec c = p.c.empty() ? Vec(static_cast<std::size_t>(p.n), 0.0) : p.c;
    e04nfc(p.n, p.nclin, p.nclin > 0 ? p.a.data() : nullptr, p.n, p.bl.data(), p.bu.data(),
           p.kind == Zor_QP1 ? nullptr : c.data(), p.h.data(), p.n, p.qphess, r.x.data(), &r.objf, &opt.o,
           nullptr, &fail);
    r.code = fail.code;
    const std::size_t total = static_cast<std::size_t>(p.n + p.nclin);
    r.lambda.assign(opt.o.lambda, opt.o.lambda + total);
    r.state.assign(opt.o.state, opt.o.state + total);
    if (p.nclin > 0) r.ax.assign(opt.o.ax, opt.o.ax + p.nclin);
    return r;
}

double objective(const Qp &p, const double x[]) {
    double f = 0.0;
    for (Integer i = 0; i < p.n; ++i) {
        double hx = 0.0;
        for (Integer j = 0; j < p.n; ++j) hx += p.h[i * p.n + j] * x[j];
        f += 0.5 * x[i] * hx + (p.c.empty() ? 0.0 : p.c[i] * x[i]);
    }
    return f;
}

// The optimality conditions at the result, from H, c and A alone:
// feasibility, stationarity H x + c = sum of lambda_j times the gradient
// of constraint j, lambda_j >= 0 only at a lower bound and <= 0 only at an
// upper one, and the minimum value reached.
void expect_minimum(const Qp &p, const Result &r) {
    const Integer n = p.n;
    double scale = 1.0;
    for (Integer j = 0; j < n; ++j) scale = std::fmax(scale, std::fabs(p.c.empty() ? 0.0 : p.c[j]));
    for (double v : p.h) scale = std::fmax(scale, std::fabs(v));
    double xsize = 1.0;
    for (Integer j = 0; j < n; ++j) xsize = std::fmax(xsize, std::fabs(p.xstar.empty() ? p.x0[j] : p.xstar[j]));
    const double tol = 1e-9 * scale * xsize;
    for (Integer i = 0; i < n; ++i) {
        double g = p.c.empty() ? 0.0 : p.c[i];
        for (Integer j = 0; j < n; ++j) g += p.h[i * n + j] * r.x[j];
        g -= r.lambda[i];
        for (Integer k = 0; k < p.nclin; ++k) g -= r.lambda[n + k] * p.a[k * n + i];
        EXPECT_NEAR(g, 0.0, tol) << "stationarity in " << i;
    }
    for (Integer j = 0; j < n + p.nclin; ++j) {
        double v = 0.0;
        if (j < n) {
            v = r.x[j];
        } else {
            for (Integer k = 0; k < n; ++k) v += p.a[(j - n) * n + k] * r.x[k];
        }
        const double feas = 1e-8 * (1.0 + std::fabs(v));
        EXPECT_GE(v, p.bl[j] - feas) << "feasibility of " << j;
        EXPECT_LE(v, p.bu[j] + feas) << "feasibility of " << j;
        if (p.bl[j] == p.bu[j]) continue;
        if (!(std::fabs(v - p.bl[j]) <= feas)) {
            EXPECT_LE(r.lambda[j], tol) << "sign of lambda " << j;
        }
        if (!(std::fabs(v - p.bu[j]) <= feas)) {
            EXPECT_GE(r.lambda[j], -tol) << "sign of lambda " << j;
        }
    }
    const double f = objective(p, r.x.data());
    EXPECT_NEAR(f, p.fstar, 1e-9 * scale * xsize * xsize) << "minimum value";
    EXPECT_NEAR(r.objf, f, 1e-9 * scale * xsize * xsize) << "objf";
    for (std::size_t j = 0; j < p.xstar.size(); ++j)
        EXPECT_NEAR(r.x[j], p.xstar[j], 1e-8 * xsize) << "the unique minimiser in " << j;
}

Vec diag(std::initializer_list<double> d) {
    const std::size_t n = d.size();
    Vec h(n * n, 0.0);
    std::size_t i = 0;
    for (double v : d) h[i * n + i] = v, ++i;
    return h;
}

// A unique minimum is success; an attained minimum that is not unique may
// also be reported as a dead point (a singular reduced Hessian at a point
// of the optimality conditions), never as unbounded or as a failure.
void expect_solved(const Qp &p) {
    SCOPED_TRACE(p.name);
    const Result r = solve(p);
    if (p.xstar.empty())
        EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_DEAD_POINT) << r.code;
    else
        EXPECT_EQ(r.code, ZE_NOERROR);
    expect_minimum(p, r);
}

TEST(QpSemidefinite, FlatDirectionStoppedByASimpleBound) {
    // H = diag(2, 0), c = (-1, 1), x2 >= -10: the unique minimum (1/2, -10),
    // value -1/4 - 10, with lambda2 = 1 at the lower bound. The same
    // direction stopped by a general row was solved before; a bound left
    // the curvature of the column it removed from the reduced Hessian's
    // factor in place, which then counted as singular and the last step
    // as unbounded.
    for (const Vec &start : {Vec{0, 0}, Vec{5, 5}, Vec{-3, 100}, Vec{1, 1}, Vec{0.5, -10}}) {
        Qp p{"lower bound from (" + std::to_string(start[0]) + ", " + std::to_string(start[1]) + ")", 2, 0};
        p.h = diag({2, 0});
        p.c = {-1, 1};
        p.bl = {-kInf, -10};
        p.bu = {kInf, kInf};
        p.x0 = start;
        p.fstar = -10.25;
        p.xstar = {0.5, -10};
        expect_solved(p);
    }
    {
        Qp p{"upper bound", 2, 0};
        p.h = diag({2, 0});
        p.c = {-1, -1};
        p.bl = {-kInf, -kInf};
        p.bu = {kInf, 3};
        p.x0 = {0, 0};
        p.fstar = -3.25;
        p.xstar = {0.5, 3};
        expect_solved(p);
    }
    {
        Qp p{"three variables", 3, 0};
        p.h = diag({1, 1, 0});
        p.c = {1, -1, 1};
        p.bl = {-kInf, -kInf, -2};
        p.bu = {kInf, kInf, kInf};
        p.x0 = {0, 0, 0};
        p.fstar = -3.0;
        p.xstar = {-1, 1, -2};
        expect_solved(p);
    }
    {  // The same flat direction stopped by a row x1 + x2 >= 2.
        Qp p{"general row", 2, 1};
        p.h = diag({2, 0});
        p.c = {-1, 1};
        p.a = {1, 1};
        p.bl = {-kInf, -kInf, 2};
        p.bu = {kInf, kInf, kInf};
        p.x0 = {0, 0};
        p.fstar = 1.0;  // on the row, x1^2 - 2 x1 + 2: x = (1, 1)
        p.xstar = {1, 1};
        expect_solved(p);
    }
}

TEST(QpSemidefinite, WeakMinimaAreMinimaNotUnbounded) {
    {  // H = [[1, 1], [1, 1]], c = (-1, -1): every point of x1 + x2 = 1.
        Qp p{"rank one, no bounds", 2, 0};
        p.h = {1, 1, 1, 1};
        p.c = {-1, -1};
        p.bl = {-kInf, -kInf};
        p.bu = {kInf, kInf};
        p.fstar = -0.5;
        for (const Vec &start : {Vec{0, 0}, Vec{3, -7}, Vec{1, 0}}) {
            p.x0 = start;
            expect_solved(p);
        }
    }
    {  // H = diag(2, 0), c = (-1, 0): x1 = 1/2, x2 anything.
        Qp p{"zero cost on the flat variable", 2, 0};
        p.h = diag({2, 0});
        p.c = {-1, 0};
        p.bl = {-kInf, -kInf};
        p.bu = {kInf, kInf};
        p.x0 = {0, 4};
        p.fstar = -0.25;
        expect_solved(p);
    }
    {  // x'Hx/2 with H = diag(1, 0): x1 = 0, x2 anything.
        Qp p{"Zor_QP1", 2, 0};
        p.kind = Zor_QP1;
        p.h = diag({1, 0});
        p.bl = {-kInf, -kInf};
        p.bu = {kInf, kInf};
        p.x0 = {2, 3};
        p.fstar = 0.0;
        expect_solved(p);
    }
    {  // Rank one, x1 in a box, c = -H x* (a random problem of the
       // families below): the minimum value f(x*) along the line through
       // x* of the null vector of H. The curvature of that direction,
       // formed as a difference of terms near 0.92, rounds a little below
       // zero: zero curvature still, not negative (which sent x1 from
       // bound to bound until the iteration limit).
        Qp p{"rank one, curvature rounding below zero", 2, 0};
        p.h = {0.91936012919271004, 0.07370317621169345, 0.07370317621169345, 0.0059086292859599123};
        p.c = {-2.9226608431052106, -0.23430359908641113};
        p.bl = {1.1624815500022425, -kInf};
        p.bu = {5.489198328858274, kInf};
        p.x0 = {0, 6.0203524896745861};
        const double xs[2] = {3.0230070981844488, 1.946030743043071};
        p.fstar = objective(p, xs);
        expect_solved(p);
    }
    {  // Tied optima along a flat direction between two bounds.
        Qp p{"flat between bounds", 3, 0};
        p.h = {1, 1, 0, 1, 1, 0, 0, 0, 2};
        p.c = {-2, -2, 2};
        p.bl = {-1, -1, -1};
        p.bu = {4, 4, 4};
        p.x0 = {0, 0, 0};
        p.fstar = -2.0 - 1.0;  // x1 + x2 = 2, x3 = -1
        expect_solved(p);
    }
}

TEST(QpSemidefinite, AMultiplierOfTheWrongSignIsNoDeadPoint) {
    {  // Rank one: (-3, -2, -4) with lambda = (4, 3, 0), value -20.
        Qp p{"three variables", 3, 0};
        p.h = {4, 4, -4, 4, 4, -4, -4, -4, 4};
        p.c = {8, 7, -4};
        p.bl = {-3, -2, -kInf};
        p.bu = {0, 0, 1};
        p.x0 = {0, 0, 0};
        p.fstar = -20.0;
        p.xstar = {-3, -2, -4};
        expect_solved(p);
    }
    {  // (-3, -1) with lambda = (0, 4), value -36.
        Qp p{"two variables", 2, 0};
        p.h = {4, 4, 4, 4};
        p.c = {16, 20};
        p.bl = {-8, -1};
        p.bu = {2, 2};
        p.x0 = {0, 0};
        p.fstar = -36.0;
        p.xstar = {-3, -1};
        expect_solved(p);
        const Result r = solve(p);
        EXPECT_NEAR(r.lambda[1], 4.0, 1e-12);
    }
}

// H x for a full H of row stride tdh (column jthcol of H when positive),
// which stops the run (ZE_USER_STOP) after 1000 products: the runs that use
// it need a few dozen, and a solver that loops without end fails here
// rather than hangs.
void bounded_product(Integer n, Integer jthcol, const double h[], Integer tdh, const double x[], double hx[],
                     Zor_Comm *comm) {
    if (comm->nf > 1000) {
        comm->flag = -1;
        return;
    }
    for (Integer i = 0; i < n; ++i) {
        if (jthcol > 0) {
            hx[i] = h[i * tdh + jthcol - 1];
            continue;
        }
        double s = 0.0;
        for (Integer j = 0; j < n; ++j) s += h[i * tdh + j] * x[j];
        hx[i] = s;
    }
}

TEST(QpSemidefinite, AWeakMinimumWithARowEndsInAFewSteps) {
    // H = v v', v = (2, -1, -1, -1), c = (2, -1, 3, -1), -1 <= x1 <= 5,
    // x2 >= -2, 0 <= x3 <= 2, -2 <= x4 <= 3, -4 <= x1 - 2 x2 + 2 x3 + 2 x4
    // <= 2, from (1, 1, 5, -5). At x* = (2, 19, 0, -4) / 11, v'x* = -1, so
    // H x* + c = (0, 0, 4, 0): the multiplier 4 of x3 at its lower bound
    // and none else, a point of the optimality conditions of a convex
    // problem, minimum value 1/2 - 1 = -1/2; H is flat along the three
    // directions orthogonal to v, so the minimum is not unique. At the
    // flat stationary point a multiplier test that counted the zero
    // multipliers as of the wrong sign deleted and restored the same
    // direction without a step, without end; the iteration limit does not
    // count such turns, the product count does.
    Qp p{"rank one with a row", 4, 1};
    const double v[4] = {2, -1, -1, -1};
    p.h.resize(16);
    for (Integer i = 0; i < 4; ++i)
        for (Integer j = 0; j < 4; ++j) p.h[i * 4 + j] = v[i] * v[j];
    p.c = {2, -1, 3, -1};
    p.a = {1, -2, 2, 2};
    p.bl = {-1, -2, 0, -2, -4};
    p.bu = {5, kInf, 2, 3, 2};
    p.x0 = {1, 1, 5, -5};
    p.fstar = -0.5;
    p.max_iter = 20;
    p.qphess = &bounded_product;
    const Result r = solve(p);
    // Not on to the default product, which has no bound, after a run
    // without end.
    ASSERT_NE(r.code, ZE_USER_STOP) << "more than 1000 Hessian products";
    EXPECT_NEAR(r.lambda[2], 4.0, 1e-12);
    expect_solved(p);
    p.qphess = nullptr;
    expect_solved(p);
}

TEST(QpSemidefinite, AStepPastTheMinimumAlongAFlatDirectionEndsAtThatMinimum) {
    // H = diag(1, 0), c = (c1, c2) with c2 = 1.4e-9, -1 <= x1 <= 3, the row
    // a = (a1, a2) with a2 = 5.2e-10 bounded below by b, 3 x1 + x2 <= 2,
    // from (-1, 3). Along the row at its bound x2 = (b - a1 x1) / a2, and the
    // objective x1^2/2 + (c1 - c2 a1 / a2) x1 + const has its minimum at
    // x1* = lambda a1 - c1, lambda = c2 / a2 the row's multiplier, where
    // x2* is about -1.6e9; nothing else is active there, so x* is the
    // unique minimum. The direction along the row has curvature 4.7e-19,
    // below the rank tolerance, so it counts as flat, and the step to x1's
    // far upper bound (5.8e9 along it) overshoots the minimum so far that
    // the objective would rise: the step was refused and the phase
    // restarted, for ever, from the same point with a new limit each time.
    Qp p{"step past the minimum along a flat direction", 2, 2};
    p.h = diag({1, 0});
    p.c = {1.9045839563388558, 1.3929826519232591e-09};
    p.a = {0.75783344186218637, 5.2079487560456327e-10, 3, 1};
    const double b = -0.75783344029980171;
    p.bl = {-1, -kInf, b, -kInf};
    p.bu = {3, kInf, 2.2421665597001983, 2};
    p.x0 = {-1, 3};
    p.qphess = &bounded_product;
    const double lambda = p.c[1] / p.a[1];
    const double x1 = lambda * p.a[0] - p.c[0];
    const double x2 = (b - p.a[0] * x1) / p.a[1];
    const Result r = solve(p);
    ASSERT_NE(r.code, ZE_USER_STOP) << "more than 1000 Hessian products";
    // The curvature along the row is below the rank tolerance: a dead point
    // at best, and never a false optimum elsewhere.
    EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_DEAD_POINT) << r.code;
    EXPECT_NEAR(r.x[0], x1, 1e-12);
    EXPECT_NEAR(r.x[1], x2, 1e-12 * std::fabs(x2));
    EXPECT_EQ(r.state[2], 1) << "the row at its lower bound";
    EXPECT_NEAR(r.lambda[2], lambda, 1e-12 * lambda);
    for (int j : {0, 1, 3}) {
        EXPECT_EQ(r.lambda[j], 0.0) << j;
    }
    // Stationarity, each component against the size of its terms.
    const double g1 = r.x[0] + p.c[0], g2 = p.c[1];
    EXPECT_NEAR(g1, r.lambda[2] * p.a[0], 1e-13 * (std::fabs(g1) + std::fabs(p.c[0])));
    EXPECT_NEAR(g2, r.lambda[2] * p.a[1], 1e-13 * g2);
    const double fstar = 0.5 * x1 * x1 + p.c[0] * x1 + p.c[1] * x2;
    EXPECT_NEAR(r.objf, fstar, 1e-12 * std::fabs(p.c[1] * x2));
}

TEST(QpSemidefinite, RestartsWithoutProgressEndAtTheIterationLimit) {
    // H = 0 and costs of 1e-9 to 1e-15; two rows that are x1, x4 and x2 -
    // x3 in nearly the same ratio, so that x2 = x3 = s leaves both rows
    // alone and lowers the objective by (c2 + c3) s = -1.6e-9 s without
    // end: the problem is unbounded. Each step of the quadratic phase met
    // constraints violated, and the restart that puts x back on its working
    // set gave the phase a new limit; the steps went back and forth for
    // ever. A restart now counts on towards the limit of the phase it
    // resumes.
    Qp p{"restarts without progress", 4, 2};
    p.h.assign(16, 0.0);
    p.c = {4.5729226896103423e-12, -4.4969256010271753e-15, -1.6120679249214099e-09, -1.1360718431680601e-12};
    p.a = {2.2731195560811739, 0.75770630100458969, -0.75770630100458969, -1.5154126020091794, 3, 1, -1, -2};
    p.bl = {-7, -kInf, -kInf, -kInf, -2.2731208622159835, -kInf};
    p.bu = {2, kInf, kInf, -2, kInf, -3};
    p.x0 = {-3, 0, -2, -2};
    p.qphess = &bounded_product;
    const Result r = solve(p);
    ASSERT_NE(r.code, ZE_USER_STOP) << "more than 1000 Hessian products";
    EXPECT_TRUE(r.code == ZW_TOO_MANY_ITER || r.code == ZE_UNBOUNDED) << r.code;
    // The last point is feasible.
    for (Integer j = 0; j < p.n + p.nclin; ++j) {
        double v = 0.0;
        if (j < p.n) {
            v = r.x[j];
        } else {
            for (Integer k = 0; k < p.n; ++k) v += p.a[(j - p.n) * p.n + k] * r.x[k];
        }
        EXPECT_GE(v, p.bl[j] - 1e-8 * (1.0 + std::fabs(v))) << j;
        EXPECT_LE(v, p.bu[j] + 1e-8 * (1.0 + std::fabs(v))) << j;
    }
}

TEST(QpSemidefinite, AFlatColumnLeavesRzBeforeADeletion) {
    // H = 0 (every direction flat), c = (c1, c2, 0, 0) with c1 = -0.88 and
    // c2 = -4.8e-13, x1 <= -2, x2 <= 1 and five rows, one of them
    // (2.0121505321997804, 2.6e-8, 0, 0) nearly a multiple of x1's bound,
    // from (3, -3, -2, -2). c1 x1 >= -2 c1 and c2 x2 >= c2 on the bounds,
    // both attained together, so the minimum value is -2 c1 + c2, at x1 =
    // -2 with the multiplier c1 of x1's upper bound (the rows' multipliers
    // are of the size of c2); x3 and x4 cost nothing, so it is not unique.
    // The run reaches a flat stationary point where a multiplier is of the
    // wrong sign with the flat direction inside Rz: that direction must
    // leave Rz before the deletion brings in the next one, else the new
    // column is factored against a last diagonal that holds no curvature,
    // and x1's multiplier came out +0.77.
    Qp p{"flat column before a deletion", 4, 5};
    p.h.assign(16, 0.0);
    p.c = {-0.87978909253331572, -4.8051449920279319e-13, 0, 0};
    p.a = {-1, -2, -2, 0, -3, -1, 1, -2, -1, -3, -3, 2, 2.0121505321997804, 2.6481148540581461e-08, 0, 0,
           2, -1, 1, -2};
    p.bl = {-kInf, -kInf, -4, -2, -1, -kInf, 4, -4.0243010379184119, -7};
    p.bu = {-2, 1, -2, 4, 4, 6, kInf, kInf, kInf};
    p.x0 = {3, -3, -2, -2};
    p.fstar = -2.0 * p.c[0] + p.c[1];
    expect_solved(p);
    const Result r = solve(p);
    EXPECT_EQ(r.x[0], -2.0);
    EXPECT_NEAR(r.lambda[0], p.c[0], 1e-12);
    // The flat stationary point itself has a multiplier of the wrong sign
    // of the size of c2 (x3 at its upper bound, +3.3e-13): a deletion, not
    // the end. Every multiplier returned has its sign to 1e-14, the
    // rounding of the gradient's terms near 1, far below c2.
    for (Integer j = 0; j < p.n + p.nclin; ++j) {
        if (r.state[j] == 1) {
            EXPECT_GE(r.lambda[j], -1e-14) << "constraint " << j << " at its lower bound";
        }
        if (r.state[j] == 2) {
            EXPECT_LE(r.lambda[j], 1e-14) << "constraint " << j << " at its upper bound";
        }
    }
}

// The default product (e04nfu) with a count: the run is stopped
// (ZE_USER_STOP) after 1000 products, so that a solver that restarts
// without end fails here rather than hangs; the products are those of the
// default.
void counted_default_product(Integer n, Integer jthcol, const double h[], Integer tdh, const double x[],
                             double hx[], Zor_Comm *comm) {
    e04nfu(n, jthcol, h, tdh, x, hx, comm);
    if (comm->nf > 1000) comm->flag = -1;
}

// H of rank 2 (n = 10) and two rows, the second nearly twice the first,
// from a random family: the objective falls without bound along a flat
// direction. Each pass of the quadratic phase ended "unbounded" one step
// on, where A x formed anew found a constraint violated; the run went back
// onto the working set and began a new pass with a new iteration limit,
// without end. A pass that resumes another counts on towards its limit.
TEST(QpSemidefinite, AnUnboundedEndingSentBackAgainAndAgainEndsAtTheLimit) {
    Qp p{"unbounded ending sent back", 10, 2};
    p.h = {
        0.37666461216250913, 0.1100883295472177, 0.20048746858873789, -0.028079351497795141,
        -0.50361921790337605, -0.53583919408620739, 0.17858126870746821, 0.52025495953213885,
        0.25998864760455437, -0.25184701733090253, 0.1100883295472177, 1.1682871572394631,
        -0.030405939140683208, 0.52042903759197801, -0.56452920828977404, 0.19168876226012665,
        -0.52023844023477872, 0.72234414803188562, -0.87162042048914445, -0.58747460110143079,
        0.20048746858873789, -0.030405939140683208, 0.11368602086842015, -0.056359020308091458,
        -0.23536768248314069, -0.31249709168747858, 0.13989778691978261, 0.23224011122934679,
        0.21261966070533553, -0.093794528263101348, -0.028079351497795141, 0.52042903759197801,
        -0.056359020308091458, 0.24806896503639514, -0.15664396501006894, 0.20201002250449668,
        -0.27966726892149718, 0.22657317170738178, -0.46030596250371048, -0.22032916740444378,
        -0.50361921790337605, -0.56452920828977404, -0.23536768248314069, -0.15664396501006894,
        0.82666659481039917, 0.5885003282790503, -0.028496353608543551, -0.9050946065251908,
        0.00047358844050909843, 0.52549419172002632, -0.53583919408620739, 0.19168876226012665,
        -0.31249709168747858, 0.20201002250449668, 0.5885003282790503, 0.8690579124415414,
        -0.4295393516762, -0.5652752130088643, -0.66036658554092442, 0.20073807698451501,
        0.17858126870746821, -0.52023844023477872, 0.13989778691978261, -0.27966726892149718,
        -0.028496353608543551, -0.4295393516762, 0.37308919692511666, -0.04068208944585161,
        0.60071831994807245, 0.13950941122693736, 0.52025495953213885, 0.72234414803188562,
        0.23224011122934679, 0.22657317170738178, -0.9050946065251908, -0.5652752130088643,
        -0.04068208944585161, 1.0048491288657964, -0.11656578645013954, -0.60579828888984499,
        0.25998864760455437, -0.87162042048914445, 0.21261966070533553, -0.46030596250371048,
        0.00047358844050909843, -0.66036658554092442, 0.60071831994807245, -0.11656578645013954,
        0.96983481567410068, 0.25477136303469239, -0.25184701733090253, -0.58747460110143079,
        -0.093794528263101348, -0.22032916740444378, 0.52549419172002632, 0.20073807698451501,
        0.13950941122693736, -0.60579828888984499, 0.25477136303469239, 0.40081463190847749};
    p.c = {
        -1, 3, 3.0000000000000004e-09, 1, -3,
        2, 1, 0, 4, 1};
    p.a = {
        -3, 2, -3, -1, -3,
        0, 3, 3, 0, 0,
        -6, 4, -6, -2, -6,
        0, 5.9999999373714639, 6, 0, 0};
    p.bl = {
        -4, -kInf, -3, -6, 0, -7,
        -1, -2, -kInf, -kInf, 0, -kInf};
    p.bu = {
        1, 3, 7, kInf, 8, kInf,
        kInf, kInf, kInf, kInf, 3, 5};
    p.x0 = {-4, 1, 5, 1, 1, -5, -1, -3, -2, 3};
    p.qphess = &counted_default_product;
    const Result r = solve(p);
    ASSERT_NE(r.code, ZE_USER_STOP) << "more than 1000 Hessian products";
    EXPECT_TRUE(r.code == ZE_UNBOUNDED || r.code == ZW_TOO_MANY_ITER) << r.code;
    // The last point is feasible, to the rounding of its constraint values
    // (|x| is near 1e16 there), and far down.
    for (Integer j = 0; j < p.n + p.nclin; ++j) {
        double v = 0.0, size = 0.0;
        if (j < p.n) {
            v = r.x[j];
        } else {
            for (Integer k = 0; k < p.n; ++k) {
                v += p.a[(j - p.n) * p.n + k] * r.x[k];
                size += std::fabs(p.a[(j - p.n) * p.n + k] * r.x[k]);
            }
        }
        const double tol = 1e-8 * (1.0 + std::fabs(v)) + 4.0 * p.n * 0x1.0p-52 * size;
        EXPECT_GE(v, p.bl[j] - tol) << j;
        EXPECT_LE(v, p.bu[j] + tol) << j;
    }
    EXPECT_LT(objective(p, r.x.data()), -1e6);
}

// Without general constraints the multiplier of a bound in the working set
// is the gradient there, and every other multiplier is 0.
void expect_bound_multipliers(const Qp &p, const Result &r) {
    for (Integer j = 0; j < p.n; ++j) {
        double g = p.c[j], size = std::fabs(p.c[j]);
        for (Integer k = 0; k < p.n; ++k) {
            g += p.h[j * p.n + k] * r.x[k];
            size += std::fabs(p.h[j * p.n + k] * r.x[k]);
        }
        const bool held = r.state[j] == 1 || r.state[j] == 2;
        EXPECT_NEAR(r.lambda[j], held ? g : 0.0, 1e-12 * (1.0 + size)) << "lambda " << j;
    }
}

TEST(QpSemidefinite, MultipliersOfTheFinalWorkingSetWithEveryOutcome) {
    {  // Negative curvature along x2 while x1 rests on its bound from the
       // start.
        Qp p{"negative curvature", 2, 0};
        p.h = diag({0, -1});
        p.c = {1, 0};
        p.bl = {0, -kInf};
        p.bu = {kInf, kInf};
        p.x0 = {0, 0.5};
        const Result r = solve(p);
        EXPECT_EQ(r.code, ZE_UNBOUNDED);
        expect_bound_multipliers(p, r);
    }
    {  // The direction of negative curvature meets x1's bound first; what
       // is left of it is still negative and meets nothing: the bound
       // joined without a look at the multipliers since.
        Qp p{"negative curvature after a bound joined", 2, 0};
        p.h = {1, 1, 1, -1};
        p.c = {0.5, 0.25};
        p.bl = {-1, -kInf};
        p.bu = {1, kInf};
        p.x0 = {0, 0};
        const Result r = solve(p);
        EXPECT_EQ(r.code, ZE_UNBOUNDED);
        expect_bound_multipliers(p, r);
    }
    {  // The iteration limit met after a bound joined: x2 rests on its
       // upper bound with lambda2 = the gradient there (a definite H).
        Qp p{"iteration limit", 3, 0};
        p.h = {2, 1, 0, 1, 2, 0, 0, 0, 1};
        p.c = {1, -3, 1};
        p.bl = {-1, -1, -1};
        p.bu = {1, 1, 1};
        p.x0 = {0, 0, 0};
        p.max_iter = 1;
        const Result r = solve(p);
        EXPECT_EQ(r.code, ZW_TOO_MANY_ITER);
        EXPECT_EQ(r.state[1], 2);
        expect_bound_multipliers(p, r);
    }
    {  // Unbounded along a null vector of H (a random problem of the family
       // below): the run goes far out, where the objective is -1e16 and
       // dinky, which grows with it, passes a slope of 1 for none; a flat
       // direction needs a slope at the rounding level of Hx and c.
        Qp p{"far out along a flat direction", 6, 0};
        p.h = {1.2962776238565061,   -0.46200820353733207, 0.52512787948792816,  -0.17428636627776353,
               -0.69509536427980223, -0.28804212398771761, -0.46200820353733207, 0.61100268170180283,
               -0.11893138412524355, -0.47848637139869682, 0.03267603020496971,  -0.20992807044120165,
               0.52512787948792816,  -0.11893138412524355, 0.38152567495926976,  -0.29428522884514985,
               -0.0758047595106289,  -0.21780934200962468, -0.17428636627776353, -0.47848637139869682,
               -0.29428522884514985, 1.2508312743668113,   0.5486702255053264,   0.10806681433730519,
               -0.69509536427980223, 0.03267603020496971,  -0.0758047595106289,  0.5486702255053264,
               1.2091300937692393,   -0.10037190652723718, -0.28804212398771761, -0.20992807044120165,
               -0.21780934200962468, 0.10806681433730519,  -0.10037190652723718, 0.58564251704489911};
        p.c = {0.53950233987322394, -5.5478338607366782, -0.24233632388953985,
               4.9713673431605079,  3.8048330526903191,  0.95615255627342188};
        p.bl = {-kInf, -kInf, -kInf, -kInf, -kInf, -kInf};
        p.bu = {kInf, kInf, kInf, kInf, 0.64009091418225861, kInf};
        p.x0 = {5.169479722736579, 0, 0, -0.11551539479546946, 0, 0};
        const Result r = solve(p);
        EXPECT_EQ(r.code, ZE_UNBOUNDED);
        expect_bound_multipliers(p, r);
    }
    {  // A flat direction with a falling linear term, across no bound.
        Qp p{"linear descent along a flat direction", 3, 0};
        p.h = diag({0, 2, 0});
        p.c = {2, -2, -1};
        p.bl = {0, -kInf, -kInf};
        p.bu = {kInf, kInf, kInf};
        p.x0 = {0, 0, 0};
        const Result r = solve(p);
        EXPECT_EQ(r.code, ZE_UNBOUNDED);
        expect_bound_multipliers(p, r);
    }
}

// Unbounded below along a direction of zero curvature through rows: H of
// rank 2, five rows, n = 5. The certificate d = (0, -1, 0, 1, -1), checked
// here from the data: H d = 0, c'd = -2, and d keeps every bound and row
// (d1 = d3 = 0 for the boxed variables, d2, d5 <= 0 for their upper bounds;
// A d = (3, -4, 4, 1, -5) against lower bounds on rows 1, 3, 4 and an upper
// one on row 5). The new column of Rz met after the third row leaves lies
// nearly in the span of the two before it (|y|^2 = 38 in Rz's terms), and
// its zero curvature rounded to 9e-13, above the tolerance of a unit
// direction: taken as positive, the unit step of 5e13 to its "minimum" was
// followed by wandering at |x| = 1e15, ending at the iteration limit or as
// a dead point (a weak minimum).
TEST(QpSemidefinite, UnboundedThroughRowsAlongANearlyDependentColumn) {
    Qp p{"unbounded through rows", 5, 5};
    p.h = {9, 15, 9, 21, 6, 15, 74, -27, 49, -25, 9, -27, 45, 9, 36, 21, 49, 9, 53, 4, 6, -25, 36, 4, 29};
    p.c = {3, -2, 2, -2, 2};
    p.a = {-1, 0, 0, 0, -3, 1, 2, 2, 0, 2, 0, -1, 1, 2, -1, -1, 0, 3, -2, -3, 2, 3, -2, -3, -1};
    p.bl = {-5, -kInf, -3, -kInf, -kInf, 9, -kInf, 8, -3, -kInf};
    p.bu = {-4, 2, 3, kInf, -2, kInf, kInf, kInf, kInf, -17};
    p.x0 = {0, 0, 0, 0, 0};
    const Vec d = {0, -1, 0, 1, -1};
    double cd = 0.0;
    for (Integer i = 0; i < 5; ++i) {
        double hd = 0.0;
        for (Integer j = 0; j < 5; ++j) hd += p.h[i * 5 + j] * d[j];
        EXPECT_EQ(hd, 0.0) << "H d in " << i;
        cd += p.c[i] * d[i];
    }
    EXPECT_LT(cd, 0.0);
    for (Integer j = 0; j < 10; ++j) {
        double v = 0.0;
        if (j < 5) {
            v = d[j];
        } else {
            for (Integer k = 0; k < 5; ++k) v += p.a[(j - 5) * 5 + k] * d[k];
        }
        if (p.bl[j] > -kInf) {
            EXPECT_GE(v, 0.0) << "recession of the lower bound " << j;
        }
        if (p.bu[j] < kInf) {
            EXPECT_LE(v, 0.0) << "recession of the upper bound " << j;
        }
    }
    for (const Integer max_iter : {0, 200, 1000, 5000}) {
        SCOPED_TRACE("max_iter " + std::to_string(max_iter));
        p.max_iter = max_iter;
        const Result r = solve(p);
        EXPECT_EQ(r.code, ZE_UNBOUNDED);
        // Where it stops it is feasible.
        for (Integer j = 0; j < 10; ++j) {
            double v = 0.0;
            if (j < 5) {
                v = r.x[j];
            } else {
                for (Integer k = 0; k < 5; ++k) v += p.a[(j - 5) * 5 + k] * r.x[k];
            }
            EXPECT_GE(v, p.bl[j] - 1e-8 * (1.0 + std::fabs(v))) << "feasibility of " << j;
            EXPECT_LE(v, p.bu[j] + 1e-8 * (1.0 + std::fabs(v))) << "feasibility of " << j;
        }
    }
}

// The linear programs' endings that leave without a multiplier scan of
// their own: the multipliers there are those of the working set at the last
// point, not what the factor updates left in their place (a rotation's sine
// of 0.7071 at an upper bound, a stale -2 for the gradient's -1).
TEST(QpSemidefinite, LinearProgramMultipliersAtUnboundedAndIterationLimitEnds) {
    for (const bool by_qp : {false, true}) {
        SCOPED_TRACE(by_qp ? "e04nfc Zor_LP" : "e04mfc");
        auto run = [&](Integer n, Integer nclin, const Vec &a, const Vec &bl, const Vec &bu, const Vec &c,
                       Integer max_iter, Result &r) {
            Options opt;
            if (max_iter > 0) opt.o.max_iter = max_iter;
            ZorError fail = zor::test::quiet_error();
            r.x.assign(static_cast<std::size_t>(n), 0.0);
            if (by_qp) {
                opt.o.prob = Zor_LP;
                e04nfc(n, nclin, a.data(), n, bl.data(), bu.data(), c.data(), nullptr, n, nullptr, r.x.data(),
                       &r.objf, &opt.o, nullptr, &fail);
            } else {
                e04mfc(n, nclin, a.data(), n, bl.data(), bu.data(), c.data(), r.x.data(), &r.objf, &opt.o, nullptr,
                       &fail);
            }
            r.code = fail.code;
            const std::size_t total = static_cast<std::size_t>(n + nclin);
            r.lambda.assign(opt.o.lambda, opt.o.lambda + total);
            r.state.assign(opt.o.state, opt.o.state + total);
        };
        {
            // min -x1 - x2, x >= 0, -1 <= x1 - x2 <= 1: unbounded along (1, 1),
            // which the row does not stop. Its gradient is orthogonal to the
            // costs, so its multiplier, if it is in the working set, is 0.
            Result r;
            run(2, 1, {1, -1}, {0, 0, -1}, {kInf, kInf, 1}, {-1, -1}, 0, r);
            EXPECT_EQ(r.code, ZE_UNBOUNDED);
            for (std::size_t j = 0; j < 3; ++j) {
                EXPECT_TRUE(std::isfinite(r.lambda[j])) << j;
                EXPECT_LE(std::fabs(r.lambda[j]), 1e-15) << j << " state " << r.state[j];
            }
        }
        if (!by_qp) {
            // min -x1 - 2 x2 - 3 x3 on 0 <= x <= 5, x1 + x2 + x3 <= 6,
            // x1 + 2 x2 <= 7, one iteration: x3 moves to its upper bound
            // and x1 stays on its lower one, x2 free. With no row in the
            // working set each bound's multiplier is its cost: -1 at x1's
            // lower bound (a wrong sign: the run was not done), -3 at x3's
            // upper bound.
            Result r;
            run(3, 2, {1, 1, 1, 1, 2, 0}, {0, 0, 0, -kInf, -kInf}, {5, 5, 5, 6, 7}, {-1, -2, -3}, 1, r);
            EXPECT_EQ(r.code, ZW_TOO_MANY_ITER);
            ASSERT_EQ(r.state[0], 1);
            ASSERT_EQ(r.state[2], 2);
            EXPECT_EQ(r.lambda[0], -1.0);
            EXPECT_EQ(r.lambda[1], 0.0);
            EXPECT_EQ(r.lambda[2], -3.0);
            EXPECT_EQ(r.lambda[3], 0.0);
            EXPECT_EQ(r.lambda[4], 0.0);
        }
    }
}

using Rng = zor::test::Rng;

// H = B B' with B n by rank; when flat is given, B'flat = 0, so H flat = 0.
Vec psd(Rng &g, Integer n, Integer rank, const Vec *flat) {
    Vec b(static_cast<std::size_t>(n * rank));
    for (double &v : b) v = g.uniform(-1, 1);
    if (flat != nullptr) {
        double ff = 0.0;
        for (double v : *flat) ff += v * v;
        for (Integer k = 0; k < rank; ++k) {
            double d = 0.0;
            for (Integer i = 0; i < n; ++i) d += (*flat)[i] * b[i * rank + k];
            for (Integer i = 0; i < n; ++i) b[i * rank + k] -= d / ff * (*flat)[i];
        }
    }
    Vec h(static_cast<std::size_t>(n * n));
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j <= i; ++j) {
            double s = 0.0;
            for (Integer k = 0; k < rank; ++k) s += b[i * rank + k] * b[j * rank + k];
            h[i * n + j] = h[j * n + i] = s;
        }
    return h;
}

// Bounds, rows and c from a certificate at a random x*: a bound or row is
// active at x* with a multiplier of its sign (probability `active` each
// side), or inactive with room; a variable with flat[j] != 0 keeps its
// bounds inactive, so x* + t flat is a minimum too for small t.
Qp certified(Rng &g, const std::string &name, Integer n, Integer nclin, Vec h, double active, const Vec *flat) {
    Qp p{name, n, nclin};
    p.h = std::move(h);
    const Integer total = n + nclin;
    Vec xs(static_cast<std::size_t>(n)), lambda(static_cast<std::size_t>(total), 0.0);
    for (double &v : xs) v = g.uniform(-5, 5);
    p.a.resize(static_cast<std::size_t>(nclin * n));
    for (double &v : p.a) v = g.uniform(-1, 1);
    p.bl.resize(static_cast<std::size_t>(total));
    p.bu.resize(static_cast<std::size_t>(total));
    for (Integer j = 0; j < total; ++j) {
        double v = 0.0;
        if (j < n) {
            v = xs[j];
        } else {
            for (Integer k = 0; k < n; ++k) v += p.a[(j - n) * n + k] * xs[k];
        }
        const bool free_var = flat != nullptr && j < n && (*flat)[j] != 0.0;
        const double u = g.uniform(0, 1);
        if (!free_var && u < active) {
            p.bl[j] = v;
            p.bu[j] = g.uniform(0, 1) < 0.5 ? kInf : v + g.uniform(1, 5);
            lambda[j] = g.uniform(0.1, 2);
        } else if (!free_var && u < 2 * active) {
            p.bu[j] = v;
            p.bl[j] = g.uniform(0, 1) < 0.5 ? -kInf : v - g.uniform(1, 5);
            lambda[j] = -g.uniform(0.1, 2);
        } else {
            p.bl[j] = g.uniform(0, 1) < 0.5 ? -kInf : v - g.uniform(0.5, 5);
            p.bu[j] = g.uniform(0, 1) < 0.5 ? kInf : v + g.uniform(0.5, 5);
        }
    }
    p.c.resize(static_cast<std::size_t>(n));
    for (Integer j = 0; j < n; ++j) {
        double s = lambda[j];
        for (Integer k = 0; k < nclin; ++k) s += p.a[k * n + j] * lambda[n + k];
        for (Integer k = 0; k < n; ++k) s -= p.h[j * n + k] * xs[k];
        p.c[j] = s;
    }
    p.fstar = objective(p, xs.data());
    p.x0.resize(static_cast<std::size_t>(n));
    for (double &v : p.x0) v = g.uniform(0, 1) < 0.3 ? 0.0 : g.uniform(-10, 10);
    return p;
}

// A minimum value is known, the minimiser need not be unique: success or
// a dead point at a point of the optimality conditions.
void expect_family_solved(const Qp &p) {
    SCOPED_TRACE(p.name);
    const Result r = solve(p);
    ASSERT_TRUE(r.code == ZE_NOERROR || r.code == ZW_DEAD_POINT) << r.code;
    expect_minimum(p, r);
}

TEST(QpSemidefinite, RandomSemidefiniteWithBoundsOfEveryRank) {
    for (Integer n = 2; n <= 10; ++n)
        for (Integer rank = 0; rank < n; ++rank)
            for (int t = 0; t < 3; ++t) {
                Rng g(static_cast<std::uint64_t>(1000 * n + 10 * rank + t));
                const std::string name = "n " + std::to_string(n) + " rank " + std::to_string(rank) + " #" +
                                         std::to_string(t);
                expect_family_solved(certified(g, name, n, 0, psd(g, n, rank, nullptr), 0.3, nullptr));
            }
}

TEST(QpSemidefinite, RandomSemidefiniteWithGeneralRowsOfEveryRank) {
    for (Integer n = 2; n <= 8; ++n)
        for (Integer rank = 0; rank < n; ++rank)
            for (int t = 0; t < 2; ++t) {
                Rng g(static_cast<std::uint64_t>(50000 + 1000 * n + 10 * rank + t));
                const Integer nclin = g.integer(1, n);
                const std::string name = "n " + std::to_string(n) + " rank " + std::to_string(rank) + " rows " +
                                         std::to_string(nclin) + " #" + std::to_string(t);
                expect_family_solved(certified(g, name, n, nclin, psd(g, n, rank, nullptr), 0.25, nullptr));
            }
}

// A null vector for H: about half its entries random in [-1, 1], the others
// 0, one of them 1.
Vec random_flat(Rng &g, Integer n) {
    Vec flat(static_cast<std::size_t>(n));
    for (double &v : flat) v = g.uniform(0, 1) < 0.5 ? g.uniform(-1, 1) : 0.0;
    flat[static_cast<std::size_t>(g.integer(0, n - 1))] = 1.0;
    return flat;
}

TEST(QpSemidefinite, RandomWeakMinima) {
    for (int t = 0; t < 80; ++t) {
        Rng g(static_cast<std::uint64_t>(90000 + t));
        const Integer n = g.integer(2, 10);
        const Vec flat = random_flat(g, n);
        const Integer rank = g.integer(0, n - 1);
        expect_family_solved(
            certified(g, "weak #" + std::to_string(t), n, 0, psd(g, n, rank, &flat), 0.25, &flat));
    }
}

TEST(QpSemidefinite, RandomUnboundedAlongAFlatDirection) {
    for (int t = 0; t < 100; ++t) {
        Rng g(static_cast<std::uint64_t>(70000 + t));
        const Integer n = g.integer(2, 10);
        const Vec flat = random_flat(g, n);
        Qp p = certified(g, "unbounded #" + std::to_string(t), n, 0, psd(g, n, g.integer(0, n - 1), &flat), 0.25,
                         &flat);
        // c'flat = -|flat|^2: the objective falls linearly along flat, which
        // no bound crosses.
        double cf = 0.0, ff = 0.0;
        for (Integer j = 0; j < n; ++j) cf += p.c[j] * flat[j], ff += flat[j] * flat[j];
        for (Integer j = 0; j < n; ++j) p.c[j] -= (cf / ff + 1.0) * flat[j];
        for (Integer j = 0; j < n; ++j)
            if (flat[j] != 0.0) p.bl[j] = -kInf, p.bu[j] = kInf;
        SCOPED_TRACE(p.name);
        const Result r = solve(p);
        // Never a minimum: unbounded, or the iteration limit met far down
        // the direction (descent that bounds on other variables keep
        // interrupting).
        if (r.code == ZW_TOO_MANY_ITER) {
            EXPECT_LT(objective(p, r.x.data()), p.fstar - 1e6);
        } else {
            EXPECT_EQ(r.code, ZE_UNBOUNDED);
            expect_bound_multipliers(p, r);
        }
    }
}

}  // namespace
