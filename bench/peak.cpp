// The machine's own peak in double flops, with and without fused
// multiply-add, on each instruction-set level: every level-3 figure reads as
// a share of the unfused peak, since the library never fuses. The loop is an
// outer product into independent accumulators, as a register tile runs it:
//   fused    acc_ij = fma(x_i, y_j, acc_ij)        2 flops per lane
//   unfused  acc_ij = acc_ij + x_i * y_j           2 flops per lane
// Only throughput may bind, so there must be more chains than the latency of
// the add (or of the fused multiply-add) times the ports that run it: eight
// were too few for the fused form on a core with two 4-cycle FMA ports that
// sustains it from both at once. AVX-512 has 32 registers and runs 2 x 8 = 16
// accumulators (26 registers); the 16-register levels keep 2 x 4 = 8 (14
// registers: twelve spilled and measured half the rate), which leaves their
// fused figure up to a tenth under the peak on such a core. The unfused
// form is the one our tiles run: one rounded multiply, one rounded add, the
// add chained through the accumulator. The counter GFLOPS is per second of
// CPU time (divide by the clock for flop per cycle). r is unfused / fused of
// one level in one run.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <string>

namespace {

volatile double g_x = 1e-3, g_y0 = 1e-3, g_y1 = 2e-3;

constexpr long kSteps = 1 << 16;  // loop trips per call

// One step of accumulator a<i><j>.
#define ZOR_PEAK_STEP(A, X, Y) A = FUSED_ ? FMA_(X, Y, A) : ADD_(A, MUL_(X, Y))

// 2 x 8 accumulators (x0, x1 by y0 ... y7).
#define ZOR_PEAK_LOOP16(V, SET, ADD, MUL, FMA, FUSED)                                         \
    V x0 = SET(g_x), x1 = SET(g_y1);                                                          \
    V y0 = SET(g_y0), y1 = SET(g_y1), y2 = SET(g_x), y3 = SET(g_y0), y4 = SET(g_y1),          \
      y5 = SET(g_x), y6 = SET(g_y0), y7 = SET(g_y1);                                          \
    V a00 = SET(0), a01 = SET(0), a02 = SET(0), a03 = SET(0), a04 = SET(0), a05 = SET(0),     \
      a06 = SET(0), a07 = SET(0), a10 = SET(0), a11 = SET(0), a12 = SET(0), a13 = SET(0),     \
      a14 = SET(0), a15 = SET(0), a16 = SET(0), a17 = SET(0);                                 \
    for (long s = 0; s < kSteps; ++s) {                                                       \
        /* x0, x1 opaque each trip: no product is hoisted or shared */                        \
        __asm__ volatile("" : "+v"(x0), "+v"(x1));                                            \
        ZOR_PEAK_STEP(a00, x0, y0); ZOR_PEAK_STEP(a01, x0, y1); ZOR_PEAK_STEP(a02, x0, y2);   \
        ZOR_PEAK_STEP(a03, x0, y3); ZOR_PEAK_STEP(a04, x0, y4); ZOR_PEAK_STEP(a05, x0, y5);   \
        ZOR_PEAK_STEP(a06, x0, y6); ZOR_PEAK_STEP(a07, x0, y7); ZOR_PEAK_STEP(a10, x1, y0);   \
        ZOR_PEAK_STEP(a11, x1, y1); ZOR_PEAK_STEP(a12, x1, y2); ZOR_PEAK_STEP(a13, x1, y3);   \
        ZOR_PEAK_STEP(a14, x1, y4); ZOR_PEAK_STEP(a15, x1, y5); ZOR_PEAK_STEP(a16, x1, y6);   \
        ZOR_PEAK_STEP(a17, x1, y7);                                                           \
    }                                                                                         \
    V t = ADD(ADD(ADD(ADD(a00, a01), ADD(a02, a03)), ADD(ADD(a04, a05), ADD(a06, a07))),      \
              ADD(ADD(ADD(a10, a11), ADD(a12, a13)), ADD(ADD(a14, a15), ADD(a16, a17))));     \
    double out[sizeof(V) / sizeof(double)];                                                   \
    __builtin_memcpy(out, &t, sizeof out);                                                    \
    return out[0];

// 2 x 4 accumulators (x0, x1 by y0 ... y3): 14 registers.
#define ZOR_PEAK_LOOP8(V, SET, ADD, MUL, FMA, FUSED)                                          \
    V x0 = SET(g_x), x1 = SET(g_y1);                                                          \
    V y0 = SET(g_y0), y1 = SET(g_y1), y2 = SET(g_x), y3 = SET(g_y0);                          \
    V a00 = SET(0), a01 = SET(0), a02 = SET(0), a03 = SET(0), a10 = SET(0), a11 = SET(0),     \
      a12 = SET(0), a13 = SET(0);                                                             \
    for (long s = 0; s < kSteps; ++s) {                                                       \
        __asm__ volatile("" : "+x"(x0), "+x"(x1));                                            \
        ZOR_PEAK_STEP(a00, x0, y0); ZOR_PEAK_STEP(a01, x0, y1); ZOR_PEAK_STEP(a02, x0, y2);   \
        ZOR_PEAK_STEP(a03, x0, y3); ZOR_PEAK_STEP(a10, x1, y0); ZOR_PEAK_STEP(a11, x1, y1);   \
        ZOR_PEAK_STEP(a12, x1, y2); ZOR_PEAK_STEP(a13, x1, y3);                               \
    }                                                                                         \
    V t = ADD(ADD(ADD(a00, a01), ADD(a02, a03)), ADD(ADD(a10, a11), ADD(a12, a13)));          \
    double out[sizeof(V) / sizeof(double)];                                                   \
    __builtin_memcpy(out, &t, sizeof out);                                                    \
    return out[0];

#define FUSED_ Fused
template <bool Fused>
__attribute__((target("sse2,fma"))) double run_sse2() {
#define FMA_ _mm_fmadd_pd
#define ADD_ _mm_add_pd
#define MUL_ _mm_mul_pd
    ZOR_PEAK_LOOP8(__m128d, _mm_set1_pd, _mm_add_pd, _mm_mul_pd, _mm_fmadd_pd, Fused)
#undef FMA_
#undef ADD_
#undef MUL_
}
template <bool Fused>
__attribute__((target("avx2,fma"))) double run_avx2() {
#define FMA_ _mm256_fmadd_pd
#define ADD_ _mm256_add_pd
#define MUL_ _mm256_mul_pd
    ZOR_PEAK_LOOP8(__m256d, _mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, _mm256_fmadd_pd, Fused)
#undef FMA_
#undef ADD_
#undef MUL_
}
template <bool Fused>
__attribute__((target("avx512f"))) double run_avx512() {
#define FMA_ _mm512_fmadd_pd
#define ADD_ _mm512_add_pd
#define MUL_ _mm512_mul_pd
    ZOR_PEAK_LOOP16(__m512d, _mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, _mm512_fmadd_pd, Fused)
#undef FMA_
#undef ADD_
#undef MUL_
}
#undef FUSED_

// Accumulators per level: 8 below AVX-512 (16 registers), 16 with it.
constexpr int kChainsNarrow = 8, kChainsWide = 16;

void probe(benchmark::State &state, double (*run)(), int lanes, int chains, bool usable) {
    if (!usable) {
        state.SkipWithError("instruction set not available");
        return;
    }
    double sink = 0;
    for (auto _ : state) sink += run();
    benchmark::DoNotOptimize(sink);
    const double flops = 2.0 * lanes * chains * kSteps * static_cast<double>(state.iterations());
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
        int lanes, chains;
        bool usable;
    } rows[] = {
        {"peak/sse2/unfused", run_sse2<false>, 2, kChainsNarrow, true},
        {"peak/sse2/fused", run_sse2<true>, 2, kChainsNarrow, fma},
        {"peak/avx2/unfused", run_avx2<false>, 4, kChainsNarrow, avx2},
        {"peak/avx2/fused", run_avx2<true>, 4, kChainsNarrow, avx2},
        {"peak/avx512/unfused", run_avx512<false>, 8, kChainsWide, avx512},
        {"peak/avx512/fused", run_avx512<true>, 8, kChainsWide, avx512},
    };
    for (const Row &r : rows)
        benchmark::RegisterBenchmark(r.name, [r](benchmark::State &st) { probe(st, r.run, r.lanes, r.chains, r.usable); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2);
    return 0;
}

const int registered = register_all();

}  // namespace
