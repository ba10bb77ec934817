// The Adams integration routine and its core: accuracy on problems with
// known solutions, the ways a call ends (interpolation, one step, tcrit,
// step budget, zero weight, tolerances too small), events at the start and
// at an extrapolated tout, and the argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "adams_support.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using adams_test::Record;
using zor::test::Recorder;

// The caller's record: the right-hand side, the event functions and counts.
struct Problem {
    std::function<void(double, const double *, double *)> f = [](double, const double *y, double *yp) {
        yp[0] = -y[0];
    };
    std::function<double(double, const double *, const double *, Integer)> g;
    int f_calls = 0, g_calls = 0;
};
Zor_User *as_user(Problem &p) { return reinterpret_cast<Zor_User *>(&p); }
Problem &problem(Zor_User *u) { return *reinterpret_cast<Problem *>(u); }

void fcn(Integer, double t, const double y[], double yp[], Zor_User *u) {
    ++problem(u).f_calls;
    problem(u).f(t, y, yp);
}
double gfn(Integer, double t, const double y[], const double yp[], Integer k, Zor_User *u) {
    ++problem(u).g_calls;
    return problem(u).g(t, y, yp, k);
}

struct Options {
    Integer neqf = 1;
    std::vector<double> rtol{1e-8}, atol{1e-8};
    Zor_Boolean one_step = FALSE, crit = FALSE;
    double tcrit = 0.0, hmax = 0.0;
    Integer max_step = 0, neqg = 0;
    Zor_Boolean alter_g = FALSE;
};

void set_up(Record &r, const Options &o, Zor_StartKind kind = Zor_NewStart) {
    Zor_StartKind state = kind;
    Zor_Boolean alter_g = o.alter_g;
    Recorder rec;
    const Zor_Boolean vectol = o.rtol.size() > 1 ? TRUE : FALSE;
    d02qwc(&state, o.neqf, vectol, o.atol.data(), o.rtol.data(), o.one_step, o.crit, o.tcrit, o.hmax, o.max_step,
           o.neqg, &alter_g, FALSE, r.get(), rec.fail());
    ASSERT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
}

// One d02qfc call on r for p from (t, y) to tout; returns the code reported.
Integer integrate(Record &r, Problem &p, double *t, double y[], double tout, Zor_AdamsEventFn g = nullptr) {
    Recorder rec;
    d02qfc(r->neqf, fcn, t, y, tout, g, as_user(p), r.get(), rec.fail());
    return rec.record().code;
}

// Problems with closed-form solutions.
struct Exact {
    const char *name;
    Integer n;
    std::function<void(double, const double *, double *)> f;
    std::function<std::vector<double>(double)> y;
};

std::vector<double> kepler_at(double t) {
    // e = 0.5 from the pericentre: the eccentric anomaly solves E - e sin E = t.
    const double e = 0.5;
    double E = t;
    for (int i = 0; i < 60; ++i) E -= (E - e * std::sin(E) - t) / (1.0 - e * std::cos(E));
    const double r = 1.0 - e * std::cos(E), b = std::sqrt(1.0 - e * e);
    return {std::cos(E) - e, b * std::sin(E), -std::sin(E) / r, b * std::cos(E) / r};
}

const std::vector<Exact> &exact_problems() {
    static const std::vector<Exact> list = {
        {"decay", 1, [](double, const double *y, double *yp) { yp[0] = -y[0]; },
         [](double t) { return std::vector<double>{std::exp(-t)}; }},
        {"cosine growth", 1, [](double t, const double *y, double *yp) { yp[0] = y[0] * std::cos(t); },
         [](double t) { return std::vector<double>{std::exp(std::sin(t))}; }},
        {"oscillator", 2,
         [](double, const double *y, double *yp) {
             yp[0] = y[1];
             yp[1] = -y[0];
         },
         [](double t) {
             return std::vector<double>{std::cos(t), -std::sin(t)};
         }},
        {"kepler", 4,
         [](double, const double *y, double *yp) {
             const double r2 = y[0] * y[0] + y[1] * y[1], r3 = r2 * std::sqrt(r2);
             yp[0] = y[2];
             yp[1] = y[3];
             yp[2] = -y[0] / r3;
             yp[3] = -y[1] / r3;
         },
         kepler_at},
    };
    return list;
}

