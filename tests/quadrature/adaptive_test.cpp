// The adaptive integrators d01ajc (21-point rule with extrapolation) and
// d01akc (61-point rule): integrals with closed forms or mpmath references,
// the returned sub-interval list, the codes and texts, and every allocation
// failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "frame/alloc.h"
#include "quad_fixtures.h"
#include "support/capture.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

using quad_test::check_list;
using quad_test::Driver;
using quad_test::Integrand;
using quad_test::Outcome;
using quad_test::run;

namespace {

// One row of the reference table: a label that reference() matches by text and the value of that
// integral.
struct Reference {
    const char *name;
    double value;
};
// Must stay above kCases, whose initialiser looks values up in this table while the globals are
// being set up.
const Reference kReference[] = {
#include "../data/quadrature_reference.inc"
};
// Linear search by text; the first match wins. A name missing from the table is recorded as a test
// failure and yields 0.0, so the case that asked for it is then judged against a wrong exact value
// as well.
double reference(const char *name) {
    for (const Reference &r : kReference)
        if (std::strcmp(r.name, name) == 0) return r.value;
    ADD_FAILURE() << "no reference for " << name;
    return 0.0;
}

// Count of real integrand calls, kept by poly19 and poly59 as a check on the driver's own
// fun_count. It is never reset by the integrands, so a test sets it to zero before each run.
long g_calls = 0;
// Each term (k+1) x^k integrates over [0, 2] to 2^(k+1), so the integral is 2 + 4 + ... + 2^20 =
// 2^21 - 2. p is multiplied by x after the body of the loop, so it holds x^k when the term is
// added.
double poly19(double x) {
    ++g_calls;
    double p = 1.0, s = 0.0;
    for (int k = 0; k <= 19; ++k, p *= x) s += (k + 1) * p;  // sum (k+1) x^k
    return s;
}
// Antiderivative x^60 + x, which gives 2^60 + 2 over [0, 2].
double poly59(double x) {
    ++g_calls;
    return 60.0 * std::pow(x, 59) + 1.0;
}

// One integral with its expected value. exact carries the sign of the direction of integration, so
// it is negated when a > b. for_61 is false in the four rows of kCases whose integrand is
// unbounded at 0, which are left to the rule with extrapolation.
struct Case {
    const char *label;
    Integrand f;
    double a, b;
    double exact;
    bool for_61;  // also run through d01akc
};

const double kPi = std::numbers::pi;

// The closed forms come from the antiderivatives. For x^p ln(1/x) on [0, 1] the integral is
// 1/(p+1)^2: p = 0.5 gives 1/2.25 and p = -0.5 gives 4. The peak has antiderivative 100 atan(100
// (x - 0.3)), hence atan(70) at the upper end plus atan(30) from the lower one.
const Case kCases[] = {
    {"exp", [](double x) { return std::exp(x); }, 0.0, 1.0, std::numbers::e - 1.0, true},
    {"x^0.5 ln(1/x)", [](double x) { return std::sqrt(x) * std::log(1.0 / x); }, 0.0, 1.0,
     1.0 / 2.25, true},
    {"x^-0.5 ln(1/x)", [](double x) { return std::log(1.0 / x) / std::sqrt(x); }, 0.0, 1.0, 4.0,
     false},
    {"ln x / sqrt x", [](double x) { return std::log(x) / std::sqrt(x); }, 0.0, 1.0, -4.0, false},
    {"x^-1/2", [](double x) { return 1.0 / std::sqrt(x); }, 0.0, 1.0, 2.0, false},
    {"ln x", [](double x) { return std::log(x); }, 0.0, 1.0, -1.0, false},
    {"sqrt x", [](double x) { return std::sqrt(x); }, 0.0, 1.0, 2.0 / 3.0, true},
    {"peak", [](double x) { return 1.0 / ((x - 0.3) * (x - 0.3) + 1e-4); }, 0.0, 1.0,
     100.0 * (std::atan(70.0) + std::atan(30.0)), true},
    {"cos 100x", [](double x) { return std::cos(100.0 * x); }, 0.0, 1.0, std::sin(100.0) / 100.0,
     true},
    {"1/(1+x^2)", [](double x) { return 1.0 / (1.0 + x * x); }, -10.0, 10.0, 2.0 * std::atan(10.0),
     true},
    {"sin reversed", [](double x) { return std::sin(x); }, kPi, 0.0, -2.0, true},
    {"cuberoot_cos30", [](double x) { return std::cbrt(x) * std::cos(30.0 * x); }, 0.0, 1.0,
     reference("cuberoot_cos30"), true},
    {"log_sin", [](double x) { return std::log(x) * std::sin(10.0 * x); }, 0.0, 1.0,
     reference("log_sin"), true},
    {"exp_sin_peak",
     [](double x) {
         // Distance from the centre of the hump. The denominator doubles at |d| = 1/sqrt(1000),
         // about 0.032, which is narrow against the range of length 2, so the bisection has to
         // find it.
         const double d = x - 1.0 / 3.0;
         return std::exp(-x) * std::sin(x) / (1.0 + 1000.0 * d * d);
     },
     0.0, 2.0, reference("exp_sin_peak"), true},
    {"runge_abs",
     [](double x) { return std::pow(std::fabs(x - 0.2), 0.3) / (1.0 + 25.0 * x * x); }, -1.0, 1.0,
     reference("runge_abs"), true},
};

// Runs every case at several tolerances: a success must meet its own
// estimate and the estimate must bound the true error; the list must be
// consistent with the result and the count with the number of intervals.
void accuracy_sweep(Driver d, bool is_61) {
    for (const Case &c : kCases) {
        if (is_61 && !c.for_61) continue;
        // The absolute tolerance passed below is 0.0, so these relative values alone decide when a
        // run may stop.
        for (double epsrel : {1e-4, 1e-8, 1e-12}) {
            SCOPED_TRACE(testing::Message() << c.label << " epsrel " << epsrel);
            // Has to be ample for every case: the failure branch below accepts round-off codes
            // only, so a run that used up all 200 sub-intervals would fail the test.
            const Integer limit = 200;
            Outcome out;
            run(out, d, c.f, c.a, c.b, 0.0, epsrel, limit);
            const double err = std::fabs(out.result - c.exact);
            // The estimates below serve as tolerances: they must be finite.
            EXPECT_TRUE(std::isfinite(out.abserr));
            // A NaN result fails here too, because a comparison with NaN is false.
            EXPECT_LE(err, out.abserr);
            if (out.code == ZE_NOERROR) {
                // The factor 1 + 1e-9 absorbs rounding in forming the product again here, so a run
                // that stopped right at its tolerance still passes.
                EXPECT_LE(out.abserr, epsrel * std::fabs(out.result) * (1 + 1e-9));
            } else {
                // Only round-off may stop the tightest requests.
                EXPECT_EQ(epsrel, 1e-12);
                // The tightest request may end in either round-off code, as the estimate can stall
                // before or during extrapolation; the error bound above is demanded all the same.
                EXPECT_TRUE(out.code == ZE_QUAD_ROUNDOFF_TOL || out.code == ZE_QUAD_ROUNDOFF_EXTRAPL)
                    << out.message;
            }
            double sum_result = 0.0, sum_error = 0.0;
            check_list(out.qp, c.a, c.b, limit, &sum_result, &sum_error);
            EXPECT_TRUE(std::isfinite(sum_error));
            const Integer n = out.qp.num_subint;
            // n sub-intervals come from n - 1 bisections, and each bisection applies the rule to
            // two halves, so with the first application there are 2n - 1 in all. For n = 3 that is
            // 5 applications: 305 calls with 61 points, 105 = 42 * 3 - 21 with 21 points.
            EXPECT_EQ(out.qp.fun_count, is_61 ? 61 * (2 * n - 1) : 42 * n - 21);
            // The result is the sum over the list, or an extrapolated value
            // within the error estimates of both.
            EXPECT_NEAR(sum_result, out.result,
                        out.abserr + sum_error + 1e-14 * std::fabs(out.result));
            // Without extrapolation the result can only be the sum over the list, so the wide
            // tolerance above is narrowed to rounding. The 1e-300 keeps the tolerance positive for
            // a zero result.
            if (is_61) {
                EXPECT_NEAR(sum_result, out.result, 1e-14 * std::fabs(out.result) + 1e-300);
                // abserr is a running sum: it drifts by rounding of earlier, larger terms.
                EXPECT_NEAR(sum_error, out.abserr, 1e-12 * out.abserr + 1e-14 * std::fabs(out.result));
            }
        }
    }
}

}  // namespace

