// The inner passes of the Householder tridiagonalisation (linalg/tridiag.cpp)
// as one family of entry points per instruction-set level (frame/isa.h). The
// bodies are in linalg/tridiag_loops_body.h, compiled once per level by
// linalg/tridiag_loops_{sse2,avx2,avx512}.cpp.
//
// Both passes give every element exactly the operations, in the order, of
// the level-2 kernels the reduction is defined by (the symmetric product
// f06pcc and rank-2 update f06prc on the lower triangle, the transposed
// product f06pac and rank-1 update f06pmc); only the visiting of
// independent elements changes, so no result bit depends on the level.
#pragma once

#include <cstddef>

#include "frame/isa.h"

namespace zor::linalg {

// Columns of Q carried through the reflections at a time; form_q_columns
// holds a block this wide in registers.
inline constexpr std::ptrdiff_t kQColumns = 32;

struct TridiagLoops {
    // One pass over rows 0 .. m-1 of the lower triangle of the row-major
    // matrix a (row stride tda). Row r first takes the rank-2 update that
    // f06prc(Zor_Lower, ., -1.0, uo, 1, qo, 1, a, tda) gives it when uo is
    // not null, and is then read by the symmetric product of the next step,
    // y := alpha*A*x row by row as f06pcc runs it with beta = 0 (y[0 .. m-1]
    // must hold +0 on entry; alpha == 0 leaves y alone).
    void (*update_product)(std::ptrdiff_t m, double *a, std::ptrdiff_t tda, const double *uo,
                           const double *qo, const double *x, double alpha, double *y);
    // The rank-2 update alone on rows r0 .. r1-1.
    void (*update_rows)(std::ptrdiff_t r0, std::ptrdiff_t r1, double *a, std::ptrdiff_t tda,
                        const double *u, const double *q);
    // The formation of Q restricted to the columns c0 .. c1-1 of z (row
    // stride tdz): steps i = max(c0, 1) .. n-1 in order, step i being
    //   if c0 <= i-1 < c1: z(n-1, i-1) := z(i-1, i-1), z(i-1, i-1) := 1;
    //   if h[i] != 0: on the columns c0 .. min(c1, i)-1 and rows 0 .. i-1,
    //     w := (1/h[i]) Z^T u_i as f06pac(Zor_Trans) with beta = 0 forms it,
    //     then Z := Z + u_i (w^T) * -1 as f06pmc(., ., -1.0, u_i, w) does,
    //     rows with u_i[k] == 0 skipped in both;
    //   if c0 <= i < c1: z(k, i) := 0 for k < i;
    // u_i is up[i*(i-1)/2 .. +i-1]; work holds c1-c0 doubles.
    void (*form_q_columns)(std::ptrdiff_t n, double *z, std::ptrdiff_t tdz, std::ptrdiff_t c0,
                           std::ptrdiff_t c1, const double *up, const double *h, double *work);
};

}  // namespace zor::linalg

namespace zor {

template <>
const linalg::TridiagLoops LevelRow<linalg::TridiagLoops, 0>::entries;
template <>
const linalg::TridiagLoops LevelRow<linalg::TridiagLoops, 1>::entries;
template <>
const linalg::TridiagLoops LevelRow<linalg::TridiagLoops, 2>::entries;

namespace linalg {

inline constexpr LevelTable<TridiagLoops> kTridiagLoops = {
    {&LevelRow<TridiagLoops, 0>::entries, &LevelRow<TridiagLoops, 1>::entries,
     &LevelRow<TridiagLoops, 2>::entries}};

inline const TridiagLoops &tridiag_loops() noexcept { return kTridiagLoops.in_use(); }

}  // namespace linalg
}  // namespace zor
