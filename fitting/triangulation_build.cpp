// Delaunay triangulation of scattered nodes, built incrementally: the
// build (e01say) orders the first nodes along their common line until one
// leaves it, joins that node to all of them in a fan, and adds the others
// one at a time (e01sax), each followed by diagonal swaps (e01sat decides,
// e01sas swaps) until no two triangles sharing an arc have opposite angles
// adding up to more than 180 degrees.
//
// Storage as adjacency_lists.h describes it: 1-based node numbers and
// positions, node N's list at end(N-1)+1 .. end(N), counterclockwise, a
// boundary list running from the next to the previous hull node and closed
// by 0. While the first nodes are collinear, their order along the line is
// kept in the end-pointer array. The exported steps edit the packed lists
// in place; e01say's own insertions run on growing lists (GrowingLists
// below) with the same steps and decisions, packed once at the end, and on
// the packed lists only where the growing lists' workspace cannot be had.
//
// Each insertion's triangle is the one the walk from the node before it
// finds, which for nodes in no spatial order is about sqrt(n) triangles
// away, and across the thin triangles between rings of nodes O(n). e01say
// walks only a few steps from there; beyond them it takes the walk's
// result from the triangle a short walk from a node nearby finds (a node
// already in, next to the new one along a space-filling curve): outside
// the hull and on a hull arc that result is the same from any start, and
// in a triangle the side of its corners from the line the walk follows
// tells which triangle, and which arc of it, the walk from the node before
// ends with (walk_result_in of point_location.h), also where the new node
// lies exactly on an arc. Only a node equal to one already in (which the
// nodes' preconditions rule out) or a short walk that runs out of steps
// leaves the location to the long walk. The lists come out the same either
// way.
//
// e01say adds the nodes in their numbering order while that takes little
// work per node. Nodes in the order of a grid's rows or columns take work
// proportional to a row's length for each node (a new row's node joins the
// straight chain of the row before, and the swaps hand that fan on); where
// the work runs beyond a fixed allowance the build starts again from the
// fan and adds the other nodes in an order of its own, rounds of nodes
// spread over the data, each round along the Hilbert curve (mixed_order).
// The triangles are the same wherever the Delaunay triangulation is unique;
// what depends on the order is the diagonal among nodes on one circle and
// the first entry of an interior node's list.
//
// Every geometric decision (the walk's sides, the swap test, the collinear
// phase) takes the sign of the exact value (exact_predicates.h), so that
// the decisions agree with one another and the result is a valid
// triangulation, Delaunay in exact arithmetic, for any finite coordinates.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "fitting/adjacency_lists.h"
#include "fitting/exact_predicates.h"
#include "fitting/point_location.h"
#include "fitting/triangulation_build.h"
#include "frame/alloc.h"
#include "zorvane/e01.h"

namespace zor::fitting {

namespace {

// The first nodes 1..k-1 lie on one line, ordered l(1) .. l(k-1) in the
// first positions of `end`, and node k lies right of l(1)->l(k-1): lists of
// the fan that joins k to all of them, stored in node order.
void build_fan(Integer k, Integer adj[], Integer end[]) noexcept {
    const Integer j = k - 1;
    const Integer l1 = at(end, 1), lj = at(end, j);
    // end(N) = 4N less the number of the two end nodes of the line up to N.
    const auto fan_end = [&](Integer node) { return 4 * node - (l1 <= node ? 1 : 0) - (lj <= node ? 1 : 0); };
    const Integer k_start = fan_end(k - 1);
    for (Integer i = 1; i <= j; ++i) {
        const Integer node = at(end, i);
        Integer p = fan_end(node - 1);
        if (i > 1) at(adj, ++p) = at(end, i - 1);
        at(adj, ++p) = k;
        if (i < j) at(adj, ++p) = at(end, i + 1);
        at(adj, ++p) = 0;
        // k's list names the line's nodes from l(j) back to l(1).
        at(adj, k_start + 1 + (j - i)) = node;
    }
    at(adj, k_start + k) = 0;
    for (Integer node = 1; node < k; ++node) at(end, node) = fan_end(node);
    at(end, k) = k_start + k;
}

// The swap test of e01sat, reading coordinates through c.xs(n), c.ys(n).
template <class C>
Integer swap_wanted(const C &c, Integer in1, Integer in2, Integer io1, Integer io2) noexcept {
    return swap_decision(c.xs(in1), c.ys(in1), c.xs(in2), c.ys(in2), c.xs(io1), c.ys(io1), c.xs(io2), c.ys(io2));
}

// Position of (ix, iy) on the Hilbert curve through a 2^16 by 2^16 grid.
std::uint64_t hilbert_key(std::uint32_t ix, std::uint32_t iy) noexcept {
    const std::uint32_t n = 1u << 16;
    std::uint64_t d = 0;
    for (std::uint32_t s = n / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (ix & s) > 0 ? 1 : 0, ry = (iy & s) > 0 ? 1 : 0;
        d += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) ix = n - 1 - ix, iy = n - 1 - iy;
            const std::uint32_t t = ix;
            ix = iy, iy = t;
        }
    }
    return d;
}