// The flag has to match the driver: it selects both the rows of kCases and the formula for the
// number of calls.
TEST(D01ajc, ClosedFormsAndReferences) { accuracy_sweep(d01ajc, false); }
TEST(D01akc, ClosedFormsAndReferences) { accuracy_sweep(d01akc, true); }

// Degrees 19 and 59 are the highest that Gauss rules of 10 and 30 points integrate exactly (2 * 10
// - 1 and 2 * 30 - 1). The first error estimate is therefore down at rounding level and no
// bisection is needed.
TEST(AdaptiveDrivers, PolynomialsExactAfterOneRule) {
    struct P {
        Driver d;
        Integrand f;
        // Expected number of calls for one application of the rule; it also tells the two cases
        // apart when the exact value is chosen below.
        Integer calls;
    } cases[] = {{d01ajc, poly19, 21}, {d01akc, poly59, 61}};
    for (const P &p : cases) {
        g_calls = 0;
        Outcome out;
        run(out, p.d, p.f, 0.0, 2.0, 0.0, 1e-10, 5);
        EXPECT_EQ(out.code, ZE_NOERROR);
        EXPECT_EQ(out.qp.num_subint, 1);
        EXPECT_EQ(out.qp.fun_count, p.calls);
        EXPECT_EQ(g_calls, p.calls);
        // Doubles near 2^60 are at least 128 apart, so the + 2 of the second value is lost in
        // rounding; the tolerance of 4e-15 relative, about 18 times the double epsilon, is far
        // wider than that.
        const double exact = p.calls == 21 ? std::ldexp(1.0, 21) - 2.0 : std::ldexp(1.0, 60) + 2.0;
        EXPECT_NEAR(out.result, exact, 4e-15 * exact);
        EXPECT_EQ(out.qp.sub_int_beg_pts[0], 0.0);
        EXPECT_EQ(out.qp.sub_int_end_pts[0], 2.0);
        // With a single sub-interval nothing is summed or extrapolated, so the list entry must
        // equal the total bit for bit.
        EXPECT_EQ(out.qp.sub_int_result[0], out.result);
        EXPECT_EQ(out.qp.sub_int_error[0], out.abserr);
        // The list is as long as the limit of 5 passed above, and entries past num_subint read as
        // zero. The loop bound must not exceed that limit.
        for (int i = 1; i < 5; ++i) EXPECT_EQ(out.qp.sub_int_beg_pts[i], 0.0);
    }
}

