// The passes of the tridiagonalisation for the sse2 level.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <algorithm>
#include <cstddef>

#include "frame/simd.h"
#include "linalg/tridiag_loops.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "linalg/tridiag_loops_body.h"
