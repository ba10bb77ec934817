// The column-panel steps of the nearest-first left-side solves for
// SSE2 (two lanes), the x86-64 baseline.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/simd.h"
#include "kernels/real_trsm_panel.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "kernels/real_trsm_panel_body.h"
