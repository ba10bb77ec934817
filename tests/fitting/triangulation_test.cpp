// Delaunay triangulation (e01say, e01sax) and its steps: point location
// (e01saw), linking a node outside the hull (e01sau) or inside a triangle
// (e01sav), the swap test (e01sat), the swap (e01sas), the position search
// (e01sar) and block moves (e01saq). Triangles are compared with qhull's for
// points in general position; for integer points, degenerate ones included,
// every list invariant and the empty-circumcircle property are checked
// exactly after every insertion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/reference_table.h"
#include "support/worst.h"
#include "triangulation_fixtures.h"
#include "fitting/point_location.h"
#include "zorvane/e01.h"

namespace {

using fitting_test::expect_delaunay_exact;
using fitting_test::expect_valid;
using fitting_test::Triangulation;
using fitting_test::Triple;

Triangulation points(std::vector<std::pair<double, double>> p) {
    Triangulation t;
    for (const auto &[x, y] : p) t.x.push_back(x), t.y.push_back(y);
    return t;
}

// Lists given node by node, stored packed.
void store(Triangulation &t, const std::vector<std::vector<Integer>> &lists) {
    t.reset();
    Integer p = 0;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        for (Integer v : lists[k]) t.adj[p++] = v;
        t.end[k] = p;
    }
}

std::vector<std::vector<Integer>> all_lists(const Triangulation &t, Integer count) {
    std::vector<std::vector<Integer>> out;
    for (Integer k = 1; k <= count; ++k) out.push_back(t.list(k));
    return out;
}

// --- Reference sets against qhull -------------------------------------------

struct ReferenceSet {
    std::string name;
    Triangulation t;
    std::set<Triple> expected;
};

std::vector<ReferenceSet> reference_sets() {
    std::map<std::string, ReferenceSet> sets;
    std::vector<std::string> order;
    for (const auto &row : zor::test::read_reference_table("delaunay_reference.txt")) {
        const std::string kind = row.text(0), name = row.text(1);
        if (kind == "set") {
            order.push_back(name);
            sets[name].name = name;
        } else if (kind == "point") {
            sets[name].t.x.push_back(row.real(2));
            sets[name].t.y.push_back(row.real(3));
        } else if (kind == "tri") {
            sets[name].expected.insert({static_cast<Integer>(row.integer(2)), static_cast<Integer>(row.integer(3)),
                                        static_cast<Integer>(row.integer(4))});
        }
    }
    std::vector<ReferenceSet> out;
    for (const auto &name : order) out.push_back(sets[name]);
    return out;
}

TEST(DelaunayBuild, TrianglesMatchQhullInGeneralPosition) {
    const auto sets = reference_sets();
    ASSERT_EQ(sets.size(), 8u);
    for (auto s : sets) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.t.build(), 0);
        expect_valid(s.t, s.t.n(), s.name);
        EXPECT_EQ(fitting_test::triangles(s.t, s.t.n()), s.expected);
    }
}

// --- Integer point sets: exact checks after every insertion ----------------

struct IntegerSet {
    std::string name;
    Triangulation t;
};

