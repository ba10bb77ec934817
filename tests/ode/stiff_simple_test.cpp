// The simple BDF driver: zeros of g against closed forms and a reference,
// output points, the edge cases of the sign test and the output loop, the
// Jacobian request and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ode/stiff_caller.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using zor::test::Recorder;

struct Caller {
    Integer n = 1;
    std::function<void(double, const double *, double *)> f = [](double, const double *y, double *yp) {
        yp[0] = -y[0];
    };
    // Row-major df/dy; empty: no jacobian passed.
    std::function<void(double, const double *, double *)> jac;
    std::function<double(double, const double *)> g;
    // xsol to set on call i (1-based); past the end of the plan: keep xsol.
    std::vector<double> plan;
    // Or a rule from the call number and xsol (used when set).
    std::function<double(int, double)> rule;
    std::vector<double> seen_x;
    std::vector<std::vector<double>> seen_y;
    int jac_calls = 0;
    bool pw_dirty = false;
};
Caller &caller(Zor_User *u) { return *reinterpret_cast<Caller *>(u); }
Zor_User *as_user(Caller &c) { return reinterpret_cast<Zor_User *>(&c); }

void fcn(Integer, double t, const double y[], double yp[], Zor_User *u) { caller(u).f(t, y, yp); }
void jacfn(Integer n, double t, const double y[], double pw[], Zor_User *u) {
    Caller &c = caller(u);
    ++c.jac_calls;
    for (Integer k = 0; k < n * n; ++k)
        if (pw[k] != 0.0) c.pw_dirty = true;
    c.jac(t, y, pw);
}
void output(Integer n, double *xsol, const double y[], Zor_User *u) {
    Caller &c = caller(u);
    c.seen_x.push_back(*xsol);
    c.seen_y.emplace_back(y, y + n);
    const int call = static_cast<int>(c.seen_x.size());
    if (c.rule) {
        *xsol = c.rule(call, *xsol);
    } else if (call <= static_cast<int>(c.plan.size())) {
        *xsol = c.plan[call - 1];
    }
}
double gfn(Integer, double t, const double y[], Zor_User *u) { return caller(u).g(t, y); }

struct Result {
    Integer code;
    std::string message;
    double t;
    std::vector<double> y;
};

Result run(Caller &c, std::vector<double> y0, double t0, double tend, double tol = 1e-8, bool with_output = true,
           Zor_ErrorControl err_c = Zor_Mixed) {
    double t = t0;
    Recorder rec;
    d02ejc(c.n, fcn, c.jac ? jacfn : nullptr, &t, y0.data(), tend, tol, err_c, with_output ? output : nullptr,
           c.g ? gfn : nullptr, as_user(c), rec.fail());
    return {rec.record().code, rec.record().message, t, y0};
}

TEST(StiffSimple, ExactZeros) {
    for (bool analytic : {true, false}) {
        SCOPED_TRACE(analytic);
        Caller c;
        c.g = [](double, const double *y) { return y[0] - 0.5; };
        if (analytic) c.jac = [](double, const double *, double *pw) { pw[0] = -1.0; };
        const Result r = run(c, {1.0}, 0.0, 5.0, 1e-9, false);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_NEAR(r.t, 0.6931471805599453, 1e-7);
        EXPECT_NEAR(r.y[0], std::exp(-r.t), 1e-8);
        EXPECT_EQ(c.jac_calls > 0, analytic);
        EXPECT_FALSE(c.pw_dirty);
    }
    // A falling body from height 10: h' = v, v' = -9.81; g = h.
    Caller c;
    c.n = 2;
    c.f = [](double, const double *y, double *yp) {
        yp[0] = y[1];
        yp[1] = -9.81;
    };
    c.jac = [](double, const double *, double *pw) { pw[1] = 1.0; };
    c.g = [](double, const double *y) { return y[0]; };
    const Result r = run(c, {10.0, 0.0}, 0.0, 3.0, 1e-8, false);
    EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
    EXPECT_NEAR(r.t, 1.4278431229270645, 1e-7);
    EXPECT_NEAR(r.y[1], -9.81 * r.t, 1e-6);
    // The Jacobian array is cleared before every call: this one writes a
    // single entry.
    EXPECT_FALSE(c.pw_dirty);
    EXPECT_GT(c.jac_calls, 0);
}

