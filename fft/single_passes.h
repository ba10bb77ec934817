// Passes of the in-place mixed-radix transforms of one sequence. A pass of
// radix r runs the kernel of that radix (fft/single_kernels.h) over every
// block of the array, on W lanes at once (fft/single_lanes.h). Three pass
// templates:
//
//   complex_pass   decimation in frequency on two arrays (re, im); outputs of
//                  radix 4 and 8 go to their sub-blocks in bit-reversed order;
//   real_pass      decimation in time on one real array whose blocks hold
//                  Hermitian-stored sub-transforms (radix 4 and 8 read their
//                  sub-blocks in bit-reversed order);
//   herm_pass      decimation in frequency on one array holding Hermitian-
//                  stored blocks, the mirror image of real_pass.
//
// complex_pass runs short spans through complex_pass_short (whole blocks
// transposed into a tile); complex_last_pass is the last complex pass (span
// 1) with the transform's scale applied to its outputs; tile_pass runs one
// of the last passes inside a tile that holds all of them
// (complex_tail_tiled in fft/single_drivers.h). complex_pass_eights runs
// two radix-8 passes in a row as one sweep; complex_pass_lanes_short and
// complex_eight_two run the last passes of some power-of-two lengths
// without a tile.
//
// Hermitian storage of z(0..L-1) over L doubles: real part of z(k) at k for
// k <= L/2, imaginary part at L-k for 0 < k < L/2.
//
// Twiddle factors are computed per term index, with the run-time library's
// cos and sin in the complex and Hermitian passes and with twiddle_sincos
// (within one ulp, the same bits on every lane) in the real passes; their
// higher powers come from complex products (each kernel's powers() gives the
// scheme). Nothing is allocated.
//
// The lanes the passes run on are in fft/single_lanes.h, the radix kernels
// in fft/single_kernels.h; fft/single_drivers.h runs the passes of one
// transform for one instruction set.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "fft/single_kernels.h"
#include "fft/single_lanes.h"
#include "zorvane/types.h"

namespace zor::fft::single::ZOR_ISA_NS {

// Radix of a kernel as a compile-time bound for local arrays.
template <class K>
inline constexpr int kBound = K::kRadix > 0 ? K::kRadix : kMaxRadix;

// ------------------------------------------------------- complex DIF pass
// One butterfly of the complex pass: inputs p = 0..r-1 from ld(p, re, im),
// outputs q >= 1 multiplied by c[q] - i s[q] when Tw, output q stored by
// st(order(q), re, im).
template <bool Tw, class K, class T, class Ld, class St>
ZOR_FFT_INLINE void complex_butterfly(const K &k, Ld &&ld, St &&st, const T *c, const T *s) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    T ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int p = 0; p < r; ++p) ld(p, ar[p], ai[p]);
    k(ar, ai, br, bi);
    st(K::order(0), br[0], bi[0]);
    ZOR_FFT_UNROLL
    for (int q = 1; q < r; ++q) {
        T re = br[q], im = bi[q];
        if constexpr (Tw) {
            const T nr = re * c[q] + im * s[q];
            im = im * c[q] - re * s[q];
            re = nr;
        }
        st(K::order(q), re, im);
    }
}

// Term index j of every block, twiddles (c, s) (broadcast) or none, with
// lanes over W blocks and the leftover blocks one at a time.
template <int W, bool Tw, class K>
ZOR_FFT_INLINE void complex_blocks(const K &k, double *x, double *y, std::size_t n, std::size_t m,
                                   std::size_t j, const double *c1, const double *s1) {
    using T = typename LaneType<W>::type;
    constexpr int R = kBound<K>;
    const std::size_t L = static_cast<std::size_t>(k.radix()) * m;
    const std::size_t nb = n / L;
    std::size_t blk = 0;
    if constexpr (W > 1) {
        T c[R], s[R];
        if constexpr (Tw)
            for (int q = 1; q < k.radix(); ++q) {
                c[q] = splat_lanes<T>(c1[q]);
                s[q] = splat_lanes<T>(s1[q]);
            }
        for (; blk + W <= nb; blk += W) {
            const std::size_t b = blk * L + j;
            complex_butterfly<Tw>(
                k,
                [&](int p, T &re, T &im) __attribute__((always_inline)) {
                    re = gather_lanes<T>(x + b + p * m, L);
                    im = gather_lanes<T>(y + b + p * m, L);
                },
                [&](int p, T re, T im) __attribute__((always_inline)) {
                    scatter_lanes(x + b + p * m, L, re);
                    scatter_lanes(y + b + p * m, L, im);
                },
                c, s);
        }
    }
    for (; blk < nb; ++blk) {
        const std::size_t b = blk * L + j;
        complex_butterfly<Tw>(
            k,
            [&](int p, double &re, double &im) __attribute__((always_inline)) {
                re = x[b + p * m];
                im = y[b + p * m];
            },
            [&](int p, double re, double im) __attribute__((always_inline)) {
                x[b + p * m] = re;
                y[b + p * m] = im;
            },
            c1, s1);
    }
}

// Term indices j..j+W-1 of every block with lanes over the indices;
// lane l of (c, s)[q] holds the twiddle q of index j + l.
template <int W, class K, class T>
ZOR_FFT_INLINE void complex_indices(const K &k, double *x, double *y, std::size_t n, std::size_t m,
                                    std::size_t j, const T *c, const T *s) {
    const std::size_t L = static_cast<std::size_t>(k.radix()) * m;
    for (std::size_t b = j; b < n; b += L) {
        complex_butterfly<true>(
            k,
            [&](int p, T &re, T &im) __attribute__((always_inline)) {
                re = load_lanes<T>(x + b + p * m);
                im = load_lanes<T>(y + b + p * m);
            },
            [&](int p, T re, T im) __attribute__((always_inline)) {
                store_lanes(x + b + p * m, re);
                store_lanes(y + b + p * m, im);
            },
            c, s);
    }
}

// Spans (in doubles) whose multiples put all r points of a butterfly, in
// both arrays, into one set of a 4 KB-periodic first-level cache.
inline constexpr std::size_t kStageSpan = 512;

// Copies cnt doubles; the full run of a tile has a constant length.
template <int Full>
ZOR_FFT_INLINE void copy_run(double *dst, const double *src, std::size_t cnt) {
    if (cnt == static_cast<std::size_t>(Full))
        std::memcpy(dst, src, Full * sizeof(double));
    else
        std::memcpy(dst, src, cnt * sizeof(double));
}

// Term indices j0 .. j0 + groups W - 1 of every block, groups of W lanes,
// through a local tile: the runs of all r points of both arrays are copied
// in, the butterflies work on the tile, and the runs are copied back in the
// reverse order. With spans that are multiples of kStageSpan the points'
// lines share one cache set and would evict each other between neighbouring
// butterflies; the tile reads and writes each line once. Tile group u takes
// the lane twiddles (cw, sw)[g] of g = u, or g = groups - 1 - u when
// reversed (the mirrors of a run, whose order runs the other way).
template <int W, int kRun, class K, class T>
ZOR_FFT_INLINE void complex_indices_staged(const K &k, double *x, double *y, std::size_t n, std::size_t m,
                                           std::size_t j0, int groups, const T (*cw)[kBound<K>],
                                           const T (*sw)[kBound<K>], bool reversed) {
    constexpr int R = kBound<K>;
    constexpr int TJ = kRun * W;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    const std::size_t cnt = static_cast<std::size_t>(groups) * W;
    alignas(64) double tx[R][TJ], ty[R][TJ];
    for (std::size_t b = j0; b < n; b += L) {
        ZOR_FFT_UNROLL
        for (int p = 0; p < r; ++p) {
            copy_run<TJ>(tx[p], x + b + p * m, cnt);
            copy_run<TJ>(ty[p], y + b + p * m, cnt);
        }
        for (int u = 0; u < groups; ++u) {
            const int o = u * W;
            const int g = reversed ? groups - 1 - u : u;
            complex_butterfly<true>(
                k,
                [&](int p, T &re, T &im) __attribute__((always_inline)) {
                    re = load_lanes<T>(&tx[p][o]);
                    im = load_lanes<T>(&ty[p][o]);
                },
                [&](int p, T re, T im) __attribute__((always_inline)) {
                    store_lanes(&tx[p][o], re);
                    store_lanes(&ty[p][o], im);
                },
                cw[g], sw[g]);
        }
        ZOR_FFT_UNROLL
        for (int p = r - 1; p >= 0; --p) {
            copy_run<TJ>(y + b + p * m, ty[p], cnt);
            copy_run<TJ>(x + b + p * m, tx[p], cnt);
        }
    }
}

