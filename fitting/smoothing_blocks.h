// Pieces shared by the smoothing spline fits: the rotation of one row into
// an upper triangular band factor held column-ordered (band row kb the
// diagonal, band row kb-1 the first superdiagonal, ...; R(i, j), 1-based, at
// a[(kb + i - j)*lda + j - 1]).
#pragma once

#include <cstddef>

#include "zorvane/types.h"

namespace zor::fitting {

// Rotates the row h[0..len-1], which covers columns j0+1..j0+len (1-based),
// into the band factor a of bandwidth kb, with *yi riding against z. The
// row is used up: on return h holds what the rotations left (zeros in the
// columns the factor absorbed). len is at most kb + 1.
void rotate_row_into_band(double *a, std::ptrdiff_t lda, Integer kb, std::ptrdiff_t j0, double *h,
                          Integer len, double *yi, double *z) noexcept;

// Rotates the pivot h[0] into R(j, j) (1-based j) and the later elements
// h[1..len-1] against R(j, j+1..j+len-1), *yi against z[j-1].
void rotate_column(double *a, std::ptrdiff_t lda, Integer kb, std::ptrdiff_t j, double *h,
                   Integer len, double *yi, double *z) noexcept;

}  // namespace zor::fitting
