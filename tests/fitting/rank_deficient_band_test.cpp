// Minimal-norm solution of a rank-deficient upper triangular band system
// (e02ddy) against dense numpy.linalg.lstsq solutions of the same systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/reference_table.h"
#include "zorvane/e02.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    Integer n = 0, w = 0;
    double tol = 0.0;
    std::vector<std::vector<double>> rows;  // row i: R(i, i..i+w-1) within the matrix
    std::vector<double> g, coef;
    double sq = 0.0;
    Integer rank = 0;
};

const std::map<std::string, Case> &cases() {
    static const std::map<std::string, Case> all = [] {
        std::map<std::string, Case> m;
        for (const auto &row : zor::test::read_reference_table("rank_deficient_band_reference.txt")) {
            Case &c = m[row.text(1)];
            const std::string kind = row.text(0);
            std::vector<double> v;
            for (std::size_t i = kind == "row" ? 3 : 2; i < row.size(); ++i) v.push_back(row.real(i));
            if (kind == "case") {
                c.n = static_cast<Integer>(row.integer(2));
                c.w = static_cast<Integer>(row.integer(3));
                c.tol = row.real(4);
            } else if (kind == "row") {
                c.rows.push_back(v);
            } else if (kind == "g") {
                c.g = v;
            } else if (kind == "coef") {
                c.coef = v;
            } else if (kind == "sq") {
                c.sq = v[0];
            } else if (kind == "rank") {
                c.rank = static_cast<Integer>(row.integer(2));
            }
        }
        return m;
    }();
    return all;
}

struct Result {
    std::vector<double> coef;
    double sq = kNaN;
    Integer rank = -1;
};

// Runs the solver with row length L; every position of band outside the
// matrix and all work space hold NaN, so reading any of them shows.
Result run(const Case &c, Integer L) {
    const std::int64_t n = c.n, w = c.w;
    std::vector<double> band(static_cast<std::size_t>(w * L), kNaN), rhs = c.g;
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t d = 0; d < static_cast<std::int64_t>(c.rows[i].size()); ++d)
            band[(w - 1 - d) * L + i + d] = c.rows[i][d];
    std::vector<double> work(static_cast<std::size_t>(n + w + n * w), kNaN);
    Result r;
    r.coef.assign(c.n, kNaN);
    e02ddy(band.data(), rhs.data(), c.n, c.w, L, c.tol, r.coef.data(), &r.sq, &r.rank, work.data() + n + w,
           work.data(), work.data() + n);
    return r;
}

TEST(RankDeficientBand, MatchesDenseMinimalNormSolutions) {
    ASSERT_GE(cases().size(), 9u);
    for (const auto &[name, c] : cases()) {
        ASSERT_EQ(static_cast<Integer>(c.rows.size()), c.n) << name;
        for (Integer L : {c.n, c.n + c.w + 1}) {
            SCOPED_TRACE(name + " L " + std::to_string(L));
            const Result r = run(c, L);
            EXPECT_EQ(r.rank, c.rank);
            double big = 0.0;
            for (double v : c.coef) big = std::max(big, std::fabs(v));
            for (Integer i = 0; i < c.n; ++i) EXPECT_NEAR(r.coef[i], c.coef[i], 1e-12 * big) << i;
            EXPECT_NEAR(r.sq, c.sq, 1e-12 * std::max(1.0, std::fabs(c.sq)));
        }
    }
}

TEST(RankDeficientBand, EdgeCasesOfTheRank) {
    // Full rank: plain back substitution, R c = g, nothing added to sq.
    const Case &full = cases().at("full_rank");
    const Result r = run(full, full.n + 2);
    EXPECT_EQ(r.rank, full.n);
    EXPECT_EQ(r.sq, 0.0);
    for (Integer i = 0; i < full.n; ++i) {
        double v = 0.0;
        for (std::size_t d = 0; d < full.rows[i].size(); ++d) v += full.rows[i][d] * r.coef[i + d];
        EXPECT_NEAR(v, full.g[i], 1e-13) << i;
    }
    // Only the last row deficient: rank n-1.
    EXPECT_EQ(run(cases().at("last_row"), 12).rank, 11);
    // Every row deficient: rank 0 and zero coefficients.
    const Result none = run(cases().at("all_rows"), 6);
    EXPECT_EQ(none.rank, 0);
    for (double v : none.coef) EXPECT_EQ(v, 0.0);
    // No unknowns at all.
    double sq = kNaN;
    Integer rank = -1;
    e02ddy(nullptr, nullptr, 0, 3, 0, 1e-3, nullptr, &sq, &rank, nullptr, nullptr, nullptr);
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(sq, 0.0);
}

}  // namespace
