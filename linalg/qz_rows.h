// The column transformations of the QZ method (plane rotations and
// three-element reflections acting on adjacent columns) applied to a band
// of rows of a row-major matrix, as one family of entry points per
// instruction-set level: the rows are laid side by side in the lanes of a
// vector, so that one transformation changes every row of the band in one
// pass. Each element takes exactly the operations of the one-row forms in
// linalg/qz.cpp, operand order included.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor::linalg {

// A transformation of columns (c + 1, c) (pairs) or (c + 2, c + 1, c)
// (triples). For a row (y1, y2[, y3]) of those columns, first column
// highest:
//   kOpPairColumn  t = w y2 + y1,  y1 = g1 t + y1,  y2 = t g2 + y2
//   kOpPairSweep   t = y2 w + y1,  y1 = g1 t + y1,  y2 = t g2 + y2
//   kOpTriple      t = (w y2 + y1) + w3 y3 (y2 w, y3 w3 when the call's
//                  weight_first is false), y1 = g1 t + y1, y2 = g2 t + y2,
//                  y3 = t g3 + y3
// where a product or sum written x y keeps x's NaN of two NaN operands.
enum : Integer { kOpPairColumn = 0, kOpPairSweep = 1, kOpTriple = 2 };

struct ColumnOp {
    Integer c, kind;
    double w, w3, g1, g2, g3;
};

struct ColumnOpArgs {
    double *first;      // the element in the band's first row and column c0
    std::ptrdiff_t td;  // distance between rows
    Integer rows;       // rows in the band
    Integer c0, c1;     // the columns the transformations reach
    const ColumnOp *ops;
    std::size_t count;
    bool weight_first;  // the order of the triples' products w y
    double *buf;        // (c1 - c0 + 1) * rows_per_pass doubles
};

using ColumnOpFn = void (*)(const ColumnOpArgs &);

struct QzRowSteps {
    int rows_per_pass;
    ColumnOpFn apply;
};

}  // namespace zor::linalg

namespace zor {

template <>
const linalg::QzRowSteps LevelRow<linalg::QzRowSteps, 0>::entries;
template <>
const linalg::QzRowSteps LevelRow<linalg::QzRowSteps, 1>::entries;
template <>
const linalg::QzRowSteps LevelRow<linalg::QzRowSteps, 2>::entries;

inline constexpr LevelTable<linalg::QzRowSteps> kQzRowSteps = {
    {&LevelRow<linalg::QzRowSteps, 0>::entries, &LevelRow<linalg::QzRowSteps, 1>::entries,
     &LevelRow<linalg::QzRowSteps, 2>::entries}};

}  // namespace zor
