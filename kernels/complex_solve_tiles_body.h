// The strip steps of the complex left-side solve and product for the level that
// frame/isa_unit.h opened; included only by kernels/complex_solve_tiles_*.cpp,
// one file per level. Defines that level's row of
// kernels/complex_solve_tiles.h.
//
// The row's sw chains stay in registers, SV vectors of real parts and SV of
// imaginary parts, while the terms run in their order; the rows they read
// are packed in parts already, so no term needs a shuffle. No multiply is
// fused with an add.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/complex_solve_tiles_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/simd.h"
#include "kernels/complex_solve_tiles.h"

namespace zor::ZOR_ISA_NS {
namespace {

template <int W, int SV>
ZOR_INLINE void strip_row_body(double *x, const double *rows, idx stride, const Complex *t,
                               idx count) {
    using V = typename VecOf<W>::type;
    constexpr int SW = W * SV;
    V re[SV], im[SV];
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        load(re[v], x + v * W);
        load(im[v], x + SW + v * W);
    }
    for (idx h = 0; h < count; ++h) {
        const double tre = t[h].re, tim = t[h].im;
        if (tre == 0.0 && tim == 0.0) continue;
        const double *r = rows + h * stride;
#pragma GCC unroll 8
        for (int v = 0; v < SV; ++v) {
            V xr, xi;
            load(xr, r + v * W);
            load(xi, r + SW + v * W);
            const V pr = xr * tre - xi * tim;
            const V pi = xi * tre + xr * tim;
            re[v] = re[v] - pr;
            im[v] = im[v] - pi;
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        store<V>(x + v * W, re[v]);
        store<V>(x + SW + v * W, im[v]);
    }
}

template <int W, int SV>
ZOR_INLINE void strip_row_add_body(double *x, const double *rows, idx stride, const Complex *t,
                                   const std::uint32_t *k, idx count) {
    using V = typename VecOf<W>::type;
    constexpr int SW = W * SV;
    V re[SV], im[SV];
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        load(re[v], x + v * W);
        load(im[v], x + SW + v * W);
    }
    for (idx h = 0; h < count; ++h) {
        const double tre = t[h].re, tim = t[h].im;
        const double *r = rows + static_cast<idx>(k[h]) * stride;
#pragma GCC unroll 8
        for (int v = 0; v < SV; ++v) {
            V xr, xi;
            load(xr, r + v * W);
            load(xi, r + SW + v * W);
            const V pr = xr * tre - xi * tim;
            const V pi = xi * tre + xr * tim;
            re[v] = re[v] + pr;
            im[v] = im[v] + pi;
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        store<V>(x + v * W, re[v]);
        store<V>(x + SW + v * W, im[v]);
    }
}

// Vectors of real (and of imaginary) parts per strip on this level.
#if ZOR_ISA_LEVEL == 0
constexpr int kSV = 2;
#elif ZOR_ISA_LEVEL == 1
constexpr int kSV = 2;
#else
constexpr int kSV = 4;
#endif
constexpr int kW = ZOR_ISA_WIDTH;

void strip_row(double *x, const double *rows, idx stride, const Complex *t, idx count) {
    strip_row_body<kW, kSV>(x, rows, stride, t, count);
}
void strip_row_add(double *x, const double *rows, idx stride, const Complex *t,
                   const std::uint32_t *k, idx count) {
    strip_row_add_body<kW, kSV>(x, rows, stride, t, k, count);
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const ComplexSolveTiles LevelRow<ComplexSolveTiles, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::kW * ZOR_ISA_NS::kSV, ZOR_ISA_NS::strip_row, ZOR_ISA_NS::strip_row_add};

}  // namespace zor
