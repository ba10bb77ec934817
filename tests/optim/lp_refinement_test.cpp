// The endings of e04mfc and of e04nfc's linear kind where x must be put on
// its working set more accurately than working precision allows: nearly
// dependent rows with entries spanning 1e-4 to 1e8, rows stated twice with
// a sliver between the copies' bounds, and a row whose value summed in
// working precision misses its value by more than the ending rule's
// allowance. Every ending is checked against the rule evaluated in
// double-double arithmetic (beyond a bound by more than ftol + 8 eps sum
// |a_k x_k|, eps the machine precision x02ajc) and every optimum against an
// exact simplex (tests/data/lp_refinement/reference.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/reference_table.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

struct Lp {
    std::string name, kind;
    long status = 0;       // the exact simplex: 0 optimal, 2 infeasible as given, 3 unbounded
    double lo = 0.0, hi = 0.0;  // its optimum with the bounds out by 2 ftol, and as given (or out by ftol/2)
    Integer n = 0, m = 0;
    Vec a, bl, bu, c, x0;
};

std::vector<Lp> read_problems() {
    std::vector<Lp> lps;
    for (const auto &row : zor::test::read_reference_table("lp_refinement/reference.txt")) {
        Lp p;
        p.name = row.text(0);
        p.kind = row.text(1);
        p.status = row.integer(2);
        p.lo = row.real(3);
        p.hi = row.real(4);
        p.n = static_cast<Integer>(row.integer(7));
        p.m = static_cast<Integer>(row.integer(8));
        const std::size_t n = static_cast<std::size_t>(p.n), m = static_cast<std::size_t>(p.m);
        std::size_t k = 9;
        zor::test::take_reals(row, n * m, &k, &p.a);
        zor::test::take_reals(row, n + m, &k, &p.bl);
        zor::test::take_reals(row, n + m, &k, &p.bu);
        zor::test::take_reals(row, n, &k, &p.c);
        zor::test::take_reals(row, n, &k, &p.x0);
        EXPECT_EQ(k, row.size()) << p.name;
        lps.push_back(p);
    }
    return lps;
}

using Ending = zor::test::LinearEnding;

// One run of e04mfc, or of e04nfc with Zor_LP, from x0, cold or warm from
// the statuses warm, at the iteration limit limit (the default where 0).
Ending solve(const Lp &p, bool quadratic_solver, const Vec &x0, const std::vector<Integer> &warm = {},
             Integer limit = 0) {
    return zor::test::run_linear(quadratic_solver, p.n, p.m, p.a.data(), p.bl.data(), p.bu.data(), p.c.data(), x0,
                                 warm, limit);
}

const Lp &problem(const std::vector<Lp> &lps, const std::string &name) {
    const auto it = std::find_if(lps.begin(), lps.end(), [&](const Lp &p) { return p.name == name; });
    if (it == lps.end()) {
        ADD_FAILURE() << name << " is not in the table";
        return lps.front();
    }
    return *it;
}

// An optimum, with the warning of an ill-conditioned working set or not.
bool optimal_kind(Integer code) {
    return code == ZE_NOERROR || code == ZW_SOLN_NOT_UNIQUE || code == ZW_OVERFLOW_WARN;
}

// The largest distance of a constraint beyond its bounds in units of what
// the rule allows it, ftol + 8 eps sum |a_k x_k| (|x_j| for a bound), the
// values formed in double-double arithmetic; ftol the default sqrt(eps).
double worst_allowances(const Lp &p, const Vec &x) {
    const double eps = x02ajc(), ftol = std::sqrt(eps);
    double worst = -INFINITY;
    for (Integer j = 0; j < p.n + p.m; ++j) {
        double magnitude = 0.0;
        const double off =
            zor::test::beyond_bounds(j, p.n, p.a.data(), p.bl.data(), p.bu.data(), x.data(), &magnitude);
        worst = std::fmax(worst, off / (ftol + 8.0 * eps * magnitude));
    }
    return worst;
}

