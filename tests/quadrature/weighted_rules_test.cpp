// Building blocks of the weighted integrators: the 15-point rule on f*w
// (d01apz), the Chebyshev coefficients from 25 values (d01anx), the
// library's weight functions (d01aqz, d01apy) and the moments of the
// end-point weights (d01apw).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

const double kPi = std::numbers::pi;

double one_weight(double, double, double, double, double, Integer) { return 1.0; }

// cos(k pi/24), k = 1..11, computed here (long double, rounded).
std::vector<double> cosines() {
    std::vector<double> c(11);
    for (int k = 1; k <= 11; ++k)
        c[k - 1] = static_cast<double>(std::cos(static_cast<long double>(k) *
                                                std::numbers::pi_v<long double> / 24.0L));
    return c;
}

// Coefficients of g in T_j by the defining cosine sums (ends halved), in
// long double.
void direct_coefficients(const double g[25], double c12[13], double c24[25]) {
    const long double pi = std::numbers::pi_v<long double>;
    for (int j = 0; j <= 24; ++j) {
        long double s = 0.0L;
        for (int k = 0; k <= 24; ++k) {
            const long double w = (k == 0 || k == 24) ? 0.5L : 1.0L;
            s += w * g[k] * std::cos(static_cast<long double>(j * k) * pi / 24.0L);
        }
        c24[j] = static_cast<double>(s / ((j == 0 || j == 24) ? 24.0L : 12.0L));
    }
    for (int j = 0; j <= 12; ++j) {
        long double s = 0.0L;
        for (int m = 0; m <= 12; ++m) {
            const long double w = (m == 0 || m == 12) ? 0.5L : 1.0L;
            s += w * g[2 * m] * std::cos(static_cast<long double>(j * m) * pi / 12.0L);
        }
        c12[j] = static_cast<double>(s / ((j == 0 || j == 12) ? 12.0L : 6.0L));
    }
}

// Runs d01anx on g(t_k), ends halved as the routine expects.
void coefficients(const double g[25], double c12[13], double c24[25], double fval[25]) {
    for (int k = 0; k < 25; ++k) fval[k] = g[k];
    fval[0] *= 0.5;
    fval[24] *= 0.5;
    const std::vector<double> c = cosines();
    d01anx(c.data(), fval, c12, c24);
}

double t_k(int n, double t) { return std::cos(n * std::acos(std::fmax(-1.0, std::fmin(1.0, t)))); }

}  // namespace

TEST(D01anx, AgreesWithTheCosineSumsAndLeavesTheValuesAsDocumented) {
    // Arbitrary data: every coefficient against the defining sums.
    double g[25];
    for (int k = 0; k < 25; ++k) g[k] = std::sin(1.7 * k + 0.3) + 0.01 * k * k;
    double c12[13], c24[25], fval[25], r12[13], r24[25];
    coefficients(g, c12, c24, fval);
    direct_coefficients(g, r12, r24);
    for (int j = 0; j <= 24; ++j) EXPECT_NEAR(c24[j], r24[j], 4e-15) << "degree " << j;
    for (int j = 0; j <= 12; ++j) EXPECT_NEAR(c12[j], r12[j], 4e-15) << "degree " << j;
    EXPECT_EQ(c24[12], c12[12]);
    // The upper half is as passed; element 0 holds the sum of the five
    // values t_0, t_6, ..., t_24 (ends halved).
    for (int k = 12; k < 25; ++k) EXPECT_EQ(fval[k], k == 24 ? 0.5 * g[24] : g[k]);
    EXPECT_NEAR(fval[0], 0.5 * g[0] + g[6] + g[12] + g[18] + 0.5 * g[24], 1e-14);
}

TEST(D01anx, ChebyshevPolynomialsAndAliasing) {
    const std::vector<double> c = cosines();
    const struct {
        int degree;
        int in12;  // where the short series puts it (-1: nowhere)
    } cases[] = {{0, 0}, {5, 5}, {12, 12}, {13, 11}, {20, 4}, {24, 0}};
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.degree);
        double g[25];
        for (int k = 0; k < 25; ++k) g[k] = t_k(tc.degree, k == 0 ? 1.0 : k == 24 ? -1.0 : std::cos(k * kPi / 24.0));
        double c12[13], c24[25], fval[25];
        coefficients(g, c12, c24, fval);
        for (int j = 0; j <= 24; ++j) EXPECT_NEAR(c24[j], j == tc.degree ? 1.0 : 0.0, 1e-14) << j;
        for (int j = 0; j <= 12; ++j) EXPECT_NEAR(c12[j], j == tc.in12 ? 1.0 : 0.0, 1e-14) << j;
    }
}

