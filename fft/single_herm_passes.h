// The Hermitian passes of one sequence on W lanes (decimation in frequency
// on one array of Hermitian-stored blocks; herm_pass in fft/single_passes.h
// is the same pass in plain loops, one butterfly at a time).
//
// A pass of radix r and span m works on the blocks of L = r m elements. Its
// butterflies fall in three groups by term index: t = 0 (real outputs),
// 0 < t < m/2 (each reads and writes a pair of positions climbing with t and
// one falling) and t = m/2 (real outputs after a fixed rotation). Every
// butterfly reads all its inputs before it writes, and no two butterflies
// share a position, so they may run in any order and side by side:
//
//   long spans   W neighbouring term indices per butterfly: contiguous loads,
//                the falling member of each pair loaded reversed. The
//                cosines and sines of a run of indices are formed first in
//                one loop, by the run-time library with the arguments of the
//                plain loops, and the kernel's powers then on all lanes.
//   short spans  every pass from the first whose block fits a tile on to the
//                last runs inside that block: W blocks are loaded and
//                transposed into a tile (row p holds position p of the W
//                blocks), every pass runs on the rows with lanes over blocks,
//                and the tile goes back transposed, once for all of them.
//                The twiddles of those passes are formed first, per index
//                as above.
//
// Lanes round each value alone with the operations of the plain loops in
// their order, so every level gives the same bits. The last pass (span 1)
// may scale its outputs as it stores them; the digit reversal after the
// passes only moves values, so each output gets the same single operation
// as a separate sweep would give it.
#pragma once

#include <cmath>
#include <cstddef>

#include "fft/single_passes.h"
#include "zorvane/types.h"

namespace zor::fft::single::ZOR_ISA_NS {

// Group t = 0 of one block (or of W blocks as lanes): Z(q m) is a Hermitian
// sequence of length r and the outputs are real. get(p) reads position p of
// the block, put(p, v) writes it; the outputs are scaled by sc.
template <class V, class K, class Get, class Put, class Sc>
ZOR_FFT_INLINE void herm_first(const K &k, std::size_t m, std::size_t L, Get &&get, Put &&put, const Sc &sc) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    V ar[R], ai[R], br[R], bi[R];
    ar[0] = get(0);
    ai[0] = V{};
    ZOR_FFT_UNROLL
    for (int q = 1; q < r; ++q) {
        if (2 * q < r) {
            ar[q] = get(q * m);
            ai[q] = get(L - q * m);
        } else if (2 * q == r) {
            ar[q] = get(q * m);
            ai[q] = V{};
        } else {
            ar[q] = get(L - q * m);
            ai[q] = -get(q * m);
        }
    }
    k(ar, ai, br, bi);
    ZOR_FFT_UNROLL
    for (int q = 0; q < r; ++q) put(static_cast<std::size_t>(K::order(q)) * m, sc(br[q]));
}

// Group 0 < t < m/2 of one block: up(p) and dn(p) read the climbing and the
// falling member of a position pair, put_up and put_dn write them (for W
// neighbouring term indices the falling members run downwards); c, s are
// the twiddles of t (powers 1 .. r-1).
template <class V, class K, class Up, class Dn, class PutUp, class PutDn>
ZOR_FFT_INLINE void herm_butterfly(const K &k, std::size_t t, std::size_t m, std::size_t L, Up &&up, Dn &&dn,
                                   PutUp &&put_up, PutDn &&put_dn, const V *c, const V *s) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const int half = (r + 1) / 2;
    V ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int q = 0; q < r; ++q) {
        const std::size_t K1 = q * m + t, K2 = L - q * m - t;
        if (q < half) {
            ar[q] = up(K1);
            ai[q] = dn(K2);
        } else {
            ar[q] = dn(K2);
            ai[q] = -up(K1);
        }
    }
    k(ar, ai, br, bi);
    put_up(t, br[0]);
    put_dn(m - t, bi[0]);
    ZOR_FFT_UNROLL
    for (int q = 1; q < r; ++q) {
        const std::size_t o = static_cast<std::size_t>(K::order(q)) * m;
        put_up(o + t, br[q] * c[q] + bi[q] * s[q]);
        put_dn(o + m - t, bi[q] * c[q] - br[q] * s[q]);
    }
}

