// Real plane rotations in tangent form, rotation sequences and the two styles
// of elementary reflection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zorvane/f06.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kFlmax = 0x1p1022;

// Applies the rotation (c, s) to (u, v) in place.
void rotate(double c, double s, double &u, double &v) {
    const double nu = c * u + s * v;
    v = -s * u + c * v;
    u = nu;
}

double norm2(const std::vector<double> &v) {
    long double sum = 0;
    for (double e : v) sum += static_cast<long double>(e) * e;
    return static_cast<double>(std::sqrt(sum));
}

TEST(GuardedQuotient, Cases) {
    struct Case {
        double a, b, result;
        Zor_Boolean flag;
    };
    const Case cases[] = {
        {6, 3, 2, FALSE},           {0, 0, 0, TRUE},
        {0, 5, 0, FALSE},           {1, 0, kFlmax, TRUE},
        {-1, 0, -kFlmax, TRUE},     {1e300, 1e-10, kFlmax, TRUE},
        {1e300, -1e-10, -kFlmax, TRUE}, {-1e300, -1e-10, kFlmax, TRUE},
        {1e-300, 1e10, 0, FALSE},   {-3, 0.5, -6, FALSE},
        {1, 0x1p-1022, kFlmax, FALSE},  // exactly at the limit: no overflow
        {0x1p-1000, 2.0, 0x1p-1001, FALSE},
    };
    for (const auto &t : cases) {
        Zor_Boolean flag = 77;
        const double r = f06blc(t.a, t.b, &flag);
        EXPECT_EQ(r, t.result) << t.a << " / " << t.b;
        EXPECT_EQ(flag, t.flag) << t.a << " / " << t.b;
    }
}

TEST(RotationFromTangent, Cases) {
    struct Case {
        double t, c, s;
    };
    const Case cases[] = {
        {0.75, 0.8, 0.6}, {1e-9, 1.0, 1e-9}, {-1e9, 1e-9, -1.0}, {0.0, 1.0, 0.0},
        {1e9, 1e-9, 1.0}, {-0.75, 0.8, -0.6},
    };
    for (const auto &t : cases) {
        double c = 9, s = 9;
        f06bcc(t.t, &c, &s);
        EXPECT_DOUBLE_EQ(c, t.c) << t.t;
        EXPECT_DOUBLE_EQ(s, t.s) << t.t;
    }
    // In the middle range the pair is a rotation with tangent t.
    for (double t : {-3e5, -1.0, -1e-3, 2e-8, 0.5, 7.0, 9e7}) {
        double c, s;
        f06bcc(t, &c, &s);
        EXPECT_GT(c, 0.0);
        EXPECT_NEAR(c * c + s * s, 1.0, 4e-16) << t;
        EXPECT_NEAR(s / c, t, 4e-16 * std::fabs(t)) << t;
    }
}

TEST(RotationWithTangent, Cases) {
    struct Case {
        double a, b, c, s, aout, bout;
    };
    const Case cases[] = {
        {4, 3, 0.8, 0.6, 5, 0.75},
        {-4, 3, 0.8, -0.6, -5, -0.75},
        {5, 0, 1, 0, 5, 0},
        {0, 3, 0x1p-1022, 1, 3, kFlmax},
        {0, -3, 0x1p-1022, -1, 3, -kFlmax},
    };
    for (const auto &t : cases) {
        double a = t.a, b = t.b, c = 9, s = 9;
        f06bac(&a, &b, &c, &s);
        SCOPED_TRACE(std::to_string(t.a) + "," + std::to_string(t.b));
        EXPECT_DOUBLE_EQ(c, t.c);
        EXPECT_DOUBLE_EQ(s, t.s);
        EXPECT_DOUBLE_EQ(a, t.aout);
        EXPECT_DOUBLE_EQ(b, t.bout);
    }
    // The rotation annihilates b, keeps the sign of a, and b keeps s/c.
    const double pairs[][2] = {{1.0, 2.0}, {-3e200, 1e200}, {2e-300, -7e-300}, {5.0, 1e-12}};
    for (const auto &p : pairs) {
        double a = p[0], b = p[1], c, s;
        f06bac(&a, &b, &c, &s);
        EXPECT_GT(c, 0.0);
        const double r = std::hypot(p[0], p[1]);
        EXPECT_NEAR(std::fabs(a), r, 4e-16 * r);
        EXPECT_EQ(std::signbit(a), std::signbit(p[0]));
        double u = p[0], v = p[1];
        rotate(c, s, u, v);
        EXPECT_NEAR(v, 0.0, 4e-16 * r);
        // |s/c| = |b/a| of the data: the scale of the tolerance from there.
        EXPECT_NEAR(b, s / c, 4e-16 * std::fabs(p[1] / p[0]));
    }
}

