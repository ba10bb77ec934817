// Ranking (m01dsc), inversion (m01zac), reordering (m01esc) and the stable
// sort built from them (m01ctc), against std::stable_sort and direct
// gathers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "frame/sorting_fixtures.h"
#include "frame/report.h"
#include "support/capture.h"
#include "zorvane/m01.h"

using m01_test::compare_int;
using m01_test::compare_rec;
using m01_test::Outcome;
using m01_test::Rec;
using m01_test::run;

namespace {

// Outcomes are compared character for character, so the layout counts: this text indents its
// second line by three spaces, the error texts by two.
const char kSuccess[] = "ZE_NOERROR:\n   No error";
// Inversion and reordering fail with the same code, ZE_BAD_RANK, so only this text and the next
// tell which of the two vectors was rejected.
const char kBadRankText[] = "ZE_BAD_RANK:\n  Invalid rank vector.";
const char kBadIndicesText[] = "ZE_BAD_RANK:\n  Invalid indices vector.";

// The stable ranks of keys: ascending, or descending with equal keys still in
// input order.
std::vector<uint32_t> stable_ranks(const std::vector<int32_t> &keys, Integer order) {
    // pos lists input positions in sorted order and rank is its inverse. Keys {3, 1, 2} ascending
    // give pos {1, 2, 0} and rank {2, 0, 1}.
    std::vector<uint32_t> pos(keys.size()), rank(keys.size());
    std::iota(pos.begin(), pos.end(), 0u);
    std::stable_sort(pos.begin(), pos.end(), [&](uint32_t a, uint32_t b) {
        // Descending swaps the comparison instead of reversing an ascending result; a reversal
        // would also reverse equal keys, which must stay in input order.
        return order == Zor_SortAscending ? keys[a] < keys[b] : keys[a] > keys[b];
    });
    for (uint32_t r = 0; r < pos.size(); ++r) rank[pos[r]] = r;
    return rank;
}

// Integers laid out stride bytes apart (stride a multiple of 4, either sign).
struct Ints {
    // Owns the memory that first points into, so a copied Ints would still point into the store of
    // the one it was copied from.
    std::vector<int32_t> store;
    // Element 0, which for a negative stride is the last integer of store; later elements then lie
    // at lower addresses.
    int32_t *first;
    Integer stride;
    Ints(const std::vector<int32_t> &v, Integer stride_) : stride(stride_) {
        const size_t step = static_cast<size_t>(std::abs(stride)) / 4;
        // Sized to end exactly at the last element: three values at stride 12 take 2 * 3 + 1 = 7
        // integers. An empty input still gets one, so first always points at something. The -999
        // filler marks the gaps.
        store.assign(v.empty() ? 1 : (v.size() - 1) * step + 1, -999);
        first = stride > 0 ? store.data() : store.data() + store.size() - 1;
        // The cast keeps the product signed. With an unsigned index a stride of -4 would wrap to a
        // huge number before the division, instead of giving -1 for the second element.
        for (size_t i = 0; i < v.size(); ++i) first[static_cast<ptrdiff_t>(i) * stride / 4] = v[i];
    }
};

}  // namespace

