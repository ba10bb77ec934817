// The order of the argument checks of the weighted and oscillatory
// integrators: the limits first, then the other arguments.
#include <gtest/gtest.h>

#include "support/check_order.h"
#include "zorvane/d01.h"

namespace {

using zor::test::BadArgs;
using zor::test::RecordChecks;

double one(double) { return 1.0; }

TEST(CheckOrder, WeightedIntegrators) {
    // Each entry pairs a routine with the number of flags its lambda reads; a set flag b[i] swaps
    // one good argument for a bad one.
    const std::vector<RecordChecks> family = {
        {"d01aqc", 3,
         [](BadArgs b, ZorError *f) {
             double r, e;
             // The flag b[1] moves c onto the lower limit and b[2] moves the upper limit onto c,
             // so with both set the limits and c all equal -1.
             const double c = b[1] ? -1.0 : 0.5;
             d01aqc(one, -1.0, b[2] ? c : 2.0, c, 0.0, 1e-6, b[0] ? 0 : 10, &r, &e, nullptr, f);
         }},
        {"d01apc", 5,
         [](BadArgs b, ZorError *f) {
             double r, e;
             d01apc(one, 0.0, b[3] ? -1.0 : 1.0, b[1] ? -1.0 : 0.0, b[2] ? -2.0 : 0.0, b[4] ? 7 : 0, 0.0,
                    1e-6, b[0] ? 1 : 10, &r, &e, nullptr, f);
         }},
        {"d01anc", 2,
         [](BadArgs b, ZorError *f) {
             double r, e;
             d01anc(one, 0.0, 1.0, 3.0, b[1] ? 2 : 0, 0.0, 1e-6, b[0] ? 0 : 10, &r, &e, nullptr, f);
         }},
        {"d01asc", 3,
         [](BadArgs b, ZorError *f) {
             double r, e;
             // Flags are numbered apart from argument position: here b[2] comes first in the call
             // and b[0] last.
             d01asc(one, 0.0, 1.0, b[2] ? 2 : 0, b[1] ? 2 : 10, b[0] ? 0 : 10, 1e-6, &r, &e, nullptr, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
