// Complex transforms of many sequences (c06frc, driver c06frx) and the
// two-dimensional complex transform (c06fuc).
//
// The passes are self-sorting: the pass for factor f, with A the product of
// the factors done and B = n/(A f) the product of those to come, reads
// in(p, q, v) = in[(p B + q) V + v] and writes
// out(q, j, v) = out[(q f + j) V + v] = t(j, q) sum_p in(p, q, v) w_f^(p j),
// V = A m, t(j, q) = exp(-2 pi i j q/(f B)) from the table. Data enter in the
// interleaved layout (element t of sequence s at t m + s) and leave in
// natural order in the same layout.
//
// The passes and the engine of one instruction set: included only by
// fft/many_complex_<level>.cpp, one file per level, after frame/isa_unit.h;
// defines that level's row of the engine's table (fft/many_common.h).
#pragma once

#ifndef ZOR_ISA_NS
#error "fft/many_complex_passes.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include <cmath>
#include <cstddef>
#include <utility>

#include "fft/many_lanes.h"

namespace zor::fft::many::ZOR_ISA_NS {
namespace {


template <int W, int F>
ZOR_MANY_INLINE void c06frx_pass(const double *ir, const double *ii, double *outr, double *outi, size_t V, size_t B,
                 const double *cb, const double *sb) {
    const size_t istep = B * V;
    for (size_t q = 0; q < B; ++q) {
        double c[F], s[F];
        #pragma GCC unroll 8
        for (int j = 1; j < F; ++j) {
            c[j] = cb[static_cast<size_t>(j - 1) * B + q];
            s[j] = sb[static_cast<size_t>(j - 1) * B + q];
        }
        const double *pr = ir + q * V, *pi = ii + q * V;
        double *qr = outr + q * F * V, *qi = outi + q * F * V;
        for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
            using T = decltype(tag);
            T xr[F], xi[F], yr[F], yi[F];
            #pragma GCC unroll 8
            for (int p = 0; p < F; ++p) {
                xr[p] = load<T>(pr + p * istep + v);
                xi[p] = load<T>(pi + p * istep + v);
            }
            Dft<F>::run(xr, xi, yr, yi);
            store(qr + v, yr[0]);
            store(qi + v, yi[0]);
            #pragma GCC unroll 8
            for (int j = 1; j < F; ++j) {
                rotate(yr[j], yi[j], c[j], s[j]);
                store(qr + j * V + v, yr[j]);
                store(qi + j * V + v, yi[j]);
            }
        });
    }
}

// Several consecutive passes with small factors run as one: the passes for
// the factors f_1 .. f_g of a group (R = f_1 ... f_g, A the product of the
// factors before the group, B = n/A and Be = B/R) leave the column
// q = qe < Be and the lane v of the data to themselves. For each (qe, v) the
// R values in[(P Be + qe) V + v], P < R, are carried through the g passes in
// a small tile that stays in the first-level cache, and the group writes
// out[(qe R + J) V + v], J < R: one read and one write of the arrays for the
// whole group, with the arithmetic of the separate passes.
//
// Inside the tile the pass i of the group, with Al = f_1 .. f_(i-1) and
// Bl = R/(Al f_i), is the pass for f_i on a sequence of length R with
// vector length Al; its twiddle index q = ql Be + qe for the local ql < Bl
// (its global count being Bl Be).
inline constexpr size_t kGroupMax = 64;

