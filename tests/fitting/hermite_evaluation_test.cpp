// Values and derivatives of the piecewise cubic Hermite interpolant (e01bfc,
// e01bgc, their core e01bgz and segment routine e01bgy): cubic data are
// reproduced, points on data abscissae give the data exactly, unsorted
// points give the bits of sorted ones, extrapolation warns after writing
// every result, and the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "fitting/hermite_cubic.h"
#include "support/capture.h"
#include "zorvane/e01.h"

#include "hermite_fixtures.h"

namespace {

const char *const kExtrapolateText =
    "ZW_EXTRAPOLATE:\n  Warning - some points in array px lie outside the\n"
    "  range x[0] .. x[n-1]. Values at these points are unreliable as\n"
    "  they have been computed by extrapolation.";

// p(z) = 0.5 z^3 - 2 z^2 + z - 3 and its derivative.
double cubic(double z) { return ((0.5 * z - 2.0) * z + 1.0) * z - 3.0; }
double cubic_slope(double z) { return (1.5 * z - 4.0) * z + 1.0; }

using fitting_test::Curve;

// The cubic sampled with its exact slopes.
Curve cubic_curve(std::vector<double> x) { return fitting_test::sampled(std::move(x), cubic, cubic_slope); }

struct Eval {
    std::vector<double> pf, pd;
    Integer code = -1;
    std::size_t calls = 0;
    std::string text, routine;
};

// e01bgc, or e01bfc when derivs is false (pd is then left NaN).
Eval evaluate(const Curve &c, const std::vector<double> &px, bool derivs) {
    Eval e;
    e.pf.assign(px.size(), NAN);
    e.pd.assign(px.size(), NAN);
    const Integer m = static_cast<Integer>(px.size());
    zor::test::Recorder rec;
    if (derivs) {
        e01bgc(c.n(), c.x.data(), c.f.data(), c.d.data(), m, px.data(), e.pf.data(), e.pd.data(), rec.fail());
    } else {
        e01bfc(c.n(), c.x.data(), c.f.data(), c.d.data(), m, px.data(), e.pf.data(), rec.fail());
    }
    e.code = rec.record().code;
    e.calls = rec.calls().size();
    if (e.calls > 0) {
        e.text = rec.calls().back().text;
        e.routine = rec.calls().back().routine;
    }
    return e;
}
Eval eval_bg(const Curve &c, const std::vector<double> &px) { return evaluate(c, px, true); }
Eval eval_bf(const Curve &c, const std::vector<double> &px) { return evaluate(c, px, false); }

// Cubic data are reproduced inside and outside the data, by both evaluators,
// with the warning exactly when a point lies outside [x[0], x[n-1]] (the
// ends are inside).
TEST(HermiteEvaluation, CubicReproducedAndWarning) {
    const Curve c = cubic_curve({-1.0, -0.25, 0.5, 2.0, 2.125, 3.5});
    const struct {
        const char *what;
        std::vector<double> px;
        bool outside;
    } cases[] = {
        {"inside, sorted", {-0.9, -0.25, 0.0, 1.0, 2.1, 3.0, 3.5}, false},
        {"the two ends", {-1.0, 3.5}, false},
        {"one point", {1.75}, false},
        {"below x[0]", {-3.0, 0.0, 1.0}, true},
        {"above x[n-1]", {0.0, 4.0}, true},
        {"below x[0] after later intervals", {3.0, 2.0, 0.7, -1.5}, true},
        {"both sides, unsorted", {5.0, -2.0, 1.0, -1.0, 3.5, 7.0}, true},
    };
    for (const auto &k : cases) {
        for (int which = 0; which < 2; ++which) {
            const Eval e = which == 0 ? eval_bg(c, k.px) : eval_bf(c, k.px);
            const char *name = which == 0 ? "e01bgc" : "e01bfc";
            EXPECT_EQ(e.code, k.outside ? ZW_EXTRAPOLATE : ZE_NOERROR) << k.what << " " << name;
            EXPECT_EQ(e.calls, 1u) << k.what << " " << name;
            EXPECT_EQ(e.routine, name);
            EXPECT_EQ(e.text, k.outside ? kExtrapolateText : "ZE_NOERROR:\n   No error") << k.what;
            for (std::size_t i = 0; i < k.px.size(); ++i) {
                const double z = k.px[i];
                EXPECT_NEAR(e.pf[i], cubic(z), 1e-13 * (1.0 + std::fabs(cubic(z)))) << k.what << " z " << z;
                if (which == 0) {
                    EXPECT_NEAR(e.pd[i], cubic_slope(z), 1e-13 * (1.0 + std::fabs(cubic_slope(z))))
                        << k.what << " z " << z;
                }
            }
        }
    }
    // Two data points: the one cubic serves every point.
    const Curve two = cubic_curve({0.0, 1.0});
    const Eval e = eval_bg(two, {-2.0, 0.5, 3.0});
    EXPECT_EQ(e.code, ZW_EXTRAPOLATE);
    EXPECT_NEAR(e.pf[0], cubic(-2.0), 1e-12);
    EXPECT_NEAR(e.pf[2], cubic(3.0), 1e-12);
    EXPECT_NEAR(e.pd[1], cubic_slope(0.5), 1e-14);
}

// A point on a data abscissa below x[n-1] lies at t = 0 of the interval that
// begins there: exactly f[k] and d[k], whatever the data (here not from one
// cubic); x[n-1] gives f[n-1] up to rounding.
TEST(HermiteEvaluation, DataAbscissae) {
    const Curve c{{0.0, 0.1, 0.7, 1.3, 2.9}, {1.0, -3.3, 2.7, 0.123456789, 5.5}, {0.3, 7.0, -1.1, 2.2, -9.0}};
    // Forwards (one pass) and backwards (a backward search for every point).
    for (const bool backwards : {false, true}) {
        std::vector<double> px = c.x;
        if (backwards) std::reverse(px.begin(), px.end());
        const Eval e = eval_bg(c, px);
        EXPECT_EQ(e.code, ZE_NOERROR);
        for (std::size_t i = 0; i < px.size(); ++i) {
            const std::size_t k = backwards ? px.size() - 1 - i : i;
            if (k + 1 == px.size()) {
                EXPECT_NEAR(e.pf[i], c.f[k], 1e-14 * 5.5);
                EXPECT_NEAR(e.pd[i], c.d[k], 1e-13 * 9.0);
            } else {
                EXPECT_EQ(e.pf[i], c.f[k]) << "x[" << k << "] backwards " << backwards;
                EXPECT_EQ(e.pd[i], c.d[k]) << "x[" << k << "] backwards " << backwards;
            }
        }
    }
}

// Unsorted points, with repeats and points outside, give the bits of the
// same points sorted, and the same report.
TEST(HermiteEvaluation, UnsortedPointsGiveSortedResults) {
    std::mt19937 gen(6161);
    const Curve c{{-2.0, -1.5, -0.2, 0.0, 0.9, 1.0, 2.5, 4.0},
                  {1.0, 2.0, 0.5, 0.5, -1.0, 3.0, 2.0, 2.5},
                  {0.0, 0.7, -1.2, 0.0, 3.1, 0.2, -0.4, 1.0}};
    std::uniform_real_distribution<double> u(-3.0, 5.0);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> px(1 + trial * 7);
        for (double &v : px) v = u(gen);
        if (trial % 3 == 0) px.insert(px.end(), c.x.begin(), c.x.end());
        if (trial % 4 == 1) {  // inside only
            for (double &v : px) v = std::clamp(v, c.x.front(), c.x.back());
        }
        std::vector<std::size_t> order(px.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return px[a] < px[b]; });
        std::vector<double> sorted;
        for (std::size_t i : order) sorted.push_back(px[i]);
        const Eval s = eval_bg(c, sorted), e = eval_bg(c, px), f = eval_bf(c, px);
        EXPECT_EQ(e.code, s.code) << "trial " << trial;
        EXPECT_EQ(f.code, s.code) << "trial " << trial;
        for (std::size_t j = 0; j < order.size(); ++j) {
            EXPECT_EQ(e.pf[order[j]], s.pf[j]) << "trial " << trial << " z " << sorted[j];
            EXPECT_EQ(e.pd[order[j]], s.pd[j]) << "trial " << trial << " z " << sorted[j];
            EXPECT_EQ(f.pf[order[j]], s.pf[j]) << "trial " << trial << " z " << sorted[j];
        }
    }
}

