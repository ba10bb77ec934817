// The oscillatory integrators: the rule with Chebyshev moments (d01anw),
// the finite-range integrator d01anc (core d01anv) and the Fourier integral
// d01asc (core d01asv): closed forms, mpmath values, QUADPACK's counts and
// cycle lists through scipy, codes, texts and allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "quad_fixtures.h"
#include "support/capture.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

using quad_test::check_list;
using quad_test::Integrand;
using quad_test::Outcome;

namespace {

const double kPi = std::numbers::pi;

struct Named {
    const char *name;
    Integrand f;
};
const Named kFunctions[] = {
    {"exp", [](double x) { return std::exp(x); }},
    {"log", [](double x) { return x > 0.0 ? std::log(x) : 0.0; }},
    {"lorentz", [](double x) { return 1.0 / (1.0 + x * x); }},
    {"inv_sqrt", [](double x) { return x > 0.0 ? 1.0 / std::sqrt(x) : 0.0; }},
    {"exp_neg", [](double x) { return std::exp(-x); }},
    {"exp_neg_sq", [](double x) { return std::exp(-x * x); }},
};
Integrand function(const char *name) {
    for (const Named &n : kFunctions)
        if (std::strcmp(n.name, name) == 0) return n.f;
    ADD_FAILURE() << name;
    return nullptr;
}

struct FiniteRow {
    const char *name;
    double a, b, omega;
    Integer wt_func;
    double epsrel, exact, result, abserr;
    Integer neval, last, ier;
};
const FiniteRow kFinite[] = {
#define QUAD_FINITE
#include "../data/quadrature_oscillatory.inc"
#undef QUAD_FINITE
};

struct FourierRow {
    const char *name;
    double a, omega;
    Integer wt_func;
    double epsabs, exact, result, abserr;
    Integer neval, cycles, ier;
    double cycle_result[50], cycle_error[50];
    Integer cycle_flag[50];
};
const FourierRow kFourier[] = {
#define QUAD_FOURIER
#include "../data/quadrature_oscillatory.inc"
#undef QUAD_FOURIER
};

struct MomentRow {
    double p;
    double m[25];
};
const MomentRow kMoments[] = {
#define QUAD_TRIG_MOMENTS
#include "../data/quadrature_oscillatory.inc"
#undef QUAD_TRIG_MOMENTS
};

long g_calls = 0;
double counted_one(double) {
    ++g_calls;
    return 1.0;
}
double counted_exp(double x) {
    ++g_calls;
    return std::exp(x);
}

struct RuleOut {
    double result = 0, abserr = 0, abs_integral = 0, dev = 0;
    Integer nev = 0, count = 0;
};
RuleOut rule(Integrand f, double a, double b, double omega, Integer kind, Integer level,
             Integer max_levels, Integer reuse, Integer *levels_done, double *moments) {
    RuleOut o;
    d01anw(f, a, b, omega, kind, level, max_levels, reuse, &o.result, &o.abserr, &o.nev,
           &o.abs_integral, &o.dev, levels_done, moments, &o.count);
    return o;
}

void run_an(Outcome &out, Integrand f, double a, double b, double omega, Integer wt, double epsabs,
            double epsrel, Integer limit) {
    zor::test::Recorder rec;
    d01anc(f, a, b, omega, wt, epsabs, epsrel, limit, &out.result, &out.abserr, &out.qp, rec.fail());
    out.code = rec.record().code;
    out.message = rec.record().message;
    out.calls = rec.calls();
}

// The outputs of one d01asc call; the arrays are freed with the object.
struct FourierOutcome {
    double result = -123.0, abserr = -123.0;
    Zor_QuadSubProgress qp{-1, -1, -1, nullptr, nullptr, nullptr};
    Integer code = -1;
    std::string message;
    std::vector<zor::test::HandlerCall> calls;
    FourierOutcome() = default;
    FourierOutcome(const FourierOutcome &) = delete;
    FourierOutcome &operator=(const FourierOutcome &) = delete;
    ~FourierOutcome() {
        std::free(qp.interval_error);
        std::free(qp.interval_result);
        std::free(qp.interval_flag);
    }
};
void run_as(FourierOutcome &out, Integrand f, double a, double omega, Integer wt, Integer maxint,
            Integer maxsub, double epsabs) {
    zor::test::Recorder rec;
    d01asc(f, a, omega, wt, maxint, maxsub, epsabs, &out.result, &out.abserr, &out.qp, rec.fail());
    out.code = rec.record().code;
    out.message = rec.record().message;
    out.calls = rec.calls();
}

}  // namespace

