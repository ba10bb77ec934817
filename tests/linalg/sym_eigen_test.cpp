// Real symmetric and symmetric-definite eigenproblems: the tridiagonal
// reductions f01agc and f01ajc, the QL iterations f02avc and f02amc, the
// pencil reduction f01aec and back-transformation f01afc, and the drivers
// f02aac, f02abc, f02adc and f02aec. Eigenvalues are checked against
// tests/data/sym_eigen_reference.txt (mpmath at 60 digits) and closed forms,
// eigenvectors through V^T V = I (V^T B V = I) and A V = V diag(r)
// (A V = B V diag(r)), reductions through Q^T Q = I and Q T Q^T = A.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "linalg/eigen_checks.h"
#include "linalg/factor_fixtures.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/worst.h"

using namespace zor::test::eig;
using factor_test::expect_report;
using factor_test::int_lt;
using factor_test::Outcome;
using factor_test::run;
using factor_test::two_int_lt;
using zor::test::AllocationFailure;

namespace {


// max |(Q T Q^T - A)(i, j)| for T given by d and e.
double tridiag_error(const RSq &q, const double *d, const double *e, const std::vector<double> &a) {
    // The stored pair follows one convention throughout: d[k] is T(k, k) and e[k] is T(k, k - 1),
    // so row k couples to row k - 1 through e[k] and to row k + 1 through e[k + 1]. e[0] has no
    // partner and is not read here.
    const int n = q.n;
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double s = 0.0L;
            for (int k = 0; k < n; ++k) {
                // tk is (T Q^T)(k, j), built from at most three terms; at k = 0 and k = n - 1 the
                // missing neighbour is skipped, which keeps every index in range. Summing q(i, k)
                // * tk over k then gives (Q T Q^T)(i, j) without forming T as a dense matrix.
                long double tk = static_cast<long double>(d[k]) * q(j, k);
                if (k > 0) tk += static_cast<long double>(e[k]) * q(j, k - 1);
                if (k + 1 < n) tk += static_cast<long double>(e[k + 1]) * q(j, k + 1);
                s += static_cast<long double>(q(i, k)) * tk;
            }
            worst = zor::test::worst(worst, static_cast<double>(std::fabs(s - a[i * n + j])));
        }
    return worst;
}

// ---- Tridiagonal reductions ----

TEST(SymTridiag, ReductionReproducesMatrix) {
    // The default-free seed makes the sequence of matrices the same on every run, so a failure can
    // be reproduced from the traced n.
    std::mt19937_64 gen(17);
    for (int n : {1, 2, 3, 6, 17, 40}) {
        SCOPED_TRACE(n);
        const std::vector<double> full = random_sym(n, gen);
        const RSq a0 = sym_store(full, n, true);
        // z starts as NaN in every element, so an element that f01ajc reads before writing, or
        // fails to write, turns up as NaN in the checks below.
        RSq a = a0, z(n, kNaN);
        std::vector<double> d(n), e(n);
        f01ajc(n, a.data(), a.td, d.data(), e.data(), z.data(), z.td);
        EXPECT_TRUE(same_bits(a, a0)) << "f01ajc must only read a";
        EXPECT_EQ(e[0], 0.0);
        const double amax = max_abs(full);
        EXPECT_LE(orth_error(z), 4 * n * kEps);
        // The bound scales with the largest element of A because the backward error of an
        // orthogonal reduction is relative to the size of the matrix, not to single elements.
        EXPECT_LE(tridiag_error(z, d.data(), e.data(), full), 16 * n * kEps * amax);
        // The row stride td may exceed n. Columns n to td - 1 are padding, and the NaN put there
        // must survive the call.
        for (int i = 0; i < n; ++i)
            for (int j = n; j < z.td; ++j) EXPECT_TRUE(std::isnan(z(i, j)));

        // f01agc reaches the same T up to the signs of e; its e2 holds the
        // squares; the upper triangle (NaN) and the diagonal stay as they were.
        RSq b = a0;
        std::vector<double> d2(n), e2(n), sq(n);
        f01agc(n, b.data(), b.td, d2.data(), e2.data(), sq.data());
        EXPECT_EQ(e2[0], 0.0);
        EXPECT_EQ(sq[0], 0.0);
        for (int i = 0; i < n; ++i) {
            // The two routines round differently, so d and |e| agree only to a tolerance, here
            // again relative to the largest element of A.
            EXPECT_NEAR(d2[i], d[i], 8 * n * kEps * amax);
            EXPECT_NEAR(std::fabs(e2[i]), std::fabs(e[i]), 8 * n * kEps * amax);
            // This bound is relative to the square itself: where e2[i] is zero the tolerance is
            // zero too, and sq[i] must then be exactly zero.
            EXPECT_NEAR(sq[i], e2[i] * e2[i], 4 * kEps * e2[i] * e2[i]);
            EXPECT_EQ(b(i, i), a0(i, i));
            // sym_store with true leaves the part above the diagonal as NaN. Finding it still NaN
            // shows no write there, and the finite d2 and e2 above show that no such element
            // entered the arithmetic.
            for (int j = i + 1; j < b.td; ++j) EXPECT_TRUE(std::isnan(b(i, j)));
        }
    }
}