// The lists of the build while it runs: each node's list with room to
// grow (eight entries beside the node's coordinates in a record of one
// cache line, longer lists in blocks of a pool), so that an insertion moves
// only the entries of that one list (the packed lists move every later
// list). The records lie in the order of the nodes along a Hilbert curve
// through their bounding box, so that a walk between neighbours stays in
// nearby memory; the lists hold record numbers (slots), and node numbers
// come back where the edits compare them and when the lists are packed.
// The edits take exactly the decisions of e01sav, e01sau, e01sas and e01sax
// on the packed lists, the same entries in the same cyclic order and from
// the same first entry, so that packing them at the end gives the packed
// build's lists.
class GrowingLists {
    static constexpr Integer kInline = 8;
    struct alignas(64) Node {
        double x, y;
        Integer len, cap, num;
        std::uint32_t off;
        Integer in[kInline];
    };

public:
    GrowingLists(Integer n, const double x[], const double y[]) noexcept
        : n_(n), raw_((static_cast<std::size_t>(n) + 1) * sizeof(Node) + 64),
          slot_(static_cast<std::size_t>(n) + 1) {
        pool_size_ = 4 * static_cast<std::size_t>(n) + 64;
        pool_ = Buffer<Integer>(pool_size_);
        if (!ok()) return;
        Buffer<std::uint64_t> keys(static_cast<std::size_t>(n));
        if (!keys.ok()) {
            failed_ = true;
            return;
        }
        double xmin = coord(x, 1), xmax = xmin, ymin = coord(y, 1), ymax = ymin;
        for (Integer node = 2; node <= n; ++node) {
            xmin = std::fmin(xmin, coord(x, node)), xmax = std::fmax(xmax, coord(x, node));
            ymin = std::fmin(ymin, coord(y, node)), ymax = std::fmax(ymax, coord(y, node));
        }
        xmin_ = xmin, ymin_ = ymin, xmax_ = xmax, ymax_ = ymax;
        box_bound_ = box_bound(xmax - xmin, ymax - ymin);
        sx_ = 65535.0 / (xmax - xmin), sy_ = 65535.0 / (ymax - ymin);
        for (Integer node = 1; node <= n; ++node) {
            std::uint32_t ix = 0, iy = 0;
            cell(coord(x, node), coord(y, node), &ix, &iy);
            const std::uint64_t key = hilbert_key(ix, iy);
            keys[static_cast<std::size_t>(node) - 1] = key << 32 | static_cast<std::uint64_t>(node);
        }
        std::sort(keys.data(), keys.data() + n);
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(raw_.data());
        nodes_ = reinterpret_cast<Node *>((base + 63) & ~static_cast<std::uintptr_t>(63));
        nodes_[0] = Node{0.0, 0.0, 0, kInline, 0, 0, {}};
        for (Integer s = 1; s <= n; ++s) {
            const Integer node = static_cast<Integer>(keys[static_cast<std::size_t>(s) - 1] & 0xffffffffu);
            slot_[static_cast<std::size_t>(node)] = s;
            Node &r = nodes_[s];
            r.x = coord(x, node), r.y = coord(y, node);
            r.len = 0, r.cap = kInline, r.num = node, r.off = 0;
        }
    }
    bool ok() const noexcept { return pool_.ok() && raw_.ok() && slot_.ok() && !failed_; }
    // Every list emptied and the pool's blocks given back, the records kept
    // in their places.
    void clear() noexcept {
        for (Integer s = 1; s <= n_; ++s) nodes_[s].len = 0, nodes_[s].cap = kInline, nodes_[s].off = 0;
        top_ = 0;
    }

