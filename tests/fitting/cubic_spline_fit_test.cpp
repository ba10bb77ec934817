// Least-squares cubic spline fit (e02bac) and the interpolating cubic
// spline built on it (e01bac).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cubic_spline_support.h"
#include "frame/alloc.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/outcome.h"
#include "zorvane/e01.h"
#include "zorvane/e02.h"

using zor::test::AllocationFailure;
using zor::test::BadArgs;
using zor::test::BoxCapture;
using zor::test::near_rel;
using zor::test::OwnedSpline;
using zor::test::Recorder;
using zor::test::RecordChecks;
using zor::test::spline_reference;

namespace {

// The tests fit splines to data through e02bac and e01bac and check the coefficients, knots,
// residual and reports. fit runs e02bac with a Recorder and gathers the outcome in a FitResult,
// while the spline stays in the caller's OwnedSpline; eval then reads a fitted spline back at a
// point. For e02bac the caller supplies the knot array and the routine allocates the coefficients,
// whereas e01bac allocates both. The failure tests plant marker values and pointers first, so that
// they can tell how far a routine got before it stopped.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FitResult {
    Integer code = -1;
    std::string text;
    int reports = 0;
    // A sum of squares cannot be negative, so -1 after a call means that the routine never wrote
    // it.
    double rss = -1.0;
};

// Runs e02bac on a record with the given interior knots; the record stays
// with the caller for inspection.
FitResult fit(OwnedSpline &sp, const std::vector<double> &x, const std::vector<double> &y,
              const std::vector<double> &w) {
    Recorder rec;
    FitResult out;
    // The number of points comes from x alone; y and w must be at least as long.
    e02bac(static_cast<Integer>(x.size()), x.data(), y.data(), w.data(), &out.rss, sp.get(), rec.fail());
    out.code = rec.record().code;
    out.reports = static_cast<int>(rec.calls().size());
    // text stays empty when nothing was reported; otherwise it is that of the last report.
    if (!rec.calls().empty()) out.text = rec.calls().back().text;
    return out;
}

// x must lie within the range of the spline, since no error record is passed through which a
// failure could be seen.
double eval(const Zor_Spline &s, double x) {
    double v = kNaN;
    e02bbc(x, &v, &s, nullptr);
    return v;
}

// ---- e02bac ----

TEST(LeastSquaresSpline, MatchesTheReferenceFits) {
    const auto &cases = spline_reference().cases.at("lsq");
    // A missing reference case would otherwise go unnoticed, because the loop runs over whatever
    // is there.
    ASSERT_EQ(cases.size(), 4u);
    for (const auto &[id, f] : cases) {
        SCOPED_TRACE(id);
        const auto &x = f.at("x"), &interior = f.at("interior"), &want = f.at("c");
        // The knots are the interior ones plus four at each end, so three interior knots give n =
        // 11 and seven coefficients.
        const Integer n = static_cast<Integer>(interior.size()) + 8;
        OwnedSpline sp(n, interior);
        const FitResult r = fit(sp, x, f.at("y"), f.at("w"));
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.reports, 1);
        ASSERT_NE(sp.s.c, nullptr);
        // The tolerance is scaled by the largest coefficient in size.
        double cmax = 0.0;
        for (double v : want) cmax = std::fmax(cmax, std::fabs(v));
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(near_rel(sp.s.c[i], want[i], 1e-14 * cmax)) << "c[" << i << "]";
        const double rss_want = f.at("rss")[0];
        if (id == "exact")
            EXPECT_LT(r.rss, 1e-24);  // as many coefficients as points: interpolation
        else
            EXPECT_NEAR(r.rss, rss_want, 1e-13 * rss_want);
        // The caller gives only the interior knots; the fit fills in the four at each end from the
        // first and last abscissa. They are copied, not computed, so exact equality holds.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sp.s.lamda[i], x.front());
            EXPECT_EQ(sp.s.lamda[n - 4 + i], x.back());
        }
    }
}

