// The integrators on hostile data: derivatives that turn NaN or infinite,
// NaN or infinite initial values, points and tolerances. Every call ends in
// bounded time, and a call that reports success returns a finite solution
// at a finite point. Runs that could loop on a fault count the evaluations
// of f; the Adams and simple-driver runs go in a child process whose f
// ends it with a message once a budget far beyond any sound run is spent,
// so that a fault shows as a failed assertion, not a hung test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "ode/adams_support.h"
#include "ode/rk_support.h"
#include "ode/stiff_caller.h"
#include "ode/stiff_support.h"
#include "zorvane/d02.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool finite(double x) { return std::isfinite(x); }

// The hostile values side by side.
struct Hostile {
    const char *name;
    double value;
};
constexpr Hostile kHostile[] = {{"NaN", kNaN}, {"+Inf", kInf}, {"-Inf", -kInf}};

// y' = -y, whose derivative becomes `bad` for t > t_bad (never when t_bad
// is infinite). Counts its evaluations.
struct TurningDecay {
    double t_bad = kInf;
    double bad = 0.0;
    long evaluations = 0;
    long budget = 0;  // > 0: the child process ends once it is spent
    double operator()(double t, double y) {
        ++evaluations;
        if (budget > 0 && evaluations > budget) {
            std::fprintf(stderr, "evaluation budget of %ld spent: the call does not end\n", budget);
            std::fflush(stderr);
            std::_Exit(2);
        }
        return t > t_bad ? bad : -y;
    }
};
TurningDecay g_decay;

// The first of neq equations y' = -y turns hostile; the others stay sound,
// so that a NaN term is followed by finite ones in the error norms.
void rk_decay(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    yp[0] = g_decay(t, y[0]);
    for (Integer i = 1; i < neq; ++i) yp[i] = -y[i];
}
void adams_decay(Integer, double t, const double y[], double yp[], Zor_User *) { yp[0] = g_decay(t, y[0]); }

// Runs check() in a child process and expects it to exit with 0; check()
// prints what went wrong before it exits otherwise.
#define EXPECT_BOUNDED_AND(check) EXPECT_EXIT(std::_Exit((check) ? 0 : 1), ::testing::ExitedWithCode(0), "")

// ------------------------------------------------------------- Runge-Kutta

constexpr Zor_RK_method kPairs[] = {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8};

constexpr Integer kRkNeq = 3;

void rk_set_up(rk_test::Record &r, Zor_RK_method pair, Zor_RK_Task task) {
    const double thres[kRkNeq] = {1e-8, 1e-8, 1e-8};
    const double ystart[kRkNeq] = {1.0, 2.0, 3.0};
    ZorError e{};
    d02pvc(kRkNeq, 0.0, ystart, 2.0, 1e-6, thres, pair, task, FALSE, 0.0, r.get(), &e);
    ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
}

// Step by step over [0, 2] with f turning hostile at t = 0.5: once it has,
// no step is accepted; the steps shrink to the smallest the precision
// allows and the call says so (ZE_RK_PDC_STEP), with y and t those of the
// last accepted step. Every step reported a success holds finite values.
TEST(HostileRk, OneStepFailsOnceTheDerivativeTurnsNonFinite) {
    for (const Hostile &v : kHostile) {
        for (const Zor_RK_method pair : kPairs) {
            SCOPED_TRACE(std::string(v.name) + " pair " + std::to_string(pair));
            rk_test::Record r;
            rk_set_up(r, pair, Zor_RK_OneStep);
            g_decay = TurningDecay{0.5, v.value};
            double t = 0.0, y[kRkNeq] = {}, yp[kRkNeq] = {};
            ZorError e{};
            int calls = 0;
            for (; calls < 100000; ++calls) {
                d02pdc(kRkNeq, rk_decay, &t, y, yp, r.get(), nullptr, &e);
                if (e.code != ZE_NOERROR || t == 2.0) break;
                ASSERT_TRUE(finite(y[0]) && finite(yp[0]) && finite(t)) << "success with y " << y[0] << " at t " << t;
            }
            EXPECT_EQ(e.code, ZE_RK_PDC_STEP) << e.message;
            EXPECT_LT(calls, 1000);
            EXPECT_LE(t, 0.5);
            EXPECT_TRUE(finite(y[0]) && finite(yp[0]));
            EXPECT_NEAR(y[0], std::exp(-t), 1e-5);
        }
    }
}

