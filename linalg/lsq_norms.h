// Two norms of the least-squares family (defined in lsq_norms.cpp) that
// are not exported: the exact ||R^-1||_F behind its condition number, and
// the strided Euclidean norm the QZ eigenvectors (qz.cpp) are normalised
// with.
#pragma once

#include <cstddef>

#include "zorvane/types.h"

namespace zor::linalg {

// ||R^-1||_F of the n x n upper triangular R (trailing dimension tdr >= n),
// formed exactly one column of R^-1 at a time by back-substitution into w
// (n doubles). Returns 1/x02amc() when a quotient of a back-substitution
// would overflow (then *ind holds 283) or when its workspace cannot be had
// (then *ind holds 51). The caller clears *ind; it is written only on
// failure.
double tri_inverse_norm_estimate(Integer n, const double r[], Integer tdr, double w[],
                                 Integer *ind) noexcept;

// The Euclidean norm of the n elements x[0], x[stride], ... with the same
// arithmetic, in the same order and with the same cap at 1/x02amc() as the
// contiguous norm f04jgw.
double strided_norm(Integer n, const double x[], std::ptrdiff_t stride) noexcept;

}  // namespace zor::linalg
