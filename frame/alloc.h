// Every allocation of the library goes through this seam.
//
// Memory comes from malloc, so an array handed to the caller can be released
// with free(). A test can make the n-th allocation from now fail, which is the
// only reliable way to reach the ZE_ALLOC_FAIL paths on a machine that
// overcommits memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace zor {

// malloc through the seam: null on failure (or an injected failure). A
// request for zero bytes still returns a distinct pointer.
void *raw_alloc(std::size_t bytes) noexcept;
void raw_free(void *p) noexcept;

// a * b, or false when the product does not fit a size_t.
inline bool size_product(std::size_t a, std::size_t b, std::size_t *out) noexcept {
    return !__builtin_mul_overflow(a, b, out);
}

// An uninitialised array of n trivially copyable elements, or null on
// failure (an overflowing byte count included). Free it with raw_free().
template <class T>
T *alloc_array(std::size_t n) noexcept {
    static_assert(std::is_trivially_copyable_v<T>, "library arrays hold plain data");
    std::size_t bytes;
    if (!size_product(n, sizeof(T), &bytes)) return nullptr;
    return static_cast<T *>(raw_alloc(bytes));
}

// Workspace owned for the duration of a call: released on every return path.
// An empty buffer (n = 0) allocates nothing and is ok().
template <class T>
class Buffer {
public:
    Buffer() noexcept = default;
    explicit Buffer(std::size_t n) noexcept : size_(n) {
        if (n > 0) {
            data_ = alloc_array<T>(n);
            if (data_ == nullptr) size_ = 0, failed_ = true;
        }
    }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    Buffer(Buffer &&o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), failed_(o.failed_) {}
    Buffer &operator=(Buffer &&o) noexcept {
        if (this != &o) {
            raw_free(data_);
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
            failed_ = o.failed_;
        }
        return *this;
    }
    ~Buffer() { raw_free(data_); }

    bool ok() const noexcept { return !failed_; }
    T *data() noexcept { return data_; }
    const T *data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    T &operator[](std::size_t i) noexcept { return data_[i]; }
    const T &operator[](std::size_t i) const noexcept { return data_[i]; }

    // Hands the array to the caller (who frees it with free()).
    T *release() noexcept {
        size_ = 0;
        return std::exchange(data_, nullptr);
    }

private:
    T *data_ = nullptr;
    std::size_t size_ = 0;
    bool failed_ = false;
};

// ---- scratch space ----
//
// Internal workspace of a call (packing space, work arrays) comes from a
// per-thread block kept between calls, so that a routine called again and
// again does not give its workspace back to the heap and take it again each
// time (the heap trims and regrows, and the cost of a call came to depend on
// what ran before it). Requests are served from the block as a stack: a
// routine that holds scratch space and calls another that takes some too
// gets the space above its own. The block grows, when a request finds no room,
// at the next request made with nothing held; a request that does not fit
// while space is held gets an allocation of its own for the time it is held.
// A block never grows past kScratchKeep bytes: larger requests get an
// allocation of their own, and the thread never keeps more than that much.
// The block is released when the thread ends.
//
// Every request still counts as one allocation of the seam and can be made
// to fail (see testing::fail_allocation), exactly as a Buffer of that size.
// The block is not cleared between requests: a piece holds whatever an
// earlier call left in it, so a routine writes its scratch space before it
// reads it, and no result depends on what was there (the tests fill the
// space with patterns through testing::scratch_fill to check that).
// Scratch space is never handed to the caller.

// The most the block of one thread holds between calls: 32 MiB, the largest
// size the heap itself still serves from its pool before it maps pages of
// their own. A request above it does work in proportion to at least 4 M
// doubles, against which mapping fresh pages costs little.
inline constexpr std::size_t kScratchKeep = std::size_t{32} << 20;

// A piece of the calling thread's scratch space: null on failure (an
// overflowing byte count or an injected failure included), 64-byte aligned
// otherwise. Hand it back with scratch_release, last taken first.
void *scratch_take(std::size_t bytes) noexcept;
void scratch_release(void *p, std::size_t bytes) noexcept;

// Workspace for the duration of a call from the thread's scratch space:
// released on every return path. An empty one (n = 0) takes nothing and is
// ok(). It cannot be handed to the caller (no release()).
template <class T>
class Scratch {
public:
    Scratch() noexcept = default;
    explicit Scratch(std::size_t n) noexcept { take(n); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    ~Scratch() {
        if (data_ != nullptr) scratch_release(data_, bytes_);
    }

    // Takes n elements into an empty one (made with no size), for routines
    // that learn the size after their checks.
    void take(std::size_t n) noexcept {
        static_assert(std::is_trivially_copyable_v<T>, "library arrays hold plain data");
        if (n == 0 || data_ != nullptr) return;
        size_ = n;
        if (!size_product(n, sizeof(T), &bytes_)) {
            bytes_ = 0, size_ = 0, failed_ = true;
            return;
        }
        data_ = static_cast<T *>(scratch_take(bytes_));
        if (data_ == nullptr) bytes_ = 0, size_ = 0, failed_ = true;
    }

    bool ok() const noexcept { return !failed_; }
    T *data() noexcept { return data_; }
    const T *data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    T &operator[](std::size_t i) noexcept { return data_[i]; }
    const T &operator[](std::size_t i) const noexcept { return data_[i]; }

private:
    T *data_ = nullptr;
    std::size_t size_ = 0, bytes_ = 0;
    bool failed_ = false;
};

namespace testing {

// Makes the n-th allocation from now on the calling thread fail (n >= 1);
// 0 disarms. Only that one allocation fails.
void fail_allocation(long n) noexcept;
// Allocations made through the seam on the calling thread since it started.
long allocation_count() noexcept;

// The calling thread's scratch block: its size in bytes (0 when none is
// kept) and the bytes held by live requests.
std::size_t scratch_block_bytes() noexcept;
std::size_t scratch_held_bytes() noexcept;
// Fills every piece of scratch space handed out on the calling thread from
// now with the byte v (v < 0: leaves it as it is), so that a test can show
// that no result depends on what a piece held before.
void scratch_fill(int v) noexcept;

}  // namespace testing

}  // namespace zor
