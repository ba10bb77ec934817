// The instruction-set seam: the processor is detected once here, and every
// fast path of the library (blocked kernels, vector loops, transforms) asks
// this one place which level to run. Every level gives the same result bits;
// tests and benchmarks force a narrower level to compare the paths.
//
// A family of fast paths keeps its choice as data: a LevelTable of entry
// points, one row per level, each row filled by a translation unit that
// compiles the family's one source for that level (see frame/isa_unit.h).
#pragma once

namespace zor {

// The instruction sets the fast paths exist for, widest last.
enum class SimdLevel { sse2 = 0, avx2 = 1, avx512 = 2 };
inline constexpr int kSimdLevels = 3;

// The widest level this CPU runs (detected once).
SimdLevel simd_level_supported() noexcept;
// Forces the level every fast path uses; a level above the supported one
// is lowered to it. Returns the level now in force.
SimdLevel force_simd_level(SimdLevel level) noexcept;

namespace isa_detail {
// The level in force, -1 until the first use; read and written atomically
// (the compiler's atomic built-ins keep <atomic> out of every includer).
// Hidden: the library's own symbol, read without a detour through the GOT.
extern int g_in_use __attribute__((visibility("hidden")));
SimdLevel first_use() noexcept;
}  // namespace isa_detail

// True while a level forced by force_simd_level holds. A family whose own
// choice on this processor is narrower than the widest level (the transforms
// of one sequence prefer AVX2 to AVX-512) runs the forced level only then.
bool simd_level_forced() noexcept;
// Ends a forced level: every family returns to its own choice.
void release_simd_level() noexcept;

// The level in force: the supported one unless a narrower one was forced.
// Inline, as the short vector loops ask it on every call.
inline SimdLevel simd_level_in_use() noexcept {
    const int v = __atomic_load_n(&isa_detail::g_in_use, __ATOMIC_RELAXED);
    return __builtin_expect(v >= 0, 1) ? static_cast<SimdLevel>(v) : isa_detail::first_use();
}

// A family's entry points for every level: row[l] holds the functions
// compiled for level l. A family not built for some level points that row
// at the entries of a narrower level, so every level can still be forced.
template <class Entries>
struct LevelTable {
    const Entries *row[kSimdLevels];
    // A switch rather than an index: for a table known at compile time the
    // rows' addresses are constants, which spares the short vector loops a
    // dependent load on every call.
    const Entries &at(SimdLevel level) const noexcept {
        switch (level) {
            case SimdLevel::sse2: return *row[0];
            case SimdLevel::avx2: return *row[1];
            default: return *row[2];
        }
    }
    const Entries &in_use() const noexcept { return at(simd_level_in_use()); }
};

// The row of entry points of family Entries compiled for one level. The
// translation unit that compiles the family for Level defines
//   template <> const Entries LevelRow<Entries, Level>::entries = {...};
// and the family's header declares each row it uses (the same line without
// the initializer) before building its LevelTable.
template <class Entries, int Level>
struct LevelRow {
    static const Entries entries;
};

}  // namespace zor
