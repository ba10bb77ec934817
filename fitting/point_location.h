// Location of a point in a triangulation: a walk from a start node, first
// round the node to the cone of two neighbours that holds the point, then
// across arcs towards it, ending in a triangle, on a hull arc, or outside
// the hull with the visible stretch of the boundary.
//
// The walk reads the neighbour lists through a view L, so that the packed
// lists of the exported routines and the growing lists of the build take
// the same steps: L gives first(n), the last entry last(n) (0 for a
// boundary node), last_nonzero(n) of a boundary node, after(n, nb) and
// before(n, nb), the cyclic neighbours of nb in n's list, the node's
// coordinates xs(n), ys(n), and error_bound(px, py), a bound on the error
// of the orientation test for P and any two nodes. Every geometric
// decision is the predicate left(A, B, P), P on or left of the directed
// line from A to B, with the sign of the exact orientation
// (exact_predicates.h): the floating-point comparison where its error
// bound proves it, exact arithmetic otherwise. With signs that agree with
// one another the walk ends in a valid triangulation, whatever the
// rounding of the coordinates' differences.
#pragma once

#include "fitting/adjacency_lists.h"
#include "fitting/exact_predicates.h"
#include "zorvane/e01.h"

namespace zor::fitting {

template <class L>
struct Walk {
    const L &lists;
    double px, py;
    // A bound on the orientation's rounding error for P and any two nodes
    // (lists.error_bound(px, py), kNoBound where none is known).
    double known = lists.error_bound(px, py);

    Integer first(Integer n) const noexcept { return lists.first(n); }
    Integer last(Integer n) const noexcept { return lists.last(n); }
    Integer last_nonzero(Integer n) const noexcept { return lists.last_nonzero(n); }
    Integer after(Integer n, Integer nb) const noexcept { return lists.after(n, nb); }
    Integer before(Integer n, Integer nb) const noexcept { return lists.before(n, nb); }
    double xs(Integer n) const noexcept { return lists.xs(n); }
    double ys(Integer n) const noexcept { return lists.ys(n); }

