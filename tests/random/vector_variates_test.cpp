// Vector variates: exact replays of the transcriptions in
// tests/data/random_reference.py, the kept normal half, argument reports,
// the tiny-shape and overflow limits of the beta methods, and distribution
// checks for every method branch.
#include <gtest/gtest.h>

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
using zor::test::save_state;
using zor::test::SavedState;

namespace {

// A negative n is clamped for the vector only, because converting it to size_t would ask for a
// huge allocation. g05fdc still receives n itself, so its own handling of n is what runs.
std::vector<double> normals(double a, double b, Integer n) {
    std::vector<double> x(n > 0 ? n : 0);
    g05fdc(a, b, n, x.data());
    return x;
}

// Unlike normals, n is not clamped here, so callers must pass a non-negative count. The vector
// starts as zeros and an argument error leaves x alone, so a rejected call returns n zeros rather
// than a shorter vector; pass a record when the outcome matters.
std::vector<double> betas(double a, double b, Integer n, ZorError *fail = nullptr) {
    std::vector<double> x(n);
    g05fec(a, b, n, x.data(), fail);
    return x;
}

// Same contract as betas: n must not be negative, and a rejected call comes back as zeros.
std::vector<double> gammas(double a, double b, Integer n, ZorError *fail = nullptr) {
    std::vector<double> x(n);
    g05ffc(a, b, n, x.data(), fail);
    return x;
}

// The first argument is taken by value, so the caller's vector stays intact while the copy grows.
std::vector<double> concat(std::vector<double> a, const std::vector<double> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(FreshGenerator, NormalVectorsReplayBoxMullerPairsAcrossBlocksAndCalls) {
    // 63 then 100 after the default start: the 32nd pair straddles the first
    // block end and its sine half is kept between the calls.
    const std::vector<double> head = normals(0.5, 3.0, 63);
    // head is drawn in its own statement because C++ does not fix the order in which function
    // arguments are evaluated; two draws inside one concat call could swap places on the stream.
    // The 63 values are 31 pairs and one cosine half, so the first of these 100 is the kept sine
    // half, then come 49 pairs and another lone cosine half.
    const std::vector<double> split = concat(head, normals(0.5, 3.0, 100));
    expect_replay(split, row("g05fdc default (0.5,3) 163"), 1, "63 + 100");
    // Reloading drops the half left by the second call and rewinds to the default start, so a
    // single call must give the same 163 values as the split ones.
    zor::random::testing::reload();
    expect_replay(normals(0.5, 3.0, 163), row("g05fdc default (0.5,3) 163"), 1, "one call of 163");
    g05cbc(11);
    // One value leaves a half; 70 values use it, then take 34 pairs and leave another half; 5
    // values use that one and take two whole pairs. The 76 values are exactly 38 pairs, with both
    // call boundaries falling inside a pair.
    std::vector<double> parts = normals(-1.0, 0.5, 1);
    parts = concat(parts, normals(-1.0, 0.5, 70));
    parts = concat(parts, normals(-1.0, 0.5, 5));
    expect_replay(parts, row("g05fdc seed 11 (-1,0.5) 1,70,5"), 1, "1 + 70 + 5");
}

TEST_F(FreshGenerator, NormalVectorKeepsItsHalfAndTakesUniformsInSequence) {
    g05cbc(5);
    // Looks ahead at the uniforms; seeding again with the same value rewinds the stream so that
    // the normals below consume these very numbers.
    const std::vector<double> u = draw_uniforms(4);
    g05cbc(5);
    const std::vector<double> first = normals(0.0, 1.0, 1);  // two uniforms, sine half kept
    // The comparisons below are exact, so these expressions must keep their operations and order;
    // an algebraically equal form may differ in the last bit.
    const double r = std::sqrt(std::log(u[0]) * -2.0);
    EXPECT_EQ(first[0], std::cos(u[1] * 6.283185307179586) * r);
    EXPECT_EQ(dg05ca, std::sin(u[1] * 6.283185307179586) * r);
    const SavedState before = save_state();
    const std::vector<double> second = normals(2.0, 3.0, 1);  // the kept half, no uniform
    // The half is kept unscaled: it was drawn by a call with a = 0 and b = 1, yet takes the 3.0
    // and 2.0 of the call that uses it.
    EXPECT_EQ(second[0], std::sin(u[1] * 6.283185307179586) * r * 3.0 + 2.0);
    EXPECT_EQ(dg05ca, 256.0);
    const SavedState after = save_state();
    // Just the first six entries are compared, since the spare half has been used up between the
    // two snapshots and the saved state covers the spares too.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after.istate[i], before.istate[i]);
    EXPECT_EQ(g05cac(), u[2]);  // the next uniform is the third of the stream
    // b = 0 gives a everywhere; n = 0 and negative n change nothing.
    for (double v : normals(4.25, 0.0, 9)) EXPECT_EQ(v, 4.25);
    const SavedState idle = save_state();
    // With n not positive there is no entry to write, so a null x is acceptable.
    g05fdc(1.0, 1.0, 0, nullptr);
    g05fdc(1.0, 1.0, -3, nullptr);
    const SavedState still = save_state();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(still.istate[i], idle.istate[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(still.xstate[i], idle.xstate[i]);
}

TEST_F(FreshGenerator, SavedStateCompletesAHalfUsedNormalPairAndTheOtherSpares) {
    g05cbc(21);
    normals(0.0, 1.0, 3);     // leaves a sine half
    g05dgc(1.5, 1.0, nullptr);  // leaves a gamma half
    g05ddc(0.0, 1.0);         // moves the stored uniform
    // Taken once all three spares are set, so that the restore has to bring back each of them and
    // not just the stream position.
    const SavedState s = save_state();
    // The first of the two values is the kept sine half; the second opens a new pair, which also
    // moves the stream before the calls that follow.
    const double kept_normal = normals(0.0, 1.0, 2)[0];
    const double half_gamma = g05dgc(0.5, 1.0, nullptr);
    const double normal = g05ddc(0.0, 1.0);
    // Moves the stream well away from the snapshot, so the repeated values below can match only if
    // the restore really rewinds it.
    draw_uniforms(100);
    g05cgc(s.istate, s.xstate, nullptr);
    // The repeated calls must keep the order of the first round, because they draw on one shared
    // generator state.
    EXPECT_EQ(normals(0.0, 1.0, 2)[0], kept_normal);
    EXPECT_EQ(g05dgc(0.5, 1.0, nullptr), half_gamma);
    EXPECT_EQ(g05ddc(0.0, 1.0), normal);
}

TEST_F(FreshGenerator, BetaAndGammaVectorsReplayEveryMethod) {
    // The shapes are kept as text because they serve twice: converted to numbers for the call, and
    // spliced unchanged into the row name, where "2.0" and "2" would be different keys. The third
    // entry only labels failures.
    const char *beta_cases[][3] = {
        {"0.3", "0.4", "Johnk"}, {"0.4", "0.3", "Johnk swapped"}, {"2.0", "3.5", "BB"},
        {"3.5", "2.0", "BB swapped"}, {"0.5", "3.0", "switching"}, {"4.0", "0.3", "switching swapped"},
        {"0.7", "0.6", "BC"}, {"0.5", "0.9", "BC"}, {"1.0", "2.0", "BC, lo = 1"}, {"1.0", "1.0", "BC"},
        {"0.02", "0.9", "BC, small lo"}, {"0.9", "0.02", "BC, small lo swapped"}};
    for (const auto &c : beta_cases) {
        const std::string name = std::string("g05fec seed 11 (") + c[0] + "," + c[1] + ")";
        g05cbc(11);
        Recorder rec;
        expect_replay(betas(std::atof(c[0]), std::atof(c[1]), 150, rec.fail()), row(name), 2, name + " " + c[2]);
        zor::test::expect_success_once(rec, "g05fec");
    }
    // The shapes lie below, at, above and barely above 1, so the last one checks the branch next
    // to the special case of shape 1.
    const char *gamma_cases[] = {"0.3", "1.0", "3.0", "1.0000001"};
    for (const char *a : gamma_cases) {
        const std::string name = std::string("g05ffc seed 11 (") + a + ",2)";
        g05cbc(11);
        Recorder rec;
        expect_replay(gammas(std::atof(a), 2.0, 150, rec.fail()), row(name), 2, name);
        zor::test::expect_success_once(rec, "g05ffc");
    }
    // Shape 1 takes exactly one uniform a variate.
    g05cbc(11);
    // Ten variates use entries 0 to 9 of the stream, so the next uniform must be entry 10.
    gammas(1.0, 2.0, 10);
    EXPECT_EQ(g05cac(), row("stream seed 11").at(10));
}

TEST_F(FreshGenerator, TinyBetaShapesEndAndStayInTheUnitInterval) {
    // Both powers of Johnk's trial underflow for every uniform here.
    for (const char *c : {"1e-300,1e-300", "5e-324,1e-310"}) {
        const std::string name = std::string("g05fec seed 11 (") + c + ")";
        // atof stops at the comma, which yields a; b is read from the character after it. For
        // "5e-324,1e-310" this gives the smallest positive double and 1e-310.
        const double a = std::atof(c), b = std::atof(std::strchr(c, ',') + 1);
        g05cbc(11);
        expect_replay(betas(a, b, 20), row(name), 4, name);
    }
    // The smallest positive double is still greater than zero, so it passes the argument check and
    // is the most extreme shape that can be asked for.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double shapes[][2] = {{tiny, tiny}, {1e-20, 1e-20}, {1e-13, 3e-13}, {tiny, 0.3}, {0.3, 1e-200}};
    g05cbc(12);
    for (const auto &s : shapes) {
        for (double v : betas(s[0], s[1], 2000)) ASSERT_TRUE(v >= 0.0 && v <= 1.0) << s[0] << " " << s[1] << " " << v;
    }
    // Equal tiny shapes: each variate falls at one end, either end equally often.
    int ones = 0;
    // With both ends equally likely, 2000 of 4000 are expected with a standard deviation of about
    // 32, so the limits 1700 and 2300 lie more than nine deviations away.
    for (double v : betas(1e-30, 1e-30, 4000)) ones += v > 0.5;
    EXPECT_GT(ones, 1700);
    EXPECT_LT(ones, 2300);
}

TEST_F(FreshGenerator, BetaWithASmallShapeNeverOverflowsToNaN) {
    // In BC a small lo makes w = hi e^v overflow for u1 near 1 (about one
    // trial in 1200 here); such a variate takes its limit instead of Inf/Inf.
    g05cbc(13);
    for (double lo : {0.01, 0.002}) {
        std::size_t at_limit = 0;
        for (double v : betas(lo, 0.5, 100000)) {
            // A NaN fails this as well, because every ordered comparison with it is false.
            ASSERT_TRUE(v >= 0.0 && v <= 1.0) << v;
            at_limit += v == 0.0;
        }
        std::size_t at_one = 0;
        // Swapping the shapes moves the limit from 0 to 1.
        for (double v : betas(0.5, lo, 100000)) {
            ASSERT_TRUE(v >= 0.0 && v <= 1.0) << v;
            at_one += v == 1.0;
        }
        // Without these counts the loops could pass without ever meeting a limit. At the rate
        // given above, 100000 variates should meet it some 80 times.
        EXPECT_GT(at_limit, 0u);
        EXPECT_GT(at_one, 0u);
    }
}

TEST_F(FreshGenerator, BetaAndGammaArgumentErrorsLeaveXUntouched) {
    // g05fec and g05ffc have the same signature, so one table of function pointers drives both.
    struct Case {
        void (*f)(double, double, Integer, double *, ZorError *);
        const char *routine;
        double a, b;
        Integer n, code;
        const char *text;
    };
    // The row with a, b and n all bad expects a single report about a, which fixes the order of
    // the checks: a is tested before b and n. Each other row has one bad argument.
    const Case cases[] = {
        {g05fec, "g05fec", 0.0, 1.0, 5, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = 0."},
        {g05fec, "g05fec", 1.0, -2.0, 5, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = -2."},
        {g05fec, "g05fec", 1.0, 1.0, 0, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 0: n = 0."},
        {g05fec, "g05fec", -1.0, -1.0, -1, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = -1."},
        {g05ffc, "g05ffc", -0.5, 1.0, 5, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = -0.5."},
        {g05ffc, "g05ffc", 1.0, 0.0, 5, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = 0."},
        {g05ffc, "g05ffc", 2.0, 1.0, -4, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 0: n = -4."},
    };
    g05cbc(8);
    const double next = g05cac();
    for (const Case &c : cases) {
        g05cbc(8);
        Recorder rec;
        // The null x turns any write on the error path into a crash.
        c.f(c.a, c.b, c.n, nullptr, rec.fail());  // x is never touched
        zor::test::expect_report_once(rec, c.routine, c.code, c.text);
        EXPECT_EQ(g05cac(), next) << c.routine;
    }
    // The capture must exist before the call, since without a record the report goes to boxes.
    BoxCapture boxes;
    g05ffc(1.0, 1.0, 0, nullptr, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_ERROR");
}

TEST_F(FreshGenerator, BetaAndGammaAtNaNInfiniteAndOverflowingShapes) {
    // A NaN or infinite shape or scale describes no distribution and fails
    // as a non-positive one does (the generator untouched); shapes whose sum
    // (beta) or 3a (gamma, where Best's e/w then overflows for every trial)
    // overflows give their variates, which at such shapes lie within the
    // rounding of the mean: a/(a + b), and ab.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        void (*f)(double, double, Integer, double *, ZorError *);
        const char *routine;
        double a, b;
        Integer code;
        const char *text;  // the report, or null for success
        double mean;       // the variates on success
    };
    const char *a_nan = "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = nan.";
    const char *b_nan = "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = nan.";
    const char *a_inf = "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = inf.";
    const char *b_inf = "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = inf.";
    // The means follow from the shapes: 3e307 against 9e307 gives 3/12 = 0.25, and 1e307 times
    // 1e-300 gives 1e7. A gamma variate of shape 1e307 has a relative spread of about 3e-154, far
    // below double precision, so the variates can be compared with the mean itself.
    const Case cases[] = {
        {g05fec, "g05fec", nan, 2.0, ZE_REAL_ARG_LE, a_nan, 0.0},
        {g05fec, "g05fec", 2.0, nan, ZE_REAL_ARG_LE, b_nan, 0.0},
        {g05fec, "g05fec", 0.3, nan, ZE_REAL_ARG_LE, b_nan, 0.0},
        {g05fec, "g05fec", inf, 2.0, ZE_REAL_ARG_LE, a_inf, 0.0},
        {g05fec, "g05fec", 0.5, inf, ZE_REAL_ARG_LE, b_inf, 0.0},
        {g05fec, "g05fec", 9e307, 9e307, ZE_NOERROR, nullptr, 0.5},
        {g05fec, "g05fec", big, big, ZE_NOERROR, nullptr, 0.5},
        {g05fec, "g05fec", 3e307, 9e307, ZE_NOERROR, nullptr, 0.25},
        {g05fec, "g05fec", 9e307, 3e307, ZE_NOERROR, nullptr, 0.75},
        {g05ffc, "g05ffc", nan, 1.0, ZE_REAL_ARG_LE, a_nan, 0.0},
        {g05ffc, "g05ffc", 1.0, nan, ZE_REAL_ARG_LE, b_nan, 0.0},
        {g05ffc, "g05ffc", inf, 1.0, ZE_REAL_ARG_LE, a_inf, 0.0},
        {g05ffc, "g05ffc", 2.0, inf, ZE_REAL_ARG_LE, b_inf, 0.0},
        {g05ffc, "g05ffc", 3e307, 1.0, ZE_NOERROR, nullptr, 3e307},
        {g05ffc, "g05ffc", big, 1.0, ZE_NOERROR, nullptr, big},
        {g05ffc, "g05ffc", big, 0.5, ZE_NOERROR, nullptr, 0.5 * big},
        {g05ffc, "g05ffc", 1e307, 1e-300, ZE_NOERROR, nullptr, 1e7},
    };
    g05cbc(8);
    const double next = g05cac();
    for (const Case &c : cases) {
        g05cbc(8);
        Recorder rec;
        // Neither distribution can produce -1, so an entry still at -1 was not written.
        double x[5] = {-1.0, -1.0, -1.0, -1.0, -1.0};
        c.f(c.a, c.b, 5, x, rec.fail());
        // A null text marks a success row; the others must leave the stream and x as they were.
        if (c.text != nullptr) {
            zor::test::expect_report_once(rec, c.routine, c.code, c.text);
            EXPECT_EQ(g05cac(), next) << c.routine << " " << c.a << " " << c.b;
            for (double v : x) EXPECT_EQ(v, -1.0);
            continue;
        }
        zor::test::expect_success_once(rec, c.routine);
        for (double v : x) {
            ASSERT_TRUE(std::isfinite(v)) << c.routine << " " << c.a << " " << c.b;
            // The tolerance is relative because the means run from 0.25 to the largest double:
            // 5e-15 at 0.5, but 3e293 at 3e307.
            EXPECT_NEAR(v, c.mean, 1e-14 * c.mean) << c.routine << " " << c.a << " " << c.b;
        }
    }
}

TEST_F(FreshGenerator, VectorVariatesFollowTheirDistributions) {
    // Spread over the 20 bins of the check, this gives an expected 5000 samples in each.
    const Integer n = 100000;
    // All samples below continue one stream from this seed, so adding, removing or reordering a
    // case changes the samples of those after it.
    g05cbc(202);
    expect_distribution(normals(1.0, 2.0, n), "norm(1,2)");
    // A negative b mirrors the deviates about a, and the normal distribution is symmetric, so the
    // same row applies.
    expect_distribution(normals(1.0, -2.0, n), "norm(1,2)");
    const char *beta_cases[][3] = {{"0.3", "0.4", "beta(0.3,0.4)"}, {"2.0", "3.5", "beta(2.0,3.5)"},
                                   {"0.5", "3.0", "beta(0.5,3.0)"}, {"4.0", "0.3", "beta(4.0,0.3)"},
                                   {"0.7", "0.6", "beta(0.7,0.6)"}, {"0.5", "0.9", "beta(0.5,0.9)"},
                                   {"1.0", "2.0", "beta(1.0,2.0)"}};
    for (const auto &c : beta_cases) {
        const double a = std::atof(c[0]), b = std::atof(c[1]);
        expect_distribution(betas(a, b, n), c[2]);
        // Swapping the shapes gives 1 - x in distribution (the other branch
        // of each method's swap).
        std::vector<double> mirrored = betas(b, a, n);
        for (double &v : mirrored) v = 1.0 - v;
        expect_distribution(mirrored, c[2]);
    }
    // The shapes again fall below, at and above 1; with scale 2 their means are 0.6, 2 and 6.
    expect_distribution(gammas(0.3, 2.0, n), "gamma(0.3,2)");
    expect_distribution(gammas(1.0, 2.0, n), "gamma(1.0,2)");
    expect_distribution(gammas(3.0, 2.0, n), "gamma(3.0,2)");
}
