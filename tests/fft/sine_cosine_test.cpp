// Sine, cosine and quarter-wave transforms of many sequences against their
// defining sums in long double, round trips, small closed forms and every
// error report.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fft_oracle.h"
#include "support/capture.h"
#include "zorvane/c06.h"

using fft_test::LD;
using fft_test::random_vector;
using fft_test::rel_error;
using zor::test::AllocationFailure;
using zor::test::Recorder;

namespace {

// More digits than a double holds, so the error of the reference sums stays well below kTol and a
// mismatch points at the transform.
const LD kPi = 3.141592653589793238462643383279503L;

// The trigonometric table for length n, 2n doubles filled by c06gzc. Its size follows n itself,
// not the stored length of a sequence, which is n - 1, n or n + 1 depending on the routine.
std::vector<double> table(Integer n) {
    std::vector<double> t(2 * static_cast<std::size_t>(n));
    c06gzc(n, t.data(), nullptr);
    return t;
}

// The defining sums of one sequence; x holds the stored values (the layout
// of each routine), the result has the same layout.
std::vector<LD> sine_ref(const std::vector<double> &x, Integer n) {  // x_1..x_{n-1}
    // Entry j - 1 holds x_j, since the zero terms at j = 0 and j = n are not stored. For n = 1 the
    // vector is empty and no loop runs; for n = 2 the factor and the sine are both 1, so the
    // single value maps to itself.
    std::vector<LD> r(n - 1);
    for (Integer k = 1; k < n; ++k) {
        LD s = 0;
        // kPi comes first, so the whole product and the division are done in floating point: no
        // integer overflow and no truncation of j * k / n.
        for (Integer j = 1; j < n; ++j) s += x[j - 1] * std::sin(kPi * j * k / n);
        r[k - 1] = std::sqrt(2.0L / n) * s;
    }
    return r;
}
std::vector<LD> cosine_ref(const std::vector<double> &x, Integer n) {  // x_0..x_n
    std::vector<LD> r(n + 1);
    for (Integer k = 0; k <= n; ++k) {
        // The two end terms carry half weight. At j = n the cosine is cos(pi k), written as an
        // exact sign: +1 for even k, -1 for odd k.
        LD s = 0.5L * x[0] + 0.5L * (k % 2 ? -1 : 1) * x[n];
        for (Integer j = 1; j < n; ++j) s += x[j] * std::cos(kPi * j * k / n);
        r[k] = std::sqrt(2.0L / n) * s;
    }
    return r;
}
std::vector<LD> qsine_ref(const std::vector<double> &x, Integer n, bool backward) {  // x_1..x_n
    std::vector<LD> r(n);
    for (Integer k = 1; k <= n; ++k) {
        LD s = 0;
        // Forward halves the last stored value and divides by sqrt(n); backward weighs all values
        // alike and doubles the sum. That asymmetry makes the two directions inverse to each
        // other: for n = 1, forward turns 3 into 1.5 and backward turns 1.5 into 3.
        if (!backward) {
            for (Integer j = 1; j < n; ++j) s += x[j - 1] * std::sin(kPi * j * (2 * k - 1) / (2 * n));
            // The term j = n, where sin(pi (2k - 1) / 2) is exactly +1 for k = 1, -1 for k = 2 and
            // so on.
            s += 0.5L * ((k - 1) % 2 ? -1 : 1) * x[n - 1];
            r[k - 1] = s / std::sqrt(static_cast<LD>(n));
        } else {
            for (Integer j = 1; j <= n; ++j) s += x[j - 1] * std::sin(kPi * (2 * j - 1) * k / (2 * n));
            r[k - 1] = 2 * s / std::sqrt(static_cast<LD>(n));
        }
    }
    return r;
}
std::vector<LD> qcosine_ref(const std::vector<double> &x, Integer n, bool backward) {  // x_0..x_{n-1}
    std::vector<LD> r(n);
    for (Integer k = 0; k < n; ++k) {
        LD s = 0;
        if (!backward) {
            // Here the halved term is the first one, j = 0, where the cosine is 1 for every k.
            s = 0.5L * x[0];
            for (Integer j = 1; j < n; ++j) s += x[j] * std::cos(kPi * j * (2 * k + 1) / (2 * n));
            r[k] = s / std::sqrt(static_cast<LD>(n));
        } else {
            for (Integer j = 0; j < n; ++j) s += x[j] * std::cos(kPi * (2 * j + 1) * k / (2 * n));
            r[k] = 2 * s / std::sqrt(static_cast<LD>(n));
        }
    }
    return r;
}

// Direct sums cost n * n terms per sequence, so the lengths stay small. They cover the degenerate
// 1 and 2, odd and even values, powers of two, squares of primes (25, 49) and products of larger
// primes (77, 143).
const Integer kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 16, 20, 25, 30, 36, 48, 49, 60, 77, 100, 143};
// A bound on the relative error, about 18 times the double epsilon.
constexpr double kTol = 4e-15;

