// Speed of g02brc (Kendall's tau and Spearman's coefficient of two
// variables) at n = 1e3, 1e4 and 1e5 observations, on continuous data and
// on data with 100 distinct values (long runs of ties). The peer is
// scipy's kendalltau plus spearmanr on the same data:
// bench/rank_correlation_scipy.py (run by hand) times g02brc through the
// shared library beside it in one run and prints the ratio and growth. The
// Kendall count is a merge sort of one ranking in the order of the other,
// so the time grows as n log n.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "zorvane/g02.h"

namespace {

// n rows of (x, y): x uniform on (0, 1), y = x / 2 plus uniform noise; with
// ties, both rounded down to hundredths. The generator is the one the
// scipy script uses (a 64-bit linear congruence), so both time the same
// data.
std::vector<double> make_data(std::int64_t n, bool ties) {
    std::vector<double> d(static_cast<std::size_t>(2 * n));
    std::uint64_t s = 20261215;
    auto next = [&s] {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0);
    };
    for (std::int64_t i = 0; i < n; ++i) {
        double x = next();
        double y = 0.5 * x + next();
        if (ties) x = std::floor(x * 100.0), y = std::floor(y * 100.0);
        d[static_cast<std::size_t>(2 * i)] = x;
        d[static_cast<std::size_t>(2 * i + 1)] = y;
    }
    return d;
}

void BM_g02brc(benchmark::State &state) {
    const std::int64_t n = state.range(0);
    const std::vector<double> d = make_data(n, state.range(1) != 0);
    double corr[4];
    for (auto _ : state) {
        ZorError fail{};
        g02brc(static_cast<Integer>(n), 2, d.data(), 2, nullptr, nullptr, corr, 2, &fail);
        benchmark::DoNotOptimize(corr);
    }
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_g02brc)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"n", "ties"})
    ->Unit(benchmark::kMillisecond);
