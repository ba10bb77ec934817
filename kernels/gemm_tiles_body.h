// The register tiles of the blocked products for the level that
// frame/isa_unit.h opened; included only by kernels/gemm_tiles_*.cpp, one
// file per level. Defines that level's rows of kernels/gemm_tiles.h.
//
// Real tile: Q is packed in micro-panels of MR rows and P in micro-panels of
// NR columns, both in l order; the MR x NR elements of C are held in
// registers while l runs, each element's chain taking its terms in l order.
// Complex tile: the same with the real parts of a step ahead of the
// imaginary parts, held as separate vectors; the product q*p is the
// library's (re = q.re p.re - q.im p.im, im = q.re p.im + q.im p.re). No
// tile fuses a multiply with an add.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/gemm_tiles_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "kernels/gemm_tiles.h"

namespace zor::ZOR_ISA_NS {
namespace {

// Products and sums in the pinned order go through mul_first and add_first
// (frame/pinned_ops.h): where both operands are NaN the result is the
// first's, as in the plain loops' compiled code (b*t, then the product plus
// the element of C).

// The sums of an MR x NR tile before its first term: +0.0 when nothing of
// C enters (zero), else C's tile, multiplied by beta unless beta is 1 (in
// the pinned order, C's element first, when PIN; by 1 too when ALWAYS).
template <int W, int MR, int NV, class V, bool PIN = false, bool ALWAYS = false>
ZOR_INLINE void tile_start(V (&acc)[MR][NV], const RealTileArgs &t, bool zero) {
    if (zero) {
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[r][v] = V{};
    } else if (!ALWAYS && t.beta == 1.0) {
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) load(acc[r][v], t.c + r * t.ldc + v * W);
    } else {
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                load(acc[r][v], t.c + r * t.ldc + v * W);
                if constexpr (PIN)
                    acc[r][v] = mul_first(acc[r][v], splat<V>(t.beta));
                else
                    acc[r][v] = acc[r][v] * t.beta;
            }
    }
}

// The sums of an MR x NR tile written over C's tile.
template <int W, int MR, int NV, class V>
ZOR_INLINE void tile_store(V (&acc)[MR][NV], const RealTileArgs &t) {
#pragma GCC unroll 32
    for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) store<V>(t.c + r * t.ldc + v * W, acc[r][v]);
}

// The operand orders a tile can be pinned to (see RealGemmTiles): none
// (the compiler's), the add form's p*q then plus C's element, the sub
// form's q*p subtracted from C's element (scaled by beta first even when
// beta is 1), the sub form's p*q subtracted from C's element, and the
// inner form's p*q added to the sum (the sum first), closed by s*alpha plus
// C's element times beta (s*alpha first, C's element first).
enum { kPinNone = 0, kPinAdd = 1, kPinSubQFirst = 2, kPinSubPFirst = 3, kPinInner = 4 };

// One real MR x NR tile over kk terms; P's micro-panel holds PS >= NR
// values per l, of which the tile takes the first NR, and Q's QS >= MR
// values (and flags) per l, of which it takes the first MR. PIN: every
// product and sum in one of the operand orders above.
template <int W, int MR, int NR, int FORM, bool SKIP, int PS = NR, int PIN = kPinNone, int QS = MR>
ZOR_INLINE void real_tile_body(const RealTileArgs &t) {
    using V = typename VecOf<W>::type;
    constexpr int NV = NR / W;
    static_assert(PIN == kPinNone || (PIN == kPinAdd) == (FORM == kGemmAdd));
    static_assert(PIN == kPinNone || (PIN == kPinInner) == (FORM == kGemmInner));
    constexpr bool kAlways = PIN == kPinSubQFirst;
    V acc[MR][NV];
    const double beta = t.beta;
    tile_start<W, MR, NV, V, PIN != kPinNone, kAlways>(acc, t,
                                                       FORM == kGemmInner || (!kAlways && beta == 0.0));
    const double *q = t.q, *p = t.p;
    const unsigned char *s = t.skip;
    for (idx l = 0; l < t.kk; ++l) {
        V b[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) load(b[v], p + v * W);
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r) {
            if (SKIP && s[r]) continue;
            const double a = q[r];
            if constexpr (PIN == kPinSubQFirst) {
                const V av = splat<V>(a);
#pragma GCC unroll 8
                for (int v = 0; v < NV; ++v) acc[r][v] = acc[r][v] - mul_first(av, b[v]);
                continue;
            } else if constexpr (PIN == kPinSubPFirst) {
                const V av = splat<V>(a);
#pragma GCC unroll 8
                for (int v = 0; v < NV; ++v) acc[r][v] = acc[r][v] - mul_first(b[v], av);
                continue;
            } else if constexpr (PIN == kPinAdd) {
                const V av = splat<V>(a);
#pragma GCC unroll 8
                for (int v = 0; v < NV; ++v) acc[r][v] = add_first(mul_first(b[v], av), acc[r][v]);
                continue;
            } else if constexpr (PIN == kPinInner) {
                const V av = splat<V>(a);
#pragma GCC unroll 8
                for (int v = 0; v < NV; ++v) acc[r][v] = add_first(acc[r][v], mul_first(b[v], av));
                continue;
            }
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                const V prod = b[v] * a;
                if (FORM == kGemmSub)
                    acc[r][v] = acc[r][v] - prod;
                else
                    acc[r][v] = prod + acc[r][v];
            }
        }
        q += QS;
        p += PS;
        if (SKIP) s += QS;
    }
    if (FORM == kGemmInner) {
        const double alpha = t.alpha;
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                double *cp = t.c + r * t.ldc + v * W;
                if constexpr (PIN == kPinInner) {
                    const V sa = mul_first(acc[r][v], splat<V>(alpha));
                    if (beta == 0.0) {
                        store<V>(cp, sa);
                    } else {
                        V x;
                        load(x, cp);
                        store<V>(cp, add_first(sa, mul_first(x, splat<V>(beta))));
                    }
                    continue;
                }
                const V sa = acc[r][v] * alpha;
                if (beta == 0.0) {
                    store<V>(cp, sa);
                } else {
                    V x;
                    load(x, cp);
                    store<V>(cp, x * beta + sa);
                }
            }
    } else {
        tile_store<W>(acc, t);
    }
}

