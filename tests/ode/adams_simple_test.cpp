// The simple Adams driver: output points, the end point, events at the
// start, the tolerances of each error-control choice and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ode/simple_driver.h"
#include "support/capture.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using zor::test::Recorder;

// The caller's record: the output function's plan and what it saw.
struct Caller {
    // The default problem is y' = -y. From y(0) = 1 its solution is exp(-t), the value that the
    // tests leaving f alone compare against.
    std::function<void(double, const double *, double *)> f = [](double, const double *y, double *yp) {
        yp[0] = -y[0];
    };
    // Empty unless a test sets it. Calling an empty std::function throws, so g must be assigned
    // before run is asked for with_g.
    std::function<double(double, const double *)> g;
    // xsol to set on call i (1-based); past the end: keep xsol unchanged.
    std::vector<double> plan;
    // One entry per output call, holding xsol as it was on entry, before the plan replaces it.
    std::vector<double> seen_x, seen_y;
    int f_calls = 0;
};
// The library hands the user pointer back untyped, so this cast is valid only for a pointer made
// by as_user from a Caller that is still alive.
Caller &caller(Zor_User *u) { return *reinterpret_cast<Caller *>(u); }
Zor_User *as_user(Caller &c) { return reinterpret_cast<Zor_User *>(&c); }

void fcn(Integer, double t, const double y[], double yp[], Zor_User *u) {
    ++caller(u).f_calls;
    caller(u).f(t, y, yp);
}
// Records the point first and moves xsol afterwards. The order matters, because xsol is both the
// current point on entry and the next requested point on return.
void output(Integer, double *xsol, const double y[], Zor_User *u) {
    Caller &c = caller(u);
    c.seen_x.push_back(*xsol);
    c.seen_y.push_back(y[0]);
    // Counted after the push, so the first call is 1 and takes plan[0]. With plan {0.5, 1.0} the
    // third call finds nothing left and returns xsol as it came.
    const std::size_t call = c.seen_x.size();
    if (call <= c.plan.size()) *xsol = c.plan[call - 1];
}
double gfn(Integer, double t, const double y[], Zor_User *u) { return caller(u).g(t, y); }

struct Result {
    Integer code;
    std::string message;
    double t;
    double y;
};

// Integrates one equation from y = 1 whatever t0 is, so comparing with exp(-t) holds only for t0 =
// 0. The Recorder lives only as long as this call, hence the code and message are returned in a
// Result.
Result run(Caller &c, double t0, double tend, double tol = 1e-8, Zor_ErrorControl err_c = Zor_Mixed,
           bool with_output = true, bool with_g = false) {
    double t = t0, y[1] = {1.0};
    Recorder rec;
    // A null output or g selects the variant without that callback. t is updated in place and
    // shows how far the integration got.
    d02cjc(1, fcn, &t, y, tend, tol, err_c, with_output ? output : nullptr, with_g ? gfn : nullptr, as_user(c),
           rec.fail());
    return {rec.record().code, rec.record().message, t, y[0]};
}

TEST(AdamsSimple, RunsToTheEndWithoutOutput) {
    for (double tend : {3.0, -2.0}) {
        Caller c;
        const Result r = run(c, 0.0, tend, 1e-9, Zor_Mixed, false);
        EXPECT_EQ(r.code, ZE_NOERROR);
        // Exact equality: the driver has to land on tend itself, in both directions, and not
        // merely within rounding of it.
        EXPECT_EQ(r.t, tend);
        EXPECT_NEAR(r.y, std::exp(-tend), 1e-7);
    }
}