// Short spans: a pass of span m <= kTileSpan<W> whose block length L = r m
// is a multiple of W runs W blocks at a time through a local tile. The W
// blocks are loaded whole (L / W vectors each) and transposed in registers
// so that tile row t holds position t of the W blocks; the butterflies of
// every term index j then run on rows p m + j, lanes over the blocks with
// the twiddles of j on every lane, and the tile goes back transposed. This
// replaces the strided gathers of complex_blocks, which short spans would
// otherwise use for every term index. The twiddles of all indices are
// formed first, as the other paths form them: cos and sin of index
// j <= m / 2 with the kernel's powers, those of m - j by the kernel's mirror
// rule from j; index 0 has none.
template <int W>
inline constexpr std::size_t kTileSpan = 4 * static_cast<std::size_t>(W);

template <int W, class K>
inline constexpr bool kTileKernel = W > 1 && K::kRadix > 0 && K::kRadix <= 8;

template <int W, class K>
ZOR_FFT_INLINE bool short_span_fits(const K &k, std::size_t n, std::size_t m) {
    const std::size_t L = static_cast<std::size_t>(k.radix()) * m;
    return m <= kTileSpan<W> && L % W == 0 && n / L >= static_cast<std::size_t>(W);
}

template <int W, class K>
void complex_pass_short(const K &k, double *x, double *y, std::size_t n, std::size_t m) {
    using T = typename LaneType<W>::type;
    constexpr int R = K::kRadix;
    constexpr std::size_t kMaxL = static_cast<std::size_t>(R) * kTileSpan<W>;
    const std::size_t L = static_cast<std::size_t>(R) * m;
    const std::size_t nb = n / L;
    const std::size_t vecs = L / W;  // vectors per block and array

    double c1[kTileSpan<W>][R], s1[kTileSpan<W>][R];
    for (std::size_t j = 1; 2 * j <= m; ++j) {
        const double theta = (static_cast<double>(j) * kTwoPi) / static_cast<double>(L);
        c1[j][1] = std::cos(theta);
        s1[j][1] = std::sin(theta);
        k.powers(c1[j], s1[j]);
        if (2 * j < m) {
            for (int q = 1; q < R; ++q) {
                c1[m - j][q] = c1[j][q];
                s1[m - j][q] = s1[j][q];
            }
            k.mirror(c1[m - j], s1[m - j]);
        }
    }

    alignas(64) T tx[kMaxL], ty[kMaxL];
    std::size_t blk = 0;
    for (; blk + W <= nb; blk += W) {
        double *const px = x + blk * L, *const py = y + blk * L;
        // Vector v of block l holds positions v W .. v W + W - 1.
        for (std::size_t v = 0; v < vecs; ++v) {
            T *const rx = tx + v * W, *const ry = ty + v * W;
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) {
                rx[l] = load_lanes<T>(px + l * L + v * W);
                ry[l] = load_lanes<T>(py + l * L + v * W);
            }
            transpose_lanes(rx);
            transpose_lanes(ry);
        }
        for (std::size_t j = 0; j < m; ++j) {
            auto ld = [&](int p, T &re, T &im) __attribute__((always_inline)) {
                re = tx[p * m + j];
                im = ty[p * m + j];
            };
            auto st = [&](int p, T re, T im) __attribute__((always_inline)) {
                tx[p * m + j] = re;
                ty[p * m + j] = im;
            };
            if (j == 0) {
                complex_butterfly<false>(k, ld, st, static_cast<const T *>(nullptr),
                                         static_cast<const T *>(nullptr));
            } else {
                T c[R], s[R];
                ZOR_FFT_UNROLL
                for (int q = 1; q < R; ++q) {
                    c[q] = splat_lanes<T>(c1[j][q]);
                    s[q] = splat_lanes<T>(s1[j][q]);
                }
                complex_butterfly<true>(k, ld, st, c, s);
            }
        }
        for (std::size_t v = 0; v < vecs; ++v) {
            T *const rx = tx + v * W, *const ry = ty + v * W;
            transpose_lanes(rx);
            transpose_lanes(ry);
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) {
                store_lanes(px + l * L + v * W, rx[l]);
                store_lanes(py + l * L + v * W, ry[l]);
            }
        }
    }
    // The blocks left over, one at a time.
    for (; blk < nb; ++blk) {
        const std::size_t b0 = blk * L;
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t b = b0 + j;
            auto ld = [&](int p, double &re, double &im) __attribute__((always_inline)) {
                re = x[b + p * m];
                im = y[b + p * m];
            };
            auto st = [&](int p, double re, double im) __attribute__((always_inline)) {
                x[b + p * m] = re;
                y[b + p * m] = im;
            };
            if (j == 0)
                complex_butterfly<false>(k, ld, st, static_cast<const double *>(nullptr),
                                         static_cast<const double *>(nullptr));
            else
                complex_butterfly<true>(k, ld, st, c1[j], s1[j]);
        }
    }
}

