// Multi-dimensional adaptive quadrature: closed forms (exponential and
// cosine products, Genz's six families), exactness of both rules for
// polynomials of degree 5, the order of the rule's points, the choice of the
// division axis, reversed and degenerate limits, the budget, the minimum
// number of calls, argument errors and the allocation failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

using Fn = double (*)(Integer, const double[]);

struct Out {
    double result = -7.0, relerr = -7.0;
    Integer minpts = 0;
    Integer code = -1;
};

Out run(Integer ndim, Fn f, const double *a, const double *b, Integer minpts, Integer maxpts,
        double eps) {
    Out o;
    o.minpts = minpts;
    zor::test::Recorder rec;
    d01fcc(ndim, f, a, b, &o.minpts, maxpts, eps, &o.result, &o.relerr, rec.fail());
    o.code = rec.record().code;
    return o;
}

Integer rule_size(Integer n) { return (1 << n) + 2 * n * n + 2 * n + 1; }

std::vector<std::vector<double>> g_points;
bool g_keep = false;
void keep(Integer n, const double x[]) {
    if (g_keep) g_points.emplace_back(x, x + n);
}

double exp_sum(Integer n, const double x[]) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) s += x[i];
    return std::exp(s);
}

double cos_prod(Integer n, const double x[]) {
    double p = 1.0;
    for (Integer i = 0; i < n; ++i) p *= std::cos(x[i]);
    return p;
}

// Genz's families with fixed parameters (difficulty a_i, shift u_i).
const double kA[] = {1.5, 2.5, 3.5, 2.0, 3.0, 1.0};
const double kU[] = {0.3, 0.6, 0.45, 0.7, 0.2, 0.55};

double oscillatory(Integer n, const double x[]) {
    double s = 2.0 * M_PI * kU[0];
    for (Integer i = 0; i < n; ++i) s += kA[i] * x[i];
    return std::cos(s);
}
double product_peak(Integer n, const double x[]) {
    double p = 1.0;
    for (Integer i = 0; i < n; ++i) p /= 1.0 / (kA[i] * kA[i]) + (x[i] - kU[i]) * (x[i] - kU[i]);
    return p;
}
double corner_peak(Integer n, const double x[]) {
    double s = 1.0;
    for (Integer i = 0; i < n; ++i) s += kA[i] * x[i];
    return std::pow(s, -(n + 1.0));
}
double gaussian(Integer n, const double x[]) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) s += kA[i] * kA[i] * (x[i] - kU[i]) * (x[i] - kU[i]);
    return std::exp(-s);
}
double continuous(Integer n, const double x[]) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) s += kA[i] * std::fabs(x[i] - kU[i]);
    return std::exp(-s);
}
double discontinuous(Integer n, const double x[]) {
    if (x[0] > kU[0] || x[1] > kU[1]) return 0.0;
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) s += kA[i] * x[i];
    return std::exp(s);
}

double exact_oscillatory(int n) {
    // Re of exp(2 pi i u1) times the product of (exp(i a) - 1) / (i a).
    double re = std::cos(2.0 * M_PI * kU[0]), im = std::sin(2.0 * M_PI * kU[0]);
    for (int i = 0; i < n; ++i) {
        const double fr = std::sin(kA[i]) / kA[i], fi = (1.0 - std::cos(kA[i])) / kA[i];
        const double r = re * fr - im * fi;
        im = re * fi + im * fr;
        re = r;
    }
    return re;
}
double exact_product_peak(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= kA[i] * (std::atan(kA[i] * (1.0 - kU[i])) + std::atan(kA[i] * kU[i]));
    return p;
}
double exact_corner_peak(int n) {
    // Inclusion-exclusion over the corners of the unit box.
    double sum = 0.0, fact = 1.0, prod = 1.0;
    for (int i = 0; i < n; ++i) fact *= i + 1, prod *= kA[i];
    for (int s = 0; s < (1 << n); ++s) {
        double t = 1.0;
        int bits = 0;
        for (int i = 0; i < n; ++i)
            if ((s >> i) & 1) t += kA[i], ++bits;
        sum += (bits % 2 ? -1.0 : 1.0) / t;
    }
    return sum / (fact * prod);
}
double exact_gaussian(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= std::sqrt(M_PI) / (2.0 * kA[i]) * (std::erf(kA[i] * (1.0 - kU[i])) + std::erf(kA[i] * kU[i]));
    return p;
}
double exact_continuous(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= (2.0 - std::exp(-kA[i] * kU[i]) - std::exp(-kA[i] * (1.0 - kU[i]))) / kA[i];
    return p;
}
double exact_discontinuous(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= (std::exp(kA[i] * (i < 2 ? kU[i] : 1.0)) - 1.0) / kA[i];
    return p;
}

