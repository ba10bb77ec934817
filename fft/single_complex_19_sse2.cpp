// The complex pass of radix 19 for the transforms of one sequence with two
// lanes of SSE2, the baseline x86-64 instruction set: the heaviest pass to
// compile, in a file of its own.
#define ZOR_FFT_ISA isa_sse2
#define ZOR_FFT_LANES 2
#include "fft/single_drivers.h"

namespace zor::fft1::isa_sse2 {
void complex_pass_19(double *x, double *y, std::size_t n, std::size_t m) {
    complex_pass<kLaneCount>(KernelGeneral<19>{}, x, y, n, m);
}
void complex_last_pass_19(double *x, double *y, std::size_t n, double s) {
    complex_last_pass<kLaneCount>(KernelGeneral<19>{}, x, y, n, ScaleByQuotient{s});
}
}  // namespace zor::fft1::isa_sse2