// Group t = m/2 of one block: the outputs are real after the rotation by
// pi q / r (hc, hs from half_step_rotations).
template <class V, class K, class Get, class Put>
ZOR_FFT_INLINE void herm_middle(const K &k, std::size_t m, std::size_t L, Get &&get, Put &&put, const double *hc,
                                const double *hs) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t mid = m / 2;
    V ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int q = 0; q < r; ++q) {
        const std::size_t K1 = q * m + mid, K2 = L - q * m - mid;
        if (2 * q + 1 < r) {
            ar[q] = get(K1);
            ai[q] = get(K2);
        } else if (2 * q + 1 == r) {
            ar[q] = get(K1);
            ai[q] = V{};
        } else {
            ar[q] = get(K2);
            ai[q] = -get(K1);
        }
    }
    k(ar, ai, br, bi);
    ZOR_FFT_UNROLL
    for (int q = 0; q < r; ++q)
        put(static_cast<std::size_t>(K::order(q)) * m + mid, br[q] * hc[q] + bi[q] * hs[q]);
}

// Twiddles of term t of a pass with block length L: cosine and sine of
// (t 2 pi) / L from the run-time library, then the kernel's powers.
template <class K>
ZOR_FFT_INLINE void herm_twiddles(const K &k, std::size_t t, std::size_t L, double *c, double *s) {
    const double theta = (static_cast<double>(t) * kTwoPi) / static_cast<double>(L);
    c[1] = std::cos(theta);
    s[1] = std::sin(theta);
    k.powers(c, s);
}

// Term indices whose cosines and sines the long-span pass forms in one loop.
inline constexpr std::size_t kHermTwiddleRun = 64;

// Runs group(tag, B) over the n / L blocks of x, W at a time with lanes
// over blocks, then the rest one at a time.
template <int W, class Group>
ZOR_FFT_INLINE void herm_over_blocks(std::size_t n, std::size_t L, Group &&group) {
    using T = typename LaneType<W>::type;
    const std::size_t nb = n / L;
    std::size_t blk = 0;
    if constexpr (W > 1)
        for (; blk + W <= nb; blk += W) group(T{}, blk * L);
    for (; blk < nb; ++blk) group(0.0, blk * L);
}

// Position p of the blocks B, B + L, ... (lanes of V) or of block B.
template <class V>
ZOR_FFT_INLINE auto herm_strided_get(double *x, std::size_t B, std::size_t L) {
    return [x, B, L](std::size_t p) __attribute__((always_inline)) { return gather_lanes<V>(x + B + p, L); };
}
template <class V>
ZOR_FFT_INLINE auto herm_strided_put(double *x, std::size_t B, std::size_t L) {
    return [x, B, L](std::size_t p, V v) __attribute__((always_inline)) { scatter_lanes(x + B + p, L, v); };
}

// The last Hermitian pass (span 1, only group t = 0) with its outputs
// scaled by sc, lanes over blocks with strided loads.
template <int W, class K, class Sc>
void herm_last_pass(const K &k, double *x, std::size_t n, const Sc &sc) {
    const std::size_t L = static_cast<std::size_t>(k.radix());
    herm_over_blocks<W>(n, L, [&](auto tag, std::size_t B) __attribute__((always_inline)) {
        using V = decltype(tag);
        herm_first<V>(k, 1, L, herm_strided_get<V>(x, B, L), herm_strided_put<V>(x, B, L), sc);
    });
}

