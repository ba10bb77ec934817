// Internal entry points of the gamma and error functions for other routines
// of the library.
#pragma once

#include "zorvane/types.h"

namespace zor::specfun {

// erfc(x), the computation of the exported complementary error function.
double erfc_value(double x);

// Gamma(x) and ln Gamma(x), the computations of the exported routines
// without their reports: code receives the failure they would report
// (ZE_NOERROR on success) and the result is the value they would return.
double gamma_value(double x, Integer &code);
double log_gamma_value(double x, Integer &code);

// ln(1 + u) - u for u > -1, to 2.5 units of 2^-52 of its own size,
// without the cancellation of the two terms near u = 0.
double log1p_minus(double u);

}  // namespace zor::specfun
