// The register tiles of the blocked products, as one family of entry points
// per instruction-set level (frame/isa.h). The bodies are in
// kernels/gemm_tiles_body.h, compiled once per level by
// kernels/gemm_tiles_{sse2,avx2,avx512}.cpp; kernels/gemm_frame.h runs them.
//
// Every tile keeps each chain of terms in its defined order: the tiles work
// on many independent chains side by side and never reorder, merge or fuse
// the terms of one chain.
#pragma once

#include <cstddef>

#include "frame/isa.h"

namespace zor {

using idx = std::ptrdiff_t;

// The three forms of the real update C(i,j) := chain over l of P(l,j)*Q(i,l):
//   add    c := (p*q) + c from the (beta-scaled) element of C, a term whose
//          element of Q is 0 skipped;
//   sub    c := c - (p*q), same skips (the solve);
//   inner  s := (p*q) + s from +0.0, nothing skipped, then c := s*alpha or
//          c*beta + s*alpha.
enum GemmForm { kGemmAdd = 0, kGemmSub = 1, kGemmInner = 2 };

// One real MR x NR tile over kk terms.
struct RealTileArgs {
    idx kk;                     // terms per chain
    const double *q;            // MR values per l
    const double *p;            // NR values per l
    const unsigned char *skip;  // MR flags per l (1: skip the term)
    double *c;
    idx ldc;
    double alpha, beta;         // beta scales C first (add, sub); alpha, beta close inner
};

// One complex MR x NR tile over kk terms of c := c + q*p, the chains held as
// separate real and imaginary parts.
struct ComplexTileArgs {
    idx kk;                     // terms per chain
    const double *q;            // per l: MR real parts, MR imaginary parts
    const double *p;            // per l: NR real parts, NR imaginary parts
    const unsigned char *skip;  // per l: MR flags (1: skip the term)
    double *cre, *cim;          // MR x NR chains, row stride NR, in and out
};

using RealTileFn = void (*)(const RealTileArgs &);
using ComplexTileFn = void (*)(const ComplexTileArgs &);
// Row i of a solve block: the terms of count earlier rows (rows[h] weighted
// by e[h], in order), then the product by r when nonunit.
using SolveRowFn = void (*)(idx n, double *bi, const double *const *rows, const double *e,
                            idx count, bool nonunit, double r);

// The tiles of one level and their sizes.
struct RealGemmTiles {
    int mr, nr;
    RealTileFn tile[3][2];  // by form, without and with skip tests
    SolveRowFn solve_row;
    // The pair form c := (p1*q1 + p2*q2) + c from the (beta-scaled) element
    // of C, a term whose flag is set skipped; per l, Q holds MR values q1
    // then MR values q2, P holds NR values p1 then NR values p2. Without and
    // with skip tests.
    RealTileFn pair[2];
    // y[i] := a*(x[i]*alpha) + y[i] for i < n, skipped where x[i] compares
    // equal to 0 (x and y apart): one term of many chains that differ in
    // their multiplier, as the right-side triangular product forms them.
    void (*skip_axpy)(idx n, double a, double alpha, const double *x, double *y);
    // tile[][] on the first nr/2 columns of P's micro-panels (still nr values
    // per l): MR x nr/2 tiles for the last columns of C when at most nr/2
    // remain, so that an edge does not run the arithmetic of a full tile.
    RealTileFn half[3][2];
    // The add form with every product and sum in the operand order of the
    // plain loops (b*t, then the product plus C's element; C*beta first), so
    // that a NaN made from two NaNs is the one the loops keep: whole and
    // half-width tiles, without and with skip tests.
    RealTileFn pinned[2][2];
    // The sub form with Q's element as the first operand of every product
    // (q*p, then C's element minus it) and C's element times beta first
    // whatever beta is, as the right-side solve's loops take their
    // transposed terms; no term skipped. Whole and half-width tiles.
    RealTileFn pinned_sub[2];
    // The sub form with P's element as the first operand of every product
    // (p*q, then C's element minus it), C's element times beta first unless
    // beta is 1, as the right-side solve's loops take their untransposed
    // terms: whole and half-width tiles, without and with skip tests.
    RealTileFn pinned_sub_p[2][2];
};
struct ComplexGemmTiles {
    int mr, nr;
    ComplexTileFn tile[2];  // without and with skip tests
};

// The largest tile of any level, for edge copies.
inline constexpr int kRealTileMaxMR = 8, kRealTileMaxNR = 16;
inline constexpr int kComplexTileMaxMR = 8, kComplexTileMaxNR = 8;

template <>
const RealGemmTiles LevelRow<RealGemmTiles, 0>::entries;
template <>
const RealGemmTiles LevelRow<RealGemmTiles, 1>::entries;
template <>
const RealGemmTiles LevelRow<RealGemmTiles, 2>::entries;
template <>
const ComplexGemmTiles LevelRow<ComplexGemmTiles, 0>::entries;
template <>
const ComplexGemmTiles LevelRow<ComplexGemmTiles, 1>::entries;
template <>
const ComplexGemmTiles LevelRow<ComplexGemmTiles, 2>::entries;

inline constexpr LevelTable<RealGemmTiles> kRealGemmTiles = {
    {&LevelRow<RealGemmTiles, 0>::entries, &LevelRow<RealGemmTiles, 1>::entries,
     &LevelRow<RealGemmTiles, 2>::entries}};
inline constexpr LevelTable<ComplexGemmTiles> kComplexGemmTiles = {
    {&LevelRow<ComplexGemmTiles, 0>::entries, &LevelRow<ComplexGemmTiles, 1>::entries,
     &LevelRow<ComplexGemmTiles, 2>::entries}};

}  // namespace zor
