// Real matrix-vector products: the defined loop orders bit for bit, accuracy
// against long-double sums, storage forms, strides and the scalar shortcuts.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "level2_support.h"
#include "zorvane/f06.h"

using l2test::extract;
using l2test::kInf;
using l2test::kNaN;
using l2test::place;
using l2test::random_vector;
using l2test::same_bits;

namespace {

// The general product written straight from its definition, one row at a
// time: dot-product form for trans 0, axpy form skipping zero multipliers
// otherwise. x and y are addressed by the start rule.
void plain_gemv(int trans, int m, int n, double alpha, const double *a, int tda, const double *x,
                int incx, double beta, double *y, int incy) {
    if (m == 0 || n == 0 || (alpha == 0.0 && beta == 1.0)) return;
    const long lenx = trans == 0 ? n : m, leny = trans == 0 ? m : n;
    const long kx = incx > 0 ? 0 : -(lenx - 1) * incx;
    const long ky = incy > 0 ? 0 : -(leny - 1) * incy;
    auto X = [&](long p) { return x[kx + p * incx]; };
    auto Y = [&](long p) -> double & { return y[ky + p * incy]; };
    if (beta != 1.0)
        for (long p = 0; p < leny; ++p) Y(p) = beta == 0.0 ? 0.0 : beta * Y(p);
    if (alpha == 0.0) return;
    for (long i = 0; i < m; ++i) {
        if (trans == 0) {
            double t = 0.0;
            for (long j = 0; j < n; ++j) t = t + a[i * tda + j] * X(j);
            Y(i) = Y(i) + alpha * t;
        } else {
            if (X(i) == 0.0) continue;
            const double t = alpha * X(i);
            for (long j = 0; j < n; ++j) Y(j) = Y(j) + a[i * tda + j] * t;
        }
    }
}

}  // namespace

// The general product runs several rows per sweep; every result bit must be
// that of the one-row loops, for any shape, stride, zero pattern and scalar.
TEST(F06pac, BitIdenticalToTheOneRowLoops) {
    std::mt19937_64 gen(7);
    const int sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 13, 33};
    const int incs[] = {1, -1, 2, -3};
    const double alphas[] = {1.0, -0.75, 0.0};
    const double betas[] = {0.0, 1.0, -1.5};
    int runs = 0;
    for (int trans : {0, 1, 2})
        for (int m : sizes)
            for (int n : sizes)
                for (int inc : incs) {
                    const int incx = inc, incy = inc == 1 ? 1 : -inc;
                    const int tda = n + 2;
                    std::vector<double> a = random_vector(static_cast<std::size_t>(m) * tda, gen);
                    for (int i = 0; i < m; ++i)  // the columns beyond n are never read
                        a[i * tda + n] = a[i * tda + n + 1] = kNaN;
                    const int lenx = trans == 0 ? n : m, leny = trans == 0 ? m : n;
                    // A third of x zero, so that the axpy form skips rows.
                    const auto x = place(random_vector(lenx, gen, 0.33), incx, kNaN);
                    const auto y0 = place(random_vector(leny, gen), incy, 12345.0);
                    for (double alpha : alphas)
                        for (double beta : betas) {
                            auto got = y0, want = y0;
                            f06pac(trans, m, n, alpha, a.data(), tda, x.data(), incx, beta,
                                   got.data(), incy);
                            plain_gemv(trans, m, n, alpha, a.data(), tda, x.data(), incx, beta,
                                       want.data(), incy);
                            ASSERT_TRUE(same_bits(got, want))
                                << "trans " << trans << " m " << m << " n " << n << " inc " << inc
                                << " alpha " << alpha << " beta " << beta;
                            ++runs;
                        }
                }
    EXPECT_GT(runs, 10000);
}