TEST(D01anw, MomentsInBothBranches) {
    // The moments land in row 1 of the store; mpmath's integrals of
    // T_i cos(pt) and T_i sin(pt) for p on both sides of 24.
    for (const MomentRow &row : kMoments) {
        SCOPED_TRACE(row.p);
        double store[25];
        Integer done = 0;
        rule(counted_one, -1.0, 1.0, row.p, 1, 0, 1, 0, &done, store);
        double scale = 0.0;
        for (double v : row.m) scale = std::fmax(scale, std::fabs(v));
        for (int i = 0; i < 25; ++i) EXPECT_NEAR(store[i], row.m[i], 3e-14 * scale) << i;
        const double s = std::sin(row.p), c = std::cos(row.p);
        EXPECT_NEAR(store[0], 2.0 * s / row.p, 1e-15);
        EXPECT_NEAR(store[1], 2.0 * (s - row.p * c) / (row.p * row.p), 1e-15);
    }
}

TEST(D01anw, RuleChoiceClosedFormsAndStore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> store(3 * 25, nan);
    Integer done = 0;
    // |p| = 2 exactly: the 15-point rule; the store is not touched.
    RuleOut o = rule(counted_one, 0.0, 1.0, 4.0, 1, 0, 3, 0, &done, store.data());
    EXPECT_EQ(o.nev, 15);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(std::isnan(store[0]));
    EXPECT_NEAR(o.result, std::sin(4.0) / 4.0, 1e-15);
    // Just above: the 25-point rule with moments in row 1.
    o = rule(counted_one, 0.0, 1.0, std::nextafter(4.0, 5.0), 1, 0, 3, 0, &done, store.data());
    EXPECT_EQ(o.nev, 25);
    EXPECT_EQ(o.count, 25);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(std::isnan(store[0]));
    EXPECT_EQ(o.dev, 1.0 / x02amc());

    // f = 1 on [-1, 1], omega 10: 2 sin(10)/10 and 0.
    done = 0;
    o = rule(counted_one, -1.0, 1.0, 10.0, 1, 0, 3, 0, &done, store.data());
    EXPECT_NEAR(o.result, 2.0 * std::sin(10.0) / 10.0, 1e-15);
    EXPECT_LE(o.abserr, 1e-14);
    o = rule(counted_one, -1.0, 1.0, 10.0, 2, 0, 3, 0, &done, store.data());
    EXPECT_NEAR(o.result, 0.0, 1e-16);
    // e^x on [0, 1], omega 10 (p = 5).
    const double e = std::numbers::e;
    done = 0;
    o = rule(counted_exp, 0.0, 1.0, 10.0, 1, 0, 3, 0, &done, store.data());
    EXPECT_NEAR(o.result, (e * (std::cos(10.0) + 10.0 * std::sin(10.0)) - 1.0) / 101.0, 2e-15);
    EXPECT_LE(std::fabs(o.result - (e * (std::cos(10.0) + 10.0 * std::sin(10.0)) - 1.0) / 101.0),
              o.abserr);
    o = rule(counted_exp, 0.0, 1.0, 10.0, 2, 0, 3, 0, &done, store.data());
    EXPECT_NEAR(o.result, (e * (std::sin(10.0) - 10.0 * std::cos(10.0)) + 10.0) / 101.0, 2e-15);
}

