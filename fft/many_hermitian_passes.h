// Hermitian transforms of many sequences (c06fqc, driver c06fqx), and the
// conjugation (c06gqc) and full complex form (c06gsc) of many Hermitian
// sequences.
//
// The passes mirror those of the real driver: the pass for factor f, with P
// the product of the factors done (taken from the start of the list) and
// L = n/(f P) of those to come, V = P m, reads one Hermitian spectrum Y of
// length f L at slot s = in[s V + v] and writes the f spectra of length L
//   W_j(q) = exp(-2 pi i j q/(f L)) sum_j' Y(j' L + q) exp(-2 pi i j j'/f)
// at out(q, j, v) = out[(q f + j) V + v]. Every spectrum is in half-complex
// packing with its entry 0 and, for an even length, its middle entry holding
// half their values; the final factor 2/sqrt(n) undoes that.
//
// The passes and the engine of one instruction set: included only by
// fft/many_hermitian_<level>.cpp, one file per level, after frame/isa_unit.h;
// defines that level's row of the engine's table (fft/many_common.h).
#pragma once

#ifndef ZOR_ISA_NS
#error "fft/many_hermitian_passes.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include <cmath>
#include <cstddef>
#include <utility>

#include "fft/many_lanes.h"

namespace zor::fft::many::ZOR_ISA_NS {
namespace {


// Region q = 0: R[k] = slot k L, the halved f-point Hermitian spectrum;
// y[j] = out(0, j).
template <int F>
struct HermZero;

template <>
struct HermZero<2> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *R, T *y) {
        y[0] = R[0] + R[1];
        y[1] = R[0] - R[1];
    }
};
template <>
struct HermZero<3> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *R, T *y) {
        const T e = R[0] - kHalf * R[1], d = kSin60 * R[2];
        y[0] = R[0] + R[1];
        y[1] = d + e;
        y[2] = e - d;
    }
};
template <>
struct HermZero<4> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *R, T *y) {
        // R[3] is the imaginary part of harmonic L.
        y[0] = R[1] + (R[2] + R[0]);
        y[1] = R[3] + (R[0] - R[2]);
        y[2] = (R[2] + R[0]) - R[1];
        y[3] = (R[0] - R[2]) - R[3];
    }
};
template <>
struct HermZero<5> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *R, T *y) {
        // R[3], R[4]: imaginary parts of harmonics 2L and L.
        const T sigma = R[2] + R[1];
        const T t = R[0] - 0.25 * sigma;
        const T u = kRoot5Quarter * (R[1] - R[2]);
        const T g2 = kSin72 * R[3], g1 = kSin72 * R[4];
        const T p = kSinRatio * g2 + g1, pp = kSinRatio * g1 - g2;
        y[0] = R[0] + sigma;
        y[1] = (t + u) + p;
        y[2] = (t - u) + pp;
        y[3] = (t - u) - pp;
        y[4] = (t + u) - p;
    }
};
template <>
struct HermZero<6> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *R, T *y) {
        // R[4], R[5]: imaginary parts of harmonics 2L and L.
        const T I2 = R[4], I1 = R[5];
        const T e = R[0] - kHalf * R[2], g = R[3] - kHalf * R[1];
        y[0] = (R[0] + R[2]) + (R[3] + R[1]);
        y[1] = (kSin60 * I2 + e) - (-kSin60 * I1 + g);
        y[2] = (e - kSin60 * I2) + (g + kSin60 * I1);
        y[3] = (R[0] + R[2]) - (R[3] + R[1]);
        y[4] = (kSin60 * I2 + e) + (-kSin60 * I1 + g);
        y[5] = (e - kSin60 * I2) - (g + kSin60 * I1);
    }
};

// Region q = L/2 of the passes for 4 and 6 (L even): S[k] = slot k L + L/2;
// y[j] = out(L/2, j).
template <int F>
struct HermMiddle;

template <>
struct HermMiddle<4> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *S, T *y) {
        const T d = S[0] - S[1], e = S[2] + S[3];
        y[0] = S[0] + S[1];
        y[1] = kRootHalf * (e + d);
        y[2] = S[3] - S[2];
        y[3] = -kRootHalf * (d - e);
    }
};
template <>
struct HermMiddle<6> {
    template <class T>
    ZOR_MANY_INLINE static void run(const T *S, T *y) {
        const T A = S[0], B = S[1], C = S[2], D = S[3], E = S[4], F = S[5];
        y[0] = B + (C + A);
        y[1] = kSin60 * (A - C) + (kHalf * (D + F) + E);
        y[2] = kSin60 * (F - D) - (B - kHalf * (C + A));
        y[3] = (D + F) - E;
        y[4] = kSin60 * (F - D) + (B - kHalf * (C + A));
        y[5] = (kHalf * (D + F) + E) - kSin60 * (A - C);
    }
};

