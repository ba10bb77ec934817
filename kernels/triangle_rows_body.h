// Backward rotation sequences from the right on blocks of triangle rows for
// the level that frame/isa_unit.h opened; included only by
// kernels/triangle_rows_*.cpp, one file per level. Defines that level's row
// of kernels/triangle_rows.h.
//
// Going down the sequence, rotation k leaves column k+1 final and passes
// its new column k on to rotation k-1: that running column of the block
// stays in a register. The other columns are met once each, W at a time: a
// W by W tile of the block is loaded row by row and turned around so that
// each vector holds a column, the W rotations it spans go through it, each
// writing the column it leaves final into the slot of the column it read,
// and the tile, now one column further right, goes back row by row.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/triangle_rows_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/lane_transpose.h"
#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "kernels/triangle_rows.h"

namespace zor::ZOR_ISA_NS {
namespace {

using std::ptrdiff_t;
constexpr int W = ZOR_ISA_WIDTH;
using V = VecOf<W>::type;

// Rotation (c, s) on the column x it meets and the running column run: the
// column it leaves final goes to out, the new running column to run.
ZOR_INLINE void step(double c, double s, V &run, V x, V &out) {
    if (c == 1.0 && s == 0.0) {
        out = run;
        run = x;
        return;
    }
    const V cv = splat(c), sv = splat(s);
    const V xp = add_first(mul_first(run, sv), mul_first(x, cv));
    out = mul_first(run, cv) - mul_first(x, sv);
    run = xp;
}

void right(double *a, ptrdiff_t td, Integer k2, Integer klo, const double *c, const double *s) {
    alignas(64) double col[W];
    for (int r = 0; r < W; ++r) col[r] = a[r * td + (k2 - 1)];
    V run;
    load(run, col);
    Integer k = k2 - 1;
    // Whole tiles: rotations k down to lo = k-W+1 read columns lo .. k and
    // leave columns lo+1 .. k+1 final.
    for (; k - W + 1 >= klo; k -= W) {
        const Integer lo = k - W + 1;
        V v[W];
#pragma GCC unroll 8
        for (int r = 0; r < W; ++r) load(v[r], a + r * td + (lo - 1));
        transpose(v);
#pragma GCC unroll 8
        for (int j = W - 1; j >= 0; --j) step(c[lo + j - 1], s[lo + j - 1], run, v[j], v[j]);
        transpose(v);
#pragma GCC unroll 8
        for (int r = 0; r < W; ++r) store(a + r * td + lo, v[r]);
    }
    // The rotations left over, one column at a time.
    for (; k >= klo; --k) {
        for (int r = 0; r < W; ++r) col[r] = a[r * td + (k - 1)];
        V x, out;
        load(x, col);
        step(c[k - 1], s[k - 1], run, x, out);
        store(col, out);
        for (int r = 0; r < W; ++r) a[r * td + k] = col[r];
    }
    store(col, run);
    for (int r = 0; r < W; ++r) a[r * td + (klo - 1)] = col[r];
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const TriangleRows LevelRow<TriangleRows, ZOR_ISA_LEVEL>::entries = {ZOR_ISA_WIDTH,
                                                                   ZOR_ISA_NS::right};

}  // namespace zor
