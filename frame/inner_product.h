// The inner product accumulated in double length, for the library's own
// use (x03aac is its exported form).
#pragma once

#include "zorvane/types.h"

namespace zor {

// init + sum of a[i*stepa] b[i*stepb], every product formed exactly and
// summed with its rounding error: the result is the normalised pair
// (result_hi, result_lo), about twice the working precision.
void dot_double_length(const double *a, const double *b, Integer n, Integer stepa, Integer stepb,
                       double init_hi, double init_lo, double *result_hi, double *result_lo) noexcept;

}  // namespace zor
