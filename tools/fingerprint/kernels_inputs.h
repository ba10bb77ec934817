// Inputs and registration of the f06 cases of the fingerprint, shared by
// the real (kernels.cpp) and complex (kernels_complex.cpp) halves: a
// generator of deterministic vectors and matrices (with exact zeros and
// ones; flavour 1 plants a NaN and an infinity, flavour 2 tiny and huge
// values), the shapes, strides and scalars the cases run over, and the list
// the cases register into. Every case starts from the same generator state.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "tools/fingerprint/fingerprint.h"

namespace fingerprint::kernels {

using Vec = std::vector<double>;
using CVec = std::vector<Complex>;

// The f06 cases feed a Hash through this: single values and whole arrays
// (length first).
struct Hasher {
    Hash &h;
    void val(double v) { h.num(v); }
    void val(Integer v) { h.num(v); }
    void val(const Complex &z) {
        h.num(z.re);
        h.num(z.im);
    }
    template <class T>
    void arr(const std::vector<T> &v) {
        h.num(static_cast<Integer>(v.size()));
        h.array(v.data(), v.size());
    }
};

// Deterministic values in [-2, 2] with exact zeros and ones; flavour 1 also
// plants a NaN and an infinity, flavour 2 tiny and huge values.
struct Gen {
    std::uint64_t s;
    explicit Gen(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 12345) {}
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    double value() {
        const std::uint64_t r = next();
        switch (r % 16) {
            case 0: return 0.0;
            case 1: return 1.0;
            case 2: return -0.0;
            default: return (static_cast<double>(r >> 11) * 0x1p-53) * 4.0 - 2.0;
        }
    }
};

inline int g_seed = 1;
inline int g_flavour = 0;

inline Vec rvec(std::size_t n) {
    Gen g(static_cast<std::uint64_t>(++g_seed) * 7919 + static_cast<std::uint64_t>(g_flavour));
    Vec v(n);
    for (auto &x : v) x = g.value();
    if (g_flavour == 1 && n > 3) {
        v[n / 3] = std::numeric_limits<double>::quiet_NaN();
        v[(2 * n) / 3] = -std::numeric_limits<double>::infinity();
    } else if (g_flavour == 2) {
        for (std::size_t i = 0; i < n; i += 3) v[i] *= (i % 2) ? 0x1p-1000 : 0x1p+1000;
    }
    return v;
}

// Rotations for the tall rotation-sequence cases: every seventh one the
// identity (1, 0), which the right side skips, and NaNs and infinities of
// both signs in c and in s.
inline void plant_rotations(Vec &c, Vec &s) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::size_t n = c.size();
    for (std::size_t k = 0; k < n; k += 7) {
        c[k] = 1.0;
        s[k] = 0.0;
    }
    if (n > 12) {
        c[n / 5] = nan;
        s[n / 4] = -nan;
        c[n / 2] = -inf;
        s[(3 * n) / 5] = inf;
        c[(4 * n) / 5] = -nan;
        s[(4 * n) / 5] = nan;
    }
}
// NaNs and infinities of both signs spread over a matrix buffer.
inline void plant_specials(Vec &a) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double special[4] = {nan, -nan, inf, -inf};
    for (std::size_t i = 5, j = 0; i < a.size(); i += 977, ++j) a[i] = special[j % 4];
}

inline CVec cvec(std::size_t n) {
    const Vec r = rvec(2 * n);
    CVec v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = Complex{r[2 * i], r[2 * i + 1]};
    return v;
}

// A square-ish matrix buffer with td columns (or rows) per line and a
// diagonal kept away from zero, so that solves stay finite.
inline Vec rmat(int rows, int td) {
    Vec a = rvec(static_cast<std::size_t>(rows) * td + 1);
    for (int i = 0; i < rows && i < td; ++i) {
        double &d = a[static_cast<std::size_t>(i) * td + i];
        if (std::isfinite(d)) d = (d < 0 ? -3.0 : 3.0) + d;
    }
    return a;
}
inline CVec cmat(int rows, int td) {
    CVec a = cvec(static_cast<std::size_t>(rows) * td + 1);
    for (int i = 0; i < rows && i < td; ++i) {
        Complex &d = a[static_cast<std::size_t>(i) * td + i];
        if (std::isfinite(d.re)) d.re = (d.re < 0 ? -3.0 : 3.0) + d.re;
    }
    return a;
}

