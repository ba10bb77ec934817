// Singular value decompositions of complex triangular and general
// matrices: R = Q_t B P_t^H with B real after the reduction, A = Q S P^H
// with unitary factors for every placement of the vectors, the complex
// bidiagonal iteration against the real one on the real and imaginary
// parts, values against an mpmath table, the reports, the failure box and
// every allocation failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/platform.h"
#include "linalg/complex_orthogonal_checks.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/outcome.h"
#include "zorvane/f02.h"

namespace {

using zor::test::corth::CMat;
using zor::test::corth::kEps;
using zor::test::corth::kNaN;
using zor::test::orth::Mat;

// Any arithmetic that touches this value gives NaN again, so a routine that reads an element it
// should leave alone spoils its own result instead of passing unnoticed.
constexpr Complex kCNaN{kNaN, kNaN};

using zor::test::last;
using zor::test::Outcome;

// The generator is taken by reference and moves on with each call, so the order of calls inside a
// test decides which matrices it sees.
CMat random_upper(int n, std::mt19937_64 &gen, double scale = 1.0) {
    CMat r = zor::test::corth::random_cmat(n, n, gen, scale);
    // Poisons the strict lower triangle. For n = 3 these are (1,0), (2,0) and (2,1); for n = 1
    // nothing is poisoned. Since NaN != NaN, a matrix built here must later be compared bit by bit
    // or through upper_part.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) r(i, j) = kCNaN;  // never read
    return r;
}

// Gives the clean R to compare a product with. The NaN entries below the diagonal are not copied,
// so those places keep the zeros a new CMat starts with, and the product must be near zero there
// as well.
CMat upper_part(const CMat &a, int n) {
    CMat r(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) r(i, j) = a(i, j);
    return r;
}

// x (rows x k) times diag(s) (k values).
CMat scale_columns(const CMat &x, int rows, const std::vector<double> &s) {
    // The width comes from s, not from x, so x needs at least s.size() columns; further columns
    // would be dropped.
    CMat r(rows, static_cast<int>(s.size()));
    for (int i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < s.size(); ++j) {
            const Complex v = x(i, static_cast<int>(j));
            // The singular values are real, so both parts take the same factor: (3, -4) in a
            // column with s = 2 becomes (6, -8). Multiplying the result by P^H then gives Q S P^H.
            r(i, static_cast<int>(j)) = Complex{v.re * s[j], v.im * s[j]};
        }
    return r;
}

// Builds the expected message for a given iteration count. The callers pass 201 for order 4 and
// 151 for order 3, which both equal 50 * order + 1, the first count past the limit.
std::string not_conv_text(int iterations) {
    // The text is far shorter than the buffer. The blank before the second line break belongs to
    // the message and must stay, because the tests compare whole strings.
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "ZE_QR_NOT_CONV:\n  The QR algorithm has failed to converge in %d iterations.\n"
                  "  Singular values 1, 2, ... , failinfo may not have been found \n"
                  "  correctly and the remaining singular values may not be the smallest.",
                  iterations);
    return buf;
}

const char kAllocText[] = "ZE_ALLOC_FAIL:\n  Memory allocation failed.";
// Compared character for character, with the routine names as spelled here and the closing line
// break. Only a failed allocation in the bidiagonal iteration is expected to show it.
const char kBoxText[] = "Error found during call to f02yuc from f02xuc\n";

// ---- argument errors ----

struct ErrorCase {
    const char *what;
    // A plain function pointer, so the lambdas in the tables cannot capture anything. That is why
    // the output variables and the null pointers they use stand at namespace scope.
    void (*call)(ZorError *);
    // The code expected in the record after the call; the quick-return table puts 0 here.
    Integer code;
    const char *routine;
    // The complete message, compared exactly by the argument test. The quick-return test leaves it
    // out of its comparison.
    const char *text;
};

// Shared targets for the iteration count and the failure index in the argument tests. Every such
// call can write to the same two variables because no test reads them back.
Integer g_iter, g_failinfo;
// Typed null pointers stand in for all arrays, so a call in these tables can only succeed if the
// routine reports or returns before it touches any data.
Complex *const nul = nullptr;
double *const dnul = nullptr;

