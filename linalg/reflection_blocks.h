// Householder reflections applied to a block of columns, a group of
// reflections at a time, as one family of entry points per instruction-set
// level (frame/isa.h). The bodies are in linalg/reflection_blocks_body.h,
// compiled once per level by linalg/reflection_blocks_{sse2,avx2,avx512}.cpp.
//
// A reflection P = I - u u^T changes each column c of the matrix by itself:
//   w := +0, then for each row r with u_r != 0 in ascending order
//        w := c_r*(u_r*1) + w,
//   then for each row r with u_r != 0 in ascending order
//        c_r := w*(u_r*(-1)) + c_r,
// which are, element for element and operand for operand, the operations
// of the transposed row-major product f06pac with alpha = 1 and beta = 0
// followed by the rank-one update f06pmc with alpha = -1 (the factors u_r*1
// and u_r*(-1) are true products, so a NaN keeps its sign). As the columns
// are independent, a group of reflections is applied in order to a few
// vectors of columns held in cache before the next columns are taken.
#pragma once

#include <cstddef>

#include "frame/isa.h"

namespace zor::linalg {

using idx = std::ptrdiff_t;

// One reflection of a group: u[0], u[inc], ..., u[(len-1)*inc] act on rows
// first .. first+len-1 of the block.
struct Reflection {
    const double *u;
    idx inc, first, len;
};

// Applies refl[0], refl[1], ..., refl[count-1] in that order to the width
// columns of the row-major block c (row stride ldc).
using ReflectFn = void (*)(const Reflection *refl, idx count, double *c, idx ldc, idx width);

struct ReflectionBlocks {
    ReflectFn apply;
};

}  // namespace zor::linalg

namespace zor {

template <>
const linalg::ReflectionBlocks LevelRow<linalg::ReflectionBlocks, 0>::entries;
template <>
const linalg::ReflectionBlocks LevelRow<linalg::ReflectionBlocks, 1>::entries;
template <>
const linalg::ReflectionBlocks LevelRow<linalg::ReflectionBlocks, 2>::entries;

namespace linalg {

inline constexpr LevelTable<ReflectionBlocks> kReflectionBlocks = {
    {&LevelRow<ReflectionBlocks, 0>::entries, &LevelRow<ReflectionBlocks, 1>::entries,
     &LevelRow<ReflectionBlocks, 2>::entries}};

// The entry of the level in force.
inline void apply_reflections(const Reflection *refl, idx count, double *c, idx ldc, idx width) {
    if (count > 0 && width > 0) kReflectionBlocks.in_use().apply(refl, count, c, ldc, width);
}

}  // namespace linalg
}  // namespace zor