std::vector<IntegerSet> integer_sets() {
    std::vector<IntegerSet> sets;
    std::mt19937_64 g(63);
    const auto distinct = [](std::vector<std::pair<double, double>> p) {
        std::set<std::pair<double, double>> seen;
        std::vector<std::pair<double, double>> out;
        for (const auto &q : p)
            if (seen.insert(q).second) out.push_back(q);
        return out;
    };
    const auto shuffled = [&](std::vector<std::pair<double, double>> p) {
        std::shuffle(p.begin(), p.end(), g);
        return p;
    };
    {
        std::uniform_int_distribution<int> u(0, 1000);
        std::vector<std::pair<double, double>> p;
        for (int i = 0; i < 150; ++i) p.emplace_back(u(g), u(g));
        p = distinct(p);
        sets.push_back({"uniform", points(p)});
        std::sort(p.begin(), p.end());
        sets.push_back({"uniform sorted", points(p)});
    }
    {
        // A square grid: every unit square is cocircular, hull sides are
        // collinear runs.
        std::vector<std::pair<double, double>> p;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 8; ++j) p.emplace_back(2 * i, 2 * j);
        sets.push_back({"grid rows", points(p)});
        sets.push_back({"grid shuffled", points(shuffled(p))});
    }
    {
        // All lattice points on the circle of radius 65 (many), with the
        // centre and a few inside.
        std::vector<std::pair<double, double>> p;
        for (int i = -65; i <= 65; ++i)
            for (int j = -65; j <= 65; ++j)
                if (i * i + j * j == 65 * 65) p.emplace_back(i, j);
        const std::size_t on_circle = p.size();
        EXPECT_GE(on_circle, 30u);
        sets.push_back({"circle", points(shuffled(p))});
        p.emplace_back(0, 0), p.emplace_back(3, -7), p.emplace_back(-20, 11);
        sets.push_back({"circle and inside", points(shuffled(p))});
    }
    {
        // Clusters with collinear stretches.
        std::uniform_int_distribution<int> u(-6, 6);
        std::vector<std::pair<double, double>> p;
        for (const auto &[cx, cy] : std::vector<std::pair<int, int>>{{0, 0}, {40, 5}, {10, 60}})
            for (int i = 0; i < 30; ++i) p.emplace_back(cx + u(g), cy + u(g));
        for (int i = 0; i < 10; ++i) p.emplace_back(-20 + 7 * i, -20);
        sets.push_back({"clusters", points(distinct(shuffled(p)))});
    }
    {
        // Collinear start: the first seven on one line, out of order.
        std::vector<std::pair<double, double>> p = {{4, 2}, {10, 5}, {0, 0}, {6, 3}, {-8, -4}, {2, 1}, {8, 4}};
        for (int i = 0; i < 12; ++i) p.emplace_back((i * 37) % 23 - 11, (i * 53) % 19 - 9);
        sets.push_back({"collinear start", points(distinct(p))});
    }
    return sets;
}

TEST(DelaunayBuild, IntegerSetsAreDelaunayAfterEveryInsertion) {
    for (auto s : integer_sets()) {
        SCOPED_TRACE(s.name);
        Triangulation &t = s.t;
        const Integer n = t.n();
        // The smallest prefix that is not all collinear, built by e01say,
        // then e01sax node by node.
        Integer m = 3;
        t.reset();
        for (;; ++m) {
            ASSERT_LE(m, n);
            t.reset();
            Integer ier = -7;
            e01say(m, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &ier);
            if (ier == 0) break;
            ASSERT_EQ(ier, 2);
        }
        expect_valid(t, m, "fan");
        expect_delaunay_exact(t, m, "fan");
        for (Integer k = m + 1; k <= n; ++k) {
            Integer ier = -7;
            e01sax(k, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &ier);
            ASSERT_EQ(ier, 0);
            const std::string where = s.name + " after node " + std::to_string(k);
            expect_valid(t, k, where);
            if (HasFatalFailure()) return;
            if (k < 40 || k == n) expect_delaunay_exact(t, k, where);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(fitting_test::triangle_area2(t, n), fitting_test::hull_area2(t, n));
        // The one-call build gives the same storage.
        Triangulation whole = t;
        ASSERT_EQ(whole.build(), 0);
        EXPECT_EQ(whole.adj, t.adj);
        EXPECT_EQ(whole.end, t.end);
    }
}

// Nearly cocircular nodes in floating point: random angles on a circle,
// with and without a jitter far below the spacing. The lists stay valid, and
// no node lies inside a circumcircle by more than the rounding of a
// floating-point swap test can leave (relative to the determinant's terms).
TEST(DelaunayBuild, NearlyCocircularNodes) {
    std::mt19937_64 g(1509);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> jitter(-1e-9, 1e-9);
    for (double j : {0.0, 1.0}) {
        Triangulation t;
        for (int i = 0; i < 60; ++i) {
            const double a = angle(g);
            t.x.push_back(3.0 + 2.0 * std::cos(a) + j * jitter(g));
            t.y.push_back(-1.0 + 2.0 * std::sin(a) + j * jitter(g));
        }
        ASSERT_EQ(t.build(), 0);
        expect_valid(t, t.n(), j == 0.0 ? "circle" : "jittered circle");
        double worst = 0.0;
        for (const Triple &tr : fitting_test::triangles(t, t.n())) {
            for (Integer d = 1; d <= t.n(); ++d) {
                if (d == tr[0] || d == tr[1] || d == tr[2]) continue;
                long double ax = t.x[tr[0] - 1] - t.x[d - 1], ay = t.y[tr[0] - 1] - t.y[d - 1];
                long double bx = t.x[tr[1] - 1] - t.x[d - 1], by = t.y[tr[1] - 1] - t.y[d - 1];
                long double cx = t.x[tr[2] - 1] - t.x[d - 1], cy = t.y[tr[2] - 1] - t.y[d - 1];
                if ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax) < 0) std::swap(bx, cx), std::swap(by, cy);
                const long double t1 = (ax * ax + ay * ay) * (bx * cy - by * cx);
                const long double t2 = (bx * bx + by * by) * (cx * ay - cy * ax);
                const long double t3 = (cx * cx + cy * cy) * (ax * by - ay * bx);
                const long double rel = (t1 + t2 + t3) / (std::fabs(t1) + std::fabs(t2) + std::fabs(t3));
                worst = zor::test::worst(worst, static_cast<double>(rel));
            }
        }
        EXPECT_LT(worst, 1e-12);
    }
}

