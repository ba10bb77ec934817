// The list sort (m01cuc) against std::stable_sort, and the bisection search
// (m01fsc) against std::lower_bound / std::upper_bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "frame/sorting_fixtures.h"
#include "support/capture.h"
#include "zorvane/m01.h"

using m01_test::compare_int;
using m01_test::compare_rec;
using m01_test::Outcome;
using m01_test::Rec;
using m01_test::run;

namespace {

const char kSuccess[] = "ZE_NOERROR:\n   No error";

// Elements of `size` bytes in one buffer: a Rec at the element's address and
// the next-element address at byte offset `link` from it (possibly negative
// or unaligned); `base` is where the first element's address lies.
struct List {
    std::vector<unsigned char> buf;
    size_t size, base;
    Integer link;

    List(const std::vector<int32_t> &keys, size_t size_, size_t base_, Integer link_)
        : buf(keys.size() * size_ + 16, 0), size(size_), base(base_), link(link_) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const Rec r{keys[i], static_cast<int32_t>(i)};
            std::memcpy(elem(i), &r, sizeof r);
            set_next(elem(i), i + 1 < keys.size() ? elem(i + 1) : nullptr);
        }
    }
    unsigned char *elem(size_t i) { return buf.data() + base + i * size; }
    static void *next_of(void *e, Integer link) {
        void *p;
        std::memcpy(&p, static_cast<unsigned char *>(e) + link, sizeof p);
        return p;
    }
    void set_next(void *e, void *p) { std::memcpy(static_cast<unsigned char *>(e) + link, &p, sizeof p); }
    std::vector<Rec> walk(void *head, size_t limit) {
        std::vector<Rec> out;
        for (void *e = head; e != nullptr && out.size() <= limit; e = next_of(e, link)) {
            Rec r;
            std::memcpy(&r, e, sizeof r);
            out.push_back(r);
        }
        return out;
    }
};

Integer compare_extreme(const void *a, const void *b) {
    const Integer c = compare_rec(a, b);
    return c < 0 ? INT_MIN : (c > 0 ? INT_MAX : 0);
}

}  // namespace

TEST(M01cuc, EmptyListAndOrderCheck) {
    void *head = nullptr;
    Outcome o = run([&](ZorError *f) { m01cuc(&head, 8, compare_rec, 9, f); });
    EXPECT_EQ(o.code, ZE_NOERROR);  // before the order is looked at
    EXPECT_EQ(o.routine, "m01cuc");
    EXPECT_EQ(head, nullptr);
    List list({1, 2}, 16, 0, 8);
    head = list.elem(0);
    o = run([&](ZorError *f) { m01cuc(&head, 8, compare_rec, 9, f); });
    EXPECT_EQ(o.code, ZE_BAD_PARAM);
    EXPECT_EQ(o.text, "ZE_BAD_PARAM:\n  On entry parameter order had an illegal value.");
    EXPECT_EQ(head, list.elem(0));
}

// Stable in both orders, for lengths with odd and even run counts, with the
// link after the record, before it (negative offset) and unaligned; and with
// a comparison that returns INT_MIN and INT_MAX (whose signs are used, not
// their negations).
TEST(M01cuc, SortsListsStably) {
    struct Layout {
        size_t size, base;
        Integer link;
        Zor_CompareFn cmp;
    } layouts[] = {
        {16, 0, 8, compare_rec}, {16, 8, -8, compare_rec}, {17, 0, 9, compare_rec}, {16, 0, 8, compare_extreme},
    };
    std::mt19937 gen(21);
    for (const auto &lay : layouts) {
        for (size_t n : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 100u, 4097u}) {
            for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
                std::vector<int32_t> keys(n);
                for (auto &k : keys) k = static_cast<int32_t>(gen() % 6);
                List list(keys, lay.size, lay.base, lay.link);
                std::vector<Rec> want = list.walk(list.elem(0), n);
                std::stable_sort(want.begin(), want.end(), [&](const Rec &a, const Rec &b) {
                    return order == Zor_SortAscending ? a.key < b.key : a.key > b.key;
                });
                void *head = list.elem(0);
                Outcome o = run([&](ZorError *f) { m01cuc(&head, lay.link, lay.cmp, order, f); });
                EXPECT_EQ(o.code, ZE_NOERROR);
                const std::vector<Rec> got = list.walk(head, n);
                ASSERT_EQ(got.size(), n);
                for (size_t i = 0; i < n; ++i) {
                    ASSERT_EQ(got[i].key, want[i].key);
                    ASSERT_EQ(got[i].tag, want[i].tag) << "n " << n << " order " << order << " link " << lay.link;
                }
            }
        }
    }
}

