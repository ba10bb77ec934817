// The private exchange step of the balancing of a real general matrix.
#pragma once

#include "zorvane/types.h"

namespace zor::linalg {

// Records j as the interchange of position m (scale[m-1] := j) and, when
// j != m, exchanges columns j and m over rows 1..last and rows j and m over
// columns first..n. Rows and columns are numbered from 1. The ranges leave
// out only elements that are zero when the balancing calls it, so the step
// is a full symmetric permutation there.
void balance_exchange(Integer m, double a[], Integer tda, double scale[], Integer last,
                      Integer first, Integer n, Integer j) noexcept;

}  // namespace zor::linalg
