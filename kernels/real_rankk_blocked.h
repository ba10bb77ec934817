// Blocked form of the untransposed real rank-k and rank-2k updates, bit for
// bit their defined loops.
//
// Element (i,j) of the triangle sums from +0.0 over l ascending:
//   rank k:   s = A(j,l)*A(i,l) + s, then C(i,j) = s*alpha when beta is 0
//             (C unread), else C(i,j)*beta + s*alpha;
//   rank 2k:  s1 = B(j,l)*A(i,l) + s1 and s2 = B(i,l)*A(j,l) + s2, then
//             s2*alpha + s1*alpha when beta is 0, else
//             (C(i,j)*beta + s2*alpha) + s1*alpha.
// The element loops and the blocked form both close an element through the
// functions below.
#pragma once

#include <cstddef>

namespace zor {

using idx = std::ptrdiff_t;

inline double close_syrk_real(double s, double alpha, double beta, double cij) {
    return beta == 0.0 ? s * alpha : cij * beta + s * alpha;
}
inline double close_syr2k_real(double s1, double s2, double alpha, double beta, double cij) {
    return beta == 0.0 ? s2 * alpha + s1 * alpha : (cij * beta + s2 * alpha) + s1 * alpha;
}

// The untransposed update of the upper (or lower) triangle of the order-n C
// with k >= 1 terms, after its quick returns and its alpha = 0 step; b null
// for rank k. Returns false, having touched nothing, when the plain loops
// are to run (small orders, or packing space refused).
bool rankk_inner_blocked(bool upper, idx n, idx k, double alpha, const double *a, idx tda,
                         const double *b, idx tdb, double beta, double *c, idx tdc) noexcept;

}  // namespace zor
