// Singular values of a bidiagonal matrix by QR sweeps: values against an
// mpmath table, B = Q S P^T from the formed factors, the steps of the
// iteration against the rotations applied to the dense matrix, and the
// reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "linalg/bidiag_steps.h"
#include "support/capture.h"
#include "support/outcome.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using zor::test::orth::kEps;
using zor::test::orth::kNaN;
using zor::test::orth::Mat;

using zor::test::last;
using zor::test::Outcome;

Mat identity(int n) {
    Mat a(n, n);
    for (int i = 0; i < n; ++i) a(i, i) = 1.0;
    return a;
}

// The dense n x n bidiagonal matrix of d and e.
Mat dense(const std::vector<double> &d, const std::vector<double> &e) {
    const int n = static_cast<int>(d.size());
    Mat b(n, n);
    for (int i = 0; i < n; ++i) {
        b(i, i) = d[i];
        if (i + 1 < n) b(i, i + 1) = e[i];
    }
    return b;
}

// Everything f02syc hands back when asked for all three matrices, each
// started from the identity.
struct Decomposition {
    std::vector<double> d, e;
    Mat b, y, z;  // Q^T, Q, P^T
    Integer iter = -1, failinfo = -1;
    Integer code = -1;
};

Decomposition decompose(const std::vector<double> &d, const std::vector<double> &e) {
    const int n = static_cast<int>(d.size());
    Decomposition r{d, e, identity(n), identity(n), identity(n)};
    r.e.resize(std::max(n - 1, 1));
    zor::test::Recorder rec;
    f02syc(n, r.d.data(), r.e.data(), n, r.b.data(), r.b.td, n, r.y.data(), r.y.td, n, r.z.data(),
           r.z.td, &r.iter, &r.failinfo, rec.fail());
    r.code = rec.record().code;
    EXPECT_EQ(last(rec).routine, "f02syc");
    return r;
}

// ---- reports ----

struct ErrorCase {
    const char *what;
    void (*call)(ZorError *);
    Integer code;
    const char *text;
};