// A list that runs in a loop, back to its head or into its middle, is
// reported and left as it was (never relinked into a loop reported as a
// success).
TEST(M01cuc, ChainInALoop) {
    struct Case {
        size_t n, from, to;
    } cases[] = {{1, 0, 0}, {3, 2, 0}, {3, 2, 1}, {2, 1, 1}, {50, 49, 17}, {1000, 999, 0}};
    for (const auto &c : cases) {
        std::vector<int32_t> keys(c.n);
        for (size_t i = 0; i < c.n; ++i) keys[i] = static_cast<int32_t>((i * 37) % 11);
        List list(keys, 16, 0, 8);
        list.set_next(list.elem(c.from), list.elem(c.to));
        const std::vector<unsigned char> before = list.buf;
        void *head = list.elem(0);
        Outcome o = run([&](ZorError *f) { m01cuc(&head, 8, compare_rec, Zor_SortDescending, f); });
        EXPECT_EQ(o.code, ZE_CH_LOOP) << c.n << " " << c.from << " " << c.to;
        EXPECT_EQ(o.text, "ZE_CH_LOOP:\n  Too many elements in chain or chain in a loop.");
        EXPECT_EQ(list.buf, before);
        EXPECT_EQ(head, list.elem(0));
    }
}

TEST(M01fsc, ArgumentChecksInOrderClearTheMatch) {
    struct Case {
        uint32_t n;
        Integer stride, order, final_, code;
        const char *text;
    } cases[] = {
        {3, 4, 2, FALSE, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter order had an illegal value."},
        {3, 4, Zor_SortAscending, 2, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter final had an illegal value."},
        {0xFFFFFFFFu, 4, Zor_SortAscending, TRUE, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, n must not be greater than 536870911: n = -1."},
        {3, 0, Zor_SortDescending, FALSE, ZE_INT_ARG_EQ,
         "ZE_INT_ARG_EQ:\n  On entry, stride must not be equal to 0: stride = 0."},
        {2, 1073741824, Zor_SortAscending, FALSE, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, |stride| must not be greater than 1073741823: stride = 1073741824."},
        // |INT_MIN| exceeds 2147483647 even for one element.
        {1, INT_MIN, Zor_SortAscending, FALSE, ZE_INT_ARG_GT,
         "ZE_INT_ARG_GT:\n  On entry, |stride| must not be greater than 2147483647: stride = -2147483648."},
    };
    const int32_t data[3] = {1, 2, 3};
    const int32_t key = 2;
    for (const auto &c : cases) {
        const void *match = &key;
        Zor_Boolean found = TRUE;
        Outcome o = run([&](ZorError *f) {
            found = m01fsc(&key, data, c.n, c.stride, compare_int, c.order, c.final_, &match, f);
        });
        EXPECT_EQ(found, FALSE);
        EXPECT_EQ(match, nullptr) << c.text;
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.routine, "m01fsc");
    }
    // n = 0: FALSE, no match, no report.
    const void *match = &key;
    Outcome o = run([&](ZorError *f) {
        EXPECT_EQ(m01fsc(&key, data, 0, 4, compare_int, Zor_SortAscending, FALSE, &match, f), FALSE);
    });
    EXPECT_EQ(o.calls, 0);
    EXPECT_EQ(match, nullptr);
}

TEST(M01fsc, HandWorkedSearches) {
    const int32_t v[4] = {1, 3, 3, 5};
    struct Case {
        int32_t key;
        Zor_Boolean final_, found;
        int where;  // index of the match, -1 for null
    } cases[] = {
        {3, FALSE, TRUE, 1}, {3, TRUE, TRUE, 2}, {4, FALSE, FALSE, 3}, {4, TRUE, FALSE, 2},
        {0, FALSE, FALSE, 0}, {0, TRUE, FALSE, -1}, {6, FALSE, FALSE, -1}, {6, TRUE, FALSE, 3},
        {1, TRUE, TRUE, 0}, {5, FALSE, TRUE, 3},
    };
    for (const auto &c : cases) {
        const void *match = nullptr;
        Zor_Boolean found = FALSE;
        Outcome o = run([&](ZorError *f) {
            found = m01fsc(&c.key, v, 4, 4, compare_int, Zor_SortAscending, c.final_, &match, f);
        });
        EXPECT_EQ(found, c.found) << c.key << " " << c.final_;
        EXPECT_EQ(match, c.where < 0 ? nullptr : static_cast<const void *>(&v[c.where])) << c.key << " " << c.final_;
        // Success is reported only with a match.
        EXPECT_EQ(o.calls, c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(o.text, kSuccess);
        }
    }
}

// Every key in and around the data, both orders and both ends of a run of
// equals, strides of either sign: the first match or the first element after
// the key (final FALSE) is lower_bound; the last match or the last element
// before it (final TRUE) is upper_bound - 1.
TEST(M01fsc, AgreesWithLowerAndUpperBound) {
    std::mt19937 gen(29);
    for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 8u, 33u, 1000u}) {
        std::vector<int32_t> sorted(n);
        for (auto &x : sorted) x = 2 * static_cast<int32_t>(gen() % (n / 2 + 2));  // even keys, with repeats
        std::sort(sorted.begin(), sorted.end());
        for (Integer order : {Zor_SortAscending, Zor_SortDescending}) {
            for (Integer stride : {4, -4, 8}) {
                // Logical element i at first + i * stride.
                const size_t step = static_cast<size_t>(std::abs(stride)) / 4;
                std::vector<int32_t> store((n - 1) * step + 1, 12345);
                int32_t *first = stride > 0 ? store.data() : store.data() + store.size() - 1;
                auto logical = [&](uint32_t i) -> const int32_t * { return first + static_cast<ptrdiff_t>(i) * stride / 4; };
                for (uint32_t i = 0; i < n; ++i)
                    *const_cast<int32_t *>(logical(i)) = order == Zor_SortAscending ? sorted[i] : sorted[n - 1 - i];
                std::vector<int32_t> seq(n);
                for (uint32_t i = 0; i < n; ++i) seq[i] = *logical(i);
                for (int32_t key = -1; key <= sorted.back() + 1; ++key) {
                    auto before = [&](int32_t a, int32_t b) { return order == Zor_SortAscending ? a < b : a > b; };
                    const auto lo = std::lower_bound(seq.begin(), seq.end(), key, before) - seq.begin();
                    const auto hi = std::upper_bound(seq.begin(), seq.end(), key, before) - seq.begin();
                    const bool present = lo < hi;
                    for (Zor_Boolean fin : {FALSE, TRUE}) {
                        const void *match = nullptr;
                        const Zor_Boolean got = m01fsc(&key, first, n, stride, compare_int, order, fin, &match, nullptr);
                        const ptrdiff_t want = fin == FALSE ? lo : hi - 1;
                        const void *want_ptr = want < 0 || want >= static_cast<ptrdiff_t>(n) ? nullptr : logical(want);
                        ASSERT_EQ(got, present ? TRUE : FALSE) << "n " << n << " key " << key << " final " << fin;
                        ASSERT_EQ(match, want_ptr) << "n " << n << " key " << key << " final " << fin << " order " << order
                                                   << " stride " << stride;
                    }
                }
            }
        }
    }
}
