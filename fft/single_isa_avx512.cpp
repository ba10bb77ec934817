// Pass drivers of the transforms of one sequence with eight lanes of
// AVX-512F, run only on processors that have it; see the AVX2 file for the
// target switch and rounding.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#pragma GCC target("avx512f")
#define ZOR_FFT_ISA isa_avx512
#define ZOR_FFT_LANES 8
#include "fft/single_drivers.h"

namespace zor::fft1 {
const PassDrivers kDriversAvx512 = {&isa_avx512::real_passes, &isa_avx512::herm_passes,
                                    &isa_avx512::complex_passes};
}  // namespace zor::fft1
