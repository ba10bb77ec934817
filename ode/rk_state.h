// Shared pieces of the Runge-Kutta suite: the vectors of the record's work
// array, and the codes that name the slots of its call-state table.
#pragma once

#include <cstddef>

#include "zorvane/d02.h"

namespace zor::ode {

// The vector at 1-based position pos of the work array (pos as the record's
// index fields hold it): work[pos-1] ... work[pos-2+neq].
inline double *work_vector(Zor_RKState *comm, Integer pos) noexcept {
    return comm->work + (static_cast<std::ptrdiff_t>(pos) - 1);
}

// The routines of the suite in the order of their call-state slots.
inline constexpr const char *kCallStateNames[8] = {"d02pvc", "d02pcc", "d02pyc", "d02pzc",
                                                   "d02pdc", "d02pxc", "d02pwc", "d02ppc"};

// The largest stage count of the three pairs.
inline constexpr int kMaxStages = 13;

}  // namespace zor::ode
