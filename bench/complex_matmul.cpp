// Complex matrix-matrix kernels at n = 100 to 2000: the general product
// f06zac (C := alpha*A*B + beta*C, both untransposed, alpha and beta
// non-trivial), the Hermitian rank-k update f06zpc, the left lower triangular
// solve f06zjc (and the upper one, whose rows run from the last, and the
// right-side ones) and the left lower triangular product f06zfc (and the
// right-side ones);
// ours on the instruction set the CPU offers and with AVX2 forced, the
// product's plain loops for scale, and where installed the reference BLAS
// and OpenBLAS (one thread) on the same data through the column-ordered
// entry points. Names read op/who/n; the counter GFLOPS counts real
// operations (8n^3 for the product, 4n^3 for the update, the solves and the
// triangular product) per second of CPU time. Filter by op and size: the
// plain loops and the reference BLAS at n = 2000 take seconds per call.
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
using zherk_t = void (*)(const char *uplo, const char *trans, const int *n, const int *k,
                         const double *alpha, const Complex *a, const int *lda, const double *beta,
                         Complex *c, const int *ldc, std::size_t, std::size_t);
using zher2k_t = void (*)(const char *uplo, const char *trans, const int *n, const int *k,
                          const Complex *alpha, const Complex *a, const int *lda, const Complex *b,
                          const int *ldb, const double *beta, Complex *c, const int *ldc,
                          std::size_t, std::size_t);
using ztrsm_t = void (*)(const char *side, const char *uplo, const char *transa, const char *diag,
                         const int *m, const int *n, const Complex *alpha, const Complex *a,
                         const int *lda, Complex *b, const int *ldb, std::size_t, std::size_t,
                         std::size_t, std::size_t);
using ztrmm_t = ztrsm_t;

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
        // A dominant diagonal keeps the solves bounded.
        for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * n + i] = Complex{n + 1.0, 0.5};
    }
};

const Complex kAlpha{0.75, -0.5}, kBeta{1.0, 0.25};
const double kMinusOne = -1.0, kOne = 1.0;

using Body = std::function<void(Square &, int n)>;