// One pass of a group on W lanes: element e of the input at ir + e ies,
// element e of the output at or + e oes.
template <class T, int F>
ZOR_MANY_INLINE void group_pass(const double *ir, const double *ii, size_t ies, double *outr, double *outi,
                                size_t oes, size_t Al, size_t Bl, size_t Be, size_t qe, const double *cb,
                                const double *sb) {
    const size_t Bg = Bl * Be;
    for (size_t ql = 0; ql < Bl; ++ql) {
        const size_t q = ql * Be + qe;
        double c[F], s[F];
        #pragma GCC unroll 8
        for (int j = 1; j < F; ++j) {
            c[j] = cb[static_cast<size_t>(j - 1) * Bg + q];
            s[j] = sb[static_cast<size_t>(j - 1) * Bg + q];
        }
        for (size_t a = 0; a < Al; ++a) {
            T xr[F], xi[F], yr[F], yi[F];
            #pragma GCC unroll 8
            for (int p = 0; p < F; ++p) {
                const size_t e = (p * Bl + ql) * Al + a;
                xr[p] = load<T>(ir + e * ies);
                xi[p] = load<T>(ii + e * ies);
            }
            Dft<F>::run(xr, xi, yr, yi);
            const size_t e0 = ql * F * Al + a;
            store(outr + e0 * oes, yr[0]);
            store(outi + e0 * oes, yi[0]);
            #pragma GCC unroll 8
            for (int j = 1; j < F; ++j) {
                rotate(yr[j], yi[j], c[j], s[j]);
                store(outr + (e0 + j * Al) * oes, yr[j]);
                store(outi + (e0 + j * Al) * oes, yi[j]);
            }
        }
    }
}

// A group of g passes all for the factor F, carried in local arrays with
// every index known at compile time: the same operations as group_pass in
// the same order, without the tile.
template <class T, int F, size_t Al, size_t Bl>
ZOR_MANY_INLINE void fixed_pass(const T *xr_in, const T *xi_in, T *yr_out, T *yi_out, size_t Be, size_t qe,
                                const double *cb, const double *sb) {
    const size_t Bg = Bl * Be;
    #pragma GCC unroll 64
    for (size_t ql = 0; ql < Bl; ++ql) {
        const size_t q = ql * Be + qe;
        double c[F], s[F];
        #pragma GCC unroll 8
        for (int j = 1; j < F; ++j) {
            c[j] = cb[static_cast<size_t>(j - 1) * Bg + q];
            s[j] = sb[static_cast<size_t>(j - 1) * Bg + q];
        }
        #pragma GCC unroll 64
        for (size_t a = 0; a < Al; ++a) {
            T xr[F], xi[F], yr[F], yi[F];
            #pragma GCC unroll 8
            for (int p = 0; p < F; ++p) {
                xr[p] = xr_in[(p * Bl + ql) * Al + a];
                xi[p] = xi_in[(p * Bl + ql) * Al + a];
            }
            Dft<F>::run(xr, xi, yr, yi);
            const size_t e0 = ql * F * Al + a;
            yr_out[e0] = yr[0];
            yi_out[e0] = yi[0];
            #pragma GCC unroll 8
            for (int j = 1; j < F; ++j) {
                rotate(yr[j], yi[j], c[j], s[j]);
                yr_out[e0 + j * Al] = yr[j];
                yi_out[e0 + j * Al] = yi[j];
            }
        }
    }
}

template <class T, int F, int G, size_t Al = 1>
ZOR_MANY_INLINE void fixed_passes(T *ar, T *ai, T *br, T *bi, size_t Be, size_t qe, size_t n,
                                  const double *trig) {
    if constexpr (G > 0) {
        constexpr size_t R = [] {
            size_t r = Al;
            for (int i = 0; i < G; ++i) r *= F;
            return r;
        }();
        constexpr size_t Bl = R / (Al * F);
        const size_t Bg = Bl * Be;
        fixed_pass<T, F, Al, Bl>(ar, ai, br, bi, Be, qe, trig + (n - F * Bg), trig + (2 * n - F * Bg));
        fixed_passes<T, F, G - 1, Al * F>(br, bi, ar, ai, Be, qe, n, trig);
    }
}

