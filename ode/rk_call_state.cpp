// The call-state table of the Runge-Kutta suite: one slot per routine of the
// suite holding the outcome of its last call, through which each routine
// checks that it is called in a permitted order.
#include <cstring>

#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

// The slot of the routine called name, or -1 for a name outside the suite.
int slot_of(const char *name) noexcept {
    if (name == nullptr) return -1;
    for (int k = 0; k < 8; ++k) {
        if (std::strcmp(name, zor::ode::kCallStateNames[k]) == 0) return k;
    }
    return -1;
}

}  // namespace

// A record without both check words was never set up: whatever its table
// holds is not a call state. A name outside the suite records nothing and
// reads as "not called" (or as the severe error any slot holds), so that
// no index outside the table is ever formed.
extern "C" ZOR_API void d02pdm(Integer ask, const char *name, Integer *state, Zor_RKState *comm) {
    zor::ode::call_state_table(ask, slot_of(name), state, comm);
}

extern "C" ZOR_API void d02pdp(Integer *outcome, const char *name, Integer *out, Zor_RKState *comm) {
    zor::ode::record_outcome(outcome, slot_of(name), out, comm);
}