// The core counts every extrapolated evaluation: once per point for sorted
// points, and possibly more when a backward jump evaluates a point again;
// nothing is done for n < 2 or m < 1. A NaN point gives NaN and is not
// counted.
TEST(HermiteEvaluation, CoreCount) {
    const Curve c = cubic_curve({0.0, 1.0, 2.0});
    double pf[6], pd[6];
    const double sorted[] = {-1.0, 0.0, 0.5, 2.0, 3.0, 4.0};
    EXPECT_EQ(e01bgz(3, c.x.data(), c.f.data(), c.d.data(), 6, sorted, pf, pd), 3);
    const double jump[] = {5.0, 0.5, 6.0};
    const Integer twice = e01bgz(3, c.x.data(), c.f.data(), c.d.data(), 3, jump, pf, pd);
    EXPECT_GE(twice, 2);
    EXPECT_NEAR(pf[1], cubic(0.5), 1e-14);
    EXPECT_NEAR(pf[2], cubic(6.0), 1e-12);
    const double nan_point[] = {0.5, NAN, 1.5};
    EXPECT_EQ(e01bgz(3, c.x.data(), c.f.data(), c.d.data(), 3, nan_point, pf, pd), 0);
    EXPECT_TRUE(std::isnan(pf[1]));
    EXPECT_NEAR(pf[2], cubic(1.5), 1e-14);
    pf[0] = pd[0] = -7.0;
    EXPECT_EQ(e01bgz(1, c.x.data(), c.f.data(), c.d.data(), 3, sorted, pf, pd), 0);
    EXPECT_EQ(e01bgz(3, c.x.data(), c.f.data(), c.d.data(), 0, sorted, pf, pd), 0);
    EXPECT_EQ(pf[0], -7.0);
    EXPECT_EQ(pd[0], -7.0);
    // The private value-only core and segment routine agree with the
    // exported pair bit for bit.
    double qf[6], qd[6], rf[6];
    EXPECT_EQ(zor::fitting::e01bfc_eval(3, c.x.data(), c.f.data(), c.d.data(), 6, sorted, rf), 3);
    e01bgz(3, c.x.data(), c.f.data(), c.d.data(), 6, sorted, qf, qd);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rf[i], qf[i]);
}

