// Column-ordered LU copies: a matrix stored by columns gets the factors and
// pivot rows that the row-major routines give for it stored by rows, on the
// unblocked and the blocked paths; the copies' own tuning table; argument
// errors reported by position.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "blocked_lu_support.h"
#include "support/capture.h"
#include "zorvane.h"

namespace {

using blocked_test::BlockSize;
using blocked_test::Real;

// The last argument of want is either the table's value or a code: -2 for a name it refuses, -1
// for an ispec of 4 with a good name. Case matters here, since "F07ADG" gives 1 and "f07adg" gives
// -2.
TEST(ColumnTuningTable, UpperCaseNamesAndAnIndependentTable) {
    struct Case {
        Integer ispec;
        const char *name;
        Integer want;
    };
    const Case cases[] = {
        {1, "F07ADG", 1}, {1, "ADG", 1},   {2, "F07AJ", 1},   {2, "F07NR", 1}, {3, "F07MD", 0},
        {1, "f07adg", -2}, {1, "F07BJ", -2}, {4, "F07ADG", -1}, {1, "F07", -2}, {1, nullptr, -2},
    };
    for (const Case &c : cases) {
        // 99 is none of the wanted values, so a call that leaves v unwritten fails the comparison.
        Integer v = 99;
        f07za1(c.ispec, c.name, &v, 0);
        EXPECT_EQ(v, c.want) << c.ispec << " " << (c.name ? c.name : "(null)");
    }
    // The lookup is checked directly: a known name gives its nonzero number, while the same name
    // in lower case, or one cut short, gives 0.
    EXPECT_EQ(f07za0("F07TW"), 28);
    EXPECT_EQ(f07za0("f07tw"), 0);
    EXPECT_EQ(f07za0("F07A"), 0);
    {
        BlockSize nb(f07za1, "F07ADG", 16);
        Integer v = 0;
        f07za1(1, "F07ADG", &v, 0);
        EXPECT_EQ(v, 16);
        // The row-major table is asked while the column table holds 16, so a value shared between
        // the two would show up here.
        f07zaz(1, "f07adg", &v, 0);
        EXPECT_EQ(v, 1);  // the row-major routines stay unblocked
    }
}

struct Factors {
    Real a, piv;
    // Starts at a value no test expects, so a routine that never sets info is noticed.
    Integer info = -99;
};

// f07ad0 on a stored by columns (the factors returned by rows, for
// comparison), and f07adg on a stored by rows.
Factors by_columns(const Real &a, int m, int n, Integer nb) {
    // Must be in place before the factorisation, which is to run with nb; it is held until the
    // function returns.
    BlockSize guard(f07za1, "F07ADG", nb);
    // The transpose of an m x n array stored by rows is the same matrix stored by columns with
    // leading dimension m. Both helpers fill piv with -1, so entries that neither routine writes
    // still compare equal.
    Factors f{blocked_test::transpose(a, m, n), Real(static_cast<std::size_t>(m), -1.0)};
    f07ad0(m, n, f.a.data(), m, f.piv.data(), &f.info);
    // The column-stored result reads as an n x m array stored by rows, hence the swapped
    // dimensions on the way back.
    f.a = blocked_test::transpose(f.a, n, m);
    return f;
}
Factors by_rows(const Real &a, int m, int n, Integer nb) {
    // The row-major routine has its own table and lower-case name, so nb has to be set separately
    // from the column side.
    BlockSize guard(f07zaz, "f07adg", nb);
    Factors f{a, Real(static_cast<std::size_t>(m), -1.0)};
    f07adg(m, n, f.a.data(), n, f.piv.data(), &f.info);
    return f;
}

TEST(ColumnLu, MatchesTheRowStoredFactorisation) {
    struct Case {
        int m, n, nb;
    };
    // Square, tall and wide shapes. 100 is 3 * 32 + 4 and 6 * 16 + 4, and 60 is 3 * 16 + 12, so
    // the block size does not divide the smaller dimension evenly; the last case has a block size
    // larger than the matrix.
    const Case cases[] = {{3, 3, 1}, {100, 100, 1}, {100, 100, 32}, {130, 100, 16}, {60, 90, 16}, {45, 45, 64}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n) + " nb " + std::to_string(c.nb));
        // The third argument depends on the shape alone, so both 100 x 100 cases factor the same
        // matrix (400), once with nb 1 and once with nb 32.
        const Real a = blocked_test::general(c.m, c.n, 3 * c.m + c.n);
        const Factors col = by_columns(a, c.m, c.n, c.nb);
        const Factors row = by_rows(a, c.m, c.n, c.nb);
        ASSERT_EQ(col.info, 0);
        ASSERT_EQ(row.info, 0);
        // Pivots are row numbers held as reals and must agree exactly; with a different row choice
        // the factors below could not be compared.
        EXPECT_EQ(col.piv, row.piv);
        EXPECT_LT(blocked_test::rel_diff(col.a, row.a), 1e-13);
        // Also the unblocked column factors, so the blocked path is checked
        // against its own unblocked one.
        if (c.nb > 1) {
            const Factors plain = by_columns(a, c.m, c.n, 1);
            EXPECT_EQ(col.piv, plain.piv);
            EXPECT_LT(blocked_test::rel_diff(col.a, plain.a), 1e-13);
        }
    }
}

