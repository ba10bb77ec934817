// Internal entry points of the gamma and error functions for other routines
// of the library.
#pragma once

namespace zor::specfun {

// erfc(x), the computation of the exported complementary error function.
double erfc_value(double x);

}  // namespace zor::specfun