// The same with the range routine asked for t = 2 at once.
TEST(HostileRk, RangeFailsOnceTheDerivativeTurnsNonFinite) {
    for (const Hostile &v : kHostile) {
        for (const Zor_RK_method pair : kPairs) {
            SCOPED_TRACE(std::string(v.name) + " pair " + std::to_string(pair));
            rk_test::Record r;
            rk_set_up(r, pair, Zor_RK_Range);
            g_decay = TurningDecay{0.5, v.value};
            double tgot = -1.0, y[kRkNeq] = {}, yp[kRkNeq] = {}, ymax[kRkNeq] = {};
            ZorError e{};
            d02pcc(kRkNeq, rk_decay, 2.0, &tgot, y, yp, ymax, r.get(), nullptr, &e);
            EXPECT_EQ(e.code, ZE_RK_PDC_STEP) << e.message;
            EXPECT_LT(g_decay.evaluations, 20000);
            EXPECT_LE(tgot, 0.5);
            EXPECT_TRUE(finite(y[0]) && finite(yp[0]));
            EXPECT_NEAR(y[0], std::exp(-tgot), 1e-5);
        }
    }
}

// ------------------------------------------------------------------ Adams

struct AdamsRun {
    double t, tout, y0, t_bad, bad;
    Integer expected;
};

// One d02qfc call from a new start; true when it reported `expected` and,
// on success, a finite y at a finite t. Runs in the child.
bool adams_run(const AdamsRun &c) {
    adams_test::Record r;
    const Integer set = adams_test::setup(r, 1, {1e-8}, {1e-8});
    if (set != ZE_NOERROR) return false;
    g_decay = TurningDecay{c.t_bad, c.bad, 0, 20000000};
    double t = c.t, y[1] = {c.y0};
    ZorError e{};
    d02qfc(1, adams_decay, &t, y, c.tout, nullptr, nullptr, r.get(), &e);
    const bool sound = e.code != ZE_NOERROR || (finite(t) && finite(y[0]));
    if (e.code != c.expected || !sound) {
        std::fprintf(stderr, "code %d (expected %d), t %g, y %g, %ld evaluations: %s\n", static_cast<int>(e.code),
                     static_cast<int>(c.expected), t, y[0], g_decay.evaluations, e.message);
        return false;
    }
    return true;
}

// NaN or an infinity in y(0), t or tout, or in f after t = 0.5: the Adams
// step's rejections end (a NaN error estimate fails the step, and halving
// the step ends below the smallest normal number where t = 0 gives no
// rounding bound), with the tolerance code. tout = +-Inf integrates towards
// it until the step budget of the set-up is spent.
TEST(HostileAdamsDeathTest, IntegrationEndsWithAFailureCode) {
    std::vector<AdamsRun> runs;
    for (const Hostile &v : kHostile) {
        runs.push_back({0.0, 1.0, v.value, kInf, 0.0, ZE_ODE_TOL});    // y(0)
        runs.push_back({0.0, 1.0, 1.0, 0.5, v.value, ZE_ODE_TOL});     // f after t = 0.5
        runs.push_back({v.value, 1.0, 1.0, kInf, 0.0, ZE_ODE_TOL});    // t
    }
    runs.push_back({0.0, kNaN, 1.0, kInf, 0.0, ZE_STIFF_PROBLEM});
    runs.push_back({0.0, kInf, 1.0, kInf, 0.0, ZE_STIFF_PROBLEM});
    runs.push_back({0.0, -kInf, 1.0, kInf, 0.0, ZE_MAX_STEP});
    for (const AdamsRun &c : runs) {
        SCOPED_TRACE("t " + std::to_string(c.t) + " tout " + std::to_string(c.tout) + " y0 " +
                     std::to_string(c.y0) + " f after " + std::to_string(c.t_bad) + ": " + std::to_string(c.bad));
        EXPECT_BOUNDED_AND(adams_run(c));
    }
}

