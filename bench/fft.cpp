// Transforms of one sequence: the real transform c06eac, the Hermitian
// transform c06ebc and the complex transform c06ecc, beside FFTW's estimate
// plans of the same transforms on the same data when FFTW is available
// (single-threaded; the complex transform beside two plans, one on split
// real and imaginary arrays as the library stores them and one on
// interleaved data; the real plan is r2c, the Hermitian one c2r).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "frame/isa.h"
#include "zorvane/c06.h"

#ifdef ZOR_BENCH_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

// Lengths: powers of two from short to beyond the second-level cache,
// 3 5 7 11 13, 2 17 19^2 (the longest primes, a square among them) and one
// with the factor 19 beside a power of two.
const long kSizes[] = {1024, 4096, 65536, 1 << 20, 3 * 5 * 7 * 11 * 13, 2 * 17 * 19 * 19, 19 * 1024, 10000, 19683, 46189, 510510, 2304, 9216, 36 * 19 * 19};

std::vector<double> data(long n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto &e : v) e = u(gen);
    return v;
}

void Sizes(benchmark::internal::Benchmark *b) {
    for (long n : kSizes) b->Arg(n);
}

// The library's transforms on each instruction-set path of their passes:
// second argument 0 for the processor's choice, 1 SSE2, 2 AVX2, 3 AVX-512.
void SizesAndPaths(benchmark::internal::Benchmark *b) {
    for (long isa = 0; isa <= 3; ++isa)
        for (long n : kSizes) b->Args({n, isa});
}

// Forces the path of the benchmark's second argument; false (and the
// benchmark skipped) when the processor lacks it.
bool use_path(benchmark::State &state) {
    const auto path = state.range(1);
    if (path == 0) {
        zor::release_simd_level();
        return true;
    }
    const auto level = static_cast<zor::SimdLevel>(path - 1);
    if (static_cast<int>(level) <= static_cast<int>(zor::simd_level_supported())) {
        zor::force_simd_level(level);
        return true;
    }
    state.SkipWithError("instruction set not supported");
    return false;
}

// The real transform halves the sum of squares of the stored values (each
// conjugate pair is stored once), so repeating it in place would drive the
// data into subnormal numbers: every iteration starts again from the same
// input, and the copy is part of the time.
void BM_c06eac(benchmark::State &state) {
    if (!use_path(state)) return;
    const auto n = static_cast<Integer>(state.range(0));
    const auto input = data(n, 1);
    auto x = input;
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), x.begin());
        c06eac(n, x.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
    }
    zor::release_simd_level();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_c06eac)->Apply(SizesAndPaths);

// The Hermitian transform, from the same input in every iteration as well.
void BM_c06ebc(benchmark::State &state) {
    if (!use_path(state)) return;
    const auto n = static_cast<Integer>(state.range(0));
    const auto input = data(n, 4);
    auto x = input;
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), x.begin());
        c06ebc(n, x.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
    }
    zor::release_simd_level();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_c06ebc)->Apply(SizesAndPaths);

// The complex transform is unitary, so repeating it in place keeps the data
// bounded and no copy is needed between iterations.
void BM_c06ecc(benchmark::State &state) {
    if (!use_path(state)) return;
    const auto n = static_cast<Integer>(state.range(0));
    auto x = data(n, 2), y = data(n, 3);
    for (auto _ : state) {
        c06ecc(n, x.data(), y.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
    }
    zor::release_simd_level();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_c06ecc)->Apply(SizesAndPaths);

// The digit reversal alone, as the complex transform (two arrays) and the
// real ones (one array) apply it. It only moves values, so it repeats in
// place without a copy.
struct Digits {
    Integer fac[21], sym[21], sqfree[21], sqprod = 1, status = 0;
    explicit Digits(Integer n) { c06eaz(n, 19, 8, fac, sym, &sqprod, sqfree, &status); }
};

void BM_c06ecy(benchmark::State &state) {
    const auto n = static_cast<Integer>(state.range(0));
    const Digits d(n);
    auto x = data(n, 2), y = data(n, 3);
    for (auto _ : state) {
        c06ecy(x.data(), y.data(), n, d.sym, d.sqprod, d.sqfree);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_c06ecy)->Apply(Sizes);

void BM_c06eay(benchmark::State &state) {
    const auto n = static_cast<Integer>(state.range(0));
    const Digits d(n);
    auto x = data(n, 1);
    for (auto _ : state) {
        c06eay(x.data(), n, d.sym, d.sqprod, d.sqfree);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_c06eay)->Apply(Sizes);

#ifdef ZOR_BENCH_HAVE_FFTW
// FFTW's plans are unnormalised, so they run out of place from a fixed input.
void BM_fftw_r2c_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    auto x = data(n, 1);
    auto *in = fftw_alloc_real(n);
    auto *out = fftw_alloc_complex(n / 2 + 1);
    fftw_plan p = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    for (int i = 0; i < n; ++i) in[i] = x[i];
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(p);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_fftw_r2c_estimate)->Apply(Sizes);

// c2r plans overwrite their input, so, as for c06ebc, every iteration
// copies the input first.
void BM_fftw_c2r_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const int h = n / 2 + 1;
    auto x = data(2 * h, 4);
    auto *in = fftw_alloc_complex(h);
    auto *src = fftw_alloc_complex(h);
    auto *out = fftw_alloc_real(n);
    fftw_plan p = fftw_plan_dft_c2r_1d(n, in, out, FFTW_ESTIMATE);
    for (int i = 0; i < h; ++i) {
        src[i][0] = x[2 * i];
        src[i][1] = (i == 0 || 2 * i == n) ? 0.0 : x[2 * i + 1];
    }
    for (auto _ : state) {
        std::copy(&src[0][0], &src[0][0] + 2 * h, &in[0][0]);
        fftw_execute(p);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(p);
    fftw_free(in);
    fftw_free(src);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_fftw_c2r_estimate)->Apply(Sizes);

void BM_fftw_dft_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    auto x = data(n, 2), y = data(n, 3);
    auto *in = fftw_alloc_complex(n);
    auto *out = fftw_alloc_complex(n);
    fftw_plan p = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    for (int i = 0; i < n; ++i) {
        in[i][0] = x[i];
        in[i][1] = y[i];
    }
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(p);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_fftw_dft_estimate)->Apply(Sizes);

// The complex transform on split real and imaginary arrays, the library's
// own layout.
void BM_fftw_split_dft_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    auto x = data(n, 2), y = data(n, 3);
    double *ir = fftw_alloc_real(n), *ii = fftw_alloc_real(n);
    double *orr = fftw_alloc_real(n), *oi = fftw_alloc_real(n);
    fftw_iodim dim{n, 1, 1};
    fftw_plan p = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, ir, ii, orr, oi, FFTW_ESTIMATE);
    for (int i = 0; i < n; ++i) ir[i] = x[i], ii[i] = y[i];
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(orr);
    }
    fftw_destroy_plan(p);
    fftw_free(ir);
    fftw_free(ii);
    fftw_free(orr);
    fftw_free(oi);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_fftw_split_dft_estimate)->Apply(Sizes);
#endif

}  // namespace