void robertson(double, const double *y, double *g) {
    g[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
    g[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
    g[2] = 3e7 * y[1] * y[1];
}

TEST(StiffSimple, RobertsonZeroAgainstReference) {
    const auto rows = zor::test::read_reference_table("stiff_reference.txt");
    double tz = 0.0;
    std::vector<double> yz;
    for (const auto &r : rows)
        if (r.text(0) == "rober_zero") {
            tz = r.real(1);
            yz = {r.real(2), r.real(3), r.real(4)};
        }
    ASSERT_GT(tz, 0.0);
    std::vector<double> t_found;
    for (bool analytic : {true, false}) {
        SCOPED_TRACE(analytic);
        Caller c;
        c.n = 3;
        c.f = robertson;
        if (analytic)
            c.jac = [](double, const double *y, double *pw) {
                const double r[9] = {-0.04, 1e4 * y[2], 1e4 * y[1], 0.04, -1e4 * y[2] - 6e7 * y[1], -1e4 * y[1],
                                     0.0,   6e7 * y[1], 0.0};
                for (int k = 0; k < 9; ++k) pw[k] = r[k];
            };
        c.g = [](double, const double *y) { return y[0] - 0.9; };
        const Result r = run(c, {1.0, 0.0, 0.0}, 0.0, 1000.0, 1e-8, false, Zor_Relative);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_NEAR(r.t, tz, 1e-5 * tz);
        EXPECT_NEAR(r.y[0], 0.9, 1e-9);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.y[i], yz[i], 1e-5 * std::fabs(yz[i])) << i;
        t_found.push_back(r.t);
    }
    EXPECT_NEAR(t_found[0], t_found[1], 1e-5 * tz);
}

TEST(StiffSimple, VanDerPolOutputPoints) {
    const auto rows = zor::test::read_reference_table("stiff_reference.txt");
    Caller c;
    c.n = 2;
    c.f = [](double, const double *y, double *yp) {
        yp[0] = y[1];
        yp[1] = 1000.0 * (1.0 - y[0] * y[0]) * y[1] - y[0];
    };
    c.jac = [](double, const double *y, double *pw) {
        pw[1] = 1.0;
        pw[2] = -2000.0 * y[0] * y[1] - 1.0;
        pw[3] = 1000.0 * (1.0 - y[0] * y[0]);
    };
    c.rule = [](int, double x) { return x + 100.0; };
    const Result r = run(c, {2.0, 0.0}, 0.0, 3000.0, 1e-9);
    EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
    EXPECT_EQ(r.t, 3000.0);
    ASSERT_EQ(c.seen_x.size(), 31u);
    int checked = 0;
    for (const auto &row : rows) {
        if (row.text(0) != "vdp100") continue;
        const int k = static_cast<int>(std::lround(row.real(1) / 100.0));
        EXPECT_NEAR(c.seen_x[k], 100.0 * k, 1e-9 * k);
        EXPECT_NEAR(c.seen_y[k][0], row.real(2), 2e-4 * std::fabs(row.real(2))) << row.real(1);
        EXPECT_NEAR(c.seen_y[k][1], row.real(3), 2e-3 * std::fabs(row.real(3))) << row.real(1);
        ++checked;
    }
    EXPECT_EQ(checked, 30);
    EXPECT_NEAR(r.y[0], c.seen_y[30][0], 1e-12);
}

TEST(StiffSimple, OutputPointsAndEnds) {
    // Output every 0.1 up to the zero of y - 0.5 at ln 2: points 0 .. 0.6.
    {
        Caller c;
        c.g = [](double, const double *y) { return y[0] - 0.5; };
        c.rule = [](int call, double) { return 0.1 * call; };
        const Result r = run(c, {1.0}, 0.0, 2.0);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_NEAR(r.t, std::log(2.0), 1e-7);
        ASSERT_EQ(c.seen_x.size(), 7u);
        for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(c.seen_y[k][0], std::exp(-c.seen_x[k]), 1e-7);
    }
    // Without g: the end point; output asked for tend gets its call there.
    {
        Caller c;
        c.plan = {0.5, 1.0, 2.0};
        const Result r = run(c, {1.0}, 0.0, 1.0);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, 1.0);
        ASSERT_EQ(c.seen_x.size(), 3u);
        EXPECT_EQ(c.seen_x[2], 1.0);
        EXPECT_NEAR(r.y[0], std::exp(-1.0), 1e-7);
    }
    // A first point beyond tend is never reached: one call only.
    for (bool with_g : {false, true}) {
        Caller c;
        c.plan = {5.0};
        if (with_g) c.g = [](double, const double *y) { return y[0] + 1.0; };
        const Result r = run(c, {1.0}, 0.0, 1.0);
        EXPECT_EQ(r.code, with_g ? ZE_NO_SIGN_CHANGE : ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, 1.0);
        EXPECT_EQ(c.seen_x.size(), 1u);
    }
    // Backwards.
    {
        Caller c;
        c.rule = [](int call, double) { return -0.25 * call; };
        const Result r = run(c, {1.0}, 0.0, -1.0);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, -1.0);
        ASSERT_EQ(c.seen_x.size(), 5u);
        for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(c.seen_y[k][0], std::exp(-c.seen_x[k]), 1e-6);
    }
    // Neither output nor g.
    {
        Caller c;
        const Result r = run(c, {1.0}, 0.0, 2.0, 1e-8, false);
        EXPECT_EQ(r.code, ZE_NOERROR);
        EXPECT_EQ(r.t, 2.0);
        EXPECT_NEAR(r.y[0], std::exp(-2.0), 1e-7);
    }
}

