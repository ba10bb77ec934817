// A backward rotation sequence from the right on a block of rows of an upper
// triangle, one entry per instruction-set level (frame/isa.h); body in
// kernels/triangle_rows_body.h, compiled once per level by
// kernels/triangle_rows_{sse2,avx2,avx512}.cpp.
//
// Rotation k (1-based, (c[k-1], s[k-1])) acts within each row on columns k
// and k+1 as (x, y) := (c*x + s*y, c*y - s*x), the rotations taken from the
// last down, a rotation (1, 0) skipped. One vector holds a column of the
// block (one row per lane); the block is read and written in square tiles
// turned around in registers. Every element meets the operations, in the
// order and with the operand order, of the row loop of
// kernels/factor_update.cpp as compiled there: (y*s) + (x*c) and
// (y*c) - (x*s), so no level changes a result bit.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor {

struct TriangleRows {
    // Rows per block: the level's vector width.
    int width;
    // Rotations k2-1 down to klo (klo < k2) on the width rows starting at a
    // (row 1 of the block at a, column 1 at a[0], rows td apart). Only
    // columns klo .. k2 of those rows are read or written.
    void (*right)(double *a, std::ptrdiff_t td, Integer k2, Integer klo, const double *c,
                  const double *s);
};

template <>
const TriangleRows LevelRow<TriangleRows, 0>::entries;
template <>
const TriangleRows LevelRow<TriangleRows, 1>::entries;
template <>
const TriangleRows LevelRow<TriangleRows, 2>::entries;

inline constexpr LevelTable<TriangleRows> kTriangleRows = {
    {&LevelRow<TriangleRows, 0>::entries, &LevelRow<TriangleRows, 1>::entries,
     &LevelRow<TriangleRows, 2>::entries}};

// The entry of the level in force.
inline const TriangleRows &triangle_rows() noexcept { return kTriangleRows.in_use(); }

}  // namespace zor
