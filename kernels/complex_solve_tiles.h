// The register steps of the complex left-side triangular solve and product
// in column strips, as one family of entry points per instruction-set level
// (frame/isa.h). The bodies are in kernels/complex_solve_tiles_body.h,
// compiled once per level by kernels/complex_solve_tiles_{sse2,avx2,avx512}.cpp;
// kernels/complex_triangular_strips.cpp runs them.
//
// A strip holds sw columns of every row of B, each row packed as sw real
// parts followed by sw imaginary parts. The step gives each element of one
// row its chain of terms in the defined order; the sw chains of a row are
// independent, so running them side by side changes no bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor {

using idx = std::ptrdiff_t;

// Row x of a strip takes, for h = 0 .. count-1 in turn, the term of the
// packed row rows + h*stride (doubles) with multiplier t[h]:
//   x.re := x.re - (t.re r.re - t.im r.im),  x.im := x.im - (t.re r.im + t.im r.re),
// the library's complex product and difference; a term whose t is zero (both
// parts, of either sign) is skipped. skips false promises that no t is zero,
// which spares the tests.
using StripRowFn = void (*)(double *x, const double *rows, idx stride, const Complex *t,
                            idx count, bool skips);

// Row x of a strip of the triangular product takes, for h = 0 .. count-1 in
// turn, the term of the packed row rows + h*stride with multiplier t[h]:
//   x.re := x.re + (t.re r.re - t.im r.im),  x.im := x.im + (t.re r.im + t.im r.re);
// skipped where skip[h] is set (skip null: none is).
using StripRowAddFn = void (*)(double *x, const double *rows, idx stride, const Complex *t,
                               const unsigned char *skip, idx count);

// Rows x, x + xstride, ... (rows_per_tile of them) of a strip each take the
// same terms as strip_row, row r with multipliers t[r][h]; the chains of the
// rows share the loads of the rows they read. For the solves whose rows
// begin their chains with the same terms.
using StripTileFn = void (*)(double *x, idx xstride, const double *rows, idx stride,
                             const Complex *const *t, idx count, bool skips);
// The same rows of the triangular product over the same terms, every term
// taken (rows with skipped terms run strip_row_add).
using StripTileAddFn = void (*)(double *x, idx xstride, const double *rows, idx stride,
                                const Complex *const *t, idx count);

// A full strip row (sw elements) into its parts: x := b*d (the library's
// product, b first) when scale, else x := b.
using StripPackFn = void (*)(double *x, const Complex *b, Complex d, bool scale);
// The other way: x := x*d when scale (x first), then b := x.
using StripUnpackFn = void (*)(Complex *b, double *x, Complex d, bool scale);

// strip_row with a skip per lane: lane l of the term of row h is skipped
// where masks[h*mstride + l] is all ones (zero: taken); no multiplier test.
// For the solves whose skips depend on the solution's own elements.
using StripRowMaskedFn = void (*)(double *x, const double *rows, idx stride, const Complex *t,
                                  const std::uint64_t *masks, idx mstride, idx count);

// The same for the triangular product: x + t*r in the taken lanes.
using StripRowMaskedAddFn = StripRowMaskedFn;

// strip_tile with the lane masks of strip_row_masked, shared by the rows
// (they belong to the rows read); x - t*r, or x + t*r when add.
using StripTileMaskedFn = void (*)(double *x, idx xstride, const double *rows, idx stride,
                                   const Complex *const *t, const std::uint64_t *masks,
                                   idx mstride, idx count, bool add);

struct ComplexSolveTiles {
    int sw;  // complex columns of a strip
    StripRowFn strip_row;
    StripRowAddFn strip_row_add;
    int rows_per_tile;
    StripTileFn strip_tile;
    StripTileAddFn strip_tile_add;
    StripPackFn strip_pack;
    StripUnpackFn strip_unpack;
    StripRowMaskedFn strip_row_masked;
    StripRowMaskedAddFn strip_row_masked_add;
    StripTileMaskedFn strip_tile_masked;
};

// The most rows of any level's strip_tile.
inline constexpr int kStripTileMaxRows = 8;

template <>
const ComplexSolveTiles LevelRow<ComplexSolveTiles, 0>::entries;
template <>
const ComplexSolveTiles LevelRow<ComplexSolveTiles, 1>::entries;
template <>
const ComplexSolveTiles LevelRow<ComplexSolveTiles, 2>::entries;

inline constexpr LevelTable<ComplexSolveTiles> kComplexSolveTiles = {
    {&LevelRow<ComplexSolveTiles, 0>::entries, &LevelRow<ComplexSolveTiles, 1>::entries,
     &LevelRow<ComplexSolveTiles, 2>::entries}};

}  // namespace zor
