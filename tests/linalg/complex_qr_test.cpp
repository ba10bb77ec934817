// Complex QR and RQ factorisations and the use of their unitary factors,
// checked by identities (A = Q (R over 0), A = (R 0) Q, Q^H Q = I, Q^H then
// Q returns B), by the exact values of unit-scalar reflections, by the
// two-part reflection against the one-part one on the joined vector, and
// by |R| from LAPACK on hard matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "linalg/complex_orthogonal_checks.h"
#include "linalg/complex_rq.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/outcome.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"

namespace {

using zor::test::corth::CMat;
using zor::test::corth::kEps;
using zor::test::corth::kNaN;

// Put into output places before a call and into arguments a routine must not read, so that a slot
// left unset or wrongly used carries NaN into the results instead of a number that looks
// plausible.
constexpr Complex kCNaN{kNaN, kNaN};

using zor::test::last;
using zor::test::Outcome;

// ---- the QR form ----

struct QrFactored {
    CMat a;  // the factorised form
    // One scalar for each column of the matrix, starting as NaN. The vector has at least one
    // element, so its data pointer can be passed on even for a matrix without columns.
    std::vector<Complex> theta;
};

// Factorises a copy, so the caller keeps A for the later product check. The matrix needs at least
// one column: with n = 0 f01rcc reports nothing (see QuickReturns) and the expectation of exactly
// one report would fail. A failed expectation does not stop the helper; it still returns whatever
// the call left.
QrFactored qr_factor(const CMat &a0) {
    QrFactored f{a0, std::vector<Complex>(static_cast<std::size_t>(std::max(a0.cols, 1)), kCNaN)};
    zor::test::Recorder rec;
    // A made-up nonzero code is planted first, so that the no-error code seen afterwards must have
    // been written by the call and cannot be left over from a fresh record.
    rec.record().code = 77;
    f01rcc(a0.rows, a0.cols, f.a.data(), f.a.td, f.theta.data(), rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).routine, "f01rcc");
    EXPECT_EQ(last(rec).calls, 1);
    return f;
}

// The first ncolq columns of Q, from f01rec on a copy of the factorisation.
CMat q_columns(const QrFactored &f, int ncolq) {
    const int m = f.a.rows, n = f.a.cols;
    // f01rec works in place: the reflector vectors come in through the first n columns and Q goes
    // out through the first ncolq. The copy therefore needs max(n, ncolq) columns, which is also
    // the row width the routine demands. With ncolq < n the surplus columns come back still
    // holding factorisation data.
    CMat q(m, std::max(n, ncolq));
    for (int i = 0; i < m; ++i) {
        // The whole column is copied, with R's triangle included, because the vectors sit below
        // the diagonal in the same array. f itself stays untouched, so one factorisation can serve
        // several calls with different ncolq.
        for (int j = 0; j < n; ++j) q(i, j) = f.a(i, j);
        for (int j = n; j < q.cols; ++j) q(i, j) = kCNaN;  // must be set, not read
    }
    zor::test::Recorder rec;
    rec.record().code = 77;
    f01rec(Zor_ScalarsSeparate, m, n, ncolq, q.data(), q.td, f.theta.data(), rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).routine, "f01rec");
    return q;
}

// (R over 0), m x n.
CMat r_over_zero(const QrFactored &f) {
    CMat r(f.a.rows, f.a.cols);
    // Starting j at i takes the upper triangle alone. Below the diagonal the factorised array
    // holds reflector vectors, which would spoil the product Q (R over 0). The elements skipped
    // here count as zeros, so this relies on a fresh CMat being zero.
    for (int i = 0; i < f.a.cols; ++i)
        for (int j = i; j < f.a.cols; ++j) r(i, j) = f.a(i, j);
    return r;
}

// Every scalar is none, a unit scalar with Re <= 0, or a reflection with
// 1 <= Re <= sqrt(2).
void expect_scalars_valid(const std::vector<Complex> &theta, int count) {
    // Only the first count scalars are looked at, since theta is padded to one element for an
    // empty matrix. A slot the routine never wrote is caught too: NaN > 0 is false, NaN != 0 is
    // true, and the modulus test then fails on NaN.
    for (int i = 0; i < count; ++i) {
        const Complex t = theta[static_cast<std::size_t>(i)];
        if (t.re > 0.0) {
            EXPECT_GE(t.re, 1.0) << i;
            EXPECT_LE(t.re, std::sqrt(2.0) * (1 + kEps)) << i;
        } else if (t.re != 0.0 || t.im != 0.0) {
            // Re <= 0 marks a unit scalar, which only turns the phase of a row or column and so
            // must have modulus 1. For example (-0.6, 0.8) lands here and passes, as does a purely
            // imaginary (0, 1); (0, 0) means no reflection and skips both tests.
            EXPECT_NEAR(std::hypot(t.re, t.im), 1.0, 4 * kEps) << i;
        }
    }
}

// ---- the RQ form ----

struct RqFactored {
    CMat a;  // the factorised form, m rows
    std::vector<Complex> theta;
};

// The RQ counterpart of qr_factor, with one scalar for each row instead of each column. A matrix
// with m = 0 is allowed here, because f01rjc still reports success once for it; theta then has a
// single unused element.
RqFactored rq_factor(const CMat &a0) {
    RqFactored f{a0, std::vector<Complex>(static_cast<std::size_t>(std::max(a0.rows, 1)), kCNaN)};
    zor::test::Recorder rec;
    f01rjc(a0.rows, a0.cols, f.a.data(), f.a.td, f.theta.data(), rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).routine, "f01rjc");
    return f;
}

// Rows 0 .. max(m, rowp)-1 of Q, from f01rkc on a copy of the factorisation.
CMat q_rows(const RqFactored &f, int rowp) {
    const int m = f.a.rows, n = f.a.cols;
    // f01rkc forms all m rows even when rowp is smaller, so the array never has fewer than m rows.
    // Rows from m on are needed only when rowp asks for more of Q.
    CMat q(std::max(m, rowp), n);
    // Full rows are copied because a reflector of the RQ form can have two parts in its row, one
    // left of the diagonal and one from column m on. Dropping either would give a different Q.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) q(i, j) = f.a(i, j);
    for (int i = m; i < q.rows; ++i)
        for (int j = 0; j < n; ++j) q(i, j) = kCNaN;  // must be set, not read
    zor::test::Recorder rec;
    f01rkc(Zor_ScalarsSeparate, m, n, rowp, q.data(), q.td, f.theta.data(), rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).routine, "f01rkc");
    return q;
}

// Takes the leading m x m upper triangle alone; the remaining places of the factorised rows belong
// to the reflectors. As A = (R 0) Q, the zero block cancels the rows of Q from m on, so this
// square R times the first m rows of Q is enough to rebuild A.
CMat r_of(const RqFactored &f) {
    const int m = f.a.rows;
    CMat r(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = i; j < m; ++j) r(i, j) = f.a(i, j);
    return r;
}

// ---- argument errors and quick returns ----

struct ErrorCase {
    const char *what;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; each writes
    // its arguments out as literals and receives only the error record.
    void (*call)(ZorError *);
    Integer code;
    const char *routine;
    const char *text;
};

