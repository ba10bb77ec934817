// Guarded kernels, Householder QR and the bidiagonal reduction by rotations
// kept as tangents, of the least-squares family: exact values of small
// cases, identities (A = Q (R over 0), Q B P^T = R, orthogonality), |R|
// against LAPACK's factor, argument checks and allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f04.h"

namespace {

using zor::test::AllocationFailure;
using zor::test::Recorder;
using zor::test::orth::kEps;
using zor::test::orth::kNaN;
using zor::test::orth::Mat;

// The smallest normal double, 2^-1022. The tests pass it wherever a routine takes its underflow
// threshold, so results below it are subnormal and may lose digits.
const double kSfmin = std::ldexp(1.0, -1022);
// Exactly 2^1022, about 4.49e307: the reciprocal of a power of two has no rounding, so capped
// results can be compared with EXPECT_EQ. It lies below the largest double, about 1.8e308, so a
// finite value such as 1e308 already counts as too big.
const double kBig = 1.0 / kSfmin;
// The bound at which a tangent counts as small. With |t| below it, sqrt(1 + t * t) differs from 1
// by less than half of kEps, so the cosine can be taken as 1 and the sine as t.
const double kRteps = std::sqrt(kEps);

// ---- norms ----

TEST(LsqNorms, ScaledSumOfSquaresAndItsCap) {
    const std::vector<double> zeros(4, 0.0), v34{3.0, 4.0}, fours{3.0, 3.0, 3.0, 3.0};
    EXPECT_EQ(f04jgv(0, nullptr, 0.0, kBig), 0.0);
    EXPECT_EQ(f04jgv(-2, nullptr, 0.0, kBig), 0.0);
    EXPECT_EQ(f04jgv(4, zeros.data(), 0.0, kBig), 0.0);
    // Scaled by the larger element, the sum is 1 + 9/16 = 1.5625, whose root 1.25 is exact, so 4 *
    // 1.25 gives exactly 5 and no tolerance is needed.
    EXPECT_EQ(f04jgv(2, v34.data(), 0.0, kBig), 5.0);
    EXPECT_EQ(f04jgw(2, v34.data()), 5.0);
    // The cap compares scale * sumsq with big: (3, 3, 3, 3) has scale 3 and
    // sumsq 4, so big = 10 is returned although the norm is 6.
    EXPECT_EQ(f04jgv(4, fours.data(), 0.0, 10.0), 10.0);
    // Here scale * sumsq = 3 * 4 = 12 stays under the cap of 12.5, so the true norm 3 * sqrt(4) =
    // 6 is returned.
    EXPECT_EQ(f04jgv(4, fours.data(), 0.0, 12.5), 6.0);
    // tiny has no effect.
    EXPECT_EQ(f04jgv(4, fours.data(), 1e300, 12.5), 6.0);
    // Each element alone is above kBig, so the cap applies even though f04jgw takes no big
    // argument: it uses the same limit as the calls above.
    const std::vector<double> huge{1e308, -1e308};
    EXPECT_EQ(f04jgw(2, huge.data()), kBig);
    // The squares, near 1e-600, would underflow to zero, so a plain sum would give 0. Divided by a
    // common scale they add up to 1 + 9 + 16 = 26, and sqrt(26) is about 5.1, the factor in the
    // tolerance.
    const std::vector<double> small{1e-300, 3e-300, -4e-300, 0.0};
    EXPECT_NEAR(f04jgw(4, small.data()), std::sqrt(26.0) * 1e-300, 4 * kEps * 5.1e-300);
    // The order changes the result at working accuracy only.
    std::vector<double> r(9);
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double &x : r) x = u(gen);
    // The reference is a plain sum of squares in long double. The values lie in [-1, 1), so it
    // needs no scaling.
    long double exact = 0.0L;
    for (double x : r) exact += static_cast<long double>(x) * x;
    const double a = f04jgw(9, r.data());
    std::vector<double> rev(r.rbegin(), r.rend());
    const double norm = static_cast<double>(std::sqrt(exact));
    EXPECT_NEAR(a, norm, 4 * kEps * norm);
    EXPECT_NEAR(f04jgw(9, rev.data()), a, 4 * kEps * norm);
}

// ---- guarded quotients and updates ----

