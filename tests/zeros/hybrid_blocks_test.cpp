// Building blocks of the hybrid method, checked through identities: A = QR
// with Q orthogonal, R p = qtf, the rank-1 update Q (R + v u^T) = Q' R',
// difference Jacobians against analytic ones, norms against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hybrid_problems.h"
#include "support/worst.h"
#include "zorvane/c05.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fixed well-spread matrix (row-major, trailing dimension td).
std::vector<double> sample_matrix(int n, int td) {
    std::vector<double> a(static_cast<size_t>(n) * td, kNaN);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i * td + j] = std::sin(1.0 + 3.0 * i + 7.0 * j * j) + (i == j ? 2.0 : 0.0);
    return a;
}

// Position of R(i, j), i <= j, packed row by row.
size_t rpos(int n, int i, int j) { return static_cast<size_t>(i) * n - i * (i - 1) / 2 + (j - i); }

// R from the packed triangle as a full row-major n by n matrix.
std::vector<double> unpack(int n, const std::vector<double> &r) {
    std::vector<double> full(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) full[i * n + j] = r[rpos(n, i, j)];
    return full;
}

// Factorises a (n by n, trailing td) and returns Q (trailing td) and R packed.
void factor(int n, std::vector<double> &a, int td, std::vector<double> &r) {
    std::vector<double> rdiag(n), colnorm(n), w(n);
    c05ncx(n, a.data(), td, rdiag.data(), colnorm.data());
    r.assign(n * (n + 1) / 2, 0.0);
    for (int i = 0; i < n; ++i) {
        r[rpos(n, i, i)] = rdiag[i];
        for (int j = i + 1; j < n; ++j) r[rpos(n, i, j)] = a[i * td + j];
    }
    c05ncw(n, a.data(), td, w.data());
}

void expect_orthogonal(int n, const std::vector<double> &q, int td) {
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            double s = 0.0;
            for (int j = 0; j < n; ++j) s += q[j * td + i] * q[j * td + k];
            EXPECT_NEAR(s, i == k ? 1.0 : 0.0, 1e-14);
        }
}

// max |Q R - A| over the n by n part.
double product_error(int n, const std::vector<double> &q, int td, const std::vector<double> &rfull,
                     const std::vector<double> &a, int tda) {
    double err = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += q[i * td + k] * rfull[k * n + j];
            err = zor::test::worst(err, std::fabs(s - a[i * tda + j]));
        }
    return err;
}

TEST(HybridBlocks, QrFactorisationAndOrthogonalFactor) {
    for (int n : {1, 2, 5, 8}) {
        SCOPED_TRACE(n);
        const int td = n + 2;
        const std::vector<double> a0 = sample_matrix(n, td);
        std::vector<double> a = a0, rdiag(n), colnorm(n);
        c05ncx(n, a.data(), td, rdiag.data(), colnorm.data());
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int i = 0; i < n; ++i) s += a0[i * td + j] * a0[i * td + j];
            EXPECT_NEAR(colnorm[j], std::sqrt(s), 1e-15 * std::sqrt(s));
            // Reflector vectors start with 1 + |a_jj| / |norm| in [1, 2].
            EXPECT_GE(a[j * td + j], 1.0);
            EXPECT_LE(a[j * td + j], 2.0);
        }
        a = a0;
        std::vector<double> r;
        factor(n, a, td, r);
        expect_orthogonal(n, a, td);
        EXPECT_LT(product_error(n, a, td, unpack(n, r), a0, td), 1e-14);
        for (int i = 0; i < n; ++i) {  // padding untouched
            EXPECT_TRUE(std::isnan(a[i * td + n]));
            EXPECT_TRUE(std::isnan(a[i * td + n + 1]));
        }
    }
}

