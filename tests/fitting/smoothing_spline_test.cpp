// The smoothing cubic spline with knots chosen by the fit (e02bec) and its
// building blocks: B-spline values, third-derivative jumps, the rational
// step of the smoothing parameter and knot addition.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/e01.h"
#include "zorvane/e02.h"
#include "zorvane/x02.h"

namespace {

using zor::test::AllocationFailure;
using zor::test::BadArgs;
using zor::test::Recorder;
using zor::test::RecordChecks;
using Vec = std::vector<double>;

// The two records of a smoothing fit; frees what the library attached.
struct Fit {
    // Both records start zeroed, so their pointers are null until a call attaches arrays. A cold
    // start fills them and later warm starts carry on from them, so one Fit must live through a
    // whole cold-to-warm sequence.
    Zor_Spline sp{};
    Zor_Comm comm{};
    // A sum of squares cannot be negative, so -1.0 still being here after a call shows that the
    // call did not write rss.
    double rss = -1.0;
    Fit() = default;
    // The destructor frees raw pointers held in the records, so a copy would free the same arrays
    // a second time.
    Fit(const Fit &) = delete;
    Fit &operator=(const Fit &) = delete;
    ~Fit() { release(); }
    // The arrays go back through std::free, so the pointers must be heap blocks or null by the
    // time this runs. Tests that put other addresses into the records have to take them out before
    // the Fit is destroyed.
    void release() {
        std::free(sp.lamda);
        std::free(sp.c);
        std::free(comm.work);
        std::free(comm.iwork);
        // Nulling makes a second release harmless, such as the destructor's after an explicit
        // call, because std::free accepts null.
        sp.lamda = sp.c = comm.work = nullptr;
        comm.iwork = nullptr;
    }
    // Calls e02bec on this object's records and returns the recorded code. m is taken from x
    // alone, so y and w must be at least as long as x. The message is copied to text if the caller
    // asks for it.
    Integer run(Zor_StartKind start, const Vec &x, const Vec &y, const Vec &w, double s, Integer nest,
                std::string *text = nullptr) {
        Recorder rec;
        e02bec(start, static_cast<Integer>(x.size()), x.data(), y.data(), w.data(), s, nest, &rss, &comm,
               &sp, rec.fail());
        // The handler is expected to be called once per fit, on success as well as on failure, so
        // a missing or doubled report fails whichever test made the call.
        EXPECT_EQ(rec.calls().size(), 1u);
        // The expectation above does not stop the function, so the emptiness test is still needed
        // before indexing.
        if (text != nullptr && !rec.calls().empty()) *text = rec.calls()[0].text;
        return rec.record().code;
    }
    // Returns a copy, so a caller can keep the old knots while the next run changes the record.
    Vec knots() const { return Vec(sp.lamda, sp.lamda + sp.n); }
    // A cubic spline has four coefficients fewer than knots: n = 8 gives 4, and n = 12 gives 8.
    Vec coef() const { return Vec(sp.c, sp.c + sp.n - 4); }
    double value(double x) const {
        double v = 0.0;
        e02bbc(x, &v, &sp, nullptr);
        return v;
    }
};

// Recomputes the residual sum through the evaluator, independently of the rss the fit reports. The
// weight multiplies the residual before squaring and so enters squared: w = 2 with a residual of
// 0.5 adds 1.0.
double weighted_rss(const Fit &f, const Vec &x, const Vec &y, const Vec &w) {
    double r = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double d = w[i] * (f.value(x[i]) - y[i]);
        r += d * d;
    }
    return r;
}

// ---- comparison with the reference fits ----

struct RefFit {
    std::string set;
    int index;
    // ier is 1 where the fit ran out of knots, which the test maps to ZE_NUM_KNOTS_1D_GT; the
    // other values are expected to give code 0.
    Integer nest, ier, n;
    // s is the bound asked for and fp the residual sum the reference fit reached.
    double s, fp;
    Vec knots, coef;
    // Pairs of an abscissa and the spline's value there.
    std::vector<std::pair<double, double>> values;
};

struct Reference {
    // Keyed by the set's name, then by the column: "x", "y" or "w".
    std::map<std::string, std::map<std::string, Vec>> data;
    std::vector<RefFit> fits;
};

