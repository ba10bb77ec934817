// Complex arithmetic: exact cases and branch rules by hand, accuracy against
// a reference table made with mpmath (tests/data/complex_reference.py).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/complex.h"
#include "zorvane.h"
#include "support/reference_table.h"

namespace {

const double kNaN = std::nan("");
const double kInf = INFINITY;

// Bit for bit, except that any NaN equals any NaN (the sign and payload of a
// NaN depend on the order the compiler gives a commutative operation).
bool same_bits(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both parts bit for bit (so the sign of a zero counts).
::testing::AssertionResult Same(Complex got, Complex want) {
    if (same_bits(got.re, want.re) && same_bits(got.im, want.im)) return ::testing::AssertionSuccess();
    char buf[160];
    std::snprintf(buf, sizeof buf, "got (%a, %a), want (%a, %a)", got.re, got.im, want.re, want.im);
    return ::testing::AssertionFailure() << buf;
}

TEST(ComplexBasics, ConstructionPartsAndExactArithmetic) {
    const Complex z = a02bac(-0.0, 3.5);
    EXPECT_TRUE(Same(z, Complex{-0.0, 3.5}));
    EXPECT_TRUE(same_bits(a02bbc(z), -0.0));
    EXPECT_EQ(a02bcc(z), 3.5);

    EXPECT_TRUE(Same(a02cac({1, 2}, {3, -5}), {4, -3}));
    EXPECT_TRUE(Same(a02cbc({1, 2}, {3, -5}), {-2, 7}));
    EXPECT_TRUE(Same(a02ccc({1, 2}, {3, 4}), {-5, 10}));
    EXPECT_TRUE(Same(a02ccc({0, 1}, {0, 1}), {-1, 0}));
    EXPECT_TRUE(Same(a02cec({1, -0.0}), {-1, 0.0}));
    EXPECT_TRUE(Same(a02cfc({1, 2}), {1, -2}));
    EXPECT_TRUE(Same(a02cfc({1, 0.0}), {1, -0.0}));
    EXPECT_TRUE(Same(a02eic({1.5, -2}, 4), {6, -8}));
    EXPECT_TRUE(Same(a02ejc({1.5, -2}, 4), {6, -8}));
}

TEST(ComplexBasics, ProductByRealBothFormsAgree) {
    const Complex zs[] = {{0.1, -0.3}, {1e300, -1e-300}, {-0.0, 0.0}, {kInf, 1}, {kNaN, 2}};
    const double xs[] = {3.7, -1e10, 0.0, -0.0, 1e-320};
    for (const Complex &z : zs)
        for (double x : xs) {
            EXPECT_TRUE(Same(a02eic(z, x), a02ejc(z, x))) << z.re << " " << z.im << " " << x;
            EXPECT_TRUE(Same(a02eic(z, x), {x * z.re, x * z.im}));
        }
}

TEST(ComplexBasics, ComparisonsAreExactOnBothParts) {
    struct Case {
        Complex a, b;
        Integer equal;
    } cases[] = {
        {{0, -0.0}, {0, 0}, 1},      // -0.0 counts as 0.0
        {{-0.0, -0.0}, {0, 0}, 1},
        {{1, 0}, {1, 0}, 1},
        {{1, 0}, {1, 1e-300}, 0},    // differs in the imaginary part only
        {{1, 2}, {1.0000000000000002, 2}, 0},
        {{kNaN, 0}, {kNaN, 0}, 0},   // NaN equals nothing, itself included
        {{kInf, -kInf}, {kInf, -kInf}, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(a02cgc(c.a, c.b), c.equal) << c.a.re << "," << c.a.im;
        EXPECT_EQ(a02chc(c.a, c.b), 1 - c.equal) << c.a.re << "," << c.a.im;
    }
}

TEST(ComplexQuotient, SmithBranchesTiesAndZeroDivisor) {
    // |b.re| = |b.im| takes the first branch: r = 1, d = 1/2, exactly (1, 0).
    EXPECT_TRUE(Same(a02cdc({1, 1}, {1, 1}), {1, 0}));
    // The first branch: r = b.re/b.im = 0.5, d = 1/(0.5 + 2) = 0.4.
    EXPECT_TRUE(Same(a02cdc({3, 4}, {1, 2}), {(3 * 0.5 + 4) * 0.4, (4 * 0.5 - 3) * 0.4}));
    // The second branch: r = 0.5, d = 1/(0.5 + 2) = 0.4.
    EXPECT_TRUE(Same(a02cdc({3, 4}, {2, 1}), {(4 * 0.5 + 3) * 0.4, (4 - 3 * 0.5) * 0.4}));
    // Real and imaginary divisors.
    EXPECT_TRUE(Same(a02cdc({6, -4}, {2, 0}), {3, -2}));
    EXPECT_TRUE(Same(a02cdc({6, -4}, {0, 2}), {-2, -3}));
    // A zero divisor is not tested: 0 <= 0 takes the first branch and 0/0 is NaN.
    for (Complex a : {Complex{1, 2}, Complex{0, 0}}) {
        const Complex q = a02cdc(a, {0, 0});
        EXPECT_TRUE(std::isnan(q.re));
        EXPECT_TRUE(std::isnan(q.im));
    }
}

TEST(ComplexModulus, ExactValuesAndRange) {
    EXPECT_EQ(a02dbc({3, 4}), 5.0);
    EXPECT_EQ(a02dbc({-4, 3}), 5.0);
    EXPECT_EQ(a02dbc({0, 0}), 0.0);
    EXPECT_TRUE(same_bits(a02dbc({-0.0, -0.0}), 0.0));
    EXPECT_EQ(a02dbc({-2, 0}), 2.0);
    EXPECT_EQ(a02dbc({0, -7e-310}), 7e-310);
    EXPECT_NEAR(a02dbc({3e-160, 4e-160}) / 5e-160, 1.0, 4e-16);  // squares would underflow
    EXPECT_NEAR(a02dbc({3e200, 4e200}) / 5e200, 1.0, 4e-16);     // squares would overflow
    EXPECT_EQ(a02dbc({DBL_MAX, 0}), DBL_MAX);
    EXPECT_TRUE(std::isinf(a02dbc({DBL_MAX, DBL_MAX})));  // the modulus itself overflows
    EXPECT_EQ(a02dbc({kInf, 1}), kInf);
    EXPECT_TRUE(std::isnan(a02dbc({kNaN, 1})));
}

TEST(ComplexSquareRoot, PrincipalBranchAndSignedZeros) {
    EXPECT_TRUE(Same(a02dcc({4, 0}), {2, 0}));
    EXPECT_TRUE(Same(a02dcc({4, -0.0}), {2, -0.0}));
    // The negative real axis maps to the positive imaginary axis, from both
    // sides of the cut: a zero imaginary part is kept as it stands and a
    // non-negative t puts the root at (t, s). (The C library's csqrt gives
    // (0, -2) for (-4, -0.0).)
    EXPECT_TRUE(Same(a02dcc({-4, 0.0}), {0.0, 2}));
    EXPECT_TRUE(Same(a02dcc({-4, -0.0}), {-0.0, 2}));
    // Just below the cut the root is in the fourth quadrant: (-t, -s).
    EXPECT_TRUE(Same(a02dcc({-4, -1e-300}), {2.5e-301, -2}));
    EXPECT_TRUE(Same(a02dcc({-4, 1e-300}), {2.5e-301, 2}));
    EXPECT_TRUE(Same(a02dcc({0, 0}), {0, 0}));
    EXPECT_TRUE(Same(a02dcc({0, -0.0}), {0, -0.0}));
    EXPECT_TRUE(Same(a02dcc({-0.0, 0}), {0, 0}));
    // (0, -2): about (1, -1), real part positive, imaginary part negative.
    const Complex r = a02dcc({0, -2});
    EXPECT_NEAR(r.re, 1.0, 4e-16);
    EXPECT_NEAR(r.im, -1.0, 4e-16);
    // |re| of exactly 1 takes the unscaled branch sqrt(0.5) sqrt(p + |z|),
    // which rounds to 1 + 2^-52 here; the scaled branch would give exactly 1.
    const double unscaled = std::sqrt(0.5) * std::sqrt(2.0);
    EXPECT_NE(unscaled, std::sqrt(0.5 + 0.5));
    EXPECT_TRUE(Same(a02dcc({1, 0}), {unscaled, 0}));
    EXPECT_TRUE(Same(a02dcc({-1, 0}), {0, unscaled}));
    // Square roots of the top of the range stay finite (the halved sum
    // p/2 + |z|/2 overflows there); values in the reference table.
    const Complex big = a02dcc({DBL_MAX, DBL_MAX});
    EXPECT_TRUE(std::isfinite(big.re) && std::isfinite(big.im));
    EXPECT_GT(big.re, 1e154);
}

TEST(ComplexSquareRoot, SquaresBackToArgument) {
    const Complex zs[] = {{2, 3}, {-2, 3}, {-2, -3}, {2, -3}, {0.25, 1e-3}, {-1e5, 7}, {1e-5, -1e-7}};
    for (const Complex &z : zs) {
        const Complex w = a02dcc(z);
        EXPECT_GE(w.re, 0.0);
        const Complex back = a02ccc(w, w);
        const double m = a02dbc(z);
        EXPECT_NEAR(back.re, z.re, 8e-16 * m);
        EXPECT_NEAR(back.im, z.im, 8e-16 * m);
    }
}

TEST(ComplexIntegerPower, ExactCasesAndExtremeExponents) {
    for (Complex z : {Complex{0, 0}, Complex{2.5, -1}, Complex{kNaN, kNaN}, Complex{kInf, 0}})
        EXPECT_TRUE(Same(a02ddc(z, 0), {1, 0}));
    EXPECT_TRUE(Same(a02ddc({0, 1}, 2), {-1, 0}));
    EXPECT_TRUE(Same(a02ddc({0, 1}, 4), {1, 0}));
    EXPECT_TRUE(Same(a02ddc({1, 1}, 8), {16, 0}));
    EXPECT_TRUE(Same(a02ddc({2, 0}, 10), {1024, 0}));
    EXPECT_TRUE(Same(a02ddc({2, 0}, -3), {0.125, 0}));
    EXPECT_TRUE(Same(a02ddc({0, 2}, -2), {-0.25, -0.0}));  // 1 / (-4, 0) in the second branch
    // z^-1 is the quotient (1, 0) / z.
    for (Complex z : {Complex{3, 4}, Complex{-0.1, 7}, Complex{1e-3, -2e5}})
        EXPECT_TRUE(Same(a02ddc(z, -1), a02cdc({1, 0}, z)));
    // A negative power of zero: the reciprocal of (0, 0) has NaN parts.
    const Complex q = a02ddc({0, 0}, -2);
    EXPECT_TRUE(std::isnan(q.re) && std::isnan(q.im));
    // The most negative exponent: its magnitude 2^31 does not fit an Integer.
    EXPECT_TRUE(Same(a02ddc({1, 0}, INT32_MIN), {1, 0}));
    EXPECT_TRUE(Same(a02ddc({-1, 0}, INT32_MIN), {1, 0}));
    EXPECT_TRUE(Same(a02ddc({0, 1}, INT32_MIN), {1, 0}));   // i^(2^31) = 1
    EXPECT_TRUE(Same(a02ddc({0, -1}, INT32_MIN), {1, 0}));
    const Complex mi = a02ddc({0, 1}, INT32_MAX);  // i^(2^31 - 1) = -i
    EXPECT_EQ(mi.re, 0.0);
    EXPECT_EQ(mi.im, -1.0);
    EXPECT_TRUE(Same(a02ddc({-1, 0}, INT32_MAX), {-1, 0}));
}

TEST(ComplexFunctions, ExactValuesAndIdentities) {
    EXPECT_TRUE(Same(a02dgc({1, 0}), {0, 0}));
    EXPECT_TRUE(Same(a02dhc({0, 0}), {1, 0}));
    EXPECT_TRUE(Same(a02djc({0, 0}), {0, 0}));
    EXPECT_TRUE(Same(a02dkc({0, 0}), {1, -0.0}));
    EXPECT_TRUE(Same(a02dlc({0, 0}), {0, 0}));
    EXPECT_EQ(a02dac({-1, 0}), std::atan2(0.0, -1.0));
    EXPECT_EQ(a02dac({-1, -0.0}), -std::atan2(0.0, -1.0));
    // The logarithm's imaginary part follows atan2, so it keeps the side of
    // the cut given by the sign of a zero imaginary part.
    EXPECT_EQ(a02dgc({-1, 0.0}).im, M_PI);
    EXPECT_EQ(a02dgc({-1, -0.0}).im, -M_PI);
    // log 0: the standard library's -inf.
    EXPECT_EQ(a02dgc({0, 0}).re, -kInf);
    // z^x with x = 2 against z z, and z^w with w = (0.5, 0) against the root.
    const Complex z{1.25, -0.75};
    const Complex sq = a02ccc(z, z), p2 = a02dec(z, 2.0);
    EXPECT_NEAR(p2.re, sq.re, 1e-15);
    EXPECT_NEAR(p2.im, sq.im, 1e-15);
    const Complex rt = a02dcc(z), ph = a02dfc(z, {0.5, 0});
    EXPECT_NEAR(ph.re, rt.re, 1e-15);
    EXPECT_NEAR(ph.im, rt.im, 1e-15);
    // The real power is the complex power with a real exponent.
    const Complex e1 = a02dec({-2, 3}, 1.7), e2 = a02dfc({-2, 3}, {1.7, 0});
    EXPECT_NEAR(e1.re, e2.re, 1e-14);
    EXPECT_NEAR(e1.im, e2.im, 1e-14);
    // sin^2 + cos^2 = 1.
    for (Complex w : {Complex{0.3, -1.2}, Complex{-4, 2}, Complex{10, 0.01}}) {
        const Complex s = a02djc(w), c = a02dkc(w);
        const Complex one = a02cac(a02ccc(s, s), a02ccc(c, c));
        EXPECT_NEAR(one.re, 1.0, 1e-13);
        EXPECT_NEAR(one.im, 0.0, 1e-13);
    }
}

// tan z for |Im z| beyond the point where cosh 2y overflows: the quotient
// form gave inf/inf; the result is about +-i with a tiny real part.
TEST(ComplexTangent, LargeImaginaryPartGivesUnitImaginary) {
    struct Case {
        double x, y;
    } cases[] = {{1, 356}, {1, -356}, {-2, 500}, {0.5, 1e5}, {3, -1e300}, {1, kInf}, {1, -kInf}, {0, 400}};
    for (const auto &c : cases) {
        const Complex t = a02dlc({c.x, c.y});
        EXPECT_EQ(t.im, std::copysign(1.0, c.y)) << c.x << " " << c.y;
        EXPECT_FALSE(std::isnan(t.re)) << c.x << " " << c.y;
        EXPECT_LE(std::fabs(t.re), 1e-300);
        // The real part has the sign of sin 2x.
        if (t.re != 0.0) {
            EXPECT_EQ(std::signbit(t.re), std::signbit(std::sin(2 * c.x)));
        }
    }
    // Just below the switch the quotient form is still used and finite.
    const Complex t = a02dlc({1, 355.2});
    EXPECT_EQ(t.im, 1.0);
    EXPECT_GT(t.re, 0.0);
    // The real part stays continuous across the switch (|y| of about 355.24):
    // it is 2 sin 2x e^(-2|y|) on both sides.
    const Complex below = a02dlc({1, 355.23}), above = a02dlc({1, 355.25});
    const double ratio = above.re / below.re, want = std::exp(-0.04);
    EXPECT_NEAR(ratio, want, 1e-3);
}

// The exported routines and the inline operations the kernels call give the
// same bits.
TEST(ComplexInline, ExportedRoutinesMatchInlineOperations) {
    const Complex zs[] = {{1.5, -0.25}, {-3e10, 2e-5}, {0.0, -0.0}, {-4, -0.0}, {1e308, 1e308},
                          {kInf, 1}, {kNaN, 0}, {0.7, 400}, {-1, 1e-9}};
    for (const Complex &a : zs) {
        EXPECT_TRUE(Same(a02dcc(a), zor::cx::sqrt(a)));
        EXPECT_TRUE(Same(a02dgc(a), zor::cx::log(a)));
        EXPECT_TRUE(Same(a02dhc(a), zor::cx::exp(a)));
        EXPECT_TRUE(Same(a02djc(a), zor::cx::sin(a)));
        EXPECT_TRUE(Same(a02dkc(a), zor::cx::cos(a)));
        EXPECT_TRUE(Same(a02dlc(a), zor::cx::tan(a)));
        EXPECT_TRUE(Same(a02cec(a), zor::cx::neg(a)));
        EXPECT_TRUE(Same(a02cfc(a), zor::cx::conj(a)));
        EXPECT_TRUE(same_bits(a02dbc(a), zor::cx::abs(a)));
        EXPECT_TRUE(same_bits(a02dac(a), zor::cx::arg(a)));
        EXPECT_TRUE(Same(a02ddc(a, -7), zor::cx::ipow(a, -7)));
        EXPECT_TRUE(Same(a02dec(a, 0.3), zor::cx::rpow(a, 0.3)));
        EXPECT_TRUE(Same(a02eic(a, 0.3), zor::cx::scale(a, 0.3)));
        for (const Complex &b : zs) {
            EXPECT_TRUE(Same(a02cac(a, b), zor::cx::add(a, b)));
            EXPECT_TRUE(Same(a02cbc(a, b), zor::cx::sub(a, b)));
            EXPECT_TRUE(Same(a02ccc(a, b), zor::cx::mul(a, b)));
            EXPECT_TRUE(Same(a02cdc(a, b), zor::cx::div(a, b)));
            EXPECT_TRUE(Same(a02dfc(a, b), zor::cx::cpow(a, b)));
            EXPECT_EQ(a02cgc(a, b), zor::cx::eq(a, b));
            EXPECT_EQ(a02chc(a, b), zor::cx::ne(a, b));
        }
    }
}

// ---- the reference table ----

struct Row {
    std::string name, mode;
    double tol;
    Complex a, b, ref;
    int line;
};

std::vector<Row> load_table() {
    std::vector<Row> rows;
    for (const zor::test::TableRow &r : zor::test::read_reference_table("complex_reference.txt"))
        rows.push_back({r.text(0), r.text(1), r.real(2), {r.real(3), r.real(4)}, {r.real(5), r.real(6)},
                        {r.real(7), r.real(8)}, r.line});
    return rows;
}

Complex evaluate(const Row &r, bool *known) {
    *known = true;
    const std::string &n = r.name;
    if (n == "a02cac") return a02cac(r.a, r.b);
    if (n == "a02cbc") return a02cbc(r.a, r.b);
    if (n == "a02ccc") return a02ccc(r.a, r.b);
    if (n == "a02cdc") return a02cdc(r.a, r.b);
    if (n == "a02dac") return {a02dac(r.a), 0};
    if (n == "a02dbc") return {a02dbc(r.a), 0};
    if (n == "a02dcc") return a02dcc(r.a);
    if (n == "a02ddc") return a02ddc(r.a, static_cast<Integer>(r.b.re));
    if (n == "a02dec") return a02dec(r.a, r.b.re);
    if (n == "a02dfc") return a02dfc(r.a, r.b);
    if (n == "a02dgc") return a02dgc(r.a);
    if (n == "a02dhc") return a02dhc(r.a);
    if (n == "a02djc") return a02djc(r.a);
    if (n == "a02dkc") return a02dkc(r.a);
    if (n == "a02dlc") return a02dlc(r.a);
    *known = false;
    return {0, 0};
}

TEST(ComplexReference, AllRoutinesWithinTolerance) {
    const std::vector<Row> rows = load_table();
    ASSERT_GT(rows.size(), 700u) << "reference table missing or short";
    const double u = std::ldexp(1.0, -53), tiny = std::ldexp(1.0, -1074);
    int seen_tan_large = 0;
    for (const Row &r : rows) {
        bool known;
        const Complex got = evaluate(r, &known);
        ASSERT_TRUE(known) << r.name;
        const double modulus = std::hypot(r.ref.re, r.ref.im);
        auto within = [&](double g, double want, double scale) {
            if (std::isinf(want)) return g == want;
            return std::fabs(g - want) <= r.tol * (u * scale + tiny);
        };
        char where[200];
        std::snprintf(where, sizeof where, "line %d: %s (%a, %a) (%a, %a) -> (%a, %a)", r.line, r.name.c_str(),
                      r.a.re, r.a.im, r.b.re, r.b.im, got.re, got.im);
        if (r.mode == "r") {
            EXPECT_TRUE(within(got.re, r.ref.re, std::fabs(r.ref.re))) << where;
        } else if (r.mode == "c") {
            EXPECT_TRUE(within(got.re, r.ref.re, std::fabs(r.ref.re))) << where;
            EXPECT_TRUE(within(got.im, r.ref.im, std::fabs(r.ref.im))) << where;
        } else {
            ASSERT_EQ(r.mode, "n");
            EXPECT_TRUE(within(got.re, r.ref.re, modulus)) << where;
            EXPECT_TRUE(within(got.im, r.ref.im, modulus)) << where;
        }
        if (r.name == "a02dlc" && std::fabs(r.a.im) > 355.3) ++seen_tan_large;
    }
    EXPECT_GE(seen_tan_large, 8);
}

}  // namespace
