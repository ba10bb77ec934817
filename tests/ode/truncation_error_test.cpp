// The deferred-correction auxiliaries of the boundary-value core: the
// m-point weights against a dense solve of their Vandermonde system and
// against exact reproduction of polynomials, and the per-interval
// truncation-error estimate on y = e^x against the trapezoidal rule's
// error series and against the rule's true error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// sum_q w_q z_q^(r-1) = c_r solved by Gaussian elimination with partial
// pivoting on the dense m x m system.
std::vector<double> dense_weights(const std::vector<double> &z, const std::vector<double> &c) {
    const int m = static_cast<int>(z.size());
    std::vector<double> A(m * (m + 1));
    for (int r = 0; r < m; ++r) {
        for (int q = 0; q < m; ++q) A[r * (m + 1) + q] = std::pow(z[q], r);
        A[r * (m + 1) + m] = c[r];
    }
    for (int col = 0; col < m; ++col) {
        int piv = col;
        for (int r = col + 1; r < m; ++r) {
            if (std::fabs(A[r * (m + 1) + col]) > std::fabs(A[piv * (m + 1) + col])) piv = r;
        }
        for (int c2 = 0; c2 <= m; ++c2) std::swap(A[col * (m + 1) + c2], A[piv * (m + 1) + c2]);
        for (int r = col + 1; r < m; ++r) {
            const double f = A[r * (m + 1) + col] / A[col * (m + 1) + col];
            for (int c2 = col; c2 <= m; ++c2) A[r * (m + 1) + c2] -= f * A[col * (m + 1) + c2];
        }
    }
    std::vector<double> w(m);
    for (int r = m - 1; r >= 0; --r) {
        double s = A[r * (m + 1) + m];
        for (int q = r + 1; q < m; ++q) s -= A[r * (m + 1) + q] * w[q];
        w[r] = s / A[r * (m + 1) + r];
    }
    return w;
}

// A mildly non-uniform mesh of np points on [0, 1].
std::vector<double> mesh(int np, double wobble = 0.3) {
    std::vector<double> x(np);
    for (int i = 0; i < np; ++i) {
        const double u = static_cast<double>(i) / (np - 1);
        x[i] = u + wobble * u * (1.0 - u) * (0.5 - u);
    }
    return x;
}

TEST(BvpTruncation, WeightsSolveTheirVandermondeSystem) {
    const std::vector<double> x = mesh(14);
    struct Case {
        Integer i, m, s;
    };
    for (const Case c : {Case{1, 4, 1}, Case{5, 6, 3}, Case{7, 8, 4}, Case{13, 6, 6}, Case{6, 2, 1}}) {
        const double t = 0.5 * (x[c.i - 1] + x[c.i]);
        const double h = x[c.i] - x[c.i - 1];
        std::vector<double> z(c.m), coef(c.m), w(c.m, kNaN), zw(c.m, kNaN);
        for (int q = 0; q < c.m; ++q) {
            z[q] = (x[c.i - c.s + q] - t) / h;
            coef[q] = std::cos(1.0 + q);
        }
        d02raw(&c.i, &c.m, &c.s, w.data(), coef.data(), x.data(), 14, t, zw.data());
        const std::vector<double> ref = dense_weights(z, coef);
        for (int q = 0; q < c.m; ++q) {
            EXPECT_NEAR(zw[q], z[q], 1e-15 * (1.0 + std::fabs(z[q])));
            EXPECT_NEAR(w[q], ref[q], 1e-9 * (1.0 + std::fabs(ref[q]))) << c.i << " " << c.m << " " << q;
        }
    }
}

// With coef the unit vector the weights interpolate: every polynomial of
// degree below m is reproduced at t up to rounding.
TEST(BvpTruncation, UnitCoefficientsInterpolatePolynomials) {
    const std::vector<double> x = mesh(12, 0.5);
    for (const Integer m : {2, 3, 5, 7}) {
        for (Integer i = 1; i + m <= 12; i += 2) {
            const Integer s = 1;
            for (const double t : {x[i - 1], 0.5 * (x[i - 1] + x[i]), x[i] + 0.03}) {
                std::vector<double> coef(m, 0.0), w(m), z(m);
                coef[0] = 1.0;
                d02raw(&i, &m, &s, w.data(), coef.data(), x.data(), 12, t, z.data());
                for (int deg = 0; deg < m; ++deg) {
                    double sum = 0.0;
                    for (int q = 0; q < m; ++q) sum += w[q] * std::pow(x[i - s + q] - 0.4, deg);
                    EXPECT_NEAR(sum, std::pow(t - 0.4, deg), 1e-12) << m << " " << i << " " << deg;
                }
            }
        }
    }
}

