// The 25-point Clenshaw-Curtis rule's nodes and sampling, beside d01anx
// (clenshaw_curtis.cpp), which turns the 25 values into the Chebyshev
// coefficients of degree 12 and 24.
#pragma once

#include "zorvane/d01.h"

namespace zor::quadrature {

// cos(k pi/24), k = 1..11 (kCosines24[k - 1]), each the nearest double.
inline constexpr double kCosines24[11] = {
    0x1.fb9ea92ec689bp-1, 0x1.ee8dd4748bf15p-1, 0x1.d906bcf328d46p-1, 0x1.bb67ae8584caap-1,
    0x1.963268b572492p-1, 0x1.6a09e667f3bcdp-1, 0x1.37af93f9513eap-1, 0x1.0000000000000p-1,
    0x1.87de2a6aea963p-2, 0x1.0907dc1930690p-2, 0x1.0b5150f6da2d1p-3,
};

// fval[k] = f(centre + half cos(k pi/24)), k = 0..24, the two end values
// halved (0.5 * f), as d01anx expects them. f is called at centre + half,
// centre, centre - half, then at centre + u and centre - u with
// u = half * kCosines24[k - 1] for k = 1..11.
// Both helpers are always inlined, as the sampling was written in each rule.
template <class F>
[[gnu::always_inline]] inline void sample_25(F &&f, double centre, double half, double fval[25]) {
    fval[0] = 0.5 * f(centre + half);
    fval[12] = f(centre);
    fval[24] = 0.5 * f(centre - half);
    for (int k = 1; k <= 11; ++k) {
        const double u = half * kCosines24[k - 1];
        fval[k] = f(centre + u);
        fval[24 - k] = f(centre - u);
    }
}

// The Chebyshev coefficients of degree 12 and 24 of f on [centre - half,
// centre + half] (d01anx on the 25 values of sample_25); *fun_count grows
// by one per call of f.
[[gnu::always_inline]] inline void chebyshev_25(double (*f)(double x), double centre, double half,
                                                Integer *fun_count, double cheb12[13],
                                                double cheb24[25]) {
    auto counted = [f, fun_count](double x) {
        const double y = f(x);
        ++*fun_count;
        return y;
    };
    double fval[25];
    sample_25(counted, centre, half, fval);
    d01anx(kCosines24, fval, cheb12, cheb24);
}

}  // namespace zor::quadrature
