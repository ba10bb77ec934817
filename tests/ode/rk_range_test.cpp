// Integration to output points with the Runge-Kutta suite (d02pcc) and the
// move of the end point (d02pwc): outputs against closed forms for every
// pair, the largest magnitudes, the first step, the checks of twant and the
// endings the range routine passes on from the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ode/rk_problems.h"
#include "support/capture.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

using rk_test::Calls;
using rk_test::Problem;
using rk_test::Record;

struct Out {
    Integer code = 0;
    std::string text;
    double t = -99.0;
    std::vector<double> y, yp;
};

Out range(Record &r, Zor_RKUserFn f, Integer neq, double twant, std::vector<double> &ymax) {
    Out o;
    o.y.assign(neq, -99.0);
    o.yp.assign(neq, -99.0);
    ZorError e{};
    d02pcc(neq, f, twant, &o.t, o.y.data(), o.yp.data(), ymax.data(), r.get(), nullptr, &e);
    o.code = e.code;
    o.text = e.message;
    return o;
}

void set_up_range(Record &r, const Problem &p, Zor_RK_method m, double tol, double hstart = 0.0) {
    rk_test::set_up(r, p, m, tol, FALSE, hstart, 1.0, Zor_RK_Range);
}

// y' = -y over [0, 10] with the 5(4) pair, twant = 1, 2, ..., 10: each call
// returns tgot = twant exactly with exp(-twant); an eleventh call is
// refused, and so is every call after it.
TEST(RkRange, OutputPointsToTheEnd) {
    Record r;
    const Problem p{"decay", rk_test::decay, 10.0, {1.0}, nullptr};
    set_up_range(r, p, Zor_RK_4_5, 1e-8);
    std::vector<double> ymax(1, -1.0);
    for (int k = 1; k <= 10; ++k) {
        const Out o = range(r, p.f, 1, k, ymax);
        ASSERT_EQ(o.code, ZE_NOERROR) << o.text;
        EXPECT_EQ(o.t, k);
        EXPECT_NEAR(o.y[0], std::exp(-k), 2e-8 * std::exp(-k) + 1e-9);
        EXPECT_NEAR(o.yp[0], -std::exp(-k), 2e-8 * std::exp(-k) + 1e-9);
        EXPECT_EQ(ymax[0], 1.0);
    }
    EXPECT_EQ(r->range_tlast, 10.0);
    const Out again = range(r, p.f, 1, 11.0, ymax);
    EXPECT_EQ(again.code, ZE_RK_TGOT_EQ_TEND);
    EXPECT_EQ(again.text,
              "ZE_RK_TGOT_EQ_TEND:\n  The call to zor_ode_ivp_rk_range(d02pcc) has been made after reaching tend. \n"
              "  The previous call to zor_ode_ivp_rk_range(d02pcc) resulted in \n"
              "  tgot(tstart on the first call) = tend. You must call \n"
              "  zor_ode_ivp_rk_setup(d02pvc) to start another problem.");
    EXPECT_EQ(again.t, -99.0);
    EXPECT_EQ(range(r, p.f, 1, 11.0, ymax).code, ZE_PREV_CALL);
}

// Every pair on the closed-form problems, forwards and backwards, at output
// points that fall inside steps: the weighted error at each output stays
// near tol, tgot is twant exactly and the last output is tend.
TEST(RkRange, ClosedFormsAtTheOutputs) {
    for (const Problem &p0 : rk_test::closed_form_problems()) {
        if (!p0.exact) continue;
        for (const double dir : {1.0, -1.0}) {
            Problem p = p0;
            p.tend = dir * p0.tend;
            for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
                for (const double tol : {1e-4, 1e-8}) {
                    SCOPED_TRACE(testing::Message() << p.name << " dir " << dir << " method " << m << " tol " << tol);
                    Record r;
                    set_up_range(r, p, m, tol);
                    const Integer n = static_cast<Integer>(p.y0.size());
                    std::vector<double> ymax(n);
                    const int outputs = 37;
                    double worst = 0.0;
                    for (int k = 1; k <= outputs; ++k) {
                        const double tw = k == outputs ? p.tend : p.tend * k / outputs;
                        Out o = range(r, p.f, n, tw, ymax);
                        while (o.code == ZW_RK_TOO_MANY) o = range(r, p.f, n, tw, ymax);  // resumes
                        ASSERT_EQ(o.code, ZE_NOERROR) << o.text;
                        ASSERT_EQ(o.t, tw);
                        const std::vector<double> ex = p.exact(tw);
                        for (Integer i = 0; i < n; ++i)
                            worst = zor::test::worst(worst, std::fabs(o.y[i] - ex[i]) / std::max(1.0, std::fabs(ex[i])));
                    }
                    EXPECT_LE(worst, 40.0 * tol);  // measured: at most 22 tol
                }
            }
        }
    }
}

