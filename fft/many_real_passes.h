// Real transforms of many sequences (c06fpc, driver c06fpx).
//
// The pass for factor f, with P the product of the factors done (taken from
// the end of the list) and L = n/(f P) of those to come, V = L m, reads f
// half-complex spectra Z_j of length P at in(q, j, v) = in[(q f + j) V + v]
// and writes the half-complex spectrum of length f P
//   Y(K) = sum_j exp(-2 pi i j K/(f P)) Z_j(K mod P)
// at slot s = out[s V + v]. Half-complex packing of a spectrum Y of length N:
// slot k holds Re Y(k) for k <= N/2, slot N-k holds Im Y(k) for 0 < k < N/2.
//
// The passes and the engine of one instruction set: included only by
// fft/many_real_<level>.cpp, one file per level, after frame/isa_unit.h;
// defines that level's row of the engine's table (fft/many_common.h).
#pragma once

#ifndef ZOR_ISA_NS
#error "fft/many_real_passes.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include <cmath>
#include <cstddef>
#include <utility>

#include "fft/many_lanes.h"

namespace zor::fft::many::ZOR_ISA_NS {
namespace {


// Region q = 0: f-point transform of real data a_j = Z_j(0); y[k] goes to
// slot k P.
template <int F>
struct RealZero;

template <>
struct RealZero<2> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *a, T *y) {
        y[0] = a[0] + a[1];
        y[1] = a[0] - a[1];
    }
};
template <>
struct RealZero<3> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *a, T *y) {
        y[0] = a[0] + (a[2] + a[1]);
        y[1] = a[0] - kHalf * (a[2] + a[1]);
        y[2] = -kSin60 * (a[1] - a[2]);
    }
};
template <>
struct RealZero<4> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *a, T *y) {
        y[0] = (a[3] + a[1]) + (a[2] + a[0]);
        y[1] = a[0] - a[2];
        y[2] = (a[2] + a[0]) - (a[3] + a[1]);
        y[3] = a[3] - a[1];
    }
};
template <>
struct RealZero<5> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *a, T *y) {
        const T sigma = (a[2] + a[3]) + (a[4] + a[1]);
        const T d1 = kSin72 * (a[1] - a[4]), d2 = kSin72 * (a[2] - a[3]);
        const T t = a[0] - 0.25 * sigma;
        const T p = kRoot5Quarter * ((a[4] + a[1]) - (a[2] + a[3]));
        y[0] = a[0] + sigma;
        y[1] = t + p;
        y[2] = t - p;
        y[3] = d2 - kSinRatio * d1;
        y[4] = -d1 - kSinRatio * d2;
    }
};
template <>
struct RealZero<6> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *a, T *y) {
        const T s1 = a[2] + a[4], t1 = a[0] - kHalf * s1, u1 = -kSin60 * (a[2] - a[4]);
        const T s2 = a[5] + a[1], t2 = a[3] - kHalf * s2, u2 = -kSin60 * (a[5] - a[1]);
        y[0] = (a[0] + s1) + (a[3] + s2);
        y[1] = t1 - t2;
        y[2] = t2 + t1;
        y[3] = (a[0] + s1) - (a[3] + s2);
        y[4] = -u1 - u2;
        y[5] = u1 - u2;
    }
};

// Region q = P/2 of the passes for 4 and 6 (P even): real A_k = Z_k(P/2);
// y[k] goes to slot k P + P/2.
template <int F>
struct RealMiddle;

template <>
struct RealMiddle<4> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *A, T *y) {
        y[0] = A[0] + kRootHalf * (A[1] - A[3]);
        y[1] = A[0] - kRootHalf * (A[1] - A[3]);
        y[2] = A[2] - kRootHalf * (A[1] + A[3]);
        y[3] = -A[2] - kRootHalf * (A[1] + A[3]);
    }
};
template <>
struct RealMiddle<6> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *A, T *y) {
        y[0] = A[0] + kHalf * (A[2] - A[4]) + kSin60 * (A[1] - A[5]);
        y[1] = A[0] - (A[2] - A[4]);
        y[2] = A[0] + kHalf * (A[2] - A[4]) - kSin60 * (A[1] - A[5]);
        y[3] = -A[3] - kHalf * (A[5] + A[1]) + kSin60 * (A[2] + A[4]);
        y[4] = A[3] - (A[5] + A[1]);
        y[5] = -A[3] - kHalf * (A[5] + A[1]) - kSin60 * (A[2] + A[4]);
    }
};