TEST(D01apz, PolynomialsConstantsAndReversal) {
    const double eps = x02ajc();
    // A constant on [0, 2]: exact, no deviation, error at the round-off floor.
    {
        double r, e, ai, md;
        Integer count = 4;
        d01apz([](double) { return 1.0; }, one_weight, 0, 0, 0, 0, 0, 0.0, 2.0, &r, &e, &ai, &md, &count);
        EXPECT_NEAR(r, 2.0, 4 * eps);
        EXPECT_NEAR(ai, 2.0, 4 * eps);
        EXPECT_EQ(md, 0.0);
        EXPECT_DOUBLE_EQ(e, 100.0 * eps);
        EXPECT_EQ(count, 19);
    }
    // x^n on [-0.5, 1.5], n = 0..24 (through f or through w): exact up to
    // degree 22 (not at 24); Gauss and Kronrod agree up to degree 13 (error at the
    // floor), not from degree 14 on.
    static int g_n;
    for (int n = 0; n <= 24; ++n) {
        SCOPED_TRACE(n);
        g_n = n;
        const double exact = (std::pow(1.5, n + 1) - std::pow(-0.5, n + 1)) / (n + 1);
        double r, e, ai, md, r2, e2, ai2, md2;
        Integer count = 0;
        d01apz([](double x) { return std::pow(x, g_n); }, one_weight, 0, 0, 0, 0, 0, -0.5, 1.5, &r, &e,
               &ai, &md, &count);
        d01apz([](double) { return 1.0; },
               [](double x, double, double, double, double, Integer) { return std::pow(x, g_n); }, 0,
               0, 0, 0, 0, -0.5, 1.5, &r2, &e2, &ai2, &md2, &count);
        EXPECT_EQ(count, 30);
        EXPECT_EQ(r, r2);
        EXPECT_EQ(e, e2);
        const double floor = 50.0 * eps * ai;
        if (n <= 22) {
            EXPECT_NEAR(r, exact, 32 * eps * std::fabs(exact));
        }
        if (n == 24) {
            EXPECT_GT(std::fabs(r - exact), 1e3 * eps * std::fabs(exact));
        }
        if (n <= 13) {
            EXPECT_EQ(e, floor);
        } else {
            EXPECT_GT(e, 10 * floor);
        }
        // Reversed interval: result negated, the rest unchanged.
        double rr, er, air, mdr;
        d01apz([](double x) { return std::pow(x, g_n); }, one_weight, 0, 0, 0, 0, 0, 1.5, -0.5, &rr,
               &er, &air, &mdr, &count);
        EXPECT_EQ(rr, -r);
        EXPECT_EQ(er, e);
        EXPECT_EQ(air, ai);
        EXPECT_EQ(md, mdr);
    }
}

