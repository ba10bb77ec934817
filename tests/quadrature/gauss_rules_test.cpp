// Stored Gaussian rules (d01baz, d01bay, d01bax, d01baw, d01bbc, d01bac):
// exactness on polynomials against their weights, the mapped forms, the
// small cases with known values, and the codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/d01.h"

namespace {

const Integer kSizes[16] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 32, 48, 64};
const double kSqrtPi = 1.7724538509055160273;

struct Rule {
    std::vector<double> w, x;
    Integer code = -1;
    std::string message;
};

Rule rule(Integer quadrule, double a, double b, Integer itype, Integer npts) {
    Rule r;
    r.w.assign(static_cast<std::size_t>(std::max<Integer>(npts, 0)) + 1, -7.0);
    r.x.assign(r.w.size(), -7.0);
    zor::test::Recorder rec;
    d01bbc(quadrule, a, b, itype, npts, r.w.data(), r.x.data(), rec.fail());
    r.code = rec.record().code;
    r.message = rec.record().message;
    return r;
}

double lgamma_exp(double v) { return std::exp(std::lgamma(v)); }

}  // namespace

TEST(GaussRules, ExactForPolynomialsAgainstTheirWeights) {
    for (Integer m : kSizes) {
        SCOPED_TRACE(m);
        // Legendre on [-1, 3]: x^d integrates to (3^{d+1} - (-1)^{d+1})/(d+1).
        Rule leg = rule(0, -1.0, 3.0, 0, m);
        ASSERT_EQ(leg.code, ZE_NOERROR);
        EXPECT_EQ(leg.w[m], -7.0);  // nothing past npts
        for (int d = 0; d <= 2 * m - 1; ++d) {
            double s = 0.0;
            for (Integer i = 0; i < m; ++i) s += leg.w[i] * std::pow(leg.x[i] / 3.0, d);
            const double exact = (std::pow(3.0, d + 1) - std::pow(-1.0, d + 1)) / (d + 1) / std::pow(3.0, d);
            EXPECT_NEAR(s, exact, 2e-14 * std::fabs(exact) + 1e-14) << "degree " << d;
        }
        // Abscissae decreasing inside (a, b).
        for (Integer i = 0; i + 1 < m; ++i) EXPECT_GT(leg.x[i], leg.x[i + 1]);
        // Laguerre (normal weights for exp(-x)): int x^d e^-x = d!.
        Rule lag = rule(2, 0.0, 1.0, 0, m);
        ASSERT_EQ(lag.code, ZE_NOERROR);
        for (int d = 0; d <= std::min(2 * m - 1, 40); ++d) {
            double s = 0.0;
            for (Integer i = 0; i < m; ++i) s += lag.w[i] * std::pow(lag.x[i], d);
            const double exact = lgamma_exp(d + 1.0);
            EXPECT_NEAR(s, exact, 1e-12 * exact) << "degree " << d;
        }
        // Hermite (normal weights for exp(-x^2)): int x^{2k} e^{-x^2} = Gamma(k + 1/2).
        Rule her = rule(3, 0.0, 1.0, 0, m);
        ASSERT_EQ(her.code, ZE_NOERROR);
        for (int d = 0; d <= std::min(2 * m - 1, 40); ++d) {
            double s = 0.0;
            for (Integer i = 0; i < m; ++i) s += her.w[i] * std::pow(her.x[i], d);
            const double exact = d % 2 ? 0.0 : lgamma_exp(d / 2.0 + 0.5);
            // Odd moments cancel between terms of the size of the even ones.
            const double scale = lgamma_exp(d / 2.0 + 1.0);
            EXPECT_NEAR(s, exact, 1e-12 * scale) << "degree " << d;
        }
    }
}

