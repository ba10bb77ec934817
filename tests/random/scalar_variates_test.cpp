// Scalar variates: exact replays of the transcriptions in
// tests/data/random_reference.py, argument reports, edge cases and
// distribution checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "random_fixtures.h"

using zor::test::BoxCapture;
using zor::test::draw_uniforms;
using zor::test::expect_distribution;
using zor::test::expect_replay;
using zor::test::FreshGenerator;
using zor::test::Recorder;
using zor::test::row;

namespace {

template <class F>
std::vector<double> collect(std::size_t n, F f) {
    std::vector<double> v(n);
    for (double &x : v) x = f();
    return v;
}

}  // namespace

TEST_F(FreshGenerator, ScalarVariatesReplayTheirFormulasOnTheStream) {
    g05cbc(11);
    expect_replay(collect(50, [] { return g05dac(-3.0, 5.0); }), row("g05dac seed 11 (-3,5)"), 0, "g05dac");
    g05cbc(11);
    expect_replay(collect(50, [] { return g05dbc(2.5); }), row("g05dbc seed 11 (2.5)"), 1, "g05dbc");
    g05cbc(11);
    // 400 deviates reach intervals well beyond the first few.
    expect_replay(collect(400, [] { return g05ddc(1.0, 2.0); }), row("g05ddc seed 11 (1,2)"), 0, "g05ddc");
    struct Shape {
        double g;
        const char *name;
    };
    for (Shape shape : {Shape{0.0, "0.0"}, Shape{0.5, "0.5"}, Shape{1.0, "1.0"}, Shape{1.5, "1.5"},
                        Shape{2.0, "2.0"}, Shape{7.5, "7.5"}, Shape{20.0, "20.0"}, Shape{40.5, "40.5"}}) {
        const std::string name = std::string("g05dgc seed 11 (") + shape.name + ",3)";
        g05cbc(11);
        Recorder rec;
        expect_replay(collect(40, [&] { return g05dgc(shape.g, 3.0, rec.fail()); }), row(name), 2, name);
        EXPECT_EQ(rec.calls().size(), 40u);
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    }
    struct Range {
        Integer a, b;
    };
    for (Range r : {Range{-5, 12}, Range{12, -5}, Range{3, 3}, Range{INT_MIN, INT_MAX}}) {
        const std::string name = "g05dyc seed 11 (" + std::to_string(r.a) + "," + std::to_string(r.b) + ")";
        g05cbc(11);
        expect_replay(collect(50, [&] { return double(g05dyc(r.a, r.b)); }), row(name), 0, name);
    }
}

TEST_F(FreshGenerator, ScalarVariatesAtDegenerateArguments) {
    g05cbc(4);
    EXPECT_EQ(g05dac(2.5, 2.5), 2.5);
    EXPECT_EQ(g05dyc(-7, -7), -7);
    EXPECT_EQ(g05dbc(0.0), 0.0);
    // Either order of the end points takes one uniform and gives one value.
    g05cbc(4);
    const double ab = g05dac(1.0, 2.0), after_ab = g05cac();
    g05cbc(4);
    const double ba = g05dac(2.0, 1.0), after_ba = g05cac();
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(after_ab, after_ba);
    g05cbc(4);
    for (int i = 0; i < 2000; ++i) {
        const Integer k = g05dyc(5, 3);
        ASSERT_TRUE(k >= 3 && k <= 5) << k;
        const double v = g05dac(-1e-300, 1e-300);
        ASSERT_TRUE(v >= -1e-300 && v <= 1e-300);
    }
    // A negative standard deviation reverses the sign of the deviate.
    g05cbc(4);
    const double plus = g05ddc(0.0, 1.5);
    g05cbc(4);
    EXPECT_EQ(g05ddc(0.0, -1.5), -plus);
}

TEST_F(FreshGenerator, NormalDeviatesFromEveryIntervalOfTheQuantileTable) {
    // The stored uniform 2^-(k-1) selects interval k; one deviate from each
    // reads both of its table entries.
    std::vector<double> got;
    for (int k = 1; k <= 40; ++k) {
        g05cbc(13);
        bg05ca[0] = std::ldexp(1.0, -(k - 1));
        got.push_back(g05ddc(0.0, 1.0));
    }
    expect_replay(got, row("g05ddc seed 13 intervals 1..40"), 0, "intervals");
}

TEST_F(FreshGenerator, FirstNormalAfterSeedingComesFromTheCentralInterval) {
    for (int seed = 1; seed <= 300; ++seed) {
        g05cbc(seed);
        ASSERT_LT(std::fabs(g05ddc(0.0, 1.0)), 0.674489750196082) << seed;
        ASSERT_LT(std::fabs(g05ddc(0.0, 1.0)), 7.14355203435219) << seed;
    }
}