// Parses the table on the first call and keeps the result for later ones. Rows are joined by the
// key "set/number", and a fit row must come before its knots, coef and value rows, because at()
// throws on an unknown key.
const Reference &reference() {
    static const Reference ref = [] {
        Reference r;
        // Holds positions rather than pointers, since push_back may move the fits and leave
        // pointers dangling.
        std::map<std::string, std::size_t> at;
        for (const auto &row : zor::test::read_reference_table("smoothing_spline_reference.txt")) {
            // In a data row the third field is a column name; in the other kinds it is the fit's
            // number within the set.
            const std::string kind = row.text(0), key = row.text(1) + "/" + row.text(2);
            if (kind == "data") {
                Vec v;
                for (std::size_t i = 3; i < row.size(); ++i) v.push_back(row.real(i));
                // A repeated data row replaces the earlier one, unlike the knots and coef rows
                // below, which add up.
                r.data[row.text(1)][row.text(2)] = v;
            } else if (kind == "fit") {
                RefFit f;
                f.set = row.text(1);
                f.index = static_cast<int>(row.integer(2));
                f.nest = static_cast<Integer>(row.integer(4));
                f.s = row.real(5);
                f.ier = static_cast<Integer>(row.integer(6));
                f.n = static_cast<Integer>(row.integer(7));
                f.fp = row.real(8);
                at[key] = r.fits.size();
                r.fits.push_back(f);
            } else if (kind == "knots" || kind == "coef") {
                RefFit &f = r.fits.at(at.at(key));
                Vec &v = kind == "knots" ? f.knots : f.coef;
                // Appends without clearing, so a long list may be spread over several rows with
                // the same key, in order.
                for (std::size_t i = 3; i < row.size(); ++i) v.push_back(row.real(i));
            } else if (kind == "value") {
                r.fits.at(at.at(key)).values.emplace_back(row.real(3), row.real(4));
            }
        }
        return r;
    }();
    return ref;
}

TEST(SmoothingSpline, MatchesTheReferenceFits) {
    const Reference &ref = reference();
    // Guards against a shortened table, with which the loop would pass after checking too little.
    ASSERT_EQ(ref.fits.size(), 14u);
    for (const RefFit &f : ref.fits) {
        SCOPED_TRACE(f.set + " s=" + std::to_string(f.s));
        const auto &d = ref.data.at(f.set);
        Fit fit;
        const Integer code = fit.run(Zor_Cold, d.at("x"), d.at("y"), d.at("w"), f.s, f.nest);
        EXPECT_EQ(code, f.ier == 1 ? ZE_NUM_KNOTS_1D_GT : 0);
        // This has to be an ASSERT: the loops below index both sets of arrays up to f.n.
        ASSERT_EQ(fit.sp.n, f.n);
        double cmax = 0.0;
        // The largest coefficient sets the scale of the tolerances: with cmax = 5, coefficients
        // and values may differ by 5e-10.
        for (double c : f.coef) cmax = std::fmax(cmax, std::fabs(c));
        // Knots must agree to the last bit, while the computed coefficients are given a tolerance.
        for (Integer i = 0; i < f.n; ++i) EXPECT_EQ(fit.sp.lamda[i], f.knots[i]) << i;
        for (Integer i = 0; i < f.n - 4; ++i) EXPECT_NEAR(fit.sp.c[i], f.coef[i], 1e-10 * cmax) << i;
        // The absolute term takes over when fp is close to zero, as in interpolation, where a
        // purely relative bound would ask for exact equality.
        EXPECT_NEAR(fit.rss, f.fp, 1e-10 * f.fp + 1e-14);
        for (const auto &[x, v] : f.values) EXPECT_NEAR(fit.value(x), v, 1e-10 * cmax) << x;
        // rss is the residual sum of the spline in the record.
        EXPECT_NEAR(weighted_rss(fit, d.at("x"), d.at("y"), d.at("w")), fit.rss, 1e-9 * fit.rss + 1e-13);
        // The search for the smoothing parameter stops within 0.1% of s, so s = 2 allows 1.998 to
        // 2.002. That does not apply to interpolation (s = 0), to the plain cubic (n = 8), whose
        // sum may lie far below s, or to a fit that ran out of knots.
        if (f.ier == 0 && f.s > 0.0 && f.n > 8) {
            EXPECT_LT(std::fabs(fit.rss - f.s), 0.001 * f.s);
        }
    }
}

// ---- closed cases ----

Vec noisy_x(int m) {
    Vec x(m);
    // The sine term changes by at most about 0.15 from one point to the next, less than the 0.3
    // step, so the abscissae are uneven but strictly increasing, as e02bec requires.
    for (int i = 0; i < m; ++i) x[i] = 0.3 * i + 0.1 * std::sin(1.7 * i);
    return x;
}
Vec noisy_y(const Vec &x) {
    Vec y(x.size());
    // The ripple of at most 0.05 stands in for noise. It is a fixed formula, so repeated runs see
    // the same data.
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = std::cos(x[i]) + 0.05 * std::sin(13.0 * i * i);
    return y;
}

TEST(SmoothingSpline, ZeroSmoothingGivesTheInterpolant) {
    // s = 0 and an s below the machine precision both interpolate.
    for (double s : {0.0, 0.5 * x02ajc()}) {
        // m = 4 is the smallest count accepted and gives 8 knots with none inside; m = 5 gives 9
        // and so the first interior knot.
        for (int m : {4, 5, 9, 23}) {
            SCOPED_TRACE(m);
            const Vec x = noisy_x(m), y = noisy_y(x), w(m, 1.0);
            Fit fit;
            // With s = 0 the call refuses a nest below m + 4, so this is the smallest room that
            // works.
            ASSERT_EQ(fit.run(Zor_Cold, x, y, w, s, m + 4), 0);
            ASSERT_EQ(fit.sp.n, m + 4);
            Zor_Spline ip{};
            e01bac(m, x.data(), y.data(), &ip, nullptr);
            ASSERT_EQ(ip.n, m + 4);
            for (int i = 0; i < m + 4; ++i) EXPECT_EQ(fit.sp.lamda[i], ip.lamda[i]);
            for (int i = 0; i < m; ++i) EXPECT_NEAR(fit.sp.c[i], ip.c[i], 1e-12);
            for (int i = 0; i < m; ++i) EXPECT_NEAR(fit.value(x[i]), y[i], 1e-12);
            // Far tighter than the pointwise checks: residuals of 1e-13 at 23 points sum to
            // 2.3e-25, but a single one of 1e-12 would already fail.
            EXPECT_LT(fit.rss, 1e-24);
            // e01bac attached these arrays to a bare record, which has no destructor to free them.
            std::free(ip.lamda);
            std::free(ip.c);
        }
    }
}

