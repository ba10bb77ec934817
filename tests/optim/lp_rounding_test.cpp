// The endings of e04mfc and of e04nfc's linear kind judged by one rule, with
// the rounding of a row's value allowed for: a constraint is violated where
// it lies beyond a bound by more than ftol plus 8 eps sum |a_k x_k|. Linear
// programs whose rows reach 1e7 to 1e10, degenerate ones with nearly
// parallel rows of norm near 1e6, and a few fixtures, beside HiGHS's optima
// (tests/data/lp_rounding/highs_reference.py); and the same problems with
// a row times a power of two, a row stated twice, rows and columns
// permuted, whose outcome must keep its kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/reference_table.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

using Vec = std::vector<double>;

const double kFtol = std::sqrt(DBL_EPSILON);

struct Lp {
    std::string name;
    long status = 0;  // HiGHS: 0 optimal, 2 infeasible, 3 unbounded
    double optimum = 0.0;
    bool margin = false;
    Integer n = 0, m = 0;
    Vec a, bl, bu, c;
};

std::vector<Lp> read_family() {
    std::vector<Lp> lps;
    for (const auto &row : zor::test::read_reference_table("lp_rounding/highs_reference.txt")) {
        Lp p;
        p.name = row.text(0);
        p.status = row.integer(1);
        p.optimum = row.real(2);
        p.margin = row.integer(3) == 1;
        p.n = static_cast<Integer>(row.integer(4));
        p.m = static_cast<Integer>(row.integer(5));
        std::size_t k = 6;
        const std::size_t n = static_cast<std::size_t>(p.n), m = static_cast<std::size_t>(p.m);
        zor::test::take_reals(row, n * m, &k, &p.a);
        zor::test::take_reals(row, n + m, &k, &p.bl);
        zor::test::take_reals(row, n + m, &k, &p.bu);
        zor::test::take_reals(row, n, &k, &p.c);
        EXPECT_EQ(k, row.size()) << p.name;
        lps.push_back(p);
    }
    return lps;
}

using Ending = zor::test::LinearEnding;

// One run from x0 (zeros when empty), cold or warm from state, by e04mfc or
// by e04nfc with Zor_LP.
Ending solve(const Lp &p, bool quadratic_solver, const Vec &x0 = {}, const std::vector<Integer> &warm = {}) {
    return zor::test::run_linear(quadratic_solver, p.n, p.m, p.a.data(), p.bl.data(), p.bu.data(), p.c.data(),
                                 x0.empty() ? Vec(static_cast<std::size_t>(p.n), 0.0) : x0, warm);
}

bool optimal_kind(Integer code) { return code == ZE_NOERROR || code == ZW_SOLN_NOT_UNIQUE; }

// The largest excess of a constraint beyond its bounds over what the rule
// allows (ftol + 8 eps sum |a_k x_k|), the values formed in double-double;
// <= 0 where every constraint is met.
double worst_excess(const Lp &p, const Vec &x, Integer *where) {
    double worst = -INFINITY;
    *where = -1;
    for (Integer j = 0; j < p.n + p.m; ++j) {
        double magnitude = 0.0;
        const double off =
            zor::test::beyond_bounds(j, p.n, p.a.data(), p.bl.data(), p.bu.data(), x.data(), &magnitude);
        const double excess = off - (kFtol + 8.0 * DBL_EPSILON * magnitude);
        if (excess > worst) {
            worst = excess;
            *where = j;
        }
    }
    return worst;
}

// Where x is feasible (code 0, ZW_SOLN_NOT_UNIQUE, ZE_UNBOUNDED and a
// ZW_TOO_MANY_ITER of the objective phase), objf is c'x at the x returned,
// summed as the solver sums it, to two units in the last place.
void expect_objf_is_cx(const Lp &p, const Ending &r) {
    const bool infeasible = std::any_of(r.state.begin(), r.state.end(), [](Integer s) { return s < 0; });
    if (r.code == ZW_NOT_FEASIBLE || infeasible) return;
    double cx = 0.0;
    for (Integer j = 0; j < p.n; ++j) cx += p.c[static_cast<std::size_t>(j)] * r.x[static_cast<std::size_t>(j)];
    EXPECT_LE(std::fabs(r.objf - cx), 2.0 * std::fabs(std::nextafter(cx, INFINITY) - cx))
        << "objf " << r.objf << ", c'x " << cx << ", code " << r.code;
}