// The output points: where output is called, with which solution, and
// what ends the call.
TEST(AdamsSimple, OutputPointRules) {
    struct Case {
        const char *what;
        double tend;
        std::vector<double> plan;
        Integer code;
        std::vector<double> seen;  // the points output was called at
        double t_end;              // the t the call returns
    };
    // The codes depend on which call went wrong. A first xsol behind the start gives
    // ZE_XSOL_SET_WRONG, a later one behind its predecessor gives ZE_XSOL_INCONSIST, and an
    // unchanged one gives ZE_XSOL_NOT_RESET on either. An xsol beyond tend is no error: output is
    // not called again and the run finishes at tend. In the first case the 9.0 is set during the
    // call at 2.0, which is already tend, so it has no effect.
    const std::vector<Case> cases = {
        {"every point then tend exactly", 2.0, {0.5, 1.0, 2.0, 9.0}, ZE_NOERROR, {0.0, 0.5, 1.0, 2.0}, 2.0},
        {"first xsol beyond tend", 2.0, {5.0}, ZE_NOERROR, {0.0}, 2.0},
        {"later xsol beyond tend", 2.0, {0.5, 7.0}, ZE_NOERROR, {0.0, 0.5}, 2.0},
        {"first xsol unchanged", 2.0, {0.0}, ZE_XSOL_NOT_RESET, {0.0}, 0.0},
        {"first xsol behind t", 2.0, {-1.0}, ZE_XSOL_SET_WRONG, {0.0}, 0.0},
        {"third xsol unchanged", 2.0, {0.5, 1.0, 1.0}, ZE_XSOL_NOT_RESET, {0.0, 0.5, 1.0}, 1.0},
        {"later xsol behind the last", 2.0, {0.5, 1.0, 0.75}, ZE_XSOL_INCONSIST, {0.0, 0.5, 1.0}, 1.0},
        {"backwards", -2.0, {-0.5, -2.0, -9.0}, ZE_NOERROR, {0.0, -0.5, -2.0}, -2.0},
        {"backwards, first xsol ahead", -2.0, {0.5}, ZE_XSOL_SET_WRONG, {0.0}, 0.0},
    };
    for (const Case &k : cases) {
        Caller c;
        c.plan = k.plan;
        const Result r = run(c, 0.0, k.tend);
        EXPECT_EQ(r.code, k.code) << k.what << ": " << r.message;
        EXPECT_EQ(c.seen_x, k.seen) << k.what;
        EXPECT_EQ(r.t, k.t_end) << k.what;
        // Compared at the returned t, so the error exits must also leave y matching t: the
        // third-call failure returns t = 1 with y near exp(-1) = 0.368.
        EXPECT_NEAR(r.y, std::exp(-r.t), 1e-7) << k.what;
        for (std::size_t i = 0; i < c.seen_x.size(); ++i) {
            EXPECT_NEAR(c.seen_y[i], std::exp(-c.seen_x[i]), 1e-7) << k.what << " call " << i + 1;
        }
    }
}

TEST(AdamsSimple, XsolMessagesNameTheCallAndPoints) {
    Caller c;
    c.plan = {0.5, 1.0, 1.0};
    Result r = run(c, 0.0, 2.0);
    EXPECT_NE(r.message.find("On call 3 to the supplied print function"), std::string::npos) << r.message;
    Caller c2;
    c2.plan = {0.5, 1.0, 0.75};
    r = run(c2, 0.0, 2.0);
    EXPECT_NE(r.message.find("On call 3"), std::string::npos) << r.message;
    // The second blank after "=" is the sign column, which a negative value fills, as in the
    // -1.00000e+00 expected below.
    EXPECT_NE(r.message.find("Previous xsol =  1.00000e+00, xend =  2.00000e+00, new xsol =  7.50000e-01."),
              std::string::npos)
        << r.message;
    Caller c3;
    c3.plan = {-1.0};
    r = run(c3, 0.0, 2.0);
    EXPECT_NE(r.message.find("[  0.00000e+00,  2.00000e+00], xsol = -1.00000e+00."), std::string::npos) << r.message;
}

