// The allocation seam, the workspace buffer and the per-thread scratch space.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "frame/alloc.h"
#include "support/capture.h"

TEST(Allocation, NthAllocationFromNowFailsOnlyOnce) {
    zor::test::AllocationFailure arm(3);
    void *a = zor::raw_alloc(8);
    void *b = zor::raw_alloc(8);
    void *c = zor::raw_alloc(8);
    void *d = zor::raw_alloc(8);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);
    zor::raw_free(a), zor::raw_free(b), zor::raw_free(d);
}

TEST(Allocation, CountsEveryAllocation) {
    const long before = zor::testing::allocation_count();
    zor::Buffer<double> x(10), y(0);
    EXPECT_EQ(zor::testing::allocation_count(), before + 1);  // an empty buffer allocates nothing
    EXPECT_TRUE(x.ok());
    EXPECT_TRUE(y.ok());
    EXPECT_EQ(y.data(), nullptr);
}

TEST(Allocation, BufferReportsInjectedFailure) {
    zor::test::AllocationFailure arm(1);
    zor::Buffer<double> x(100);
    EXPECT_FALSE(x.ok());
    EXPECT_EQ(x.data(), nullptr);
    EXPECT_EQ(x.size(), 0u);
}

TEST(Allocation, OverflowingByteCountFailsWithoutAllocating) {
    std::size_t out = 0;
    EXPECT_FALSE(zor::size_product(SIZE_MAX / 2, 3, &out));
    EXPECT_TRUE(zor::size_product(1u << 20, 1u << 20, &out));
    EXPECT_EQ(out, std::size_t{1} << 40);
    EXPECT_EQ(zor::alloc_array<double>(SIZE_MAX / 4), nullptr);
    zor::Buffer<double> huge(SIZE_MAX / 4);
    EXPECT_FALSE(huge.ok());
}

TEST(Allocation, ReleasedArrayBelongsToCallerAndFreesWithFree) {
    zor::Buffer<int32_t> x(4);
    ASSERT_TRUE(x.ok());
    for (int i = 0; i < 4; ++i) x[i] = i;
    int32_t *p = x.release();
    EXPECT_EQ(x.data(), nullptr);
    EXPECT_EQ(p[3], 3);
    std::free(p);  // the caller's to free
}

TEST(Allocation, ZeroByteRequestIsDistinct) {
    void *p = zor::raw_alloc(0);
    EXPECT_NE(p, nullptr);
    zor::raw_free(p);
}

// ---- the per-thread scratch space ----

namespace {

// Leaves the scratch fill as it found it (off).
struct ScratchFill {
    explicit ScratchFill(int v) { zor::testing::scratch_fill(v); }
    ~ScratchFill() { zor::testing::scratch_fill(-1); }
};

bool overlap(const void *a, std::size_t na, const void *b, std::size_t nb) {
    const auto *pa = static_cast<const unsigned char *>(a), *pb = static_cast<const unsigned char *>(b);
    return pa < pb + nb && pb < pa + na;
}

}  // namespace

TEST(Scratch, ReusedBetweenCallsAndCountedAsAllocations) {
    const void *first = nullptr;
    {
        zor::Scratch<double> w(1000);
        ASSERT_TRUE(w.ok());
        first = w.data();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 64, 0u);
        EXPECT_EQ(zor::testing::scratch_held_bytes(), 8000u);
    }
    EXPECT_EQ(zor::testing::scratch_held_bytes(), 0u);
    const std::size_t block = zor::testing::scratch_block_bytes();
    EXPECT_GE(block, 8000u);
    const long before = zor::testing::allocation_count();
    for (int call = 0; call < 3; ++call) {
        zor::Scratch<double> w(1000), none(0);
        EXPECT_EQ(w.data(), first);  // the same block, not a new allocation
        EXPECT_TRUE(none.ok());
        EXPECT_EQ(none.data(), nullptr);
    }
    EXPECT_EQ(zor::testing::allocation_count(), before + 3);  // one per non-empty request
    EXPECT_EQ(zor::testing::scratch_block_bytes(), block);
}

TEST(Scratch, NestedRequestsKeepTheOuterPiece) {
    zor::Scratch<double> outer(300);
    ASSERT_TRUE(outer.ok());
    for (std::size_t i = 0; i < outer.size(); ++i) outer[i] = static_cast<double>(i);
    {
        // More than the block holds: the inner request still gets room of its
        // own, and never the outer piece.
        const std::size_t big = zor::testing::scratch_block_bytes() / sizeof(double) + 5000;
        zor::Scratch<double> inner(big), small(7);
        ASSERT_TRUE(inner.ok() && small.ok());
        EXPECT_FALSE(overlap(outer.data(), 300 * 8, inner.data(), big * 8));
        EXPECT_FALSE(overlap(outer.data(), 300 * 8, small.data(), 7 * 8));
        EXPECT_FALSE(overlap(inner.data(), big * 8, small.data(), 7 * 8));
        for (std::size_t i = 0; i < big; ++i) inner[i] = -1.0;
        for (std::size_t i = 0; i < 7; ++i) small[i] = -2.0;
    }
    for (std::size_t i = 0; i < outer.size(); ++i) ASSERT_EQ(outer[i], static_cast<double>(i));
}

