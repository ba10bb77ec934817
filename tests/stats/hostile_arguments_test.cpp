// Hostile arguments to the statistics routines: NaN and infinities in the
// range checks of regression, a null column selection, sums of data near the ends of the
// range, infinite and huge arguments of the distribution functions, beta
// deviates next to an end where the density is infinite, and both sides of
// every switch between methods. A call on such data ends with a failure
// code, or with a finite answer that agrees with a value the code did not
// produce: closed forms, scale invariance, or mpmath (the values printed by
// tests/data/stats_hostile_ref.py).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fitting/bounded_call.h"
#include "stats/report_expectations.h"
#include "support/capture.h"
#include "zorvane/g01.h"
#include "zorvane/g02.h"
#include "zorvane/g07.h"

using zor::test::ArgumentCase;
using zor::test::expect_code;
using zor::test::expect_success;
using zor::test::kInf;
using zor::test::kNaN;
using zor::test::Recorder;

namespace {

constexpr double kSub = 4.9406564584124654e-322;  // a subnormal

bool near_rel(double v, double ref, double rel) { return std::fabs(v - ref) <= rel * std::fabs(ref); }

// A double in full, for the traces of tables whose arguments are tiny.
std::string full(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A rank-deficient one-way analysis-of-variance fit (a mean and two group
// effects) by g02dac, for g02dkc.
struct AnovaFit {
    std::vector<double> x = {1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
    std::vector<double> y = {1.0, 1.4, 3.1, 2.7, 3.3};
    std::vector<double> b = std::vector<double>(3), se = std::vector<double>(3), cov = std::vector<double>(6),
                        res = std::vector<double>(5), h = std::vector<double>(5),
                        q = std::vector<double>(5 * 4), p = std::vector<double>(3 * 3 + 2 * 3),
                        work = std::vector<double>(5 * 3 * 3 + 40);
    double rss = 0, df = 0;
    Zor_Boolean svd = FALSE;
    Integer rank = 0;
    AnovaFit() {
        const Integer sx[2] = {1, 1};
        ZorError fail{};
        g02dac(Zor_MeanInclude, 5, x.data(), 2, 2, sx, 3, y.data(), nullptr, &rss, &df, b.data(), se.data(),
               cov.data(), res.data(), h.data(), q.data(), 4, &svd, &rank, p.data(), 1e-6, work.data(), &fail);
    }
};

struct CheckCase {
    const char *what;
    std::function<void(ZorError *)> call;
    const char *routine;
    Integer code;
};

// A tail of Snedecor's F, reported as a success, within rel of want.
struct FTail {
    Zor_Tail tail;
    double f, df1, df2, want, rel;
};

void expect_f_tails(const std::vector<FTail> &cases) {
    for (const FTail &c : cases) {
        SCOPED_TRACE(std::to_string(c.tail) + " f " + std::to_string(c.f) + " df " + std::to_string(c.df1) + " " +
                     std::to_string(c.df2));
        Recorder rec;
        const double v = g01edc(c.tail, c.f, c.df1, c.df2, rec.fail());
        expect_success(rec, "g01edc");
        EXPECT_TRUE(near_rel(v, c.want, c.rel)) << v << " want " << c.want;
    }
}

}  // namespace

TEST(HostileRegressionChecks, NaNFailsEveryRangeCheck) {
    AnovaFit fit;
    ASSERT_EQ(fit.rank, 2);
    ASSERT_EQ(fit.svd, TRUE);
    const double c[3] = {0.0, 1.0, 1.0};  // the group effects sum to zero
    // The constrained estimates of a valid fit succeed, and a NaN rss or df
    // fails the rss > 0, df > 0 checks.
    {
        Recorder rec;
        std::vector<double> b = fit.b, se(3), cov(6);
        g02dkc(3, 1, fit.p.data(), c, 1, b.data(), fit.rss, fit.df, se.data(), cov.data(), rec.fail());
        expect_success(rec, "g02dkc");
        EXPECT_GT(se[1], 0.0);
    }
    const double res[4] = {0.3, -0.2, 0.1, -0.4}, h[4] = {0.3, 0.4, 0.5, 0.6};
    const double h_nan[4] = {0.3, kNaN, 0.5, 0.6};
    const double res_nan[4] = {0.3, kNaN, 0.1, -0.4};
    const double xs[4] = {1.0, 2.0, 3.0, 5.0}, ys[4] = {2.0, 1.0, 4.0, 3.0};
    const double wt_nan[4] = {1.0, kNaN, 1.0, 1.0};
    std::vector<double> q(6 * 6, 0.0), p(6 * 6, 0.0), out(64, 0.0);
    const std::vector<CheckCase> cases = {
        {"g02dkc rss NaN",
         [&](ZorError *f) {
             std::vector<double> b = fit.b, se(3), cov(6);
             g02dkc(3, 1, fit.p.data(), c, 1, b.data(), kNaN, fit.df, se.data(), cov.data(), f);
         },
         "g02dkc", ZE_REAL_ARG_LE},
        {"g02dkc df NaN",
         [&](ZorError *f) {
             std::vector<double> b = fit.b, se(3), cov(6);
             g02dkc(3, 1, fit.p.data(), c, 1, b.data(), fit.rss, kNaN, se.data(), cov.data(), f);
         },
         "g02dkc", ZE_REAL_ARG_LE},
        {"g02fac h NaN", [&](ZorError *f) { g02fac(6, 2, 4, res, h_nan, 0.5, out.data(), f); }, "g02fac",
         ZE_REAL_ARG_LE},
        {"g02fac rms NaN", [&](ZorError *f) { g02fac(6, 2, 4, res, h, kNaN, out.data(), f); }, "g02fac",
         ZE_REAL_ARG_LE},
        {"g02fac res NaN", [&](ZorError *f) { g02fac(6, 2, 4, res_nan, h, 0.5, out.data(), f); }, "g02fac",
         ZE_RESID_LARG},
        {"g02dac tol NaN",
         [&](ZorError *f) {
             AnovaFit g;
             const Integer sx[2] = {1, 1};
             g02dac(Zor_MeanInclude, 5, g.x.data(), 2, 2, sx, 3, g.y.data(), nullptr, &g.rss, &g.df, g.b.data(),
                    g.se.data(), g.cov.data(), g.res.data(), g.h.data(), g.q.data(), 4, &g.svd, &g.rank, g.p.data(),
                    kNaN, g.work.data(), f);
         },
         "g02dac", ZE_REAL_ARG_LT},
        {"g02dac weight NaN",
         [&](ZorError *f) {
             AnovaFit g;
             const Integer sx[2] = {1, 1};
             const double wt[5] = {1.0, 1.0, kNaN, 1.0, 1.0};
             g02dac(Zor_MeanInclude, 5, g.x.data(), 2, 2, sx, 3, g.y.data(), wt, &g.rss, &g.df, g.b.data(),
                    g.se.data(), g.cov.data(), g.res.data(), g.h.data(), g.q.data(), 4, &g.svd, &g.rank, g.p.data(),
                    1e-6, g.work.data(), f);
         },
         "g02dac", ZE_REAL_ARG_LT},
        {"g02ddc tol NaN",
         [&](ZorError *f) {
             double rss = -1.0, df = 0.0;
             Zor_Boolean svd = FALSE;
             Integer rank = 0;
             g02ddc(5, 2, q.data(), 3, &rss, &df, out.data(), out.data() + 8, out.data() + 16, &svd, &rank, p.data(),
                    kNaN, f);
         },
         "g02ddc", ZE_REAL_ARG_LT},
        {"g02dcc rss NaN",
         [&](ZorError *f) {
             const Integer sx[1] = {1};
             double rss = kNaN;
             g02dcc(Zor_AddObservation, Zor_MeanInclude, 1, sx, q.data(), 3, 2, xs, 4, 1, 1, 1.0, nullptr, &rss, f);
         },
         "g02dcc", ZE_REAL_ARG_LT},
        {"g02dcc weight NaN",
         [&](ZorError *f) {
             const Integer sx[1] = {1};
             double rss = 0.0, w = kNaN;
             g02dcc(Zor_AddObservation, Zor_MeanInclude, 1, sx, q.data(), 3, 2, xs, 4, 1, 1, 1.0, &w, &rss, f);
         },
         "g02dcc", ZE_REAL_ARG_LT},
        {"g02dec tol NaN",
         [&](ZorError *f) {
             double rss = 0.0;
             g02dec(4, 1, q.data(), 3, p.data(), nullptr, xs, &rss, kNaN, f);
         },
         "g02dec", ZE_REAL_ARG_LE},
        {"g02dec weight NaN",
         [&](ZorError *f) {
             double rss = 0.0;
             g02dec(4, 1, q.data(), 3, p.data(), wt_nan, xs, &rss, 1e-6, f);
         },
         "g02dec", ZE_REAL_ARG_LT},
        {"g02dfc rss NaN",
         [&](ZorError *f) {
             double rss = kNaN;
             g02dfc(2, q.data(), 3, 1, &rss, f);
         },
         "g02dfc", ZE_REAL_ARG_LT},
        {"g02dgc rss NaN",
         [&](ZorError *f) {
             double rss = kNaN;
             g02dgc(4, nullptr, &rss, 2, 2, out.data(), q.data(), 3, FALSE, p.data(), ys, out.data() + 8,
                    out.data() + 16, out.data() + 24, nullptr, f);
         },
         "g02dgc", ZE_REAL_ARG_LE},
        {"g02cac weight NaN",
         [&](ZorError *f) {
             double a, b, ea, eb, rsq, rss, df;
             g02cac(Zor_AboutMean, 4, xs, ys, wt_nan, &a, &b, &ea, &eb, &rsq, &rss, &df, f);
         },
         "g02cac", ZE_NEG_WEIGHT},
        {"g02cbc weight NaN",
         [&](ZorError *f) {
             double rms;
             g02cbc(Zor_AboutMean, 4, xs, ys, wt_nan, 0.95, 0.95, out.data(), out.data() + 4, out.data() + 8,
                    out.data() + 12, out.data() + 16, out.data() + 20, out.data() + 24, &rms, f);
         },
         "g02cbc", ZE_NEG_WEIGHT},
        {"g02bxc weight NaN",
         [&](ZorError *f) {
             double sw;
             g02bxc(4, 1, xs, 1, nullptr, wt_nan, &sw, out.data(), out.data() + 4, out.data() + 8, 1,
                    out.data() + 12, 1, f);
         },
         "g02bxc", ZE_NEG_WEIGHT},
        {"g01aac weight NaN",
         [&](ZorError *f) {
             Integer nvalid;
             double mean, sd, skew, kurt, lo, hi, wsum;
             g01aac(4, xs, wt_nan, &nvalid, &mean, &sd, &skew, &kurt, &lo, &hi, &wsum, f);
         },
         "g01aac", ZE_REAL_ARG_LT},
    };
    for (const CheckCase &k : cases) {
        SCOPED_TRACE(k.what);
        Recorder rec;
        k.call(rec.fail());
        expect_code(rec, k.routine, k.code);
    }
}

TEST(HostileRegressionChecks, NullColumnSelectionSelectsEveryColumn) {
    // g02dac and g02dcc with sx null give the bits of sx all ones.
    const double x[6 * 2] = {1.0, 0.5, 2.0, -1.0, 3.0, 0.25, 4.0, 2.0, 5.0, -0.5, 6.0, 1.5};
    const double y[6] = {1.1, 1.9, 3.2, 3.9, 5.1, 6.2};
    const Integer ones[2] = {1, 1};
    struct Fit {
        std::vector<double> b = std::vector<double>(3), se = std::vector<double>(3), cov = std::vector<double>(6),
                            res = std::vector<double>(6), h = std::vector<double>(6),
                            q = std::vector<double>(6 * 4), p = std::vector<double>(3 * 3 + 2 * 3),
                            work = std::vector<double>(6 * 3 * 3 + 40);
        double rss = 0, df = 0;
        Zor_Boolean svd = FALSE;
        Integer rank = 0;
    };
    Fit with, without;
    for (Fit *f : {&with, &without}) {
        Recorder rec;
        g02dac(Zor_MeanInclude, 6, x, 2, 2, f == &with ? ones : nullptr, 3, y, nullptr, &f->rss, &f->df,
               f->b.data(), f->se.data(), f->cov.data(), f->res.data(), f->h.data(), f->q.data(), 4, &f->svd,
               &f->rank, f->p.data(), 1e-6, f->work.data(), rec.fail());
        expect_success(rec, "g02dac");
    }
    EXPECT_EQ(with.b, without.b);
    EXPECT_EQ(with.se, without.se);
    EXPECT_EQ(with.cov, without.cov);
    EXPECT_EQ(with.res, without.res);
    EXPECT_EQ(with.rss, without.rss);
    // The update by a new observation, then its deletion.
    const double xn[2] = {7.0, 0.75};
    for (Zor_ObservUpdate u : {Zor_AddObservation, Zor_DeleteObservation}) {
        for (Fit *f : {&with, &without}) {
            Recorder rec;
            g02dcc(u, Zor_MeanInclude, 2, f == &with ? ones : nullptr, f->q.data(), 4, 3, xn, 1, 2, 1, 7.3, nullptr,
                   &f->rss, rec.fail());
            expect_success(rec, "g02dcc");
        }
        EXPECT_EQ(with.q, without.q);
        EXPECT_EQ(with.rss, without.rss);
    }
}

TEST(HostileSums, MedianAndSpreadOfValuesNearTheTop) {
    // Ten values of 1e308 (their sum overflows), two of them, a pair on
    // both sides of zero, subnormals: the median is their middle value and
    // the median absolute deviation the right one (for an even count the
    // lower of the two middle deviations).
    struct Case {
        std::vector<double> x;
        double median, mad;
    };
    const std::vector<Case> cases = {
        {std::vector<double>(10, 1e308), 1e308, 0.0},
        {{1e308, 1e308}, 1e308, 0.0},
        {{DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX}, DBL_MAX, 0.0},
        {{-1.5e308, -1e308, 1e308, 1.5e308}, 0.0, 1e308},
        {{1e308, 1.2e308, 1.4e308, 1.6e308}, 1.3e308, 0.1e308},
        {{kSub, 2 * kSub, 3 * kSub, 4 * kSub}, 2.5 * kSub, 0.5 * kSub},
    };
    for (const Case &c : cases) {
        std::vector<double> y(c.x.size());
        double median = 0, mad = 0, sigma = 0;
        Recorder rec;
        g07dac(static_cast<Integer>(c.x.size()), c.x.data(), y.data(), &median, &mad, &sigma, rec.fail());
        expect_success(rec, "g07dac");
        EXPECT_TRUE(near_rel(median, c.median, 1e-15) || median == c.median) << c.x[0] << " " << median;
        EXPECT_TRUE(near_rel(mad, c.mad, 1e-15) || mad == c.mad) << c.x[0] << " " << mad;
    }
}

TEST(HostileSums, StraightLineOfDataNearTheEndsOfTheRange) {
    // y = 1 + 2 x' with x' = x / s plus a small wobble, for s from 1e-300
    // to 1e300: the slope scales by 1/s, the intercept and rsq do not, the
    // errors scale as the slope does and rss as y^2. Scale 1 is the
    // reference.
    const double base_x[5] = {1.0, 2.0, 3.0, 4.0, 5.0};
    const double base_y[5] = {3.1, 4.9, 7.2, 8.8, 11.1};
    auto fit = [&](double sx, double sy, Zor_RegressAbout mean, double out[7]) {
        double x[5], y[5];
        for (int i = 0; i < 5; ++i) x[i] = base_x[i] * sx, y[i] = base_y[i] * sy;
        Recorder rec;
        g02cac(mean, 5, x, y, nullptr, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], rec.fail());
        expect_success(rec, "g02cac");
    };
    for (Zor_RegressAbout mean : {Zor_AboutMean, Zor_AboutZero}) {
        double ref[7];
        fit(1.0, 1.0, mean, ref);
        for (double sx : {1e200, 1e300, DBL_MAX / 8, 1e150, 1e-150, 1e-160, 1e-300, 1.0}) {
            for (double sy : {1.0, 1e250, 1e-250, 1e100, 1e-100}) {
                const double ratio = sy / sx;
                if (!(ratio < 1e300 && ratio > 1e-290)) continue;  // the slope itself is beyond the range
                SCOPED_TRACE(std::to_string(sx) + " " + std::to_string(sy) + " mean " + std::to_string(mean));
                double v[7];
                fit(sx, sy, mean, v);
                const double r = 1e-13;
                if (mean == Zor_AboutMean) {
                    EXPECT_TRUE(near_rel(v[0], ref[0] * sy, r)) << v[0];
                    EXPECT_TRUE(near_rel(v[2], ref[2] * sy, r)) << v[2];
                }
                EXPECT_TRUE(near_rel(v[1], ref[1] * ratio, r)) << v[1];
                EXPECT_TRUE(near_rel(v[3], ref[3] * ratio, r)) << v[3];
                EXPECT_TRUE(near_rel(v[4], ref[4], r)) << v[4];
                // rss beyond the range is infinite; below 1e-290 its
                // digits go to underflow.
                const double rss = ref[5] * sy * sy;
                if (std::isinf(rss)) {
                    EXPECT_TRUE(std::isinf(v[5])) << v[5];
                } else if (rss > 1e-290) {
                    EXPECT_TRUE(near_rel(v[5], rss, r)) << v[5];
                }
                EXPECT_EQ(v[6], ref[6]);
            }
        }
    }
    // Equal weights w on x = (1, 2, 3, 4), y = (2, 3, 2, 5): the line of
    // unit weights, a = 1, b = 0.8, rsq = 3.2 / 6, with rss = 2.8 w,
    // df = 4 w - 2, Sxx = 5 w, err_b = sqrt(rss / df / Sxx) and
    // err_a = sqrt((1 / (4 w) + 6.25 / Sxx) rss / df), that is (to a part in
    // 1 / w) sqrt(0.14 / w) and sqrt(1.05 / w). The sum of weights of 1e308
    // is beyond the range (df and rss infinite); 2^1020 each sums to 2^1022.
    for (double w : {1e308, 0x1p1020, 1e300, 1e200}) {
        SCOPED_TRACE(w);
        const double x[4] = {1, 2, 3, 4}, y[4] = {2, 3, 2, 5}, wt[4] = {w, w, w, w};
        double a, b, err_a, err_b, rsq, rss, df;
        Recorder rec;
        g02cac(Zor_AboutMean, 4, x, y, wt, &a, &b, &err_a, &err_b, &rsq, &rss, &df, rec.fail());
        expect_success(rec, "g02cac");
        EXPECT_TRUE(near_rel(a, 1.0, 1e-14)) << a;
        EXPECT_TRUE(near_rel(b, 0.8, 1e-14)) << b;
        EXPECT_TRUE(near_rel(rsq, 3.2 / 6.0, 1e-14)) << rsq;
        EXPECT_TRUE(near_rel(err_b, std::sqrt(0.14) / std::sqrt(w), 1e-14)) << err_b;
        EXPECT_TRUE(near_rel(err_a, std::sqrt(1.05) / std::sqrt(w), 1e-14)) << err_a;
        if (w == 1e308) {
            EXPECT_TRUE(std::isinf(rss) && std::isinf(df)) << rss << " " << df;
        } else {
            EXPECT_TRUE(near_rel(rss, 2.8 * w, 1e-14)) << rss;
            EXPECT_EQ(df, 4 * w);  // 4 w - 2 rounds to 4 w
        }
        // g02cbc: h = w hi = (x - 2.5)^2 / 5 + 1/4 and rms = 0.7 as with unit
        // weights scaled (rss / df), the fitted values those of the line;
        // the prediction limits lie t_p sqrt(0.7) from them, t_p of very
        // many degrees of freedom, the normal deviate 1.959963984540054 of
        // central probability 0.95 (to g01fbc's 5e-5).
        double yhat[4], yml[4], ymu[4], yl[4], yu[4], h[4], res[4], rms;
        Recorder rec2;
        g02cbc(Zor_AboutMean, 4, x, y, wt, 0.9, 0.95, yhat, yml, ymu, yl, yu, h, res, &rms, rec2.fail());
        expect_success(rec2, "g02cbc");
        EXPECT_TRUE(near_rel(rms, 0.7, 1e-14)) << rms;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(near_rel(yhat[i], 1.0 + 0.8 * x[i], 1e-14)) << yhat[i];
            EXPECT_NEAR(res[i], y[i] - (1.0 + 0.8 * x[i]), 1e-14);
            EXPECT_TRUE(near_rel(h[i], (x[i] - 2.5) * (x[i] - 2.5) / 5.0 + 0.25, 1e-14)) << h[i];
            EXPECT_TRUE(near_rel(yml[i], yhat[i], 1e-14) && near_rel(ymu[i], yhat[i], 1e-14));
            EXPECT_TRUE(near_rel(yu[i] - yhat[i], 1.959963984540054 * std::sqrt(0.7), 5e-5)) << yu[i];
            EXPECT_TRUE(near_rel(yhat[i] - yl[i], 1.959963984540054 * std::sqrt(0.7), 5e-5)) << yl[i];
        }
    }
    // Weights of very different sizes: (1e300, 1e300, 1, 1) on
    // x = (1, 2, 3, 4), y = (2.1, 3.3, 2, 5). To a part in 1e300 the line
    // runs through the two heavy observations, a = 0.9, b = 1.2, and
    // rss = (2 - 4.5)^2 + (5 - 5.7)^2 = 6.74 comes from the light ones
    // alone; df = 2e300, Sxx = 5e299, s2 = 3.37e-300,
    // err_b = sqrt(s2 / Sxx) = sqrt(6.74) 1e-300,
    // err_a = sqrt((1 / 2e300 + 1.5^2 / 5e299) s2) = sqrt(16.85) 1e-300,
    // rsq = 1. g02cbc: h = w ((x - 1.5)^2 / Sxx + 1 / 2e300): 1, 1, 5e-300
    // and 1.3e-299; rms = s2. (The heavy residuals' roundings, weighted,
    // made rss about 1e268.)
    {
        const double x[4] = {1, 2, 3, 4}, y[4] = {2.1, 3.3, 2, 5}, wt[4] = {1e300, 1e300, 1, 1};
        double a, b, err_a, err_b, rsq, rss, df;
        Recorder rec;
        g02cac(Zor_AboutMean, 4, x, y, wt, &a, &b, &err_a, &err_b, &rsq, &rss, &df, rec.fail());
        expect_success(rec, "g02cac");
        EXPECT_TRUE(near_rel(a, 0.9, 1e-14) && near_rel(b, 1.2, 1e-14)) << a << " " << b;
        EXPECT_TRUE(near_rel(rss, 6.74, 1e-14)) << rss;
        EXPECT_EQ(df, 2e300);
        EXPECT_TRUE(near_rel(rsq, 1.0, 1e-14)) << rsq;
        EXPECT_TRUE(near_rel(err_b, std::sqrt(6.74) * 1e-300, 1e-14)) << err_b;
        EXPECT_TRUE(near_rel(err_a, std::sqrt(16.85) * 1e-300, 1e-14)) << err_a;
        double yhat[4], yml[4], ymu[4], yl[4], yu[4], h[4], res[4], rms;
        Recorder rec2;
        g02cbc(Zor_AboutMean, 4, x, y, wt, 0.9, 0.95, yhat, yml, ymu, yl, yu, h, res, &rms, rec2.fail());
        expect_success(rec2, "g02cbc");
        EXPECT_TRUE(near_rel(rms, 3.37e-300, 1e-14)) << rms;
        const double lev[4] = {1.0, 1.0, 5e-300, 1.3e-299};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(near_rel(h[i], lev[i], 1e-14)) << i << " " << h[i];
            EXPECT_TRUE(near_rel(yhat[i], 0.9 + 1.2 * x[i], 1e-14)) << i << " " << yhat[i];
        }
    }
    // x = (1, 2, 3, 4) 1e150 and y = (1, 3, 2, 4) 1e-100 (and the mirror):
    // b = 0.8 and err_b = sqrt(0.18) at unit scale, scaled by 1e-250
    // (1e250); s2 / Sxx itself is beyond the range.
    for (const auto &[s, u] : {std::pair{1e150, 1e-100}, std::pair{1e-150, 1e100}}) {
        const double t = u / s;  // 1e-250 or 1e250: y's scale over x's
        const double x[4] = {s, 2 * s, 3 * s, 4 * s}, y[4] = {u, 3 * u, 2 * u, 4 * u};
        double a, b, err_a, err_b, rsq, rss, df;
        Recorder rec;
        g02cac(Zor_AboutMean, 4, x, y, nullptr, &a, &b, &err_a, &err_b, &rsq, &rss, &df, rec.fail());
        expect_success(rec, "g02cac");
        EXPECT_TRUE(near_rel(b, 0.8 * t, 1e-14)) << b;
        EXPECT_TRUE(near_rel(err_b, std::sqrt(0.18) * t, 1e-14)) << err_b;
    }
    // Mixed scales: x = (1, 2, 3, 4, 5, X), y = (2, 1, 4, 3, 6, X / 2) with X
    // from 1e20 to 1e300. The last observation has leverage 1 - O(X^-2) and
    // fixes the slope at 1/2; the others fix the intercept as the mean of
    // y - x / 2 over them: a = 1.7, rss = 0.04 + 2.89 + 0.64 + 0.49 + 3.24
    // = 7.3 (and, to a part in X, b = 0.5, xbar^2 / Sxx = 1/30,
    // err_a = sqrt((1/6 + 1/30) 7.3 / 4), err_b = sqrt(7.3 / 4 / (5/6 X^2)),
    // rsq = 1; the value at X = 1e300 agrees with 1400-digit arithmetic).
    // About zero, b = 0.5 again and rss = 1.5^2 + 0 + 2.5^2 + 1 + 3.5^2 =
    // 21.75. g02cbc: rms = rss / df, fitted values 1.7 + x / 2, leverages
    // 1/6 + 1/30 for the first five and 1 for the last.
    for (double big : {1e20, 1e100, 1e200, 1e300}) {
        SCOPED_TRACE(big);
        const double x[6] = {1, 2, 3, 4, 5, big}, y[6] = {2, 1, 4, 3, 6, big / 2};
        double a, b, err_a, err_b, rsq, rss, df;
        Recorder rec;
        g02cac(Zor_AboutMean, 6, x, y, nullptr, &a, &b, &err_a, &err_b, &rsq, &rss, &df, rec.fail());
        expect_success(rec, "g02cac");
        EXPECT_TRUE(near_rel(a, 1.7, 1e-14)) << a;
        EXPECT_TRUE(near_rel(b, 0.5, 1e-14)) << b;
        EXPECT_TRUE(near_rel(rss, 7.3, 1e-14)) << rss;
        EXPECT_EQ(df, 4.0);
        EXPECT_TRUE(near_rel(rsq, 1.0, 1e-14)) << rsq;
        EXPECT_TRUE(near_rel(err_a, std::sqrt(0.2 * 7.3 / 4.0), 1e-14)) << err_a;
        EXPECT_TRUE(near_rel(err_b, std::sqrt(7.3 / 4.0 / (5.0 / 6.0)) / big, 1e-14)) << err_b;
        double za = -5.0, zea = -5.0;
        Recorder rec0;
        g02cac(Zor_AboutZero, 6, x, y, nullptr, &za, &b, &zea, &err_b, &rsq, &rss, &df, rec0.fail());
        expect_success(rec0, "g02cac");
        EXPECT_TRUE(near_rel(b, 0.5, 1e-14)) << b;
        EXPECT_TRUE(near_rel(rss, 21.75, 1e-14)) << rss;
        EXPECT_TRUE(near_rel(err_b, std::sqrt(21.75 / 5.0) / big, 1e-14)) << err_b;
        double yhat[6], yml[6], ymu[6], yl[6], yu[6], h[6], res[6], rms;
        Recorder rec2;
        g02cbc(Zor_AboutMean, 6, x, y, nullptr, 0.9, 0.95, yhat, yml, ymu, yl, yu, h, res, &rms, rec2.fail());
        expect_success(rec2, "g02cbc");
        EXPECT_TRUE(near_rel(rms, 7.3 / 4.0, 1e-14)) << rms;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(near_rel(yhat[i], 1.7 + x[i] / 2, 1e-14)) << yhat[i];
            EXPECT_NEAR(res[i], y[i] - (1.7 + x[i] / 2), 1e-14);
            EXPECT_TRUE(near_rel(h[i], 0.2, 1e-14)) << h[i];
        }
        EXPECT_TRUE(near_rel(yhat[5], big / 2, 1e-14) && near_rel(h[5], 1.0, 1e-14)) << yhat[5] << " " << h[5];
    }
    // The limits of g02cbc scale as y does, the leverages not at all.
    auto limits = [&](double s, double out[8 * 5]) {
        double x[5], y[5], rms;
        for (int i = 0; i < 5; ++i) x[i] = base_x[i] * s, y[i] = base_y[i] * s;
        Recorder rec;
        g02cbc(Zor_AboutMean, 5, x, y, nullptr, 0.9, 0.95, out, out + 5, out + 10, out + 15, out + 20, out + 25,
               out + 30, &rms, rec.fail());
        out[35] = rms;
        expect_success(rec, "g02cbc");
    };
    double ref[40], v[40];
    limits(1.0, ref);
    for (double s : {1e200, 1e-200, 1e300}) {
        limits(s, v);
        for (int i = 0; i < 35; ++i) {
            const double want = i >= 25 && i < 30 ? ref[i] : ref[i] * s;
            EXPECT_TRUE(near_rel(v[i], want, 1e-13)) << s << " " << i << " " << v[i] << " " << want;
        }
        EXPECT_TRUE(std::isinf(v[35]) || near_rel(v[35], ref[35] * s * s, 1e-13)) << s;
    }
}