// The column of a group of G passes for F on W lanes (see group_column).
template <int W, int F, int G>
ZOR_MANY_INLINE void fixed_column(const double *sr, const double *si, size_t ses, double *dr, double *di,
                                  size_t des, size_t Be, size_t qe, size_t n, const double *trig) {
    using T = typename Lanes<W>::type;
    constexpr size_t R = [] {
        size_t r = 1;
        for (int i = 0; i < G; ++i) r *= F;
        return r;
    }();
    T ar[R], ai[R], br[R], bi[R];
    #pragma GCC unroll 64
    for (size_t e = 0; e < R; ++e) {
        ar[e] = load<T>(sr + e * ses);
        ai[e] = load<T>(si + e * ses);
    }
    fixed_passes<T, F, G>(ar, ai, br, bi, Be, qe, n, trig);
    T *rr = G % 2 ? br : ar, *ri = G % 2 ? bi : ai;
    #pragma GCC unroll 64
    for (size_t e = 0; e < R; ++e) {
        store(dr + e * des, rr[e]);
        store(di + e * des, ri[e]);
    }
}

// One column of a group: the R values of column qe on W lanes, at
// (sr, si) + P ses for P < R, carried through the g passes in the tile; the
// last pass writes element J at (dr, di) + J des. Groups of one factor
// repeated run through fixed_column when their product is at most MaxR.
template <int W, size_t MaxR = kGroupMax>
ZOR_MANY_INLINE void group_column(const double *sr, const double *si, size_t ses, double *dr, double *di,
                                  size_t des, size_t R, size_t Be, size_t qe, size_t n, const size_t *f, int g,
                                  const double *trig, double (&tile)[2][2][kGroupMax * W]) {
    using T = typename Lanes<W>::type;
    auto same = [&](size_t F, int G) { return g == G && f[0] == F && f[g - 1] == F && (G < 3 || f[1] == F); };
    if (same(4, 2)) return fixed_column<W, 4, 2>(sr, si, ses, dr, di, des, Be, qe, n, trig);
    if constexpr (MaxR >= 64)
        if (same(4, 3)) return fixed_column<W, 4, 3>(sr, si, ses, dr, di, des, Be, qe, n, trig);
    if constexpr (MaxR >= 36)
        if (same(6, 2)) return fixed_column<W, 6, 2>(sr, si, ses, dr, di, des, Be, qe, n, trig);
    size_t Al = 1;
    for (int i = 0; i < g; ++i) {
        const size_t F = f[i], Bl = R / (Al * F), Bg = Bl * Be;
        const double *cb = trig + (n - F * Bg), *sb = trig + (2 * n - F * Bg);
        double *pr = dr, *pi = di;
        size_t pes = des;
        if (i != g - 1) {
            pr = tile[i & 1][0];
            pi = tile[i & 1][1];
            pes = W;
        }
        // A group holds factors 2 to 6 only.
        with_radix<2, 3, 4, 5, 6>(F, [&](auto R) ZOR_MANY_BODY {
            group_pass<T, decltype(R)::value>(sr, si, ses, pr, pi, pes, Al, Bl, Be, qe, cb, sb);
        });
        sr = pr;
        si = pi;
        ses = pes;
        Al *= F;
    }
}

// The group of the g factors f (each 2 to 6) on data with vector length V,
// a multiple of W; A is the product of the factors before the group.
template <int W>
ZOR_MANY_INLINE void c06frx_group(const double *inr, const double *ini, double *outr, double *outi, size_t V,
                                  size_t A, size_t n, const size_t *f, int g, const double *trig) {
    size_t R = 1;
    for (int i = 0; i < g; ++i) R *= f[i];
    const size_t Be = n / A / R;
    alignas(64) double tile[2][2][kGroupMax * W];
    for (size_t qe = 0; qe < Be; ++qe)
        for (size_t v = 0; v < V; v += W)
            group_column<W>(inr + qe * V + v, ini + qe * V + v, Be * V, outr + qe * R * V + v,
                            outi + qe * R * V + v, V, R, Be, qe, n, f, g, trig, tile);
}