// Small orders and zero rows take the shortcuts of both reductions, where results are exact. The
// comparisons are therefore for equality, and output arrays are often preset to -1 so that an
// element left unwritten is noticed.
TEST(SymTridiag, SmallAndSkippedRows) {
    // n = 1.
    {
        RSq a(1, kNaN);
        a(0, 0) = 2.5;
        const RSq a0 = a;
        double d = -1, e = -1, e2 = -1;
        f01agc(1, a.data(), a.td, &d, &e, &e2);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(e, 0.0);
        EXPECT_EQ(e2, 0.0);
        EXPECT_TRUE(same_bits(a, a0));
        RSq z(1, kNaN);
        // d and e still hold the right answers from f01agc, so they are reset before f01ajc is
        // tried; otherwise a call that wrote nothing would pass.
        d = e = -1;
        f01ajc(1, a.data(), a.td, &d, &e, z.data(), z.td);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(e, 0.0);
        EXPECT_EQ(z(0, 0), 1.0);
    }
    // n = 2: f01agc reflects the last row, f01ajc does not.
    {
        // The only element below the diagonal is -3. Reflecting a row of one element flips its
        // sign, so f01agc gives e[1] = 3 and e2[1] = 9, while f01ajc passes -3 through and its z
        // is the exact identity.
        const std::vector<double> full{1.0, -3.0, -3.0, 4.0};
        RSq a = sym_store(full, 2, true);
        double d[2], e[2], e2[2];
        f01agc(2, a.data(), a.td, d, e, e2);
        EXPECT_EQ(d[0], 1.0);
        EXPECT_EQ(d[1], 4.0);
        EXPECT_EQ(e[1], 3.0);
        EXPECT_EQ(e2[1], 9.0);
        // f01agc overwrites the elements below the diagonal, so the matrix is stored afresh before
        // f01ajc reads it.
        a = sym_store(full, 2, true);
        RSq z(2, kNaN);
        f01ajc(2, a.data(), a.td, d, e, z.data(), z.td);
        EXPECT_EQ(d[0], 1.0);
        EXPECT_EQ(d[1], 4.0);
        EXPECT_EQ(e[1], -3.0);
        EXPECT_EQ(z(0, 0), 1.0);
        EXPECT_EQ(z(1, 1), 1.0);
        EXPECT_EQ(z(0, 1), 0.0);
        EXPECT_EQ(z(1, 0), 0.0);
    }
    // A diagonal matrix: every step skipped.
    {
        const int n = 5;
        std::vector<double> full(n * n, 0.0);
        for (int i = 0; i < n; ++i) full[i * n + i] = 1.0 + i;
        RSq a = sym_store(full, n, true);
        // e and e2 begin at -1 because zero is the expected result: a skipped step still has to
        // store its zeros.
        std::vector<double> d(n), e(n, -1.0), e2(n, -1.0);
        f01agc(n, a.data(), a.td, d.data(), e.data(), e2.data());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(d[i], 1.0 + i);
            EXPECT_EQ(e[i], 0.0);
            EXPECT_EQ(e2[i], 0.0);
            // With nothing to reflect, the zeros below the diagonal must come back as zeros, with
            // no scaling or division by a zero norm leaving a NaN behind.
            for (int j = 0; j < i; ++j) EXPECT_EQ(a(i, j), 0.0);
        }
        a = sym_store(full, n, true);
        RSq z(n, kNaN);
        f01ajc(n, a.data(), a.td, d.data(), e.data(), z.data(), z.td);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(d[i], 1.0 + i);
            EXPECT_EQ(e[i], 0.0);
            for (int j = 0; j < n; ++j) EXPECT_EQ(z(i, j), i == j ? 1.0 : 0.0);
        }
    }
    // e and e2 the same array: it holds e.
    {
        std::mt19937_64 gen(3);
        const std::vector<double> full = random_sym(7, gen);
        RSq a = sym_store(full, 7, true), b = a;
        std::vector<double> d(7), e(7), e2(7), both(7);
        f01agc(7, a.data(), a.td, d.data(), e.data(), e2.data());
        // d is written again by this call and is not compared. Only the shared array matters: the
        // squares must not overwrite e, and the equality with the separate run is exact because
        // both do the same arithmetic.
        f01agc(7, b.data(), b.td, d.data(), both.data(), both.data());
        EXPECT_EQ(both, e);
    }
    // A row whose largest element lies below the safe minimum: f01agc
    // reflects it, f01ajc does not.
    {
        // 1e-310 is subnormal, below the smallest normal double of about 2.2e-308. The last row to
        // the left of its diagonal is (1e-310, 0), so its norm is 1e-310 and f01agc must deliver
        // it as e[2] with a minus sign, without losing it to underflow in the squares.
        std::vector<double> full{2.0, 0.5, 1e-310, 0.5, 3.0, 0.0, 1e-310, 0.0, 1.0};
        RSq a = sym_store(full, 3, true);
        double d[3], e[3], e2[3];
        f01agc(3, a.data(), a.td, d, e, e2);
        EXPECT_EQ(e[2], -1e-310);
        a = sym_store(full, 3, true);
        RSq z(3, kNaN);
        f01ajc(3, a.data(), a.td, d, e, z.data(), z.td);
        // f01ajc takes the same row as zero: e[2] is exactly 0, and since no reflection has mixed
        // the first two rows, e[1] is still the original 0.5.
        EXPECT_EQ(e[2], 0.0);
        EXPECT_EQ(e[1], 0.5);
    }
    // n = 0 writes nothing (null arrays would crash).
    f01agc(0, nullptr, 1, nullptr, nullptr, nullptr);
    f01ajc(0, nullptr, 1, nullptr, nullptr, nullptr, 1);
}

// ---- QL iterations ----

