// Updates of real upper triangular factors, checked against the rotations
// multiplied out in long double in the test, and against invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/isa.h"
#include "zorvane/f06.h"

namespace {

using LD = long double;
using Full = std::vector<std::vector<LD>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An n by n factor held row-major with trailing dimension n + 2; the
// strictly lower triangle and the padding hold NaN, so that reading them
// spoils the result and writing them is seen.
struct Factor {
    // Each row has two padding columns, so n = 6 gives td = 8 and 48 values. A kernel that took n
    // for the trailing dimension would read and write the wrong elements.
    int n, td;
    std::vector<double> v;
    explicit Factor(int n_) : n(n_), td(n_ + 2), v(static_cast<std::size_t>(n_) * (n_ + 2), kNaN) {}
    // Indices are one-based, as in the formulas of the tests: with n = 6, a(2, 3) is v[1 * 8 + 2]
    // = v[10]. Columns n + 1 and n + 2 are valid here and reach the padding.
    double &operator()(int i, int j) { return v[static_cast<std::size_t>(i - 1) * td + (j - 1)]; }
    double operator()(int i, int j) const { return v[static_cast<std::size_t>(i - 1) * td + (j - 1)]; }
};

// The diagonal lies between 1 and 3 and the rest between -1 and 1, so no diagonal element is near
// zero and the rotations computed from the factor are well determined.
Factor random_factor(int n, std::mt19937_64 &gen) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Factor a(n);
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) a(i, j) = u(gen) + (i == j ? 2.0 : 0.0);
    return a;
}

// Random rotations k = 1..len with positive cosines.
void random_rotations(int len, std::mt19937_64 &gen, std::vector<double> &c, std::vector<double> &s) {
    // The angles stay inside (-pi/2, pi/2), so the smallest cosine is about cos(1.5) = 0.07. The
    // round-trip test compares cosines directly and needs this fixed sign, since a rotation that
    // removes an element is unique only up to sign.
    std::uniform_real_distribution<double> ang(-1.5, 1.5);
    c.resize(len);
    s.resize(len);
    for (int k = 0; k < len; ++k) {
        const double t = ang(gen);
        c[k] = std::cos(t);
        s[k] = std::sin(t);
    }
}

// The upper triangle of a, with h(k+1, k) = sub[k-1] for k = k1..k2-1 when
// sub is given, as a full long double matrix.
Full full_of(const Factor &a, const double *sub = nullptr, int k1 = 0, int k2 = 0) {
    // The zeros below the diagonal come from this initialisation and not from a, whose lower
    // triangle is NaN and would spoil the later long double products.
    Full f(a.n, std::vector<LD>(a.n, 0.0L));
    for (int i = 1; i <= a.n; ++i)
        for (int j = i; j <= a.n; ++j) f[i - 1][j - 1] = a(i, j);
    // Element (k+1, k) is f[k][k - 1] in zero-based terms. With k1 = 2 and k2 = 5, sub[1], sub[2]
    // and sub[3] go to (3, 2), (4, 3) and (5, 4).
    if (sub)
        for (int k = k1; k < k2; ++k) f[k][k - 1] = sub[k - 1];
    return f;
}

// f := P(k)*f (rows k, k+1) or f := f*P(k)' (columns k, k+1).
void rotate_rows(Full &f, int k, LD c, LD s) {
    for (std::size_t j = 0; j < f.size(); ++j) {
        // Both old values are taken before either row is written, because each new value needs
        // both. The loop covers whole rows, so fill below the diagonal appears in f as it does in
        // the mathematics.
        const LD x = f[k - 1][j], y = f[k][j];
        f[k - 1][j] = c * x + s * y;
        f[k][j] = c * y - s * x;
    }
}
void rotate_cols(Full &f, int k, LD c, LD s) {
    for (auto &row : f) {
        // Multiplying by the transpose from the right gives the same two formulas as the row form,
        // so one pair (c, s) serves both helpers without a change of sign.
        const LD x = row[k - 1], y = row[k];
        row[k - 1] = c * x + s * y;
        row[k] = c * y - s * x;
    }
}

