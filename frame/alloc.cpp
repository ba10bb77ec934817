#include "frame/alloc.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZOR_SCRATCH_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZOR_SCRATCH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ZOR_SCRATCH_POISON(p, n) ((void)(p), (void)(n))
#define ZOR_SCRATCH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace zor {

namespace {
// The failure injection and the count serve tests, which arm and read them on
// the thread that then calls the routines; per thread, so that routines
// running at the same time on other threads never race on them.
thread_local long g_fail_countdown = 0;
thread_local long g_count = 0;

// One request through the seam: counted, and false when it is the one made
// to fail.
bool seam_grants() noexcept {
    ++g_count;
    return !(g_fail_countdown > 0 && --g_fail_countdown == 0);
}

constexpr std::size_t kScratchAlign = 64;
#if defined(__SANITIZE_ADDRESS__)
// Poisoned bytes after every piece, so that running past the end of one is
// caught even when another piece follows it in the block.
constexpr std::size_t kScratchGap = 64;
#else
constexpr std::size_t kScratchGap = 0;
#endif

// The bytes a piece of n bytes occupies in the block, or 0 when it cannot be
// kept there at all.
std::size_t scratch_span(std::size_t n) noexcept {
    if (n > kScratchKeep) return 0;
    return (n + kScratchAlign - 1) / kScratchAlign * kScratchAlign + kScratchGap;
}

// The calling thread's scratch block, used as a stack from its start. It has
// no destructor: a thread_local with one is registered for the thread's exit
// on first use, and that registration allocates and ends the process when the
// heap has no room. The block is freed at thread exit through a key instead
// (below), registered only when the thread first takes a block, and a thread
// whose registration fails keeps no block.
struct ScratchBlock {
    unsigned char *base = nullptr;
    std::size_t cap = 0;     // bytes in the block
    std::size_t top = 0;     // end of the highest piece held in it
    std::size_t live = 0;    // requests held, in the block or beside it
    std::size_t held = 0;    // bytes those requests asked for
    std::size_t depth = 0;   // block bytes they need together
    std::size_t wanted = 0;  // the most depth seen, the size the block should have
    int fill = -1;
    bool registered = false;  // the key holds this block for the thread's exit

    void drop() noexcept {
        if (base != nullptr) ZOR_SCRATCH_UNPOISON(base, cap);
        std::free(base);
        base = nullptr, cap = 0;
    }
    // Called with nothing held: a block of at least `want` bytes (a power of
    // two, at most kScratchKeep), or none when the heap has no room or the
    // block could not be registered for the thread's exit.
    void resize(std::size_t want) noexcept {
        std::size_t c = 4096;
        while (c < want) c *= 2;
        if (c > kScratchKeep) c = kScratchKeep;
        drop();
        if (!register_exit()) return;
        base = static_cast<unsigned char *>(std::aligned_alloc(kScratchAlign, c));
        if (base == nullptr) return;
        cap = c;
        ZOR_SCRATCH_POISON(base, cap);
    }
    bool owns(const void *p) const noexcept {
        const auto *b = static_cast<const unsigned char *>(p);
        return base != nullptr && b >= base && b < base + cap;
    }
    bool register_exit() noexcept;
};

thread_local ScratchBlock g_scratch;

// Thread exit: frees the block. The key's value is cleared before this
// runs, so a later use in the same thread's exit registers again.
void free_at_exit(void *p) noexcept {
    auto *s = static_cast<ScratchBlock *>(p);
    s->drop();
    s->registered = false;
}

// The key is created once for the process (creating it does not allocate);
// the value is set once a thread, which can fail without ending anything.
bool ScratchBlock::register_exit() noexcept {
    if (registered) return true;
    static pthread_key_t key;
    static const bool key_made = pthread_key_create(&key, free_at_exit) == 0;
    if (!key_made || pthread_setspecific(key, this) != 0) return false;
    registered = true;
    return true;
}
}  // namespace

void *raw_alloc(std::size_t bytes) noexcept {
    if (!seam_grants()) return nullptr;
    return std::malloc(bytes > 0 ? bytes : 1);
}

void raw_free(void *p) noexcept { std::free(p); }

void *scratch_take(std::size_t bytes) noexcept {
    if (!seam_grants()) return nullptr;
    ScratchBlock &s = g_scratch;
    const std::size_t span = scratch_span(bytes > 0 ? bytes : 1);
    unsigned char *p = nullptr;
    if (span > 0) {
        s.depth += span;
        if (s.depth > s.wanted) s.wanted = s.depth;
        const std::size_t goal = s.wanted < kScratchKeep ? s.wanted : kScratchKeep;
        if (s.live == 0 && s.cap < goal) s.resize(goal);
        if (s.base != nullptr && s.cap - s.top >= span) {
            p = s.base + s.top;
            s.top += span;
        }
    }
    if (p == nullptr) {
        // No room in the block while space is held (or too large to keep):
        // a piece of its own for as long as it is held.
        const std::size_t n = (bytes + kScratchAlign - 1) / kScratchAlign * kScratchAlign;
        p = static_cast<unsigned char *>(std::aligned_alloc(kScratchAlign, n > 0 ? n : kScratchAlign));
        if (p == nullptr) {
            s.depth -= span;
            return nullptr;
        }
    } else {
        ZOR_SCRATCH_UNPOISON(p, bytes);
    }
    ++s.live;
    s.held += bytes;
    if (s.fill >= 0) std::memset(p, s.fill, bytes);
    return p;
}

void scratch_release(void *p, std::size_t bytes) noexcept {
    if (p == nullptr) return;
    ScratchBlock &s = g_scratch;
    const std::size_t span = scratch_span(bytes > 0 ? bytes : 1);
    if (s.owns(p)) {
        auto *b = static_cast<unsigned char *>(p);
        ZOR_SCRATCH_POISON(b, span);
        // The highest piece frees its room at once; a piece released out of
        // order frees it when everything above it has gone.
        if (b + span == s.base + s.top) s.top = static_cast<std::size_t>(b - s.base);
    } else {
        std::free(p);
    }
    s.depth -= span;
    s.held -= bytes;
    if (--s.live == 0) s.top = 0, s.depth = 0;
}

namespace testing {

void fail_allocation(long n) noexcept { g_fail_countdown = n > 0 ? n : 0; }
long allocation_count() noexcept { return g_count; }

std::size_t scratch_block_bytes() noexcept { return g_scratch.cap; }
std::size_t scratch_held_bytes() noexcept { return g_scratch.held; }
void scratch_fill(int v) noexcept { g_scratch.fill = v < 0 ? -1 : (v & 0xff); }

}  // namespace testing

}  // namespace zor
