// Checks that several routines of the Runge-Kutta suite make in the same
// words: each reports its refusal under the calling routine's name and
// answers true when it refuses.
#pragma once

#include "frame/report.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace zor::ode {

// d02ppc released the record's arrays (and no severe error stands).
inline bool refuse_released(Zor_RKState *comm, ZorError *fail, const char *name) noexcept {
    if (call_state_of(comm, kSlotFree) != 8) return false;
    zor::report(fail, name, ZE_MEMORY_FREED, kFreeLong, kSetupLong);
    return true;
}

// The caller's neq is not the set-up's.
inline bool refuse_other_neq(Integer neq, Zor_RKState *comm, ZorError *fail, const char *name) noexcept {
    if (neq == comm->problem.neq) return false;
    zor::report(fail, name, ZE_NEQ, kSetupLong, neq, kSetupLong, comm->problem.neq);
    return true;
}

}  // namespace zor::ode
