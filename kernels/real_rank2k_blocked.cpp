// Blocked transposed rank-2k update (kernels/real_rank2k_blocked.h states
// each element's chain).
//
// The triangle is halved until its diagonal blocks have at most kBlock rows.
// Each rectangle is one update over the frame of kernels/gemm_frame.h with
// the pair form of the register tiles: P holds, per term l, row l of B and
// row l of A over the block's columns; Q holds, per term, A(l,i)*alpha and
// B(l,i)*alpha of the block's rows, flagged when A(l,i) and B(l,i) are both
// 0. A diagonal block runs the same update on a copy of C's square block and
// writes back its triangle alone. Where packing space or the copy cannot be
// had, that piece runs the defined loops.
#include "kernels/real_rank2k_blocked.h"

#include <algorithm>
#include <cstring>

#include "frame/alloc.h"
#include "kernels/gemm_frame.h"
#include "kernels/gemm_tiles.h"

namespace zor {
namespace {

constexpr idx kBlock = 64;           // rows of a diagonal block at most
constexpr idx kKc = 192;             // terms per pass (two packed values each)
constexpr idx kQBytes = 256 * 1024;  // packed Q block
constexpr idx kPBytes = 2048 * 1024; // packed P panel

// One pass of terms [l0, l0 + kk) over rows [i0, ...) x columns [j0, ...)
// of the triangle, C's block at c (stride ldc); a and b point at row l0.
struct PairPass {
    static constexpr int kValues = 2;
    const RealGemmTiles &tiles;
    const double *a, *b;
    idx tda, tdb, i0, j0;
    double alpha, beta;
    double *c;
    idx ldc;

    void pack_p(idx jq, idx ncur, idx kk, int nr, double *p) const {
        for (idx jr = 0; jr < ncur; jr += nr) {
            double *pp = p + 2 * jr * kk;
            const idx w = std::min<idx>(nr, ncur - jr), j = j0 + jq + jr;
            for (idx l = 0; l < kk; ++l) {
                const double *bl = b + l * tdb + j, *al = a + l * tda + j;
                double *dst = pp + 2 * l * nr;
                for (idx jj = 0; jj < w; ++jj) {
                    dst[jj] = bl[jj];
                    dst[nr + jj] = al[jj];
                }
                for (idx jj = w; jj < nr; ++jj) {
                    dst[jj] = 0.0;
                    dst[nr + jj] = 0.0;
                }
            }
        }
    }

    void pack_q(idx iq, idx mcur, idx kk, int mr, double *q, unsigned char *s,
                bool *has_skip) const {
        // Term by term, so that A(l,i) and B(l,i) are read along rows.
        for (idx ir = 0; ir < mcur; ir += mr) {
            double *qp = q + 2 * ir * kk;
            unsigned char *sp = s + ir * kk;
            const idx w = std::min<idx>(mr, mcur - ir), i = i0 + iq + ir;
            unsigned char any = w < mr;
            for (idx l = 0; l < kk; ++l) {
                const double *al = a + l * tda + i, *bl = b + l * tdb + i;
                double *q1 = qp + 2 * l * mr, *q2 = q1 + mr;
                unsigned char *sl = sp + l * mr;
                for (idx r = 0; r < w; ++r) {
                    const double ea = al[r], eb = bl[r];
                    const unsigned char z = ea == 0.0 && eb == 0.0;
                    q1[r] = ea * alpha;
                    q2[r] = eb * alpha;
                    sl[r] = z;
                    any |= z;
                }
                for (idx r = w; r < mr; ++r) {
                    q1[r] = 0.0;
                    q2[r] = 0.0;
                    sl[r] = 1;
                }
            }
            has_skip[ir / mr] = any != 0;
        }
    }

