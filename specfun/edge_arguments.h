// Arguments at the edges of the special functions' ranges.
//
// A NaN argument: the one rule every routine of s01 to s21 applies first,
// before any range test or reduction. The routine returns NaN at once and
// the call counts as a success: the code is cleared and success reported
// through the record when one is passed, exactly as the routine reports its
// ordinary results. A NaN passes and fails no range test, so no argument
// message could describe it, and the reductions would convert it to an
// integer or iterate on it for nothing. The NaN returned is the sum of the
// arguments: a quiet NaN which, on x86-64, carries the payload of the first
// NaN argument.
#pragma once

#include <cmath>

#include "frame/report.h"
#include "specfun/constants.h"

namespace zor::specfun {

// True when any of the arguments is NaN.
template <class... D>
inline bool any_nan(D... args) noexcept {
    return (std::isnan(args) || ...);
}

// The result of a routine without an error record for a NaN argument: nan
// (quieted).
inline double nan_argument(double nan) noexcept { return nan + nan; }

// The result of a routine with an error record for a NaN argument: clears
// the code, reports success under routine, and returns nan (quieted).
inline double nan_argument(ZorError *fail, const char *routine, double nan) noexcept {
    clear_code(fail);
    report_success(fail, routine);
    return nan + nan;
}

// ln(x/2) for x > 0. Where x/2 is exact, its logarithm (the form the
// small-argument Bessel functions are defined with); where it underflows
// (subnormal x with its last bit set, down to 0 at the smallest), ln x - ln 2.
inline double log_half(double x) noexcept {
    const double h = 0.5 * x;
    return h + h == x ? std::log(h) : std::log(x) - kLn2;
}

}  // namespace zor::specfun
