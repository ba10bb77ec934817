// Blocked general product and left-side triangular solve, bit for bit the
// defined loops.
//
// The work is an update C(i,j) := chain over l of terms P(l,j)*Q(i,l), in
// one of three forms:
//   add    c := (p*q) + c from the (beta-scaled) element of C; a term whose
//          source element of Q is 0 is skipped;
//   sub    c := c - (p*q), same skips (the solve);
//   inner  s := (p*q) + s from +0.0, nothing skipped, then
//          c := s*alpha, or c*beta + s*alpha.
// Q is packed in micro-panels of MR rows and P in micro-panels of NR
// columns, both in l order; a tile of MR x NR elements of C is held in
// registers while l runs, each element's chain taking its terms in l order.
// Micro-panels of Q that hold a zero run a tile form that tests each term.
// The tile routines are compiled for SSE2, AVX2 and AVX-512F and chosen at
// run time; none of them fuses a multiply with an add.
#include "kernels/real_gemm_blocked.h"

#include <algorithm>
#include <cstring>

#include "frame/alloc.h"
#include "frame/simd.h"

namespace zor {
namespace {

enum Form { kAdd = 0, kSub = 1, kInner = 2 };

struct TileArgs {
    idx kk;                     // terms per chain
    const double *q;            // MR values per l
    const double *p;            // NR values per l
    const unsigned char *skip;  // MR flags per l (1: skip the term)
    double *c;
    idx ldc;
    double alpha, beta;         // beta scales C first (add, sub); alpha, beta close inner
};


// One MR x NR tile over kk terms.
template <int W, int MR, int NR, int FORM, bool SKIP>
ZOR_INLINE void tile_body(const TileArgs &t) {
    using V = typename VecOf<W>::type;
    constexpr int NV = NR / W;
    V acc[MR][NV];
    const double beta = t.beta;
    if (FORM == kInner || beta == 0.0) {
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[r][v] = V{};
    } else if (beta == 1.0) {
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) load(acc[r][v], t.c + r * t.ldc + v * W);
    } else {
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                load(acc[r][v], t.c + r * t.ldc + v * W);
                acc[r][v] = acc[r][v] * beta;
            }
    }
    const double *q = t.q, *p = t.p;
    const unsigned char *s = t.skip;
    for (idx l = 0; l < t.kk; ++l) {
        V b[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) load(b[v], p + v * W);
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r) {
            if (SKIP && s[r]) continue;
            const double a = q[r];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                const V prod = b[v] * a;
                if (FORM == kSub)
                    acc[r][v] = acc[r][v] - prod;
                else
                    acc[r][v] = prod + acc[r][v];
            }
        }
        q += MR;
        p += NR;
        if (SKIP) s += MR;
    }
    if (FORM == kInner) {
        const double alpha = t.alpha;
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                double *cp = t.c + r * t.ldc + v * W;
                const V sa = acc[r][v] * alpha;
                if (beta == 0.0) {
                    store<V>(cp, sa);
                } else {
                    V x;
                    load(x, cp);
                    store<V>(cp, x * beta + sa);
                }
            }
    } else {
#pragma GCC unroll 32
        for (int r = 0; r < MR; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) store<V>(t.c + r * t.ldc + v * W, acc[r][v]);
    }
}

// Row i of a solve block after its outside terms: the terms of rows
// l in [l0, l1) of the block in ascending order (skipped when e = 0), then
// the product by r when nonunit. Columns run in strips of SV vectors held in
// registers; the strip's rows l stay in the first-level cache.
template <int W, int SV>
ZOR_INLINE void solve_row_body(idx n, double *bi, const double *const *rows, const double *e,
                               idx count, bool nonunit, double r) {
    using V = typename VecOf<W>::type;
    constexpr int SW = W * SV;
    idx j = 0;
    for (; j + SW <= n; j += SW) {
        V acc[SV];
#pragma GCC unroll 16
        for (int v = 0; v < SV; ++v) load(acc[v], bi + j + v * W);
        for (idx h = 0; h < count; ++h) {
            const double eh = e[h];
            const double *bl = rows[h] + j;
#pragma GCC unroll 16
            for (int v = 0; v < SV; ++v) {
                V x;
                load(x, bl + v * W);
                acc[v] = acc[v] - x * eh;
            }
        }
        if (nonunit) {
#pragma GCC unroll 16
            for (int v = 0; v < SV; ++v) acc[v] = acc[v] * r;
        }
#pragma GCC unroll 16
        for (int v = 0; v < SV; ++v) store<V>(bi + j + v * W, acc[v]);
    }
    for (; j < n; ++j) {
        double x = bi[j];
        for (idx h = 0; h < count; ++h) x = x - rows[h][j] * e[h];
        if (nonunit) x = x * r;
        bi[j] = x;
    }
}