// Every element of f against the upper triangle of a and, below it, against
// sub (the Hessenberg sub-diagonal for k = k1..k2-1) or zero.
void expect_matches(const Full &f, const Factor &a, const double *sub, int k1, int k2, LD tol,
                    const std::string &where) {
    for (int i = 1; i <= a.n; ++i)
        for (int j = 1; j <= a.n; ++j) {
            // Positions below the diagonal are not read from a, where they hold NaN. They count as
            // zero unless sub supplies them, so f must itself have become triangular, or
            // Hessenberg within k1..k2, for the comparison to pass.
            LD got = 0.0L;
            if (j >= i) got = a(i, j);
            else if (sub && i == j + 1 && j >= k1 && j < k2) got = sub[j - 1];
            EXPECT_NEAR(static_cast<double>(got), static_cast<double>(f[i - 1][j - 1]),
                        static_cast<double>(tol))
                << where << " (" << i << ", " << j << ")";
        }
}

// The strictly lower triangle and the padding still hold NaN.
void expect_lower_untouched(const Factor &a, const std::string &where) {
    // The column loop runs to td and so takes in the padding as well as the lower triangle. A
    // number stored in either place replaces the NaN and fails.
    for (int i = 1; i <= a.n; ++i)
        for (int j = 1; j <= a.td; ++j)
            if (j < i || j > a.n) {
                EXPECT_TRUE(std::isnan(a(i, j))) << where << " (" << i << ", " << j << ")";
            }
}

// Indices are one-based and rotation k acts on the plane (k, k+1), so a range uses rotations k1 to
// k2 - 1. {7, 2, 5} uses 2, 3 and 4; {5, 4, 5} uses only 4.
struct Range {
    int n, k1, k2;
};
// Whole ranges, inner ranges with columns beyond k2, and the shortest one.
const Range kRanges[] = {{6, 1, 6}, {7, 2, 5}, {5, 4, 5}, {9, 1, 3}, {8, 3, 8}};
// The tolerance is absolute, which suits factors whose elements are of order one; larger test data
// would need it scaled.
constexpr LD kTol = 1e-14L;

std::string label(const char *what, int side, const Range &r) {
    return std::string(what) + " side " + std::to_string(side) + " n " + std::to_string(r.n) +
           " k1 " + std::to_string(r.k1) + " k2 " + std::to_string(r.k2);
}

TEST(TriangleToHessenberg, MatchesExplicitRotations) {
    std::mt19937_64 gen(21);
    for (const auto &r : kRanges)
        for (int side : {0, 1}) {
            const std::string where = label("f06qvc", side, r);
            Factor a = random_factor(r.n, gen);
            std::vector<double> c, s;
            // This makes n pairs although only k1 to k2 - 1 are applied. The surplus entries show
            // below whether the kernel wrote outside its range.
            random_rotations(r.n, gen, c, s);
            Full want = full_of(a);
            // The order keeps the result Hessenberg. On the left, rotating rows 4 and 5 before 3
            // and 4 fills only (5, 4) and then (4, 3); in the opposite order the fill at (4, 3)
            // would be carried on to (5, 3).
            if (side == 0)  // P(k1)...P(k2-1)*U: rotation k2-1 first
                for (int k = r.k2 - 1; k >= r.k1; --k) rotate_rows(want, k, c[k - 1], s[k - 1]);
            else  // U*P(k1)'...P(k2-1)': rotation k1 first
                for (int k = r.k1; k < r.k2; ++k) rotate_cols(want, k, c[k - 1], s[k - 1]);
            const std::vector<double> c_in = c, s_in = s;
            // On entry s holds the sines; on return its entries k1 to k2 - 1 hold the new
            // sub-diagonal, which is why the next call passes s as sub. The reference had to be
            // built before this call.
            f06qvc(side, r.n, r.k1, r.k2, c.data(), s.data(), a.v.data(), a.td);
            expect_matches(want, a, s.data(), r.k1, r.k2, kTol, where);
            expect_lower_untouched(a, where);
            EXPECT_EQ(c, c_in) << where;
            for (int k = 1; k <= r.n; ++k)
                if (k < r.k1 || k >= r.k2) {
                    EXPECT_EQ(s[k - 1], s_in[k - 1]) << where << " s " << k;
                }
        }
}