template <int W, int F>
ZOR_MANY_INLINE void c06fqx_pass(const double *in, double *out, size_t V, size_t L, const double *cb, const double *sb) {
    const size_t FL = F * L;
    // q = 0.
    for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
        using T = decltype(tag);
        T R[F], y[F];
        #pragma GCC unroll 8
        for (int k = 0; k < F; ++k) R[k] = load<T>(in + k * L * V + v);
        HermZero<F>::run(R, y);
        #pragma GCC unroll 8
        for (int j = 0; j < F; ++j) store(out + j * V + v, y[j]);
    });
    // Pairs q, L - q.
    for (size_t q = 1; 2 * q < L; ++q) {
        const size_t qb = L - q;
        double c[F], s[F];
        #pragma GCC unroll 8
        for (int j = 1; j < F; ++j) {
            c[j] = cb[static_cast<size_t>(j - 1) * L + q];
            s[j] = sb[static_cast<size_t>(j - 1) * L + q];
        }
        double *outr = out + q * F * V, *outi = out + qb * F * V;
        for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
            using T = decltype(tag);
            T zr[F], zi[F], yr[F], yi[F];
            zr[0] = load<T>(in + q * V + v);
            zi[0] = load<T>(in + (FL - q) * V + v);
            #pragma GCC unroll 8
            for (int k = 1; k < F; ++k) {
                const size_t K = k * L + q;
                if (2 * k < F) {
                    zr[k] = load<T>(in + K * V + v);
                    zi[k] = load<T>(in + (FL - K) * V + v);
                } else {
                    zr[k] = load<T>(in + (FL - K) * V + v);
                    zi[k] = -load<T>(in + K * V + v);
                }
            }
            Dft<F>::run(zr, zi, yr, yi);
            store(outr + v, yr[0]);
            store(outi + v, yi[0]);
            #pragma GCC unroll 8
            for (int j = 1; j < F; ++j) {
                rotate(yr[j], yi[j], c[j], s[j]);
                store(outr + j * V + v, yr[j]);
                store(outi + j * V + v, yi[j]);
            }
        });
    }
    // q = L/2.
    if constexpr (F == 4 || F == 6) {
        if (L % 2 == 0) {
            const size_t h = L / 2;
            double *oh = out + h * F * V;
            for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
                using T = decltype(tag);
                T S[F], y[F];
                #pragma GCC unroll 8
                for (int k = 0; k < F; ++k) S[k] = load<T>(in + (k * L + h) * V + v);
                HermMiddle<F>::run(S, y);
                #pragma GCC unroll 8
                for (int j = 0; j < F; ++j) store(oh + j * V + v, y[j]);
            });
        }
    }
}

// The general pass for a factor F known at compile time when it has only
// the region q = 0 (L = 1, which is where a single prime of 7 or more
// lands, the Hermitian driver taking the list from its start): the same
// sums in the same order, held in registers.
template <int W, int F>
ZOR_MANY_INLINE void c06fqx_pass_prime(const double *in, double *out, size_t V, const double *cb,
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
            T A = a[0] + a[1] * c[j], B = a[F - 1] * s[j];
            int r = j;
            #pragma GCC unroll 16
            for (int k = 2; k <= h; ++k) {
                r += j;
                if (r >= F) r -= F;
                A = A + a[k] * c[r];
                B = B + a[F - k] * s[r];
            }
            B = -B;
            store(out + j * V + v, A + B);
            store(out + (F - j) * V + v, A - B);
        }
        T s0 = a[0];
        #pragma GCC unroll 16
        for (int k = 1; k <= h; ++k) s0 = s0 + a[k];
        store(out + v, s0);
    });
}