double max_error(const std::vector<double> &y, const std::vector<double> &exact) {
    double e = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) e = zor::test::worst(e, std::fabs(y[i] - exact[i]));
    return e;
}

// Integrates p through the points touts with d02qfc; returns the largest
// error against the closed form over those points (-1 on a failure).
double run_exact(const Exact &ex, double tol, const std::vector<double> &touts, Record &r, Problem &p) {
    Options o;
    o.neqf = ex.n;
    o.rtol = {tol};
    o.atol = {tol};
    set_up(r, o);
    p.f = ex.f;
    double t = 0.0;
    std::vector<double> y = ex.y(0.0);
    double worst = 0.0;
    for (double tout : touts) {
        Recorder rec;
        d02qfc(ex.n, fcn, &t, y.data(), tout, nullptr, as_user(p), r.get(), rec.fail());
        if (rec.record().code != ZE_NOERROR) return -1.0;
        EXPECT_EQ(t, tout);
        worst = zor::test::worst(worst, max_error(y, ex.y(tout)));
    }
    return worst;
}

TEST(AdamsDriver, ClosedFormsAtManyPointsAndTolerances) {
    const double two_pi = 2.0 * std::numbers::pi;
    const std::vector<double> touts = {0.3, 1.0, 2.5, two_pi, 10.0};
    for (const Exact &ex : exact_problems()) {
        double last = 1.0;
        for (double tol : {1e-4, 1e-7, 1e-10}) {
            Record r;
            Problem p;
            const double err = run_exact(ex, tol, touts, r, p);
            ASSERT_GE(err, 0.0) << ex.name << " " << tol;
            // The global error follows the tolerance: bounded by a modest
            // multiple of it and falling with it.
            EXPECT_LT(err, 300.0 * tol) << ex.name << " " << tol;
            EXPECT_LT(err, last) << ex.name << " " << tol;
            last = err;
            EXPECT_EQ(r->integ_status, 1);
            EXPECT_EQ(r->state, Zor_Continue);
            EXPECT_GT(r->nsucc, 0);
            EXPECT_EQ(r->hlast, r->step.hold);
            EXPECT_EQ(r->order_last, r->step.kold);
            EXPECT_GE(r->tcurr, touts.back());
            // The record's yp is f at the returned point.
            std::vector<double> f(static_cast<std::size_t>(ex.n));
            const std::vector<double> y = ex.y(touts.back());
            ex.f(touts.back(), y.data(), f.data());
            for (Integer i = 0; i < ex.n; ++i) EXPECT_NEAR(r->yp[i], f[i], 1e4 * tol + 1e-12) << ex.name;
        }
    }
}

// Backwards in t: y' = -y from 0 to -2.
TEST(AdamsDriver, IntegratesBackwards) {
    Record r;
    Options o;
    set_up(r, o);
    Problem p;
    double t = 0.0, y[1] = {1.0};
    ASSERT_EQ(integrate(r, p, &t, y, -2.0, nullptr), ZE_NOERROR);
    EXPECT_EQ(t, -2.0);
    EXPECT_NEAR(y[0], std::exp(2.0), 1e-6);
    EXPECT_LE(r->tcurr, -2.0);
    EXPECT_LT(r->hlast, 0.0);
}

