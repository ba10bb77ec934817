// The blocked-product frame: block sizes, packing space and the pass loop,
// written once for every blocked kernel (real and complex products, the
// real left-side solve, and the blocked paths of the factorizations).
//
// A blocked kernel updates C(i,j), i < m, j < n, by chains of kk terms that
// pair row i of an operand Q with column j of an operand P. The frame packs
// P panel by panel (nc columns, in micro-panels of nr) and Q block by block
// (mc rows, in micro-panels of mr), both in term order, and hands every
// mr x nr tile of C, with its packed micro-panels, to the kernel. Terms past
// kc run in further passes, C carrying each chain from one pass to the next.
// The frame never touches an element of C and never reorders terms: what a
// tile computes, and so every result bit, is the kernel's.
//
// Plugging in a kernel: write a pass class K (one object per pass) with
//   static constexpr int kValues;   doubles per packed element (1 real,
//                                   2 complex: real parts ahead of imaginary)
//   tiles                           the level's row of register tiles, whose
//                                   fields mr and nr give the tile size
//   void pack_p(idx j0, idx ncur, idx kk, int nr, double *p) const;
//       packs terms [0, kk) x columns [j0, j0+ncur) of P in micro-panels of
//       nr columns, kValues*nr doubles per term, columns past the end zero
//   void pack_q(idx i0, idx mcur, idx kk, int mr, double *q,
//               unsigned char *skip, bool *has_skip) const;
//       packs rows [i0, i0+mcur) x terms [0, kk) of Q in micro-panels of mr
//       rows, with a skip flag per packed value (mr per term) and, per
//       micro-panel, whether any term is skipped
//   void tile(const GemmTile &t) const;
//       runs the tile at rows [t.i, t.i+t.mw), columns [t.j, t.j+t.nw) of C
//       (edge tiles included) through the level's register tile
// then size a GemmPlan with make_gemm_plan, allocate a GemmPackSpace (report
// or fall back when ok() is false) and call run_gemm_pass for one pass, or
// run_gemm_passes with a function that makes the pass object of terms
// [l0, l0+kk). kernels/real_gemm_blocked.cpp and
// kernels/complex_gemm_blocked.cpp are the two worked examples; the register
// tiles live in kernels/gemm_tiles.h, one row of entries per level.
#pragma once

#include <algorithm>
#include <cstddef>

#include "frame/alloc.h"

