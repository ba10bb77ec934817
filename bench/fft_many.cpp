// Transforms of many sequences: c06frc, c06fpc and c06fqc on m = 64 sequences of a
// power-of-two and of a mixed-radix length, and c06fuc on a 512 by 512
// array, beside FFTW's estimate plans of the same transforms on the same
// layout when FFTW is available (single-threaded; the complex plans work on
// split real and imaginary arrays, the library's layout, and on interleaved
// data; the real plan is r2c, the Hermitian one c2r).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "fft/many_common.h"
#include "frame/isa.h"
#include "zorvane/c06.h"

#ifdef ZOR_BENCH_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

constexpr long kSequences = 64;
// 2^10, 2^12, 2^4 3^2 5 7 = 5040 (factors 6, 6, 4, 5, 7), 2 17 19^2 = 12274,
// 3 5 7 11 13 = 15015 and 2^16.
const long kLengths[] = {1024, 4096, 5040, 12274, 15015, 65536};

std::vector<double> data(long n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto &e : v) e = u(gen);
    return v;
}

void Lengths(benchmark::internal::Benchmark *b) {
    for (long n : kLengths) b->Arg(n);
}

std::vector<double> table(long n) {
    std::vector<double> t(2 * static_cast<std::size_t>(n));
    c06gzc(static_cast<Integer>(n), t.data(), nullptr);
    return t;
}

