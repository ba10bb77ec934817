// The first passes of the real transform of one sequence in one tile, and
// the driver of the real passes on W lanes (real_pass in
// fft/single_passes.h runs the other passes).
//
// The real passes are decimation in time: the span m grows from 1, and a
// pass of radix r works within blocks of L = r m elements, so every pass up
// to the one whose block length is L0 works within the blocks of L0. When
// L0 is short, W such blocks are loaded and transposed into a tile (row p
// holds position p of the W blocks), all those passes run on the rows with
// lanes over blocks, and the tile goes back transposed, once for all of
// them; before, every one of those passes swept the array with strided
// loads. Their twiddles are formed first, per term index exactly as
// real_pass forms them (twiddle_sincos, the same bits on every lane, then
// the kernel's powers).
//
// The last pass, always one of real_pass (a tile leaves W blocks at
// least), scales every output as it stores it; the digit reversal runs
// before the passes, so each output gets the same single operation as a
// separate sweep would give it.
#pragma once

#include <cmath>
#include <cstddef>

#include "fft/single_passes.h"
#include "zorvane/types.h"

namespace zor::fft::single::ZOR_ISA_NS {

// Group t = 0 of one block: get(p) reads position p, put(p, v) writes it.
template <class V, class K, class Get, class Put>
ZOR_FFT_INLINE void real_first_at(const K &k, std::size_t m, std::size_t L, Get &&get, Put &&put) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    V ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int i = 0; i < r; ++i) {
        ar[i] = get(static_cast<std::size_t>(K::order(i)) * m);
        ai[i] = V{};
    }
    k(ar, ai, br, bi);
    put(0, br[0]);
    ZOR_FFT_UNROLL
    for (int q = 1; 2 * q <= r; ++q) {
        put(q * m, br[q]);
        if (2 * q < r) put(L - q * m, bi[q]);
    }
}

// Group t = m/2 of one block: real terms rotated by pi i / r.
template <class V, class K, class Get, class Put>
ZOR_FFT_INLINE void real_middle_at(const K &k, std::size_t m, std::size_t L, Get &&get, Put &&put, const double *hc,
                                   const double *hs) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t mid = m / 2;
    V ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int i = 0; i < r; ++i) {
        const V v = get(static_cast<std::size_t>(K::order(i)) * m + mid);
        ar[i] = v * hc[i];
        ai[i] = -(v * hs[i]);
    }
    k(ar, ai, br, bi);
    ZOR_FFT_UNROLL
    for (int q = 0; 2 * q + 1 <= r; ++q) {
        put(q * m + mid, br[q]);
        if (2 * q + 1 < r) put(L - q * m - mid, bi[q]);
    }
}

// One real pass of radix r and span m on the sub-blocks of length r m of a
// tile of L0 positions; c1, s1 the twiddles of t = 1 .. (m-1)/2 in rows
// t - 1, hc, hs the rotations of t = m/2 (half_step_rotations).
template <class V, class K, class Get, class Put>
ZOR_FFT_INLINE void real_tile_pass(const K &k, std::size_t L0, std::size_t m, const double (*c1)[8],
                                   const double (*s1)[8], const double *hc, const double *hs, Get &&get, Put &&put) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    for (std::size_t b = 0; b < L0; b += L)
        real_first_at<V>(
            k, m, L, [&](std::size_t p) __attribute__((always_inline)) { return get(b + p); },
            [&](std::size_t p, V v) __attribute__((always_inline)) { put(b + p, v); });
    for (std::size_t t = 1; 2 * t < m; ++t) {
        V c[R], s[R];
        ZOR_FFT_UNROLL
        for (int q = 1; q < r; ++q) {
            c[q] = splat_lanes<V>(c1[t - 1][q]);
            s[q] = splat_lanes<V>(s1[t - 1][q]);
        }
        for (std::size_t b = 0; b < L0; b += L)
            real_butterfly(
                k,
                [&](int i, V &yr, V &yi) __attribute__((always_inline)) {
                    const std::size_t o = b + static_cast<std::size_t>(K::order(i)) * m;
                    yr = get(o + t);
                    yi = get(o + m - t);
                },
                [&](int q, V a, V bb) __attribute__((always_inline)) {
                    put(b + q * m + t, a);
                    put(b + L - q * m - t, bb);
                },
                c, s);
    }
    if (m % 2 == 0) {
        for (std::size_t b = 0; b < L0; b += L)
            real_middle_at<V>(
                k, m, L, [&](std::size_t p) __attribute__((always_inline)) { return get(b + p); },
                [&](std::size_t p, V v) __attribute__((always_inline)) { put(b + p, v); }, hc, hs);
    }
}

// Block length of the last pass of the tile at most kRealTileLen<W>, at
// most kRealTilePasses passes, written radices only (at most 8).
template <int W>
inline constexpr std::size_t kRealTileLen = 32 * static_cast<std::size_t>(W);
inline constexpr int kRealTilePasses = 8;