// The segment routine counts points left of x1 (t < 0) and right of x2
// (t > h) and evaluates every point on the one cubic.
TEST(HermiteEvaluation, Segment) {
    const double xe[] = {-1.0, 1.0, 1.5, 3.0, 3.0000001, 9.0};
    double fe[6], de[6], ge[6];
    Integer nl = -1, nr = -1;
    e01bgy(1.0, 3.0, cubic(1.0), cubic(3.0), cubic_slope(1.0), cubic_slope(3.0), xe, 6, fe, de, &nl, &nr);
    EXPECT_EQ(nl, 1);
    EXPECT_EQ(nr, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(fe[i], cubic(xe[i]), 1e-12) << xe[i];
        EXPECT_NEAR(de[i], cubic_slope(xe[i]), 1e-12) << xe[i];
    }
    EXPECT_EQ(fe[1], cubic(1.0));
    EXPECT_EQ(de[1], cubic_slope(1.0));
    Integer ml = -1, mr = -1;
    zor::fitting::e01bfc_segment(1.0, 3.0, cubic(1.0), cubic(3.0), cubic_slope(1.0), cubic_slope(3.0), xe, 6, ge,
                                 &ml, &mr);
    EXPECT_EQ(ml, 1);
    EXPECT_EQ(mr, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ge[i], fe[i]);
    e01bgy(1.0, 3.0, 0.0, 0.0, 0.0, 0.0, xe, 0, fe, de, &nl, &nr);
    EXPECT_EQ(nl, 0);
    EXPECT_EQ(nr, 0);
}

