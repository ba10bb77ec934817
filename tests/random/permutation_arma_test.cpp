// Permutations, samples and ARMA series: replays of the transcriptions in
// tests/data/random_sampling_reference.py, uniform use, frequencies,
// reports, the stationarity test against the roots of the characteristic
// polynomial, and the autocorrelation of long series.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "random_fixtures.h"

using zor::test::draw_uniforms;
using zor::test::expect_replay;
using zor::test::FreshGenerator;
using zor::test::Recorder;
using zor::test::row;

namespace {

// Checks the permutation, sampling and ARMA routines in three ways: exact replays against
// reference rows, statistics over long runs, and the reports for refused arguments. All three
// routines draw from the one global generator, so each replay or frequency test seeds it first,
// and comparing the next number with a plain run of uniforms shows how many a call used. The ARMA
// routine also keeps its own state in the caller's vector r: a call with start TRUE sets it up,
// and later calls with FALSE must bring back the same vector and the same model.
std::vector<double> as_doubles(const std::vector<Integer> &v) { return std::vector<double>(v.begin(), v.end()); }

// Gives n consecutive values from first on, so iota(50, 100) is 100 to 149. With the default start
// each value equals its own index, which the frequency counts rely on.
std::vector<Integer> iota(Integer n, Integer first = 0) {
    std::vector<Integer> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// The reference vector of g05hac, exactly as long as its layout needs, so
// the sanitizers see any access beyond it.
std::vector<double> arma_vector(Integer p, Integer q) {
    // For p = 2 and q = 1 this gives m = 2 and a length of 2 + 6 + 6 = 14. Even p = q = 0 needs
    // seven entries.
    const Integer m = p > q + 1 ? p : q + 1;
    return std::vector<double>(m + 2 * (p + q) + 6, 0.0);
}

// One ARMA model. The orders are taken from the lengths of the coefficient vectors, so they cannot
// disagree with the arrays passed to g05hac.
struct Model {
    const char *name;
    std::vector<double> phi, theta;
    double mean, vara;
    Integer p() const { return static_cast<Integer>(phi.size()); }
    Integer q() const { return static_cast<Integer>(theta.size()); }
};

// The names are part of the keys of the reference rows, so a renamed model no longer finds its
// series or autocorrelations. In all five models q + 1 is at least p; orders p above q + 1 are
// left to the stationarity cases.
const Model kModels[] = {
    {"p0 q0", {}, {}, 2.0, 0.25},
    {"p1 q0", {0.5}, {}, 0.0, 1.0},
    {"p2 q1", {1.2, -0.5}, {0.4}, -1.0, 2.0},
    {"p0 q3", {}, {0.5, -0.3, 0.2}, 1.0, 1.0},
    {"p3 q5", {0.3, 0.2, 0.1}, {0.1, 0.2, -0.3, 0.4, -0.1}, 0.5, 0.5},
};

// Runs one g05hac call and returns its n values. The state to continue from stays in r, so a
// continuation must pass the same r again, unchanged.
std::vector<double> arma(const Model &m, Zor_Boolean start, Integer n, std::vector<double> &r, ZorError *fail) {
    std::vector<double> w(n);
    g05hac(start, m.p(), m.q(), m.phi.data(), m.theta.data(), m.mean, m.vara, n, w.data(), r.data(), fail);
    return w;
}

}  // namespace

TEST_F(FreshGenerator, PermutationsReplayAndUseNMinusOneUniforms) {
    g05cbc(23);
    // g05ehc permutes in place and both vectors start in order. The second result differs only
    // because the generator has moved on, and the reference row holds the two results one after
    // the other.
    std::vector<Integer> a = iota(10), b = iota(10);
    Recorder rec;
    g05ehc(a.data(), 10, rec.fail());
    g05ehc(b.data(), 10, rec.fail());
    std::vector<double> both = as_doubles(a);
    for (Integer v : b) both.push_back(v);
    expect_replay(both, row("g05ehc seed 23 n 10 twice"), 0, "two permutations");
    EXPECT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    g05cbc(23);
    std::vector<Integer> big = iota(200);
    g05ehc(big.data(), 200, nullptr);
    expect_replay(as_doubles(big), row("g05ehc seed 23 n 200"), 0, "n = 200");
    std::vector<Integer> sorted = big;
    std::sort(sorted.begin(), sorted.end());
    // Sorting must give back 0 to 199, which shows that no value was lost or repeated.
    EXPECT_EQ(sorted, iota(200));
    // n - 1 uniforms; n = 1 uses none and changes nothing.
    g05cbc(23);
    // The permutation of 200 takes u[0] to u[198] and the one of a single entry takes nothing, so
    // the next number has to be u[199]. The contents of big do not matter here, only the count of
    // numbers used.
    const std::vector<double> u = draw_uniforms(200);
    g05cbc(23);
    g05ehc(big.data(), 200, nullptr);
    Integer one = 42;
    g05ehc(&one, 1, rec.fail());
    EXPECT_EQ(one, 42);
    EXPECT_EQ(g05cac(), u[199]);
}

// Each of the 24 orders is expected 48000 / 24 = 2000 times. The seed is fixed, so the statistic
// is the same on each run.
TEST_F(FreshGenerator, EveryOrderOfFourIsEquallyLikely) {
    g05cbc(37);
    std::map<std::vector<Integer>, int> seen;
    const int n = 48000;
    for (int i = 0; i < n; ++i) {
        std::vector<Integer> v = iota(4);
        g05ehc(v.data(), 4, nullptr);
        ++seen[v];
    }
    // Must come before the sum: an order that never appeared has no entry in the map and would add
    // nothing to chi2.
    ASSERT_EQ(seen.size(), 24u);
    double chi2 = 0.0;
    for (const auto &[perm, count] : seen) chi2 += (count - n / 24.0) * (count - n / 24.0) / (n / 24.0);
    EXPECT_LT(chi2, 57.07);  // chi-square with 23 degrees of freedom, upper 1e-4 point
}

TEST_F(FreshGenerator, SamplesReplayKeepOrderAndUseNUniforms) {
    const std::vector<Integer> population = iota(50, 100);
    g05cbc(23);
    std::vector<double> got;
    // The sizes cover a part, the whole and a single entry. Their results are joined in got, where
    // the sample of 50 fills positions 7 to 56.
    for (Integer m : {7, 50, 1}) {
        std::vector<Integer> sample(m, -1);
        Recorder rec;
        g05ejc(population.data(), 50, sample.data(), m, rec.fail());
        zor::test::expect_success_once(rec, "g05ejc");
        for (Integer v : sample) got.push_back(v);
    }
    const double next = g05cac();
    expect_replay(got, row("g05ejc seed 23 n 50 m 7, m 50, m 1"), 0, "samples");
    // m = n copies the population in order; every call takes n uniforms.
    EXPECT_EQ(std::vector<double>(got.begin() + 7, got.begin() + 57), as_doubles(population));
    g05cbc(23);
    // Three calls on a population of 50 take 150 numbers whatever m is, so the next one has index
    // 150.
    EXPECT_EQ(next, draw_uniforms(151)[150]);
    // Each entry is taken with probability m/n, in population order.
    g05cbc(43);
    std::vector<double> count(10, 0.0);
    const int runs = 30000;
    for (int k = 0; k < runs; ++k) {
        Integer s[3];
        const std::vector<Integer> pop = iota(10);
        g05ejc(pop.data(), 10, s, 3, nullptr);
        // Strictly rising values show both that the population order is kept and that no entry is
        // taken twice.
        ASSERT_TRUE(s[0] < s[1] && s[1] < s[2]);
        for (Integer v : s) count[v] += 1.0;
    }
    double chi2 = 0.0;
    // Each entry is expected 30000 * 0.3 = 9000 times. An entry is in a sample at most once, so
    // its count has variance runs * 0.3 * 0.7 and the statistic averages 10 * 0.7 = 7, below the 9
    // of the chi-square distribution. That is why the limit is conservative.
    for (double c : count) chi2 += (c - runs * 0.3) * (c - runs * 0.3) / (runs * 0.3);
    EXPECT_LT(chi2, 33.72);  // 9 degrees of freedom, upper 1e-4 point (conservative here)
}

TEST_F(FreshGenerator, PermutationAndSampleReports) {
    struct Case {
        const char *routine;
        void (*call)(ZorError *);
        Integer code;
        const char *text;
    };
    // The arrays are null, so the sizes have to be checked before any element is touched. The
    // second case has m = 1 above n = 0 as well, and the report on n must come first.
    const Case cases[] = {
        {"g05ehc", [](ZorError *f) { g05ehc(nullptr, 0, f); }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {"g05ejc", [](ZorError *f) { g05ejc(nullptr, 0, nullptr, 1, f); }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {"g05ejc", [](ZorError *f) { g05ejc(nullptr, 5, nullptr, 0, f); }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = 0."},
        {"g05ejc", [](ZorError *f) { g05ejc(nullptr, 5, nullptr, 6, f); }, ZE_2_INT_ARG_GT,
         "ZE_2_INT_ARG_GT:\n  On entry m =  6 while n =  5.\n  These parameters must satisfy m <= n"},
    };
    for (const Case &c : cases) {
        Recorder rec;
        c.call(rec.fail());
        zor::test::expect_report_once(rec, c.routine, c.code, c.text);
    }
}

TEST_F(FreshGenerator, ArmaSeriesReplayAndSplitCallsEqualOneCall) {
    for (const Model &m : kModels) {
        std::vector<double> r = arma_vector(m.p(), m.q());
        g05cbc(31);
        Recorder rec;
        // The first 40 values and the 60 continued from r must equal the 100 of a single call with
        // the same seed. This fails if the position or the buffer kept in r is not carried over
        // exactly.
        std::vector<double> w = arma(m, TRUE, 40, r, rec.fail());
        const std::vector<double> rest = arma(m, FALSE, 60, r, rec.fail());
        w.insert(w.end(), rest.begin(), rest.end());
        expect_replay(w, row(std::string("g05hac ") + m.name + " seed 31"), 0, m.name);
        EXPECT_EQ(rec.calls().size(), 2u);
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        // The autoregressive coefficients are back in the work space.
        for (Integer i = 0; i < m.p(); ++i) EXPECT_EQ(r[i], m.phi[i]) << m.name;
        std::vector<double> r1 = arma_vector(m.p(), m.q());
        g05cbc(31);
        EXPECT_EQ(arma(m, 7, 100, r1, nullptr), w) << m.name;  // any non-zero start starts
    }
}

TEST_F(FreshGenerator, StationarityAcceptedExactlyWhenTheRootsLieOutsideTheUnitCircle) {
    struct Case {
        const char *name;
        std::vector<double> phi;
    };
    // The names are keys into the reference table, which says for each whether the series is
    // stationary. Some lie near or on the boundary: 0.5, 0.49 is just inside, while 0.5, 0.5 has a
    // root at exactly 1. A first coefficient above 1 need not be refused: 1 - 1.5z + 0.56z^2 = (1
    // - 0.7z)(1 - 0.8z) has its roots at about 1.43 and 1.25.
    const Case cases[] = {{"", {}},
                          {"0.5", {0.5}},
                          {"1.0", {1.0}},
                          {"-0.999", {-0.999}},
                          {"1.2,-0.5", {1.2, -0.5}},
                          {"0.5,1.0", {0.5, 1.0}},
                          {"0.5,0.49", {0.5, 0.49}},
                          {"0.5,0.5", {0.5, 0.5}},
                          {"1.5,-0.56", {1.5, -0.56}},
                          {"0.3,0.2,0.1", {0.3, 0.2, 0.1}},
                          {"0.3,0.2,0.6", {0.3, 0.2, 0.6}},
                          {"0.9,-0.5,0.3,-0.2", {0.9, -0.5, 0.3, -0.2}},
                          {"1.01", {1.01}}};
    for (const Case &c : cases) {
        const std::vector<double> &phi = c.phi;
        const bool want = row(std::string("stationary ") + c.name).at(0) == 1.0;
        const Integer p = static_cast<Integer>(phi.size());
        std::vector<double> r = arma_vector(p, 0);
        double w = 0.0;
        Recorder rec;
        // With q = 0 there are no moving average coefficients, so theta may be null.
        g05hac(TRUE, p, 0, phi.data(), nullptr, 0.0, 1.0, 1, &w, r.data(), rec.fail());
        if (want) {
            zor::test::expect_success_once(rec, "g05hac");
        } else {
            zor::test::expect_report_once(
                rec, "g05hac", ZE_STATIONARITY,
                "ZE_STATIONARITY:\n  The autoregressive parameters phi do not describe a stationary series.");
            // The refusal must come before any value is written, so w keeps its initial zero.
            EXPECT_EQ(w, 0.0);
        }
    }
}

TEST_F(FreshGenerator, ArmaArgumentAndContinuationReports) {
    const char *ref_vec = "ZE_REF_VEC:\n  The reference vector r does not match the current arguments: r, phi,\n"
                          "  theta, mean or vara has changed since the vector was set up.";
    const char *start_pq = "ZE_START_P_Q:\n  Either the function was first called with start = FALSE, or p or q\n"
                           "  has been changed since the reference vector was set up.";
    const double phi[] = {0.5, -0.2}, theta[] = {0.3};
    {
        struct Case {
            Integer p, q;
            double vara;
            Integer n, code;
            const char *text;
        };
        const Case cases[] = {
            {-1, 0, 1.0, 5, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, p must not be less than 0: p = -1."},
            {0, -2, 1.0, 5, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, q must not be less than 0: q = -2."},
            {2, 1, 0.0, 5, ZE_REAL_ARG_LE,
             "ZE_REAL_ARG_LE:\n  On entry, vara must not be less than or equal to 0.0: vara = 0."},
            {2, 1, std::numeric_limits<double>::quiet_NaN(), 5, ZE_REAL_ARG_LE,
             "ZE_REAL_ARG_LE:\n  On entry, vara must not be less than or equal to 0.0: vara = nan."},
            {2, 1, INFINITY, 5, ZE_REAL_ARG_LE,
             "ZE_REAL_ARG_LE:\n  On entry, vara must not be less than or equal to 0.0: vara = inf."},
            {2, 1, 1.0, 0, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        };
        for (const Case &c : cases) {
            Recorder rec;
            // Both w and r are null, so these arguments must be refused before either array is
            // used.
            g05hac(TRUE, c.p, c.q, phi, theta, 0.0, c.vara, c.n, nullptr, nullptr, rec.fail());
            zor::test::expect_report_once(rec, "g05hac", c.code, c.text);
        }
    }
    // A first call that continues a vector never set up.
    {
        // A vector of zeros has no record of p and q, so a continuation from it is reported as a
        // wrong start and not as a changed vector.
        std::vector<double> r = arma_vector(2, 1);
        Recorder rec;
        g05hac(FALSE, 2, 1, phi, theta, 0.0, 1.0, 3, nullptr, r.data(), rec.fail());
        zor::test::expect_report_once(rec, "g05hac", ZE_START_P_Q, start_pq);
    }
    // Continuations that do not match the vector; w is never written.
    g05cbc(3);
    // One properly set up vector serves all the cases below. Each case works on its own copy, so
    // one case's damage does not reach the next.
    std::vector<double> good = arma_vector(2, 1);
    double w[4];
    g05hac(TRUE, 2, 1, phi, theta, 0.5, 1.0, 4, w, good.data(), nullptr);
    // With p = 2 and q = 1, K is 6, and r[K - 1] = r[5] holds the current position in the buffer.
    // The damage functions overwrite that entry.
    const Integer k = 2 + 2 + 1 + 1;  // K = max(p, q + 1) + p + q + 1
    struct Case {
        const char *what;
        Integer p, q;
        std::vector<double> phi, theta;
        double mean, vara;
        void (*damage)(std::vector<double> &, Integer);
        Integer code;
    };
    auto none = [](std::vector<double> &, Integer) {};
    // A change of p is reported as a wrong start; a change of a coefficient, the mean or vara, or
    // an impossible position, as a vector that does not match. The position is stored as a double,
    // so it may also be a NaN or 1e300, neither of which can be converted to an integer with a
    // defined result.
    const Case cases[] = {
        {"vara changed", 2, 1, {0.5, -0.2}, {0.3}, 0.5, 1.5, none, ZE_REF_VEC},
        {"mean changed", 2, 1, {0.5, -0.2}, {0.3}, 0.0, 1.0, none, ZE_REF_VEC},
        {"phi changed", 2, 1, {0.5, -0.25}, {0.3}, 0.5, 1.0, none, ZE_REF_VEC},
        {"theta changed", 2, 1, {0.5, -0.2}, {0.2}, 0.5, 1.0, none, ZE_REF_VEC},
        {"p changed", 1, 1, {0.5}, {0.3}, 0.5, 1.0, none, ZE_START_P_Q},
        {"position past the buffer", 2, 1, {0.5, -0.2}, {0.3}, 0.5, 1.0,
         [](std::vector<double> &r, Integer kk) { r[kk - 1] = kk - 1; }, ZE_REF_VEC},
        {"position in the work space", 2, 1, {0.5, -0.2}, {0.3}, 0.5, 1.0,
         [](std::vector<double> &r, Integer kk) { r[kk - 1] = 1.0; }, ZE_REF_VEC},
        {"negative position", 2, 1, {0.5, -0.2}, {0.3}, 0.5, 1.0,
         [](std::vector<double> &r, Integer kk) { r[kk - 1] = -3.0; }, ZE_REF_VEC},
        {"NaN position", 2, 1, {0.5, -0.2}, {0.3}, 0.5, 1.0,
         [](std::vector<double> &r, Integer kk) { r[kk - 1] = std::nan(""); }, ZE_REF_VEC},
        {"huge position", 2, 1, {0.5, -0.2}, {0.3}, 0.5, 1.0,
         [](std::vector<double> &r, Integer kk) { r[kk - 1] = 1e300; }, ZE_REF_VEC},
    };
    for (const Case &c : cases) {
        std::vector<double> r = good;
        c.damage(r, k);
        Recorder rec;
        // The null w would make any write to the series fail at once.
        g05hac(FALSE, c.p, c.q, c.phi.data(), c.theta.data(), c.mean, c.vara, 2, nullptr, r.data(), rec.fail());
        zor::test::expect_report_once(rec, "g05hac", c.code, c.code == ZE_REF_VEC ? ref_vec : start_pq);
    }
    // The last position of the buffer is a valid stored position.
    std::vector<double> r = good;
    // K - 2 = 4 is the last index before the entry that holds the position itself. The refused
    // case with K - 1 = 5 is the other side of this limit.
    r[k - 1] = k - 2;
    Recorder rec;
    g05hac(FALSE, 2, 1, phi, theta, 0.5, 1.0, 4, w, r.data(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
}

TEST_F(FreshGenerator, LongArmaSeriesHaveTheirAutocorrelationAndMean) {
    for (const Model &m : kModels) {
        std::vector<double> r = arma_vector(m.p(), m.q());
        g05cbc(47);
        const Integer n = 200000;
        const std::vector<double> w = arma(m, TRUE, n, r, nullptr);
        double mean = 0.0;
        for (double v : w) mean += v;
        mean /= n;
        const std::vector<double> &acf = row(std::string("g05hac ") + m.name + " acf");
        std::vector<double> gamma(6, 0.0);
        for (int h = 0; h <= 5; ++h) {
            // The products are taken about the mean of the series and not about m.mean, so an
            // error in the mean does not leak into the autocorrelations. Each lag is divided by n
            // although it has only n - h products, which hardly matters with n = 200000 and h up
            // to 5.
            for (Integer t = h; t < n; ++t) gamma[h] += (w[t] - mean) * (w[t - h] - mean);
            gamma[h] /= n;
        }
        // Standard error of the mean: sqrt(gamma(0) * sum of the
        // autocorrelations / n), the sum taken loosely as 1 + 2 * 10.
        EXPECT_NEAR(mean, m.mean, 6.0 * std::sqrt(gamma[0] * 21.0 / n)) << m.name;
        // The ratio cancels the scale of the series, so vara plays no part in this comparison. The
        // reference row is indexed by lag and its entry for lag 0 is skipped, since that ratio is
        // 1 by construction.
        for (int h = 1; h <= 5; ++h) EXPECT_NEAR(gamma[h] / gamma[0], acf[h], 0.015) << m.name << " lag " << h;
    }
}