TEST(HostileSums, CorrelationsOfDataNearTheEndsOfTheRange) {
    // x0 = s (1, 2, 4), x1 = (1, 2, 4), x2 = s (1, -1, 1): every output is
    // the unit-scale closed form scaled, means and std by the scale of
    // their variable, v[k][l] by the product of the two scales; r does not
    // depend on the scale. At unit scale: means (7/3, 7/3, 1/3), variances
    // 7/3 and 4/3, covariances 7/3 (x0, x1) and 1/3 (either with x2),
    // r01 = 1 and r02 = r12 = 1 / sqrt(28). From s = 1e77 up (and 1e-77
    // down) the product of two sums of squares of x0 and x2 leaves the
    // range, from 1e154 (1e-146) a sum of squares itself.
    const double mean_unit[3] = {7.0 / 3.0, 7.0 / 3.0, 1.0 / 3.0};
    const double v_unit[3][3] = {{7.0 / 3.0, 7.0 / 3.0, 1.0 / 3.0},
                                 {7.0 / 3.0, 7.0 / 3.0, 1.0 / 3.0},
                                 {1.0 / 3.0, 1.0 / 3.0, 4.0 / 3.0}};
    const double r02 = 1.0 / std::sqrt(28.0);
    const double r_unit[3][3] = {{1.0, 1.0, r02}, {1.0, 1.0, r02}, {r02, r02, 1.0}};
    for (double s : {1e77, 1e100, 1e150, 1e160, 1e200, 1e300, DBL_MAX / 4, 1e-77, 1e-100, 1e-146, 1e-160, 1e-170,
                     1e-300, kSub}) {
        SCOPED_TRACE(s);
        const double scale[3] = {s, 1.0, s};
        const double x[3 * 3] = {s, 1.0, s, 2 * s, 2.0, -s, 4 * s, 4.0, s};
        double sw = 0, mean[3], sd[3], r[9], v[9];
        Recorder rec;
        g02bxc(3, 3, x, 3, nullptr, nullptr, &sw, mean, sd, r, 3, v, 3, rec.fail());
        expect_success(rec, "g02bxc");
        EXPECT_EQ(sw, 3.0);
        const double tol = s < 1e-300 ? 1e-3 : 1e-14;  // a subnormal scale rounds the data themselves
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(near_rel(mean[k], mean_unit[k] * scale[k], scale[k] == 1.0 ? 1e-14 : tol)) << mean[k];
            EXPECT_TRUE(near_rel(sd[k], std::sqrt(v_unit[k][k]) * scale[k], scale[k] == 1.0 ? 1e-14 : tol)) << sd[k];
            for (int l = 0; l < 3; ++l) {
                SCOPED_TRACE(l);
                EXPECT_TRUE(near_rel(r[k * 3 + l], r_unit[k][l], scale[k] * scale[l] == 1.0 ? 1e-14 : tol))
                    << r[k * 3 + l];
                // v beyond the range is infinite; where it falls below
                // 1e-290 its digits go to underflow.
                const double want = v_unit[k][l] * scale[k] * scale[l];
                if (std::isinf(want)) {
                    EXPECT_TRUE(std::isinf(v[k * 3 + l])) << v[k * 3 + l];
                } else if (std::fabs(want) > 1e-290) {
                    EXPECT_TRUE(near_rel(v[k * 3 + l], want, scale[k] * scale[l] == 1.0 ? 1e-14 : tol)) << v[k * 3 + l];
                }
            }
        }
    }
    // Rows (1, 1), (2, 3), (3, 2) at scales where the products of the sums
    // of squares leave the range though the sums do not: r = 0.5 off the
    // diagonal, 1 on it; v = s^2 (1, 0.5; 0.5, 1).
    for (double s : {1e100, 1e120, 1e-100, 1e-120}) {
        SCOPED_TRACE(s);
        const double x[3 * 2] = {s, s, 2 * s, 3 * s, 3 * s, 2 * s};
        double sw = 0, mean[2], sd[2], r[4], v[4];
        Recorder rec;
        g02bxc(3, 2, x, 2, nullptr, nullptr, &sw, mean, sd, r, 2, v, 2, rec.fail());
        expect_success(rec, "g02bxc");
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(near_rel(r[i], i == 0 || i == 3 ? 1.0 : 0.5, 1e-15)) << i << " " << r[i];
            EXPECT_TRUE(near_rel(v[i], (i == 0 || i == 3 ? 1.0 : 0.5) * s * s, 1e-15)) << i << " " << v[i];
        }
        EXPECT_TRUE(near_rel(mean[0], 2.0 * s, 1e-15) && near_rel(mean[1], 2.0 * s, 1e-15));
        EXPECT_TRUE(near_rel(sd[0], s, 1e-15) && near_rel(sd[1], s, 1e-15));
    }
    // A constant variable, however small or large, is still reported.
    for (double s : {1e300, 1e-300, kSub}) {
        const double x[3 * 2] = {s, 1.0, s, 2.0, s, 4.0};
        double sw = 0, mean[2], sd[2], r[4], v[4];
        Recorder rec;
        g02bxc(3, 2, x, 2, nullptr, nullptr, &sw, mean, sd, r, 2, v, 2, rec.fail());
        expect_code(rec, "g02bxc", ZE_VAR_EQ_ZERO);
        EXPECT_EQ(sd[0], 0.0);
        EXPECT_EQ(mean[0], s);
    }
}

