// Complex rank-k and rank-2k updates (Hermitian and complex symmetric) on
// row-major storage.
//
// The updates read and write only the triangle of C that uplo names: the
// row part of row i is columns i .. n-1 (upper) or 0 .. i (lower). They run
// in inner-product form for Zor_NoTrans (sums from zero over ascending l)
// and in row-update form otherwise (a multiplier per row l of A, skipped
// when its source element is zero). The Hermitian updates keep the diagonal
// real wherever beta is applied: the element becomes (beta * Re C(i,i), 0).
// The rank-2k inner-product forms group their last two additions one way
// for the upper triangle and the other way for the lower, so C(i,j) of an
// upper call may differ in its last bits from C(j,i) of a lower one.
//
// Above a small size the updates run blocked (rank_blocked below): the
// register tiles of the complex product form many elements' chains side by
// side, each chain taking exactly the terms, products and additions of the
// loops in the same order, and each element is closed by the same step the
// loops use. The loops stay as the fallback and the tests' oracle.
#include <algorithm>

#include "frame/alloc.h"
#include "kernels/complex_level3.h"
#include "kernels/gemm_frame.h"
#include "kernels/gemm_tiles.h"
#include "zorvane/f06.h"

using zor::idx;
using zor::cx::kOne;
using zor::kZero;
using zor::Matrix;
using zor::ComplexGemmTiles;
using zor::ComplexTileArgs;
using zor::GemmPackSpace;
using zor::GemmPlan;
using zor::GemmTile;
using zor::kComplexGemmTiles;
using zor::kComplexTileMaxMR;
using zor::kComplexTileMaxNR;
namespace cx = zor::cx;

namespace {

// Columns [lo, hi) of row i's part of the triangle.
struct RowPart {
    idx lo, hi;
};
inline RowPart row_part(bool upper, idx n, idx i) { return upper ? RowPart{i, n} : RowPart{0, i + 1}; }

// The Hermitian diagonal under beta: (beta * Re C(i,i), 0), the imaginary
// part not read.
inline Complex real_diag(Complex cii, double beta) { return cx::make(beta * cii.re, 0.0); }

// Prepares the triangle's part of row i of a Hermitian update for beta:
// zeros for beta 0; otherwise the diagonal made real and scaled (beta 1
// included) and the other elements scaled unless beta is 1.
void hermitian_row_prepare(Complex *ci, idx i, RowPart p, double beta) {
    if (beta == 0.0) {
        for (idx j = p.lo; j < p.hi; ++j) ci[j] = kZero;
        return;
    }
    for (idx j = p.lo; j < p.hi; ++j) {
        if (j == i)
            ci[j] = real_diag(ci[j], beta);
        else if (beta != 1.0)
            ci[j] = cx::scale(ci[j], beta);
    }
}

// The same for a complex symmetric update: zeros for beta zero, beta*C
// unless beta is one.
void symmetric_row_prepare(Complex *ci, RowPart p, Complex beta) {
    if (cx::eq(beta, kZero)) {
        for (idx j = p.lo; j < p.hi; ++j) ci[j] = kZero;
    } else if (cx::ne(beta, kOne)) {
        for (idx j = p.lo; j < p.hi; ++j) ci[j] = cx::mul(beta, ci[j]);
    }
}

// The alpha = 0 step of the Hermitian updates: the triangle zeroed for
// beta 0, else scaled with a real diagonal.
void hermitian_scale_only(bool upper, idx n, double beta, const Matrix<Complex> &C) {
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        for (idx j = p.lo; j < p.hi; ++j) {
            if (beta == 0.0)
                ci[j] = kZero;
            else
                ci[j] = j == i ? real_diag(ci[j], beta) : cx::scale(ci[j], beta);
        }
    }
}

// The trailing-dimension check of A (and B): ka columns as stored.
inline Integer stored_columns(bool notrans, Integer n, Integer k) { return notrans ? k : n; }

// ---- Closing an element of the inner-product forms ----
// s (s1, s2) are the element's sums, cij its old value, diag whether it is
// on the diagonal. The loops below and the blocked path both close through
// these, so the two give the same bits.

// Hermitian rank k: alpha*s (+ beta*C, the diagonal made real).
inline Complex close_herk(Complex s, double alpha, double beta, Complex cij, bool diag) {
    const Complex sa = cx::scale(s, alpha);
    if (beta == 0.0) return sa;
    return cx::add(sa, diag ? real_diag(cij, beta) : cx::scale(cij, beta));
}

