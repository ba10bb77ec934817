// The build of e01say keeps its lists in blocks with room to grow while it
// runs; its result must be the lists that adding the nodes one at a time
// with e01sax on the packed lists gives: the same entries, in the same
// order, from the same first entry, with the same end pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/e01.h"

namespace {

struct Points {
    std::string name;
    std::vector<double> x, y;
};

std::uint64_t g_state = 99;
double unit() {
    g_state = g_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(g_state >> 11) * 0x1.0p-53;
}

std::vector<Points> point_sets(int n) {
    std::vector<Points> sets;
    Points p{"uniform", {}, {}};
    for (int i = 0; i < n; ++i) p.x.push_back(unit()), p.y.push_back(unit());
    sets.push_back(p);
    // Distinct lattice points in random order: ties in x and y, four
    // points on a circle everywhere.
    Points l{"lattice", {}, {}};
    int s = 1;
    while (s * s < 2 * n) ++s;
    std::vector<int> cells(static_cast<std::size_t>(s * s));
    for (int i = 0; i < s * s; ++i) cells[static_cast<std::size_t>(i)] = i;
    for (int i = s * s - 1; i > 0; --i) std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(unit() * (i + 1))]);
    for (int i = 0; i < n; ++i) l.x.push_back(cells[static_cast<std::size_t>(i)] % s), l.y.push_back(cells[static_cast<std::size_t>(i)] / s);
    sets.push_back(l);
    // A long collinear run first (a fan node with a long list), then points
    // among which every seventh lies on one more line.
    Points c{"collinear runs", {}, {}};
    const int run = n / 10;
    for (int i = 0; i < run; ++i) c.x.push_back((i * 37 % run) * 0.5), c.y.push_back((i * 37 % run) * 0.25);
    for (int i = run; i < n; ++i) {
        const double u = unit() * run * 0.5;
        if (i % 7 == 0)
            c.x.push_back(u), c.y.push_back(0.5 * u + 3.0);
        else
            c.x.push_back(u), c.y.push_back(unit() * run * 0.25 - 5);
    }
    sets.push_back(c);
    // Wheels: nodes of high degree that grow one neighbour at a time.
    Points w{"wheels", {}, {}};
    for (int i = 0; i < n; ++i) {
        const int wheel = i / 50, k = i % 50;
        const double cx = 10.0 * (wheel % 5), cy = 10.0 * (wheel / 5);
        if (k == 0)
            w.x.push_back(cx), w.y.push_back(cy);
        else
            w.x.push_back(cx + 3 * std::cos(0.37 * k * k)), w.y.push_back(cy + 3 * std::sin(0.37 * k * k));
    }
    sets.push_back(w);
    // Lattices whose spacing is not a power of two (0.1, and a rotated unit
    // lattice): points that lie on one line or circle in exact arithmetic,
    // where rounding decides the walk's and the swap test's comparisons.
    const auto shuffled_cells = [&] {
        std::vector<int> order(static_cast<std::size_t>(s * s));
        for (int i = 0; i < s * s; ++i) order[static_cast<std::size_t>(i)] = i;
        for (int i = s * s - 1; i > 0; --i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(unit() * (i + 1))]);
        return order;
    };
    Points d{"decimal lattice", {}, {}};
    const std::vector<int> dc = shuffled_cells();
    for (int i = 0; i < n; ++i) {
        const int c = dc[static_cast<std::size_t>(i)];
        d.x.push_back(0.3 + 0.1 * (c % s)), d.y.push_back(0.2 + 0.1 * (c / s));
    }
    sets.push_back(d);
    Points r{"rotated lattice", {}, {}};
    const std::vector<int> rc = shuffled_cells();
    for (int i = 0; i < n; ++i) {
        const double u = rc[static_cast<std::size_t>(i)] % s, v = rc[static_cast<std::size_t>(i)] / s;
        r.x.push_back(std::cos(0.3) * u - std::sin(0.3) * v), r.y.push_back(std::sin(0.3) * u + std::cos(0.3) * v);
    }
    sets.push_back(r);
    // Five concentric rings in random order: many nodes outside the hull
    // so far, thin triangles between the rings.
    Points g{"rings", {}, {}};
    const int per = std::max(1, n / 5);
    for (const int c : shuffled_cells()) {
        if (c >= n) continue;
        const double radius = 1 + c / per, angle = 6.283185307179586 * (c % per) / per;
        g.x.push_back(radius * std::cos(angle)), g.y.push_back(radius * std::sin(angle));
    }
    sets.push_back(g);
    // Tight clusters far apart, and points within 1e-12 of one line.
    Points k{"clusters", {}, {}};
    for (int i = 0; i < n; ++i) {
        const int cl = static_cast<int>(unit() * 20);
        k.x.push_back((cl % 5) + 1e-6 * unit()), k.y.push_back((cl / 5) + 1e-6 * unit());
    }
    sets.push_back(k);
    Points q{"near one line", {}, {}};
    for (int i = 0; i < n; ++i) {
        const double t = unit();
        q.x.push_back(t), q.y.push_back(0.1 * t + 1e-12 * unit() + (i % 3 == 0 ? 0.5 * unit() : 0.0));
    }
    sets.push_back(q);
    return sets;
}

}  // namespace

