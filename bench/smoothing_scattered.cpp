// The smoothing bicubic spline on scattered data (e02ddc) on m noisy points
// of sin(9x) cos(7y) over [0,1] x [0,2] with s at the noise level: a cold
// start, and a warm sequence of decreasing s (4s, 2s, s). Beside it, as the
// peer of the same run, the least-squares bicubic polynomial of the same
// data (the same call with a large s: one pass over the points, no knot
// search and no smoothing iteration), so the ratio tells what the knot
// search and the iteration cost. bench/smoothing_scattered_scipy.py times
// the same kind of data against scipy's scattered-data smoothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zorvane/e02.h"

namespace {

struct Data {
    std::vector<double> x, y, f, w;
    double s;
};

Data make(int m) {
    Data d;
    std::uint64_t state = 11;
    auto unit = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (int i = 0; i < m; ++i) {
        const double x = unit(), y = 2.0 * unit();
        // Sum of uniforms: noise of standard deviation about 0.1.
        const double noise = 0.1 * std::sqrt(12.0) * (unit() - 0.5);
        d.x.push_back(x);
        d.y.push_back(y);
        d.f.push_back(std::sin(9.0 * x) * std::cos(7.0 * y) + noise);
        d.w.push_back(1.0);
    }
    d.s = m * 0.01;
    return d;
}

void fit(const Data &d, Zor_StartKind start, double s, Integer nest, Zor_2dSpline *sp, double *warm) {
    double rss = 0.0;
    Integer rank = 0;
    e02ddc(start, static_cast<Integer>(d.x.size()), d.x.data(), d.y.data(), d.f.data(), d.w.data(), s, nest, nest,
           &rss, &rank, warm, sp, nullptr);
    benchmark::DoNotOptimize(rss);
}

void release(Zor_2dSpline &sp) {
    std::free(sp.lamda);
    std::free(sp.mu);
    std::free(sp.c);
    sp.lamda = sp.mu = sp.c = nullptr;
}

// range(0) = m, range(1) = nxest = nyest; kind 0 cold, 1 warm sequence,
// 2 the polynomial.
void ScatteredSmoothing(benchmark::State &state, int kind) {
    const int m = static_cast<int>(state.range(0));
    const Integer nest = static_cast<Integer>(state.range(1));
    const Data d = make(m);
    for (auto _ : state) {
        Zor_2dSpline sp{};
        double warm = 0.0;
        if (kind == 1) {
            fit(d, Zor_Cold, 4.0 * d.s, nest, &sp, &warm);
            fit(d, Zor_Warm, 2.0 * d.s, nest, &sp, &warm);
            fit(d, Zor_Warm, d.s, nest, &sp, &warm);
        } else {
            fit(d, Zor_Cold, kind == 2 ? 1e300 : d.s, nest, &sp, &warm);
        }
        state.counters["nx"] = sp.nx;
        state.counters["ny"] = sp.ny;
        release(sp);
    }
}

BENCHMARK_CAPTURE(ScatteredSmoothing, cold, 0)->Args({2000, 20})->Args({10000, 20})->Args({10000, 40})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScatteredSmoothing, warm_sequence, 1)->Args({2000, 20})->Args({10000, 20})->Args({10000, 40})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScatteredSmoothing, polynomial, 2)->Args({2000, 20})->Args({10000, 20})->Args({10000, 40})->Unit(benchmark::kMillisecond);

}  // namespace