const double kZero[6] = {0, 0, 0, 0, 0, 0};
const double kOne[6] = {1, 1, 1, 1, 1, 1};

TEST(MultiAdaptiveQuadrature, ClosedForms) {
    struct Case {
        const char *name;
        Fn f;
        Integer ndim;
        double exact, eps, tol;  // tol: the actual relative error allowed
        Integer maxpts;
    };
    const double e1 = std::exp(1.0) - 1.0, s1 = std::sin(1.0);
    const Case cases[] = {
        {"exp 2d", exp_sum, 2, e1 * e1, 1e-10, 1e-10, 200000},
        {"exp 4d", exp_sum, 4, std::pow(e1, 4), 1e-8, 1e-8, 200000},
        {"exp 6d", exp_sum, 6, std::pow(e1, 6), 1e-6, 1e-6, 2000000},
        {"cos 3d", cos_prod, 3, std::pow(s1, 3), 1e-9, 1e-9, 200000},
        {"cos 5d", cos_prod, 5, std::pow(s1, 5), 1e-7, 1e-7, 2000000},
        {"oscillatory 3d", oscillatory, 3, exact_oscillatory(3), 1e-7, 1e-7, 200000},
        {"product peak 2d", product_peak, 2, exact_product_peak(2), 1e-7, 1e-7, 200000},
        {"product peak 4d", product_peak, 4, exact_product_peak(4), 1e-4, 1e-4, 400000},
        // The estimate of a peak's error is optimistic at coarser requests
        // (at eps 1e-6 the actual error is 2.6e-5).
        {"corner peak 3d", corner_peak, 3, exact_corner_peak(3), 1e-7, 1e-7, 2000000},
        {"gaussian 3d", gaussian, 3, exact_gaussian(3), 1e-6, 1e-6, 200000},
        {"continuous 2d", continuous, 2, exact_continuous(2), 1e-5, 1e-4, 400000},
        {"discontinuous 2d", discontinuous, 2, exact_discontinuous(2), 1e-3, 1e-2, 400000},
    };
    for (const Case &c : cases) {
        const Out o = run(c.ndim, c.f, kZero, kOne, 0, c.maxpts, c.eps);
        EXPECT_EQ(o.code, ZE_NOERROR) << c.name;
        EXPECT_LE(o.relerr, c.eps) << c.name;
        EXPECT_LE(std::fabs(o.result - c.exact), c.tol * std::fabs(c.exact)) << c.name << ": " << o.result
                                                                              << " vs " << c.exact;
        EXPECT_EQ((o.minpts - rule_size(c.ndim)) % (2 * rule_size(c.ndim)), 0) << c.name;
    }
}

