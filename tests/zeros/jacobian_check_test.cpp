// Check of a caller's Jacobian against its function values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/capture.h"
#include "zorvane/c05.h"
#include "zorvane/e04.h"

using zor::test::AllocationFailure;
using zor::test::BoxCapture;
using zor::test::Recorder;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kH = std::sqrt(0x1.004p-53);

// f0 = x0^2 + x1 - 11, f1 = x0 + x1^2 - 7 with a Jacobian that may be spoilt.
enum class Spoil { None, SwapColumns, NegateRow0, NegateRow1, Row1Wrong };
Spoil g_spoil = Spoil::None;
int g_stop_call = -1;  // number of the call that sets the flag
Integer g_stop_flag = 0;
std::vector<Integer> g_flags;
std::vector<std::vector<double>> g_points;

void himmelblau(Integer n, const double x[], double fvec[], double fjac[], Integer td,
                Integer *userflag) {
    g_flags.push_back(*userflag);
    g_points.emplace_back(x, x + n);
    if (*userflag == 2) {
        double j00 = 2.0 * x[0], j01 = 1.0, j10 = 1.0, j11 = 2.0 * x[1];
        switch (g_spoil) {
            case Spoil::None:
                break;
            case Spoil::SwapColumns:
                std::swap(j00, j01), std::swap(j10, j11);
                break;
            case Spoil::NegateRow0:
                j00 = -j00;
                break;
            case Spoil::NegateRow1:
                j11 = -j11;
                break;
            case Spoil::Row1Wrong:
                j10 = 5.0, j11 = -3.0;
                break;
        }
        fjac[0] = j00;
        fjac[1] = j01;
        fjac[td] = j10;
        fjac[td + 1] = j11;
    } else {
        fvec[0] = x[0] * x[0] + x[1] - 11.0;
        fvec[1] = x[0] + x[1] * x[1] - 7.0;
    }
    if (static_cast<int>(g_flags.size()) == g_stop_call) *userflag = g_stop_flag;
}

void reset(Spoil s) {
    g_spoil = s;
    g_stop_call = -1;
    g_flags.clear();
    g_points.clear();
}

TEST(JacobianCheck, ExactJacobianPassesSpoiltOnesFail) {
    struct Case {
        Spoil spoil;
        std::vector<double> x;
        Integer code;
    } cases[] = {
        {Spoil::None, {1.0, 1.0}, 0},
        {Spoil::None, {-2.5, 3.25}, 0},
        {Spoil::SwapColumns, {1.0, 1.0}, ZE_DERIV_ERRORS},
        {Spoil::NegateRow0, {1.0, 1.0}, ZE_DERIV_ERRORS},
        {Spoil::NegateRow1, {1.0, 1.0}, ZE_DERIV_ERRORS},
        // f1(2, sqrt(5)) is zero to rounding: an error in row 1 goes unseen.
        {Spoil::Row1Wrong, {2.0, std::sqrt(5.0)}, 0},
        {Spoil::Row1Wrong, {1.0, 1.0}, ZE_DERIV_ERRORS},
    };
    for (const auto &cs : cases) {
        reset(cs.spoil);
        const Integer td = 3;
        std::vector<double> fvec(2, kNaN), fjac(2 * td, kNaN);
        Recorder rec;
        rec.record().errnum = 12;
        c05zbc(2, cs.x.data(), fvec.data(), fjac.data(), td, himmelblau, rec.fail());
        EXPECT_EQ(rec.record().code, cs.code) << static_cast<int>(cs.spoil);
        EXPECT_EQ(rec.record().errnum, 12);  // only the code is cleared
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "c05zbc");
        if (cs.code == ZE_DERIV_ERRORS) {
            EXPECT_EQ(rec.calls()[0].text,
                      "ZE_DERIV_ERRORS:\n  Large errors were found in the derivatives of the "
                      "objective function.");
        }
        // Values and Jacobian at x, the padding untouched.
        EXPECT_EQ(fvec[0], cs.x[0] * cs.x[0] + cs.x[1] - 11.0);
        EXPECT_EQ(fvec[1], cs.x[0] + cs.x[1] * cs.x[1] - 7.0);
        EXPECT_TRUE(std::isnan(fjac[2]));
        EXPECT_TRUE(std::isnan(fjac[5]));
    }
}

TEST(JacobianCheck, CallsComeInPairsAtTheTwoDisplacedPoints) {
    reset(Spoil::None);
    const std::vector<double> x = {1.0, 1.0};
    std::vector<double> fvec(2), fjac(4);
    c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, himmelblau, nullptr);
    EXPECT_EQ(g_flags, (std::vector<Integer>{2, 1, 2, 1, 2, 1}));
    std::vector<double> u(2), v(2);
    e04hcz(2, u.data(), v.data());
    ASSERT_EQ(g_points.size(), 6u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(g_points[0], x);
        EXPECT_EQ(g_points[2][k], x[k] + kH * u[k]);
        EXPECT_EQ(g_points[4][k], x[k] + kH * v[k]);
    }
    EXPECT_EQ(g_points[3], g_points[2]);
    EXPECT_EQ(g_points[5], g_points[4]);
}

