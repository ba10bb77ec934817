// Complex matrix-vector products: values against long-double products, the
// one-row loop order bit for bit, agreement of the storage forms, the
// Hermitian diagonal and grouping, and the scalar shortcuts.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "complex_level2_support.h"
#include "zorvane/f06.h"

using cl2test::at;
using cl2test::CVec;
using cl2test::extract;
using cl2test::kCNaN;
using cl2test::kInf;
using cl2test::kNaN;
using cl2test::LC;
using cl2test::place;
using cl2test::random_cvec;
using cl2test::same_bits;

namespace {

const Complex kZero{0.0, 0.0};
const Complex kOne{1.0, 0.0};

// alpha*op(D)*x + beta*y in long double for the m by n dense matrix D, with
// the magnitude of the terms of each element.
void reference_gemv(int trans, int m, int n, Complex alpha, const CVec &d, const CVec &x,
                    Complex beta, const CVec &y, std::vector<LC> *want,
                    std::vector<long double> *magnitude) {
    const int leny = trans == 0 ? m : n;
    const int lenx = trans == 0 ? n : m;
    want->assign(leny, LC{});
    magnitude->assign(leny, 0.0L);
    for (int p = 0; p < leny; ++p) {
        LC s;
        long double sm = 0.0L;
        for (int q = 0; q < lenx; ++q) {
            LC e = trans == 0 ? LC(d[p * n + q]) : LC(d[q * n + p]);
            if (trans == 2) e = cl2test::conj(e);
            s = s + e * LC(x[q]);
            sm += cl2test::mag(e) * cl2test::mag(LC(x[q]));
        }
        const bool beta_zero = beta.re == 0.0 && beta.im == 0.0;
        const LC by = beta_zero ? LC{} : LC(beta) * LC(y[p]);
        (*want)[p] = LC(alpha) * s + by;
        (*magnitude)[p] =
            cl2test::mag(LC(alpha)) * sm + (beta_zero ? 0.0L : cl2test::mag(LC(beta)) * cl2test::mag(LC(y[p])));
    }
}

// The general product one row at a time, straight from its definition, in
// plain double arithmetic written out here.
Complex mul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Complex add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }

void plain_gemv(int trans, int m, int n, Complex alpha, const Complex *a, int tda, const Complex *x,
                int incx, Complex beta, Complex *y, int incy) {
    auto eq = [](Complex u, Complex v) { return u.re == v.re && u.im == v.im; };
    if (m == 0 || n == 0 || (eq(alpha, kZero) && eq(beta, kOne))) return;
    const long lenx = trans == 0 ? n : m, leny = trans == 0 ? m : n;
    auto X = [&](long p) { return x[at(p, lenx, incx)]; };
    auto Y = [&](long p) -> Complex & { return y[at(p, leny, incy)]; };
    if (!eq(beta, kOne))
        for (long p = 0; p < leny; ++p) Y(p) = eq(beta, kZero) ? kZero : mul(Y(p), beta);
    if (eq(alpha, kZero)) return;
    for (long i = 0; i < m; ++i) {
        if (trans == 0) {
            Complex t = kZero;
            for (long j = 0; j < n; ++j) t = add(t, mul(X(j), a[i * tda + j]));
            Y(i) = add(Y(i), mul(t, alpha));
        } else {
            if (eq(X(i), kZero)) continue;
            const Complex t = mul(alpha, X(i));
            for (long j = 0; j < n; ++j) {
                Complex e = a[i * tda + j];
                if (trans == 2) e.im = -e.im;
                Y(j) = add(Y(j), mul(t, e));
            }
        }
    }
}

// An m by n matrix held densely and in the full form with tda = n + 2 (the
// two columns past n hold NaN, never to be read).
struct General {
    int m, n;
    CVec dense, full;
    int tda() const { return n + 2; }
};

General make_general(int m, int n, std::mt19937_64 &gen) {
    General g{m, n, random_cvec(static_cast<std::size_t>(m) * n, gen), {}};
    g.full.assign(static_cast<std::size_t>(m) * g.tda() + 1, kCNaN);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) g.full[i * g.tda() + j] = g.dense[i * n + j];
    return g;
}

}  // namespace

