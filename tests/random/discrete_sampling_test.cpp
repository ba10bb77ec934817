// Discrete reference vectors and multivariate normal sampling: replays of
// the transcriptions in tests/data/random_sampling_reference.py, tables
// against scipy's distribution functions, reports, allocation failures and
// frequencies.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "random_fixtures.h"
#include "zorvane/x02.h"

using zor::test::AllocationFailure;
using zor::test::expect_replay;
using zor::test::FreshGenerator;
using zor::test::Recorder;
using zor::test::row;

namespace {

// A vector handed over by a set-up routine, freed with free() as a caller
// would.
struct Vector {
    // The starting address is one no set-up routine can return, so a check against nullptr tells a
    // pointer that was set to null from one that was left untouched. Starting at null would let a
    // routine that forgets its output pass the failure tests.
    double *p = &sentinel;  // the routine must reset it to null or a vector
    static inline double sentinel = 0.0;
    // The sentinel has static storage and must not reach free(); a null pointer may, since free()
    // ignores it. The struct owns its vector but has no copy control, so copying one that holds a
    // vector would free the same block twice.
    ~Vector() {
        if (p != &sentinel) std::free(p);
    }
    // A set-up routine writes through this address and does not give back what p held before. Use
    // one Vector per set-up call, as the tests here do, or the first block leaks.
    double **out() { return &p; }
};

// The values come from the generator's shared state, so the caller seeds with g05cbc just before
// this call. Any other draw in between would shift the whole sequence against the recorded one.
std::vector<double> draws(const double *r, int n) {
    std::vector<double> v(n);
    for (double &x : v) x = g05eyc(r);
    return v;
}

// The vector equals the transcription's entry by entry (within ulps, for the
// exp and pow of the starting probability) and its table matches the exact
// renormalised distribution function over the window.
void expect_discrete_vector(const double *r, const std::string &name, int64_t ulps, double exact_tol) {
    // r is a bare pointer with no length, so the recorded row decides how many elements are read.
    // The vector must hold at least that many.
    const std::vector<double> &want = row(name + " vector");
    expect_replay(std::vector<double>(r, r + want.size()), want, ulps, name);
    const std::vector<double> &exact = row(name + " exact");
    const std::size_t nr = want.size();
    // The table is the tail of the vector, so it is lined up from the end: with 20 elements and 12
    // exact values, entry 0 is compared with r[8]. Whatever stands before the table is covered by
    // the replay alone.
    for (std::size_t i = 0; i < exact.size(); ++i)
        ASSERT_NEAR(r[nr - exact.size() + i], exact[i], exact_tol) << name << " entry " << i;
    EXPECT_EQ(r[nr - 1], 1.0) << name;
}

}  // namespace

TEST_F(FreshGenerator, PoissonVectorsReplayAndMatchTheExactDistribution) {
    // Each string is both the argument, through atof, and part of the key of the recorded rows. It
    // must match the key character for character: "30" would give the same mean as "30.0" but look
    // up another name.
    for (const char *t : {"0.0", "0.5", "3.5", "30.0", "53.0", "54.0", "60.0", "1000.0", "12345.6"}) {
        const std::string name = std::string("g05ecc ") + t;
        Recorder rec;
        Vector r;
        g05ecc(std::atof(t), r.out(), rec.fail());
        zor::test::expect_success_once(rec, "g05ecc");
        ASSERT_NE(r.p, nullptr);
        expect_discrete_vector(r.p, name, 8, 4e-13);
        // Seeding after the set-up fixes the state from which the draws start, whatever ran
        // before. The draws are whole numbers held exactly in a double, so they are compared with
        // 0 ulps although the vector itself may differ by 8.
        g05cbc(17);
        expect_replay(draws(r.p, 300), row(name + " draws seed 17"), 0, name + " draws");
    }
}