// A cubic belongs to the spline space whatever the knots are, so the residual is only rounding
// error and the weights cannot change the answer.
TEST(LeastSquaresSpline, ReproducesACubicForAnyKnots) {
    const auto cubic = [](double t) { return ((0.5 * t - 2.0) * t + 1.0) * t - 3.0; };
    std::vector<double> x, y, w;
    for (int i = 0; i <= 40; ++i) {
        x.push_back(-2.0 + 0.1 * i);
        y.push_back(cubic(x.back()));
        // The weights run through 1, 2, 3 to show that uneven weighting leaves an exact fit alone.
        w.push_back(1.0 + (i % 3));
    }
    OwnedSpline sp(13, {-1.5, -0.5, 0.0, 0.7, 1.3});
    const FitResult r = fit(sp, x, y, w);
    ASSERT_EQ(r.code, 0);
    EXPECT_LT(r.rss, 1e-24);
    // The step keeps most points off the data and the knots. The last one is about 1.996, so the
    // right end is tested separately below.
    for (double t = -2.0; t <= 2.0; t += 0.037) EXPECT_NEAR(eval(sp.s, t), cubic(t), 1e-12);
    EXPECT_NEAR(eval(sp.s, 2.0), cubic(2.0), 1e-12);
}

// Each equation is multiplied by its weight, so a common factor of 2 leaves the minimiser where it
// was and multiplies the squared residuals by 4.
TEST(LeastSquaresSpline, DoublingTheWeightsKeepsCAndQuadruplesRss) {
    const auto &f = spline_reference().cases.at("lsq").at("smooth");
    std::vector<double> w2 = f.at("w");
    for (double &v : w2) v *= 2.0;
    OwnedSpline a(11, f.at("interior")), b(11, f.at("interior"));
    const FitResult ra = fit(a, f.at("x"), f.at("y"), f.at("w"));
    const FitResult rb = fit(b, f.at("x"), f.at("y"), w2);
    ASSERT_EQ(ra.code, 0);
    ASSERT_EQ(rb.code, 0);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(near_rel(b.s.c[i], a.s.c[i], 1e-13));
    EXPECT_TRUE(std::isfinite(ra.rss));  // the scale of the tolerance
    EXPECT_NEAR(rb.rss, 4.0 * ra.rss, 1e-13 * 4.0 * ra.rss);
}

TEST(LeastSquaresSpline, ResultDoesNotDependOnOldScratchContents) {
    const auto &f = spline_reference().cases.at("lsq").at("ties");
    const Integer n = static_cast<Integer>(f.at("interior").size()) + 8;
    std::vector<std::vector<double>> results;
    // As doubles these bytes give zero, NaN and a huge finite number of about 1.4e306, so a read
    // of unset workspace would be likely to show in the result.
    for (int fill : {0x00, 0xff, 0x7f}) {
        zor::testing::scratch_fill(fill);
        OwnedSpline sp(n, f.at("interior"));
        const FitResult r = fit(sp, f.at("x"), f.at("y"), f.at("w"));
        // The fill is put back before the assertion, which leaves the test on failure and would
        // otherwise carry the setting into later tests.
        zor::testing::scratch_fill(-1);
        ASSERT_EQ(r.code, 0);
        // The coefficients are copied out because sp ends with each pass of the loop.
        std::vector<double> got(sp.s.c, sp.s.c + (n - 4));
        got.push_back(r.rss);
        results.push_back(got);
    }
    // The same arithmetic on the same data must give the same bits, so no tolerance is allowed.
    // The residual is compared too, as the last element.
    EXPECT_EQ(0, std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(double)));
    EXPECT_EQ(0, std::memcmp(results[0].data(), results[2].data(), results[0].size() * sizeof(double)));
}

TEST(LeastSquaresSpline, StoresNewCoefficientsOverTheOldPointerWithoutFreeingIt) {
    // A pointer the library must not free: freeing it would crash.
    double not_heap[4] = {};
    std::vector<double> x = {0, 1, 2, 3, 4}, y = {1, 2, 0, 1, 3}, w(5, 1.0);
    // With n = 8 there are no interior knots: a single cubic with four coefficients is fitted to
    // five points.
    OwnedSpline sp(8, {});
    sp.s.c = not_heap;
    sp.planted = not_heap;
    sp.s.init1 = 7;
    sp.s.init2 = 8;
    ASSERT_EQ(fit(sp, x, y, w).code, 0);
    // The routine replaces the pointer with an array of its own and does not look after the old
    // one, so a caller who reuses a record must free the earlier array first.
    EXPECT_NE(sp.s.c, not_heap);
    EXPECT_EQ(sp.s.init1, 7);  // the check words belong to the smoothing fit
    EXPECT_EQ(sp.s.init2, 8);
    // A second fit into the same record: the caller frees the first array.
    std::free(sp.s.c);
    // Clearing the pointer keeps the freed address out of the record and gives the null test below
    // a meaning.
    sp.s.c = nullptr;
    ASSERT_EQ(fit(sp, x, y, w).code, 0);
    EXPECT_NE(sp.s.c, nullptr);
}

