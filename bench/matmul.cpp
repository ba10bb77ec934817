// Real matrix-matrix kernels at n = 100 to 2000: the general product
// (alpha -1, beta 1, as the blocked factorisations call it), the left lower
// triangular solve, the left lower triangular product and the rank-k and
// rank-2k updates; ours on the instruction set the CPU offers and with AVX2
// forced, and where installed the reference BLAS and OpenBLAS (one thread)
// on the same data through their column-ordered entry points. Names read
// op/who/n; the counter GFLOPS counts the defined operations (2n^3 for the
// product and the rank-2k update, n^3 for the solve, the triangular product
// and the rank-k update) per second of CPU time, so that a shared host's
// other load does not count against a routine. Filter by op and size: the
// reference BLAS at n = 2000 takes seconds per call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "kernels/real_gemm_blocked.h"
#include "zorvane/f06.h"

namespace {

using zor::bench::BlasLibrary;

struct Square {
    std::vector<double> a, b, c;
    explicit Square(int n) {
        std::mt19937_64 gen(99);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        const std::size_t nn = static_cast<std::size_t>(n) * n;
        a.resize(nn);
        b.resize(nn);
        c.resize(nn);
        for (double &v : a) v = u(gen);
        for (double &v : b) v = u(gen);
        for (double &v : c) v = u(gen);
        // A dominant diagonal keeps the solves bounded.
        for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * n + i] = n + 1.0;
    }
};

using Body = std::function<void(Square &, int n)>;

// The solve overwrites B: every iteration restores it outside the timing.
void add(const std::string &op, const std::string &who, double flops_per_n3, bool restore_b,
         Body body, zor::SimdLevel level) {
    benchmark::RegisterBenchmark(
        (op + "/" + who).c_str(),
        [=](benchmark::State &state) {
            const zor::SimdLevel in_force = zor::force_simd_level(level);
            if (in_force != level) {
                state.SkipWithError("instruction set not available");
                return;
            }
            const int n = static_cast<int>(state.range(0));
            Square s(n);
            const std::vector<double> b0 = s.b;
            for (auto _ : state) {
                if (restore_b) {
                    state.PauseTiming();
                    s.b = b0;
                    state.ResumeTiming();
                }
                body(s, n);
                benchmark::ClobberMemory();
            }
            const double n3 = static_cast<double>(n) * n * n;
            state.counters["GFLOPS"] = benchmark::Counter(
                flops_per_n3 * n3 * 1e-9 * static_cast<double>(state.iterations()),
                benchmark::Counter::kIsRate);
            zor::release_simd_level();
        })
        ->Arg(100)
        ->Arg(200)
        ->Arg(300)
        ->Arg(500)
        ->Arg(700)
        ->Arg(1000)
        ->Arg(1500)
        ->Arg(2000)
        ->Unit(benchmark::kMillisecond);
}

void add_ours(const std::string &op, double flops, bool restore_b, const Body &body) {
    const zor::SimdLevel top = zor::simd_level_supported();
    add(op, top == zor::SimdLevel::avx512 ? "ours-avx512" : top == zor::SimdLevel::avx2 ? "ours-avx2" : "ours-sse2",
        flops, restore_b, body, top);
    if (top == zor::SimdLevel::avx512) add(op, "ours-avx2", flops, restore_b, body, zor::SimdLevel::avx2);
}

const double kMinusOne = -1.0, kOne = 1.0;

