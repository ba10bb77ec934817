// The order of the argument checks of the special functions that check more
// than one argument: a before x in the incomplete gamma ratios.
#include <gtest/gtest.h>

#include "support/check_order.h"
#include "zorvane/s14.h"

namespace {

TEST(CheckOrder, SpecialFunctions) {
    const std::vector<zor::test::RecordChecks> family = {
        {"s14bac", 2,
         [](zor::test::BadArgs b, ZorError *f) {
             double p = 0.0, q = 0.0;
             s14bac(b[0] ? 0.0 : 1.0, b[1] ? -1.0 : 1.0, 1e-10, &p, &q, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
