// Small dense matrices for the state-space tests: the conventional filter
// formulas are evaluated with these, independently of the routines tested.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "support/worst.h"

namespace zor::test::ss {

struct Mat {
    int r = 0, c = 0;
    std::vector<double> v;
    Mat() = default;
    Mat(int rows, int cols, double fill = 0.0) : r(rows), c(cols), v(std::size_t(rows) * cols, fill) {}
    Mat(int rows, int cols, std::vector<double> values) : r(rows), c(cols), v(std::move(values)) {}
    double &operator()(int i, int j) { return v[std::size_t(i) * c + j]; }
    double operator()(int i, int j) const { return v[std::size_t(i) * c + j]; }
    double *data() { return v.data(); }
    const double *data() const { return v.data(); }
};

inline Mat identity(int n) {
    Mat m(n, n);
    for (int i = 0; i < n; ++i) m(i, i) = 1.0;
    return m;
}

inline Mat operator*(const Mat &a, const Mat &b) {
    Mat out(a.r, b.c);
    for (int i = 0; i < a.r; ++i)
        for (int k = 0; k < a.c; ++k)
            for (int j = 0; j < b.c; ++j) out(i, j) += a(i, k) * b(k, j);
    return out;
}

inline Mat operator+(const Mat &a, const Mat &b) {
    Mat out = a;
    for (std::size_t i = 0; i < out.v.size(); ++i) out.v[i] += b.v[i];
    return out;
}

inline Mat operator-(const Mat &a, const Mat &b) {
    Mat out = a;
    for (std::size_t i = 0; i < out.v.size(); ++i) out.v[i] -= b.v[i];
    return out;
}

inline Mat tr(const Mat &a) {
    Mat out(a.c, a.r);
    for (int i = 0; i < a.r; ++i)
        for (int j = 0; j < a.c; ++j) out(j, i) = a(i, j);
    return out;
}

// Inverse by Gauss-Jordan elimination with partial pivoting.
inline Mat inverse(Mat a) {
    const int n = a.r;
    Mat inv = identity(n);
    for (int k = 0; k < n; ++k) {
        int piv = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a(i, k)) > std::fabs(a(piv, k))) piv = i;
        for (int j = 0; j < n; ++j) {
            std::swap(a(k, j), a(piv, j));
            std::swap(inv(k, j), inv(piv, j));
        }
        const double d = a(k, k);
        for (int j = 0; j < n; ++j) a(k, j) /= d, inv(k, j) /= d;
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            const double f = a(i, k);
            if (f == 0.0) continue;
            for (int j = 0; j < n; ++j) a(i, j) -= f * a(k, j), inv(i, j) -= f * inv(k, j);
        }
    }
    return inv;
}

// Keeps the lower (or upper) triangle, zeros elsewhere.
inline Mat lower(const Mat &a) {
    Mat out = a;
    for (int i = 0; i < a.r; ++i)
        for (int j = i + 1; j < a.c; ++j) out(i, j) = 0.0;
    return out;
}
inline Mat upper(const Mat &a) {
    Mat out = a;
    for (int i = 0; i < a.r; ++i)
        for (int j = 0; j < i && j < a.c; ++j) out(i, j) = 0.0;
    return out;
}

// Largest |a - b| over the largest |b| (or 1 when b is small).
inline double rel_diff(const Mat &a, const Mat &b) {
    double d = 0.0, s = 1.0;
    for (std::size_t i = 0; i < a.v.size(); ++i) {
        d = zor::test::worst(d, std::fabs(a.v[i] - b.v[i]));
        s = std::fmax(s, std::fabs(b.v[i]));
    }
    return d / s;
}

inline Mat random(std::mt19937 &gen, int rows, int cols) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Mat m(rows, cols);
    for (double &x : m.v) x = u(gen);
    return m;
}

// A well-conditioned triangular factor: random below (or above) the
// diagonal, diagonal in [1, 2].
inline Mat random_lower(std::mt19937 &gen, int n) {
    std::uniform_real_distribution<double> d(1.0, 2.0);
    Mat m = lower(random(gen, n, n));
    for (int i = 0; i < n; ++i) m(i, i) = d(gen);
    return m;
}
inline Mat random_upper(std::mt19937 &gen, int n) { return tr(random_lower(gen, n)); }

// The matrix copied into an array of row stride td >= cols whose unused
// places hold fill (NaN shows any read of them).
inline std::vector<double> strided(const Mat &a, int td, double fill) {
    std::vector<double> out(std::size_t(a.r) * td + 1, fill);
    for (int i = 0; i < a.r; ++i)
        for (int j = 0; j < a.c; ++j) out[std::size_t(i) * td + j] = a(i, j);
    return out;
}
inline Mat unstrided(const std::vector<double> &a, int rows, int cols, int td) {
    Mat out(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) out(i, j) = a[std::size_t(i) * td + j];
    return out;
}

// Fills the strict upper (or lower) triangle of a square array with v.
inline void fill_strict_upper(std::vector<double> &a, int n, int td, double v) {
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) a[std::size_t(i) * td + j] = v;
}
inline void fill_strict_lower(std::vector<double> &a, int n, int td, double v) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) a[std::size_t(i) * td + j] = v;
}

// The bit patterns of an array, so that NaN placeholders compare equal.
inline std::vector<std::uint64_t> bits(const std::vector<double> &a) {
    std::vector<std::uint64_t> out(a.size());
    if (!a.empty()) std::memcpy(out.data(), a.data(), a.size() * sizeof(double));
    return out;
}

}  // namespace zor::test::ss