template <int W, int F>
ZOR_MANY_INLINE void c06fpx_pass(const double *in, double *out, size_t V, size_t P, const double *cb, const double *sb) {
    const size_t FP = F * P;
    // q = 0.
    for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
        using T = decltype(tag);
        T a[F], y[F];
        #pragma GCC unroll 8
        for (int j = 0; j < F; ++j) a[j] = load<T>(in + j * V + v);
        RealZero<F>::run(a, y);
        #pragma GCC unroll 8
        for (int k = 0; k < F; ++k) store(out + k * P * V + v, y[k]);
    });
    // Pairs q, P - q.
    for (size_t q = 1; 2 * q < P; ++q) {
        const size_t qb = P - q;
        double c[F], s[F];
        #pragma GCC unroll 8
        for (int j = 1; j < F; ++j) {
            c[j] = cb[static_cast<size_t>(j - 1) * P + q];
            s[j] = sb[static_cast<size_t>(j - 1) * P + q];
        }
        const double *inr = in + q * F * V, *ini = in + qb * F * V;
        for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
            using T = decltype(tag);
            T zr[F], zi[F], yr[F], yi[F];
            zr[0] = load<T>(inr + v);
            zi[0] = load<T>(ini + v);
            #pragma GCC unroll 8
            for (int j = 1; j < F; ++j) {
                zr[j] = load<T>(inr + j * V + v);
                zi[j] = load<T>(ini + j * V + v);
                rotate(zr[j], zi[j], c[j], s[j]);
            }
            Dft<F>::run(zr, zi, yr, yi);
            #pragma GCC unroll 8
            for (int k = 0; k < F; ++k) {
                const size_t K = k * P + q;
                if (2 * k < F) {
                    store(out + K * V + v, yr[k]);
                    store(out + (FP - K) * V + v, yi[k]);
                } else {
                    store(out + (FP - K) * V + v, yr[k]);
                    store(out + K * V + v, -yi[k]);
                }
            }
        });
    }
    // q = P/2.
    if constexpr (F == 4 || F == 6) {
        if (P % 2 == 0) {
            const size_t h = P / 2;
            const double *ih = in + h * F * V;
            for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
                using T = decltype(tag);
                T A[F], y[F];
                #pragma GCC unroll 8
                for (int k = 0; k < F; ++k) A[k] = load<T>(ih + k * V + v);
                RealMiddle<F>::run(A, y);
                #pragma GCC unroll 8
                for (int k = 0; k < F; ++k) store(out + (k * P + h) * V + v, y[k]);
            });
        }
    }
}

// The general pass for a factor F known at compile time when it has only
// the region q = 0 (P = 1, which is where a single prime of 7 or more
// lands, the real driver taking the list from its end): the same sums in
// the same order, held in registers instead of in the input.
template <int W, int F>
ZOR_MANY_INLINE void c06fpx_pass_prime(const double *in, double *out, size_t V, const double *cb,
                                       const double *sb) {
    constexpr int h = (F - 1) / 2;
    double c[F], s[F];
    for (int r = 1; r < F; ++r) {
        c[r] = cb[r - 1];
        s[r] = sb[r - 1];
    }
    for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
        using T = decltype(tag);
        T a[F];
        #pragma GCC unroll 16
        for (int j = 0; j < F; ++j) a[j] = load<T>(in + j * V + v);
        #pragma GCC unroll 16
        for (int j = 1; j <= h; ++j) {
            const T x = a[j], z = a[F - j];
            a[j] = x + z;
            a[F - j] = x - z;
        }
        #pragma GCC unroll 16
        for (int j = 1; j <= h; ++j) {
            T re = a[0], im = a[F - 1] * s[j];
            re = re + a[1] * c[j];
            int r = j;
            #pragma GCC unroll 16
            for (int k = 2; k <= h; ++k) {
                r += j;
                if (r >= F) r -= F;
                re = re + a[k] * c[r];
                im = im + a[F - k] * s[r];
            }
            store(out + j * V + v, re);
            store(out + (F - j) * V + v, im);
        }
        T s0 = a[0];
        #pragma GCC unroll 16
        for (int k = 1; k <= h; ++k) s0 = s0 + a[k];
        store(out + v, s0);
    });
}