TEST(ColumnLu, SolvesMatchTheReferenceForEveryTransText) {
    struct Case {
        int n, seed;
        Integer nb;
    };
    // The reference solutions are looked up by n and the kind of solve, not by seed, so each n is
    // tied to its seed here.
    const Case cases[] = {{3, 1, 1}, {17, 2, 1}, {100, 3, 32}, {130, 4, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " nb " + std::to_string(c.nb));
        const Real a = blocked_test::general(c.n, c.n, c.seed);
        const Real b = blocked_test::general(c.n, 3, c.seed + 1);
        BlockSize guard(f07za1, "F07ADG", c.nb);
        // Factored once and then used by all six solves below, which therefore also rely on the
        // solve leaving f and piv as they were.
        Real f = blocked_test::transpose(a, c.n, c.n), piv(c.n);
        Integer info = -1;
        f07ad0(c.n, c.n, f.data(), c.n, piv.data(), &info);
        ASSERT_EQ(info, 0);
        for (const char *trans : {"No transpose", "n", "T", "transpose", "C", "conjugate"}) {
            // B stored by columns with a leading dimension larger than n.
            const int ldb = c.n + 2;
            Real x(static_cast<std::size_t>(ldb) * 3, 5.0);
            // Turns b from rows to columns: with n = 3 and ldb = 5, element (1, 2) moves from b[5]
            // to x[11].
            for (int i = 0; i < c.n; ++i)
                for (int j = 0; j < 3; ++j) x[j * ldb + i] = b[i * 3 + j];
            f07ae0(trans, c.n, 3, f.data(), c.n, piv.data(), x.data(), ldb, &info);
            EXPECT_EQ(info, 0);
            Real got(static_cast<std::size_t>(c.n) * 3);
            for (int i = 0; i < c.n; ++i)
                for (int j = 0; j < 3; ++j) got[i * 3 + j] = x[j * ldb + i];
            EXPECT_EQ(x[c.n], 5.0);  // rows beyond n untouched
            // The first letter picks the reference. The matrix is real, so the conjugate transpose
            // shares the transposed solution: "C" with n = 17 reads "solveT17".
            const bool notrans = trans[0] == 'n' || trans[0] == 'N';
            const std::string name = (notrans ? "solve" : "solveT") + std::to_string(c.n);
            EXPECT_LT(blocked_test::rel_diff(got, blocked_test::ref(name).v), 1e-11) << trans;
        }
    }
}