    // P on or left of the directed line from a to b.
    bool left(Integer a, Integer b) const noexcept { return left_of(xs(a), ys(a), xs(b), ys(b), px, py, known); }
    bool in_box(Integer a, Integer b, Integer c) const noexcept {
        const double xa = xs(a), xb = xs(b), xc = xs(c), ya = ys(a), yb = ys(b), yc = ys(c);
        const double xmin = xa < xb ? (xa < xc ? xa : xc) : (xb < xc ? xb : xc);
        const double xmax = xa > xb ? (xa > xc ? xa : xc) : (xb > xc ? xb : xc);
        const double ymin = ya < yb ? (ya < yc ? ya : yc) : (yb < yc ? yb : yc);
        const double ymax = ya > yb ? (ya > yc ? ya : yc) : (yb > yc ? yb : yc);
        return xmin <= px && px <= xmax && ymin <= py && py <= ymax;
    }
};

// The walk's result once it has crossed arc n1-n2 into triangle n1, n2, n3
// (counterclockwise) and found P in it: on a hull arc of n1, P is reported
// as on the arc.
template <class L>
void report_triangle(const Walk<L> &w, Integer n1, Integer n2, Integer n3, Integer *i1, Integer *i2,
                     Integer *i3) noexcept {
    if (w.last(n1) == 0) {
        if (w.last_nonzero(n1) == n3 && w.left(n1, n3)) {
            *i1 = n1, *i2 = n3, *i3 = -1;
            return;
        }
        if (w.first(n1) == n2 && w.left(n2, n1)) {
            *i1 = n2, *i2 = n1, *i3 = -1;
            return;
        }
    }
    *i1 = n1, *i2 = n2, *i3 = n3;
}

// The walk itself, with e01saw's arguments and results. With a budget of
// steps (a step: one arc crossed, or one move of the start node), a walk
// that would take more returns false with nothing written; the steps it
// takes within the budget are those of the unbounded walk.
template <class L>
bool locate(const L &lists, Integer start, double px, double py, Integer *i1, Integer *i2, Integer *i3,
            long budget = -1) noexcept {
    const Walk<L> w{lists, px, py};
    const auto spent = [&budget] { return budget >= 0 && budget-- == 0; };
    Integer n0 = start < 1 ? 1 : start;
    Integer n1 = 0, n2 = 0, nf = 0, nl = 0;

    // The phases of the walk; each ends by naming the next.
    enum class Step { around, cone, triangle_found, forwards, backwards };
    Step step;
    for (;;) {
        // Round n0: find neighbours n1, n2 (adjacent, n2 after n1) with P
        // left of n0->n1 and not left of n0->n2.
        const Integer first = w.first(n0);
        Integer last = w.last(n0);
        bool scan = true;
        if (last == 0) {
            last = w.last_nonzero(n0);
            if (!w.left(n0, first)) {
                nf = first, nl = n0;
                step = Step::forwards;
                break;
            }
            if (!w.left(last, n0)) {
                *i1 = n0;
                nl = last;
                step = Step::backwards;
                break;
            }
            n1 = first;
        } else {
            n1 = first;
            step = Step::around;
            while (!w.left(n0, n1)) {
                n1 = w.after(n0, n1);
                if (n1 == last) {
                    n2 = first;
                    step = Step::cone;
                    scan = false;
                    break;
                }
            }
        }
        if (scan) {
            bool found = false;
            do {
                n2 = w.after(n0, n1);
                if (!w.left(n0, n2)) {
                    found = true;
                    break;
                }
                n1 = n2;
            } while (n1 != last);
            if (!found && !w.left(n0, first)) {
                n2 = first;
                found = true;
            }
            if (!found) {
                if (px == w.xs(n0) && py == w.ys(n0)) {
                    if (spent()) return false;
                    n0 = n1;
                    continue;
                }
                // P left of every ray from n0: step back from the last
                // neighbour while P stays left of the reversed rays.
                n1 = last;
                while (w.left(n1, n0)) {
                    if (n1 == first) {
                        *i1 = 0, *i2 = 0, *i3 = 0;
                        return true;
                    }
                    n1 = w.before(n0, n1);
                }
                if (spent()) return false;
                n0 = n1;
                continue;
            }
        }
        step = Step::cone;
        break;
    }

    if (step == Step::cone) {
        // Across arcs: P lies in the cone at n0 between n1 and n2.
        Integer n3 = n0;
        for (;;) {
            if (w.left(n1, n2) && w.in_box(n1, n2, n3)) {
                step = Step::triangle_found;
                break;
            }
            if (spent()) return false;
            const Integer n4 = w.after(n2, n1);
            if (n4 == 0) {
                nf = n2, nl = n1;
                step = Step::forwards;
                break;
            }
            if (w.left(n0, n4)) {
                n3 = n1, n1 = n4;
            } else {
                n3 = n2, n2 = n4;
            }
        }
        if (step == Step::triangle_found) {
            report_triangle(w, n1, n2, n3, i1, i2, i3);
            return true;
        }
    }

    if (step == Step::forwards) {
        // Outside: the visible stretch of the hull, forwards then backwards.
        while (!w.left(nf, w.first(nf))) nf = w.first(nf);
        *i1 = nf;
    }
    while (!w.left(w.last_nonzero(nl), nl)) nl = w.last_nonzero(nl);
    *i2 = nl;
    *i3 = 0;
    return true;
}

// The result locate() gives for a walk from n0 to a point P that lies in
// the closed triangle t[0], t[1], t[2] (counterclockwise), found by any
// means (a walk from a node near P), without walking from n0. The walk
// from n0 follows the line from n0 through P and takes a node on that line
// as lying on its right (left(n0, c) holds for it), so in each triangle it
// crosses, it enters by the arc from a corner not left(n0, .) to one that
// is and leaves by the arc from a corner that is to one that is not (the
// order counterclockwise), and it stops in the first triangle with P on or
// left of its leaving arc: the one triangle with P on or left of its
// leaving arc and strictly left of its entering arc (the triangle at n0
// where the walk starts passes both tests). P strictly inside t: t is that
// triangle. P on an inner arc of t: that triangle is t or the one across
// the arc, and the tests decide. It reports (n1, n2, n3) with n1-n2 the
// leaving arc, as the walk does. False (nothing written) where P lies on
// two arcs of t (a node), on a hull arc (report_triangle's case, which a
// walk reports itself), outside t, or the tests pick no triangle: the
// caller then walks from n0.
template <class L>
bool walk_result_in(const L &lists, Integer n0, double px, double py, const Integer t[3], Integer *i1,
                    Integer *i2, Integer *i3) noexcept {
    const Walk<L> w{lists, px, py};
    int on = -1;
    for (int i = 0; i < 3; ++i) {
        const Integer a = t[i], b = t[(i + 1) % 3];
        if (!w.left(a, b)) return false;
        if (w.left(b, a)) {
            if (on >= 0) return false;
            on = i;
        }
    }
    // The walk's stop in counterclockwise triangle c, if it stops there.
    const auto stops_in = [&](const Integer c[3], Integer *n1, Integer *n2, Integer *n3) {
        const bool side[3] = {w.left(n0, c[0]), w.left(n0, c[1]), w.left(n0, c[2])};
        for (int i = 0; i < 3; ++i) {
            if (!side[i] || side[(i + 1) % 3]) continue;
            *n1 = c[i], *n2 = c[(i + 1) % 3], *n3 = c[(i + 2) % 3];
            if (!(w.left(*n1, *n2) && w.in_box(*n1, *n2, *n3))) return false;
            // The entering arc: n2-n3 where n3 is left(n0, .), else n3-n1.
            return side[(i + 2) % 3] ? !w.left(*n3, *n2) : !w.left(*n1, *n3);
        }
        return false;
    };
    Integer n1 = 0, n2 = 0, n3 = 0;
    bool found = stops_in(t, &n1, &n2, &n3);
    if (on >= 0) {
        const Integer a = t[on], b = t[(on + 1) % 3];
        const Integer d = w.after(b, a);
        if (d == 0) return false;
        const Integer across[3] = {b, a, d};
        Integer m1 = 0, m2 = 0, m3 = 0;
        if (stops_in(across, &m1, &m2, &m3)) {
            if (found) return false;
            found = true, n1 = m1, n2 = m2, n3 = m3;
        }
    }
    if (!found) return false;
    report_triangle(w, n1, n2, n3, i1, i2, i3);
    return true;
}

// The view of the packed lists (adjacency_lists.h's storage, node N's list
// at end(N-1)+1 .. end(N), a boundary list closed by 0), read-only, 1-based.
struct PackedLists {
    const Integer *adj, *end;
    const double *x, *y;