TEST(SymQl, ClosedForms) {
    {
        // d = (2, 2) with coupling e[1] = 1 is the matrix with rows (2, 1) and (1, 2), whose
        // eigenvalues are 2 - 1 and 2 + 1.
        double d[2] = {2.0, 2.0}, e[2] = {0.0, 1.0};
        Outcome o = run([&](ZorError *f) { f02avc(2, kEps, d, e, f); });
        expect_report(o, 0, factor_test::kSuccess, "f02avc");
        EXPECT_NEAR(d[0], 1.0, 2 * kEps);
        EXPECT_NEAR(d[1], 3.0, 4 * kEps);
    }
    // The tridiagonal (-1, 2, -1) of order n: 2 - 2 cos(k pi / (n + 1)); at
    // n = 300 a sweep makes more rotations than one block holds.
    for (int n : {7, 300}) {
        SCOPED_TRACE(n);
        std::vector<double> d(n, 2.0), e(n, -1.0), dv(n, 2.0), ev(n, -1.0);
        RSq z(n, kNaN);
        // f02amc multiplies its rotations onto whatever z holds. Starting from the identity leaves
        // the eigenvectors of T itself; starting from the Q of a reduction would give those of the
        // full matrix.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) z(i, j) = i == j ? 1.0 : 0.0;
        // f02avc overwrites d and e, so f02amc runs on its own copies dv and ev, and both results
        // are held against the same closed form.
        f02avc(n, kEps, d.data(), e.data(), nullptr);
        Outcome o = run([&](ZorError *f) { f02amc(n, kEps, dv.data(), ev.data(), z.data(), z.td, f); });
        expect_report(o, 0, factor_test::kSuccess, "f02amc");
        const double pi = std::acos(-1.0);
        for (int k = 0; k < n; ++k) {
            // k counts from 0 here, hence k + 1. The cosine falls as k grows, so the values come
            // in ascending order, the order the routines must return. For n = 7, k = 0 gives 2 - 2
            // cos(pi / 8), about 0.152, and k = 3 gives 2.
            const double want = 2.0 - 2.0 * std::cos((k + 1) * pi / (n + 1));
            EXPECT_NEAR(d[k], want, 4 * n * kEps);
            EXPECT_NEAR(dv[k], want, 4 * n * kEps);
        }
        // The residual needs T as a dense matrix, since d and e no longer hold it after the
        // iterations.
        std::vector<double> t(static_cast<std::size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i) {
            t[i * n + i] = 2.0;
            if (i > 0) t[i * n + i - 1] = t[(i - 1) * n + i] = -1.0;
        }
        EXPECT_LE(orth_error(z), 4 * n * kEps);
        // The last factor 4.0 bounds the spectrum: every eigenvalue of this T lies strictly
        // between 0 and 4.
        EXPECT_LE(eig_residual(t, z, dv.data()), 4 * n * kEps * 4.0);
        for (int i = 0; i < n; ++i)
            for (int j = n; j < z.td; ++j) EXPECT_TRUE(std::isnan(z(i, j)));
    }
}

TEST(SymQl, DiagonalInputIsOnlySorted) {
    // Equal values: f02amc's selection sort keeps the first in place.
    double d[4] = {3.0, 1.0, 3.0, 1.0}, e[4] = {9.0, 0.0, 0.0, 0.0};
    RSq z(4, kNaN);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) z(i, j) = i == j ? 1.0 : 0.0;
    f02amc(4, kEps, d, e, z.data(), z.td, nullptr);
    const double want[4] = {1.0, 1.0, 3.0, 3.0};
    // Traced on (3, 1, 3, 1): the first pass swaps positions 0 and 1, giving values (1, 3, 3, 1)
    // and columns (1, 0, 2, 3); the second swaps positions 1 and 3, giving (1, 1, 3, 3) and
    // columns (1, 3, 2, 0). A stable sort would end with columns (1, 3, 0, 2) instead.
    const int from[4] = {1, 3, 2, 0};  // column k of the result is e_from[k]
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d[k], want[k]);
        // Exact zeros and ones show that whole columns were exchanged along with their values and
        // that no rotation touched them.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(z(i, k), i == from[k] ? 1.0 : 0.0) << i << " " << k;
    }
    double d2[5] = {5.0, -1.0, 2.0, -1.0, 0.5}, e2[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    f02avc(5, kEps, d2, e2, nullptr);
    const double want2[5] = {-1.0, -1.0, 0.5, 2.0, 5.0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(d2[k], want2[k]);
    // n = 1: nothing to do; z unchanged.
    double d1 = 4.0, e1 = 7.0, z1 = 0.25;
    f02amc(1, kEps, &d1, &e1, &z1, 1, nullptr);
    EXPECT_EQ(d1, 4.0);
    EXPECT_EQ(e1, 0.0);
    EXPECT_EQ(z1, 0.25);
    // n = 0 writes nothing.
    f02avc(0, kEps, nullptr, nullptr, nullptr);
    f02amc(0, kEps, nullptr, nullptr, nullptr, 1, nullptr);
}

TEST(SymQl, NegligibilityBound) {
    // A coupling far below eps (|d|) is negligible: no rotation is made. With
    // acheps = 0 only an exact zero is, and the rotation shows in z.
    for (double acheps : {kEps, 0.0}) {
        double d[2] = {1.0, 2.0}, e[2] = {0.0, 1e-20};
        // The eigenvalues cannot tell the two cases apart, because the coupling shifts them by
        // about 1e-40, which is lost next to 1 and 2. The rotation angle is about 1e-20, and an
        // off-diagonal element of z can represent that.
        double z[4] = {1.0, 0.0, 0.0, 1.0};
        f02amc(2, acheps, d, e, z, 2, nullptr);
        EXPECT_EQ(d[0], 1.0);
        EXPECT_EQ(d[1], 2.0);
        if (acheps == 0.0) {
            EXPECT_NE(z[1], 0.0);
        } else {
            EXPECT_EQ(z[1], 0.0);
        }
    }
}

TEST(SymQl, TheBoundIsARunningMaximumOverTheCall) {
    // diag(1e8) + [[1, 1e-9], [1e-9, 1]]: the bound set at the first row,
    // acheps * 1e8, stays in force below it, so the coupling 1e-9 is
    // negligible and the eigenvalues are exactly 1, 1 and 1e8, with no
    // rotation made. A bound taken afresh at each row (acheps * 1) would
    // rotate and give 1 -+ 1e-9.
    double d[3] = {1e8, 1.0, 1.0}, e[3] = {0.0, 0.0, 1e-9};
    f02avc(3, kEps, d, e, nullptr);
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[1], 1.0);
    EXPECT_EQ(d[2], 1e8);
    double dv[3] = {1e8, 1.0, 1.0}, ev[3] = {0.0, 0.0, 1e-9};
    double z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    f02amc(3, kEps, dv, ev, z, 3, nullptr);
    EXPECT_EQ(dv[0], 1.0);
    EXPECT_EQ(dv[1], 1.0);
    EXPECT_EQ(dv[2], 1e8);
    // Sorting moves 1e8 from the first place to the last and permutes columns of z, so their order
    // is left open here. Elements other than 0 and 1 would betray a rotation.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(z[i] == 0.0 || z[i] == 1.0) << i;
}

