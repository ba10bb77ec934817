// The integrators with break points (d01alc) and over infinite ranges
// (d01amc, with its rule d01amz): closed forms, the returned lists, the
// codes and texts, and the allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "quad_fixtures.h"
#include "support/capture.h"
#include "zorvane/d01.h"

using quad_test::check_list;
using quad_test::free_progress;
using quad_test::Outcome;

namespace {

// Runs d01alc once and copies what the recorder saw into `out`, because the recorder ends with
// this function. An empty `brk` goes in as a null pointer with a count of 0.
void run_al(Outcome &out, double (*f)(double), double a, double b, std::vector<double> brk,
            double epsabs, double epsrel, Integer limit) {
    zor::test::Recorder rec;
    d01alc(f, a, b, static_cast<Integer>(brk.size()), brk.empty() ? nullptr : brk.data(), epsabs, epsrel,
           limit, &out.result, &out.abserr, &out.qp, rec.fail());
    out.code = rec.record().code;
    out.message = rec.record().message;
    out.calls = rec.calls();
}

// The calls below show the meaning of `boundinf`: 0 integrates over [bound, inf), 1 over (-inf,
// bound] and 2 over the whole line, where `bound` plays no part in the value.
void run_am(Outcome &out, double (*f)(double), Integer boundinf, double bound, double epsabs,
            double epsrel, Integer limit) {
    zor::test::Recorder rec;
    d01amc(f, boundinf, bound, epsabs, epsrel, limit, &out.result, &out.abserr, &out.qp, rec.fail());
    out.code = rec.record().code;
    out.message = rec.record().message;
    out.calls = rec.calls();
}

// |x - 0.3|^-1/2 plus a jump at 0.7: integral over [0, 1] is
// 2 (sqrt(0.3) + sqrt(0.7)) + 0.3.
double kinked(double x) { return 1.0 / std::sqrt(std::fabs(x - 0.3)) + (x > 0.7 ? 1.0 : 0.0); }
// The root term gives 2 sqrt(0.3) left of the singularity and 2 sqrt(0.7) right of it; the jump
// adds 1 over a length of 0.3. The sum is about 3.0688.
const double kKinked = 2.0 * (std::sqrt(0.3) + std::sqrt(0.7)) + 0.3;

}  // namespace

// ------------------------------------------------------------------ d01alc

TEST(D01alc, SingularitiesAtBreakPoints) {
    for (double epsrel : {1e-4, 1e-8, 1e-11}) {
        SCOPED_TRACE(epsrel);
        Outcome out;
        // The points are passed in descending order on purpose, since the caller need not sort
        // them. With epsabs at 0, the relative tolerance alone decides when to stop.
        run_al(out, kinked, 0.0, 1.0, {0.7, 0.3}, 0.0, epsrel, 100);
        ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
        // The estimates serve as tolerances: they must be finite.
        EXPECT_TRUE(std::isfinite(out.abserr));
        EXPECT_LE(std::fabs(out.result - kKinked), out.abserr);
        // The factor 1 + 1e-9 leaves room for rounding when the estimate lands right on the
        // requested tolerance.
        EXPECT_LE(out.abserr, epsrel * std::fabs(out.result) * (1 + 1e-9));
        double sr, se;
        check_list(out.qp, 0.0, 1.0, 100, &sr, &se);
        EXPECT_TRUE(std::isfinite(se));
        // The result is not required to equal the plain sum of the list; the two may differ by
        // both error estimates together.
        EXPECT_NEAR(sr, out.result, out.abserr + se);
        // 21 calls per piece, 42 per bisection.
        EXPECT_EQ(out.qp.fun_count, 21 * 3 + 42 * (out.qp.num_subint - 3));
        // The break points are ends of sub-intervals.
        bool at3 = false, at7 = false;
        // Looking at left ends is enough, because an interior break point starts the piece to its
        // right. The comparison is exact: the point must reach the list unrounded.
        for (Integer i = 0; i < out.qp.num_subint; ++i) {
            at3 |= out.qp.sub_int_beg_pts[i] == 0.3;
            at7 |= out.qp.sub_int_beg_pts[i] == 0.7;
        }
        EXPECT_TRUE(at3 && at7);
    }
    // The same count as QUADPACK's run of this method at 1e-10 (483 calls,
    // 13 sub-intervals).
    Outcome out;
    run_al(out, kinked, 0.0, 1.0, {0.3, 0.7}, 0.0, 1e-10, 100);
    // Three starting pieces cost 21 * 3 = 63 calls, and the 10 bisections that lead to 13
    // sub-intervals cost 42 * 10 = 420, which makes 483.
    EXPECT_EQ(out.qp.fun_count, 483);
    EXPECT_EQ(out.qp.num_subint, 13);
}

