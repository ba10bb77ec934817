// The pass drivers of the transforms of one sequence for one instruction
// set: included by one source file per level and kind of pass
// (fft/single_<kind>_<level>.cpp), after it has named the set's namespace
// (ZOR_FFT_ISA) and lane count (ZOR_FFT_LANES). Each of those files defines
// one entry of the table in fft/single_levels.h.
#pragma once

#include <cstddef>

#include "fft/single_levels.h"
#include "fft/single_passes.h"

#ifndef ZOR_FFT_LANES
#error "define ZOR_FFT_LANES before including fft/single_drivers.h"
#endif

namespace zor::fft1::ZOR_FFT_ISA {

constexpr int kLaneCount = ZOR_FFT_LANES;

// m grows from 1: every entry f (an entry 1 is a merged 2 and is skipped)
// runs its pass with the product of the factors before it as sub-length.
template <int W>
void run_real_passes(double *x, std::size_t n, const Integer *fac) {
    std::size_t m = 1;
    for (int k = 0; fac[k] != 0; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        dispatch_radix(f, [&](const auto &kernel) { real_pass<W>(kernel, x, n, m); });
        m *= static_cast<std::size_t>(f);
    }
}

// m shrinks from n: every pass divides it by its factor first.
inline void run_herm_passes(double *x, std::size_t n, const Integer *fac) {
    std::size_t m = n;
    for (int k = 0; fac[k] != 0; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        m /= static_cast<std::size_t>(f);
        dispatch_radix(f, [&](const auto &kernel) { herm_pass(kernel, x, n, m); });
    }
}

// The complex passes of the odd primes are the heaviest code of the
// transforms to compile (radix 19 on eight lanes alone takes about 1.2 GB):
// each level builds those of 7 to 17 and that of 19 in files of their own
// (fft/single_complex_primes_<level>.cpp, fft/single_complex_19_<level>.cpp)
// so that the build runs them side by side.
void complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m);
void complex_pass_19(double *x, double *y, std::size_t n, std::size_t m);

template <int W>
void run_complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m) {
    dispatch_prime_radix(f, [&](const auto &kernel) { complex_pass<W>(kernel, x, y, n, m); });
}

// The complex passes of the factors fac[0 .. end - 1].
template <int W>
void run_complex_passes_to(double *x, double *y, std::size_t n, const Integer *fac, int end) {
    std::size_t m = n;
    for (int k = 0; k < end; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        m /= static_cast<std::size_t>(f);
        if (dispatch_written_radix(f, [&](const auto &kernel) { complex_pass<W>(kernel, x, y, n, m); })) continue;
        if (f == 19)
            complex_pass_19(x, y, n, m);
        else
            complex_prime_pass(f, x, y, n, m);
    }
}

template <int W>
void run_complex_passes(double *x, double *y, std::size_t n, const Integer *fac) {
    int end = 0;
    while (fac[end] != 0) ++end;
    run_complex_passes_to<W>(x, y, n, fac, end);
}

// The last pass of an odd prime radix with its outputs divided by s, in the
// files of the prime passes.
void complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s);
void complex_last_pass_19(double *x, double *y, std::size_t n, double s);

template <int W>
void run_complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s) {
    dispatch_prime_radix(f, [&](const auto &kernel) { complex_last_pass<W>(kernel, x, y, n, ScaleByQuotient{s}); });
}

// The complex passes with the outputs of the last one (span 1) divided by
// s as they are stored (see complex_last_pass).
template <int W>
void run_complex_passes_scaled(double *x, double *y, std::size_t n, const Integer *fac, double s) {
    int last = 0;
    for (int k = 0; fac[k] != 0; ++k)
        if (fac[k] != 1) last = k;
    run_complex_passes_to<W>(x, y, n, fac, last);
    const Integer f = fac[last];
    int e = 0;
    const bool power_of_two = std::frexp(s, &e) == 0.5;
    const bool written = dispatch_written_radix(f, [&](const auto &kernel) {
        if (power_of_two)
            complex_last_pass<W>(kernel, x, y, n, ScaleByProduct{1.0 / s});
        else
            complex_last_pass<W>(kernel, x, y, n, ScaleByQuotient{s});
    });
    if (written) return;
    if (f == 19)
        complex_last_pass_19(x, y, n, s);
    else
        complex_prime_last_pass(f, x, y, n, s);
}

}  // namespace zor::fft1::ZOR_FFT_ISA