TEST(ColumnLu, FailuresAndTheOverflowingRow) {
    // diag(1e200, 1) is regular.
    Real a = {1e200, 0, 0, 1}, piv(2);
    Integer info = -1;
    f07ad0(2, 2, a.data(), 2, piv.data(), &info);
    // The square of 1e200 is beyond the range of a double, yet the row must not be taken for a
    // singular one.
    EXPECT_EQ(info, 0);
    // A zero row (row 2 of 3, stored by columns).
    a = {1, 0, 2, 3, 0, 4, 5, 0, 6};
    piv.assign(3, 0.0);
    f07ad0(3, 3, a.data(), 3, piv.data(), &info);
    // info counts from 1: the zeros at a[1], a[4] and a[7] form the second row.
    EXPECT_EQ(info, 2);
    // A dependent column inside the second panel, on both paths.
    Real g = blocked_test::general(40, 40, 5);
    // Column 20 becomes a copy of column 3, counted from 0, so elimination fails at step 21
    // counted from 1. With nb = 16 that lies in columns 17 to 32.
    for (int i = 0; i < 40; ++i) g[i * 40 + 20] = g[i * 40 + 3];
    for (Integer nb : {1, 16}) EXPECT_EQ(by_columns(g, 40, 40, nb).info, 21) << nb;
    // m = 0: back at once, before any scale is formed.
    piv.assign(1, 42.0);
    // The leading dimension is 1 although m is 0, because 0 would be refused as argument 4.
    f07ad0(0, 3, nullptr, 1, piv.data(), &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(piv[0], 42.0);
    f07ad0(3, 0, nullptr, 3, piv.data(), &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(piv[0], 42.0);
}

TEST(ColumnLu, ArgumentErrorsAreReportedByPosition) {
    zor::test::BoxCapture boxes;
    struct Case {
        const char *name;
        Integer want;
        std::function<Integer()> call;
    };
    // Where several arguments are bad, the lowest position is reported: m = -1, n = -1 and lda = 0
    // give -1. The leading dimension must be at least 1 even for m = 0. The null arrays show that
    // the checks come before any element is read.
    const Case cases[] = {
        {"f07ad0", -1, [] { Integer i = 0; f07ad0(-1, -1, nullptr, 0, nullptr, &i); return i; }},
        {"f07ad0", -2, [] { Integer i = 0; f07ad0(2, -1, nullptr, 0, nullptr, &i); return i; }},
        {"f07ad0", -4, [] { Integer i = 0; f07ad0(3, 2, nullptr, 2, nullptr, &i); return i; }},
        {"f07ad0", -4, [] { Integer i = 0; f07ad0(0, 2, nullptr, 0, nullptr, &i); return i; }},
        {"f07ad1", -1, [] { Integer i = 0; f07ad1(-1, 2, nullptr, 1, nullptr, &i); return i; }},
        {"f07ad1", -2, [] { Integer i = 0; f07ad1(2, -1, nullptr, 0, nullptr, &i); return i; }},
        {"f07ad1", -4, [] { Integer i = 0; f07ad1(3, 5, nullptr, 2, nullptr, &i); return i; }},
        {"f07ae0", -1, [] { Integer i = 0; f07ae0("X", -1, -1, nullptr, 0, nullptr, nullptr, 0, &i); return i; }},
        {"f07ae0", -1, [] { Integer i = 0; f07ae0("", 2, 1, nullptr, 2, nullptr, nullptr, 2, &i); return i; }},
        {"f07ae0", -1, [] { Integer i = 0; f07ae0(nullptr, 2, 1, nullptr, 2, nullptr, nullptr, 2, &i); return i; }},
        {"f07ae0", -2, [] { Integer i = 0; f07ae0("N", -1, -1, nullptr, 0, nullptr, nullptr, 0, &i); return i; }},
        {"f07ae0", -3, [] { Integer i = 0; f07ae0("t", 2, -1, nullptr, 0, nullptr, nullptr, 0, &i); return i; }},
        {"f07ae0", -5, [] { Integer i = 0; f07ae0("c", 3, 1, nullptr, 2, nullptr, nullptr, 0, &i); return i; }},
        {"f07ae0", -8, [] { Integer i = 0; f07ae0("T", 3, 1, nullptr, 3, nullptr, nullptr, 2, &i); return i; }},
    };
    for (const Case &c : cases) {
        boxes.clear();
        EXPECT_EQ(c.call(), c.want) << c.name;
        // Stops here unless there is exactly one box, since the next line indexes the first.
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name << " " << c.want;
        EXPECT_EQ(boxes.boxes()[0].text, blocked_test::bad_param_box(c.name, -c.want));
    }
    boxes.clear();
    // Starts nonzero, so the solve of an empty system has to write the 0 itself.
    Integer info = 5;
    f07ae0("n", 0, 1, nullptr, 1, nullptr, nullptr, 1, &info);
    EXPECT_EQ(info, 0);
    f07ad1(0, 0, nullptr, 1, nullptr, &info);
    EXPECT_EQ(info, 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ColumnLu, InterchangesAtStrideLda) {
    // Three rows, two columns, leading dimension 4 (the fourth row is padding).
    Real a = {0, 1, 2, 9, 10, 11, 12, 9};
    const Real piv = {3, 3, 3};
    // Row i is swapped with row piv[i] for i = 1 to 3. In the first column (0, 1, 2) becomes (2,
    // 1, 0), then (2, 0, 1), and the third swap does nothing.
    f07ad2(2, a.data(), 4, 1, 3, piv.data(), 1);
    EXPECT_EQ(a, (Real{2, 0, 1, 9, 12, 10, 11, 9}));
    // Increment -1 applies the same swaps from last to first, which undoes them. Comparing the
    // whole array also checks the padding 9s.
    f07ad2(2, a.data(), 4, 1, 3, piv.data(), -1);
    EXPECT_EQ(a, (Real{0, 1, 2, 9, 10, 11, 12, 9}));
}

}  // namespace
