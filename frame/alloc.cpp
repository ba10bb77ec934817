#include "frame/alloc.h"

#include <cstdlib>

namespace zor {

namespace {
// The failure injection and the count serve tests, which arm and read them on
// the thread that then calls the routines; per thread, so that routines
// running at the same time on other threads never race on them.
thread_local long g_fail_countdown = 0;
thread_local long g_count = 0;
}  // namespace

void *raw_alloc(std::size_t bytes) noexcept {
    ++g_count;
    if (g_fail_countdown > 0 && --g_fail_countdown == 0) return nullptr;
    return std::malloc(bytes > 0 ? bytes : 1);
}

void raw_free(void *p) noexcept { std::free(p); }

namespace testing {

void fail_allocation(long n) noexcept { g_fail_countdown = n > 0 ? n : 0; }
long allocation_count() noexcept { return g_count; }

}  // namespace testing

}  // namespace zor