TEST(AdaptiveDrivers, EmptyRange) {
    for (Driver d : {d01ajc, d01akc}) {
        Outcome out;
        // The integrand is 2 at the only point of the range, so the zero result comes from the
        // zero width and not from the function.
        run(out, d, [](double x) { return 1.0 / x; }, 0.5, 0.5, 0.0, 1e-8, 3);
        EXPECT_EQ(out.code, ZE_NOERROR);
        EXPECT_EQ(out.result, 0.0);
        EXPECT_EQ(out.abserr, 0.0);
        EXPECT_EQ(out.qp.num_subint, 1);
        // Equal limits take no short cut: the rule is still applied once and its calls are
        // counted.
        EXPECT_EQ(out.qp.fun_count, d == d01ajc ? 21 : 61);
        EXPECT_EQ(out.qp.sub_int_beg_pts[0], 0.5);
        EXPECT_EQ(out.qp.sub_int_end_pts[0], 0.5);
    }
}

TEST(AdaptiveDrivers, ReversedRangeNegatesAndListsAscending) {
    for (Driver d : {d01ajc, d01akc}) {
        Outcome fwd, rev;
        // Rises to about 31.6 at x = 0 but stays finite, so the drivers have to bisect repeatedly
        // towards one end and the lists compared below have several entries.
        Integrand f = [](double x) { return 1.0 / std::sqrt(x + 1e-3); };
        run(fwd, d, f, 0.0, 1.0, 0.0, 1e-10, 100);
        run(rev, d, f, 1.0, 0.0, 0.0, 1e-10, 100);
        EXPECT_EQ(fwd.code, ZE_NOERROR);
        EXPECT_EQ(rev.code, ZE_NOERROR);
        // The totals are compared to 1e-14 only, whereas the pieces below must match exactly.
        EXPECT_NEAR(rev.result, -fwd.result, 1e-14);
        EXPECT_EQ(rev.qp.num_subint, fwd.qp.num_subint);
        // Mirrored sub-intervals: same ends swapped, results negated.
        for (Integer i = 0; i < fwd.qp.num_subint; ++i) {
            EXPECT_EQ(rev.qp.sub_int_end_pts[i], fwd.qp.sub_int_beg_pts[i]);
            EXPECT_EQ(rev.qp.sub_int_beg_pts[i], fwd.qp.sub_int_end_pts[i]);
            EXPECT_EQ(rev.qp.sub_int_result[i], -fwd.qp.sub_int_result[i]);
        }
        double sr, se;
        // The list is checked against the range as it was passed, upper limit first.
        check_list(rev.qp, 1.0, 0.0, 100, &sr, &se);
    }
}

