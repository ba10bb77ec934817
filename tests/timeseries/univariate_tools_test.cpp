// Differencing (g13aac), autocorrelations (g13abc) and partial
// autocorrelations (g13acc): reference tables made with numpy and mpmath,
// the layout of the undoing values, the edge cases, and the argument errors
// with their full texts in check order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/far_samples.h"
#include "support/worst.h"
#include "support/reference_table.h"
#include "zorvane/g13.h"

using zor::test::Recorder;

namespace {

using Vec = std::vector<double>;
constexpr double kSentinel = -777.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<zor::test::TableRow> table() { return zor::test::read_reference_table("g13_univariate_reference.txt"); }

std::map<std::string, Vec> reference_series() {
    std::map<std::string, Vec> out;
    for (const auto &row : table()) {
        if (row.text(0) != "series") continue;
        Vec x;
        for (std::size_t i = 2; i < row.size(); ++i) x.push_back(row.real(i));
        out[row.text(1)] = x;
    }
    return out;
}

void expect_report(const Recorder &rec, const char *routine, Integer code, const std::string &text) {
    ASSERT_EQ(rec.calls().size(), 1u) << text;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, code);
    EXPECT_EQ(rec.calls()[0].text, text);
}

void expect_success(const Recorder &rec, const char *routine) {
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
}

double rel_err(double got, double want) { return std::fabs(got - want) / std::max(1.0, std::fabs(want)); }

}  // namespace

TEST(Differencing, MatchesTheReferenceWithItsUndoingValues) {
    const auto series = reference_series();
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "diff") continue;
        const Vec &x = series.at(row.text(1));
        const auto nd = static_cast<Integer>(row.integer(2)), nds = static_cast<Integer>(row.integer(3)),
                   ns = static_cast<Integer>(row.integer(4));
        Vec xd(x.size(), kSentinel);
        Integer nxd = -1;
        Recorder rec;
        g13aac(x.data(), static_cast<Integer>(x.size()), nd, nds, ns, xd.data(), &nxd, rec.fail());
        expect_success(rec, "g13aac");
        EXPECT_EQ(nxd, row.integer(5)) << "line " << row.line;
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(xd[i], row.real(6 + i), 1e-12 * std::max(1.0, std::fabs(row.real(6 + i))))
                << "line " << row.line << " element " << i;
        ++cases;
    }
    EXPECT_GE(cases, 9);
}

TEST(Differencing, UndoingValuesRebuildTheSeries) {
    // One ordinary then one seasonal pass of period 3 on integers (exact):
    // the trailing values let the series be rebuilt from the differences.
    const Vec x = {1, 4, 9, 16, 25, 36, 49, 64, 81, 100};
    Vec xd(x.size());
    Integer nxd = 0;
    g13aac(x.data(), 10, 1, 1, 3, xd.data(), &nxd, nullptr);
    ASSERT_EQ(nxd, 6);
    // After the seasonal pass, xd[6..8] hold the last three values of the
    // once-differenced series; xd[9] the last value of x.
    const Vec d1 = {3, 5, 7, 9, 11, 13, 15, 17, 19};
    EXPECT_EQ(xd[6], d1[6]);
    EXPECT_EQ(xd[7], d1[7]);
    EXPECT_EQ(xd[8], d1[8]);
    EXPECT_EQ(xd[9], x[9]);
    for (Integer i = 0; i < nxd; ++i) EXPECT_EQ(xd[i], d1[i + 3] - d1[i]);
}

TEST(Differencing, EdgeCases) {
    const Vec x = {2.5, -1.0, 4.0, 8.0};
    Vec xd(4, kSentinel);
    Integer nxd = -1;
    // No differencing: a copy; ns = 0 with nds = 0 is accepted.
    Recorder rec;
    g13aac(x.data(), 4, 0, 0, 0, xd.data(), &nxd, rec.fail());
    expect_success(rec, "g13aac");
    EXPECT_EQ(nxd, 4);
    EXPECT_EQ(xd, x);

    // nx = nd + nds ns: rejected, *nxd = 0, xd untouched.
    Recorder rec2;
    Vec xd2(4, kSentinel);
    g13aac(x.data(), 4, 2, 1, 2, xd2.data(), &nxd, rec2.fail());
    expect_report(rec2, "g13aac", ZE_2_INT_ARG_LE,
                  "ZE_2_INT_ARG_LE:\n  On entry nx =  4 while nd+(nds * ns) =  4.\n"
                  "  These parameters must satisfy nx > nd+(nds * ns)");
    EXPECT_EQ(nxd, 0);
    EXPECT_EQ(xd2, Vec(4, kSentinel));

    // A lost length beyond the Integer range: formed in 64 bits, the
    // length clamped.
    Recorder rec3;
    g13aac(x.data(), 4, 1, 2, 2000000000, xd2.data(), &nxd, rec3.fail());
    expect_report(rec3, "g13aac", ZE_2_INT_ARG_LE,
                  "ZE_2_INT_ARG_LE:\n  On entry nx =  4 while nd+(nds * ns) = 4000000001.\n"
                  "  These parameters must satisfy nx > nd+(nds * ns)");
    EXPECT_EQ(nxd, INT32_MIN);
}

