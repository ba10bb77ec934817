// The Cauchy principal value integrator d01aqc (core d01aqv, rule d01aqy)
// and the end-point weight integrator d01apc (core d01apv, rule d01apx):
// closed forms and mpmath values, QUADPACK's counts through scipy, the
// returned lists, the codes and texts, and the allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "quad_fixtures.h"
#include "support/capture.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

using quad_test::check_list;
using quad_test::Integrand;
using quad_test::Outcome;

namespace {

// The integrands of tests/data/quadrature_weighted.py, by name.
struct Named {
    const char *name;
    Integrand f;
};
const Named kFunctions[] = {
    {"exp", [](double x) { return std::exp(x); }},
    {"rational", [](double x) { return 1.0 / (5.0 * x * x * x + 6.0); }},
    {"cos", [](double x) { return std::cos(x); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"one", [](double) { return 1.0; }},
    {"lorentz", [](double x) { return 1.0 / (1.0 + 16.0 * x * x); }},
    {"sin10", [](double x) { return std::sin(10.0 * x); }},
};
Integrand function(const char *name) {
    for (const Named &n : kFunctions)
        if (std::strcmp(n.name, name) == 0) return n.f;
    ADD_FAILURE() << name;
    return nullptr;
}

struct CauchyRow {
    const char *name;
    double a, b, c, epsrel, exact, result, abserr;
    Integer neval, last, ier;
};
const CauchyRow kCauchy[] = {
#define QUAD_CAUCHY
#include "../data/quadrature_weighted.inc"
#undef QUAD_CAUCHY
};

struct AlgRow {
    const char *name;
    double a, b, alfa, beta;
    Integer wt_func;
    double epsrel, exact, result, abserr;
    Integer neval, last, ier;
};
const AlgRow kAlg[] = {
#define QUAD_ALG
#include "../data/quadrature_weighted.inc"
#undef QUAD_ALG
};

void run_aq(Outcome &out, Integrand f, double a, double b, double c, double epsabs, double epsrel,
            Integer limit) {
    zor::test::Recorder rec;
    d01aqc(f, a, b, c, epsabs, epsrel, limit, &out.result, &out.abserr, &out.qp, rec.fail());
    out.code = rec.record().code;
    out.message = rec.record().message;
    out.calls = rec.calls();
}

void run_ap(Outcome &out, Integrand f, double a, double b, double alfa, double beta, Integer wt,
            double epsabs, double epsrel, Integer limit) {
    zor::test::Recorder rec;
    d01apc(f, a, b, alfa, beta, wt, epsabs, epsrel, limit, &out.result, &out.abserr, &out.qp,
           rec.fail());
    out.code = rec.record().code;
    out.message = rec.record().message;
    out.calls = rec.calls();
}

// Error estimates agree with QUADPACK's except where the round-off floor
// 50 eps |integral| of the 15-point rule decides: our eps (x02ajc) is about
// half QUADPACK's.
void expect_same_estimate(double ours, double quadpack) {
    EXPECT_LE(ours, quadpack * (1.0 + 1e-6));
    EXPECT_GE(ours, 0.49 * quadpack);
}

long g_calls = 0;
double counted_one(double) {
    ++g_calls;
    return 1.0;
}

}  // namespace

TEST(D01aqc, AgainstReferencesAndQuadpackCounts) {
    // Every case: the true error within abserr, the list consistent with
    // result and abserr, and QUADPACK's counts and result (through scipy).
    for (const CauchyRow &row : kCauchy) {
        SCOPED_TRACE(std::string(row.name) + " epsrel " + std::to_string(row.epsrel));
        Outcome out;
        run_aq(out, function(row.name), row.a, row.b, row.c, 0.0, row.epsrel, 200);
        ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
        EXPECT_LE(std::fabs(out.result - row.exact), out.abserr);
        EXPECT_LE(out.abserr, std::fmax(row.epsrel * std::fabs(out.result), 0.0));
        EXPECT_EQ(out.qp.fun_count, row.neval);
        EXPECT_EQ(out.qp.num_subint, row.last);
        EXPECT_NEAR(out.result, row.result, 4e-15 * std::fabs(row.result));
        expect_same_estimate(out.abserr, row.abserr);
        double sr, se;
        check_list(out.qp, row.a, row.b, 200, &sr, &se);
        EXPECT_NEAR(sr, out.result, 1e-14 * std::fabs(out.result));
        if (out.qp.num_subint > 1) {
            EXPECT_NEAR(se, out.abserr, 1e-3 * out.abserr);  // errsum is a running sum
            // c never ends a sub-interval.
            for (Integer i = 0; i < out.qp.num_subint; ++i) {
                EXPECT_NE(out.qp.sub_int_beg_pts[i], row.c);
                EXPECT_NE(out.qp.sub_int_end_pts[i], row.c);
            }
        }
    }
}

TEST(D01aqc, ClosedFormsReversalAndFarPoint) {
    // PV of 1/(x - 0.5) over [-1, 1] is -log 3; the first rule is exact.
    Outcome out;
    g_calls = 0;
    run_aq(out, counted_one, -1.0, 1.0, 0.5, 0.0, 1e-10, 10);
    ASSERT_EQ(out.code, ZE_NOERROR);
    EXPECT_NEAR(out.result, -std::log(3.0), 4e-16);
    EXPECT_LE(out.abserr, 1e-15);
    EXPECT_EQ(out.qp.num_subint, 1);
    EXPECT_EQ(out.qp.fun_count, 25);
    EXPECT_EQ(g_calls, 25);
    EXPECT_EQ(out.qp.sub_int_beg_pts[0], -1.0);
    EXPECT_EQ(out.qp.sub_int_end_pts[0], 1.0);

    // PV of 1/(x (5x^3 + 6)) over [-1, 5] = ln(125/631)/18, forwards and
    // backwards: the sign of the result flips, nothing else changes. The
    // single-entry list of a reversed call is [a, b] as passed when the
    // first rule is enough.
    const double pv = std::log(125.0 / 631.0) / 18.0;
    Outcome fwd, rev;
    run_aq(fwd, function("rational"), -1.0, 5.0, 0.0, 0.0, 1e-9, 100);
    run_aq(rev, function("rational"), 5.0, -1.0, 0.0, 0.0, 1e-9, 100);
    ASSERT_EQ(fwd.code, ZE_NOERROR);
    ASSERT_EQ(rev.code, ZE_NOERROR);
    EXPECT_TRUE(std::isfinite(fwd.abserr));
    EXPECT_NEAR(fwd.result, pv, fwd.abserr);
    EXPECT_EQ(rev.result, -fwd.result);
    EXPECT_EQ(rev.abserr, fwd.abserr);
    EXPECT_EQ(rev.qp.fun_count, fwd.qp.fun_count);
    Outcome one_rev;
    run_aq(one_rev, counted_one, 1.0, -1.0, 0.5, 0.0, 1e-10, 10);
    EXPECT_NEAR(one_rev.result, std::log(3.0), 4e-16);
    EXPECT_EQ(one_rev.qp.sub_int_beg_pts[0], 1.0);
    EXPECT_EQ(one_rev.qp.sub_int_end_pts[0], -1.0);
    EXPECT_NEAR(one_rev.qp.sub_int_result[0], -std::log(3.0), 4e-16);

    // c far outside: the 15-point rule only.
    Outcome far;
    run_aq(far, [](double x) { return std::exp(3.0 * x); }, 0.0, 2.0, -0.5, 0.0, 1e-12, 100);
    ASSERT_EQ(far.code, ZE_NOERROR);
    EXPECT_EQ(far.qp.fun_count % 15, 0);
}

TEST(D01aqc, EmptyRangeAndLimitOne) {
    // a = b: result 0, but the first test wants abserr strictly below
    // min(0.01 |result|, errbnd).
    Outcome out;
    run_aq(out, counted_one, 2.0, 2.0, 0.0, 1e-6, 1e-6, 1);
    EXPECT_EQ(out.code, ZE_QUAD_MAX_SUBDIV);
    EXPECT_EQ(out.result, 0.0);
    EXPECT_EQ(out.qp.num_subint, 1);
    EXPECT_EQ(out.message,
              "ZE_QUAD_MAX_SUBDIV:\n  The maximum number of subdivisions allowed, max_num_subint = 1, has "
              "been\n  reached without achieving the requested accuracy.");
    // A hard case at a small limit: the sums still describe the list.
    Outcome lim;
    run_aq(lim, function("sqrt"), 0.0, 1.0, 0.3, 0.0, 1e-12, 5);
    EXPECT_EQ(lim.code, ZE_QUAD_MAX_SUBDIV);
    double sr, se;
    check_list(lim.qp, 0.0, 1.0, 5, &sr, &se);
    EXPECT_EQ(lim.qp.num_subint, 5);
    EXPECT_NEAR(sr, lim.result, 1e-14);
    EXPECT_NEAR(se, lim.abserr, 1e-14);
}

TEST(D01aqc, NonFiniteValuesEndAtTheLimit) {
    // A NaN error sum meets neither exit test: the loop must still stop at
    // the limit and report it. Both a NaN point c (which passes the checks
    // c = a and c = b) and an integrand that returns NaN or Inf.
    const struct {
        const char *label;
        Integrand f;
        double c;
    } cases[] = {
        {"nan c", counted_one, std::numeric_limits<double>::quiet_NaN()},
        {"nan f", [](double x) { return x > 0.7 ? std::numeric_limits<double>::quiet_NaN() : 1.0; }, 0.2},
        {"inf f", [](double x) { return x < 0.1 ? std::numeric_limits<double>::infinity() : x; }, 0.5},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.label);
        Outcome out;
        run_aq(out, tc.f, 0.0, 1.0, tc.c, 0.0, 1e-8, 8);
        EXPECT_EQ(out.code, ZE_QUAD_MAX_SUBDIV);
        EXPECT_EQ(out.qp.num_subint, 8);
        EXPECT_LE(out.qp.fun_count, 25 * 15);
    }
}