// One pass of radix r with span m over x (real parts) and y (imaginary
// parts) of length n: for every block start b = j, j + L, ... (L = r m) the
// r points b + p m are transformed, outputs q >= 1 multiplied by
// exp(-2 pi i j q / L), and output q stored at sub-block order(q).
// Twiddles of index j come from cos and sin of j 2 pi / L and the kernel's
// powers; those of the mirror index m - j from the kernel's mirror rule.
template <int W, class K>
void complex_pass(const K &k, double *x, double *y, std::size_t n, std::size_t m) {
    constexpr int R = kBound<K>;
    const std::size_t L = static_cast<std::size_t>(k.radix()) * m;
    auto twiddles = [&](std::size_t j, double *c, double *s) __attribute__((always_inline)) {
        const double theta = (static_cast<double>(j) * kTwoPi) / static_cast<double>(L);
        c[1] = std::cos(theta);
        s[1] = std::sin(theta);
        k.powers(c, s);
    };

    if constexpr (kTileKernel<W, K>) {
        if (short_span_fits<W>(k, n, m)) {
            complex_pass_short<W>(k, x, y, n, m);
            return;
        }
    }
    complex_blocks<W, false>(k, x, y, n, m, 0, nullptr, nullptr);
    std::size_t j = 1;
    if constexpr (W > 1) {
        // Groups of W indices whose mirrors form a group as well. Up to kRun
        // neighbouring groups run before their mirrors, so that with long
        // power-of-two strides each cache line is used by all its indices
        // before the mirrors' lines displace it.
        // The cosine and sine of each index come from the run-time library
        // one index at a time; the kernel's powers and mirror rule then run
        // on all W lanes at once, each lane by the operations of one index.
        using T = typename LaneType<W>::type;
        constexpr int kRun = 4;
        const bool staged = m % kStageSpan == 0;
        T cw[kRun][R], sw[kRun][R];
        T cm[kRun][R], sm[kRun][R];
        while (2 * (j + W - 1) < m) {
            int groups = 0;
            for (; groups < kRun && 2 * (j + groups * W + W - 1) < m; ++groups) {
                const std::size_t a = j + static_cast<std::size_t>(groups) * W;
                T c1, s1;
                ZOR_FFT_UNROLL
                for (int l = 0; l < W; ++l) {
                    const double theta = (static_cast<double>(a + l) * kTwoPi) / static_cast<double>(L);
                    c1[l] = std::cos(theta);
                    s1[l] = std::sin(theta);
                }
                cw[groups][1] = c1;
                sw[groups][1] = s1;
                k.powers(cw[groups], sw[groups]);
                if (!staged) complex_indices<W>(k, x, y, n, m, a, cw[groups], sw[groups]);
            }
            if (staged) complex_indices_staged<W, kRun>(k, x, y, n, m, j, groups, cw, sw, false);
            for (int g = 0; g < groups; ++g) {
                // Mirrors m - a - W + 1 .. m - a: lane l is the mirror of
                // index a + W - 1 - l.
                const std::size_t a = j + static_cast<std::size_t>(g) * W;
                for (int q = 1; q < k.radix(); ++q) {
                    cm[g][q] = reverse_lanes(cw[g][q]);
                    sm[g][q] = reverse_lanes(sw[g][q]);
                }
                k.mirror(cm[g], sm[g]);
                if (!staged) complex_indices<W>(k, x, y, n, m, m - a - W + 1, cm[g], sm[g]);
            }
            if (staged) {
                // The mirrors of the run form one run as well, from
                // m - j - groups W + 1 up to m - j.
                const std::size_t cnt = static_cast<std::size_t>(groups) * W;
                complex_indices_staged<W, kRun>(k, x, y, n, m, m - j - cnt + 1, groups, cm, sm, true);
            }
            j += static_cast<std::size_t>(groups) * W;
        }
    }
    for (; 2 * j <= m; ++j) {
        double c[R], s[R];
        twiddles(j, c, s);
        complex_blocks<W, true>(k, x, y, n, m, j, c, s);
        if (2 * j < m) {
            k.mirror(c, s);
            complex_blocks<W, true>(k, x, y, n, m, m - j, c, s);
        }
    }
}

// ------------------------------------------- two radix-8 passes in one sweep
// A pass of radix 8 with span 8 m2 followed by one of radix 8 with span m2
// touches, for each index j0 < m2 of the second and each block B of the
// first (length 64 m2), the same 64 points B + j0 + m2 t (t = 0..63): the
// butterflies of the first pass for the indices j0 + m2 a (a = 0..7) take
// the points t = a + 8 p, those of the second pass in sub-block s the points
// t = 8 s + p. Both passes run on those points in turn while they are held
// locally, so the arrays are read and written once for the two passes. The
// lanes run over W indices j0; every butterfly and every twiddle product is
// the one of the two passes apart, with the twiddles of each index formed
// as those passes form them (index j <= m / 2 directly from its cosine and
// sine and the kernel's powers, m - j from j by the kernel's mirror rule;
// index 0 none), so the bits do not change.

// Lane 0 from a, the others from b.
template <class T>
ZOR_FFT_INLINE T first_lane_from(T a, T b) {
    if constexpr (kLanes<T> == 2) {
        return __builtin_shufflevector(a, b, 0, 3);
    } else if constexpr (kLanes<T> == 4) {
        return __builtin_shufflevector(a, b, 0, 5, 6, 7);
    } else {
        return __builtin_shufflevector(a, b, 0, 9, 10, 11, 12, 13, 14, 15);
    }
}

// Whether the pair of radix-8 passes with second span m2 runs fused in an
// array of length n: whole lane groups on both sides of m2 / 2, and at
// least one group besides the 2 W indices around m2 / 2 and index 0. Those
// two groups cost more (lane 0 of one formed alone, its lanes stored one
// by one), so with only four groups (m2 = 4 W) the pair runs fused only
// over W blocks or more. At n = 1024 on four lanes (m2 = 16, one block)
// the fused pair measured 15 % slower than the two passes apart.
template <int W>
ZOR_FFT_INLINE bool eights_fit(std::size_t n, std::size_t m2) {
    constexpr std::size_t w = static_cast<std::size_t>(W);
    if (W == 1 || m2 % (2 * w) != 0 || m2 < 4 * w) return false;
    return m2 >= 8 * w || n / (64 * m2) >= w;
}

// Twiddles of W neighbouring indices j0 .. j0 + W - 1 for a radix-8 pass of
// block length L, all formed directly.
template <class T>
ZOR_FFT_INLINE void eights_direct(const Kernel8 &k, std::size_t j0, std::size_t L, T *c, T *s) {
    T cv, sv;
    ZOR_FFT_UNROLL
    for (int l = 0; l < kLanes<T>; ++l) {
        const double theta = (static_cast<double>(j0 + l) * kTwoPi) / static_cast<double>(L);
        cv[l] = std::cos(theta);
        sv[l] = std::sin(theta);
    }
    c[1] = cv;
    s[1] = sv;
    k.powers(c, s);
}
// The twiddles of the mirror indices of (c, s) with the lanes reversed.
template <class T>
ZOR_FFT_INLINE void eights_mirror(const Kernel8 &k, const T *c, const T *s, T *cm, T *sm) {
    ZOR_FFT_UNROLL
    for (int q = 1; q < 8; ++q) {
        cm[q] = reverse_lanes(c[q]);
        sm[q] = reverse_lanes(s[q]);
    }
    k.mirror(cm, sm);
}

// The 64 points of one lane group in one block: ld(t, re, im) and
// st(t, re, im) reach point t; (c1, s1)[a] the twiddles of the first pass's
// index j0 + m2 a, (c2, s2) those of the second pass's index j0. With zero
// set, lane 0 is index j0 = 0, whose outputs of the second pass and of the
// first pass's index 0 take no twiddle.
template <class T, class Ld, class St>
ZOR_FFT_INLINE void eights_block(const Kernel8 &k, Ld &&ld, St &&st, const T (*c1)[8], const T (*s1)[8],
                                 const T *c2, const T *s2, bool zero) {
    T zr[64], zi[64];
    ZOR_FFT_UNROLL
    for (int a = 0; a < 8; ++a) {
        T ar[8], ai[8], br[8], bi[8];
        ZOR_FFT_UNROLL
        for (int p = 0; p < 8; ++p) ld(a + 8 * p, ar[p], ai[p]);
        k(ar, ai, br, bi);
        zr[a] = br[0];
        zi[a] = bi[0];
        ZOR_FFT_UNROLL
        for (int q = 1; q < 8; ++q) {
            T nr = br[q] * c1[a][q] + bi[q] * s1[a][q];
            T ni = bi[q] * c1[a][q] - br[q] * s1[a][q];
            if (a == 0 && zero) {
                nr = first_lane_from(br[q], nr);
                ni = first_lane_from(bi[q], ni);
            }
            zr[a + 8 * Kernel8::order(q)] = nr;
            zi[a + 8 * Kernel8::order(q)] = ni;
        }
    }
    ZOR_FFT_UNROLL
    for (int sb = 0; sb < 8; ++sb) {
        T ar[8], ai[8], br[8], bi[8];
        ZOR_FFT_UNROLL
        for (int p = 0; p < 8; ++p) {
            ar[p] = zr[8 * sb + p];
            ai[p] = zi[8 * sb + p];
        }
        k(ar, ai, br, bi);
        st(8 * sb, br[0], bi[0]);
        ZOR_FFT_UNROLL
        for (int q = 1; q < 8; ++q) {
            T nr = br[q] * c2[q] + bi[q] * s2[q];
            T ni = bi[q] * c2[q] - br[q] * s2[q];
            if (zero) {
                nr = first_lane_from(br[q], nr);
                ni = first_lane_from(bi[q], ni);
            }
            st(8 * sb + Kernel8::order(q), nr, ni);
        }
    }
}

