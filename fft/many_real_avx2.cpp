// The real transforms of many sequences on vectors of four doubles (AVX2),
// run only on processors that have it.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "fft/many_common.h"
#include "frame/isa.h"
#include "frame/simd.h"
#include "zorvane/types.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "fft/many_real_passes.h"
