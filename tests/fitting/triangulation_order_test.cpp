// e01say on nodes that come in the order of rows or columns of a grid (the
// order of rasters and scans), where adding them in their numbering order
// would join each node to a whole row and swap the arcs away again: the
// build adds them in another order and must still give a valid Delaunay
// triangulation in exact arithmetic, the same one on every run, and where
// the Delaunay triangulation is unique (nodes in general position) the
// triangles of the same nodes in any other order, every list the same but
// for where an interior node's cyclic list starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "exact_geometry.h"
#include "fitting/triangulation_build.h"
#include "zorvane/e01.h"

namespace {

using fitting_test::expect_exact_triangulation;
using fitting_test::Triangulation;

std::uint64_t g_state = 4711;
double unit() {
    g_state = g_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(g_state >> 11) * 0x1.0p-53;
}

struct Grid {
    std::string name;
    int columns, rows;
    double spacing, angle;
    bool by_columns;
};

// The grid's nodes, row after row (or column after column), spaced and
// rotated about the origin, shifted by (0.3, 0.2).
Triangulation grid_nodes(const Grid &g) {
    Triangulation t;
    const double c = std::cos(g.angle), s = std::sin(g.angle);
    const int outer = g.by_columns ? g.columns : g.rows, inner = g.by_columns ? g.rows : g.columns;
    for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
            const double u = g.spacing * (g.by_columns ? a : b), v = g.spacing * (g.by_columns ? b : a);
            t.x.push_back(0.3 + (c * u - s * v)), t.y.push_back(0.2 + (s * u + c * v));
        }
    }
    return t;
}

// The cyclic list of an interior node from its smallest entry; a hull
// node's list as it stands.
std::vector<Integer> from_smallest(std::vector<Integer> l) {
    if (l.back() == 0) return l;
    std::rotate(l.begin(), std::min_element(l.begin(), l.end()), l.end());
    return l;
}

}  // namespace

TEST(TriangulationOrder, GridsInRowAndColumnOrderGiveExactDelaunayTriangulations) {
    const Grid grids[] = {
        {"integer grid by rows", 100, 100, 1.0, 0.0, false},
        {"integer grid by columns", 100, 100, 1.0, 0.0, true},
        {"long thin grid by rows", 800, 12, 1.0, 0.0, false},
        {"decimal grid by rows", 100, 100, 0.1, 0.0, false},
        {"grid turned by 0.01 rad, by rows", 100, 100, 1.0, 0.01, false},
        {"decimal grid turned by -0.003 rad, by columns", 100, 100, 0.1, -0.003, true},
    };
    for (const Grid &g : grids) {
        Triangulation t = grid_nodes(g);
        ASSERT_EQ(t.build(), 0) << g.name;
        expect_exact_triangulation(t, g.name);
        // The same lists on a second run.
        Triangulation again = grid_nodes(g);
        ASSERT_EQ(again.build(), 0) << g.name;
        EXPECT_EQ(again.end, t.end) << g.name;
        EXPECT_EQ(again.adj, t.adj) << g.name;
    }
}

TEST(TriangulationOrder, OrderedNodesInGeneralPositionGiveTheTrianglesOfAnyOrder) {
    // Grid nodes moved by up to 1e-6 of the spacing (no four on a circle,
    // no three on a line, but every row nearly straight), in row order and
    // in column order, against the same nodes in a random order.
    for (const bool by_columns : {false, true}) {
        const Grid g{by_columns ? "by columns" : "by rows", 100, 100, 1.0, 0.0, by_columns};
        SCOPED_TRACE(g.name);
        Triangulation t = grid_nodes(g);
        for (std::size_t i = 0; i < t.x.size(); ++i) t.x[i] += 1e-6 * (unit() - 0.5), t.y[i] += 1e-6 * (unit() - 0.5);
        const Integer n = t.n();
        std::vector<Integer> perm(static_cast<std::size_t>(n));  // node i of t is node perm[i-1] of r
        for (Integer i = 0; i < n; ++i) perm[static_cast<std::size_t>(i)] = i + 1;
        for (Integer i = n - 1; i > 0; --i)
            std::swap(perm[static_cast<std::size_t>(i)], perm[static_cast<std::size_t>(unit() * (i + 1))]);
        Triangulation r;
        r.x.resize(t.x.size()), r.y.resize(t.y.size());
        for (Integer i = 0; i < n; ++i) {
            const std::size_t to = static_cast<std::size_t>(perm[static_cast<std::size_t>(i)] - 1);
            r.x[to] = t.x[static_cast<std::size_t>(i)], r.y[to] = t.y[static_cast<std::size_t>(i)];
        }
        ASSERT_EQ(t.build(), 0);
        ASSERT_EQ(r.build(), 0);
        expect_exact_triangulation(t, g.name);
        for (Integer node = 1; node <= n; ++node) {
            std::vector<Integer> mapped = t.list(node);
            for (Integer &e : mapped) e = e == 0 ? 0 : perm[static_cast<std::size_t>(e - 1)];
            const std::vector<Integer> want = r.list(perm[static_cast<std::size_t>(node - 1)]);
            ASSERT_EQ(from_smallest(mapped), from_smallest(want)) << "node " << node;
        }
    }
}

// The work that sends a build to the mixed order: the list entries read in
// finding a neighbour's place count beside the arcs made. A grid in row
// order makes few arcs per node but reads its way along the row before for
// every node, so it must turn to the mixed order (the 800 by 12 grid in
// its numbering order takes about 80 times as long); the same nodes
// shuffled stay in their order.
TEST(TriangulationOrder, ReadingAlongTheRowsCountsAsWork) {
    const Grid grids[] = {
        {"long thin grid by rows", 800, 12, 1.0, 0.0, false},
        {"integer grid by rows", 100, 100, 1.0, 0.0, false},
        {"integer grid by columns", 100, 100, 1.0, 0.0, true},
    };
    for (const Grid &g : grids) {
        SCOPED_TRACE(g.name);
        Triangulation t = grid_nodes(g);
        const Integer n = t.n();
        t.reset();
        zor::fitting::BuildCount count;
        Integer ier = -1;
        zor::fitting::build_triangulation(n, t.x.data(), t.y.data(), t.adj.data(), t.end.data(), &ier, &count);
        ASSERT_EQ(ier, 0);
        EXPECT_TRUE(count.reordered) << count.arcs << " arcs, " << count.entries_read << " entries read";
        EXPECT_GT(count.entries_read, count.arcs);

        // Shuffled: the work of a random order, no new start.
        Triangulation r = t;
        for (Integer i = n - 1; i > 0; --i) {
            const std::size_t j = static_cast<std::size_t>(unit() * (i + 1));
            std::swap(r.x[static_cast<std::size_t>(i)], r.x[j]);
            std::swap(r.y[static_cast<std::size_t>(i)], r.y[j]);
        }
        zor::fitting::BuildCount shuffled;
        zor::fitting::build_triangulation(n, r.x.data(), r.y.data(), r.adj.data(), r.end.data(), &ier, &shuffled);
        ASSERT_EQ(ier, 0);
        EXPECT_FALSE(shuffled.reordered);
        EXPECT_GT(shuffled.entries_read, 0);
    }
}
