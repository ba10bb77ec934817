// Strip forms of the complex triangular solve and product, both sides, that
// keep every result bit of their defined loops.
#pragma once

#include <cstddef>

#include "zorvane/types.h"

namespace zor {

using idx = std::ptrdiff_t;

// The left-side solve op(A) X = alpha B after its quick return and its
// alpha = 0 step, in column strips (kernels/complex_solve_tiles.h). Returns
// false, having touched nothing, when the call is better left to the plain
// loops (narrow or short B, or a transposed triangle too large to copy) or
// its scratch space cannot be had.
bool ztrsm_left_strips(bool upper, bool notrans, bool conj, bool nonunit, idx m, idx n,
                       Complex alpha, const Complex *a, idx tda, Complex *b, idx tdb) noexcept;

// The right-side solve X op(A) = alpha B, op(A) transposed or conjugate
// transposed, in strips of rows of B: each row of X is the solution of a
// left-side solve with B's row as its right-hand side, the columns of B in
// the place of the left solve's rows. Returns false as the left solve does.
bool ztrsm_right_trans_strips(bool upper, bool conj, bool nonunit, idx m, idx n, Complex alpha,
                              const Complex *a, idx tda, Complex *b, idx tdb) noexcept;

// The right-side solve X A = alpha B, A untransposed, in strips of rows of
// B: each element takes the terms of the columns solved before it in their
// order, skipping, lane by lane, a column whose element was zero when its
// turn came. Returns false as the left solve does.
bool ztrsm_right_notrans_strips(bool upper, bool nonunit, idx m, idx n, Complex alpha,
                                const Complex *a, idx tda, Complex *b, idx tdb) noexcept;

// The left-side product B := alpha op(A) B after its quick return and its
// alpha = 0 step, in column strips; returns false, having touched nothing,
// as the solve does (its multipliers are copied whatever the transposition).
bool ztrmm_left_strips(bool upper, bool notrans, bool conj, bool nonunit, idx m, idx n,
                       Complex alpha, const Complex *a, idx tda, Complex *b, idx tdb) noexcept;

// The right-side product B := alpha B op(A), op(A) transposed or conjugate
// transposed, in strips of rows of B (each element's inner product over a
// row of A); returns false as the left product does.
bool ztrmm_right_trans_strips(bool upper, bool conj, bool nonunit, idx m, idx n, Complex alpha,
                              const Complex *a, idx tda, Complex *b, idx tdb) noexcept;

// The right-side product B := alpha B A, A untransposed, in strips of rows
// of B: each element takes its own column's step and then the terms of the
// other columns in the order they pass them on, skipping, lane by lane, a
// column whose element is zero. Returns false as the left product does.
bool ztrmm_right_notrans_strips(bool upper, bool nonunit, idx m, idx n, Complex alpha,
                                const Complex *a, idx tda, Complex *b, idx tdb) noexcept;

}  // namespace zor
