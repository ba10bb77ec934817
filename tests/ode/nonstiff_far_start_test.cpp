// The non-stiff integrators started far from t = 0: the oscillator y1' =
// y2, y2' = -y1, y(t0) = (1, 0), over 8 (t0 + 8 is exact at every t0 here)
// from a Unix time, 2^40, 1e12 and -3.5e7, where t is spaced up to 1.2e-4.
// Every driver keeps the time it reached as its start plus the time elapsed
// since, so each run is its run from t0 = 0, to the bit, and meets the
// closed form (cos(t - t0), -sin(t - t0)) as that run does. Before, each
// step lost the rounding of t and the runs ended with success up to 3.6e4
// tol off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ode/adams_support.h"
#include "support/capture.h"
#include "zorvane/d02.h"

namespace {

int g_calls = 0;  // evaluations of f in the present run

void oscillator(Integer, double, const double y[], double yp[], Zor_User *) {
    ++g_calls;
    yp[0] = y[1];
    yp[1] = -y[0];
}

// The starts far from 0, and 0 itself first.
constexpr double kStarts[] = {0.0, 1.7e9, 1099511627776.0 /* 2^40 */, 1e12, -3.5e7};
constexpr double kRange = 8.0;

// What a run gives at the output points t0 + 1, ..., t0 + 8 (only the last
// for the drivers without output points).
struct Result {
    Integer code = -1;
    std::vector<double> t;     // the points returned, less t0
    std::vector<double> y;     // two values per point
    int evaluations = 0;
    // d02qfc's runs: d02qzc at t0 + k - 1/64 after the call to t0 + k (its
    // code, 0 inside the last step, and the solution there).
    std::vector<Integer> interp_codes;
    std::vector<double> interp_y;
};

enum class Driver { Cjc, Qfc, Pcc, Pdc };

struct Case {
    Driver driver;
    Integer pair;  // the Runge-Kutta pair, 0 for the Adams drivers
    const char *name;
};

// The point a run returned, less t0, with the solution there.
void record_point(Result &r, double t, double t0, const double y[]) {
    r.t.push_back(t - t0);
    r.y.insert(r.y.end(), {y[0], y[1]});
}

// A Runge-Kutta run of the oscillator from t0 with the pair and task:
// d02pcc to t0 + 1, ..., t0 + 8, or d02pdc step by step to t0 + 8 (the
// point reached at the end).
Result rk_run(double t0, Integer pair, double tol, Zor_RK_Task task) {
    Result r;
    Zor_RKState s{};
    double y[2] = {1.0, 0.0}, yp[2], ymax[2];
    const double thres[2] = {1.0, 1.0};
    ZorError e{};
    d02pvc(2, t0, y, t0 + kRange, tol, thres, pair, task, FALSE, 0.0, &s, &e);
    r.code = e.code;
    if (task == Zor_RK_Range) {
        for (int k = 1; k <= 8 && r.code == ZE_NOERROR; ++k) {
            double tgot = 0.0;
            d02pcc(2, oscillator, t0 + k, &tgot, y, yp, ymax, &s, nullptr, &e);
            r.code = e.code;
            record_point(r, tgot, t0, y);
        }
    } else {
        double t = t0;
        for (int steps = 0; r.code == ZE_NOERROR && t != t0 + kRange && steps < 100000; ++steps) {
            d02pdc(2, oscillator, &t, y, yp, &s, nullptr, &e);
            r.code = e.code;
        }
        record_point(r, t, t0, y);
    }
    r.evaluations = g_calls;
    d02ppc(&s);
    return r;
}

// d02cjc to t0 + 8 with output at t0 + 1, ..., t0 + 7 (and t0 + 8).
struct Outputs {
    double t0;
    Result *run;
};
Outputs *g_outputs = nullptr;

void cjc_output(Integer, double *xsol, const double y[], Zor_User *) {
    record_point(*g_outputs->run, *xsol, g_outputs->t0, y);
    *xsol = *xsol + 1.0;
}

Result simple_run(double t0, double tol) {
    Result r;
    Outputs out{t0, &r};
    g_outputs = &out;
    double y[2] = {1.0, 0.0}, t = t0;
    ZorError e{};
    d02cjc(2, oscillator, &t, y, t0 + kRange, tol, Zor_Mixed, cjc_output, nullptr, nullptr, &e);
    g_outputs = nullptr;
    r.code = e.code;
    // The first output is the start; the last is t0 + 8.
    r.t.erase(r.t.begin());
    r.y.erase(r.y.begin(), r.y.begin() + 2);
    r.evaluations = g_calls;
    return r;
}

// d02qfc to tout = t0 + 1, ..., t0 + 8, continuing between the calls.
Result adams_run(double t0, double tol) {
    Result r;
    Zor_AdamsOptions o{};
    Zor_StartKind state = Zor_NewStart;
    Zor_Boolean alter_g = FALSE;
    const double tols[1] = {tol};
    ZorError e{};
    d02qwc(&state, 2, FALSE, tols, tols, FALSE, 0, 0.0, 0.0, 0, 0, &alter_g, FALSE, &o, &e);
    r.code = e.code;
    double y[2] = {1.0, 0.0}, t = t0;
    for (int k = 1; k <= 8 && r.code == ZE_NOERROR; ++k) {
        d02qfc(2, oscillator, &t, y, t0 + k, nullptr, nullptr, &o, &e);
        r.code = e.code;
        record_point(r, t, t0, y);
        double yw[2], ypw[2];
        ZorError ei{};
        d02qzc(2, t0 + k - 0.015625, 2, yw, ypw, &o, &ei);
        r.interp_codes.push_back(ei.code);
        r.interp_y.insert(r.interp_y.end(), {yw[0], yw[1]});
    }
    r.evaluations = g_calls;
    d02qyc(&o);
    return r;
}

Result run_case(const Case &c, double t0, double tol) {
    g_calls = 0;
    switch (c.driver) {
        case Driver::Cjc: return simple_run(t0, tol);
        case Driver::Qfc: return adams_run(t0, tol);
        case Driver::Pcc: return rk_run(t0, c.pair, tol, Zor_RK_Range);
        case Driver::Pdc: return rk_run(t0, c.pair, tol, Zor_RK_OneStep);
    }
    return Result{};
}

// The largest error of a run against the closed form at the points it
// returned, in units of tol (1 + |y|).
double closed_form_error(const Result &r, double tol) {
    double worst = 0.0;
    for (std::size_t k = 0; k < r.t.size(); ++k) {
        const double s = r.t[k];
        const double exact[2] = {std::cos(s), -std::sin(s)};
        for (int i = 0; i < 2; ++i) {
            const double d = std::fabs(r.y[2 * k + i] - exact[i]) / (tol * (1.0 + std::fabs(exact[i])));
            worst = std::isnan(d) ? INFINITY : std::max(worst, d);
        }
    }
    return worst;
}

const Case kCases[] = {
    {Driver::Cjc, 0, "d02cjc"},
    {Driver::Qfc, 0, "d02qfc"},
    {Driver::Pcc, Zor_RK_2_3, "d02pcc 3(2)"}, {Driver::Pcc, Zor_RK_4_5, "d02pcc 5(4)"},
    {Driver::Pcc, Zor_RK_7_8, "d02pcc 8(7)"}, {Driver::Pdc, Zor_RK_2_3, "d02pdc 3(2)"},
    {Driver::Pdc, Zor_RK_4_5, "d02pdc 5(4)"}, {Driver::Pdc, Zor_RK_7_8, "d02pdc 8(7)"},
};

// The tolerances of a case: the 3(2) pair needs more than 5000
// evaluations over the range at 1e-10.
std::vector<double> tolerances(const Case &c) {
    if (c.pair == Zor_RK_2_3) return {1e-7};
    return {1e-7, 1e-10};
}

// Every driver from every start, at tol 1e-7 and 1e-10 (1e-7 alone for the
// 3(2) pair): success at each
// output point (t0 + k exactly), the results and the evaluations of the run
// from t0 = 0 to the bit, and the closed form met as from t0 = 0 (the
// 3(2) pair ends 4.6 tol (1 + |y|) off at tol 1e-7 from every start, the
// others within 2).
TEST(NonstiffFarStart, EveryDriverIsItsRunFromZero) {
    for (const Case &c : kCases) {
        for (const double tol : tolerances(c)) {
            const Result zero = run_case(c, 0.0, tol);
            ASSERT_EQ(zero.code, ZE_NOERROR) << c.name << " tol " << tol;
            const double zero_err = closed_form_error(zero, tol);
            EXPECT_LE(zero_err, 5.0) << c.name << " tol " << tol;
            for (const double t0 : kStarts) {
                char where[96];
                std::snprintf(where, sizeof where, "%s tol %.0e from %.17g", c.name, tol, t0);
                const Result far = run_case(c, t0, tol);
                EXPECT_EQ(far.code, ZE_NOERROR) << where;
                ASSERT_EQ(far.t.size(), zero.t.size()) << where;
                for (std::size_t k = 0; k < far.t.size(); ++k) {
                    EXPECT_EQ(far.t[k], zero.t[k]) << where << " point " << k;
                    EXPECT_EQ(far.y[2 * k], zero.y[2 * k]) << where << " point " << k;
                    EXPECT_EQ(far.y[2 * k + 1], zero.y[2 * k + 1]) << where << " point " << k;
                }
                EXPECT_EQ(far.evaluations, zero.evaluations) << where;
                EXPECT_EQ(far.interp_codes, zero.interp_codes) << where;
                EXPECT_EQ(far.interp_y, zero.interp_y) << where;
                int inside = 0;
                for (std::size_t k = 0; k < far.interp_codes.size(); ++k) {
                    if (far.interp_codes[k] != ZE_NOERROR) continue;
                    ++inside;
                    const double s = static_cast<double>(k) + 1.0 - 0.015625;
                    EXPECT_NEAR(far.interp_y[2 * k], std::cos(s), 5.0 * tol * (1.0 + std::fabs(std::cos(s)))) << where;
                    EXPECT_NEAR(far.interp_y[2 * k + 1], -std::sin(s), 5.0 * tol * (1.0 + std::fabs(std::sin(s))))
                        << where;
                }
                if (c.driver == Driver::Qfc) {
                    EXPECT_GT(inside, 0) << where;
                }
                EXPECT_LE(closed_form_error(far, tol), std::max(3.0, zero_err)) << where;
            }
        }
    }
}

}  // namespace

