// The order of the argument checks of the sorting, ranking and searching
// routines: the order option first (then the final flag of the search), the
// count, then the element size and the stride.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/check_order.h"
#include "zorvane/m01.h"

namespace {

using zor::test::BadArgs;
using zor::test::RecordChecks;

int compare_doubles(const void *a, const void *b) {
    const double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
    return (x > y) - (x < y);
}

constexpr uint32_t kTooMany = 0xffffffffu;  // above the largest count
constexpr Integer kHugeStride = 2147483647; // above every stride bound for n = 4

TEST(CheckOrder, SortRankSearch) {
    const std::vector<RecordChecks> family = {
        {"m01cac", 2,
         [](BadArgs b, ZorError *f) { m01cac(nullptr, b[1] ? 0u : 4u, b[0] ? 7 : Zor_SortAscending, f); }},
        {"m01csc", 4,
         [](BadArgs b, ZorError *f) {
             m01csc(nullptr, b[1] ? kTooMany : 4u, b[2] ? 0u : 8u, b[3] ? kHugeStride : 8, compare_doubles,
                    b[0] ? 7 : Zor_SortDescending, f);
         }},
        {"m01ctc", 4,
         [](BadArgs b, ZorError *f) {
             m01ctc(nullptr, b[1] ? kTooMany : 4u, b[2] ? 0u : 8u, b[3] ? kHugeStride : 8, compare_doubles,
                    b[0] ? 7 : Zor_SortAscending, f);
         }},
        {"m01dsc", 3,
         [](BadArgs b, ZorError *f) {
             m01dsc(nullptr, b[1] ? kTooMany : 4u, b[2] ? 0 : 8, compare_doubles, b[0] ? 7 : Zor_SortAscending,
                    nullptr, f);
         }},
        {"m01esc", 3,
         [](BadArgs b, ZorError *f) {
             m01esc(nullptr, b[0] ? kTooMany : 4u, b[1] ? 0u : 8u, b[2] ? kHugeStride : 8, nullptr, f);
         }},
        {"m01fsc", 4,
         [](BadArgs b, ZorError *f) {
             const double key = 1.0;
             const void *match = nullptr;
             m01fsc(&key, nullptr, b[2] ? kTooMany : 4u, b[3] ? 0 : 8, compare_doubles,
                    b[0] ? 7 : Zor_SortAscending, b[1] ? 7 : FALSE, &match, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
