// Where a strided vector starts: the start rule every kernel, vector or
// matrix, places its vectors by.
#pragma once

#include <cstddef>

#include "zorvane/types.h"

namespace zor {

// Start rule: the offset of element 0 of an n-vector (n >= 1) with stride
// inc, so that x is the lowest address the vector occupies (element k is at
// start_offset(n, inc) + k*inc): the last element in memory for a negative
// stride, the first otherwise. The one place every kernel, vector or
// matrix, places a strided vector.
inline std::ptrdiff_t start_offset(Integer n, Integer inc) noexcept {
    return inc < 0 ? static_cast<std::ptrdiff_t>(n - 1) * -static_cast<std::ptrdiff_t>(inc) : 0;
}

}  // namespace zor
