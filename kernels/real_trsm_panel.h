// The column-panel step of the left-side solves that take the nearest
// solved rows first, as one family of entry points per instruction-set level
// (frame/isa.h). The bodies are in kernels/real_trsm_panel_body.h, compiled
// once per level by kernels/real_trsm_panel_{sse2,avx2,avx512}.cpp;
// kernels/real_trsm_blocked.cpp runs them.
//
// In those orders row i of X takes, after its scaling by alpha, the terms of
// rows i+1, i+2, ... in that order, so it cannot start before row i+1 is
// final: rows are solved one after another, and only the columns of B are
// independent. A panel holds a few vectors of columns of every row in
// registers while one row's chain runs, each element taking its terms in
// the order of the plain loops, one rounded product and one rounded
// difference per term; nothing is fused or reordered.
#pragma once

#include <cstddef>

#include "frame/isa.h"

namespace zor {

using idx = std::ptrdiff_t;

// One column panel of nv vectors (nv*width doubles a row) over the rows of a
// slab. x holds rows 0 .. total-1 of the panel, packed at a stride of
// nv*width; rows solve .. total-1 are already final and rows 0 .. solve-1
// hold B, which the step overwrites with X from row solve-1 up to row 0:
//   x(i) := x(i)*alpha                 when alpha != 1,
//   x(i) := x(i) - x(l)*e(i,l)         for l = i+1 .. total-1, skipped when
//                                      e(i,l) == 0,
//   x(i) := x(i)*rdiag[i]              when rdiag is not null.
// e(i,l) is e[i*ers + l] (read for l > i only); has_zero[i] is nonzero when
// some e(i,l), l > i, equals 0 (only such rows test their terms).
struct TrsmPanelArgs {
    idx solve, total;
    double *x;
    const double *e;
    idx ers;
    const unsigned char *has_zero;
    const double *rdiag;
    double alpha;
};

using TrsmPanelFn = void (*)(const TrsmPanelArgs &);

inline constexpr int kTrsmPanelMaxVectors = 8;

// The panel steps of one level: step[v-1] runs a panel of v vectors.
struct RealTrsmPanels {
    int width;  // doubles per vector
    TrsmPanelFn step[kTrsmPanelMaxVectors];
};

template <>
const RealTrsmPanels LevelRow<RealTrsmPanels, 0>::entries;
template <>
const RealTrsmPanels LevelRow<RealTrsmPanels, 1>::entries;
template <>
const RealTrsmPanels LevelRow<RealTrsmPanels, 2>::entries;

inline constexpr LevelTable<RealTrsmPanels> kRealTrsmPanels = {
    {&LevelRow<RealTrsmPanels, 0>::entries, &LevelRow<RealTrsmPanels, 1>::entries,
     &LevelRow<RealTrsmPanels, 2>::entries}};

}  // namespace zor
