// Radix kernels and pass drivers of the in-place mixed-radix transforms of
// one sequence.
//
// A kernel is a short discrete Fourier transform with the negative exponent,
// natural order in and out, on real and imaginary parts held apart:
// Y(q) = sum over p of X(p) exp(-2 pi i p q / r). The kernels of radix 2, 3,
// 4, 5 and 8 are written out; odd primes 7 to 19 share one kernel built on
// cosine and sine tables. Three pass templates drive them:
//
//   complex_pass   decimation in frequency on two arrays (re, im); outputs of
//                  radix 4 and 8 go to their sub-blocks in bit-reversed order;
//   real_pass      decimation in time on one real array whose blocks hold
//                  Hermitian-stored sub-transforms (radix 4 and 8 read their
//                  sub-blocks in bit-reversed order);
//   herm_pass      decimation in frequency on one array holding Hermitian-
//                  stored blocks, the mirror image of real_pass.
//
// Hermitian storage of z(0..L-1) over L doubles: real part of z(k) at k for
// k <= L/2, imaginary part at L-k for 0 < k < L/2.
//
// Twiddle factors are computed per term index, with the run-time library's
// cos and sin in the complex and Hermitian passes and with twiddle_sincos
// (within one ulp, the same bits on every lane) in the real passes; their
// higher powers come from complex products (each kernel's powers() gives the
// scheme). Nothing is allocated.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "zorvane/types.h"

// Every translation unit that includes this header names its own instruction
// set namespace (ZOR_FFT_ISA), so that the instantiations compiled for one
// target never stand in for those of another at link time.
#ifndef ZOR_FFT_ISA
#error "define ZOR_FFT_ISA before including fft/single_passes.h"
#endif

