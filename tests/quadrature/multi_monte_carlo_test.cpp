// Adaptive Monte Carlo quadrature: replays of an independent transcription
// driven by the independent generator model (bit for bit: calls, points,
// results, the generator's position afterwards), closed forms over many
// seeds, continuations and the checks of the kept workspace, argument
// errors and the allocation failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane/d01.h"
#include "zorvane/g05.h"

namespace {

struct CallRef {
    Integer cont, maxcls, made, status;
    double result, relerr;
    long calls;
    double trace;
};

struct ReplayCase {
    const char *name, *integrand;
    Integer ndim, method, mincls;
    double eps;
    Integer seed;
    std::vector<double> a, b;
    std::vector<CallRef> calls;
    double next_uniform;
};

const ReplayCase kReplays[] = {
#include "../data/multi_monte_carlo_reference.inc"
};

// The integrands of the replays, with the count and trace the script keeps.
long g_calls = 0;
double g_trace = 0.0;
std::vector<std::vector<double>> g_points;
bool g_keep_points = false;

void note(Integer n, const double x[]) {
    ++g_calls;
    double sx = 0.0;
    for (Integer i = 0; i < n; ++i) sx = sx + x[i];
    g_trace = g_trace + static_cast<double>(g_calls) * sx;
    if (g_keep_points) g_points.emplace_back(x, x + n);
}

double poly(Integer n, const double x[]) {
    note(n, x);
    double g = 1.0;
    for (Integer i = 0; i < n; ++i) g = g * (x[i] * x[i] + 0.5 * x[i] + 1.0);
    return g;
}

double peak(Integer n, const double x[]) {
    note(n, x);
    double s = 0.1;
    for (Integer i = 0; i < n; ++i) s = s + x[i] * x[i];
    return 1.0 / s;
}

double holes(Integer n, const double x[]) {
    note(n, x);
    return x[0] > 0.8 ? NAN : x[0] + 1.0;
}

double exp_sum(Integer n, const double x[]) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) s += x[i];
    return std::exp(s);
}

double cos_prod(Integer n, const double x[]) {
    double p = 1.0;
    for (Integer i = 0; i < n; ++i) p *= std::cos(x[i]);
    return p;
}

double corner(Integer n, const double x[]) {
    note(n, x);
    return x[0] < 0.06 && x[1] < 0.25 ? 1.0 : 0.0;
}

using Fn = double (*)(Integer, const double[]);

Fn by_name(const std::string &s) {
    if (s == "poly") return poly;
    if (s == "peak") return peak;
    if (s == "corner") return corner;
    return holes;
}

bool same(double x, double y) {
    return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
}

// One call of the routine with its outputs.
struct McCall {
    double result = -7.0, relerr = -7.0;
    Integer mincls = 0;
    double *ws = nullptr;
    Integer code = -1;
    std::vector<zor::test::HandlerCall> calls;
    McCall() = default;
    McCall(const McCall &) = delete;
    ~McCall() { std::free(ws); }
    void call(Integer ndim, Fn f, Integer method, Integer cont, const double *a, const double *b,
              Integer maxcls, double eps) {
        zor::test::Recorder rec;
        d01gbc(ndim, f, method, cont, a, b, &mincls, maxcls, eps, &result, &relerr, &ws, rec.fail());
        code = rec.record().code;
        calls = rec.calls();
    }
};

