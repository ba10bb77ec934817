// Rotation sequences applied from the right to blocks of rows of a
// row-major matrix, one family of entry points per instruction-set level
// (frame/isa.h); bodies in kernels/rotation_rows_body.h, compiled once per
// level by kernels/rotation_rows_{sse2,avx2,avx512}.cpp.
//
// From the right a rotation acts within each row, on two of its columns, and
// the rotations of one row form a chain of dependent steps. A block of rows
// is turned into a column-major tile (a column of the tile holds one column
// of the block, one row per vector lane), so that one step is a few
// full-width vector operations across the rows; the tile goes back when the
// sequence is done. Every element meets exactly the operations, in the
// order and with the operand order, of the plain row loop in
// kernels/matrix_utils.cpp, so no level changes a result bit.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor {

// One rotation sequence from the right: rotations k1 .. k2-1 (1-based,
// (c[k-1], s[k-1])) in the order of forward, pivot as in f06qxc (variable,
// top or bottom; anything else does nothing).
struct RightSequence {
    Integer pivot;
    bool forward;
    Integer k1, k2;
    const double *c;
    const double *s;
};

struct RotationRows {
    // Applies the sequence to the leading rows of the m-row matrix a (row 1
    // at a, rows tda apart) in blocks of whole vectors of rows; returns the
    // number of leading rows done, a multiple of the level's vector width,
    // and leaves the others alone.
    std::ptrdiff_t (*right)(double *a, Integer tda, std::ptrdiff_t m, const RightSequence &seq);
    // The same on a complex matrix with real rotations (tda in elements): the
    // rotations act on the real and the imaginary parts alike; the leading
    // rows done are a multiple of half the vector width.
    std::ptrdiff_t (*complex_right)(Complex *a, Integer tda, std::ptrdiff_t m,
                                    const RightSequence &seq);
};

template <>
const RotationRows LevelRow<RotationRows, 0>::entries;
template <>
const RotationRows LevelRow<RotationRows, 1>::entries;
template <>
const RotationRows LevelRow<RotationRows, 2>::entries;

inline constexpr LevelTable<RotationRows> kRotationRows = {
    {&LevelRow<RotationRows, 0>::entries, &LevelRow<RotationRows, 1>::entries,
     &LevelRow<RotationRows, 2>::entries}};

// The entry points of the level in force.
inline const RotationRows &rotation_rows() noexcept { return kRotationRows.in_use(); }

}  // namespace zor
