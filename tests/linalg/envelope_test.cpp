// Envelope L D L^T: the factorisation f01mcc against L D L^T = A on
// envelopes from diagonal to full, the solves of f04mcc for every selct by
// residuals of the system each one names, the argument checks and their
// order, the factorisation's failures, and row[] coming back unchanged on
// every path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "linalg/factor_fixtures.h"
#include "support/check_order.h"
#include "support/worst.h"

using namespace factor_test;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kEps = 0x1.004p-53;
// The report for a negative pivot, after which the factors are still completed. A zero pivot ends
// the work and is reported with kNotPosDef instead.
const char kNotPosDefFact[] =
    "ZE_NOT_POS_DEF_FACT:\n  The matrix is not positive-definite, possibly due to rounding errors.\n"
    "  The factorization has been completed but may be very inaccurate";

// A symmetric matrix in envelope storage, with its dense lower triangle.
struct Envelope {
    int n = 0;
    // The number of stored entries in each row, from the first one kept up to and including the
    // diagonal, so 1 <= row[i] <= i + 1.
    std::vector<Integer> row;
    Real a;      // envelope storage
    Real dense;  // n x n, full symmetric, zeros outside the envelope
    // Position of row i's first entry in the packed array; start(n) is the total length. For row =
    // {1, 2, 2}, start(2) is 3, so a[3] and a[4] hold row 2.
    long start(int i) const {
        long p = 0;
        for (int k = 0; k < i; ++k) p += row[k];
        return p;
    }
    // Column of the first stored entry in row i. With i = 2 and row[2] = 2 it is 1, so the row
    // holds columns 1 and 2.
    int first(int i) const { return i + 1 - row[i]; }
};

// Random envelope with the given row lengths; diagonally dominant when
// dominant is set, so positive definite.
Envelope make_envelope(const std::vector<Integer> &row, std::mt19937_64 &gen, bool dominant = true) {
    Envelope e;
    e.n = static_cast<int>(row.size());
    e.row = row;
    e.dense.assign(e.n * e.n, 0.0);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Each off-diagonal value is written to both triangles, because the row sums in the next loop
    // run over whole rows.
    for (int i = 0; i < e.n; ++i)
        for (int j = e.first(i); j < i; ++j) e.dense[i * e.n + j] = e.dense[j * e.n + i] = u(gen);
    for (int i = 0; i < e.n; ++i) {
        double s = 0.0;
        for (int j = 0; j < e.n; ++j)
            if (j != i) s += std::fabs(e.dense[i * e.n + j]);
        // The random part is at least -0.25, so a dominant diagonal exceeds the sum of the other
        // magnitudes in its row by 0.25 or more. Otherwise the diagonal may have either sign and
        // negative pivots can occur.
        e.dense[i * e.n + i] = dominant ? s + 0.5 + u(gen) * 0.25 : u(gen);
    }
    // Packs each row from its first stored column to the diagonal, the order that start() and
    // first() assume.
    for (int i = 0; i < e.n; ++i)
        for (int j = e.first(i); j <= i; ++j) e.a.push_back(e.dense[i * e.n + j]);
    return e;
}

// The dense unit lower triangular L from envelope storage.
Real dense_l(const Envelope &e, const Real &al) {
    // The diagonal is set to 1.0 without looking at al, so a wrong stored diagonal does not show
    // in the residual. Tests that care about it compare those entries directly.
    Real l(e.n * e.n, 0.0);
    for (int i = 0; i < e.n; ++i) {
        const long p = e.start(i);
        for (int j = e.first(i); j < i; ++j) l[i * e.n + j] = al[p + j - e.first(i)];
        l[i * e.n + i] = 1.0;
    }
    return l;
}