// Both rules integrate total degree 5 exactly, so the first box is final.
TEST(MultiAdaptiveQuadrature, DegreeFivePolynomialsNeedOneBox) {
    const double a[] = {-1.0, 0.0, 0.5}, b[] = {2.0, 1.0, 1.5};
    auto poly = [](Integer, const double x[]) {
        return 1.0 + x[0] * x[0] * x[1] * x[1] * x[1] + std::pow(x[0], 5) - 2.0 * x[1] * x[2] +
               x[2] * x[2] * x[2] * x[2];
    };
    // Integral over [-1,2] x [0,1] x [0.5,1.5], term by term.
    const double exact = 3.0 + (9.0 / 3.0) * (1.0 / 4.0) * 1.0 + (63.0 / 6.0) * 1.0 * 1.0 -
                         2.0 * 3.0 * 0.5 * 1.0 + 3.0 * 1.0 * ((std::pow(1.5, 5) - std::pow(0.5, 5)) / 5.0);
    const Out o = run(3, poly, a, b, 0, 1000, 1e-12);
    EXPECT_EQ(o.code, ZE_NOERROR);
    EXPECT_EQ(o.minpts, rule_size(3));
    EXPECT_NEAR(o.result, exact, 1e-13 * exact);
    EXPECT_LE(o.relerr, 1e-14);

    // Degree 7: the degree-7 estimate is exact while the degree-5 one is
    // not, so the error estimate is large and the value right.
    const Out seven = run(2, [](Integer, const double x[]) { return std::pow(x[0], 4) * std::pow(x[1], 3); },
                          kZero, kOne, 0, 17, 1e-12);
    EXPECT_EQ(seven.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_NEAR(seven.result, 1.0 / 20.0, 1e-16);
    EXPECT_GT(seven.relerr, 1e-6);

    const Out zero = run(2, [](Integer, const double *) { return 0.0; }, kZero, kOne, 0, 17, 1e-3);
    EXPECT_EQ(zero.code, ZE_NOERROR);
    EXPECT_EQ(zero.result, 0.0);
    EXPECT_EQ(zero.relerr, 0.0);
    EXPECT_EQ(zero.minpts, 17);
}

// The first application's points, in the order of the rule: the centre, the
// axis points, the plane points, then the corners as a binary counter with
// axis 1 the lowest digit, minus before plus.
TEST(MultiAdaptiveQuadrature, RulePointsInOrder) {
    const double a[] = {0.0, 0.0, 0.0}, b[] = {2.0, 4.0, 6.0};
    g_points.clear();
    g_keep = true;
    run(3, [](Integer n, const double x[]) { keep(n, x); return x[0]; }, a, b, 0, 33, 1e-3);
    g_keep = false;
    ASSERT_EQ(g_points.size(), 33u);
    const double c[] = {1.0, 2.0, 3.0}, h[] = {1.0, 2.0, 3.0};
    const double l2 = std::sqrt(9.0 / 70.0), l4 = std::sqrt(0.9), l5 = std::sqrt(9.0 / 19.0);
    std::vector<std::vector<double>> want{{c[0], c[1], c[2]}};
    for (int i = 0; i < 3; ++i)
        for (double d : {-l2, l2, -l4, l4}) {
            std::vector<double> p(c, c + 3);
            p[i] = c[i] + d * h[i];
            want.push_back(p);
        }
    for (int k = 0; k < 2; ++k)
        for (double sk : {-l4, l4})
            for (int j = k + 1; j < 3; ++j)
                for (double sj : {-l4, l4}) {
                    std::vector<double> p(c, c + 3);
                    p[k] = c[k] + sk * h[k];
                    p[j] = c[j] + sj * h[j];
                    want.push_back(p);
                }
    for (int m = 0; m < 8; ++m) {
        std::vector<double> p(3);
        for (int i = 0; i < 3; ++i) p[i] = c[i] + ((m >> i) & 1 ? l5 : -l5) * h[i];
        want.push_back(p);
    }
    ASSERT_EQ(want.size(), 33u);
    for (std::size_t k = 0; k < 33; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(g_points[k][i], want[k][i], 1e-15) << k << ", " << i;
}

// Equal fourth differences divide along the highest-numbered axis; the
// largest difference wins otherwise. Seen through the centre of the second
// box evaluated (the lower half of the first box).
TEST(MultiAdaptiveQuadrature, DivisionAxis) {
    struct Case {
        Fn f;
        double centre[3];
    };
    const Case cases[] = {
        {[](Integer n, const double x[]) {  // the same sum whatever the order of x
             keep(n, x);
             double t[] = {std::pow(x[0], 6), std::pow(x[1], 6), std::pow(x[2], 6)};
             std::sort(t, t + 3);
             return t[0] + t[1] + t[2];
         },
         {0.5, 0.5, 0.25}},
        {[](Integer n, const double x[]) { keep(n, x); return 2.0 * std::pow(x[0], 6) + std::pow(x[1], 6) + std::pow(x[2], 6); },
         {0.25, 0.5, 0.5}},
        {[](Integer n, const double x[]) { keep(n, x); return std::pow(x[0], 6) + 3.0 * std::pow(x[1], 6); },
         {0.5, 0.25, 0.5}},
    };
    for (const Case &c : cases) {
        g_points.clear();
        g_keep = true;
        run(3, c.f, kZero, kOne, 99, 99, 1e-3);  // one division forced by the minimum
        g_keep = false;
        ASSERT_EQ(g_points.size(), 99u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g_points[33][i], c.centre[i]) << i;
        // The upper half follows.
        std::vector<double> upper(c.centre, c.centre + 3);
        for (int i = 0; i < 3; ++i)
            if (upper[i] == 0.25) upper[i] = 0.75;
        EXPECT_EQ(g_points[66], upper);
    }
}

TEST(MultiAdaptiveQuadrature, ReversedAndDegenerateLimits) {
    const double a[] = {0.0, 0.0, 0.0}, rev[] = {1.0, 0.0, 0.0}, flat[] = {1.0, 0.0, 0.0};
    const double fwd[] = {0.0, 1.0, 1.0};
    const double e1 = std::exp(1.0) - 1.0;
    // b[1] < a[1]: the signed integral.
    const Out r = run(3, exp_sum, rev, fwd, 0, 100000, 1e-8);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_NEAR(r.result, -e1 * e1 * e1, 1e-8 * e1 * e1 * e1);
    const Out both = run(2, exp_sum, kOne, kZero, 0, 100000, 1e-8);
    EXPECT_NEAR(both.result, e1 * e1, 1e-8 * e1 * e1);
    // a[i] = b[i]: zero, at once.
    const Out z = run(3, exp_sum, a, flat, 0, 1000, 1e-8);
    EXPECT_EQ(z.code, ZE_NOERROR);
    EXPECT_EQ(z.result, 0.0);
    EXPECT_EQ(z.relerr, 0.0);
    EXPECT_EQ(z.minpts, rule_size(3));
    // A NaN limit ends within the budget.
    const double nan_lim[] = {NAN, 1.0};
    const Out n = run(2, exp_sum, kZero, nan_lim, 0, 200, 1e-8);
    EXPECT_EQ(n.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_LE(n.minpts, 200);
}

TEST(MultiAdaptiveQuadrature, BudgetAndMinimum) {
    auto hard = [](Integer, const double x[]) { return std::exp(10.0 * x[0]) * std::cos(7.0 * x[1]); };
    for (Integer maxpts : {17, 30, 50}) {
        const Out o = run(2, hard, kZero, kOne, 0, maxpts, 1e-12);
        EXPECT_EQ(o.code, ZE_QUAD_MAX_INTEGRAND_EVAL) << maxpts;
        EXPECT_EQ(o.minpts, 17);
        EXPECT_GT(o.relerr, 1e-12);
        EXPECT_TRUE(std::isfinite(o.result));
    }
    const Out one = run(2, hard, kZero, kOne, 0, 51, 1e-12);
    EXPECT_EQ(one.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_EQ(one.minpts, 51);
    // minpts = maxpts is accepted; a large minimum forces divisions on an
    // integrand the first box already gets right.
    const Out forced = run(2, [](Integer, const double *) { return 2.0; }, kZero, kOne, 17 + 5 * 34,
                           17 + 5 * 34, 1e-3);
    EXPECT_EQ(forced.code, ZE_NOERROR);
    EXPECT_EQ(forced.minpts, 17 + 5 * 34);
    EXPECT_NEAR(forced.result, 2.0, 1e-14);
    const Out more = run(2, exp_sum, kZero, kOne, 100, 1000, 1e-2);
    EXPECT_EQ(more.code, ZE_NOERROR);
    EXPECT_EQ(more.minpts, 17 + 3 * 34);  // the first form R + 2mR not below 100
    // A result below the safe minimum with a nonzero error: relerr 1.
    const Out tiny = run(2, [](Integer, const double x[]) { return 1e-300 * 1e-10 * std::pow(x[0], 7); },
                         kZero, kOne, 0, 200, 0.5);
    EXPECT_EQ(tiny.code, ZE_QUAD_MAX_INTEGRAND_EVAL);
    EXPECT_EQ(tiny.relerr, 1.0);
}

TEST(MultiAdaptiveQuadrature, ArgumentErrors) {
    struct Bad {
        Integer ndim, minpts, maxpts;
        double eps;
        Integer code;
        const char *text;  // a piece of the message
    };
    const Bad bad[] = {
        {1, 0, 1000, 1e-3, ZE_INVALID_INT_RANGE_2, "Value 1 given to ndim not valid"},
        {16, 0, 1000000, 1e-3, ZE_INVALID_INT_RANGE_2, "Correct range is 2 <= ndim <= "},
        {2, 101, 100, 1e-3, ZE_2_INT_ARG_LT, "maxpts = 100 while minpts = 101"},
        {2, 0, 100, 0.0, ZE_REAL_ARG_LE, "eps must not be less than or equal to 0.0"},
        {2, 0, 16, 1e-3, ZE_QUAD_MAX_INTEGRAND_CONS, "maxpts < 17"},
        {15, 0, 33248, 1e-3, ZE_QUAD_MAX_INTEGRAND_CONS, "maxpts >= pow(2, ndim) + 2*ndim*ndim + 2*ndim + 1"},
    };
    int calls = 0;
    static int *counter;
    counter = &calls;
    for (const Bad &c : bad) {
        double result = 3.5, relerr = 4.5;
        Integer minpts = c.minpts;
        zor::test::Recorder rec;
        d01fcc(c.ndim, [](Integer, const double *) { ++*counter; return 1.0; }, kZero, kOne, &minpts,
               c.maxpts, c.eps, &result, &relerr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        EXPECT_NE(std::string(rec.record().message).find(c.text), std::string::npos) << rec.record().message;
        EXPECT_EQ(minpts, 0);
        EXPECT_EQ(result, 3.5);
        EXPECT_EQ(relerr, 4.5);
    }
    EXPECT_EQ(calls, 0);
    // The edges that are accepted.
    const double a15[15] = {}, b15[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const Out o15 = run(15, [](Integer, const double *) { return 1.0; }, a15, b15, 0, 33249, 1e-3);
    EXPECT_EQ(o15.code, ZE_NOERROR);
    EXPECT_NEAR(o15.result, 1.0, 1e-12);
    const Out edge = run(2, [](Integer, const double *) { return 1.0; }, kZero, kOne, 100, 100, 1e-3);
    EXPECT_NE(edge.code, ZE_2_INT_ARG_LT);
}

TEST(MultiAdaptiveQuadrature, AllocationFailure) {
    double result = 3.5, relerr = 4.5;
    Integer minpts = 7;
    zor::test::Recorder rec;
    {
        zor::test::AllocationFailure fail_first(1);
        d01fcc(2, exp_sum, kZero, kOne, &minpts, 1000, 1e-3, &result, &relerr, rec.fail());
    }
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    EXPECT_EQ(minpts, 7);
    EXPECT_EQ(result, 3.5);
}

TEST(CheckOrder, MultiAdaptiveQuadrature) {
    using zor::test::BadArgs;
    const std::vector<zor::test::RecordChecks> family = {
        {"d01fcc", 4, [](BadArgs b, ZorError *f) {
             double result = 0.0, relerr = 0.0;
             Integer minpts = b[1] ? 500 : 0;
             d01fcc(b[0] ? 1 : 2, exp_sum, kZero, kOne, &minpts, b[3] ? 16 : 100, b[2] ? 0.0 : 1e-3,
                    &result, &relerr, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
