// The transportation problem h03abc.
//
// Main check: tests/data/transport_reference.txt, made by a linear-
// programming solver (transport_reference.py), gives the least total cost of
// 400 random balanced problems; every solve must reach it, and every result
// must be a basic solution: N - 1 cells forming a spanning tree, row and
// column sums equal to the amounts, unit costs taken from the matrix and a
// total equal to the sum of flow times cost. Beside it: small problems whose
// basis follows from the tie rules by hand, the iteration limit, unbalanced
// and non-finite data, the argument checks, allocation failures and the
// independence from what scratch space held before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "frame/alloc.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/outcome.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/h03.h"
#include "zorvane/x02.h"

namespace {

using zor::test::Recorder;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Problem {
    Integer m = 0, n = 0;  // sources, destinations
    std::vector<double> avail, req, cost;  // cost row-major with stride n
};

struct Solution {
    Integer iter = -1;
    std::vector<double> flow;
    std::vector<Integer> from, to;
    std::vector<double> flow_cost;
    double total = -12345.0;
};

// Solves p with row stride td (0: n); columns beyond n hold NaN, which the
// routine must never read.
Solution solve(const Problem &p, Integer maxit, ZorError *fail, Integer td = 0) {
    if (td == 0) td = p.n;
    std::vector<double> cost(static_cast<std::size_t>(p.m) * td, kNan);
    for (Integer i = 0; i < p.m; ++i)
        for (Integer j = 0; j < p.n; ++j) cost[i * td + j] = p.cost[i * p.n + j];
    const std::size_t n = static_cast<std::size_t>(p.m + p.n);
    Solution s;
    s.flow.assign(n, -7.0);
    s.from.assign(n - 1, -7);
    s.to.assign(n - 1, -7);
    s.flow_cost.assign(n - 1, -7.0);
    h03abc(cost.data(), td, p.avail.data(), p.m, p.req.data(), p.n, maxit, &s.iter, s.flow.data(),
           s.from.data(), s.to.data(), &s.total, s.flow_cost.data(), fail);
    return s;
}

// The cells of a result, for comparing whole bases.
struct Cell {
    Integer from, to;
    double flow;
    bool operator==(const Cell &) const = default;
};
std::vector<Cell> cells(const Solution &s) {
    std::vector<Cell> c;
    for (std::size_t k = 0; k < s.from.size(); ++k) c.push_back({s.from[k], s.to[k], s.flow[k]});
    return c;
}

// Finds the set of node v, halving paths.
int root_of(std::vector<int> &parent, int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
}

// s is a basic solution of p: nodes in range, N - 1 cells forming a spanning
// tree, non-negative flows whose row and column sums are the amounts (the
// amounts of these tests are integers, so the sums are exact), unit costs
// from the matrix, and the total their sum of products.
void expect_basic_solution(const Problem &p, const Solution &s, const std::string &what) {
    const int n = p.m + p.n;
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<double> rows(p.m, 0.0), cols(p.n, 0.0);
    double total = 0.0;
    for (int k = 0; k < n - 1; ++k) {
        const Integer i = s.from[k], j = s.to[k];
        ASSERT_TRUE(i >= 1 && i <= p.m && j >= 1 && j <= p.n) << what << " cell " << k;
        const int a = root_of(parent, i - 1), b = root_of(parent, p.m + j - 1);
        EXPECT_NE(a, b) << what << ": cell " << k << " closes a cycle";
        parent[a] = b;
        EXPECT_GE(s.flow[k], 0.0) << what << " cell " << k;
        EXPECT_EQ(s.flow_cost[k], p.cost[(i - 1) * p.n + j - 1]) << what << " cell " << k;
        rows[i - 1] += s.flow[k];
        cols[j - 1] += s.flow[k];
        total += s.flow[k] * s.flow_cost[k];
    }
    for (Integer i = 0; i < p.m; ++i) EXPECT_EQ(rows[i], p.avail[i]) << what << " source " << i + 1;
    for (Integer j = 0; j < p.n; ++j) EXPECT_EQ(cols[j], p.req[j]) << what << " destination " << j + 1;
    EXPECT_NEAR(s.total, total, 1e-13 * std::fabs(total)) << what;
}

void expect_code(const Recorder &rec, Integer code, int calls) {
    const zor::test::Outcome o = zor::test::last(rec);
    EXPECT_EQ(o.code, code) << o.text;
    EXPECT_EQ(o.calls, calls);
    EXPECT_EQ(o.routine, "h03abc");
}

std::vector<Problem> reference_problems(std::vector<double> *optimum) {
    std::vector<Problem> out;
    for (const zor::test::TableRow &row : zor::test::read_reference_table("transport_reference.txt")) {
        Problem p;
        p.m = static_cast<Integer>(row.integer(0));
        p.n = static_cast<Integer>(row.integer(1));
        std::size_t f = 2;
        for (Integer i = 0; i < p.m; ++i) p.avail.push_back(row.real(f++));
        for (Integer j = 0; j < p.n; ++j) p.req.push_back(row.real(f++));
        for (Integer k = 0; k < p.m * p.n; ++k) p.cost.push_back(row.real(f++));
        optimum->push_back(row.real(f++));
        EXPECT_EQ(f, row.size()) << "line " << row.line;
        out.push_back(p);
    }
    return out;
}

TEST(Transportation, ReachesTheOptimumOfALinearProgrammingSolver) {
    std::vector<double> optimum;
    const std::vector<Problem> problems = reference_problems(&optimum);
    ASSERT_EQ(problems.size(), 400u);
    double worst = 0.0;
    for (std::size_t c = 0; c < problems.size(); ++c) {
        const Problem &p = problems[c];
        const std::string what = "problem " + std::to_string(c) + " (" + std::to_string(p.m) + " by " +
                                 std::to_string(p.n) + ")";
        Recorder rec;
        const Solution s = solve(p, 1000, rec.fail());
        expect_code(rec, ZE_NOERROR, 1);
        EXPECT_GE(s.iter, 2) << what;
        expect_basic_solution(p, s, what);
        const double rel = std::fabs(s.total - optimum[c]) / std::fmax(1.0, std::fabs(optimum[c]));
        worst = zor::test::worst(worst, rel);
        EXPECT_LE(rel, 1e-13) << what << ": " << s.total << " against " << optimum[c];
    }
    std::printf("largest relative difference from the reference optima: %.3g\n", worst);
}

TEST(Transportation, OneSourceOneDestination) {
    const Problem p{1, 1, {4.0}, {4.0}, {2.5}};
    Recorder rec;
    const Solution s = solve(p, 1, rec.fail());
    // The second step finds the one-cell basis optimal, which passes maxit = 1.
    expect_code(rec, ZE_TOO_MANY, 1);
    EXPECT_EQ(s.iter, 2);
    EXPECT_EQ(zor::test::last(rec).text, "ZE_TOO_MANY:\n  Too many iterations (2)");
    Recorder rec2;
    const Solution t = solve(p, 5, rec2.fail());
    expect_code(rec2, ZE_NOERROR, 1);
    EXPECT_EQ(t.iter, 2);
    EXPECT_EQ(cells(t), (std::vector<Cell>{{1, 1, 4.0}}));
    EXPECT_EQ(t.flow_cost[0], 2.5);
    EXPECT_EQ(t.total, 10.0);
}

// Bases that follow from the tie rules, traced by hand. All costs equal makes
// every basis optimal, so the starting basis comes back in tree order.
TEST(Transportation, TieRulesDecideTheBasis) {
    struct Case {
        const char *what;
        Problem p;
        std::vector<Cell> want;
        double total;
    };
    const std::vector<Case> cases = {
        // Cheapest cell (1,1); row 1 takes the last column of its list each
        // time (3, then 2), column 2 then row 2, and row 2 column 1.
        {"equal costs", {2, 3, {5, 4}, {3, 3, 3}, {1, 1, 1, 1, 1, 1}},
         {{1, 3, 3}, {1, 2, 2}, {2, 2, 1}, {2, 1, 3}}, 9.0},
        // Removing column 2 from the list 1 2 3 4 moves 4 into its place
        // (1 4 3), so of the equal columns left 3 comes first, then 4.
        {"list removal", {1, 4, {10}, {1, 2, 3, 4}, {2, 1, 2, 2}},
         {{1, 2, 2}, {1, 3, 3}, {1, 4, 4}, {1, 1, 1}}, 2 + 6 + 8 + 2},
        // The cheapest cell is (2,1), first in destination-major order
        // before (1,2); the basis carries a zero flow in cell (2,2).
        {"destination-major start, zero flow", {2, 2, {1, 1}, {1, 1}, {5, 1, 1, 5}},
         {{2, 1, 1}, {2, 2, 0}, {1, 2, 1}}, 2.0},
    };
    for (const Case &c : cases) {
        Recorder rec;
        const Solution s = solve(c.p, 10, rec.fail());
        expect_code(rec, ZE_NOERROR, 1);
        EXPECT_EQ(s.iter, 2) << c.what;
        EXPECT_EQ(cells(s), c.want) << c.what;
        EXPECT_EQ(s.total, c.total) << c.what;
        expect_basic_solution(c.p, s, c.what);
    }
}

// A starting basis of cost 510 that one pivot makes optimal (105): cost 10
// on (1,1) and (2,2), 1 on (1,2), 100 on (2,1), avail (10, 5), req (5, 10).
// The chain starts at (1,2) and gives (1,2)=10, (1,1)=0, (2,1)=5; (2,2)
// enters with reduced cost -81 and (2,1) leaves. The steps are the starting
// basis, the pivot and the step that finds the optimum, so maxit = 3 is the
// least that succeeds.
TEST(Transportation, IterationLimit) {
    const Problem p{2, 2, {10, 5}, {5, 10}, {10, 1, 100, 10}};
    const std::vector<Cell> optimal = {{1, 2, 5}, {1, 1, 5}, {2, 2, 5}};
    for (Integer maxit = 1; maxit <= 4; ++maxit) {
        const std::string what = "maxit " + std::to_string(maxit);
        Recorder rec;
        const Solution s = solve(p, maxit, rec.fail());
        expect_basic_solution(p, s, what);
        EXPECT_EQ(cells(s), optimal) << what;
        EXPECT_EQ(s.total, 105.0) << what;
        if (maxit < 3) {
            expect_code(rec, ZE_TOO_MANY, 1);
            EXPECT_EQ(s.iter, maxit + 1) << what;
            EXPECT_EQ(zor::test::last(rec).text,
                      "ZE_TOO_MANY:\n  Too many iterations (" + std::to_string(maxit + 1) + ")");
        } else {
            expect_code(rec, ZE_NOERROR, 1);
            EXPECT_EQ(s.iter, 3) << what;
        }
    }
}

TEST(Transportation, UnbalancedDataAreSolvedAndReported) {
    const Problem p{2, 2, {4, 6}, {5, 5 + 1.0e-12}, {1, 2, 3, 1}};
    const double sa = 4.0 + 6.0, sr = 5.0 + (5 + 1.0e-12);
    const double rel = std::fabs((sa - sr) / sr);
    char want[512];
    std::snprintf(want, sizeof want,
                  "ZE_REQ_AVAIL:\n  The sums of the availabilities and of the requirements are not equal:\n"
                  "  their relative difference %g exceeds the machine precision %g.\n"
                  "  The problem has been solved with the data as supplied.",
                  rel, x02ajc());
    Recorder rec;
    const Solution s = solve(p, 10, rec.fail());
    expect_code(rec, ZE_REQ_AVAIL, 1);
    EXPECT_EQ(zor::test::last(rec).text, want);
    EXPECT_EQ(s.iter, 2);
    EXPECT_TRUE(std::isfinite(s.total));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(s.from[k] >= 1 && s.from[k] <= 2 && s.to[k] >= 1 && s.to[k] <= 2);

    // With the iteration limit passed as well, the handler sees both and
    // the record keeps the last.
    Recorder rec2;
    solve(p, 1, rec2.fail());
    ASSERT_EQ(rec2.calls().size(), 2u);
    EXPECT_EQ(rec2.calls()[0].code, ZE_REQ_AVAIL);
    EXPECT_EQ(rec2.record().code, ZE_TOO_MANY);

    // The threshold: 1 against 1 - 2^-53 is within the machine precision,
    // 1 against 1 - 2^-52 is not.
    for (const int bits : {53, 52}) {
        const Problem q{2, 2, {0.5, 0.5}, {1.0 - std::ldexp(1.0, -bits), 0.0}, {1, 2, 3, 1}};
        Recorder rec3;
        solve(q, 10, rec3.fail());
        expect_code(rec3, bits == 53 ? ZE_NOERROR : ZE_REQ_AVAIL, 1);
    }
}

TEST(Transportation, WideCostMatrixReadsOnlyItsFirstColumns) {
    std::vector<double> optimum;
    const std::vector<Problem> problems = reference_problems(&optimum);
    for (std::size_t c = 0; c < problems.size(); c += 37) {
        const Solution packed = solve(problems[c], 1000, nullptr);
        Recorder rec;
        const Solution wide = solve(problems[c], 1000, rec.fail(), problems[c].n + 3);
        expect_code(rec, ZE_NOERROR, 1);
        EXPECT_EQ(cells(wide), cells(packed)) << "problem " << c;
        EXPECT_EQ(wide.total, packed.total) << "problem " << c;
    }
}

// NaN or infinite data never give a finite total with success, never hang
// and never name a node outside the problem.
TEST(Transportation, NonFiniteDataGiveANanTotal) {
    const Problem base{3, 3, {5, 7, 3}, {4, 6, 5}, {4, 8, 3, 7, 2, 6, 1, 5, 9}};
    struct Case {
        const char *what;
        char array;  // 'a' avail, 'r' req, 'c' cost
        int index;
        double value;
    };
    const Case cases[] = {
        {"NaN availability", 'a', 1, kNan},       {"infinite availability", 'a', 0, kInf},
        {"NaN requirement", 'r', 2, kNan},        {"NaN cost off the optimal basis", 'c', 1, kNan},
        {"NaN cost on it", 'c', 2, kNan},         {"infinite cost", 'c', 4, kInf},
        {"minus infinite cost", 'c', 8, -kInf},
    };
    for (const Case &c : cases) {
        Problem p = base;
        (c.array == 'a' ? p.avail : c.array == 'r' ? p.req : p.cost)[c.index] = c.value;
        Recorder rec;
        const Solution s = solve(p, 50, rec.fail());
        EXPECT_TRUE(std::isnan(s.total)) << c.what;
        EXPECT_GE(s.iter, 2) << c.what;
        EXPECT_LE(s.iter, 51) << c.what;
        for (std::size_t k = 0; k < s.from.size(); ++k)
            EXPECT_TRUE(s.from[k] >= 1 && s.from[k] <= 3 && s.to[k] >= 1 && s.to[k] <= 3) << c.what;
    }
}

TEST(Transportation, ArgumentChecks) {
    zor::test::BoxCapture boxes;
    zor::test::expect_record_check_order({
        {"h03abc", 4, [](zor::test::BadArgs bad, ZorError *fail) {
             Integer iter = -7;
             double total = -7.0;
             h03abc(nullptr, bad[3] ? 1 : 2, nullptr, bad[0] ? 0 : 2, nullptr, bad[1] ? -1 : 2,
                    bad[2] ? 0 : 5, &iter, nullptr, nullptr, nullptr, &total, nullptr, fail);
             EXPECT_EQ(iter, -7);
             EXPECT_EQ(total, -7.0);
         }},
    });
    const auto text = [](Integer navail, Integer nreq, Integer maxit, Integer td) {
        return zor::test::run([=](ZorError *fail) {
                   Integer iter;
                   double total;
                   h03abc(nullptr, td, nullptr, navail, nullptr, nreq, maxit, &iter, nullptr, nullptr,
                          nullptr, &total, nullptr, fail);
               })
            .text;
    };
    EXPECT_EQ(text(0, 2, 1, 2), "ZE_INT_ARG_LT:\n  On entry, navail must not be less than 1: navail = 0.");
    EXPECT_EQ(text(2, -3, 1, 2), "ZE_INT_ARG_LT:\n  On entry, nreq must not be less than 1: nreq = -3.");
    EXPECT_EQ(text(2, 2, 0, 2), "ZE_INT_ARG_LT:\n  On entry, maxit must not be less than 1: maxit = 0.");
    EXPECT_EQ(text(2, 3, 1, 2), "ZE_2_INT_ARG_LT:\n  On entry tdcost =  2 while nreq =  3.\n"
                                "  These parameters must satisfy tdcost >= nreq");
}

TEST(Transportation, AllocationFailureWritesNothing) {
    const Problem p{2, 2, {10, 5}, {5, 10}, {10, 1, 100, 10}};
    for (long k = 1; k <= 2; ++k) {
        Recorder rec;
        Solution s;
        {
            zor::test::AllocationFailure fail_kth(k);
            s = solve(p, 10, rec.fail());
        }
        expect_code(rec, ZE_ALLOC_FAIL, 1);
        EXPECT_EQ(s.iter, -1);
        EXPECT_EQ(s.total, -12345.0);
        EXPECT_EQ(s.from, std::vector<Integer>(3, -7));
        EXPECT_EQ(s.flow, std::vector<double>(4, -7.0));
    }
}

TEST(Transportation, ScratchContentsDoNotMatter) {
    std::vector<double> optimum;
    const std::vector<Problem> problems = reference_problems(&optimum);
    for (std::size_t c = 0; c < problems.size(); c += 23) {
        const Solution want = solve(problems[c], 1000, nullptr);
        for (int fill : {0x00, 0x7f, 0xff}) {
            zor::testing::scratch_fill(fill);
            const Solution got = solve(problems[c], 1000, nullptr);
            zor::testing::scratch_fill(-1);
            EXPECT_EQ(cells(got), cells(want)) << "problem " << c << " fill " << fill;
            EXPECT_EQ(got.total, want.total);
            EXPECT_EQ(got.iter, want.iter);
        }
    }
}

}  // namespace