// Hermitian rank 2k: alpha*s1 + conj(alpha)*s2 (+ beta*C, the diagonal made
// real), the last two additions grouped by triangle.
inline Complex close_her2k(Complex s1, Complex s2, Complex alpha, Complex calpha, double beta,
                           Complex cij, bool diag, bool upper) {
    const Complex t1 = cx::mul(alpha, s1), t2 = cx::mul(calpha, s2);
    if (beta == 0.0) return cx::add(t1, t2);
    const Complex bc = diag ? real_diag(cij, beta) : cx::scale(cij, beta);
    return upper ? cx::add(cx::add(t1, t2), bc) : cx::add(t1, cx::add(t2, bc));
}

// Complex symmetric rank k: alpha*s (+ beta*C).
inline Complex close_syrk(Complex s, Complex alpha, Complex beta, bool beta_zero, Complex cij) {
    const Complex as = cx::mul(alpha, s);
    return beta_zero ? as : cx::add(as, cx::mul(beta, cij));
}

// Complex symmetric rank 2k: alpha*s1 + alpha*s2 (+ beta*C), grouped by
// triangle.
inline Complex close_syr2k(Complex s1, Complex s2, Complex alpha, Complex beta, bool beta_zero,
                           Complex cij, bool upper) {
    const Complex t1 = cx::mul(alpha, s1), t2 = cx::mul(alpha, s2);
    if (beta_zero) return cx::add(t1, t2);
    const Complex bc = cx::mul(beta, cij);
    return upper ? cx::add(cx::add(t1, t2), bc) : cx::add(t1, cx::add(t2, bc));
}

// ---- The blocked path ----
//
// The frame of kernels/gemm_frame.h packs the operands in term order and
// the complex register tiles of kernels/gemm_tiles.h run the chains
//   c := c + q*p    (re = q.re p.re - q.im p.im, im = q.re p.im + q.im p.re).
// Inner-product form (untransposed): q = A(i,l) (B(i,l) for the second sum
// of the rank-2k kinds), p = A(j,l) or B(j,l), conjugated for the Hermitian
// kinds, which is the loops' term; each chain starts from (+0, +0) and the
// element is closed as above. The terms of both sums of a rank-2k kind are
// packed one after the other and run as two chains of one tile. The chains
// run in chunks of terms, their sums kept between chunks (stopping a chain
// and going on with it changes no bit).
// Row-update form (rank k, transposed): q = the loops' multiplier of A(l,i)
// (alpha*conj(A(l,i)) or alpha*A(l,i)), formed once per (i, l) as they form
// it, and skipped when A(l,i) is zero; p = A(l,j); each chain continues from
// C as the loops have prepared it. The rank-2k row updates add both terms
// of a step together before adding to C, which one chain per tile cannot
// do; they keep their loops.
//
// Only tiles that meet the triangle run, and only the triangle's elements of
// a tile are written back; the rest of a diagonal tile is computed and
// dropped. Each element depends on A, B and itself alone, so the order in
// which tiles run is free. Every value is the loops' to the bit; where two
// NaNs meet in one addition, the NaN result may carry the other one's sign
// (the operand order the compiler picks, as CONTRIBUTING describes).

enum RankKind { kHerk, kHer2k, kSyrk, kSyr2k };

// Element (i, j) of an operand at p[i*rs + j*cs], conjugated when conj.
// Not a zor::Matrix: the packers read a row-major operand either way round
// (rs and cs swapped for op(A) = A^T or A^H) and conjugate as they read.
struct View {
    const Complex *p;
    idx rs, cs;
    bool conj;
    Complex stored(idx i, idx j) const { return p[i * rs + j * cs]; }
    Complex at(idx i, idx j) const {
        const Complex e = stored(i, j);
        return conj ? cx::conj(e) : e;
    }
    View shifted(idx i, idx j) const { return {p + i * rs + j * cs, rs, cs, conj}; }
};

// Block sizes, those of the complex general product; the inner-product
// form, whose Q is the same for every panel of columns, packs the rows of Q
// once whole (when it stays in the kept scratch space) and keeps the sums of a panel's tiles
// between its chunks of terms (up to kSumsBytes, panels narrowed to fit).
constexpr idx kKcUpdate = 128;        // P micro-panel of kc steps stays in L1
constexpr idx kKcInner = 128;         // chunk of an inner chain, likewise
constexpr idx kQBytes = 384 * 1024;   // packed Q block (second-level cache)
constexpr idx kPBytes = 2048 * 1024;  // packed P panel
constexpr idx kSumsBytes = idx{8} << 20;      // sums of a panel's tiles between chunks