TEST(BidiagSvdArguments, EachCheckInOrderWithItsText) {
    static Integer it, fi;
    const ErrorCase cases[] = {
        {"n < 0", [](ZorError *f) { f02syc(-1, nullptr, nullptr, -1, nullptr, 0, -1, nullptr, 0, -1, nullptr, 0, &it, &fi, f); },
         ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"ncolb < 0", [](ZorError *f) { f02syc(3, nullptr, nullptr, -1, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, &it, &fi, f); },
         ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, ncolb must not be less than 0: ncolb = -1."},
        {"tdb < ncolb", [](ZorError *f) { f02syc(3, nullptr, nullptr, 2, nullptr, 1, 0, nullptr, 0, 0, nullptr, 0, &it, &fi, f); },
         ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdb =  1 while ncolb =  2.\n  These parameters must satisfy tdb >= ncolb"},
        {"nrowy < 0", [](ZorError *f) { f02syc(3, nullptr, nullptr, 0, nullptr, 0, -4, nullptr, 0, 0, nullptr, 0, &it, &fi, f); },
         ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, nrowy must not be less than 0: nrowy = -4."},
        // tdy is measured against n, not nrowy.
        {"tdy < n", [](ZorError *f) { f02syc(3, nullptr, nullptr, 0, nullptr, 0, 5, nullptr, 2, 0, nullptr, 0, &it, &fi, f); },
         ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdy =  2 while n =  3.\n  These parameters must satisfy tdy >= n"},
        {"ncolz < 0", [](ZorError *f) { f02syc(3, nullptr, nullptr, 0, nullptr, 0, 0, nullptr, 0, -2, nullptr, 0, &it, &fi, f); },
         ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, ncolz must not be less than 0: ncolz = -2."},
        {"tdz < ncolz", [](ZorError *f) { f02syc(3, nullptr, nullptr, 0, nullptr, 0, 0, nullptr, 0, 4, nullptr, 3, &it, &fi, f); },
         ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdz =  3 while ncolz =  4.\n  These parameters must satisfy tdz >= ncolz"},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        c.call(rec.fail());
        const Outcome o = last(rec);
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.routine, "f02syc") << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
    }
}

TEST(BidiagSvdArguments, UnusedTrailingDimensionsAreNotCheckedAndNZeroSucceeds) {
    Integer iter = -1, failinfo = -1;
    zor::test::Recorder rec;
    f02syc(0, nullptr, nullptr, 0, nullptr, -1, 0, nullptr, -1, 0, nullptr, -1, &iter, &failinfo,
           rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_EQ(last(rec).calls, 1);
    // Only d and e are touched when no matrix is in use.
    std::vector<double> d = {3.0, -1.0, 2.0}, e = {0.5, 0.25};
    f02syc(3, d.data(), e.data(), 0, nullptr, -1, 0, nullptr, -1, 0, nullptr, -1, &iter, &failinfo,
           rec.fail());
    EXPECT_EQ(last(rec).code, ZE_NOERROR);
    EXPECT_GE(d[0], d[1]);
    EXPECT_GE(d[1], d[2]);
    EXPECT_GE(d[2], 0.0);
    EXPECT_EQ(failinfo, -1);
}

// ---- values and vectors ----

TEST(BidiagSvd, ValuesMatchTheReferenceTable) {
    const auto table = zor::test::orth::read_table("svd_bidiag_reference.txt", 3);
    ASSERT_GE(table.size(), 10u);
    for (const auto &c : table) {
        const int n = c.m;
        const Decomposition r = decompose(c.lines[0], c.lines[1]);
        ASSERT_EQ(r.code, ZE_NOERROR) << n;
        const double smax = c.lines[2][0];
        // Subnormal results carry fewer bits than eps promises.
        const double kSubnormalUlps = 8 * 0x1p-1074;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(r.d[i], c.lines[2][i], 8.0 * n * kEps * smax + kSubnormalUlps) << "n " << n << " value " << i;
            EXPECT_FALSE(std::signbit(r.d[i]) && r.d[i] != 0.0);
            if (i > 0) {
                EXPECT_LE(r.d[i], r.d[i - 1]);
            }
        }
        // B = Q S P^T, Q and P orthogonal, and b = Q^T b = y^T bit for bit.
        Mat s(n, n);
        for (int i = 0; i < n; ++i) s(i, i) = r.d[i];
        Mat qs(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) qs(i, j) = r.y(i, j) * r.d[j];
        const double tol = 8.0 * n * kEps;
        EXPECT_LE(zor::test::orth::orthogonality_error(r.y, n, false), tol) << n;
        EXPECT_LE(zor::test::orth::orthogonality_error(r.z, n, true), tol) << n;
        EXPECT_LE(zor::test::orth::product_error(qs, r.z, n, dense(c.lines[0], c.lines[1])), tol * smax + kSubnormalUlps)
            << n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) EXPECT_EQ(r.b(i, j), r.y(j, i));
    }
}

TEST(BidiagSvd, DiagonalInputIsOnlySignedAndSorted) {
    // No sweep: values made non-negative, rows of b and columns of y negated
    // with them, then exchanged; -0.0 is left as it is; equal values are
    // not exchanged.
    const std::vector<double> d = {1.0, -3.0, -0.0, 3.0, -1.0};
    const std::vector<double> e(4, 0.0);
    const Decomposition r = decompose(d, e);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.iter, 1);
    const double want[5] = {3.0, 3.0, 1.0, 1.0, 0.0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.d[i], want[i]);
    EXPECT_TRUE(std::signbit(r.d[4]));  // the -0.0, not negated
    // Position 1 takes the first 3 (old index 1, negated), position 2 the
    // other 3 (old 3), position 3 the first 1 (old 0), position 4 old 4
    // (negated), position 5 the -0.0 (old 2).
    const int from[5] = {1, 3, 0, 4, 2};
    const double sign[5] = {-1.0, 1.0, 1.0, -1.0, 1.0};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const double want_b = j == from[i] ? sign[i] : 0.0;
            EXPECT_EQ(r.b(i, j), want_b) << i << "," << j;
            EXPECT_EQ(r.z(i, j), j == from[i] ? 1.0 : 0.0) << i << "," << j;  // z takes no sign
        }
}

TEST(BidiagSvd, ZeroMatrixAndOrderOne) {
    {
        const Decomposition r = decompose({0.0, 0.0, 0.0}, {0.0, 0.0});
        EXPECT_EQ(r.code, ZE_NOERROR);
        EXPECT_EQ(r.iter, 1);
        for (double v : r.d) EXPECT_EQ(v, 0.0);
        EXPECT_TRUE(zor::test::orth::same_bits(r.b.v, identity(3).v));
        EXPECT_TRUE(zor::test::orth::same_bits(r.y.v, identity(3).v));
        EXPECT_TRUE(zor::test::orth::same_bits(r.z.v, identity(3).v));
    }
    {
        const Decomposition r = decompose({-2.5}, {});
        EXPECT_EQ(r.iter, 1);
        EXPECT_EQ(r.d[0], 2.5);
        EXPECT_EQ(r.b(0, 0), -1.0);
        EXPECT_EQ(r.y(0, 0), -1.0);
        EXPECT_EQ(r.z(0, 0), 1.0);
    }
}

TEST(BidiagSvd, ACouplingJustAboveTheSplitToleranceIsNotDropped) {
    // [[1, e], [0, 1]] has singular values sqrt(1 + e^2/4) +- e/2. With
    // e = 9 * 2^-53, a few times the machine precision, e is not negligible
    // beside the diagonal (|e| > eps * 1), and the two values lie e apart,
    // about 4.5 ulps of 1 on either side.
    const double e = 9 * 0x1p-53;
    const Decomposition r = decompose({1.0, 1.0}, {e});
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_NEAR(r.d[0], 1.0 + e / 2, 0x1p-52);
    EXPECT_NEAR(r.d[1], 1.0 - e / 2, 0x1p-52);
    EXPECT_GT(r.d[0] - r.d[1], e / 2);
}

TEST(BidiagSvd, SubnormalInputScalesByAPowerOfTwo) {
    // Every element subnormal: the reciprocal of the largest overflows.
    const double t = 0x1p-1070;
    const std::vector<double> d = {3 * t, -5 * t, 7 * t, 2 * t}, e = {t, -4 * t, 6 * t};
    const Decomposition r = decompose(d, e);
    ASSERT_EQ(r.code, ZE_NOERROR);
    // The same matrix at a normal scale, scaled back exactly.
    std::vector<double> dn(d), en(e);
    for (double &v : dn) v = std::ldexp(v, 1100);
    for (double &v : en) v = std::ldexp(v, 1100);
    const Decomposition rn = decompose(dn, en);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(r.d[i]));
        // The subnormal results carry fewer bits: compare to their spacing.
        EXPECT_NEAR(r.d[i], std::ldexp(rn.d[i], -1100), 64 * 0x1p-1074) << i;
    }
}

