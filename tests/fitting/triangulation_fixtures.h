// Helpers of the triangulation tests: a triangulation's storage, its
// triangles, and checks of every invariant of the adjacency lists. With
// integer coordinates (at most 2^20 in magnitude) the orientation and
// in-circle tests below are exact.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "zorvane/e01.h"

namespace fitting_test {

struct Triangulation {
    std::vector<double> x, y;
    std::vector<Integer> adj, end;

    Integer n() const { return static_cast<Integer>(x.size()); }
    // Storage for the lists of all nodes, filled with a marker.
    void reset() {
        adj.assign(6 * x.size(), -99);
        end.assign(x.size(), -99);
    }
    Integer build() {
        reset();
        Integer ier = -7;
        e01say(n(), x.data(), y.data(), adj.data(), end.data(), &ier);
        return ier;
    }
    Integer start(Integer node) const { return node > 1 ? end[node - 2] + 1 : 1; }
    // Node's list, the closing 0 included.
    std::vector<Integer> list(Integer node) const {
        return std::vector<Integer>(adj.begin() + (start(node) - 1), adj.begin() + end[node - 1]);
    }
};

using Triple = std::array<Integer, 3>;

// The triangles of nodes 1..count, as sorted vertex triples.
inline std::set<Triple> triangles(const Triangulation &t, Integer count) {
    std::set<Triple> out;
    for (Integer node = 1; node <= count; ++node) {
        const std::vector<Integer> l = t.list(node);
        const bool boundary = l.back() == 0;
        const std::size_t m = boundary ? l.size() - 1 : l.size();
        for (std::size_t i = 0; i < m; ++i) {
            if (boundary && i + 1 == m) break;
            Triple tr = {node, l[i], l[(i + 1) % m]};
            std::sort(tr.begin(), tr.end());
            out.insert(tr);
        }
    }
    return out;
}

// Twice the signed area of a, b, c; exact for integer coordinates.
inline double orient(const Triangulation &t, Integer a, Integer b, Integer c) {
    return (t.x[b - 1] - t.x[a - 1]) * (t.y[c - 1] - t.y[a - 1]) -
           (t.y[b - 1] - t.y[a - 1]) * (t.x[c - 1] - t.x[a - 1]);
}

// Position of `v` in `l`, or -1.
inline long find(const std::vector<Integer> &l, Integer v) {
    const auto it = std::find(l.begin(), l.end(), v);
    return it == l.end() ? -1 : static_cast<long>(it - l.begin());
}

// The entry after `v` in node's list, cyclically for an interior list, 0
// after the last neighbour of a boundary list.
inline Integer after(const std::vector<Integer> &l, Integer v) {
    const long i = find(l, v);
    if (l.back() == 0) return l[static_cast<std::size_t>(i) + 1];
    return l[static_cast<std::size_t>(i + 1) % l.size()];
}

// Every structural and orientation invariant of the lists of nodes
// 1..count: packed storage, 0 only closing boundary lists, neighbours
// distinct and mutual, consecutive neighbours forming counterclockwise
// triangles seen alike from all three vertices (ccw(a, b, c) decides
// counterclockwise; by default the sign of orient, exact for integer
// coordinates), each hull node naming the one before it, and the counts
// 6n - 6 - nb entries and 2n - 2 - nb triangles.
template <class Ccw>
void expect_valid(const Triangulation &t, Integer count, const std::string &where, Ccw ccw) {
    SCOPED_TRACE(where);
    Integer nb = 0, previous_end = 0;
    for (Integer node = 1; node <= count; ++node) {
        const Integer e = t.end[node - 1];
        ASSERT_GT(e, previous_end + 1) << "node " << node;
        ASSERT_LE(e, 6 * count) << "node " << node;
        previous_end = e;
        const std::vector<Integer> l = t.list(node);
        const bool boundary = l.back() == 0;
        nb += boundary ? 1 : 0;
        const std::size_t m = boundary ? l.size() - 1 : l.size();
        ASSERT_GE(m, boundary ? 2u : 3u) << "node " << node;
        std::set<Integer> seen;
        for (std::size_t i = 0; i < m; ++i) {
            const Integer v = l[i];
            ASSERT_TRUE(v >= 1 && v <= count && v != node) << "node " << node << " entry " << v;
            ASSERT_TRUE(seen.insert(v).second) << "node " << node << " repeats " << v;
            ASSERT_GE(find(t.list(v), node), 0) << "arc " << node << "-" << v << " one-sided";
        }
        for (std::size_t i = 0; i < m; ++i) {
            if (boundary && i + 1 == m) break;
            const Integer a = l[i], b = l[(i + 1) % m];
            ASSERT_TRUE(ccw(node, a, b)) << "triangle " << node << " " << a << " " << b << " not counterclockwise";
            // Seen from a: b then node; seen from b: node then a.
            ASSERT_EQ(after(t.list(a), b), node) << "triangle " << node << " " << a << " " << b;
            ASSERT_EQ(after(t.list(b), node), a) << "triangle " << node << " " << a << " " << b;
        }
        if (boundary) {
            // The next hull node names this one as its previous.
            const std::vector<Integer> nl = t.list(l[0]);
            ASSERT_EQ(nl.back(), 0) << "node " << node;
            ASSERT_EQ(nl[nl.size() - 2], node) << "hull after node " << node;
        }
    }
    EXPECT_EQ(t.end[count - 1], 6 * count - 6 - nb);
    EXPECT_EQ(static_cast<Integer>(triangles(t, count).size()), 2 * count - 2 - nb);
}

inline void expect_valid(const Triangulation &t, Integer count, const std::string &where) {
    expect_valid(t, count, where, [&t](Integer a, Integer b, Integer c) { return orient(t, a, b, c) > 0.0; });
}

// The empty-circumcircle property, exactly, for integer coordinates: no
// node lies strictly inside the circumcircle of any triangle.
inline void expect_delaunay_exact(const Triangulation &t, Integer count, const std::string &where) {
    SCOPED_TRACE(where);
    for (const Triple &tr : triangles(t, count)) {
        Integer a = tr[0], b = tr[1], c = tr[2];
        if (orient(t, a, b, c) < 0) std::swap(b, c);
        for (Integer d = 1; d <= count; ++d) {
            if (d == a || d == b || d == c) continue;
            const auto dx = [&](Integer v) { return static_cast<__int128>(t.x[v - 1] - t.x[d - 1]); };
            const auto dy = [&](Integer v) { return static_cast<__int128>(t.y[v - 1] - t.y[d - 1]); };
            const __int128 la = dx(a) * dx(a) + dy(a) * dy(a), lb = dx(b) * dx(b) + dy(b) * dy(b),
                           lc = dx(c) * dx(c) + dy(c) * dy(c);
            const __int128 det = la * (dx(b) * dy(c) - dy(b) * dx(c)) - lb * (dx(a) * dy(c) - dy(a) * dx(c)) +
                                 lc * (dx(a) * dy(b) - dy(a) * dx(b));
            ASSERT_LE(det, 0) << "node " << d << " inside circle of " << a << " " << b << " " << c;
        }
    }
}

// Twice the area of the convex hull of nodes 1..count (monotone chain),
// exact for integer coordinates.
inline double hull_area2(const Triangulation &t, Integer count) {
    std::vector<std::pair<double, double>> p;
    for (Integer i = 0; i < count; ++i) p.emplace_back(t.x[i], t.y[i]);
    std::sort(p.begin(), p.end());
    const auto cross = [](const auto &o, const auto &a, const auto &b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<double, double>> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, lo = k + 1; i-- > 0;) {
        while (k >= lo && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    double area = 0.0;
    for (std::size_t i = 0; i + 1 < k; ++i) area += h[i].first * h[i + 1].second - h[i + 1].first * h[i].second;
    return area;
}

inline double triangle_area2(const Triangulation &t, Integer count) {
    double sum = 0.0;
    for (const Triple &tr : triangles(t, count)) {
        const double o = orient(t, tr[0], tr[1], tr[2]);
        sum += o < 0 ? -o : o;
    }
    return sum;
}

}  // namespace fitting_test
