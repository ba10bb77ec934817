// The scaling steps of the reflector generators (f06frc, f06hrc), shared
// with the two-part reflections of the RQ factorisations, so that a wide
// matrix of subnormal elements, or one near DBL_MAX, is reduced as its tall
// transpose is. Normal columns take none of the extra steps and keep every
// bit.
#pragma once

#include "zorvane/types.h"

namespace zor {

// zeta = sqrt((|a| + beta) / beta) of a reflector; where the sum overflows
// (elements near DBL_MAX) every operand is halved first, exactly, so the
// quotient and its rounding are the same.
double reflector_zeta(double absa, double beta) noexcept;

// x := -x / (z beta) by the reciprocal, as long as z beta and its
// reciprocal are normal numbers; otherwise x is first scaled by the power of
// two that brings beta to [1, 2), then by the reciprocal of z beta scaled
// alike.
void scale_by_reflector(Integer n, double z, double beta, double x[], Integer incx) noexcept;

// The complex form of the first step: where z beta (zb) or its reciprocal
// leaves the normal range, x is scaled by the power of two 2^-k that brings
// beta to [1, 2), and k is returned; 0 otherwise (and for a NaN or infinite
// beta). The caller then divides by z beta 2^-k.
int reflector_exponent(Integer n, double zb, double beta, Complex x[], Integer incx) noexcept;

}  // namespace zor
