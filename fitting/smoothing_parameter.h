// Two decisions shared by the smoothing fits that add knots and then search
// for the smoothing parameter: how many knots the next addition takes, and
// the next p of the search for the root of f(p) = s.
#pragma once

#include <cstdint>

#include "zorvane/e02.h"
#include "zorvane/types.h"

namespace zor::fitting {

// Knots wanted for the next addition: one when none has been made yet;
// otherwise as many as the last addition's reduction of the residual sum
// says the excess needs (when that reduction is above delta), at least half
// and at most twice the last number, and at least one. Formed in 64 bits and
// doubles so that no count overflows, whatever last holds.
inline Integer knots_wanted(bool first, Integer last, double excess, double reduction,
                            double delta) noexcept {
    if (first) return 1;
    const std::int64_t twice = 2 * std::int64_t{last};
    double guess = static_cast<double>(twice);
    if (reduction > delta) {
        guess = static_cast<double>(last) * excess / reduction;
        if (!(guess <= static_cast<double>(twice))) guess = static_cast<double>(twice);
    }
    // Below 1 the guess does not matter (at least one knot is added); a
    // negative one, from a count a caller spoilt, must not reach the cast.
    if (!(guess > 0.0)) guess = 0.0;
    std::int64_t lower = static_cast<std::int64_t>(guess);
    if (lower < last / 2) lower = last / 2;
    if (lower < 1) lower = 1;
    std::int64_t want = twice < lower ? twice : lower;
    if (want > INT32_MAX) want = INT32_MAX;
    if (want < INT32_MIN) want = INT32_MIN;
    return static_cast<Integer>(want);
}

// The search for p with f(p) = s: (p1, f1) with f1 > 0 below the root and
// (p3, f3) with f3 < 0 above it (p3 < 0 standing for infinity), and the two
// flags that say whether each end has been confirmed.
struct ParameterBracket {
    double p1, f1, p3, f3;
    bool upper = false, lower = false;
};

// From the fit at p with excess f2 = f(p) - s, moves the bracket and sets
// the next p: a p whose excess shows it too large is divided by 25, one too
// small multiplied by 25 (each kept inside the bracket); otherwise the
// rational interpolation step. False when the values do not behave as the
// search needs (f2 outside (f3, f1)): the search has failed.
inline bool next_parameter(ParameterBracket &b, double &p, double f2, double delta) noexcept {
    const double p2 = p;
    if (!b.upper) {
        if (f2 - b.f3 <= delta) {
            b.p3 = p2;
            b.f3 = f2;
            p = p / 25.0;
            if (p <= b.p1) p = (9.0 * b.p1 + p2) / 10.0;
            return true;
        }
        if (f2 < 0.0) b.upper = true;
    }
    if (!b.lower) {
        if (b.f1 - f2 <= delta) {
            b.p1 = p2;
            b.f1 = f2;
            p = 25.0 * p;
            if (b.p3 >= 0.0 && p >= b.p3) p = (9.0 * b.p3 + p2) / 10.0;
            return true;
        }
        if (f2 > 0.0) b.lower = true;
    }
    if (f2 >= b.f1 || f2 <= b.f3) return false;
    p = e02bex(&b.p1, &b.f1, p2, f2, &b.p3, &b.f3);
    return true;
}

}  // namespace zor::fitting