TEST(MonteCarloQuadrature, ReplaysIndependentTranscription) {
    for (const ReplayCase &c : kReplays) {
        SCOPED_TRACE(c.name);
        g05cbc(c.seed);
        McCall run;
        for (const CallRef &r : c.calls) {
            SCOPED_TRACE("cont " + std::to_string(r.cont) + ", maxcls " + std::to_string(r.maxcls));
            g_calls = 0;
            g_trace = 0.0;
            run.mincls = c.mincls;
            run.call(c.ndim, by_name(c.integrand), c.method, r.cont, c.a.data(), c.b.data(), r.maxcls,
                     c.eps);
            EXPECT_EQ(run.code, r.status == 2 ? ZE_QUAD_MAX_INTEGRAND_EVAL : ZE_NOERROR);
            ASSERT_EQ(run.calls.size(), 1u);  // the exit is called on success too
            EXPECT_EQ(run.mincls, r.made);
            EXPECT_EQ(g_calls, r.calls);
            EXPECT_TRUE(same(run.result, r.result)) << run.result << " vs " << r.result;
            EXPECT_TRUE(same(run.relerr, r.relerr)) << run.relerr << " vs " << r.relerr;
            EXPECT_TRUE(same(g_trace, r.trace)) << g_trace << " vs " << r.trace;
        }
        EXPECT_TRUE(same(g05cac(), c.next_uniform)) << "the generator advanced a different distance";
    }
}

