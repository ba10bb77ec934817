// Passes of the complex transform of one sequence with four lanes of AVX2,
// run only on processors that have it.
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

namespace zor {
template <>
const fft::single::SingleComplexPasses LevelRow<fft::single::SingleComplexPasses, ZOR_ISA_LEVEL>::entries = {
    fft::single::ZOR_ISA_NS::run_complex_passes<ZOR_ISA_WIDTH>, fft::single::ZOR_ISA_NS::run_complex_passes_scaled<ZOR_ISA_WIDTH>};
}  // namespace zor
