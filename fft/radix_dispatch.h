// The one radix dispatcher of the transforms: every driver (one sequence and
// many, real, Hermitian and complex) turns the factor of a pass into the
// compile-time radix of its kernel here.
#pragma once

#include <cstddef>
#include <type_traits>

namespace zor::fft {

// Calls run(std::integral_constant<int, R>{}) for the radix R of the list
// that equals f and returns true; returns false, calling nothing, when f is
// none of them (the caller then runs its general pass). The lists are short,
// so the comparisons cost what a switch does.
template <int... R, class Run>
[[gnu::always_inline]] inline bool with_radix(std::size_t f, Run &&run) {
    return ((f == static_cast<std::size_t>(R) ? (run(std::integral_constant<int, R>{}), true) : false) || ...);
}

}  // namespace zor::fft
