// Tables for the order of argument checks of routines that report through
// the error record. The first failing check decides the code and text a
// caller sees, so for each pair of neighbouring checks both arguments are
// made invalid at once and the report must be the one the earlier check
// gives alone; the two checks alone must give different reports, so that a
// pair proves the order (numbers in the texts are not compared, see
// without_numbers). A few routines test some arguments independently and
// report every failing test: for those both reports come, in check order (the
// record keeps the last). The arrays passed are null, so any access crashes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/capture.h"

namespace zor::test {

// Which of a call's checked arguments get an invalid value: argument i of a
// routine's check list is invalid when bit i of mask is set.
struct BadArgs {
    unsigned mask;
    bool operator[](int i) const { return (mask >> i) & 1u; }
};

struct RecordChecks {
    const char *name;   // the routine, as the reports name it
    int checks;         // how many checks the call below can fail, in order
    std::function<void(BadArgs, ZorError *)> call;
    bool every = false;  // every failing check reports, not only the first
};

// A report with its numbers blanked out: a text may show the values of other
// arguments (m and n both, say), which differ between a call with one bad
// argument and a call with two; the code's name and the arguments it names
// must not.
inline std::string without_numbers(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const bool starts = (c >= '0' && c <= '9') ||
                            (c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9');
        if (starts) {
            ++i;
            while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.' ||
                                       ((text[i] == 'e' || text[i] == 'E') && i + 1 < text.size() &&
                                        (text[i + 1] == '-' || text[i + 1] == '+' ||
                                         (text[i + 1] >= '0' && text[i + 1] <= '9'))) ||
                                       ((text[i] == '-' || text[i] == '+') &&
                                        (text[i - 1] == 'e' || text[i - 1] == 'E'))))
                ++i;
            out += '#';
        } else if (c == ' ') {
            if (out.empty() || out.back() != ' ') out += ' ';
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

inline void expect_record_check_order(const std::vector<RecordChecks> &family) {
    for (const RecordChecks &c : family) {
        std::vector<std::string> alone(c.checks);
        for (int i = 0; i < c.checks; ++i) {
            Recorder rec;
            c.call(BadArgs{1u << i}, rec.fail());
            ASSERT_EQ(rec.calls().size(), 1u) << c.name << " check " << i;
            EXPECT_NE(rec.record().code, 0) << c.name << " check " << i;
            EXPECT_EQ(rec.calls()[0].routine, c.name);
            alone[i] = without_numbers(rec.calls()[0].text);
        }
        for (int i = 0; i + 1 < c.checks; ++i) {
            EXPECT_NE(alone[i], alone[i + 1]) << c.name << ": checks " << i << " and " << i + 1
                                              << " give one report, so the pair proves nothing";
            Recorder rec;
            c.call(BadArgs{(1u << i) | (1u << (i + 1))}, rec.fail());
            const std::string pair = std::string(c.name) + ": checks " + std::to_string(i) + " and " +
                                     std::to_string(i + 1);
            ASSERT_EQ(rec.calls().size(), c.every ? 2u : 1u) << pair;
            EXPECT_EQ(without_numbers(rec.calls()[0].text), alone[i]) << pair;
            if (c.every) {
                EXPECT_EQ(without_numbers(rec.calls()[1].text), alone[i + 1]) << pair;
            }
        }
    }
}

}  // namespace zor::test