// The lane group of indices j0 .. j0 + W - 1 (Contig), or of the indices
// 0, j0 + 1, .. j0 + W - 1 (lane 0 index 0), over every block of length
// L1 = 64 m2.
template <bool Contig, class T>
ZOR_FFT_INLINE void eights_group(const Kernel8 &k, double *x, double *y, std::size_t n, std::size_t m2,
                                 std::size_t j0, const T (*c1)[8], const T (*s1)[8], const T *c2, const T *s2) {
    constexpr int W = kLanes<T>;
    const std::size_t L1 = 64 * m2;
    for (std::size_t b = 0; b < n; b += L1) {
        double *const px = x + b, *const py = y + b;
        double *const qx = px + j0, *const qy = py + j0;
        if constexpr (Contig) {
            eights_block(
                k,
                [&](int t, T &re, T &im) __attribute__((always_inline)) {
                    re = load_lanes<T>(qx + t * m2);
                    im = load_lanes<T>(qy + t * m2);
                },
                [&](int t, T re, T im) __attribute__((always_inline)) {
                    store_lanes(qx + t * m2, re);
                    store_lanes(qy + t * m2, im);
                },
                c1, s1, c2, s2, false);
        } else {
            // Lane 0 comes from index 0; position j0 belongs to another
            // group, so the lanes go back one by one.
            eights_block(
                k,
                [&](int t, T &re, T &im) __attribute__((always_inline)) {
                    re = first_lane_from(splat_lanes<T>(px[t * m2]), load_lanes<T>(qx + t * m2));
                    im = first_lane_from(splat_lanes<T>(py[t * m2]), load_lanes<T>(qy + t * m2));
                },
                [&](int t, T re, T im) __attribute__((always_inline)) {
                    px[t * m2] = re[0];
                    py[t * m2] = im[0];
                    ZOR_FFT_UNROLL
                    for (int l = 1; l < W; ++l) {
                        qx[t * m2 + l] = re[l];
                        qy[t * m2 + l] = im[l];
                    }
                },
                c1, s1, c2, s2, true);
        }
    }
}

// The pass of radix 8 with span 8 m2 and the next one, of radix 8 with span
// m2, fused (eights_fit<W>(n, m2) holds). Index groups of W from j0 = 1
// below m2 / 2 run with their mirror groups above it. The 2 W indices left
// form two more groups: A = h - W + 1 .. h (h = m2 / 2) and B = 0 and
// h + 1 .. h + W - 1. The mirrors of A's indices are h .. h + W - 1, of
// which h is A's own and the others B's, so the cosines and sines of B's
// lanes 1.. come from the run-time library beside A's and its lane 0 forms
// its own.
template <int W>
void complex_pass_eights(double *x, double *y, std::size_t n, std::size_t m2) {
    using T = typename LaneType<W>::type;
    const Kernel8 k;
    const std::size_t m1 = 8 * m2, L1 = 8 * m1, L2 = m1, h = m2 / 2;
    T c1g[8][8], s1g[8][8], c1p[8][8], s1p[8][8], c2g[8], s2g[8], c2p[8], s2p[8];
    std::size_t j0 = 1;
    for (; j0 + W - 1 < h; j0 += W) {
        const std::size_t jp = m2 - j0 - W + 1;  // the mirror group
        ZOR_FFT_UNROLL
        for (int a = 0; a < 4; ++a) {
            eights_direct(k, j0 + a * m2, L1, c1g[a], s1g[a]);
            eights_direct(k, jp + a * m2, L1, c1p[a], s1p[a]);
        }
        // Index j0 + l + m2 a (a >= 4) is the mirror of jp + W - 1 - l + m2 (7 - a).
        ZOR_FFT_UNROLL
        for (int a = 4; a < 8; ++a) {
            eights_mirror(k, c1p[7 - a], s1p[7 - a], c1g[a], s1g[a]);
            eights_mirror(k, c1g[7 - a], s1g[7 - a], c1p[a], s1p[a]);
        }
        eights_direct(k, j0, L2, c2g, s2g);
        eights_mirror(k, c2g, s2g, c2p, s2p);
        eights_group<true>(k, x, y, n, m2, j0, c1g, s1g, c2g, s2g);
        eights_group<true>(k, x, y, n, m2, jp, c1p, s1p, c2p, s2p);
    }
    // Groups A (in c1g, ...) and B (in c1p, ...); V holds the twiddles of
    // h .. h + W - 1 for a < 4 (all directly formed).
    const std::size_t ja = h - W + 1;
    T c1v[4][8], s1v[4][8];
    ZOR_FFT_UNROLL
    for (int a = 0; a < 4; ++a) {
        eights_direct(k, ja + a * m2, L1, c1g[a], s1g[a]);
        T cv = c1g[a][1], sv = s1g[a][1];
        cv = first_lane_from(reverse_lanes(cv), cv);  // lane 0: index h + a m2, A's last
        sv = first_lane_from(reverse_lanes(sv), sv);
        for (int l = 1; l < W; ++l) {
            const double theta = (static_cast<double>(h + l + a * m2) * kTwoPi) / static_cast<double>(L1);
            cv[l] = std::cos(theta);
            sv[l] = std::sin(theta);
        }
        c1v[a][1] = cv;
        s1v[a][1] = sv;
        k.powers(c1v[a], s1v[a]);
        ZOR_FFT_UNROLL
        for (int q = 1; q < 8; ++q) {
            c1p[a][q] = c1v[a][q];
            s1p[a][q] = s1v[a][q];
        }
    }
    // A's lane l (a >= 4) mirrors V's lane W - 1 - l at 7 - a; B's lane
    // l >= 1 mirrors A's lane W - 1 - l at 7 - a.
    ZOR_FFT_UNROLL
    for (int a = 4; a < 8; ++a) {
        eights_mirror(k, c1v[7 - a], s1v[7 - a], c1g[a], s1g[a]);
        eights_mirror(k, c1g[7 - a], s1g[7 - a], c1p[a], s1p[a]);
    }
    // B's lane 0: index a m2, directly for a <= 4 (m1 / 2 at a = 4), the
    // mirror of (8 - a) m2 above; none at a = 0.
    double zc[8][8], zs[8][8];
    for (int q = 1; q < 8; ++q) {
        zc[0][q] = 1.0;
        zs[0][q] = 0.0;
    }
    for (int a = 1; a <= 4; ++a) {
        const double theta = (static_cast<double>(a * m2) * kTwoPi) / static_cast<double>(L1);
        zc[a][1] = std::cos(theta);
        zs[a][1] = std::sin(theta);
        k.powers(zc[a], zs[a]);
    }
    for (int a = 5; a < 8; ++a) {
        for (int q = 1; q < 8; ++q) {
            zc[a][q] = zc[8 - a][q];
            zs[a][q] = zs[8 - a][q];
        }
        k.mirror(zc[a], zs[a]);
    }
    for (int a = 0; a < 8; ++a)
        for (int q = 1; q < 8; ++q) {
            c1p[a][q] = first_lane_from(splat_lanes<T>(zc[a][q]), c1p[a][q]);
            s1p[a][q] = first_lane_from(splat_lanes<T>(zs[a][q]), s1p[a][q]);
        }
    // Second pass: A's indices are all at most h; B's lane l >= 1 mirrors
    // A's lane W - 1 - l; index 0 takes none.
    eights_direct(k, ja, L2, c2g, s2g);
    eights_mirror(k, c2g, s2g, c2p, s2p);
    for (int q = 1; q < 8; ++q) {
        c2p[q] = first_lane_from(splat_lanes<T>(1.0), c2p[q]);
        s2p[q] = first_lane_from(splat_lanes<T>(0.0), s2p[q]);
    }
    eights_group<true>(k, x, y, n, m2, ja, c1g, s1g, c2g, s2g);
    eights_group<false>(k, x, y, n, m2, h, c1p, s1p, c2p, s2p);
}

