// Events inside the steps of the Adams integrator, through d02qfc and
// d02cjc: roots located against closed forms, several functions in one
// step, zeros at step ends and at tout, repeats not reported, negative
// integration, re-starts and singular event functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "adams_support.h"
#include "support/capture.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using adams_test::Record;
using zor::test::Recorder;

constexpr double kPi = std::numbers::pi;

struct Problem {
    Integer n = 1;
    std::function<void(double, const double *, double *)> f = [](double, const double *y, double *yp) {
        yp[0] = -y[0];
    };
    std::function<double(double, const double *, const double *, Integer)> g;
    int g_calls = 0;
    double out_step = 1.0;  // what the simple driver's output adds to xsol
};
Problem &problem(Zor_User *u) { return *reinterpret_cast<Problem *>(u); }
Zor_User *as_user(Problem &p) { return reinterpret_cast<Zor_User *>(&p); }

void fcn(Integer, double t, const double y[], double yp[], Zor_User *u) { problem(u).f(t, y, yp); }
double gfn(Integer, double t, const double y[], const double yp[], Integer k, Zor_User *u) {
    ++problem(u).g_calls;
    return problem(u).g(t, y, yp, k);
}

struct EventSetup {
    double tol = 1e-10;
    Integer neqg = 1;
    Zor_Boolean one_step = FALSE, crit = FALSE;
    double tcrit = 0.0;
};

void set_up(Record &r, const Problem &p, const EventSetup &o, Zor_StartKind kind = Zor_NewStart) {
    Zor_StartKind state = kind;
    Zor_Boolean alter_g = FALSE;
    Recorder rec;
    const double rtol = o.tol, atol = o.tol;
    d02qwc(&state, p.n, FALSE, &atol, &rtol, o.one_step, o.crit, o.tcrit, 0.0, 0, o.neqg, &alter_g, FALSE, r.get(),
           rec.fail());
    ASSERT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
}

Integer integrate(Record &r, Problem &p, double *t, double y[], double tout) {
    Recorder rec;
    d02qfc(p.n, fcn, t, y, tout, gfn, as_user(p), r.get(), rec.fail());
    return rec.record().code;
}

// One stop of an integration: where, which function, what kind.
struct Stop {
    double t;
    Integer index, type;
    std::vector<Integer> kinds;
};

// Calls d02qfc towards tout until it gets there, collecting every stop.
std::vector<Stop> stops_until(Record &r, Problem &p, double *t, double y[], double tout, int limit = 50) {
    std::vector<Stop> out;
    for (int call = 0; call < limit; ++call) {
        const Integer code = integrate(r, p, t, y, tout);
        EXPECT_EQ(code, ZE_NOERROR);
        if (code != ZE_NOERROR || r->root == FALSE) break;
        Stop s{*t, r->event_index, r->event_type, {}};
        for (Integer k = 0; k < r->neqg; ++k) s.kinds.push_back(r->event_kind[k]);
        out.push_back(s);
    }
    return out;
}

// The call stopped at an event near where, named index, with these kinds.
void expect_stop(Record &r, double t, double where, double tol, Integer index, const std::vector<Integer> &kinds) {
    EXPECT_TRUE(r->root);
    EXPECT_NEAR(t, where, tol);
    EXPECT_EQ(r->event_index, index);
    for (std::size_t k = 0; k < kinds.size(); ++k) EXPECT_EQ(r->event_kind[k], kinds[k]) << k;
}

// Calls d02qfc once more: it reaches tout without an event.
void expect_no_more(Record &r, Problem &p, double *t, double y[], double tout) {
    ASSERT_EQ(integrate(r, p, t, y, tout), ZE_NOERROR);
    EXPECT_FALSE(r->root);
    EXPECT_EQ(*t, tout);
}