// Odd prime f >= 7; overwrites its input. Roots c_r = cb[(r-1) P],
// s_r = sb[(r-1) P].
template <int W>
ZOR_MANY_INLINE void c06fpx_pass_general(double *in, double *out, size_t V, size_t f, size_t P, const double *cb,
                         const double *sb) {
    const size_t h = (f - 1) / 2, fP = f * P;
    auto root_c = [&](size_t r) { return cb[(r - 1) * P]; };
    auto root_s = [&](size_t r) { return sb[(r - 1) * P]; };
    for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
        using T = decltype(tag);
        // q = 0: a_j = in(0, j, v).
        auto a = [&](size_t j) { return in + j * V + v; };
        for (size_t j = 1; j <= h; ++j) {
            const T x = load<T>(a(j)), z = load<T>(a(f - j));
            store(a(j), x + z);
            store(a(f - j), x - z);
        }
        const T a0 = load<T>(a(0));
        for (size_t j = 1; j <= h; ++j) {
            T re = a0, im{};
            size_t r = 0;
            for (size_t k = 1; k <= h; ++k) {
                r += j;
                if (r >= f) r -= f;
                re = re + load<T>(a(k)) * root_c(r);
                const T term = load<T>(a(f - k)) * root_s(r);
                im = k == 1 ? term : im + term;
            }
            store(out + j * P * V + v, re);
            store(out + (f - j) * P * V + v, im);
        }
        T s0 = a0;
        for (size_t k = 1; k <= h; ++k) s0 = s0 + load<T>(a(k));
        store(out + v, s0);

        // Pairs q, P - q: b_j = in(q, j, v), bb_j = in(P - q, j, v).
        for (size_t q = 1; 2 * q < P; ++q) {
            const size_t qb = P - q;
            auto b = [&](size_t j) { return in + (q * f + j) * V + v; };
            auto bb = [&](size_t j) { return in + (qb * f + j) * V + v; };
            for (size_t j = 1; j < f; ++j) {
                T re = load<T>(b(j)), im = load<T>(bb(j));
                rotate(re, im, cb[(j - 1) * P + q], sb[(j - 1) * P + q]);
                store(b(j), re);
                store(bb(j), im);
            }
            for (size_t j = 1; j <= h; ++j) {
                const T x = load<T>(b(j)), z = load<T>(b(f - j));
                store(b(j), x + z);
                store(b(f - j), x - z);
                const T xb = load<T>(bb(j)), zb = load<T>(bb(f - j));
                store(bb(j), xb + zb);
                store(bb(f - j), xb - zb);
            }
            const T b0 = load<T>(b(0)), bb0 = load<T>(bb(0));
            for (size_t j = 1; j <= h; ++j) {
                T A = b0, B = bb0, C{}, D{};
                size_t r = 0;
                for (size_t k = 1; k <= h; ++k) {
                    r += j;
                    if (r >= f) r -= f;
                    const double c = root_c(r), s = root_s(r);
                    A = A + load<T>(b(k)) * c;
                    B = B + load<T>(bb(k)) * c;
                    const T tc = load<T>(b(f - k)) * s, td = load<T>(bb(f - k)) * s;
                    C = k == 1 ? tc : C + tc;
                    D = k == 1 ? td : D + td;
                }
                C = -C;
                store(out + (j * P + q) * V + v, A - D);
                store(out + ((f - j) * P - q) * V + v, B - C);
                store(out + (j * P - q) * V + v, D + A);
                store(out + ((f - j) * P + q) * V + v, -B - C);
            }
            T sr = b0, si = bb0;
            for (size_t k = 1; k <= h; ++k) {
                sr = sr + load<T>(b(k));
                si = si + load<T>(bb(k));
            }
            store(out + q * V + v, sr);
            store(out + (fP - q) * V + v, si);
        }
    });
}

// The first passes (P = 1 up to the product R of their factors, each 2 to
// 6) run as one group. Column v (of Vl = n m/R) of the group's last pass
// depends only on the R values in[E Vl + v], E < R, and the passes inside
// the group are the passes above on a tile holding those values for W
// lanes, with vector length W times the product of the group's factors
// still to come. One read and one write of the arrays for the group.
inline constexpr size_t kRealGroupMax = 256;