// The table of the trapezoidal rule's error expansion: entry 2j holds
// -(j/(2j+1)) 0.5^(2j-1), odd entries 0; entries 0 and 1 are cleared by
// the estimate itself.
std::vector<double> expansion() {
    std::vector<double> c(50, 0.0);
    c[0] = 7.0, c[1] = -3.0;  // cleared before use
    for (int j = 1; j <= 20; ++j) c[2 * j] = -(j / (2.0 * j + 1.0)) * std::pow(0.5, 2 * j - 1);
    return c;
}

// f = e^x for two components (e^x and 2 e^x) on a non-uniform mesh.
struct Exp {
    std::vector<double> x, f;
    int np;
    explicit Exp(int np_) : x(mesh(np_)), np(np_) {
        f.resize(2 * np);
        for (int i = 0; i < np; ++i) f[2 * i] = std::exp(x[i]), f[2 * i + 1] = 2.0 * std::exp(x[i]);
    }
    std::vector<double> estimate(Integer k, Integer *flag) {
        std::vector<double> coef = expansion(), out(2 * (np - 1), kNaN), wz(50), ww(50);
        const Integer nout = 2 * np;
        *flag = -1;
        d02rax(k, 2, 2, np - 1, 2, coef.data(), x.data(), np, f.data(), out.data(), &nout, wz.data(), ww.data(), flag);
        if (*flag == 0) {
            EXPECT_EQ(coef[0], 0.0);
            EXPECT_EQ(coef[1], 0.0);
        }
        return out;
    }
};

// Level k against the series sum_{j<=k} -(2j/(2j+1)!) (h/2)^(2j) y^(2j+1)(t)
// and h times it against the true error of the trapezoidal rule, each to
// the order of the first omitted term.
TEST(BvpTruncation, EstimateMatchesTheErrorSeries) {
    for (const Integer k : {1, 2, 3}) {
        double worst_series[2] = {0, 0}, worst_true[2] = {0, 0};
        int idx = 0;
        for (const int np : {21, 41}) {
            Exp e(np);
            Integer flag;
            const std::vector<double> out = e.estimate(k, &flag);
            ASSERT_EQ(flag, 0);
            for (int i = 0; i + 1 < np; ++i) {
                const double h = e.x[i + 1] - e.x[i], t = 0.5 * (e.x[i] + e.x[i + 1]);
                double series = 0.0, fact = 1.0;
                for (int j = 1; j <= k; ++j) {
                    fact *= (2.0 * j) * (2.0 * j + 1.0);
                    series += -(2.0 * j / fact) * std::pow(h / 2.0, 2 * j) * std::exp(t);
                }
                const double trap = std::exp(e.x[i + 1]) - std::exp(e.x[i]) -
                                    h / 2.0 * (std::exp(e.x[i]) + std::exp(e.x[i + 1]));
                for (int j = 0; j < 2; ++j) {
                    const double scale = j + 1.0;
                    const double est = out[i * 2 + j];
                    worst_series[idx] = zor::test::worst(worst_series[idx], std::fabs(est - scale * series) / std::pow(h, 2 * k + 1));
                    worst_true[idx] = zor::test::worst(worst_true[idx], std::fabs(h * est - scale * trap) / std::pow(h, 2 * k + 3));
                }
            }
            ++idx;
        }
        // Scaled by the order of the first omitted term the differences stay
        // bounded as the mesh is halved.
        EXPECT_LT(worst_series[0], 1.0) << k;
        EXPECT_LT(worst_series[1], 1.0) << k;
        EXPECT_LT(worst_true[0], 1.0) << k;
        EXPECT_LT(worst_true[1], 1.0) << k;
        // (at level 3 on the finer mesh h^9 is near the rounding level of
        // the rule's error itself)
        if (k < 3) {
            EXPECT_LT(worst_true[1], 1.5 * worst_true[0]) << k;
        }
    }
}

// Too few points for the level, or a level or step below 1: flag 1 and
// nothing written.
TEST(BvpTruncation, TooFewPoints) {
    struct Case {
        int np;
        Integer k, step;
        Integer flag;
    };
    // m = 2k + 2 points are needed
    for (const Case c : {Case{4, 1, 2, 0}, Case{5, 2, 2, 1}, Case{6, 2, 2, 0}, Case{6, 0, 2, 1}, Case{9, 1, 0, 1}}) {
        Exp e(c.np);
        std::vector<double> coef = expansion(), out(2 * c.np, kNaN), wz(50), ww(50);
        const Integer nout = 2 * c.np;
        Integer flag = -1;
        d02rax(c.k, c.step, 2, c.np - 1, 2, coef.data(), e.x.data(), c.np, e.f.data(), out.data(), &nout, wz.data(),
               ww.data(), &flag);
        EXPECT_EQ(flag, c.flag) << c.np << " " << c.k;
        if (c.flag == 1) {
            EXPECT_TRUE(std::isnan(out[0]));
            EXPECT_EQ(coef[0], 7.0);
        } else {
            for (int i = 0; i < 2 * (c.np - 1); ++i) EXPECT_FALSE(std::isnan(out[i]));
        }
    }
}

}  // namespace
