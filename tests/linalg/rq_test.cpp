// Real RQ factorisation: A = (R 0) Q with Q Q^T = I, rows of Q formed in
// part or in full, the two-part reflection against the one-part one on the
// joined vector, and |R| from LAPACK on hard matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "linalg/real_rq.h"
#include "support/capture.h"
#include "support/outcome.h"
#include "zorvane/f06.h"

namespace {

using zor::test::orth::kEps;
using zor::test::orth::kNaN;
using zor::test::orth::Mat;

using zor::test::last;
using zor::test::Outcome;

struct Factored {
    Mat a;  // the factorised form, m rows
    std::vector<double> zeta;
};

// Takes a0 by reference and factorises a copy, so callers can still compare their original matrix
// with the product R times Q.
Factored factor(const Mat &a0) {
    // zeta is prefilled with NaN, so a scalar that f01qjc left unset fails the later range and
    // equality checks. The length is at least 1, even for a matrix with no rows.
    Factored f{a0, std::vector<double>(static_cast<std::size_t>(std::max(a0.rows, 1)), kNaN)};
    zor::test::Recorder rec;
    f01qjc(a0.rows, a0.cols, f.a.data(), f.a.td, f.zeta.data(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(last(rec).routine, "f01qjc");
    return f;
}

// Rows 0 .. max(m, nrowp)-1 of Q, from f01qkc on a copy of the factorisation.
Mat rows_of_q(const Factored &f, int nrowp) {
    // The copy needs room for all m rows of reflections even when fewer rows of Q are requested:
    // with m = 6 and nrowp = 3, q is still 6 x 9. With nrowp = 7 and m = 4 it grows to 7 rows.
    const int m = f.a.rows, n = f.a.cols;
    Mat q(std::max(m, nrowp), n);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) q(i, j) = f.a(i, j);
    for (int i = m; i < q.rows; ++i)
        for (int j = 0; j < n; ++j) q(i, j) = kNaN;  // must be set, not read
    zor::test::Recorder rec;
    f01qkc(Zor_ScalarsSeparate, m, n, nrowp, q.data(), q.td, f.zeta.data(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(last(rec).routine, "f01qkc");
    return q;
}

// Copies the upper triangle of the first m columns. Elements below the diagonal are left out
// because f.a holds reflection data there, not zeros of R.
Mat r_of(const Factored &f) {
    const int m = f.a.rows;
    Mat r(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = i; j < m; ++j) r(i, j) = f.a(i, j);
    return r;
}

struct ErrorCase {
    const char *what;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; their
    // arguments must be literals.
    void (*call)(ZorError *);
    Integer code;
    const char *routine;
    const char *text;
};

// Each case breaks one condition and keeps the others valid, so the expected text identifies a
// single check. The array arguments are null, which means the routine has to report before it
// touches any data.
TEST(RqArguments, EachCheckInOrderWithItsText) {
    const ErrorCase cases[] = {
        {"qjc m < 0", [](ZorError *f) { f01qjc(-1, 3, nullptr, 3, nullptr, f); }, ZE_INT_ARG_LT, "f01qjc",
         "ZE_INT_ARG_LT:\n  On entry, m must not be less than 0: m = -1."},
        {"qjc n < m", [](ZorError *f) { f01qjc(4, 3, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_LT, "f01qjc",
         "ZE_2_INT_ARG_LT:\n  On entry n =  3 while m =  4.\n  These parameters must satisfy n >= m"},
        {"qjc tda < n", [](ZorError *f) { f01qjc(2, 3, nullptr, 2, nullptr, f); }, ZE_2_INT_ARG_LT, "f01qjc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"qkc wheret", [](ZorError *f) { f01qkc(5, 2, 3, 0, nullptr, 3, nullptr, f); }, ZE_BAD_PARAM, "f01qkc",
         "ZE_BAD_PARAM:\n  On entry parameter wheret had an illegal value."},
        {"qkc m < 0", [](ZorError *f) { f01qkc(1, -2, 3, 0, nullptr, 3, nullptr, f); }, ZE_INT_ARG_LT,
         "f01qkc", "ZE_INT_ARG_LT:\n  On entry, m must not be less than 0: m = -2."},
        {"qkc n < m", [](ZorError *f) { f01qkc(1, 4, 3, 0, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01qkc",
         "ZE_2_INT_ARG_LT:\n  On entry n =  3 while m =  4.\n  These parameters must satisfy n >= m"},
        {"qkc nrowp < 0", [](ZorError *f) { f01qkc(0, 2, 3, -1, nullptr, 3, nullptr, f); }, ZE_INT_ARG_LT,
         "f01qkc", "ZE_INT_ARG_LT:\n  On entry, nrowp must not be less than 0: nrowp = -1."},
        {"qkc nrowp > n", [](ZorError *f) { f01qkc(1, 2, 3, 4, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_GT,
         "f01qkc",
         "ZE_2_INT_ARG_GT:\n  On entry nrowp =  4 while n =  3.\n  These parameters must satisfy nrowp <= n"},
        {"qkc tda < n", [](ZorError *f) { f01qkc(1, 2, 3, 0, nullptr, 1, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01qkc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  1 while n =  3.\n  These parameters must satisfy tda >= n"},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        // A stale code that no case expects; it has to be overwritten by the call.
        rec.record().code = 77;
        c.call(rec.fail());
        const Outcome o = last(rec);
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.routine, c.routine) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
    }
}

// Success is reported through the handler too, so one call is expected even when there is no work.
// Presetting the code to 77 shows that ZE_NOERROR is really stored and not just left over.
TEST(RqArguments, QuickReturnsReportSuccess) {
    const ErrorCase cases[] = {
        {"qjc n = 0", [](ZorError *f) { f01qjc(0, 0, nullptr, 0, nullptr, f); }, 0, "f01qjc", ""},
        {"qkc nrowp = 0", [](ZorError *f) { f01qkc(1, 2, 3, 0, nullptr, 3, nullptr, f); }, 0, "f01qkc", ""},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        rec.record().code = 77;
        c.call(rec.fail());
        EXPECT_EQ(last(rec).calls, 1) << c.what;
        EXPECT_EQ(last(rec).code, ZE_NOERROR) << c.what;
        EXPECT_EQ(last(rec).routine, c.routine) << c.what;
    }
    // m = 0 with n > 0: nothing to do and nothing changed.
    Mat a(1, 3);
    // Marker value: it must survive the call. zeta can be null here because m = 0 leaves no
    // scalars to store.
    a(0, 0) = 7.0;
    zor::test::Recorder rec;
    f01qjc(0, 3, a.data(), a.td, nullptr, rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(a(0, 0), 7.0);
}

struct Shape {
    int m, n;
};

TEST(RqFactor, ReproducesAAndQIsOrthogonal) {
    const Shape shapes[] = {{1, 1}, {1, 4}, {2, 2}, {4, 4}, {5, 5}, {3, 8}, {10, 25}, {20, 20}, {7, 8}};
    std::mt19937_64 gen(5);
    for (const auto &s : shapes) {
        const Mat a0 = zor::test::orth::random_mat(s.m, s.n, gen);
        const Factored f = factor(a0);
        EXPECT_TRUE(f.a.padding_intact());
        // Zero marks a row that needed no reflection; otherwise the scalar lies in [1, sqrt(2)]. A
        // NaN left from factor fails both halves of the condition.
        for (double z : f.zeta) EXPECT_TRUE(z == 0.0 || (z >= 1.0 && z <= std::sqrt(2.0))) << z;
        // Row 0 of a square matrix has no elements to its left and no columns beyond m - 1, so
        // there is nothing to annihilate and its scalar must be exactly zero.
        if (s.m == s.n) {
            EXPECT_EQ(f.zeta[0], 0.0);
        }
        // Grows with the row length: for 10 x 25 it is 100 eps, and the product check below
        // multiplies it by m to give 1000 eps.
        const double tol = 4.0 * s.n * kEps;
        // The whole of Q is orthogonal.
        const Mat q = rows_of_q(f, s.n);
        EXPECT_LE(zor::test::orth::orthogonality_error(q, s.n, true), tol) << s.m << "x" << s.n;
        // R times the first m rows of Q gives A.
        const Mat qm = rows_of_q(f, s.m);
        EXPECT_LE(zor::test::orth::orthogonality_error(qm, s.m, true), tol) << s.m << "x" << s.n;
        EXPECT_LE(zor::test::orth::product_error(r_of(f), qm, s.m, a0), tol * s.m) << s.m << "x" << s.n;
        // Asking for extra rows must not change the first m, hence exact equality and no
        // tolerance.
        for (int i = 0; i < s.m; ++i)
            for (int j = 0; j < s.n; ++j) EXPECT_EQ(q(i, j), qm(i, j));
    }
}

TEST(RqForm, FewerRowsThanMStillFormsEveryRow) {
    std::mt19937_64 gen(6);
    const Factored f = factor(zor::test::orth::random_mat(6, 9, gen));
    const Mat full = rows_of_q(f, 6);
    // rows_of_q returns six rows for each of these values, so part and full have the same size and
    // can be compared whole.
    for (int nrowp : {1, 3, 5}) {
        const Mat part = rows_of_q(f, nrowp);
        EXPECT_TRUE(zor::test::orth::same_bits(part.v, full.v)) << nrowp;
    }
}

// Storing zeta on the diagonal overwrites the diagonal of R, which is harmless because Q depends
// on the reflections alone. q1 starts with R's diagonal in place and NaN in its last three rows,
// so equal bits also show that neither influences the result.
TEST(RqForm, ScalarsOnTheDiagonal) {
    std::mt19937_64 gen(12);
    const Factored f = factor(zor::test::orth::random_mat(4, 7, gen));
    const Mat q1 = rows_of_q(f, 7);
    Mat q2(7, 7);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 7; ++j) q2(i, j) = f.a(i, j);
        q2(i, i) = f.zeta[i];
    }
    // -1 is not a possible scalar, so reading this array instead of the diagonal would change q2.
    const std::vector<double> junk(4, -1.0);
    f01qkc(Zor_ScalarsOnDiagonal, 4, 7, 7, q2.data(), q2.td, junk.data(), nullptr);
    EXPECT_TRUE(zor::test::orth::same_bits(q1.v, q2.v));
}

TEST(RqFactor, NegligibleRowKeepsItsValues) {
    // Row 1 has nothing to annihilate once reached (its left part and its
    // part beyond column m - 1 are zero): zeta[1] = 0 and the row is kept.
    Mat a(2, 4);
    // With m = 2, row 1 has its diagonal 5 in column 1 and zeros elsewhere. Row 0 still has 3 and
    // 4 in columns 2 and 3 to remove, so its scalar must be at least 1.
    const double vals[2][4] = {{1.0, 2.0, 3.0, 4.0}, {0.0, 5.0, 0.0, 0.0}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) a(i, j) = vals[i][j];
    const Factored f = factor(a);
    EXPECT_EQ(f.zeta[1], 0.0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(f.a(1, j), vals[1][j]);
    EXPECT_GE(f.zeta[0], 1.0);
}

TEST(RqFactor, MatchesLapackTriangleOnHardMatrices) {
    const auto table = zor::test::orth::read_table("qr_rq_reference.txt", 2);
    int seen = 0;
    for (const auto &c : table) {
        // The table is shared with other kinds of factorisation; rows of another kind are skipped.
        if (c.kind != "rq") continue;
        ++seen;
        Mat a(c.m, c.n);
        for (int i = 0; i < c.m; ++i)
            for (int j = 0; j < c.n; ++j) a(i, j) = c.lines[0][static_cast<std::size_t>(i) * c.n + j];
        const Factored f = factor(a);
        double norm = 0.0;
        // The largest element of the reference |R| sets the scale, so small elements are held to
        // an absolute error relative to the whole triangle, not to their own size.
        for (double v : c.lines[1]) norm = std::fmax(norm, v);
        for (int i = 0; i < c.m; ++i)
            for (int j = i; j < c.m; ++j) {
                const double ref = c.lines[1][static_cast<std::size_t>(i) * c.m + j];
                // The signs in R are a matter of convention between implementations, so magnitudes
                // are compared.
                EXPECT_NEAR(std::fabs(f.a(i, j)), ref, 8.0 * c.n * kEps * norm)
                    << c.m << "x" << c.n << " at " << i << "," << j;
            }
    }
    // Guards against a table without enough matching entries, which would let the loop pass having
    // checked little or nothing.
    EXPECT_GE(seen, 9);
}

// The two-part reflection gives the bits of f06frc on the joined vector:
// the scaled sum runs over the same elements in the same order.
TEST(RqReflector, AgreesWithTheOnePartReflectionBitForBit) {
    std::mt19937_64 gen(13);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    struct Case {
        int len1, len2;
        double alpha, scale, tol;
    };
    // Covers an empty first part, an empty second part, both empty, a zero alpha, widely different
    // scales, a nonzero tolerance and an all-zero vector.
    const Case cases[] = {{3, 4, 0.7, 1.0, 0.0},  {1, 1, -2.0, 1.0, 0.0}, {5, 2, 0.0, 1.0, 0.0},
                          {2, 6, 1e20, 1.0, 0.0}, {4, 4, 1e-3, 1e-5, 0.0}, {3, 3, 1.0, 0.1, 0.5},
                          {0, 5, 2.0, 1.0, 0.0},  {5, 0, -1.5, 1.0, 0.0}, {0, 0, 3.0, 1.0, 0.0},
                          {2, 3, 4.0, 0.0, 0.0}};
    for (const auto &c : cases) {
        std::vector<double> joined(static_cast<std::size_t>(c.len1 + c.len2));
        for (double &v : joined) v = c.scale * u(gen);
        // x1 with stride 2, x2 with stride 3.
        std::vector<double> x1(static_cast<std::size_t>(2 * c.len1 + 1), kNaN);
        // The gaps between used elements hold NaN, so a wrong stride would contaminate the result.
        // For len2 = 4 the array has 13 elements, with 0, 3, 6 and 9 in use. The extra element
        // keeps the array nonempty when the length is zero.
        std::vector<double> x2(static_cast<std::size_t>(3 * c.len2 + 1), kNaN);
        for (int k = 0; k < c.len1; ++k) x1[2 * k] = joined[k];
        for (int k = 0; k < c.len2; ++k) x2[3 * k] = joined[c.len1 + k];
        double alpha1 = c.alpha, zeta1 = kNaN;
        zor::linalg::rq_reflector(c.len1, c.len2, &alpha1, x1.data(), 2, x2.data(), 3, c.tol, &zeta1);
        double alpha2 = c.alpha, zeta2 = kNaN;
        f06frc(c.len1 + c.len2, &alpha2, joined.data(), 1, c.tol, &zeta2);
        EXPECT_EQ(zeta1, zeta2) << c.len1 << "," << c.len2;
        EXPECT_EQ(alpha1, alpha2) << c.len1 << "," << c.len2;
        // f06frc has overwritten joined in place by now, so these loops compare the two
        // transformed vectors, not the inputs.
        for (int k = 0; k < c.len1; ++k) EXPECT_EQ(x1[2 * k], joined[k]);
        for (int k = 0; k < c.len2; ++k) EXPECT_EQ(x2[3 * k], joined[c.len1 + k]);
    }
}

TEST(RqAllocation, FailureChangesNothing) {
    std::mt19937_64 gen(14);
    const Factored f = factor(zor::test::orth::random_mat(3, 5, gen));
    Mat q = f.a;
    zor::test::Recorder rec;
    {
        // The inner scope limits the forced failure to this call, so the strings and vectors used
        // by the checks below can allocate normally.
        zor::test::AllocationFailure fail_next(1);
        f01qkc(Zor_ScalarsSeparate, 3, 5, 3, q.data(), q.td, f.zeta.data(), rec.fail());
    }
    EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
    EXPECT_EQ(last(rec).routine, "f01qkc");
    EXPECT_EQ(last(rec).text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    // q must still hold the factorisation bit for bit, so a caller could repeat the call with the
    // same data.
    EXPECT_TRUE(zor::test::orth::same_bits(q.v, f.a.v));
}

}  // namespace
