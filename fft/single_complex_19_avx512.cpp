// The complex pass of radix 19 for the transforms of one sequence with
// eight lanes of AVX-512F, run only on processors that have it: the
// heaviest pass to compile, in a file of its own.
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
void complex_pass_19(double *x, double *y, std::size_t n, std::size_t m) {
    complex_pass<kLaneCount>(KernelGeneral<19>{}, x, y, n, m);
}
void complex_last_pass_19(double *x, double *y, std::size_t n, double s) {
    complex_last_pass<kLaneCount>(KernelGeneral<19>{}, x, y, n, ScaleByQuotient{s});
}
}  // namespace zor::fft1::isa_avx512
