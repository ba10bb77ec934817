// Passes of the complex transform of one sequence with two lanes of SSE2,
// the baseline x86-64 instruction set.
#define ZOR_FFT_ISA isa_sse2
#define ZOR_FFT_LANES 2
#include "fft/single_drivers.h"

namespace zor::fft1::isa_sse2 {
void complex_passes(double *x, double *y, std::size_t n, const Integer *fac) {
    run_complex_passes<kLaneCount>(x, y, n, fac);
}
void complex_passes_scaled(double *x, double *y, std::size_t n, const Integer *fac, double s) {
    run_complex_passes_scaled<kLaneCount>(x, y, n, fac, s);
}
}  // namespace zor::fft1::isa_sse2