// An infinite tolerance makes the weight of a zero component NaN: refused
// at set-up like a negative or NaN one, scalar or one entry of a vector.
TEST(HostileAdams, SetUpRefusesInfiniteTolerances) {
    struct Case {
        std::vector<double> rtol, atol;
        const char *name;
    };
    const Case cases[] = {
        {{kInf}, {1e-8}, "rtol[0]"},          {{1e-8, kInf}, {1e-8, 1e-8}, "rtol[1]"},
        {{1e-8}, {kInf}, "a_tol[0]"},         {{1e-8, 1e-8}, {1e-8, kInf}, "a_tol[1]"},
        {{kNaN}, {1e-8}, "rtol[0]"},          {{-kInf}, {1e-8}, "rtol[0]"},
    };
    for (const Case &c : cases) {
        adams_test::Record r;
        Zor_StartKind state = Zor_NewStart;
        Zor_Boolean alter_g = FALSE;
        ZorError e{};
        const Integer n = static_cast<Integer>(c.rtol.size());
        d02qwc(&state, n, n > 1 ? TRUE : FALSE, c.atol.data(), c.rtol.data(), FALSE, FALSE, 0.0, 0.0, 0, 0,
               &alter_g, FALSE, r.get(), &e);
        EXPECT_EQ(e.code, ZE_REAL_ARG_LT) << c.name;
        EXPECT_NE(std::string(e.message).find(c.name), std::string::npos) << e.message;
    }
}

// ---------------------------------------------------------- simple drivers

struct SimpleRun {
    bool stiff;
    double t, tend, y0, t_bad, bad;
    Integer expected;
    double tol = 1e-6;
};

void stiff_jac(Integer, double, const double[], double pw[], Zor_User *) { pw[0] = -1.0; }

bool simple_run(const SimpleRun &c) {
    g_decay = TurningDecay{c.t_bad, c.bad, 0, 20000000};
    double t = c.t, y[1] = {c.y0};
    ZorError e{};
    if (c.stiff) {
        d02ejc(1, adams_decay, stiff_jac, &t, y, c.tend, c.tol, Zor_Mixed, nullptr, nullptr, nullptr, &e);
    } else {
        d02cjc(1, adams_decay, &t, y, c.tend, c.tol, Zor_Mixed, nullptr, nullptr, nullptr, &e);
    }
    const bool sound = e.code != ZE_NOERROR || (finite(t) && finite(y[0]));
    if (e.code != c.expected || !sound) {
        std::fprintf(stderr, "code %d (expected %d), t %g, y %g, %ld evaluations: %s\n", static_cast<int>(e.code),
                     static_cast<int>(c.expected), t, y[0], g_decay.evaluations, e.message);
        return false;
    }
    return true;
}

// The simple drivers refuse a start, an end or a tolerance that is not a
// finite number (ZE_BAD_PARAM; a NaN tol fails the test tol > 0 before);
// NaN or an infinity in y(0) or in f ends the integration with the
// tolerance codes.
TEST(HostileSimpleDriversDeathTest, EndWithAFailureCode) {
    std::vector<SimpleRun> runs;
    for (const bool stiff : {false, true}) {
        for (const Hostile &v : kHostile) {
            runs.push_back({stiff, 0.0, v.value, 1.0, kInf, 0.0, ZE_BAD_PARAM});
            runs.push_back({stiff, v.value, 1.0, 1.0, kInf, 0.0, ZE_BAD_PARAM});
            runs.push_back({stiff, 0.0, 1.0, v.value, kInf, 0.0, ZE_TOL_TOO_SMALL});
            runs.push_back({stiff, 0.0, 1.0, 1.0, 0.5, v.value, ZE_TOL_PROGRESS});
        }
        runs.push_back({stiff, 0.0, 1.0, 1.0, kInf, 0.0, ZE_BAD_PARAM, kInf});
    }
    for (const SimpleRun &c : runs) {
        SCOPED_TRACE(std::string(c.stiff ? "d02ejc" : "d02cjc") + " t " + std::to_string(c.t) + " tend " +
                     std::to_string(c.tend) + " y0 " + std::to_string(c.y0) + " f after " +
                     std::to_string(c.t_bad) + ": " + std::to_string(c.bad));
        EXPECT_BOUNDED_AND(simple_run(c));
    }
}

