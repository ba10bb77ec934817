// Blocked general product and left-side triangular solve, bit for bit the
// defined loops.
//
// The work is an update C(i,j) := chain over l of terms P(l,j)*Q(i,l) in
// one of the three forms of kernels/gemm_tiles.h (add, sub, inner). The
// frame of kernels/gemm_frame.h packs the operands and runs the passes; this
// file holds the real packers and the tile step, and the solve's own rows.
// Micro-panels of Q that hold a zero run a tile form that tests each term.
#include "kernels/real_gemm_blocked.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frame/alloc.h"
#include "kernels/gemm_frame.h"
#include "kernels/gemm_tiles.h"

namespace zor {
namespace {

// Element (i, j) of an operand at p[i*rs + j*cs].
struct Src {
    const double *p;
    idx rs, cs;
    double at(idx i, idx j) const { return p[i * rs + j * cs]; }
    Src shifted(idx i, idx j) const { return {p + i * rs + j * cs, rs, cs}; }
};

// Block sizes: the add and sub forms split l into passes of kKcAdd terms;
// the inner form takes all l at once. Each pass loads and stores every
// element of C, which costs more than a P micro-panel (kKcAdd x nr values,
// 128 KiB at 16 columns) read from the second-level cache rather than the
// first: long passes measured faster than panels sized for the first-level
// cache. A packed Q block (32 rows at full kc, 256 KiB) stays in the
// second-level cache beside the micro-panel; a P panel of 384 columns at
// full kc means each Q block is packed again only every 384 columns of C.
// Larger Q blocks or P panels measured slower at n = 500.
constexpr idx kKcAdd = 1024;          // terms per pass of the add and sub forms
constexpr idx kInnerMaxK = 8192;      // longest inner chain packed whole
constexpr idx kQBytes = 256 * 1024;   // packed Q block (second-level cache)
constexpr idx kPBytes = 3072 * 1024;  // packed P panel

GemmPlan make_plan(int form, idx m, idx n, idx k, const RealGemmTiles &tiles) {
    return make_gemm_plan(form == kGemmInner ? k : std::min(k, kKcAdd), m, n, tiles.mr, tiles.nr,
                          static_cast<idx>(sizeof(double)), kQBytes, kPBytes);
}

// One pass over C[0..m) x [0..n) of kk terms of form: Q rows from qs (scaled
// by mult when scaled), P from ps. beta scales C first in the add and sub
// forms; alpha and beta close the inner form.
struct RealPass {
    static constexpr int kValues = 1;
    const RealGemmTiles &tiles;
    int form;
    Src qs;
    bool scaled;
    double mult;
    Src ps;
    double *c;
    idx ldc;
    double alpha, beta;
    idx m;                // rows of C
    bool pinned = false;  // the add form in the plain loops' operand order
    // The sub form pinned: 0 not, 1 RealGemmTiles::pinned_sub (Q's element
    // first), 2 pinned_sub_p (P's element first).
    int sub_pin = 0;

    // Packs terms [0, kk) x columns [j0, j0+ncur) of P; columns past the end
    // hold 0.
    void pack_p(idx j0, idx ncur, idx kk, int nr, double *__restrict p) const {
        const Src &b = ps;
        for (idx jr = 0; jr < ncur; jr += nr) {
            double *__restrict pp = p + jr * kk;
            const idx w = std::min<idx>(nr, ncur - jr);
            if (b.cs == 1 && w == nr && nr == 16) {
                // Whole micro-panels of the widest tile: a fixed-length copy
                // per term that the compiler turns into vector moves.
                for (idx l = 0; l < kk; ++l)
                    std::memcpy(pp + l * 16, b.p + l * b.rs + j0 + jr, 16 * sizeof(double));
            } else if (b.cs == 1) {
                for (idx l = 0; l < kk; ++l) {
                    const double *src = b.p + l * b.rs + j0 + jr;
                    double *dst = pp + l * nr;
                    for (idx jj = 0; jj < w; ++jj) dst[jj] = src[jj];
                    for (idx jj = w; jj < nr; ++jj) dst[jj] = 0.0;
                }
            } else {
                for (idx jj = 0; jj < nr; ++jj) {
                    if (jj < w) {
                        const double *src = b.p + (j0 + jr + jj) * b.cs;
                        for (idx l = 0; l < kk; ++l) pp[l * nr + jj] = src[l * b.rs];
                    } else {
                        for (idx l = 0; l < kk; ++l) pp[l * nr + jj] = 0.0;
                    }
                }
            }
        }
    }