// Argument errors in order, with their texts; no output is written.
TEST(HermiteEvaluation, Checks) {
    const double nan = std::nan("");
    const std::vector<double> f = {nan, nan, nan, nan};  // never read by a failing call
    const double px[] = {0.5, 1.5};
    const struct {
        std::vector<double> x;
        Integer n, m;
        const char *text;
    } cases[] = {
        {{0.0}, 1, 2, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = 1."},
        {{0.0, 1.0}, 2, 0, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = 0."},
        {{0.0, 1.0}, 2, -3, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = -3."},
        {{0.0, 1.0, 2.0, 2.0}, 4, 2,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 3:\n  x[r-1] = 2.000, x[r] = 2.000."},
        {{0.0, 1.0, 0.5, 2.0}, 4, 2,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 2:\n  x[r-1] = 1.000, x[r] = 0.500."},
        {{0.0, 1.0, nan, 2.0}, 4, 2,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 2:\n  x[r-1] = 1.000, x[r] =   nan."},
    };
    for (const auto &c : cases) {
        for (int which = 0; which < 2; ++which) {
            double pf[2] = {-7.0, -7.0}, pd[2] = {-7.0, -7.0};
            zor::test::Recorder rec;
            if (which == 0) {
                e01bgc(c.n, c.x.data(), f.data(), f.data(), c.m, px, pf, pd, rec.fail());
            } else {
                e01bfc(c.n, c.x.data(), f.data(), f.data(), c.m, px, pf, rec.fail());
            }
            EXPECT_EQ(std::string(rec.record().message), c.text);
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].routine, which == 0 ? "e01bgc" : "e01bfc");
            EXPECT_EQ(pf[0], -7.0);
            EXPECT_EQ(pf[1], -7.0);
            EXPECT_EQ(pd[0], -7.0);
        }
    }
}

// The warning shows a warning box when the record asks to print, and a
// warning box with the "Program Aborted" box when there is no record; the
// results are written all the same.
TEST(HermiteEvaluation, WarningBoxes) {
    const Curve c = cubic_curve({0.0, 1.0, 2.0});
    const double px[] = {-1.0, 1.5};
    double pf[2] = {NAN, NAN}, pd[2] = {NAN, NAN};
    {
        zor::test::BoxCapture boxes;
        zor::test::Recorder rec;
        rec.record().print = TRUE;
        e01bgc(3, c.x.data(), c.f.data(), c.d.data(), 2, px, pf, pd, rec.fail());
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_WARNING");
        EXPECT_EQ(boxes.boxes()[0].text, std::string("Warning From ZOR Routine e01bgc: ") + kExtrapolateText);
        EXPECT_EQ(rec.record().code, ZW_EXTRAPOLATE);
    }
    {
        zor::test::BoxCapture boxes;
        pf[0] = pf[1] = NAN;
        e01bfc(3, c.x.data(), c.f.data(), c.d.data(), 2, px, pf, nullptr);
        ASSERT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_WARNING");
        EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
        EXPECT_NEAR(pf[0], cubic(-1.0), 1e-13);
        EXPECT_NEAR(pf[1], cubic(1.5), 1e-13);
    }
}

}  // namespace