// The code agrees with the rule at the x returned: an optimum only where
// every constraint meets it, ZW_NOT_FEASIBLE only where one does not.
void expect_ending_by_the_rule(const Lp &p, const Ending &r) {
    const double worst = worst_allowances(p, r.x);
    if (optimal_kind(r.code)) {
        EXPECT_LE(worst, 1.0) << "code " << r.code << " with a constraint beyond the rule";
    }
    if (r.code == ZW_NOT_FEASIBLE) {
        EXPECT_GT(worst, 1.0) << "ZW_NOT_FEASIBLE where every constraint meets the rule";
    }
}

// The band's widening: 1e-9 relative.
double band_slack(const Lp &p) { return 1e-9 * std::fmax(1.0, std::fmax(std::fabs(p.lo), std::fabs(p.hi))); }

// objf of an optimum within the exact band: between the optimum with the
// bounds moved out by 2 ftol and that as given (or out by ftol/2), widened
// by 1e-9 relative.
void expect_in_band(const Lp &p, const Ending &r) {
    EXPECT_GE(r.objf, p.lo - band_slack(p)) << "objf " << r.objf << " below the band";
    EXPECT_LE(r.objf, p.hi + band_slack(p)) << "objf " << r.objf << " above the band";
}

// Every ending of every problem, cold and warm from the cold ending, both
// solvers, agrees with the rule at its x. Where the problem is optimal as
// given and its optimum moves by no more than 1e-6 relative with the bounds
// moved out by 2 ftol (well posed at the tolerance: 27 of the 80), each run
// ends optimal at the exact optimum, to 1e-9 relative: at f61d49a 11 of
// those 27 problems had runs end ZW_NOT_FEASIBLE, x off its (optimal)
// working set by up to 2860 allowances. Elsewhere a point within the rule
// can lie far below the optimum of the problem with its bounds moved out
// by 2 ftol (rows of terms near 1e8 are allowed 8 eps sum |a_k x_k|, far
// more), and an optimum of an ill-posed problem can lie above it (two of
// the family, with their final working sets numerically singular): only
// the rule is checked there. An unbounded problem ends ZE_UNBOUNDED.
TEST(LpRefinement, EndingsAgreeWithTheRuleAndTheExactOptimum) {
    const std::vector<Lp> lps = read_problems();
    ASSERT_GE(lps.size(), 80u);
    for (const Lp &p : lps) {
        const bool well_posed = p.status == 0 && p.hi - p.lo <= 1e-6 * std::fmax(1.0, std::fabs(p.hi)) &&
                                p.kind != "within";
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(p.name + (quadratic_solver ? " e04nfc" : " e04mfc"));
            const Ending cold = solve(p, quadratic_solver, p.x0);
            const Ending warm = solve(p, quadratic_solver, cold.x, cold.state);
            for (const Ending *r : {&cold, &warm}) {
                SCOPED_TRACE(r == &cold ? "cold" : "warm");
                expect_ending_by_the_rule(p, *r);
                if (well_posed) {
                    EXPECT_TRUE(optimal_kind(r->code)) << r->code;
                    expect_in_band(p, *r);
                }
                if (p.status == 3) {
                    EXPECT_EQ(r->code, ZE_UNBOUNDED);
                }
            }
        }
    }
}

// The vertex problems (nearly dependent equality rows, entries 1e-4 to
// 1e8, x started at x0) end optimal cold and warm, inside the exact band:
// 62, 4, 38, 108 and 119 at their optimum (bands of 1e-11 to 1e-10
// relative); 57 (well posed within 0.43 ftol only), 71 and 77 (infeasible
// as given, optimal with the bounds out by ftol/2 and ftol) and 28
// (feasible with the bounds out by some ftol) within the tolerance.
TEST(LpRefinement, VertexProblemsEndAtTheirOptimum) {
    for (const Lp &p : read_problems()) {
        if (p.kind != "vertex") continue;
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(p.name + (quadratic_solver ? " e04nfc" : " e04mfc"));
            const Ending cold = solve(p, quadratic_solver, p.x0);
            EXPECT_TRUE(optimal_kind(cold.code)) << cold.code;
            expect_in_band(p, cold);
            const Ending warm = solve(p, quadratic_solver, cold.x, cold.state);
            EXPECT_TRUE(optimal_kind(warm.code)) << "warm " << warm.code;
            expect_in_band(p, warm);
        }
    }
}