TEST_F(FreshGenerator, BinomialVectorsReplayAllThreeFillsAndMatchTheExactDistribution) {
    // The first three cases put all the probability on one value: 0 for "0 0.4" and "10 0.0", 10
    // for "10 1.0". The exact-distribution check therefore also covers tables with nothing to
    // spread.
    const char *cases[] = {"0 0.4",    "10 0.0",     "10 1.0",     "20 0.3",     "20 0.8",
                           "200 0.5",  "1000 0.3",   "1000 0.7",   "10000 0.5",  "5 0.999"};
    for (const char *c : cases) {
        const std::string name = std::string("g05edc ") + c;
        char *end;
        // strtol stops at the blank and leaves end there; atof then skips the blank. "20 0.8"
        // gives n = 20 and p = 0.8 from one string, which is also the key of the recorded rows.
        const long n = std::strtol(c, &end, 10);
        Recorder rec;
        Vector r;
        g05edc(static_cast<Integer>(n), std::atof(end), r.out(), rec.fail());
        zor::test::expect_success_once(rec, "g05edc");
        ASSERT_NE(r.p, nullptr);
        expect_discrete_vector(r.p, name, 8, 4e-13);
        g05cbc(17);
        expect_replay(draws(r.p, 300), row(name + " draws seed 17"), 0, name + " draws");
    }
}

TEST_F(FreshGenerator, CallersTablesReplayIncludingExtremeValues) {
    struct Case {
        const char *name;
        std::vector<double> p;
        Integer ix1, df;
    };
    // The names repeat the arguments as text because they are row keys, so a changed table needs a
    // changed name and new recorded rows. The last two cases touch both ends of the Integer range:
    // four values from INT_MIN upwards, and six from INT_MAX - 5, the last being exactly INT_MAX.
    const Case cases[] = {
        {"prob 0.2,0.3,0.5 ix1 10", {0.2, 0.3, 0.5}, 10, Zor_ProbTable},
        {"prob 0,0,0.25,0.25,0,0.5,1e-17,0 ix1 -4", {0, 0, 0.25, 0.25, 0, 0.5, 1e-17, 0}, -4, Zor_ProbTable},
        {"cum 0.1,0.4,1,1 ix1 -2147483648", {0.1, 0.4, 1.0, 1.0}, INT_MIN, Zor_CumProbTable},
        {"cum 0,0,0.3,0.3,0.9,1 ix1 2147483642", {0, 0, 0.3, 0.3, 0.9, 1.0}, INT_MAX - 5, Zor_CumProbTable},
    };
    for (const Case &c : cases) {
        const std::string name = std::string("g05exc ") + c.name;
        Recorder rec;
        Vector r;
        g05exc(c.p.data(), static_cast<Integer>(c.p.size()), c.ix1, c.df, r.out(), rec.fail());
        zor::test::expect_success_once(rec, "g05exc");
        ASSERT_NE(r.p, nullptr);
        const std::vector<double> &want = row(name + " vector");
        // No ulps are allowed here, unlike for the Poisson and binomial vectors: the table comes
        // from the caller's numbers by plain arithmetic, without exp or pow.
        expect_replay(std::vector<double>(r.p, r.p + want.size()), want, 0, name);
        g05cbc(17);
        expect_replay(draws(r.p, 300), row(name + " draws seed 17"), 0, name + " draws");
    }
    // Values of zero or dropped probability never come out.
    Vector r;
    // With ix1 = -4, element i stands for the value i - 4, so the elements 2, 3 and 5 give -2, -1
    // and 1. Element 6 would give 2, but 1e-17 is less than half the spacing of doubles near 1 and
    // vanishes when added to a running total of 1.0.
    const double p[] = {0, 0, 0.25, 0.25, 0, 0.5, 1e-17, 0};
    g05exc(p, 8, -4, Zor_ProbTable, r.out(), nullptr);
    g05cbc(3);
    for (int i = 0; i < 20000; ++i) {
        const Integer k = g05eyc(r.p);
        ASSERT_TRUE(k == -2 || k == -1 || k == 1) << k;
    }
}

