// Hessenberg reductions of systems whose c or b lies at either end of the
// double range: U is the orthogonal matrix of the direction of the rows
// (columns), the same as for the direction scaled to unit size, and the
// reduced c (b) is that of the direction times the scale.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "support/capture.h"
#include "dense.h"
#include "zorvane/g13.h"

using namespace zor::test::ss;

namespace {

// The vector of c (or b) is scale * dir; dir has elements of ordinary size.
struct Row {
    const char *what;
    double scale;
    std::vector<double> dir;
};

const Row kRows[] = {
    {"subnormal, equal elements", 1e-310, {1.0, 1.0, 1.0}},
    {"subnormal, smallest step", 4.9406564584124654e-324, {1.0, 2.0, -3.0}},
    {"subnormal, mixed signs", 0x1p-1060, {-1.0, 0.5, 3.0, 2.0}},
    {"tiny normal", 1e-300, {1.0, 1.0, 1.0}},
    {"quarter of the largest", DBL_MAX / 4, {1.0, 1.0, 1.0}},
    {"huge, negative", -DBL_MAX / 4, {1.0, -0.5, 0.25, 1.0}},
    {"largest element alone", DBL_MAX / 2, {1.0, 0.0, 0.0}},
    {"huge beside ordinary", 0x1p1022, {1.0, 0x1p-1000, -0x1p-1010}},
};

constexpr double kTol = 1e-14;

// The exact zero pattern is not asked here (the ordinary tests check it):
// the orthogonality of U, the similarity and the scaled reduced vector.
void check(const Mat &U, const Mat &A, const Mat &a0, const std::vector<double> &got, const Mat &want_dir,
           double scale) {
    const int n = U.r;
    EXPECT_LT(rel_diff(U * tr(U), identity(n)), kTol);
    EXPECT_LT(rel_diff(A, U * a0 * tr(U)), kTol);
    for (std::size_t k = 0; k < got.size(); ++k) {
        ASSERT_TRUE(std::isfinite(got[k])) << k;
        // A subnormal result holds fewer bits: its spacing counts.
        const double tol = 1e-14 + 4.0 * 0x1p-1074 / std::fabs(scale);
        EXPECT_NEAR(got[k] / scale, want_dir.v[k], tol * (1.0 + std::fabs(want_dir.v[k]))) << k;
    }
}

}  // namespace

TEST(HessenbergExtremeScale, ObserverFormOfTinyAndHugeOutputRows) {
    std::mt19937 gen(5);
    for (const Row &row : kRows) {
        for (Zor_HessenbergForm form : {Zor_UpperHessenberg, Zor_LowerHessenberg}) {
            SCOPED_TRACE(testing::Message() << row.what << " form " << form);
            const int n = static_cast<int>(row.dir.size());
            const Mat a0 = random(gen, n, n);
            Mat c(1, n), dir(1, n, row.dir);
            for (int k = 0; k < n; ++k) c(0, k) = row.scale * row.dir[static_cast<std::size_t>(k)];
            Mat a = a0, u = identity(n);
            zor::test::Recorder rec;
            g13ewc(n, 1, form, a.data(), n, c.data(), n, u.data(), n, rec.fail());
            ASSERT_EQ(rec.record().code, 0);
            // The same reduction of the direction itself gives the same U.
            Mat ad = a0, cd = dir, ud = identity(n);
            g13ewc(n, 1, form, ad.data(), n, cd.data(), n, ud.data(), n, nullptr);
            EXPECT_LT(rel_diff(u, ud), kTol);
            check(u, a, a0, c.v, dir * tr(u), row.scale);
        }
    }
}

TEST(HessenbergExtremeScale, ControllerFormOfTinyAndHugeInputColumns) {
    std::mt19937 gen(6);
    for (const Row &row : kRows) {
        for (Zor_HessenbergForm form : {Zor_UpperHessenberg, Zor_LowerHessenberg}) {
            SCOPED_TRACE(testing::Message() << row.what << " form " << form);
            const int n = static_cast<int>(row.dir.size());
            const Mat a0 = random(gen, n, n);
            Mat b(n, 1), dir(n, 1, row.dir);
            for (int k = 0; k < n; ++k) b(k, 0) = row.scale * row.dir[static_cast<std::size_t>(k)];
            Mat a = a0, u = identity(n);
            zor::test::Recorder rec;
            g13exc(n, 1, form, a.data(), n, b.data(), 1, u.data(), n, rec.fail());
            ASSERT_EQ(rec.record().code, 0);
            Mat ad = a0, bd = dir, ud = identity(n);
            g13exc(n, 1, form, ad.data(), n, bd.data(), 1, ud.data(), n, nullptr);
            EXPECT_LT(rel_diff(u, ud), kTol);
            check(u, a, a0, b.v, u * dir, row.scale);
        }
    }
}

// Two rows of c at the two ends: the second row is carried through the
// first reflection as it stands, and both come out as c U^T.
TEST(HessenbergExtremeScale, RowsOfDifferentScalesKeepTheirSizes) {
    std::mt19937 gen(7);
    const int n = 4, p = 2;
    const Mat a0 = random(gen, n, n);
    const Mat d0 = random(gen, p, n);
    for (double s0 : {0x1p-1030, 0x1p1000}) {
        SCOPED_TRACE(s0);
        Mat c = d0;
        for (int k = 0; k < n; ++k) c(0, k) *= s0, c(1, k) *= s0;
        Mat a = a0, u = identity(n);
        zor::test::Recorder rec;
        g13ewc(n, p, Zor_LowerHessenberg, a.data(), n, c.data(), n, u.data(), n, rec.fail());
        ASSERT_EQ(rec.record().code, 0);
        const Mat want = d0 * tr(u);
        EXPECT_LT(rel_diff(u * tr(u), identity(n)), kTol);
        for (int i = 0; i < p; ++i)
            for (int k = 0; k < n; ++k) EXPECT_NEAR(c(i, k) / s0, want(i, k), 1e-11) << i << " " << k;
        EXPECT_EQ(c(0, 1), 0.0);
        EXPECT_EQ(c(1, 2), 0.0);
    }
}
