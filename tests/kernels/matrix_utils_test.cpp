// Real matrix utilities: setting, copying, norms, interchanges and rotation
// sequences on row-major matrices numbered from 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kernels/matrix_utils.h"
#include "support/reference_table.h"
#include "zorvane/f06.h"

namespace {

// Checks the f06 matrix routines for setting, copying, norms, interchanges and rotation sequences
// by calling them on small matrices and comparing the result with values worked by hand, slow
// reference loops or a table. Matrices usually travel as Mat, whose spare trailing columns hold a
// marker, so a write past column n shows up as a changed marker. Positions inside the matrix that
// a routine must not read hold NaN in several norm tests, so that a stray read spoils the answer.
// Each group also passes empty sizes and unknown codes, for which the routines must leave their
// output alone or return zero. The random generators have fixed seeds, so adding or reordering
// draws changes the data of the later cases in that test.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kFill = -777.0;  // marks positions a routine must not write

// A row-major matrix with trailing dimension td; the positions past column
// n of each row hold kFill.
struct Mat {
    // v is laid out with td positions per row, so td must be at least n. The difference td - n is
    // the width of the guarded strip at the end of each row.
    int m, n, td;
    std::vector<double> v;
    // With m of 0 or less one row is still allocated, so the vector is not empty and data() can be
    // handed to a routine that should do nothing.
    Mat(int m_, int n_, int td_, double fill = kFill)
        : m(m_), n(n_), td(td_), v(static_cast<std::size_t>(m_ > 0 ? m_ : 1) * td_, fill) {}
    // Indices start at 1, and j may run up to td to reach the spare columns: with td = 5, a(2, 3)
    // is v[1 * 5 + 2], that is v[7]. There is no bounds check.
    double &operator()(int i, int j) { return v[static_cast<std::size_t>(i - 1) * td + (j - 1)]; }
    double operator()(int i, int j) const {
        return v[static_cast<std::size_t>(i - 1) * td + (j - 1)];
    }
};

// Only columns 1 to n are drawn; the spare columns keep kFill from the constructor. Values come
// row by row from the shared generator, so the shape of one matrix affects the contents of the
// next.
Mat random_mat(int m, int n, int td, std::mt19937_64 &gen, double lo = -1.0, double hi = 1.0) {
    std::uniform_real_distribution<double> u(lo, hi);
    Mat a(m, n, td);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = u(gen);
    return a;
}

// Comparing bytes tells -0.0 from 0.0, which == does not, and lets a NaN match a NaN of the same
// pattern, which == never does.
bool same_bits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The ASSERT macros return from this helper alone, so a mismatch is reported once, at its first
// position, and the calling test goes on with its next case.
void expect_same_bits(const std::vector<double> &got, const std::vector<double> &want,
                      const std::string &where) {
    // The sizes must agree before the loop, since it indexes want by positions of got.
    ASSERT_EQ(got.size(), want.size()) << where;
    for (std::size_t p = 0; p < got.size(); ++p)
        ASSERT_TRUE(same_bits(got[p], want[p]))
            << where << " at " << p << ": " << got[p] << " vs " << want[p];
}

// ---------------------------------------------------------------- f06qhc

TEST(MatrixSet, ReferencedPartsAndDiagonal) {
    struct Case {
        int matrix, m, n;
    };
    // The shapes include trapezoids as well as triangles. In the upper 5 by 3 case rows 4 and 5
    // have no referenced element, and in the lower 3 by 5 case columns 4 and 5 have none, so those
    // must keep the marker.
    const Case cases[] = {{0, 3, 4}, {0, 4, 2}, {1, 3, 5}, {1, 5, 3}, {1, 3, 2},
                          {2, 3, 5}, {2, 5, 3}, {2, 1, 4}, {0, 1, 1}, {1, 1, 3}};
    for (const auto &t : cases) {
        // The second value equals the off-diagonal constant passed below, so both a distinct
        // diagonal and a uniform fill are covered.
        for (double diag : {2.5, -1.0}) {
            const std::string where = "matrix " + std::to_string(t.matrix) + " " +
                                      std::to_string(t.m) + "x" + std::to_string(t.n);
            Mat a(t.m, t.n, t.n + 2, kFill);
            f06qhc(t.matrix, t.m, t.n, -1.0, diag, a.v.data(), a.td);
            for (int i = 1; i <= t.m; ++i)
                for (int j = 1; j <= a.td; ++j) {
                    // j runs to td rather than n, so the spare columns count as unreferenced and
                    // are expected to hold kFill still.
                    bool ref = j <= t.n;
                    if (t.matrix == 1) ref = ref && j >= i;
                    if (t.matrix == 2) ref = ref && j <= i;
                    const double want = !ref ? kFill : (i == j ? diag : -1.0);
                    EXPECT_EQ(a(i, j), want) << where << " (" << i << ", " << j << ")";
                }
        }
    }
}

TEST(MatrixSet, UpperThreeByTwo) {
    // The matrix starts at 9. Row 1 becomes 1 0, row 2 keeps 9 below the diagonal and gets 1 on
    // it, and row 3 lies wholly below the diagonal, so it stays 9 9.
    Mat a(3, 2, 2, 9.0);
    f06qhc(Zor_UpperMatrix, 3, 2, 0.0, 1.0, a.v.data(), 2);
    EXPECT_EQ(a.v, (std::vector<double>{1, 0, 9, 1, 9, 9}));
}

TEST(MatrixSet, NothingForEmptyOrUnknownShape) {
    struct Case {
        int matrix, m, n;
    };
    // Codes 3 and 4 select symmetric storage in the norm routine but mean nothing here, so they
    // are listed among the unknown ones.
    const Case cases[] = {{0, 0, 3}, {0, 3, 0}, {1, -1, 3}, {3, 3, 3}, {4, 3, 3}, {-1, 3, 3}, {7, 2, 2}};
    for (const auto &t : cases) {
        // The storage is a full 3 by 3 whatever sizes the case passes, so a write made for an
        // empty shape would land in it and be seen.
        Mat a(3, 3, 3, 5.0);
        f06qhc(t.matrix, t.m, t.n, 1.0, 2.0, a.v.data(), 3);
        EXPECT_EQ(a.v, std::vector<double>(9, 5.0)) << t.matrix << " " << t.m << " " << t.n;
    }
}

// ---------------------------------------------------------------- f06qfc

TEST(MatrixCopy, ReferencedPartsOnly) {
    std::mt19937_64 gen(11);
    struct Case {
        int matrix, m, n;
    };
    const Case cases[] = {{0, 3, 4}, {0, 5, 2}, {1, 3, 5}, {1, 5, 3}, {2, 3, 5}, {2, 5, 3}, {2, 2, 3}};
    for (const auto &t : cases) {
        const Mat a = random_mat(t.m, t.n, t.n + 1, gen);
        // Source and target have different trailing dimensions, n + 1 and n + 3, so stepping
        // through one matrix with the other's row length would pick up wrong elements.
        Mat b(t.m, t.n, t.n + 3, kFill);
        f06qfc(t.matrix, t.m, t.n, a.v.data(), a.td, b.v.data(), b.td);
        for (int i = 1; i <= t.m; ++i)
            for (int j = 1; j <= b.td; ++j) {
                bool ref = j <= t.n;
                if (t.matrix == 1) ref = ref && j >= i;
                if (t.matrix == 2) ref = ref && j <= i;
                EXPECT_EQ(b(i, j), ref ? a(i, j) : kFill)
                    << t.matrix << " " << t.m << "x" << t.n << " (" << i << ", " << j << ")";
            }
    }
}

TEST(MatrixCopy, LowerTwoByThree) {
    const std::vector<double> a{1, 2, 3, 4, 5, 6};
    std::vector<double> b(6, 0.0);
    f06qfc(Zor_LowerMatrix, 2, 3, a.data(), 3, b.data(), 3);
    // The source rows are 1 2 3 and 4 5 6. The lower part takes 1 from the first and 4 5 from the
    // second; the other three positions keep their initial 0.
    EXPECT_EQ(b, (std::vector<double>{1, 0, 0, 4, 5, 0}));
}

TEST(MatrixCopy, OverlappingStorageTakesColumnOrder) {
    // b one position past a in the same row: copying column by column
    // carries a(1, 1) along the whole row.
    std::vector<double> buf{1, 2, 3, 4};
    f06qfc(Zor_GeneralMatrix, 1, 3, buf.data(), 3, buf.data() + 1, 3);
    // Each copied value lands on the next one to be read. A copy that behaved like memmove would
    // give 1, 1, 2, 3 instead, so the order of the copy is part of the tested behaviour.
    EXPECT_EQ(buf, (std::vector<double>{1, 1, 1, 1}));
}

TEST(MatrixCopy, NothingForEmptyOrUnknownShape) {
    const std::vector<double> a(9, 1.0);
    for (int matrix : {3, 4, -1}) {
        std::vector<double> b(9, 0.0);
        f06qfc(matrix, 3, 3, a.data(), 3, b.data(), 3);
        EXPECT_EQ(b, std::vector<double>(9, 0.0)) << matrix;
    }
    std::vector<double> b(9, 0.0);
    // Both empty calls share one target, which must still be all zeros after the second.
    f06qfc(Zor_GeneralMatrix, 0, 3, a.data(), 3, b.data(), 3);
    f06qfc(Zor_GeneralMatrix, 3, 0, a.data(), 3, b.data(), 3);
    EXPECT_EQ(b, std::vector<double>(9, 0.0));
}

// ---------------------------------------------------------------- f06qgc

// The matrix a routine sees for the code matrix: the referenced part of a,
// zeros elsewhere, and for the symmetric codes the full symmetric n by n
// matrix. Norms of it are then taken in long double.
struct Norms {
    long double one, fro, max;
};

Norms reference_norms(int matrix, const Mat &a) {
    // Codes 3 and 4 describe a square matrix of order n, so the row count comes from n and a.m is
    // ignored for them.
    const bool sym = matrix >= 3;
    const int rows = sym ? a.n : a.m;
    std::vector<std::vector<long double>> f(rows, std::vector<long double>(a.n, 0.0L));
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= a.n; ++j) {
            // Unreferenced positions stay 0 and are not read from a, so callers may fill them with
            // NaN without touching the reference.
            double v = 0.0;
            if (matrix == 0) v = a(i, j);
            if (matrix == 1 && j >= i) v = a(i, j);
            if (matrix == 2 && j <= i) v = a(i, j);
            // An element on the unstored side is fetched from its mirror image: for the upper
            // form, position (3, 1) reads a(1, 3).
            if (matrix == 3) v = j >= i ? a(i, j) : a(j, i);
            if (matrix == 4) v = j <= i ? a(i, j) : a(j, i);
            f[i - 1][j - 1] = v;
        }
    // One pass collects the three norms: the largest column sum of absolute values, the sum of
    // squares and the largest absolute value. The squares are not scaled, which suits the moderate
    // values used by the caller but not elements near the overflow limit.
    Norms r{0, 0, 0};
    for (int j = 0; j < a.n; ++j) {
        long double col = 0;
        for (int i = 0; i < rows; ++i) {
            col += std::fabs(f[i][j]);
            r.fro += f[i][j] * f[i][j];
            r.max = std::max(r.max, std::fabs(f[i][j]));
        }
        r.one = std::max(r.one, col);
    }
    r.fro = std::sqrt(r.fro);
    return r;
}

