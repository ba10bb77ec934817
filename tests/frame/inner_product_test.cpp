// The inner product x03aac: argument checks and reports, the plain and the
// double-length sums, and accuracy against exact sums made with
// fractions.Fraction (tests/data/inner_product_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane.h"
#include "support/reference_table.h"

using zor::test::BoxCapture;
using zor::test::Recorder;

namespace {

const double kSentinel = -12345.678;

TEST(InnerProductChecks, StridesMustBePositive) {
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    struct Case {
        Integer stepa, stepb;
        const char *text;
    } cases[] = {
        {0, 1, "ZE_INT_ARG_LE:\n  On entry, stepa must not be less than or equal to 0: stepa = 0."},
        {-3, 1, "ZE_INT_ARG_LE:\n  On entry, stepa must not be less than or equal to 0: stepa = -3."},
        {INT32_MIN, 0, "ZE_INT_ARG_LE:\n  On entry, stepa must not be less than or equal to 0: stepa = -2147483648."},
        {1, 0, "ZE_INT_ARG_LE:\n  On entry, stepb must not be less than or equal to 0: stepb = 0."},
        {2, -1, "ZE_INT_ARG_LE:\n  On entry, stepb must not be less than or equal to 0: stepb = -1."},
    };
    for (const auto &c : cases) {
        for (Zor_Boolean extended : {FALSE, TRUE}) {
            Recorder rec;
            double hi = kSentinel, lo = kSentinel;
            x03aac(a, 3, b, 3, 1, c.stepa, c.stepb, 1.0, 0.0, &hi, &lo, extended, rec.fail());
            EXPECT_EQ(rec.record().code, ZE_INT_ARG_LE);
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].text, c.text);
            EXPECT_EQ(rec.calls()[0].routine, "x03aac");
            EXPECT_EQ(hi, kSentinel);  // the results are not written
            EXPECT_EQ(lo, kSentinel);
        }
    }
}

TEST(InnerProductChecks, NullRecordShowsErrorAndAbortBoxes) {
    BoxCapture boxes;
    const double a[1] = {1}, b[1] = {1};
    double hi = kSentinel, lo = kSentinel;
    x03aac(a, 1, b, 1, 1, 1, 0, 0.0, 0.0, &hi, &lo, TRUE, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_ERROR");
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine x03aac: ZE_INT_ARG_LE:\n"
              "  On entry, stepb must not be less than or equal to 0: stepb = 0.");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
    EXPECT_EQ(hi, kSentinel);
}

