// The order of the argument checks of the chapter's routines that report
// through the error record.
#include <gtest/gtest.h>

#include "ode/rk_support.h"
#include "support/check_order.h"
#include "zorvane/d02.h"

namespace {

// d02pvc: task, neq, errass, method, tstart = tend, tol, thres.
TEST(CheckOrder, RungeKuttaSetUp) {
    static double bad_thres[1] = {0.0};
    const std::vector<zor::test::RecordChecks> family = {
        {"d02pvc", 7,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             d02pvc(b[1] ? 0 : 1, 0.0, nullptr, b[4] ? 0.0 : 1.0, b[5] ? 0.5 : 1e-4, b[6] ? bad_thres : nullptr,
                    b[3] ? 4 : Zor_RK_2_3, b[0] ? -1 : Zor_RK_OneStep, b[2] ? -1 : TRUE, 0.0, r.get(), f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