TEST(MatrixNorm, SmallExamples) {
    // The rows are 1 -2 and 3 4. Column sums of absolute values are 4 and 6, so the one-norm is 6;
    // the squares 1 + 4 + 9 + 16 add up to 30.
    const std::vector<double> g{1, -2, 3, 4};
    EXPECT_EQ(f06qgc(Zor_OneNorm, Zor_GeneralMatrix, 2, 2, g.data(), 2), 6.0);
    EXPECT_EQ(f06qgc(Zor_MaxAbsNorm, Zor_GeneralMatrix, 2, 2, g.data(), 2), 4.0);
    EXPECT_DOUBLE_EQ(f06qgc(Zor_FrobeniusNorm, Zor_GeneralMatrix, 2, 2, g.data(), 2), std::sqrt(30.0));
    // Symmetric (1 2; 2 3) held in its upper triangle; the NaN below the
    // diagonal must never be read.
    const std::vector<double> s{1, 2, kNaN, 3};
    // The stored 2 counts in both columns, giving sums 3 and 5. In the Frobenius norm it counts
    // twice as well: 1 + 4 + 4 + 9 = 18.
    EXPECT_EQ(f06qgc(Zor_OneNorm, Zor_SymUpperMatrix, 2, 2, s.data(), 2), 5.0);
    EXPECT_DOUBLE_EQ(f06qgc(Zor_FrobeniusNorm, Zor_SymUpperMatrix, 2, 2, s.data(), 2), std::sqrt(18.0));
    EXPECT_EQ(f06qgc(Zor_MaxAbsNorm, Zor_SymUpperMatrix, 2, 2, s.data(), 2), 3.0);
    const std::vector<double> sl{1, kNaN, 2, 3};
    EXPECT_EQ(f06qgc(Zor_OneNorm, Zor_SymLowerMatrix, 2, 2, sl.data(), 2), 5.0);
    EXPECT_DOUBLE_EQ(f06qgc(Zor_FrobeniusNorm, Zor_SymLowerMatrix, 2, 2, sl.data(), 2), std::sqrt(18.0));
    EXPECT_EQ(f06qgc(Zor_MaxAbsNorm, Zor_SymLowerMatrix, 2, 2, sl.data(), 2), 3.0);
}