// What one blocked update computes.
struct RankUpdate {
    RankKind kind;
    bool upper, update;  // triangle; row-update (transposed) form
    idx n, k;
    View q1, p1, q2, p2;  // q(i,l), p(l,j) of the first and second sum
    Complex alpha, calpha, beta;
    double ralpha, rbeta;  // the real alpha (zherk) and beta (Hermitian kinds)
    bool beta_zero;
    Complex *c;
    idx ldc;
    bool two() const { return kind == kHer2k || kind == kSyr2k; }
};

// The packers and tile steps of one update: the inner-product form (views
// q1, p1 of the first sum) or kk terms from l0 of the row-update form
// (views shifted to l0).
struct RankPass {
    static constexpr int kValues = 2;
    const ComplexGemmTiles &tiles;
    const RankUpdate &u;
    View q1, p1;

    // The views of the inner-product form's sums: h = 0 the first, 1 the
    // second (rank 2k).
    int chains() const { return !u.update && u.two() ? 2 : 1; }
    const View &qv(int h) const { return h == 0 ? q1 : u.q2; }
    const View &pv(int h) const { return h == 0 ? p1 : u.p2; }

    // The row-update form: packs terms [0, kk) of columns [j0, j0+ncur) of
    // P, A(l,j); columns past the end hold zeros.
    void pack_p(idx j0, idx ncur, idx kk, int nr, double *p) const {
        zor::pack_complex_columns(p1, j0, ncur, kk, nr, p);
    }

    // Packs rows [i0, i0+mcur) of Q, all kk terms. Rows past the end hold
    // zeros (flagged in the row-update form). The row-update form packs the
    // loops' multiplier of A(l,i) and flags a zero stored A(l,i). The
    // inner-product form (Q packed whole: term t of the first sum, then, rank
    // 2k, term t - k of the second) skips nothing and writes no flags (s and
    // has_skip may be null).
    void pack_q(idx i0, idx mcur, idx kk, int mr, double *q, unsigned char *s,
                bool *has_skip) const {
        if (!u.update) return pack_q_inner(i0, mcur, kk, mr, q);
        for (idx ir = 0; ir < mcur; ir += mr) {
            double *qp = q + ir * 2 * kk;
            bool any = false;
            for (int r = 0; r < mr; ++r) {
                const idx i = i0 + ir + r;
                double *d = qp + r;
                unsigned char *f = s + ir * kk + r;
                if (ir + r >= mcur) {
                    for (idx t = 0; t < kk; ++t) {
                        d[t * 2 * mr] = d[t * 2 * mr + mr] = 0.0;
                        f[t * mr] = 1;
                    }
                } else {
                    for (idx t = 0; t < kk; ++t) {
                        const Complex e = q1.stored(i, t);
                        const bool z = cx::eq(e, kZero) != 0;
                        const Complex v = u.kind == kHerk ? cx::scale(cx::conj(e), u.ralpha)
                                                          : cx::mul(u.alpha, e);
                        d[t * 2 * mr] = v.re;
                        d[t * 2 * mr + mr] = v.im;
                        f[t * mr] = z;
                        any |= z;
                    }
                }
            }
            if (has_skip) has_skip[ir / mr] = any;
        }
    }

    // pack_q of the inner-product form, kk = chains() * k terms. The rows of
    // a micro-panel are packed side by side kBlockTerms terms at a time, so
    // that the cache lines being filled stay in the first-level cache.
    void pack_q_inner(idx i0, idx mcur, idx kk, int mr, double *q) const {
        constexpr idx kBlockTerms = 32;
        for (idx ir = 0; ir < mcur; ir += mr) {
            double *qp = q + ir * 2 * kk;
            for (int h = 0; h < chains(); ++h)
                for (idx lb = 0; lb < u.k; lb += kBlockTerms) {
                    const idx le = std::min(u.k, lb + kBlockTerms);
                    for (int r = 0; r < mr; ++r) {
                        double *d = qp + h * u.k * 2 * mr + r;
                        if (ir + r >= mcur) {
                            for (idx l = lb; l < le; ++l) d[l * 2 * mr] = d[l * 2 * mr + mr] = 0.0;
                            continue;
                        }
                        const View v = qv(h).shifted(i0 + ir + r, 0);
                        for (idx l = lb; l < le; ++l) {
                            const Complex e = v.at(0, l);
                            d[l * 2 * mr] = e.re;
                            d[l * 2 * mr + mr] = e.im;
                        }
                    }
                }
        }
    }