// y' = -y from 1: y - 1/2 vanishes at ln 2, falling; forwards and, for
// y' = y backwards from 1, at -ln 2.
TEST(AdamsEventSearch, DecayCrossesOneHalf) {
    struct Case {
        double sign;  // y' = sign y
        double tout;
        double root;
        Integer kind;  // of y - 1/2 at the root
    };
    const Case cases[] = {{-1.0, 3.0, std::log(2.0), -1}, {1.0, -3.0, -std::log(2.0), -1}};
    for (const Case &c : cases) {
        for (double tol : {1e-6, 1e-9, 1e-12}) {
            Record r;
            Problem p;
            p.f = [&](double, const double *y, double *yp) { yp[0] = c.sign * y[0]; };
            p.g = [](double, const double *y, const double *, Integer) { return y[0] - 0.5; };
            EventSetup o;
            o.tol = tol;
            set_up(r, p, o);
            double t = 0.0, y[1] = {1.0};
            ASSERT_EQ(integrate(r, p, &t, y, c.tout), ZE_NOERROR);
            EXPECT_TRUE(r->root);
            // The root of the computed solution lies within the integration
            // error (relative tol in y, slope 1/2) of the exact one.
            EXPECT_NEAR(t, c.root, 40.0 * tol) << tol;
            EXPECT_NEAR(y[0], 0.5, 20.0 * tol);
            EXPECT_NEAR(y[0], std::exp(c.sign * t), 20.0 * tol);
            EXPECT_NEAR(r->yp[0], c.sign * y[0], 100.0 * tol);  // interpolated y'
            EXPECT_EQ(r->event_index, 1);
            EXPECT_EQ(r->event_type, 1);
            EXPECT_EQ(r->event_kind[0], c.kind);
            EXPECT_EQ(r->driver.troot, t);
            EXPECT_EQ(r->integ_status, 1);
            // Continuing: no further zero up to tout.
            ASSERT_EQ(integrate(r, p, &t, y, c.tout), ZE_NOERROR);
            EXPECT_FALSE(r->root);
            EXPECT_EQ(t, c.tout);
            EXPECT_NEAR(y[0], std::exp(c.sign * c.tout), 1e3 * tol);
        }
    }
}

// y1' = y2, y2' = -y1: y = (sin t, cos t) from (0, 1) at t = 0.
Problem oscillator() {
    Problem p;
    p.n = 2;
    p.f = [](double, const double *y, double *yp) {
        yp[0] = y[1];
        yp[1] = -y[0];
    };
    return p;
}

// The harmonic oscillator y1 = sin t, y2 = cos t: g = y1 vanishes at k pi,
// one stop per call, each zero once; the start zero comes first.
TEST(AdamsEventSearch, OscillatorZerosOnePerCall) {
    Record r;
    Problem p = oscillator();
    p.g = [](double, const double *y, const double *, Integer) { return y[0]; };
    set_up(r, p, EventSetup{});
    double t = 0.0, y[2] = {0.0, 1.0};
    const std::vector<Stop> stops = stops_until(r, p, &t, y, 20.0);
    ASSERT_EQ(stops.size(), 7u);  // 0, pi, ..., 6 pi
    for (std::size_t k = 0; k < stops.size(); ++k) {
        EXPECT_NEAR(stops[k].t, k * kPi, 1e-8 * (1.0 + k)) << k;
        EXPECT_EQ(stops[k].index, 1);
        if (k == 0) {
            EXPECT_EQ(stops[k].t, 0.0);
            EXPECT_EQ(stops[k].kinds[0], 2);  // exactly zero at the start
        } else {
            EXPECT_EQ(stops[k].type, 1) << k;
            EXPECT_EQ(stops[k].kinds[0], k % 2 == 1 ? -1 : 1) << k;
        }
    }
    EXPECT_EQ(t, 20.0);
    EXPECT_NEAR(y[0], std::sin(20.0), 1e-7);
}

// Two functions: y1 = sin t and y2 = cos t vanish in turn at multiples of
// pi/2; each stop names the right one. In one-step mode too.
TEST(AdamsEventSearch, TwoFunctionsTakeTurns) {
    for (Zor_Boolean one_step : {FALSE, TRUE}) {
        Record r;
        Problem p = oscillator();
        p.g = [](double, const double *y, const double *, Integer k) { return y[k - 1]; };
        EventSetup o;
        o.neqg = 2;
        o.one_step = one_step;
        set_up(r, p, o);
        double t = 0.5, y[2] = {std::sin(0.5), std::cos(0.5)};
        std::vector<Stop> stops;
        for (int call = 0; call < 400 && t < 7.0; ++call) {
            ASSERT_EQ(integrate(r, p, &t, y, 7.0), ZE_NOERROR);
            if (r->root != FALSE) stops.push_back({t, r->event_index, r->event_type, {}});
        }
        ASSERT_EQ(t, 7.0);
        ASSERT_EQ(stops.size(), 4u);  // pi/2, pi, 3pi/2, 2pi
        for (std::size_t k = 0; k < stops.size(); ++k) {
            EXPECT_NEAR(stops[k].t, (k + 1) * kPi / 2.0, 1e-8);
            EXPECT_EQ(stops[k].index, k % 2 == 0 ? 2 : 1) << k;
            EXPECT_EQ(stops[k].type, 1);
        }
    }
}