// max |L D L^T - A| / max |A|.
double factor_residual(const Envelope &e, const Real &al, const Real &d) {
    // Forms the product in long double to keep the check's own rounding well below the error it
    // measures. Entries outside the envelope take part too, with 0 as their expected value. The
    // matrix must not be all zeros, since amax is the divisor.
    const Real l = dense_l(e, al);
    double worst = 0.0, amax = 0.0;
    for (int i = 0; i < e.n; ++i)
        for (int j = 0; j < e.n; ++j) {
            long double s = 0.0L;
            for (int k = 0; k < e.n; ++k) s += static_cast<long double>(l[i * e.n + k]) * d[k] * l[j * e.n + k];
            worst = zor::test::worst(worst, std::fabs(static_cast<double>(s - e.dense[i * e.n + j])));
            amax = std::fmax(amax, std::fabs(e.dense[i * e.n + j]));
        }
    return worst / amax;
}

// Half-bandwidth w, cut short in the first rows where fewer columns exist: band(9, 1) gives 1, 2,
// 2 and so on, and w = n - 1 gives the full triangle.
std::vector<Integer> band(int n, int w) {
    std::vector<Integer> r(n);
    for (int i = 0; i < n; ++i) r[i] = std::min(i + 1, w + 1);
    return r;
}

// The remainder lies in 0 to i, so each length is valid and row 0 always gets 1.
std::vector<Integer> ragged(int n, std::mt19937_64 &gen) {
    std::vector<Integer> r(n);
    for (int i = 0; i < n; ++i) r[i] = 1 + static_cast<Integer>(gen() % (i + 1));
    return r;
}

// ---- f01mcc ----

TEST(EnvelopeFactor, ReproducesAOnEveryShape) {
    // One generator feeds the ragged shape first and then each matrix in turn, so adding or
    // reordering shapes changes the values of the later matrices.
    std::mt19937_64 gen(2023);
    const std::vector<std::vector<Integer>> shapes = {
        {1},                     // n = 1
        std::vector<Integer>(6, 1),  // diagonal
        band(9, 1),              // tridiagonal
        band(12, 3),             // banded
        band(10, 9),             // full lower triangle: the dense L D L^T
        ragged(25, gen),         // a general envelope
    };
    for (const auto &shape : shapes) {
        Envelope e = make_envelope(shape, gen);
        const long len = e.start(e.n);
        // lal larger than needed: the excess is never touched.
        Real a = e.a, al(len + 3, -5.0), d(e.n, kNaN);
        // The three spare elements hold 7.0 in a and -5.0 in al, values that the loop after the
        // call expects to find again.
        a.resize(len + 3, 7.0);
        std::vector<Integer> row = e.row;
        Outcome o = run([&](ZorError *f) {
            f01mcc(e.n, a.data(), static_cast<Integer>(len + 3), row.data(), al.data(), d.data(), f);
        });
        expect_report(o, ZE_NOERROR, kSuccess, "f01mcc");
        EXPECT_EQ(row, e.row);
        for (long k = len; k < len + 3; ++k) {
            EXPECT_EQ(al[k], -5.0);
            EXPECT_EQ(a[k], 7.0);
        }
        for (int i = 0; i < e.n; ++i) {
            // The unit diagonal is stored explicitly as the last entry of each row, and it must be
            // exactly 1.0.
            EXPECT_EQ(al[e.start(i) + e.row[i] - 1], 1.0);
            EXPECT_GT(d[i], 0.0);
        }
        // The bound grows with n because each entry is a sum of up to n products.
        EXPECT_LE(factor_residual(e, al, d), 4 * e.n * kEps) << e.n;
        // a is read only.
        for (long k = 0; k < len; ++k) EXPECT_EQ(a[k], e.a[k]);

        // The factor may replace the matrix in the same array.
        Real same = e.a, d2(e.n);
        // Input and output share one array here, so each entry of A has to be read before the
        // factor overwrites it.
        f01mcc(e.n, same.data(), static_cast<Integer>(len), row.data(), same.data(), d2.data(), nullptr);
        // Exact equality: working in place may not change the arithmetic. Only the first len
        // entries of al are compared, since it has three spare ones.
        EXPECT_EQ(same, Real(al.begin(), al.begin() + len));
        EXPECT_EQ(d2, d);
    }
}

