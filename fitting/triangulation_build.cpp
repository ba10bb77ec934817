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
// by 0. The build needs no workspace: while the first nodes are collinear,
// their order along the line is kept in the end-pointer array.
#include <cmath>

#include "fitting/adjacency_lists.h"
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

}  // namespace

}  // namespace zor::fitting

using namespace zor::fitting;

extern "C" ZOR_API Integer e01sat(Integer in1, Integer in2, Integer io1, Integer io2, const double x[],
                                  const double y[]) {
    const double dx11 = coord(x, io1) - coord(x, in1), dx12 = coord(x, io2) - coord(x, in1);
    const double dx22 = coord(x, io2) - coord(x, in2), dx21 = coord(x, io1) - coord(x, in2);
    const double dy11 = coord(y, io1) - coord(y, in1), dy12 = coord(y, io2) - coord(y, in1);
    const double dy22 = coord(y, io2) - coord(y, in2), dy21 = coord(y, io1) - coord(y, in2);
    const double cos1 = dx11 * dx12 + dy11 * dy12;
    const double cos2 = dx22 * dx21 + dy22 * dy21;
    if (cos1 >= 0.0 && cos2 >= 0.0) return 0;
    if (cos1 < 0.0 && cos2 < 0.0) return 1;
    const double sin1 = dx11 * dy12 - dx12 * dy11;
    const double sin2 = dx22 * dy21 - dx21 * dy22;
    const double s = sin1 * cos2 + cos1 * sin2;
    const double big = std::fmax(std::fmax(std::fabs(sin1), std::fabs(cos1)), std::fmax(std::fabs(sin2), std::fabs(cos2)));
    if (!std::isfinite(s) || big < 0x1p-400) {
        // Products of four differences beyond the range (nodes very far
        // apart or very close): the same sum with every factor scaled by
        // the power of two that brings the largest near 1.
        const int e = std::ilogb(big);
        const auto h = [e](double v) { return std::scalbn(v, -e); };
        return h(sin1) * h(cos2) + h(cos1) * h(sin2) < 0.0 ? 1 : 0;
    }
    return s < 0.0 ? 1 : 0;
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

extern "C" ZOR_API void e01say(Integer n, const double x[], const double y[], Integer adj[], Integer end[],
                               Integer *ier) {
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
    double dxr = coord(x, 2) - coord(x, 1), dyr = coord(y, 2) - coord(y, 1);
    Integer k = 3;
    for (;; ++k) {
        if (count == n) {
            *ier = 2;
            return;
        }
        const double dxk = coord(x, k) - coord(x, nl), dyk = coord(y, k) - coord(y, nl);
        const double cprd = dxr * dyk - dxk * dyr;
        if (cprd > 0.0) {
            // k left of the line's direction: reverse L so that k lies right.
            for (Integer i = 1, j = count; i < j; ++i, --j) {
                const Integer t = at(end, i);
                at(end, i) = at(end, j);
                at(end, j) = t;
            }
            break;
        }
        if (cprd < 0.0) break;
        const double sprd = dxk * dxr + dyk * dyr;
        if (sprd <= 0.0) {
            e01saq(1, count, 1, end);
            at(end, 1) = k;
            nl = k;
        } else {
            Integer place = 0;
            for (Integer j = 2; j <= count; ++j) {
                const Integer node = at(end, j);
                const double xn = coord(x, node), yn = coord(y, node);
                if ((coord(x, k) - xn) * (coord(x, nl) - xn) + (coord(y, k) - yn) * (coord(y, nl) - yn) >= 0.0) {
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
        dxr = coord(x, nr) - coord(x, nl);
        dyr = coord(y, nr) - coord(y, nl);
    }
    build_fan(k, adj, end);
    for (Integer node = k + 1; node <= n; ++node) {
        Integer ignored = 0;
        e01sax(node, x, y, adj, end, &ignored);
    }
}