// Several rows hold more than one fault, and the expected code names the check that must come
// first: order, then n, then stride. The stride limit depends on n: INT_MIN is refused for two
// elements but accepted for one. A count above INT_MAX appears in the message as a negative
// number, so 0xFFFFFFFE reads -2.
TEST(M01dsc, ArgumentChecksInOrder) {
    struct Case {
        uint32_t n;
        Integer stride, order, code;
        const char *text;
    } cases[] = {
        {3, 0, 2, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter order had an illegal value."},
        {0xFFFFFFFEu, 0, Zor_SortAscending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = -2."},
        {3, 0, Zor_SortAscending, ZE_INT_ARG_EQ,
         "ZE_INT_ARG_EQ:\n  On entry, stride must not be equal to 0: stride = 0."},
        {2, INT_MIN, Zor_SortDescending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, |stride| must not be greater than p (p = 2147483647): stride = -2147483648."},
        {1, INT_MIN, Zor_SortDescending, ZE_NOERROR, kSuccess},
        {0, 4, Zor_SortAscending, ZE_NOERROR, kSuccess},
    };
    for (const auto &c : cases) {
        int32_t data[3] = {7, 8, 9};
        // 55 is no possible rank here, so an entry still holding it was not written. Only the
        // successful call with n = 1 may change rank[0], to 0; the call with n = 0 writes nothing.
        uint32_t rank[3] = {55, 55, 55};
        Outcome o = run([&](ZorError *f) { m01dsc(data, c.n, c.stride, compare_int, c.order, rank, f); });
        EXPECT_EQ(o.code, c.code) << c.text;
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.routine, "m01dsc");
        EXPECT_EQ(rank[1], 55u);
        EXPECT_EQ(rank[0], c.n == 1 ? 0u : 55u);
    }
}

// rank[i] is the place element i takes in the sorted sequence, not the element found at place i.
// For {3, 1, 2} ascending, 3 goes to place 2, 1 to place 0 and 2 to place 1.
TEST(M01dsc, HandWorkedRanks) {
    const int32_t v[3] = {3, 1, 2};
    uint32_t r[3];
    m01dsc(v, 3, 4, compare_int, Zor_SortAscending, r, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(r, r + 3), (std::vector<uint32_t>{2, 0, 1}));
    m01dsc(v, 3, 4, compare_int, Zor_SortDescending, r, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(r, r + 3), (std::vector<uint32_t>{0, 2, 1}));
    // Equal keys rank 0, 1 in both orders, so descending ranks are not simply the ascending ones
    // counted from the other end.
    const int32_t tie[2] = {4, 4};
    for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
        m01dsc(tie, 2, 4, compare_int, order, r, nullptr);
        EXPECT_EQ(r[0], 0u);
        EXPECT_EQ(r[1], 1u);
    }
}

// Stable ranks in both orders for many sizes (odd and even run counts) and
// strides of either sign.
TEST(M01dsc, StableRanksLikeStableSort) {
    std::mt19937 gen(5);
    for (uint32_t n : {2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 100u, 1023u, 1024u, 1025u, 100001u}) {
        std::vector<int32_t> keys(n);
        // The small key range forces ties: n = 100 draws from 35 values, so at least 65 keys
        // repeat an earlier one. Without ties an unstable ranking would pass too.
        for (auto &k : keys) k = static_cast<int32_t>(gen() % (n / 3 + 2));
        for (Integer stride : {4, -4, 12}) {
            for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
                Ints ints(keys, stride);
                std::vector<uint32_t> rank(n);
                Outcome o = run([&](ZorError *f) { m01dsc(ints.first, n, stride, compare_int, order, rank.data(), f); });
                EXPECT_EQ(o.code, ZE_NOERROR);
                EXPECT_EQ(rank, stable_ranks(keys, order)) << "n " << n << " stride " << stride;
            }
        }
    }
}

