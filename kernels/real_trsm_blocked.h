// Triangular solves by panels, bit for bit the defined loops: the left side
// in the orders that take the nearest solved rows first (upper
// untransposed, lower transposed; the plain loops are trsm_left_plain in
// kernels/real_gemm_blocked.h), and the right side in every order (its
// plain loops are in f06yjc), those that take the farthest columns first by
// blocks of columns whose earlier terms run through the register tiles.
#pragma once

#include <cstddef>

namespace zor {

using idx = std::ptrdiff_t;

// The solve after its quick return and alpha = 0 step, for the two
// nearest-first orders (upper == notrans). Returns false, having touched
// nothing, when the plain loops are to run: another order, sizes too small
// to gain, or scratch space refused.
bool trsm_left_nearest_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n,
                               double alpha, const double *a, idx tda, double *b,
                               idx tdb) noexcept;

// The same with its blocking given: rows solved per slab (>= 1) and vectors
// per column panel (1 .. kTrsmPanelMaxVectors); no size threshold. For tests
// that cross every edge with small operands.
bool trsm_left_nearest_blocked_sized(bool upper, bool notrans, bool nonunit, idx m, idx n,
                                     double alpha, const double *a, idx tda, double *b, idx tdb,
                                     idx slab_rows, int panel_vectors) noexcept;

// The right-side solve X*op(A) = alpha*B after its quick return and
// alpha = 0 step, every order. Returns false, having touched nothing, when
// the plain loops are to run: sizes too small to gain, an order too large
// for its packed triangle, or scratch space refused.
bool trsm_right_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                        const double *a, idx tda, double *b, idx tdb) noexcept;

// The same with the vectors per panel given (1 .. kTrsmPanelMaxVectors) and
// no size threshold, for tests.
bool trsm_right_blocked_sized(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                              const double *a, idx tda, double *b, idx tdb,
                              int panel_vectors) noexcept;

// The transposed lower order of the right-side solve by blocks of `block`
// columns (>= 1), panels of panel_vectors vectors (1 ..
// kTrsmPanelMaxVectors), row_chunk rows of B at a time (0: as many as the
// kept scratch space holds), no size threshold (trsm_right_blocked takes
// it from order 128). Returns false, having touched nothing, when scratch
// space is refused.
bool trsm_right_far_blocked_sized(bool nonunit, idx m, idx n, double alpha, const double *a,
                                  idx tda, double *b, idx tdb, idx block, int panel_vectors,
                                  idx row_chunk) noexcept;

// The untransposed orders of the right-side solve likewise (from order 128
// in trsm_right_blocked).
bool trsm_right_notrans_blocked_sized(bool upper, bool nonunit, idx m, idx n, double alpha,
                                      const double *a, idx tda, double *b, idx tdb, idx block,
                                      int panel_vectors, idx row_chunk) noexcept;

// The right-side solve in its defined loops (kernels/real_matmul.cpp).
void trsm_right_plain(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                      const double *a, idx tda, double *b, idx tdb);

}  // namespace zor