// HiGHS's outcome: an optimum found with room to spare ends code 0 or
// ZW_SOLN_NOT_UNIQUE, never ZW_NOT_FEASIBLE, at HiGHS's optimum; an
// infeasible problem with room to spare ZW_NOT_FEASIBLE, an unbounded one
// ZE_UNBOUNDED (or the limit on its way out); and no optimal
// ending with a constraint beyond the rule. A warm start from the statuses
// and x returned ends of the same kind, at the same objective.
TEST(LpRounding, EndingsAgreeWithTheIndependentOptimum) {
    const std::vector<Lp> lps = read_family();
    ASSERT_GE(lps.size(), 60u);
    for (const Lp &p : lps) {
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(p.name + (quadratic_solver ? " e04nfc" : " e04mfc"));
            const Ending r = solve(p, quadratic_solver);
            expect_objf_is_cx(p, r);
            if (p.status == 0 && p.margin) {
                EXPECT_TRUE(optimal_kind(r.code)) << r.code;
            }
            if (p.status == 2 && p.margin) {
                EXPECT_EQ(r.code, ZW_NOT_FEASIBLE);
            }
            if (p.status == 3 && p.margin) {
                EXPECT_TRUE(r.code == ZE_UNBOUNDED || r.code == ZW_TOO_MANY_ITER) << r.code;
            }
            if (!optimal_kind(r.code)) continue;
            Integer where = -1;
            EXPECT_LE(worst_excess(p, r.x, &where), 0.0) << "constraint " << where;
            if (p.status == 0) {
                EXPECT_LE(std::fabs(r.objf - p.optimum), 1e-9 * std::fmax(1.0, std::fabs(p.optimum)))
                    << "objf " << r.objf << ", HiGHS " << p.optimum << ", code " << r.code;
            }
            const Ending w = solve(p, quadratic_solver, r.x, r.state);
            expect_objf_is_cx(p, w);
            EXPECT_TRUE(optimal_kind(w.code)) << "warm " << w.code << ", cold " << r.code;
            EXPECT_LE(std::fabs(w.objf - r.objf), 1e-9 * std::fmax(1.0, std::fabs(r.objf))) << "warm " << w.objf;
        }
    }
}

// The fixtures with their expected endings: right answers once refused
// as infeasible where a row's value is large (or off by less than ftol),
// a warm start that agreed with no cold one, temporary bounds left with
// multipliers of 3e-7 above the optimum, a row times 2^18, and a row
// stated twice in an infeasible problem: once where pushing the row across
// its bound does not pay for its copy, once where it pays for both (the two
// copies took turns blocking each other's release to the limit).
TEST(LpRounding, FixturesEndAsTheirOptimaSay) {
    const struct {
        const char *name;
        Integer code;
    } kCases[] = {{"fixture_refusal_row_6e9", ZE_NOERROR},
                  {"fixture_refusal_below_ftol", ZE_NOERROR},
                  {"fixture_refusal_lp9b_problem1", ZE_NOERROR},
                  {"fixture_refusal_warm_accepts", ZW_SOLN_NOT_UNIQUE},
                  {"fixture_weak_above_optimum", ZW_SOLN_NOT_UNIQUE},
                  {"fixture_code0_row_times_2p18", ZE_NOERROR},
                  {"fixture_code0_row_times_2p18_given", ZE_NOERROR},
                  {"fixture_infeasible_given", ZW_NOT_FEASIBLE},
                  {"fixture_infeasible_row_duplicated", ZW_NOT_FEASIBLE},
                  {"fixture_infeasible_pushed_given", ZW_NOT_FEASIBLE},
                  {"fixture_infeasible_pushed_row_duplicated", ZW_NOT_FEASIBLE}};
    const std::vector<Lp> lps = read_family();
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        const auto it = std::find_if(lps.begin(), lps.end(), [&](const Lp &p) { return p.name == c.name; });
        ASSERT_NE(it, lps.end());
        const Ending r = solve(*it, false);
        EXPECT_EQ(r.code, c.code);
        if (optimal_kind(c.code)) {
            EXPECT_LE(std::fabs(r.objf - it->optimum), 1e-9 * std::fmax(1.0, std::fabs(it->optimum)))
                << "objf " << r.objf;
            const Ending w = solve(*it, false, r.x, r.state);
            EXPECT_EQ(w.code, c.code) << "warm";
        }
    }
}

