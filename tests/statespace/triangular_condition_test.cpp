// The reciprocal condition number of a triangular matrix in the one-norm:
// closed forms, the unread triangle, singular matrices and workspace failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/capture.h"
#include "zorvane/g13.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(TriangularCondition, ClosedForms) {
    struct Case {
        Integer uplo, n;
        std::vector<double> a;  // stride n + 1, NaN in the triangle not read
        double rcond;
    };
    const Case cases[] = {
        {0, 1, {4.0, kNaN}, 1.0},
        {1, 1, {-0.5, kNaN}, 1.0},
        {0, 2, {1.0, 2.0, kNaN, kNaN, 1.0, kNaN}, 1.0 / 9.0},   // inverse [1 -2; 0 1]
        {1, 2, {1.0, kNaN, kNaN, 2.0, 1.0, kNaN}, 1.0 / 9.0},
        {0, 2, {1.0, 0.0, kNaN, kNaN, 1e-3, kNaN}, 1e-3},
        // [2 1 0; 0 2 1; 0 0 2]: norm 3; inverse [1/2 -1/4 1/8; 0 1/2 -1/4; 0 0 1/2], norm 7/8.
        {0, 3, {2, 1, 0, kNaN, kNaN, 2, 1, kNaN, kNaN, kNaN, 2, kNaN}, 8.0 / 21.0},
        {7, 3, {2, kNaN, kNaN, kNaN, 1, 2, kNaN, kNaN, 0, 1, 2, kNaN}, 8.0 / 21.0},
    };
    for (const Case &c : cases) {
        double rcond = -1.0;
        Integer ifail = -1;
        g13exy(c.uplo, c.n, c.a.data(), c.n + 1, &rcond, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_NEAR(rcond, c.rcond, 1e-15) << "n " << c.n << " uplo " << c.uplo;
    }
}

TEST(TriangularCondition, SingularAndEmpty) {
    const double a[4] = {1.0, 2.0, kNaN, 0.0};
    double rcond = -1.0;
    Integer ifail = -1;
    g13exy(0, 2, a, 2, &rcond, &ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(rcond, 0.0);
    rcond = -1.0;
    g13exy(0, 0, a, 2, &rcond, &ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(rcond, 0.0);
}

// Every workspace failure, its own or the solver's, is ifail 2.
TEST(TriangularCondition, WorkspaceFailures) {
    const double a[4] = {1.0, 2.0, kNaN, 3.0};
    int failures = 0;
    for (int at = 1; at < 10; ++at) {
        double rcond = -1.0;
        Integer ifail = -1;
        {
            zor::test::AllocationFailure fail(at);
            g13exy(0, 2, a, 2, &rcond, &ifail);
        }
        if (ifail == 0) {
            EXPECT_NEAR(rcond, 0.2, 1e-15);
            break;
        }
        ++failures;
        EXPECT_EQ(ifail, 2) << "allocation " << at;
        EXPECT_EQ(rcond, 0.0);
    }
    EXPECT_GE(failures, 5);
}
