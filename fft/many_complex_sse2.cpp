// The complex transforms of many sequences on vectors of two doubles (SSE2,
// the baseline x86-64 instruction set).
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "fft/many_common.h"
#include "frame/isa.h"
#include "frame/simd.h"
#include "zorvane/types.h"

#define ZOR_ISA_LEVEL 0
#include "frame/isa_unit.h"
#include "fft/many_complex_passes.h"