TEST(MonteCarloQuadrature, SmallestGridDrawsTenNumbersAndMakesTwelveCalls) {
    const double a[] = {0.0, 0.0}, b[] = {1.0, 1.0};
    g05cbc(7);
    std::vector<double> stream(11);
    for (double &u : stream) u = g05cac();
    g05cbc(7);
    g_keep_points = true;
    g_points.clear();
    McCall run;
    run.call(2, poly, 1, 0, a, b, 12, 1e-3);
    g_keep_points = false;
    EXPECT_EQ(run.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_EQ(run.mincls, 12);
    ASSERT_EQ(g_points.size(), 12u);
    // Line samples of axis 2 (one stratum) first: x2 = u, then its reflection.
    EXPECT_EQ(g_points[0][0], 0.5);
    EXPECT_EQ(g_points[0][1], stream[0]);
    EXPECT_EQ(g_points[1][1], 1.0 - stream[0]);
    EXPECT_EQ(g_points[2][1], stream[1]);
    // Then the first cell (axis 1 in [0, 0.5]): one number per axis.
    EXPECT_EQ(g_points[4][0], stream[2] * 0.5);
    EXPECT_EQ(g_points[4][1], stream[3]);
    EXPECT_EQ(g_points[5][0], 0.5 - stream[2] * 0.5);
    // The second cell, the upper stratum of axis 1, comes last.
    EXPECT_EQ(g_points[8][0], (stream[6] * 0.5 + 0.5));
    EXPECT_EQ(g05cac(), stream[10]);
}

// Genz's discontinuous integrand: exp(c1 x1 + c2 x2) on the corner
// x1 <= u1, x2 <= u2 of the unit square, 0 elsewhere. Its integral is the
// product of (exp(c u) - 1)/c over the two axes. A first pass of a dozen
// points that all missed the corner saw only zeros, a variance of 0, and
// was accepted: result 0, relerr 0, success after 12 calls.
double genz_discontinuous(Integer, const double x[]) {
    constexpr double c1 = 1.0514682532894715, c2 = 3.248531746710529;
    constexpr double u1 = 0.09415520499530328, u2 = 0.6011602307535916;
    if (x[0] > u1 || x[1] > u2) return 0.0;
    return std::exp(c1 * x[0] + c2 * x[1]);
}

double unit(Integer, const double[]) { return 1.0; }

TEST(MonteCarloQuadrature, AcceptsNoAccuracyFromFewerThanTheLeastCalls) {
    const double lo[] = {0.0, 0.0}, hi[] = {1.0, 1.0};
    const double exact = std::expm1(1.0514682532894715 * 0.09415520499530328) / 1.0514682532894715 *
                         (std::expm1(3.248531746710529 * 0.6011602307535916) / 3.248531746710529);
    ASSERT_NEAR(exact, 0.184296533589284, 1e-14);
    for (double eps : {1e-2, 1e-3}) {
        for (Integer seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("eps " + std::to_string(eps) + ", seed " + std::to_string(seed));
            g05cbc(seed);
            McCall run;
            run.call(2, genz_discontinuous, 1, 0, lo, hi, 200000, eps);
            if (run.code != ZE_NOERROR) continue;
            EXPECT_GT(run.mincls, 4000);
            EXPECT_LT(run.relerr, eps);
            EXPECT_LE(std::fabs(run.result - exact), 3.0 * eps * exact) << run.result;
        }
    }
    // A constant has a variance of 0 in every pass: the call still makes
    // more than 4000 calls, and with no more than 4000 allowed it cannot
    // succeed (the estimate is still returned).
    g05cbc(5);
    McCall flat;
    flat.call(2, unit, 1, 0, lo, hi, 200000, 1e-2);
    EXPECT_EQ(flat.code, ZE_NOERROR);
    EXPECT_GT(flat.mincls, 4000);
    EXPECT_NEAR(flat.result, 1.0, 1e-14);
    EXPECT_EQ(flat.relerr, 0.0);
    for (Integer method : {0, 1}) {
        g05cbc(5);
        McCall small;
        small.call(2, unit, method, 0, lo, hi, 4000, 1e-2);
        EXPECT_EQ(small.code, ZE_QUAD_MAX_INTEGRAND_EVAL) << "method " << method;
        EXPECT_LE(small.mincls, 4000);
        EXPECT_NEAR(small.result, 1.0, 1e-14);
    }
}

double exp_noted(Integer n, const double x[]) {
    note(n, x);
    return exp_sum(n, x);
}

// The points of a whole call, from a given seed.
std::vector<std::vector<double>> points_of(Integer seed, Integer mincls, Integer maxcls, McCall &run) {
    const double lo[] = {0.0, 0.0}, hi[] = {1.0, 1.0};
    g05cbc(seed);
    g_keep_points = true;
    g_points.clear();
    run.mincls = mincls;
    run.call(2, exp_noted, 1, 0, lo, hi, maxcls, 1e-2);
    g_keep_points = false;
    return g_points;
}

// The least count raises a smaller minimum for the size of the first grid
// only when maxcls exceeds it. With maxcls = 4000 the first grid is that of
// the caller's minimum: from *mincls = 0 the smallest grid, whose first pass
// makes the dozen calls of a call limited to 12 (the same points from the
// same seed); the call then adapts within the whole budget instead of
// spending half of it on one pass of a grid it cannot follow up. With
// maxcls = 4001 a minimum of 0 builds the grid of 4000: the same call as
// *mincls = 4000, point for point.
TEST(MonteCarloQuadrature, FirstGridTakesTheLeastCountOnlyWhenTheBudgetExceedsIt) {
    for (Integer seed : {3, 11}) {
        SCOPED_TRACE(seed);
        McCall smallest, at_least_count;
        const auto first_pass = points_of(seed, 0, 12, smallest);
        ASSERT_EQ(first_pass.size(), 12u);
        const auto whole = points_of(seed, 0, 4000, at_least_count);
        ASSERT_GE(whole.size(), first_pass.size());
        for (std::size_t k = 0; k < first_pass.size(); ++k) EXPECT_EQ(whole[k], first_pass[k]) << "call " << k;
        // It cannot stop on accuracy, and ends when the calls left cannot
        // pay for the next pass of the grid it grew.
        EXPECT_EQ(at_least_count.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
        EXPECT_EQ(static_cast<std::size_t>(at_least_count.mincls), whole.size());
        EXPECT_LE(at_least_count.mincls, 4000);

        McCall raised, asked;
        const auto from_zero = points_of(seed, 0, 4001, raised);
        const auto from_4000 = points_of(seed, 4000, 4001, asked);
        EXPECT_EQ(from_zero, from_4000);
        EXPECT_EQ(raised.mincls, asked.mincls);
        EXPECT_TRUE(same(raised.result, asked.result));
        ASSERT_GE(from_zero.size(), first_pass.size());
        EXPECT_NE(std::vector<std::vector<double>>(from_zero.begin(), from_zero.begin() + 12), first_pass)
            << "the grid of 4000 is not the smallest";
    }
}

// Closed forms over many seeds: the actual error stays below three times
// the estimate in most runs, and every estimate meets the request.
TEST(MonteCarloQuadrature, ClosedFormsOverSeeds) {
    struct Case {
        const char *name;
        Fn f;
        Integer ndim, method, maxcls;
        double eps, exact;
    };
    const double e1 = std::exp(1.0) - 1.0, s1 = std::sin(1.0);
    const Case cases[] = {
        {"exp 3d", exp_sum, 3, 1, 40000, 2e-3, e1 * e1 * e1},
        {"cos 4d", cos_prod, 4, 1, 60000, 2e-3, s1 * s1 * s1 * s1},
        {"exp 1d", exp_sum, 1, 1, 20000, 1e-4, e1},
        {"cos 2d whole box", cos_prod, 2, 0, 20000, 1e-2, s1 * s1},
    };
    const double lo[] = {0, 0, 0, 0}, hi[] = {1, 1, 1, 1};
    for (const Case &c : cases) {
        int within = 0, runs = 0;
        for (Integer seed = 1; seed <= 20; ++seed, ++runs) {
            g05cbc(seed * 101);
            McCall run;
            run.call(c.ndim, c.f, c.method, 0, lo, hi, c.maxcls, c.eps);
            ASSERT_TRUE(run.code == ZE_NOERROR || run.code == ZE_QUAD_MAX_INTEGRAND_EVAL) << c.name;
            EXPECT_LE(run.relerr, 1.0);
            if (c.method == 1) {
                EXPECT_EQ(run.code, ZE_NOERROR) << c.name << " seed " << seed;
                EXPECT_LT(run.relerr, c.eps);
            }
            if (std::fabs(run.result - c.exact) <= 3.0 * run.relerr * std::fabs(c.exact)) ++within;
        }
        EXPECT_GE(within, runs - 3) << c.name;
    }
}

TEST(MonteCarloQuadrature, SameSeedSameRunAndNegativeMinimumCountsAsZero) {
    const double a[] = {-1.0, 0.0, 0.5}, b[] = {1.0, 2.0, 1.5};
    McCall first, again, negative;
    g05cbc(99);
    first.call(3, exp_sum, 1, 0, a, b, 5000, 1e-3);
    g05cbc(99);
    again.call(3, exp_sum, 1, 0, a, b, 5000, 1e-3);
    g05cbc(99);
    negative.mincls = -50;
    negative.call(3, exp_sum, 1, 0, a, b, 5000, 1e-3);
    for (const McCall *r : {&again, &negative}) {
        EXPECT_EQ(r->code, first.code);
        EXPECT_EQ(r->mincls, first.mincls);
        EXPECT_TRUE(same(r->result, first.result));
        EXPECT_TRUE(same(r->relerr, first.relerr));
    }
    const double exact = (std::exp(1.0) - std::exp(-1.0)) * (std::exp(2.0) - 1.0) *
                         (std::exp(1.5) - std::exp(0.5));
    EXPECT_LE(first.relerr, 1.0);  // the tolerance below finite
    EXPECT_NEAR(first.result, exact, 4.0 * first.relerr * exact);
}

TEST(MonteCarloQuadrature, EdgesOfTheBudgetAndAccuracy) {
    const double a[] = {0.0, 0.0}, b[] = {1.0, 1.0}, flat[] = {1.0, 0.0};
    {  // the smallest budget is accepted
        McCall run;
        run.call(2, exp_sum, 1, 0, a, b, 12, 0.5);
        EXPECT_TRUE(run.code == ZE_NOERROR || run.code == ZE_QUAD_MAX_INTEGRAND_EVAL);
        EXPECT_EQ(run.mincls, 12);
    }
    {  // eps = 0 runs to the budget with valid estimates
        McCall run;
        run.call(2, exp_sum, 1, 0, a, b, 3000, 0.0);
        EXPECT_EQ(run.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
        const double e1 = std::exp(1.0) - 1.0;
        EXPECT_NEAR(run.result, e1 * e1, 1e-2);
        EXPECT_GT(run.relerr, 0.0);
        EXPECT_LE(run.mincls, 3000 + 8);
    }
    {  // a box of zero volume succeeds at once
        McCall run;
        run.mincls = 5;
        run.call(2, exp_sum, 1, 0, a, flat, 100, 1e-3);
        EXPECT_EQ(run.code, ZE_NOERROR);
        EXPECT_EQ(run.result, 0.0);
        EXPECT_EQ(run.relerr, 0.0);
        EXPECT_EQ(run.mincls, 0);
    }
    {  // a zero integrand: the relative error stays at most 1
        McCall run;
        run.call(2, [](Integer, const double *) { return 0.0; }, 1, 0, a, b, 200, 1e-3);
        EXPECT_EQ(run.result, 0.0);
        EXPECT_LE(run.relerr, 1.0);
    }
    {  // success with no record at all
        double res, rel, *ws = nullptr;
        Integer minc = 0;
        d01gbc(2, exp_sum, 1, 0, a, b, &minc, 100000, 0.05, &res, &rel, &ws, nullptr);
        EXPECT_LT(rel, 0.05);
        std::free(ws);
    }
}

// A first grid for a large minimum: the pass size grows past 2^31 in the
// products that form it; the grid must still be the fine one asked for.
TEST(MonteCarloQuadrature, LargeMinimumBuildsAFineFirstGrid) {
    const double a[] = {0.0}, b[] = {1.0};
    g05cbc(5);
    McCall run;
    run.mincls = 400000;
    run.call(1, exp_sum, 1, 0, a, b, 1000000, 1e-12);
    EXPECT_TRUE(run.code == ZE_NOERROR || run.code == ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_GT(run.mincls, 400000);
    EXPECT_LE(run.mincls, 1000000);
    EXPECT_NEAR(run.result, std::exp(1.0) - 1.0, 1e-8);
}

TEST(MonteCarloQuadrature, ContinuationsCombineOrRestart) {
    const double a[] = {0.0, 0.0}, b[] = {1.0, 1.0};
    const double exact = (std::exp(1.0) - 1.0) * (std::exp(1.0) - 1.0);
    g05cbc(3);
    McCall run;
    run.call(2, exp_sum, 1, 0, a, b, 400, 1e-9);
    ASSERT_EQ(run.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    double *const ws = run.ws;
    const double rel0 = run.relerr;
    run.mincls = 0;
    run.call(2, exp_sum, 1, 2, a, b, 20000, 1e-9);
    EXPECT_EQ(run.ws, ws);  // the same block serves the whole computation
    EXPECT_EQ(run.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_LT(run.relerr, rel0);
    EXPECT_LE(run.relerr, 1.0);  // the tolerance below finite
    EXPECT_NEAR(run.result, exact, 4.0 * run.relerr * exact);
    // cont = 1 discards the passes: a garbage result going in does not matter.
    run.result = 1e300;
    run.mincls = 0;
    run.call(2, exp_sum, 1, 1, a, b, 2000, 1e-9);
    EXPECT_EQ(run.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_NEAR(run.result, exact, 1e-2);
    // A budget below the kept pass size starts afresh on the same block.
    run.mincls = 0;
    run.call(2, exp_sum, 1, 2, a, b, 12, 1e-9);
    EXPECT_EQ(run.mincls, 12);
    EXPECT_EQ(run.ws, ws);
}

TEST(MonteCarloQuadrature, ContinuationRefusesForeignWorkspaces) {
    const double a[] = {0.0, 0.0, 0.0}, b[] = {1.0, 1.0, 1.0};
    g05cbc(4);
    McCall two, whole;
    two.call(2, exp_sum, 1, 0, a, b, 100, 1e-3);
    whole.call(2, exp_sum, 0, 0, a, b, 100, 1e-3);
    ASSERT_NE(two.ws, nullptr);
    double *zeros = static_cast<double *>(std::calloc(200, sizeof(double)));
    struct Bad {
        const char *what;
        Integer ndim, method, cont;
        double *ws;
        Integer code;
    };
    const Bad bad[] = {
        {"null, cont 1", 2, 1, 1, nullptr, ZE_NULL_ARRAY},
        {"null, cont 2", 2, 1, 2, nullptr, ZE_NULL_ARRAY},
        {"never returned", 2, 1, 2, zeros, ZE_STRUCT_CORRUPT},
        {"other ndim", 3, 1, 2, two.ws, ZE_STRUCT_CORRUPT},
        {"other method", 2, 0, 1, two.ws, ZE_STRUCT_CORRUPT},
        {"other method", 2, 1, 2, whole.ws, ZE_STRUCT_CORRUPT},
    };
    for (const Bad &c : bad) {
        std::vector<double> before(c.ws ? c.ws : zeros, (c.ws ? c.ws : zeros) + 20);
        double result = 3.5, relerr = -1.0, *ws = c.ws;
        Integer mincls = 9;
        zor::test::Recorder rec;
        int calls = 0;
        static int *counter;
        counter = &calls;
        d01gbc(c.ndim, [](Integer, const double *) { ++*counter; return 1.0; }, c.method, c.cont, a, b,
               &mincls, 1000, 1e-3, &result, &relerr, &ws, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(ws, c.ws) << c.what;
        EXPECT_EQ(mincls, 9);
        EXPECT_EQ(result, 3.5);
        EXPECT_EQ(relerr, 1.0);
        EXPECT_EQ(std::memcmp(before.data(), c.ws ? c.ws : zeros, 20 * sizeof(double)), 0) << c.what;
    }
    std::free(zeros);
    // The messages name the workspace and the routine.
    zor::test::Recorder rec;
    double result = 0.0, relerr = 0.0, *ws = nullptr;
    Integer mincls = 0;
    d01gbc(2, exp_sum, 1, 2, a, b, &mincls, 1000, 1e-3, &result, &relerr, &ws, rec.fail());
    EXPECT_NE(std::string(rec.record().message).find("comm_arr"), std::string::npos);
}

TEST(MonteCarloQuadrature, ArgumentErrorsTouchNothing) {
    const double a[] = {0.0, 0.0}, b[] = {1.0, 1.0};
    struct Bad {
        Integer ndim, method, cont, mincls, maxcls;
        double eps;
        Integer code;
    };
    const Bad bad[] = {
        {0, 1, 0, 0, 100, 1e-3, ZE_INT_ARG_LT},      {2, 1, 0, 0, 100, -1e-3, ZE_REAL_ARG_LT},
        {2, 1, 0, 100, 100, 1e-3, ZE_2_INT_ARG_GE},  {2, 1, 0, 0, 11, 1e-3, ZE_2_INT_ARG_LT},
        {2, 2, 0, 0, 100, 1e-3, ZE_BAD_PARAM},       {2, 1, 3, 0, 100, 1e-3, ZE_BAD_PARAM},
        {2, 1, -1, 0, 100, 1e-3, ZE_BAD_PARAM},      {2, 1, 2, 100, 100, 1e-3, ZE_2_INT_ARG_GE},
    };
    double marker = 0.0;
    for (const Bad &c : bad) {
        double result = 3.5, relerr = -1.0, *ws = &marker;
        Integer mincls = c.mincls;
        zor::test::Recorder rec;
        d01gbc(c.ndim, exp_sum, c.method, c.cont, a, b, &mincls, c.maxcls, c.eps, &result, &relerr,
               &ws, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        EXPECT_EQ(ws, &marker);
        EXPECT_EQ(mincls, c.mincls);
        EXPECT_EQ(result, 3.5);
        EXPECT_EQ(relerr, 1.0);
        EXPECT_EQ(marker, 0.0);
    }
    // The edges of the accepted range.
    McCall ok;
    ok.mincls = 99;
    ok.call(2, exp_sum, 1, 0, a, b, 100, 1e-3);
    EXPECT_NE(ok.code, ZE_2_INT_ARG_GE);
    EXPECT_NE(ok.ws, nullptr);
}

TEST(MonteCarloQuadrature, AllocationFailureLeavesTheCallerUntouched) {
    const double a[] = {0.0, 0.0}, b[] = {1.0, 1.0};
    double result = 3.5, relerr = -1.0, *ws = nullptr;
    Integer mincls = 4;
    zor::test::Recorder rec;
    {
        zor::test::AllocationFailure fail_first(1);
        d01gbc(2, exp_sum, 1, 0, a, b, &mincls, 1000, 1e-3, &result, &relerr, &ws, rec.fail());
    }
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    EXPECT_EQ(ws, nullptr);
    EXPECT_EQ(mincls, 4);
    EXPECT_EQ(result, 3.5);
    EXPECT_EQ(relerr, 1.0);
}

TEST(CheckOrder, MonteCarloQuadrature) {
    using zor::test::BadArgs;
    const std::vector<zor::test::RecordChecks> family = {
        {"d01gbc", 6, [](BadArgs b, ZorError *f) {
             const double lo[] = {0.0, 0.0}, hi[] = {1.0, 1.0};
             double result = 0.0, relerr = 0.0, *ws = nullptr;
             Integer mincls = b[2] ? 50 : 0;
             d01gbc(b[0] ? 0 : 2, exp_sum, b[4] ? 5 : 1, b[5] ? 7 : 0, lo, hi, &mincls, b[3] ? 11 : 50,
                    b[1] ? -1.0 : 1e-3, &result, &relerr, &ws, f);
             std::free(ws);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace

// A workspace this routine returned, then damaged where a continuation
// reads it: each damage is refused before any call of f and before any
// write, where a NaN or huge count used to become an index past the block.
TEST(MonteCarloQuadrature, ContinuationRefusesDamagedCounts) {
    const double a[] = {0.0, 0.0}, b[] = {1.0, 1.0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Damage {
        const char *what;
        std::size_t from_end;  // 0: pos counts from the start, 1: from the end
        std::size_t pos;
        double value;
    };
    const Damage damages[] = {
        {"count 0 NaN", 0, 0, nan},       {"count 1 NaN", 0, 1, nan},
        {"count 0 Inf", 0, 0, inf},       {"count 1 1e300", 0, 1, 1e300},
        {"count 0 zero", 0, 0, 0.0},      {"count 0 fraction", 0, 0, 1.5},
        {"count 1 negative", 0, 1, -3.0}, {"count 0 past area", 0, 0, 1e6},
        {"weight NaN", 1, 1, nan},        {"weight Inf", 1, 1, inf},
        {"weight negative", 1, 1, -1.0},  {"minstrata NaN", 1, 2, nan},
        {"minstrata 1e300", 1, 2, 1e300}, {"first width NaN", 0, 14, nan},
    };
    for (const Damage &d : damages) {
        for (Integer cont : {1, 2}) {
            g05cbc(4);
            McCall run;
            run.call(2, exp_sum, 1, 0, a, b, 400, 1e-9);
            ASSERT_NE(run.ws, nullptr);
            const std::size_t len = static_cast<std::size_t>(run.ws[5]);  // stamp: n + 3
            double *slot = d.from_end ? run.ws + len - d.pos : run.ws + d.pos;
            *slot = d.value;
            std::vector<double> before(run.ws, run.ws + len);
            int calls = 0;
            static int *counter;
            counter = &calls;
            double result = 3.5, relerr = -1.0, *ws = run.ws;
            Integer mincls = 0;
            zor::test::Recorder rec;
            d01gbc(2, [](Integer, const double *) { ++*counter; return 1.0; }, 1, cont, a, b, &mincls,
                   400, 1e-9, &result, &relerr, &ws, rec.fail());
            EXPECT_EQ(rec.record().code, ZE_STRUCT_CORRUPT) << d.what << ", cont " << cont;
            EXPECT_EQ(calls, 0) << d.what;
            EXPECT_EQ(result, 3.5) << d.what;
            EXPECT_EQ(std::memcmp(before.data(), run.ws, len * sizeof(double)), 0) << d.what;
        }
    }
}