// Odd prime f >= 7; overwrites its input. Roots c_r = cb[(r-1) L],
// s_r = sb[(r-1) L].
template <int W>
ZOR_MANY_INLINE void c06fqx_pass_general(double *in, double *out, size_t V, size_t f, size_t L, const double *cb,
                         const double *sb) {
    const size_t h = (f - 1) / 2, fL = f * L;
    auto root_c = [&](size_t r) { return cb[(r - 1) * L]; };
    auto root_s = [&](size_t r) { return sb[(r - 1) * L]; };
    for_lanes<W>(V, [&](auto tag, size_t v) ZOR_MANY_BODY {
        using T = decltype(tag);
        auto slot = [&](size_t s) { return in + s * V + v; };
        auto o = [&](size_t q, size_t j) { return out + (q * f + j) * V + v; };
        // q = 0.
        const T a0 = load<T>(slot(0));
        for (size_t j = 1; j <= h; ++j) {
            T A = a0, B{};
            size_t r = 0;
            for (size_t k = 1; k <= h; ++k) {
                r += j;
                if (r >= f) r -= f;
                A = A + load<T>(slot(k * L)) * root_c(r);
                const T term = load<T>(slot((f - k) * L)) * root_s(r);
                B = k == 1 ? term : B + term;
            }
            B = -B;
            store(o(0, j), A + B);
            store(o(0, f - j), A - B);
        }
        T s0 = a0;
        for (size_t k = 1; k <= h; ++k) s0 = s0 + load<T>(slot(k * L));
        store(o(0, 0), s0);

        // Pairs q, L - q.
        for (size_t q = 1; 2 * q < L; ++q) {
            const size_t qb = L - q;
            for (size_t j = 1; j <= h; ++j) {
                double *p1 = slot(j * L + q), *p2 = slot((f - j) * L - q);
                double *p3 = slot(j * L - q), *p4 = slot((f - j) * L + q);
                const T Rp = load<T>(p1), Ip = load<T>(p2), Rm = load<T>(p3), Im = load<T>(p4);
                store(p1, Rp + Rm);
                store(p2, Ip - Im);
                store(p3, Rp - Rm);
                store(p4, -Ip - Im);
            }
            const T y0 = load<T>(slot(q)), y0b = load<T>(slot(fL - q));
            for (size_t j = 1; j <= h; ++j) {
                T U = y0, Ub = y0b, G{}, H{};
                size_t r = 0;
                for (size_t k = 1; k <= h; ++k) {
                    r += j;
                    if (r >= f) r -= f;
                    const double c = root_c(r), s = root_s(r);
                    U = U + load<T>(slot(k * L + q)) * c;
                    Ub = Ub + load<T>(slot((f - k) * L - q)) * c;
                    const T tg = load<T>(slot(k * L - q)) * s, th = load<T>(slot((f - k) * L + q)) * s;
                    G = k == 1 ? tg : G + tg;
                    H = k == 1 ? th : H + th;
                }
                H = -H;
                T r1 = U - H, i1 = G + Ub, r2 = H + U, i2 = Ub - G;
                rotate(r1, i1, cb[(j - 1) * L + q], sb[(j - 1) * L + q]);
                rotate(r2, i2, cb[(f - j - 1) * L + q], sb[(f - j - 1) * L + q]);
                store(o(q, j), r1);
                store(o(qb, j), i1);
                store(o(q, f - j), r2);
                store(o(qb, f - j), i2);
            }
            T sr = y0, si = y0b;
            for (size_t k = 1; k <= h; ++k) {
                sr = sr + load<T>(slot(k * L + q));
                si = si + load<T>(slot((f - k) * L - q));
            }
            store(o(q, 0), sr);
            store(o(qb, 0), si);
        }
    });
}

// Halves entry 0 and, for even n, entry n/2 of each of the m sequences held
// interleaved in w.
ZOR_MANY_INLINE void c06fqx_halve_ends(double *w, size_t m, size_t n) {
    for (size_t i = 0; i < m; ++i) w[i] *= 0.5;
    if (n % 2 == 0)
        for (size_t i = 0; i < m; ++i) w[(n / 2) * m + i] *= 0.5;
}

// Runs the passes of the Hermitian transforms of m sequences of length n
// held interleaved in `in`, alternating with `out`; returns the array
// holding the result. Factors from the first to the last: P of those done,
// L of those to come.
template <int W>
ZOR_MANY_INLINE double *hermitian_passes(double *in, double *out, size_t m, size_t n, const Integer fac[],
                                         Integer nfac, const double trig[]) {
    size_t L = n, P = 1;
    for (Integer k = 0; k < nfac; ++k) {
        const size_t f = static_cast<size_t>(fac[k]);
        L /= f;
        const size_t V = P * m;
        const double *cb = trig + (n - f * L), *sb = trig + (2 * n - f * L);
        half_complex_pass(
            f, L, [&](auto R) ZOR_MANY_BODY { c06fqx_pass<W, decltype(R)::value>(in, out, V, L, cb, sb); },
            [&](auto R) ZOR_MANY_BODY { c06fqx_pass_prime<W, decltype(R)::value>(in, out, V, cb, sb); },
            [&]() ZOR_MANY_BODY { c06fqx_pass_general<W>(in, out, V, f, L, cb, sb); });
        std::swap(in, out);
        P *= f;
    }
    return in;
}

template <int W>
ZOR_MANY_INLINE void hermitian_engine_w(double *x, size_t m, size_t n, const Integer *fac, Integer nfac,
                                      const double *trig, double *w) {
    run_blocks<W>(
        x, m, n, 2.0 / std::sqrt(static_cast<double>(n)), w,
        [&](double *buf, size_t cnt) ZOR_MANY_BODY { c06fqx_halve_ends(buf, cnt, n); },
        [&](double *in, double *out, size_t cnt)
            ZOR_MANY_BODY { return hermitian_passes<W>(in, out, cnt, n, fac, nfac, trig); });
}

// The entry of the table: the engine on vectors of the level's width.
void hermitian_engine(double *x, std::size_t m, std::size_t n, const Integer *fac, Integer nfac,
                      const double *trig, double *w) {
    hermitian_engine_w<ZOR_ISA_WIDTH>(x, m, n, fac, nfac, trig, w);
}

}  // namespace
}  // namespace zor::fft::many::ZOR_ISA_NS

namespace zor {
template <>
const fft::many::ManyHermitianEngine LevelRow<fft::many::ManyHermitianEngine, ZOR_ISA_LEVEL>::entries = {
    fft::many::ZOR_ISA_NS::hermitian_engine};
}  // namespace zor
