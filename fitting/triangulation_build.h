// The Delaunay build of e01say with an account of its work, for the tests
// that hold it to its bounds.
#pragma once

#include "zorvane/types.h"

namespace zor::fitting {

// What one build did while it added the nodes after the fan in their
// numbering order: the arcs it made and the list entries it read in
// finding a neighbour's place, and whether that work ran past its allowance
// so that the build started again from the fan in its mixed order.
struct BuildCount {
    long arcs = 0;
    long entries_read = 0;
    bool reordered = false;
};

// e01say, with count (may be null) receiving the account above once the
// nodes after the fan have gone in in their numbering order or the build
// has turned to the mixed order; left as it is when no node follows the
// fan, when all nodes lie on one line or when a node is met on one line
// with all before it (ier 3).
void build_triangulation(Integer n, const double x[], const double y[], Integer adj[], Integer end[], Integer *ier,
                         BuildCount *count) noexcept;

}  // namespace zor::fitting