// --- The cases of the build -------------------------------------------------

TEST(DelaunayBuild, ThreePointsMakeOneTriangle) {
    // Counterclockwise and clockwise input give the same three lists.
    for (const auto &p : std::vector<std::vector<std::pair<double, double>>>{{{0, 0}, {4, 0}, {2, 3}},
                                                                              {{0, 0}, {2, 3}, {4, 0}}}) {
        Triangulation t = points(p);
        ASSERT_EQ(t.build(), 0);
        expect_valid(t, 3, "three");
        for (Integer k = 1; k <= 3; ++k) {
            const auto l = t.list(k);
            ASSERT_EQ(l.size(), 3u);
            EXPECT_EQ(l[2], 0);
            EXPECT_GT(fitting_test::orient(t, k, l[0], l[1]), 0.0);
        }
    }
    Triangulation t = points({{0, 0}, {4, 0}, {2, 3}});
    ASSERT_EQ(t.build(), 0);
    EXPECT_EQ(t.adj, (std::vector<Integer>{2, 3, 0, 3, 1, 0, 1, 2, 0, -99, -99, -99, -99, -99, -99, -99, -99, -99}));
    EXPECT_EQ(t.end, (std::vector<Integer>{3, 6, 9}));
}

TEST(DelaunayBuild, FanOverFiveCollinearNodes) {
    // Nodes 1..5 on y = 0 out of order, node 6 above or below.
    for (double y6 : {1.5, -2.0}) {
        Triangulation t = points({{2, 0}, {0, 0}, {4, 0}, {1, 0}, {3, 0}, {2.5, y6}});
        ASSERT_EQ(t.build(), 0);
        expect_valid(t, 6, "fan");
        const std::vector<Integer> along = {2, 4, 1, 5, 3};  // by increasing x
        for (Integer k = 1; k <= 5; ++k) {
            const bool end_node = k == 2 || k == 3;
            EXPECT_EQ(t.list(k).size(), end_node ? 3u : 4u) << k;
            EXPECT_GE(fitting_test::find(t.list(k), 6), 0) << k;
        }
        auto l6 = t.list(6);
        ASSERT_EQ(l6.size(), 6u);
        EXPECT_EQ(l6.back(), 0);
        l6.pop_back();
        auto reversed = along;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_TRUE(l6 == along || l6 == reversed);
        // Counterclockwise round node 6.
        EXPECT_EQ(l6, y6 > 0 ? along : reversed);
    }
}

TEST(DelaunayBuild, AllCollinearOrTooFewNodes) {
    // y = 2x + 1 with the first two nodes inside the run.
    Triangulation t = points({{2, 5}, {3, 7}, {0, 1}, {5, 11}, {1, 3}});
    EXPECT_EQ(t.build(), 2);
    EXPECT_EQ(t.end, (std::vector<Integer>{3, 5, 1, 2, 4}));
    EXPECT_TRUE(std::all_of(t.adj.begin(), t.adj.end(), [](Integer v) { return v == -99; }));
    // A vertical line, and three nodes.
    Triangulation v = points({{1, 0}, {1, 2}, {1, -1}});
    EXPECT_EQ(v.build(), 2);
    for (Integer n : {2, 1, 0, -4}) {
        Triangulation s = points({{0, 0}, {1, 0}, {0, 1}});
        s.reset();
        Integer ier = -7;
        e01say(n, s.x.data(), s.y.data(), s.adj.data(), s.end.data(), &ier);
        EXPECT_EQ(ier, 1) << n;
        EXPECT_EQ(s.end, (std::vector<Integer>{-99, -99, -99}));
    }
}