namespace {

// The global error assessment of d02pdc runs its secondary integration in
// elapsed times too: from every start its results are those of the start
// at 0, and the largest error lies where it lay from 0.
struct Assessment {
    Integer code = -1;
    double rms[2] = {-1.0, -1.0};
    double max_err = -1.0, t_max_err = -1.0;
};

Assessment assessed_run(double t0, Integer pair) {
    Assessment a;
    Zor_RKState s{};
    double y[2] = {1.0, 0.0}, yp[2];
    const double thres[2] = {1.0, 1.0};
    ZorError e{};
    d02pvc(2, t0, y, t0 + kRange, 1e-6, thres, pair, Zor_RK_OneStep, TRUE, 0.0, &s, &e);
    double t = t0;
    for (int steps = 0; e.code == ZE_NOERROR && t != t0 + kRange && steps < 100000; ++steps) {
        d02pdc(2, oscillator, &t, y, yp, &s, nullptr, &e);
    }
    a.code = e.code;
    if (a.code == ZE_NOERROR) {
        d02pzc(2, a.rms, &a.max_err, &a.t_max_err, &s, &e);
        a.code = e.code;
    }
    d02ppc(&s);
    return a;
}

TEST(NonstiffFarStart, ErrorAssessmentIsItsRunFromZero) {
    for (const Integer pair : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        const Assessment zero = assessed_run(0.0, pair);
        ASSERT_EQ(zero.code, ZE_NOERROR) << "pair " << pair;
        // The assessed error is of the order of the true one, well below 1
        // in units of the weights.
        EXPECT_GT(zero.max_err, 0.0) << "pair " << pair;
        EXPECT_LT(zero.max_err, 0.1) << "pair " << pair;
        for (const double t0 : kStarts) {
            const Assessment far = assessed_run(t0, pair);
            EXPECT_EQ(far.code, ZE_NOERROR) << "pair " << pair << " from " << t0;
            EXPECT_EQ(far.rms[0], zero.rms[0]) << "pair " << pair << " from " << t0;
            EXPECT_EQ(far.rms[1], zero.rms[1]) << "pair " << pair << " from " << t0;
            EXPECT_EQ(far.max_err, zero.max_err) << "pair " << pair << " from " << t0;
            // Where: the double nearest t0 plus where it lay from 0.
            EXPECT_EQ(far.t_max_err, t0 + zero.t_max_err) << "pair " << pair << " from " << t0;
        }
    }
}

}  // namespace