TEST(RotationSequence, SingleRotationCases) {
    double alpha = 3, x[1] = {4}, c[1] = {9}, s[1] = {9};
    f06fqc(Zor_FixedPivot, Zor_Forward, 1, &alpha, x, 1, c, s);
    EXPECT_DOUBLE_EQ(c[0], 0.6);
    EXPECT_DOUBLE_EQ(s[0], 0.8);
    EXPECT_DOUBLE_EQ(x[0], 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(alpha, 5.0);

    alpha = 3, x[0] = 4;
    f06fqc(Zor_FixedPivot, Zor_Backward, 1, &alpha, x, 1, c, s);
    EXPECT_DOUBLE_EQ(c[0], 0.6);
    EXPECT_DOUBLE_EQ(s[0], -0.8);
    EXPECT_DOUBLE_EQ(x[0], -4.0 / 3.0);
    EXPECT_DOUBLE_EQ(alpha, 5.0);

    // Options outside the accepted values, or n < 1, leave everything.
    struct Bad {
        Integer pivot, direct, n;
    };
    for (const Bad b : {Bad{Zor_TopPivot, Zor_Forward, 1}, Bad{Zor_BottomPivot, Zor_Backward, 1},
                        Bad{Zor_FixedPivot, 2, 1}, Bad{Zor_VariablePivot, -1, 1},
                        Bad{Zor_FixedPivot, Zor_Forward, 0}}) {
        alpha = 3, x[0] = 4, c[0] = 9, s[0] = 9;
        f06fqc(b.pivot, b.direct, b.n, &alpha, x, 1, c, s);
        EXPECT_EQ(alpha, 3.0);
        EXPECT_EQ(x[0], 4.0);
        EXPECT_EQ(c[0], 9.0);
        EXPECT_EQ(s[0], 9.0);
    }
}

TEST(RotationSequence, StoredRotationsReduceTheVector) {
    const std::vector<double> x0 = {2.0, -1.0, 0.0, 3.5, 0.25};
    const double alpha0 = -1.5;
    const Integer n = 5;
    std::vector<double> full = x0;
    full.push_back(alpha0);
    const double nrm = norm2(full);

    struct Form {
        Integer pivot, direct;
        const char *name;
    };
    for (const Form f : {Form{Zor_VariablePivot, Zor_Backward, "variable backward"},
                         Form{Zor_VariablePivot, Zor_Forward, "variable forward"},
                         Form{Zor_FixedPivot, Zor_Forward, "fixed forward"},
                         Form{Zor_FixedPivot, Zor_Backward, "fixed backward"}}) {
        SCOPED_TRACE(f.name);
        // x with stride -2 by the origin rule: element k at xs[8 - 2k].
        std::vector<double> xs(2 * n - 1, 0.0);
        for (Integer k = 0; k < n; ++k) xs[2 * (n - 1 - k)] = x0[k];
        double alpha = alpha0;
        std::vector<double> c(n), s(n);
        f06fqc(f.pivot, f.direct, n, &alpha, xs.data() + 2 * (n - 1), -2, c.data(), s.data());
        EXPECT_NEAR(std::fabs(alpha), nrm, 1e-15 * nrm);
        for (Integer k = 0; k < n; ++k) {
            EXPECT_GT(c[k], 0.0);
            const double tangent = xs[2 * (n - 1 - k)];
            EXPECT_TRUE(std::isfinite(tangent)) << k;  // the scale of the tolerance
            EXPECT_NEAR(tangent, s[k] / c[k], 1e-15 * std::fabs(tangent)) << k;
        }
        // Apply the stored rotations to the original data in the planes the
        // form defines, upper element first; the vector folds into beta.
        std::vector<double> v = x0;
        double a = alpha0;
        if (f.pivot == Zor_VariablePivot && f.direct == Zor_Backward) {
            for (Integer k = n - 1; k >= 1; --k) rotate(c[k], s[k], v[k - 1], v[k]);
            rotate(c[0], s[0], a, v[0]);
        } else if (f.pivot == Zor_VariablePivot) {
            for (Integer k = 0; k <= n - 2; ++k) rotate(c[k], s[k], v[k], v[k + 1]);
            rotate(c[n - 1], s[n - 1], v[n - 1], a);
        } else if (f.direct == Zor_Forward) {
            for (Integer k = 0; k < n; ++k) rotate(c[k], s[k], a, v[k]);
        } else {
            for (Integer k = n - 1; k >= 0; --k) rotate(c[k], s[k], v[k], a);
        }
        EXPECT_NEAR(a, alpha, 2e-15 * nrm);
        for (Integer k = 0; k < n; ++k) EXPECT_NEAR(v[k], 0.0, 4e-15 * nrm) << k;
    }
}

// ---- Reflections ----------------------------------------------------------

// Vectors (alpha; x) to reflect: ordinary, nearly negligible x, magnitudes
// near both ends of the range, a zero alpha.
const std::vector<std::vector<double>> &reflection_data() {
    static const std::vector<std::vector<double>> data = {
        {1.0, 2.0, -2.0, 0.5, 3.0}, {-4.0, 1e-3, 2e-3}, {1e200, 3e200, -2e200},
        {0.0, 3e200, -2e200},       {1e-200, 0.0, 5e-201}, {0.7, -0.2}, {-2.0, 1e150},
    };
    return data;
}

TEST(ReflectionFirstStyle, Cases) {
    {
        double alpha = 3, x[1] = {4}, zeta = 9;
        f06frc(1, &alpha, x, 1, 0.0, &zeta);
        EXPECT_DOUBLE_EQ(alpha, -5.0);
        EXPECT_DOUBLE_EQ(zeta, std::sqrt(1.6));
        EXPECT_DOUBLE_EQ(x[0], 4.0 / (5.0 * std::sqrt(1.6)));
    }
    for (double tol : {0.0, 10.0, -1.0}) {  // n = 1 and alpha = 0 ignore tol
        double alpha = 0, x[1] = {4}, zeta = 9;
        f06frc(1, &alpha, x, 1, tol, &zeta);
        EXPECT_EQ(zeta, 1.0);
        EXPECT_EQ(alpha, 4.0);
        EXPECT_EQ(x[0], -1.0);
        alpha = 0, x[0] = -4;
        f06frc(1, &alpha, x, 1, tol, &zeta);
        EXPECT_EQ(alpha, 4.0);
        EXPECT_EQ(x[0], 1.0);
    }
    {
        double alpha = 0, x[2] = {3, 4}, zeta = 9;
        f06frc(2, &alpha, x, 1, 0.0, &zeta);
        EXPECT_EQ(zeta, 1.0);
        EXPECT_EQ(alpha, 5.0);
        EXPECT_DOUBLE_EQ(x[0], -0.6);
        EXPECT_DOUBLE_EQ(x[1], -0.8);
    }
    // No reflection: the largest element (not the norm, 0.0113) is at most
    // tol; a zero vector; n < 1; n = 1 with a zero element; x below
    // eps*|alpha|; scale equal to tol.
    struct None {
        Integer n;
        double alpha;
        std::vector<double> x;
        double tol;
    };
    const None none[] = {
        {2, 1.0, {0.008, 0.008}, 0.01}, {3, 2.0, {0, 0, 0}, 0.0},  {0, 2.0, {7}, 0.0},
        {1, 2.0, {0.0}, 0.0},           {2, 1.0, {1e-17, 0}, 0.0}, {2, 1.0, {0.5, 0.25}, 0.5},
        {1, 1.0, {0.5}, 0.5},
    };
    for (const auto &t : none) {
        double alpha = t.alpha, zeta = 9;
        std::vector<double> x = t.x;
        f06frc(t.n, &alpha, x.data(), 1, t.tol, &zeta);
        EXPECT_EQ(zeta, 0.0);
        EXPECT_EQ(alpha, t.alpha);
        EXPECT_EQ(x, t.x);
    }
}

TEST(ReflectionFirstStyle, GeneratedReflectionMapsToBetaAndZero) {
    for (const auto &d : reflection_data()) {
        const Integer n = static_cast<Integer>(d.size()) - 1;
        const double alpha0 = d[0];
        const std::vector<double> x0(d.begin() + 1, d.end());
        const double nrm = norm2(d);
        // Generator with stride -1 from the first element (origin rule),
        // applier on the same storage from its lowest address (start rule).
        std::vector<double> st(x0.rbegin(), x0.rend());
        double alpha = alpha0, zeta = 0;
        f06frc(n, &alpha, st.data() + n - 1, -1, 0.0, &zeta);
        ASSERT_NE(zeta, 0.0);
        EXPECT_GE(zeta, 1.0);
        EXPECT_LE(zeta, std::sqrt(2.0) * (1 + 1e-15));
        EXPECT_NEAR(std::fabs(alpha), nrm, 4e-16 * nrm);
        EXPECT_TRUE(alpha0 > 0 ? alpha < 0 : alpha > 0);
        double utu = zeta * zeta;
        for (double z : st) utu += z * z;
        EXPECT_NEAR(utu, 2.0, 1e-15);
        double delta = alpha0;
        std::vector<double> y(x0.rbegin(), x0.rend());
        f06ftc(n, &delta, y.data(), -1, zeta, st.data(), -1);
        EXPECT_NEAR(delta, alpha, 1e-15 * nrm);
        for (double e : y) EXPECT_NEAR(e, 0.0, 1e-15 * nrm);
    }
    // zeta = 0 leaves delta and y alone.
    double delta = 2.0, y[2] = {1, 2};
    const double z[2] = {5, 6};
    f06ftc(2, &delta, y, 1, 0.0, z, 1);
    EXPECT_EQ(delta, 2.0);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(y[1], 2.0);
}

// Columns whose norm is subnormal (the reciprocal of zeta beta overflows)
// or near DBL_MAX (|alpha| + beta or zeta beta overflows), side by side
// with the same shapes at a normal scale: every one gives the reflector of
// the identities, checked in long double (wider range): |alpha'| = the
// norm, zeta in [1, sqrt 2], zeta^2 + |u|^2 = 2 and x = -u zeta alpha'.
TEST(ReflectionFirstStyle, AnyFiniteColumnAtBothEndsOfTheRange) {
    // Subnormal cases with norms the subnormal alpha' holds exactly.
    const double sub = 0x1p-1060, big = 0x1p1023;
    const std::vector<std::vector<double>> cases = {
        {3 * sub, 4 * sub},         {sub, 2 * sub, -2 * sub},         {0.0, 3 * sub, 4 * sub},
        {-4 * sub, 0.0, 3 * sub},   {1.25 * big, big},                {big, big, -0.5 * big},
        {0.0, big, big},            {-big, 0.25 * big, 1.25 * big},   {3.0, 4.0},
        {1.0, 2.0, -2.0},           {0.0, 3.0, 4.0},
    };
    for (const auto &d : cases) {
        const Integer n = static_cast<Integer>(d.size()) - 1;
        const std::vector<double> x0(d.begin() + 1, d.end());
        long double nrm2 = 0;
        for (double v : d) nrm2 += static_cast<long double>(v) * v;
        const long double nrm = std::sqrt(nrm2);
        double alpha = d[0], zeta = 0;
        std::vector<double> x = x0;
        f06frc(n, &alpha, x.data(), 1, 0.0, &zeta);
        ASSERT_TRUE(std::isfinite(alpha) && std::isfinite(zeta)) << d[1];
        EXPECT_NEAR(std::fabs(static_cast<long double>(alpha)) / nrm, 1.0L, 4e-16) << d[1];
        EXPECT_GE(zeta, 1.0);
        EXPECT_LE(zeta, std::sqrt(2.0) * (1 + 1e-15));
        long double utu = static_cast<long double>(zeta) * zeta;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(std::isfinite(x[i])) << d[1];
            utu += static_cast<long double>(x[i]) * x[i];
            const long double back = -static_cast<long double>(x[i]) * zeta * alpha;
            EXPECT_NEAR(static_cast<double>(back / nrm), x0[i] / static_cast<double>(nrm), 1e-15)
                << d[1] << " " << i;
        }
        EXPECT_NEAR(static_cast<double>(utu), 2.0, 1e-15) << d[1];
    }
}

