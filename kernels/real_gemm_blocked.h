// Blocked forms of the real matrix-matrix kernels that keep every result bit
// of the defined loops.
//
// Each element of the result is a chain of additions over l in the order the
// kernel defines; the blocked forms compute many independent chains together
// (register tiles vectorised across columns, operands packed for the caches)
// and never reorder, merge or fuse the terms of one chain, nor change which
// terms a zero multiplier skips.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "kernels/gemm_frame.h"

namespace zor {

using idx = std::ptrdiff_t;

// The general product after its quick returns and its alpha = 0 and k = 0
// steps (alpha != 0, k >= 1, m, n >= 1). Returns false, having touched
// nothing, when the call is better left to the plain loops (small sizes) or
// the packing space cannot be had; the caller then runs gemm_plain.
bool gemm_blocked(bool a_notrans, bool b_notrans, idx m, idx n, idx k, double alpha,
                  const double *a, idx tda, const double *b, idx tdb, double beta, double *c,
                  idx tdc) noexcept;

// The general product in its defined loops.
void gemm_plain(bool a_notrans, bool b_notrans, idx m, idx n, idx k, double alpha,
                const double *a, idx tda, const double *b, idx tdb, double beta, double *c,
                idx tdc);

// The left-side triangular solve after its quick return and alpha = 0 step.
// Returns false, having touched nothing, when the plain loops are to run.
bool trsm_left_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                       const double *a, idx tda, double *b, idx tdb) noexcept;

// The updates of the right-side solve by blocks of columns, over an m x n
// block of C, with Q packed beforehand, once for all blocks: the rows of B
// in micro-panels of trsm_packed_rows() rows (the level's tile rows; the
// last micro-panel padded with zeros, skipped), micro-panel h holding for
// every term t < ldq its rows' values at q[(h*ldq + t)*mr + r] and skip
// flags at skip[(h*ldq + t)*mr + r]; P(l,j) = p[l*prs + j*pcs].
//   skip null (the transposed orders): C(i,j) := C(i,j)*beta (also when
//       beta is 1), then C(i,j) - Q(i,l)*P(l,j), Q's element the first
//       operand of each product, nothing skipped;
//   with flags (the untransposed orders): C(i,j) := C(i,j)*beta unless beta
//       is 1, then C(i,j) - P(l,j)*Q(i,l), P's element first, the term
//       skipped where its flag is set;
// for l = 0 .. k-1 in that order. The plan (trsm_right_update_plan, made for
// at least these m, n and k) sizes the packing space w, taken with the
// level's tile rows (kRealGemmTiles.in_use().mr).
GemmPlan trsm_right_update_plan(idx m, idx n, idx k);
int trsm_packed_rows();
void trsm_right_update_packed(const GemmPlan &pl, GemmPackSpace &w, idx m, idx n, idx k,
                              const double *q, const unsigned char *skip, idx ldq,
                              const double *p, idx prs, idx pcs, double beta, double *c,
                              idx ldc);

// The left-side solve in its defined loops over the rows at positions
// [r0, r1) of its row order.
void trsm_left_plain(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                     const double *a, idx tda, double *b, idx tdb, idx r0, idx r1);

}  // namespace zor
