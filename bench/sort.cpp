// The quicksorts against std::sort on the same random doubles. Each
// iteration restores the unsorted input first (the same copy for all three),
// so the figures compare the sorts themselves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "zorvane/m01.h"

namespace {

// The fixed seed gives the same doubles for a given n on every call, so the three sorts get
// identical data at each size.
std::vector<double> input(size_t n) {
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (auto &x : v) x = u(gen);
    return v;
}

// Subtracting the two tests gives the sign without a branch: for 2.0 and 1.0 it is 1 - 0 = 1, for
// equal values 0 - 0 = 0.
Integer compare_double(const void *a, const void *b) {
    const double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
    return (x > y) - (x < y);
}

template <class Sort>
void run(benchmark::State &state, Sort sort) {
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<double> in = input(n);
    std::vector<double> v(n);
    for (auto _ : state) {
        // v is left sorted by the previous pass, so without this copy later iterations would time
        // already sorted data. The copy is inside the timed loop and adds a little to each figure.
        std::memcpy(v.data(), in.data(), n * sizeof(double));
        sort(v);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

void BM_m01cac(benchmark::State &state) {
    run(state, [](std::vector<double> &v) {
        m01cac(v.data(), static_cast<uint32_t>(v.size()), Zor_SortAscending, nullptr);
    });
}

void BM_m01csc(benchmark::State &state) {
    run(state, [](std::vector<double> &v) {
        m01csc(v.data(), static_cast<uint32_t>(v.size()), 8, 8, compare_double, Zor_SortAscending, nullptr);
    });
}

void BM_std_sort(benchmark::State &state) {
    run(state, [](std::vector<double> &v) { std::sort(v.begin(), v.end()); });
}

}  // namespace

// Keep the three size lists alike, or a row loses its counterpart.
BENCHMARK(BM_m01cac)->Arg(100)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_m01csc)->Arg(100)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_std_sort)->Arg(100)->Arg(10000)->Arg(1000000);
