// The column-panel steps of the nearest-first left-side solves for
// AVX2 (four lanes), run only on processors that have it.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "kernels/real_trsm_panel.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "kernels/real_trsm_panel_body.h"