TEST(HostileDistributions, StudentTAtInfiniteAndHugeArguments) {
    // Both routes, df below and from 20: the limits at t = +-Inf and beyond
    // 1e154 sqrt(df), where t^2 / df overflows; df = +Inf gives the normal
    // probabilities (mpmath: Phi(1.5) = 0.933192798731142, Phi(-0.25) =
    // 0.401293674317076).
    struct Case {
        double t, df, lower;
    };
    const std::vector<Case> cases = {
        {kInf, 5.0, 1.0},    {-kInf, 5.0, 0.0},   {kInf, 20.0, 1.0},  {-kInf, 20.0, 0.0},
        {1e300, 30.0, 1.0},  {-1e300, 30.0, 0.0}, {1e160, 1e4, 1.0},  {-DBL_MAX, 25.0, 0.0},
        {kInf, kInf, 1.0},   {-kInf, kInf, 0.0},  {1.5, kInf, 0.933192798731142},
        {-0.25, kInf, 0.401293674317076},         {0.0, kInf, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " df " + std::to_string(c.df));
        Recorder rec;
        const double lower = g01ebc(Zor_TailLower, c.t, c.df, rec.fail());
        expect_success(rec, "g01ebc");
        EXPECT_TRUE(near_rel(lower, c.lower, 1e-14) || lower == c.lower) << lower;
        const double upper = g01ebc(Zor_TailUpper, c.t, c.df, nullptr);
        EXPECT_TRUE(std::fabs(upper - (1.0 - c.lower)) <= 1e-14) << upper;
        const double two = g01ebc(Zor_TailTwoSided, c.t, c.df, nullptr);
        EXPECT_TRUE(std::fabs(two - 2.0 * std::fmin(c.lower, 1.0 - c.lower)) <= 1e-14) << two;
        const double central = g01ebc(Zor_TailCentral, c.t, c.df, nullptr);
        EXPECT_TRUE(std::fabs(central - (1.0 - 2.0 * std::fmin(c.lower, 1.0 - c.lower))) <= 1e-14) << central;
    }
    // The deviate with df = +Inf is the normal deviate (mpmath: 1.95996398454005
    // for an upper tail of 0.025, 0.524400512708041 for 0.3).
    for (const auto &[p, z] : {std::pair{0.025, 1.95996398454005}, std::pair{0.3, 0.524400512708041}}) {
        Recorder rec;
        const double t = g01fbc(Zor_TailUpper, p, kInf, rec.fail());
        expect_success(rec, "g01fbc");
        EXPECT_TRUE(near_rel(t, z, 1e-8)) << t;
        EXPECT_TRUE(near_rel(g01fbc(Zor_TailLower, p, kInf, nullptr), -z, 1e-8));
    }
}

