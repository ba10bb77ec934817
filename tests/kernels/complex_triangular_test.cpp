// Complex triangular products and solves: values against long-double
// products, solve-then-multiply identities, agreement of the storage forms,
// and the loop forms where they show (zero skips before the division, NaN
// from a zero diagonal, the unread unit diagonal).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "complex_level2_support.h"
#include "zorvane/f06.h"

using cl2test::CVec;
using cl2test::extract;
using cl2test::kCNaN;
using cl2test::kNaN;
using cl2test::LC;
using cl2test::place;
using cl2test::random_cvec;
using cl2test::same_bits;

namespace {

const Complex kZero{0.0, 0.0};

// A complex triangle of order n with bandwidth k in every row-wise storage
// form: full (tda = n + 1; the other triangle and the padding NaN, the
// triangle outside the band zero), band (tda = k + 2, NaN outside the band)
// and packed (zeros outside the band). The diagonal is kept away from zero.
struct Triangle {
    int n, k, uplo;
    CVec dense, full, band, packed;
    int tda() const { return n + 1; }
    int tdb() const { return k + 2; }
    int band_pos(int i, int j) const { return i * tdb() + (uplo == 0 ? j - i : k + j - i); }

    // The same triangle with NaN in every stored diagonal element.
    Triangle poisoned_diagonal() const {
        Triangle t = *this;
        int p = 0;
        for (int i = 0; i < n; ++i) {
            t.full[i * tda() + i] = kCNaN;
            t.band[band_pos(i, i)] = kCNaN;
            t.packed[uplo == 0 ? p : p + i] = kCNaN;
            p += uplo == 0 ? n - i : i + 1;
        }
        return t;
    }
};

Triangle make_triangle(int n, int k, int uplo, std::mt19937_64 &gen) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Triangle t{n, k, uplo, CVec(static_cast<std::size_t>(n) * n, kZero), {}, {}, {}};
    t.full.assign(static_cast<std::size_t>(n) * t.tda(), kCNaN);
    t.band.assign(static_cast<std::size_t>(n) * t.tdb(), kCNaN);
    for (int i = 0; i < n; ++i)
        for (int j = (uplo == 0 ? i : 0); j <= (uplo == 0 ? n - 1 : i); ++j) {
            Complex v = kZero;
            if (std::abs(i - j) <= k) {
                v = i == j ? Complex{(u(gen) < 0 ? -2.5 : 2.5) + u(gen) / 2, u(gen)}
                           : Complex{u(gen) / 2, u(gen) / 2};
                t.dense[i * n + j] = v;
                t.band[t.band_pos(i, j)] = v;
            }
            t.full[i * t.tda() + j] = v;
            t.packed.push_back(v);
        }
    return t;
}

// op(A)*x in long double (diagonal 1 for a unit diagonal), and the magnitude
// of each sum.
void dense_product(const Triangle &t, int trans, int diag, const CVec &x, std::vector<LC> *out,
                   std::vector<long double> *magn) {
    const int n = t.n;
    out->assign(n, LC{});
    magn->assign(n, 0.0L);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            LC aij = i == j && diag == 0 ? LC{1.0L, 0.0L} : LC(t.dense[i * n + j]);
            if (trans == 2) aij = cl2test::conj(aij);
            const int r = trans == 0 ? i : j, c = trans == 0 ? j : i;
            (*out)[r] = (*out)[r] + aij * LC(x[c]);
            (*magn)[r] += cl2test::mag(aij) * cl2test::mag(LC(x[c]));
        }
}

enum Kernel { Sfc, Sgc, Shc, Sjc, Skc, Slc };
const char *kernel_name(Kernel k) {
    static const char *names[] = {"f06sfc", "f06sgc", "f06shc", "f06sjc", "f06skc", "f06slc"};
    return names[k];
}

void run(Kernel kern, const Triangle &t, int trans, int diag, CVec &x, int inc) {
    const int u = t.uplo, n = t.n, k = t.k;
    switch (kern) {
        case Sfc: return f06sfc(u, trans, diag, n, t.full.data(), t.tda(), x.data(), inc);
        case Sgc: return f06sgc(u, trans, diag, n, k, t.band.data(), t.tdb(), x.data(), inc);
        case Shc: return f06shc(u, trans, diag, n, t.packed.data(), x.data(), inc);
        case Sjc: return f06sjc(u, trans, diag, n, t.full.data(), t.tda(), x.data(), inc);
        case Skc: return f06skc(u, trans, diag, n, k, t.band.data(), t.tdb(), x.data(), inc);
        case Slc: return f06slc(u, trans, diag, n, t.packed.data(), x.data(), inc);
    }
}

}  // namespace