TEST(SymQl, ReportingClearsTheCode) {
    for (int routine = 0; routine < 2; ++routine) {
        zor::test::Recorder rec;
        // A leftover code in the caller's record must be replaced by 0 on success, and the handler
        // must still be called exactly once.
        rec.record().code = 77;
        double d[3] = {1.0, 2.0, 3.0}, e[3] = {0.0, 0.5, 0.5}, z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        if (routine == 0)
            f02avc(3, kEps, d, e, rec.fail());
        else
            f02amc(3, kEps, d, e, z, 3, rec.fail());
        // This is an assertion that ends the test, because the next lines index the first call and
        // would read past an empty list.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, 0);
        EXPECT_EQ(rec.calls()[0].routine, routine == 0 ? "f02avc" : "f02amc");
    }
}

// ---- Drivers of the standard problem ----

TEST(SymDrivers, ReferenceCases) {
    // The count is compared at the end, so a shortened or unread reference table cannot let the
    // test pass with nothing checked.
    int seen = 0;
    for (const auto &c : reference()) {
        if (!starts_with(c.kind, "sym")) continue;
        ++seen;
        SCOPED_TRACE(c.kind + " " + std::to_string(c.m));
        const int n = c.m;
        // Of each case, lines[0] is the full matrix and lines[2] its eigenvalues; lines[1] is used
        // only for pencils, where it is B.
        const std::vector<double> &full = c.lines[0], &ref = c.lines[2];
        // The largest |eigenvalue| is the 2-norm of A. Errors are measured against it because the
        // method gives absolute accuracy on that scale, so tiny eigenvalues may have few correct
        // digits of their own.
        const double lmax = max_abs(ref);
        RSq a = sym_store(full, n, true);
        const RSq a0 = a;
        std::vector<double> r(n);
        Outcome o = run([&](ZorError *f) { f02aac(n, a.data(), a.td, r.data(), f); });
        expect_report(o, 0, factor_test::kSuccess, "f02aac");
        EXPECT_LE(value_error(r.data(), ref), 4 * n * kEps * lmax);
        for (int i = 0; i < n; ++i) {
            // f02aac may use the strict lower triangle as workspace, but the diagonal and
            // everything above it must stay. f02abc below has the stricter duty of returning the
            // whole matrix bit for bit.
            EXPECT_EQ(a(i, i), a0(i, i));
            for (int j = i + 1; j < a.td; ++j) EXPECT_TRUE(std::isnan(a(i, j)));
        }
        RSq b = a0, v(n, kNaN);
        std::vector<double> rv(n);
        o = run([&](ZorError *f) { f02abc(n, b.data(), b.td, rv.data(), v.data(), v.td, f); });
        expect_report(o, 0, factor_test::kSuccess, "f02abc");
        EXPECT_TRUE(same_bits(b, a0));
        EXPECT_LE(value_error(rv.data(), ref), 4 * n * kEps * lmax);
        for (int k = 1; k < n; ++k) EXPECT_LE(rv[k - 1], rv[k]);
        EXPECT_LE(orth_error(v), 4 * n * kEps);
        EXPECT_LE(eig_residual(full, v, rv.data()), 4 * n * kEps * lmax);
    }
    EXPECT_EQ(seen, 11);
}

