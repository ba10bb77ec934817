// Blocked left-side triangular product, bit for bit the defined loops
// (kernels/real_trmm_blocked.h states the chain each element follows).
//
// B is finished in blocks of rows, in the order the loops finish its rows
// (top down when each row takes the rows below it, bottom up otherwise), so
// the rows a block reads outside itself still hold B as it came in. A block
// is first copied aside, then scaled row by row, and then takes its terms in
// ascending l: the terms of the other rows are a general product in its
// update form (gemm_blocked with beta 1, which continues each chain from the
// block), the terms of the block's own rows run from the copy through the
// same register tiles, with the terms a row must not take flagged as skipped.
// Those flagged terms all lie in the first or last few terms of a tile's
// rows, so only that short stretch runs the tile form that tests each term.
#include "kernels/real_trmm_blocked.h"

#include <algorithm>
#include <cstring>

#include "frame/alloc.h"
#include "kernels/gemm_frame.h"
#include "kernels/gemm_tiles.h"
#include "kernels/real_gemm_blocked.h"
#include "kernels/vector_loops.h"

namespace zor {

void trmm_left_terms(bool notrans, idx n, double alpha, const double *a, idx tda, double *b,
                     idx tdb, idx i, idx l0, idx l1) {
    double *bi = b + i * tdb;
    const VectorLoops &loops = vector_loops();
    for (idx l = l0; l < l1; ++l) {
        const double e = notrans ? a[i * tda + l] : a[l * tda + i];
        if (e == 0.0) continue;
        // bi[j] = bl[j]*(e*alpha) + bi[j] for every j, on the level in force.
        loops.axpy(n, e * alpha, b + l * tdb, bi);
    }
}

namespace {

constexpr idx kRowBlock = 384;  // rows finished per block (a multiple of every tile's mr)
constexpr idx kPanel = 512;     // columns of a block's own terms packed at a time

// Terms [0, kk) of one register tile continued from C (beta 1); an edge tile
// runs on a full-size copy and only its own elements go back.
void run_tile(const RealGemmTiles &tiles, bool skip, idx kk, const double *q, const double *p,
              const unsigned char *s, double *c, idx ldc, idx mw, idx nw) {
    if (kk <= 0) return;
    RealTileArgs t{kk, q, p, s, c, ldc, 0.0, 1.0};
    const RealTileFn fn = tiles.tile[kGemmAdd][skip ? 1 : 0];
    if (mw == tiles.mr && nw == tiles.nr) {
        fn(t);
        return;
    }
    double buf[kRealTileMaxMR * kRealTileMaxNR] = {};
    for (idx r = 0; r < mw; ++r) std::memcpy(buf + r * tiles.nr, c + r * ldc, sizeof(double) * nw);
    t.c = buf;
    t.ldc = tiles.nr;
    fn(t);
    for (idx r = 0; r < mw; ++r) std::memcpy(c + r * ldc, buf + r * tiles.nr, sizeof(double) * nw);
}

// Space for one block's own terms: its rows copied (h x n), op(A) on the
// block packed with skip flags, one panel of the copy packed.
struct BlockSpace {
    Scratch<double> copy, q, p;
    Scratch<unsigned char> s;
    Scratch<bool> rest_skip;
    BlockSpace(idx rb, idx n, int mr, int nr)
        : copy(static_cast<std::size_t>(rb * n)),
          q(static_cast<std::size_t>(gemm_round_up(rb, mr) * rb)),
          p(static_cast<std::size_t>(rb * gemm_round_up(std::min(kPanel, n), nr))),
          s(static_cast<std::size_t>(gemm_round_up(rb, mr) * rb)),
          rest_skip(static_cast<std::size_t>(rb / mr + 1)) {}
    bool ok() const { return copy.ok() && q.ok() && p.ok() && s.ok() && rest_skip.ok(); }
};

// The terms of the block's own rows on its h rows at c (row stride tdb):
// term l reaches row i when l > i (forward) or l < i, from the copy of row l.
// ab is op(A)'s storage at the block's diagonal.
void block_terms(const RealGemmTiles &tiles, BlockSpace &w, bool forward, bool notrans, idx h,
                 idx n, double alpha, const double *ab, idx tda, double *c, idx tdb) {
    const int mr = tiles.mr, nr = tiles.nr;
    // Micro-panel ir of Q: for every term l, the mr values op(A)(i,l)*alpha
    // of rows i = ir.., flagged when the row does not take the term or e is
    // 0. rest_skip notes a flag outside the stretch next to the diagonal.
    for (idx ir = 0; ir < h; ir += mr) {
        double *qp = w.q.data() + ir * h;
        unsigned char *sp = w.s.data() + ir * h;
        const idx rest0 = forward ? std::min<idx>(ir + mr, h) : 0, rest1 = forward ? h : ir;
        bool any = false;
        for (int r = 0; r < mr; ++r) {
            const idx i = ir + r;
            for (idx l = 0; l < h; ++l) {
                const bool takes = i < h && (forward ? l > i : l < i);
                const double e = takes ? (notrans ? ab[i * tda + l] : ab[l * tda + i]) : 0.0;
                const bool z = !takes || e == 0.0;
                qp[l * mr + r] = takes ? e * alpha : 0.0;
                sp[l * mr + r] = z;
                if (z && l >= rest0 && l < rest1) any = true;
            }
        }
        w.rest_skip[ir / mr] = any;
    }
    const double *src = w.copy.data();
    for (idx jc = 0; jc < n; jc += kPanel) {
        const idx ncur = std::min(kPanel, n - jc);
        // The copy's rows as terms, in micro-panels of nr columns (zeros past
        // the end).
        for (idx jr = 0; jr < ncur; jr += nr) {
            double *pp = w.p.data() + jr * h;
            const idx wd = std::min<idx>(nr, ncur - jr);
            for (idx l = 0; l < h; ++l) {
                const double *from = src + l * n + jc + jr;
                double *to = pp + l * nr;
                for (idx jj = 0; jj < wd; ++jj) to[jj] = from[jj];
                for (idx jj = wd; jj < nr; ++jj) to[jj] = 0.0;
            }
        }
        for (idx jr = 0; jr < ncur; jr += nr) {
            const idx nw = std::min<idx>(nr, ncur - jr);
            const double *pp = w.p.data() + jr * h;
            for (idx ir = 0; ir < h; ir += mr) {
                const idx mw = std::min<idx>(mr, h - ir);
                const double *qp = w.q.data() + ir * h;
                const unsigned char *sp = w.s.data() + ir * h;
                double *cp = c + ir * tdb + jc + jr;
                // Terms [t0, t1) of this tile.
                auto span = [&](idx t0, idx t1, bool skip) {
                    run_tile(tiles, skip, t1 - t0, qp + t0 * mr, pp + t0 * nr, sp + t0 * mr, cp,
                             tdb, mw, nw);
                };
                if (forward) {
                    const idx near_end = std::min<idx>(ir + mr, h);
                    span(ir + 1, near_end, true);
                    span(near_end, h, w.rest_skip[ir / mr]);
                } else {
                    span(0, ir, w.rest_skip[ir / mr]);
                    span(ir, std::min<idx>(ir + mr - 1, h), true);
                }
            }
        }
    }
}

}  // namespace

bool trmm_left_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                       const double *a, idx tda, double *b, idx tdb) noexcept {
    if (m < 32 || n < 8) return false;
    // Upper untransposed and lower transposed take the rows below (l > i).
    const bool forward = upper == notrans;
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    const idx rb = std::min(kRowBlock, m);
    BlockSpace w(rb, n, tiles.mr, tiles.nr);
    if (!w.ok()) return false;
    // The terms of rows [l0, l1) on rows [r0, r1), the two apart.
    auto other_rows = [&](idx r0, idx r1, idx l0, idx l1) {
        if (l1 <= l0) return;
        const double *qa = notrans ? a + r0 * tda + l0 : a + l0 * tda + r0;
        if (gemm_blocked(notrans, true, r1 - r0, n, l1 - l0, alpha, qa, tda, b + l0 * tdb, tdb,
                         1.0, b + r0 * tdb, tdb))
            return;
        for (idx i = r0; i < r1; ++i) trmm_left_terms(notrans, n, alpha, a, tda, b, tdb, i, l0, l1);
    };
    const idx blocks = (m + rb - 1) / rb;
    for (idx step = 0; step < blocks; ++step) {
        const idx r0 = (forward ? step : blocks - 1 - step) * rb, r1 = std::min(m, r0 + rb);
        const idx h = r1 - r0;
        double *c = b + r0 * tdb;
        for (idx i = 0; i < h; ++i)
            std::memcpy(w.copy.data() + i * n, c + i * tdb, sizeof(double) * n);
        for (idx i = r0; i < r1; ++i) {
            const double t = nonunit ? a[i * tda + i] * alpha : alpha;
            double *bi = b + i * tdb;
            if (t != 1.0)
                for (idx j = 0; j < n; ++j) bi[j] = bi[j] * t;
        }
        if (forward) {
            block_terms(tiles, w, forward, notrans, h, n, alpha, a + r0 * tda + r0, tda, c, tdb);
            other_rows(r0, r1, r1, m);
        } else {
            other_rows(r0, r1, 0, r0);
            block_terms(tiles, w, forward, notrans, h, n, alpha, a + r0 * tda + r0, tda, c, tdb);
        }
    }
    return true;
}

}  // namespace zor
