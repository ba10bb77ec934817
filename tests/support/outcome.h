// What one call reported into an error record, as the tests compare it.
#pragma once

#include <functional>
#include <string>

#include "support/capture.h"
#include "zorvane/types.h"

namespace zor::test {

// The last report the handler saw (its code, text and routine; code -1 and
// empty texts when nothing was reported) and how many reports there were.
struct Outcome {
    Integer code = -1;
    std::string text, routine;
    int calls = 0;
};

// The outcome of everything reported into rec's record so far.
inline Outcome last(const Recorder &rec) {
    if (rec.calls().empty()) return {};
    const auto &c = rec.calls().back();
    return {c.code, c.text, c.routine, static_cast<int>(rec.calls().size())};
}

// Makes call with a fresh record and returns what it reported.
inline Outcome run(const std::function<void(ZorError *)> &call) {
    Recorder rec;
    call(rec.fail());
    return last(rec);
}

}  // namespace zor::test