// A NaN or an infinity anywhere in A (or in d, e of the tridiagonal
// iteration) leaves the eigenvalues undefined: every driver reports it as
// not converging (an infinity used to make every bound infinite and pass
// the diagonal back as the eigenvalues, a NaN to give NaN values, both
// with success), and the iteration changes nothing.
TEST(SymDrivers, NonFiniteInputIsReportedAsNotConverging) {
    const double inf = std::numeric_limits<double>::infinity();
    const int n = 3;
    const std::vector<double> base{4, 1, 0, 1, 3, 1, 0, 1, 2};
    struct Bad {
        int i, j;
        double v;
    };
    // The positions cover the diagonal and the strict lower triangle, including (2, 0), which is
    // zero in the base matrix and so is filled only by the bad value.
    const Bad cases[] = {{0, 0, kNaN}, {1, 0, kNaN}, {2, 2, inf}, {2, 1, -inf}, {2, 0, inf}};
    const std::vector<double> eye{1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (const Bad &c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + std::to_string(c.j) + " " + std::to_string(c.v));
        std::vector<double> full = base;
        // Both mirror elements are set because the standard drivers are given the lower triangle
        // and the pencil drivers the upper one; each then meets the bad value.
        full[c.i * n + c.j] = full[c.j * n + c.i] = c.v;
        const char *names[] = {"f02aac", "f02abc", "f02adc", "f02aec"};
        for (int routine = 0; routine < 4; ++routine) {
            // B is the identity, which is positive definite, so the pencil drivers cannot stop at
            // the factorisation and the only cause of failure is the value in A.
            RSq a = sym_store(full, n, routine < 2), b = sym_store(eye, n, false), v(n, 0.0);
            std::vector<double> r(n);
            const Outcome o = run([&](ZorError *f) {
                if (routine == 0) f02aac(n, a.data(), a.td, r.data(), f);
                if (routine == 1) f02abc(n, a.data(), a.td, r.data(), v.data(), v.td, f);
                if (routine == 2) f02adc(n, a.data(), a.td, b.data(), b.td, r.data(), f);
                if (routine == 3)
                    f02aec(n, a.data(), a.td, b.data(), b.td, r.data(), v.data(), v.td, f);
            });
            EXPECT_EQ(o.calls, 1);
            EXPECT_EQ(o.code, ZE_TOO_MANY_ITERATIONS) << names[routine];
            // The report must carry the name of the driver that was called, not that of an inner
            // routine.
            EXPECT_EQ(o.routine, names[routine]);
        }
    }
    // The iteration itself, on d and on e[1..n-1] (e[0] is not read).
    for (int at = 0; at < 5; ++at) {
        for (double v : {kNaN, inf, -inf}) {
            double d[3] = {1.0, 2.0, 3.0}, e[3] = {kNaN, 0.5, 0.5};
            double z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            (at < 3 ? d[at] : e[at - 2]) = v;
            const std::vector<double> d0(d, d + 3), e0(e, e + 3);
            // d, e and z are not reset between the two routines. That works because the first must
            // leave them unchanged, which the byte comparisons confirm before the second runs.
            for (int routine = 0; routine < 2; ++routine) {
                const Outcome o = run([&](ZorError *f) {
                    if (routine == 0) f02avc(n, kEps, d, e, f);
                    if (routine == 1) f02amc(n, kEps, d, e, z, n, f);
                });
                EXPECT_EQ(o.code, ZE_TOO_MANY_ITERATIONS) << at << " " << v;
                EXPECT_EQ(o.routine, routine == 0 ? "f02avc" : "f02amc");
                for (int i = 0; i < 3; ++i) {
                    // Bytes are compared because a NaN is unequal to itself, so an ordinary
                    // equality would fail on the very elements under test.
                    EXPECT_EQ(std::memcmp(&d[i], &d0[i], sizeof(double)), 0);
                    EXPECT_EQ(std::memcmp(&e[i], &e0[i], sizeof(double)), 0);
                    // Index 4 * i walks the diagonal of the 3 by 3 array: 0, 4 and 8.
                    EXPECT_EQ(z[4 * i], 1.0);
                }
            }
        }
    }
}

TEST(SymDrivers, ArgumentChecks) {
    struct Case {
        int routine;
        // Each case carries every dimension, though f02aac uses only n and tda, and only the
        // pencil drivers use tdb. In the last case tda and tdv are both too small and the text for
        // tda is expected, which fixes the order of the checks.
        Integer n, tda, tdb, tdv;
        std::string text;
    } cases[] = {
        {0, 0, 1, 1, 1, int_lt("n", 0)},
        {0, 3, 2, 3, 3, two_int_lt("tda", 2, "n", 3)},
        {1, -1, 1, 1, 1, int_lt("n", -1)},
        {1, 3, 3, 3, 2, two_int_lt("tdv", 2, "n", 3)},
        {2, 4, 4, 3, 4, two_int_lt("tdb", 3, "n", 4)},
        {3, 4, 4, 4, 3, two_int_lt("tdv", 3, "n", 4)},
        {3, 4, 3, 4, 3, two_int_lt("tda", 3, "n", 4)},
    };
    const char *names[] = {"f02aac", "f02abc", "f02adc", "f02aec"};
    for (const auto &c : cases) {
        // r holds a marker and the matrices are null, so the arguments must be rejected before any
        // array is read or written.
        double r = -5.0;
        Outcome o = run([&](ZorError *f) {
            if (c.routine == 0) f02aac(c.n, nullptr, c.tda, &r, f);
            if (c.routine == 1) f02abc(c.n, nullptr, c.tda, &r, nullptr, c.tdv, f);
            if (c.routine == 2) f02adc(c.n, nullptr, c.tda, nullptr, c.tdb, &r, f);
            if (c.routine == 3) f02aec(c.n, nullptr, c.tda, nullptr, c.tdb, &r, nullptr, c.tdv, f);
        });
        // rfind with start position 0 can match only at the beginning, so this tests for a prefix:
        // messages that compare two integers start with ZE_2_ and go with the two-argument code.
        const Integer code = c.text.rfind("ZE_2_", 0) == 0 ? ZE_2_INT_ARG_LT : ZE_INT_ARG_LT;
        expect_report(o, code, c.text, names[c.routine]);
        EXPECT_EQ(r, -5.0);
    }
    using zor::test::BadArgs;
    // Index i stands for the i-th check in the expected order, not for the position in the
    // argument list. For f02aec the indices 0 to 3 are n, tda, tdb and tdv.
    auto pick = [](BadArgs bad, int i, Integer badv, Integer good) { return bad[i] ? badv : good; };
    zor::test::expect_record_check_order({
        {"f02aac", 2, [&](BadArgs b, ZorError *f) { f02aac(pick(b, 0, 0, 3), nullptr, pick(b, 1, 2, 3), nullptr, f); }},
        {"f02abc", 3,
         [&](BadArgs b, ZorError *f) {
             f02abc(pick(b, 0, 0, 3), nullptr, pick(b, 1, 2, 3), nullptr, nullptr, pick(b, 2, 1, 3), f);
         }},
        {"f02adc", 3,
         [&](BadArgs b, ZorError *f) {
             f02adc(pick(b, 0, 0, 3), nullptr, pick(b, 1, 2, 3), nullptr, pick(b, 2, 1, 3), nullptr, f);
         }},
        {"f02aec", 4,
         [&](BadArgs b, ZorError *f) {
             f02aec(pick(b, 0, 0, 3), nullptr, pick(b, 1, 2, 3), nullptr, pick(b, 2, 1, 3), nullptr,
                    nullptr, pick(b, 3, 0, 3), f);
         }},
    });
}

