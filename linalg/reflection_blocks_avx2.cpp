// The reflection blocks for AVX2, run only on processors that have it.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "frame/simd.h"
#include "linalg/reflection_blocks.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "linalg/reflection_blocks_body.h"