// Large enough for every path of the row sweeps, checked against sums in
// long double (so the reference does not share the kernel's order).
TEST(F06pac, AgreesWithLongDoubleSums) {
    std::mt19937_64 gen(11);
    const int m = 67, n = 130;
    const auto a = random_vector(static_cast<std::size_t>(m) * n, gen);
    for (int trans : {0, 1}) {
        const int lenx = trans == 0 ? n : m, leny = trans == 0 ? m : n;
        const auto x = random_vector(lenx, gen), y = random_vector(leny, gen);
        const double alpha = 1.25, beta = -0.5;
        std::vector<long double> want(leny), mag(leny);
        for (int p = 0; p < leny; ++p) {
            want[p] = static_cast<long double>(beta) * y[p];
            mag[p] = std::fabs(want[p]);
        }
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                const long double term = static_cast<long double>(alpha) * a[i * n + j] *
                                         (trans == 0 ? x[j] : x[i]);
                want[trans == 0 ? i : j] += term;
                mag[trans == 0 ? i : j] += std::fabs(term);
            }
        auto got = y;
        f06pac(trans, m, n, alpha, a.data(), n, x.data(), 1, beta, got.data(), 1);
        EXPECT_TRUE(l2test::close_to(got, want, mag, std::max(m, n))) << "trans " << trans;
    }
}

TEST(F06pac, ScalarShortcutsAndSkips) {
    // 2 by 3; y holds NaN and Inf to show where it is (not) read.
    const double a[] = {1.0, 2.0, kNaN,  //
                        4.0, 5.0, 6.0};
    {  // alpha = 0, beta = 0: zeros without reading A or x (null here).
        std::vector<double> y = {kNaN, -kInf};
        f06pac(0, 2, 3, 0.0, nullptr, 3, nullptr, 1, 0.0, y.data(), 1);
        EXPECT_TRUE(same_bits(y, {0.0, 0.0}));
    }
    {  // beta = 0 with alpha != 0: the old y does not reach the result.
        std::vector<double> y = {kNaN, kNaN};
        const double x[] = {1.0, 1.0, 0.0};
        f06pac(0, 2, 3, 1.0, a, 3, x, 1, 0.0, y.data(), 1);
        // The NaN of row 0 reaches y_0 although its x_j is 0 (no skip in the
        // dot-product form).
        EXPECT_TRUE(std::isnan(y[0]));
        EXPECT_EQ(y[1], 9.0);
    }
    {  // Transposed: x_0 = 0 skips row 0 and its NaN.
        std::vector<double> y = {1.0, 1.0, 1.0};
        const double x[] = {0.0, 2.0};
        f06pac(1, 2, 3, 0.5, a, 3, x, 1, 2.0, y.data(), 1);
        EXPECT_TRUE(same_bits(y, {6.0, 7.0, 8.0}));
        // trans = 2 is the transpose, bit for bit.
        std::vector<double> y2 = {1.0, 1.0, 1.0};
        f06pac(2, 2, 3, 0.5, a, 3, x, 1, 2.0, y2.data(), 1);
        EXPECT_TRUE(same_bits(y, y2));
    }
    {  // beta = -0.0 counts as zero; beta multiplying keeps Inf*beta.
        std::vector<double> y = {kInf, 1.0};
        const double x[] = {0.0, 0.0, 0.0};
        const double b[] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
        f06pac(0, 2, 3, 1.0, b, 3, x, 1, -0.0, y.data(), 1);
        EXPECT_TRUE(same_bits(y, {0.0, 0.0}));
        y = {kInf, 1.0};
        f06pac(0, 2, 3, 1.0, b, 3, x, 1, 3.0, y.data(), 1);
        EXPECT_TRUE(same_bits(y, {kInf, 3.0}));
    }
    {  // Each row sum starts from +0.0: products all -0.0 still give +0.0,
       // so y = -0.0 becomes -0.0 + (+0.0) = +0.0.
        const double neg[] = {-1.0, -2.0, -3.0, -1.0, -2.0, -3.0, -1.0, -2.0, -3.0,
                              -1.0, -2.0, -3.0, -1.0, -2.0, -3.0};
        const double x[] = {0.0, 0.0, 0.0};
        std::vector<double> y(5, -0.0);
        f06pac(0, 5, 3, 1.0, neg, 3, x, 1, 1.0, y.data(), 1);
        EXPECT_TRUE(same_bits(y, std::vector<double>(5, 0.0)));
    }
    {  // m = 5, n = 3, tda = 3 is accepted (tda is compared with n).
        std::vector<double> big(15, 1.0), y(5, 0.0);
        const double x[] = {1.0, 2.0, 3.0};
        f06pac(0, 5, 3, 1.0, big.data(), 3, x, 1, 0.0, y.data(), 1);
        EXPECT_TRUE(same_bits(y, std::vector<double>(5, 6.0)));
    }
}

