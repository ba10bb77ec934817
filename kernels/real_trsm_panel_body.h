// The column-panel steps of the nearest-first left-side solves for the level
// that frame/isa_unit.h opened; included only by
// kernels/real_trsm_panel_*.cpp, one file per level. Defines that level's
// row of kernels/real_trsm_panel.h.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/real_trsm_panel_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/simd.h"
#include "kernels/real_trsm_panel.h"

namespace zor::ZOR_ISA_NS {
namespace {

// One term of a row's chain on NV vectors: acc := acc - y*e, y the solved
// row at xl. On the two-operand baseline the product is formed in y's
// register, as the row-by-row loops form it (so that a NaN met by a NaN
// multiplier keeps the same sign): the multiplier is held past the last
// product so that its register is never the one overwritten.
template <int W, int NV, class V>
ZOR_INLINE void term(V (&acc)[NV], const double *xl, double e) {
#if ZOR_ISA_LEVEL == 0
    static_assert(W == 2);
    const V ev = {e, e};
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) {
        V y;
        load(y, xl + v * W);
        acc[v] = acc[v] - y * ev;
    }
    __asm__("" : : "x"(ev));
#else
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) {
        V y;
        load(y, xl + v * W);
        acc[v] = acc[v] - y * e;
    }
#endif
}

// Rows solve-1 .. 0 of a panel of NV vectors; each row's NV vectors stay in
// registers while its chain runs over the solved rows below it, which stream
// from the packed panel in the order the chain takes them.
template <int W, int NV>
ZOR_INLINE void trsm_panel_body(const TrsmPanelArgs &t) {
    using V = typename VecOf<W>::type;
    constexpr int NR = NV * W;
    const double alpha = t.alpha;
    for (idx i = t.solve - 1; i >= 0; --i) {
        double *xi = t.x + i * NR;
        V acc[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) load(acc[v], xi + v * W);
        if (alpha != 1.0) {
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[v] = acc[v] * alpha;
        }
        const double *ei = t.e + i * t.ers;
        const double *xl = xi + NR;
        if (t.has_zero[i]) {
            for (idx l = i + 1; l < t.total; ++l, xl += NR) {
                const double e = ei[l];
                if (e == 0.0) continue;
                term<W, NV>(acc, xl, e);
            }
        } else {
            // No term to skip: no test in the chain.
            for (idx l = i + 1; l < t.total; ++l, xl += NR) {
                term<W, NV>(acc, xl, ei[l]);
            }
        }
        if (t.rdiag != nullptr) {
            const double r = t.rdiag[i];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[v] = acc[v] * r;
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) store<V>(xi + v * W, acc[v]);
    }
}

constexpr int kW = ZOR_ISA_WIDTH;

template <int NV>
void trsm_panel(const TrsmPanelArgs &t) {
    trsm_panel_body<kW, NV>(t);
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const RealTrsmPanels LevelRow<RealTrsmPanels, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::kW,
    {ZOR_ISA_NS::trsm_panel<1>, ZOR_ISA_NS::trsm_panel<2>, ZOR_ISA_NS::trsm_panel<3>,
     ZOR_ISA_NS::trsm_panel<4>, ZOR_ISA_NS::trsm_panel<5>, ZOR_ISA_NS::trsm_panel<6>,
     ZOR_ISA_NS::trsm_panel<7>, ZOR_ISA_NS::trsm_panel<8>}};

}  // namespace zor
