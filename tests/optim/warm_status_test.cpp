// Warm starts of the linear and quadratic solvers whose statuses do not fit
// the bounds: an equality (status 3) of an earlier run whose bounds now
// differ, and a status 1, 2 or 3 that names an infinite bound. Such a
// status is the working-set entry at the bound it puts x on (or none when
// that bound is infinite), so the iteration can release it: the run
// returns the cold start's point and code. Each answer is also judged by
// its optimality conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

constexpr double kInf = zor::test::kInfBound;
using Vec = std::vector<double>;
using States = std::vector<Integer>;

struct Lp {
    Integer n = 0, nclin = 0;
    Vec a, bl, bu, c;
    double h = 0.0;  // H = h I for the quadratic kind
};

struct Result {
    Integer code = -1;
    Vec x, lambda;
    States state;
    double objf = 0.0;
};

enum class Solver { Mf, NfLp, NfQp };

const char *name(Solver s) {
    return s == Solver::Mf ? "e04mfc" : (s == Solver::NfLp ? "e04nfc Zor_LP" : "e04nfc Zor_QP2");
}

// One run from x0, cold (warm empty) or warm from the statuses given.
Result solve(const Lp &p, Solver s, const Vec &x0, const States &warm) {
    zor::test::SolverOptions o;
    ZorError fail = zor::test::quiet_error();
    Result r;
    r.x = x0;
    const std::size_t total = static_cast<std::size_t>(p.n + p.nclin);
    States state = warm;
    if (!warm.empty()) {
        o.o.start = Zor_Warm;
        o.o.state = state.data();
    }
    if (s == Solver::Mf) {
        e04mfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), r.x.data(), &r.objf, &o.o,
               nullptr, &fail);
    } else {
        Vec h(static_cast<std::size_t>(p.n * p.n), 0.0);
        for (Integer j = 0; j < p.n; ++j) h[static_cast<std::size_t>(j * p.n + j)] = p.h;
        o.o.prob = s == Solver::NfLp ? Zor_LP : Zor_QP2;
        e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), h.data(), p.n, nullptr,
               r.x.data(), &r.objf, &o.o, nullptr, &fail);
    }
    r.code = fail.code;
    r.lambda.assign(o.o.lambda, o.o.lambda + total);
    r.state.assign(o.o.state, o.o.state + total);
    if (!warm.empty()) o.o.state = nullptr;  // the caller's array, not released
    return r;
}

// Feasibility, stationarity c + H x = sum of lambda times the constraints'
// gradients, and the signs of the multipliers for their states, to tol of
// the problem's unit sizes.
void expect_optimal(const Lp &p, Solver s, const Result &r, double tol) {
    const bool qp = s == Solver::NfQp;
    const Integer n = p.n;
    for (Integer i = 0; i < n; ++i) {
        double g = p.c[i] + (qp ? p.h * r.x[i] : 0.0) - r.lambda[i];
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
        EXPECT_GE(v, p.bl[j] - 1e-8) << "feasibility of " << j;
        EXPECT_LE(v, p.bu[j] + 1e-8) << "feasibility of " << j;
        const Integer st = r.state[j];
        if (st == 1) {
            EXPECT_GE(r.lambda[j], -tol) << "sign of " << j << " at its lower bound";
        }
        if (st == 2) {
            EXPECT_LE(r.lambda[j], tol) << "sign of " << j << " at its upper bound";
        }
        if (st <= 0) {
            EXPECT_EQ(r.lambda[j], 0.0) << j << " outside the working set";
        }
        if (st == 3) {
            EXPECT_EQ(p.bl[j], p.bu[j]) << "status 3 on " << j << " whose bounds differ";
        }
    }
}

// The crash alone: which status each warm status becomes on the bounds
// given (one variable and one row x1 each time).
TEST(WarmStatus, StatusesThatDoNotFitTheBoundsBecomeTheBoundXIsPutOn) {
    const struct Case {
        const char *what;
        double bl, bu;  // the same for the variable and the row
        Integer given, variable, row;
    } cases[] = {
        {"an equality whose bounds now differ", 0, 2, 3, 2, 1},
        {"an equality with no upper bound", 0, kInf, 3, 0, 1},
        {"an equality with no lower bound", -kInf, 2, 3, 2, 0},
        {"an equality with no bounds", -kInf, kInf, 3, 0, 0},
        {"a lower bound that is infinite", -kInf, 2, 1, 0, 0},
        {"an upper bound that is infinite", 0, kInf, 2, 0, 0},
        // Statuses that fit stay.
        {"an equality", 1, 1, 3, 3, 3},
        {"a finite lower bound", 0, kInf, 1, 1, 1},
        {"a finite upper bound", -kInf, 2, 2, 2, 2},
        {"a lower bound of an equality", 1, 1, 1, 1, 1},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        // n = 2 so that the working set has room for both.
        const double a[2] = {1.0, 0.0};
        const double bl[3] = {t.bl, -kInf, t.bl}, bu[3] = {t.bu, kInf, t.bu};
        const double featol[3] = {1e-8, 1e-8, 1e-8};
        double x[2] = {0.5, 0.5}, ax[1] = {0.0}, xcopy[2], colsum[2];
        Integer state[3] = {t.given, 0, t.given}, kactiv[2] = {0, 0}, kx[2] = {0, 0};
        Integer nactiv = -1, nartif = -1, nfree = -1;
        e04mft(Zor_Warm, FALSE, 1, 3, &nactiv, &nartif, &nfree, 2, 2, state, kactiv, kx, kInf, 0.01, a, ax, bl, bu,
               featol, x, xcopy, colsum, nullptr);
        EXPECT_EQ(state[0], t.variable) << "the variable";
        EXPECT_EQ(state[2], t.row) << "the row";
        EXPECT_EQ(nfree, t.variable > 0 ? 1 : 2);
        EXPECT_EQ(nactiv, t.row > 0 ? 1 : 0);
        if (t.variable == 1) {
            EXPECT_EQ(x[0], t.bl);
        }
        if (t.variable >= 2) {
            EXPECT_EQ(x[0], t.bu);
        }
        if (t.variable == 0) {
            EXPECT_EQ(x[0], 0.5);
        }
    }
}

