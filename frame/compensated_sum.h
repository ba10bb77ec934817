// A sum carried with the rounding error of each addition (Neumaier's
// variant of compensated summation): the value is within about one
// rounding of the exact sum plus n^2 eps^2 times the sum of the magnitudes,
// whatever the order and the number of the terms, where a plain running sum
// can lose n eps of them.
#pragma once

#include <cmath>

namespace zor {

struct CompensatedSum {
    double sum = 0.0, carry = 0.0;

    void add(double v) noexcept {
        const double t = sum + v;
        if (std::fabs(sum) >= std::fabs(v))
            carry += (sum - t) + v;
        else
            carry += (v - t) + sum;
        sum = t;
    }
    // An infinite or NaN sum stands as it is: its carry is NaN (Inf - Inf).
    double value() const noexcept { return std::isfinite(sum) ? sum + carry : sum; }
};

}  // namespace zor