TEST(StiffSimple, SignTestEdges) {
    // g(t0, y0) = 0 stops at once.
    {
        Caller c;
        c.g = [](double, const double *y) { return y[0] - 1.0; };
        c.plan = {0.5};
        const Result r = run(c, {1.0}, 0.0, 2.0);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, 0.0);
        EXPECT_EQ(r.y[0], 1.0);
        EXPECT_EQ(c.seen_x.size(), 1u);
    }
    // y' = 0 takes one step to the middle of [0, 4] exactly, then one to 4.
    // g = t - 2 is exactly 0 at the first step end, coming from negative
    // values: that step shows no change (0 counts as negative); the next
    // monitor point stops at t = 2.
    {
        Caller c;
        c.f = [](double, const double *, double *yp) { yp[0] = 0.0; };
        c.g = [](double t, const double *) { return t - 2.0; };
        const Result r = run(c, {3.0}, 0.0, 4.0, 1e-8, false);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, 2.0);
        EXPECT_EQ(r.y[0], 3.0);
    }
}

// The output loop accepts a value the interpolant gives a rounding beyond
// the end of the step (flag 3 of d02xkc): the zero finder's answer s = 2
// maps back to such a time when t(s) rounds past tc.
TEST(StiffSimple, OutputLoopAcceptsAPointARoundingBeyondTheStep) {
    stiff_test::StiffCaller k(
        {1, [](double, const double *y, double *g) { g[0] = -y[0]; },
         [](double, const double *, double *j) { j[0] = -1.0; }},
        {1.0}, 0.0, 1e-8);
    int checked = 0;
    k.monitor = [&](stiff_test::StiffCaller &cc) {
        if (cc.imon != 1 || cc.s.step.step_count != 8) return;
        const double tc = cc.rw()[18];
        const double beyond = std::nextafter(std::nextafter(tc, 10.0), 10.0);
        Caller c;
        c.rule = [](int, double x) { return x + 1.0; };
        double xsol = beyond, prevx = 0.0, yi = 0.0;
        Integer status = -1, calls = 0;
        d02eju(&xsol, output, &yi, 1, cc.arr.ysave.data(), cc.acor(), tc, static_cast<Integer>(cc.rw()[9]),
               cc.rw()[14], cc.rw()[15], &status, tc - cc.rw()[14], beyond, 1.0, &calls, &prevx, as_user(c),
               &cc.s);
        EXPECT_EQ(status, Zor_MonitorOk);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(prevx, beyond);
        ASSERT_EQ(c.seen_x.size(), 1u);
        EXPECT_NEAR(c.seen_y[0][0], std::exp(-tc), 1e-7);
        ++checked;
    };
    ASSERT_EQ(k.run(1.0, 1), 0);
    EXPECT_EQ(checked, 1);
}