// The reference: the build of the first j nodes, j the first with a
// triangulation (the fan), then e01sax for each further node.
void expect_packed_insertions_lists(const Points &p) {
    const Integer n = static_cast<Integer>(p.x.size());
    std::vector<Integer> adj(6 * static_cast<std::size_t>(n), -5), end(static_cast<std::size_t>(n), -5);
    Integer ier = -1;
    e01say(n, p.x.data(), p.y.data(), adj.data(), end.data(), &ier);
    ASSERT_EQ(ier, 0);
    std::vector<Integer> radj(6 * static_cast<std::size_t>(n), -5), rend(static_cast<std::size_t>(n), -5);
    Integer j = 3;
    for (;; ++j) {
        ASSERT_LE(j, n);
        Integer e = -1;
        e01say(j, p.x.data(), p.y.data(), radj.data(), rend.data(), &e);
        if (e == 0) break;
    }
    for (Integer k = j + 1; k <= n; ++k) {
        Integer e = -1;
        e01sax(k, p.x.data(), p.y.data(), radj.data(), rend.data(), &e);
        ASSERT_EQ(e, 0) << k;
    }
    EXPECT_EQ(end, rend);
    const std::size_t used = static_cast<std::size_t>(rend[static_cast<std::size_t>(n) - 1]);
    EXPECT_EQ(std::vector<Integer>(adj.begin(), adj.begin() + static_cast<std::ptrdiff_t>(used)),
              std::vector<Integer>(radj.begin(), radj.begin() + static_cast<std::ptrdiff_t>(used)));
}

TEST(TriangulationGrowth, TheBuildGivesThePackedInsertionsLists) {
    for (int n : {40, 300, 2000}) {
        for (const Points &p : point_sets(n)) {
            SCOPED_TRACE(p.name + " n = " + std::to_string(n));
            expect_packed_insertions_lists(p);
        }
    }
}

TEST(TriangulationGrowth, LongWalksGiveThePackedInsertionsLists) {
    // Most nodes here lie far from the one before them: the build finds
    // their triangles from a node nearby, and its result must still be
    // that of the walk from the node before, also for nodes exactly on an
    // arc (the lattice) and outside the hull so far (the rings).
    const std::vector<Points> sets = point_sets(20000);
    for (const Points &p : sets) {
        if (p.name != "uniform" && p.name != "lattice" && p.name != "decimal lattice" && p.name != "rotated lattice" &&
            p.name != "rings")
            continue;
        SCOPED_TRACE(p.name);
        expect_packed_insertions_lists(p);
    }
}

TEST(TriangulationGrowth, WithoutRoomToGrowThePackedListsGiveTheSame) {
    // Every allocation of the build failing in turn (the records, the pool,
    // a larger pool midway): the build goes on in the packed lists from the
    // fan and ends with the same lists.
    const Points p = point_sets(3000)[3];  // wheels: the pool grows
    const Integer n = 3000;
    std::vector<Integer> adj(6 * 3000), end(3000);
    Integer ier = -1;
    e01say(n, p.x.data(), p.y.data(), adj.data(), end.data(), &ier);
    ASSERT_EQ(ier, 0);
    for (long k = 1; k <= 6; ++k) {
        std::vector<Integer> a2(6 * 3000), e2(3000);
        {
            zor::test::AllocationFailure fail_at(k);
            e01say(n, p.x.data(), p.y.data(), a2.data(), e2.data(), &ier);
        }
        ASSERT_EQ(ier, 0) << k;
        EXPECT_EQ(e2, end) << k;
        EXPECT_EQ(a2, adj) << k;
    }
}