// The Arenstorf orbit closes after one period; the miss falls with the tolerance.
TEST(AdamsDriver, ArenstorfOrbitCloses) {
    const double mu = 0.012277471, mu1 = 1.0 - mu;
    const double period = 17.0652165601579625588917206249;
    const std::vector<double> y0 = {0.994, 0.0, 0.0, -2.00158510637908252240537862224};
    double last = 1.0;
    for (double tol : {1e-7, 1e-10, 1e-12}) {
        Record r;
        Options o;
        o.neqf = 4;
        o.rtol = {tol};
        o.atol = {tol};
        o.max_step = 100000;
        set_up(r, o);
        Problem p;
        p.f = [&](double, const double *y, double *yp) {
            const double d1 = std::pow((y[0] + mu) * (y[0] + mu) + y[1] * y[1], 1.5);
            const double d2 = std::pow((y[0] - mu1) * (y[0] - mu1) + y[1] * y[1], 1.5);
            yp[0] = y[2];
            yp[1] = y[3];
            yp[2] = y[0] + 2.0 * y[3] - mu1 * (y[0] + mu) / d1 - mu * (y[0] - mu1) / d2;
            yp[3] = y[1] - 2.0 * y[2] - mu1 * y[1] / d1 - mu * y[1] / d2;
        };
        double t = 0.0;
        std::vector<double> y = y0;
        Recorder rec;
        d02qfc(4, fcn, &t, y.data(), period, nullptr, as_user(p), r.get(), rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR) << tol;
        const double miss = max_error(y, y0);
        EXPECT_LT(miss, 1e5 * tol) << tol;
        EXPECT_LT(miss, last) << tol;
        last = miss;
    }
}

// A tout inside the last step is interpolated: no step, no evaluation,
// tcurr unchanged.
TEST(AdamsDriver, ToutInsideTheLastStepTakesNoStep) {
    Record r;
    Options o;
    set_up(r, o);
    Problem p;
    double t = 0.0, y[1] = {1.0};
    d02qfc(1, fcn, &t, y, 1.0, nullptr, as_user(p), r.get(), nullptr);
    ASSERT_GT(r->tcurr, 1.0);
    const double tcurr = r->tcurr;
    const Integer nsucc = r->nsucc;
    const int calls = p.f_calls;
    const double tout = 0.5 * (1.0 + tcurr);
    EXPECT_EQ(integrate(r, p, &t, y, tout, nullptr), ZE_NOERROR);
    EXPECT_EQ(t, tout);
    EXPECT_EQ(r->tcurr, tcurr);
    EXPECT_EQ(r->nsucc, nsucc);
    EXPECT_EQ(p.f_calls, calls);
    EXPECT_NEAR(y[0], std::exp(-tout), 1e-7);
    EXPECT_NEAR(r->yp[0], -std::exp(-tout), 1e-6);
}

// One-step mode: each call returns after one successful step at tcurr;
// once tout is passed the call returns tout by interpolation.
TEST(AdamsDriver, OneStepModeReturnsEveryStep) {
    Record r;
    Options o;
    o.one_step = TRUE;
    set_up(r, o);
    Problem p;
    double t = 0.0, y[1] = {1.0};
    const double tout = 2.0;
    int calls = 0;
    for (; calls < 10000; ++calls) {
        const Integer before = r->nsucc;
        Recorder rec;
        d02qfc(1, fcn, &t, y, tout, nullptr, as_user(p), r.get(), rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR);
        if (t == tout) break;
        EXPECT_EQ(r->nsucc, before + 1);
        EXPECT_EQ(t, r->tcurr);
        EXPECT_EQ(y[0], r->y_curr[0]);
        EXPECT_NEAR(y[0], std::exp(-t), 1e-6);
    }
    EXPECT_EQ(t, tout);
    EXPECT_GE(r->tcurr, tout);
    EXPECT_EQ(calls + 0, r->nsucc - 1 + (r->tcurr == tout ? 1 : 0));
    EXPECT_NEAR(y[0], std::exp(-tout), 1e-6);
}