    // One whole micro-panel of MR rows of Q, term by term so that the packed
    // values and flags are written in order.
    template <int MR, bool SCALED>
    static bool pack_q_panel(const Src &a, idx i, idx kk, double mult, double *__restrict qp,
                             unsigned char *__restrict sp) {
        const double *rows[MR];
        for (int r = 0; r < MR; ++r) rows[r] = a.p + (i + r) * a.rs;
        const idx cs = a.cs;
        unsigned char any = 0;
        for (idx l = 0; l < kk; ++l) {
#pragma GCC unroll 8
            for (int r = 0; r < MR; ++r) {
                const double e = rows[r][l * cs];
                const unsigned char z = e == 0.0;
                qp[l * MR + r] = SCALED ? e * mult : e;
                sp[l * MR + r] = z;
                any |= z;
            }
        }
        return any != 0;
    }

    // np whole micro-panels of MR rows from row i of Q whose rows are
    // adjacent in memory (a.rs == 1): term by term across all of them, so
    // that each term's rows are read as one contiguous run.
    template <int MR, bool SCALED>
    static void pack_q_across(const Src &a, idx i, idx np, idx kk, double mult,
                              double *__restrict q, unsigned char *__restrict s,
                              bool *has_skip) {
        for (idx h = 0; h < np; ++h) has_skip[h] = false;
        for (idx l = 0; l < kk; ++l) {
            const double *src = a.p + i + l * a.cs;
            // The run of a later term is fetched ahead: the runs are short
            // and far apart, too far for the hardware to see them coming.
            if (l + 6 < kk)
                for (idx h = 0; h < np; ++h) __builtin_prefetch(src + 6 * a.cs + h * MR);
            for (idx h = 0; h < np; ++h) {
                double *qp = q + h * MR * kk + l * MR;
                unsigned char *sp = s + h * MR * kk + l * MR;
                unsigned char any = 0;
#pragma GCC unroll 8
                for (int r = 0; r < MR; ++r) {
                    const double e = src[h * MR + r];
                    const unsigned char z = e == 0.0;
                    qp[r] = SCALED ? e * mult : e;
                    sp[r] = z;
                    any |= z;
                }
                has_skip[h] |= any != 0;
            }
        }
    }

    // Packs rows [i0, i0+mcur) x terms [0, kk) of Q: value Q(i,l) (times mult
    // when scaled), skip flag Q(i,l) == 0. Rows past the end hold 0, skipped.
    // Notes, per micro-panel, whether any term is skipped.
    void pack_q(idx i0, idx mcur, idx kk, int mr, double *q, unsigned char *s,
                bool *has_skip) const {
        const Src &a = qs;
        idx start = 0;
        if (mr == 8 && a.rs == 1 && mcur >= 8) {
            const idx np = mcur / 8;
            if (scaled)
                pack_q_across<8, true>(a, i0, np, kk, mult, q, s, has_skip);
            else
                pack_q_across<8, false>(a, i0, np, kk, mult, q, s, has_skip);
            start = np * 8;
        }
        for (idx ir = start; ir < mcur; ir += mr) {
            double *qp = q + ir * kk;
            unsigned char *sp = s + ir * kk;
            if (mr == 8 && ir + 8 <= mcur) {
                has_skip[ir / mr] = scaled ? pack_q_panel<8, true>(a, i0 + ir, kk, mult, qp, sp)
                                           : pack_q_panel<8, false>(a, i0 + ir, kk, mult, qp, sp);
                continue;
            }
            bool any = false;
            for (int r = 0; r < mr; ++r) {
                const idx i = i0 + ir + r;
                if (ir + r < mcur) {
                    for (idx l = 0; l < kk; ++l) {
                        const double e = a.at(i, l);
                        const bool z = e == 0.0;
                        qp[l * mr + r] = scaled ? e * mult : e;
                        sp[l * mr + r] = z;
                        any |= z;
                    }
                } else {
                    for (idx l = 0; l < kk; ++l) {
                        qp[l * mr + r] = 0.0;
                        sp[l * mr + r] = 1;
                    }
                }
            }
            has_skip[ir / mr] = any;
        }
    }