TEST(SmoothingSpline, LargeSmoothingGivesTheLeastSquaresCubic) {
    const int m = 30;
    const Vec x = noisy_x(m), y = noisy_y(x);
    Vec w(m);
    // The weights cycle through 0.5, 1.5 and 2.5, so a fit that ignored them or applied them
    // wrongly would give other coefficients.
    for (int i = 0; i < m; ++i) w[i] = 0.5 + (i % 3);
    Zor_Spline ls{};
    Vec lk(8);
    // Eight knots are the four at each end and none between, so e02bac fits one cubic over the
    // whole range, the same spline a large s should lead to.
    ls.n = 8;
    ls.lamda = lk.data();
    double lrss = 0.0;
    e02bac(m, x.data(), y.data(), w.data(), &lrss, &ls, nullptr);
    // The first s lies only 0.05% above the cubic's own residual sum, inside the 0.1% stopping
    // tolerance; the last is so large that any cubic would do. The cubic must be returned as it is
    // for all three.
    for (double s : {lrss * 1.0005, lrss * 10.0, 1e30}) {
        SCOPED_TRACE(s);
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, x, y, w, s, m + 4), 0);
        ASSERT_EQ(fit.sp.n, 8);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(fit.sp.c[i], ls.c[i], 1e-12);
        EXPECT_NEAR(fit.rss, lrss, 1e-12 * lrss);
        EXPECT_LE(fit.rss, s);
    }
    // Only c is freed, because the knots belong to lk.
    std::free(ls.c);
}

TEST(SmoothingSpline, WarmSequenceRefinesTheSameKnots) {
    const int m = 80;
    const Vec x = noisy_x(m), y = noisy_y(x), w(m, 1.0);
    Fit fit;
    ASSERT_EQ(fit.run(Zor_Cold, x, y, w, 2.0, m + 4), 0);
    // The work array keeps the polynomial's residual sum at a place that depends on n. This first
    // fit is itself the polynomial, so n = 8 and the index is 10. It is read now, while the record
    // still describes that fit.
    const double rpoly = fit.comm.work[3 + fit.sp.n - 1];
    Vec before = fit.knots();
    // s falls from fit to fit, so each warm start needs as many knots as the one before or more.
    for (double s : {0.5, 0.2, 0.1, 0.06, 0.04}) {
        SCOPED_TRACE(s);
        ASSERT_EQ(fit.run(Zor_Warm, x, y, w, s, m + 4), 0);
        EXPECT_LT(std::fabs(fit.rss - s), 0.001 * s);
        EXPECT_NEAR(weighted_rss(fit, x, y, w), fit.rss, 1e-9 * s);
        // The earlier interior knots are all still there.
        const Vec now = fit.knots();
        ASSERT_GE(now.size(), before.size());
        // Skips the four end knots on both sides: with 10 knots it visits indices 4 and 5, and
        // with 8 none.
        for (std::size_t i = 4; i + 4 < before.size(); ++i) {
            bool found = false;
            // Exact comparison is meant: a refinement keeps the old knots as they are and does not
            // recompute them.
            for (double t : now) found = found || t == before[i];
            EXPECT_TRUE(found) << before[i];
        }
        before = now;
    }
    // A warm start at or above the polynomial's residual sum starts again
    // from the polynomial: the same fit as a cold start.
    for (double s : {rpoly, 2.0}) {
        ASSERT_EQ(fit.run(Zor_Warm, x, y, w, s, m + 4), 0);
        Fit cold;
        ASSERT_EQ(cold.run(Zor_Cold, x, y, w, s, m + 4), 0);
        // Equality is exact from here to rss, which shows that nothing from the earlier warm fits
        // leaks into the restarted one.
        EXPECT_EQ(fit.knots(), cold.knots());
        EXPECT_EQ(fit.coef(), cold.coef());
        EXPECT_EQ(fit.rss, cold.rss);
    }
    // s = 0 on a warm start gives the interpolant.
    ASSERT_EQ(fit.run(Zor_Warm, x, y, w, 0.0, m + 4), 0);
    EXPECT_EQ(fit.sp.n, m + 4);
    EXPECT_LT(fit.rss, 1e-20);
}

