// The quicksorts m01cac and m01csc: argument checks, sorted results against
// std::sort, the arrangement of equal keys against an independent model of
// the scheme, and memory safety with inconsistent comparison functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "frame/sorting_fixtures.h"
#include "support/capture.h"
#include "zorvane/m01.h"

#include "data/m01_quicksort_ties.inc"

using m01_test::compare_rec;
using m01_test::Outcome;
using m01_test::Rec;
using m01_test::run;

namespace {

const char kOrderText[] = "ZE_BAD_PARAM:\n  On entry parameter order had an illegal value.";

uint64_t bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

}  // namespace

TEST(M01cac, ArgumentChecksInOrder) {
    struct Case {
        uint32_t n;
        Integer order;
        Integer code;
        const char *text;
    } cases[] = {
        // n = 1 succeeds before order is looked at.
        {1, 7, ZE_NOERROR, "ZE_NOERROR:\n   No error"},
        {5, 2, ZE_BAD_PARAM, kOrderText},
        {0, -1, ZE_BAD_PARAM, kOrderText},
        {0, Zor_SortAscending, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {0xFFFFFFFFu, Zor_SortDescending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = -1."},
        {536870912u, Zor_SortAscending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = 536870912."},
    };
    for (const auto &c : cases) {
        double data[5] = {5, 4, 3, 2, 1};
        Outcome o = run([&](ZorError *f) { m01cac(data, c.n, c.order, f); });
        EXPECT_EQ(o.code, c.code) << c.text;
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.routine, "m01cac");
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(data[0], 5.0);  // untouched
    }
}

TEST(M01cac, ErrorWithoutRecordShowsBoxes) {
    zor::test::BoxCapture boxes;
    double x = 1.0;
    m01cac(&x, 0, Zor_SortAscending, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine m01cac: ZE_INT_ARG_LT:\n"
              "  On entry, n must not be less than 1: n = 0.");
    boxes.clear();
    m01cac(&x, 1, Zor_SortAscending, nullptr);  // success without a record: nothing
    EXPECT_TRUE(boxes.boxes().empty());
}

// Sizes around the insertion threshold and well beyond it, on inputs that
// stress the pivot choice; the result must equal std::sort's, reversed for
// descending order.
TEST(M01cac, SortsLikeStdSort) {
    std::mt19937 gen(7);
    auto make = [&](int kind, uint32_t n) {
        std::vector<double> v(n);
        for (uint32_t i = 0; i < n; ++i) {
            switch (kind) {
                case 0: v[i] = std::uniform_real_distribution<double>(-1e6, 1e6)(gen); break;
                case 1: v[i] = static_cast<double>(gen() % 7); break;        // many ties
                case 2: v[i] = i; break;                                      // sorted
                case 3: v[i] = static_cast<double>(n - i); break;             // reversed
                case 4: v[i] = std::min(i, n - i); break;                     // organ pipe
                default: v[i] = 3.5; break;                                   // all equal
            }
        }
        return v;
    };
    for (uint32_t n : {2u, 3u, 10u, 11u, 15u, 16u, 17u, 31u, 32u, 100u, 1000u, 100000u}) {
        for (int kind = 0; kind < 6; ++kind) {
            for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
                std::vector<double> v = make(kind, n), want = v;
                std::sort(want.begin(), want.end());
                if (order == Zor_SortDescending) std::reverse(want.begin(), want.end());
                Outcome o = run([&](ZorError *f) { m01cac(v.data(), n, order, f); });
                EXPECT_EQ(o.code, ZE_NOERROR);
                EXPECT_EQ(v, want) << "n " << n << " kind " << kind << " order " << order;
            }
        }
    }
}

// Infinities, NaNs and signed zeros: the vector stays a rearrangement of its
// input and nothing is read or written outside it.
TEST(M01cac, UnorderedValuesStayAPermutation) {
    std::mt19937 gen(11);
    const double pool[] = {NAN, -NAN, INFINITY, -INFINITY, 0.0, -0.0, 1.0, -2.0};
    for (uint32_t n : {16u, 200u, 5000u}) {
        std::vector<double> v(n);
        for (auto &x : v) x = pool[gen() % 8];
        std::vector<uint64_t> before(n), after(n);
        for (uint32_t i = 0; i < n; ++i) before[i] = bits(v[i]);
        m01cac(v.data(), n, Zor_SortAscending, nullptr);
        for (uint32_t i = 0; i < n; ++i) after[i] = bits(v[i]);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after);
    }
}