TEST(HybridBlocks, ZeroColumnBelowTheDiagonalTakesNoReflection) {
    const int n = 4, td = 4;
    // A column that is zero everywhere.
    std::vector<double> rdiag(n), colnorm(n);
    std::vector<double> b0 = sample_matrix(n, td);
    for (int i = 0; i < n; ++i) b0[i * td + 2] = 0.0;
    std::vector<double> b = b0;
    c05ncx(n, b.data(), td, rdiag.data(), colnorm.data());
    EXPECT_EQ(rdiag[2], 0.0);
    EXPECT_EQ(colnorm[2], 0.0);
    for (int i = 2; i < n; ++i) EXPECT_EQ(b[i * td + 2], 0.0);  // no reflector stored
    b = b0;
    std::vector<double> r;
    factor(n, b, td, r);
    expect_orthogonal(n, b, td);
    EXPECT_LT(product_error(n, b, td, unpack(n, r), b0, td), 1e-14);
    // The zero matrix: Q = I, R = 0.
    std::vector<double> z(n * td, 0.0);
    factor(n, z, td, r);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) EXPECT_EQ(z[i * td + j], i == j ? 1.0 : 0.0);
    for (double v : r) EXPECT_EQ(std::fabs(v), 0.0);
}

TEST(HybridBlocks, DoglegStep) {
    const int n = 4;
    std::vector<double> a = sample_matrix(n, n), r;
    factor(n, a, n, r);
    const std::vector<double> rfull = unpack(n, r), xscale = {1.0, 2.0, 0.5, 3.0};
    const std::vector<double> qtf = {0.3, -1.2, 0.7, 2.0};
    std::vector<double> p(n), w1(n), w2(n);
    auto scaled_norm = [&](const std::vector<double> &v) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) s += (xscale[j] * v[j]) * (xscale[j] * v[j]);
        return std::sqrt(s);
    };
    // A large radius: the Gauss-Newton step R p = qtf.
    std::vector<double> rc = r;
    c05ncu(n, rc.data(), xscale.data(), qtf.data(), 1e6, p.data(), w1.data(), w2.data());
    EXPECT_EQ(rc, r);
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) s += rfull[i * n + j] * p[j];
        EXPECT_NEAR(s, qtf[i], 1e-13);
    }
    const double gn = scaled_norm(p);
    // Radius exactly the Gauss-Newton length: the same step.
    std::vector<double> p2(n);
    c05ncu(n, rc.data(), xscale.data(), qtf.data(), gn, p2.data(), w1.data(), w2.data());
    EXPECT_EQ(p2, p);
    // Smaller radii: the step lies on the boundary and decreases the model.
    for (double frac : {0.9, 0.5, 0.1, 1e-3}) {
        const double delta = frac * gn;
        c05ncu(n, rc.data(), xscale.data(), qtf.data(), delta, p2.data(), w1.data(), w2.data());
        EXPECT_NEAR(scaled_norm(p2), delta, 1e-12 * delta) << frac;
        double model = 0.0, base = 0.0;
        for (int i = 0; i < n; ++i) {
            double s = 0.0;
            for (int j = 0; j < n; ++j) s += rfull[i * n + j] * p2[j];
            model += (s - qtf[i]) * (s - qtf[i]);
            base += qtf[i] * qtf[i];
        }
        EXPECT_LT(model, base);
    }
    // qtf = 0 gives p = 0.
    const std::vector<double> zero(n, 0.0);
    c05ncu(n, rc.data(), xscale.data(), zero.data(), 1.0, p2.data(), w1.data(), w2.data());
    for (double v : p2) EXPECT_EQ(v, 0.0);
    // A zero diagonal element: no division by zero, r restored bit for bit.
    std::vector<double> rs = r;
    rs[rpos(n, 2, 2)] = 0.0;
    std::vector<double> rs0 = rs;
    c05ncu(n, rs.data(), xscale.data(), qtf.data(), 1e3, p2.data(), w1.data(), w2.data());
    EXPECT_EQ(rs, rs0);
    for (double v : p2) EXPECT_TRUE(std::isfinite(v));
}

