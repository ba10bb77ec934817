// Real QR factorisation and its orthogonal factor, checked by identities
// (A = Q (R over 0), Q^T Q = I, Q then Q^T returns B), by the exact values
// of single reflections, and by |R| from LAPACK on hard matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "support/capture.h"
#include "support/outcome.h"
#include "zorvane/f01.h"

namespace {

using zor::test::orth::kEps;
using zor::test::orth::kNaN;
using zor::test::orth::Mat;

using zor::test::last;
using zor::test::Outcome;

// Q (m x m) formed from a factorisation by f01qec with ncolq = m.
Mat form_q(const Mat &fact, const std::vector<double> &zeta, int m, int n) {
    // Q has m columns but the factorisation only n, so the first n are copied in and f01qec fills
    // in the rest. The array has to be wide enough for max(n, ncolq), which is m here.
    Mat q(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) q(i, j) = fact(i, j);
    zor::test::Recorder rec;
    // f01qec overwrites the factorisation with Q in place. Working on the copy leaves the caller's
    // fact intact, so r_over_zero can still read R from the same matrix afterwards.
    f01qec(Zor_ScalarsSeparate, m, n, m, q.data(), q.td, zeta.data(), rec.fail());
    // This has to be an EXPECT: the ASSERT macros return without a value, which does not compile
    // in a function returning Mat.
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    return q;
}

// (R over 0), m x n, from the upper triangle of a factorisation.
Mat r_over_zero(const Mat &fact, int m, int n) {
    // Only the upper triangle is written below, so the zeros under the diagonal and in rows n to m
    // - 1 rely on a new Mat starting out as zero.
    Mat r(m, n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) r(i, j) = fact(i, j);
    return r;
}

// A scalar of 0 marks a column that got no reflection. Otherwise zeta = sqrt((|alpha| + |beta|) /
// |beta|), where |alpha| runs from 0 to |beta|, hence the range 1 to sqrt(2): alpha = 3, beta = -5
// gives sqrt(8/5), about 1.26. A NaN fails every one of these comparisons, so a scalar that was
// never written is caught when the caller fills zeta with NaN first.
void expect_scalars_valid(const std::vector<double> &zeta) {
    for (double z : zeta)
        EXPECT_TRUE(z == 0.0 || (z >= 1.0 && z <= std::sqrt(2.0))) << z;
}

// ---- argument errors and quick returns ----

struct ErrorCase {
    const char *what;
    // A lambda without captures converts to this plain function pointer, so each table row carries
    // its complete call with literal arguments.
    void (*call)(ZorError *);
    Integer code;
    const char *routine;
    // Compared in full by the error table. The quick-return table leaves it empty and does not
    // compare it.
    const char *text;
};

// Some rows break two rules at once to fix the order of the checks: m = -3, n = -1 has both n > m
// and n < 0, and must be reported as n > m. The texts also fix the number layout: integers in the
// two-argument messages are padded to two characters ("m =  3", "m = -3"), those in the
// single-argument messages are not.
TEST(QrArguments, EachCheckInOrderWithItsText) {
    // Null arrays: a check that let the call through would crash.
    const ErrorCase cases[] = {
        {"qcc n > m", [](ZorError *f) { f01qcc(3, 4, nullptr, 4, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01qcc",
         "ZE_2_INT_ARG_LT:\n  On entry m =  3 while n =  4.\n  These parameters must satisfy m >= n"},
        {"qcc n < 0", [](ZorError *f) { f01qcc(3, -1, nullptr, 4, nullptr, f); }, ZE_INT_ARG_LT,
         "f01qcc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"qcc n > m before n < 0", [](ZorError *f) { f01qcc(-3, -1, nullptr, 4, nullptr, f); },
         ZE_2_INT_ARG_LT, "f01qcc",
         "ZE_2_INT_ARG_LT:\n  On entry m = -3 while n = -1.\n  These parameters must satisfy m >= n"},
        {"qcc tda < n", [](ZorError *f) { f01qcc(5, 4, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01qcc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  3 while n =  4.\n  These parameters must satisfy tda >= n"},
        {"qdc trans", [](ZorError *f) { f01qdc(3, 1, 5, 4, nullptr, 4, nullptr, 0, nullptr, 0, f); },
         ZE_BAD_PARAM, "f01qdc", "ZE_BAD_PARAM:\n  On entry parameter trans had an illegal value."},
        {"qdc wheret", [](ZorError *f) { f01qdc(1, 2, 5, 4, nullptr, 4, nullptr, 0, nullptr, 0, f); },
         ZE_BAD_PARAM, "f01qdc", "ZE_BAD_PARAM:\n  On entry parameter wheret had an illegal value."},
        {"qdc n > m", [](ZorError *f) { f01qdc(1, 1, 3, 4, nullptr, 4, nullptr, 2, nullptr, 2, f); },
         ZE_2_INT_ARG_LT, "f01qdc",
         "ZE_2_INT_ARG_LT:\n  On entry m =  3 while n =  4.\n  These parameters must satisfy m >= n"},
        {"qdc n < 0", [](ZorError *f) { f01qdc(0, 0, 3, -2, nullptr, 4, nullptr, 2, nullptr, 2, f); },
         ZE_INT_ARG_LT, "f01qdc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -2."},
        {"qdc tda < n", [](ZorError *f) { f01qdc(0, 1, 5, 4, nullptr, 2, nullptr, 2, nullptr, 2, f); },
         ZE_2_INT_ARG_LT, "f01qdc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  4.\n  These parameters must satisfy tda >= n"},
        {"qdc ncolb < 0", [](ZorError *f) { f01qdc(0, 1, 5, 4, nullptr, 4, nullptr, -1, nullptr, 2, f); },
         ZE_INT_ARG_LT, "f01qdc",
         "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        {"qdc tdb < ncolb", [](ZorError *f) { f01qdc(2, 1, 5, 4, nullptr, 4, nullptr, 3, nullptr, 2, f); },
         ZE_2_INT_ARG_LT, "f01qdc",
         "ZE_2_INT_ARG_LT:\n  On entry tdb =  2 while ncolb =  3.\n  These parameters must satisfy tdb >= ncolb"},
        {"qec wheret", [](ZorError *f) { f01qec(-1, 5, 4, 0, nullptr, 4, nullptr, f); }, ZE_BAD_PARAM,
         "f01qec", "ZE_BAD_PARAM:\n  On entry parameter wheret had an illegal value."},
        {"qec n > m", [](ZorError *f) { f01qec(1, 3, 4, 2, nullptr, 4, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01qec",
         "ZE_2_INT_ARG_LT:\n  On entry m =  3 while n =  4.\n  These parameters must satisfy m >= n"},
        {"qec n < 0", [](ZorError *f) { f01qec(1, 3, -4, 2, nullptr, 4, nullptr, f); }, ZE_INT_ARG_LT,
         "f01qec", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -4."},
        {"qec ncolq < 0", [](ZorError *f) { f01qec(0, 5, 4, -2, nullptr, 4, nullptr, f); }, ZE_INT_ARG_LT,
         "f01qec", "ZE_INT_ARG_LT:\n  On entry, ncolq must not be less than 0: ncolq = -2."},
        {"qec ncolq > m", [](ZorError *f) { f01qec(1, 5, 4, 6, nullptr, 6, nullptr, f); },
         ZE_2_INT_ARG_GT, "f01qec",
         "ZE_2_INT_ARG_GT:\n  On entry ncolq =  6 while m =  5.\n  These parameters must satisfy ncolq <= m"},
        {"qec tda < ncolq", [](ZorError *f) { f01qec(1, 9, 4, 7, nullptr, 4, nullptr, f); },
         ZE_2_INT_ARG_LT, "f01qec",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  4 while max(n,ncolq) =  7.\n"
         "  These parameters must satisfy tda >= max(n,ncolq)"},
        {"qec tda < n", [](ZorError *f) { f01qec(1, 9, 6, 2, nullptr, 5, nullptr, f); },
         ZE_2_INT_ARG_LT, "f01qec",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  5 while max(n,ncolq) =  6.\n"
         "  These parameters must satisfy tda >= max(n,ncolq)"},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        rec.record().code = 77;  // not cleared at entry: the report sets it
        c.call(rec.fail());
        const Outcome o = last(rec);
        // Exactly one report: the routine has to stop at its first failed check, not go on to the
        // next one or into the null arrays.
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.routine, c.routine) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
        // The code is checked twice, as the handler saw it and as it remains in the caller's
        // record after the return.
        EXPECT_EQ(rec.record().code, c.code) << c.what;
    }
}

// A quick return still goes through the error handler, once, with the success code. The rows pass
// null arrays and mostly impossible dimensions, so touching the data or running a later check
// would crash or give another code.
TEST(QrArguments, QuickReturnsReportSuccessThroughTheHandler) {
    const ErrorCase cases[] = {
        {"qcc n = 0", [](ZorError *f) { f01qcc(0, 0, nullptr, 0, nullptr, f); }, 0, "f01qcc", ""},
        {"qcc n = 0, m > 0", [](ZorError *f) { f01qcc(4, 0, nullptr, 0, nullptr, f); }, 0, "f01qcc", ""},
        // ncolb = 0: m, n, tda and tdb are not looked at.
        {"qdc ncolb = 0", [](ZorError *f) { f01qdc(1, 1, 2, 9, nullptr, -5, nullptr, 0, nullptr, -1, f); },
         0, "f01qdc", ""},
        {"qdc n = 0", [](ZorError *f) { f01qdc(2, 0, 2, 0, nullptr, -5, nullptr, 3, nullptr, -1, f); }, 0,
         "f01qdc", ""},
        {"qec ncolq = 0", [](ZorError *f) { f01qec(0, -1, 9, 0, nullptr, -5, nullptr, f); }, 0, "f01qec",
         ""},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        // With a nonzero code in the record at entry, a quick return that forgot to write success
        // would fail the last check in the loop.
        rec.record().code = 77;
        c.call(rec.fail());
        const Outcome o = last(rec);
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.code, ZE_NOERROR) << c.what;
        EXPECT_EQ(o.routine, c.routine) << c.what;
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << c.what;
    }
    // The option checks come before the quick return.
    zor::test::Recorder rec;
    // trans = 3 is illegal while ncolb = 0 asks for the quick return; the bad option has to win.
    f01qdc(3, 1, 2, 2, nullptr, 2, nullptr, 0, nullptr, 0, rec.fail());
    EXPECT_EQ(last(rec).code, ZE_BAD_PARAM);
}

TEST(QrArguments, NullRecordReportsFailuresOnlyWithABox) {
    // The capture has to exist before the first call, so that it sees the boxes of both.
    zor::test::BoxCapture boxes;
    std::mt19937_64 gen(1);
    Mat a = zor::test::orth::random_mat(4, 3, gen);
    std::vector<double> zeta(3);
    f01qcc(4, 3, a.data(), a.td, zeta.data(), nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    // With m = 2 and n = 3 the call fails its n > m check, and with no record to fill in, the box
    // is the only place the error can show up.
    f01qcc(2, 3, a.data(), a.td, zeta.data(), nullptr);
    // An ASSERT, because the next line indexes the first box.
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_NE(boxes.boxes()[0].text.find("ZE_2_INT_ARG_LT"), std::string::npos);
}

// ---- the factorisation ----

struct Shape {
    // Rows and columns, with m >= n as f01qcc demands.
    int m, n;
};

TEST(QrFactor, ReproducesAAndQIsOrthogonal) {
    const Shape shapes[] = {{1, 1}, {2, 1}, {5, 5}, {7, 3}, {20, 20}, {40, 13}, {3, 2}, {60, 60}};
    std::mt19937_64 gen(42);
    for (const auto &s : shapes) {
        const Mat a0 = zor::test::orth::random_mat(s.m, s.n, gen);
        Mat a = a0;
        // NaN in every scalar makes expect_scalars_valid fail for any column whose scalar the
        // routine does not set.
        std::vector<double> zeta(s.n, kNaN);
        zor::test::Recorder rec;
        f01qcc(s.m, s.n, a.data(), a.td, zeta.data(), rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_TRUE(a.padding_intact());
        expect_scalars_valid(zeta);
        // In a square matrix the last column has nothing below its diagonal element, so there is
        // nothing to reflect and its scalar must be exactly 0: for 5 x 5 that is zeta[4].
        if (s.m == s.n) {
            EXPECT_EQ(zeta[s.n - 1], 0.0);
        }
        const Mat q = form_q(a, zeta, s.m, s.n);
        // The bound grows with the number of rows, 240 kEps for m = 60. The product check below
        // also scales it by the largest element of A and by n, since each element of Q R sums up
        // to n terms.
        const double tol = 4.0 * s.m * kEps;
        EXPECT_LE(zor::test::orth::orthogonality_error(q, s.m, false), tol) << s.m << "x" << s.n;
        EXPECT_LE(zor::test::orth::product_error(q, r_over_zero(a, s.m, s.n), s.m, a0),
                  tol * zor::test::orth::max_abs(a0) * s.n)
            << s.m << "x" << s.n;
    }
}

// The same 3 x 2 matrix at the scale of 1 and scaled by 2^-1060 (every
// element subnormal; the reflector's reciprocal overflowed and gave NaN)
// and by 2^1022 (near DBL_MAX; |alpha| + beta overflowed): R is R at the
// scale of 1 scaled (the subnormal one to within its spacing), and the
// reflectors are those at the scale of 1 (to the 14 bits the subnormal
// elements carry).
TEST(QrFactor, SubnormalAndNearOverflowColumns) {
    // Stored by rows, so column 0 is (1.75, 1.25, -1) with norm sqrt(5.625), about 2.37. At 2^1022
    // that norm still fits in a double, but 1.75 + 2.37 = 4.12 times 2^1022 is past the limit of
    // 2^1024, which is how |alpha| + beta could overflow although R itself does not.
    const double base[6] = {1.75, -0.5, 1.25, 1.0, -1.0, 0.75};
    auto factor = [&](int p, std::vector<double> &zeta) {
        Mat a(3, 2);
        // Scaling by a power of two is exact here: the smallest bit in base is 2^-2, which becomes
        // 2^-1062 at p = -1060, still above the smallest subnormal 2^-1074. Any difference in the
        // results therefore comes from the factorisation.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) a(i, j) = std::ldexp(base[2 * i + j], p);
        zeta.assign(2, kNaN);
        zor::test::Recorder rec;
        f01qcc(3, 2, a.data(), a.td, zeta.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << p;
        return a;
    };
    std::vector<double> zref;
    // The factorisation at p = 0 is the reference for both scaled runs.
    const Mat ref = factor(0, zref);
    for (int p : {-1060, 1022}) {
        SCOPED_TRACE(p);
        std::vector<double> zeta;
        const Mat a = factor(p, zeta);
        // Subnormal elements at 2^-1060 carry 14 bits: zeta to 1e-4 there.
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(zeta[k], zref[k], p < 0 ? 1e-4 : 4 * kEps);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                // Checked before the comparisons so that an infinity or NaN ends the test at the
                // first bad element.
                ASSERT_TRUE(std::isfinite(a(i, j))) << i << j;
                // The second term of the tolerance matters only for the subnormal run: at p =
                // -1060 it is 2^-10, about 0.001, while at p = 1022 it underflows to 0 and leaves
                // just the rounding term, where 2.4 is the size of the largest element of R.
                if (j >= i)  // R: scaled, subnormal to within 2^-1070
                    EXPECT_NEAR(std::ldexp(a(i, j), -p), ref(i, j),
                                8 * kEps * 2.4 + std::ldexp(0x1p-1070, -p)) << i << j;
                else  // the reflectors
                    EXPECT_NEAR(a(i, j), ref(i, j), 1e-3) << i << j;
            }
    }
}

// With one row there is nothing to eliminate, so the element keeps even its negative sign and the
// scalar becomes 0 in place of the NaN.
TEST(QrFactor, SquareOneByOneIsLeftAlone) {
    double a[1] = {-3.5};
    double zeta[1] = {kNaN};
    f01qcc(1, 1, a, 1, zeta, nullptr);
    EXPECT_EQ(a[0], -3.5);
    EXPECT_EQ(zeta[0], 0.0);
}

// The exact values of a reflection on a column 0 = (alpha; x).
TEST(QrFactor, SingleColumnReflectionsHaveTheirExactValues) {
    {
        // alpha = 0, x = (3, 4): beta = +5, zeta = 1, z = x * (-1/5).
        double a[3] = {0.0, 3.0, 4.0}, zeta[1];
        // With tda = 1 the column is contiguous. On return a[0] holds beta, the diagonal of R, and
        // the elements below it hold z. Here u = (1, -0.6, -0.8) has squared length 2, so I - u
        // u^T is a reflection, and it takes (0, 3, 4) to (5, 0, 0).
        f01qcc(3, 1, a, 1, zeta, nullptr);
        EXPECT_EQ(zeta[0], 1.0);
        EXPECT_EQ(a[0], 5.0);
        // The expected value multiplies by the rounded reciprocal because the test is for
        // equality: 3 * (1/5) and 3/5 differ in the last bit in double precision.
        EXPECT_EQ(a[1], 3.0 * (-1.0 / 5.0));
        EXPECT_EQ(a[2], 4.0 * (-1.0 / 5.0));
    }
    {
        // alpha = 3, x = (4): beta = -5, zeta = sqrt(8/5), z = -4/(zeta*beta).
        double a[2] = {3.0, 4.0}, zeta[1];
        f01qcc(2, 1, a, 1, zeta, nullptr);
        // Beta takes the sign opposite to alpha, so the two magnitudes add (3 + 5 = 8) and nothing
        // cancels. Then u is about (1.265, 0.632), and 3 - 6.325 * 1.265 = -5 while 4 - 6.325 *
        // 0.632 = 0.
        EXPECT_EQ(a[0], -5.0);
        EXPECT_EQ(zeta[0], std::sqrt(8.0 / 5.0));
        EXPECT_EQ(a[1], -(4.0 / (std::sqrt(8.0 / 5.0) * -5.0)));
    }
    {
        // Negative alpha gives a positive beta.
        double a[3] = {-2.0, 1.0, 2.0}, zeta[1];
        f01qcc(3, 1, a, 1, zeta, nullptr);
        // The column has norm sqrt(4 + 1 + 4) = 3 and |alpha| + beta = 5, which gives the scalar
        // sqrt(5/3).
        EXPECT_NEAR(a[0], 3.0, 4 * kEps);
        EXPECT_NEAR(zeta[0], std::sqrt(5.0 / 3.0), 4 * kEps);
    }
}

TEST(QrFactor, NegligibleColumnKeepsItsValues) {
    // Column 0 is zero below the diagonal, column 1 below it is below
    // eps |a(1, 1)| once reached: neither gets a reflection and both keep
    // their elements exactly.
    Mat a(4, 3);
    // Column 0 gets no reflection, so column 1 arrives at its own step unaltered, with 1e-17 below
    // a diagonal of 8. Column 2 still has 3 below 2, so it must be reflected: beta is -sqrt(13)
    // and zeta about 1.25.
    const double vals[4][3] = {{2.0, 1.0, 5.0}, {0.0, 8.0, 1.0}, {0.0, 1e-17, 2.0}, {0.0, -1e-17, 3.0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) a(i, j) = vals[i][j];
    const Mat a0 = a;
    std::vector<double> zeta(3, kNaN);
    f01qcc(4, 3, a.data(), a.td, zeta.data(), nullptr);
    EXPECT_EQ(zeta[0], 0.0);
    EXPECT_EQ(zeta[1], 0.0);
    // Only the first two columns are compared, because the reflection for column 2 changes that
    // column.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(a(i, j), a0(i, j)) << i << "," << j;
    EXPECT_GE(zeta[2], 1.0);
    // The factorisation still reproduces A.
    const Mat q = form_q(a, zeta, 4, 3);
    // The tiny elements left in column 1 are not part of R, so r_over_zero drops them. The product
    // then misses A by about 1e-17 there, far inside the bound.
    EXPECT_LE(zor::test::orth::product_error(q, r_over_zero(a, 4, 3), 4, a0), 32 * kEps);
}

TEST(QrFactor, ZeroDiagonalGivesUnitScalarAndPositiveR) {
    Mat a(3, 2);
    const double vals[3][2] = {{0.0, 1.0}, {1.0, 2.0}, {1.0, 3.0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) a(i, j) = vals[i][j];
    std::vector<double> zeta(2);
    f01qcc(3, 2, a.data(), a.td, zeta.data(), nullptr);
    // The first column is (0, 1, 1), so alpha = 0 gives zeta = sqrt(beta / beta) = 1 and a
    // positive beta of sqrt(2).
    EXPECT_EQ(zeta[0], 1.0);
    EXPECT_EQ(a(0, 0), std::sqrt(2.0));
    // A positive diagonal element with a lower part gives a negative one.
    EXPECT_LT(a(1, 1), 0.0);
}

TEST(QrFactor, MatchesLapackTriangleOnHardMatrices) {
    // Each case carries two lines of numbers: the matrix A by rows, m x n, then the magnitudes of
    // R by rows, n x n.
    const auto table = zor::test::orth::read_table("qr_rq_reference.txt", 2);
    int seen = 0;
    for (const auto &c : table) {
        // The table also holds cases of other kinds, which do not belong to this test.
        if (c.kind != "qr") continue;
        ++seen;
        Mat a(c.m, c.n);
        for (int i = 0; i < c.m; ++i)
            for (int j = 0; j < c.n; ++j) a(i, j) = c.lines[0][static_cast<std::size_t>(i) * c.n + j];
        std::vector<double> zeta(c.n);
        f01qcc(c.m, c.n, a.data(), a.td, zeta.data(), nullptr);
        expect_scalars_valid(zeta);
        // The largest element of the reference triangle sets the scale of the tolerance.
        double norm = 0.0;
        for (double v : c.lines[1]) norm = std::fmax(norm, v);
        for (int i = 0; i < c.n; ++i)
            for (int j = i; j < c.n; ++j) {
                const double ref = c.lines[1][static_cast<std::size_t>(i) * c.n + j];
                // Each row of a graded matrix is accurate relative to its
                // own size; the diagonal element bounds the row.
                const double rowscale = std::fmax(c.lines[1][static_cast<std::size_t>(i) * c.n + i], 0.0);
                const double tol = 8.0 * c.m * kEps * (c.n > 0 ? norm : 1.0);
                // Magnitudes are compared because the signs of the rows of R depend on the
                // convention chosen for beta, and the factorisation is unique only up to them.
                EXPECT_NEAR(std::fabs(a(i, j)), ref, std::fmax(tol, 8.0 * c.m * kEps * rowscale))
                    << c.m << "x" << c.n << " at " << i << "," << j;
            }
    }
    // Without this, a table with no matching cases would let the test pass having compared
    // nothing.
    EXPECT_GE(seen, 10);
}

// ---- applying Q ----

TEST(QrApply, TransposeThenForwardReturnsB) {
    std::mt19937_64 gen(7);
    const int m = 17, n = 9, ncolb = 5;
    Mat a = zor::test::orth::random_mat(m, n, gen);
    std::vector<double> zeta(n);
    f01qcc(m, n, a.data(), a.td, zeta.data(), nullptr);
    // Kept to show later that applying Q leaves the factorisation untouched.
    const Mat fact = a;
    const Mat b0 = zor::test::orth::random_mat(m, ncolb, gen);
    Mat b = b0;
    zor::test::Recorder rec;
    // B is overwritten by Q^T B. The original b0 has to survive, as the second call, the check
    // against the formed Q and the final comparison all start from it.
    f01qdc(Zor_Trans, Zor_ScalarsSeparate, m, n, a.data(), a.td, zeta.data(), ncolb, b.data(), b.td,
           rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).routine, "f01qdc");
    Mat b2 = b0;
    f01qdc(Zor_ConjTrans, Zor_ScalarsSeparate, m, n, a.data(), a.td, zeta.data(), ncolb, b2.data(),
           b2.td, nullptr);
    EXPECT_TRUE(zor::test::orth::same_bits(b.v, b2.v));  // trans 2 acts as 1, bit for bit
    // Q^T B against the formed Q.
    const Mat q = form_q(fact, zeta, m, n);
    // Element (i, j) of Q^T B is column i of Q times column j of B, hence q(t, i). The sum is kept
    // in long double so that, where that type is wider, the reference adds little rounding of its
    // own.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < ncolb; ++j) {
            long double s = 0.0L;
            for (int t = 0; t < m; ++t) s += static_cast<long double>(q(t, i)) * b0(t, j);
            EXPECT_NEAR(b(i, j), static_cast<double>(s), 4 * m * kEps);
        }
    // At this point b holds Q^T B, so multiplying by Q must give b0 back. The call overwrites b,
    // which is why the comparison with the formed Q comes first.
    f01qdc(Zor_NoTrans, Zor_ScalarsSeparate, m, n, a.data(), a.td, zeta.data(), ncolb, b.data(), b.td,
           nullptr);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < ncolb; ++j) EXPECT_NEAR(b(i, j), b0(i, j), 4 * m * kEps);
    EXPECT_TRUE(zor::test::orth::same_bits(a.v, fact.v));  // the factorisation is unchanged
    EXPECT_TRUE(b.padding_intact());
}

TEST(QrApply, ScalarsOnTheDiagonalGiveTheSameBitsAndStayThere) {
    std::mt19937_64 gen(8);
    const int m = 8, n = 8;
    Mat a = zor::test::orth::random_mat(m, n, gen);
    std::vector<double> zeta(n);
    f01qcc(m, n, a.data(), a.td, zeta.data(), nullptr);
    const Mat b0 = zor::test::orth::random_mat(m, 3, gen);
    Mat b1 = b0, b2 = b0;
    f01qdc(Zor_Trans, Zor_ScalarsSeparate, m, n, a.data(), a.td, zeta.data(), 3, b1.data(), b1.td,
           nullptr);
    Mat ad = a;
    // The scalars replace the diagonal of R. Applying or forming Q needs only the scalars and the
    // elements below the diagonal, so nothing it uses is lost.
    for (int i = 0; i < n; ++i) ad(i, i) = zeta[i];
    const Mat ad0 = ad;
    // If these were read, the negative values would switch every reflection off and B would come
    // back unchanged, so the comparison with b1 would fail.
    std::vector<double> junk(n, -1.0);  // must not be read
    f01qdc(Zor_Trans, Zor_ScalarsOnDiagonal, m, n, ad.data(), ad.td, junk.data(), 3, b2.data(), b2.td,
           nullptr);
    EXPECT_TRUE(zor::test::orth::same_bits(b1.v, b2.v));
    EXPECT_TRUE(zor::test::orth::same_bits(ad.v, ad0.v));

    // f01qec reads them from the diagonal too.
    Mat q1 = a, q2 = ad;
    // f01qec overwrites its input, so each storage form works on its own copy.
    f01qec(Zor_ScalarsSeparate, m, n, n, q1.data(), q1.td, zeta.data(), nullptr);
    f01qec(Zor_ScalarsOnDiagonal, m, n, n, q2.data(), q2.td, junk.data(), nullptr);
    EXPECT_TRUE(zor::test::orth::same_bits(q1.v, q2.v));
}

TEST(QrApply, NonPositiveScalarSkipsItsReflection) {
    std::mt19937_64 gen(9);
    Mat a = zor::test::orth::random_mat(5, 2, gen);
    std::vector<double> zeta(2);
    f01qcc(5, 2, a.data(), a.td, zeta.data(), nullptr);
    // With both scalars switched off Q is the identity.
    const double off[2] = {0.0, -1.0};
    const Mat b0 = zor::test::orth::random_mat(5, 2, gen);
    Mat b = b0;
    // Both 0 and a negative scalar mean "skip". The result is compared bit for bit, because a
    // skipped reflection must do no arithmetic on B at all.
    f01qdc(Zor_NoTrans, Zor_ScalarsSeparate, 5, 2, a.data(), a.td, off, 2, b.data(), b.td, nullptr);
    EXPECT_TRUE(zor::test::orth::same_bits(b.v, b0.v));
}

// ---- forming Q ----

TEST(QrForm, FewerOrMoreColumnsThanN) {
    std::mt19937_64 gen(10);
    const int m = 12, n = 6;
    const Mat a0 = zor::test::orth::random_mat(m, n, gen);
    Mat fact = a0;
    std::vector<double> zeta(n);
    f01qcc(m, n, fact.data(), fact.td, zeta.data(), nullptr);
    const Mat qfull = form_q(fact, zeta, m, n);
    // These widths cover fewer columns than n (1, 4), exactly n (6), more than n (9) and the full
    // m (12).
    for (int ncolq : {1, 4, 6, 9, 12}) {
        // The array has to hold the n columns of the factorisation on entry and ncolq columns of Q
        // on return: 6 wide for ncolq = 4, 9 wide for ncolq = 9.
        Mat q(m, std::max(n, ncolq));
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) q(i, j) = fact(i, j);
        zor::test::Recorder rec;
        f01qec(Zor_ScalarsSeparate, m, n, ncolq, q.data(), q.td, zeta.data(), rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR);
        for (int i = 0; i < m; ++i) {
            // Asking for fewer columns must give the leading columns of the full Q, up to
            // rounding.
            for (int j = 0; j < ncolq; ++j)
                EXPECT_NEAR(q(i, j), qfull(i, j), 4 * m * kEps) << ncolq << ": " << i << "," << j;
            // Beyond ncolq the factorisation data stays.
            for (int j = ncolq; j < n; ++j) EXPECT_EQ(q(i, j), fact(i, j));
        }
    }
    // The first n columns times R give A back.
    Mat qn(m, n);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) qn(i, j) = fact(i, j);
    f01qec(Zor_ScalarsSeparate, m, n, n, qn.data(), qn.td, zeta.data(), nullptr);
    EXPECT_LE(zor::test::orth::orthogonality_error(qn, n, false), 4 * m * kEps);
    // With only n columns of Q the zero rows under R drop out, so an n x n triangle is enough to
    // rebuild A.
    Mat r(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) r(i, j) = fact(i, j);
    EXPECT_LE(zor::test::orth::product_error(qn, r, n, a0), 8 * m * kEps * n);
}

TEST(QrAllocation, FailureChangesNothing) {
    std::mt19937_64 gen(11);
    const int m = 6, n = 4;
    Mat a = zor::test::orth::random_mat(m, n, gen);
    std::vector<double> zeta(n);
    // The factorisation is made before any failure is armed, so the calls below have valid input
    // and can fail only for lack of memory.
    f01qcc(m, n, a.data(), a.td, zeta.data(), nullptr);
    const Mat fact = a;
    Mat b = zor::test::orth::random_mat(m, 2, gen);
    const Mat b0 = b;
    {
        zor::test::Recorder rec;
        // Armed right before the call, so that the first allocation to fail is the one f01qdc
        // makes.
        zor::test::AllocationFailure fail_next(1);
        f01qdc(Zor_Trans, Zor_ScalarsSeparate, m, n, a.data(), a.td, zeta.data(), 2, b.data(), b.td,
               rec.fail());
        EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
        EXPECT_EQ(last(rec).routine, "f01qdc");
        EXPECT_EQ(last(rec).text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    }
    // A failed call must not leave B with some of the reflections applied.
    EXPECT_TRUE(zor::test::orth::same_bits(b.v, b0.v));
    {
        zor::test::Recorder rec;
        zor::test::AllocationFailure fail_next(1);
        f01qec(Zor_ScalarsSeparate, m, n, m, a.data(), a.td, zeta.data(), rec.fail());
        EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
        EXPECT_EQ(last(rec).routine, "f01qec");
    }
    // One comparison covers both calls: f01qdc only reads the factorisation, while f01qec would
    // overwrite it with Q if it went ahead.
    EXPECT_TRUE(zor::test::orth::same_bits(a.v, fact.v));
}

}  // namespace