// Every NaN goes last in ascending order and first in descending order; the
// other values come out sorted around them.
TEST(M01cac, NaNsGoToTheEndAndTheRestIsSorted) {
    {
        double d[8] = {3, 1, 2, NAN, -0.0, 0.0, INFINITY, -INFINITY};
        m01cac(d, 8, Zor_SortAscending, nullptr);
        const double want[7] = {-INFINITY, 0.0, 0.0, 1, 2, 3, INFINITY};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(d[i], want[i]) << i;  // -0.0 == 0.0
        EXPECT_TRUE(std::isnan(d[7]));
    }
    std::mt19937 gen(17);
    const double pool[] = {NAN, -NAN, INFINITY, -INFINITY, 0.0, -0.0, 1.0, -2.0, 3.5, 1e300, -1e-300};
    for (uint32_t n : {2u, 3u, 16u, 17u, 200u, 5000u}) {
        for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
            std::vector<double> v(n);
            for (auto &x : v) x = pool[gen() % 11];
            v[gen() % n] = NAN;  // at least one
            std::vector<uint64_t> before(n), after(n);
            for (uint32_t i = 0; i < n; ++i) before[i] = bits(v[i]);
            const auto nans = static_cast<uint32_t>(std::count_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }));
            m01cac(v.data(), n, order, nullptr);
            for (uint32_t i = 0; i < n; ++i) after[i] = bits(v[i]);
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(before, after) << "a rearrangement of the input";
            const uint32_t first = order == Zor_SortAscending ? 0 : nans;
            for (uint32_t i = 0; i < n; ++i) {
                const bool in_nans = order == Zor_SortAscending ? i >= n - nans : i < nans;
                EXPECT_EQ(std::isnan(v[i]), in_nans) << "n " << n << " position " << i;
            }
            for (uint32_t i = first + 1; i < first + (n - nans); ++i) {
                if (order == Zor_SortAscending)
                    EXPECT_LE(v[i - 1], v[i]) << "n " << n << " position " << i;
                else
                    EXPECT_GE(v[i - 1], v[i]) << "n " << n << " position " << i;
            }
        }
    }
}

