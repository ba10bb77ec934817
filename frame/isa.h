// The instruction-set seam: the processor is detected once here, and every
// fast path of the library (blocked kernels, transforms) asks this one place
// which level to run. Every level gives the same result bits; tests and
// benchmarks force a narrower level to compare the paths.
#pragma once

namespace zor {

// The instruction sets the tile routines exist for, widest last.
enum class SimdLevel { sse2 = 0, avx2 = 1, avx512 = 2 };

// The widest level this CPU runs (detected once).
SimdLevel simd_level_supported() noexcept;
// Forces the level the blocked kernels use; a level above the supported one
// is lowered to it. Returns the level now in force.
SimdLevel force_simd_level(SimdLevel level) noexcept;
// The level in force: the supported one unless a narrower one was forced.
SimdLevel simd_level_in_use() noexcept;
// True while a level forced by force_simd_level holds. A family whose own
// choice on this processor is narrower than the widest level (the transforms
// of one sequence prefer AVX2 to AVX-512) runs the forced level only then.
bool simd_level_forced() noexcept;
// Ends a forced level: every family returns to its own choice.
void release_simd_level() noexcept;

}  // namespace zor
