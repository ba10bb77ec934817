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
// Then e01say and e01sac on grids in the order of rasters and scans, row
// after row or column after column, each beside the same nodes in a random
// order, n = 2e4 to 2e5: the integer grid by rows and by columns, a long
// thin grid (10 times as wide as high) by rows and by columns, a grid of
// spacing 0.1, and the integer grid turned by 0.01 rad (rows only nearly
// straight).
// bench/scattered_triangulation_scipy.py times the same data beside scipy
// in one run (through the shared library): e01sac beside the
// CloughTocher2DInterpolator build, e01say beside scipy.spatial.Delaunay.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// 0..count-1 in a random order (the LCG from 11, its top bits).
std::vector<int> lcg_order(int count) {
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::uint64_t state = 11;
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::swap(order[i], order[static_cast<std::size_t>((state >> 33) % (i + 1))]);
    }
    return order;
}

// The first n cells of an s by s lattice (s * s >= n) in a random order,
// as (u, v) pairs.
std::vector<std::pair<int, int>> shuffled_cells(int n) {
    int s = 1;
    while (s * s < n) ++s;
    const std::vector<int> cells = lcg_order(s * s);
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
    Data d;
    for (const int c : lcg_order(n)) {
        const double r = 1 + c / per, a = 6.283185307179586 * (c % per) / per;
        d.x.push_back(r * std::cos(a));
        d.y.push_back(r * std::sin(a));
    }
    return d;
}

// A grid of about n nodes, `aspect` times as wide as high, spacing h,
// turned by `angle` about the origin, row after row (by_columns: column
// after column), or those nodes in a random order; f = sin(3u) + v^2 on the
// unit square the grid's width maps to.
Data raster(int n, double aspect, double h, double angle, bool by_columns, bool shuffle) {
    const int rows = std::max(2, static_cast<int>(std::lround(std::sqrt(n / aspect))));
    const int columns = std::max(2, n / rows);
    const int outer = by_columns ? columns : rows, inner = by_columns ? rows : columns;
    const double c = std::cos(angle), s = std::sin(angle);
    Data g;
    for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
            const int i = by_columns ? a : b, j = by_columns ? b : a;
            const double u = h * i, v = h * j;
            g.x.push_back(c * u - s * v);
            g.y.push_back(s * u + c * v);
            const double su = static_cast<double>(i) / columns, sv = static_cast<double>(j) / columns;
            g.f.push_back(std::sin(3 * su) + sv * sv);
        }
    }
    if (!shuffle) return g;
    Data d;
    for (const int k : lcg_order(static_cast<int>(g.x.size()))) {
        d.x.push_back(g.x[static_cast<std::size_t>(k)]);
        d.y.push_back(g.y[static_cast<std::size_t>(k)]);
        d.f.push_back(g.f[static_cast<std::size_t>(k)]);
    }
    return d;
}
Data grid_rows(int n) { return raster(n, 1, 1, 0, false, false); }
Data grid_rows_shuffled(int n) { return raster(n, 1, 1, 0, false, true); }
Data grid_columns(int n) { return raster(n, 1, 1, 0, true, false); }
Data grid_columns_shuffled(int n) { return raster(n, 1, 1, 0, true, true); }
Data thin_rows(int n) { return raster(n, 10, 1, 0, false, false); }
Data thin_rows_shuffled(int n) { return raster(n, 10, 1, 0, false, true); }
Data thin_columns(int n) { return raster(n, 10, 1, 0, true, false); }
Data thin_columns_shuffled(int n) { return raster(n, 10, 1, 0, true, true); }
Data decimal_rows(int n) { return raster(n, 1, 0.1, 0, false, false); }
Data decimal_rows_shuffled(int n) { return raster(n, 1, 0.1, 0, false, true); }
Data turned_rows(int n) { return raster(n, 1, 1, 0.01, false, false); }
Data turned_rows_shuffled(int n) { return raster(n, 1, 1, 0.01, false, true); }

template <Data (*Make)(int)>
void BM_e01say_on(benchmark::State &state) {
    // The nodes made (a grid has about the number asked for).
    const Data d = Make(static_cast<int>(state.range(0)));
    const Integer n = static_cast<Integer>(d.x.size());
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

#define ORDERED_PAIR(name)                                                                                          \
    BENCHMARK(BM_e01say_on<name>)->Name("BM_e01say_" #name)->Arg(20000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond); \
    BENCHMARK(BM_e01say_on<name##_shuffled>)->Name("BM_e01say_" #name "_shuffled")->Arg(20000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)
ORDERED_PAIR(grid_rows);
ORDERED_PAIR(grid_columns);
ORDERED_PAIR(thin_rows);
ORDERED_PAIR(thin_columns);
ORDERED_PAIR(decimal_rows);
ORDERED_PAIR(turned_rows);

template <Data (*Make)(int)>
void BM_e01sac_on(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const Data d = Make(n);
    const Integer m = static_cast<Integer>(d.x.size());
    for (auto _ : state) {
        Zor_ScatComm comm{};
        ZorError fail{};
        fail.print = FALSE;
        e01sac(Zor_Triang, m, d.x.data(), d.y.data(), d.f.data(), &comm, nullptr, &fail);
        if (fail.code != 0) state.SkipWithError("e01sac failed");
        benchmark::DoNotOptimize(comm.grads);
        e01szc(&comm);
    }
}
BENCHMARK(BM_e01sac_on<grid_rows>)->Name("BM_e01sac_grid_rows")->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_e01sac_on<grid_rows_shuffled>)->Name("BM_e01sac_grid_rows_shuffled")->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_e01sac_on<grid_columns>)->Name("BM_e01sac_grid_columns")->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_e01sac_on<grid_columns_shuffled>)->Name("BM_e01sac_grid_columns_shuffled")->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
