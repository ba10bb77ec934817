// The build of the triangulation interpolant (e01sac, Zor_Triang: Delaunay
// triangulation and gradient estimation) on n uniform random points of the
// unit square, n = 1e3, 1e4, 1e5, and the triangulation alone (e01say);
// also e01say on a unit lattice rotated by 0.3 rad in random order (nodes
// on common lines and circles whose coordinates round, where many of the
// geometric decisions fall within their error bounds and are made exactly).
// bench/scattered_triangulation_scipy.py times the same data beside scipy's
// CloughTocher2DInterpolator build in one run (through the shared library).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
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

// The first n cells of an s by s unit lattice (s * s >= n) in a random
// order, rotated by 0.3 rad.
Data rotated_lattice(int n) {
    int s = 1;
    while (s * s < n) ++s;
    std::vector<int> cells(static_cast<std::size_t>(s) * static_cast<std::size_t>(s));
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
    std::uint64_t state = 11;
    for (std::size_t i = cells.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::swap(cells[i], cells[static_cast<std::size_t>((state >> 33) % (i + 1))]);
    }
    const double c = std::cos(0.3), sn = std::sin(0.3);
    Data d;
    for (int i = 0; i < n; ++i) {
        const double u = cells[static_cast<std::size_t>(i)] % s, v = cells[static_cast<std::size_t>(i)] / s;
        d.x.push_back(c * u - sn * v);
        d.y.push_back(sn * u + c * v);
        d.f.push_back(0.0);
    }
    return d;
}

void BM_e01say_rotated_lattice(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const Data d = rotated_lattice(n);
    std::vector<Integer> adj(6 * static_cast<std::size_t>(n)), end(static_cast<std::size_t>(n));
    for (auto _ : state) {
        Integer ier = 0;
        e01say(n, d.x.data(), d.y.data(), adj.data(), end.data(), &ier);
        if (ier != 0) state.SkipWithError("e01say failed");
        benchmark::DoNotOptimize(adj.data());
    }
}
BENCHMARK(BM_e01say_rotated_lattice)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