// ymax: |ystart| on the first call, then the largest |y| over the step
// points passed and the outputs, never what the caller left in ygot. On
// y' = y cos t (exp(sin t), largest e at pi/2) with outputs at 1 and 3 only,
// the steps pass close to pi/2 while no output does.
TEST(RkRange, LargestMagnitudes) {
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        SCOPED_TRACE(testing::Message() << "method " << m);
        Record r;
        const Problem p{"cosine", rk_test::cosine_growth, 4.0, {-1.0}, nullptr};
        set_up_range(r, p, m, 1e-8);
        std::vector<double> ymax(1, 123.0);
        Out o = range(r, p.f, 1, 1.0, ymax);
        ASSERT_EQ(o.code, ZE_NOERROR);
        // The first call starts from |ystart| = 1 (the 123 is not kept) and
        // takes in the step point beyond 1 (with the 8(7) pair the last step
        // ends at 1).
        const double at1 = std::exp(std::sin(1.0));
        EXPECT_GE(ymax[0], at1 * (1 - 1e-7));
        const double beyond = std::exp(std::sin(std::min(r->step_state.t, M_PI / 2)));
        EXPECT_NEAR(ymax[0], beyond, 1e-7 * beyond);
        // Garbage in ygot on entry is never read.
        ZorError e{};
        double tgot;
        double y = 1e9, yp = 1e9;
        d02pcc(1, p.f, 3.0, &tgot, &y, &yp, ymax.data(), r.get(), nullptr, &e);
        ASSERT_EQ(e.code, ZE_NOERROR);
        EXPECT_NEAR(y, -std::exp(std::sin(3.0)), 1e-6);
        // The steps went through [1, 3] with step points near pi/2: at
        // tol 1e-8 the steps are short enough to come within 0.3 of it.
        EXPECT_LE(ymax[0], std::exp(1.0) * (1 + 1e-7));
        EXPECT_GE(ymax[0], std::exp(std::cos(0.3)));
    }
}

// The first call with no initial step and twant close to tstart: the
// first step tried is |twant - tstart| (the first stage after the start is
// at c_2 of it).
TEST(RkRange, FirstStepCutToTheFirstOutput) {
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        Record r;
        const Problem p{"decay", rk_test::decay, 10.0, {1.0}, nullptr};
        set_up_range(r, p, m, 1e-6);
        std::vector<double> ymax(1);
        Calls calls;
        rk_test::g_calls = &calls;
        const Out o = range(r, p.f, 1, 1e-3, ymax);
        rk_test::g_calls = nullptr;
        ASSERT_EQ(o.code, ZE_NOERROR);
        ASSERT_GE(calls.n, 2);
        EXPECT_EQ(calls.t[0], 0.0);
        EXPECT_EQ(calls.t[1], r->coeffs.c[1] * 1e-3) << "method " << m;
        EXPECT_EQ(o.t, 1e-3);
        EXPECT_NEAR(o.y[0], std::exp(-1e-3), 1e-9);
    }
}

