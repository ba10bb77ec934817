// Summation of the Chebyshev series and polynomials of the special functions.
// The order of operations is part of each function's definition: every
// routine names which form it uses.
#pragma once

#include <cstddef>

namespace zor::specfun {

// sum_{k=0}^{N} a[k] T_k(t) with the first term taken whole, by Clenshaw's
// recurrence: m = 2t, b_{N+1} = b_{N+2} = 0, b_k = m b_{k+1} - b_{k+2} + a_k
// for k = N down to 1, and the sum t b_1 - b_2 + a_0.
template <std::size_t N>
inline double chebyshev_whole(const double (&a)[N], double t) {
    const double m = t + t;
    double b1 = 0.0, b2 = 0.0;
    for (std::size_t k = N - 1; k >= 1; --k) {
        const double b0 = m * b1 - b2 + a[k];
        b2 = b1;
        b1 = b0;
    }
    return t * b1 - b2 + a[0];
}

// sum with the first term halved, by Clenshaw's recurrence with u = 2t:
// B_{N+1} = 0, B_N = c_N, B_k = u B_{k+1} - B_{k+2} + c_k for k = N-1 down
// to 0, and the sum (B_0 - B_2) / 2.
template <std::size_t N>
inline double chebyshev_halved(const double (&c)[N], double t) {
    const double u = t + t;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;  // B_k, B_{k+1}, B_{k+2}
    for (std::size_t k = N; k-- > 0;) {
        b2 = b1;
        b1 = b0;
        b0 = u * b1 - b2 + c[k];
    }
    return (b0 - b2) / 2.0;
}

// sum c[k] u^k by Horner's rule from the highest power down.
template <std::size_t N>
inline double horner(const double (&c)[N], double u) {
    double s = c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;) s = s * u + c[k];
    return s;
}

}  // namespace zor::specfun