TEST_F(FreshGenerator, GammaShapeErrorsLeaveTheGeneratorUntouched) {
    struct Case {
        double g, h;
        Integer code;
        const char *text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {-1.0, 1.0, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, g must not be less than 0.0: g = -1."},
        {-0.5, 1.0, ZE_REAL_ARG_NON_INTEGRAL, "ZE_REAL_ARG_NON_INTEGRAL:\n  On entry, 2*g must have an integer value."},
        {1.3, 1.0, ZE_REAL_ARG_NON_INTEGRAL, "ZE_REAL_ARG_NON_INTEGRAL:\n  On entry, 2*g must have an integer value."},
        {1.0, -1.0, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, h must not be less than 0.0: h = -1."},
        {1.0, nan, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, h must not be less than 0.0: h = nan."},
        {1.0, INFINITY, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, h must not be less than 0.0: h = inf."},
        {0.0, INFINITY, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, h must not be less than 0.0: h = inf."},
        {nan, 1.0, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, g must not be less than 0.0: g = nan."},
        {1.1e9, 1.0, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, g must not be less than 0.0: g = 1.1e+09."},
        {INFINITY, 1.0, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, g must not be less than 0.0: g = inf."},
        {-1e300, 1.0, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, g must not be less than 0.0: g = -1e+300."},
    };
    g05cbc(9);
    const double next = g05cac();
    for (const Case &c : cases) {
        g05cbc(9);
        Recorder rec;
        EXPECT_EQ(g05dgc(c.g, c.h, rec.fail()), 0.0) << c.g;
        zor::test::expect_report_once(rec, "g05dgc", c.code, c.text);
        EXPECT_EQ(g05cac(), next) << c.g;
    }
    // Without a record: the error box and the abort notice.
    BoxCapture boxes;
    EXPECT_EQ(g05dgc(-1.0, 1.0, nullptr), 0.0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST_F(FreshGenerator, GammaShapesNearIntegersAndTheKeptHalfComponent) {
    Recorder rec;
    // 2g within 1e-6 of an integer counts as that integer.
    g05cbc(2);
    const double near = g05dgc(2.0000004, 1.0, rec.fail());
    g05cbc(2);
    EXPECT_EQ(near, g05dgc(2.0, 1.0, rec.fail()));
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    // g = 0 gives 0 and takes nothing.
    g05cbc(2);
    EXPECT_EQ(g05dgc(0.0, 5.0, rec.fail()), 0.0);
    const double untouched = g05cac();
    g05cbc(2);
    EXPECT_EQ(untouched, g05cac());
    // The second half-integral call uses the kept half of the first pair and
    // no uniform.
    g05cbc(2);
    g05dgc(0.5, 1.0, rec.fail());
    const double kept = bg05ca[1];
    ASSERT_GE(kept, 0.0);
    const zor::test::SavedState before = zor::test::save_state();
    EXPECT_EQ(g05dgc(0.5, 2.0, rec.fail()), 2.0 * kept);
    EXPECT_EQ(bg05ca[1], -1.0);
    const zor::test::SavedState after = zor::test::save_state();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after.istate[i], before.istate[i]);
}

TEST_F(FreshGenerator, ScalarVariatesFollowTheirDistributions) {
    const std::size_t n = 100000;
    g05cbc(101);
    expect_distribution(collect(n, [] { return g05dac(5.0, -3.0); }), "uniform(-3,5)");
    expect_distribution(collect(n, [] { return g05dbc(-2.5); }), "expon(2.5)");
    expect_distribution(collect(n, [] { return g05ddc(1.0, 2.0); }), "norm(1,2)");
    struct Shape {
        double g;
        const char *name;
    };
    for (Shape shape : {Shape{0.5, "gamma(0.5,3)"}, Shape{1.5, "gamma(1.5,3)"}, Shape{2.0, "gamma(2.0,3)"},
                        Shape{7.5, "gamma(7.5,3)"}})
        expect_distribution(collect(n, [&] { return g05dgc(shape.g, 3.0, nullptr); }), shape.name);
    // Every integer of a small range equally often.
    std::vector<double> counts(7, 0.0);
    for (std::size_t i = 0; i < n; ++i) counts[g05dyc(4, -2) + 2] += 1.0;
    double chi2 = 0.0;
    for (double c : counts) chi2 += (c - n / 7.0) * (c - n / 7.0) / (n / 7.0);
    EXPECT_LT(chi2, 27.86);  // chi-square with 6 degrees of freedom, upper 1e-4 point
}

TEST_F(FreshGenerator, HalfIntegralGammaOnAFreshGeneratorStartsItBeforeReadingTheSpare) {
    // Before the first use the spare slot holds 0.0, which must not be taken
    // for a kept component: the default start runs first and sets it to -1.
    const double v = g05dgc(0.5, 1.0, nullptr);
    EXPECT_GT(v, 0.0);
    EXPECT_GT(bg05ca[1], 0.0);  // the other half of the pair just drawn
    zor::random::testing::reload();
    const std::vector<double> u = draw_uniforms(2);
    const double q1 = u[0] * u[0], q2 = u[1] * u[1], r = q1 + q2;
    ASSERT_LT(r, 1.0);  // the first pair of the default start lies in the disc
    EXPECT_EQ(v, q1 * (-std::log(r) / r));
}
