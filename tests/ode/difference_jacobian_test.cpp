// The adaptive difference Jacobian of the boundary-value solvers, driven by
// reverse communication as its callers drive it: analytic Jacobians of
// smooth functions (full and sparse patterns, with the column grouping),
// forward differences without adaptation, the growth of the increment when
// the forward and backward quotients agree, the typical size taken from
// typx[1], the bound of 60 sweeps, two groupings used in turn, and the
// refused calls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "support/worst.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Fn = std::function<void(const std::vector<double> &x, double *f)>;

// A function with its sparsity pattern (1-based row numbers and pointers).
struct Problem {
    Integer m, n;
    std::vector<Integer> indrow, jpntr;
    Fn F;
    std::set<Integer> rows(Integer j) const {
        return {indrow.begin() + (jpntr[j - 1] - 1), indrow.begin() + (jpntr[j] - 1)};
    }
};

// The full m x n pattern, column after column.
Problem full(Integer m, Integer n, Fn F) {
    Problem p{m, n, {}, {}, std::move(F)};
    for (Integer j = 0; j < n; ++j) {
        p.jpntr.push_back(j * m + 1);
        for (Integer i = 1; i <= m; ++i) p.indrow.push_back(i);
    }
    p.jpntr.push_back(n * m + 1);
    return p;
}

// What the caller keeps across evaluations, and what one evaluation did.
struct Caller {
    std::vector<double> h, x, typx, fjac, w, errf;
    std::vector<Integer> ngrp;
    Integer adapt = 1;
    double u = x02ajc();
    Integer info = -1;
    int evaluations = 0;
    std::vector<Integer> requests;  // the states returned, in order

    Caller(const Problem &p, std::vector<double> x0, double h0, std::vector<double> typ)
        : h(p.n, h0), x(std::move(x0)), typx(std::move(typ)), fjac(p.indrow.size(), kNaN),
          w(p.m + p.n, kNaN), errf(p.n, kNaN), ngrp(2 * p.n + 1, -9) {
        ngrp[0] = 0;
    }

    // One evaluation from state 1 to state 0. At every request it checks
    // that x moved only in the columns of one group (patterns pairwise
    // disjoint, none empty), by +h on state 2 and -h on state 3.
    void evaluate(const Problem &p) {
        std::vector<double> f0(p.m);
        p.F(x, f0.data());
        const std::vector<double> base = x;
        Integer state = 1;
        for (int guard = 0; guard < 1000; ++guard) {
            d02rar(p.m, p.n, p.indrow.data(), static_cast<Integer>(p.indrow.size()), const_cast<Integer *>(p.jpntr.data()),
                   p.n + 1, h.data(), x.data(), f0.data(), typx.data(), 10.0, 100.0, 1000.0, &u, &u, &adapt,
                   fjac.data(), ngrp.data(), 2 * p.n + 1, w.data(), p.m + p.n, errf.data(), &state, &info);
            if (state == 0) break;
            requests.push_back(state);
            std::set<Integer> taken;
            for (Integer j = 1; j <= p.n; ++j) {
                if (x[j - 1] == base[j - 1]) continue;
                const std::set<Integer> r = p.rows(j);
                EXPECT_FALSE(r.empty()) << "column " << j << " has no pattern entries";
                for (const Integer i : r) EXPECT_TRUE(taken.insert(i).second) << "row " << i << " shared";
                const double expect = state == 2 ? base[j - 1] + h[j - 1] : base[j - 1] - h[j - 1];
                EXPECT_EQ(x[j - 1], expect) << "column " << j;
            }
            p.F(x, w.data());
            ++evaluations;
        }
        EXPECT_EQ(state, 0);
        EXPECT_EQ(x, base);  // restored exactly
        for (const Integer v : p.jpntr) EXPECT_GT(v, 0);
    }

    // Entry (i, j) of the estimate on a full m-row pattern.
    double J(Integer m, Integer i, Integer j) const { return fjac[(j - 1) * m + (i - 1)]; }
};

// A smooth function of three variables and its Jacobian.
void smooth(const std::vector<double> &x, double *f) {
    f[0] = std::sin(x[0]) * x[1] + std::exp(x[2]);
    f[1] = x[0] * x[0] * x[2] - std::cos(x[1]);
    f[2] = std::log(1.0 + x[0] * x[0] + x[1] * x[1]) + x[2] * x[2] * x[2];
}

double smooth_jac(const std::vector<double> &x, int i, int j) {
    const double s = 1.0 + x[0] * x[0] + x[1] * x[1];
    const double J[3][3] = {{std::cos(x[0]) * x[1], std::sin(x[0]), std::exp(x[2])},
                            {2.0 * x[0] * x[2], std::sin(x[1]), x[0] * x[0]},
                            {2.0 * x[0] / s, 2.0 * x[1] / s, 3.0 * x[2] * x[2]}};
    return J[i - 1][j - 1];
}

