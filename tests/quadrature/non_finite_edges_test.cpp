// Edges with non-finite or extreme values: the oscillatory integrator never
// calls an infinite total converged, the tabulated integral refuses an
// infinite abscissa as it refuses a NaN one, and the Gauss-Legendre rule of
// a range whose length or centre overflows keeps its representable points.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quad_fixtures.h"
#include "support/capture.h"
#include "zorvane/d01.h"

using quad_test::Integrand;
using quad_test::Outcome;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// At most this many calls of the integrand per case: a total that never
// converges must end at the sub-interval limit, well within it.
int g_calls = 0;
constexpr int kCallBudget = 200000;
bool over_budget() { return ++g_calls > kCallBudget; }

double inf_on_left_part(double x) { return over_budget() ? 0.0 : x < 0.3 ? kInf : 1.0 + x; }
double minus_inf_on_right_part(double x) { return over_budget() ? 0.0 : x > 0.6 ? -kInf : x; }
double inf_everywhere(double) { return over_budget() ? 0.0 : kInf; }
double nan_on_middle(double x) { return over_budget() ? 0.0 : (x > 0.4 && x < 0.5) ? kNaN : 1.0; }

// An integrand that is infinite (or NaN) on part of the range makes an
// infinite (or NaN) total, whose error estimate never meets a tolerance:
// the integration ends with a failure code, never with success.
TEST(D01ancHostile, NonFiniteTotalsNeverMeetTheTolerance) {
    const struct {
        const char *what;
        Integrand f;
        double omega;
        Integer wt_func;
        double epsabs, epsrel;
    } cases[] = {
        {"+Inf on [0, 0.3), cosine", inf_on_left_part, 10.0, 0, 0.0, 1e-6},
        {"+Inf on [0, 0.3), sine", inf_on_left_part, 10.0, 1, 0.0, 1e-6},
        {"+Inf on [0, 0.3), sine, omega < 0", inf_on_left_part, -3.0, 1, 0.0, 1e-6},
        {"+Inf on [0, 0.3), loose tolerances", inf_on_left_part, 2.0, 0, 1.0, 0.5},
        {"+Inf on [0, 0.3), high frequency", inf_on_left_part, 500.0, 0, 0.0, 1e-6},
        {"-Inf on (0.6, 1], cosine", minus_inf_on_right_part, 10.0, 0, 0.0, 1e-6},
        {"+Inf everywhere, sine", inf_everywhere, 1.0, 1, 0.0, 1e-6},
        {"NaN on (0.4, 0.5), cosine", nan_on_middle, 10.0, 0, 0.0, 1e-6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (Integer limit : {1, 2, 50}) {
            g_calls = 0;
            Outcome out;
            zor::test::Recorder rec;
            d01anc(c.f, 0.0, 1.0, c.omega, c.wt_func, c.epsabs, c.epsrel, limit, &out.result, &out.abserr,
                   &out.qp, rec.fail());
            ASSERT_LE(g_calls, kCallBudget) << "limit " << limit;
            EXPECT_NE(rec.record().code, ZE_NOERROR)
                << "limit " << limit << ": result " << out.result << ", abserr " << out.abserr;
            EXPECT_GE(out.qp.num_subint, 1);
            EXPECT_LE(out.qp.num_subint, limit);
        }
    }
}

// The same integrands without the infinite part still converge with code 0
// to the closed form: the rule refuses only non-finite totals.
TEST(D01ancHostile, FiniteNeighboursStillConverge) {
    g_calls = 0;
    Outcome out;
    zor::test::Recorder rec;
    // Integral of (1 + x) cos(10 x) over [0, 1]:
    // [(1 + x) sin(10 x)/10 + cos(10 x)/100] from 0 to 1.
    d01anc([](double x) { return 1.0 + x; }, 0.0, 1.0, 10.0, 0, 0.0, 1e-10, 50, &out.result, &out.abserr,
           &out.qp, rec.fail());
    const double exact = 2.0 * std::sin(10.0) / 10.0 + std::cos(10.0) / 100.0 - 1.0 / 100.0;
    EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
    EXPECT_NEAR(out.result, exact, 1e-12);
}

struct Tabulated {
    double result = -1.0, err = -1.0;
    Integer code = -1;
    std::string message;
};

Tabulated tabulate(const std::vector<double> &x) {
    const std::vector<double> y(x.size(), 1.0);
    Tabulated t;
    zor::test::Recorder rec;
    d01gac(static_cast<Integer>(x.size()), x.data(), y.data(), &t.result, &t.err, rec.fail());
    t.code = rec.record().code;
    t.message = rec.record().message;
    return t;
}

// An infinite abscissa makes an infinite step, which the monotonicity test
// alone lets through; it is refused as a NaN one is, at the pair it ends
// (at the pair (1, 2) when it stands in x[0], by the direction x[0] to x[1]
// takes), with result and err_est 0.0.
TEST(D01gacHostile, InfiniteAbscissaeRefusedLikeNaN) {
    const struct {
        const char *what;
        std::vector<double> x;
        Integer code;
        const char *text;
    } cases[] = {
        {"+Inf last", {0.0, 1.0, 2.0, 3.0, 4.0, kInf}, ZE_NOT_STRICTLY_INCREASING,
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[4] = 4.0000, x[5] =   inf"},
        {"+Inf inside", {0.0, 1.0, 2.0, kInf, 4.0, 5.0}, ZE_NOT_STRICTLY_INCREASING, nullptr},
        {"+Inf in x[1]", {0.0, kInf, 2.0, 3.0}, ZE_NOT_STRICTLY_INCREASING, nullptr},
        {"-Inf first, increasing", {-kInf, 1.0, 2.0, 3.0, 4.0}, ZE_NOT_STRICTLY_INCREASING,
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[1] = 1.0000, x[2] = 2.0000"},
        {"+Inf first, decreasing", {kInf, 4.0, 3.0, 2.0, 1.0}, ZE_NOT_STRICTLY_DECREASING,
         "ZE_NOT_STRICTLY_DECREASING:\n  The sequence x is not strictly decreasing:\n  x[1] = 4.0000, x[2] = 3.0000"},
        {"-Inf last, decreasing", {4.0, 3.0, 2.0, 1.0, -kInf}, ZE_NOT_STRICTLY_DECREASING,
         "ZE_NOT_STRICTLY_DECREASING:\n  The sequence x is not strictly decreasing:\n  x[3] = 1.0000, x[4] =  -inf"},
        {"NaN last, for comparison", {0.0, 1.0, 2.0, 3.0, 4.0, kNaN}, ZE_NOT_STRICTLY_INCREASING,
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[4] = 4.0000, x[5] =   nan"},
    };
    for (const auto &c : cases) {
        const Tabulated t = tabulate(c.x);
        EXPECT_EQ(t.code, c.code) << c.what << ": " << t.message;
        if (c.text != nullptr) {
            EXPECT_EQ(t.message, c.text) << c.what;
        }
        EXPECT_EQ(t.result, 0.0) << c.what;
        EXPECT_EQ(t.err, 0.0) << c.what;
    }
}

struct Rule {
    std::vector<double> w, x;
    Integer code = -1;
    std::string message;
};

Rule gauss_rule(Integer quadrule, double a, double b, Integer itype, Integer npts) {
    Rule r;
    r.w.assign(static_cast<std::size_t>(npts), -7.0);
    r.x.assign(r.w.size(), -7.0);
    zor::test::Recorder rec;
    d01bbc(quadrule, a, b, itype, npts, r.w.data(), r.x.data(), rec.fail());
    r.code = rec.record().code;
    r.message = rec.record().message;
    return r;
}

Rule legendre(double a, double b, Integer npts) { return gauss_rule(0, a, b, 1, npts); }

double counted_one(double) {
    ++g_calls;
    return 1.0;
}

// A range whose length or centre overflows: the rule is the rule of [-1, 1]
// (or of a range scaled by a power of two) carried over by the exact
// scaling, every weight and abscissa finite. (The one-point rule's weight
// b - a itself overflows on the widest range: see the next test.)
TEST(D01bbcHostile, RangesWhoseLengthOrCentreOverflowKeepTheirPoints) {
    const double p1021 = std::ldexp(1.0, 1021), p1022 = std::ldexp(1.0, 1022);
    for (Integer npts : {1, 2, 5, 16, 64}) {
        SCOPED_TRACE("npts " + std::to_string(npts));
        const Rule unit = legendre(-1.0, 1.0, npts);
        ASSERT_EQ(unit.code, ZE_NOERROR);
        // [-DBL_MAX, DBL_MAX]: half-length DBL_MAX, centre 0.
        const Rule wide = legendre(-DBL_MAX, DBL_MAX, npts);
        const Rule back = legendre(DBL_MAX, -DBL_MAX, npts);
        EXPECT_EQ(wide.code, npts > 1 ? ZE_NOERROR : ZE_QUAD_GAUSS_CONS);
        EXPECT_EQ(back.code, wide.code);
        for (Integer i = 0; i < npts && npts > 1; ++i) {
            EXPECT_EQ(wide.w[i], DBL_MAX * unit.w[i]) << i;
            EXPECT_EQ(wide.x[i], 0.0 + DBL_MAX * unit.x[i]) << i;
            EXPECT_EQ(back.w[i], -wide.w[i]) << i;
            EXPECT_EQ(back.x[i], -wide.x[i]) << i;
        }
        // [2^1023, 1.5 2^1023] is [2, 3] scaled by 2^1022: the centre's sum
        // overflows, the scaled rule is exact.
        const Rule small = legendre(2.0, 3.0, npts);
        const Rule high = legendre(2.0 * p1022, 3.0 * p1021 * 2.0, npts);
        EXPECT_EQ(high.code, ZE_NOERROR);
        const Rule low = legendre(-3.0 * p1021 * 2.0, -2.0 * p1022, npts);
        EXPECT_EQ(low.code, ZE_NOERROR);
        for (Integer i = 0; i < npts; ++i) {
            EXPECT_EQ(high.w[i], std::ldexp(small.w[i], 1022)) << i;
            EXPECT_EQ(high.x[i], std::ldexp(small.x[i], 1022)) << i;
            EXPECT_EQ(low.w[i], high.w[i]) << i;
            EXPECT_EQ(low.x[npts - 1 - i], -high.x[i]) << i;
        }
    }
}

// The weights of a Legendre rule are (b - a)/2 times those on [-1, 1], of
// a Rational rule 2(a + b) w/t^2: where one of them lies past DBL_MAX (the
// one-point weight b - a of a range longer than DBL_MAX) or below the least
// subnormal (ranges of a few subnormal spacings) the rule is refused, all
// zeros; where it is representable it is formed as the rule of the range
// scaled up by a power of two, rounded once on the way back. Before, the
// one-point weight came out +-Inf and the short ranges gave zero weights,
// all with success.
TEST(D01bbcHostile, RulesWhoseWeightsLeaveTheRangeAtEitherEnd) {
    struct Refused {
        Integer quadrule;
        double a, b;
        Integer npts;
    };
    const Refused refused[] = {
        {0, -DBL_MAX, DBL_MAX, 1}, {0, DBL_MAX, -DBL_MAX, 1}, {0, 1e300, -DBL_MAX, 1},
        {0, DBL_MAX, -1e300, 1},   {0, -1e300, DBL_MAX, 1},   {0, 0.0, 0x1p-1074, 2},
        {0, 0.0, 0x1p-1074, 64},   {0, 0x1p-1073, 0x3p-1074, 5}, {1, 0x1p-1074, 0.0, 5},
        {1, -0x1p-1074, 0.0, 64},  {1, 0x1p-1073, -0x1p-1074, 16},
    };
    for (const Refused &c : refused) {
        for (Integer itype : {0, 1}) {
            SCOPED_TRACE("rule " + std::to_string(c.quadrule) + " [" + std::to_string(c.a) + ", " +
                         std::to_string(c.b) + "] npts " + std::to_string(c.npts) + " itype " + std::to_string(itype));
            const Rule r = gauss_rule(c.quadrule, c.a, c.b, itype, c.npts);
            EXPECT_EQ(r.code, ZE_QUAD_GAUSS_CONS) << r.message;
            for (Integer i = 0; i < c.npts; ++i) {
                EXPECT_EQ(r.w[i], 0.0) << i;
                EXPECT_EQ(r.x[i], 0.0) << i;
            }
        }
        zor::test::Recorder rec;
        g_calls = 0;
        EXPECT_EQ(d01bac(c.quadrule, counted_one, c.a, c.b, c.npts, rec.fail()), 0.0);
        EXPECT_EQ(g_calls, 0);
        EXPECT_EQ(rec.record().code, ZE_QUAD_GAUSS_CONS);
    }
    EXPECT_EQ(legendre(-DBL_MAX, DBL_MAX, 1).message,
              "ZE_QUAD_GAUSS_CONS:\n  The Gauss-Legendre rule cannot be formed: (b-a)/2 = 1.79769e+308.\n"
              "  Constraint: every weight and abscissa finite.");
    EXPECT_EQ(legendre(0.0, 0x1p-1074, 2).message,
              "ZE_QUAD_GAUSS_CONS:\n  The Gauss-Legendre rule cannot be formed: b-a = 4.94066e-324.\n"
              "  Constraint: a = b, or every weight non-zero.");

    // One-point rules: the weight is b - a (Legendre) or 4(a + b)
    // (Rational, node t = 1), exactly.
    struct One {
        Integer quadrule;
        double a, b, w;
    };
    const One ones[] = {
        {0, 0.0, 0x1p-1074, 0x1p-1074},      {0, 0x4p-1074, -0x1p-1074, -0x5p-1074},
        {0, -0x3p-1074, 0x7p-1074, 0xAp-1074}, {1, 0x1p-1074, 0.0, 0x4p-1074},
        {1, -0x3p-1074, 0x1p-1074, 0x8p-1074},
    };
    for (const One &c : ones) {
        SCOPED_TRACE("one point, rule " + std::to_string(c.quadrule) + " [" + std::to_string(c.a) + ", " +
                     std::to_string(c.b) + "]");
        const Rule r = gauss_rule(c.quadrule, c.a, c.b, 1, 1);
        EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
        EXPECT_EQ(r.w[0], c.w);
        zor::test::Recorder rec;
        EXPECT_EQ(d01bac(c.quadrule, counted_one, c.a, c.b, 1, rec.fail()), c.w);
    }

    // Ranges of subnormal length: the rule of [0, 2] (Legendre, weights
    // exactly those on [-1, 1]) or of a + b = 1 (Rational) scaled by
    // 2^-1060, each weight rounded once.
    for (Integer npts : {2, 3, 5, 8}) {
        SCOPED_TRACE("npts " + std::to_string(npts));
        const Rule unit = legendre(0.0, 2.0, npts), tiny = legendre(0.0, 0x1p-1059, npts);
        ASSERT_EQ(tiny.code, ZE_NOERROR) << tiny.message;
        const Rule unit_r = gauss_rule(1, 1.0, 0.0, 1, npts), tiny_r = gauss_rule(1, 0x1p-1060, 0.0, 1, npts);
        ASSERT_EQ(tiny_r.code, ZE_NOERROR) << tiny_r.message;
        for (Integer i = 0; i < npts; ++i) {
            EXPECT_EQ(tiny.w[i], std::ldexp(unit.w[i], -1060)) << i;
            EXPECT_EQ(tiny.x[i], std::ldexp(unit.x[i], -1060)) << i;
            EXPECT_EQ(tiny_r.w[i], std::ldexp(unit_r.w[i], -1060)) << i;
        }
    }
}

// Normal Gauss-Hermite weights for a tiny b: the weights and abscissae are
// those of b = 1 divided by sqrt(b), the factor exp(-b (x - a)^2) being
// exp(-node^2) whatever b. Below b of about 1e-306 the square (x - a)^2
// overflowed, so every weight came out 0 with ZE_QUAD_GAUSS_LAG_HER_WTS.
TEST(D01bbcHostile, NormalHermiteWeightsOfATinyScale) {
    for (Integer npts : {1, 4, 8, 64}) {
        const Rule unit = gauss_rule(3, 0.0, 1.0, 0, npts);
        ASSERT_EQ(unit.code, ZE_NOERROR);
        for (const double b : {1e-300, 1e-310, 0x1p-1070, 0x1p-1074}) {
            SCOPED_TRACE("npts " + std::to_string(npts) + " b " + std::to_string(std::log2(b)));
            const Rule r = gauss_rule(3, 0.0, b, 0, npts);
            EXPECT_EQ(r.code, ZE_NOERROR) << r.message;
            const double root = std::sqrt(b);
            for (Integer i = 0; i < npts; ++i) {
                const double w = unit.w[i] / root, x = unit.x[i] / root;
                EXPECT_NEAR(r.w[i], w, 1e-12 * w) << i;
                EXPECT_NEAR(r.x[i], x, 1e-15 * std::fabs(x)) << i;
            }
        }
    }
}

// Every rule with an end (or origin, or scale) that is NaN or infinite is
// refused as a failed constraint: all npts entries zero, the text naming
// the value, and d01bac returns 0.0 without calling f. Before, these gave
// infinite or NaN weights and abscissae with success.
TEST(D01bbcHostile, NonFiniteParametersAreRefusedByEveryRule) {
    const double finite[] = {0.0, 1.0, -2.5};
    for (Integer quadrule = 0; quadrule < 4; ++quadrule) {
        for (const double bad : {kInf, -kInf, kNaN}) {
            for (const double other : finite) {
                for (int which = 0; which < 2; ++which) {
                    const double a = which == 0 ? bad : other, b = which == 0 ? other : bad;
                    for (Integer itype : {0, 1}) {
                        SCOPED_TRACE("rule " + std::to_string(quadrule) + " a " + std::to_string(a) + " b " +
                                     std::to_string(b) + " itype " + std::to_string(itype));
                        const Rule r = gauss_rule(quadrule, a, b, itype, 5);
                        EXPECT_EQ(r.code, ZE_QUAD_GAUSS_CONS) << r.message;
                        for (std::size_t i = 0; i < 5; ++i) {
                            EXPECT_EQ(r.w[i], 0.0);
                            EXPECT_EQ(r.x[i], 0.0);
                        }
                    }
                    zor::test::Recorder rec;
                    g_calls = 0;
                    const double v = d01bac(quadrule, counted_one, a, b, 5, rec.fail());
                    EXPECT_EQ(v, 0.0);
                    EXPECT_EQ(g_calls, 0);
                    EXPECT_EQ(rec.record().code, ZE_QUAD_GAUSS_CONS);
                }
            }
        }
    }
    // The text names the value that is not finite.
    EXPECT_EQ(gauss_rule(0, kInf, 1.0, 1, 3).message,
              "ZE_QUAD_GAUSS_CONS:\n  The Gauss-Legendre rule cannot be formed: a = inf.\n  Constraint: a and b "
              "finite.");
    EXPECT_EQ(gauss_rule(2, 0.0, -kInf, 1, 3).message,
              "ZE_QUAD_GAUSS_CONS:\n  The Gauss-Laguerre rule cannot be formed: b = -inf.\n  Constraint: a and b "
              "finite.");
    // Both infinite, ends of one sign: still no rule.
    EXPECT_EQ(gauss_rule(0, kInf, kInf, 1, 4).code, ZE_QUAD_GAUSS_CONS);
    EXPECT_EQ(gauss_rule(1, -kInf, kInf, 1, 4).code, ZE_QUAD_GAUSS_CONS);
}

// The Gauss-Rational rule of a large a + b is the rule of a + b = 1 scaled
// by it (the weights and abscissae are proportional to a + b when b = 0);
// where a + b is so large that a weight or abscissa passes DBL_MAX (or a +
// b itself overflows) the rule is refused with all entries zero. Before,
// the overflowing entries came out infinite with success.
TEST(D01bbcHostile, RationalRuleOfAHugeSumIsScaledOrRefused) {
    for (Integer npts : {1, 2, 5, 16, 64}) {
        SCOPED_TRACE("npts " + std::to_string(npts));
        const Rule unit = gauss_rule(1, 1.0, 0.0, 1, npts);
        ASSERT_EQ(unit.code, ZE_NOERROR);
        // The largest weight of the unit rule sets the largest scale whose
        // rule stays within the doubles.
        double wmax = 0.0, xmax = 0.0;
        for (Integer i = 0; i < npts; ++i) {
            wmax = std::fmax(wmax, unit.w[i]);
            xmax = std::fmax(xmax, unit.x[i]);
        }
        const double big = std::fmax(wmax, xmax);
        for (const double scale : {1e300 / big, 0.5 * DBL_MAX / big}) {
            const Rule r = gauss_rule(1, scale, 0.0, 1, npts);
            EXPECT_EQ(r.code, ZE_NOERROR) << scale;
            for (Integer i = 0; i < npts; ++i) {
                EXPECT_NEAR(r.w[i], scale * unit.w[i], DBL_EPSILON * 8.0 * scale * unit.w[i]) << i;
                EXPECT_NEAR(r.x[i], scale * unit.x[i], DBL_EPSILON * 8.0 * scale * unit.x[i]) << i;
            }
        }
        struct Hostile {
            double a, b;
        };
        const Hostile cases[] = {
            {4.0 * DBL_MAX / big, 0.0},  // a weight or abscissa past DBL_MAX
            {DBL_MAX, 0.0},
            {-DBL_MAX, 0.0},
            {DBL_MAX, DBL_MAX},    // a + b overflows
            {-DBL_MAX, -DBL_MAX},
            {0.75 * DBL_MAX, 0.75 * DBL_MAX},
        };
        for (const Hostile &c : cases) {
            if (!(std::fabs(c.a) <= DBL_MAX)) continue;
            const Rule r = gauss_rule(1, c.a, c.b, 1, npts);
            EXPECT_EQ(r.code, ZE_QUAD_GAUSS_CONS) << c.a << " " << c.b << ": " << r.message;
            for (Integer i = 0; i < npts; ++i) {
                EXPECT_EQ(r.w[i], 0.0) << c.a << " " << c.b;
                EXPECT_EQ(r.x[i], 0.0) << c.a << " " << c.b;
            }
            zor::test::Recorder rec;
            g_calls = 0;
            EXPECT_EQ(d01bac(1, counted_one, c.a, c.b, npts, rec.fail()), 0.0);
            EXPECT_EQ(g_calls, 0);
            EXPECT_EQ(rec.record().code, ZE_QUAD_GAUSS_CONS);
        }
    }
}

// Ranges of a few units in the last place, of subnormal length, across 0
// and reversed: the centre and the offsets of the Gauss-Legendre rule are
// rounded separately, and on [1, 1 + 2^-52] the centre rounds to 1 and the
// lower offsets downward, which put abscissae at 1 - 2^-53, outside the
// range, with success (an integrand as sqrt(x - 1) then gave a NaN). Every
// abscissa must lie in the range, in order from near b to near a, and the
// weights must keep the sign of b - a and add up to it.
double root_above_one(double x) { return std::sqrt(x - 1.0); }

TEST(D01bbcHostile, EveryLegendreAbscissaLiesInATinyRange) {
    constexpr double kOne = 1.0, kUp = 0x1p-52, kDown = 0x1p-53;
    const struct {
        double a, b;
    } ranges[] = {
        {kOne, kOne + kUp},           {kOne + kUp, kOne},          {kOne, kOne + 2 * kUp},
        {kOne, kOne + 3 * kUp},       {kOne - kDown, kOne},        {kOne - kDown, kOne + kUp},
        {-kOne - kUp, -kOne},         {-kOne, -kOne - kUp},        {0x1p1000, 0x1.0000000000001p1000},
        {-0x1p-1062, 0x1p-1062},      {0x1p-1060, 0x1p-1060 + 0x1p-1062},
        {-0x1p-1022, 0x1p-1022},      {0x1p-1040, -0x1p-1041},     {-1e-300, 1e-300},
        {0x1.fffffffffffffp-1, 1.0},  {0x1p-1000, 0x1.0000000000003p-1000},
    };
    for (const auto &c : ranges) {
        const double lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b), length = c.b - c.a;
        for (Integer npts : {1, 2, 3, 5, 16, 20, 64}) {
            SCOPED_TRACE(std::to_string(npts) + " points on [" + std::to_string(c.a) + " (" +
                         std::to_string(std::ilogb(c.a)) + "), b - a = " + std::to_string(length) + "]");
            const Rule r = legendre(c.a, c.b, npts);
            ASSERT_EQ(r.code, ZE_NOERROR) << r.message;
            double sum = 0.0;
            for (Integer i = 0; i < npts; ++i) {
                EXPECT_TRUE(lo <= r.x[i] && r.x[i] <= hi) << i << ": " << r.x[i];
                if (i > 0) {
                    EXPECT_TRUE(c.a < c.b ? r.x[i] <= r.x[i - 1] : r.x[i] >= r.x[i - 1]) << i;
                }
                EXPECT_TRUE(length > 0.0 ? r.w[i] > 0.0 : r.w[i] < 0.0) << i << ": " << r.w[i];
                sum += r.w[i];
            }
            // Weights of subnormal ranges are rounded to the subnormal spacing.
            EXPECT_NEAR(sum, length, 1e-14 * std::fabs(length) + npts * 0x1p-1074);
        }
    }
    // The integrand that is real only on the range: with two doubles in
    // it the rule cannot approximate the integral, but the sum lies between
    // 0 and the length times the integrand's largest value, h^1.5.
    zor::test::Recorder rec;
    const double v = d01bac(0, root_above_one, 1.0, 1.0 + kUp, 16, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_TRUE(v >= 0.0 && v <= kUp * std::sqrt(kUp)) << v;
}

// Origins and centres near DBL_MAX: the Laguerre and Hermite rules whose
// abscissae stay representable keep them (a huge origin plus the node
// rounds to the origin); those that would pass DBL_MAX, and normal
// Laguerre weights exp(-b x) past DBL_MAX, are refused with all zeros.
TEST(D01bbcHostile, LaguerreAndHermiteNearTheEndsOfTheRange) {
    for (Integer itype : {0, 1}) {
        // exp(-x) weights at x near -DBL_MAX are beyond the doubles; the
        // adjusted ones are not.
        const Rule lag = gauss_rule(2, -DBL_MAX, 1.0, itype, 8);
        if (itype == 1) {
            EXPECT_EQ(lag.code, ZE_NOERROR);
            for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(lag.x[i], -DBL_MAX) << i;
        } else {
            EXPECT_EQ(lag.code, ZE_QUAD_GAUSS_CONS) << lag.message;
            for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(lag.w[i], 0.0) << i;
        }
        // Nodes x/b of 1e300 and more added to DBL_MAX overflow.
        const Rule far = gauss_rule(2, DBL_MAX, 1e-299, itype, 8);
        EXPECT_EQ(far.code, ZE_QUAD_GAUSS_CONS) << far.message;
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(far.w[i], 0.0) << i;
            EXPECT_EQ(far.x[i], 0.0) << i;
        }
        // The Hermite nodes a +- x/sqrt(b) stay within reach of a.
        const Rule her = gauss_rule(3, DBL_MAX, 1e-300, itype, 8);
        EXPECT_NE(her.code, ZE_QUAD_GAUSS_CONS) << her.message;
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_TRUE(std::isfinite(her.w[i]) && std::isfinite(her.x[i])) << i;
            EXPECT_LE(her.x[i], DBL_MAX);
        }
    }
}

}  // namespace