    Integer slot(Integer node) const noexcept { return slot_[static_cast<std::size_t>(node)]; }
    // The cell of (x, y) in the 2^16 by 2^16 grid over the nodes' bounding
    // box (cell 0 for what falls outside it or cannot be placed).
    void cell(double x, double y, std::uint32_t *ix, std::uint32_t *iy) const noexcept {
        const auto place = [](double t) {
            return t >= 0.0 && t <= 65535.0 ? static_cast<std::uint32_t>(t) : std::uint32_t{0};
        };
        *ix = place((x - xmin_) * sx_), *iy = place((y - ymin_) * sy_);
    }
    Integer number(Integer s) const noexcept { return nodes_[s].num; }

    // Node's list taken from the packed lists (nodes 1..k after the fan).
    bool import(Integer node, const Integer adj[], const Integer end[]) noexcept {
        const Integer first = end_of(end, node - 1) + 1, last = end_of(end, node);
        const Integer s = slot(node);
        if (!open(s, last - first + 1)) return false;
        for (Integer p = first; p <= last; ++p) entry(s, p - first) = at(adj, p) == 0 ? 0 : slot(at(adj, p));
        return true;
    }

    double xs(Integer s) const noexcept { return nodes_[s].x; }
    double ys(Integer s) const noexcept { return nodes_[s].y; }
    // The orientation's error bound for points of the nodes' bounding box
    // (the walks of the build locate nodes), none known for others.
    double error_bound(double px, double py) const noexcept {
        return xmin_ <= px && px <= xmax_ && ymin_ <= py && py <= ymax_ ? box_bound_ : kNoBound;
    }
    Integer len(Integer s) const noexcept { return nodes_[s].len; }
    Integer entry(Integer s, Integer i) const noexcept {
        const Node &r = nodes_[s];
        return r.cap == kInline ? r.in[i] : pool_[r.off + static_cast<std::size_t>(i)];
    }
    Integer &entry(Integer s, Integer i) noexcept {
        Node &r = nodes_[s];
        return r.cap == kInline ? r.in[i] : pool_[r.off + static_cast<std::size_t>(i)];
    }
    // The index of nb in s's list, searched from the end as e01sar does.
    Integer index(Integer s, Integer nb) const noexcept {
        Integer i = len(s) - 1;
        while (entry(s, i) != nb) --i;
        scanned_ += len(s) - i;
        return i;
    }
    // The entries index() has read so far.
    long scanned() const noexcept { return scanned_; }

    // The view the walk reads.
    Integer first(Integer s) const noexcept { return entry(s, 0); }
    Integer last(Integer s) const noexcept { return entry(s, len(s) - 1); }
    Integer last_nonzero(Integer s) const noexcept { return entry(s, len(s) - 2); }
    Integer after(Integer s, Integer nb) const noexcept {
        const Integer i = index(s, nb);
        return i == len(s) - 1 ? first(s) : entry(s, i + 1);
    }
    Integer before(Integer s, Integer nb) const noexcept {
        const Integer i = index(s, nb);
        return i == 0 ? last(s) : entry(s, i - 1);
    }

    // Inserts value in front of index i of s's list.
    bool insert(Integer s, Integer i, Integer value) noexcept {
        if (len(s) == nodes_[s].cap && !grow(s, 2 * nodes_[s].cap)) return false;
        for (Integer j = len(s); j > i; --j) entry(s, j) = entry(s, j - 1);
        entry(s, i) = value;
        ++nodes_[s].len;
        return true;
    }
    void remove(Integer s, Integer value) noexcept {
        const Integer i = index(s, value);
        for (Integer j = i + 1; j < len(s); ++j) entry(s, j - 1) = entry(s, j);
        --nodes_[s].len;
    }
    // A new list of count entries, to be written with entry().
    bool open(Integer s, Integer count) noexcept {
        if (count > kInline && !grow(s, count)) return false;
        nodes_[s].len = count;
        return true;
    }