inline std::size_t span(int n, int inc) {
    const int a = inc < 0 ? -inc : inc;
    return n < 1 ? 1 : static_cast<std::size_t>(n - 1) * a + 1;
}

// The origin rule puts element k at x[k*inc]: with a negative stride the
// pointer handed over is the highest element.
template <class T>
T *org(std::vector<T> &v, int n, int inc) {
    return v.data() + (inc < 0 && n > 0 ? static_cast<std::ptrdiff_t>(n - 1) * -inc : 0);
}
template <class T>
inline const T *org(const std::vector<T> &v, int n, int inc) {
    return v.data() + (inc < 0 && n > 0 ? static_cast<std::ptrdiff_t>(n - 1) * -inc : 0);
}

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

inline const int kLens[] = {0, 1, 2, 5, 8, 9, 16, 31, 100, 257};
inline const int kIncs[] = {1, 2, -1, -3};
inline const double kAlphas[] = {0.0, 1.0, -1.0, 0.75, -2.5};
inline const double kBetas[] = {0.0, 1.0, 0.5};
inline const Complex kCAlphas[] = {{0.0, 0.0}, {1.0, 0.0}, {0.5, -1.25}, {0.0, 1.0}};
inline const Complex kCBetas[] = {{0.0, 0.0}, {1.0, 0.0}, {-0.75, 0.5}};
inline const double kScalars[] = {0.0, -0.0, 1.0, -1.0, 3.0, -4.0, 0x1p-1030, 0x1p+1020, 1e-300, kInf, kNaN};
inline const int kFlavours = 3;

inline const char *tch(int t) { return t == 0 ? "N" : t == 1 ? "T" : "C"; }

struct Routine {
    const char *name;
    std::function<void(Hasher &)> run;
};

inline std::vector<Routine> g_routines;

inline void add(const char *name, std::function<void(Hasher &)> f) { g_routines.push_back({name, std::move(f)}); }

// Runs body(n, incx, incy) for every flavour, length and pair of strides.
// Routines whose vectors follow no stated placement rule take positive
// strides only.
inline void each_vec2(const std::function<void(int, int, int)> &body, bool positive = false) {
    for (int f = 0; f < kFlavours; ++f) {
        g_flavour = f;
        for (int n : kLens)
            for (int ix : kIncs)
                for (int iy : kIncs)
                    if (!positive || (ix > 0 && iy > 0)) body(n, ix, iy);
    }
}
inline void each_vec1(const std::function<void(int, int)> &body, bool positive = false) {
    for (int f = 0; f < kFlavours; ++f) {
        g_flavour = f;
        for (int n : kLens)
            for (int ix : kIncs)
                if (!positive || ix > 0) body(n, ix);
    }
}

// Dimensions for matrix-vector and matrix-matrix calls.
inline const int kDims[] = {0, 1, 4, 13, 40};
struct Shape3 {
    int m, n, k;
};
// Small, plain-loop, blocked with edge tiles, several passes of terms, and
// small products from order 4 up, where the plain loops and the tiles meet.
inline const Shape3 kShapes3[] = {{0, 3, 4},     {3, 5, 7},    {5, 7, 0},    {37, 53, 29}, {64, 64, 64},
                                  {70, 90, 400}, {41, 17, 300}, {4, 4, 4},    {6, 6, 6},    {8, 8, 8},
                                  {12, 10, 9},   {20, 20, 20},  {4, 17, 8},   {16, 4, 33},  {9, 23, 2}};

inline const int kInc2[] = {1, 2, -1, -2};
inline const int kMDims[] = {0, 1, 5, 40, 150};
inline const Complex kCScalars[] = {{0.0, 0.0}, {-0.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {3.0, 4.0}, {-1e-310, 2e-310},
                             {1e300, -1e300}, {kInf, 0.0}, {kNaN, 1.0}, {0.5, kNaN}};

// The two halves' registrations, in the order of the table.
void real_cases();
void complex_cases();

}  // namespace fingerprint::kernels