    void tile(const GemmTile &g) const {
        const bool sk = form != kGemmInner && g.has_skip && sub_pin != 1;
        RealTileArgs t{g.kk, g.q, g.p, g.skip, c + g.i * ldc + g.j, ldc, alpha, beta};
        // At most half a tile's columns left: the half-width tile.
        const bool half = 2 * g.nw <= tiles.nr;
        const RealTileFn fn = sub_pin == 1 ? tiles.pinned_sub[half ? 1 : 0]
                              : sub_pin == 2 ? tiles.pinned_sub_p[half ? 1 : 0][sk ? 1 : 0]
                              : pinned   ? tiles.pinned[half ? 1 : 0][sk ? 1 : 0]
                              : half ? tiles.half[form][sk ? 1 : 0]
                                     : tiles.tile[form][sk ? 1 : 0];
        // The frame's next tile is the one below: its rows of C are fetched
        // while this tile runs (first and last element of each row).
        if (g.i + 2 * tiles.mr <= m)
            for (int r = 0; r < tiles.mr; ++r) {
                const double *cn = c + (g.i + tiles.mr + r) * ldc + g.j;
                __builtin_prefetch(cn, 1);
                __builtin_prefetch(cn + tiles.nr - 1, 1);
            }
        if (g.mw == tiles.mr && g.nw == (half ? tiles.nr / 2 : tiles.nr)) {
            fn(t);
            return;
        }
        // An edge tile runs on a full-size copy; only its own elements go
        // back.
        double buf[kRealTileMaxMR * kRealTileMaxNR] = {};
        double *dst = t.c;
        const bool reads_c = beta != 0.0;
        if (reads_c)
            for (idx r = 0; r < g.mw; ++r)
                std::memcpy(buf + r * tiles.nr, dst + r * ldc, sizeof(double) * g.nw);
        t.c = buf;
        t.ldc = tiles.nr;
        fn(t);
        for (idx r = 0; r < g.mw; ++r)
            std::memcpy(dst + r * ldc, buf + r * tiles.nr, sizeof(double) * g.nw);
    }
};

// The add or sub form over all k terms in passes of kc: the first pass
// scales C by beta, the later ones continue each chain from C.
void run_update(int form, const RealGemmTiles &tiles, const GemmPlan &pl, GemmPackSpace &w, idx m,
                idx n, idx k, const Src &qs, bool scaled, double mult, const Src &ps, double *c,
                idx ldc, double beta, bool pinned = false) {
    run_gemm_passes(pl, w, m, n, k, [&](idx l0) {
        return RealPass{tiles, form, qs.shifted(0, l0), scaled, mult, ps.shifted(l0, 0), c, ldc, 0.0,
                        l0 == 0 ? beta : 1.0, m, pinned};
    });
}

}  // namespace

bool gemm_blocked(bool a_notrans, bool b_notrans, idx m, idx n, idx k, double alpha,
                  const double *a, idx tda, const double *b, idx tdb, double beta, double *c,
                  idx tdc) noexcept {
    // Products of fewer than 512 terms run faster in the plain loops than
    // packed. Up to 8192 terms only the add form is packed, through the
    // tiles that keep the plain loops' operand order: products that ran in
    // the loops keep even the sign of a NaN made from two NaNs.
    if (m < 4 || n < 4) return false;
    const bool small = m * n * k < 8192;
    if (small && (!b_notrans || m * n * k < 512)) return false;
    const int form = b_notrans ? kGemmAdd : kGemmInner;
    if (form == kGemmInner && k > kInnerMaxK) return false;
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    const GemmPlan pl = make_plan(form, m, n, k, tiles);
    GemmPackSpace w(pl, tiles.mr, RealPass::kValues);
    if (!w.ok()) return false;
    // op(A)(i,l) and op(B)(l,j) as strided views.
    const Src qs = a_notrans ? Src{a, tda, 1} : Src{a, 1, tda};
    const Src ps = b_notrans ? Src{b, tdb, 1} : Src{b, 1, tdb};
    if (form == kGemmInner)
        run_gemm_pass(RealPass{tiles, form, qs, false, 0.0, ps, c, tdc, alpha, beta, m}, pl, w, m, n, k);
    else
        run_update(form, tiles, pl, w, m, n, k, qs, true, alpha, ps, c, tdc, beta, small);
    return true;
}

GemmPlan trsm_right_update_plan(idx m, idx n, idx k) {
    return make_plan(kGemmSub, m, n, k, kRealGemmTiles.in_use());
}

int trsm_packed_rows() { return kRealGemmTiles.in_use().mr; }

void trsm_right_update_packed(const GemmPlan &pl, GemmPackSpace &w, idx m, idx n, idx k,
                              const double *q, const unsigned char *skip, idx ldq,
                              const double *p, idx prs, idx pcs, double beta, double *c,
                              idx ldc) {
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    const int mr = tiles.mr, nr = tiles.nr;
    const Src ps{p, prs, pcs};
    for (idx l0 = 0; l0 < k; l0 += pl.kc) {
        const idx kk = std::min(pl.kc, k - l0);
        RealPass pass{tiles, kGemmSub, Src{q, 0, 0}, false, 0.0, ps.shifted(l0, 0), c, ldc, 0.0,
                      l0 == 0 ? beta : 1.0, m};
        pass.sub_pin = skip == nullptr ? 1 : 2;
        for (idx jc = 0; jc < n; jc += pl.nc) {
            const idx ncur = std::min(pl.nc, n - jc);
            pass.pack_p(jc, ncur, kk, nr, w.p.data());
            // Each micro-panel of Q in place, its slice of the pass's terms
            // used by every tile of the panel of columns.
            for (idx i = 0; i < m; i += mr) {
                const idx at = (i / mr * ldq + l0) * mr;
                const unsigned char *sh = skip == nullptr ? nullptr : skip + at;
                std::uint64_t any = 0;
                if (sh != nullptr) {
                    const idx bytes = kk * mr;
                    idx x = 0;
                    for (; x + 8 <= bytes; x += 8) {
                        std::uint64_t word;
                        std::memcpy(&word, sh + x, 8);
                        any |= word;
                    }
                    for (; x < bytes; ++x) any |= sh[x];
                }
                for (idx jr = 0; jr < ncur; jr += nr)
                    pass.tile(GemmTile{i, jc + jr, std::min<idx>(mr, m - i), std::min<idx>(nr, ncur - jr),
                                       kk, q + at, w.p.data() + jr * kk, sh, any != 0});
            }
        }
    }
}

bool trsm_left_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                       const double *a, idx tda, double *b, idx tdb) noexcept {
    // Only the forward orders (lower untransposed, upper transposed) put the
    // terms of rows already solved first in every chain; the backward orders
    // take the nearest rows first and stay with the plain loops.
    const bool forward = upper != notrans;
    if (!forward || m < 32 || n < 8) return false;
    constexpr idx kNb = 96;  // rows solved per block
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    const GemmPlan pl = make_plan(kGemmSub, kNb, n, m, tiles);
    GemmPackSpace w(pl, tiles.mr, RealPass::kValues);
    Scratch<const double *> rows(kNb);
    Scratch<double> e(kNb);
    if (!w.ok() || !rows.ok() || !e.ok()) return false;
    // e(i,l) = op(A)(i,l); rows of B are the other operand.
    const Src qs = notrans ? Src{a, tda, 1} : Src{a, 1, tda};
    const Src ps{b, tdb, 1};
    for (idx i0 = 0; i0 < m; i0 += kNb) {
        const idx i1 = std::min<idx>(m, i0 + kNb);
        double *bblock = b + i0 * tdb;
        if (i0 == 0) {
            if (alpha != 1.0)
                for (idx i = i0; i < i1; ++i)
                    for (idx j = 0; j < n; ++j) b[i * tdb + j] = b[i * tdb + j] * alpha;
        } else {
            // Scaling by alpha, then the terms of the rows above the block.
            run_update(kGemmSub, tiles, pl, w, i1 - i0, n, i0, qs.shifted(i0, 0), false, 0.0, ps,
                       bblock, tdb, alpha);
        }
        // The block's own terms, row by row.
        for (idx i = i0; i < i1; ++i) {
            idx count = 0;
            for (idx l = i0; l < i; ++l) {
                const double el = qs.at(i, l);
                if (el == 0.0) continue;
                rows[count] = b + l * tdb;
                e[count] = el;
                ++count;
            }
            const double r = nonunit ? 1.0 / qs.at(i, i) : 1.0;
            tiles.solve_row(n, b + i * tdb, rows.data(), e.data(), count, nonunit, r);
        }
    }
    return true;
}

}  // namespace zor
