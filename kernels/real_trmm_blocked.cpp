// Blocked triangular product, bit for bit the defined loops
// (kernels/real_trmm_blocked.h states the chain each element follows).
//
// A on the left: B is finished in blocks of rows, in the order the loops finish its rows
// (top down when each row takes the rows below it, bottom up otherwise), so
// the rows a block reads outside itself still hold B as it came in. A block
// is first copied aside, then scaled row by row, and then takes its terms in
// ascending l: the terms of the other rows are a general product in its
// update form (gemm_blocked with beta 1, which continues each chain from the
// block), the terms of the block's own rows run from the copy through the
// same register tiles, with the terms a row must not take flagged as skipped.
// Those flagged terms all lie in the first or last few terms of a tile's
// rows, so only that short stretch runs the tile form that tests each term.
//
// A on the right, each row of B is on its own. With A transposed, a block of
// rows is copied transposed (columns of B as rows) and runs the same
// triangle of terms as the left side's own rows, then comes back scaled by
// alpha. Untransposed, the terms of an element come from B's columns and are
// skipped where B is 0, which a tile can only test per row of its first
// operand: so the chains stay in B's orientation, the terms from columns of
// the element's own micro-panel (which differ column by column) run first
// as steps over all rows of the block, and the rest, alike for all columns
// of a micro-panel, through the tiles.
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

constexpr idx kRowBlock = 384;        // left side: rows finished per block
constexpr idx kTerms = 384;           // terms of a triangle per pass
constexpr idx kQBytes = 256 * 1024;   // packed rows of a triangle (second-level cache)
constexpr idx kPanel = 512;           // columns of a triangle's terms packed at a time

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

// The second operand of a triangle's terms: term l of column j at
// p[l*rs + j*cs].
struct Terms {
    const double *p;
    idx rs, cs;
};

// Packing space for a triangle's terms over at most ncols columns.
struct TriangleSpace {
    idx mc;  // rows of the first operand packed at a time (a multiple of mr)
    Scratch<double> q, p;
    Scratch<unsigned char> s;
    Scratch<bool> rest_skip;
    TriangleSpace(int mr, int nr, idx ncols)
        : mc(std::max<idx>(mr, kQBytes / (kTerms * static_cast<idx>(sizeof(double))) / mr * mr)),
          q(static_cast<std::size_t>(mc * kTerms)),
          p(static_cast<std::size_t>(kTerms * gemm_round_up(std::min(kPanel, ncols), nr))),
          s(static_cast<std::size_t>(mc * kTerms)),
          rest_skip(static_cast<std::size_t>(mc / mr + 1)) {}
    bool ok() const { return q.ok() && p.ok() && s.ok() && rest_skip.ok(); }
};