// ------------------------------------------------ last complex pass, scaled
// The scale of the complex transform applied to the outputs of its last
// pass as they are stored, instead of in a sweep of its own after the
// digit reversal: the last pass (span 1) has no twiddles and the reversal
// only moves values, so every output meets the same one operation on the
// same value. Division by s, or multiplication by 1/s when s is a power of
// two (its reciprocal is exact, so x / s and x * (1 / s) are the same
// correctly rounded number).
struct ScaleByProduct {
    double inv;
    template <class T>
    ZOR_FFT_INLINE T operator()(T v) const {
        return v * inv;
    }
};
struct ScaleByQuotient {
    double s;
    template <class T>
    ZOR_FFT_INLINE T operator()(T v) const {
        return v / s;
    }
};

// The pass of radix r with span 1 (blocks of r consecutive points) with its
// outputs scaled by sc. When r is a multiple of W, W blocks are W r
// contiguous doubles per array: they are loaded whole and transposed in
// registers into the lanes over blocks, and the outputs go back the same
// way; otherwise the lanes gather with stride r.
template <int W, class K, class Sc>
void complex_last_pass(const K &k, double *x, double *y, std::size_t n, const Sc &sc) {
    using T = typename LaneType<W>::type;
    constexpr int R = kBound<K>;
    const std::size_t r = static_cast<std::size_t>(k.radix());
    const std::size_t nb = n / r;
    std::size_t blk = 0;
    if constexpr (W > 1) {
        if constexpr (K::kRadix > 0 && K::kRadix % W == 0) {
            constexpr int G = K::kRadix / W;
            for (; blk + W <= nb; blk += W) {
                double *const px = x + blk * R, *const py = y + blk * R;
                T ar[R], ai[R], br[R], bi[R];
                // Vector l G + g holds points g W .. g W + W - 1 of block l.
                ZOR_FFT_UNROLL
                for (int g = 0; g < G; ++g) {
                    T tx[W], ty[W];
                    ZOR_FFT_UNROLL
                    for (int l = 0; l < W; ++l) {
                        tx[l] = load_lanes<T>(px + (l * G + g) * W);
                        ty[l] = load_lanes<T>(py + (l * G + g) * W);
                    }
                    transpose_lanes(tx);
                    transpose_lanes(ty);
                    ZOR_FFT_UNROLL
                    for (int u = 0; u < W; ++u) {
                        ar[g * W + u] = tx[u];
                        ai[g * W + u] = ty[u];
                    }
                }
                k(ar, ai, br, bi);
                T ox[R], oy[R];
                ZOR_FFT_UNROLL
                for (int q = 0; q < R; ++q) {
                    ox[K::order(q)] = sc(br[q]);
                    oy[K::order(q)] = sc(bi[q]);
                }
                ZOR_FFT_UNROLL
                for (int g = 0; g < G; ++g) {
                    T tx[W], ty[W];
                    ZOR_FFT_UNROLL
                    for (int u = 0; u < W; ++u) {
                        tx[u] = ox[g * W + u];
                        ty[u] = oy[g * W + u];
                    }
                    transpose_lanes(tx);
                    transpose_lanes(ty);
                    ZOR_FFT_UNROLL
                    for (int l = 0; l < W; ++l) {
                        store_lanes(px + (l * G + g) * W, tx[l]);
                        store_lanes(py + (l * G + g) * W, ty[l]);
                    }
                }
            }
        } else if constexpr (K::kRadix == 2) {
            // A vector holds W / 2 neighbouring pairs (a, b): with its pairs
            // swapped, (a + b, a - b) come from one sum, one difference and
            // one blend, each element by the kernel's own operation.
            for (; blk + W <= nb; blk += W) {
                double *const px = x + blk * 2, *const py = y + blk * 2;
                ZOR_FFT_UNROLL
                for (int h = 0; h < 2; ++h) {
                    const T vx = load_lanes<T>(px + h * W), vy = load_lanes<T>(py + h * W);
                    const T sx = swap_pairs(vx), sy = swap_pairs(vy);
                    store_lanes(px + h * W, sc(blend_pairs(vx + sx, sx - vx)));
                    store_lanes(py + h * W, sc(blend_pairs(vy + sy, sy - vy)));
                }
            }
        } else {
            for (; blk + W <= nb; blk += W) {
                const std::size_t b = blk * r;
                complex_butterfly<false>(
                    k,
                    [&](int p, T &re, T &im) __attribute__((always_inline)) {
                        re = gather_lanes<T>(x + b + p, r);
                        im = gather_lanes<T>(y + b + p, r);
                    },
                    [&](int p, T re, T im) __attribute__((always_inline)) {
                        scatter_lanes(x + b + p, r, sc(re));
                        scatter_lanes(y + b + p, r, sc(im));
                    },
                    static_cast<const T *>(nullptr), static_cast<const T *>(nullptr));
            }
        }
    }
    for (; blk < nb; ++blk) {
        const std::size_t b = blk * r;
        complex_butterfly<false>(
            k,
            [&](int p, double &re, double &im) __attribute__((always_inline)) {
                re = x[b + p];
                im = y[b + p];
            },
            [&](int p, double re, double im) __attribute__((always_inline)) {
                x[b + p] = sc(re);
                y[b + p] = sc(im);
            },
            static_cast<const double *>(nullptr), static_cast<const double *>(nullptr));
    }
}

// ------------------------------------------- the last passes in one tile
// When every pass from one of short span on (span m <= kTileSpan<W>, radices
// of written kernels) works within the blocks of that first pass, all of
// them run on one tile per W blocks: loaded and transposed once, every pass
// on the tile rows, transposed back and stored once, instead of one sweep
// over the arrays per pass. Each pass forms its twiddles as
// complex_pass_short does; the outputs of the last pass (span 1) are scaled
// by sc as they are stored.
inline constexpr int kTilePasses = 8;

struct ScaleNone {
    template <class T>
    ZOR_FFT_INLINE T operator()(T v) const {
        return v;
    }
};

// The twiddles of every term index of a pass of span m (m <= kTileSpan<W>).
template <class K>
ZOR_FFT_INLINE void tile_twiddles(const K &k, std::size_t m, double (*c1)[8], double (*s1)[8]) {
    const std::size_t L = static_cast<std::size_t>(K::kRadix) * m;
    for (std::size_t j = 1; 2 * j <= m; ++j) {
        const double theta = (static_cast<double>(j) * kTwoPi) / static_cast<double>(L);
        c1[j][1] = std::cos(theta);
        s1[j][1] = std::sin(theta);
        k.powers(c1[j], s1[j]);
        if (2 * j < m) {
            for (int q = 1; q < K::kRadix; ++q) {
                c1[m - j][q] = c1[j][q];
                s1[m - j][q] = s1[j][q];
            }
            k.mirror(c1[m - j], s1[m - j]);
        }
    }
}

