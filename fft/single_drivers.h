// The pass drivers of the transforms of one sequence for one instruction
// set: included by one source file per set, after it has named the set's
// namespace (ZOR_FFT_ISA) and lane count (ZOR_FFT_LANES).
#pragma once

#include <cstddef>

#include "fft/single_dispatch.h"
#include "fft/single_passes.h"

namespace zor::fft1::ZOR_FFT_ISA {

constexpr int kLaneCount = ZOR_FFT_LANES;

// m grows from 1: every entry f (an entry 1 is a merged 2 and is skipped)
// runs its pass with the product of the factors before it as sub-length.
void real_passes(double *x, std::size_t n, const Integer *fac) {
    std::size_t m = 1;
    for (int k = 0; fac[k] != 0; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        dispatch_radix(f, [&](const auto &kernel) { real_pass<kLaneCount>(kernel, x, n, m); });
        m *= static_cast<std::size_t>(f);
    }
}

// m shrinks from n: every pass divides it by its factor first.
void herm_passes(double *x, std::size_t n, const Integer *fac) {
    std::size_t m = n;
    for (int k = 0; fac[k] != 0; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        m /= static_cast<std::size_t>(f);
        dispatch_radix(f, [&](const auto &kernel) { herm_pass(kernel, x, n, m); });
    }
}

void complex_passes(double *x, double *y, std::size_t n, const Integer *fac) {
    std::size_t m = n;
    for (int k = 0; fac[k] != 0; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        m /= static_cast<std::size_t>(f);
        dispatch_radix(f, [&](const auto &kernel) { complex_pass<kLaneCount>(kernel, x, y, n, m); });
    }
}

}  // namespace zor::fft1::ZOR_FFT_ISA
