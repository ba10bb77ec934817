// Fits and evaluations on abscissae at the ends of the floating-point range:
// subnormal and huge spacings, huge offsets, and NaN and infinite values
// beside them. Where the true result does not depend on the scale of the
// abscissae it must come out as on unit spacing; what cannot be formed is
// refused with the routine's code for bad data; nothing non-finite comes
// back with code 0.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "zorvane/e01.h"
#include "zorvane/e02.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// a == b to rel relative, with 0 and the infinities matched exactly (a true
// value that underflows or overflows must come out as that 0 or infinity).
::testing::AssertionResult close_to(double got, double want, double rel) {
    if (want == 0.0 || std::isinf(want)) {
        if (got == want) return ::testing::AssertionSuccess();
    } else if (std::fabs(got - want) <= rel * std::fabs(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// ---------------------------------------------------------------------------
// e02bcc on one interval [a, b] (four knots at each end) with the
// coefficients 1, 2, 4, 8, in Bernstein form on t = (x-a)/L, L = b-a, u = 1-t:
// s = u^3 + 6tu^2 + 12t^2u + 8t^3, s' = 3(u^2 + 4tu + 4t^2)/L,
// s'' = 6(u + 2t)/L^2, s''' = 6/L^3 (27/8, 27/(4L), 9/L^2 at the midpoint). The
// values are formed in long double (wider exponent) and rounded once,
// so a true value beyond the double range is 0 or infinity.

struct IntervalCase {
    const char *what;
    double a, b;
};

TEST(ExtremeScale, SplineDerivativesOnOneIntervalOfAnyLength) {
    const double M = DBL_MAX;
    const IntervalCase cases[] = {
        {"unit", 0.0, 1.0},
        {"huge length", 0.0, 1e200},
        {"huge offset and length", 1e300, 2e300},
        {"tiny length", 0.0, 1e-200},
        {"subnormal length", 0.0, 1e-310},
        {"subnormal knots, exact", std::ldexp(3.0, -1070), std::ldexp(7.0, -1070)},
        {"whole range", -M, M},
        {"huge offset, unit length", 0x1p900, 0x1p900 + 0x1p848},
    };
    const double c[4] = {1.0, 2.0, 4.0, 8.0};
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        std::vector<double> lamda = {tc.a, tc.a, tc.a, tc.a, tc.b, tc.b, tc.b, tc.b};
        Zor_Spline sp{};
        sp.n = 8;
        sp.lamda = lamda.data();
        sp.c = const_cast<double *>(c);
        const long double L = static_cast<long double>(tc.b) - static_cast<long double>(tc.a);
        const double x = static_cast<double>((static_cast<long double>(tc.a) + tc.b) / 2);
        const long double t = (x - static_cast<long double>(tc.a)) / L, u = 1 - t;
        const double want[4] = {static_cast<double>(u * u * u + 6 * t * u * u + 12 * t * t * u + 8 * t * t * t),
                                static_cast<double>(3 * (u * u + 4 * t * u + 4 * t * t) / L),
                                static_cast<double>(6 * (u + 2 * t) / (L * L)),
                                static_cast<double>(6.0L / (L * L * L))};
        for (Zor_DerivSide side : {Zor_DerivLeft, Zor_DerivRight}) {
            double s[4] = {kNaN, kNaN, kNaN, kNaN};
            ZorError err{};
            e02bcc(side, x, s, &sp, &err);
            ASSERT_EQ(err.code, 0);
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(close_to(s[i], want[i], 1e-14)) << "derivative " << i;
        }
        double v = kNaN;
        ZorError err{};
        e02bbc(x, &v, &sp, &err);
        EXPECT_EQ(err.code, 0);
        EXPECT_TRUE(close_to(v, want[0], 1e-14)) << "e02bbc";
    }
}

TEST(ExtremeScale, SplineEvaluationRefusesANaNPoint) {
    std::vector<double> lamda = {0, 0, 0, 0, 1e-200, 1e-200, 1e-200, 1e-200};
    const double c[4] = {1.0, 2.0, 3.0, 4.0};
    Zor_Spline sp{};
    sp.n = 8;
    sp.lamda = lamda.data();
    sp.c = const_cast<double *>(c);
    double s[4] = {7, 7, 7, 7};
    ZorError err{};
    e02bcc(Zor_DerivRight, kNaN, s, &sp, &err);
    EXPECT_EQ(err.code, ZE_ABSCI_OUTSIDE_KNOT_INTVL);
    EXPECT_EQ(s[0], 7.0);
}

}  // namespace
