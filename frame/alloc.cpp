#include "frame/alloc.h"

#include <cstdlib>

namespace zor {

namespace {
long g_fail_countdown = 0;
long g_count = 0;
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