// A falling body from height 10 at rest: h'' = -9.81 reaches the ground at
// sqrt(20/9.81). The solution is a quadratic, so the only error left is
// the location's.
TEST(AdamsEventSearch, FallingBodyHitsTheGround) {
    Record r;
    Problem p;
    p.n = 2;
    p.f = [](double, const double *y, double *yp) {
        yp[0] = y[1];
        yp[1] = -9.81;
    };
    p.g = [](double, const double *y, const double *, Integer) { return y[0]; };
    set_up(r, p, EventSetup{});
    double t = 0.0, y[2] = {10.0, 0.0};
    ASSERT_EQ(integrate(r, p, &t, y, 5.0), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_NEAR(t, 1.4278431229270645, 1e-12);
    EXPECT_NEAR(y[1], -9.81 * 1.4278431229270645, 1e-10);
    EXPECT_EQ(r->event_kind[0], -1);
    EXPECT_EQ(r->event_type, 1);
}

// The ends of the first steps of y' = 1 from 0 (one-step mode, no events);
// a later run takes the same steps.
std::vector<double> step_ends(int count) {
    Record r;
    Problem p;
    p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
    p.g = [](double, const double *, const double *, Integer) { return 1.0; };
    EventSetup o;
    o.one_step = TRUE;
    set_up(r, p, o);
    double t = 0.0, y[1] = {0.0};
    std::vector<double> ends{0.0};
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(integrate(r, p, &t, y, 100.0), ZE_NOERROR);
        ends.push_back(t);
    }
    return ends;
}

// y = t with g1 = t - r1 and g2 = t - r2, r2 < r1 inside the same step:
// the earlier crossing (the higher index) is reported first, the other in
// the next call, then none.
TEST(AdamsEventSearch, EarlierCrossingInAStepComesFirst) {
    const std::vector<double> ends = step_ends(6);
    const double a = ends[5], b = ends[6];
    const double r1 = a + 0.7 * (b - a), r2 = a + 0.3 * (b - a);
    Record r;
    Problem p;
    p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
    p.g = [&](double t, const double *, const double *, Integer k) { return k == 1 ? t - r1 : t - r2; };
    EventSetup o;
    o.neqg = 2;
    set_up(r, p, o);
    double t = 0.0, y[1] = {0.0};
    ASSERT_EQ(integrate(r, p, &t, y, 100.0), ZE_NOERROR);
    expect_stop(r, t, r2, 1e-14, 2, {0, 1});  // g1's crossing lies beyond the root
    EXPECT_EQ(r->tcurr, b);                   // the same step passed both
    ASSERT_EQ(integrate(r, p, &t, y, 100.0), ZE_NOERROR);
    expect_stop(r, t, r1, 1e-14, 1, {1, 0});
    EXPECT_EQ(r->tcurr, b);
    expect_no_more(r, p, &t, y, 100.0);
}

// Two functions crossing at the same t in opposite directions: one is
// located, the crossing check confirms the other (both +-1); a third
// function with no zero is left alone.
TEST(AdamsEventSearch, SimultaneousCrossings) {
    Record r;
    Problem p;
    p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
    p.g = [](double t, const double *, const double *, Integer k) {
        return k == 1 ? (t - 0.6) * (1.0 + t) : (k == 2 ? (0.6 - t) * (2.0 + t) : 2.0 + t);
    };
    EventSetup o;
    o.neqg = 3;
    set_up(r, p, o);
    double t = 0.0, y[1] = {0.0};
    ASSERT_EQ(integrate(r, p, &t, y, 2.0), ZE_NOERROR);
    EXPECT_TRUE(r->event_index == 1 || r->event_index == 2) << r->event_index;
    expect_stop(r, t, 0.6, 1e-15, r->event_index, {1, -1, 0});
    expect_no_more(r, p, &t, y, 2.0);
}

