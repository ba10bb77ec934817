// Complex passes of the odd primes 7 to 17 for the transforms of one
// sequence with two lanes of SSE2, the baseline x86-64 instruction set;
// radix 19 is in fft/single_complex_19_sse2.cpp, the other complex passes
// in fft/single_complex_sse2.cpp.
#define ZOR_FFT_ISA isa_sse2
#define ZOR_FFT_LANES 2
#include "fft/single_drivers.h"

namespace zor::fft1::isa_sse2 {
void complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m) {
    run_complex_prime_pass<kLaneCount>(f, x, y, n, m);
}
void complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s) {
    run_complex_prime_last_pass<kLaneCount>(f, x, y, n, s);
}
}  // namespace zor::fft1::isa_sse2
