// What the units of the bound minimisers share inside the library and do not
// export: the first trial step of a line search and the limit on the
// condition of the diagonal factor.
#pragma once

#include <cmath>
#include <cstddef>

#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace zor::optim {

// The first trial step: 1, or the step -2 |f - f_est| / g'p when f_est is
// set and that is at most 1 and the gap is at least eps; never above
// alpha_max. The rule of the conjugate-gradient minimiser's first step.
inline double initial_step(double f, double f_est, double gtp, double alpha_max) noexcept {
    return e04dgw(f, f_est, gtp, alpha_max);
}

// The largest ratio of the largest to the smallest diagonal element allowed
// with k free variables; 0 with none.
inline double cond_limit(Integer k) noexcept {
    return k == 0 ? 0.0 : 0.01 / (x02ajc() * std::sqrt(static_cast<double>(k)));
}

// Position (from 0) of L(r, c), both from 1 and r > c, in the packed strict
// lower triangle held by rows.
inline std::size_t packed_at(Integer r, Integer c) noexcept {
    const auto rr = static_cast<std::size_t>(r);
    return (rr - 1) * (rr - 2) / 2 + static_cast<std::size_t>(c) - 1;
}

// Live length of the packed triangle of order k: max(1, k(k - 1)/2).
inline std::size_t packed_length(Integer k) noexcept {
    const auto kk = static_cast<std::size_t>(k < 0 ? 0 : k);
    const std::size_t len = kk > 1 ? kk * (kk - 1) / 2 : 0;
    return len > 0 ? len : 1;
}

}  // namespace zor::optim
