// Kendall's tau of g02brc against the count over every pair of
// observations, written here plainly: the sum S of sign(a_i - a_j)
// sign(b_i - b_j) of the average ranks, and the untied pairs T of each
// variable. S and T are integers, so the coefficient S / sqrt(T_a T_b)
// must come out with the same bits whichever way S was counted. Random
// data of several sizes, with runs of ties of every length, ties in both
// variables at once, reversed and equal orders. Spearman's coefficient at a
// million observations against its closed form from integer sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "zorvane/g02.h"

namespace {

// Average 0-based ranks of v.
std::vector<double> average_ranks(const std::vector<double> &v) {
    const std::size_t n = v.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return v[i] < v[j]; });
    std::vector<double> rank(n);
    for (std::size_t q = 0; q < n;) {
        std::size_t last = q;
        while (last + 1 < n && v[order[last + 1]] == v[order[q]]) ++last;
        for (std::size_t r = q; r <= last; ++r) rank[order[r]] = (static_cast<double>(q) + static_cast<double>(last)) / 2.0;
        q = last + 1;
    }
    return rank;
}

// Tau-b by the count over every pair.
double tau_by_pairs(const std::vector<double> &x, const std::vector<double> &y) {
    const std::vector<double> a = average_ranks(x), b = average_ranks(y);
    const std::size_t n = a.size();
    std::int64_t s = 0, untied_a = 0, untied_b = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const double da = a[i] - a[j], db = b[i] - b[j];
            if (da != 0.0) ++untied_a;
            if (db != 0.0) ++untied_b;
            if (da != 0.0 && db != 0.0) s += (da > 0.0) == (db > 0.0) ? 1 : -1;
        }
    const double tt = static_cast<double>(untied_a) * static_cast<double>(untied_b);
    return tt > 0.0 ? static_cast<double>(s) / std::sqrt(tt) : 0.0;
}

// The two coefficients of g02brc for x and y: Kendall's tau, Spearman's.
std::pair<double, double> coefficients(const std::vector<double> &x, const std::vector<double> &y) {
    const auto n = static_cast<Integer>(x.size());
    std::vector<double> data(x.size() * 2);
    for (std::size_t i = 0; i < x.size(); ++i) data[2 * i] = x[i], data[2 * i + 1] = y[i];
    double corr[4] = {0, 0, 0, 0};
    ZorError fail{};
    g02brc(n, 2, data.data(), 2, nullptr, nullptr, corr, 2, &fail);
    EXPECT_EQ(fail.code, ZE_NOERROR);
    return {corr[2], corr[1]};
}

}  // namespace

TEST(RankCorrelationCounts, TauMatchesThePairCountBitForBit) {
    std::mt19937_64 gen(20261215);
    for (std::size_t n : {2u, 3u, 7u, 64u, 257u, 1000u, 3001u}) {
        // levels: how many distinct values (few: long runs of ties).
        for (int levels : {2, 5, 40, 0}) {
            std::uniform_real_distribution<double> u(0.0, 1.0);
            std::vector<double> x(n), y(n);
            for (std::size_t i = 0; i < n; ++i) {
                x[i] = levels > 0 ? std::floor(u(gen) * levels) : u(gen);
                // y follows x in part, so both signs of S and joint ties occur.
                y[i] = levels > 0 ? std::floor((0.6 * x[i] / levels + 0.4 * u(gen)) * levels) : 0.3 * x[i] + u(gen);
            }
            const auto [tau, rho] = coefficients(x, y);
            EXPECT_EQ(tau, tau_by_pairs(x, y)) << n << " " << levels;
            (void)rho;
        }
    }
}

TEST(RankCorrelationCounts, OrderedReversedAndConstantVariables) {
    for (std::size_t n : {2u, 5u, 100u, 1001u}) {
        std::vector<double> up(n), down(n), flat(n, 3.0), steps(n);
        for (std::size_t i = 0; i < n; ++i) {
            up[i] = static_cast<double>(i);
            down[i] = -static_cast<double>(i);
            steps[i] = static_cast<double>(i / 3);
        }
        EXPECT_EQ(coefficients(up, up).first, 1.0);
        EXPECT_EQ(coefficients(up, down).first, -1.0);
        EXPECT_EQ(coefficients(up, flat).first, 0.0);
        EXPECT_EQ(coefficients(steps, down).first, tau_by_pairs(steps, down)) << n;
        EXPECT_EQ(coefficients(steps, steps).first, tau_by_pairs(steps, steps)) << n;
    }
}

TEST(RankCorrelationCounts, SpearmanAtAMillionObservationsFromExactSums) {
    // x = 0, 1, ..., n - 1 (or its values halved and floored: runs of two
    // ties, average ranks 2 k + 0.5) against the permutation
    // y_i = (7919 i + 13) mod n. With the ranks a and b, D4 = sum (2a - 2b)^2
    // is an integer below 2^63 here, U = (n^3 - n)/2 less (t^3 - t)/2 per
    // run of t ties, and Spearman's coefficient is
    // (U_x + U_y - 6 D4 / 4) / 2 / sqrt(U_x U_y), formed below in 64-bit
    // integers and long double (a rounding of 2^-64). Sums of squared rank
    // differences of about 1e17 in double missed it by 1e-11.
    const std::int64_t n = 1000000;
    for (bool ties : {false, true}) {
        SCOPED_TRACE(ties);
        std::vector<double> x(n), y(n);
        std::int64_t d4 = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t yi = (7919 * i + 13) % n;
            x[i] = static_cast<double>(ties ? i / 2 : i);
            y[i] = static_cast<double>(yi);
            const std::int64_t twice_rank = ties ? 2 * (i / 2 * 2) + 1 : 2 * i;
            d4 += (twice_rank - 2 * yi) * (twice_rank - 2 * yi);
        }
        const std::int64_t u_all = (n * n * n - n) / 2;
        const std::int64_t u_x = ties ? u_all - n / 2 * 3 : u_all;  // (t^3 - t)/2 = 3 per run of two
        const long double num = static_cast<long double>(4 * (u_x + u_all) - 6 * d4) / 8.0L;
        const auto want = static_cast<double>(num / std::sqrt(static_cast<long double>(u_x) * u_all));
        const double rho = coefficients(x, y).second;
        EXPECT_NEAR(rho, want, 4 * DBL_EPSILON * std::fabs(want));
    }
}
