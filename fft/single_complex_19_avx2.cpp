// The complex pass of radix 19 for the transforms of one sequence with four
// lanes of AVX2, run only on processors that have it: the heaviest pass to
// compile, in a file of its own.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "fft/single_levels.h"
#include "frame/isa.h"
#include "frame/simd.h"
#include "zorvane/types.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "fft/single_drivers.h"

namespace zor::fft::single::ZOR_ISA_NS {
void complex_pass_19(double *x, double *y, std::size_t n, std::size_t m) {
    complex_pass<ZOR_ISA_WIDTH>(KernelGeneral<19>{}, x, y, n, m);
}
void complex_last_pass_19(double *x, double *y, std::size_t n, double s) {
    complex_last_pass<ZOR_ISA_WIDTH>(KernelGeneral<19>{}, x, y, n, ScaleByQuotient{s});
}
}  // namespace zor::fft::single::ZOR_ISA_NS
