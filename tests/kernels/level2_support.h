// Helpers of the real level-2 kernel tests: the argument-error box, vectors
// placed with a stride, random data and bitwise comparison.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/f06.h"

namespace l2test {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

// The box f06aaz shows for name and position.
inline std::string bad_param_box(const std::string &name, int position) {
    return "Error Detected by ZOR Routine " + name +
           ": ZE_F06_BAD_PARAM:\n  On entry parameter number " + std::to_string(position) +
           " had an illegal value.";
}

// Runs call and expects exactly one argument-error box for name and position.
inline void expect_bad_param(const std::function<void()> &call, const std::string &name,
                             int position, const std::string &where) {
    zor::test::BoxCapture boxes;
    call();
    ASSERT_EQ(boxes.boxes().size(), 1u) << where;
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_ERROR") << where;
    EXPECT_EQ(boxes.boxes()[0].flags, 16u) << where;
    EXPECT_EQ(boxes.boxes()[0].text, bad_param_box(name, position)) << where;
}

inline std::vector<double> random_vector(std::size_t len, std::mt19937_64 &gen, double zero_share = 0.0) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(len);
    for (double &e : v) e = (zero_share > 0.0 && (u(gen) + 1.0) / 2.0 < zero_share) ? 0.0 : u(gen);
    return v;
}

// The array holding logical vector v with increment inc (start rule); the
// positions between elements hold fill.
inline std::vector<double> place(const std::vector<double> &v, int inc, double fill) {
    const std::size_t step = static_cast<std::size_t>(inc < 0 ? -inc : inc);
    std::vector<double> a(v.empty() ? 1 : (v.size() - 1) * step + 1, fill);
    for (std::size_t p = 0; p < v.size(); ++p) a[inc > 0 ? p * step : (v.size() - 1 - p) * step] = v[p];
    return a;
}

// The logical vector of len elements held in array a with increment inc.
inline std::vector<double> extract(const std::vector<double> &a, std::size_t len, int inc) {
    const std::size_t step = static_cast<std::size_t>(inc < 0 ? -inc : inc);
    std::vector<double> v(len);
    for (std::size_t p = 0; p < len; ++p) v[p] = a[inc > 0 ? p * step : (len - 1 - p) * step];
    return v;
}

inline std::uint64_t bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Bitwise equality of two arrays (NaN payloads and signed zeros included).
inline ::testing::AssertionResult same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (bits(a[i]) != bits(b[i]))
            return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

// Bitwise equality except the sign of a NaN (payload compared): a NaN made
// from two NaNs takes the sign of either, by the operand order the compiler
// picks, which differs between optimisation levels.
inline ::testing::AssertionResult same_bits_but_nan_signs(const std::vector<double> &a,
                                                         const std::vector<double> &b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool nans = std::isnan(a[i]) && std::isnan(b[i]);
        if (nans ? (bits(a[i]) | kSign) != (bits(b[i]) | kSign) : bits(a[i]) != bits(b[i]))
            return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
    }
    return ::testing::AssertionSuccess();
}

// |got - want| within a bound from the magnitude of the terms of each sum.
inline ::testing::AssertionResult close_to(const std::vector<double> &got, const std::vector<long double> &want,
                                           const std::vector<long double> &magnitude, double terms) {
    const long double eps = std::numeric_limits<double>::epsilon();
    for (std::size_t i = 0; i < got.size(); ++i) {
        const long double tol = 4.0L * (terms + 2.0) * eps * magnitude[i] + 1e-300L;
        if (std::fabs(static_cast<long double>(got[i]) - want[i]) > tol)
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << got[i] << " vs " << static_cast<double>(want[i]);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace l2test