// ---- The pencil ----

// B = L L^T and A = L S L^T, from the outputs of f01aec.
void expect_reduction(const std::vector<double> &fa, const std::vector<double> &fb, const RSq &a,
                      const RSq &b, const std::vector<double> &dl, int n) {
    // The diagonal of L comes from dl, because the diagonal of b still belongs to B; only the part
    // below it holds L. In the same way S is read from the lower triangle of a and mirrored, since
    // above the diagonal a still holds A.
    auto L = [&](int i, int j) -> double { return i == j ? dl[i] : (j < i ? b(i, j) : 0.0); };
    auto S = [&](int i, int j) -> double { return j <= i ? a(i, j) : a(j, i); };
    const double bmax = max_abs(fb), amax = max_abs(fa);
    double eb = 0.0, ea = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double s = 0.0L, t = 0.0L;
            for (int k = 0; k < n; ++k) {
                s += static_cast<long double>(L(i, k)) * L(j, k);
                // u is (S L^T)(k, j), so t adds up to (L S L^T)(i, j), while s is (L L^T)(i, j).
                // The four nested loops cost n^4 steps, acceptable only for the small orders used
                // here.
                long double u = 0.0L;
                for (int m = 0; m < n; ++m) u += static_cast<long double>(S(k, m)) * L(j, m);
                t += static_cast<long double>(L(i, k)) * u;
            }
            eb = zor::test::worst(eb, static_cast<double>(std::fabs(s - fb[i * n + j])));
            ea = zor::test::worst(ea, static_cast<double>(std::fabs(t - fa[i * n + j])));
        }
    EXPECT_LE(eb, 4 * n * kEps * bmax);
    EXPECT_LE(ea, 64 * n * kEps * amax);
}

TEST(SymPencil, ReductionAndBackTransformation) {
    std::mt19937_64 gen(5);
    for (int n : {1, 4, 11}) {
        SCOPED_TRACE(n);
        const std::vector<double> fa = random_sym(n, gen);
        std::vector<double> fb = random_sym(n, gen);
        // A symmetric matrix that is strictly diagonally dominant with a positive diagonal is
        // positive definite, so the factorisation has to succeed.
        for (int i = 0; i < n; ++i) fb[i * n + i] = n + 1.0;  // diagonally dominant
        RSq a = sym_store(fa, n, false), b = sym_store(fb, n, false);
        const RSq a0 = a, b0 = b;
        std::vector<double> dl(n);
        Outcome o = run([&](ZorError *f) { f01aec(n, a.data(), a.td, b.data(), b.td, dl.data(), f); });
        expect_report(o, 0, factor_test::kSuccess, "f01aec");
        for (int i = 0; i < n; ++i)
            for (int j = i; j < a.td; ++j) {
                // The diagonal of a is left out of the comparison because it now holds S; that of
                // b is included because L keeps its diagonal in dl. Bytes are compared since the
                // padding columns may be NaN.
                if (j > i) {
                    EXPECT_EQ(std::memcmp(&a(i, j), &a0(i, j), sizeof(double)), 0);
                }
                EXPECT_EQ(std::memcmp(&b(i, j), &b0(i, j), sizeof(double)), 0);
            }
        expect_reduction(fa, fb, a, b, dl, n);

        // Back-transformation: L^T X = Y for columns m1 .. m2 only; m1 > m2
        // changes nothing; b and dl come back as they were.
        RSq y(n, kNaN);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) y(i, j) = std::sin(1.0 + i + 3 * j);
        RSq x = y;
        const RSq b1 = b;
        const std::vector<double> dl1 = dl;
        // Column numbers are 1-based and inclusive, so 2 to 1 is an empty range.
        f01afc(n, 2, 1, b.data(), b.td, dl.data(), x.data(), x.td);
        EXPECT_TRUE(same_bits(x, y));
        // For n > 1 the range starts at the second column, leaving column 0 as a witness that
        // columns outside it are untouched. For n = 1 the only column has to be transformed.
        const int m1 = n > 1 ? 2 : 1;
        f01afc(n, m1, n, b.data(), b.td, dl.data(), x.data(), x.td);
        EXPECT_TRUE(same_bits(b, b1));
        EXPECT_EQ(dl, dl1);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                if (j + 1 < m1) {
                    EXPECT_EQ(x(i, j), y(i, j));
                    continue;
                }
                long double s = 0.0L;  // (L^T x)_i
                // L^T is upper triangular, so row i starts at k = i and uses L(k, i), which is
                // b(k, i) below the diagonal and dl[i] on it. The product must return the
                // right-hand side y that the solve started from.
                for (int k = i; k < n; ++k)
                    s += static_cast<long double>(k == i ? dl[i] : b(k, i)) * x(k, j);
                EXPECT_NEAR(static_cast<double>(s), y(i, j), 16 * n * kEps);
            }
    }
}

