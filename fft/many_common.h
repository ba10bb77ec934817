// Shared pieces of the transforms of many sequences that do not depend on
// the instruction set: the factoriser and the table check, the checks of
// the documented routines, and the table of driver entry points per
// instruction-set level with the choice between them.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor {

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

namespace fftm {

// The engines of one instruction set; each transforms the m sequences of
// length n >= 2 of its documented driver (see fft/many_<kind>_passes.h).
struct ManyEngines {
    // Real transforms (c06fpx); w has room for m n doubles.
    void (*real)(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac, const double *trig,
                 double *w);
    // Hermitian transforms (c06fqx); w has room for m n doubles.
    void (*hermitian)(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac,
                      const double *trig, double *w);
    // Complex transforms of the sequences (x, y)[s ss + t es], es = 1 (rows)
    // or ss = 1 (columns); wr and wi have room for m n doubles each.
    void (*complex)(double *x, double *y, std::size_t m, std::size_t n, std::size_t ss, std::size_t es,
                    const Integer *fac, Integer nfac, const double *trig, double *wr, double *wi);
};

#define ZOR_FFT_MANY_LEVEL(ns)                                                                              \
    namespace ns {                                                                                          \
    void real_engine(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac,             \
                     const double *trig, double *w);                                                        \
    void hermitian_engine(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac,        \
                          const double *trig, double *w);                                                   \
    void complex_engine(double *x, double *y, std::size_t m, std::size_t n, std::size_t ss, std::size_t es, \
                        const Integer *fac, Integer nfac, const double *trig, double *wr, double *wi);      \
    }
ZOR_FFT_MANY_LEVEL(isa_sse2)
ZOR_FFT_MANY_LEVEL(isa_avx2)
ZOR_FFT_MANY_LEVEL(isa_avx512)
#undef ZOR_FFT_MANY_LEVEL

// The engines of each level, indexed by SimdLevel: vectors of 2 (SSE2), 4
// (AVX2) or 8 (AVX-512F) doubles, each defined in
// fft/many_<kind>_<level>.cpp. Every row gives the same bits.
inline constexpr ManyEngines kManyEngines[] = {
    {&isa_sse2::real_engine, &isa_sse2::hermitian_engine, &isa_sse2::complex_engine},
    {&isa_avx2::real_engine, &isa_avx2::hermitian_engine, &isa_avx2::complex_engine},
    {&isa_avx512::real_engine, &isa_avx512::hermitian_engine, &isa_avx512::complex_engine},
};

// The engines to run: those of the level in force (frame/isa.h). For the
// complex and real transforms the widest vectors are the fastest at every
// length measured, long ones included (blocks of 8 sequences of 65536
// values, far beyond the second-level cache, still beat blocks of 4), so no
// length lowers the level.
inline const ManyEngines &many_engines() noexcept {
    return kManyEngines[static_cast<int>(simd_level_in_use())];
}

// The Hermitian transforms are the exception: once the two regions of a
// block of 8 sequences (2 x 8 n doubles) fill the second-level cache of
// 2 MiB, blocks of 4 on AVX2 measure faster (by 8 to 26 % at the powers of
// two from 16384 to 131072), while below it blocks of 8 win (10 % at 8192,
// 22 % at 12274). Long lengths lower the level to AVX2.
inline constexpr std::size_t kHermitianWideBytes = std::size_t{2} << 20;
inline const ManyEngines &hermitian_engines(std::size_t n) noexcept {
    const int use = static_cast<int>(simd_level_in_use());
    const int cap = 2 * 8 * n * sizeof(double) < kHermitianWideBytes ? static_cast<int>(SimdLevel::avx512)
                                                                     : static_cast<int>(SimdLevel::avx2);
    return kManyEngines[use < cap ? use : cap];
}

}  // namespace fftm
}  // namespace zor
