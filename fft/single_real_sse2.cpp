// Passes of the real transform of one sequence with two lanes of SSE2, the
// baseline x86-64 instruction set.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "fft/single_levels.h"
#include "frame/isa.h"
#include "frame/simd.h"
#include "zorvane/types.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "fft/single_drivers.h"

namespace zor {
template <>
const fft::single::SingleRealPasses LevelRow<fft::single::SingleRealPasses, ZOR_ISA_LEVEL>::entries = {
    fft::single::ZOR_ISA_NS::run_real_passes_unscaled<ZOR_ISA_WIDTH>, fft::single::ZOR_ISA_NS::run_real_passes<ZOR_ISA_WIDTH>};
}  // namespace zor
