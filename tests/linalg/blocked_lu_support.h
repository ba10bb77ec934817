// Shared pieces of the blocked LU, Cholesky and column-ordered LU tests:
// the hashed test matrices (the same formula as
// tests/data/blocked_lu_reference.py), the reference table that script
// writes, a guard that sets a block size for one test and puts the old
// value back, and the reconstruction P A = L U for pivots held as doubles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/worst.h"
#include "zorvane.h"

namespace blocked_test {

using Real = std::vector<double>;

// Element (i, j) of the hashed matrix with this seed: k/1024, |k| <= 1000.
inline double hashed(int i, int j, int seed) {
    uint32_t h = static_cast<uint32_t>(i) * 1000003u + static_cast<uint32_t>(j) * 7919u +
                 static_cast<uint32_t>(seed) * 65537u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (static_cast<int>(h % 2001u) - 1000) / 1024.0;
}

// rows x cols, row-major with trailing dimension cols.
inline Real general(int rows, int cols, int seed) {
    Real a(static_cast<std::size_t>(rows) * cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) a[static_cast<std::size_t>(i) * cols + j] = hashed(i, j, seed);
    return a;
}

// G G^T + n I, exact in double whatever the order of summation.
inline Real spd(int n, int seed) {
    const Real g = general(n, n, seed);
    Real a(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = i == j ? n : 0.0;
            for (int k = 0; k < n; ++k) s += g[i * n + k] * g[j * n + k];
            a[i * n + j] = s;
        }
    return a;
}

inline Real transpose(const Real &a, int rows, int cols) {
    Real t(a.size());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) t[static_cast<std::size_t>(j) * rows + i] = a[static_cast<std::size_t>(i) * cols + j];
    return t;
}

struct RefMatrix {
    int rows = 0, cols = 0;
    Real v;
};

// The cases of tests/data/blocked_lu_reference.txt by name.
inline const std::map<std::string, RefMatrix> &reference() {
    static const std::map<std::string, RefMatrix> table = [] {
        std::map<std::string, RefMatrix> out;
        std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/blocked_lu_reference.txt");
        std::string word;
        while (in >> word) {
            if (word == "#") {
                std::getline(in, word);
                continue;
            }
            if (word != "case") break;
            std::string name;
            RefMatrix m;
            in >> name >> m.rows >> m.cols;
            m.v.resize(static_cast<std::size_t>(m.rows) * m.cols);
            for (auto &e : m.v) {
                in >> word;
                e = std::strtod(word.c_str(), nullptr);
            }
            out[name] = m;
        }
        return out;
    }();
    return table;
}

inline const RefMatrix &ref(const std::string &name) {
    const auto &t = reference();
    auto it = t.find(name);
    EXPECT_NE(it, t.end()) << "no reference case " << name;
    static const RefMatrix empty;
    return it == t.end() ? empty : it->second;
}

// Sets ispec 1 of a tuning table for the life of the guard.
class BlockSize {
public:
    using Access = void (*)(Integer, const char *, Integer *, Integer);
    BlockSize(Access access, const char *name, Integer nb) : access_(access), name_(name) {
        access_(1, name_, &old_, 0);
        access_(1, name_, &nb, 1);
    }
    ~BlockSize() { access_(1, name_, &old_, 1); }
    BlockSize(const BlockSize &) = delete;
    BlockSize &operator=(const BlockSize &) = delete;

private:
    Access access_;
    const char *name_;
    Integer old_ = 0;
};

inline std::string bad_param_box(const char *name, long position) {
    return std::string("Error Detected by ZOR Routine ") + name +
           ": ZE_F06_BAD_PARAM:\n  On entry parameter number " + std::to_string(position) +
           " had an illegal value.";
}

inline double max_abs(const Real &a) {
    double m = 0.0;
    for (double x : a) m = std::fmax(m, std::fabs(x));
    return m;
}

// max |x - y| / max |y|.
inline double rel_diff(const Real &x, const Real &y) {
    double d = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) d = zor::test::worst(d, std::fabs(x[i] - y[i]));
    return d / max_abs(y);
}

// max |P A - L U| / max |A| for the m x n factorisation of a held in lu
// (row-major, stride n) with pivots piv (doubles).
inline double lu_residual(const Real &a, const Real &lu, const Real &piv, int m, int n) {
    Real pa = a;
    const int mn = m < n ? m : n;
    for (int k = 0; k < mn; ++k) {
        const int p = static_cast<int>(std::floor(piv[k] + 0.5)) - 1;
        for (int j = 0; j < n; ++j) std::swap(pa[static_cast<std::size_t>(k) * n + j], pa[static_cast<std::size_t>(p) * n + j]);
    }
    double worst = 0.0;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            long double s = 0.0L;
            for (int k = 0; k <= std::min({i, j, mn - 1}); ++k) {
                const double u = k == j ? 1.0 : lu[static_cast<std::size_t>(k) * n + j];
                s += static_cast<long double>(lu[static_cast<std::size_t>(i) * n + k]) * u;
            }
            worst = zor::test::worst(worst, std::fabs(static_cast<double>(pa[static_cast<std::size_t>(i) * n + j] - s)));
        }
    return worst / max_abs(a);
}

}  // namespace blocked_test
