// The 1-based access of the triangulation's storage, shared by its routines.
//
// The lists of nodes 1..n lie one after another in adj, node N's list at
// positions end(N-1)+1 .. end(N) with end(0) = 0; position p is adj[p - 1]
// and end(N) is end[N - 1]; node N's coordinates are x[N - 1], y[N - 1].
#pragma once

#include <cstddef>

#include "zorvane/types.h"

namespace zor::fitting {

// Position p of a 1-based array.
inline Integer &at(Integer a[], Integer p) noexcept { return a[static_cast<std::ptrdiff_t>(p) - 1]; }
inline Integer at(const Integer a[], Integer p) noexcept { return a[static_cast<std::ptrdiff_t>(p) - 1]; }

// end(N), with end(0) = 0.
inline Integer end_of(const Integer end[], Integer node) noexcept {
    return node > 0 ? end[static_cast<std::ptrdiff_t>(node) - 1] : 0;
}

// A coordinate of node N.
inline double coord(const double v[], Integer node) noexcept { return v[static_cast<std::ptrdiff_t>(node) - 1]; }

}  // namespace zor::fitting
