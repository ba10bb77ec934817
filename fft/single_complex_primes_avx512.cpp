// Complex passes of the odd primes 7 to 17 for the transforms of one
// sequence with eight lanes of AVX-512F, run only on processors that have
// it; radix 19 is in fft/single_complex_19_avx512.cpp, the other complex
// passes in fft/single_complex_avx512.cpp.
// The standard headers are read before the target switch so that their
// inline functions keep the baseline target. No fused multiply-add: the
// build forbids contraction, so every lane rounds as the SSE2 path does.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#pragma GCC target("avx512f")
#define ZOR_FFT_ISA isa_avx512
#define ZOR_FFT_LANES 8
#include "fft/single_drivers.h"

namespace zor::fft1::isa_avx512 {
void complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m) {
    run_complex_prime_pass<kLaneCount>(f, x, y, n, m);
}
void complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s) {
    run_complex_prime_last_pass<kLaneCount>(f, x, y, n, s);
}
}  // namespace zor::fft1::isa_avx512