TEST(MatrixNorm, AgainstLongDoubleOnEveryShape) {
    std::mt19937_64 gen(5);
    struct Shape {
        int m, n;
    };
    // Widths past one block of column sums, and both m < n and m > n.
    const Shape shapes[] = {{1, 1}, {3, 5}, {5, 3}, {7, 7}, {4, 150}, {150, 4}, {90, 90}};
    for (const auto &sh : shapes)
        for (int matrix = 0; matrix <= 4; ++matrix) {
            const bool sym = matrix >= 3;
            // Symmetric codes need a square matrix, so the shape's m is replaced by n: {150, 4}
            // becomes a 4 by 4 matrix.
            const int m = sym ? sh.n : sh.m;
            Mat a = random_mat(m, sh.n, sh.n + 2, gen, -3.0, 3.0);
            // Positions outside the referenced part hold NaN.
            for (int i = 1; i <= m; ++i)
                for (int j = 1; j <= a.td; ++j) {
                    bool ref = j <= sh.n;
                    if (matrix == 1 || matrix == 3) ref = ref && j >= i;
                    if (matrix == 2 || matrix == 4) ref = ref && j <= i;
                    if (!ref) a(i, j) = kNaN;
                }
            const Norms r = reference_norms(matrix, a);
            const std::string where = "matrix " + std::to_string(matrix) + " " +
                                      std::to_string(m) + "x" + std::to_string(sh.n);
            // The tolerance is relative, being multiplied by the reference norm, and allows for
            // rounding in the sums. The largest element involves no arithmetic, so it is compared
            // exactly.
            const double tol = 1e-14;
            EXPECT_NEAR(f06qgc(Zor_OneNorm, matrix, m, sh.n, a.v.data(), a.td),
                        static_cast<double>(r.one), tol * r.one) << where;
            EXPECT_NEAR(f06qgc(Zor_FrobeniusNorm, matrix, m, sh.n, a.v.data(), a.td),
                        static_cast<double>(r.fro), tol * r.fro) << where;
            EXPECT_EQ(f06qgc(Zor_MaxAbsNorm, matrix, m, sh.n, a.v.data(), a.td),
                      static_cast<double>(r.max)) << where;
        }
}

