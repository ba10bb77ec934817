// The Hermitian transforms of many sequences on vectors of eight doubles
// (AVX-512F), run only on processors that have it.
// The standard headers are read before the target switch so that their
// inline functions keep the baseline target. No fused multiply-add: the
// build forbids contraction, so every lane rounds as the SSE2 path does.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#pragma GCC target("avx512f")
#define ZOR_FFT_ISA isa_avx512
#include "fft/many_hermitian_passes.h"

namespace zor::fftm::isa_avx512 {
void hermitian_engine(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac,
                      const double *trig, double *w) {
    hermitian_engine_w<8>(x, m, n, fac, nfac, trig, w);
}
}  // namespace zor::fftm::isa_avx512
