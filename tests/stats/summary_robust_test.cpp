// Summary statistics (g01aac) and robust location and scale (g07dac):
// closed forms of small samples, the direct formulas of the reference
// table, weights, NaN data, the failures with their texts and outputs, and
// the order of the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/far_samples.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/g01.h"
#include "zorvane/g07.h"

using zor::test::expect_code;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::kInf;
using zor::test::kNaN;
using zor::test::Recorder;

namespace {

constexpr double kUnset = -777.0;  // what an output holds where nothing is written

// The outputs of one call of g01aac, pre-set to kUnset (nvalid to -7).
struct Summary {
    Integer nvalid = -7;
    double mean = kUnset, sd = kUnset, skew = kUnset, kurt = kUnset, xmin = kUnset, xmax = kUnset,
           wsum = kUnset;
};

Summary summarise(const std::vector<double> &x, const std::vector<double> *wt, ZorError *fail,
                  Integer n = -1) {
    Summary s;
    g01aac(n < 0 ? static_cast<Integer>(x.size()) : n, x.data(), wt ? wt->data() : nullptr, &s.nvalid, &s.mean,
           &s.sd, &s.skew, &s.kurt, &s.xmin, &s.xmax, &s.wsum, fail);
    return s;
}

std::vector<double> fields_from(const zor::test::TableRow &row, std::size_t first) {
    std::vector<double> v;
    for (std::size_t i = first; i < row.size(); ++i) v.push_back(row.real(i));
    return v;
}

// The outputs of g07dac.
struct Robust {
    std::vector<double> y;
    double median = kUnset, mad = kUnset, sigma = kUnset;
};

Robust robust(const std::vector<double> &x, ZorError *fail, Integer n = -100) {
    Robust r;
    r.y.assign(std::max<std::size_t>(x.size(), 1), kUnset);
    g07dac(n == -100 ? static_cast<Integer>(x.size()) : n, x.data(), r.y.data(), &r.median, &r.mad, &r.sigma, fail);
    return r;
}

}  // namespace

