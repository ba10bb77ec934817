// The complex Crout LU factorisation f03ahc, the solve f04akc and the
// one-call solver f04adc: reports, the small exact cases, P A = L U,
// determinants and solutions against tests/data/lu_cholesky_reference.txt
// (mpmath at 50 digits), singular matrices and the allocation failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "linalg/factor_fixtures.h"
#include "support/worst.h"

using namespace factor_test;
using zor::test::AllocationFailure;

namespace {

const Complex kUntouched{-777.25, 3.5};
const Integer kUntouchedId = -999;

bool same(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }

TEST(ComplexLuArguments, ChecksInOrderWriteNothing) {
    struct Case {
        int routine;  // 0 f03ahc, 1 f04akc, 2 f04adc
        Integer n, tda, nrhs, tdb, tdx;
        std::string text;
    } cases[] = {
        {0, 0, 1, 1, 1, 1, int_lt("n", 0)},
        {0, 3, 2, 1, 1, 1, two_int_lt("tda", 2, "n", 3)},
        {1, -1, 1, 1, 1, 1, int_lt("n", -1)},
        {1, 2, 1, 1, 1, 1, two_int_lt("tda", 1, "n", 2)},
        {1, 2, 2, 0, 1, 1, int_lt("nrhs", 0)},
        {1, 2, 2, 3, 2, 1, two_int_lt("tdb", 2, "nrhs", 3)},
        {2, 0, 1, 1, 1, 1, int_lt("n", 0)},
        {2, 5, 4, 1, 1, 1, two_int_lt("tda", 4, "n", 5)},
        {2, 5, 5, -3, 1, 1, int_lt("nrhs", -3)},
        {2, 5, 5, 2, 1, 2, two_int_lt("tdb", 1, "nrhs", 2)},
        {2, 5, 5, 2, 2, 1, two_int_lt("tdx", 1, "nrhs", 2)},
    };
    const char *names[] = {"f03ahc", "f04akc", "f04adc"};
    for (const auto &c : cases) {
        Complex d1 = kUntouched;
        Integer id = kUntouchedId;
        Outcome o = run([&](ZorError *f) {
            if (c.routine == 0) f03ahc(c.n, nullptr, c.tda, nullptr, &d1, &id, f);
            if (c.routine == 1) f04akc(c.n, c.nrhs, nullptr, c.tda, nullptr, nullptr, c.tdb, f);
            if (c.routine == 2) f04adc(c.n, c.nrhs, nullptr, c.tda, nullptr, c.tdb, nullptr, c.tdx, f);
        });
        const Integer code = c.text.rfind("ZE_2_", 0) == 0 ? ZE_2_INT_ARG_LT : ZE_INT_ARG_LT;
        expect_report(o, code, c.text, names[c.routine]);
        EXPECT_TRUE(same(d1, kUntouched));
        EXPECT_EQ(id, kUntouchedId);
    }
}

TEST(ComplexLu, SmallExactCases) {
    struct Case {
        Complex a, d1;
        Integer id;
    } cases[] = {
        {{0.0, 5.0}, {0.0, 5.0 / 16.0}, 4},
        {{3.0, 4.0}, {3.0 / 16.0, 0.25}, 4},  // the imaginary part is the larger
        {{-4.0, 4.0}, {-0.25, 0.25}, 4},      // a tie: scaled by the imaginary part
        {{0.5, -0.03125}, {0.5, -0.03125}, 0},
        {{0.001, -0.03125}, {0.016, -0.5}, -4},
    };
    for (const auto &c : cases) {
        Complex a = c.a, d1;
        Integer pivot = -5, id;
        Outcome o = run([&](ZorError *f) { f03ahc(1, &a, 1, &pivot, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03ahc");
        EXPECT_EQ(pivot, 1);
        EXPECT_TRUE(same(d1, c.d1)) << d1.re << " " << d1.im;
        EXPECT_EQ(id, c.id);
        EXPECT_TRUE(same(a, c.a));
    }
}

TEST(ComplexLu, NoToleranceOnThePivots) {
    // ((1, 0), (1, 1e-300)): the rows tie at step 0 and row 0 stays; the
    // second pivot 1e-300 is accepted, where the real routine refuses it.
    Complex a[4] = {{1, 0}, {0, 0}, {1, 0}, {1e-300, 0}}, d1;
    Integer pivot[2], id;
    Outcome o = run([&](ZorError *f) { f03ahc(2, a, 2, pivot, &d1, &id, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f03ahc");
    EXPECT_EQ(pivot[0], 1);
    EXPECT_EQ(pivot[1], 2);
    EXPECT_EQ(d1.im, 0.0);
    EXPECT_NEAR(std::log2(d1.re) + id, std::log2(1e-300), 1e-12);
    EXPECT_GE(d1.re, 0.0625);

    double r[4] = {1, 0, 1, 1e-300}, rd1;
    Integer rpivot[2], rid;
    o = run([&](ZorError *f) { f03afc(2, r, 2, rpivot, &rd1, &rid, f); });
    expect_report(o, ZE_SINGULAR, kSingular, "f03afc");
}

TEST(ComplexLu, SingularMatrices) {
    {  // A zero row: found before any step; pivot as on entry.
        Complex a[4] = {{1, 2}, {3, 4}, {0, 0}, {0, 0}}, d1 = kUntouched;
        Integer pivot[2] = {7, 8}, id = kUntouchedId;
        Outcome o = run([&](ZorError *f) { f03ahc(2, a, 2, pivot, &d1, &id, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f03ahc");
        EXPECT_EQ(pivot[0], 7);
        EXPECT_EQ(pivot[1], 8);
        EXPECT_TRUE(same(d1, kUntouched));
        EXPECT_TRUE(same(a[0], Complex{1, 2}));
    }
    {  // Dependent rows: the second pivot is exactly 0; d1 holds the zero product.
        Complex a[4] = {{1, 1}, {2, 0}, {2, 2}, {4, 0}}, d1 = kUntouched;
        Integer pivot[2] = {7, 8}, id = kUntouchedId;
        Outcome o = run([&](ZorError *f) { f03ahc(2, a, 2, pivot, &d1, &id, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f03ahc");
        EXPECT_GE(pivot[0], 1);
        EXPECT_EQ(pivot[1], 2);
        EXPECT_EQ(d1.re, 0.0);
        EXPECT_EQ(d1.im, 0.0);
    }
    {  // The solver: x holds B, no solve.
        Complex a[4] = {{1, 1}, {2, 0}, {2, 2}, {4, 0}};
        const Complex b[2] = {{1, 0}, {0, 1}};
        Complex x[2] = {kUntouched, kUntouched};
        Outcome o = run([&](ZorError *f) { f04adc(2, 1, a, 2, b, 1, x, 1, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f04adc");
        EXPECT_TRUE(same(x[0], b[0]));
        EXPECT_TRUE(same(x[1], b[1]));
    }
}

// Rows whose sum of squared moduli underflows or overflows are measured at a
// power-of-two multiple of their size: the pivots are those of the matrix
// brought to unit size, and a power-of-two factor moves only id.
TEST(ComplexLu, RowsWhoseSumOfSquaresUnderflowsOrOverflows) {
    const Complex m[9] = {{2.0, 1.0},  {1.0, -1.0}, {3.0, 0.5}, {1.0, 0.0}, {5.0, 2.0},
                          {1.0, 1.0},  {2.9, 0.0},  {0.1, 0.3}, {0.2, -0.2}};
    Complex a0[9];
    std::copy(m, m + 9, a0);
    Integer p0[3], id0;
    Complex d0;
    f03ahc(3, a0, 3, p0, &d0, &id0, nullptr);
    for (const auto &[factor, log2f] : {std::pair{0x1p-1000, -1000}, std::pair{0x1p-1020, -1020},
                                        std::pair{0x1p900, 900}}) {
        SCOPED_TRACE(factor);
        Complex a[9];
        for (int i = 0; i < 9; ++i) a[i] = Complex{m[i].re * factor, m[i].im * factor};
        Integer p[3], id;
        Complex d1;
        Outcome o = run([&](ZorError *f) { f03ahc(3, a, 3, p, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03ahc");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], p0[k]);
        if (log2f == -1020) {
            // Elements such as 0.1 * 2^-1020 are subnormal and rounded at the
            // subnormal spacing, so the determinant agrees to rounding only.
            EXPECT_NEAR(std::log2(std::hypot(d1.re, d1.im)) + id,
                        std::log2(std::hypot(d0.re, d0.im)) + id0 + 3 * log2f, 1e-9);
        } else {
            EXPECT_TRUE(same(d1, d0));
            EXPECT_EQ(id, id0 + 3 * log2f);
        }
    }
    // Only one row tiny: it is chosen as the unscaled row would be.
    Complex a[9], b[9];
    for (int i = 0; i < 9; ++i) a[i] = b[i] = m[i];
    for (int j = 0; j < 3; ++j) a[3 + j] = Complex{m[3 + j].re * 0x1p-600, m[3 + j].im * 0x1p-600};
    Integer pa[3], pb[3], id;
    Complex d1;
    f03ahc(3, a, 3, pa, &d1, &id, nullptr);
    f03ahc(3, b, 3, pb, &d1, &id, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pa[k], pb[k]);
    // A row of zeros beside tiny rows is still reported.
    Complex z[4] = {{1e-300, 0.0}, {0.0, 2e-300}, {0.0, 0.0}, {0.0, 0.0}};
    Integer pz[2] = {7, 7};
    Complex dz = kUntouched;
    Integer idz = kUntouchedId;
    Outcome o = run([&](ZorError *f) { f03ahc(2, z, 2, pz, &dz, &idz, f); });
    EXPECT_EQ(o.code, ZE_SINGULAR);
    EXPECT_TRUE(same(dz, kUntouched));
}

TEST(ComplexLu, InfiniteDeterminantEndsTheNormalisation) {
    Complex a{HUGE_VAL, 0.0}, d1;
    Integer pivot, id;
    Outcome o = run([&](ZorError *f) { f03ahc(1, &a, 1, &pivot, &d1, &id, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f03ahc");
    EXPECT_TRUE(std::isinf(d1.re));
    EXPECT_EQ(id, 0);
}

TEST(ComplexLu, FactorsDeterminantsAndSolutionsMatchTheReference) {
    for (const RefCase *c : reference_cases("complex")) {
        SCOPED_TRACE(c->name);
        const Integer n = c->n, nrhs = c->nrhs, tda = n + 2;
        std::vector<Complex> a(static_cast<size_t>(n) * tda, kUntouched), lu(c->ca.size());
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) a[i * tda + j] = c->ca[i * n + j];
        std::vector<Integer> pivot(n);
        Complex d1;
        Integer id;
        Outcome o = run([&](ZorError *f) { f03ahc(n, a.data(), tda, pivot.data(), &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03ahc");
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = 0; j < n; ++j) lu[i * n + j] = a[i * tda + j];
            for (Integer j = n; j < tda; ++j) EXPECT_TRUE(same(a[i * tda + j], kUntouched));
        }
        EXPECT_LT(lu_residual(c->ca, lu, pivot, n), 8 * n * 1.1e-16);
        const double big = std::fmax(std::fabs(d1.re), std::fabs(d1.im));
        EXPECT_GE(big, 0.0625);
        EXPECT_LT(big, 1.0);
        EXPECT_EQ(id % 4, 0);
        const double sre = std::ldexp(d1.re, id - c->det_e), sim = std::ldexp(d1.im, id - c->det_e);
        EXPECT_LT(std::hypot(sre - c->det_m, sim - c->det_m_im) / std::hypot(c->det_m, c->det_m_im),
                  8 * n * 1.1e-16);

        // The solve with the factors, and the one-call solver.
        std::vector<Complex> b = c->cb;
        o = run([&](ZorError *f) { f04akc(n, nrhs, a.data(), tda, pivot.data(), b.data(), nrhs, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f04akc");
        std::vector<Complex> a2 = c->ca, x(c->cx.size(), kUntouched);
        o = run([&](ZorError *f) { f04adc(n, nrhs, a2.data(), n, c->cb.data(), nrhs, x.data(), nrhs, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f04adc");
        for (Integer j = 0; j < nrhs; ++j) {
            double err = 0, err2 = 0, xmax = 0;
            for (Integer i = 0; i < n; ++i) {
                const Complex w = c->cx[i * nrhs + j];
                err = zor::test::worst(err, std::hypot(b[i * nrhs + j].re - w.re, b[i * nrhs + j].im - w.im));
                err2 = zor::test::worst(err2, std::hypot(x[i * nrhs + j].re - w.re, x[i * nrhs + j].im - w.im));
                xmax = std::fmax(xmax, std::hypot(w.re, w.im));
            }
            EXPECT_LT(err / xmax, 1e-13);
            EXPECT_LT(err2 / xmax, 1e-13);
        }
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) EXPECT_TRUE(same(a2[i * n + j], lu[i * n + j]));
    }
}

TEST(ComplexLu, AllocationFailures) {
    {  // f03ahc's workspace.
        Complex a{2, 1}, d1 = kUntouched;
        Integer pivot = 5, id = kUntouchedId;
        AllocationFailure first(1);
        Outcome o = run([&](ZorError *f) { f03ahc(1, &a, 1, &pivot, &d1, &id, f); });
        expect_report(o, ZE_ALLOC_FAIL, kAllocFail, "f03ahc");
        EXPECT_EQ(pivot, 5);
        EXPECT_TRUE(same(d1, kUntouched));
    }
    // f04adc: its pivot vector, then the factorisation's workspace (passed
    // on with the inner text); x holds B either way and a is untouched.
    for (long nth : {1L, 2L}) {
        SCOPED_TRACE(nth);
        Complex a[4] = {{2, 0}, {1, 1}, {0, 1}, {3, 0}};
        const Complex b[2] = {{1, 0}, {0, 1}};
        Complex x[2] = {kUntouched, kUntouched};
        AllocationFailure fail_nth(nth);
        Outcome o = run([&](ZorError *f) { f04adc(2, 1, a, 2, b, 1, x, 1, f); });
        expect_report(o, ZE_ALLOC_FAIL, kAllocFail, "f04adc");
        EXPECT_TRUE(same(x[0], b[0]));
        EXPECT_TRUE(same(x[1], b[1]));
        EXPECT_TRUE(same(a[1], Complex{1, 1}));
    }
}

}  // namespace