TEST(DifferenceJacobian, SmoothFunctionFullPattern) {
    const Problem p = full(3, 3, smooth);
    for (const std::vector<double> &x0 : {std::vector<double>{0.7, -1.3, 0.4}, std::vector<double>{12.0, 0.01, -2.5}}) {
        Caller c(p, x0, std::sqrt(x02ajc()), {1.0, 1.0, 1.0});
        double f[3];
        smooth(x0, f);
        for (int round = 0; round < 2; ++round) {
            c.evaluations = 0;
            c.evaluate(p);
            ASSERT_EQ(c.info, 0);
            double worst = 0.0;
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    const double exact = smooth_jac(x0, i, j);
                    // Rounding in F limits the entries of row i to a few
                    // units of u |F_i| / h: measure against the row's size.
                    const double size = std::max({1.0, std::fabs(f[i - 1]), std::fabs(exact)});
                    worst = zor::test::worst(worst, std::fabs(c.J(3, i, j) - exact) / size);
                }
            }
            EXPECT_LT(worst, 1e-9) << "round " << round;
        
            EXPECT_EQ(c.w[0], c.evaluations);
            EXPECT_EQ(c.w[1], 3.0);
            // Every sweep differences each group forwards then backwards.
            EXPECT_EQ(c.evaluations % 2, 0);
            EXPECT_GE(c.evaluations, 6);
            for (const double hj : c.h) EXPECT_GT(hj, 0.0);
        }
        // One column per group, in column order.
        EXPECT_EQ(std::vector<Integer>(c.ngrp.begin(), c.ngrp.end()), (std::vector<Integer>{1, 2, 3, 4, 1, 2, 3}));
    }
}

