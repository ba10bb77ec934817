// The coefficient sets as the library ships them: the row sums and the
// order conditions of every rooted tree up to each formula's order, in long
// double, to the rounding level of the doubles; the zero pattern behind the
// 8(7) pair's reuse of stage slots; the 3(2) pair against scipy's tableau;
// and the constants derived from each set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

// Rooted trees up to order 8, each a multiset of subtrees (indices of
// smaller trees), built once: 1, 1, 2, 4, 9, 20, 48, 115 of orders 1 to 8.
struct Tree {
    int order;
    long double gamma;  // the density: order times the densities of the subtrees
    std::vector<int> children;
};

const std::vector<Tree> &all_trees() {
    static const std::vector<Tree> trees = [] {
        std::vector<Tree> t;
        t.push_back({1, 1.0L, {}});
        for (int n = 2; n <= 8; ++n) {
            const int known = static_cast<int>(t.size());
            std::vector<int> pick;
            // Children in non-increasing index so that each multiset comes once.
            auto grow = [&](auto &self, int remaining, int max_index) -> void {
                if (remaining == 0) {
                    long double g = n;
                    for (int c : pick) g *= t[c].gamma;
                    t.push_back({n, g, pick});
                    return;
                }
                for (int c = std::min(max_index, known - 1); c >= 0; --c) {
                    if (t[c].order > remaining) continue;
                    pick.push_back(c);
                    self(self, remaining - t[c].order, c);
                    pick.pop_back();
                }
            };
            grow(grow, n - 1, known - 1);
        }
        return t;
    }();
    return trees;
}

using Vec = std::vector<long double>;

// Phi(t) over the stages of the s-stage method with matrix a (rows i, columns j).
Vec elementary(const Zor_RKCoeffs &co, int s, int tree, std::vector<Vec> &memo) {
    if (!memo[tree].empty()) return memo[tree];
    Vec v(s, 1.0L);
    for (int c : all_trees()[tree].children) {
        const Vec w = elementary(co, s, c, memo);
        for (int i = 0; i < s; ++i) {
            long double aw = 0.0L;
            for (int j = 0; j < i; ++j) aw += static_cast<long double>(co.a[i][j]) * w[j];
            v[i] *= aw;
        }
    }
    return memo[tree] = v;
}

// The largest residual of the order conditions up to order p of weights w
// over the first s stages.
long double worst_residual(const Zor_RKCoeffs &co, const double *w, int s, int p) {
    std::vector<Vec> memo(all_trees().size());
    long double worst = 0.0L;
    for (std::size_t t = 0; t < all_trees().size(); ++t) {
        if (all_trees()[t].order > p) continue;
        const Vec phi = elementary(co, s, static_cast<int>(t), memo);
        long double sum = 0.0L;
        for (int i = 0; i < s; ++i) sum += static_cast<long double>(w[i]) * phi[i];
        worst = zor::test::worst(worst, std::fabs(sum - 1.0L / all_trees()[t].gamma));
    }
    return worst;
}

struct Loaded {
    Zor_RKCoeffs co;
    Zor_RKMethodConsts consts;
    Zor_RKMachConsts mach;
    Integer n_slots = -5, needs_stages = -5;
};

// The set of method loaded over a record filled with a sentinel, so that
// the entries a pair leaves alone can be seen.
Loaded load(Integer method, double sentinel = 0.0) {
    Loaded l;
    std::fill_n(reinterpret_cast<double *>(&l.co.a[0][0]), 13 * 13, sentinel);
    std::fill_n(l.co.b, 13, sentinel);
    std::fill_n(l.co.c, 13, sentinel);
    std::fill_n(l.co.bhat, 13, sentinel);
    std::fill_n(&l.co.r[0][0], 11 * 6, sentinel);
    std::fill_n(l.co.e, 7, sentinel);
    d02pvy(&l.mach);
    d02pvz(method, &l.n_slots, &l.needs_stages, &l.co, &l.consts, &l.mach);
    return l;
}

