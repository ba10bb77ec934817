// The register tiles of the blocked Crout LU factorisation (linalg/real_lu.cpp),
// as one family of entry points per instruction-set level (frame/isa.h). The
// bodies are in linalg/crout_tiles_body.h, compiled once per level by
// linalg/crout_tiles_{sse2,avx2,avx512}.cpp.
//
// A chain is one element's sum of products: it takes its terms one by one in
// ascending order, one rounded product and one rounded sum or difference per
// term, the element of L first in the product and the running value first in
// the sum, as the matrix-vector loops of the column-by-column factorisation
// do. The tiles run many independent chains side by side (rows of L against
// columns of U) and never reorder, merge or fuse the terms of one chain; a
// chain split into several calls carries its running value through memory,
// which is exact.
#pragma once

#include <cstddef>

#include "frame/isa.h"

namespace zor::linalg {

using idx = std::ptrdiff_t;

// c(r, j) := c(r, j) + q(r, l)*p(l, j)  (or - when sub), for l = 0 .. kk-1 in
// that order, r < rows, j < cols; q(r, l) = q[r*ldq + l], p(l, j) =
// p[l*ldp + j], c(r, j) = c[r*ldc + j]. cols is rounded up to a multiple of
// kCroutColumnStep: the rows of p and c must hold that many columns.
struct CroutChainArgs {
    idx rows, cols, kk;
    const double *q;
    idx ldq;
    const double *p;
    idx ldp;
    double *c;
    idx ldc;
};

inline constexpr idx kCroutColumnStep = 8;

struct CroutTiles {
    void (*add)(const CroutChainArgs &);
    void (*sub)(const CroutChainArgs &);
    // x[j] := x[j] / d for j < n.
    void (*divide)(idx n, double *x, double d);
};

}  // namespace zor::linalg

namespace zor {
template <>
const linalg::CroutTiles LevelRow<linalg::CroutTiles, 0>::entries;
template <>
const linalg::CroutTiles LevelRow<linalg::CroutTiles, 1>::entries;
template <>
const linalg::CroutTiles LevelRow<linalg::CroutTiles, 2>::entries;
}  // namespace zor

namespace zor::linalg {
inline constexpr LevelTable<CroutTiles> kCroutTiles = {
    {&LevelRow<CroutTiles, 0>::entries, &LevelRow<CroutTiles, 1>::entries,
     &LevelRow<CroutTiles, 2>::entries}};
}  // namespace zor::linalg
