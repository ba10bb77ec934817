// Shared pieces of the Runge-Kutta suite: the vectors of the record's work
// array, and the codes that name the slots of its call-state table.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "ode/elapsed_time.h"
#include "zorvane/d02.h"

namespace zor::ode {

// The vector at 1-based position pos of the work array (pos as the record's
// index fields hold it): work[pos-1] ... work[pos-2+neq].
inline double *work_vector(Zor_RKState *comm, Integer pos) noexcept {
    return comm->work + (static_cast<std::ptrdiff_t>(pos) - 1);
}

// The suite keeps the point reached as t_origin (the start) plus
// t_elapsed, and steps, tests and interpolates in elapsed times (see
// ode/elapsed_time.h); step_state.t is the double nearest the sum.

// The elapsed time at the caller's time t, exactly as hi + lo.
inline Span elapsed_at(const Zor_RKState *comm, double t) noexcept { return span(t, comm->t_origin); }

// The time at the elapsed time x, rounded once.
inline double time_of(const Zor_RKState *comm, double x) noexcept { return time_at(comm->t_origin, x); }

// The point reached as an elapsed time, exactly as hi + lo. A step that
// landed on tend reached tend itself: where tend - t_origin is not a double,
// t_elapsed holds its double and lo the remainder, so that tend is reached
// in every later comparison with it too. Otherwise lo is 0 (always from
// t_origin = 0).
inline Span reached(const Zor_RKState *comm) noexcept {
    const double lo = comm->step_state.at_tend ? elapsed_at(comm, comm->problem.tend).lo : 0.0;
    return {comm->t_elapsed, lo};
}

// The smallest step the precision of the elapsed times x and x + h allows.
inline double smallest_step(const Zor_RKState *comm, double x, double x_h) noexcept {
    return std::max(comm->mach.sqrt_min_normal, comm->consts.min_step_frac * std::max(std::fabs(x), std::fabs(x_h)));
}

// The routines of the suite in the order of their call-state slots.
inline constexpr const char *kCallStateNames[8] = {"d02pvc", "d02pcc", "d02pyc", "d02pzc",
                                                   "d02pdc", "d02pxc", "d02pwc", "d02ppc"};

// The slot of each routine in the call-state table (its index in
// kCallStateNames): the suite's own calls name slots by index, so that no
// call pays for a search by name.
enum CallSlot : int {
    kSlotSetup = 0,   // d02pvc
    kSlotRange = 1,   // d02pcc
    kSlotStats = 2,   // d02pyc
    kSlotErrass = 3,  // d02pzc
    kSlotStep = 4,    // d02pdc
    kSlotInterp = 5,  // d02pxc
    kSlotReset = 6,   // d02pwc
    kSlotFree = 7     // d02ppc
};

// The call-state table (d02pdm) with the routine given by its slot, -1 for
// a name outside the suite.
inline void call_state_table(Integer ask, int slot, Integer *state, Zor_RKState *comm) noexcept {
    if (comm->check_word1 != ZOR_CHECK_WORD1 || comm->check_word2 != ZOR_CHECK_WORD2) {
        for (Integer &s : comm->call_state) s = -1;
    }
    if (ask == 0) {
        if (slot == 0 && *state == -1) {
            for (Integer &s : comm->call_state) s = -1;
        } else if (slot >= 0) {
            comm->call_state[slot] = *state;
        }
        return;
    }
    for (const Integer s : comm->call_state) {
        if (s == 1) {
            *state = 1;
            return;
        }
    }
    *state = slot >= 0 ? comm->call_state[slot] : -1;
}

// Records the outcome of the routine in slot (d02pdp).
inline void record_outcome(Integer *outcome, int slot, Integer *out, Zor_RKState *comm) noexcept {
    call_state_table(0, slot, outcome, comm);
    if (*outcome < 0) *outcome = 0;
    *out = *outcome;
}

// The largest stage count of the three pairs.
inline constexpr int kMaxStages = 13;

// The routines' long names, as the message texts name them.
inline constexpr const char *kSetupLong = "zor_ode_ivp_rk_setup(d02pvc)";
inline constexpr const char *kRangeLong = "zor_ode_ivp_rk_range(d02pcc)";
inline constexpr const char *kOneStepLong = "zor_ode_ivp_rk_onestep(d02pdc)";
inline constexpr const char *kErrassLong = "zor_ode_ivp_rk_errass(d02pzc)";
inline constexpr const char *kFreeLong = "zor_ode_ivp_rk_free(d02ppc)";
inline constexpr const char *kInterpLong = "zor_ode_ivp_rk_interp(d02pxc)";
inline constexpr const char *kResetLong = "zor_ode_ivp_rk_reset_tend(d02pwc)";

// The answer of the call-state table for routine (d02pdm with ask 1): 1
// when any slot holds a severe error, else the routine's slot.
inline Integer call_state_of(Zor_RKState *comm, int slot) noexcept {
    Integer state;
    call_state_table(1, slot, &state, comm);
    return state;
}

// The slot of d02pvc holds 0: the last set-up of the record succeeded, so
// its counters are defined.
inline bool set_up_succeeded(const Zor_RKState *comm) noexcept {
    return comm->check_word1 == ZOR_CHECK_WORD1 && comm->check_word2 == ZOR_CHECK_WORD2 &&
           comm->call_state[0] == 0;
}

// Rewrites the statistics fields of the record (d02pyc) at the end of a
// call, only after a successful set-up: the counters of a record never set
// up, or whose set-up failed early, hold nothing to report.
inline void refresh_statistics(Zor_RKState *comm) noexcept {
    if (!set_up_succeeded(comm)) return;
    d02pyc(&comm->stat_n_eval, &comm->stat_step_cost, &comm->stat_waste, &comm->stat_n_steps_ok,
           &comm->stat_h_next, comm);
}

}  // namespace zor::ode