TEST(RkCoefficients, TreeCounts) {
    int count[9] = {};
    for (const Tree &t : all_trees()) ++count[t.order];
    const int expected[9] = {0, 1, 1, 2, 4, 9, 20, 48, 115};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(count[n], expected[n]) << n;
}

// Each formula of each pair: the weights, the stages they run over, and
// the order they reach.
TEST(RkCoefficients, RowSumsAndOrderConditions) {
    struct Case {
        Integer method;
        const char *what;
        int stages, order;
    };
    const Case cases[] = {
        {Zor_RK_2_3, "3(2) row A(4,.)", 3, 3}, {Zor_RK_2_3, "3(2) b", 4, 2},
        {Zor_RK_4_5, "5(4) row A(8,.)", 7, 5}, {Zor_RK_4_5, "5(4) b", 8, 4},
        {Zor_RK_7_8, "8(7) bhat", 13, 8},      {Zor_RK_7_8, "8(7) b", 13, 7},
    };
    for (const Case &c : cases) {
        const Loaded l = load(c.method);
        const std::string what(c.what);
        const double *w = what.find("row") != std::string::npos ? l.co.a[c.stages]
                          : what.find("bhat") != std::string::npos ? l.co.bhat
                                                                  : l.co.b;
        // Rounding the rationals to doubles leaves residuals of a few units
        // of 1e-16 times the size of the largest products (the 8(7) pair's
        // coefficients reach about 16).
        const long double tol = c.method == Zor_RK_7_8 ? 1e-14L : 1e-15L;
        EXPECT_LT(worst_residual(l.co, w, c.stages, c.order), tol) << c.what;
        if (c.order < 8) {
            EXPECT_GT(worst_residual(l.co, w, c.stages, c.order + 1), 1e-9L) << c.what << " is of higher order";
        }
    }
    // c_i = sum_j A(i,j), the continuous extension of the 5(4) pair included.
    for (Integer method : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        const Loaded l = load(method);
        const int rows = method == Zor_RK_4_5 ? 11 : l.co.n_stages;
        for (int i = 1; i < rows; ++i) {
            long double s = 0.0L;
            for (int j = 0; j < i; ++j) s += l.co.a[i][j];
            // The rounding level of the row: a few ulps of its largest terms.
            long double size = std::fabs(static_cast<long double>(l.co.c[i]));
            for (int j = 0; j < i; ++j) size += std::fabs(static_cast<long double>(l.co.a[i][j]));
            EXPECT_NEAR(static_cast<double>(s), l.co.c[i], 4e-16 * static_cast<double>(size))
                << "method " << method << " row " << i + 1;
        }
    }
}

TEST(RkCoefficients, SlotReuseOfTheEightSevenPair) {
    const Loaded l = load(Zor_RK_7_8);
    for (int k = 5; k <= 13; ++k) EXPECT_EQ(l.co.a[k - 1][1], 0.0) << k;
    for (int k = 7; k <= 13; ++k) EXPECT_EQ(l.co.a[k - 1][2], 0.0) << k;
    for (int k = 2; k <= 5; ++k) {
        EXPECT_EQ(l.co.b[k - 1], 0.0) << k;
        EXPECT_EQ(l.co.bhat[k - 1], 0.0) << k;
    }
    // No stage reads a slot after a later stage has overwritten it.
    for (int k = 2; k <= 13; ++k) {
        for (int j = 2; j < k; ++j) {
            if (l.co.a[k - 1][j - 1] == 0.0) continue;
            for (int m = j + 1; m < k; ++m)
                EXPECT_NE(l.co.stage_slot[m - 1], l.co.stage_slot[j - 1]) << "stage " << k << " reads " << j;
        }
    }
    EXPECT_EQ(l.co.bhat[12], 0.25);
    EXPECT_EQ(l.co.b[12], 0.0);
    EXPECT_EQ(l.co.c[11], 1.0);
    EXPECT_EQ(l.co.c[12], 1.0);
}

