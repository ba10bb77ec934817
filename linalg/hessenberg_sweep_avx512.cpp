// The QR sweep's wide updates for one instruction-set level.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cstddef>

#include "frame/isa.h"
#include "frame/simd.h"
#include "linalg/hessenberg_sweep.h"

#define ZOR_ISA_LEVEL 2
#include "frame/isa_unit.h"
#include "linalg/hessenberg_sweep_body.h"