    // The lists of nodes 1..n packed one after another, in node numbers.
    void pack(Integer adj[], Integer end[]) const noexcept {
        Integer p = 0;
        for (Integer node = 1; node <= n_; ++node) {
            const Integer s = slot(node);
            for (Integer i = 0, m = len(s); i < m; ++i) {
                const Integer e = entry(s, i);
                at(adj, ++p) = e == 0 ? 0 : number(e);
            }
            at(end, node) = p;
        }
    }

private:
    // Moves s's list to a pool block of cap entries at the top of the pool;
    // the pool grows (compacted) when full.
    bool grow(Integer s, Integer cap) noexcept {
        const std::size_t need = static_cast<std::size_t>(cap);
        if (top_ + need > pool_size_ && !regrow(need)) return false;
        Node &r = nodes_[s];
        for (Integer i = 0; i < r.len; ++i) pool_[top_ + static_cast<std::size_t>(i)] = entry(s, i);
        r.off = static_cast<std::uint32_t>(top_);
        r.cap = cap;
        top_ += need;
        return true;
    }
    bool regrow(std::size_t need) noexcept {
        std::size_t used = need;
        for (Integer s = 1; s <= n_; ++s)
            if (nodes_[s].cap != kInline) used += static_cast<std::size_t>(nodes_[s].cap);
        const std::size_t size = 2 * used + 64;
        if (size > 0xffffffffu) return false;  // offsets are 32-bit
        Buffer<Integer> bigger(size);
        if (!bigger.ok()) return false;
        std::size_t top = 0;
        for (Integer s = 1; s <= n_; ++s) {
            Node &r = nodes_[s];
            if (r.cap == kInline) continue;
            for (Integer i = 0; i < r.len; ++i) bigger[top + static_cast<std::size_t>(i)] = pool_[r.off + static_cast<std::size_t>(i)];
            r.off = static_cast<std::uint32_t>(top);
            top += static_cast<std::size_t>(r.cap);
        }
        pool_ = std::move(bigger);
        pool_size_ = size;
        top_ = top;
        return true;
    }

    Integer n_;
    double xmin_ = 0.0, ymin_ = 0.0, sx_ = 0.0, sy_ = 0.0;
    double xmax_ = 0.0, ymax_ = 0.0, box_bound_ = 0.0;
    Buffer<unsigned char> raw_;
    Buffer<Integer> slot_;
    Node *nodes_ = nullptr;
    Buffer<Integer> pool_{0};
    std::size_t pool_size_ = 0, top_ = 0;
    mutable long scanned_ = 0;
    bool failed_ = false;
};

// e01sav on the growing lists.
bool link_inside(GrowingLists &g, Integer k, Integer i1, Integer i2, Integer i3) noexcept {
    if (!g.insert(i1, g.index(i1, i2) + 1, k) || !g.insert(i2, g.index(i2, i3) + 1, k) ||
        !g.insert(i3, g.index(i3, i1) + 1, k) || !g.open(k, 3))
        return false;
    g.entry(k, 0) = i1, g.entry(k, 1) = i2, g.entry(k, 2) = i3;
    return true;
}

// e01sau on the growing lists; *count is the length of k's list.
bool link_outside(GrowingLists &g, Integer k, Integer i1, Integer i2, Integer *count_out) noexcept {
    Integer count = 2;
    for (Integer node = i1; node != i2; node = g.last_nonzero(node)) ++count;
    *count_out = count;
    if (!g.open(k, count)) return false;
    Integer i = 0;
    g.entry(k, i++) = i1;
    for (Integer node = i1; node != i2;) {
        node = g.last_nonzero(node);
        g.entry(k, i++) = node;
        if (node != i2) g.entry(node, g.len(node) - 1) = k;
    }
    g.entry(k, i) = 0;
    return g.insert(i2, 0, k) && g.insert(i1, g.len(i1) - 1, k);
}

