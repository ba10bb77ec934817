// The Gauss-Kronrod tables and rules, the list ordering (d01ajx) and the
// epsilon algorithm (d01ajy).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "quadrature/adaptive.h"
#include "quadrature/gauss_kronrod_tables.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

// Exact integral of x^d over [-1, 1].
double monomial_integral(int d) { return d % 2 ? 0.0 : 2.0 / (d + 1); }

// Legendre polynomial P_d(x) by its recurrence; its integral over [-1, 1]
// is 0 for d >= 1.
double legendre(int d, double x) {
    double p0 = 1.0, p1 = x;
    if (d == 0) return 1.0;
    for (int k = 1; k < d; ++k) {
        const double p2 = ((2 * k + 1) * x * p1 - k * p0) / (k + 1);
        p0 = p1;
        p1 = p2;
    }
    return p1;
}

// Applies a stored rule (non-negative abscissae, centre last) to x^d (or
// P_d with use_legendre) on [-1, 1]: the Kronrod sum, or the Gauss sum when
// gauss is set.
template <std::size_t N, std::size_t G>
double apply(const double (&xgk)[N], const double (&wgk)[N], const double (&wg)[G], int d,
             bool gauss, bool use_legendre = false) {
    auto p = [d, use_legendre](double x) { return use_legendre ? legendre(d, x) : std::pow(x, d); };
    double s = 0.0;
    if (!gauss) {
        s = wgk[N - 1] * p(0.0);
        for (std::size_t k = 0; k + 1 < N; ++k) s += wgk[k] * (p(-xgk[k]) + p(xgk[k]));
        return s;
    }
    // Gauss abscissae at the odd indexes; an odd count has the centre too.
    std::size_t j = 0;
    for (std::size_t k = 1; k + 1 < N; k += 2, ++j) s += wg[j] * (p(-xgk[k]) + p(xgk[k]));
    if (j < G) s += wg[j] * p(0.0);
    return s;
}

template <std::size_t N, std::size_t G>
void check_rule(const double (&xgk)[N], const double (&wgk)[N], const double (&wg)[G],
                int kronrod_degree, int gauss_degree) {
    SCOPED_TRACE(2 * N - 1);
    for (std::size_t k = 0; k + 1 < N; ++k) EXPECT_GT(xgk[k], xgk[k + 1]);
    EXPECT_EQ(xgk[N - 1], 0.0);
    EXPECT_LT(xgk[0], 1.0);
    for (int d = 0; d <= kronrod_degree; ++d)
        EXPECT_NEAR(apply(xgk, wgk, wg, d, false), monomial_integral(d), 1e-15) << "degree " << d;
    for (int d = 0; d <= gauss_degree; ++d)
        EXPECT_NEAR(apply(xgk, wgk, wg, d, true), monomial_integral(d), 1e-15) << "degree " << d;
    // One degree past each rule's is no longer exact.
    EXPECT_GT(std::fabs(apply(xgk, wgk, wg, gauss_degree + 1, true, true)), 1e-3);
    const int past = kronrod_degree + (kronrod_degree % 2 ? 1 : 2);
    EXPECT_GT(std::fabs(apply(xgk, wgk, wg, past, false, true)), 1e-6);
}

}  // namespace

TEST(GaussKronrodTables, IntegratePolynomialsToTheirDegree) {
    using namespace zor::quadrature;
    check_rule(kXgk15, kWgk15, kWg15, 22, 13);
    check_rule(kXgk21, kWgk21, kWg21, 31, 19);
    check_rule(kXgk61, kWgk61, kWg61, 91, 59);
}