TEST(EnvelopeFactor, SmallExactCases) {
    // Diagonal: al all 1.0, d the diagonal of A.
    {
        Integer row[3] = {1, 1, 1};
        // The negative entry sits in the middle, so the correct d[2] shows that the work goes on
        // past a negative pivot.
        double a[3] = {2.0, -3.0, 0.5}, al[3], d[3];
        Outcome o = run([&](ZorError *f) { f01mcc(3, a, 3, row, al, d, f); });
        expect_report(o, ZE_NOT_POS_DEF_FACT, kNotPosDefFact, "f01mcc");  // the pivot -3
        EXPECT_EQ(al[1], 1.0);
        EXPECT_EQ(al[0], 1.0);
        EXPECT_EQ(al[2], 1.0);
        EXPECT_EQ(d[0], 2.0);
        EXPECT_EQ(d[1], -3.0);
        EXPECT_EQ(d[2], 0.5);
    }
    // Tridiagonal [4 2 0; 2 5 -3; 0 -3 10]: l10 = 0.5, d1 = 5 - 1 = 4,
    // l21 = -0.75, d2 = 10 - 2.25 = 7.75.
    Integer row[3] = {1, 2, 2};
    const double a[5] = {4.0, 2.0, 5.0, -3.0, 10.0};
    double al[5], d[3];
    // All intermediate values are short binary fractions, so nothing is rounded and the results
    // can be compared exactly.
    f01mcc(3, a, 5, row, al, d, nullptr);
    EXPECT_EQ(al[0], 1.0);
    EXPECT_EQ(al[1], 0.5);
    EXPECT_EQ(al[2], 1.0);
    EXPECT_EQ(al[3], -0.75);
    EXPECT_EQ(al[4], 1.0);
    EXPECT_EQ(d[0], 4.0);
    EXPECT_EQ(d[1], 4.0);
    EXPECT_EQ(d[2], 7.75);
    // The pair solves A x = b: x = (1, -1, 2) from b = (2, -9, 23).
    const double b[3] = {2.0, -9.0, 23.0};
    double x[3];
    // Traced by hand: L y = b gives y = (2, -10, 15.5), division by D gives (0.5, -2.5, 2), and
    // the back substitution gives x1 = -2.5 + 0.75 * 2 = -1 and x0 = 0.5 + 0.5 = 1.
    Outcome o = run([&](ZorError *f) { f04mcc(Zor_LDLTSolve, 3, 1, al, 5, d, row, b, 1, x, 1, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f04mcc");
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], -1.0);
    EXPECT_EQ(x[2], 2.0);
}

TEST(EnvelopeFactor, PivotFailuresAndRowRestored) {
    // n = 1.
    for (double v : {0.0, -2.0}) {
        Integer row = 1;
        // NaN marks the outputs as unwritten, which lets the zero pivot case check that d was left
        // alone.
        double a = v, al = kNaN, d = kNaN;
        Outcome o = run([&](ZorError *f) { f01mcc(1, &a, 1, &row, &al, &d, f); });
        // The two failures differ in what they leave behind: a zero pivot is not stored in d, a
        // negative one is. The diagonal of al is 1.0 in both.
        if (v == 0.0) {
            expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f01mcc");
            EXPECT_TRUE(std::isnan(d));
        } else {
            expect_report(o, ZE_NOT_POS_DEF_FACT, kNotPosDefFact, "f01mcc");
            EXPECT_EQ(d, -2.0);
        }
        EXPECT_EQ(al, 1.0);
        EXPECT_EQ(row, 1);
    }
    // [1 2 0 0; 2 1 1 0; 0 1 x 1; ...]: the pivot of row 1 is 1 - 4 = -3,
    // the work goes on; with x = -1/3 the pivot of row 2 is -1/3 - 1/-3 = 0.
    // Row 2 then holds l21 = -1/3 and 1.0; d[2] and row 3 are not written.
    {
        std::vector<Integer> row = {1, 2, 2, 2};
        // The division by -3 and the constant -1.0 / 3.0 round to the same double, so the pivot of
        // row 2 is exactly zero and not merely tiny.
        const double a[7] = {1.0, 2.0, 1.0, 1.0, -1.0 / 3.0, 1.0, 5.0};
        // Entries that must stay untouched in row 3 start at -8.0. The others start as NaN, and
        // d[2] has to remain NaN because the zero pivot is not stored.
        double al[7] = {kNaN, kNaN, kNaN, kNaN, kNaN, -8.0, -8.0}, d[4] = {kNaN, kNaN, kNaN, -8.0};
        Outcome o = run([&](ZorError *f) { f01mcc(4, a, 7, row.data(), al, d, f); });
        expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f01mcc");
        EXPECT_EQ(row, (std::vector<Integer>{1, 2, 2, 2}));
        EXPECT_EQ(d[0], 1.0);
        EXPECT_EQ(d[1], -3.0);
        EXPECT_TRUE(std::isnan(d[2]));
        EXPECT_EQ(d[3], -8.0);
        EXPECT_EQ(al[2], 1.0);
        EXPECT_EQ(al[3], 1.0 / -3.0);
        EXPECT_EQ(al[4], 1.0);
        EXPECT_EQ(al[5], -8.0);
        EXPECT_EQ(al[6], -8.0);
    }
    // Negative pivots: one report after the last row, the factors complete.
    {
        std::mt19937_64 gen(5);
        // Without dominance the diagonal lies in [-1, 1). The count of negative pivots below
        // confirms that this seed really gives more than one.
        Envelope e = make_envelope(band(8, 2), gen, false);
        std::vector<Integer> row = e.row;
        Real al(e.a.size()), d(e.n);
        Outcome o = run([&](ZorError *f) {
            f01mcc(e.n, e.a.data(), static_cast<Integer>(e.a.size()), row.data(), al.data(), d.data(), f);
        });
        expect_report(o, ZE_NOT_POS_DEF_FACT, kNotPosDefFact, "f01mcc");
        EXPECT_EQ(row, e.row);
        int negative = 0;
        for (double v : d) negative += v < 0.0;
        EXPECT_GT(negative, 1);
        // A fixed, looser bound than for the dominant matrices, since small pivots can enlarge the
        // rounding errors.
        EXPECT_LE(factor_residual(e, al, d), 1e-10);
    }
}

// For texts that name an array element, such as row[2], whose lower limit is 1.
std::string int_lt_named(const std::string &name, long v) {
    return "ZE_INT_ARG_LT:\n  On entry, " + name + " must not be less than 1: " + name + " = " +
           std::to_string(v) + ".";
}

// The numbers are padded to two columns, so 4 and 2 appear with an extra blank: "row[2] =  4 while
// i =  2."
std::string two_int_gt(const std::string &a, long va, long i) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "ZE_2_INT_ARG_GT:\n  On entry %s = %2ld while i = %2ld.\n"
                  "  These parameters must satisfy row[i] <= i+1",
                  a.c_str(), va, i);
    return buf;
}

