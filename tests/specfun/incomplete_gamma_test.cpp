// The incomplete gamma ratios: argument checks, tolerance window, the four
// methods at their boundaries, the step beyond log-gamma's range and the
// pass limit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "specfun/gamma_internal.h"
#include "specfun1_expect.h"
#include "support/capture.h"
#include "zorvane/s14.h"
#include "zorvane/x02.h"

using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::Recorder;

namespace {

struct Ratios {
    double p = -1.0, q = -1.0;
};

Ratios ratios(double a, double x, double tol = 0.0, ZorError *fail = nullptr) {
    Ratios r;
    s14bac(a, x, tol, &r.p, &r.q, fail);
    return r;
}

}  // namespace

TEST(IncompleteGamma, ArgumentErrorsLeaveBothRatiosZero) {
    {
        Recorder rec;
        const Ratios r = ratios(0.0, 1.0, 0.0, rec.fail());
        EXPECT_EQ(r.p, 0.0);
        EXPECT_EQ(r.q, 0.0);
        expect_report(rec, "s14bac", ZE_REAL_ARG_LE,
                      "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = 0.");
    }
    {
        Recorder rec;
        const Ratios r = ratios(2.0, -1.0, 0.0, rec.fail());
        EXPECT_EQ(r.p, 0.0);
        EXPECT_EQ(r.q, 0.0);
        expect_report(rec, "s14bac", ZE_REAL_ARG_LT,
                      "ZE_REAL_ARG_LT:\n  On entry, x must not be less than 0.0: x = -1.");
    }
    Recorder rec;
    rec.record().code = ZE_REAL_ARG_LT;
    const Ratios r = ratios(2.0, 0.0, 0.0, rec.fail());
    EXPECT_EQ(r.p, 0.0);
    EXPECT_EQ(r.q, 1.0);
    expect_success(rec, "s14bac");
}

TEST(IncompleteGamma, PublishedValuesOnEachMethod) {
    struct Case {
        double a, x, want;
        bool is_p;
    };
    const Case cases[] = {
        {0.3, 0.1, 0.5459128495917966, true},    // small x, 1/Gamma series (a <= 0.5)
        {0.7, 1.2, 0.8111850967723923, true},    // small x, Gamma(a) (a > 0.5)
        {5.0, 2.0, 0.052653017343711, true},     // series for P
        {2.0, 5.0, 0.0404276819945128, false},   // continued fraction for Q
        {30.0, 10.0, 2.5099512015279e-07, true}, // series for P, large a
    };
    for (const Case &c : cases) {
        Recorder rec;
        const Ratios r = ratios(c.a, c.x, 0.0, rec.fail());
        const double got = c.is_p ? r.p : r.q;
        EXPECT_NEAR(got, c.want, 1e-13 * c.want) << c.a << " " << c.x;
        EXPECT_NEAR(r.p + r.q, 1.0, 1e-16);
        expect_success(rec, "s14bac");
    }
}

TEST(IncompleteGamma, UniformRegionBoundariesAgreeAcrossMethods) {
    // a = 20: x = 14 (0.7a) and 28 (1.4a) use the uniform expansion; 13.99
    // the series for P and 28.1 the continued fraction. The ratios must be
    // continuous across the switch (values from mpmath, 50 digits). Off the
    // expansion the exponent a ln x - x - ln Gamma(a + 1), about 120 here, is
    // formed in double, which bounds the accuracy near 30 eps.
    struct Case {
        double a, x, p;
    };
    const Case cases[] = {
        {20.0, 13.99, 0.07609714766712459132},
        {20.0, 14.0, 0.076504940241857056031},
        {20.0, 28.0, 0.95219289082856579849},
        {20.0, 28.1, 0.95394549594089780894},
        {19.99, 20.0, 0.53063852540701950017},  // the continued fraction, not the expansion
    };
    for (const Case &c : cases) {
        const Ratios r = ratios(c.a, c.x);
        EXPECT_NEAR(r.p, c.p, 8e-15) << c.a << " " << c.x;
        EXPECT_NEAR(r.q, 1 - c.p, 8e-15) << c.a << " " << c.x;
    }
}

TEST(IncompleteGamma, ToleranceWindow) {
    // tol outside (eps, 1] is replaced by the machine precision.
    const Ratios ref = ratios(5.0, 2.0, x02ajc());
    for (double tol : {0.0, -1.0, 2.0, 1e-300}) {
        const Ratios r = ratios(5.0, 2.0, tol);
        EXPECT_EQ(r.p, ref.p) << tol;
        EXPECT_EQ(r.q, ref.q) << tol;
    }
    // tol = 1.0 is used as it stands: one pass of the series.
    const Ratios coarse = ratios(5.0, 2.0, 1.0);
    EXPECT_NE(coarse.p, ref.p);
    EXPECT_NEAR(coarse.p, ref.p, 0.5 * ref.p);
    const Ratios fine = ratios(5.0, 2.0, 1e-6);
    EXPECT_NEAR(fine.p, ref.p, 1e-6 * ref.p);
}

TEST(IncompleteGamma, BeyondLogGammaRangeIsAStep) {
    // ln Gamma(a + 1) fails inside on a local record: the caller sees success only.
    Recorder rec;
    rec.record().print = TRUE;
    zor::test::BoxCapture boxes;
    Ratios r = ratios(1e306, 1.0, 0.0, rec.fail());
    EXPECT_EQ(r.p, 0.0);
    EXPECT_EQ(r.q, 1.0);
    expect_success(rec, "s14bac");
    EXPECT_TRUE(boxes.boxes().empty());
    // In the uniform region log-gamma is not needed; Q underflows there.
    r = ratios(1e306, 1.2e306);
    EXPECT_EQ(r.p, 1.0);
    EXPECT_EQ(r.q, 0.0);
    r = ratios(1e306, 2e306);  // beyond 1.4a: the step again
    EXPECT_EQ(r.p, 1.0);
    EXPECT_EQ(r.q, 0.0);
}