// With crit the steps never pass tcrit; hmax bounds every step, with crit
// FALSE too.
TEST(AdamsDriver, TcritAndHmaxBoundTheSteps) {
    struct Case {
        Zor_Boolean crit;
        double tcrit, hmax, tout;
    };
    for (const Case &c : {Case{TRUE, 1.5, 0.0, 1.5}, Case{FALSE, 0.0, 0.05, 3.0}, Case{TRUE, 3.0, 0.05, 3.0}}) {
        Record r;
        Options o;
        o.one_step = TRUE;
        o.crit = c.crit;
        o.tcrit = c.tcrit;
        o.hmax = c.hmax;
        set_up(r, o);
        Problem p;
        double t = 0.0, y[1] = {1.0};
        for (int i = 0; i < 10000 && t != c.tout; ++i) {
            Recorder rec;
            d02qfc(1, fcn, &t, y, c.tout, nullptr, as_user(p), r.get(), rec.fail());
            ASSERT_EQ(rec.record().code, ZE_NOERROR);
            if (c.crit) {
                EXPECT_LE(r->tcurr, c.tcrit);
            }
            if (c.hmax > 0.0) {
                EXPECT_LE(std::fabs(r->hlast), c.hmax);
            }
        }
        EXPECT_EQ(t, c.tout);
        EXPECT_NEAR(y[0], std::exp(-c.tout), 1e-6);
        if (c.hmax > 0.0) {
            EXPECT_GE(r->nsucc, static_cast<Integer>(c.tout / c.hmax));
        }
    }
}

// A record whose integration starts within 4u|t| of tcrit, with neqg event functions.
void set_up_near_tcrit(Record &r, double tcrit, Integer neqg) {
    Options o;
    o.crit = TRUE;
    o.tcrit = tcrit;
    o.neqg = neqg;
    set_up(r, o);
}

// Within 4u|tcurr| of tcrit a tout is reached by extrapolation and one more
// f: outcome 3, no step. The event functions are then re-examined at tout.
TEST(AdamsDriver, ExtrapolationNearTcritAndTheEventsThere) {
    const double t0 = 1.0, t1 = std::nextafter(t0, 2.0), t2 = std::nextafter(t1, 2.0);
    Record r;
    set_up_near_tcrit(r, t1, 3);
    Problem p;
    p.f = [](double, const double *, double *yp) { yp[0] = 0.25; };
    // g1: -1 at t0, +2 at t1, 0 at t2; g2: -1, 0, +1; g3: always +1.
    p.g = [&](double t, const double *, const double *, Integer k) {
        const int at = t == t0 ? 0 : (t == t1 ? 1 : 2);
        static const double table[3][3] = {{-1.0, 2.0, 0.0}, {-1.0, 0.0, 1.0}, {1.0, 1.0, 1.0}};
        return table[k - 1][at];
    };
    double t = t0, y[1] = {3.0};
    ASSERT_EQ(integrate(r, p, &t, y, t1, gfn), ZE_NOERROR);
    EXPECT_EQ(t, t1);
    EXPECT_EQ(r->nsucc + r->nfail, 0);
    EXPECT_EQ(r->tcurr, t0);
    EXPECT_EQ(p.f_calls, 2);  // at the start and at the extrapolated tout
    EXPECT_EQ(y[0], 3.0 + (t1 - t0) * 0.25);
    EXPECT_EQ(r->yp[0], 0.25);
    EXPECT_TRUE(r->root);
    EXPECT_EQ(r->event_kind[0], 1);
    EXPECT_EQ(r->event_kind[1], 2);
    EXPECT_EQ(r->event_kind[2], 0);
    EXPECT_EQ(r->event_index, 2);  // the last function with an event
    EXPECT_EQ(r->event_type, 1);
    EXPECT_EQ(r->g_values[0], 2.0);  // g_left takes the new values of flagged functions
    EXPECT_EQ(r->g_values[1], 0.0);
    EXPECT_EQ(r->g_values[2], 1.0);
    EXPECT_EQ(r->g_values[4 * 3 + 0], t1);  // t_zero
    EXPECT_EQ(r->driver.troot, t1);

    // Carry on to the next representable point: g1, flagged 1 and now 0.0,
    // keeps 1; g2 turns positive from 0 (<= 0 counts as negative).
    Options o;
    o.crit = TRUE;
    o.tcrit = t2;
    o.neqg = 3;
    set_up(r, o, Zor_Continue);
    ASSERT_EQ(integrate(r, p, &t, y, t2, gfn), ZE_NOERROR);
    EXPECT_EQ(t, t2);
    EXPECT_TRUE(r->root);
    EXPECT_EQ(r->event_kind[0], 1);
    EXPECT_EQ(r->event_kind[1], 1);
    EXPECT_EQ(r->event_index, 2);
    EXPECT_EQ(r->driver.prev_event_index, 2);

    // No event function at all: the same extrapolation, outcome 3, no root.
    Record r2;
    set_up_near_tcrit(r2, t1, 0);
    double s = t0, z[1] = {3.0};
    Recorder rec3;
    d02qfc(1, fcn, &s, z, t1, nullptr, as_user(p), r2.get(), rec3.fail());
    EXPECT_EQ(rec3.record().code, ZE_NOERROR);
    EXPECT_EQ(s, t1);
    EXPECT_FALSE(r2->root);
}