TEST(HybridBlocks, RankOneUpdateAndRotations) {
    for (int n : {1, 2, 3, 6}) {
        SCOPED_TRACE(n);
        std::vector<double> q = sample_matrix(n, n), r;
        factor(n, q, n, r);
        const std::vector<double> q0 = q, rfull0 = unpack(n, r);
        std::vector<double> u(n), v(n), w(n);
        for (int j = 0; j < n; ++j) {
            u[j] = std::cos(2.0 + j);
            v[j] = 0.5 - std::sin(1.0 + 2.0 * j);
        }
        // Target: Q (R + v u^T).
        std::vector<double> target(n * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0.0;
                for (int k = 0; k < n; ++k) s += q0[i * n + k] * (rfull0[k * n + j] + v[k] * u[j]);
                target[i * n + j] = s;
            }
        std::vector<double> vv = v;
        Integer sing = -1;
        c05ncz(n, n, r.data(), u.data(), vv.data(), w.data(), &sing);
        EXPECT_EQ(sing, 0);
        c05ncy(n, n, q.data(), n, vv.data(), w.data());
        expect_orthogonal(n, q, n);
        EXPECT_LT(product_error(n, q, n, unpack(n, r), target, n), 1e-13);
        // The same rotations on a 1 by n row: (Q^T b)^T rotated equals (Q'^T b)^T.
        std::vector<double> b(n), row(n), want(n);
        for (int i = 0; i < n; ++i) b[i] = 1.0 + i;
        for (int j = 0; j < n; ++j) {
            double s = 0.0, t = 0.0;
            for (int i = 0; i < n; ++i) {
                s += q0[i * n + j] * b[i];
                t += q[i * n + j] * b[i];
            }
            row[j] = s;
            want[j] = t;
        }
        c05ncy(1, n, row.data(), 1, vv.data(), w.data());
        for (int j = 0; j < n; ++j) EXPECT_NEAR(row[j], want[j], 1e-13);
    }
    // n = 1: S := S + v u, no rotation; sing when the result is zero.
    double s = 2.0, u = 4.0, v = -0.5, w = 9.0;
    Integer sing = -1;
    c05ncz(1, 1, &s, &u, &v, &w, &sing);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(sing, 1);
    s = 2.0;
    v = 0.25;
    c05ncz(1, 1, &s, &u, &v, &w, &sing);
    EXPECT_EQ(s, 3.0);
    EXPECT_EQ(sing, 0);
}

TEST(HybridBlocks, RotationCodes) {
    // A code above 1 in magnitude stands for 1/cos; below for sin.
    for (double tau : {0.6, -0.6, 1.25, -1.25}) {
        double a[2] = {1.0, 0.0};  // one row, two columns
        const double vcode[1] = {tau}, wcode[1] = {0.0};
        c05ncy(1, 2, a, 2, vcode, wcode);
        const double cs = std::fabs(tau) > 1.0 ? 1.0 / tau : std::sqrt(1.0 - tau * tau);
        const double sn = std::fabs(tau) > 1.0 ? std::sqrt(1.0 - cs * cs) : tau;
        // Pair (column 1, column 0): column 1 := cs*a1 + sn*a0, column 0 := cs*a0 - sn*a1.
        EXPECT_NEAR(a[1], sn, 1e-15);
        EXPECT_NEAR(a[0], cs, 1e-15);
    }
}

// Counts calls of the function of the difference Jacobian.
int g_calls = 0;
int g_stop_at = -1;
const c05test::Problem *g_p = nullptr;
void fun4(Integer n, const double x[], double fvec[], Integer *userflag) {
    ++g_calls;
    g_p->eval(n, x, fvec, nullptr, 0);
    if (g_calls == g_stop_at) *userflag = -5;
}

