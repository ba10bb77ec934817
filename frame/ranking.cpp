// Ranking by a stable merge (m01dsc), inversion of a rank vector (m01zac),
// reordering by an index vector (m01esc) and the stable sort built from the
// three (m01ctc).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/alloc.h"
#include "frame/link_merge.h"
#include "frame/sort_checks.h"
#include "frame/report.h"
#include "zorvane/m01.h"

namespace zor {
namespace {

// Element numbers linked through the rank vector.
struct RankLinks {
    using Node = std::uint32_t;
    std::uint32_t *link;
    Strided<const unsigned char> v;
    Zor_CompareFn compare;

    static Node end() { return 0xFFFFFFFFu; }
    Node next(Node x) const { return link[x]; }
    void set_next(Node x, Node y) { link[x] = y; }
    Integer cmp(Node a, Node b) const { return compare(v.at(a), v.at(b)); }
};

// Runs of one or two neighbouring positions, in scan order (step +1 or -1).
struct PositionRuns {
    RankLinks &links;
    std::int64_t pos;
    std::int64_t step;
    std::uint32_t left;

    bool more() const { return left > 0; }
    MergeRun<std::uint32_t> make_run() {
        const auto i = static_cast<std::uint32_t>(pos);
        if (left == 1) {
            links.set_next(i, RankLinks::end());
            left = 0;
            return {i, i};
        }
        const auto j = static_cast<std::uint32_t>(pos + step);
        pos += 2 * step;
        left -= 2;
        if (links.cmp(i, j) <= 0) {
            links.set_next(i, j);
            links.set_next(j, RankLinks::end());
            return {i, j};
        }
        links.set_next(j, i);
        links.set_next(i, RankLinks::end());
        return {j, i};
    }
};

void clear_tags(std::uint32_t *v, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) v[i] &= ~kUnplacedTag;
}

// Whether v (n entries, each below n and untagged) is a permutation; the top
// bit of v[x] marks the value x as seen and is cleared again before return.
bool is_permutation(std::uint32_t *v, std::uint32_t n) {
    bool ok = true;
    for (std::uint32_t k = 0; k < n && ok; ++k) {
        const std::uint32_t x = v[k] & ~kUnplacedTag;
        if (v[x] & kUnplacedTag) ok = false;
        v[x] |= kUnplacedTag;
    }
    clear_tags(v, n);
    return ok;
}

}  // namespace
}  // namespace zor