// One Hermitian pass of radix r and span m over x of length n. Lanes over
// W neighbouring term indices where the span allows, else over W blocks
// with strided loads.
template <int W, class K>
void herm_pass_lanes(const K &k, double *x, std::size_t n, std::size_t m) {
    using T = typename LaneType<W>::type;
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    auto over_blocks = [&](auto group) __attribute__((always_inline)) { herm_over_blocks<W>(n, L, group); };
    auto strided = [&](auto tag, std::size_t B) __attribute__((always_inline)) {
        return herm_strided_get<decltype(tag)>(x, B, L);
    };
    auto strided_put = [&](auto tag, std::size_t B) __attribute__((always_inline)) {
        return herm_strided_put<decltype(tag)>(x, B, L);
    };

    over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
        herm_first<decltype(tag)>(k, m, L, strided(tag, B), strided_put(tag, B), ScaleNone{});
    });

    std::size_t t = 1;
    if constexpr (W > 1) {
        double cs[kHermTwiddleRun], sn[kHermTwiddleRun];
        while (2 * (t + W - 1) < m) {
            // The run of whole lane groups from t on, at most kHermTwiddleRun.
            std::size_t run = 0;
            while (run + W <= kHermTwiddleRun && 2 * (t + run + W - 1) < m) run += W;
            for (std::size_t j = 0; j < run; ++j) {
                const double theta = (static_cast<double>(t + j) * kTwoPi) / static_cast<double>(L);
                cs[j] = std::cos(theta);
                sn[j] = std::sin(theta);
            }
            for (std::size_t j = 0; j < run; j += W, t += W) {
                T c[R], s[R];
                c[1] = load_lanes<T>(cs + j);
                s[1] = load_lanes<T>(sn + j);
                k.powers(c, s);
                for (std::size_t B = 0; B < n; B += L) {
                    double *const xb = x + B;
                    herm_butterfly<T>(
                        k, t, m, L, [xb](std::size_t p) __attribute__((always_inline)) { return load_lanes<T>(xb + p); },
                        [xb](std::size_t p) __attribute__((always_inline)) { return load_lanes_down<T>(xb + p); },
                        [xb](std::size_t p, T v) __attribute__((always_inline)) { store_lanes(xb + p, v); },
                        [xb](std::size_t p, T v) __attribute__((always_inline)) { store_lanes_down(xb + p, v); }, c,
                        s);
                }
            }
        }
    }
    // The indices left over, lanes over blocks with the twiddles of t on
    // every lane.
    for (; 2 * t < m; ++t) {
        double c1[R], s1[R];
        herm_twiddles(k, t, L, c1, s1);
        T c[R], s[R];
        ZOR_FFT_UNROLL
        for (int q = 1; q < r; ++q) {
            c[q] = splat_lanes<T>(c1[q]);
            s[q] = splat_lanes<T>(s1[q]);
        }
        over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
            using V = decltype(tag);
            const V *cv, *sv;
            if constexpr (std::is_same_v<V, double>) {
                cv = c1;
                sv = s1;
            } else {
                cv = c;
                sv = s;
            }
            const auto get = strided(tag, B);
            const auto put = strided_put(tag, B);
            herm_butterfly<V>(k, t, m, L, get, get, put, put, cv, sv);
        });
    }
    if (m % 2 == 0) {
        double hc[R], hs[R];
        half_step_rotations(r, hc, hs);
        over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
            herm_middle<decltype(tag)>(k, m, L, strided(tag, B), strided_put(tag, B), hc, hs);
        });
    }
}

// ------------------------------------------- the last passes in one tile
// Block length of the first pass of the tile at most kHermTileLen<W>, at
// most kHermTilePasses passes, written radices only (at most 8).
template <int W>
inline constexpr std::size_t kHermTileLen = 32 * static_cast<std::size_t>(W);
inline constexpr int kHermTilePasses = 8;

// Whether the passes fac[k ..] (entries 1 skipped), of which the first has
// span m, fit one tile.
template <int W>
bool herm_tail_fits(const Integer *fac, int k, int end, std::size_t n, std::size_t m) {
    if constexpr (W == 1) {
        return false;
    } else {
        const std::size_t L = static_cast<std::size_t>(fac[k]) * m;
        if (L > kHermTileLen<W> || L % W != 0 || n / L < static_cast<std::size_t>(W)) return false;
        int count = 0;
        for (int i = k; i < end; ++i) {
            if (fac[i] == 1) continue;
            if (fac[i] != 2 && fac[i] != 3 && fac[i] != 4 && fac[i] != 5 && fac[i] != 8) return false;
            ++count;
        }
        return count <= kHermTilePasses;
    }
}