namespace zor::fft1::ZOR_FFT_ISA {

// 2 pi rounded to a double; twiddle angles are (t * kTwoPi) / L.
inline constexpr double kTwoPi = 6.283185307179586;

// Largest general radix and its half.
inline constexpr int kMaxRadix = 19;
inline constexpr int kMaxHalf = 9;

#define ZOR_FFT_INLINE [[gnu::always_inline]] inline
// Loops over the points of one butterfly unroll completely, so that the
// points live in registers and the sub-block order folds to constants.
#define ZOR_FFT_UNROLL _Pragma("GCC unroll 19")

// Complex product helpers for twiddle powers: (ca, sa) * (cb, sb). T is
// double or a vector of lanes, each lane rounded as a double alone.
template <class T>
ZOR_FFT_INLINE void twiddle_product(T ca, T sa, T cb, T sb, T *c, T *s) {
    *c = ca * cb - sa * sb;
    *s = ca * sb + sa * cb;
}
template <class T>
ZOR_FFT_INLINE void twiddle_square(T ca, T sa, T *c, T *s) {
    *c = ca * ca - sa * sa;
    *s = ca * sa + ca * sa;
}

// ---------------------------------------------------------------- radix 2
struct Kernel2 {
    static constexpr int kRadix = 2;
    static constexpr int radix() { return 2; }
    static constexpr int order(int q) { return q; }
    template <class T>
    ZOR_FFT_INLINE void operator()(const T *ar, const T *ai, T *br, T *bi) const {
        br[0] = ar[0] + ar[1];
        bi[0] = ai[0] + ai[1];
        br[1] = ar[0] - ar[1];
        bi[1] = ai[0] - ai[1];
    }
    // c[1], s[1] are set by the caller; higher powers follow.
    template <class T>
    ZOR_FFT_INLINE void powers(T *, T *) const {}
    // Twiddles of the mirror index m - j from those of j (angle pi - theta).
    ZOR_FFT_INLINE void mirror(double *c, double *) const { c[1] = -c[1]; }
};

// ---------------------------------------------------------------- radix 3
struct Kernel3 {
    static constexpr int kRadix = 3;
    double r3;  // sqrt(0.75) = sin(2 pi / 3)
    Kernel3() : r3(std::sqrt(0.75)) {}
    static constexpr int radix() { return 3; }
    static constexpr int order(int q) { return q; }
    template <class T>
    ZOR_FFT_INLINE void operator()(const T *ar, const T *ai, T *br, T *bi) const {
        const T sr = ar[1] + ar[2], si = ai[1] + ai[2];
        br[0] = ar[0] + sr;
        bi[0] = ai[0] + si;
        const T tr = ar[0] - 0.5 * sr, ti = ai[0] - 0.5 * si;
        const T dr = (ar[1] - ar[2]) * r3, di = (ai[1] - ai[2]) * r3;
        br[1] = tr + di;
        bi[1] = ti - dr;
        br[2] = tr - di;
        bi[2] = ti + dr;
    }
    template <class T>
    ZOR_FFT_INLINE void powers(T *c, T *s) const { twiddle_square(c[1], s[1], &c[2], &s[2]); }
    ZOR_FFT_INLINE void mirror(double *c, double *s) const {
        // gamma_1 = gamma_2 = -0.5, sigma_1 = r3, sigma_2 = -r3.
        const double c1 = c[1], s1 = s[1], c2 = c[2], s2 = s[2];
        c[1] = c1 * -0.5 + s1 * r3;
        s[1] = c1 * r3 - s1 * -0.5;
        c[2] = c2 * -0.5 - s2 * r3;
        s[2] = -(c2 * r3) - s2 * -0.5;
    }
};

// ---------------------------------------------------------------- radix 4
struct Kernel4 {
    static constexpr int kRadix = 4;
    static constexpr int radix() { return 4; }
    static constexpr int order(int q) { return q == 1 ? 2 : (q == 2 ? 1 : q); }
    template <class T>
    ZOR_FFT_INLINE void operator()(const T *ar, const T *ai, T *br, T *bi) const {
        const T ar_ = ar[0] + ar[2], ai_ = ai[0] + ai[2];
        const T bR = ar[0] - ar[2], bI = ai[0] - ai[2];
        const T er = ar[1] + ar[3], ei = ai[1] + ai[3];
        const T gr = ar[1] - ar[3], gi = ai[1] - ai[3];
        br[0] = ar_ + er;
        bi[0] = ai_ + ei;
        br[2] = ar_ - er;
        bi[2] = ai_ - ei;
        br[1] = bR + gi;  // b - i g
        bi[1] = bI - gr;
        br[3] = bR - gi;  // b + i g
        bi[3] = bI + gr;
    }
    template <class T>
    ZOR_FFT_INLINE void powers(T *c, T *s) const {
        twiddle_square(c[1], s[1], &c[2], &s[2]);
        c[3] = c[2] * c[1] - s[2] * s[1];
        s[3] = c[2] * s[1] + c[1] * s[2];
    }
    ZOR_FFT_INLINE void mirror(double *c, double *s) const {
        // Angle pi/2 - theta.
        const double c1 = c[1], s1 = s[1], c3 = c[3], s3 = s[3];
        c[1] = s1;
        s[1] = c1;
        c[2] = -c[2];
        c[3] = -s3;
        s[3] = -c3;
    }
};

// ---------------------------------------------------------------- radix 5
struct Kernel5 {
    static constexpr int kRadix = 5;
    double g1, s1, g2, s2, r5;  // cos, sin of 2 pi/5 and 4 pi/5; sqrt(5)/4
    Kernel5()
        : g1(std::cos(kTwoPi / 5)), s1(std::sin(kTwoPi / 5)), g2(std::cos(2 * kTwoPi / 5)),
          s2(std::sin(2 * kTwoPi / 5)), r5(std::sqrt(5.0) / 4.0) {}
    static constexpr int radix() { return 5; }
    static constexpr int order(int q) { return q; }
    template <class T>
    ZOR_FFT_INLINE void operator()(const T *ar, const T *ai, T *br, T *bi) const {
        const T a1r = ar[1] + ar[4], a1i = ai[1] + ai[4];
        const T a2r = ar[2] + ar[3], a2i = ai[2] + ai[3];
        const T d1r = ar[1] - ar[4], d1i = ai[1] - ai[4];
        const T d2r = ar[2] - ar[3], d2i = ai[2] - ai[3];
        const T Ar = a1r + a2r, Ai = a1i + a2i;
        br[0] = ar[0] + Ar;
        bi[0] = ai[0] + Ai;
        const T tr = ar[0] - 0.25 * Ar, ti = ai[0] - 0.25 * Ai;
        const T pr = (a1r - a2r) * r5, pi = (a1i - a2i) * r5;
        const T t1r = tr + pr, t1i = ti + pi, t2r = tr - pr, t2i = ti - pi;
        const T v1r = s1 * d1r + s2 * d2r, v1i = s1 * d1i + s2 * d2i;
        const T v2r = s2 * d1r - s1 * d2r, v2i = s2 * d1i - s1 * d2i;
        br[1] = t1r + v1i;
        bi[1] = t1i - v1r;
        br[4] = t1r - v1i;
        bi[4] = t1i + v1r;
        br[2] = t2r + v2i;
        bi[2] = t2i - v2r;
        br[3] = t2r - v2i;
        bi[3] = t2i + v2r;
    }
    template <class T>
    ZOR_FFT_INLINE void powers(T *c, T *s) const {
        twiddle_square(c[1], s[1], &c[2], &s[2]);
        c[3] = c[1] * c[2] - s[2] * s[1];
        s[3] = s[1] * c[2] + c[1] * s[2];
        c[4] = c[2] * c[2] - s[2] * s[2];
        s[4] = 2.0 * s[2] * c[2];
    }
    ZOR_FFT_INLINE void mirror(double *c, double *s) const {
        const double g[5] = {0.0, g1, g2, g2, g1};
        const double sg[5] = {0.0, s1, s2, -s2, -s1};
        for (int k = 1; k < 5; ++k) {
            const double ck = c[k], sk = s[k];
            c[k] = ck * g[k] + sk * sg[k];
            s[k] = ck * sg[k] - sk * g[k];
        }
    }
};

// ---------------------------------------------------------------- radix 8
struct Kernel8 {
    static constexpr int kRadix = 8;
    double c8;  // cos(2 pi / 8) = sqrt(0.5)
    Kernel8() : c8(std::sqrt(0.5)) {}
    static constexpr int radix() { return 8; }
    static constexpr int order(int q) { return ((q & 1) << 2) | (q & 2) | ((q & 4) >> 2); }
    template <class T>
    ZOR_FFT_INLINE void operator()(const T *ar, const T *ai, T *br, T *bi) const {
        const T t0r = ar[0] + ar[4], t0i = ai[0] + ai[4];
        const T t1r = ar[0] - ar[4], t1i = ai[0] - ai[4];
        const T t2r = ar[1] + ar[5], t2i = ai[1] + ai[5];
        const T t3r = ar[1] - ar[5], t3i = ai[1] - ai[5];
        const T t4r = ar[2] + ar[6], t4i = ai[2] + ai[6];
        const T t5r = ar[2] - ar[6], t5i = ai[2] - ai[6];
        const T t6r = ar[3] + ar[7], t6i = ai[3] + ai[7];
        const T t7r = ar[3] - ar[7], t7i = ai[3] - ai[7];
        const T u0r = t0r + t4r, u0i = t0i + t4i;
        const T u1r = t0r - t4r, u1i = t0i - t4i;
        const T u2r = t2r + t6r, u2i = t2i + t6i;
        const T u3r = t2r - t6r, u3i = t2i - t6i;
        const T v0r = t1r + t5i, v0i = t1i - t5r;  // t1 - i t5
        const T v1r = t1r - t5i, v1i = t1i + t5r;  // t1 + i t5
        const T w2r = t3r + t7i, w2i = t3i - t7r;  // t3 - i t7
        const T w3r = t3r - t7i, w3i = t3i + t7r;  // t3 + i t7
        const T v2r = (w2r + w2i) * c8, v2i = (w2i - w2r) * c8;        // * exp(-i pi/4)
        const T v3r = (w3i - w3r) * c8, v3i = -((w3r + w3i) * c8);     // * exp(-3i pi/4)
        br[0] = u0r + u2r;
        bi[0] = u0i + u2i;
        br[4] = u0r - u2r;
        bi[4] = u0i - u2i;
        br[2] = u1r + u3i;  // u1 - i u3
        bi[2] = u1i - u3r;
        br[6] = u1r - u3i;  // u1 + i u3
        bi[6] = u1i + u3r;
        br[1] = v0r + v2r;
        bi[1] = v0i + v2i;
        br[5] = v0r - v2r;
        bi[5] = v0i - v2i;
        br[3] = v1r + v3r;
        bi[3] = v1i + v3i;
        br[7] = v1r - v3r;
        bi[7] = v1i - v3i;
    }
    template <class T>
    ZOR_FFT_INLINE void powers(T *c, T *s) const {
        c[2] = c[1] * c[1] - s[1] * s[1];
        s[2] = 2.0 * s[1] * c[1];
        c[3] = c[2] * c[1] - s[2] * s[1];
        s[3] = s[1] * c[2] + s[2] * c[1];
        c[4] = c[2] * c[2] - s[2] * s[2];
        s[4] = 2.0 * s[2] * c[2];
        c[5] = c[4] * c[1] - s[4] * s[1];
        s[5] = s[1] * c[4] + s[4] * c[1];
        c[6] = c[4] * c[2] - s[4] * s[2];
        s[6] = s[2] * c[4] + s[4] * c[2];
        c[7] = c[4] * c[3] - s[4] * s[3];
        s[7] = s[3] * c[4] + s[4] * c[3];
    }
    ZOR_FFT_INLINE void mirror(double *c, double *s) const {
        // Angle pi/4 - theta: gamma_k, sigma_k are cos, sin of k pi/4.
        const double c1 = c[1], s1 = s[1], c2 = c[2], s2 = s[2], c3 = c[3], s3 = s[3];
        const double c5 = c[5], s5 = s[5], c6 = c[6], s6 = s[6], c7 = c[7], s7 = s[7];
        c[1] = (c1 + s1) * c8;
        s[1] = (c1 - s1) * c8;
        c[2] = s2;
        s[2] = c2;
        c[3] = (s3 - c3) * c8;
        s[3] = (c3 + s3) * c8;
        c[4] = -c[4];
        c[5] = -((c5 + s5) * c8);
        s[5] = (s5 - c5) * c8;
        c[6] = -s6;
        s[6] = -c6;
        c[7] = (c7 - s7) * c8;
        s[7] = -((c7 + s7) * c8);
    }
};

// ------------------------------------------------- odd primes 7 to 19
// The radix RR (7, 11, 13, 17 or 19) is a compile-time constant so that
// the loops over the points unroll.
template <int RR>
struct KernelGeneral {
    static constexpr int kRadix = RR;
    static_assert(RR % 2 == 1 && RR <= kMaxRadix);
    int r, h;
    double g[kMaxRadix], sg[kMaxRadix];            // cos, sin of 2 pi k / r
    double ct[kMaxHalf + 1][kMaxHalf + 1];         // cos(2 pi l q / r), l, q = 1..h
    double st[kMaxHalf + 1][kMaxHalf + 1];         // sin(2 pi l q / r)
    KernelGeneral() : r(RR), h((RR - 1) / 2) {
        g[0] = 1.0;
        sg[0] = 0.0;
        for (int k = 1; k <= h; ++k) {
            const double a = (k * kTwoPi) / r;
            g[k] = std::cos(a);
            sg[k] = std::sin(a);
            g[r - k] = g[k];
            sg[r - k] = -sg[k];
        }
        for (int l = 1; l <= h; ++l)
            for (int q = 1; q <= h; ++q) {
                ct[l][q] = g[(l * q) % r];
                st[l][q] = sg[(l * q) % r];
            }
    }
    static constexpr int radix() { return RR; }
    static constexpr int half() { return (RR - 1) / 2; }
    static constexpr int order(int q) { return q; }
    template <class T>
    ZOR_FFT_INLINE void operator()(const T *ar, const T *ai, T *br, T *bi) const {
        const int rr = radix(), hh = half();
        T sr[kMaxHalf + 1], si[kMaxHalf + 1], dr[kMaxHalf + 1], di[kMaxHalf + 1];
        T y0r = ar[0], y0i = ai[0];
        ZOR_FFT_UNROLL
        for (int q = 1; q <= hh; ++q) {
            sr[q] = ar[q] + ar[rr - q];
            si[q] = ai[q] + ai[rr - q];
            dr[q] = ar[q] - ar[rr - q];
            di[q] = ai[q] - ai[rr - q];
            y0r += sr[q];
            y0i += si[q];
        }
        br[0] = y0r;
        bi[0] = y0i;
        ZOR_FFT_UNROLL
        for (int l = 1; l <= hh; ++l) {
            T pr = ar[0], pi = ai[0], qr = T{} + 0.0, qi = T{} + 0.0;
            ZOR_FFT_UNROLL
            for (int q = 1; q <= hh; ++q) {
                pr += ct[l][q] * sr[q];
                pi += ct[l][q] * si[q];
                qr += st[l][q] * dr[q];
                qi += st[l][q] * di[q];
            }
            br[l] = pr + qi;  // P - i Q
            bi[l] = pi - qr;
            br[rr - l] = pr - qi;  // P + i Q
            bi[rr - l] = pi + qr;
        }
    }
    template <class T>
    ZOR_FFT_INLINE void powers(T *c, T *s) const {
        for (int k = 1; k + 1 < radix(); ++k) {
            c[k + 1] = c[k] * c[1] - s[k] * s[1];
            s[k + 1] = s[k] * c[1] + c[k] * s[1];
        }
    }
    ZOR_FFT_INLINE void mirror(double *c, double *s) const {
        for (int k = 1; k < radix(); ++k) {
            const double ck = c[k], sk = s[k];
            c[k] = ck * g[k] + sk * sg[k];
            s[k] = ck * sg[k] - sk * g[k];
        }
    }
};

// Cosine and sine of pi q / r for q = 0..r-1: the fixed rotations of the
// middle term (t = m/2) of the real and Hermitian passes. Right angles are
// set exactly.
inline void half_step_rotations(int r, double *c, double *s) {
    for (int q = 0; q < r; ++q) {
        if (q == 0) {
            c[q] = 1.0;
            s[q] = 0.0;
        } else if (2 * q == r) {
            c[q] = 0.0;
            s[q] = 1.0;
        } else {
            const double a = (q * kTwoPi) / (2 * r);
            c[q] = std::cos(a);
            s[q] = std::sin(a);
        }
    }
}

// ------------------------------------------------------------ lane helpers
// The passes run their butterflies on W lanes at once (W = 1, 2, 4 or 8), each
// lane a separate (term index, block) pair with its own twiddle factors
// computed exactly as for one lane, so the results do not depend on W.
// Lanes either run over W neighbouring term indices of one block
// (contiguous loads) or over W blocks at one term index (strided loads).
template <int W>
struct LaneType;
template <>
struct LaneType<1> {
    using type = double;
};
template <>
struct LaneType<2> {
    typedef double type __attribute__((vector_size(16)));
};
template <>
struct LaneType<4> {
    typedef double type __attribute__((vector_size(32)));
};
template <>
struct LaneType<8> {
    typedef double type __attribute__((vector_size(64)));
};

template <class T>
inline constexpr int kLanes = static_cast<int>(sizeof(T) / sizeof(double));

// W consecutive doubles from p, lane l from p[l].
template <class T>
ZOR_FFT_INLINE T load_lanes(const double *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
ZOR_FFT_INLINE void store_lanes(double *p, T v) {
    std::memcpy(p, &v, sizeof v);
}
// W consecutive doubles ending at p, lane l from p[-l].
template <class T>
ZOR_FFT_INLINE T load_lanes_down(const double *p) {
    if constexpr (kLanes<T> == 1) {
        return *p;
    } else if constexpr (kLanes<T> == 2) {
        const T v = load_lanes<T>(p - 1);
        return __builtin_shuffle(v, (long long __attribute__((vector_size(16)))){1, 0});
    } else if constexpr (kLanes<T> == 4) {
        const T v = load_lanes<T>(p - 3);
        return __builtin_shuffle(v, (long long __attribute__((vector_size(32)))){3, 2, 1, 0});
    } else {
        const T v = load_lanes<T>(p - 7);
        return __builtin_shuffle(v, (long long __attribute__((vector_size(64)))){7, 6, 5, 4, 3, 2, 1, 0});
    }
}
template <class T>
ZOR_FFT_INLINE void store_lanes_down(double *p, T v) {
    if constexpr (kLanes<T> == 1) {
        *p = v;
    } else if constexpr (kLanes<T> == 2) {
        store_lanes(p - 1, __builtin_shuffle(v, (long long __attribute__((vector_size(16)))){1, 0}));
    } else if constexpr (kLanes<T> == 4) {
        store_lanes(p - 3, __builtin_shuffle(v, (long long __attribute__((vector_size(32)))){3, 2, 1, 0}));
    } else {
        store_lanes(p - 7, __builtin_shuffle(v, (long long __attribute__((vector_size(64)))){7, 6, 5, 4, 3, 2, 1, 0}));
    }
}
// Lane l from p[l * stride].
template <class T>
ZOR_FFT_INLINE T gather_lanes(const double *p, std::size_t stride) {
    if constexpr (kLanes<T> == 1) {
        return *p;
    } else {
        T v;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) v[l] = p[l * stride];
        return v;
    }
}
template <class T>
ZOR_FFT_INLINE void scatter_lanes(double *p, std::size_t stride, T v) {
    if constexpr (kLanes<T> == 1) {
        *p = v;
    } else {
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) p[l * stride] = v[l];
    }
}
// Lane l from a[l][q] (twiddles of W term indices).
template <class T, int R>
ZOR_FFT_INLINE T pack_lanes(const double (*a)[R], int q) {
    if constexpr (kLanes<T> == 1) {
        return a[0][q];
    } else {
        T v;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) v[l] = a[l][q];
        return v;
    }
}
template <class T>
ZOR_FFT_INLINE T splat_lanes(double a) {
    if constexpr (kLanes<T> == 1) {
        return a;
    } else {
        T v;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) v[l] = a;
        return v;
    }
}

