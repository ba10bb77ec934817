// Real rank-one and rank-two updates: values, storage forms, strides, the
// zero-multiplier skips and the triangle (and padding) left untouched.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "level2_support.h"
#include "zorvane/f06.h"

using l2test::extract;
using l2test::kNaN;
using l2test::place;
using l2test::random_vector;
using l2test::same_bits;

namespace {

// Within one rounding of each of the (at most two) updates.
void expect_update(double got, long double want, long double magnitude, const char *what) {
    const long double tol = 4.0L * std::numeric_limits<double>::epsilon() * magnitude;
    EXPECT_LE(std::fabs(got - want), tol) << what << ": " << got << " vs " << static_cast<double>(want);
}

}  // namespace

TEST(F06pmc, GeneralUpdateWithStridesAndPadding) {
    std::mt19937_64 gen(31);
    for (int m : {1, 4, 7})
        for (int n : {1, 2, 6})
            for (int inc : {1, -1, 2, -3}) {
                const int tda = n + 1;
                auto a = random_vector(static_cast<std::size_t>(m) * tda, gen);
                for (int i = 0; i < m; ++i) a[i * tda + n] = kNaN;  // padding: never touched
                const auto xs = random_vector(m, gen, 0.3), ys = random_vector(n, gen);
                const auto x = place(xs, inc, kNaN), y = place(ys, -inc, kNaN);
                auto got = a;
                f06pmc(m, n, -1.5, x.data(), inc, y.data(), -inc, got.data(), tda);
                for (int i = 0; i < m; ++i) {
                    EXPECT_TRUE(std::isnan(got[i * tda + n]));
                    for (int j = 0; j < n; ++j) {
                        const long double t = -1.5L * xs[i] * ys[j];
                        expect_update(got[i * tda + j], a[i * tda + j] + t,
                                      std::fabs(a[i * tda + j]) + std::fabs(t), "f06pmc");
                    }
                }
            }
}

// Zero multipliers skip their row unread, and alpha = 0 reads nothing.
TEST(RankUpdates, ZeroMultipliersAndAlphaZero) {
    {  // f06pmc: x_0 = 0 leaves the NaN row as it is.
        std::vector<double> a = {kNaN, kNaN, 1.0, 2.0};
        const double x[] = {0.0, 1.0}, y[] = {3.0, 4.0};
        f06pmc(2, 2, 2.0, x, 1, y, 1, a.data(), 2);
        EXPECT_TRUE(same_bits(a, {kNaN, kNaN, 7.0, 10.0}));
    }
    {  // alpha = 0: no vector is read (null here), A with NaN unchanged.
        std::vector<double> a = {kNaN, 1.0, 2.0, 3.0};
        const auto before = a;
        f06pmc(2, 2, 0.0, nullptr, 1, nullptr, 1, a.data(), 2);
        f06ppc(0, 2, 0.0, nullptr, 1, a.data(), 2);
        f06pqc(1, 2, 0.0, nullptr, 1, a.data());
        f06pqf(0, 2, 0.0, nullptr, 1, a.data());
        f06prc(1, 2, 0.0, nullptr, 1, nullptr, 1, a.data(), 2);
        f06psc(0, 2, 0.0, nullptr, 1, nullptr, 1, a.data());
        EXPECT_TRUE(same_bits(a, before));
    }
    {  // f06ppc upper: x_0 = 0 skips row 0 (NaN stays); row 1 updated.
        std::vector<double> a = {kNaN, kNaN, 5.0, 1.0};
        const double x[] = {0.0, 2.0};
        f06ppc(0, 2, 1.0, x, 1, a.data(), 2);
        EXPECT_TRUE(same_bits(a, {kNaN, kNaN, 5.0, 5.0}));  // A(1,0) is the other triangle
    }
    {  // Rank two: row i is skipped only when x_i and y_i are both 0.
        // Lower, tda 2: A(0,0) NaN, A(0,1) of the other triangle, A(1,0), A(1,1).
        std::vector<double> a = {kNaN, 9.0, 1.0, 1.0};
        const double x[] = {0.0, 0.0}, y[] = {0.0, 3.0};
        f06prc(1, 2, 1.0, x, 1, y, 1, a.data(), 2);
        // Row 0 skipped (NaN stays); row 1 updated with t1 = 3, t2 = 0.
        EXPECT_TRUE(same_bits(a, {kNaN, 9.0, 1.0, 1.0}));
        std::vector<double> ap = {kNaN, 1.0, 1.0};  // the same triangle packed by rows
        f06psc(1, 2, 1.0, x, 1, y, 1, ap.data());
        EXPECT_TRUE(same_bits(ap, {kNaN, 1.0, 1.0}));
        // With x_1 = 1: t2 = 1, A(1,1) = (1 + x_1*3) + y_1*1 = 7.
        const double x1[] = {0.0, 1.0};
        f06prc(1, 2, 1.0, x1, 1, y, 1, a.data(), 2);
        EXPECT_TRUE(same_bits(a, {kNaN, 9.0, 1.0, 7.0}));
    }
}