TEST(HybridBlocks, DifferenceJacobian) {
    const auto &p = c05test::problems()[10];  // Broyden tridiagonal, n = 10
    const int n = p.n, td = n + 1;
    std::vector<double> x = p.x0, fvec(n), exact(n * td), fjac(n * td, kNaN), w1(n), w2(n);
    x[3] = 0.0;  // a zero component takes the bare step
    p.eval(n, x.data(), fvec.data(), exact.data(), td);
    g_p = &p;
    struct Case {
        Integer lower, upper;
        int calls;
    } cases[] = {{n - 1, n - 1, 10}, {1, 1, 3}, {2, 1, 4}, {0, 0, 1}};
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.calls);
        g_calls = 0;
        g_stop_at = -1;
        std::vector<double> xc = x;
        Integer flag = 2;
        c05ncv(fun4, n, xc.data(), fvec.data(), fjac.data(), td, &flag, cs.lower, cs.upper, 0.0,
               w1.data(), w2.data());
        EXPECT_EQ(g_calls, cs.calls);
        EXPECT_EQ(flag, 2);
        EXPECT_EQ(xc, x);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const bool in_band = j - cs.upper <= i && i <= j + cs.lower;
                const double want = in_band ? exact[i * td + j] : 0.0;
                // A band narrower than the function's own mixes neighbouring
                // columns into the diagonal: only the zeros outside are checked.
                if (in_band && (cs.lower < 1 || cs.upper < 1)) continue;
                EXPECT_NEAR(fjac[i * td + j], want, 1e-6 * (1.0 + std::fabs(want)))
                    << i << "," << j;
            }
            EXPECT_TRUE(std::isnan(fjac[i * td + n]));
        }
    }
    // eps_fun widens the step: the error of the forward difference grows
    // with it (the function is quadratic, so the error is h * second derivative / 2).
    {
        std::vector<double> xc = x;
        Integer flag = 2;
        c05ncv(fun4, n, xc.data(), fvec.data(), fjac.data(), td, &flag, n - 1, n - 1, 1e-6,
               w1.data(), w2.data());
        const double h = std::sqrt(1e-6) * std::fabs(x[0]);
        EXPECT_NEAR(fjac[0], exact[0] - 2.0 * h, 1e-9);
    }
    // A stop: returns at once, the displaced components stay displaced.
    for (Integer band : {n - 1, 1}) {
        g_calls = 0;
        g_stop_at = 2;
        std::vector<double> xc = x;
        Integer flag = 2;
        c05ncv(fun4, n, xc.data(), fvec.data(), fjac.data(), td, &flag, band, band, 0.0, w1.data(),
               w2.data());
        EXPECT_EQ(flag, -5);
        EXPECT_EQ(g_calls, 2);
        const int group = band == 1 ? 3 : n;
        for (int j = 0; j < n; ++j) {
            const bool displaced = band == 1 ? j % group == 1 : j == 1;
            if (displaced) {
                const double h =
                    x[j] == 0.0 ? std::sqrt(0x1.004p-53) : std::sqrt(0x1.004p-53) * std::fabs(x[j]);
                EXPECT_EQ(xc[j], x[j] + h) << j;
            } else {
                EXPECT_EQ(xc[j], x[j]) << j;
            }
        }
    }
}

TEST(HybridBlocks, SafeNorm) {
    struct Case {
        std::vector<double> x;
        double norm;
    } cases[] = {
        {{0.0, 0.0, 0.0}, 0.0},
        {{3.0, 4.0}, 5.0},
        {{3e-200, 4e-200, 0.0}, 5e-200},
        {{3e200, -4e200}, 5e200},
        {{1e200, 1.0, 1.0, 1.0}, 1e200},
        {{1e-20, 3.0, 4.0}, 5.0},
        {{3e-20, 4e-20}, 5e-20},
        {{1e-19, 1e19}, 1e19},
        {{-2.0}, 2.0},
    };
    for (const auto &cs : cases) {
        const double v = c05nct(static_cast<Integer>(cs.x.size()), cs.x.data());
        EXPECT_NEAR(v, cs.norm, 4e-16 * cs.norm) << cs.norm;
    }
    EXPECT_TRUE(std::isnan(c05nct(2, std::vector<double>{1.0, kNaN}.data())));
}

}  // namespace
