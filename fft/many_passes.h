// Shared pieces of the transforms of many sequences: the factoriser and the
// table check, short vectors over the sequence index, the short transforms
// with fixed constants, and the transpositions between the caller's layout
// (sequence after sequence) and the interleaved layout of the passes
// (sequence index fastest).
//
// Every pass runs its innermost loop over V contiguous doubles. The loop body
// is written once for a generic value type T and run on short vectors of
// doubles for the bulk of the loop and on plain doubles for the rest; each
// lane does the same operations in the same order as the scalar code, so
// the results do not depend on where a value falls.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "frame/alloc.h"
#include "zorvane/types.h"

namespace zor {

// Entries every caller provides for a factor list: more than any 32-bit
// length needs.
inline constexpr int kMaxManyFactors = 30;

// Splits n (n >= 1) into the factor list of the transforms of many
// sequences: the 6s, the 4s, at most one 2, the 3s, the 5s, then the primes
// of 7 and more in increasing order. n = 1 gives the single factor 1.
void c06_factorise(Integer n, Integer *nfac, Integer fac[]);

// True when trig carries the two sentinels of a table made for length n.
inline bool trig_matches(const double trig[], Integer n) noexcept {
    const double dn = static_cast<double>(n);
    const std::size_t len = static_cast<std::size_t>(n);
    return trig[len - 1] == dn && trig[2 * len - 1] == dn;
}

// The checks of c06fpc, c06fqc, c06frc, c06gqc and c06gsc: m < 1 and n < 1
// are each reported (both when both fail); only when both pass, the table
// (when one is given) is checked against n. True when all passed.
bool many_checks(ZorError *fail, const char *name, Integer m, Integer n, const double trig[]);

// A driver of real or Hermitian transforms of many sequences.
using ManyDriver = void (*)(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
                            const double trig[], Integer *status);

// Factorises n and runs driver on x; reports an allocation failure or success
// under name.
void run_many_driver(ManyDriver driver, ZorError *fail, const char *name, Integer m, Integer n, double x[],
                     const double trig[]);

namespace fftm {

using std::size_t;

#define ZOR_MANY_INLINE [[gnu::always_inline]] inline

// Two doubles; arithmetic lane by lane.
typedef double Vec __attribute__((vector_size(16)));
inline constexpr size_t kLanes = 2;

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

// Runs body(T{}, v) for v = 0..V-1: on vectors where a whole vector fits,
// on doubles for the rest.
template <class Body>
ZOR_MANY_INLINE void for_lanes(size_t V, Body &&body) {
    size_t v = 0;
    for (; v + kLanes <= V; v += kLanes) body(Vec{}, v);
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

// Copies the rows by cols array src (row after row) into dst as its
// transpose: dst[b * rows + a] = src[a * cols + b] * scale, or without the
// multiplication when Scaled is false. src and dst do not overlap.
template <bool Scaled>
void transpose_block(const double *src, size_t rows, size_t cols, double *dst, double scale) {
    constexpr size_t kTile = 16;
    for (size_t a0 = 0; a0 < rows; a0 += kTile) {
        const size_t a1 = a0 + kTile < rows ? a0 + kTile : rows;
        for (size_t b0 = 0; b0 < cols; b0 += kTile) {
            const size_t b1 = b0 + kTile < cols ? b0 + kTile : cols;
            for (size_t b = b0; b < b1; ++b) {
                double *d = dst + b * rows;
                const double *s = src + b;
                for (size_t a = a0; a < a1; ++a) {
                    if constexpr (Scaled)
                        d[a] = s[a * cols] * scale;
                    else
                        d[a] = s[a * cols];
                }
            }
        }
    }
}

inline void transpose(const double *src, size_t rows, size_t cols, double *dst) {
    transpose_block<false>(src, rows, cols, dst, 1.0);
}

inline void transpose_scaled(const double *src, size_t rows, size_t cols, double *dst, double scale) {
    transpose_block<true>(src, rows, cols, dst, scale);
}

}  // namespace fftm
}  // namespace zor

namespace zor::fftm {

// Ends a driver: the passes left the interleaved result in `last`, which is
// either the work array w or the caller's x; x receives it back in the
// caller's layout (m sequences of length n), each value times scale.
inline void finish_interleaved(const double *last, double *w, double *x, size_t m, size_t n, double scale) {
    if (last != w) std::memcpy(w, last, m * n * sizeof(double));
    transpose_scaled(w, n, m, x, scale);
}

// The frame shared by the real and Hermitian drivers: allocates the work
// array (status 51 and x untouched when that fails), copies x into it in the
// interleaved layout, lets prepare(w) adjust it, runs pass(k, in, out) for
// k = 0..npass-1 alternating between w and x, and copies back times scale.
template <class Prepare, class Pass>
void run_interleaved(double x[], Integer m, Integer n, Integer npass, double scale, Integer *status, Prepare prepare,
                     Pass pass) {
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    // m n fits a 64-bit size; the byte count is checked by the allocator.
    Buffer<double> w(sm * sn);
    if (!w.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    if (n == 1) return;
    transpose(x, sm, sn, w.data());
    prepare(w.data());
    double *in = w.data(), *out = x;
    for (Integer k = 0; k < npass; ++k) {
        pass(k, in, out);
        std::swap(in, out);
    }
    finish_interleaved(in, w.data(), x, sm, sn, scale);
}

}  // namespace zor::fftm
