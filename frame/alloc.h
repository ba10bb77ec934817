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

namespace testing {

// Makes the n-th allocation from now on the calling thread fail (n >= 1);
// 0 disarms. Only that one allocation fails.
void fail_allocation(long n) noexcept;
// Allocations made through the seam on the calling thread since it started.
long allocation_count() noexcept;

}  // namespace testing

}  // namespace zor