TEST(D01alc, ReversedRangeAndRepeatedPoints) {
    Outcome fwd, rev;
    run_al(fwd, kinked, 0.0, 1.0, {0.3, 0.7}, 0.0, 1e-9, 100);
    // Points in any order, repeated, and at the ends (the empty pieces are
    // integrated like any other: f is finite at 0.7 and the ends).
    run_al(rev, kinked, 1.0, 0.0, {0.7, 1.0, 0.3, 0.7, 0.0}, 0.0, 1e-9, 100);
    ASSERT_EQ(rev.code, ZE_NOERROR) << rev.message;
    EXPECT_TRUE(std::isfinite(rev.abserr));  // a tolerance below
    EXPECT_NEAR(rev.result, -kKinked, rev.abserr);
    // This is much tighter than the error estimates: the extra points only add pieces of zero
    // length, so both runs should reach nearly the same number with opposite signs.
    EXPECT_NEAR(rev.result, -fwd.result, 1e-12);
    // The list describes the ascending range; empty pieces stay in it.
    double sr, se;
    check_list(rev.qp, 0.0, 1.0, 100, &sr, &se);
    EXPECT_TRUE(std::isfinite(se));  // a tolerance below
    Integer empty = 0;
    for (Integer i = 0; i < rev.qp.num_subint; ++i) {
        EXPECT_LE(rev.qp.sub_int_beg_pts[i], rev.qp.sub_int_end_pts[i]);
        if (rev.qp.sub_int_beg_pts[i] == rev.qp.sub_int_end_pts[i]) {
            ++empty;
            EXPECT_EQ(rev.qp.sub_int_result[i], 0.0);
            EXPECT_EQ(rev.qp.sub_int_error[i], 0.0);
        }
    }
    // With the range ends added, the sorted points are 0, 0, 0.3, 0.7, 0.7, 1, 1. The pieces [0,
    // 0], [0.7, 0.7] and [1, 1] are empty, and they must survive to the end without being
    // bisected.
    EXPECT_EQ(empty, 3);
    // The entries carry the sign of the ascending range, so they sum to +kKinked although the
    // returned result is negative.
    EXPECT_NEAR(sr, kKinked, rev.abserr + se);
}

TEST(D01alc, NoBreakPoints) {
    Outcome out;
    // Substituting x = u^2 turns the integral into 4 times the integral of log(u) over [0, 1],
    // which is -4. The singularity sits at an end of the range, so no break point is needed.
    run_al(out, [](double x) { return std::log(x) / std::sqrt(x); }, 0.0, 1.0, {}, 0.0, 1e-10, 50);
    EXPECT_EQ(out.code, ZE_NOERROR);
    EXPECT_TRUE(std::isfinite(out.abserr));
    EXPECT_NEAR(out.result, -4.0, out.abserr);
}

TEST(D01alc, BreakPointOutsideRange) {
    Outcome out;
    // Non-zero starting values make the zeros checked below proof that the call wrote them.
    out.result = out.abserr = 5.0;
    run_al(out, kinked, 0.0, 1.0, {0.3, 1.5}, 0.0, 1e-8, 6);
    EXPECT_EQ(out.code, ZE_QUAD_BRKPTS_INVAL);
    EXPECT_EQ(out.message,
              "ZE_QUAD_BRKPTS_INVAL:\n  On entry, at least one break point lies outside the range of\n"
              "  integration: a = 0, b = 1.");
    EXPECT_EQ(out.result, 0.0);
    EXPECT_EQ(out.abserr, 0.0);
    // The count is 0 here, unlike the argument errors, which leave the structure as it was: by
    // this stage the lists exist, with room for the 6 entries read below.
    EXPECT_EQ(out.qp.num_subint, 0);
    EXPECT_EQ(out.qp.fun_count, 0);
    // The arrays are the caller's, and hold zeros throughout.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out.qp.sub_int_beg_pts[i], 0.0);
        EXPECT_EQ(out.qp.sub_int_end_pts[i], 0.0);
        EXPECT_EQ(out.qp.sub_int_result[i], 0.0);
        EXPECT_EQ(out.qp.sub_int_error[i], 0.0);
    }
}

