// Test helpers: capture of message boxes and of error-record reports.
#pragma once

#include <string>
#include <vector>

#include "zorvane/types.h"

namespace zor::test {

struct Box {
    std::string text, title;
    unsigned flags;
};

// While alive, every message box of the library is recorded here instead of
// being written to standard error.
class BoxCapture {
public:
    BoxCapture();
    ~BoxCapture();
    BoxCapture(const BoxCapture &) = delete;
    BoxCapture &operator=(const BoxCapture &) = delete;
    const std::vector<Box> &boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    static void hook(void *self, const char *text, const char *title, unsigned flags);
    std::vector<Box> boxes_;
};

struct HandlerCall {
    std::string text;
    Integer code;
    std::string routine;
    Integer record_code;          // the record's code as the handler saw it
    std::string record_message;   // the record's message as the handler saw it
};

// An error record whose handler logs every call. print is FALSE unless set.
// Only one Recorder may be alive at a time (the handler is a plain function).
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    ZorError *fail() { return &record_; }
    ZorError &record() { return record_; }
    const std::vector<HandlerCall> &calls() const { return calls_; }

private:
    static void handler(const char *text, Integer code, const char *routine);
    ZorError record_;
    std::vector<HandlerCall> calls_;
};

// Makes the n-th allocation from now fail while alive.
class AllocationFailure {
public:
    explicit AllocationFailure(long n);
    ~AllocationFailure();
};

}  // namespace zor::test
