// Integral of the piecewise cubic Hermite interpolant (e01bhc and its
// auxiliaries e01bhz, e01bhy, e01bhx): cubic data integrated exactly along
// every path of the core, the closed form over whole intervals, additivity,
// reversal, the warning on limits outside the data, and the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/e01.h"

#include "hermite_fixtures.h"

namespace {

// p(z) = -z^3 + 0.75 z^2 + 2 z + 1, its derivative and antiderivative.
double cubic(double z) { return ((-z + 0.75) * z + 2.0) * z + 1.0; }
double cubic_slope(double z) { return (-3.0 * z + 1.5) * z + 2.0; }
double cubic_integral(double a, double b) {
    const auto prim = [](double z) { return (((-0.25 * z + 0.25) * z + 1.0) * z + 1.0) * z; };
    return prim(b) - prim(a);
}

using fitting_test::Curve;

Curve cubic_curve(std::vector<double> x) { return fitting_test::sampled(std::move(x), cubic, cubic_slope); }

struct Result {
    double value = NAN;
    Integer code = -1;
    std::size_t calls = 0;
    std::string text;
};

Result integrate(const Curve &c, double a, double b) {
    Result r;
    zor::test::Recorder rec;
    e01bhc(c.n(), c.x.data(), c.f.data(), c.d.data(), a, b, &r.value, rec.fail());
    r.code = rec.record().code;
    r.calls = rec.calls().size();
    r.text = rec.record().message;
    return r;
}

// Cubic data are integrated exactly on every path of the core: both limits
// in the first interval, in the last, in one middle interval, across whole
// intervals with partial pieces on either side, on data points, outside the
// data on either side, and reversed.
TEST(HermiteIntegral, CubicDataExact) {
    const Curve c = cubic_curve({-1.0, -0.5, 0.25, 1.0, 1.5, 2.75, 3.0});
    const struct {
        double a, b;
        bool outside;
    } cases[] = {
        {-0.9, -0.6, false},  {-1.0, -0.5, false},  {-0.7, 0.0, false},  {2.9, 3.0, false},
        {1.6, 2.9, false},    {0.3, 0.9, false},    {0.25, 1.0, false},  {-0.2, 2.0, false},
        {-1.0, 3.0, false},   {0.25, 2.75, false},  {-0.5, 2.8, false},  {2.0, 0.5, false},
        {3.0, -1.0, false},   {-2.0, -0.75, true},  {-3.0, 0.5, true},   {1.0, 4.5, true},
        {2.8, 4.0, true},     {-2.0, 5.0, true},    {5.0, -2.0, true},   {3.5, 4.0, true},
        {-1.5, -1.25, true},
    };
    for (const auto &k : cases) {
        const Result r = integrate(c, k.a, k.b);
        const double exact = cubic_integral(k.a, k.b);
        EXPECT_NEAR(r.value, exact, 1e-13 * (1.0 + std::fabs(exact))) << k.a << " to " << k.b;
        EXPECT_EQ(r.code, k.outside ? ZW_INTERVAL_EXTRAPOLATE : ZE_NOERROR) << k.a << " to " << k.b;
        EXPECT_EQ(r.calls, 1u);
    }
    // Two data points, limits beyond both ends.
    const Curve two = cubic_curve({0.0, 1.0});
    EXPECT_NEAR(integrate(two, -1.0, 2.5).value, cubic_integral(-1.0, 2.5), 1e-12);
    EXPECT_NEAR(integrate(two, 0.25, 0.5).value, cubic_integral(0.25, 0.5), 1e-14);
}

// From x[0] to x[n-1] (any data, not from one cubic): the sum over the
// intervals of h (f[k] + f[k+1])/2 + h^2 (d[k] - d[k+1])/12; the integral
// is additive, antisymmetric, and 0 for equal limits.
TEST(HermiteIntegral, WholeRangeAdditivityAndReversal) {
    const Curve c{{0.0, 0.3, 1.1, 1.5, 2.7, 3.0}, {1.0, -2.0, 0.5, 0.5, 4.0, 3.0}, {0.0, 2.5, -1.0, 0.0, 7.0, -3.0}};
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < c.x.size(); ++k) {
        const double h = c.x[k + 1] - c.x[k];
        sum += h * (c.f[k] + c.f[k + 1]) / 2.0 + h * h * (c.d[k] - c.d[k + 1]) / 12.0;
    }
    const Result whole = integrate(c, 0.0, 3.0);
    EXPECT_EQ(whole.code, ZE_NOERROR);
    EXPECT_NEAR(whole.value, sum, 1e-14 * 20.0);

    const double cuts[] = {-0.5, 0.0, 0.1, 0.3, 0.31, 1.3, 2.7, 2.9, 3.0, 3.6};
    for (double a : cuts) {
        for (double b : cuts) {
            const Result ab = integrate(c, a, b), ba = integrate(c, b, a);
            EXPECT_EQ(ab.value, -ba.value) << a << " " << b;
            for (double m : cuts) {
                const double split = integrate(c, a, m).value + integrate(c, m, b).value;
                EXPECT_NEAR(ab.value, split, 1e-13 * 40.0) << a << " " << m << " " << b;
            }
        }
    }
    const Result same = integrate(c, 1.3, 1.3);
    EXPECT_EQ(same.value, 0.0);
    EXPECT_EQ(same.code, ZE_NOERROR);
}