// ----------------------------------------------------------------- codes

namespace {

// Holds the number 1, so it fits only the run with that limit. The line breaks and the two-space
// indents are part of the text compared.
const char kMaxSubdiv1[] =
    "ZE_QUAD_MAX_SUBDIV:\n"
    "  The maximum number of subdivisions allowed, max_num_subint = 1, has been\n"
    "  reached without achieving the requested accuracy.";

// About 48 periods of the cosine over [-3, 3] under a peak of height 100 and half-width 0.1 at 0.
// One rule cannot resolve this, so the tests use it wherever a run has to bisect or run out of
// sub-intervals.
double bumpy(double x) { return std::cos(50.0 * x) / (x * x + 1e-2); }

}  // namespace

TEST(AdaptiveDrivers, LimitReached) {
    for (Driver d : {d01ajc, d01akc}) {
        const char *name = d == d01ajc ? "d01ajc" : "d01akc";
        for (Integer limit : {1, 3}) {
            Outcome out;
            run(out, d, bumpy, -3.0, 3.0, 0.0, 1e-12, limit);
            ASSERT_EQ(out.code, ZE_QUAD_MAX_SUBDIV) << name << " " << out.message;
            if (limit == 1) {
                EXPECT_EQ(out.message, kMaxSubdiv1);
            }
            // Every bisection adds one sub-interval, so a run stopped by the limit ends with
            // exactly that many.
            EXPECT_EQ(out.qp.num_subint, limit);
            ASSERT_EQ(out.calls.size(), 1u);
            EXPECT_EQ(out.calls[0].routine, name);
            double sr, se;
            check_list(out.qp, -3.0, 3.0, limit, &sr, &se);
            // Reaching the limit is reported, but the best result so far is still delivered.
            EXPECT_TRUE(std::isfinite(out.result));
        }
    }
}

