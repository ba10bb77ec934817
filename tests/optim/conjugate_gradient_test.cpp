// The conjugate-gradient minimiser and the pieces of its iteration: minima of
// test problems with known solutions, the exact outcomes (no iteration, a
// stationary start, a wrong gradient, stops, failing report files), the
// option checks and merge, the listing and reports byte for byte, the
// print function, the debug trace, and the update formulas against their
// closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/outcome.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace fs = std::filesystem;

namespace {

using zor::test::Recorder;

const double kEps = x02ajc();

std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

template <class... A>
std::string fmt(const char *f, A... args) {
    char text[512];
    std::snprintf(text, sizeof text, f, args...);
    return text;
}

void set_outfile(Zor_E04_Options &o, const char *name) {
    std::memset(o.outfile, 0, sizeof o.outfile);
    std::strncpy(o.outfile, name, sizeof o.outfile - 1);
}

// ---- objectives ----

// What the objective does at a call, for the tests that look inside a run.
struct Calls {
    std::vector<std::vector<double>> x, g;
    std::vector<double> f;
    std::vector<Integer> flag, first;
    long stop_at = 0;        // set flag -1 at this call (counted from 1)
    bool wrong_gradient = false;
    std::function<double(Integer, const double *, double *)> fun;
};
Calls *g_calls = nullptr;

void recorded(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    Calls &c = *g_calls;
    c.flag.push_back(comm->flag);
    c.first.push_back(comm->first);
    *objf = c.fun(n, x, g);
    if (c.wrong_gradient) g[0] = -10.0 * g[0];
    c.x.emplace_back(x, x + n);
    c.g.emplace_back(g, g + n);
    c.f.push_back(*objf);
    if (static_cast<long>(c.f.size()) == c.stop_at) comm->flag = -7;
}

// f = sum x_i^2 / 2 with g = x: from any start the first step of length 1
// lands on the minimum exactly.
double half_squares(Integer n, const double x[], double g[]) {
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        f += x[i] * x[i];
        g[i] = x[i];
    }
    return f / 2.0;
}

void half_squares_fun(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    *objf = half_squares(n, x, g);
}

// Test problems with known minima.
struct Problem {
    const char *name;
    std::vector<double> x0, xstar;
    double fstar;
    Zor_ObjFun fun;
};

void rosenbrock(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    // The extended form: independent pairs (x_{2k}, x_{2k+1}).
    double f = 0.0;
    for (Integer k = 0; k + 1 < n; k += 2) {
        const double t = x[k + 1] - x[k] * x[k], u = 1.0 - x[k];
        f += 100.0 * t * t + u * u;
        g[k] = -400.0 * x[k] * t - 2.0 * u;
        g[k + 1] = 200.0 * t;
    }
    *objf = f;
}

void powell_singular(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    const double a = x[0] + 10.0 * x[1], b = x[2] - x[3], c = x[1] - 2.0 * x[2], d = x[0] - x[3];
    *objf = a * a + 5.0 * b * b + c * c * c * c + 10.0 * d * d * d * d;
    g[0] = 2.0 * a + 40.0 * d * d * d;
    g[1] = 20.0 * a + 4.0 * c * c * c;
    g[2] = 10.0 * b - 8.0 * c * c * c;
    g[3] = -10.0 * b - 40.0 * d * d * d;
}

void wood(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    const double t1 = x[1] - x[0] * x[0], t2 = x[3] - x[2] * x[2];
    *objf = 100.0 * t1 * t1 + (1.0 - x[0]) * (1.0 - x[0]) + 90.0 * t2 * t2 + (1.0 - x[2]) * (1.0 - x[2]) +
            10.1 * ((x[1] - 1.0) * (x[1] - 1.0) + (x[3] - 1.0) * (x[3] - 1.0)) +
            19.8 * (x[1] - 1.0) * (x[3] - 1.0);
    g[0] = -400.0 * x[0] * t1 - 2.0 * (1.0 - x[0]);
    g[1] = 200.0 * t1 + 20.2 * (x[1] - 1.0) + 19.8 * (x[3] - 1.0);
    g[2] = -360.0 * x[2] * t2 - 2.0 * (1.0 - x[2]);
    g[3] = 180.0 * t2 + 20.2 * (x[3] - 1.0) + 19.8 * (x[1] - 1.0);
}

void beale(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    const double c[3] = {1.5, 2.25, 2.625};
    double f = 0.0, g0 = 0.0, g1 = 0.0, yk = 1.0;
    for (int k = 0; k < 3; ++k) {
        const double dyk = (k + 1) * yk;  // d/dy of y^(k+1)
        yk *= x[1];
        const double r = c[k] - x[0] * (1.0 - yk);
        f += r * r;
        g0 += -2.0 * r * (1.0 - yk);
        g1 += 2.0 * r * x[0] * dyk;
    }
    *objf = f;
    g[0] = g0;
    g[1] = g1;
}

// 1/2 x'Ax - b'x with the tridiagonal A = tridiag(-1, 4, -1) of order 8 and
// b = A x* for x*_i = i - 3.5: the minimum is x* with f* = -x*'Ax*/2.
constexpr Integer kQuadN = 8;
double quad_xstar(Integer i) { return i - 3.5; }
void quad_times(const double x[], double out[]) {
    for (Integer i = 0; i < kQuadN; ++i)
        out[i] = 4.0 * x[i] - (i > 0 ? x[i - 1] : 0.0) - (i + 1 < kQuadN ? x[i + 1] : 0.0);
}
void quadratic(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    const Integer n = kQuadN;
    double xs[kQuadN], b[kQuadN], ax[kQuadN];
    for (Integer i = 0; i < n; ++i) xs[i] = quad_xstar(i);
    quad_times(xs, b);
    quad_times(x, ax);
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        f += 0.5 * x[i] * ax[i] - b[i] * x[i];
        g[i] = ax[i] - b[i];
    }
    *objf = f;
}
double quad_fstar() {
    double xs[kQuadN], ax[kQuadN], f = 0.0;
    for (Integer i = 0; i < kQuadN; ++i) xs[i] = quad_xstar(i);
    quad_times(xs, ax);
    for (Integer i = 0; i < kQuadN; ++i) f -= 0.5 * xs[i] * ax[i];
    return f;
}

std::vector<Problem> problems() {
    std::vector<double> ext0, ext1;
    for (int k = 0; k < 5; ++k) {
        ext0.insert(ext0.end(), {-1.2, 1.0});
        ext1.insert(ext1.end(), {1.0, 1.0});
    }
    std::vector<double> q0(kQuadN, 0.0), qs;
    for (Integer i = 0; i < kQuadN; ++i) qs.push_back(quad_xstar(i));
    return {
        {"Rosenbrock", {-1.2, 1.0}, {1.0, 1.0}, 0.0, rosenbrock},
        {"extended Rosenbrock", ext0, ext1, 0.0, rosenbrock},
        {"Wood", {-3.0, -1.0, -3.0, -1.0}, {1.0, 1.0, 1.0, 1.0}, 0.0, wood},
        {"Beale", {1.0, 1.0}, {3.0, 0.5}, 0.0, beale},
        {"quadratic", q0, qs, quad_fstar(), quadratic},
    };
}