// Degenerate vertices (degen_8, degen_48): 31 and 49 rows tight at one
// vertex of 17 and 18 variables with their bounds the rounded values of
// the rows there, entries normal times 10^U(-8, 8), infeasible as given by
// those roundings and feasible with the bounds moved out by ftol/2. The
// warm start from the ending of a run stopped after 8 (3) iterations meets
// an infeasible ending whose point, refined onto its working set, meets
// the rule: with the feasibility phase's tolerances left as they were, the
// run went round between that point and a working set whose vertex the rule
// refuses (a row 2.4e5 allowances out) up to the limit, ZW_TOO_MANY_ITER
// with x at the optimum (degen_8) or in the feasibility phase (degen_48).
// The constraints found violated there take the rule's allowance as their
// tolerances, as at any infeasible ending the rule finds feasible, and the
// runs end optimal at the exact optimum.
TEST(LpRefinement, WarmStartsFromLimitedRunsEndAtTheOptimum) {
    const std::vector<Lp> lps = read_problems();
    const struct {
        const char *name;
        Integer limit;
    } kCases[] = {{"degen_8", 8}, {"degen_48", 3}};
    for (const auto &c : kCases) {
        const Lp &p = problem(lps, c.name);
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quadratic_solver ? " e04nfc" : " e04mfc"));
            const Ending limited = solve(p, quadratic_solver, p.x0, {}, c.limit);
            ASSERT_EQ(limited.code, ZW_TOO_MANY_ITER);
            const Ending warm = solve(p, quadratic_solver, limited.x, limited.state);
            EXPECT_EQ(warm.code, ZE_NOERROR);
            expect_in_band(p, warm);
            expect_ending_by_the_rule(p, warm);
        }
    }
}

// The singular problem (singular_27): its runs reach working sets whose
// rows, scaled to unit length, have conditions 1e16 to 6e17, where the
// multipliers mean nothing. Claimed optimal there, the run warm from the
// ending at the default limit returned code 0 0.2% above the exact optimum,
// and the one warm from the ending at 50 (n + m) iterations, its point
// refined by a correction as inaccurate as it was large, 0.5% above. At
// such a working set the row the others nearly reproduce leaves and the
// search goes on: no optimum is claimed above the exact one, and every
// ending agrees with the rule. (The rule's allowance, 8 eps sum |a_k x_k|
// with terms to 1e14, lets nearly dependent rows admit points well below
// the exact optimum; an optimum there is a point the rule finds feasible.)
TEST(LpRefinement, SingularWorkingSetsClaimNoOptimumAboveTheExactOne) {
    const std::vector<Lp> lps = read_problems();
    const Lp &p = problem(lps, "singular_27");
    auto expect_no_claim_above = [&](const Ending &r) {
        expect_ending_by_the_rule(p, r);
        if (optimal_kind(r.code)) {
            EXPECT_LE(r.objf, p.hi + band_slack(p)) << "code " << r.code << " above the exact optimum";
        }
    };
    for (const bool quadratic_solver : {false, true}) {
        for (const Integer limit : {Integer{0}, 50 * (p.n + p.m)}) {
            SCOPED_TRACE(std::string(quadratic_solver ? "e04nfc" : "e04mfc") + " limit " + std::to_string(limit));
            const Ending cold = solve(p, quadratic_solver, p.x0, {}, limit);
            expect_no_claim_above(cold);
            const Ending warm = solve(p, quadratic_solver, cold.x, cold.state);
            expect_no_claim_above(warm);
            if (limit == 0) {
                // The run that claimed 0.2% above the optimum ends optimal.
                EXPECT_TRUE(optimal_kind(warm.code)) << warm.code;
            }
        }
    }
}

