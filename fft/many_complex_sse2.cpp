// The complex transforms of many sequences on vectors of two doubles (SSE2,
// the baseline x86-64 instruction set).
#define ZOR_FFT_ISA isa_sse2
#include "fft/many_complex_passes.h"

namespace zor::fftm::isa_sse2 {
void complex_engine(double *x, double *y, std::size_t m, std::size_t n, std::size_t ss, std::size_t es,
                    const Integer *fac, Integer nfac, const double *trig, double *wr, double *wi) {
    complex_engine_w<2>(x, y, m, n, ss, es, fac, nfac, trig, wr, wi);
}
}  // namespace zor::fftm::isa_sse2