TEST_F(FreshGenerator, TotalNotOneStillHandsOverARescaledVector) {
    Recorder rec;
    Vector r;
    // The total is 0.5, so rescaling gives 0.2 / 0.5 = 0.4 for the value 10 and 0.6 for 11. This
    // report differs from those that return null: the caller gets a usable vector together with
    // the error code and has to free it.
    const double p[] = {0.2, 0.3};
    g05exc(p, 2, 10, Zor_ProbTable, r.out(), rec.fail());
    zor::test::expect_report_once(rec, "g05exc", ZE_PROB_NOT_ONE,
                                  "ZE_PROB_NOT_ONE:\n  The total probability given in p is 0.50000, not 1.0.\n"
                                  "  The reference vector has been set up with the probabilities rescaled.");
    ASSERT_NE(r.p, nullptr);
    expect_replay(std::vector<double>(r.p, r.p + row("g05exc prob 0.2,0.3 ix1 10 vector").size()),
                  row("g05exc prob 0.2,0.3 ix1 10 vector"), 0, "rescaled");
    g05cbc(5);
    int tens = 0, elevens = 0;
    for (int i = 0; i < 100000; ++i) (g05eyc(r.p) == 10 ? tens : elevens) += 1;
    EXPECT_EQ(tens + elevens, 100000);
    EXPECT_NEAR(tens / 100000.0, 0.4, 0.006);  // 2:3, six standard errors
}

TEST_F(FreshGenerator, DiscreteVariatesFollowTheirDistributions) {
    for (const char *name : {"g05ecc 3.5", "g05edc 20 0.3", "g05ecc 1000.0"}) {
        Vector r;
        // The fifth character separates the two routines, 'c' in g05ecc and 'd' in g05edc. The
        // mean starts at offset 7, after the routine name and the blank. The binomial arguments
        // are written out in the call and must agree with the name.
        if (name[4] == 'c')
            g05ecc(std::atof(name + 7), r.out(), nullptr);
        else
            g05edc(20, 0.3, r.out(), nullptr);
        const std::vector<double> &window = row(std::string(name) + " window");
        const std::vector<double> &cdf = row(std::string(name) + " exact");
        // The first window element is the value to which cdf[0] belongs, so a draw k is counted in
        // cell k - lo.
        const int lo = static_cast<int>(window[0]);
        std::vector<double> count(cdf.size(), 0.0);
        const int n = 100000;
        g05cbc(41);
        // at() turns a draw outside the window into an exception. A draw below lo gives a negative
        // index, which becomes a huge unsigned one and is caught the same way.
        for (int i = 0; i < n; ++i) count.at(g05eyc(r.p) - lo) += 1.0;
        // Chi-square over cells pooled to an expected count of at least 20.
        double chi2 = 0.0, o = 0.0, e = 0.0, prev = 0.0;
        int cells = 0;
        for (std::size_t k = 0; k < cdf.size(); ++k) {
            o += count[k];
            // The expected count of one value is n times the step of the distribution function at
            // it. A step from 0.25 to 0.26 gives 1000 of the 100000 draws.
            e += n * (cdf[k] - prev);
            prev = cdf[k];
            // Neighbouring values are merged until their expected count is large enough for the
            // chi-square approximation. The last entry closes the open cell whatever its size, so
            // the upper tail is not left out of the sum.
            if (e >= 20.0 || k + 1 == cdf.size()) {
                chi2 += (o - e) * (o - e) / e;
                o = e = 0.0;
                ++cells;
            }
        }
        // Below the 1e-4 upper point of chi-square for the cells used
        // (Wilson-Hilferty, ample for 5 to 100 degrees of freedom).
        const double df = cells - 1, z = 3.719;
        // With 11 cells df is 10 and the bound comes to about 36. The seed is fixed, so the
        // outcome is the same on each run; a failure means that the vector, the generator or the
        // sampling has changed.
        const double bound = df * std::pow(1.0 - 2.0 / (9.0 * df) + z * std::sqrt(2.0 / (9.0 * df)), 3.0);
        EXPECT_LT(chi2, bound) << name << " cells " << cells;
    }
}