TEST(SymPencil, ReferenceCases) {
    int seen = 0;
    for (const auto &c : reference()) {
        if (c.kind != "pencil") continue;
        ++seen;
        const int n = c.m;
        SCOPED_TRACE(n);
        const std::vector<double> &fa = c.lines[0], &fb = c.lines[1], &ref = c.lines[2];
        const double lmax = max_abs(ref);
        // cond(B) of the case, from its construction: up to 1e6.
        const double cond = n == 4 ? 10.0 : n == 10 ? 1e3 : 1e6;
        // What the drivers leave in a and b: the reduction of f01aec (S, and
        // L below B), with f02adc's reflections below S's diagonal.
        RSq sa = sym_store(fa, n, false), sb = sym_store(fb, n, false);
        std::vector<double> dl(n);
        // This separate reduction supplies the expected contents of a and b, which the drivers
        // must match bit for bit, not just to a tolerance.
        f01aec(n, sa.data(), sa.td, sb.data(), sb.td, dl.data(), nullptr);
        RSq a = sym_store(fa, n, false), b = sym_store(fb, n, false);
        std::vector<double> r(n);
        Outcome o = run([&](ZorError *f) { f02adc(n, a.data(), a.td, b.data(), b.td, r.data(), f); });
        expect_report(o, 0, factor_test::kSuccess, "f02adc");
        // Reducing the pencil multiplies by the inverse of L from both sides, so the error bound
        // grows with the condition number of B.
        EXPECT_LE(value_error(r.data(), ref), 4 * n * kEps * cond * lmax);
        EXPECT_TRUE(same_bits(b, sb));
        for (int i = 0; i < n; ++i)
            for (int j = i; j < a.td; ++j)
                EXPECT_EQ(std::memcmp(&a(i, j), &sa(i, j), sizeof(double)), 0) << i << " " << j;
        a = sym_store(fa, n, false);
        b = sym_store(fb, n, false);
        RSq v(n, kNaN);
        std::vector<double> rv(n);
        o = run([&](ZorError *f) {
            f02aec(n, a.data(), a.td, b.data(), b.td, rv.data(), v.data(), v.td, f);
        });
        expect_report(o, 0, factor_test::kSuccess, "f02aec");
        // Unlike f02adc, f02aec must leave the whole of S in a, including the part below the
        // diagonal.
        EXPECT_TRUE(same_bits(a, sa));
        EXPECT_TRUE(same_bits(b, sb));
        EXPECT_LE(value_error(rv.data(), ref), 4 * n * kEps * cond * lmax);
        EXPECT_LE(orth_error(v, fb), 4 * n * kEps * cond);
        // With V^T B V = I, a column of V can be as long as one over the square root of B's
        // smallest eigenvalue. Dividing by the sizes of the eigenvalues and of B and by sqrt(cond)
        // makes the residual a relative figure.
        EXPECT_LE(eig_residual(fa, v, rv.data(), fb) / (lmax * max_abs(fb) * std::sqrt(cond)),
                  4 * n * kEps * cond);
    }
    EXPECT_EQ(seen, 3);
}

TEST(SymPencil, IdentityAndOrderOne) {
    std::mt19937_64 gen(9);
    const int n = 9;
    const std::vector<double> fa = random_sym(n, gen);
    std::vector<double> fi(n * n, 0.0);
    for (int i = 0; i < n; ++i) fi[i * n + i] = 1.0;
    RSq a = sym_store(fa, n, true);
    std::vector<double> r0(n), r(n), rv(n);
    f02aac(n, a.data(), a.td, r0.data(), nullptr);
    // The standard driver was given the lower triangle and wrote into it; the pencil drivers take
    // the upper one, so A is stored again in the other form.
    a = sym_store(fa, n, false);
    RSq b = sym_store(fi, n, false);
    f02adc(n, a.data(), a.td, b.data(), b.td, r.data(), nullptr);
    EXPECT_LE(value_error(r.data(), r0), 2 * n * kEps * max_abs(r0));
    a = sym_store(fa, n, false);
    b = sym_store(fi, n, false);
    RSq v(n, kNaN);
    f02aec(n, a.data(), a.td, b.data(), b.td, rv.data(), v.data(), v.td, nullptr);
    EXPECT_LE(orth_error(v), 4 * n * kEps);

    // n = 1.
    RSq a1(1, kNaN), b1(1, kNaN), v1(1, kNaN);
    // 3 x = r 4 x gives r = 0.75, and the scaling x 4 x = 1 gives x = 0.5.
    a1(0, 0) = 3.0;
    b1(0, 0) = 4.0;
    double r1 = 0.0;
    f02adc(1, a1.data(), a1.td, b1.data(), b1.td, &r1, nullptr);
    EXPECT_EQ(r1, 0.75);
    // The first call left S = 3 / (2 * 2) = 0.75 in a1. Without restoring 3, the next call would
    // reduce it a second time and return 0.1875. b1 needs no reset, as its diagonal is kept.
    a1(0, 0) = 3.0;
    f02aec(1, a1.data(), a1.td, b1.data(), b1.td, &r1, v1.data(), v1.td, nullptr);
    EXPECT_EQ(r1, 0.75);
    EXPECT_EQ(v1(0, 0), 0.5);
    EXPECT_EQ(b1(0, 0), 4.0);
    a1(0, 0) = -2.0;
    f02aac(1, a1.data(), a1.td, &r1, nullptr);
    EXPECT_EQ(r1, -2.0);
    f02abc(1, a1.data(), a1.td, &r1, v1.data(), v1.td, nullptr);
    EXPECT_EQ(r1, -2.0);
    EXPECT_EQ(v1(0, 0), 1.0);
}

