// Shared pieces of the scattered-data interpolant: the core of the Shepard
// nodal fits, which the set-up runs with an error record of its own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "zorvane/types.h"

namespace zor::fitting {

// The exponent of the power of two nearest to v (a mantissa of sqrt(2) and
// above rounds up), for finite v > 0; 0 otherwise. Scaling v by 2^k adds k.
inline int nearest_power(double v) noexcept {
    if (!(v > 0.0) || !std::isfinite(v)) return 0;
    const int e = std::ilogb(v);
    return std::scalbn(v, -e) >= 1.4142135623730951 ? e + 1 : e;
}

// The extent of v[0..m-1], m >= 1: the exponent of the power of two
// nearest to its range (formed from halves where the range itself would
// overflow); 0 for a range of 0.
inline int range_power(std::size_t m, const double v[]) noexcept {
    const auto [lo, hi] = std::minmax_element(v, v + m);
    const double span = *hi - *lo;
    if (std::isfinite(span)) return nearest_power(span);
    return nearest_power(*hi / 2 - *lo / 2) + 1;
}

// Data whose scale (a gradient's, a radius's) lies within 2^kUnitBand of 1
// either way count as near unit scale: their fits take the data as they
// stand.
constexpr int kUnitBand = 4;

// The nodal functions of the modified Shepard method (see e01sez). Each
// least-squares solve gets fail; with a record passed, the fits stop at the
// first solve that leaves a non-zero code there, and false is returned.
bool shepard_nodal_fits(Integer m, const double x[], const double y[], const double f[], double rnq,
                        double coef[], Integer *lmin, double a[], double b[], ZorError *fail) noexcept;

}  // namespace zor::fitting