// An output function that stops asking once it has reached tend: after the
// call at tend it leaves xsol there (or moves it back). Both drivers end
// with success at tend with the right y, having called output at 0, 0.25,
// 0.5, 0.75 and 1.
std::vector<double> g_output_points;
bool g_output_back = false;
void output_to_tend(Integer, double *xsol, const double[], Zor_User *) {
    g_output_points.push_back(*xsol);
    if (*xsol >= 1.0) {
        if (g_output_back) *xsol = 0.0;
        return;
    }
    *xsol = std::min(*xsol + 0.25, 1.0);
}

TEST(HostileSimpleDrivers, TheOutputCallAtTendIsTheLast) {
    for (const bool stiff : {false, true}) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(std::string(stiff ? "d02ejc" : "d02cjc") + (back ? " xsol moved back" : " xsol kept"));
            g_decay = TurningDecay{};
            g_output_points.clear();
            g_output_back = back;
            double t = 0.0, y[1] = {1.0};
            ZorError e{};
            if (stiff) {
                d02ejc(1, adams_decay, stiff_jac, &t, y, 1.0, 1e-8, Zor_Mixed, output_to_tend, nullptr, nullptr,
                       &e);
            } else {
                d02cjc(1, adams_decay, &t, y, 1.0, 1e-8, Zor_Mixed, output_to_tend, nullptr, nullptr, &e);
            }
            EXPECT_EQ(e.code, ZE_NOERROR) << e.message;
            EXPECT_EQ(t, 1.0);
            EXPECT_NEAR(y[0], std::exp(-1.0), 1e-6);
            EXPECT_EQ(g_output_points, (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
        }
    }
}

// --------------------------------------------------------- stiff integrator

stiff_test::StiffProblem turning_decay() {
    return {1, [](double t, const double *y, double *g) { g[0] = g_decay(t, y[0]); },
            [](double, const double *, double *jac) { jac[0] = -1.0; }};
}

// g turning NaN or infinite beyond t_bad on the way to tout = 2 (tasks 1
// and 3): the NaN residual fails the corrector (and a NaN error the error
// test), and the call ends with the repeated-failure indicators, t and y at
// the last accepted step. Beyond t = 0.5 the steps shrink towards the
// point where g turns; hmin stops them there (without it they would end
// only where t + h = t, as they would at any point g cannot pass).
TEST(HostileStiff, TheDriverFailsOnceGTurnsNonFinite) {
    struct Case {
        double t_bad, hmin, t_low;
    };
    for (const Case k : {Case{0.5, 1e-12, 0.4}, Case{0.0, 0.0, 0.0}}) {
        for (const Hostile &v : kHostile) {
            for (const Integer itask : {1, 3}) {
                SCOPED_TRACE(std::string(v.name) + " beyond " + std::to_string(k.t_bad) + " task " +
                             std::to_string(itask));
                g_decay = TurningDecay{k.t_bad, v.value};
                stiff_test::StiffOptions o;
                o.hmin = k.hmin;
                stiff_test::StiffCaller c(turning_decay(), {1.0}, 0.0, 1e-6, o);
                c.guard = 100000;
                ASSERT_TRUE(c.setup_ok);
                const Integer ifail = c.run(2.0, itask);
                EXPECT_TRUE(ifail == 4 || ifail == 5) << ifail;
                EXPECT_LE(c.t, k.t_bad);
                EXPECT_GE(c.t, k.t_low);
                EXPECT_TRUE(finite(c.y[0]));
                EXPECT_NEAR(c.y[0], std::exp(-c.t), 1e-4);
            }
        }
    }
}