// Runs e04dgc quietly (no listing, no reports) with options o.
struct CgRun {
    Zor_E04_Options o;
    Zor_Comm comm{};
    std::vector<double> x, g;
    double f = -1.0;
    Recorder rec;
    CgRun() { e04xxc(&o); o.list = FALSE; o.print_level = Zor_NoPrint; o.print_gcheck = FALSE; }
    ~CgRun() { e04xzc(&o, "all", nullptr); }
    void go(Zor_ObjFun fun, std::vector<double> start) {
        x = std::move(start);
        g.assign(x.size(), -99.0);
        e04dgc(static_cast<Integer>(x.size()), fun, x.data(), &f, g.data(), &o, &comm, rec.fail());
    }
};

double norm(const std::vector<double> &v) {
    double s = 0.0;
    for (double e : v) s += e * e;
    return std::sqrt(s);
}

// ---- minima of test problems ----

// Each problem ends at its known minimum: f within the tolerances the
// default options imply, x near x*, and a small gradient that agrees with the
// objective at the returned point.
TEST(ConjugateGradient, KnownMinima) {
    for (const Problem &p : problems()) {
        SCOPED_TRACE(p.name);
        CgRun r;
        r.o.max_iter = 2000;
        r.go(p.fun, p.x0);
        EXPECT_EQ(r.rec.record().code, ZE_NOERROR) << r.rec.record().message;
        EXPECT_NEAR(r.f, p.fstar, 1e-9 * (1.0 + std::fabs(p.fstar)));
        for (std::size_t i = 0; i < p.xstar.size(); ++i) EXPECT_NEAR(r.x[i], p.xstar[i], 2e-4) << i;
        EXPECT_LT(norm(r.g), 1e-4);
        std::vector<double> gx(r.x.size());
        double fx;
        p.fun(static_cast<Integer>(r.x.size()), r.x.data(), &fx, gx.data(), nullptr);
        EXPECT_EQ(fx, r.f);
        EXPECT_EQ(gx, r.g);
        EXPECT_GT(r.o.iter, 0);
        EXPECT_STREQ(r.o.routine_name, "e04dgc");
    }
}

// Powell's singular function has a singular Hessian at its minimum 0, so
// the iterates close in slowly; the value still falls by many orders.
TEST(ConjugateGradient, PowellSingularApproachesZero) {
    CgRun r;
    r.o.max_iter = 2000;
    r.go(powell_singular, {3.0, -1.0, 0.0, 1.0});
    EXPECT_TRUE(r.rec.record().code == ZE_NOERROR || r.rec.record().code == ZW_NO_IMPROVEMENT)
        << r.rec.record().message;
    EXPECT_LT(r.f, 1e-8);
    EXPECT_LT(norm(r.x), 2e-2);
}

// A tighter optim_tol gives at least as good a point, never a worse one.
TEST(ConjugateGradient, TighterToleranceNoWorse) {
    double f_loose, f_tight;
    Integer iter_loose, iter_tight;
    {
        CgRun loose;
        loose.o.optim_tol = 1e-4;
        loose.o.max_iter = 2000;
        loose.go(rosenbrock, {-1.2, 1.0});
        EXPECT_EQ(loose.rec.record().code, ZE_NOERROR);
        f_loose = loose.f;
        iter_loose = loose.o.iter;
    }
    {
        CgRun tight;
        tight.o.max_iter = 2000;
        tight.go(rosenbrock, {-1.2, 1.0});
        f_tight = tight.f;
        iter_tight = tight.o.iter;
    }
    EXPECT_LE(f_tight, f_loose);
    EXPECT_LE(iter_loose, iter_tight);
}

// ---- exact outcomes ----