// With g: a zero at the start ends the call there with success; no zero in
// the range gives ZE_NO_SIGN_CHANGE after the last output at tend.
TEST(AdamsSimple, EventFunction) {
    Caller c;
    c.plan = {1.0};
    // g(0) = 0 at the start. Output is still called once there, and t and y come back exactly as
    // they were given.
    c.g = [](double t, const double *) { return t; };
    Result r = run(c, 0.0, 2.0, 1e-8, Zor_Mixed, true, true);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.t, 0.0);
    EXPECT_EQ(r.y, 1.0);
    EXPECT_EQ(c.seen_x, std::vector<double>{0.0});

    Caller c2;
    c2.plan = {1.0, 2.0};
    // g runs from 5 to 7 over the range, so it has no zero to find.
    c2.g = [](double t, const double *) { return 5.0 + t; };
    r = run(c2, 0.0, 2.0, 1e-8, Zor_Mixed, true, true);
    EXPECT_EQ(r.code, ZE_NO_SIGN_CHANGE);
    EXPECT_EQ(r.t, 2.0);
    EXPECT_NEAR(r.y, std::exp(-2.0), 1e-7);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(c2.seen_x, (std::vector<double>{0.0, 1.0, 2.0}));

    // Without an output function the missing sign change must be reported just the same, with t at
    // tend.
    Caller c3;
    c3.g = [](double t, const double *) { return 5.0 + t; };
    r = run(c3, 0.0, 2.0, 1e-8, Zor_Mixed, false, true);
    EXPECT_EQ(r.code, ZE_NO_SIGN_CHANGE);
    EXPECT_EQ(r.t, 2.0);
}