TEST(Differencing, ArgumentErrorsNameTheArgument) {
    const double x[3] = {1, 2, 3};
    double xd[3];
    struct Case {
        Integer nd, nds, ns;
        Integer code;
        const char *text;
    } cases[] = {
        {-1, 0, 0, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, nd must not be less than 0: nd = -1."},
        {0, -2, 0, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, nds must not be less than 0: nds = -2."},
        {0, 0, -3, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, ns must not be less than 0: ns = -3."},
        {0, 1, 0, ZE_2_INT_ARG_CONS,
         "ZE_2_INT_ARG_CONS:\n  On entry ns = 0 while nds = 1.\n  These parameters must satisfy ns>0 when nds>0"},
    };
    for (const auto &c : cases) {
        Recorder rec;
        Integer nxd = 99;
        g13aac(x, 3, c.nd, c.nds, c.ns, xd, &nxd, rec.fail());
        expect_report(rec, "g13aac", c.code, c.text);
        EXPECT_EQ(nxd, 99) << "nothing written";
    }
}

TEST(Autocorrelation, MatchesTheReference) {
    const auto series = reference_series();
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "acf") continue;
        const Vec &x = series.at(row.text(1));
        const auto nk = static_cast<Integer>(row.integer(2));
        double xm = 0, xv = 0, stat = 0;
        Vec r(nk, kSentinel);
        Recorder rec;
        g13abc(x.data(), static_cast<Integer>(x.size()), nk, &xm, &xv, r.data(), &stat, rec.fail());
        expect_success(rec, "g13abc");
        // The series of mean 1e6 too: the deviations are taken about a
        // mean whose rounding is taken out.
        const double tol = 1e-13;
        EXPECT_LT(rel_err(xm, row.real(3)), 1e-15) << "line " << row.line;
        EXPECT_LT(rel_err(xv, row.real(4)), tol) << "line " << row.line;
        EXPECT_LT(rel_err(stat, row.real(5)), tol) << "line " << row.line;
        for (Integer k = 0; k < nk; ++k) EXPECT_LT(rel_err(r[k], row.real(6 + k)), tol) << "line " << row.line;
        ++cases;
    }
    EXPECT_GE(cases, 6);
}

// Series far from zero against their exact mean, variance and
// autocorrelations (rationals, from tests/data/far_moments_reference.py):
// a series about 1e9 with a slow component (spread 0.5), 10^5 Unix times a
// millisecond apart and NIST SmLs09's responses (about 1e12, spread 0.14),
// each forwards and reversed (which leaves every autocorrelation as it
// is). The mean within 2.3e-16, the variance within 5e-16 relative, the
// autocorrelations within 1e-15 and the statistic within 1e-15 relative,
// however far from zero: a mean updated value by value carried the
// rounding of the mean into every deviation.
TEST(Autocorrelation, FarFromZeroAgainstExactValues) {
    int cases = 0;
    double worst_xm = 0.0, worst_xv = 0.0, worst_r = 0.0, worst_stat = 0.0;
    for (const auto &row : zor::test::read_reference_table("far_moments_reference.txt")) {
        if (row.text(0) != "series") continue;
        Vec x = zor::test::far_sample(row.text(1), 100000).x;
        const auto nk = static_cast<Integer>(row.integer(2));
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(row.text(1) + (reversed ? " reversed" : ""));
            if (reversed) std::reverse(x.begin(), x.end());
            double xm = 0, xv = 0, stat = 0;
            Vec r(static_cast<std::size_t>(nk), kSentinel);
            Recorder rec;
            g13abc(x.data(), static_cast<Integer>(x.size()), nk, &xm, &xv, r.data(), &stat, rec.fail());
            expect_success(rec, "g13abc");
            EXPECT_NEAR(xm, row.real(3), 2.3e-16 * std::fabs(row.real(3)));
            EXPECT_NEAR(xv, row.real(4), 5e-16 * row.real(4));
            for (Integer k = 0; k < nk; ++k) {
                EXPECT_NEAR(r[k], row.real(5 + k), 1e-15) << "lag " << k + 1;
                worst_r = zor::test::worst(worst_r, std::fabs(r[k] - row.real(5 + k)));
            }
            const double want = row.real(5 + nk);
            EXPECT_NEAR(stat, want, 1e-15 * want);
            worst_xm = zor::test::worst(worst_xm, std::fabs(xm - row.real(3)) / std::fabs(row.real(3)));
            worst_xv = zor::test::worst(worst_xv, std::fabs(xv - row.real(4)) / row.real(4));
            worst_stat = zor::test::worst(worst_stat, std::fabs(stat - want) / want);
            ++cases;
        }
    }
    EXPECT_EQ(cases, 6);
    std::printf("g13abc far from zero: xm within %.2g, xv within %.2g, stat within %.2g relative; r within %.2g\n",
                worst_xm, worst_xv, worst_stat, worst_r);
}