// The checks of twant, each a severe error.
TEST(RkRange, TwantOutsideTheRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        Zor_RK_method m;
        double first;  // a first output, or 0 for none
        double twant;
        Integer code;
    };
    const double close = 10.0 * (1 + 1e-15);
    const std::vector<Case> table = {
        {"behind tstart", Zor_RK_4_5, 0.0, -1.0, ZE_RK_TGOT_RANGE_TEND},
        {"at tstart", Zor_RK_4_5, 0.0, 0.0, ZE_RK_TGOT_RANGE_TEND},
        {"at the last output", Zor_RK_4_5, 2.0, 2.0, ZE_RK_TGOT_RANGE_TEND},
        {"behind the last output", Zor_RK_7_8, 2.0, 1.0, ZE_RK_TGOT_RANGE_TEND},
        {"twice tend", Zor_RK_4_5, 0.0, 20.0, ZE_RK_TGOT_RANGE_TEND},
        {"just beyond tend", Zor_RK_2_3, 2.0, close, ZE_RK_TGOT_RANGE_TEND_CLOSE},
        {"NaN", Zor_RK_4_5, 2.0, nan, ZE_RK_TGOT_RANGE_TEND},
        {"NaN, no interpolant", Zor_RK_7_8, 2.0, nan, ZE_RK_TGOT_RANGE_TEND},
        {"8(7) close to the last output", Zor_RK_7_8, 2.0, 2.0 * (1 + 1e-15), ZE_RK_TWANT_CLOSE_TGOT},
        {"8(7) close to tstart", Zor_RK_7_8, 0.0, 1e-300, ZE_RK_TWANT_CLOSE_TGOT},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.what);
        Record r;
        const Problem p{"decay", rk_test::decay, 10.0, {1.0}, nullptr};
        set_up_range(r, p, c.m, 1e-6);
        std::vector<double> ymax(1);
        if (c.first != 0.0) {
            ASSERT_EQ(range(r, p.f, 1, c.first, ymax).code, ZE_NOERROR);
        }
        zor::test::Recorder rec;
        double tgot = -99.0, y = -99.0, yp = -99.0;
        d02pcc(1, p.f, c.twant, &tgot, &y, &yp, ymax.data(), r.get(), nullptr, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "d02pcc");
        EXPECT_EQ(rec.record().code, c.code) << rec.record().message;
        EXPECT_EQ(tgot, c.first == 0.0 ? 0.0 : -99.0);  // a first call returns tstart
        EXPECT_EQ(r->call_state[1], 1);
        EXPECT_EQ(range(r, p.f, 1, 5.0, ymax).code, ZE_PREV_CALL);
    }
    // The texts: the bound of the 8(7) pair is the one the check used.
    Record r;
    const Problem p{"decay", rk_test::decay, 10.0, {1.0}, nullptr};
    set_up_range(r, p, Zor_RK_7_8, 1e-6);
    std::vector<double> ymax(1);
    ASSERT_EQ(range(r, p.f, 1, 2.0, ymax).code, ZE_NOERROR);
    const Out o = range(r, p.f, 1, 2.0 + 1e-15, ymax);
    char bound[32];
    std::snprintf(bound, sizeof bound, "%12.5e", r->consts.min_step_frac * (2.0 + 1e-15));
    EXPECT_EQ(o.text, std::string("ZE_RK_TWANT_CLOSE_TGOT:\n  The call to zor_ode_ivp_rk_range(d02pcc) has been made "
                                  "with a twant \n  that is not sufficiently different from the last value of "
                                  "tgot(tstart \n  on the first call). When using method = Zor_RK_7_8, it must "
                                  "differ by \n  at least ") +
                          bound + ".");
}

