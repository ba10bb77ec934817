// A polynomial p(x) = sum c_k x^k and its integral from a to b, for the
// tests of the tabulated-data rule, which integrates cubics exactly.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace quad_test {

inline double poly(const std::vector<double> &c, double x) {
    double s = 0.0;
    for (std::size_t k = c.size(); k-- > 0;) s = s * x + c[k];
    return s;
}

inline double poly_integral(const std::vector<double> &c, double a, double b) {
    double s = 0.0;
    for (std::size_t k = 0; k < c.size(); ++k)
        s += c[k] * (std::pow(b, k + 1.0) - std::pow(a, k + 1.0)) / (k + 1.0);
    return s;
}

}  // namespace quad_test