TEST(F06pac, NegativeStridesRunBackwards) {
    const double a[] = {1.0, 10.0, 100.0};  // 1 by 3
    // incx = -1: x_0 is x[2]; incx = -2: x_0 is x[4].
    const double x1[] = {3.0, 2.0, 1.0};
    const double x2[] = {3.0, kNaN, 2.0, kNaN, 1.0};
    double y = 0.0;
    f06pac(0, 1, 3, 1.0, a, 3, x1, -1, 0.0, &y, 1);
    EXPECT_EQ(y, 321.0);
    y = 0.0;
    f06pac(0, 1, 3, 1.0, a, 3, x2, -2, 0.0, &y, 1);
    EXPECT_EQ(y, 321.0);
    // Transposed, y with incy = -2: y_0 is y[4].
    std::vector<double> yt = {0.0, 7.0, 0.0, 7.0, 0.0};
    const double one = 1.0;
    f06pac(1, 1, 3, 1.0, a, 3, &one, 1, 0.0, yt.data(), -2);
    EXPECT_TRUE(same_bits(yt, {100.0, 7.0, 10.0, 7.0, 1.0}));
}

// The band product with the full band is the general product, bit for bit;
// with a narrow band it is the general product of the matrix with zeros
// outside the band, and band positions outside the matrix are never read.
TEST(F06pbc, MatchesTheGeneralProductOnTheSameMatrix) {
    std::mt19937_64 gen(3);
    struct Shape {
        int m, n, kl, ku;
    } shapes[] = {{6, 6, 5, 5}, {7, 4, 6, 3}, {4, 7, 3, 6}, {9, 6, 2, 1}, {5, 8, 0, 2}, {6, 3, 0, 0},
                  {3, 6, 4, 0}};
    for (const Shape &s : shapes) {
        const int tda = s.kl + s.ku + 1 + 1;  // one spare position per row
        std::vector<double> full(static_cast<std::size_t>(s.m) * s.n, 0.0);
        std::vector<double> band(static_cast<std::size_t>(s.m) * tda, kNaN);
        for (int i = 0; i < s.m; ++i)
            for (int j = std::max(0, i - s.kl); j <= std::min(s.n - 1, i + s.ku); ++j)
                full[i * s.n + j] = band[i * tda + s.kl + j - i] =
                    std::uniform_real_distribution<double>(-1, 1)(gen);
        const bool full_band = s.kl == s.m - 1 && s.ku == s.n - 1;
        for (int trans : {0, 1}) {
            const int lenx = trans == 0 ? s.n : s.m, leny = trans == 0 ? s.m : s.n;
            const auto x = place(random_vector(lenx, gen, 0.2), -2, kNaN);
            const auto y0 = random_vector(leny, gen);
            auto got = y0, want = y0;
            f06pbc(trans, s.m, s.n, s.kl, s.ku, 0.5, band.data(), tda, x.data(), -2, 2.0, got.data(), 1);
            f06pac(trans, s.m, s.n, 0.5, full.data(), s.n, x.data(), -2, 2.0, want.data(), 1);
            if (full_band) {
                EXPECT_TRUE(same_bits(got, want)) << s.m << "x" << s.n << " trans " << trans;
            } else {
                for (int p = 0; p < leny; ++p)
                    EXPECT_NEAR(got[p], want[p], 1e-14) << s.m << "x" << s.n << " kl " << s.kl;
            }
        }
    }
    // kl = ku = 0 with tda = 1 multiplies by the diagonal alone.
    const double d[] = {2.0, 3.0, 4.0};
    const double x[] = {1.0, 1.0, 1.0};
    std::vector<double> y = {kNaN, kNaN, kNaN};
    f06pbc(0, 3, 3, 0, 0, 1.0, d, 1, x, 1, 0.0, y.data(), 1);
    EXPECT_TRUE(same_bits(y, {2.0, 3.0, 4.0}));
}