    // The inner-product form by chunks: terms [l0, l0+len) of sum h for
    // columns [j0, j0+ncur) of P (columns past the end zero) and for rows
    // [i0, i0+mcur) of Q (rows past the end zero), in the micro-panels of
    // pack_p and pack_q.
    void pack_p_chunk(idx j0, idx ncur, int h, idx l0, idx len, int nr, double *p) const {
        for (idx jr = 0; jr < ncur; jr += nr) {
            double *pp = p + jr * 2 * len;
            const idx w = std::min<idx>(nr, ncur - jr);
            // Column j of P is row j of A (or B): read along it.
            for (idx jj = 0; jj < w; ++jj) {
                const View v = pv(h).shifted(l0, j0 + jr + jj);
                double *d = pp + jj;
                for (idx l = 0; l < len; ++l) {
                    const Complex e = v.at(l, 0);
                    d[l * 2 * nr] = e.re;
                    d[l * 2 * nr + nr] = e.im;
                }
            }
            for (idx l = 0; l < len; ++l)
                for (idx jj = w; jj < nr; ++jj) pp[l * 2 * nr + jj] = pp[l * 2 * nr + nr + jj] = 0.0;
        }
    }
    void pack_q_chunk(idx i0, idx mcur, int h, idx l0, idx len, int mr, double *q) const {
        for (idx ir = 0; ir < mcur; ir += mr) {
            double *qp = q + ir * 2 * len;
            for (int r = 0; r < mr; ++r) {
                double *d = qp + r;
                if (ir + r >= mcur) {
                    for (idx l = 0; l < len; ++l) d[l * 2 * mr] = d[l * 2 * mr + mr] = 0.0;
                    continue;
                }
                const View v = qv(h).shifted(i0 + ir + r, l0);
                for (idx l = 0; l < len; ++l) {
                    const Complex e = v.at(0, l);
                    d[l * 2 * mr] = e.re;
                    d[l * 2 * mr + mr] = e.im;
                }
            }
        }
    }

    // The row-update form: the tile's chains continue from C.
    void tile(const GemmTile &g) const {
        constexpr int kMax = kComplexTileMaxMR * kComplexTileMaxNR;
        alignas(64) double re[kMax], im[kMax];
        const int mr = tiles.mr, nr = tiles.nr;
        Complex *ct = u.c + g.i * u.ldc + g.j;
        for (int x = 0; x < mr * nr; ++x) re[x] = im[x] = 0.0;
        for (idx r = 0; r < g.mw; ++r)
            for (idx jj = 0; jj < g.nw; ++jj) {
                re[r * nr + jj] = ct[r * u.ldc + jj].re;
                im[r * nr + jj] = ct[r * u.ldc + jj].im;
            }
        tiles.tile[g.has_skip ? 1 : 0](ComplexTileArgs{g.kk, g.q, g.p, g.skip, re, im});
        close(g, re, im, nullptr, nullptr);
    }

    // The inner-product form through the frame's run_triangle_chunked: each
    // tile keeps 4 arrays of mr x nr sums between chunks (both sums, real
    // and imaginary parts).
    idx tile_sums() const { return 4 * static_cast<idx>(tiles.mr) * tiles.nr; }
    void chunk(idx len, const double *q, const double *p, double *sums, int h) const {
        const idx tv = static_cast<idx>(tiles.mr) * tiles.nr;
        double *re = sums + 2 * h * tv;
        tiles.tile[0](ComplexTileArgs{len, q, p, nullptr, re, re + tv});
    }
    void close(const GemmTile &g, const double *sums) const {
        const idx tv = static_cast<idx>(tiles.mr) * tiles.nr;
        close(g, sums, sums + tv, sums + 2 * tv, sums + 3 * tv);
    }

