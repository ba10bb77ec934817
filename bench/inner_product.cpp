// Cost of the inner product x03aac: the double-length accumulation against
// the plain double sum, contiguous and strided.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "zorvane/x03.h"

// Times x03aac for combinations of length, extended flag and step, on two random vectors filled
// once from a fixed seed before the timed loop, so runs with equal n and step see the same data.
static void BM_x03aac(benchmark::State &state) {
    const Integer n = static_cast<Integer>(state.range(0));
    const Zor_Boolean extended = static_cast<Zor_Boolean>(state.range(1));
    const Integer step = static_cast<Integer>(state.range(2));
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    // The last element needed sits at (n - 1) * step, for example 79992 of 80000 when n is 10000
    // and step is 8.
    std::vector<double> a(static_cast<std::size_t>(n) * step), b(static_cast<std::size_t>(n) * step);
    for (auto &v : a) v = dist(gen);
    for (auto &v : b) v = dist(gen);
    double hi = 0.0, lo = 0.0;
    for (auto _ : state) {
        x03aac(a.data(), 0, b.data(), 0, n, step, step, 0.0, 0.0, &hi, &lo, extended, nullptr);
        benchmark::DoNotOptimize(hi);
        benchmark::DoNotOptimize(lo);
    }
    // Counts element pairs, not array slots, so strided and contiguous rates compare directly.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_x03aac)
    ->ArgNames({"n", "extended", "step"})
    ->Args({100, 0, 1})
    ->Args({100, 1, 1})
    ->Args({10000, 0, 1})
    ->Args({10000, 1, 1})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 1})
    ->Args({10000, 0, 8})
    ->Args({10000, 1, 8});
