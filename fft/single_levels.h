// The entry points of the passes of the transforms of one sequence, one
// table row per instruction-set level (frame/isa.h). Each entry is defined
// by a translation unit that compiles fft/single_drivers.h for its level and
// its kind of pass: fft/single_<kind>_<level>.cpp, e.g. the AVX2 real passes
// are isa_avx2::real_passes in fft/single_real_avx2.cpp.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor::fft1 {

// The passes of one instruction set.
struct SinglePasses {
    // Decimation-in-time passes over one real array (the real transform).
    void (*real)(double *x, std::size_t n, const Integer *fac);
    // Decimation-in-frequency passes over one Hermitian-stored array.
    void (*herm)(double *x, std::size_t n, const Integer *fac);
    // Decimation-in-frequency passes over real and imaginary parts.
    void (*complex)(double *x, double *y, std::size_t n, const Integer *fac);
    // The same with the outputs divided by s > 0 (the scale of the complex
    // transform, applied within the last pass).
    void (*complex_scaled)(double *x, double *y, std::size_t n, const Integer *fac, double s);
    // The Hermitian passes with the outputs divided by s > 0 (the scale of
    // the Hermitian transform, applied within the last pass).
    void (*herm_scaled)(double *x, std::size_t n, const Integer *fac, double s);
    // The real passes with the outputs divided by s > 0 (the scale of the
    // real transform, applied within the last pass).
    void (*real_scaled)(double *x, std::size_t n, const Integer *fac, double s);
};

#define ZOR_FFT_SINGLE_LEVEL(ns)                                    \
    namespace ns {                                                  \
    void real_passes(double *x, std::size_t n, const Integer *fac); \
    void herm_passes(double *x, std::size_t n, const Integer *fac); \
    void complex_passes(double *x, double *y, std::size_t n, const Integer *fac); \
    void complex_passes_scaled(double *x, double *y, std::size_t n, const Integer *fac, double s); \
    void herm_passes_scaled(double *x, std::size_t n, const Integer *fac, double s); \
    void real_passes_scaled(double *x, std::size_t n, const Integer *fac, double s); \
    }
ZOR_FFT_SINGLE_LEVEL(isa_sse2)
ZOR_FFT_SINGLE_LEVEL(isa_avx2)
ZOR_FFT_SINGLE_LEVEL(isa_avx512)
#undef ZOR_FFT_SINGLE_LEVEL

// The passes of each level, indexed by SimdLevel: SSE2 with two lanes, AVX2
// with four, AVX-512 with eight. Every row gives the same bits.
inline constexpr SinglePasses kSinglePasses[] = {
    {&isa_sse2::real_passes, &isa_sse2::herm_passes, &isa_sse2::complex_passes, &isa_sse2::complex_passes_scaled,
     &isa_sse2::herm_passes_scaled, &isa_sse2::real_passes_scaled},
    {&isa_avx2::real_passes, &isa_avx2::herm_passes, &isa_avx2::complex_passes, &isa_avx2::complex_passes_scaled,
     &isa_avx2::herm_passes_scaled, &isa_avx2::real_passes_scaled},
    {&isa_avx512::real_passes, &isa_avx512::herm_passes, &isa_avx512::complex_passes, &isa_avx512::complex_passes_scaled,
     &isa_avx512::herm_passes_scaled, &isa_avx512::real_passes_scaled},
};

// The level each processor runs when no level is forced, indexed by the
// widest level it supports. Four lanes where AVX2 exists: the eight-lane
// path is not chosen on its own, since with the short spans of most passes
// its lanes fall back to single butterflies, and it measured slower than
// four lanes at every length benchmarked. It stays available, and tested,
// when forced.
inline constexpr SimdLevel kSinglePreferred[] = {SimdLevel::sse2, SimdLevel::avx2, SimdLevel::avx2};

// The passes to run now: the forced level (frame/isa.h) when one is forced,
// else the preferred level of this processor.
inline const SinglePasses &single_passes() noexcept {
    const SimdLevel level =
        simd_level_forced() ? simd_level_in_use() : kSinglePreferred[static_cast<int>(simd_level_supported())];
    return kSinglePasses[static_cast<int>(level)];
}

// The complex transform of n >= kSingleComplexWide points runs its passes
// on eight lanes where AVX-512 exists: beyond the second-level cache the
// eight-lane passes measured faster than four lanes (Xeon family 6 model
// 167, 2 MB second-level cache, one core, user time of repeated calls:
// 2^17 4 % faster, 2^18 15 %, 2^19 14 %, 2^20 30 %), below it slower or
// level (1024 25 % slower, 4096 3 %, 65536 5 %, 15015 5 %; 12274 15 %
// faster).
inline constexpr std::size_t kSingleComplexWide = std::size_t{1} << 17;

// The passes of the complex transform of length n: the forced level when
// one is forced, else eight lanes for long transforms where AVX-512 exists,
// else the preferred level.
inline const SinglePasses &single_complex_passes(std::size_t n) noexcept {
    if (!simd_level_forced() && simd_level_supported() == SimdLevel::avx512 && n >= kSingleComplexWide)
        return kSinglePasses[static_cast<int>(SimdLevel::avx512)];
    return single_passes();
}

}  // namespace zor::fft1
