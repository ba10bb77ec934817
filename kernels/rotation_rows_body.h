// Right-side rotation sequences on blocks of rows for the level that
// frame/isa_unit.h opened; included only by kernels/rotation_rows_*.cpp, one
// file per level. Defines that level's row of kernels/rotation_rows.h.
//
// A step of the sequence, rotation k in its plane (p, q) of a row, is
//   x_p := c*x_p + s*x_q,   x_q := x_q*c - x_p*s
// with the old x_p, x_q on the right, and a rotation (1, 0) is skipped; the
// products and the sum are formed with the operands in the order written
// (where both operands are NaN the result is the first one's, as in the plain
// row loop's compiled code).
//
// Each of the three pivots carries one column through the sequence while
// every other column of the range is met once, in sequence order: the
// variable pivot passes its running column on (rotation k leaves column k,
// forward, or k+1, backward, final), the top and bottom pivots keep theirs
// (column k1 or k2, final when the sequence ends). The running column of a
// block of rows stays in registers; the other columns are read from the tile
// and written back in one pass. The sequence runs in chunks of kChunk steps,
// each on a tile of the at most kChunk + 1 columns that its steps reach, so
// the tile stays in the first-level cache however long the sequence is.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/rotation_rows_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/lane_transpose.h"
#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "kernels/rotation_rows.h"
#include "zorvane/f06.h"

