// Complex passes of the odd primes 7 to 17 for the transforms of one
// sequence with four lanes of AVX2, run only on processors that have it;
// radix 19 is in fft/single_complex_19_avx2.cpp, the other complex passes
// in fft/single_complex_avx2.cpp.
// The layout of a per-level translation unit is described in frame/isa_unit.h.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "fft/single_levels.h"
#include "frame/isa.h"
#include "frame/simd.h"
#include "zorvane/types.h"

#define ZOR_ISA_LEVEL 1
#include "frame/isa_unit.h"
#include "fft/single_drivers.h"

namespace zor::fft::single::ZOR_ISA_NS {
void complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m) {
    run_complex_prime_pass<ZOR_ISA_WIDTH>(f, x, y, n, m);
}
void complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s) {
    run_complex_prime_last_pass<ZOR_ISA_WIDTH>(f, x, y, n, s);
}
}  // namespace zor::fft::single::ZOR_ISA_NS
