// The QZ method's column transformations on bands of rows for
// AVX-512F (eight lanes), run only on processors that have it.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "linalg/qz_rows.h"

#define ZOR_ISA_LEVEL 2
#include "frame/isa_unit.h"
#include "linalg/qz_rows_body.h"
