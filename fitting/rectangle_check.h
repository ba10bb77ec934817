// The check that scattered points lie in the rectangle of a bicubic spline,
// shared by the evaluators at points.
#pragma once

#include "zorvane/types.h"

namespace zor::fitting {

// Reports ZE_POINT_OUTSIDE_RECT under name for the first point outside
// [lamda[3], lamda[nx-4]] x [mu[3], mu[ny-4]] (a NaN is outside) and
// returns false; returns true when all m points lie inside.
bool points_in_rectangle(ZorError *fail, const char *name, Integer m, const double *x, const double *y,
                         const Zor_2dSpline *spline) noexcept;

}  // namespace zor::fitting
