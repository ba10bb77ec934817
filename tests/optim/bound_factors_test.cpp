// The packed factor arithmetic of the minimisers under simple bounds.
//
// Every update is checked by an identity: the matrix L D L' rebuilt from the
// packed factors after the update equals the updated matrix formed directly
// from the matrix before it (B + a z z', B - z z', the BFGS formula, B less
// a row and a column, a selection of rows and columns).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "zorvane/e04.h"
#include "zorvane/f04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

// Strict lower triangle of L by rows: L(r, c), both from 1, at
// (r - 1)(r - 2)/2 + c - 1 from 0.
std::size_t at(int r, int c) { return static_cast<std::size_t>((r - 1) * (r - 2) / 2 + c - 1); }

struct Factors {
    int k;
    Vec d, l;  // l has room for max(1, k(k - 1)/2)
};

// A well-conditioned factorisation of order k with every L element set.
Factors make_factors(int k, double seed = 0.0) {
    Factors f{k, Vec(std::max(k, 1)), Vec(std::max(1, k * (k - 1) / 2), 0.0)};
    for (int i = 1; i <= k; ++i) {
        f.d[i - 1] = 0.5 + 0.75 * i + 0.1 * std::sin(i + seed);
        for (int c = 1; c < i; ++c) f.l[at(i, c)] = 0.4 * std::sin(1.7 * i - 0.9 * c + seed);
    }
    return f;
}

// B = L D L', dense and row-major.
Vec product(int k, const Vec &d, const Vec &l) {
    auto L = [&](int r, int c) { return r == c ? 1.0 : (r > c ? l[at(r, c)] : 0.0); };
    Vec b(static_cast<std::size_t>(k) * k, 0.0);
    for (int i = 1; i <= k; ++i)
        for (int j = 1; j <= k; ++j) {
            double s = 0.0;
            for (int m = 1; m <= std::min(i, j); ++m) s += L(i, m) * d[m - 1] * L(j, m);
            b[(i - 1) * k + (j - 1)] = s;
        }
    return b;
}

Vec product(const Factors &f) { return product(f.k, f.d, f.l); }

void expect_matrix_near(const Vec &got, const Vec &want, double rel = 1e-12) {
    ASSERT_EQ(got.size(), want.size());
    double scale = 0.0;
    for (double w : want) scale = std::max(scale, std::fabs(w));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], rel * scale) << "element " << i;
}

Vec rank_one(const Vec &b, int k, double a, const Vec &z) {
    Vec r = b;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) r[i * k + j] += a * z[i] * z[j];
    return r;
}

Vec some_vector(int k, double phase) {
    Vec z(k);
    for (int i = 0; i < k; ++i) z[i] = std::cos(0.8 * i + phase) + 0.2;
    return z;
}

// ---- rank-one update ----

struct UpdateCase {
    int k;
    double alpha, zscale;
};

TEST(BoundFactors, RankOneUpdateMatchesDirectSum) {
    // Small updates take the second form of the column step (gamma >= 0.25),
    // large ones the first; alpha < 0 with room to stay positive definite.
    const UpdateCase cases[] = {{1, 1.0, 1.0},  {2, 1.0, 1.0},   {4, 0.3, 1.0},  {5, 1.0, 10.0},
                                {6, 2.5, 30.0}, {5, -0.05, 1.0}, {7, 1.0, 0.01}, {3, 0.7, 100.0}};
    for (const auto &c : cases) {
        Factors f = make_factors(c.k, c.k);
        const Vec before = product(f);
        Vec z = some_vector(c.k, 0.3 * c.k);
        for (double &e : z) e *= c.zscale;
        const Vec want = rank_one(before, c.k, c.alpha, z);
        Integer fail = -1;
        e04kbr(c.k, c.alpha, z.data(), f.d.data(), f.l.data(), &fail);
        EXPECT_EQ(fail, 0) << "k " << c.k;
        expect_matrix_near(product(f), want);
    }
}

TEST(BoundFactors, RankOneUpdateFailsWhenThePivotIsNotPositive) {
    Factors f = make_factors(3);
    // alpha z z' with z = e_1 and alpha = -d_1 - 1 makes the first pivot -1.
    Vec z{1.0, 0.0, 0.0};
    Integer fail = 0;
    e04kbr(3, -f.d[0] - 1.0, z.data(), f.d.data(), f.l.data(), &fail);
    EXPECT_EQ(fail, 1);
    EXPECT_DOUBLE_EQ(f.d[0], -1.0);  // left partly updated
    // A pivot below 1 whose ratio to the old one would overflow.
    Vec d{1e300}, l{0.0}, z1{1.0};
    e04kbr(1, -1e300 + 1e-20, z1.data(), d.data(), l.data(), &fail);
    EXPECT_EQ(fail, 1);
}