TEST(BidiagSvd, NaNDrivesTheBudgetFailure) {
    const int n = 4;
    std::vector<double> d = {1.0, 2.0, 3.0, 4.0}, e = {kNaN, 0.5, 0.5};
    Mat b = identity(n);
    Integer iter = -1, failinfo = -1;
    zor::test::Recorder rec;
    f02syc(n, d.data(), e.data(), n, b.data(), b.td, 0, nullptr, 0, 0, nullptr, 0, &iter, &failinfo,
           rec.fail());
    const Outcome o = last(rec);
    EXPECT_EQ(o.code, ZE_QR_NOT_CONV);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(iter, 50 * n + 1);
    EXPECT_EQ(failinfo, n);
    EXPECT_EQ(o.text,
              "ZE_QR_NOT_CONV:\n  The QR algorithm has failed to converge in 201 iterations.\n"
              "  Singular values 1, 2, ... , failinfo may not have been found \n"
              "  correctly and the remaining singular values may not be the smallest.");
}

// A NaN or an infinity in d or e: reported as not converging at once, with
// iter and failinfo as when the budget runs out and nothing changed (an
// infinite element used to give NaN values with success); f02wuc passes
// it on for an infinite element of R. The same matrix near the top of the
// range succeeds, its values those at the scale of 1 scaled back.
TEST(BidiagSvd, NonFiniteElementsAndTheTopOfTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> d{1.0, 2.0, 3.0, 4.0}, e{0.5, 0.5, 0.5};
    struct Bad {
        bool in_d;
        int at;
        double v;
    };
    const Bad cases[] = {{false, 1, inf}, {false, 0, kNaN}, {true, 0, -inf}, {true, 3, kNaN}};
    for (const Bad &c : cases) {
        SCOPED_TRACE(std::to_string(c.in_d) + std::to_string(c.at) + " " + std::to_string(c.v));
        std::vector<double> dc(d), ec(e);
        (c.in_d ? dc : ec)[c.at] = c.v;
        const Decomposition r = decompose(dc, ec);
        EXPECT_EQ(r.code, ZE_QR_NOT_CONV);
        EXPECT_EQ(r.iter, 201);
        EXPECT_EQ(r.failinfo, 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&r.d[i], &dc[i], sizeof(double)), 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&r.e[i], &ec[i], sizeof(double)), 0);
        const Mat eye = identity(4);
        EXPECT_EQ(std::memcmp(r.b.v.data(), eye.v.data(), eye.v.size() * sizeof(double)), 0);
    }
    {
        Mat a(4, 4);
        for (int i = 0; i < 4; ++i) {
            a(i, i) = d[i];
            if (i < 3) a(i, i + 1) = e[i];
        }
        a(1, 3) = inf;
        std::vector<double> sv(4), w(3);
        Integer iter = -1, failinfo = -1;
        zor::test::Recorder rec;
        f02wuc(4, a.data(), a.td, 0, nullptr, 0, FALSE, nullptr, 0, sv.data(), FALSE, &iter,
               w.data(), &failinfo, rec.fail());
        EXPECT_EQ(last(rec).code, ZE_QR_NOT_CONV);
        EXPECT_EQ(last(rec).routine, "f02wuc");
    }
    const Decomposition ref = decompose(d, e);
    std::vector<double> dp(d), ep(e);
    for (double &v : dp) v = std::ldexp(v, 1000);
    for (double &v : ep) v = std::ldexp(v, 1000);
    const Decomposition r = decompose(dp, ep);
    ASSERT_EQ(r.code, ZE_NOERROR);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.d[i], std::ldexp(ref.d[i], 1000), 8 * kEps * r.d[0]);
}

