// The unit-stride vector loops for AVX2, run only on processors that have
// it (and for the AVX-512 level).
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cmath>
#include <cstddef>

#include "frame/complex.h"
#include "frame/matrix.h"
#include "kernels/blas1.h"
#include "kernels/vector_loops.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "kernels/vector_loops_body.h"