// A problem transformed exactly: the first row and its bounds times 2^18
// or 2^-12, the last row stated twice, the rows and the columns in another order. The
// outcome keeps its kind (optimal, unbounded, infeasible) and an optimum
// its value (but for the row scaled down, whose tolerance grows with it).
TEST(LpRounding, ExactTransformationsKeepTheOutcome) {
    auto kind = [](Integer code) { return optimal_kind(code) ? ZE_NOERROR : code; };
    for (const Lp &p : read_family()) {
        if (p.m < 2 || !p.margin) continue;
        const Ending base = solve(p, false);
        const std::size_t n = static_cast<std::size_t>(p.n), m = static_cast<std::size_t>(p.m);
        std::vector<Lp> variants;
        std::vector<bool> same_value;  // the optimum's value is compared too
        for (const double factor : {0x1p18, 0x1p-12}) {
            Lp q = p;
            for (std::size_t k = 0; k < n; ++k) q.a[k] *= factor;
            q.bl[n] = p.bl[n] <= -zor::test::kInfBound ? p.bl[n] : p.bl[n] * factor;
            q.bu[n] = p.bu[n] >= zor::test::kInfBound ? p.bu[n] : p.bu[n] * factor;
            q.name = p.name + " row times " + std::to_string(factor);
            variants.push_back(q);
            // A row scaled down has its tolerance ftol scaled up in the
            // row's first units (2^12 ftol there), so its optimum may move
            // by as much: only the kind is compared.
            same_value.push_back(factor > 1.0);
        }
        {
            Lp q = p;
            q.name = p.name + " last row twice";
            q.m += 1;
            q.a.insert(q.a.end(), p.a.end() - static_cast<std::ptrdiff_t>(n), p.a.end());
            q.bl.push_back(p.bl.back());
            q.bu.push_back(p.bu.back());
            variants.push_back(q);
            same_value.push_back(true);
        }
        {
            // Rows reversed, columns rotated by one.
            Lp q = p;
            q.name = p.name + " permuted";
            for (std::size_t i = 0; i < m; ++i)
                for (std::size_t k = 0; k < n; ++k) q.a[i * n + k] = p.a[(m - 1 - i) * n + (k + 1) % n];
            for (std::size_t k = 0; k < n; ++k) {
                q.bl[k] = p.bl[(k + 1) % n];
                q.bu[k] = p.bu[(k + 1) % n];
                q.c[k] = p.c[(k + 1) % n];
            }
            for (std::size_t i = 0; i < m; ++i) {
                q.bl[n + i] = p.bl[n + m - 1 - i];
                q.bu[n + i] = p.bu[n + m - 1 - i];
            }
            variants.push_back(q);
            same_value.push_back(true);
        }
        for (std::size_t v = 0; v < variants.size(); ++v) {
            const Lp &q = variants[v];
            SCOPED_TRACE(q.name);
            const Ending r = solve(q, false);
            // The warning of a working set made ill-conditioned by the
            // scaling leaves the outcome to the objective.
            if (r.code != ZW_OVERFLOW_WARN) {
                EXPECT_EQ(kind(r.code), kind(base.code)) << r.code << " against " << base.code;
            }
            if (same_value[v] && (optimal_kind(r.code) || r.code == ZW_OVERFLOW_WARN) && optimal_kind(base.code)) {
                EXPECT_LE(std::fabs(r.objf - base.objf), 1e-9 * std::fmax(1.0, std::fabs(base.objf)))
                    << "objf " << r.objf << " against " << base.objf;
            }
        }
    }
}

}  // namespace