// The terms of a triangle on rows [0, h) x columns [0, ncols) of C: row r
// takes, in ascending order, the terms l of [0, h) with l > r (forward) or
// l < r, each adding src(l, j) times the first operand's value for (r, l);
// q_at(r, l, v) sets that value and says whether the term is skipped.
// Within a tile the terms some of its rows do not take lie next to the
// diagonal (the first or last mr - 1 terms); only that stretch runs the tile
// form that tests each term, the rest runs untested unless q_at skipped a
// term there. Terms run in passes of kTerms, each chain continued from C.
template <class QAt>
void triangle_terms(const RealGemmTiles &tiles, TriangleSpace &w, bool forward, idx h, idx ncols,
                    const Terms &src, double *c, idx ldc, QAt q_at) {
    const int mr = tiles.mr, nr = tiles.nr;
    for (idx jc = 0; jc < ncols; jc += kPanel) {
        const idx ncur = std::min(kPanel, ncols - jc);
        for (idx t0 = 0; t0 < h; t0 += kTerms) {
            const idx t1 = std::min(h, t0 + kTerms), kk = t1 - t0;
            // The rows that take a term of [t0, t1), from a tile boundary.
            const idx rlo = forward ? 0 : (t0 + 1) / mr * mr, rhi = forward ? t1 - 1 : h;
            if (rlo >= rhi) continue;
            // Terms [t0, t1) of the columns in micro-panels of nr (zeros past
            // the end).
            for (idx jr = 0; jr < ncur; jr += nr) {
                double *pp = w.p.data() + jr * kk;
                const idx wd = std::min<idx>(nr, ncur - jr);
                for (idx l = 0; l < kk; ++l) {
                    const double *from = src.p + (t0 + l) * src.rs + (jc + jr) * src.cs;
                    double *to = pp + l * nr;
                    for (idx jj = 0; jj < wd; ++jj) to[jj] = from[jj * src.cs];
                    for (idx jj = wd; jj < nr; ++jj) to[jj] = 0.0;
                }
            }
            for (idx ic = rlo; ic < rhi; ic += w.mc) {
                const idx icur = std::min(w.mc, rhi - ic);
                // Micro-panel ir: per term, the mr values of rows ir.., flagged
                // when the row does not take the term or q_at skips it;
                // rest_skip notes a flag away from the diagonal.
                for (idx ir = ic; ir < ic + icur; ir += mr) {
                    double *qp = w.q.data() + (ir - ic) * kk;
                    unsigned char *sp = w.s.data() + (ir - ic) * kk;
                    const idx rest0 = forward ? std::min<idx>(ir + mr, h) : 0;
                    const idx rest1 = forward ? h : ir;
                    bool any = false;
                    for (int r = 0; r < mr; ++r) {
                        const idx i = ir + r;
                        for (idx l = t0; l < t1; ++l) {
                            double v = 0.0;
                            bool z = true;
                            if (i < h && (forward ? l > i : l < i)) z = q_at(i, l, v);
                            qp[(l - t0) * mr + r] = v;
                            sp[(l - t0) * mr + r] = z;
                            if (z && l >= rest0 && l < rest1) any = true;
                        }
                    }
                    w.rest_skip[(ir - ic) / mr] = any;
                }
                for (idx jr = 0; jr < ncur; jr += nr) {
                    const idx nw = std::min<idx>(nr, ncur - jr);
                    const double *pp = w.p.data() + jr * kk;
                    for (idx ir = ic; ir < ic + icur; ir += mr) {
                        const idx mw = std::min<idx>(mr, h - ir);
                        const double *qp = w.q.data() + (ir - ic) * kk;
                        const unsigned char *sp = w.s.data() + (ir - ic) * kk;
                        double *cp = c + ir * ldc + jc + jr;
                        // Terms [a, b) of this tile that fall in the pass.
                        auto span = [&](idx a, idx b, bool skip) {
                            a = std::max(a, t0);
                            b = std::min(b, t1);
                            run_tile(tiles, skip, b - a, qp + (a - t0) * mr, pp + (a - t0) * nr,
                                     sp + (a - t0) * mr, cp, ldc, mw, nw);
                        };
                        const bool rest_skip = w.rest_skip[(ir - ic) / mr];
                        if (forward) {
                            const idx near_end = std::min<idx>(ir + mr, h);
                            span(ir + 1, near_end, true);
                            span(near_end, h, rest_skip);
                        } else {
                            span(0, ir, rest_skip);
                            span(ir, std::min<idx>(ir + mr - 1, h), true);
                        }
                    }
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
    Scratch<double> copy(static_cast<std::size_t>(rb * n));
    TriangleSpace w(tiles.mr, tiles.nr, n);
    if (!copy.ok() || !w.ok()) return false;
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
            std::memcpy(copy.data() + i * n, c + i * tdb, sizeof(double) * n);
        for (idx i = r0; i < r1; ++i) {
            const double t = nonunit ? a[i * tda + i] * alpha : alpha;
            double *bi = b + i * tdb;
            if (t != 1.0)
                for (idx j = 0; j < n; ++j) bi[j] = bi[j] * t;
        }
        // The block's own terms from its copy: e = op(A)(i,l), value e*alpha.
        const double *ab = a + r0 * tda + r0;
        auto own_rows = [&] {
            triangle_terms(tiles, w, forward, h, n, Terms{copy.data(), n, 1}, c, tdb,
                           [&](idx i, idx l, double &v) {
                               const double e = notrans ? ab[i * tda + l] : ab[l * tda + i];
                               v = e * alpha;
                               return e == 0.0;
                           });
        };
        if (forward) {
            own_rows();
            other_rows(r0, r1, r1, m);
        } else {
            other_rows(r0, r1, 0, r0);
            own_rows();
        }
    }
    return true;
}

bool trmm_right_trans_blocked(bool upper, bool nonunit, idx m, idx n, double alpha,
                              const double *a, idx tda, double *b, idx tdb) noexcept {
    if (n < 32 || m < 8) return false;
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    const idx mb = std::min(kPanel, m);
    // Rows of ct a little longer than mb, so that a column of ct does not
    // fall on one set of the first-level cache.
    const idx ldt = mb + 8;
    Scratch<double> ct(static_cast<std::size_t>(n * ldt));
    TriangleSpace w(tiles.mr, tiles.nr, mb);
    if (!ct.ok() || !w.ok()) return false;
    for (idx i0 = 0; i0 < m; i0 += mb) {
        const idx h = std::min(mb, m - i0);
        double *bb = b + i0 * tdb;
        // Column j of the block becomes row j of ct, each chain starting from
        // its diagonal term; its terms read the block of B as it came in.
        for (idx i = 0; i < h; ++i) {
            const double *bi = bb + i * tdb;
            for (idx j = 0; j < n; ++j) ct[j * ldt + i] = nonunit ? a[j * tda + j] * bi[j] : bi[j];
        }
        triangle_terms(tiles, w, upper, n, h, Terms{bb, 1, tdb}, ct.data(), ldt,
                       [&](idx j, idx l, double &v) {
                           v = a[j * tda + l];
                           return false;
                       });
        for (idx i = 0; i < h; ++i) {
            double *bi = bb + i * tdb;
            for (idx j = 0; j < n; ++j) bi[j] = ct[j * ldt + i] * alpha;
        }
    }
    return true;
}

bool trmm_right_notrans_blocked(bool upper, bool nonunit, idx m, idx n, double alpha,
                                const double *a, idx tda, double *b, idx tdb) noexcept {
    if (n < 32 || m < 8) return false;
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    const int mr = tiles.mr, nr = tiles.nr;
    const idx mb = std::min(kPanel, m);
    // Rows of wk a little longer than n, off the cache's sets.
    const idx ldw = n + 8;
    Scratch<double> wk(static_cast<std::size_t>(mb * ldw));
    // One micro-panel of B and of the chains, transposed.
    Scratch<double> xs(static_cast<std::size_t>(nr * mb)), ws(static_cast<std::size_t>(nr * mb));
    TriangleSpace w(mr, nr, n);
    if (!wk.ok() || !xs.ok() || !ws.ok() || !w.ok()) return false;
    // Term s of the packed chains is column row(s) of A: the chains of the
    // upper triangle take j descending.
    auto row = [&](idx s) { return upper ? n - 1 - s : s; };
    double *wb = wk.data();
    for (idx i0 = 0; i0 < m; i0 += mb) {
        const idx h = std::min(mb, m - i0);
        const double *bb = b + i0 * tdb;
        // Starts, then the terms from columns of the same micro-panel of nr
        // columns (which differ from column to column, so no tile takes
        // them), nearest first; B is read as it came in. Each micro-panel
        // runs transposed, a column at a time over all rows of the block.
        for (idx l0 = 0; l0 < n; l0 += nr) {
            const idx l1 = std::min<idx>(l0 + nr, n), wd = l1 - l0;
            double *xt = xs.data(), *wt = ws.data();
            double d[kRealTileMaxNR];
            for (idx c = 0; c < wd; ++c) d[c] = nonunit ? a[(l0 + c) * tda + l0 + c] : 1.0;
            for (idx i = 0; i < h; ++i) {
                const double *bi = bb + i * tdb + l0;
                for (idx c = 0; c < wd; ++c) {
                    const double x = bi[c];
                    xt[c * h + i] = x;
                    if (x == 0.0) {
                        wt[c * h + i] = x;
                        continue;
                    }
                    const double t = x * alpha;
                    wt[c * h + i] = nonunit ? d[c] * t : t;
                }
            }
            // Term j reaches the columns past it (upper, j descending) or
            // before it (lower, j ascending): each column's own order.
            for (idx k = 0; k + 1 < wd; ++k) {
                const idx j = upper ? l1 - 2 - k : l0 + 1 + k;
                const idx c0 = upper ? j + 1 : l0, c1 = upper ? l1 : j;
                for (idx c = c0; c < c1; ++c)
                    tiles.skip_axpy(h, a[j * tda + c], alpha, xt + (j - l0) * h, wt + (c - l0) * h);
            }
            for (idx i = 0; i < h; ++i)
                for (idx c = 0; c < wd; ++c) wb[i * ldw + l0 + c] = wt[c * h + i];
        }
        // The rest of each chain, alike for the columns of a micro-panel
        // from l0: terms j < l0 (upper) or j >= l0 + nr, i.e. s from
        // n - l0 or from l0 + nr.
        auto first_term = [&](idx l0) { return upper ? n - l0 : l0 + nr; };
        for (idx jc = 0; jc < n; jc += kPanel) {
            const idx ncur = std::min(kPanel, n - jc);
            for (idx t0 = 0; t0 < n; t0 += kTerms) {
                const idx t1 = std::min(n, t0 + kTerms), kk = t1 - t0;
                // A(row(s), l) for the terms a micro-panel takes.
                bool any_tile = false;
                for (idx jr = 0; jr < ncur; jr += nr) {
                    const idx l0 = jc + jr, wd = std::min<idx>(nr, ncur - jr);
                    const idx from = first_term(l0);
                    any_tile |= from < t1;
                    double *pp = w.p.data() + jr * kk;
                    for (idx s = t0; s < t1; ++s) {
                        double *to = pp + (s - t0) * nr;
                        idx jj = 0;
                        if (s >= from) {
                            const double *as = a + row(s) * tda + l0;
                            for (; jj < wd; ++jj) to[jj] = as[jj];
                        }
                        for (; jj < nr; ++jj) to[jj] = 0.0;
                    }
                }
                if (!any_tile) continue;
                for (idx ic = 0; ic < h; ic += w.mc) {
                    const idx icur = std::min(w.mc, h - ic);
                    // Multipliers t = B(i,row(s))*alpha, skipped where B is 0.
                    for (idx ir = ic; ir < ic + icur; ir += mr) {
                        double *qp = w.q.data() + (ir - ic) * kk;
                        unsigned char *sp = w.s.data() + (ir - ic) * kk;
                        bool any = false;
                        for (int r = 0; r < mr; ++r) {
                            const idx i = ir + r;
                            if (i >= h) {
                                for (idx k = 0; k < kk; ++k) {
                                    qp[k * mr + r] = 0.0;
                                    sp[k * mr + r] = 1;
                                }
                                any = true;
                                continue;
                            }
                            // B(i, row(t0 + k)) at x[k * step].
                            const idx step = upper ? -1 : 1;
                            const double *x = bb + i * tdb + row(t0);
                            unsigned char zeros = 0;
                            for (idx k = 0; k < kk; ++k) {
                                const double v = x[k * step];
                                const unsigned char z = v == 0.0;
                                qp[k * mr + r] = z ? 0.0 : v * alpha;
                                sp[k * mr + r] = z;
                                zeros |= z;
                            }
                            any |= zeros != 0;
                        }
                        w.rest_skip[(ir - ic) / mr] = any;
                    }
                    for (idx jr = 0; jr < ncur; jr += nr) {
                        const idx l0 = jc + jr, nw = std::min<idx>(nr, ncur - jr);
                        const idx s0 = std::max(t0, first_term(l0));
                        if (s0 >= t1) continue;
                        const double *pp = w.p.data() + jr * kk + (s0 - t0) * nr;
                        for (idx ir = ic; ir < ic + icur; ir += mr)
                            run_tile(tiles, w.rest_skip[(ir - ic) / mr], t1 - s0,
                                     w.q.data() + (ir - ic) * kk + (s0 - t0) * mr, pp,
                                     w.s.data() + (ir - ic) * kk + (s0 - t0) * mr,
                                     wb + ir * ldw + l0, ldw, std::min<idx>(mr, h - ir), nw);
                    }
                }
            }
        }
        for (idx i = 0; i < h; ++i)
            std::memcpy(b + (i0 + i) * tdb, wb + i * ldw, sizeof(double) * n);
    }
    return true;
}

}  // namespace zor
