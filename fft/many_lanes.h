// Lanes of the transforms of many sequences: short vectors over the
// sequence index, the short transforms with fixed constants, and the
// transpositions between the caller's layout (sequence after sequence) and
// the interleaved layout of the passes (sequence index fastest).
//
// Every pass runs its innermost loop over V contiguous doubles. The loop body
// is written once for a generic value type T and run on short vectors of
// doubles for the bulk of the loop and on plain doubles for the rest; each
// lane does the same operations in the same order as the scalar code, so
// the results do not depend on where a value falls, on the vector width the
// processor offers, or on how the sequences are split into blocks.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "fft/many_common.h"
#include "fft/radix_dispatch.h"
#include "frame/simd.h"

// Every header included by a per-level file lives in that level's namespace
// (ZOR_ISA_NS, named by frame/isa_unit.h), so that the instantiations
// compiled for one target never stand in for those of another at link time.
// A test that compiles these headers for its own target names a namespace
// of its own.
#ifndef ZOR_ISA_NS
#error "fft/many_lanes.h is compiled once per level: include frame/isa_unit.h first"
#endif

namespace zor::fft::many::ZOR_ISA_NS {

using std::size_t;
using zor::fft::with_radix;

#define ZOR_MANY_INLINE [[gnu::always_inline]] inline
// Loop bodies written as lambdas are inlined too.
#define ZOR_MANY_BODY __attribute__((always_inline))

// Short vectors of W doubles (frame/simd.h); arithmetic lane by lane.
template <int W>
using Lanes = VecOf<W>;

template <class T>
ZOR_MANY_INLINE T load(const double *p) {
    if constexpr (sizeof(T) == sizeof(double)) {
        return *p;
    } else {
        T r;
        std::memcpy(&r, p, sizeof r);
        return r;
    }
}

template <class T>
ZOR_MANY_INLINE void store(double *p, T v) {
    if constexpr (sizeof(T) == sizeof(double)) {
        *p = v;
    } else {
        std::memcpy(p, &v, sizeof v);
    }
}

// Runs body(T{}, v) for v = 0..V-1: on vectors of W doubles where a whole
// vector fits, on doubles for the rest. Every lane does the operations of
// the scalar code in the same order, so the width never changes a result.
template <int W, class Body>
ZOR_MANY_INLINE void for_lanes(size_t V, Body &&body) {
    using Vec = typename Lanes<W>::type;
    size_t v = 0;
    for (; v + W <= V; v += W) body(Vec{}, v);
    for (; v < V; ++v) body(0.0, v);
}

// (re, im) * (c + i s), s being the negated sine held in the table.
template <class T>
ZOR_MANY_INLINE void rotate(T &re, T &im, double c, double s) {
    const T r = re * c - im * s;
    const T i = im * c + re * s;
    re = r;
    im = i;
}

// Short transforms Y_k = sum_p X_p exp(-2 pi i p k / f) on real and
// imaginary parts held apart, with the fixed constants of each radix.
inline constexpr double kHalf = 0.5;
inline constexpr double kSin60 = 0.8660254037844386;
inline constexpr double kSin72 = 0.9510565162951535;
inline constexpr double kRoot5Quarter = 0.5590169943749475;
inline constexpr double kSinRatio = 0.6180339887498949;  // sin 36 / sin 72
inline constexpr double kRootHalf = 0.7071067811865476;

template <int F>
struct Dft;

template <>
struct Dft<2> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *xr, const T *xi, T *yr, T *yi) {
        yr[0] = xr[0] + xr[1];
        yi[0] = xi[0] + xi[1];
        yr[1] = xr[0] - xr[1];
        yi[1] = xi[0] - xi[1];
    }
};