// Larger a away from the uniform region: the smaller ratio is exp(E) times
// a series or a fraction, E = a ln x - x - ln Gamma(a + 1) a difference of
// terms up to 3e4 in size. Formed from those terms, P(2057.8, a/2) was
// 7614 units off where 16 + 2|E| = 820 are stated. The rows hold 60-digit
// values as hi + lo; the allowance is the figure the header states, 1.4
// times 16 + 2|E|. The first rows lie on grids where x - a is exact; the
// later ones do not: where x is a small fraction of a, the rounding of
// x - a left out of u = (x - a)/a puts P(135.45, 4.02) three times the
// figure off. Random rows over a in [10, 2e4] and x/a in [0.05, 20] follow,
// the uniform region among them (there E is -4a (y - ln(1 + y))).
struct LargeARow {
    double a, x;
    int which;  // 0: P is the smaller ratio, 1: Q
    double hi, lo, e;
};

const LargeARow kLargeA[] = {
#include "../data/incomplete_gamma_large_a.inc"
};

TEST(IncompleteGamma, LargeParameterKeepsTheStatedFigure) {
    const double unit = std::ldexp(1.0, -52);
    for (const LargeARow &r : kLargeA) {
        const Ratios got = ratios(r.a, r.x);
        const double v = r.which == 0 ? got.p : got.q;
        const double err = std::fabs((v - r.hi) - r.lo) / r.hi / unit;
        EXPECT_LE(err, 1.4 * (16.0 + 2.0 * std::fabs(r.e)))
            << "a " << r.a << ", x " << r.x << (r.which == 0 ? ", P " : ", Q ") << v;
    }
}

// ln(1 + u) - u, which the exponent above and the beta and gamma
// probabilities take, to 2.5 units of its own size over all u > -1: where
// the two terms cancel (-2/3 <= u <= 2) ln(1 + u)'s own rounding would
// cost up to 4.3 units of the difference, so the helper sums a series
// there. Rows: u with 40-digit values as hi + lo.
struct Log1pMinusRow {
    double u, hi, lo;
};

const Log1pMinusRow kLog1pMinus[] = {
#include "../data/log1p_minus_reference.inc"
};

TEST(IncompleteGamma, LnOnePlusUMinusUKeepsItsRelativeAccuracy) {
    const double unit = std::ldexp(1.0, -52);
    for (const Log1pMinusRow &r : kLog1pMinus) {
        const double v = zor::specfun::log1p_minus(r.u);
        const double err = std::fabs((v - r.hi) - r.lo) / std::fabs(r.hi) / unit;
        EXPECT_LE(err, 2.5) << std::hexfloat << "u " << r.u << ": " << v;
    }
}

TEST(IncompleteGamma, ConvergesAcrossTheDomain) {
    // No finite argument pair reaches the pass limit, and the ratios stay in [0, 1].
    for (double a = 1e-6; a < 1e9; a *= 3.7) {
        for (double f : {1e-8, 0.01, 0.3, 0.69, 0.7, 0.95, 0.999, 1.0, 1.001, 1.05, 1.4, 1.41, 3.0, 100.0}) {
            Recorder rec;
            const Ratios r = ratios(a, a * f, 0.0, rec.fail());
            ASSERT_EQ(rec.record().code, ZE_NOERROR) << a << " " << a * f;
            EXPECT_GE(r.p, 0.0);
            EXPECT_LE(r.p, 1.0);
            EXPECT_NEAR(r.p + r.q, 1.0, 2.3e-16) << a << " " << a * f;
        }
    }
}

TEST(IncompleteGamma, NanArgumentStopsBeforeTheIterations) {
    // A NaN x used to pass the checks, never meet a stopping test and end in
    // ZE_ALG_NOT_CONV after 600 passes: now both ratios are NaN at once.
    Recorder rec;
    const Ratios r = ratios(0.3, std::numeric_limits<double>::quiet_NaN(), 0.0, rec.fail());
    EXPECT_TRUE(std::isnan(r.p));
    EXPECT_TRUE(std::isnan(r.q));
    expect_success(rec, "s14bac");
}

// Non-finite and extreme arguments side by side: only a = x = +Inf leaves
// the ratios without a value, reported as no convergence with NaN ratios;
// one infinite argument gives the step, which is the limit.
TEST(IncompleteGamma, InfiniteArguments) {
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    const struct {
        double a, x;
        Integer code;
        double p, q;  // NaN: both NaN
    } cases[] = {
        {inf, inf, ZE_ALG_NOT_CONV, NAN, NAN},
        {inf, 5.0, ZE_NOERROR, 0.0, 1.0},
        {5.0, inf, ZE_NOERROR, 1.0, 0.0},
        {big, inf, ZE_NOERROR, 1.0, 0.0},
        {inf, big, ZE_NOERROR, 0.0, 1.0},
    };
    for (const auto &c : cases) {
        Recorder rec;
        const Ratios r = ratios(c.a, c.x, 0.0, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.a << " " << c.x;
        if (std::isnan(c.p)) {
            EXPECT_TRUE(std::isnan(r.p) && std::isnan(r.q)) << r.p << " " << r.q;
            EXPECT_EQ(std::string(rec.record().message),
                      "ZE_ALG_NOT_CONV:\n  The algorithm has failed to converge in 600 iterations.");
        } else {
            EXPECT_EQ(r.p, c.p) << c.a << " " << c.x;
            EXPECT_EQ(r.q, c.q) << c.a << " " << c.x;
        }
    }
}
