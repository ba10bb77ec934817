// The solve with Crout factors (f04ajc) when the substitutions overflow on
// the way although the solution is representable: such a column is solved
// again from its right-hand side scaled by a power of two, as f04arc does;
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

struct Factors {
    std::vector<double> a;
    std::vector<Integer> pivot;
};

Factors factorise(std::vector<double> a, Integer n) {
    Factors f{std::move(a), std::vector<Integer>(static_cast<std::size_t>(n))};
    double d1 = 0.0;
    Integer id = 0;
    zor::test::Recorder rec;
    f03afc(n, f.a.data(), n, f.pivot.data(), &d1, &id, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
    return f;
}

// Within a few units in the last place of want.
void expect_close(double got, double want, const std::string &what) {
    EXPECT_TRUE(std::isfinite(got)) << what << ": " << got;
    EXPECT_LE(std::fabs(got - want), 4.0 * std::fabs(want) * DBL_EPSILON) << what << ": " << got << " vs " << want;
}

TEST(OverflowingSolve, ColumnsNearTheTopOfTheRangeAreSolvedAgainScaled) {
    // A = [[4, -1], [-1, 4]]: A x = (c, c) has x = (c/3, c/3), and
    // A x = (-c, c) has x = (-c/5, c/5), for any c.
    const Factors f = factorise({4.0, -1.0, -1.0, 4.0}, 2);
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
}

TEST(OverflowingSolve, SolvedAgainColumnsMatchTheOneCallSolver) {
    // f04arc has rescued such solves before; f04ajc now gives its bits.
    const std::vector<double> a0 = {4.0, -1.0, 0.5, -1.0, 4.0, -1.0, 0.25, -1.0, 4.0};
    const double big = DBL_MAX;
    const std::vector<std::vector<double>> rhs = {
        {big, big, big}, {big, -big, big}, {big, 0.5 * big, -big}, {1.0, 2.0, 3.0}};
    const Factors f = factorise(a0, 3);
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
    const Factors f = factorise({1e-300, 0.0, 0.0, 1.0}, 2);
    std::vector<double> b = {1e10, 1.0};
    zor::test::Recorder rec;
    f04ajc(2, 1, f.a.data(), 2, f.pivot.data(), b.data(), 1, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_TRUE(std::isinf(b[0]));
    EXPECT_EQ(b[1], 1.0);
}

}  // namespace