TEST(D01alc, ArgumentErrors) {
    // `zeroed` tells whether result and abserr are reset before the return. The first row also
    // breaks the rule max_num_subint > nbrkpts, yet the single-argument code is expected, so that
    // check has to come first.
    const struct {
        Integer nbrk, limit;
        Integer code;
        bool zeroed;
        const char *text;
    } cases[] = {
        {1, 0, ZE_INT_ARG_LT, true,
         "ZE_INT_ARG_LT:\n  On entry, max_num_subint must not be less than 1: max_num_subint = 0."},
        {-1, 5, ZE_INT_ARG_LT, true,
         "ZE_INT_ARG_LT:\n  On entry, nbrkpts must not be less than 0: nbrkpts = -1."},
        {3, 3, ZE_2_INT_ARG_LE, false,
         "ZE_2_INT_ARG_LE:\n  On entry max_num_subint =  3 while nbrkpts =  3.\n"
         "  These parameters must satisfy max_num_subint > nbrkpts"},
    };
    for (const auto &c : cases) {
        zor::test::Recorder rec;
        double result = 7.0, abserr = 7.0;
        // The -1 counts and null pointers are markers: if they are unchanged afterwards, the call
        // returned before touching the structure.
        Zor_QuadProgress qp{-1, -1, nullptr, nullptr, nullptr, nullptr};
        // The break-point pointer is null even where the count is 1 or 3, so these errors must be
        // reported before any point is read.
        d01alc(kinked, 0.0, 1.0, c.nbrk, nullptr, 0.0, 1e-6, c.limit, &result, &abserr, &qp, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        EXPECT_EQ(std::string(rec.record().message), c.text);
        EXPECT_EQ(result, c.zeroed ? 0.0 : 7.0);
        EXPECT_EQ(abserr, c.zeroed ? 0.0 : 7.0);
        EXPECT_EQ(qp.num_subint, -1);
        EXPECT_EQ(qp.sub_int_beg_pts, nullptr);
    }
}

TEST(D01alc, OnePieceEachThenLimit) {
    Outcome out;
    // Two break points make three pieces, and 3 is the smallest limit accepted for them. Each
    // piece gets one application of the rule, 3 * 21 = 63 calls, and no bisection is possible.
    run_al(out, kinked, 0.0, 1.0, {0.3, 0.7}, 0.0, 1e-10, 3);
    EXPECT_EQ(out.code, ZE_QUAD_MAX_SUBDIV);
    EXPECT_EQ(out.qp.num_subint, 3);
    EXPECT_EQ(out.qp.fun_count, 63);
}

TEST(D01alc, AllocationFailures) {
    // Ten allocations: four arrays, two break-point arrays, the ordering
    // vector, the levels, the piece flags, and the rank vector of the sort.
    const std::vector<double> brk = {0.3, 0.7};
    for (long k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        Outcome out;
        {
            zor::test::Recorder rec;
            // The failure is armed after the recorder and the break points exist, so that the
            // count starts with the integrator's own requests. The inner block ends it before the
            // checks run.
            zor::test::AllocationFailure fail_kth(k);
            d01alc(kinked, 0.0, 1.0, 2, brk.data(), 0.0, 1e-8, 50, &out.result, &out.abserr, &out.qp,
                   rec.fail());
            out.code = rec.record().code;
        }
        EXPECT_EQ(out.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(out.qp.sub_int_beg_pts, nullptr);
        EXPECT_EQ(out.qp.sub_int_error, nullptr);
        // For k below 10 the count must still be -1. For k = 10 the value is compared with itself,
        // and the check that follows takes over.
        EXPECT_EQ(out.qp.num_subint, k < 10 ? -1 : out.qp.num_subint);
        if (k == 10) {
            // The tenth request comes after the subdivision has finished, so the count is already
            // filled in while the arrays are still given back and nulled.
            EXPECT_GT(out.qp.num_subint, 3);
        }
    }
    Outcome out;
    {
        zor::test::Recorder rec;
        // Arming the eleventh request and getting success shows that the call makes no more than
        // ten.
        zor::test::AllocationFailure fail_kth(11);
        d01alc(kinked, 0.0, 1.0, 2, brk.data(), 0.0, 1e-8, 50, &out.result, &out.abserr, &out.qp, rec.fail());
        out.code = rec.record().code;
    }
    EXPECT_EQ(out.code, ZE_NOERROR);
}

// ------------------------------------------------------------------ d01amc

namespace {

// The integrands are plain function pointers without a context argument, so the counter has to be
// global. A test that reads it must reset it before each run.
long g_calls = 0;
double exp_minus(double x) {
    ++g_calls;
    return std::exp(-x);
}
double exp_plus(double x) {
    ++g_calls;
    return std::exp(x);
}
double gauss(double x) { return std::exp(-x * x); }

}  // namespace

TEST(D01amc, ClosedForms) {
    // In the row with the root, u = x - 1 takes out exp(-1) and leaves the integral of exp(-u) /
    // sqrt(u), which is sqrt(pi). The last row passes bound 5 with boundinf 2 and still expects
    // pi.
    const struct {
        double (*f)(double);
        Integer boundinf;
        double bound, exact;
        Integer scipy_calls;  // QUADPACK's count at epsrel 1e-10, or 0
    } cases[] = {
        {exp_minus, 0, 0.0, 1.0, 135},
        {gauss, 2, 0.0, std::sqrt(std::numbers::pi), 390},
        {[](double x) { return 1.0 / (1.0 + x * x); }, 0, 0.0, std::numbers::pi / 2, 75},
        {[](double x) { return 1.0 / (1.0 + x * x); }, 1, 0.0, std::numbers::pi / 2, 0},
        {[](double x) { return std::exp(-x) / std::sqrt(x - 1.0); }, 0, 1.0,
         std::sqrt(std::numbers::pi) * std::exp(-1.0), 0},
        {[](double x) { return 1.0 / (1.0 + x * x); }, 2, 5.0, std::numbers::pi, 0},
    };
    for (const auto &c : cases) {
        for (double epsrel : {1e-6, 1e-10}) {
            SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " epsrel " << epsrel);
            Outcome out;
            run_am(out, c.f, c.boundinf, c.bound, 0.0, epsrel, 100);
            ASSERT_EQ(out.code, ZE_NOERROR) << out.message;
            // The estimates serve as tolerances: they must be finite.
            EXPECT_TRUE(std::isfinite(out.abserr));
            EXPECT_LE(std::fabs(out.result - c.exact), out.abserr);
            EXPECT_LE(out.abserr, epsrel * std::fabs(out.result) * (1 + 1e-9));
            double sr, se;
            // The list is kept in the transformed variable t, so it covers [0, 1] whatever the
            // infinite range is.
            check_list(out.qp, 0.0, 1.0, 100, &sr, &se);
            EXPECT_TRUE(std::isfinite(se));
            EXPECT_NEAR(sr, out.result, out.abserr + se);
            // On the whole line each of the 15 nodes is evaluated at both x and -x.
            const Integer per_rule = c.boundinf == 2 ? 30 : 15;
            // There is one application at the start and two per bisection, so n sub-intervals take
            // 2n - 1. For exp_minus, 135 = 15 * 9 means 5 sub-intervals; for gauss, 390 = 30 * 13
            // means 7.
            EXPECT_EQ(out.qp.fun_count, per_rule * (2 * out.qp.num_subint - 1));
            if (epsrel == 1e-10 && c.scipy_calls != 0) {
                EXPECT_EQ(out.qp.fun_count, c.scipy_calls);
            }
        }
    }
}

TEST(D01amc, MirroredRangeGivesSameSubdivision) {
    Outcome right, left;
    g_calls = 0;
    run_am(right, exp_minus, 0, 0.0, 0.0, 1e-12, 60);
    const long right_calls = g_calls;
    g_calls = 0;
    run_am(left, exp_plus, 1, 0.0, 0.0, 1e-12, 60);
    EXPECT_EQ(g_calls, right_calls);
    EXPECT_EQ(left.qp.fun_count, right.qp.fun_count);
    // Exact equality is meant: exp_plus at -x computes the same exponential as exp_minus at x, so
    // every step of the two runs should agree bit for bit.
    EXPECT_EQ(left.result, right.result);
    ASSERT_EQ(left.qp.num_subint, right.qp.num_subint);
    for (Integer i = 0; i < left.qp.num_subint; ++i) {
        // The ends are equal rather than negated because they are values of t, and the mirroring
        // happens when t is turned into x.
        EXPECT_EQ(left.qp.sub_int_beg_pts[i], right.qp.sub_int_beg_pts[i]);
        EXPECT_EQ(left.qp.sub_int_result[i], right.qp.sub_int_result[i]);
    }
}

TEST(D01amc, RuleCallOrder) {
    // Static storage lets the lambda append to the vector without a capture; a capturing lambda
    // would not convert to a function pointer.
    static std::vector<double> xs;
    xs.clear();
    double r, e, ai, md;
    Integer count = 0;
    d01amz([](double x) { xs.push_back(x); return std::exp(-std::fabs(x)); }, 0.0, 2, 0.0, 1.0, &r, &e, &ai,
           &md, &count);
    ASSERT_EQ(count, 30);
    // The indexing below relies on this size: pair j fills slots 2 + 4j to 5 + 4j, so the last
    // pair, j = 6, ends at slot 29.
    ASSERT_EQ(xs.size(), 30u);
    // Centre t = 1/2: x = 1, then -1; then x1, x2, -x1, -x2 per pair.
    EXPECT_EQ(xs[0], 1.0);
    EXPECT_EQ(xs[1], -1.0);
    for (int j = 0; j < 7; ++j) {
        EXPECT_GT(xs[2 + 4 * j], xs[3 + 4 * j]) << j;  // t1 < t2, and x falls as t grows
        EXPECT_EQ(xs[4 + 4 * j], -xs[2 + 4 * j]);
        EXPECT_EQ(xs[5 + 4 * j], -xs[3 + 4 * j]);
    }
    // The exact value is 2. The tolerance is loose because this is a single application of the
    // rule with no subdivision.
    EXPECT_NEAR(r, 2.0, 1e-3);
}

TEST(D01amc, CodesAndTexts) {
    {
        Outcome out;
        run_am(out, gauss, 3, 0.0, 0.0, 1e-6, 10);
        EXPECT_EQ(out.code, ZE_BAD_PARAM);
        EXPECT_EQ(out.message, "ZE_BAD_PARAM:\n  On entry parameter boundinf had an illegal value.");
        EXPECT_EQ(out.qp.num_subint, -1);
        // The result keeps its earlier value, so a bad boundinf does not zero the outputs.
        EXPECT_EQ(out.result, -123.0);
        // Both boundinf and the limit are invalid here, and the code for the limit must win.
        run_am(out, gauss, 3, 0.0, 0.0, 1e-6, 0);
        EXPECT_EQ(out.code, ZE_INT_ARG_LT);
    }
    {
        // One application only, not enough.
        Outcome out;
        run_am(out, [](double x) { return std::cos(x) / (1.0 + x * x); }, 0, 0.0, 0.0, 1e-10, 1);
        EXPECT_EQ(out.code, ZE_QUAD_MAX_SUBDIV);
        EXPECT_EQ(out.qp.num_subint, 1);
        EXPECT_EQ(out.qp.fun_count, 15);
    }
    {
        // A pole at x = -0.5 on [-2, inf): the text names it in x, the
        // smaller end first.
        Outcome out;
        run_am(out, [](double x) { return 1.0 / std::fabs(x + 0.5) / (1.0 + x * x); }, 0, -2.0, 0.0, 1e-8,
               200);
        ASSERT_EQ(out.code, ZE_QUAD_BAD_SUBDIV) << out.message;
        // The sub-interval has shrunk so far around the pole that both ends print as -0.5. In t
        // the pole lies at 1 / (1 + 1.5) = 0.4, so the text must have been converted back to x.
        EXPECT_NE(out.message.find("(-0.5, -0.5)"), std::string::npos) << out.message;
    }
    {
        // The same on the whole line: two mirrored sub-intervals.
        Outcome out;
        run_am(out, [](double x) { return 1.0 / std::fabs(x - 0.5) / (1.0 + x * x); }, 2, 0.0, 0.0, 1e-8,
               200);
        ASSERT_EQ(out.code, ZE_QUAD_BAD_SUBDIV_INTS) << out.message;
        // One sub-interval in t, around 1 / 1.5 = 2/3, stands for two in x, so the text must give
        // both although the pole is only at 0.5.
        EXPECT_NE(out.message.find("(0.5, 0.5) or (-0.5, -0.5)"), std::string::npos) << out.message;
    }
    {
        // 1/x on [1, inf) diverges.
        Outcome out;
        run_am(out, [](double x) { return 1.0 / x; }, 0, 1.0, 0.0, 1e-8, 200);
        // The test fixes that divergence is reported, but not which of these three conditions is
        // detected first.
        EXPECT_TRUE(out.code == ZE_QUAD_NO_CONV || out.code == ZE_QUAD_ROUNDOFF_EXTRAPL ||
                    out.code == ZE_QUAD_MAX_SUBDIV)
            << out.message;
    }
}

TEST(D01amc, AllocationFailures) {
    for (long k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        Outcome out;
        {
            zor::test::Recorder rec;
            zor::test::AllocationFailure fail_kth(k);
            d01amc(gauss, 2, 0.0, 0.0, 1e-10, 50, &out.result, &out.abserr, &out.qp, rec.fail());
            out.code = rec.record().code;
        }
        EXPECT_EQ(out.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(out.qp.sub_int_beg_pts, nullptr);
        EXPECT_EQ(out.qp.sub_int_result, nullptr);
        if (k == 6) {
            // The sixth request fails after the integration is done, so the call count must
            // already agree with the number of sub-intervals even though the lists are gone.
            EXPECT_EQ(out.qp.fun_count, 30 * (2 * out.qp.num_subint - 1));
        }
    }
}
