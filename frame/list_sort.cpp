// Stable sort of a caller's linked list (m01cuc), by the merge of the ranking
// on the list's own links.
#include <cstdint>
#include <cstring>

#include "frame/link_merge.h"
#include "frame/sort_checks.h"
#include "frame/report.h"
#include "zorvane/m01.h"

namespace zor {
namespace {

// The caller's elements linked by the address held at link_offset; the link
// is read and written with byte copies, so an element need not align it.
struct ListLinks {
    using Node = void *;
    std::ptrdiff_t offset;
    Zor_CompareFn compare;
    bool descending;

    static Node end() { return nullptr; }
    Node next(Node x) const {
        Node y;
        std::memcpy(&y, static_cast<unsigned char *>(x) + offset, sizeof y);
        return y;
    }
    void set_next(Node x, Node y) { std::memcpy(static_cast<unsigned char *>(x) + offset, &y, sizeof y); }
    // A descending sort takes the opposite sign (not the negation, which
    // overflows for INT_MIN).
    Integer cmp(Node a, Node b) const {
        const Integer c = compare(a, b);
        if (!descending) return c;
        return c > 0 ? -1 : (c < 0 ? 1 : 0);
    }
};

// Runs of one or two elements taken from the list in order.
struct ListRuns {
    ListLinks &links;
    void *rest;

    bool more() const { return rest != nullptr; }
    MergeRun<void *> make_run() {
        void *a = rest;
        void *b = links.next(a);
        if (b == nullptr) {
            rest = nullptr;
            return {a, a};
        }
        rest = links.next(b);
        if (links.cmp(a, b) <= 0) {
            links.set_next(b, nullptr);
            return {a, b};
        }
        links.set_next(b, a);
        links.set_next(a, nullptr);
        return {b, a};
    }
};

// Whether the list from head runs in a loop (Brent's cycle detection: reads
// the links only, in time proportional to the length of the list).
bool runs_in_a_loop(const ListLinks &links, void *head) {
    std::uint64_t power = 1, steps = 1;
    void *tortoise = head;
    for (void *hare = links.next(head); hare != nullptr; hare = links.next(hare), ++steps) {
        if (hare == tortoise) return true;
        if (steps == power) {
            tortoise = hare;
            power *= 2;
            steps = 0;
        }
    }
    return false;
}

}  // namespace
}  // namespace zor

extern "C" ZOR_API void m01cuc(void **head, Integer link_offset, Zor_CompareFn compare, Zor_SortOrder order,
                               ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01cuc";
    zor::clear_code(fail);
    if (*head == nullptr) {
        zor::report_success(fail, name);
        return;
    }
    if (!check_order(order, fail, name)) return;

    ListLinks links{link_offset, compare, order == Zor_SortDescending};
    // A loop would make the merges relink elements met twice and return a
    // list that still loops: find it before anything is relinked.
    if (runs_in_a_loop(links, *head)) {
        zor::report(fail, name, ZE_CH_LOOP);
        return;
    }
    ListRuns runs{links, *head};
    MergeRun<void *> all{nullptr, nullptr};
    if (!merge_sort(links, runs, &all)) {
        zor::report(fail, name, ZE_CH_LOOP);
        return;
    }
    *head = all.head;
    zor::report_success(fail, name);
}
