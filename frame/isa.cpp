#include "frame/isa.h"

#include <atomic>

namespace zor {

namespace {

SimdLevel detect() noexcept {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return SimdLevel::avx512;
    if (__builtin_cpu_supports("avx2")) return SimdLevel::avx2;
    return SimdLevel::sse2;
}

std::atomic<int> g_forced{-1};

}  // namespace

SimdLevel simd_level_supported() noexcept {
    static const SimdLevel level = detect();
    return level;
}

SimdLevel force_simd_level(SimdLevel level) noexcept {
    const SimdLevel top = simd_level_supported();
    const SimdLevel use = static_cast<int>(level) < static_cast<int>(top) ? level : top;
    g_forced.store(static_cast<int>(use), std::memory_order_relaxed);
    return use;
}

SimdLevel simd_level_in_use() noexcept {
    const int f = g_forced.load(std::memory_order_relaxed);
    return f < 0 ? simd_level_supported() : static_cast<SimdLevel>(f);
}

bool simd_level_forced() noexcept { return g_forced.load(std::memory_order_relaxed) >= 0; }

void release_simd_level() noexcept { g_forced.store(-1, std::memory_order_relaxed); }

}  // namespace zor
