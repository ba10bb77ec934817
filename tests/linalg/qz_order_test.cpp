// The QZ stages visit elements in a different order from the plain loops
// that define them (column blocks side by side, column transformations kept
// and applied a few rows at a time): the results must be the same bits.
// The first stage is checked against the column-by-column loops kept here
// as the oracle; the reduction to Hessenberg form and the sweeps against
// themselves with their lists of kept transformations refused (no space),
// which applies each one at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "frame/alloc.h"
#include "frame/isa.h"
#include "linalg/orthogonal_checks.h"
#include "zorvane/f02.h"

namespace {

using zor::test::orth::kNaN;
using zor::test::orth::Mat;

// Same bits, except that any two NaNs count as equal: the oracle below is
// compiled here, where the compiler picks which of two NaN operands a sum
// keeps by itself. (The sign of such NaNs is held by the fingerprint.)
bool same_values(const Mat &x, const Mat &y) {
    if (x.v.size() != y.v.size()) return false;
    for (std::size_t k = 0; k < x.v.size(); ++k) {
        const double a = x.v[k], b = y.v[k];
        if (std::isnan(a) && std::isnan(b)) continue;
        if (std::memcmp(&a, &b, sizeof a) != 0) return false;
    }
    return true;
}

bool same_bits(const Mat &x, const Mat &y) {
#if defined(__clang__)
    // Built with clang the pinned operations are plain ones, so each path's
    // compiler picks which of two NaNs survives: NaNs count as one.
    return same_values(x, y);
#else
    return x.v.size() == y.v.size() &&
           std::memcmp(x.v.data(), y.v.data(), x.v.size() * sizeof(double)) == 0;
#endif
}

// The triangularisation of B by reflections and their application to A,
// column by column: the definition of the first half of f02bjw.
void triangularise_by_columns(int n, Mat &a, Mat &b) {
    auto A = [&](int i, int j) -> double & { return a(i - 1, j - 1); };
    auto B = [&](int i, int j) -> double & { return b(i - 1, j - 1); };
    for (int l = 1; l <= n - 1; ++l) {
        double s = 0.0;
        for (int i = l + 1; i <= n; ++i) s += std::fabs(B(i, l));
        if (s == 0.0) continue;
        s += std::fabs(B(l, l));
        double r = 0.0;
        for (int i = l; i <= n; ++i) {
            B(i, l) = B(i, l) / s;
            r += B(i, l) * B(i, l);
        }
        r = std::sqrt(r);
        if (B(l, l) < 0.0) r = -r;
        B(l, l) = B(l, l) + r;
        const double rho = r * B(l, l);
        for (int j = l + 1; j <= n; ++j) {
            double t = 0.0;
            for (int i = l; i <= n; ++i) t += B(i, j) * B(i, l);
            t = -t / rho;
            for (int i = l; i <= n; ++i) B(i, j) = B(i, j) + t * B(i, l);
        }
        for (int j = 1; j <= n; ++j) {
            double t = 0.0;
            for (int i = l; i <= n; ++i) t += A(i, j) * B(i, l);
            t = -t / rho;
            for (int i = l; i <= n; ++i) A(i, j) = A(i, j) + t * B(i, l);
        }
        B(l, l) = -(s * r);
        for (int i = l + 1; i <= n; ++i) B(i, l) = 0.0;
    }
}

enum class Poison { none, nans, infs, zero_column };

void poison(Mat &a, Mat &b, Poison p) {
    const int n = a.rows;
    switch (p) {
    case Poison::none: break;
    case Poison::nans:
        a(n / 2, n / 3) = kNaN;
        a(n - 1, 0) = -kNaN;
        b(n / 3, n - 1) = -kNaN;
        break;
    case Poison::infs:
        a(0, n - 1) = INFINITY;
        a(n / 2, n / 2) = -INFINITY;
        break;
    case Poison::zero_column:
        for (int i = 0; i < n; ++i) b(i, n / 2) = 0.0;
        for (int j = 0; j < n; ++j) b(n - 1, j) = 0.0;
        break;
    }
}

// Around the edges of the column blocks (64 wide) and with odd widths.
TEST(QzOrder, TriangularisationMatchesColumnByColumn) {
    for (int n : {2, 3, 5, 63, 64, 65, 66, 67, 129, 130}) {
        for (Poison p : {Poison::none, Poison::nans, Poison::infs, Poison::zero_column}) {
            std::mt19937_64 gen(static_cast<unsigned>(1000 + n));
            Mat a = zor::test::orth::random_mat(n, n, gen),
                b = zor::test::orth::random_mat(n, n, gen);
            poison(a, b, p);
            // With B triangular already the second stage (rotations) is the
            // only other work; it is made to do nothing by a triangular A
            // in Hessenberg form, so the first stage is what is compared.
            Mat a1 = a, b1 = b;
            triangularise_by_columns(n, a1, b1);
            Mat a2 = a, b2 = b, v(n, n);
            f02bjw(n, a2.data(), a2.td, b2.data(), b2.td, FALSE, v.data(), v.td);
            // f02bjw goes on to the Hessenberg form: run the oracle's result
            // through the same second stage by calling f02bjw on it (B is
            // triangular now, so its first stage leaves the pair alone
            // except for zero sub-diagonal reflections, which it skips).
            f02bjw(n, a1.data(), a1.td, b1.data(), b1.td, FALSE, v.data(), v.td);
            if (p == Poison::none || p == Poison::zero_column) {
                EXPECT_TRUE(same_bits(a1, a2)) << "n = " << n;
                EXPECT_TRUE(same_bits(b1, b2)) << "n = " << n;
            } else {
                EXPECT_TRUE(same_values(a1, a2)) << "n = " << n;
                EXPECT_TRUE(same_values(b1, b2)) << "n = " << n;
            }
        }
    }
}

constexpr zor::SimdLevel kLevels[] = {zor::SimdLevel::sse2, zor::SimdLevel::avx2,
                                      zor::SimdLevel::avx512};

// The reduction to Hessenberg form keeps V's column rotations in a list
// (emptied when full: orders from about 129 on fill it) and applies them to
// bands of V's rows laid side by side in vector lanes. Refused the space
// for the bands (the first request), it takes the rows one at a time;
// refused the list (the second), it applies each rotation at once. Same
// bits on every level, NaN signs included, with and without V.
TEST(QzOrder, KeptHessenbergRotationsMatchImmediate) {
    for (zor::SimdLevel level : kLevels) {
        zor::force_simd_level(level);
        for (int n : {3, 4, 5, 17, 64, 65, 97, 131, 140}) {
            for (Poison p : {Poison::none, Poison::nans, Poison::infs, Poison::zero_column}) {
                for (Zor_Boolean wantv : {FALSE, TRUE}) {
                    for (long refused : {1L, 2L}) {
                        std::mt19937_64 gen(static_cast<unsigned>(3000 + n));
                        Mat a = zor::test::orth::random_mat(n, n, gen),
                            b = zor::test::orth::random_mat(n, n, gen), v(n, n), v2(n, n);
                        poison(a, b, p);
                        Mat a2 = a, b2 = b;
                        f02bjw(n, a.data(), a.td, b.data(), b.td, wantv, v.data(), v.td);
                        zor::testing::fail_allocation(refused);
                        f02bjw(n, a2.data(), a2.td, b2.data(), b2.td, wantv, v2.data(), v2.td);
                        zor::testing::fail_allocation(0);
                        EXPECT_TRUE(same_bits(a, a2)) << "n = " << n << " refused " << refused;
                        EXPECT_TRUE(same_bits(b, b2)) << "n = " << n << " refused " << refused;
                        EXPECT_TRUE(same_bits(v, v2)) << "n = " << n << " refused " << refused;
                    }
                }
            }
        }
    }
    zor::release_simd_level();
}

// The sweeps keep the column transformations for the rows the bulge has
// passed until the sweep ends, and with vectors those for V and the rows
// above the window until the window moves, applying them to bands of rows
// laid side by side in vector lanes. Each request for space refused in turn
// (the bands; with vectors the list for V; the list for the passed rows)
// must give the same bits on every level, NaN signs included, with
// deflations in the middle of the pencil (a zero column of B) and the sweep
// budget spent.
TEST(QzOrder, KeptColumnTransformationsMatchImmediate) {
    for (zor::SimdLevel level : kLevels) {
        zor::force_simd_level(level);
        for (int n : {3, 7, 40, 97}) {
            for (Poison p : {Poison::none, Poison::nans, Poison::infs, Poison::zero_column}) {
                for (Zor_Boolean wantv : {FALSE, TRUE}) {
                    for (long refused : {1L, 2L, 3L}) {
                        if (refused == 3 && wantv == FALSE) continue;
                        std::mt19937_64 gen(static_cast<unsigned>(2000 + n));
                        Mat a = zor::test::orth::random_mat(n, n, gen),
                            b = zor::test::orth::random_mat(n, n, gen), v(n, n);
                        poison(a, b, p);
                        f02bjw(n, a.data(), a.td, b.data(), b.td, wantv, v.data(), v.td);
                        Mat a2 = a, b2 = b, v2 = v;
                        std::vector<Integer> iter(n), iter2(n);
                        Integer ierr = -1, ierr2 = -1;
                        f02bjx(n, a.data(), a.td, b.data(), b.td, 0.0, wantv, v.data(), v.td,
                               iter.data(), &ierr);
                        zor::testing::fail_allocation(refused);
                        f02bjx(n, a2.data(), a2.td, b2.data(), b2.td, 0.0, wantv, v2.data(),
                               v2.td, iter2.data(), &ierr2);
                        zor::testing::fail_allocation(0);
                        EXPECT_TRUE(same_bits(a, a2)) << "n = " << n << " refused " << refused;
                        EXPECT_TRUE(same_bits(b, b2)) << "n = " << n << " refused " << refused;
                        EXPECT_TRUE(same_bits(v, v2)) << "n = " << n << " refused " << refused;
                        EXPECT_EQ(iter, iter2);
                        EXPECT_EQ(ierr, ierr2);
                    }
                }
            }
        }
    }
    zor::release_simd_level();
}

}  // namespace