// e01sas on the growing lists.
bool swap_arc(GrowingLists &g, Integer in1, Integer in2, Integer io1, Integer io2) noexcept {
    // Slots in, node numbers where the packed edit compares them.
    const bool old_lt = g.number(io1) < g.number(io2), new_lt = g.number(in1) < g.number(in2);
    const Integer old_lo = old_lt ? io1 : io2, old_hi = old_lt ? io2 : io1;
    const Integer new_lo = new_lt ? in1 : in2, new_hi = new_lt ? in2 : in1;
    const auto link = [&](Integer from, Integer to) {
        const Integer gone = from == io1 ? io2 : io1;
        const Integer value = to == in1 ? in2 : in1;
        const Integer after = to == in1 ? io1 : io2;
        g.remove(from, gone);
        const Integer behind = g.index(to, after);
        if (behind == g.len(to) - 1) return g.insert(to, g.number(from) < g.number(to) ? 0 : g.len(to), value);
        return g.insert(to, behind + 1, value);
    };
    return link(old_lo, new_lo) && link(old_hi, new_hi);
}

// The nodes already in the triangulation, by slot (their place along the
// Hilbert curve of GrowingLists), for a node near a point: of the nodes
// before and after a new node's slot along the curve the nearer one, as a
// start for a short walk. A bit per slot, and above them levels of bits,
// one per word of the level below, set where that word has a bit set, so
// that the next set bit either way is found in a few words whatever the
// density of the nodes: the curve keeps nodes near one another in space
// close along it, on clusters and rings as on even data.
class CurveNeighbours {
public:
    explicit CurveNeighbours(Integer n) noexcept {
        std::size_t count = static_cast<std::size_t>(n) + 1, total = 0;
        do {
            count = (count + 63) / 64;
            start_[levels_++] = total;
            total += count;
        } while (count > 1);
        bits_ = Buffer<std::uint64_t>(total);
        if (bits_.ok()) std::fill(bits_.data(), bits_.data() + total, std::uint64_t{0});
    }
    bool ok() const noexcept { return bits_.ok(); }
    void clear() noexcept {
        if (bits_.ok()) std::fill(bits_.data(), bits_.data() + bits_.size(), std::uint64_t{0});
    }

    void add(Integer s) noexcept {
        std::size_t i = static_cast<std::size_t>(s);
        for (int l = 0; l < levels_; ++l, i /= 64) bits_[start_[l] + i / 64] |= std::uint64_t{1} << (i % 64);
    }
    // Of the nodes in the triangulation before and after slot k along the
    // curve, the one nearer to k's point (0 for none).
    Integer near(const GrowingLists &g, Integer k) const noexcept {
        const Integer b = before(k), a = after(k);
        if (b == 0 || a == 0) return b == 0 ? a : b;
        const double px = g.xs(k), py = g.ys(k);
        const auto d2 = [&](Integer s) {
            const double dx = g.xs(s) - px, dy = g.ys(s) - py;
            return dx * dx + dy * dy;
        };
        return d2(a) < d2(b) ? a : b;
    }

private:
    std::uint64_t word(int l, std::size_t i) const noexcept { return bits_[start_[l] + i]; }
    // The highest set slot below k, the lowest above it (0 for none).
    Integer before(Integer k) const noexcept {
        std::size_t i = static_cast<std::size_t>(k);
        int l = 0;
        for (;; ++l, i /= 64) {
            if (l == levels_) return 0;
            const std::uint64_t m = word(l, i / 64) & ((std::uint64_t{1} << (i % 64)) - 1);
            if (m != 0) {
                i = (i / 64) * 64 + static_cast<std::size_t>(63 - __builtin_clzll(m));
                break;
            }
        }
        for (; l > 0; --l) i = i * 64 + static_cast<std::size_t>(63 - __builtin_clzll(word(l - 1, i)));
        return static_cast<Integer>(i);
    }
    Integer after(Integer k) const noexcept {
        std::size_t i = static_cast<std::size_t>(k);
        int l = 0;
        for (;; ++l, i /= 64) {
            if (l == levels_) return 0;
            const std::uint64_t m = i % 64 == 63 ? 0 : word(l, i / 64) & (~std::uint64_t{0} << (i % 64 + 1));
            if (m != 0) {
                i = (i / 64) * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
                break;
            }
        }
        for (; l > 0; --l) i = i * 64 + static_cast<std::size_t>(__builtin_ctzll(word(l - 1, i)));
        return static_cast<Integer>(i);
    }

