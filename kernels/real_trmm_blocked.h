// Blocked forms of the real triangular product, bit for bit the defined
// loops.
//
// A on the left, B := alpha*op(A)*B: row i of the result starts as row i
// of B times t = A(i,i)*alpha (alpha for a unit diagonal; no product when t
// is 1) and then takes, for l ascending over the rows the triangle pairs
// with i, the term B(l,:)*(e*alpha) with e = op(A)(i,l), skipped when e
// compares equal to 0. The rows l are those the loops have not yet
// overwritten, so every term reads B as it came in. A on the right: see
// trmm_right_trans_blocked and trmm_right_notrans_blocked. The blocked
// forms run these chains through the register tiles of the general product,
// each chain keeping its terms in their order.
#pragma once

#include <cstddef>

namespace zor {

using idx = std::ptrdiff_t;

// Row i of B gets the terms of rows l in [l0, l1) in ascending order:
// B(i,:) := B(l,:)*(e*alpha) + B(i,:) with e = op(A)(i,l), the step skipped
// when e compares equal to 0. Row i lies outside [l0, l1).
void trmm_left_terms(bool notrans, idx n, double alpha, const double *a, idx tda, double *b,
                     idx tdb, idx i, idx l0, idx l1);

// The left-side triangular product after its quick return and alpha = 0
// step. Returns false, having touched nothing, when the plain loops are to
// run (small sizes, or the space for copies and packing cannot be had).
bool trmm_left_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                       const double *a, idx tda, double *b, idx tdb) noexcept;

// The right-side product with op(A) = A' after its quick return and alpha = 0
// step: element (i,j) of the result is (s + chain)*alpha, where s is B(i,j)
// times A(j,j) on the left (B(i,j) for a unit diagonal) and the chain adds
// B(i,l)*A(j,l), nothing skipped, for l ascending over l > j (upper) or
// l < j, B as it came in. Returns false, having touched nothing, when the
// plain loops are to run.
bool trmm_right_trans_blocked(bool upper, bool nonunit, idx m, idx n, double alpha,
                              const double *a, idx tda, double *b, idx tdb) noexcept;

// The right-side product with op(A) = A after its quick return and alpha = 0
// step: element (i,l) of the result starts, when B(i,l) is not 0, as
// A(l,l)*(B(i,l)*alpha) (B(i,l)*alpha for a unit diagonal) and otherwise as
// B(i,l), then takes A(j,l)*(B(i,j)*alpha) for j descending from l-1
// (upper) or ascending from l+1 (lower), skipped where B(i,j) is 0, B as it
// came in. Returns false, having touched nothing, when the plain loops are
// to run.
bool trmm_right_notrans_blocked(bool upper, bool nonunit, idx m, idx n, double alpha,
                                const double *a, idx tda, double *b, idx tdb) noexcept;

}  // namespace zor
