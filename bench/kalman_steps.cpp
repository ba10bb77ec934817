// The band filter steps beside the general ones on the same condensed
// systems (m = p = 5): g13ebc against g13eac on a system in lower observer
// Hessenberg form, g13edc against g13ecc on one whose (a^-1, a^-1 b) is in
// upper controller Hessenberg form. Each iteration starts from the same
// square root (copied inside the timed loop, both the same way), so every
// step does the same work. The ratio of each pair is the figure of interest.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "zorvane/g13.h"

namespace {

constexpr int kM = 5, kP = 5;

std::vector<double> random_matrix(std::mt19937_64 &gen, int rows, int cols, double diag = 0.0) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(rows) * cols);
    for (double &v : a) v = u(gen);
    for (int i = 0; i < rows && i < cols; ++i) a[static_cast<std::size_t>(i) * cols + i] += diag;
    return a;
}

struct Covariance {
    int n;
    std::vector<double> s, a, b, q, c, r, k, h;
};

Covariance covariance_system(int n) {
    std::mt19937_64 gen(76);
    Covariance x{n, random_matrix(gen, n, n, 2.0), random_matrix(gen, n, n), random_matrix(gen, n, kM),
                 random_matrix(gen, kM, kM, 2.0), random_matrix(gen, kP, n), random_matrix(gen, kP, kP, 2.0),
                 std::vector<double>(static_cast<std::size_t>(n) * kP), std::vector<double>(kP * kP)};
    for (double &v : x.a) v /= n;
    g13ewc(n, kP, Zor_LowerHessenberg, x.a.data(), n, x.c.data(), n, nullptr, 0, nullptr);
    return x;
}

template <bool Band>
void covariance_step(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Covariance x = covariance_system(n);
    std::vector<double> s = x.s;
    for (auto _ : state) {
        s = x.s;
        (Band ? g13ebc : g13eac)(n, kM, kP, s.data(), n, x.a.data(), n, x.b.data(), kM, x.q.data(), kM,
                                 x.c.data(), n, x.r.data(), kP, x.k.data(), kP, x.h.data(), kP, 0.0,
                                 nullptr);
        benchmark::DoNotOptimize(s.data());
    }
}

struct Information {
    int n;
    std::vector<double> t, ainv, ainvb, rinv, c, qinv, x, rinvy, wbar;
};

Information information_system(int n) {
    std::mt19937_64 gen(77);
    Information x{n,
                  random_matrix(gen, n, n, 2.0),
                  random_matrix(gen, n, n, 2.0),
                  random_matrix(gen, n, kM),
                  random_matrix(gen, kP, kP, 2.0),
                  random_matrix(gen, kP, n),
                  random_matrix(gen, kM, kM, 2.0),
                  random_matrix(gen, n, 1),
                  random_matrix(gen, kP, 1),
                  random_matrix(gen, kM, 1)};
    g13exc(n, kM, Zor_UpperHessenberg, x.ainv.data(), n, x.ainvb.data(), kM, nullptr, 0, nullptr);
    return x;
}

template <bool Band>
void information_step(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Information x = information_system(n);
    std::vector<double> t = x.t, v = x.x;
    for (auto _ : state) {
        t = x.t;
        v = x.x;
        if (Band)
            g13edc(n, kM, kP, t.data(), n, x.ainv.data(), n, x.ainvb.data(), kM, x.rinv.data(), kP,
                   x.c.data(), n, x.qinv.data(), kM, v.data(), x.rinvy.data(), x.wbar.data(), 0.0,
                   nullptr);
        else
            g13ecc(n, kM, kP, Zor_ABProduct, t.data(), n, x.ainv.data(), n, x.ainvb.data(), kM,
                   x.rinv.data(), kP, x.c.data(), n, x.qinv.data(), kM, v.data(), x.rinvy.data(),
                   x.wbar.data(), 0.0, nullptr);
        benchmark::DoNotOptimize(v.data());
    }
}

}  // namespace

BENCHMARK(covariance_step<false>)->Name("covariance/general")->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(covariance_step<true>)->Name("covariance/band")->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(information_step<false>)->Name("information/general")->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(information_step<true>)->Name("information/band")->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
