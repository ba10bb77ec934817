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
// Q is packed in micro-panels of MR rows and P in micro-panels of NR
// columns, both in l order with the real parts of a step ahead of the
// imaginary parts; an MR x NR tile of chains is held in registers as
// separate real and imaginary vectors while l runs. The chains of a tile
// are independent, so computing them side by side changes no bit; none is
// reordered, split differently or fused (no multiply-add instruction is
// used, and the library is built with -ffp-contract=off). Micro-panels of Q
// that hold a skipped term run a tile form that tests each term. The tile
// routines are compiled for SSE2, AVX2 and AVX-512F and chosen at run time.
#include "kernels/complex_gemm_blocked.h"

#include <algorithm>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/simd.h"

namespace zor {
namespace {

struct TileArgs {
    idx kk;                     // terms per chain
    const double *q;            // per l: MR real parts, MR imaginary parts
    const double *p;            // per l: NR real parts, NR imaginary parts
    const unsigned char *skip;  // per l: MR flags (1: skip the term)
    double *cre, *cim;          // MR x NR chains, row stride NR, in and out
};


// One MR x (NV*W) tile over kk terms.
template <int W, int MR, int NV, bool SKIP>
ZOR_INLINE void tile_body(const TileArgs &t) {
    using V = typename VecOf<W>::type;
    constexpr int NR = NV * W;
    V re[MR][NV], im[MR][NV];
#pragma GCC unroll 16
    for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            load(re[r][v], t.cre + r * NR + v * W);
            load(im[r][v], t.cim + r * NR + v * W);
        }
    const double *q = t.q, *p = t.p;
    const unsigned char *s = t.skip;
    for (idx l = 0; l < t.kk; ++l) {
        V bre[NV], bim[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            load(bre[v], p + v * W);
            load(bim[v], p + NR + v * W);
        }
#pragma GCC unroll 16
        for (int r = 0; r < MR; ++r) {
            if (SKIP && s[r]) continue;
            const double qre = q[r], qim = q[MR + r];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                const V pre = bre[v] * qre - bim[v] * qim;
                const V pim = bim[v] * qre + bre[v] * qim;
                re[r][v] = re[r][v] + pre;
                im[r][v] = im[r][v] + pim;
            }
        }
        q += 2 * MR;
        p += 2 * NR;
        if (SKIP) s += MR;
    }
#pragma GCC unroll 16
    for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            store<V>(t.cre + r * NR + v * W, re[r][v]);
            store<V>(t.cim + r * NR + v * W, im[r][v]);
        }
}

using TileFn = void (*)(const TileArgs &);

// The tile routines of one instruction set and its block sizes.
struct Isa {
    int mr, nr;
    TileFn tile[2];  // without and with skip tests
};

#define ZOR_DEFINE_ZISA(NAME, TARGET, W, MR, NV)                                      \
    template <bool SKIP>                                                              \
    __attribute__((target(TARGET))) void NAME##_ztile(const TileArgs &t) {            \
        tile_body<W, MR, NV, SKIP>(t);                                                \
    }                                                                                 \
    const Isa NAME##_zisa = {MR, NV * W, {NAME##_ztile<false>, NAME##_ztile<true>}};

ZOR_DEFINE_ZISA(sse2, "sse2", 2, 2, 2)
ZOR_DEFINE_ZISA(avx2, "avx2", 4, 2, 2)
ZOR_DEFINE_ZISA(avx512, "avx512f", 8, 8, 1)

constexpr int kMaxMR = 8, kMaxNR = 8;

const Isa &isa() noexcept {
    switch (simd_level_in_use()) {
        case SimdLevel::avx512: return avx512_zisa;
        case SimdLevel::avx2: return avx2_zisa;
        default: return sse2_zisa;
    }
}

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

inline idx round_up(idx v, idx to) { return (v + to - 1) / to * to; }

