// The allocation seam and the workspace buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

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