// The last group (its product R = n/A, A a multiple of W) fused with the
// copy back: cnt (a multiple of W) sequences held interleaved go to the
// rows x[s ss + t], y[s ss + t], each value times scale. W columns a0..a0+W-1
// of the same W sequences are formed in a second tile, whose W by W blocks
// (column by sequence) are then transposed into the rows, element
// t = J A + a.
inline constexpr size_t kFusedTileDoubles = 2048;

// The fused last group writes its W rows in W by W blocks spread over the
// whole rows, which pays only while those rows lie within the reach of the
// first-level TLB (64 pages of 4 KiB). Beyond it the separate copy back, which
// writes each row from end to end, measures faster: 13 % at n = 65536 on
// vectors of 8 doubles, 30 % on vectors of 4.
inline constexpr size_t kFusedRowsDoubles = 32768;

template <int W>
ZOR_MANY_INLINE void c06frx_group_rows(const double *inr, const double *ini, double *x, double *y, size_t ss,
                                       size_t cnt, size_t A, size_t n, const size_t *f, int g,
                                       const double *trig, double scale) {
    using T = typename Lanes<W>::type;
    const size_t R = n / A, V = A * cnt;
    alignas(64) double tile[2][2][kGroupMax * W];
    alignas(64) double res[2][kFusedTileDoubles];
    for (size_t s0 = 0; s0 < cnt; s0 += W) {
        for (size_t a0 = 0; a0 < A; a0 += W) {
            for (size_t d = 0; d < W; ++d) {
                const size_t v = (a0 + d) * cnt + s0;
                group_column<W, kFusedTileDoubles / (W * W)>(inr + v, ini + v, V, res[0] + d * W, res[1] + d * W, W * W, R, 1, 0, n, f, g,
                                trig, tile);
            }
            for (int part = 0; part < 2; ++part) {
                double *dst = (part == 0 ? x : y) + s0 * ss + a0;
                for (size_t J = 0; J < R; ++J) {
                    T r[W];
                    const double *src = res[part] + J * W * W;
                    #pragma GCC unroll 8
                    for (int i = 0; i < W; ++i) r[i] = load<T>(src + i * W);
                    transpose_square<W>(r);
                    #pragma GCC unroll 8
                    for (int i = 0; i < W; ++i) store(dst + i * ss + J * A, r[i] * scale);
                }
            }
        }
    }
}

// c06frx_group_rows compiled and register-allocated as a function of its own.
template <int W>
[[gnu::noinline]] void c06frx_group_rows_k(const double *inr, const double *ini, double *x, double *y, size_t ss, size_t cnt, size_t A,
                 size_t n, const size_t *f, int g, const double *trig, double scale) {
    c06frx_group_rows<W>(inr, ini, x, y, ss, cnt, A, n, f, g, trig, scale);
}

// c06frx_group compiled and register-allocated as a function of its own.
template <int W>
[[gnu::noinline]] void c06frx_group_k(const double *inr, const double *ini, double *outr, double *outi, size_t V, size_t A, size_t n,
                 const size_t *f, int g, const double *trig) {
    c06frx_group<W>(inr, ini, outr, outi, V, A, n, f, g, trig);
}

