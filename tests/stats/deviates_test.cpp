// The deviates of the beta, gamma, t, chi-squared and F distributions:
// argument errors (NaN included; their order is checked with the other
// distribution routines' in distributions_reports_test.cpp), the failures
// of the computation and how the callers pass them on, closed forms and
// identities, and the values against tests/data/g01_deviates_ref.txt
// (mpmath, made by g01_deviates_ref.py). The largest errors met are
// printed, which is where the accuracy figures in include/zorvane/g01.h
// come from.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <utility>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/g01.h"
#include "zorvane/x02.h"

using zor::test::ArgumentCase;
using zor::test::expect_code;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::kInf;
using zor::test::kNaN;
using zor::test::Recorder;
using zor::test::TableRow;

namespace {

const char *const kSolNotConv =
    "ZE_SOL_NOT_CONV:\n  The solution has failed to converge.\n  However, the result should be a reasonable approximation.";
const char *const kCloseToTail = "ZE_PROBAB_CLOSE_TO_TAIL:\n  The probability is too close to 0.0 or 1.0.";
const char *const kAlgNotConv100 = "ZE_ALG_NOT_CONV:\n  The algorithm has failed to converge in 100 iterations.";

// Runs call on a thread of its own and fails the whole program if it has
// not returned within the time given: a call that loops for ever must not
// hang the suite.
double within_seconds(int seconds, const std::function<double()> &call) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "a deviate did not return within %d seconds\n", seconds);
        std::fflush(stderr);
        std::_Exit(1);
    }
    return result.get();
}

}  // namespace