// ---- rank-one downdate ----

TEST(BoundFactors, DowndateMatchesDirectDifference) {
    for (int k : {1, 2, 3, 6}) {
        Factors f = make_factors(k, 0.5 * k);
        const Vec b = product(f);
        // z scaled so that z' B^-1 z = 0.36: B - z z' stays positive definite.
        Vec z = some_vector(k, 1.1 * k), bz(k);
        f04aqc(k, f.l.data(), f.d.data(), z.data(), bz.data());
        double q = 0.0;
        for (int i = 0; i < k; ++i) q += z[i] * bz[i];
        for (double &e : z) e *= 0.6 / std::sqrt(q);
        const Vec want = rank_one(b, k, -1.0, z);
        Vec w(k);
        e04kbq(k, z.data(), f.d.data(), f.l.data(), w.data());
        expect_matrix_near(product(f), want, 1e-11);
    }
}

TEST(BoundFactors, DowndateStaysPositiveDefiniteWhenItCannot) {
    // z' B^-1 z = 1 and = 4: B - z z' is singular or indefinite, yet every new
    // pivot is positive and finite.
    for (double factor : {1.0, 2.0}) {
        Factors f = make_factors(4, 2.0);
        Vec z = some_vector(4, 0.7), bz(4), w(4);
        f04aqc(4, f.l.data(), f.d.data(), z.data(), bz.data());
        double q = 0.0;
        for (int i = 0; i < 4; ++i) q += z[i] * bz[i];
        for (double &e : z) e *= factor / std::sqrt(q);
        e04kbq(4, z.data(), f.d.data(), f.l.data(), w.data());
        for (double d : f.d) {
            EXPECT_GT(d, 0.0);
            EXPECT_TRUE(std::isfinite(d));
        }
    }
}

// ---- BFGS update ----

struct BfgsSetup {
    Factors f;
    Vec g_old, g_new, a;
    double gp_old, gp_new;
};

BfgsSetup bfgs_setup(int k, double shift) {
    BfgsSetup s{make_factors(k, 1.3), some_vector(k, 0.2), some_vector(k, 2.1), Vec(k), 0.0, 0.0};
    for (double &e : s.g_new) e *= shift;
    f04aqc(k, s.f.l.data(), s.f.d.data(), s.g_old.data(), s.a.data());  // B a = g_old, p = -a
    for (int i = 0; i < k; ++i) {
        s.gp_old -= s.g_old[i] * s.a[i];
        s.gp_new -= s.g_new[i] * s.a[i];
    }
    return s;
}

TEST(BoundFactors, BfgsUpdateMatchesTheFormula) {
    for (int k : {1, 2, 5}) {
        const double alpha = 0.8;
        BfgsSetup s = bfgs_setup(k, 0.1);
        const double ys = alpha * (s.gp_new - s.gp_old);
        ASSERT_GT(ys, 0.0);
        const Vec b = product(s.f);
        Vec y(k);
        for (int i = 0; i < k; ++i) y[i] = s.g_new[i] - s.g_old[i];
        Vec want = rank_one(b, k, 1.0 / ys, y);
        want = rank_one(want, k, -1.0 / std::fabs(s.gp_old), s.g_old);
        Vec wy(k), wu(k);
        Integer flag = 7;
        e04kby(k, alpha, s.gp_old, s.g_old.data(), s.gp_new, s.g_new.data(), wy.data(), wu.data(),
               s.f.d.data(), s.f.l.data(), &flag);
        EXPECT_EQ(flag, 1);
        expect_matrix_near(product(s.f), want, 1e-11);
        // The secant condition B_new s = y with s = -alpha a.
        const Vec bn = product(s.f);
        for (int i = 0; i < k; ++i) {
            double bs = 0.0;
            for (int j = 0; j < k; ++j) bs += bn[i * k + j] * (-alpha * s.a[j]);
            EXPECT_NEAR(bs, y[i], 1e-11 * (1.0 + std::fabs(y[i])));
        }
    }
}