TEST(SummaryStatistics, SmallSamplesInClosedForm) {
    // x = 1..4: var 5/3, third moment 0, kurt = (n-1) sum d^4 / (sum d^2)^2 - 3
    // = 3 * 10.25 / 25 - 3 = -1.77.
    {
        Recorder rec;
        const Summary s = summarise({1.0, 2.0, 3.0, 4.0}, nullptr, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_EQ(s.nvalid, 4);
        EXPECT_EQ(s.mean, 2.5);
        EXPECT_NEAR(s.sd, std::sqrt(5.0 / 3.0), 4e-16);
        EXPECT_NEAR(s.skew, 0.0, 1e-15);
        EXPECT_NEAR(s.kurt, -1.77, 2e-15);
        EXPECT_EQ(s.xmin, 1.0);
        EXPECT_EQ(s.xmax, 4.0);
        EXPECT_EQ(s.wsum, 4.0);
    }
    // A zero weight removes its value, from xmin and xmax too.
    {
        const std::vector<double> w = {1.0, 0.0, 1.0};
        Recorder rec;
        const Summary s = summarise({1.0, 30.0, 5.0}, &w, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_EQ(s.nvalid, 2);
        EXPECT_EQ(s.mean, 3.0);
        EXPECT_EQ(s.xmax, 5.0);
        EXPECT_EQ(s.xmin, 1.0);
        EXPECT_NEAR(s.sd, std::sqrt(8.0), 1e-15);
    }
    // Weights (2, 2): the factor W / (W^2 - sum w^2) = 4/8 matches unit
    // weights, so mean 2 and sd sqrt(2), with wsum 4.
    {
        const std::vector<double> w = {2.0, 2.0};
        const Summary s = summarise({1.0, 3.0}, &w, nullptr);
        EXPECT_EQ(s.mean, 2.0);
        EXPECT_NEAR(s.sd, std::sqrt(2.0), 4e-16);
        EXPECT_EQ(s.wsum, 4.0);
        EXPECT_EQ(s.nvalid, 2);
    }
    // Integer weights (1, 2) stand for three values 1, 3, 3 only in the
    // mean; the variance factor is W/(W^2 - sum w^2) = 3/4:
    // var = 3/4 (1 (4/3)^2 + 2 (2/3)^2) = 2.
    {
        const std::vector<double> w = {1.0, 2.0};
        const Summary s = summarise({1.0, 3.0}, &w, nullptr);
        EXPECT_NEAR(s.mean, 7.0 / 3.0, 5e-16);
        EXPECT_NEAR(s.sd, std::sqrt(2.0), 4e-16);
    }
}

TEST(SummaryStatistics, AgreesWithDirectFormulas) {
    int cases = 0;
    double worst_sd = 0.0, worst_moment = 0.0;
    std::vector<double> x, w;
    bool weighted = false;
    for (const auto &row : zor::test::read_reference_table("moments_regression_reference.txt")) {
        const std::string tag = row.text(0);
        if (tag == "moments") {
            x.clear(), w.clear();
        } else if (tag == "x" && !x.empty()) {
            // only the rows after "moments" (regression rows also start x)
        } else if (tag == "x") {
            x = fields_from(row, 1);
        } else if (tag == "w" && !x.empty() && w.empty()) {
            weighted = row.text(1) != "none";
            if (weighted) w = fields_from(row, 1);
        } else if (tag == "want") {
            ++cases;
            Recorder rec;
            const Summary s = summarise(x, weighted ? &w : nullptr, rec.fail());
            expect_success(rec, "g01aac");
            EXPECT_EQ(s.nvalid, row.integer(1)) << row.line;
            // However far the sample lies from zero (1e6 + N(0, 1) among
            // them): the deviations carry no rounding of the mean.
            const double sd = row.real(3), skew = row.real(4), kurt = row.real(5);
            EXPECT_NEAR(s.mean, row.real(2), 1.2e-16 * (std::fabs(row.real(2)) + sd)) << row.line;
            EXPECT_NEAR(s.sd, sd, 2.1e-16 * sd) << row.line;
            EXPECT_NEAR(s.skew, skew, 2.2e-15 * std::max(1.0, std::fabs(skew))) << row.line;
            EXPECT_NEAR(s.kurt, kurt, 2.2e-15 * std::max(1.0, std::fabs(kurt))) << row.line;
            worst_sd = zor::test::worst(worst_sd, std::fabs(s.sd - sd) / sd);
            worst_moment = zor::test::worst(zor::test::worst(worst_moment, std::fabs(s.skew - skew)),
                                            std::fabs(s.kurt - kurt));
            EXPECT_EQ(s.xmin, row.real(6)) << row.line;
            EXPECT_EQ(s.xmax, row.real(7)) << row.line;
            EXPECT_NEAR(s.wsum, row.real(8), 2e-15 * row.real(8)) << row.line;
            x.clear(), w.clear();
        }
    }
    EXPECT_EQ(cases, 5);
    std::printf("g01aac: sd within %.2g relative, skew and kurt within %.2g\n", worst_sd, worst_moment);
}

// The sample (and its weights) in the order of a fixed pseudo-random
// shuffle (Fisher-Yates by a linear congruential generator).
void shuffle(std::vector<double> &x, std::vector<double> &w) {
    std::uint64_t state = 20261217;
    for (std::size_t i = x.size(); i > 1; --i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const std::size_t j = static_cast<std::size_t>((state >> 33) % i);
        std::swap(x[i - 1], x[j]);
        if (!w.empty()) std::swap(w[i - 1], w[j]);
    }
}

// Samples far from zero against their exact moments (rationals, from
// tests/data/far_moments_reference.py): NIST SmLs09's responses (18,009
// values about 1e12 + 0.4, sd 0.137), 10^6 Unix times a millisecond apart
// (|mean|/sd = 5.9e6), squares below -2.5e7 (skewed) and weighted values
// about 3e9 with zero weights, each as built, reversed and shuffled. The
// moments must not depend on the distance from zero, the length or the
// order: mean within 1.2e-16 (|mean| + sd), sd within 2.1e-16 relative,
// skew and kurt within 2.2e-15 max(1, |value|). A running mean updated
// value by value put sd 3.8 % off on SmLs09 and 7e-5 off on the time
// stamps, in the order built.
TEST(SummaryStatistics, FarFromZeroInAnyOrderAgainstExactMoments) {
    int cases = 0;
    double worst_sd = 0.0, worst_mean = 0.0, worst_moment = 0.0;
    for (const auto &row : zor::test::read_reference_table("far_moments_reference.txt")) {
        if (row.text(0) != "moments") continue;
        const zor::test::FarSample sample = zor::test::far_sample(row.text(1), 1000000);
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE(row.text(1) + (order == 0 ? " as built" : order == 1 ? " reversed" : " shuffled"));
            std::vector<double> x = sample.x, w = sample.w;
            if (order == 1) {
                std::reverse(x.begin(), x.end());
                std::reverse(w.begin(), w.end());
            } else if (order == 2) {
                shuffle(x, w);
            }
            Recorder rec;
            const Summary s = summarise(x, w.empty() ? nullptr : &w, rec.fail());
            expect_success(rec, "g01aac");
            EXPECT_EQ(s.nvalid, row.integer(2));
            const double mean = row.real(3), sd = row.real(4), skew = row.real(5), kurt = row.real(6);
            EXPECT_NEAR(s.mean, mean, 1.2e-16 * (std::fabs(mean) + sd));
            EXPECT_NEAR(s.sd, sd, 2.1e-16 * sd);
            EXPECT_NEAR(s.skew, skew, 2.2e-15 * std::max(1.0, std::fabs(skew)));
            EXPECT_NEAR(s.kurt, kurt, 2.2e-15 * std::max(1.0, std::fabs(kurt)));
            EXPECT_EQ(s.wsum, row.real(7));  // sums of these weights are exact
            worst_mean = zor::test::worst(worst_mean, std::fabs(s.mean - mean) / std::fabs(mean));
            worst_sd = zor::test::worst(worst_sd, std::fabs(s.sd - sd) / sd);
            worst_moment = zor::test::worst(zor::test::worst(worst_moment, std::fabs(s.skew - skew)),
                                            std::fabs(s.kurt - kurt));
            ++cases;
        }
    }
    EXPECT_EQ(cases, 12);
    std::printf("g01aac far from zero: mean within %.2g, sd within %.2g relative; skew and kurt within %.2g\n",
                worst_mean, worst_sd, worst_moment);
}

TEST(SummaryStatistics, EqualValuesGiveZeroSpread) {
    for (const std::vector<double> &x : {std::vector<double>{7.5, 7.5, 7.5}, std::vector<double>{1e-300, 1e-300, 1e-300},
                                         std::vector<double>{-3e300, -3e300}}) {
        Recorder rec;
        const Summary s = summarise(x, nullptr, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_EQ(s.mean, x[0]);
        EXPECT_EQ(s.sd, 0.0);
        EXPECT_EQ(s.skew, 0.0);
        EXPECT_EQ(s.kurt, 0.0);
        EXPECT_EQ(s.nvalid, static_cast<Integer>(x.size()));
    }
}

std::vector<double> times_power_of_two(std::vector<double> v, int k) {
    for (double &e : v) e = std::ldexp(e, k);
    return v;
}

// A sample times any power of two gives its mean and sd times that power
// and the same skew and kurt, weights times any power of two the same
// statistics with wsum scaled, bit for bit: no power of a deviation, no
// product of weights overflows or underflows, and no deviation counts as
// zero for its size alone. Before, values of 1e-80 with spread 1e-80 had
// sd 0, weights of 1e160 sd 0 and skew NaN, and values beyond 1e77 NaN
// skew and kurt.
TEST(SummaryStatistics, SampleAndWeightsTimesAnyPowerOfTwo) {
    std::vector<double> x(300), w(300);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i);
        x[i] = 3.0 + std::sin(1.3 * t) + 0.5 * std::cos(0.07 * t * t);
        w[i] = i % 7 == 0 ? 0.0 : 0.5 + static_cast<double>(i % 5);
    }
    for (const bool weighted : {false, true}) {
        const Summary unit = summarise(x, weighted ? &w : nullptr, nullptr);
        ASSERT_GT(unit.sd, 0.0);
        for (const int k : {-1000, -600, -266, -200, -64, 64, 200, 600, 1000}) {
            SCOPED_TRACE((weighted ? "weighted, x times 2^" : "x times 2^") + std::to_string(k));
            const std::vector<double> xs = times_power_of_two(x, k);
            Recorder rec;
            const Summary s = summarise(xs, weighted ? &w : nullptr, rec.fail());
            expect_success(rec, "g01aac");
            EXPECT_EQ(s.mean, std::ldexp(unit.mean, k));
            EXPECT_EQ(s.sd, std::ldexp(unit.sd, k));
            EXPECT_EQ(s.skew, unit.skew);
            EXPECT_EQ(s.kurt, unit.kurt);
            EXPECT_EQ(s.xmin, std::ldexp(unit.xmin, k));
            EXPECT_EQ(s.xmax, std::ldexp(unit.xmax, k));
            EXPECT_EQ(s.wsum, unit.wsum);
        }
        if (!weighted) continue;
        for (const int j : {-1000, -530, -200, 200, 530, 1000}) {
            SCOPED_TRACE("weights times 2^" + std::to_string(j));
            const std::vector<double> ws = times_power_of_two(w, j);
            for (const int k : {-500, 0, 500}) {
                const Summary s = summarise(times_power_of_two(x, k), &ws, nullptr);
                EXPECT_EQ(s.mean, std::ldexp(unit.mean, k));
                EXPECT_EQ(s.sd, std::ldexp(unit.sd, k));
                EXPECT_EQ(s.skew, unit.skew);
                EXPECT_EQ(s.kurt, unit.kurt);
                EXPECT_EQ(s.wsum, std::ldexp(unit.wsum, j));
            }
        }
    }
}