// Event functions exactly zero at the initial point stop the first call
// before any step; the next call integrates on.
TEST(AdamsDriver, EventsZeroAtTheStart) {
    for (Integer zero_mask : {1, 2, 3}) {
        Record r;
        Options o;
        o.neqg = 2;
        set_up(r, o);
        Problem p;
        p.g = [&](double t, const double *, const double *, Integer k) {
            // A zero function vanishes at the start only (t = 0 there).
            const bool zero = ((zero_mask >> (k - 1)) & 1) != 0;
            return zero ? t : 1.0 + t;
        };
        double t = 0.0, y[1] = {1.0};
        Recorder rec;
        d02qfc(1, fcn, &t, y, 1.0, gfn, as_user(p), r.get(), rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_TRUE(r->root);
        EXPECT_EQ(t, 0.0);
        EXPECT_EQ(y[0], 1.0);
        EXPECT_EQ(r->nsucc, 0);
        EXPECT_EQ(r->event_index, zero_mask == 1 ? 1 : 2) << zero_mask;
        EXPECT_EQ(r->event_kind[0], (zero_mask & 1) ? 2 : 0);
        EXPECT_EQ(r->event_kind[1], (zero_mask & 2) ? 2 : 0);
        EXPECT_EQ(p.g_calls, 2);
        Recorder rec2;
        d02qfc(1, fcn, &t, y, 1.0, gfn, as_user(p), r.get(), rec2.fail());
        ASSERT_EQ(rec2.record().code, ZE_NOERROR);
        EXPECT_FALSE(r->root);
        EXPECT_EQ(t, 1.0);
        EXPECT_NEAR(y[0], std::exp(-1.0), 1e-6);
    }
}

// The step budget counts attempts: max_step 1 ends a call after two; the
// caller's t and y are the solution at tcurr, and a further call goes on.
TEST(AdamsDriver, StepBudget) {
    Record r;
    Options o;
    o.max_step = 1;
    set_up(r, o);
    Problem p;
    double t = 0.0, y[1] = {1.0};
    EXPECT_EQ(integrate(r, p, &t, y, 50.0, nullptr), ZE_MAX_STEP);
    EXPECT_EQ(r->integ_status, 3);
    EXPECT_EQ(r->nsucc + r->nfail, 2);
    EXPECT_EQ(t, r->tcurr);
    EXPECT_GT(t, 0.0);
    EXPECT_NEAR(y[0], std::exp(-t), 1e-7);
    EXPECT_EQ(r->yp[0], r->work[r->neqf]);
    const double reached = t;
    EXPECT_EQ(integrate(r, p, &t, y, 50.0, nullptr), ZE_MAX_STEP);
    EXPECT_GT(t, reached);
    EXPECT_NEAR(y[0], std::exp(-t), 1e-7);
}

// An error weight of zero: a component that is exactly 0 with atol 0.
TEST(AdamsDriver, ZeroErrorWeight) {
    Record r;
    Options o;
    o.neqf = 3;
    o.rtol = {1e-6, 1e-6, 1e-6};
    o.atol = {1e-8, 1e-8, 0.0};
    set_up(r, o);
    Problem p;
    p.f = [](double, const double *y, double *yp) {
        yp[0] = -y[0];
        yp[1] = y[0];
        yp[2] = 0.0;
    };
    double t = 0.0, y[3] = {1.0, 0.0, 0.0};
    Recorder rec;
    d02qfc(3, fcn, &t, y, 1.0, nullptr, as_user(p), r.get(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_WEIGHT_ZERO);
    EXPECT_EQ(rec.record().errnum, 2);
    EXPECT_EQ(r->badcomp, 2);
    EXPECT_EQ(r->integ_status, 5);
    EXPECT_EQ(t, 0.0);
    EXPECT_NE(std::string(rec.record().message).find("atol[2] was set to"), std::string::npos);
}

// Tolerances below the rounding level: ZE_ODE_TOL with the factor to apply.
TEST(AdamsDriver, TolerancesTooSmall) {
    Record r;
    Options o;
    o.rtol = {1e-16};
    o.atol = {1e-300};
    set_up(r, o);
    Problem p;
    double t = 0.0, y[1] = {1.0};
    EXPECT_EQ(integrate(r, p, &t, y, 1.0, nullptr), ZE_ODE_TOL);
    EXPECT_EQ(r->integ_status, 4);
    EXPECT_GT(r->tolfac, 1.0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(y[0], 1.0);
}

// A re-start from a new point keeps the counters and integrates afresh.
TEST(AdamsDriver, ReStartFromANewPoint) {
    Record r;
    Options o;
    set_up(r, o);
    Problem p;
    double t = 0.0, y[1] = {1.0};
    d02qfc(1, fcn, &t, y, 1.0, nullptr, as_user(p), r.get(), nullptr);
    const Integer steps = r->nsucc;
    set_up(r, o, Zor_ReStart);
    t = 5.0;
    y[0] = 2.0;
    ASSERT_EQ(integrate(r, p, &t, y, 6.0, nullptr), ZE_NOERROR);
    EXPECT_NEAR(y[0], 2.0 * std::exp(-1.0), 1e-6);
    EXPECT_GT(r->nsucc, steps);
    EXPECT_EQ(r->state, Zor_Continue);
}

// Argument errors of a continuation call, each alone.
TEST(AdamsDriver, ArgumentErrors) {
    Problem p;
    p.g = [](double t, const double *, const double *, Integer) { return t + 10.0; };
    struct Case {
        const char *what;
        Integer code;
        std::function<void(Record &, double &, double &, Integer &, Zor_AdamsEventFn &)> spoil;
        const char *text;
    };
    const std::vector<Case> cases = {
        {"never set up", ZE_NO_SETUP,
         [](Record &r, double &, double &, Integer &, Zor_AdamsEventFn &) { d02qyc(r.get()); },
         "The setup function zor_ode_ivp_adams_setup(d02qwc) has not been called."},
        {"set-up failed", ZE_SETUP_ERROR,
         [](Record &r, double &, double &, Integer &, Zor_AdamsEventFn &) {
             Zor_StartKind state = Zor_Continue;
             Zor_Boolean alter_g = FALSE;
             const double tol[1] = {1e-8};
             ZorError quiet{};
             d02qwc(&state, 1, FALSE, tol, tol, FALSE, 7, 0.0, 0.0, 0, 1, &alter_g, FALSE, r.get(), &quiet);
         },
         "The call to setup function zor_ode_ivp_adams_setup(d02qwc) produced an error."},
        {"neqf", ZE_NEQF, [](Record &, double &, double &, Integer &n, Zor_AdamsEventFn &) { n = 2; },
         "neqf = 2 but the value given to zor_ode_ivp_adams_setup(d02qwc) was 1."},
        {"no g", ZE_NO_G_FUN, [](Record &, double &, double &, Integer &, Zor_AdamsEventFn &g) { g = nullptr; },
         "neqg = 1,"},
        {"tout = t", ZE_T_SAME_TOUT, [](Record &, double &t, double &tout, Integer &, Zor_AdamsEventFn &) { tout = t; },
         "On entry tout = t, t is 1.0000e+00."},
        {"t changed", ZE_T_CHANGED, [](Record &, double &t, double &, Integer &, Zor_AdamsEventFn &) { t = 1.5; },
         "changed from 1.0000e+00 to 1.5000e+00."},
        {"backwards", ZE_DIRECTION_CHANGE,
         [](Record &, double &, double &tout, Integer &, Zor_AdamsEventFn &) { tout = 0.5; },
         "The value of tout, 5.0000e-01, indicates"},
        {"beyond tcrit", ZE_TOUT_TCRIT,
         [](Record &, double &, double &tout, Integer &, Zor_AdamsEventFn &) { tout = 4.5; },
         "tout = 4.5000e+00 but crit"},
    };
    for (const Case &c : cases) {
        Record r;
        Options o;
        o.neqg = 1;
        o.crit = TRUE;
        o.tcrit = 4.0;
        set_up(r, o);
        double t = 0.0, y[1] = {1.0};
        d02qfc(1, fcn, &t, y, 1.0, gfn, as_user(p), r.get(), nullptr);
        ASSERT_EQ(t, 1.0);
        const double tcurr = r->tcurr;
        double tout = 2.0;
        Integer n = 1;
        Zor_AdamsEventFn g = gfn;
        c.spoil(r, t, tout, n, g);
        const int f_before = p.f_calls;
        Recorder rec;
        d02qfc(n, fcn, &t, y, tout, g, as_user(p), r.get(), rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        EXPECT_NE(std::string(rec.record().message).find(c.text), std::string::npos)
            << c.what << ": " << rec.record().message;
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "d02qfc");
        EXPECT_EQ(p.f_calls, f_before) << c.what;
        if (c.code != ZE_NO_SETUP) {
            EXPECT_EQ(r->integ_status, 2) << c.what;
            EXPECT_EQ(r->tcurr, tcurr) << c.what;
        }
    }
}

// The user pointer reaches f and g unchanged; the success report names the routine.
TEST(AdamsDriver, ReportsSuccessAndPassesTheUserPointer) {
    Record r;
    Options o;
    set_up(r, o);
    Problem p;
    double t = 0.0, y[1] = {1.0};
    Recorder rec;
    d02qfc(1, fcn, &t, y, 1.0, nullptr, as_user(p), r.get(), rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
    EXPECT_EQ(rec.calls()[0].routine, "d02qfc");
    EXPECT_GT(p.f_calls, 5);
}

// The bookkeeping routines on their own, with the careful search's arrays.
TEST(AdamsEvents, StartAndReExaminationWithCarefulHistory) {
    Zor_AdamsDriverState d{};
    d.small = x02amc();
    d.big = std::sqrt(1.0 / d.small);
    d.careful_roots = 1;
    double t_left[3], g_left[3] = {0.5, 0.0, -1e-320}, t_zero[3], zero_gap[3] = {7, 7, 7}, g_latest[3];
    Integer probe[3] = {9, 9, 9}, kind[3] = {5, 5, 5}, index = -1, type = -1;
    d02qfw(3, &index, &type, t_left, g_left, t_zero, zero_gap, g_latest, probe, kind, 2.0, &d);
    EXPECT_EQ(index, 3);  // the last of the two zero functions (a subnormal counts as zero)
    EXPECT_EQ(type, 1);
    EXPECT_EQ(d.root_now, 1);
    EXPECT_EQ(d.root_stop, 1);
    EXPECT_EQ(d.troot, 2.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t_left[k], 2.0);
        EXPECT_EQ(zero_gap[k], d.big);
        EXPECT_EQ(probe[k], 0);
        EXPECT_EQ(g_latest[k], g_left[k]);
    }
    EXPECT_EQ(kind[0], 0);
    EXPECT_EQ(kind[1], 2);
    EXPECT_EQ(t_zero[0], d.big);
    EXPECT_EQ(t_zero[1], 2.0);

    // At tout = 3: g1 turns negative, g2 (zero before) is positive, g3 stays <= 0.
    Zor_EventSearch search{};
    Integer request = 0, kreq = 0;
    d02qfu(&request, &kreq, 0.0, 3, &index, &type, g_left, t_zero, zero_gap, g_latest, kind, 3.0, &search, &d);
    ASSERT_EQ(request, 12);
    ASSERT_EQ(kreq, 1);
    EXPECT_EQ(d.root_now, 0);
    const double values[3] = {-0.25, 4.0, -3.0};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(kreq, k + 1);
        d02qfu(&request, &kreq, values[k], 3, &index, &type, g_left, t_zero, zero_gap, g_latest, kind, 3.0, &search,
               &d);
    }
    EXPECT_EQ(request, 0);
    EXPECT_EQ(kind[0], -1);
    EXPECT_EQ(kind[1], 1);
    EXPECT_EQ(kind[2], 2);  // unchanged: no sign change, not zero
    EXPECT_EQ(g_left[2], -1e-320);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(d.prev_event_index, 3);
    EXPECT_EQ(zero_gap[0], d.big);  // no zero before
    EXPECT_EQ(zero_gap[1], 1.0);    // |2 - 3|
    EXPECT_EQ(t_zero[0], 3.0);
    EXPECT_EQ(g_latest[1], 4.0);
}

// A stiff problem uses up its budget with low-order steps: ZE_STIFF_PROBLEM,
// after which the caller can carry on with the judgement cleared.
TEST(AdamsDriver, StiffProblemReported) {
    Record r;
    Options o;
    o.max_step = 200;
    o.rtol = {1e-6};
    o.atol = {1e-6};
    set_up(r, o);
    Problem p;
    p.f = [](double t, const double *y, double *yp) { yp[0] = -2000.0 * (y[0] - std::cos(t)); };
    double t = 0.0, y[1] = {1.0};
    EXPECT_EQ(integrate(r, p, &t, y, 100.0, nullptr), ZE_STIFF_PROBLEM);
    EXPECT_EQ(r->integ_status, 6);
    EXPECT_EQ(r->step.stiff, FALSE);
    EXPECT_EQ(r->step.kle4, 0);
    EXPECT_EQ(t, r->tcurr);
    EXPECT_NEAR(y[0], std::cos(t), 1e-3);
}

// An event reported at the start does not make the re-examination at an
// extrapolated tout report another one: only what it finds at tout counts.
TEST(AdamsDriver, ReExaminationIgnoresAnEarlierEvent) {
    const double t0 = 1.0, t1 = std::nextafter(t0, 2.0);
    Record r;
    set_up_near_tcrit(r, t1, 1);
    Problem p;
    p.g = [&](double t, const double *, const double *, Integer) { return t == t0 ? 0.0 : -1.0; };
    double t = t0, y[1] = {1.0};
    ASSERT_EQ(integrate(r, p, &t, y, t1, gfn), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    ASSERT_EQ(t, t0);
    ASSERT_EQ(integrate(r, p, &t, y, t1, gfn), ZE_NOERROR);
    EXPECT_EQ(t, t1);
    EXPECT_FALSE(r->root);  // 0 then -1: both count as negative
    EXPECT_EQ(r->event_kind[0], 2);
}

// Van der Pol (mu = 1) from (2, 0) against a 30-digit solution: the error at
// each output point follows the tolerance.
TEST(AdamsDriver, VanDerPolAgainstReference) {
    const auto rows = zor::test::read_reference_table("adams_reference.txt");
    for (double tol : {1e-6, 1e-9, 1e-12}) {
        Record r;
        Options o;
        o.neqf = 2;
        o.rtol = {tol};
        o.atol = {tol};
        set_up(r, o);
        Problem p;
        p.f = [](double, const double *y, double *yp) {
            yp[0] = y[1];
            yp[1] = (1.0 - y[0] * y[0]) * y[1] - y[0];
        };
        double t = 0.0, y[2] = {2.0, 0.0};
        int seen = 0;
        for (const auto &row : rows) {
            if (row.text(0) != "vdp") continue;
            ++seen;
            Recorder rec;
            d02qfc(2, fcn, &t, y, row.real(1), nullptr, as_user(p), r.get(), rec.fail());
            ASSERT_EQ(rec.record().code, ZE_NOERROR);
            EXPECT_NEAR(y[0], row.real(2), 100.0 * tol) << "t = " << t << " tol " << tol;
            EXPECT_NEAR(y[1], row.real(3), 100.0 * tol) << "t = " << t << " tol " << tol;
        }
        EXPECT_EQ(seen, 3);
    }
}

}  // namespace
