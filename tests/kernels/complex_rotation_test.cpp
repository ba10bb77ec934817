// Complex plane rotations in tangent form, rotation sequences, the rotation
// with complex cosine and sine, and the complex elementary reflection,
// checked against their defining invariants in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernels/complex_ld.h"
#include "zorvane/f06.h"

namespace {

using cld::kFlmax;
using cld::kNaN;
using cld::LC;

// The quotient is total: where a part would overflow or b is zero, it is replaced by kFlmax with a
// sign and the flag is raised, so callers get finite numbers. 0/0 yields zero with the flag still
// TRUE. Expected values are compared exactly, not within a tolerance.
TEST(GuardedComplexQuotient, Cases) {
    struct Case {
        Complex a, b, result;
        Zor_Boolean flag;
    };
    // Plain case: (1+2i)/(3+4i) = (1+2i)(3-4i)/25 = (11+2i)/25 = (0.44, 0.08). For a zero b, each
    // bounded part takes the sign of the same part of a, so (-3, 2) gives (-kFlmax, kFlmax); a
    // negative real b flips both signs.
    const Case cases[] = {
        {{1, 2}, {3, 4}, {0.44, 0.08}, FALSE},
        {{0, 0}, {0, 0}, {0, 0}, TRUE},
        {{0, 0}, {1, 1}, {0, 0}, FALSE},
        {{1, 0}, {0, 0}, {kFlmax, -kFlmax}, TRUE},
        {{-3, 2}, {0, 0}, {-kFlmax, kFlmax}, TRUE},
        {{1e300, 1e300}, {1e-10, 0}, {kFlmax, kFlmax}, TRUE},
        {{1e300, 1e300}, {-1e-10, 0}, {-kFlmax, -kFlmax}, TRUE},
        // Only the real part overflows, the zero numerator of the other
        // counts as negative: both parts are bounded.
        {{1e300, 0}, {1e-10, 0}, {kFlmax, -kFlmax}, TRUE},
        // The tie takes the b.im/b.re form.
        {{1, 1}, {1, 1}, {1, 0}, FALSE},
        // Halving keeps the sums of the method finite near the top of the range.
        {{1e308, 1e308}, {1e308, 1e308}, {1, 0}, FALSE},
        {{0x1p1023, -0x1p1023}, {0x1p-2, 0}, {kFlmax, -kFlmax}, TRUE},
        // |d| < 1 without overflow.
        {{1, 0}, {0, 0.5}, {0, -2}, FALSE},
    };
    for (const auto &t : cases) {
        // 77 is no expected flag value, so a call that fails to write the flag on the ordinary
        // path is caught as well.
        Zor_Boolean flag = 77;
        const Complex r = f06clc(t.a, t.b, &flag);
        SCOPED_TRACE(testing::Message() << "(" << t.a.re << "," << t.a.im << ")/(" << t.b.re << ","
                                        << t.b.im << ")");
        EXPECT_EQ(r.re, t.result.re);
        EXPECT_EQ(r.im, t.result.im);
        EXPECT_EQ(flag, t.flag);
    }
    // Away from the range limits the quotient is b's inverse image.
    std::mt19937_64 gen(4);
    // Multiplying back in long double keeps the check's own rounding far below the bound. The
    // allowed error scales with |a|, since cancellation can leave one part of the product small
    // while its absolute error stays of the order of eps times |a|.
    for (int i = 0; i < 200; ++i) {
        const auto v = cld::random_complex(2, gen, -1e3, 1e3);
        Zor_Boolean flag;
        const Complex q = f06clc(v[0], v[1], &flag);
        EXPECT_EQ(flag, FALSE);
        const LC back = LC(q) * LC(v[1]);
        cld::expect_near(Complex{v[0].re, v[0].im}, back, 8 * cld::kEps * cld::abs(LC(v[0])), "a");
    }
}

// With t = s/c and c real and positive, c = 1/sqrt(1 + |t|^2) and s = c t.
TEST(RotationFromComplexTangent, Cases) {
    struct Case {
        Complex t;
        double c;
        Complex s;
    };
    // For t = 0.75, c = 1/sqrt(1.5625) = 0.8 and s = 0.6. For (-3e9, 4e9), |t| = 5e9, so c = 2e-10
    // and s = t/|t|. For |t| = 1e-9 the square 1e-18 vanishes beside 1, leaving c = 1 and s = t.
    const Case cases[] = {
        {{0.75, 0}, 0.8, {0.6, 0}},
        {{1e9, 0}, 1e-9, {1, 0}},
        {{0, 1e-9}, 1, {0, 1e-9}},
        {{0, 0}, 1, {0, 0}},
        {{-3e9, 4e9}, 2e-10, {-0.6, 0.8}},
    };
    for (const auto &t : cases) {
        // The nines match no expected result, so an output left unwritten fails.
        double c = 9;
        Complex s{9, 9};
        f06ccc(t.t, &c, &s);
        EXPECT_DOUBLE_EQ(c, t.c) << t.t.re << "," << t.t.im;
        EXPECT_DOUBLE_EQ(s.re, t.s.re);
        EXPECT_DOUBLE_EQ(s.im, t.s.im);
    }
    for (const Complex t : {Complex{0.3, -0.4}, Complex{-2e4, 7e3}, Complex{1e-7, 1e-7},
                            Complex{5e7, -9e7}}) {
        double c;
        Complex s;
        f06ccc(t, &c, &s);
        EXPECT_GT(c, 0.0);
        EXPECT_NEAR(c * c + s.re * s.re + s.im * s.im, 1.0, 8 * cld::kEps);
        // s/c must return t, because the tangent is the only thing stored for a rotation and has
        // to carry both c and s.
        const LC tc = (1.0L / c) * LC(s);
        cld::expect_near(t, tc, 4 * cld::kEps * cld::abs(LC(t)), "s/c");
    }
}

// The rotation is unitary, annihilates b, leaves the rotated value in a and
// the tangent that rebuilds it in b.
void expect_rotation(Complex a0, Complex b0, const char *what) {
    // f06cac overwrites a and b, so the call works on copies while a0 and b0 stay available for
    // recomputing the rotation.
    Complex a = a0, b = b0, s;
    double c;
    f06cac(&a, &b, &c, &s);
    SCOPED_TRACE(testing::Message() << what << " a=(" << a0.re << "," << a0.im << ") b=(" << b0.re << ","
                                    << b0.im << ")");
    EXPECT_GE(c, 0.0);
    EXPECT_NEAR(static_cast<long double>(c) * c + cld::abs(LC(s)) * cld::abs(LC(s)), 1.0L, 8 * cld::kEps);
    // r is the larger of the two magnitudes and sets the scale of the absolute errors; the length
    // of the pair lies between r and sqrt(2) r.
    const long double r = cld::abs(LC(a0)) > cld::abs(LC(b0)) ? cld::abs(LC(a0)) : cld::abs(LC(b0));
    // The rotation is the matrix with rows (c, conj(s)) and (-s, c). For a = 4, b = 3, c = 0.8, s
    // = 0.6 the top row gives 3.2 + 1.8 = 5 and the low row 2.4 - 2.4 = 0.
    const LC top = static_cast<long double>(c) * LC(a0) + cld::conj(LC(s)) * LC(b0);
    const LC low = static_cast<long double>(c) * LC(b0) - LC(s) * LC(a0);
    EXPECT_LE(cld::abs(low), 8 * cld::kEps * r);
    cld::expect_near(a, top, 8 * cld::kEps * r, "rotated value");
    EXPECT_NEAR(static_cast<double>(cld::abs(LC(a)) / std::hypot(cld::abs(LC(a0)), cld::abs(LC(b0)))), 1.0,
                8 * cld::kEps);
    // A real a must stay exactly real. The bit comparison also rejects -0.0, which an ordinary
    // equality test would accept.
    if (a0.im == 0.0) {
        EXPECT_EQ(cld::bits(a.im), cld::bits(0.0));
    }
    // b holds the tangent, from which the same rotation is rebuilt.
    double c2;
    Complex s2;
    // Equality here is exact, not within a tolerance: a rotation rebuilt later from the stored
    // tangent must be the very one already applied.
    f06ccc(b, &c2, &s2);
    EXPECT_EQ(c2, c);
    EXPECT_TRUE(cld::same_bits(s2, s));
}

TEST(ComplexRotation, Cases) {
    Complex a{4, 0}, b{3, 0}, s;
    double c;
    f06cac(&a, &b, &c, &s);
    EXPECT_DOUBLE_EQ(c, 0.8);
    EXPECT_DOUBLE_EQ(s.re, 0.6);
    EXPECT_EQ(s.im, 0.0);
    EXPECT_DOUBLE_EQ(a.re, 5.0);
    EXPECT_EQ(a.im, 0.0);
    EXPECT_DOUBLE_EQ(b.re, 0.75);

    // Here b/a = 1/i = -i with |t| = 1, so c = 1/sqrt(2) and s = -i/sqrt(2). The rotated value c a
    // + conj(s) b is i sqrt(2): it keeps the phase of a instead of becoming real.
    a = {0, 1}, b = {1, 0};
    f06cac(&a, &b, &c, &s);
    EXPECT_EQ(b.re, 0.0);
    EXPECT_EQ(b.im, -1.0);
    EXPECT_DOUBLE_EQ(c, 1 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(s.im, -1 / std::sqrt(2.0));
    EXPECT_EQ(a.re, 0.0);
    EXPECT_DOUBLE_EQ(a.im, std::sqrt(2.0));

    // b = 0: c = 1, s = 0, a and b as they were.
    a = {kNaN, 2}, b = {-0.0, 0.0};
    // The NaN in a shows that a zero b is settled before a enters any arithmetic that reaches c or
    // s. The signed zero in b has to survive bit for bit.
    f06cac(&a, &b, &c, &s);
    EXPECT_EQ(c, 1.0);
    EXPECT_TRUE(cld::same_bits(s, Complex{0, 0}));
    EXPECT_TRUE(std::isnan(a.re));
    EXPECT_TRUE(cld::same_bits(b, Complex{-0.0, 0.0}));

    std::mt19937_64 gen(9);
    // Independent powers of two between 2^-250 and 2^250 make the two elements differ widely in
    // either direction, while the scales' ratio stays within 2^500 and the quotient far from
    // overflow.
    std::uniform_real_distribution<double> e(-250, 250);
    for (int i = 0; i < 300; ++i) {
        auto v = cld::random_complex(2, gen);
        const double sa = std::ldexp(1.0, static_cast<int>(e(gen))), sb = std::ldexp(1.0, static_cast<int>(e(gen)));
        // Every third a is made real so that the exact zero check in expect_rotation is exercised.
        Complex a0{v[0].re * sa, i % 3 == 0 ? 0.0 : v[0].im * sa}, b0{v[1].re * sb, v[1].im * sb};
        expect_rotation(a0, b0, "random");
    }
}

// Against a zero a the rotation takes b's phase: s = b/|b|, a := (|b|, 0)
// and the rotated pair is (|b|, 0). The same holds where b/a overflows.
TEST(ComplexRotation, ZeroOrNegligibleFirstElement) {
    // The magnitudes run from the subnormal 4e-320 to 2^1023 sqrt(2), which is still finite
    // although squaring the parts directly would overflow.
    const Complex bs[] = {{3, 0}, {0, -2}, {-5, 12}, {-1e-300, 1e-300}, {1e300, -1e300}, {0x1p1023, 0x1p1023},
                          {4e-320, 0}};
    for (const Complex b0 : bs) {
        expect_rotation(Complex{0, 0}, b0, "zero a");
        Complex a{0, 0}, b = b0, s;
        double c;
        f06cac(&a, &b, &c, &s);
        EXPECT_NEAR(a.re / static_cast<double>(cld::abs(LC(b0))), 1.0, 4 * cld::kEps);
        EXPECT_EQ(a.im, 0.0);
        // c need not be exactly zero. It is what the bounded tangent in b yields, so it may be a
        // tiny positive number, and expect_rotation demands that f06ccc reproduce it.
        EXPECT_LE(c, 0x1p-1021);
    }
    Complex a{0, 0}, b{3, 0}, s;
    double c;
    f06cac(&a, &b, &c, &s);
    EXPECT_EQ(a.re, 3.0);
    EXPECT_DOUBLE_EQ(s.re, 1.0);
    EXPECT_EQ(s.im, 0.0);
    // The infinite tangent is stored as kFlmax along b's phase. The zero imaginary part must stay
    // zero here, unlike in the plain quotient 1/0, which gives -kFlmax there; otherwise the
    // rebuilt s would be turned away from 1.
    EXPECT_EQ(b.re, kFlmax);
    EXPECT_EQ(b.im, 0.0);

    // The first quotient would be 1e600, beyond the double range, so these nonzero first elements
    // have to take the same path as a zero one.
    const Complex pairs[][2] = {{{1e-300, 0}, {1e300, 0}},
                                {{-1e-300, 0}, {1e300, 1e300}},
                                {{1e-300, 1e-300}, {0, 1e300}},
                                {{0x1p-1074, 0}, {0, -0x1p1023}}};
    for (const auto &p : pairs) expect_rotation(p[0], p[1], "overflowing quotient");
}

TEST(ComplexRotationSequence, SingleRotationCases) {
    Complex alpha{3, 0}, x[1] = {{4, 0}}, s[1];
    double c[1];
    f06hqc(Zor_FixedPivot, Zor_Forward, 1, &alpha, x, 1, c, s);
    EXPECT_DOUBLE_EQ(c[0], 0.6);
    EXPECT_DOUBLE_EQ(s[0].re, 0.8);
    EXPECT_DOUBLE_EQ(x[0].re, 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(alpha.re, 5.0);
    EXPECT_EQ(alpha.im, 0.0);

    // Going backward with a fixed pivot, alpha is the second element of the plane, so the sign of
    // s flips. On (x; alpha) = (4; 3) with c = 0.6, s = -0.8, the top row gives 2.4 - 2.4 = 0 and
    // the low row 1.8 + 3.2 = 5.
    alpha = {3, 0}, x[0] = {4, 0};
    f06hqc(Zor_FixedPivot, Zor_Backward, 1, &alpha, x, 1, c, s);
    EXPECT_DOUBLE_EQ(c[0], 0.6);
    EXPECT_DOUBLE_EQ(s[0].re, -0.8);
    EXPECT_EQ(s[0].im, 0.0);
    EXPECT_DOUBLE_EQ(x[0].re, -4.0 / 3.0);
    EXPECT_DOUBLE_EQ(alpha.re, 5.0);

    struct Bad {
        Integer pivot, direct, n;
    };
    // An unsupported pivot or direction, or n = 0, must make the call return with alpha, x, c and
    // s untouched.
    for (const Bad bad : {Bad{Zor_TopPivot, Zor_Forward, 1}, Bad{Zor_BottomPivot, Zor_Backward, 1},
                          Bad{Zor_FixedPivot, 2, 1}, Bad{Zor_VariablePivot, -1, 1},
                          Bad{Zor_FixedPivot, Zor_Forward, 0}}) {
        // The preceding calls have overwritten these values, so they are set afresh before each
        // bad call.
        alpha = {3, 0}, x[0] = {4, 0}, c[0] = 9, s[0] = {9, 9};
        f06hqc(bad.pivot, bad.direct, bad.n, &alpha, x, 1, c, s);
        EXPECT_EQ(alpha.re, 3.0);
        EXPECT_EQ(x[0].re, 4.0);
        EXPECT_EQ(c[0], 9.0);
        EXPECT_EQ(s[0].re, 9.0);
    }
}

// Applying the stored rotations in their planes, in the order of generation,
// reduces the vector to its one element beta = alpha on return, and x_k
// ends holding s_k/c_k.
TEST(ComplexRotationSequence, StoredRotationsReduceTheVector) {
    std::mt19937_64 gen(21);
    const int n = 5;
    struct Combo {
        Integer pivot, direct;
    };
    for (const Combo combo : {Combo{Zor_VariablePivot, Zor_Backward}, Combo{Zor_VariablePivot, Zor_Forward},
                              Combo{Zor_FixedPivot, Zor_Forward}, Combo{Zor_FixedPivot, Zor_Backward}}) {
        for (int inc : {1, 2, -1}) {
            for (bool real_alpha : {true, false}) {
                SCOPED_TRACE(testing::Message() << combo.pivot << " " << combo.direct << " inc " << inc);
                auto xv = cld::random_complex(n, gen);
                xv[2] = Complex{0, 0};  // a zero element gives the identity rotation
                Complex alpha0 = cld::random_complex(1, gen)[0];
                if (real_alpha) alpha0.im = 0.0;
                std::vector<Complex> arr(static_cast<std::size_t>((n - 1) * std::abs(inc) + 1));
                // f06hqc takes the address of x_0, not the lowest address. With stride -1, x_0
                // sits at arr[4] and x_4 at arr[0], so origin points to the last slot and k * inc
                // walks down.
                Complex *origin = inc < 0 ? arr.data() + arr.size() - 1 : arr.data();
                for (int k = 0; k < n; ++k) origin[k * inc] = xv[k];
                Complex alpha = alpha0, s[n];
                double c[n];
                f06hqc(combo.pivot, combo.direct, n, &alpha, origin, inc, c, s);

                // (alpha; x) with alpha first, or (x; alpha) with alpha last.
                const bool alpha_first = (combo.pivot == Zor_VariablePivot) == (combo.direct == Zor_Backward);
                const std::size_t ai = alpha_first ? 0 : n;
                const auto xi = [&](int k) -> std::size_t { return alpha_first ? k + 1 : k; };
                cld::LMat v(n + 1, 1);
                v(ai, 0) = LC(alpha0);
                for (int k = 0; k < n; ++k) v(xi(k), 0) = LC(xv[k]);
                long double nrm2 = 0;
                for (const LC &e : v.v) nrm2 += e.re * e.re + e.im * e.im;
                for (int t = 0; t < n; ++t) {
                    const bool up = combo.direct == Zor_Forward;
                    // Replay must follow the order of generation, since rotations sharing an
                    // element do not commute: k runs 0 to 4 forward and 4 to 0 backward.
                    const int k = up ? t : n - 1 - t;
                    std::size_t p, q;
                    // With a variable pivot, rotation k acts on neighbours k and k+1, and the
                    // annihilated element is folded into the next one. The zero x_2 therefore also
                    // receives a neighbour's value, which covers a pair whose receiving element is
                    // zero.
                    if (combo.pivot == Zor_VariablePivot) {
                        p = k;
                        q = k + 1;
                    } else {
                        // With a fixed pivot alpha is in every plane. The smaller index goes
                        // first, which is why p and q swap roles with the position of alpha.
                        p = alpha_first ? ai : xi(k);
                        q = alpha_first ? xi(k) : ai;
                    }
                    v = cld::plane_rotation(n + 1, p, q, c[k], LC(s[k])) * v;
                    EXPECT_NEAR(static_cast<long double>(c[k]) * c[k] + cld::abs(LC(s[k])) * cld::abs(LC(s[k])),
                                1.0L, 8 * cld::kEps);
                    const LC tangent = (1.0L / c[k]) * LC(s[k]);
                    cld::expect_near(origin[k * inc], tangent, 8 * cld::kEps * cld::abs(tangent), "tangent");
                }
                const long double nrm = std::sqrt(nrm2);
                for (int k = 0; k < n; ++k) EXPECT_LE(cld::abs(v(xi(k), 0)), 16 * cld::kEps * nrm) << k;
                cld::expect_near(alpha, v(ai, 0), 16 * cld::kEps * nrm, "beta");
                // Unitary rotations preserve length, so once the other elements are gone |alpha|
                // must equal the norm of the original n + 1 elements.
                EXPECT_NEAR(cld::abs(LC(alpha)) / nrm, 1.0L, 16 * cld::kEps);
                if (real_alpha) {
                    EXPECT_EQ(alpha.im, 0.0);
                }
            }
        }
    }
}

TEST(ComplexCosineSineRotation, Cases) {
    // The identity touches nothing, NaN included.
    Complex x[1] = {{kNaN, 1}}, y[1] = {{2, kNaN}};
    // c = 1 and s = 0 must be recognised before any multiplication, since a complex product would
    // spread the NaN into the other part. The -0.0 shows that a negative zero in s counts as zero.
    f06hpc(1, x, 1, y, 1, Complex{1, 0}, Complex{-0.0, 0});
    EXPECT_TRUE(std::isnan(x[0].re));
    EXPECT_EQ(x[0].im, 1.0);
    EXPECT_EQ(y[0].re, 2.0);
    f06hpc(0, x, 1, y, 1, Complex{0, 1}, Complex{1, 0});
    EXPECT_EQ(y[0].re, 2.0);

    x[0] = {1, 0}, y[0] = {0, 0};
    // With x = 1 and y = 0, the new x is c = 0.6i and the new y is -conj(s) = 0.8i, which shows
    // that s is conjugated in the second row.
    f06hpc(1, x, 1, y, 1, Complex{0, 0.6}, Complex{0, 0.8});
    EXPECT_DOUBLE_EQ(x[0].re, 0.0);
    EXPECT_DOUBLE_EQ(x[0].im, 0.6);
    EXPECT_DOUBLE_EQ(y[0].re, 0.0);
    EXPECT_DOUBLE_EQ(y[0].im, 0.8);

    // Each of the three forms (real c, real s, both complex) against the
    // map (c x + s y, -conj(s) x + conj(c) y), over strides of either sign.
    std::mt19937_64 gen(8);
    const int n = 9;
    // Results are compared with the map alone, not with norm preservation, so |c|^2 + |s|^2 need
    // not be exactly 1; for the last pair it is 0.9988.
    const Complex cs[][2] = {{{0.6, 0}, {0.48, -0.64}}, {{0.36, 0.48}, {-0.8, 0}}, {{0.3, -0.4}, {0.48, 0.72}}};
    for (const auto &pair : cs) {
        for (int incx : {1, -2}) {
            for (int incy : {1, 3}) {
                const auto xv = cld::random_complex(n, gen), yv = cld::random_complex(n, gen);
                auto xa = cld::place(xv, incx, Complex{0, 0}), ya = cld::place(yv, incy, Complex{0, 0});
                // For stride -2 this call receives the start of the buffer, whereas f06hqc and
                // f06hrc are handed the address of element 0 in these tests.
                f06hpc(n, xa.data(), incx, ya.data(), incy, pair[0], pair[1]);
                const auto gx = cld::extract(xa, n, incx), gy = cld::extract(ya, n, incy);
                const LC c(pair[0]), s(pair[1]);
                for (int k = 0; k < n; ++k) {
                    cld::expect_near(gx[k], c * LC(xv[k]) + s * LC(yv[k]), 8 * cld::kEps, "x");
                    // Both expectations use the old x and y, so an update that fed the new x into
                    // y would fail.
                    cld::expect_near(gy[k], cld::conj(c) * LC(yv[k]) - cld::conj(s) * LC(xv[k]), 8 * cld::kEps,
                                     "y");
                }
            }
        }
    }
}

// Checks the reflection that f06hrc made from (alpha0; x0): applying it to
// (alpha0; x0) gives (beta; 0) with beta = alpha on return, real, and
// applying it to another vector keeps that vector's norm.
void expect_reflection(Complex alpha0, const std::vector<Complex> &x0, Complex alpha, const std::vector<Complex> &x,
                       Complex theta, const char *what) {
    SCOPED_TRACE(what);
    const std::size_t n = x0.size();
    long double nrm2 = static_cast<long double>(alpha0.re) * alpha0.re + static_cast<long double>(alpha0.im) * alpha0.im;
    for (const Complex &e : x0) nrm2 += static_cast<long double>(e.re) * e.re + static_cast<long double>(e.im) * e.im;
    const long double nrm = std::sqrt(nrm2);
    EXPECT_EQ(alpha.im, 0.0);
    // Theta encodes three cases: zero is the identity, a real part at or below zero is a unit
    // scalar acting on alpha alone, and a positive real part is the reflection I - gamma u u^H.
    const auto apply = [&](LC a, std::vector<LC> v) {
        // Zero has to be tested first: it also satisfies the next condition, which would multiply
        // alpha by zero.
        if (theta.re == 0.0 && theta.im == 0.0) return std::make_pair(a, v);
        // For alpha = 3+4i and theta = -0.6+0.8i the product is -1.8 - 3.2 = -5 with imaginary
        // part 2.4 - 2.4 = 0.
        if (theta.re <= 0.0) return std::make_pair(LC(theta) * a, v);
        // Unitarity needs |u|^2 = 2/(1 + theta.im^2). A real alpha has theta.im = 0 and |u|^2 = 2:
        // from (3; 4), u = (sqrt(1.6); sqrt(0.4)). A complex alpha needs the imaginary part of
        // gamma to reach a real beta.
        const LC gamma(1, theta.im);
        LC w = LC(theta.re, 0) * a;  // u^H (a; v), u = (re theta; x)
        for (std::size_t k = 0; k < n; ++k) w = w + cld::conj(LC(x[k])) * v[k];
        // w must be complete before a or v changes, because both updates use the inner product
        // with the old vector.
        a = a - gamma * (LC(theta.re, 0) * w);
        for (std::size_t k = 0; k < n; ++k) v[k] = v[k] - gamma * (LC(x[k]) * w);
        return std::make_pair(a, v);
    };
    std::vector<LC> v0(n);
    for (std::size_t k = 0; k < n; ++k) v0[k] = LC(x0[k]);
    const auto [a1, v1] = apply(LC(alpha0), v0);
    cld::expect_near(alpha, a1, 16 * cld::kEps * nrm, "beta");
    if (theta.re > 0.0) {
        for (std::size_t k = 0; k < n; ++k) EXPECT_LE(cld::abs(v1[k]), 16 * cld::kEps * nrm) << k;
        // The full norm reaches alpha only in the reflection case. Otherwise x was judged
        // negligible or is empty, so beta is merely |alpha0| or alpha0 itself, and x must keep its
        // bits.
        EXPECT_NEAR(std::fabs(alpha.re) / nrm, 1.0L, 16 * cld::kEps);
    } else {
        for (std::size_t k = 0; k < n; ++k) EXPECT_TRUE(cld::same_bits(x[k], x0[k]));
    }
    // Unitary: a second vector keeps its norm.
    std::vector<LC> w0(n);
    // 0.81 is the squared modulus of the first element 0.9i passed to apply below.
    long double w2 = 0.81L;
    for (std::size_t k = 0; k < n; ++k) {
        w0[k] = LC(0.5L - 0.1L * k, 0.25L * k);
        w2 += w0[k].re * w0[k].re + w0[k].im * w0[k].im;
    }
    const auto [a2, v2] = apply(LC(0.0L, 0.9L), w0);
    long double got2 = a2.re * a2.re + a2.im * a2.im;
    for (const LC &e : v2) got2 += e.re * e.re + e.im * e.im;
    EXPECT_NEAR(got2 / w2, 1.0L, 32 * cld::kEps);
}

TEST(ComplexReflection, Cases) {
    struct Case {
        Complex alpha;
        std::vector<Complex> x;
        Complex alpha_out, theta;
    };
    // In the first case the norm is 13 and beta takes the sign opposite to the real part of alpha,
    // so nothing cancels: theta.re^2 = (13+3)/13 and theta.im = 4/(-13-3) = -0.25. A real alpha
    // with a zero or empty x gives theta = 0.
    const Case cases[] = {
        {{3, 4}, {{12, 0}}, {-13, 0}, {std::sqrt(16.0 / 13.0), -0.25}},
        {{3, 0}, {{4, 0}}, {-5, 0}, {std::sqrt(1.6), 0}},
        {{3, 4}, {}, {-5, 0}, {-0.6, 0.8}},
        {{0, 2}, {}, {2, 0}, {0, -1}},
        {{3, 0}, {}, {3, 0}, {0, 0}},
        {{3, 0}, {{0, 0}}, {3, 0}, {0, 0}},
        {{-3, 4}, {{0, 0}}, {5, 0}, {-0.6, -0.8}},
        {{0, 0}, {{3, 0}, {0, 4}}, {5, 0}, {1, 0}},
    };
    for (const auto &t : cases) {
        Complex alpha = t.alpha, theta{9, 9};
        std::vector<Complex> x = t.x;
        // An empty x is passed as a null pointer with n = 0, so x must not be read in that case.
        f06hrc(static_cast<Integer>(x.size()), &alpha, x.empty() ? nullptr : x.data(), 1, 0.0, &theta);
        SCOPED_TRACE(testing::Message() << t.alpha.re << "," << t.alpha.im << " n=" << x.size());
        EXPECT_DOUBLE_EQ(alpha.re, t.alpha_out.re);
        EXPECT_EQ(alpha.im, 0.0);
        EXPECT_DOUBLE_EQ(theta.re, t.theta.re);
        EXPECT_DOUBLE_EQ(theta.im, t.theta.im);
        expect_reflection(t.alpha, t.x, alpha, x, theta, "case");
    }
    // With alpha = 0, theta = 1 and beta = 5, the inner product w is -5. Cancelling x_k needs u_k
    // = x_k/w, so 3 becomes -0.6 and 4i becomes -0.8i.
    Complex alpha{0, 0}, theta, x[2] = {{3, 0}, {0, 4}};
    f06hrc(2, &alpha, x, 1, 0.0, &theta);
    EXPECT_DOUBLE_EQ(x[0].re, -0.6);
    EXPECT_DOUBLE_EQ(x[1].im, -0.8);
}

TEST(ComplexReflection, RandomVectorsStridesAndTolerance) {
    std::mt19937_64 gen(17);
    const int n = 6;
    for (int inc : {1, 2, -1}) {
        // Kind 0 leaves alpha complex, 1 makes it real, 2 makes it real and large, and 3 makes it
        // zero.
        for (int kind = 0; kind < 4; ++kind) {
            auto x0 = cld::random_complex(n, gen);
            Complex alpha0 = cld::random_complex(1, gen)[0];
            if (kind == 1) alpha0.im = 0.0;
            if (kind == 2) alpha0 = Complex{-alpha0.re * 1e5, 0.0};  // x small beside alpha
            if (kind == 3) alpha0 = Complex{0.0, 0.0};
            std::vector<Complex> arr(static_cast<std::size_t>((n - 1) * std::abs(inc) + 1), Complex{7, 7});
            Complex *origin = inc < 0 ? arr.data() + arr.size() - 1 : arr.data();
            for (int k = 0; k < n; ++k) origin[k * inc] = x0[k];
            Complex alpha = alpha0, theta;
            f06hrc(n, &alpha, origin, inc, 0.0, &theta);
            std::vector<Complex> x(n);
            for (int k = 0; k < n; ++k) x[k] = origin[k * inc];
            EXPECT_GT(theta.re, 0.0);
            EXPECT_GE(theta.re, 1.0);
            // theta.re^2 = 1 + |re alpha|/|beta| lies between 1, reached for alpha = 0, and 2,
            // approached when alpha dominates x. The upper bound leaves room for rounding.
            EXPECT_LE(theta.re, std::sqrt(2.0) * (1 + 4 * cld::kEps));
            expect_reflection(alpha0, x0, alpha, x, theta, "random");
        }
    }
    // x below the tolerance is negligible: a complex alpha is made real by
    // the unit scalar theta, x is left alone.
    std::vector<Complex> x0 = {{1e-3, 0}, {0, -1e-3}};
    // The first tolerance equals the largest part of x, so equality counts as negligible. The norm
    // of x, about 1.41e-3, exceeds it, so the test is on the largest part and not on the norm.
    for (const double tol : {1e-3, 5e-2}) {
        Complex alpha{-1, 1}, theta;
        std::vector<Complex> x = x0;
        f06hrc(2, &alpha, x.data(), 1, tol, &theta);
        EXPECT_LE(theta.re, 0.0);
        EXPECT_DOUBLE_EQ(alpha.re, std::sqrt(2.0));
        expect_reflection(Complex{-1, 1}, x0, alpha, x, theta, "tolerance");
    }
    // The machine precision relative to alpha decides too.
    Complex alpha{1e20, 0}, theta;
    std::vector<Complex> x = {{1e3, 1e3}};
    // The tolerance is zero, yet 1e3 beside 1e20 is a ratio of 1e-17, below double precision. As
    // alpha is already real, theta comes back as zero and alpha stays unchanged.
    f06hrc(1, &alpha, x.data(), 1, 0.0, &theta);
    EXPECT_EQ(theta.re, 0.0);
    EXPECT_EQ(theta.im, 0.0);
    EXPECT_EQ(alpha.re, 1e20);
}

}  // namespace
