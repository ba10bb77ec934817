// Iterative refinement: f04ahc and f04aec (general matrices), f04afc and
// f04asc (positive-definite ones) and the refined inverse f01acc. Refined
// solutions and inverses are compared with mpmath's at 50 digits
// (tests/data/lu_cholesky_reference.txt) in units of the last place; failures to
// converge come from matrices of known condition.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "linalg/factor_fixtures.h"

using namespace factor_test;
using zor::test::AllocationFailure;

namespace {

const double kUntouched = -777.25;

// The most units in the last place by which got (stride tdg) differs from
// want (stride nrhs) over an n x nrhs block.
int64_t worst_ulps(const double *got, Integer tdg, const std::vector<double> &want, Integer n,
                   Integer nrhs) {
    int64_t worst = 0;
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < nrhs; ++j)
            worst = std::max(worst, ulps(got[i * tdg + j], want[i * nrhs + j]));
    return worst;
}

std::vector<double> hilbert(Integer n) {
    std::vector<double> a(static_cast<size_t>(n) * n);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) a[i * n + j] = 1.0 / (i + j + 1);
    return a;
}

// c I + (all ones), n x n, in n + 1 rows (room for f01acc's layout):
// condition (n + c) / c.
std::vector<double> ones_plus(Integer n, double c) {
    std::vector<double> a(static_cast<size_t>(n + 1) * n, 1.0);
    for (Integer i = 0; i < n; ++i) a[i * n + i] += c;
    return a;
}

TEST(GeneralRefinement, SolutionsWithinAnUlpOfTheReference) {
    for (const RefCase *c : reference_cases("general")) {
        SCOPED_TRACE(c->name);
        const Integer n = c->n, nrhs = c->nrhs, td = n + 1, tdx = nrhs + 1;
        std::vector<double> a(static_cast<size_t>(n) * td, kUntouched);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) a[i * td + j] = c->a[i * n + j];
        const std::vector<double> a0 = a;
        std::vector<double> lu(a.size(), kUntouched), x(static_cast<size_t>(n) * tdx, kUntouched),
            r(x.size(), kUntouched);
        Outcome o = run([&](ZorError *f) {
            f04aec(n, nrhs, a.data(), td, c->b.data(), nrhs, x.data(), tdx, lu.data(), td, r.data(), tdx, f);
        });
        expect_report(o, ZE_NOERROR, kSuccess, "f04aec");
        EXPECT_LE(worst_ulps(x.data(), tdx, c->x, n, nrhs), 1);
        EXPECT_EQ(a, a0);
        // lu holds exactly the factors f03afc makes.
        std::vector<double> f = a;
        std::vector<Integer> pivot(n);
        double d1;
        Integer id;
        f03afc(n, f.data(), td, pivot.data(), &d1, &id, nullptr);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) EXPECT_EQ(lu[i * td + j], f[i * td + j]);
        // r is the residual of the returned x; the padding is not touched.
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = 0; j < nrhs; ++j) {
                long double s = c->b[i * nrhs + j], size = std::fabs(c->b[i * nrhs + j]);
                for (Integer k = 0; k < n; ++k) {
                    const long double t = static_cast<long double>(c->a[i * n + k]) * x[k * tdx + j];
                    s -= t;
                    size += std::fabs(t);
                }
                // Long double sums are good to about n 2^-64 of the terms' size.
                EXPECT_NEAR(r[i * tdx + j], static_cast<double>(s),
                            static_cast<double>(size) * n * 1e-19 + std::fabs(static_cast<double>(s)) * 0x1p-52);
            }
            EXPECT_EQ(x[i * tdx + nrhs], kUntouched);
        }
    }
}