// The 3-point transform of (u0, u1, u2).
template <class T>
ZOR_MANY_INLINE void dft3(T u0r, T u0i, T u1r, T u1i, T u2r, T u2i, T *yr, T *yi) {
    const T ar = u1r + u2r, ai = u1i + u2i;
    const T tr = u0r - kHalf * ar, ti = u0i - kHalf * ai;
    const T dr = kSin60 * (u1r - u2r), di = kSin60 * (u1i - u2i);
    yr[0] = u0r + ar;
    yi[0] = u0i + ai;
    yr[1] = tr + di;  // t - i d
    yi[1] = ti - dr;
    yr[2] = tr - di;  // t + i d
    yi[2] = ti + dr;
}

template <>
struct Dft<3> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *xr, const T *xi, T *yr, T *yi) {
        dft3(xr[0], xi[0], xr[1], xi[1], xr[2], xi[2], yr, yi);
    }
};

template <>
struct Dft<4> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *xr, const T *xi, T *yr, T *yi) {
        const T ar = xr[0] + xr[2], ai = xi[0] + xi[2];
        const T br = xr[1] + xr[3], bi = xi[1] + xi[3];
        const T cr = xr[0] - xr[2], ci = xi[0] - xi[2];
        const T dr = xr[1] - xr[3], di = xi[1] - xi[3];
        yr[0] = br + ar;
        yi[0] = bi + ai;
        yr[1] = cr + di;  // c - i d
        yi[1] = ci - dr;
        yr[2] = ar - br;
        yi[2] = ai - bi;
        yr[3] = cr - di;  // c + i d
        yi[3] = ci + dr;
    }
};

template <>
struct Dft<5> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *xr, const T *xi, T *yr, T *yi) {
        const T a1r = xr[1] + xr[4], a1i = xi[1] + xi[4];
        const T a2r = xr[2] + xr[3], a2i = xi[2] + xi[3];
        const T d1r = kSin72 * (xr[1] - xr[4]), d1i = kSin72 * (xi[1] - xi[4]);
        const T d2r = kSin72 * (xr[2] - xr[3]), d2i = kSin72 * (xi[2] - xi[3]);
        const T Ar = a2r + a1r, Ai = a2i + a1i;
        const T pr = kRoot5Quarter * (a1r - a2r), pi = kRoot5Quarter * (a1i - a2i);
        const T tr = xr[0] - 0.25 * Ar, ti = xi[0] - 0.25 * Ai;
        const T t1r = tr + pr, t1i = ti + pi;
        const T t2r = tr - pr, t2i = ti - pi;
        const T v1r = kSinRatio * d2r + d1r, v1i = kSinRatio * d2i + d1i;
        const T v2r = kSinRatio * d1r - d2r, v2i = kSinRatio * d1i - d2i;
        yr[0] = xr[0] + Ar;
        yi[0] = xi[0] + Ai;
        yr[1] = t1r + v1i;  // t1 - i v1
        yi[1] = t1i - v1r;
        yr[2] = t2r + v2i;  // t2 - i v2
        yi[2] = t2i - v2r;
        yr[3] = t2r - v2i;  // t2 + i v2
        yi[3] = t2i + v2r;
        yr[4] = t1r - v1i;  // t1 + i v1
        yi[4] = t1i + v1r;
    }
};

template <>
struct Dft<6> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *xr, const T *xi, T *yr, T *yi) {
        T er[3], ei[3], or_[3], oi[3];
        dft3(xr[0], xi[0], xr[2], xi[2], xr[4], xi[4], er, ei);
        dft3(xr[3], xi[3], xr[5], xi[5], xr[1], xi[1], or_, oi);
        yr[0] = or_[0] + er[0];
        yi[0] = oi[0] + ei[0];
        yr[1] = er[1] - or_[1];
        yi[1] = ei[1] - oi[1];
        yr[2] = er[2] + or_[2];
        yi[2] = ei[2] + oi[2];
        yr[3] = er[0] - or_[0];
        yi[3] = ei[0] - oi[0];
        yr[4] = or_[1] + er[1];
        yi[4] = oi[1] + ei[1];
        yr[5] = er[2] - or_[2];
        yi[5] = ei[2] - oi[2];
    }
};

