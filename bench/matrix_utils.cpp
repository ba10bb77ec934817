// Rotation sequences and matrix norms on square row-major matrices, beside
// LAPACK's dlasr from the reference LAPACK and from OpenBLAS.
//
// A row-major matrix is the column-major storage of its transpose, so
// A := P*A here is dlasr's right side on the same memory (A' := A'*P'), and
// A := A*P' is its left side. The outside libraries are loaded with
// dlopen(RTLD_LOCAL); one that is not installed has no benchmarks
// registered. OpenBLAS runs on one thread.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "zorvane/f06.h"

namespace {

using DlasrFn = void (*)(const char *side, const char *pivot, const char *direct, const int *m,
                         const int *n, const double *c, const double *s, double *a,
                         const int *lda, std::size_t, std::size_t, std::size_t);

DlasrFn load_dlasr(std::initializer_list<const char *> paths) {
    for (const char *p : paths) {
        if (p == nullptr) continue;
        void *h = dlopen(p, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) continue;
        if (auto set = reinterpret_cast<void (*)(int)>(dlsym(h, "openblas_set_num_threads")))
            set(1);
        if (auto f = reinterpret_cast<DlasrFn>(dlsym(h, "dlasr_"))) return f;
        dlclose(h);
    }
    return nullptr;
}

struct Data {
    std::vector<double> a, c, s;
    explicit Data(int n) : a(static_cast<std::size_t>(n) * n), c(n), s(n) {
        std::mt19937_64 gen(7);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (double &e : a) e = u(gen);
        for (int k = 0; k < n; ++k) {
            const double t = 3.0 * u(gen);
            c[k] = std::cos(t);
            s[k] = std::sin(t);
        }
    }
};

// side 0: A := P*A; side 1: A := A*P'. Variable pivot, forward, rotations
// 1..n-1 over the whole matrix.
void BM_f06qxc(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(state.range(1));
    Data d(n);
    for (auto _ : state) {
        f06qxc(side, Zor_VariablePivot, Zor_Forward, n, n, 1, n, d.c.data(), d.s.data(),
               d.a.data(), n);
        benchmark::DoNotOptimize(d.a.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * (n - 1));
}

void run_dlasr(benchmark::State &state, DlasrFn dlasr) {
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(state.range(1));
    Data d(n);
    const char *lapack_side = side == 0 ? "R" : "L";
    for (auto _ : state) {
        dlasr(lapack_side, "V", "F", &n, &n, d.c.data(), d.s.data(), d.a.data(), &n, 1, 1, 1);
        benchmark::DoNotOptimize(d.a.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * (n - 1));
}

// The accumulation of a block of 128 rotations into the vectors of the
// symmetric eigenproblem: from the right, variable pivot, backward, on
// columns 1..129 of n rows (dlasr: the left side of the transpose).
constexpr int kBlockCols = 129;

void BM_f06qxc_block(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    for (auto _ : state) {
        f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Backward, n, kBlockCols, 1, kBlockCols,
               d.c.data(), d.s.data(), d.a.data(), n);
        benchmark::DoNotOptimize(d.a.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * (kBlockCols - 1));
}

void run_dlasr_block(benchmark::State &state, DlasrFn dlasr) {
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    const int m = kBlockCols;
    for (auto _ : state) {
        dlasr("L", "V", "B", &m, &n, d.c.data(), d.s.data(), d.a.data(), &n, 1, 1, 1);
        benchmark::DoNotOptimize(d.a.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * (kBlockCols - 1));
}

void BM_f06qgc(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const int norm = static_cast<int>(state.range(1));
    Data d(n);
    for (auto _ : state) benchmark::DoNotOptimize(f06qgc(norm, Zor_GeneralMatrix, n, n, d.a.data(), n));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * n);
}

void sizes(benchmark::internal::Benchmark *b) {
    for (int side : {0, 1})
        for (int n : {200, 500, 1000}) b->Args({n, side});
}

void norm_sizes(benchmark::internal::Benchmark *b) {
    for (int norm : {Zor_OneNorm, Zor_FrobeniusNorm, Zor_MaxAbsNorm})
        for (int n : {200, 1000}) b->Args({n, norm});
}

const int registered = [] {
    benchmark::RegisterBenchmark("f06qxc", BM_f06qxc)->Apply(sizes);
    benchmark::RegisterBenchmark("f06qxc_block", BM_f06qxc_block)->Arg(200)->Arg(500)->Arg(1000);
    const DlasrFn ref = load_dlasr({std::getenv("ZOR_REFERENCE_LAPACK"),
                                    "/usr/lib/x86_64-linux-gnu/lapack/liblapack.so.3",
                                    "/usr/lib/aarch64-linux-gnu/lapack/liblapack.so.3"});
    if (ref)
        benchmark::RegisterBenchmark("dlasr/reference", [ref](benchmark::State &st) {
            run_dlasr(st, ref);
        })->Apply(sizes);
    if (ref)
        benchmark::RegisterBenchmark("dlasr_block/reference", [ref](benchmark::State &st) {
            run_dlasr_block(st, ref);
        })->Arg(200)->Arg(500)->Arg(1000);
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    const DlasrFn open = load_dlasr({std::getenv("ZOR_OPENBLAS"), "libopenblas.so.0"});
    if (open)
        benchmark::RegisterBenchmark("dlasr/OpenBLAS", [open](benchmark::State &st) {
            run_dlasr(st, open);
        })->Apply(sizes);
    if (open)
        benchmark::RegisterBenchmark("dlasr_block/OpenBLAS", [open](benchmark::State &st) {
            run_dlasr_block(st, open);
        })->Arg(200)->Arg(500)->Arg(1000);
    benchmark::RegisterBenchmark("f06qgc", BM_f06qgc)->Apply(norm_sizes);
    return 0;
}();

}  // namespace
