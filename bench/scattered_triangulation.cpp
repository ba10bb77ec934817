// The build of the triangulation interpolant (e01sac, Zor_Triang: Delaunay
// triangulation and gradient estimation) on n uniform random points of the
// unit square, n = 1e3, 1e4, 1e5, and the triangulation alone (e01say).
// bench/scattered_triangulation_scipy.py times the same data beside scipy's
// CloughTocher2DInterpolator build in one run (through the shared library).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "zorvane/e01.h"

namespace {

struct Data {
    std::vector<double> x, y, f;
};

// The scatter of the python script: a 64-bit LCG's top 53 bits.
Data make(int n) {
    Data d;
    std::uint64_t state = 7 + static_cast<std::uint64_t>(n);
    auto unit = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (int i = 0; i < n; ++i) {
        const double x = unit(), y = unit();
        d.x.push_back(x);
        d.y.push_back(y);
        d.f.push_back(std::sin(3 * x) + y * y);
    }
    return d;
}

void BM_e01sac_build(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const Data d = make(n);
    for (auto _ : state) {
        Zor_ScatComm comm{};
        ZorError fail{};
        fail.print = FALSE;
        e01sac(Zor_Triang, n, d.x.data(), d.y.data(), d.f.data(), &comm, nullptr, &fail);
        if (fail.code != 0) state.SkipWithError("e01sac failed");
        benchmark::DoNotOptimize(comm.grads);
        e01szc(&comm);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_e01sac_build)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_e01say(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const Data d = make(n);
    std::vector<Integer> adj(6 * static_cast<std::size_t>(n)), end(static_cast<std::size_t>(n));
    for (auto _ : state) {
        Integer ier = 0;
        e01say(n, d.x.data(), d.y.data(), adj.data(), end.data(), &ier);
        benchmark::DoNotOptimize(adj.data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_e01say)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