TEST(D01anw, LevelsRowsAndReuse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // max_levels 1: every level shares row 1. A first half computes it, a
    // second half (reuse 1) takes it as it stands: poisoning the row in
    // between shows that nothing is recomputed.
    double row[25];
    Integer done = 0;
    RuleOut first = rule(counted_exp, 0.0, 1.0, 30.0, 1, 3, 1, 0, &done, row);
    EXPECT_EQ(done, 0);
    const double saved0 = row[0];
    for (double &v : row) v = nan;
    RuleOut second = rule(counted_exp, 1.0, 2.0, 30.0, 1, 3, 1, 1, &done, row);
    EXPECT_EQ(second.count, 25);
    EXPECT_TRUE(std::isnan(second.result));
    EXPECT_EQ(done, 0);
    RuleOut third = rule(counted_exp, 1.0, 2.0, 30.0, 1, 3, 1, 0, &done, row);
    EXPECT_EQ(row[0], saved0);
    EXPECT_FALSE(std::isnan(third.result));
    EXPECT_FALSE(std::isnan(first.result));

    // Rows of their own: level 0 fills row 1, level 1 row 2; a level below
    // levels_done reads its row and computes nothing.
    std::vector<double> store(4 * 25, 0.0);
    done = 0;
    rule(counted_exp, 0.0, 2.0, 30.0, 1, 0, 4, 0, &done, store.data());
    rule(counted_exp, 0.0, 1.0, 30.0, 1, 1, 4, 0, &done, store.data());
    EXPECT_EQ(done, 2);
    EXPECT_NEAR(store[0], 2.0 * std::sin(30.0) / 30.0, 1e-15);
    EXPECT_NEAR(store[25], 2.0 * std::sin(15.0) / 15.0, 1e-15);
    store[25] = nan;
    RuleOut again = rule(counted_exp, 1.0, 2.0, 30.0, 1, 1, 4, 0, &done, store.data());
    EXPECT_TRUE(std::isnan(again.result));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(d01any(0.5, 2.0, 0, 0, 0, 1), std::cos(1.0));
    EXPECT_EQ(d01any(0.5, 2.0, 0, 0, 0, 2), std::sin(1.0));
    EXPECT_EQ(d01any(0.5, 2.0, 0, 0, 0, 3), 0.0);
}

TEST(D01anc, AgainstReferencesAndQuadpackCounts) {
    // The rule's error estimate sums the moduli of the coefficient
    // differences times the moments, never less than QUADPACK's modulus of
    // the sum: so never fewer calls than scipy's, and results within both
    // estimates of each other.
    for (const FiniteRow &row : kFinite) {
        SCOPED_TRACE(std::string(row.name) + " omega " + std::to_string(row.omega) + " wt " +
                     std::to_string(row.wt_func) + " epsrel " + std::to_string(row.epsrel));
        Outcome out;
        run_an(out, function(row.name), row.a, row.b, row.omega, row.wt_func, 0.0, row.epsrel, 200);
        ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
        const double rounding = 4.0 * x02ajc() * std::fabs(row.exact);
        EXPECT_TRUE(std::isfinite(out.abserr));  // a tolerance below
        EXPECT_LE(std::fabs(out.result - row.exact), out.abserr + rounding);
        EXPECT_LE(out.abserr, std::fmax(row.epsrel * std::fabs(out.result), rounding));
        EXPECT_GE(out.qp.fun_count, row.neval);
        EXPECT_LE(std::fabs(out.result - row.result), out.abserr + row.abserr + rounding);
        double sr, se;
        check_list(out.qp, row.a, row.b, 200, &sr, &se);
        EXPECT_EQ(out.qp.fun_count % 5, 0);
    }
}

TEST(D01anc, ZeroFrequencyEmptyRangeAndOneRule) {
    // omega 0, sine: 0 at once from the 15-point rule.
    Outcome zero;
    g_calls = 0;
    run_an(zero, counted_exp, 0.0, 1.0, 0.0, 1, 0.0, 1e-10, 10);
    EXPECT_EQ(zero.code, ZE_NOERROR);
    EXPECT_EQ(zero.result, 0.0);
    EXPECT_EQ(zero.abserr, 0.0);
    EXPECT_EQ(zero.qp.num_subint, 1);
    EXPECT_EQ(zero.qp.fun_count, 15);
    // omega 0, cosine: the plain integral.
    Outcome plain;
    run_an(plain, function("inv_sqrt"), 0.0, 1.0, 0.0, 0, 0.0, 1e-10, 100);
    EXPECT_EQ(plain.code, ZE_NOERROR);
    EXPECT_TRUE(std::isfinite(plain.abserr));
    EXPECT_NEAR(plain.result, 2.0, plain.abserr);
    // a = b.
    Outcome empty;
    run_an(empty, counted_exp, 0.5, 0.5, 7.0, 0, 0.0, 1e-10, 10);
    EXPECT_EQ(empty.code, ZE_NOERROR);
    EXPECT_EQ(empty.result, 0.0);
    EXPECT_EQ(empty.qp.fun_count, 15);
    EXPECT_EQ(empty.qp.sub_int_beg_pts[0], 0.5);
    EXPECT_EQ(empty.qp.sub_int_end_pts[0], 0.5);
    // f = 1 on [0, 1], omega 100: sin(100)/100 from the first rule.
    Outcome one;
    g_calls = 0;
    run_an(one, counted_one, 0.0, 1.0, 100.0, 0, 1e-10, 1e-10, 10);
    EXPECT_EQ(one.code, ZE_NOERROR);
    EXPECT_NEAR(one.result, std::sin(100.0) / 100.0, 1e-16);
    EXPECT_EQ(one.qp.num_subint, 1);
    EXPECT_EQ(one.qp.fun_count, 25);
    EXPECT_EQ(g_calls, 25);
}

