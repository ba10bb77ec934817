// The Jacobian check of the equation solvers on hostile values that the
// cases beside the ordinary ones leave out: a NaN or infinite entry in every
// position of the Jacobian, and values that turn non-finite only at the
// displaced points the differences are taken at. None may be found to
// agree.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/capture.h"
#include "zorvane/c05.h"

namespace {

using zor::test::Recorder;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");

const double kX[] = {0.25, 0.5};

// f = (2 x0 + x1 - 1, x0 + 3 x1 - 2), exact Jacobian, unless g_jac_pos
// names an entry to spoil, or g_far spoils the second value at every point
// but kX.
int g_jac_pos = -1;
bool g_far = false;
double g_bad = 0.0;

void linear(Integer, const double x[], double fvec[], double fjac[], Integer td, Integer *userflag) {
    if (*userflag == 2) {
        fjac[0] = 2.0, fjac[1] = 1.0, fjac[td] = 1.0, fjac[td + 1] = 3.0;
        if (g_jac_pos >= 0) fjac[(g_jac_pos / 2) * td + g_jac_pos % 2] = g_bad;
    } else {
        fvec[0] = 2.0 * x[0] + x[1] - 1.0;
        fvec[1] = x[0] + 3.0 * x[1] - 2.0;
        if (g_far && (x[0] != kX[0] || x[1] != kX[1])) fvec[1] = g_bad;
    }
}

Integer check() {
    double fvec[2], fjac[6];
    Recorder rec;
    c05zbc(2, kX, fvec, fjac, 3, linear, rec.fail());
    return rec.record().code;
}

TEST(HostileJacobianCheck, NonFiniteEntriesAndDisplacedValuesDisagree) {
    EXPECT_EQ(check(), ZE_NOERROR);
    for (const double v : {kNan, kInf, -kInf}) {
        g_bad = v;
        for (int pos = 0; pos < 4; ++pos) {
            g_jac_pos = pos;
            EXPECT_EQ(check(), ZE_DERIV_ERRORS) << "fjac entry " << pos << " = " << v;
        }
        g_jac_pos = -1;
        g_far = true;
        EXPECT_EQ(check(), ZE_DERIV_ERRORS) << "values " << v << " away from x";
        g_far = false;
    }
}

}  // namespace
