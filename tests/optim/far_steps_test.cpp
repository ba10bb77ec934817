// Two rules of the active-set solvers that only far-out problems reach:
// a unit step with a positive definite reduced Hessian is never unbounded,
// however long it is beside inf_step, and a start entry at or beyond
// inf_bound is replaced by the variable's finite bound nearer to 0 when 0
// lies outside its bounds. The checks are the closed forms and the start
// the rule makes, seen in the iteration count and in which of tied optima
// the run reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/capture.h"
#include "zorvane/e04.h"

using zor::test::Recorder;
using zor::test::SolverOptions;

namespace {

using Vec = std::vector<double>;

}  // namespace

TEST(FarSteps, DefiniteStepLongerThanInfStepIsTaken) {
    // min c'x + x'x/2 with c = (-s, -s): the minimum is x = -c, objf -s^2,
    // reached in one unit step from 0 whose length s sqrt(2) exceeds
    // inf_step (1e20) for s above about 7e19.
    for (const double s : {2e20, 1e22, 3e24}) {
        SCOPED_TRACE(s);
        const Vec h{1, 0, 0, 1}, c{-s, -s}, bl{-1e25, -1e25}, bu{1e25, 1e25};
        Vec x{0, 0};
        double objf = 0;
        SolverOptions o;
        Recorder rec;
        e04nfc(2, 0, nullptr, 2, bl.data(), bu.data(), c.data(), h.data(), 2, nullptr, x.data(), &objf, &o.o,
               nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
        EXPECT_NEAR(x[0], s, 1e-12 * s);
        EXPECT_NEAR(x[1], s, 1e-12 * s);
        EXPECT_NEAR(objf, -s * s, 1e-12 * s * s);
        // Stationary at a free point: the gradient x + c vanishes.
        EXPECT_LE(std::fabs(x[0] + c[0]), 1e-12 * s);
        EXPECT_LE(std::fabs(x[1] + c[1]), 1e-12 * s);
    }
}

TEST(FarSteps, FarStartIsReplacedByTheBoundNearerZero) {
    // min -x1 - x2 with x <= (-1, -2) and lower bounds beyond inf_bound: the
    // minimum is the corner (-1, -2). Started at (1e30, -3e22), both entries
    // are far and 0 lies above the upper bounds, so the run starts at the
    // corner itself and takes no iteration.
    const Vec c{-1, -1};
    {
        const Vec bl{-1e25, -1e25}, bu{-1, -2};
        Vec x{1e30, -3e22};
        double objf = 0;
        SolverOptions o;
        Recorder rec;
        e04mfc(2, 0, nullptr, 2, bl.data(), bu.data(), c.data(), x.data(), &objf, &o.o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
        EXPECT_EQ(x[0], -1.0);
        EXPECT_EQ(x[1], -2.0);
        EXPECT_EQ(objf, 3.0);
        EXPECT_EQ(o.o.iter, 0);
    }
    // min x1 + x2 on the same bounds with x1 + x2 >= -10 added: every point
    // of that row between (-8, -2) and (-1, -9) is a minimum, of value -10.
    // From the corner (-1, -2) the run leaves x1's bound first and ends at
    // (-8, -2); a start elsewhere reaches another of the tied points.
    {
        const Vec up{1, 1};
        const Vec a{1, 1}, bl{-1e25, -1e25, -10}, bu{-1, -2, 1e25};
        Vec x{1e30, -3e22};
        double objf = 0;
        SolverOptions o;
        Recorder rec;
        e04mfc(2, 1, a.data(), 2, bl.data(), bu.data(), up.data(), x.data(), &objf, &o.o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZW_SOLN_NOT_UNIQUE) << rec.record().message;
        EXPECT_EQ(objf, -10.0);
        EXPECT_EQ(x[0], -8.0);
        EXPECT_EQ(x[1], -2.0);
    }
}