// Runs one transform of m = 3 sequences with a record and checks it against
// ref sequence by sequence. len is the stored length of one sequence.
void check_many(const char *what, Integer n, Integer len, const std::function<void(Integer, double *, const double *, ZorError *)> &run,
                const std::function<std::vector<LD>(const std::vector<double> &)> &ref) {
    SCOPED_TRACE(std::string(what) + " n = " + std::to_string(n));
    const Integer m = 3;
    // The m sequences lie one after another, len values each. For c06hac with n = 1, len is 0 and
    // the array is empty.
    const auto x0 = random_vector(static_cast<std::size_t>(m) * len, 100u + n);
    auto x = x0;
    const auto t = table(n);
    Recorder rec;
    // A nonzero code beforehand, so that the 0 expected below shows that the routine wrote to the
    // record. Success is also reported through the handler, hence the one call expected.
    rec.record().code = 8;
    run(m, x.data(), t.data(), rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    ASSERT_EQ(rec.calls().size(), 1u);
    for (Integer s = 0; s < m; ++s) {
        std::vector<double> in(x0.begin() + s * len, x0.begin() + (s + 1) * len);
        std::vector<double> out(x.begin() + s * len, x.begin() + (s + 1) * len);
        // With nothing stored there is no error to measure; the report has still been checked.
        if (len > 0) {
            EXPECT_LT(rel_error(out, ref(in)), kTol) << "sequence " << s;
        }
    }
}

TEST(SineCosine, MatchDefiningSums) {
    for (Integer n : kLengths) {
        check_many("c06hac", n, n - 1, [n](Integer m, double *x, const double *t, ZorError *f) { c06hac(m, n, x, t, f); },
                   [n](const std::vector<double> &x) { return sine_ref(x, n); });
        check_many("c06hbc", n, n + 1, [n](Integer m, double *x, const double *t, ZorError *f) { c06hbc(m, n, x, t, f); },
                   [n](const std::vector<double> &x) { return cosine_ref(x, n); });
    }
}

TEST(QuarterWave, MatchDefiningSums) {
    for (Integer n : kLengths) {
        for (Integer d : {Zor_ForwardTransform, Zor_BackwardTransform}) {
            // One flag selects both the label and the reference sum, so they stay in step with the
            // direction d given to the routine.
            const bool back = d == Zor_BackwardTransform;
            check_many(back ? "c06hcc backward" : "c06hcc forward", n, n,
                       [n, d](Integer m, double *x, const double *t, ZorError *f) { c06hcc(d, m, n, x, t, f); },
                       [n, back](const std::vector<double> &x) { return qsine_ref(x, n, back); });
            check_many(back ? "c06hdc backward" : "c06hdc forward", n, n,
                       [n, d](Integer m, double *x, const double *t, ZorError *f) { c06hdc(d, m, n, x, t, f); },
                       [n, back](const std::vector<double> &x) { return qcosine_ref(x, n, back); });
        }
    }
}

// Each transform undoes itself (sine, cosine) or its other direction
// (quarter-wave), on lengths too long for direct sums. The post-processing
// of the sine and cosine transforms is a running sum over the harmonics, so
// their error grows in proportion to n.
TEST(SineCosine, RoundTrips) {
    for (Integer n : {7, 12, 16, 1000, 6 * 5 * 7 * 11, 4096}) {
        SCOPED_TRACE(n);
        const Integer m = 4;
        // For n = 7 this is about 1.1e-14, for n = 4096 about 8.3e-13.
        const double running_sum_tol = 1e-14 + 2e-16 * n;
        const auto t = table(n);
        auto a0 = random_vector(m * (n - 1), 1), b0 = random_vector(m * (n + 1), 2), q0 = random_vector(m * n, 3);
        auto a = a0, b = b0;
        c06hac(m, n, a.data(), t.data(), nullptr);
        c06hac(m, n, a.data(), t.data(), nullptr);
        EXPECT_LT(rel_error(a, a0), running_sum_tol);
        c06hbc(m, n, b.data(), t.data(), nullptr);
        c06hbc(m, n, b.data(), t.data(), nullptr);
        EXPECT_LT(rel_error(b, b0), running_sum_tol);
        // The second pair starts from the result of the first, so the last comparison covers the
        // error of four transforms in a row, in both orders.
        for (auto *routine : {c06hcc, c06hdc}) {
            auto q = q0;
            routine(Zor_ForwardTransform, m, n, q.data(), t.data(), nullptr);
            routine(Zor_BackwardTransform, m, n, q.data(), t.data(), nullptr);
            EXPECT_LT(rel_error(q, q0), 1e-14);
            routine(Zor_BackwardTransform, m, n, q.data(), t.data(), nullptr);
            routine(Zor_ForwardTransform, m, n, q.data(), t.data(), nullptr);
            EXPECT_LT(rel_error(q, q0), 1e-14);
        }
    }
}

TEST(SineCosine, SmallClosedForms) {
    const auto t1 = table(1), t2 = table(2);
    std::vector<double> b = {3.0, 1.0};  // c06hbc, n = 1
    c06hbc(1, 1, b.data(), t1.data(), nullptr);
    // sqrt(2 / 1) * (3 / 2 + 1 / 2) = 2 sqrt(2) = 4 / sqrt(2); the next value takes the difference
    // of the halves instead, giving sqrt(2).
    EXPECT_NEAR(b[0], 4.0 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(b[1], 2.0 / std::sqrt(2.0), 1e-15);
    std::vector<double> b2 = {1.0, 2.0, 5.0};  // c06hbc, n = 2
    c06hbc(1, 2, b2.data(), t2.data(), nullptr);
    // The factor sqrt(2 / n) is 1 here: 0.5 + 2 + 2.5 = 5, then 0.5 - 2.5 = -2 as the middle
    // cosine vanishes, then 0.5 - 2 + 2.5 = 1.
    EXPECT_NEAR(b2[0], 5.0, 1e-15);
    EXPECT_NEAR(b2[1], -2.0, 1e-15);
    EXPECT_NEAR(b2[2], 1.0, 1e-15);
    std::vector<double> a = {0.625};  // c06hac, n = 2
    c06hac(1, 2, a.data(), t2.data(), nullptr);
    EXPECT_DOUBLE_EQ(a[0], 0.625);
    std::vector<double> q = {3.0};
    c06hcc(Zor_ForwardTransform, 1, 1, q.data(), t1.data(), nullptr);
    EXPECT_EQ(q[0], 1.5);
    // Works on the 1.5 left in q by the forward call and doubles it. Halving and doubling are
    // exact, so equality is expected without a tolerance.
    c06hdc(Zor_BackwardTransform, 1, 1, q.data(), t1.data(), nullptr);
    EXPECT_EQ(q[0], 3.0);
    // c06hac with n = 1: no data at all, success still reported.
    Recorder rec;
    // A null x is valid here because 2 sequences of n - 1 = 0 values hold nothing.
    c06hac(2, 1, nullptr, t1.data(), rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, 0);
}

std::string int_lt(const char *name, Integer v) {
    return std::string("ZE_INT_ARG_LT:\n  On entry, ") + name + " must not be less than 1: " + name + " = " +
           std::to_string(v) + ".";
}

// The routine under its name with direct (ignored by the sine and cosine
// transforms); len is the stored length of one sequence for n.
struct Routine {
    const char *name;
    // The entries are lambdas without captures, which convert to this plain function pointer;
    // direct is part of the signature so that one loop can drive all the routines.
    void (*run)(Integer direct, Integer m, Integer n, double *x, const double *t, ZorError *f);
    Integer (*len)(Integer n);
};
const Routine kRoutines[] = {
    {"c06hac", [](Integer, Integer m, Integer n, double *x, const double *t, ZorError *f) { c06hac(m, n, x, t, f); },
     [](Integer n) { return n - 1; }},
    {"c06hbc", [](Integer, Integer m, Integer n, double *x, const double *t, ZorError *f) { c06hbc(m, n, x, t, f); },
     [](Integer n) { return n + 1; }},
    {"c06hcc", [](Integer d, Integer m, Integer n, double *x, const double *t, ZorError *f) { c06hcc(d, m, n, x, t, f); },
     [](Integer n) { return n; }},
    {"c06hdc", [](Integer d, Integer m, Integer n, double *x, const double *t, ZorError *f) { c06hdc(d, m, n, x, t, f); },
     [](Integer n) { return n; }},
};

// The first failing check is the only report; x is untouched.
TEST(SineCosine, FailuresStopAtTheFirstCheck) {
    const auto t8 = table(8);
    const std::string not_trig = "ZE_C06_NOT_TRIG:\n  Value of n and trig array are incompatible\n  or trig array not initialized.";
    struct Case {
        Integer direct, m, n;
        Integer code;
        std::string text;
    } cases[] = {
        {0, 0, 0, ZE_INT_ARG_LT, int_lt("m", 0)},
        {1, 2, -1, ZE_INT_ARG_LT, int_lt("n", -1)},
        {0, 2, 7, ZE_C06_NOT_TRIG, not_trig},  // a table for 8 passed with n - 1
        {1, 2, 9, ZE_C06_NOT_TRIG, not_trig},  // and with n + 1
    };
    for (const auto &r : kRoutines) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(r.name) + " " + c.text);
            // Longer than the largest case needs, 2 * (9 + 1) = 20 values for c06hbc, so a write
            // past the data would show as well.
            std::vector<double> x(40, 1.25);
            Recorder rec;
            rec.record().code = 66;
            r.run(c.direct, c.m, c.n, x.data(), t8.data(), rec.fail());
            EXPECT_EQ(rec.record().code, c.code);
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].text, c.text);
            EXPECT_EQ(rec.calls()[0].routine, r.name);
            EXPECT_EQ(x, std::vector<double>(40, 1.25));
        }
    }
    // The values just outside the accepted 0 and 1. With m = n = 0 and a null table, any later
    // check would give another code, so ZE_BAD_PARAM shows that direct is examined first.
    for (Integer direct : {2, -1}) {
        for (auto *routine : {c06hcc, c06hdc}) {
            Recorder rec;
            routine(direct, 0, 0, nullptr, nullptr, rec.fail());  // sizes and table not examined
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].code, ZE_BAD_PARAM);
            EXPECT_EQ(rec.calls()[0].text, "ZE_BAD_PARAM:\n  On entry parameter direct had an illegal value.");
        }
    }
}

