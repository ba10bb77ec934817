// Backward rotation sequences on blocks of triangle rows for AVX2, run only on processors that have it.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "kernels/triangle_rows.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "kernels/triangle_rows_body.h"
