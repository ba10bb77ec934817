// Shared pieces of the m01 sorting, ranking and searching routines: the
// argument checks they have in common and the addressing of strided vectors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/report.h"
#include "zorvane/m01.h"
#include "zorvane/types.h"

namespace zor {

// The largest count: 2^29 - 1, the largest count of doubles whose byte size
// fits in 32 bits.
inline constexpr std::uint32_t kMaxSortCount = 536870911u;

// The tag of an entry not yet placed by the inversion and the reordering.
inline constexpr std::uint32_t kUnplacedTag = 0x80000000u;

// |stride| without the overflow of negating INT_MIN.
inline std::int64_t abs_stride(Integer stride) noexcept {
    return stride < 0 ? -static_cast<std::int64_t>(stride) : static_cast<std::int64_t>(stride);
}

// 4294967295 / max(n, 1): the bound on sizes and strides for n elements.
inline std::uint32_t size_bound(std::uint32_t n) noexcept { return 4294967295u / (n > 1 ? n : 1u); }

inline bool order_ok(Integer order) noexcept {
    return order == Zor_SortAscending || order == Zor_SortDescending;
}

// Reports ZE_BAD_PARAM naming order when it is neither value; true when it
// is valid.
inline bool check_order(Integer order, ZorError *fail, const char *name) noexcept {
    if (order_ok(order)) return true;
    report(fail, name, ZE_BAD_PARAM, "order");
    return false;
}

// Reports ZE_INT_ARG_GT when n exceeds the largest count; a count meant as
// negative is printed as the signed number.
inline bool check_count(std::uint32_t n, ZorError *fail, const char *name) noexcept {
    if (n <= kMaxSortCount) return true;
    char bound[32];
    format_text(bound, sizeof bound, "%d", static_cast<Integer>(kMaxSortCount));
    report(fail, name, ZE_INT_ARG_GT, "n", bound, "n", static_cast<Integer>(n));
    return false;
}

// The checks of size and stride for routines that move elements: size >= 1,
// size <= m, |stride| >= size, |stride| <= m with m = 4294967295 / max(n, 1).
// Reports the first failure; true when all pass.
inline bool check_size_stride(std::uint32_t n, std::uint32_t size, Integer stride, ZorError *fail,
                              const char *name) noexcept {
    const std::uint32_t m = size_bound(n);
    const std::int64_t abs = abs_stride(stride);
    char bound[32];
    if (size == 0) {
        report(fail, name, ZE_INT_ARG_LT, "size", "1", "size", size);
        return false;
    }
    if (size > m) {
        format_text(bound, sizeof bound, "%d", static_cast<Integer>(m));
        report(fail, name, ZE_INT_ARG_GT, "size", bound, "size", size);
        return false;
    }
    if (abs < static_cast<std::int64_t>(size)) {
        report(fail, name, ZE_2_INT_ARG_LT, "|stride|", abs, "size", size, "|stride|", "size");
        return false;
    }
    if (abs > static_cast<std::int64_t>(m)) {
        format_text(bound, sizeof bound, "%d", static_cast<Integer>(m));
        report(fail, name, ZE_INT_ARG_GT, "|stride|", bound, "stride", stride);
        return false;
    }
    return true;
}

// A strided vector seen as element 0, 1, 2 ... at base + i * step bytes; the
// offset is formed in 64 bits.
template <class Byte>
struct Strided {
    Byte *base;
    std::ptrdiff_t step;
    Byte *at(std::size_t i) const noexcept { return base + static_cast<std::ptrdiff_t>(i) * step; }
};

}  // namespace zor