// min -x1 - 2 x2 (+ 0.05 |x|^2 for the quadratic kind) on [0, 1]^2 with the
// row x1 + x2, optimum (1, 1), value -3 (-2.9): a status from a run where
// the row was the equality x1 + x2 = 1, now relaxed to [0, 2] or with no
// lower bound, and a status 3 on x1, whose bounds differ.
TEST(WarmStatus, AnEqualityOfAnEarlierRunIsReleased) {
    Lp p;
    p.n = 2;
    p.nclin = 1;
    p.a = {1, 1};
    p.bl = {0, 0, 0};
    p.bu = {1, 1, 2};
    p.c = {-1, -2};
    p.h = 0.1;
    for (const Solver s : {Solver::Mf, Solver::NfLp, Solver::NfQp}) {
        SCOPED_TRACE(name(s));
        const double fstar = s == Solver::NfQp ? -2.9 : -3.0;
        const Result cold = solve(p, s, {0, 1}, {});
        ASSERT_EQ(cold.code, ZE_NOERROR);
        EXPECT_NEAR(cold.objf, fstar, 1e-14);
        const struct {
            const char *what;
            double row_lower;
            States state;
        } warm[] = {{"the row an equality, now [0, 2]", 0, {1, 0, 3}},
                    {"the row an equality, now below 2", -kInf, {1, 0, 3}},
                    {"the row at an infinite lower bound", -kInf, {1, 0, 1}},
                    {"x1 an equality, its bounds [0, 1]", 0, {3, 0, 0}}};
        for (const auto &w : warm) {
            SCOPED_TRACE(w.what);
            Lp q = p;
            q.bl[2] = w.row_lower;
            const Result r = solve(q, s, {0, 1}, w.state);
            EXPECT_EQ(r.code, cold.code);
            EXPECT_NEAR(r.x[0], 1.0, 1e-14);
            EXPECT_NEAR(r.x[1], 1.0, 1e-14);
            EXPECT_NEAR(r.objf, fstar, 1e-14);
            expect_optimal(q, s, r, 1e-12);
        }
    }
    // min x1 - 2 x2 on [0, 1]^2, no rows, x1 held at its upper bound as an
    // equality: optimum (0, 1), value -2.
    Lp b;
    b.n = 2;
    b.bl = {0, 0};
    b.bu = {1, 1};
    b.c = {1, -2};
    for (const Solver s : {Solver::Mf, Solver::NfLp}) {
        SCOPED_TRACE(std::string(name(s)) + ", bounds only");
        const Result cold = solve(b, s, {0, 0}, {});
        const Result r = solve(b, s, {0, 0}, {3, 0});
        EXPECT_EQ(r.code, cold.code);
        EXPECT_EQ(r.x[0], 0.0);
        EXPECT_EQ(r.x[1], 1.0);
        EXPECT_EQ(r.objf, -2.0);
        expect_optimal(b, s, r, 1e-14);
    }
}

using Rng = zor::test::Rng;

// Random LPs (n = 10, 5 rows, boxed variables, range rows, costs in
// [-1, 1]) with one warm status on a random constraint whose bounds
// differ: 3 or a status naming an infinite bound gives the cold start's
// point and code, and a status that fits the bounds too.
TEST(WarmStatus, OneUnfitStatusInRandomLinearPrograms) {
    for (int t = 0; t < 30; ++t) {
        Rng g(static_cast<std::uint64_t>(4242 + t));
        Lp p;
        p.n = 10;
        p.nclin = 5;
        p.a.resize(50);
        for (double &v : p.a) v = g.uniform(-1, 1);
        p.c.resize(10);
        for (double &v : p.c) v = g.uniform(-1, 1);
        for (Integer j = 0; j < 10; ++j) {
            p.bl.push_back(g.uniform(-3, 0));
            p.bu.push_back(g.uniform(0.5, 3));
        }
        for (Integer i = 0; i < 5; ++i) {
            // Rows with one side infinite now and then, all met at x = 0.
            p.bl.push_back(g.uniform(0, 1) < 0.3 ? -kInf : g.uniform(-2, -0.1));
            p.bu.push_back(g.uniform(0, 1) < 0.3 ? kInf : g.uniform(0.1, 2));
        }
        const Integer j = g.integer(0, 14);
        const Vec x0(10, 0.0);
        for (const Solver s : {Solver::Mf, Solver::NfLp}) {
            const Result cold = solve(p, s, x0, {});
            ASSERT_EQ(cold.code, ZE_NOERROR) << "#" << t << " " << name(s);
            for (const Integer given : {1, 2, 3}) {
                SCOPED_TRACE("#" + std::to_string(t) + " " + name(s) + ": status " + std::to_string(given) +
                             " on constraint " + std::to_string(j));
                States warm(15, 0);
                warm[static_cast<std::size_t>(j)] = given;
                const Result r = solve(p, s, x0, warm);
                EXPECT_EQ(r.code, cold.code);
                for (Integer k = 0; k < 10; ++k) EXPECT_NEAR(r.x[k], cold.x[k], 1e-12) << "x" << k;
                EXPECT_NEAR(r.objf, cold.objf, 1e-12);
                expect_optimal(p, s, r, 1e-12);
            }
        }
    }
}

}  // namespace
