// Blocked form of the complex general product that keeps every result bit
// of the defined loops.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor {

using idx = std::ptrdiff_t;

// The general product after its quick return and its alpha = 0 step.
// Returns false, having touched nothing, when the call is better left to
// the plain loops; the caller then runs zgemm_plain.
bool zgemm_blocked(bool a_notrans, bool a_conj, bool b_notrans, bool b_conj, idx m, idx n, idx k,
                   Complex alpha, const Complex *a, idx tda, const Complex *b, idx tdb,
                   Complex beta, Complex *c, idx tdc) noexcept;

// The general product in its defined loops.
void zgemm_plain(bool a_notrans, bool a_conj, bool b_notrans, bool b_conj, idx m, idx n, idx k,
                 Complex alpha, const Complex *a, idx tda, const Complex *b, idx tdb,
                 Complex beta, Complex *c, idx tdc);

}  // namespace zor
