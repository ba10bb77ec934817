// The column-panel steps of the triangular solves for the level
// that frame/isa_unit.h opened; included only by
// kernels/real_trsm_panel_*.cpp, one file per level. Defines that level's
// row of kernels/real_trsm_panel.h.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/real_trsm_panel_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "kernels/real_trsm_panel.h"

namespace zor::ZOR_ISA_NS {
namespace {

// Lane masks beside the level's vectors of doubles: all bits set or none.
using IVec = LaneBits<VecOf<ZOR_ISA_WIDTH>::type>::type;

// Products whose operand order the plain loops fix go through mul_first
// (frame/pinned_ops.h): where two NaNs meet, the result is the first
// operand's NaN; the compiler would order them as it likes (a broadcast
// multiplier usually first). splat puts one double in every lane.

// Which operand of a term's product comes first: the element of the final
// row (kRowFirst) or the multiplier (kMultiplierFirst), as in the loops the
// panel replaces: the left-side row step puts the row first on the
// baseline and the multiplier first on the wide levels; the right-side
// loops put the row first when transposed (B(i,l)*A(j,l)) and the
// multiplier first otherwise (A(j,l)*B(i,j)).
enum { kRowFirst = 0, kMultiplierFirst = 1 };

template <int KIND>
constexpr int product_order() {
    if (KIND == kPanelLeftNear) return ZOR_ISA_LEVEL == 0 ? kRowFirst : kMultiplierFirst;
    return KIND == kPanelRightFarMasked ? kMultiplierFirst : kRowFirst;
}

template <int ORDER, class V>
ZOR_INLINE V term_product(V y, V ev) {
    return ORDER == kRowFirst ? mul_first(y, ev) : mul_first(ev, y);
}

// One term of a row's chain on NV vectors: acc := acc - y*e, y the final
// row at xl.
template <int W, int NV, int ORDER, class V>
ZOR_INLINE void term(V (&acc)[NV], const double *xl, double e) {
    const V ev = splat<V>(e);
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) {
        V y;
        load(y, xl + v * W);
        acc[v] = acc[v] - term_product<ORDER>(y, ev);
    }
}

// The term of a masked chain: in the lanes whose bits m are set,
// acc := acc - y*e; the others keep acc.
template <int W, int NV, int ORDER, class V>
ZOR_INLINE void masked_term(V (&acc)[NV], const double *xl, const double *ml, double e) {
    using IV = IVec;
    const V ev = splat<V>(e);
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) {
        V y, got;
        IV m, a, b;
        load(y, xl + v * W);
        got = acc[v] - term_product<ORDER>(y, ev);
        __builtin_memcpy(&m, ml + v * W, sizeof m);
        __builtin_memcpy(&a, &got, sizeof a);
        __builtin_memcpy(&b, &acc[v], sizeof b);
        a = (a & m) | (b & ~m);
        __builtin_memcpy(&acc[v], &a, sizeof a);
    }
}

