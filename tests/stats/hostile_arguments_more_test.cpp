// More hostile arguments to the statistics routines: an infinite residual
// sum of squares or count of degrees of freedom handed to the constrained
// estimates, and a NaN point of Student's t probability. Each is refused
// with the code a NaN in the same place gets (nothing written), while the
// legitimate values beside them (finite huge and subnormal ones, infinite
// points of the t distribution) keep succeeding.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "zorvane/g01.h"
#include "zorvane/g02.h"

using zor::test::ArgumentCase;
using zor::test::expect_code;
using zor::test::expect_success;
using zor::test::kInf;
using zor::test::kNaN;
using zor::test::Recorder;

namespace {

// A rank-deficient one-way analysis-of-variance fit (a mean and two group
// effects, groups {1.0, 3.1, 3.3} and {1.4, 2.7}) by g02dac, for g02dkc.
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

}  // namespace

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