// The complex transforms are unitary, so repeating them in place keeps the
// data bounded. The real transform is run on a fresh copy every time.
void BM_c06frc(benchmark::State &state) {
    const auto n = static_cast<Integer>(state.range(0));
    const auto t = table(n);
    auto x = data(kSequences * n, 1), y = data(kSequences * n, 2);
    for (auto _ : state) {
        c06frc(kSequences, n, x.data(), y.data(), t.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * kSequences * n);
}
BENCHMARK(BM_c06frc)->Apply(Lengths);

void BM_c06fpc(benchmark::State &state) {
    const auto n = static_cast<Integer>(state.range(0));
    const auto t = table(n);
    const auto x0 = data(kSequences * n, 3);
    auto x = x0;
    for (auto _ : state) {
        state.PauseTiming();
        x = x0;
        state.ResumeTiming();
        c06fpc(kSequences, n, x.data(), t.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * kSequences * n);
}
BENCHMARK(BM_c06fpc)->Apply(Lengths);

// The Hermitian transform, also on a fresh copy every time.
void BM_c06fqc(benchmark::State &state) {
    const auto n = static_cast<Integer>(state.range(0));
    const auto t = table(n);
    const auto x0 = data(kSequences * n, 6);
    auto x = x0;
    for (auto _ : state) {
        state.PauseTiming();
        x = x0;
        state.ResumeTiming();
        c06fqc(kSequences, n, x.data(), t.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * kSequences * n);
}
BENCHMARK(BM_c06fqc)->Apply(Lengths);

void BM_c06fuc(benchmark::State &state) {
    const Integer n = 512;
    const auto t = table(n);
    auto x = data(n * n, 4), y = data(n * n, 5);
    for (auto _ : state) {
        c06fuc(n, n, x.data(), y.data(), t.data(), t.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_c06fuc);

// The same transforms with the vector width capped at 2 (SSE2) and 4 (AVX2),
// to see what each instruction set brings.
void Capped(benchmark::internal::Benchmark *b) {
    for (long w : {2, 4})
        for (long n : kLengths) b->Args({n, w});
}

// The instruction-set level of a vector width: 2 SSE2, 4 AVX2.
zor::SimdLevel level_of_width(long width) { return width <= 2 ? zor::SimdLevel::sse2 : zor::SimdLevel::avx2; }

void BM_c06frc_capped(benchmark::State &state) {
    zor::force_simd_level(level_of_width(state.range(1)));
    BM_c06frc(state);
    zor::release_simd_level();
}
BENCHMARK(BM_c06frc_capped)->Apply(Capped);

void BM_c06fpc_capped(benchmark::State &state) {
    zor::force_simd_level(level_of_width(state.range(1)));
    BM_c06fpc(state);
    zor::release_simd_level();
}
BENCHMARK(BM_c06fpc_capped)->Apply(Capped);

void BM_c06fuc_capped(benchmark::State &state) {
    zor::force_simd_level(level_of_width(state.range(0)));
    BM_c06fuc(state);
    zor::release_simd_level();
}
BENCHMARK(BM_c06fuc_capped)->Arg(2)->Arg(4);

#ifdef ZOR_BENCH_HAVE_FFTW
// FFTW's plans are unnormalised, so they run out of place from a fixed input.
void BM_fftw_many_split_dft_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const long total = kSequences * n;
    auto x = data(total, 1), y = data(total, 2);
    double *ir = fftw_alloc_real(total), *ii = fftw_alloc_real(total);
    double *orr = fftw_alloc_real(total), *oi = fftw_alloc_real(total);
    fftw_iodim dim{n, 1, 1};
    fftw_iodim many{static_cast<int>(kSequences), n, n};
    fftw_plan p = fftw_plan_guru_split_dft(1, &dim, 1, &many, ir, ii, orr, oi, FFTW_ESTIMATE);
    for (long i = 0; i < total; ++i) ir[i] = x[i], ii[i] = y[i];
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(orr);
    }
    fftw_destroy_plan(p);
    fftw_free(ir);
    fftw_free(ii);
    fftw_free(orr);
    fftw_free(oi);
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_fftw_many_split_dft_estimate)->Apply(Lengths);

void BM_fftw_many_dft_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const long total = kSequences * n;
    auto x = data(total, 1), y = data(total, 2);
    fftw_complex *in = fftw_alloc_complex(total), *out = fftw_alloc_complex(total);
    fftw_plan p = fftw_plan_many_dft(1, &n, static_cast<int>(kSequences), in, nullptr, 1, n, out, nullptr, 1, n,
                                     FFTW_FORWARD, FFTW_ESTIMATE);
    for (long i = 0; i < total; ++i) in[i][0] = x[i], in[i][1] = y[i];
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(p);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_fftw_many_dft_estimate)->Apply(Lengths);

void BM_fftw_many_r2c_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const long total = kSequences * n;
    auto x = data(total, 3);
    double *in = fftw_alloc_real(total);
    fftw_complex *out = fftw_alloc_complex(kSequences * (n / 2 + 1));
    fftw_plan p = fftw_plan_many_dft_r2c(1, &n, static_cast<int>(kSequences), in, nullptr, 1, n, out, nullptr, 1,
                                         n / 2 + 1, FFTW_ESTIMATE);
    for (long i = 0; i < total; ++i) in[i] = x[i];
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(p);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_fftw_many_r2c_estimate)->Apply(Lengths);

// The Hermitian peer: c2r, out of place from a fixed input.
void BM_fftw_many_c2r_estimate(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const long total = kSequences * n, half = kSequences * (n / 2 + 1);
    auto x = data(2 * half, 7);
    fftw_complex *in = fftw_alloc_complex(half);
    double *out = fftw_alloc_real(total);
    fftw_plan p = fftw_plan_many_dft_c2r(1, &n, static_cast<int>(kSequences), in, nullptr, 1, n / 2 + 1, out,
                                         nullptr, 1, n, FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    for (long i = 0; i < half; ++i) in[i][0] = x[2 * i], in[i][1] = x[2 * i + 1];
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(p);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_fftw_many_c2r_estimate)->Apply(Lengths);

void BM_fftw_2d_split_dft_estimate(benchmark::State &state) {
    const int n = 512;
    const long total = static_cast<long>(n) * n;
    auto x = data(total, 4), y = data(total, 5);
    double *ir = fftw_alloc_real(total), *ii = fftw_alloc_real(total);
    double *orr = fftw_alloc_real(total), *oi = fftw_alloc_real(total);
    fftw_iodim dims[2] = {{n, n, n}, {n, 1, 1}};
    fftw_plan p = fftw_plan_guru_split_dft(2, dims, 0, nullptr, ir, ii, orr, oi, FFTW_ESTIMATE);
    for (long i = 0; i < total; ++i) ir[i] = x[i], ii[i] = y[i];
    for (auto _ : state) {
        fftw_execute(p);
        benchmark::DoNotOptimize(orr);
    }
    fftw_destroy_plan(p);
    fftw_free(ir);
    fftw_free(ii);
    fftw_free(orr);
    fftw_free(oi);
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_fftw_2d_split_dft_estimate);
#endif

}  // namespace
