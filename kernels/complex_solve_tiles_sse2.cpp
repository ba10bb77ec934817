// The strip steps of the complex left-side solve and product for the x86-64 baseline (two lanes).
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>
#include <cstdint>

#include "frame/simd.h"
#include "kernels/complex_solve_tiles.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "kernels/complex_solve_tiles_body.h"