TEST(D01anc, NegativeFrequencyAndReversedRange) {
    // The sine integral changes sign with omega, and so do the returned
    // sub-interval results (they add up to the result); the cosine
    // integral does not change.
    for (Integer wt : {0, 1}) {
        SCOPED_TRACE(wt);
        Outcome pos, neg;
        run_an(pos, function("lorentz"), -1.0, 2.0, 200.0, wt, 0.0, 1e-10, 100);
        run_an(neg, function("lorentz"), -1.0, 2.0, -200.0, wt, 0.0, 1e-10, 100);
        ASSERT_EQ(neg.code, ZE_NOERROR);
        EXPECT_EQ(neg.result, wt == 1 ? -pos.result : pos.result);
        EXPECT_EQ(neg.abserr, pos.abserr);
        ASSERT_GT(neg.qp.num_subint, 1);
        double sr, se;
        check_list(neg.qp, -1.0, 2.0, 100, &sr, &se);
        EXPECT_NEAR(sr, neg.result, 1e-14);
        for (Integer i = 0; i < neg.qp.num_subint; ++i)
            EXPECT_EQ(neg.qp.sub_int_result[i], wt == 1 ? -pos.qp.sub_int_result[i] : pos.qp.sub_int_result[i]);
    }
    // b < a: the integral from a to b.
    Outcome fwd, rev;
    run_an(fwd, function("exp"), 0.0, 1.0, 10.0, 1, 0.0, 1e-10, 20);
    run_an(rev, function("exp"), 1.0, 0.0, 10.0, 1, 0.0, 1e-10, 20);
    EXPECT_NEAR(rev.result, -fwd.result, 1e-16);
}

