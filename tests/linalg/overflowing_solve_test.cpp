// The solves with Crout factors (f04ajc, and f04akc for complex systems)
// when the substitutions overflow on the way although the solution is
// representable: such a column is solved again from its right-hand side
// scaled by a power of two, as the one-call solvers f04arc and f04adc do;
// the other columns keep every bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"

namespace {

// The Crout factors of the n x n matrix a, by f03afc (real) or f03ahc
// (complex).
template <class T>
struct Factors {
    std::vector<T> a;
    std::vector<Integer> pivot;
};

void crout(Integer n, double a[], Integer pivot[], ZorError *fail) {
    double d1 = 0.0;
    Integer id = 0;
    f03afc(n, a, n, pivot, &d1, &id, fail);
}

void crout(Integer n, Complex a[], Integer pivot[], ZorError *fail) {
    Complex d1{0.0, 0.0};
    Integer id = 0;
    f03ahc(n, a, n, pivot, &d1, &id, fail);
}

template <class T>
Factors<T> factorise(std::vector<T> a, Integer n) {
    Factors<T> f{std::move(a), std::vector<Integer>(static_cast<std::size_t>(n))};
    zor::test::Recorder rec;
    crout(n, f.a.data(), f.pivot.data(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
    return f;
}

// Within a few units in the last place of want. eps comes first so that
// the bound stays finite up to |want| = DBL_MAX.
void expect_close(double got, double want, const std::string &what) {
    EXPECT_TRUE(std::isfinite(got)) << what << ": " << got;
    EXPECT_LE(std::fabs(got - want), 4.0 * DBL_EPSILON * std::fabs(want)) << what << ": " << got << " vs " << want;
}

TEST(OverflowingSolve, ColumnsNearTheTopOfTheRangeAreSolvedAgainScaled) {
    // A = [[4, -1], [-1, 4]]: A x = (c, c) has x = (c/3, c/3), and
    // A x = (-c, c) has x = (-c/5, c/5), for any c.
    const auto f = factorise<double>({4.0, -1.0, -1.0, 4.0}, 2);
    const double big = DBL_MAX;
    // Three columns: (M, M), (1, 2) ordinary, (-M, M).
    std::vector<double> b = {big, 1.0, -big, big, 2.0, big};
    zor::test::Recorder rec;
    f04ajc(2, 3, f.a.data(), 2, f.pivot.data(), b.data(), 3, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
    expect_close(b[0], big / 3.0, "x1 of (M, M)");
    expect_close(b[3], big / 3.0, "x2 of (M, M)");
    expect_close(b[2], -big / 5.0, "x1 of (-M, M)");
    expect_close(b[5], big / 5.0, "x2 of (-M, M)");
    // The ordinary column has the bits of its own solve.
    std::vector<double> one = {1.0, 2.0};
    zor::test::Recorder rec1;
    f04ajc(2, 1, f.a.data(), 2, f.pivot.data(), one.data(), 1, rec1.fail());
    EXPECT_EQ(b[1], one[0]);
    EXPECT_EQ(b[4], one[1]);
    // (1 4 + 2 1)/15 and (1 + 2 4)/15: 6/15 and 9/15.
    expect_close(one[0], 0.4, "x1 of (1, 2)");
    expect_close(one[1], 0.6, "x2 of (1, 2)");
    // The ordinary column first: the column solved again is the
    // overflowing one's own, (M, M), giving M/3.
    std::vector<double> b2 = {1.0, big, 2.0, big};
    zor::test::Recorder rec2;
    f04ajc(2, 2, f.a.data(), 2, f.pivot.data(), b2.data(), 2, rec2.fail());
    EXPECT_EQ(rec2.record().code, ZE_NOERROR) << rec2.record().message;
    EXPECT_EQ(b2[0], one[0]);
    EXPECT_EQ(b2[2], one[1]);
    expect_close(b2[1], big / 3.0, "x1 of (M, M) after (1, 2)");
    expect_close(b2[3], big / 3.0, "x2 of (M, M) after (1, 2)");
}

TEST(OverflowingSolve, SolvedAgainColumnsMatchTheOneCallSolver) {
    // f04arc has rescued such solves before; f04ajc now gives its bits.
    const std::vector<double> a0 = {4.0, -1.0, 0.5, -1.0, 4.0, -1.0, 0.25, -1.0, 4.0};
    const double big = DBL_MAX;
    const std::vector<std::vector<double>> rhs = {
        {big, big, big}, {big, -big, big}, {big, 0.5 * big, -big}, {1.0, 2.0, 3.0}};
    const auto f = factorise<double>(a0, 3);
    for (const auto &col : rhs) {
        std::vector<double> x = col;
        zor::test::Recorder rec;
        f04ajc(3, 1, f.a.data(), 3, f.pivot.data(), x.data(), 1, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        std::vector<double> a = a0, y(3);
        zor::test::Recorder rec2;
        f04arc(3, a.data(), 3, col.data(), y.data(), rec2.fail());
        EXPECT_EQ(rec2.record().code, ZE_NOERROR) << rec2.record().message;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(x[i])) << i;
            EXPECT_EQ(x[i], y[i]) << i;
        }
        // The residual, scaled down, is small against the scaled b.
        for (int i = 0; i < 3; ++i) {
            double r = -std::ldexp(col[i], -1023);
            for (int j = 0; j < 3; ++j) r += a0[i * 3 + j] * std::ldexp(x[j], -1023);
            EXPECT_LE(std::fabs(r), 1e-14) << i;
        }
    }
}

TEST(OverflowingSolve, SolutionsBeyondTheRangeStayInfinite) {
    // A = [[1e-300, 0], [0, 1]] with b = (1e10, 1): x1 = 1e310 overflows
    // however b is scaled, and is left infinite (f04ajc has no code for it).
    // The first solve makes x2 NaN (the zero of L times the infinite x1);
    // the scaled one finds it, 1.
    const auto f = factorise<double>({1e-300, 0.0, 0.0, 1.0}, 2);
    std::vector<double> b = {1e10, 1.0};
    zor::test::Recorder rec;
    f04ajc(2, 1, f.a.data(), 2, f.pivot.data(), b.data(), 1, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_TRUE(std::isinf(b[0]));
    EXPECT_EQ(b[1], 1.0);
}

void expect_close(Complex got, Complex want, const std::string &what) {
    expect_close(got.re, want.re, what + " (re)");
    expect_close(got.im, want.im, what + " (im)");
}

TEST(OverflowingSolve, ComplexColumnsNearTheTopOfTheRangeAreSolvedAgainScaled) {
    // A = s [[4, -1], [-1, 4]] with s = 1 or i: A x = (c, c) has
    // x = (c/(3s), c/(3s)) and A x = (-c, c) has x = (-c/(5s), c/(5s)), for
    // any complex c; the forward substitution adds c and c/4 on the way.
    // Columns: (M, M), (M + iM, M + iM), an ordinary one, (-M, M).
    const double big = DBL_MAX;
    const Complex ordinary[2] = {{1.0, 2.0}, {2.0, -1.0}};
    for (const Complex s : {Complex{1.0, 0.0}, Complex{0.0, 1.0}}) {
        SCOPED_TRACE(s.im);
        const Complex m1{-s.re, -s.im}, four{4.0 * s.re, 4.0 * s.im};
        const auto f = factorise<Complex>({four, m1, m1, four}, 2);
        std::vector<Complex> b = {{big, 0.0}, {big, big}, ordinary[0], {-big, 0.0},
                                  {big, 0.0}, {big, big}, ordinary[1], {big, 0.0}};
        zor::test::Recorder rec;
        f04akc(2, 4, f.a.data(), 2, f.pivot.data(), b.data(), 4, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
        // c/(3s): c/3 for s = 1, -i c/3 for s = i.
        const auto over = [&](Complex c, double d) {
            const Complex q{c.re / d, c.im / d};
            return s.im == 0.0 ? q : Complex{q.im, -q.re};
        };
        for (int i = 0; i < 2; ++i) {
            expect_close(b[4 * i], over({big, 0.0}, 3.0), "x of (M, M)");
            expect_close(b[4 * i + 1], over({big, big}, 3.0), "x of (M + iM, M + iM)");
        }
        expect_close(b[3], over({-big, 0.0}, 5.0), "x1 of (-M, M)");
        expect_close(b[7], over({big, 0.0}, 5.0), "x2 of (-M, M)");
        // The ordinary column has the bits of its own solve.
        std::vector<Complex> one = {ordinary[0], ordinary[1]};
        zor::test::Recorder rec1;
        f04akc(2, 1, f.a.data(), 2, f.pivot.data(), one.data(), 1, rec1.fail());
        EXPECT_EQ(b[2].re, one[0].re);
        EXPECT_EQ(b[2].im, one[0].im);
        EXPECT_EQ(b[6].re, one[1].re);
        EXPECT_EQ(b[6].im, one[1].im);
    }
}

TEST(OverflowingSolve, SolvedAgainComplexColumnsMatchTheOneCallSolver) {
    // f04adc has rescued such solves before; f04akc now gives its bits.
    const std::vector<Complex> a0 = {{4.0, 1.0},  {-1.0, 0.5}, {0.5, 0.0},  {-1.0, -0.5}, {4.0, -1.0},
                                     {-1.0, 0.0}, {0.25, 0.0}, {-1.0, 0.25}, {4.0, 0.5}};
    const double big = DBL_MAX;
    const std::vector<std::vector<Complex>> rhs = {
        {{big, 0.0}, {big, 0.0}, {big, 0.0}},
        {{big, big}, {-big, big}, {big, -big}},
        {{0.0, big}, {0.5 * big, 0.0}, {-big, 0.0}},
        {{1.0, 0.0}, {2.0, 1.0}, {3.0, -1.0}}};
    const auto f = factorise<Complex>(a0, 3);
    for (const auto &col : rhs) {
        std::vector<Complex> x = col;
        zor::test::Recorder rec;
        f04akc(3, 1, f.a.data(), 3, f.pivot.data(), x.data(), 1, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        std::vector<Complex> a = a0, y(3);
        zor::test::Recorder rec2;
        f04adc(3, 1, a.data(), 3, col.data(), 1, y.data(), 1, rec2.fail());
        EXPECT_EQ(rec2.record().code, ZE_NOERROR) << rec2.record().message;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(x[i].re) && std::isfinite(x[i].im)) << i;
            EXPECT_EQ(x[i].re, y[i].re) << i;
            EXPECT_EQ(x[i].im, y[i].im) << i;
        }
        // The residual, scaled down, is small against the scaled b.
        for (int i = 0; i < 3; ++i) {
            double rre = -std::ldexp(col[i].re, -1023), rim = -std::ldexp(col[i].im, -1023);
            for (int j = 0; j < 3; ++j) {
                const Complex aij = a0[i * 3 + j];
                const double xre = std::ldexp(x[j].re, -1023), xim = std::ldexp(x[j].im, -1023);
                rre += aij.re * xre - aij.im * xim;
                rim += aij.re * xim + aij.im * xre;
            }
            EXPECT_LE(std::fabs(rre), 1e-14) << i;
            EXPECT_LE(std::fabs(rim), 1e-14) << i;
        }
    }
}

TEST(OverflowingSolve, ComplexSolutionsBeyondTheRangeStayInfinite) {
    // A = diag(1e-300, i) with b = (1e10, i): x1 = 1e310 overflows however b
    // is scaled and is left infinite (f04akc has no code for it); x2 = 1,
    // which the first solve loses to the infinite x1.
    const auto f = factorise<Complex>({{1e-300, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 1.0}}, 2);
    std::vector<Complex> b = {{1e10, 0.0}, {0.0, 1.0}};
    zor::test::Recorder rec;
    f04akc(2, 1, f.a.data(), 2, f.pivot.data(), b.data(), 1, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_TRUE(std::isinf(b[0].re)) << b[0].re;
    EXPECT_EQ(b[1].re, 1.0);
    EXPECT_EQ(b[1].im, 0.0);
}

TEST(OverflowingSolve, WithoutTheSpaceForTheColumnEachColumnIsSolvedOnce) {
    // The kept column is the solves' only request: refused, the columns are
    // solved as they are, success reported, an overflowing one left as it
    // comes out and an ordinary one with its bits.
    const double big = DBL_MAX;
    {
        const auto f = factorise<double>({4.0, -1.0, -1.0, 4.0}, 2);
        std::vector<double> b = {big, 1.0, big, 2.0}, want = {1.0, 2.0};
        f04ajc(2, 1, f.a.data(), 2, f.pivot.data(), want.data(), 1, nullptr);
        zor::test::Recorder rec;
        {
            zor::test::AllocationFailure first(1);
            f04ajc(2, 2, f.a.data(), 2, f.pivot.data(), b.data(), 2, rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_FALSE(std::isfinite(b[0]) && std::isfinite(b[2]));
        EXPECT_EQ(b[1], want[0]);
        EXPECT_EQ(b[3], want[1]);
    }
    {
        const auto f = factorise<Complex>({{4.0, 0.0}, {-1.0, 0.0}, {-1.0, 0.0}, {4.0, 0.0}}, 2);
        std::vector<Complex> b = {{big, 0.0}, {1.0, 2.0}, {big, 0.0}, {2.0, -1.0}},
                             want = {{1.0, 2.0}, {2.0, -1.0}};
        f04akc(2, 1, f.a.data(), 2, f.pivot.data(), want.data(), 1, nullptr);
        zor::test::Recorder rec;
        {
            zor::test::AllocationFailure first(1);
            f04akc(2, 2, f.a.data(), 2, f.pivot.data(), b.data(), 2, rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_FALSE(std::isfinite(b[0].re) && std::isfinite(b[2].re));
        EXPECT_EQ(b[1].re, want[0].re);
        EXPECT_EQ(b[1].im, want[0].im);
        EXPECT_EQ(b[3].re, want[1].re);
        EXPECT_EQ(b[3].im, want[1].im);
    }
}

}  // namespace
