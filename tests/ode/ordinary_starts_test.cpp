// Every initial-value integrator of the chapter from ordinary starts and
// ends, as a user writes them: t0 = 0.1, 1/3, -2.6, 86400.7 and the like,
// tend = t0 +- a range such as 8 or 0.7, both directions, one output at tend
// and several on the way. tend - t0 is then mostly not a double, and its
// exact value lies beyond its double in the direction of integration about
// as often as short of it (the table below checks that it holds both). The
// runs must succeed and meet the closed form of the oscillator y1' = y2, y2'
// = -y1 and of the forced decay y' = cos t - y at every output, with the
// time taken at its exact distance from t0. A last step that landed on tend
// once stored that distance as its double, the range routine then saw tend
// as not reached, stepped past it and ended with ZE_INTERNAL_ERROR at tend
// (the 3(2) and 5(4) pairs from t0 = 0.2, 0.3, 1/3, -0.1, 1.7 ...); no test
// had drawn such a start. The events of the Adams and stiff drivers from
// the same starts are checked against their closed form too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ode/adams_support.h"
#include "ode/stiff_caller.h"
#include "zorvane/d02.h"

namespace {

// ---- the problems and their closed forms

enum class Problem { Oscillator, Forced };

Problem g_problem = Problem::Oscillator;

Integer size_of(Problem p) { return p == Problem::Oscillator ? 2 : 1; }

std::vector<double> start_of(Problem p) {
    return p == Problem::Oscillator ? std::vector<double>{1.0, 0.0} : std::vector<double>{2.0};
}

void rhs(double t, const double y[], double yp[]) {
    if (g_problem == Problem::Oscillator) {
        yp[0] = y[1];
        yp[1] = -y[0];
    } else {
        yp[0] = std::cos(t) - y[0];
    }
}

void rhs_c(Integer, double t, const double y[], double yp[], Zor_User *) { rhs(t, y, yp); }

// t - t0 exactly, as hi + lo.
struct Exact {
    double hi, lo;
};
Exact elapsed(double t, double t0) {
    const double hi = t - t0, tp = hi + t0, op = hi - tp;
    return {hi, (t - tp) + (-t0 - op)};
}

// The closed form at t (a double) of the problem started at t0: the time
// is taken at its exact distance from t0.
std::vector<double> exact_at(Problem p, double t, double t0) {
    const Exact s = elapsed(t, t0);
    const double c = std::cos(s.hi), sn = std::sin(s.hi);
    if (p == Problem::Oscillator) return {c - sn * s.lo, -(sn + c * s.lo)};
    // y = (cos t + sin t)/2 + (2 - (cos t0 + sin t0)/2) e^-(t - t0).
    const double q0 = (std::cos(t0) + std::sin(t0)) / 2.0;
    return {(std::cos(t) + std::sin(t)) / 2.0 + (2.0 - q0) * std::exp(-s.hi) * (1.0 - s.lo)};
}

// ---- the starts

struct Start {
    double t0, range;
};

// t0 and |tend - t0| as a user writes them: non-integers, both signs, up
// to 86400.7 (where t is spaced 1.5e-11), ranges from 1e-6 to 10.5.
constexpr Start kStarts[] = {
    {0.1, 8.0},  {0.2, 8.0},  {0.3, 8.0},     {0.7, 8.0},      {1.0 / 3.0, 8.0}, {-0.1, 8.0},  {1.7, 8.0},
    {-2.6, 2.7}, {10.3, 8.0}, {0.25, 0.7},    {2.5, 10.5},     {86400.7, 8.0},   {100.01, 3.3}, {-0.1, 1.25},
    {0.7, 1e-6}, {3600.5, 1e-3},
};

// The ends written as t0 +- range.
double end_of(const Start &s, double dir) { return s.t0 + dir * s.range; }

// The output points: K = 1 tend alone; K > 1 also K - 1 points on the way.
std::vector<double> points_of(const Start &s, double dir, int k) {
    std::vector<double> x;
    for (int j = 1; j < k; ++j) x.push_back(s.t0 + dir * (s.range * j / k));
    x.push_back(end_of(s, dir));
    return x;
}

std::string where(const char *driver, Problem p, const Start &s, double dir, int k, double tol) {
    char b[160];
    std::snprintf(b, sizeof b, "%s %s t0 %.17g tend %.17g K %d tol %g", driver,
                  p == Problem::Oscillator ? "oscillator" : "forced", s.t0, end_of(s, dir), k, tol);
    return b;
}

// Calls fn(problem, start, dir) for both problems, every start and both
// directions.
template <class F>
void for_each_start(F fn) {
    for (const Problem p : {Problem::Oscillator, Problem::Forced}) {
        g_problem = p;
        for (const Start &s : kStarts) {
            for (const double dir : {1.0, -1.0}) fn(p, s, dir);
        }
    }
}

// ---- a run and its judgement

struct Outcome {
    Integer code = -1;
    std::vector<double> t;  // the points returned
    std::vector<double> y;  // size_of(problem) values per point
};

void record(Outcome &r, double t, const double y[]) {
    r.t.push_back(t);
    r.y.insert(r.y.end(), y, y + size_of(g_problem));
}

// The largest error at the points returned, in units of tol (1 + |y|).
double error_of(const Outcome &r, Problem p, double t0, double tol) {
    const std::size_t n = static_cast<std::size_t>(size_of(p));
    double worst = 0.0;
    for (std::size_t k = 0; k < r.t.size(); ++k) {
        const std::vector<double> e = exact_at(p, r.t[k], t0);
        for (std::size_t i = 0; i < n; ++i) {
            const double d = std::fabs(r.y[k * n + i] - e[i]) / (tol * (1.0 + std::fabs(e[i])));
            worst = std::isnan(d) ? INFINITY : std::max(worst, d);
        }
    }
    return worst;
}

// Success, every output point returned (the last at tend exactly), and the
// closed form within bound tol (1 + |y|).
void judge(const Outcome &r, Problem p, const Start &s, const std::vector<double> &points, double tol, double bound,
           const std::string &at) {
    EXPECT_EQ(r.code, ZE_NOERROR) << at;
    ASSERT_EQ(r.t.size(), points.size()) << at;
    EXPECT_EQ(r.t, points) << at;
    EXPECT_LE(error_of(r, p, s.t0, tol), bound) << at;
}

// ---- the Runge-Kutta suite

// d02pcc to each point; with the assessment, d02pzc after the last call.
Outcome range_run(const Start &s, double dir, const std::vector<double> &points, Integer pair, Zor_Boolean errass,
                  double tol, Integer *assessment) {
    Outcome r;
    Zor_RKState c{};
    std::vector<double> y = start_of(g_problem), yp(y.size()), ymax(y.size());
    const Integer n = size_of(g_problem);
    const std::vector<double> thres(y.size(), 1e-10);
    ZorError e{};
    d02pvc(n, s.t0, y.data(), end_of(s, dir), tol, thres.data(), pair, Zor_RK_Range, errass, 0.0, &c, &e);
    r.code = e.code;
    for (std::size_t j = 0; j < points.size() && r.code == ZE_NOERROR; ++j) {
        double tgot = NAN;
        d02pcc(n, rhs_c, points[j], &tgot, y.data(), yp.data(), ymax.data(), &c, nullptr, &e);
        r.code = e.code;
        record(r, tgot, y.data());
    }
    if (errass) {
        std::vector<double> rms(y.size());
        double worst = -1.0, where = NAN;
        ZorError ea{};
        d02pzc(n, rms.data(), &worst, &where, &c, &ea);
        *assessment = ea.code;
        if (ea.code == ZE_NOERROR && !(worst >= 0.0 && worst <= 0.1)) *assessment = -1;
    }
    d02ppc(&c);
    return r;
}

// d02pdc step by step to tend: the point reached at the end.
Outcome onestep_run(const Start &s, double dir, Integer pair, Zor_Boolean errass, double tol) {
    Outcome r;
    Zor_RKState c{};
    std::vector<double> y = start_of(g_problem), yp(y.size());
    const Integer n = size_of(g_problem);
    const std::vector<double> thres(y.size(), 1e-10);
    const double tend = end_of(s, dir);
    ZorError e{};
    d02pvc(n, s.t0, y.data(), tend, tol, thres.data(), pair, Zor_RK_OneStep, errass, 0.0, &c, &e);
    r.code = e.code;
    double t = s.t0;
    for (int steps = 0; r.code == ZE_NOERROR && t != tend && steps < 100000; ++steps) {
        d02pdc(n, rhs_c, &t, y.data(), yp.data(), &c, nullptr, &e);
        r.code = e.code;
    }
    record(r, t, y.data());
    d02ppc(&c);
    return r;
}

// Every pair through d02pcc (one output at tend and five on the way, with
// and without the global error assessment) and d02pdc (to tend, with and
// without it), both problems, every start, both directions, tol 1e-6 and
// 1e-9 (the 3(2) pair needs more than 5000 evaluations at 1e-9): success
// (the assessment's too, its largest error below 0.1) and the closed form
// within 15 tol (1 + |y|) (the worst, 10.6, with the 3(2) pair on the
// forced decay backwards, where the solution grows up to e^10.5-fold).
TEST(OrdinaryStarts, RungeKuttaSucceedsAndMeetsTheClosedForm) {
    for (const double tol : {1e-6, 1e-9}) {
        for_each_start([tol](Problem p, const Start &s, double dir) {
            for (const Integer pair : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
                if (pair == Zor_RK_2_3 && tol < 1e-6) continue;
                for (const Zor_Boolean errass : {FALSE, TRUE}) {
                    const std::string pcc = errass ? "d02pcc+assessment" : "d02pcc";
                    for (const int k : {1, 5}) {
                        const std::string at = where(pcc.c_str(), p, s, dir, k, tol) + " pair " + std::to_string(pair);
                        const std::vector<double> points = points_of(s, dir, k);
                        Integer assessed = ZE_NOERROR;
                        judge(range_run(s, dir, points, pair, errass, tol, &assessed), p, s, points, tol, 15.0, at);
                        EXPECT_EQ(assessed, ZE_NOERROR) << at;
                    }
                    const std::string pdc = errass ? "d02pdc+assessment" : "d02pdc";
                    const std::string at = where(pdc.c_str(), p, s, dir, 1, tol) + " pair " + std::to_string(pair);
                    judge(onestep_run(s, dir, pair, errass, tol), p, s, {end_of(s, dir)}, tol, 15.0, at);
                }
            }
        });
    }
}

// ---- the Adams integrator

// The output function of the simple drivers: records (xsol, y) and moves
// xsol to the next point.
const std::vector<double> *g_points = nullptr;
std::size_t g_next = 0;
Outcome *g_run = nullptr;

double g_beyond = 0.0;  // a point beyond tend, asked for after the last

void output(Integer, double *xsol, const double y[], Zor_User *) {
    if (g_next > 0) record(*g_run, *xsol, y);  // the first call is at t0
    *xsol = g_next < g_points->size() ? (*g_points)[g_next] : g_beyond;
    ++g_next;
}

// d02cjc or d02ejc from t0 to tend with output at the points.
Outcome simple_run(bool stiff, const Start &s, double dir, const std::vector<double> &points, double tol) {
    Outcome r;
    g_points = &points;
    g_next = 0;
    g_run = &r;
    g_beyond = end_of(s, dir) + dir * s.range;
    g_beyond = end_of(s, dir) + dir * s.range;
    std::vector<double> y = start_of(g_problem);
    double t = s.t0;
    ZorError e{};
    if (stiff) {
        d02ejc(size_of(g_problem), rhs_c, nullptr, &t, y.data(), end_of(s, dir), tol, Zor_Mixed, output, nullptr,
               nullptr, &e);
    } else {
        d02cjc(size_of(g_problem), rhs_c, &t, y.data(), end_of(s, dir), tol, Zor_Mixed, output, nullptr, nullptr,
               &e);
    }
    r.code = e.code;
    g_run = nullptr;
    g_points = nullptr;
    return r;
}

// d02qfc to each point as tout, continuing between the calls.
Outcome adams_run(const Start &s, const std::vector<double> &points, double tol) {
    Outcome r;
    adams_test::Record o;
    const Integer n = size_of(g_problem);
    r.code = adams_test::setup(o, n, {tol}, {tol});
    std::vector<double> y = start_of(g_problem);
    double t = s.t0;
    for (std::size_t j = 0; j < points.size() && r.code == ZE_NOERROR; ++j) {
        ZorError e{};
        d02qfc(n, rhs_c, &t, y.data(), points[j], nullptr, nullptr, o.get(), &e);
        r.code = e.code;
        record(r, t, y.data());
    }
    return r;
}

// d02cjc and d02qfc, one output at tend and five on the way, tol 1e-4 and
// 1e-8: success and the closed form within 20 tol (1 + |y|) (the worst,
// 11.1, on the forced decay backwards).
TEST(OrdinaryStarts, AdamsSucceedsAndMeetsTheClosedForm) {
    for (const double tol : {1e-4, 1e-8}) {
        for_each_start([tol](Problem p, const Start &s, double dir) {
            for (const int k : {1, 5}) {
                const std::vector<double> points = points_of(s, dir, k);
                judge(simple_run(false, s, dir, points, tol), p, s, points, tol, 20.0,
                      where("d02cjc", p, s, dir, k, tol));
                judge(adams_run(s, points, tol), p, s, points, tol, 20.0, where("d02qfc", p, s, dir, k, tol));
            }
        });
    }
}

// ---- the stiff integrator

stiff_test::StiffProblem stiff_problem(Problem p) {
    if (p == Problem::Oscillator) {
        return {2, [](double t, const double *y, double *g) { rhs(t, y, g); },
                [](double, const double *, double *j) {
                    j[0] = 0.0;
                    j[1] = 1.0;
                    j[2] = -1.0;
                    j[3] = 0.0;
                }};
    }
    return {1, [](double t, const double *y, double *g) { rhs(t, y, g); },
            [](double, const double *, double *j) { j[0] = -1.0; }};
}

// d02nmc with the task: tasks 1, 3 and 4 one call per point (task 4 with
// tcrit = tend), tasks 2 and 5 (tcrit = tend) one step per call until tend.
// Tasks 2, 3 and 5 return at the time reached: every return is judged.
// Indicator 13 (every step as long as the largest allowed; a range of 1e-6
// is one first step) is a success with valid results.
Outcome nmc_run(int task, const Start &s, double dir, const std::vector<double> &points, double tol) {
    Outcome r;
    const double tend = end_of(s, dir);
    stiff_test::StiffOptions o;
    o.tcrit = tend;
    stiff_test::StiffCaller c(stiff_problem(g_problem), start_of(g_problem), s.t0, tol, o);
    if (!c.setup_ok) return r;
    r.code = ZE_NOERROR;
    if (task == 2 || task == 5) {
        for (int calls = 0; calls < 100000; ++calls) {
            const Integer ifail = c.run(tend, task);
            if (ifail != 0 && ifail != 13) {
                r.code = ifail;
                break;
            }
            record(r, c.t, c.y.data());
            if ((c.t - tend) * dir >= 0.0) break;
        }
        return r;
    }
    for (const double x : points) {
        const Integer ifail = c.run(x, task);
        if (ifail != 0 && ifail != 13) {
            r.code = ifail;
            break;
        }
        record(r, c.t, c.y.data());
    }
    return r;
}

// d02ejc with output at the points and d02nmc with every task, tol 1e-4
// and 1e-8: success and the closed form at every return (tasks 2, 3 and 5
// at the time they return; task 2 may end past tend, task 5 ends at tcrit
// = tend exactly) within 75 tol (1 + |y|) on the oscillator and 150 on the
// forced decay (the worst, 48 and 108, at 1e-8; backwards the decay grows
// up to e^10.5-fold, and the damping of the BDF formulas on the
// oscillator is part of their local error).
TEST(OrdinaryStarts, StiffSucceedsAndMeetsTheClosedForm) {
    for (const double tol : {1e-4, 1e-8}) {
        for_each_start([tol](Problem p, const Start &s, double dir) {
            const double bound = p == Problem::Oscillator ? 75.0 : 150.0;
            const double tend = end_of(s, dir);
            for (const int k : {1, 5}) {
                const std::vector<double> points = points_of(s, dir, k);
                judge(simple_run(true, s, dir, points, tol), p, s, points, tol, bound,
                      where("d02ejc", p, s, dir, k, tol));
                for (const int task : {1, 3, 4}) {
                    const std::string at = where("d02nmc", p, s, dir, k, tol) + " task " + std::to_string(task);
                    const Outcome r = nmc_run(task, s, dir, points, tol);
                    EXPECT_EQ(r.code, ZE_NOERROR) << at;
                    ASSERT_EQ(r.t.size(), points.size()) << at;
                    if (task != 3) {
                        EXPECT_EQ(r.t, points) << at;
                    }
                    EXPECT_LE(error_of(r, p, s.t0, tol), bound) << at;
                }
            }
            for (const int task : {2, 5}) {
                const std::string at = where("d02nmc", p, s, dir, 1, tol) + " task " + std::to_string(task);
                const Outcome r = nmc_run(task, s, dir, {tend}, tol);
                EXPECT_EQ(r.code, ZE_NOERROR) << at;
                ASSERT_FALSE(r.t.empty()) << at;
                if (task == 5) {
                    EXPECT_EQ(r.t.back(), tend) << at;
                }
                EXPECT_GE((r.t.back() - tend) * dir, 0.0) << at;
                EXPECT_LE(error_of(r, p, s.t0, tol), bound) << at;
            }
        });
    }
}

// ---- events

double cosine_g(Integer, double, const double y[], Zor_User *) { return y[0]; }

double cosine_gk(Integer, double, const double y[], const double[], Integer, Zor_User *) { return y[0]; }

// The first zero of y1 = cos(t - t0) of the oscillator, at t0 +- pi/2 (the
// starts whose range reaches it), through d02cjc, d02qfc (with and without
// the careful search) and d02ejc at tol 1e-8: the zero within 10 tol-times
// (tol (1 + |y|)/|y'|, |y'| = 1 there) of t0 +- pi/2 taken exactly, y2 =
// -+1 there within 10 tol, and y1 the solution at the t returned.
TEST(OrdinaryStarts, EventsAtTheirClosedForm) {
    const double tol = 1e-8, half_pi = std::acos(-1.0) / 2.0;
    g_problem = Problem::Oscillator;
    for (const Start &s : kStarts) {
        if (s.range <= half_pi) continue;
        for (const double dir : {1.0, -1.0}) {
            for (int driver = 0; driver < 4; ++driver) {
                static const char *const kNames[] = {"d02cjc", "d02qfc", "d02qfc careful", "d02ejc"};
                const std::string at = where(kNames[driver], Problem::Oscillator, s, dir, 1, tol);
                std::vector<double> y = start_of(Problem::Oscillator);
                double t = s.t0;
                ZorError e{};
                Zor_Boolean root = TRUE;
                if (driver == 0) {
                    d02cjc(2, rhs_c, &t, y.data(), end_of(s, dir), tol, Zor_Mixed, nullptr, cosine_g, nullptr, &e);
                } else if (driver == 3) {
                    d02ejc(2, rhs_c, nullptr, &t, y.data(), end_of(s, dir), tol, Zor_Mixed, nullptr, cosine_g,
                           nullptr, &e);
                } else {
                    adams_test::Record o;
                    ASSERT_EQ(adams_test::setup(o, 2, {tol}, {tol}, 1, driver == 2 ? TRUE : FALSE), ZE_NOERROR);
                    d02qfc(2, rhs_c, &t, y.data(), end_of(s, dir), cosine_gk, nullptr, o.get(), &e);
                    root = o->root;
                }
                EXPECT_EQ(e.code, ZE_NOERROR) << at;
                EXPECT_TRUE(root) << at;
                const Exact d = elapsed(t, s.t0);
                EXPECT_LE(std::fabs((d.hi - dir * half_pi) + d.lo), 10.0 * tol) << at;
                EXPECT_NEAR(y[1], -dir, 10.0 * tol * 2.0) << at;
                Outcome r;
                record(r, t, y.data());
                EXPECT_LE(error_of(r, Problem::Oscillator, s.t0, tol), 10.0) << at;
            }
        }
    }
}

// The table holds both kinds of inexact end in both directions: tend - t0
// not a double, its exact value beyond its double in the direction of
// integration and short of it.
TEST(OrdinaryStarts, TheStartsHoldEveryKindOfEnd) {
    int beyond = 0, short_of = 0, exact = 0;
    for (const Start &s : kStarts) {
        for (const double dir : {1.0, -1.0}) {
            const double lo = elapsed(end_of(s, dir), s.t0).lo * dir;
            beyond += lo > 0.0;
            short_of += lo < 0.0;
            exact += lo == 0.0;
        }
    }
    EXPECT_GE(beyond, 6);
    EXPECT_GE(short_of, 6);
    EXPECT_GE(exact, 1);
}

}  // namespace
