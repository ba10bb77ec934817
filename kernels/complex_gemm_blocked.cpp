// Blocked complex general product, bit for bit the defined loops.
//
// Every element of C is a chain over l in ascending order of
//   c := c + q*p      (q*p the library's complex product: re = q.re p.re -
//                      q.im p.im, im = q.re p.im + q.im p.re)
// where, in the row-update form (transb untransposed), q = alpha*op(A(i,l))
// formed once per (i, l) exactly as the plain loop forms it, p = B(l,j), the
// chain starts from the beta-scaled C and a term whose stored element of A
// is zero is skipped; in the inner-product form q = op(A)(i,l),
// p = op(B(j,l)), the chain starts from (+0, +0), nothing is skipped, and
// C(i,j) is closed as alpha*s (+ beta*C(i,j)).
//
// The frame of kernels/gemm_frame.h packs the operands and runs the passes;
// this file holds the complex packers and the tile step, which moves each
// tile of C through split real and imaginary parts for the register tiles
// of kernels/gemm_tiles.h. The chains of a tile are independent, so
// computing them side by side changes no bit; none is reordered, split
// differently or fused (no multiply-add instruction is used, and the
// library is built with -ffp-contract=off). Micro-panels of Q that hold a
// skipped term run a tile form that tests each term.
#include "kernels/complex_gemm_blocked.h"

#include <algorithm>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "kernels/gemm_frame.h"
#include "kernels/gemm_tiles.h"

namespace zor {
namespace {

// Element (i, j) of an operand at p[i*rs + j*cs], conjugated when conj.
struct Src {
    const Complex *p;
    idx rs, cs;
    bool conj;
    Complex stored(idx i, idx j) const { return p[i * rs + j * cs]; }
    Complex at(idx i, idx j) const {
        const Complex e = stored(i, j);
        return conj ? cx::conj(e) : e;
    }
    Src shifted(idx i, idx j) const { return {p + i * rs + j * cs, rs, cs, conj}; }
};

// Block sizes: the row-update form splits l into passes of kKcUpdate
// terms; the inner-product form takes all l at once.
constexpr idx kKcUpdate = 128;        // P micro-panel of kc steps stays in L1
constexpr idx kInnerMaxK = 4096;      // longest inner chain packed whole
constexpr idx kQBytes = 384 * 1024;   // packed Q block (second-level cache)
constexpr idx kPBytes = 2048 * 1024;  // packed P panel

GemmPlan make_plan(bool update, idx m, idx n, idx k, const ComplexGemmTiles &tiles) {
    return make_gemm_plan(update ? std::min(k, kKcUpdate) : k, m, n, tiles.mr, tiles.nr,
                          static_cast<idx>(sizeof(Complex)), kQBytes, kPBytes);
}

// One pass of kk terms over all of C. The row-update form continues each
// chain from C; the inner-product form starts it from zero and closes C.
struct ComplexPass {
    static constexpr int kValues = 2;
    const ComplexGemmTiles &tiles;
    bool update;
    Src qs, ps;
    Complex alpha, beta;
    bool beta_zero;
    Complex *c;
    idx ldc;

    // Packs terms [0, kk) x columns [j0, j0+ncur) of P; columns past the end
    // hold zeros.
    void pack_p(idx j0, idx ncur, idx kk, int nr, double *p) const {
        pack_complex_columns(ps, j0, ncur, kk, nr, p);
    }

    // Packs rows [i0, i0+mcur) x terms [0, kk) of Q. The row-update form packs
    // alpha*op(e) and flags a zero stored e; the inner-product form packs op(e)
    // and flags nothing. Rows past the end hold zeros, flagged. Returns, per
    // micro-panel, whether any term is flagged.
    void pack_q(idx i0, idx mcur, idx kk, int mr, double *q, unsigned char *s,
                bool *has_skip) const {
        const Src &a = qs;
        for (idx ir = 0; ir < mcur; ir += mr) {
            double *qp = q + ir * 2 * kk;
            unsigned char *sp = s + ir * kk;
            bool any = false;
            for (int r = 0; r < mr; ++r) {
                const idx i = i0 + ir + r;
                const bool inside = ir + r < mcur;
                for (idx l = 0; l < kk; ++l) {
                    Complex v{0.0, 0.0};
                    bool z = !inside;
                    if (inside) {
                        if (update) {
                            const Complex e = a.stored(i, l);
                            z = cx::eq(e, Complex{0.0, 0.0}) != 0;
                            v = cx::mul(alpha, a.conj ? cx::conj(e) : e);
                        } else {
                            v = a.at(i, l);
                        }
                    }
                    qp[l * 2 * mr + r] = v.re;
                    qp[l * 2 * mr + mr + r] = v.im;
                    sp[l * mr + r] = z;
                    any |= z && inside;
                }
            }
            has_skip[ir / mr] = update && any;
        }
    }

