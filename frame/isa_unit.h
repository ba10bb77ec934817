// Opens a translation unit that compiles one family of fast paths for one
// instruction-set level. Such a file
//   1. includes the standard headers its family needs and the library
//      headers that other files include too (read before the target switch,
//      their inline functions keep the baseline target: a copy built for a
//      wider level must never be the one the linker keeps),
//   2. defines ZOR_ISA_LEVEL: 0 (SSE2, the x86-64 baseline), 1 (AVX2) or
//      2 (AVX-512F),
//   3. includes this header, which switches the rest of the file to that
//      target and names the level's namespace ZOR_ISA_NS (isa_sse2,
//      isa_avx2, isa_avx512) and vector width ZOR_ISA_WIDTH (doubles),
//   4. includes the family's body header, which defines its functions in
//      namespace zor::ZOR_ISA_NS, and defines the family's row of entry
//      points for this level (a LevelTable row, frame/isa.h).
// No level enables fused multiply-add: the build forbids contraction, so
// every level rounds as the baseline does.
#ifndef ZOR_ISA_LEVEL
#error "define ZOR_ISA_LEVEL (0 sse2, 1 avx2, 2 avx512) before including frame/isa_unit.h"
#endif
#ifdef ZOR_ISA_NS
#error "frame/isa_unit.h opens one level per translation unit"
#endif

// The file compiled for a level carries the level in its name
// (name_sse2.cpp, name_avx2.cpp, name_avx512.cpp), so that a file never
// fills one level's row with another level's code.
namespace zor::isa_detail {
constexpr bool file_is_for_level(const char *file, const char *suffix) {
    int nf = 0, ns = 0;
    while (file[nf] != '\0') ++nf;
    while (suffix[ns] != '\0') ++ns;
    if (nf < ns) return false;
    for (int i = 0; i < ns; ++i)
        if (file[nf - ns + i] != suffix[i]) return false;
    return true;
}
}  // namespace zor::isa_detail

#if ZOR_ISA_LEVEL == 0
#pragma GCC target("sse2")
#define ZOR_ISA_NS isa_sse2
#define ZOR_ISA_WIDTH 2
static_assert(zor::isa_detail::file_is_for_level(__BASE_FILE__, "_sse2.cpp"),
              "ZOR_ISA_LEVEL 0 belongs in a file named *_sse2.cpp");
#elif ZOR_ISA_LEVEL == 1
#pragma GCC target("avx2")
#define ZOR_ISA_NS isa_avx2
#define ZOR_ISA_WIDTH 4
static_assert(zor::isa_detail::file_is_for_level(__BASE_FILE__, "_avx2.cpp"),
              "ZOR_ISA_LEVEL 1 belongs in a file named *_avx2.cpp");
#elif ZOR_ISA_LEVEL == 2
#pragma GCC target("avx512f")
#define ZOR_ISA_NS isa_avx512
#define ZOR_ISA_WIDTH 8
static_assert(zor::isa_detail::file_is_for_level(__BASE_FILE__, "_avx512.cpp"),
              "ZOR_ISA_LEVEL 2 belongs in a file named *_avx512.cpp");
#else
#error "ZOR_ISA_LEVEL must be 0, 1 or 2"
#endif
