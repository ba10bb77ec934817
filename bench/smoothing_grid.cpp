// The smoothing bicubic spline on a grid (e02dcc) on mx x my noisy values of
// sin(x) cos(y) with s at the noise level: a cold start, and a warm sequence
// of decreasing s (4s, 2s, s). Beside it, as the peer of the same run, one
// least-squares fit for the knots the smoothing fit ends with (e02dcy with
// no smoothing): the smoothing fit costs a number of such fits.
// bench/smoothing_grid_scipy.py times the same kind of data against scipy's
// RectBivariateSpline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zorvane/e02.h"

namespace {

struct Data {
    std::vector<double> x, y, f;
    double s;
};

Data make(int m) {
    Data d;
    std::uint64_t state = 11;
    auto unit = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (int i = 0; i < m; ++i) d.x.push_back(10.0 * i / (m - 1));
    d.y = d.x;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            // Sum of uniforms: noise of standard deviation about 0.1.
            const double noise = 0.1 * std::sqrt(12.0) * (unit() - 0.5);
            d.f.push_back(std::sin(d.x[i]) * std::cos(d.y[j]) + noise);
        }
    d.s = 0.01 * m * m;
    return d;
}

void release(Zor_Comm &comm, Zor_2dSpline &sp) {
    std::free(comm.work);
    std::free(comm.iwork);
    std::free(sp.lamda);
    std::free(sp.mu);
    std::free(sp.c);
    comm.work = nullptr;
    comm.iwork = nullptr;
    sp.lamda = sp.mu = sp.c = nullptr;
}

void GridSmoothing(benchmark::State &state, bool warm) {
    const int m = static_cast<int>(state.range(0));
    const Data d = make(m);
    for (auto _ : state) {
        Zor_Comm comm{};
        Zor_2dSpline sp{};
        double rss = 0.0;
        if (warm) {
            for (int k = 0; k < 3; ++k)
                e02dcc(k == 0 ? Zor_Cold : Zor_Warm, m, d.x.data(), m, d.y.data(), d.f.data(),
                       d.s * (4 >> k), m + 4, m + 4, &rss, &comm, &sp, nullptr);
        } else {
            e02dcc(Zor_Cold, m, d.x.data(), m, d.y.data(), d.f.data(), d.s, m + 4, m + 4, &rss, &comm, &sp,
                   nullptr);
        }
        state.counters["knots"] = sp.nx + sp.ny;
        benchmark::DoNotOptimize(rss);
        release(comm, sp);
    }
}

void GridLeastSquaresOnFinalKnots(benchmark::State &state) {
    const int m = static_cast<int>(state.range(0));
    const Data d = make(m);
    Zor_Comm comm{};
    Zor_2dSpline sp{};
    double rss = 0.0;
    e02dcc(Zor_Cold, m, d.x.data(), m, d.y.data(), d.f.data(), d.s, m + 4, m + 4, &rss, &comm, &sp, nullptr);
    const Integer nx = sp.nx, ny = sp.ny;
    std::vector<double> tx(sp.lamda, sp.lamda + nx), ty(sp.mu, sp.mu + ny);
    release(comm, sp);
    const std::size_t um = static_cast<std::size_t>(m);
    std::vector<double> c((nx - 4) * (ny - 4)), sx(nx), sy(ny), spx(4 * um), spy(4 * um), right(um + nx),
        q(nx * um), ax(5 * (nx + 5)), ay(5 * (ny + 5)), bx(5 * nx), by(5 * ny);
    std::vector<Integer> nrx(um), nry(um);
    for (auto _ : state) {
        Integer fx = 0, fy = 0, bfx = 0, bfy = 0;
        e02dcy(&fx, &fy, &bfx, &bfy, d.x.data(), m, d.y.data(), m, d.f.data(), 3, 3, tx.data(), nx, ty.data(), ny,
               -1.0, c.data(), &rss, sx.data(), sy.data(), 4, 5, 4, 5, spx.data(), spy.data(), right.data(), q.data(),
               ax.data(), ay.data(), bx.data(), by.data(), nrx.data(), nry.data());
        benchmark::DoNotOptimize(rss);
    }
    state.counters["knots"] = nx + ny;
}

}  // namespace

BENCHMARK_CAPTURE(GridSmoothing, cold, false)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GridSmoothing, warm_sequence, true)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(GridLeastSquaresOnFinalKnots)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