TEST(GaussRules, AdjustedWeightsApplyToThePlainIntegrand) {
    ZorError fail{};
    // Laguerre on [2, inf) with scale 3: int_2^inf e^{-3x} dx = e^{-6}/3.
    EXPECT_NEAR(d01bac(2, [](double x) { return std::exp(-3.0 * x); }, 2.0, 3.0, 32, &fail),
                std::exp(-6.0) / 3.0, 1e-14 * std::exp(-6.0));
    EXPECT_EQ(fail.code, ZE_NOERROR);
    // Laguerre towards -inf (b < 0): int_-inf^1 e^{2x} dx = e^2 / 2.
    EXPECT_NEAR(d01bac(2, [](double x) { return std::exp(2.0 * x); }, 1.0, -2.0, 16, &fail),
                std::exp(2.0) / 2.0, 1e-13);
    // Hermite: int e^{-2 (x - 1)^2} dx = sqrt(pi / 2).
    EXPECT_NEAR(d01bac(3, [](double x) { return std::exp(-2.0 * (x - 1.0) * (x - 1.0)); }, 1.0, 2.0,
                       20, &fail),
                std::sqrt(std::numbers::pi / 2.0), 1e-14);
    // Rational on [1, inf): int 1/y^2 = 1, and 1/y^4 = 1/3; towards -inf.
    EXPECT_NEAR(d01bac(1, [](double y) { return 1.0 / (y * y); }, 1.0, 0.0, 1, &fail), 1.0, 1e-15);
    EXPECT_NEAR(d01bac(1, [](double y) { return 1.0 / (y * y * y * y); }, 1.0, 0.0, 12, &fail),
                1.0 / 3.0, 1e-14);
    EXPECT_NEAR(d01bac(1, [](double y) { return 1.0 / ((y - 1.0) * (y - 1.0)); }, -1.0, -1.0, 8, &fail),
                0.5, 1e-15);
    // Legendre with b < a negates.
    EXPECT_NEAR(d01bac(0, [](double x) { return x * x; }, 3.0, 0.0, 4, &fail), -9.0, 1e-14);
}

TEST(GaussRules, SmallCases) {
    Rule r = rule(0, 0.0, 1.0, 0, 2);
    EXPECT_NEAR(r.x[0], 0.5 + 0.5 / std::sqrt(3.0), 1e-16);
    EXPECT_NEAR(r.x[1], 0.5 - 0.5 / std::sqrt(3.0), 1e-16);
    EXPECT_EQ(r.w[0], 0.5);
    EXPECT_EQ(r.w[1], 0.5);
    r = rule(1, 1.0, 0.0, 0, 1);
    EXPECT_EQ(r.x[0], 2.0);
    EXPECT_EQ(r.w[0], 4.0);
    for (Integer itype : {0, 1}) {
        r = rule(2, 0.0, 1.0, itype, 1);
        EXPECT_EQ(r.x[0], 1.0);
        EXPECT_NEAR(r.w[0], itype == 1 ? std::numbers::e : 1.0, 1e-15);
        r = rule(3, 0.0, 1.0, itype, 1);
        EXPECT_EQ(r.x[0], 0.0);
        EXPECT_NEAR(r.w[0], kSqrtPi, 1e-15);
    }
    // Legendre with a = b: zero weights, all abscissae at a.
    r = rule(0, 2.0, 2.0, 0, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.w[i], 0.0);
        EXPECT_EQ(r.x[i], 2.0);
    }
}

TEST(GaussRules, SizeNotStored) {
    Rule r = rule(0, -1.0, 1.0, 0, 7);
    EXPECT_EQ(r.code, ZE_QUAD_GAUSS_NPTS_RULE);
    EXPECT_EQ(r.message,
              "ZE_QUAD_GAUSS_NPTS_RULE:\n  The 6-point rule has been used.\n"
              "  A rule of 7 points is not among the stored rules.");
    Rule six = rule(0, -1.0, 1.0, 0, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.x[i], six.x[i]);
        EXPECT_EQ(r.w[i], six.w[i]);
    }
    EXPECT_EQ(r.x[6], 0.0);
    EXPECT_EQ(r.w[6], 0.0);
    // Rational: entries past the size used map to 2a + b with weight 0.
    r = rule(1, 2.0, 1.0, 0, 9);
    EXPECT_EQ(r.code, ZE_QUAD_GAUSS_NPTS_RULE);
    EXPECT_EQ(r.x[8], 5.0);
    EXPECT_EQ(r.w[8], 0.0);
    // npts < 1: nothing computed; the text names 0.
    r = rule(2, 0.0, 1.0, 1, 0);
    EXPECT_EQ(r.code, ZE_QUAD_GAUSS_NPTS_RULE);
    EXPECT_NE(r.message.find("The 0-point rule"), std::string::npos);
    EXPECT_EQ(r.w[0], -7.0);
    // Above 64: the 64-point rule.
    r = rule(3, 0.0, 1.0, 1, 70);
    EXPECT_EQ(r.code, ZE_QUAD_GAUSS_NPTS_RULE);
    EXPECT_NE(r.message.find("The 64-point rule"), std::string::npos);
    EXPECT_EQ(r.x[64], 0.0);
}