TEST(MatrixNorm, SymmetricCodesUseTheOrderN) {
    // m only decides emptiness: a 3 by 3 symmetric matrix with m = 1 or 9
    // has the same norms, and rows past n are never read.
    std::mt19937_64 gen(8);
    Mat a = random_mat(3, 3, 3, gen);
    std::vector<double> big = a.v;
    // The buffer grows to nine rows of three, with rows 4 to 9 NaN. The call with m = 9 therefore
    // stays within the storage, and a read past row n would turn the norm into NaN.
    big.resize(27, kNaN);
    for (int matrix : {3, 4})
        for (int norm : {0, 1, 2}) {
            const double want = f06qgc(norm, matrix, 3, 3, big.data(), 3);
            EXPECT_EQ(f06qgc(norm, matrix, 1, 3, big.data(), 3), want);
            EXPECT_EQ(f06qgc(norm, matrix, 9, 3, big.data(), 3), want);
            EXPECT_FALSE(std::isnan(want));
        }
}

TEST(MatrixNorm, FrobeniusDoesNotOverflow) {
    // Squaring 1e300 would overflow a double, so a plain sum of squares would give infinity. The
    // allowed error of 1e285 is only about 4e-16 of the result.
    const std::vector<double> a(6, 1e300);
    EXPECT_NEAR(f06qgc(Zor_FrobeniusNorm, Zor_GeneralMatrix, 2, 3, a.data(), 3),
                1e300 * std::sqrt(6.0), 1e285);
    const std::vector<double> h(4, 0x1p1020);
    // Four elements of 2^1020 give sqrt(4) * 2^1020 = 2^1021, which is exact.
    EXPECT_EQ(f06qgc(Zor_FrobeniusNorm, Zor_GeneralMatrix, 2, 2, h.data(), 2), 0x1p1021);
    const std::vector<double> t(9, 0x1p1021);
    // Nine elements of 2^1021 have the norm 3 * 2^1021 = 1.5 * 2^1022. A double could hold that,
    // yet the result is limited to 2^1022, the same value an infinite element gives in the next
    // test.
    EXPECT_EQ(f06qgc(Zor_FrobeniusNorm, Zor_GeneralMatrix, 3, 3, t.data(), 3), 0x1p1022);
}

// A NaN in the referenced part makes every norm NaN: a finite value (0 for a
// matrix holding only NaN) would pass invalid data off as a norm. A larger
// element stands elsewhere, so that comparisons alone would pass the NaN
// over. An infinity gives an infinite largest element and column sum, and
// flmax for the Frobenius norm.
TEST(MatrixNorm, NaNElementGivesNaN) {
    struct Case {
        int matrix, m, n, i, j;  // the NaN at (i, j)
    };
    // Each (i, j) must lie in the part its code refers to: j >= i for codes 1 and 3, j <= i for 2
    // and 4. A NaN placed elsewhere would be ignored by the routine and the expectations would
    // fail.
    const Case cases[] = {{0, 3, 3, 2, 1}, {0, 1, 1, 1, 1}, {1, 3, 4, 2, 3}, {1, 4, 2, 2, 2},
                          {2, 4, 3, 3, 1}, {2, 2, 4, 2, 2}, {3, 3, 3, 1, 2}, {3, 3, 3, 3, 3},
                          {4, 3, 3, 3, 2}, {4, 3, 3, 1, 1}};
    for (const Case &c : cases)
        for (double bad : {kNaN, kInf}) {
            Mat a(c.m, c.n, c.n + 1);
            for (int i = 1; i <= c.m; ++i)
                for (int j = 1; j <= c.n; ++j) a(i, j) = 0.5;
            a(c.i, c.j) = bad;
            // One large element away from the NaN, where the part holds it.
            if (c.i != 1 || c.j != 1) a(1, 1) = 9.0;
            const std::string where = "matrix " + std::to_string(c.matrix) + " at (" +
                                      std::to_string(c.i) + "," + std::to_string(c.j) + ")";
            const double one = f06qgc(Zor_OneNorm, c.matrix, c.m, c.n, a.v.data(), a.td);
            const double big = f06qgc(Zor_MaxAbsNorm, c.matrix, c.m, c.n, a.v.data(), a.td);
            const double fro = f06qgc(Zor_FrobeniusNorm, c.matrix, c.m, c.n, a.v.data(), a.td);
            if (std::isnan(bad)) {
                EXPECT_TRUE(std::isnan(one)) << where << " one-norm " << one;
                EXPECT_TRUE(std::isnan(big)) << where << " largest " << big;
                EXPECT_TRUE(std::isnan(fro)) << where << " Frobenius " << fro;
            } else {
                EXPECT_EQ(one, kInf) << where;
                EXPECT_EQ(big, kInf) << where;
                EXPECT_EQ(fro, 0x1p1022) << where;
            }
        }
}

