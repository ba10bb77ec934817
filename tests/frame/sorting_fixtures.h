// Shared fixtures of the m01 tests: records with a key and a tag, their
// comparisons, and a call that captures what a routine reported.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "support/capture.h"
#include "support/outcome.h"
#include "zorvane/m01.h"

namespace m01_test {

// A record sorted by key; the tag tells equal keys apart.
struct Rec {
    int32_t key;
    int32_t tag;
};

inline Integer compare_rec(const void *a, const void *b) {
    Rec x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return (x.key > y.key) - (x.key < y.key);
}

inline Integer compare_double(const void *a, const void *b) {
    double x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return (x > y) - (x < y);
}

inline Integer compare_int(const void *a, const void *b) {
    int32_t x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return (x > y) - (x < y);
}

using zor::test::Outcome;
using zor::test::run;

}  // namespace m01_test