// tout inside the last step: the search ends at tout. A function zero
// exactly at tout is an event there (outcome 6, the integration beyond);
// one whose zero lies beyond tout is found by the next call.
TEST(AdamsEventSearch, ToutInsideTheLastStep) {
    Record r;
    Problem p;
    p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
    p.g = [](double t, const double *, const double *, Integer k) { return k == 1 ? t - 0.75 : t - 0.8; };
    EventSetup o;
    o.neqg = 2;
    set_up(r, p, o);
    double t = 0.0, y[1] = {0.0};
    ASSERT_EQ(integrate(r, p, &t, y, 0.75), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_EQ(t, 0.75);
    EXPECT_EQ(r->event_index, 1);
    EXPECT_EQ(r->event_type, 2);
    EXPECT_EQ(r->event_kind[0], 2);
    EXPECT_EQ(r->event_kind[1], 0);
    EXPECT_GT(r->tcurr, 0.8);  // the zero of g2 is already inside the last step
    const double tcurr = r->tcurr;
    ASSERT_EQ(integrate(r, p, &t, y, 0.78), ZE_NOERROR);
    EXPECT_FALSE(r->root);
    EXPECT_EQ(t, 0.78);
    ASSERT_EQ(integrate(r, p, &t, y, 0.9), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_NEAR(t, 0.8, 1e-15);
    EXPECT_EQ(r->event_index, 2);
    EXPECT_EQ(r->tcurr, tcurr);  // found without a step
}

// g = (t - 1)^3 changes sign with a flat zero: located all the same. g =
// (t - 1)^2 touches zero without a sign change: no event (the sign test at
// the step ends sees none).
TEST(AdamsEventSearch, FlatAndTouchingZeros) {
    Record r;
    Problem p;
    p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
    p.g = [](double t, const double *, const double *, Integer k) {
        const double d = t - (k == 1 ? 1.0 : 0.5);
        return k == 1 ? d * d * d : d * d + 0.0;
    };
    EventSetup o;
    o.neqg = 2;
    set_up(r, p, o);
    double t = 0.0, y[1] = {0.0};
    ASSERT_EQ(integrate(r, p, &t, y, 3.0), ZE_NOERROR);
    expect_stop(r, t, 1.0, 1e-15, 1, {1, 0});
    expect_no_more(r, p, &t, y, 3.0);
}

// A function that stays zero beyond a root is reported again a little
// further on (kind 2 at the larger offset), so the integration moves on.
TEST(AdamsEventSearch, FunctionThatStaysZero) {
    Record r;
    Problem p;
    p.g = [](double, const double *, const double *, Integer) { return 0.0; };
    set_up(r, p, EventSetup{});
    double t = 0.0, y[1] = {1.0};
    ASSERT_EQ(integrate(r, p, &t, y, 1.0), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_EQ(t, 0.0);
    ASSERT_EQ(integrate(r, p, &t, y, 1.0), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_EQ(t, 4.0 * x02ajc());  // from 0: the offset 4u
    EXPECT_EQ(r->event_kind[0], 2);
    EXPECT_EQ(r->event_type, 4);
    const double t1 = t;
    ASSERT_EQ(integrate(r, p, &t, y, 1.0), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_GT(t, t1);
    EXPECT_EQ(t, t1 + t1 * r->driver.u_1_2);  // the larger offset, u^(1/2)
}

// g = t - 1 below 1, 0 on a plateau [1, 1 + w], then t - 1 - w. The first
// stop lies on the plateau. Beyond a stop the function is evaluated at a
// small offset and, while still zero, at a larger one (u^(1/2)): a plateau
// narrower than that is left behind; on a wider one each call stops again
// (kind 2) one larger offset further on, until the plateau ends.
TEST(AdamsEventSearch, SteppingPastAPlateau) {
    const double u_1_2 = std::sqrt(x02ajc());
    for (double w : {1e-11, 1e-7}) {
        Record r;
        Problem p;
        p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
        p.g = [&](double t, const double *, const double *, Integer) {
            return t < 1.0 ? t - 1.0 : std::fmax(0.0, t - 1.0 - w);
        };
        set_up(r, p, EventSetup{});
        double t = 0.0, y[1] = {0.0};
        const std::vector<Stop> stops = stops_until(r, p, &t, y, 3.0);
        ASSERT_GE(stops.size(), 1u);
        EXPECT_GE(stops[0].t, 1.0);
        EXPECT_LE(stops[0].t, 1.0 + w);
        if (w < u_1_2) {
            EXPECT_EQ(stops.size(), 1u);
        } else {
            EXPECT_GE(stops.size(), static_cast<std::size_t>(w / u_1_2) - 1);
            EXPECT_LE(stops.size(), static_cast<std::size_t>(w / u_1_2) + 2);
        }
        for (std::size_t k = 1; k < stops.size(); ++k) {
            EXPECT_EQ(stops[k].t, stops[k - 1].t + stops[k - 1].t * r->driver.u_1_2) << k;
            EXPECT_EQ(stops[k].kinds[0], 2);
            EXPECT_EQ(stops[k].type, 4);
            EXPECT_LE(stops[k].t, 1.0 + w);
        }
        EXPECT_EQ(t, 3.0);
    }
}

// A crossing exactly at t = 0, where no relative offset exists: a clean
// sign change (event_type 1), not taken for a zero without one.
TEST(AdamsEventSearch, CrossingAtTheOrigin) {
    for (double dir : {1.0, -1.0}) {
        Record r;
        Problem p;
        p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
        p.g = [](double t, const double *, const double *, Integer) { return t; };
        set_up(r, p, EventSetup{});
        double t = -dir, y[1] = {-dir};
        ASSERT_EQ(integrate(r, p, &t, y, dir), ZE_NOERROR);
        expect_stop(r, t, 0.0, 1e-300, 1, {dir > 0.0 ? 1 : -1});
        EXPECT_EQ(r->event_type, 1);
        expect_no_more(r, p, &t, y, dir);
    }
}

// g = 1/(t - t0) changes sign through a pole: ZE_SINGULAR_POINT with the
// solution at the last point searched, next to t0.
TEST(AdamsEventSearch, SingularEventFunction) {
    for (double t0 : {0.4, 1.7}) {
        Record r;
        Problem p;
        p.g = [&](double t, const double *, const double *, Integer) { return 1.0 / (t - t0); };
        set_up(r, p, EventSetup{});
        double t = 0.0, y[1] = {1.0};
        Recorder rec;
        d02qfc(1, fcn, &t, y, 3.0, gfn, as_user(p), r.get(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_SINGULAR_POINT);
        EXPECT_EQ(r->integ_status, 7);
        EXPECT_NEAR(t, t0, 1e-5);
        EXPECT_NEAR(y[0], std::exp(-t), 1e-8);
        EXPECT_FALSE(r->root);
    }
}

// After a re-start the event functions are set up again just beyond the
// new starting point: a zero there is not reported, the next one is.
TEST(AdamsEventSearch, ReStartAtARoot) {
    Record r;
    Problem p = oscillator();
    p.g = [](double, const double *y, const double *, Integer) { return y[0]; };
    set_up(r, p, EventSetup{});
    double t = 1.0, y[2] = {std::sin(1.0), std::cos(1.0)};
    ASSERT_EQ(integrate(r, p, &t, y, 10.0), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_NEAR(t, kPi, 1e-8);
    set_up(r, p, EventSetup{}, Zor_ReStart);
    ASSERT_EQ(integrate(r, p, &t, y, 10.0), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_NEAR(t, 2.0 * kPi, 1e-8);
    EXPECT_EQ(r->event_kind[0], 1);
}

// The search state left in a record by anything (here: rubbish) does not
// change a new start: the run is the same as with a clean record.
TEST(AdamsEventSearch, NewStartForgetsTheSearchState) {
    std::vector<double> clean, dirty;
    for (bool rubbish : {false, true}) {
        Record r;
        Problem p = oscillator();
        p.g = [](double, const double *y, const double *, Integer k) { return k == 1 ? y[0] : y[0] - 0.5; };
        EventSetup o;
        o.neqg = 2;
        set_up(r, p, o);
        if (rubbish) {
            std::memset(&r->search, 0x7f, sizeof r->search);
            r->driver.search_status = 77;
        }
        double t = 0.1, y[2] = {std::sin(0.1), std::cos(0.1)};
        std::vector<double> &out = rubbish ? dirty : clean;
        for (const Stop &s : stops_until(r, p, &t, y, 7.0)) {
            out.push_back(s.t);
            out.push_back(s.index);
        }
    }
    EXPECT_EQ(clean.size(), 10u);  // asin(1/2), 5pi/6, pi, 2pi, 2pi + asin(1/2)
    EXPECT_EQ(clean, dirty);
}

// The crossing check cannot probe when the root lies within u^(7/8)|t| of
// both ends of the searched stretch; a crossing found at the root is then
// reported as +-1 (never the search's internal +-3).
TEST(AdamsEventSearch, UnconfirmedCrossingIsReportedAsFound) {
    const double eps = 4.0 * x02ajc();
    Record r;
    Problem p;
    p.f = [](double, const double *, double *yp) { yp[0] = 1.0; };
    const double root = 1.0 - eps;
    p.g = [&](double t, const double *, const double *, Integer k) { return k == 1 ? t - root : root - t; };
    EventSetup o;
    o.neqg = 2;
    o.crit = TRUE;
    o.tcrit = 1.0;
    set_up(r, p, o);
    double t = 0.0, y[1] = {0.0};
    ASSERT_EQ(integrate(r, p, &t, y, 1.0 - 2.0 * eps), ZE_NOERROR);
    ASSERT_FALSE(r->root);
    ASSERT_EQ(r->tcurr, 1.0);  // the last step ended at tcrit
    ASSERT_EQ(integrate(r, p, &t, y, 1.0), ZE_NOERROR);
    ASSERT_TRUE(r->root);
    EXPECT_NEAR(t, root, 2.0 * eps);
    EXPECT_EQ(r->event_index, 1);
    EXPECT_EQ(r->event_kind[0], 1);
    EXPECT_EQ(r->event_kind[1], -1);
}

// The simple driver stops at the first zero of g: before the first output
// point (output not called there), in both directions, and at pi for the
// oscillator.
double simple_g_value(Integer, double t, const double y[], Zor_User *u) {
    return problem(u).g(t, y, nullptr, 1);
}
void simple_output(Integer, double *xsol, const double[], Zor_User *u) {
    ++problem(u).g_calls;  // counts the output calls here
    *xsol += problem(u).out_step;
}

TEST(AdamsEventSearch, SimpleDriverStopsAtTheFirstZero) {
    struct Case {
        Integer n;
        double t0, tend;
        std::vector<double> y0;
        double root;
        std::function<void(double, const double *, double *)> f;
        std::function<double(double, const double *, const double *, Integer)> g;
    };
    const std::vector<Case> cases = {
        {1, 0.0, 5.0, {1.0}, std::log(2.0), [](double, const double *y, double *yp) { yp[0] = -y[0]; },
         [](double, const double *y, const double *, Integer) { return y[0] - 0.5; }},
        {1, 0.0, -5.0, {1.0}, -std::log(2.0), [](double, const double *y, double *yp) { yp[0] = y[0]; },
         [](double, const double *y, const double *, Integer) { return y[0] - 0.5; }},
        {2, 0.5, 10.0, {std::sin(0.5), std::cos(0.5)}, kPi,
         [](double, const double *y, double *yp) {
             yp[0] = y[1];
             yp[1] = -y[0];
         },
         [](double, const double *y, const double *, Integer) { return y[0]; }},
    };
    for (const Case &c : cases) {
        for (bool with_output : {false, true}) {
            Problem p;
            p.n = c.n;
            p.f = c.f;
            p.g = c.g;
            p.out_step = c.tend > c.t0 ? 1.0 : -1.0;
            double t = c.t0;
            std::vector<double> y = c.y0;
            Recorder rec;
            d02cjc(c.n, fcn, &t, y.data(), c.tend, 1e-10, Zor_Mixed, with_output ? simple_output : nullptr,
                   simple_g_value, as_user(p), rec.fail());
            EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
            EXPECT_NEAR(t, c.root, 1e-8);
            EXPECT_NEAR(c.g(t, y.data(), nullptr, 1), 0.0, 1e-8);
            // Output points at t0 + 1, t0 + 2, ... (plus the first call).
            if (with_output) {
                EXPECT_EQ(p.g_calls, 1 + static_cast<int>(std::floor(std::fabs(c.root - c.t0))));
            }
        }
    }
}

}  // namespace