TEST(ConjugateGradient, NoVariables) {
    zor::test::BoxCapture boxes;
    double x = 1.0, f = 2.0, g = 3.0;
    const auto out = zor::test::run([&](ZorError *fail) { e04dgc(0, half_squares_fun, &x, &f, &g, nullptr, nullptr, fail); });
    EXPECT_EQ(out.code, ZE_INT_ARG_LT);
    EXPECT_EQ(out.text, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0.");
    EXPECT_EQ(out.routine, "e04dgc");
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(f, 2.0);
    EXPECT_EQ(g, 3.0);
}

// No iteration: the starting point with its value and gradient, the warning
// formatted with 0; the check's two evaluations count in comm only.
TEST(ConjugateGradient, IterationLimitZero) {
    Calls c;
    c.fun = half_squares;
    g_calls = &c;
    CgRun r;
    r.o.max_iter = 0;
    r.go(recorded, {1.0, -2.0});
    EXPECT_EQ(r.rec.record().code, ZW_TOO_MANY_ITER);
    EXPECT_EQ(std::string(r.rec.record().message),
              "ZW_TOO_MANY_ITER:\n  The maximum number of iterations, 0, have been performed.");
    EXPECT_EQ(r.x, (std::vector<double>{1.0, -2.0}));
    EXPECT_EQ(r.g, (std::vector<double>{1.0, -2.0}));
    EXPECT_EQ(r.f, 2.5);
    EXPECT_EQ(r.o.iter, 0);
    EXPECT_EQ(r.o.nf, 1);
    EXPECT_EQ(r.comm.nf, 3);
    ASSERT_EQ(c.flag.size(), 3u);
    EXPECT_EQ(c.flag, (std::vector<Integer>{2, 0, 2}));   // check at x, along dx, iteration
    EXPECT_EQ(c.first, (std::vector<Integer>{TRUE, FALSE, FALSE}));
}

// A stationary start: ZE_GRAD_TOO_SMALL after one evaluation of the
// iteration, and the final report shows iteration 0 and the start.
TEST(ConjugateGradient, StationaryStart) {
    const zor::test::WorkInTempDir dir("zor_cg");
    CgRun r;
    r.o.verify_grad = Zor_NoCheck;
    r.o.print_level = Zor_Soln;
    r.o.max_iter = 0;  // the small gradient decides before the limit
    r.go(half_squares_fun, {0.0, 0.0});
    EXPECT_EQ(r.rec.record().code, ZE_GRAD_TOO_SMALL);
    EXPECT_EQ(std::string(r.rec.record().message),
              "ZE_GRAD_TOO_SMALL:\n  The gradient at the starting point is too small; rerun the problem\n"
              "  from a different starting point.");
    EXPECT_EQ(r.o.nf, 1);
    EXPECT_EQ(r.comm.nf, 1);
    EXPECT_EQ(r.o.iter, 0);
    const std::string want = "\nResults from e04dgc:\n-------------------\n"
                             "\nFinal solution:\n"
                             "\n Variable         x                g\n" +
                             fmt("%5ld       %12.4e     %12.4e\n", 1L, 0.0, 0.0) +
                             fmt("%5ld       %12.4e     %12.4e\n", 2L, 0.0, 0.0) +
                             "\nFinal objective function value = 0.0000000e+00.\n"
                             "\nExit after 0 iterations and 1 function evaluations.\n";
    EXPECT_EQ(read_file("e04dgce.r"), want);  // no warning line for status 8
}

// A wrong gradient fails the check before any iteration; without the check
// the run starts and the wrong gradient is simply used.
TEST(ConjugateGradient, WrongGradientFailsTheCheck) {
    for (Zor_VerifyGrad level : {Zor_SimpleCheck, Zor_CheckObj, Zor_NoCheck}) {
        SCOPED_TRACE(level);
        Calls c;
        c.fun = half_squares;
        c.wrong_gradient = true;
        g_calls = &c;
        CgRun r;
        r.o.verify_grad = level;
        r.go(recorded, {1.0, -2.0});
        if (level == Zor_NoCheck) {
            EXPECT_GT(r.o.iter, 0);
            EXPECT_EQ(r.comm.nf, r.o.nf);
            continue;
        }
        EXPECT_EQ(r.rec.record().code, ZE_DERIV_ERRORS);
        EXPECT_EQ(std::string(r.rec.record().message),
                  "ZE_DERIV_ERRORS:\n  Large errors were found in the derivatives of the objective function.");
        EXPECT_EQ(r.o.iter, 0);
        EXPECT_EQ(r.o.nf, 0);
        EXPECT_EQ(r.x, (std::vector<double>{1.0, -2.0}));
        EXPECT_EQ(r.g, (std::vector<double>{-10.0, -2.0}));  // the caller's gradient at x
        EXPECT_EQ(r.f, 2.5);
    }
}

// A stop during the check: no iteration, errnum holds the flag.
TEST(ConjugateGradient, StopDuringTheCheck) {
    for (long at : {1L, 2L}) {
        SCOPED_TRACE(at);
        Calls c;
        c.fun = half_squares;
        c.stop_at = at;
        g_calls = &c;
        CgRun r;
        r.go(recorded, {1.0, -2.0});
        EXPECT_EQ(r.rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(r.rec.record().errnum, -7);
        EXPECT_EQ(std::string(r.rec.record().message),
                  "ZE_USER_STOP:\n  User requested termination, user flag value = -7");
        EXPECT_EQ(r.rec.calls().size(), 1u);
        EXPECT_EQ(c.f.size(), static_cast<std::size_t>(at));
        EXPECT_EQ(r.o.iter, 0);
        EXPECT_EQ(r.o.nf, 0);
    }
}

// Stops in the iteration: at its first evaluation, and at the first trial of
// the first line search (x at the trial, f and g of the search's start).
TEST(ConjugateGradient, StopDuringTheIteration) {
    Calls c;
    c.fun = half_squares;
    c.stop_at = 1;
    g_calls = &c;
    {
        CgRun r;
        r.o.verify_grad = Zor_NoCheck;
        r.go(recorded, {1.0, -2.0});
        EXPECT_EQ(r.rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(r.x, (std::vector<double>{1.0, -2.0}));
        EXPECT_EQ(r.g, (std::vector<double>{1.0, -2.0}));
        EXPECT_EQ(r.f, 2.5);
        EXPECT_EQ(r.o.iter, 0);
        EXPECT_EQ(r.o.nf, 1);
    }
    // Rosenbrock from (-1.2, 1): the first trial step does not end the search.
    c = Calls{};
    c.fun = [](Integer n, const double *x, double *g) {
        double f;
        rosenbrock(n, x, &f, g, nullptr);
        return f;
    };
    c.stop_at = 2;
    CgRun r;
    r.o.verify_grad = Zor_NoCheck;
    r.go(recorded, {-1.2, 1.0});
    EXPECT_EQ(r.rec.record().code, ZE_USER_STOP);
    EXPECT_EQ(r.rec.record().errnum, -7);
    ASSERT_EQ(c.x.size(), 2u);
    EXPECT_EQ(r.x, c.x[1]);
    EXPECT_NE(r.x, c.x[0]);
    EXPECT_EQ(r.f, c.f[0]);
    EXPECT_EQ(r.g, c.g[0]);
    EXPECT_EQ(r.o.iter, 1);
    EXPECT_EQ(r.o.nf, 2);
}

// ---- counts and the communication record ----

// comm's nf counts the check's calls as well; every call of the iteration
// sees flag 2 and first FALSE after the first call of the run.
TEST(ConjugateGradient, CountsAndFlags) {
    Calls c;
    c.fun = [](Integer n, const double *x, double *g) {
        double f;
        rosenbrock(n, x, &f, g, nullptr);
        return f;
    };
    g_calls = &c;
    CgRun r;
    int mine = 0;
    r.comm.caller_data[0] = &mine;
    r.go(recorded, {-1.2, 1.0});
    ASSERT_EQ(r.rec.record().code, ZE_NOERROR);
    EXPECT_EQ(r.comm.nf, r.o.nf + 2);
    EXPECT_EQ(static_cast<long>(c.f.size()), r.comm.nf);
    EXPECT_EQ(c.first[0], TRUE);
    for (std::size_t k = 1; k < c.first.size(); ++k) EXPECT_EQ(c.first[k], FALSE) << k;
    EXPECT_EQ(c.flag[1], 0);
    for (std::size_t k = 2; k < c.flag.size(); ++k) EXPECT_EQ(c.flag[k], 2) << k;
    EXPECT_EQ(r.comm.caller_data[0], &mine);
}

// A null options record and a null comm: the defaults, the listing and the
// reports in the default report file.
TEST(ConjugateGradient, NullRecordsRunWithTheDefaults) {
    const zor::test::WorkInTempDir dir("zor_cg");
    std::vector<double> x{-1.2, 1.0}, g(2);
    double f;
    Recorder rec;
    e04dgc(2, rosenbrock, x.data(), &f, g.data(), nullptr, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_NEAR(x[0], 1.0, 1e-4);
    const std::string text = read_file("e04dgce.r");
    EXPECT_EQ(text.rfind("\nParameters to e04dgc\n", 0), 0u);
    EXPECT_NE(text.find("\nOptimal solution found.\n"), std::string::npos);
}

// ---- option checks ----

TEST(ConjugateGradientOptions, OrderOfTheChecks) {
    zor::test::expect_record_check_order({
        {"e04dgc", 10,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             if (bad[1]) o.check_word1 = 0;
             if (bad[2]) o.print_level = Zor_Iter_Long;
             if (bad[3]) o.verify_grad = Zor_CheckCon;
             if (bad[4]) o.max_iter = -1;
             if (bad[5]) o.max_line_step = 0.0;
             if (bad[6]) o.f_prec = 1.0;
             if (bad[7]) o.linesearch_tol = 1.0;
             if (bad[8]) o.optim_tol = 1.0;
             if (bad[9]) set_outfile(o, "stdin");
             double objf;
             e04dgc(bad[0] ? 0 : 2, nullptr, nullptr, &objf, nullptr, &o, nullptr, fail);
         }},
    });
}

TEST(ConjugateGradientOptions, TextsOfTheFailures) {
    struct Case {
        const char *what;
        void (*set)(Zor_E04_Options &);
        Integer code;
        const char *text;
    };
    const Case cases[] = {
        {"print_level", [](Zor_E04_Options &o) { o.print_level = Zor_Iter_Long; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter options.print_level had an illegal value."},
        {"verify_grad", [](Zor_E04_Options &o) { o.verify_grad = Zor_CheckCon; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter options.verify_grad had an illegal value."},
        {"max_iter", [](Zor_E04_Options &o) { o.max_iter = -2; }, ZE_INVALID_INT_RANGE_1,
         "ZE_INVALID_INT_RANGE_1:\n  Value -2 given to options.max_iter not valid.\n  Correct range is max_iter >=  0."},
        {"max_line_step", [](Zor_E04_Options &o) { o.max_line_step = -1.0; }, ZE_INVALID_REAL_RANGE_F,
         "ZE_INVALID_REAL_RANGE_F:\n  Value -1.00e+00 given to options.max_line_step not valid.\n  Correct range is "
         "max_line_step > 0.0."},
        {"f_prec 1", [](Zor_E04_Options &o) { o.f_prec = 1.0; }, ZE_INVALID_REAL_RANGE_EF,
         "ZE_INVALID_REAL_RANGE_EF:\n  Value 1.00e+00 given to options.f_prec not valid.\n  Correct range is "
         "1.11e-16 <= f_prec < 1.0."},
        {"f_prec tiny", [](Zor_E04_Options &o) { o.f_prec = 1e-17; }, ZE_INVALID_REAL_RANGE_EF,
         "ZE_INVALID_REAL_RANGE_EF:\n  Value 1.00e-17 given to options.f_prec not valid.\n  Correct range is "
         "1.11e-16 <= f_prec < 1.0."},
        {"linesearch_tol", [](Zor_E04_Options &o) { o.linesearch_tol = -0.1; }, ZE_INVALID_REAL_RANGE_FF,
         "ZE_INVALID_REAL_RANGE_FF:\n  Value -1.00e-01 given to options.linesearch_tol not valid.\n  Correct range "
         "is 0.0 <= linesearch_tol < 1.0."},
        // Below the default f_prec with f_prec not set: against eps^0.9.
        {"optim_tol default floor", [](Zor_E04_Options &o) { o.optim_tol = 1e-15; }, ZE_INVALID_REAL_RANGE_EF,
         "ZE_INVALID_REAL_RANGE_EF:\n  Value 1.00e-15 given to options.optim_tol not valid.\n  Correct range is "
         "4.38e-15 <= optim_tol < 1.0."},
        {"optim_tol caller's floor",
         [](Zor_E04_Options &o) {
             o.f_prec = 1e-10;
             o.optim_tol = 1e-11;
         },
         ZE_INVALID_REAL_RANGE_EF,
         "ZE_INVALID_REAL_RANGE_EF:\n  Value 1.00e-11 given to options.optim_tol not valid.\n  Correct range is "
         "1.00e-10 <= optim_tol < 1.0."},
        {"check word", [](Zor_E04_Options &o) { o.check_word2 = 0; }, ZE_OPT_NOT_INIT,
         "ZE_OPT_NOT_INIT:\n  The options structure has not been initialised using e04xxc."},
        {"stdin", [](Zor_E04_Options &o) { set_outfile(o, "stdin"); }, ZE_NOT_APPEND_FILE,
         "ZE_NOT_APPEND_FILE:\n  Cannot open file stdin for appending."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Zor_E04_Options o;
        e04xxc(&o);
        c.set(o);
        std::vector<double> x{1.0, 2.0}, g{7.0, 7.0};
        double f = 5.0;
        Recorder rec;
        e04dgc(2, half_squares_fun, x.data(), &f, g.data(), &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        EXPECT_EQ(std::string(rec.record().message), c.text);
        EXPECT_EQ(x, (std::vector<double>{1.0, 2.0}));
        EXPECT_EQ(g, (std::vector<double>{7.0, 7.0}));
        EXPECT_EQ(f, 5.0);
        EXPECT_EQ(o.routine_name, nullptr);
    }
}

// The edges of the ranges pass: f_prec = eps, optim_tol = f_prec,
// linesearch_tol = 0, max_iter = 0.
TEST(ConjugateGradientOptions, EdgesOfTheRangesPass) {
    CgRun r;
    r.o.f_prec = kEps;
    r.o.optim_tol = kEps;
    r.o.linesearch_tol = 0.0;
    r.go(half_squares_fun, {1.0, -2.0});
    EXPECT_EQ(r.rec.record().code, ZE_NOERROR) << r.rec.record().message;
    EXPECT_EQ(r.x, (std::vector<double>{0.0, 0.0}));
}

// ---- the listing ----

std::string listing(const char *line5, const char *tail, const char *verify = ".Zor_SimpleCheck",
                    const char *level = "......Zor_Soln_Iter", const char *gcheck = " TRUE", Integer n = 2,
                    double optim_tol = std::pow(std::pow(kEps, 0.9), 0.8), double f_prec = std::pow(kEps, 0.9),
                    long max_iter = 50) {
    return "\nParameters to e04dgc\n--------------------\n\n" + fmt("Number of variables...........%3ld\n\n", (long)n) +
           fmt("max_line_step...........%9.2e", 1.0e10) + fmt("    machine precision.......%9.2e\n", kEps) +
           fmt("optim_tol...............%9.2e", optim_tol) + fmt("    linesearch_tol..........%9.2e\n", 0.9) +
           line5 + fmt("    f_prec..................%9.2e\n", f_prec) + fmt("verify_grad......%s", verify) +
           fmt("    max_iter................%9ld\n", max_iter) + fmt("print_level...%s", level) +
           fmt("    print_gcheck............    %s\n", gcheck) + tail;
}

TEST(ConjugateGradientListing, ByteForByte) {
    const zor::test::WorkInTempDir dir("zor_cg");
    zor::test::BoxCapture boxes;  // the runs end on warnings, reported without a record
    const std::string blanks(33, ' ');
    {  // defaults, with the outfile line
        Zor_E04_Options o;
        e04xxc(&o);
        o.max_iter = 0;
        o.print_level = Zor_NoPrint;
        o.verify_grad = Zor_NoCheck;
        set_outfile(o, "a.r");
        std::vector<double> x{1.0, 2.0}, g(2);
        double f;
        e04dgc(2, half_squares_fun, x.data(), &f, g.data(), &o, nullptr, nullptr);
        EXPECT_EQ(read_file("a.r"), listing(blanks.c_str(), fmt("outfile.................%9s\n", "a.r").c_str(),
                                            "...  Zor_NoCheck", "......  Zor_NoPrint", " TRUE", 2,
                                            std::pow(std::pow(kEps, 0.9), 0.8), std::pow(kEps, 0.9), 0));
    }
    {  // f_est set, f_prec taken (optim_tol follows it), debug on, no outfile line
        Zor_E04_Options o;
        e04xxc(&o);
        o.max_iter = 0;
        o.print_level = Zor_NoPrint;
        o.print_gcheck = FALSE;
        o.verify_grad = Zor_NoCheck;
        o.f_est = -3.5;
        o.f_prec = 1e-8;
        o.debug = TRUE;
        o.debug_iter = -4;
        set_outfile(o, "b.r");
        std::vector<double> x{1.0, 2.0}, g(2);
        double f;
        e04dgc(2, half_squares_fun, x.data(), &f, g.data(), &o, nullptr, nullptr);
        EXPECT_EQ(read_file("b.r"),
                  listing(fmt("f_est...................%9.2e", -3.5).c_str(),
                          fmt("debug...................     %s    debug_iter..............%9ld\n", "TRUE", 0L).c_str(),
                          "...  Zor_NoCheck", "......  Zor_NoPrint", "FALSE", 2, std::pow(1e-8, 0.8), 1e-8, 0));
    }
    {  // print level Zor_Iter and Zor_CheckObj; max_iter default max(50, 5n)
        Zor_E04_Options o;
        e04xxc(&o);
        o.list = TRUE;
        o.print_level = Zor_Iter;
        o.verify_grad = Zor_CheckObj;
        o.print_gcheck = FALSE;
        set_outfile(o, "c.r");
        std::vector<double> x(12, 0.0), g(12);
        double f;
        e04dgc(12, half_squares_fun, x.data(), &f, g.data(), &o, nullptr, nullptr);
        const std::string text = read_file("c.r");
        const std::string want =
            listing(blanks.c_str(), fmt("outfile.................%9s\n", "c.r").c_str(), "... Zor_CheckObj",
                    "......     Zor_Iter", "FALSE", 12, std::pow(std::pow(kEps, 0.9), 0.8), std::pow(kEps, 0.9), 60);
        EXPECT_EQ(text.substr(0, want.size()), want);
    }
}

// ---- reports ----

// On sum x_i^2/2 from (1, -2) the first step lands on 0 exactly: one
// iteration, two evaluations, every printed number known.
TEST(ConjugateGradientReports, IterationsAndSolutionByteForByte) {
    const zor::test::WorkInTempDir dir("zor_cg");
    const std::string results = "\nResults from e04dgc:\n-------------------\n";
    const std::string iterations = "\nIteration results:\n"
                                   "\n  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step\n" +
                                   fmt("%4ld %5ld  %12.4e %8.1e %8.1e\n", 0L, 1L, 2.5, std::sqrt(5.0), std::sqrt(5.0)) +
                                   fmt("%4ld %5ld  %12.4e %8.1e %8.1e     %9.1e      %9.1e\n", 1L, 2L, 0.0, 0.0, 0.0,
                                       std::sqrt(5.0), 1.0);
    const std::string solution = "\nFinal solution:\n"
                                 "\n Variable         x                g\n" +
                                 fmt("%5ld       %12.4e     %12.4e\n", 1L, 0.0, 0.0) +
                                 fmt("%5ld       %12.4e     %12.4e\n", 2L, 0.0, 0.0) +
                                 "\nFinal objective function value = 0.0000000e+00.\n"
                                 "\nExit after 1 iterations and 2 function evaluations.\n"
                                 "\nOptimal solution found.\n";
    struct Case {
        Zor_PrintLevel level;
        std::string want;
    };
    const Case cases[] = {
        {Zor_NoPrint, ""},
        {Zor_Soln, results + solution},
        {Zor_Iter, results + iterations},
        {Zor_Soln_Iter, results + iterations + solution},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        CgRun r;
        r.o.print_level = c.level;
        set_outfile(r.o, "r.r");
        fs::remove("r.r");
        r.go(half_squares_fun, {1.0, -2.0});
        EXPECT_EQ(r.rec.record().code, ZE_NOERROR);
        EXPECT_EQ(read_file("r.r"), c.want);
        EXPECT_EQ(r.o.iter, 1);
        EXPECT_EQ(r.o.nf, 2);
    }
}

// The warning line closes the solution of a run that ended on the limit.
TEST(ConjugateGradientReports, WarningLineAfterTheLimit) {
    const zor::test::WorkInTempDir dir("zor_cg");
    CgRun r;
    r.o.print_level = Zor_Soln;
    r.o.max_iter = 1;
    set_outfile(r.o, "w.r");
    r.go(rosenbrock, {-1.2, 1.0});
    EXPECT_EQ(r.rec.record().code, ZW_TOO_MANY_ITER);
    EXPECT_EQ(std::string(r.rec.record().message),
              "ZW_TOO_MANY_ITER:\n  The maximum number of iterations, 1, have been performed.");
    const std::string text = read_file("w.r");
    const std::string tail = "\nN.B. Warning state occured during solution.\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NE(text.find(fmt("\nExit after 1 iterations and %ld function evaluations.\n", (long)r.o.nf)),
              std::string::npos);
}

// The check's report stands between the listing and the iteration results,
// and is left out with print_gcheck FALSE.
TEST(ConjugateGradientReports, CheckReportFollowsTheListing) {
    const zor::test::WorkInTempDir dir("zor_cg");
    for (const Zor_Boolean shown : {TRUE, FALSE}) {
        CgRun r;
        r.o.list = TRUE;
        r.o.print_level = Zor_Iter;
        r.o.print_gcheck = shown;
        set_outfile(r.o, "k.r");
        fs::remove("k.r");
        r.go(half_squares_fun, {1.0, -2.0});
        const std::string text = read_file("k.r");
        const std::size_t check = text.find("\nVerification of the objective gradients.\n");
        const std::size_t results = text.find("\nResults from e04dgc:");
        ASSERT_NE(results, std::string::npos);
        if (shown) {
            ASSERT_NE(check, std::string::npos);
            EXPECT_LT(text.find("outfile"), check);
            EXPECT_LT(check, results);
            EXPECT_NE(text.find("\nThe objective gradient seems to be ok.\n"), std::string::npos);
        } else {
            EXPECT_EQ(check, std::string::npos);
        }
    }
}

// Report files that fail: during the listing (no check, no iteration),
// and at the first iteration report (the iteration ends).
TEST(ConjugateGradientReports, ReportFileThatCannotBeWritten) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Calls c;
    c.fun = half_squares;
    g_calls = &c;
    {
        CgRun r;
        r.o.list = TRUE;
        set_outfile(r.o, "/dev/full");
        r.go(recorded, {1.0, -2.0});
        // The device takes the write into its buffer and refuses it on close.
        EXPECT_EQ(r.rec.record().code, ZE_NOT_CLOSE_FILE);
        EXPECT_EQ(std::string(r.rec.record().message), "ZE_NOT_CLOSE_FILE:\n  Cannot close file /dev/full.");
        EXPECT_TRUE(c.f.empty());
        EXPECT_EQ(r.o.nf, 0);
        EXPECT_EQ(r.g, (std::vector<double>{0.0, 0.0}));
    }
    c = Calls{};
    c.fun = half_squares;
    {
        CgRun r;
        r.o.print_level = Zor_Iter;
        r.o.verify_grad = Zor_NoCheck;
        set_outfile(r.o, "/dev/full");
        r.go(recorded, {1.0, -2.0});
        EXPECT_EQ(r.rec.record().code, ZE_NOT_CLOSE_FILE);
        EXPECT_EQ(r.rec.calls().size(), 1u);
        EXPECT_EQ(c.f.size(), 1u);
        EXPECT_EQ(r.o.iter, 0);
        EXPECT_EQ(r.g, (std::vector<double>{1.0, -2.0}));
    }
}

// ---- the print function ----

struct PrintCall {
    Zor_Boolean it, sol, gc;
    Integer n, iter, nf, obj_start, obj_stop, g_error;
    double f, step, xk_norm;
    bool has_gcheck;
};
std::vector<PrintCall> *g_prints = nullptr;
Integer g_stop_print = -1;  // stop at this call of print_fun (from 0)

void printer(const Zor_MonitorState *st, Zor_Comm *comm) {
    PrintCall p{comm->it_prt, comm->sol_prt, comm->g_prt, st->n, st->iter, st->nf, 0, 0, 0,
                st->f, st->step, st->xk_norm, st->gcheck != nullptr};
    if (st->gcheck != nullptr) {
        p.obj_start = st->gcheck->obj_start;
        p.obj_stop = st->gcheck->obj_stop;
        p.g_error = st->gcheck->g_error;
    }
    if (static_cast<Integer>(g_prints->size()) == g_stop_print) comm->flag = -3;
    g_prints->push_back(p);
}

TEST(ConjugateGradientPrintFun, ReplacesTheReports) {
    const zor::test::WorkInTempDir dir("zor_cg");
    std::vector<PrintCall> prints;
    g_prints = &prints;
    g_stop_print = -1;
    CgRun r;
    r.o.print_fun = printer;
    r.o.print_level = Zor_Soln_Iter;
    r.o.print_gcheck = TRUE;
    r.go(half_squares_fun, {1.0, -2.0});
    EXPECT_EQ(r.rec.record().code, ZE_NOERROR);
    EXPECT_FALSE(fs::exists("e04dgce.r"));
    ASSERT_EQ(prints.size(), 4u);
    EXPECT_TRUE(prints[0].gc && !prints[0].it && !prints[0].sol && prints[0].has_gcheck);
    EXPECT_EQ(prints[0].n, 2);
    EXPECT_EQ(prints[0].g_error, 0);
    EXPECT_TRUE(prints[1].it && !prints[1].sol && !prints[1].gc && !prints[1].has_gcheck);
    EXPECT_EQ(prints[1].iter, 0);
    EXPECT_EQ(prints[1].nf, 1);
    EXPECT_EQ(prints[1].f, 2.5);
    EXPECT_TRUE(prints[2].it);
    EXPECT_EQ(prints[2].iter, 1);
    EXPECT_EQ(prints[2].nf, 2);
    EXPECT_EQ(prints[2].step, 1.0);
    EXPECT_EQ(prints[2].xk_norm, std::sqrt(5.0));
    EXPECT_TRUE(prints[3].sol && !prints[3].it);
    EXPECT_EQ(prints[3].f, 0.0);
    EXPECT_EQ(r.comm.it_prt, FALSE);
    EXPECT_EQ(r.comm.sol_prt, FALSE);
    EXPECT_EQ(r.comm.g_prt, FALSE);
}

// The check's columns: obj_check_start from 2 to n and obj_check_stop from
// the start to n - 1 are taken, other values give the defaults 1 and n; the
// print function sees g_error 211 after a large error.
TEST(ConjugateGradientPrintFun, CheckColumnsAndVerdict) {
    struct Case {
        Integer start, stop, want_start, want_stop;
    };
    const Case cases[] = {{2, 3, 2, 3}, {1, 4, 1, 4}, {0, 9, 1, 4}, {3, 2, 3, 4}, {4, 4, 4, 4}, {5, 3, 1, 3}};
    std::vector<PrintCall> prints;
    g_prints = &prints;
    g_stop_print = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start * 10 + c.stop);
        prints.clear();
        CgRun r;
        r.o.print_fun = printer;
        r.o.print_gcheck = TRUE;
        r.o.verify_grad = Zor_CheckObj;
        r.o.obj_check_start = c.start;
        r.o.obj_check_stop = c.stop;
        r.go(half_squares_fun, {1.0, -2.0, 3.0, 0.5});
        ASSERT_FALSE(prints.empty());
        EXPECT_EQ(prints[0].obj_start, c.want_start);
        EXPECT_EQ(prints[0].obj_stop, c.want_stop);
    }
    Calls calls;
    calls.fun = half_squares;
    calls.wrong_gradient = true;
    g_calls = &calls;
    prints.clear();
    CgRun r;
    r.o.print_fun = printer;
    r.o.print_gcheck = TRUE;
    r.go(recorded, {1.0, -2.0});
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].g_error, 211);
    EXPECT_EQ(r.rec.record().code, ZE_DERIV_ERRORS);
}

// A stop asked for by the print function, at the check, at iteration 0 and
// at the final solution, ends the run with ZE_USER_STOP.
TEST(ConjugateGradientPrintFun, MayStopTheRun) {
    std::vector<PrintCall> prints;
    g_prints = &prints;
    for (Integer at : {0, 1, 3}) {
        SCOPED_TRACE(at);
        prints.clear();
        g_stop_print = at;
        CgRun r;
        r.o.print_fun = printer;
        r.o.print_level = Zor_Soln_Iter;
        r.o.print_gcheck = TRUE;
        r.go(half_squares_fun, {1.0, -2.0});
        EXPECT_EQ(r.rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(r.rec.record().errnum, -3);
        EXPECT_EQ(prints.size(), static_cast<std::size_t>(at + 1));
    }
    g_stop_print = -1;
}

// ---- allocation ----

TEST(ConjugateGradient, AllocationFailures) {
    const zor::test::WorkInTempDir dir("zor_cg");
    for (long k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        CgRun r;
        std::vector<double> x{1.0, -2.0}, g{7.0, 7.0};
        double f = 5.0;
        {
            zor::test::AllocationFailure fail_nth(k);
            e04dgc(2, half_squares_fun, x.data(), &f, g.data(), &r.o, &r.comm, r.rec.fail());
        }
        EXPECT_EQ(r.rec.record().code, ZE_ALLOC_FAIL);
        EXPECT_EQ(std::string(r.rec.record().message), "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        EXPECT_EQ(x, (std::vector<double>{1.0, -2.0}));
        if (k <= 2) {
            EXPECT_EQ(g, (std::vector<double>{7.0, 7.0}));
            EXPECT_EQ(r.o.routine_name, nullptr);
        } else {  // the check state: after the listing, g cleared
            EXPECT_EQ(g, (std::vector<double>{0.0, 0.0}));
            EXPECT_STREQ(r.o.routine_name, "e04dgc");
        }
        EXPECT_EQ(f, 5.0);
    }
}

// ---- the debug trace ----

TEST(ConjugateGradientTrace, IterationLinesFromDebugIter) {
    const zor::test::WorkInTempDir dir("zor_cg");
    CgRun r;
    r.o.debug = TRUE;
    r.o.debug_iter = 0;
    r.o.verify_grad = Zor_NoCheck;
    r.go(half_squares_fun, {3.0, -4.0});
    ASSERT_EQ(r.rec.record().code, ZE_NOERROR);
    const std::string text = read_file("ZorDebug_file");
    const double f_prec = std::pow(kEps, 0.9);
    const std::string head = "e04dgz:\n" + fmt("  iter = %2ld  icycle = %2ld  epsaf = %16.8e", 0L, 1L, 13.5 * f_prec) +
                             fmt("  thetaq = %16.8e\n", 0.05) +
                             fmt("  gtg = %16.8g  pnorm = %16.8e gnorm = %16.8e\n", 25.0, 5.0, 5.0);
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The line search traces follow (its own separator lines).
    EXPECT_NE(text.find(std::string(57, '_') + "\n"), std::string::npos);

    // debug off, or debug_iter beyond the last iteration: no trace.
    fs::remove("ZorDebug_file");
    CgRun quiet;
    quiet.o.debug = TRUE;
    quiet.o.debug_iter = 5;
    quiet.go(half_squares_fun, {3.0, -4.0});
    CgRun off;
    off.go(half_squares_fun, {3.0, -4.0});
    EXPECT_FALSE(fs::exists("ZorDebug_file"));

    // Restarts and updates trace their vectors.
    CgRun rb;
    rb.o.debug = TRUE;
    rb.o.debug_iter = 1;
    rb.o.verify_grad = Zor_NoCheck;
    rb.go(rosenbrock, {-1.2, 1.0});
    const std::string all = read_file("ZorDebug_file");
    EXPECT_EQ(all.find("e04dgz:\n  iter =  0"), std::string::npos);
    EXPECT_NE(all.find("e04dgz:\n  iter =  1"), std::string::npos);
    EXPECT_NE(all.find("e04dgz: A new cycle is starting.\n"), std::string::npos);
    EXPECT_NE(all.find("e04dgy: n element vector hnew is\n"), std::string::npos);
    EXPECT_NE(all.find("e04dgx: n element vector hjp1v is\n"), std::string::npos);
}

// The check's own trace needs debug and the ten-thousands digit of
// debug_iter positive.
TEST(ConjugateGradientTrace, CheckTraceFollowsTheTenThousandsDigit) {
    const zor::test::WorkInTempDir dir("zor_cg");
    for (const Integer debug_iter : {0, 9999, 10000}) {
        SCOPED_TRACE(debug_iter);
        fs::remove("ZorDebug_file");
        CgRun r;
        r.o.debug = TRUE;
        r.o.debug_iter = debug_iter;
        r.o.verify_grad = Zor_CheckObj;
        r.go(half_squares_fun, {3.0, -4.0});
        ASSERT_EQ(r.rec.record().code, ZE_NOERROR);
        const bool traced = read_file("ZorDebug_file").find("e04xaz:") != std::string::npos;
        EXPECT_EQ(traced, debug_iter >= 10000);
    }
}

// Five elements to a line in the vector traces, from debug_iter on.
TEST(ConjugateGradientTrace, VectorLines) {
    const zor::test::WorkInTempDir dir("zor_cg");
    const double s[7] = {1, 2, 3, 4, 5, 6, 7}, zero[7] = {0, 0, 0, 0, 0, 0, 0};
    double out[7];
    e04dgx(7, 1.0, zero, s, zero, 1.0, 0.0, 0.0, 0.0, out, 3, TRUE, 3);
    std::string want = "e04dgx: n element vector hjp1v is\n";
    for (int i = 0; i < 7; ++i) {
        want += fmt("%16.8g", s[i]);
        if (i == 4 || i == 6) want += "\n";
    }
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    e04dgx(7, 1.0, zero, s, zero, 1.0, 0.0, 0.0, 0.0, out, 2, TRUE, 3);  // before debug_iter
    e04dgx(7, 1.0, zero, s, zero, 1.0, 0.0, 0.0, 0.0, out, 3, FALSE, 3);  // debug off
    EXPECT_EQ(read_file("ZorDebug_file"), want);
}

// ---- the pieces ----

TEST(ConjugateGradientPieces, ConvergenceTest) {
    struct Case {
        double f, fold, alpha, pnorm, xnorm, gnorm, epsaf;
        Zor_Boolean want;
    };
    // sqrt_tol 1e-4, cbrt_tol 1e-3, optim_tol 1e-8.
    const Case cases[] = {
        {1.0, 5.0, 1.0, 1.0, 0.0, 1e-13, 1e-12, TRUE},          // tiny gradient alone
        {1.0, 1.0 + 1e-9, 1e-5, 1.0, 0.0, 1e-3, 1e-16, TRUE},   // all three hold
        {1.0, 1.0 + 3e-8, 1e-5, 1.0, 0.0, 1e-3, 1e-16, FALSE},  // change too large
        {1.0, 1.0 + 1e-9, 3e-4, 1.0, 0.0, 1e-3, 1e-16, FALSE},  // step too long
        {1.0, 1.0 + 1e-9, 1e-5, 1.0, 0.0, 3e-3, 1e-16, FALSE},  // gradient too large
        {1.0, 1.0 + 1e-9, 1e-5, 1.0, 0.0, 2e-3, 1e-16, TRUE},   // gnorm <= 1e-3 (1 + |f|)
    };
    for (const Case &c : cases)
        EXPECT_EQ(e04dgv(c.f, c.fold, c.alpha, c.pnorm, 1e-4, 1e-3, 1e-8, c.xnorm, c.gnorm, c.epsaf), c.want)
            << c.fold << " " << c.alpha << " " << c.gnorm;
}

TEST(ConjugateGradientPieces, InitialStep) {
    EXPECT_EQ(e04dgw(3.0, -11111.0, -4.0, 10.0), 1.0);     // no estimate
    EXPECT_EQ(e04dgw(3.0, -11111.0, -4.0, 0.25), 0.25);    // capped
    EXPECT_EQ(e04dgw(3.0, 2.0, -4.0, 10.0), 0.5);          // -2 d / gtp
    EXPECT_EQ(e04dgw(3.0, 2.0, -4.0, 0.1), 0.1);
    EXPECT_EQ(e04dgw(3.0, -1.0, -4.0, 10.0), 1.0);         // 2 d > |gtp|: 1
    EXPECT_EQ(e04dgw(3.0, 3.0, -4.0, 10.0), 1.0);          // f_est = f
    EXPECT_EQ(e04dgw(3.0, 3.0 + 0.5 * kEps, -4.0, 10.0), 1.0);  // within eps
}

// The update satisfies the secant condition H1 y = s and agrees with the
// dense BFGS inverse update; out may be v.
TEST(ConjugateGradientPieces, UpdateAppliedToAVector) {
    constexpr Integer n = 3;
    const double h0[n] = {2.0, 0.5, 1.0};  // H0 diagonal
    const double gamma = 1.5;
    const double s[n] = {0.3, -0.2, 0.5}, y[n] = {1.0, 0.4, 0.2}, z[n] = {-0.7, 0.9, 0.1};
    double v[n], w[n], sy = 0, yhy = 0, a = 0, b = 0;
    for (Integer i = 0; i < n; ++i) {
        v[i] = h0[i] * z[i];
        w[i] = h0[i] * y[i];
        sy += s[i] * y[i];
        yhy += y[i] * w[i];
        a += s[i] * z[i];
        b += y[i] * v[i];
    }
    // Dense H1 = (I - rho s y') gamma H0 (I - rho y s') + rho s s'.
    const double rho = 1.0 / sy;
    double h1[n][n];
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            double e = 0.0;
            for (Integer k = 0; k < n; ++k) {
                const double left = (i == k ? 1.0 : 0.0) - rho * s[i] * y[k];
                const double right = (k == j ? 1.0 : 0.0) - rho * y[k] * s[j];
                e += left * gamma * h0[k] * right;
            }
            h1[i][j] = e + rho * s[i] * s[j];
        }
    double out[n];
    e04dgx(n, gamma, s, v, w, sy, yhy, a, b, out, 0, FALSE, 0);
    for (Integer i = 0; i < n; ++i) {
        double want = 0.0;
        for (Integer j = 0; j < n; ++j) want += h1[i][j] * z[j];
        EXPECT_NEAR(out[i], want, 1e-14) << i;
    }
    // In place, with z = y: the secant condition.
    double vy[n];
    for (Integer i = 0; i < n; ++i) vy[i] = w[i];
    e04dgx(n, gamma, s, vy, w, sy, gamma * 0 + yhy, sy, yhy, vy, 0, FALSE, 0);
    for (Integer i = 0; i < n; ++i) EXPECT_NEAR(vy[i], s[i], 1e-15) << i;
}

TEST(ConjugateGradientPieces, PreconditionerUpdate) {
    // y = p = (1, 1), g_old = -(1, 1), alpha = 1: t_i = 1/2 - 1/2 + d_old,i.
    {
        const double p[2] = {1.0, 1.0}, y[2] = {1.0, 1.0}, g_old[2] = {-1.0, -1.0}, d_old[2] = {3.0, 3.0};
        double d[2];
        e04dgy(2, d, d_old, 1.0, p, y, g_old, 0, FALSE, 0);
        EXPECT_EQ(d[0], 3.0);
        EXPECT_EQ(d[1], 3.0);
    }
    // A negative candidate keeps the previous element: y'p = 1 with the
    // second term -4 against d_old 1.
    {
        const double p[2] = {1.0, 0.0}, y[2] = {1.0, 0.0}, g_old[2] = {-0.5, 2.0}, d_old[2] = {1.0, 1.0};
        double d[2];
        e04dgy(2, d, d_old, 1.0, p, y, g_old, 0, FALSE, 0);
        // gp = -0.5: t_0 = 1 + 0.25/-0.5 + 1 = 1.5; t_1 = 0 + 4/-0.5 + 1 = -7 -> 1.
        EXPECT_EQ(d[0], 1.5);
        EXPECT_EQ(d[1], 1.0);
    }
    // A spread beyond cmax = 0.01 / (eps sqrt n) is brought down to cmax
    // by a power: t_0 = 1e-6 / 1e-3 - 1 + 2 = 1.001, t_1 = 1e14.
    const double cmax = 0.01 / (kEps * std::sqrt(2.0));
    const double p[2] = {1.0, 0.0}, y[2] = {1e-3, 0.0}, g_old[2] = {-1.0, 0.0};
    {
        const double d_old[2] = {2.0, 1e14};
        double d[2];
        e04dgy(2, d, d_old, 1.0, p, y, g_old, 0, FALSE, 0);
        const double power = std::log(cmax) / std::log(1e14 / 1.001);
        EXPECT_NEAR(d[0], std::pow(1.001, power), 1e-13);
        EXPECT_NEAR(d[1] / std::pow(1e14, power), 1.0, 1e-13);
        EXPECT_NEAR(d[1] / d[0], cmax, 1e-9 * cmax);
    }
    // Elements below eps times the largest are raised to it first.
    {
        const double d_old[2] = {2.0, 1e20};
        double d[2];
        e04dgy(2, d, d_old, 1.0, p, y, g_old, 0, FALSE, 0);
        const double power = std::log(cmax) / std::log(1.0 / kEps);
        EXPECT_NEAR(d[0] / std::pow(1e20 * kEps, power), 1.0, 1e-13);
        EXPECT_NEAR(d[1] / d[0], cmax, 1e-9 * cmax);
    }
}

// The line search on (x - 2)^2 + 1 along p = 1 from 0: with slopes it ends
// near the minimum at step 2 with x, f and g of the step taken; with values
// only it asks for values (flag 0) and leaves g alone.
TEST(ConjugateGradientPieces, LineSearch) {
    Calls c;
    c.fun = [](Integer, const double *x, double *g) {
        g[0] = 2.0 * (x[0] - 2.0);
        return (x[0] - 2.0) * (x[0] - 2.0) + 1.0;
    };
    g_calls = &c;
    for (const Zor_Boolean fonly : {FALSE, TRUE}) {
        SCOPED_TRACE(fonly);
        c = Calls{};
        c.fun = [](Integer, const double *x, double *g) {
            g[0] = 2.0 * (x[0] - 2.0);
            return (x[0] - 2.0) * (x[0] - 2.0) + 1.0;
        };
        Zor_Comm comm{};
        const double p[1] = {1.0}, x_save[1] = {0.0};
        double x[1] = {0.0}, g[1] = {-4.0}, w[1], alpha = 1.0, f = 5.0, gtp = -4.0, epsaf = 0.0, alfmax = 10.0;
        Integer status = -1, nf = 0;
        e04dgu(FALSE, 0, 0, fonly, recorded, 1, &alfmax, alfmax, &epsaf, 1e-12, 0.1, 1.0, 0.0, p, &alpha, &f, &gtp,
               g, x, &status, &nf, w, x_save, &comm);
        EXPECT_EQ(epsaf, 6.0 * 1e-12);
        EXPECT_GE(status, 1);
        EXPECT_LE(status, 3);
        EXPECT_EQ(nf, static_cast<Integer>(c.f.size()));
        EXPECT_EQ(comm.nf, nf);
        EXPECT_EQ(x[0], alpha);
        EXPECT_EQ(f, (alpha - 2.0) * (alpha - 2.0) + 1.0);
        EXPECT_LT(f, 5.0);
        for (Integer flag : c.flag) EXPECT_EQ(flag, fonly ? 0 : 2);
        if (fonly) {
            EXPECT_EQ(g[0], -4.0);
        } else {
            EXPECT_NEAR(alpha, 2.0, 0.2);
            EXPECT_EQ(g[0], 2.0 * (alpha - 2.0));
            EXPECT_EQ(gtp, g[0]);
        }
    }
}

}  // namespace
