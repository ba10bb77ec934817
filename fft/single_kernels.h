// Radix kernels of the in-place mixed-radix transforms of one sequence.
//
// A kernel is a short discrete Fourier transform with the negative exponent,
// natural order in and out, on real and imaginary parts held apart:
// Y(q) = sum over p of X(p) exp(-2 pi i p q / r). The kernels of radix 2, 3,
// 4, 5 and 8 are written out; odd primes 7 to 19 share one kernel built on
// cosine and sine tables. Each kernel's powers() gives the scheme by which
// the passes form the higher powers of a twiddle factor.
#pragma once

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "fft/radix_dispatch.h"
#include "fft/single_lanes.h"
#include "zorvane/types.h"

namespace zor::fft::single::ZOR_ISA_NS {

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
    template <class T>
    ZOR_FFT_INLINE void mirror(T *c, T *) const { c[1] = -c[1]; }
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
    template <class T>
    ZOR_FFT_INLINE void mirror(T *c, T *s) const {
        // gamma_1 = gamma_2 = -0.5, sigma_1 = r3, sigma_2 = -r3.
        const T c1 = c[1], s1 = s[1], c2 = c[2], s2 = s[2];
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
    template <class T>
    ZOR_FFT_INLINE void mirror(T *c, T *s) const {
        // Angle pi/2 - theta.
        const T c1 = c[1], s1 = s[1], c3 = c[3], s3 = s[3];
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
    template <class T>
    ZOR_FFT_INLINE void mirror(T *c, T *s) const {
        const double g[5] = {0.0, g1, g2, g2, g1};
        const double sg[5] = {0.0, s1, s2, -s2, -s1};
        for (int k = 1; k < 5; ++k) {
            const T ck = c[k], sk = s[k];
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
    template <class T>
    ZOR_FFT_INLINE void mirror(T *c, T *s) const {
        // Angle pi/4 - theta: gamma_k, sigma_k are cos, sin of k pi/4.
        const T c1 = c[1], s1 = s[1], c2 = c[2], s2 = s[2], c3 = c[3], s3 = s[3];
        const T c5 = c[5], s5 = s[5], c6 = c[6], s6 = s[6], c7 = c[7], s7 = s[7];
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
    template <class T>
    ZOR_FFT_INLINE void mirror(T *c, T *s) const {
        for (int k = 1; k < radix(); ++k) {
            const T ck = c[k], sk = s[k];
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

// The kernel of each radix that c06eaz produces.
template <int R>
struct KernelOf {
    using type = KernelGeneral<R>;
};
template <>
struct KernelOf<2> {
    using type = Kernel2;
};
template <>
struct KernelOf<3> {
    using type = Kernel3;
};
template <>
struct KernelOf<4> {
    using type = Kernel4;
};
template <>
struct KernelOf<5> {
    using type = Kernel5;
};
template <>
struct KernelOf<8> {
    using type = Kernel8;
};

// Runs one pass of the given kind for factor f (2, 3, 4, 5, 8 or an odd
// prime 7 to 19, the factors that c06eaz produces): pass(kernel) with the
// kernel of that radix. No other factor comes from the factoriser. The
// written-out radices, the odd primes 7 to 17 and 19 can also be dispatched
// apart, so that a driver may compile the passes of the primes in files of
// their own.
template <class Pass>
bool dispatch_written_radix(Integer f, Pass &&pass) {
    return zor::fft::with_radix<2, 3, 4, 5, 8>(static_cast<std::size_t>(f), [&](auto radix) {
        pass(typename KernelOf<decltype(radix)::value>::type{});
    });
}
template <class Pass>
bool dispatch_prime_radix(Integer f, Pass &&pass) {
    return zor::fft::with_radix<7, 11, 13, 17>(static_cast<std::size_t>(f), [&](auto radix) {
        pass(typename KernelOf<decltype(radix)::value>::type{});
    });
}
template <class Pass>
void dispatch_radix(Integer f, Pass &&pass) {
    if (dispatch_written_radix(f, pass) || dispatch_prime_radix(f, pass)) return;
    if (f == 19) pass(KernelGeneral<19>{});
}

}  // namespace zor::fft::single::ZOR_ISA_NS
