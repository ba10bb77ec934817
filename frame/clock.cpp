// The clock, read for the non-repeatable seeding of the generators.
#include <ctime>

#include "frame/platform.h"
#include "zorvane/p01.h"
#include "zorvane/x05.h"

extern "C" ZOR_API Integer x05aac(void) {
    // The time function writes a time_t (64 bits here); read it whole and
    // only then narrow it to an Integer.
    const std::time_t now = zor::platform::read_clock();
    if (now == static_cast<std::time_t>(-1)) {
        p01acc(nullptr, ZE_SYSTEM_TIME, "x05aac", nullptr);
        return -1;
    }
    return static_cast<Integer>(now);
}