TEST(GeneralRefinement, StepCounts) {
    const Integer n = 3;
    const double eye[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Integer pivot[3] = {1, 2, 3};
    {  // B = 0: one correction, all zero.
        const double b[3] = {0, 0, 0};
        double x[3] = {kUntouched, kUntouched, kUntouched}, r[3] = {kUntouched, kUntouched, kUntouched};
        Integer iter = -1;
        Outcome o = run([&](ZorError *f) { f04ahc(n, 1, eye, n, eye, n, pivot, b, 1, x, 1, r, 1, &iter, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f04ahc");
        EXPECT_EQ(iter, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(x[i], 0.0);
            EXPECT_EQ(r[i], 0.0);
        }
    }
    {  // A = I: the first correction is exact, the second zero.
        const double b[6] = {1.5, -1e300, 2.0, 3e-300, -7.0, 0.0};
        double x[6], r[6];
        Integer iter = -1;
        Outcome o = run([&](ZorError *f) { f04ahc(n, 2, eye, n, eye, n, pivot, b, 2, x, 2, r, 2, &iter, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f04ahc");
        EXPECT_EQ(iter, 2);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(x[i], b[i]);
            EXPECT_EQ(r[i], 0.0);
        }
    }
}

TEST(GeneralRefinement, Failures) {
    {  // Hilbert 13 (condition about 1e18) factorises but cannot be refined.
        const Integer n = 13;
        std::vector<double> a = hilbert(n), lu(a.size()), b(n, 1.0), x(n), r(n);
        Outcome o = run([&](ZorError *f) {
            f04aec(n, 1, a.data(), n, b.data(), 1, x.data(), 1, lu.data(), n, r.data(), 1, f);
        });
        expect_report(o, ZE_ITER_FAIL_CONV, kIterFail, "f04aec");
        // f04ahc itself: the failing step is counted.
        std::vector<Integer> pivot(n);
        double d1;
        Integer id, iter = -1;
        f03afc(n, lu.data(), n, pivot.data(), &d1, &id, nullptr);
        o = run([&](ZorError *f) {
            f04ahc(n, 1, a.data(), n, lu.data(), n, pivot.data(), b.data(), 1, x.data(), 1, r.data(), 1, &iter, f);
        });
        expect_report(o, ZE_ITER_FAIL_CONV, kIterFail, "f04ahc");
        EXPECT_GE(iter, 2);
    }
    {  // Singular: lu partly factorised, x and r untouched.
        const double a[4] = {1.0, 2.0, 2.0, 4.0}, b[2] = {1.0, 1.0};
        double lu[4], x[2] = {kUntouched, kUntouched}, r[2] = {kUntouched, kUntouched};
        Outcome o = run([&](ZorError *f) { f04aec(2, 1, a, 2, b, 1, x, 1, lu, 2, r, 1, f); });
        expect_report(o, ZE_SINGULAR, kSingular, "f04aec");
        EXPECT_EQ(x[0], kUntouched);
        EXPECT_EQ(r[1], kUntouched);
    }
    // No pivot vector, then no workspace for the factorisation: both are
    // allocation failures, and nothing is solved.
    for (long nth : {1L, 2L}) {
        SCOPED_TRACE(nth);
        const double a[4] = {2.0, 1.0, 1.0, 3.0}, b[2] = {1.0, 1.0};
        double lu[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
        double x[2] = {kUntouched, kUntouched}, r[2] = {kUntouched, kUntouched};
        AllocationFailure fail_nth(nth);
        Outcome o = run([&](ZorError *f) { f04aec(2, 1, a, 2, b, 1, x, 1, lu, 2, r, 1, f); });
        expect_report(o, ZE_ALLOC_FAIL, kAllocFail, "f04aec");
        EXPECT_EQ(x[0], kUntouched);
        EXPECT_EQ(r[0], kUntouched);
        if (nth == 1) {
            EXPECT_EQ(lu[0], kUntouched);
        }
    }
}

TEST(GeneralRefinement, ResidualsThatOverflowAreNoConvergence) {
    // x = (5e9, -5e9): the products 1e300 * 5e9 of the residual overflow,
    // the next correction is not a number, and no test would stop on it.
    const double a[4] = {1e300, 1e300, 1e-10, -1e-10}, b[2] = {1.0, 1.0};
    double lu[4], x[2], r[2];
    Outcome o = run([&](ZorError *f) { f04aec(2, 1, a, 2, b, 1, x, 1, lu, 2, r, 1, f); });
    expect_report(o, ZE_ITER_FAIL_CONV, kIterFail, "f04aec");
}

TEST(PositiveDefiniteRefinement, SolutionsWithinAnUlpOfTheReference) {
    for (const RefCase *c : reference_cases("spd")) {
        SCOPED_TRACE(c->name);
        const Integer n = c->n, nrhs = c->nrhs;
        {  // One right-hand side through f04asc.
            std::vector<double> a = c->a, b(n), x(n), r(n), rdiag(n), want(n);
            for (Integer i = 0; i < n; ++i) {
                b[i] = c->b[i * nrhs];
                want[i] = c->x[i * nrhs];
            }
            Outcome o = run([&](ZorError *f) { f04asc(a.data(), n, b.data(), n, x.data(), rdiag.data(), r.data(), f); });
            expect_report(o, ZE_NOERROR, kSuccess, "f04asc");
            EXPECT_LE(worst_ulps(x.data(), 1, want, n, 1), 1);
            for (Integer i = 0; i < n; ++i)
                for (Integer j = i; j < n; ++j) EXPECT_EQ(a[i * n + j], c->a[i * n + j]);
        }
        {  // All of them through f03aec and f04afc.
            std::vector<double> a = c->a, x(c->x.size()), r(c->x.size()), rdiag(n);
            double d1;
            Integer id, iter = -1;
            f03aec(n, a.data(), n, rdiag.data(), &d1, &id, nullptr);
            Outcome o = run([&](ZorError *f) {
                f04afc(n, nrhs, a.data(), n, rdiag.data(), c->b.data(), nrhs, x.data(), nrhs, r.data(), nrhs, &iter, f);
            });
            expect_report(o, ZE_NOERROR, kSuccess, "f04afc");
            EXPECT_GE(iter, 2);
            EXPECT_LE(worst_ulps(x.data(), nrhs, c->x, n, nrhs), 1);
        }
    }
}

TEST(PositiveDefiniteRefinement, FailuresAreReportedOnce) {
    {  // Not positive definite: x and r untouched, no success report after.
        double a[4] = {1.0, 2.0, 0.0, 1.0}, x[2] = {kUntouched, kUntouched}, r[2] = {kUntouched, kUntouched}, rdiag[2];
        const double b[2] = {1.0, 1.0};
        Outcome o = run([&](ZorError *f) { f04asc(a, 2, b, 2, x, rdiag, r, f); });
        expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f04asc");
        EXPECT_EQ(x[0], kUntouched);
        EXPECT_EQ(r[1], kUntouched);
    }
    {  // Any failure of the factorisation is reported as not positive definite.
        double x = kUntouched;
        Outcome o = run([&](ZorError *f) { f04asc(nullptr, 1, nullptr, 0, &x, nullptr, nullptr, f); });
        expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f04asc");
    }
    {  // Condition 2^54: the refinement cannot halve its corrections.
        const Integer n = 4;
        std::vector<double> a = ones_plus(n, 0x1p-52), b = {-0.5, 1.0, -0.5, 1.0}, x(n), r(n), rdiag(n);
        Outcome o = run([&](ZorError *f) { f04asc(a.data(), n, b.data(), n, x.data(), rdiag.data(), r.data(), f); });
        expect_report(o, ZE_ITER_FAIL_CONV, kIterFail, "f04asc");
    }
}

TEST(PositiveDefiniteRefinement, InfinityInTheMatrixIsNoConvergence) {
    double a[4] = {HUGE_VAL, 0.0, 0.0, 1.0}, x[2], r[2], rdiag[2];
    const double b[2] = {1.0, 1.0};
    Outcome o = run([&](ZorError *f) { f04asc(a, 2, b, 2, x, rdiag, r, f); });
    expect_report(o, ZE_ITER_FAIL_CONV, kIterFail, "f04asc");
}

TEST(RefinedInverse, ExactCases) {
    {  // A = I: the first residual is zero.
        double a[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        double r[9], z[3];
        Integer iter = -1;
        Outcome o = run([&](ZorError *f) { f01acc(3, a, 3, r, 3, z, &iter, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f01acc");
        EXPECT_EQ(iter, 1);
        const double want[12] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
        for (int k = 0; k < 12; ++k) EXPECT_EQ(a[k], want[k]) << k;
        for (int k = 0; k < 9; ++k) EXPECT_EQ(r[k], 0.0);
    }
    {
        double a[2] = {4.0, kUntouched}, r, z;
        Integer iter = -1;
        f01acc(1, a, 1, &r, 1, &z, &iter, nullptr);
        EXPECT_EQ(iter, 1);
        EXPECT_EQ(a[1], 0.25);
    }
}

TEST(RefinedInverse, WithinAnUlpOfTheReference) {
    for (const RefCase *c : reference_cases("spd")) {
        SCOPED_TRACE(c->name);
        const Integer n = c->n, tda = n + 1;
        std::vector<double> a(static_cast<size_t>(n + 1) * tda, kUntouched), r(static_cast<size_t>(n) * n), z(n);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = i; j < n; ++j) a[i * tda + j] = c->a[i * n + j];
        Integer iter = -1;
        Outcome o = run([&](ZorError *f) { f01acc(n, a.data(), tda, r.data(), n, z.data(), &iter, f); });
        expect_report(o, ZE_NOERROR, kSuccess, "f01acc");
        EXPECT_GE(iter, 1);
        int64_t worst = 0;
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = 0; j <= i; ++j) worst = std::max(worst, ulps(a[(i + 1) * tda + j], c->inv[i * n + j]));
            for (Integer j = i; j < n; ++j) EXPECT_EQ(a[i * tda + j], c->a[i * n + j]);
        }
        EXPECT_LE(worst, 1);
    }
}

TEST(RefinedInverse, Failures) {
    {  // Condition 2^54: the first correction is already too large.
        const Integer n = 4;
        std::vector<double> a = ones_plus(n, 0x1p-52), r(n * n), z(n);
        Integer iter = -1;
        Outcome o = run([&](ZorError *f) { f01acc(n, a.data(), n, r.data(), n, z.data(), &iter, f); });
        expect_report(o, ZE_ITER_FAIL_CONV, kIterFail, "f01acc");
        EXPECT_EQ(iter, 1);
    }
    {  // An infinity in A: the residual is not a number.
        double a[6] = {HUGE_VAL, 0.0, 0.0, 1.0, 0.0, 0.0}, r[4], z[2];
        Integer iter = -1;
        Outcome o = run([&](ZorError *f) { f01acc(2, a, 2, r, 2, z, &iter, f); });
        expect_report(o, ZE_ITER_FAIL_CONV, kIterFail, "f01acc");
        EXPECT_EQ(iter, 1);
    }
    {
        double a[6] = {1.0, 2.0, 0.0, 1.0, 0.0, 0.0}, r[4], z[2];
        Integer iter = -1;
        Outcome o = run([&](ZorError *f) { f01acc(2, a, 2, r, 2, z, &iter, f); });
        expect_report(o, ZE_NOT_POS_DEF, kNotPosDef, "f01acc");
        EXPECT_EQ(iter, 0);
        EXPECT_EQ(a[1], 2.0);
    }
}

}  // namespace
