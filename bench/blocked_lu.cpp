// The blocked LU (f07adg, also through the solver f04aac) and Cholesky
// (f07fdc) factorisations at the shipped block size 1 and with nb = 32 and
// 64 set through f07zaz, beside dgetrf and dpotrf of the reference LAPACK
// and of OpenBLAS (one thread), on the same matrices.
//
// A row-major matrix is the transpose for the column-major peers: dgetrf is
// timed on a column-major copy of A (the same matrix), and dpotrf with 'U'
// on the same buffer, whose upper factor read by columns is our lower
// factor read by rows. Every case copies its matrix afresh inside the timed
// loop, the same copy for all. The label of the reference LAPACK names the
// BLAS its file calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/f04.h"
#include "zorvane/f07.h"

namespace {

using zor::bench::BlasLibrary;

std::vector<double> general(int n) {
    std::mt19937_64 gen(2024);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (double &v : a) v = u(gen);
    return a;
}

std::vector<double> column_major(const std::vector<double> &a, int n) {
    std::vector<double> t(a.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) t[static_cast<std::size_t>(j) * n + i] = a[static_cast<std::size_t>(i) * n + j];
    return t;
}

// G G^T / n + I: symmetric positive definite, well conditioned.
std::vector<double> spd(int n) {
    const std::vector<double> g = general(n);
    std::vector<double> a(g.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += g[i * n + k] * g[j * n + k];
            a[i * n + j] = a[j * n + i] = s / n + (i == j ? 1.0 : 0.0);
        }
    return a;
}

// Sets a block size for one benchmark and puts the old one back.
struct BlockSize {
    const char *name;
    Integer old = 0;
    BlockSize(const char *n, Integer nb) : name(n) {
        f07zaz(1, name, &old, 0);
        f07zaz(1, name, &nb, 1);
    }
    ~BlockSize() { f07zaz(1, name, &old, 1); }
};

void lu_ours(benchmark::State &state, bool solver) {
    const int n = static_cast<int>(state.range(0));
    BlockSize nb("f07adg", static_cast<Integer>(state.range(1)));
    const std::vector<double> a0 = general(n);
    std::vector<double> a(a0.size()), piv(n), b(n, 1.0), c(n);
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        if (solver) {
            ZorError fail{};
            f04aac(a.data(), n, b.data(), 1, n, 1, c.data(), 1, &fail);
            if (fail.code != 0) state.SkipWithError("f04aac failed");
        } else {
            Integer info = 0;
            f07adg(n, n, a.data(), n, piv.data(), &info);
            if (info != 0) state.SkipWithError("f07adg failed");
        }
        benchmark::DoNotOptimize(a.data());
    }
}

void lu_peer(benchmark::State &state, const BlasLibrary *lib) {
    const int n = static_cast<int>(state.range(0));
    const auto dgetrf = lib->get<zor::bench::dgetrf_t>("dgetrf_");
    const std::vector<double> a0 = column_major(general(n), n);
    std::vector<double> a(a0.size());
    std::vector<int> ipiv(n);
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        int info = 0;
        dgetrf(&n, &n, a.data(), &n, ipiv.data(), &info);
        if (info != 0) state.SkipWithError("dgetrf failed");
        benchmark::DoNotOptimize(a.data());
    }
    state.SetLabel(lib == &BlasLibrary::reference_lapack() ? "on " + lib->blas_behind() : lib->path());
}

void chol_ours(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    BlockSize nb("f07fdc", static_cast<Integer>(state.range(1)));
    const std::vector<double> a0 = spd(n);
    std::vector<double> a(a0.size());
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        Integer info = 0;
        f07fdc(Zor_Lower, n, a.data(), n, &info);
        if (info != 0) state.SkipWithError("f07fdc failed");
        benchmark::DoNotOptimize(a.data());
    }
}

void chol_peer(benchmark::State &state, const BlasLibrary *lib) {
    const int n = static_cast<int>(state.range(0));
    const auto dpotrf = lib->get<zor::bench::dpotrf_t>("dpotrf_");
    const std::vector<double> a0 = spd(n);
    std::vector<double> a(a0.size());
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        int info = 0;
        dpotrf("U", &n, a.data(), &n, &info, 1);
        if (info != 0) state.SkipWithError("dpotrf failed");
        benchmark::DoNotOptimize(a.data());
    }
    state.SetLabel(lib == &BlasLibrary::reference_lapack() ? "on " + lib->blas_behind() : lib->path());
}

void ours_sizes(benchmark::internal::Benchmark *b) {
    for (int n : {200, 500, 1000})
        for (int nb : {1, 32, 64}) b->Args({n, nb});
    b->ArgNames({"n", "nb"})->Unit(benchmark::kMillisecond)->MinTime(0.3);
}

void peer_sizes(benchmark::internal::Benchmark *b) {
    b->ArgName("n")->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.3);
}

int register_all() {
    benchmark::RegisterBenchmark("f07adg", lu_ours, false)->Apply(ours_sizes);
    benchmark::RegisterBenchmark("f04aac", lu_ours, true)->Apply(ours_sizes);
    benchmark::RegisterBenchmark("f07fdc", chol_ours)->Apply(ours_sizes);
    const BlasLibrary *libs[] = {&BlasLibrary::reference_lapack(), &BlasLibrary::openblas()};
    const char *tags[] = {"reference", "openblas"};
    for (int i = 0; i < 2; ++i) {
        if (!libs[i]->ok()) continue;
        if (libs[i]->get<zor::bench::dgetrf_t>("dgetrf_") != nullptr)
            benchmark::RegisterBenchmark((std::string("dgetrf_") + tags[i]).c_str(), lu_peer, libs[i])
                ->Apply(peer_sizes);
        if (libs[i]->get<zor::bench::dpotrf_t>("dpotrf_") != nullptr)
            benchmark::RegisterBenchmark((std::string("dpotrf_") + tags[i]).c_str(), chol_peer, libs[i])
                ->Apply(peer_sizes);
    }
    return 0;
}

const int registered = register_all();

}  // namespace
