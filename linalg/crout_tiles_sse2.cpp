// The register tiles of the blocked Crout LU factorisation for
// the x86-64 baseline (two lanes).
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "linalg/crout_tiles.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "linalg/crout_tiles_body.h"