// Odd prime f >= 7. Sums and differences of the pairs p, f-p are formed in
// place in the input; the roots of unity are the q = 0 entries of the block.
template <int W>
ZOR_MANY_INLINE void c06frx_pass_general(double *ir, double *ii, double *outr, double *outi, size_t V, size_t f, size_t B,
                         const double *cb, const double *sb) {
    const size_t h = (f - 1) / 2;
    const size_t istep = B * V;
    for (size_t q = 0; q < B; ++q) {
        double *pr = ir + q * V, *pi = ii + q * V;
        double *qr = outr + q * f * V, *qi = outi + q * f * V;
        for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
            using T = decltype(tag);
            for (size_t r = 1; r <= h; ++r) {
                double *ar = pr + r * istep + v, *ai = pi + r * istep + v;
                double *br = pr + (f - r) * istep + v, *bi = pi + (f - r) * istep + v;
                const T xr = load<T>(ar), xi = load<T>(ai), zr = load<T>(br), zi = load<T>(bi);
                store(ar, xr + zr);
                store(ai, xi + zi);
                store(br, xr - zr);
                store(bi, xi - zi);
            }
            const T x0r = load<T>(pr + v), x0i = load<T>(pi + v);
            for (size_t l = 1; l <= h; ++l) {
                T Pr = x0r, Pi = x0i;
                T Qr = T{} + 0.0, Qi = T{} + 0.0;
                size_t idx = 0;
                for (size_t r = 1; r <= h; ++r) {
                    idx += l;
                    if (idx >= f) idx -= f;
                    const double c = cb[(idx - 1) * B], s = sb[(idx - 1) * B];
                    Pr = Pr + load<T>(pr + r * istep + v) * c;
                    Pi = Pi + load<T>(pi + r * istep + v) * c;
                    Qr = Qr + load<T>(pr + (f - r) * istep + v) * s;
                    Qi = Qi + load<T>(pi + (f - r) * istep + v) * s;
                }
                // Y_l = P + i Q, Y_(f-l) = P - i Q.
                T ur = Pr - Qi, ui = Pi + Qr;
                T wr = Pr + Qi, wi = Pi - Qr;
                if (q > 0) {
                    rotate(ur, ui, cb[(l - 1) * B + q], sb[(l - 1) * B + q]);
                    rotate(wr, wi, cb[(f - l - 1) * B + q], sb[(f - l - 1) * B + q]);
                }
                store(qr + l * V + v, ur);
                store(qi + l * V + v, ui);
                store(qr + (f - l) * V + v, wr);
                store(qi + (f - l) * V + v, wi);
            }
            T sr = x0r, si = x0i;
            for (size_t r = 1; r <= h; ++r) {
                sr = sr + load<T>(pr + r * istep + v);
                si = si + load<T>(pi + r * istep + v);
            }
            store(qr + v, sr);
            store(qi + v, si);
        });
    }
}

// Where the results of a block go when the last group can write them
// itself: the rows x[s ss + t], y[s ss + t], times scale. A null x: no
// such destination.
struct RowSink {
    double *x = nullptr, *y = nullptr;
    size_t ss = 0;
    double scale = 1.0;
};

enum class PassesEnd { in_a, in_b, in_sink };

// Runs the passes of the m transforms of length n on data held interleaved
// in (ar, ai), alternating with (br, bi); says where the result ends.
template <int W>
ZOR_MANY_INLINE PassesEnd complex_passes(double *ar, double *ai, double *br, double *bi, size_t m, size_t n,
                                         const Integer fac[], Integer nfac, const double trig[],
                                         const RowSink &sink = RowSink{}) {
    double *inr = ar, *ini = ai, *outr = br, *outi = bi;
    size_t A = 1;
    for (Integer k = 0; k < nfac; ++k) {
        const size_t f = static_cast<size_t>(fac[k]);
        if (f == 1) continue;
        // Consecutive small factors whose product stays within kGroupMax
        // run as one group when whole vectors cover V.
        size_t group[kMaxManyFactors], R = 1;
        int g = 0;
        while (k + g < nfac && fac[k + g] >= 2 && fac[k + g] <= 6 &&
               R * static_cast<size_t>(fac[k + g]) <= kGroupMax) {
            group[g] = static_cast<size_t>(fac[k + g]);
            R *= group[g++];
        }
        if (g >= 2 && sink.x != nullptr && k + g == nfac && m % W == 0 && A % W == 0 &&
            R * W * W <= kFusedTileDoubles && W * n <= kFusedRowsDoubles) {
            c06frx_group_rows_k<W>(inr, ini, sink.x, sink.y, sink.ss, m, A, n, group, g, trig, sink.scale);
            return PassesEnd::in_sink;
        }
        if (g >= 2 && (A * m) % W == 0) {
            c06frx_group_k<W>(inr, ini, outr, outi, A * m, A, n, group, g, trig);
            std::swap(inr, outr);
            std::swap(ini, outi);
            A *= R;
            k += g - 1;
            continue;
        }
        const size_t B = n / (A * f), V = A * m;
        const double *cb = trig + (n - f * B), *sb = trig + (2 * n - f * B);
        if (!with_radix<2, 3, 4, 5, 6>(f, [&](auto R) ZOR_MANY_BODY {
                c06frx_pass<W, decltype(R)::value>(inr, ini, outr, outi, V, B, cb, sb);
            }))
            c06frx_pass_general<W>(inr, ini, outr, outi, V, f, B, cb, sb);
        std::swap(inr, outr);
        std::swap(ini, outi);
        A *= f;
    }
    return inr == br ? PassesEnd::in_b : PassesEnd::in_a;
}