TEST(AdaptiveDrivers, RoundoffTextShowsTolerancesAsPassed) {
    // A tolerance below the arithmetic's reach: the first rule's estimate is
    // its round-off floor, which stops at once.
    for (Driver d : {d01ajc, d01akc}) {
        Outcome out;
        // Both tolerances are negative and differ from each other, so the text below shows that
        // the signs are kept and the two values are not swapped.
        run(out, d, [](double x) { return std::exp(x); }, 0.0, 1.0, -1e-300, -2e-300, 50);
        EXPECT_EQ(out.code, ZE_QUAD_ROUNDOFF_TOL);
        EXPECT_EQ(out.message,
                  "ZE_QUAD_ROUNDOFF_TOL:\n"
                  "  Round-off error prevents the requested tolerance from being achieved:\n"
                  "  epsabs = -1.0e-300, epsrel = -2.0e-300.");
        EXPECT_EQ(out.qp.num_subint, 1);
        // The code says that the tolerance was out of reach, not that the value is poor: one rule
        // already gives e - 1 to about 1e-15.
        EXPECT_NEAR(out.result, std::numbers::e - 1.0, 1e-15);
    }
}

TEST(AdaptiveDrivers, NegativeTolerancesActAsTheirMagnitudes) {
    for (Driver d : {d01ajc, d01akc}) {
        Outcome pos, neg;
        run(pos, d, bumpy, -3.0, 3.0, 1e-9, 1e-7, 100);
        run(neg, d, bumpy, -3.0, 3.0, -1e-9, -1e-7, 100);
        EXPECT_EQ(pos.code, ZE_NOERROR);
        EXPECT_EQ(neg.code, ZE_NOERROR);
        // Exact equality, since the same magnitudes must lead to the same sequence of bisections
        // and not merely to a close answer.
        EXPECT_EQ(neg.result, pos.result);
        EXPECT_EQ(neg.abserr, pos.abserr);
        EXPECT_EQ(neg.qp.num_subint, pos.qp.num_subint);
    }
}

TEST(AdaptiveDrivers, BadIntegrandAndDivergence) {
    {
        // A pole inside: bisection closes in on it until the interval is a
        // few units of the last place wide.
        Outcome out;
        // The limit of 1000 is far above what closing in on the pole takes, so the bad-behaviour
        // code is met before the limit code.
        run(out, d01akc, [](double x) { return 1.0 / (x - 0.3); }, 0.0, 1.0, 0.0, 1e-10, 1000);
        ASSERT_EQ(out.code, ZE_QUAD_BAD_SUBDIV) << out.message;
        EXPECT_NE(out.message.find("Extremely bad integrand behaviour occurs around the sub-interval"),
                  std::string::npos);
        // Both ends print alike because the sub-interval is narrower than the digits shown in the
        // text.
        EXPECT_NE(out.message.find("(0.3, 0.3)"), std::string::npos) << out.message;
    }
    {
        // The same with extrapolation: 1/|x - 0.3| (the values agree with
        // the reference QUADPACK run of the same method).
        Outcome out;
        run(out, d01ajc, [](double x) { return 1.0 / std::fabs(x - 0.3); }, 0.0, 1.0, 0.0, 1e-8, 200);
        ASSERT_EQ(out.code, ZE_QUAD_BAD_SUBDIV) << out.message;
        EXPECT_NE(out.message.find("(0.3, 0.3)"), std::string::npos) << out.message;
        EXPECT_EQ(out.qp.num_subint, 63);
        double sr, se;
        check_list(out.qp, 0.0, 1.0, 200, &sr, &se);
    }
    {
        // x^-1.5 is not integrable on (0, 1]; the divergence test catches
        // the extrapolated value's sign against the sum's.
        Outcome out;
        run(out, d01ajc, [](double x) { return std::pow(x, -1.5); }, 0.0, 1.0, 0.0, 1e-8, 200);
        EXPECT_EQ(out.code, ZE_QUAD_NO_CONV) << out.message;
        EXPECT_EQ(out.message, "ZE_QUAD_NO_CONV:\n  The integral is probably divergent or slowly convergent.");
        EXPECT_EQ(out.qp.num_subint, 6);
        // Follows from the 6 sub-intervals: 42 * 6 - 21 = 231.
        EXPECT_EQ(out.qp.fun_count, 231);
    }
}

