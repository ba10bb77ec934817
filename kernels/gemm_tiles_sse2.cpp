// The register tiles of the blocked products for the x86-64 baseline (two lanes of SSE2).
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "kernels/gemm_tiles.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "kernels/gemm_tiles_body.h"