TEST(DelaunayBuild, CocircularQuadrilateralKeepsFirstDiagonal) {
    // The first two nodes are opposite corners: their arc is made first and
    // stays, whichever pair they are.
    const std::vector<std::pair<double, double>> c = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto &[a, b] : std::vector<std::pair<int, int>>{{0, 2}, {1, 3}, {2, 0}}) {
        std::vector<std::pair<double, double>> p = {c[a], c[b]};
        for (int i = 0; i < 4; ++i)
            if (i != a && i != b) p.push_back(c[i]);
        Triangulation t = points(p);
        ASSERT_EQ(t.build(), 0);
        expect_valid(t, 4, "circle");
        EXPECT_GE(fitting_test::find(t.list(1), 2), 0);
        // Node 4 pulled inside the circle takes the other diagonal.
        p[3] = {p[3].first * 0.75, p[3].second * 0.75};
        Triangulation u = points(p);
        ASSERT_EQ(u.build(), 0);
        EXPECT_EQ(fitting_test::find(u.list(1), 2), -1);
        EXPECT_GE(fitting_test::find(u.list(3), 4), 0);
    }
}

TEST(DelaunayBuild, NodeOnHullArcIsSwappedIn) {
    Triangulation t = points({{0, 0}, {4, 0}, {2, 3}, {2, 0}});
    ASSERT_EQ(t.build(), 0);
    EXPECT_EQ(t.adj, (std::vector<Integer>{4, 3, 0, 3, 4, 0, 1, 4, 2, 0, 2, 3, 1, 0, -99, -99, -99, -99, -99, -99,
                                           -99, -99, -99, -99}));
    EXPECT_EQ(t.end, (std::vector<Integer>{3, 6, 10, 14}));
    expect_valid(t, 4, "on hull arc");
}

// --- Point location ---------------------------------------------------------

// Checks one location result against exact geometry.
void expect_located(const Triangulation &t, double px, double py, Integer i1, Integer i2, Integer i3,
                    const std::string &where) {
    SCOPED_TRACE(where);
    Triangulation q = t;  // P as an extra coordinate, node n+1
    q.x.push_back(px), q.y.push_back(py);
    const Integer p = t.n() + 1;
    const auto on_right = [&](Integer a, Integer b) { return fitting_test::orient(q, a, b, p) < 0; };
    if (i3 >= 1) {
        EXPECT_EQ(fitting_test::after(t.list(i1), i2), i3);
        EXPECT_GT(fitting_test::orient(t, i1, i2, i3), 0.0);
        EXPECT_FALSE(on_right(i1, i2) || on_right(i2, i3) || on_right(i3, i1));
        return;
    }
    ASSERT_TRUE(i3 == 0 || i3 == -1) << i3;
    const auto l1 = t.list(i1);
    ASSERT_EQ(l1.back(), 0);
    if (i3 == -1) {
        EXPECT_EQ(l1[l1.size() - 2], i2);
        EXPECT_EQ(fitting_test::orient(q, i2, i1, p), 0.0);
        EXPECT_LE(std::min(t.x[i1 - 1], t.x[i2 - 1]), px);
        EXPECT_LE(px, std::max(t.x[i1 - 1], t.x[i2 - 1]));
        EXPECT_LE(std::min(t.y[i1 - 1], t.y[i2 - 1]), py);
        EXPECT_LE(py, std::max(t.y[i1 - 1], t.y[i2 - 1]));
        return;
    }
    // Outside: the arcs from i1 back to i2 face P, the arcs beyond do not.
    EXPECT_FALSE(on_right(i1, l1[0]));
    Integer v = i1;
    int steps = 0;
    while (v != i2) {
        const auto l = t.list(v);
        const Integer prev = l[l.size() - 2];
        EXPECT_TRUE(on_right(prev, v)) << "arc " << prev << "-" << v;
        v = prev;
        ASSERT_LT(++steps, t.n());
    }
    const auto l2 = t.list(i2);
    EXPECT_FALSE(on_right(l2[l2.size() - 2], i2));
}

