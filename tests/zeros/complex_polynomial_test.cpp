// Zeros of a polynomial with complex coefficients: c02afc and its
// auxiliaries c02afw (guarded division), c02afx (quadratic), c02afy
// (evaluation) and c02afz (worker).
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "polynomial_support.h"
#include "support/capture.h"
#include "zorvane/a02.h"
#include "zorvane/c02.h"

using namespace c02_test;

namespace {

Zor_PolyParams params() {
    Zor_PolyParams p;
    p.digits = 54;
    p.huge = DBL_MAX;
    p.max_scale_exp = 970;
    p.sqrt_huge = std::sqrt(DBL_MAX);
    p.sqrt_tiny = 0x1p-511;
    p.tiny = 0x1p-1022;
    p.eps = kEps;
    p.min_exp = -1022;
    p.max_exp = 1023;
    return p;
}

// Coefficients of prod (z - r_k), leading coefficient lead, in long double
// (exact for the small Gaussian integers used here).
std::vector<Complex> from_roots(const std::vector<LC> &roots, LC lead = 1.0L) {
    std::vector<LC> c{lead};
    for (const LC &r : roots) {
        c.push_back(0.0L);
        for (size_t i = c.size() - 1; i >= 1; --i) c[i] -= r * c[i - 1];
    }
    std::vector<Complex> out;
    for (const LC &v : c) out.push_back(Complex{static_cast<double>(v.real()), static_cast<double>(v.imag())});
    return out;
}

// Tolerance eps (cond + |x|) for each simple zero, with cond computed from
// the exact zeros: sum |a_i| |x|^(n-i) / |p'(x)|.
std::vector<long double> simple_tolerances(const std::vector<Complex> &a, const std::vector<LC> &zeros) {
    std::vector<long double> tol;
    const size_t n = a.size() - 1;
    for (const LC &x : zeros) {
        long double s = 0.0L;
        LC dp = 0.0L;
        for (size_t i = 0; i <= n; ++i) {
            s = s * std::abs(x) + std::abs(lc(a[i]));
            if (i < n) dp = dp * x + lc(a[i]) * static_cast<long double>(n - i);
        }
        tol.push_back(static_cast<long double>(kEps) * (s / std::abs(dp) + std::abs(x)));
    }
    return tol;
}

bool same_bits(const Complex &a, const Complex &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(C02afc, ArgumentErrorsLeaveZerosUntouched) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Integer n;
        std::vector<Complex> a;
        Integer code;
        const char *text;
    } cases[] = {
        {0, {{1, 0}}, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {-3, {{1, 0}}, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = -3."},
        {2, {{0.0, -0.0}, {1, 0}, {1, 0}}, ZE_COMPLEX_ZERO,
         "ZE_COMPLEX_ZERO:\n  On entry, the complex value a[0] must not be zero."},
        // The zero leading coefficient is reported before the NaN.
        {2, {{-0.0, 0.0}, {nan, 0}, {1, 0}}, ZE_COMPLEX_ZERO,
         "ZE_COMPLEX_ZERO:\n  On entry, the complex value a[0] must not be zero."},
        {3, {{1, 0}, {0, 0}, {0, nan}, {1, 0}}, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter a had an illegal value."},
        {1, {{nan, 1}, {1, 0}}, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter a had an illegal value."},
        {4, {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {nan, nan}}, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter a had an illegal value."},
    };
    for (const auto &c : cases) {
        Complex z[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
        zor::test::Recorder rec;
        rec.record().code = 99;
        c02afc(c.n, c.a.data(), TRUE, z, rec.fail());
        EXPECT_EQ(rec.record().code, c.code) << c.text;
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(rec.calls()[0].routine, "c02afc");
        for (const Complex &w : z) EXPECT_TRUE(w.re == 5.0 && w.im == 5.0);
    }
}

TEST(C02afc, ErrorWithoutRecordShowsBoxes) {
    zor::test::BoxCapture boxes;
    const Complex a[2] = {{0, 0}, {1, 0}};
    Complex z[1];
    c02afc(1, a, TRUE, z, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine c02afc: ZE_COMPLEX_ZERO:\n"
              "  On entry, the complex value a[0] must not be zero.");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST(C02afc, AllocationFailureLeavesThePreset) {
    const std::vector<Complex> a = from_roots({{1, 0}, {2, 0}, {3, 1}, {-1, 2}});
    for (long k : {1L, 2L}) {
        std::vector<Complex> z(4, Complex{5, 5});
        zor::test::Recorder rec;
        {
            zor::test::AllocationFailure fail_nth(k);
            c02afc(4, a.data(), TRUE, z.data(), rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        for (const Complex &w : z) {
            EXPECT_EQ(w.re, kPreset);
            EXPECT_EQ(w.im, kPreset);
        }
    }
    EXPECT_NEAR(kPreset, -3.1779e307, 1e303);
}

TEST(C02afc, SuccessIsReportedOnce) {
    const Outcome o = run_complex(from_roots({{1, 1}, {2, -1}, {-3, 0}}));
    EXPECT_EQ(o.code, ZE_NOERROR);
    ASSERT_EQ(o.calls.size(), 1u);
    EXPECT_EQ(o.calls[0].code, ZE_NOERROR);
    EXPECT_EQ(o.calls[0].routine, "c02afc");
    // A null record is allowed and shows nothing on success.
    zor::test::BoxCapture boxes;
    const std::vector<Complex> a = from_roots({{1, 1}, {2, -1}, {-3, 0}});
    Complex z[3];
    c02afc(3, a.data(), TRUE, z, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(C02afc, ClosedFormsForDegreesOneAndTwo) {
    // Degree 1: -a[1]/a[0] by the library's complex division.
    const std::vector<Complex> a1 = {{3, -4}, {1, 7}};
    Outcome o = run_complex(a1);
    ASSERT_EQ(o.code, ZE_NOERROR);
    EXPECT_TRUE(same_bits(o.z[0], a02cdc(a02cec(a1[1]), a1[0])));
    // z^2 - 1: the discriminant's square root is negated (hb = 0), which
    // puts -1 in z[0]; the square root of 1/4 through sqrt(1/2)^2 is one
    // rounding off, so the zeros are -(1 + 2^-52) and 1 - 2^-52.
    o = run_complex({{1, 0}, {0, 0}, {-1, 0}});
    EXPECT_EQ(o.z[0].re, -1.0 - 0x1p-52);
    EXPECT_EQ(o.z[0].im, 0.0);
    EXPECT_EQ(o.z[1].re, 1.0 - 0x1p-52);
    EXPECT_EQ(o.z[1].im, 0.0);
    // (z - 3i)(z - (1 + i)) scaled by (2 - i): larger modulus in z[0].
    const std::vector<Complex> a2 = from_roots({{0, 3}, {1, 1}}, LC(2, -1));
    o = run_complex(a2);
    ASSERT_EQ(o.code, ZE_NOERROR);
    EXPECT_LE(std::abs(lc(o.z[0]) - LC(0, 3)), 4 * kEps * 3);
    EXPECT_LE(std::abs(lc(o.z[1]) - LC(1, 1)), 4 * kEps * 3);
    // The closed form uses the coefficients as given: the quadratic is
    // solved without overflow for coefficients near both ends of the range.
    o = run_complex({{1e-300, 0}, {0, 0}, {-1e300, 0}});
    ASSERT_EQ(o.code, ZE_NOERROR);
    EXPECT_NEAR(o.z[0].re, -1e300, 4e284);
    EXPECT_NEAR(o.z[1].re, 1e300, 4e284);
}

TEST(C02afc, ZeroCoefficientsAtEitherEnd) {
    // z^3: three zeros at the origin from the coefficient test, and no
    // overflow or underflow raised.
    std::feclearexcept(FE_ALL_EXCEPT);
    Outcome o = run_complex({{1, 0}, {0, 0}, {-0.0, 0}, {0, -0.0}});
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW));
    ASSERT_EQ(o.code, ZE_NOERROR);
    for (const Complex &w : o.z) EXPECT_TRUE(w.re == 0.0 && w.im == 0.0);
    // z^2 (z - 2)(z + 1 - i)(z - 3i): the two zeros at zero come first, at
    // the end of z, exactly.
    const std::vector<Complex> a = from_roots({{0, 0}, {0, 0}, {2, 0}, {-1, 1}, {0, 3}});
    o = run_complex(a);
    ASSERT_EQ(o.code, ZE_NOERROR);
    EXPECT_TRUE(same_bits(o.z[4], Complex{0.0, 0.0}));
    EXPECT_TRUE(same_bits(o.z[3], Complex{0.0, 0.0}));
    std::vector<Complex> rest(o.z.begin(), o.z.begin() + 3);
    const std::vector<LC> want = {{2, 0}, {-1, 1}, {0, 3}};
    EXPECT_LE(match_ratio(rest, want, std::vector<long double>(3, 8 * kEps * 3)), 1.0);
}

TEST(C02afc, KnownZeros) {
    // Roots of unity, products of linear factors with Gaussian-integer
    // zeros, Chebyshev polynomials (real coefficients through the complex
    // finder), all checked as multisets with tolerances from the
    // conditioning, plus backward error and Vieta's relations.
    struct Family {
        const char *name;
        std::vector<Complex> a;
        std::vector<LC> zeros;
    };
    std::vector<Family> fams;
    for (int n : {3, 5, 8, 16, 31}) {
        std::vector<Complex> a(static_cast<size_t>(n) + 1, Complex{0, 0});
        a[0] = {1, 0};
        a[static_cast<size_t>(n)] = {-1, 0};
        std::vector<LC> z;
        for (int k = 0; k < n; ++k) z.push_back(std::polar(1.0L, 2.0L * 3.14159265358979323846264L * k / n));
        fams.push_back({"unity", a, z});
    }
    {
        const std::vector<LC> z = {{1, 0}, {-2, 0}, {0, 1}, {3, -2}, {-1, -1}, {2, 2}, {0, -4}};
        fams.push_back({"gaussian", from_roots(z, LC(0, 2)), z});
    }
    {
        const std::vector<LC> z = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}};
        fams.push_back({"wilkinson8", from_roots(z), z});
    }
    for (int n : {10, 20}) {
        // T_n by the recurrence, exact in doubles for these n.
        std::vector<std::vector<double>> t = {{1}, {1, 0}};
        for (int k = 2; k <= n; ++k) {
            std::vector<double> next(static_cast<size_t>(k) + 1, 0.0);
            for (size_t i = 0; i < t[static_cast<size_t>(k) - 1].size(); ++i)
                next[i] += 2 * t[static_cast<size_t>(k) - 1][i];
            for (size_t i = 0; i < t[static_cast<size_t>(k) - 2].size(); ++i) next[i + 2] -= t[static_cast<size_t>(k) - 2][i];
            t.push_back(next);
        }
        std::vector<LC> z;
        for (int k = 1; k <= n; ++k) z.push_back(std::cos((2.0L * k - 1) * 3.14159265358979323846264L / (2.0L * n)));
        fams.push_back({"chebyshev", as_complex(t[static_cast<size_t>(n)]), z});
    }
    for (const auto &f : fams) {
        for (Zor_Boolean scale : {TRUE, FALSE}) {
            const Outcome o = run_complex(f.a, scale);
            ASSERT_EQ(o.code, ZE_NOERROR) << f.name;
            const double n = static_cast<double>(f.zeros.size());
            const auto tol = simple_tolerances(f.a, f.zeros);
            EXPECT_LE(match_ratio(o.z, f.zeros, tol), 8 * n) << f.name;
            EXPECT_LE(backward_ratio(f.a, o.z), 4 * n * n) << f.name;
            expect_vieta(f.a, o.z, times(tol, 8 * n));
        }
    }
}

TEST(C02afc, MultipleZerosToTheExpectedRoot) {
    // (z - r)^m: each zero within a few eps^(1/m) of r, and their mean
    // (the sum, -a[1]/(m a[0])) accurate to rounding.
    for (const LC r : {LC(1, 0), LC(2, -1), LC(0, 1.5)}) {
        for (int m = 2; m <= 5; ++m) {
            const std::vector<Complex> a = from_roots(std::vector<LC>(static_cast<size_t>(m), r));
            const Outcome o = run_complex(a);
            ASSERT_EQ(o.code, ZE_NOERROR);
            LC mean = 0.0L;
            for (const Complex &w : o.z) {
                EXPECT_LE(std::abs(lc(w) - r), 8 * std::pow(kEps, 1.0 / m) * std::abs(r)) << m;
                mean += lc(w);
            }
            EXPECT_LE(std::abs(mean / static_cast<long double>(m) - r), 64 * kEps * std::abs(r));
        }
    }
}

TEST(C02afc, PowerOfTwoScalingLeavesTheZerosUnchanged) {
    // With scaling on, the working coefficients of a and of a * 2^k are the
    // same once scaled, so the zeros agree bit for bit, whether the
    // coefficients sit near 1e-300 or near 1e270.
    const std::vector<Complex> a = from_roots({{1, 0}, {-2, 1}, {0.5, -3}, {4, 4}, {-1, -0.25}}, LC(1.5, 0.5));
    const Outcome base = run_complex(a);
    ASSERT_EQ(base.code, ZE_NOERROR);
    for (int k : {-1000, -600, 300, 880}) {
        std::vector<Complex> s = a;
        for (Complex &c : s) c = Complex{std::ldexp(c.re, k), std::ldexp(c.im, k)};
        const Outcome o = run_complex(s);
        ASSERT_EQ(o.code, ZE_NOERROR) << k;
        for (size_t i = 0; i < a.size() - 1; ++i) EXPECT_TRUE(same_bits(o.z[i], base.z[i])) << k;
    }
}

TEST(C02afc, CoefficientsNearOverflowOrUnderflow) {
    // Above 2^970 scaling is switched off for the call; near 1e-300 without
    // scaling the evaluation works on tiny numbers. Both still find the
    // zeros to the usual accuracy.
    const std::vector<LC> zeros = {{1, 0}, {-2, 1}, {0.5, -3}, {4, 4}};
    for (double f : {1e300, 1.5e305, 1e-300}) {
        for (Zor_Boolean scale : {TRUE, FALSE}) {
            const std::vector<Complex> a = from_roots(zeros, LC(f, 0));
            const Outcome o = run_complex(a, scale);
            ASSERT_EQ(o.code, ZE_NOERROR) << f;
            EXPECT_LE(match_ratio(o.z, zeros, simple_tolerances(a, zeros)), 16.0) << f;
        }
    }
}

TEST(C02afc, WideRangeNeedsScalingToAvoidOverflow) {
    // Zeros from about 1e-50 to beyond the range (-a[1]/a[0] is near
    // -1.4e338): without scaling an evaluation overflows; with scaling the
    // coefficients are scaled down and the search restarted until every
    // zero is found, the one beyond the range reading (DBL_MAX, 0) as a
    // zero at infinity.
    const std::vector<Complex> a = as_complex({0x1.6592929e5d898p-423, 0x1.b6f060f55e838p+700,
                                               -0x1.05c2096db2c19p-729, -0x1.fd58ed0d1b75fp-773,
                                               0x1.a0082678f0194p+204});
    Outcome o = run_complex(a, FALSE);
    EXPECT_EQ(o.code, ZE_POLY_OVFLOW);
    ASSERT_EQ(o.calls.size(), 1u);
    EXPECT_EQ(o.calls[0].text,
              "ZE_POLY_OVFLOW:\n"
              "  Overflow has occurred in the evaluation of the polynomial and the\n"
              "  coefficients could not be scaled to avoid it.");
    EXPECT_EQ(o.z[0].re, kPreset);
    o = run_complex(a, TRUE);
    ASSERT_EQ(o.code, ZE_NOERROR);
    EXPECT_TRUE(o.z[0].re == kHuge && o.z[0].im == 0.0);
    EXPECT_LE(backward_ratio(a, {o.z.begin() + 1, o.z.end()}), 32.0 * 4);
}

TEST(C02afc, OverflowWithScalingOffKeepsTheZerosFound) {
    // The leading coefficient is so small beside the rest that the first
    // two zeros (small) are found, then the largest overflows.
    const std::vector<Complex> a =
        as_complex({-0x1.9a3c861af13ep-129, 0x1.47189fd1c295p+490, -0x1.3ab79632c4d46p+44,
                    -0x1.619ba5bc1c956p-574, 0x1.f6aea69cf9b74p+738, -0x1.30960f28b4b56p-554,
                    0x1.9c69f6ebb8ca8p+416});
    const Outcome o = run_complex(a, FALSE);
    ASSERT_EQ(o.code, ZE_POLY_OVFLOW);
    size_t found = 0;
    for (size_t i = 0; i < o.z.size(); ++i) {
        if (o.z[i].re == kPreset && o.z[i].im == kPreset) {
            EXPECT_EQ(found, 0u) << "preset above a found zero";
        } else {
            ++found;
        }
    }
    EXPECT_GE(found, 1u);
    const std::vector<Complex> zs(o.z.end() - static_cast<long>(found), o.z.end());
    EXPECT_LE(backward_ratio(a, zs), 64.0);
}

TEST(C02afc, NegligibleHalvedStepWithoutConvergence) {
    // Coefficient exponents spread over 600 binades: the Laguerre step from
    // the origin runs across the direction in which |p| falls, and the
    // halved steps never lower |p| below its value at the origin.
    const std::vector<Complex> a = {{0x1.555821d63cp-151, 0x1.0cd8ad36aa8bp-139},
                                    {-0x1.fd2fdc4c6be5bp+292, 0x1.cdac09673687p+289},
                                    {-0x1.2eaae956b8ecep+15, 0x1.88eebdb744b3p+13},
                                    {0x1.4a5cfef15f77cp-65, -0x1.a7a31bb2dd403p-64},
                                    {0x1.91fdd29d3bd06p+166, 0x1.0a15968afaf02p+166}};
    const Outcome o = run_complex(a);
    EXPECT_EQ(o.code, ZE_POLY_NOT_CONV);
    ASSERT_EQ(o.calls.size(), 1u);
    EXPECT_EQ(o.calls[0].text,
              "ZE_POLY_NOT_CONV:\n"
              "  The iteration has failed to converge to a zero of the polynomial.\n"
              "  The zeros found so far are returned.");
    for (const Complex &w : o.z) EXPECT_TRUE(w.re == kPreset && w.im == kPreset);
}

TEST(C02afc, InfiniteCoefficientEndsWithOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const Outcome o = run_complex({{1, 0}, {0, 0}, {0, 0}, {inf, 0}});
    EXPECT_EQ(o.code, ZE_POLY_OVFLOW);
}

TEST(C02afc, SpiralStartAndItsLength) {
    // z^3 - c: the quadratic of the first step has vanishing leading and
    // linear coefficients, so the first step is huge and the search leaves
    // the origin on the spiral. For |c| > 8 the spiral starts farther than 2
    // from the origin, where rlow times the huge first step would overflow.
    for (double c : {1.0, 27.0, 1e6, 1e-6}) {
        const std::vector<Complex> a = {{1, 0}, {0, 0}, {0, 0}, {-c, 0}};
        const Outcome o = run_complex(a);
        ASSERT_EQ(o.code, ZE_NOERROR) << c;
        std::vector<LC> want;
        const long double r = std::cbrt(static_cast<long double>(c));
        for (int k = 0; k < 3; ++k) want.push_back(std::polar(r, 2.0L * 3.14159265358979323846264L * k / 3));
        EXPECT_LE(match_ratio(o.z, want, std::vector<long double>(3, 8 * kEps * r)), 1.0) << c;
    }
}

TEST(C02afz, WorkerDirectly) {
    // All coefficients zero: every zero at infinity and the overflow
    // exception raised on purpose.
    const std::vector<Complex> zero(4, Complex{0.0, -0.0});
    std::vector<Complex> z(3, Complex{5, 5});
    Integer scale = TRUE, status = -1;
    std::feclearexcept(FE_ALL_EXCEPT);
    c02afz(zero.data(), 3, &scale, z.data(), &status);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_EQ(status, 0);
    for (const Complex &w : z) EXPECT_TRUE(w.re == DBL_MAX && w.im == 0.0);
    // Vanishing leading coefficients: zeros at infinity at the top, the
    // exception only when the degree is used up.
    const std::vector<Complex> lead0 = {{0, 0}, {0, 0}, {0, 0}, {2, 0}};
    std::feclearexcept(FE_ALL_EXCEPT);
    c02afz(lead0.data(), 3, &scale, z.data(), &status);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    for (const Complex &w : z) EXPECT_TRUE(w.re == DBL_MAX && w.im == 0.0);
    const std::vector<Complex> lead1 = {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {-4, 0}};
    std::vector<Complex> z4(4);
    std::feclearexcept(FE_ALL_EXCEPT);
    c02afz(lead1.data(), 4, &scale, z4.data(), &status);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(z4[3].re == DBL_MAX && z4[3].im == 0.0);
    const std::vector<LC> want = {std::cbrt(4.0L), std::polar(std::cbrt(4.0L), 2.0943951023931954923L),
                                  std::polar(std::cbrt(4.0L), -2.0943951023931954923L)};
    EXPECT_LE(match_ratio({z4.begin(), z4.begin() + 3}, want, std::vector<long double>(3, 16 * kEps)), 1.0);
    // A coefficient of exponent above 970 switches the worker's scale off.
    const std::vector<Complex> big = {{1, 0}, {0x1p970, 0}, {0, 0}, {1, 0}};
    scale = 7;
    c02afz(big.data(), 3, &scale, z.data(), &status);
    EXPECT_EQ(scale, 0);
    EXPECT_EQ(status, 0);
    const std::vector<Complex> fine = {{1, 0}, {0x1p969, 0}, {0, 0}, {1, 0}};
    scale = 7;
    c02afz(fine.data(), 3, &scale, z.data(), &status);
    EXPECT_EQ(scale, 7);
}

TEST(C02afw, GuardedDivision) {
    const double big = 0x1p1022;
    struct Case {
        Complex num, den, q;
        Integer flag;
    } cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, 1},
        {{0, -0.0}, {3, 4}, {0, 0}, 0},
        {{2, -3}, {0, 0}, {big, -big}, 1},
        {{-0.0, 1}, {0, -0.0}, {-big, big}, 1},
        {{1e300, -1e300}, {1e-300, 0}, {big, -big}, 1},
        {{1e300, -1e300}, {-1e-300, 0}, {-big, big}, 1},
        {{1e300, 0}, {0, 1e-300}, {-big, -big}, 1},  // nr = 0, d > 0
        {{1e308, 1e308}, {1e308, 0}, {1, 1}, 0},     // halved first
        {{6, 8}, {3, 4}, {2, 0}, 0},
        {{1, 0}, {0, 2}, {0, -0.5}, 0},
    };
    for (const auto &c : cases) {
        Complex q{9, 9};
        Integer flag = 9;
        c02afw(&c.num, &c.den, &q, &flag);
        EXPECT_EQ(flag, c.flag) << c.num.re << " " << c.den.re;
        EXPECT_EQ(q.re, c.q.re) << c.num.re << " " << c.den.re;
        EXPECT_EQ(q.im, c.q.im) << c.num.re << " " << c.den.re;
    }
    // Ordinary quotients within two rounding errors of the exact ones.
    const Complex nums[] = {{1, 2}, {-3e200, 1e199}, {1e-300, -2e-300}, {7, -0.5}};
    const Complex dens[] = {{0.3, -4}, {2e-100, 5e-101}, {1e-10, 3e-10}, {-1e150, 1e149}};
    for (const Complex &n : nums) {
        for (const Complex &d : dens) {
            Complex q;
            Integer flag = 9;
            c02afw(&n, &d, &q, &flag);
            const LC want = lc(n) / lc(d);
            if (std::abs(want) > 1e300 || std::abs(want) < 1e-300) continue;
            EXPECT_EQ(flag, 0);
            EXPECT_LE(std::abs(lc(q) - want), 4 * kEps * std::abs(want));
        }
    }
}

TEST(C02afx, QuadraticZeros) {
    const Zor_PolyParams p = params();
    Zor_FloatModel fm;
    // Degenerate cases: alpha = 0.
    struct Deg {
        Complex beta, gamma, small;
    } deg[] = {
        {{0, 0}, {2, 0}, {-DBL_MAX, -0.0}},
        {{0, -0.0}, {0, 0}, {DBL_MAX, 0}},
        {{2, 0}, {4, 2}, {-2, -1}},
    };
    for (const auto &d : deg) {
        Complex zs, zl;
        Integer flag = 0;
        c02afx(Complex{0.0, -0.0}, d.beta, d.gamma, &zs, &zl, &flag, &p, &fm);
        EXPECT_EQ(flag, 1);
        EXPECT_TRUE(zl.re == DBL_MAX && zl.im == 0.0);
        EXPECT_EQ(zs.re, d.small.re);
        EXPECT_EQ(zs.im, d.small.im);
        EXPECT_EQ(std::signbit(zs.im), std::signbit(d.small.im));
    }
    // The flag is left alone otherwise, whatever it held.
    Complex zs, zl;
    Integer flag = 5;
    c02afx({1, 0}, {-3, 0}, {0, 0}, &zs, &zl, &flag, &p, &fm);
    EXPECT_EQ(flag, 5);
    EXPECT_TRUE(zs.re == 0.0 && zs.im == 0.0);
    EXPECT_TRUE(zl.re == 3.0 && zl.im == 0.0);
    // beta dominant beyond the precision: -beta/alpha and -gamma/beta.
    c02afx({1, 0}, {-1e20, 0}, {1, 0}, &zs, &zl, &flag, &p, &fm);
    EXPECT_EQ(zl.re, 1e20);
    EXPECT_EQ(zs.re, 1e-20);
    // General quadratics over the range, against the exact zeros.
    const LC roots[][2] = {{{1, 2}, {-3, 0.5}},
                           {{1e150, -1e150}, {2e-150, 1e-151}},
                           {{-1e-200, 0}, {0, 3e-200}},
                           {{5, 0}, {5, 1e-9}},
                           {{1e300, 0}, {-1e300, 0}}};
    for (const auto &r : roots) {
        for (const LC alpha : {LC(1, 0), LC(1e-100, 3e-100), LC(-2e90, 1e90)}) {
            const LC beta = -alpha * (r[0] + r[1]);
            const LC gamma = alpha * r[0] * r[1];
            if (!std::isfinite(std::abs(beta)) || !std::isfinite(std::abs(gamma))) continue;
            if (std::abs(gamma) > 1e307L || std::abs(beta) > 1e307L || std::abs(gamma) < 1e-300L) continue;
            c02afx(Complex{static_cast<double>(alpha.real()), static_cast<double>(alpha.imag())},
                   Complex{static_cast<double>(beta.real()), static_cast<double>(beta.imag())},
                   Complex{static_cast<double>(gamma.real()), static_cast<double>(gamma.imag())}, &zs, &zl, &flag,
                   &p, &fm);
            const LC big = std::abs(r[0]) >= std::abs(r[1]) ? r[0] : r[1];
            const LC small = std::abs(r[0]) >= std::abs(r[1]) ? r[1] : r[0];
            const long double sep = std::abs(r[0] - r[1]);
            // Error of order eps |big|^2 / separation for close zeros.
            const long double tol = 16 * kEps * std::abs(big) * std::max(1.0L, std::abs(big) / sep);
            EXPECT_LE(std::abs(lc(zl) - big), tol) << big.real();
            EXPECT_LE(std::abs(lc(zs) - small), tol) << small.real();
        }
    }
}

TEST(C02afy, EvaluationDerivativesAndQuotient) {
    const Zor_PolyParams p = params();
    const std::vector<Complex> W = {{2, -1}, {0.5, 3}, {-4, 0}, {1, 1}, {0, -2.5}, {3, 0}};
    const Integer m = 5;
    for (const LC z : {LC(0.3, -0.7), LC(-2, 1.5), LC(10, 0), LC(0, 0)}) {
        Complex pz, dp, d2p, b[6];
        double err = -1;
        Integer flag = 9;
        c02afy(Complex{static_cast<double>(z.real()), static_cast<double>(z.imag())}, m, W.data(), &pz, &dp, &d2p,
               &err, b, &flag, p);
        EXPECT_EQ(flag, 0);
        LC pv = 0, dv = 0, d2v = 0;
        long double scale = 0;
        for (int i = 0; i <= m; ++i) {
            d2v = d2v * z + dv;
            dv = dv * z + pv;
            pv = pv * z + lc(W[static_cast<size_t>(i)]);
            scale = scale * std::abs(z) + std::abs(lc(W[static_cast<size_t>(i)]));
        }
        EXPECT_LE(std::abs(lc(pz) - pv), 4 * m * kEps * scale);
        EXPECT_LE(std::abs(lc(pz) - pv), err);  // the bound holds
        EXPECT_LE(err, 64 * m * kEps * scale);   // and is not wild
        EXPECT_LE(std::abs(lc(dp) - dv), 8 * m * m * kEps * (scale + 1) * (1 + std::abs(z)));
        EXPECT_LE(std::abs(lc(d2p) - d2v), 8 * m * m * m * kEps * (scale + 1) * (1 + std::abs(z)));
        // b[0..m-1] is the quotient by (w - z): W[i] = b[i] - z b[i-1].
        EXPECT_TRUE(same_bits(b[0], W[0]));
        // The quotient's coefficients scale the bounds: they must be finite.
        for (int i = 1; i < m; ++i) EXPECT_TRUE(std::isfinite(std::abs(lc(b[i])))) << i;
        for (int i = 1; i < m; ++i)
            EXPECT_LE(std::abs(lc(b[i]) - z * lc(b[i - 1]) - lc(W[static_cast<size_t>(i)])),
                      2 * kEps * (std::abs(lc(b[i])) + std::abs(z * lc(b[i - 1]))));
    }
    // Overflow of p, and a NaN from inf - inf, both set the flag and leave
    // the derivatives and the bound unwritten.
    const Complex sentinel{7, 7};
    struct Ov {
        std::vector<Complex> W;
        Complex z;
    } ovs[] = {{{{1, 0}, {0, 0}, {0, 0}, {0, 0}}, {1e200, 0}},
               {{{1e308, 0}, {1e308, 0}, {1, 0}}, {4, 0}}};
    for (const auto &o : ovs) {
        Complex pz, dp = sentinel, d2p = sentinel, b[4];
        double err = 7;
        Integer flag = 0;
        c02afy(o.z, static_cast<Integer>(o.W.size()) - 1, o.W.data(), &pz, &dp, &d2p, &err, b, &flag, p);
        EXPECT_EQ(flag, 1);
        EXPECT_TRUE(same_bits(dp, sentinel) && same_bits(d2p, sentinel) && err == 7);
    }
    // Degree 0 and below.
    Complex pz{7, 7}, dp{7, 7}, d2p{7, 7}, b[1] = {{7, 7}};
    double err = 7;
    Integer flag = 9;
    c02afy({1, 1}, 0, W.data(), &pz, &dp, &d2p, &err, b, &flag, p);
    EXPECT_TRUE(same_bits(pz, W[0]) && dp.re == 0 && d2p.im == 0 && err == 0.0);
    pz = {7, 7};
    c02afy({1, 1}, -1, W.data(), &pz, &dp, &d2p, &err, b, &flag, p);
    EXPECT_TRUE(pz.re == 7 && flag == 9);
}
