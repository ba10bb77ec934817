// The complex general product f06zac at n = 200 and 500 (C := alpha*A*B +
// beta*C, both untransposed, alpha and beta non-trivial): ours on the
// instruction set the CPU offers and with AVX2 forced, the plain loops for
// scale, and where installed the reference BLAS and OpenBLAS (one thread)
// zgemm on the same data through the column-ordered entry point. Names read
// op/who/n; the counter GFLOPS counts 8n^3 real operations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "kernels/complex_gemm_blocked.h"
#include "zorvane/f06.h"

namespace {

using zor::bench::BlasLibrary;

// Fortran zgemm: complex values as (re, im) pairs, every argument by address.
using zgemm_t = void (*)(const char *transa, const char *transb, const int *m, const int *n,
                         const int *k, const Complex *alpha, const Complex *a, const int *lda,
                         const Complex *b, const int *ldb, const Complex *beta, Complex *c,
                         const int *ldc, std::size_t, std::size_t);

struct Square {
    std::vector<Complex> a, b, c;
    explicit Square(int n) {
        std::mt19937_64 gen(99);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        const std::size_t nn = static_cast<std::size_t>(n) * n;
        for (auto *v : {&a, &b, &c}) {
            v->resize(nn);
            for (Complex &e : *v) e = Complex{u(gen), u(gen)};
        }
    }
};

const Complex kAlpha{0.75, -0.5}, kBeta{1.0, 0.25};

using Body = std::function<void(Square &, int n)>;

void add(const std::string &who, const Body &body, zor::SimdLevel level) {
    benchmark::RegisterBenchmark(
        ("zgemm/" + who).c_str(),
        [=](benchmark::State &state) {
            if (zor::force_simd_level(level) != level) {
                state.SkipWithError("instruction set not available");
                return;
            }
            const int n = static_cast<int>(state.range(0));
            Square s(n);
            for (auto _ : state) {
                body(s, n);
                benchmark::ClobberMemory();
            }
            const double n3 = static_cast<double>(n) * n * n;
            state.counters["GFLOPS"] = benchmark::Counter(
                8.0 * n3 * 1e-9 * static_cast<double>(state.iterations()),
                benchmark::Counter::kIsRate);
            zor::release_simd_level();
        })
        ->Arg(200)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

int register_all() {
    const BlasLibrary *libs[] = {&BlasLibrary::reference(), &BlasLibrary::openblas()};
    for (const BlasLibrary *lib : libs) {
        if (lib->ok())
            std::fprintf(stderr, "%s: %s\n", lib->label(), lib->path().c_str());
        else
            std::fprintf(stderr, "%s: not installed, comparison skipped\n", lib->label());
    }
    const zor::SimdLevel top = zor::simd_level_supported();
    const Body ours = [](Square &s, int n) {
        f06zac(Zor_NoTrans, Zor_NoTrans, n, n, n, kAlpha, s.a.data(), n, s.b.data(), n, kBeta,
               s.c.data(), n);
    };
    add(top == zor::SimdLevel::avx512 ? "ours-avx512" : top == zor::SimdLevel::avx2 ? "ours-avx2" : "ours-sse2",
        ours, top);
    if (top == zor::SimdLevel::avx512) add("ours-avx2", ours, zor::SimdLevel::avx2);
    add("ours-plain-loops", [](Square &s, int n) {
        zor::zgemm_plain(true, false, true, false, n, n, n, kAlpha, s.a.data(), n, s.b.data(), n,
                         kBeta, s.c.data(), n);
    }, top);
    for (const BlasLibrary *lib : libs) {
        const char *who = lib == &BlasLibrary::reference() ? "refblas" : "openblas";
        // Row-major C = A*B is column-ordered C' = B'*A'.
        if (auto gemm = lib->get<zgemm_t>("zgemm_"))
            add(who, [gemm](Square &s, int n) {
                gemm("N", "N", &n, &n, &n, &kAlpha, s.b.data(), &n, s.a.data(), &n, &kBeta,
                     s.c.data(), &n, 1, 1);
            }, top);
    }
    return 0;
}

const int registered = register_all();

}  // namespace
