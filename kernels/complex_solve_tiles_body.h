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
#include "kernels/complex_lanes.h"
#include "kernels/complex_solve_tiles.h"

namespace zor::ZOR_ISA_NS {
namespace {

// Whether multiplier e is zero in both parts (of either sign), read from
// its bits so that the test takes no floating-point port.
ZOR_INLINE bool is_zero(const Complex &e) {
    // Copying the bytes with memcpy reads the bit patterns without breaking the aliasing rules,
    // which a cast of the pointer would.
    std::uint64_t re, im;
    __builtin_memcpy(&re, &e.re, sizeof re);
    __builtin_memcpy(&im, &e.im, sizeof im);
    // The shift drops bit 63, the sign, after the two patterns are merged. For -0.0 + 0.0i the
    // merged word holds only bit 63 and shifts to 0, so the result is true; a subnormal or a NaN
    // leaves a lower bit set and gives false.
    return ((re | im) << 1) == 0;
}

// Computes x := x - t[h]*row h for h rising from 0. x is loaded once and stored once, so it must
// not be among the rows read: they would still show its old values. A count of zero writes x back
// unchanged.
template <int W, int SV, bool SKIP>
ZOR_INLINE void strip_row_body(double *x, const double *rows, idx stride, const Complex *t,
                               idx count) {
    using V = typename VecOf<W>::type;
    // A strip row is SW real parts followed by SW imaginary parts. With W = 2 and SV = 2 the real
    // parts are doubles 0 to 3 and the imaginary parts 4 to 7, so stride must be at least 8 for
    // rows not to overlap.
    constexpr int SW = W * SV;
    V re[SV], im[SV];
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        load(re[v], x + v * W);
        load(im[v], x + SW + v * W);
    }
    for (idx h = 0; h < count; ++h) {
        // Skipping is not the same as subtracting a zero product: zero times an infinity in the
        // row would give NaN, and -0.0 - (-0.0) would turn into +0.0.
        if (SKIP && is_zero(t[h])) continue;
        const double tre = t[h].re, tim = t[h].im;
        const double *r = rows + h * stride;
#pragma GCC unroll 8
        for (int v = 0; v < SV; ++v) {
            V xr, xi;
            load(xr, r + v * W);
            load(xi, r + SW + v * W);
            // With xr + i*xi = 1 + 4i and t = 2 + 3i, pr = 2 - 12 = -10 and pi = 8 + 3 = 11.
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

// The adding form takes its skips from a byte per term instead of testing t. The product's
// multipliers already contain alpha, so a nonzero element may have underflowed to a zero
// multiplier, and its term still has to be taken.
template <int W, int SV, bool SKIP>
ZOR_INLINE void strip_row_add_body(double *x, const double *rows, idx stride, const Complex *t,
                                   const unsigned char *skip, idx count) {
    using V = typename VecOf<W>::type;
    constexpr int SW = W * SV;
    V re[SV], im[SV];
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        load(re[v], x + v * W);
        load(im[v], x + SW + v * W);
    }
    for (idx h = 0; h < count; ++h) {
        // With SKIP false the flags are not read, so the pointer may be null.
        if (SKIP && skip[h]) continue;
        const double tre = t[h].re, tim = t[h].im;
        const double *r = rows + h * stride;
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

// R rows of a strip over the same terms, the strip's columns in passes of
// SVT vectors of each part: x - t*r for the solve, x + t*r for the product.
template <int W, int SV, int R, int SVT, bool SKIP, bool ADD, bool MASK = false>
ZOR_INLINE void strip_tile_body(double *x, idx xstride, const double *rows, idx stride,
                                const Complex *const *t, idx count,
                                const std::uint64_t *masks = nullptr, idx mstride = 0) {
    using V = typename VecOf<W>::type;
    using VI = typename LaneBits<V>::type;
    constexpr int SW = W * SV;
    // The passes must cover the SV vectors exactly; a partial last pass would run past the real
    // parts into the imaginary ones.
    static_assert(SV % SVT == 0);
    // Each pass runs all the terms for its own columns, which is possible because lanes never mix.
    // With SV = 4 and SVT = 2, pass 0 handles vectors 0 and 1 and pass 2 handles vectors 2 and 3.
    for (int pass = 0; pass < SV; pass += SVT) {
        // These R*SVT*2 running values are what the pass must hold across the terms: 16 vectors
        // for R = 4 and SVT = 2.
        V re[R][SVT], im[R][SVT];
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < SVT; ++v) {
                load(re[r][v], x + r * xstride + (pass + v) * W);
                load(im[r][v], x + r * xstride + SW + (pass + v) * W);
            }
        // Row h is loaded once and then applied to all R rows, which is the gain over R separate
        // row steps. None of the R target rows may be among the rows read here.
        for (idx h = 0; h < count; ++h) {
            const double *rr = rows + h * stride;
            V xr[SVT], xi[SVT];
            VI skip[SVT];
#pragma GCC unroll 8
            for (int v = 0; v < SVT; ++v) {
                load(xr[v], rr + (pass + v) * W);
                load(xi[v], rr + SW + (pass + v) * W);
                // A mask row has one 64-bit word per column, shared by the real and imaginary
                // parts, so mstride counts words and can be half of stride. With W = 4, pass = 2
                // and v = 1 the words start at column 12.
                if (MASK) __builtin_memcpy(&skip[v], masks + h * mstride + (pass + v) * W, sizeof skip[v]);
            }
#pragma GCC unroll 8
            for (int r = 0; r < R; ++r) {
                // The test is per target row: one row may skip term h while the others take it.
                if (SKIP && is_zero(t[r][h])) continue;
                const double tre = t[r][h].re, tim = t[r][h].im;
#pragma GCC unroll 8
                for (int v = 0; v < SVT; ++v) {
                    const V pr = xr[v] * tre - xi[v] * tim;
                    const V pi = xi[v] * tre + xr[v] * tim;
                    const V nre = ADD ? re[r][v] + pr : re[r][v] - pr;
                    const V nim = ADD ? im[r][v] + pi : im[r][v] - pi;
                    // The select works bit by bit, so a mask word must be all ones (keep the old
                    // value) or all zeros (take the new one). Zeroing the product instead would
                    // not do, since -0.0 + 0.0 is +0.0.
                    if (MASK) {
                        // Skipped lanes keep their bits.
                        re[r][v] = (V)(((VI)re[r][v] & skip[v]) | ((VI)nre & ~skip[v]));
                        im[r][v] = (V)(((VI)im[r][v] & skip[v]) | ((VI)nim & ~skip[v]));
                    } else {
                        re[r][v] = nre;
                        im[r][v] = nim;
                    }
                }
            }
        }
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < SVT; ++v) {
                store<V>(x + r * xstride + (pass + v) * W, re[r][v]);
                store<V>(x + r * xstride + SW + (pass + v) * W, im[r][v]);
            }
    }
}

// Here the skip depends on the column, not the term: t[h] is common to the whole strip, while the
// mask row of h says which columns leave that term out. t itself is never tested for zero.
template <int W, int SV, bool ADD>
ZOR_INLINE void strip_row_masked_body(double *x, const double *rows, idx stride, const Complex *t,
                                      const std::uint64_t *masks, idx mstride, idx count) {
    using V = typename VecOf<W>::type;
    using VI = typename LaneBits<V>::type;
    constexpr int SW = W * SV;
    V re[SV], im[SV];
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        load(re[v], x + v * W);
        load(im[v], x + SW + v * W);
    }
    for (idx h = 0; h < count; ++h) {
        const double tre = t[h].re, tim = t[h].im;
        const double *r = rows + h * stride;
        // The mask row advances with the packed row, so both pointers must start at the same term
        // when a caller begins partway through a chain.
        const std::uint64_t *mk = masks + h * mstride;
#pragma GCC unroll 8
        for (int v = 0; v < SV; ++v) {
            V xr, xi;
            VI skip;
            load(xr, r + v * W);
            load(xi, r + SW + v * W);
            __builtin_memcpy(&skip, mk + v * W, sizeof skip);
            const V pr = xr * tre - xi * tim;
            const V pi = xi * tre + xr * tim;
            const V nre = ADD ? re[v] + pr : re[v] - pr;
            const V nim = ADD ? im[v] + pi : im[v] - pi;
            // Skipped lanes keep their bits.
            re[v] = (V)(((VI)re[v] & skip) | ((VI)nre & ~skip));
            im[v] = (V)(((VI)im[v] & skip) | ((VI)nim & ~skip));
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        store<V>(x + v * W, re[v]);
        store<V>(x + SW + v * W, im[v]);
    }
}

// Reads a full strip of SW elements from b; callers handle narrower strips themselves.
template <int W, int SV>
ZOR_INLINE void strip_pack_body(double *x, const Complex *b, Complex d, bool scale) {
    using V = typename VecOf<W>::type;
    constexpr int SW = W * SV;
    const double dre = d.re, dim = d.im;
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        V re, im;
        load_split(re, im, &b[v * W].re);
        // Without scale the bits are copied as they are. Multiplying by one would not preserve
        // them: an infinite imaginary part times dim = 0 gives NaN in the real part.
        if (scale) {
            // Both products need the old re and im, so neither is overwritten until both are
            // formed.
            const V pr = re * dre - im * dim;
            const V pi = re * dim + im * dre;
            re = pr;
            im = pi;
        }
        store<V>(x + v * W, re);
        store<V>(x + SW + v * W, im);
    }
}

// Writes a full strip of SW elements to b, and with scale also updates x.
template <int W, int SV>
ZOR_INLINE void strip_unpack_body(Complex *b, double *x, Complex d, bool scale) {
    using V = typename VecOf<W>::type;
    constexpr int SW = W * SV;
    const double dre = d.re, dim = d.im;
#pragma GCC unroll 8
    for (int v = 0; v < SV; ++v) {
        V re, im;
        load(re, x + v * W);
        load(im, x + SW + v * W);
        if (scale) {
            const V pr = re * dre - im * dim;
            const V pi = re * dim + im * dre;
            re = pr;
            im = pi;
            // The scaled values go back into the strip as well, because later rows of a solve read
            // this row as a finished unknown.
            store<V>(x + v * W, re);
            store<V>(x + SW + v * W, im);
        }
        store_merged(&b[v * W].re, re, im);
    }
}

// Vectors of real (and of imaginary) parts per strip on this level, and the
// rows and vectors per pass of the tile.
#if ZOR_ISA_LEVEL == 0
constexpr int kSV = 2, kTR = 2, kTV = 1;
#elif ZOR_ISA_LEVEL == 1
constexpr int kSV = 2, kTR = 2, kTV = 1;
#else
// kTV must divide kSV. Four rows of two vectors in two parts keep 16 running values per pass,
// against 4 with the smaller settings above.
constexpr int kSV = 4, kTR = 4, kTV = 2;
#endif
// Callers size their arrays of term pointers by kStripTileMaxRows and fill one entry per tile row.
static_assert(kTR <= kStripTileMaxRows);
constexpr int kW = ZOR_ISA_WIDTH;

// The forms that test every multiplier run only where one may be zero.
void strip_row(double *x, const double *rows, idx stride, const Complex *t, idx count,
               bool skips) {
    // Passing true is correct for any multipliers and costs only the tests; passing false with a
    // zero among them would take its term.
    if (skips)
        strip_row_body<kW, kSV, true>(x, rows, stride, t, count);
    else
        strip_row_body<kW, kSV, false>(x, rows, stride, t, count);
}
void strip_row_add(double *x, const double *rows, idx stride, const Complex *t,
                   const unsigned char *skip, idx count) {
    // A null skip means that no term is left out.
    if (skip)
        strip_row_add_body<kW, kSV, true>(x, rows, stride, t, skip, count);
    else
        strip_row_add_body<kW, kSV, false>(x, rows, stride, t, skip, count);
}
// Updates exactly kTR rows, so t must hold that many pointers and a shorter group has to go
// through strip_row. The terms are those the rows have in common.
void strip_tile(double *x, idx xstride, const double *rows, idx stride, const Complex *const *t,
                idx count, bool skips) {
    if (skips)
        strip_tile_body<kW, kSV, kTR, kTV, true, false>(x, xstride, rows, stride, t, count);
    else
        strip_tile_body<kW, kSV, kTR, kTV, false, false>(x, xstride, rows, stride, t, count);
}
void strip_pack(double *x, const Complex *b, Complex d, bool scale) {
    strip_pack_body<kW, kSV>(x, b, d, scale);
}
void strip_unpack(Complex *b, double *x, Complex d, bool scale) {
    strip_unpack_body<kW, kSV>(b, x, d, scale);
}
void strip_row_masked(double *x, const double *rows, idx stride, const Complex *t,
                      const std::uint64_t *masks, idx mstride, idx count) {
    strip_row_masked_body<kW, kSV, false>(x, rows, stride, t, masks, mstride, count);
}
// One mask row per term applies to all the tile's rows; add selects the product's sign over the
// solve's.
void strip_tile_masked(double *x, idx xstride, const double *rows, idx stride,
                       const Complex *const *t, const std::uint64_t *masks, idx mstride, idx count,
                       bool add) {
    if (add)
        strip_tile_body<kW, kSV, kTR, kTV, false, true, true>(x, xstride, rows, stride, t, count,
                                                              masks, mstride);
    else
        strip_tile_body<kW, kSV, kTR, kTV, false, false, true>(x, xstride, rows, stride, t, count,
                                                               masks, mstride);
}
void strip_row_masked_add(double *x, const double *rows, idx stride, const Complex *t,
                          const std::uint64_t *masks, idx mstride, idx count) {
    strip_row_masked_body<kW, kSV, true>(x, rows, stride, t, masks, mstride, count);
}
// Has no skip argument: a group in which some row has a term to skip must use strip_row_add.
void strip_tile_add(double *x, idx xstride, const double *rows, idx stride,
                    const Complex *const *t, idx count) {
    strip_tile_body<kW, kSV, kTR, kTV, false, true>(x, xstride, rows, stride, t, count);
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

// The initialisers are positional and must follow the member order of ComplexSolveTiles.
// strip_row_masked and strip_row_masked_add have the same type, so exchanging them would compile
// and flip the sign of the updates. The first entry is the strip width in complex columns: 2 * 2 =
// 4 at two lanes.
template <>
const ComplexSolveTiles LevelRow<ComplexSolveTiles, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::kW * ZOR_ISA_NS::kSV, ZOR_ISA_NS::strip_row, ZOR_ISA_NS::strip_row_add,
    ZOR_ISA_NS::kTR, ZOR_ISA_NS::strip_tile, ZOR_ISA_NS::strip_tile_add,
    ZOR_ISA_NS::strip_pack, ZOR_ISA_NS::strip_unpack, ZOR_ISA_NS::strip_row_masked,
    ZOR_ISA_NS::strip_row_masked_add, ZOR_ISA_NS::strip_tile_masked};

}  // namespace zor