TEST(HessenbergToTriangle, RotationsReduceTheGivenMatrix) {
    std::mt19937_64 gen(22);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const auto &r : kRanges)
        for (int side : {0, 1}) {
            const std::string where = label("f06qrc", side, r);
            Factor a = random_factor(r.n, gen);
            // The value 5 is a marker: it cannot be a sine or cosine, so an entry outside k1..k2-1
            // that was written is noticed at the end of the loop.
            std::vector<double> s(r.n, 5.0), c(r.n, 5.0);
            for (int k = r.k1; k < r.k2; ++k) s[k - 1] = u(gen);
            // Rotation k1 comes first on the left, and on the right the earlier rotations leave
            // column k1 alone. The element is therefore still zero when its turn comes on either
            // side, and the identity can be expected exactly.
            s[r.k1 - 1] = 0.0;  // one sub-diagonal element already zero
            // The Hessenberg matrix has to be saved first, because the call replaces the
            // sub-diagonal in s by sines and the triangle in a by R.
            Full h = full_of(a, s.data(), r.k1, r.k2);
            f06qrc(side, r.n, r.k1, r.k2, c.data(), s.data(), a.v.data(), a.td);
            // R = P(k2-1)...P(k1)*H (left) or H*P(k2-1)'...P(k1)' (right).
            if (side == 0)
                for (int k = r.k1; k < r.k2; ++k) rotate_rows(h, k, c[k - 1], s[k - 1]);
            else
                for (int k = r.k2 - 1; k >= r.k1; --k) rotate_cols(h, k, c[k - 1], s[k - 1]);
            // With no sub-diagonal given, everything below the diagonal must be zero. Applying the
            // returned rotations to h thus checks the rotations and the new triangle together.
            expect_matches(h, a, nullptr, 0, 0, kTol, where);
            expect_lower_untouched(a, where);
            EXPECT_EQ(c[r.k1 - 1], 1.0) << where;  // the zero element needs no rotation
            EXPECT_EQ(s[r.k1 - 1], 0.0) << where;
            for (int k = r.k1; k < r.k2; ++k)
                EXPECT_NEAR(c[k - 1] * c[k - 1] + s[k - 1] * s[k - 1], 1.0, 1e-15) << where;
            for (int k = 1; k <= r.n; ++k)
                if (k < r.k1 || k >= r.k2) {
                    EXPECT_EQ(c[k - 1], 5.0) << where;
                    EXPECT_EQ(s[k - 1], 5.0) << where;
                }
        }
}

TEST(HessenbergToTriangle, UndoesTriangleToHessenberg) {
    std::mt19937_64 gen(23);
    for (const auto &r : kRanges)
        for (int side : {0, 1}) {
            const std::string where = label("round trip", side, r);
            const Factor u = random_factor(r.n, gen);
            std::vector<double> c, s;
            random_rotations(r.n, gen, c, s);
            Factor a = u;
            std::vector<double> c2 = c, s2 = s;
            f06qvc(side, r.n, r.k1, r.k2, c2.data(), s2.data(), a.v.data(), a.td);
            f06qrc(side, r.n, r.k1, r.k2, c2.data(), s2.data(), a.v.data(), a.td);
            for (int i = 1; i <= r.n; ++i)
                for (int j = i; j <= r.n; ++j) EXPECT_NEAR(a(i, j), u(i, j), 1e-14) << where;
            // The inverse of a rotation has the same cosine and the opposite sine, so the second
            // kernel should return the first one's rotations with s negated. Positive input
            // cosines settle the remaining choice of sign.
            for (int k = r.k1; k < r.k2; ++k) {
                EXPECT_NEAR(c2[k - 1], c[k - 1], 1e-14) << where;
                EXPECT_NEAR(s2[k - 1], -s[k - 1], 1e-14) << where;
            }
        }
}

