// The derivative requests of the Adams core, served the same way by every
// driver of it: which arrays of the work array f reads and writes for each
// code.
#pragma once

#include <cstddef>

#include "zorvane/d02.h"

namespace zor::ode {

// Serves request 1..8 of the core (n = neqf): f(treq, y) into work[0..n) for
// 1 and 2; for 3..7 the arrays the step named; nothing for 8. Returns false
// for any other code (an event request, which the driver serves itself).
inline bool serve_derivative_request(Integer request, Zor_AdamsFcn fcn, Integer neqf, double treq, double y[],
                                     double work[], Zor_User *user) {
    const std::size_t n = static_cast<std::size_t>(neqf);
    switch (request) {
        case 1:
        case 2: fcn(neqf, treq, y, work, user); return true;
        case 3: fcn(neqf, treq, work + 2 * n, work + 10 * n, user); return true;
        case 4:
        case 5: fcn(neqf, treq, work + 8 * n, work + 9 * n, user); return true;
        case 6: fcn(neqf, treq, work + 4 * n, work + n, user); return true;
        case 7: fcn(neqf, treq, work + 2 * n, work + n, user); return true;
        case 8: return true;
        default: return false;
    }
}

}  // namespace zor::ode