// The rows of a panel of NV vectors that KIND solves (see
// kernels/real_trsm_panel.h); each row's NV vectors stay in registers while
// its chain runs over the final rows, which stream from the packed panel in
// the order the chain takes them.
template <int W, int NV, int KIND>
ZOR_INLINE void trsm_panel_body(const TrsmPanelArgs &t) {
    using V = typename VecOf<W>::type;
    using IV = IVec;
    constexpr int NR = NV * W;
    constexpr bool kNear = KIND == kPanelLeftNear || KIND == kPanelRightNear;
    const double alpha = t.alpha;
    const idx first = kNear ? 0 : t.total - t.solve;
    for (idx s = 0; s < t.solve; ++s) {
        const idx i = kNear ? t.solve - 1 - s : first + s;
        double *xi = t.x + i * NR;
        V acc[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) load(acc[v], xi + v * W);
        if (KIND == kPanelRightNear || KIND == kPanelRightFar || alpha != 1.0) {
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[v] = mul_first(acc[v], splat<V>(alpha));
        }
        const double *ei = t.e + i * t.ers + (t.tri ? i * (i - 1) / 2 : 0);
        const idx l0 = kNear ? i + 1 : 0, l1 = kNear ? t.total : i;
        const double *xl = t.x + l0 * NR;
        if (KIND == kPanelLeftNear && t.has_zero[i]) {
            for (idx l = l0; l < l1; ++l, xl += NR) {
                const double e = ei[l];
                if (e == 0.0) continue;
                term<W, NV, product_order<KIND>()>(acc, xl, e);
            }
        } else if (KIND == kPanelRightFarMasked) {
            for (idx l = l0; l < l1; ++l, xl += NR) {
                if (t.lane_zero[l])
                    masked_term<W, NV, product_order<KIND>()>(acc, xl, t.mask + l * NR, ei[l]);
                else
                    term<W, NV, product_order<KIND>()>(acc, xl, ei[l]);
            }
        } else {
            // No term to skip: no test in the chain.
            for (idx l = l0; l < l1; ++l, xl += NR) term<W, NV, product_order<KIND>()>(acc, xl, ei[l]);
        }
        if (KIND == kPanelLeftNear && t.rdiag != nullptr) {
            const double r = t.rdiag[i];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[v] = mul_first(acc[v], splat<V>(r));
        }
        if ((KIND == kPanelRightNear || KIND == kPanelRightFar) && t.diag != nullptr) {
            const double d = t.diag[i];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[v] = acc[v] / d;
        }
        if (KIND == kPanelRightFarMasked) {
            // A lane whose element is 0 is neither divided nor used later.
            const V zero = {};
            bool any = false;
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                const auto nonzero = acc[v] != zero;
                IV m;
                __builtin_memcpy(&m, &nonzero, sizeof m);
                if (t.diag != nullptr) {
                    const V q = acc[v] / t.diag[i];
                    IV a, b;
                    __builtin_memcpy(&a, &q, sizeof a);
                    __builtin_memcpy(&b, &acc[v], sizeof b);
                    a = (a & m) | (b & ~m);
                    __builtin_memcpy(&acc[v], &a, sizeof a);
                }
                __builtin_memcpy(t.mask + i * NR + v * W, &m, sizeof m);
                for (int k = 0; k < W; ++k) any |= m[k] == 0 && v * W + k < t.lanes;
            }
            t.lane_zero[i] = any;
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) store<V>(xi + v * W, acc[v]);
    }
}

constexpr int kW = ZOR_ISA_WIDTH;

template <int KIND, int NV>
void trsm_panel(const TrsmPanelArgs &t) {
    trsm_panel_body<kW, NV, KIND>(t);
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

#define ZOR_TRSM_PANEL_ROW(K)                                                                  \
    {                                                                                          \
        ZOR_ISA_NS::trsm_panel<K, 1>, ZOR_ISA_NS::trsm_panel<K, 2>,                            \
            ZOR_ISA_NS::trsm_panel<K, 3>, ZOR_ISA_NS::trsm_panel<K, 4>,                        \
            ZOR_ISA_NS::trsm_panel<K, 5>, ZOR_ISA_NS::trsm_panel<K, 6>,                        \
            ZOR_ISA_NS::trsm_panel<K, 7>, ZOR_ISA_NS::trsm_panel<K, 8>                         \
    }

template <>
const RealTrsmPanels LevelRow<RealTrsmPanels, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::kW,
    {ZOR_TRSM_PANEL_ROW(kPanelLeftNear), ZOR_TRSM_PANEL_ROW(kPanelRightNear),
     ZOR_TRSM_PANEL_ROW(kPanelRightFar), ZOR_TRSM_PANEL_ROW(kPanelRightFarMasked)}};

#undef ZOR_TRSM_PANEL_ROW

}  // namespace zor