// ------------------------------------------ twiddles of the real passes
// The real passes take their cosines and sines from the polynomial below
// rather than the run-time library: it runs on all lanes at once, gives the
// same bits on every path and stays within one unit in the last place.

// Integer lanes of the same width as T (the bits of each double).
template <class T>
struct BitLanes {
    typedef long long type __attribute__((vector_size(sizeof(T))));
};
template <>
struct BitLanes<double> {
    using type = long long;
};

template <class T>
ZOR_FFT_INLINE typename BitLanes<T>::type bits_of(T v) {
    typename BitLanes<T>::type b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
template <class T>
ZOR_FFT_INLINE T from_bits(typename BitLanes<T>::type b) {
    T v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}
// All ones in the lanes where a < b, zero elsewhere.
template <class T>
ZOR_FFT_INLINE typename BitLanes<T>::type less_mask(T a, T b) {
    if constexpr (kLanes<T> == 1)
        return a < b ? -1LL : 0LL;
    else
        return a < b;
}
// a where mask is set, else b.
template <class T>
ZOR_FFT_INLINE T lane_select(typename BitLanes<T>::type mask, T a, T b) {
    return from_bits<T>((mask & bits_of(a)) | (~mask & bits_of(b)));
}

// Sine and cosine of x + y for |x| <= pi/4 and |y| at most half an ulp of
// x: minimax polynomials in x^2 of degree 13 (sine) and 14 (cosine), with
// the tail y entering to first order. Above |x| = 0.3 the cosine subtracts
// a short part of x^2/2 from 1 first, so that 1 - x^2/2 loses nothing to
// cancellation.
template <class T>
ZOR_FFT_INLINE void reduced_sincos(T x, T y, T *sn, T *cs) {
    using B = typename BitLanes<T>::type;
    constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                     kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                     kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
    constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                     kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                     kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;
    const T z = x * x;
    const T v = z * x;
    const T rs = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    *sn = x - ((z * (0.5 * y - v * rs) - y) - v * kS1);
    const T rc = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
    // q = x^2/4 cut to its high 32 bits for 0.3 <= x <= 0.78125, 0.28125
    // above, 0 below (x >= 0 here).
    const B xb = bits_of(x);
    const T quarter = from_bits<T>((xb - 0x0020000000000000LL) & static_cast<long long>(0xFFFFFFFF00000000ULL));
    const T lo_bound = from_bits<T>(B{} + 0x3FD3333300000000LL);  // 0.3 as cut
    const T hi_bound = from_bits<T>(B{} + 0x3FE9000100000000LL);  // just above 0.78125
    const T qx = lane_select<T>(less_mask<T>(x, lo_bound), T{} + 0.0,
                                lane_select<T>(less_mask<T>(x, hi_bound), quarter, T{} + 0.28125));
    const T hz = 0.5 * z - qx;
    const T a = 1.0 - qx;
    *cs = a - (hz - (z * rc - x * y));
}

// Cosine and sine of theta, 0 <= theta <= pi/2. Above pi/4 the argument is
// reflected to pi/2 - theta, whose leading part is exact (the two numbers
// are within a factor of two) and whose tail carries the rest of pi/2.
template <class T>
ZOR_FFT_INLINE void twiddle_sincos(T theta, T *c, T *s) {
    constexpr double kPio2Hi = 1.57079632679489655800e+00;  // pi/2 rounded
    constexpr double kPio2Lo = 6.12323399573676603587e-17;  // pi/2 - kPio2Hi
    const auto big = less_mask<T>(T{} + 0.5 * kPio2Hi, theta);
    const T d = kPio2Hi - theta;
    const T hi = d + kPio2Lo;
    const T lo = kPio2Lo - (hi - d);
    T sn, cs;
    reduced_sincos<T>(lane_select<T>(big, hi, theta), lane_select<T>(big, lo, T{} + 0.0), &sn, &cs);
    *s = lane_select<T>(big, cs, sn);
    *c = lane_select<T>(big, sn, cs);
}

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
// (c, s)[l] are the twiddles of index j + l.
template <int W, class K>
ZOR_FFT_INLINE void complex_indices(const K &k, double *x, double *y, std::size_t n, std::size_t m,
                                    std::size_t j, const double (*cw)[kBound<K>],
                                    const double (*sw)[kBound<K>]) {
    using T = typename LaneType<W>::type;
    constexpr int R = kBound<K>;
    const std::size_t L = static_cast<std::size_t>(k.radix()) * m;
    T c[R], s[R];
    for (int q = 1; q < k.radix(); ++q) {
        c[q] = pack_lanes<T>(cw, q);
        s[q] = pack_lanes<T>(sw, q);
    }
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
// the twiddles (cw, sw)[g][l] of g = u, or g = groups - 1 - u when reversed
// (the mirrors of a run, whose order runs the other way).
template <int W, int kRun, class K>
ZOR_FFT_INLINE void complex_indices_staged(const K &k, double *x, double *y, std::size_t n, std::size_t m,
                                           std::size_t j0, int groups, const double (*cw)[W][kBound<K>],
                                           const double (*sw)[W][kBound<K>], bool reversed) {
    using T = typename LaneType<W>::type;
    constexpr int R = kBound<K>;
    constexpr int TJ = kRun * W;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    const std::size_t cnt = static_cast<std::size_t>(groups) * W;
    T c[kRun][R], s[kRun][R];
    for (int u = 0; u < groups; ++u) {
        const int g = reversed ? groups - 1 - u : u;
        for (int q = 1; q < r; ++q) {
            c[u][q] = pack_lanes<T>(cw[g], q);
            s[u][q] = pack_lanes<T>(sw[g], q);
        }
    }
    alignas(64) double tx[R][TJ], ty[R][TJ];
    for (std::size_t b = j0; b < n; b += L) {
        ZOR_FFT_UNROLL
        for (int p = 0; p < r; ++p) {
            copy_run<TJ>(tx[p], x + b + p * m, cnt);
            copy_run<TJ>(ty[p], y + b + p * m, cnt);
        }
        for (int u = 0; u < groups; ++u) {
            const int o = u * W;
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
                c[u], s[u]);
        }
        ZOR_FFT_UNROLL
        for (int p = r - 1; p >= 0; --p) {
            copy_run<TJ>(y + b + p * m, ty[p], cnt);
            copy_run<TJ>(x + b + p * m, tx[p], cnt);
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

    complex_blocks<W, false>(k, x, y, n, m, 0, nullptr, nullptr);
    std::size_t j = 1;
    if constexpr (W > 1) {
        // Groups of W indices whose mirrors form a group as well. Up to kRun
        // neighbouring groups run before their mirrors, so that with long
        // power-of-two strides each cache line is used by all its indices
        // before the mirrors' lines displace it.
        constexpr int kRun = 4;
        const bool staged = m % kStageSpan == 0;
        double cw[kRun][W][R], sw[kRun][W][R];
        double cm[kRun][W][R], sm[kRun][W][R];
        while (2 * (j + W - 1) < m) {
            int groups = 0;
            for (; groups < kRun && 2 * (j + groups * W + W - 1) < m; ++groups) {
                const std::size_t a = j + static_cast<std::size_t>(groups) * W;
                ZOR_FFT_UNROLL
                for (int l = 0; l < W; ++l) twiddles(a + l, cw[groups][l], sw[groups][l]);
                if (!staged) complex_indices<W>(k, x, y, n, m, a, cw[groups], sw[groups]);
            }
            if (staged) complex_indices_staged<W, kRun>(k, x, y, n, m, j, groups, cw, sw, false);
            for (int g = 0; g < groups; ++g) {
                // Mirrors m - a - W + 1 .. m - a: lane l is the mirror of
                // index a + W - 1 - l.
                const std::size_t a = j + static_cast<std::size_t>(g) * W;
                ZOR_FFT_UNROLL
                for (int l = 0; l < W; ++l) {
                    for (int q = 1; q < k.radix(); ++q) {
                        cm[g][W - 1 - l][q] = cw[g][l][q];
                        sm[g][W - 1 - l][q] = sw[g][l][q];
                    }
                    k.mirror(cm[g][W - 1 - l], sm[g][W - 1 - l]);
                }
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

// ---------------------------------------------------------- real DIT pass
// Group t = 0 of the real pass for the blocks B, B + L, ... (W lanes, or
// one block when T is double): the terms are real.
template <class T, class K>
ZOR_FFT_INLINE void real_first(const K &k, double *x, std::size_t B, std::size_t L, std::size_t m,
                               const std::size_t *off) {
    constexpr int R = kBound<K>;
    const int r = k.radix();
    T ar[R], ai[R], br[R], bi[R];
    ZOR_FFT_UNROLL
    for (int i = 0; i < r; ++i) {
        ar[i] = gather_lanes<T>(x + B + off[i], L);
        ai[i] = T{};
    }
    k(ar, ai, br, bi);
    scatter_lanes(x + B, L, br[0]);
    ZOR_FFT_UNROLL
    for (int q = 1; 2 * q <= r; ++q) {
        scatter_lanes(x + B + q * m, L, br[q]);
        if (2 * q < r) scatter_lanes(x + B + L - q * m, L, bi[q]);
    }
}

// Group t = m/2 of the real pass for the blocks B, B + L, ...: real terms
// rotated by pi i / r.
template <class T, class K>
ZOR_FFT_INLINE void real_middle(const K &k, double *x, std::size_t B, std::size_t L, std::size_t m,
                                const std::size_t *off, const double *hc, const double *hs) {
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
        scatter_lanes(x + B + q * m + mid, L, br[q]);  // for 2q + 1 = r the real middle term X(L/2)
        if (2 * q + 1 < r) scatter_lanes(x + B + L - q * m - mid, L, bi[q]);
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
// pass leaves the Hermitian-stored transform of length L in the block.
template <int W, class K>
void real_pass(const K &k, double *x, std::size_t n, std::size_t m) {
    using T = typename LaneType<W>::type;
    constexpr int R = kBound<K>;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    const std::size_t nb = n / L;
    std::size_t off[R];
    ZOR_FFT_UNROLL
    for (int i = 0; i < r; ++i) off[i] = static_cast<std::size_t>(K::order(i)) * m;

    // Runs group(T-tag, B) over all blocks, W at a time, then the rest.
    auto over_blocks = [&](auto group) __attribute__((always_inline)) {
        std::size_t blk = 0;
        if constexpr (W > 1)
            for (; blk + W <= nb; blk += W) group(T{}, blk * L);
        for (; blk < nb; ++blk) group(0.0, blk * L);
    };

    // t = 0: real terms.
    over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
        real_first<decltype(tag)>(k, x, B, L, m, off);
    });

    // 0 < t < m/2. Term t of a block reads and writes only the positions
    // B + i m + t and B + i m + m - t, so terms and blocks are independent.
    // Twiddles of term t (or of the terms of the lanes of tv): angle
    // (t 2 pi) / L, its cosine and sine, then the kernel's powers.
    auto twiddles = [&](auto tv, auto *c, auto *s) __attribute__((always_inline)) {
        const auto theta = (tv * kTwoPi) / static_cast<double>(L);
        twiddle_sincos(theta, &c[1], &s[1]);
        k.powers(c, s);
    };
    std::size_t t = 1;
    if constexpr (W > 1) {
        // W neighbouring terms per butterfly; the second member of each
        // position pair runs downwards.
        for (; 2 * (t + W - 1) < m; t += W) {
            T tv;
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) tv[l] = static_cast<double>(t + l);
            T c[R], s[R];
            twiddles(tv, c, s);
            for (std::size_t B = 0; B < n; B += L) {
                const std::size_t lo = B + t, hi = B + m - t;
                real_butterfly(
                    k,
                    [&](int i, T &yr, T &yi) __attribute__((always_inline)) {
                        yr = load_lanes<T>(x + lo + off[i]);
                        yi = load_lanes_down<T>(x + hi + off[i]);
                    },
                    [&](int q, T a, T b) __attribute__((always_inline)) {
                        store_lanes(x + B + q * m + t, a);
                        store_lanes_down(x + B + L - q * m - t, b);
                    },
                    c, s);
            }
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
            if constexpr (std::is_same_v<V, double>) {
                cv = c1;
                sv = s1;
            } else {
                cv = c;
                sv = s;
            }
            const std::size_t lo = B + t, hi = B + m - t;
            real_butterfly(
                k,
                [&](int i, V &yr, V &yi) __attribute__((always_inline)) {
                    yr = gather_lanes<V>(x + lo + off[i], L);
                    yi = gather_lanes<V>(x + hi + off[i], L);
                },
                [&](int q, V a, V b) __attribute__((always_inline)) {
                    scatter_lanes(x + B + q * m + t, L, a);
                    scatter_lanes(x + B + L - q * m - t, L, b);
                },
                cv, sv);
        });
    }
    // t = m/2: real terms rotated by pi i / r.
    if (m % 2 == 0) {
        double hc[R], hs[R];
        half_step_rotations(r, hc, hs);
        over_blocks([&](auto tag, std::size_t B) __attribute__((always_inline)) {
            real_middle<decltype(tag)>(k, x, B, L, m, off, hc, hs);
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

// Runs one pass of the given kind for factor f (2, 3, 4, 5, 8 or an odd
// prime 7 to 19, the factors that c06eaz produces). Pass is a functor template taking (kernel).
template <class Pass>
void dispatch_radix(Integer f, Pass &&pass) {
    switch (f) {
    case 2: pass(Kernel2{}); break;
    case 3: pass(Kernel3{}); break;
    case 4: pass(Kernel4{}); break;
    case 5: pass(Kernel5{}); break;
    case 8: pass(Kernel8{}); break;
    case 7: pass(KernelGeneral<7>{}); break;
    case 11: pass(KernelGeneral<11>{}); break;
    case 13: pass(KernelGeneral<13>{}); break;
    case 17: pass(KernelGeneral<17>{}); break;
    case 19: pass(KernelGeneral<19>{}); break;
    default: break;  // no other factor comes from the factoriser
    }
}

}  // namespace zor::fft1::ZOR_FFT_ISA
