// Error weights, weighted norm and first step size of the stiff integrator,
// against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ode/stiff_support.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using stiff_test::make_state;

TEST(StiffWeights, ToleranceKinds) {
    const Zor_StiffState s = make_state(3, 1);
    const std::vector<double> y = {2.0, -4.0, 0.0};
    struct Case {
        Integer itol;
        std::vector<double> rtol, atol, weight;  // weight = rtol_i |y_i| + atol_i
    };
    // itol 1 takes both tolerances as scalars, 2 has a vector atol, 3 a vector rtol, and 4 both.
    // The 9.0 entries are decoys behind a scalar that must not be read. For itol 3 the second
    // weight is 0.25 * 4 + 0.25 = 1.25.
    const Case cases[] = {
        {1, {0.5}, {0.25}, {1.25, 2.25, 0.25}},
        {2, {0.5, 9.0, 9.0}, {0.25, 0.5, 1.0}, {1.25, 2.5, 1.0}},
        {3, {0.5, 0.25, 8.0}, {0.25, 9.0, 9.0}, {1.25, 1.25, 0.25}},
        {4, {0.5, 0.25, 8.0}, {0.25, 0.5, 2.0}, {1.25, 1.5, 2.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.itol);
        std::vector<double> ewt(3, -1.0);
        Integer n = 3, ier = 7;
        d02nnx(&n, c.itol, c.rtol.data(), c.atol.data(), y.data(), ewt.data(), &ier, &s);
        // Success is 1, not 0; a negative value names the offending component.
        EXPECT_EQ(ier, 1);
        // The weights are exact in binary, so the reciprocal is the one rounding and equality can
        // be demanded.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ewt[i], 1.0 / c.weight[i]) << i;
    }
}

TEST(StiffWeights, WeightBelowTinyIsReportedUninverted) {
    const Zor_StiffState s = make_state(6, 1);
    {
        const double rtol[] = {1e-3}, atol[] = {0.0, 1e-6}, y[] = {0.0, 5.0};
        double ewt[2];
        Integer n = 2, ier = 0;
        d02nnx(&n, 2, rtol, atol, y, ewt, &ier, &s);
        EXPECT_EQ(ier, -1);
        EXPECT_EQ(ewt[0], 0.0);
        // The second component is valid, yet it also keeps its plain weight: one bad component
        // stops the inversion of the whole vector.
        EXPECT_EQ(ewt[1], 5e-3 + 1e-6);
    }
    {
        // Components 2 and 5 (1-based) offend: the last one is reported.
        const double rtol[] = {0.0}, atol[] = {1.0, 0.0, 2.0, 3.0, 1e-310, 4.0}, y[] = {1, 1, 1, 1, 1, 1};
        double ewt[6];
        Integer n = 6, ier = 0;
        d02nnx(&n, 2, rtol, atol, y, ewt, &ier, &s);
        // Component 5 has the weight 1e-310, which is nonzero but below the smallest normal
        // number, so it counts as too small just as a zero does.
        EXPECT_EQ(ier, -5);
        EXPECT_EQ(ewt[0], 1.0);
        // This is the entry that proves nothing was inverted, since 1 / 4 would differ; the first
        // weight, 1, is its own reciprocal.
        EXPECT_EQ(ewt[5], 4.0);
    }
}

TEST(StiffNorm, MaximumAndRootMeanSquare) {
    const std::vector<double> v = {3.0, -4.0, 0.0, 12.0}, w = {1.0, 0.5, 2.0, 0.25};
    Integer ifail = 9;
    // The second argument of make_state selects the norm: 1 for the maximum, 2 for the root mean
    // square.
    Zor_StiffState maxn = make_state(4, 1), rms = make_state(4, 2);
    // w multiplies v, as the reciprocal weights of d02nnx are meant to be used. The terms are 3,
    // -2, 0 and 3, so the largest magnitude is 3 and not the unweighted 12.
    EXPECT_EQ(d02zac(4, v.data(), w.data(), &ifail, &maxn), 3.0);
    EXPECT_EQ(ifail, 0);
    // Weighted terms 3, -2, 0, 3: sqrt(22 / 4).
    EXPECT_NEAR(d02zac(4, v.data(), w.data(), &ifail, &rms), std::sqrt(22.0) / 2.0, 4e-16);
    const std::vector<double> ones(4, 1.0);
    EXPECT_EQ(d02zac(4, ones.data(), ones.data(), &ifail, &rms), 1.0);
    const std::vector<double> zeros(4, 0.0);
    // Scaling by the largest term would divide 0 by 0 here, so a zero vector needs its own answer.
    EXPECT_EQ(d02zac(4, zeros.data(), w.data(), &ifail, &rms), 0.0);
    EXPECT_EQ(d02zac(4, zeros.data(), w.data(), &ifail, &maxn), 0.0);
    // With no components the mean would divide by zero; the norm is defined as 0 instead.
    EXPECT_EQ(d02zac(0, v.data(), w.data(), &ifail, &rms), 0.0);
    EXPECT_EQ(ifail, 0);
}

TEST(StiffNorm, RootMeanSquareNeitherUnderflowsNorOverflows) {
    Zor_StiffState rms = make_state(2, 2);
    Integer ifail = 9;
    // Squares of 1e-300 underflow: the scaled sum does not.
    const double small[] = {1e-300, 2e-300}, one[] = {1.0, 1.0};
    // The mean square is (1 + 4) / 2 = 2.5 in units of 1e-300. The tolerance is itself subnormal
    // but still about 1e-15 of the result.
    EXPECT_NEAR(d02zac(2, small, one, &ifail, &rms), std::sqrt(2.5) * 1e-300, 1e-315);
    // Squares of 1e150 overflow; the norm stays below sqrt(huge / 2).
    const double large[] = {1e150, -1e150};
    EXPECT_NEAR(d02zac(2, large, one, &ifail, &rms), 1e150, 1e135);
    EXPECT_EQ(ifail, 0);
    // A term at or below sqrt(tiny) after scaling is left out of the sum.
    const double spread[] = {1.0, 1e-200};
    // The dropped term still counts in the length: the sum is 1 but it is divided by 2.
    EXPECT_EQ(d02zac(2, spread, one, &ifail, &rms), std::sqrt(1.0) / std::sqrt(2.0));
}

TEST(StiffNorm, LargeVectorGivesTheBound) {
    const double big = std::sqrt(0.5 * x02alc());
    for (Integer kind : {1, 2}) {
        Zor_StiffState s = make_state(2, kind);
        Integer ifail = 0;
        const double v[] = {1.0, big}, w[] = {1.0, 1.0};
        // Reaching the bound exactly already triggers it. Both norms then return the bound itself
        // with ifail 1, although the true mean for kind 2 would be big / sqrt(2).
        EXPECT_EQ(d02zac(2, v, w, &ifail, &s), big) << kind;
        EXPECT_EQ(ifail, 1);
        const double v2[] = {1.0, big * 0.75};
        // The component 1.0 is negligible beside the large one, so the mean square is half the
        // large square.
        const double below = kind == 1 ? big * 0.75 : big * 0.75 / std::sqrt(2.0);
        EXPECT_NEAR(d02zac(2, v2, w, &ifail, &s), below, 4e-16 * below) << kind;
        EXPECT_EQ(ifail, 0);
    }
}

struct StepCase {
    const char *what;
    double t, tout, h_in;
    Integer itol;
    std::vector<double> rtol, atol, y, ydot;
    double h;  // expected
};

TEST(StiffFirstStep, Table) {
    const double eps = x02ajc();
    const std::vector<double> z2 = {0.0, 0.0};
    // w0 is the larger of |t| and |tout|, and the sign of h follows the direction: from 4 to -2
    // with tol 1e-4 gives -4 * 0.01 = -0.04. When rtol is 0, tol is the largest atol / |y| over
    // nonzero y, here 1e-4 / 0.5 = 2e-4, and the 7.0 beside y = 0 is ignored. A range too short to
    // step over gives h = 0.
    const StepCase cases[] = {
        // ydot = 0: h0 = min(w0 sqrt(tol), tdist), tol clipped to 0.001.
        {"zero slope, tol clipped above", 0.0, 10.0, 0.0, 1, {1e-2}, {1e-6}, {1, 1}, z2, 10.0 * std::sqrt(0.001)},
        {"zero slope, tol clipped below", 0.0, 10.0, 0.0, 1, {1e-20}, {1e-6}, {1, 1}, z2,
         10.0 * std::sqrt(100.0 * eps)},
        {"zero slope, backwards", 4.0, -2.0, 0.0, 1, {1e-4}, {1e-6}, {1, 1}, z2, -4.0 * std::sqrt(1e-4)},
        {"zero slope, range shorter", 100.0, 100.5, 0.0, 1, {1e-4}, {1e-6}, {1, 1}, z2, 0.5},
        {"largest rtol of a vector", 0.0, 1.0, 0.0, 3, {1e-6, 1e-4}, {1e-6}, {1, 1}, z2, std::sqrt(1e-4)},
        {"rtol 0: largest atol / |y|", 0.0, 1.0, 0.0, 2, {0.0}, {1e-6, 1e-4, 7.0}, {1, 0.5, 0.0}, {0, 0, 0},
         std::sqrt(2e-4)},
        // Maximum norm of ydot with unit weights is 4: 1 / sqrt(tol 16 + 1 / (tol 9)).
        {"slope", 1.0, 3.0, 0.0, 1, {1e-4}, {1e-6}, {1, 1}, {3.0, -4.0},
         1.0 / std::sqrt(1e-4 * 16.0 + 1.0 / (1e-4 * 9.0))},
        {"h given", 0.0, 1.0, 0.125, 1, {1e-4}, {1e-6}, {1, 1}, {3.0, 4.0}, 0.125},
        {"t = tout", 2.0, 2.0, 0.0, 1, {1e-4}, {1e-6}, {1, 1}, z2, 0.0},
        {"range below 2 eps w0", 1.0, 1.0 + 2.0 * eps, 0.0, 1, {1e-4}, {1e-6}, {1, 1}, z2, 0.0},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Integer n = static_cast<Integer>(c.y.size());
        // Kind 1 is the maximum norm, which the slope row relies on: with unit weights (3, -4)
        // measures 4.
        Zor_StiffState s = make_state(n, 1);
        const std::vector<double> ewt(c.y.size(), 1.0);
        // h is both input and output: zero asks for an estimate, and a nonzero value is kept as
        // given.
        double h = c.h_in;
        d02nnw(n, &c.t, c.tout, &h, c.y.data(), c.ydot.data(), ewt.data(), c.rtol.data(), c.atol.data(), c.itol,
               &s);
        // The tolerance is relative, so the rows that expect 0 demand exactly 0.
        EXPECT_NEAR(h, c.h, 4e-16 * std::fabs(c.h));
    }
}

}  // namespace
