// Shared pieces of the transforms of many sequences that do not depend on
// the instruction set: the factoriser and the table check, the checks of
// the documented routines, and the tables of engines per instruction-set
// level (frame/isa.h) with the choice between their rows.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor::fft {

// Entries every caller provides for a factor list: more than any 32-bit
// length needs.
inline constexpr int kMaxManyFactors = 30;

// Splits n (n >= 1) into the factor list of the transforms of many
// sequences: the 6s, the 4s, at most one 2, the 3s, the 5s, then the primes
// of 7 and more in increasing order. n = 1 gives the single factor 1.
void c06_factorise(Integer n, Integer *nfac, Integer fac[]);

// True when trig carries the two sentinels of a table made for length n. A
// null table was never made for any length.
inline bool trig_matches(const double trig[], Integer n) noexcept {
    if (trig == nullptr) return false;
    const double dn = static_cast<double>(n);
    const std::size_t len = static_cast<std::size_t>(n);
    return trig[len - 1] == dn && trig[2 * len - 1] == dn;
}

// The checks of c06fpc, c06fqc and c06frc: m < 1 and n < 1 are each
// reported (both when both fail); only when both pass, the table is checked
// against n (a null table fails). True when all passed. These routines do
// not clear the caller's code at entry: every return with a record passed
// ends in a report, success included.
bool many_checks(ZorError *fail, const char *name, Integer m, Integer n, const double trig[]);

// The same checks for c06gqc and c06gsc, which take no table: m and n only.
bool many_checks(ZorError *fail, const char *name, Integer m, Integer n);

// A driver of real or Hermitian transforms of many sequences.
using ManyDriver = void (*)(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
                            const double trig[], Integer *status);

// Factorises n and runs driver on x; reports an allocation failure or success
// under name.
void run_many_driver(ManyDriver driver, ZorError *fail, const char *name, Integer m, Integer n, double x[],
                     const double trig[]);

namespace many {

// The engines of the three kinds, one family each; each engine transforms
// the m sequences of length n >= 2 of its documented driver (see
// fft/many_<kind>_passes.h).
// Real transforms (c06fpx); w has room for m n doubles.
struct ManyRealEngine {
    void (*run)(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac, const double *trig,
                double *w);
};
// Hermitian transforms (c06fqx); w has room for m n doubles.
struct ManyHermitianEngine {
    void (*run)(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac, const double *trig,
                double *w);
};
// Complex transforms of the sequences (x, y)[s ss + t es], es = 1 (rows) or
// ss = 1 (columns); wr and wi have room for m n doubles each.
struct ManyComplexEngine {
    void (*run)(double *x, double *y, std::size_t m, std::size_t n, std::size_t ss, std::size_t es,
                const Integer *fac, Integer nfac, const double *trig, double *wr, double *wi);
};

}  // namespace many
}  // namespace zor::fft

namespace zor {
template <>
const fft::many::ManyRealEngine LevelRow<fft::many::ManyRealEngine, 0>::entries;
template <>
const fft::many::ManyRealEngine LevelRow<fft::many::ManyRealEngine, 1>::entries;
template <>
const fft::many::ManyRealEngine LevelRow<fft::many::ManyRealEngine, 2>::entries;
template <>
const fft::many::ManyHermitianEngine LevelRow<fft::many::ManyHermitianEngine, 0>::entries;
template <>
const fft::many::ManyHermitianEngine LevelRow<fft::many::ManyHermitianEngine, 1>::entries;
template <>
const fft::many::ManyHermitianEngine LevelRow<fft::many::ManyHermitianEngine, 2>::entries;
template <>
const fft::many::ManyComplexEngine LevelRow<fft::many::ManyComplexEngine, 0>::entries;
template <>
const fft::many::ManyComplexEngine LevelRow<fft::many::ManyComplexEngine, 1>::entries;
template <>
const fft::many::ManyComplexEngine LevelRow<fft::many::ManyComplexEngine, 2>::entries;
}  // namespace zor

namespace zor::fft::many {

// The engines of each level: vectors of 2 (SSE2), 4 (AVX2) or 8 (AVX-512F)
// doubles, each row defined in fft/many_<kind>_<level>.cpp. Every row gives
// the same bits. For the complex and real transforms the widest vectors are
// the fastest at every length measured, long ones included (blocks of 8
// sequences of 65536 values, far beyond the second-level cache, still beat
// blocks of 4), so they run the level in force (kManyRealEngine.in_use())
// at every length.
inline constexpr LevelTable<ManyRealEngine> kManyRealEngine = {
    {&LevelRow<ManyRealEngine, 0>::entries, &LevelRow<ManyRealEngine, 1>::entries,
     &LevelRow<ManyRealEngine, 2>::entries}};
inline constexpr LevelTable<ManyHermitianEngine> kManyHermitianEngine = {
    {&LevelRow<ManyHermitianEngine, 0>::entries, &LevelRow<ManyHermitianEngine, 1>::entries,
     &LevelRow<ManyHermitianEngine, 2>::entries}};
inline constexpr LevelTable<ManyComplexEngine> kManyComplexEngine = {
    {&LevelRow<ManyComplexEngine, 0>::entries, &LevelRow<ManyComplexEngine, 1>::entries,
     &LevelRow<ManyComplexEngine, 2>::entries}};

// The Hermitian transforms are the exception: once the two regions of a
// block of 8 sequences (2 x 8 n doubles) fill the second-level cache of
// 2 MiB, blocks of 4 on AVX2 measure faster (by 8 to 26 % at the powers of
// two from 16384 to 131072), while below it blocks of 8 win (10 % at 8192,
// 22 % at 12274). Long lengths lower the level to AVX2.
inline constexpr std::size_t kHermitianWideBytes = std::size_t{2} << 20;
inline const ManyHermitianEngine &hermitian_engine(std::size_t n) noexcept {
    const SimdLevel use = simd_level_in_use();
    if (use == SimdLevel::avx512 && 2 * 8 * n * sizeof(double) >= kHermitianWideBytes)
        return kManyHermitianEngine.at(SimdLevel::avx2);
    return kManyHermitianEngine.at(use);
}

}  // namespace zor::fft::many
