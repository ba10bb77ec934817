// The running worst of a set of error measures, as tests compare it with a
// tolerance. std::max(w, e) keeps w when e is a NaN (the comparison is
// false) and std::fmax ignores a NaN altogether, so a NaN result would drop
// out of the maximum and the test would pass. Here a NaN in either argument
// gives +Inf, the worst error there is, which then stays: it fails
// `err <= tol`, `err < tol` and `!(err > tol)` alike.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

namespace zor::test {

// The larger of a and b, or +Inf when either is a NaN. The type is the
// running value's, so `w = zor::test::worst(w, e)` keeps w's precision.
template <std::floating_point T>
constexpr T worst(T a, std::type_identity_t<T> b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<T>::infinity();
    return a < b ? b : a;
}

}  // namespace zor::test