// One pass of radix K::kRadix and span m over the sub-blocks of one tile
// block of L positions; ld and st reach position t of the tile (or of the
// arrays), T the lane type (double for one block).
template <class T, class K, class Sc, class Ld, class St>
ZOR_FFT_INLINE void tile_pass(const K &k, std::size_t L, std::size_t m, const double (*c1)[8], const double (*s1)[8],
                              const Sc &sc, Ld &&ld, St &&st) {
    constexpr int R = K::kRadix;
    const std::size_t Lp = static_cast<std::size_t>(R) * m;
    for (std::size_t b = 0; b < L; b += Lp) {
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t o = b + j;
            auto load = [&](int p, T &re, T &im) __attribute__((always_inline)) { ld(o + p * m, re, im); };
            auto store = [&](int p, T re, T im) __attribute__((always_inline)) { st(o + p * m, sc(re), sc(im)); };
            if (j == 0) {
                complex_butterfly<false>(k, load, store, static_cast<const T *>(nullptr),
                                         static_cast<const T *>(nullptr));
            } else {
                T c[R], s[R];
                ZOR_FFT_UNROLL
                for (int q = 1; q < R; ++q) {
                    c[q] = splat_lanes<T>(c1[j][q]);
                    s[q] = splat_lanes<T>(s1[j][q]);
                }
                complex_butterfly<true>(k, load, store, c, s);
            }
        }
    }
}

// ------------------------------------ the passes 8, 8, 2 at the end on four lanes
// The last three passes 8 (span 16), 8 (span 2) and 2 (span 1), which the
// lengths 2^(3k + 1) end with, without a tile. The pass of span 16 runs
// with lanes over four neighbouring term indices straight on the arrays.
// The last two work inside blocks of 16 points, two blocks at a time: the
// halves of the two blocks' vectors are exchanged so that one vector holds
// point p of both blocks at both term indices (lanes: index 0 and 1 of the
// first block, then of the second), the radix-8 butterfly runs on those,
// index 1's lanes take its twiddles, and the radix-2 butterflies of the
// last pass are the neighbouring pairs of each vector. The outputs of the
// last pass are scaled by sc and the halves exchanged back.

// Whether the passes fac[0 .. count - 1], the first of span m, are these.
template <int W>
ZOR_FFT_INLINE bool eight_eight_two_fit(const Integer *fac, int count, std::size_t n, std::size_t m) {
    return W == 4 && count == 3 && fac[0] == 8 && fac[1] == 8 && fac[2] == 2 && m == 16 && n % 32 == 0;
}

// A pass of span m (a multiple of W, at most kTileSpan<W>) with lanes over
// W neighbouring term indices, their twiddles formed as complex_pass_short
// forms them; index 0 takes none.
template <int W, class K>
void complex_pass_lanes_short(const K &k, double *x, double *y, std::size_t n, std::size_t m) {
    using T = typename LaneType<W>::type;
    constexpr int R = K::kRadix;
    constexpr int G = static_cast<int>(kTileSpan<W>) / W;
    const std::size_t L = static_cast<std::size_t>(R) * m;
    const int groups = static_cast<int>(m / W);
    double c1[kTileSpan<W>][8], s1[kTileSpan<W>][8];
    tile_twiddles(k, m, c1, s1);
    for (int q = 1; q < R; ++q) {
        c1[0][q] = 1.0;
        s1[0][q] = 0.0;
    }
    T c[G][R], s[G][R];
    for (int g = 0; g < groups; ++g)
        for (int q = 1; q < R; ++q)
            for (int l = 0; l < W; ++l) {
                c[g][q][l] = c1[g * W + l][q];
                s[g][q][l] = s1[g * W + l][q];
            }
    for (std::size_t b = 0; b < n; b += L) {
        for (int g = 0; g < groups; ++g) {
            double *const qx = x + b + g * W, *const qy = y + b + g * W;
            T ar[R], ai[R], br[R], bi[R];
            ZOR_FFT_UNROLL
            for (int p = 0; p < R; ++p) {
                ar[p] = load_lanes<T>(qx + p * m);
                ai[p] = load_lanes<T>(qy + p * m);
            }
            k(ar, ai, br, bi);
            store_lanes(qx + K::order(0) * m, br[0]);
            store_lanes(qy + K::order(0) * m, bi[0]);
            ZOR_FFT_UNROLL
            for (int q = 1; q < R; ++q) {
                T nr = br[q] * c[g][q] + bi[q] * s[g][q];
                T ni = bi[q] * c[g][q] - br[q] * s[g][q];
                if (g == 0) {
                    nr = first_lane_from(br[q], nr);
                    ni = first_lane_from(bi[q], ni);
                }
                store_lanes(qx + K::order(q) * m, nr);
                store_lanes(qy + K::order(q) * m, ni);
            }
        }
    }
}

// The passes 8 (span 2) and 2 (span 1) over blocks of 16 points, two blocks
// at a time (n a multiple of 32), on four lanes.
template <class Sc>
void complex_eight_two(double *x, double *y, std::size_t n, const Sc &sc) {
    using T = typename LaneType<4>::type;
    const Kernel8 k;
    // Twiddles of index 1 of the pass of span 2 (block length 16): formed
    // directly (1 <= 2 / 2), on lanes 1 and 3.
    double c1[8], s1[8];
    {
        const double theta = (1.0 * kTwoPi) / 16.0;
        c1[1] = std::cos(theta);
        s1[1] = std::sin(theta);
        k.powers(c1, s1);
    }
    T c[8], s[8];
    for (int q = 1; q < 8; ++q) {
        c[q] = T{1.0, c1[q], 1.0, c1[q]};
        s[q] = T{0.0, s1[q], 0.0, s1[q]};
    }
    for (std::size_t b = 0; b < n; b += 32) {
        double *const px = x + b, *const py = y + b;
        T ar[8], ai[8], br[8], bi[8];
        ZOR_FFT_UNROLL
        for (int v = 0; v < 4; ++v) {
            const T x0 = load_lanes<T>(px + 4 * v), x1 = load_lanes<T>(px + 16 + 4 * v);
            const T y0 = load_lanes<T>(py + 4 * v), y1 = load_lanes<T>(py + 16 + 4 * v);
            ar[2 * v] = __builtin_shufflevector(x0, x1, 0, 1, 4, 5);
            ar[2 * v + 1] = __builtin_shufflevector(x0, x1, 2, 3, 6, 7);
            ai[2 * v] = __builtin_shufflevector(y0, y1, 0, 1, 4, 5);
            ai[2 * v + 1] = __builtin_shufflevector(y0, y1, 2, 3, 6, 7);
        }
        k(ar, ai, br, bi);
        T ox[8], oy[8];
        ox[Kernel8::order(0)] = br[0];
        oy[Kernel8::order(0)] = bi[0];
        ZOR_FFT_UNROLL
        for (int q = 1; q < 8; ++q) {
            const T nr = br[q] * c[q] + bi[q] * s[q];
            const T ni = bi[q] * c[q] - br[q] * s[q];
            // Index 0 (lanes 0 and 2) takes no twiddle.
            ox[Kernel8::order(q)] = blend_pairs(br[q], nr);
            oy[Kernel8::order(q)] = blend_pairs(bi[q], ni);
        }
        // The radix-2 pass: (a + b, a - b) of each neighbouring pair.
        ZOR_FFT_UNROLL
        for (int o = 0; o < 8; ++o) {
            const T sx = swap_pairs(ox[o]), sy = swap_pairs(oy[o]);
            ox[o] = sc(blend_pairs(ox[o] + sx, sx - ox[o]));
            oy[o] = sc(blend_pairs(oy[o] + sy, sy - oy[o]));
        }
        ZOR_FFT_UNROLL
        for (int v = 0; v < 4; ++v) {
            store_lanes(px + 4 * v, __builtin_shufflevector(ox[2 * v], ox[2 * v + 1], 0, 1, 4, 5));
            store_lanes(px + 16 + 4 * v, __builtin_shufflevector(ox[2 * v], ox[2 * v + 1], 2, 3, 6, 7));
            store_lanes(py + 4 * v, __builtin_shufflevector(oy[2 * v], oy[2 * v + 1], 0, 1, 4, 5));
            store_lanes(py + 16 + 4 * v, __builtin_shufflevector(oy[2 * v], oy[2 * v + 1], 2, 3, 6, 7));
        }
    }
}