double g_slope = 3.0;
void line(Integer, const double x[], double fvec[], double fjac[], Integer, Integer *userflag) {
    g_flags.push_back(*userflag);
    if (*userflag == 2)
        fjac[0] = g_slope;
    else
        fvec[0] = 3.0 * x[0] - 1.0;
}

TEST(JacobianCheck, OneUnknownUsesOneDirection) {
    for (double slope : {3.0, 2.0}) {
        g_flags.clear();
        g_slope = slope;
        const double x = 2.0;
        double fv, fj;
        Recorder rec;
        c05zbc(1, &x, &fv, &fj, 1, line, rec.fail());
        // A wrong slope is reported after eleven value calls that measure
        // the rounding of f.f along the direction (two difference tables).
        if (slope == 3.0) {
            EXPECT_EQ(g_flags, (std::vector<Integer>{2, 1, 2, 1}));
        } else {
            std::vector<Integer> flags{2, 1, 2, 1};
            flags.insert(flags.end(), 11, 1);
            EXPECT_EQ(g_flags, flags);
        }
        EXPECT_EQ(rec.record().code, slope == 3.0 ? 0 : ZE_DERIV_ERRORS);
        EXPECT_EQ(fv, 5.0);
        EXPECT_EQ(fj, slope);
    }
}