// Transposes the W by W block held in r (r[i] lane l becomes r[l] lane i):
// interleaving stages on blocks of 1, 2, 4 lanes.
template <int W, size_t K, class T, size_t... L>
ZOR_MANY_INLINE T interleave_lo(T a, T b, std::index_sequence<L...>) {
    return __builtin_shufflevector(a, b, ((L & K) ? W + L - K : L)...);
}
template <int W, size_t K, class T, size_t... L>
ZOR_MANY_INLINE T interleave_hi(T a, T b, std::index_sequence<L...>) {
    return __builtin_shufflevector(a, b, ((L & K) ? W + L : L + K)...);
}
template <int W, size_t K, class T>
ZOR_MANY_INLINE void transpose_stage(T *r) {
    #pragma GCC unroll 8
    for (size_t i = 0; i < W; ++i) {
        if (i & K) continue;
        const T a = r[i], b = r[i + K];
        r[i] = interleave_lo<W, K>(a, b, std::make_index_sequence<W>{});
        r[i + K] = interleave_hi<W, K>(a, b, std::make_index_sequence<W>{});
    }
}
template <int W, class T>
ZOR_MANY_INLINE void transpose_square(T *r) {
    transpose_stage<W, 1>(r);
    if constexpr (W > 2) transpose_stage<W, 2>(r);
    if constexpr (W > 4) transpose_stage<W, 4>(r);
}

// Copies cnt sequences of length len from the caller's layout, element t
// of sequence s at x[s ss + t es], into the interleaved layout
// buf[t cnt + s]. Either es = 1 (sequences are rows) or ss = 1 (sequences
// are columns).
template <int W>
ZOR_MANY_INLINE void gather(const double *x, size_t ss, size_t es, size_t cnt, size_t len, double *buf) {
    using T = typename Lanes<W>::type;
    if (es != 1) {
        for (size_t t = 0; t < len; ++t) {
            const double *src = x + t * es;
            double *dst = buf + t * cnt;
            for_lanes<W>(cnt, [&](auto tag, size_t s) ZOR_MANY_BODY {
                store(dst + s, load<decltype(tag)>(src + s));
            });
        }
        return;
    }
    size_t s0 = 0;
    for (; s0 + W <= cnt; s0 += W) {
        const double *src = x + s0 * ss;
        size_t t = 0;
        for (; t + W <= len; t += W) {
            T r[W];
            #pragma GCC unroll 8
            for (int i = 0; i < W; ++i) r[i] = load<T>(src + i * ss + t);
            transpose_square<W>(r);
            #pragma GCC unroll 8
            for (int i = 0; i < W; ++i) store(buf + (t + i) * cnt + s0, r[i]);
        }
        for (; t < len; ++t)
            for (int i = 0; i < W; ++i) buf[t * cnt + s0 + i] = src[i * ss + t];
    }
    for (; s0 < cnt; ++s0)
        for (size_t t = 0; t < len; ++t) buf[t * cnt + s0] = x[s0 * ss + t];
}

