// The transportation problem by the stepping-stone method.
//
// A basis is N - 1 cells (N = navail + nreq), each a (source, destination)
// pair with a flow and a unit cost, kept in slots 1 to N - 1; slot N holds
// the entering cell during a pivot. The cells form a spanning tree of the N
// nodes: sources are nodes 0 to navail - 1 of the node arrays, destination j
// is node navail + j - 1. Sources and destinations are kept in the cell
// arrays as the caller counts them, from 1.
//
// Workspace: four arrays of N Integers (sources and destinations of the
// cells, and two lists: candidate lines, node labels, tree order, node
// links and the cycle, by turns) and two arrays of N doubles (unit costs of
// the cells, and the potentials, which serve as flags and scratch while the
// tree is ordered). The flows live in the caller's flow array throughout.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/h03.h"
#include "zorvane/x02.h"

namespace zor::optim {
namespace {

using Index = std::ptrdiff_t;

struct Transport {
    Matrix<const double> cost;  // from one: cost(i, j)
    const double *avail, *req;
    Integer navail, nreq;
    Index n;  // navail + nreq
    Integer *src, *dst, *list_a, *list_b;
    double *flow, *ucost, *pot;
    bool optimal = false;
    double total = 0.0;

    Index source_node(Integer i) const { return i - 1; }
    Index dest_node(Integer j) const { return static_cast<Index>(navail) + j - 1; }
};

// Takes entry pos out of a list of len entries: the last entry moves into
// its place.
void remove_entry(Integer *list, Index &len, Index pos) {
    list[pos] = list[len - 1];
    --len;
}

// The cheapest entry of a candidate list by cost_of: the last entry that is
// no dearer than every one before it. Takes it off the list, stores its cost
// in *c and returns it.
template <class CostOf>
Integer take_cheapest(Integer *list, Index &len, CostOf cost_of, double *c) {
    Index pos = 0;
    double best = cost_of(list[0]);
    for (Index p = 1; p < len; ++p) {
        const double v = cost_of(list[p]);
        if (v <= best) best = v, pos = p;
    }
    const Integer picked = list[pos];
    remove_entry(list, len, pos);
    *c = best;
    return picked;
}

// The starting basis: a chain of cheapest cells from the cheapest cell of
// the whole matrix. Each cell joins the open line to a line not met before,
// so the cells form a spanning tree whatever the numbers are.
void transport_initial_basis(Transport &t) {
    Integer *rows = t.list_a, *cols = t.list_b;
    Index nr = t.navail, nc = t.nreq;
    for (Index i = 0; i < nr; ++i) rows[i] = static_cast<Integer>(i + 1);
    for (Index j = 0; j < nc; ++j) cols[j] = static_cast<Integer>(j + 1);

    // The cheapest cell, destination-major; ties go to the first.
    Integer i0 = 1, j0 = 1;
    double best = t.cost(1, 1);
    for (Integer j = 1; j <= t.nreq; ++j)
        for (Integer i = 1; i <= t.navail; ++i)
            if (t.cost(i, j) < best) best = t.cost(i, j), i0 = i, j0 = j;

    bool row_open;
    double rem;
    if (t.req[j0 - 1] <= t.avail[i0 - 1]) {
        row_open = true;
        rem = t.avail[i0 - 1];
        remove_entry(rows, nr, i0 - 1);  // rows still hold 1..navail in order
    } else {
        row_open = false;
        rem = t.req[j0 - 1];
        remove_entry(cols, nc, j0 - 1);
    }

    for (Index k = 0; k < t.n - 1; ++k) {
        // Nothing left to join on the open line: open the other line of the
        // last cell instead. One list always has an entry here (k + 1 lines
        // have left the lists, out of N).
        if (row_open && nc == 0) row_open = false;
        else if (!row_open && nr == 0) row_open = true;

        // The cheapest cell of the open line joins a new line; its amount
        // either fits in what the open line has left (the line stays open)
        // or exceeds it (the new line is left open with the excess).
        double c, amount;
        if (row_open) {
            j0 = take_cheapest(cols, nc, [&](Integer j) { return t.cost(i0, j); }, &c);
            amount = t.req[j0 - 1];
        } else {
            i0 = take_cheapest(rows, nr, [&](Integer i) { return t.cost(i, j0); }, &c);
            amount = t.avail[i0 - 1];
        }
        double ship;
        const double d = rem - amount;
        if (d >= 0.0) {
            ship = amount;
            rem = d;
        } else {
            ship = rem;
            rem = -d;
            row_open = !row_open;
        }
        t.src[k] = i0;
        t.dst[k] = j0;
        t.flow[k] = ship;
        t.ucost[k] = c;
    }
}

// The tree order of the basis into list_a: repeated passes over the cells
// from the source of cell 1; a cell is appended as +k when its source was
// labelled first, as -k when its destination was. Node labels are kept in
// list_b, the cells already ordered flagged in pot.
void transport_basis_tree(Transport &t) {
    const Index cells = t.n - 1;
    Integer *label = t.list_b, *order = t.list_a;
    double *done = t.pot;
    for (Index v = 0; v < t.n; ++v) label[v] = 0;
    for (Index k = 0; k < cells; ++k) done[k] = 0.0;
    label[t.source_node(t.src[0])] = 1;

    Index count = 0;
    // A tree is ordered in at most N - 1 passes; the bound only guards
    // against a basis that is not one.
    for (Index pass = 0; pass < cells && count < cells; ++pass) {
        for (Index k = 0; k < cells; ++k) {
            if (done[k] != 0.0) continue;
            const Index s = t.source_node(t.src[k]), d = t.dest_node(t.dst[k]);
            if (label[s] != 0) {
                label[d] = 1;
                order[count++] = static_cast<Integer>(k + 1);
                done[k] = 1.0;
            } else if (label[d] != 0) {
                label[s] = 1;
                order[count++] = static_cast<Integer>(-(k + 1));
                done[k] = 1.0;
            }
        }
    }
    for (Index k = 0; k < cells && count < cells; ++k)
        if (done[k] == 0.0) order[count++] = static_cast<Integer>(k + 1);
}

// Renumbers cell data in tree order: cell k takes the data of the cell at
// position k of the order. scratch holds N - 1 elements.
void permute_int_by_tree(const Integer *order, Index cells, Integer *a, Integer *scratch) {
    for (Index k = 0; k < cells; ++k) scratch[k] = a[std::abs(order[k]) - 1];
    for (Index k = 0; k < cells; ++k) a[k] = scratch[k];
}

void permute_double_by_tree(const Integer *order, Index cells, double *a, double *scratch) {
    for (Index k = 0; k < cells; ++k) scratch[k] = a[std::abs(order[k]) - 1];
    for (Index k = 0; k < cells; ++k) a[k] = scratch[k];
}

// Dual potentials along the tree order (cells already renumbered): the
// root's is 0; each cell gives the end it labelled unit cost minus the
// potential of the other end.
void transport_potentials(Transport &t) {
    const Integer *order = t.list_a;
    t.pot[t.source_node(t.src[0])] = 0.0;
    for (Index k = 0; k < t.n - 1; ++k) {
        const Index s = t.source_node(t.src[k]), d = t.dest_node(t.dst[k]);
        if (order[k] < 0) t.pot[s] = t.ucost[k] - t.pot[d];
        else t.pot[d] = t.ucost[k] - t.pot[s];
    }
}

// Links into list_b: the first cell in tree order that touches each node,
// which for every node but the root is the cell joining it to its parent.
// The root's link is 0, so a walk up the tree never leaves it.
void transport_links(Transport &t) {
    Integer *link = t.list_b;
    for (Index v = 0; v < t.n; ++v) link[v] = 0;
    for (Index k = t.n - 1; k >= 1; --k) {
        link[t.source_node(t.src[k - 1])] = static_cast<Integer>(k);
        link[t.dest_node(t.dst[k - 1])] = static_cast<Integer>(k);
    }
    link[t.source_node(t.src[0])] = 0;
}

// Whether cell (i, j) is in the basis: a basic cell is the link of one of
// its ends.
bool is_basic(const Transport &t, Integer i, Integer j) {
    const Integer *link = t.list_b;
    const Integer a = link[t.source_node(i)], b = link[t.dest_node(j)];
    return (a != 0 && t.src[a - 1] == i && t.dst[a - 1] == j) ||
           (b != 0 && t.src[b - 1] == i && t.dst[b - 1] == j);
}

// The non-basic cell of most negative reduced cost, destination-major,
// ties to the first; false when none is negative. Basic cells are left
// out: their reduced cost is zero only up to rounding, and one let in with
// -4e-16 would pivot on itself for ever.
bool transport_entering_cell(const Transport &t, Integer *ie, Integer *je) {
    double best = 0.0;
    bool found = false;
    for (Integer j = 1; j <= t.nreq; ++j) {
        const double vj = t.pot[t.dest_node(j)];
        for (Integer i = 1; i <= t.navail; ++i) {
            const double r = t.cost(i, j) - t.pot[t.source_node(i)] - vj;
            if (r < best && !is_basic(t, i, j)) {
                best = r;
                *ie = i, *je = j;
                found = true;
            }
        }
    }
    return found;
}

// The other end of cell c (1-based) from node v.
Index other_end(const Transport &t, Integer c, Index v) {
    return v < t.navail ? t.dest_node(t.dst[c - 1]) : t.source_node(t.src[c - 1]);
}

// Brings cell (ie, je) into the basis: finds the cycle it closes, moves
// theta, the smallest flow of the decreasing cells, around it and puts the
// entering cell in the slot of the last decreasing cell with that flow.
void transport_pivot(Transport &t, Integer ie, Integer je) {
    const Index n = t.n;
    const Integer *link = t.list_b;
    Integer *cycle = t.list_a;  // cell numbers in cycle order
    t.src[n - 1] = ie;
    t.dst[n - 1] = je;
    t.flow[n - 1] = 0.0;
    t.ucost[n - 1] = t.cost(ie, je);

    // Walk up from both ends, always advancing the end whose link comes
    // later in tree order. Cells met from the source end follow the
    // entering cell; those met from the destination end are kept at the
    // top of the list and follow them in reverse, so the cycle runs from
    // the entering cell through ie round to je.
    cycle[0] = static_cast<Integer>(n);
    Index lo = 1, hi = n;  // next free places: cycle[lo], cycle[hi - 1]
    Index x = t.source_node(ie), y = t.dest_node(je);
    while (x != y && lo < hi) {
        if (link[x] > link[y]) {
            cycle[lo++] = link[x];
            x = other_end(t, link[x], x);
        } else if (link[y] != 0) {
            cycle[--hi] = link[y];
            y = other_end(t, link[y], y);
        } else {
            break;  // not a tree; cannot happen with a basis
        }
    }
    Index len = lo;
    for (Index p = hi; p < n; ++p) cycle[len++] = cycle[p];
    if (len < 2) return;

    // theta and the leaving cell: the last decreasing cell (even places of
    // the cycle counted from 1) with the smallest flow. The leaving cell is
    // named from the start, so data that compare as NaN still give one.
    Index leave = 1;
    double theta = t.flow[cycle[1] - 1];
    for (Index p = 3; p < len; p += 2)
        if (t.flow[cycle[p] - 1] <= theta) theta = t.flow[cycle[p] - 1], leave = p;

    for (Index p = 0; p < len; ++p) {
        double &f = t.flow[cycle[p] - 1];
        if (p % 2 == 0) f += theta;
        else f -= theta;
    }
    const Index slot = cycle[leave] - 1;
    t.src[slot] = ie;
    t.dst[slot] = je;
    t.flow[slot] = theta;
    t.ucost[slot] = t.cost(ie, je);
}

// The sum over the basic cells of flow times unit cost, in slot order.
double transport_total_cost(const Transport &t) {
    double sum = 0.0;
    for (Index k = 0; k < t.n - 1; ++k) sum += t.flow[k] * t.ucost[k];
    return sum;
}

// One step: the first builds the starting basis; each later one orders the
// tree, renumbers the cells, prices the cells and either stops at an
// optimal basis or pivots.
void transport_iterate(Transport &t, Integer *iter_count) {
    if (*iter_count == 0) {
        transport_initial_basis(t);
        *iter_count = 1;
        return;
    }
    *iter_count += 1;
    const Index cells = t.n - 1;
    transport_basis_tree(t);
    permute_int_by_tree(t.list_a, cells, t.src, t.list_b);
    permute_int_by_tree(t.list_a, cells, t.dst, t.list_b);
    permute_double_by_tree(t.list_a, cells, t.flow, t.pot);
    permute_double_by_tree(t.list_a, cells, t.ucost, t.pot);
    transport_potentials(t);
    transport_links(t);
    Integer ie = 0, je = 0;
    if (!transport_entering_cell(t, &ie, &je)) {
        t.total = transport_total_cost(t);
        t.optimal = true;
        return;
    }
    transport_pivot(t, ie, je);
}

// Whether every cost of the first nreq columns and every amount is finite.
bool finite_data(const Transport &t) {
    for (Integer i = 1; i <= t.navail; ++i)
        for (Integer j = 1; j <= t.nreq; ++j)
            if (!std::isfinite(t.cost(i, j))) return false;
    for (Integer i = 0; i < t.navail; ++i)
        if (!std::isfinite(t.avail[i])) return false;
    for (Integer j = 0; j < t.nreq; ++j)
        if (!std::isfinite(t.req[j])) return false;
    return true;
}

}  // namespace
}  // namespace zor::optim