// Transforms the m sequences of length n >= 2 whose element t of sequence s
// is (x, y)[s ss + t es], with es = 1 (rows) or ss = 1 (columns), and
// scales them by 1/sqrt(n). wr and wi have room for m n doubles each.
template <int W>
ZOR_MANY_INLINE void complex_engine_w(double *x, double *y, size_t m, size_t n, size_t ss, size_t es,
                                    const Integer *fac, Integer nfac, const double *trig, double *wr,
                                    double *wi) {
    const double r = 1.0 / std::sqrt(static_cast<double>(n));
    if (m == 1) {
        // One sequence (es = 1) is its own interleaved layout: no copies.
        const bool in_w = complex_passes<W>(x, y, wr, wi, 1, n, fac, nfac, trig) == PassesEnd::in_b;
        scale_copy<W>(in_w ? wr : x, x, n, r);
        scale_copy<W>(in_w ? wi : y, y, n, r);
        return;
    }
    // The four regions of a block (real and imaginary parts, before and
    // after each pass) lie together in wr when it has room for them, which
    // measures markedly faster than spreading them over wr and wi.
    const size_t mb = block_size<W>(m, n);
    double *ar = wr, *ai = wi, *pr = wr + mb * n, *pi = wi + mb * n;
    if (4 * mb <= m) {
        ai = wr + 2 * mb * n;
        pi = wr + 3 * mb * n;
    }
    for (size_t b0 = 0; b0 < m; b0 += mb) {
        const size_t cnt = mb < m - b0 ? mb : m - b0;
        gather<W>(x + b0 * ss, ss, es, cnt, n, ar);
        gather<W>(y + b0 * ss, ss, es, cnt, n, ai);
        RowSink sink;
        if (es == 1) sink = RowSink{x + b0 * ss, y + b0 * ss, ss, r};
        const PassesEnd end = complex_passes<W>(ar, ai, pr, pi, cnt, n, fac, nfac, trig, sink);
        if (end == PassesEnd::in_sink) continue;
        const bool in_p = end == PassesEnd::in_b;
        scatter<W>(in_p ? pr : ar, cnt, n, x + b0 * ss, ss, es, r);
        scatter<W>(in_p ? pi : ai, cnt, n, y + b0 * ss, ss, es, r);
    }
}

// The entry of the table: the engine on vectors of the level's width.
void complex_engine(double *x, double *y, std::size_t m, std::size_t n, std::size_t ss, std::size_t es,
                    const Integer *fac, Integer nfac, const double *trig, double *wr, double *wi) {
    complex_engine_w<ZOR_ISA_WIDTH>(x, y, m, n, ss, es, fac, nfac, trig, wr, wi);
}

}  // namespace
}  // namespace zor::fft::many::ZOR_ISA_NS

namespace zor {
template <>
const fft::many::ManyComplexEngine LevelRow<fft::many::ManyComplexEngine, ZOR_ISA_LEVEL>::entries = {
    fft::many::ZOR_ISA_NS::complex_engine};
}  // namespace zor
