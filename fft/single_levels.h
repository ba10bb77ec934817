// The entry points of the passes of the transforms of one sequence, one
// family per kind of pass (real, Hermitian, complex), each a LevelTable with
// one row per instruction-set level (frame/isa.h). A row is defined by the
// translation unit that compiles fft/single_drivers.h for its level and kind,
// fft/single_<kind>_<level>.cpp: e.g. the AVX2 real passes are the row
// LevelRow<SingleRealPasses, 1> of fft/single_real_avx2.cpp. Every row of a
// table gives the same bits.
//
// The table's form is the seam's; which row runs is not quite: these
// transforms do not run the level in force but a preferred level of their
// own when no level is forced (single_level below), and the complex
// transform chooses by length too (single_complex_passes).
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor::fft::single {

// The passes over one array: unscaled, and with the outputs divided by
// s > 0 within the last pass (the transform's scale). Real passes are
// decimation in time over one real array, Hermitian passes decimation in
// frequency over one Hermitian-stored array.
struct SingleRealPasses {
    void (*passes)(double *x, std::size_t n, const Integer *fac);
    void (*scaled)(double *x, std::size_t n, const Integer *fac, double s);
};
struct SingleHermPasses {
    void (*passes)(double *x, std::size_t n, const Integer *fac);
    void (*scaled)(double *x, std::size_t n, const Integer *fac, double s);
};
// Decimation-in-frequency passes over real and imaginary parts, unscaled
// and scaled as above.
struct SingleComplexPasses {
    void (*passes)(double *x, double *y, std::size_t n, const Integer *fac);
    void (*scaled)(double *x, double *y, std::size_t n, const Integer *fac, double s);
};

}  // namespace zor::fft::single

namespace zor {
template <>
const fft::single::SingleRealPasses LevelRow<fft::single::SingleRealPasses, 0>::entries;
template <>
const fft::single::SingleRealPasses LevelRow<fft::single::SingleRealPasses, 1>::entries;
template <>
const fft::single::SingleRealPasses LevelRow<fft::single::SingleRealPasses, 2>::entries;
template <>
const fft::single::SingleHermPasses LevelRow<fft::single::SingleHermPasses, 0>::entries;
template <>
const fft::single::SingleHermPasses LevelRow<fft::single::SingleHermPasses, 1>::entries;
template <>
const fft::single::SingleHermPasses LevelRow<fft::single::SingleHermPasses, 2>::entries;
template <>
const fft::single::SingleComplexPasses LevelRow<fft::single::SingleComplexPasses, 0>::entries;
template <>
const fft::single::SingleComplexPasses LevelRow<fft::single::SingleComplexPasses, 1>::entries;
template <>
const fft::single::SingleComplexPasses LevelRow<fft::single::SingleComplexPasses, 2>::entries;
}  // namespace zor

namespace zor::fft::single {

// The passes of each level: SSE2 with two lanes, AVX2 with four, AVX-512
// with eight.
inline constexpr LevelTable<SingleRealPasses> kSingleRealPasses = {
    {&LevelRow<SingleRealPasses, 0>::entries, &LevelRow<SingleRealPasses, 1>::entries,
     &LevelRow<SingleRealPasses, 2>::entries}};
inline constexpr LevelTable<SingleHermPasses> kSingleHermPasses = {
    {&LevelRow<SingleHermPasses, 0>::entries, &LevelRow<SingleHermPasses, 1>::entries,
     &LevelRow<SingleHermPasses, 2>::entries}};
inline constexpr LevelTable<SingleComplexPasses> kSingleComplexPasses = {
    {&LevelRow<SingleComplexPasses, 0>::entries, &LevelRow<SingleComplexPasses, 1>::entries,
     &LevelRow<SingleComplexPasses, 2>::entries}};

// The level each processor runs when no level is forced, indexed by the
// widest level it supports. Four lanes where AVX2 exists: the eight-lane
// path is not chosen on its own, since with the short spans of most passes
// its lanes fall back to single butterflies, and it measured slower than
// four lanes at every length benchmarked. It stays available, and tested,
// when forced.
inline constexpr SimdLevel kSinglePreferred[] = {SimdLevel::sse2, SimdLevel::avx2, SimdLevel::avx2};

// The level to run now: the forced level (frame/isa.h) when one is forced,
// else the preferred level of this processor.
inline SimdLevel single_level() noexcept {
    return simd_level_forced() ? simd_level_in_use() : kSinglePreferred[static_cast<int>(simd_level_supported())];
}

// The row of a table of these passes to run now.
template <class Entries>
inline const Entries &single_passes(const LevelTable<Entries> &table) noexcept {
    return table.at(single_level());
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
inline const SingleComplexPasses &single_complex_passes(std::size_t n) noexcept {
    if (!simd_level_forced() && simd_level_supported() == SimdLevel::avx512 && n >= kSingleComplexWide)
        return kSingleComplexPasses.at(SimdLevel::avx512);
    return single_passes(kSingleComplexPasses);
}

}  // namespace zor::fft::single
