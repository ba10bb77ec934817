// Branches that only far-out inputs reach, each checked against a value the
// library did not produce: the simple regression's route for a point far
// beside the others, the t deviate's step from a two-sided tail whose half
// underflows, and the F deviate's upper branch with an infinite degree of
// freedom. Ordinary inputs never take these branches, so the tables of the
// other tests do not see them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "zorvane/g01.h"
#include "zorvane/g02.h"

using zor::test::expect_success;
using zor::test::kInf;
using zor::test::Recorder;

namespace {

bool near_rel(double got, double want, double rel) {
    return std::isfinite(got) && std::fabs(got - want) <= rel * std::fabs(want);
}

// The unweighted fit about the mean of six points: success, the exact line's
// slope 2, and a and rss within 1e-9 of the exact least-squares values.
void expect_exact_line(const double x[6], const double y[6], double a_exact, double rss_exact) {
    double a = 0, b = 0, err_a = 0, err_b = 0, rsq = 0, rss = 0, df = 0;
    Recorder rec;
    g02cac(Zor_AboutMean, 6, x, y, nullptr, &a, &b, &err_a, &err_b, &rsq, &rss, &df, rec.fail());
    expect_success(rec, "g02cac");
    EXPECT_TRUE(near_rel(a, a_exact, 1e-9)) << a;
    EXPECT_TRUE(near_rel(b, 2.0, 1e-15)) << b;
    EXPECT_TRUE(near_rel(rss, rss_exact, 1e-9)) << rss;
    EXPECT_EQ(df, 4.0);
}

}  // namespace

TEST(FarBranches, RegressionBesideOneFarPointKeepsTheNearlyExactLine) {
    // y = 2x - 0.001 up to a few thousandths on x = 1..5, and exactly 2X at
    // the far point X. The fit about the mean must keep the small intercept,
    // which sums formed about a mean next to X lose. Exact least squares on
    // the doubles given (Python fractions):
    //   X = 1e12: a = -0.0009999999999990676, rss = 8.200000000000219e-4
    //   X = 1e14: a = -0.0010000000000000575, rss = 8.199999999999823e-4
    //   X = 1e16: a = -0.0010000000000000675, rss = 8.199999999999819e-4
    // b is 2 to within 1e-15 in each.
    struct Row {
        double far, a, rss;
    };
    for (const Row &r : {Row{1e12, -0.0009999999999990676, 8.200000000000219e-4},
                         Row{1e14, -0.0010000000000000575, 8.199999999999823e-4},
                         Row{1e16, -0.0010000000000000675, 8.199999999999819e-4}}) {
        SCOPED_TRACE(r.far);
        const double x[6] = {1.0, 2.0, 3.0, 4.0, 5.0, r.far};
        const double y[6] = {2.01, 3.98, 6.015, 8.0, 9.99, 2.0 * r.far};
        expect_exact_line(x, y, r.a, r.rss);
    }
}

TEST(FarBranches, RegressionWithOneFarPointBesideACluster) {
    // The mirror of the above: five points 1..5 beyond X on the line
    // y = 2x - 0.001 (to a few thousandths) and one at the origin. Measured
    // from the point nearest the origin every other lies at about X, so no
    // spread over scales shows there; only the far observation of the
    // largest (x - xbar)^2, the one at 0, set against the cluster's spread
    // of 4, tells that the sums about a mean near 0.8 X would lose the
    // intercept. Exact least squares on the doubles given (Python
    // fractions, y formed as below in double):
    //   X = 1e12: a = -0.0009999999999799804, rss = 0.0008177042007446279
    //   X = 1e14: a = -0.0010000000000003125, rss = 0.0007812500000000033
    struct Row {
        double far, a, rss;
    };
    for (const Row &r : {Row{1e12, -0.0009999999999799804, 0.0008177042007446279},
                         Row{1e14, -0.0010000000000003125, 0.0007812500000000033}}) {
        SCOPED_TRACE(r.far);
        const double x[6] = {r.far + 1.0, r.far + 2.0, r.far + 3.0, r.far + 4.0, r.far + 5.0, 0.0};
        const double y[6] = {2.0 * r.far + 2.01, 2.0 * r.far + 3.98, 2.0 * r.far + 6.015,
                             2.0 * r.far + 8.0,  2.0 * r.far + 9.99, -0.001};
        expect_exact_line(x, y, r.a, r.rss);
    }
}

TEST(FarBranches, StudentTDeviateWhereHalfTheTwoSidedTailUnderflows) {
    // A two-sided tail of 2^-1074 leaves no double for its half; for large df
    // the deviate takes one step on ln Q from the normal deviate of the whole
    // tail. mpmath (50 digits, bisection on I_x(df/2, 1/2)/2 = 2^-1075):
    // 58.316044749295529 (df 1000), 46.850421940203741 (df 2000),
    // 39.956479191796951 (df 10000). The header allows 5e-5 for df >= 3.
    struct Row {
        double df, t;
    };
    for (const Row &r : {Row{1000.0, 58.316044749295529}, Row{2000.0, 46.850421940203741},
                         Row{10000.0, 39.956479191796951}}) {
        SCOPED_TRACE(r.df);
        Recorder rec;
        const double t = g01fbc(Zor_TailTwoSided, std::numeric_limits<double>::denorm_min(), r.df, rec.fail());
        expect_success(rec, "g01fbc");
        EXPECT_TRUE(near_rel(t, r.t, 5e-5)) << t;
    }
}

TEST(FarBranches, FDeviateAboveTheMedianWithAnInfiniteDegreeOfFreedom) {
    // With df2 infinite, F = chi2(df1)/df1; with df1 infinite, F = df2/chi2(df2)
    // of the other tail. mpmath (40 digits, the regularized incomplete gamma):
    // chi2.ppf(0.9, 2e5)/2e5 = 1.0040547571024523 and
    // 2e5/chi2.ppf(0.1, 2e5) = 1.0040669476755262. Both lie above the
    // median, the branch the other tests reach only below it.
    Recorder rec;
    const double upper = g01fdc(0.9, 2e5, kInf, rec.fail());
    expect_success(rec, "g01fdc");
    EXPECT_TRUE(near_rel(upper, 1.0040547571024523, 1e-8)) << upper;
    Recorder rec2;
    const double mirrored = g01fdc(0.9, kInf, 2e5, rec2.fail());
    expect_success(rec2, "g01fdc");
    EXPECT_TRUE(near_rel(mirrored, 1.0040669476755262, 1e-8)) << mirrored;
}
