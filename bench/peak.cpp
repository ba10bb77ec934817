// The machine's own peak in double flops, with and without fused
// multiply-add, on each instruction-set level: every level-3 figure reads as
// a share of the unfused peak, since the library never fuses. The loop is a
// 2 x 4 outer product into eight independent accumulators, as a register tile
// runs it (more chains than the latency of the add, or of the fused
// multiply-add, times the ports that run it, so only throughput binds; 14
// registers, so the 16 of the narrower levels suffice):
//   fused    acc_ij = fma(x_i, y_j, acc_ij)        2 flops per lane
//   unfused  acc_ij = acc_ij + x_i * y_j           2 flops per lane
// The unfused form is the one our tiles run: one rounded multiply, one
// rounded add, the add chained through the accumulator. The counter GFLOPS
// is per second of CPU time (divide by the clock for flop per cycle). r is
// unfused / fused of one level in one run.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <string>

namespace {

volatile double g_x = 1e-3, g_y0 = 1e-3, g_y1 = 2e-3;

constexpr long kSteps = 1 << 16;  // loop trips per call

#define ZOR_PEAK_LOOP(V, SET, ADD, MUL, FMA, FUSED)                                         \
    V x0 = SET(g_x), x1 = SET(g_y1), y0 = SET(g_y0), y1 = SET(g_y1), y2 = SET(g_x),         \
      y3 = SET(g_y0);                                                                       \
    V a0 = SET(0), a1 = SET(0), a2 = SET(0), a3 = SET(0), a4 = SET(0), a5 = SET(0),         \
      a6 = SET(0), a7 = SET(0);                                                             \
    for (long s = 0; s < kSteps; ++s) {                                                     \
        /* x0, x1 opaque each trip: no product is hoisted or shared */                      \
        __asm__ volatile("" : "+x"(x0), "+x"(x1));                                          \
        if (FUSED) {                                                                        \
            a0 = FMA(x0, y0, a0), a1 = FMA(x0, y1, a1), a2 = FMA(x0, y2, a2);               \
            a3 = FMA(x0, y3, a3), a4 = FMA(x1, y0, a4), a5 = FMA(x1, y1, a5);               \
            a6 = FMA(x1, y2, a6), a7 = FMA(x1, y3, a7);                                     \
        } else {                                                                            \
            a0 = ADD(a0, MUL(x0, y0)), a1 = ADD(a1, MUL(x0, y1)), a2 = ADD(a2, MUL(x0, y2)); \
            a3 = ADD(a3, MUL(x0, y3)), a4 = ADD(a4, MUL(x1, y0)), a5 = ADD(a5, MUL(x1, y1)); \
            a6 = ADD(a6, MUL(x1, y2)), a7 = ADD(a7, MUL(x1, y3));                           \
        }                                                                                   \
    }                                                                                       \
    V t = ADD(ADD(ADD(a0, a1), ADD(a2, a3)), ADD(ADD(a4, a5), ADD(a6, a7)));                \
    double out[sizeof(V) / sizeof(double)];                                                 \
    __builtin_memcpy(out, &t, sizeof out);                                                  \
    return out[0];

template <bool Fused>
__attribute__((target("sse2,fma"))) double run_sse2() {
    ZOR_PEAK_LOOP(__m128d, _mm_set1_pd, _mm_add_pd, _mm_mul_pd, _mm_fmadd_pd, Fused)
}
template <bool Fused>
__attribute__((target("avx2,fma"))) double run_avx2() {
    ZOR_PEAK_LOOP(__m256d, _mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, _mm256_fmadd_pd, Fused)
}
template <bool Fused>
__attribute__((target("avx512f"))) double run_avx512() {
    ZOR_PEAK_LOOP(__m512d, _mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, _mm512_fmadd_pd, Fused)
}

void probe(benchmark::State &state, double (*run)(), int lanes, bool usable) {
    if (!usable) {
        state.SkipWithError("instruction set not available");
        return;
    }
    double sink = 0;
    for (auto _ : state) sink += run();
    benchmark::DoNotOptimize(sink);
    const double flops = 2.0 * lanes * 8.0 * kSteps * static_cast<double>(state.iterations());
    state.counters["GFLOPS"] = benchmark::Counter(flops * 1e-9, benchmark::Counter::kIsRate);
}

int register_all() {
    __builtin_cpu_init();
    const bool fma = __builtin_cpu_supports("fma");
    const bool avx2 = fma && __builtin_cpu_supports("avx2");
    const bool avx512 = __builtin_cpu_supports("avx512f");
    struct Row {
        const char *name;
        double (*run)();
        int lanes;
        bool usable;
    } rows[] = {
        {"peak/sse2/unfused", run_sse2<false>, 2, true},
        {"peak/sse2/fused", run_sse2<true>, 2, fma},
        {"peak/avx2/unfused", run_avx2<false>, 4, avx2},
        {"peak/avx2/fused", run_avx2<true>, 4, avx2},
        {"peak/avx512/unfused", run_avx512<false>, 8, avx512},
        {"peak/avx512/fused", run_avx512<true>, 8, avx512},
    };
    for (const Row &r : rows)
        benchmark::RegisterBenchmark(r.name, [r](benchmark::State &st) { probe(st, r.run, r.lanes, r.usable); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2);
    return 0;
}

const int registered = register_all();

}  // namespace