TEST(SymPencil, NotPositiveDefinite) {
    // B with its third pivot negative; and pivots 0 and NaN at the first.
    const int n = 4;
    std::mt19937_64 gen(11);
    const std::vector<double> fa = random_sym(n, gen);
    // With 4 in front, L(0, 0) = 2, L(1, 0) = 2 / 2 = 1, L(1, 1) = sqrt(5 - 1) = 2 and L(2, 1) = 1
    // / 2 = 0.5. The third pivot is then -1 - 0.25 = -1.25, where the factorisation stops.
    const std::vector<double> fb{4, 2, 0, 0, 2, 5, 1, 0, 0, 1, -1, 0, 0, 0, 0, 3};
    for (double b00 : {4.0, 0.0, -1.0, kNaN}) {
        SCOPED_TRACE(b00);
        std::vector<double> fbb = fb;
        fbb[0] = b00;
        for (int routine = 0; routine < 3; ++routine) {
            // r and v are filled with -3 so that any partial result written before the failure is
            // found out.
            RSq a = sym_store(fa, n, false), b = sym_store(fbb, n, false), v(n, -3.0);
            const RSq b0 = b;
            std::vector<double> r(n, -3.0), dl(n);
            Outcome o = run([&](ZorError *f) {
                if (routine == 0) f01aec(n, a.data(), a.td, b.data(), b.td, dl.data(), f);
                if (routine == 1) f02adc(n, a.data(), a.td, b.data(), b.td, r.data(), f);
                if (routine == 2) f02aec(n, a.data(), a.td, b.data(), b.td, r.data(), v.data(), v.td, f);
            });
            const char *names[] = {"f01aec", "f02adc", "f02aec"};
            expect_report(o, ZE_NOT_POS_DEF, factor_test::kNotPosDef, names[routine]);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(r[i], -3.0);
                for (int j = 0; j < n; ++j) {
                    EXPECT_EQ(v(i, j), -3.0);
                    // a: lower triangle the transpose of the upper.
                    EXPECT_EQ(a(i, j), fa[i * n + j]);
                    if (j >= i) {
                        // Bytes are compared because B(0, 0) is itself NaN in one of the cases.
                        EXPECT_EQ(std::memcmp(&b(i, j), &b0(i, j), sizeof(double)), 0);
                    }
                }
            }
            if (b00 == 4.0) {
                // Failure at pivot 2: columns 0, 1 hold L; the last column
                // holds B's transpose.
                EXPECT_EQ(b(1, 0), 1.0);
                EXPECT_EQ(b(2, 0), 0.0);
                EXPECT_EQ(b(2, 1), 0.5);
                EXPECT_EQ(b(3, 2), 0.0);
            }
        }
    }
}

TEST(SymDrivers, AllocationFailures) {
    std::mt19937_64 gen(13);
    const int n = 5;
    const std::vector<double> fa = random_sym(n, gen);
    std::vector<double> fb = random_sym(n, gen);
    // The raised diagonal keeps B positive definite, so a failed allocation is the only error that
    // can be reported.
    for (int i = 0; i < n; ++i) fb[i * n + i] = 8.0;
    const char *names[] = {"f02aac", "f02abc", "f02adc", "f02aec"};
    for (int routine = 0; routine < 4; ++routine) {
        SCOPED_TRACE(names[routine]);
        const bool pencil = routine >= 2;
        RSq a = sym_store(fa, n, !pencil), b = sym_store(fb, n, false), v(n, -3.0);
        const RSq a0 = a, b0 = b, v0 = v;
        std::vector<double> r(n, -3.0);
        Outcome o;
        {
            // The block ends the forced failure before the checks, which may allocate memory
            // themselves.
            AllocationFailure first(1);
            o = run([&](ZorError *f) {
                if (routine == 0) f02aac(n, a.data(), a.td, r.data(), f);
                if (routine == 1) f02abc(n, a.data(), a.td, r.data(), v.data(), v.td, f);
                if (routine == 2) f02adc(n, a.data(), a.td, b.data(), b.td, r.data(), f);
                if (routine == 3) f02aec(n, a.data(), a.td, b.data(), b.td, r.data(), v.data(), v.td, f);
            });
        }
        expect_report(o, ZE_ALLOC_FAIL, factor_test::kAllocFail, names[routine]);
        // The first allocation comes before anything is written, so its failure must leave the
        // matrices, the vectors and r exactly as they were.
        EXPECT_TRUE(same_bits(a, a0));
        EXPECT_TRUE(same_bits(b, b0));
        EXPECT_TRUE(same_bits(v, v0));
        for (double x : r) EXPECT_EQ(x, -3.0);
    }
    // f02aec's second array comes after the reduction: a and b then hold
    // S and L as f01aec leaves them.
    RSq a = sym_store(fa, n, false), b = sym_store(fb, n, false), v(n, -3.0);
    RSq sa = a, sb = b;
    std::vector<double> dl(n), r(n, -3.0);
    f01aec(n, sa.data(), sa.td, sb.data(), sb.td, dl.data(), nullptr);
    Outcome o;
    {
        AllocationFailure second(2);
        o = run([&](ZorError *f) {
            f02aec(n, a.data(), a.td, b.data(), b.td, r.data(), v.data(), v.td, f);
        });
    }
    expect_report(o, ZE_ALLOC_FAIL, factor_test::kAllocFail, "f02aec");
    EXPECT_TRUE(same_bits(a, sa));
    EXPECT_TRUE(same_bits(b, sb));
    for (double x : r) EXPECT_EQ(x, -3.0);
    for (double x : v.v) EXPECT_EQ(x, -3.0);
}

TEST(SymDrivers, ClearTheCodeAndReportSuccess) {
    zor::test::Recorder rec;
    rec.record().code = 33;
    RSq a(2, kNaN);
    a(0, 0) = 2.0;
    // Only the lower triangle is filled and a(0, 1) stays NaN, which also shows that the driver
    // does not need it. The eigenvalues of the rows (2, 1) and (1, 2) are 1 and 3.
    a(1, 0) = 1.0;
    a(1, 1) = 2.0;
    double r[2];
    f02aac(2, a.data(), a.td, r, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, 0);
    EXPECT_NEAR(r[0], 1.0, 2 * kEps);
    EXPECT_NEAR(r[1], 3.0, 4 * kEps);
    // A null record on success shows nothing.
    zor::test::BoxCapture boxes;
    // The first call may have changed a below the diagonal, but the values of this second call are
    // not checked, only that a successful call without a record stays silent.
    f02aac(2, a.data(), a.td, r, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
