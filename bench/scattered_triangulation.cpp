// The build of the triangulation interpolant (e01sac, Zor_Triang: Delaunay
// triangulation and gradient estimation) on n uniform random points of the
// unit square, n = 1e3, 1e4, 1e5, and the triangulation alone (e01say).
// Then e01say, n = 2e4, 2e5, 1e6, on data whose nodes lie on common lines
// and circles, in random order, beside the uniform points: a unit lattice
// rotated by 0.3 rad (coordinates that round, where many geometric
// decisions fall within their error bounds and are made exactly), the
// integer grid (new nodes exactly on arcs, four nodes on a circle
// everywhere), and five concentric rings (nodes outside the hull built so
// far, thin triangles between the rings).
// bench/scattered_triangulation_scipy.py times the same data beside scipy
// in one run (through the shared library): e01sac beside the
// CloughTocher2DInterpolator build, e01say beside scipy.spatial.Delaunay.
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

// The first n cells of an s by s lattice (s * s >= n) in a random order,
// as (u, v) pairs.
std::vector<std::pair<int, int>> shuffled_cells(int n) {
    int s = 1;
    while (s * s < n) ++s;
    std::vector<int> cells(static_cast<std::size_t>(s) * static_cast<std::size_t>(s));
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
    std::uint64_t state = 11;
    for (std::size_t i = cells.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::swap(cells[i], cells[static_cast<std::size_t>((state >> 33) % (i + 1))]);
    }
    std::vector<std::pair<int, int>> uv;
    for (int i = 0; i < n; ++i) uv.emplace_back(cells[static_cast<std::size_t>(i)] % s, cells[static_cast<std::size_t>(i)] / s);
    return uv;
}

// The lattice rotated by 0.3 rad.
Data rotated_lattice(int n) {
    const double c = std::cos(0.3), sn = std::sin(0.3);
    Data d;
    for (const auto &[u, v] : shuffled_cells(n)) {
        d.x.push_back(c * u - sn * v);
        d.y.push_back(sn * u + c * v);
    }
    return d;
}

// The integer grid itself.
Data integer_grid(int n) {
    Data d;
    for (const auto &[u, v] : shuffled_cells(n)) {
        d.x.push_back(u);
        d.y.push_back(v);
    }
    return d;
}

// Five concentric rings, radii 1 to 5, n / 5 nodes each at equal angles (a
// polar scan), in a random order: node i of the shuffled cells of a lattice
// of n / 5 columns.
Data rings(int n) {
    const int per = n / 5;
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    std::uint64_t state = 11;
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::swap(order[i], order[static_cast<std::size_t>((state >> 33) % (i + 1))]);
    }
    Data d;
    for (const int c : order) {
        const double r = 1 + c / per, a = 6.283185307179586 * (c % per) / per;
        d.x.push_back(r * std::cos(a));
        d.y.push_back(r * std::sin(a));
    }
    return d;
}

template <Data (*Make)(int)>
void BM_e01say_on(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const Data d = Make(n);
    std::vector<Integer> adj(6 * static_cast<std::size_t>(n)), end(static_cast<std::size_t>(n));
    for (auto _ : state) {
        Integer ier = 0;
        e01say(n, d.x.data(), d.y.data(), adj.data(), end.data(), &ier);
        if (ier != 0) state.SkipWithError("e01say failed");
        benchmark::DoNotOptimize(adj.data());
    }
    state.SetComplexityN(n);
}
Data uniform(int n) { return make(n); }
BENCHMARK(BM_e01say_on<uniform>)->Name("BM_e01say_uniform")->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_e01say_on<rotated_lattice>)->Name("BM_e01say_rotated_lattice")->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_e01say_on<integer_grid>)->Name("BM_e01say_integer_grid")->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_e01say_on<rings>)->Name("BM_e01say_rings")->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