namespace {

// A fast oscillator, y1' = y2, y2' = -1e4 y1, y(t0) = (1, 0), over 0.125
// from t0 = +-1e12 and 2^40, where t is spaced up to 1.2e-4: the steps
// (about 1e-3 at tol 1e-7) are a few spacings of t, far below the smallest
// step the precision of t itself would allow (8.9e-3 at 1e12 with the 5(4)
// pair, 0.1 with the 8(7) pair, beyond an eighth of the range). The
// smallest step and the set-up's first guess are those of the elapsed
// times, so every pair steps as from t0 = 0: d02pcc to t0 + k/64 (the 8(7)
// pair, whose outputs must lie farther apart than the precision of t
// allows, to t0 + 0.125 alone) and d02pdc to t0 + 0.125 give the run from
// 0 to the bit, within the tolerance of cos(100 s).
int g_fast_calls = 0;

void fast_oscillator(Integer, double, const double y[], double yp[], Zor_User *) {
    ++g_fast_calls;
    yp[0] = y[1];
    yp[1] = -1e4 * y[0];
}

struct FastRun {
    Integer code = -1;
    std::vector<double> t, y;  // the points returned less t0, two values each
    int evaluations = 0;
};

FastRun fast_run(double t0, Integer pair, Zor_RK_Task task) {
    FastRun r;
    g_fast_calls = 0;
    Zor_RKState s{};
    double y[2] = {1.0, 0.0}, yp[2], ymax[2];
    const double thres[2] = {1e-6, 1e-6}, range = 0.125;
    ZorError e{};
    d02pvc(2, t0, y, t0 + range, 1e-7, thres, pair, task, FALSE, 0.0, &s, &e);
    r.code = e.code;
    double t = t0;
    for (int k = pair == Zor_RK_7_8 ? 8 : 1; k <= 8 && r.code == ZE_NOERROR; ++k) {
        if (task == Zor_RK_Range) {
            d02pcc(2, fast_oscillator, t0 + k / 64.0, &t, y, yp, ymax, &s, nullptr, &e);
        } else {
            // With steps finer than the spacing of t, t can be t0 + range
            // a step before the one that lands there: the record tells.
            for (int steps = 0; e.code == ZE_NOERROR && !s.step_state.at_tend && steps < 100000; ++steps) {
                d02pdc(2, fast_oscillator, &t, y, yp, &s, nullptr, &e);
            }
            k = 8;
        }
        r.code = e.code;
        r.t.push_back(t - t0);
        r.y.insert(r.y.end(), {y[0], y[1]});
    }
    r.evaluations = g_fast_calls;
    d02ppc(&s);
    return r;
}

TEST(NonstiffFarStart, FastProblemStepsAsFromZero) {
    for (const Integer pair : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        for (const Zor_RK_Task task : {Zor_RK_Range, Zor_RK_OneStep}) {
            const FastRun zero = fast_run(0.0, pair, task);
            ASSERT_EQ(zero.code, ZE_NOERROR) << "pair " << pair << " task " << task;
            for (const double t0 : {1e12, -1e12, 1099511627776.0}) {
                const FastRun far = fast_run(t0, pair, task);
                const std::string at = "pair " + std::to_string(pair) + " task " + std::to_string(task) + " from " +
                                       std::to_string(t0);
                EXPECT_EQ(far.code, ZE_NOERROR) << at;
                EXPECT_EQ(far.t, zero.t) << at;
                EXPECT_EQ(far.y, zero.y) << at;
                EXPECT_EQ(far.evaluations, zero.evaluations) << at;
                for (std::size_t k = 0; k < far.t.size(); ++k) {
                    const double s = far.t[k];
                    EXPECT_NEAR(far.y[2 * k], std::cos(100.0 * s), 50.0 * 1e-7) << at;
                    EXPECT_NEAR(far.y[2 * k + 1], -100.0 * std::sin(100.0 * s), 50.0 * 1e-7 * 100.0) << at;
                }
            }
        }
    }
}

}  // namespace