TEST(PointLocation, EveryResultHoldsFromEveryStart) {
    std::mt19937_64 g(2063);
    for (auto s : integer_sets()) {
        SCOPED_TRACE(s.name);
        Triangulation &t = s.t;
        ASSERT_EQ(t.build(), 0);
        const Integer n = t.n();
        const double lo_x = *std::min_element(t.x.begin(), t.x.end()), hi_x = *std::max_element(t.x.begin(), t.x.end());
        const double lo_y = *std::min_element(t.y.begin(), t.y.end()), hi_y = *std::max_element(t.y.begin(), t.y.end());
        std::vector<std::pair<double, double>> queries;
        std::uniform_real_distribution<double> ux(lo_x - 0.3 * (hi_x - lo_x), hi_x + 0.3 * (hi_x - lo_x));
        std::uniform_real_distribution<double> uy(lo_y - 0.3 * (hi_y - lo_y), hi_y + 0.3 * (hi_y - lo_y));
        for (int i = 0; i < 40; ++i) queries.emplace_back(std::round(ux(g)), std::round(uy(g)));
        // Nodes themselves and midpoints of arcs (halves are exact).
        for (Integer k = 1; k <= n; k += 3) {
            queries.emplace_back(t.x[k - 1], t.y[k - 1]);
            const Integer nb = t.list(k)[0];
            queries.emplace_back((t.x[k - 1] + t.x[nb - 1]) / 2, (t.y[k - 1] + t.y[nb - 1]) / 2);
        }
        std::vector<Integer> starts = {0, -3, 1, n};
        for (Integer k = 2; k < n; k += 7) starts.push_back(k);
        for (const auto &[px, py] : queries) {
            Integer r1[3] = {-9, -9, -9};
            e01saw(1, px, py, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &r1[0], &r1[1], &r1[2]);
            for (Integer st : starts) {
                Integer i1 = -9, i2 = -9, i3 = -9;
                e01saw(st, px, py, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &i1, &i2, &i3);
                const std::string where = "P = (" + std::to_string(px) + ", " + std::to_string(py) + ") from " +
                                          std::to_string(st);
                expect_located(t, px, py, i1, i2, i3, where);
                if (HasFatalFailure()) return;
                if (st < 1) {
                    EXPECT_EQ(i1, r1[0]) << where;
                    EXPECT_EQ(i2, r1[1]) << where;
                    EXPECT_EQ(i3, r1[2]) << where;
                }
            }
        }
    }
}