// ---------------------------------------------------------- real DIT pass
// Group t = 0 of the real pass for the blocks B, B + L, ... (W lanes, or
// one block when T is double): the terms are real.
template <class T, class K, class Sc>
ZOR_FFT_INLINE void real_first(const K &k, double *x, std::size_t B, std::size_t L, std::size_t m,
                               const std::size_t *off, const Sc &sc) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    T ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int i = 0; i < r; ++i) {
        ar[i] = gather_lanes<T>(x + B + off[i], L);
        ai[i] = T{};
    }
    k(ar, ai, br, bi);
    scatter_lanes(x + B, L, sc(br[0]));
    ZOR_FFT_UNROLL
    for (int q = 1; 2 * q <= r; ++q) {
        scatter_lanes(x + B + q * m, L, sc(br[q]));
        if (2 * q < r) scatter_lanes(x + B + L - q * m, L, sc(bi[q]));
    }
}

// Group t = m/2 of the real pass for the blocks B, B + L, ...: real terms
// rotated by pi i / r.
template <class T, class K, class Sc>
ZOR_FFT_INLINE void real_middle(const K &k, double *x, std::size_t B, std::size_t L, std::size_t m,
                                const std::size_t *off, const double *hc, const double *hs, const Sc &sc) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t mid = m / 2;
    T ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int i = 0; i < r; ++i) {
        const T v = gather_lanes<T>(x + B + off[i] + mid, L);
        ar[i] = v * hc[i];
        ai[i] = -(v * hs[i]);
    }
    k(ar, ai, br, bi);
    ZOR_FFT_UNROLL
    for (int q = 0; 2 * q + 1 <= r; ++q) {
        scatter_lanes(x + B + q * m + mid, L, sc(br[q]));  // for 2q + 1 = r the real middle term X(L/2)
        if (2 * q + 1 < r) scatter_lanes(x + B + L - q * m - mid, L, sc(bi[q]));
    }
}

// Group 0 < t < m/2 of the real pass: Ld(i, yr, yi) reads term t of the
// sub-transform entering with power i, St(K1, K2, a, b) stores a at the
// position pair's first member (B + q m + t side) and b at the second.
template <class K, class T, class Ld, class St>
ZOR_FFT_INLINE void real_butterfly(const K &k, Ld &&ld, St &&st, const T *c, const T *s) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const int half = (r + 1) / 2;  // outputs q m + t with q < half lie in the lower half
    T ar[R], ai[R], br[R], bi[R];
    ld(0, ar[0], ai[0]);
    ZOR_FFT_UNROLL
    for (int i = 1; i < r; ++i) {
        T yr, yi;
        ld(i, yr, yi);
        ar[i] = yr * c[i] + yi * s[i];
        ai[i] = yi * c[i] - yr * s[i];
    }
    k(ar, ai, br, bi);
    ZOR_FFT_UNROLL
    for (int q = 0; q < r; ++q) {
        if (q < half)
            st(q, br[q], bi[q]);
        else
            st(q, -bi[q], br[q]);
    }
}

// One pass of radix r with sub-length m over the real array x of length n.
// Every block of L = r m elements holds r Hermitian-stored transforms of
// length m (the one entering with power i read from sub-block order(i)); the
// pass leaves the Hermitian-stored transform of length L in the block,
// every value scaled by sc as it is stored.
template <int W, class K, class Sc = ScaleNone>
void real_pass(const K &k, double *x, std::size_t n, std::size_t m, const Sc &sc = Sc{}) {
    using T = typename LaneType<W>::type;
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    const std::size_t nb = n / L;
    std::size_t off[R];
    ZOR_FFT_UNROLL
    for (int i = 0; i < r; ++i) off[i] = static_cast<std::size_t>(K::order(i)) * m;

    // Runs group(T-tag, B) over all blocks, W at a time, then the rest on
    // narrower lanes (4, then 2) and one at a time.
    auto over_blocks = [&](auto group) __attribute__((always_inline)) {
        std::size_t blk = 0;
        if constexpr (W > 1)
            for (; blk + W <= nb; blk += W) group(T{}, blk * L);
        if constexpr (W > 4)
            for (; blk + 4 <= nb; blk += 4) group(typename LaneType<4>::type{}, blk * L);
        if constexpr (W > 2)
            for (; blk + 2 <= nb; blk += 2) group(typename LaneType<2>::type{}, blk * L);
        for (; blk < nb; ++blk) group(0.0, blk * L);
    };

    // t = 0: real terms.
    over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
        real_first<decltype(tag)>(k, x, B, L, m, off, sc);
    });

    // 0 < t < m/2. Term t of a block reads and writes only the positions
    // B + i m + t and B + i m + m - t, so terms and blocks are independent.
    // Twiddles of term t (or of the terms of the lanes of tv): angle
    // (t 2 pi) / L, its cosine and sine, then the kernel's powers.
    // When L is a power of two its reciprocal is exact, and multiplying by
    // it gives the same correctly rounded angle as the division (the angles
    // lie far above the subnormal range).
    const bool pow2 = (L & (L - 1)) == 0;
    const double inv = 1.0 / static_cast<double>(L);
    auto twiddles = [&](auto tv, auto *c, auto *s) __attribute__((always_inline)) {
        const auto a = tv * kTwoPi;
        const auto theta = pow2 ? a * inv : a / static_cast<double>(L);
        twiddle_sincos_uniform(theta, &c[1], &s[1]);
        k.powers(c, s);
    };
    // Lanes of V over neighbouring terms t, t + 1, ... of every block while
    // they fit below m/2; the second member of each position pair runs
    // downwards.
    std::size_t t = 1;
    auto neighbours = [&](auto tag) __attribute__((always_inline)) {
        using V = decltype(tag);
        constexpr int U = kLanes<V>;
        if (2 * (t + U - 1) >= m) return;
        V tv;  // t + l in lane l: whole numbers, so adding U stays exact
        ZOR_FFT_UNROLL
        for (int l = 0; l < U; ++l) tv[l] = static_cast<double>(t + l);
        for (; 2 * (t + U - 1) < m; t += U, tv = tv + static_cast<double>(U)) {
            V c[R], s[R];
            twiddles(tv, c, s);
            for (std::size_t B = 0; B < n; B += L) {
                const std::size_t lo = B + t, hi = B + m - t;
                real_butterfly(
                    k,
                    [&](int i, V &yr, V &yi) __attribute__((always_inline)) {
                        yr = load_lanes<V>(x + lo + off[i]);
                        yi = load_lanes_down<V>(x + hi + off[i]);
                    },
                    [&](int q, V a, V b) __attribute__((always_inline)) {
                        store_lanes(x + B + q * m + t, sc(a));
                        store_lanes_down(x + B + L - q * m - t, sc(b));
                    },
                    c, s);
            }
        }
    };
    if constexpr (W > 1) {
        neighbours(T{});
        // With fewer than W blocks the terms left over would run one block
        // at a time below: narrower lanes over neighbouring terms first.
        if (nb < static_cast<std::size_t>(W)) {
            if constexpr (W > 4) neighbours(typename LaneType<4>::type{});
            if constexpr (W > 2) neighbours(typename LaneType<2>::type{});
        }
    }
    for (; 2 * t < m; ++t) {
        double c1[R], s1[R];
        twiddles(static_cast<double>(t), c1, s1);
        T c[R], s[R];
        ZOR_FFT_UNROLL
        for (int q = 1; q < r; ++q) {
            c[q] = splat_lanes<T>(c1[q]);
            s[q] = splat_lanes<T>(s1[q]);
        }
        over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
            using V = decltype(tag);
            const V *cv, *sv;
            V cn[R], sn[R];
            if constexpr (std::is_same_v<V, double>) {
                cv = c1;
                sv = s1;
            } else if constexpr (std::is_same_v<V, T>) {
                cv = c;
                sv = s;
            } else {
                ZOR_FFT_UNROLL
                for (int q = 1; q < r; ++q) {
                    cn[q] = splat_lanes<V>(c1[q]);
                    sn[q] = splat_lanes<V>(s1[q]);
                }
                cv = cn;
                sv = sn;
            }
            const std::size_t lo = B + t, hi = B + m - t;
            real_butterfly(
                k,
                [&](int i, V &yr, V &yi) __attribute__((always_inline)) {
                    yr = gather_lanes<V>(x + lo + off[i], L);
                    yi = gather_lanes<V>(x + hi + off[i], L);
                },
                [&](int q, V a, V b) __attribute__((always_inline)) {
                    scatter_lanes(x + B + q * m + t, L, sc(a));
                    scatter_lanes(x + B + L - q * m - t, L, sc(b));
                },
                cv, sv);
        });
    }
    // t = m/2: real terms rotated by pi i / r.
    if (m % 2 == 0) {
        double hc[R], hs[R];
        half_step_rotations(r, hc, hs);
        over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
            real_middle<decltype(tag)>(k, x, B, L, m, off, hc, hs, sc);
        });
    }
}