namespace {

// The global error assessment of an f that depends on t, far from t = 0:
// y' = cos t - y from t0 = 1e12 backwards over 8, 3(2) pair, tol 1e-6 and
// 1e-7. f is evaluated at the double nearest each time, spaced 1.2e-4
// there, so it changes in jumps of up to 1.2e-4 that the assessment's
// shorter steps resolve: the assessment breaks down (tol 1e-6: at t0 -
// 0.25; 1e-7: on the first step), with the table's codes and texts.
// Written in the time elapsed since t0, cos(t0 + s) = cos t0 cos s - sin t0
// sin s, and integrated from 0, as the header advises, the same problem is
// assessed to the end.
double g_t0 = 0.0;

void forced(Integer, double t, const double y[], double yp[], Zor_User *) { yp[0] = std::cos(t) - y[0]; }

void forced_in_elapsed(Integer, double s, const double y[], double yp[], Zor_User *) {
    yp[0] = std::cos(g_t0) * std::cos(s) - std::sin(g_t0) * std::sin(s) - y[0];
}

Integer assessed_range(Zor_RKUserFn f, double t0, double tol, std::string *text) {
    Zor_RKState s{};
    double y[1] = {1.0}, yp[1], ymax[1], tgot = 0.0;
    const double thres[1] = {1e-10};
    zor::test::Recorder rec;
    d02pvc(1, t0, y, t0 - 8.0, tol, thres, Zor_RK_2_3, Zor_RK_Range, TRUE, 0.0, &s, rec.fail());
    d02pcc(1, f, t0 - 8.0, &tgot, y, yp, ymax, &s, nullptr, rec.fail());
    const Integer code = rec.record().code;
    *text = rec.record().message;
    if (code == ZE_NOERROR) {
        double rms[1], worst = -1.0, where = 0.0;
        d02pzc(1, rms, &worst, &where, &s, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_GT(worst, 0.0);
        EXPECT_LT(worst, 0.1);
    }
    d02ppc(&s);
    return code;
}

TEST(NonstiffFarStart, AssessmentOfATimeDependentFBreaksDownUntilWrittenInElapsedTime) {
    const double t0 = 1e12;
    std::string text;
    EXPECT_EQ(assessed_range(forced, t0, 1e-6, &text), ZE_RK_PDC_GLOBAL_ERROR_T);
    EXPECT_EQ(text, "ZE_RK_PDC_GLOBAL_ERROR_T:\n  The global error assessment may not be reliable for t past tgot.\n"
                    "  tgot =  1.00000e+12\n");
    EXPECT_EQ(assessed_range(forced, t0, 1e-7, &text), ZE_RK_PDC_GLOBAL_ERROR_S);
    EXPECT_EQ(text, "ZE_RK_PDC_GLOBAL_ERROR_S:\n  The global error assessment algorithm failed at the start of the\n"
                    "  integration.");
    g_t0 = t0;
    for (const double tol : {1e-6, 1e-7}) {
        EXPECT_EQ(assessed_range(forced_in_elapsed, 0.0, tol, &text), ZE_NOERROR) << tol << " " << text;
    }
}

}  // namespace

namespace {

// An event far from t = 0: y' = -(y - 1), y(t0) = 2 (backwards the
// time-reversed problem), g = y - (1 + e^-1), whose zero lies at t0 +- 1
// (at elapsed time 1.0000000423 on the interpolant at tol 1e-7 from t0 =
// 0). The zero finder runs in the integration's elapsed times, so the
// event returned is the double nearest t0 plus the zero of the run from 0,
// with y the interpolant there; it located the zero to 4u |t| in t itself
// before, 3 spacings of t late from 1.7e9 + 0.3 and 4 from 1e12 (1 and 4.9e-4).
double g_dir = 1.0;

double crossing(Integer, double, const double y[], Zor_User *) { return y[0] - (1.0 + std::exp(-1.0)); }

double crossing_k(Integer, double, const double y[], const double[], Integer, Zor_User *) {
    return y[0] - (1.0 + std::exp(-1.0));
}

void relaxing_dir(Integer, double, const double y[], double yp[], Zor_User *) { yp[0] = -g_dir * (y[0] - 1.0); }

struct Event {
    Integer code = -1;
    double t = NAN, y = NAN;
};

// d02cjc, or d02qfc (with or without the careful search) to tout = t0 +- 8.
Event event_run(int driver, double t0, double dir) {
    g_dir = dir;
    Event ev;
    double t = t0, y[1] = {2.0};
    ZorError e{};
    if (driver == 0) {
        d02cjc(1, relaxing_dir, &t, y, t0 + dir * 8.0, 1e-7, Zor_Mixed, nullptr, crossing, nullptr, &e);
    } else {
        adams_test::Record o;
        e.code = adams_test::setup(o, 1, {1e-7}, {1e-7}, 1, driver == 2 ? TRUE : FALSE);
        if (e.code == ZE_NOERROR) d02qfc(1, relaxing_dir, &t, y, t0 + dir * 8.0, crossing_k, nullptr, o.get(), &e);
        if (e.code == ZE_NOERROR && o->root == FALSE) e.code = -1;
    }
    ev.code = e.code;
    ev.t = t;
    ev.y = y[0];
    return ev;
}

TEST(NonstiffFarStart, EventIsTheDoubleNearestTheZeroOfTheInterpolant) {
    for (const int driver : {0, 1, 2}) {
        for (const double dir : {1.0, -1.0}) {
            const Event zero = event_run(driver, 0.0, dir);
            ASSERT_EQ(zero.code, ZE_NOERROR) << driver;
            EXPECT_NEAR(zero.t, dir, 1e-6) << driver;
            for (const double t0 : {1e12, 1.7e9 + 0.3, -1e12, 1099511627776.0, -3.5e7 + 0.7}) {
                const std::string at =
                    "driver " + std::to_string(driver) + " dir " + std::to_string(dir) + " from " + std::to_string(t0);
                const Event far = event_run(driver, t0, dir);
                ASSERT_EQ(far.code, ZE_NOERROR) << at;
                // The distance from t0 + zero.t, exactly, in spacings of t.
                const double hi = far.t - t0, tp = hi + t0, op = hi - tp;
                const double lo = (far.t - tp) + (-t0 - op);
                const double spacing = std::nextafter(std::fabs(far.t), INFINITY) - std::fabs(far.t);
                EXPECT_LE(std::fabs((hi - zero.t) + lo), 0.5 * spacing * (1.0 + 1e-6)) << at;
                // y is the interpolant at the t returned, right to the tolerance there.
                EXPECT_NEAR(far.y, 1.0 + std::exp(-std::fabs(hi + lo)), 1e-6) << at;
            }
        }
    }
}

}  // namespace