TEST(GaussKronrodTables, AgreeWithPublishedDigits) {
    using namespace zor::quadrature;
    // The values the weighted and infinite-range rules quote, and the
    // leading entries of the 16-digit tables in the literature.
    EXPECT_EQ(kXgk15[0], 0.9914553711208126);
    EXPECT_EQ(kWgk15[7], 0.20948214108472782);
    EXPECT_EQ(kWg15[3], 0.4179591836734694);
    const struct {
        double got, published;
    } cases[] = {
        {kXgk21[0], 0.995657163025808080735527280689003},
        {kWgk21[0], 0.011694638867371874278064396062192},
        {kWgk21[10], 0.149445554002916905664936468389821},
        {kWg21[4], 0.295524224714752870173892994651338},
        {kXgk61[0], 0.999484410050490637571325895705811},
        {kWgk61[30], 0.051494729429451567558340433647099},
        {kWg61[0], 0.007968192496166605615465883474674},
        {kWg61[14], 0.102852652893558840341285636705415},
    };
    for (const auto &c : cases) EXPECT_EQ(c.got, c.published);
}

namespace {

std::vector<double> g_calls;
double recording(double x) {
    g_calls.push_back(x);
    return std::exp(x);
}

}  // namespace

TEST(GaussKronrodRules, CallOrderCountsAndPolynomials) {
    using zor::quadrature::kXgk21;
    using zor::quadrature::kXgk61;
    struct Rule {
        decltype(&d01ajz) rule;
        const double *xgk;
        int half;
    } rules[] = {{d01ajz, kXgk21, 5}, {d01akz, kXgk61, 15}};
    for (const Rule &r : rules) {
        g_calls.clear();
        double res, err, absi, dev;
        Integer count = 7;
        r.rule(recording, 1.0, 3.0, &res, &err, &absi, &dev, &count);
        const int n = 4 * r.half + 1;
        EXPECT_EQ(count, 7 + n);
        ASSERT_EQ(g_calls.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(g_calls[0], 2.0);
        // Gauss pairs (odd indexes) first, then the others; left point first.
        std::size_t c = 1;
        for (int pass = 1; pass >= 0; --pass) {
            for (int k = pass; k < 2 * r.half; k += 2) {
                EXPECT_EQ(g_calls[c++], 2.0 - r.xgk[k]);
                EXPECT_EQ(g_calls[c++], 2.0 + r.xgk[k]);
            }
        }
        const double exact = std::exp(3.0) - std::exp(1.0);
        EXPECT_NEAR(res, exact, 4e-15 * exact);
        EXPECT_NEAR(absi, exact, 4e-15 * exact);
        // The estimate is floored at 50 eps |f| and bounds the error.
        EXPECT_GE(err, 50.0 * x02ajc() * absi);
        EXPECT_LE(std::fabs(res - exact), err);
        EXPECT_GT(dev, 0.0);
        // Reversing the interval negates the result only.
        double res2, err2, absi2, dev2;
        r.rule(recording, 3.0, 1.0, &res2, &err2, &absi2, &dev2, &count);
        EXPECT_EQ(res2, -res);
        EXPECT_EQ(err2, err);
        EXPECT_EQ(absi2, absi);
    }
}

TEST(GaussKronrodRules, ConstantGivesZeroError) {
    // f = 1: the Gauss and Kronrod sums agree and the mean deviation is 0,
    // so the estimate is only the round-off floor.
    double res, err, absi, dev;
    Integer count = 0;
    d01ajz([](double) { return 1.0; }, 0.0, 2.0, &res, &err, &absi, &dev, &count);
    EXPECT_NEAR(res, 2.0, 4e-16);
    EXPECT_EQ(dev, 0.0);
    EXPECT_EQ(err, 50.0 * x02ajc() * absi);
    d01akz([](double) { return 0.0; }, 0.0, 2.0, &res, &err, &absi, &dev, &count);
    EXPECT_EQ(res, 0.0);
    EXPECT_EQ(err, 0.0);
}

// ------------------------------------------------------------------ d01ajx

namespace {

// Runs a bisection sequence with random error estimates through d01ajx and
// checks after each call that the leading entries the routine keeps are
// distinct sub-interval numbers in decreasing order of error, and that
// maxerr and ermax name the first of them.
void ordering_property(Integer limit, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> elist(static_cast<std::size_t>(limit));
    std::vector<Integer> iord(static_cast<std::size_t>(std::max<Integer>(limit, 2)), 0);
    elist[0] = 1.0;
    Integer maxerr = 1, nrmax = 1;
    double ermax = 1.0;
    for (Integer last = 2; last <= limit; ++last) {
        // The bisected interval's halves: the larger under maxerr. Halves of
        // equal errors appear now and then.
        double e1 = ermax * u(gen), e2 = ermax * u(gen);
        if (u(gen) < 0.1) e2 = e1;
        elist[maxerr - 1] = std::max(e1, e2);
        elist[last - 1] = std::min(e1, e2);
        d01ajx(limit, last, &maxerr, &ermax, elist.data(), iord.data(), &nrmax);
        Integer jupbn = last > limit / 2 + 2 ? limit + 3 - last : last;
        SCOPED_TRACE(testing::Message() << "limit " << limit << " last " << last);
        std::vector<bool> seen(static_cast<std::size_t>(last) + 1, false);
        for (Integer p = 1; p <= jupbn; ++p) {
            const Integer k = iord[p - 1];
            ASSERT_GE(k, 1);
            ASSERT_LE(k, last);
            ASSERT_FALSE(seen[k]);
            seen[k] = true;
            if (p > 1) {
                ASSERT_GE(elist[iord[p - 2] - 1], elist[k - 1]);
            }
        }
        ASSERT_EQ(nrmax, 1);
        ASSERT_EQ(maxerr, iord[0]);
        ASSERT_EQ(ermax, elist[maxerr - 1]);
        // While the whole list is kept, maxerr has the largest error of all.
        if (jupbn == last) {
            ASSERT_EQ(ermax, *std::max_element(elist.begin(), elist.begin() + last));
        }
    }
}

}  // namespace

TEST(D01ajx, LeadingEntriesStayOrdered) {
    for (Integer limit : {2, 3, 4, 7, 20, 101})
        for (unsigned seed = 1; seed <= 5; ++seed) ordering_property(limit, seed);
}

TEST(D01ajx, TwoEntriesAndTies) {
    // With last = 2 the order is (1, 2) whatever the errors.
    double elist[3] = {0.1, 0.9, 0.0};
    Integer iord[3] = {0, 0, 0};
    Integer maxerr = 1, nrmax = 1;
    double ermax = 0.0;
    d01ajx(10, 2, &maxerr, &ermax, elist, iord, &nrmax);
    EXPECT_EQ(iord[0], 1);
    EXPECT_EQ(iord[1], 2);
    EXPECT_EQ(maxerr, 1);
    EXPECT_EQ(ermax, 0.1);
    // Three equal errors: the bisected interval (1) goes ahead of the equal
    // entry 2, the new one (3) ahead of nothing equal below it... all equal:
    // 1 then 3 ahead of 2 (last goes ahead of entries equal to errmin).
    double eq[3] = {0.5, 0.5, 0.5};
    Integer ord[3] = {1, 2, 0};
    maxerr = 1;
    nrmax = 1;
    d01ajx(10, 3, &maxerr, &ermax, eq, ord, &nrmax);
    EXPECT_EQ(ord[0], 1);
    EXPECT_EQ(ord[1], 3);
    EXPECT_EQ(ord[2], 2);
}

TEST(D01ajx, SlotMovesUpFromDeeperPosition) {
    // nrmax = 3: sub-interval 3 was bisected from the third position and now
    // has the largest error; its slot moves to the front.
    double elist[4] = {0.5, 0.4, 0.9, 0.1};
    Integer iord[4] = {1, 2, 3, 0};
    Integer maxerr = 3, nrmax = 3;
    double ermax = 0.0;
    d01ajx(100, 4, &maxerr, &ermax, elist, iord, &nrmax);
    EXPECT_EQ(nrmax, 1);
    EXPECT_EQ(iord[0], 3);
    EXPECT_EQ(iord[1], 1);
    EXPECT_EQ(iord[2], 2);
    EXPECT_EQ(iord[3], 4);
    EXPECT_EQ(maxerr, 3);
    EXPECT_EQ(ermax, 0.9);
}

// ------------------------------------------------------------------ d01ajy

TEST(D01ajy, AlternatingHarmonicSeriesReachesLn2) {
    double table[52] = {};
    double last3[3] = {0.0, 0.0, 0.0};
    Integer n = 0, ncalls = 0;
    double sum = 0.0, result = 0.0, abserr = 0.0;
    for (int k = 1; k <= 30; ++k) {
        sum += (k % 2 ? 1.0 : -1.0) / k;
        table[n] = sum;
        ++n;
        d01ajy(&n, table, &result, &abserr, last3, &ncalls);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 49);
    }
    EXPECT_EQ(ncalls, 30);
    EXPECT_NEAR(result, std::log(2.0), 1e-13);
    // The estimate bounds the error without being wildly pessimistic.
    EXPECT_LE(std::fabs(result - std::log(2.0)), abserr);
    EXPECT_LT(abserr, 1e-10);
}