    int levels_ = 0;
    std::size_t start_[8] = {};
    Buffer<std::uint64_t> bits_{0};
};

// Steps the walk from a node near the new one may take; a longer walk
// leaves the location to the walk from the previous node.
constexpr long kNearBudget = 4096;

// The result of the walk from n0 to node k's point, found from a short
// walk that starts at a node near it: where that walk ends outside the
// hull or on a hull arc, its result is the walk's from any start (the
// hull nodes visible from P, strictly, run in one stretch; a point on a
// hull arc lies in one triangle); where it ends in a triangle,
// walk_result_in gives the result of the walk from n0. False where that
// cannot be had (the short walk runs out of steps, P is a node); the
// caller walks from n0.
bool walk_from_near_node(const GrowingLists &g, const CurveNeighbours &near, Integer n0, Integer k, Integer *i1,
                         Integer *i2, Integer *i3) noexcept {
    const Integer s = near.near(g, k);
    if (s == 0) return false;
    const double px = g.xs(k), py = g.ys(k);
    Integer c[3] = {0, 0, 0};
    if (!locate(g, s, px, py, &c[0], &c[1], &c[2], kNearBudget)) return false;
    if (c[2] <= 0) {
        // (0, 0, 0) cannot happen once a triangle exists; P at an end of a
        // hull arc is a node (the caller's walk decides as before).
        if (c[0] == 0) return false;
        if (c[2] < 0 && ((px == g.xs(c[0]) && py == g.ys(c[0])) || (px == g.xs(c[1]) && py == g.ys(c[1]))))
            return false;
        *i1 = c[0], *i2 = c[1], *i3 = c[2];
        return true;
    }
    return walk_result_in(g, n0, px, py, c, i1, i2, i3);
}

// Steps the walk from the previous node takes before the walk from a node
// near the new one is tried.
constexpr long kWalkBudget = 4;

// What became of one insertion on the growing lists.
enum class Added { yes, no_room, on_one_line };

// e01sax on the growing lists, the walk starting at node prev (the node
// added before). *work counts the arcs the insertion made: those of the new
// node, and one per swap.
Added add_node(GrowingLists &g, CurveNeighbours &near, Integer node, Integer prev, long *work) noexcept {
    // Slots from here on: k is the new node's.
    const Integer k = g.slot(node);
    const Integer n0 = g.slot(prev);
    Integer i1 = 0, i2 = 0, i3 = 0;
    if (!locate(g, n0, g.xs(k), g.ys(k), &i1, &i2, &i3, kWalkBudget) &&
        !(near.ok() && walk_from_near_node(g, near, n0, k, &i1, &i2, &i3)))
        locate(g, n0, g.xs(k), g.ys(k), &i1, &i2, &i3);
    // All nodes on one line with node k cannot happen after the fan, the
    // signs being exact; should the walk say so all the same, the build
    // reports it rather than leave node k out.
    if (i1 == 0) return Added::on_one_line;
    Integer linked = 3;
    if (!(i3 <= 0 ? link_outside(g, k, i1, i2, &linked) : link_inside(g, k, i1, i2, i3))) return Added::no_room;
    *work += linked;
    if (near.ok()) near.add(k);
    const Integer f = g.first(k);
    Integer a = f;
    Integer b = g.entry(k, 1);
    for (;;) {
        const Integer pb = g.index(a, b);
        const Integer q = pb == 0 ? g.last(a) : g.entry(a, pb - 1);
        if (q != 0 && swap_wanted(g, q, k, b, a) == 1) {
            if (!swap_arc(g, q, k, b, a)) return Added::no_room;
            ++*work;
            b = q;
            continue;
        }
        if (b == f) break;
        a = b;
        b = g.after(k, b);
        if (b == 0) break;
    }
    return Added::yes;
}