    double xs(Integer n) const noexcept { return coord(x, n); }
    double ys(Integer n) const noexcept { return coord(y, n); }
    // No bound known ahead (P can lie anywhere): each test finds its own.
    double error_bound(double, double) const noexcept { return kNoBound; }

    Integer last_pos(Integer n) const noexcept { return end_of(end, n); }
    Integer first_pos(Integer n) const noexcept { return end_of(end, n - 1) + 1; }
    Integer first(Integer n) const noexcept { return at(adj, first_pos(n)); }
    Integer last(Integer n) const noexcept { return at(adj, last_pos(n)); }
    // The last non-zero neighbour of a boundary node.
    Integer last_nonzero(Integer n) const noexcept { return at(adj, last_pos(n) - 1); }
    // The neighbour after `nb` in n's list, cyclically (the caller knows nb
    // is not the closing 0).
    Integer after(Integer n, Integer nb) const noexcept {
        const Integer p = e01sar(n, nb, adj, end);
        return p == last_pos(n) ? first(n) : at(adj, p + 1);
    }
    Integer before(Integer n, Integer nb) const noexcept {
        const Integer p = e01sar(n, nb, adj, end);
        return p == first_pos(n) ? last(n) : at(adj, p - 1);
    }
};

}  // namespace zor::fitting
