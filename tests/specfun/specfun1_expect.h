// Helpers of the elementary, gamma, incomplete gamma and Carlson tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/capture.h"

namespace zor::test {

// The record holds exactly one report: code with message text, under routine.
inline void expect_report(const Recorder &rec, const char *routine, Integer code, const std::string &text) {
    ASSERT_EQ(rec.calls().size(), 1u) << routine;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, code);
    EXPECT_EQ(rec.calls()[0].text, text);
}

// The record holds exactly one report, success.
inline void expect_success(const Recorder &rec, const char *routine) {
    ASSERT_EQ(rec.calls().size(), 1u) << routine;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
    EXPECT_EQ(rec.calls()[0].text, "ZE_NOERROR:\n   No error");
}

// |got - want| within ulps units in the last place of want.
inline ::testing::AssertionResult within_ulps(double got, double want, double ulps) {
    // eps first: ulps * |want| alone would overflow for |want| near
    // DBL_MAX and let any finite (or infinite) result pass.
    const double tol = 2.220446049250313e-16 * ulps * std::fabs(want);
    if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << " want " << want << " (" << ulps << " ulps)";
}

}  // namespace zor::test
