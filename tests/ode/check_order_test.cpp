// The order of the argument checks of the chapter's routines that report
// through the error record.
#include <gtest/gtest.h>

#include "ode/rk_problems.h"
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

// A record stepped once (or, for the range routine, set up for it), with
// the pair given: the argument checks come after the call-state checks.
void stepped(rk_test::Record &r, Zor_RK_method m, Zor_RK_Task task) {
    static const double y0[2] = {0.0, 1.0}, thres[2] = {1.0, 1.0};
    d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, m, task, FALSE, 0.0, r.get(), nullptr);
    if (task == Zor_RK_Range) return;
    double t, y[2], yp[2];
    d02pdc(2, rk_test::oscillator, &t, y, yp, r.get(), nullptr, nullptr);
}

// d02pxc: neq, reqest, nwant > neq (or, in the second row, nwant < 1), the
// pair without interpolant. d02pcc: neq, then twant. d02pwc: direction,
// then the distance from t.
TEST(CheckOrder, RungeKuttaRangeResetInterpolation) {
    const std::vector<zor::test::RecordChecks> family = {
        {"d02pxc", 4,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, b[3] ? Zor_RK_7_8 : Zor_RK_4_5, Zor_RK_OneStep);
             d02pxc(b[0] ? 3 : 2, 0.01, b[1] ? 5 : Zor_Sol, b[2] ? 3 : 1, nullptr, nullptr, rk_test::oscillator,
                    r.get(), nullptr, f);
         }},
        {"d02pxc", 3,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, b[2] ? Zor_RK_7_8 : Zor_RK_2_3, Zor_RK_OneStep);
             d02pxc(2, 0.01, b[0] ? -1 : Zor_Der, b[1] ? 0 : 1, nullptr, nullptr, rk_test::oscillator, r.get(),
                    nullptr, f);
         }},
        {"d02pcc", 2,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, Zor_RK_4_5, Zor_RK_Range);
             double tgot, y[2], yp[2], ymax[2];
             d02pcc(b[0] ? 1 : 2, rk_test::oscillator, b[1] ? -1.0 : 0.5, &tgot, y, yp, ymax, r.get(), nullptr,
                    f);
         }},
        {"d02pwc", 2,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, Zor_RK_2_3, Zor_RK_OneStep);
             const double t = r->step_state.t;
             d02pwc(b[0] ? (b[1] ? t - 1e-17 : t - 0.5) : (b[1] ? t * (1 + 1e-15) : 2.0), r.get(), f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
