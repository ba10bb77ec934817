// Circular convolution and correlation: direct sums, shifts, the returned
// spectrum, and the error reports in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fft_oracle.h"
#include "support/capture.h"
#include "zorvane/c06.h"

using fft_test::LD;
using fft_test::random_vector;
using fft_test::rel_error;
using zor::test::Recorder;

namespace {

// Reference result straight from the definition, summed in long double so that its own rounding
// stays well under the 1e-14 tolerance where that type is wider than double. Convolution adds n
// before subtracting j because the indices are unsigned: with n = 7, t = 0, j = 1 it reads y[6],
// where a bare t - j would wrap to a huge value.
std::vector<LD> direct(Zor_ConvolutionOp op, const std::vector<double> &x, const std::vector<double> &y) {
    const std::size_t n = x.size();
    std::vector<LD> z(n, 0.0L);
    for (std::size_t t = 0; t < n; ++t)
        for (std::size_t j = 0; j < n; ++j)
            z[t] += static_cast<LD>(x[j]) * (op == Zor_Convolution ? y[(t + n - j) % n] : y[(j + t) % n]);
    return z;
}

TEST(Convolution, MatchesDirectSumsAndReturnsTheSpectrum) {
    for (Integer n : {2, 3, 5, 7, 8, 12, 14, 28, 30, 45, 64, 75, 210, 360, 1000, 3876}) {
        for (Zor_ConvolutionOp op : {Zor_Convolution, Zor_Correlation}) {
            SCOPED_TRACE(std::to_string(n) + (op == Zor_Convolution ? " convolution" : " correlation"));
            auto x = random_vector(n, 10u + n), y = random_vector(n, 11u + n);
            // Taken before the call, since c06ekc overwrites x with the result and y with its
            // spectrum.
            const auto want = direct(op, x, y);
            Recorder rec;
            // A nonzero code beforehand shows that success really stores 0 in the record.
            rec.record().code = 5;
            c06ekc(op, n, x.data(), y.data(), rec.fail());
            EXPECT_EQ(rec.record().code, 0);
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_LT(rel_error(x, want), 1e-14);
            // y holds the scaled transform of the result.
            auto z = x;
            c06eac(n, z.data(), nullptr);
            EXPECT_LT(rel_error(y, z), 1e-14);
        }
    }
}

TEST(Convolution, ImpulsesShiftAndPairs) {
    const Integer n = 7;
    std::vector<double> y0 = {1, 2, 3, 4, 5, 6, 7};
    // An impulse at index 0 returns y0 under both operations, so only the impulse at index 1 tells
    // them apart: convolution gives z[t] = y[t - 1], hence z[0] = y[6] = 7, and correlation gives
    // z[t] = y[t + 1], hence z[0] = y[1] = 2.
    const struct {
        Zor_ConvolutionOp op;
        std::vector<double> unit, shift;
    } cases[] = {
        {Zor_Convolution, y0, {7, 1, 2, 3, 4, 5, 6}},
        {Zor_Correlation, y0, {2, 3, 4, 5, 6, 7, 1}},
    };
    for (const auto &c : cases) {
        std::vector<double> x(n, 0.0), y = y0;
        x[0] = 1.0;
        c06ekc(c.op, n, x.data(), y.data(), nullptr);
        for (Integer t = 0; t < n; ++t) EXPECT_NEAR(x[t], c.unit[t], 1e-14);
        x.assign(n, 0.0);
        x[1] = 1.0;
        // The first call left the spectrum in y, so the data must be restored.
        y = y0;
        c06ekc(c.op, n, x.data(), y.data(), nullptr);
        for (Integer t = 0; t < n; ++t) EXPECT_NEAR(x[t], c.shift[t], 1e-13);
    }
    // For n = 2 an index shift of -1 equals one of +1, so both operations must give the same pair,
    // here -1 and -2.75.
    for (Zor_ConvolutionOp op : {Zor_Convolution, Zor_Correlation}) {
        std::vector<double> x = {0.5, -1.25}, y = {3.0, 2.0};
        c06ekc(op, 2, x.data(), y.data(), nullptr);
        EXPECT_DOUBLE_EQ(x[0], 0.5 * 3.0 + -1.25 * 2.0);
        EXPECT_DOUBLE_EQ(x[1], 0.5 * 2.0 + -1.25 * 3.0);
    }
    // Autocorrelation: z0 is the energy and z is symmetric.
    auto x = random_vector(30, 99), y = x;
    LD e = 0;
    for (double v : x) e += static_cast<LD>(v) * v;
    c06ekc(Zor_Correlation, 30, x.data(), y.data(), nullptr);
    EXPECT_NEAR(x[0], static_cast<double>(e), 1e-13);
    for (Integer t = 1; t < 30; ++t) EXPECT_NEAR(x[t], x[30 - t], 1e-13);
}

TEST(Convolution, ErrorsInCheckOrderLeaveBothArraysUnchanged) {
    const std::string bad_op = "ZE_BAD_PARAM:\n  On entry parameter Operation had an illegal value.";
    // The second case has both arguments bad and expects the operation to be reported. 46 = 2 * 23
    // has a prime factor above 19, and 1 << 21 has 21 factors of two, one over the limit.
    const struct {
        Zor_ConvolutionOp op;
        Integer n;
        Integer code;
        std::string text;
    } cases[] = {
        {2, 8, ZE_BAD_PARAM, bad_op},
        {-1, 0, ZE_BAD_PARAM, bad_op},
        {Zor_Convolution, 1, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 1: n = 1."},
        {Zor_Correlation, 0, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 1: n = 0."},
        {Zor_Convolution, 46, ZE_C06_FACTOR_GT,
         "ZE_C06_FACTOR_GT:\n  At least one of the prime factors of n is greater than 19."},
        {Zor_Correlation, 1 << 21, ZE_C06_TOO_MANY_FACTORS,
         "ZE_C06_TOO_MANY_FACTORS:\n  n has more than 20 prime factors."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Eight elements serve even for n = 46 and n = 1 << 21, because a refused call must not
        // touch the arrays.
        std::vector<double> x(8, 1.5), y(8, -2.0);
        Recorder rec;
        c06ekc(c.op, c.n, x.data(), y.data(), rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(rec.calls()[0].routine, "c06ekc");
        EXPECT_EQ(x, std::vector<double>(8, 1.5));
        EXPECT_EQ(y, std::vector<double>(8, -2.0));
    }
}

}  // namespace