TEST(HostileDistributions, StudentTAtTheEndsOfItsRange) {
    // Student's t where its ways of working run out: degrees of freedom so
    // large that Hill's factor overflowed into NaN or -Inf (it is 1 there),
    // far tails where Hill's approximation lost its digits (the beta
    // probabilities from |t| = 8 sqrt(df) on), tails beyond t^2 overflowing
    // (df = 1: 1/(pi |t|) to the rounding), and central probabilities next
    // to t = 0, which came out 0 or with few digits from 1 - 2p or 1 - x.
    // Values from closed forms (df = 1: P(|T| <= t) = 2 atan(t) / pi; df = 2:
    // t / sqrt(2 + t^2)) or mpmath (tests/data/stats_hostile_ref.py).
    struct Case {
        Zor_Tail tail;
        double t, df, want, rel;
    };
    const double pi = 3.141592653589793;
    const std::vector<Case> cases = {
        {Zor_TailLower, 1e100, 1e200, 1.0, 0.0},
        {Zor_TailUpper, 1e100, 1e200, 0.0, 0.0},
        {Zor_TailUpper, 1e60, 1e110, 0.0, 0.0},
        {Zor_TailLower, -1e60, 1e110, 0.0, 0.0},
        {Zor_TailTwoSided, 1e140, 1e290, 0.0, 0.0},
        {Zor_TailUpper, 3.0, 1e200, 0.0013498980316300945, 1e-13},
        {Zor_TailUpper, 1e3, 30.0, 1.0360017415558665e-69, 1e-12},
        {Zor_TailUpper, 1e10, 20.0, 9.0212890625e-189, 1e-12},
        {Zor_TailTwoSided, -1e6, 25.0, 2.0 * 2.3542272419786652e-134, 1e-12},
        {Zor_TailUpper, 1e300, 1.0, 1.0 / (pi * 1e300), 1e-12},
        {Zor_TailLower, -DBL_MAX, 1.0, 1.0 / pi / DBL_MAX, 1e-12},
        {Zor_TailCentral, 1e-300, 1.0, 2.0 / pi * 1e-300, 1e-14},
        {Zor_TailCentral, -1e-10, 2.0, 1e-10 / std::sqrt(2.0 + 1e-20), 1e-5},
        {Zor_TailCentral, 1e-10, 5.0, 7.5921337964498889e-11, 1e-5},
        {Zor_TailCentral, 1e-7, 19.999, 7.8797667952528202e-8, 1e-5},
        {Zor_TailCentral, 1e-300, 30.0, 7.9126436978819554e-301, 1e-7},
        {Zor_TailCentral, 1e-10, 30.0, 7.9126436978819554e-11, 1e-7},
        {Zor_TailCentral, 1e-12, 1e250, 7.9788456080286534e-13, 1e-13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tail) + " t " + std::to_string(c.t) + " df " + std::to_string(c.df));
        Recorder rec;
        const double v = g01ebc(c.tail, c.t, c.df, rec.fail());
        expect_success(rec, "g01ebc");
        EXPECT_TRUE(c.rel == 0.0 ? v == c.want : near_rel(v, c.want, c.rel)) << v << " want " << c.want;
    }
    // The two-sided probability next to t = 0 keeps its distance from 1
    // (mpmath: 1 - P(|T| <= 2e-9) on 15 degrees of freedom).
    EXPECT_NEAR(g01ebc(Zor_TailTwoSided, 2e-9, 15.0, nullptr), 0.99999999843058735, 1e-14);
}

TEST(HostileDistributions, SnedecorFWherePointRoundsToOne) {
    // The upper tail from y = df2 / (df1 f + df2) where x = 1 - y rounds
    // to 1 or lies so near it that 1 - x keeps few digits (mpmath; f = 1e17
    // with df 1 and 1 is (2/pi) atan(1/sqrt(f))).
    struct Case {
        double f, df1, df2, upper;
    };
    const std::vector<Case> cases = {
        {1e20, 0.01, 0.01, 0.39718033199198486},
        {1e17, 1.0, 1.0, 2.0131684841794814e-9},
        {DBL_MAX, 1.0, 1.0, 4.7481271785365361e-155},
        {1e300, 3.0, 0.5, 7.3104013662900174e-76},
        // x = 1 - 2e-15, not rounded to 1, but 1 - x only good to 5%
        {2.57e12, 39.020642335557618, 0.20782691775413492, 0.042617830517977013},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_NEAR(c.upper, 2.0 / M_PI * std::atan(1.0 / std::sqrt(1e17)), c.f == 1e17 ? 1e-24 : 1.0);
        Recorder rec;
        const double upper = g01edc(Zor_TailUpper, c.f, c.df1, c.df2, rec.fail());
        expect_success(rec, "g01edc");
        EXPECT_TRUE(near_rel(upper, c.upper, 1e-5)) << upper;
        const double lower = g01edc(Zor_TailLower, c.f, c.df1, c.df2, nullptr);
        EXPECT_TRUE(std::fabs(lower - (1.0 - c.upper)) <= 1e-15) << lower;
    }
    // f = +Inf on every route: the limits.
    for (const auto &[d1, d2] : {std::pair{3.0, 4.0}, std::pair{2e5, 2e5}, std::pair{3.0, 2e5}, std::pair{2e5, 3.0}}) {
        Recorder rec;
        EXPECT_EQ(g01edc(Zor_TailUpper, kInf, d1, d2, rec.fail()), 0.0) << d1 << " " << d2;
        expect_success(rec, "g01edc");
        EXPECT_EQ(g01edc(Zor_TailLower, kInf, d1, d2, nullptr), 1.0) << d1 << " " << d2;
    }
    // The tail of a point whose probability underflows is reported.
    Recorder tail;
    const double v = g01edc(Zor_TailUpper, DBL_MAX, 40.0, 40.0, tail.fail());
    expect_code(tail, "g01edc", ZE_PROBAB_CLOSE_TO_TAIL);
    EXPECT_EQ(v, 0.0);
}