TEST(Scratch, GrowsToTheDeepestNestAndStaysWithinTheBound) {
    const std::size_t was = zor::testing::scratch_block_bytes();
    const std::size_t n = was / sizeof(double) + 1000;  // does not fit now
    {
        zor::Scratch<double> a(n);
        zor::Scratch<double> b(n);  // beside the block while a is held
        ASSERT_TRUE(a.ok() && b.ok());
    }
    // Both fit from the next outermost request on, and keep their places.
    const void *pa, *pb;
    {
        zor::Scratch<double> a(n);
        zor::Scratch<double> b(n);
        EXPECT_GE(zor::testing::scratch_block_bytes(), 2 * n * sizeof(double));
        pa = a.data(), pb = b.data();
    }
    {
        zor::Scratch<double> a(n);
        zor::Scratch<double> b(n);
        EXPECT_EQ(a.data(), pa);
        EXPECT_EQ(b.data(), pb);
    }
    // A request past the bound is served, but the block never exceeds it
    // (nothing is written, so no page of it is touched).
    {
        zor::Scratch<unsigned char> huge(zor::kScratchKeep + 1);
        EXPECT_TRUE(huge.ok());
    }
    {
        zor::Scratch<unsigned char> near(zor::kScratchKeep - 4096);
        zor::Scratch<unsigned char> more(zor::kScratchKeep - 4096);
        EXPECT_TRUE(near.ok() && more.ok());
    }
    { zor::Scratch<unsigned char> again(16); }
    EXPECT_LE(zor::testing::scratch_block_bytes(), zor::kScratchKeep);
}

TEST(Scratch, ReleaseOutOfOrderNeverHandsOutAHeldPiece) {
    auto *a = new zor::Scratch<double>(100);
    zor::Scratch<double> b(100);
    delete a;  // released below b
    zor::Scratch<double> c(300);
    ASSERT_TRUE(b.ok() && c.ok());
    EXPECT_FALSE(overlap(b.data(), 800, c.data(), 2400));
}

TEST(Scratch, InjectedFailureReachesEachRequest) {
    for (long nth = 1; nth <= 3; ++nth) {
        zor::test::AllocationFailure arm(nth);
        zor::Scratch<double> a(10), b(20), c(30);
        EXPECT_EQ(a.ok(), nth != 1);
        EXPECT_EQ(b.ok(), nth != 2);
        EXPECT_EQ(c.ok(), nth != 3);
        EXPECT_EQ(nth == 1, a.data() == nullptr);
        EXPECT_EQ(nth == 3, c.data() == nullptr);
    }
    zor::Scratch<double> overflow(SIZE_MAX / 4);
    EXPECT_FALSE(overflow.ok());
    EXPECT_EQ(zor::testing::scratch_held_bytes(), 0u);
}

TEST(Scratch, FillMarksEveryPieceHandedOut) {
    ScratchFill fill(0xab);
    zor::Scratch<unsigned char> w(100);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(w[i], 0xab);
}

TEST(Scratch, EachThreadHasItsOwnBlockReleasedWhenItEnds) {
    // Blocks of threads that end are freed (the leak checker of the sanitizer
    // build would report them otherwise); the count and the injected failure
    // are the thread's own.
    zor::Scratch<double> mine(64);
    for (std::size_t i = 0; i < 64; ++i) mine[i] = 1.0;
    zor::test::AllocationFailure arm(1);  // this thread's next request only
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&good, t] {
            const long before = zor::testing::allocation_count();
            zor::Scratch<double> w(5000 + 1000 * t);
            if (!w.ok()) return;
            for (std::size_t i = 0; i < w.size(); ++i) w[i] = t;
            {
                zor::Scratch<double> inner(100);
                if (!inner.ok()) return;
            }
            for (std::size_t i = 0; i < w.size(); ++i)
                if (w[i] != t) return;
            if (zor::testing::allocation_count() == before + 2 && zor::testing::scratch_block_bytes() > 0)
                ++good;
        });
    for (auto &th : threads) th.join();
    EXPECT_EQ(good.load(), 4);
    for (std::size_t i = 0; i < 64; ++i) ASSERT_EQ(mine[i], 1.0);
    zor::Scratch<double> fails(1);  // the armed failure was left for this thread
    EXPECT_FALSE(fails.ok());
}

TEST(Scratch, AThreadWhoseFirstRequestFailsGoesOnAndFreesItsBlockAtExit) {
    // The block is registered for release at thread exit only when the
    // thread first keeps one, never on a failed request, and nothing on that
    // way may end the process; the block is still freed when the thread ends
    // (the leak checker of the sanitizer build).
    std::atomic<int> good{0};
    std::thread([&good] {
        zor::test::AllocationFailure arm(1);
        {
            zor::Scratch<double> first(100);
            if (first.ok() || zor::testing::scratch_block_bytes() != 0) return;
        }
        zor::Scratch<double> second(3000);
        if (!second.ok() || zor::testing::scratch_block_bytes() == 0) return;
        for (std::size_t i = 0; i < second.size(); ++i) second[i] = 1.0;
        ++good;
    }).join();
    EXPECT_EQ(good.load(), 1);
}