// The endings the range routine passes on under its own name; after the
// warnings and the stiff diagnosis a further call resumes, after a step
// too small it is refused.
TEST(RkRange, EndingsOfTheStepping) {
    // Too many evaluations: the warning names the evaluations counted up to
    // it; the outputs hold the point reached; the next call goes on.
    {
        Record r;
        const Problem p{"cosine", rk_test::cosine_growth, 2000.0, {1.0}, nullptr};
        set_up_range(r, p, Zor_RK_2_3, 1e-8);
        std::vector<double> ymax(1);
        const Out o = range(r, p.f, 1, 2000.0, ymax);
        ASSERT_EQ(o.code, ZW_RK_TOO_MANY) << o.text;
        EXPECT_GT(r->step_state.n_eval_saved, 5000);
        const std::string count = std::to_string(r->step_state.n_eval_saved);
        EXPECT_EQ(o.text.substr(0, 17 + count.size()), "ZW_RK_TOO_MANY:\n " + count);
        EXPECT_EQ(o.t, r->step_state.t);
        EXPECT_LT(o.t, 2000.0);
        EXPECT_NEAR(o.y[0], std::exp(std::sin(o.t)), 1e-5);
        EXPECT_EQ(r->range_tlast, o.t);
        EXPECT_EQ(r->call_state[1], 3);
        const Out next = range(r, p.f, 1, o.t + 1.0, ymax);
        EXPECT_EQ(next.code, ZE_NOERROR);
        EXPECT_EQ(next.t, o.t + 1.0);
    }
    // A stiff problem.
    {
        Record r;
        const Problem p{"pr", rk_test::prothero_robinson, 1000.0, {1.0}, nullptr};
        set_up_range(r, p, Zor_RK_4_5, 1e-4);
        std::vector<double> ymax(1);
        Out o = range(r, p.f, 1, 1000.0, ymax);
        while (o.code == ZW_RK_TOO_MANY) o = range(r, p.f, 1, 1000.0, ymax);
        ASSERT_EQ(o.code, ZE_STIFF_PROBLEM) << o.text;
        EXPECT_EQ(o.text, "ZE_STIFF_PROBLEM:\n  The problem appears to be stiff.");
        EXPECT_EQ(o.t, r->step_state.t);
        EXPECT_NEAR(o.y[0], std::cos(o.t), 1e-3);
        EXPECT_EQ(r->call_state[1], 4);
        const Out next = range(r, p.f, 1, o.t + 0.01, ymax);
        EXPECT_TRUE(next.code == ZE_NOERROR || next.code == ZE_STIFF_PROBLEM || next.code == ZW_RK_TOO_MANY);
    }
    // A step too small: y' = y^2 towards its pole.
    for (Zor_RK_method m : {Zor_RK_4_5, Zor_RK_7_8}) {
        Record r;
        const Problem p{"blow", rk_test::blow_up, 2.0, {1.0}, nullptr};
        set_up_range(r, p, m, 1e-6);
        std::vector<double> ymax(1);
        const Out o = range(r, p.f, 1, 2.0, ymax);
        ASSERT_EQ(o.code, ZE_RK_PDC_STEP) << o.text;
        EXPECT_NE(o.text.find("requirements zor_ode_ivp_rk_range(d02pcc)"), std::string::npos) << o.text;
        EXPECT_EQ(o.t, r->step_state.t);
        EXPECT_LT(std::fabs(o.t - 1.0), 1e-3);
        EXPECT_EQ(ymax[0], std::fabs(o.y[0]));
        EXPECT_EQ(range(r, p.f, 1, 2.0, ymax).code, ZE_PREV_CALL_INI);
    }
}

// The 8(7) pair lands on every output; so many close outputs degrade it,
// which it reports, and a further call resumes.
TEST(RkRange, ManyOutputsOfTheLargePair) {
    Record r;
    const Problem p = rk_test::closed_form_problems()[1];
    set_up_range(r, p, Zor_RK_7_8, 1e-6);
    std::vector<double> ymax(2);
    Integer code = ZE_NOERROR;
    double t = 0.0;
    int k = 0;
    while (code == ZE_NOERROR && k < 1000) {
        ++k;
        const Out o = range(r, p.f, 2, k * 1e-3, ymax);
        code = o.code;
        t = o.t;
    }
    ASSERT_EQ(code, ZE_RK_PCC_METHOD);
    EXPECT_EQ(t, r->step_state.t);
    EXPECT_EQ(r->call_state[1], 2);
    const Out next = range(r, p.f, 2, 5.0, ymax);
    EXPECT_EQ(next.code, ZE_NOERROR);
    EXPECT_NEAR(next.y[0], std::sin(5.0), 1e-5);
}

// An inner routine failing unexpectedly (here the interpolation workspace)
// is an internal error of the range routine; the outputs hold the point
// reached.
TEST(RkRange, InnerFailureIsInternal) {
    Record r;
    const Problem p{"decay", rk_test::decay, 10.0, {1.0}, nullptr};
    set_up_range(r, p, Zor_RK_4_5, 1e-6);
    std::vector<double> ymax(1);
    zor::test::Recorder rec;
    double tgot = -99.0, y = -99.0, yp = -99.0;
    {
        zor::test::AllocationFailure first(1);
        d02pcc(1, p.f, 5.0, &tgot, &y, &yp, ymax.data(), r.get(), nullptr, rec.fail());
    }
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.record().code, ZE_INTERNAL_ERROR);
    EXPECT_EQ(rec.calls()[0].routine, "d02pcc");
    EXPECT_EQ(tgot, r->step_state.t);
    EXPECT_GT(tgot, 5.0);
    EXPECT_EQ(y, r.at(r->index.ix_y)[0]);
    EXPECT_EQ(r->call_state[1], 1);
}