TEST(HostileDistributions, SnedecorFWhereTheProductUnderflowsAndInfiniteDegrees) {
    // df1 f or df2 / f below DBL_MIN (underflowed to 0 or subnormal) gave
    // a tail of 0 where it is near 1, or lost digits: the tail at the tiny
    // point from its series' first terms in logarithms, the other as its
    // complement. So too where a degree of freedom is tiny and g01eec
    // left the small tail as 1 minus a tail near 1. Values from mpmath at
    // 1400 digits (tests/data/stats_hostile_ref.py); df2 (or df1) = +Inf
    // is the chi-squared limit, exact there.
    const std::vector<FTail> cases = {
        {Zor_TailLower, 1e-300, 1e-300, 0.01, 1.0, 1e-15},
        {Zor_TailUpper, 1e-300, 1e-300, 0.01, 7.884688454284411e-298, 1e-10},
        {Zor_TailLower, 4e-320, 0.5, 1e5, 1.1032575120894084e-80, 1e-9},
        {Zor_TailLower, 1e300, 1.0, 1e-300, 6.9146867507877367e-298, 1e-10},
        {Zor_TailUpper, 1e300, 1.0, 1e-300, 1.0, 1e-15},
        {Zor_TailUpper, 1e-10, 1e-10, 1e5, 2.3083821661163751e-9, 1e-12},
        {Zor_TailUpper, 1.0, 1e-7, 1e5, 8.1170153345877765e-7, 1e-12},
        {Zor_TailUpper, 1e-300, 1e-300, kInf, 6.9083349365604293e-298, 1e-10},
        {Zor_TailLower, 1e-300, 1e-300, kInf, 1.0, 1e-15},
        {Zor_TailLower, 1e300, kInf, 1e-300, 6.9083349365604293e-298, 1e-10},
        {Zor_TailUpper, 1e300, kInf, 1e-300, 1.0, 1e-15},
    };
    expect_f_tails(cases);
    // Both degrees of freedom infinite (or so large that 2 / (9 df) is 0):
    // F is 1 with certainty, and at f = 1 the limit of either tail is 1/2
    // (Paulson's deviate was 0 / 0).
    for (const double df : {kInf, DBL_MAX}) {
        for (const Zor_Tail tail : {Zor_TailLower, Zor_TailUpper}) {
            Recorder rec;
            EXPECT_EQ(g01edc(tail, 1.0, df, df, rec.fail()), 0.5) << df;
            expect_success(rec, "g01edc");
        }
        EXPECT_EQ(g01edc(Zor_TailLower, 0.999, df, df, nullptr), 0.0);
        EXPECT_EQ(g01edc(Zor_TailLower, 1.001, df, df, nullptr), 1.0);
        EXPECT_EQ(g01edc(Zor_TailUpper, 1.001, df, df, nullptr), 0.0);
    }
    // An upper tail that is subnormal keeps its value (I_y(1, 1/2) =
    // 1 - sqrt(1 - y), y = 2 / (f + 2): 1 / DBL_MAX at f = DBL_MAX) with the
    // report of a tail too close to 0.
    Recorder tail;
    const double v = g01edc(Zor_TailUpper, DBL_MAX, 1.0, 2.0, tail.fail());
    expect_code(tail, "g01edc", ZE_PROBAB_CLOSE_TO_TAIL);
    EXPECT_TRUE(near_rel(v, 1.0 / DBL_MAX, 1e-12)) << v;
}

TEST(HostileDistributions, SnedecorFBesideTheChiSquaredLimits) {
    // One df just above 1e5 and the other just below: the chi-squared limit
    // took the large side's chi-squared over its df as 1, ignoring a df of
    // the same size, and gave 0.13170 for 0.19279 and 4.41e-6 for 2.99e-4
    // with code 0; far in a tail of a small df it was 1 % off (f = 30 on 3
    // and 2e5). Where the term the limit ignores exceeds 1e-4 of the
    // smaller tail the beta route serves (5.3e-6) up to 2e6, the term is
    // applied beyond (1e-3). An infinite df keeps the limit, exact there.
    // Values from mpmath (tests/data/g01_tails_sweep_ref.py).
    const std::vector<FTail> cases = {
        {Zor_TailLower, 0.995, 1e5, 1.5e5, 0.1927887201913135, 5.3e-6},
        {Zor_TailUpper, 1.02, 1e5, 1.5e5, 2.989865010919077e-4, 5.3e-6},
        {Zor_TailUpper, 0.995, 1e5, 1.5e5, 1.0 - 0.1927887201913135, 5.3e-6},
        {Zor_TailLower, 1.0, 99999.0, 100001.0, 0.5000000084104544, 5.3e-6},
        {Zor_TailUpper, 30.0, 3.0, 2e5, 2.212365922467804e-19, 5.3e-6},
        {Zor_TailLower, 0.995, 2e6, 1e5, 0.1365317584224980, 5.3e-6},
        {Zor_TailLower, 1.003, 1e5, 3e6, 0.7455813295256119, 1e-3 * 0.2544186704743881 / 0.7455813295256119},
        {Zor_TailUpper, 1.003, 1e5, 3e6, 0.2544186704743881, 1e-3},
    };
    expect_f_tails(cases);
    // df2 infinite: df1 F is chi-squared with df1, exactly the limit.
    EXPECT_EQ(g01edc(Zor_TailLower, 0.995, 1e5, kInf, nullptr), g01ecc(Zor_TailLower, 0.995 * 1e5, 1e5, nullptr));
    EXPECT_EQ(g01edc(Zor_TailUpper, 1.02, kInf, 1e5, nullptr), g01ecc(Zor_TailLower, 1e5 / 1.02, 1e5, nullptr));
}

TEST(HostileDistributions, DeviatesWhereTheBetaDeviateNearsOne) {
    // The beta deviate with small parameters starts at 1 - sqrt(eps), where
    // the density is infinite and a tiny Newton correction said nothing of
    // the distance (mpmath: 0.615137363908277).
    {
        Recorder rec;
        const double x = g01fec(0.50039754873546505, 0.30945, 0.25811, 5e-6, rec.fail());
        expect_success(rec, "g01fec");
        EXPECT_TRUE(near_rel(x, 0.61513736390827657, 1e-5)) << x;
    }
    {
        Recorder rec;
        const double x = g01fec(0.5, 0.30945, 0.2581, 5e-6, rec.fail());
        expect_success(rec, "g01fec");
        EXPECT_TRUE(near_rel(x, 0.61425639233878339, 1e-5)) << x;
    }
    // The F deviate where x nears 1: f from the complementary deviate
    // (mpmath values).
    struct FCase {
        double p, df1, df2, f;
    };
    const std::vector<FCase> fcases = {
        {0.98383256290724885, 34.332297557386731, 1.1418321818924235, 948.04992786249464},
        {0.99, 5000.0, 0.5, 37033138.989487819},
        {0.9, 3.0, 1.0, 53.593244658671303},
    };
    for (const FCase &c : fcases) {
        Recorder rec;
        const double f = g01fdc(c.p, c.df1, c.df2, rec.fail());
        expect_success(rec, "g01fdc");
        EXPECT_TRUE(near_rel(f, c.f, 2e-5)) << c.p << " " << f;
    }
    // The t deviate by the beta route near t = 0 (x near 1), and g02cbc's
    // use of the same route below one degree of freedom (mpmath).
    struct TCase {
        double upper, df, t;
    };
    for (const TCase &c : {TCase{0.4999, 1.5, 0.00029348322856184831}, TCase{0.45, 2.5, 0.13881476791946957}}) {
        Recorder rec;
        const double t = g01fbc(Zor_TailUpper, c.upper, c.df, rec.fail());
        expect_success(rec, "g01fbc");
        EXPECT_TRUE(near_rel(t, c.t, 2e-5)) << c.df << " " << t;
    }
    {
        // A weighted line with 0.5 residual degrees of freedom (sum of the
        // weights 2.5) at a central level of 0.0002: the half-width of the
        // limit at each point is t sd sqrt(h_i / w_i), t = 0.000370814960954492.
        const double x[3] = {1.0, 2.0, 3.0}, y[3] = {1.0, 3.0, 2.0}, wt[3] = {1.0, 0.5, 1.0};
        double yhat[3], yml[3], ymu[3], yl[3], yu[3], h[3], res[3], rms;
        Recorder rec;
        g02cbc(Zor_AboutMean, 3, x, y, wt, 0.0002, 0.5, yhat, yml, ymu, yl, yu, h, res, &rms, rec.fail());
        expect_success(rec, "g02cbc");
        for (int i = 0; i < 3; ++i) {
            const double half = 0.00037081496095449182 * std::sqrt(rms) * std::sqrt(h[i] / wt[i]);
            EXPECT_TRUE(near_rel(ymu[i] - yhat[i], half, 1e-4)) << i << " " << ymu[i] - yhat[i] << " " << half;
        }
    }
}