// Limits outside [x[0], x[n-1]]: the integral is written, then the warning
// with both limits and the data range in its text; also for a = b outside.
TEST(HermiteIntegral, ExtrapolationWarning) {
    const Curve c = cubic_curve({0.0, 1.0, 3.0});
    const Result r = integrate(c, -1.0, 2.0);
    EXPECT_EQ(r.code, ZW_INTERVAL_EXTRAPOLATE);
    EXPECT_EQ(r.calls, 1u);
    EXPECT_EQ(r.text,
              "ZW_INTERVAL_EXTRAPOLATE:\n  On entry, limits a, b must not be outside interval [x[0],x[n-1]],\n"
              "  a = -1.0000, b = 2.0000, x[0] = 0.0000, x[2] = 3.0000.\n"
              "  Extrapolation was performed to compute the integral. The value\n"
              "  returned is therefore unreliable.");
    EXPECT_NEAR(r.value, cubic_integral(-1.0, 2.0), 1e-13);

    const Result below = integrate(c, -2.5, -2.5);
    EXPECT_EQ(below.value, 0.0);
    EXPECT_EQ(below.code, ZW_INTERVAL_EXTRAPOLATE);
    EXPECT_NE(below.text.find("a = -2.5000, b = -2.5000"), std::string::npos);

    // A NaN limit lies in no interval: NaN, with the warning.
    const Result nan_limit = integrate(c, 0.5, NAN);
    EXPECT_TRUE(std::isnan(nan_limit.value));
    EXPECT_EQ(nan_limit.code, ZW_INTERVAL_EXTRAPOLATE);

    // Without a record: the warning box and the "Program Aborted" box.
    zor::test::BoxCapture boxes;
    double value = NAN;
    e01bhc(c.n(), c.x.data(), c.f.data(), c.d.data(), 0.5, 3.5, &value, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_WARNING");
    EXPECT_NE(boxes.boxes()[0].text.find("e01bhc"), std::string::npos);
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
    EXPECT_NEAR(value, cubic_integral(0.5, 3.5), 1e-13);
}

TEST(HermiteIntegral, Checks) {
    const double nan = std::nan("");
    const std::vector<double> f = {nan, nan, nan, nan};  // never read by a failing call
    const struct {
        std::vector<double> x;
        Integer n;
        const char *text;
    } cases[] = {
        {{0.0}, 1, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = 1."},
        {{0.0, 0.0}, 2, "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 1:\n  x[r-1] = 0.000, x[r] = 0.000."},
        {{0.0, 1.0, 2.0, 1.9999}, 4,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 3:\n  x[r-1] = 2.000, x[r] = 2.000."},
        {{0.0, 1.0, nan, 3.0}, 4,
         "ZE_NOT_MONOTONIC:\n  On entry, x[r-1] >= x[r] for r = 2:\n  x[r-1] = 1.000, x[r] =   nan."},
    };
    for (const auto &c : cases) {
        double value = -7.0;
        zor::test::Recorder rec;
        e01bhc(c.n, c.x.data(), f.data(), f.data(), 0.0, 1.0, &value, rec.fail());
        EXPECT_EQ(std::string(rec.record().message), c.text);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "e01bhc");
        EXPECT_EQ(value, -7.0);
    }
}

// The auxiliaries on their own: the core's flag, the whole-interval sum with
// its own checks, and one interval's cubic inside and outside its interval.
TEST(HermiteIntegral, Auxiliaries) {
    const Curve c = cubic_curve({-1.0, 0.0, 0.5, 2.0});
    double value = NAN;
    Zor_Boolean flag = -1;
    e01bhz(c.n(), c.x.data(), c.f.data(), c.d.data(), -1.0, 2.0, &value, &flag);
    EXPECT_EQ(flag, FALSE);
    EXPECT_NEAR(value, cubic_integral(-1.0, 2.0), 1e-14);
    e01bhz(c.n(), c.x.data(), c.f.data(), c.d.data(), 2.5, 2.5, &value, &flag);
    EXPECT_EQ(flag, TRUE);
    EXPECT_EQ(value, 0.0);
    e01bhz(c.n(), c.x.data(), c.f.data(), c.d.data(), 0.2, -1.0000001, &value, &flag);
    EXPECT_EQ(flag, TRUE);

    const struct {
        Integer n, i1, i2;
        std::vector<double> x;
        Integer ierr;
    } cases[] = {
        {4, 0, 3, c.x, 0},
        {4, 3, 1, c.x, 0},
        {4, 2, 2, c.x, 0},
        {1, 0, 0, c.x, 1},
        {4, 0, 3, {-1.0, 0.5, 0.5, 2.0}, 2},
        {4, 0, 4, c.x, 3},
        {4, -1, 2, c.x, 3},
        {0, 0, 4, {-1.0, 0.5, 0.5, 2.0}, 1},
    };
    for (const auto &k : cases) {
        Integer ierr = -1;
        value = NAN;
        e01bhy(k.n, k.x.data(), c.f.data(), c.d.data(), k.i1, k.i2, &value, &ierr);
        EXPECT_EQ(ierr, k.ierr) << k.n << " " << k.i1 << " " << k.i2;
        const double expected = k.ierr == 0 ? cubic_integral(c.x[k.i1], c.x[k.i2]) : 0.0;
        EXPECT_NEAR(value, expected, 1e-14 * 10.0) << k.n << " " << k.i1 << " " << k.i2;
    }

    const double x1 = 0.5, x2 = 2.0;
    for (const auto &[u, v] : {std::pair{0.5, 2.0}, std::pair{0.7, 1.1}, std::pair{-3.0, 0.6},
                               std::pair{1.9, 6.0}, std::pair{2.0, 0.5}, std::pair{1.0, 1.0}}) {
        const double r = e01bhx(x1, x2, cubic(x1), cubic(x2), cubic_slope(x1), cubic_slope(x2), u, v);
        EXPECT_NEAR(r, cubic_integral(u, v), 1e-13 * (1.0 + std::fabs(cubic_integral(u, v)))) << u << " " << v;
    }
}

}  // namespace