// Inversion works in place and turns ranks into the indices that reordering takes. Keys {3, 1, 2}
// have ranks {2, 0, 1}; their inverse {1, 2, 0} says that the sorted sequence takes elements 1, 2
// and 0, which gives 1, 2, 3.
TEST(M01zac, InvertsPermutations) {
    uint32_t r[3] = {2, 0, 1};
    Outcome o = run([&](ZorError *f) { m01zac(r, 3, f); });
    EXPECT_EQ(o.code, ZE_NOERROR);
    EXPECT_EQ(std::vector<uint32_t>(r, r + 3), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(run([&](ZorError *f) { m01zac(nullptr, 0, f); }).code, ZE_NOERROR);

    std::mt19937 gen(9);
    for (uint32_t n : {1u, 2u, 10u, 1000u, 65537u}) {
        std::vector<uint32_t> p(n);
        std::iota(p.begin(), p.end(), 0u);
        std::shuffle(p.begin(), p.end(), gen);
        std::vector<uint32_t> inv(n);
        // The expected inverse has to be built before the call, because m01zac overwrites p.
        for (uint32_t i = 0; i < n; ++i) inv[p[i]] = i;
        m01zac(p.data(), n, nullptr);
        EXPECT_EQ(p, inv);
    }
}

// 536870912 is one above the limit. The null vector means that the count must be refused before
// any entry is read.
TEST(M01zac, CountBound) {
    Outcome o = run([&](ZorError *f) { m01zac(nullptr, 536870912u, f); });
    EXPECT_EQ(o.code, ZE_INT_ARG_GT);
    EXPECT_EQ(o.text, "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = 536870912.");
    EXPECT_EQ(o.routine, "m01zac");
}

// Every vector that is not a permutation is reported, repeated entries
// included (a walk that cannot take its first step has met a placed entry),
// and no entry keeps the working tag; an entry of n or more is found before
// anything changes.
TEST(M01zac, RejectsEveryNonPermutation) {
    const std::vector<std::vector<uint32_t>> bad = {
        {0, 0}, {1, 1}, {0, 1, 1}, {1, 0, 0}, {2, 2, 0}, {0, 3, 1}, {0x80000000u, 1}, {1, 0, 0xFFFFFFFFu},
    };
    for (const auto &v : bad) {
        std::vector<uint32_t> r = v;
        Outcome o = run([&](ZorError *f) { m01zac(r.data(), static_cast<uint32_t>(r.size()), f); });
        EXPECT_EQ(o.code, ZE_BAD_RANK);
        EXPECT_EQ(o.text, kBadRankText);
        // Two guarantees apply. An entry out of range, such as the 3 in {0, 3, 1}, leaves the
        // vector as it was. With repeats only, such as {1, 0, 0}, the entries may have been
        // rearranged, so the test asks only that each is still below n.
        const bool out_of_range = std::any_of(v.begin(), v.end(), [&](uint32_t x) { return x >= v.size(); });
        if (out_of_range) {
            EXPECT_EQ(r, v);
        } else {
            for (uint32_t x : r) EXPECT_LT(x, v.size());
        }
    }
    // All vectors of length 4 over 0..3: exactly the 24 permutations pass.
    int passed = 0;
    // Each pair of bits in code is one entry, lowest pair first, so the 256 codes cover all 4^4
    // vectors. Code 228 gives {0, 1, 2, 3}.
    for (uint32_t code = 0; code < 256; ++code) {
        uint32_t r[4] = {code & 3, (code >> 2) & 3, (code >> 4) & 3, (code >> 6) & 3};
        // Sorting a copy decides independently whether r is a permutation; r itself is changed by
        // the call.
        std::vector<uint32_t> sorted(r, r + 4);
        std::sort(sorted.begin(), sorted.end());
        const bool perm = sorted == std::vector<uint32_t>{0, 1, 2, 3};
        ZorError fail = zor::quiet_record();
        m01zac(r, 4, &fail);
        EXPECT_EQ(fail.code, perm ? ZE_NOERROR : ZE_BAD_RANK) << code;
        passed += fail.code == ZE_NOERROR;
    }
    EXPECT_EQ(passed, 24);
}

// The checks run in the order n, size, |stride| against size, then |stride| against its upper
// limit. The expected upper limits equal 4294967295 / n rounded down: 1431655765 for n = 3 and
// 2147483647 for n = 2.
TEST(M01esc, ArgumentChecksInOrder) {
    struct Case {
        uint32_t n, size;
        Integer stride, code;
        const char *text;
    } cases[] = {
        {0x80000000u, 0, 0, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = -2147483648."},
        {3, 0, 4, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, size must not be less than 1: size = 0."},
        {3, 1431655766u, 4, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, size must not be greater than 1431655765: size = 1431655766."},
        {3, 8, 7, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry |stride| =  7 while size =  8.\n  These parameters must satisfy |stride| >= size"},
        {2, 4, INT_MIN, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, |stride| must not be greater than 2147483647: stride = -2147483648."},
        {0, 4, 4, ZE_NOERROR, kSuccess},
    };
    for (const auto &c : cases) {
        // Data and indices are null in every row, so each call, the successful one with n = 0
        // included, must return without touching either.
        Outcome o = run([&](ZorError *f) { m01esc(nullptr, c.n, c.size, c.stride, nullptr, f); });
        EXPECT_EQ(o.code, c.code) << c.text;
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.routine, "m01esc");
    }
}

TEST(M01esc, ReordersByCyclesAndKeepsIndices) {
    char abc[3] = {'a', 'b', 'c'};
    uint32_t idx[3] = {1, 2, 0};
    Outcome o = run([&](ZorError *f) { m01esc(abc, 3, 1, 1, idx, f); });
    EXPECT_EQ(o.code, ZE_NOERROR);
    // Each place k receives the old element idx[k]: place 0 takes old 1 (b), place 1 old 2 (c),
    // place 2 old 0 (a). The three moves form a single cycle.
    EXPECT_EQ(std::string(abc, 3), "bca");
    EXPECT_EQ(std::vector<uint32_t>(idx, idx + 3), (std::vector<uint32_t>{1, 2, 0}));

    // Random permutations, elements of several sizes (the largest held in an
    // allocated slot), strides of either sign: data_new[k] = data_old[idx[k]].
    std::mt19937 gen(13);
    struct Case {
        uint32_t n, size;
        Integer stride;
    } cases[] = {{1, 8, 8}, {2, 8, 8}, {100, 8, -8}, {1000, 12, 16}, {300, 300, -301}, {64, 257, 257}};
    for (const auto &c : cases) {
        const size_t abs = static_cast<size_t>(std::abs(c.stride));
        // The buffer ends with the last element's final byte, with no gap after it: 1000 elements
        // of 12 bytes at stride 16 take 999 * 16 + 12 = 15996 bytes.
        std::vector<unsigned char> buf((c.n - 1) * abs + c.size);
        for (auto &b : buf) b = static_cast<unsigned char>(gen());
        unsigned char *first = c.stride > 0 ? buf.data() : buf.data() + (c.n - 1) * abs;
        // The signed cast lets a negative stride step downwards from the base.
        auto elem = [&](unsigned char *base, uint32_t i) { return base + static_cast<ptrdiff_t>(i) * c.stride; };
        std::vector<uint32_t> idx(c.n);
        std::iota(idx.begin(), idx.end(), 0u);
        std::shuffle(idx.begin(), idx.end(), gen);
        // Starting from a full copy keeps the gap bytes in the expected result, so the later
        // comparison also fails if the reordering writes between elements.
        std::vector<unsigned char> want = buf;
        unsigned char *want_first = want.data() + (first - buf.data());
        // Gathers from buf while it still holds the old order, so this must come before the call.
        for (uint32_t k = 0; k < c.n; ++k) std::memcpy(elem(want_first, k), elem(first, idx[k]), c.size);
        const std::vector<uint32_t> idx_in = idx;
        m01esc(first, c.n, c.size, c.stride, idx.data(), nullptr);
        EXPECT_EQ(buf, want) << "n " << c.n << " size " << c.size;
        EXPECT_EQ(idx, idx_in);
    }
}

// A bad index vector is found before anything moves: the data and the index
// vector are as they were, even when the fault lies deep in a cycle.
TEST(M01esc, BadIndicesLeaveEverythingUnchanged) {
    // The faults sit at different depths. {1, 2, 0, 0} has a complete cycle 0, 1, 2 before entry 3
    // repeats index 0. {2, 3, 1, 1, 4} walks 0, 2, 1, 3 and then returns to 1 instead of 0.
    const std::vector<std::vector<uint32_t>> bad = {
        {1, 2, 3}, {1, 0, 0}, {1, 2, 0, 0}, {0, 0}, {3, 0, 1, 5}, {2, 3, 1, 1, 4},
    };
    for (const auto &v : bad) {
        std::vector<uint32_t> idx = v;
        std::vector<int32_t> data(v.size());
        // Distinct values make any single moved element visible.
        std::iota(data.begin(), data.end(), 100);
        const std::vector<int32_t> data_in = data;
        Outcome o = run([&](ZorError *f) {
            m01esc(data.data(), static_cast<uint32_t>(data.size()), 4, 4, idx.data(), f);
        });
        EXPECT_EQ(o.code, ZE_BAD_RANK);
        EXPECT_EQ(o.text, kBadIndicesText);
        EXPECT_EQ(data, data_in);
        EXPECT_EQ(idx, v);
    }
}

// Swapping two 300-byte elements needs an allocated slot. When that allocation fails the data must
// be unchanged, so the same call can be repeated once the failure object has left its block.
TEST(M01esc, LargeElementSlotAllocation) {
    std::vector<unsigned char> buf(2 * 300);
    // The values wrap after 255, so the second element starts with 300 - 256 = 44 and the two
    // halves differ.
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(i);
    const std::vector<unsigned char> in = buf;
    uint32_t idx[2] = {1, 0};
    {
        zor::test::AllocationFailure next(1);
        Outcome o = run([&](ZorError *f) { m01esc(buf.data(), 2, 300, 300, idx, f); });
        EXPECT_EQ(o.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(o.text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        EXPECT_EQ(buf, in);
    }
    {
        // One element needs no slot.
        zor::test::AllocationFailure next(1);
        uint32_t zero = 0;
        EXPECT_EQ(run([&](ZorError *f) { m01esc(buf.data(), 1, 300, 300, &zero, f); }).code, ZE_NOERROR);
    }
    m01esc(buf.data(), 2, 300, 300, idx, nullptr);
    EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 300, in.begin() + 300));
}

// The order of checks is order, n, size, |stride| against size, then the upper limit on |stride|,
// which for n = 4 is 1073741823. Data is null throughout, so sorting zero or one element must
// succeed without reading it.
TEST(M01ctc, ArgumentChecksInOrder) {
    struct Case {
        uint32_t n, size;
        Integer stride, order, code;
        const char *text;
    } cases[] = {
        {0xFFFFFFFFu, 0, 0, -3, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter order had an illegal value."},
        {0xFFFFFFFFu, 0, 0, Zor_SortAscending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = -1."},
        {5, 0, 8, Zor_SortAscending, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, size must not be less than 1: size = 0."},
        {5, 8, -2, Zor_SortAscending, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry |stride| =  2 while size =  8.\n  These parameters must satisfy |stride| >= size"},
        {4, 8, 1073741824, Zor_SortAscending, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, |stride| must not be greater than 1073741823: stride = 1073741824."},
        {1, 8, 8, Zor_SortDescending, ZE_NOERROR, kSuccess},
        {0, 8, 8, Zor_SortAscending, ZE_NOERROR, kSuccess},
    };
    for (const auto &c : cases) {
        Outcome o = run([&](ZorError *f) { m01ctc(nullptr, c.n, c.size, c.stride, compare_rec, c.order, f); });
        EXPECT_EQ(o.code, c.code) << c.text;
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.routine, "m01ctc");
    }
}

TEST(M01ctc, SortsStablyInBothOrders) {
    std::mt19937 gen(17);
    for (uint32_t n : {2u, 3u, 50u, 1001u, 40000u}) {
        for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
            std::vector<Rec> recs(n);
            // The tag records the input position. Keys take only ten values, so from n = 50 on
            // many are equal and the tags show whether equal records kept their order.
            for (uint32_t i = 0; i < n; ++i) recs[i] = {static_cast<int32_t>(gen() % 10), static_cast<int32_t>(i)};
            std::vector<Rec> want = recs;
            std::stable_sort(want.begin(), want.end(), [&](const Rec &a, const Rec &b) {
                return order == Zor_SortAscending ? a.key < b.key : a.key > b.key;
            });
            Outcome o = run([&](ZorError *f) { m01ctc(recs.data(), n, sizeof(Rec), sizeof(Rec), compare_rec, order, f); });
            EXPECT_EQ(o.code, ZE_NOERROR);
            for (uint32_t i = 0; i < n; ++i) {
                // ASSERT ends the test at the first difference, where EXPECT could report
                // thousands for the largest n.
                ASSERT_EQ(recs[i].key, want[i].key);
                ASSERT_EQ(recs[i].tag, want[i].tag) << "n " << n << " order " << order << " i " << i;
            }
        }
    }
}

// The index vector's allocation, and a failure inside the reordering (its
// slot for a large element), are reported under m01ctc with the data as it
// was.
TEST(M01ctc, AllocationFailuresReportedUnderItsName) {
    std::vector<unsigned char> buf(4 * 300);
    // Each element is filled with one value of its own, 255 down to 252, so any element moved
    // before the failure would show in the comparison with in.
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(255 - i / 300);
    const std::vector<unsigned char> in = buf;
    // The first allocation is the index vector and the second the slot for a 300-byte element, so
    // the second pass fails after the ranking is done but before any data moves.
    for (long nth : {1L, 2L}) {
        zor::test::AllocationFailure next(nth);
        Outcome o = run([&](ZorError *f) {
            m01ctc(buf.data(), 4, 300, 300, m01_test::compare_rec, Zor_SortAscending, f);
        });
        EXPECT_EQ(o.code, ZE_ALLOC_FAIL) << nth;
        EXPECT_EQ(o.text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        EXPECT_EQ(o.routine, "m01ctc");
        EXPECT_EQ(buf, in);
    }
}