TEST(RotationsThroughTriangle, KeepTriangleAndEqualTheProduct) {
    std::mt19937_64 gen(24);
    for (const auto &r : kRanges)
        for (int side : {0, 1}) {
            const std::string where = label("f06qtc", side, r);
            Factor a = random_factor(r.n, gen);
            std::vector<double> c, s;
            random_rotations(r.n, gen, c, s);
            // Only the right side expects an identity to pass through unchanged; on the left the
            // rotations stay random.
            if (side == 1) {  // an identity rotation stays the identity
                c[r.k1 - 1] = 1.0;
                s[r.k1 - 1] = 0.0;
            }
            Full want = full_of(a);
            // The kernel overwrites the given rotations P with the new ones Q, and the expected
            // product needs both, so P is kept here.
            const std::vector<double> c_in = c, s_in = s;
            f06qtc(side, r.n, r.k1, r.k2, c.data(), s.data(), a.v.data(), a.td);
            // Row and column rotations act on opposite sides of U and can be applied in separate
            // groups. The kernel's interleaving does not matter; only the order within each group
            // does.
            if (side == 0) {
                // P(k2-1)...P(k1)*U*Q(k1)'...Q(k2-1)'
                for (int k = r.k1; k < r.k2; ++k) rotate_rows(want, k, c_in[k - 1], s_in[k - 1]);
                for (int k = r.k1; k < r.k2; ++k) rotate_cols(want, k, c[k - 1], s[k - 1]);
            } else {
                // Q(k1)...Q(k2-1)*U*P(k2-1)'...P(k1)'
                for (int k = r.k2 - 1; k >= r.k1; --k) rotate_cols(want, k, c_in[k - 1], s_in[k - 1]);
                for (int k = r.k2 - 1; k >= r.k1; --k) rotate_rows(want, k, c[k - 1], s[k - 1]);
                EXPECT_EQ(c[r.k1 - 1], 1.0) << where;
                EXPECT_EQ(s[r.k1 - 1], 0.0) << where;
            }
            expect_matches(want, a, nullptr, 0, 0, kTol, where);
            expect_lower_untouched(a, where);
        }
}

// The rotations from the right passed through the triangle the plain way:
// each rotation down its column pair, its fill removed at once, then the
// new rotations up each column. The kernel walks rows instead and must give
// these bits.
void through_triangle_by_columns(int n, int k1, int k2, double c[], double s[], double a[], int td) {
    auto A = [&](int i, int j) -> double & { return a[static_cast<std::size_t>(i - 1) * td + (j - 1)]; };
    // Columns k and k+1 are rotated from the last pair back to the first. This loop applies each
    // new row rotation only to column k, where it removes the fill; its effect on later columns
    // waits for the second loop.
    for (int k = k2 - 1; k >= k1; --k) {
        const double ck = c[k - 1], sk = s[k - 1];
        // Skipping is not just a saving: computing 1 * x + 0 * y would turn a finite x into NaN
        // beside an infinite y, and the bits would no longer match.
        if (ck == 1.0 && sk == 0.0) continue;
        // Row k + 1 is left out because its element in column k is a zero that is stored as NaN.
        // The statements after the loop treat that row with the zero written into the formulas.
        for (int i = 1; i <= k; ++i) {
            const double x = A(i, k), y = A(i, k + 1);
            A(i, k) = ck * x + sk * y;
            A(i, k + 1) = ck * y - sk * x;
        }
        // The fill at (k+1, k) is s * A(k+1, k+1), taken before the diagonal is scaled by c. It
        // lives in t because the lower triangle of the array must not be written.
        double t = A(k + 1, k + 1) * sk;
        A(k + 1, k + 1) = A(k + 1, k + 1) * ck;
        // From here on c and s hold the new rotation that removes t against A(k, k). The old pair
        // is no longer needed, having been copied into ck and sk.
        f06bac(&A(k, k), &t, &c[k - 1], &s[k - 1]);
    }
    // Column k1 needs only rotation k1, which has already been applied to its diagonal element, so
    // the loop stops at k1 + 1.
    for (int j = n; j >= k1 + 1; --j) {
        // Column j takes rotations e - 1 down to k1. For j < k2, rotation j was already applied to
        // A(j, j) when its fill was removed; columns beyond k2 take the whole set.
        const int e = j < k2 ? j : k2;
        double r = A(e, j);
        // r carries the element that the next rotation up still changes. With k1 = 2, k2 = 5 and j
        // = 7 it starts as A(5, 7); rotations 4, 3 and 2 finish rows 5, 4 and 3, and what remains
        // in r belongs in row 2.
        for (int k = e - 1; k >= k1; --k) {
            const double up = A(k, j);
            A(k + 1, j) = c[k - 1] * r - s[k - 1] * up;
            r = c[k - 1] * up + s[k - 1] * r;
        }
        A(k1, j) = r;
    }
}

