// Passes of the real transform of one sequence with two lanes of SSE2, the
// baseline x86-64 instruction set.
#define ZOR_FFT_ISA isa_sse2
#define ZOR_FFT_LANES 2
#include "fft/single_drivers.h"

namespace zor::fft1::isa_sse2 {
void real_passes(double *x, std::size_t n, const Integer *fac) { run_real_passes<kLaneCount>(x, n, fac, 0.0); }
void real_passes_scaled(double *x, std::size_t n, const Integer *fac, double s) {
    run_real_passes<kLaneCount>(x, n, fac, s);
}
}  // namespace zor::fft1::isa_sse2