// Columns [j, j + SV*W) of row i of a solve block: the terms of count
// earlier rows (rows[h] weighted by e[h], in order), then the product by r
// when nonunit, the SV vectors held in registers.
template <int W, int SV>
ZOR_INLINE void solve_strip(idx j, double *bi, const double *const *rows, const double *e,
                            idx count, bool nonunit, double r) {
    using V = typename VecOf<W>::type;
    V acc[SV];
#pragma GCC unroll 16
    for (int v = 0; v < SV; ++v) load(acc[v], bi + j + v * W);
    for (idx h = 0; h < count; ++h) {
        const double eh = e[h];
        const double *bl = rows[h] + j;
#pragma GCC unroll 16
        for (int v = 0; v < SV; ++v) {
            V x;
            load(x, bl + v * W);
            acc[v] = acc[v] - x * eh;
        }
    }
    if (nonunit) {
#pragma GCC unroll 16
        for (int v = 0; v < SV; ++v) acc[v] = acc[v] * r;
    }
#pragma GCC unroll 16
    for (int v = 0; v < SV; ++v) store<V>(bi + j + v * W, acc[v]);
}

// One real MR x NR tile of the pair form over kk terms.
template <int W, int MR, int NR, bool SKIP>
ZOR_INLINE void real_pair_tile_body(const RealTileArgs &t) {
    using V = typename VecOf<W>::type;
    constexpr int NV = NR / W;
    V acc[MR][NV];
    tile_start<W>(acc, t, t.beta == 0.0);
    const double *q = t.q, *p = t.p;
    const unsigned char *s = t.skip;
    for (idx l = 0; l < t.kk; ++l) {
        V b1[NV], b2[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            load(b1[v], p + v * W);
            load(b2[v], p + NR + v * W);
        }
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r) {
            if (SKIP && s[r]) continue;
            const double x1 = q[r], x2 = q[MR + r];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[r][v] = (b1[v] * x1 + b2[v] * x2) + acc[r][v];
        }
        q += 2 * MR;
        p += 2 * NR;
        if (SKIP) s += MR;
    }
    tile_store<W>(acc, t);
}

// Row i of a solve block after its outside terms: the terms of rows
// l in [l0, l1) of the block in ascending order (skipped when e = 0), then
// the product by r when nonunit. Columns run in strips of SV vectors held in
// registers, the last ones in strips of SV/2, SV/4, ... vectors; the strip's
// rows l stay in the first-level cache.
template <int W, int SV>
ZOR_INLINE void solve_row_body(idx n, double *bi, const double *const *rows, const double *e,
                               idx count, bool nonunit, double r) {
    idx j = 0;
    for (; j + SV * W <= n; j += SV * W) solve_strip<W, SV>(j, bi, rows, e, count, nonunit, r);
    if constexpr (SV >= 8)
        if (j + 4 * W <= n) solve_strip<W, 4>(j, bi, rows, e, count, nonunit, r), j += 4 * W;
    if constexpr (SV >= 4)
        if (j + 2 * W <= n) solve_strip<W, 2>(j, bi, rows, e, count, nonunit, r), j += 2 * W;
    if constexpr (SV >= 2)
        if (j + W <= n) solve_strip<W, 1>(j, bi, rows, e, count, nonunit, r), j += W;
    for (; j < n; ++j) {
        double x = bi[j];
        for (idx h = 0; h < count; ++h) x = x - rows[h][j] * e[h];
        if (nonunit) x = x * r;
        bi[j] = x;
    }
}