TEST(RotationsThroughTriangle, RightSideGivesTheBitsOfTheColumnPairForm) {
    std::mt19937_64 gen(23);
    const Range ranges[] = {{6, 1, 6}, {7, 2, 5}, {5, 4, 5}, {9, 1, 3}, {8, 3, 8}, {40, 1, 40}, {33, 5, 29}};
    for (const auto &r : ranges) {
        Factor a = random_factor(r.n, gen);
        std::vector<double> c, s;
        // Since k2 is at most n, the last rotation used is n - 1 and that many pairs suffice.
        random_rotations(r.n - 1, gen, c, s);
        c[r.k1 - 1] = 1.0;  // an identity rotation is skipped in both
        s[r.k1 - 1] = 0.0;
        Factor b = a;
        std::vector<double> c2 = c, s2 = s;
        f06qtc(1, r.n, r.k1, r.k2, c.data(), s.data(), a.v.data(), a.td);
        through_triangle_by_columns(r.n, r.k1, r.k2, c2.data(), s2.data(), b.v.data(), b.td);
        const std::string where = label("f06qtc", 1, r);
        // The comparison covers the whole array, so the NaNs of the lower triangle and padding
        // must also keep their bits.
        EXPECT_EQ(std::memcmp(a.v.data(), b.v.data(), a.v.size() * sizeof(double)), 0) << where;
        EXPECT_EQ(c, c2) << where;
        EXPECT_EQ(s, s2) << where;
    }
}

