// Passes of the Hermitian transform of one sequence with four lanes of
// AVX2, run only on processors that have it.
// The standard headers are read before the target switch so that their
// inline functions keep the baseline target. No fused multiply-add: the
// build forbids contraction, so every lane rounds as the SSE2 path does.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#pragma GCC target("avx2")
#define ZOR_FFT_ISA isa_avx2
#define ZOR_FFT_LANES 4
#include "fft/single_drivers.h"

namespace zor::fft1::isa_avx2 {
void herm_passes(double *x, std::size_t n, const Integer *fac) { run_herm_passes<kLaneCount>(x, n, fac, 0.0); }
void herm_passes_scaled(double *x, std::size_t n, const Integer *fac, double s) {
    run_herm_passes<kLaneCount>(x, n, fac, s);
}
}  // namespace zor::fft1::isa_avx2
