// The column-panel steps of the triangular solves, as one family of entry points per instruction-set level
// (frame/isa.h). The bodies are in kernels/real_trsm_panel_body.h, compiled
// once per level by kernels/real_trsm_panel_{sse2,avx2,avx512}.cpp;
// kernels/real_trsm_blocked.cpp runs them.
//
// In the left solves that take the nearest solved rows first, row i of X
// takes, after its scaling by alpha, the terms of rows i+1, i+2, ... in that
// order, so it cannot start before row i+1 is final: rows are solved one
// after another, and only the columns of B are independent. The right-side
// solves are the same with the roles turned: the columns of X are solved
// one after another and the rows of B are independent, so their panels hold
// a few vectors of rows of B, transposed. A panel holds a few vectors of
// every solved row in registers while one row's chain runs, each element
// taking its terms in the order of the plain loops, one rounded product and
// one rounded difference per term; nothing is fused or reordered.
#pragma once

#include <cstddef>

#include "frame/isa.h"

namespace zor {

using idx = std::ptrdiff_t;

// The kinds of panel step. A panel holds rows 0 .. total-1, packed at a
// stride of nv*width doubles; the rows a step solves hold B on entry and X
// on return, the others are final.
//   kPanelLeftNear    rows solve-1 down to 0, rows solve .. total-1 final:
//       x(i) := x(i)*alpha                when alpha != 1,
//       x(i) := x(i) - x(l)*e(i,l)        for l = i+1 .. total-1, skipped
//                                         when e(i,l) == 0,
//       x(i) := x(i)*rdiag[i]             when rdiag is not null;
//   kPanelRightNear   the same rows and chain with nothing skipped, x(i)
//       scaled by alpha whatever it is, and x(i) := x(i)/diag[i] at the
//       end when diag is not null;
//   kPanelRightFar    as kPanelRightNear, but rows total-solve up to
//       total-1, rows 0 .. total-solve-1 final, and the chain over
//       l = 0 .. i-1;
//   kPanelRightFarMasked  the rows and chain of kPanelRightFar, alpha as in
//       kPanelLeftNear, and a lane's term of row l skipped where x(l) was 0
//       before its division: x(i) := x(i)/diag[i] only in the lanes where
//       x(i) != 0, those lanes noted in mask (all bits set, nv*width per row)
//       and lane_zero[i] set when some lane < lanes is not.
// e(i,l) is e[i*ers + l], or e[i*(i-1)/2 + l] when tri (rows of a packed
// lower triangle); only the e(i,l) of the chain are read. has_zero[i] is
// nonzero when some e(i,l) of row i's chain equals 0 (only such rows test
// their terms).
enum TrsmPanelKind {
    kPanelLeftNear = 0,
    kPanelRightNear = 1,
    kPanelRightFar = 2,
    kPanelRightFarMasked = 3,
    kPanelKinds = 4
};

struct TrsmPanelArgs {
    idx solve, total;
    double *x;
    const double *e;
    idx ers;
    bool tri;
    const unsigned char *has_zero;  // kPanelLeftNear
    const double *rdiag;            // kPanelLeftNear
    const double *diag;             // the right kinds
    double alpha;
    double *mask;                   // kPanelRightFarMasked
    unsigned char *lane_zero;       // kPanelRightFarMasked
    idx lanes;                      // kPanelRightFarMasked: lanes that hold data
};

using TrsmPanelFn = void (*)(const TrsmPanelArgs &);

inline constexpr int kTrsmPanelMaxVectors = 8;

// The panel steps of one level: step[kind][v-1] runs a panel of v vectors.
struct RealTrsmPanels {
    int width;  // doubles per vector
    TrsmPanelFn step[kPanelKinds][kTrsmPanelMaxVectors];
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