// The given values of the 5(4) pair and its early estimate, which vanishes
// on solutions of y' = g(t) with g a cubic (it is the difference of two
// fourth-order formulas of the first six stages).
TEST(RkCoefficients, FiveFourPair) {
    const Loaded l = load(Zor_RK_4_5);
    const double b[8] = {2479.0 / 34992, 0.0, 123.0 / 416, 612941.0 / 3411720, 43.0 / 1440, 2272.0 / 6561,
                         79937.0 / 1113912, 3293.0 / 556956};
    const double c[11] = {0.0, 1.0 / 6, 2.0 / 9, 3.0 / 7, 2.0 / 3, 0.75, 1.0, 1.0, 0.5, 5.0 / 6, 1.0 / 9};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(l.co.b[k], b[k]) << k;
    for (int k = 0; k < 11; ++k) EXPECT_EQ(l.co.c[k], c[k]) << k;
    EXPECT_EQ(l.co.a[8][0], 455.0 / 6144);
    EXPECT_EQ(l.co.a[8][7], 1.0 / 32);
    EXPECT_EQ(l.co.a[10][9], -0.12340531043086005);
    EXPECT_EQ(l.co.r[7][0], 1.0);
    EXPECT_EQ(l.co.r[8][5], 18.333333333333332);
    for (int power = 0; power <= 4; ++power) {
        long double s = 0.0L;
        for (int k = 0; k < 6; ++k) s += l.co.e[k] * std::pow(static_cast<long double>(l.co.c[k]), power);
        if (power <= 3) {
            EXPECT_NEAR(static_cast<double>(s), 0.0, 1e-17) << power;
        } else {
            EXPECT_GT(std::fabs(static_cast<double>(s)), 1e-5) << power;
        }
    }
    EXPECT_EQ(l.co.e[6], 0.0);
}

TEST(RkCoefficients, ThreeTwoPairAgainstScipy) {
    const Loaded l = load(Zor_RK_2_3);
    double B[3] = {}, E[4] = {};
    int rows = 0;
    for (const auto &row : zor::test::read_reference_table("rk23_reference.txt")) {
        if (row.text(0) != "tableau") continue;
        ++rows;
        const std::string what = row.text(1);
        const long i = row.integer(2);
        if (what == "A") {
            EXPECT_NEAR(l.co.a[i][row.integer(3)], row.real(4), 1e-16) << "A " << i;
        } else if (what == "B") {
            B[i] = row.real(3);
            EXPECT_NEAR(l.co.a[3][i], B[i], 1e-16) << "B " << i;
        } else if (what == "C") {
            EXPECT_NEAR(l.co.c[i], row.real(3), 1e-16) << "C " << i;
        } else if (what == "E") {
            E[i] = row.real(3);
        }
    }
    EXPECT_EQ(rows, 19);
    // scipy's E is the lower-order weights less the propagated ones.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(l.co.b[i], (i < 3 ? B[i] : 0.0) + E[i], 2e-16) << i;
    EXPECT_EQ(l.co.c[3], 1.0);
}