// Samples on which the first mean about x[0] (each deviation from x[0]
// rounded once) lies farther from the exact mean than half a unit in the
// last place plus 2.9e-17 sd, against their exact means as the
// sum of two doubles (tests/data/correctly_rounded_means.py): the sum of
// the deviations from that first mean corrects it, to the stated half a
// unit plus 1.9e-17 sd.
TEST(Autocorrelation, MeanWithinItsFigureWhereTheFirstMeanIsNot) {
    int cases = 0;
    double worst = 0.0;
    for (const auto &row : zor::test::read_reference_table("correctly_rounded_means.txt")) {
        const auto n = static_cast<Integer>(row.integer(1));
        const double hi = row.real(2), lo = row.real(3), sd = row.real(4);
        Vec x;
        for (std::size_t i = 5; i < row.size(); ++i) x.push_back(row.real(i));
        ASSERT_EQ(x.size(), static_cast<std::size_t>(n)) << "line " << row.line;
        double xm = kSentinel, xv = kSentinel, stat = kSentinel, r[1];
        g13abc(x.data(), n, 1, &xm, &xv, r, &stat, nullptr);
        const double half_unit = 0.5 * (std::nextafter(std::fabs(hi), kInf) - std::fabs(hi));
        const double err = std::fabs((xm - hi) - lo);  // xm - hi is exact
        EXPECT_LE(err, half_unit + 1.9e-17 * sd) << "line " << row.line;
        worst = zor::test::worst(worst, (err - half_unit) / sd);
        ++cases;
    }
    EXPECT_EQ(cases, 40);
    std::printf("g13abc: mean within half a unit plus %.2g sd where the first mean is not\n", worst);
}

// The outputs of g13abc on a series and its code.
struct Acf {
    double xm = kSentinel, xv = kSentinel, stat = kSentinel;
    Vec r;
    Integer code = -1;
};

Acf acf(const Vec &x, Integer nk) {
    Acf a;
    a.r.assign(static_cast<std::size_t>(nk), kSentinel);
    ZorError e{};
    g13abc(x.data(), static_cast<Integer>(x.size()), nk, &a.xm, &a.xv, a.r.data(), &a.stat, &e);
    a.code = e.code;
    return a;
}

Vec times_power_of_two(Vec x, int k) {
    for (double &v : x) v = std::ldexp(v, k);
    return x;
}