TEST(D01ajy, ShortTableReturnsNewestElement) {
    double table[52] = {};
    table[0] = 3.0;
    table[1] = -2.5;
    double last3[3] = {0.0, 0.0, 0.0};
    for (Integer len : {1, 2}) {
        Integer n = len, ncalls = 2;
        double result = 0.0, abserr = 0.0;
        d01ajy(&n, table, &result, &abserr, last3, &ncalls);
        EXPECT_EQ(n, len);
        EXPECT_EQ(ncalls, 3);
        EXPECT_EQ(result, table[len - 1]);
        EXPECT_EQ(abserr, 0x1p1022);
        EXPECT_EQ(table[0], 3.0);
        EXPECT_EQ(table[1], -2.5);
        EXPECT_EQ(table[2], 0.0);
    }
}

TEST(D01ajy, EqualElementsEndAtOnce) {
    double table[52] = {};
    table[0] = table[1] = table[2] = 1.25;
    double last3[3] = {7.0, 8.0, 9.0};
    Integer n = 3, ncalls = 0;
    double result = 0.0, abserr = -1.0;
    d01ajy(&n, table, &result, &abserr, last3, &ncalls);
    EXPECT_EQ(result, 1.25);
    EXPECT_EQ(abserr, 0.5 * x02ajc() * 1.25);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(last3[0], 7.0);  // untouched
    EXPECT_EQ(last3[2], 9.0);
}