// The reset of the end point with the one-step routine: after tend = 1 is
// reached, a reset to 2 lets the steps go on to 2; a nearer tend before it
// is reached stops the steps there; the direction and the distance from
// the point reached are checked, and a refused reset changes nothing.
TEST(RkReset, MovesTheEndPoint) {
    Record r;
    const Problem p{"decay", rk_test::decay, 1.0, {1.0}, nullptr};
    rk_test::set_up(r, p, Zor_RK_4_5, 1e-8);
    rk_test::Integration run = rk_test::integrate(r, p);
    ASSERT_EQ(run.t, 1.0);
    ZorError e{};
    d02pwc(2.0, r.get(), &e);
    ASSERT_EQ(e.code, ZE_NOERROR);
    EXPECT_EQ(r->problem.tend, 2.0);
    EXPECT_EQ(r->step_state.at_tend, FALSE);
    EXPECT_EQ(r->range_tend, 0.0);  // not the range routine's
    double t = 1.0, y, yp;
    while (t != 2.0) {
        d02pdc(1, p.f, &t, &y, &yp, r.get(), nullptr, &e);
        ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
    }
    EXPECT_NEAR(y, std::exp(-2.0), 1e-9);
    // Nearer than a tend not yet reached (at t = 2, the reset is refused
    // as the reset of the tables below is, at t = 1).
    d02pwc(10.0, r.get(), &e);
    d02pdc(1, p.f, &t, &y, &yp, r.get(), nullptr, &e);
    d02pwc(t + 1e-3, r.get(), &e);
    ASSERT_EQ(e.code, ZE_NOERROR);
    const double stop = t + 1e-3;
    d02pdc(1, p.f, &t, &y, &yp, r.get(), nullptr, &e);
    EXPECT_EQ(t, stop);

    struct Case {
        const char *what;
        double tend_new;
        Integer code;
    };
    const std::vector<Case> table = {
        {"at t", 1.0, ZE_RK_DIRECTION_POS},
        {"behind t", 0.5, ZE_RK_DIRECTION_POS},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), ZE_RK_DIRECTION_POS},
        {"too close", 1.0 + 1e-15, ZE_RK_STEP},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.what);
        Record s;
        rk_test::set_up(s, p, Zor_RK_4_5, 1e-8);
        rk_test::integrate(s, p);
        zor::test::Recorder rec;
        d02pwc(c.tend_new, s.get(), rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        EXPECT_EQ(rec.calls()[0].routine, "d02pwc");
        EXPECT_EQ(s->problem.tend, 1.0);
        EXPECT_EQ(s->step_state.at_tend, TRUE);
        EXPECT_EQ(s->call_state[6], 1);
    }
}

// The texts of the reset's own checks, at t = 1, and the negative direction.
TEST(RkReset, Texts) {
    const Problem p{"decay", rk_test::decay, 1.0, {1.0}, nullptr};
    Record r;
    rk_test::set_up(r, p, Zor_RK_2_3, 1e-6);
    rk_test::integrate(r, p);
    zor::test::Recorder rec;
    d02pwc(1.0 + 1e-15, r.get(), rec.fail());
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "ZE_RK_STEP:\n  The current value of the independent variable t is %12.5e\n"
                  "  The tend_new that is supplied has abs(tend_new-t) = %12.5e\n"
                  "  For the method and the precision of the computer being used,\n"
                  "  this difference must be at least %12.5e.",
                  1.0, (1.0 + 1e-15) - 1.0, r->consts.min_step_frac * (1.0 + 1e-15));
    EXPECT_STREQ(rec.record().message, buf);

    const Problem back{"decay", rk_test::decay, -1.0, {1.0}, nullptr};
    Record s;
    rk_test::set_up(s, back, Zor_RK_2_3, 1e-6);
    rk_test::integrate(s, back);
    zor::test::Recorder rec2;
    d02pwc(0.0, s.get(), rec2.fail());
    EXPECT_STREQ(rec2.record().message,
                 "ZE_RK_DIRECTION_NEG:\n  Integration is proceeding in the negative direction with the current\n"
                 "  value for the independent variable t being -1.00000e+00\n"
                 "  However tend_new has been set to  0.00000e+00. tend_new must be less than t.");
}

}  // namespace
