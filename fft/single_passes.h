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
// Twiddle factors are computed per term index with cos and sin; their higher
// powers come from complex products (each kernel's powers() gives the
// scheme). Nothing is allocated.
#pragma once

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "zorvane/types.h"

namespace zor::fft1 {

// 2 pi rounded to a double; twiddle angles are (t * kTwoPi) / L.
inline constexpr double kTwoPi = 6.283185307179586;

// Largest general radix and its half.
inline constexpr int kMaxRadix = 19;
inline constexpr int kMaxHalf = 9;

#define ZOR_FFT_INLINE [[gnu::always_inline]] inline

// Complex product helpers for twiddle powers: (ca, sa) * (cb, sb).
ZOR_FFT_INLINE void twiddle_product(double ca, double sa, double cb, double sb, double *c,
                                    double *s) {
    *c = ca * cb - sa * sb;
    *s = ca * sb + sa * cb;
}
ZOR_FFT_INLINE void twiddle_square(double ca, double sa, double *c, double *s) {
    *c = ca * ca - sa * sa;
    *s = ca * sa + ca * sa;
}

// ---------------------------------------------------------------- radix 2
struct Kernel2 {
    static constexpr int kRadix = 2;
    int radix() const { return 2; }
    static constexpr int order(int q) { return q; }
    ZOR_FFT_INLINE void operator()(const double *ar, const double *ai, double *br, double *bi) const {
        br[0] = ar[0] + ar[1];
        bi[0] = ai[0] + ai[1];
        br[1] = ar[0] - ar[1];
        bi[1] = ai[0] - ai[1];
    }
    // c[1], s[1] are set by the caller; higher powers follow.
    ZOR_FFT_INLINE void powers(double *, double *) const {}
    // Twiddles of the mirror index m - j from those of j (angle pi - theta).
    ZOR_FFT_INLINE void mirror(double *c, double *) const { c[1] = -c[1]; }
};

// ---------------------------------------------------------------- radix 3
struct Kernel3 {
    static constexpr int kRadix = 3;
    double r3;  // sqrt(0.75) = sin(2 pi / 3)
    Kernel3() : r3(std::sqrt(0.75)) {}
    int radix() const { return 3; }
    static constexpr int order(int q) { return q; }
    ZOR_FFT_INLINE void operator()(const double *ar, const double *ai, double *br, double *bi) const {
        const double sr = ar[1] + ar[2], si = ai[1] + ai[2];
        br[0] = ar[0] + sr;
        bi[0] = ai[0] + si;
        const double tr = ar[0] - 0.5 * sr, ti = ai[0] - 0.5 * si;
        const double dr = (ar[1] - ar[2]) * r3, di = (ai[1] - ai[2]) * r3;
        br[1] = tr + di;
        bi[1] = ti - dr;
        br[2] = tr - di;
        bi[2] = ti + dr;
    }
    ZOR_FFT_INLINE void powers(double *c, double *s) const { twiddle_square(c[1], s[1], &c[2], &s[2]); }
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
    int radix() const { return 4; }
    static constexpr int order(int q) { return q == 1 ? 2 : (q == 2 ? 1 : q); }
    ZOR_FFT_INLINE void operator()(const double *ar, const double *ai, double *br, double *bi) const {
        const double ar_ = ar[0] + ar[2], ai_ = ai[0] + ai[2];
        const double bR = ar[0] - ar[2], bI = ai[0] - ai[2];
        const double er = ar[1] + ar[3], ei = ai[1] + ai[3];
        const double gr = ar[1] - ar[3], gi = ai[1] - ai[3];
        br[0] = ar_ + er;
        bi[0] = ai_ + ei;
        br[2] = ar_ - er;
        bi[2] = ai_ - ei;
        br[1] = bR + gi;  // b - i g
        bi[1] = bI - gr;
        br[3] = bR - gi;  // b + i g
        bi[3] = bI + gr;
    }
    ZOR_FFT_INLINE void powers(double *c, double *s) const {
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
    int radix() const { return 5; }
    static constexpr int order(int q) { return q; }
    ZOR_FFT_INLINE void operator()(const double *ar, const double *ai, double *br, double *bi) const {
        const double a1r = ar[1] + ar[4], a1i = ai[1] + ai[4];
        const double a2r = ar[2] + ar[3], a2i = ai[2] + ai[3];
        const double d1r = ar[1] - ar[4], d1i = ai[1] - ai[4];
        const double d2r = ar[2] - ar[3], d2i = ai[2] - ai[3];
        const double Ar = a1r + a2r, Ai = a1i + a2i;
        br[0] = ar[0] + Ar;
        bi[0] = ai[0] + Ai;
        const double tr = ar[0] - 0.25 * Ar, ti = ai[0] - 0.25 * Ai;
        const double pr = (a1r - a2r) * r5, pi = (a1i - a2i) * r5;
        const double t1r = tr + pr, t1i = ti + pi, t2r = tr - pr, t2i = ti - pi;
        const double v1r = s1 * d1r + s2 * d2r, v1i = s1 * d1i + s2 * d2i;
        const double v2r = s2 * d1r - s1 * d2r, v2i = s2 * d1i - s1 * d2i;
        br[1] = t1r + v1i;
        bi[1] = t1i - v1r;
        br[4] = t1r - v1i;
        bi[4] = t1i + v1r;
        br[2] = t2r + v2i;
        bi[2] = t2i - v2r;
        br[3] = t2r - v2i;
        bi[3] = t2i + v2r;
    }
    ZOR_FFT_INLINE void powers(double *c, double *s) const {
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
    int radix() const { return 8; }
    static constexpr int order(int q) { return ((q & 1) << 2) | (q & 2) | ((q & 4) >> 2); }
    ZOR_FFT_INLINE void operator()(const double *ar, const double *ai, double *br, double *bi) const {
        const double t0r = ar[0] + ar[4], t0i = ai[0] + ai[4];
        const double t1r = ar[0] - ar[4], t1i = ai[0] - ai[4];
        const double t2r = ar[1] + ar[5], t2i = ai[1] + ai[5];
        const double t3r = ar[1] - ar[5], t3i = ai[1] - ai[5];
        const double t4r = ar[2] + ar[6], t4i = ai[2] + ai[6];
        const double t5r = ar[2] - ar[6], t5i = ai[2] - ai[6];
        const double t6r = ar[3] + ar[7], t6i = ai[3] + ai[7];
        const double t7r = ar[3] - ar[7], t7i = ai[3] - ai[7];
        const double u0r = t0r + t4r, u0i = t0i + t4i;
        const double u1r = t0r - t4r, u1i = t0i - t4i;
        const double u2r = t2r + t6r, u2i = t2i + t6i;
        const double u3r = t2r - t6r, u3i = t2i - t6i;
        const double v0r = t1r + t5i, v0i = t1i - t5r;  // t1 - i t5
        const double v1r = t1r - t5i, v1i = t1i + t5r;  // t1 + i t5
        const double w2r = t3r + t7i, w2i = t3i - t7r;  // t3 - i t7
        const double w3r = t3r - t7i, w3i = t3i + t7r;  // t3 + i t7
        const double v2r = (w2r + w2i) * c8, v2i = (w2i - w2r) * c8;        // * exp(-i pi/4)
        const double v3r = (w3i - w3r) * c8, v3i = -((w3r + w3i) * c8);     // * exp(-3i pi/4)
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
    ZOR_FFT_INLINE void powers(double *c, double *s) const {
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
struct KernelGeneral {
    static constexpr int kRadix = 0;  // set at run time
    int r, h;
    double g[kMaxRadix], sg[kMaxRadix];            // cos, sin of 2 pi k / r
    double ct[kMaxHalf + 1][kMaxHalf + 1];         // cos(2 pi l q / r), l, q = 1..h
    double st[kMaxHalf + 1][kMaxHalf + 1];         // sin(2 pi l q / r)
    explicit KernelGeneral(int radix_) : r(radix_), h((radix_ - 1) / 2) {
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
    int radix() const { return r; }
    static constexpr int order(int q) { return q; }
    ZOR_FFT_INLINE void operator()(const double *ar, const double *ai, double *br, double *bi) const {
        double sr[kMaxHalf + 1], si[kMaxHalf + 1], dr[kMaxHalf + 1], di[kMaxHalf + 1];
        double y0r = ar[0], y0i = ai[0];
        for (int q = 1; q <= h; ++q) {
            sr[q] = ar[q] + ar[r - q];
            si[q] = ai[q] + ai[r - q];
            dr[q] = ar[q] - ar[r - q];
            di[q] = ai[q] - ai[r - q];
            y0r += sr[q];
            y0i += si[q];
        }
        br[0] = y0r;
        bi[0] = y0i;
        for (int l = 1; l <= h; ++l) {
            double pr = ar[0], pi = ai[0], qr = 0.0, qi = 0.0;
            for (int q = 1; q <= h; ++q) {
                pr += ct[l][q] * sr[q];
                pi += ct[l][q] * si[q];
                qr += st[l][q] * dr[q];
                qi += st[l][q] * di[q];
            }
            br[l] = pr + qi;  // P - i Q
            bi[l] = pi - qr;
            br[r - l] = pr - qi;  // P + i Q
            bi[r - l] = pi + qr;
        }
    }
    ZOR_FFT_INLINE void powers(double *c, double *s) const {
        for (int k = 1; k + 1 < r; ++k) {
            c[k + 1] = c[k] * c[1] - s[k] * s[1];
            s[k + 1] = s[k] * c[1] + c[k] * s[1];
        }
    }
    ZOR_FFT_INLINE void mirror(double *c, double *s) const {
        for (int k = 1; k < r; ++k) {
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

// ------------------------------------------------------- complex DIF pass
// One pass of radix r with span m over x (real parts) and y (imaginary
// parts) of length n: for every block start b = j, j + L, ... (L = r m) the
// r points b + p m are transformed, outputs q >= 1 multiplied by
// exp(-2 pi i j q / L), and output q stored at sub-block order(q).
template <class K>
void complex_pass(const K &k, double *x, double *y, std::size_t n, std::size_t m) {
    constexpr int R = K::kRadix > 0 ? K::kRadix : kMaxRadix;
    const int r = k.radix();
    const std::size_t L = static_cast<std::size_t>(r) * m;
    double ar[R], ai[R], br[R], bi[R], c[R], s[R];
    int pos[R];
    for (int q = 0; q < r; ++q) pos[q] = K::order(q);

    auto run = [&](std::size_t j, auto twiddle) __attribute__((always_inline)) {
        for (std::size_t b = j; b < n; b += L) {
            for (int p = 0; p < r; ++p) {
                ar[p] = x[b + p * m];
                ai[p] = y[b + p * m];
            }
            k(ar, ai, br, bi);
            x[b + pos[0] * m] = br[0];
            y[b + pos[0] * m] = bi[0];
            for (int q = 1; q < r; ++q) {
                double re = br[q], im = bi[q];
                if constexpr (decltype(twiddle)::value) {
                    const double nr = re * c[q] + im * s[q];
                    im = im * c[q] - re * s[q];
                    re = nr;
                }
                x[b + pos[q] * m] = re;
                y[b + pos[q] * m] = im;
            }
        }
    };

    run(0, std::false_type{});
    for (std::size_t j = 1; 2 * j <= m; ++j) {
        const double theta = (static_cast<double>(j) * kTwoPi) / static_cast<double>(L);
        c[1] = std::cos(theta);
        s[1] = std::sin(theta);
        k.powers(c, s);
        run(j, std::true_type{});
        if (2 * j < m) {
            k.mirror(c, s);
            run(m - j, std::true_type{});
        }
    }
}

// ---------------------------------------------------------- real DIT pass
// One pass of radix r with sub-length m over the real array x of length n.
// Every block of L = r m elements holds r Hermitian-stored transforms of
// length m (the one entering with power i read from sub-block order(i)); the
// pass leaves the Hermitian-stored transform of length L in the block.
template <class K>
void real_pass(const K &k, double *x, std::size_t n, std::size_t m) {
    constexpr int R = K::kRadix > 0 ? K::kRadix : kMaxRadix;
    const int r = k.radix();
    const int half = (r + 1) / 2;  // outputs k' m + t with k' < half lie in the lower half
    const std::size_t L = static_cast<std::size_t>(r) * m;
    double ar[R], ai[R], br[R], bi[R], c[R], s[R];
    std::size_t off[R];
    for (int i = 0; i < r; ++i) off[i] = static_cast<std::size_t>(K::order(i)) * m;

    // t = 0: real terms.
    for (std::size_t B = 0; B < n; B += L) {
        for (int i = 0; i < r; ++i) {
            ar[i] = x[B + off[i]];
            ai[i] = 0.0;
        }
        k(ar, ai, br, bi);
        x[B] = br[0];
        for (int q = 1; 2 * q <= r; ++q) {
            x[B + q * m] = br[q];
            if (2 * q < r) x[B + L - q * m] = bi[q];
        }
    }
    // 0 < t < m/2.
    for (std::size_t t = 1; 2 * t < m; ++t) {
        const double theta = (static_cast<double>(t) * kTwoPi) / static_cast<double>(L);
        c[1] = std::cos(theta);
        s[1] = std::sin(theta);
        k.powers(c, s);
        for (std::size_t B = 0; B < n; B += L) {
            const std::size_t lo = B + t, hi = B + m - t;
            ar[0] = x[lo + off[0]];
            ai[0] = x[hi + off[0]];
            for (int i = 1; i < r; ++i) {
                const double yr = x[lo + off[i]], yi = x[hi + off[i]];
                ar[i] = yr * c[i] + yi * s[i];
                ai[i] = yi * c[i] - yr * s[i];
            }
            k(ar, ai, br, bi);
            for (int q = 0; q < r; ++q) {
                const std::size_t K1 = B + q * m + t, K2 = B + L - q * m - t;
                if (q < half) {
                    x[K1] = br[q];
                    x[K2] = bi[q];
                } else {
                    x[K2] = br[q];
                    x[K1] = -bi[q];
                }
            }
        }
    }
    // t = m/2: real terms rotated by pi i / r.
    if (m % 2 == 0) {
        double hc[R], hs[R];
        half_step_rotations(r, hc, hs);
        const std::size_t mid = m / 2;
        for (std::size_t B = 0; B < n; B += L) {
            for (int i = 0; i < r; ++i) {
                const double v = x[B + off[i] + mid];
                ar[i] = v * hc[i];
                ai[i] = -(v * hs[i]);
            }
            k(ar, ai, br, bi);
            for (int q = 0; 2 * q + 1 <= r; ++q) {
                if (2 * q + 1 < r) {
                    x[B + q * m + mid] = br[q];
                    x[B + L - q * m - mid] = bi[q];
                } else {
                    x[B + q * m + mid] = br[q];  // the real middle term X(L/2)
                }
            }
        }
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
// prime 7 to 19). Pass is a functor template taking (kernel).
template <class Pass>
void dispatch_radix(Integer f, Pass &&pass) {
    switch (f) {
    case 2: pass(Kernel2{}); break;
    case 3: pass(Kernel3{}); break;
    case 4: pass(Kernel4{}); break;
    case 5: pass(Kernel5{}); break;
    case 8: pass(Kernel8{}); break;
    default: pass(KernelGeneral{f}); break;
    }
}

}  // namespace zor::fft1