TEST(ReflectionSecondStyle, Cases) {
    {
        double alpha = 3, x[1] = {4}, z1 = 9;
        f06fsc(1, &alpha, x, 1, 0.0, &z1);
        EXPECT_DOUBLE_EQ(alpha, -5.0);
        EXPECT_DOUBLE_EQ(z1, 1.6);
        EXPECT_DOUBLE_EQ(x[0], 0.8);
    }
    {
        double alpha = 0, x[1] = {4}, z1 = 9;
        f06fsc(1, &alpha, x, 1, 0.0, &z1);
        EXPECT_EQ(alpha, -4.0);
        EXPECT_EQ(z1, 1.0);
        EXPECT_EQ(x[0], 1.0);
    }
    // The threshold tol*|alpha| applies only for 0 < tol <= 1, and is met
    // by the largest element, which may equal it.
    struct Case {
        double alpha;
        std::vector<double> x;
        double tol;
        bool reflects;
    };
    const Case cases[] = {
        {10, {1, 2}, 0.5, false},  // 2 < 5
        {10, {1, 2}, 1.5, true},   // tol outside (0, 1]
        {10, {1, 2}, -0.5, true},
        {10, {1, 5}, 0.5, true},   // largest element equal to the threshold
        {10, {4, 4}, 0.5, false},  // norm 5.66 above it, largest element below
        {10, {0, 0}, 0.0, false},
        {-10, {1, 2}, 1.0, false},
    };
    for (const auto &t : cases) {
        double alpha = t.alpha, z1 = 9;
        std::vector<double> x = t.x;
        f06fsc(static_cast<Integer>(x.size()), &alpha, x.data(), 1, t.tol, &z1);
        if (t.reflects) {
            EXPECT_GE(z1, 1.0);
            EXPECT_LE(z1, 2.0);
        } else {
            EXPECT_EQ(z1, 0.0);
            EXPECT_EQ(alpha, t.alpha);
            EXPECT_EQ(x, t.x);
        }
    }
    double alpha = 1, z1 = 9;
    f06fsc(0, &alpha, nullptr, 1, 0.0, &z1);
    EXPECT_EQ(z1, 0.0);
    EXPECT_EQ(alpha, 1.0);
}