TEST(MatrixNorm, ZeroForEmptyOrUnknownCodes) {
    const std::vector<double> a{1, 2, 3, 4};
    EXPECT_EQ(f06qgc(3, Zor_GeneralMatrix, 2, 2, a.data(), 2), 0.0);
    EXPECT_EQ(f06qgc(-1, Zor_GeneralMatrix, 2, 2, a.data(), 2), 0.0);
    EXPECT_EQ(f06qgc(Zor_OneNorm, 5, 2, 2, a.data(), 2), 0.0);
    EXPECT_EQ(f06qgc(Zor_OneNorm, -1, 2, 2, a.data(), 2), 0.0);
    EXPECT_EQ(f06qgc(Zor_OneNorm, Zor_GeneralMatrix, 0, 2, a.data(), 2), 0.0);
    // The order of a symmetric matrix is taken from n = 2, but m = 0 still makes it empty, so the
    // result is 0 and not the norm of the stored triangle.
    EXPECT_EQ(f06qgc(Zor_MaxAbsNorm, Zor_SymUpperMatrix, 0, 2, a.data(), 2), 0.0);
    EXPECT_EQ(f06qgc(Zor_FrobeniusNorm, Zor_GeneralMatrix, 2, 0, a.data(), 2), 0.0);
}

// ---------------------------------------------------------------- f06qkc

// P = I(1)I(2)...I(n) as an explicit matrix of order dim.
std::vector<std::vector<double>> interchange_matrix(const std::vector<int> &p, int dim) {
    // Starts from the identity and applies the exchanges in the order j = 1, 2, ..., so P
    // accumulates the product from left to right. Entries of p are row or column numbers from 1
    // and must not exceed dim.
    std::vector<std::vector<double>> P(dim, std::vector<double>(dim, 0.0));
    for (int i = 0; i < dim; ++i) P[i][i] = 1.0;
    // Right-multiplying by I(j) exchanges columns j and p_j.
    for (std::size_t j = 1; j <= p.size(); ++j)
        for (int i = 0; i < dim; ++i) std::swap(P[i][j - 1], P[i][p[j - 1] - 1]);
    return P;
}

TEST(Interchanges, AllSidesAndOrdersAgainstExplicitPermutation) {
    std::mt19937_64 gen(3);
    const int dim = 6, other = 4;
    const std::vector<int> p{3, 2, 6, 5, 6, 6};  // repeats make the order matter
    std::vector<double> pd;
    // The quarter added to each number must be dropped by the routine, so 3.25 still means row or
    // column 3. The Integer copy below feeds the variant that takes whole numbers.
    for (int v : p) pd.push_back(v + 0.25);
    std::vector<Integer> pi(p.begin(), p.end());
    const auto P = interchange_matrix(p, dim);
    for (int side : {0, 1})
        for (int trans : {0, 1}) {
            // The interchanges act on the dimension of length dim: the rows when P stands on the
            // left, the columns when it stands on the right. The remaining dimension is passed as
            // the count other.
            const int rows = side == 0 ? dim : other, cols = side == 0 ? other : dim;
            const Mat b = random_mat(rows, cols, cols + 1, gen);
            // Starting from a copy of b gives want the same markers in the spare column, so the
            // comparison of whole vectors also catches writes past column cols.
            Mat want = b;
            for (int i = 1; i <= rows; ++i)
                for (int j = 1; j <= cols; ++j) {
                    // Forms P*b or b*P straight from the definition, with the indices of P
                    // exchanged when trans is 1. Since P holds only zeros and ones, no rounding
                    // occurs and the results can be compared for equality.
                    double sum = 0.0;  // exactly one term is non-zero
                    for (int l = 1; l <= dim; ++l) {
                        double e;
                        if (side == 0)
                            e = (trans == 0 ? P[i - 1][l - 1] : P[l - 1][i - 1]) * b(l, j);
                        else
                            e = b(i, l) * (trans == 0 ? P[l - 1][j - 1] : P[j - 1][l - 1]);
                        sum += e;
                    }
                    want(i, j) = sum;
                }
            Mat got = b;
            f06qkc(side, trans, dim, pd.data(), other, got.v.data(), got.td);
            EXPECT_EQ(got.v, want.v) << "side " << side << " trans " << trans;
            Mat by_index = b;
            zor::permute_matrix_by_index(side, trans, dim, pi.data(), other, by_index.v.data(),
                                         by_index.td);
            EXPECT_EQ(by_index.v, want.v) << "side " << side << " trans " << trans;
        }
}