TEST(AdaptiveDrivers, ArgumentErrorLeavesOutputsAlone) {
    for (Driver d : {d01ajc, d01akc}) {
        // Zero is the largest value that is refused; -5 stands for the negative ones.
        for (Integer limit : {0, -5}) {
            Outcome out;
            double keep = 0.0;
            // The address serves as a marker: a driver that cleared or allocated the list before
            // checking its arguments would change it.
            out.qp.sub_int_beg_pts = &keep;  // must not be touched
            run(out, d, bumpy, 0.0, 1.0, 0.0, 1e-6, limit);
            EXPECT_EQ(out.code, ZE_INT_ARG_LT);
            EXPECT_EQ(out.message, "ZE_INT_ARG_LT:\n  On entry, max_num_subint must not be less than 1: "
                                   "max_num_subint = " + std::to_string(limit) + ".");
            // -123.0 and -1 are what the outputs hold before the driver is called.
            EXPECT_EQ(out.result, -123.0);
            EXPECT_EQ(out.abserr, -123.0);
            EXPECT_EQ(out.qp.num_subint, -1);
            EXPECT_EQ(out.qp.sub_int_beg_pts, &keep);
            // keep lives on the stack, so the pointer is taken out again before out goes away and
            // its list could be released.
            out.qp.sub_int_beg_pts = nullptr;
        }
    }
}