// Packs rows [i0, i0+mcur) x terms [0, kk) of Q. The row-update form packs
// alpha*op(e) and flags a zero stored e; the inner-product form packs op(e)
// and flags nothing. Rows past the end hold zeros, flagged. Returns, per
// micro-panel, whether any term is flagged.
void pack_q(const Src &a, idx i0, idx mcur, idx kk, int mr, bool update, Complex alpha, double *q,
            unsigned char *s, bool *has_skip) {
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

// Packs terms [0, kk) x columns [j0, j0+ncur) of P; columns past the end
// hold zeros.
void pack_p(const Src &b, idx j0, idx ncur, idx kk, int nr, double *p) {
    for (idx jr = 0; jr < ncur; jr += nr) {
        double *pp = p + jr * 2 * kk;
        const idx w = std::min<idx>(nr, ncur - jr);
        for (idx l = 0; l < kk; ++l) {
            double *dre = pp + l * 2 * nr, *dim = dre + nr;
            for (idx jj = 0; jj < w; ++jj) {
                const Complex v = b.at(l, j0 + jr + jj);
                dre[jj] = v.re;
                dim[jj] = v.im;
            }
            for (idx jj = w; jj < nr; ++jj) dre[jj] = dim[jj] = 0.0;
        }
    }
}

// Block sizes: kc terms per pass (the row-update form splits l into passes,
// C carrying each chain between them; the inner-product form takes all l
// at once), mc rows of Q and nc columns of P packed at a time.
struct Plan {
    idx mc, nc, kc;
};

constexpr idx kKcUpdate = 128;        // P micro-panel of kc steps stays in L1
constexpr idx kInnerMaxK = 4096;      // longest inner chain packed whole
constexpr idx kQBytes = 384 * 1024;   // packed Q block (second-level cache)
constexpr idx kPBytes = 2048 * 1024;  // packed P panel

Plan make_plan(bool update, idx m, idx n, idx k, const Isa &is) {
    Plan pl;
    pl.kc = update ? std::min(k, kKcUpdate) : k;
    const idx per = static_cast<idx>(sizeof(Complex)) * pl.kc;
    pl.mc = std::clamp<idx>(kQBytes / per / is.mr * is.mr, is.mr, round_up(m, is.mr));
    pl.nc = std::clamp<idx>(kPBytes / per / is.nr * is.nr, is.nr, round_up(n, is.nr));
    return pl;
}

// Packing space for a plan, allocated before anything is written.
struct Work {
    Buffer<double> q, p;
    Buffer<unsigned char> s;
    Buffer<bool> has_skip;
    Work(const Plan &pl, const Isa &is)
        : q(static_cast<std::size_t>(2 * pl.mc * pl.kc)),
          p(static_cast<std::size_t>(2 * pl.nc * pl.kc)),
          s(static_cast<std::size_t>(pl.mc * pl.kc)),
          has_skip(static_cast<std::size_t>(pl.mc / is.mr + 1)) {}
    bool ok() const { return q.ok() && p.ok() && s.ok() && has_skip.ok(); }
};

// One pass of kk terms over all of C. The row-update form continues each
// chain from C; the inner-product form starts it from zero and closes C.
void run_pass(bool update, const Isa &is, const Plan &pl, Work &w, idx m, idx n, idx kk,
              const Src &qs, const Src &ps, Complex alpha, Complex beta, Complex *c, idx ldc) {
    const bool beta_zero = cx::eq(beta, Complex{0.0, 0.0}) != 0;
    alignas(64) double cre[kMaxMR * kMaxNR], cim[kMaxMR * kMaxNR];
    for (idx jc = 0; jc < n; jc += pl.nc) {
        const idx ncur = std::min(pl.nc, n - jc);
        pack_p(ps, jc, ncur, kk, is.nr, w.p.data());
        for (idx ic = 0; ic < m; ic += pl.mc) {
            const idx mcur = std::min(pl.mc, m - ic);
            pack_q(qs, ic, mcur, kk, is.mr, update, alpha, w.q.data(), w.s.data(),
                   w.has_skip.data());
            for (idx jr = 0; jr < ncur; jr += is.nr) {
                const idx nw = std::min<idx>(is.nr, ncur - jr);
                for (idx ir = 0; ir < mcur; ir += is.mr) {
                    const idx mw = std::min<idx>(is.mr, mcur - ir);
                    Complex *ct = c + (ic + ir) * ldc + jc + jr;
                    for (int x = 0; x < is.mr * is.nr; ++x) cre[x] = cim[x] = 0.0;
                    if (update)
                        for (idx r = 0; r < mw; ++r)
                            for (idx jj = 0; jj < nw; ++jj) {
                                cre[r * is.nr + jj] = ct[r * ldc + jj].re;
                                cim[r * is.nr + jj] = ct[r * ldc + jj].im;
                            }
                    const TileArgs t{kk,
                                     w.q.data() + ir * 2 * kk,
                                     w.p.data() + jr * 2 * kk,
                                     w.s.data() + ir * kk,
                                     cre,
                                     cim};
                    is.tile[w.has_skip[ir / is.mr] ? 1 : 0](t);
                    for (idx r = 0; r < mw; ++r)
                        for (idx jj = 0; jj < nw; ++jj) {
                            const Complex s{cre[r * is.nr + jj], cim[r * is.nr + jj]};
                            Complex &e = ct[r * ldc + jj];
                            if (update)
                                e = s;
                            else
                                e = beta_zero ? cx::mul(alpha, s)
                                              : cx::add(cx::mul(alpha, s), cx::mul(beta, e));
                        }
                }
            }
        }
    }
}

}  // namespace

bool zgemm_blocked(bool a_notrans, bool a_conj, bool b_notrans, bool b_conj, idx m, idx n, idx k,
                   Complex alpha, const Complex *a, idx tda, const Complex *b, idx tdb,
                   Complex beta, Complex *c, idx tdc) noexcept {
    // Small products run faster in the plain loops than packed.
    if (m < 4 || n < 4 || k < 1 || m * n * k < 4096) return false;
    const bool update = b_notrans;
    if (!update && k > kInnerMaxK) return false;
    const Isa &is = isa();
    const Plan pl = make_plan(update, m, n, k, is);
    Work w(pl, is);
    if (!w.ok()) return false;
    // op(A)(i,l) and op(B)(l,j) as strided views.
    const Src qs = a_notrans ? Src{a, tda, 1, a_conj} : Src{a, 1, tda, a_conj};
    const Src ps = b_notrans ? Src{b, tdb, 1, false} : Src{b, 1, tdb, b_conj};
    if (!update) {
        run_pass(false, is, pl, w, m, n, k, qs, ps, alpha, beta, c, tdc);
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
    for (idx l0 = 0; l0 < k; l0 += pl.kc) {
        const idx kk = std::min(pl.kc, k - l0);
        run_pass(true, is, pl, w, m, n, kk, qs.shifted(0, l0), ps.shifted(l0, 0), alpha, beta, c,
                 tdc);
    }
    return true;
}

}  // namespace zor
