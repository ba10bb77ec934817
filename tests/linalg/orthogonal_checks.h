// Shared pieces of the tests of the orthogonal factorisations and the
// singular value decompositions: row-major matrices with padding, random
// and hard test matrices, orthogonality and product residuals formed in
// long double, and the reader of the reference tables.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/worst.h"

// In a namespace of their own, so that helpers of other linear algebra
// tests in the same program cannot collide with them.
namespace zor::test::orth {

inline constexpr double kEps = 0x1.004p-53;  // the library's machine precision
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A rows x cols matrix, row-major with trailing dimension td >= cols; the
// padding holds NaN, so a routine that reads it spoils its result and one
// that writes it is seen.
struct Mat {
    int rows = 0, cols = 0, td = 0;
    std::vector<double> v;
    Mat() = default;
    Mat(int r, int c, int pad = 2)
        : rows(r), cols(c), td(c + pad),
          v(static_cast<std::size_t>(r > 0 ? r : 1) * static_cast<std::size_t>(c + pad), 0.0) {
        for (int i = 0; i < r; ++i)
            for (int j = c; j < td; ++j) v[static_cast<std::size_t>(i) * td + j] = kNaN;
    }
    double &operator()(int i, int j) { return v[static_cast<std::size_t>(i) * td + j]; }
    double operator()(int i, int j) const { return v[static_cast<std::size_t>(i) * td + j]; }
    double *data() { return v.data(); }
    bool padding_intact() const {
        for (int i = 0; i < rows; ++i)
            for (int j = cols; j < td; ++j)
                if (!std::isnan((*this)(i, j))) return false;
        return true;
    }
};

inline Mat random_mat(int r, int c, std::mt19937_64 &gen, double scale = 1.0) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Mat a(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) a(i, j) = scale * u(gen);
    return a;
}

// True when the two arrays hold the same bits (NaN padding included).
inline bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Largest |element| of the leading rows x cols block.
inline double max_abs(const Mat &a) {
    double s = 0.0;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j) s = std::fmax(s, std::fabs(a(i, j)));
    return s;
}

// max |(Q^T Q - I)(i, j)| over the first k columns of q (by_rows false) or
// max |(Q Q^T - I)(i, j)| over its first k rows (by_rows true).
inline double orthogonality_error(const Mat &q, int k, bool by_rows) {
    const int len = by_rows ? q.cols : q.rows;
    double worst = 0.0;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            long double s = 0.0L;
            for (int t = 0; t < len; ++t)
                s += by_rows ? static_cast<long double>(q(i, t)) * q(j, t)
                             : static_cast<long double>(q(t, i)) * q(t, j);
            if (i == j) s -= 1.0L;
            worst = zor::test::worst(worst, static_cast<double>(std::fabs(s)));
        }
    return worst;
}

// max |(X Y - A)(i, j)| with X rows x inner and Y inner x cols taken from
// the leading blocks of x and y.
inline double product_error(const Mat &x, const Mat &y, int inner, const Mat &a) {
    double worst = 0.0;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j) {
            long double s = 0.0L;
            for (int t = 0; t < inner; ++t) s += static_cast<long double>(x(i, t)) * y(t, j);
            worst = zor::test::worst(worst, static_cast<double>(std::fabs(s - a(i, j))));
        }
    return worst;
}

// One case of a reference table: a label, its sizes and its number lines.
struct RefCase {
    std::string kind;
    int m = 0, n = 0;
    std::vector<std::vector<double>> lines;
};

// Reads a table whose cases are a header line "kind m n" followed by
// `lines` lines of numbers.
inline std::vector<RefCase> read_table(const std::string &file, int lines) {
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/" + file);
    std::vector<RefCase> out;
    std::string header;
    while (std::getline(in, header)) {
        if (header.empty()) continue;
        RefCase c;
        std::istringstream hs(header);
        hs >> c.kind >> c.m >> c.n;
        for (int k = 0; k < lines; ++k) {
            std::string line;
            std::getline(in, line);
            std::istringstream ls(line);
            std::vector<double> vals;
            std::string tok;
            while (ls >> tok) vals.push_back(std::strtod(tok.c_str(), nullptr));  // keeps subnormals
            c.lines.push_back(std::move(vals));
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace zor::test::orth