TEST(F06sac, MatchesLongDoubleProducts) {
    std::mt19937_64 gen(11);
    const Complex alphas[] = {{1.0, 0.0}, {-0.5, 2.0}};
    const Complex betas[] = {{0.0, 0.0}, {1.0, 0.0}, {0.25, -1.5}};
    for (int trans : {0, 1, 2})
        for (int m : {1, 3, 6})
            for (int n : {1, 2, 7})
                for (int inc : {1, -1, 3}) {
                    const General g = make_general(m, n, gen);
                    const int lenx = trans == 0 ? n : m, leny = trans == 0 ? m : n;
                    const CVec xv = random_cvec(lenx, gen), yv = random_cvec(leny, gen);
                    const auto x = place(xv, inc, kCNaN);
                    for (Complex alpha : alphas)
                        for (Complex beta : betas) {
                            auto y = place(yv, -inc, {7.0, 7.0});
                            f06sac(trans, m, n, alpha, g.full.data(), g.tda(), x.data(), inc, beta,
                                   y.data(), -inc);
                            std::vector<LC> want;
                            std::vector<long double> magn;
                            reference_gemv(trans, m, n, alpha, g.dense, xv, beta, yv, &want, &magn);
                            EXPECT_TRUE(cl2test::close_to(extract(y, leny, -inc), want, magn,
                                                          lenx))
                                << "trans " << trans << " m " << m << " n " << n << " inc " << inc;
                        }
                }
}

// Several rows share one sweep; every bit must be that of the one-row loops,
// for any shape, stride, zero pattern and scalar.
TEST(F06sac, BitIdenticalToTheOneRowLoops) {
    std::mt19937_64 gen(5);
    const Complex alphas[] = {{1.0, 0.0}, {-0.75, 0.5}, {0.0, -0.0}};
    const Complex betas[] = {{0.0, 0.0}, {1.0, -0.0}, {-1.5, 0.25}};
    for (int trans : {0, 1, 2})
        for (int m : {1, 3, 4, 5, 8, 9, 13})
            for (int n : {1, 2, 4, 5, 9})
                for (int inc : {1, -1, 2}) {
                    const General g = make_general(m, n, gen);
                    const int lenx = trans == 0 ? n : m, leny = trans == 0 ? m : n;
                    // A third of x zero, so that the axpy form skips rows.
                    const auto x = place(random_cvec(lenx, gen, 0.33), inc, kCNaN);
                    const auto y0 = place(random_cvec(leny, gen), inc, {3.0, 4.0});
                    for (Complex alpha : alphas)
                        for (Complex beta : betas) {
                            auto got = y0, want = y0;
                            f06sac(trans, m, n, alpha, g.full.data(), g.tda(), x.data(), inc, beta,
                                   got.data(), inc);
                            plain_gemv(trans, m, n, alpha, g.full.data(), g.tda(), x.data(), inc,
                                       beta, want.data(), inc);
                            ASSERT_TRUE(same_bits(got, want))
                                << "trans " << trans << " m " << m << " n " << n << " inc " << inc;
                        }
                }
}

// The band product on a band held row-wise (NaN outside the window) agrees
// bit for bit with the general product on the same matrix held in full with
// zeros outside the band: the zero terms change no sum. Shapes include rows
// whose window is empty (m > n + kl) and kl, ku past the matrix edges.
TEST(F06sbc, AgreesWithTheGeneralProductOnTheSameMatrix) {
    std::mt19937_64 gen(3);
    struct Shape {
        int m, n, kl, ku;
    };
    const Shape shapes[] = {{5, 5, 1, 2}, {7, 3, 0, 0}, {4, 3, 0, 0}, {3, 8, 2, 0},
                            {6, 6, 0, 5}, {4, 4, 9, 9}, {9, 4, 2, 1}, {1, 1, 0, 0}};
    for (const Shape &s : shapes)
        for (int trans : {0, 1, 2})
            for (int inc : {1, -2}) {
                General g = make_general(s.m, s.n, gen);
                const int tdb = s.kl + s.ku + 2;
                CVec band(static_cast<std::size_t>(s.m) * tdb, kCNaN);
                for (int i = 0; i < s.m; ++i)
                    for (int j = 0; j < s.n; ++j) {
                        if (j - i > s.ku || i - j > s.kl) {
                            g.full[i * g.tda() + j] = kZero;
                        } else {
                            band[i * tdb + s.kl + j - i] = g.full[i * g.tda() + j];
                        }
                    }
                const int lenx = trans == 0 ? s.n : s.m, leny = trans == 0 ? s.m : s.n;
                const auto x = place(random_cvec(lenx, gen, 0.25), inc, kCNaN);
                const auto y0 = place(random_cvec(leny, gen), inc, kCNaN);
                for (Complex beta : {kZero, Complex{0.5, -2.0}}) {
                    auto got = y0, want = y0;
                    const Complex alpha{1.25, -0.5};
                    f06sbc(trans, s.m, s.n, s.kl, s.ku, alpha, band.data(), tdb, x.data(), inc,
                           beta, got.data(), inc);
                    f06sac(trans, s.m, s.n, alpha, g.full.data(), g.tda(), x.data(), inc, beta,
                           want.data(), inc);
                    EXPECT_TRUE(same_bits(got, want)) << "m " << s.m << " n " << s.n << " kl "
                                                      << s.kl << " ku " << s.ku << " trans "
                                                      << trans << " inc " << inc;
                }
            }
}

