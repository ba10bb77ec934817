// Singular value decompositions of triangular and general matrices:
// R = Q_t B P_t^T after the bidiagonal reduction, A = Q S P^T with
// orthogonal factors for every placement of the vectors, values against an
// mpmath table, the reports, the failure box and every allocation failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "frame/platform.h"
#include "linalg/real_svd.h"
#include "support/capture.h"
#include "support/outcome.h"
#include "zorvane/f02.h"

namespace {

using zor::test::orth::kEps;
using zor::test::orth::kNaN;
using zor::test::orth::Mat;

using zor::test::last;
using zor::test::Outcome;

// Only the diagonal is written, so the result relies on a newly built Mat holding zeros elsewhere.
// The tests compare against it with same_bits, without a tolerance.
Mat identity(int n) {
    Mat a(n, n);
    for (int i = 0; i < n; ++i) a(i, i) = 1.0;
    return a;
}

// The strict lower triangle holds NaNs as tripwires. A routine that read one would carry it into
// its results, where the tolerance comparisons fail, and the reduction test also checks that the
// NaNs are still there afterwards.
Mat random_upper(int n, std::mt19937_64 &gen) {
    Mat r = zor::test::orth::random_mat(n, n, gen);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) r(i, j) = kNaN;  // never read
    return r;
}

// Copies the elements on and above the diagonal and leaves out the NaNs that random_upper puts
// below it, so that a computed product can be compared with R over the full square.
Mat upper_part(const Mat &a, int n) {
    Mat r(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) r(i, j) = a(i, j);
    return r;
}

// x (rows x k) times diag(s) (k values).
Mat scale_columns(const Mat &x, int rows, const std::vector<double> &s) {
    // The width comes from s, not from x, so columns of x beyond the number of values are ignored.
    // Multiplying the columns of Q by the values gives Q S without building S as a matrix.
    Mat r(rows, static_cast<int>(s.size()));
    for (int i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < s.size(); ++j) r(i, static_cast<int>(j)) = x(i, static_cast<int>(j)) * s[j];
    return r;
}

// The single %d takes the iteration count reported with the failure. The word failinfo is literal
// text, and no number is substituted for it.
const char kQrNotConv[] =
    "ZE_QR_NOT_CONV:\n  The QR algorithm has failed to converge in %d iterations.\n"
    "  Singular values 1, 2, ... , failinfo may not have been found \n"
    "  correctly and the remaining singular values may not be the smallest.";

// Builds the whole expected message, so the tests compare the exact wording and line breaks. The
// text is a little over 200 characters, which leaves room in the buffer for the digits of any int.
std::string not_conv_text(int iterations) {
    char buf[400];
    std::snprintf(buf, sizeof buf, kQrNotConv, iterations);
    return buf;
}

// ---- argument errors ----

struct ErrorCase {
    // Printed when an expectation fails, to tell which row of the table broke.
    const char *what;
    // A plain function pointer, so the lambdas in the tables cannot capture. The error argument is
    // the one thing passed in, and everything else is written into the call.
    void (*call)(ZorError *);
    // The code and text are compared in the argument error test. The quick return test shares this
    // struct but looks at the routine name and tests the code against ZE_NOERROR.
    Integer code;
    const char *routine;
    const char *text;
};

// Targets for the output arguments of the table calls. They have static storage because a lambda
// without captures cannot refer to locals of the test.
Integer g_iter, g_failinfo;

