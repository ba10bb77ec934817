// The order of the argument checks of the transforms: options first, then
// the number of sequences m, then their length n. The many-sequence real,
// Hermitian and complex transforms and the two-dimensional one test m and n
// independently and report both when both fail, n last.
#include <gtest/gtest.h>

#include "support/check_order.h"
#include "zorvane/c06.h"

namespace {

using zor::test::BadArgs;
using zor::test::RecordChecks;

constexpr double *nul = nullptr;

TEST(CheckOrder, Transforms) {
    const std::vector<RecordChecks> family = {
        {"c06ekc", 2, [](BadArgs b, ZorError *f) { c06ekc(b[0] ? 7 : Zor_Convolution, b[1] ? 1 : 8, nul, nul, f); }},
        {"c06fpc", 2, [](BadArgs b, ZorError *f) { c06fpc(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, nul, f); }, true},
        {"c06fqc", 2, [](BadArgs b, ZorError *f) { c06fqc(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, nul, f); }, true},
        {"c06frc", 2, [](BadArgs b, ZorError *f) { c06frc(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, nul, nul, f); }, true},
        {"c06fuc", 2, [](BadArgs b, ZorError *f) { c06fuc(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, nul, nul, nul, f); }, true},
        {"c06gqc", 2, [](BadArgs b, ZorError *f) { c06gqc(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, f); }, true},
        {"c06gsc", 2, [](BadArgs b, ZorError *f) { c06gsc(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, nul, nul, f); }, true},
        {"c06hac", 2, [](BadArgs b, ZorError *f) { c06hac(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, nul, f); }},
        {"c06hbc", 2, [](BadArgs b, ZorError *f) { c06hbc(b[0] ? 0 : 2, b[1] ? 0 : 8, nul, nul, f); }},
        {"c06hcc", 3,
         [](BadArgs b, ZorError *f) { c06hcc(b[0] ? 7 : Zor_ForwardTransform, b[1] ? 0 : 2, b[2] ? 0 : 8, nul, nul, f); }},
        {"c06hdc", 3,
         [](BadArgs b, ZorError *f) { c06hdc(b[0] ? 7 : Zor_BackwardTransform, b[1] ? 0 : 2, b[2] ? 0 : 8, nul, nul, f); }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