TEST(F06sac, ScalarShortcutsAndSkippedRows) {
    // alpha (-0.0, 0.0) counts as zero and beta (1.0, -0.0) as one: nothing
    // is read (the arrays are null).
    f06sac(0, 3, 3, {-0.0, 0.0}, nullptr, 3, nullptr, 1, {1.0, -0.0}, nullptr, 1);
    f06sbc(1, 3, 3, 1, 1, {0.0, -0.0}, nullptr, 3, nullptr, 1, {1.0, 0.0}, nullptr, 1);
    f06scc(0, 3, {0.0, 0.0}, nullptr, 3, nullptr, 1, {1.0, -0.0}, nullptr, 1);
    f06sdc(1, 3, 1, {0.0, 0.0}, nullptr, 2, nullptr, 1, {1.0, 0.0}, nullptr, 1);
    f06sec(1, 3, {-0.0, -0.0}, nullptr, nullptr, 1, {1.0, 0.0}, nullptr, 1);

    // alpha zero, beta zero: y becomes zero, NaN and infinity included,
    // without A or x being read; another beta only scales y.
    CVec y = {kCNaN, {kInf, 1.0}, {2.0, 3.0}};
    f06sac(0, 3, 2, kZero, nullptr, 2, nullptr, 1, {0.0, -0.0}, y.data(), 1);
    EXPECT_TRUE(same_bits(y, CVec(3, kZero)));
    y = {{1.0, 2.0}, {0.0, 0.0}, {2.0, 3.0}};
    f06sec(0, 3, kZero, nullptr, nullptr, 1, {0.0, 2.0}, y.data(), -1);
    EXPECT_TRUE(same_bits(y, CVec{{-4.0, 2.0}, {0.0, 0.0}, {-6.0, 4.0}}));

    // beta zero with alpha non-zero: old NaN in y does not reach the result.
    const CVec a = {{1.0, 1.0}, {2.0, 0.0}};  // 1 by 2
    const CVec x1 = {{1.0, 0.0}, {0.0, 1.0}};
    y = {kCNaN};
    f06sac(0, 1, 2, kOne, a.data(), 2, x1.data(), 1, kZero, y.data(), 1);
    EXPECT_TRUE(same_bits(y, CVec{{1.0, 3.0}}));

    // Transposed forms skip a row whose multiplier is zero (of either sign),
    // so its NaN does not reach y; the dot-product form reads every element.
    const CVec an = {{kNaN, 0.0}, {kNaN, kNaN}, {1.0, 2.0}, {3.0, -1.0}};  // 2 by 2
    const CVec xz = {{0.0, -0.0}, {1.0, 0.0}};
    for (int trans : {1, 2}) {
        y = {kZero, kZero};
        f06sac(trans, 2, 2, kOne, an.data(), 2, xz.data(), 1, kZero, y.data(), 1);
        const double s = trans == 2 ? -1.0 : 1.0;
        EXPECT_TRUE(same_bits(y, CVec{{1.0, 2.0 * s}, {3.0, -1.0 * s}})) << trans;
        y = {kZero, kZero};
        f06sbc(trans, 2, 2, 1, 1, kOne, CVec{kCNaN, an[0], an[1], an[2], an[3], kCNaN}.data(), 3,
               xz.data(), 1, kZero, y.data(), 1);
        EXPECT_TRUE(same_bits(y, CVec{{1.0, 2.0 * s}, {3.0, -1.0 * s}})) << trans;
    }
    const CVec xz2 = {{1.0, 0.0}, {0.0, 0.0}};
    y = {kZero, kZero};
    f06sac(0, 2, 2, kOne, CVec{{1.0, 0.0}, {kNaN, 0.0}, {1.0, 0.0}, {1.0, 0.0}}.data(), 2,
           xz2.data(), 1, kZero, y.data(), 1);
    EXPECT_TRUE(std::isnan(y[0].re));
    EXPECT_TRUE(same_bits({y[1]}, CVec{{1.0, 0.0}}));
}