TEST(InnerProductChecks, SuccessIsReportedIntoARecordOnly) {
    const double a[2] = {1, 2}, b[2] = {3, 4};
    double hi, lo;
    {
        BoxCapture boxes;
        Recorder rec;
        rec.record().code = 77;
        rec.record().print = TRUE;
        x03aac(a, 2, b, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
        EXPECT_EQ(rec.calls()[0].routine, "x03aac");
        EXPECT_TRUE(boxes.boxes().empty());
    }
    BoxCapture boxes;
    x03aac(a, 2, b, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, FALSE, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(hi, 11.0);
}

TEST(InnerProduct, EmptySumsReturnTheInitialValue) {
    const double a[1] = {5}, b[1] = {7};
    for (Integer n : {0, -1, INT32_MIN}) {
        double hi = kSentinel, lo = kSentinel;
        x03aac(a, 1, b, 1, n, 1, 1, 2.5, 1e-30, &hi, &lo, FALSE, nullptr);
        EXPECT_EQ(hi, 2.5);  // the plain sum ignores init_lo
        EXPECT_EQ(lo, 0.0);
        // Double length: the initial pair normalised.
        x03aac(a, 1, b, 1, n, 1, 1, 2.5, 1e-30, &hi, &lo, TRUE, nullptr);
        EXPECT_EQ(hi, 2.5);
        EXPECT_EQ(lo, 1e-30);
        x03aac(a, 1, b, 1, n, 1, 1, 1.0, 1.0, &hi, &lo, TRUE, nullptr);
        EXPECT_EQ(hi, 2.0);
        EXPECT_EQ(lo, 0.0);
    }
}

TEST(InnerProduct, DoubleLengthKeepsWhatThePlainSumLoses) {
    const double a[2] = {1.0, 1e-17}, b[2] = {1.0, 1.0};
    double hi, lo;
    x03aac(a, 2, b, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, nullptr);
    EXPECT_EQ(hi, 1.0);
    EXPECT_EQ(lo, 1e-17);
    x03aac(a, 2, b, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, FALSE, nullptr);
    EXPECT_EQ(hi, 1.0);
    EXPECT_EQ(lo, 0.0);
    // (2^27 + 1)^2 = 2^54 + 2^28 + 1 is formed exactly: the nearest double
    // 2^54 + 2^28 and the remainder 1.
    const double c[1] = {134217729.0};
    x03aac(c, 1, c, 1, 1, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, nullptr);
    EXPECT_EQ(hi, 0x1p54 + 0x1p28);
    EXPECT_EQ(lo, 1.0);
    // A residual that cancels completely in double: 1e16 + 1 - 1e16.
    const double x[3] = {1e16, 1.0, -1e16}, ones[3] = {1, 1, 1};
    x03aac(x, 3, ones, 3, 3, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, nullptr);
    EXPECT_EQ(hi, 1.0);
    EXPECT_EQ(lo, 0.0);
    x03aac(x, 3, ones, 3, 3, 1, 1, 0.0, 0.0, &hi, &lo, FALSE, nullptr);
    EXPECT_EQ(hi, 0.0);
}

TEST(InnerProduct, StridesPickEveryKthElementAndSizesAreNotRead) {
    // a at stride 3, b at stride 2; the other slots hold values that would
    // show up in the sum.
    const double a[7] = {1, 99, 99, 2, 99, 99, 3};
    const double b[5] = {4, 99, 5, 99, 6};
    for (Zor_Boolean extended : {FALSE, TRUE}) {
        double hi, lo;
        x03aac(a, -5, b, 0, 3, 3, 2, 0.5, 0.0, &hi, &lo, extended, nullptr);
        EXPECT_EQ(hi, 32.5);
        EXPECT_EQ(lo, 0.0);
    }
    // The plain sum runs b[i] a[i] + s in index order from init_hi.
    const double p[3] = {1.0, 0x1p-53, 0x1p-53}, q[3] = {1, 1, 1};
    double hi, lo;
    x03aac(p, 3, q, 3, 3, 1, 1, 0.0, 0.0, &hi, &lo, FALSE, nullptr);
    EXPECT_EQ(hi, 1.0);  // each 2^-53 is lost against 1 in turn
    x03aac(p, 3, q, 3, 3, 1, 1, 0x1p-53, 0.0, &hi, &lo, FALSE, nullptr);
    EXPECT_EQ(hi, 1.0);
}

// Operands above about 1.3e300 overflow the splitting product x 134217729;
// they are split scaled down, so the result stays exact.
TEST(InnerProduct, HugeOperandsAreSplitWithoutOverflow) {
    const double a[2] = {0x1.0000000000001p1000, -0x1p1000};
    const double b[2] = {0x1.0000000000001p-1000, 0x1p-1000};
    double hi, lo;
    // (1 + 2^-52)^2 - 1 = 2^-51 + 2^-104.
    x03aac(a, 2, b, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, nullptr);
    EXPECT_EQ(hi, 0x1p-51);
    EXPECT_EQ(lo, 0x1p-104);
    x03aac(b, 2, a, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, nullptr);  // the large ones in b
    EXPECT_EQ(hi, 0x1p-51);
    EXPECT_EQ(lo, 0x1p-104);
    // The largest finite double times a small factor: its upper half rounds
    // to 2^1024 unless the pair is rescaled as a whole.
    const double m[2] = {DBL_MAX, -DBL_MAX}, s[2] = {0x1.0000000000001p-1000, 0x1p-1000};
    x03aac(m, 2, s, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, nullptr);
    EXPECT_EQ(hi + lo, DBL_MAX * 0x1p-1052);  // exactly DBL_MAX 2^-1000 2^-52
    EXPECT_EQ(hi, DBL_MAX * 0x1p-1052);
    EXPECT_EQ(lo, 0.0);
}

// ---- exact sums from the reference table ----

struct Case {
    std::vector<double> a, b;
    double init_hi, init_lo, e1, e2, e3, s;
};

std::vector<Case> load_cases() {
    std::vector<Case> cases;
    for (const zor::test::TableRow &r : zor::test::read_reference_table("inner_product_reference.txt")) {
        if (r.text(0) == "case") {
            cases.push_back({{}, {}, r.real(2), r.real(3), r.real(4), r.real(5), r.real(6), r.real(7)});
            cases.back().a.reserve(r.integer(1));
        } else {
            cases.back().a.push_back(r.real(0));
            cases.back().b.push_back(r.real(1));
        }
    }
    return cases;
}

// |hi + lo - exact| in units of u^2 S, with u = 2^-53.
double error_in_u2s(const Case &c, double hi, double lo) {
    const double err = ((hi - c.e1) + (lo - c.e2)) - c.e3;
    return std::fabs(err) / (0x1p-106 * c.s);
}

// Every case in three layouts: contiguous; strided (a every 3rd, b every 2nd
// element); and as two chained calls, the first half's (hi, lo) passed to
// the second as its initial value.
TEST(InnerProductReference, DoubleLengthErrorIsOfOrderUSquaredTimesSum) {
    const std::vector<Case> cases = load_cases();
    ASSERT_GE(cases.size(), 30u) << "reference table missing or short";
    // The double-length accumulation loses at most a few u^2 |partial sum|
    // per term; the worst case seen in the table stays far below the bound.
    const double kBound = 16.0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case &c = cases[k];
        const Integer n = static_cast<Integer>(c.a.size());
        double hi, lo;
        Recorder rec;
        x03aac(c.a.data(), n, c.b.data(), n, n, 1, 1, c.init_hi, c.init_lo, &hi, &lo, TRUE, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_LE(error_in_u2s(c, hi, lo), kBound) << "case " << k << " n " << n;
        // The high part is the sum rounded to double, within the error allowed.
        EXPECT_LE(std::fabs(hi - c.e1), std::ldexp(std::fabs(c.e1), -52) + kBound * 0x1p-106 * c.s) << k;

        std::vector<double> sa(3 * c.a.size(), 1e300), sb(2 * c.b.size(), -1e300);
        for (std::size_t i = 0; i < c.a.size(); ++i) sa[3 * i] = c.a[i], sb[2 * i] = c.b[i];
        double shi, slo;
        x03aac(sa.data(), 0, sb.data(), 0, n, 3, 2, c.init_hi, c.init_lo, &shi, &slo, TRUE, nullptr);
        EXPECT_EQ(shi, hi) << k;  // the same products in the same order
        EXPECT_EQ(slo, lo) << k;

        const Integer h = n / 2;
        double mhi, mlo;
        x03aac(c.a.data(), n, c.b.data(), n, h, 1, 1, c.init_hi, c.init_lo, &mhi, &mlo, TRUE, nullptr);
        x03aac(c.a.data() + h, n, c.b.data() + h, n, n - h, 1, 1, mhi, mlo, &mhi, &mlo, TRUE, nullptr);
        EXPECT_LE(error_in_u2s(c, mhi, mlo), kBound) << "chained case " << k;
    }
}

// The plain sum of the same data is only as good as double precision: on the
// ill-conditioned cases its error is far above the double-length one.
TEST(InnerProductReference, PlainSumIsOnlyDoublePrecision) {
    const std::vector<Case> cases = load_cases();
    int far_worse = 0;
    for (const Case &c : cases) {
        const Integer n = static_cast<Integer>(c.a.size());
        double hi, lo;
        x03aac(c.a.data(), n, c.b.data(), n, n, 1, 1, c.init_hi, c.init_lo, &hi, &lo, FALSE, nullptr);
        EXPECT_EQ(lo, 0.0);
        // Recursive summation: |error| <= n u S (to first order), init_lo aside.
        const double err = std::fabs(((hi - c.e1) - c.e2) - c.e3);
        EXPECT_LE(err, (n + 2) * 0x1p-53 * c.s + std::fabs(c.init_lo));
        if (error_in_u2s(c, hi, 0.0) > 1e6) ++far_worse;
    }
    EXPECT_GE(far_worse, 10);
}

}  // namespace
