// The real Cholesky factorisation f03aec, its solve f04agc, the determinant
// f03abc and the in-place inverse f01adc: reports, the small exact cases,
// L L^T, determinants, solutions and inverses against
// tests/data/lu_cholesky_reference.txt (mpmath at 50 digits), and the limits of
// the determinant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "linalg/factor_fixtures.h"
#include "support/worst.h"

using namespace factor_test;

namespace {

const double kUntouched = -777.25;
const Integer kUntouchedId = -999;
const char kOverflow[] =
    "ZE_DET_OVERFLOW:\n  The value of the determinant is too large to be held in the computer.";
const char kUnderflow[] =
    "ZE_DET_UNDERFLOW:\n  The value of the determinant is too small to be held in the computer.";

TEST(CholeskyArguments, ChecksInOrderWriteNothing) {
    struct Case {
        int routine;  // 0 f03aec, 1 f04agc, 2 f03abc
        Integer n, tda, nrhs, tdb, tdx;
        std::string text;
    } cases[] = {
        {0, 0, 1, 1, 1, 1, int_lt("n", 0)},
        {0, 2, 1, 1, 1, 1, two_int_lt("tda", 1, "n", 2)},
        {1, -2, 1, 1, 1, 1, int_lt("n", -2)},
        {1, 4, 3, 1, 1, 1, two_int_lt("tda", 3, "n", 4)},
        {1, 4, 4, 0, 1, 1, int_lt("nrhs", 0)},
        {1, 4, 4, 2, 1, 2, two_int_lt("tdb", 1, "nrhs", 2)},
        {1, 4, 4, 2, 2, 1, two_int_lt("tdx", 1, "nrhs", 2)},
        // f03abc checks nothing itself: f03aec's texts come back under its name.
        {2, 0, 1, 1, 1, 1, int_lt("n", 0)},
        {2, 3, 2, 1, 1, 1, two_int_lt("tda", 2, "n", 3)},
    };
    const char *names[] = {"f03aec", "f04agc", "f03abc"};
    for (const auto &c : cases) {
        double d1 = kUntouched, det = kUntouched;
        Integer id = kUntouchedId;
        Outcome o = run([&](ZorError *f) {
            if (c.routine == 0) f03aec(c.n, nullptr, c.tda, nullptr, &d1, &id, f);
            if (c.routine == 1)
                f04agc(c.n, c.nrhs, nullptr, c.tda, nullptr, nullptr, c.tdb, nullptr, c.tdx, f);
            if (c.routine == 2) f03abc(nullptr, c.tda, c.n, &det, nullptr, f);
        });
        const Integer code = c.text.rfind("ZE_2_", 0) == 0 ? ZE_2_INT_ARG_LT : ZE_INT_ARG_LT;
        expect_report(o, code, c.text, names[c.routine]);
        EXPECT_EQ(d1, kUntouched);
        EXPECT_EQ(id, kUntouchedId);
        EXPECT_EQ(det, kUntouched);
    }
}

TEST(Cholesky, SmallExactCases) {
    {
        double a = 4.0, rdiag, d1;
        Integer id;
        Outcome o = run([&](ZorError *f) { f03aec(1, &a, 1, &rdiag, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03aec");
        EXPECT_EQ(rdiag, 0.5);
        EXPECT_EQ(d1, 0.25);
        EXPECT_EQ(id, 4);
        EXPECT_EQ(a, 4.0);
    }
    // The upper triangle (4, 2; 5); the strict lower triangle is not read.
    double a[4] = {4.0, 2.0, kUntouched, 5.0}, rdiag[2], d1;
    Integer id;
    f03aec(2, a, 2, rdiag, &d1, &id, nullptr);
    EXPECT_EQ(a[0], 4.0);
    EXPECT_EQ(a[1], 2.0);
    EXPECT_EQ(a[2], 1.0);  // l_10
    EXPECT_EQ(a[3], 5.0);
    EXPECT_EQ(rdiag[0], 0.5);
    EXPECT_EQ(rdiag[1], 0.5);
    EXPECT_EQ(d1, 0.0625);
    EXPECT_EQ(id, 8);

    // The solve gives x = (1, 1) and puts a back bit for bit.
    double before[4];
    std::memcpy(before, a, sizeof a);
    const double b[2] = {6.0, 7.0};
    double x[2];
    Outcome o = run([&](ZorError *f) { f04agc(2, 1, a, 2, rdiag, b, 1, x, 1, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f04agc");
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], 1.0);
    EXPECT_EQ(std::memcmp(a, before, sizeof a), 0);
    EXPECT_EQ(rdiag[0], 0.5);

    // The same right-hand side and solution array.
    double bx[2] = {6.0, 7.0};
    f04agc(2, 1, a, 2, rdiag, bx, 1, bx, 1, nullptr);
    EXPECT_EQ(bx[0], 1.0);
    EXPECT_EQ(bx[1], 1.0);

    double det = kUntouched;
    double m[4] = {4.0, 2.0, 0.0, 5.0};
    o = run([&](ZorError *f) { f03abc(m, 2, 2, &det, rdiag, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f03abc");
    EXPECT_EQ(det, 16.0);
    EXPECT_EQ(m[2], 1.0);  // the factorisation stays for the solves
}

TEST(Cholesky, NotPositiveDefinite) {
    for (double v : {0.0, -1.0}) {
        double a = v, rdiag = kUntouched, d1 = kUntouched;
        Integer id = kUntouchedId;
        Outcome o = run([&](ZorError *f) { f03aec(1, &a, 1, &rdiag, &d1, &id, f); });
        expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f03aec");
        EXPECT_EQ(rdiag, kUntouched);
        EXPECT_EQ(d1, v);
    }
    // Column 2 fails: columns 0 and 1 finished, the diagonal restored, d1
    // times the failing pivot 9 - 1 - 9 = -1 without normalisation.
    double a[9] = {4.0, 4.0, 2.0, 0.0, 5.0, 5.0, 0.0, 0.0, 9.0}, rdiag[3] = {0, 0, kUntouched}, d1;
    Integer id;
    Outcome o = run([&](ZorError *f) { f03aec(3, a, 3, rdiag, &d1, &id, f); });
    expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f03aec");
    EXPECT_EQ(rdiag[0], 0.5);
    EXPECT_EQ(rdiag[1], 1.0);
    EXPECT_EQ(rdiag[2], kUntouched);
    EXPECT_EQ(a[0], 4.0);
    EXPECT_EQ(a[4], 5.0);
    EXPECT_EQ(a[8], 9.0);
    EXPECT_EQ(a[3], 2.0);  // l_10
    EXPECT_EQ(a[6], 1.0);  // l_20
    EXPECT_EQ(a[7], 3.0);  // l_21 (5 - 2*1) / 1
    EXPECT_EQ(d1 * std::ldexp(1.0, id), -4.0);  // 4 * 1 * -1
    EXPECT_EQ(d1, -0.25);  // 1/4 after the second pivot, not normalised after the third
    double det = kUntouched;
    double m[9] = {4.0, 4.0, 2.0, 0.0, 5.0, 5.0, 0.0, 0.0, 9.0};
    o = run([&](ZorError *f) { f03abc(m, 3, 3, &det, rdiag, f); });
    expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f03abc");
    EXPECT_EQ(det, kUntouched);
}

// Hostile values in the family: NaN or Inf in A never give a success report
// with NaN factors or an infinite determinant. The 2 x 2 matrix
// [[a00, a01], [a01, a11]] is given by its upper triangle (mirrored for
// f01adc, which reads the upper triangle too, and f01bnc, which reads the
// lower). Each entry is the code the routine reports (ZE_NOERROR: not
// checked for that row); f07fdc reports info = k for a failing minor k.
TEST(Cholesky, HostileValuesFailWithTheRoutinesCode) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        double a00, a01, a11;
        Integer chol, det, inverse, refined, complex_chol;  // f03aec f03abc f01adc f04asc f01bnc
        Integer info;  // f07fdc and f07fdz, both triangles (-1: not checked)
    } cases[] = {
        {"NaN pivot", nan, 1.0, 4.0, ZE_NOT_POS_DEF, ZE_NOT_POS_DEF, ZE_NOT_POS_DEF, ZE_NOT_POS_DEF,
         ZE_NOT_POS_DEF, 1},
        {"NaN off the diagonal makes pivot 2 NaN", 4.0, nan, 4.0, ZE_NOT_POS_DEF, ZE_NOT_POS_DEF,
         ZE_NOT_POS_DEF, ZE_NOT_POS_DEF, ZE_NOT_POS_DEF, 2},
        // (f07fdc scales by 1/Inf = 0 with a kernel that writes zeros, so it
        // makes no NaN here: not checked.)
        {"Inf - Inf makes pivot 2 NaN", inf, inf, inf, ZE_NOT_POS_DEF, ZE_NOT_POS_DEF,
         ZE_NOT_POS_DEF, ZE_NOT_POS_DEF, ZE_NOT_POS_DEF, -1},
        // An infinite pivot is positive: the factor is found, but the
        // determinant overflows.
        {"Inf pivot: the determinant overflows", inf, 1.0, 4.0, ZE_NOERROR, ZE_DET_OVERFLOW,
         ZE_NOERROR, ZE_NOERROR, ZE_NOERROR, 0},
    };
    auto text_of = [](Integer code) { return std::string(code == ZE_NOT_POS_DEF ? kNotPosDef : kOverflow); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const double upper[4] = {c.a00, c.a01, 0.0, c.a11};
        double a[4], rdiag[2], d1 = kUntouched, det = kUntouched;
        Integer id = kUntouchedId;
        std::memcpy(a, upper, sizeof a);
        Outcome o = run([&](ZorError *f) { f03aec(2, a, 2, rdiag, &d1, &id, f); });
        if (c.chol != ZE_NOERROR) expect_report(o, c.chol, text_of(c.chol), "f03aec");
        std::memcpy(a, upper, sizeof a);
        o = run([&](ZorError *f) { f03abc(a, 2, 2, &det, rdiag, f); });
        expect_report(o, c.det, text_of(c.det), "f03abc");
        EXPECT_EQ(det, kUntouched);
        if (c.inverse != ZE_NOERROR) {
            double w[6] = {c.a00, c.a01, 0.0, c.a11, 0.0, 0.0};
            o = run([&](ZorError *f) { f01adc(2, w, 2, f); });
            expect_report(o, c.inverse, text_of(c.inverse), "f01adc");
        }
        if (c.refined != ZE_NOERROR) {
            const double b[2] = {1.0, 1.0};
            double x[2], r[2];
            std::memcpy(a, upper, sizeof a);
            o = run([&](ZorError *f) { f04asc(a, 2, b, 2, x, rdiag, r, f); });
            expect_report(o, c.refined, text_of(c.refined), "f04asc");
        }
        if (c.complex_chol != ZE_NOERROR) {
            Complex z[4] = {{c.a00, 0.0}, {0.0, 0.0}, {c.a01, 0.0}, {c.a11, 0.0}};
            o = run([&](ZorError *f) { f01bnc(2, z, 2, rdiag, f); });
            expect_report(o, c.complex_chol, text_of(c.complex_chol), "f01bnc");
        }
        for (Integer uplo : {Zor_Upper, Zor_Lower}) {
            if (c.info < 0) break;
            double m[4] = {c.a00, c.a01, c.a01, c.a11};
            Integer info = -1;
            f07fdc(uplo, 2, m, 2, &info);
            EXPECT_EQ(info, c.info) << "uplo " << uplo;
            info = -1;
            std::memcpy(m, upper, sizeof m);
            m[2] = c.a01;
            f07fdz(uplo, 2, m, 2, &info);
            EXPECT_EQ(info, c.info) << "f07fdz uplo " << uplo;
        }
    }
}

TEST(Cholesky, FactorsDeterminantsAndSolutionsMatchTheReference) {
    for (const RefCase *c : reference_cases("spd")) {
        SCOPED_TRACE(c->name);
        const Integer n = c->n, tda = n + 1;
        std::vector<double> a(static_cast<size_t>(n) * tda, kUntouched), rdiag(n);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = i; j < n; ++j) a[i * tda + j] = c->a[i * n + j];
        const std::vector<double> upper = a;
        double d1;
        Integer id;
        Outcome o = run([&](ZorError *f) { f03aec(n, a.data(), tda, rdiag.data(), &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03aec");
        double worst = 0, amax = 0;
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = i; j < tda; ++j) EXPECT_EQ(a[i * tda + j], upper[i * tda + j]);
            for (Integer j = 0; j <= i; ++j) {
                // (L L^T)_ij with l_kk = 1 / rdiag[k].
                long double s = 0;
                for (Integer k = 0; k <= j; ++k) {
                    const double lik = k == i ? 1.0 / rdiag[k] : a[i * tda + k];
                    const double ljk = k == j ? 1.0 / rdiag[k] : a[j * tda + k];
                    s += static_cast<long double>(lik) * ljk;
                }
                worst = zor::test::worst(worst, std::fabs(static_cast<double>(s - c->a[i * n + j])));
                amax = std::fmax(amax, std::fabs(c->a[i * n + j]));
            }
        }
        EXPECT_LT(worst / amax, 4 * n * 1.1e-16);
        EXPECT_GT(d1, 0.0);
        EXPECT_GE(d1, 0.0625);
        EXPECT_LT(d1, 1.0);
        EXPECT_LT(det_rel_error(d1, id, *c), 4 * n * 1.1e-16);

        // The solve, with a parked and restored bit for bit.
        const std::vector<double> factored = a;
        const Integer nrhs = c->nrhs, tdx = nrhs + 2;
        std::vector<double> x(static_cast<size_t>(n) * tdx, kUntouched);
        o = run([&](ZorError *f) {
            f04agc(n, nrhs, a.data(), tda, rdiag.data(), c->b.data(), nrhs, x.data(), tdx, f);
        });
        expect_report(o, ZE_NOERROR, kSuccess, "f04agc");
        EXPECT_EQ(std::memcmp(a.data(), factored.data(), a.size() * sizeof(double)), 0);
        for (Integer j = 0; j < nrhs; ++j) {
            double err = 0, xmax = 0;
            for (Integer i = 0; i < n; ++i) {
                err = zor::test::worst(err, std::fabs(x[i * tdx + j] - c->x[i * nrhs + j]));
                xmax = std::fmax(xmax, std::fabs(c->x[i * nrhs + j]));
            }
            EXPECT_LT(err / xmax, 1e-13);
        }
        for (Integer i = 0; i < n; ++i) EXPECT_EQ(x[i * tdx + nrhs], kUntouched);

        // The determinant as a double, where it is one.
        std::vector<double> m = upper;
        double det = kUntouched;
        o = run([&](ZorError *f) { f03abc(m.data(), tda, n, &det, rdiag.data(), f); });
        if (c->det_e > 1021) {
            expect_report(o, ZE_DET_OVERFLOW, kOverflow, "f03abc");
            EXPECT_EQ(det, kUntouched);
        } else if (c->det_e < -1019) {
            expect_report(o, ZE_DET_UNDERFLOW, kUnderflow, "f03abc");
            EXPECT_EQ(det, kUntouched);
        } else {
            expect_report(o, ZE_NOERROR, kSuccess, "f03abc");
            EXPECT_LT(std::fabs(det - std::ldexp(c->det_m, c->det_e)) / det, 4 * n * 1.1e-16);
        }
    }
}

TEST(CholeskyDeterminant, RangeLimits) {
    // 1 x 1 matrices and diagonal ones: the determinant is exact, so only
    // the range decides. Accepted: 2^-1020 <= det < 2^1020.
    struct Case {
        Integer n;
        double diag;
        Integer code;
        double det;
    } cases[] = {
        {1, 0x1p-1020, ZE_NOERROR, 0x1p-1020},
        {1, 0x1p-1021, ZE_DET_UNDERFLOW, 0},  // a normal double, still refused
        {1, 0x1p1019, ZE_NOERROR, 0x1p1019},
        {1, 0x1.fffffffffffffp1019, ZE_NOERROR, 0x1.fffffffffffffp1019},
        {1, 0x1p1020, ZE_DET_OVERFLOW, 0},
        {4, 0x1p300, ZE_DET_OVERFLOW, 0},
        {4, 0x1p-300, ZE_DET_UNDERFLOW, 0},
        {4, 0x1p250, ZE_NOERROR, 0x1p1000},
        {4, 0x1p-254, ZE_NOERROR, 0x1p-1016},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.diag);
        std::vector<double> a(static_cast<size_t>(c.n) * c.n, 0.0), rdiag(c.n);
        for (Integer i = 0; i < c.n; ++i) a[i * c.n + i] = c.diag;
        double det = kUntouched;
        Outcome o = run([&](ZorError *f) { f03abc(a.data(), c.n, c.n, &det, rdiag.data(), f); });
        const char *text = c.code == ZE_NOERROR ? kSuccess : c.code == ZE_DET_OVERFLOW ? kOverflow : kUnderflow;
        expect_report(o, c.code, text, "f03abc");
        EXPECT_EQ(det, c.code == ZE_NOERROR ? c.det : kUntouched);
    }
}

TEST(CholeskyDeterminant, ProductsOutsideTheRangeEndTheNormalisation) {
    {  // 0.5 * 4.9e-324 underflows to 0: d1 stays 0 and the determinant is
       // reported too small, not returned as 0.
        double a[4] = {0.5, 0.0, 0.0, 4.9e-324}, rdiag[2], d1;
        Integer id;
        Outcome o = run([&](ZorError *f) { f03aec(2, a, 2, rdiag, &d1, &id, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f03aec");
        EXPECT_EQ(d1, 0.0);
        double m[4] = {0.5, 0.0, 0.0, 4.9e-324}, det = kUntouched;
        o = run([&](ZorError *f) { f03abc(m, 2, 2, &det, rdiag, f); });
        expect_report(o, ZE_DET_UNDERFLOW, kUnderflow, "f03abc");
        EXPECT_EQ(det, kUntouched);
    }
    {  // An infinite pivot leaves d1 infinite.
        double a = HUGE_VAL, rdiag, d1;
        Integer id;
        f03aec(1, &a, 1, &rdiag, &d1, &id, nullptr);
        EXPECT_TRUE(std::isinf(d1));
        EXPECT_EQ(id, 0);
    }
}

TEST(PositiveDefiniteInverse, SmallExactCases) {
    {  // Rows (4, 2), (0, 5), (0, 0) give (4, 2), (5/16, 5), (-1/8, 1/4).
        double a[6] = {4.0, 2.0, 0.0, 5.0, 0.0, 0.0};
        Outcome o = run([&](ZorError *f) { f01adc(2, a, 2, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f01adc");
        const double want[6] = {4.0, 2.0, 5.0 / 16.0, 5.0, -1.0 / 8.0, 1.0 / 4.0};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(a[k], want[k]) << k;
    }
    {
        double a[2] = {4.0, kUntouched};
        f01adc(1, a, 1, nullptr);
        EXPECT_EQ(a[0], 4.0);
        EXPECT_EQ(a[1], 0.25);
    }
    {  // Nothing to do, and nothing read.
        Outcome o = run([&](ZorError *f) { f01adc(0, nullptr, 1, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f01adc");
    }
    {  // Not positive definite at column 1; A's upper triangle intact.
        double a[6] = {1.0, 2.0, 0.0, 1.0, 0.0, 0.0};
        Outcome o = run([&](ZorError *f) { f01adc(2, a, 2, f); });
        expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f01adc");
        EXPECT_EQ(a[0], 1.0);
        EXPECT_EQ(a[1], 2.0);
        EXPECT_EQ(a[3], 1.0);
    }
}

TEST(PositiveDefiniteInverse, MatchesTheReference) {
    for (const RefCase *c : reference_cases("spd")) {
        SCOPED_TRACE(c->name);
        const Integer n = c->n, tda = n + 2;
        std::vector<double> a(static_cast<size_t>(n + 1) * tda, kUntouched);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = i; j < n; ++j) a[i * tda + j] = c->a[i * n + j];
        Outcome o = run([&](ZorError *f) { f01adc(n, a.data(), tda, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f01adc");
        double err = 0, imax = 0;
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = i; j < n; ++j) EXPECT_EQ(a[i * tda + j], c->a[i * n + j]);
            for (Integer j = 0; j <= i; ++j) {
                err = zor::test::worst(err, std::fabs(a[(i + 1) * tda + j] - c->inv[i * n + j]));
                imax = std::fmax(imax, std::fabs(c->inv[i * n + j]));
            }
            for (Integer j = n; j < tda; ++j) EXPECT_EQ(a[(i + 1) * tda + j], kUntouched);
        }
        EXPECT_LT(err / imax, 1e-13);
    }
}

}  // namespace
