// Tests that compare every instruction-set level with the baseline can only
// run the levels this processor has. Each test program that does so holds one
// test that is skipped, with the names of the levels left out, when some are
// missing, so that a run on a narrower processor says what it did not check.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame/isa.h"

namespace zor::test {

// The levels above the supported one, by name; empty when every level runs.
inline std::string missing_simd_levels() {
    static const char *const names[] = {"sse2", "avx2", "avx512"};
    std::string out;
    for (int l = static_cast<int>(simd_level_supported()) + 1; l < kSimdLevels; ++l) {
        if (!out.empty()) out += ", ";
        out += names[l];
    }
    return out;
}

}  // namespace zor::test

// One test per program: skipped, naming the levels not run, on a processor
// without them.
#define ZOR_TEST_EVERY_SIMD_LEVEL_AVAILABLE(Suite)                                              \
    TEST(Suite, EveryInstructionSetLevelRunsHere) {                                           \
        const std::string missing = zor::test::missing_simd_levels();                         \
        if (!missing.empty())                                                                 \
            GTEST_SKIP() << "not compared on this processor, which lacks them: " << missing; \
    }