TEST(LsqGuards, QuotientAndQuotientTest) {
    struct Q {
        double a, b, want;
    };
    // The quotient is b / a: (4, 2) gives 0.5. A zero or overflowing case gives big with the sign
    // of b alone, so (-1e-9, 1e300) gives +kBig. The two small cases differ by divisor: 1e-310 / 2
    // is flushed to 0, while 1e-308 / 0.5 comes back as 2e-308 although that is also below kSfmin.
    const Q quotients[] = {
        {0.0, 0.0, 0.0},         {0.0, -1.0, -kBig},      {0.0, 2.0, kBig},
        {-1e-9, 1e300, kBig},    {1e-9, -1e300, -kBig},   {4.0, 2.0, 0.5},
        {2.0, 1e-310, 0.0},      {-3.0, 0.0, 0.0},        {1e-300, 1e-300, 1.0},
        {0.5, 1e-308, 2e-308},
    };
    for (const Q &q : quotients)
        EXPECT_EQ(f01lzz(q.a, q.b, kSfmin, kBig), q.want) << q.a << " " << q.b;
    // A negative big still gives the sign of b.
    EXPECT_EQ(f01lzz(0.0, 3.0, kSfmin, -kBig), kBig);

    struct T {
        double a, b;
        Integer want;
    };
    // The quotient tested is a / b, the other way round from f01lzz, and 1 means it must not be
    // formed. The limit is 1 / kSfmin, not the largest double: 1e8 / 1e-300 = 1e308 is finite yet
    // flagged, while 1 / 1e-300 = 1e300 passes. A zero b is flagged even when a is zero.
    const T tests[] = {
        {1.0, 0.0, 1}, {1e300, 2.0, 0}, {1.0, 1e-300, 0}, {1e8, 1e-300, 1},
        {0.0, 0.0, 1}, {-1e9, 1e-300, 1}, {1e300, 1.0, 0},
    };
    for (const T &t : tests) EXPECT_EQ(f04jgx(t.a, t.b, kSfmin), t.want) << t.a << " " << t.b;
}

TEST(LsqGuards, UpdateAndInnerProduct) {
    std::vector<double> y{1.0, 2.0, 3.0};
    const std::vector<double> x{1.0, 1e-310, 2.0};
    // A zero alpha must return before x is read; multiplying would turn y into NaN, since 0 * NaN
    // is NaN. The temporary vector lives until the end of the full expression, so its pointer
    // stays valid through the call.
    f01qaw(3, y.data(), 0.0, std::vector<double>{kNaN, kNaN, kNaN}.data(), 1);
    EXPECT_EQ(y, (std::vector<double>{1.0, 2.0, 3.0}));
    // The update is y - alpha * x: 1 - 2 * 1 = -1 and 3 - 2 * 2 = -1.
    f01qaw(3, y.data(), 2.0, x.data(), 1);  // |alpha| >= 1: no guard
    EXPECT_EQ(y, (std::vector<double>{-1.0, 2.0, -1.0}));
    // Guarded with |alpha| < 1: |x[1]| < sfmin/0.5 is skipped.
    std::vector<double> g{0.0, 1.0, 0.0};
    f01qaw(3, g.data(), 0.5, std::vector<double>{1.0, 3e-308, 4.0}.data(), 1);
    EXPECT_EQ(g, (std::vector<double>{-0.5, 1.0, -2.0}));
    std::vector<double> ng{0.0, 1.0};
    f01qaw(2, ng.data(), 0.5, std::vector<double>{1.0, 3e-308}.data(), 0);
    EXPECT_EQ(ng[1], 1.0 - 1.5e-308);

    const std::vector<double> a{1.0, 2.0, 0.5}, b{3.0, -1.0, 1e-308};
    // The fourth argument picks the sign: 1 adds the products 3, -2 and 0.5e-308 to the start
    // value 10, and 0 subtracts them.
    EXPECT_EQ(f01qax(0, 3, 10.0, 1, a.data(), b.data(), 0), 10.0 + 3.0 - 2.0 + 0.5e-308);
    EXPECT_EQ(f01qax(0, 3, 10.0, 0, a.data(), b.data(), 0), 10.0 - 3.0 + 2.0 - 0.5e-308);
    // With the guard the product 0.5 * 1e-308 (below sfmin) is skipped.
    const double guarded = f01qax(0, 3, 0.0, 1, a.data(), b.data(), 1);
    EXPECT_EQ(guarded, 1.0);
    // With nothing to sum, the start value comes back whatever the sign flag or guard, and neither
    // pointer is read, so both may be null.
    EXPECT_EQ(f01qax(0, 0, 7.0, 1, nullptr, nullptr, 1), 7.0);
    EXPECT_EQ(f01qax(5, -1, 7.0, 0, nullptr, nullptr, 0), 7.0);
}

// ---- the reflector ----

