// Opens a translation unit that compiles one family of fast paths for one
// instruction-set level. Such a file
//   1. includes the standard headers its family needs (read before the
//      target switch, their inline functions keep the baseline target),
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

#if ZOR_ISA_LEVEL == 0
#define ZOR_ISA_NS isa_sse2
#define ZOR_ISA_WIDTH 2
#elif ZOR_ISA_LEVEL == 1
#pragma GCC target("avx2")
#define ZOR_ISA_NS isa_avx2
#define ZOR_ISA_WIDTH 4
#if !defined(__AVX2__)
#error "the AVX2 level is being compiled without AVX2"
#endif
#elif ZOR_ISA_LEVEL == 2
#pragma GCC target("avx512f")
#define ZOR_ISA_NS isa_avx512
#define ZOR_ISA_WIDTH 8
#if !defined(__AVX512F__)
#error "the AVX-512 level is being compiled without AVX-512F"
#endif
#else
#error "ZOR_ISA_LEVEL must be 0, 1 or 2"
#endif