// A warm start from an optimum ends optimal, no higher, and as the rule
// judges its x, for every problem of the table whose cold run ends
// optimal. Where the working set's rows hold terms whose rounding exceeds
// the working tolerances, the correction that puts x on the working set at
// the start (residuals in working precision) cannot meet it and moved x by
// that rounding times the conditioning: the run left the optimum it was
// started from for a feasibility phase that chased the rounding of the
// rows, and 8 of the 59 such warm starts of each routine (family_05, 06,
// 14, 16, 21, 22, 30 and 45) ended with ZW_TOO_MANY_ITER or
// ZW_NOT_FEASIBLE; family_22, at a vertex that meets the rule (0.51 of an
// allowance) and whose working set has condition 1e8, went round two
// nearly parallel rows (cosine 1 - 6.8e-13) up to the limit.
TEST(LpRefinement, WarmStartsFromOptimaEndOptimal) {
    const std::vector<Lp> lps = read_problems();
    for (const Lp &p : lps) {
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(p.name + (quadratic_solver ? " e04nfc" : " e04mfc"));
            const Ending cold = solve(p, quadratic_solver, p.x0);
            if (!optimal_kind(cold.code)) continue;
            const Ending warm = solve(p, quadratic_solver, cold.x, cold.state);
            EXPECT_TRUE(optimal_kind(warm.code)) << "warm " << warm.code;
            EXPECT_LE(warm.objf, cold.objf + 1e-9 * std::fabs(cold.objf)) << "cold " << cold.objf;
            expect_ending_by_the_rule(p, warm);
        }
    }
}

// A row stated twice whose copies' bounds lie a sliver apart, within ftol
// and the rounding of the row's value (lp_sliver_family.py, conflicts of
// 1e-10 to 1e-4 relative): the phase that meets one copy leaves the other
// beyond its working tolerance but within the rule, and the run goes on
// with that tolerance raised, to the optimum of the row stated once or to
// its unbounded ray. Skipping the raise ended each with ZW_NOT_FEASIBLE at
// a point the rule finds feasible.
TEST(LpRefinement, CopiesApartWithinTheRuleEndAsTheRowStatedOnce) {
    const struct {
        const char *name;
        Integer code;
    } kCases[] = {{"copy_666", ZE_NOERROR},    {"copy_964", ZE_UNBOUNDED},  {"copy_1335", ZE_NOERROR},
                  {"copy_1442", ZE_UNBOUNDED}, {"copy_1797", ZE_UNBOUNDED}, {"copy_2591", ZE_NOERROR},
                  {"copy_5085", ZE_NOERROR},   {"copy_6315", ZE_NOERROR},   {"copy_7413", ZE_NOERROR}};
    const std::vector<Lp> lps = read_problems();
    for (const auto &c : kCases) {
        const auto it = std::find_if(lps.begin(), lps.end(), [&](const Lp &p) { return p.name == c.name; });
        ASSERT_NE(it, lps.end()) << c.name;
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quadratic_solver ? " e04nfc" : " e04mfc"));
            const Ending r = solve(*it, quadratic_solver, it->x0);
            if (c.code == ZE_NOERROR) {
                EXPECT_TRUE(optimal_kind(r.code)) << r.code;
                expect_in_band(*it, r);
            } else {
                EXPECT_EQ(r.code, c.code);
            }
            EXPECT_LE(worst_allowances(*it, r.x), 1.0);
        }
    }
}

// The rule's value of a row is formed in double length: a row of ones over
// variables fixed at 2^53, 0.9 (twenty times) and -2^53 is worth 18, but 0
// summed in working precision. A lower bound of 33 leaves it within the
// allowance (ftol + 8 eps sum |a_k x_k| = 16.016): code 0, although the
// feasibility phase, which sums in working precision, first sees it 33
// below. An upper bound of 1 leaves it 17 beyond: ZW_NOT_FEASIBLE, objf
// that violation, although working precision puts it on the bound.
TEST(LpRefinement, RowJudgedAtItsValueInDoubleLength) {
    const std::vector<Lp> lps = read_problems();
    for (const char *name : {"within", "beyond"}) {
        const auto it = std::find_if(lps.begin(), lps.end(), [&](const Lp &p) { return p.name == name; });
        ASSERT_NE(it, lps.end()) << name;
        for (const bool quadratic_solver : {false, true}) {
            SCOPED_TRACE(std::string(name) + (quadratic_solver ? " e04nfc" : " e04mfc"));
            const Ending r = solve(*it, quadratic_solver, it->x0);
            if (it->kind == "within") {
                EXPECT_EQ(r.code, ZE_NOERROR);
            } else {
                EXPECT_EQ(r.code, ZW_NOT_FEASIBLE);
                EXPECT_EQ(r.objf, 17.0);
                EXPECT_EQ(r.state[static_cast<std::size_t>(it->n)], -1);
            }
            expect_ending_by_the_rule(*it, r);
        }
    }
}

}  // namespace
