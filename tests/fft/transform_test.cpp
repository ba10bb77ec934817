// Real, Hermitian and complex transforms of one sequence and the
// conjugates: values against direct long double sums, identities, edge
// cases and every error report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fft_oracle.h"
#include "support/capture.h"
#include "zorvane/c06.h"

using fft_test::LD;
using fft_test::random_vector;
using fft_test::rel_error;
using zor::test::BoxCapture;
using zor::test::Recorder;

namespace {

// Lengths whose passes cover every radix, merged 2s, even and odd
// sub-lengths and both permutation stages.
const Integer kLengths[] = {2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,   13,   14,   15,   16,  17,
                            18, 19, 20, 24, 25,  27,  28,  30,  32,  36,  38,   45,   48,   49,   60,  63,
                            64, 72, 75, 96, 100, 121, 128, 169, 210, 360, 361, 512, 1000, 1024, 1260, 2310,
                            3876};

// Bound on rel_error for the lengths in kLengths, the same for n = 2 and n = 3876. The test on
// long lengths scales its own bound with log2(n) instead.
constexpr double kTol = 1e-14;

// The transforms work in place, so the direct sum has to be taken before c06ecc replaces x and y
// with the result.
TEST(ComplexTransform, MatchesDirectSum) {
    for (Integer n : kLengths) {
        SCOPED_TRACE(n);
        // The two seeds differ so that x and y hold different data. With equal parts, a mix-up of
        // the real and imaginary arrays could go unseen.
        auto x = random_vector(n, 1u + n), y = random_vector(n, 2u + n);
        std::vector<LD> zr, zi;
        fft_test::direct_dft(x, y, zr, zi);
        Recorder rec;
        // A successful call must write 0 into the record. Starting from 77 tells a written 0 from
        // one that was there already.
        rec.record().code = 77;
        c06ecc(n, x.data(), y.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_LT(rel_error(x, zr), kTol);
        EXPECT_LT(rel_error(y, zi), kTol);
    }
}

// Real input gives a Hermitian result, so n doubles hold it: real parts upwards from index 0,
// imaginary parts downwards from index n - 1. For n = 5 the order is re0, re1, re2, im2, im1, and
// for n = 4 it is re0, re1, re2, im1.
TEST(RealTransform, MatchesDirectSumInHermitianStorage) {
    for (Integer n : kLengths) {
        SCOPED_TRACE(n);
        auto x = random_vector(n, 3u + n);
        std::vector<double> zero(n, 0.0);
        std::vector<LD> zr, zi;
        fft_test::direct_dft(x, zero, zr, zi);
        std::vector<LD> want(n);
        for (Integer k = 0; k <= n / 2; ++k) want[k] = zr[k];
        // The strict bound leaves out k = n/2 for even n. That term is real, and writing its
        // imaginary part would overwrite the real part just stored at the same index.
        for (Integer k = 1; 2 * k < n; ++k) want[n - k] = zi[k];
        Recorder rec;
        rec.record().code = 77;
        c06eac(n, x.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_LT(rel_error(x, want), kTol);
    }
}

// The stored sequence is unpacked to full complex form for the direct sum. The transform of a
// Hermitian sequence is real, so h is compared with wr alone and needs no second array.
TEST(HermitianTransform, MatchesDirectSum) {
    for (Integer n : kLengths) {
        SCOPED_TRACE(n);
        auto h = random_vector(n, 4u + n);
        std::vector<double> zr, zi;
        fft_test::unpack_hermitian(h, zr, zi);
        std::vector<LD> wr, wi;
        fft_test::direct_dft(zr, zi, wr, wi);
        Recorder rec;
        rec.record().code = 77;
        c06ebc(n, h.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_LT(rel_error(h, wr), kTol);
    }
}

// Sum of squares of a Hermitian-stored sequence, counted over all n terms.
LD hermitian_energy(const std::vector<double> &h) {
    const std::size_t n = h.size();
    LD e = static_cast<LD>(h[0]) * h[0];
    // Terms k and n - k are conjugates with equal modulus but are stored once, hence the factor 2.
    // For n = 4 and h = {a, b, c, d} the total is a*a + 2*(b*b + d*d) + c*c.
    for (std::size_t k = 1; 2 * k < n; ++k)
        e += 2.0L * (static_cast<LD>(h[k]) * h[k] + static_cast<LD>(h[n - k]) * h[n - k]);
    // For even n the middle term is its own partner, so it counts once. For odd n the loop has
    // already reached the last pair.
    if (n % 2 == 0) e += static_cast<LD>(h[n / 2]) * h[n / 2];
    return e;
}

// Summing in long double keeps the rounding of up to 1 << 20 additions well below the tolerance
// put on the energy ratio.
LD energy(const std::vector<double> &v) {
    LD e = 0;
    for (double d : v) e += static_cast<LD>(d) * d;
    return e;
}

// Round trips and Parseval's relation on lengths too long for direct sums,
// among them the largest factor counts and the largest odd radices.
TEST(Transforms, RoundTripsAndParsevalOnLongLengths) {
    // 1 << 20 has exactly 20 prime factors, the most that is accepted, since 1 << 21 is among the
    // length errors below. 19 * 19 * 17 * 4 = 24548 repeats the largest accepted prime.
    const Integer lengths[] = {4096, 15015, 3 * 5 * 7 * 11 * 13 * 17, 19 * 19 * 17 * 4, 65536, 531441,
                               19 * 4096, 1 << 20};
    for (Integer n : lengths) {
        SCOPED_TRACE(n);
        const auto x0 = random_vector(n, 5u + n), y0 = random_vector(n, 6u + n);
        // Rounding error grows with the number of passes, so the bound follows log2(n): 1.2e-13
        // for 4096 and 2e-13 for 1 << 20.
        const double tol = 1e-14 * std::log2(static_cast<double>(n));

        // Real: c06eac, conjugate, c06ebc gives the data back.
        auto x = x0;
        c06eac(n, x.data(), nullptr);
        // A ratio of 1 with no factor n shows that the transform carries the scale 1/sqrt(n). That
        // is why the round trips below need no rescaling.
        EXPECT_NEAR(static_cast<double>(hermitian_energy(x) / energy(x0)), 1.0, tol);
        // Conjugating between the two calls turns the second forward transform into the inverse.
        // Without this step the data come back reversed, as the next block checks.
        c06gbc(n, x.data(), nullptr);
        c06ebc(n, x.data(), nullptr);
        EXPECT_LT(rel_error(x, x0), tol);

        // Hermitian directly after real: the data cyclically reversed.
        x = x0;
        c06eac(n, x.data(), nullptr);
        c06ebc(n, x.data(), nullptr);
        std::vector<double> reversed(n);
        // The remainder keeps t = 0 at x0[0], where n - t alone would index one past the end. For
        // n = 4 the order is x0[0], x0[3], x0[2], x0[1].
        for (Integer t = 0; t < n; ++t) reversed[t] = x0[(n - t) % n];
        EXPECT_LT(rel_error(x, reversed), tol);

        // Complex: conjugate, transform, conjugate inverts c06ecc.
        x = x0;
        auto y = y0;
        c06ecc(n, x.data(), y.data(), nullptr);
        // Energy may move between the real and imaginary arrays, so just the sum over both is
        // preserved.
        EXPECT_NEAR(static_cast<double>((energy(x) + energy(y)) / (energy(x0) + energy(y0))), 1.0, tol);
        c06gcc(n, y.data(), nullptr);
        c06ecc(n, x.data(), y.data(), nullptr);
        c06gcc(n, y.data(), nullptr);
        EXPECT_LT(rel_error(x, x0), tol);
        EXPECT_LT(rel_error(y, y0), tol);
    }
}

// Two forward transforms reverse a sequence cyclically, and reversing a Hermitian sequence is the
// same as conjugating it. The expected result is therefore h0 with its stored imaginary parts
// negated.
TEST(Transforms, RealOfHermitianResultIsTheConjugateInput) {
    for (Integer n : {28, 64, 75, 3876}) {
        SCOPED_TRACE(n);
        const auto h0 = random_vector(n, 7u + n);
        auto h = h0;
        c06ebc(n, h.data(), nullptr);
        c06eac(n, h.data(), nullptr);
        auto want = h0;
        // Imaginary parts start right after index n/2: at 15 for n = 28 and at 38 for n = 75.
        for (Integer k = n / 2 + 1; k < n; ++k) want[k] = -want[k];
        EXPECT_LT(rel_error(h, want), 1e-14);
    }
}

TEST(Transforms, ClosedForms) {
    const double a = 0.75, b = -2.5, r2 = std::sqrt(2.0);
    {
        std::vector<double> x = {a, b};
        c06eac(2, x.data(), nullptr);
        EXPECT_DOUBLE_EQ(x[0], (a + b) / r2);
        EXPECT_DOUBLE_EQ(x[1], (a - b) / r2);
        x = {a, b};
        // With n = 2 both stored values are real parts and there is no imaginary slot, so c06ebc
        // must give the same numbers as c06eac.
        c06ebc(2, x.data(), nullptr);
        EXPECT_DOUBLE_EQ(x[0], (a + b) / r2);
        EXPECT_DOUBLE_EQ(x[1], (a - b) / r2);
        // The imaginary part holds the same values in the other order, so its difference has the
        // opposite sign and swapped outputs would fail.
        std::vector<double> xr = {a, b}, xi = {b, a};
        c06ecc(2, xr.data(), xi.data(), nullptr);
        EXPECT_DOUBLE_EQ(xr[1], (a - b) / r2);
        EXPECT_DOUBLE_EQ(xi[1], (b - a) / r2);
    }
    for (Integer n : {7, 8, 12, 19, 30, 64}) {
        SCOPED_TRACE(n);
        const double c = 1.5, rn = std::sqrt(static_cast<double>(n));
        // Constant in, c sqrt(n) at 0 and zeros elsewhere.
        std::vector<double> x(n, c);
        c06eac(n, x.data(), nullptr);
        // The value at 0 grows like sqrt(n), 12 for n = 64, so its tolerance grows with it. The
        // remaining entries should be zero and get an absolute bound.
        EXPECT_NEAR(x[0], c * rn, 1e-14 * rn);
        for (Integer k = 1; k < n; ++k) EXPECT_NEAR(x[k], 0.0, 1e-14);
        // Impulse at 0: every stored real part 1/sqrt(n), imaginary parts 0.
        std::vector<double> xr(n, 0.0), xi(n, 0.0);
        xr[0] = 1.0;
        c06ecc(n, xr.data(), xi.data(), nullptr);
        for (Integer k = 0; k < n; ++k) {
            EXPECT_NEAR(xr[k], 1.0 / rn, 1e-15);
            EXPECT_EQ(xi[k], 0.0);
        }
        // Hermitian: x[1] = c gives 2c cos(2 pi t/n)/sqrt(n), x[n-1] = c
        // gives 2c sin(2 pi t/n)/sqrt(n): the sign of the exponent.
        std::vector<double> h(n, 0.0), g(n, 0.0);
        h[1] = c;
        g[n - 1] = c;
        c06ebc(n, h.data(), nullptr);
        c06ebc(n, g.data(), nullptr);
        for (Integer t = 0; t < n; ++t) {
            const double ang = 6.283185307179586 * t / n;
            EXPECT_NEAR(h[t], 2 * c * std::cos(ang) / rn, 1e-14);
            EXPECT_NEAR(g[t], 2 * c * std::sin(ang) / rn, 1e-14);
        }
        // The middle term exists for even n and has no partner, so its amplitude is c/sqrt(n) and
        // not 2c/sqrt(n). Its factor is +1 at even t and -1 at odd t.
        if (n % 2 == 0) {
            std::vector<double> m(n, 0.0);
            m[n / 2] = c;
            c06ebc(n, m.data(), nullptr);
            for (Integer t = 0; t < n; ++t) EXPECT_NEAR(m[t], (t % 2 ? -c : c) / rn, 1e-14);
        }
    }
}

struct ErrorCase {
    Integer n;
    Integer code;
    std::string text;
};

// 46 = 2 * 23 puts the unsupported prime behind an accepted one. 1 << 21 has small factors
// throughout and fails on their count alone.
const std::vector<ErrorCase> &length_errors() {
    static const std::vector<ErrorCase> cases = {
        {1, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 1: n = 1."},
        {0, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 1: n = 0."},
        {-5, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 1: n = -5."},
        {23, ZE_C06_FACTOR_GT, "ZE_C06_FACTOR_GT:\n  At least one of the prime factors of n is greater than 19."},
        {46, ZE_C06_FACTOR_GT, "ZE_C06_FACTOR_GT:\n  At least one of the prime factors of n is greater than 19."},
        {1 << 21, ZE_C06_TOO_MANY_FACTORS, "ZE_C06_TOO_MANY_FACTORS:\n  n has more than 20 prime factors."},
    };
    return cases;
}

TEST(Transforms, LengthErrorsReportAndLeaveDataUnchanged) {
    // The position of a name must match the value of which in the calls below, because it is also
    // the routine name expected in the report.
    const char *names[] = {"c06eac", "c06ebc", "c06ecc"};
    for (int which = 0; which < 3; ++which) {
        for (const auto &c : length_errors()) {
            SCOPED_TRACE(std::string(names[which]) + " n=" + std::to_string(c.n));
            // Eight elements whatever n is: the length is rejected before the
            // data are touched, so a write shows in the comparison below and
            // an access beyond the eight under the sanitizers.
            std::vector<double> x(8, 3.25), y(8, -1.5);
            Recorder rec;
            if (which == 0) c06eac(c.n, x.data(), rec.fail());
            if (which == 1) c06ebc(c.n, x.data(), rec.fail());
            if (which == 2) c06ecc(c.n, x.data(), y.data(), rec.fail());
            EXPECT_EQ(rec.record().code, c.code);
            // Asserted rather than expected, because the lines below read calls()[0].
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].text, c.text);
            EXPECT_EQ(rec.calls()[0].routine, names[which]);
            EXPECT_EQ(x, std::vector<double>(8, 3.25));
            EXPECT_EQ(y, std::vector<double>(8, -1.5));
        }
    }
}

TEST(Transforms, NullRecordShowsFailuresOnlyAndSuccessIsReportedOnce) {
    BoxCapture boxes;
    std::vector<double> x(8, 1.0), y(8, 0.0);
    c06eac(8, x.data(), nullptr);
    c06ebc(8, x.data(), nullptr);
    c06ecc(8, x.data(), y.data(), nullptr);
    // Three successful calls with a null record must have shown nothing before the failing call is
    // made.
    EXPECT_TRUE(boxes.boxes().empty());
    c06ecc(1, x.data(), y.data(), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);  // the error box, then the abort box
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine c06ecc: ZE_INT_ARG_LE:\n  On entry, n must not be less than or "
              "equal to 1: n = 1.");

    // With a record, success is reported too: one call with code 0, where the null record above
    // stayed silent.
    Recorder rec;
    c06eac(8, x.data(), rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, 0);
    EXPECT_EQ(rec.calls()[0].routine, "c06eac");
}

// gb is the expected result of c06gbc, which changes indices above n/2: 5 to 7 for n = 8 and 4 to
// 6 for n = 7. Lengths 1 and 2 hold no imaginary part and stay as they are. Length 1 is valid here
// although the transforms reject it.
TEST(Conjugates, NegateTheStoredImaginaryParts) {
    struct {
        Integer n;
        std::vector<double> in, gb;
    } cases[] = {
        {1, {2.0}, {2.0}},
        {2, {1.0, 2.0}, {1.0, 2.0}},
        {3, {1.0, 2.0, 3.0}, {1.0, 2.0, -3.0}},
        {8, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, -6, -7, -8}},
        {7, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, -5, -6, -7}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.n);
        auto x = c.in;
        Recorder rec;
        rec.record().code = 9;
        c06gbc(c.n, x.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_EQ(x, c.gb);
        // Negation is exact, so a second call must restore the input to equality, with no
        // tolerance.
        c06gbc(c.n, x.data(), nullptr);
        EXPECT_EQ(x, c.in);
        auto y = c.in;
        c06gcc(c.n, y.data(), nullptr);
        // c06gcc takes a plain array of imaginary parts, so it negates the whole array, index 0
        // included.
        for (Integer k = 0; k < c.n; ++k) EXPECT_EQ(y[k], -c.in[k]);
    }
    // An exact negation: zeros change sign.
    std::vector<double> z = {0.0, 0.0, 0.0};
    c06gcc(3, z.data(), nullptr);
    // -0.0 compares equal to 0.0, so the sign bit has to be tested. An implementation by 0.0 - v
    // would give +0.0 and fail here.
    for (double v : z) EXPECT_TRUE(std::signbit(v));
}

TEST(Conjugates, LengthBelowOneIsReported) {
    for (Integer n : {0, -3}) {
        const std::string want = "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = " + std::to_string(n) + ".";
        std::vector<double> x = {4.0};
        // One recorder serves both routines and collects their reports, so the c06gcc report is
        // found at index 1.
        Recorder rec;
        c06gbc(n, x.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_INT_ARG_LT);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, want);
        EXPECT_EQ(rec.calls()[0].routine, "c06gbc");
        c06gcc(n, x.data(), rec.fail());
        ASSERT_EQ(rec.calls().size(), 2u);
        EXPECT_EQ(rec.calls()[1].text, want);
        EXPECT_EQ(rec.calls()[1].routine, "c06gcc");
        EXPECT_EQ(x[0], 4.0);
    }
}

}  // namespace