extern "C" ZOR_API void h03abc(const double cost[], Integer tdcost, const double avail[], Integer navail,
                               const double req[], Integer nreq, Integer maxit, Integer *iter_count,
                               double flow[], Integer from_node[], Integer to_node[], double *total_cost,
                               double flow_cost[], ZorError *fail) {
    static const char *const name = "h03abc";
    using namespace zor::optim;
    zor::clear_code(fail);
    if (navail < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "navail", "1", "navail", navail);
    if (nreq < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "nreq", "1", "nreq", nreq);
    if (maxit < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "maxit", "1", "maxit", maxit);
    if (tdcost < nreq)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdcost", tdcost, "nreq", nreq, "tdcost", "nreq");

    double sa = 0.0, sr = 0.0;
    for (Integer i = 0; i < navail; ++i) sa += avail[i];
    for (Integer j = 0; j < nreq; ++j) sr += req[j];
    const double eps = x02ajc();
    const double rel = std::fabs((sa - sr) / std::fmax(std::fabs(sa), std::fabs(sr)));
    if (rel > eps) zor::report(fail, name, ZE_REQ_AVAIL, rel, eps);

    // Cell numbers and signed tree positions are Integers.
    const std::size_t n = static_cast<std::size_t>(navail) + static_cast<std::size_t>(nreq);
    std::size_t ni = 0, nd = 0;
    if (n > static_cast<std::size_t>(INT32_MAX) || !zor::size_product(4, n, &ni) ||
        !zor::size_product(2, n, &nd))
        return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Scratch<Integer> iw(ni);
    if (!iw.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Scratch<double> rw(nd);
    if (!rw.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);

    const Index nn = static_cast<Index>(n);
    Transport t{zor::Matrix<const double>::from_one(cost, tdcost), avail, req, navail, nreq, nn,
                iw.data(), iw.data() + nn, iw.data() + 2 * nn, iw.data() + 3 * nn,
                flow, rw.data(), rw.data() + nn};

    Integer count = 0;
    while (!t.optimal && count <= maxit) transport_iterate(t, &count);

    for (Index k = 0; k < nn - 1; ++k) {
        from_node[k] = t.src[k];
        to_node[k] = t.dst[k];
        flow_cost[k] = t.cost(t.src[k], t.dst[k]);
    }
    *iter_count = count;
    double total = t.optimal ? t.total : transport_total_cost(t);
    // A NaN or infinite datum makes every result meaningless; say so in the
    // one number a caller is sure to read.
    if (!finite_data(t)) total = std::nan("");
    *total_cost = total;

    if (count > maxit) zor::report(fail, name, ZE_TOO_MANY, count);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