namespace zor {

using idx = std::ptrdiff_t;

// Block sizes: kc terms per pass, mc rows of Q and nc columns of P packed at
// a time (multiples of the tile size).
struct GemmPlan {
    idx mc, nc, kc;
};

inline idx gemm_round_up(idx v, idx to) { return (v + to - 1) / to * to; }

// A plan for passes of kc terms over an m x n block of C with mr x nr tiles:
// a packed Q block of about q_bytes and a packed P panel of about p_bytes,
// element_bytes being the size of one element of the operands.
inline GemmPlan make_gemm_plan(idx kc, idx m, idx n, int mr, int nr, idx element_bytes,
                               idx q_bytes, idx p_bytes) {
    GemmPlan pl;
    pl.kc = kc;
    const idx per = element_bytes * pl.kc;
    pl.mc = std::clamp<idx>(q_bytes / per / mr * mr, mr, gemm_round_up(m, mr));
    pl.nc = std::clamp<idx>(p_bytes / per / nr * nr, nr, gemm_round_up(n, nr));
    return pl;
}

// Packing space for a plan, taken from the thread's scratch space before
// anything is written.
struct GemmPackSpace {
    Scratch<double> q, p;
    Scratch<unsigned char> s;
    Scratch<bool> has_skip;
    GemmPackSpace(const GemmPlan &pl, int mr, int values)
        : q(static_cast<std::size_t>(values * pl.mc * pl.kc)),
          p(static_cast<std::size_t>(values * pl.nc * pl.kc)),
          s(static_cast<std::size_t>(pl.mc * pl.kc)),
          has_skip(static_cast<std::size_t>(pl.mc / mr + 1)) {}
    bool ok() const { return q.ok() && p.ok() && s.ok() && has_skip.ok(); }
    // Bytes of scratch space held, each piece rounded to the alignment.
    idx bytes() const {
        return scratch_piece_bytes(q.size() * sizeof(double)) + scratch_piece_bytes(p.size() * sizeof(double)) +
               scratch_piece_bytes(s.size()) + scratch_piece_bytes(has_skip.size() * sizeof(bool));
    }
    static idx scratch_piece_bytes(std::size_t b) { return static_cast<idx>((b + 63) / 64 * 64); }
};

// Whether a whole packed Q of q_doubles doubles, taken on top of held bytes
// of scratch space (packing space and sums), stays inside the thread's kept
// scratch block (frame/alloc.h). A larger one is an allocation of its own on
// every call, whose fresh pages cost far more than packing Q again for
// every panel of columns (the rank-2k update of order 1500 took 2.4 times
// as long): such an update packs Q chunk by chunk instead.
inline bool whole_q_kept(idx q_doubles, idx held) {
    const idx keep = static_cast<idx>(kScratchKeep);
    return q_doubles <= (keep - std::min(held, keep)) / static_cast<idx>(sizeof(double)) - 8;
}

// One tile of C and its packed micro-panels.
struct GemmTile {
    idx i, j;                   // first row and column within the pass's C
    idx mw, nw;                 // rows and columns inside C (<= mr, nr)
    idx kk;                     // terms per chain
    const double *q, *p;        // packed micro-panels
    const unsigned char *skip;  // skip flags of the Q micro-panel
    bool has_skip;              // whether any of them is set
};

// One pass of kk terms over the m x n block of C.
template <class K>
void run_gemm_pass(const K &k, const GemmPlan &pl, GemmPackSpace &w, idx m, idx n, idx kk) {
    const int mr = k.tiles.mr, nr = k.tiles.nr;
    constexpr int vals = K::kValues;
    for (idx jc = 0; jc < n; jc += pl.nc) {
        const idx ncur = std::min(pl.nc, n - jc);
        k.pack_p(jc, ncur, kk, nr, w.p.data());
        for (idx ic = 0; ic < m; ic += pl.mc) {
            const idx mcur = std::min(pl.mc, m - ic);
            k.pack_q(ic, mcur, kk, mr, w.q.data(), w.s.data(), w.has_skip.data());
            for (idx jr = 0; jr < ncur; jr += nr) {
                const idx nw = std::min<idx>(nr, ncur - jr);
                for (idx ir = 0; ir < mcur; ir += mr) {
                    const idx mw = std::min<idx>(mr, mcur - ir);
                    k.tile(GemmTile{ic + ir, jc + jr, mw, nw, kk, w.q.data() + ir * vals * kk,
                                    w.p.data() + jr * vals * kk, w.s.data() + ir * kk,
                                    w.has_skip[ir / mr]});
                }
            }
        }
    }
}

// All k terms in passes of pl.kc: make_pass(l0) is the pass object of terms
// [l0, l0 + kk); the first pass is the one with l0 = 0.
template <class MakePass>
void run_gemm_passes(const GemmPlan &pl, GemmPackSpace &w, idx m, idx n, idx k,
                     MakePass &&make_pass) {
    for (idx l0 = 0; l0 < k; l0 += pl.kc) {
        const idx kk = std::min(pl.kc, k - l0);
        run_gemm_pass(make_pass(l0), pl, w, m, n, kk);
    }
}

// The inner-product form of a symmetric update of the order-n C over the
// tiles that meet its upper (or lower) triangle: element (i,j) holds chains
// h < chains of kterms terms each, pairing row i of Q with column j of P,
// started from +0 and closed once after their last terms. The chains run in
// chunks of pl.kc terms, so that a chunk of a P micro-panel stays in the
// first-level cache while the tiles of a row block use it; each tile's sums
// live in sums (k.tile_sums() doubles per tile of a panel) from one chunk
// to the next, and stopping a chain after one chunk and going on with the
// next changes no bit. P is packed chunk by chunk for each panel of
// columns; Q is a slice of whole_q (all rows packed once in micro-panels of
// mr, the terms of chain 0 then those of chain 1 ...) or, when null, packed
// chunk by chunk for each row block. The pass class K provides, beside
// kValues and tiles:
//   idx tile_sums() const;       doubles of sums per tile
//   void pack_p_chunk(idx j0, idx ncur, int h, idx l0, idx len, int nr, double *p) const;
//   void pack_q_chunk(idx i0, idx mcur, int h, idx l0, idx len, int mr, double *q) const;
//       terms [l0, l0+len) of chain h, in the micro-panels of pack_p and
//       pack_q (columns or rows past the end zero)
//   void chunk(idx len, const double *q, const double *p, double *sums, int h) const;
//       len terms of chain h of one tile, going on from its sums
//   void close(const GemmTile &g, const double *sums) const;
//       writes back the tile's elements in the triangle from its sums
// A diagonal tile computes its whole square; close keeps its triangle.
template <class K>
void run_triangle_chunked(const K &k, const GemmPlan &pl, GemmPackSpace &w, bool upper, idx n,
                          idx kterms, int chains, const double *whole_q, double *sums) {
    const int mr = k.tiles.mr, nr = k.tiles.nr;
    constexpr int vals = K::kValues;
    const idx per_tile = k.tile_sums(), terms = chains * kterms;
    for (idx jc = 0; jc < n; jc += pl.nc) {
        const idx ncur = std::min(pl.nc, n - jc);
        const idx r0 = upper ? 0 : jc / mr * mr, r1 = upper ? jc + ncur : n;
        const idx panel_tiles = (ncur + nr - 1) / nr;
        for (int h = 0; h < chains; ++h)
            for (idx l0 = 0; l0 < kterms; l0 += pl.kc) {
                const idx len = std::min(pl.kc, kterms - l0), t0 = h * kterms + l0;
                const bool first = h == 0 && l0 == 0, last = h == chains - 1 && l0 + len == kterms;
                k.pack_p_chunk(jc, ncur, h, l0, len, nr, w.p.data());
                for (idx ic = r0; ic < r1; ic += pl.mc) {
                    const idx mcur = std::min(pl.mc, r1 - ic);
                    if (!whole_q) k.pack_q_chunk(ic, mcur, h, l0, len, mr, w.q.data());
                    for (idx jr = 0; jr < ncur; jr += nr) {
                        const idx nw = std::min<idx>(nr, ncur - jr);
                        for (idx ir = 0; ir < mcur; ir += mr) {
                            const idx mw = std::min<idx>(mr, mcur - ir);
                            const idx i = ic + ir, j = jc + jr;
                            if (upper ? i > j + nw - 1 : i + mw - 1 < j) continue;
                            double *sb = sums + ((i - r0) / mr * panel_tiles + jr / nr) * per_tile;
                            if (first)
                                for (idx x = 0; x < per_tile; ++x) sb[x] = 0.0;
                            const double *q = whole_q ? whole_q + i * vals * terms + t0 * vals * mr
                                                      : w.q.data() + ir * vals * len;
                            k.chunk(len, q, w.p.data() + jr * vals * len, sb, h);
                            if (last) k.close(GemmTile{i, j, mw, nw, terms, nullptr, nullptr, nullptr, false}, sb);
                        }
                    }
                }
            }
    }
}

// Packs terms [0, kk) of columns [j0, j0+ncur) of a complex source
// (src.at(l, j) giving the element) into micro-panels of nr columns, each
// term as nr real parts then nr imaginary parts; columns past the end hold
// zeros.
template <class Src>
void pack_complex_columns(const Src &src, idx j0, idx ncur, idx kk, int nr, double *p) {
    for (idx jr = 0; jr < ncur; jr += nr) {
        double *pp = p + jr * 2 * kk;
        const idx w = std::min<idx>(nr, ncur - jr);
        for (idx l = 0; l < kk; ++l) {
            double *dre = pp + l * 2 * nr, *dim = dre + nr;
            for (idx jj = 0; jj < w; ++jj) {
                const auto v = src.at(l, j0 + jr + jj);
                dre[jj] = v.re;
                dim[jj] = v.im;
            }
            for (idx jj = w; jj < nr; ++jj) dre[jj] = dim[jj] = 0.0;
        }
    }
}

}  // namespace zor