// Allocation failures, the routine's own work array (1) or the driver's (2):
// ZE_ALLOC_FAIL, no success report, and x untouched, c06hbc included.
TEST(SineCosine, AllocationFailuresLeaveDataUntouched) {
    for (Integer n : {1, 10}) {
        const auto t = table(n);
        for (const auto &r : kRoutines) {
            for (Integer direct : {0, 1}) {
                for (int k = 1; k <= 2; ++k) {
                    // There is no second allocation to fail in this case, so the call would
                    // succeed and the expectations below would not hold.
                    if (n == 1 && std::string(r.name) == "c06hac" && k == 2) continue;  // n = 1: no transform
                    SCOPED_TRACE(std::string(r.name) + " n=" + std::to_string(n) + " allocation " + std::to_string(k));
                    // Sized for the longest layout, c06hbc with n + 1 values per sequence; for the
                    // other routines the tail is spare and must stay unchanged too.
                    const auto x0 = random_vector(3 * (n + 1), 9);
                    auto x = x0;
                    Recorder rec;
                    {
                        // The table, x0 and x are built before this scope, so their allocations
                        // are not counted, and the scope closes before the checks, which may
                        // allocate themselves.
                        AllocationFailure fail_kth(k);
                        r.run(direct, 3, n, x.data(), t.data(), rec.fail());
                    }
                    ASSERT_EQ(rec.calls().size(), 1u);
                    EXPECT_EQ(rec.calls()[0].code, ZE_ALLOC_FAIL);
                    EXPECT_EQ(rec.calls()[0].text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
                    EXPECT_EQ(x, x0);
                }
            }
        }
    }
}

}  // namespace