    // Writes back the tile's elements in the triangle from its sums (row
    // stride nr; re2, im2 those of the second sum, null in the row-update
    // form), closing each as the loops close it; the row-update form's sums
    // are the elements.
    void close(const GemmTile &g, const double *re1, const double *im1, const double *re2,
               const double *im2) const {
        const int nr = tiles.nr;
        Complex *ct = u.c + g.i * u.ldc + g.j;
        // Each element through close(s1, s2, old, diagonal); a tile wholly
        // inside the triangle skips the tests.
        auto each = [&](auto close) {
            const bool inside = u.upper ? g.j >= g.i + g.mw - 1 : g.i >= g.j + g.nw - 1;
            for (idx r = 0; r < g.mw; ++r) {
                const idx i = g.i + r;
                const idx j0 = inside ? 0 : u.upper ? std::max<idx>(i - g.j, 0) : 0;
                const idx j1 = inside ? g.nw : u.upper ? g.nw : std::min<idx>(i - g.j + 1, g.nw);
                for (idx jj = j0; jj < j1; ++jj) {
                    const idx x = r * nr + jj;
                    Complex &e = ct[r * u.ldc + jj];
                    const Complex s2 = re2 ? Complex{re2[x], im2[x]} : Complex{0.0, 0.0};
                    e = close(Complex{re1[x], im1[x]}, s2, e, i == g.j + jj);
                }
            }
        };
        // Local copies of the scalars keep the closing code as the loops
        // compile it.
        const bool upper = u.upper, beta_zero = u.beta_zero;
        const Complex alpha = u.alpha, calpha = u.calpha, beta = u.beta;
        const double ralpha = u.ralpha, rbeta = u.rbeta;
        if (u.update) return each([](Complex s1, Complex, Complex, bool) { return s1; });
        switch (u.kind) {
            case kHerk:
                return each([&](Complex s1, Complex, Complex e, bool diag) {
                    return close_herk(s1, ralpha, rbeta, e, diag);
                });
            case kHer2k:
                return each([&](Complex s1, Complex s2, Complex e, bool diag) {
                    return close_her2k(s1, s2, alpha, calpha, rbeta, e, diag, upper);
                });
            case kSyrk:
                return each([&](Complex s1, Complex, Complex e, bool) {
                    return close_syrk(s1, alpha, beta, beta_zero, e);
                });
            case kSyr2k:
                return each([&](Complex s1, Complex s2, Complex e, bool) {
                    return close_syr2k(s1, s2, alpha, beta, beta_zero, e, upper);
                });
        }
    }
};

// One pass of the row-update form over the tiles of C that meet the
// triangle: the frame's pass loop, with the rows of each panel cut to those
// that reach the triangle.
void run_triangle_pass(const RankPass &k, const GemmPlan &pl, GemmPackSpace &w, bool upper, idx n,
                       idx kk) {
    const int mr = k.tiles.mr, nr = k.tiles.nr;
    for (idx jc = 0; jc < n; jc += pl.nc) {
        const idx ncur = std::min(pl.nc, n - jc);
        const idx r0 = upper ? 0 : jc, r1 = upper ? jc + ncur : n;
        k.pack_p(jc, ncur, kk, nr, w.p.data());
        for (idx ic = r0; ic < r1; ic += pl.mc) {
            const idx mcur = std::min(pl.mc, r1 - ic);
            const double *q = w.q.data();
            k.pack_q(ic, mcur, kk, mr, w.q.data(), w.s.data(), w.has_skip.data());
            for (idx jr = 0; jr < ncur; jr += nr) {
                const idx nw = std::min<idx>(nr, ncur - jr);
                for (idx ir = 0; ir < mcur; ir += mr) {
                    const idx mw = std::min<idx>(mr, mcur - ir);
                    const idx i = ic + ir, j = jc + jr;
                    if (upper ? i > j + nw - 1 : i + mw - 1 < j) continue;
                    k.tile(GemmTile{i, j, mw, nw, kk, q + ir * 2 * kk, w.p.data() + jr * 2 * kk,
                                    w.s.data() + ir * kk, w.has_skip[ir / mr]});
                }
            }
        }
    }
}