namespace zor::ZOR_ISA_NS {
namespace {

using std::ptrdiff_t;
constexpr int W = ZOR_ISA_WIDTH;
using V = VecOf<W>::type;

// Steps per chunk, and vectors of rows per block (rows = kBlockVectors * W).
constexpr ptrdiff_t kChunk = 64;
constexpr int kBlockVectors = 4;

// Blocks of rows laid across the lanes of a tile and back: tile_in and
// tile_out of frame/lane_transpose.h.

// The rotated pair (x, y) := (c*x + s*y, c*y - s*x) with the operand order
// of the plain loop it replaces: for real elements (c x) + (s y) and
// (y c) - (x s); for the parts of complex ones (y s) + (x c) and
// (y c) - (x s).
template <int E>
ZOR_INLINE void rotate(V cv, V sv, V x, V y, V &xp, V &yp) {
    if constexpr (E == 1)
        xp = add_first(mul_first(cv, x), mul_first(sv, y));
    else
        xp = add_first(mul_first(y, sv), mul_first(x, cv));
    yp = mul_first(y, cv) - mul_first(x, sv);
}

// The sequence on one block of NV*W/E rows (td doubles apart). Variable:
// the running column moves (variable pivot); RunIsX: the running column is
// the rotation's first column p (variable forward, top) rather than its
// second q (variable backward, bottom).
template <int NV, int E, bool Variable, bool RunIsX>
void block(double *a, ptrdiff_t td, const RightSequence &q, double *tile) {
    constexpr int R = NV * W;
    const Integer k1 = q.k1, k2 = q.k2, count = k2 - k1;
    // The running column (0-based) and where it ends.
    const ptrdiff_t run0 = (RunIsX ? k1 : k2) - 1;
    const ptrdiff_t run1 = Variable ? (RunIsX ? k2 : k1) - 1 : run0;
    V r[NV];
    {
        alignas(64) double col[R];
        for (int i = 0; i < R / E; ++i)
            for (int e = 0; e < E; ++e) col[i * E + e] = a[i * td + E * run0 + e];
#pragma GCC unroll 8
        for (int g = 0; g < NV; ++g) load(r[g], col + g * W);
    }
    for (Integer t0 = 0; t0 < count; t0 += static_cast<Integer>(kChunk)) {
        const Integer t1 = t0 + static_cast<Integer>(kChunk) < count
                               ? t0 + static_cast<Integer>(kChunk)
                               : count;
        // Rotations kmin .. kmax reach columns kmin .. kmax+1 (1-based).
        const Integer kmin = q.forward ? k1 + t0 : k2 - t1;
        const Integer kmax = q.forward ? k1 + t1 - 1 : k2 - 1 - t0;
        const ptrdiff_t lo = kmin - 1, nu = kmax - kmin + 2;
        tile_in<NV, E>(a, td, lo, nu, tile);
        for (Integer t = t0; t < t1; ++t) {
            const Integer k = q.forward ? k1 + t : k2 - 1 - t;
            // The column met (o) and, for the variable pivot, the one the
            // running column leaves final (w), as tile offsets.
            const ptrdiff_t o = (RunIsX ? k : k - 1) - lo;
            const ptrdiff_t w = (RunIsX ? k - 1 : k) - lo;
            double *to = tile + o * R;
            const double ck = q.c[k - 1], sk = q.s[k - 1];
            if (ck == 1.0 && sk == 0.0) {
                if constexpr (Variable) {
                    double *tw = tile + w * R;
#pragma GCC unroll 8
                    for (int g = 0; g < NV; ++g) {
                        V v;
                        load(v, to + g * W);
                        store(tw + g * W, r[g]);
                        r[g] = v;
                    }
                }
                continue;
            }
            const V cv = splat(ck), sv = splat(sk);
#pragma GCC unroll 8
            for (int g = 0; g < NV; ++g) {
                V v, xp, yp;
                load(v, to + g * W);
                rotate<E>(cv, sv, RunIsX ? r[g] : v, RunIsX ? v : r[g], xp, yp);
                if constexpr (Variable) {
                    store(tile + w * R + g * W, RunIsX ? xp : yp);
                    r[g] = RunIsX ? yp : xp;
                } else {
                    store(to + g * W, RunIsX ? yp : xp);
                    r[g] = RunIsX ? xp : yp;
                }
            }
        }
        tile_out<NV, E>(a, td, lo, nu, tile);
    }
    alignas(64) double col[R];
#pragma GCC unroll 8
    for (int g = 0; g < NV; ++g) store(col + g * W, r[g]);
    for (int i = 0; i < R / E; ++i)
        for (int e = 0; e < E; ++e) a[i * td + E * run1 + e] = col[i * E + e];
}

template <int NV, int E>
void block_of(double *a, ptrdiff_t td, const RightSequence &q, double *tile) {
    if (q.pivot == Zor_VariablePivot) {
        if (q.forward)
            block<NV, E, true, true>(a, td, q, tile);
        else
            block<NV, E, true, false>(a, td, q, tile);
    } else if (q.pivot == Zor_TopPivot) {
        block<NV, E, false, true>(a, td, q, tile);
    } else {
        block<NV, E, false, false>(a, td, q, tile);
    }
}

// The leading rows of a (elements of E doubles, rows tda elements apart)
// in blocks of kBlockVectors vectors of rows, then of one vector.
template <int E>
ptrdiff_t rows_of(double *a, Integer tda, ptrdiff_t m, const RightSequence &q) {
    if (q.pivot != Zor_VariablePivot && q.pivot != Zor_TopPivot && q.pivot != Zor_BottomPivot)
        return 0;
    if (q.k2 <= q.k1) return 0;
    alignas(64) double tile[(kChunk + 1) * kBlockVectors * W];
    const ptrdiff_t td = static_cast<ptrdiff_t>(tda) * E;
    constexpr ptrdiff_t big = kBlockVectors * W / E, one = W / E;
    ptrdiff_t i = 0;
    for (; i + big <= m; i += big) block_of<kBlockVectors, E>(a + i * td, td, q, tile);
    for (; i + one <= m; i += one) block_of<1, E>(a + i * td, td, q, tile);
    return i;
}

ptrdiff_t right(double *a, Integer tda, ptrdiff_t m, const RightSequence &q) {
    return rows_of<1>(a, tda, m, q);
}
ptrdiff_t complex_right(Complex *a, Integer tda, ptrdiff_t m, const RightSequence &q) {
    return rows_of<2>(&a->re, tda, m, q);
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const RotationRows LevelRow<RotationRows, ZOR_ISA_LEVEL>::entries = {ZOR_ISA_NS::right,
                                                                   ZOR_ISA_NS::complex_right};

}  // namespace zor