template <int W>
ZOR_MANY_INLINE void c06fpx_group(const double *in, double *out, size_t Vl, const size_t *f, int g, size_t n,
                                  const double *trig) {
    using T = typename Lanes<W>::type;
    size_t R = 1;
    for (int i = 0; i < g; ++i) R *= f[i];
    alignas(64) double tile[2][kRealGroupMax * W];
    for (size_t v = 0; v < Vl; v += W) {
        for (size_t E = 0; E < R; ++E) store(tile[0] + E * W, load<T>(in + E * Vl + v));
        const double *src = tile[0];
        double *dst = tile[1];
        size_t P = 1, Lg = R;
        for (int i = 0; i < g; ++i) {
            const size_t F = f[i];
            Lg /= F;
            const size_t Vt = Lg * W;
            const double *cb = trig + (n - F * P), *sb = trig + (2 * n - F * P);
            // A group holds factors 2 to 6 only.
            with_radix<2, 3, 4, 5, 6>(F, [&](auto R) ZOR_MANY_BODY {
                c06fpx_pass<W, decltype(R)::value>(src, dst, Vt, P, cb, sb);
            });
            src = dst;
            dst = dst == tile[0] ? tile[1] : tile[0];
            P *= F;
        }
        for (size_t E = 0; E < R; ++E) store(out + E * Vl + v, load<T>(src + E * W));
    }
}

// c06fpx_group compiled and register-allocated as a function of its own.
template <int W>
[[gnu::noinline]] void c06fpx_group_k(const double *in, double *out, size_t Vl, const size_t *f, int g, size_t n, const double *trig) {
    c06fpx_group<W>(in, out, Vl, f, g, n, trig);
}

// Runs the passes of the real transforms of m sequences of length n held
// interleaved in `in`, alternating with `out`; returns the array holding the
// result. Factors from the last to the first: P of those done, L of those
// to come.
template <int W>
ZOR_MANY_INLINE double *real_passes(double *in, double *out, size_t m, size_t n, const Integer fac[],
                                    Integer nfac, const double trig[]) {
    size_t L = n, P = 1;
    Integer k = nfac - 1;
    {
        // The leading group, when whole vectors cover its columns.
        size_t group[kMaxManyFactors], R = 1;
        int g = 0;
        while (k - g >= 0 && fac[k - g] >= 2 && fac[k - g] <= 6 &&
               R * static_cast<size_t>(fac[k - g]) <= kRealGroupMax) {
            group[g] = static_cast<size_t>(fac[k - g]);
            R *= group[g++];
        }
        if (g >= 2 && ((n / R) * m) % W == 0) {
            c06fpx_group_k<W>(in, out, (n / R) * m, group, g, n, trig);
            std::swap(in, out);
            P = R;
            L = n / R;
            k -= g;
        }
    }
    for (; k >= 0; --k) {
        const size_t f = static_cast<size_t>(fac[k]);
        L /= f;
        const size_t V = L * m;
        const double *cb = trig + (n - f * P), *sb = trig + (2 * n - f * P);
        half_complex_pass(
            f, P, [&](auto R) ZOR_MANY_BODY { c06fpx_pass<W, decltype(R)::value>(in, out, V, P, cb, sb); },
            [&](auto R) ZOR_MANY_BODY { c06fpx_pass_prime<W, decltype(R)::value>(in, out, V, cb, sb); },
            [&]() ZOR_MANY_BODY { c06fpx_pass_general<W>(in, out, V, f, P, cb, sb); });
        std::swap(in, out);
        P *= f;
    }
    return in;
}

template <int W>
ZOR_MANY_INLINE void real_engine_w(double *x, size_t m, size_t n, const Integer *fac, Integer nfac,
                                 const double *trig, double *w) {
    run_blocks<W>(
        x, m, n, 1.0 / std::sqrt(static_cast<double>(n)), w, [](double *, size_t) ZOR_MANY_BODY {},
        [&](double *in, double *out, size_t cnt)
            ZOR_MANY_BODY { return real_passes<W>(in, out, cnt, n, fac, nfac, trig); });
}

// The entry of the table: the engine on vectors of the level's width.
void real_engine(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac, const double *trig,
                 double *w) {
    real_engine_w<ZOR_ISA_WIDTH>(x, m, n, fac, nfac, trig, w);
}

}  // namespace
}  // namespace zor::fft::many::ZOR_ISA_NS

namespace zor {
template <>
const fft::many::ManyRealEngine LevelRow<fft::many::ManyRealEngine, ZOR_ISA_LEVEL>::entries = {
    fft::many::ZOR_ISA_NS::real_engine};
}  // namespace zor
