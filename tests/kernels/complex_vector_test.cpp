// Complex vector kernels: results against long-double references, the
// addressing rules, the special values of the scalars, and the scaled sum
// of squares with its norm.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernels/complex_ld.h"
#include "zorvane/f06.h"

namespace {

using cld::kFlmax;
using cld::kInf;
using cld::kNaN;
using cld::LC;

TEST(ComplexVector, EmptyLengthTouchesNothing) {
    Complex x[1] = {{kNaN, kNaN}}, y[1] = {{7, 8}};
    for (Integer n : {0, -3}) {
        const Complex d = f06gbc(n, x, 1, y, 1);
        EXPECT_EQ(d.re, 0.0);
        EXPECT_EQ(d.im, 0.0);
        EXPECT_EQ(f06jjc(n, x, 1), 0.0);
        EXPECT_EQ(f06jkc(n, x, 1), 0.0);
        EXPECT_EQ(f06jmc(n, x, 1), 0);
        f06gcc(n, Complex{1, 1}, x, 1, y, 1);
        f06gdc(n, Complex{0, 0}, y, 1);
        f06jdc(n, 0.0, y, 1);
        f06gfc(n, x, 1, y, 1);
        f06ggc(n, x, 1, y, 1);
        f06hbc(n, Complex{1, 1}, y, 1);
        f06hgc(n, y, 1);
        const double r[1] = {5};
        f06kfc(n, r, 1, y, 1);
        double scale = 3, sumsq = 2;
        f06kjc(n, x, 1, &scale, &sumsq);
        EXPECT_EQ(scale, 3.0);
        EXPECT_EQ(sumsq, 2.0);
        EXPECT_EQ(y[0].re, 7.0);
        EXPECT_EQ(y[0].im, 8.0);
    }
}

TEST(ComplexVector, SmallCases) {
    const Complex a[1] = {{1, 2}}, b[1] = {{3, 4}};
    Complex d = f06gbc(1, a, 1, b, 1);
    EXPECT_EQ(d.re, 11.0);
    EXPECT_EQ(d.im, -2.0);
    d = f06gbc(1, b, 1, a, 1);
    EXPECT_EQ(d.re, 11.0);
    EXPECT_EQ(d.im, 2.0);

    Complex y[1] = {{0, 0}};
    f06gcc(1, Complex{0, 1}, a, 1, y, 1);
    EXPECT_EQ(y[0].re, -2.0);
    EXPECT_EQ(y[0].im, 1.0);
    // alpha = (0, 0) leaves y alone even against NaN in x.
    const Complex bad[1] = {{kNaN, kNaN}};
    f06gcc(1, Complex{-0.0, 0.0}, bad, 1, y, 1);
    EXPECT_EQ(y[0].re, -2.0);

    const Complex v[2] = {{3, 4}, {0, 12}};
    EXPECT_EQ(f06jjc(1, v, 1), 5.0);
    EXPECT_EQ(f06jjc(2, v, 1), 13.0);
    const Complex w[2] = {{3, -4}, {-1, 0}};
    EXPECT_EQ(f06jkc(2, w, 1), 8.0);
    const Complex u[3] = {{3, -4}, {0, 7}, {-6, 1}};
    EXPECT_EQ(f06jmc(3, u, 1), 1);  // 7 does not exceed 3 + 4
    const Complex u2[3] = {{3, -4}, {0, 7.5}, {-6, 1.5}};
    EXPECT_EQ(f06jmc(3, u2, 1), 2);  // strictly greater wins, the first of equals
}

TEST(ComplexVector, IndexOfLargestAddressing) {
    // n = 1 returns 1 without reading x.
    EXPECT_EQ(f06jmc(1, nullptr, 1), 1);
    // A zero stride visits element 0 n times.
    const Complex x[1] = {{1, 1}};
    EXPECT_EQ(f06jmc(5, x, 0), 1);
    // A negative stride walks down from x by the origin rule.
    const Complex arr[5] = {{9, 9}, {0, 0}, {1, 0}, {0, 0}, {2, 0}};
    EXPECT_EQ(f06jmc(3, arr + 4, -2), 3);  // elements 2, 1, 9+9
    EXPECT_EQ(f06jmc(3, arr, 2), 1);
}

// The two-vector routines place both vectors by the start rule: the dot
// product, the scaled addition, the copy and the swap against long-double
// references over strides of either sign.
TEST(ComplexVector, TwoVectorRoutinesAgainstReference) {
    std::mt19937_64 gen(11);
    const Complex fill{-99, 99};
    for (int n : {1, 2, 7, 37}) {
        for (int incx : {1, 2, -1, -3}) {
            for (int incy : {1, 3, -2}) {
                SCOPED_TRACE(testing::Message() << n << " " << incx << " " << incy);
                const auto xv = cld::random_complex(n, gen), yv = cld::random_complex(n, gen);
                const auto xa = cld::place(xv, incx, fill);
                auto ya = cld::place(yv, incy, fill);
                LC dot;
                for (int k = 0; k < n; ++k) dot = dot + cld::conj(LC(xv[k])) * LC(yv[k]);
                cld::expect_near(f06gbc(n, xa.data(), incx, ya.data(), incy), dot, 4 * n * cld::kEps, "dotc");

                const Complex alpha{0.75, -1.25};
                f06gcc(n, alpha, xa.data(), incx, ya.data(), incy);
                const auto got = cld::extract(ya, n, incy);
                for (int k = 0; k < n; ++k)
                    cld::expect_near(got[k], LC(alpha) * LC(xv[k]) + LC(yv[k]), 8 * cld::kEps, "axpy");
                // Positions between the elements keep their fill.
                for (std::size_t p = 0; p < ya.size(); ++p) {
                    if (std::abs(incy) > 1 && p % std::abs(incy) != 0) {
                        EXPECT_TRUE(cld::same_bits(ya[p], fill));
                    }
                }

                auto yc = cld::place(yv, incy, fill);
                f06gfc(n, xa.data(), incx, yc.data(), incy);
                const auto copied = cld::extract(yc, n, incy);
                for (int k = 0; k < n; ++k) EXPECT_TRUE(cld::same_bits(copied[k], xv[k]));

                auto xs = cld::place(xv, incx, fill), ys = cld::place(yv, incy, fill);
                f06ggc(n, xs.data(), incx, ys.data(), incy);
                const auto sx = cld::extract(xs, n, incx), sy = cld::extract(ys, n, incy);
                for (int k = 0; k < n; ++k) {
                    EXPECT_TRUE(cld::same_bits(sx[k], yv[k]));
                    EXPECT_TRUE(cld::same_bits(sy[k], xv[k]));
                }

                std::vector<double> re(n);
                for (int k = 0; k < n; ++k) re[k] = xv[k].re;
                std::vector<double> ra(re.empty() ? 1 : (n - 1) * std::abs(incx) + 1, -7.0);
                for (int k = 0; k < n; ++k) ra[incx > 0 ? k * incx : (n - 1 - k) * -incx] = re[k];
                auto yk = cld::place(yv, incy, fill);
                f06kfc(n, ra.data(), incx, yk.data(), incy);
                const auto widened = cld::extract(yk, n, incy);
                for (int k = 0; k < n; ++k) {
                    EXPECT_EQ(widened[k].re, re[k]);
                    EXPECT_EQ(cld::bits(widened[k].im), cld::bits(0.0));
                }
            }
        }
    }
}

TEST(ComplexVector, RealToComplexReversed) {
    const double x[3] = {1, 2, 3};
    Complex y[3];
    f06kfc(3, x, -1, y, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(y[k].re, 3.0 - k);
        EXPECT_EQ(y[k].im, 0.0);
    }
}

TEST(ComplexVector, ZeroStrideInTwoVectorRoutines) {
    // A stride of 0 pairs the one element with every element of the other.
    const Complex x[1] = {{1, 1}};
    const Complex y[3] = {{1, 0}, {2, 0}, {3, 0}};
    const Complex d = f06gbc(3, x, 0, y, 1);
    EXPECT_EQ(d.re, 6.0);
    EXPECT_EQ(d.im, -6.0);
    Complex acc[1] = {{0, 0}};
    f06gcc(3, Complex{1, 0}, y, 1, acc, 0);
    EXPECT_EQ(acc[0].re, 6.0);
}

TEST(ComplexVector, OverlappingCopyIsElementByElement) {
    // y one element above x: each element copied in turn carries x_0 up.
    Complex v[5] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    f06gfc(4, v, 1, v + 1, 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(v[k].re, 1.0);
    // y one element below x: a shift down.
    Complex w[5] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    f06gfc(4, w + 1, 1, w, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w[k].im, k + 2.0);
    // An axpy whose y overlaps x uses the updated elements in turn.
    Complex z[4] = {{1, 0}, {0, 0}, {0, 0}, {0, 0}};
    f06gcc(3, Complex{2, 0}, z, 1, z + 1, 1);
    EXPECT_EQ(z[3].re, 8.0);
}

// The single-vector routines place x by the origin rule; scaling takes its
// special values, and a stride of 0 repeats element 0.
TEST(ComplexVector, ScalingSpecialValues) {
    struct Case {
        double alpha_re, alpha_im;
        Complex in, out;
    };
    const Case cases[] = {
        // (0, 0) stores +0 without reading, either sign of zero.
        {0.0, 0.0, {kNaN, kInf}, {0.0, 0.0}},
        {-0.0, -0.0, {kNaN, 1.0}, {0.0, 0.0}},
        // (1, 0) still multiplies: Inf*0 in the imaginary part gives NaN.
        {1.0, 0.0, {kInf, 0.0}, {kInf, kNaN}},
        {0.0, 1.0, {1.0, 2.0}, {-2.0, 1.0}},
        {2.0, -3.0, {1.0, 2.0}, {8.0, 1.0}},
    };
    for (const auto &t : cases) {
        for (int inc : {1, 2, -2}) {
            Complex x[5] = {t.in, t.in, t.in, t.in, t.in};
            Complex *origin = inc < 0 ? x + 4 : x;
            f06gdc(3, Complex{t.alpha_re, t.alpha_im}, origin, inc);
            for (int k = 0; k < 3; ++k) {
                const Complex got = origin[k * inc];
                if (std::isnan(t.out.im)) {
                    EXPECT_TRUE(std::isnan(got.im));
                } else {
                    EXPECT_TRUE(cld::same_bits(got, t.out)) << t.alpha_re << "," << t.alpha_im;
                }
            }
        }
    }
    // The real scalar: 0 stores +0 without reading, -1 negates, 1 leaves x.
    Complex x[3] = {{kNaN, 1}, {2, -0.0}, {-3, 4}};
    f06jdc(3, 1.0, x, 1);
    EXPECT_TRUE(std::isnan(x[0].re));
    f06jdc(2, -1.0, x + 1, 1);
    EXPECT_TRUE(cld::same_bits(x[1], Complex{-2, 0.0}));
    EXPECT_TRUE(cld::same_bits(x[2], Complex{3, -4}));
    f06jdc(3, 0.5, x, 1);
    EXPECT_TRUE(cld::same_bits(x[2], Complex{1.5, -2}));
    f06jdc(3, -0.0, x, 1);
    for (const Complex &e : x) EXPECT_TRUE(cld::same_bits(e, Complex{0.0, 0.0}));
    Complex y[5] = {{1, 2}, {9, 9}, {3, 4}, {9, 9}, {5, 6}};
    f06jdc(3, 2.0, y + 4, -2);
    EXPECT_TRUE(cld::same_bits(y[0], Complex{2, 4}));
    EXPECT_TRUE(cld::same_bits(y[1], Complex{9, 9}));
    EXPECT_TRUE(cld::same_bits(y[4], Complex{10, 12}));
    // A stride of 0 scales element 0 n times.
    Complex z[1] = {{1, 1}};
    f06jdc(3, 2.0, z, 0);
    EXPECT_EQ(z[0].re, 8.0);
    f06gdc(2, Complex{0, 1}, z, 0);
    EXPECT_TRUE(cld::same_bits(z[0], Complex{-8, -8}));
}

TEST(ComplexVector, BroadcastAndNegate) {
    Complex x[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    f06hbc(2, Complex{-0.0, 0.0}, x, 2);
    EXPECT_TRUE(cld::same_bits(x[0], Complex{0.0, 0.0}));
    EXPECT_TRUE(cld::same_bits(x[2], Complex{0.0, 0.0}));
    EXPECT_TRUE(cld::same_bits(x[1], Complex{1, 1}));
    f06hbc(2, Complex{-0.0, 5.0}, x + 3, -1);
    EXPECT_TRUE(cld::same_bits(x[3], Complex{-0.0, 5.0}));
    EXPECT_TRUE(cld::same_bits(x[2], Complex{-0.0, 5.0}));
    f06hgc(4, x, 1);
    EXPECT_TRUE(cld::same_bits(x[0], Complex{-0.0, -0.0}));
    EXPECT_TRUE(cld::same_bits(x[3], Complex{0.0, -5.0}));
}

TEST(ComplexVector, SumOfAbsoluteParts) {
    std::mt19937_64 gen(5);
    for (int inc : {1, 3, -2}) {
        const int n = 23;
        const auto v = cld::random_complex(n, gen);
        std::vector<Complex> a(static_cast<std::size_t>((n - 1) * std::abs(inc) + 1), Complex{100, 100});
        Complex *origin = inc < 0 ? a.data() + a.size() - 1 : a.data();
        long double want = 0;
        for (int k = 0; k < n; ++k) {
            origin[k * inc] = v[k];
            want += std::fabs(static_cast<long double>(v[k].re)) + std::fabs(static_cast<long double>(v[k].im));
        }
        EXPECT_NEAR(f06jkc(n, origin, inc), static_cast<double>(want), 2 * n * cld::kEps * want);
    }
}

TEST(ComplexVector, ScaledSumOfSquares) {
    double scale = 0, sumsq = 1;
    const Complex v[1] = {{3, 4}};
    f06kjc(1, v, 1, &scale, &sumsq);
    EXPECT_EQ(scale, 4.0);
    EXPECT_EQ(sumsq, 25.0 / 16.0);
    const Complex zeros[3] = {{0, 0}, {-0.0, 0}, {0, -0.0}};
    scale = 0, sumsq = 1;
    f06kjc(3, zeros, 1, &scale, &sumsq);
    EXPECT_EQ(scale, 0.0);
    EXPECT_EQ(sumsq, 1.0);

    // The contiguous path agrees bit for bit with the strided one, and both
    // with a long-double sum, starting from a pair that is already set.
    std::mt19937_64 gen(3);
    const int n = 101;
    auto x = cld::random_complex(n, gen, -1e3, 1e3);
    x[40] = Complex{0, 0};
    x[77] = Complex{5e3, -0.0};
    const auto strided = cld::place(x, 3, Complex{1e30, 1e30});
    double s1 = 2.0, q1 = 3.0, s2 = 2.0, q2 = 3.0;
    f06kjc(n, x.data(), 1, &s1, &q1);
    f06kjc(n, strided.data(), 3, &s2, &q2);
    EXPECT_EQ(cld::bits(s1), cld::bits(s2));
    EXPECT_EQ(cld::bits(q1), cld::bits(q2));
    EXPECT_EQ(s1, 5e3);
    long double want = 12.0L;
    for (const Complex &e : x) want += static_cast<long double>(e.re) * e.re + static_cast<long double>(e.im) * e.im;
    EXPECT_NEAR(static_cast<long double>(s1) * s1 * q1 / want, 1.0L, 64 * cld::kEps);
}

TEST(ComplexVector, NormRange) {
    // Overflow of the plain sum of squares: the norm stays finite or stops at flmax.
    const Complex big[2] = {{1e300, 1e300}, {-1e300, 0}};
    EXPECT_NEAR(f06jjc(2, big, 1), std::sqrt(3.0) * 1e300, 4 * cld::kEps * 1.8e300);
    const Complex huge[2] = {{0x1p1023, 0x1p1023}, {0x1p1023, 0}};
    EXPECT_EQ(f06jjc(2, huge, 1), kFlmax);
    // Underflow: tiny parts keep their digits.
    const Complex tiny[2] = {{3e-310, 4e-310}, {0, 0}};
    EXPECT_NEAR(f06jjc(2, tiny, 1), 5e-310, 1e-323);
    // One element takes the scaled path too.
    const Complex one[1] = {{-0x1p1023, 0x1p1023}};
    EXPECT_EQ(f06jjc(1, one, 1), kFlmax);
    // Strided and negative strides by the origin rule.
    const Complex arr[5] = {{3, 0}, {100, 100}, {0, 4}, {100, 100}, {12, 0}};
    EXPECT_EQ(f06jjc(3, arr, 2), 13.0);
    EXPECT_EQ(f06jjc(3, arr + 4, -2), 13.0);
    EXPECT_TRUE(std::isnan(f06jjc(2, std::vector<Complex>{{1, kNaN}, {2, 2}}.data(), 1)));
}

}  // namespace