TEST(M01csc, ArgumentChecksInOrder) {
    struct Case {
        uint32_t n, size;
        Integer stride, order, code;
        const char *text;
    } cases[] = {
        {4, 8, 8, 3, ZE_BAD_PARAM, kOrderText},
        {0xFFFFFFFFu, 0, 0, Zor_SortAscending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = -1."},
        {4, 0, 8, Zor_SortAscending, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, size must not be less than 1: size = 0."},
        {2, 2147483648u, 8, Zor_SortAscending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, size must not be greater than 2147483647: size = 2147483648."},
        {4, 8, -4, Zor_SortAscending, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry |stride| =  4 while size =  8.\n"
         "  These parameters must satisfy |stride| >= size"},
        {1, 3000000000u, INT_MIN, Zor_SortAscending, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry |stride| = 2147483648 while size = 3000000000.\n"
         "  These parameters must satisfy |stride| >= size"},
        // |INT_MIN| = 2^31, formed without overflow.
        {2, 8, INT_MIN, Zor_SortAscending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, |stride| must not be greater than 2147483647: stride = -2147483648."},
        {3, 8, 1431655766, Zor_SortDescending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, |stride| must not be greater than 1431655765: stride = 1431655766."},
        // n = 0 and n = 1 succeed once every other check has passed.
        {0, 8, 8, Zor_SortAscending, ZE_NOERROR, "ZE_NOERROR:\n   No error"},
        {1, 8, INT_MIN, Zor_SortDescending, ZE_NOERROR, "ZE_NOERROR:\n   No error"},
        {1, 8, 4, Zor_SortAscending, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry |stride| =  4 while size =  8.\n"
         "  These parameters must satisfy |stride| >= size"},
    };
    for (const auto &c : cases) {
        Outcome o = run([&](ZorError *f) { m01csc(nullptr, c.n, c.size, c.stride, compare_rec, c.order, f); });
        EXPECT_EQ(o.code, c.code) << c.text;
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.routine, "m01csc");
    }
}

namespace {

// Records of `size` bytes laid out `stride` bytes apart in a buffer with
// guard bytes around them; the key and the tag sit at the start of each
// record, the rest is filler that must travel with them.
struct Layout {
    uint32_t n, size;
    Integer stride;
    std::vector<unsigned char> buf;
    static constexpr size_t kGuard = 64;

    Layout(uint32_t n_, uint32_t size_, Integer stride_) : n(n_), size(size_), stride(stride_) {
        const size_t span = n == 0 ? 0 : (n - 1) * static_cast<size_t>(std::abs(stride)) + size;
        buf.assign(span + 2 * kGuard, 0xA5);
    }
    unsigned char *data() {
        unsigned char *first = buf.data() + kGuard;
        if (stride < 0 && n > 0) first += (n - 1) * static_cast<size_t>(-static_cast<int64_t>(stride));
        return first;
    }
    unsigned char *at(uint32_t i) { return data() + static_cast<ptrdiff_t>(i) * stride; }
    void put(uint32_t i, Rec r) {
        std::memcpy(at(i), &r, sizeof r);
        for (uint32_t b = sizeof r; b < size; ++b) at(i)[b] = static_cast<unsigned char>(r.tag * 31 + b);
    }
    Rec get(uint32_t i) {
        Rec r;
        std::memcpy(&r, at(i), sizeof r);
        return r;
    }
    bool filler_ok(uint32_t i) {
        const Rec r = get(i);
        for (uint32_t b = sizeof r; b < size; ++b)
            if (at(i)[b] != static_cast<unsigned char>(r.tag * 31 + b)) return false;
        return true;
    }
    bool guards_ok() const {
        for (size_t k = 0; k < kGuard; ++k)
            if (buf[k] != 0xA5 || buf[buf.size() - 1 - k] != 0xA5) return false;
        return true;
    }
};

}  // namespace

// Keys sorted, tags a permutation, each record's filler moved with it, for
// padded, negative and large-element layouts in both orders.
TEST(M01csc, SortsStridedRecords) {
    struct Case {
        uint32_t n, size;
        Integer stride;
    } cases[] = {
        {2, 8, 8}, {10, 8, 8}, {11, 8, 12}, {200, 8, -8}, {1000, 24, -40},
        {500, 300, 300}, {37, 257, -260}, {5000, 8, 8},
    };
    std::mt19937 gen(3);
    for (const auto &c : cases) {
        for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
            Layout lay(c.n, c.size, c.stride);
            std::vector<int32_t> keys(c.n);
            for (uint32_t i = 0; i < c.n; ++i) {
                keys[i] = static_cast<int32_t>(gen() % (c.n / 2 + 1));
                lay.put(i, {keys[i], static_cast<int32_t>(i)});
            }
            Outcome o = run([&](ZorError *f) {
                m01csc(lay.data(), c.n, c.size, c.stride, compare_rec, order, f);
            });
            EXPECT_EQ(o.code, ZE_NOERROR);
            std::sort(keys.begin(), keys.end());
            if (order == Zor_SortDescending) std::reverse(keys.begin(), keys.end());
            std::vector<bool> seen(c.n, false);
            for (uint32_t i = 0; i < c.n; ++i) {
                const Rec r = lay.get(i);
                ASSERT_EQ(r.key, keys[i]) << "n " << c.n << " stride " << c.stride << " i " << i;
                ASSERT_TRUE(r.tag >= 0 && static_cast<uint32_t>(r.tag) < c.n && !seen[r.tag]);
                seen[r.tag] = true;
                ASSERT_TRUE(lay.filler_ok(i));
            }
            EXPECT_TRUE(lay.guards_ok());
        }
    }
}

// With a negative stride the logical vector runs backwards from data: after
// an ascending sort the smallest is at data, the largest at the lowest address.
TEST(M01csc, NegativeStrideSortsTheLogicalVector) {
    double v[5] = {0, 0, 0, 0, 0};
    const double in[5] = {3, 1, 4, 1, 5};  // logical order, element i at v + 4 - i
    for (int i = 0; i < 5; ++i) v[4 - i] = in[i];
    m01csc(&v[4], 5, 8, -8, m01_test::compare_double, Zor_SortAscending, nullptr);
    const double want[5] = {5, 4, 3, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], want[i]);
}

TEST(M01csc, LargeElementsAllocateAndReportFailure) {
    Layout lay(20, 400, 400);
    for (uint32_t i = 0; i < 20; ++i) lay.put(i, {static_cast<int32_t>(20 - i), static_cast<int32_t>(i)});
    const std::vector<unsigned char> before = lay.buf;
    {
        zor::test::AllocationFailure next(1);
        Outcome o = run([&](ZorError *f) { m01csc(lay.data(), 20, 400, 400, compare_rec, Zor_SortAscending, f); });
        EXPECT_EQ(o.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(o.text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    }
    EXPECT_EQ(lay.buf, before);
    // Elements of 256 bytes use the local work area: no allocation to fail.
    Layout small(20, 256, 256);
    for (uint32_t i = 0; i < 20; ++i) small.put(i, {static_cast<int32_t>(20 - i), static_cast<int32_t>(i)});
    zor::test::AllocationFailure next(1);
    Outcome o = run([&](ZorError *f) { m01csc(small.data(), 20, 256, 256, compare_rec, Zor_SortAscending, f); });
    EXPECT_EQ(o.code, ZE_NOERROR);
    EXPECT_EQ(small.get(0).key, 1);
}

namespace {

uint32_t g_noise = 1;
Integer compare_random(const void *, const void *) {
    g_noise ^= g_noise << 13;
    g_noise ^= g_noise >> 17;
    g_noise ^= g_noise << 5;
    return static_cast<Integer>(g_noise % 3) - 1;
}
Integer compare_always_before(const void *, const void *) { return -1; }
Integer compare_always_after(const void *, const void *) { return 1; }
Integer compare_extreme(const void *a, const void *b) {
    return m01_test::compare_rec(a, b) < 0 ? INT_MIN : m01_test::compare_rec(a, b) > 0 ? INT_MAX : 0;
}

}  // namespace

// A comparison function that is not an order may give any arrangement, but
// the records must stay a permutation of the input and nothing outside the
// vector may be touched (the sanitizer build checks the reads too).
TEST(M01csc, InconsistentComparisonStaysInsideTheVector) {
    const Zor_CompareFn fns[] = {compare_random, compare_always_before, compare_always_after};
    for (Zor_CompareFn fn : fns) {
        for (uint32_t n : {11u, 40u, 2000u}) {
            for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
                Layout lay(n, 8, order == Zor_SortAscending ? 8 : -12);
                for (uint32_t i = 0; i < n; ++i) lay.put(i, {static_cast<int32_t>(i % 13), static_cast<int32_t>(i)});
                m01csc(lay.data(), n, 8, lay.stride, fn, order, nullptr);
                std::vector<bool> seen(n, false);
                for (uint32_t i = 0; i < n; ++i) {
                    const Rec r = lay.get(i);
                    ASSERT_TRUE(r.tag >= 0 && static_cast<uint32_t>(r.tag) < n && !seen[r.tag]);
                    seen[r.tag] = true;
                }
                EXPECT_TRUE(lay.guards_ok());
            }
        }
    }
    // Results of INT_MIN and INT_MAX are just signs.
    Layout lay(300, 8, 8);
    for (uint32_t i = 0; i < 300; ++i) lay.put(i, {static_cast<int32_t>((i * 7919) % 300), static_cast<int32_t>(i)});
    m01csc(lay.data(), 300, 8, 8, compare_extreme, Zor_SortDescending, nullptr);
    for (uint32_t i = 0; i < 300; ++i) EXPECT_EQ(lay.get(i).key, static_cast<int32_t>(299 - i));
}

namespace {

template <size_t N>
std::vector<int> as_vector(const int (&a)[N]) {
    return std::vector<int>(a, a + N);
}

// Sorts records (key, tag) of the given keys with m01csc; returns the tags.
std::vector<int> element_tags(const std::vector<int> &keys, Integer order) {
    std::vector<Rec> recs(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) recs[i] = {keys[i], static_cast<int32_t>(i)};
    m01csc(recs.data(), static_cast<uint32_t>(recs.size()), sizeof(Rec), sizeof(Rec), compare_rec, order, nullptr);
    std::vector<int> tags;
    for (const Rec &r : recs) tags.push_back(r.tag);
    return tags;
}

// Sorts the keys as doubles with m01cac, a zero key becoming -0.0 for an odd
// position and +0.0 for an even one; checks every result against the input
// value the model puts there (which for the zeros is a check of their signs).
void expect_double_arrangement(const std::vector<int> &keys, const std::vector<int> &tags, Integer order) {
    std::vector<double> v(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) v[i] = keys[i] == 0 && i % 2 == 1 ? -0.0 : keys[i];
    const std::vector<double> in = v;
    m01cac(v.data(), static_cast<uint32_t>(v.size()), order, nullptr);
    ASSERT_EQ(tags.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(bits(v[i]), bits(in[tags[i]])) << "position " << i;
}

}  // namespace

// Equal keys end up where the scheme puts them: pivot rule, thresholds,
// partition and descending handling, against the independent model. These
// inputs draw no pseudo-random pivot, so the seeds do not matter.
TEST(M01Quicksort, TiesFollowTheScheme) {
    const std::vector<int> keys = as_vector(kElementKeys);
    EXPECT_EQ(element_tags(keys, Zor_SortAscending), as_vector(kElementTiesAsc));
    EXPECT_EQ(element_tags(keys, Zor_SortDescending), as_vector(kElementTiesDesc));
    const std::vector<int> dkeys = as_vector(kDoubleKeys);
    expect_double_arrangement(dkeys, as_vector(kDoubleTiesAsc), Zor_SortAscending);
    expect_double_arrangement(dkeys, as_vector(kDoubleTiesDesc), Zor_SortDescending);
}

// Unbalanced splits draw pseudo-random pivots from seeds that start at
// 123456789 with the library and carry on from call to call: the first two
// calls of a fresh process give the model's two arrangements. Each sort runs
// in a new process (the death-test machinery re-executes the program) so
// that earlier tests have not advanced the seeds.
TEST(M01QuicksortDeathTest, SeedsStartFixedAndCarryOver) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<int> keys = as_vector(kRandomElementKeys);
    EXPECT_EXIT(
        {
            const bool first = element_tags(keys, Zor_SortAscending) == as_vector(kRandomElementFirst);
            const bool second = element_tags(keys, Zor_SortAscending) == as_vector(kRandomElementSecond);
            std::exit(first && second ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<int> dkeys = as_vector(kRandomDoubleKeys);
    EXPECT_EXIT(
        {
            expect_double_arrangement(dkeys, as_vector(kRandomDoubleFirst), Zor_SortAscending);
            expect_double_arrangement(dkeys, as_vector(kRandomDoubleSecond), Zor_SortAscending);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
