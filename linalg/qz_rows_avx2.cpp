// The QZ method's column transformations on bands of rows for
// AVX2 (four lanes), run only on processors that have it.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "linalg/qz_rows.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "linalg/qz_rows_body.h"
