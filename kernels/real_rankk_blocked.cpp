// The untransposed real rank-k and rank-2k updates through the register
// tiles of the real product (kernels/gemm_tiles.h) and the frame's
// triangle driver (run_triangle_chunked in kernels/gemm_frame.h).
//
// Each sum is a chain of the tiles' add form, c := (p*q) + c, from +0.0:
// q = A(i,l) and p = A(j,l) for rank k; for rank 2k the first chain has
// q = A(i,l), p = B(j,l) (s1) and the second q = B(i,l), p = A(j,l) (s2).
// The rows of Q (A, and B for rank 2k) are packed once whole; the chains
// run in chunks, their sums kept between chunks; only tiles that meet the
// triangle run, and a diagonal tile computes its square and writes back its
// triangle. Each element depends on A, B and itself alone, so the order of
// the tiles is free, and each is closed as the loops close it.
#include "kernels/real_rankk_blocked.h"

#include <algorithm>

#include "frame/alloc.h"
#include "kernels/gemm_frame.h"
#include "kernels/gemm_tiles.h"

namespace zor {
namespace {

constexpr idx kKcInner = 512;                 // chunk of a chain (512 measured faster than 256)
constexpr idx kQBytes = 256 * 1024;           // Q rows of a block's chunk (second-level cache)
constexpr idx kPBytes = 2048 * 1024;          // packed P panel
constexpr idx kSumsBytes = idx{8} << 20;      // sums of a panel's tiles between chunks

// Row i of an operand at p + i*td, term l at [l].
struct Rows {
    const double *p;
    idx td;
    const double *row(idx i) const { return p + i * td; }
};

struct RealRankPass {
    static constexpr int kValues = 1;
    const RealGemmTiles &tiles;
    bool upper, two;
    idx k;
    Rows q1, p1, q2, p2;  // Q and P of the first and second sum
    double alpha, beta;
    double *c;
    idx ldc;

    int chains() const { return two ? 2 : 1; }
    const Rows &qv(int h) const { return h == 0 ? q1 : q2; }
    const Rows &pv(int h) const { return h == 0 ? p1 : p2; }
    idx tile_sums() const { return static_cast<idx>(chains()) * tiles.mr * tiles.nr; }

