// Location of a point in a triangulation: a walk from a start node, first
// round the node to the cone of two neighbours that holds the point, then
// across arcs towards it, ending in a triangle, on a hull arc, or outside
// the hull with the visible stretch of the boundary.
//
// The walk reads the neighbour lists through a view L, so that the packed
// lists of the exported routines and the growing lists of the build take
// the same steps: L gives first(n), the last entry last(n) (0 for a
// boundary node), last_nonzero(n) of a boundary node, after(n, nb) and
// before(n, nb), the cyclic neighbours of nb in n's list, and the node's
// coordinates xs(n), ys(n). Every geometric
// decision is the predicate left(A, B, P), P on or left of the directed
// line from A to B, with the sign of the exact orientation
// (exact_predicates.h): the floating-point comparison where its error
// bound proves it, exact arithmetic otherwise. With signs that agree with
// one another the walk ends in a valid triangulation, whatever the
// rounding of the coordinates' differences.
#pragma once

#include "fitting/adjacency_lists.h"
#include "fitting/exact_predicates.h"

namespace zor::fitting {

template <class L>
struct Walk {
    const L &lists;
    double px, py;

    Integer first(Integer n) const noexcept { return lists.first(n); }
    Integer last(Integer n) const noexcept { return lists.last(n); }
    Integer last_nonzero(Integer n) const noexcept { return lists.last_nonzero(n); }
    Integer after(Integer n, Integer nb) const noexcept { return lists.after(n, nb); }
    Integer before(Integer n, Integer nb) const noexcept { return lists.before(n, nb); }
    double xs(Integer n) const noexcept { return lists.xs(n); }
    double ys(Integer n) const noexcept { return lists.ys(n); }

    // P on or left of the directed line from a to b.
    bool left(Integer a, Integer b) const noexcept { return left_of(xs(a), ys(a), xs(b), ys(b), px, py); }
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

}  // namespace zor::fitting