// A series times any power of two gives the same code, autocorrelations and
// statistic, its mean and variance times that power and its square (while
// they are representable): the sums of squares and products neither
// overflow nor underflow, and "practically identical" is judged against the
// series' own largest magnitude. Before, a series of amplitude 1e-20 was
// refused as constant (variance 5e-41 below an absolute 4 eps^2), and
// squares overflowed for values beyond 1e154.
TEST(Autocorrelation, SeriesTimesAnyPowerOfTwo) {
    Vec sine(5000), walk(400);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(0.01 * static_cast<double>(i));
    double level = 3.0;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        level += std::cos(1.7 * static_cast<double>(i * i)) * 0.25;
        walk[i] = level;
    }
    for (const Vec &x : {sine, walk}) {
        const Acf unit = acf(x, 5);
        ASSERT_EQ(unit.code, ZE_NOERROR);
        for (const int k : {-1000, -600, -200, -64, 64, 200, 600, 1000}) {
            SCOPED_TRACE("times 2^" + std::to_string(k));
            const Acf a = acf(times_power_of_two(x, k), 5);
            EXPECT_EQ(a.code, ZE_NOERROR);
            EXPECT_EQ(a.r, unit.r);
            EXPECT_EQ(a.stat, unit.stat);
            EXPECT_EQ(a.xm, std::ldexp(unit.xm, k));
            EXPECT_EQ(a.xv, std::ldexp(unit.xv, 2 * k));  // 0 or Inf where 2^(2k) leaves the range
        }
    }
    // The series of small amplitude, 1e-20 sin(0.01 k), k = 0 .. 4999 (not
    // a power of two: its autocorrelations are those of the sine to the
    // rounding of the data).
    const Acf unit = acf(sine, 3);
    Vec tiny = sine;
    for (double &v : tiny) v *= 1e-20;
    const Acf a = acf(tiny, 3);
    EXPECT_EQ(a.code, ZE_NOERROR);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.r[k], unit.r[k], 1e-14);
    EXPECT_NEAR(a.xv, 1e-40 * unit.xv, 1e-14 * 1e-40 * unit.xv);
}

// Values that differ by one unit in the last place of their magnitude are
// practically identical (sd at most 2 eps times the largest magnitude);
// four units apart they are not, at any power of two.
TEST(Autocorrelation, PracticallyIdenticalRelativeToTheSeriesMagnitude) {
    for (const int k : {-1020, -200, 0, 200, 1020}) {
        SCOPED_TRACE("at 2^" + std::to_string(k));
        const double c = std::ldexp(1.0, k);
        Vec close(12), apart(12);
        for (std::size_t i = 0; i < close.size(); ++i) {
            close[i] = i % 2 == 0 ? c : c * (1.0 + 0x1p-52);
            apart[i] = i % 2 == 0 ? c : c * (1.0 + 0x1p-50);
        }
        Recorder rec;
        double xm = 0, xv = 0, stat = -1;
        Vec r(2, kSentinel);
        g13abc(close.data(), 12, 2, &xm, &xv, r.data(), &stat, rec.fail());
        expect_report(rec, "g13abc", ZE_TIME_SERIES_IDEN,
                      "ZE_TIME_SERIES_IDEN:\n  On entry, all values of x are practically identical,\n"
                      "  giving zero variance. In this case r and stat are undefined on exit.");
        EXPECT_EQ(xm, c);  // c (1 + 2^-53) rounded to even
        EXPECT_EQ(stat, 0.0);
        EXPECT_EQ(r, Vec(2, kSentinel));
        // Two units apart (1 and 1 + 2^-51 at 2^k): sd 1.044 times 2 eps of
        // the largest magnitude, so not identical; against an absolute
        // 2 eps of the scaled values they would be.
        Vec near(12);
        for (std::size_t i = 0; i < near.size(); ++i) near[i] = i % 2 == 0 ? c : c * (1.0 + 0x1p-51);
        for (const Vec &x : {apart, near}) {
            const Acf a = acf(x, 2);
            EXPECT_EQ(a.code, ZE_NOERROR);
            // Alternating values: r_1 = -(n - 1)/n, r_2 = (n - 2)/n.
            EXPECT_NEAR(a.r[0], -11.0 / 12.0, 1e-15);
            EXPECT_NEAR(a.r[1], 10.0 / 12.0, 1e-15);
        }
    }
}

// A series of denormal numbers (integer multiples of 2^-1074, the largest
// about 3e-310) gives the autocorrelations and statistic of the same series
// times 2^1000 bit for bit, and its mean scaled back: nothing NaN.
TEST(Autocorrelation, DenormalSeriesAsItsScaledCopy) {
    Vec x(60);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto k = static_cast<double>(i);
        x[i] = std::ldexp(4.0e13 + 2.0e13 * std::sin(0.4 * k) + 1.0e12 * static_cast<double>(i % 5), -1074);
    }
    double top = 0.0;
    for (const double v : x) top = std::max(top, v);
    ASSERT_LT(top, 3.3e-310);
    ASSERT_GT(top, 2.5e-310);
    const Acf ref = acf(times_power_of_two(x, 1000), 4);
    ASSERT_EQ(ref.code, ZE_NOERROR);
    const Acf a = acf(x, 4);
    EXPECT_EQ(a.code, ZE_NOERROR);
    EXPECT_FALSE(std::isnan(a.xm) || std::isnan(a.xv) || std::isnan(a.stat));
    EXPECT_EQ(a.r, ref.r);
    EXPECT_EQ(a.stat, ref.stat);
    EXPECT_EQ(a.xm, std::ldexp(ref.xm, -1000));
    EXPECT_EQ(a.xv, std::ldexp(ref.xv, -2000));  // 0: the variance lies below the denormals
}