TEST(HostileDistributions, BetaTailsWithATinyParameterNearOne) {
    // With a small parameter beside a larger one and the point within 2^-20
    // of the end where that tail lies, Soper's series needs about 1/(1 - x)
    // terms (it ran for hours, and with a tiny parameter its sum cancelled
    // to a few digits). Reference values from mpmath at 700 digits:
    //   betainc(a, b, x, 1, regularized=True) for q,
    //   betainc(a, b, 0, x, regularized=True) for p.
    struct Case {
        double x, a, b;
        bool upper;  // the tail given is q (else p)
        double tail, rel;
    };
    const std::vector<Case> cases = {
        // q subnormal: within one unit of its last place.
        {4.1625714993474407e-15, 4.999944335913415e-321, 0.5, true, 1.7249276826739909e-319, 3e-5},
        {1e-12, 1e-300, 2.0, true, 2.6631021115929549e-299, 1e-14},
        {0.99999999999909051, 3.0, 1e-20, false, 2.622588722239963e-19, 1e-14},
        {0.9999999999, 1.0, 1e-12, false, 2.3025850846934994e-11, 1e-14},
    };
    for (const Case &c : cases) {
        double p = -1.0, q = -1.0, pdf = -1.0;
        Recorder rec;
        fitting_test::within_seconds(10, "g01eec", [&] { g01eec(c.x, c.a, c.b, 0.0, &p, &q, &pdf, rec.fail()); });
        expect_success(rec, "g01eec");
        EXPECT_TRUE(near_rel(c.upper ? q : p, c.tail, c.rel)) << c.x << " " << (c.upper ? q : p);
        EXPECT_TRUE(near_rel(c.upper ? p : q, 1.0 - c.tail, 1e-15)) << c.x;
    }
    // Where the prefactor of that tail underflows, the tail is reported at
    // once, without the series.
    {
        double p = -1.0, q = -1.0, pdf = -1.0;
        Recorder rec;
        fitting_test::within_seconds(10, "g01eec", [&] { g01eec(0.9999999972, 0.5, 4.999944335913415e-321, 0.0, &p, &q, &pdf, rec.fail()); });
        expect_code(rec, "g01eec", ZE_PROBAB_CLOSE_TO_TAIL);
        EXPECT_EQ(p, 0.0);
        EXPECT_EQ(q, 1.0);
    }
    // The F deviate with a subnormal first degree of freedom, whose beta
    // deviate iteration met both cases: it ends, with a failure reported
    // (the true deviate underflows).
    {
        Recorder rec;
        fitting_test::within_seconds(30, "g01fdc", [&] { (void)g01fdc(0.3, 1e-320, 1.0, rec.fail()); });
        EXPECT_NE(rec.record().code, ZE_NOERROR);
    }
}