// A tridiagonal function of five variables plus a sixth that no function
// involves: three groups, and the sixth variable is never perturbed.
TEST(DifferenceJacobian, SparsePatternIsGroupedGreedily) {
    Problem p{5, 6, {}, {}, [](const std::vector<double> &x, double *f) {
                  for (int i = 0; i < 5; ++i) {
                      f[i] = x[i] * x[i];
                      if (i > 0) f[i] += x[i - 1] * x[i];
                      if (i < 4) f[i] += std::sin(x[i + 1]);
                  }
              }};
    for (Integer j = 1; j <= 5; ++j) {
        p.jpntr.push_back(static_cast<Integer>(p.indrow.size()) + 1);
        for (Integer i = j - 1; i <= j + 1; ++i) {
            if (i >= 1 && i <= 5) p.indrow.push_back(i);
        }
    }
    p.jpntr.push_back(static_cast<Integer>(p.indrow.size()) + 1);  // column 6: empty
    p.jpntr.push_back(static_cast<Integer>(p.indrow.size()) + 1);
    const std::vector<double> x0 = {0.3, -0.8, 1.1, 0.5, -1.7, 2.0};
    Caller c(p, x0, 1e-7, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
    c.evaluate(p);
    ASSERT_EQ(c.info, 0);
    EXPECT_EQ(c.w[1], 3.0);
    // Group starts 1, 3, 5 (and 6 after the last), the rest cleared; list
    // columns 1, 4 | 2, 5 | 3; the last list position is never written.
    EXPECT_EQ(c.ngrp, (std::vector<Integer>{1, 3, 5, 6, 0, 0, 0, 1, 4, 2, 5, 3, -9}));
    Integer k = 0;
    for (Integer j = 1; j <= 5; ++j) {
        for (const Integer i : p.rows(j)) {
            double exact = 0.0;
            if (i == j) exact = 2.0 * x0[i - 1] + (i > 1 ? x0[i - 2] : 0.0);
            if (i == j + 1) exact = x0[i - 1];
            if (i == j - 1) exact = std::cos(x0[j - 1]);
            EXPECT_NEAR(c.fjac[k], exact, 1e-9 * std::max(1.0, std::fabs(exact))) << i << "," << j;
            ++k;
        }
    }
    // An empty column is never perturbed, yet its increment is adapted like
    // that of a column whose quotients agree: it settles at the typical size.
    EXPECT_EQ(c.h[5], 1.0);
}

// Without adaptation: one forward difference per group with h as passed;
// a column whose increment is not positive is not evaluated.
TEST(DifferenceJacobian, ForwardDifferencesWithoutAdaptation) {
    const Problem p = full(3, 3, smooth);
    const std::vector<double> x0 = {0.7, -1.3, 0.4};
    Caller c(p, x0, 0.0, {1.0, 1.0, 1.0});
    c.h = {1e-6, -2e-6, 3e-6};
    c.adapt = 0;
    std::fill(c.fjac.begin(), c.fjac.end(), 99.0);
    c.evaluate(p);
    ASSERT_EQ(c.info, 0);
    EXPECT_EQ(c.evaluations, 2);
    EXPECT_EQ(c.requests, (std::vector<Integer>{2, 2}));
    EXPECT_EQ(c.w[0], 2.0);
    EXPECT_EQ(c.w[1], 3.0);
    double f0[3], f1[3];
    smooth(x0, f0);
    for (const int j : {1, 3}) {
        std::vector<double> xp = x0;
        const double hj = j == 1 ? 1e-6 : 3e-6;
        xp[j - 1] = xp[j - 1] + hj;
        smooth(xp, f1);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(c.J(3, i, j), (f1[i - 1] - f0[i - 1]) / hj);
    }
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(c.J(3, i, 2), 99.0);
    EXPECT_EQ(c.h, (std::vector<double>{1e-6, 2e-6, 3e-6}));
}

// F linear and exact in floating point at x = 0: the forward and backward
// quotients agree, the ratio is 1.0 (below bl), and the increment grows
// tenfold per sweep until it reaches the typical size, where it settles.
TEST(DifferenceJacobian, AgreeingQuotientsGrowTheIncrementToTheTypicalSize) {
    struct Case {
        std::vector<double> typx;
        double typ;
    };
    // Two variables in one group (disjoint rows); typx[1] <= 0 gives every
    // column -typx[1] (typx[2] must not be read).
    const Problem p{2, 2, {1, 2}, {1, 2, 3}, [](const std::vector<double> &x, double *f) {
                        f[0] = 2.0 * x[0];
                        f[1] = 4.0 * x[1];
                    }};
    for (const Case &cs : {Case{{1.0, 1.0}, 1.0}, Case{{-0.5, 1e300}, 0.5}}) {
        Caller c(p, {0.0, 0.0}, 1e-8, cs.typx);
        c.evaluate(p);
        ASSERT_EQ(c.info, 0);
        EXPECT_EQ(c.w[1], 1.0);
        // 1e-8 reaches the typical size in eight sweeps; the ninth finds it
        // unchanged and accepts: two evaluations per sweep.
        EXPECT_EQ(c.evaluations, 18);
        EXPECT_EQ(c.h, (std::vector<double>{cs.typ, cs.typ}));
        EXPECT_EQ(c.fjac, (std::vector<double>{2.0, 4.0}));
        EXPECT_EQ(c.errf, (std::vector<double>{1.0, 1.0}));
    }
}

TEST(DifferenceJacobian, AtMostSixtySweeps) {
    // A typical size far below the rounding level of x: the bounded
    // increment is one unit in the last place of x, the first sweep's
    // quotients agree, and the grown increment min(10 h, typ) rounds to 0.
    // From then on the column is never evaluated and never settles (its
    // change test compares 0 with 0); only the bound on the sweeps ends the
    // evaluation.
    const Problem p{1, 1, {1}, {1, 2}, [](const std::vector<double> &x, double *f) { f[0] = 2.0 * x[0]; }};
    Caller c(p, {1.0}, 1e-8, {1e-20});
    c.evaluate(p);
    ASSERT_EQ(c.info, 0);
    EXPECT_EQ(c.evaluations, 2);
    EXPECT_EQ(c.w[0], 2.0);
    EXPECT_EQ(c.h[0], 0.0);
    EXPECT_EQ(c.fjac[0], 2.0);
}

// The Newton layer differences n columns with one grouping while the
// continuation differences one column with another; each evaluation must
// use the number of groups of the grouping it is given.
TEST(DifferenceJacobian, TwoGroupingsInTurnGiveFullJacobians) {
    const Problem big = full(3, 3, smooth);
    const Problem one = full(3, 1, [](const std::vector<double> &e, double *f) {
        f[0] = std::sin(e[0]);
        f[1] = e[0] * e[0];
        f[2] = std::exp(2.0 * e[0]);
    });
    const std::vector<double> x0 = {0.7, -1.3, 0.4};
    Caller cb(big, x0, std::sqrt(x02ajc()), {1.0, 1.0, 1.0});
    Caller co(one, {0.3}, std::sqrt(x02ajc()), {1.0});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::fill(cb.fjac.begin(), cb.fjac.end(), kNaN);
        cb.evaluate(big);
        ASSERT_EQ(cb.info, 0);
        EXPECT_EQ(cb.w[1], 3.0);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) EXPECT_NEAR(cb.J(3, i, j), smooth_jac(x0, i, j), 1e-8) << i << "," << j;
        }
        std::fill(co.fjac.begin(), co.fjac.end(), kNaN);
        co.evaluate(one);
        ASSERT_EQ(co.info, 0);
        EXPECT_EQ(co.w[1], 1.0);
        EXPECT_NEAR(co.fjac[0], std::cos(0.3), 1e-8);
        EXPECT_NEAR(co.fjac[1], 0.6, 1e-8);
        EXPECT_NEAR(co.fjac[2], 2.0 * std::exp(0.6), 1e-8);
    }
}