TEST(Interchanges, FractionalNumbersAndOwnRow) {
    std::vector<double> b{1, 2, 3, 4};  // rows (1, 2) and (3, 4)
    // 2.25 exchanges row 1 with row 2; the 2.0 in second place exchanges row 2 with itself and
    // must change nothing. The rows end up swapped exactly once.
    const std::vector<double> perm{2.25, 2.0};
    f06qkc(Zor_LeftSide, Zor_Trans, 2, perm.data(), 2, b.data(), 2);
    EXPECT_EQ(b, (std::vector<double>{3, 4, 1, 2}));
}

TEST(Interchanges, NothingForEmptyOrUnknownCodes) {
    const std::vector<double> perm{2.0, 1.0};
    struct Case {
        int side, trans, n, k;
    };
    const Case cases[] = {{0, 0, 0, 2}, {0, 0, 2, 0}, {2, 0, 2, 2}, {-1, 1, 2, 2}, {0, 2, 2, 2}, {1, -1, 2, 2}};
    for (const auto &t : cases) {
        std::vector<double> b{1, 2, 3, 4};
        f06qkc(t.side, t.trans, t.n, perm.data(), t.k, b.data(), 2);
        EXPECT_EQ(b, (std::vector<double>{1, 2, 3, 4}))
            << t.side << " " << t.trans << " " << t.n << " " << t.k;
    }
}

// ---------------------------------------------------------------- f06qxc

// The rotation sequence written as the column-by-column (left) and
// rotation-by-rotation (right) loops of its definition.
void plain_sequence(int side, int pivot, int direct, int m, int n, int k1, int k2,
                    const double *c, const double *s, Mat &a) {
    const bool fwd = direct == 0;
    std::vector<int> order;
    // Lists the rotation numbers in order of application. For k1 = 2 and k2 = 5, forward gives 2,
    // 3, 4 and backward 4, 3, 2; rotation k uses c[k - 1] and s[k - 1].
    for (int t = 0; t < k2 - k1; ++t) order.push_back(fwd ? k1 + t : k2 - 1 - t);
    if (side == 0) {
        for (int j = 1; j <= n; ++j) {
            if (pivot == 2 && fwd) {
                // r carries the element shared by successive rotations, so each row is stored
                // once, when no later rotation needs it. With c = 0, s = 1 and the column 1, 2, 3:
                // row 1 gets 2 and r becomes -1, row 2 gets 3 and r becomes 1, and row 3 gets that
                // 1.
                double r = a(k1, j);
                for (int k = k1; k <= k2 - 1; ++k) {
                    const double v = a(k + 1, j);
                    a(k, j) = c[k - 1] * r + s[k - 1] * v;
                    r = c[k - 1] * v - s[k - 1] * r;
                }
                a(k2, j) = r;
            } else if (pivot == 2) {
                // Going backward the shared element moves up, so r starts at row k2 and finished
                // values go to row k + 1. The column 1, 2, 3 with quarter turns ends as 3, -1, -2.
                double r = a(k2, j);
                for (int k = k2 - 1; k >= k1; --k) {
                    const double v = a(k, j);
                    a(k + 1, j) = c[k - 1] * r - s[k - 1] * v;
                    r = c[k - 1] * v + s[k - 1] * r;
                }
                a(k1, j) = r;
            } else if (pivot == 1) {
                // Each rotation pairs row k1 with row k + 1, so r holds row k1 throughout and is
                // stored after the last one. The order decides the result: quarter turns on 1, 2,
                // 3 give 3, -1, -2 forward but 2, -3, -1 backward.
                double r = a(k1, j);
                for (int k : order) {
                    const double v = a(k + 1, j);
                    a(k + 1, j) = c[k - 1] * v - s[k - 1] * r;
                    r = c[k - 1] * r + s[k - 1] * v;
                }
                a(k1, j) = r;
            } else {
                // Here row k2 is the fixed partner and r holds it while the rows k above it are
                // updated; it must be written back after the loop or its rotations would be lost.
                double r = a(k2, j);
                for (int k : order) {
                    const double v = a(k, j);
                    a(k, j) = c[k - 1] * v + s[k - 1] * r;
                    r = c[k - 1] * r - s[k - 1] * v;
                }
                a(k2, j) = r;
            }
        }
        return;
    }
    for (int k : order) {
        // Skipping is not the same as multiplying by 1 and 0: applied to an infinite partner, 0 *
        // inf gives NaN, and -0.0 + 0.0 gives +0.0. The left side above has no such test, and the
        // bitwise comparison depends on that difference.
        if (c[k - 1] == 1.0 && s[k - 1] == 0.0) continue;
        // The plane is (k, k + 1) for pivot 2, (k1, k + 1) for pivot 1 and (k, k2) for pivot 0.
        const int p = pivot == 1 ? k1 : k, q = pivot == 0 ? k2 : k + 1;
        for (int i = 1; i <= m; ++i) {
            // Both old values are read before either is written, since the second formula needs
            // the x that the first assignment replaces.
            const double x = a(i, p), y = a(i, q);
            a(i, p) = c[k - 1] * x + s[k - 1] * y;
            a(i, q) = c[k - 1] * y - s[k - 1] * x;
        }
    }
}