TEST(BidiagSvd, AllocationFailureLeavesEverythingAsGiven) {
    const std::vector<double> d0 = {4.0, -2.0, 1.0}, e0 = {3.0, 0.5};
    std::vector<double> d = d0, e = e0;
    Mat b = identity(3);
    Integer iter = -7, failinfo = -7;
    zor::test::Recorder rec;
    {
        zor::test::AllocationFailure fail_next(1);
        f02syc(3, d.data(), e.data(), 3, b.data(), b.td, 0, nullptr, 0, 0, nullptr, 0, &iter,
               &failinfo, rec.fail());
    }
    EXPECT_EQ(last(rec).code, ZE_ALLOC_FAIL);
    EXPECT_EQ(last(rec).text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    EXPECT_EQ(d, d0);  // not left scaled
    EXPECT_EQ(e, e0);
    EXPECT_EQ(iter, -7);
    EXPECT_TRUE(zor::test::orth::same_bits(b.v, identity(3).v));
}

TEST(BidiagSvd, EachMatrixAloneGetsTheSameTransformation) {
    // b, y and z in use one at a time take the bits they take together.
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int n = 9;
    std::vector<double> d(n), e(n - 1);
    for (double &v : d) v = u(gen);
    for (double &v : e) v = u(gen);
    const Decomposition all = decompose(d, e);
    Integer iter, failinfo;
    {
        std::vector<double> dd = d, ee = e;
        Mat z = identity(n);
        f02syc(n, dd.data(), ee.data(), 0, nullptr, 0, 0, nullptr, 0, n, z.data(), z.td, &iter,
               &failinfo, nullptr);
        EXPECT_TRUE(zor::test::orth::same_bits(z.v, all.z.v));
        EXPECT_EQ(dd, all.d);
    }
    {
        std::vector<double> dd = d, ee = e;
        Mat y = identity(n);
        f02syc(n, dd.data(), ee.data(), 0, nullptr, 0, n, y.data(), y.td, 0, nullptr, 0, &iter,
               &failinfo, nullptr);
        EXPECT_TRUE(zor::test::orth::same_bits(y.v, all.y.v));
    }
}

// ---- the steps of the iteration ----

// Applies rotations with f06qxc to the dense form of (d, e) and compares
// with the bidiagonal the step left.
void expect_dense_matches(const Mat &dense_after, const std::vector<double> &d,
                          const std::vector<double> &e, double tol) {
    const int n = static_cast<int>(d.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double want = 0.0;
            if (i == j) want = d[i];
            if (j == i + 1) want = e[i];
            EXPECT_NEAR(dense_after(i, j), want, tol) << i << "," << j;
        }
}

TEST(BidiagSteps, ZeroLastColumnIsARightRotationSequence) {
    std::vector<double> d = {1.5, -0.7, 2.0, 0.0}, e = {0.3, 1.1, -0.8};
    Mat b = dense(d, e);
    std::vector<double> c(3), s(3);
    zor::linalg::bidiag_zero_last_column(4, d.data(), e.data(), true, c.data(), s.data());
    EXPECT_EQ(e[2], 0.0);
    f06qxc(Zor_RightSide, Zor_BottomPivot, Zor_Backward, 4, 4, 1, 4, c.data(), s.data(), b.data(), b.td);
    expect_dense_matches(b, d, e, 8 * kEps);
}

TEST(BidiagSteps, ZeroRowIsALeftRotationSequence) {
    std::vector<double> d = {1.5, 0.0, 2.0, -0.4, 0.9}, e = {0.3, 1.1, -0.8, 0.6};
    Mat b = dense(d, e);
    std::vector<double> c(4, kNaN), s(4, kNaN);
    zor::linalg::bidiag_zero_row(2, 5, d.data(), e.data(), true, c.data(), s.data());
    EXPECT_EQ(e[1], 0.0);
    f06qxc(Zor_LeftSide, Zor_TopPivot, Zor_Forward, 5, 5, 2, 5, c.data(), s.data(), b.data(), b.td);
    expect_dense_matches(b, d, e, 8 * kEps);
}

TEST(BidiagSteps, SweepIsTwoSidedRotationsAndStartsFromTheShift) {
    std::mt19937_64 gen(4);
    std::uniform_real_distribution<double> u(0.2, 1.0);
    const int n = 6, l = 2, k = 5;
    std::vector<double> d(n), e(n - 1);
    for (double &v : d) v = u(gen);
    for (double &v : e) v = u(gen);
    // The block is split from the rest, as the iteration finds it.
    e[l - 2] = 0.0;
    e[k - 1] = 0.0;
    Mat b = dense(d, e);
    double c0, s0;
    zor::linalg::bidiag_shift(d[l - 1], e[l - 1], d[k - 2], d[k - 1], e[k - 2], &c0, &s0);
    // The first rotation is parallel to (d_l^2 - sigma, d_l e_l), sigma the
    // eigenvalue of the trailing 2 x 2 block of B B^T nearer d_k^2.
    {
        using LD = long double;
        const LD dk1 = d[k - 2], dk = d[k - 1], ek1 = e[k - 2];
        const LD p = dk1 * dk1 + ek1 * ek1, q = ek1 * dk, r = dk * dk;
        const LD mid = (p + r) / 2, rad = std::sqrt((p - r) * (p - r) / 4 + q * q);
        const LD l1 = mid + rad, l2 = mid - rad;
        const LD sigma = std::fabs(l1 - r) < std::fabs(l2 - r) ? l1 : l2;
        const LD x = static_cast<LD>(d[l - 1]) * d[l - 1] - sigma, y = static_cast<LD>(d[l - 1]) * e[l - 1];
        const LD len = std::sqrt(x * x + y * y);
        const double sgn = x >= 0 ? 1.0 : -1.0;
        EXPECT_NEAR(c0, sgn * static_cast<double>(x / len), 64 * kEps);
        EXPECT_NEAR(s0, sgn * static_cast<double>(y / len), 64 * kEps);
    }
    std::vector<double> cl(n - 1, kNaN), sl(n - 1, kNaN), cr(n - 1, kNaN), sr(n - 1, kNaN);
    zor::linalg::bidiag_qr_sweep(l, k, d.data(), e.data(), c0, s0, true, cl.data(), sl.data(), true, cr.data(),
                         sr.data());
    EXPECT_EQ(cr[l - 1], c0);
    EXPECT_EQ(sr[l - 1], s0);
    f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, k, n, l, k, cl.data(), sl.data(), b.data(), b.td);
    f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, n, k, l, k, cr.data(), sr.data(), b.data(), b.td);
    expect_dense_matches(b, d, e, 16 * kEps);
}

