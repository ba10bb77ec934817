/*
 * Keeps the SIMD level in one atomic integer: the CPU is detected once, the first query stores the
 * result, and forcing or releasing overwrites it for later queries.
 */
#include "frame/isa.h"

namespace zor {

namespace {

SimdLevel detect() noexcept {
    __builtin_cpu_init();
    // Widest first, since a CPU with AVX-512F also reports AVX2.
    if (__builtin_cpu_supports("avx512f")) return SimdLevel::avx512;
    if (__builtin_cpu_supports("avx2")) return SimdLevel::avx2;
    return SimdLevel::sse2;
}

}  // namespace

namespace isa_detail {

int g_in_use = -1;
// 1 while a level forced by force_simd_level holds, else 0.
int g_forced = 0;

SimdLevel first_use() noexcept {
    int expected = -1;
    // Succeeds only from -1, so a level another thread forced meanwhile survives and the reload
    // returns it.
    __atomic_compare_exchange_n(&g_in_use, &expected, static_cast<int>(simd_level_supported()),
                                false, __ATOMIC_RELAXED, __ATOMIC_RELAXED);
    return static_cast<SimdLevel>(__atomic_load_n(&g_in_use, __ATOMIC_RELAXED));
}

}  // namespace isa_detail

SimdLevel simd_level_supported() noexcept {
    static const SimdLevel level = detect();
    return level;
}

SimdLevel force_simd_level(SimdLevel level) noexcept {
    const SimdLevel top = simd_level_supported();
    // The lower of the two: avx512 (2) requested where avx2 (1) is the top gives avx2.
    const SimdLevel use = static_cast<int>(level) < static_cast<int>(top) ? level : top;
    __atomic_store_n(&isa_detail::g_in_use, static_cast<int>(use), __ATOMIC_RELAXED);
    __atomic_store_n(&isa_detail::g_forced, 1, __ATOMIC_RELAXED);
    return use;
}

bool simd_level_forced() noexcept { return __atomic_load_n(&isa_detail::g_forced, __ATOMIC_RELAXED) != 0; }

void release_simd_level() noexcept {
    __atomic_store_n(&isa_detail::g_forced, 0, __ATOMIC_RELAXED);
    // Stores the detected level, not -1, so later queries skip first_use.
    __atomic_store_n(&isa_detail::g_in_use, static_cast<int>(simd_level_supported()), __ATOMIC_RELAXED);
}

}  // namespace zor
