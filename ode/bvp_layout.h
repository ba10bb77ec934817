// The problem kinds of the two-point boundary-value solvers and the layout of
// the one real and one Integer workspace that their common engine hands on
// to the finite-difference core, the Newton layer, the block solver and the
// difference Jacobian.
//
// With n equations and room for M mesh points (N = M n), the real workspace
// holds, in this order:
//
//   bcres n, monitor M, diagblk M n^2, coupblk M n^2, border M n^2, rhs N,
//   defect N, fval N, hmesh M, corr N, grad N, factwk 2 n^2, solvewk N,
//   dyinc n, yscale n
//
// except that the linear problem (kind 1) needs no Newton gradient: its
// deferred corrections sit where the gradient would be, so corr and grad
// name the same N reals and the workspace is one N shorter. The Integer
// workspace holds colperm N, rowperm N, nadd M, permwk n and, for the
// problems whose Jacobians are differenced (kinds 2 and 4), the column
// grouping igrp 2n+1, the column pointers icolp n+1 and the row numbers
// irow n^2 of the full n x n pattern.
//
// Every length and offset is a 64-bit count: 3 n^2 M passes 2^31 already for
// n = 100 and M = 10^5.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "zorvane/types.h"

namespace zor::ode {

// The problem kinds.
inline constexpr Integer kBvpLinear = 1;          // linear equations and conditions, callbacks fcnf, fcng
inline constexpr Integer kBvpKnownEnds = 2;       // known end values, Jacobians by differences
inline constexpr Integer kBvpGivenJacobians = 3;  // general conditions, the caller's Jacobians
inline constexpr Integer kBvpDiffJacobians = 4;   // general conditions, Jacobians by differences

// Whether a kind differences its Jacobians (and so needs the pattern arrays).
constexpr bool bvp_differences(Integer kind) noexcept {
    return kind == kBvpKnownEnds || kind == kBvpDiffJacobians;
}

// Offsets (in elements, from the start of each workspace) of every section,
// and the two total lengths. A section a kind does not have has length 0
// and the offset where it would start.
struct BvpLayout {
    // real workspace
    std::size_t bcres, monitor, diagblk, coupblk, border, rhs, defect, fval, hmesh, corr, grad,
        factwk, solvewk, dyinc, yscale;
    std::size_t lw;
    // Integer workspace
    std::size_t colperm, rowperm, nadd, permwk, igrp, icolp, irow;
    std::size_t liw;
};

// The layout for kind with n equations and M mesh points. False (layout
// untouched) for a kind outside 1..4, n < 1, M < 1, or lengths that do not
// fit a size_t.
inline bool bvp_layout(Integer kind, Integer n, Integer M, BvpLayout *out) noexcept {
    if (kind < kBvpLinear || kind > kBvpDiffJacobians || n < 1 || M < 1) return false;
    const std::size_t nn = static_cast<std::size_t>(n);
    const std::size_t mm = static_cast<std::size_t>(M);
    std::size_t n2, blk, big;  // n^2, M n^2, N
    if (!size_product(nn, nn, &n2) || !size_product(n2, mm, &blk) || !size_product(nn, mm, &big)) {
        return false;
    }
    BvpLayout L{};
    std::size_t at = 0;
    bool ok = true;
    // Places a section of len elements at the running offset.
    auto put = [&](std::size_t *field, std::size_t len) {
        *field = at;
        ok = ok && !__builtin_add_overflow(at, len, &at);
    };
    put(&L.bcres, nn);
    put(&L.monitor, mm);
    put(&L.diagblk, blk);
    put(&L.coupblk, blk);
    put(&L.border, blk);
    put(&L.rhs, big);
    put(&L.defect, big);
    put(&L.fval, big);
    put(&L.hmesh, mm);
    put(&L.corr, big);
    if (kind == kBvpLinear) {
        L.grad = L.corr;
    } else {
        put(&L.grad, big);
    }
    put(&L.factwk, 2 * n2);
    put(&L.solvewk, big);
    put(&L.dyinc, nn);
    put(&L.yscale, nn);
    L.lw = at;

    at = 0;
    put(&L.colperm, big);
    put(&L.rowperm, big);
    put(&L.nadd, mm);
    put(&L.permwk, nn);
    const bool pattern = bvp_differences(kind);
    put(&L.igrp, pattern ? 2 * nn + 1 : 0);
    put(&L.icolp, pattern ? nn + 1 : 0);
    put(&L.irow, pattern ? n2 : 0);
    L.liw = at;
    if (!ok) return false;
    *out = L;
    return true;
}

// The sections of a real workspace rw and an Integer workspace iw laid out
// by bvp_layout. Sections a kind does not have are null.
struct BvpSections {
    double *bcres, *monitor, *diagblk, *coupblk, *border, *rhs, *defect, *fval, *hmesh, *corr, *grad,
        *factwk, *solvewk, *dyinc, *yscale;
    Integer *colperm, *rowperm, *nadd, *permwk, *igrp, *icolp, *irow;
};

inline BvpSections bvp_sections(const BvpLayout &L, Integer kind, double *rw, Integer *iw) noexcept {
    const bool pattern = bvp_differences(kind);
    BvpSections s{};
    s.bcres = rw + L.bcres;
    s.monitor = rw + L.monitor;
    s.diagblk = rw + L.diagblk;
    s.coupblk = rw + L.coupblk;
    s.border = rw + L.border;
    s.rhs = rw + L.rhs;
    s.defect = rw + L.defect;
    s.fval = rw + L.fval;
    s.hmesh = rw + L.hmesh;
    s.corr = rw + L.corr;
    s.grad = rw + L.grad;
    s.factwk = rw + L.factwk;
    s.solvewk = rw + L.solvewk;
    s.dyinc = rw + L.dyinc;
    s.yscale = rw + L.yscale;
    s.colperm = iw + L.colperm;
    s.rowperm = iw + L.rowperm;
    s.nadd = iw + L.nadd;
    s.permwk = iw + L.permwk;
    s.igrp = pattern ? iw + L.igrp : nullptr;
    s.icolp = pattern ? iw + L.icolp : nullptr;
    s.irow = pattern ? iw + L.irow : nullptr;
    return s;
}

}  // namespace zor::ode