// The symmetric updates touch only the named triangle; full and packed forms
// agree bit for bit, and the column-ordered twin of one triangle is the
// row-wise kernel of the other.
TEST(RankUpdates, SymmetricFormsAgreeAndOtherTriangleSurvives) {
    std::mt19937_64 gen(37);
    for (int n : {1, 3, 6})
        for (int uplo : {0, 1})
            for (int inc : {1, -2}) {
                const int tda = n + 1;
                auto full = random_vector(static_cast<std::size_t>(n) * tda, gen);
                std::vector<double> packed;
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n + 1; ++j) {
                        const bool stored = j < n && (uplo == 0 ? j >= i : j <= i);
                        if (stored) packed.push_back(full[i * tda + j]);
                        else full[i * tda + j] = kNaN;  // other triangle and padding
                    }
                const auto xs = random_vector(n, gen, 0.3), ys = random_vector(n, gen, 0.3);
                const auto x = place(xs, inc, kNaN), y = place(ys, -inc, kNaN);

                auto f1 = full, p1 = packed, c1 = packed;
                f06ppc(uplo, n, 0.5, x.data(), inc, f1.data(), tda);
                f06pqc(uplo, n, 0.5, x.data(), inc, p1.data());
                f06pqf(1 - uplo, n, 0.5, x.data(), inc, c1.data());
                auto f2 = full, p2 = packed;
                f06prc(uplo, n, 0.5, x.data(), inc, y.data(), -inc, f2.data(), tda);
                f06psc(uplo, n, 0.5, x.data(), inc, y.data(), -inc, p2.data());

                std::vector<double> from_full1, from_full2;
                for (int i = 0, p = 0; i < n; ++i)
                    for (int j = 0; j < n + 1; ++j) {
                        const bool stored = j < n && (uplo == 0 ? j >= i : j <= i);
                        if (!stored) {
                            EXPECT_TRUE(std::isnan(f1[i * tda + j]) && std::isnan(f2[i * tda + j]));
                            continue;
                        }
                        from_full1.push_back(f1[i * tda + j]);
                        from_full2.push_back(f2[i * tda + j]);
                        const long double t1 = 0.5L * xs[i] * xs[j];
                        const long double t2 = 0.5L * xs[i] * ys[j] + 0.5L * ys[i] * xs[j];
                        const double a0 = packed[p++];
                        expect_update(f1[i * tda + j], a0 + t1, std::fabs(a0) + std::fabs(t1), "rank one");
                        expect_update(f2[i * tda + j], a0 + t2,
                                      std::fabs(a0) + std::fabs(0.5L * xs[i] * ys[j]) +
                                          std::fabs(0.5L * ys[i] * xs[j]),
                                      "rank two");
                    }
                EXPECT_TRUE(same_bits(from_full1, p1));
                EXPECT_TRUE(same_bits(p1, c1));
                EXPECT_TRUE(same_bits(from_full2, p2));
            }
}

// incx = -1 with n = 3: x_0 is x[2], so A(0,0) becomes A(0,0) + x[2]*(alpha*x[2]).
TEST(RankUpdates, NegativeIncrementAddressesFromTheEnd) {
    std::vector<double> a(9, 1.0);
    const double x[] = {5.0, 7.0, 2.0};
    f06ppc(0, 3, 3.0, x, -1, a.data(), 3);
    EXPECT_EQ(a[0], 1.0 + 2.0 * (3.0 * 2.0));
    EXPECT_EQ(a[1], 1.0 + 7.0 * (3.0 * 2.0));
    EXPECT_EQ(a[8], 1.0 + 5.0 * (3.0 * 5.0));
    EXPECT_EQ(a[3], 1.0);  // lower triangle untouched
}
