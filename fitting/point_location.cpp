// Location of a point in the triangulation (e01saw) on the packed lists:
// the walk of point_location.h through the view of adjacency_lists.h's
// storage, node N's list at end(N-1)+1 .. end(N), a boundary list closed
// by 0.
#include "fitting/point_location.h"
#include "zorvane/e01.h"

namespace zor::fitting {

namespace {

// Read-only view of the packed lists, 1-based.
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

}  // namespace

}  // namespace zor::fitting

extern "C" ZOR_API void e01saw(Integer start, double px, double py, const double x[], const double y[],
                               const Integer adj[], const Integer end[], Integer *i1, Integer *i2,
                               Integer *i3) {
    zor::fitting::locate(zor::fitting::PackedLists{adj, end, x, y}, start, px, py, i1, i2, i3);
}