    // All chains() * k terms of rows [i0, i0+mcur) of Q, in micro-panels of
    // mr rows (rows past the end zero); the rows of a micro-panel are packed
    // side by side kBlockTerms terms at a time, so that the cache lines being
    // filled stay in the first-level cache.
    void pack_q_whole(idx i0, idx mcur, int mr, double *q) const {
        constexpr idx kBlockTerms = 32;
        const idx terms = chains() * k;
        for (idx ir = 0; ir < mcur; ir += mr) {
            double *qp = q + ir * terms;
            for (int h = 0; h < chains(); ++h)
                for (idx lb = 0; lb < k; lb += kBlockTerms) {
                    const idx le = std::min(k, lb + kBlockTerms);
                    for (int r = 0; r < mr; ++r) {
                        double *d = qp + h * k * mr + r;
                        if (ir + r >= mcur) {
                            for (idx l = lb; l < le; ++l) d[l * mr] = 0.0;
                            continue;
                        }
                        const double *src = qv(h).row(i0 + ir + r);
                        for (idx l = lb; l < le; ++l) d[l * mr] = src[l];
                    }
                }
        }
    }
    void pack_q_chunk(idx i0, idx mcur, int h, idx l0, idx len, int mr, double *q) const {
        for (idx ir = 0; ir < mcur; ir += mr) {
            double *qp = q + ir * len;
            for (int r = 0; r < mr; ++r) {
                double *d = qp + r;
                if (ir + r >= mcur) {
                    for (idx l = 0; l < len; ++l) d[l * mr] = 0.0;
                    continue;
                }
                const double *src = qv(h).row(i0 + ir + r) + l0;
                for (idx l = 0; l < len; ++l) d[l * mr] = src[l];
            }
        }
    }
    // Column j of P is row j of A (or B): read along it.
    void pack_p_chunk(idx j0, idx ncur, int h, idx l0, idx len, int nr, double *p) const {
        for (idx jr = 0; jr < ncur; jr += nr) {
            double *pp = p + jr * len;
            const idx w = std::min<idx>(nr, ncur - jr);
            for (idx jj = 0; jj < w; ++jj) {
                const double *src = pv(h).row(j0 + jr + jj) + l0;
                double *d = pp + jj;
                for (idx l = 0; l < len; ++l) d[l * nr] = src[l];
            }
            for (idx l = 0; l < len; ++l)
                for (idx jj = w; jj < nr; ++jj) pp[l * nr + jj] = 0.0;
        }
    }
    // len terms of chain h: the add form going on from the sums (beta 1
    // reads them as they are), nothing skipped.
    void chunk(idx len, const double *q, const double *p, double *sums, int h) const {
        const idx tv = static_cast<idx>(tiles.mr) * tiles.nr;
        tiles.tile[kGemmAdd][0](RealTileArgs{len, q, p, nullptr, sums + h * tv, tiles.nr, 0.0, 1.0});
    }
    // Writes back the tile's elements in the triangle, each closed as the
    // loops close it; a tile wholly inside the triangle skips the tests.
    void close(const GemmTile &g, const double *sums) const {
        const int nr = tiles.nr;
        const idx tv = static_cast<idx>(tiles.mr) * nr;
        double *ct = c + g.i * ldc + g.j;
        const bool inside = upper ? g.j >= g.i + g.mw - 1 : g.i >= g.j + g.nw - 1;
        const double al = alpha, be = beta;
        for (idx r = 0; r < g.mw; ++r) {
            const idx i = g.i + r;
            const idx j0 = inside ? 0 : upper ? std::max<idx>(i - g.j, 0) : 0;
            const idx j1 = inside ? g.nw : upper ? g.nw : std::min<idx>(i - g.j + 1, g.nw);
            double *cr = ct + r * ldc;
            const double *s1 = sums + r * nr;
            if (two) {
                const double *s2 = s1 + tv;
                for (idx jj = j0; jj < j1; ++jj) cr[jj] = close_syr2k_real(s1[jj], s2[jj], al, be, cr[jj]);
            } else {
                for (idx jj = j0; jj < j1; ++jj) cr[jj] = close_syrk_real(s1[jj], al, be, cr[jj]);
            }
        }
    }
};

}  // namespace

bool rankk_inner_blocked(bool upper, idx n, idx k, double alpha, const double *a, idx tda,
                         const double *b, idx tdb, double beta, double *c, idx tdc) noexcept {
    const bool two = b != nullptr;
    const idx terms = (two ? 2 : 1) * k;
    // Small updates run faster in the loops (n*n*terms formed only when it
    // cannot overflow).
    if (n < 8 || k < 1 || (n < 128 && n * n * terms < 4096)) return false;
    const RealGemmTiles &tiles = kRealGemmTiles.in_use();
    const GemmPlan pl = make_gemm_plan(std::min(k, kKcInner), n, n, tiles.mr, tiles.nr,
                                       static_cast<idx>(sizeof(double)), kQBytes, kPBytes);
    // Panels narrowed so that the sums of their tiles take at most
    // kSumsBytes.
    const RealRankPass pass{tiles, upper, two, k,
                            Rows{a, tda}, Rows{two ? b : a, two ? tdb : tda},
                            Rows{two ? b : a, two ? tdb : tda}, Rows{a, tda},
                            alpha, beta, c, tdc};
    const idx rows = gemm_round_up(n, tiles.mr);
    GemmPlan pc = pl;
    const idx cols = kSumsBytes / (pass.chains() * static_cast<idx>(sizeof(double)) * rows);
    pc.nc = std::min(pl.nc, std::max<idx>(cols / tiles.nr * tiles.nr, tiles.nr));
    GemmPackSpace w(pc, tiles.mr, RealRankPass::kValues);
    if (!w.ok()) return false;
    Scratch<double> sums(static_cast<std::size_t>(pass.chains() * rows * pc.nc));
    if (!sums.ok()) return false;
    // Q is the same for every panel of columns: packed once whole when it
    // stays in the kept scratch space beside the packing space and the sums;
    // else, or when that space is refused, chunk by chunk for each row block.
    const idx held = w.bytes() + GemmPackSpace::scratch_piece_bytes(sums.size() * sizeof(double));
    const idx most = kScratchKeep / sizeof(double);  // rows * terms, before the product can overflow
    Scratch<double> q;
    if (terms <= most && rows <= most / terms && whole_q_kept(rows * terms, held)) {
        q.take(static_cast<std::size_t>(rows * terms));
        if (q.ok()) pass.pack_q_whole(0, n, tiles.mr, q.data());
    }
    const bool have_q = q.ok() && q.size() > 0;
    run_triangle_chunked(pass, pc, w, upper, n, k, pass.chains(), have_q ? q.data() : nullptr,
                         sums.data());
    return true;
}

}  // namespace zor
