// Shared pieces of the Runge-Kutta tests: a record released at the end of
// its scope, and the vectors of its work array.
#pragma once

#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace rk_test {

// A record as a caller holds it: never set up (check words absent) until
// d02pvc runs on it; released by d02ppc when it goes out of scope.
struct Record {
    Zor_RKState s{};
    Record() = default;
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;
    ~Record() { d02ppc(&s); }
    Zor_RKState *operator->() { return &s; }
    Zor_RKState *get() { return &s; }
    // The vector at 1-based position pos of the work array.
    double *at(Integer pos) { return zor::ode::work_vector(&s, pos); }
};

}  // namespace rk_test