TEST(D01apz, CallsInteriorNodesInOrderAndPassesTheWeightParameters) {
    static std::vector<double> f_at, w_at;
    static bool params_ok;
    f_at.clear();
    w_at.clear();
    params_ok = true;
    double r, e, ai, md;
    Integer count = 0;
    d01apz([](double x) { f_at.push_back(x); return 1.0; },
           [](double x, double p1, double p2, double p3, double p4, Integer kind) {
               w_at.push_back(x);
               params_ok = params_ok && p1 == 1.5 && p2 == -2.0 && p3 == 0.25 && p4 == 8.0 && kind == 3;
               return 1.0;
           },
           1.5, -2.0, 0.25, 8.0, 3, 1.0, 3.0, &r, &e, &ai, &md, &count);
    ASSERT_EQ(f_at.size(), 15u);
    EXPECT_EQ(f_at, w_at);
    EXPECT_TRUE(params_ok);
    // Centre, then the Gauss pairs from the outside in, then the others;
    // the left point of each pair first.
    const int order[7] = {1, 3, 5, 0, 2, 4, 6};
    const double xk[7] = {0.9914553711208126, 0.9491079123427585, 0.8648644233597691,
                          0.7415311855993945, 0.5860872354676911, 0.4058451513773972,
                          0.20778495500789848};
    EXPECT_EQ(f_at[0], 2.0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(f_at[1 + 2 * i], 2.0 - xk[order[i]]) << i;
        EXPECT_DOUBLE_EQ(f_at[2 + 2 * i], 2.0 + xk[order[i]]) << i;
    }
    for (double x : f_at) {
        EXPECT_GT(x, 1.0);
        EXPECT_LT(x, 3.0);
    }
    // a = b: fifteen calls at a, all outputs zero.
    count = 0;
    d01apz([](double) { return 7.0; }, one_weight, 0, 0, 0, 0, 0, 2.0, 2.0, &r, &e, &ai, &md, &count);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(ai, 0.0);
    EXPECT_EQ(md, 0.0);
}

TEST(WeightFunctions, CauchyAndEndPointWeights) {
    EXPECT_EQ(d01aqz(3.0, 1.0, 9.0, 9.0, 9.0, 9), 0.5);
    EXPECT_EQ(d01aqz(-1.0, 1.0, 0.0, 0.0, 0.0, 0), -0.5);
    // x = 1.5 in [1, 5], alfa 0.5, beta 2: (0.5)^0.5 (3.5)^2.
    const double v = std::sqrt(0.5) * 12.25;
    EXPECT_DOUBLE_EQ(d01apy(1.5, 1.0, 5.0, 0.5, 2.0, 1), v);
    EXPECT_DOUBLE_EQ(d01apy(1.5, 1.0, 5.0, 0.5, 2.0, 2), v * std::log(0.5));
    EXPECT_DOUBLE_EQ(d01apy(1.5, 1.0, 5.0, 0.5, 2.0, 3), v * std::log(3.5));
    EXPECT_DOUBLE_EQ(d01apy(1.5, 1.0, 5.0, 0.5, 2.0, 4), v * std::log(0.5) * std::log(3.5));
    for (Integer kind : {0, 5, -1}) EXPECT_EQ(d01apy(1.5, 1.0, 5.0, 0.5, 2.0, kind), 0.0);
}

namespace {
struct MomentRow {
    double exponent;
    double plain[25];
    double log[25];
};
const MomentRow kMoments[] = {
#define QUAD_MOMENTS
#include "../data/quadrature_weighted.inc"
#undef QUAD_MOMENTS
};
}  // namespace

TEST(D01apw, MomentsAgainstQuadratureOfTheirDefinitions) {
    // mpmath's integrals of (1 + t)^e T_k and (1 + t)^e log((1 + t)/2) T_k;
    // the right-end moments are those of the reflected weight, so degree k
    // carries the sign (-1)^k.
    for (const MomentRow &row : kMoments) {
        SCOPED_TRACE(row.exponent);
        for (Integer kind = 1; kind <= 4; ++kind) {
            double ml[25], mr[25], mll[25], mrl[25];
            for (int k = 0; k < 25; ++k) mll[k] = mrl[k] = -99.0;
            d01apw(row.exponent, row.exponent, ml, mr, mll, mrl, kind);
            const double scale = std::fabs(row.plain[0]);
            for (int k = 0; k < 25; ++k) {
                const double sign = k % 2 ? -1.0 : 1.0;
                EXPECT_NEAR(ml[k], row.plain[k], 2e-13 * scale) << kind << " " << k;
                EXPECT_NEAR(mr[k], sign * row.plain[k], 2e-13 * scale) << kind << " " << k;
                if (kind == 2 || kind == 4) {
                    EXPECT_NEAR(mll[k], row.log[k], 2e-13 * scale) << k;
                }
                else EXPECT_EQ(mll[k], -99.0);
                if (kind == 3 || kind == 4) {
                    EXPECT_NEAR(mrl[k], sign * row.log[k], 2e-13 * scale) << k;
                }
                else EXPECT_EQ(mrl[k], -99.0);
            }
        }
    }
}
