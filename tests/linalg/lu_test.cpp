// The real Crout LU factorisation f03afc, the solve f04ajc and the one-call
// solver f04arc: reports, the small exact cases, P A = L U and determinants
// against tests/data/lu_cholesky_reference.txt (mpmath at 50 digits), singular
// and extreme matrices, and the allocation failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "linalg/factor_fixtures.h"
#include "support/worst.h"
#include "zorvane/f07.h"

using namespace factor_test;
using zor::test::AllocationFailure;
using zor::test::BoxCapture;

namespace {

const double kUntouched = -777.25;
const Integer kUntouchedId = -999;

// A table that failed to load would leave the reference tests with nothing
// to check.
TEST(ReferenceTable, HoldsEveryCase) {
    EXPECT_EQ(reference_cases("general").size(), 10u);
    EXPECT_EQ(reference_cases("spd").size(), 8u);
    EXPECT_EQ(reference_cases("complex").size(), 5u);
    EXPECT_EQ(reference_cases("hpd").size(), 4u);
}

TEST(LuArguments, ChecksInOrderWriteNothing) {
    // Null arrays: any read or write would crash.
    struct Case {
        int routine;  // 0 f03afc, 1 f04ajc, 2 f04arc
        Integer n, tda, nrhs, tdb;
        std::string text;
    } cases[] = {
        {0, 0, 5, 1, 1, int_lt("n", 0)},
        {0, -4, -9, 1, 1, int_lt("n", -4)},
        {0, 3, 2, 1, 1, two_int_lt("tda", 2, "n", 3)},
        {1, 0, 0, 0, 0, int_lt("n", 0)},
        {1, 3, 2, 0, 0, two_int_lt("tda", 2, "n", 3)},
        {1, 3, 3, 0, 0, int_lt("nrhs", 0)},
        {1, 3, 3, 4, 3, two_int_lt("tdb", 3, "nrhs", 4)},
        {2, -1, 1, 1, 1, int_lt("n", -1)},
        {2, 12, 11, 1, 1, two_int_lt("tda", 11, "n", 12)},
    };
    const char *names[] = {"f03afc", "f04ajc", "f04arc"};
    for (const auto &c : cases) {
        double d1 = kUntouched;
        Integer id = kUntouchedId;
        Outcome o = run([&](ZorError *f) {
            if (c.routine == 0) f03afc(c.n, nullptr, c.tda, nullptr, &d1, &id, f);
            if (c.routine == 1) f04ajc(c.n, c.nrhs, nullptr, c.tda, nullptr, nullptr, c.tdb, f);
            if (c.routine == 2) f04arc(c.n, nullptr, c.tda, nullptr, nullptr, f);
        });
        const Integer code = c.text.rfind("ZE_2_", 0) == 0 ? ZE_2_INT_ARG_LT : ZE_INT_ARG_LT;
        expect_report(o, code, c.text, names[c.routine]);
        EXPECT_EQ(d1, kUntouched);
        EXPECT_EQ(id, kUntouchedId);
    }
}

TEST(LuArguments, NullRecordShowsTheErrorBox) {
    BoxCapture boxes;
    f04arc(0, nullptr, 1, nullptr, nullptr, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine f04arc: " + int_lt("n", 0));
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST(CroutLu, SmallExactCases) {
    {  // n = 1: the pivot is the matrix; d1 * 2^id = 5.
        double a = 5.0, d1;
        Integer pivot = -3, id;
        Outcome o = run([&](ZorError *f) { f03afc(1, &a, 1, &pivot, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03afc");
        EXPECT_EQ(a, 5.0);
        EXPECT_EQ(pivot, 1);
        EXPECT_EQ(d1, 5.0 / 16.0);
        EXPECT_EQ(id, 4);
    }
    {  // Rows (1, 1e6), (2, 1): row 1 has the larger scaled candidate.
        double a[4] = {1.0, 1e6, 2.0, 1.0}, d1;
        Integer pivot[2], id;
        f03afc(2, a, 2, pivot, &d1, &id, nullptr);
        EXPECT_EQ(pivot[0], 2);
        EXPECT_EQ(pivot[1], 2);
        EXPECT_EQ(a[0], 2.0);  // L = ((2, 0), (1, 1e6 - 0.5)), U = ((1, 0.5), (0, 1))
        EXPECT_EQ(a[1], 0.5);
        EXPECT_EQ(a[2], 1.0);
        EXPECT_EQ(a[3], 1e6 - 0.5);
        EXPECT_EQ(id, 24);
        EXPECT_EQ(std::ldexp(d1, id), 1.0 - 2e6);
        EXPECT_GE(std::fabs(d1), 0.0625);
        EXPECT_LT(std::fabs(d1), 1.0);
    }
    {  // Rows (3, 1e6), (2, 1): 3 > 2 but row 0 is tiny against its own norm.
        double a[4] = {3.0, 1e6, 2.0, 1.0}, d1;
        Integer pivot[2], id;
        f03afc(2, a, 2, pivot, &d1, &id, nullptr);
        EXPECT_EQ(pivot[0], 2);
        EXPECT_EQ(a[0], 2.0);
    }
    {  // Equal scaled candidates: the lower row wins, and there is no interchange.
        double a[9] = {3.0, 4.0, 0.0, -3.0, 0.0, 4.0, 1.0, 1.0, 1.0}, d1;
        Integer pivot[3], id;
        f03afc(3, a, 3, pivot, &d1, &id, nullptr);
        EXPECT_EQ(pivot[0], 1);
        EXPECT_EQ(a[0], 3.0);
    }
}

TEST(CroutLu, FactorsAndDeterminantsMatchTheReference) {
    for (const RefCase *c : reference_cases("general")) {
        SCOPED_TRACE(c->name);
        const Integer n = c->n;
        // A wider trailing dimension, with guard values that must survive.
        const Integer tda = n + 3;
        std::vector<double> a(static_cast<size_t>(n) * tda, kUntouched), lu(c->a.size());
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) a[i * tda + j] = c->a[i * n + j];
        std::vector<Integer> pivot(n);
        double d1;
        Integer id;
        Outcome o = run([&](ZorError *f) { f03afc(n, a.data(), tda, pivot.data(), &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03afc");
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = 0; j < n; ++j) lu[i * n + j] = a[i * tda + j];
            for (Integer j = n; j < tda; ++j) EXPECT_EQ(a[i * tda + j], kUntouched);
            EXPECT_GE(pivot[i], i + 1);
            EXPECT_LE(pivot[i], n);
        }
        EXPECT_LT(lu_residual(c->a, lu, pivot, n), 8 * n * 1.1e-16);
        EXPECT_GE(std::fabs(d1), 0.0625);
        EXPECT_LT(std::fabs(d1), 1.0);
        EXPECT_EQ(id % 4, 0);
        EXPECT_LT(det_rel_error(d1, id, *c), 4 * n * 1.1e-16);

        // The solve, all right-hand sides at once, stride wider than nrhs.
        const Integer tdb = c->nrhs + 1;
        std::vector<double> b(static_cast<size_t>(n) * tdb, kUntouched);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < c->nrhs; ++j) b[i * tdb + j] = c->b[i * c->nrhs + j];
        o = run([&](ZorError *f) { f04ajc(n, c->nrhs, a.data(), tda, pivot.data(), b.data(), tdb, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f04ajc");
        for (Integer j = 0; j < c->nrhs; ++j) {
            double err = 0, xmax = 0;
            for (Integer i = 0; i < n; ++i) {
                err = zor::test::worst(err, std::fabs(b[i * tdb + j] - c->x[i * c->nrhs + j]));
                xmax = std::fmax(xmax, std::fabs(c->x[i * c->nrhs + j]));
            }
            EXPECT_LT(err / xmax, 1e-13) << "column " << j;
        }
        for (Integer i = 0; i < n; ++i) EXPECT_EQ(b[i * tdb + c->nrhs], kUntouched);
    }
}

TEST(CroutLu, SeveralRightHandSidesSolveLikeOneAtATime) {
    const RefCase *c = reference_cases("general")[3];  // 5 x 5, three columns
    ASSERT_EQ(c->nrhs, 3);
    std::vector<double> a = c->a;
    std::vector<Integer> pivot(c->n);
    double d1;
    Integer id;
    f03afc(c->n, a.data(), c->n, pivot.data(), &d1, &id, nullptr);
    std::vector<double> all = c->b;
    f04ajc(c->n, 3, a.data(), c->n, pivot.data(), all.data(), 3, nullptr);
    for (Integer j = 0; j < 3; ++j) {
        std::vector<double> one(c->n);
        for (Integer i = 0; i < c->n; ++i) one[i] = c->b[i * 3 + j];
        f04ajc(c->n, 1, a.data(), c->n, pivot.data(), one.data(), 1, nullptr);
        for (Integer i = 0; i < c->n; ++i) EXPECT_EQ(one[i], all[i * 3 + j]);
    }
}

TEST(CroutLu, IdentityPivotsInterchangeNothing) {
    // L = ((2, 0), (1, 4)), U = ((1, 0.5), (0, 1)): A = ((2, 1), (1, 4.5)).
    const double lu[4] = {2.0, 0.5, 1.0, 4.0};
    const Integer pivot[2] = {1, 2};
    double b[2] = {3.0, 5.5};  // A (1, 1)
    f04ajc(2, 1, lu, 2, pivot, b, 1, nullptr);
    EXPECT_EQ(b[0], 1.0);
    EXPECT_EQ(b[1], 1.0);
}

TEST(CroutLu, SingularMatrices) {
    {  // A zero 1 x 1 matrix fails the row test: pivot cleared, d1 and id untouched.
        double a = 0.0, d1 = kUntouched;
        Integer pivot = 7, id = kUntouchedId;
        Outcome o = run([&](ZorError *f) { f03afc(1, &a, 1, &pivot, &d1, &id, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f03afc");
        EXPECT_EQ(pivot, 0);
        EXPECT_EQ(d1, kUntouched);
        EXPECT_EQ(id, kUntouchedId);
    }
    {  // A row whose squares all underflow is no zero row: the matrix is
       // regular, det = -3e-170.
        double a[4] = {1.0, 2.0, 1e-170, -1e-170}, d1 = kUntouched;
        Integer pivot[2] = {5, 5}, id = kUntouchedId;
        Outcome o = run([&](ZorError *f) { f03afc(2, a, 2, pivot, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03afc");
        EXPECT_NEAR(std::ldexp(d1, id) / -3e-170, 1.0, 1e-15);
    }
    {  // Column 1 vanishes after elimination: step 1 fails, pivots set up
       // to it, the zero pivot multiplied into d1 without normalisation.
        double a[9] = {1.0, 2.0, 3.0, 2.0, 4.0, 1.0, 0.5, 1.0, 7.0}, d1 = kUntouched;
        Integer pivot[3] = {9, 9, 9}, id = kUntouchedId;
        Outcome o = run([&](ZorError *f) { f03afc(3, a, 3, pivot, &d1, &id, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f03afc");
        EXPECT_EQ(pivot[0], 2);  // (2, 4, 1) has the largest scaled candidate
        EXPECT_GE(pivot[1], 2);
        EXPECT_EQ(pivot[2], 0);
        EXPECT_EQ(d1, 0.0);
        EXPECT_EQ(id, 4);  // after the first pivot, 2 = 2/16 * 2^4
    }
    {  // The 8 eps test: a scaled pivot of 1e-300 fails although it is not 0.
        double a[4] = {1.0, 0.0, 1.0, 1e-300}, d1;
        Integer pivot[2], id;
        Outcome o = run([&](ZorError *f) { f03afc(2, a, 2, pivot, &d1, &id, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f03afc");
        EXPECT_EQ(d1, 0.0625 * 1e-300);
    }
}

TEST(CroutLu, RowsWhosePlainSumOfSquaresOverflows) {
    {  // diag(1e200, 1) is regular: its first row's norm is formed from a
       // scaled sum.
        double a[4] = {1e200, 0.0, 0.0, 1.0}, d1;
        Integer pivot[2], id;
        Outcome o = run([&](ZorError *f) { f03afc(2, a, 2, pivot, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03afc");
        EXPECT_EQ(pivot[0], 1);
        EXPECT_EQ(pivot[1], 2);
        EXPECT_NEAR(std::log2(std::fabs(d1)) + id, std::log2(1e200), 1e-12);
        double x[2] = {3e200, 5.0};
        f04ajc(2, 1, a, 2, pivot, x, 1, nullptr);
        EXPECT_EQ(x[0], 3.0);
        EXPECT_EQ(x[1], 5.0);
    }
    {  // The pivot choice depends on the rows' relative sizes only: a row
       // of huge entries chooses as the same row brought to unit size.
        const double row0[3] = {2.0, 1.0, 3.0};
        double big[9] = {0x1p600 * row0[0], 0x1p600 * row0[1], 0x1p600 * row0[2],
                         1.0, 5.0, 1.0, 2.9, 0.1, 0.2};
        double small[9] = {row0[0], row0[1], row0[2], 1.0, 5.0, 1.0, 2.9, 0.1, 0.2};
        Integer pb[3], ps[3], id;
        double d1;
        f03afc(3, big, 3, pb, &d1, &id, nullptr);
        f03afc(3, small, 3, ps, &d1, &id, nullptr);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(pb[k], ps[k]);
    }
}

// Matrices scaled near underflow: every row's plain sum of squares is 0 or
// subnormal, yet the matrix is as regular as the unscaled one. The row
// scales come from scaled sums, so the factorisation runs as on the
// unscaled matrix: by a power of two exactly (the same pivots and d1, id
// moved by log2 of the factor times n), by other factors to rounding.
TEST(CroutLu, RowsWhosePlainSumOfSquaresUnderflows) {
    const std::vector<double> two = {1.0, 2.0, 3.0, 5.0};
    const std::vector<double> five = {4.0, -1.0, 2.0, 0.5, 3.0,  1.0, 5.0, -2.0, 1.0,  0.0,
                                      2.0, 1.0,  6.0, 1.0, -1.0, 0.5, 1.0, 1.0,  7.0,  2.0,
                                      3.0, 0.0,  -1.0, 2.0, 8.0};
    struct Case {
        double factor;
        int log2_factor;  // when the factor is a power of two, else 0
        double tol;       // on log2 |det|
    } cases[] = {{0x1p-1000, -1000, 0.0}, {1e-300, 0, 1e-12}, {0x1p-1023, -1023, 1e-9}};
    for (const auto *m : {&two, &five}) {
        const Integer n = m->size() == 4 ? 2 : 5;
        std::vector<double> a0 = *m;
        std::vector<Integer> p0(n);
        double d0;
        Integer id0;
        f03afc(n, a0.data(), n, p0.data(), &d0, &id0, nullptr);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", factor " << c.factor);
            std::vector<double> a(*m);
            for (double &v : a) v *= c.factor;
            std::vector<Integer> p(n);
            double d1;
            Integer id;
            Outcome o = run([&](ZorError *f) { f03afc(n, a.data(), n, p.data(), &d1, &id, f); });
            expect_report(o, ZE_NOERROR, kSuccess, "f03afc");
            EXPECT_EQ(p, p0);
            const double want = std::log2(std::fabs(d0)) + id0 + n * std::log2(c.factor);
            if (c.tol == 0.0) {
                EXPECT_EQ(d1, d0);
                EXPECT_EQ(id, id0 + n * c.log2_factor);
            } else {
                EXPECT_EQ(std::signbit(d1), std::signbit(d0));
                EXPECT_NEAR(std::log2(std::fabs(d1)) + id, want, c.tol);
            }
            // The blocked and column-ordered factorisations take the same
            // pivots and factor the same matrix.
            std::vector<double> b(*m), piv(n);
            for (double &v : b) v *= c.factor;
            Integer info = -5;
            f07adg(n, n, b.data(), n, piv.data(), &info);
            EXPECT_EQ(info, 0);
            for (Integer k = 0; k < n; ++k) EXPECT_EQ(piv[k], p0[k]) << k;
            std::vector<double> col(static_cast<std::size_t>(n) * n), cpiv(n);
            for (Integer i = 0; i < n; ++i)
                for (Integer j = 0; j < n; ++j) col[j * n + i] = (*m)[i * n + j] * c.factor;
            info = -5;
            f07ad0(n, n, col.data(), n, cpiv.data(), &info);
            EXPECT_EQ(info, 0);
            for (Integer k = 0; k < n; ++k) EXPECT_EQ(cpiv[k], p0[k]) << k;
        }
    }
    // The example of two rows of 1e-300s.
    {
        double a[4] = {1e-300, 2e-300, 3e-300, 5e-300}, d1;
        Integer pivot[2], id;
        Outcome o = run([&](ZorError *f) { f03afc(2, a, 2, pivot, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03afc");
        EXPECT_EQ(pivot[0], 2);
        EXPECT_NEAR(std::log2(std::fabs(d1)) + id, 2 * std::log2(1e-300), 1e-12);
        EXPECT_LT(d1, 0.0);  // det = -1e-600
    }
    // A row of zeros beside tiny rows is still singular, and reported as the
    // zero row it is.
    {
        double a[9] = {1e-300, 2e-300, 0.0, 0.0, 0.0, 0.0, 3e-300, 5e-300, 1e-300}, d1 = kUntouched;
        Integer pivot[3] = {7, 7, 7}, id = kUntouchedId;
        Outcome o = run([&](ZorError *f) { f03afc(3, a, 3, pivot, &d1, &id, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f03afc");
        EXPECT_EQ(d1, kUntouched);
        double b[9] = {1e-300, 2e-300, 0.0, 0.0, 0.0, 0.0, 3e-300, 5e-300, 1e-300}, piv[3];
        Integer info = -5;
        f07adg(3, 3, b, 3, piv, &info);
        EXPECT_EQ(info, 2);
        double col[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) col[j * 3 + i] = b[i * 3 + j];
        info = -5;
        f07ad0(3, 3, col, 3, piv, &info);
        EXPECT_EQ(info, 2);
    }
}

TEST(CroutLu, InfiniteDeterminantEndsTheNormalisation) {
    // The second pivot overflows to -Inf during elimination; d1 is left
    // infinite instead of being scaled for ever.
    double a[4] = {1.0, 1e14, -1.7e293, 1.7e308}, d1;
    Integer pivot[2], id;
    Outcome o = run([&](ZorError *f) { f03afc(2, a, 2, pivot, &d1, &id, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f03afc");
    EXPECT_TRUE(std::isinf(a[3]));
    EXPECT_TRUE(std::isinf(d1));
}

TEST(LuSolver, SolvesAndLeavesBUnchanged) {
    for (const RefCase *c : reference_cases("general")) {
        if (c->nrhs != 1) continue;
        SCOPED_TRACE(c->name);
        std::vector<double> a = c->a, b = c->b, x(c->n, kUntouched);
        Outcome o = run([&](ZorError *f) { f04arc(c->n, a.data(), c->n, b.data(), x.data(), f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f04arc");
        EXPECT_EQ(b, c->b);
        double err = 0, xmax = 0;
        for (Integer i = 0; i < c->n; ++i) {
            err = zor::test::worst(err, std::fabs(x[i] - c->x[i]));
            xmax = std::fmax(xmax, std::fabs(c->x[i]));
        }
        EXPECT_LT(err / xmax, 1e-13);
    }
}

TEST(LuSolver, HostileValuesFailOrKeepARepresentableSolution) {
    // A NaN row is a singular matrix for every LU path; a solution that is
    // representable though the forward solve overflows on the way
    // (A = [[4, -1], [-1, 4]], b = (DBL_MAX, DBL_MAX), x = DBL_MAX / 3) is
    // returned; a solution that is not representable (A singular to working
    // precision) is reported as singular. Real routines get the real parts.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char *what;
        Complex a[4];
        Complex b[2];
        Integer code;  // f04arc, f04aac (and f04adc)
        Integer info;  // f07adg and f07ad0
    } cases[] = {
        {"NaN element", {{nan, 0}, {1, 0}, {1, 0}, {4, 0}}, {{1, 0}, {1, 0}}, ZE_SINGULAR, 1},
        {"Inf element", {{HUGE_VAL, 0}, {1, 0}, {1, 0}, {4, 0}}, {{1, 0}, {1, 0}}, ZE_SINGULAR, 1},
        {"b overflows in the forward solve", {{4, 0}, {-1, 0}, {-1, 0}, {4, 0}},
         {{big, 0}, {big, 0}}, ZE_NOERROR, 0},
        {"singular to working precision", {{1, 0}, {1, 0}, {1, 0}, {1, 1e-300}}, {{1, 0}, {1e10, 0}},
         ZE_SINGULAR, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool complex_only = c.a[3].im != 0.0;
        double ra[4], rb[2], x[2];
        for (int i = 0; i < 4; ++i) ra[i] = c.a[i].re;
        for (int i = 0; i < 2; ++i) rb[i] = c.b[i].re;
        if (!complex_only) {
            Outcome o = run([&](ZorError *f) { f04arc(2, ra, 2, rb, x, f); });
            expect_report(o, c.code, c.code == ZE_SINGULAR ? kSingular : kSuccess, "f04arc");
            if (c.code == ZE_NOERROR) {
                for (double v : x) EXPECT_NEAR(v / (big / 3.0), 1.0, 4e-16);
            }
            for (int i = 0; i < 4; ++i) ra[i] = c.a[i].re;
            double cx[2] = {0.0, 0.0};
            o = run([&](ZorError *f) { f04aac(ra, 2, rb, 1, 2, 1, cx, 1, f); });
            if (c.code == ZE_NOERROR) {
                EXPECT_EQ(o.calls, 0);
                for (double v : cx) EXPECT_NEAR(v / (big / 3.0), 1.0, 4e-16);
            } else {
                expect_report(o, c.code, kSingular, "f04aac");
            }
            double piv[2];
            Integer info = -1;
            for (int i = 0; i < 4; ++i) ra[i] = c.a[i].re;
            f07adg(2, 2, ra, 2, piv, &info);
            EXPECT_EQ(info, c.info) << "f07adg";
            for (int i = 0; i < 4; ++i) ra[i] = c.a[i].re;
            info = -1;
            f07ad0(2, 2, ra, 2, piv, &info);
            EXPECT_EQ(info, c.info) << "f07ad0";
        }
        Complex za[4], zx[2];
        std::copy(c.a, c.a + 4, za);
        Outcome o = run([&](ZorError *f) { f04adc(2, 1, za, 2, c.b, 1, zx, 1, f); });
        expect_report(o, c.code, c.code == ZE_SINGULAR ? kSingular : kSuccess, "f04adc");
        if (c.code == ZE_NOERROR)
            for (const Complex &v : zx) {
                EXPECT_NEAR(v.re / (big / 3.0), 1.0, 4e-16);
                EXPECT_EQ(v.im, 0.0);
            }
    }
}

TEST(LuSolver, FailuresStopBeforeTheSolve) {
    const double b[2] = {1.0, 2.0};
    {  // Singular: x holds b.
        double a[4] = {1.0, 2.0, 2.0, 4.0}, x[2] = {kUntouched, kUntouched};
        Outcome o = run([&](ZorError *f) { f04arc(2, a, 2, b, x, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f04arc");
        EXPECT_EQ(x[0], 1.0);
        EXPECT_EQ(x[1], 2.0);
    }
    {  // No pivot vector: x holds b, as after every failure past the checks.
        double a[4] = {1.0, 2.0, 3.0, 4.0}, x[2] = {kUntouched, kUntouched};
        AllocationFailure first(1);
        Outcome o = run([&](ZorError *f) { f04arc(2, a, 2, b, x, f); });
        expect_report(o, ZE_ALLOC_FAIL, kAllocFail, "f04arc");
        EXPECT_EQ(x[0], 1.0);
        EXPECT_EQ(x[1], 2.0);
        EXPECT_EQ(a[0], 1.0);
    }
    {  // The factorisation finds no workspace: reported as such, not as a
       // singular matrix, and no solve runs on the unwritten pivots.
        double a[4] = {1.0, 2.0, 3.0, 4.0}, x[2] = {kUntouched, kUntouched};
        AllocationFailure second(2);
        Outcome o = run([&](ZorError *f) { f04arc(2, a, 2, b, x, f); });
        expect_report(o, ZE_ALLOC_FAIL, kAllocFail, "f04arc");
        EXPECT_EQ(x[0], 1.0);
        EXPECT_EQ(x[1], 2.0);
        EXPECT_EQ(a[0], 1.0);
        EXPECT_EQ(a[3], 4.0);
    }
    {  // f03afc itself.
        double a = 2.0, d1 = kUntouched;
        Integer pivot = 5, id = kUntouchedId;
        AllocationFailure first(1);
        Outcome o = run([&](ZorError *f) { f03afc(1, &a, 1, &pivot, &d1, &id, f); });
        expect_report(o, ZE_ALLOC_FAIL, kAllocFail, "f03afc");
        EXPECT_EQ(pivot, 5);
        EXPECT_EQ(d1, kUntouched);
    }
}

}  // namespace