TEST(SmoothingSpline, TooFewKnotsLeavesTheLastFitUsable) {
    const int m = 60;
    const Vec x = noisy_x(m), y = noisy_y(x), w(m, 1.0);
    Fit fit;
    std::string text;
    // A nest of 12 leaves room for 12 - 8 = 4 interior knots, too few to bring the residual sum of
    // 60 points down to 0.01.
    ASSERT_EQ(fit.run(Zor_Cold, x, y, w, 0.01, 12, &text), ZE_NUM_KNOTS_1D_GT);
    EXPECT_EQ(text,
              "ZE_NUM_KNOTS_1D_GT:\n  The number of knots needed is greater than nest, nest = 12.\n"
              "  If nest is already large say, nest > m/2 this may indicate that\n"
              "  possibly s is too small: s = 0.0100");
    // The fit stopped with the array full, and the record still holds a consistent spline: the
    // next check recomputes rss from it.
    EXPECT_EQ(fit.sp.n, 12);
    EXPECT_NEAR(weighted_rss(fit, x, y, w), fit.rss, 1e-12);
    EXPECT_GT(fit.rss, 0.01);
    // A warm start with a larger s goes on from there.
    ASSERT_EQ(fit.run(Zor_Warm, x, y, w, fit.rss * 1.5, 12), 0);
    EXPECT_NEAR(weighted_rss(fit, x, y, w), fit.rss, 1e-12);
}

TEST(SmoothingSpline, NonFiniteDataEndWithNoAdditionalKnotsOrReachTheInterpolant) {
    const int m = 12;
    const Vec x = noisy_x(m);
    // NaN, +Inf and -Inf ordinates, then a +Inf weight (the last run).
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0}) {
        SCOPED_TRACE(bad);
        Vec y = noisy_y(x), w(m, 1.0);
        // Here 0.0 is just the marker for the weight run; the ordinates stay as they were.
        if (bad == 0.0)
            w[5] = HUGE_VAL;
        else
            y[5] = bad;
        Fit fit;
        std::string text;
        EXPECT_EQ(fit.run(Zor_Cold, x, y, w, 0.1, m + 4, &text), ZE_NO_ADDITIONAL_KNOTS);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(text.rfind("ZE_NO_ADDITIONAL_KNOTS:\n", 0), 0u);
        EXPECT_NE(text.find("s = 0.10000."), std::string::npos) << text;
        // No knot was added: the record still holds the eight end knots of the first cubic.
        EXPECT_EQ(fit.sp.n, 8);
        // Accepts infinity as well as NaN; the interpolant's sum further down must be NaN.
        EXPECT_FALSE(std::isfinite(fit.rss));
        // s = 0: the interpolating spline, the bad value carried into it;
        // its residual sum is no number.
        Fit ip;
        EXPECT_EQ(ip.run(Zor_Cold, x, y, w, 0.0, m + 4), 0);
        EXPECT_EQ(ip.sp.n, m + 4);
        EXPECT_FALSE(std::isfinite(ip.value(x[5])));
        EXPECT_TRUE(std::isnan(ip.rss));
    }
}

TEST(SmoothingSpline, ReportsSuccessWithoutClearingTheCode) {
    const Vec x = noisy_x(10), y = noisy_y(x), w(10, 1.0);
    Fit fit;
    Recorder rec;
    // A stale code, there to show that success writes 0 over it. The call is made directly because
    // run() creates its own Recorder and offers no way to preset the code.
    rec.record().code = 77;
    e02bec(Zor_Cold, 10, x.data(), y.data(), w.data(), 0.1, 14, &fit.rss, &fit.comm, &fit.sp, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.record().code, 0);
    // Without a record the call runs the same.
    Fit quiet;
    e02bec(Zor_Cold, 10, x.data(), y.data(), w.data(), 0.1, 14, &quiet.rss, &quiet.comm, &quiet.sp, nullptr);
    EXPECT_EQ(quiet.coef(), fit.coef());
    // A warm start checks these two words to recognise records filled by a cold start; the warm
    // start test below spoils them one at a time.
    EXPECT_EQ(fit.sp.init1, ZOR_CHECK_WORD1);
    EXPECT_EQ(fit.sp.init2, ZOR_CHECK_WORD2);
}

// ---- argument checks ----