// The update blocked, after the quick returns and the alpha = 0 step; for
// the row-update form prepare(i, p) is the loops' beta step of row i's part.
// Returns false, having touched nothing, when the loops should run: a small
// update, no packing space, or inner chains too long to run unchunked when
// there is no space to run them in chunks.
template <class Prepare>
bool rank_blocked(const RankUpdate &u, Prepare &&prepare) {
    const idx terms = u.update ? u.k : (u.two() ? 2 : 1) * u.k;
    // Small updates run faster in the loops (n*n*terms formed only when
    // it cannot overflow).
    if (u.n < 8 || u.k < 1 || (u.n < 128 && u.n * u.n * terms < 512)) return false;
    const ComplexGemmTiles &tiles = kComplexGemmTiles.in_use();
    const GemmPlan pl = zor::make_gemm_plan(std::min(u.k, u.update ? kKcUpdate : kKcInner), u.n, u.n,
                                            tiles.mr, tiles.nr, static_cast<idx>(sizeof(Complex)),
                                            kQBytes, kPBytes);
    if (!u.update) {
        // Panels narrowed so that the sums of their tiles take at most
        // kSumsBytes.
        const idx rows = zor::gemm_round_up(u.n, tiles.mr);
        GemmPlan pc = pl;
        const idx cols = kSumsBytes / (4 * static_cast<idx>(sizeof(double)) * rows);
        pc.nc = std::min(pl.nc, std::max<idx>(cols / tiles.nr * tiles.nr, tiles.nr));
        GemmPackSpace w(pc, tiles.mr, RankPass::kValues);
        if (!w.ok()) return false;
        zor::Scratch<double> sums(static_cast<std::size_t>(4 * rows * pc.nc));
        if (!sums.ok()) return false;
        // Q (the rows of A, and of B for rank 2k) is the same for every panel
        // of columns: packed once whole when it stays in the kept scratch
        // space beside the packing space and the sums; else, or when that
        // space is refused, chunk by chunk for each row block.
        const RankPass pass{tiles, u, u.q1, u.p1};
        const idx held = w.bytes() + GemmPackSpace::scratch_piece_bytes(sums.size() * sizeof(double));
        const idx most = zor::kScratchKeep / (2 * sizeof(double));  // rows * terms
        zor::Scratch<double> q;
        if (terms <= most && rows <= most / terms && zor::whole_q_kept(2 * rows * terms, held)) {
            q.take(static_cast<std::size_t>(2 * rows * terms));
            if (q.ok()) pass.pack_q(0, u.n, terms, tiles.mr, q.data(), nullptr, nullptr);
        }
        const bool have_q = q.ok() && q.size() > 0;
        // Each chain runs in chunks of kKcInner terms, its sums kept between
        // chunks; only the tiles that meet the triangle run.
        zor::run_triangle_chunked(pass, pc, w, u.upper, u.n, u.k, pass.chains(),
                                  have_q ? q.data() : nullptr, sums.data());
        return true;
    }
    GemmPackSpace w(pl, tiles.mr, RankPass::kValues);
    if (!w.ok()) return false;
    for (idx i = 0; i < u.n; ++i) prepare(i, row_part(u.upper, u.n, i));
    for (idx l0 = 0; l0 < u.k; l0 += pl.kc) {
        const idx kk = std::min(pl.kc, u.k - l0);
        run_triangle_pass(RankPass{tiles, u, u.q1.shifted(0, l0), u.p1.shifted(l0, 0)}, pl, w,
                          u.upper, u.n, kk);
    }
    return true;
}

// The views of an untransposed update: q(i,l) = A(i,l) and p(l,j) = op(B(j,l))
// for the first sum, B and A for the second.
RankUpdate inner_update(RankKind kind, bool upper, idx n, idx k, const Complex *a, idx tda,
                        const Complex *b, idx tdb, Complex *c, idx tdc) {
    const bool herm = kind == kHerk || kind == kHer2k;
    RankUpdate u{};
    u.kind = kind;
    u.upper = upper;
    u.update = false;
    u.n = n;
    u.k = k;
    u.q1 = View{a, tda, 1, false};
    u.p1 = View{b, 1, tdb, herm};
    u.q2 = View{b, tdb, 1, false};
    u.p2 = View{a, 1, tda, herm};
    u.c = c;
    u.ldc = tdc;
    return u;
}

// The views of a transposed rank-k update: q from A(l,i), p(l,j) = A(l,j).
RankUpdate row_update(RankKind kind, bool upper, idx n, idx k, const Complex *a, idx tda, Complex *c,
                      idx tdc) {
    RankUpdate u{};
    u.kind = kind;
    u.upper = upper;
    u.update = true;
    u.n = n;
    u.k = k;
    u.q1 = View{a, 1, tda, false};
    u.p1 = View{a, tda, 1, false};
    u.c = c;
    u.ldc = tdc;
    return u;
}

}  // namespace