// More than 1000 steps: the driver simply goes on.
TEST(AdamsSimple, NoLimitOnTheNumberOfSteps) {
    Caller c;
    c.f = [](double t, const double *, double *yp) { yp[0] = -std::sin(t); };  // y = cos t
    double t = 0.0, y[1] = {1.0};
    Recorder rec;
    d02cjc(1, fcn, &t, y, 2000.0, 1e-10, Zor_Absolute, nullptr, nullptr, as_user(c), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
    EXPECT_EQ(t, 2000.0);
    EXPECT_NEAR(y[0], std::cos(2000.0), 1e-6);
    // A successful step evaluates f twice, so this count corresponds to roughly 1000 steps or
    // more; the starting step and rejected attempts add a few evaluations.
    EXPECT_GT(c.f_calls, 2000);
}

// The tolerances of each choice, and the error they give on y' = -y.
TEST(AdamsSimple, ErrorControlTolerances) {
    const double eps = x02ajc();
    struct Case {
        Zor_ErrorControl err_c;
        double rtol, atol;
    };
    const double tol = 1e-6;
    for (const Case &k :
         {Case{Zor_Relative, tol, std::sqrt(eps)}, Case{Zor_Absolute, 0.0, tol}, Case{Zor_Mixed, tol, tol}}) {
        // Neither tolerance can legitimately be -1, so an output left unset shows up. Starting
        // from 0 would hide it for rtol under Zor_Absolute.
        double rtol = -1.0, atol = -1.0;
        ASSERT_TRUE(zor::ode::simple_tolerances(k.err_c, tol, &rtol, &atol));
        EXPECT_EQ(rtol, k.rtol);
        EXPECT_EQ(atol, k.atol);
        Caller c;
        const Result r = run(c, 0.0, 5.0, tol, k.err_c, false);
        EXPECT_EQ(r.code, ZE_NOERROR);
        EXPECT_NEAR(r.y, std::exp(-5.0), 100.0 * tol);
    }
    // Pins eps to 2^-53, about 1.11e-16, whose root is 1.054e-8. The spacing 2^-52 would give
    // 1.49e-8 and fail.
    EXPECT_NEAR(std::sqrt(eps), 1.05e-8, 0.01e-8);
    double rtol = 0.0, atol = 0.0;
    // 3 matches none of the three choices, so the function must refuse it.
    EXPECT_FALSE(zor::ode::simple_tolerances(3, tol, &rtol, &atol));
}

TEST(AdamsSimple, ToleranceTooSmall) {
    // No first step possible.
    Caller c;
    Result r = run(c, 0.0, 1.0, 1e-20, Zor_Mixed, false);
    EXPECT_EQ(r.code, ZE_TOL_TOO_SMALL);
    EXPECT_EQ(r.t, 0.0);
    EXPECT_NE(r.message.find("The value of tol,  1.00000e-20, is too small"), std::string::npos) << r.message;
    // Progress until y = t outgrows an absolute tolerance near rounding.
    Caller c2;
    // The solution is y = t. Near t = 100 the relative rounding unit 1.1e-16 already amounts to
    // about 1.1e-14 in y, more than the tolerance of 1e-14, so the run must stop far short of 1e4.
    c2.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
    double t = 0.0, y[1] = {0.0};
    Recorder rec;
    // Called directly because run always starts from y = 1, while this problem needs y = 0.
    d02cjc(1, fcn, &t, y, 1e4, 1e-14, Zor_Absolute, nullptr, nullptr, as_user(c2), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_TOL_PROGRESS);
    EXPECT_GT(t, 0.0);
    EXPECT_LT(t, 1e4);
    EXPECT_NEAR(y[0], t, 1e-9 * t);
}

TEST(AdamsSimple, ArgumentErrors) {
    struct Case {
        const char *what;
        Integer neq;
        double t, tend, tol;
        Zor_ErrorControl err_c;
        Integer code;
        const char *text;
    };
    // Every ordered comparison with NaN is false, so a plain "tol <= 0.0" test would let it
    // through. The case requires it to be refused like zero.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"neq", 0, 0.0, 1.0, 1e-6, Zor_Mixed, ZE_INT_ARG_LT, "neq must not be less than 1: neq = 0."},
        {"tol zero", 1, 0.0, 1.0, 0.0, Zor_Mixed, ZE_REAL_ARG_LE, "tol must not be less than or equal to 0.0"},
        {"tol NaN", 1, 0.0, 1.0, nan, Zor_Mixed, ZE_REAL_ARG_LE, "tol must not be less than or equal to 0.0"},
        {"t = tend", 1, 1.0, 1.0, 1e-6, Zor_Mixed, ZE_2_REAL_ARG_EQ, "On entry t = 1 while tend = 1."},
        {"err_c", 1, 0.0, 1.0, 1e-6, 3, ZE_BAD_PARAM, "parameter err_c had an illegal value."},
    };
    for (const Case &k : cases) {
        Caller c;
        double t = k.t, y[1] = {1.0};
        Recorder rec;
        d02cjc(k.neq, fcn, &t, y, k.tend, k.tol, k.err_c, output, nullptr, as_user(c), rec.fail());
        EXPECT_EQ(rec.record().code, k.code) << k.what;
        EXPECT_NE(std::string(rec.record().message).find(k.text), std::string::npos)
            << k.what << ": " << rec.record().message;
        // Arguments are checked before any callback runs, so neither output nor f may have been
        // called.
        EXPECT_TRUE(c.seen_x.empty()) << k.what;
        EXPECT_EQ(c.f_calls, 0) << k.what;
        // ASSERT, because the next line indexes the first recorded call.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "d02cjc");
    }
}

TEST(AdamsSimple, AllocationFailure) {
    Caller c;
    c.plan = {1.0};
    double t = 0.0, y[1] = {1.0};
    Recorder rec;
    {
        // The object lives only in this inner block, so it is gone before the checks below run.
        zor::test::AllocationFailure fail_first(1);
        d02cjc(1, fcn, &t, y, 1.0, 1e-6, Zor_Mixed, output, nullptr, as_user(c), rec.fail());
    }
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    // The failure has to come before the first output call and leave t untouched.
    EXPECT_TRUE(c.seen_x.empty());
    EXPECT_EQ(t, 0.0);
}

}  // namespace
