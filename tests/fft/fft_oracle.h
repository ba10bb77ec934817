// Independent references for the transform tests: direct O(n^2) discrete
// Fourier sums in long double, and helpers for Hermitian storage.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "support/worst.h"

namespace fft_test {

using LD = long double;

// exp(-2 pi i k / n) for k = 0..n-1, from long double cos and sin.
struct Roots {
    std::vector<LD> c, s;
    explicit Roots(std::size_t n) : c(n), s(n) {
        const LD two_pi = 6.283185307179586476925286766559L;
        for (std::size_t k = 0; k < n; ++k) {
            c[k] = std::cos(two_pi * static_cast<LD>(k) / static_cast<LD>(n));
            s[k] = std::sin(two_pi * static_cast<LD>(k) / static_cast<LD>(n));
        }
    }
};

// (1/sqrt(n)) sum_j (xr + i xi)(j) exp(-2 pi i j k / n).
inline void direct_dft(const std::vector<double> &xr, const std::vector<double> &xi, std::vector<LD> &zr,
                       std::vector<LD> &zi) {
    const std::size_t n = xr.size();
    Roots w(n);
    zr.assign(n, 0.0L);
    zi.assign(n, 0.0L);
    const LD scale = 1.0L / std::sqrt(static_cast<LD>(n));
    for (std::size_t k = 0; k < n; ++k) {
        LD ar = 0, ai = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t e = (j * k) % n;
            ar += xr[j] * w.c[e] + xi[j] * w.s[e];
            ai += xi[j] * w.c[e] - xr[j] * w.s[e];
        }
        zr[k] = ar * scale;
        zi[k] = ai * scale;
    }
}

// Expands Hermitian storage of length n into the full complex sequence.
inline void unpack_hermitian(const std::vector<double> &h, std::vector<double> &zr, std::vector<double> &zi) {
    const std::size_t n = h.size();
    zr.assign(n, 0.0);
    zi.assign(n, 0.0);
    for (std::size_t k = 0; k <= n / 2; ++k) zr[k] = h[k];
    for (std::size_t k = 1; 2 * k < n; ++k) {
        zi[k] = h[n - k];
        zr[n - k] = h[k];
        zi[n - k] = -h[n - k];
    }
}

inline std::vector<double> random_vector(std::size_t n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (auto &e : v) e = u(gen);
    return v;
}

// Largest |a - b| over the elements, relative to the largest |b|.
template <class A, class B>
double rel_error(const A &a, const B &b) {
    LD num = 0, den = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        num = zor::test::worst(num, std::fabs(static_cast<LD>(a[i]) - static_cast<LD>(b[i])));
        den = std::fmax(den, std::fabs(static_cast<LD>(b[i])));
    }
    return static_cast<double>(den > 0 ? num / den : num);
}

}  // namespace fft_test