TEST(MatrixRotationSequence, QuarterTurnsOnOneColumnOrRow) {
    struct Case {
        int pivot, direct;
        std::vector<double> want;
    };
    const Case cases[] = {
        {Zor_VariablePivot, Zor_Forward, {2, 3, 1}},  {Zor_VariablePivot, Zor_Backward, {3, -1, -2}},
        {Zor_TopPivot, Zor_Forward, {3, -1, -2}},     {Zor_TopPivot, Zor_Backward, {2, -3, -1}},
        {Zor_BottomPivot, Zor_Forward, {3, -1, -2}},  {Zor_BottomPivot, Zor_Backward, {-2, 3, -1}},
    };
    // With cosine 0 and sine 1 a rotation turns the pair (x, y) into (y, -x), so the expected
    // vectors are exact signed permutations of 1, 2, 3.
    const double c[] = {0, 0}, s[] = {1, 1};
    for (const auto &t : cases) {
        std::vector<double> col{1, 2, 3};
        f06qxc(Zor_LeftSide, t.pivot, t.direct, 3, 1, 1, 3, c, s, col.data(), 1);
        EXPECT_EQ(col, t.want) << "left pivot " << t.pivot << " direct " << t.direct;
        std::vector<double> row{1, 2, 3};
        // The same expected vector serves both sides, because a rotation from the right combines
        // two columns just as one from the left combines two rows.
        f06qxc(Zor_RightSide, t.pivot, t.direct, 1, 3, 1, 3, c, s, row.data(), 3);
        EXPECT_EQ(row, t.want) << "right pivot " << t.pivot << " direct " << t.direct;
    }
}

// Cases computed by the reference LAPACK dlasr; see the script beside the
// table.
TEST(MatrixRotationSequence, AgainstLapackTable) {
    // Three rows per case: the options and sizes, the cosines then the
    // sines, the matrix then the expected result.
    const std::vector<zor::test::TableRow> rows =
        zor::test::read_reference_table("rotation_sequence_reference.txt");
    // An empty table would let the loop pass without checking anything, and a count not divisible
    // by three would make rows[r + 2] run past the end.
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.size() % 3, 0u);
    int count = 0;
    for (std::size_t r = 0; r < rows.size(); r += 3) {
        const zor::test::TableRow &head = rows[r], &rot = rows[r + 1], &vals = rows[r + 2];
        const int side = static_cast<int>(head.integer(0)), pivot = static_cast<int>(head.integer(1)),
                  direct = static_cast<int>(head.integer(2)), m = static_cast<int>(head.integer(3)),
                  n = static_cast<int>(head.integer(4)), k1 = static_cast<int>(head.integer(5)),
                  k2 = static_cast<int>(head.integer(6));
        const int nrot = k2 - k1;
        // The arrays are indexed by rotation number, not by position in the table. For k1 = 2 and
        // k2 = 5 they have four entries, of which c[1] to c[3] are filled and c[0] stays NaN, so
        // reading it would spoil the result.
        std::vector<double> c(k2 - 1, kNaN), s(k2 - 1, kNaN);  // positions before k1-1 unused
        for (int t = 0; t < nrot; ++t) c[k1 - 1 + t] = rot.real(t);
        for (int t = 0; t < nrot; ++t) s[k1 - 1 + t] = rot.real(nrot + t);
        ASSERT_EQ(vals.size(), static_cast<std::size_t>(2 * m * n)) << "line " << vals.line;
        Mat a(m, n, n + 1), want(m, n, n + 1);
        std::size_t f = 0;
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= n; ++j) a(i, j) = vals.real(f++);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= n; ++j) want(i, j) = vals.real(f++);
        f06qxc(side, pivot, direct, m, n, k1, k2, c.data(), s.data(), a.v.data(), a.td);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= n; ++j)
                EXPECT_NEAR(a(i, j), want(i, j), 4e-15 * 8)
                    << "case " << count << " (" << i << ", " << j << ")";
        for (int i = 1; i <= m; ++i) EXPECT_EQ(a(i, n + 1), kFill);
        ++count;
    }
    // The exact count makes a shortened or extended table fail here instead of quietly changing
    // the coverage; it has to be updated together with the table.
    EXPECT_EQ(count, 48);
}