TEST(LeastSquaresSpline, ReportsSuccessWithoutClearingFirst) {
    std::vector<double> x = {0, 1, 2, 3, 4}, y = {1, 2, 0, 1, 3}, w(5, 1.0);
    OwnedSpline sp(8, {});
    Recorder rec;
    // A stale code neither stops the call nor survives it: success is written over it as 0.
    rec.record().code = 99;
    double rss;
    e02bac(5, x.data(), y.data(), w.data(), &rss, sp.get(), rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, 0);
    EXPECT_EQ(rec.calls()[0].routine, "e02bac");
    EXPECT_EQ(rec.calls()[0].record_code, 0);
    EXPECT_EQ(rec.record().code, 0);
    // With no record nothing is reported.
    BoxCapture boxes;
    // The next fit overwrites the pointer, so the first array has to be released here or it would
    // leak.
    std::free(sp.s.c);
    sp.s.c = nullptr;
    e02bac(5, x.data(), y.data(), w.data(), &rss, sp.get(), nullptr);
    // A success without a record must not show a message box.
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---- e02bac failures ----

struct FitCase {
    const char *what;
    // n is given separately from the interior knots so that a case can ask for a count that is too
    // small.
    Integer n;
    std::vector<double> interior, x, w;
    Integer code;
    const char *text;  // null: not compared
};

// Each case is built to fail at one particular check. In the last, the fifth B-spline lives
// between the knots 1 and 3.2, but the abscissae jump from 0.6 to 3.25, so nothing determines its
// coefficient. In "too few distinct abscissae" five distinct points allow at most 5 + 4 = 9 knots,
// and 10 are given.
TEST(LeastSquaresSpline, ArgumentFailuresReportTheFirstFailingCheck) {
    const std::vector<double> x5 = {0, 1, 2, 3, 4}, w5(5, 1.0);
    const std::vector<FitCase> cases = {
        {"n below 8", 7, {}, x5, w5, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, spline.n must not be less than 8: spline.n = 7."},
        {"interior knot on x[0]", 9, {0.0}, x5, w5, ZE_KNOTS_OUTSIDE_DATA_INTVL,
         "ZE_KNOTS_OUTSIDE_DATA_INTVL:\n  On entry, user-specified knots must be interior to the data "
         "interval,\n  spline.lamda[4] must be greater than x[0] and spline.lamda[spline.n-5] must be "
         "less than x[m-1]:\n  spline.lamda[4] = 0.0000 x[0] = 0.0000 spline.lamda[4] = 0.0000 x[4] = "
         "4.0000."},
        {"interior knot on x[m-1]", 10, {1.0, 4.0}, x5, w5, ZE_KNOTS_OUTSIDE_DATA_INTVL, nullptr},
        {"no interior knots, x[0] = x[m-1]", 8, {}, {2, 2, 2, 2, 2}, w5, ZE_KNOTS_OUTSIDE_DATA_INTVL,
         nullptr},
        {"NaN interior knot", 9, {kNaN}, x5, w5, ZE_KNOTS_OUTSIDE_DATA_INTVL, nullptr},
        {"decreasing knots", 11, {1.0, 3.0, 2.0}, x5, w5, ZE_NOT_INCREASING,
         "ZE_NOT_INCREASING:\n  The sequence spline.lamda is not increasing:\n  spline.lamda[5] = "
         "3.0000, spline.lamda[6] = 2.0000"},
        {"NaN middle knot", 11, {1.0, kNaN, 2.0}, x5, w5, ZE_NOT_INCREASING, nullptr},
        {"negative weight", 8, {}, x5, {1, 1, -0.5, 1, 1}, ZE_WEIGHTS_NOT_POSITIVE,
         "ZE_WEIGHTS_NOT_POSITIVE:\n  On entry, the weights are not strictly positive: weights[2] = "
         "-0.5000."},
        {"zero weight", 8, {}, x5, {1, 1, 1, 1, 0}, ZE_WEIGHTS_NOT_POSITIVE, nullptr},
        {"NaN weight", 8, {}, x5, {1, kNaN, 1, 1, 1}, ZE_WEIGHTS_NOT_POSITIVE, nullptr},
        {"x decreasing", 8, {}, {0, 1, 2, 2, 1.5, 4}, std::vector<double>(6, 1.0), ZE_NOT_INCREASING,
         "ZE_NOT_INCREASING:\n  The sequence x is not increasing:\n  x[3] = 2.0000, x[4] = 1.5000"},
        {"NaN abscissa", 8, {}, {0, 1, kNaN, 3, 4}, w5, ZE_NOT_INCREASING, nullptr},
        {"too few distinct abscissae", 10, {1.5, 2.5}, {0, 1, 1, 2, 3, 3, 4}, std::vector<double>(7, 1.0),
         ZE_KNOTS_DISTINCT_ABSCI_CONS,
         "ZE_KNOTS_DISTINCT_ABSCI_CONS:\n  Too many knots for the number of distinct abscissae, "
         "mdist:\n  spline.n = 10, the number of distinct abscissae = 5.\n  These must satisfy the "
         "constraint spline.n <= mdist + 4"},
        {"n = 8 with three distinct abscissae", 8, {}, {0, 0, 1, 2, 2}, w5, ZE_KNOTS_DISTINCT_ABSCI_CONS,
         nullptr},
        {"two B-splines share one abscissa at the left", 10, {0.5, 0.8}, {0, 1, 2, 3, 4, 5},
         std::vector<double>(6, 1.0), ZE_SW_COND_FAIL,
         "ZE_SW_COND_FAIL:\n  The conditions specified by Schoenberg and Whitney fail."},
        {"five coincident interior knots", 13, {2, 2, 2, 2, 2},
         {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}, std::vector<double>(11, 1.0), ZE_SW_COND_FAIL,
         nullptr},
        {"middle B-spline without an abscissa", 14, {1, 2, 3, 3.1, 3.2, 3.3},
         {0, 0.2, 0.4, 0.6, 3.25, 5, 6, 7, 8, 9, 9.5, 10}, std::vector<double>(12, 1.0), ZE_SW_COND_FAIL,
         nullptr},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The storage is made for at least eight knots even when the case asks for fewer; the bad
        // count is put into the record afterwards.
        OwnedSpline sp(c.n < 8 ? 8 : c.n, c.interior);
        sp.s.n = c.n;
        double sentinel = 0.0;
        sp.s.c = &sentinel;
        sp.planted = &sentinel;  // must be overwritten with null, never freed
        const std::vector<double> y(c.x.size(), 1.0);
        const FitResult r = fit(sp, c.x, y, c.w);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.reports, 1);
        if (c.text != nullptr) {
            EXPECT_EQ(r.text, c.text);
        }
        EXPECT_EQ(r.rss, -1.0);  // written only by the failure of the back substitution
        // A count below 8 is refused before anything is written, so the planted pointer and the
        // marker in the knot array both survive. The later failures set the coefficient pointer to
        // null.
        if (c.n < 8) {
            EXPECT_EQ(sp.s.c, &sentinel);  // untouched
            EXPECT_EQ(sp.knots[0], -12345.0);
        } else {
            EXPECT_EQ(sp.s.c, nullptr);
            // The end knots were written before the knot tests.
            for (int i = 0; i < 4; ++i) {
                // These are the first and last elements as given, even in the cases where x itself
                // is out of order.
                EXPECT_EQ(sp.knots[i], c.x.front());
                EXPECT_EQ(sp.knots[c.n - 4 + i], c.x.back());
            }
        }
    }
}

TEST(LeastSquaresSpline, NoPointsIsReportedBeforeAnythingIsRead) {
    // Zero and a negative count are refused alike, and the text shows the number that was passed.
    for (Integer m : {0, -3}) {
        OwnedSpline sp(8, {});
        double sentinel = 0.0, rss = -1.0;
        sp.s.c = &sentinel;
        sp.planted = &sentinel;
        Recorder rec;
        // Null arrays: reading any of them would crash.
        e02bac(m, nullptr, nullptr, nullptr, &rss, sp.get(), rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = " +
                                           std::to_string(m) + ".");
        // The pointer, the knots and the residual all keep their markers, so the count was tested
        // before any output was touched.
        EXPECT_EQ(sp.s.c, &sentinel);
        EXPECT_EQ(sp.knots[0], -12345.0);
        EXPECT_EQ(rss, -1.0);
    }
}

TEST(LeastSquaresSpline, ZeroDiagonalInTheBackSubstitutionWritesRss) {
    // Weights so small that every weighted B-spline value underflows to
    // zero: no row reaches the factor, whose diagonal stays zero.
    std::vector<double> x = {0, 10, 20, 30, 40}, y = {1, 2, 3, 4, 5}, w(5, 4.9e-324);
    OwnedSpline sp(8, {});
    double sentinel = 0.0;
    sp.s.c = &sentinel;
        sp.planted = &sentinel;
    const FitResult r = fit(sp, x, y, w);
    // The code is the same as for a failed Schoenberg-Whitney test. The residual tells them apart:
    // that test leaves it at -1, while here it has been set to 0. The weights are tiny but
    // positive, so they pass the weight check.
    EXPECT_EQ(r.code, ZE_SW_COND_FAIL);
    EXPECT_EQ(r.rss, 0.0);
    EXPECT_EQ(sp.s.c, nullptr);
}

TEST(LeastSquaresSpline, AllocationFailuresLeaveNoCoefficients) {
    const std::vector<double> x = {0, 1, 2, 3, 4}, y = {1, 2, 0, 1, 3}, w(5, 1.0);
    // k chooses which allocation fails, counted from 1: first the coefficients, then the
    // workspace.
    for (long k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        OwnedSpline sp(8, {});
        double sentinel = 0.0;
        sp.s.c = &sentinel;
        sp.planted = &sentinel;
        FitResult r;
        {
            // The inner scope limits the forced failure to the fit itself, so the checks below run
            // with normal allocation.
            AllocationFailure af(k);
            r = fit(sp, x, y, w);
        }
        EXPECT_EQ(r.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(r.text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        // Failure of a workspace allocation also leaves null here, so the caller has no
        // coefficient array to free.
        EXPECT_EQ(sp.s.c, nullptr);
        EXPECT_EQ(r.rss, -1.0);
        // The coefficient array comes before the end knots are written.
        EXPECT_EQ(sp.knots[0], k == 1 ? -12345.0 : 0.0);
    }
    // Three allocations in all: a fourth failure point is never reached.
    OwnedSpline sp(8, {});
    AllocationFailure af(4);
    EXPECT_EQ(fit(sp, x, y, w).code, 0);
}

TEST(CheckOrder, LeastSquaresSpline) {
    // Checks: n, m, coefficient allocation, knots inside the data, knot
    // order, weights, workspace allocation, x order, distinct abscissae,
    // Schoenberg-Whitney.
    const RecordChecks fit_checks{
        "e02bac", 10, [](BadArgs b, ZorError *f) {
            // The unspoilt data are eight increasing abscissae with unit weights; each flag spoils
            // what its own check looks at.
            std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7}, w(8, 1.0), y(8, 0.0);
            if (b[8]) x = {0, 0, 0, 0, 7, 7, 7, 7};  // two distinct abscissae
            // This must follow the line above, which replaces the whole of x. With both flags set
            // x[4] is 7 and x[5] is 3, so the order is still broken.
            if (b[7]) x[5] = 3.0;                     // below x[4]
            if (b[5]) w[3] = 0.0;
            // Only elements 4 and 5 are interior knots for n = 10; the other eight are left for
            // the fit to fill.
            std::vector<double> knots(10, 0.0);
            // -1 lies left of x[0] = 0. The value 0.5, with 0.8 as the next knot, leaves the
            // second B-spline without an abscissa between 0 and 0.8, which breaks only the
            // Schoenberg-Whitney conditions.
            knots[4] = b[3] ? -1.0 : (b[9] ? 0.5 : 2.0);
            knots[5] = b[4] ? (b[3] ? -2.0 : 1.0) : (b[9] ? 0.8 : 4.0);
            Zor_Spline s{};
            s.n = b[0] ? 7 : 10;
            s.lamda = knots.data();
            double rss;
            // Allocation 1 is the coefficient array and 2 the first of the workspace; 0 lets them
            // all succeed. When both flags are set the earlier one is the one to fail.
            AllocationFailure af(b[2] ? 1 : (b[6] ? 2 : 0));
            e02bac(b[1] ? 0 : 8, x.data(), y.data(), w.data(), &rss, &s, f);
            // The pointer is null after s{} and after a failed fit, and free accepts null, so the
            // same line serves every combination of flags.
            std::free(s.c);
        }};
    zor::test::expect_record_check_order({fit_checks});
}

// ---- e01bac ----

TEST(InterpolatingSpline, MatchesTheReferenceInterpolants) {
    const auto &cases = spline_reference().cases.at("interp");
    ASSERT_EQ(cases.size(), 3u);
    for (const auto &[id, f] : cases) {
        SCOPED_TRACE(id);
        const auto &x = f.at("x"), &y = f.at("y"), &lamda = f.at("lamda"), &c = f.at("c");
        const Integer m = static_cast<Integer>(x.size());
        OwnedSpline sp;
        // e01bac allocates the knots as well as the coefficients, so the test must take over
        // ownership of both.
        sp.own_lamda = true;
        Recorder rec;
        e01bac(m, x.data(), y.data(), sp.get(), rec.fail());
        ASSERT_EQ(rec.record().code, 0);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "e01bac");
        // There is one coefficient for each data point, and a cubic spline has four more knots
        // than coefficients.
        ASSERT_EQ(sp.s.n, m + 4);
        // The knots are taken straight from the abscissae, so they are compared exactly. The
        // interior ones run from x[2] to x[m-3], leaving out the second point and the last but
        // one.
        for (Integer i = 0; i < m + 4; ++i) EXPECT_EQ(sp.s.lamda[i], lamda[i]) << "lamda[" << i << "]";
        double cmax = 0.0;
        for (double v : c) cmax = std::fmax(cmax, std::fabs(v));
        for (Integer i = 0; i < m; ++i) EXPECT_TRUE(near_rel(sp.s.c[i], c[i], 1e-13 * cmax)) << i;
        // The spline must pass through the data, which is checked by evaluation, independently of
        // the stored coefficients.
        for (Integer r = 0; r < m; ++r) EXPECT_NEAR(eval(sp.s, x[r]), y[r], 1e-12) << "at x[" << r << "]";
    }
}

TEST(InterpolatingSpline, ReproducesCubicsOverTheWholeRange) {
    const auto cubic = [](double t) { return ((2.0 * t - 1.0) * t + 0.25) * t + 4.0; };
    // m = 4 is the smallest count allowed and gives one cubic without interior knots.
    for (int m : {4, 5, 9, 30}) {
        SCOPED_TRACE(m);
        std::vector<double> x(m), y(m);
        // The shift of at most 0.02 cannot reverse neighbours, even at m = 30 where they are about
        // 0.103 apart, so x stays strictly increasing.
        for (int i = 0; i < m; ++i) {
            // Uneven spacing, the ends at -1 and 2.
            x[i] = -1.0 + 3.0 * i / (m - 1) + (i > 0 && i < m - 1 ? 0.02 * std::sin(i) : 0.0);
            y[i] = cubic(x[i]);
        }
        OwnedSpline sp;
        sp.own_lamda = true;
        sp.s.init1 = 5;
        e01bac(m, x.data(), y.data(), sp.get(), nullptr);
        ASSERT_EQ(sp.s.n, m + 4);
        // The interpolation leaves this check word as it found it.
        EXPECT_EQ(sp.s.init1, 5);
        // The loop stays short of the right end, so rounding in the sum cannot carry t out of the
        // range.
        for (double t = x.front(); t < x.back(); t += 0.0271) EXPECT_NEAR(eval(sp.s, t), cubic(t), 1e-11);
        if (m == 5) {
            EXPECT_EQ(sp.s.lamda[4], x[2]);  // the one interior knot
        }
    }
}

// Equal abscissae are refused here, although the least-squares fit accepts them: two values at one
// point cannot both be interpolated in general.
TEST(InterpolatingSpline, ArgumentFailuresLeaveTheRecordUntouched) {
    struct Case {
        Integer m;
        std::vector<double> x;
        const char *text;
    };
    const Case cases[] = {
        {3, {0, 1, 2}, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 4: m = 3."},
        {5, {0, 1, 1, 2, 3},
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[1] = 1.0000, "
         "x[2] = 1.0000"},
        {4, {0, 2, 1, 3},
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[1] = 2.0000, "
         "x[2] = 1.0000"},
        {4, {0, 1, kNaN, 3},
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[1] = 1.0000, "
         "x[2] =   nan"},
    };
    for (const Case &c : cases) {
        Zor_Spline s{};
        s.n = 77;
        double sentinel = 0.0;
        // Both pointers get the address of a local variable, so the test can see that they were
        // neither replaced nor cleared.
        s.lamda = s.c = &sentinel;
        const std::vector<double> y(c.x.size(), 0.0);
        Recorder rec;
        e01bac(c.m, c.x.data(), y.data(), &s, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(rec.calls()[0].routine, "e01bac");
        // Argument checks come before any write to the record, so the old count and both pointers
        // are intact.
        EXPECT_EQ(s.n, 77);
        EXPECT_EQ(s.lamda, &sentinel);
        EXPECT_EQ(s.c, &sentinel);
    }
}

TEST(InterpolatingSpline, AllocationFailuresAreAllReportedAsSuch) {
    // Allocations: weights, knots, then the three of the inner fit.
    const std::vector<double> x = {0, 1, 2, 3, 4, 5}, y = {1, 0, 2, 1, 3, 2};
    // The five values of k walk through the allocations in order, and the state of the record
    // afterwards shows how far the routine had got.
    for (long k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Zor_Spline s{};
        s.n = 77;
        double sentinel = 0.0;
        s.lamda = s.c = &sentinel;
        BoxCapture boxes;
        Recorder rec;
        {
            AllocationFailure af(k);
            e01bac(6, x.data(), y.data(), &s, rec.fail());
        }
        EXPECT_TRUE(boxes.boxes().empty());  // the inner fit shows nothing
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_ALLOC_FAIL);
        // The caller sees the failure under the outer name even when it arose inside the inner
        // fit.
        EXPECT_EQ(rec.calls()[0].routine, "e01bac");
        if (k == 1) {
            EXPECT_EQ(s.n, 77);
            EXPECT_EQ(s.lamda, &sentinel);
            EXPECT_EQ(s.c, &sentinel);
        } else if (k == 2) {
            // The knot pointer is cleared by its own failed allocation, while the count and the
            // coefficient pointer still hold their old values. A caller must not trust n on its
            // own here.
            EXPECT_EQ(s.n, 77);
            EXPECT_EQ(s.lamda, nullptr);
            EXPECT_EQ(s.c, &sentinel);
        } else {
            // From the third allocation on, the record already has 6 + 4 = 10 knots. The array
            // survives the failure of the fit and has to be freed by the caller, while the
            // coefficients are null.
            EXPECT_EQ(s.n, 10);
            ASSERT_NE(s.lamda, nullptr);
            // Whole: the end knots too, even when the fit failed before it
            // wrote them.
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(s.lamda[i], 0.0);
                EXPECT_EQ(s.lamda[6 + i], 5.0);
            }
            // With six points the interior knots are x[2] = 2 and x[3] = 3.
            EXPECT_EQ(s.lamda[4], 2.0);
            EXPECT_EQ(s.lamda[5], 3.0);
            EXPECT_EQ(s.c, nullptr);
            std::free(s.lamda);  // the knots stay the caller's
        }
    }
}

TEST(CheckOrder, InterpolatingSpline) {
    const RecordChecks interp_checks{"e01bac", 3, [](BadArgs b, ZorError *f) {
                                         // The flag makes x[3] equal to x[2], which is enough to
                                         // break the strict order.
                                         const double x[] = {0, 1, 2, b[1] ? 2.0 : 3.0, 4};
                                         const double y[] = {0, 0, 0, 0, 0};
                                         Zor_Spline s{};
                                         // Only the first allocation is made to fail here; the
                                         // test above covers the other four.
                                         AllocationFailure af(b[2] ? 1 : 0);
                                         e01bac(b[0] ? 3 : 5, x, y, &s, f);
                                         // Both arrays belong to the caller after a success. After
                                         // a failure here the pointers are still null from s{},
                                         // which free accepts.
                                         std::free(s.lamda);
                                         std::free(s.c);
                                     }};
    zor::test::expect_record_check_order({interp_checks});
}

}  // namespace
