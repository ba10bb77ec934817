// Finite checks of the parts of the state-space matrices the routines read:
// a NaN or infinite element read by a reflection spreads over every element
// it touches, so the steps and reductions refuse it before anything is
// written.
#pragma once

#include <cmath>
#include <cstdint>

#include "zorvane/types.h"

namespace zor::statespace {

// Every element (i, j) of the rows x cols matrix m (row stride td) with
// -below <= j - i <= above is finite: below = rows and above = cols for the
// whole matrix, above = 0 for a lower triangle (or trapezoid), below = 0
// for an upper one.
inline bool band_finite(const double *m, Integer rows, Integer cols, Integer td, std::int64_t below,
                        std::int64_t above) noexcept {
    for (Integer i = 0; i < rows; ++i) {
        const std::int64_t lo = i - below > 0 ? i - below : 0;
        const std::int64_t hi = i + above < cols - 1 ? i + above : cols - 1;
        for (std::int64_t j = lo; j <= hi; ++j)
            if (!std::isfinite(m[std::int64_t{i} * td + j])) return false;
    }
    return true;
}

// Every element of the rows x cols matrix m (row stride td) is finite.
inline bool all_finite(const double *m, Integer rows, Integer cols, Integer td) noexcept {
    return band_finite(m, rows, cols, td, rows, cols);
}

}  // namespace zor::statespace