// One complex MR x (NV*W) tile over kk terms.
template <int W, int MR, int NV, bool SKIP>
ZOR_INLINE void complex_tile_body(const ComplexTileArgs &t) {
    using V = typename VecOf<W>::type;
    constexpr int NR = NV * W;
    V re[MR][NV], im[MR][NV];
#pragma GCC unroll 16
    for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            load(re[r][v], t.cre + r * NR + v * W);
            load(im[r][v], t.cim + r * NR + v * W);
        }
    const double *q = t.q, *p = t.p;
    const unsigned char *s = t.skip;
    for (idx l = 0; l < t.kk; ++l) {
        V bre[NV], bim[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            load(bre[v], p + v * W);
            load(bim[v], p + NR + v * W);
        }
#pragma GCC unroll 16
        for (int r = 0; r < MR; ++r) {
            if (SKIP && s[r]) continue;
            const double qre = q[r], qim = q[MR + r];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                const V pre = bre[v] * qre - bim[v] * qim;
                const V pim = bim[v] * qre + bre[v] * qim;
                re[r][v] = re[r][v] + pre;
                im[r][v] = im[r][v] + pim;
            }
        }
        q += 2 * MR;
        p += 2 * NR;
        if (SKIP) s += MR;
    }
#pragma GCC unroll 16
    for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            store<V>(t.cre + r * NR + v * W, re[r][v]);
            store<V>(t.cim + r * NR + v * W, im[r][v]);
        }
}

// The tile sizes of this level: real MR x NR and solve strips of SV
// vectors; complex ZMR x ZNV vectors.
#if ZOR_ISA_LEVEL == 0
constexpr int kMR = 4, kNR = 4, kSV = 4, kZMR = 2, kZNV = 2;
#elif ZOR_ISA_LEVEL == 1
constexpr int kMR = 6, kNR = 8, kSV = 8, kZMR = 2, kZNV = 2;
#else
constexpr int kMR = 8, kNR = 16, kSV = 8, kZMR = 8, kZNV = 1;
#endif
constexpr int kW = ZOR_ISA_WIDTH;
static_assert(kMR <= kRealTileMaxMR && kNR <= kRealTileMaxNR);
static_assert(kZMR <= kComplexTileMaxMR && kZNV * kW <= kComplexTileMaxNR);