TEST(LsqReflector, ExactCases) {
    std::vector<double> x{3.0, 4.0};
    double zeta = kNaN;
    // The norm is 5, so x[0] becomes -5, with the sign opposite to its old one to avoid
    // cancellation. The rest is divided by the norm, 4 / 5 = 0.8, and zeta = 1 + 3 / 5 = 1.6. With
    // u = (zeta, z) the reflection is I - u u^T / zeta, which sends (3, 4) to (-5, 0).
    f01qay(2, x.data(), FALSE, &zeta, kSfmin, std::sqrt(kSfmin), kBig);
    EXPECT_EQ(x, (std::vector<double>{-5.0, 0.8}));
    EXPECT_EQ(zeta, 1.6);
    x = {-3.0, 4.0};
    // For a negative x[0] the new head is positive and the tail changes sign as well, -4 / 5,
    // while zeta still uses |x[0]| and stays 1.6.
    f01qay(2, x.data(), FALSE, &zeta, kSfmin, std::sqrt(kSfmin), kBig);
    EXPECT_EQ(x, (std::vector<double>{5.0, -0.8}));
    EXPECT_EQ(zeta, 1.6);
    // All zero: unchanged, zeta = 2 (a sign flip).
    x = {0.0, 0.0, 0.0};
    f01qay(3, x.data(), FALSE, &zeta, kSfmin, std::sqrt(kSfmin), kBig);
    EXPECT_EQ(x, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(zeta, 2.0);
    // Length one: nothing, zeta unwritten.
    x = {-7.0};
    zeta = kNaN;
    f01qay(1, x.data(), FALSE, &zeta, kSfmin, std::sqrt(kSfmin), kBig);
    EXPECT_EQ(x[0], -7.0);
    EXPECT_TRUE(std::isnan(zeta));
    // Norm given: the routine trusts it.
    x = {3.0, 4.0};
    // With TRUE, zeta is an input too: it brings the norm in and carries the reflector's zeta out.
    // The value 10 is deliberately not the true norm 5, so the results 4 / 10 = 0.4 and 1 + 3 / 10
    // = 1.3 show that it was used.
    zeta = 10.0;
    f01qay(2, x.data(), TRUE, &zeta, kSfmin, std::sqrt(kSfmin), kBig);
    EXPECT_EQ(x, (std::vector<double>{-10.0, 0.4}));
    EXPECT_EQ(zeta, 1.3);
    // x[0] = 0 counts as positive; an element whose quotient would fall
    // below nrm * cut is flushed to 0.
    x = {0.0, 2.0, 1e-3};
    // The norm is just over 2, so the quotient for 1e-3 is about 5e-4, below the threshold 1e-2,
    // and is stored as 0. The element still counts in the norm, hence 4 + 1e-6 under the root. A
    // zero head gives zeta = 1 + 0 = 1.
    f01qay(3, x.data(), FALSE, &zeta, 1e-2, 0.0, kBig);
    EXPECT_EQ(x[0], -std::sqrt(4.000001));
    EXPECT_EQ(x[2], 0.0);
    EXPECT_EQ(zeta, 1.0);
}

TEST(LsqReflector, ApplyIsAnInvolutionAndMapsItsVector) {
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {2, 3, 7}) {
        std::vector<double> v(n), b(n);
        for (double &x : v) x = u(gen);
        for (double &x : b) x = u(gen);
        std::vector<double> z = v;
        double zeta;
        f01qay(n, z.data(), FALSE, &zeta, kSfmin, std::sqrt(kSfmin), kBig);
        // zeta is 1 + |x[0]| / norm, and that ratio lies between 0 and 1.
        EXPECT_GE(zeta, 1.0);
        EXPECT_LE(zeta, 2.0);
        std::vector<double> pv = v;
        // Applied to the vector it was made from, the reflector must give (z[0], 0, ..., 0),
        // because z[0] already holds the new leading element.
        f01qaz(n, z.data(), zeta, pv.data());
        EXPECT_NEAR(pv[0], z[0], 8 * kEps);
        for (int i = 1; i < n; ++i) EXPECT_NEAR(pv[i], 0.0, 8 * kEps);
        std::vector<double> pb = b;
        // A reflection is its own inverse, so applying it twice must bring b back up to rounding.
        f01qaz(n, z.data(), zeta, pb.data());
        f01qaz(n, z.data(), zeta, pb.data());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(pb[i], b[i], 8 * kEps);
    }
    // n < 2: nothing (no element read for n = 0).
    std::vector<double> one{5.0};
    f01qaz(1, nullptr, 2.0, one.data());
    EXPECT_EQ(one[0], 5.0);
    f01qaz(0, nullptr, 2.0, nullptr);
    // The zero reflector flips the first component's sign.
    std::vector<double> zz{0.0, 0.0}, bb{3.0, 4.0};
    f01qaz(2, zz.data(), 2.0, bb.data());
    EXPECT_EQ(bb, (std::vector<double>{-3.0, 4.0}));
}

