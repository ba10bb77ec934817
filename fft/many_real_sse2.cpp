// The real transforms of many sequences on vectors of two doubles (SSE2,
// the baseline x86-64 instruction set).
#define ZOR_FFT_ISA isa_sse2
#include "fft/many_real_passes.h"

namespace zor::fftm::isa_sse2 {
void real_engine(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac, const double *trig,
                 double *w) {
    real_engine_w<2>(x, m, n, fac, nfac, trig, w);
}
}  // namespace zor::fftm::isa_sse2