TEST(DeviateReports, ArgumentErrorsWithTheirTexts) {
    const std::vector<ArgumentCase> cases = {
        {"fec p<0", [](ZorError *f) { return g01fec(-0.5, 1, 1, 0, f); }, "g01fec", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = -0.5."},
        {"fec p NaN", [](ZorError *f) { return g01fec(kNaN, 1, 1, 0, f); }, "g01fec", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = nan."},
        {"fec p>1", [](ZorError *f) { return g01fec(1.25, 1, 1, 0, f); }, "g01fec", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, p must not be greater than 1.0: p = 1.25."},
        {"fec a NaN", [](ZorError *f) { return g01fec(0.5, kNaN, 1, 0, f); }, "g01fec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = nan."},
        {"fec b<=0", [](ZorError *f) { return g01fec(0.5, 1, 0, 0, f); }, "g01fec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = 0."},
        {"fec b NaN", [](ZorError *f) { return g01fec(0.5, 1, kNaN, 0, f); }, "g01fec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = nan."},
        {"fec a>1e6", [](ZorError *f) { return g01fec(0.5, 1000000.5, 1, 0, f); }, "g01fec", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, a must not be greater than 1.0e6: a = 1e+06."},
        {"fec b>1e6", [](ZorError *f) { return g01fec(0.5, 1, kInf, 0, f); }, "g01fec", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, b must not be greater than 1.0e6: b = inf."},
        {"ffc p<0", [](ZorError *f) { return g01ffc(-1e-3, 1, 1, 0, f); }, "g01ffc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = -0.001."},
        {"ffc p NaN", [](ZorError *f) { return g01ffc(kNaN, 1, 1, 0, f); }, "g01ffc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = nan."},
        {"ffc p=1", [](ZorError *f) { return g01ffc(1.0, 1, 1, 0, f); }, "g01ffc", ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, p must not be greater than or equal to 1.0: p = 1."},
        {"ffc a NaN", [](ZorError *f) { return g01ffc(0.5, kNaN, 1, 0, f); }, "g01ffc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = nan."},
        {"ffc a>1e6", [](ZorError *f) { return g01ffc(0.5, 2e6, 1, 0, f); }, "g01ffc", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, a must not be greater than 1.0e6: a = 2e+06."},
        {"ffc b NaN", [](ZorError *f) { return g01ffc(0.5, 1, kNaN, 0, f); }, "g01ffc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = nan."},
        {"fbc p=0", [](ZorError *f) { return g01fbc(Zor_TailLower, 0.0, 5, f); }, "g01fbc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, p must not be less than or equal to 0.0: p = 0."},
        {"fbc p NaN", [](ZorError *f) { return g01fbc(Zor_TailLower, kNaN, 5, f); }, "g01fbc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, p must not be less than or equal to 0.0: p = nan."},
        {"fbc p=1", [](ZorError *f) { return g01fbc(Zor_TailUpper, 1.0, 5, f); }, "g01fbc", ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, p must not be greater than or equal to 1.0: p = 1."},
        {"fbc df<1", [](ZorError *f) { return g01fbc(Zor_TailCentral, 0.9, 0.999, f); }, "g01fbc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, df must not be less than 1.0: df = 0.999."},
        {"fbc df NaN", [](ZorError *f) { return g01fbc(Zor_TailLower, 0.3, kNaN, f); }, "g01fbc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, df must not be less than 1.0: df = nan."},
        {"fbc tail 4", [](ZorError *f) { return g01fbc(4, 0.3, 5, f); }, "g01fbc", ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter tail had an illegal value."},
        {"fbc tail -1", [](ZorError *f) { return g01fbc(-1, 0.3, 5, f); }, "g01fbc", ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter tail had an illegal value."},
        {"fcc p<0", [](ZorError *f) { return g01fcc(-0.25, 3, f); }, "g01fcc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = -0.25."},
        {"fcc p NaN", [](ZorError *f) { return g01fcc(kNaN, 3, f); }, "g01fcc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = nan."},
        {"fcc p=1", [](ZorError *f) { return g01fcc(1.0, 3, f); }, "g01fcc", ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, p must not be greater than or equal to 1.0: p = 1."},
        {"fcc df NaN", [](ZorError *f) { return g01fcc(0.5, kNaN, f); }, "g01fcc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, df must not be less than or equal to 0.0: df = nan."},
        {"fdc p NaN", [](ZorError *f) { return g01fdc(kNaN, 3, 4, f); }, "g01fdc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = nan."},
        {"fdc p=1", [](ZorError *f) { return g01fdc(1.0, 3, 4, f); }, "g01fdc", ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, p must not be greater than or equal to 1.0: p = 1."},
        {"fdc df1 NaN", [](ZorError *f) { return g01fdc(0.5, kNaN, 4, f); }, "g01fdc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, df1 must not be less than or equal to 0.0: df1 = nan."},
        {"fdc df2 0", [](ZorError *f) { return g01fdc(0.5, 3, 0, f); }, "g01fdc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, df2 must not be less than or equal to 0.0: df2 = 0."},
        {"fdc df2 NaN", [](ZorError *f) { return g01fdc(0.5, 3, kNaN, f); }, "g01fdc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, df2 must not be less than or equal to 0.0: df2 = nan."},
    };
    zor::test::expect_argument_errors(cases);
}

TEST(DeviateReports, BoxesOnlyWithoutARecordAndOnlyForFailures) {
    // Without a record a success shows nothing and an error shows its box
    // and the closing box.
    zor::test::BoxCapture boxes;
    EXPECT_GT(g01fdc(0.3, 4, 5, nullptr), 0.0);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(g01fcc(2.0, 4, nullptr), 0.0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine g01fcc: ZE_REAL_ARG_GE:\n"
              "  On entry, p must not be greater than or equal to 1.0: p = 2.");
}

TEST(DeviateReports, NaNProbabilityEndsAtTheFirstCheck) {
    // A NaN p once reached the small-shape start of the gamma deviate
    // (a <= 0.16, through the chi-squared deviate for df <= 0.32), whose
    // loop waits for a convergence test a NaN never meets.
    Recorder rec;
    EXPECT_EQ(within_seconds(20, [&] { return g01ffc(kNaN, 0.1, 1.0, 0.0, rec.fail()); }), 0.0);
    EXPECT_EQ(rec.record().code, ZE_REAL_ARG_LT);
    Recorder chi;
    EXPECT_EQ(within_seconds(20, [&] { return g01fcc(kNaN, 0.2, chi.fail()); }), 0.0);
    EXPECT_EQ(chi.record().code, ZE_REAL_ARG_LT);
    Recorder f;
    EXPECT_EQ(within_seconds(20, [&] { return g01fdc(kNaN, 0.2, 2e5, f.fail()); }), 0.0);
    EXPECT_EQ(f.record().code, ZE_REAL_ARG_LT);
}

TEST(BetaDeviate, EndsClosedFormsAndTolerance) {
    // p = 0 and p = 1 are returned as they are.
    for (double p : {0.0, 1.0}) {
        Recorder rec;
        EXPECT_EQ(g01fec(p, 2.5, 0.5, 0.0, rec.fail()), p);
        expect_success(rec, "g01fec");
    }
    // a = b = 1: uniform; a = 2, b = 1: x = sqrt(p); a = 1, b = 3:
    // x = 1 - (1 - p)^(1/3).
    for (double p : {1e-6, 0.01, 0.3, 0.5, 0.77, 0.999}) {
        Recorder rec;
        EXPECT_NEAR(g01fec(p, 1, 1, 0, rec.fail()), p, 1e-14 * p) << p;
        EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZE_RES_NOT_ACC);
        EXPECT_NEAR(g01fec(p, 2, 1, 0, nullptr), std::sqrt(p), 1e-14 * std::sqrt(p)) << p;
        const double x13 = -std::expm1(std::log1p(-p) / 3.0);
        EXPECT_NEAR(g01fec(p, 1, 3, 0, nullptr), x13, 1e-13 * x13) << p;
    }
    // Exchanging the parameters reflects the deviate: x(p; a, b) = 1 - x(1 - p; b, a).
    for (double p : {0.05, 0.4, 0.9}) {
        EXPECT_NEAR(g01fec(p, 3.5, 12.0, 0, nullptr), 1.0 - g01fec(1.0 - p, 12.0, 3.5, 0, nullptr), 1e-13) << p;
    }
    // A tol outside (10 eps, 1), NaN included, is the default 10 eps: the
    // same bits as tol = 0. A coarse tol gives a coarser value.
    const double fine = g01fec(0.2, 3.5, 2.5, 0.0, nullptr);
    for (double tol : {-1.0, 1.0, 5.0, 1e-300, kNaN}) {
        EXPECT_EQ(g01fec(0.2, 3.5, 2.5, tol, nullptr), fine) << tol;
    }
    EXPECT_NEAR(g01fec(0.2, 3.5, 2.5, 1e-3, nullptr), fine, 1e-2 * fine);
    // The parameter limit 1e6 itself is accepted.
    Recorder rec;
    const double mid = g01fec(0.5, 1e6, 1e6, 1e-8, rec.fail());
    EXPECT_NE(rec.record().code, ZE_REAL_ARG_GT);
    EXPECT_NEAR(mid, 0.5, 1e-8);
}

TEST(BetaDeviate, TinyProbabilityStartsFromTheLogarithm) {
    // p p underflows below about 1.5e-162: the start then takes
    // sqrt(-2 ln p), and every start branch sets a value. With a = 1 the
    // deviate is 1 - (1 - p)^(1/b), about p / b.
    for (double p : {1e-170, 1e-250, 1e-300, 5e-324}) {
        for (double b : {0.5, 1.0, 4.0}) {
            Recorder rec;
            const double x = g01fec(p, 1.0, b, 0.0, rec.fail());
            EXPECT_TRUE(std::isfinite(x)) << p << " " << b;
            EXPECT_GE(x, 0.0);
            EXPECT_LE(x, 1.0);
            if (rec.record().code == ZE_NOERROR) {
                EXPECT_NEAR(x, p / b, 1e-12 * p / b) << p << " " << b;
            }
        }
    }
    // a, b > 1: the normal start; the deviate of beta(2, 2) near 0 is
    // sqrt(p / 3). (Far smaller deviates are reached from the tail's
    // leading term: see FarBelowTheStartFromTheTailsLeadingTerm.)
    const double x = g01fec(1e-40, 2.0, 2.0, 0.0, nullptr);
    const double want = std::sqrt(1e-40 / 3.0);
    EXPECT_NEAR(x, want, 1e-12 * want);
}

TEST(BetaDeviate, UnderflowingDensityStillGivesANumber) {
    // Far in the lower tail with a large a the start can land where the
    // density underflows and the Newton correction is infinite; the step is
    // then cut from the length of the interval instead of becoming NaN.
    // These converge (g01eec falls short of ten times the machine
    // precision on the way, so ZE_RES_NOT_ACC); the deviate's lower tail is
    // p again.
    const double cases[][3] = {{1e-60, 60.0, 1.2}, {1e-100, 400.0, 0.3}, {1e-30, 400.0, 1.2}};
    for (const auto &c : cases) {
        Recorder rec;
        const double x = g01fec(c[0], c[1], c[2], 0.0, rec.fail());
        expect_code(rec, "g01fec", ZE_RES_NOT_ACC);
        double p = 0, q = 0, pdf = 0;
        g01eec(x, c[1], c[2], 0.0, &p, &q, &pdf, nullptr);
        EXPECT_NEAR(p, c[0], 1e-9 * c[0]) << c[1] << " " << c[2];
    }
}

TEST(BetaDeviate, FailuresOfTheComputation) {
    // A small shape with a tiny p: the deviate, (p a B(a, b))^(1/a) to the
    // rounding, about 1e-1000, lies below the smallest subnormal number:
    // 0.0, the nearest double, with the failure, since no relative
    // tolerance holds there.
    Recorder rec;
    const double x = g01fec(1e-100, 0.1, 2.0, 0.0, rec.fail());
    expect_report(rec, "g01fec", ZE_SOL_NOT_CONV, kSolNotConv);
    EXPECT_EQ(x, 0.0);
    // g01eec falls short of ten times the machine precision on the way:
    // converged, but reported.
    Recorder inexact;
    const double y = g01fec(0.9, 2.5, 100.0, 0.0, inexact.fail());
    expect_report(inexact, "g01fec", ZE_RES_NOT_ACC,
                  "ZE_RES_NOT_ACC:\n  The requested accuracy has not been achieved. Use a larger value of tol.");
    const double fine = g01fec(0.9, 2.5, 100.0, 1e-12, nullptr);
    EXPECT_TRUE(std::isfinite(fine));  // the scale of the tolerance
    EXPECT_NEAR(y, fine, 1e-11 * fine);
}

TEST(GammaDeviate, ClosedFormsScaleAndTolerance) {
    Recorder zero;
    EXPECT_EQ(g01ffc(0.0, 2.0, 3.0, 0.0, zero.fail()), 0.0);
    expect_success(zero, "g01ffc");
    // a = 1: exponential, -b ln(1 - p); the scale multiplies.
    for (double p : {1e-12, 1e-4, 0.2, 0.5, 0.9, 1 - 1e-9}) {
        Recorder rec;
        const double g = g01ffc(p, 1.0, 1.0, 0.0, rec.fail());
        expect_success(rec, "g01ffc");
        const double want = -std::log1p(-p);
        EXPECT_NEAR(g, want, 1e-13 * want) << p;
        EXPECT_NEAR(g01ffc(p, 1.0, 2.0, 0.0, nullptr), 2.0 * g, 1e-13 * g) << p;
    }
    // The small-ch start may be accurate enough on its own: no refinement.
    // a = 1/2 far in the lower tail is chi-squared on one degree of
    // freedom halved: p = erf(sqrt(g)) near 2 sqrt(g / pi).
    Recorder early;
    const double g = g01ffc(1e-20, 0.5, 1.0, 0.0, early.fail());
    expect_success(early, "g01ffc");
    const double want = 3.141592653589793 * 1e-40 / 4.0;
    EXPECT_NEAR(g, want, 1e-12 * want);
    // tol outside (50 eps, 1) is the default.
    const double fine = g01ffc(0.3, 2.5, 1.0, 0.0, nullptr);
    for (double tol : {-1.0, 1.0, 1e-300, kNaN}) EXPECT_EQ(g01ffc(0.3, 2.5, 1.0, tol, nullptr), fine) << tol;
    // The limit 1e6 on a is accepted; b has none.
    EXPECT_NEAR(g01ffc(0.5, 1e6, 1e300, 0.0, nullptr), (1e6 - 1.0 / 3.0) * 1e300, 1e-9 * 1e306);
}

TEST(GammaDeviate, FailuresOfTheComputation) {
    // The small-ch start underflows.
    Recorder tail;
    EXPECT_EQ(g01ffc(1e-300, 0.001, 1.0, 0.0, tail.fail()), 0.0);
    expect_report(tail, "g01ffc", ZE_PROBAB_CLOSE_TO_TAIL, kCloseToTail);
    // A tiny shape at an ordinary p with tol = 0 ran out of passes at the
    // rounding (ZE_ALG_NOT_CONV with the count 100); the Newton steps on
    // ln P from its power series that end the passes of a shape below 1/4
    // converge there (mpmath, tests/data/g01_border_ref.py).
    Recorder passes;
    const double want = 1.240536257305722715799374e-8;
    EXPECT_NEAR(g01ffc(0.6174525204661166, 0.027317308748920917, 1.0, 0.0, passes.fail()), want, 1e-13 * want);
    expect_success(passes, "g01ffc");
    // Far in the lower tail of a moderate shape the Wilson and Hilferty
    // start is poor; the series overshot there (ZE_ALG_NOT_CONV, or
    // ZE_GAM_NOT_CONV where it left the positive axis), and a step on the
    // logarithm of the tail now takes its place (mpmath,
    // tests/data/stats_hostile_ref.py, "g01ffc lower p=.. a=..").
    Recorder far;
    EXPECT_NEAR(g01ffc(1e-15, 30.0, 1.0, 0.0, far.fail()), 4.3862061161483078, 1e-11 * 4.39);
    expect_success(far, "g01ffc");
    Recorder gam;
    const double g = g01ffc(3.722338565061895e-10, 0.5 * 34.38977117153183, 2.0, 5e-6, gam.fail());
    EXPECT_NEAR(g, 2.0 * 2.3303001029677921, 1e-5 * 4.66);
    expect_success(gam, "g01ffc");
}

TEST(StudentTDeviate, TailsRoutesAndClosedForms) {
    // P = 0.5 gives 0.0 exactly. Where only the rounding of P makes it 1/2
    // (1 - p/2 or p/2 + 1/2 rounds there) the deviate is d / (2 f(0)),
    // d = |2P - 1| from the caller's p, f the density: df = 1 pi/2, df = 2
    // sqrt 2, the others mpmath (tests/data/stats_hostile_ref.py); Hill's
    // approximation from df = 3 within its own 5e-5.
    struct Centre {
        double df, per_d, rel;
    };
    for (const Centre &c : {Centre{1.0, 1.5707963267948966, 1e-15}, Centre{1.5, 1.4674161077003312, 1e-13},
                            Centre{2.0, 1.4142135623730950, 1e-15}, Centre{2.5, 1.3819456712689513, 1e-13},
                            Centre{3.0, 1.3603495231756634, 5e-5}, Centre{50.0, 1.2595959809080708, 5e-5}}) {
        Recorder rec;
        EXPECT_EQ(g01fbc(Zor_TailLower, 0.5, c.df, rec.fail()), 0.0) << c.df;
        expect_success(rec, "g01fbc");
        const double two = g01fbc(Zor_TailTwoSided, 1.0 - 0x1p-53, c.df, nullptr);
        EXPECT_NEAR(two, 0x1p-53 * c.per_d, c.rel * 0x1p-53 * c.per_d) << c.df;
        const double central = g01fbc(Zor_TailCentral, 1e-17, c.df, nullptr);
        EXPECT_NEAR(central, 1e-17 * c.per_d, c.rel * 1e-17 * c.per_d) << c.df;
    }
    // The four tails name one deviate.
    for (double df : {1.0, 1.5, 2.0, 2.5, 10.0}) {
        const double t = g01fbc(Zor_TailCentral, 0.95, df, nullptr);
        EXPECT_EQ(g01fbc(Zor_TailLower, 0.975, df, nullptr), t) << df;
        EXPECT_EQ(g01fbc(Zor_TailUpper, 0.025, df, nullptr), t) << df;
        EXPECT_EQ(g01fbc(Zor_TailTwoSided, 0.05, df, nullptr), t) << df;
        // 1 - 0.975 is not 0.025 exactly: the lower tail's pm differs in
        // its last bits.
        EXPECT_NEAR(g01fbc(Zor_TailLower, 0.025, df, nullptr), -t, 1e-14 * t) << df;
    }
    EXPECT_NEAR(g01fbc(Zor_TailCentral, 0.95, 10.0, nullptr), 2.2281388519649385, 5e-5 * 2.228);
    // df = 2 and df = 1 in closed form, with the sign of P - 1/2.
    for (double p : {1e-9, 0.01, 0.3, 0.7, 0.999}) {
        const double pm = std::fmin(p, 1.0 - p);
        const double sign = p < 0.5 ? -1.0 : 1.0;
        EXPECT_EQ(g01fbc(Zor_TailLower, p, 2.0, nullptr), sign * std::sqrt(1.0 / (2.0 * pm * (1.0 - pm)) - 2.0)) << p;
        const double cauchy = sign / std::tan(3.141592653589793 * pm);
        EXPECT_NEAR(g01fbc(Zor_TailLower, p, 1.0, nullptr), cauchy, 1e-14 * std::fabs(cauchy)) << p;
    }
}

TEST(StudentTDeviate, SmallTailsThatRoundPToOne) {
    // An upper, two-sided or central tail below half the machine precision
    // makes P round to 1 (and pm to 0, whose deviate is infinite); the
    // small tail itself is used instead. df = 2: sqrt(1/(2 pm (1 - pm)) - 2)
    // at pm = p; df = 1: 1/tan(pi pm).
    const double p = 1e-20;
    EXPECT_NEAR(g01fbc(Zor_TailUpper, p, 2.0, nullptr), std::sqrt(1.0 / (2.0 * p) - 2.0), 1e-15 * 7.1e9);
    EXPECT_NEAR(g01fbc(Zor_TailTwoSided, 2 * p, 2.0, nullptr), std::sqrt(1.0 / (2.0 * p) - 2.0), 1e-15 * 7.1e9);
    EXPECT_NEAR(g01fbc(Zor_TailUpper, p, 1.0, nullptr), 1.0 / (3.141592653589793 * p), 1e-14 / p);
    // Central p = 1 - 2^-53: the two tails hold 2^-54 each.
    const double central = 1.0 - 0x1p-53;
    EXPECT_NEAR(g01fbc(Zor_TailCentral, central, 1.0, nullptr), 1.0 / (3.141592653589793 * 0x1p-54),
                1e-14 / 0x1p-54);
    // df = 10 (Hill's series) and df = 2.5 (the beta deviate): scipy's
    // values of the upper 1e-20 deviate.
    Recorder rec;
    EXPECT_NEAR(g01fbc(Zor_TailUpper, p, 10.0, rec.fail()), 256.4346993183833, 5e-5 * 256.43);
    expect_success(rec, "g01fbc");
    EXPECT_NEAR(g01fbc(Zor_TailUpper, p, 2.5, nullptr), 87654378.9990859, 2e-5 * 8.77e7);
}

TEST(StudentTDeviate, FailuresOfTheComputation) {
    // df = 1 with P within about 5e-15 of 1/2, where 1/tan(pi pm) met the
    // pole of tan and was refused: now tan(pi d / 2), d = 2P - 1 exactly.
    Recorder pole;
    const double p = 0.5 + 1e-15, d = 2.0 * p - 1.0;
    EXPECT_NEAR(g01fbc(Zor_TailLower, p, 1.0, pole.fail()), std::tan(0.5 * 3.141592653589793 * d), 1e-15 * d);
    expect_success(pole, "g01fbc");
    // 1 < df < 3 far in the tail, where the beta deviate's search stopped
    // short (ZE_SOL_NOT_CONV with a t of -6.9e27): the first term of the
    // two-sided tail inverted in closed form (mpmath: 3.4539847278485968e296,
    // tests/data/stats_hostile_ref.py).
    Recorder slow;
    const double t = g01fbc(Zor_TailLower, 1e-300, 1.01, slow.fail());
    expect_success(slow, "g01fbc");
    EXPECT_NEAR(t, -3.4539847278485968e296, 1e-12 * 3.4539847278485968e296);
}

TEST(StudentTDeviate, NearTheCentreAndFarOut) {
    // Next to the centre d = |2P - 1| is taken from the caller's p: the
    // df = 2 formula sqrt(1/(2 pm (1 - pm)) - 2) cancelled to 0 and
    // 1/tan(pi pm) kept eps / d of its digits. Closed forms: df = 1
    // tan(pi d / 2), df = 2 d sqrt(2 / (1 - d^2)); other df the first term
    // d / (2 f(0)) (mpmath, tests/data/stats_hostile_ref.py; the next term
    // is t^2 / 3 times it, below 1e-19 here).
    struct Case {
        Zor_Tail tail;
        double p, df, want, rel;
    };
    const double pi = 3.141592653589793;
    const std::vector<Case> cases = {
        {Zor_TailCentral, 1e-10, 2.0, 1e-10 * std::sqrt(2.0 / (1.0 - 1e-20)), 1e-15},
        {Zor_TailCentral, 1e-10, 1.0, std::tan(0.5 * pi * 1e-10), 1e-15},
        {Zor_TailCentral, 1e-300, 2.0, std::sqrt(2.0) * 1e-300, 1e-15},
        {Zor_TailCentral, 0.001, 1.0, std::tan(0.5 * pi * 0.001), 1e-15},
        {Zor_TailCentral, 0.001, 2.0, 0.001 * std::sqrt(2.0 / (1.0 - 1e-6)), 1e-15},
        {Zor_TailTwoSided, 1.0 - 0x1p-40, 2.0, 0x1p-40 * std::sqrt(2.0 / (1.0 - 0x1p-80)), 1e-15},
        {Zor_TailLower, 0.5 - 0x1p-45, 1.0, -std::tan(pi * 0x1p-45), 1e-15},
        {Zor_TailUpper, 0.5 - 0x1p-45, 2.0, 0x1p-44 * std::sqrt(2.0), 1e-15},
        {Zor_TailCentral, 1e-12, 1.5, 1e-12 * 1.4674161077003312, 1e-12},
        {Zor_TailCentral, 1e-300, 2.5, 1e-300 * 1.3819456712689513, 1e-12},
        {Zor_TailCentral, 1e-12, 10.0, 1e-12 * 1.2849890174652462, 5e-5},
        {Zor_TailCentral, 1e-300, 50.0, 1e-300 * 1.2595959809080708, 5e-5},
        {Zor_TailCentral, 1e-200, HUGE_VAL, 1e-200 * std::sqrt(0.5 * pi), 1e-15},
        // Far out: df = 2 where 1/(2 pm (1 - pm)) overflows, pm = DBL_TRUE_MIN
        // (t = 1/sqrt(2 pm) to the rounding); a two-sided DBL_TRUE_MIN, whose
        // half underflows; Hill's series where 2 pm is subnormal; and the
        // beta route's far tail inverted in closed form (mpmath).
        {Zor_TailUpper, 0x1p-1074, 2.0, 1.0 / std::sqrt(0x1p-1073), 1e-15},
        {Zor_TailTwoSided, 0x1p-1074, 10.0, 5.8847984439944665e32, 5e-5},
        {Zor_TailLower, 0x1p-1074, 3.0, -6.0657619779398583e107, 5e-5},
        {Zor_TailTwoSided, 2e-300, 1.5, 5.2194694273446363e199, 1e-12},
        {Zor_TailUpper, 1e-100, 2.5, 8.7654378822799919e39, 1e-12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tail) + " p " + std::to_string(c.p) + " df " + std::to_string(c.df));
        Recorder rec;
        const double t = g01fbc(c.tail, c.p, c.df, rec.fail());
        expect_success(rec, "g01fbc");
        EXPECT_NEAR(t, c.want, c.rel * std::fabs(c.want)) << t;
    }
}

TEST(ChiSquaredDeviate, ClosedFormsRoutesAndFailures) {
    Recorder zero;
    EXPECT_EQ(g01fcc(0.0, 3.0, zero.fail()), 0.0);
    expect_success(zero, "g01fcc");
    // df = 2: -2 ln(1 - p).
    for (double p : {1e-10, 0.1, 0.5, 0.95, 1 - 1e-8}) {
        const double want = -2.0 * std::log1p(-p);
        EXPECT_NEAR(g01fcc(p, 2.0, nullptr), want, 5e-6 * want) << p;
    }
    // Beyond 1e5 degrees of freedom Wilson and Hilferty's cube, exactly.
    const double df = 100000.5, z = g01cec(0.9, nullptr), h = 2.0 / (9.0 * df);
    const double u = z * std::sqrt(h) + 1.0 - h;
    EXPECT_EQ(g01fcc(0.9, df, nullptr), df * u * u * u);
    // 1e5 itself is the gamma deviate.
    EXPECT_EQ(g01fcc(0.9, 1e5, nullptr), g01ffc(0.9, 5e4, 2.0, 5e-6, nullptr));
    // Failures of the gamma deviate come through under the same codes.
    Recorder tail;
    EXPECT_EQ(g01fcc(1e-300, 0.002, tail.fail()), 0.0);
    expect_report(tail, "g01fcc", ZE_PROBAB_CLOSE_TO_TAIL, kCloseToTail);
    // (A p below the smallest normal number with many degrees of freedom,
    // where the lower ratio keeps few digits.)
    Recorder passes;
    g01fcc(2.4474841465319535e-308, 28774.385967861217, passes.fail());
    expect_report(passes, "g01fcc", ZE_ALG_NOT_CONV, kAlgNotConv100);
    // The lower tails that ran out of passes or failed the incomplete
    // gamma ratio (2 g of the gamma deviates above, mpmath).
    Recorder far;
    EXPECT_NEAR(g01fcc(1e-15, 60.0, far.fail()), 2.0 * 4.3862061161483078, 1e-5 * 8.77);
    expect_success(far, "g01fcc");
    Recorder gam;
    EXPECT_NEAR(g01fcc(3.722338565061895e-10, 34.38977117153183, gam.fail()), 2.0 * 2.3303001029677921, 1e-5 * 4.66);
    expect_success(gam, "g01fcc");
}

TEST(FDeviate, RoutesIdentitiesAndFailures) {
    Recorder zero;
    EXPECT_EQ(g01fdc(0.0, 3.0, 4.0, zero.fail()), 0.0);
    expect_success(zero, "g01fdc");
    // Exchanging the degrees of freedom inverts the deviate of the other
    // tail, within the beta deviate's accuracy.
    for (double p : {0.01, 0.3, 0.8}) {
        for (const auto &d : {std::pair{3.0, 7.0}, std::pair{0.7, 20.0}, std::pair{12.0, 5.0}}) {
            const double f = g01fdc(p, d.first, d.second, nullptr);
            EXPECT_TRUE(std::isfinite(f)) << p;  // the scale of the tolerance
            EXPECT_NEAR(f, 1.0 / g01fdc(1.0 - p, d.second, d.first, nullptr), 2e-5 * f) << p;
        }
    }
    // One side beyond 1e5: the chi-squared deviate of the other side over
    // its degrees of freedom.
    EXPECT_EQ(g01fdc(0.3, 10.0, 2e5, nullptr), g01fcc(0.3, 10.0, nullptr) / 10.0);
    EXPECT_EQ(g01fdc(0.95, 2e5, 10.0, nullptr), 10.0 / g01fcc(1.0 - 0.95, 10.0, nullptr));
    EXPECT_NEAR(g01fdc(0.95, 2e5, 10.0, nullptr), 2.538, 1e-3);
    // At df1 = 1e5 the beta route: x = 1 - 4e-5 there, and 1 - x comes as
    // the deviate of the complementary problem, so f keeps the tolerance.
    EXPECT_NEAR(g01fdc(0.95, 1e5, 10.0, nullptr), 2.538, 1e-3);
    // Both beyond 1e5: the normal approximation, near 1 + z sqrt(2 / df).
    Recorder normal;
    const double fn = g01fdc(0.9, 4e5, 4e5, normal.fail());
    expect_success(normal, "g01fdc");
    EXPECT_NEAR(fn, 1.0 + g01cec(0.9, nullptr) * std::sqrt(2.0 * 2.0 / 4e5), 1e-4);

    // The chi-squared routes pass the gamma deviate's failures on:
    // close to a tail and a failed incomplete gamma ratio give 0.0, a
    // deviate out of passes ZE_SOL_NOT_CONV with the value made as usual.
    // (Up to 2e6 degrees of freedom on the large side a deviate that did
    // not converge, or a p whose 1 - p is 1, takes the beta route instead:
    // those cases beside 2e5 are checked against mpmath in
    // hostile_arguments_test.cpp; here the large side is 3e6.)
    Recorder tail;
    EXPECT_EQ(g01fdc(1e-300, 0.002, 2e5, tail.fail()), 0.0);
    expect_report(tail, "g01fdc", ZE_PROBAB_CLOSE_TO_TAIL, kCloseToTail);
    // (g01fcc no longer fails the incomplete gamma ratio on the lower tails
    // that did: 3.722338565061895e-10 on 34.38977117153183 beside 3e6
    // succeeds now; it runs out of passes below the smallest normal number.)
    Recorder gam;
    EXPECT_NEAR(g01fdc(3.722338565061895e-10, 34.38977117153183, 3e6, gam.fail()),
                2.0 * 2.3303001029677921 / 34.38977117153183, 1e-5 * 0.1355);
    expect_success(gam, "g01fdc");
    Recorder passes;
    g01fdc(2.4474841465319535e-308, 28774.385967861217, 3e6, passes.fail());
    expect_report(passes, "g01fdc", ZE_SOL_NOT_CONV, kSolNotConv);
    // df1 beyond the beta route with p below half the machine precision:
    // 1 - p is 1, whose chi-squared deviate does not exist.
    Recorder one;
    EXPECT_EQ(g01fdc(1e-17, 3e6, 10.0, one.fail()), 0.0);
    expect_report(one, "g01fdc", ZE_PROBAB_CLOSE_TO_TAIL, kCloseToTail);
    // The beta route: a failure of the beta deviate is ZE_SOL_NOT_CONV,
    // with f made from the value it returned: here a deviate near 1e-601,
    // which underflows to 0.0.
    Recorder beta;
    EXPECT_EQ(g01fdc(1e-300, 1.0, 1.0, beta.fail()), 0.0);
    expect_report(beta, "g01fdc", ZE_SOL_NOT_CONV, kSolNotConv);
}

namespace {

struct Allowance {
    double rel;  // of the reference value
    double abs;  // floor
};

// The rows of the reference table file in tests/data, read once.
const std::vector<TableRow> &reference_rows(const std::string &file) {
    static std::map<std::string, std::vector<TableRow>> tables;
    auto found = tables.find(file);
    if (found == tables.end()) found = tables.emplace(file, zor::test::read_reference_table(file)).first;
    return found->second;
}

// Checks every row called name of the table file: got(row) against the
// value in field 4, within the row's allowance; prints the largest relative
// error.
void check_deviates(const char *name, const std::function<Allowance(const TableRow &)> &allowance,
                    const std::function<double(const TableRow &, Integer &)> &got,
                    const std::string &file = "g01_deviates_ref.txt") {
    const std::vector<TableRow> &table = reference_rows(file);
    int count = 0;
    double worst = 0.0;
    for (const TableRow &row : table) {
        if (row.text(0) != name) continue;
        ++count;
        const double want = row.real(4);
        Integer code = -1;
        const double value = got(row, code);
        EXPECT_TRUE(code == ZE_NOERROR || code == ZE_RES_NOT_ACC) << name << " line " << row.line << " code " << code;
        const double err = std::fabs(value - want);
        const Allowance allow = allowance(row);
        EXPECT_LE(err, allow.rel * std::fabs(want) + allow.abs)
            << name << " line " << row.line << ": got " << value << " want " << want;
        if (want != 0.0) worst = zor::test::worst(worst, err / std::fabs(want));
    }
    EXPECT_GT(count, 0) << name;
    std::printf("%-6s %4d rows: largest relative error %.3g\n", name, count, worst);
}

double arg(const TableRow &r, int i) { return r.real(static_cast<std::size_t>(i)); }

}  // namespace

TEST(DeviateAccuracy, BetaAgainstReference) {
    // tol = 0 is ten times the machine precision; the iteration stops when
    // the step or the correction falls below that times x.
    check_deviates(
        "beta", [](const TableRow &) { return Allowance{4e-11, 0.0}; },
        [](const TableRow &r, Integer &code) {
            ZorError fail{};
            const double x = g01fec(arg(r, 1), arg(r, 2), arg(r, 3), 0.0, &fail);
            code = fail.code;
            return x;
        });
}

TEST(DeviateAccuracy, GammaAgainstReference) {
    check_deviates(
        "gamma", [](const TableRow &) { return Allowance{5e-12, 0.0}; },
        [](const TableRow &r, Integer &code) {
            ZorError fail{};
            const double g = g01ffc(arg(r, 1), arg(r, 2), arg(r, 3), 0.0, &fail);
            code = fail.code;
            return g;
        });
}

TEST(DeviateAccuracy, StudentTAgainstReference) {
    // df = 1 and 2 in closed form, from pm as the tail's P leaves it
    // (1 - p rounded, for instance: a relative error up to 1.2e-16 / pm);
    // the beta deviate at tolerance 5e-6 for 1 < df < 3 (near t = 0, where
    // x nears 1, 1 - x as the complementary deviate, so t keeps the
    // tolerance there too); Hill's approximation from df = 3.
    check_deviates(
        "t",
        [](const TableRow &r) {
            const Zor_Tail tail = static_cast<Zor_Tail>(r.integer(1));
            const double p = arg(r, 2), df = arg(r, 3);
            const double small = tail == Zor_TailLower || tail == Zor_TailUpper ? std::fmin(p, 1.0 - p)
                                                                                : 0.5 * std::fmin(p, 1.0 - p);
            // df = 2 near t = 0 subtracts 2 from a number near 2: t^2
            // keeps an absolute error near 4e-16, t about 2e-16 / t.
            if (df == 1.0) return Allowance{1e-13 + 1.2e-16 / small, 0.0};
            if (df == 2.0) return Allowance{1e-13 + 1.2e-16 / small, 1e-15 / std::fabs(r.real(4))};
            if (df < 3.0) return Allowance{2e-5, 0.0};
            return Allowance{5e-5, 0.0};
        },
        [](const TableRow &r, Integer &code) {
            ZorError fail{};
            const double t = g01fbc(static_cast<Zor_Tail>(r.integer(1)), arg(r, 2), arg(r, 3), &fail);
            code = fail.code;
            return t;
        });
}

TEST(DeviateAccuracy, ChiSquaredAgainstReference) {
    // The gamma deviate at tolerance 5e-6; Wilson and Hilferty's cube
    // beyond 1e5 degrees of freedom.
    check_deviates(
        "chi2", [](const TableRow &r) { return Allowance{arg(r, 2) > 1e5 ? 1e-6 : 1e-5, 0.0}; },
        [](const TableRow &r, Integer &code) {
            ZorError fail{};
            const double x = g01fcc(arg(r, 1), arg(r, 2), &fail);
            code = fail.code;
            return x;
        });
}

TEST(DeviateAccuracy, FAgainstReference) {
    // The beta deviate at tolerance 5e-6 turned into x / (1 - x), with
    // 1 - x as the complementary deviate where x > 1/2, so f keeps the
    // tolerance on both sides; the chi-squared and normal limits beyond 1e5
    // degrees of freedom.
    check_deviates(
        "f",
        [](const TableRow &r) {
            const double d1 = arg(r, 2), d2 = arg(r, 3);
            if (d1 > 1e5 || d2 > 1e5) return Allowance{2e-3, 0.0};
            return Allowance{2e-5, 0.0};
        },
        [](const TableRow &r, Integer &code) {
            ZorError fail{};
            const double f = g01fdc(arg(r, 1), arg(r, 2), arg(r, 3), &fail);
            code = fail.code;
            return f;
        });
}

namespace {

// The reference table of the deviates at the edges of their ranges.
const char *const kEdges = "g01_deviate_edges_ref.txt";

// What check_deviates calls for a row: call(row, fail), which must succeed.
std::function<double(const TableRow &, Integer &)> succeeding(
    const std::function<double(const TableRow &, ZorError *)> &call) {
    return [call](const TableRow &r, Integer &code) {
        ZorError fail{};
        const double value = call(r, &fail);
        code = fail.code;
        EXPECT_EQ(code, ZE_NOERROR) << "line " << r.line;
        return value;
    };
}

double f_of_row(const TableRow &r, ZorError *fail) { return g01fdc(arg(r, 1), arg(r, 2), arg(r, 3), fail); }

}  // namespace

TEST(BetaDeviate, FarBelowTheStartFromTheTailsLeadingTerm) {
    // Deviates from 1e-290 to 1e-8 (mpmath), far below the start's floor
    // sqrt(eps), from which the steps, each leaving x at no less than
    // about (1 - 1/a) x, did not reach them in 100 steps (1e-12 with
    // shapes 0.2 and 5 ended at 6.4e-44 for 1.4e-61). With tol = 0 the
    // iteration meets ten times the machine precision as far as g01eec's
    // probabilities allow: 10 eps / a next to a small a, more where a meets
    // b = 100 (1.8e-12 at a = 0.05).
    for (double tol : {0.0, 5e-6}) {
        check_deviates(
            "beta", [tol](const TableRow &) { return Allowance{tol == 0.0 ? 2.5e-12 : tol, 0.0}; },
            succeeding([tol](const TableRow &r, ZorError *fail) {
                return g01fec(arg(r, 1), arg(r, 2), arg(r, 3), tol, fail);
            }),
            kEdges);
    }
    // With b = 1 the deviate is p^(1/a) exactly; here it is subnormal and
    // still met.
    Recorder sub;
    const double x = g01fec(1e-300, 0.97, 1.0, 0.0, sub.fail());
    expect_success(sub, "g01fec");
    const double want = std::exp(std::log(1e-300) / 0.97);
    EXPECT_NEAR(x, want, 1e-10 * want);
}

TEST(BetaDeviate, LargerFirstShapeFarInTheLowerTail) {
    // a from 2 to 1000, b from 0.094 to 100, p from 1e-300 to 1e-20
    // (mpmath; deviates from 1e-150 to 0.99). Steps on P from a start where
    // P exceeds p by tens of orders of magnitude gain about a factor e
    // each and ran out (1e-60 with a = 10, b = 1.5 ended at 1.5e-5 for
    // 8.77e-7; 6.3e-109 with a = 706, b = 0.094 at 0.87 for 0.71); the
    // steps on ln P that follow meet the tolerance. Where the steps from the
    // start converge but g01eec fell short of ten times the machine
    // precision on the way (a density that underflows at the start), they
    // report ZE_RES_NOT_ACC as they did; check_deviates takes either code.
    // With tol = 0 within 4.4e-14 (a = 2 beside b = 100, g01eec's accuracy
    // there).
    for (double tol : {0.0, 5e-6}) {
        check_deviates(
            "beta_big_a", [tol](const TableRow &) { return Allowance{tol == 0.0 ? 1e-13 : tol, 0.0}; },
            [tol](const TableRow &r, Integer &code) {
                ZorError fail{};
                const double x = g01fec(arg(r, 1), arg(r, 2), arg(r, 3), tol, &fail);
                code = fail.code;
                return x;
            },
            kEdges);
    }
    // The two that ran out of steps, with success now.
    const double cases[][4] = {{1e-60, 10.0, 1.5, 8.773607951495687901e-7},
                               {6.301065874578023e-109, 706.2923714013416, 0.09400366617263621, 0.7098991797001321826}};
    for (const auto &c : cases) {
        Recorder rec;
        const double x = g01fec(c[0], c[1], c[2], 0.0, rec.fail());
        expect_success(rec, "g01fec");
        EXPECT_NEAR(x, c[3], 1e-13 * c[3]) << c[1] << " " << c[2];
    }
}

// A first shape below 1/4 beside a larger second one, where the deviate x
// lies at most 1/2 but b x beyond 1/2 (tests/data/g01fec_beyond_series_ref.txt,
// mpmath at 50 digits): the steps on ln I_x from the lower tail's power
// series do not reach there, so that x keeps P's relative error over a.
// With tol = 0 a success is within 16 eps / a (15.4 eps / a at a = 0.24,
// b = 10, p = 0.999), ZE_RES_NOT_ACC within 1e-13. Steps taken there from
// the series as if it reached gave a = 0.2, b = 30, p = 0.99 with success
// 22.8 eps / a off (it ends 11 eps / a off, short of tol).
TEST(BetaDeviate, SmallShapeBeyondTheReachOfTheLowerSeries) {
    const double eps = x02ajc();
    int cases = 0, short_of_tol = 0;
    double worst_success = 0.0, worst_short = 0.0;
    for (const TableRow &row : zor::test::read_reference_table("g01fec_beyond_series_ref.txt")) {
        const double p = row.real(1), a = row.real(2), b = row.real(3), want = row.real(4);
        ASSERT_TRUE(a < 0.25 && want <= 0.5 && b * want > 0.5) << "line " << row.line;
        ZorError fail{};
        const double x = g01fec(p, a, b, 0.0, &fail);
        const double err = std::fabs(x - want) / want;
        if (fail.code == ZE_NOERROR) {
            EXPECT_LE(err, 16.0 * eps / a) << "line " << row.line;
            worst_success = zor::test::worst(worst_success, err * a / eps);
        } else {
            EXPECT_EQ(fail.code, ZE_RES_NOT_ACC) << "line " << row.line;
            EXPECT_LE(err, 1e-13) << "line " << row.line;
            worst_short = zor::test::worst(worst_short, err);
            ++short_of_tol;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 72);
    std::printf("beta deviates beyond the lower series, %d rows: %.3g eps / a with success, %.3g in %d short of tol\n", cases,
                worst_success, worst_short, short_of_tol);
}

TEST(FDeviate, FarInTheLowerTail) {
    // The beta route where the beta deviate lies far below sqrt(eps)
    // (mpmath): 1e-15 on 0.5 and 4 df is 3.2768e-60, which ended at
    // 2.5e-33 with ZE_SOL_NOT_CONV; and with a larger df1, where the steps
    // from the start ran out above the deviate (1e-60 on 20 and 3 df,
    // 1e-300 on 300 and 9 df, which ended 23 times too large). Within the
    // beta deviate's tolerance.
    check_deviates(
        "f", [](const TableRow &) { return Allowance{1e-5, 0.0}; }, succeeding(f_of_row), kEdges);
}

TEST(FDeviate, LargeFirstDfTakesTheCallersUpperTail) {
    // df1 beyond 1e5: df2 over the chi-squared deviate on df2 whose upper
    // tail is p, the limit the routine takes (mpmath). Between 2^-40 and
    // 2^-20 the deviate of 1 - p would be off by up to 2^-53 / p of the
    // tail, 8.5e-7 of f at p = 1e-12; the deviate of p itself lies within
    // 2.1e-9 (the passes stop once ch moves by at most 5e-6, a step of a
    // series that by then leaves far less).
    check_deviates(
        "flimit", [](const TableRow &) { return Allowance{1e-8, 0.0}; }, succeeding(f_of_row), kEdges);
}

TEST(ChiSquaredDeviate, WilsonHilfertyOverTheWholeRangeOfP) {
    // Beyond 1e5 degrees of freedom the cube is not refined: its relative
    // error is within (0.28 |z|^3 + 0.5) h^(3/2), h = 2 / (9 df), z the
    // normal deviate of p, from the smallest subnormal p to 1 - 2^-53
    // (mpmath): 2.1e-7 for p from 1e-10 to 1 - 1e-10 just above 1e5, but
    // 5.3e-5 at p = 5e-324 there.
    check_deviates(
        "chi2",
        [](const TableRow &r) {
            const double z = g01cec(arg(r, 1), nullptr), h = 2.0 / (9.0 * arg(r, 2));
            return Allowance{(0.28 * std::fabs(z * z * z) + 0.5) * h * std::sqrt(h), 0.0};
        },
        succeeding([](const TableRow &r, ZorError *fail) { return g01fcc(arg(r, 1), arg(r, 2), fail); }), kEdges);
}