// The number of passes fac[0 ..] (entries 1 skipped) that run in one tile,
// 0 for none; their factors in head[], their block length in *L0. The
// longest run of written radices whose block fits is taken; it must be a
// whole number of vectors and leave W blocks at least.
template <int W>
int real_head_fits(const Integer *fac, std::size_t n, Integer *head, std::size_t *L0) {
    if constexpr (W == 1) {
        return 0;
    } else {
        std::size_t L = 1;
        int count = 0;
        for (int k = 0; fac[k] != 0 && count < kRealTilePasses; ++k) {
            const Integer f = fac[k];
            if (f == 1) continue;
            if (f != 2 && f != 3 && f != 4 && f != 5 && f != 8) break;
            if (L * static_cast<std::size_t>(f) > kRealTileLen<W>) break;
            L *= static_cast<std::size_t>(f);
            head[count++] = f;
        }
        if (count == 0 || L % W != 0 || n / L < static_cast<std::size_t>(W)) return 0;
        *L0 = L;
        return count;
    }
}

// The real passes of fac[0 .. count - 1] (no entry 1, written radices),
// span 1 first, in one tile per W blocks of L0 positions.
template <int W>
void real_head_tiled(double *x, std::size_t n, const Integer *fac, int count, std::size_t L0) {
    using T = typename LaneType<W>::type;
    constexpr std::size_t kMaxL = kRealTileLen<W>;
    const std::size_t nb = n / L0;
    const std::size_t vecs = L0 / W;
    // The twiddles of pass i from row first[i] on ((m-1)/2 rows); the spans
    // at most halve the block, so all passes take fewer than L0 / 2 rows.
    std::size_t span[kRealTilePasses], first[kRealTilePasses];
    double c1[kMaxL / 2][8], s1[kMaxL / 2][8], hc[kRealTilePasses][8], hs[kRealTilePasses][8];
    std::size_t m = 1, row = 0;
    for (int i = 0; i < count; ++i) {
        span[i] = m;
        first[i] = row;
        const std::size_t L = static_cast<std::size_t>(fac[i]) * m;
        dispatch_written_radix(fac[i], [&](const auto &k) {
            for (std::size_t t = 1; 2 * t < m; ++t) {
                double *const c = c1[row + t - 1], *const s = s1[row + t - 1];
                const double theta = (static_cast<double>(t) * kTwoPi) / static_cast<double>(L);
                twiddle_sincos(theta, &c[1], &s[1]);
                k.powers(c, s);
            }
        });
        if (m % 2 == 0) half_step_rotations(fac[i], hc[i], hs[i]);
        if (m >= 2) row += (m - 1) / 2;
        m = L;
    }
    // Two passes of radix 8 (the head of every power of two from 512 on)
    // with their spans and block length as constants, so that every tile
    // position is a fixed offset.
    const bool eight_eight = count == 2 && fac[0] == 8 && fac[1] == 8;
    auto passes = [&](auto tag, auto &&get, auto &&put) __attribute__((always_inline)) {
        using V = decltype(tag);
        if (eight_eight) {
            const typename KernelOf<8>::type k8{};
            real_tile_pass<V>(k8, 64, 1, c1 + first[0], s1 + first[0], hc[0], hs[0], get, put);
            real_tile_pass<V>(k8, 64, 8, c1 + first[1], s1 + first[1], hc[1], hs[1], get, put);
            return;
        }
        for (int i = 0; i < count; ++i)
            dispatch_written_radix(fac[i], [&](const auto &k) {
                real_tile_pass<V>(k, L0, span[i], c1 + first[i], s1 + first[i], hc[i], hs[i], get, put);
            });
    };

    alignas(64) T tile[kMaxL];
    passes_on_block_tiles<W>(x, nb, L0, vecs, tile, passes);
}

// The real passes of fac (entries 1 skipped) on W lanes, the first ones in
// one tile when they fit, the outputs of the last scaled by sc.
template <int W, class Sc>
void run_real_passes_lanes(double *x, std::size_t n, const Integer *fac, const Sc &sc) {
    int end = 0, last = -1;
    for (; fac[end] != 0; ++end)
        if (fac[end] != 1) last = end;
    Integer head[kRealTilePasses];
    std::size_t m = 1;
    int skip = real_head_fits<W>(fac, n, head, &m);
    if (skip > 0) real_head_tiled<W>(x, n, head, skip, m);
    for (int k = 0; k < end; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (k == last)
            dispatch_radix(f, [&](const auto &kernel) { real_pass<W>(kernel, x, n, m, sc); });
        else
            dispatch_radix(f, [&](const auto &kernel) { real_pass<W>(kernel, x, n, m); });
        m *= static_cast<std::size_t>(f);
    }
}

}  // namespace zor::fft::single::ZOR_ISA_NS