// One pass of radix r and span m on the sub-blocks of length L = r m of a
// tile of L0 positions, get(p) / put(p, v) reading and writing tile
// position p; c1, s1 the twiddles of t = 1 .. m/2 - 1 in rows t - 1, hc,
// hs the rotations of t = m/2 (half_step_rotations).
template <class V, class K, class Get, class Put, class Sc>
ZOR_FFT_INLINE void herm_tile_pass(const K &k, std::size_t L0, std::size_t m, const double (*c1)[8],
                                   const double (*s1)[8], const double *hc, const double *hs, const Sc &sc, Get &&get,
                                   Put &&put) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    for (std::size_t b = 0; b < L0; b += L)
        herm_first<V>(
            k, m, L, [&](std::size_t p) __attribute__((always_inline)) { return get(b + p); },
            [&](std::size_t p, V v) __attribute__((always_inline)) { put(b + p, v); }, sc);
    for (std::size_t t = 1; 2 * t < m; ++t) {
        V c[R], s[R];
        ZOR_FFT_UNROLL
        for (int q = 1; q < r; ++q) {
            c[q] = splat_lanes<V>(c1[t - 1][q]);
            s[q] = splat_lanes<V>(s1[t - 1][q]);
        }
        for (std::size_t b = 0; b < L0; b += L) {
            auto g = [&](std::size_t p) __attribute__((always_inline)) { return get(b + p); };
            auto pt = [&](std::size_t p, V v) __attribute__((always_inline)) { put(b + p, v); };
            herm_butterfly<V>(k, t, m, L, g, g, pt, pt, c, s);
        }
    }
    if (m % 2 == 0) {
        for (std::size_t b = 0; b < L0; b += L)
            herm_middle<V>(
                k, m, L, [&](std::size_t p) __attribute__((always_inline)) { return get(b + p); },
                [&](std::size_t p, V v) __attribute__((always_inline)) { put(b + p, v); }, hc, hs);
    }
}

// The Hermitian passes of fac[0 .. count - 1] (no entry 1, written radices),
// the first with span m0, in one tile per W blocks of L0 = fac[0] m0
// positions; the outputs of the last pass (span 1) scaled by sc.
template <int W, class Sc>
void herm_tail_tiled(double *x, std::size_t n, const Integer *fac, int count, std::size_t m0, const Sc &sc) {
    using T = typename LaneType<W>::type;
    constexpr std::size_t kMaxL = kHermTileLen<W>;
    const std::size_t L0 = static_cast<std::size_t>(fac[0]) * m0;
    const std::size_t nb = n / L0;
    const std::size_t vecs = L0 / W;
    // The twiddles of pass i from row first[i] on (m/2 - 1 rows or none);
    // the spans at least halve, so all passes take fewer than m0 rows.
    std::size_t span[kHermTilePasses], first[kHermTilePasses];
    double c1[kMaxL / 2][8], s1[kMaxL / 2][8], hc[kHermTilePasses][8], hs[kHermTilePasses][8];
    std::size_t m = L0, row = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t L = m;
        m /= static_cast<std::size_t>(fac[i]);
        span[i] = m;
        first[i] = row;
        dispatch_written_radix(fac[i], [&](const auto &k) {
            for (std::size_t t = 1; 2 * t < m; ++t) herm_twiddles(k, t, L, c1[row + t - 1], s1[row + t - 1]);
        });
        if (m % 2 == 0) half_step_rotations(fac[i], hc[i], hs[i]);
        if (m >= 2) row += (m - 1) / 2;
    }
    auto passes = [&](auto tag, auto &&get, auto &&put) __attribute__((always_inline)) {
        using V = decltype(tag);
        for (int i = 0; i < count; ++i)
            dispatch_written_radix(fac[i], [&](const auto &k) {
                if (i + 1 == count)
                    herm_tile_pass<V>(k, L0, span[i], c1 + first[i], s1 + first[i], hc[i], hs[i], sc, get, put);
                else
                    herm_tile_pass<V>(k, L0, span[i], c1 + first[i], s1 + first[i], hc[i], hs[i], ScaleNone{}, get, put);
            });
    };

    alignas(64) T tile[kMaxL];
    passes_on_block_tiles<W>(x, nb, L0, vecs, tile, passes);
}

// The Hermitian passes of fac (entries 1 skipped), the outputs of the last
// one (span 1) scaled by sc.
template <int W, class Sc>
void run_herm_passes_lanes(double *x, std::size_t n, const Integer *fac, const Sc &sc) {
    int end = 0;
    while (fac[end] != 0) ++end;
    std::size_t m = n;
    for (int k = 0; k < end; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        m /= static_cast<std::size_t>(f);
        if (herm_tail_fits<W>(fac, k, end, n, m)) {
            Integer rest[kHermTilePasses];
            int count = 0;
            for (int i = k; i < end; ++i)
                if (fac[i] != 1) rest[count++] = fac[i];
            herm_tail_tiled<W>(x, n, rest, count, m, sc);
            return;
        }
        if (m == 1)
            dispatch_radix(f, [&](const auto &kernel) { herm_last_pass<W>(kernel, x, n, sc); });
        else
            dispatch_radix(f, [&](const auto &kernel) { herm_pass_lanes<W>(kernel, x, n, m); });
    }
}

}  // namespace zor::fft::single::ZOR_ISA_NS
