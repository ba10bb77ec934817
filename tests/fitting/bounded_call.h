// A time budget for calls that loop for ever on a fault: the call runs on a
// thread of its own, and when it has not returned within the time given the
// whole program stops with a message, so that the fault shows as a failure
// in seconds instead of a hung suite.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

namespace fitting_test {

inline void within_seconds(int seconds, const char *what, const std::function<void()> &call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not return within %d seconds\n", what, seconds);
        std::fflush(stderr);
        std::_Exit(1);
    }
    done.get();
}

}  // namespace fitting_test
