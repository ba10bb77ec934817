// The QZ method's column transformations on bands of rows for
// SSE2 (two lanes), the x86-64 baseline.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "linalg/qz_rows.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "linalg/qz_rows_body.h"