// Shared by the f01rcc, f01rdc and f01rec cases with too many columns, which is why all three use
// m = 3 and n = 4. The numbers of a two-argument message are padded to width two, while those of a
// one-argument message are not.
const char kMltN[] = "ZE_2_INT_ARG_LT:\n  On entry m =  3 while n =  4.\n  These parameters must satisfy m >= n";

// Each case breaks one rule and keeps the other arguments acceptable, so the reported code,
// routine and text point to a single check. In "rec ncolq > m", for instance, tda is 6, wide
// enough for ncolq = 6, which leaves ncolq > m = 5 as the only fault.
TEST(ComplexQrArguments, EachCheckWithItsText) {
    // Null arrays: a check that let the call through would crash.
    const ErrorCase cases[] = {
        {"rcc n > m", [](ZorError *f) { f01rcc(3, 4, nullptr, 4, nullptr, f); }, ZE_2_INT_ARG_LT, "f01rcc", kMltN},
        {"rcc n < 0", [](ZorError *f) { f01rcc(3, -1, nullptr, 4, nullptr, f); }, ZE_INT_ARG_LT, "f01rcc",
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"rcc tda < n", [](ZorError *f) { f01rcc(5, 4, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_LT, "f01rcc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  3 while n =  4.\n  These parameters must satisfy tda >= n"},
        // The plain transpose is no option of a complex factor.
        {"rdc trans 1", [](ZorError *f) { f01rdc(Zor_Trans, 1, 5, 4, nullptr, 4, nullptr, 2, nullptr, 2, f); },
         ZE_BAD_PARAM, "f01rdc", "ZE_BAD_PARAM:\n  On entry parameter trans had an illegal value."},
        {"rdc wheret", [](ZorError *f) { f01rdc(2, 2, 5, 4, nullptr, 4, nullptr, 2, nullptr, 2, f); },
         ZE_BAD_PARAM, "f01rdc", "ZE_BAD_PARAM:\n  On entry parameter wheret had an illegal value."},
        {"rdc n > m", [](ZorError *f) { f01rdc(2, 1, 3, 4, nullptr, 4, nullptr, 2, nullptr, 2, f); },
         ZE_2_INT_ARG_LT, "f01rdc", kMltN},
        {"rdc n < 0", [](ZorError *f) { f01rdc(0, 0, 3, -2, nullptr, 4, nullptr, 2, nullptr, 2, f); },
         ZE_INT_ARG_LT, "f01rdc", "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -2."},
        {"rdc tda < n", [](ZorError *f) { f01rdc(0, 1, 5, 4, nullptr, 2, nullptr, 2, nullptr, 2, f); },
         ZE_2_INT_ARG_LT, "f01rdc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  4.\n  These parameters must satisfy tda >= n"},
        {"rdc ncolb < 0", [](ZorError *f) { f01rdc(0, 1, 5, 4, nullptr, 4, nullptr, -1, nullptr, 2, f); },
         ZE_INT_ARG_LT, "f01rdc", "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        {"rdc tdb < ncolb", [](ZorError *f) { f01rdc(2, 1, 5, 4, nullptr, 4, nullptr, 3, nullptr, 2, f); },
         ZE_2_INT_ARG_LT, "f01rdc",
         "ZE_2_INT_ARG_LT:\n  On entry tdb =  2 while ncolb =  3.\n  These parameters must satisfy tdb >= ncolb"},
        {"rec wheret", [](ZorError *f) { f01rec(-1, 5, 4, 2, nullptr, 4, nullptr, f); }, ZE_BAD_PARAM, "f01rec",
         "ZE_BAD_PARAM:\n  On entry parameter wheret had an illegal value."},
        {"rec n > m", [](ZorError *f) { f01rec(1, 3, 4, 2, nullptr, 4, nullptr, f); }, ZE_2_INT_ARG_LT, "f01rec",
         kMltN},
        {"rec n < 0", [](ZorError *f) { f01rec(1, 3, -4, 2, nullptr, 4, nullptr, f); }, ZE_INT_ARG_LT, "f01rec",
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -4."},
        {"rec ncolq < 0", [](ZorError *f) { f01rec(0, 5, 4, -2, nullptr, 4, nullptr, f); }, ZE_INT_ARG_LT,
         "f01rec", "ZE_INT_ARG_LT:\n  On entry, ncolq must not be less than 0: ncolq = -2."},
        {"rec ncolq > m", [](ZorError *f) { f01rec(1, 5, 4, 6, nullptr, 6, nullptr, f); }, ZE_2_INT_ARG_GT,
         "f01rec", "ZE_2_INT_ARG_GT:\n  On entry ncolq =  6 while m =  5.\n  These parameters must satisfy ncolq <= m"},
        // The rows must hold the ncolq columns written, not only n.
        {"rec tda < ncolq", [](ZorError *f) { f01rec(1, 9, 4, 7, nullptr, 4, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01rec",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  4 while max(n,ncolq) =  7.\n"
         "  These parameters must satisfy tda >= max(n,ncolq)"},
        {"rec tda < n", [](ZorError *f) { f01rec(1, 9, 6, 2, nullptr, 5, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01rec",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  5 while max(n,ncolq) =  6.\n"
         "  These parameters must satisfy tda >= max(n,ncolq)"},
        {"rjc m < 0", [](ZorError *f) { f01rjc(-1, 3, nullptr, 3, nullptr, f); }, ZE_INT_ARG_LT, "f01rjc",
         "ZE_INT_ARG_LT:\n  On entry, m must not be less than 0: m = -1."},
        {"rjc n < m", [](ZorError *f) { f01rjc(4, 3, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_LT, "f01rjc",
         "ZE_2_INT_ARG_LT:\n  On entry n =  3 while m =  4.\n  These parameters must satisfy n >= m"},
        {"rjc tda < n", [](ZorError *f) { f01rjc(2, 3, nullptr, 2, nullptr, f); }, ZE_2_INT_ARG_LT, "f01rjc",
         "ZE_2_INT_ARG_LT:\n  On entry tda =  2 while n =  3.\n  These parameters must satisfy tda >= n"},
        {"rkc wheret", [](ZorError *f) { f01rkc(5, 2, 3, 1, nullptr, 3, nullptr, f); }, ZE_BAD_PARAM, "f01rkc",
         "ZE_BAD_PARAM:\n  On entry parameter wheret had an illegal value."},
        {"rkc m < 0", [](ZorError *f) { f01rkc(1, -2, 3, 1, nullptr, 3, nullptr, f); }, ZE_INT_ARG_LT, "f01rkc",
         "ZE_INT_ARG_LT:\n  On entry, m must not be less than 0: m = -2."},
        {"rkc n < m", [](ZorError *f) { f01rkc(1, 4, 3, 1, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_LT, "f01rkc",
         "ZE_2_INT_ARG_LT:\n  On entry n =  3 while m =  4.\n  These parameters must satisfy n >= m"},
        {"rkc rowp < 0", [](ZorError *f) { f01rkc(0, 2, 3, -1, nullptr, 3, nullptr, f); }, ZE_INT_ARG_LT,
         "f01rkc", "ZE_INT_ARG_LT:\n  On entry, rowp must not be less than 0: rowp = -1."},
        {"rkc rowp > n", [](ZorError *f) { f01rkc(1, 2, 3, 4, nullptr, 3, nullptr, f); }, ZE_2_INT_ARG_GT,
         "f01rkc", "ZE_2_INT_ARG_GT:\n  On entry rowp =  4 while n =  3.\n  These parameters must satisfy rowp <= n"},
        {"rkc tda < n", [](ZorError *f) { f01rkc(1, 2, 3, 1, nullptr, 1, nullptr, f); }, ZE_2_INT_ARG_LT,
         "f01rkc", "ZE_2_INT_ARG_LT:\n  On entry tda =  1 while n =  3.\n  These parameters must satisfy tda >= n"},
    };
    for (const auto &c : cases) {
        // A new recorder for each case keeps the count of reports at one and stops an earlier
        // outcome from standing in for a call that reported nothing.
        zor::test::Recorder rec;
        rec.record().code = 77;
        c.call(rec.fail());
        const Outcome o = last(rec);
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.routine, c.routine) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
    }
}

// Each entry gives a routine, its number of checks and a function that builds a call from flags,
// where flag i breaks check i in the order the routine makes them. The arguments not flagged are
// derived from the flagged ones, so that a flag brings in no fault that belongs earlier in the
// order.
TEST(ComplexQrArguments, ChecksComeInTheirOrder) {
    using zor::test::BadArgs;
    Complex *const nul = nullptr;
    const std::vector<zor::test::RecordChecks> family = {
        {"f01rcc", 3,
         [nul](BadArgs b, ZorError *f) {
             // n > m is made with n < 0 as well, so that the pair's call
             // is the same and shows which of the two is reported.
             const Integer n = b[0] || b[1] ? -1 : 3;
             // tda follows n, so the last check fails by its own flag alone: n = -1 gives tda =
             // -1, which still meets tda >= n, and b[2] lowers it to -2.
             f01rcc(b[0] ? -2 : 5, n, nul, b[2] ? n - 1 : n, nul, f);
         }},
        {"f01rdc", 7,
         [nul](BadArgs b, ZorError *f) {
             // ncolb is -1 or 2 and n is -1 or 3, never 0, because a zero in either would take the
             // quick return before any check. tda and tdb below follow n and ncolb in the same way
             // as in the f01rcc entry.
             const Integer n = b[2] || b[3] ? -1 : 3, ncolb = b[5] ? -1 : 2;
             f01rdc(b[0] ? Zor_Trans : Zor_ConjTrans, b[1] ? 2 : 1, b[2] ? -2 : 5, n, nul,
                    b[4] ? n - 1 : n, nul, ncolb, nul, b[6] ? ncolb - 1 : ncolb, f);
         }},
        {"f01rec", 6,
         [nul](BadArgs b, ZorError *f) {
             const Integer n = b[1] || b[2] ? -1 : 3, m = b[1] ? -2 : 5;
             // The ordinary ncolq = 2 also exceeds m when b[1] makes m = -2, but that does no
             // harm: n > m is checked earlier and is what gets reported. With b[4] and m = 5 the
             // value is 6, one too many.
             const Integer ncolq = b[3] ? -1 : (b[4] ? m + 1 : 2);
             // The width check is against the larger of n and ncolq, so the acceptable tda must
             // follow both: 3 for n = 3 and ncolq = 2, but 6 once b[4] raises ncolq to 6.
             // Otherwise b[4] would break the width check as well.
             const Integer width = std::max(n, ncolq);
             f01rec(b[0] ? -1 : 1, m, n, ncolq, nul, b[5] ? width - 1 : width, nul, f);
         }},
        {"f01rjc", 3,
         [nul](BadArgs b, ZorError *f) {
             // n is set from m so that n < m still holds when m is negative: m = 3 gives n = 2 and
             // m = -1 gives n = -2. Neither is 0, which would end the call before the checks.
             const Integer m = b[0] ? -1 : 3, n = b[1] ? m - 1 : 5;
             f01rjc(m, n, nul, b[2] ? n - 1 : n, nul, f);
         }},
        {"f01rkc", 6,
         [nul](BadArgs b, ZorError *f) {
             const Integer m = b[1] ? -1 : 3, n = b[2] ? m - 1 : 5;
             // n is 5, 2 or -2 here, so n + 1 is 6, 3 or -1 and never the 0 that returns early.
             // The plain choice 2 does not exceed n = 2, so b[2] on its own does not break the
             // rowp check.
             const Integer rowp = b[3] ? -1 : (b[4] ? n + 1 : 2);
             f01rkc(b[0] ? 2 : 1, m, n, rowp, nul, b[5] ? n - 1 : n, nul, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

TEST(ComplexQrArguments, QuickReturns) {
    const ErrorCase cases[] = {
        // No check is made before these.
        {"rdc ncolb = 0", [](ZorError *f) { f01rdc(7, 9, 2, 9, nullptr, -5, nullptr, 0, nullptr, -1, f); }, 0,
         "f01rdc", ""},
        {"rdc n = 0", [](ZorError *f) { f01rdc(Zor_Trans, 1, 2, 0, nullptr, -5, nullptr, 3, nullptr, -1, f); },
         0, "f01rdc", ""},
        {"rec ncolq = 0", [](ZorError *f) { f01rec(7, -1, 9, 0, nullptr, -5, nullptr, f); }, 0, "f01rec", ""},
        {"rjc n = 0, m < 0", [](ZorError *f) { f01rjc(-3, 0, nullptr, -1, nullptr, f); }, 0, "f01rjc", ""},
        {"rkc rowp = 0", [](ZorError *f) { f01rkc(1, 2, 3, 0, nullptr, 3, nullptr, f); }, 0, "f01rkc", ""},
    };
    // Of these cases only the routine name is compared; every one must end with ZE_NOERROR, so the
    // code and text columns are just fillers. The null arrays would crash a call that went on to
    // do any work.
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        rec.record().code = 77;
        c.call(rec.fail());
        EXPECT_EQ(last(rec).calls, 1) << c.what;
        EXPECT_EQ(last(rec).code, ZE_NOERROR) << c.what;
        EXPECT_EQ(last(rec).routine, c.routine) << c.what;
        // The outcome handed to the recorder and the caller's own record are checked separately,
        // as the planted 77 could survive in the record even if success was reported.
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << c.what;
    }
    // f01rcc with n = 0 clears the code and reports nothing, not even
    // success; nothing is read.
    zor::test::Recorder rec;
    rec.record().code = 77;
    f01rcc(-4, 0, nullptr, -1, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    // This is the one quick return here that makes no report at all, unlike f01rjc with n = 0,
    // which must report once. A helper that counts reports, such as qr_factor, cannot be used for
    // such a matrix.
    EXPECT_TRUE(rec.calls().empty());
}

// Without a record there is nowhere to leave the outcome, so a failure has to show itself in a
// message box while success stays silent. The capture object is set up first so that it is in
// place for both calls.
TEST(ComplexQrArguments, NullRecordReportsFailuresOnlyWithABox) {
    zor::test::BoxCapture boxes;
    std::mt19937_64 gen(1);
    CMat a = zor::test::corth::random_cmat(4, 3, gen);
    std::vector<Complex> theta(3);
    f01rcc(4, 3, a.data(), a.td, theta.data(), nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    // m = 2 with n = 3 breaks m >= n. The arrays still belong to the 4 x 3 matrix, so they are
    // large enough whatever the call does.
    f01rcc(2, 3, a.data(), a.td, theta.data(), nullptr);
    // Asserted rather than expected, because the next line indexes the first box and must not run
    // on an empty list.
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_NE(boxes.boxes()[0].text.find("ZE_2_INT_ARG_LT"), std::string::npos);
}

// ---- the QR factorisation ----

struct Shape {
    // Used by both forms, with opposite rules for its values: the QR tests need m >= n and the RQ
    // tests n >= m.
    int m, n;
};

// The same 3 x 2 complex matrix at the scale of 1 and scaled by 2^-1060
// (every part subnormal: the reflector's reciprocal overflowed) and by
// 2^1022 (near DBL_MAX: |Re alpha| + beta overflowed): R is R at the scale
// of 1 scaled, the scalars those at the scale of 1 (subnormal parts carry
// 14 bits, so to 1e-4 there).
TEST(ComplexQrFactor, SubnormalAndNearOverflowColumns) {
    // Real and imaginary parts in turn, row by row, so element (i, j) starts at 4i + 2j. All
    // values are multiples of 1/4 and scale exactly by both powers. Column 0 has norm sqrt(6.375),
    // about 2.52: times 2^1022 it still fits below the limit of nearly 4 * 2^1022, whereas 1.75 +
    // 2.52 = 4.27 does not.
    const double base[12] = {1.75, 0.5, -0.5, 0.25, 1.25, -0.5, 1.0, 0.0, -1.0, 0.5, 0.75, -0.25};
    auto factor = [&](int p) {
        CMat a(3, 2);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                a(i, j) = Complex{std::ldexp(base[4 * i + 2 * j], p),
                                  std::ldexp(base[4 * i + 2 * j + 1], p)};
        return qr_factor(a);
    };
    const QrFactored ref = factor(0);
    for (int p : {-1060, 1022}) {
        SCOPED_TRACE(p);
        const QrFactored f = factor(p);
        const double tol = p < 0 ? 1e-4 : 1e-14;
        // A scalar depends only on ratios within its column, so a common factor 2^p drops out and
        // theta can be compared without scaling back.
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(f.theta[k].re, ref.theta[k].re, tol);
            EXPECT_NEAR(f.theta[k].im, ref.theta[k].im, tol);
        }
        for (int i = 0; i < 2; ++i)
            for (int j = i; j < 2; ++j) {
                const Complex r = f.a(i, j), r0 = ref.a(i, j);
                // Asserted before the comparison, so that an overflowed element stops the test
                // with its position instead of adding a string of follow-on failures.
                ASSERT_TRUE(std::isfinite(r.re) && std::isfinite(r.im)) << i << j;
                // Scaling by -p undoes the power exactly, which leaves only the rounding of the
                // factorisation itself. The elements of R are bounded by the column norms, at most
                // about 2.52, hence the allowance of four times the tolerance used for theta.
                EXPECT_NEAR(std::ldexp(r.re, -p), r0.re, tol * 4) << i << j;
                EXPECT_NEAR(std::ldexp(r.im, -p), r0.im, tol * 4) << i << j;
            }
    }
}

TEST(ComplexQrFactor, ReproducesAWithAUnitaryQAndARealDiagonal) {
    const Shape shapes[] = {{1, 1}, {2, 1}, {2, 2}, {5, 5}, {7, 3}, {20, 20}, {40, 13}, {3, 2}, {40, 40}};
    std::mt19937_64 gen(42);
    for (const auto &s : shapes) {
        const CMat a0 = zor::test::corth::random_cmat(s.m, s.n, gen);
        const QrFactored f = qr_factor(a0);
        EXPECT_TRUE(f.a.padding_intact());
        expect_scalars_valid(f.theta, s.n);
        // Compared exactly, not within a tolerance: the diagonal has to be made real by
        // construction, with the imaginary part set to zero and not merely rounded close to it.
        for (int i = 0; i < s.n; ++i) EXPECT_EQ(f.a(i, i).im, 0.0) << s.m << "x" << s.n << " at " << i;
        // All m columns are formed, so the unitarity check also covers the columns beyond n, which
        // the product with (R over 0) cannot see because they meet only zeros.
        const CMat q = q_columns(f, s.m);
        const double tol = 4.0 * s.m * kEps;
        EXPECT_LE(zor::test::corth::unitarity_error(q, s.m, false), tol) << s.m << "x" << s.n;
        EXPECT_LE(zor::test::corth::product_error(q, r_over_zero(f), s.m, a0),
                  tol * s.n * zor::test::corth::max_abs(a0))
            << s.m << "x" << s.n;
    }
}

TEST(ComplexQrFactor, MatchesLapackTriangleOnHardMatrices) {
    const auto table = zor::test::orth::read_table("complex_qr_reference.txt", 2);
    int seen = 0;
    for (const auto &c : table) {
        if (c.kind != "qr") continue;
        ++seen;
        const CMat a0 = zor::test::corth::from_pairs(c.m, c.n, c.lines[0]);
        const QrFactored f = qr_factor(a0);
        expect_scalars_valid(f.theta, c.n);
        // The second line of a table entry holds the moduli |R| as an n x n array, row by row. Its
        // largest element serves as the size of the matrix in the tolerance.
        double norm = 0.0;
        for (double v : c.lines[1]) norm = std::fmax(norm, v);
        const double tol = 8.0 * c.m * kEps * norm;
        for (int i = 0; i < c.n; ++i) {
            // A row of a graded matrix is accurate relative to its own size,
            // which its diagonal element bounds.
            const double row = c.lines[1][static_cast<std::size_t>(i) * c.n + i];
            // Moduli are compared because A does not fix the phases: a row of R may be multiplied
            // by a unit number if the matching column of Q takes its conjugate. Two correct
            // factorisations can therefore differ in every element and still agree in |R|.
            for (int j = i; j < c.n; ++j)
                EXPECT_NEAR(zor::test::corth::modulus(f.a(i, j)), c.lines[1][static_cast<std::size_t>(i) * c.n + j],
                            std::fmax(tol, 8.0 * c.m * kEps * row))
                    << c.m << "x" << c.n << " at " << i << "," << j;
        }
        const CMat q = q_columns(f, c.n);
        EXPECT_LE(zor::test::corth::unitarity_error(q, c.n, false), 4.0 * c.m * kEps);
    }
    // Guards against a table that is missing, cut short or has its kinds renamed, in which case
    // the loop would check nothing and the test would pass.
    EXPECT_GE(seen, 11);
}

TEST(ComplexQrFactor, NegligibleColumnWithAComplexPivotTakesAUnitScalar) {
    // Column 0 is zero below (3 + 4i): theta_0 = conj(3 + 4i)/beta with
    // beta = -5 (Re > 0), the pivot becomes -5 and the rest of row 0 is
    // multiplied by theta_0. Column 1 is zero below the real 2.0 once
    // reached: theta_1 = 0 and nothing changes.
    CMat a(4, 3);
    const Complex vals[4][3] = {{{3.0, 4.0}, {1.0, -1.0}, {0.5, 2.0}},
                                {{0.0, 0.0}, {2.0, 0.0}, {1.0, 1.0}},
                                {{0.0, 0.0}, {0.0, 0.0}, {-1.0, 3.0}},
                                {{0.0, 0.0}, {0.0, 0.0}, {2.0, -2.0}}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) a(i, j) = vals[i][j];
    const CMat a0 = a;
    const QrFactored f = qr_factor(a);
    // Written as the divisions the routine is expected to make, so that the result can be compared
    // bit for bit. The value is (-0.6, 0.8), and (3 + 4i) times it is -5, the new pivot.
    const Complex t0{3.0 / -5.0, -(4.0 / -5.0)};
    EXPECT_TRUE(zor::test::corth::same_bits(f.theta[0], t0));
    EXPECT_TRUE(zor::test::corth::same_bits(f.a(0, 0), Complex{-5.0, 0.0}));
    for (int j = 1; j < 3; ++j) {
        const Complex v = vals[0][j];
        // For v = (1, -1) this gives (-0.6 + 0.8, 0.6 + 0.8) = (0.2, 1.4). The products are formed
        // in the same order as in the routine's complex multiplication, since another order could
        // round differently and break the bit comparison.
        const Complex want{t0.re * v.re - t0.im * v.im, t0.re * v.im + t0.im * v.re};
        EXPECT_TRUE(zor::test::corth::same_bits(f.a(0, j), want)) << j;
    }
    EXPECT_TRUE(zor::test::corth::same_bits(f.theta[1], Complex{0.0, 0.0}));
    EXPECT_TRUE(zor::test::corth::same_bits(f.a(1, 1), Complex{2.0, 0.0}));
    // A unit scalar has no vector to store, so the zeros under the first pivot must come back
    // untouched. A full reflection would have written its vector there.
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(zor::test::corth::same_bits(f.a(i, 0), vals[i][0]));
    // Column 2 still has 2 - 2i under its pivot -1 + 3i, so it needs a true reflection, which
    // shows as a real part of at least 1. The matrix thus uses all three kinds of scalar.
    EXPECT_GE(f.theta[2].re, 1.0);
    const CMat q = q_columns(f, 4);
    EXPECT_LE(zor::test::corth::product_error(q, r_over_zero(f), 4, a0), 32 * kEps);

    // Q^H B multiplies row 0 of B by theta_0 alone (reflection 1 is none,
    // reflection 2 acts on rows 2 and 3).
    CMat b(4, 2);
    // Row 0 of B is (1, 0) and (1, -0.5). Multiplied by (-0.6, 0.8) the second becomes (-0.6 +
    // 0.4, 0.3 + 0.8) = (-0.2, 1.1).
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j) b(i, j) = Complex{1.0 + i, -0.5 * j};
    const CMat b0 = b;
    f01rdc(Zor_ConjTrans, Zor_ScalarsSeparate, 4, 3, const_cast<Complex *>(f.a.v.data()), f.a.td, f.theta.data(),
           2, b.data(), b.td, nullptr);
    for (int j = 0; j < 2; ++j) {
        const Complex v = b0(0, j);
        EXPECT_TRUE(zor::test::corth::same_bits(
            b(0, j), Complex{t0.re * v.re - t0.im * v.im, t0.re * v.im + t0.im * v.re}));
        EXPECT_TRUE(zor::test::corth::same_bits(b(1, j), b0(1, j)));
    }
}

TEST(ComplexQrFactor, SquareMatricesEndWithARealDiagonal) {
    // The last diagonal element of a square matrix has no vector below it:
    // a unit scalar makes it real, or theta is 0 when it is real already.
    {
        Complex a[1] = {{-3.0, 4.0}}, theta[1] = {kCNaN};
        f01rcc(1, 1, a, 1, theta, nullptr);
        // beta takes the sign opposite to the real part of the pivot, so -3 + 4i gives +5 where 3
        // + 4i gave -5. theta = conj(-3 + 4i)/5 = (-0.6, -0.8), and its product with the pivot is
        // 1.8 + 3.2 = 5.
        EXPECT_TRUE(zor::test::corth::same_bits(a[0], Complex{5.0, 0.0}));
        EXPECT_TRUE(zor::test::corth::same_bits(theta[0], Complex{-3.0 / 5.0, -(4.0 / 5.0)}));
    }
    {
        Complex a[1] = {{-2.5, 0.0}}, theta[1] = {kCNaN};
        f01rcc(1, 1, a, 1, theta, nullptr);
        EXPECT_TRUE(zor::test::corth::same_bits(a[0], Complex{-2.5, 0.0}));
        EXPECT_TRUE(zor::test::corth::same_bits(theta[0], Complex{0.0, 0.0}));
    }
    std::mt19937_64 gen(3);
    const CMat a0 = zor::test::corth::random_cmat(6, 6, gen);
    const QrFactored f = qr_factor(a0);
    EXPECT_LE(f.theta[5].re, 0.0);
    EXPECT_NEAR(std::hypot(f.theta[5].re, f.theta[5].im), 1.0, 4 * kEps);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.a(i, i).im, 0.0) << i;
    EXPECT_LE(zor::test::corth::product_error(q_columns(f, 6), r_over_zero(f), 6, a0), 6 * 24 * kEps);
}

// ---- applying Q ----

TEST(ComplexQrApply, ConjugateTransposeThenForwardReturnsB) {
    std::mt19937_64 gen(7);
    // A tall, a square and a single-column case. In the square one the last scalar has no vector,
    // so the unit-scalar path is applied along with the ordinary reflections.
    for (const Shape s : {Shape{17, 9}, Shape{6, 6}, Shape{5, 1}}) {
        const int ncolb = 5;
        const QrFactored f = qr_factor(zor::test::corth::random_cmat(s.m, s.n, gen));
        CMat a = f.a;
        const CMat b0 = zor::test::corth::random_cmat(s.m, ncolb, gen);
        CMat b = b0;
        zor::test::Recorder rec;
        rec.record().code = 77;
        f01rdc(Zor_ConjTrans, Zor_ScalarsSeparate, s.m, s.n, a.data(), a.td, f.theta.data(), ncolb, b.data(), b.td,
               rec.fail());
        EXPECT_EQ(last(rec).code, ZE_NOERROR);
        EXPECT_EQ(last(rec).routine, "f01rdc");
        // Q^H B against the formed Q.
        const CMat q = q_columns(f, s.m);
        const double tol = 4.0 * s.m * kEps;
        // Compares two independent routes to Q^H B: f01rdc applies the reflections one after
        // another, while the other side multiplies by the Q that f01rec formed. An error that
        // f01rdc made alike in both directions would cancel in the round trip below but not here.
        EXPECT_LE(zor::test::corth::max_diff(b, zor::test::corth::adjoint_times(q, s.m, b0)), tol) << s.m;
        // Works on the Q^H B left in b by the call before, so b must come back to b0 without being
        // reset in between.
        f01rdc(Zor_NoTrans, Zor_ScalarsSeparate, s.m, s.n, a.data(), a.td, f.theta.data(), ncolb, b.data(), b.td,
               nullptr);
        EXPECT_LE(zor::test::corth::max_diff(b, b0), tol) << s.m;
        EXPECT_TRUE(zor::test::corth::same_bits(a.v, f.a.v));  // the factorisation is unchanged
        EXPECT_TRUE(b.padding_intact());
    }
}

TEST(ComplexQrApply, ScalarsOnTheDiagonalGiveTheSameBitsAndStayThere) {
    std::mt19937_64 gen(8);
    const int m = 8, n = 8;
    const QrFactored f = qr_factor(zor::test::corth::random_cmat(m, n, gen));
    const CMat b0 = zor::test::corth::random_cmat(m, 3, gen);
    CMat a = f.a, b1 = b0, b2 = b0;
    f01rdc(Zor_ConjTrans, Zor_ScalarsSeparate, m, n, a.data(), a.td, f.theta.data(), 3, b1.data(), b1.td, nullptr);
    CMat ad = f.a;
    // Overwrites the real diagonal of R with the scalars. Applying or forming Q needs only the
    // vectors and the scalars, so losing that diagonal does not matter here, though R can no
    // longer be read from ad.
    for (int i = 0; i < n; ++i) ad(i, i) = f.theta[static_cast<std::size_t>(i)];
    const CMat ad0 = ad;
    const std::vector<Complex> junk(n, kCNaN);  // must not be read
    f01rdc(Zor_ConjTrans, Zor_ScalarsOnDiagonal, m, n, ad.data(), ad.td, junk.data(), 3, b2.data(), b2.td,
           nullptr);
    EXPECT_TRUE(zor::test::corth::same_bits(b1.v, b2.v));
    EXPECT_TRUE(zor::test::corth::same_bits(ad.v, ad0.v));

    // f01rec reads them from the diagonal too.
    CMat q1 = f.a, q2 = ad;
    // q2 starts from ad, with the scalars on its diagonal, and q1 from the plain form, so the
    // inputs differ in the diagonal and in theta. Equal bits afterwards show that the diagonal is
    // overwritten with Q in both cases.
    f01rec(Zor_ScalarsSeparate, m, n, n, q1.data(), q1.td, f.theta.data(), nullptr);
    f01rec(Zor_ScalarsOnDiagonal, m, n, n, q2.data(), q2.td, junk.data(), nullptr);
    EXPECT_TRUE(zor::test::corth::same_bits(q1.v, q2.v));
}

TEST(ComplexQrApply, ScalarsOfEachKindActAsTheirMatrices) {
    // theta = 0 is the identity; a unit scalar multiplies its row by theta
    // (Q^H) or by conj(theta) (Q).
    Complex a[3 * 2] = {{9.0, 9.0}, {0.0, 0.0}, {0.0, 0.0}, {9.0, 9.0}, {0.0, 0.0}, {0.0, 0.0}};
    // The second scalar has modulus 1 and Re <= 0, so it is a unit scalar. The diagonal of a holds
    // 9 + 9i, which must have no influence as the scalars are passed separately.
    const Complex theta[2] = {{0.0, 0.0}, {-0.6, 0.8}};
    Complex b[3] = {{1.0, 2.0}, {3.0, -1.0}, {0.5, 0.25}};
    f01rdc(Zor_ConjTrans, Zor_ScalarsSeparate, 3, 2, a, 2, theta, 1, b, 1, nullptr);
    EXPECT_TRUE(zor::test::corth::same_bits(b[0], Complex{1.0, 2.0}));
    // (-0.6 + 0.8i)(3 - i) = -1 + 3i. Row 1 alone changes: row 0 has the scalar 0, and row 2 would
    // be reached only by a reflection with a vector.
    EXPECT_TRUE(zor::test::corth::same_bits(b[1], Complex{-0.6 * 3.0 - 0.8 * -1.0, -0.6 * -1.0 + 0.8 * 3.0}));
    EXPECT_TRUE(zor::test::corth::same_bits(b[2], Complex{0.5, 0.25}));
    Complex c[3] = {{1.0, 2.0}, {3.0, -1.0}, {0.5, 0.25}};
    f01rdc(Zor_NoTrans, Zor_ScalarsSeparate, 3, 2, a, 2, theta, 1, c, 1, nullptr);
    // With the conjugate (-0.6 - 0.8i) the same element becomes -2.6 - 1.8i, so taking the wrong
    // one of the two operations is plainly visible.
    EXPECT_TRUE(zor::test::corth::same_bits(c[1], Complex{-0.6 * 3.0 - -0.8 * -1.0, -0.6 * -1.0 + -0.8 * 3.0}));
}

// ---- forming Q ----

TEST(ComplexQrForm, FewerOrMoreColumnsThanN) {
    std::mt19937_64 gen(10);
    const int m = 12, n = 6;
    const CMat a0 = zor::test::corth::random_cmat(m, n, gen);
    const QrFactored f = qr_factor(a0);
    const CMat qfull = q_columns(f, m);
    EXPECT_LE(zor::test::corth::unitarity_error(qfull, m, false), 4 * m * kEps);
    // The counts lie below, at and above n = 6, up to the full m = 12. Each is compared with the
    // first columns of the full Q, within rounding and not by bits, so the order of work may
    // depend on ncolq.
    for (int ncolq : {1, 4, 6, 9, 12}) {
        const CMat q = q_columns(f, ncolq);
        EXPECT_TRUE(q.padding_intact());
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < ncolq; ++j)
                EXPECT_LE(zor::test::corth::modulus(Complex{q(i, j).re - qfull(i, j).re, q(i, j).im - qfull(i, j).im}),
                          4 * m * kEps)
                    << ncolq << ": " << i << "," << j;
            // Beyond ncolq the factorisation data stays.
            for (int j = ncolq; j < n; ++j) EXPECT_TRUE(zor::test::corth::same_bits(q(i, j), f.a(i, j)));
        }
    }
    // The first n columns times R give A back.
    CMat qn = q_columns(f, n);
    CMat r(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) r(i, j) = f.a(i, j);
    EXPECT_LE(zor::test::corth::product_error(qn, r, n, a0), 8 * m * kEps * n);
}

TEST(ComplexQrForm, NarrowRowsAreRejectedBeforeAnythingIsWritten) {
    // ncolq > n columns need rows of ncolq elements: with tda = n the call
    // would write past each row.
    std::mt19937_64 gen(13);
    const int m = 6, n = 3;
    const QrFactored f = qr_factor(zor::test::corth::random_cmat(m, n, gen));
    CMat a = f.a;
    zor::test::Recorder rec;
    // Five columns are acceptable for m = 6, so the width is the only thing wrong. Real arrays are
    // passed here, unlike in the argument tests, so that the comparison at the end can show that
    // nothing was written.
    f01rec(Zor_ScalarsSeparate, m, n, 5, a.data(), n, f.theta.data(), rec.fail());
    EXPECT_EQ(last(rec).code, ZE_2_INT_ARG_LT);
    EXPECT_EQ(last(rec).text,
              "ZE_2_INT_ARG_LT:\n  On entry tda =  3 while max(n,ncolq) =  5.\n"
              "  These parameters must satisfy tda >= max(n,ncolq)");
    EXPECT_TRUE(zor::test::corth::same_bits(a.v, f.a.v));
}

TEST(ComplexQrAllocation, FailureChangesNothing) {
    std::mt19937_64 gen(11);
    const int m = 6, n = 4;
    const QrFactored f = qr_factor(zor::test::corth::random_cmat(m, n, gen));
    CMat a = f.a;
    CMat b = zor::test::corth::random_cmat(m, 2, gen);
    const CMat b0 = b;
    {
        zor::test::Recorder rec;
        // Set after the recorder and just before the call, so that the failure is meant for the
        // routine's own work array. The block ends its lifetime before the results are compared
        // and before the next routine is tried.
        zor::test::AllocationFailure fail_next(1);
        f01rdc(Zor_ConjTrans, Zor_ScalarsSeparate, m, n, a.data(), a.td, f.theta.data(), 2, b.data(), b.td,
               rec.fail());
        EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
        EXPECT_EQ(last(rec).routine, "f01rdc");
        EXPECT_EQ(last(rec).calls, 1);
        EXPECT_EQ(last(rec).text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    }
    // A routine that applied some reflections before asking for memory would leave B half
    // transformed, with no way for the caller to recover it. Equal bits show that the allocation
    // comes before any change.
    EXPECT_TRUE(zor::test::corth::same_bits(b.v, b0.v));
    {
        zor::test::Recorder rec;
        zor::test::AllocationFailure fail_next(1);
        f01rec(Zor_ScalarsSeparate, m, n, n, a.data(), a.td, f.theta.data(), rec.fail());
        EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
        EXPECT_EQ(last(rec).routine, "f01rec");
        EXPECT_EQ(last(rec).calls, 1);
    }
    EXPECT_TRUE(zor::test::corth::same_bits(a.v, f.a.v));
    // The RQ rows.
    const RqFactored g = rq_factor(zor::test::corth::random_cmat(3, 5, gen));
    CMat q(5, 5);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) q(i, j) = g.a(i, j);
    // The copy covers rows 3 and 4 as well, which f01rkc would fill on success, so a failed call
    // may not even have begun to set the extra rows.
    const CMat q0 = q;
    {
        zor::test::Recorder rec;
        zor::test::AllocationFailure fail_next(1);
        f01rkc(Zor_ScalarsSeparate, 3, 5, 5, q.data(), q.td, g.theta.data(), rec.fail());
        EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
        EXPECT_EQ(last(rec).routine, "f01rkc");
        EXPECT_EQ(last(rec).calls, 1);
    }
    EXPECT_TRUE(zor::test::corth::same_bits(q.v, q0.v));
}

// ---- the RQ factorisation ----

TEST(ComplexRqFactor, ReproducesAWithAUnitaryQAndARealDiagonal) {
    // Square shapes have no second part: each reflection works on the row
    // left of the diagonal alone.
    const Shape shapes[] = {{1, 1}, {1, 4}, {2, 2}, {4, 4}, {5, 5}, {3, 8}, {10, 25}, {20, 20}, {7, 8}, {0, 3}};
    std::mt19937_64 gen(5);
    for (const auto &s : shapes) {
        const CMat a0 = zor::test::corth::random_cmat(s.m, s.n, gen);
        const RqFactored f = rq_factor(a0);
        EXPECT_TRUE(f.a.padding_intact());
        expect_scalars_valid(f.theta, s.m);
        for (int i = 0; i < s.m; ++i) EXPECT_EQ(f.a(i, i).im, 0.0) << s.m << "x" << s.n << " at " << i;
        // The empty shape is there only for the call itself and its report. It has no rows of R or
        // Q to multiply, and the tolerances below would have nothing to measure.
        if (s.m == 0) continue;
        const double tol = 4.0 * s.n * kEps;
        // The whole of Q is unitary.
        const CMat q = q_rows(f, s.n);
        EXPECT_LE(zor::test::corth::unitarity_error(q, s.n, true), tol) << s.m << "x" << s.n;
        // R times the first m rows of Q gives A.
        const CMat qm = q_rows(f, s.m);
        EXPECT_LE(zor::test::corth::unitarity_error(qm, s.m, true), tol) << s.m << "x" << s.n;
        EXPECT_LE(zor::test::corth::product_error(r_of(f), qm, s.m, a0), tol * s.m) << s.m << "x" << s.n;
        // Exact equality, in contrast to the QR side: asking for more rows must not change how the
        // first m are computed, so callers may extend Q later and still get the same rows.
        for (int i = 0; i < s.m; ++i)
            for (int j = 0; j < s.n; ++j) EXPECT_TRUE(zor::test::corth::same_bits(q(i, j), qm(i, j)));
    }
}

TEST(ComplexRqFactor, MatchesLapackTriangleOnHardMatrices) {
    const auto table = zor::test::orth::read_table("complex_qr_reference.txt", 2);
    int seen = 0;
    for (const auto &c : table) {
        if (c.kind != "rq") continue;
        ++seen;
        const CMat a0 = zor::test::corth::from_pairs(c.m, c.n, c.lines[0]);
        const RqFactored f = rq_factor(a0);
        double norm = 0.0;
        for (double v : c.lines[1]) norm = std::fmax(norm, v);
        const double tol = 8.0 * c.n * kEps * norm;
        // Goes by columns where the QR test goes by rows, because in the RQ form each step settles
        // one column of the triangle. The second table line is here an m x m array of moduli,
        // still stored row by row.
        for (int j = 0; j < c.m; ++j) {
            // A column of a graded triangle is accurate relative to its own
            // size, which its diagonal element bounds.
            const double col = c.lines[1][static_cast<std::size_t>(j) * c.m + j];
            for (int i = 0; i <= j; ++i)
                EXPECT_NEAR(zor::test::corth::modulus(f.a(i, j)), c.lines[1][static_cast<std::size_t>(i) * c.m + j],
                            std::fmax(tol, 8.0 * c.n * kEps * col))
                    << c.m << "x" << c.n << " at " << i << "," << j;
        }
        EXPECT_LE(zor::test::corth::unitarity_error(q_rows(f, c.n), c.n, true), 4.0 * c.n * kEps);
    }
    // As in the QR test, this makes sure that the table really supplied RQ entries before the test
    // counts as passed.
    EXPECT_GE(seen, 10);
}

TEST(ComplexRqFactor, NegligibleRowWithAComplexPivotTakesAUnitScalar) {
    // The last row has nothing to annihilate and a pivot 1 - i: theta =
    // conj(conj(pivot)/beta) with beta = -sqrt(2), the pivot becomes -sqrt(2)
    // and column 1 of row 0 is multiplied by theta. Rows of Q then follow.
    CMat a(2, 3);
    const Complex vals[2][3] = {{{1.0, 2.0}, {3.0, -1.0}, {0.5, 0.5}}, {{0.0, 0.0}, {1.0, -1.0}, {0.0, 0.0}}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) a(i, j) = vals[i][j];
    const RqFactored f = rq_factor(a);
    // The pivot 1 - i has modulus sqrt(2) and a positive real part, so beta is negative.
    // Multiplying the pivot by (1 + i)/beta gives 2/-sqrt(2) = -sqrt(2), which is real as
    // required.
    const double beta = -std::sqrt(2.0);
    const Complex t{1.0 / beta, 1.0 / beta};  // conj of conj(1 + i)/beta
    EXPECT_TRUE(zor::test::corth::same_bits(f.theta[1], t));
    EXPECT_TRUE(zor::test::corth::same_bits(f.a(1, 1), Complex{beta, 0.0}));
    const RqFactored g = rq_factor(a);
    const CMat q = q_rows(g, 3);
    EXPECT_LE(zor::test::corth::unitarity_error(q, 3, true), 16 * kEps);
    // Row 0 of the product also covers the update above the pivot, which is not compared directly:
    // without the factor theta in column 1, R times Q would not give 3 - i back.
    EXPECT_LE(zor::test::corth::product_error(r_of(g), q_rows(g, 2), 2, a), 16 * kEps);
    // A real pivot with nothing to annihilate: theta 0 and the row kept.
    CMat b(1, 2);
    // The second element is left at the zero of a new matrix, so there is nothing to annihilate,
    // and the pivot is real already.
    b(0, 0) = Complex{-2.0, 0.0};
    const RqFactored h = rq_factor(b);
    EXPECT_EQ(h.theta[0].re, 0.0);  // the conjugate of (0, 0): the sign of its zero may differ
    EXPECT_EQ(h.theta[0].im, 0.0);
    EXPECT_TRUE(zor::test::corth::same_bits(h.a(0, 0), Complex{-2.0, 0.0}));
}

TEST(ComplexRqForm, AnyNumberOfRowsAndScalarsOnTheDiagonal) {
    std::mt19937_64 gen(6);
    const RqFactored f = rq_factor(zor::test::corth::random_cmat(6, 9, gen));
    // Formed with rowp = m, this is the reference for the smaller and larger row counts that
    // follow.
    const CMat full = q_rows(f, 6);
    // Fewer rows than m still form every row.
    for (int rowp : {1, 3, 5}) EXPECT_TRUE(zor::test::corth::same_bits(q_rows(f, rowp).v, full.v)) << rowp;
    // More rows extend it to the whole of Q.
    const CMat all = q_rows(f, 9);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 9; ++j) EXPECT_TRUE(zor::test::corth::same_bits(all(i, j), full(i, j)));
    EXPECT_LE(zor::test::corth::unitarity_error(all, 9, true), 36 * kEps);
    // The scalars read from the diagonal.
    CMat q2(9, 9);
    // Rows 6 to 8 stay as the matrix was created, while q_rows fills them with NaN. The equal bits
    // at the end therefore also show that the extra rows do not depend on what they held before.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 9; ++j) q2(i, j) = f.a(i, j);
        q2(i, i) = f.theta[static_cast<std::size_t>(i)];
    }
    const std::vector<Complex> junk(6, kCNaN);
    f01rkc(Zor_ScalarsOnDiagonal, 6, 9, 9, q2.data(), q2.td, junk.data(), nullptr);
    EXPECT_TRUE(zor::test::corth::same_bits(q2.v, all.v));
}

// ---- the two-part reflection ----

TEST(ComplexRqReflector, TwoPartsGiveTheBitsOfTheJoinedVector) {
    // Each case is run twice on equal data, once as a vector of 7 and once split into 3 and 4.
    // alpha is the pivot, scale sets the size of the vector and tol is the threshold handed to
    // both routines.
    struct Case {
        const char *what;
        Complex alpha;
        double scale, tol;
    };
    // The cases aim at each way a reflector can turn out: an ordinary reflection, a unit scalar or
    // none when the vector is negligible against the pivot, and a vector ruled out by tol. In the
    // last one the squares would be near 1e600, far beyond a double, so both routines must scale
    // alike.
    const Case cases[] = {
        {"complex pivot", {0.3, -0.7}, 1.0, 0.0},
        {"real positive pivot", {2.0, 0.0}, 1.0, 0.0},
        {"real negative pivot", {-2.0, 0.0}, 1.0, 0.0},
        {"zero pivot", {0.0, 0.0}, 1.0, 0.0},
        {"negligible parts, complex pivot", {1.0, 1.0}, 1e-17, 0.0},
        {"negligible parts, real pivot", {1.0, 0.0}, 1e-17, 0.0},
        {"below the tolerance", {0.0, 1.0}, 0.1, 0.5},
        {"huge parts", {1e300, 1e300}, 1e300, 0.0},
    };
    std::mt19937_64 gen(14);
    for (const auto &c : cases) {
        const CMat x = zor::test::corth::random_cmat(1, 7, gen, c.scale);
        std::vector<Complex> joined(x.v.begin(), x.v.begin() + 7);
        std::vector<Complex> parts = joined;
        Complex a1 = c.alpha, a2 = c.alpha, t1 = kCNaN, t2 = kCNaN;
        f06hrc(7, &a1, joined.data(), 1, c.tol, &t1);
        // The second part starts at element 3 of the same array, so together the parts cover
        // exactly the seven elements of the joined vector and the two arrays can be compared
        // whole.
        zor::linalg::rq_reflector_complex(3, 4, &a2, parts.data(), 1, parts.data() + 3, 1, c.tol, &t2);
        // Bits are compared because even the norm has to be accumulated in the same order over
        // both parts. Adding up two separate norms would agree only to rounding.
        EXPECT_TRUE(zor::test::corth::same_bits(t1, t2)) << c.what;
        EXPECT_TRUE(zor::test::corth::same_bits(a1, a2)) << c.what;
        EXPECT_TRUE(zor::test::corth::same_bits(joined, parts)) << c.what;
    }
    // With one part empty it is the one-part reflection on the other, and
    // strides are honoured.
    const CMat x = zor::test::corth::random_cmat(1, 8, gen);
    // Four elements at stride 2 take places 0, 2, 4 and 6 of the eight. The places between are
    // compared too, so a write that ignored the stride on one side shows up. The empty part gets a
    // null pointer, which would crash if it were read.
    for (const bool first_empty : {true, false}) {
        std::vector<Complex> v(x.v.begin(), x.v.begin() + 8), w = v;
        Complex a1{0.5, 0.5}, a2{0.5, 0.5}, t1, t2;
        f06hrc(4, &a1, v.data(), 2, 0.0, &t1);
        if (first_empty)
            zor::linalg::rq_reflector_complex(0, 4, &a2, nullptr, 1, w.data(), 2, 0.0, &t2);
        else
            zor::linalg::rq_reflector_complex(4, 0, &a2, w.data(), 2, nullptr, 1, 0.0, &t2);
        EXPECT_TRUE(zor::test::corth::same_bits(t1, t2));
        EXPECT_TRUE(zor::test::corth::same_bits(v, w));
    }
}

}  // namespace