TEST(EnvelopeArguments, ChecksWriteNothingAndKeepRow) {
    struct Case {
        Integer n;
        // Some rows hold a second fault further on. In {1, 2, 4, 0} the report must be about the
        // 4, which shows that both limits are tested row by row rather than in two separate
        // passes.
        std::vector<Integer> row;
        Integer lal;
        Integer code;
        // The texts differ for a row that is too long: f01mcc names the actual index, as in
        // row[2], while f04mcc prints row[i] literally.
        std::string f01_text, f04_text;
    } cases[] = {
        {0, {}, 1, ZE_INT_ARG_LT, int_lt("n", 0), int_lt("n", 0)},
        {4, {1, 2, 0, 9}, 20, ZE_INT_ARG_LT, int_lt_named("row[2]", 0), int_lt_named("row[2]", 0)},
        {4, {1, 2, 4, 0}, 20, ZE_2_INT_ARG_GT, two_int_gt("row[2]", 4, 2), two_int_gt("row[i]", 4, 2)},
        {2, {2, 1}, 20, ZE_2_INT_ARG_GT, two_int_gt("row[0]", 2, 0), two_int_gt("row[i]", 2, 0)},
        {3, {1, 2, 3}, 5, ZE_2_INT_ARG_LT, two_int_lt("lal", 5, "row[0]+..+row[n-1]", 6),
         two_int_lt("lal", 5, "row[0]+..+row[n-1]", 6)},
    };
    for (const auto &c : cases) {
        std::vector<Integer> row = c.row;
        // The matrix and factor arrays are null, so the argument checks have to finish before any
        // of them is touched.
        Outcome o = run([&](ZorError *f) { f01mcc(c.n, nullptr, c.lal, row.data(), nullptr, nullptr, f); });
        expect_report(o, c.code, c.f01_text, "f01mcc");
        // The row lengths must come back as given, even when the check stops part way through
        // them.
        EXPECT_EQ(row, c.row);
        o = run([&](ZorError *f) {
            f04mcc(Zor_LDLTSolve, c.n, 1, nullptr, c.lal, nullptr, row.data(), nullptr, 1, nullptr, 1, f);
        });
        expect_report(o, c.code, c.f04_text, "f04mcc");
    }
    // The checks of the solve alone.
    const Integer row[3] = {1, 2, 2};
    struct SolveCase {
        // Each case breaks one argument and keeps the others valid. The selct values 6 and -1 lie
        // just outside the range 0 to 5.
        Integer selct, nrhs, tdb, tdx;
        Integer code;
        std::string text;
    } solve_cases[] = {
        {0, 0, 1, 1, ZE_INT_ARG_LT, int_lt("nrhs", 0)},
        {0, 2, 1, 2, ZE_2_INT_ARG_LT, two_int_lt("tdb", 1, "nrhs", 2)},
        {0, 2, 2, 1, ZE_2_INT_ARG_LT, two_int_lt("tdx", 1, "nrhs", 2)},
        {6, 1, 1, 1, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter selct had an illegal value."},
        {-1, 1, 1, 1, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter selct had an illegal value."},
    };
    for (const auto &c : solve_cases) {
        Outcome o = run([&](ZorError *f) {
            // Null factors again: a bad selct has to be reported before the contents of al or d
            // are examined.
            f04mcc(c.selct, 3, c.nrhs, nullptr, 5, nullptr, row, nullptr, c.tdb, nullptr, c.tdx, f);
        });
        expect_report(o, c.code, c.text, "f04mcc");
    }
}

TEST(EnvelopeArguments, CheckOrder) {
    using zor::test::BadArgs;
    // A good call: n = 3, row (1, 2, 2), lal 5. row[1] = 0 fails the first
    // row check and row[2] = 4 the second; lal 4 the length.
    static Integer r[3];
    // Rewrites the whole array from the flags on each call, so no fault lingers from an earlier
    // combination. The array is static because the pointer is used after the lambda returns.
    auto rows = [](BadArgs b) {
        r[0] = 1;
        r[1] = b[1] ? 0 : 2;
        r[2] = b[2] ? 4 : 2;
        return r;
    };
    static const double al[5] = {1.0, 0.5, 1.0, 0.25, 1.0};
    // Differs from al only in the diagonal of the last row, stored at position 4.
    static const double al_bad[5] = {1.0, 0.5, 1.0, 0.25, 2.0};
    static const double d_good[3] = {1.0, 3.0, 2.0};
    static const double d_zero[3] = {1.0, 0.0, 2.0};
    const std::vector<zor::test::RecordChecks> family = {
        {"f01mcc", 4,
         [rows](BadArgs b, ZorError *f) {
             // Flag 0 spoils n, 1 and 2 the row lengths, and 3 the length of the storage.
             f01mcc(b[0] ? 0 : 3, nullptr, b[3] ? 4 : 5, rows(b), nullptr, nullptr, f);
         }},
        {"f04mcc", 10,
         [rows](BadArgs b, ZorError *f) {
             const double rhs[3] = {1, 2, 3};
             double x[3];
             // Flags 0 to 3 mean the same as for f01mcc; then come nrhs, tdb, tdx, selct, a zero
             // in D and a non-unit diagonal in L.
             f04mcc(b[7] ? 9 : Zor_LDLTSolve, b[0] ? 0 : 3, b[4] ? 0 : 1, b[9] ? al_bad : al,
                    b[3] ? 4 : 5, b[8] ? d_zero : d_good, rows(b), rhs, b[5] ? 0 : 1, x,
                    b[6] ? 0 : 1, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// ---- f04mcc ----

// Dense op(M) X for the system a selct names, M built from L and D.
Real apply_system(Integer selct, const Real &l, const Real &d, int n, const Real &x, int nrhs) {
    auto lt = [&](int i, int j) { return l[j * n + i]; };
    // Takes the matrix as a function of (i, j), so L, its transpose and D share one product. Sums
    // are formed in long double and rounded once per entry.
    auto mul = [&](auto m, const Real &v) {
        Real r(n * nrhs, 0.0);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < nrhs; ++c) {
                long double s = 0.0L;
                for (int k = 0; k < n; ++k) s += static_cast<long double>(m(i, k)) * v[k * nrhs + c];
                r[i * nrhs + c] = static_cast<double>(s);
            }
        return r;
    };
    auto lm = [&](int i, int j) { return l[i * n + j]; };
    auto dm = [&](int i, int j) { return i == j ? d[i] : 0.0; };
    switch (selct) {
    case Zor_LDLTSolve: return mul(lm, mul(dm, mul(lt, x)));
    case Zor_LDSolve: return mul(lm, mul(dm, x));
    case Zor_DLTSolve: return mul(dm, mul(lt, x));
    case Zor_LLTSolve: return mul(lm, mul(lt, x));
    case Zor_LSolve: return mul(lm, x);
    // Reached for Zor_LTSolve, the one remaining system among the selct values that the tests
    // pass.
    default: return mul(lt, x);
    }
}

TEST(EnvelopeSolve, EverySelctSolvesItsSystem) {
    std::mt19937_64 gen(77);
    for (const auto &shape : {band(10, 2), ragged(30, gen), band(7, 6)}) {
        Envelope e = make_envelope(shape, gen);
        const Integer lal = static_cast<Integer>(e.a.size());
        Real al(lal), d(e.n);
        f01mcc(e.n, e.a.data(), lal, e.row.data(), al.data(), d.data(), nullptr);
        const Real l = dense_l(e, al);
        // Both strides exceed nrhs and differ from each other, so a mix-up between them gives
        // wrong results or damages the padding.
        const int nrhs = 3, tdb = 4, tdx = 5;
        Real b(e.n * tdb, 99.0);
        std::uniform_real_distribution<double> u(-2.0, 2.0);
        for (int i = 0; i < e.n; ++i)
            for (int c = 0; c < nrhs; ++c) b[i * tdb + c] = u(gen);
        // A copy that includes the padding, to show that a solve into a separate x leaves b as it
        // was.
        const Real b0 = b;
        for (Integer selct = 0; selct <= 5; ++selct) {
            Real x(e.n * tdx, -1.0);
            // selct 3 to 5 never read d.
            const double *dp = selct >= Zor_LLTSolve ? nullptr : d.data();
            Outcome o = run([&](ZorError *f) {
                f04mcc(selct, e.n, nrhs, al.data(), lal, dp, e.row.data(), b.data(), tdb, x.data(), tdx, f);
            });
            expect_report(o, ZE_NOERROR, kSuccess, "f04mcc");
            EXPECT_EQ(b, b0);
            Real xs(e.n * nrhs);
            double xmax = 0.0;
            for (int i = 0; i < e.n; ++i) {
                for (int c = 0; c < nrhs; ++c) {
                    // Drops the padding, as apply_system expects packed rows.
                    xs[i * nrhs + c] = x[i * tdx + c];
                    xmax = std::fmax(xmax, std::fabs(xs[i * nrhs + c]));
                }
                for (int c = nrhs; c < tdx; ++c) EXPECT_EQ(x[i * tdx + c], -1.0);  // padding
            }
            const Real mx = apply_system(selct, l, d, e.n, xs, nrhs);
            // An infinite xmax would make the tolerance below infinite and let finite errors of
            // any size pass, so it is ruled out first.
            EXPECT_TRUE(std::isfinite(xmax)) << "selct " << selct << " n " << e.n;  // scales the tolerance
            // The tolerance scales with the larger of the solution and 2.0, the bound on the
            // random right-hand sides, so a small solution does not make it too strict.
            for (int i = 0; i < e.n; ++i)
                for (int c = 0; c < nrhs; ++c)
                    EXPECT_NEAR(mx[i * nrhs + c], b[i * tdb + c], 8 * e.n * kEps * std::fmax(xmax, 2.0))
                        << "selct " << selct << " n " << e.n;
        }
        // L D then L^T on its result gives the whole solve, bit for bit, and
        // the solution may overwrite the right-hand side.
        Real x0(e.n * tdb), x1(e.n * tdb), x2 = b;
        f04mcc(Zor_LDLTSolve, e.n, nrhs, al.data(), lal, d.data(), e.row.data(), b.data(), tdb, x0.data(), tdb, nullptr);
        f04mcc(Zor_LDSolve, e.n, nrhs, al.data(), lal, d.data(), e.row.data(), b.data(), tdb, x1.data(), tdb, nullptr);
        // Finishes the solve in place on the result of the previous call. D has already been
        // applied, so null is passed for it.
        f04mcc(Zor_LTSolve, e.n, nrhs, al.data(), lal, nullptr, e.row.data(), x1.data(), tdb, x1.data(), tdb, nullptr);
        // x2 started as a copy of b, so the solution overwrites its own right-hand side here.
        f04mcc(Zor_LDLTSolve, e.n, nrhs, al.data(), lal, d.data(), e.row.data(), x2.data(), tdb, x2.data(), tdb, nullptr);
        for (int i = 0; i < e.n; ++i)
            for (int c = 0; c < nrhs; ++c) {
                EXPECT_EQ(x1[i * tdb + c], x0[i * tdb + c]);
                EXPECT_EQ(x2[i * tdb + c], x0[i * tdb + c]);
            }
    }
}

TEST(EnvelopeSolve, StagesTakeAnyAddressing) {
    // The stages with the matrices stored by columns (row stride 1, column
    // stride n) give what f04mcc gives row by row; f04mcv scales.
    std::mt19937_64 gen(8);
    Envelope e = make_envelope(ragged(9, gen), gen);
    const Integer lal = static_cast<Integer>(e.a.size());
    Real al(lal), d(e.n);
    f01mcc(e.n, e.a.data(), lal, e.row.data(), al.data(), d.data(), nullptr);
    const int n = e.n, nrhs = 2;
    Real b(n * nrhs);
    for (auto &v : b) v = std::uniform_real_distribution<double>(-1, 1)(gen);
    Real bt(n * nrhs);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < nrhs; ++c) bt[c * n + i] = b[i * nrhs + c];
    for (Integer selct = 0; selct <= 5; ++selct) {
        Real x(n * nrhs), xt(n * nrhs, kNaN);
        f04mcc(selct, n, nrhs, al.data(), lal, d.data(), e.row.data(), b.data(), nrhs, x.data(), nrhs, nullptr);
        // The pair 1, n after each matrix gives its row and column strides. The output starts as
        // NaN, so an element that is never written fails the comparison.
        f04mcz(n, al.data(), lal, d.data(), e.row.data(), nrhs, bt.data(), 1, n, n * nrhs, selct, xt.data(), 1, n,
               n * nrhs);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < nrhs; ++c) EXPECT_EQ(xt[c * n + i], x[i * nrhs + c]) << selct;
    }
    // Any other selct does nothing.
    Real xt(n * nrhs, kNaN);
    // One past the last valid selct: the output must still be all NaN afterwards.
    f04mcz(n, al.data(), lal, d.data(), e.row.data(), nrhs, bt.data(), 1, n, 0, 6, xt.data(), 1, n, 0);
    for (double v : xt) EXPECT_TRUE(std::isnan(v));
    Real y(n * nrhs);
    f04mcv(n, nrhs, bt.data(), 1, n, 0, -0.5, y.data(), 1, n, 0);
    // Multiplying by -0.5 changes only the sign and the exponent of these values, so exact
    // equality is fair.
    for (int k = 0; k < n * nrhs; ++k) EXPECT_EQ(y[k], -0.5 * bt[k]);
}

TEST(EnvelopeSolve, FactorsCheckedBeforeAnySolve) {
    const Integer row[3] = {1, 2, 2};
    const double al[5] = {1.0, 0.5, 1.0, 0.25, 1.0};
    const double b[3] = {1.0, 2.0, 3.0};
    {
        // Two zeros, so the text has to name the first of them, d[1].
        const double d[3] = {2.0, 0.0, 0.0};
        for (Integer selct : {0, 1, 2}) {
            double x[3] = {-1, -1, -1};
            Outcome o = run([&](ZorError *f) { f04mcc(selct, 3, 1, al, 5, d, row, b, 1, x, 1, f); });
            expect_report(o, ZE_ZERO_DIAG,
                          "ZE_ZERO_DIAG:\n  The diagonal matrix D is singular as it has at least one zero "
                          "element.\n  The first zero element has been located in the array d[1]",
                          "f04mcc");
            // The right-hand side begins with 1.0, so an x[0] still at -1.0 shows that the solve
            // had not started.
            EXPECT_EQ(x[0], -1.0);
        }
        // selct 3 to 5 accept the zeros: d is not read.
        for (Integer selct : {3, 4, 5}) {
            double x[3];
            Outcome o = run([&](ZorError *f) { f04mcc(selct, 3, 1, al, 5, d, row, b, 1, x, 1, f); });
            expect_report(o, ZE_NOERROR, kSuccess, "f04mcc");
        }
    }
    // The unit diagonal is checked for every selct; the text gives the
    // position in al.
    const double al_bad[5] = {1.0, 0.5, 1.0, 0.25, 1.0 + 0x1p-52};
    // D is free of zeros, so the bad entry in L is the only fault. It is the next double above
    // 1.0, which means the check has to be exact. It is found at al[4] because row 2 starts at 3
    // and its diagonal is its second entry.
    const double d[3] = {1.0, 1.0, 1.0};
    for (Integer selct = 0; selct <= 5; ++selct) {
        double x[3] = {-1, -1, -1};
        Outcome o = run([&](ZorError *f) { f04mcc(selct, 3, 1, al_bad, 5, d, row, b, 1, x, 1, f); });
        expect_report(o, ZE_NOT_UNIT_DIAG,
                      "ZE_NOT_UNIT_DIAG:\n  The lower triangular matrix L has at least one element which is\n"
                      "  not equal to unity. The first non-unit element has been located in\n"
                      "  the array al[4]",
                      "f04mcc");
        EXPECT_EQ(x[0], -1.0);
    }
}

}  // namespace