TEST(Autocorrelation, LastLagUsesOneProductAndStatisticIsBoxPierce) {
    // nk = nx - 1: r[nx - 2] = (x0 - m)(x_(n-1) - m) / S.
    const Vec x = {1.0, 3.0, 2.0, 6.0};
    double xm, xv, stat;
    Vec r(3);
    g13abc(x.data(), 4, 3, &xm, &xv, r.data(), &stat, nullptr);
    EXPECT_DOUBLE_EQ(xm, 3.0);
    const double s = 4 + 0 + 1 + 9;
    EXPECT_DOUBLE_EQ(xv, s / 3.0);
    EXPECT_DOUBLE_EQ(r[2], (-2.0 * 3.0) / s);
    EXPECT_DOUBLE_EQ(r[1], ((-2.0) * (-1.0) + 0.0 * 3.0) / s);
    EXPECT_DOUBLE_EQ(stat, 4.0 * (r[0] * r[0] + r[1] * r[1] + r[2] * r[2]));
}

TEST(Autocorrelation, ConstantSeriesIsReported) {
    const Vec x(7, 2.75);
    double xm = 0, xv = -1, stat = -1;
    Vec r(3, kSentinel);
    Recorder rec;
    g13abc(x.data(), 7, 3, &xm, &xv, r.data(), &stat, rec.fail());
    expect_report(rec, "g13abc", ZE_TIME_SERIES_IDEN,
                  "ZE_TIME_SERIES_IDEN:\n  On entry, all values of x are practically identical,\n"
                  "  giving zero variance. In this case r and stat are undefined on exit.");
    EXPECT_EQ(xm, 2.75);
    EXPECT_EQ(xv, 0.0);
    EXPECT_EQ(stat, 0.0);
    EXPECT_EQ(r, Vec(3, kSentinel));
}

TEST(Autocorrelation, ArgumentErrors) {
    const double x[4] = {1, 2, 3, 5};
    double r[4];
    struct Case {
        Integer nx, nk, code;
        const char *text;
    } cases[] = {
        {1, 1, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, nx must not be less than or equal to 1: nx = 1."},
        {4, 0, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, nk must not be less than or equal to 0: nk = 0."},
        {4, 4, ZE_2_INT_ARG_LE,
         "ZE_2_INT_ARG_LE:\n  On entry nx =  4 while nk =  4.\n  These parameters must satisfy nx > nk"},
    };
    for (const auto &c : cases) {
        Recorder rec;
        double xm = kSentinel, xv = kSentinel, stat = kSentinel;
        g13abc(x, c.nx, c.nk, &xm, &xv, r, &stat, rec.fail());
        expect_report(rec, "g13abc", c.code, c.text);
        EXPECT_EQ(xm, kSentinel);
        EXPECT_EQ(stat, kSentinel);
    }
}

TEST(PartialAutocorrelation, MatchesTheReference) {
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "pacf") continue;
        const auto nk = static_cast<Integer>(row.integer(2)), nl = static_cast<Integer>(row.integer(3));
        const long nvl_want = row.integer(4);
        Vec r;
        for (Integer i = 0; i < nk; ++i) r.push_back(row.real(5 + i));
        Vec p(nl, kSentinel), v(nl, kSentinel), ar(nl, kSentinel);
        Integer nvl = -1;
        Recorder rec;
        g13acc(r.data(), nk, nl, p.data(), v.data(), ar.data(), &nvl, rec.fail());
        if (nvl_want == nl) {
            expect_success(rec, "g13acc");
        } else {
            expect_report(rec, "g13acc", ZE_CORR_NOT_POS_DEF,
                          "ZE_CORR_NOT_POS_DEF:\n  Recursion has been prematurely terminated; the supplied "
                          "autocorrelation\n  coefficients do not form a positive-definite sequence.");
        }
        EXPECT_EQ(nvl, nvl_want) << "line " << row.line;
        const std::size_t at = 5 + nk;
        for (Integer i = 0; i < nl; ++i) {
            EXPECT_NEAR(p[i], row.real(at + i), 1e-13) << "line " << row.line << " p " << i;
            EXPECT_NEAR(v[i], row.real(at + nl + i), 1e-13) << "line " << row.line << " v " << i;
            EXPECT_NEAR(ar[i], row.real(at + 2 * nl + i), 1e-12) << "line " << row.line << " ar " << i;
        }
        ++cases;
    }
    EXPECT_GE(cases, 9);
}