extern "C" ZOR_API void f06zpc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               double alpha, const Complex a[], Integer tda, double beta,
                               Complex c[], Integer tdc) {
    static const char name[] = "f06zpc/zherk";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_ConjTrans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(stored_columns(notrans, n, k))) return f06aaz(name, 7);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 10);

    if (n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    const Matrix<const Complex> A{a, tda};
    const Matrix<Complex> C{c, tdc};
    if (alpha == 0.0) return hermitian_scale_only(upper, n, beta, C);

    if (notrans) {
        RankUpdate u = inner_update(kHerk, upper, n, k, a, tda, a, tda, c, tdc);
        u.ralpha = alpha;
        u.rbeta = beta;
        if (rank_blocked(u, [](idx, RowPart) {})) return;
        for (idx i = 0; i < n; ++i) {
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i);
            auto element = [&](idx j) {
                const Complex *aj = A.row(j);
                Complex s = kZero;
                for (idx l = 0; l < k; ++l) s = cx::add(s, cx::mul(ai[l], cx::conj(aj[l])));
                ci[j] = close_herk(s, alpha, beta, ci[j], j == i);
            };
            // The off-diagonal elements of the row first, then the diagonal.
            if (upper) {
                for (idx j = i + 1; j < n; ++j) element(j);
            } else {
                for (idx j = 0; j < i; ++j) element(j);
            }
            element(i);
        }
        return;
    }
    {
        RankUpdate u = row_update(kHerk, upper, n, k, a, tda, c, tdc);
        u.ralpha = alpha;
        u.rbeta = beta;
        if (rank_blocked(u, [&](idx i, RowPart p) { hermitian_row_prepare(C.row(i), i, p, beta); }))
            return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        hermitian_row_prepare(ci, i, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l);
            if (cx::eq(al[i], kZero)) continue;
            const Complex t = cx::scale(cx::conj(al[i]), alpha);
            for (idx j = p.lo; j < p.hi; ++j) ci[j] = cx::add(ci[j], cx::mul(t, al[j]));
        }
    }
}

extern "C" ZOR_API void f06zrc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               Complex alpha, const Complex a[], Integer tda, const Complex b[],
                               Integer tdb, double beta, Complex c[], Integer tdc) {
    static const char name[] = "f06zrc/zher2k";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_ConjTrans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    const Integer ka = zor::min_trailing(stored_columns(notrans, n, k));
    if (tda < ka) return f06aaz(name, 7);
    if (tdb < ka) return f06aaz(name, 9);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 12);

    if (n == 0 || ((cx::eq(alpha, kZero) || k == 0) && beta == 1.0)) return;
    const Matrix<const Complex> A{a, tda}, B{b, tdb};
    const Matrix<Complex> C{c, tdc};
    if (cx::eq(alpha, kZero)) return hermitian_scale_only(upper, n, beta, C);
    const Complex calpha = cx::conj(alpha);

    if (notrans) {
        RankUpdate u = inner_update(kHer2k, upper, n, k, a, tda, b, tdb, c, tdc);
        u.alpha = alpha;
        u.calpha = calpha;
        u.rbeta = beta;
        if (rank_blocked(u, [](idx, RowPart) {})) return;
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i), *bi = B.row(i);
            for (idx j = p.lo; j < p.hi; ++j) {
                const Complex *aj = A.row(j), *bj = B.row(j);
                Complex s1 = kZero, s2 = kZero;
                for (idx l = 0; l < k; ++l) {
                    s1 = cx::add(s1, cx::mul(ai[l], cx::conj(bj[l])));
                    s2 = cx::add(s2, cx::mul(bi[l], cx::conj(aj[l])));
                }
                ci[j] = close_her2k(s1, s2, alpha, calpha, beta, ci[j], j == i, upper);
            }
        }
        return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        hermitian_row_prepare(ci, i, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l), *bl = B.row(l);
            if (cx::eq(al[i], kZero) && cx::eq(bl[i], kZero)) continue;
            const Complex t1 = cx::mul(alpha, cx::conj(al[i]));
            const Complex t2 = cx::mul(calpha, cx::conj(bl[i]));
            for (idx j = p.lo; j < p.hi; ++j)
                ci[j] = cx::add(ci[j], cx::add(cx::mul(t1, bl[j]), cx::mul(t2, al[j])));
        }
    }
}