TEST(D01ajy, TableNeverOutgrowsFiftyTwo) {
    // A slowly converging sequence keeps the table long; after 50 elements
    // the returned length is 49, so appending stays within 52 entries.
    double table[52] = {};
    double last3[3] = {0.0, 0.0, 0.0};
    Integer n = 0, ncalls = 0, longest = 0;
    double result = 0.0, abserr = 0.0, sum = 0.0;
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(0.5, 1.5);
    for (int k = 1; k <= 120; ++k) {
        sum += u(gen) / k;  // divergent, irregular
        table[n] = sum;
        ++n;
        ASSERT_LE(n, 50);
        d01ajy(&n, table, &result, &abserr, last3, &ncalls);
        longest = std::max(longest, n);
        ASSERT_LE(n, 49);
        ASSERT_TRUE(std::isfinite(result));
    }
    EXPECT_GE(longest, 3);
}

TEST(D01ajy, FullTableShortensToFortyNine) {
    // Fifty well separated, irregular elements: the step keeps the whole
    // table and returns 49, so the next element goes to position 50 and the
    // step after it writes at most position 52.
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(1.0, 2.0);
    double table[52];
    for (double &t : table) t = -999.0;
    for (int i = 0; i < 50; ++i) table[i] = u(gen) + i;
    double last3[3] = {0.0, 0.0, 0.0};
    Integer n = 50, ncalls = 0;
    double result = 0.0, abserr = 0.0;
    d01ajy(&n, table, &result, &abserr, last3, &ncalls);
    EXPECT_EQ(n, 49);
    EXPECT_TRUE(std::isfinite(result));
}