    void tile(const GemmTile &g) const {
        alignas(64) double cre[kComplexTileMaxMR * kComplexTileMaxNR],
            cim[kComplexTileMaxMR * kComplexTileMaxNR];
        Complex *ct = c + g.i * ldc + g.j;
        // Local copies of the scalars keep the closing scalar code as the
        // plain loops compile it, down to which operand's sign a NaN result
        // takes where two NaN terms meet (left open by IEEE 754, but seen by
        // tools/fingerprint/).
        const Complex alpha = this->alpha, beta = this->beta;
        const bool beta_zero = this->beta_zero;
        for (int x = 0; x < tiles.mr * tiles.nr; ++x) cre[x] = cim[x] = 0.0;
        if (update)
            for (idx r = 0; r < g.mw; ++r)
                for (idx jj = 0; jj < g.nw; ++jj) {
                    cre[r * tiles.nr + jj] = ct[r * ldc + jj].re;
                    cim[r * tiles.nr + jj] = ct[r * ldc + jj].im;
                }
        const ComplexTileArgs t{g.kk, g.q, g.p, g.skip, cre, cim};
        tiles.tile[g.has_skip ? 1 : 0](t);
        for (idx r = 0; r < g.mw; ++r)
            for (idx jj = 0; jj < g.nw; ++jj) {
                const Complex s{cre[r * tiles.nr + jj], cim[r * tiles.nr + jj]};
                Complex &e = ct[r * ldc + jj];
                if (update)
                    e = s;
                else
                    e = beta_zero ? cx::mul(alpha, s)
                                  : cx::add(cx::mul(alpha, s), cx::mul(beta, e));
            }
    }
};

}  // namespace

bool zgemm_blocked(bool a_notrans, bool a_conj, bool b_notrans, bool b_conj, idx m, idx n, idx k,
                   Complex alpha, const Complex *a, idx tda, const Complex *b, idx tdb,
                   Complex beta, Complex *c, idx tdc) noexcept {
    // Small products run faster in the plain loops than packed.
    if (m < 4 || n < 4 || k < 1 || m * n * k < 4096) return false;
    const bool update = b_notrans;
    if (!update && k > kInnerMaxK) return false;
    const ComplexGemmTiles &tiles = kComplexGemmTiles.in_use();
    const GemmPlan pl = make_plan(update, m, n, k, tiles);
    GemmPackSpace w(pl, tiles.mr, ComplexPass::kValues);
    if (!w.ok()) return false;
    // op(A)(i,l) and op(B)(l,j) as strided views.
    const Src qs = a_notrans ? Src{a, tda, 1, a_conj} : Src{a, 1, tda, a_conj};
    const Src ps = b_notrans ? Src{b, tdb, 1, false} : Src{b, 1, tdb, b_conj};
    const bool beta_zero = cx::eq(beta, Complex{0.0, 0.0}) != 0;
    if (!update) {
        run_gemm_pass(ComplexPass{tiles, false, qs, ps, alpha, beta, beta_zero, c, tdc}, pl, w, m, n,
                      k);
        return true;
    }
    // The row-update form scales C by beta first (zeros for beta zero, nothing
    // for beta one), then adds the terms in passes of kc.
    const Complex zero{0.0, 0.0}, one{1.0, 0.0};
    if (cx::ne(beta, one)) {
        for (idx i = 0; i < m; ++i) {
            Complex *ci = c + i * tdc;
            if (cx::eq(beta, zero)) {
                for (idx j = 0; j < n; ++j) ci[j] = zero;
            } else {
                for (idx j = 0; j < n; ++j) ci[j] = cx::mul(beta, ci[j]);
            }
        }
    }
    run_gemm_passes(pl, w, m, n, k, [&](idx l0) {
        return ComplexPass{tiles, true, qs.shifted(0, l0), ps.shifted(l0, 0), alpha, beta, beta_zero,
                           c, tdc};
    });
    return true;
}

}  // namespace zor