TEST(AdaptiveDrivers, ErrorBoxWithoutRecord) {
    zor::test::BoxCapture boxes;
    double result = 0.0, abserr = 0.0;
    Zor_QuadProgress qp{};
    d01akc(bumpy, -3.0, 3.0, 0.0, 1e-12, 1, &result, &abserr, &qp, nullptr);
    // Needed before qp is used again: the next call stores new arrays in it, and the old ones
    // would be lost.
    quad_test::free_progress(qp);
    // Fatal on failure, because the lines below read the first box.
    ASSERT_GE(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("d01akc"), std::string::npos);
    EXPECT_NE(boxes.boxes()[0].text.find("max_num_subint = 1"), std::string::npos);
    // Success with no record shows nothing.
    boxes.clear();
    d01ajc([](double x) { return x; }, 0.0, 1.0, 0.0, 1e-6, 4, &result, &abserr, &qp, nullptr);
    quad_test::free_progress(qp);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(AdaptiveDrivers, CodeOfRecordAfterSuccess) {
    // d01akc leaves the code alone at entry but reports success, so a stale
    // code is replaced; d01ajc clears it at entry.
    for (Driver d : {d01ajc, d01akc}) {
        zor::test::Recorder rec;
        rec.record().code = ZE_ALLOC_FAIL;
        double result, abserr;
        Zor_QuadProgress qp{};
        d(bumpy, 0.0, 1.0, 0.0, 1e-6, 50, &result, &abserr, &qp, rec.fail());
        quad_test::free_progress(qp);
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        // Success reaches the handler as well, as one call that carries ZE_NOERROR.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
    }
}

TEST(AdaptiveDrivers, AllocationFailures) {
    // Six allocations: four arrays and the ordering vector before the core,
    // the rank vector of the final sort after it.
    for (Driver d : {d01ajc, d01akc}) {
        for (long k = 1; k <= 6; ++k) {
            SCOPED_TRACE(k);
            Outcome out;
            {
                zor::test::Recorder rec;
                // Declared after the recorder and confined to this block, so the failure is armed
                // for the driver call and gone before the expectations run. The code is copied out
                // because the recorder ends with the block too.
                zor::test::AllocationFailure fail_kth(k);
                d(bumpy, -3.0, 3.0, 0.0, 1e-8, 100, &out.result, &out.abserr, &out.qp, rec.fail());
                out.code = rec.record().code;
            }
            EXPECT_EQ(out.code, ZE_ALLOC_FAIL);
            // No partial list is left behind, whichever request failed: at k = 5 the four arrays
            // had already been obtained, and at k = 6 they had even been filled.
            EXPECT_EQ(out.qp.sub_int_beg_pts, nullptr);
            EXPECT_EQ(out.qp.sub_int_end_pts, nullptr);
            EXPECT_EQ(out.qp.sub_int_result, nullptr);
            EXPECT_EQ(out.qp.sub_int_error, nullptr);
            // Failures 1 to 5 strike before the integration, so the outputs keep their starting
            // values.
            if (k < 6) {
                EXPECT_EQ(out.qp.num_subint, -1);
                EXPECT_EQ(out.result, -123.0);
            } else {
                // The integration ran: counts and result are there.
                EXPECT_GT(out.qp.num_subint, 1);
                EXPECT_EQ(out.qp.fun_count,
                          d == d01ajc ? 42 * out.qp.num_subint - 21 : 61 * (2 * out.qp.num_subint - 1));
                EXPECT_NE(out.result, -123.0);
            }
        }
        // The seventh allocation is not reached.
        Outcome out;
        {
            zor::test::Recorder rec;
            // Success here shows that six is the full count. A driver that gains or loses an
            // allocation needs this number and the loop above changed together.
            zor::test::AllocationFailure fail_kth(7);
            d(bumpy, -3.0, 3.0, 0.0, 1e-8, 100, &out.result, &out.abserr, &out.qp, rec.fail());
            out.code = rec.record().code;
        }
        EXPECT_EQ(out.code, ZE_NOERROR);
    }
}

TEST(AdaptiveDrivers, SuccessAtTheLastPermittedBisection) {
    // Run once freely, then again with the limit set to the number of
    // sub-intervals that run used: meeting the tolerance in the last
    // permitted bisection (by the sum for d01akc, by the extrapolated value
    // for the end-point singularity under d01ajc) is a success.
    struct P {
        Driver d;
        Integrand f;
    } cases[] = {
        {d01ajc, [](double x) { return 1.0 / std::sqrt(x); }},
        {d01ajc, [](double x) { return std::log(x) / std::sqrt(x); }},
        {d01akc, [](double x) { return 1.0 / std::sqrt(x + 1e-3); }},
    };
    for (const P &p : cases) {
        // Index of the case, which works because p is a reference into the array and not a copy.
        SCOPED_TRACE(&p - cases);
        Outcome free_run, capped;
        run(free_run, p.d, p.f, 0.0, 1.0, 0.0, 1e-10, 200);
        ASSERT_EQ(free_run.code, ZE_NOERROR);
        // Keeps the test meaningful: the run must have bisected at least twice, and the limit used
        // for the short run stays at 2 or more.
        ASSERT_GT(free_run.qp.num_subint, 2);
        run(capped, p.d, p.f, 0.0, 1.0, 0.0, 1e-10, free_run.qp.num_subint);
        EXPECT_EQ(capped.code, ZE_NOERROR) << capped.message;
        // The limit must not influence the path taken, so the capped run repeats the free one bit
        // for bit.
        EXPECT_EQ(capped.result, free_run.result);
        EXPECT_EQ(capped.qp.num_subint, free_run.qp.num_subint);
        // One fewer is not enough.
        Outcome short_run;
        run(short_run, p.d, p.f, 0.0, 1.0, 0.0, 1e-10, free_run.qp.num_subint - 1);
        EXPECT_EQ(short_run.code, ZE_QUAD_MAX_SUBDIV);
    }
}

namespace {
double nan_everywhere(double) { return std::numeric_limits<double>::quiet_NaN(); }
double inf_everywhere(double) { return std::numeric_limits<double>::infinity(); }
// Finite everywhere, for the cases where the range or the weight has to cause the failure.
double one_everywhere(double) { return 1.0; }
}  // namespace

// An integrand or a range that makes the integral undefined: the result or
// its error estimate is not finite, which never meets a tolerance, so every
// adaptive driver ends with a failure code, never with success. NaN, +Inf
// and the overflowing cases side by side.
TEST(AdaptiveHostile, NonFiniteTotalsNeverMeetTheTolerance) {
    const double inf = std::numeric_limits<double>::infinity();
    // The next double after 1, which is 1 + 2^-52. No double lies between the two, so the interval
    // has no midpoint of its own to bisect at.
    const double ulp_past_one = std::nextafter(1.0, 2.0);
    using Call = void (*)(Integrand, double, double, Integer, double *, double *, Zor_QuadProgress *,
                          ZorError *);
    // Each call adapter brings a driver with its own extra arguments to one common signature, so
    // that a single loop can run them all. The adapter for d01amc ignores b.
    const struct {
        const char *what;
        Call call;
        Integrand f;
        double a, b;
    } cases[] = {
        {"d01ajc NaN", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                          Zor_QuadProgress *qp, ZorError *fl) { d01ajc(f, a, b, 0.0, 1e-6, l, r, e, qp, fl); },
         nan_everywhere, 0.0, 1.0},
        {"d01ajc Inf", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                          Zor_QuadProgress *qp, ZorError *fl) { d01ajc(f, a, b, 0.0, 1e-6, l, r, e, qp, fl); },
         inf_everywhere, 0.0, 1.0},
        {"d01akc NaN", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                          Zor_QuadProgress *qp, ZorError *fl) { d01akc(f, a, b, 0.0, 1e-6, l, r, e, qp, fl); },
         nan_everywhere, 0.0, 1.0},
        {"d01akc Inf", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                          Zor_QuadProgress *qp, ZorError *fl) { d01akc(f, a, b, 0.0, 1e-6, l, r, e, qp, fl); },
         inf_everywhere, 0.0, 1.0},
        {"d01akc [0, Inf)", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                               Zor_QuadProgress *qp, ZorError *fl) { d01akc(f, a, b, 0.0, 1e-6, l, r, e, qp, fl); },
         one_everywhere, 0.0, inf},
        {"d01alc Inf", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                          Zor_QuadProgress *qp, ZorError *fl) {
             // One break point, inside the range [0, 1] of this case.
             const double brk[] = {0.5};
             d01alc(f, a, b, 1, brk, 0.0, 1e-6, l, r, e, qp, fl);
         },
         inf_everywhere, 0.0, 1.0},
        {"d01amc Inf", [](Integrand f, double a, double, Integer l, double *r, double *e,
                          Zor_QuadProgress *qp, ZorError *fl) { d01amc(f, 1, a, 0.0, 1e-6, l, r, e, qp, fl); },
         inf_everywhere, 0.0, 0.0},
        {"d01apc NaN", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                          Zor_QuadProgress *qp, ZorError *fl) {
             d01apc(f, a, b, 0.0, 0.0, 0, 0.0, 1e-6, l, r, e, qp, fl);
         },
         nan_everywhere, 0.0, 1.0},
        {"d01apc one ulp, weight 3", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                                        Zor_QuadProgress *qp, ZorError *fl) {
             d01apc(f, a, b, 0.5, 0.5, 3, 0.0, 1e-6, l, r, e, qp, fl);
         },
         one_everywhere, 1.0, ulp_past_one},
        {"d01apc alfa 1e300", [](Integrand f, double a, double b, Integer l, double *r, double *e,
                                 Zor_QuadProgress *qp, ZorError *fl) {
             // Integrand and range are finite here, so the failure has to come from the huge alfa.
             d01apc(f, a, b, 1e300, 0.0, 0, 0.0, 1e-6, l, r, e, qp, fl);
         },
         one_everywhere, 0.0, 1.0},
    };
    for (const auto &c : cases) {
        Outcome out;
        zor::test::Recorder rec;
        c.call(c.f, c.a, c.b, 200, &out.result, &out.abserr, &out.qp, rec.fail());
        // Which failure code is returned is left open; only success is ruled out.
        EXPECT_NE(rec.record().code, ZE_NOERROR)
            << c.what << ": result " << out.result << ", abserr " << out.abserr;
        // Shows that the driver really integrated: a call refused by the check of max_num_subint
        // would have left the starting value -1.
        EXPECT_GE(out.qp.num_subint, 1) << c.what;
    }
}