// The work of the insertions in the numbering order (arcs made, and the
// list entries read in finding a neighbour's place) that the build accepts:
// kWorkPerNode per node added on average beyond kWorkAllowance, before it
// starts again in the mixed order below. Nodes in random order take about
// 160 per node, nodes sorted along x or taken strip by strip 250 to 400, a
// noisy spiral up to 1100 at first. A grid in row order takes about
// 7600 per node at 2e4 nodes, and more as its rows grow: each node of a
// new row lies outside the hull beside the long straight chain of the row
// before, is joined to every node of it that it sees, and the swaps then
// hand that fan of arcs on to the next node, work proportional to the row's
// length for every node. Nodes on a circle in their order along it give
// one node a list as long as the circle.
constexpr long kWorkPerNode = 2048;
constexpr long kWorkAllowance = 1L << 22;

// Finalizer of splitmix64: a fixed scramble of a node's number.
std::uint64_t scramble(std::uint64_t z) noexcept {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The nodes k+1..n in the mixed order: in rounds that double in size, the
// node's round fixed by the trailing zero bits of its scrambled number (half
// the nodes in the last round, a quarter in the one before, ...), and in
// each round along the Hilbert curve of GrowingLists. Each round's nodes lie
// spread over the data however they are numbered, so that a new node sees
// few hull nodes and few arcs swap, and follow one another closely in space.
bool mixed_order(const GrowingLists &g, Integer k, Integer n, Buffer<Integer> *order) noexcept {
    const std::size_t count = static_cast<std::size_t>(n - k);
    constexpr int kRounds = 24;
    Buffer<std::uint64_t> keys(count);
    *order = Buffer<Integer>(count);
    if (!keys.ok() || !order->ok()) return false;
    for (Integer node = k + 1; node <= n; ++node) {
        const std::uint64_t h = scramble(static_cast<std::uint64_t>(node)) | std::uint64_t{1} << kRounds;
        const std::uint64_t round = static_cast<std::uint64_t>(kRounds - __builtin_ctzll(h));
        keys[static_cast<std::size_t>(node - k - 1)] = round << 32 | static_cast<std::uint64_t>(g.slot(node));
    }
    std::sort(keys.data(), keys.data() + count);
    for (std::size_t i = 0; i < count; ++i) (*order)[i] = g.number(static_cast<Integer>(keys[i] & 0xffffffffu));
    return true;
}

}  // namespace

}  // namespace zor::fitting

using namespace zor::fitting;

extern "C" ZOR_API Integer e01sat(Integer in1, Integer in2, Integer io1, Integer io2, const double x[],
                                  const double y[]) {
    struct Arrays {
        const double *x, *y;
        double xs(Integer n) const noexcept { return coord(x, n); }
        double ys(Integer n) const noexcept { return coord(y, n); }
    };
    return swap_wanted(Arrays{x, y}, in1, in2, io1, io2);
}

extern "C" ZOR_API void e01sax(Integer k, const double x[], const double y[], Integer adj[], Integer end[],
                               Integer *ier) {
    Integer i1 = 0, i2 = 0, i3 = 0;
    e01saw(k - 1, coord(x, k), coord(y, k), x, y, adj, end, &i1, &i2, &i3);
    if (i1 == 0) {
        *ier = 1;
        return;
    }
    *ier = 0;
    if (i3 <= 0)
        e01sau(k, i1, i2, adj, end);
    else
        e01sav(k, i1, i2, i3, adj, end);

    // Swap the arcs opposite k until every one of them passes the test; a
    // swap puts the far node q between a and b in k's list, and the arcs
    // a-q and q-b are tested next.
    const Integer kfirst = end_of(end, k - 1) + 1;
    const Integer f = at(adj, kfirst);
    Integer a = f;
    Integer b = at(adj, kfirst + 1);
    for (;;) {
        const Integer pb = e01sar(a, b, adj, end);
        const Integer q = pb == end_of(end, a - 1) + 1 ? at(adj, end_of(end, a)) : at(adj, pb - 1);
        if (q != 0 && e01sat(q, k, b, a, x, y) == 1) {
            e01sas(q, k, b, a, adj, end);
            b = q;
            continue;
        }
        if (b == f) return;
        a = b;
        const Integer p = e01sar(k, b, adj, end);
        b = p == end_of(end, k) ? at(adj, end_of(end, k - 1) + 1) : at(adj, p + 1);
        if (b == 0) return;
    }
}