TEST(F06sac, ConjugateTransposeOfARealMatrixIsTheTranspose) {
    std::mt19937_64 gen(9);
    General g = make_general(4, 5, gen);
    for (Complex &e : g.full)
        if (!std::isnan(e.re)) e.im = 0.0;
    const CVec x = random_cvec(4, gen);
    CVec y1 = random_cvec(5, gen), y2 = y1;
    f06sac(1, 4, 5, {0.5, 1.0}, g.full.data(), g.tda(), x.data(), 1, {2.0, 0.0}, y1.data(), 1);
    f06sac(2, 4, 5, {0.5, 1.0}, g.full.data(), g.tda(), x.data(), 1, {2.0, 0.0}, y2.data(), 1);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(y1[j].re, y2[j].re);
        EXPECT_EQ(y1[j].im, y2[j].im);
    }
}

namespace {

// A Hermitian matrix of order n with k off-diagonals (zeros outside the
// band), dense and in every storage form of one triangle: full (tda = n + 1),
// band (tda = k + 2) and packed row by row. Every position a form does not
// hold, and the imaginary part of every stored diagonal element, is NaN.
struct Hermitian {
    int n, k, uplo;
    CVec dense, full, band, packed;
    int tda() const { return n + 1; }
    int tdb() const { return k + 2; }
};

Hermitian make_hermitian(int n, int k, int uplo, std::mt19937_64 &gen) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Hermitian h{n, k, uplo, CVec(static_cast<std::size_t>(n) * n, kZero), {}, {}, {}};
    for (int i = 0; i < n; ++i) {
        h.dense[i * n + i] = {u(gen), 0.0};
        for (int j = i + 1; j < n && j - i <= k; ++j) {
            const Complex e{u(gen), u(gen)};
            h.dense[i * n + j] = e;
            h.dense[j * n + i] = {e.re, -e.im};
        }
    }
    h.full.assign(static_cast<std::size_t>(n) * h.tda(), kCNaN);
    h.band.assign(static_cast<std::size_t>(n) * h.tdb(), kCNaN);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (uplo == 0 ? j < i : j > i) continue;
            Complex e = h.dense[i * n + j];
            if (i == j) e.im = kNaN;  // never read
            h.full[i * h.tda() + j] = e;
            h.packed.push_back(e);
            if (std::abs(i - j) <= k) h.band[i * h.tdb() + (uplo == 0 ? j - i : k + j - i)] = e;
        }
    return h;
}

}  // namespace