    void tile(const GemmTile &g) const {
        RealTileArgs t{g.kk, g.q, g.p, g.skip, c + g.i * ldc + g.j, ldc, alpha, beta};
        const RealTileFn fn = tiles.pair[g.has_skip ? 1 : 0];
        if (g.mw == tiles.mr && g.nw == tiles.nr) {
            fn(t);
            return;
        }
        // An edge tile runs on a full-size copy; only its own elements go
        // back.
        double buf[kRealTileMaxMR * kRealTileMaxNR] = {};
        double *dst = t.c;
        if (beta != 0.0)
            for (idx r = 0; r < g.mw; ++r)
                std::memcpy(buf + r * tiles.nr, dst + r * ldc, sizeof(double) * g.nw);
        t.c = buf;
        t.ldc = tiles.nr;
        fn(t);
        for (idx r = 0; r < g.mw; ++r)
            std::memcpy(dst + r * ldc, buf + r * tiles.nr, sizeof(double) * g.nw);
    }
};

// The defined loops on rows [r0, r1) x columns [c0, c1) of the triangle,
// C's block at cp (stride ldc).
void pair_plain(idx r0, idx r1, idx c0, idx c1, idx k, double alpha, const double *a, idx tda,
                const double *b, idx tdb, double beta, double *cp, idx ldc) {
    for (idx i = r0; i < r1; ++i) {
        double *ci = cp + (i - r0) * ldc - c0;
        if (beta == 0.0) {
            for (idx j = c0; j < c1; ++j) ci[j] = 0.0;
        } else if (beta != 1.0) {
            for (idx j = c0; j < c1; ++j) ci[j] = ci[j] * beta;
        }
        for (idx l = 0; l < k; ++l) {
            const double ea = a[l * tda + i], eb = b[l * tdb + i];
            if (ea == 0.0 && eb == 0.0) continue;
            const double t1 = ea * alpha, t2 = eb * alpha;
            const double *al = a + l * tda, *bl = b + l * tdb;
            for (idx j = c0; j < c1; ++j) ci[j] = (bl[j] * t1 + al[j] * t2) + ci[j];
        }
    }
}

// The update of rows [r0, r1) x columns [c0, c1) at cp (stride ldc).
void pair_update(const RealGemmTiles &tiles, idx r0, idx r1, idx c0, idx c1, idx k, double alpha,
                 const double *a, idx tda, const double *b, idx tdb, double beta, double *cp,
                 idx ldc) {
    const idx m = r1 - r0, n = c1 - c0;
    const GemmPlan pl = make_gemm_plan(std::min(k, kKc), m, n, tiles.mr, tiles.nr,
                                       2 * static_cast<idx>(sizeof(double)), kQBytes, kPBytes);
    GemmPackSpace w(pl, tiles.mr, PairPass::kValues);
    if (!w.ok()) return pair_plain(r0, r1, c0, c1, k, alpha, a, tda, b, tdb, beta, cp, ldc);
    run_gemm_passes(pl, w, m, n, k, [&](idx l0) {
        return PairPass{tiles, a + l0 * tda, b + l0 * tdb, tda, tdb, r0, c0, alpha,
                        l0 == 0 ? beta : 1.0, cp, ldc};
    });
}

}  // namespace

bool syr2k_trans_blocked(bool upper, idx n, idx k, double alpha, const double *a, idx tda,
                         const double *b, idx tdb, double beta, double *c, idx tdc) noexcept {
    if (n <= kBlock || k < 1) return false;
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    auto diagonal = [&](idx i0, idx i1) {
        const idx nb = i1 - i0;
        double *cb = c + i0 * tdc + i0;
        Scratch<double> sq(static_cast<std::size_t>(nb * nb));
        if (!sq.ok()) {
            // The loops on the block's triangle, row by row.
            for (idx i = i0; i < i1; ++i)
                pair_plain(i, i + 1, upper ? i : i0, upper ? i1 : i + 1, k, alpha, a, tda, b, tdb,
                           beta, c + i * tdc + (upper ? i : i0), tdc);
            return;
        }
        for (idx i = 0; i < nb; ++i)
            std::memcpy(sq.data() + i * nb, cb + i * tdc, sizeof(double) * nb);
        pair_update(tiles, i0, i1, i0, i1, k, alpha, a, tda, b, tdb, beta, sq.data(), nb);
        for (idx i = 0; i < nb; ++i) {
            const idx j0 = upper ? i : 0, j1 = upper ? nb : i + 1;
            std::memcpy(cb + i * tdc + j0, sq.data() + i * nb + j0, sizeof(double) * (j1 - j0));
        }
    };
    auto triangle = [&](auto &self, idx r0, idx r1) -> void {
        const idx blocks = (r1 - r0 + kBlock - 1) / kBlock;
        if (blocks <= 1) return diagonal(r0, r1);
        const idx h = r0 + (blocks + 1) / 2 * kBlock;
        self(self, r0, h);
        self(self, h, r1);
        if (upper)
            pair_update(tiles, r0, h, h, r1, k, alpha, a, tda, b, tdb, beta, c + r0 * tdc + h, tdc);
        else
            pair_update(tiles, h, r1, r0, h, k, alpha, a, tda, b, tdb, beta, c + h * tdc + r0, tdc);
    };
    triangle(triangle, 0, n);
    return true;
}

}  // namespace zor