// ----------------------------------------------------- Hermitian DIF pass
// One pass of radix f with sub-length m over x of length n: every block of
// L = f m elements holds a Hermitian-stored sequence Z; the pass leaves in
// sub-block s the Hermitian-stored sequence
// V(r)(k) = exp(-2 pi i r k / L) sum over q of Z(k + q m) exp(-2 pi i q r / f)
// of length m, with r = order(s).
template <class K>
void herm_pass(const K &k, double *x, std::size_t n, std::size_t m) {
    constexpr int R = K::kRadix > 0 ? K::kRadix : kMaxRadix;
    const int r = k.radix();
    const int half = (r + 1) / 2;
    const std::size_t L = static_cast<std::size_t>(r) * m;
    double ar[R], ai[R], br[R], bi[R], c[R], s[R];
    std::size_t off[R];
    for (int q = 0; q < r; ++q) off[q] = static_cast<std::size_t>(K::order(q)) * m;

    // k = 0: Z(q m) is a Hermitian sequence of length r; the outputs are real.
    for (std::size_t B = 0; B < n; B += L) {
        ar[0] = x[B];
        ai[0] = 0.0;
        for (int q = 1; q < r; ++q) {
            if (2 * q < r) {
                ar[q] = x[B + q * m];
                ai[q] = x[B + L - q * m];
            } else if (2 * q == r) {
                ar[q] = x[B + q * m];
                ai[q] = 0.0;
            } else {
                ar[q] = x[B + L - q * m];
                ai[q] = -x[B + q * m];
            }
        }
        k(ar, ai, br, bi);
        for (int q = 0; q < r; ++q) x[B + off[q]] = br[q];
    }
    // 0 < k < m/2.
    for (std::size_t t = 1; 2 * t < m; ++t) {
        const double theta = (static_cast<double>(t) * kTwoPi) / static_cast<double>(L);
        c[1] = std::cos(theta);
        s[1] = std::sin(theta);
        k.powers(c, s);
        for (std::size_t B = 0; B < n; B += L) {
            for (int q = 0; q < r; ++q) {
                const std::size_t K1 = B + q * m + t, K2 = B + L - q * m - t;
                if (q < half) {
                    ar[q] = x[K1];
                    ai[q] = x[K2];
                } else {
                    ar[q] = x[K2];
                    ai[q] = -x[K1];
                }
            }
            k(ar, ai, br, bi);
            x[B + off[0] + t] = br[0];
            x[B + off[0] + m - t] = bi[0];
            for (int q = 1; q < r; ++q) {
                x[B + off[q] + t] = br[q] * c[q] + bi[q] * s[q];
                x[B + off[q] + m - t] = bi[q] * c[q] - br[q] * s[q];
            }
        }
    }
    // k = m/2: the outputs are real after the rotation by pi q / f.
    if (m % 2 == 0) {
        double hc[R], hs[R];
        half_step_rotations(r, hc, hs);
        const std::size_t mid = m / 2;
        for (std::size_t B = 0; B < n; B += L) {
            for (int q = 0; q < r; ++q) {
                const std::size_t K1 = B + q * m + mid;
                if (2 * q + 1 < r) {
                    ar[q] = x[K1];
                    ai[q] = x[B + L - q * m - mid];
                } else if (2 * q + 1 == r) {
                    ar[q] = x[K1];
                    ai[q] = 0.0;
                } else {
                    ar[q] = x[B + L - q * m - mid];
                    ai[q] = -x[K1];
                }
            }
            k(ar, ai, br, bi);
            for (int q = 0; q < r; ++q) x[B + off[q] + mid] = br[q] * hc[q] + bi[q] * hs[q];
        }
    }
}


// Runs passes(tag, get, put) on each of the nb blocks of L0 = vecs W
// positions of x: W blocks at a time in tile, transposed so that lane l
// holds block l, then transposed back into x (through a copy, so that the
// tile is never written back to itself); the blocks left over one at a
// time on doubles.
template <int W, class T, class Passes>
inline __attribute__((always_inline)) void passes_on_block_tiles(double *x, std::size_t nb, std::size_t L0,
                                                                  std::size_t vecs, T *tile, Passes &&passes) {
    std::size_t blk = 0;
    for (; blk + W <= nb; blk += W) {
        double *const px = x + blk * L0;
        // Vector v of block l holds positions v W .. v W + W - 1.
        for (std::size_t v = 0; v < vecs; ++v) {
            T *const rows = tile + v * W;
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) rows[l] = load_lanes<T>(px + l * L0 + v * W);
            transpose_lanes(rows);
        }
        passes(
            T{}, [&](std::size_t p) __attribute__((always_inline)) { return tile[p]; },
            [&](std::size_t p, T v) __attribute__((always_inline)) { tile[p] = v; });
        for (std::size_t v = 0; v < vecs; ++v) {
            T rows[W];
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) rows[l] = tile[v * W + l];
            transpose_lanes(rows);
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) store_lanes(px + l * L0 + v * W, rows[l]);
        }
    }
    for (; blk < nb; ++blk) {
        double *const px = x + blk * L0;
        passes(
            0.0, [px](std::size_t p) __attribute__((always_inline)) { return px[p]; },
            [px](std::size_t p, double v) __attribute__((always_inline)) { px[p] = v; });
    }
}
}  // namespace zor::fft::single::ZOR_ISA_NS