TEST(D01anc, LimitOneErrorsAndCodes) {
    Outcome lim;
    run_an(lim, function("inv_sqrt"), 0.0, 2.0, 50.0, 0, 0.0, 1e-10, 1);
    EXPECT_EQ(lim.code, ZE_QUAD_MAX_SUBDIV);
    EXPECT_EQ(lim.qp.num_subint, 1);
    EXPECT_EQ(lim.message,
              "ZE_QUAD_MAX_SUBDIV:\n  The maximum number of subdivisions allowed, max_num_subint = 1, has "
              "been\n  reached without achieving the requested accuracy.");
    // A limit too small for the singularity: still a consistent list.
    Outcome few;
    run_an(few, function("inv_sqrt"), 0.0, 2.0, 50.0, 0, 0.0, 1e-12, 6);
    EXPECT_EQ(few.code, ZE_QUAD_MAX_SUBDIV);
    double sr, se;
    check_list(few.qp, 0.0, 2.0, 6, &sr, &se);
    EXPECT_EQ(few.qp.num_subint, 6);

    const struct {
        Integer limit, wt, code;
        const char *text;
    } cases[] = {
        {0, 0, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, max_num_subint must not be less than 1: max_num_subint = 0."},
        {0, 2, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, max_num_subint must not be less than 1: max_num_subint = 0."},
        {5, 2, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter wt_func had an illegal value."},
        {5, -1, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter wt_func had an illegal value."},
    };
    for (const auto &tc : cases) {
        zor::test::Recorder rec;
        g_calls = 0;
        double result = 7.0, abserr = 7.0;
        Zor_QuadProgress qp{-1, -1, nullptr, nullptr, nullptr, nullptr};
        d01anc(counted_one, 0.0, 1.0, 3.0, tc.wt, 0.0, 1e-6, tc.limit, &result, &abserr, &qp, rec.fail());
        EXPECT_EQ(rec.record().code, tc.code);
        EXPECT_EQ(std::string(rec.record().message), tc.text);
        EXPECT_EQ(result, 7.0);
        EXPECT_EQ(qp.num_subint, -1);
        EXPECT_EQ(qp.sub_int_beg_pts, nullptr);
        EXPECT_EQ(g_calls, 0);
    }
}

TEST(D01anv, InvalidInputAndMomentReuseAcrossCalls) {
    double al[40], bl[40], el[40], rl[40], moments[21 * 25];
    Integer order[40], levels[40];
    double result, abserr;
    Integer done = 0, eval_total = 0, status = -1, count = 0;
    char message[512] = "";
    for (const auto &bad : {std::pair<Integer, Integer>{3, 1}, {1, 0}}) {
        g_calls = 0;
        d01anv(counted_one, 0.0, 1.0, 0.0, 1e-6, al, bl, el, rl, moments, 21, 40, order, levels, &result,
               &abserr, 30.0, bad.first, bad.second, &done, &eval_total, &status, &count, message);
        EXPECT_EQ(status, 6);
        EXPECT_EQ(levels[0], 0);
        EXPECT_EQ(g_calls, 0);
    }
    // A second call on an interval of the same length with call number 2
    // keeps the moments: poisoning a row it would recompute shows nothing
    // is recomputed, and the results agree with a fresh start.
    d01anv(function("lorentz"), 0.0, 3.0, 0.0, 1e-10, al, bl, el, rl, moments, 21, 40, order, levels,
           &result, &abserr, 40.0, 1, 1, &done, &eval_total, &status, &count, message);
    ASSERT_EQ(status, 0);
    ASSERT_GE(done, 1);
    double fresh, fresh_err, kept, kept_err;
    std::vector<double> saved(moments, moments + 21 * 25);
    d01anv(function("lorentz"), 3.0, 6.0, 0.0, 1e-10, al, bl, el, rl, moments, 21, 40, order, levels,
           &fresh, &fresh_err, 40.0, 1, 1, &done, &eval_total, &status, &count, message);
    std::copy(saved.begin(), saved.end(), moments);
    d01anv(function("lorentz"), 0.0, 3.0, 0.0, 1e-10, al, bl, el, rl, moments, 21, 40, order, levels,
           &result, &abserr, 40.0, 1, 1, &done, &eval_total, &status, &count, message);
    const Integer first_levels = done;
    saved.assign(moments, moments + 21 * 25);
    d01anv(function("lorentz"), 3.0, 6.0, 0.0, 1e-10, al, bl, el, rl, moments, 21, 40, order, levels,
           &kept, &kept_err, 40.0, 1, 2, &done, &eval_total, &status, &count, message);
    EXPECT_GE(done, first_levels);
    EXPECT_EQ(kept, fresh);
    EXPECT_EQ(kept_err, fresh_err);
    // With the stored rows spoilt the same call reads them and its result
    // changes: they are reused, not recomputed.
    std::copy(saved.begin(), saved.end(), moments);
    for (Integer i = 0; i < 25 * first_levels; ++i) moments[i] *= 1.5;
    done = first_levels;
    d01anv(function("lorentz"), 3.0, 6.0, 0.0, 1e-10, al, bl, el, rl, moments, 21, 40, order, levels,
           &kept, &kept_err, 40.0, 1, 2, &done, &eval_total, &status, &count, message);
    EXPECT_GT(std::fabs(kept - fresh), 1e-6);
}

TEST(D01anc, AllocationFailures) {
    // Seven allocations: four arrays, the ordering vector and the level
    // array before the core, the rank vector of the sort after it; when only
    // that fails the arrays stay with the caller (trimmed, unsorted).
    for (long k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        Outcome out;
        {
            zor::test::Recorder rec;
            zor::test::AllocationFailure fail_kth(k);
            d01anc(function("inv_sqrt"), 0.0, 2.0, 50.0, 0, 0.0, 1e-8, 40, &out.result, &out.abserr,
                   &out.qp, rec.fail());
            out.code = rec.record().code;
        }
        if (k == 8) {
            EXPECT_EQ(out.code, ZE_NOERROR);
            continue;
        }
        EXPECT_EQ(out.code, ZE_ALLOC_FAIL);
        if (k < 7) {
            EXPECT_EQ(out.qp.sub_int_beg_pts, nullptr);
            EXPECT_EQ(out.qp.num_subint, -1);
            EXPECT_EQ(out.result, -123.0);
        } else {
            ASSERT_NE(out.qp.sub_int_beg_pts, nullptr);
            ASSERT_GT(out.qp.num_subint, 1);
            double length = 0.0;
            for (Integer i = 0; i < out.qp.num_subint; ++i)
                length += out.qp.sub_int_end_pts[i] - out.qp.sub_int_beg_pts[i];
            EXPECT_NEAR(length, 2.0, 1e-15);
            for (Integer i = out.qp.num_subint; i < 40; ++i) EXPECT_EQ(out.qp.sub_int_beg_pts[i], 0.0);
        }
    }
}

TEST(D01asc, AgainstClosedFormsAndQuadpackCycles) {
    for (const FourierRow &row : kFourier) {
        SCOPED_TRACE(std::string(row.name) + " a " + std::to_string(row.a) + " omega " +
                     std::to_string(row.omega) + " wt " + std::to_string(row.wt_func) + " epsabs " +
                     std::to_string(row.epsabs));
        FourierOutcome out;
        run_as(out, function(row.name), row.a, row.omega, row.wt_func, 50, 50, row.epsabs);
        ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
        // The routine's own estimates serve as tolerances below: an infinite one would pass anything.
        ASSERT_TRUE(std::isfinite(out.abserr)) << out.abserr;
        EXPECT_LE(std::fabs(out.result - row.exact), out.abserr);
        EXPECT_LE(std::fabs(out.result - row.exact), row.epsabs);
        EXPECT_GE(out.qp.fun_count, row.neval);
        EXPECT_LE(std::fabs(out.result - row.result), out.abserr + row.abserr);
        ASSERT_GE(out.qp.intervals, 1);
        const Integer shared = std::min(out.qp.intervals, row.cycles);
        for (Integer k = 0; k < shared; ++k) {
            ASSERT_TRUE(std::isfinite(out.qp.interval_error[k])) << "cycle " << k + 1;
            EXPECT_NEAR(out.qp.interval_result[k], row.cycle_result[k],
                        out.qp.interval_error[k] + row.cycle_error[k] + 1e-15)
                << "cycle " << k + 1;
            EXPECT_EQ(out.qp.interval_flag[k], 0);
        }
        for (Integer k = out.qp.intervals; k < 50; ++k) {
            EXPECT_EQ(out.qp.interval_result[k], 0.0);
            EXPECT_EQ(out.qp.interval_error[k], 0.0);
            EXPECT_EQ(out.qp.interval_flag[k], 0);
        }
    }
}

TEST(D01asc, CycleLengthSignsAndZeroFrequency) {
    // e^-x cos x from 0: cycles of length 3 pi, contributions alternating.
    FourierOutcome cosine;
    run_as(cosine, function("exp_neg"), 0.0, 1.0, 0, 20, 50, 1e-12);
    ASSERT_EQ(cosine.code, ZE_NOERROR);
    EXPECT_NEAR(cosine.result, 0.5, 1e-12);
    for (Integer k = 0; k + 1 < cosine.qp.intervals; ++k)
        EXPECT_LT(cosine.qp.interval_result[k] * cosine.qp.interval_result[k + 1], 0.0);
    // The first cycle's integral in closed form fixes its length: 3 pi for
    // omega 1, 2 pi for omega 2.5, pi/0.4 for omega 0.4.
    for (double omega : {1.0, 2.5, 0.4, -2.5}) {
        SCOPED_TRACE(omega);
        const double w = std::fabs(omega);
        const double len = (2.0 * std::floor(w) + 1.0) * kPi / w;
        FourierOutcome out;
        run_as(out, function("exp_neg"), 0.0, omega, 1, 20, 50, 1e-12);
        ASSERT_EQ(out.code, ZE_NOERROR);
        // sine integral of e^-x from 0 to len: (omega - e^-len (sin + omega cos))/(1 + omega^2).
        const double c1 = (omega - std::exp(-len) * (std::sin(omega * len) + omega * std::cos(omega * len))) /
                          (1.0 + omega * omega);
        EXPECT_NEAR(out.qp.interval_result[0], c1, 1e-13);
        EXPECT_NEAR(out.result, omega / (1.0 + omega * omega), 1e-12);
    }
    // omega 0, sine: 0 without a call.
    FourierOutcome sine0;
    g_calls = 0;
    run_as(sine0, counted_exp, 0.0, 0.0, 1, 5, 10, 1e-8);
    EXPECT_EQ(sine0.code, ZE_NOERROR);
    EXPECT_EQ(sine0.result, 0.0);
    EXPECT_EQ(sine0.abserr, 0.0);
    EXPECT_EQ(sine0.qp.intervals, 1);
    EXPECT_EQ(sine0.qp.subints, 0);
    EXPECT_EQ(sine0.qp.fun_count, 0);
    EXPECT_EQ(g_calls, 0);
    // omega 0, cosine: the integral of e^-x over [0, inf), arrays all 0.
    FourierOutcome cos0;
    run_as(cos0, function("exp_neg"), 0.0, 0.0, 0, 5, 50, 1e-10);
    EXPECT_EQ(cos0.code, ZE_NOERROR);
    EXPECT_NEAR(cos0.result, 1.0, 1e-10);
    EXPECT_EQ(cos0.qp.intervals, 1);
    EXPECT_GE(cos0.qp.subints, 1);
    EXPECT_EQ(cos0.qp.fun_count % 15, 0);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cos0.qp.interval_result[k], 0.0);
        EXPECT_EQ(cos0.qp.interval_flag[k], 0);
    }
    // A zero-frequency failure names maxsubint_per_int.
    FourierOutcome cos0_lim;
    run_as(cos0_lim, function("inv_sqrt"), 0.0, 0.0, 0, 5, 1, 1e-10);
    EXPECT_EQ(cos0_lim.code, ZE_QUAD_MAX_SUBDIV);
    EXPECT_NE(cos0_lim.message.find("maxsubint_per_int = 1,"), std::string::npos) << cos0_lim.message;
}

TEST(D01asc, ArgumentErrors) {
    const struct {
        Integer maxint, maxsub, wt, code;
        const char *text;
    } cases[] = {
        {2, 0, 2, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, maxsubint_per_int must not be less than 1: maxsubint_per_int = 0."},
        {2, 1, 2, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, maxintervals must not be less than 3: maxintervals = 2."},
        {3, 1, 2, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter wt_func had an illegal value."},
    };
    for (const auto &tc : cases) {
        FourierOutcome out;
        g_calls = 0;
        run_as(out, counted_one, 0.0, 1.0, tc.wt, tc.maxint, tc.maxsub, 1e-6);
        EXPECT_EQ(out.code, tc.code);
        EXPECT_EQ(out.message, tc.text);
        EXPECT_EQ(out.result, -123.0);
        EXPECT_EQ(out.qp.intervals, -1);
        EXPECT_EQ(out.qp.interval_flag, nullptr);
        EXPECT_EQ(g_calls, 0);
    }
}

TEST(D01asc, EveryFailingCycleIsReportedAtOnceThenTheOutcome) {
    // sin(3x)/sqrt(1 + x) with two sub-intervals per cycle: every cycle
    // fails, the series converges too slowly, and the run ends at the
    // cycle limit. The handler sees each cycle's report in order, under
    // the driver's name, then the final one.
    FourierOutcome out;
    run_as(out, [](double x) { return std::sin(3.0 * x) / std::sqrt(1.0 + x); }, 0.0, 1.0, 0, 130, 2,
           0.0);
    ASSERT_EQ(out.code, ZE_QUAD_MAX_INT);
    ASSERT_EQ(out.qp.intervals, 130);
    ASSERT_EQ(out.calls.size(), 131u);
    const double len = 3.0 * kPi;
    for (Integer k = 1; k <= 130; ++k) {
        const zor::test::HandlerCall &call = out.calls[k - 1];
        const Integer flag = out.qp.interval_flag[k - 1];
        ASSERT_NE(flag, 0) << k;
        EXPECT_EQ(call.routine, "d01asc");
        EXPECT_EQ(call.code, flag == 1 ? ZE_QUAD_MAX_SUBDIV_SPEC_INT : ZE_QUAD_ROUNDOFF_TOL_SPEC_INT) << k;
        char where[96];
        std::snprintf(where, sizeof where, "interval_flag[%d] = %d, interval (%g, %g).", static_cast<int>(k - 1),
                      static_cast<int>(flag), (k - 1) * len, k * len);
        EXPECT_NE(call.text.find(where), std::string::npos) << call.text << "\n" << where;
    }
    const struct {
        Integer k;
        const char *ordinal;
    } ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},
                    {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},
                    {101, "101st"}, {111, "111th"}, {112, "112th"}, {122, "122nd"}};
    for (const auto &o : ordinals)
        EXPECT_NE(out.calls[o.k - 1].text.find(std::string("in the ") + o.ordinal + " interval"),
                  std::string::npos)
            << out.calls[o.k - 1].text;
    EXPECT_EQ(out.calls[0].text,
              "ZE_QUAD_MAX_SUBDIV_SPEC_INT:\n  The maximum number of subdivisions, maxsubints_per_interval = 2, "
              "has been reached\n  in the 1st interval: interval_flag[0] = 1, interval (0, 9.42478).");
    EXPECT_EQ(out.calls[130].code, ZE_QUAD_MAX_INT);
    EXPECT_EQ(out.message,
              "ZE_QUAD_MAX_INT:\n  The maximum number of intervals allowed has been reached without\n"
              "  achieving the requested accuracy.");
}

TEST(D01asc, AllocationFailures) {
    // Nine allocations: four sub-interval arrays, the ordering vector, the
    // level array and the three per-cycle arrays; any failure leaves the
    // record untouched.
    for (long k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        FourierOutcome out;
        {
            zor::test::Recorder rec;
            zor::test::AllocationFailure fail_kth(k);
            d01asc(function("exp_neg"), 0.0, 1.0, 0, 20, 20, 1e-8, &out.result, &out.abserr, &out.qp,
                   rec.fail());
            out.code = rec.record().code;
        }
        if (k == 10) {
            EXPECT_EQ(out.code, ZE_NOERROR);
            EXPECT_NEAR(out.result, 0.5, 1e-8);
            continue;
        }
        EXPECT_EQ(out.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(out.qp.intervals, -1);
        EXPECT_EQ(out.qp.interval_result, nullptr);
        EXPECT_EQ(out.result, -123.0);
    }
}

TEST(D01asc, SettledExtrapolationAtTheCycleLimitKeepsThePartialSum) {
    // e^-x^2 cos(0.3 x): the cycles after the first add next to nothing, so
    // at the third cycle the epsilon step finds three equal partial sums and
    // stops at once, leaving a placeholder (2^1022) in the table's last
    // place. The cycle limit (3) is reached, and the partial sum then
    // chosen must be the true one, not the placeholder.
    FourierOutcome out;
    run_as(out, function("exp_neg_sq"), 0.0, 0.3, 0, 3, 50, 0.0);
    EXPECT_EQ(out.code, ZE_QUAD_MAX_INT);
    EXPECT_EQ(out.qp.intervals, 3);
    EXPECT_NEAR(out.result, std::sqrt(kPi) / 2.0 * std::exp(-0.0225), 1e-15);
    EXPECT_LT(out.abserr, 1e-10);
}

TEST(D01asc, FrequencyBeyondTheIntegerRange) {
    // floor(|omega|) is formed in double: at omega = 3e9 a cycle is
    // (2 floor(omega) + 1) pi/omega, just over 2 pi.
    const double omega = 3.0e9;
    FourierOutcome out;
    run_as(out, function("exp_neg"), 0.0, omega, 1, 50, 50, 1e-13);
    ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
    EXPECT_NEAR(out.result, omega / (1.0 + omega * omega), 1e-13);
    const double len = (2.0 * 3.0e9 + 1.0) * kPi / omega;
    const double first = (omega - std::exp(-len) * (std::sin(omega * len) + omega * std::cos(omega * len))) /
                         (1.0 + omega * omega);
    EXPECT_NEAR(out.qp.interval_result[0], first, 1e-13);
}