TEST(RkCoefficients, DerivedConstants) {
    struct Case {
        Integer method, n_stages, n_slots, needs_stages, last_slot, fsal, order, iter_limit, degree, avail;
        double cost, cdiff, stab_radius, stiff_tan;
        Integer n_secondary;
    };
    const Case cases[] = {
        {Zor_RK_2_3, 4, 3, 0, 3, TRUE, 2, 7, 3, TRUE, 3.0, 0.25, 2.3, 8.9, 3},
        {Zor_RK_4_5, 8, 7, 1, 7, TRUE, 4, 8, 6, TRUE, 7.0, 1.0 / 18, 3.9, 5.2, 2},
        {Zor_RK_7_8, 13, 9, 0, 1, FALSE, 7, 8, 0, FALSE, 13.0, 0.0225, 5.2, 11.0, 2},
    };
    for (const Case &c : cases) {
        const Loaded l = load(c.method);
        SCOPED_TRACE(c.method);
        EXPECT_EQ(l.co.method_no, c.method);
        EXPECT_EQ(l.co.n_stages, c.n_stages);
        EXPECT_EQ(l.n_slots, c.n_slots);
        EXPECT_EQ(l.needs_stages, c.needs_stages);
        EXPECT_EQ(l.consts.last_slot, c.last_slot);
        EXPECT_EQ(l.consts.fsal, c.fsal);
        EXPECT_EQ(l.consts.order, c.order);
        EXPECT_EQ(l.consts.stiff_iter_limit, c.iter_limit);
        EXPECT_EQ(l.co.interp_degree, c.degree);
        EXPECT_EQ(l.co.interp_avail, c.avail);
        EXPECT_EQ(l.consts.cost, c.cost);
        EXPECT_EQ(l.consts.expon, 1.0 / (c.order + 1));
        EXPECT_NEAR(l.consts.min_step_frac, 10 * x02ajc() / c.cdiff, 1e-14 * 10 * x02ajc() / c.cdiff);
        EXPECT_EQ(l.consts.safety, 0.8);
        EXPECT_EQ(l.consts.stab_radius, c.stab_radius);
        EXPECT_EQ(l.consts.stiff_tan, c.stiff_tan);
        EXPECT_EQ(l.consts.n_secondary, c.n_secondary);
        EXPECT_EQ(l.consts.ratio, 2.0);
        EXPECT_EQ(l.consts.ratio_inv, 0.5);
        EXPECT_EQ(l.consts.ratio_sq, 4.0);
        EXPECT_EQ(l.consts.ratio_cube, 8.0);
        EXPECT_EQ(l.consts.ratio_cube_inv, 0.125);
        EXPECT_EQ(l.co.stage_slot[0], 0);
    }
    const Integer slots78[13] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 7, 8, 9, 1};
    const Loaded l = load(Zor_RK_7_8);
    for (int k = 0; k < 13; ++k) EXPECT_EQ(l.co.stage_slot[k], slots78[k]) << k;
}

// Entries a pair does not define keep what they held; an unknown pair loads
// nothing.
TEST(RkCoefficients, UndefinedEntriesLeftAlone) {
    const double s = -777.0;
    const Loaded l23 = load(Zor_RK_2_3, s);
    EXPECT_EQ(l23.co.a[4][0], s);
    EXPECT_EQ(l23.co.a[1][1], s);
    EXPECT_EQ(l23.co.b[4], s);
    EXPECT_EQ(l23.co.bhat[0], s);
    EXPECT_EQ(l23.co.r[0][0], s);
    EXPECT_EQ(l23.co.e[0], s);
    const Loaded l45 = load(Zor_RK_4_5, s);
    EXPECT_EQ(l45.co.a[11][0], s);
    EXPECT_EQ(l45.co.b[8], s);
    EXPECT_EQ(l45.co.c[11], s);
    EXPECT_EQ(l45.co.bhat[0], s);
    const Loaded l78 = load(Zor_RK_7_8, s);
    EXPECT_EQ(l78.co.r[7][0], s);
    EXPECT_EQ(l78.co.e[0], s);

    Loaded none = load(Zor_RK_2_3, s);
    Integer slots = 9, needs = 9;
    Zor_RKCoeffs before;
    std::memcpy(&before, &none.co, sizeof before);
    d02pvz(4, &slots, &needs, &none.co, &none.consts, &none.mach);
    EXPECT_EQ(slots, 0);
    EXPECT_EQ(needs, 0);
    EXPECT_EQ(std::memcmp(&before, &none.co, sizeof before), 0);
}

TEST(RkCoefficients, MachineConstants) {
    Zor_RKMachConsts m;
    d02pvy(&m);
    double eps = 0.0, tiny = 0.0;
    d02pvx(&eps, &tiny);
    EXPECT_EQ(eps, 1.111307226797642e-16);
    EXPECT_EQ(tiny, 2.2250738585072014e-308);
    EXPECT_EQ(m.eps, eps);
    EXPECT_EQ(m.min_normal, tiny);
    EXPECT_EQ(m.round_off, 10 * eps);
    EXPECT_EQ(m.sqrt_eps, std::sqrt(eps));
    EXPECT_NEAR(m.cbrt_eps, std::cbrt(eps), 1e-15 * std::cbrt(eps));
    EXPECT_EQ(m.sqrt_min_normal, 0x1p-511);
}

}  // namespace
