// The order of the argument checks of the searching routine: the final flag
// before the stride.
#include <gtest/gtest.h>

#include "support/check_order.h"
#include "zorvane/m01.h"

namespace {

int compare_doubles(const void *a, const void *b) {
    const double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
    return (x > y) - (x < y);
}

TEST(CheckOrder, Search) {
    const std::vector<zor::test::RecordChecks> family = {
        {"m01fsc", 2,
         [](zor::test::BadArgs b, ZorError *f) {
             const double key = 1.0;
             const void *match = nullptr;
             m01fsc(&key, nullptr, 4, b[1] ? 0 : 8, compare_doubles, Zor_SortAscending, b[0] ? 7 : FALSE, &match, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