// The solve overwrites B: every iteration restores it outside the timing.
void add(const std::string &op, const std::string &who, double flops_per_n3, bool restore_b,
         const Body &body, zor::SimdLevel level) {
    benchmark::RegisterBenchmark(
        (op + "/" + who).c_str(),
        [=](benchmark::State &state) {
            if (zor::force_simd_level(level) != level) {
                state.SkipWithError("instruction set not available");
                return;
            }
            const int n = static_cast<int>(state.range(0));
            Square s(n);
            const std::vector<Complex> b0 = s.b;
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
    const char *top_name = top == zor::SimdLevel::avx512 ? "ours-avx512"
                           : top == zor::SimdLevel::avx2 ? "ours-avx2"
                                                         : "ours-sse2";
    // Upper triangle of C := -A*A^H + C, row-major; column-ordered that is
    // the lower triangle of its transpose, (A')^H*(A') with A' the stored
    // array read by columns.
    const Body herk = [](Square &s, int n) {
        f06zpc(Zor_Upper, Zor_NoTrans, n, n, -1.0, s.a.data(), n, 1.0, s.c.data(), n);
    };
    // The same with A^H*A: column-ordered, the lower triangle of A'*A'^H.
    const Body herk_ct = [](Square &s, int n) {
        f06zpc(Zor_Upper, Zor_ConjTrans, n, n, -1.0, s.a.data(), n, 1.0, s.c.data(), n);
    };
    // Upper triangle of C := alpha*A*B^H + conj(alpha)*B*A^H + C; column-ordered,
    // the lower triangle of conj(alpha)*A'^H*B' + alpha*B'^H*A' + C'.
    const Body her2k = [](Square &s, int n) {
        f06zrc(Zor_Upper, Zor_NoTrans, n, n, kAlpha, s.a.data(), n, s.b.data(), n, 1.0, s.c.data(), n);
    };
    // Solve L*X = alpha*B, L lower (row-major); column-ordered X'*L' = alpha*B'
    // with L' upper on the right.
    const Body trsm = [](Square &s, int n) {
        f06zjc(Zor_LeftSide, Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, n, kAlpha, s.a.data(), n,
               s.b.data(), n);
    };
    // The same with U upper, solved from the last row up (each row's terms
    // start at the nearest row); column-ordered X'*U' = alpha*B', U' lower.
    const Body trsm_upper = [](Square &s, int n) {
        f06zjc(Zor_LeftSide, Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, n, kAlpha, s.a.data(), n,
               s.b.data(), n);
    };
    // X*L^T = alpha*B, L lower (row-major), solved row by row of B;
    // column-ordered L*X' = alpha*B' with the stored L' upper, transposed.
    const Body trsm_right = [](Square &s, int n) {
        f06zjc(Zor_RightSide, Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, n, kAlpha, s.a.data(), n,
               s.b.data(), n);
    };
    // X*U = alpha*B, U upper (row-major), columns solved in turn within each
    // row; column-ordered U'*X' = alpha*B' with U' lower.
    const Body trsm_right_n = [](Square &s, int n) {
        f06zjc(Zor_RightSide, Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, n, kAlpha, s.a.data(), n,
               s.b.data(), n);
    };
    // B := alpha*L*B, L lower (row-major); column-ordered B' := alpha*B'*L'.
    const Body trmm = [](Square &s, int n) {
        f06zfc(Zor_LeftSide, Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, n, kAlpha, s.a.data(), n,
               s.b.data(), n);
    };
    // B := alpha*B*L^T; column-ordered B' := alpha*L*B' with L' upper, transposed.
    const Body trmm_right = [](Square &s, int n) {
        f06zfc(Zor_RightSide, Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, n, kAlpha, s.a.data(), n,
               s.b.data(), n);
    };
    // B := alpha*B*U; column-ordered B' := alpha*U'*B' with U' lower.
    const Body trmm_right_n = [](Square &s, int n) {
        f06zfc(Zor_RightSide, Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, n, kAlpha, s.a.data(), n,
               s.b.data(), n);
    };
    const struct {
        const char *op;
        double flops;
        bool restore_b;
        const Body *body;
    } ops[] = {{"zgemm", 8.0, false, &ours},       {"zherk", 4.0, false, &herk},
               {"zherk_ct", 4.0, false, &herk_ct}, {"zher2k", 8.0, false, &her2k},
               {"ztrsm", 4.0, true, &trsm},         {"ztrsm-upper", 4.0, true, &trsm_upper},
               {"ztrsm-right", 4.0, true, &trsm_right}, {"ztrsm-right-n", 4.0, true, &trsm_right_n},
               {"ztrmm", 4.0, true, &trmm},         {"ztrmm-right", 4.0, true, &trmm_right},
               {"ztrmm-right-n", 4.0, true, &trmm_right_n}};
    for (const auto &o : ops) {
        add(o.op, top_name, o.flops, o.restore_b, *o.body, top);
        if (top == zor::SimdLevel::avx512) add(o.op, "ours-avx2", o.flops, o.restore_b, *o.body, zor::SimdLevel::avx2);
    }
    add("zgemm", "ours-plain-loops", 8.0, false, [](Square &s, int n) {
        zor::zgemm_plain(true, false, true, false, n, n, n, kAlpha, s.a.data(), n, s.b.data(), n,
                         kBeta, s.c.data(), n);
    }, top);
    for (const BlasLibrary *lib : libs) {
        const char *who = lib == &BlasLibrary::reference() ? "refblas" : "openblas";
        // Row-major C = A*B is column-ordered C' = B'*A'.
        if (auto gemm = lib->get<zgemm_t>("zgemm_"))
            add("zgemm", who, 8.0, false, [gemm](Square &s, int n) {
                gemm("N", "N", &n, &n, &n, &kAlpha, s.b.data(), &n, s.a.data(), &n, &kBeta,
                     s.c.data(), &n, 1, 1);
            }, top);
        if (auto herk = lib->get<zherk_t>("zherk_"))
            add("zherk", who, 4.0, false, [herk](Square &s, int n) {
                herk("L", "C", &n, &n, &kMinusOne, s.a.data(), &n, &kOne, s.c.data(), &n, 1, 1);
            }, top);
        if (auto herk = lib->get<zherk_t>("zherk_"))
            add("zherk_ct", who, 4.0, false, [herk](Square &s, int n) {
                herk("L", "N", &n, &n, &kMinusOne, s.a.data(), &n, &kOne, s.c.data(), &n, 1, 1);
            }, top);
        if (auto her2k = lib->get<zher2k_t>("zher2k_"))
            add("zher2k", who, 8.0, false, [her2k](Square &s, int n) {
                const Complex ca{kAlpha.re, -kAlpha.im};
                her2k("L", "C", &n, &n, &ca, s.a.data(), &n, s.b.data(), &n, &kOne, s.c.data(), &n, 1, 1);
            }, top);
        if (auto trsm = lib->get<ztrsm_t>("ztrsm_"))
            add("ztrsm", who, 4.0, true, [trsm](Square &s, int n) {
                trsm("R", "U", "N", "N", &n, &n, &kAlpha, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto trsm = lib->get<ztrsm_t>("ztrsm_"))
            add("ztrsm-upper", who, 4.0, true, [trsm](Square &s, int n) {
                trsm("R", "L", "N", "N", &n, &n, &kAlpha, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto trsm = lib->get<ztrsm_t>("ztrsm_"))
            add("ztrsm-right", who, 4.0, true, [trsm](Square &s, int n) {
                trsm("L", "U", "T", "N", &n, &n, &kAlpha, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto trsm = lib->get<ztrsm_t>("ztrsm_"))
            add("ztrsm-right-n", who, 4.0, true, [trsm](Square &s, int n) {
                trsm("L", "L", "N", "N", &n, &n, &kAlpha, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto trmm = lib->get<ztrmm_t>("ztrmm_"))
            add("ztrmm", who, 4.0, true, [trmm](Square &s, int n) {
                trmm("R", "U", "N", "N", &n, &n, &kAlpha, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto trmm = lib->get<ztrmm_t>("ztrmm_"))
            add("ztrmm-right-n", who, 4.0, true, [trmm](Square &s, int n) {
                trmm("L", "L", "N", "N", &n, &n, &kAlpha, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
        if (auto trmm = lib->get<ztrmm_t>("ztrmm_"))
            add("ztrmm-right", who, 4.0, true, [trmm](Square &s, int n) {
                trmm("L", "U", "T", "N", &n, &n, &kAlpha, s.a.data(), &n, s.b.data(), &n, 1, 1, 1, 1);
            }, top);
    }
    return 0;
}

const int registered = register_all();

}  // namespace