extern "C" ZOR_API void f06zuc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               Complex alpha, const Complex a[], Integer tda, Complex beta,
                               Complex c[], Integer tdc) {
    static const char name[] = "f06zuc/zsyrk";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_Trans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(stored_columns(notrans, n, k))) return f06aaz(name, 7);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 10);

    if (n == 0 || ((cx::eq(alpha, kZero) || k == 0) && cx::eq(beta, kOne))) return;
    const Matrix<const Complex> A{a, tda};
    const Matrix<Complex> C{c, tdc};
    if (cx::eq(alpha, kZero)) {
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            zor::fill_or_scale(C.row(i), p.lo, p.hi, beta);
        }
        return;
    }
    const bool beta_zero = cx::eq(beta, kZero);

    if (notrans) {
        RankUpdate u = inner_update(kSyrk, upper, n, k, a, tda, a, tda, c, tdc);
        u.alpha = alpha;
        u.beta = beta;
        u.beta_zero = beta_zero;
        if (rank_blocked(u, [](idx, RowPart) {})) return;
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i);
            for (idx j = p.lo; j < p.hi; ++j) {
                const Complex *aj = A.row(j);
                Complex s = kZero;
                for (idx l = 0; l < k; ++l) s = cx::add(s, cx::mul(ai[l], aj[l]));
                ci[j] = close_syrk(s, alpha, beta, beta_zero, ci[j]);
            }
        }
        return;
    }
    {
        RankUpdate u = row_update(kSyrk, upper, n, k, a, tda, c, tdc);
        u.alpha = alpha;
        if (rank_blocked(u, [&](idx i, RowPart p) { symmetric_row_prepare(C.row(i), p, beta); }))
            return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        symmetric_row_prepare(ci, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l);
            if (cx::eq(al[i], kZero)) continue;
            const Complex t = cx::mul(alpha, al[i]);
            for (idx j = p.lo; j < p.hi; ++j) ci[j] = cx::add(ci[j], cx::mul(t, al[j]));
        }
    }
}

extern "C" ZOR_API void f06zwc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               Complex alpha, const Complex a[], Integer tda, const Complex b[],
                               Integer tdb, Complex beta, Complex c[], Integer tdc) {
    static const char name[] = "f06zwc/zsyr2k";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_Trans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    const Integer ka = zor::min_trailing(stored_columns(notrans, n, k));
    if (tda < ka) return f06aaz(name, 7);
    if (tdb < ka) return f06aaz(name, 9);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 12);

    if (n == 0 || ((cx::eq(alpha, kZero) || k == 0) && cx::eq(beta, kOne))) return;
    const Matrix<const Complex> A{a, tda}, B{b, tdb};
    const Matrix<Complex> C{c, tdc};
    if (cx::eq(alpha, kZero)) {
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            zor::fill_or_scale(C.row(i), p.lo, p.hi, beta);
        }
        return;
    }
    const bool beta_zero = cx::eq(beta, kZero);

    if (notrans) {
        RankUpdate u = inner_update(kSyr2k, upper, n, k, a, tda, b, tdb, c, tdc);
        u.alpha = alpha;
        u.beta = beta;
        u.beta_zero = beta_zero;
        if (rank_blocked(u, [](idx, RowPart) {})) return;
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i), *bi = B.row(i);
            for (idx j = p.lo; j < p.hi; ++j) {
                const Complex *aj = A.row(j), *bj = B.row(j);
                Complex s1 = kZero, s2 = kZero;
                for (idx l = 0; l < k; ++l) {
                    s1 = cx::add(s1, cx::mul(ai[l], bj[l]));
                    s2 = cx::add(s2, cx::mul(bi[l], aj[l]));
                }
                ci[j] = close_syr2k(s1, s2, alpha, beta, beta_zero, ci[j], upper);
            }
        }
        return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        symmetric_row_prepare(ci, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l), *bl = B.row(l);
            if (cx::eq(al[i], kZero) && cx::eq(bl[i], kZero)) continue;
            const Complex t1 = cx::mul(alpha, al[i]), t2 = cx::mul(alpha, bl[i]);
            for (idx j = p.lo; j < p.hi; ++j)
                ci[j] = cx::add(ci[j], cx::add(cx::mul(t1, bl[j]), cx::mul(t2, al[j])));
        }
    }
}
