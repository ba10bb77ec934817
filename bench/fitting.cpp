// The smoothing cubic spline (e02bec) on m noisy points of sin(x) with s at
// the noise level: a cold start, and a warm sequence of decreasing s (4s,
// 2s, s). Beside it, as the peer of the same run, one weighted least-squares
// fit (e02bac) on the knots the smoothing fit ends with: the smoothing fit
// costs a number of such fits. bench/smoothing_spline_scipy.py times the
// same data against scipy's splrep.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zorvane/e02.h"

namespace {

struct Data {
    std::vector<double> x, y, w;
    double s;
};

Data make(int m) {
    Data d;
    std::uint64_t state = 7;
    auto unit = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (int i = 0; i < m; ++i) {
        const double x = 100.0 * (i + 0.5 * unit()) / m;
        // Sum of uniforms: noise of standard deviation about 0.1.
        const double noise = 0.1 * std::sqrt(12.0) * (unit() - 0.5);
        d.x.push_back(x);
        d.y.push_back(std::sin(x) + noise);
        d.w.push_back(1.0);
    }
    d.s = m * 0.01;
    return d;
}

void release(Zor_Comm &comm, Zor_Spline &sp) {
    std::free(comm.work);
    std::free(comm.iwork);
    std::free(sp.lamda);
    std::free(sp.c);
    comm.work = nullptr;
    comm.iwork = nullptr;
    sp.lamda = sp.c = nullptr;
}

void Smoothing(benchmark::State &state, bool warm) {
    const int m = static_cast<int>(state.range(0));
    const Data d = make(m);
    for (auto _ : state) {
        Zor_Comm comm{};
        Zor_Spline sp{};
        double rss = 0.0;
        if (warm) {
            e02bec(Zor_Cold, m, d.x.data(), d.y.data(), d.w.data(), 4.0 * d.s, m + 4, &rss, &comm, &sp, nullptr);
            e02bec(Zor_Warm, m, d.x.data(), d.y.data(), d.w.data(), 2.0 * d.s, m + 4, &rss, &comm, &sp, nullptr);
            e02bec(Zor_Warm, m, d.x.data(), d.y.data(), d.w.data(), d.s, m + 4, &rss, &comm, &sp, nullptr);
        } else {
            e02bec(Zor_Cold, m, d.x.data(), d.y.data(), d.w.data(), d.s, m + 4, &rss, &comm, &sp, nullptr);
        }
        state.counters["knots"] = sp.n;
        benchmark::DoNotOptimize(rss);
        release(comm, sp);
    }
}

void LeastSquaresOnFinalKnots(benchmark::State &state) {
    const int m = static_cast<int>(state.range(0));
    const Data d = make(m);
    Zor_Comm comm{};
    Zor_Spline sp{};
    double rss = 0.0;
    e02bec(Zor_Cold, m, d.x.data(), d.y.data(), d.w.data(), d.s, m + 4, &rss, &comm, &sp, nullptr);
    std::vector<double> knots(sp.lamda, sp.lamda + sp.n);
    release(comm, sp);
    for (auto _ : state) {
        Zor_Spline ls{};
        ls.n = static_cast<Integer>(knots.size());
        ls.lamda = knots.data();
        e02bac(m, d.x.data(), d.y.data(), d.w.data(), &rss, &ls, nullptr);
        benchmark::DoNotOptimize(rss);
        std::free(ls.c);
    }
    state.counters["knots"] = static_cast<double>(knots.size());
}

BENCHMARK_CAPTURE(Smoothing, cold, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Smoothing, warm_sequence, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LeastSquaresOnFinalKnots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
