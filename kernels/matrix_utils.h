// Internal pieces of the real matrix utilities that other kernels and
// chapters build on.
#pragma once

#include "zorvane/types.h"

namespace zor {

// The interchanges of f06qkc with the 1-based row (left side) or column
// (right side) numbers given as Integers: with P = I(1)I(2)...I(n),
// b := P*b or P'*b (left, across k columns) or b*P or b*P' (right, across
// k rows). Does nothing for n < 1, k < 1 or a side or trans outside 0, 1.
void permute_matrix_by_index(Integer side, Integer trans, Integer n, const Integer perm[],
                             Integer k, double b[], Integer tdb) noexcept;

}  // namespace zor
