// Expectations on what a distribution routine reported into a Recorder,
// shared by the test files of this folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/capture.h"

namespace zor::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The record holds exactly one report: code with text, under routine.
inline void expect_report(const Recorder &rec, const char *routine, Integer code, const std::string &text) {
    ASSERT_EQ(rec.calls().size(), 1u) << routine << ": " << text;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, code);
    EXPECT_EQ(rec.calls()[0].text, text);
}

// The record holds exactly one report, with code, under routine.
inline void expect_code(const Recorder &rec, const char *routine, Integer code) {
    ASSERT_EQ(rec.calls().size(), 1u) << routine << " code " << code;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, code);
}

inline void expect_success(const Recorder &rec, const char *routine) { expect_code(rec, routine, ZE_NOERROR); }

// One argument error: the call, the routine, the code and the full text.
struct ArgumentCase {
    const char *what;
    std::function<double(ZorError *)> call;
    const char *routine;
    Integer code;
    const char *text;
};

// Each call returns 0.0 and leaves exactly its report in the record.
inline void expect_argument_errors(const std::vector<ArgumentCase> &cases) {
    for (const ArgumentCase &c : cases) {
        Recorder rec;
        EXPECT_EQ(c.call(rec.fail()), 0.0) << c.what;
        expect_report(rec, c.routine, c.code, c.text);
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        EXPECT_EQ(std::string(rec.record().message), c.text) << c.what;
    }
}

}  // namespace zor::test