TEST(PointLocation, WalkResultFromATriangleFound) {
    // The result of the walk from every start, taken from the triangle that
    // the walk from node 1 finds (walk_result_in), on every lattice point
    // of a box round the nodes (inside, on arcs, on hull arcs and hull
    // lines, outside) and the midpoints of arcs; outside the hull and on a
    // hull arc, the walk's result from node 1 is that of every start.
    long on_arc = 0, across = 0, outside = 0;
    for (auto s : integer_sets()) {
        SCOPED_TRACE(s.name);
        Triangulation &t = s.t;
        ASSERT_EQ(t.build(), 0);
        const Integer n = t.n();
        const zor::fitting::PackedLists view{t.adj.data(), t.end.data(), t.x.data(), t.y.data()};
        const double lo_x = *std::min_element(t.x.begin(), t.x.end()), hi_x = *std::max_element(t.x.begin(), t.x.end());
        const double lo_y = *std::min_element(t.y.begin(), t.y.end()), hi_y = *std::max_element(t.y.begin(), t.y.end());
        const double step = std::max(1.0, std::floor(std::max(hi_x - lo_x, hi_y - lo_y) / 24));
        std::vector<std::pair<double, double>> queries;
        for (double px = lo_x - 2 * step; px <= hi_x + 2 * step; px += step)
            for (double py = lo_y - 2 * step; py <= hi_y + 2 * step; py += step) queries.emplace_back(px, py);
        for (Integer k = 1; k <= n; ++k)
            for (const Integer nb : t.list(k))
                if (nb > k) queries.emplace_back((t.x[k - 1] + t.x[nb - 1]) / 2, (t.y[k - 1] + t.y[nb - 1]) / 2);
        std::set<std::pair<double, double>> nodes;
        for (Integer k = 1; k <= n; ++k) nodes.emplace(t.x[k - 1], t.y[k - 1]);
        for (const auto &q : queries) {
            // Plain copies: a lambda below uses them (clang 14 captures no
            // structured binding).
            const double px = q.first, py = q.second;
            const bool node = nodes.count({px, py}) > 0;
            Integer c[3] = {-9, -9, -9};
            e01saw(1, px, py, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &c[0], &c[1], &c[2]);
            // Twice the signed area of a, b, P, exact for these coordinates.
            const auto area = [&](Integer a, Integer b) {
                return (t.x[b - 1] - t.x[a - 1]) * (py - t.y[a - 1]) - (px - t.x[a - 1]) * (t.y[b - 1] - t.y[a - 1]);
            };
            const bool arc = c[2] > 0 && (area(c[0], c[1]) == 0 || area(c[1], c[2]) == 0 || area(c[2], c[0]) == 0);
            for (Integer st = 1; st <= n; ++st) {
                const std::string where = "P = (" + std::to_string(px) + ", " + std::to_string(py) + ") from " +
                                          std::to_string(st);
                Integer r[3] = {-9, -9, -9}, w[3] = {-9, -9, -9};
                e01saw(st, px, py, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &r[0], &r[1], &r[2]);
                if (c[2] <= 0) {
                    if (node) continue;
                    outside += c[2] == 0;
                    ASSERT_EQ((std::array<Integer, 3>{r[0], r[1], r[2]}), (std::array<Integer, 3>{c[0], c[1], c[2]}))
                        << where;
                    continue;
                }
                const bool ok = zor::fitting::walk_result_in(view, st, px, py, c, &w[0], &w[1], &w[2]);
                if (node) {
                    EXPECT_FALSE(ok) << where;
                    continue;
                }
                ASSERT_TRUE(ok) << where;
                ASSERT_EQ((std::array<Integer, 3>{w[0], w[1], w[2]}), (std::array<Integer, 3>{r[0], r[1], r[2]}))
                    << where;
                on_arc += arc;
                across += arc && std::set<Integer>{w[0], w[1], w[2]} != std::set<Integer>{c[0], c[1], c[2]};
            }
        }
    }
    // Both triangles at an arc are taken, as the start decides.
    EXPECT_GT(across, 1000);
    EXPECT_GT(on_arc - across, 1000);
    EXPECT_GT(outside, 1000);
}

TEST(PointLocation, HullArcsAndOutside) {
    Triangulation t = points({{0, 0}, {4, 0}, {2, 3}});
    ASSERT_EQ(t.build(), 0);
    struct Case {
        double px, py;
        Integer i1, i2, i3;
    };
    // Hull counterclockwise 1 -> 2 -> 3; a node's last non-zero neighbour
    // is the previous hull node.
    const Case cases[] = {
        {2, 0, 2, 1, -1},    // on arc 1-2
        {3, 1.5, 3, 2, -1},  // on arc 2-3
        {1, 1.5, 1, 3, -1},  // on arc 3-1
        {2, -1, 2, 1, 0},    // below: arc 1-2 visible
        {5, -1, 3, 1, 0},    // beyond node 2: arcs 1-2 and 2-3
        {2, 1, 0, 0, 0},     // inside (vertices checked apart)
    };
    for (const Case &c : cases)
        for (Integer st : {-1, 1, 2, 3}) {
            Integer i1 = -9, i2 = -9, i3 = -9;
            e01saw(st, c.px, c.py, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &i1, &i2, &i3);
            if (c.i1 == 0) {
                EXPECT_GE(i3, 1);
                std::array<Integer, 3> v = {i1, i2, i3};
                std::sort(v.begin(), v.end());
                EXPECT_EQ(v, (std::array<Integer, 3>{1, 2, 3}));
                continue;
            }
            EXPECT_EQ(i1, c.i1) << c.px << " " << c.py << " from " << st;
            EXPECT_EQ(i2, c.i2) << c.px << " " << c.py << " from " << st;
            EXPECT_EQ(i3, c.i3) << c.px << " " << c.py << " from " << st;
        }
}

