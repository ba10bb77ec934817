// The basic generator per number (block refills included) and normal
// deviates per deviate (n = 10^6 a call). bench/random_numpy.py times numpy's
// Generator(PCG64) random and standard_normal for the same counts on the same
// machine, so the ratios can be read off.
#include <benchmark/benchmark.h>

#include <vector>

#include "zorvane/g05.h"

namespace {

void BM_g05cac(benchmark::State &state) {
    const auto n = state.range(0);
    g05cbc(1);
    for (auto _ : state) {
        double s = 0.0;
        for (int64_t i = 0; i < n; ++i) s += g05cac();
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_g05cac)->Arg(1000000);

void BM_g05fdc(benchmark::State &state) {
    const auto n = static_cast<Integer>(state.range(0));
    std::vector<double> x(n);
    g05cbc(1);
    for (auto _ : state) {
        g05fdc(0.0, 1.0, n, x.data());
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_g05fdc)->Arg(1000000);

}  // namespace