TEST(GaussRules, ConstraintsAndBadRule) {
    const struct {
        Integer quadrule;
        double a, b;
        const char *text;
    } cases[] = {
        {1, 1.0, -1.0, "  The Gauss-Rational rule cannot be formed: a+b = 0.\n  Constraint: a+b != 0."},
        {2, 1.0, 0.0, "  The Gauss-Laguerre rule cannot be formed: b = 0.\n  Constraint: b != 0."},
        {3, 1.0, 0.0, "  The Gauss-Hermite rule cannot be formed: b = 0.\n  Constraint: b > 0."},
        {3, 1.0, -2.0, "  The Gauss-Hermite rule cannot be formed: b = -2.\n  Constraint: b > 0."},
        {3, 1.0, std::nan(""), "  The Gauss-Hermite rule cannot be formed: b = nan.\n  Constraint: b > 0."},
    };
    for (const auto &c : cases) {
        Rule r = rule(c.quadrule, c.a, c.b, 1, 5);
        EXPECT_EQ(r.code, ZE_QUAD_GAUSS_CONS);
        EXPECT_EQ(r.message, std::string("ZE_QUAD_GAUSS_CONS:\n") + c.text);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(r.w[i], 0.0);
            EXPECT_EQ(r.x[i], 0.0);
        }
        // d01bac returns 0.0 without calling f.
        ZorError fail{};
        EXPECT_EQ(d01bac(c.quadrule, [](double) -> double { std::abort(); }, c.a, c.b, 5, &fail), 0.0);
        EXPECT_EQ(fail.code, ZE_QUAD_GAUSS_CONS);
    }
    for (Integer q : {-1, 4}) {
        Rule r = rule(q, 0.0, 1.0, 1, 3);
        EXPECT_EQ(r.code, ZE_BAD_PARAM);
        EXPECT_EQ(r.message, "ZE_BAD_PARAM:\n  On entry parameter quadrule had an illegal value.");
        EXPECT_EQ(r.w[0], -7.0);
        zor::test::Recorder rec;
        EXPECT_EQ(d01bac(q, [](double) -> double { std::abort(); }, 0.0, 1.0, 3, rec.fail()), 0.0);
        EXPECT_EQ(rec.record().code, ZE_BAD_PARAM);
        EXPECT_EQ(rec.calls()[0].routine, "d01bac");
    }
}

TEST(GaussRules, NormalWeightsUnderflow) {
    // Laguerre with a large origin: exp(-b x) underflows for every node;
    // the weights become 0.0 and the code says so.
    Rule r = rule(2, 800.0, 1.0, 0, 4);
    EXPECT_EQ(r.code, ZE_QUAD_GAUSS_LAG_HER_WTS);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.w[i], 0.0);
    // With the origin at 705 the three smallest weights of the 6-point
    // rule underflow; the others are the unshifted weights times e^-705.
    // A size not stored (npts 7 uses 6 points) gives way to the underflow
    // code.
    Rule base = rule(2, 0.0, 1.0, 0, 6);
    r = rule(2, 705.0, 1.0, 0, 7);
    EXPECT_EQ(r.code, ZE_QUAD_GAUSS_LAG_HER_WTS);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(r.w[i], 0.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(r.w[i], 0.0);
        const double w = base.w[i] * std::exp(-705.0);
        EXPECT_NEAR(r.w[i], w, 1e-12 * w);
        EXPECT_EQ(r.x[i], base.x[i] + 705.0);
    }
    EXPECT_EQ(r.w[6], 0.0);
}

// Normal Gauss-Hermite weights belong to exp(-b (x - a)^2): they do not
// depend on where the rule is centred, and for every size they sum to
// the integral of the weight function, sqrt(pi/b). Formed from the shifted
// and rounded abscissae they drifted by 7e-7 at a = 1e10.
TEST(GaussRules, HermiteNormalWeightsDoNotDependOnTheCentre) {
    for (double b : {4.0, 1.0, 0.3}) {
        for (Integer npts : {1, 4, 5, 20, 64}) {
            SCOPED_TRACE("b " + std::to_string(b) + ", npts " + std::to_string(npts));
            const Rule at0 = rule(3, 0.0, b, 0, npts);
            ASSERT_EQ(at0.code, ZE_NOERROR);
            double sum = 0.0;
            for (Integer i = 0; i < npts; ++i) sum += at0.w[i];
            const double exact = std::sqrt(std::numbers::pi / b);
            EXPECT_NEAR(sum, exact, 8e-16 * npts * exact);
            for (double a : {1e8, -1e10, 1e10, 1e12, 3.5}) {
                SCOPED_TRACE("a " + std::to_string(a));
                const Rule r = rule(3, a, b, 0, npts);
                ASSERT_EQ(r.code, ZE_NOERROR);
                for (Integer i = 0; i < npts; ++i) EXPECT_EQ(r.w[i], at0.w[i]) << "entry " << i;
            }
        }
    }
}