TEST(StiffSimple, OutputErrors) {
    struct Case {
        const char *what;
        std::vector<double> plan;
        Integer code;
        int call;  // the call named
    };
    const Case cases[] = {
        {"unchanged on call 3", {0.1, 0.2}, ZE_XSOL_NOT_RESET, 3},
        {"back on call 4", {0.1, 0.2, 0.3, 0.25}, ZE_XSOL_INCONSIST, 4},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Caller c;
        c.plan = k.plan;
        const Result r = run(c, {1.0}, 0.0, 2.0);
        EXPECT_EQ(r.code, k.code);
        EXPECT_EQ(static_cast<int>(c.seen_x.size()), k.call);
        EXPECT_NE(r.message.find("On call " + std::to_string(k.call) + " "), std::string::npos) << r.message;
        if (k.code == ZE_XSOL_INCONSIST) {
            EXPECT_NE(r.message.find("Previous xsol =  3.00000e-01"), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("new xsol =  2.50000e-01"), std::string::npos) << r.message;
        }
        // The integration stopped at the end of the step that passed the
        // point of the failing call.
        EXPECT_GE(r.t, c.seen_x.back());
        EXPECT_LT(r.t, 2.0);
        EXPECT_NEAR(r.y[0], std::exp(-r.t), 1e-7);
    }
    // The first call: unchanged, or behind t.
    {
        Caller c;
        const Result r = run(c, {1.0}, 0.0, 2.0);
        EXPECT_EQ(r.code, ZE_XSOL_NOT_RESET);
        EXPECT_EQ(r.t, 0.0);
    }
    {
        Caller c;
        c.plan = {-1.0};
        const Result r = run(c, {1.0}, 0.0, 2.0);
        EXPECT_EQ(r.code, ZE_XSOL_SET_WRONG);
        EXPECT_EQ(r.t, 0.0);
    }
}

// The output loop up to a zero fails: the failure is reported, with t and y
// at the zero.
TEST(StiffSimple, OutputFailureUpToTheZeroIsReported) {
    const double ln2 = std::log(2.0);
    struct Case {
        std::vector<double> plan;
        Integer code;
    };
    const Case cases[] = {{{0.6931}, ZE_XSOL_NOT_RESET}, {{0.6931, 0.5}, ZE_XSOL_INCONSIST}};
    for (const Case &k : cases) {
        Caller c;
        c.plan = k.plan;
        c.g = [](double, const double *y) { return y[0] - 0.5; };
        const Result r = run(c, {1.0}, 0.0, 2.0, 1e-9);
        EXPECT_EQ(r.code, k.code) << r.message;
        EXPECT_EQ(c.seen_x.size(), 2u);
        EXPECT_NEAR(r.t, ln2, 1e-7);
        EXPECT_NEAR(r.y[0], 0.5, 1e-8);
    }
}

