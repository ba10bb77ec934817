// The complex Cholesky factorisation A = U^H U (f01bnc) and its solve
// (f04awc): reports, the small exact case, U^H U and solutions against
// tests/data/lu_cholesky_reference.txt (mpmath at 50 digits), and the failures
// of the factorisation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "linalg/factor_fixtures.h"
#include "support/worst.h"

using namespace factor_test;

namespace {

// Marks elements a routine must neither read nor write. Both parts are exact in binary, so they
// can be compared with ==.
const Complex kUntouched{-777.25, 3.5};
const double kUntouchedReal = -777.25;

// Exact comparison without tolerance; 0 and -0 count as equal, and a NaN never matches.
bool same(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }

TEST(ComplexCholeskyArguments, ChecksInOrderWriteNothing) {
    struct Case {
        int routine;  // 0 f01bnc, 1 f04awc
        Integer n, tda, nrhs, tdb, tdx;
        std::string text;
    } cases[] = {
        {0, 0, 1, 1, 1, 1, int_lt("n", 0)},
        {0, 2, 1, 1, 1, 1, two_int_lt("tda", 1, "n", 2)},
        {1, -7, 1, 1, 1, 1, int_lt("n", -7)},
        {1, 3, 2, 1, 1, 1, two_int_lt("tda", 2, "n", 3)},
        {1, 3, 3, 0, 1, 1, int_lt("nrhs", 0)},
        {1, 3, 3, 2, 1, 2, two_int_lt("tdb", 1, "nrhs", 2)},
        {1, 3, 3, 2, 2, 1, two_int_lt("tdx", 1, "nrhs", 2)},
    };
    const char *names[] = {"f01bnc", "f04awc"};
    for (const auto &c : cases) {
        // Every array is passed as null, so the limits must be checked before any element is
        // touched. Fields that a routine does not take, such as nrhs for f01bnc, are ignored.
        Outcome o = run([&](ZorError *f) {
            if (c.routine == 0) f01bnc(c.n, nullptr, c.tda, nullptr, f);
            if (c.routine == 1) f04awc(c.n, c.nrhs, nullptr, c.tda, nullptr, nullptr, c.tdb, nullptr, c.tdx, f);
        });
        // rfind with position 0 matches only at the start of the text, so this asks whether the
        // message begins with the two-integer code.
        const Integer code = c.text.rfind("ZE_2_", 0) == 0 ? ZE_2_INT_ARG_LT : ZE_INT_ARG_LT;
        expect_report(o, code, c.text, names[c.routine]);
    }
}

TEST(ComplexCholesky, SmallExactCase) {
    // The lower triangle of A = ((4, 2 + 2i), (2 - 2i, 9)); the strict
    // upper triangle is not read.
    Complex a[4] = {{4, 0}, kUntouched, {2, -2}, {9, 0}};
    double rdiag[2];
    // By hand: u_00 = 2, so rdiag[0] = 1/2 and u_01 = (2 + 2i) / 2 = 1 + i. The second pivot is 9
    // - |1 + i|^2 = 7, which gives rdiag[1] = 1 / sqrt(7).
    Outcome o = run([&](ZorError *f) { f01bnc(2, a, 2, rdiag, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f01bnc");
    EXPECT_TRUE(same(a[1], Complex{1, 1}));  // u_01
    // The diagonal and lower triangle still hold A: U goes into the strict upper triangle and the
    // reciprocals of its diagonal into rdiag.
    EXPECT_TRUE(same(a[0], Complex{4, 0}));
    EXPECT_TRUE(same(a[2], Complex{2, -2}));
    EXPECT_TRUE(same(a[3], Complex{9, 0}));
    EXPECT_EQ(rdiag[0], 0.5);
    EXPECT_EQ(rdiag[1], 1.0 / std::sqrt(7.0));

    // A (1, i) = (4 + 2i - 2, 2 - 2i + 9i) = (2 + 2i, 2 + 7i).
    const Complex b[2] = {{2, 2}, {2, 7}};
    Complex x[2];
    // By hand, U^H y = b gives y = (1 + i, sqrt(7) i), and U x = y then gives x = (1, i). The
    // checks allow 1e-15 because rdiag[1] is rounded.
    o = run([&](ZorError *f) { f04awc(2, 1, a, 2, rdiag, b, 1, x, 1, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f04awc");
    EXPECT_NEAR(x[0].re, 1.0, 1e-15);
    EXPECT_NEAR(x[0].im, 0.0, 1e-15);
    EXPECT_NEAR(x[1].re, 0.0, 1e-15);
    EXPECT_NEAR(x[1].im, 1.0, 1e-15);
    EXPECT_TRUE(same(a[0], Complex{4, 0}));
    EXPECT_TRUE(same(a[3], Complex{9, 0}));
    EXPECT_TRUE(same(a[1], Complex{1, 1}));
    EXPECT_EQ(rdiag[0], 0.5);
}

TEST(ComplexCholesky, Failures) {
    {  // A diagonal element with an imaginary part, named by its position.
        // An imaginary part of 1e-20 is enough to be refused, so the test is for exactly zero.
        Complex a[9] = {{4, 0}, {}, {}, {1, 0}, {2, 1e-20}, {}, {0, 0}, {0, 0}, {5, 0}};
        double rdiag[3] = {kUntouchedReal, kUntouchedReal, kUntouchedReal};
        Outcome o = run([&](ZorError *f) { f01bnc(3, a, 3, rdiag, f); });
        expect_report(o, ZE_DIAG_IMAG_NON_ZERO,
                      "ZE_DIAG_IMAG_NON_ZERO:\n  Matrix diagonal element a[1][1] has non-zero imaginary part.",
                      "f01bnc");
        // Row 0 was finished before the failure, leaving 1 / sqrt(4); row 1 stopped before its
        // entry was written.
        EXPECT_EQ(rdiag[0], 0.5);
        EXPECT_EQ(rdiag[1], kUntouchedReal);
    }
    {
        // The last diagonal element has real part 0 as well, which could not serve as a pivot
        // either; the imaginary part is what gets reported.
        Complex a[9] = {{4, 0}, {}, {}, {0, 0}, {1, 0}, {}, {0, 0}, {0, 0}, {0, 7}};
        double rdiag[3];
        Outcome o = run([&](ZorError *f) { f01bnc(3, a, 3, rdiag, f); });
        EXPECT_EQ(o.text,
                  "ZE_DIAG_IMAG_NON_ZERO:\n  Matrix diagonal element a[2][2] has non-zero imaginary part.");
    }
    {  // Not positive definite at row 1: rdiag[1] holds the pivot 1 - 4.
        Complex a[4] = {{1, 0}, kUntouched, {2, 0}, {1, 0}};
        double rdiag[2];
        Outcome o = run([&](ZorError *f) { f01bnc(2, a, 2, rdiag, f); });
        expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f01bnc");
        EXPECT_EQ(rdiag[0], 1.0);
        // On this failure the entry is the pivot itself, not a reciprocal square root as in the
        // rows that succeeded.
        EXPECT_EQ(rdiag[1], -3.0);
        EXPECT_TRUE(same(a[3], Complex{1, 0}));
    }
}

TEST(ComplexCholesky, FactorsAndSolutionsMatchTheReference) {
    for (const RefCase *c : reference_cases("hpd")) {
        SCOPED_TRACE(c->name);
        // One more column than needed, to hold a marker at the end of each row.
        const Integer n = c->n, nrhs = c->nrhs, tda = n + 1;
        std::vector<Complex> a(static_cast<size_t>(n) * tda, kUntouched);
        // Only the lower triangle is copied in. The strict upper one keeps the marker, so reading
        // it as input would spoil the factor.
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j <= i; ++j) a[i * tda + j] = c->ca[i * n + j];
        std::vector<double> rdiag(n);
        Outcome o = run([&](ZorError *f) { f01bnc(n, a.data(), tda, rdiag.data(), f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f01bnc");
        // (U^H U)_ij for i <= j, with u_kk = 1 / rdiag[k].
        double worst = 0, amax = 0;
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = 0; j <= i; ++j) EXPECT_TRUE(same(a[i * tda + j], c->ca[i * n + j]));
            EXPECT_TRUE(same(a[i * tda + n], kUntouched));
            // The product is Hermitian, so the elements with j >= i cover all of it.
            for (Integer j = i; j < n; ++j) {
                Complex s{0, 0};
                // U is upper triangular, so u_ki is zero for k > i and the sum can stop at i.
                for (Integer k = 0; k <= i; ++k) {
                    // The diagonal of a still holds that of A, so u_kk has to be taken from rdiag;
                    // reading a[k * tda + k] would give the wrong product.
                    const Complex uki = k == i ? Complex{1.0 / rdiag[k], 0} : a[k * tda + i];
                    const Complex ukj = k == j ? Complex{1.0 / rdiag[k], 0} : a[k * tda + j];
                    s = cadd(s, cmul(conj(uki), ukj));
                }
                const Complex want = c->ca[i * n + j];
                worst = zor::test::worst(worst, std::hypot(s.re - want.re, s.im - want.im));
                amax = std::fmax(amax, cabs(want));
            }
        }
        // The bound grows with the order: for n = 10 it is 8.8e-15 relative to the largest element
        // of A.
        EXPECT_LT(worst / amax, 8 * n * 1.1e-16);

        // Kept to show that the solve changes nothing in the factor array, padding included.
        const std::vector<Complex> factored = a;
        const Integer tdx = nrhs + 1;
        std::vector<Complex> x(static_cast<size_t>(n) * tdx, kUntouched);
        o = run([&](ZorError *f) {
            f04awc(n, nrhs, a.data(), tda, rdiag.data(), c->cb.data(), nrhs, x.data(), tdx, f);
        });
        expect_report(o, ZE_NOERROR, kSuccess, "f04awc");
        for (size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(same(a[k], factored[k])) << k;
        // Each right-hand side is measured against its own largest element, so a column of large
        // values cannot hide errors in a small one.
        for (Integer j = 0; j < nrhs; ++j) {
            double err = 0, xmax = 0;
            for (Integer i = 0; i < n; ++i) {
                const Complex w = c->cx[i * nrhs + j], g = x[i * tdx + j];
                err = zor::test::worst(err, std::hypot(g.re - w.re, g.im - w.im));
                xmax = std::fmax(xmax, cabs(w));
            }
            EXPECT_LT(err / xmax, 1e-13);
        }
        for (Integer i = 0; i < n; ++i) EXPECT_TRUE(same(x[i * tdx + nrhs], kUntouched));
    }
}

TEST(ComplexCholesky, SolveClearsTheDiagonalImaginaryParts) {
    // The factor of diag(4, 9) with stray imaginary parts on the diagonal:
    // they are not read, and come back as 0.
    Complex a[4] = {{4, 0.5}, {0, 0}, {0, 0}, {9, -2}};
    // Reciprocals of the factor's diagonal 2 and 3. The first is exact and the second rounded, so
    // x[0] is compared exactly and x[1] within 1e-15.
    double rdiag[2] = {0.5, 1.0 / 3.0};
    const Complex b[2] = {{8, 4}, {9, -18}};
    Complex x[2];
    // Each unknown is its right-hand side times rdiag squared: (8 + 4i) / 4 = 2 + i and (9 - 18i)
    // / 9 = 1 - 2i. Using the stray imaginary parts would change these.
    f04awc(2, 1, a, 2, rdiag, b, 1, x, 1, nullptr);
    EXPECT_TRUE(same(x[0], Complex{2, 1}));
    EXPECT_TRUE(same(a[0], Complex{4, 0}));
    EXPECT_TRUE(same(a[3], Complex{9, 0}));
    EXPECT_NEAR(x[1].re, 1.0, 1e-15);
    EXPECT_NEAR(x[1].im, -2.0, 1e-15);
}

}  // namespace