// ---- the QR factorisation ----

// Q^T applied to column j of a, by f02waz with the factorisation.
std::vector<double> qt_column(const Mat &fact, const std::vector<double> &zeta, const Mat &a,
                              int j) {
    // The output starts as NaN, so an element f02waz fails to write makes the caller's comparison
    // fail.
    std::vector<double> col(a.rows), out(a.rows, kNaN);
    for (int i = 0; i < a.rows; ++i) col[i] = a(i, j);
    // An impossible value, to show that f02waz leaves its indicator alone on success. Callers have
    // to set it to 0 beforehand if they want to test it afterwards.
    Integer ifail = -99;
    f02waz(a.rows, a.cols, fact.v.data(), fact.td, zeta.data(), col.data(), out.data(), &ifail);
    EXPECT_EQ(ifail, -99);
    return out;
}

TEST(LsqQr, QtTimesAIsROverZero) {
    std::mt19937_64 gen(5);
    for (auto [m, n] : {std::pair{1, 1}, {2, 2}, {5, 5}, {9, 4}, {40, 12}, {6, 1}}) {
        Mat a = zor::test::orth::random_mat(m, n, gen);
        a(m - 1, 0) = 0.0;
        Mat c(m, n, 3);
        // One entry more than n, all NaN: what the factorisation leaves unwritten can be told from
        // what it sets, including the entry just past the end.
        std::vector<double> zeta(n + 1, kNaN);
        Recorder rec;
        f01qac(m, n, a.v.data(), a.td, c.data(), c.td, zeta.data(), rec.fail());
        EXPECT_TRUE(rec.calls().empty()) << "success is not reported";
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_TRUE(c.padding_intact());
        // The last row has nothing below it to clear, so a square matrix needs one reflector fewer
        // than its columns. For 5 x 5, zeta[0..3] are set and zeta[4] stays NaN; for 9 x 4 all
        // four are set.
        const int p = std::min(m - 1, n);
        for (int k = 0; k < p; ++k) {
            EXPECT_GE(zeta[k], 1.0);
            EXPECT_LE(zeta[k], 2.0);
        }
        for (int k = p; k <= n; ++k) EXPECT_TRUE(std::isnan(zeta[k])) << "zeta " << k;
        if (m == 1) {
            EXPECT_EQ(c(0, 0), a(0, 0));
            continue;
        }
        const double scale = zor::test::orth::max_abs(a);
        for (int j = 0; j < n; ++j) {
            const std::vector<double> q = qt_column(c, zeta, a, j);
            for (int i = 0; i < m; ++i) {
                // Below its diagonal c holds the reflectors' tails rather than zeros, so only i <=
                // j is compared with c, and the rest of Q^T A must vanish.
                const double want = i <= j ? c(i, j) : 0.0;
                EXPECT_NEAR(q[i], want, 10 * m * kEps * scale) << m << "x" << n << " " << i << j;
            }
        }
    }
}

TEST(LsqQr, InPlaceAndZeroColumn) {
    Mat a(4, 3);
    const double vals[] = {1, 0, 2, -2, 0, 1, 2, 0, 0, 1, 0, 3};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) a(i, j) = vals[i * 3 + j];
    Mat sep(4, 3);
    std::vector<double> z1(3), z2(3);
    f01qac(4, 3, a.v.data(), a.td, sep.data(), sep.td, z1.data(), nullptr);
    Mat inplace = a;
    // Input and output share storage here. The result must match the separate call bit for bit, so
    // f01qac may not read an element of a after overwriting it through c.
    f01qac(4, 3, inplace.data(), inplace.td, inplace.data(), inplace.td, z2.data(), nullptr);
    EXPECT_EQ(z1, z2);
    EXPECT_TRUE(zor::test::orth::same_bits(sep.v, inplace.v));
    // Column 0 is (1, -2, 2, 1), norm sqrt(10): R(0,0) = -sqrt(10).
    EXPECT_EQ(sep(0, 0), -std::sqrt(10.0));
    // Column 1 is zero: zeta 2, diagonal 0, z = 0.
    EXPECT_EQ(z1[1], 2.0);
    EXPECT_EQ(sep(1, 1), 0.0);
    EXPECT_EQ(sep(2, 1), 0.0);
    EXPECT_EQ(sep(3, 1), 0.0);
}