TEST(StiffSimple, ArgumentErrors) {
    Caller c;
    double t = 0.0, y[1] = {1.0};
    {
        Recorder rec;
        d02ejc(1, fcn, nullptr, &t, y, 1.0, std::nan(""), Zor_Mixed, nullptr, nullptr, as_user(c), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_REAL_ARG_LE);
    }
    {
        Recorder rec;
        d02ejc(1, fcn, nullptr, &t, y, 1.0, 1e-6, 3, nullptr, nullptr, as_user(c), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_BAD_PARAM);
    }
    for (long which : {1L, 2L}) {
        Recorder rec;
        zor::test::AllocationFailure af(which);
        d02ejc(1, fcn, nullptr, &t, y, 1.0, 1e-6, Zor_Mixed, nullptr, nullptr, as_user(c), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL) << which;
        EXPECT_EQ(t, 0.0);
    }
    // Too much accuracy asked for the first step.
    const Result r = run(c, {1.0}, 0.0, 1.0, 1e-300, false);
    EXPECT_EQ(r.code, ZE_TOL_TOO_SMALL);
    EXPECT_NE(r.message.find("1.00000e-300"), std::string::npos) << r.message;
    // A null record is fine.
    t = 0.0;
    y[0] = 1.0;
    d02ejc(1, fcn, nullptr, &t, y, 1.0, 1e-6, Zor_Mixed, nullptr, nullptr, as_user(c), nullptr);
    EXPECT_EQ(t, 1.0);
}

TEST(StiffSimple, ErrorControlChoices) {
    // The three choices reach the same answer within their tolerances.
    for (Zor_ErrorControl e : {Zor_Relative, Zor_Absolute, Zor_Mixed}) {
        Caller c;
        const Result r = run(c, {1.0}, 0.0, 3.0, 1e-8, false, e);
        EXPECT_EQ(r.code, ZE_NOERROR);
        EXPECT_NEAR(r.y[0], std::exp(-3.0), 1e-6) << e;
    }
}

// Every successful call makes the output at tend, its last, with the
// solution returned. Robertson's problem over 1e-3 from t0 = 1e12 (t spaced
// 1.2e-4) at tol 1e-6 returned success with t = tend after a single output
// call, at t0: the integrator had ended the call by interpolating a step
// that ended short of tend, and no monitor point covered the points after
// it. The grid of four points is made of times as represented.
TEST(StiffSimple, EverySuccessfulCallMakesTheOutputAtTend) {
    const auto check = [](double t0, double tol, int points) {
        const double tend = t0 + 1e-3, step = (tend - t0) / points;
        Caller c;
        c.n = 3;
        c.f = [](double, const double *y, double *yp) {
            yp[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
            yp[2] = 3e7 * y[1] * y[1];
            yp[1] = -yp[0] - yp[2];
        };
        std::vector<double> expected = {t0};
        for (int k = 1; k <= points; ++k) expected.push_back(k < points ? t0 + k * step : tend);
        c.plan.assign(expected.begin() + 1, expected.end());
        c.plan.push_back(tend + 1.0);  // where the call at tend leaves xsol does not matter
        const Result r = run(c, {1.0, 0.0, 0.0}, t0, tend, tol);
        ASSERT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.t, tend);
        EXPECT_EQ(c.seen_x, expected);
        ASSERT_EQ(c.seen_y.size(), expected.size());
        EXPECT_EQ(c.seen_y.back(), r.y);
        // The components' sum is kept by every step and interpolant.
        for (const std::vector<double> &y : c.seen_y) EXPECT_NEAR(y[0] + y[1] + y[2], 1.0, 1e-10);
    };
    for (double t0 : {0.0, 1.7e9, 1e12, 1099511627776.0, -1e12})
        for (double tol : {1e-5, 1e-6})
            for (int points : {1, 4}) {
                SCOPED_TRACE(testing::Message() << "t0 " << t0 << " tol " << tol << " points " << points);
                check(t0, tol, points);
            }
}

}  // namespace
