#include "frame/isa.h"

namespace zor {

namespace {

SimdLevel detect() noexcept {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return SimdLevel::avx512;
    if (__builtin_cpu_supports("avx2")) return SimdLevel::avx2;
    return SimdLevel::sse2;
}

}  // namespace

namespace isa_detail {

std::atomic<int> g_in_use{-1};

SimdLevel first_use() noexcept {
    int expected = -1;
    g_in_use.compare_exchange_strong(expected, static_cast<int>(simd_level_supported()),
                                     std::memory_order_relaxed);
    return static_cast<SimdLevel>(g_in_use.load(std::memory_order_relaxed));
}

}  // namespace isa_detail

SimdLevel simd_level_supported() noexcept {
    static const SimdLevel level = detect();
    return level;
}

SimdLevel force_simd_level(SimdLevel level) noexcept {
    const SimdLevel top = simd_level_supported();
    const SimdLevel use = static_cast<int>(level) < static_cast<int>(top) ? level : top;
    isa_detail::g_in_use.store(static_cast<int>(use), std::memory_order_relaxed);
    return use;
}

}  // namespace zor