// Equal bit for bit where not NaN, NaN in the same places.
bool same_but_nan_signs(const std::vector<double> &x, const std::vector<double> &y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // NaNs are matched by position only, whatever their sign or payload. Other values are
        // compared as bytes, so +0 and -0 count as different, which == would miss.
        if (std::isnan(x[i]) || std::isnan(y[i])) {
            if (std::isnan(x[i]) != std::isnan(y[i])) return false;
        } else if (std::memcmp(&x[i], &y[i], sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
}

// The same on every instruction-set level, with triangles around the edges
// of the row blocks and of the column tiles (2, 4 and 8 rows), NaNs of both
// signs and infinities in the factor and in the rotations, and identity
// rotations among them.
TEST(RotationsThroughTriangle, RightSideKeepsEveryBitOnEveryLevel) {
    const double specials[] = {kNaN, -kNaN, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    const Range ranges[] = {{2, 1, 2},    {3, 1, 3},    {8, 1, 8},    {9, 1, 9},   {10, 2, 10},
                            {16, 1, 16},  {17, 1, 17},  {18, 3, 18},  {25, 9, 25}, {26, 1, 20},
                            {33, 16, 33}, {40, 1, 40},  {41, 2, 38},  {64, 1, 64}, {67, 5, 67},
                            {67, 30, 67}, {70, 60, 70}, {80, 1, 12}};
    const int top = static_cast<int>(zor::simd_level_supported());
    for (int level = 0; level <= top; ++level) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(level));
        // Seeding inside the level loop gives each instruction-set level the same factors and
        // rotations, so a failure at one level can be compared directly with the others.
        std::mt19937_64 gen(61);
        for (const auto &r : ranges)
            for (int plant = 0; plant < 3; ++plant) {
                Factor a = random_factor(r.n, gen);
                std::vector<double> c, s;
                random_rotations(r.n - 1, gen, c, s);
                // Identities fall on k1, k1 + 5, k1 + 10 and so on, which mixes skipped and
                // applied rotations within the longer ranges.
                for (int k = r.k1; k < r.k2; k += 5) {
                    c[k - 1] = 1.0;
                    s[k - 1] = 0.0;
                }
                if (plant >= 1)
                    for (int i = 1, q = 0; i <= r.n; ++i)
                        for (int j = i; j <= r.n; j += 7, ++q) a(i, j) = specials[q % 4];
                if (plant == 2) {
                    // The three special values go to the middle, last and first rotations. In a
                    // range with one rotation, such as {2, 1, 2}, all three statements hit index 0
                    // and the later write to s wins. The write at k1 also ends the identity
                    // planted there.
                    c[(r.k1 + r.k2) / 2 - 1] = -kNaN;
                    s[r.k2 - 2] = kNaN;
                    s[r.k1 - 1] = -std::numeric_limits<double>::infinity();
                }
                Factor b = a;
                std::vector<double> c2 = c, s2 = s;
                f06qtc(1, r.n, r.k1, r.k2, c.data(), s.data(), a.v.data(), a.td);
                through_triangle_by_columns(r.n, r.k1, r.k2, c2.data(), s2.data(), b.v.data(), b.td);
                const std::string where =
                    label("f06qtc", 1, r) + " level " + std::to_string(level) + " plant " + std::to_string(plant);
                if (plant == 0) {
                    EXPECT_EQ(std::memcmp(a.v.data(), b.v.data(), a.v.size() * sizeof(double)), 0) << where;
                    EXPECT_EQ(std::memcmp(c.data(), c2.data(), c.size() * sizeof(double)), 0) << where;
                    EXPECT_EQ(std::memcmp(s.data(), s2.data(), s.size() * sizeof(double)), 0) << where;
                } else {
                    // The oracle here is compiled apart, with operand orders of
                    // its own, so which NaN survives may differ; the NaN signs
                    // are held by the fingerprint against the kernel's own code.
                    EXPECT_TRUE(same_but_nan_signs(a.v, b.v)) << where;
                    EXPECT_TRUE(same_but_nan_signs(c, c2)) << where;
                    EXPECT_TRUE(same_but_nan_signs(s, s2)) << where;
                }
            }
    }
    // The checks above are EXPECT and not ASSERT, so a mismatch does not leave the function early
    // and the forced level is still released.
    zor::release_simd_level();
}

TEST(CyclicShift, RowsUpAndColumnsAcross) {
    std::mt19937_64 gen(25);
    for (const auto &r : kRanges)
        for (int side : {0, 1}) {
            const std::string where = label("f06qnc", side, r);
            Factor a = random_factor(r.n, gen);
            const Full u = full_of(a);
            Full want = u;
            // t is the destination and from the source. For k1 = 2 and k2 = 5 on the left, rows 2,
            // 3, 4, 5 come from 5, 2, 3, 4; on the right, columns 2, 3, 4, 5 come from 3, 4, 5, 2.
            for (int t = r.k1; t <= r.k2; ++t) {
                // Left: row k2 to k1, the others down; right: column k1 to
                // k2, the others left.
                const int from = side == 0 ? (t == r.k1 ? r.k2 : t - 1) : (t == r.k2 ? r.k1 : t + 1);
                for (int o = 1; o <= r.n; ++o) {
                    if (side == 0) want[t - 1][o - 1] = u[from - 1][o - 1];
                    else want[o - 1][t - 1] = u[o - 1][from - 1];
                }
            }
            std::vector<double> s(r.n, 5.0);
            f06qnc(side, r.n, r.k1, r.k2, s.data(), a.v.data(), a.td);
            // The tolerance is zero because a shift only moves values. Zeros moved into the upper
            // triangle must really be stored, and old diagonal elements that land below the
            // diagonal are expected in s.
            expect_matches(want, a, s.data(), r.k1, r.k2, 0.0L, where);
            expect_lower_untouched(a, where);
        }
}

TEST(CyclicShift, LeftThreeByThree) {
    Factor a(3);
    const double u[3][3] = {{11, 12, 13}, {0, 22, 23}, {0, 0, 33}};
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j) a(i, j) = u[i - 1][j - 1];
    double s[2] = {0, 0};
    f06qnc(Zor_LeftSide, 3, 1, 3, s, a.v.data(), a.td);
    // Row 3, (0, 0, 33), becomes row 1, including its two zeros, which were not stored in the
    // upper triangle before. The old diagonal elements 11 and 22 drop to (2, 1) and (3, 2) and so
    // appear in s.
    EXPECT_EQ(a(1, 1), 0.0);
    EXPECT_EQ(a(1, 2), 0.0);
    EXPECT_EQ(a(1, 3), 33.0);
    EXPECT_EQ(a(2, 2), 12.0);
    EXPECT_EQ(a(2, 3), 13.0);
    EXPECT_EQ(a(3, 3), 23.0);
    EXPECT_EQ(s[0], 11.0);
    EXPECT_EQ(s[1], 22.0);
    expect_lower_untouched(a, "3 by 3");
}