TEST(GaussRules, D01bacSizesAndCalls) {
    static int calls;
    calls = 0;
    auto counting = [](double x) {
        ++calls;
        return x * x;
    };
    zor::test::Recorder rec;
    EXPECT_NEAR(d01bac(0, counting, 0.0, 3.0, 100, rec.fail()), 9.0, 1e-14);
    EXPECT_EQ(calls, 64);
    EXPECT_EQ(rec.record().code, ZE_QUAD_GAUSS_NPTS_RULE);
    EXPECT_NE(std::string(rec.record().message).find("The 64-point rule has been used.\n  A rule of 100 points"),
              std::string::npos);
    calls = 0;
    EXPECT_NEAR(d01bac(0, counting, 0.0, 3.0, 64, rec.fail()), 9.0, 1e-14);
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    calls = 0;
    EXPECT_EQ(d01bac(0, counting, 0.0, 3.0, 0, rec.fail()), 0.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rec.record().code, ZE_QUAD_GAUSS_NPTS_RULE);
    EXPECT_NE(std::string(rec.record().message).find("The 0-point rule has been used.\n  A rule of 0 points"),
              std::string::npos);
    // a = b: zero weights, f never called.
    calls = 0;
    EXPECT_EQ(d01bac(0, counting, 1.0, 1.0, 8, rec.fail()), 0.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
}

// A fixed rule has no code for a bad integrand: a non-finite value of f at a
// node is carried into the sum, never hidden in a finite-looking result.
TEST(GaussRules, D01bacCarriesNonFiniteIntegrandValuesIntoTheResult) {
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double (*f)(double);
        bool nan;
    };
    const Case cases[] = {
        {[](double) { return std::numeric_limits<double>::infinity(); }, false},
        {[](double x) { return x > 500.0 ? std::numeric_limits<double>::infinity() : 1.0; }, false},
        {[](double x) { return x > 500.0 ? std::numeric_limits<double>::quiet_NaN() : 1.0; }, true},
        {[](double x) { return x > 500.0 ? kInf : -kInf; }, true},
        {[](double) { return 1e308; }, false},  // finite values, overflowing sum
    };
    for (const Case &c : cases) {
        zor::test::Recorder rec;
        const double r = d01bac(0, c.f, 0.0, 1000.0, 16, rec.fail());
        EXPECT_FALSE(std::isfinite(r));
        EXPECT_EQ(std::isnan(r), c.nan);
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    }
}

// Laguerre parameters b near 0 and NaN beside a representable one: a rule
// whose abscissae or weights overflow is refused as b = 0 is (all zeros,
// f never called), where it used to give NaN with success.
TEST(GaussRules, LaguerreRuleOutOfRangeIsRefused) {
    const struct {
        double b;
        Integer npts;
        Integer code;
    } cases[] = {
        {4.9e-324, 16, ZE_QUAD_GAUSS_CONS}, {1e-308, 64, ZE_QUAD_GAUSS_CONS},
        {-4.9e-324, 4, ZE_QUAD_GAUSS_CONS}, {std::nan(""), 8, ZE_QUAD_GAUSS_CONS},
        {1e-300, 16, ZE_NOERROR},           {0.0, 8, ZE_QUAD_GAUSS_CONS},
    };
    for (const auto &c : cases) {
        for (Integer itype : {0, 1}) {
            const Rule r = rule(2, 1.0, c.b, itype, c.npts);
            EXPECT_EQ(r.code, c.code) << c.b << " " << c.npts;
            for (std::size_t i = 0; i < static_cast<std::size_t>(c.npts); ++i) {
                if (c.code == ZE_QUAD_GAUSS_CONS) {
                    EXPECT_EQ(r.w[i], 0.0);
                    EXPECT_EQ(r.x[i], 0.0);
                } else {
                    EXPECT_TRUE(std::isfinite(r.w[i]) && std::isfinite(r.x[i]));
                }
            }
        }
        static int calls;
        calls = 0;
        ZorError fail{};
        const double v = d01bac(2, [](double) { ++calls; return 1.0; }, 1.0, c.b, c.npts, &fail);
        EXPECT_EQ(fail.code, c.code) << c.b;
        if (c.code != ZE_NOERROR) {
            EXPECT_EQ(v, 0.0);
            EXPECT_EQ(calls, 0);
        } else {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}