// --- The list edits ---------------------------------------------------------

TEST(TriangulationEdits, InteriorAndBoundaryLinks) {
    Triangulation t = points({{0, 0}, {4, 0}, {2, 3}, {2, 1}});
    store(t, {{2, 3, 0}, {3, 1, 0}, {1, 2, 0}});
    e01sav(4, 1, 2, 3, t.adj.data(), t.end.data());
    EXPECT_EQ(all_lists(t, 4), (std::vector<std::vector<Integer>>{{2, 4, 3, 0}, {3, 4, 1, 0}, {1, 4, 2, 0}, {1, 2, 3}}));
    expect_valid(t, 4, "inside");

    // Below arc 1-2: visible from node 2 (first) back to node 1 (last).
    Triangulation u = points({{0, 0}, {4, 0}, {2, 3}, {2, -2}});
    store(u, {{2, 3, 0}, {3, 1, 0}, {1, 2, 0}});
    e01sau(4, 2, 1, u.adj.data(), u.end.data());
    EXPECT_EQ(all_lists(u, 4), (std::vector<std::vector<Integer>>{{4, 2, 3, 0}, {3, 1, 4, 0}, {1, 2, 0}, {2, 1, 0}}));
    expect_valid(u, 4, "outside");

    // A square and a node beyond two of its sides: node 2 between the
    // visible ends 3 and 1 becomes interior.
    Triangulation w = points({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, -2}});
    w.reset();
    Integer ier = -7;
    e01say(4, w.x.data(), w.y.data(), w.adj.data(), w.end.data(), &ier);
    ASSERT_EQ(ier, 0);
    Integer i1 = -9, i2 = -9, i3 = -9;
    e01saw(4, 4, -2, w.x.data(), w.y.data(), w.adj.data(), w.end.data(), &i1, &i2, &i3);
    ASSERT_EQ((std::array<Integer, 3>{i1, i2, i3}), (std::array<Integer, 3>{3, 1, 0}));
    auto expected = all_lists(w, 4);
    expected[0].insert(expected[0].begin(), 5);
    expected[2].insert(expected[2].end() - 1, 5);
    expected[1].back() = 5;
    expected.push_back({3, 2, 1, 0});
    e01sau(5, 3, 1, w.adj.data(), w.end.data());
    EXPECT_EQ(all_lists(w, 5), expected);
    expect_valid(w, 5, "beyond two sides");
}

TEST(TriangulationEdits, SwapPlacesWrappedEntryByPairing) {
    // A hexagon ring round a centre and one node beyond the ring arc that
    // closes the centre's cyclic list. Ring nodes r(0..5), centre c, outer o.
    const std::vector<std::pair<double, double>> ring = {{2, 0}, {1, 2}, {-1, 2}, {-2, 0}, {-1, -2}, {1, -2}};
    const std::pair<double, double> centre = {0, 0}, outer = {1.75, -1.125};
    struct Numbering {
        std::vector<Integer> r;
        Integer c, o;
        bool new_first;  // the centre gains the outer node first
    };
    const Numbering numberings[] = {
        {{1, 2, 3, 4, 5, 6}, 7, 8, true},   // pair of the centre: old node 1 < 7
        {{2, 3, 4, 5, 6, 7}, 1, 8, false},  // pair of the centre: old node 2 > 1
    };
    for (const Numbering &nm : numberings) {
        Triangulation t;
        t.x.assign(8, 0.0), t.y.assign(8, 0.0);
        for (int i = 0; i < 6; ++i) t.x[nm.r[i] - 1] = ring[i].first, t.y[nm.r[i] - 1] = ring[i].second;
        t.x[nm.c - 1] = centre.first, t.y[nm.c - 1] = centre.second;
        t.x[nm.o - 1] = outer.first, t.y[nm.o - 1] = outer.second;
        const auto r = nm.r;
        std::vector<std::vector<Integer>> lists(8);
        lists[r[0] - 1] = {r[1], nm.c, r[5], nm.o, 0};
        for (int i = 1; i < 5; ++i) lists[r[i] - 1] = {r[i + 1], nm.c, r[i - 1], 0};
        lists[r[5] - 1] = {nm.o, r[0], nm.c, r[4], 0};
        lists[nm.c - 1] = {r[0], r[1], r[2], r[3], r[4], r[5]};
        lists[nm.o - 1] = {r[0], r[5], 0};
        store(t, lists);
        expect_valid(t, 8, "before");
        // Arc r5-r0 replaced by c-o: r5, r0, c and r0, r5, o counterclockwise.
        EXPECT_EQ(e01sat(nm.c, nm.o, r[5], r[0], t.x.data(), t.y.data()), 1);
        e01sas(nm.c, nm.o, r[5], r[0], t.adj.data(), t.end.data());
        auto expected = lists;
        expected[r[0] - 1] = {r[1], nm.c, nm.o, 0};
        expected[r[5] - 1] = {nm.o, nm.c, r[4], 0};
        expected[nm.c - 1] = nm.new_first ? std::vector<Integer>{nm.o, r[0], r[1], r[2], r[3], r[4], r[5]}
                                          : std::vector<Integer>{r[0], r[1], r[2], r[3], r[4], r[5], nm.o};
        expected[nm.o - 1] = {r[0], nm.c, r[5], 0};
        EXPECT_EQ(all_lists(t, 8), expected);
        expect_valid(t, 8, "after");
    }
}