TEST(BidiagSteps, SplitTestFindsTheFirstNegligibleElementFromTheBottom) {
    struct Case {
        std::vector<double> d, e;
        bool diagonal;
        Integer l;
    };
    const double tiny = 0x1p-1022 / 0x1.004p-53;
    const Case cases[] = {
        {{1.0, 2.0, 3.0}, {0.5, 0.5}, false, 0},
        {{1.0, 2.0, 1e-17}, {0.5, 0.5}, true, 3},          // d_k against e_(k-1)
        {{1.0, 2.0, 3.0}, {0.5, 1e-16}, false, 2},         // e_2 against d_2, d_3
        {{1.0, 1e-17, 3.0}, {0.5, 0.5}, true, 2},          // d_2 against e_1, e_2
        {{1e-17, 2.0, 3.0}, {0.5, 0.5}, true, 1},          // d_1 against e_1 alone
        {{1e-17, 2.0, 3.0}, {1e-18, 0.5}, false, 1},       // e_1 is tested before d_1
        {{1.0, 1e-17, 3.0}, {0.5, 1e-18}, false, 2},       // bottom first
        {{tiny / 4, tiny / 2, tiny / 4}, {tiny / 8, tiny / 8}, true, 3},  // all below tiny
        {{1.0, 2.0, 3.0}, {kNaN, 0.5}, false, 0},          // NaN is never negligible
        // Either side of the tolerance eps * m, m the larger neighbour.
        {{1.0, 2.0, 3.0}, {0.5, x02ajc() * 3.0}, false, 2},
        {{1.0, 2.0, 3.0}, {0.5, std::nextafter(x02ajc() * 3.0, 1.0)}, false, 0},
        {{1.0, 2.0, x02ajc() * 0.5}, {0.5, 0.5}, true, 3},
        {{1.0, 2.0, std::nextafter(x02ajc() * 0.5, 1.0)}, {0.5, 0.5}, false, 0},
        {{1.0, x02ajc() * 0.5, 3.0}, {0.5, 0.25}, true, 2},
        {{1.0, std::nextafter(x02ajc() * 0.5, 1.0), 3.0}, {0.5, 0.25}, false, 0},
    };
    for (const auto &c : cases) {
        const zor::linalg::BidiagSplit r = zor::linalg::bidiag_split_test(3, c.d.data(), c.e.data());
        EXPECT_EQ(r.diagonal, c.diagonal) << c.d[0] << " " << c.d[1] << " " << c.d[2];
        EXPECT_EQ(r.l, c.l) << c.d[0] << " " << c.d[1] << " " << c.d[2];
    }
}

}  // namespace