// R is unique only up to the sign of each row when the columns are independent, so absolute values
// are compared. The tolerance follows the largest entry of the reference R, since rounding errors
// in small entries scale with the whole matrix.
TEST(LsqQr, AbsoluteRAgreesWithLapack) {
    const auto table = zor::test::orth::read_table("qr_rq_reference.txt", 2);
    ASSERT_FALSE(table.empty());
    int used = 0;
    for (const auto &tc : table) {
        if (tc.kind != "qr") continue;
        const int m = tc.m, n = tc.n;
        Mat a(m, n);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) a(i, j) = tc.lines[0][i * n + j];
        Mat c(m, n);
        std::vector<double> zeta(n);
        Recorder rec;
        f01qac(m, n, a.v.data(), a.td, c.data(), c.td, zeta.data(), rec.fail());
        double rmax = 0.0;
        for (double v : tc.lines[1]) rmax = std::fmax(rmax, std::fabs(v));
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j)
                EXPECT_NEAR(std::fabs(c(i, j)), tc.lines[1][i * n + j], 8 * m * kEps * rmax)
                    << m << "x" << n << " (" << i << ", " << j << ")";
        ++used;
    }
    // Without this count, a table with no "qr" entries would let the test pass without comparing
    // anything.
    EXPECT_GT(used, 5);
}