TEST(JacobianCheck, UserStopIsReadAfterTheValueCall) {
    BoxCapture boxes;
    const std::vector<double> x = {1.0, 1.0};
    // Set on a value call (at x, at the first and at the second displaced point).
    for (int call : {2, 4, 6}) {
        reset(Spoil::None);
        g_stop_call = call;
        g_stop_flag = -3;
        std::vector<double> fvec(2), fjac(4);
        Recorder rec;
        c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, himmelblau, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(rec.record().errnum, -3);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text,
                  "ZE_USER_STOP:\n  User requested termination, user flag value = -3");
        EXPECT_EQ(static_cast<int>(g_flags.size()), call);
        EXPECT_EQ(fvec[0], -9.0);
        EXPECT_EQ(fvec[1], -5.0);
        EXPECT_EQ(fjac, (std::vector<double>{2.0, 1.0, 1.0, 2.0}));
    }
    // Set on a Jacobian call: no effect, since the value call resets the flag.
    for (int call : {1, 3, 5}) {
        reset(Spoil::None);
        g_stop_call = call;
        g_stop_flag = -3;
        std::vector<double> fvec(2), fjac(4);
        Recorder rec;
        c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, himmelblau, rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_EQ(g_flags.size(), 6u);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(JacobianCheck, ArgumentErrorsAndAllocation) {
    BoxCapture boxes;
    struct Case {
        Integer n, td, code;
        const char *text;
    } cases[] = {
        {0, 5, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 0: n = 0."},
        {-1, 5, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 0: n = -1."},
        {3, 2, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdfjac =  2 while n =  3.\n  These parameters must satisfy "
         "tdfjac >= n"},
    };
    for (const auto &cs : cases) {
        reset(Spoil::None);
        Recorder rec;
        c05zbc(cs.n, nullptr, nullptr, nullptr, cs.td, himmelblau, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, cs.code);
        EXPECT_EQ(rec.calls()[0].text, cs.text);
        EXPECT_TRUE(g_flags.empty());
    }
    reset(Spoil::None);
    const std::vector<double> x = {1.0, 1.0};
    std::vector<double> fvec(2, 4.0), fjac(4, 4.0);
    Recorder rec;
    {
        AllocationFailure fail_first(1);
        c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, himmelblau, rec.fail());
    }
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_ALLOC_FAIL);
    EXPECT_TRUE(g_flags.empty());
    EXPECT_EQ(fvec, std::vector<double>(2, 4.0));
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace

namespace {
// A linear system whose Jacobian is exact unless one entry is made NaN, or
// whose values are made NaN, +Inf or huge.
double g_bad_jac = 0.0, g_bad_val = 0.0;
bool g_spoil_jac = false, g_spoil_val = false;
void linear(Integer, const double x[], double fvec[], double fjac[], Integer td, Integer *userflag) {
    if (*userflag == 2) {
        fjac[0] = 2.0, fjac[1] = 1.0, fjac[td] = 1.0, fjac[td + 1] = 3.0;
        if (g_spoil_jac) fjac[td] = g_bad_jac;
    } else {
        fvec[0] = 2.0 * x[0] + x[1] - 1.0;
        fvec[1] = x[0] + 3.0 * x[1] - 2.0;
        if (g_spoil_val) fvec[1] = g_bad_val;
    }
}
}  // namespace

// NaN and infinite entries side by side: a Jacobian or values that are not
// numbers can never be found to agree.
TEST(JacobianCheck, NonFiniteJacobianOrValuesDisagree) {
    const struct {
        const char *what;
        bool jac, val;
        double bad;
        Integer code;
    } cases[] = {
        {"exact", false, false, 0.0, ZE_NOERROR},
        {"Jacobian NaN", true, false, kNaN, ZE_DERIV_ERRORS},
        {"Jacobian +Inf", true, false, std::numeric_limits<double>::infinity(), ZE_DERIV_ERRORS},
        {"value NaN", false, true, kNaN, ZE_DERIV_ERRORS},
        {"value +Inf", false, true, std::numeric_limits<double>::infinity(), ZE_DERIV_ERRORS},
        {"value -Inf", false, true, -std::numeric_limits<double>::infinity(), ZE_DERIV_ERRORS},
    };
    for (const auto &cs : cases) {
        g_spoil_jac = cs.jac;
        g_spoil_val = cs.val;
        g_bad_jac = g_bad_val = cs.bad;
        const double x[] = {0.25, 0.5};
        double fvec[2], fjac[4];
        Recorder rec;
        c05zbc(2, x, fvec, fjac, 2, linear, rec.fail());
        EXPECT_EQ(rec.record().code, cs.code) << cs.what;
    }
    g_spoil_jac = g_spoil_val = false;
}

// Powell's badly scaled system f0 = 1e4 x0 x1 - 1, f1 = exp(-x0) + exp(-x1)
// - 1.0001 (Moré, Garbow and Hillstrom), with one Jacobian element that may
// be 1 % off. From (0, 10) and (0, 100) F = f.f curves so strongly along
// x0 (2e10 and 2e12) that the forward difference at sqrt(eps) misses the
// slope by more than the allowance along one or both directions: a right
// Jacobian passes after a confirmation by further differences (value calls
// only), one element 1 % off still fails.
int g_powell_row = -1;
void powell(Integer, const double x[], double fvec[], double fjac[], Integer td, Integer *userflag) {
    g_flags.push_back(*userflag);
    const double e0 = std::exp(-x[0]), e1 = std::exp(-x[1]);
    if (*userflag == 2) {
        fjac[0] = 1e4 * x[1];
        fjac[1] = 1e4 * x[0];
        fjac[td] = -e0;
        fjac[td + 1] = -e1;
        if (g_powell_row >= 0) fjac[g_powell_row * td] *= 1.01;
    } else {
        fvec[0] = 1e4 * x[0] * x[1] - 1.0;
        fvec[1] = e0 + e1 - 1.0001;
    }
    if (static_cast<int>(g_flags.size()) == g_stop_call) *userflag = g_stop_flag;
}

TEST(JacobianCheck, BadlyScaledSystemIsConfirmedNotRefused) {
    for (double x1 : {10.0, 100.0}) {
        SCOPED_TRACE(x1);
        const std::vector<double> x = {0.0, x1};
        std::vector<double> fvec(2), fjac(4);
        reset(Spoil::None);
        g_powell_row = -1;
        Recorder rec;
        c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, powell, rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        // The six calls of the check, then value calls only.
        ASSERT_GT(g_flags.size(), 6u);
        EXPECT_EQ(std::vector<Integer>(g_flags.begin(), g_flags.begin() + 6),
                  (std::vector<Integer>{2, 1, 2, 1, 2, 1}));
        for (std::size_t k = 6; k < g_flags.size(); ++k) EXPECT_EQ(g_flags[k], 1);
        // fvec and fjac are those at x.
        EXPECT_EQ(fvec[0], -1.0);
        EXPECT_EQ(fvec[1], std::exp(0.0) + std::exp(-x1) - 1.0001);
        EXPECT_EQ(fjac[0], 1e4 * x1);

        // d f0 / d x0 1 % off.
        reset(Spoil::None);
        g_powell_row = 0;
        Recorder bad;
        c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, powell, bad.fail());
        EXPECT_EQ(bad.record().code, ZE_DERIV_ERRORS);
    }
    // A stop inside the confirmation: the flag of the seventh call.
    reset(Spoil::None);
    g_powell_row = -1;
    g_stop_call = 7;
    g_stop_flag = -6;
    const std::vector<double> x = {0.0, 100.0};
    std::vector<double> fvec(2), fjac(4);
    Recorder rec;
    c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, powell, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_USER_STOP);
    EXPECT_EQ(rec.record().errnum, -6);
    EXPECT_EQ(g_flags.size(), 7u);
    g_stop_call = -1;
}

// Himmelblau's system (nearly linear over the step) with an element 1 % off:
// reported after the six calls of the check and the eleven value calls
// that measure the rounding of f.f, without a confirmation by further
// differences.
TEST(JacobianCheck, ClearErrorIsReportedWithoutMoreCalls) {
    reset(Spoil::None);
    const std::vector<double> x = {1.0, 1.0};
    std::vector<double> fvec(2), fjac(4);
    Recorder rec;
    c05zbc(2, x.data(), fvec.data(), fjac.data(), 2, [](Integer n, const double xx[], double f[], double j[],
                                                        Integer td, Integer *flag) {
        himmelblau(n, xx, f, j, td, flag);
        if (*flag == 2) j[0] *= 1.01;
    }, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_DERIV_ERRORS);
    EXPECT_EQ(g_flags.size(), 6u + 11u);
}
