// Edits of the triangulation's adjacency lists: moving a block of entries
// (e01saq), finding a neighbour's position (e01sar), swapping a diagonal
// (e01sas), and linking a new node inside a triangle (e01sav) or outside
// the hull (e01sau).
//
// Storage as adjacency_lists.h describes it, 1-based throughout; a
// boundary node's list is closed by an entry 0 that belongs to it. Since the lists are packed, adding an entry to one list moves
// every later entry up one place and raises every later end pointer.
#include "fitting/adjacency_lists.h"
#include "zorvane/e01.h"

namespace zor::fitting {

namespace {

// Adds delta to end(first) .. end(last).
void bump_ends(Integer end[], Integer first, Integer last, Integer delta) noexcept {
    for (Integer node = first; node <= last; ++node) at(end, node) += delta;
}

// One entry taken from node `from`'s list (the entry `gone`) and one entry
// `value` put into node `to`'s list after its neighbour `after`, with only
// the entries between the two places moved. When `after` is the last entry
// of `to`'s cyclic list the new entry may stand first or last: it goes to
// the end nearer `from` (first when from < to, last otherwise).
void move_entry(Integer from, Integer gone, Integer to, Integer value, Integer after, Integer adj[],
                Integer end[]) noexcept {
    const Integer removed = e01sar(from, gone, adj, end);
    const Integer behind = e01sar(to, after, adj, end);
    Integer place;  // the new entry goes in front of this (old) position
    if (behind == end_of(end, to))
        place = from < to ? end_of(end, to - 1) + 1 : end_of(end, to) + 1;
    else
        place = behind + 1;
    if (from < to) {
        e01saq(removed + 1, place - 1, -1, adj);
        at(adj, place - 1) = value;
        bump_ends(end, from, to - 1, -1);
    } else {
        e01saq(place, removed - 1, 1, adj);
        at(adj, place) = value;
        bump_ends(end, to, from - 1, 1);
    }
}

// Puts k's list after the lists of nodes 1..k-1, then inserts `count`
// entries into lists of lower nodes: entry i is values[i], placed in front
// of the old position places[i] of the list of owners[i]. The places must be
// in ascending order (owners ascending among equal places); every entry
// between two places moves once.
void insert_entries(Integer k, Integer count, const Integer places[], const Integer owners[],
                    const Integer values[], Integer adj[], Integer end[]) noexcept {
    Integer top = end_of(end, k - 1);
    for (Integer i = count; i >= 1; --i) {
        const Integer p = places[i - 1];
        e01saq(p, top, i, adj);
        at(adj, p + i - 1) = values[i - 1];
        top = p - 1;
    }
    for (Integer i = 0; i < count; ++i) bump_ends(end, owners[i], k - 1, 1);
}

// Sorts up to three insertions by (place, owner).
void sort_insertions(Integer count, Integer places[], Integer owners[], Integer values[]) noexcept {
    for (Integer i = 1; i < count; ++i)
        for (Integer j = i; j > 0; --j) {
            const bool before = places[j] < places[j - 1] ||
                                (places[j] == places[j - 1] && owners[j] < owners[j - 1]);
            if (!before) break;
            const Integer p = places[j], o = owners[j], v = values[j];
            places[j] = places[j - 1], owners[j] = owners[j - 1], values[j] = values[j - 1];
            places[j - 1] = p, owners[j - 1] = o, values[j - 1] = v;
        }
}

}  // namespace

}  // namespace zor::fitting

using namespace zor::fitting;

extern "C" ZOR_API void e01saq(Integer first, Integer last, Integer k, Integer arr[]) {
    if (first > last || k == 0) return;
    if (k > 0) {
        // Upwards: from the top end down, so nothing is overwritten unread.
        for (Integer p = last; p >= first; --p) at(arr, p + k) = at(arr, p);
    } else {
        for (Integer p = first; p <= last; ++p) at(arr, p + k) = at(arr, p);
    }
}

extern "C" ZOR_API Integer e01sar(Integer node, Integer nabor, const Integer adj[], const Integer end[]) {
    Integer p = end_of(end, node);
    while (at(adj, p) != nabor) --p;
    return p;
}

extern "C" ZOR_API void e01sas(Integer in1, Integer in2, Integer io1, Integer io2, Integer adj[], Integer end[]) {
    // Pairs: the smaller old node gives its entry up as the smaller new node
    // gains one, and likewise the larger ones. in1 gains in2 between io1 and
    // io2 (io2 follows io1 in in1's list); in2 gains in1 between io2 and io1.
    const Integer old_lo = io1 < io2 ? io1 : io2, old_hi = io1 < io2 ? io2 : io1;
    const Integer new_lo = in1 < in2 ? in1 : in2, new_hi = in1 < in2 ? in2 : in1;
    const auto link = [&](Integer from, Integer to) {
        const Integer gone = from == io1 ? io2 : io1;
        const Integer value = to == in1 ? in2 : in1;
        const Integer after = to == in1 ? io1 : io2;
        move_entry(from, gone, to, value, after, adj, end);
    };
    link(old_lo, new_lo);
    link(old_hi, new_hi);
}

extern "C" ZOR_API void e01sav(Integer k, Integer i1, Integer i2, Integer i3, Integer adj[], Integer end[]) {
    Integer places[3] = {e01sar(i1, i2, adj, end) + 1, e01sar(i2, i3, adj, end) + 1, e01sar(i3, i1, adj, end) + 1};
    Integer owners[3] = {i1, i2, i3};
    Integer values[3] = {k, k, k};
    const Integer start = end_of(end, k - 1) + 3;
    at(adj, start + 1) = i1;
    at(adj, start + 2) = i2;
    at(adj, start + 3) = i3;
    sort_insertions(3, places, owners, values);
    insert_entries(k, 3, places, owners, values, adj, end);
    at(end, k) = start + 3;
}

extern "C" ZOR_API void e01sau(Integer k, Integer i1, Integer i2, Integer adj[], Integer end[]) {
    // k's list goes beyond the two entries that i1's and i2's lists gain:
    // i1, the hull nodes met from i1 to i2 by last non-zero neighbours, i2,
    // 0. The hull nodes strictly between become interior: their closing 0
    // becomes k.
    const Integer start = end_of(end, k - 1) + 2;
    Integer p = start;
    at(adj, ++p) = i1;
    for (Integer node = i1; node != i2;) {
        node = at(adj, end_of(end, node) - 1);
        at(adj, ++p) = node;
        if (node != i2) at(adj, end_of(end, node)) = k;
    }
    at(adj, ++p) = 0;
    // k stands first in i2's list and last before the 0 in i1's list.
    Integer places[2] = {end_of(end, i2 - 1) + 1, end_of(end, i1)};
    Integer owners[2] = {i2, i1};
    Integer values[2] = {k, k};
    sort_insertions(2, places, owners, values);
    insert_entries(k, 2, places, owners, values, adj, end);
    at(end, k) = p;
}