int register_all() {
    const BlasLibrary *libs[] = {&BlasLibrary::reference(), &BlasLibrary::openblas()};
    // The transposed rank-2k update: upper triangle of C := C - A'*B - B'*A,
    // row-major; column-ordered the lower triangle of C := C - A*B' - B*A'.
    add_ours("dsyr2k_t", 2.0, false, [](Square &s, int n) {
        f06yrc(Zor_Upper, Zor_Trans, n, n, -1.0, s.a.data(), n, s.b.data(), n, 1.0, s.c.data(),
               n);
    });
    // The other triangular products, each beside its column-ordered twin:
    // left upper B := U*B is B' := B'*U' with U' lower on the right; right
    // upper B := B*U is B' := U'*B' with U' lower on the left, and B := B*U'
    // is B' := U*B' = (U')'*B'.
    add_ours("dtrmm_lun", 1.0, true, [](Square &s, int n) {
        f06yfc(Zor_LeftSide, Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, n, 1.0, s.a.data(), n,
               s.b.data(), n);
    });
    add_ours("dtrmm_run", 1.0, true, [](Square &s, int n) {
        f06yfc(Zor_RightSide, Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, n, 1.0, s.a.data(), n,
               s.b.data(), n);
    });
    add_ours("dtrmm_rut", 1.0, true, [](Square &s, int n) {
        f06yfc(Zor_RightSide, Zor_Upper, Zor_Trans, Zor_NonUnitDiag, n, n, 1.0, s.a.data(), n,
               s.b.data(), n);
    });

    for (const BlasLibrary *lib : libs) {
        if (lib->ok())
            std::fprintf(stderr, "%s: %s\n", lib->label(), lib->path().c_str());
        else
            std::fprintf(stderr, "%s: not installed, comparison skipped\n", lib->label());
    }
    const zor::SimdLevel top = zor::simd_level_supported();

    // C := C - A*B, row-major; the same as C' := C' - B'*A' column-ordered.
    add_ours("dgemm", 2.0, false, [](Square &s, int n) {
        f06yac(Zor_NoTrans, Zor_NoTrans, n, n, n, -1.0, s.a.data(), n, s.b.data(), n, 1.0,
               s.c.data(), n);
    });
    // Solve L*X = B, L lower (row-major); column-ordered that is X'*L' = B'
    // with L' upper on the right.
    add_ours("dtrsm", 1.0, true, [](Square &s, int n) {
        f06yjc(Zor_LeftSide, Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, n, 1.0, s.a.data(), n,
               s.b.data(), n);
    });
    // Upper triangle of C := C - A*A', row-major; column-ordered the lower
    // triangle of C := C - (A')'*(A').
    add_ours("dsyrk", 1.0, false, [](Square &s, int n) {
        f06ypc(Zor_Upper, Zor_NoTrans, n, n, -1.0, s.a.data(), n, 1.0, s.c.data(), n);
    });
    // Upper triangle of C := C - A*B' - B*A', row-major; column-ordered the
    // lower triangle of the same update with A' and B' transposed.
    add_ours("dsyr2k", 2.0, false, [](Square &s, int n) {
        f06yrc(Zor_Upper, Zor_NoTrans, n, n, -1.0, s.a.data(), n, s.b.data(), n, 1.0, s.c.data(),
               n);
    });
    // B := L*B, L lower (row-major); column-ordered B' := B'*L' with L'
    // upper on the right. B is restored each time, as the product grows it.
    add_ours("dtrmm", 1.0, true, [](Square &s, int n) {
        f06yfc(Zor_LeftSide, Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, n, 1.0, s.a.data(), n,
               s.b.data(), n);
    });

    for (const BlasLibrary *lib : libs) {
        const char *who = lib == &BlasLibrary::reference() ? "refblas" : "openblas";
        if (auto gemm = lib->get<zor::bench::dgemm_t>("dgemm_"))
            add("dgemm", who, 2.0, false, [gemm](Square &s, int n) {
                gemm("N", "N", &n, &n, &n, &kMinusOne, s.b.data(), &n, s.a.data(), &n, &kOne,
                     s.c.data(), &n, 1, 1);
            }, top);
        if (auto trsm = lib->get<zor::bench::dtrsm_t>("dtrsm_"))
            add("dtrsm", who, 1.0, true, [trsm](Square &s, int n) {
                trsm("R", "U", "N", "N", &n, &n, &kOne, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto syrk = lib->get<zor::bench::dsyrk_t>("dsyrk_"))
            add("dsyrk", who, 1.0, false, [syrk](Square &s, int n) {
                syrk("L", "T", &n, &n, &kMinusOne, s.a.data(), &n, &kOne, s.c.data(), &n, 1, 1);
            }, top);
        if (auto syr2k = lib->get<zor::bench::dsyr2k_t>("dsyr2k_"))
            add("dsyr2k", who, 2.0, false, [syr2k](Square &s, int n) {
                syr2k("L", "T", &n, &n, &kMinusOne, s.a.data(), &n, s.b.data(), &n, &kOne,
                      s.c.data(), &n, 1, 1);
            }, top);
        if (auto trmm = lib->get<zor::bench::dtrmm_t>("dtrmm_"))
            add("dtrmm", who, 1.0, true, [trmm](Square &s, int n) {
                trmm("R", "U", "N", "N", &n, &n, &kOne, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto syr2k = lib->get<zor::bench::dsyr2k_t>("dsyr2k_"))
            add("dsyr2k_t", who, 2.0, false, [syr2k](Square &s, int n) {
                syr2k("L", "N", &n, &n, &kMinusOne, s.a.data(), &n, s.b.data(), &n, &kOne,
                      s.c.data(), &n, 1, 1);
            }, top);
        if (auto trmm = lib->get<zor::bench::dtrmm_t>("dtrmm_")) {
            add("dtrmm_lun", who, 1.0, true, [trmm](Square &s, int n) {
                trmm("R", "L", "N", "N", &n, &n, &kOne, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
            add("dtrmm_run", who, 1.0, true, [trmm](Square &s, int n) {
                trmm("L", "L", "N", "N", &n, &n, &kOne, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
            add("dtrmm_rut", who, 1.0, true, [trmm](Square &s, int n) {
                trmm("L", "L", "T", "N", &n, &n, &kOne, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        }
    }
    return 0;
}

const int registered = register_all();

}  // namespace