TEST(HostileDistributions, BetaTailsWithTinyParameters) {
    // Both tails where a parameter is tiny: both tiny (1/B(a, b) near
    // a b / (a + b), the prefactor underflowing where the tail does not),
    // and a tiny one beside a larger one with the point on its side, where
    // the larger tail is near 1 and the smaller one was formed as 1 minus it.
    // Reference values from mpmath at 60 digits, each tail from the integral
    // from 0 of its own orientation with 1 - x formed exactly
    // (tests/data/stats_hostile_ref.py).
    struct Case {
        double x, a, b, p, q;
    };
    const std::vector<Case> cases = {
        {0x1p-20, 1e-310, 1e-300, 0.9999999999, 9.999999999e-11},
        {0x1p-52, 4.9406564584124654e-324, 1e-300, 1.0, 4.9406564584124654e-24},
        {0.5, 1e-310, 1e-300, 0.9999999999, 9.999999999e-11},
        {1e-11, 1e-310, 1e-300, 0.9999999999, 9.999999999e-11},
        {0.25, 1e-20, 3e-20, 0.75, 0.25},
        {1.0 - 0x1p-52, 1000.0, 1e-12, 2.8559182528160042e-11, 0.99999999997144082},
        {1.0 - 0x1p-53, 1000.0, 1e-12, 2.925232970869984e-11, 0.99999999997074767},
        {0x1p-52, 1e-12, 1000.0, 0.99999999997144082, 2.8559182528160042e-11},
        {1.1351425959808654e-240, 4.5933061256094604e-43, 0.12315864956089417, 1.0, 2.5742132700210925e-40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("x " + full(c.x) + " a " + full(c.a) + " b " + full(c.b));
        double p = -1.0, q = -1.0, pdf = -1.0;
        Recorder rec;
        fitting_test::within_seconds(10, "g01eec", [&] { g01eec(c.x, c.a, c.b, 0.0, &p, &q, &pdf, rec.fail()); });
        expect_success(rec, "g01eec");
        EXPECT_TRUE(near_rel(p, c.p, 1e-13)) << p;
        EXPECT_TRUE(near_rel(q, c.q, 1e-13)) << q;
        EXPECT_TRUE(pdf > 0.0 && std::isfinite(pdf)) << pdf;
    }
}

TEST(HostileDistributions, BetaDeviateNextToOne) {
    // The beta deviate within 2^-20 of p = 1, where p - P(x) kept few digits
    // of the upper tail (mpmath: the x whose upper tail is 1 - p, by
    // bisection on that tail; with a = 1 the closed form 1 - (1 - p)^(1/b)).
    struct BetaCase {
        double p, a, b, x;
    };
    const std::vector<BetaCase> beta_cases = {
        {1.0 - 0x1p-53, 100.0, 100.0, 0.76770486074994236},
        {1.0 - 0x1p-53, 0.5, 50.0, 0.49886524212293975},
        {1.0 - 0x1p-53, 30.0, 50.0, 0.79766466930810841},
        {0.999999999999, 0.5, 50.0, 0.40003335952595183},
        {1.0 - 0x1p-53, 1.0, 1000.0, -std::expm1(std::log(0x1p-53) / 1000.0)},
        {0.999999999999, 1.0, 1e5, -std::expm1(std::log(1.0 - 0.999999999999) / 1e5)},
    };
    for (const BetaCase &c : beta_cases) {
        SCOPED_TRACE("p " + full(c.p) + " a " + full(c.a) + " b " + full(c.b));
        Recorder rec;
        const double x = g01fec(c.p, c.a, c.b, 0.0, rec.fail());
        EXPECT_EQ(rec.record().code == ZE_NOERROR || rec.record().code == ZE_RES_NOT_ACC, true) << rec.record().code;
        EXPECT_TRUE(near_rel(x, c.x, 1e-11)) << x;
    }
}

TEST(HostileDistributions, SnedecorFNextToTheEndsOfTheProbabilities) {
    // The F deviate: where x > 1/2 the complementary problem has the upper
    // tail p, which 1 - p lost for a small p; near p = 1 the beta deviate of
    // p itself (mpmath: bisection in log f on the smaller tail).
    struct FCase {
        double p, df1, df2, f;
    };
    const std::vector<FCase> fcases = {
        {1e-300, 1e5, 1.0, 0.00072287732459573051},
        {1e-300, 1.0, 1e-300, 1.3810978455418157e-300},
        {1.0 - 0x1p-53, 1.0, 100.0, 99.547124656901713},
    };
    for (const FCase &c : fcases) {
        SCOPED_TRACE("p " + full(c.p) + " df " + full(c.df1) + " " + full(c.df2));
        Recorder rec;
        const double f = g01fdc(c.p, c.df1, c.df2, rec.fail());
        expect_success(rec, "g01fdc");
        EXPECT_TRUE(near_rel(f, c.f, 2e-5)) << f;
    }
    // A p below the smallest normal number on the complementary side cannot
    // be resolved by the beta probabilities: refused, no longer 0 as a
    // success.
    {
        Recorder rec;
        EXPECT_EQ(g01fdc(4.9406564584124654e-324, 99999.0, 2.0, rec.fail()), 0.0);
        expect_code(rec, "g01fdc", ZE_PROBAB_CLOSE_TO_TAIL);
    }
}

TEST(HostileDistributions, SnedecorFWithManyOrInfiniteDegreesOfFreedom) {
    // Beyond 1e5 degrees of freedom the deviate comes from a limit. The
    // chi-squared limit with many degrees of freedom on the other side
    // (1e5 beside 1.5e5 was 0.8 % off at p = 1e-10), the normal one far in
    // a tail (1.7 % at p = 1e-300), and infinite degrees of freedom (NaN as
    // a success). References from mpmath: the F deviate by bisection in
    // log f, and for df2 infinite the chi-squared deviate over df1.
    struct Case {
        double p, df1, df2, f, rel;
    };
    const std::vector<Case> cases = {
        {1e-10, 1e5, 1.5e5, 0.9638924740961104, 1e-5},
        {1e-10, 1.5e5, 1e5, 0.96398344483369893, 1e-5},
        {1e-300, 300.0, 2e5, 0.0037751050671069524, 1e-5},
        {1e-300, 2e5, 2e5, 0.84723716117396909, 1e-4},
        {0.3, 1e6, kInf, 0.99925790262388863, 1e-6},
        {0.3, kInf, 1e6, 1.0 / 1.0007411307041118, 1e-6},
        {0.3, kInf, kInf, 1.0, 0.0},
        {0.3, DBL_MAX, DBL_MAX, 1.0, 0.0},
        // The chi-squared deviate of the other side failed to converge here
        // (ZE_GAM_NOT_CONV, ZE_SOL_NOT_CONV with a NaN), which sent these
        // to the beta route; it converges now, and the chi-squared limit
        // holds its 4e-4 (the shift it ignores is 7e-5 and 6e-5).
        {3.722338565061895e-10, 34.38977117153183, 2e5, 0.13551346779481001, 4e-4},
        {1e-15, 60.0, 2e5, 0.14618887982505086, 4e-4},
        // 1 - p is 1: the beta route takes these degrees of freedom.
        {1e-17, 2e5, 10.0, 0.096433247759015798, 2e-5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("p " + full(c.p) + " df " + full(c.df1) + " " + full(c.df2));
        Recorder rec;
        const double f = g01fdc(c.p, c.df1, c.df2, rec.fail());
        expect_success(rec, "g01fdc");
        EXPECT_TRUE(near_rel(f, c.f, c.rel)) << f;
    }
}

TEST(DistributionSwitchPoints, BothSidesOfEverySwitch) {
    // The chi-squared probability: the exact sum up to n = 119 (mpmath:
    // Q(119/2, 119/2) = 0.482758726082452), Wilson and Hilferty's cube from 120,
    // whose value the formula fixes (the exact one, 0.482830727370613,
    // differs in the sixth digit).
    {
        const double v119 = g01bcc(119.0, 119, nullptr);
        EXPECT_TRUE(near_rel(v119, 0.48275872608245202, 1e-12)) << v119;
        const double r = 120.0, e = 4.5 * r;
        const double z = (std::pow(120.0 / r, 0.3333333333333333) + 1.0 / e - 1.0) * std::sqrt(e);
        const double wh = 0.5 * std::erfc(z / std::sqrt(2.0));
        const double v120 = g01bcc(120.0, 120, nullptr);
        EXPECT_TRUE(near_rel(v120, wh, 1e-13)) << v120 << " " << wh;
        EXPECT_GT(std::fabs(v120 - 0.48283072737061278), 5e-6);
    }
    // Student's t: the beta route below df = 20, Hill's approximation from
    // 20 (their values at t = 2.5 differ by far more than either's error;
    // mpmath: upper tail 0.0106170125860116 at df = 19.999).
    {
        const double below = g01ebc(Zor_TailUpper, 2.5, 19.999, nullptr);
        EXPECT_TRUE(near_rel(below, 0.010617012586011565, 2e-5)) << below;
        const double df = 20.0, t = 2.5, a = df - 0.5, b = 48.0 * a * a;
        const double y = a * std::log1p(t * t / df);
        double z = ((((-0.4 * y - 3.3) * y - 24.0) * y - 85.5) / (0.8 * y * y + b + 100.0) + y + 3.0) / b + 1.0;
        z = z * std::sqrt(y);
        const double hill = 0.5 * std::erfc(z / std::sqrt(2.0));
        EXPECT_TRUE(near_rel(g01ebc(Zor_TailUpper, 2.5, 20.0, nullptr), hill, 1e-13));
    }
    // Snedecor's F: the beta route up to 1e5 degrees of freedom, the limits
    // beyond it (just above 1e5 on one side: df1 f as chi-squared).
    {
        const double above = std::nextafter(1e5, 2e5);
        EXPECT_EQ(g01edc(Zor_TailLower, 1.5, 3.0, above, nullptr), g01ecc(Zor_TailLower, 4.5, 3.0, nullptr));
        EXPECT_NE(g01edc(Zor_TailLower, 1.5, 3.0, 1e5, nullptr), g01ecc(Zor_TailLower, 4.5, 3.0, nullptr));
        EXPECT_EQ(g01edc(Zor_TailUpper, 2.0, above, 3.0, nullptr), g01ecc(Zor_TailLower, 1.5, 3.0, nullptr));
        EXPECT_NE(g01edc(Zor_TailUpper, 2.0, 1e5, 3.0, nullptr), g01ecc(Zor_TailLower, 1.5, 3.0, nullptr));
    }
    // Both beyond 1e5: Paulson's normal approximation, whose value the
    // formula fixes; one at 1e5 exactly beside one just above: not the
    // chi-squared limit of the other side, which ignores the df of the
    // same size (0.98678 for 0.94217), but the beta route standing in for
    // it (mpmath, tests/data/g01_tails_sweep_ref.py).
    {
        const double above = std::nextafter(1e5, 2e5), f = 1.01;
        const double a = 2.0 / (9.0 * above), b = a, c = std::pow(f, 0.3333333333333333);
        const double z = ((1.0 - b) * c - 1.0 + a) / std::sqrt(b * c * c + a);
        EXPECT_TRUE(near_rel(g01edc(Zor_TailLower, f, above, above, nullptr), 0.5 * std::erfc(-z / std::sqrt(2.0)),
                             1e-14));
        EXPECT_NE(g01edc(Zor_TailLower, f, above, 1e5, nullptr), g01ecc(Zor_TailUpper, 1e5 / f, 1e5, nullptr));
        EXPECT_TRUE(near_rel(g01edc(Zor_TailLower, f, above, 1e5, nullptr), 0.9421728006728459, 1e-5));
    }
    // The F deviate: the beta route up to 1e5 degrees of freedom, the
    // chi-squared deviate of the other side over its degrees of freedom
    // beyond (the two within the limit's own error, 1/df2 or so, of each
    // other), both beyond 1e5 the normal approximation.
    {
        const double above = std::nextafter(1e5, 2e5);
        const double limit = g01fcc(0.9, 3.0, nullptr) / 3.0;
        EXPECT_EQ(g01fdc(0.9, 3.0, above, nullptr), limit);
        const double beta = g01fdc(0.9, 3.0, 1e5, nullptr);
        EXPECT_NE(beta, limit);
        EXPECT_TRUE(near_rel(beta, limit, 1e-3)) << beta << " " << limit;
        const double z = g01cec(0.9, nullptr);
        const double normal =
            (z * std::sqrt(2.0 * (above + above - 2.0) / (above * (above - 4.0))) + 1.0) * above / (above - 2.0);
        EXPECT_EQ(g01fdc(0.9, above, above, nullptr), normal);
    }
    // The beta probabilities: Stirling's remainders where both parameters
    // exceed 10, the log-gamma function at 10 (mpmath: I_0.45(10, 10) =
    // 0.328964087578392, the same to 16 digits just above 10).
    {
        double p10 = 0, q10 = 0, pdf = 0, p11 = 0, q11 = 0;
        g01eec(0.45, 10.0, 10.0, 0.0, &p10, &q10, &pdf, nullptr);
        const double above = std::nextafter(10.0, 11.0);
        g01eec(0.45, above, above, 0.0, &p11, &q11, &pdf, nullptr);
        EXPECT_TRUE(near_rel(p10, 0.32896408757839224, 1e-13)) << p10;
        EXPECT_TRUE(near_rel(p11, 0.32896408757839222, 1e-13)) << p11;
    }
    // The chi-squared deviate: the gamma deviate up to 1e5, Wilson and
    // Hilferty's cube beyond, whose value the formula fixes.
    {
        const double above = std::nextafter(1e5, 2e5);
        const double z = g01cec(0.9, nullptr), h = 2.0 / (9.0 * above), u = z * std::sqrt(h) + 1.0 - h;
        EXPECT_EQ(g01fcc(0.9, above, nullptr), above * u * u * u);
        EXPECT_EQ(g01fcc(0.9, 1e5, nullptr), g01ffc(0.9, 0.5 * 1e5, 2.0, 5e-6, nullptr));
    }
    // The t deviate: closed forms at df = 1 and 2, the beta route between,
    // Hill's approximation from 3 (mpmath: upper 0.05 deviates 6.31375151467504
    // at df = 1, 2.91998558035373 at 2, 2.35336343480182 at 3; the beta
    // route just above 2 and just below 3 lies within its tolerance of
    // those).
    {
        EXPECT_TRUE(near_rel(g01fbc(Zor_TailUpper, 0.05, 1.0, nullptr), 6.31375151467504, 1e-12));
        EXPECT_TRUE(near_rel(g01fbc(Zor_TailUpper, 0.05, 2.0, nullptr), 2.91998558035372, 1e-12));
        EXPECT_TRUE(near_rel(g01fbc(Zor_TailUpper, 0.05, std::nextafter(2.0, 3.0), nullptr), 2.91998558035372,
                             2e-5));
        EXPECT_TRUE(near_rel(g01fbc(Zor_TailUpper, 0.05, std::nextafter(3.0, 2.0), nullptr), 2.35336343480182,
                             2e-5));
        EXPECT_TRUE(near_rel(g01fbc(Zor_TailUpper, 0.05, 3.0, nullptr), 2.35336343480182, 5e-5));
    }
}

// An infinite rss or df (alone, or both: their ratio is then NaN) leaves no
// residual mean square to scale the covariance by; before, +Inf / +Inf gave
// standard errors 0 with success and +Inf / finite infinite ones. Refused
// as NaN is, with b, se and cov untouched. Finite values at both ends of
// the range (the fit's own rss and df times powers of two) still succeed,
// with the same estimates and standard errors that scale as sqrt(rss / df).
TEST(HostileConstrainedEstimates, InfiniteResidualSumOrDegreesOfFreedomIsRefused) {
    AnovaFit fit;
    ASSERT_EQ(fit.rank, 2);
    ASSERT_EQ(fit.svd, TRUE);
    const double c[3] = {0.0, 1.0, 1.0};  // the group effects sum to zero
    std::vector<double> b0 = fit.b, se0(3), cov0(6);
    {
        Recorder rec;
        g02dkc(3, 1, fit.p.data(), c, 1, b0.data(), fit.rss, fit.df, se0.data(), cov0.data(), rec.fail());
        expect_success(rec, "g02dkc");
        ASSERT_GT(se0[0], 0.0);
    }
    struct Case {
        const char *what;
        double rss, df;
        bool refused;
    };
    const double r = fit.rss, d = fit.df;
    const std::vector<Case> cases = {
        {"rss NaN", kNaN, d, true},
        {"df NaN", r, kNaN, true},
        {"rss +Inf", kInf, d, true},
        {"df +Inf", r, kInf, true},
        {"rss and df +Inf", kInf, kInf, true},
        {"rss -Inf", -kInf, d, true},
        {"df -Inf", r, -kInf, true},
        {"rss +Inf, df NaN", kInf, kNaN, true},
        {"rss and df huge", r * 0x1p1000, d * 0x1p1000, false},
        {"rss huge", r * 0x1p600, d, false},
        {"largest rss", DBL_MAX, d * 0x1p900, false},
        {"rss and df subnormal", r * 0x1p-1040, d * 0x1p-1040, false},
        {"df subnormal, rss tiny", r * 0x1p-1000, d * 0x1p-1060, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<double> b = fit.b, se(3, -7.0), cov(6, -7.0);
        Recorder rec;
        g02dkc(3, 1, fit.p.data(), c, 1, b.data(), k.rss, k.df, se.data(), cov.data(), rec.fail());
        if (k.refused) {
            expect_code(rec, "g02dkc", ZE_REAL_ARG_LE);
            EXPECT_EQ(b, fit.b);
            EXPECT_EQ(se, std::vector<double>(3, -7.0));
            EXPECT_EQ(cov, std::vector<double>(6, -7.0));
        } else {
            expect_success(rec, "g02dkc");
            EXPECT_EQ(b, b0);
            for (int j = 0; j < 3; ++j) {
                EXPECT_TRUE(std::isfinite(se[j]) && se[j] > 0.0) << j << ' ' << se[j];
                const double scale = std::sqrt((k.rss / k.df) / (r / d));
                EXPECT_NEAR(se[j] / se0[j], scale, 1e-14 * scale) << j;
            }
        }
    }
    // The name in the text is the argument refused, rss before df.
    for (const auto &[rss, df, name] : {std::tuple{kInf, kInf, "rss"}, std::tuple{r, kInf, "df"}}) {
        Recorder rec;
        std::vector<double> b = fit.b, se(3), cov(6);
        g02dkc(3, 1, fit.p.data(), c, 1, b.data(), rss, df, se.data(), cov.data(), rec.fail());
        expect_code(rec, "g02dkc", ZE_REAL_ARG_LE);
        EXPECT_EQ(std::string(rec.record().message),
                  std::string("ZE_REAL_ARG_LE:\n  On entry, ") + name + " must not be less than or equal to 0.0: " +
                      name + " = inf.");
    }
}

// A NaN point of Student's t is refused on both routes (df below 20 by the
// beta probabilities, from 20 by the normal approximation), for every tail,
// with 0.0 returned; before, each returned NaN with success. A NaN df is
// reported first. The infinite points beside it keep their limits.
TEST(HostileDistributions, StudentTRefusesANaNPoint) {
    const char *text = "ZE_REAL_ARG_LT:\n  On entry, t must not be less than -Inf: t = nan.";
    const char *text_neg = "ZE_REAL_ARG_LT:\n  On entry, t must not be less than -Inf: t = -nan.";
    std::vector<ArgumentCase> cases;
    for (const Zor_Tail tail : {Zor_TailLower, Zor_TailUpper, Zor_TailTwoSided, Zor_TailCentral}) {
        for (const double df : {1.0, 5.0, 19.5, 20.0, 1e6, kInf}) {
            cases.push_back({"NaN t", [tail, df](ZorError *f) { return g01ebc(tail, kNaN, df, f); }, "g01ebc",
                             ZE_REAL_ARG_LT, text});
            cases.push_back({"-NaN t", [tail, df](ZorError *f) { return g01ebc(tail, -kNaN, df, f); }, "g01ebc",
                             ZE_REAL_ARG_LT, text_neg});
        }
    }
    cases.push_back({"NaN t and df", [](ZorError *f) { return g01ebc(Zor_TailLower, kNaN, kNaN, f); }, "g01ebc",
                     ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, df must not be less than 1.0: df = nan."});
    cases.push_back({"NaN t, bad tail", [](ZorError *f) { return g01ebc(static_cast<Zor_Tail>(9), kNaN, 5.0, f); },
                     "g01ebc", ZE_BAD_PARAM, nullptr});
    for (const ArgumentCase &c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec;
        EXPECT_EQ(c.call(rec.fail()), 0.0);
        expect_code(rec, c.routine, c.code);
        if (c.text != nullptr) {
            EXPECT_EQ(std::string(rec.record().message), c.text);
        }
    }
    // Infinite points: P(T <= -Inf) = 0, P(T <= +Inf) = 1 on both routes.
    for (const double df : {1.0, 5.0, 20.0, 1e6, kInf}) {
        SCOPED_TRACE(df);
        for (const double t : {-kInf, kInf}) {
            const double lower = t > 0 ? 1.0 : 0.0;
            Recorder rec;
            EXPECT_EQ(g01ebc(Zor_TailLower, t, df, rec.fail()), lower);
            expect_success(rec, "g01ebc");
            EXPECT_EQ(g01ebc(Zor_TailUpper, t, df, nullptr), 1.0 - lower);
            EXPECT_EQ(g01ebc(Zor_TailTwoSided, t, df, nullptr), 0.0);
            EXPECT_EQ(g01ebc(Zor_TailCentral, t, df, nullptr), 1.0);
        }
    }
}

TEST(HostileDistributions, StudentTDeviateOfSmallCallerTails) {
    // An upper, two-sided or central tail below 2^-20 is taken as the
    // caller gave it; P = 1 - p (or 1 - p/2, (1 + p)/2) rounded it to a
    // multiple of 2^-53 (two-sided 1e-15 on 5 df was 2.1 % off, upper 1e-16
    // on 1.5 df 6.7 %). References: mpmath (tests/data/stats_hostile_ref.py,
    // "t deviate <tail> p=.. df=.."), for df = 1 and 2 the closed forms of
    // the exact tail q: 1/tan(pi q) and sqrt(1/(2 q (1 - q)) - 2).
    // Tolerances: the header's 1e-13 (df 1, 2), 2e-5 (1 < df < 3), 5e-5.
    const double pi = 3.141592653589793;
    struct Case {
        Zor_Tail tail;
        double p, df, t, rel;
    };
    const std::vector<Case> cases = {
        {Zor_TailTwoSided, 1e-15, 5.0, 1801.60876321435, 5e-5},
        {Zor_TailUpper, 1e-16, 7.0, 387.85456281514169, 5e-5},
        {Zor_TailUpper, 1e-16, 1.5, 24226631011.34615, 2e-5},
        {Zor_TailUpper, 1e-15, 2.5, 876543.78822689001, 2e-5},
        {Zor_TailCentral, 1.0 - 1e-15, 30.0, 15.319947332312712, 5e-5},
        {Zor_TailTwoSided, 1e-15, 1000.0, 8.159999694797789, 5e-5},
        {Zor_TailUpper, 1e-13, 10.0, 51.07937651753813, 5e-5},
        {Zor_TailUpper, 1e-15, 1.0, 1.0 / std::tan(pi * 1e-15), 1e-13},
        {Zor_TailTwoSided, 1e-12, 2.0, std::sqrt(1.0 / (1e-12 * (1.0 - 5e-13)) - 2.0), 1e-13},
        {Zor_TailCentral, 1.0 - 0x1p-40, 1.0, 1.0 / std::tan(pi * 0x1p-41), 1e-13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tail) + " p " + full(c.p) + " df " + full(c.df));
        Recorder rec;
        const double t = g01fbc(c.tail, c.p, c.df, rec.fail());
        expect_success(rec, "g01fbc");
        EXPECT_TRUE(near_rel(t, c.t, c.rel)) << t << " want " << c.t;
        // The lower tail of the same point is its negative: the lower
        // tail's small p was always taken as given.
        if (c.tail == Zor_TailUpper) {
            EXPECT_EQ(g01fbc(Zor_TailLower, c.p, c.df, nullptr), -t);
        }
    }
}

TEST(HostileDistributions, GammaAndChiSquaredDeviatesNextToOne) {
    // Within 2^-20 of p = 1 the passes match the upper ratio to 1 - p
    // (exact there): p - P(a, x) kept few of its digits (g01fcc(1 - 2^-52, 1)
    // was 67.0521 for 67.3965). References: mpmath, the g with Q(a, g) = 1 - p
    // (tests/data/stats_hostile_ref.py, "g01ffc upper q=1-p a=.."), and the
    // exponential's -ln(1 - p) for a = 1. Tolerances: g01ffc with tol = 0
    // 1e-11 (the header's 3.9e-12 over its table), g01fcc its 1e-5.
    struct GammaCase {
        double p, a, g;
    };
    const std::vector<GammaCase> gamma_cases = {
        {1.0 - 0x1p-52, 0.5, 33.698241912225055},  {1.0 - 1e-15, 2.5, 39.818831701263428},
        {1.0 - 1e-15, 10.0, 58.526543160451626},   {1.0 - 1e-12, 2.5, 32.619341261291767},
        {1.0 - 1e-12, 1.25, 28.575952127488192},   {1.0 - 1e-14, 200.0, 328.08739372425387},
        {1.0 - 0x1p-53, 1.0, 53.0 * 0.69314718055994531}, {1.0 - 0x1p-30, 1.0, 30.0 * 0.69314718055994531},
    };
    for (const GammaCase &c : gamma_cases) {
        SCOPED_TRACE("p " + full(c.p) + " a " + full(c.a));
        Recorder rec;
        const double g = g01ffc(c.p, c.a, 2.0, 0.0, rec.fail());
        expect_success(rec, "g01ffc");
        EXPECT_TRUE(near_rel(g, 2.0 * c.g, 1e-11)) << g << " want " << 2.0 * c.g;
        // The chi-squared deviate on 2a degrees of freedom is the same point.
        Recorder chi;
        const double x = g01fcc(c.p, 2.0 * c.a, chi.fail());
        expect_success(chi, "g01fcc");
        EXPECT_TRUE(near_rel(x, 2.0 * c.g, 1e-5)) << x;
    }
    // The F deviate with df1 beyond 1e5 is df2 over the chi-squared deviate
    // of the upper tail p, taken as p itself below 2^-20 (1 - p had rounded
    // 1e-15 by 11 %, 9e-4 in f). mpmath: "g01fdc p=1e-15 df 3e6 5", the limit
    // itself (the shift it ignores is 1.3e-5 here); tolerance g01fcc's 1e-5.
    Recorder f;
    const double fv = g01fdc(1e-15, 3e6, 5.0, f.fail());
    expect_success(f, "g01fdc");
    EXPECT_TRUE(near_rel(fv, 0.062785672284071487, 1e-5)) << fv;
}

TEST(HostileDistributions, GammaAndChiSquaredDeviatesFarInTheLowerTail) {
    // A start off by orders of magnitude threw the Taylor series of the
    // refinement past the deviate and below 0: ZE_ALG_NOT_CONV with a NaN
    // for ordinary lower tails (a = 100 from p = 1e-24 to 1e-137). Where
    // the tail is off by more than a factor 4 a Newton step on its logarithm
    // takes the series' place. Below the smallest normal number, where the
    // lower ratio underflows, the step rests on an estimate of it.
    // References: mpmath (tests/data/stats_hostile_ref.py, "g01ffc lower
    // p=.. a=.."); tolerances as above.
    struct Case {
        double p, a, g;
    };
    const std::vector<Case> cases = {
        {1e-100, 1000.0, 468.67885153942671}, {1e-30, 100.0, 24.185254006620499},
        {1e-50, 300.0, 109.52755963949524},   {1e-100, 100.0, 3.9507988085400644},
        {1e-137, 100.0, 1.6473388135328096},  {1e-300, 1000.0, 233.92836429052843},
        {1e-50, 12.0, 0.00036033527946077106}, {1e-100, 1e6, 978876.80232331578},
        {3.999955468730732e-320, 30.0, 2.7176311240833721e-10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("p " + full(c.p) + " a " + full(c.a));
        Recorder rec;
        const double g = g01ffc(c.p, c.a, 1.0, 0.0, rec.fail());
        expect_success(rec, "g01ffc");
        EXPECT_TRUE(near_rel(g, c.g, 1e-11)) << g << " want " << c.g;
        if (2.0 * c.a > 1e5) continue;  // Wilson and Hilferty beyond 1e5 degrees of freedom
        Recorder chi;
        const double x = g01fcc(c.p, 2.0 * c.a, chi.fail());
        expect_success(chi, "g01fcc");
        EXPECT_TRUE(near_rel(x, 2.0 * c.g, 1e-5)) << x;
    }
    // With the header's tolerance 5e-6 the estimate below the smallest
    // normal number serves a = 150 too (chi-squared on 300 degrees).
    Recorder rec;
    const double x = g01fcc(3.999955468730732e-320, 300.0, rec.fail());
    expect_success(rec, "g01fcc");
    EXPECT_TRUE(near_rel(x, 2.0 * 0.42034117317987974, 1e-5)) << x;
}

TEST(HostileDistributions, DeviatesWithTinyEqualParameters) {
    // The beta deviate asked g01eec for its probabilities to the tolerance
    // 5e-6, and the Newton correction divides their error by the density,
    // which falls with the parameters: the median of F with equal degrees
    // of freedom, exactly 1, came out 0.996753 at 1e-3 (2.8e-2 off at 1e-4).
    // Below a parameter of 1/4 the probabilities are asked for that much
    // more closely. Closed forms: the median of F(d, d) is 1 and that of
    // beta(a, a) is 1/2; tolerances the header's 1e-5 and g01fec's tol.
    for (double d : {0.4, 0.1, 1e-2, 1e-3, 1e-4}) {
        SCOPED_TRACE("df " + full(d));
        Recorder rec;
        const double f = g01fdc(0.5, d, d, rec.fail());
        expect_success(rec, "g01fdc");
        EXPECT_TRUE(near_rel(f, 1.0, 1e-5)) << f;
        Recorder beta;
        const double x = g01fec(0.5, 0.5 * d, 0.5 * d, 5e-6, beta.fail());
        expect_success(beta, "g01fec");
        EXPECT_TRUE(near_rel(x, 0.5, 5e-6)) << x;
    }
}