TEST(ComplexSvdArguments, EachCheckWithItsText) {
    // Some rows break later rules too. The f02uwc row for tda also has tdq = 0 with n = 3 and
    // wantq TRUE, and still expects the tda message, so it passes only if the tda check runs
    // first.
    const ErrorCase cases[] = {
        {"uwc n", [](ZorError *f) { f02uwc(-1, nul, 0, dnul, dnul, 0, nul, 0, TRUE, nul, 0, f); }, ZE_INT_ARG_LT,
         "f02uwc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"uwc tda", [](ZorError *f) { f02uwc(3, nul, 2, dnul, dnul, 0, nul, 0, TRUE, nul, 0, f); },
         ZE_2_INT_ARG_LT, "f02uwc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"uwc ncoly", [](ZorError *f) { f02uwc(3, nul, 3, dnul, dnul, -1, nul, 0, TRUE, nul, 0, f); },
         ZE_INT_ARG_LT, "f02uwc", "ZE_INT_ARG_LT:\n  On entry, ncoly must not be less than 0: ncoly = -1."},
        {"uwc tdy", [](ZorError *f) { f02uwc(3, nul, 3, dnul, dnul, 2, nul, 1, TRUE, nul, 0, f); },
         ZE_2_INT_ARG_LT, "f02uwc",
         "ZE_2_INT_ARG_LT:\n  On entry tdy =  1 while ncoly =  2.\n  These parameters must satisfy tdy >= ncoly"},
        {"uwc tdq", [](ZorError *f) { f02uwc(3, nul, 3, dnul, dnul, 0, nul, 0, TRUE, nul, 2, f); }, ZE_TDQ_LT_N,
         "f02uwc", "ZE_TDQ_LT_N:\n  On entry tdq = 2 while n = 3.\n  When wantq is TRUE the constraint tdq >= n applies."},
        {"uxc n", [](ZorError *f) { f02uxc(-2, nul, 0, 0, nul, 0, f); }, ZE_INT_ARG_LT, "f02uxc",
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -2."},
        {"uxc tda", [](ZorError *f) { f02uxc(4, nul, 3, 0, nul, 0, f); }, ZE_2_INT_ARG_LT, "f02uxc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  3 while n =  4.\n  These parameters must satisfy tda >= n"},
        {"uxc ncoly", [](ZorError *f) { f02uxc(4, nul, 4, -3, nul, 0, f); }, ZE_INT_ARG_LT, "f02uxc",
         "ZE_INT_ARG_LT:\n  On entry, ncoly must not be less than 0: ncoly = -3."},
        {"uxc tdy", [](ZorError *f) { f02uxc(4, nul, 4, 3, nul, 2, f); }, ZE_2_INT_ARG_LT, "f02uxc",
         "ZE_2_INT_ARG_LT:\n  On entry tdy =  2 while ncoly =  3.\n  These parameters must satisfy tdy >= ncoly"},
        {"uyc n", [](ZorError *f) { f02uyc(-1, dnul, dnul, 0, nul, 0, 0, nul, 0, 0, nul, 0, &g_iter, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02uyc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"uyc ncolb", [](ZorError *f) { f02uyc(3, dnul, dnul, -1, nul, 0, 0, nul, 0, 0, nul, 0, &g_iter, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02uyc", "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        {"uyc tdb", [](ZorError *f) { f02uyc(3, dnul, dnul, 2, nul, 1, 0, nul, 0, 0, nul, 0, &g_iter, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02uyc",
         "ZE_2_INT_ARG_LT:\n  On entry tdb =  1 while ncolb =  2.\n  These parameters must satisfy tdb >= ncolb"},
        {"uyc nrowy", [](ZorError *f) { f02uyc(3, dnul, dnul, 0, nul, 0, -2, nul, 0, 0, nul, 0, &g_iter, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02uyc", "ZE_INT_ARG_LT:\n  On entry, nrowy must not be less than 0: nrowy = -2."},
        {"uyc tdy", [](ZorError *f) { f02uyc(3, dnul, dnul, 0, nul, 0, 2, nul, 2, 0, nul, 0, &g_iter, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02uyc",
         "ZE_2_INT_ARG_LT:\n  On entry tdy =  2 while n =  3.\n  These parameters must satisfy tdy >= n"},
        {"uyc ncolz", [](ZorError *f) { f02uyc(3, dnul, dnul, 0, nul, 0, 0, nul, 0, -4, nul, 0, &g_iter, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02uyc", "ZE_INT_ARG_LT:\n  On entry, ncolz must not be less than 0: ncolz = -4."},
        {"uyc tdz", [](ZorError *f) { f02uyc(3, dnul, dnul, 0, nul, 0, 0, nul, 0, 3, nul, 1, &g_iter, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02uyc",
         "ZE_2_INT_ARG_LT:\n  On entry tdz =  1 while ncolz =  3.\n  These parameters must satisfy tdz >= ncolz"},
        {"xuc n", [](ZorError *f) { f02xuc(-1, nul, 0, 0, nul, 0, TRUE, nul, 0, dnul, TRUE, &g_iter, dnul, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02xuc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"xuc tda", [](ZorError *f) { f02xuc(3, nul, 1, 0, nul, 0, TRUE, nul, 0, dnul, TRUE, &g_iter, dnul, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02xuc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  1 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"xuc ncolb", [](ZorError *f) { f02xuc(3, nul, 3, -1, nul, 0, TRUE, nul, 0, dnul, TRUE, &g_iter, dnul, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02xuc", "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        // tdb is tested against ncolb even when ncolb = 0.
        {"xuc tdb", [](ZorError *f) { f02xuc(3, nul, 3, 0, nul, -1, TRUE, nul, 0, dnul, TRUE, &g_iter, dnul, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02xuc",
         "ZE_2_INT_ARG_LT:\n  On entry tdb = -1 while ncolb =  0.\n  These parameters must satisfy tdb >= ncolb"},
        {"xuc tdq", [](ZorError *f) { f02xuc(3, nul, 3, 0, nul, 0, TRUE, nul, 2, dnul, TRUE, &g_iter, dnul, &g_failinfo, f); },
         ZE_TDQ_LT_N, "f02xuc",
         "ZE_TDQ_LT_N:\n  On entry tdq = 2 while n = 3.\n  When wantq is TRUE the constraint tdq >= n applies."},
        {"xec m", [](ZorError *f) { f02xec(-1, 2, nul, 2, 0, nul, 0, TRUE, nul, 0, dnul, TRUE, nul, 0, &g_iter, dnul, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02xec", "ZE_INT_ARG_LT:\n  On entry, m must not be less than 0: m = -1."},
        {"xec n", [](ZorError *f) { f02xec(2, -5, nul, 2, 0, nul, 0, TRUE, nul, 0, dnul, TRUE, nul, 0, &g_iter, dnul, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02xec", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -5."},
        {"xec tda", [](ZorError *f) { f02xec(4, 3, nul, 2, 0, nul, 0, TRUE, nul, 0, dnul, TRUE, nul, 0, &g_iter, dnul, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02xec",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"xec ncolb", [](ZorError *f) { f02xec(4, 3, nul, 3, -1, nul, 0, TRUE, nul, 0, dnul, TRUE, nul, 0, &g_iter, dnul, &g_failinfo, f); },
         ZE_INT_ARG_LT, "f02xec", "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        {"xec tdb", [](ZorError *f) { f02xec(4, 3, nul, 3, 2, nul, 1, TRUE, nul, 0, dnul, TRUE, nul, 0, &g_iter, dnul, &g_failinfo, f); },
         ZE_2_INT_ARG_LT, "f02xec",
         "ZE_2_INT_ARG_LT:\n  On entry tdb =  1 while ncolb =  2.\n  These parameters must satisfy tdb >= ncolb"},
        {"xec tdq", [](ZorError *f) { f02xec(3, 5, nul, 5, 0, nul, 0, TRUE, nul, 2, dnul, FALSE, nul, 0, &g_iter, dnul, &g_failinfo, f); },
         ZE_TDQ_LT_M, "f02xec",
         "ZE_TDQ_LT_M:\n  On entry tdq = 2 while m = 3.\n  When wantq is TRUE and m < n then constraint tdq >= m applies."},
        {"xec tdph", [](ZorError *f) { f02xec(5, 3, nul, 3, 0, nul, 0, TRUE, nul, 0, dnul, TRUE, nul, 2, &g_iter, dnul, &g_failinfo, f); },
         ZE_TDP_LT_N, "f02xec",
         "ZE_TDP_LT_N:\n  On entry tdph = 2 while n = 3.\n  When wantq and wantp are TRUE and m >= n then constraint\n  tdph >= n applies."},
    };
    for (const auto &c : cases) {
        // A new recorder for each row, so the call count checked below belongs to this one call.
        zor::test::Recorder rec;
        c.call(rec.fail());
        const Outcome o = last(rec);
        // Exactly one report is allowed. A routine that went on after the first bad argument and
        // reported a second one would give 2 here.
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.routine, c.routine) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
    }
}

// The table above breaks mostly single arguments; here a flag for each check lets several be
// broken at once, to see which of them is reported.
TEST(ComplexSvdArguments, ChecksComeInTheirOrder) {
    using zor::test::BadArgs;
    // Each entry holds the routine name, the number of its checks and a call in which b[i] breaks
    // check i. The flags must follow the order of the checks inside the routine.
    const std::vector<zor::test::RecordChecks> family = {
        {"f02uwc", 5,
         [](BadArgs b, ZorError *f) {
             // The row lengths are derived from n and ncoly so that a bad size does not break the
             // length check that goes with it: b[0] alone gives n = -1 and tda = -1, which still
             // meets tda >= n, while b[1] alone gives n = 3 and tda = 2.
             const Integer n = b[0] ? -1 : 3, ncoly = b[2] ? -1 : 2;
             f02uwc(n, nul, b[1] ? n - 1 : n, dnul, dnul, ncoly, nul, b[3] ? ncoly - 1 : ncoly, TRUE, nul,
                    b[4] ? n - 1 : n, f);
         }},
        {"f02uxc", 4,
         [](BadArgs b, ZorError *f) {
             const Integer n = b[0] ? -1 : 3, ncoly = b[2] ? -1 : 2;
             f02uxc(n, nul, b[1] ? n - 1 : n, ncoly, nul, b[3] ? ncoly - 1 : ncoly, f);
         }},
        {"f02uyc", 7,
         [](BadArgs b, ZorError *f) {
             // Here the lengths are fixed numbers. With all flags clear they just fit: tdb = 2 for
             // ncolb = 2, tdy = 3 for n = 3, tdz = 2 for ncolz = 2. Lowering one of them by 1
             // breaks only its own check.
             const Integer n = b[0] ? -1 : 3;
             f02uyc(n, dnul, dnul, b[1] ? -1 : 2, nul, b[2] ? 1 : 2, b[3] ? -1 : 2, nul, b[4] ? 2 : 3,
                    b[5] ? -1 : 2, nul, b[6] ? 1 : 2, &g_iter, &g_failinfo, f);
         }},
        {"f02xuc", 5,
         [](BadArgs b, ZorError *f) {
             const Integer n = b[0] ? -1 : 3, ncolb = b[2] ? -1 : 2;
             f02xuc(n, nul, b[1] ? n - 1 : n, ncolb, nul, b[3] ? ncolb - 1 : ncolb, TRUE, nul, b[4] ? n - 1 : n,
                    dnul, TRUE, &g_iter, dnul, &g_failinfo, f);
         }},
        // m < n: the last check is that of q.
        {"f02xec", 6,
         [](BadArgs b, ZorError *f) {
             // With m = 3 and n = 5 the left vectors go to q, so tdq is measured against m: b[5]
             // gives tdq = 2 < 3. wantp is FALSE, which keeps tdph = 0 out of play.
             const Integer m = b[0] ? -1 : 3, n = b[1] ? -2 : 5, ncolb = b[3] ? -1 : 2;
             f02xec(m, n, nul, b[2] ? n - 1 : n, ncolb, nul, b[4] ? ncolb - 1 : ncolb, TRUE, nul, b[5] ? m - 1 : m,
                    dnul, FALSE, nul, 0, &g_iter, dnul, &g_failinfo, f);
         }},
        // m >= n: the last check is that of ph.
        {"f02xec", 5,
         [](BadArgs b, ZorError *f) {
             // m is fixed at 5, so the flags start at n and there are five of them. The left
             // vectors stay in a when m >= n, so tdq = 0 is accepted although wantq is TRUE, and
             // the last flag breaks tdph instead.
             const Integer n = b[0] ? -2 : 3, ncolb = b[2] ? -1 : 2;
             f02xec(5, n, nul, b[1] ? n - 1 : n, ncolb, nul, b[3] ? ncolb - 1 : ncolb, TRUE, nul, 0, dnul, TRUE,
                    nul, b[4] ? n - 1 : n, &g_iter, dnul, &g_failinfo, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// An order of zero must count as success. f02xuc and f02xec are given negative values for
// everything else, which shows that they return before their checks; the other three routines get
// arguments that are valid anyway.
TEST(ComplexSvdArguments, QuickReturnsAndChecksThatDoNotApply) {
    const ErrorCase cases[] = {
        {"xuc n = 0 before the checks",
         [](ZorError *f) { f02xuc(0, nul, -1, -1, nul, -1, TRUE, nul, -1, dnul, TRUE, &g_iter, dnul, &g_failinfo, f); },
         0, "f02xuc", ""},
        {"xec m = 0",
         [](ZorError *f) { f02xec(0, -3, nul, -1, -1, nul, -1, TRUE, nul, -1, dnul, TRUE, nul, -1, &g_iter, dnul, &g_failinfo, f); },
         0, "f02xec", ""},
        {"xec n = 0",
         [](ZorError *f) { f02xec(-2, 0, nul, -1, -1, nul, -1, TRUE, nul, -1, dnul, TRUE, nul, -1, &g_iter, dnul, &g_failinfo, f); },
         0, "f02xec", ""},
        {"uwc n = 0", [](ZorError *f) { f02uwc(0, nul, 0, dnul, dnul, 0, nul, 0, TRUE, nul, 0, f); }, 0, "f02uwc", ""},
        {"uxc n = 0", [](ZorError *f) { f02uxc(0, nul, 0, 0, nul, 0, f); }, 0, "f02uxc", ""},
        {"uyc n = 0", [](ZorError *f) { f02uyc(0, dnul, dnul, 0, nul, 0, 0, nul, 0, 0, nul, 0, &g_iter, &g_failinfo, f); },
         0, "f02uyc", ""},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        // A stale code is planted first. The routine has to overwrite it with success, so one that
        // returned without reporting would leave 9 and fail.
        rec.record().code = 9;
        c.call(rec.fail());
        EXPECT_EQ(last(rec).calls, 1) << c.what;
        EXPECT_EQ(last(rec).code, ZE_NOERROR) << c.what;
        EXPECT_EQ(last(rec).routine, c.routine) << c.what;
    }
    // f02xec: ncolb = 0 with a meaningless tdb; tdq and tdph unused for
    // m >= n with wantq alone, and q, ph never referenced.
    std::mt19937_64 gen(2);
    CMat a = zor::test::corth::random_cmat(4, 3, gen);
    std::vector<double> sv(3), e(2);
    Integer iter, failinfo;
    zor::test::Recorder rec;
    rec.record().code = 9;
    // For m >= n with wantq alone the vectors overwrite a, so null q and ph with row lengths of -1
    // are accepted. So is tdb = -4 with ncolb = 0, unlike f02xuc, which reports tdb = -1 in the
    // same situation.
    f02xec(4, 3, a.data(), a.td, 0, nullptr, -4, TRUE, nullptr, -1, sv.data(), FALSE, nullptr, -1, &iter, e.data(),
           &failinfo, rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).calls, 1);
}

// ---- the reduction to a real bidiagonal matrix ----

CMat bidiagonal(const std::vector<double> &d, const std::vector<double> &e) {
    // The order comes from d alone. e may be longer than n - 1, as it is for n = 1, where the
    // callers give it one spare element.
    const int n = static_cast<int>(d.size());
    CMat b(n, n);
    for (int i = 0; i < n; ++i) {
        b(i, i) = Complex{d[static_cast<std::size_t>(i)], 0.0};
        // The last row has no super-diagonal element; without this guard the write would fall
        // outside the matrix.
        if (i + 1 < n) b(i, i + 1) = Complex{e[static_cast<std::size_t>(i)], 0.0};
    }
    return b;
}

// Checks the reduction and the two uses of f02uxc as a chain: f02uwc leaves d, e, Q_t and a
// description of P_t in the upper triangle of a, and f02uxc turns that description into P_t^H.
TEST(ComplexSvdTriangle, ReductionIsRotationsAndPhasesFromBothSides) {
    std::mt19937_64 gen(21);
    // Order 1 has no super-diagonal at all and order 2 has a single element there, so the loops
    // inside the routines run empty or once; the larger orders cover the general path.
    for (int n : {1, 2, 3, 7, 16}) {
        const CMat r0 = random_upper(n, gen);
        CMat a = r0;
        CMat q(n, n);
        // Fills q with a value that no unitary matrix can hold, as |5 + 5i| > 1, so an element the
        // routine forgot to set spoils the unitarity check. Entries that are NaN already are left
        // as markers.
        for (auto &v : q.v)
            if (!std::isnan(v.re)) v = Complex{5.0, 5.0};  // all overwritten
        // The super-diagonal has n - 1 elements; at least one is allocated so that order 1 still
        // passes a real pointer.
        std::vector<double> d(n), e(std::max(n - 1, 1));
        const CMat y0 = zor::test::corth::random_cmat(n, 3, gen);
        CMat y = y0;
        zor::test::Recorder rec;
        f02uwc(n, a.data(), a.td, d.data(), e.data(), 3, y.data(), y.td, TRUE, q.data(), q.td, rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        EXPECT_EQ(last(rec).routine, "f02uwc");
        // The reduction must not write below the diagonal either; the NaN put there by
        // random_upper has to survive.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) EXPECT_TRUE(std::isnan(a(i, j).re));  // lower triangle untouched

        // Without Q the same bidiagonal matrix and the same store above the
        // diagonal.
        CMat a2 = r0;
        std::vector<double> d2(n), e2(std::max(n - 1, 1));
        // Asking for no vectors must not change the arithmetic, so d, e and the stored triangle
        // are compared exactly with the first run, not within a tolerance.
        f02uwc(n, a2.data(), a2.td, d2.data(), e2.data(), 0, nullptr, 0, FALSE, nullptr, 0, nullptr);
        EXPECT_EQ(d, d2);
        for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(e[static_cast<std::size_t>(i)], e2[static_cast<std::size_t>(i)]);
        // The elements above the diagonal are what f02uxc reads to rebuild P_t^H. If they depended
        // on wantq, P would come out differently for the same matrix.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) EXPECT_TRUE(zor::test::corth::same_bits(a(i, j), a2(i, j)));

        // P_t^H applied to a matrix, twice: a is left exactly as it was.
        const CMat before = a;
        // Applying P_t^H to the identity yields P_t^H itself, which serves below as the reference
        // for the matrix formed in place.
        CMat ph_id = zor::test::corth::identity(n);
        f02uxc(n, a.data(), a.td, n, ph_id.data(), ph_id.td, rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        EXPECT_EQ(last(rec).routine, "f02uxc");
        EXPECT_TRUE(zor::test::corth::same_bits(a.v, before.v));
        // A second run from the same a must give the same bits. It would not if the first run had
        // altered the stored rotations, even for a moment without putting them back exactly.
        CMat ph_id2 = zor::test::corth::identity(n);
        f02uxc(n, a.data(), a.td, n, ph_id2.data(), ph_id2.td, nullptr);
        EXPECT_TRUE(zor::test::corth::same_bits(ph_id.v, ph_id2.v));
        // P_t^H formed in place.
        CMat ph = a;
        // With ncoly = 0 and no y the routine overwrites its input with P_t^H. It is given a copy,
        // since a itself holds the only description of P_t.
        f02uxc(n, ph.data(), ph.td, 0, nullptr, 0, rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        // The bound grows with the order because rounding errors add up over more rotations: 8 *
        // kEps for n = 1 and 128 * kEps for n = 16.
        const double tol = 8.0 * n * kEps;
        EXPECT_LE(zor::test::corth::max_diff(ph, ph_id), tol) << n;
        // The last argument picks the side: false tests the columns of Q_t, true in the next line
        // tests the rows of P_t^H.
        EXPECT_LE(zor::test::corth::unitarity_error(q, n, false), tol) << n;
        EXPECT_LE(zor::test::corth::unitarity_error(ph, n, true), tol) << n;
        // R = Q_t B P_t^H with B real.
        CMat qb(n, n);
        const CMat b = bidiagonal(d, e);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Each element of Q_t B is summed completely before it is rounded to double, which
                // keeps the error of the check itself small against the error it measures.
                zor::test::corth::LongSum s;
                for (int t = 0; t < n; ++t) s.add(q(i, t), b(t, j), false);
                qb(i, j) = Complex{static_cast<double>(s.re), static_cast<double>(s.im)};
            }
        // Four times the bound, because this difference collects the errors of Q_t, B and P_t^H
        // together. The comparison uses upper_part, as r0 holds NaN below the diagonal.
        EXPECT_LE(zor::test::corth::product_error(qb, ph, n, upper_part(r0, n)), tol * 4) << n;
        // y became Q_t^H y.
        EXPECT_LE(zor::test::corth::max_diff(y, zor::test::corth::adjoint_times(q, n, y0)), tol) << n;
    }
}

// The simplest input that still needs complex work. Everything off the diagonal can be expected
// exactly, so a needless rotation or a wrong phase shows at once.
TEST(ComplexSvdTriangle, DiagonalMatrixTakesPhasesOnly) {
    // No rotation is needed: Q_t = diag(u_i) with u_i d_i = a_ii, P_t = I.
    const Complex diag[4] = {{3.0, -4.0}, {-1.0, 0.0}, {0.0, 0.5}, {-2.0, -2.0}};
    CMat r(4, 4);
    for (int i = 0; i < 4; ++i) r(i, i) = diag[i];
    CMat a = r, q(4, 4);
    std::vector<double> d(4), e(3);
    f02uwc(4, a.data(), a.td, d.data(), e.data(), 0, nullptr, 0, TRUE, q.data(), q.td, nullptr);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (i == j) {
                const Complex u = q(i, i);
                // Only the product u_i d_i is fixed. For 3 - 4i this means |d| = 5 with u = 0.6 -
                // 0.8i, or both with the opposite sign, and the checks accept either.
                EXPECT_NEAR(std::hypot(u.re, u.im), 1.0, 2 * kEps) << i;
                EXPECT_NEAR(u.re * d[i], diag[i].re, 4 * kEps) << i;
                EXPECT_NEAR(u.im * d[i], diag[i].im, 4 * kEps) << i;
            } else {
                // Exact zeros are required, since multiplying by phases alone cannot bring
                // rounding errors into the off-diagonal elements.
                EXPECT_EQ(q(i, j).re, 0.0);
                EXPECT_EQ(q(i, j).im, 0.0);
            }
        }
    for (double v : e) EXPECT_EQ(v, 0.0);
    // The phases of the super-diagonal are all 1.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(zor::test::corth::same_bits(a(i, i + 1), Complex{1.0, 0.0}));
    // Builds P_t^H in place from those phases; it has to come out as the exact identity, so the
    // loop below compares without a tolerance.
    f02uxc(4, a.data(), a.td, 0, nullptr, 0, nullptr);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(a(i, j).re, i == j ? 1.0 : 0.0);
            EXPECT_EQ(a(i, j).im, 0.0);
        }
    // The 1 x 1 case of the reduction: d is r with r u = a.
    Complex one[1] = {{-3.0, 4.0}}, q1[1];
    double d1[1], e1[1];
    f02uwc(1, one, 1, d1, e1, 0, nullptr, 0, TRUE, q1, 1, nullptr);
    // The reduction does not promise a non-negative d, so the size is compared: |-3 + 4i| = 5. The
    // next two lines fix the sign through the product with q.
    EXPECT_NEAR(std::fabs(d1[0]), 5.0, 4 * kEps);
    EXPECT_NEAR(q1[0].re * d1[0], -3.0, 8 * kEps);
    EXPECT_NEAR(q1[0].im * d1[0], 4.0, 8 * kEps);
}

// Real data passed through the complex code must stay real and give the singular values of the
// real routine.
TEST(ComplexSvdTriangle, RealTriangleAsComplexAgreesWithTheRealDecomposition) {
    std::mt19937_64 gen(25);
    const int n = 9;
    Mat real(n, n);
    CMat cplx(n, n);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            // The same number goes into both matrices, so any difference in the results comes from
            // the routines.
            real(i, j) = u(gen);
            cplx(i, j) = Complex{real(i, j), 0.0};
        }
    // Every phase is 1: the rotations of real data keep it real.
    CMat a = cplx, q(n, n);
    std::vector<double> d(n), e(n - 1);
    f02uwc(n, a.data(), a.td, d.data(), e.data(), 0, nullptr, 0, TRUE, q.data(), q.td, nullptr);
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n) {
            // Phases of real numbers could also be -1. Exactly +1 is expected here, along with
            // imaginary parts of zero throughout Q_t.
            EXPECT_EQ(a(i, i + 1).re, 1.0) << i;
            EXPECT_EQ(a(i, i + 1).im, 0.0) << i;
        }
        for (int j = 0; j < n; ++j) EXPECT_EQ(q(i, j).im, 0.0);
    }
    // The singular values of both decompositions.
    Mat ra = real;
    std::vector<double> sv_real(n), er(n - 1), sv_cplx(n), ec(n - 1);
    Integer iter, failinfo;
    // The real decomposition supplies the reference values. The f02xuc call below writes to the
    // same iter and failinfo, which is harmless because neither is read.
    f02wuc(n, ra.data(), ra.td, 0, nullptr, 0, FALSE, nullptr, 0, sv_real.data(), FALSE, &iter, er.data(), &failinfo,
           nullptr);
    CMat ca = cplx;
    zor::test::Recorder rec;
    f02xuc(n, ca.data(), ca.td, 0, nullptr, 0, FALSE, nullptr, 0, sv_cplx.data(), FALSE, &iter, ec.data(), &failinfo,
           rec.fail());
    ASSERT_EQ(last(rec).code, ZE_NOERROR);
    // The error of a singular value is measured against the largest one, so small values are not
    // held to a relative bound of their own. For n = 9 the limit is 72 * kEps * sv[0].
    for (int i = 0; i < n; ++i) EXPECT_NEAR(sv_cplx[i], sv_real[i], 8 * n * kEps * sv_real[0]) << i;
}

TEST(ComplexSvdTriangle, WorkspaceFailuresChangeNothing) {
    std::mt19937_64 gen(22);
    const CMat r0 = random_upper(5, gen);
    {
        CMat a = r0;
        // Marker values: any write to d before the workspace is obtained would replace a -1.
        std::vector<double> d(5, -1.0), e(4, -1.0);
        zor::test::Recorder rec;
        {
            // The inner block limits the forced failure to the routine under test; the vectors and
            // strings used by the checks afterwards must allocate normally.
            zor::test::AllocationFailure fail_next(1);
            f02uwc(5, a.data(), a.td, d.data(), e.data(), 0, nullptr, 0, FALSE, nullptr, 0, rec.fail());
        }
        EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
        EXPECT_EQ(last(rec).routine, "f02uwc");
        EXPECT_EQ(last(rec).text, kAllocText);
        // Compared by bits because r0 contains NaN, which an ordinary comparison would never find
        // equal to itself.
        EXPECT_TRUE(zor::test::corth::same_bits(a.v, r0.v));
        EXPECT_EQ(d, std::vector<double>(5, -1.0));
    }
    CMat a = r0;
    std::vector<double> d(5), e(4);
    // f02uxc needs the output of a successful reduction, so one is made here before any failure is
    // forced.
    f02uwc(5, a.data(), a.td, d.data(), e.data(), 0, nullptr, 0, FALSE, nullptr, 0, nullptr);
    const CMat before = a;
    // f02uxc obtains two workspaces. Failing the second one matters as well: a must still be
    // untouched after the first has been granted.
    for (int k = 1; k <= 2; ++k) {
        zor::test::Recorder rec;
        {
            zor::test::AllocationFailure fail_nth(k);
            f02uxc(5, a.data(), a.td, 0, nullptr, 0, rec.fail());
        }
        EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL) << k;
        EXPECT_EQ(last(rec).routine, "f02uxc");
        EXPECT_TRUE(zor::test::corth::same_bits(a.v, before.v)) << k;
    }
}

// ---- the bidiagonal iteration on complex matrices ----

TEST(ComplexSvdBidiagonal, IsTheRealIterationOnTheRealAndImaginaryParts) {
    // Scaled by 1 and by 1e-310, where the reciprocal of the largest
    // element overflows and a power of two scales instead; a zero on the
    // diagonal makes the zero-row steps run.
    std::mt19937_64 gen(26);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // At 1e-310 the elements are subnormal and 1 / 1e-310 is above the largest double, about
    // 1.8e308. This run therefore takes the other scaling branch.
    for (const double scale : {1.0, 1e-310}) {
        for (const int n : {1, 2, 9}) {
            std::vector<double> d(n), e(std::max(n - 1, 1), 0.0);
            for (auto &v : d) v = scale * u(gen);
            for (int i = 0; i + 1 < n; ++i) e[static_cast<std::size_t>(i)] = scale * u(gen);
            // The zero is put in the middle with non-zero neighbours in e, so the routine has to
            // remove the coupling by extra rotations before it can split the matrix.
            if (n == 9) d[4] = 0.0;
            // The shapes follow the sides: b and z have n rows and are transformed from the left,
            // y has n columns and is transformed from the right. Their other sizes 2, 3 and 4
            // differ so that mixed-up arguments show.
            const CMat b0 = zor::test::corth::random_cmat(n, 2, gen);
            const CMat y0 = zor::test::corth::random_cmat(3, n, gen);
            const CMat z0 = zor::test::corth::random_cmat(n, 4, gen);
            // The complex run.
            std::vector<double> dc = d, ec = e;
            CMat b = b0, y = y0, z = z0;
            Integer iter_c = -1, fi = -1;
            zor::test::Recorder rec;
            rec.record().code = 5;
            f02uyc(n, dc.data(), ec.data(), 2, b.data(), b.td, 3, y.data(), y.td, 4, z.data(), z.td, &iter_c, &fi,
                   rec.fail());
            ASSERT_EQ(last(rec).code, ZE_NOERROR);
            EXPECT_EQ(last(rec).routine, "f02uyc");
            // The real runs, one on each part.
            for (const bool imag : {false, true}) {
                const auto part = [imag](const CMat &c) {
                    Mat r(c.rows, c.cols);
                    for (int i = 0; i < c.rows; ++i)
                        for (int j = 0; j < c.cols; ++j) r(i, j) = imag ? c(i, j).im : c(i, j).re;
                    return r;
                };
                // Each real run starts again from the original d and e, because the routine
                // overwrites them with the singular values and its working data.
                std::vector<double> dr = d, er = e;
                Mat br = part(b0), yr = part(y0), zr = part(z0);
                Integer iter_r = -1;
                f02syc(n, dr.data(), er.data(), 2, br.data(), br.td, 3, yr.data(), yr.td, 4, zr.data(), zr.td, &iter_r,
                       &fi, nullptr);
                // The rotations are determined by d and e alone, so both routines must need the
                // same number of steps, whatever the matrices hold.
                EXPECT_EQ(iter_r, iter_c);
                EXPECT_EQ(dr, dc) << scale << " " << n;
                // Equality is exact on purpose. A tolerance would hide a complex version that does
                // its arithmetic in another order than the real one.
                const auto expect_same = [&](const Mat &r, const CMat &c, const char *what) {
                    for (int i = 0; i < c.rows; ++i)
                        for (int j = 0; j < c.cols; ++j)
                            EXPECT_EQ(r(i, j), imag ? c(i, j).im : c(i, j).re)
                                << what << " " << scale << " " << n << " at " << i << "," << j;
                };
                expect_same(br, b, "b");
                expect_same(yr, y, "y");
                expect_same(zr, z, "z");
            }
        }
    }
}

TEST(ComplexSvdBidiagonal, FailuresAreReportedUnderItsName) {
    // Comparisons with NaN are false, so no test for a negligible element can succeed around it
    // and the iteration runs until its limit stops it.
    std::vector<double> d = {1.0, kNaN, 2.0, 0.5}, e = {0.5, 0.25, 0.125};
    Integer iter = -1, failinfo = -1;
    zor::test::Recorder rec;
    f02uyc(4, d.data(), e.data(), 0, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, &iter, &failinfo, rec.fail());
    EXPECT_EQ(last(rec).code, ZE_QR_NOT_CONV);
    EXPECT_EQ(last(rec).routine, "f02uyc");
    // The limit for order 4 gives 50 * 4 + 1 = 201, and the same number must appear both in the
    // message and in iter.
    EXPECT_EQ(last(rec).text, not_conv_text(201));
    EXPECT_EQ(iter, 201);
    // The NaN stands in the second place, so the values up to at least that one must be counted as
    // not found.
    EXPECT_GE(failinfo, 2);
    // The workspace comes before the scaling: a failure leaves d and e.
    std::vector<double> d2 = {4.0, 2.0, 1.0}, e2 = {1.0, 1.0};
    // An identity is passed as b so that a rotation applied before the failed allocation would be
    // visible in it.
    CMat b = zor::test::corth::identity(3);
    const CMat b0 = b;
    zor::test::Recorder rec2;
    {
        zor::test::AllocationFailure fail_next(1);
        f02uyc(3, d2.data(), e2.data(), 3, b.data(), b.td, 0, nullptr, 0, 0, nullptr, 0, &iter, &failinfo, rec2.fail());
    }
    EXPECT_EQ(last(rec2).code, ZE_ALLOC_FAIL);
    EXPECT_EQ(d2, (std::vector<double>{4.0, 2.0, 1.0}));
    EXPECT_EQ(e2, (std::vector<double>{1.0, 1.0}));
    EXPECT_TRUE(zor::test::corth::same_bits(b.v, b0.v));
}

// ---- the triangular decomposition ----

TEST(ComplexSvdTriangle, DecompositionReproducesR) {
    std::mt19937_64 gen(23);
    for (int n : {1, 2, 5, 12, 30}) {
        const CMat r0 = random_upper(n, gen);
        CMat a = r0, q(n, n);
        const CMat b0 = zor::test::corth::random_cmat(n, 2, gen);
        CMat b = b0;
        std::vector<double> sv(n), e(std::max(n - 1, 1));
        Integer iter = -1, failinfo = -1;
        zor::test::Recorder rec;
        f02xuc(n, a.data(), a.td, 2, b.data(), b.td, TRUE, q.data(), q.td, sv.data(), TRUE, &iter, e.data(), &failinfo,
               rec.fail());
        ASSERT_EQ(last(rec).code, ZE_NOERROR);
        EXPECT_EQ(last(rec).routine, "f02xuc");
        EXPECT_EQ(last(rec).calls, 1);
        // The count is at least 1 even for order 1, where there is nothing to iterate.
        EXPECT_GE(iter, 1);
        for (int i = 0; i + 1 < n; ++i) EXPECT_GE(sv[i], sv[i + 1]);
        // Together with the descending order checked above, a non-negative last value makes all of
        // them non-negative.
        EXPECT_GE(sv[static_cast<std::size_t>(n - 1)], 0.0);
        const double tol = 8.0 * n * kEps;
        EXPECT_LE(zor::test::corth::unitarity_error(q, n, false), tol);
        // With wantp TRUE the whole of a is overwritten by P^H, including the part below the
        // diagonal that held NaN on entry.
        EXPECT_LE(zor::test::corth::unitarity_error(a, n, true), tol);
        // Compares Q S P^H with R. The bound scales with the largest singular value but not below
        // 1, so a small random matrix does not get an unreasonably tight limit.
        EXPECT_LE(zor::test::corth::product_error(scale_columns(q, n, sv), a, n, upper_part(r0, n)),
                  tol * std::max(sv[0], 1.0));
        EXPECT_LE(zor::test::corth::max_diff(b, zor::test::corth::adjoint_times(q, n, b0)), tol);
    }
}

TEST(ComplexSvdTriangle, OrderOne) {
    // sv = |a|, q the unit with a = q sv, P^H = (1), b's row times conj(q).
    Complex a[1] = {{-3.0, 4.0}}, q[1] = {{7.0, 7.0}}, b[2] = {{1.0, 0.0}, {0.0, -2.0}};
    double sv[1], e[1];
    Integer iter, failinfo;
    // For a = -3 + 4i the result is sv = 5 and q = -0.6 + 0.8i. The starting value 7 + 7i in q
    // must be replaced.
    f02xuc(1, a, 1, 2, b, 2, TRUE, q, 1, sv, TRUE, &iter, e, &failinfo, nullptr);
    EXPECT_NEAR(sv[0], 5.0, 4 * kEps);
    EXPECT_NEAR(q[0].re * sv[0], -3.0, 8 * kEps);
    EXPECT_NEAR(q[0].im * sv[0], 4.0, 8 * kEps);
    // The phase goes entirely into q, so P^H is exactly 1 and needs no tolerance.
    EXPECT_TRUE(zor::test::corth::same_bits(a[0], Complex{1.0, 0.0}));
    EXPECT_NEAR(b[0].re, q[0].re, 4 * kEps);  // conj(q) * 1
    EXPECT_NEAR(b[0].im, -q[0].im, 4 * kEps);
    // With q = -0.6 + 0.8i, conj(q) * (-2i) = (-0.6 - 0.8i)(-2i) = -1.6 + 1.2i, which is -2 * 0.8
    // and -2 * (-0.6).
    EXPECT_NEAR(b[1].re, -2.0 * q[0].im, 8 * kEps);  // conj(q) * (-2i)
    EXPECT_NEAR(b[1].im, -2.0 * q[0].re, 8 * kEps);
    EXPECT_EQ(iter, 1);
}

TEST(ComplexSvdTriangle, NonConvergencePassesTheInnerText) {
    CMat a(4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = i; j < 4; ++j) a(i, j) = Complex{1.0 + i + j, 0.5 * j};
    // The NaN sits above the diagonal in the part that is read, so the reduction spreads it into d
    // and e before the iteration starts.
    a(0, 1) = Complex{kNaN, 0.0};
    std::vector<double> sv(4), e(3);
    Integer iter = -1, failinfo = -1;
    // Boxes are captured so that the end of the test can show that failure to converge reaches the
    // caller only through the error record.
    zor::test::BoxCapture boxes;
    zor::test::Recorder rec;
    f02xuc(4, a.data(), a.td, 0, nullptr, 0, FALSE, nullptr, 0, sv.data(), FALSE, &iter, e.data(), &failinfo,
           rec.fail());
    EXPECT_EQ(last(rec).code, ZE_QR_NOT_CONV);
    EXPECT_EQ(last(rec).routine, "f02xuc");
    EXPECT_EQ(last(rec).calls, 1);
    // The text is that of the inner iteration unchanged, while the routine name in the record is
    // the outer one.
    EXPECT_EQ(last(rec).text, not_conv_text(201));
    EXPECT_EQ(iter, 201);
    EXPECT_GE(failinfo, 2);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ComplexSvdTriangle, EveryInnerAllocationFailureIsReported) {
    // The allocations in turn: the reduction's, then (with P) the two of
    // the forming of P_t^H, then the iteration's. Each failure is reported
    // under f02xuc with its text and no success after it; only the
    // iteration's also shows the box.
    std::mt19937_64 gen(24);
    const CMat a0 = random_upper(4, gen);
    for (const bool wantp : {false, true}) {
        // The reduction and the iteration need one block each, forming P_t^H needs two: 1 + 2 + 1
        // = 4 with P and 1 + 1 = 2 without.
        const int count = wantp ? 4 : 2;
        // The loop goes one past the count. That last run must succeed, which proves that no
        // further allocation exists; a new workspace in any inner routine changes the count.
        for (int k = 1; k <= count + 1; ++k) {
            CMat a = a0, q(4, 4);
            std::vector<double> sv(4), e(3);
            Integer iter, failinfo;
            zor::test::BoxCapture boxes;
            zor::test::Recorder rec;
            {
                zor::test::AllocationFailure fail_nth(k);
                f02xuc(4, a.data(), a.td, 0, nullptr, 0, TRUE, q.data(), q.td, sv.data(), wantp, &iter, e.data(),
                       &failinfo, rec.fail());
            }
            EXPECT_EQ(last(rec).calls, 1) << wantp << " " << k;
            EXPECT_EQ(last(rec).routine, "f02xuc");
            if (k > count) {
                EXPECT_EQ(last(rec).code, ZE_NOERROR) << wantp;
                EXPECT_TRUE(boxes.boxes().empty());
                continue;
            }
            EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL) << wantp << " " << k;
            EXPECT_EQ(last(rec).text, kAllocText);
            // The iteration allocates last, so only k == count reaches it. For smaller k the
            // failure happens earlier and no box may appear.
            if (k == count) {
                // ASSERT, not EXPECT, because the following lines index the first box and need it
                // to exist.
                ASSERT_EQ(boxes.boxes().size(), 1u);
                EXPECT_EQ(boxes.boxes()[0].text, kBoxText);
                EXPECT_EQ(boxes.boxes()[0].title, "");
                EXPECT_EQ(boxes.boxes()[0].flags, zor::platform::kBoxPlain);
            } else {
                EXPECT_TRUE(boxes.boxes().empty()) << wantp << " " << k;
            }
        }
    }
}

// ---- the general decomposition ----

struct GeneralCase {
    // The shape also decides where the vectors go: m >= n keeps the left ones in a, m < n sends
    // them to q.
    int m, n;
    // Each switch is independent, but the place of P^H for m >= n depends on both: ph when Q is
    // wanted too, otherwise a.
    bool wantq, wantp;
};

// Runs f02xec on a and checks A = Q S P^H and Q^H b for the placement of
// the vectors that m, n, wantq and wantp choose; q and ph are null where
// they must not be referenced. Returns the singular values.
std::vector<double> check_general(const CMat &a0, bool wantq, bool wantp, std::mt19937_64 &gen) {
    const int m = a0.rows, n = a0.cols, k = std::min(m, n);
    CMat a = a0;
    // These two conditions repeat the routine's own rule for a separate array. At most one of them
    // holds, since they need opposite shapes; the other factor, if wanted, overwrites a.
    const bool use_q = wantq && m < n, use_ph = wantq && wantp && m >= n;
    // An unused factor shrinks to 1 x 1, and the call below then passes null for it, so any access
    // to it would fail at once.
    CMat q(use_q ? m : 1, use_q ? m : 1);
    CMat ph(use_ph ? n : 1, use_ph ? n : 1);
    const CMat b0 = zor::test::corth::random_cmat(m, 2, gen);
    CMat b = b0;
    // At least one element for e, because k = 1 for a single row or column leaves no
    // super-diagonal.
    std::vector<double> sv(k), e(std::max(k - 1, 1));
    Integer iter = -1, failinfo = -1;
    zor::test::Recorder rec;
    rec.record().code = 5;
    f02xec(m, n, a.data(), a.td, 2, b.data(), b.td, wantq, use_q ? q.data() : nullptr, q.td, sv.data(), wantp,
           use_ph ? ph.data() : nullptr, ph.td, &iter, e.data(), &failinfo, rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR) << m << "x" << n;
    EXPECT_EQ(last(rec).routine, "f02xec");
    EXPECT_EQ(last(rec).calls, 1);
    for (int i = 0; i + 1 < k; ++i) EXPECT_GE(sv[i], sv[i + 1]);
    const double tol = 8.0 * std::max(m, n) * kEps;
    // The floor keeps the bound of the product check above zero if the matrix is zero.
    const double smax = std::max(sv[0], 1e-300);

    // Where the factors are, as m x k and k x n matrices.
    CMat left, right;
    if (m >= n) {
        if (wantq) left = a;  // m x n
        if (wantp) {
            // With Q in a, P^H was returned in ph. Without Q, it occupies the first n rows of a,
            // which has m rows, so that square is copied out.
            right = wantq ? ph : CMat(n, n);
            if (!wantq)
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) right(i, j) = a(i, j);
        }
    } else {
        // For a wide matrix the roles are swapped: the left factor is the small square one in q,
        // and the m right vectors fill a.
        if (wantq) left = q;   // m x m
        if (wantp) right = a;  // m x n
    }
    if (wantq) {
        EXPECT_LE(zor::test::corth::unitarity_error(left, k, false), tol) << m << "x" << n;
        // The first k rows of b are Q^H b for the k columns of Q.
        CMat bk(k, 2);
        // Only k rows are compared. For m > n the remaining rows of b belong to directions outside
        // the columns of Q, for which the routine returns no vectors.
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < 2; ++j) bk(i, j) = b(i, j);
        EXPECT_LE(zor::test::corth::max_diff(bk, zor::test::corth::adjoint_times(left, k, b0)),
                  tol * zor::test::corth::max_abs(b0))
            << m << "x" << n;
    }
    if (wantp) {
        EXPECT_LE(zor::test::corth::unitarity_error(right, k, true), tol) << m << "x" << n;
    }
    // The product can be formed only if both factors were asked for; in the other cases each
    // factor is checked alone, and the returned values by the caller if it has a reference.
    if (wantq && wantp) {
        EXPECT_LE(zor::test::corth::product_error(scale_columns(left, m, sv), right, k, a0), tol * smax)
            << m << "x" << n;
    }
    return sv;
}

TEST(ComplexSvdGeneral, EveryPlacementOfTheVectors) {
    std::mt19937_64 gen(31);
    // Both long shapes run with all four combinations of the switches. The square, single-row,
    // single-column and 1 x 1 cases test the edges, and the 40 and 25 sizes give the iteration
    // more work.
    const GeneralCase cases[] = {
        {9, 5, true, true}, {9, 5, true, false}, {9, 5, false, true}, {9, 5, false, false},
        {5, 9, true, true}, {5, 9, true, false}, {5, 9, false, true}, {5, 9, false, false},
        {6, 6, true, true}, {1, 4, true, true},  {4, 1, true, true},  {1, 1, true, true},
        {40, 25, true, true}, {25, 40, true, true},
    };
    for (const auto &c : cases)
        check_general(zor::test::corth::random_cmat(c.m, c.n, gen), c.wantq, c.wantp, gen);
}

TEST(ComplexSvdReference, ValuesMatchTheTableWithEveryPlacement) {
    const auto table = zor::test::orth::read_table("complex_svd_reference.txt", 2);
    int triangles = 0, general = 0;
    std::mt19937_64 gen(32);
    for (const auto &c : table) {
        // The first line of a table entry holds the matrix, the second its singular values,
        // largest first.
        const CMat a0 = zor::test::corth::from_pairs(c.m, c.n, c.lines[0]);
        const int k = std::min(c.m, c.n);
        // The relative bound alone would fail for tiny matrices: with smax near 1e-310 it is below
        // the smallest subnormal number and rounds to zero, so a fixed multiple of that number
        // takes over.
        const double smax = c.lines[1][0];
        // Subnormal values are known to a few units of the smallest one.
        const double tol = std::fmax(8.0 * std::max(c.m, c.n) * kEps * smax,
                                     64 * std::numeric_limits<double>::denorm_min());
        for (const bool wantq : {false, true})
            for (const bool wantp : {false, true}) {
                std::vector<double> sv;
                if (c.kind == "triangle") {
                    CMat a = a0, q(k, k);
                    const CMat b0 = zor::test::corth::random_cmat(k, 1, gen);
                    CMat b = b0;
                    // Filled with -1, which no singular value can be, so a value that was not
                    // stored cannot match the table.
                    sv.assign(k, -1.0);
                    std::vector<double> e(std::max(k - 1, 1));
                    Integer iter, failinfo;
                    zor::test::Recorder rec;
                    f02xuc(k, a.data(), a.td, 1, b.data(), b.td, wantq, q.data(), q.td, sv.data(), wantp, &iter,
                           e.data(), &failinfo, rec.fail());
                    ASSERT_EQ(rec.record().code, ZE_NOERROR);
                    if (wantq && wantp) {
                        EXPECT_LE(zor::test::corth::product_error(scale_columns(q, k, sv), a, k, a0), tol) << k;
                        EXPECT_LE(zor::test::corth::max_diff(b, zor::test::corth::adjoint_times(q, k, b0)),
                                  8.0 * k * kEps * zor::test::corth::max_abs(b0));
                    }
                } else {
                    // The checks inside also run on this matrix; the returned values are then
                    // compared with the table together with those of the triangles.
                    sv = check_general(a0, wantq, wantp, gen);
                }
                // Runs for all four combinations of the switches, so the values must agree with
                // the table whether or not vectors are computed.
                for (int i = 0; i < k; ++i)
                    EXPECT_NEAR(sv[static_cast<std::size_t>(i)], c.lines[1][static_cast<std::size_t>(i)], tol)
                        << c.kind << " " << c.m << "x" << c.n << " value " << i << " q" << wantq << " p" << wantp;
            }
        ++(c.kind == "triangle" ? triangles : general);
    }
    // Without these two lower bounds an empty or shortened table would let the loop above pass
    // without checking anything.
    EXPECT_GE(triangles, 9);
    EXPECT_GE(general, 10);
}

TEST(ComplexSvdGeneral, NonConvergenceIsPassedOnAfterTheFactorsAreCombined) {
    // Both shapes are needed because a tall matrix and a wide one combine their factors along
    // different paths.
    for (const bool tall : {true, false}) {
        const int m = tall ? 6 : 3, n = tall ? 3 : 6;
        CMat a(m, n);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) a(i, j) = Complex{1.0 / (1 + i + 2 * j), 0.25 * i};
        a(1, 1) = Complex{kNaN, 0.0};
        std::vector<double> sv(3), e(2);
        // The small order is 3 for both shapes, so 3 x 3 is enough for q and for ph, whichever of
        // them is used.
        CMat q(3, 3), ph(3, 3);
        Integer iter = -1, failinfo = -1;
        zor::test::BoxCapture boxes;
        zor::test::Recorder rec;
        f02xec(m, n, a.data(), a.td, 0, nullptr, 0, TRUE, q.data(), q.td, sv.data(), TRUE, ph.data(), ph.td, &iter,
               e.data(), &failinfo, rec.fail());
        EXPECT_EQ(last(rec).code, ZE_QR_NOT_CONV) << tall;
        EXPECT_EQ(last(rec).routine, "f02xec");
        EXPECT_EQ(last(rec).calls, 1);
        // The iteration works on the triangle of order min(m, n) = 3, so the limit gives 50 * 3 +
        // 1 = 151, whether 6 is the number of rows or of columns.
        EXPECT_EQ(last(rec).text, not_conv_text(151));
        EXPECT_EQ(iter, 151);
        EXPECT_GE(failinfo, 2);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST(ComplexSvdGeneral, EveryAllocationFailureIsReportedAndNothingElse) {
    // Three blocks of its own, then those of the factorisation steps and of
    // f02xuc's steps: every one is reported as an allocation failure under
    // f02xec, with no success report after it; the box comes only with the
    // bidiagonal iteration's.
    std::mt19937_64 gen(33);
    for (const GeneralCase c : {GeneralCase{7, 4, true, true}, GeneralCase{7, 4, true, false},
                                GeneralCase{7, 4, false, true}, GeneralCase{4, 7, true, true},
                                GeneralCase{4, 7, false, false}}) {
        const CMat a0 = zor::test::corth::random_cmat(c.m, c.n, gen);
        const CMat b0 = zor::test::corth::random_cmat(c.m, 2, gen);
        int failures = 0, box_shown = 0;
        // Each pass lets one more allocation succeed and stops at the first run without a failure.
        // The bound of 20 only ends a loop that would not; the largest number expected is 9.
        for (int k = 1; k < 20; ++k) {
            // 7 x 7 is large enough for every case in the list, so q and ph can be passed even
            // where they are not used.
            CMat a = a0, b = b0, q(7, 7), ph(7, 7);
            std::vector<double> sv(4), e(3);
            Integer iter, failinfo;
            zor::test::BoxCapture boxes;
            zor::test::Recorder rec;
            {
                zor::test::AllocationFailure fail_nth(k);
                f02xec(c.m, c.n, a.data(), a.td, 2, b.data(), b.td, c.wantq, q.data(), q.td, sv.data(), c.wantp,
                       ph.data(), ph.td, &iter, e.data(), &failinfo, rec.fail());
            }
            // A failure deep inside must be reported once. A second report, from an inner routine
            // or a success at the end, would raise the count.
            EXPECT_EQ(last(rec).calls, 1) << c.m << "x" << c.n << " k " << k;  // one report only
            EXPECT_EQ(last(rec).routine, "f02xec");
            if (last(rec).code == ZE_NOERROR) {
                EXPECT_TRUE(boxes.boxes().empty());
                break;
            }
            ++failures;
            EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL) << c.m << "x" << c.n << " k " << k;
            EXPECT_EQ(last(rec).text, kAllocText);
            if (!boxes.boxes().empty()) {
                // Counted instead of tied to a certain k, because the position of the iteration's
                // allocation differs from case to case.
                ++box_shown;
                EXPECT_EQ(boxes.boxes()[0].text, kBoxText);
            }
        }
        // 3 blocks, f01rdc (m >= n), f01rec or f01rkc when Q_a is formed,
        // f02uwc, f02uxc's two when P is wanted, the iteration.
        const bool forms_qa = c.m >= c.n ? c.wantq : c.wantp;
        // In the order of the cases the sums are 3+1+1+1+2+1 = 9, 3+1+1+1+0+1 = 7, 3+1+0+1+2+1 =
        // 8, 3+0+1+1+2+1 = 8 and 3+0+0+1+0+1 = 5. A workspace added to any of the steps changes
        // this formula.
        EXPECT_EQ(failures, 3 + (c.m >= c.n ? 1 : 0) + (forms_qa ? 1 : 0) + 1 + (c.wantp ? 2 : 0) + 1)
            << c.m << "x" << c.n;
        // Exactly one of the failures, that of the iteration, shows a box in each case.
        EXPECT_EQ(box_shown, 1) << c.m << "x" << c.n;
    }
}

}  // namespace