TEST(AppendRow, NewFactorOfTheExtendedMatrix) {
    std::mt19937_64 gen(26);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 2, 5, 12})
        for (int incx : {1, 3, -2}) {
            const std::string where = "n " + std::to_string(n) + " incx " + std::to_string(incx);
            Factor a = random_factor(n, gen);
            const Factor r0 = a;
            const double alpha = -1.75;
            const std::size_t step = static_cast<std::size_t>(std::abs(incx));
            // For n = 5 and incx = -2 the buffer has 9 places and x points at the last: element 0
            // sits at index 8 and element 4 at index 0. The gaps hold NaN.
            std::vector<double> xbuf((n - 1) * step + 1, kNaN);
            // Origin rule: element j at offset (j-1)*incx from the pointer.
            double *x = incx > 0 ? xbuf.data() : xbuf.data() + (n - 1) * step;
            std::vector<double> x0(n);
            for (int j = 0; j < n; ++j) x[static_cast<std::ptrdiff_t>(j) * incx] = x0[j] = u(gen);
            // For n = 1 the random value is kept, as a zero would leave nothing to rotate. x0
            // stays as the reference because the call overwrites x.
            x0[0] = n > 1 ? 0.0 : x0[0];  // a zero makes an identity rotation
            x[0] = x0[0];
            std::vector<double> c(n, 5.0), s(n, 5.0);
            f06qqc(n, alpha, x, incx, a.v.data(), a.td, c.data(), s.data());
            // R_new' R_new = R' R + alpha^2 x x'.
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    LD lhs = 0.0L, rhs = static_cast<LD>(alpha) * alpha * x0[i - 1] * x0[j - 1];
                    // Both factors are upper triangular, so the sum ends at min(i, j); going
                    // further would read NaN. Comparing the products R'R makes the check
                    // independent of the signs chosen for the rows of R.
                    for (int k = 1; k <= std::min(i, j); ++k) {
                        lhs += static_cast<LD>(a(k, i)) * a(k, j);
                        rhs += static_cast<LD>(r0(k, i)) * r0(k, j);
                    }
                    EXPECT_NEAR(static_cast<double>(lhs), static_cast<double>(rhs), 1e-13)
                        << where << " (" << i << ", " << j << ")";
                }
            expect_lower_untouched(a, where);
            for (int j = 0; j < n; ++j) {
                EXPECT_NEAR(c[j] * c[j] + s[j] * s[j], 1.0, 1e-15) << where;
                // x receives the tangents s/c (finite: they scale the tolerance).
                EXPECT_TRUE(std::isfinite(s[j] / c[j])) << where;
                EXPECT_NEAR(x[static_cast<std::ptrdiff_t>(j) * incx], s[j] / c[j],
                            1e-15 * (1 + std::fabs(s[j] / c[j]))) << where;
            }
            for (std::size_t p = 0; p < xbuf.size(); ++p)
                if (p % step != 0) {
                    EXPECT_TRUE(std::isnan(xbuf[p])) << where;
                }
        }
}