// y(0) holding NaN: the first evaluation's check of y finds a NaN distance
// and refuses the call (indicator 1), nothing integrated.
TEST(HostileStiff, ANaNStartIsRefused) {
    for (const Hostile &v : kHostile) {
        SCOPED_TRACE(v.name);
        g_decay = TurningDecay{};
        stiff_test::StiffCaller c(turning_decay(), {v.value}, 0.0, 1e-6);
        ASSERT_TRUE(c.setup_ok);
        const Integer ifail = c.run(1.0, 1);
        EXPECT_NE(ifail, 0);
        EXPECT_NE(ifail, 13);
        EXPECT_EQ(c.t, 0.0);
        EXPECT_EQ(c.count(9), 0) << "no step taken";
    }
}

// A non-finite tout, or tcrit (tasks 4 and 5), is refused at once with
// indicator 1: no request, t, y and the statistics untouched.
TEST(HostileStiff, NonFiniteToutAndTcritAreRefused) {
    struct Case {
        double tout, tcrit;
        Integer itask;
    };
    std::vector<Case> cases;
    for (const Hostile &v : kHostile) {
        for (const Integer itask : {1, 2, 3, 4, 5}) cases.push_back({v.value, 2.0, itask});
        for (const Integer itask : {4, 5}) cases.push_back({1.0, v.value, itask});
    }
    for (const Case &k : cases) {
        SCOPED_TRACE("tout " + std::to_string(k.tout) + " tcrit " + std::to_string(k.tcrit) + " task " +
                     std::to_string(k.itask));
        g_decay = TurningDecay{};
        stiff_test::StiffOptions o;
        o.tcrit = k.tcrit;
        stiff_test::StiffCaller c(turning_decay(), {1.0}, 0.0, 1e-6, o);
        ASSERT_TRUE(c.setup_ok);
        const double rwork10 = c.rw()[10], rwork12 = c.rw()[12];
        const Integer ifail = c.run(k.tout, k.itask);
        EXPECT_EQ(ifail, 1);
        EXPECT_TRUE(c.requests.empty());
        EXPECT_EQ(c.t, 0.0);
        EXPECT_EQ(c.y[0], 1.0);
        EXPECT_EQ(c.inform[1], -7);
        EXPECT_EQ(c.rw()[10], rwork10);
        EXPECT_EQ(c.rw()[12], rwork12);
    }
}

// Tolerances that are NaN or infinite, scalar or one entry of a vector, are
// refused at the start like negative ones (indicator 1, nothing written):
// an infinite one makes the weight of a zero component NaN.
TEST(HostileStiff, NonFiniteTolerancesAreRefused) {
    for (const Hostile &v : kHostile) {
        for (const Integer itol : {1, 2, 3, 4}) {
            for (const bool relative : {true, false}) {
                SCOPED_TRACE(std::string(v.name) + " itol " + std::to_string(itol) + (relative ? " rtol" : " atol"));
                g_decay = TurningDecay{};
                stiff_test::StiffProblem p = turning_decay();
                p.n = 2;
                p.g = [](double t, const double *y, double *g) {
                    g[0] = g_decay(t, y[0]);
                    g[1] = -y[1];
                };
                p.jac = [](double, const double *, double *jac) { jac[0] = -1.0, jac[1] = 0.0, jac[2] = 0.0, jac[3] = -1.0; };
                stiff_test::StiffCaller c(p, {1.0, 0.0}, 0.0, 1e-6);
                ASSERT_TRUE(c.setup_ok);
                c.itol = itol;
                c.rtol = {1e-6, 1e-6};
                c.atol = {1e-6, 1e-6};
                const bool vector = relative ? itol >= 3 : (itol == 2 || itol == 4);
                (relative ? c.rtol : c.atol)[vector ? 1 : 0] = v.value;
                EXPECT_EQ(c.run(1.0, 1), 1);
                EXPECT_TRUE(c.requests.empty());
                EXPECT_EQ(c.t, 0.0);
            }
        }
    }
}