TEST(LsqQr, AllocationFailures) {
    Mat a(3, 2);
    a(0, 0) = 1.0;
    a(1, 1) = 2.0;
    // The routine makes two allocations, and a failure of either must leave c and zeta as they
    // were, so both have to be had before the first write.
    for (long nth : {1L, 2L}) {
        Mat c(3, 2);
        std::vector<double> zeta(2, kNaN);
        const std::vector<double> before = c.v;
        Recorder rec;
        {
            // The inner braces end the forced failure before the checks run, since those may
            // allocate themselves.
            AllocationFailure f(nth);
            f01qac(3, 2, a.v.data(), a.td, c.data(), c.td, zeta.data(), rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL) << nth;
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "f01qac");
        EXPECT_EQ(rec.calls()[0].text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        EXPECT_TRUE(zor::test::orth::same_bits(c.v, before));
        EXPECT_TRUE(std::isnan(zeta[0]));
    }
    // f02waz: indicator 51, c holds b.
    Mat c(3, 2);
    std::vector<double> zeta(2);
    f01qac(3, 2, a.v.data(), a.td, c.data(), c.td, zeta.data(), nullptr);
    std::vector<double> b{1.0, 2.0, 3.0}, out(3, kNaN);
    Integer ifail = 0;
    {
        AllocationFailure f(1);
        // b is copied to the output before the workspace is requested, which is why a failed call
        // still leaves b there.
        f02waz(3, 2, c.v.data(), c.td, zeta.data(), b.data(), out.data(), &ifail);
    }
    EXPECT_EQ(ifail, ZE_ALLOC_FAIL);
    EXPECT_EQ(out, b);
    // m = 1 copies and allocates nothing.
    double b1 = 4.0, c1 = 0.0;
    ifail = 0;
    {
        AllocationFailure f(1);
        // An allocation would fail here, so an untouched ifail shows none is made. The null zeta
        // is never read for m = 1, and b1 stands in for both the factor and the right-hand side.
        f02waz(1, 1, &b1, 1, nullptr, &b1, &c1, &ifail);
    }
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(c1, 4.0);
}

// ---- rotations from tangents ----

TEST(LsqRotations, CosineAndSineFromTangent) {
    struct R {
        double t, c, s;
    };
    const double r10 = 1.0 / std::sqrt(10.0);
    // Outside [kRteps, 1 / kRteps] short forms apply and the results are exact. A small t gives c
    // = 1 and s = t; a large one gives c = 1 / |t| and s = the sign of t. For 1e308, above kBig,
    // the cosine 1e-308 would be subnormal and becomes 0.
    const R cases[] = {
        {0.0, 1.0, 0.0},
        {1e-10, 1.0, 1e-10},
        {-1e-10, 1.0, -1e-10},
        {1e300, 1e-300, 1.0},
        {-1e308, 0.0, -1.0},
    };
    for (const R &r : cases) {
        double c, s;
        f01lzw(r.t, &c, &s, kRteps, 1.0 / kRteps, kBig);
        EXPECT_EQ(c, r.c) << r.t;
        EXPECT_EQ(s, r.s) << r.t;
    }
    double c, s;
    f01lzw(1.0, &c, &s, kRteps, 1.0 / kRteps, kBig);
    EXPECT_NEAR(c, std::sqrt(0.5), kEps);
    EXPECT_EQ(s, c);
    f01lzw(-3.0, &c, &s, kRteps, 1.0 / kRteps, kBig);
    EXPECT_NEAR(c, r10, kEps);
    EXPECT_NEAR(s, -3.0 * r10, 2 * kEps);
    // 1e7 is large but still below 1 / kRteps, so the full formula is used. The checks are the
    // defining relations s = c * t and c * c + s * s = 1.
    f01lzw(1e7, &c, &s, kRteps, 1.0 / kRteps, kBig);
    EXPECT_NEAR(c * 1e7, s, 2 * kEps);
    EXPECT_NEAR(c * c + s * s, 1.0, 2 * kEps);
}

TEST(LsqRotations, SequencesRunInTheirOrder) {
    // One rotation (0, 1) per pair: (x, y) -> (y, -x).
    const std::vector<double> c{kNaN, 0.0, 0.0, 0.0}, s{kNaN, 1.0, 1.0, 1.0};
    std::vector<double> down{1.0, 2.0, 3.0, 4.0}, up = down;
    // Rotation k acts on elements k-1 and k, so index 0 is unused and holds NaN. From the bottom
    // up: (3, 4) becomes (4, -3), then (2, 4) becomes (4, -2), then (1, 4) becomes (4, -1), so the
    // last element is carried to the front.
    f01lzx(4, c.data(), s.data(), down.data());  // pairs (2,3), (1,2), (0,1)
    EXPECT_EQ(down, (std::vector<double>{4.0, -1.0, -2.0, -3.0}));
    // From the top down the same rotations carry the first element to the end: (1, 2) becomes (2,
    // -1), (-1, 3) becomes (3, 1), and (1, 4) becomes (4, -1).
    f02szz(4, c.data(), s.data(), up.data());  // pairs (0,1), (1,2), (2,3)
    EXPECT_EQ(up, (std::vector<double>{2.0, 3.0, 4.0, -1.0}));
    std::vector<double> x{1.0, 2.0}, y{3.0, 4.0};
    f01lzy(2, 0.6, 0.8, x.data(), y.data());
    EXPECT_NEAR(x[0], 0.6 + 2.4, kEps * 4);
    EXPECT_NEAR(y[0], 1.8 - 0.8, kEps * 4);
    EXPECT_NEAR(x[1], 1.2 + 3.2, kEps * 8);
    EXPECT_NEAR(y[1], 2.4 - 1.6, kEps * 8);
}

// ---- the bidiagonal reduction and its factors ----

struct Reduction {
    // c holds the tangents of the rotations; q and pt are the explicit factors built from it by
    // f02wcy and f02way.
    Mat c, q, pt;
    // d is the diagonal of B and e[i] the element above d[i], with e[0] unused. b and z hold the
    // transformed Q^T b and P^T z; z stays empty when none was passed.
    std::vector<double> d, e, b, z;
};

// Reduces the upper triangle r to bidiagonal form and then builds both factors from the stored
// tangents, so that a test can multiply everything back together. b is taken into the result and
// overwritten there, which leaves the caller's copy for comparison.
Reduction reduce(const Mat &r, bool wantb, const std::vector<double> &b, const Mat *z) {
    const int n = r.rows;
    Reduction out{Mat(n, n), Mat(n, n), Mat(n, n), std::vector<double>(n, kNaN),
                  std::vector<double>(n, kNaN), b, {}};
    // f01lzc overwrites z, so it works on a copy; without a z, a dummy column stands in and the
    // flag is FALSE.
    Mat zz = z != nullptr ? *z : Mat(n, 1);
    Recorder rec;
    f01lzc(n, r.v.data(), r.td, out.c.data(), out.c.td, wantb ? TRUE : FALSE, out.b.data(), TRUE,
           FALSE, nullptr, 0, 0, z != nullptr ? TRUE : FALSE, zz.data(), zz.td, zz.cols,
           out.d.data(), out.e.data(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    // Unlike f01qac, this routine calls the error handler once even on success, except for n = 1,
    // which returns early without a report.
    EXPECT_EQ(rec.calls().size(), n >= 2 ? 1u : 0u);
    if (z != nullptr) out.z = zz.v;
    std::vector<double> cw(n), sw(n);
    // f02wcy and f02way set their indicator to 0 on success, so the -1 must be replaced, in
    // contrast to f02waz, which leaves it alone.
    Integer ifail = -1;
    f02wcy(n, out.c.v.data(), out.c.td, out.q.data(), out.q.td, cw.data(), sw.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    ifail = -1;
    f02way(n, out.c.v.data(), out.c.td, out.pt.data(), out.pt.td, &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

TEST(LsqBidiag, QTimesBTimesPtIsR) {
    std::mt19937_64 gen(21);
    for (int n : {1, 2, 3, 4, 8}) {
        Mat r = zor::test::orth::random_mat(n, n, gen);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) r(i, j) = kNaN;  // the lower triangle is not read
        if (n == 8) r(0, 7) = 0.0;                        // a zero element: tangent 0
        std::vector<double> b(n);
        for (double &x : b) x = std::uniform_real_distribution<double>(-1, 1)(gen);
        Mat z = zor::test::orth::random_mat(n, 3, gen);
        const Reduction red = reduce(r, true, b, &z);
        // Exact equality holds because d[0] is copied from r, not computed.
        EXPECT_EQ(red.d[0], r(0, 0));
        EXPECT_TRUE(std::isnan(red.e[0])) << "e[0] is not written";
        Mat bm(n, n);
        for (int i = 0; i < n; ++i) {
            bm(i, i) = red.d[i];
            // The superdiagonal is stored by column: e[i] belongs at row i-1, column i.
            if (i > 0) bm(i - 1, i) = red.e[i];
        }
        Mat rr(n, n);
        // A clean copy of the upper triangle for the comparison, because the lower part of r is
        // NaN.
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) rr(i, j) = r(i, j);
        Mat qb(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                long double s = 0.0L;
                for (int t = 0; t < n; ++t) s += static_cast<long double>(red.q(i, t)) * bm(t, j);
                qb(i, j) = static_cast<double>(s);
            }
        EXPECT_LT(zor::test::orth::product_error(qb, red.pt, n, rr), 20 * n * kEps) << n;
        EXPECT_LT(zor::test::orth::orthogonality_error(red.q, n, false), 8 * n * kEps);
        EXPECT_LT(zor::test::orth::orthogonality_error(red.pt, n, true), 8 * n * kEps);
        // b came back as Q^T b, z as P^T z.
        for (int i = 0; i < n; ++i) {
            long double s = 0.0L;
            // The indices are swapped to use q as its transpose, whereas pt below is already P^T
            // and is read row by row.
            for (int t = 0; t < n; ++t) s += static_cast<long double>(red.q(t, i)) * b[t];
            EXPECT_NEAR(red.b[i], static_cast<double>(s), 8 * n * kEps);
            for (int col = 0; col < 3; ++col) {
                long double p = 0.0L;
                for (int t = 0; t < n; ++t) p += static_cast<long double>(red.pt(i, t)) * z(t, col);
                EXPECT_NEAR(red.z[static_cast<std::size_t>(i) * z.td + col], static_cast<double>(p),
                            8 * n * kEps);
            }
        }
        // A 2 x 2 triangle is already bidiagonal, so its elements must come through unchanged,
        // without rounding.
        if (n == 2) {
            EXPECT_EQ(red.d[1], r(1, 1));
            EXPECT_EQ(red.e[1], r(0, 1));
        }
        if (n == 8) {
            EXPECT_EQ(red.c(0, 7), 0.0) << "a zero element keeps a zero tangent";
            EXPECT_EQ(red.c(7, 0), 0.0) << "and no fill, so no left rotation";
        }
    }
}

TEST(LsqBidiag, ArgumentChecksAndAllocation) {
    using zor::test::BadArgs;
    // bad[k] spoils the argument of the k-th check, so the indices give the order in which f01lzc
    // must report: n, the two trailing dimensions, ly, tdy, ncz, tdz. The y and z flags are on so
    // that their sizes are checked, and the arrays are null because a rejected call must not read
    // them.
    auto lzc = [](BadArgs bad, ZorError *f) {
        const Integer n = bad[0] ? 0 : 3;
        f01lzc(n, nullptr, bad[1] ? 2 : 3, nullptr, bad[2] ? 2 : 3, FALSE, nullptr, FALSE, TRUE,
               nullptr, bad[4] ? 2 : 3, bad[3] ? 0 : 1, TRUE, nullptr, bad[6] ? 1 : 4,
               bad[5] ? 0 : 2, nullptr, nullptr, f);
    };
    // Here n comes first, then m >= n (1 against 2), then the trailing dimensions of a and c.
    auto qac = [](BadArgs bad, ZorError *f) {
        f01qac(bad[1] ? 1 : 4, bad[0] ? 0 : 2, nullptr, bad[2] ? 1 : 2, nullptr, bad[3] ? 1 : 2,
               nullptr, f);
    };
    zor::test::expect_record_check_order({{"f01lzc", 7, lzc}, {"f01qac", 4, qac}});

    struct Text {
        void (*call)(ZorError *);
        const char *routine, *text;
    };
    const Text texts[] = {
        {[](ZorError *f) { f01qac(4, 0, nullptr, 1, nullptr, 1, nullptr, f); }, "f01qac",
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {[](ZorError *f) { f01qac(2, 3, nullptr, 3, nullptr, 3, nullptr, f); }, "f01qac",
         "ZE_2_INT_ARG_LT:\n  On entry m =  2 while n =  3.\n"
         "  These parameters must satisfy m >= n"},
        {[](ZorError *f) { f01qac(3, 3, nullptr, 3, nullptr, 2, nullptr, f); }, "f01qac",
         "ZE_2_INT_ARG_LT:\n  On entry tdc =  2 while n =  3.\n"
         "  These parameters must satisfy tdc >= n"},
        {[](ZorError *f) {
             f01lzc(3, nullptr, 3, nullptr, 3, FALSE, nullptr, FALSE, FALSE, nullptr, 0, 0, TRUE,
                    nullptr, 1, 2, nullptr, nullptr, f);
         },
         "f01lzc",
         "ZE_2_INT_ARG_LT:\n  On entry tdz =  1 while ncz =  2.\n"
         "  These parameters must satisfy tdz >= ncz"},
        {[](ZorError *f) {
             f01lzc(3, nullptr, 3, nullptr, 3, FALSE, nullptr, FALSE, TRUE, nullptr, 3, 0, FALSE,
                    nullptr, 0, 0, nullptr, nullptr, f);
         },
         "f01lzc", "ZE_INT_ARG_LT:\n  On entry, ly must not be less than 1: ly = 0."},
    };
    for (const Text &t : texts) {
        Recorder rec;
        t.call(rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, t.routine);
        EXPECT_EQ(rec.calls()[0].text, t.text);
    }

    // wanty with valid sizes: y is never referenced (null here).
    Mat r(3, 3);
    r(0, 0) = 1, r(0, 1) = 2, r(0, 2) = 3, r(1, 1) = 4, r(1, 2) = 5, r(2, 2) = 6;
    {
        Mat c(3, 3);
        std::vector<double> d(3), e(3);
        Recorder rec;
        f01lzc(3, r.v.data(), r.td, c.data(), c.td, FALSE, nullptr, FALSE, TRUE, nullptr, 3, 2,
               FALSE, nullptr, 0, 0, d.data(), e.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    }
    // Each of the five vectors (n > 2) fails in turn; d[0] and c hold their
    // copies, nothing else is written.
    for (long nth = 1; nth <= 6; ++nth) {
        Mat c(3, 3);
        std::vector<double> d(3, kNaN), e(3, kNaN);
        Recorder rec;
        {
            AllocationFailure f(nth);
            f01lzc(3, r.v.data(), r.td, c.data(), c.td, FALSE, nullptr, TRUE, FALSE, nullptr, 0, 0,
                   FALSE, nullptr, 0, 0, d.data(), e.data(), rec.fail());
        }
        // With the sixth allocation set to fail the call succeeds, which proves that exactly five
        // are made for n = 3.
        if (nth == 6) {
            EXPECT_EQ(rec.record().code, ZE_NOERROR);
            break;
        }
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL) << nth;
        EXPECT_EQ(d[0], 1.0);
        EXPECT_TRUE(std::isnan(d[1]) && std::isnan(e[1]) && std::isnan(e[2]));
        EXPECT_EQ(c(1, 2), 5.0);
    }
    // n = 1 copies, reports nothing and allocates nothing.
    {
        // The failure is armed for the whole block, so success shows that nothing is allocated. e
        // is null because a 1 x 1 matrix has no superdiagonal.
        double a1 = -2.0, c1 = 0.0, d1 = 0.0;
        Recorder rec;
        AllocationFailure f(1);
        f01lzc(1, &a1, 1, &c1, 1, FALSE, nullptr, FALSE, FALSE, nullptr, 0, 0, FALSE, nullptr, 0,
               0, &d1, nullptr, rec.fail());
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_EQ(c1, -2.0);
        EXPECT_EQ(d1, -2.0);
    }
    // The factor builders report through their indicator.
    Mat c(3, 3), out(3, 3);
    std::vector<double> cw(3), sw(3);
    // f02way allocates twice and f02wcy below is tried once. Both signal failure with a plain 1,
    // not with ZE_ALLOC_FAIL as f02waz does.
    for (long nth : {1L, 2L}) {
        Integer ifail = -1;
        AllocationFailure f(nth);
        f02way(3, c.v.data(), c.td, out.data(), out.td, &ifail);
        EXPECT_EQ(ifail, 1) << nth;
    }
    Integer ifail = -1;
    {
        AllocationFailure f(1);
        f02wcy(3, c.v.data(), c.td, out.data(), out.td, cw.data(), sw.data(), &ifail);
    }
    EXPECT_EQ(ifail, 1);
}

}  // namespace
