// Piecewise cubic data for the tests: abscissae with values and slopes.
#pragma once

#include <utility>
#include <vector>

#include "zorvane/types.h"

namespace fitting_test {

struct Curve {
    std::vector<double> x, f, d;
    Integer n() const { return static_cast<Integer>(x.size()); }
};

// p and its derivative dp sampled at x: a cubic p is every interval's
// Hermite cubic, also beyond the data.
template <class P, class DP>
Curve sampled(std::vector<double> x, P p, DP dp) {
    Curve c{std::move(x), {}, {}};
    for (double v : c.x) {
        c.f.push_back(p(v));
        c.d.push_back(dp(v));
    }
    return c;
}

}  // namespace fitting_test
