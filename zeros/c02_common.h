// Code shared by the complex and the real polynomial zero finders.
#pragma once

#include <cmath>
#include <cstdint>

#include "frame/complex.h"
#include "zorvane/c02.h"
#include "zorvane/types.h"

namespace zor::c02 {

// x times 2^e for a 64-bit e (the body of c02agy); fm filled by c02agx.
double scale_pow2(double x, std::int64_t e, const Zor_FloatModel *fm) noexcept;

// The zeros of alpha w^2 + beta w + gamma with complex coefficients (the
// body of c02afx and c02agu). degenerate_im is the imaginary part given to
// zlarge when alpha vanishes: 0.0 in the complex zero finder, huge in the
// real one.
void complex_quadratic(Complex alpha, Complex beta, Complex gamma, Complex *zsmall, Complex *zlarge,
                       Integer *flag, Integer digits, Integer min_exp, Integer max_exp, double huge,
                       double degenerate_im, Zor_FloatModel *fm) noexcept;

// |Re w| + |Im w|.
inline double abs1(Complex w) noexcept { return std::fabs(w.re) + std::fabs(w.im); }

// The smaller of a and b (a when they compare equal or b is NaN).
inline double smaller(double a, double b) noexcept { return b < a ? b : a; }

// The preset of every zero: -1/(safe range * sqrt 2) in both parts.
double preset_value() noexcept;

// Raise the overflow (huge * huge) or underflow (tiny * tiny) exception on
// purpose; the products are discarded but must be formed.
void raise_overflow(double huge) noexcept;
void raise_underflow(double tiny) noexcept;

}  // namespace zor::c02
