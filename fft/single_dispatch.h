// Pass drivers of the transforms of one sequence, compiled once per
// instruction set (SSE2 with two lanes, AVX2 with four, AVX-512 with eight)
// and chosen once per process from what the processor supports. Every path
// performs the same operations on every element in the same order, so all
// give the same bits.
#pragma once

#include <cstddef>

#include "zorvane/types.h"

namespace zor::fft1 {

struct PassDrivers {
    // Decimation-in-time passes over one real array (the real transform).
    void (*real)(double *x, std::size_t n, const Integer *fac);
    // Decimation-in-frequency passes over one Hermitian-stored array.
    void (*herm)(double *x, std::size_t n, const Integer *fac);
    // Decimation-in-frequency passes over real and imaginary parts.
    void (*complex)(double *x, double *y, std::size_t n, const Integer *fac);
};

extern const PassDrivers kDriversSse2;
extern const PassDrivers kDriversAvx2;
extern const PassDrivers kDriversAvx512;

enum class PassIsa { automatic, sse2, avx2, avx512 };

// The drivers for this process: four lanes when the processor has AVX2,
// else two, unless a test has forced another path.
const PassDrivers &pass_drivers();

// Tests only: runs every later transform on the given path (automatic
// restores the processor's choice). Returns false, changing nothing, when
// the processor lacks the instructions.
bool force_pass_isa(PassIsa isa);

}  // namespace zor::fft1