// Samples whose statistics are representable though their powers or the
// products of their weights are not, against closed forms.
TEST(SummaryStatistics, RepresentableStatisticsOfExtremeSamples) {
    // 1, 2, 3 with equal weights: mean 2, sd 1, skew 0, kurt 1/2 * 2 - 3.
    for (const double weight : {1e160, 1e-160, 1e300, 1e-300}) {
        SCOPED_TRACE(weight);
        const std::vector<double> w(3, weight);
        Recorder rec;
        const Summary s = summarise({1.0, 2.0, 3.0}, &w, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_EQ(s.mean, 2.0);
        EXPECT_NEAR(s.sd, 1.0, 2.1e-16);
        EXPECT_NEAR(s.skew, 0.0, 2.2e-15);
        EXPECT_NEAR(s.kurt, -2.0, 2.2e-15 * 2.0);
        EXPECT_NEAR(s.wsum, 3.0 * weight, 1.1e-16 * 3.0 * weight);
    }
    // 1e308, -1e308, 0.5: the mean 1/6 lies 2^-1022 below the scale of the
    // values and keeps the spacing of denormals there (2^-50 of 1/6); the
    // deviations are +-1e308 to 1e-16 relative: sd = 1e308, skew
    // -(1/2) 1e616 / 1e924 = -5e-309, kurt (1/2) 2e1232 / 1e1232 - 3 = -2.
    {
        Recorder rec;
        const Summary s = summarise({1e308, -1e308, 0.5}, nullptr, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_NEAR(s.mean, 1.0 / 6.0, 2e-15 / 6.0);
        EXPECT_NEAR(s.sd, 1e308, 2.1e-16 * 1e308);
        EXPECT_NEAR(s.skew, -5e-309, 2.2e-15);
        EXPECT_NEAR(s.kurt, -2.0, 2.2e-15 * 2.0);
        EXPECT_EQ(s.xmin, -1e308);
        EXPECT_EQ(s.xmax, 1e308);
    }
    // A spread beyond the largest double: sd overflows, skew and kurt stay
    // (the pair +-1.5e308: skew 0, kurt (1/1) 2 L^4 / (2 L^2)^2 - 3 = -2.5).
    {
        const Summary s = summarise({1.5e308, -1.5e308}, nullptr, nullptr);
        EXPECT_EQ(s.mean, 0.0);
        EXPECT_EQ(s.sd, kInf);
        EXPECT_EQ(s.skew, 0.0);
        EXPECT_EQ(s.kurt, -2.5);
    }
    // Weights whose sum passes the largest double: wsum overflows, the
    // statistics stay those of equal weights.
    {
        const std::vector<double> w(4, 1e308);
        const Summary s = summarise({1.0, 2.0, 3.0, 4.0}, &w, nullptr);
        EXPECT_EQ(s.wsum, kInf);
        EXPECT_EQ(s.mean, 2.5);
        EXPECT_NEAR(s.sd, std::sqrt(5.0 / 3.0), 4e-16);
        EXPECT_NEAR(s.kurt, -1.77, 2e-15);
    }
}

// One heavy weight beside light ones (x = level + 0.1 (i + 1), i = 0 .. 19,
// the heavy weight first or last), against the exact moments of the data as
// stored (tests/data/heavy_weights/heavy_weight_moments.py): the light
// observations alone make the spread, however small their weights beside
// the heavy one. Before, their weighted deviations fell below a fixed cut
// once the weights were scaled by the largest: ratio 1e100 gave sd, skew
// and kurt 0 with success, 1e76 an sd 3 % low.
TEST(SummaryStatistics, HeavyWeightBesideLightOnesAgainstExactMoments) {
    int cases = 0;
    for (const auto &row : zor::test::read_reference_table("heavy_weights/heavy_weight_moments.txt")) {
        const double level = row.real(1), heavy = row.real(2), light = row.real(3);
        const auto pos = static_cast<std::size_t>(row.integer(4));
        SCOPED_TRACE("line " + std::to_string(row.line));
        std::vector<double> x(20), w(20, light);
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = level + 0.1 * static_cast<double>(i + 1);
        w[pos] = heavy;
        Recorder rec;
        const Summary s = summarise(x, &w, rec.fail());
        expect_success(rec, "g01aac");
        const double mean = row.real(5), sd = row.real(6), skew = row.real(7), kurt = row.real(8);
        EXPECT_NEAR(s.mean, mean, 1.2e-16 * (std::fabs(mean) + sd));
        EXPECT_NEAR(s.sd, sd, 2.1e-16 * sd);
        EXPECT_NEAR(s.skew, skew, 2.2e-15 * std::max(1.0, std::fabs(skew)));
        EXPECT_NEAR(s.kurt, kurt, 2.2e-15 * std::max(1.0, std::fabs(kurt)));
        EXPECT_NEAR(s.wsum, row.real(9), 1.1e-16 * row.real(9));
        EXPECT_EQ(s.nvalid, 20);
        ++cases;
    }
    EXPECT_EQ(cases, 64);
}

// A far outlier of negligible weight (1e-100) first among values that lie
// a few times their spread from the origin and below half the spacing of
// the doubles at the outlier: a first mean taken about the first value
// lands on the origin, so the sums of powers about it are mostly the
// distance to the mean (only 5 % to 50 % of the sum of squares is the
// spread, the table's share), which the moments about the mean must not
// inherit as cancellation. Exact moments from
// tests/data/far_outlier/far_outlier_moments.py; the same sample with the
// outlier last, and times powers of two (values and weights), as a check.
TEST(SummaryStatistics, FarOutlierOfNegligibleWeightFirstAgainstExactMoments) {
    constexpr double kEps = 0x1p-52;
    constexpr double kWeights[] = {0.5, 1.0, 1.5, 2.0, 3.0};
    int cases = 0;
    for (const auto &row : zor::test::read_reference_table("far_outlier/far_outlier_moments.txt")) {
        const double outlier = row.real(1), w0 = row.real(2);
        const int n = static_cast<int>(row.integer(3)), a = static_cast<int>(row.integer(4));
        const int k = static_cast<int>(row.integer(5)), s = static_cast<int>(row.integer(6));
        const int pos = static_cast<int>(row.integer(7));
        const double sd = row.real(10), skew = row.real(11), kurt = row.real(12);
        SCOPED_TRACE("line " + std::to_string(row.line));
        std::vector<double> x, w;
        if (pos == 0) x.push_back(outlier), w.push_back(w0);
        for (int i = 1; i < n; ++i) {
            x.push_back(std::ldexp(static_cast<double>(a + (k * i * i + 3 * i) % 17 - 8), s));
            w.push_back(kWeights[(k * i) % 5]);
        }
        if (pos != 0) x.push_back(outlier), w.push_back(w0);
        Recorder rec;
        const Summary got = summarise(x, &w, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_EQ(got.nvalid, n);
        EXPECT_NEAR(got.sd, sd, 1.5 * kEps * sd);
        EXPECT_NEAR(got.skew, skew, 8.0 * kEps * std::max(1.0, std::fabs(skew)));
        EXPECT_NEAR(got.kurt, kurt, 16.0 * kEps * std::max(1.0, std::fabs(kurt)));
        for (const auto &[kx, kw] : {std::pair{-300, 0}, std::pair{200, -600}, std::pair{0, 500}}) {
            const std::vector<double> ws = times_power_of_two(w, kw);
            const Summary scaled = summarise(times_power_of_two(x, kx), &ws, nullptr);
            EXPECT_EQ(scaled.sd, std::ldexp(got.sd, kx)) << kx << " " << kw;
            EXPECT_EQ(scaled.skew, got.skew) << kx << " " << kw;
            EXPECT_EQ(scaled.kurt, got.kurt) << kx << " " << kw;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 270);
}

// Values and weights whose largest magnitude is a denormal number (integer
// multiples of 2^-1074 up to about 3e-310) give the statistics of the same
// sample times 2^1000, scaled back: mean, sd and wsum finite, skew and kurt
// the same bits.
TEST(SummaryStatistics, DenormalValuesAndWeightsAsTheirScaledCopies) {
    std::vector<double> x(40), w(40);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto k = static_cast<double>(i);
        x[i] = std::ldexp(6.0e13 - 1.0e12 * k + 7.0 * k * k, -1074);
        w[i] = std::ldexp(3.0e13 + 1.0e11 * static_cast<double>(i % 7), -1074);
    }
    ASSERT_LT(std::fabs(x[0]), 0x1p-1022);
    ASSERT_LT(w[6], 0x1p-1022);
    const std::vector<double> unit_w(40, 1.0), xs = times_power_of_two(x, 1000), ws = times_power_of_two(w, 1000);
    struct Case {
        const char *what;
        const std::vector<double> &x, &w, &ref_x, &ref_w;
        int kx, kw;  // the powers of two the sample and the weights were taken down by
    };
    for (const Case &c : {Case{"denormal values", x, unit_w, xs, unit_w, 1000, 0},
                          Case{"denormal weights", xs, w, xs, ws, 0, 1000},
                          Case{"both denormal", x, w, xs, ws, 1000, 1000}}) {
        SCOPED_TRACE(c.what);
        const Summary ref = summarise(c.ref_x, &c.ref_w, nullptr);
        ASSERT_GT(ref.sd, 0.0);
        Recorder rec;
        const Summary s = summarise(c.x, &c.w, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_TRUE(std::isfinite(s.mean) && std::isfinite(s.sd) && std::isfinite(s.wsum));
        EXPECT_EQ(s.mean, std::ldexp(ref.mean, -c.kx));
        EXPECT_EQ(s.sd, std::ldexp(ref.sd, -c.kx));
        EXPECT_EQ(s.skew, ref.skew);
        EXPECT_EQ(s.kurt, ref.kurt);
        EXPECT_EQ(s.wsum, std::ldexp(ref.wsum, -c.kw));
        EXPECT_EQ(s.xmin, std::ldexp(ref.xmin, -c.kx));
        EXPECT_EQ(s.xmax, std::ldexp(ref.xmax, -c.kx));
    }
}

// Samples on which the first mean about the first value misses half a
// unit in the last place plus 2.9e-17 sd, against their exact means as the
// sum of two doubles (tests/data/correctly_rounded_means.py): the sum of
// the deviations from the first mean brings it within that figure.
TEST(SummaryStatistics, MeanWithinItsFigureWhereTheFirstMeanIsNot) {
    int cases = 0;
    for (const auto &row : zor::test::read_reference_table("correctly_rounded_means.txt")) {
        const double hi = row.real(2), lo = row.real(3), sd = row.real(4);
        const std::vector<double> x = fields_from(row, 5);
        ASSERT_EQ(x.size(), static_cast<std::size_t>(row.integer(1))) << "line " << row.line;
        const Summary s = summarise(x, nullptr, nullptr);
        const double half_unit = 0.5 * (std::nextafter(std::fabs(hi), kInf) - std::fabs(hi));
        EXPECT_LE(std::fabs((s.mean - hi) - lo), half_unit + 2.9e-17 * sd) << "line " << row.line;
        EXPECT_NEAR(s.sd, sd, 2.1e-16 * sd) << "line " << row.line;
        ++cases;
    }
    EXPECT_EQ(cases, 40);
}

TEST(SummaryStatistics, NaNOrInfiniteValueMakesTheSpreadNaN) {
    // Wherever the NaN stands (first, inside, last), every statistic is NaN;
    // a NaN of weight 0 changes nothing.
    const std::vector<std::vector<double>> samples = {
        {kNaN, 1.0, 2.0, 3.0}, {1.0, kNaN, 2.0, 3.0}, {1.0, 2.0, 3.0, kNaN}};
    for (const auto &x : samples) {
        Recorder rec;
        const Summary s = summarise(x, nullptr, rec.fail());
        expect_success(rec, "g01aac");
        EXPECT_TRUE(std::isnan(s.mean) && std::isnan(s.sd) && std::isnan(s.skew) && std::isnan(s.kurt));
        EXPECT_TRUE(std::isnan(s.xmin) && std::isnan(s.xmax));
        EXPECT_EQ(s.wsum, 4.0);
        EXPECT_EQ(s.nvalid, 4);
    }
    // An infinite value is the mean, wherever it stands; the spread is
    // undefined. Infinities of both signs leave the mean undefined too.
    struct Infinite {
        std::vector<double> x;
        double mean;
    };
    for (const Infinite &c : {Infinite{{kInf, 1.0}, kInf}, Infinite{{1.0, 2.0, kInf}, kInf},
                              Infinite{{1.0, -kInf, 2.0, 3.0}, -kInf}}) {
        const Summary s = summarise(c.x, nullptr, nullptr);
        EXPECT_EQ(s.mean, c.mean);
        EXPECT_TRUE(std::isnan(s.sd) && std::isnan(s.skew) && std::isnan(s.kurt));
    }
    const Summary both = summarise({kInf, 1.0, -kInf}, nullptr, nullptr);
    EXPECT_TRUE(std::isnan(both.mean) && std::isnan(both.sd));
    const std::vector<double> w = {1.0, 0.0, 1.0, 1.0};
    const Summary s = summarise({1.0, kNaN, 2.0, 3.0}, &w, nullptr);
    EXPECT_EQ(s.mean, 2.0);
    EXPECT_EQ(s.sd, 1.0);
    EXPECT_EQ(s.xmin, 1.0);
    EXPECT_EQ(s.xmax, 3.0);
}

TEST(SummaryStatistics, FailuresAndWhatTheyWrite) {
    // n <= 0, a negative weight (its index right-aligned in three places,
    // widening beyond), and no positive weight: nvalid = 0, nothing else.
    {
        Recorder rec;
        const Summary s = summarise({1.0}, nullptr, rec.fail(), 0);
        expect_report(rec, "g01aac", ZE_INT_ARG_LE,
                      "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 0: n = 0.");
        EXPECT_EQ(s.nvalid, 0);
        EXPECT_EQ(s.mean, kUnset);
    }
    {
        std::vector<double> x(1300, 1.0), w(1300, 1.0);
        w[3] = -0.5;
        Recorder rec;
        const Summary s = summarise(x, &w, rec.fail());
        expect_report(rec, "g01aac", ZE_REAL_ARG_LT,
                      "ZE_REAL_ARG_LT:\n  On entry, wt[  3] must not be less than 0: wt[  3] = -0.5.");
        EXPECT_EQ(s.nvalid, 0);
        EXPECT_EQ(s.mean, kUnset);
        EXPECT_EQ(s.wsum, kUnset);
        w[3] = 1.0;
        w[1234] = -2.0;
        w[1250] = -3.0;  // the scan stops at the first
        Recorder rec2;
        summarise(x, &w, rec2.fail());
        expect_report(rec2, "g01aac", ZE_REAL_ARG_LT,
                      "ZE_REAL_ARG_LT:\n  On entry, wt[1234] must not be less than 0: wt[1234] = -2.");
        // A NaN or infinite weight is refused as a negative one is (an
        // infinite weight would make the mean NaN).
        w[1234] = 1.0;
        w[1250] = 1.0;
        for (const double bad : {kNaN, kInf}) {
            w[7] = bad;
            Recorder rec3;
            const Summary t = summarise(x, &w, rec3.fail());
            expect_report(rec3, "g01aac", ZE_REAL_ARG_LT,
                          std::string("ZE_REAL_ARG_LT:\n  On entry, wt[  7] must not be less than 0: wt[  7] = ") +
                              (std::isnan(bad) ? "nan." : "inf."));
            EXPECT_EQ(t.nvalid, 0);
            EXPECT_EQ(t.mean, kUnset);
        }
    }
    {
        const std::vector<double> w = {0.0, 0.0, 0.0};
        Recorder rec;
        const Summary s = summarise({1.0, 2.0, 3.0}, &w, rec.fail());
        expect_report(rec, "g01aac", ZE_CASES_ZERO, "ZE_CASES_ZERO:\n  Number of valid cases is 0.");
        EXPECT_EQ(s.nvalid, 0);
        EXPECT_EQ(s.mean, kUnset);
        EXPECT_EQ(s.xmin, kUnset);
    }
    // One positive weight, or n = 1: the first values stand.
    {
        const std::vector<double> w = {0.0, 2.5, 0.0};
        Recorder rec;
        const Summary s = summarise({1.0, -4.0, 3.0}, &w, rec.fail());
        expect_report(rec, "g01aac", ZE_CASES_ONE, "ZE_CASES_ONE:\n  Number of valid cases is 1.");
        EXPECT_EQ(s.nvalid, 1);
        EXPECT_EQ(s.mean, -4.0);
        EXPECT_EQ(s.xmin, -4.0);
        EXPECT_EQ(s.xmax, -4.0);
        EXPECT_EQ(s.wsum, 2.5);
        EXPECT_EQ(s.sd, 0.0);
        EXPECT_EQ(s.skew, 0.0);
        EXPECT_EQ(s.kurt, 0.0);
    }
    {
        Recorder rec;
        const Summary s = summarise({6.0}, nullptr, rec.fail());
        expect_code(rec, "g01aac", ZE_CASES_ONE);
        EXPECT_EQ(s.mean, 6.0);
        EXPECT_EQ(s.wsum, 1.0);
    }
}

TEST(RobustLocationScale, MedianAndMedianAbsoluteDeviation) {
    struct Case {
        std::vector<double> x;
        double median, mad;
    };
    const std::vector<Case> cases = {
        {{100.0, 3.0, 1.0, 4.0, 2.0}, 3.0, 1.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.5, 0.5},          // lower middle deviation, not 1.0
        {{5.0, -1.0}, 2.0, 3.0},                   // n = 2: midpoint, half the distance
        {{-1.0, 5.0}, 2.0, 3.0},
        {{2.0, 2.0, 2.0, 9.0}, 2.0, 0.0},
        {{1.0, 2.0, 4.0, 8.0, 16.0, 32.0}, 6.0, 4.0},  // deviations 5 4 2 2 10 26 -> 2 2 4 5 ...
        {{-kInf, 0.0, 1.0}, 0.0, 1.0},
        {{0.0, 1.0, 2.0, kInf}, 1.5, 0.5},
    };
    for (const Case &c : cases) {
        Recorder rec;
        const Robust r = robust(c.x, rec.fail());
        expect_success(rec, "g07dac");
        std::vector<double> sorted = c.x;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(r.y, sorted);
        EXPECT_EQ(r.median, c.median) << c.x.size();
        EXPECT_EQ(r.mad, c.mad) << c.x.size();
        EXPECT_EQ(r.sigma, c.mad / 0.6744897501962756);
    }
    const Robust r = robust({1.0, 2.0, 3.0, 4.0, 100.0}, nullptr);
    EXPECT_EQ(r.sigma, 1.482602218505176);
}

TEST(RobustLocationScale, AgreesWithSortingForManySamples) {
    // The walk from the middle against the k-th smallest absolute deviation
    // found by sorting, k = (n + 1)/2, for samples with ties and both
    // parities.
    unsigned state = 12345;
    auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int n = 3; n <= 60; ++n) {
        std::vector<double> x(n);
        for (double &v : x) v = static_cast<double>(next() % 23) - 11.0 + (next() % 2 ? 0.25 : 0.0);
        std::vector<double> s = x;
        std::sort(s.begin(), s.end());
        const int k = (n + 1) / 2;
        const double med = n % 2 ? s[k - 1] : (s[k] + s[k - 1]) / 2.0;
        std::vector<double> dev;
        for (double v : s) dev.push_back(std::fabs(v - med));
        std::sort(dev.begin(), dev.end());
        const Robust r = robust(x, nullptr);
        EXPECT_EQ(r.median, med) << n;
        EXPECT_EQ(r.mad, dev[k - 1]) << n;
        EXPECT_EQ(r.y, s) << n;
    }
}

// Infinities are values at the ends of the order. A median that is the
// midpoint of a finite value and an infinity is that infinity, and every
// value lies infinitely far from it (the limit as the value grows: mad =
// (x - 1)/2 for {1, x}), so mad and sigma are +Inf; a value equal to an
// infinite median deviates from it by 0. Each sample is run as given and
// mirrored (every value negated): the median changes sign, mad and sigma
// stay.
TEST(RobustLocationScale, InfinitiesOfEitherSignGiveTheSameSpread) {
    struct Case {
        std::vector<double> x;
        double median, mad;
    };
    const std::vector<Case> cases = {
        {{kInf, 1.0}, kInf, kInf},
        {{1.0, kInf}, kInf, kInf},
        {{kInf, kInf}, kInf, 0.0},                  // equal values: no spread
        {{1.0, 2.0, kInf, kInf}, kInf, kInf},        // middle pair 2, +Inf
        {{1.0, kInf, kInf}, kInf, 0.0},              // deviations 0 0 Inf
        {{1.0, kInf, kInf, kInf}, kInf, 0.0},        // middle pair +Inf, +Inf
        {{1.0, 2.0, 3.0, kInf}, 2.5, 0.5},
        {{1.0, 2.0, kInf}, 2.0, 1.0},
        {{-kInf, 1.0, 2.0, 3.0, kInf}, 2.0, 1.0},    // deviations Inf 1 0 1 Inf
        {{-kInf, 5.0, kInf}, 5.0, kInf},
    };
    for (const Case &c : cases) {
        for (double sign : {1.0, -1.0}) {
            std::vector<double> x = c.x;
            for (double &v : x) v *= sign;
            SCOPED_TRACE(::testing::PrintToString(x));
            Recorder rec;
            const Robust r = robust(x, rec.fail());
            expect_success(rec, "g07dac");
            std::vector<double> sorted = x;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(r.y, sorted);
            EXPECT_EQ(r.median, sign * c.median);
            EXPECT_EQ(r.mad, c.mad);
            EXPECT_EQ(r.sigma, c.mad / 0.6744897501962756);
        }
    }
    // -Inf and +Inf as the two middle values: no midpoint, so no median and
    // no spread about it.
    for (const std::vector<double> &x : {std::vector<double>{kInf, -kInf}, std::vector<double>{kInf, -kInf, -kInf, kInf}}) {
        SCOPED_TRACE(::testing::PrintToString(x));
        Recorder rec;
        const Robust r = robust(x, rec.fail());
        expect_success(rec, "g07dac");
        EXPECT_TRUE(std::isnan(r.median));
        EXPECT_TRUE(std::isnan(r.mad));
        EXPECT_TRUE(std::isnan(r.sigma));
    }
}

TEST(RobustLocationScale, NaNSampleGivesNaNEstimates) {
    for (const std::vector<double> &x :
         {std::vector<double>{3.0, kNaN, 1.0, 2.0}, std::vector<double>{kNaN, 1.0, 2.0},
          std::vector<double>{1.0, kNaN}, std::vector<double>{kNaN, 1.0}}) {
        Recorder rec;
        const Robust r = robust(x, rec.fail());
        expect_success(rec, "g07dac");
        EXPECT_TRUE(std::isnan(r.median)) << x.size();
        EXPECT_TRUE(std::isnan(r.mad)) << x.size();
        EXPECT_TRUE(std::isnan(r.sigma)) << x.size();
        if (x.size() > 2) {
            EXPECT_TRUE(std::isnan(r.y.back()));
            EXPECT_TRUE(std::is_sorted(r.y.begin(), r.y.end() - 1));
        }
    }
}

TEST(RobustLocationScale, TooFewValuesWriteNothing) {
    for (Integer n : {1, 0, -3}) {
        Recorder rec;
        const Robust r = robust({4.0, 5.0}, rec.fail(), n);
        expect_report(rec, "g07dac", ZE_INT_ARG_LE,
                      "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 1: n = " +
                          std::to_string(n) + ".");
        EXPECT_EQ(r.y[0], kUnset);
        EXPECT_EQ(r.median, kUnset);
        EXPECT_EQ(r.mad, kUnset);
        EXPECT_EQ(r.sigma, kUnset);
    }
}

TEST(SummaryRobust, CheckOrder) {
    using zor::test::BadArgs;
    static const std::vector<double> x = {1.0, 2.0, 3.0};
    static const std::vector<double> good = {1.0, 1.0, 1.0}, negative = {1.0, -1.0, 1.0}, zero = {0.0, 0.0, 0.0},
                                     both = {0.0, -1.0, 0.0};
    zor::test::expect_record_check_order({
        {"g01aac", 3,
         [](BadArgs b, ZorError *f) {
             const std::vector<double> &w = b[1] ? (b[2] ? both : negative) : (b[2] ? zero : good);
             Integer nvalid;
             double mean, sd, skew, kurt, xmin, xmax, wsum;
             g01aac(b[0] ? 0 : 3, x.data(), w.data(), &nvalid, &mean, &sd, &skew, &kurt, &xmin, &xmax, &wsum, f);
         }},
        {"g07dac", 1, [](BadArgs, ZorError *f) { g07dac(1, nullptr, nullptr, nullptr, nullptr, nullptr, f); }},
    });
}

TEST(SummaryRobust, NullRecordShowsTheBox) {
    zor::test::BoxCapture boxes;
    Integer nvalid;
    double v[7];
    g01aac(0, nullptr, nullptr, &nvalid, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine g01aac: ZE_INT_ARG_LE:\n"
              "  On entry, n must not be less than or equal to 0: n = 0.");
}
