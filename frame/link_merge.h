// The natural bottom-up merge on links shared by the ranking (links held in
// the rank vector) and the list sort (links held in the caller's elements).
//
// Runs of one or two elements are made in input order; run number c is
// followed by as many merges of the two newest runs as c has trailing zero
// bits (a binary counter), and the runs left at the end are merged newest
// first. Merging always joins two neighbouring runs, the older one's elements
// first among equals, so the sort is stable.
#pragma once

#include <cstdint>

#include "frame/sort_checks.h"

namespace zor {

template <class Node>
struct MergeRun {
    Node head, tail;
};

// Links gives: Node, end() (the link of a tail), next(x), set_next(x, y) and
// cmp(a, b) (negative, 0 or positive as element a sorts before, with or after
// element b).
//
// Merges the older run a with the newer run b into *out. False when the merge
// advances more than kMaxSortCount times (a chain in a loop).
template <class Links>
bool merge_runs(Links &links, MergeRun<typename Links::Node> a, MergeRun<typename Links::Node> b,
                MergeRun<typename Links::Node> *out) {
    using Node = typename Links::Node;
    const Node end = links.end();
    Node pa = a.head, pb = b.head, cur;
    bool from_a;
    if (links.cmp(pb, pa) < 0) {
        out->head = cur = pb;
        pb = links.next(pb);
        from_a = false;
    } else {
        out->head = cur = pa;
        pa = links.next(pa);
        from_a = true;
    }
    for (std::uint32_t advances = 0;; ++advances) {
        if (advances > kMaxSortCount) return false;
        if (from_a) {
            if (pa == end) {
                links.set_next(cur, pb);
                out->tail = b.tail;
                return true;
            }
            if (links.cmp(pb, pa) >= 0) {
                links.set_next(cur, pa);
                cur = pa;
                pa = links.next(pa);
            } else {
                links.set_next(cur, pb);
                cur = pb;
                pb = links.next(pb);
                from_a = false;
            }
        } else {
            if (pb == end) {
                links.set_next(cur, pa);
                out->tail = a.tail;
                return true;
            }
            if (links.cmp(pa, pb) > 0) {
                links.set_next(cur, pb);
                cur = pb;
                pb = links.next(pb);
            } else {
                links.set_next(cur, pa);
                cur = pa;
                pa = links.next(pa);
                from_a = true;
            }
        }
    }
}

// Sorts the runs that source makes (source.more() while elements remain,
// source.make_run() for the next run, its tail linked to end()) into one run.
// False when kMaxSortCount runs are made or a merge fails (a chain in a loop).
template <class Links, class Source>
bool merge_sort(Links &links, Source &source, MergeRun<typename Links::Node> *result) {
    using R = MergeRun<typename Links::Node>;
    // The stack holds one run per set bit of the run count (< 2^29).
    R stack[32];
    int top = 0;
    std::uint32_t count = 0;
    auto merge_top = [&]() {
        R merged;
        if (!merge_runs(links, stack[top - 2], stack[top - 1], &merged)) return false;
        stack[top - 2] = merged;
        --top;
        return true;
    };
    do {
        stack[top++] = source.make_run();
        if (++count >= kMaxSortCount) return false;
        for (std::uint32_t c = count; source.more() && c % 2 == 0; c /= 2) {
            if (!merge_top()) return false;
        }
    } while (source.more());
    while (top > 1) {
        if (!merge_top()) return false;
    }
    *result = stack[0];
    return true;
}

}  // namespace zor