TEST(PartialAutocorrelation, FirstLagAtOneAndSingleLag) {
    const double r1[3] = {1.0, 0.5, 0.2};
    Vec p(3, kSentinel), v(3, kSentinel), ar(3, kSentinel);
    Integer nvl = 7;
    Recorder rec;
    g13acc(r1, 3, 3, p.data(), v.data(), ar.data(), &nvl, rec.fail());
    expect_report(rec, "g13acc", ZE_INVALID_AUTOCO_COEF,
                  "ZE_INVALID_AUTOCO_COEF:\n  On entry, the autocorrelation coefficient of lag 1 has an absolute\n"
                  "  value greater than or equal to 1.0; no recursions could be performed.");
    EXPECT_EQ(nvl, 0);
    EXPECT_EQ(p, Vec(3, kSentinel));

    // A NaN is no autocorrelation either (it would pass a test written as
    // |r| >= 1 and give NaN results reported as success).
    const double rn[2] = {kNaN, 0.1};
    Recorder recn;
    g13acc(rn, 2, 2, p.data(), v.data(), ar.data(), &nvl, recn.fail());
    EXPECT_EQ(recn.record().code, ZE_INVALID_AUTOCO_COEF);

    // nl = 1: only the first lag, the rest of r unread.
    const double r2[2] = {-0.25, kNaN};
    Vec p1(1), v1(1), a1(1);
    Recorder rec2;
    g13acc(r2, 2, 1, p1.data(), v1.data(), a1.data(), &nvl, rec2.fail());
    expect_success(rec2, "g13acc");
    EXPECT_EQ(nvl, 1);
    EXPECT_EQ(p1[0], -0.25);
    EXPECT_EQ(a1[0], -0.25);
    EXPECT_EQ(v1[0], 1.25 * 0.75);
}

TEST(PartialAutocorrelation, ArgumentErrors) {
    const double r[3] = {0.1, 0.2, 0.3};
    double p[3], v[3], ar[3];
    struct Case {
        Integer nk, nl, code;
        const char *text;
    } cases[] = {
        {0, 1, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, nk must not be less than or equal to 0: nk = 0."},
        {3, 0, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, nl must not be less than or equal to 0: nl = 0."},
        {2, 3, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry nk =  2 while nl =  3.\n  These parameters must satisfy nk >= nl"},
    };
    for (const auto &c : cases) {
        Recorder rec;
        Integer nvl = 42;
        g13acc(r, c.nk, c.nl, p, v, ar, &nvl, rec.fail());
        expect_report(rec, "g13acc", c.code, c.text);
        EXPECT_EQ(nvl, 42);
    }
}

TEST(UnivariateTools, CheckOrder) {
    double out[4];
    Integer n;
    zor::test::expect_record_check_order({
        {"g13aac", 5,
         [&](zor::test::BadArgs bad, ZorError *fail) {
             // nx = 1 fails the length check once the others pass.
             g13aac(nullptr, 1, bad[0] ? -1 : (bad[4] ? 1 : 0), bad[1] ? -1 : (bad[3] ? 1 : 0),
                    bad[2] ? -1 : (bad[3] ? 0 : 1), out, &n, fail);
         }},
        {"g13abc", 3,
         [&](zor::test::BadArgs bad, ZorError *fail) {
             g13abc(nullptr, bad[0] ? 1 : 3, bad[1] ? 0 : (bad[2] ? 3 : 1), out, out, out, out, fail);
         }},
        {"g13acc", 3,
         [&](zor::test::BadArgs bad, ZorError *fail) {
             g13acc(nullptr, bad[0] ? 0 : (bad[2] ? 1 : 2), bad[1] ? 0 : 2, out, out, out, &n, fail);
         }},
    });
}
