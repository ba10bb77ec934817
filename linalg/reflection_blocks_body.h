// The reflection blocks of linalg/reflection_blocks.h for the level that
// frame/isa_unit.h opened; included only by linalg/reflection_blocks_*.cpp,
// one file per level. Defines that level's row of entry points.
#pragma once

#ifndef ZOR_ISA_NS
#error "linalg/reflection_blocks_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "linalg/reflection_blocks.h"

namespace zor::ZOR_ISA_NS {
namespace {

using linalg::idx;
using linalg::Reflection;

// Products and sums through mul_first and add_first (frame/pinned_ops.h):
// where both operands are NaN the result is the first's, as in the compiled
// code of f06pac and f06pmc (the element times the multiplier, then that
// product plus the sum; w times the multiplier, then that product plus the
// element).

// A constant the compiler cannot see: x*1 and x*(-1) stay products (folded,
// x*(-1) would become -x, which turns a NaN's sign).
ZOR_INLINE double opaque(double x) {
    __asm__("" : "+x"(x));
    return x;
}

// w := the sums of reflection f over the NV vectors of columns at c.
template <int W, int NV, class V>
ZOR_INLINE void reflection_sums(const Reflection &f, const double *c, idx ldc, double one, V (&w)[NV]) {
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) w[v] = splat<V>(0.0);
    const double *row = c + f.first * ldc;
    for (idx r = 0; r < f.len; ++r, row += ldc) {
        const double ur = f.u[r * f.inc];
        if (ur == 0.0) continue;
        const V s = splat<V>(mul_first(ur, one));
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            V x;
            load(x, row + v * W);
            w[v] = add_first(mul_first(x, s), w[v]);
        }
    }
}

// The group of reflections on NV vectors of W columns starting at c. One
// sweep over the rows applies reflection t with its sums w and, from each
// row as soon as it is final for t, forms the sums of reflection t+1, in
// the same ascending order of rows as a sweep of its own would.
template <int W, int NV, class V>
ZOR_INLINE void reflect_columns(const Reflection *refl, idx count, double *c, idx ldc) {
    const double one = opaque(1.0), minus_one = opaque(-1.0);
    V w[NV], next[NV];
    reflection_sums<W, NV, V>(refl[0], c, ldc, one, w);
    for (idx t = 0; t < count; ++t) {
        const Reflection &f = refl[t];
        const idx fend = f.first + f.len;
        const bool more = t + 1 < count;
        const Reflection &g = refl[more ? t + 1 : t];
        const idx gend = more ? g.first + g.len : 0;
        const idx lo = more ? std::min(f.first, g.first) : f.first;
        const idx hi = std::max(fend, gend);
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) next[v] = splat<V>(0.0);
        double *row = c + lo * ldc;
        for (idx r = lo; r < hi; ++r, row += ldc) {
            const double uf = r >= f.first && r < fend ? f.u[(r - f.first) * f.inc] : 0.0;
            const double ug = more && r >= g.first && r < gend ? g.u[(r - g.first) * g.inc] : 0.0;
            if (uf != 0.0) {
                const V s = splat<V>(mul_first(uf, minus_one));
                if (ug != 0.0) {
                    const V sg = splat<V>(mul_first(ug, one));
#pragma GCC unroll 8
                    for (int v = 0; v < NV; ++v) {
                        V x;
                        load(x, row + v * W);
                        x = add_first(mul_first(w[v], s), x);
                        store(row + v * W, x);
                        next[v] = add_first(mul_first(x, sg), next[v]);
                    }
                } else {
#pragma GCC unroll 8
                    for (int v = 0; v < NV; ++v) {
                        V x;
                        load(x, row + v * W);
                        store(row + v * W, add_first(mul_first(w[v], s), x));
                    }
                }
            } else if (ug != 0.0) {
                const V sg = splat<V>(mul_first(ug, one));
#pragma GCC unroll 8
                for (int v = 0; v < NV; ++v) {
                    V x;
                    load(x, row + v * W);
                    next[v] = add_first(mul_first(x, sg), next[v]);
                }
            }
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) w[v] = next[v];
    }
}

// Vectors of columns one group of reflections is applied to at a time.
constexpr int kVectors = ZOR_ISA_WIDTH == 8 ? 8 : 4;

void apply(const Reflection *refl, idx count, double *c, idx ldc, idx width) {
    constexpr int W = ZOR_ISA_WIDTH;
    using V = typename VecOf<W>::type;
    idx j = 0;
    for (; j + kVectors * W <= width; j += kVectors * W)
        reflect_columns<W, kVectors, V>(refl, count, c + j, ldc);
    for (; j + W <= width; j += W) reflect_columns<W, 1, V>(refl, count, c + j, ldc);
    for (; j < width; ++j) reflect_columns<1, 1, double>(refl, count, c + j, ldc);
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const linalg::ReflectionBlocks LevelRow<linalg::ReflectionBlocks, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::apply};

}  // namespace zor