// The symmetric products: full, band with k = n-1 and packed forms of one
// matrix run the same loops, so they agree bit for bit; the column-ordered
// packed product of a triangle equals the row-wise one of the other triangle.
TEST(SymmetricProducts, StorageFormsAgreeBitForBit) {
    std::mt19937_64 gen(5);
    for (int n : {1, 2, 5, 9}) {
        const int tda = n + 1;
        std::vector<double> sym(static_cast<std::size_t>(n) * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                sym[i * n + j] = sym[j * n + i] = std::uniform_real_distribution<double>(-1, 1)(gen);
        for (int uplo : {0, 1}) {
            // Full with the other triangle and the spare column NaN; band and
            // packed by rows.
            std::vector<double> full(static_cast<std::size_t>(n) * tda, kNaN), band(full.size(), kNaN),
                packed;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (uplo == 0 ? j < i : j > i) continue;
                    full[i * tda + j] = sym[i * n + j];
                    band[i * tda + (uplo == 0 ? j - i : n - 1 + j - i)] = sym[i * n + j];
                    packed.push_back(sym[i * n + j]);
                }
            for (int inc : {1, -2}) {
                const auto x = place(random_vector(n, gen, 0.25), inc, kNaN);
                const auto y0 = place(random_vector(n, gen), -inc, kNaN);
                auto y_full = y0, y_band = y0, y_packed = y0, y_cols = y0;
                f06pcc(uplo, n, 0.75, full.data(), tda, x.data(), inc, -1.0, y_full.data(), -inc);
                f06pdc(uplo, n, n - 1, 0.75, band.data(), tda, x.data(), inc, -1.0, y_band.data(), -inc);
                f06pec(uplo, n, 0.75, packed.data(), x.data(), inc, -1.0, y_packed.data(), -inc);
                f06pef(1 - uplo, n, 0.75, packed.data(), x.data(), inc, -1.0, y_cols.data(), -inc);
                EXPECT_TRUE(same_bits(y_full, y_band)) << n;
                EXPECT_TRUE(same_bits(y_full, y_packed)) << n;
                EXPECT_TRUE(same_bits(y_full, y_cols)) << n;
                // And the value itself, from the whole symmetric matrix.
                const auto xs = extract(x, n, inc), ys = extract(y0, n, -inc), r = extract(y_full, n, -inc);
                for (int i = 0; i < n; ++i) {
                    long double s = -1.0L * ys[i];
                    for (int j = 0; j < n; ++j) s += 0.75L * sym[i * n + j] * xs[j];
                    EXPECT_NEAR(r[i], static_cast<double>(s), 1e-14);
                }
            }
        }
    }
}

TEST(SymmetricProducts, NarrowBandAndOversizedK) {
    // Tridiagonal 4 by 4: diagonal 2, off-diagonals -1, held upper (diagonal
    // first) and lower (diagonal last), spare positions NaN.
    const double upper[] = {2, -1, 2, -1, 2, -1, 2, kNaN};
    const double lower[] = {kNaN, 2, -1, 2, -1, 2, -1, 2};
    const double x[] = {1, 2, 3, 4};
    const std::vector<double> want = {0, 0, 0, 5};
    std::vector<double> y(4, kNaN);
    f06pdc(0, 4, 1, 1.0, upper, 2, x, 1, 0.0, y.data(), 1);
    EXPECT_TRUE(same_bits(y, want));
    y.assign(4, kNaN);
    f06pdc(1, 4, 1, 1.0, lower, 2, x, 1, 0.0, y.data(), 1);
    EXPECT_TRUE(same_bits(y, want));
    // k larger than n-1: the windows end at the edge of the matrix.
    const double a2[] = {1, 2, kNaN, kNaN, 3, kNaN, kNaN, kNaN};  // n = 2, k = 3, tda = 4
    const double x2[] = {1, 1};
    std::vector<double> y2(2, 0.0);
    f06pdc(0, 2, 3, 1.0, a2, 4, x2, 1, 0.0, y2.data(), 1);
    EXPECT_TRUE(same_bits(y2, {3.0, 5.0}));
}