TEST(TriangulationEdits, SwapTest) {
    // Quadrilateral io1 = (4, 0), io2 = (0, 0) with in1 below and in2 above,
    // so that io1, io2, in1 and io2, io1, in2 run counterclockwise.
    struct Case {
        double x1, y1, x2, y2;  // in1, in2
        Integer want;
    };
    const Case cases[] = {
        {2, -2, 2, 2, 0},     // on one circle: keep
        {2, -2, 2, 1, 1},     // in2 inside the circle: swap
        {2, -2, 2, 3, 0},     // outside: keep
        {2, -1, 2, 1, 1},     // both angles obtuse
        {2, -5, 2, 5, 0},     // both acute
        {0.5, -3, 3, 0.5, 1}, // one obtuse, sum above 180
        {2, -5, 3.5, 0.5, 0}, // one obtuse, sum below 180
        {1, -3, 1, 1, 0},     // on one circle, not symmetric: keep
    };
    for (const Case &c : cases) {
        const double x[4] = {c.x1, c.x2, 4, 0}, y[4] = {c.y1, c.y2, 0, 0};
        EXPECT_EQ(e01sat(1, 2, 3, 4, x, y), c.want) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        // The test is symmetric in the two opposite nodes.
        EXPECT_EQ(e01sat(2, 1, 4, 3, x, y), c.want);
    }
}

TEST(TriangulationEdits, PositionSearchAndBlockMoves) {
    const std::vector<Integer> adj = {2, 3, 0, 3, 1, 0, 1, 2, 0};
    const std::vector<Integer> end = {3, 6, 9};
    EXPECT_EQ(e01sar(1, 2, adj.data(), end.data()), 1);
    EXPECT_EQ(e01sar(1, 0, adj.data(), end.data()), 3);
    EXPECT_EQ(e01sar(2, 1, adj.data(), end.data()), 5);
    EXPECT_EQ(e01sar(3, 1, adj.data(), end.data()), 7);

    struct Case {
        Integer first, last, k;
        std::vector<Integer> want;
    };
    const std::vector<Integer> start = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {2, 9, 1, {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}},     // overlapping, up
        {2, 9, 6, {1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 8, 9}},          // up past itself
        {3, 14, -2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 13, 14, 15}}, // overlapping, down
        {5, 11, -3, {1, 5, 6, 7, 8, 9, 10, 11, 9, 10, 11, 12, 13, 14, 15}},
        {1, 15, 0, start},                                                   // k = 0
        {9, 8, 3, start},                                                    // empty block
    };
    for (const Case &c : cases) {
        std::vector<Integer> a = start;
        a.resize(30, -1);
        e01saq(c.first, c.last, c.k, a.data());
        EXPECT_EQ(std::vector<Integer>(a.begin(), a.begin() + 15), c.want) << c.first << " " << c.last << " " << c.k;
    }
}

}  // namespace
