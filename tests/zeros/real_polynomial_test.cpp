// Zeros of a polynomial with real coefficients: c02agc and its auxiliaries
// c02agt and c02agu (quadratics), c02agv and c02agw (evaluation at a real
// and at a complex point) and c02agz (worker).
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "polynomial_support.h"
#include "support/capture.h"
#include "zorvane/c02.h"

using namespace c02_test;

namespace {

Zor_RealPolyParams params() {
    Zor_RealPolyParams p;
    p.huge = DBL_MAX;
    p.sqrt_huge = std::sqrt(DBL_MAX);
    p.sqrt_tiny = 0x1p-511;
    p.tiny = 0x1p-1022;
    p.eps = kEps;
    p.min_exp = -1022;
    p.max_exp = 1023;
    p.digits = 54;
    p.max_scale_exp = 970;
    return p;
}

// Real coefficients of prod (z - r_k), where the complex r_k come in
// conjugate pairs.
std::vector<double> from_roots(const std::vector<LC> &roots, long double lead = 1.0L) {
    std::vector<LC> c{LC(lead)};
    for (const LC &r : roots) {
        c.push_back(0.0L);
        for (size_t i = c.size() - 1; i >= 1; --i) c[i] -= r * c[i - 1];
    }
    std::vector<double> out;
    for (const LC &v : c) out.push_back(static_cast<double>(v.real()));
    return out;
}

std::vector<long double> simple_tolerances(const std::vector<double> &a, const std::vector<LC> &zeros) {
    std::vector<long double> tol;
    const size_t n = a.size() - 1;
    for (const LC &x : zeros) {
        long double s = 0.0L;
        LC dp = 0.0L;
        for (size_t i = 0; i <= n; ++i) {
            s = s * std::abs(x) + std::fabs(static_cast<long double>(a[i]));
            if (i < n) dp = dp * x + static_cast<long double>(a[i]) * static_cast<long double>(n - i);
        }
        tol.push_back(static_cast<long double>(kEps) * (s / std::abs(dp) + std::abs(x)));
    }
    return tol;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Real zeros have imaginary part +0.0 (below z[2], which the closing
// quadratic fills); a complex zero found by the iteration sits right above
// its exact conjugate; the closing quadratic's pair has Im z[0] > 0.
void expect_real_structure(const std::vector<Complex> &z, const char *name) {
    size_t i = z.size();
    while (i > 2) {
        const Complex &w = z[i - 1];
        if (w.im == 0.0) {
            EXPECT_FALSE(std::signbit(w.im)) << name << " " << i - 1;
            --i;
        } else {
            const Complex &v = z[i - 2];
            EXPECT_TRUE(same_bits(v.re, w.re) && same_bits(v.im, -w.im)) << name << " " << i - 1;
            i -= 2;
        }
    }
    if (i == 2 && (z[0].im != 0.0 || z[1].im != 0.0)) {
        EXPECT_GT(z[0].im, 0.0) << name;
        EXPECT_EQ(z[0].re, z[1].re) << name;
        EXPECT_EQ(z[0].im, -z[1].im) << name;
    }
}

}  // namespace

TEST(C02agc, ArgumentErrorsLeaveZerosUntouched) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Integer n;
        std::vector<double> a;
        Integer code;
        const char *text;
    } cases[] = {
        {0, {1}, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {2, {0.0, 1, 1}, ZE_REAL_ARG_EQ, "ZE_REAL_ARG_EQ:\n  On entry, a[0] must not be equal to 0.0: a[0] = 0."},
        {2, {-0.0, nan, 1}, ZE_REAL_ARG_EQ,
         "ZE_REAL_ARG_EQ:\n  On entry, a[0] must not be equal to 0.0: a[0] = -0."},
        {3, {1, 0, nan, 1}, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter a had an illegal value."},
        {1, {-nan, 2}, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter a had an illegal value."},
    };
    for (const auto &c : cases) {
        Complex z[3] = {{5, 5}, {5, 5}, {5, 5}};
        zor::test::Recorder rec;
        c02agc(c.n, c.a.data(), TRUE, z, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.text;
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(rec.calls()[0].routine, "c02agc");
        for (const Complex &w : z) EXPECT_TRUE(w.re == 5.0 && w.im == 5.0);
    }
}

TEST(C02agc, AllocationFailureLeavesThePreset) {
    const std::vector<double> a = from_roots({1, 2, LC(3, 1), LC(3, -1)});
    for (long k : {1L, 2L}) {
        std::vector<Complex> z(4, Complex{5, 5});
        zor::test::Recorder rec;
        {
            zor::test::AllocationFailure fail_nth(k);
            c02agc(4, a.data(), TRUE, z.data(), rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        for (const Complex &w : z) EXPECT_TRUE(w.re == kPreset && w.im == kPreset);
    }
}

TEST(C02agc, ClosedFormsBitForBit) {
    struct Case {
        std::vector<double> a;
        std::vector<Complex> z;
    } cases[] = {
        {{3, -7}, {{7.0 / 3.0, 0.0}}},
        {{-2, 0.0}, {{0.0, 0.0}}},         // -(0.0 / -2.0) = +0.0
        {{1, 0, 1}, {{0, 1}, {0, -1}}},    // conjugate branch
        {{1, 0, -1}, {{-1, 0}, {1, 0}}},   // hb = 0: sq takes the sign -|sq|
        {{1, -2, 1}, {{1, 0.0}, {1, -0.0}}},  // disc = 0: conjugate branch
        {{2, -10, 12}, {{3, 0}, {2, 0}}},
        {{1, 0, 0}, {{-0.0, 0}, {0, 0}}},  // gamma = 0: zsmall = 0, zlarge = -beta/alpha
    };
    for (const auto &c : cases) {
        const Outcome o = run_real(c.a);
        ASSERT_EQ(o.code, ZE_NOERROR);
        for (size_t i = 0; i < c.z.size(); ++i) {
            EXPECT_EQ(o.z[i].re, c.z[i].re) << c.a[1] << " " << i;
            EXPECT_TRUE(same_bits(o.z[i].im, c.z[i].im)) << c.a[1] << " " << i;
        }
    }
}

TEST(C02agc, KnownZerosRealAndConjugate) {
    struct Family {
        const char *name;
        std::vector<double> a;
        std::vector<LC> zeros;
    };
    std::vector<Family> fams;
    for (int n : {3, 4, 7, 12, 25}) {
        std::vector<double> a(static_cast<size_t>(n) + 1, 0.0);
        a[0] = 1;
        a[static_cast<size_t>(n)] = -1;
        std::vector<LC> z;
        for (int k = 0; k < n; ++k) z.push_back(std::polar(1.0L, 2.0L * 3.14159265358979323846264L * k / n));
        fams.push_back({"unity", a, z});
    }
    {
        const std::vector<LC> z = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        fams.push_back({"wilkinson9", from_roots(z), z});
    }
    {
        const std::vector<LC> z = {-3, LC(1, 1), LC(1, -1), 0.5, LC(-2, 0.25), LC(-2, -0.25), LC(0, 5), LC(0, -5)};
        fams.push_back({"mixed", from_roots(z, 4), z});
    }
    for (int n : {9, 16}) {
        std::vector<std::vector<double>> t = {{1}, {1, 0}};
        for (int k = 2; k <= n; ++k) {
            std::vector<double> next(static_cast<size_t>(k) + 1, 0.0);
            const auto &t1 = t[static_cast<size_t>(k) - 1];
            const auto &t2 = t[static_cast<size_t>(k) - 2];
            for (size_t i = 0; i < t1.size(); ++i) next[i] += 2 * t1[i];
            for (size_t i = 0; i < t2.size(); ++i) next[i + 2] -= t2[i];
            t.push_back(next);
        }
        std::vector<LC> z;
        for (int k = 1; k <= n; ++k) {
            // The middle zero of odd degree is 0 exactly (a[n] = 0).
            const long double c = 2 * k - 1 == n ? 0.0L : std::cos((2.0L * k - 1) * 3.14159265358979323846264L / (2.0L * n));
            z.push_back(c);
        }
        fams.push_back({"chebyshev", t[static_cast<size_t>(n)], z});
    }
    for (const auto &f : fams) {
        for (Zor_Boolean scale : {TRUE, FALSE}) {
            const Outcome o = run_real(f.a, scale);
            ASSERT_EQ(o.code, ZE_NOERROR) << f.name;
            const double n = static_cast<double>(f.zeros.size());
            const auto tol = simple_tolerances(f.a, f.zeros);
            EXPECT_LE(match_ratio(o.z, f.zeros, tol), 8 * n) << f.name;
            EXPECT_LE(backward_ratio(as_complex(f.a), o.z), 4 * n * n) << f.name;
            expect_vieta(as_complex(f.a), o.z, times(tol, 8 * n));
            expect_real_structure(o.z, f.name);
        }
    }
}

TEST(C02agc, PairFoundFirstThenTheRealZeroByTheLinearStep) {
    // (z - 10)(z^2 + 2z + 2): the search from the origin reaches the pair
    // -1 +- i first; it goes to z[2], z[1] and the real zero to z[0].
    const Outcome o = run_real({1, -8, -18, -20});
    ASSERT_EQ(o.code, ZE_NOERROR);
    EXPECT_NE(o.z[2].im, 0.0);
    EXPECT_EQ(o.z[1].re, o.z[2].re);
    EXPECT_EQ(o.z[1].im, -o.z[2].im);
    EXPECT_NEAR(o.z[2].re, -1.0, 8 * kEps);
    EXPECT_NEAR(std::fabs(o.z[2].im), 1.0, 8 * kEps);
    EXPECT_NEAR(o.z[0].re, 10.0, 80 * kEps);
    EXPECT_TRUE(same_bits(o.z[0].im, 0.0));
}

TEST(C02agc, MultipleRealZeros) {
    for (const long double r : {1.0L, -2.5L, 0.125L}) {
        for (int m = 2; m <= 6; ++m) {
            const std::vector<double> a = from_roots(std::vector<LC>(static_cast<size_t>(m), r));
            const Outcome o = run_real(a);
            ASSERT_EQ(o.code, ZE_NOERROR);
            LC mean = 0.0L;
            for (const Complex &w : o.z) {
                EXPECT_LE(std::abs(lc(w) - r), 8 * std::pow(kEps, 1.0 / m) * std::fabs(r)) << m;
                mean += lc(w);
            }
            EXPECT_LE(std::abs(mean / static_cast<long double>(m) - r), 64 * kEps * std::fabs(r));
            expect_real_structure(o.z, "multiple");
        }
    }
}

TEST(C02agc, ZerosAtTheOriginAndNoStrayExceptions) {
    std::feclearexcept(FE_ALL_EXCEPT);
    Outcome o = run_real({2, 0, -0.0, 0});
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW));
    ASSERT_EQ(o.code, ZE_NOERROR);
    for (const Complex &w : o.z) EXPECT_TRUE(w.re == 0.0 && w.im == 0.0);
    // z (z - 1)(z^2 + 4)(z + 3): the zero at the origin is stored first, in
    // z[n-1], before any iteration.
    o = run_real(from_roots({0, 1, LC(0, 2), LC(0, -2), -3}));
    ASSERT_EQ(o.code, ZE_NOERROR);
    EXPECT_TRUE(same_bits(o.z[4].re, 0.0) && same_bits(o.z[4].im, 0.0));
    const std::vector<Complex> rest(o.z.begin(), o.z.begin() + 4);
    EXPECT_LE(match_ratio(rest, {1, LC(0, 2), LC(0, -2), -3}, std::vector<long double>(4, 64 * kEps)), 1.0);
}

TEST(C02agc, SpiralStartFromAHugeFirstStep) {
    // w^3 - c: the quadratic of the first step has vanishing leading and
    // linear coefficients, its smaller zero is (-huge, -0), and the search
    // starts on the spiral at (-rlow, 0). For c > 8 (rlow > 2) forming
    // rlow times the huge first step would overflow.
    for (double c : {1.0, 27.0, 1e12, 1e-12, 0.5}) {
        const Outcome o = run_real({1, 0, 0, -c});
        ASSERT_EQ(o.code, ZE_NOERROR) << c;
        const long double r = std::cbrt(static_cast<long double>(c));
        std::vector<LC> want;
        for (int k = 0; k < 3; ++k) want.push_back(std::polar(r, 2.0L * 3.14159265358979323846264L * k / 3));
        EXPECT_LE(match_ratio(o.z, want, std::vector<long double>(3, 8 * kEps * r)), 1.0) << c;
        expect_real_structure(o.z, "cube");
        // Exactly one real zero among the three.
        int real = 0;
        for (const Complex &w : o.z) real += w.im == 0.0;
        EXPECT_EQ(real, 1) << c;
    }
}

TEST(C02agc, PowerOfTwoScalingLeavesTheZerosUnchanged) {
    const std::vector<double> a = from_roots({1, -2, LC(0.5, 3), LC(0.5, -3), 4, LC(-1, 0.25), LC(-1, -0.25)}, 1.5);
    const Outcome base = run_real(a);
    ASSERT_EQ(base.code, ZE_NOERROR);
    for (int k : {-1000, -640, 350, 880}) {
        std::vector<double> s = a;
        for (double &c : s) c = std::ldexp(c, k);
        const Outcome o = run_real(s);
        ASSERT_EQ(o.code, ZE_NOERROR) << k;
        for (size_t i = 0; i < o.z.size(); ++i)
            EXPECT_TRUE(same_bits(o.z[i].re, base.z[i].re) && same_bits(o.z[i].im, base.z[i].im)) << k;
    }
}

TEST(C02agc, CoefficientsNearOverflowOrUnderflow) {
    const std::vector<LC> zeros = {1, -2, LC(0.5, 3), LC(0.5, -3), 4};
    for (long double f : {1e300L, 1.5e305L, 1e-300L}) {
        for (Zor_Boolean scale : {TRUE, FALSE}) {
            const std::vector<double> a = from_roots(zeros, f);
            const Outcome o = run_real(a, scale);
            ASSERT_EQ(o.code, ZE_NOERROR);
            EXPECT_LE(match_ratio(o.z, zeros, simple_tolerances(a, zeros)), 8.0 * 5);
            expect_real_structure(o.z, "range");
        }
    }
}

TEST(C02agc, OverflowAndNonConvergence) {
    // Without scaling the evaluation overflows; with it every zero is found.
    const std::vector<double> wide = {0x1.6592929e5d898p-423, 0x1.b6f060f55e838p+700, -0x1.05c2096db2c19p-729,
                                      -0x1.fd58ed0d1b75fp-773, 0x1.a0082678f0194p+204};
    Outcome o = run_real(wide, FALSE);
    EXPECT_EQ(o.code, ZE_POLY_OVFLOW);
    ASSERT_EQ(o.calls.size(), 1u);
    EXPECT_EQ(o.calls[0].routine, "c02agc");
    EXPECT_EQ(o.calls[0].text,
              "ZE_POLY_OVFLOW:\n"
              "  Overflow has occurred in the evaluation of the polynomial and the\n"
              "  coefficients could not be scaled to avoid it.");
    o = run_real(wide, TRUE);
    ASSERT_EQ(o.code, ZE_NOERROR);
    // -wide[1]/wide[0], near -1.4e338, is beyond the range: a zero at
    // infinity, (DBL_MAX, 0); the others are checked.
    EXPECT_TRUE(o.z[0].re == kHuge && o.z[0].im == 0.0);
    EXPECT_LE(backward_ratio(as_complex(wide), {o.z.begin() + 1, o.z.end()}), 32.0 * 4);
    expect_real_structure(o.z, "wide");

    // Coefficient exponents spread over 500 binades: two real zeros are
    // found, then the halved steps of the next search become negligible
    // with |p| still above its error bound. The two zeros stay in z[6] and
    // z[5], the preset below them.
    const std::vector<double> spread = {-0x1.a9ac99c5a9db8p-212, 0x1.8b79d094999d6p+20, -0x1.f8a5469bf3597p-123,
                                        -0x1.1253810affe0bp-280, 0x1.2eed93801d5e6p-272, 0x1.32d7332389906p-32,
                                        0x1.47897c85561fep-172,  -0x1.f41f8268030d8p-125};
    o = run_real(spread, TRUE);
    EXPECT_EQ(o.code, ZE_POLY_NOT_CONV);
    ASSERT_EQ(o.calls.size(), 1u);
    EXPECT_EQ(o.calls[0].text,
              "ZE_POLY_NOT_CONV:\n"
              "  The iteration has failed to converge to a zero of the polynomial.\n"
              "  The zeros found so far are returned.");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(o.z[i].re == kPreset && o.z[i].im == kPreset) << i;
    const std::vector<Complex> found = {o.z[5], o.z[6]};
    EXPECT_TRUE(found[0].im == 0.0 && found[1].im == 0.0);
    EXPECT_LE(backward_ratio(as_complex(spread), found), 64.0);
}

TEST(C02agz, WorkerDirectly) {
    const std::vector<double> zero(5, 0.0);
    std::vector<Complex> z(4, Complex{5, 5});
    Integer scale = TRUE, status = -1;
    std::feclearexcept(FE_ALL_EXCEPT);
    c02agz(zero.data(), 4, &scale, z.data(), &status);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_EQ(status, 0);
    for (const Complex &w : z) EXPECT_TRUE(w.re == DBL_MAX && w.im == 0.0);
    // Leading zeros only: zeros at infinity in the top positions.
    const std::vector<double> lead = {0, 0, 1, 0, -4};
    std::feclearexcept(FE_ALL_EXCEPT);
    c02agz(lead.data(), 4, &scale, z.data(), &status);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_TRUE(z[3].re == DBL_MAX && z[2].re == DBL_MAX && z[3].im == 0.0);
    EXPECT_EQ(z[0].re, -2.0);
    EXPECT_EQ(z[1].re, 2.0);
    // Too large a coefficient switches the worker's scale off.
    const std::vector<double> big = {1, 0x1p975, 0, 1};
    scale = 3;
    c02agz(big.data(), 3, &scale, z.data(), &status);
    EXPECT_EQ(scale, 0);
    EXPECT_EQ(status, 0);
    std::vector<Complex> z1(1, Complex{5, 5});
    status = -1;
    c02agz(big.data(), 0, &scale, z1.data(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(z1[0].re, 5.0);
}

TEST(C02agt, RealQuadratics) {
    const Zor_RealPolyParams p = params();
    Zor_FloatModel fm;
    struct Case {
        double alpha, beta, gamma;
        Complex small, large;
        Integer flag;
    } cases[] = {
        {0, 0, 3, {-DBL_MAX, -0.0}, {DBL_MAX, 0}, 1},
        {0, -0.0, 0, {DBL_MAX, 0}, {DBL_MAX, 0}, 1},
        {0, 2, 3, {-1.5, 0}, {DBL_MAX, 0}, 1},
        {2, 4, 0, {0, 0}, {-2, 0}, 0},
        {1, 0, 1, {0, -1}, {0, 1}, 0},
        {1, 0, -1, {1, 0}, {-1, 0}, 0},
        {1, -2, 1, {1, -0.0}, {1, 0.0}, 0},
        {1, -1e20, 1, {1e-20, 0}, {1e20, 0}, 0},  // beta dominant: no scaling
        {4, -4, 5, {0.5, -1}, {0.5, 1}, 0},
        {-1, 0, 4, {-2, 0}, {2, 0}, 0},
    };
    for (const auto &c : cases) {
        Complex zs, zl;
        Integer flag = 0;
        c02agt(c.alpha, c.beta, c.gamma, &zs, &zl, &flag, &p, &fm);
        EXPECT_EQ(flag, c.flag) << c.alpha << " " << c.beta << " " << c.gamma;
        EXPECT_EQ(zs.re, c.small.re) << c.alpha << " " << c.beta << " " << c.gamma;
        EXPECT_TRUE(same_bits(zs.im, c.small.im)) << c.alpha << " " << c.beta << " " << c.gamma;
        EXPECT_EQ(zl.re, c.large.re) << c.alpha << " " << c.beta << " " << c.gamma;
        EXPECT_TRUE(same_bits(zl.im, c.large.im)) << c.alpha << " " << c.beta << " " << c.gamma;
    }
    // Over the range, against exact zeros: real pairs and conjugate pairs.
    for (const long double s : {1.0L, 1e-250L, 1e250L}) {
        for (const LC r : {LC(3, 0), LC(-1e-3, 0), LC(2, 5), LC(-7, 1e-4)}) {
            for (const LC r2 : {LC(5, 0), LC(-0.25, 0)}) {
                LC a = s, b, c;
                if (r.imag() != 0) {
                    b = -a * 2.0L * r.real();
                    c = a * std::norm(r);
                } else {
                    b = -a * (r + r2);
                    c = a * r * r2;
                }
                Complex zs, zl;
                Integer flag = 0;
                c02agt(static_cast<double>(a.real()), static_cast<double>(b.real()),
                       static_cast<double>(c.real()), &zs, &zl, &flag, &p, &fm);
                EXPECT_EQ(flag, 0);
                const LC z1 = r, z2 = r.imag() != 0 ? std::conj(r) : r2;
                const LC big = std::abs(z1) >= std::abs(z2) ? z1 : z2;
                const LC small = std::abs(z1) >= std::abs(z2) ? z2 : z1;
                const long double tol = 16 * kEps * std::max(std::abs(big), 1.0L) *
                                        std::max(1.0L, std::abs(big) / std::abs(z1 - z2));
                if (r.imag() != 0) {
                    EXPECT_LE(std::abs(lc(zl) - LC(r.real(), std::fabs(r.imag()))), tol);
                    EXPECT_EQ(zs.re, zl.re);
                    EXPECT_EQ(zs.im, -zl.im);
                } else {
                    EXPECT_LE(std::abs(lc(zl) - big), tol) << s << " " << big.real();
                    EXPECT_LE(std::abs(lc(zs) - small), tol) << s << " " << small.real();
                }
            }
        }
    }
}

TEST(C02agu, ComplexQuadraticOfTheRealFinder) {
    const Zor_RealPolyParams p = params();
    Zor_FloatModel fm;
    Complex zs, zl;
    Integer flag = 0;
    // A vanishing leading coefficient puts huge in both parts.
    c02agu({0, 0}, {0, -0.0}, {1, 1}, &zs, &zl, &flag, &p, &fm);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(zl.re == DBL_MAX && zl.im == DBL_MAX);
    EXPECT_TRUE(zs.re == -DBL_MAX && zs.im == -DBL_MAX);
    flag = 0;
    c02agu({0, 0}, {2, 0}, {4, 2}, &zs, &zl, &flag, &p, &fm);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(zs.re == -2 && zs.im == -1);
    // (w - (1 + 2i))(w - (3 - i)) times (2 + i).
    const LC al(2, 1), r1(1, 2), r2(3, -1);
    const LC be = -al * (r1 + r2), ga = al * r1 * r2;
    flag = 7;
    c02agu({2, 1}, {static_cast<double>(be.real()), static_cast<double>(be.imag())},
           {static_cast<double>(ga.real()), static_cast<double>(ga.imag())}, &zs, &zl, &flag, &p, &fm);
    EXPECT_EQ(flag, 7);
    EXPECT_LE(std::abs(lc(zl) - r2), 16 * kEps * 4);
    EXPECT_LE(std::abs(lc(zs) - r1), 16 * kEps * 4);
}

TEST(C02agv, RealEvaluation) {
    const Zor_RealPolyParams p = params();
    const std::vector<double> W = {2, -3, 0.5, 7, -1, 0.25};
    const Integer m = 5;
    for (const long double x : {0.3L, -2.0L, 11.0L, 0.0L}) {
        double pv, dp, d2p, err, b[6];
        Integer flag = 9;
        c02agv(static_cast<double>(x), m, W.data(), &pv, &dp, &d2p, &err, b, &flag, &p);
        EXPECT_EQ(flag, 0);
        long double P = 0, D = 0, D2 = 0, S = 0;
        for (int i = 0; i <= m; ++i) {
            D2 = D2 * x + D;
            D = D * x + P;
            P = P * x + W[static_cast<size_t>(i)];
            S = S * std::fabs(x) + std::fabs(static_cast<long double>(W[static_cast<size_t>(i)]));
        }
        EXPECT_LE(std::fabs(pv - P), err);
        EXPECT_LE(err, 64 * m * kEps * S);
        EXPECT_LE(std::fabs(dp - D), 8 * m * m * kEps * S * (1 + std::fabs(x)));
        EXPECT_LE(std::fabs(d2p - D2), 8 * m * m * m * kEps * S * (1 + std::fabs(x)));
        // The quotient's coefficients scale the bounds: they must be finite.
        for (int i = 0; i < m; ++i) EXPECT_TRUE(std::isfinite(b[i])) << i;
        for (int i = 1; i < m; ++i)
            EXPECT_LE(std::fabs(b[i] - x * b[i - 1] - W[static_cast<size_t>(i)]),
                      2 * kEps * (std::fabs(b[i]) + std::fabs(x * b[i - 1])));
    }
    // Overflow, and inf - inf giving NaN: the flag is set, p' and the bound
    // are not written.
    struct Ov {
        std::vector<double> W;
        double x;
    } ovs[] = {{{1, 0, 0, 0}, 1e200}, {{1e308, 1e308, -DBL_MAX}, 4}};
    for (const auto &o : ovs) {
        double pv, dp = 7, d2p = 7, err = 7, b[4];
        Integer flag = 0;
        c02agv(o.x, static_cast<Integer>(o.W.size()) - 1, o.W.data(), &pv, &dp, &d2p, &err, b, &flag, &p);
        EXPECT_EQ(flag, 1);
        EXPECT_TRUE(dp == 7 && d2p == 7 && err == 7);
    }
    // An error bound that overflows while p does not: p, p', p''/2 become
    // huge and the bound tiny, with the flag clear.
    const double Wc[] = {1e290, -1e300, 1};
    double pv, dp, d2p, err, b[3];
    Integer flag = 9;
    c02agv(1e10, 2, Wc, &pv, &dp, &d2p, &err, b, &flag, &p);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(pv == DBL_MAX && dp == DBL_MAX && d2p == DBL_MAX && err == 0x1p-1022);
    // Degree 0.
    c02agv(3, 0, Wc, &pv, &dp, &d2p, &err, b, &flag, &p);
    EXPECT_TRUE(pv == 1e290 && dp == 0 && d2p == 0 && err == 0);
}

TEST(C02agw, ComplexEvaluationThroughTheQuadraticFactor) {
    const Zor_RealPolyParams p = params();
    // w^3 at 2 + i: p = (2, 11), p' = 3 z^2 = (9, 12), p''/2 = 3z = (6, 3).
    const double cube[] = {1, 0, 0, 0};
    Complex pz, dp, d2p;
    double err, b[8];
    Integer flag = 9;
    c02agw(2, 1, 3, cube, &pz, &dp, &d2p, &err, b, &flag, &p);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(pz.re == 2 && pz.im == 11);
    EXPECT_TRUE(dp.re == 9 && dp.im == 12);
    EXPECT_TRUE(d2p.re == 6 && d2p.im == 3);
    // Every degree from 1 to 7, at points in the direct range and at points
    // whose |x| + |y| lies below 2^-511 (scaled form), against complex
    // Horner in long double.
    const double W[] = {1.5, -2, 0.75, 3, -0.5, 1, 2, -1.25};
    for (Integer m = 1; m <= 7; ++m) {
        for (const LC z : {LC(0.5, 0.8), LC(-3, 2), LC(1e-160, -3e-160), LC(0, 1)}) {
            flag = 9;
            c02agw(static_cast<double>(z.real()), static_cast<double>(z.imag()), m, W, &pz, &dp, &d2p, &err, b,
                   &flag, &p);
            ASSERT_EQ(flag, 0);
            LC P = 0, D = 0, D2 = 0;
            long double S = 0;
            for (Integer i = 0; i <= m; ++i) {
                D2 = D2 * z + D;
                D = D * z + P;
                P = P * z + static_cast<long double>(W[i]);
                S = S * std::abs(z) + std::fabs(static_cast<long double>(W[i]));
            }
            const long double zs = 1 + std::abs(z);
            EXPECT_LE(std::abs(lc(pz) - P), err) << m;
            EXPECT_LE(err, 256 * m * kEps * S * zs * zs) << m;
            EXPECT_LE(std::abs(lc(dp) - D), 16 * m * m * kEps * S * zs / std::min(1.0L, std::abs(z))) << m;
            EXPECT_LE(std::abs(lc(d2p) - D2), 16 * m * m * m * kEps * S * zs / std::min(1.0L, std::norm(z))) << m;
            // b[0..m-2] is the quotient by w^2 - 2x w + |z|^2: the
            // recurrence b[i] = 2x b[i-1] - |z|^2 b[i-2] + W[i] up to
            // b[m-1], checked backwards.
            const long double r = 2 * z.real(), s = std::norm(z);
            EXPECT_EQ(b[0], W[0]);
            for (Integer i = 1; i <= m - 1; ++i) {
                EXPECT_TRUE(std::isfinite(b[i])) << m << ' ' << i;  // it scales the bound
                const long double prev2 = i >= 2 ? b[i - 2] : 0.0L;
                const long double back = b[i] - r * b[i - 1] + s * prev2;
                EXPECT_LE(std::fabs(back - W[i]),
                          4 * kEps * (std::fabs(b[i]) + std::fabs(r * b[i - 1]) + std::fabs(s * prev2)))
                    << m;
            }
        }
    }
    // Above sqrt(huge) the recurrence runs scaled too: with a tiny leading
    // coefficient p(z) is in range at |z| near 1e154.
    const double Wt[] = {1e-300, 0, 2, 1e10};
    const LC zt(-1e154, 5e153);
    flag = 9;
    c02agw(static_cast<double>(zt.real()), static_cast<double>(zt.imag()), 3, Wt, &pz, &dp, &d2p, &err, b, &flag,
           &p);
    ASSERT_EQ(flag, 0);
    const LC Pt = ((1e-300L * zt + 0.0L) * zt + 2.0L) * zt + 1e10L;
    EXPECT_LE(std::abs(lc(pz) - Pt), 16 * kEps * std::abs(Pt));
    // Overflow, and inf - inf giving NaN, set the flag and leave p', p''/2
    // and the bound alone.
    const double nanpoly[] = {1e308, 1e308, -DBL_MAX};
    struct Ov {
        const double *W;
        Integer m;
        double x, y;
    } ovs[] = {{cube, 3, 1e200, 1e200}, {nanpoly, 2, 4, 0.5}};
    for (const auto &o : ovs) {
        Complex dps{7, 7};
        double errs = 7;
        flag = 0;
        c02agw(o.x, o.y, o.m, o.W, &pz, &dps, &d2p, &errs, b, &flag, &p);
        EXPECT_EQ(flag, 1);
        EXPECT_TRUE(dps.re == 7 && errs == 7);
    }
    EXPECT_TRUE(std::isnan(pz.re));
    // Degree 0.
    c02agw(1, 1, 0, W, &pz, &dp, &d2p, &err, b, &flag, &p);
    EXPECT_TRUE(pz.re == 1.5 && pz.im == 0 && dp.re == 0 && d2p.im == 0 && err == 0);
}

// Infinite coefficients, a zero beyond the range and coefficients at the
// ends of the range, side by side, through both zero finders. An infinite
// coefficient leaves no zero to find: the call reports an overflow at any
// degree. A zero whose modulus exceeds the largest double is a zero at
// infinity and reads (DBL_MAX, 0); representable zeros stay finite.
TEST(C02HostileCoefficients, InfiniteCoefficientsAndZerosBeyondTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = 4.9e-324;
    const struct {
        const char *what;
        std::vector<double> a;
        Integer code;
        int at_infinity;  // zeros reading (DBL_MAX, 0)
    } cases[] = {
        {"linear, Inf constant", {1.0, inf}, ZE_POLY_OVFLOW, 0},
        {"quadratic, Inf leading", {inf, 1.0, 1.0}, ZE_POLY_OVFLOW, 0},
        {"quadratic, Inf middle", {1.0, inf, 1.0}, ZE_POLY_OVFLOW, 0},
        {"quadratic, -Inf middle", {1.0, -inf, 1.0}, ZE_POLY_OVFLOW, 0},
        {"quadratic, Inf constant", {1.0, 1.0, inf}, ZE_POLY_OVFLOW, 0},
        {"cubic, Inf middle", {1.0, inf, 1.0, 1.0}, ZE_POLY_OVFLOW, 0},
        {"linear, subnormal leading", {tiny, 1.0}, ZE_NOERROR, 1},
        {"quadratic, subnormal leading", {tiny, 1.0, 1.0}, ZE_NOERROR, 1},
        {"quintic, subnormal leading", {tiny, 1.0, 1.0, 1.0, 1.0, 1.0}, ZE_NOERROR, 1},
        {"quadratic, DBL_MAX middle", {1.0, kHuge, 1.0}, ZE_NOERROR, 0},
    };
    for (const auto &c : cases) {
        for (bool complex_finder : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (complex_finder ? " (c02afc)" : " (c02agc)"));
            const Outcome o = complex_finder ? c02_test::run_complex(as_complex(c.a)) : run_real(c.a);
            EXPECT_EQ(o.code, c.code);
            if (c.code != ZE_NOERROR) continue;
            int at_infinity = 0;
            for (const Complex &w : o.z) {
                EXPECT_TRUE(std::isfinite(w.re) && std::isfinite(w.im)) << w.re << " " << w.im;
                if (w.re == kHuge && w.im == 0.0) ++at_infinity;
            }
            EXPECT_EQ(at_infinity, c.at_infinity);
        }
    }
}