void zor::fitting::build_triangulation(Integer n, const double x[], const double y[], Integer adj[], Integer end[],
                                       Integer *ier, BuildCount *tally) noexcept {
    if (n < 3) {
        *ier = 1;
        return;
    }
    *ier = 0;
    // The collinear list L in end(1..count): it starts as (1, 2), its first
    // node nl and last node nr.
    at(end, 1) = 1;
    at(end, 2) = 2;
    Integer count = 2, nl = 1, nr = 2;
    Integer k = 3;
    for (;; ++k) {
        if (count == n) {
            *ier = 2;
            return;
        }
        // The side of k from the line nl->nr, and then its place on the
        // line, with exact signs: collinear means collinear exactly.
        const double xl = coord(x, nl), yl = coord(y, nl), xk = coord(x, k), yk = coord(y, k);
        const int side = orientation(xl, yl, coord(x, nr), coord(y, nr), xk, yk);
        if (side > 0) {
            // k left of the line's direction: reverse L so that k lies right.
            for (Integer i = 1, j = count; i < j; ++i, --j) {
                const Integer t = at(end, i);
                at(end, i) = at(end, j);
                at(end, j) = t;
            }
            break;
        }
        if (side < 0) break;
        if (dot_sign(xl, yl, xk, yk, coord(x, nr), coord(y, nr)) <= 0) {
            e01saq(1, count, 1, end);
            at(end, 1) = k;
            nl = k;
        } else {
            Integer place = 0;
            for (Integer j = 2; j <= count; ++j) {
                const Integer node = at(end, j);
                const double xn = coord(x, node), yn = coord(y, node);
                if (dot_sign(xn, yn, xk, yk, xl, yl) >= 0) {
                    place = j;
                    break;
                }
            }
            if (place != 0) {
                e01saq(place, count, 1, end);
                at(end, place) = k;
            } else {
                at(end, count + 1) = k;
                nr = k;
            }
        }
        ++count;
    }
    build_fan(k, adj, end);
    if (k == n) return;
    // The other nodes go in one at a time: on growing lists, packed once at
    // the end; where the room for them cannot be had, on the packed lists.
    // They go in in their numbering order while that makes few arcs per
    // node; beyond that the build starts again from the fan with the nodes
    // after it in the mixed order.
    GrowingLists grow(n, x, y);
    bool growing = grow.ok();
    CurveNeighbours near(n);
    const auto from_fan = [&] {
        for (Integer node = 1; node <= k && growing; ++node) growing = grow.import(node, adj, end);
        for (Integer node = 1; node <= k && growing && near.ok(); ++node) near.add(grow.slot(node));
    };
    from_fan();
    long work = 0;
    bool mixed = false, tried = false;
    zor::Buffer<Integer> order;
    for (Integer node = k + 1; node <= n && growing && !mixed; ++node) {
        const Added added = add_node(grow, near, node, node - 1, &work);
        if (added == Added::on_one_line) {
            *ier = 3;
            return;
        }
        growing = added == Added::yes;
        if (growing && !tried && node < n && work + grow.scanned() > kWorkPerNode * (node - k) + kWorkAllowance) {
            tried = true;
            mixed = mixed_order(grow, k, n, &order);
        }
    }
    if (tally != nullptr) *tally = BuildCount{work, grow.scanned(), mixed};
    if (growing && mixed) {
        grow.clear();
        near.clear();
        from_fan();
        Integer prev = k;
        for (std::size_t i = 0; i < order.size() && growing; ++i) {
            const Integer node = order[i];
            const Added added = add_node(grow, near, node, prev, &work);
            if (added == Added::on_one_line) {
                *ier = 3;
                return;
            }
            growing = added == Added::yes;
            prev = node;
        }
    }
    if (growing) {
        grow.pack(adj, end);
        return;
    }
    // The growing lists failed (the last node's edits may be half made):
    // the packed lists still hold the fan only, so start again from there.
    for (Integer node = k + 1; node <= n; ++node) {
        Integer added = 0;
        e01sax(node, x, y, adj, end, &added);
        if (added != 0) {
            *ier = 3;
            return;
        }
    }
}

extern "C" ZOR_API void e01say(Integer n, const double x[], const double y[], Integer adj[], Integer end[],
                               Integer *ier) {
    build_triangulation(n, x, y, adj, end, ier, nullptr);
}