// A NaN term makes the weighted norm NaN in both kinds, wherever it stands;
// an infinite term gives the overflow answer (big, flag 1).
TEST(HostileStiff, TheNormOfAVectorWithNaNIsNaN) {
    const double ones[3] = {1.0, 1.0, 1.0};
    for (const Integer kind : {1, 2}) {
        const Zor_StiffState s = stiff_test::make_state(3, kind);
        for (int at = 0; at < 3; ++at) {
            double v[3] = {1.0, 1.0, 1.0};
            v[at] = kNaN;
            Integer flag = 7;
            EXPECT_TRUE(std::isnan(d02zac(3, v, ones, &flag, &s))) << "kind " << kind << " at " << at;
            EXPECT_EQ(flag, 0);
            v[at] = kInf;
            EXPECT_EQ(d02zac(3, v, ones, &flag, &s), std::sqrt(0.5 * s.consts.huge));
            EXPECT_EQ(flag, 1);
        }
    }
}

}  // namespace

namespace {

// Runge-Kutta set-ups with a start or end that is not a finite number, or
// NaN or an infinity in y(0): the set-up refuses the first two, and the
// steps from the third end in bounded time without a success. Runs in the
// child; true when the set-up gave the expected code and no call reported
// success with a non-finite y or t.
bool rk_range_run(double tstart, double tend, double y0, Zor_RK_Task task, Zor_RK_method pair) {
    rk_test::Record r;
    const double thres[kRkNeq] = {1e-8, 1e-8, 1e-8};
    const double ystart[kRkNeq] = {y0, 2.0, 3.0};
    ZorError e{};
    g_decay = TurningDecay{kInf, 0.0, 0, 20000000};
    d02pvc(kRkNeq, tstart, ystart, tend, 1e-6, thres, pair, task, FALSE, 0.0, r.get(), &e);
    // An infinite start or end is refused, a NaN one with the range.
    const Integer refusal = std::isinf(tstart) || std::isinf(tend) ? ZE_BAD_PARAM
                            : std::isnan(tstart) || std::isnan(tend) ? ZE_2_REAL_ARG_TOO_CLOSE
                                                                     : ZE_NOERROR;
    if (e.code != refusal) {
        std::fprintf(stderr, "set-up code %d, expected %d\n", static_cast<int>(e.code), static_cast<int>(refusal));
        return false;
    }
    if (e.code != ZE_NOERROR) return true;
    double t = 0.0, y[kRkNeq] = {}, yp[kRkNeq] = {}, ymax[kRkNeq] = {};
    for (int k = 0; k < 1000; ++k) {
        if (task == Zor_RK_OneStep) {
            d02pdc(kRkNeq, rk_decay, &t, y, yp, r.get(), nullptr, &e);
        } else {
            d02pcc(kRkNeq, rk_decay, finite(tend) ? tend : 1.0, &t, y, yp, ymax, r.get(), nullptr, &e);
        }
        if (e.code != ZE_NOERROR) {
            std::fprintf(stderr, "code %d after %d calls, %ld evaluations\n", static_cast<int>(e.code), k,
                         g_decay.evaluations);
            return e.code == ZE_RK_PDC_STEP;
        }
        if (!finite(t) || !finite(y[0])) {
            std::fprintf(stderr, "success with t %g y %g\n", t, y[0]);
            return false;
        }
        if (t == tend) return true;
    }
    std::fprintf(stderr, "no end after 1000 calls\n");
    return false;
}

// NaN or an infinity in y(0) fails every step (ZE_RK_PDC_STEP).
TEST(HostileRkDeathTest, NonFiniteStartEndOrInitialValues) {
    for (const Hostile &v : kHostile) {
        for (const Zor_RK_Task task : {Zor_RK_OneStep, Zor_RK_Range}) {
            for (const Zor_RK_method pair : kPairs) {
                SCOPED_TRACE(std::string(v.name) + " task " + std::to_string(task) + " pair " + std::to_string(pair));
                EXPECT_BOUNDED_AND(rk_range_run(v.value, 1.0, 1.0, task, pair));
                EXPECT_BOUNDED_AND(rk_range_run(0.0, v.value, 1.0, task, pair));
                EXPECT_BOUNDED_AND(rk_range_run(0.0, 1.0, v.value, task, pair));
            }
        }
    }
}

}  // namespace