TEST(SmoothingSpline, ArgumentChecksComeInOrder) {
    // start, m, nest, s < 0, s = 0 with nest < m+4, a weight, an abscissa.
    // (weights[0] is tested before the others; its text differs from theirs
    // only in numbers, so the table below covers it.)
    const std::vector<RecordChecks> family = {
        {"e02bec", 7, [](BadArgs b, ZorError *f) {
             static const double y[] = {1, 0, 2, 1, 0};
             // Flag 6 makes x[2] equal to x[1], the smallest breach of strict increase.
             const double x[] = {0, 1, b[6] ? 1.0 : 2.0, 3, 4};
             const double w[] = {1, 1, b[5] ? 0.0 : 1.0, 1, 1};
             Zor_Comm comm{};
             Zor_Spline sp{};
             double rss = -1.0;
             // 7 is below the general minimum of 8; 8 passes that test but not the m + 4 = 9
             // needed when s = 0; 9 passes both.
             const Integer nest = b[2] ? 7 : b[4] ? 8 : 9;
             // The start is warm although the records are empty: if no argument were bad, the call
             // would still end with ZE_ENUMTYPE_WARM, so rss and work must stay untouched either
             // way.
             e02bec(b[0] ? 5 : Zor_Warm, b[1] ? 3 : 5, x, y, w, b[3] ? -1.0 : 0.0, nest, &rss, &comm, &sp, f);
             EXPECT_EQ(rss, -1.0);
             EXPECT_EQ(comm.work, nullptr);
         }}};
    zor::test::expect_record_check_order(family);

    // The texts, and the interleaving of the weight and abscissa checks.
    struct Case {
        Zor_StartKind start;
        Integer m, nest;
        double s;
        Vec x, w;
        std::string text;
    };
    const Vec gx = {0, 1, 2, 3, 4}, gw(5, 1.0);
    const double nan = std::nan("");
    // The NaN rows expect rejection, so the checks must fail on any value not known to be good.
    // The last rows show weights and abscissae tested together, point by point. With a bad weight
    // and a repeated x both at index 2 the weight is reported; with the bad weight at index 3 the
    // repeat at index 2 comes first.
    const std::vector<Case> cases = {
        {9, 5, 9, 0.0, gx, gw, "ZE_BAD_PARAM:\n  On entry parameter start had an illegal value."},
        {Zor_Cold, 3, 9, 0.0, gx, gw, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 4: m = 3."},
        {Zor_Cold, 5, 7, 0.0, gx, gw, "ZE_INT_ARG_LT:\n  On entry, nest must not be less than 8: nest = 7."},
        {Zor_Cold, 5, 9, -0.5, gx, gw, "ZE_REAL_ARG_LT:\n  On entry, s must not be less than 0.0: s = -0.5."},
        {Zor_Cold, 5, 9, nan, gx, gw, "ZE_REAL_ARG_LT:\n  On entry, s must not be less than 0.0: s = nan."},
        {Zor_Cold, 5, 8, 0.0, gx, gw,
         "ZE_SF_D_K_CONS:\n  On entry, s = 0.0000, nest = 8, m = 5.\n  Constraint: nest >= m+4 when s = 0.0"},
        {Zor_Cold, 5, 9, 0.1, gx, {-1, 1, 1, 1, 1},
         "ZE_WEIGHTS_NOT_POSITIVE:\n  On entry, the weights are not strictly positive: weights[0] = -1.0000."},
        {Zor_Cold, 5, 9, 0.1, {0, 1, 1, 3, 4}, {1, 1, nan, 1, 1},
         "ZE_WEIGHTS_NOT_POSITIVE:\n  On entry, the weights are not strictly positive: weights[2] =    nan."},
        {Zor_Cold, 5, 9, 0.1, {0, 1, 1, 3, 4}, {1, 1, 1, 0, 1},
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[1] = 1.0000, x[2] = 1.0000"},
        {Zor_Cold, 5, 9, 0.1, {0, 1, nan, 3, 4}, gw,
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[1] = 1.0000, x[2] =   nan"},
    };
    const Vec gy = {1, 0, 2, 1, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Zor_Comm comm{};
        Zor_Spline sp{};
        double rss = -1.0;
        Recorder rec;
        e02bec(c.start, c.m, c.x.data(), gy.data(), c.w.data(), c.s, c.nest, &rss, &comm, &sp, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(rss, -1.0);
        // A rejected call must not have attached anything, which is also why these bare records
        // need no freeing.
        EXPECT_EQ(comm.work, nullptr);
        EXPECT_EQ(sp.lamda, nullptr);
    }
}

TEST(SmoothingSpline, WarmStartNeedsTheRecordsOfAColdStart) {
    const int m = 20;
    const Vec x = noisy_x(m), y = noisy_y(x), w(m, 1.0);
    const std::string text =
        "ZE_ENUMTYPE_WARM:\n  start has been set to Zor_Warm at the first call of this function.\n"
        "  It must be set to Zor_Cold at the first call.";
    {
        Fit fresh;
        std::string got;
        EXPECT_EQ(fresh.run(Zor_Warm, x, y, w, 0.1, m + 4, &got), ZE_ENUMTYPE_WARM);
        EXPECT_EQ(got, text);
    }
    // Each way a warm start's records can disagree with its call.
    enum Spoil { kWord1, kWord2, kWork, kIwork, kLamda, kCoef, kMarker, kM, kNest, kSmallN, kLargeN };
    // Walks the enumerators by value, so they must stay consecutive, with kWord1 first and kLargeN
    // last, and a new one needs its own case in the switch.
    for (int spoil = kWord1; spoil <= kLargeN; ++spoil) {
        SCOPED_TRACE(spoil);
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, x, y, w, 0.1, m + 4), 0);
        // The original pointers are kept because some cases null them in the records; without the
        // copies the arrays could be neither compared nor freed afterwards.
        double *work = fit.comm.work;
        Integer *iwork = fit.comm.iwork;
        double *lamda = fit.sp.lamda, *coef = fit.sp.c;
        const Integer n = fit.sp.n;
        Integer call_m = m, call_nest = m + 4;
        switch (spoil) {
            case kWord1: fit.sp.init1 = 0; break;
            case kWord2: fit.sp.init2 = 0; break;
            case kWork: fit.comm.work = nullptr; break;
            case kIwork: fit.comm.iwork = nullptr; break;
            case kLamda: fit.sp.lamda = nullptr; break;
            case kCoef: fit.sp.c = nullptr; break;
            case kMarker: work[0] = 0.0; break;
            // 19 points would be a legal call in itself, so the refusal can come only from the
            // disagreement with the cold start.
            case kM: call_m = m - 1; break;
            // A nest of m + 3 is legal here because s is 0.05 and not 0; again only the mismatch
            // with the records is wrong.
            case kNest: call_nest = m + 3; break;
            case kSmallN: fit.sp.n = 7; break;
            // One more than the nest of 24, so the count cannot belong to these arrays, just as 7
            // lies below the minimum of 8.
            case kLargeN: fit.sp.n = m + 5; break;
        }
        // Sized with the saved n and read through the saved pointer, since the record's own may be
        // spoiled by now.
        const Vec cbefore(coef, coef + n - 4);
        const double rss = fit.rss;
        Recorder rec;
        // Called directly because run() would take m from x.size() and could not pass call_m.
        e02bec(Zor_Warm, call_m, x.data(), y.data(), w.data(), 0.05, call_nest, &fit.rss, &fit.comm, &fit.sp,
               rec.fail());
        EXPECT_EQ(rec.record().code, ZE_ENUMTYPE_WARM);
        EXPECT_EQ(fit.rss, rss);
        EXPECT_EQ(Vec(coef, coef + n - 4), cbefore);
        // Puts the arrays back so that the Fit's destructor frees them; the spoiled n and check
        // words do not matter for that.
        fit.comm.work = work;
        fit.comm.iwork = iwork;
        fit.sp.lamda = lamda;
        fit.sp.c = coef;
    }
}

TEST(SmoothingSpline, AllocationFailuresFreeWhatTheCallTook) {
    const int m = 10;
    const Vec x = noisy_x(m), y = noisy_y(x), w(m, 1.0);
    // Abscissae far from unit scale take a scaled copy first: when it cannot
    // be had, nothing else is touched; after it the record's arrays fail as
    // at unit scale, one allocation later.
    Vec huge = x;
    // Multiplying by a power of two changes the exponents and not the digits, so the points keep
    // their relative spacing exactly.
    for (double &v : huge) v = std::ldexp(v, 600);
    const struct {
        const Vec *x;
        long before;  // allocations ahead of the record's arrays
    } cases[] = {{&x, 0}, {&huge, 1}};
    for (const auto &c : cases) {
        // Fails each allocation in turn: work, iwork, c and lamda, after the scaled copy if there
        // is one. For the huge data k = 1 is the copy and k = 5 is lamda.
        for (long k = 1; k <= 4 + c.before; ++k) {
            // Tells the two data sets apart in the trace: 3 is the third allocation at unit scale,
            // 103 the third with the huge data.
            SCOPED_TRACE(k + 100 * c.before);
            Fit fit;
            // Addresses of locals, put in the records to show which pointers the call replaced.
            // They are not heap blocks, so they must be cleared before the Fit is destroyed.
            double sentinel = 0.0;
            Integer isentinel = 0;
            fit.comm.work = &sentinel;
            fit.comm.iwork = &isentinel;
            fit.sp.c = &sentinel;
            fit.sp.lamda = &sentinel;
            Integer code;
            {
                // The inner block ends the forced failure before the checks run, so that their own
                // allocations work normally.
                AllocationFailure af(k);
                code = fit.run(Zor_Cold, *c.x, y, w, 0.1, m + 4);
            }
            EXPECT_EQ(code, ZE_ALLOC_FAIL);
            // Those allocated before the failure are freed and nulled; the
            // others keep the caller's pointers.
            EXPECT_EQ(fit.comm.work, k > 1 + c.before ? nullptr : &sentinel);
            // At unit scale with k = 3, work and iwork had been taken and are now null, while c
            // still holds the sentinel.
            EXPECT_EQ(fit.comm.iwork, k > 2 + c.before ? nullptr : &isentinel);
            EXPECT_EQ(fit.sp.c, k > 3 + c.before ? nullptr : &sentinel);
            // lamda is allocated last, so in none of these runs was there a block to replace the
            // caller's pointer.
            EXPECT_EQ(fit.sp.lamda, &sentinel);
            EXPECT_EQ(fit.rss, -1.0);
            fit.comm.work = nullptr;
            fit.comm.iwork = nullptr;
            fit.sp.c = fit.sp.lamda = nullptr;
        }
    }
}

// ---- building blocks ----

TEST(SmoothingBlocks, BsplineValuesAreTheBasisOfTheSpline) {
    // Double knot inside, to test coinciding knots too.
    const Vec t = {0, 0, 0, 0, 0.7, 1.3, 1.3, 2.9, 4, 4, 4, 4};
    const Integer n = static_cast<Integer>(t.size());
    for (Integer l = 4; l <= n - 4; ++l) {
        // The intervals are numbered from 1, so l stands for t[l-1] to t[l]. The double knot at
        // 1.3 makes l = 6 empty, and no point lies inside it.
        if (!(t[l - 1] < t[l])) continue;
        for (double f : {0.0, 0.31, 0.77}) {
            // f stays below 1 because the right end belongs to the next interval.
            const double x = t[l - 1] + f * (t[l] - t[l - 1]);
            double h[6];
            e02bev(t.data(), 3, x, l, h);
            double sum = 0.0;
            for (int i = 0; i < 4; ++i) {
                // The spline with one unit coefficient, through the evaluator.
                Vec c(n - 4, 0.0);
                // On interval l the four nonzero cubic B-splines have coefficients l-4 to l-1: 0
                // to 3 for l = 4, and 4 to 7, the last ones, for l = 8.
                c[l - 4 + i] = 1.0;
                Zor_Spline sp{n, const_cast<double *>(t.data()), c.data(), 0, 0};
                double v = 0.0;
                e02bbc(x, &v, &sp, nullptr);
                EXPECT_NEAR(h[i], v, 1e-15) << l << " " << x;
                EXPECT_GE(h[i], 0.0);
                sum += h[i];
            }
            // The B-splines that are nonzero at a point add up to 1 there, which catches errors in
            // scaling.
            EXPECT_NEAR(sum, 1.0, 1e-15);
        }
    }
    double h0[1] = {-1.0};
    // Degree 0 has a single B-spline, equal to 1 on its own interval; x = 1.0 lies between t[4] =
    // 0.7 and t[5] = 1.3, which is l = 5.
    e02bev(t.data(), 0, 1.0, 5, h0);
    EXPECT_EQ(h0[0], 1.0);
}

TEST(SmoothingBlocks, JumpRowsGiveTheThirdDerivativeJumps) {
    const Vec t = {-1, -1, -1, -1, -0.4, 0.1, 0.2, 1.5, 2.5, 2.5, 2.5, 2.5};
    const Integer n = static_cast<Integer>(t.size()), nc = n - 4, ni = n - 8;
    // One row of five entries per interior knot, because five cubic B-splines have that knot among
    // theirs.
    Vec b(5 * ni);
    e02bew(t.data(), n, 5, b.data());
    // The number of intervals over the whole range, the inverse of their mean length: 5 / 3.5, or
    // 1 / 0.7. The rows are scaled by it.
    const double fac = (nc - 3) / (t[n - 1] - t[0]);
    Vec c = {0.3, -1.2, 2.0, 0.5, 1.1, -0.7, 0.9, 0.2};
    Zor_Spline sp{n, const_cast<double *>(t.data()), c.data(), 0, 0};
    for (Integer r = 1; r <= ni; ++r) {
        // Row 1 belongs to t[4] = -0.4 and row 4 to t[7] = 1.5.
        const double knot = t[r + 3];
        double left[4], right[4];
        e02bcc(Zor_DerivLeft, knot, left, &sp, nullptr);
        e02bcc(Zor_DerivRight, knot, right, &sp, nullptr);
        double row = 0.0;
        for (int j = 0; j < 5; ++j) row += b[(r - 1) * 5 + j] * c[r - 1 + j];
        // Element 3 is the third derivative. The rows leave out the factor 3! = 6 and the cube of
        // fac, together about 17.5 here, so the jump is divided by both before comparing.
        const double jump = (right[3] - left[3]) / (6.0 * fac * fac * fac);
        EXPECT_NEAR(row, jump, 1e-12 * (1.0 + std::fabs(jump))) << r;
        // On a cubic (the coefficients of x^3 by Marsden's identity) every
        // row vanishes: a constant is the simplest one.
        double sum = 0.0;
        // Coefficients that are all 1 give the constant 1, which has no jumps, so the entries of a
        // row must cancel.
        for (int j = 0; j < 5; ++j) sum += b[(r - 1) * 5 + j];
        EXPECT_NEAR(sum, 0.0, 1e-12 * std::fabs(b[(r - 1) * 5]));
    }
}

TEST(SmoothingBlocks, RationalStepFindsTheRootOfTheModel) {
    // f(p) = (alpha + beta p)/(1 + gamma p) - s, decreasing in p.
    const double alpha = 5.0, beta = 0.2, gamma = 3.0, s = 1.0;
    auto f = [&](double p) { return (alpha + beta * p) / (1.0 + gamma * p) - s; };
    // Setting f to zero gives alpha + beta p = s + s gamma p, so p = 4 / 2.8, about 1.43.
    const double root = (alpha - s) / (s * gamma - beta);
    struct Case {
        double p1, p2, p3;
    };
    // The values of p2 lie on both sides of the root, for a finite upper end and for one at
    // infinity: 0.9 and 1.0 are below it and move p1, while 2.0 is above it and moves p3.
    for (const Case &k : std::vector<Case>{{0.1, 0.9, 4.0}, {0.0, 2.0, 30.0}, {0.2, 1.0, -1.0}, {1.0, 2.0, 0.0}}) {
        double p1 = k.p1, f1 = f(p1), p3 = k.p3;
        // A p3 that is not positive stands for infinity, and f3 is then the limit of f, 0.2 / 3 -
        // 1, about -0.93.
        double f3 = p3 > 0.0 ? f(p3) : beta / gamma - s;
        const double f2 = f(k.p2);
        const double p = e02bex(&p1, &f1, k.p2, f2, &p3, &f3);
        // The model has the same rational form as f, and three points determine it, so a single
        // step must land on the root.
        EXPECT_NEAR(p, root, 1e-13 * root);
        // Exactly one end moved to (p2, f2).
        if (f2 >= 0.0) {
            // f decreases, so a value that is not negative puts p2 on the left of the root.
            // Replacing that end keeps the root between p1 and p3.
            EXPECT_EQ(p1, k.p2);
            EXPECT_EQ(f1, f2);
            EXPECT_EQ(p3, k.p3);
        } else {
            EXPECT_EQ(p3, k.p2);
            EXPECT_EQ(f3, f2);
            EXPECT_EQ(p1, k.p1);
        }
    }
}

TEST(SmoothingBlocks, KnotAdditionSplitsTheLargestInterval) {
    const Vec x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    struct Case {
        Vec x, t;  // data and the ten knots (room for one more)
        Vec sums;
        std::vector<Integer> counts;
        Vec knots_after;  // interior knots after the call
        Vec sums_after;
        std::vector<Integer> counts_after;
    };
    // The trailing -1 is the free slot; the insertion must move the end knots into it.
    const Vec t3711 = {0, 0, 0, 0, 3, 7, 11, 11, 11, 11, -1};
    const Vec t379 = {0, 0, 0, 0, 3, 7, 9, 9, 9, 9, -1};
    // Leaves out 1 and 2, so the first interval has no inner points although its sum is the
    // largest.
    const Vec x2 = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const Vec t2 = {0, 0, 0, 0, 3, 7, 11, 11, 11, 11, -1};
    // Interior knots 3 and 7 on x = 0..11: inner points 1..2, 4..6, 8..10.
    // The new sums are the old one shared in proportion to the new counts.
    const std::vector<Case> cases = {
        // Ties keep the first interval; two inner points: knot at the second.
        {x, t3711, {2.0, 2.0, 1.0}, {2, 3, 3}, {2, 3, 7}, {1.0, 0.0, 2.0, 1.0}, {1, 0, 3, 3}},
        // Three inner points: knot at the second, one point each side.
        {x, t3711, {1.0, 6.0, 1.0}, {2, 3, 3}, {3, 5, 7}, {1.0, 2.0, 2.0, 1.0}, {2, 1, 1, 3}},
        // One inner point: the knot there, counts 0 on both sides.
        {x, t379, {1.0, 0.0, 4.0}, {2, 3, 1}, {3, 7, 8}, {1.0, 0.0, 0.0, 0.0}, {2, 3, 0, 0}},
        // A sum without inner points does not count, nor does a zero sum.
        {x2, t2, {9.0, 0.0, 4.0}, {0, 3, 3}, {3, 7, 9}, {9.0, 0.0, 4.0 / 3.0, 4.0 / 3.0}, {0, 3, 1, 1}},
    };
    for (const Case &c : cases) {
        Vec t = c.t;
        Vec sums = c.sums;
        // The extra slots hold -1, which is not an expected result, so the comparison fails if the
        // call leaves one unfilled.
        sums.push_back(-1.0);
        std::vector<Integer> counts = c.counts;
        counts.push_back(-1);
        Integer n = 10, nint = 3;
        // In the second case the middle interval has the largest sum, 6, and inner points 4, 5 and
        // 6. The knot goes to 5, one point stays on each side, and each part gets 6 * 1 / 3 = 2;
        // later entries move up by one.
        e02bey(c.x.data(), t.data(), &n, sums.data(), counts.data(), &nint);
        ASSERT_EQ(n, 11);
        EXPECT_EQ(nint, 4);
        // With n = 11 there are 11 - 8 = 3 interior knots, starting at index 4.
        EXPECT_EQ(Vec(t.begin() + 4, t.begin() + 7), c.knots_after);
        EXPECT_EQ(sums, c.sums_after);
        EXPECT_EQ(counts, c.counts_after);
    }
    // Nothing to split (no inner points, zero or NaN sums): nothing changes.
    for (const Vec &s : std::vector<Vec>{{0.0, 0.0, 0.0}, {std::nan(""), 0.0, -1.0}}) {
        Vec t = {0, 0, 0, 0, 3, 7, 11, 11, 11, 11, -1}, sums = s;
        std::vector<Integer> counts = {2, 3, 3};
        Integer n = 10, nint = 3;
        e02bey(x.data(), t.data(), &n, sums.data(), counts.data(), &nint);
        EXPECT_EQ(n, 10);
        EXPECT_EQ(nint, 3);
        // The free slot still holds its marker, so the knots were not shifted.
        EXPECT_EQ(t[10], -1.0);
        EXPECT_EQ(counts, (std::vector<Integer>{2, 3, 3}));
    }
}

}  // namespace
