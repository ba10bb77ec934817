// The register tiles of the blocked Crout LU factorisation for the level that
// frame/isa_unit.h opened; included only by linalg/crout_tiles_*.cpp, one file
// per level. Defines that level's row of linalg/crout_tiles.h.
#pragma once

#ifndef ZOR_ISA_NS
#error "linalg/crout_tiles_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include <algorithm>

#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "linalg/crout_tiles.h"

namespace zor::linalg::ZOR_ISA_NS {
namespace {

constexpr int kW = ZOR_ISA_WIDTH;
using V = VecOf<kW>::type;
// Rows and vectors of columns of one register tile: twelve accumulators
// where 32 vector registers hold them with room to spare, eight otherwise.
constexpr int kMR = kW == 8 ? 6 : 4;
constexpr int kNV = 2;
// Terms per pass (a tile's strip of p stays in the first-level cache) and
// rows per pass (their terms of q stay in the second-level cache).
constexpr idx kKC = 256;
constexpr idx kMC = 72;

using zor::ZOR_ISA_NS::splat;  // frame/pinned_ops.h

// MR chains of rows by NV vectors of columns over kk terms.
template <bool SUB, int MR, int NV>
ZOR_INLINE void tile(idx kk, const double *q, idx ldq, const double *p, idx ldp, double *c,
                     idx ldc) {
    V acc[MR][NV];
#pragma GCC unroll 8
    for (int r = 0; r < MR; ++r)
#pragma GCC unroll 4
        for (int v = 0; v < NV; ++v) load(acc[r][v], c + r * ldc + v * kW);
    for (idx l = 0; l < kk; ++l) {
        V pv[NV];
#pragma GCC unroll 4
        for (int v = 0; v < NV; ++v) load(pv[v], p + l * ldp + v * kW);
#pragma GCC unroll 8
        for (int r = 0; r < MR; ++r) {
            const V b = splat<V>(q[r * ldq + l]);
#pragma GCC unroll 4
            for (int v = 0; v < NV; ++v) {
                const V t = b * pv[v];
                if constexpr (SUB)
                    acc[r][v] = acc[r][v] - t;
                else
                    acc[r][v] = acc[r][v] + t;
            }
        }
    }
#pragma GCC unroll 8
    for (int r = 0; r < MR; ++r)
#pragma GCC unroll 4
        for (int v = 0; v < NV; ++v) store(c + r * ldc + v * kW, acc[r][v]);
}

// rows chains of one strip of NV vectors, MR rows at a time.
template <bool SUB, int NV>
void strip(idx rows, idx kk, const double *q, idx ldq, const double *p, idx ldp, double *c,
           idx ldc) {
    idx r = 0;
    for (; r + kMR <= rows; r += kMR)
        tile<SUB, kMR, NV>(kk, q + r * ldq, ldq, p, ldp, c + r * ldc, ldc);
    const idx left = rows - r;
    if (left == 0) return;
    q += r * ldq;
    c += r * ldc;
    switch (left) {
    case 1: tile<SUB, 1, NV>(kk, q, ldq, p, ldp, c, ldc); break;
    case 2: tile<SUB, 2, NV>(kk, q, ldq, p, ldp, c, ldc); break;
    case 3: tile<SUB, 3, NV>(kk, q, ldq, p, ldp, c, ldc); break;
    case 4: tile<SUB, 4, NV>(kk, q, ldq, p, ldp, c, ldc); break;
    default: tile<SUB, 5, NV>(kk, q, ldq, p, ldp, c, ldc); break;
    }
}

template <bool SUB>
void chains(const CroutChainArgs &a) {
    const idx cols = (a.cols + kCroutColumnStep - 1) / kCroutColumnStep * kCroutColumnStep;
    for (idx l0 = 0; l0 < a.kk; l0 += kKC) {
        const idx kk = std::min(kKC, a.kk - l0);
        for (idx r0 = 0; r0 < a.rows; r0 += kMC) {
            const idx rows = std::min(kMC, a.rows - r0);
            const double *q = a.q + r0 * a.ldq + l0;
            double *c = a.c + r0 * a.ldc;
            idx j = 0;
            for (; j + kNV * kW <= cols; j += kNV * kW)
                strip<SUB, kNV>(rows, kk, q, a.ldq, a.p + l0 * a.ldp + j, a.ldp, c + j, a.ldc);
            for (; j < cols; j += kW)
                strip<SUB, 1>(rows, kk, q, a.ldq, a.p + l0 * a.ldp + j, a.ldp, c + j, a.ldc);
        }
    }
}

void divide(idx n, double *x, double d) {
    const V dv = splat<V>(d);
    idx j = 0;
    for (; j + kW <= n; j += kW) {
        V v;
        load(v, x + j);
        store(x + j, v / dv);
    }
    for (; j < n; ++j) x[j] = x[j] / d;
}

}  // namespace
}  // namespace zor::linalg::ZOR_ISA_NS

namespace zor {

template <>
const linalg::CroutTiles LevelRow<linalg::CroutTiles, ZOR_ISA_LEVEL>::entries = {
    linalg::ZOR_ISA_NS::chains<false>, linalg::ZOR_ISA_NS::chains<true>,
    linalg::ZOR_ISA_NS::divide};

}  // namespace zor
