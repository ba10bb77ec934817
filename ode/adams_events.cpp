// The event bookkeeping of the Adams core driver: the start of the event
// history from the values of every event function at one point, and the
// re-examination of the functions one by one at tout after the solution has
// been extrapolated there.
#include <cmath>
#include <cstddef>

#include "zorvane/d02.h"

extern "C" ZOR_API void d02qfw(Integer neqg, Integer *event_index, Integer *event_type, double t_left[],
                               double g_left[], double t_zero[], double zero_gap[], double g_latest[],
                               Integer probe_flag[], Integer event_kind[], double t, Zor_AdamsDriverState *driver) {
    Zor_AdamsDriverState &d = *driver;
    d.probe_pending = 1;
    d.root_now = 0;
    d.root_stop = 0;
    *event_index = 0;
    d.prev_event_index = 0;
    *event_type = 1;
    d.prev_event_type = 0;
    d.tchecked = t;
    d.tinterp = t;
    const bool careful = d.careful_roots != 0 && zero_gap != nullptr && probe_flag != nullptr;
    for (Integer k = 0; k < neqg; ++k) {
        t_left[k] = t;
        event_kind[k] = 0;
        t_zero[k] = d.big;
        if (careful) {
            zero_gap[k] = d.big;
            probe_flag[k] = 0;
        }
        g_latest[k] = g_left[k];
        if (std::fabs(g_left[k]) <= d.small) {
            // Zero at the starting point: when several are, the last one names the event.
            d.root_now = 1;
            d.root_stop = 1;
            d.troot = t;
            *event_index = k + 1;
            event_kind[k] = 2;
            t_zero[k] = t;
        }
    }
}

extern "C" ZOR_API void d02qfu(Integer *request, Integer *kreq, double gval, Integer neqg, Integer *event_index,
                               Integer *event_type, double g_left[], double t_zero[], double zero_gap[],
                               double g_latest[], Integer event_kind[], double tout, Zor_EventSearch *search,
                               Zor_AdamsDriverState *driver) {
    Zor_AdamsDriverState &d = *driver;
    if (*request != 12) {
        // First entry: only an event found here at tout counts for this pass.
        d.root_now = 0;
        *kreq = 1;
        *request = 12;
        return;
    }
    const Integer j = *kreq;
    const std::size_t i = static_cast<std::size_t>(j - 1);
    bool event = false;
    if (std::fabs(gval) <= d.small) {
        if (event_kind[i] != 1 && event_kind[i] != -1) event_kind[i] = 2;
        event = true;
    } else {
        // A value <= 0 counts as negative.
        const bool left_positive = g_left[i] > 0.0;
        const bool now_positive = gval > 0.0;
        if (left_positive != now_positive) {
            event_kind[i] = gval < 0.0 ? -1 : 1;
            event = true;
        }
    }
    if (event) {
        d.root_now = 1;
        search->last_found = j;
        g_left[i] = gval;
        g_latest[i] = gval;
        if (d.careful_roots != 0 && zero_gap != nullptr && t_zero[i] != d.big) {
            zero_gap[i] = std::fabs(t_zero[i] - tout);
        }
        t_zero[i] = tout;
    }
    *kreq = j + 1;
    if (*kreq <= neqg) return;  // the request stays 12 for the next function
    *request = 0;
    if (d.root_now != 0) {
        d.root_stop = 1;
        d.troot = tout;
        d.prev_event_index = *event_index;
        *event_index = search->last_found;
        d.prev_event_type = *event_type;
        *event_type = 1;
    }
}