// Refused calls: state 0 with info 1 (lengths, m or n, the state) or 2 (the
// pattern, a reused grouping), and nothing else changed.
TEST(DifferenceJacobian, RefusedCallsChangeNothing) {
    struct Case {
        const char *what;
        Integer m, n, lenrow, lenjp, lenng, lenw, state;
        std::vector<Integer> indrow, jpntr, ngrp;
        Integer info;
    };
    const std::vector<Integer> rows = {1, 2, 1, 2};
    const std::vector<Integer> ptr = {1, 3, 5};
    const std::vector<Integer> fresh = {0, 0, 0, 0, 0};
    const std::vector<Case> cases = {
        {"lenrow", 2, 2, 0, 3, 5, 4, 1, rows, ptr, fresh, 1},
        {"lenjp", 2, 2, 4, 2, 5, 4, 1, rows, ptr, fresh, 1},
        {"lenng", 2, 2, 4, 3, 4, 4, 1, rows, ptr, fresh, 1},
        {"lenw", 2, 2, 4, 3, 5, 3, 1, rows, ptr, fresh, 1},
        {"m", 0, 2, 4, 3, 5, 4, 1, rows, ptr, fresh, 1},
        {"n", 2, 0, 4, 3, 5, 4, 1, rows, ptr, fresh, 1},
        {"state 0", 2, 2, 4, 3, 5, 4, 0, rows, ptr, fresh, 1},
        {"state 4", 2, 2, 4, 3, 5, 4, 4, rows, ptr, fresh, 1},
        {"state 2, nothing in progress", 2, 2, 4, 3, 5, 4, 2, rows, ptr, fresh, 1},
        {"state 3, nothing in progress", 2, 2, 4, 3, 5, 4, 3, rows, ptr, fresh, 1},
        {"pointer decreasing", 2, 2, 4, 3, 5, 4, 1, rows, {3, 1, 5}, fresh, 2},
        {"first pointer 0", 2, 2, 4, 3, 5, 4, 1, rows, {0, 3, 5}, fresh, 2},
        {"last pointer beyond lenrow", 2, 2, 4, 3, 5, 4, 1, rows, {1, 3, 6}, fresh, 2},
        {"last pointer below the one before", 2, 2, 4, 3, 5, 4, 1, rows, {1, 7, 3}, fresh, 2},
        {"row 0", 2, 2, 4, 3, 5, 4, 1, {1, 2, 0, 2}, ptr, fresh, 2},
        {"row beyond m", 2, 2, 4, 3, 5, 4, 1, {1, 2, 3, 2}, ptr, fresh, 2},
        {"grouping names column 3", 2, 2, 4, 3, 5, 4, 1, rows, ptr, {1, 2, 3, 1, 3}, 2},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        std::vector<Integer> indrow = cs.indrow, jpntr = cs.jpntr, ngrp = cs.ngrp;
        std::vector<double> h = {1e-3, 2e-3}, x = {1.0, 2.0}, f0 = {3.0, 4.0}, typx = {1.0, 1.0};
        std::vector<double> fjac = {5.0, 6.0, 7.0, 8.0}, w = {9.0, 10.0, 11.0, 12.0}, errf = {13.0, 14.0};
        const auto h0 = h, x0 = x, fjac0 = fjac, w0 = w, errf0 = errf;
        const auto jpntr0 = jpntr, ngrp0 = ngrp;
        double u = x02ajc();
        Integer adapt = 1, state = cs.state, info = -1;
        d02rar(cs.m, cs.n, indrow.data(), cs.lenrow, jpntr.data(), cs.lenjp, h.data(), x.data(), f0.data(),
               typx.data(), 10.0, 100.0, 1000.0, &u, &u, &adapt, fjac.data(), ngrp.data(), cs.lenng, w.data(),
               cs.lenw, errf.data(), &state, &info);
        EXPECT_EQ(state, 0);
        EXPECT_EQ(info, cs.info);
        EXPECT_EQ(h, h0);
        EXPECT_EQ(x, x0);
        EXPECT_EQ(fjac, fjac0);
        EXPECT_EQ(w, w0);
        EXPECT_EQ(errf, errf0);
        EXPECT_EQ(jpntr, jpntr0);
        EXPECT_EQ(ngrp, ngrp0);
    }
}

}  // namespace
