// Machinery shared by the one-dimensional adaptive integrators: the working
// lists, the hand-over of the sub-interval list to the caller's record, its
// final trim and sort, and the constants every core reads.
//
// A driver runs: check arguments; AdaptiveLists::allocate (left ends, right
// ends, error estimates, results, ordering vector, in that order);
// hand_to(qp) (the record now owns the four arrays); run its core on the
// record's arrays; store num_subint and fun_count; release the ordering
// vector; trim_and_sort; report.
//
// The cores with extrapolation share extrapolating_core.h (the oscillatory
// core only its epsilon table and its search for large intervals). The
// three without keep their own bisection loops, since their round-off tests
// differ and each is part of its results: d01akv (plain_adaptive.cpp)
// counts a repeat with <= 1e-5 and widens its bad-behaviour test by the
// rule's key and 10000 safe_min; d01aqv (cauchy.cpp) counts only halves
// integrated by the 15-point rule, with < 1e-5, and needs both counters
// (c1 >= 6 and c2 > 20); d01apv (end_point_weights.cpp) counts with < 1e-5
// only halves away from the range's ends.
#pragma once

#include <cstddef>

#include "frame/alloc.h"
#include "zorvane/d01.h"
#include "zorvane/types.h"

namespace zor::quadrature {

// "No estimate yet": 2^1022, the reciprocal of the safe-range constant.
inline constexpr double kHuge = 0x1p1022;

// Size of the message buffer a core formats its bad-behaviour text into.
inline constexpr std::size_t kMessageSize = 512;

// An error estimate meets its bound only when it and the value it belongs
// to are finite: epsrel * |Inf| is Inf, and NaN compares false both ways,
// so a non-finite total would otherwise pass or stall the tolerance test.
inline bool both_finite(double err, double value) noexcept {
    return err - err == 0.0 && value - value == 0.0;
}
inline bool tolerance_met(double err, double bound, double value) noexcept {
    return err <= bound && both_finite(err, value);
}

// Orders two doubles: -1, 0, or 1 (also when their difference is NaN). Has
// the form of a sort comparison, for the sort of the returned list.
Integer compare_left_ends(const void *x, const void *y) noexcept;

// The four sub-interval arrays and the ordering vector of one call.
struct AdaptiveLists {
    Buffer<double> left, right, error, result;
    Buffer<Integer> order;

    // Allocates n entries of each, in the order above, stopping at the first
    // failure (what was obtained is released with the object). False on
    // failure.
    bool allocate(Integer n) noexcept { return allocate_arrays(n) && allocate_order(n); }
    // The same in two steps, for a driver that allocates more in between:
    // the four arrays, then the ordering vector.
    bool allocate_arrays(Integer n) noexcept;
    bool allocate_order(Integer n) noexcept;

    // Stores the four array addresses in qp, which owns them from now on.
    void hand_to(Zor_QuadProgress *qp) noexcept;
};

// Sets entries num_subint..max_num_subint-1 of the record's four arrays to
// 0.0 and sorts entries 0..num_subint-1 by left end point (stably), moving
// the other three arrays alike. When the rank vector cannot be allocated it
// returns false; with release_on_failure the four arrays are then freed and
// the record's fields set to null, otherwise they stay (trimmed, unsorted)
// with the caller.
bool trim_and_sort(Zor_QuadProgress *qp, Integer max_num_subint, bool release_on_failure) noexcept;

// Reports a core's bad-behaviour text (already formatted into message)
// under the driver's name.
void report_text(ZorError *fail, const char *routine, Integer code, const char *message) noexcept;

// Reports a one-dimensional core's status under the driver's name: 0
// success, 1 the limit max_num_subint reached, 2 round-off (the text shows
// epsabs and epsrel as the caller passed them), 3 the bad-behaviour text in
// message, 4 the extrapolation failed, 7 the bad-behaviour text of the
// folded whole line in message (d01amc), anything else no convergence.
// A core without extrapolation passes min(status, 3): all its statuses from
// 3 on are told as bad behaviour.
void report_status(ZorError *fail, const char *routine, Integer status, Integer max_num_subint,
                   double epsabs, double epsrel, const char *message) noexcept;

// Puts the two halves of the bisected sub-interval at position maxerr of the
// lists (positions counted from 1): the half with the larger error estimate
// stays at maxerr and the other takes the new position last, the left half
// staying at maxerr on a tie. Expects position maxerr to hold the whole
// interval's ends a1 and b2 still, and the results area1 at maxerr and area2
// at last already stored.
inline void place_halves(double left[], double right[], double result[], double error[],
                         Integer maxerr, Integer last, double a1, double b1, double a2, double b2,
                         double area1, double area2, double error1, double error2) noexcept {
    const Integer m = maxerr - 1, l = last - 1;
    if (error2 > error1) {
        left[m] = a2;
        left[l] = a1;
        right[l] = b1;
        result[m] = area2;
        result[l] = area1;
        error[m] = error2;
        error[l] = error1;
    } else {
        left[l] = a2;
        right[m] = b1;
        right[l] = b2;
        error[m] = error1;
        error[l] = error2;
    }
}

}  // namespace zor::quadrature
