// Bisection search of a sorted strided vector (m01fsc).
#include <cstdint>

#include "frame/sort_checks.h"
#include "frame/report.h"
#include "zorvane/m01.h"

// Finds a key in a sorted strided vector by comparing it with both end elements and then bisecting
// between them. With repeated elements, final picks the last equal one when TRUE and the first
// when FALSE. When nothing equals the key the result is FALSE and match still points at a
// neighbour: the last element sorting before the key for final TRUE, the first sorting after it
// for FALSE, or null where none exists.
extern "C" ZOR_API Zor_Boolean m01fsc(const void *key, const void *data, uint32_t n, Integer stride,
                                      Zor_CompareFn compare, Zor_SortOrder order, Zor_Boolean final,
                                      const void **match, ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01fsc";
    zor::clear_code(fail);
    *match = nullptr;
    if (!check_order(order, fail, name)) return FALSE;
    if (final != FALSE && final != TRUE) {
        zor::report(fail, name, ZE_BAD_PARAM, "final");
        return FALSE;
    }
    if (!check_count(n, fail, name)) return FALSE;
    if (stride == 0) {
        zor::report(fail, name, ZE_INT_ARG_EQ, "stride", "0", "stride", stride);
        return FALSE;
    }
    // Keeps the largest byte offset, (n - 1) * |stride|, below 2^31; n = 1000 allows strides up to
    // 2147483.
    const std::uint32_t m = 2147483647u / (n > 1 ? n : 1u);
    if (abs_stride(stride) > static_cast<std::int64_t>(m)) {
        char bound[32];
        zor::format_text(bound, sizeof bound, "%d", static_cast<Integer>(m));
        zor::report(fail, name, ZE_INT_ARG_GT, "|stride|", bound, "stride", stride);
        return FALSE;
    }
    // Must precede hi = n - 1, which would wrap for n = 0; match stays null.
    if (n == 0) return FALSE;

    const bool last_wanted = final == TRUE;
    const bool ascending = order == Zor_SortAscending;
    // The key sorts before / after an element that compare(key, element) = c.
    auto key_before = [&](Integer c) { return ascending ? c < 0 : c > 0; };
    auto key_after = [&](Integer c) { return ascending ? c > 0 : c < 0; };
    const Strided<const unsigned char> v{static_cast<const unsigned char *>(data), stride};

    std::uint32_t lo = 0, hi = n - 1;
    bool lo_match = false, hi_match = false;

    const Integer c_first = compare(key, v.at(lo));
    if (c_first == 0) {
        if (!last_wanted) {
            *match = v.at(lo);
            zor::report_success(fail, name);
            return TRUE;
        }
        lo_match = true;
    } else if (key_before(c_first)) {
        *match = last_wanted ? nullptr : v.at(lo);
        return FALSE;
    }

    // A single element is compared only once, and one of the end tests then returns before the
    // bisection.
    const Integer c_last = n == 1 ? c_first : compare(key, v.at(hi));
    if (c_last == 0) {
        if (last_wanted) {
            *match = v.at(hi);
            zor::report_success(fail, name);
            return TRUE;
        }
        hi_match = true;
    } else if (key_after(c_last)) {
        *match = last_wanted ? v.at(hi) : nullptr;
        return FALSE;
    }

    // The element at lo never sorts after the key and the one at hi never before it. An equal
    // middle element moves lo when the last match is wanted, otherwise hi. For 1 3 3 3 7 and key
    // 3, lo goes 0, 2, 3 for the last match; hi goes 4, 2, 1 for the first.
    for (;;) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi) break;
        const Integer c = compare(key, v.at(mid));
        if (c == 0) {
            if (last_wanted) {
                lo = mid;
                lo_match = true;
            } else {
                hi = mid;
                hi_match = true;
            }
        } else if (key_after(c)) {
            lo = mid;
            lo_match = false;
        } else {
            hi = mid;
            hi_match = false;
        }
    }

    const bool found = lo_match || hi_match;
    if (last_wanted) {
        *match = (hi_match && !lo_match) ? v.at(hi) : v.at(lo);
    } else {
        *match = (lo_match && !hi_match) ? v.at(lo) : v.at(hi);
    }
    if (found) zor::report_success(fail, name);
    return found ? TRUE : FALSE;
}