using TileFn = void (*)(const TileArgs &);
using SolveRowFn = void (*)(idx, double *, const double *const *, const double *, idx, bool,
                            double);

// The tile routines of one instruction set, indexed by form and skip.
struct Isa {
    int mr, nr;
    TileFn tile[3][2];
    SolveRowFn solve_row;
};

#define ZOR_DEFINE_ISA(NAME, TARGET, W, MR, NR, SV)                                         \
    template <int FORM, bool SKIP>                                                          \
    __attribute__((target(TARGET))) void NAME##_tile(const TileArgs &t) {                   \
        tile_body<W, MR, NR, FORM, SKIP>(t);                                                \
    }                                                                                       \
    __attribute__((target(TARGET))) void NAME##_solve_row(                                  \
        idx n, double *bi, const double *const *rows, const double *e, idx count,           \
        bool nonunit, double r) {                                                           \
        solve_row_body<W, SV>(n, bi, rows, e, count, nonunit, r);                           \
    }                                                                                       \
    const Isa NAME##_isa = {MR,                                                             \
                            NR,                                                             \
                            {{NAME##_tile<kAdd, false>, NAME##_tile<kAdd, true>},           \
                             {NAME##_tile<kSub, false>, NAME##_tile<kSub, true>},           \
                             {NAME##_tile<kInner, false>, NAME##_tile<kInner, false>}},     \
                            NAME##_solve_row};

ZOR_DEFINE_ISA(sse2, "sse2", 2, 4, 4, 4)
ZOR_DEFINE_ISA(avx2, "avx2", 4, 6, 8, 8)
ZOR_DEFINE_ISA(avx512, "avx512f", 8, 8, 16, 8)

constexpr int kMaxMR = 8, kMaxNR = 16;

const Isa &isa() noexcept {
    switch (simd_level_in_use()) {
        case SimdLevel::avx512: return avx512_isa;
        case SimdLevel::avx2: return avx2_isa;
        default: return sse2_isa;
    }
}

// Element (i, j) of an operand at p[i*rs + j*cs].
struct Src {
    const double *p;
    idx rs, cs;
    double at(idx i, idx j) const { return p[i * rs + j * cs]; }
    Src shifted(idx i, idx j) const { return {p + i * rs + j * cs, rs, cs}; }
};

inline idx round_up(idx v, idx to) { return (v + to - 1) / to * to; }

// Packs rows [i0, i0+mcur) x terms [0, kk) of Q: value Q(i,l) (times mult
// when scaled), skip flag Q(i,l) == 0. Rows past the end hold 0, skipped.
// Returns, per micro-panel, whether any term is skipped.
void pack_q(const Src &a, idx i0, idx mcur, idx kk, int mr, bool scaled, double mult, double *q,
            unsigned char *s, bool *has_skip) {
    for (idx ir = 0; ir < mcur; ir += mr) {
        double *qp = q + ir * kk;
        unsigned char *sp = s + ir * kk;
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

// Packs terms [0, kk) x columns [j0, j0+ncur) of P; columns past the end
// hold 0.
void pack_p(const Src &b, idx j0, idx ncur, idx kk, int nr, double *p) {
    for (idx jr = 0; jr < ncur; jr += nr) {
        double *pp = p + jr * kk;
        const idx w = std::min<idx>(nr, ncur - jr);
        if (b.cs == 1) {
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

// Block sizes: kc terms per pass (add and sub forms may split l into passes,
// C carrying each chain between them; the inner form takes all l at once),
// mc rows of Q and nc columns of P packed at a time.
struct Plan {
    idx mc, nc, kc;
};

constexpr idx kKcAdd = 384;           // terms per pass of the add and sub forms
constexpr idx kInnerMaxK = 8192;      // longest inner chain packed whole
constexpr idx kQBytes = 256 * 1024;   // packed Q block (second-level cache)
constexpr idx kPBytes = 2048 * 1024;  // packed P panel

Plan make_plan(int form, idx m, idx n, idx k, const Isa &is) {
    Plan pl;
    pl.kc = form == kInner ? k : std::min(k, kKcAdd);
    const idx per = static_cast<idx>(sizeof(double)) * pl.kc;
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
        : q(static_cast<std::size_t>(pl.mc * pl.kc)),
          p(static_cast<std::size_t>(pl.nc * pl.kc)),
          s(static_cast<std::size_t>(pl.mc * pl.kc)),
          has_skip(static_cast<std::size_t>(pl.mc / is.mr + 1)) {}
    bool ok() const { return q.ok() && p.ok() && s.ok() && has_skip.ok(); }
};

// C[0..m) x [0..n) updated by kk terms of form: Q rows from qs (scaled by
// mult when scaled), P from ps. beta scales C first in the add and sub
// forms; alpha and beta close the inner form.
void run_pass(int form, const Isa &is, const Plan &pl, Work &w, idx m, idx n, idx kk,
              const Src &qs, bool scaled, double mult, const Src &ps, double *c, idx ldc,
              double alpha, double beta) {
    const bool skips = form != kInner;
    for (idx jc = 0; jc < n; jc += pl.nc) {
        const idx ncur = std::min(pl.nc, n - jc);
        pack_p(ps, jc, ncur, kk, is.nr, w.p.data());
        for (idx ic = 0; ic < m; ic += pl.mc) {
            const idx mcur = std::min(pl.mc, m - ic);
            pack_q(qs, ic, mcur, kk, is.mr, scaled, mult, w.q.data(), w.s.data(),
                   w.has_skip.data());
            for (idx jr = 0; jr < ncur; jr += is.nr) {
                const idx nw = std::min<idx>(is.nr, ncur - jr);
                for (idx ir = 0; ir < mcur; ir += is.mr) {
                    const idx mw = std::min<idx>(is.mr, mcur - ir);
                    const bool sk = skips && w.has_skip[ir / is.mr];
                    TileArgs t{kk,
                               w.q.data() + ir * kk,
                               w.p.data() + jr * kk,
                               w.s.data() + ir * kk,
                               c + (ic + ir) * ldc + jc + jr,
                               ldc,
                               alpha,
                               beta};
                    const TileFn fn = is.tile[form][sk ? 1 : 0];
                    if (mw == is.mr && nw == is.nr) {
                        fn(t);
                        continue;
                    }
                    // An edge tile runs on a full-size copy; only its own
                    // elements go back.
                    double buf[kMaxMR * kMaxNR] = {};
                    double *dst = t.c;
                    const bool reads_c = beta != 0.0;
                    if (reads_c)
                        for (idx r = 0; r < mw; ++r)
                            std::memcpy(buf + r * is.nr, dst + r * ldc, sizeof(double) * nw);
                    t.c = buf;
                    t.ldc = is.nr;
                    fn(t);
                    for (idx r = 0; r < mw; ++r)
                        std::memcpy(dst + r * ldc, buf + r * is.nr, sizeof(double) * nw);
                }
            }
        }
    }
}

// The add or sub form over all k terms in passes of kc: the first pass
// scales C by beta, the later ones continue each chain from C.
void run_update(int form, const Isa &is, const Plan &pl, Work &w, idx m, idx n, idx k,
                const Src &qs, bool scaled, double mult, const Src &ps, double *c, idx ldc,
                double beta) {
    for (idx l0 = 0; l0 < k; l0 += pl.kc) {
        const idx kk = std::min(pl.kc, k - l0);
        run_pass(form, is, pl, w, m, n, kk, qs.shifted(0, l0), scaled, mult, ps.shifted(l0, 0),
                 c, ldc, 0.0, l0 == 0 ? beta : 1.0);
    }
}

}  // namespace

bool gemm_blocked(bool a_notrans, bool b_notrans, idx m, idx n, idx k, double alpha,
                  const double *a, idx tda, const double *b, idx tdb, double beta, double *c,
                  idx tdc) noexcept {
    // Small products run faster in the plain loops than packed.
    if (m < 4 || n < 4 || m * n * k < 8192) return false;
    const int form = b_notrans ? kAdd : kInner;
    if (form == kInner && k > kInnerMaxK) return false;
    const Isa &is = isa();
    const Plan pl = make_plan(form, m, n, k, is);
    Work w(pl, is);
    if (!w.ok()) return false;
    // op(A)(i,l) and op(B)(l,j) as strided views.
    const Src qs = a_notrans ? Src{a, tda, 1} : Src{a, 1, tda};
    const Src ps = b_notrans ? Src{b, tdb, 1} : Src{b, 1, tdb};
    if (form == kInner)
        run_pass(form, is, pl, w, m, n, k, qs, false, 0.0, ps, c, tdc, alpha, beta);
    else
        run_update(form, is, pl, w, m, n, k, qs, true, alpha, ps, c, tdc, beta);
    return true;
}

bool trsm_left_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                       const double *a, idx tda, double *b, idx tdb) noexcept {
    // Only the forward orders (lower untransposed, upper transposed) put the
    // terms of rows already solved first in every chain; the backward orders
    // take the nearest rows first and stay with the plain loops.
    const bool forward = upper != notrans;
    if (!forward || m < 32 || n < 8) return false;
    constexpr idx kNb = 96;  // rows solved per block
    const Isa &is = isa();
    const Plan pl = make_plan(kSub, kNb, n, m, is);
    Work w(pl, is);
    Buffer<const double *> rows(kNb);
    Buffer<double> e(kNb);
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
            run_update(kSub, is, pl, w, i1 - i0, n, i0, qs.shifted(i0, 0), false, 0.0, ps,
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
            is.solve_row(n, b + i * tdb, rows.data(), e.data(), count, nonunit, r);
        }
    }
    return true;
}

}  // namespace zor
