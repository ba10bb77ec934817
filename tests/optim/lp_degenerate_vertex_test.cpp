// ZW_SOLN_NOT_UNIQUE at a degenerate vertex whose optimum is unique: the
// warning says that a zero multiplier was met, not that other points are
// optimal, and the point and multipliers returned with it are a solution.
#include <gtest/gtest.h>

#include "active_set_solvers.h"

namespace {

using zor::test::kInfBound;
using zor::test::quiet_error;
using zor::test::SolverOptions;

// Minimise x1 + x2 over free x1, x2 with the rows x1 >= 0, x1 + x2 >= 0 and
// x1 + 2 x2 >= 0. On the feasible cone x1 + x2 >= 0, with equality only at
// the origin (x1 + x2 = 0 and x1 >= 0 leave x2 = -x1 <= 0, and then
// x1 + 2 x2 = -x1 >= 0 gives x1 = 0): the minimum 0 is taken at (0, 0) alone,
// where all three rows are active. The working set of the first two rows
// there has the multipliers (0, 1): the first is zero.
TEST(LinearProgramDegenerateVertex, ZeroMultiplierAtAUniqueOptimumWarnsAndSolves) {
    const double a[6] = {1, 0, 1, 1, 1, 2};
    const double bl[5] = {-kInfBound, -kInfBound, 0, 0, 0};
    const double bu[5] = {kInfBound, kInfBound, kInfBound, kInfBound, kInfBound};
    const double c[2] = {1, 1};
    double x[2] = {0, 0}, objf = -1.0;
    Integer state[5] = {0, 0, 1, 1, 0};
    SolverOptions opt;
    opt.o.start = Zor_Warm;
    opt.o.state = state;
    ZorError fail = quiet_error();
    e04mfc(2, 3, a, 2, bl, bu, c, x, &objf, &opt.o, nullptr, &fail);

    EXPECT_EQ(fail.code, ZW_SOLN_NOT_UNIQUE);
    // The one minimiser and the minimum.
    EXPECT_NEAR(x[0], 0.0, 1e-15);
    EXPECT_NEAR(x[1], 0.0, 1e-15);
    EXPECT_NEAR(objf, 0.0, 1e-15);
    // Optimality: c = sum of lambda_i a_i over the rows, no bound active,
    // every row multiplier of its sign (>= 0 at a lower bound, 0 outside the
    // working set), one of them zero.
    const double *lambda = opt.o.lambda;
    EXPECT_EQ(lambda[0], 0.0);
    EXPECT_EQ(lambda[1], 0.0);
    for (int j = 0; j < 2; ++j) {
        const double combination = lambda[2] * a[j] + lambda[3] * a[2 + j] + lambda[4] * a[4 + j];
        EXPECT_NEAR(combination, c[j], 1e-15) << "component " << j;
    }
    for (int i = 2; i < 5; ++i) {
        EXPECT_GE(lambda[i], -1e-15) << "row " << i - 2;
        if (state[i] == 0) {
            EXPECT_EQ(lambda[i], 0.0) << "row " << i - 2;
        }
    }
    EXPECT_EQ(state[2], 1);
    EXPECT_EQ(state[3], 1);
    EXPECT_NEAR(lambda[2], 0.0, 1e-15);
}

}  // namespace