TEST(D01aqc, ArgumentErrors) {
    const struct {
        double c;
        Integer limit;
        Integer code;
        const char *text;
    } cases[] = {
        {0.5, 0, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, max_num_subint must not be less than 1: max_num_subint = 0."},
        {-1.0, 5, ZE_2_REAL_ARG_EQ,
         "ZE_2_REAL_ARG_EQ:\n  On entry c = -1 while a = -1.\n  These parameters must satisfy c != a"},
        {2.5, 5, ZE_2_REAL_ARG_EQ,
         "ZE_2_REAL_ARG_EQ:\n  On entry c = 2.5 while b = 2.5.\n  These parameters must satisfy c != b"},
        // The limit is checked first.
        {-1.0, -3, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, max_num_subint must not be less than 1: max_num_subint = -3."},
    };
    for (const auto &tc : cases) {
        zor::test::Recorder rec;
        g_calls = 0;
        double result = 7.0, abserr = 7.0;
        Zor_QuadProgress qp{-1, -1, nullptr, nullptr, nullptr, nullptr};
        d01aqc(counted_one, -1.0, 2.5, tc.c, 0.0, 1e-6, tc.limit, &result, &abserr, &qp, rec.fail());
        EXPECT_EQ(rec.record().code, tc.code);
        EXPECT_EQ(std::string(rec.record().message), tc.text);
        EXPECT_EQ(result, 7.0);
        EXPECT_EQ(abserr, 7.0);
        EXPECT_EQ(qp.num_subint, -1);
        EXPECT_EQ(qp.sub_int_beg_pts, nullptr);
        EXPECT_EQ(g_calls, 0);
    }
}

TEST(D01aqv, PointAtAnEndIsRefused) {
    double al[4], bl[4], el[4], rl[4];
    Integer order[4];
    double result = 5.0, abserr = 5.0;
    Integer eval_total = 9, num = 9, status = -1, count = 0;
    char message[512] = "";
    g_calls = 0;
    d01aqv(counted_one, 0.0, 1.0, 1.0, 0.0, 1e-6, al, bl, el, rl, 4, order, &result, &abserr,
           &eval_total, &num, &status, &count, message);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(eval_total, 0);
    EXPECT_EQ(result, 0.0);
    EXPECT_EQ(g_calls, 0);
}

TEST(D01aqy, RuleChoiceAndTally) {
    double r, e;
    Integer tally = 2, eval = 0, count = 0;
    // c just inside the 5 % band: Clenshaw-Curtis, the tally unchanged.
    d01aqy(counted_one, 0.0, 1.0, 1.04, &r, &e, &tally, &eval, &count);
    EXPECT_EQ(eval, 25);
    EXPECT_EQ(tally, 2);
    EXPECT_NEAR(r, std::log(0.04 / 1.04), 1e-15);
    // Far: the 15-point rule; with an informative estimate the tally drops.
    d01aqy([](double x) { return std::exp(x); }, 0.0, 1.0, 1.06, &r, &e, &tally, &eval, &count);
    EXPECT_EQ(eval, 15);
    EXPECT_EQ(tally, 1);
    EXPECT_EQ(count, 40);
}

TEST(D01apc, AgainstReferencesAndQuadpackCounts) {
    for (const AlgRow &row : kAlg) {
        SCOPED_TRACE(std::string(row.name) + " wt_func " + std::to_string(row.wt_func) +
                     " epsrel " + std::to_string(row.epsrel));
        Outcome out;
        run_ap(out, function(row.name), row.a, row.b, row.alfa, row.beta, row.wt_func, 0.0,
               row.epsrel, 200);
        ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
        EXPECT_TRUE(std::isfinite(out.abserr));  // a tolerance below
        EXPECT_LE(std::fabs(out.result - row.exact), out.abserr);
        double sr, se;
        check_list(out.qp, row.a, row.b, 200, &sr, &se);
        EXPECT_NEAR(sr, out.result, 1e-14 * std::fabs(out.result));
        EXPECT_NEAR(se, out.abserr, 1e-3 * out.abserr);  // errsum is a running sum
        if (row.wt_func == 1) {
            // With log(x - a) alone QUADPACK's values stray from mpmath's by
            // up to 3e-11 (and its estimates grow with them, so it may
            // bisect once more); ours stay closer.
            EXPECT_LE(std::fabs(out.result - row.exact), 1e-14 * std::fabs(row.exact));
            EXPECT_GE(std::fabs(row.result - row.exact), std::fabs(out.result - row.exact));
            continue;
        }
        EXPECT_EQ(out.qp.fun_count, row.neval);
        EXPECT_EQ(out.qp.num_subint, row.last);
        EXPECT_NEAR(out.result, row.result, 4e-15 * std::fabs(row.result));
        expect_same_estimate(out.abserr, row.abserr);
    }
}

TEST(D01apc, BetaFunctionsLogMomentsAndRuleChoice) {
    // Integrals of x^alfa (1 - x)^beta and x^alfa log x against closed
    // forms, with the number of calls telling which rule served each end.
    const struct {
        double alfa, beta;
        Integer wt;
        double exact;
        Integer calls;  // -1: not checked
    } cases[] = {
        {0.0, 0.0, 0, 1.0, 30},            // both halves by the 15-point rule
        {-0.5, 0.0, 0, 2.0, 40},           // the left end by Clenshaw-Curtis
        {0.0, -0.5, 0, 2.0, 40},
        {-0.5, -0.5, 0, std::numbers::pi, 50},
        {0.0, 0.0, 1, -1.0, 40},           // a logarithm alone makes an end singular
        {0.0, 0.0, 2, -1.0, 40},
        {1.5, 0.0, 1, -1.0 / 6.25, -1},    // -1/(1 + alfa)^2
        {-0.3, 0.0, 1, -1.0 / 0.49, -1},
        {2.0, 3.0, 0, std::tgamma(3.0) * std::tgamma(4.0) / std::tgamma(7.0), -1},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(std::to_string(tc.alfa) + " " + std::to_string(tc.beta) + " " + std::to_string(tc.wt));
        Outcome out;
        g_calls = 0;
        run_ap(out, counted_one, 0.0, 1.0, tc.alfa, tc.beta, tc.wt, 0.0, 1e-10, 50);
        ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
        EXPECT_NEAR(out.result, tc.exact, 1e-14 * std::fabs(tc.exact));
        EXPECT_LE(std::fabs(out.result - tc.exact), out.abserr + 4e-16 * std::fabs(tc.exact));
        EXPECT_EQ(out.qp.fun_count, g_calls);
        if (tc.calls >= 0) {
            EXPECT_EQ(out.qp.fun_count, tc.calls);
            EXPECT_EQ(out.qp.num_subint, 2);
        }
    }
}

TEST(D01apc, LimitTwoAndNegativeTolerances) {
    Outcome out;
    run_ap(out, function("sin10"), 0.0, 1.0, 1.5, -0.9, 0, 0.0, 1e-10, 2);
    EXPECT_EQ(out.code, ZE_QUAD_MAX_SUBDIV);
    EXPECT_EQ(out.qp.num_subint, 2);
    double sr, se;
    check_list(out.qp, 0.0, 1.0, 2, &sr, &se);
    EXPECT_EQ(sr, out.result);
    EXPECT_EQ(se, out.abserr);
    // Negative tolerances act as their absolute values.
    Outcome pos, neg;
    run_ap(pos, function("exp"), 0.0, 2.0, -0.5, 0.3, 3, 0.0, 1e-9, 50);
    run_ap(neg, function("exp"), 0.0, 2.0, -0.5, 0.3, 3, -0.0, -1e-9, 50);
    EXPECT_EQ(neg.code, ZE_NOERROR);
    EXPECT_EQ(neg.result, pos.result);
    EXPECT_EQ(neg.qp.fun_count, pos.qp.fun_count);
}

TEST(D01apc, ArgumentErrorsInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double a, b, alfa, beta;
        Integer wt, limit, code;
        const char *text;
    } cases[] = {
        {0, 1, -2, -2, 9, 1, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, max_num_subint must not be less than 2: max_num_subint = 1."},
        {0, 1, -1.0, -2, 9, 2, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, alfa must not be less than or equal to -1.0: alfa = -1."},
        {0, 1, nan, 0, 0, 2, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, alfa must not be less than or equal to -1.0: alfa = nan."},
        {1, 0, 0, -1.5, 9, 2, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, beta must not be less than or equal to -1.0: beta = -1.5."},
        // NaN fails the beta and b checks too (the core would refuse it
        // without a report).
        {0, 1, 0, nan, 0, 2, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, beta must not be less than or equal to -1.0: beta = nan."},
        {1, 1, 0, 0, 9, 2, ZE_2_REAL_ARG_LE,
         "ZE_2_REAL_ARG_LE:\n  On entry b = 1 while a = 1.\n  These parameters must satisfy b > a"},
        {0, nan, 0, 0, 0, 2, ZE_2_REAL_ARG_LE,
         "ZE_2_REAL_ARG_LE:\n  On entry b = nan while a = 0.\n  These parameters must satisfy b > a"},
        {0, 1, 0, 0, 4, 2, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter wt_func had an illegal value."},
        {0, 1, 0, 0, -1, 2, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter wt_func had an illegal value."},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.text);
        zor::test::Recorder rec;
        g_calls = 0;
        double result = 7.0, abserr = 7.0;
        Zor_QuadProgress qp{-1, -1, nullptr, nullptr, nullptr, nullptr};
        d01apc(counted_one, tc.a, tc.b, tc.alfa, tc.beta, tc.wt, 0.0, 1e-6, tc.limit, &result, &abserr,
               &qp, rec.fail());
        EXPECT_EQ(rec.record().code, tc.code);
        EXPECT_EQ(std::string(rec.record().message), tc.text);
        EXPECT_EQ(result, 7.0);
        EXPECT_EQ(qp.num_subint, -1);
        EXPECT_EQ(qp.sub_int_beg_pts, nullptr);
        EXPECT_EQ(g_calls, 0);
    }
}

TEST(D01apv, InvalidInputReturnsStatusFourWithoutCalls) {
    const struct {
        double a, b, alfa, beta;
        Integer kind, limit;
    } cases[] = {{1, 0, 0, 0, 1, 5}, {0, 1, -1, 0, 1, 5}, {0, 1, 0, -1, 1, 5},
                 {0, 1, 0, 0, 5, 5}, {0, 1, 0, 0, 1, 1}};
    for (const auto &tc : cases) {
        double al[5], bl[5], el[5], rl[5];
        Integer order[5] = {9, 9, 9, 9, 9};
        double result = 5.0, abserr = 5.0;
        Integer eval_total = 9, status = -1, count = 0;
        char message[512] = "";
        g_calls = 0;
        d01apv(counted_one, tc.a, tc.b, tc.alfa, tc.beta, 0.0, 1e-6, al, bl, el, rl, tc.limit, order,
               tc.kind, &result, &abserr, &eval_total, &status, &count, message);
        EXPECT_EQ(status, 4);
        EXPECT_EQ(order[0], 0);
        EXPECT_EQ(eval_total, 0);
        EXPECT_EQ(result, 0.0);
        EXPECT_EQ(abserr, 0.0);
        EXPECT_EQ(g_calls, 0);
    }
}

TEST(D01apx, EndRulesTakeTheSingularFactorExactly) {
    // f = 1 on [0, 1] with (x - 0)^-0.5 (1 - x)^-0.5: the left half is the
    // left-end rule (tested first), the right half the right-end rule.
    double ml[25], mr[25], mll[25], mrl[25];
    d01apw(-0.5, -0.5, ml, mr, mll, mrl, 1);
    double r1, e1, r2, e2, md = -3.0;
    Integer nev = 0, count = 0;
    d01apx(counted_one, 0.0, 1.0, 0.0, 0.5, -0.5, -0.5, ml, mr, mll, mrl, &r1, &e1, &md, 1, &nev, &count);
    EXPECT_EQ(nev, 25);
    EXPECT_EQ(md, -3.0);  // written by the 15-point rule only
    d01apx(counted_one, 0.0, 1.0, 0.5, 1.0, -0.5, -0.5, ml, mr, mll, mrl, &r2, &e2, &md, 1, &nev, &count);
    EXPECT_EQ(nev, 25);
    EXPECT_NEAR(r1, std::numbers::pi / 2.0, 1e-14);
    EXPECT_NEAR(r2, std::numbers::pi / 2.0, 1e-14);
    // A sub-interval touching both ends goes by the left-end rule.
    double r;
    d01apx(counted_one, 0.0, 1.0, 0.0, 1.0, -0.5, 0.0, ml, mr, mll, mrl, &r, &e1, &md, 1, &nev, &count);
    EXPECT_EQ(nev, 25);
    // Interior: the 15-point rule, which writes the mean deviation.
    d01apx(counted_one, 0.0, 1.0, 0.25, 0.5, -0.5, -0.5, ml, mr, mll, mrl, &r, &e1, &md, 1, &nev, &count);
    EXPECT_EQ(nev, 15);
    EXPECT_NE(md, -3.0);
    EXPECT_EQ(count, 90);
}

TEST(WeightedDrivers, AllocationFailures) {
    // Six allocations each: four arrays and the ordering vector before the
    // core, the rank vector of the final sort after it.
    for (int which = 0; which < 2; ++which) {
        for (long k = 1; k <= 7; ++k) {
            SCOPED_TRACE(std::to_string(which) + " " + std::to_string(k));
            Outcome out;
            {
                zor::test::Recorder rec;
                zor::test::AllocationFailure fail_kth(k);
                if (which == 0)
                    d01aqc(function("sqrt"), 0.0, 1.0, 0.3, 0.0, 1e-8, 50, &out.result, &out.abserr,
                           &out.qp, rec.fail());
                else
                    d01apc(function("sin10"), 0.0, 1.0, 1.5, -0.9, 0, 0.0, 1e-10, 50, &out.result,
                           &out.abserr, &out.qp, rec.fail());
                out.code = rec.record().code;
            }
            if (k == 7) {
                EXPECT_EQ(out.code, ZE_NOERROR);
                continue;
            }
            EXPECT_EQ(out.code, ZE_ALLOC_FAIL);
            EXPECT_EQ(out.qp.sub_int_beg_pts, nullptr);
            EXPECT_EQ(out.qp.sub_int_end_pts, nullptr);
            EXPECT_EQ(out.qp.sub_int_result, nullptr);
            EXPECT_EQ(out.qp.sub_int_error, nullptr);
            if (k < 6) {
                EXPECT_EQ(out.qp.num_subint, -1);
                EXPECT_EQ(out.result, -123.0);
            } else {
                EXPECT_GT(out.qp.num_subint, 1);
                EXPECT_GT(out.qp.fun_count, 0);
                EXPECT_NE(out.result, -123.0);
            }
        }
    }
}