TEST(MatrixRotationSequence, BitForBitWithTheDefiningLoops) {
    std::mt19937_64 gen(17);
    std::uniform_real_distribution<double> ang(-3.2, 3.2);
    struct Shape {
        int m, n, k1, k2;
    };
    // Widths around the column blocks of the left side.
    const Shape shapes[] = {{6, 5, 1, 6}, {9, 63, 2, 8}, {9, 64, 1, 9}, {12, 65, 4, 12},
                            {7, 200, 3, 5}, {40, 130, 1, 40}};
    for (const auto &sh : shapes)
        for (int side : {0, 1})
            for (int pivot : {0, 1, 2})
                for (int direct : {0, 1}) {
                    // For the right side the two sizes are exchanged, so the rotated dimension is
                    // sh.m in both cases and k2 never exceeds it.
                    const int m = side == 0 ? sh.m : sh.n, n = side == 0 ? sh.n : sh.m;
                    // Rotations run up to k2 - 1, so the last entry of each array is spare.
                    std::vector<double> c(sh.k2), s(sh.k2);
                    for (int k = 0; k < sh.k2; ++k) {
                        const double t = ang(gen);
                        c[k] = std::cos(t);
                        s[k] = std::sin(t);
                    }
                    c[sh.k1 - 1] = 1.0;  // one identity rotation, skipped on the right only
                    s[sh.k1 - 1] = 0.0;
                    Mat a = random_mat(m, n, n + 3, gen);
                    // A negative zero shows whether an identity rotation was applied or skipped,
                    // which == could not reveal: adding a product of +0.0 turns it into +0.0.
                    a(1, 1) = -0.0;
                    Mat want = a;
                    plain_sequence(side, pivot, direct, m, n, sh.k1, sh.k2, c.data(), s.data(), want);
                    f06qxc(side, pivot, direct, m, n, sh.k1, sh.k2, c.data(), s.data(), a.v.data(),
                           a.td);
                    expect_same_bits(a.v, want.v,
                                     "side " + std::to_string(side) + " pivot " +
                                         std::to_string(pivot) + " direct " +
                                         std::to_string(direct) + " " + std::to_string(m) + "x" +
                                         std::to_string(n));
                }
}

TEST(MatrixRotationSequence, IdentityRotationSkippedOnTheRightOnly) {
    // Rotation (1, 0) against an infinite element: applied, 0*inf makes a
    // NaN; skipped, the values stay.
    const double c[] = {1.0}, s[] = {0.0};
    std::vector<double> col{1.0, kInf};
    f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, 2, 1, 1, 2, c, s, col.data(), 1);
    EXPECT_TRUE(std::isnan(col[0]));
    std::vector<double> row{1.0, kInf};
    f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, 1, 2, 1, 2, c, s, row.data(), 2);
    EXPECT_EQ(row, (std::vector<double>{1.0, kInf}));
}

TEST(MatrixRotationSequence, NothingOutsideTheRanges) {
    struct Case {
        int side, pivot, direct, m, n, k1, k2;
    };
    // Each case breaks the rules in one way: an empty range k1 = k2, k1 below 1, k1 above k2, k2
    // beyond the rows (left) or columns (right), an unknown pivot, direct or side code, or a zero
    // dimension.
    const Case cases[] = {
        {0, 2, 0, 3, 3, 2, 2},  {0, 2, 0, 3, 3, 0, 2},  {0, 2, 0, 3, 3, 3, 2}, {0, 2, 0, 3, 3, 1, 4},
        {1, 2, 0, 3, 3, 1, 4},  {0, 3, 0, 3, 3, 1, 3},  {0, -1, 0, 3, 3, 1, 3}, {0, 2, 2, 3, 3, 1, 3},
        {2, 2, 0, 3, 3, 1, 3},  {0, 2, 0, 0, 3, 1, 2},  {1, 2, 0, 3, 0, 1, 2}, {0, 2, 1, 2, 3, 1, 3},
    };
    // None of the three rotations is the identity, so one applied by mistake would alter the
    // distinct values in a. Three entries also cover the range up to k2 = 4.
    const double c[] = {0.6, 0.8, 0.0}, s[] = {0.8, 0.6, 1.0};
    for (const auto &t : cases) {
        std::vector<double> a{1, 2, 3, 4, 5, 6, 7, 8, 9};
        const std::vector<double> before = a;
        f06qxc(t.side, t.pivot, t.direct, t.m, t.n, t.k1, t.k2, c, s, a.data(), 3);
        EXPECT_EQ(a, before) << t.side << " " << t.pivot << " " << t.direct << " " << t.m << " "
                             << t.n << " " << t.k1 << " " << t.k2;
    }
}

}  // namespace
