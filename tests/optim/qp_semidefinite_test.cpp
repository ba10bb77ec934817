// The quadratic programming solver on positive semidefinite Hessians: flat
// directions stopped by a bound, and dead points with a multiplier of the
// wrong sign. Every answer is judged here from the optimality
// conditions and closed forms: random problems are built from an exact
// optimality certificate (x*, an active set, multipliers of the right
// sign, c = A'lambda - H x*), so their minimum value is known; a convex
// problem has no other minima.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
    double fstar = 0.0;  // the minimum value
    Vec xstar;           // the minimiser when it is unique, else empty
    Integer max_iter = 0;  // taken when positive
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
           p.kind == Zor_QP1 ? nullptr : c.data(), p.h.data(), p.n, nullptr, r.x.data(), &r.objf, &opt.o,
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

}  // namespace