TEST(ReflectionSecondStyle, GeneratedReflectionMapsToBetaAndZero) {
    for (const auto &d : reflection_data()) {
        const Integer n = static_cast<Integer>(d.size()) - 1;
        const double alpha0 = d[0];
        const std::vector<double> x0(d.begin() + 1, d.end());
        const double nrm = norm2(d);
        std::vector<double> z = x0;
        double alpha = alpha0, z1 = 0;
        f06fsc(n, &alpha, z.data(), 1, 0.0, &z1);
        ASSERT_NE(z1, 0.0);
        EXPECT_NEAR(std::fabs(alpha), nrm, 4e-16 * nrm);
        EXPECT_TRUE(alpha0 < 0 ? alpha > 0 : alpha < 0);
        EXPECT_NEAR(z1, 1.0 + std::fabs(alpha0) / std::fabs(alpha), 1e-15);
        double delta = alpha0;
        std::vector<double> y = x0;
        f06fuc(n, z.data(), 1, z1, &delta, y.data(), 1);
        EXPECT_NEAR(delta, alpha, 1e-15 * nrm);
        for (double e : y) EXPECT_NEAR(e, 0.0, 1e-15 * nrm);
    }
    double delta = 2.0, y[2] = {1, 2};
    const double z[2] = {5, 6};
    f06fuc(2, z, 1, 0.0, &delta, y, 1);
    EXPECT_EQ(delta, 2.0);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(y[1], 2.0);
}

TEST(ReflectionSecondStyle, NaNInDataGivesNaNNotFiniteBeta) {
    // The norm of data holding a NaN is NaN, so beta is NaN rather than the
    // finite -2^1022 that would pass for a valid result.
    double alpha = 1.0, x[2] = {kNaN, 1.0}, z1 = 0;
    f06fsc(2, &alpha, x, 1, 0.0, &z1);
    EXPECT_TRUE(std::isnan(alpha));
    alpha = 0.0;
    x[0] = 2.0;
    x[1] = kNaN;
    f06fsc(2, &alpha, x, 1, 0.0, &z1);
    EXPECT_TRUE(std::isnan(alpha));
}

}  // namespace
