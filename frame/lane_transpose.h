// Transposes of the level's vectors in registers, for the level that
// frame/isa_unit.h opened, and the tiles built on them that lay blocks of
// rows across vector lanes and back: lane shuffles and copies only, no
// arithmetic. Included by the body headers of per-level families.
#pragma once

#ifndef ZOR_ISA_NS
#error "frame/lane_transpose.h belongs to a per-level body: include frame/isa_unit.h first"
#endif

#include <cstddef>

#include "frame/simd.h"

namespace zor::ZOR_ISA_NS {
namespace {

// Transposes W vectors of W lanes in place: lane j of v[i] goes to lane i
// of v[j]. Stage b pairs v[i] with v[i + b] and swaps their off-diagonal
// b-blocks; the transpose is its own inverse.
ZOR_INLINE void transpose(VecOf<ZOR_ISA_WIDTH>::type (&v)[ZOR_ISA_WIDTH]) {
    using V = VecOf<ZOR_ISA_WIDTH>::type;
#if ZOR_ISA_WIDTH == 2
    const V a = v[0], b = v[1];
    v[0] = __builtin_shufflevector(a, b, 0, 2);
    v[1] = __builtin_shufflevector(a, b, 1, 3);
#elif ZOR_ISA_WIDTH == 4
    V t[4];
    #pragma GCC unroll 8
    for (int i = 0; i < 4; i += 2) {
        t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 4, 2, 6);
        t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 1, 5, 3, 7);
    }
    #pragma GCC unroll 8
    for (int i = 0; i < 2; ++i) {
        v[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 4, 5);
        v[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 6, 7);
    }
#else
    V t[8];
    #pragma GCC unroll 8
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
        t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
    }
    #pragma GCC unroll 8
    for (int g = 0; g < 8; g += 4)
        #pragma GCC unroll 8
        for (int i = g; i < g + 2; ++i) {
            v[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            v[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }
    #pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
        t[i] = __builtin_shufflevector(v[i], v[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        t[i + 4] = __builtin_shufflevector(v[i], v[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
    #pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = t[i];
#endif
}

// Transposes W/2 vectors of W/2 complex elements (pairs of lanes) in
// place: element j of v[i] goes to element i of v[j].
ZOR_INLINE void transpose_pairs(VecOf<ZOR_ISA_WIDTH>::type (&v)[ZOR_ISA_WIDTH / 2 > 0 ? ZOR_ISA_WIDTH / 2 : 1]) {
#if ZOR_ISA_WIDTH != 2
    using V = VecOf<ZOR_ISA_WIDTH>::type;
#endif
#if ZOR_ISA_WIDTH == 4
    const V a = v[0], b = v[1];
    v[0] = __builtin_shufflevector(a, b, 0, 1, 4, 5);
    v[1] = __builtin_shufflevector(a, b, 2, 3, 6, 7);
#elif ZOR_ISA_WIDTH == 8
    V t[4];
#pragma GCC unroll 8
    for (int i = 0; i < 4; i += 2) {
        t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 1, 8, 9, 4, 5, 12, 13);
        t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 2, 3, 10, 11, 6, 7, 14, 15);
    }
#pragma GCC unroll 8
    for (int i = 0; i < 2; ++i) {
        v[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 2, 3, 8, 9, 10, 11);
        v[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 4, 5, 6, 7, 12, 13, 14, 15);
    }
#else
    (void)v;  // one complex element per vector
#endif
}

// Elements are real (E = 1) or complex (E = 2, the real and imaginary parts
// side by side, each part its own lane of the tile). A tile column holds
// one column of the block's NV*W/E rows in NV vectors (R = NV*W doubles).
// Columns lo .. lo+nu-1 (0-based, in elements) of those rows at a, rows td
// doubles apart, to and from the tile (column j of the range at tile + j*R).
template <int NV, int E>
void tile_in(const double *a, std::ptrdiff_t td, std::ptrdiff_t lo, std::ptrdiff_t nu, double *tile) {
    constexpr int W = ZOR_ISA_WIDTH;
    using V = VecOf<W>::type;
    constexpr int R = NV * W, U = W / E;  // U: elements per vector
    std::ptrdiff_t j = 0;
    for (; j + U <= nu; j += U)
        for (int g = 0; g < NV; ++g) {
            if constexpr (E == 1) {
                V v[W];
#pragma GCC unroll 8
                for (int i = 0; i < W; ++i) load(v[i], a + (g * W + i) * td + lo + j);
                transpose(v);
#pragma GCC unroll 8
                for (int i = 0; i < W; ++i) store(tile + (j + i) * R + g * W, v[i]);
            } else {
                V v[U];
#pragma GCC unroll 8
                for (int i = 0; i < U; ++i) load(v[i], a + (g * U + i) * td + 2 * (lo + j));
                transpose_pairs(v);
#pragma GCC unroll 8
                for (int i = 0; i < U; ++i) store(tile + (j + i) * R + g * W, v[i]);
            }
        }
    for (; j < nu; ++j)
        for (int r = 0; r < R / E; ++r)
            for (int e = 0; e < E; ++e) tile[j * R + r * E + e] = a[r * td + E * (lo + j) + e];
}
template <int NV, int E>
void tile_out(double *a, std::ptrdiff_t td, std::ptrdiff_t lo, std::ptrdiff_t nu, const double *tile) {
    constexpr int W = ZOR_ISA_WIDTH;
    using V = VecOf<W>::type;
    constexpr int R = NV * W, U = W / E;
    std::ptrdiff_t j = 0;
    for (; j + U <= nu; j += U)
        for (int g = 0; g < NV; ++g) {
            if constexpr (E == 1) {
                V v[W];
#pragma GCC unroll 8
                for (int i = 0; i < W; ++i) load(v[i], tile + (j + i) * R + g * W);
                transpose(v);
#pragma GCC unroll 8
                for (int i = 0; i < W; ++i) store(a + (g * W + i) * td + lo + j, v[i]);
            } else {
                V v[U];
#pragma GCC unroll 8
                for (int i = 0; i < U; ++i) load(v[i], tile + (j + i) * R + g * W);
                transpose_pairs(v);
#pragma GCC unroll 8
                for (int i = 0; i < U; ++i) store(a + (g * U + i) * td + 2 * (lo + j), v[i]);
            }
        }
    for (; j < nu; ++j)
        for (int r = 0; r < R / E; ++r)
            for (int e = 0; e < E; ++e) a[r * td + E * (lo + j) + e] = tile[j * R + r * E + e];
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS
