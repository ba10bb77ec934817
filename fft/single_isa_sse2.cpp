// Pass drivers of the transforms of one sequence for the baseline x86-64
// instruction set: two lanes of SSE2.
#define ZOR_FFT_ISA isa_sse2
#define ZOR_FFT_LANES 2
#include "fft/single_drivers.h"

namespace zor::fft1 {
const PassDrivers kDriversSse2 = {&isa_sse2::real_passes, &isa_sse2::herm_passes, &isa_sse2::complex_passes};
}  // namespace zor::fft1