// The array arguments are null, so a check has to report before any array is touched. Several rows
// break more than one rule, which pins the order: "swc tda" has tda = 2 and tdq = 0 for n = 3 with
// wantq TRUE, and the expected report is the one about tda. A new check placed earlier in a
// routine can therefore change which row's text appears.
TEST(SvdArguments, EachCheckInOrderWithItsText) {
    const ErrorCase cases[] = {
        {"swc n", [](ZorError *f) { f02swc(-1, nullptr, 0, nullptr, nullptr, 0, nullptr, 0, TRUE, nullptr, 0, f); },
         ZE_INT_ARG_LT, "f02swc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"swc tda", [](ZorError *f) { f02swc(3, nullptr, 2, nullptr, nullptr, 0, nullptr, 0, TRUE, nullptr, 0, f); },
         ZE_2_INT_ARG_LT, "f02swc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"swc ncoly", [](ZorError *f) { f02swc(3, nullptr, 3, nullptr, nullptr, -1, nullptr, 0, TRUE, nullptr, 0, f); },
         ZE_INT_ARG_LT, "f02swc", "ZE_INT_ARG_LT:\n  On entry, ncoly must not be less than 0: ncoly = -1."},
        {"swc tdy", [](ZorError *f) { f02swc(3, nullptr, 3, nullptr, nullptr, 2, nullptr, 1, TRUE, nullptr, 0, f); },
         ZE_2_INT_ARG_LT, "f02swc",
         "ZE_2_INT_ARG_LT:\n  On entry tdy =  1 while ncoly =  2.\n  These parameters must satisfy tdy >= ncoly"},
        {"swc tdq", [](ZorError *f) { f02swc(3, nullptr, 3, nullptr, nullptr, 0, nullptr, 0, TRUE, nullptr, 2, f); },
         ZE_TDQ_LT_N, "f02swc",
         "ZE_TDQ_LT_N:\n  On entry tdq = 2 while n = 3.\n  When wantq is TRUE the constraint tdq >= n applies."},
        {"sxc n", [](ZorError *f) { f02sxc(-2, nullptr, 0, 0, nullptr, 0, f); }, ZE_INT_ARG_LT, "f02sxc",
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -2."},
        {"sxc tda", [](ZorError *f) { f02sxc(4, nullptr, 3, 0, nullptr, 0, f); }, ZE_2_INT_ARG_LT, "f02sxc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  3 while n =  4.\n  These parameters must satisfy tda >= n"},
        {"sxc ncoly", [](ZorError *f) { f02sxc(4, nullptr, 4, -3, nullptr, 0, f); }, ZE_INT_ARG_LT, "f02sxc",
         "ZE_INT_ARG_LT:\n  On entry, ncoly must not be less than 0: ncoly = -3."},
        {"sxc tdy", [](ZorError *f) { f02sxc(4, nullptr, 4, 3, nullptr, 2, f); }, ZE_2_INT_ARG_LT, "f02sxc",
         "ZE_2_INT_ARG_LT:\n  On entry tdy =  2 while ncoly =  3.\n  These parameters must satisfy tdy >= ncoly"},
        {"wuc n", [](ZorError *f) { f02wuc(-1, nullptr, 0, 0, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, &g_iter, nullptr, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02wuc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"wuc tda", [](ZorError *f) { f02wuc(3, nullptr, 1, 0, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, &g_iter, nullptr, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02wuc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  1 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"wuc ncolb", [](ZorError *f) { f02wuc(3, nullptr, 3, -1, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, &g_iter, nullptr, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02wuc", "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        // tdb is tested against ncolb even when ncolb = 0.
        {"wuc tdb", [](ZorError *f) { f02wuc(3, nullptr, 3, 0, nullptr, -1, TRUE, nullptr, 0, nullptr, TRUE, &g_iter, nullptr, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02wuc",
         "ZE_2_INT_ARG_LT:\n  On entry tdb = -1 while ncolb =  0.\n  These parameters must satisfy tdb >= ncolb"},
        {"wuc tdq", [](ZorError *f) { f02wuc(3, nullptr, 3, 0, nullptr, 0, TRUE, nullptr, 2, nullptr, TRUE, &g_iter, nullptr, &g_failinfo, f); },
         ZE_TDQ_LT_N, "f02wuc",
         "ZE_TDQ_LT_N:\n  On entry tdq = 2 while n = 3.\n  When wantq is TRUE the constraint tdq >= n applies."},
        {"wec m", [](ZorError *f) { f02wec(-1, 2, nullptr, 2, 0, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, nullptr, 0, &g_iter, nullptr, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02wec", "ZE_INT_ARG_LT:\n  On entry, m must not be less than 0: m = -1."},
        {"wec n", [](ZorError *f) { f02wec(2, -5, nullptr, 2, 0, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, nullptr, 0, &g_iter, nullptr, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02wec", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -5."},
        {"wec tda", [](ZorError *f) { f02wec(4, 3, nullptr, 2, 0, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, nullptr, 0, &g_iter, nullptr, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02wec",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"wec ncolb", [](ZorError *f) { f02wec(4, 3, nullptr, 3, -1, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, nullptr, 0, &g_iter, nullptr, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02wec", "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        {"wec tdb", [](ZorError *f) { f02wec(4, 3, nullptr, 3, 2, nullptr, 1, TRUE, nullptr, 0, nullptr, TRUE, nullptr, 0, &g_iter, nullptr, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02wec",
         "ZE_2_INT_ARG_LT:\n  On entry tdb =  1 while ncolb =  2.\n  These parameters must satisfy tdb >= ncolb"},
        {"wec tdq", [](ZorError *f) { f02wec(3, 5, nullptr, 5, 0, nullptr, 0, TRUE, nullptr, 2, nullptr, FALSE, nullptr, 0, &g_iter, nullptr, &g_failinfo, f); },
         ZE_TDQ_LT_M, "f02wec",
         "ZE_TDQ_LT_M:\n  On entry tdq = 2 while m = 3.\n  When wantq is TRUE and m < n then constraint tdq >= m applies."},
        {"wec tdpt", [](ZorError *f) { f02wec(5, 3, nullptr, 3, 0, nullptr, 0, TRUE, nullptr, 0, nullptr, TRUE, nullptr, 2, &g_iter, nullptr, &g_failinfo, f); },
         ZE_TDP_LT_N, "f02wec",
         "ZE_TDP_LT_N:\n  On entry tdpt = 2 while n = 3.\n  When wantq and wantp are TRUE and m >= n then constraint\n  tdpt >= n applies."},
    };
    // A new Recorder per row keeps one row's report from being counted in the next. The count of 1
    // rules out a second report after the first error.
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        c.call(rec.fail());
        const Outcome o = last(rec);
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.routine, c.routine) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
    }
}

// A zero order ends the call before the other arguments are judged. In the f02wuc and f02wec rows
// those are negative on purpose, even the other dimension: m = 0 comes with n = -3, and n = 0 with
// m = -2. Moving a check ahead of the quick return would make these rows report an error.
TEST(SvdArguments, QuickReturnsAndChecksThatDoNotApply) {
    const ErrorCase cases[] = {
        {"wuc n = 0 before the checks", [](ZorError *f) { f02wuc(0, nullptr, -1, -1, nullptr, -1, TRUE, nullptr, -1, nullptr, TRUE, &g_iter, nullptr, &g_failinfo, f); },
         0, "f02wuc", ""},
        {"wec m = 0", [](ZorError *f) { f02wec(0, -3, nullptr, -1, -1, nullptr, -1, TRUE, nullptr, -1, nullptr, TRUE, nullptr, -1, &g_iter, nullptr, &g_failinfo, f); },
         0, "f02wec", ""},
        {"wec n = 0", [](ZorError *f) { f02wec(-2, 0, nullptr, -1, -1, nullptr, -1, TRUE, nullptr, -1, nullptr, TRUE, nullptr, -1, &g_iter, nullptr, &g_failinfo, f); },
         0, "f02wec", ""},
        {"swc n = 0", [](ZorError *f) { f02swc(0, nullptr, 0, nullptr, nullptr, 0, nullptr, 0, TRUE, nullptr, 0, f); }, 0,
         "f02swc", ""},
        {"sxc n = 0", [](ZorError *f) { f02sxc(0, nullptr, 0, 0, nullptr, 0, f); }, 0, "f02sxc", ""},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        // A stale nonzero code, so that a quick return which left the code alone would be noticed.
        // It has to come back as ZE_NOERROR.
        rec.record().code = 9;
        c.call(rec.fail());
        EXPECT_EQ(last(rec).calls, 1) << c.what;
        EXPECT_EQ(last(rec).code, ZE_NOERROR) << c.what;
        EXPECT_EQ(last(rec).routine, c.routine) << c.what;
    }
    // f02wec clears the code at entry; f02wuc does not, and an argument
    // error of either leaves the code it reports.
    std::mt19937_64 gen(2);
    // With m = 4 and n = 3 the columns of Q replace a, so q may be null. There are min(m, n) = 3
    // values and 2 off-diagonal elements, which sets the sizes of sv and e.
    Mat a = zor::test::orth::random_mat(4, 3, gen);
    std::vector<double> sv(3), e(2);
    Integer iter, failinfo;
    zor::test::Recorder rec;
    // f02wec has to replace this old code on an ordinary successful run as well, not just on a
    // quick return.
    rec.record().code = 9;
    // ncolb = 0 with a meaningless tdb; tdq and tdpt unused for m >= n
    // with wantq alone.
    f02wec(4, 3, a.data(), a.td, 0, nullptr, -4, TRUE, nullptr, -1, sv.data(), FALSE, nullptr, -1,
           &iter, e.data(), &failinfo, rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).calls, 1);
}

// ---- the bidiagonal reduction ----

TEST(SvdTriangle, ReductionIsRotationsFromBothSides) {
    // The generator has a fixed seed, so a failure repeats with the same matrices. The orders
    // share one stream, so adding an order in the middle changes the data of those after it.
    std::mt19937_64 gen(21);
    for (int n : {1, 2, 3, 7, 16}) {
        const Mat r0 = random_upper(n, gen);
        Mat a = r0;
        Mat q(n, n);
        // An element still at 5 after the call would spoil the orthogonality check, or the exact
        // comparison with the identity at orders 1 and 2.
        for (double &v : q.v) v = std::isnan(v) ? v : 5.0;  // all overwritten
        // At least one element, so that order 1 still passes a usable pointer although a matrix of
        // order 1 has no superdiagonal.
        std::vector<double> d(n), e(std::max(n - 1, 1));
        // The untouched copy y0 is needed at the end, where Q_t^T y0 is formed independently and
        // compared with what the reduction left in y.
        const Mat y0 = zor::test::orth::random_mat(n, 3, gen);
        Mat y = y0;
        zor::test::Recorder rec;
        f02swc(n, a.data(), a.td, d.data(), e.data(), 3, y.data(), y.td, TRUE, q.data(), q.td, rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        EXPECT_EQ(last(rec).routine, "f02swc");
        // A triangle of order 1 or 2 is already bidiagonal, so no rotation is made and Q_t must be
        // the identity exactly, not just within rounding.
        if (n <= 2) {
            EXPECT_TRUE(zor::test::orth::same_bits(q.v, identity(n).v)) << n;
        }
        // isnan is needed here because a NaN compares unequal to itself, so an ordinary comparison
        // with r0 would fail even for untouched elements.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) EXPECT_TRUE(std::isnan(a(i, j)));  // lower triangle untouched
        // P_t^T applied to a matrix, twice (a is not changed by it).
        Mat ptid = identity(n);
        // After the reduction a holds what is needed to rebuild P_t^T. With ncoly = n the routine
        // applies it to the columns of the given matrix, and applied to the identity it yields
        // P_t^T itself.
        f02sxc(n, a.data(), a.td, n, ptid.data(), ptid.td, rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        Mat ptid2 = identity(n);
        // The same bits from a second application show that the first left the stored rotations
        // intact. This call also passes a null error argument.
        f02sxc(n, a.data(), a.td, n, ptid2.data(), ptid2.td, nullptr);
        EXPECT_TRUE(zor::test::orth::same_bits(ptid.v, ptid2.v));
        // P_t^T formed in place.
        Mat pt = a;
        // With ncoly = 0 the routine forms P_t^T over its input, the NaN triangle included, so it
        // works on a copy. The calls above needed a as the reduction left it.
        f02sxc(n, pt.data(), pt.td, 0, nullptr, 0, rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        EXPECT_EQ(last(rec).routine, "f02sxc");
        // The bound grows with the order: at n = 16 it is 128 kEps.
        const double tol = 8.0 * n * kEps;
        EXPECT_LE(zor::test::orth::orthogonality_error(q, n, false), tol) << n;
        // The flag is true where the rows are to be orthonormal, as in P_t^T, and false where the
        // columns are, as in Q_t.
        EXPECT_LE(zor::test::orth::orthogonality_error(pt, n, true), tol) << n;
        // Forming P_t^T in place and applying it to the identity may round differently, so the two
        // results are compared within the tolerance and not bit for bit.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) EXPECT_NEAR(pt(i, j), ptid(i, j), tol) << n;
        // R = Q_t B P_t^T.
        Mat b(n, n);
        // Builds B from the diagonal d and the superdiagonal e. The last row has no superdiagonal
        // element, so the spare element of e at order 1 is not read.
        for (int i = 0; i < n; ++i) {
            b(i, i) = d[i];
            if (i + 1 < n) b(i, i + 1) = e[i];
        }
        Mat qb(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Summing in long double keeps the check's own rounding small beside the error
                // being measured, on platforms where that type is wider than double.
                long double s = 0.0L;
                for (int t = 0; t < n; ++t) s += static_cast<long double>(q(i, t)) * b(t, j);
                qb(i, j) = static_cast<double>(s);
            }
        // Errors of all three factors meet in this product, and the bound is four times the one
        // for a single factor. The reference is the upper part of r0 because r0 itself has NaNs
        // below the diagonal.
        EXPECT_LE(zor::test::orth::product_error(qb, pt, n, upper_part(r0, n)), tol * 4) << n;
        // y became Q_t^T y.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 3; ++j) {
                // The row index t runs over q(t, i), so this is column i of Q_t against column j
                // of y0, an element of Q_t^T y0.
                long double s = 0.0L;
                for (int t = 0; t < n; ++t) s += static_cast<long double>(q(t, i)) * y0(t, j);
                EXPECT_NEAR(y(i, j), static_cast<double>(s), tol) << n;
            }
    }
}

// With nothing to eliminate, both factors must be exactly the identity and d must be the diagonal
// as given. The -1 keeps its sign and the order stays 2, -1, 0.5, 3: the reduction alone neither
// sorts the values nor makes them nonnegative.
TEST(SvdTriangle, DiagonalRNeedsNoRotation) {
    Mat r(4, 4);
    const double diag[4] = {2.0, -1.0, 0.5, 3.0};
    for (int i = 0; i < 4; ++i) r(i, i) = diag[i];
    Mat a = r, q(4, 4);
    std::vector<double> d(4), e(3);
    f02swc(4, a.data(), a.td, d.data(), e.data(), 0, nullptr, 0, TRUE, q.data(), q.td, nullptr);
    EXPECT_TRUE(zor::test::orth::same_bits(q.v, identity(4).v));
    f02sxc(4, a.data(), a.td, 0, nullptr, 0, nullptr);
    EXPECT_TRUE(zor::test::orth::same_bits(a.v, identity(4).v));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i], diag[i]);
    // This comparison accepts a zero of either sign, unlike the same_bits checks on the factors.
    for (double v : e) EXPECT_EQ(v, 0.0);
}

TEST(SvdTriangle, RotationWorkspaceFailure) {
    std::mt19937_64 gen(22);
    Mat a = random_upper(5, gen);
    std::vector<double> d(5), e(4);
    // The reduction runs before the failure is armed, so the allocation that fails below belongs
    // to f02sxc.
    f02swc(5, a.data(), a.td, d.data(), e.data(), 0, nullptr, 0, FALSE, nullptr, 0, nullptr);
    const Mat before = a;
    zor::test::Recorder rec;
    {
        // Makes the first allocation in this scope fail. The braces end the effect before the
        // expectations run, since those may allocate memory themselves.
        zor::test::AllocationFailure fail_next(1);
        f02sxc(5, a.data(), a.td, 0, nullptr, 0, rec.fail());
    }
    EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
    EXPECT_EQ(last(rec).routine, "f02sxc");
    // A failed call must leave the stored reduction as it was, so the workspace has to be obtained
    // before a is overwritten. The lower triangle still holds NaNs, which is why the comparison is
    // by bits.
    EXPECT_TRUE(zor::test::orth::same_bits(a.v, before.v));
}

// ---- the triangular decomposition ----

TEST(SvdTriangle, DecompositionReproducesR) {
    std::mt19937_64 gen(23);
    for (int n : {1, 2, 5, 12, 30}) {
        const Mat r0 = random_upper(n, gen);
        Mat a = r0, q(n, n);
        const Mat b0 = zor::test::orth::random_mat(n, 2, gen);
        Mat b = b0;
        std::vector<double> sv(n), e(std::max(n - 1, 1));
        Integer iter = -1, failinfo = -1;
        zor::test::Recorder rec;
        // Starts from a cleared code because f02wuc does not clear it at entry.
        rec.record().code = 0;
        // With wantp TRUE the factor P^T replaces a, with wantq TRUE the factor Q goes to q, and b
        // is overwritten by Q^T b.
        f02wuc(n, a.data(), a.td, 2, b.data(), b.td, TRUE, q.data(), q.td, sv.data(), TRUE, &iter,
               e.data(), &failinfo, rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        EXPECT_EQ(last(rec).routine, "f02wuc");
        EXPECT_EQ(last(rec).calls, 1);
        // The count starts at 1, so it is at least 1 even at order 1, where there is nothing to
        // iterate on.
        EXPECT_GE(iter, 1);
        // The values must come out largest first. Equal neighbours are allowed, and a NaN fails
        // the comparison.
        for (int i = 0; i + 1 < n; ++i) EXPECT_GE(sv[i], sv[i + 1]);
        const double tol = 8.0 * n * kEps;
        EXPECT_LE(zor::test::orth::orthogonality_error(q, n, false), tol);
        EXPECT_LE(zor::test::orth::orthogonality_error(a, n, true), tol);
        // The error of Q S P^T grows with the largest singular value, so the bound is scaled by
        // sv[0], but not below a scale of 1.
        EXPECT_LE(zor::test::orth::product_error(scale_columns(q, n, sv), a, n, upper_part(r0, n)),
                  tol * std::max(sv[0], 1.0));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 2; ++j) {
                long double s = 0.0L;
                for (int t = 0; t < n; ++t) s += static_cast<long double>(q(t, i)) * b0(t, j);
                EXPECT_NEAR(b(i, j), static_cast<double>(s), tol);
            }
    }
}

// The smallest case where a sign has to be moved. R = -4 gives the value 4, and the minus goes to
// Q and not to P: (-1)(4)(1) = -4. Since b becomes Q^T b, its row (1, -2) turns into (-1, 2).
TEST(SvdTriangle, OrderOneNegative) {
    double a[1] = {-4.0}, q[1] = {7.0}, b[2] = {1.0, -2.0}, sv[1], e[1];
    Integer iter, failinfo;
    f02wuc(1, a, 1, 2, b, 2, TRUE, q, 1, sv, TRUE, &iter, e, &failinfo, nullptr);
    EXPECT_EQ(sv[0], 4.0);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(q[0], -1.0);
    EXPECT_EQ(b[0], -1.0);
    EXPECT_EQ(b[1], 2.0);
    EXPECT_EQ(iter, 1);
}

TEST(SvdTriangle, NonConvergencePassesTheInnerText) {
    Mat a(4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = i; j < 4; ++j) a(i, j) = 1.0 + i + j;
    // One NaN above the diagonal spreads through the reduction, so the iteration never sees a
    // negligible element and runs to its limit.
    a(0, 1) = kNaN;
    std::vector<double> sv(4), e(3);
    Integer iter = -1, failinfo = -1;
    zor::test::BoxCapture boxes;
    zor::test::Recorder rec;
    f02wuc(4, a.data(), a.td, 0, nullptr, 0, FALSE, nullptr, 0, sv.data(), FALSE, &iter, e.data(),
           &failinfo, rec.fail());
    EXPECT_EQ(last(rec).code, ZE_QR_NOT_CONV);
    EXPECT_EQ(last(rec).routine, "f02wuc");
    EXPECT_EQ(last(rec).calls, 1);
    // The limit is 50 sweeps per order, 200 here. The counter starts at 1 and stops once it has
    // passed the limit, so the count reported is 201.
    EXPECT_EQ(last(rec).text, not_conv_text(201));
    EXPECT_EQ(iter, 201);
    // The iteration gives up while the active block still has at least two rows, so failinfo
    // cannot be 1.
    EXPECT_GE(failinfo, 2);
    // Failure to converge is handed to the caller as a code and text. Unlike the inner allocation
    // failure tested next, it shows no box.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(SvdTriangle, InnerAllocationFailureShowsTheBoxAndIsReported) {
    std::mt19937_64 gen(24);
    for (const bool wantp : {false, true}) {
        Mat a = random_upper(4, gen);
        std::vector<double> sv(4), e(3);
        Integer iter, failinfo;
        zor::test::BoxCapture boxes;
        zor::test::Recorder rec;
        // Without P the first allocation is the bidiagonal iteration's;
        // with P it is that of the forming of P_t^T, and the second the
        // iteration's.
        for (int k = 1; k <= (wantp ? 2 : 1); ++k) {
            // The capture outlives the inner loop, so boxes from the previous k have to be dropped
            // before counting again.
            boxes.clear();
            // A run that fails part way may already have reduced its matrix, so each k starts from
            // a new copy.
            Mat ak = a;
            zor::test::Recorder r;
            {
                zor::test::AllocationFailure fail_nth(k);
                f02wuc(4, ak.data(), ak.td, 0, nullptr, 0, FALSE, nullptr, 0, sv.data(), wantp, &iter,
                       e.data(), &failinfo, r.fail());
            }
            EXPECT_EQ(last(r).code, ZE_ALLOC_FAIL) << wantp << k;
            EXPECT_EQ(last(r).routine, "f02wuc");
            EXPECT_EQ(last(r).text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
            EXPECT_EQ(last(r).calls, 1);
            // Tells which allocation was made to fail: the iteration's is the first without P and
            // the second with it. A new allocation in f02wuc before the iteration would shift
            // these numbers.
            const bool in_iteration = k == (wantp ? 2 : 1);
            if (in_iteration) {
                ASSERT_EQ(boxes.boxes().size(), 1u);
                // The box names the inner routine and its caller, while the error argument carries
                // f02wuc's own report. Both are expected for this one failure.
                EXPECT_EQ(boxes.boxes()[0].text, "Error found during call to f02syc from f02wuc\n");
                EXPECT_EQ(boxes.boxes()[0].title, "");
                EXPECT_EQ(boxes.boxes()[0].flags, zor::platform::kBoxPlain);
            } else {
                // A failure while forming P_t^T is reported through the error argument alone.
                EXPECT_TRUE(boxes.boxes().empty());
            }
        }
    }
}

// ---- the general decomposition ----

struct GeneralCase {
    int m, n;
    bool wantq, wantp;
};

// Runs f02wec on a and checks A = Q S P^T and Q^T b for the placement of
// the vectors that m, n, wantq and wantp choose.
void check_general(const Mat &a0, bool wantq, bool wantp, std::mt19937_64 &gen) {
    // k is the number of singular values. For 9 x 5 with both factors, Q is the 9 x 5 matrix left
    // in a and P^T the 5 x 5 one in pt. For 5 x 9, Q is the 5 x 5 matrix in q and P^T the 5 x 9
    // one in a.
    const int m = a0.rows, n = a0.cols, k = std::min(m, n);
    Mat a = a0;
    // q is a real target just for a wide matrix with Q wanted, and pt just for m >= n with both
    // factors wanted. Otherwise a 1 x 1 placeholder supplies a trailing dimension and a null
    // pointer is passed, so the routine must not use the array.
    Mat q(wantq && m < n ? m : 1, wantq && m < n ? m : 1);
    Mat pt(wantq && wantp && m >= n ? n : 1, wantq && wantp && m >= n ? n : 1);
    const Mat b0 = zor::test::orth::random_mat(m, 2, gen);
    Mat b = b0;
    std::vector<double> sv(k), e(std::max(k - 1, 1));
    Integer iter = -1, failinfo = -1;
    zor::test::Recorder rec;
    rec.record().code = 5;
    f02wec(m, n, a.data(), a.td, 2, b.data(), b.td, wantq, wantq && m < n ? q.data() : nullptr, q.td,
           sv.data(), wantp, wantq && wantp && m >= n ? pt.data() : nullptr, pt.td, &iter, e.data(),
           &failinfo, rec.fail());
    ASSERT_EQ(last(rec).code, ZE_NOERROR) << m << "x" << n;
    EXPECT_EQ(last(rec).routine, "f02wec");
    EXPECT_EQ(last(rec).calls, 1);
    for (int i = 0; i + 1 < k; ++i) EXPECT_GE(sv[i], sv[i + 1]);
    // The larger dimension sets the bound: 40 x 25 gives 320 kEps.
    const double tol = 8.0 * std::max(m, n) * kEps;
    const double smax = std::max(sv[0], 1e-300);
    // An infinite sv[0] would make the product's bound infinite and let that check pass with any
    // error. A NaN is caught too, because std::max returns its first argument when the comparison
    // is false.
    EXPECT_TRUE(std::isfinite(smax)) << m << "x" << n;  // scales the tolerances below

    // Where the factors are, as m x k and k x n matrices.
    Mat left, right;
    if (m >= n) {
        if (wantq) left = a;  // m x n
        if (wantp) {
            // Without Q there is no separate pt, and P^T is found in the leading n x n part of a,
            // from which it is copied out. The rows of a below n are ignored.
            right = wantq ? pt : Mat(n, n);
            if (!wantq)
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) right(i, j) = a(i, j);
        }
    } else {
        if (wantq) left = q;   // m x m
        if (wantp) right = a;  // m x n
    }
    if (wantq) {
        EXPECT_LE(zor::test::orth::orthogonality_error(left, k, false), tol) << m << "x" << n;
    }
    // For a wide matrix P^T is k x n with k < n, so just its rows can be orthonormal.
    if (wantp) {
        EXPECT_LE(zor::test::orth::orthogonality_error(right, k, true), tol) << m << "x" << n;
    }
    if (wantq && wantp) {
        EXPECT_LE(zor::test::orth::product_error(scale_columns(left, m, sv), right, k, a0), tol * smax)
            << m << "x" << n;
    }
    // Rows of b from k on are not compared: for 9 x 5 the last 4 rows go unchecked, because the 9
    // x 5 factor has no columns to match them.
    if (wantq) {
        // The first k rows of b are (Q^T b) for the k columns of Q.
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < 2; ++j) {
                long double s = 0.0L;
                for (int t = 0; t < m; ++t) s += static_cast<long double>(left(t, i)) * b0(t, j);
                EXPECT_NEAR(b(i, j), static_cast<double>(s), tol) << m << "x" << n;
            }
    }
}

// Covers the four choices of factors for a tall and for a wide shape, then a square matrix, a
// single row, a single column and order 1. In the 40 x 25 and 25 x 40 cases the 40 vectors joined
// exceed one block of 32.
TEST(SvdGeneral, EveryPlacementOfTheVectors) {
    std::mt19937_64 gen(31);
    const GeneralCase cases[] = {
        {9, 5, true, true}, {9, 5, true, false}, {9, 5, false, true}, {9, 5, false, false},
        {5, 9, true, true}, {5, 9, true, false}, {5, 9, false, true}, {5, 9, false, false},
        {6, 6, true, true}, {1, 4, true, true},  {4, 1, true, true},  {1, 1, true, true},
        {40, 25, true, true}, {25, 40, true, true},
    };
    for (const auto &c : cases) check_general(zor::test::orth::random_mat(c.m, c.n, gen), c.wantq, c.wantp, gen);
}

TEST(SvdGeneral, ValuesMatchTheReferenceTableWithEveryPlacement) {
    const auto table = zor::test::orth::read_table("svd_reference.txt", 2);
    // Without this, an empty or shortened table would let the test pass having compared little or
    // nothing.
    ASSERT_GE(table.size(), 8u);
    std::mt19937_64 gen(32);
    for (const auto &c : table) {
        Mat a0(c.m, c.n);
        // The first line of a case holds the matrix by rows, so element (i, j) is at i * n + j: in
        // a 3 x 2 matrix, (1, 0) is entry 2.
        for (int i = 0; i < c.m; ++i)
            for (int j = 0; j < c.n; ++j) a0(i, j) = c.lines[0][static_cast<std::size_t>(i) * c.n + j];
        const int k = std::min(c.m, c.n);
        // The second line holds the expected values, largest first, and the first of them scales
        // the tolerance. Small values are thus checked to an absolute error relative to the
        // largest one, not to their own relative accuracy.
        const double smax = c.lines[1][0];
        for (const bool wantq : {false, true})
            for (const bool wantp : {false, true}) {
                Mat a = a0;
                std::vector<double> sv(k), e(std::max(k - 1, 1));
                // Both arrays are full size and passed for all four choices, so here the routine
                // gets valid storage even for a factor it does not place there.
                Mat q(c.m, c.m), pt(c.n, c.n);
                Integer iter, failinfo;
                zor::test::Recorder rec;
                f02wec(c.m, c.n, a.data(), a.td, 0, nullptr, 0, wantq, q.data(), q.td, sv.data(), wantp,
                       pt.data(), pt.td, &iter, e.data(), &failinfo, rec.fail());
                ASSERT_EQ(rec.record().code, ZE_NOERROR);
                for (int i = 0; i < k; ++i)
                    EXPECT_NEAR(sv[i], c.lines[1][i], 8.0 * std::max(c.m, c.n) * kEps * smax)
                        << c.m << "x" << c.n << " value " << i << " q" << wantq << " p" << wantp;
            }
        check_general(a0, true, true, gen);
    }
}

// Both shapes have three singular values, so the limit is 150 sweeps and the count reported is
// 151. The failure inside the triangular decomposition must come out once, under f02wec's name.
TEST(SvdGeneral, NonConvergenceIsPassedOnAfterTheFactorsAreCombined) {
    for (const bool tall : {true, false}) {
        const int m = tall ? 6 : 3, n = tall ? 3 : 6;
        Mat a(m, n);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) a(i, j) = 1.0 / (1 + i + 2 * j);
        // Position (1, 1) lies inside both shapes, so the tall and the wide path each meet the
        // NaN.
        a(1, 1) = kNaN;
        std::vector<double> sv(3), e(2);
        Mat q(3, 3), pt(3, 3);
        Integer iter = -1, failinfo = -1;
        zor::test::Recorder rec;
        f02wec(m, n, a.data(), a.td, 0, nullptr, 0, TRUE, q.data(), q.td, sv.data(), TRUE, pt.data(), pt.td,
               &iter, e.data(), &failinfo, rec.fail());
        EXPECT_EQ(last(rec).code, ZE_QR_NOT_CONV) << tall;
        EXPECT_EQ(last(rec).routine, "f02wec");
        EXPECT_EQ(last(rec).calls, 1);
        EXPECT_EQ(last(rec).text, not_conv_text(151));
        EXPECT_EQ(iter, 151);
        EXPECT_GE(failinfo, 2);
    }
}

// A 3 x 2 matrix at the scale of 1 and scaled by 2^-1060 (every element
// subnormal: the reflector of a column of subnormal norm used to divide by
// an overflowed reciprocal) and by 2^1022 (near DBL_MAX: |alpha| + beta
// overflowed), with vectors: the values are those at the scale of 1 scaled
// (subnormal ones to within their spacing), and the factors reproduce A.
TEST(SvdGeneral, SubnormalAndNearOverflowMatrices) {
    // Stored by rows. The entries are multiples of 1/4 with few bits, so scaling by 2^-1060 or
    // 2^1022 is exact. The root of the sum of squares is about 2.73, so no singular value at the
    // upper scale reaches 2^1024.
    const double base[6] = {1.75, -0.5, 1.25, 1.0, -1.0, 0.75};
    // Decomposes base times 2^p, leaving Q in a and the values in sv, and returns P^T.
    auto decompose = [&](int p, std::vector<double> &sv, Mat &a) {
        a = Mat(3, 2);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) a(i, j) = std::ldexp(base[2 * i + j], p);
        Mat pt(2, 2);
        // Starting from NaN means that a value the routine failed to set cannot pass the
        // comparisons below.
        sv.assign(2, kNaN);
        std::vector<double> e(1);
        Integer iter = -1, failinfo = -1;
        zor::test::Recorder rec;
        f02wec(3, 2, a.data(), a.td, 0, nullptr, 0, TRUE, nullptr, 1, sv.data(), TRUE, pt.data(),
               pt.td, &iter, e.data(), &failinfo, rec.fail());
        EXPECT_EQ(last(rec).code, ZE_NOERROR) << p;
        return pt;
    };
    std::vector<double> ref;
    Mat qref;
    // The run at the scale of 1 supplies the reference values.
    decompose(0, ref, qref);
    for (int p : {-1060, 1022}) {
        SCOPED_TRACE(p);
        std::vector<double> sv;
        Mat q;
        const Mat pt = decompose(p, sv, q);
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(std::isfinite(sv[k]));
            // The value is scaled back before comparing. For p = -1060 the second term is 2^-1070
            // times 2^1060 = 2^-10, which is 16 spacings of the subnormal numbers. For p = 1022 it
            // underflows to zero and leaves the relative bound alone.
            EXPECT_NEAR(std::ldexp(sv[k], -p), ref[k], 16 * kEps * ref[0] + std::ldexp(0x1p-1070, -p));
        }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                // The values are scaled back inside the sum, so the product is formed near 1 and
                // compared with base. Rebuilding the scaled matrix instead could lose bits or
                // overflow in the check itself.
                long double s = 0.0L;
                for (int k = 0; k < 2; ++k)
                    s += static_cast<long double>(q(i, k)) * std::ldexp(sv[k], -p) * pt(k, j);
                // The subnormal elements carry 14 bits.
                EXPECT_NEAR(static_cast<double>(s), base[2 * i + j], p < 0 ? 1e-4 : 1e-12) << i << j;
            }
    }
}

// Fails the first allocation, then the second, and so on, until a run gets through. This reaches
// the allocation failures along a path without the test knowing how many there are.
TEST(SvdGeneral, EveryAllocationFailureIsReportedAndNothingElse) {
    std::mt19937_64 gen(33);
    for (const GeneralCase c : {GeneralCase{7, 4, true, true}, GeneralCase{7, 4, true, false},
                                GeneralCase{7, 4, false, true}, GeneralCase{4, 7, true, true},
                                GeneralCase{4, 7, false, false}}) {
        const Mat a0 = zor::test::orth::random_mat(c.m, c.n, gen);
        const Mat b0 = zor::test::orth::random_mat(c.m, 2, gen);
        int failures = 0;
        // The bound ends the loop if the routine never succeeds. It also caps the test at 19
        // allocations per case.
        for (int k = 1; k < 20; ++k) {
            // Inputs are restored for each k because a failed run may have changed them. The 7 x 7
            // arrays fit either factor in both shapes.
            Mat a = a0, b = b0, q(7, 7), pt(7, 7);
            std::vector<double> sv(4), e(3);
            Integer iter, failinfo;
            // Captures the box that an inner allocation failure shows. Its content is not compared
            // here.
            zor::test::BoxCapture boxes;
            zor::test::Recorder rec;
            {
                zor::test::AllocationFailure fail_nth(k);
                f02wec(c.m, c.n, a.data(), a.td, 2, b.data(), b.td, c.wantq, q.data(), q.td, sv.data(), c.wantp,
                       pt.data(), pt.td, &iter, e.data(), &failinfo, rec.fail());
            }
            // Success means that fewer than k allocations were made, so there is nothing further
            // to fail.
            if (last(rec).code == ZE_NOERROR) break;
            ++failures;
            EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL) << c.m << "x" << c.n << " k " << k;
            EXPECT_EQ(last(rec).routine, "f02wec");
            EXPECT_EQ(last(rec).calls, 1);  // no success report after it
            EXPECT_EQ(last(rec).text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        }
        // Three blocks of its own, then at least the iteration's.
        EXPECT_GE(failures, 4) << c.m << "x" << c.n;
    }
}

}  // namespace