// The inverse of gather, each value times scale: x[s ss + t es] =
// buf[t cnt + s] * scale.
template <int W>
ZOR_MANY_INLINE void scatter(const double *buf, size_t cnt, size_t len, double *x, size_t ss, size_t es,
                             double scale) {
    using T = typename Lanes<W>::type;
    if (es != 1) {
        for (size_t t = 0; t < len; ++t) {
            const double *src = buf + t * cnt;
            double *dst = x + t * es;
            for_lanes<W>(cnt, [&](auto tag, size_t s) ZOR_MANY_BODY {
                store(dst + s, load<decltype(tag)>(src + s) * scale);
            });
        }
        return;
    }
    size_t s0 = 0;
    for (; s0 + W <= cnt; s0 += W) {
        double *dst = x + s0 * ss;
        size_t t = 0;
        for (; t + W <= len; t += W) {
            T r[W];
            #pragma GCC unroll 8
            for (int i = 0; i < W; ++i) r[i] = load<T>(buf + (t + i) * cnt + s0);
            transpose_square<W>(r);
            #pragma GCC unroll 8
            for (int i = 0; i < W; ++i) store(dst + i * ss + t, r[i] * scale);
        }
        for (; t < len; ++t)
            for (int i = 0; i < W; ++i) dst[i * ss + t] = buf[t * cnt + s0 + i] * scale;
    }
    for (; s0 < cnt; ++s0)
        for (size_t t = 0; t < len; ++t) x[s0 * ss + t] = buf[t * cnt + s0] * scale;
}

// One pass of the real or Hermitian driver for factor f: fixed(R) for the
// radices R = 2 to 6; prime(R) for the primes 7, 11 and 13 when the factor
// is the only region of its pass (span 1); general() for every other factor.
template <class Fixed, class Prime, class General>
ZOR_MANY_INLINE void half_complex_pass(size_t f, size_t span, Fixed &&fixed, Prime &&prime, General &&general) {
    if (with_radix<2, 3, 4, 5, 6>(f, fixed)) return;
    if (span == 1 && with_radix<7, 11, 13>(f, prime)) return;
    general();
}

// x[t] = src[t] * scale for t = 0..len-1 (src may be x).
template <int W>
ZOR_MANY_INLINE void scale_copy(const double *src, double *x, size_t len, double scale) {
    for_lanes<W>(len, [&](auto tag, size_t t) ZOR_MANY_BODY {
        store(x + t, load<decltype(tag)>(src + t) * scale);
    });
}

// The sequences are transformed a block at a time: the block is copied into
// the interleaved layout in the first region of a work array, the passes
// alternate between that region and the next, and the result is copied
// back. The two regions of a block of mb sequences take 2 mb n doubles of
// the m n of the work array. Small blocks pay: a region of about
// kBlockDoubles stays in the first-level cache and touches few fresh pages
// of the newly allocated work array, so mb is one vector width for all but
// short lengths (and a multiple of it where m allows).
inline constexpr size_t kBlockDoubles = 512;

template <int W>
inline size_t block_size(size_t m, size_t n) {
    size_t mb = kBlockDoubles / n;
    if (mb < W) mb = W;
    mb -= mb % W;
    if (mb > m / 2) {
        mb = m / 2;
        if (mb >= W) mb -= mb % W;
    }
    return mb;
}

// The frame shared by the real and Hermitian drivers, for one vector width:
// x holds m sequences of length n >= 2, one after another, and w has room
// for m n doubles. prepare(buf, cnt) adjusts cnt sequences held
// interleaved; passes(in, out, cnt) runs every pass on cnt interleaved
// sequences starting in `in`, alternating with `out`, and returns the one
// holding the result. x receives the results times scale.
template <int W, class Prepare, class Passes>
ZOR_MANY_INLINE void run_blocks(double *x, size_t m, size_t n, double scale, double *w, Prepare &&prepare,
                                Passes &&passes) {
    if (m == 1) {
        // One sequence is its own interleaved layout: no copies.
        prepare(x, 1);
        scale_copy<W>(passes(x, w, 1), x, n, scale);
        return;
    }
    const size_t mb = block_size<W>(m, n);
    double *ping = w, *pong = w + mb * n;
    for (size_t b0 = 0; b0 < m; b0 += mb) {
        const size_t cnt = mb < m - b0 ? mb : m - b0;
        gather<W>(x + b0 * n, n, 1, cnt, n, ping);
        prepare(ping, cnt);
        scatter<W>(passes(ping, pong, cnt), cnt, n, x + b0 * n, n, 1, scale);
    }
}

}  // namespace zor::fft::many::ZOR_ISA_NS