// The three Hermitian products against long double on the dense matrix, and
// against each other: the full, band and packed forms of one matrix give the
// same bits (the band kernel with its band, the full and packed kernels with
// the zeros outside it). Imaginary parts of the diagonal are NaN throughout.
TEST(F06scc, HermitianFormsMatchLongDoubleAndEachOther) {
    std::mt19937_64 gen(17);
    const Complex alphas[] = {{1.0, 0.0}, {0.5, -1.5}};
    const Complex betas[] = {{0.0, 0.0}, {1.0, 0.0}, {-0.5, 0.75}};
    for (int uplo : {0, 1})
        for (int n : {1, 2, 3, 6, 9})
            for (int k : {0, 1, 3, 12})
                for (int inc : {1, -1, 2}) {
                    const Hermitian h = make_hermitian(n, k, uplo, gen);
                    const CVec xv = random_cvec(n, gen), yv = random_cvec(n, gen);
                    const auto x = place(xv, inc, kCNaN);
                    const int incy = inc == 2 ? -3 : inc;
                    for (Complex alpha : alphas)
                        for (Complex beta : betas) {
                            const auto y0 = place(yv, incy, {5.0, 5.0});
                            auto y1 = y0, y2 = y0, y3 = y0;
                            f06scc(uplo, n, alpha, h.full.data(), h.tda(), x.data(), inc, beta,
                                   y1.data(), incy);
                            f06sdc(uplo, n, k, alpha, h.band.data(), h.tdb(), x.data(), inc, beta,
                                   y2.data(), incy);
                            f06sec(uplo, n, alpha, h.packed.data(), x.data(), inc, beta, y3.data(),
                                   incy);
                            const std::string where = "uplo " + std::to_string(uplo) + " n " +
                                                      std::to_string(n) + " k " +
                                                      std::to_string(k) + " inc " +
                                                      std::to_string(inc);
                            std::vector<LC> want;
                            std::vector<long double> magn;
                            reference_gemv(0, n, n, alpha, h.dense, xv, beta, yv, &want, &magn);
                            EXPECT_TRUE(cl2test::close_to(extract(y1, n, incy), want, magn, n))
                                << where;
                            EXPECT_TRUE(same_bits(y1, y2)) << where;
                            EXPECT_TRUE(same_bits(y1, y3)) << where;
                        }
                }
}

// y_i := y_i + (d + alpha*t2): the diagonal term and the row's sum meet
// before they reach y_i. With y_0 = 1, d = 2^-53 and alpha*t2 = 2^-53 this
// gives 1 + 2^-52; adding d to y_0 first would round back to 1 twice.
TEST(F06scc, DiagonalTermAndRowSumAreAddedFirst) {
    const double h = 0x1p-53;
    const CVec full = {{1.0, kNaN}, {1.0, 0.0}, kCNaN, {1.0, kNaN}};  // upper, tda 2
    const CVec band = {{1.0, kNaN}, {1.0, 0.0}, {1.0, kNaN}, kCNaN};  // upper, k 1, tda 2
    const CVec packed = {{1.0, kNaN}, {1.0, 0.0}, {1.0, kNaN}};
    const CVec x = {{h, 0.0}, {h, 0.0}};
    const Complex want0{1.0 + 2 * h, 0.0};
    CVec y = {kOne, kOne};
    f06scc(0, 2, kOne, full.data(), 2, x.data(), 1, kOne, y.data(), 1);
    EXPECT_TRUE(cl2test::is_same(y[0], want0));
    y = {kOne, kOne};
    f06sdc(0, 2, 1, kOne, band.data(), 2, x.data(), 1, kOne, y.data(), 1);
    EXPECT_TRUE(cl2test::is_same(y[0], want0));
    y = {kOne, kOne};
    f06sec(0, 2, kOne, packed.data(), x.data(), 1, kOne, y.data(), 1);
    EXPECT_TRUE(cl2test::is_same(y[0], want0));
}

// The diagonal term: f06scc and f06sdc multiply by the real part alone, while
// f06sec multiplies by the built value (re, 0), so the infinite parts of
// alpha*x_i meet that 0.0 and give NaN.
TEST(F06sec, DiagonalTermIsAFullComplexProduct) {
    const CVec a = {{2.0, 9.0}};
    const CVec x = {{kInf, 0.0}};
    const Complex alpha{2.0, 1.0};  // alpha*x_0 = (inf, inf)
    CVec y = {kZero};
    f06scc(1, 1, alpha, a.data(), 1, x.data(), 1, kZero, y.data(), 1);
    EXPECT_TRUE(cl2test::is_same(y[0], Complex{kInf, kInf}));
    y = {kZero};
    f06sdc(0, 1, 0, alpha, a.data(), 1, x.data(), 1, kZero, y.data(), 1);
    EXPECT_TRUE(cl2test::is_same(y[0], Complex{kInf, kInf}));
    y = {kZero};
    f06sec(0, 1, alpha, a.data(), x.data(), 1, kZero, y.data(), 1);
    EXPECT_TRUE(std::isnan(y[0].re));
    EXPECT_TRUE(std::isnan(y[0].im));
}
