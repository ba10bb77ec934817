// Blocked form of the transposed real rank-2k update, bit for bit its
// defined loops.
//
// Element (i,j) of the triangle starts as C(i,j)*beta (0 when beta is 0, C
// unread; C(i,j) when beta is 1) and then takes, for l ascending, the term
// (B(l,j)*(A(l,i)*alpha) + A(l,j)*(B(l,i)*alpha)) + c, skipped when A(l,i)
// and B(l,i) both compare equal to 0. Every element depends on A, B and
// itself alone, so the blocked form computes them in any order of pieces,
// each chain through the pair form of the register tiles.
#pragma once

#include <cstddef>

namespace zor {

using idx = std::ptrdiff_t;

// The transposed update of the upper (or lower) triangle of the order-n C
// with k >= 1 terms, after its quick returns and its alpha = 0 step.
// Returns false, having touched nothing, when the plain loops are to run
// (small orders).
bool syr2k_trans_blocked(bool upper, idx n, idx k, double alpha, const double *a, idx tda,
                         const double *b, idx tdb, double beta, double *c, idx tdc) noexcept;

}  // namespace zor