TEST(AppendRow, ThreeFourFive) {
    double a = 3.0, x = 4.0, c = 0.0, s = 0.0;
    // The appended 4 is rotated into 3: the new diagonal is sqrt(9 + 16) = 5, so c = 3/5 and s =
    // 4/5, and x returns the tangent 4/3.
    f06qqc(1, 1.0, &x, 1, &a, 1, &c, &s);
    EXPECT_DOUBLE_EQ(a, 5.0);
    EXPECT_DOUBLE_EQ(c, 0.6);
    EXPECT_DOUBLE_EQ(s, 0.8);
    EXPECT_DOUBLE_EQ(x, 4.0 / 3.0);
}

TEST(AppendRow, NothingForZeroAlphaOrEmpty) {
    for (const auto &[n, alpha] : {std::pair{2, 0.0}, std::pair{2, -0.0}, std::pair{0, 1.0}}) {
        std::vector<double> a{1, 2, kNaN, 3}, x{4, 5}, c{7, 7}, s{7, 7};
        f06qqc(n, alpha, x.data(), 1, a.data(), 2, c.data(), s.data());
        EXPECT_EQ(a[0], 1.0);
        EXPECT_EQ(a[1], 2.0);
        EXPECT_EQ(a[3], 3.0);
        EXPECT_EQ(x, (std::vector<double>{4, 5}));
        EXPECT_EQ(c, (std::vector<double>{7, 7}));
        EXPECT_EQ(s, (std::vector<double>{7, 7}));
    }
}

TEST(FactorUpdates, NothingOutsideTheRange) {
    struct Case {
        int side, n, k1, k2;
    };
    // In order: k1 below 1, an empty range, k1 above k2, k2 above n, two values of side that are
    // neither 0 nor 1, and n = 0. Each must leave the arrays as they were.
    const Case cases[] = {{0, 3, 0, 2}, {0, 3, 2, 2}, {1, 3, 3, 2}, {0, 3, 1, 4}, {2, 3, 1, 3}, {-1, 3, 1, 3}, {1, 0, 1, 2}};
    for (const auto &t : cases) {
        const std::vector<double> a0{1, 2, 3, kNaN, 4, 5, kNaN, kNaN, 6};
        // None of these pairs is an identity, so a rotation applied by mistake would change the
        // factor.
        const std::vector<double> c0{0.6, 0.8, 0.0}, s0{0.8, 0.6, 1.0};
        const auto run = [&](const char *name, auto call) {
            std::vector<double> a = a0, c = c0, s = s0;
            call(c.data(), s.data(), a.data());
            // NaN does not equal itself, so the elements of a need the second condition; c and s
            // hold no NaN and can be compared as whole vectors.
            for (std::size_t p = 0; p < a.size(); ++p)
                EXPECT_TRUE(a[p] == a0[p] || (std::isnan(a[p]) && std::isnan(a0[p])))
                    << name << " side " << t.side << " n " << t.n << " k1 " << t.k1 << " k2 " << t.k2;
            EXPECT_EQ(c, c0) << name;
            EXPECT_EQ(s, s0) << name;
        };
        run("f06qvc", [&](double *c, double *s, double *a) { f06qvc(t.side, t.n, t.k1, t.k2, c, s, a, 3); });
        run("f06qrc", [&](double *c, double *s, double *a) { f06qrc(t.side, t.n, t.k1, t.k2, c, s, a, 3); });
        run("f06qtc", [&](double *c, double *s, double *a) { f06qtc(t.side, t.n, t.k1, t.k2, c, s, a, 3); });
        run("f06qnc", [&](double *, double *s, double *a) { f06qnc(t.side, t.n, t.k1, t.k2, s, a, 3); });
    }
}

}  // namespace