TEST_F(FreshGenerator, DiscreteSetUpReportsReturnNoVector) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *routine;
        std::function<void(double **, ZorError *)> call;
        Integer code;
        const char *text;
    };
    // These arrays are static so that the lambdas below can name them without a capture. The local
    // nan has no static storage, which is why the cases using it capture by reference.
    static const double p_neg[] = {0.2, 0.3, -0.1};
    static const double p_dec[] = {0.1, 0.05};
    static const double p_zero[] = {0.0, 0.0, 0.0};
    static const double c_neg[] = {-0.5, 1.0};
    // A NaN entry fails as a negative one; in a cumulative table after
    // p[0], as a decreasing pair.
    static const double p_nan[] = {0.1, 0.2, NAN, 0.3, 0.4};
    static const double c_nan0[] = {NAN, 1.0};
    static const double c_nan[] = {0.1, 0.3, NAN, 0.8, 1.0};
    // Several cases hold two faults and so pin the order of the checks: n before p in g05edc, df
    // before np or the table, and ix1 before the contents of p. For ix1 = INT_MAX - 1 with three
    // entries the last value would be INT_MAX + 1, one too many. Cases with a null table also
    // require that the report comes before p is read.
    const Case cases[] = {
        {"g05ecc", [](double **r, ZorError *f) { g05ecc(-1.0, r, f); }, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, t must not be less than 0.0: t = -1."},
        {"g05ecc", [&](double **r, ZorError *f) { g05ecc(nan, r, f); }, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, t must not be less than 0.0: t = nan."},
        {"g05ecc", [](double **r, ZorError *f) { g05ecc(std::nextafter(2147152000.0, 3e9), r, f); },
         ZE_REAL_ARG_GT, "ZE_REAL_ARG_GT:\n  On entry, t must not be greater than 2147152000.0: t = 2.14715e+09."},
        {"g05ecc", [](double **r, ZorError *f) { g05ecc(INFINITY, r, f); }, ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, t must not be greater than 2147152000.0: t = inf."},
        {"g05edc", [](double **r, ZorError *f) { g05edc(-1, 0.5, r, f); }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"g05edc", [](double **r, ZorError *f) { g05edc(-1, 7.0, r, f); }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 0: n = -1."},
        {"g05edc", [](double **r, ZorError *f) { g05edc(10, -0.1, r, f); }, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = -0.1."},
        {"g05edc", [&](double **r, ZorError *f) { g05edc(10, nan, r, f); }, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, p must not be less than 0.0: p = nan."},
        {"g05edc", [](double **r, ZorError *f) { g05edc(10, 1.1, r, f); }, ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, p must not be greater than 1.0: p = 1.1."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(nullptr, 3, 0, 2, r, f); }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter df had an illegal value."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(nullptr, 0, 0, Zor_ProbTable, r, f); }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, np must not be less than 1: np = 0."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(p_neg, 3, 0, Zor_ProbTable, r, f); }, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[2] = -0.1."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(c_neg, 2, 0, Zor_CumProbTable, r, f); }, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[0] = -0.5."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(p_dec, 2, 0, Zor_CumProbTable, r, f); },
         ZE_NOT_INCREASING, "ZE_NOT_INCREASING:\n  The sequence p is not increasing:\n  p[0] = 0.1000, p[1] = 0.0500"},
        {"g05exc", [](double **r, ZorError *f) { g05exc(p_nan, 5, 0, Zor_ProbTable, r, f); }, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[2] = nan."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(c_nan0, 2, 0, Zor_CumProbTable, r, f); }, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[0] = nan."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(c_nan, 5, 0, Zor_CumProbTable, r, f); },
         ZE_NOT_INCREASING, "ZE_NOT_INCREASING:\n  The sequence p is not increasing:\n  p[1] = 0.3000, p[2] =   nan"},
        // The values ix1 .. ix1 + np - 1 must be Integers.
        {"g05exc", [](double **r, ZorError *f) { g05exc(p_zero, 3, INT_MAX - 1, Zor_ProbTable, r, f); }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter ix1 had an illegal value."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(p_dec, 2, INT_MAX, Zor_CumProbTable, r, f); }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter ix1 had an illegal value."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(p_zero, 3, 0, Zor_ProbTable, r, f); }, ZE_ALL_PROB_ZERO,
         "ZE_ALL_PROB_ZERO:\n  On entry, all the probabilities in p are zero."},
        {"g05exc", [](double **r, ZorError *f) { g05exc(p_zero, 3, 0, Zor_CumProbTable, r, f); },
         ZE_ALL_PROB_ZERO, "ZE_ALL_PROB_ZERO:\n  On entry, all the probabilities in p are zero."},
        // A vector longer than an Integer can index is refused before any
        // allocation (and before p is read).
        {"g05exc", [](double **r, ZorError *f) { g05exc(nullptr, INT_MAX, 0, Zor_ProbTable, r, f); },
         ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL:\n  Memory allocation failed."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        Vector r;
        c.call(r.out(), rec.fail());
        zor::test::expect_report_once(rec, c.routine, c.code, c.text);
        EXPECT_EQ(r.p, nullptr) << c.text;
    }
}

TEST_F(FreshGenerator, SetUpsReportAllocationFailure) {
    const double p[] = {0.5, 0.5};
    const double a[] = {0.0, 0.0}, c[] = {1.0, 0.0, 0.0, 1.0};
    const std::function<void(double **, ZorError *)> calls[] = {
        [](double **r, ZorError *f) { g05ecc(4.0, r, f); },
        [](double **r, ZorError *f) { g05edc(30, 0.4, r, f); },
        [&](double **r, ZorError *f) { g05exc(p, 2, 0, Zor_ProbTable, r, f); },
        [&](double **r, ZorError *f) { g05eac(a, 2, c, 2, 0.0, r, f); },
    };
    // The names are matched to calls by index, so both lists must keep the same order.
    const char *names[] = {"g05ecc", "g05edc", "g05exc", "g05eac"};
    for (int k = 0; k < 4; ++k) {
        Recorder rec;
        Vector r;
        {
            // The inner block limits the simulated failure to the set-up call. The checks below
            // may allocate themselves and have to run after this object is gone.
            AllocationFailure fail_first(1);
            calls[k](r.out(), rec.fail());
        }
        zor::test::expect_report_once(rec, names[k], ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        EXPECT_EQ(r.p, nullptr);
    }
    // An element count whose byte count overflows is refused, not shortened.
    Recorder rec;
    Vector r;
    // A vector takes 1 + n + n(n+1)/2 + 1 elements. For n = 2^31 - 1 that is 2^61 + 2^30 + 1
    // doubles, or 2^64 + 2^33 + 8 bytes, which would wrap to about 8.6e9 in 64 bits and might even
    // be granted. Both arrays are null, so the refusal must come before either is read.
    g05eac(nullptr, INT_MAX, nullptr, INT_MAX, 0.0, r.out(), rec.fail());
    zor::test::expect_report_once(rec, "g05eac", ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    EXPECT_EQ(r.p, nullptr);
}

TEST_F(FreshGenerator, LargestPoissonMeanIsAccepted) {
    Recorder rec;
    Vector r;
    // The standard deviation at this mean is about 46300. INT_MAX lies 331647 above the mean, some
    // seven standard deviations, which leaves room for the upper tail within an Integer.
    g05ecc(2147152000.0, r.out(), rec.fail());
    zor::test::expect_success_once(rec, "g05ecc");
    ASSERT_NE(r.p, nullptr);
    g05cbc(1);
    for (int i = 0; i < 1000; ++i) {
        const Integer k = g05eyc(r.p);
        // The margin of 400000 is more than eight standard deviations. A value that had wrapped
        // past INT_MAX would be negative and fail here too.
        ASSERT_GT(k, 2147152000 - 400000);
    }
}

TEST_F(FreshGenerator, MultivariateFactorsAgainstNumpyCholesky) {
    struct Case {
        const char *name;
        Integer n, tdc;
        std::vector<double> c;
        double eps;
    };
    // The -99 filler makes a wrong stride or a read below the diagonal show up as a wrong factor.
    std::vector<double> hilbert(5 * 7, -99.0);  // row stride 7; the lower triangle is never read
    for (int i = 0; i < 5; ++i)
        for (int j = i; j < 5; ++j) hilbert[i * 7 + j] = 1.0 / (i + j + 1);
    const Case cases[] = {
        {"spd3", 3, 3, {4.0, 2.0, 0.6, 2.0, 5.0, 1.5, 0.6, 1.5, 3.0}, 0.0},
        {"singular3", 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0.01},
        {"hilbert5", 5, 7, hilbert, 0.0},
    };
    for (const Case &c : cases) {
        std::vector<double> a(c.n);
        // Multiples of 0.25 are exact in binary, so the means can be compared for equality after
        // the copy.
        for (int i = 0; i < c.n; ++i) a[i] = 0.25 * i - 1.0;
        Recorder rec;
        Vector r;
        g05eac(a.data(), c.n, c.c.data(), c.tdc, c.eps, r.out(), rec.fail());
        zor::test::expect_success_once(rec, "g05eac");
        ASSERT_NE(r.p, nullptr);
        // The first element encodes the dimension as n + 0.5, for example 3.5 for n = 3. The means
        // follow from index 1 and the packed triangle from index n + 1, with 6 elements for n = 3
        // and 15 for n = 5.
        EXPECT_EQ(r.p[0], c.n + 0.5);
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(r.p[1 + i], a[i]);
        const std::vector<double> &want = row(std::string("g05eac ") + c.name + " R");
        ASSERT_EQ(want.size(), std::size_t(c.n * (c.n + 1) / 2));
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(r.p[c.n + 1 + k], want[k], 1e-12 * std::fabs(want[0])) << c.name << " " << k;
    }
    // The bound on eps is accepted itself.
    const double c1[] = {2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 2.0}, a1[] = {0, 0, 0};
    Recorder rec;
    Vector r;
    // Dividing 1 by the exact integer 30 rounds once, whereas 0.1 / 3 starts from an already
    // rounded 0.1.
    g05eac(a1, 3, c1, 3, 1.0 / (10 * 3), r.out(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
}

TEST_F(FreshGenerator, MultivariateSetUpReports) {
    const double a[] = {1.0, 2.0, 3.0}, c[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    struct Case {
        Integer n, tdc;
        double eps;
        Integer code;
        const char *text;
    };
    // NaN is expected from the lower-bound check, although a plain eps < 0.0 is false for it; the
    // check has to be phrased so that NaN fails. Infinity passes that check and is caught by the
    // upper bound, as is 0.034, just above 0.1/3.
    const Case cases[] = {
        {0, 3, 0.0, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {3, 2, 0.0, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdc =  2 while n =  3.\n  These parameters must satisfy tdc >= n"},
        {3, 3, -0.001, ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, eps must not be less than 0.0: eps = -0.001."},
        {3, 3, std::numeric_limits<double>::quiet_NaN(), ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, eps must not be less than 0.0: eps = nan."},
        {3, 3, INFINITY, ZE_2_REAL_ARG_GT,
         "ZE_2_REAL_ARG_GT:\n  On entry eps = inf while 0.1/n = 0.0333333.\n"
         "  These parameters must satisfy eps <= 0.1/n"},
        {3, 3, 0.034, ZE_2_REAL_ARG_GT,
         "ZE_2_REAL_ARG_GT:\n  On entry eps = 0.034 while 0.1/n = 0.0333333.\n"
         "  These parameters must satisfy eps <= 0.1/n"},
    };
    for (const Case &k : cases) {
        Recorder rec;
        Vector r;
        g05eac(a, k.n, c, k.tdc, k.eps, r.out(), rec.fail());
        zor::test::expect_report_once(rec, "g05eac", k.code, k.text);
        EXPECT_EQ(r.p, nullptr);
    }
}

TEST_F(FreshGenerator, NotPositiveSemidefiniteHandsOverTheVectorWithZerosWhereNotReached) {
    const char *text = "ZE_NOT_POS_SEM_DEF:\n  The matrix C is not positive semidefinite, possibly due to rounding\n"
                       "  errors.";
    const double a[] = {5.0, 6.0};
    {
        const double zero[] = {0.0, 0.0, 0.0, 0.0};
        Recorder rec;
        Vector r;
        g05eac(a, 2, zero, 2, 0.0, r.out(), rec.fail());
        zor::test::expect_report_once(rec, "g05eac", ZE_NOT_POS_SEM_DEF, text);
        ASSERT_NE(r.p, nullptr);
        // The tolerance scales with the largest diagonal element, so it is zero here and the first
        // pivot already fails. The header and the means are in place all the same, followed by
        // zeros for the three triangle elements and the closing one.
        const double want[] = {2.5, 5.0, 6.0, 0.0, 0.0, 0.0, 0.0};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(r.p[i], want[i]) << i;
    }
    {
        // The first row of the factor is about 1 and 2, so the second pivot is about 1 - 2 * 2 =
        // -3. The failure comes after that row has been stored, and the checks below expect it to
        // be kept.
        const double c[] = {1.0, 2.0, 2.0, 1.0};
        Recorder rec;
        Vector r;
        g05eac(a, 2, c, 2, 0.0, r.out(), rec.fail());
        zor::test::expect_report_once(rec, "g05eac", ZE_NOT_POS_SEM_DEF, text);
        ASSERT_NE(r.p, nullptr);
        // The results are compared for equality, so this follows the routine's rounding. The last
        // factor is the largest diagonal element, 1.0 here.
        const double delta = (x02ajc() * 2 + 5 * x02ajc() / 2.0) * 1.0;
        EXPECT_EQ(r.p[3], std::sqrt(1.0 + delta));
        EXPECT_EQ(r.p[4], 2.0 / std::sqrt(1.0 + delta));
        EXPECT_EQ(r.p[5], 0.0);  // the pivot that failed
        EXPECT_EQ(r.p[6], 0.0);
    }
}

TEST_F(FreshGenerator, HostileCovariancesFailOrKeepARepresentableFactor) {
    // NaN in C, or an infinite element that makes Inf - Inf, never gives a
    // vector of NaN factors with a success report; a factor whose square
    // plus the tolerance overflows, though the factor itself is far inside
    // the range, is still found.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    const char *text = "ZE_NOT_POS_SEM_DEF:\n  The matrix C is not positive semidefinite, possibly due to rounding\n"
                       "  errors.";
    struct Case {
        const char *what;
        double c00, c01, c11;
        Integer code;
    } cases[] = {
        {"NaN pivot", nan, 1.0, 4.0, ZE_NOT_POS_SEM_DEF},
        {"NaN off the diagonal", 4.0, nan, 4.0, ZE_NOT_POS_SEM_DEF},
        {"Inf - Inf", inf, inf, inf, ZE_NOT_POS_SEM_DEF},
        {"C + delta overflows", big, 1.0, big, ZE_NOERROR},
    };
    const double a[] = {5.0, 6.0};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The off-diagonal value goes into both triangles, so the matrix is symmetric whichever
        // one is read.
        const double c[] = {k.c00, k.c01, k.c01, k.c11};
        Recorder rec;
        Vector r;
        g05eac(a, 2, c, 2, 0.0, r.out(), rec.fail());
        ASSERT_NE(r.p, nullptr);
        // The failing cases hand over a vector as well, hence the null check before this branch.
        // Its factor is not examined, because the values below hold for a completed factorisation.
        if (k.code != ZE_NOERROR) {
            zor::test::expect_report_once(rec, "g05eac", k.code, text);
            continue;
        }
        zor::test::expect_success_once(rec, "g05eac");
        // delta = 4.5 eps max c_ii; (c + delta) / 4 is exact, and so are
        // the square root of 4 and the halving of the reciprocal.
        const double delta = (x02ajc() * 2 + 5 * x02ajc() / 2.0) * big;
        const double r00 = std::sqrt(big / 4.0 + delta / 4.0) * 2.0;
        EXPECT_EQ(r.p[3], r00);
        EXPECT_EQ(r.p[4], 1.0 / r00);
        EXPECT_TRUE(std::isfinite(r.p[5]));
        // The square root of the largest double is about 1.34e154, and the second pivot loses only
        // (1 / r00)^2, about 5.6e-309, which is far below rounding. R(2,2) therefore has the size
        // of r00, while an overflowed intermediate would have made it infinite.
        EXPECT_GT(r.p[5], 1e154);
    }
}

TEST_F(FreshGenerator, MultivariateVectorsReplayAndHaveTheirCovariance) {
    // A vector made by hand (exact factor), replayed through the normal
    // deviates of the transcription.
    const double r[] = {3.5, 1.0, -2.0, 0.5, 2.0, 0.5, -0.25, 1.5, 0.75, 0.125, 0.0};
    g05cbc(29);
    std::vector<double> xs;
    // The 40 vectors come from one seeding, so the replay also covers the state carried from one
    // call to the next.
    for (int i = 0; i < 40; ++i) {
        double x[3];
        g05ezc(x, r);
        xs.insert(xs.end(), x, x + 3);
    }
    expect_replay(xs, row("g05ezc seed 29 handmade"), 0, "g05ezc");
    // n = 1: a + R(1,1) z.
    const double one[] = {1.5, 4.0, 3.0, 0.0};
    g05cbc(30);
    const double z = g05ddc(0.0, 1.0);
    // Seeding again with 30 makes g05ezc start from the state that gave z, so it should use the
    // same deviate.
    g05cbc(30);
    double x1;
    g05ezc(&x1, one);
    EXPECT_EQ(x1, 3.0 * z + 4.0);
    // The sample covariance approaches c + delta I.
    const double a[] = {1.0, -1.0, 0.5}, c[] = {4.0, 2.0, 0.6, 2.0, 5.0, 1.5, 0.6, 1.5, 3.0};
    Vector v;
    g05eac(a, 3, c, 3, 0.0, v.out(), nullptr);
    g05cbc(31);
    const int n = 100000;
    double sum[3] = {}, cross[3][3] = {};
    for (int k = 0; k < n; ++k) {
        double x[3];
        g05ezc(x, v.p);
        for (int i = 0; i < 3; ++i) {
            sum[i] += x[i];
            // Deviations are taken from the known mean a, not from the sample mean, so the sum is
            // later divided by n and not by n - 1.
            for (int j = 0; j < 3; ++j) cross[i][j] += (x[i] - a[i]) * (x[j] - a[j]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        // In the 3 by 3 array c[i * 4] is the diagonal element. For i = 1 the limit is 6 * sqrt(5
        // / 100000), about 0.042.
        EXPECT_NEAR(sum[i] / n, a[i], 6.0 * std::sqrt(c[i * 4] / n));
        for (int j = 0; j < 3; ++j) {
            // Standard error of a sample covariance: sqrt((c_ii c_jj + c_ij^2) / n).
            const double se = std::sqrt((c[i * 4] * c[j * 4] + c[i * 3 + j] * c[i * 3 + j]) / n);
            EXPECT_NEAR(cross[i][j] / n, c[i * 3 + j], 6.0 * se) << i << j;
        }
    }
}