TEST(BoundFactors, BfgsUpdateFlags) {
    const int k = 3;
    const double tiny = 1e-310;  // below 1/largest: no quotient by its root means anything
    // Steps that give no update: y's <= 0 (curvature the wrong way), y's or
    // |g_old'p| below 1/largest (a step along a variable since fixed leaves
    // g_old'p = -0). Flag 0 and the factors kept bit for bit, so that the
    // iteration goes on with them.
    struct Case {
        const char *what;
        double alpha, gp_old, gp_new;
        double g_scale;  // multiplies g_new - g_old
        Integer flag;
    } cases[] = {
        {"y's <= 0", 1.0, -1.0, -1.0, 1.0, 0},
        {"y's NaN", 1.0, -1.0, std::nan(""), 1.0, 0},
        {"y's below 1/largest", tiny, -1.0, 0.0, 1.0, 0},
        {"g_old'p below 1/largest", 1.0, -tiny, 1.0, 1.0, 0},
        {"g_old'p = -0", 1.0, -0.0, 2.5e-15, 1.0, 0},
        {"g_old'p = +0", 1.0, 0.0, 1.0, 1.0, 0},
        // y'y/y's past the largest real: the factors could not hold the
        // update. -1 before anything changes.
        {"y y'/y's overflows", 1.0, -1.0, 1e-300, 1e160, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BfgsSetup s = bfgs_setup(k, 0.1);
        for (int i = 0; i < k; ++i) s.g_new[i] = s.g_old[i] + c.g_scale * (s.g_new[i] - s.g_old[i]);
        const Vec d0 = s.f.d, l0 = s.f.l;
        Vec wy(k), wu(k);
        Integer flag = 7;
        e04kby(k, c.alpha, c.gp_old, s.g_old.data(), c.gp_new, s.g_new.data(), wy.data(), wu.data(),
               s.f.d.data(), s.f.l.data(), &flag);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(s.f.d, d0);
        EXPECT_EQ(s.f.l, l0);
    }
}

// ---- the diagonal ----

TEST(BoundFactors, ConditioningBringsTheRatioToTheLimit) {
    Vec d{1.0, 1e-6, 50.0, 1e4};
    Integer k = 4;
    double ratio = 0.0;
    e04kbz(k, 1e4, d.data(), &ratio);
    EXPECT_DOUBLE_EQ(ratio, 1e10);  // as measured before
    EXPECT_EQ(d[0], 1.0);
    const double now = *std::max_element(d.begin(), d.end()) / *std::min_element(d.begin(), d.end());
    EXPECT_NEAR(now, 1e4, 1e-8 * 1e4);
    // Equal elements, or one element: nothing changes, ratio 1.
    Vec e{3.0, 3.0, 3.0}, one{7.0};
    e04kbz(3, 1.0, e.data(), &ratio);
    EXPECT_EQ(ratio, 1.0);
    EXPECT_EQ(e, (Vec{3.0, 3.0, 3.0}));
    e04kbz(1, 2.0, one.data(), &ratio);
    EXPECT_EQ(ratio, 1.0);
    EXPECT_EQ(one[0], 7.0);
}

TEST(BoundFactors, DiagonalCheck) {
    const double eps = x02ajc();
    const double limit2 = 0.01 / (eps * std::sqrt(2.0));
    struct Case {
        Vec d;
        double limit;
        Integer fail;
        double ratio;
    };
    const Case cases[] = {
        {{0.5 * eps}, limit2, 1, 1.0},        // first element below eps, k = 1
        {{4.0}, limit2, 0, 1.0},              // k = 1
        {{2.0, 1e30}, limit2, 0, 5e29},       // smallest above 1: passes
        {{0.5, 1e20}, limit2, 1, 1.0},        // smallest at most 1 and ratio beyond
        {{1.0, 0.5 * eps}, limit2, 1, 1.0},   // a later element below eps
        {{3.0, 1.5, 6.0}, limit2, 0, 4.0},    // dmax/dmin
        {{1.0, std::nan("")}, limit2, 1, 1.0},  // NaN fails
        {{std::nan(""), 1.0}, limit2, 1, 1.0},
    };
    for (const auto &c : cases) {
        Integer fail = -1;
        double ratio = -1.0;
        e04lbw(c.d.data(), static_cast<Integer>(c.d.size()), c.limit, &fail, &ratio);
        EXPECT_EQ(fail, c.fail) << c.d[0] << " " << c.d.back();
        EXPECT_DOUBLE_EQ(ratio, c.ratio);
    }
}

// ---- deleting a position ----

TEST(BoundFactors, DeletionLeavesTheMatrixWithoutThatRowAndColumn) {
    for (int order : {2, 3, 5}) {
        for (int k = 1; k <= order; ++k) {
            Factors f = make_factors(order, 0.1 * k);
            const Vec b = product(f);
            const int m = order - 1;
            Vec want;
            for (int i = 0; i < order; ++i)
                for (int j = 0; j < order; ++j)
                    if (i != k - 1 && j != k - 1) want.push_back(b[i * order + j]);
            Vec w(order, -9.0);
            Integer lhl = -1, fail = -1;
            const Vec d_before = f.d, l_before = f.l;
            e04jbu(m, k, f.l.data(), f.d.data(), &lhl, w.data(), &fail);
            EXPECT_EQ(fail, 0);
            EXPECT_EQ(lhl, std::max(1, m * (m - 1) / 2));
            expect_matrix_near(product(m, f.d, f.l), want);
            // The tail beyond order m is cleared.
            EXPECT_EQ(f.d[m], 0.0);
            for (int c = 1; c <= m; ++c) EXPECT_EQ(f.l[at(m + 1, c)], 0.0);
            if (k == order) {
                // The last position: nothing but the tail changes.
                for (int i = 0; i < m; ++i) EXPECT_EQ(f.d[i], d_before[i]);
                for (int i = 0; i < m * (m - 1) / 2; ++i) EXPECT_EQ(f.l[i], l_before[i]);
            }
        }
    }
}

TEST(BoundFactors, DeletingTheOnlyPositionTouchesNoFactorOfL) {
    Vec d{2.5}, l{-42.0}, w{-1.0};
    Integer lhl = 0, fail = -1;
    e04jbu(0, 1, l.data(), d.data(), &lhl, w.data(), &fail);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(lhl, 1);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(l[0], -42.0);
}

// ---- compression ----

TEST(BoundFactors, CompressionSelectsTheFreeRowsAndColumns) {
    const int n = 6;
    const Integer states[n] = {3, -1, 1, -2, -3, 2};
    Factors full = make_factors(n, 0.4);
    Vec a{1, 2, 3, 4, 5, 6}, b{10, 20, 30, 40, 50, 60};
    // Into separate arrays, and in place.
    for (bool in_place : {false, true}) {
        Integer state[n];
        std::copy(states, states + n, state);
        Vec af(n, -1.0), bf(n, -1.0), lf(full.l.size(), -1.0);
        Vec a2 = a, b2 = b, l2 = full.l;
        Integer count = -1;
        if (in_place)
            e04lbx(n, state, a2.data(), b2.data(), l2.data(), a2.data(), b2.data(), l2.data(), &count);
        else
            e04lbx(n, state, a.data(), b.data(), full.l.data(), af.data(), bf.data(), lf.data(), &count);
        const Vec &ao = in_place ? a2 : af, &bo = in_place ? b2 : bf, &lo = in_place ? l2 : lf;
        // Free variables 0, 2, 5 renumbered in index order.
        EXPECT_EQ(state[0], 1);
        EXPECT_EQ(state[2], 2);
        EXPECT_EQ(state[5], 3);
        EXPECT_EQ(state[1], -1);
        EXPECT_EQ(state[3], -2);
        EXPECT_EQ(state[4], -3);
        EXPECT_EQ(count, 3);
        EXPECT_EQ((Vec{ao[0], ao[1], ao[2]}), (Vec{1, 3, 6}));
        EXPECT_EQ((Vec{bo[0], bo[1], bo[2]}), (Vec{10, 30, 60}));
        // L_f(r, c) = L(free r, free c) for the variables 1, 3, 6 (from 1).
        const int idx[3] = {1, 3, 6};
        for (int r = 2; r <= 3; ++r)
            for (int c = 1; c < r; ++c) EXPECT_EQ(lo[at(r, c)], full.l[at(idx[r - 1], idx[c - 1])]);
    }
}

// ---- admission ----

TEST(BoundFactors, AdmissionAppendsAFreePosition) {
    const double eps = x02ajc();
    Integer state[4] = {1, -1, 2, -2};
    Integer nfree = 2, nhesl = 0;
    Vec g{0.5, -3.0, 1.5, 2.0}, gf{0.5, 1.5, -9.0, -9.0}, d{1e-8, 4.0, -9.0, -9.0};
    double norm2 = 0.0, condlim = 0.0, ratio = 0.0;
    e04kbv(2, g.data(), &nfree, state, gf.data(), &norm2, d.data(), &nhesl, &condlim, &ratio);
    EXPECT_EQ(nfree, 3);
    EXPECT_EQ(state[1], 3);
    EXPECT_EQ(nhesl, 3);
    EXPECT_EQ(gf[2], -3.0);
    EXPECT_DOUBLE_EQ(norm2, 0.25 + 2.25 + 9.0);
    EXPECT_DOUBLE_EQ(condlim, 0.01 / (eps * std::sqrt(3.0)));
    EXPECT_DOUBLE_EQ(ratio, 4.0 / 1e-8);  // measured before the limit (not reached here)
    EXPECT_EQ(d[2], 1.0);
}

}  // namespace