extern "C" ZOR_API void m01dsc(const void *data, uint32_t n, Integer stride, Zor_CompareFn compare,
                               Zor_SortOrder order, uint32_t rank[], ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01dsc";
    zor::clear_code(fail);
    if (!check_order(order, fail, name)) return;
    if (!check_count(n, fail, name)) return;
    if (stride == 0) {
        zor::report(fail, name, ZE_INT_ARG_EQ, "stride", "0", "stride", stride);
        return;
    }
    const std::uint32_t m = size_bound(n);
    if (abs_stride(stride) > static_cast<std::int64_t>(m)) {
        char bound[32];
        zor::format_text(bound, sizeof bound, "p (p = %d)", static_cast<Integer>(m));
        zor::report(fail, name, ZE_INT_ARG_GT, "|stride|", bound, "stride", stride);
        return;
    }

    if (n == 1) {
        rank[0] = 0;
    } else if (n > 1) {
        const bool ascending = order == Zor_SortAscending;
        RankLinks links{rank, {static_cast<const unsigned char *>(data), stride}, compare};
        PositionRuns runs{links, ascending ? 0 : static_cast<std::int64_t>(n) - 1, ascending ? 1 : -1, n};
        MergeRun<std::uint32_t> all{RankLinks::end(), RankLinks::end()};
        merge_sort(links, runs, &all);  // cannot fail: n <= kMaxSortCount, every link ends
        // Walk the list from its head, writing ranks over the links.
        std::int64_t r = ascending ? 0 : static_cast<std::int64_t>(n) - 1;
        const std::int64_t step = ascending ? 1 : -1;
        for (std::uint32_t e = all.head; e != RankLinks::end(); r += step) {
            const std::uint32_t next = rank[e];
            rank[e] = static_cast<std::uint32_t>(r);
            e = next;
        }
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void m01zac(uint32_t rank[], uint32_t n, ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01zac";
    zor::clear_code(fail);
    if (!check_count(n, fail, name)) return;

    for (std::uint32_t i = 0; i < n; ++i) {
        if (rank[i] >= n) {
            clear_tags(rank, i);
            zor::report(fail, name, ZE_BAD_RANK, "rank");
            return;
        }
        rank[i] |= kUnplacedTag;
    }
    // Follow each cycle, writing every entry's predecessor into it. A walk
    // closes only when it comes back to its start after at least one step; a
    // walk that cannot take its first step has met a value already placed,
    // i.e. a repeated rank.
    for (std::uint32_t j = 0; j < n; ++j) {
        if (!(rank[j] & kUnplacedTag)) continue;
        std::uint32_t p = j, u = rank[j];
        bool stepped = false;
        for (;;) {
            const std::uint32_t k = u & ~kUnplacedTag;
            if (!(rank[k] & kUnplacedTag)) break;
            const std::uint32_t tagged = rank[k];
            rank[k] = p;
            p = k;
            u = tagged;
            stepped = true;
        }
        if (!stepped || p != j) {
            clear_tags(rank, n);
            zor::report(fail, name, ZE_BAD_RANK, "rank");
            return;
        }
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void m01esc(void *data, uint32_t n, uint32_t size, Integer stride, uint32_t indices[],
                               ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01esc";
    zor::clear_code(fail);
    if (!check_count(n, fail, name)) return;
    if (!check_size_stride(n, size, stride, fail, name)) return;
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }

    // One element slot: on the stack for elements of up to 256 bytes.
    unsigned char local[256];
    zor::Buffer<unsigned char> heap;
    unsigned char *slot = local;
    if (size > 256 && n >= 2) {
        heap = zor::Buffer<unsigned char>(size);
        if (!heap.ok()) {
            zor::report(fail, name, ZE_ALLOC_FAIL);
            return;
        }
        slot = heap.data();
    }

    // The whole index vector is verified before any element moves, so that a
    // bad vector leaves the data as it was.
    for (std::uint32_t k = 0; k < n; ++k) {
        if (indices[k] >= n) {
            zor::report(fail, name, ZE_BAD_RANK, "indices");
            return;
        }
    }
    if (!is_permutation(indices, n)) {
        zor::report(fail, name, ZE_BAD_RANK, "indices");
        return;
    }

    for (std::uint32_t k = 0; k < n; ++k) {
        if (indices[k] != k) indices[k] |= kUnplacedTag;
    }
    const Strided<unsigned char> v{static_cast<unsigned char *>(data), stride};
    for (std::uint32_t j = 0; j < n; ++j) {
        if (!(indices[j] & kUnplacedTag)) continue;
        indices[j] &= ~kUnplacedTag;
        std::memcpy(slot, v.at(j), size);
        std::uint32_t hole = j;
        for (std::uint32_t t = indices[j]; indices[t] & kUnplacedTag; t = indices[t]) {
            std::memcpy(v.at(hole), v.at(t), size);
            indices[t] &= ~kUnplacedTag;
            hole = t;
        }
        std::memcpy(v.at(hole), slot, size);
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void m01ctc(void *data, uint32_t n, uint32_t size, Integer stride, Zor_CompareFn compare,
                               Zor_SortOrder order, ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01ctc";
    zor::clear_code(fail);
    if (!check_order(order, fail, name)) return;
    if (!check_count(n, fail, name)) return;
    if (!check_size_stride(n, size, stride, fail, name)) return;
    if (n < 2) {
        zor::report_success(fail, name);
        return;
    }

    zor::Buffer<std::uint32_t> index(n);
    if (!index.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    ZorError inner = zor::quiet_record();
    m01dsc(data, n, stride, compare, order, index.data(), &inner);
    if (inner.code == ZE_NOERROR) m01zac(index.data(), n, &inner);
    if (inner.code == ZE_NOERROR) m01esc(data, n, size, stride, index.data(), &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report_inner(fail, name, inner);
        return;
    }
    zor::report_success(fail, name);
}