template <int FORM, bool SKIP>
void real_tile(const RealTileArgs &t) {
    real_tile_body<kW, kMR, kNR, FORM, SKIP>(t);
}
static_assert(kNR / 2 % kW == 0);
template <int FORM, bool SKIP>
void real_half_tile(const RealTileArgs &t) {
    real_tile_body<kW, kMR, kNR / 2, FORM, SKIP, kNR>(t);
}
template <bool HALF, bool SKIP>
void real_pinned_tile(const RealTileArgs &t) {
    real_tile_body<kW, kMR, HALF ? kNR / 2 : kNR, kGemmAdd, SKIP, kNR, kPinAdd>(t);
}
template <bool HALF>
void real_pinned_sub_tile(const RealTileArgs &t) {
    real_tile_body<kW, kMR, HALF ? kNR / 2 : kNR, kGemmSub, false, kNR, kPinSubQFirst>(t);
}
template <bool HALF, bool SKIP>
void real_pinned_sub_p_tile(const RealTileArgs &t) {
    real_tile_body<kW, kMR, HALF ? kNR / 2 : kNR, kGemmSub, SKIP, kNR, kPinSubPFirst>(t);
}
// The pinned add form on the first MR/2 rows of Q's micro-panels, for the
// last rows of C when at most MR/2 remain.
template <bool HALF, bool SKIP>
void real_pinned_short_tile(const RealTileArgs &t) {
    real_tile_body<kW, kMR / 2, HALF ? kNR / 2 : kNR, kGemmAdd, SKIP, kNR, kPinAdd, kMR>(t);
}
template <bool HALF, int ROWS = kMR>
void real_pinned_inner_tile(const RealTileArgs &t) {
    real_tile_body<kW, ROWS, HALF ? kNR / 2 : kNR, kGemmInner, false, kNR, kPinInner, kMR>(t);
}
// Blocks of a fixed length (with a scalar tail) so that the compiler keeps
// the select in vector registers.
void skip_axpy(idx n, double a, double alpha, const double *__restrict x, double *__restrict y) {
    using V = typename VecOf<kW>::type;
    idx i = 0;
    for (; i + kW <= n; i += kW) {
        V xv, yv;
        load(xv, x + i);
        load(yv, y + i);
        const V v = a * (xv * alpha) + yv;
        // Lanes whose x is 0 keep y: a bitwise select on the comparison.
        using M = decltype(xv == xv);
        const M keep = xv == V{};
        store<V>(y + i, (V)((keep & (M)yv) | (~keep & (M)v)));
    }
    for (; i < n; ++i) {
        const double xi = x[i];
        if (xi != 0.0) y[i] = a * (xi * alpha) + y[i];
    }
}
template <bool SKIP>
void real_pair_tile(const RealTileArgs &t) {
    real_pair_tile_body<kW, kMR, kNR, SKIP>(t);
}
void solve_row(idx n, double *bi, const double *const *rows, const double *e, idx count,
               bool nonunit, double r) {
    solve_row_body<kW, kSV>(n, bi, rows, e, count, nonunit, r);
}
template <bool SKIP>
void complex_tile(const ComplexTileArgs &t) {
    complex_tile_body<kW, kZMR, kZNV, SKIP>(t);
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const RealGemmTiles LevelRow<RealGemmTiles, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::kMR,
    ZOR_ISA_NS::kNR,
    {{ZOR_ISA_NS::real_tile<kGemmAdd, false>, ZOR_ISA_NS::real_tile<kGemmAdd, true>},
     {ZOR_ISA_NS::real_tile<kGemmSub, false>, ZOR_ISA_NS::real_tile<kGemmSub, true>},
     {ZOR_ISA_NS::real_tile<kGemmInner, false>, ZOR_ISA_NS::real_tile<kGemmInner, false>}},
    ZOR_ISA_NS::solve_row,
    {ZOR_ISA_NS::real_pair_tile<false>, ZOR_ISA_NS::real_pair_tile<true>},
    ZOR_ISA_NS::skip_axpy,
    {{ZOR_ISA_NS::real_half_tile<kGemmAdd, false>, ZOR_ISA_NS::real_half_tile<kGemmAdd, true>},
     {ZOR_ISA_NS::real_half_tile<kGemmSub, false>, ZOR_ISA_NS::real_half_tile<kGemmSub, true>},
     {ZOR_ISA_NS::real_half_tile<kGemmInner, false>, ZOR_ISA_NS::real_half_tile<kGemmInner, false>}},
    {{ZOR_ISA_NS::real_pinned_tile<false, false>, ZOR_ISA_NS::real_pinned_tile<false, true>},
     {ZOR_ISA_NS::real_pinned_tile<true, false>, ZOR_ISA_NS::real_pinned_tile<true, true>}},
    {ZOR_ISA_NS::real_pinned_sub_tile<false>, ZOR_ISA_NS::real_pinned_sub_tile<true>},
    {{ZOR_ISA_NS::real_pinned_sub_p_tile<false, false>, ZOR_ISA_NS::real_pinned_sub_p_tile<false, true>},
     {ZOR_ISA_NS::real_pinned_sub_p_tile<true, false>, ZOR_ISA_NS::real_pinned_sub_p_tile<true, true>}},
    {ZOR_ISA_NS::real_pinned_inner_tile<false>, ZOR_ISA_NS::real_pinned_inner_tile<true>},
    {{ZOR_ISA_NS::real_pinned_short_tile<false, false>, ZOR_ISA_NS::real_pinned_short_tile<false, true>},
     {ZOR_ISA_NS::real_pinned_short_tile<true, false>, ZOR_ISA_NS::real_pinned_short_tile<true, true>}},
    {ZOR_ISA_NS::real_pinned_inner_tile<false, ZOR_ISA_NS::kMR / 2>,
     ZOR_ISA_NS::real_pinned_inner_tile<true, ZOR_ISA_NS::kMR / 2>}};

template <>
const ComplexGemmTiles LevelRow<ComplexGemmTiles, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::kZMR,
    ZOR_ISA_NS::kZNV * ZOR_ISA_NS::kW,
    {ZOR_ISA_NS::complex_tile<false>, ZOR_ISA_NS::complex_tile<true>}};

}  // namespace zor