// Every kernel, option and stride: products match long-double products; a
// solve followed by the long-double product of the same matrix gives back the
// right-hand side; the full, band and packed forms of one triangle agree
// (the zeros outside the band change no sum, at most a zero's sign); and a
// unit diagonal
// holding NaN is never read.
TEST(ComplexTriangular, ProductsAndSolvesOnEveryForm) {
    std::mt19937_64 gen(41);
    for (int n : {1, 2, 5, 9})
        for (int k : {0, 1, 3, 12})
            for (int uplo : {0, 1}) {
                const Triangle plain = make_triangle(n, k, uplo, gen);
                const Triangle poisoned = plain.poisoned_diagonal();
                for (int trans : {0, 1, 2})
                    for (int diag : {0, 1})
                        for (int inc : {1, -1, 3}) {
                            const Triangle &t = diag == 0 ? poisoned : plain;
                            const std::string where =
                                " n " + std::to_string(n) + " k " + std::to_string(k) + " uplo " +
                                std::to_string(uplo) + " trans " + std::to_string(trans) +
                                " diag " + std::to_string(diag) + " inc " + std::to_string(inc);
                            // A fifth of b zero, so that the axpy forms skip steps.
                            const CVec b = random_cvec(n, gen, 0.2);
                            std::vector<LC> want;
                            std::vector<long double> magn;
                            dense_product(plain, trans, diag, b, &want, &magn);
                            CVec first;
                            for (Kernel kern : {Sfc, Sgc, Shc}) {
                                auto x = place(b, inc, kCNaN);
                                run(kern, t, trans, diag, x, inc);
                                EXPECT_TRUE(cl2test::close_to(extract(x, n, inc), want, magn, n))
                                    << kernel_name(kern) << where;
                                if (kern == Sfc) first = x;
                                EXPECT_TRUE(cl2test::same_values(x, first)) << kernel_name(kern) << where;
                            }
                            for (Kernel kern : {Sjc, Skc, Slc}) {
                                auto x = place(b, inc, kCNaN);
                                run(kern, t, trans, diag, x, inc);
                                if (kern == Sjc) first = x;
                                EXPECT_TRUE(cl2test::same_values(x, first)) << kernel_name(kern) << where;
                                const CVec sol = extract(x, n, inc);
                                std::vector<LC> back;
                                dense_product(plain, trans, diag, sol, &back, &magn);
                                for (int p = 0; p < n; ++p) magn[p] += cl2test::mag(LC(b[p]));
                                EXPECT_TRUE(cl2test::close_to(b, back, magn, n))
                                    << kernel_name(kern) << where;
                            }
                        }
            }
}

// In the axpy (transposed) forms a step whose x(i) is zero is skipped whole:
// an all-zero x stays zero without A being read (A all NaN here). The solves
// test for zero before dividing, so a zero diagonal under a zero x(i) gives
// no NaN either.
TEST(ComplexTriangular, ZeroStepsAreSkippedInTheTransposedForms) {
    const int n = 4;
    const CVec nan_full(static_cast<std::size_t>(n) * n, kCNaN);
    const CVec nan_packed(n * (n + 1) / 2, kCNaN);
    for (int uplo : {0, 1})
        for (int trans : {1, 2})
            for (int diag : {0, 1}) {
                CVec x(n, Complex{0.0, -0.0});
                x[1] = {-0.0, 0.0};
                f06sfc(uplo, trans, diag, n, nan_full.data(), n, x.data(), 1);
                f06sgc(uplo, trans, diag, n, 3, nan_full.data(), n, x.data(), 1);
                f06shc(uplo, trans, diag, n, nan_packed.data(), x.data(), 1);
                f06sjc(uplo, trans, diag, n, nan_full.data(), n, x.data(), -1);
                f06skc(uplo, trans, diag, n, 3, nan_full.data(), n, x.data(), 1);
                f06slc(uplo, trans, diag, n, nan_packed.data(), x.data(), 2 - 3);
                for (const Complex &e : x) {
                    EXPECT_EQ(e.re, 0.0);
                    EXPECT_EQ(e.im, 0.0);
                }
            }

    // Upper, non-unit, transposed solve of order 2 with A(0,0) = 0: x(0) = 0
    // skips its step, and x(1) is divided by A(1,1) alone.
    const CVec a = {{0.0, 0.0}, {kNaN, kNaN}, {kNaN, kNaN}, {0.0, 2.0}};
    for (int trans : {1, 2}) {
        CVec x = {{0.0, 0.0}, {4.0, 0.0}};
        f06sjc(0, trans, 1, 2, a.data(), 2, x.data(), 1);
        EXPECT_EQ(x[0].re, 0.0);
        EXPECT_EQ(x[0].im, 0.0);
        EXPECT_EQ(x[1].re, 0.0);
        EXPECT_EQ(x[1].im, trans == 1 ? -2.0 : 2.0) << trans;
    }
}

// Without transpose a zero diagonal element makes its element NaN, and the
// NaN spreads to every element solved after it; nothing is reported.
TEST(ComplexTriangular, ZeroDiagonalGivesNaNWithoutTranspose) {
    // Lower, order 3: A(1,1) = 0, every element below the diagonal 1.
    const CVec a = {{1.0, 0.0}, kCNaN, kCNaN, {1.0, 0.0}, {0.0, 0.0}, kCNaN,
                    {1.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}};
    CVec x = {{1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}};
    f06sjc(1, 0, 1, 3, a.data(), 3, x.data(), 1);
    EXPECT_TRUE(same_bits({x[0]}, CVec{{1.0, 0.0}}));
    for (int i : {1, 2}) {
        EXPECT_TRUE(std::isnan(x[i].re)) << i;
        EXPECT_TRUE(std::isnan(x[i].im)) << i;
    }
    // The band form with k = 0 keeps the NaN to its own element.
    const CVec d = {{2.0, 0.0}, {0.0, 0.0}, {4.0, 0.0}};
    x = {{1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}};
    f06skc(0, 0, 1, 3, 0, d.data(), 1, x.data(), 1);
    EXPECT_TRUE(std::isnan(x[1].re));
    EXPECT_TRUE(same_bits(CVec{x[0], x[2]}, CVec{{0.5, 0.0}, {0.25, 0.0}}));
}
