// The stiff integrator's real work array: named slots, the positions of its
// four vectors, and the reading of its letter arguments. Slots and
// positions are 0-based; positions are formed in 64 bits because
// neqmax * neqmax overflows 32 bits near neqmax = 46341.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "ode/elapsed_time.h"
#include "zorvane/d02.h"

namespace zor::ode::stiff {

// Slots of rwork written by the set-ups and read by the corrector.
inline constexpr std::ptrdiff_t kTcrit = 0;
inline constexpr std::ptrdiff_t kMxstep = 1;
inline constexpr std::ptrdiff_t kMxhnil = 2;
inline constexpr std::ptrdiff_t kH0 = 4;
inline constexpr std::ptrdiff_t kHmax = 5;
inline constexpr std::ptrdiff_t kHmin = 6;
inline constexpr std::ptrdiff_t kStepRequest = 7;
inline constexpr std::ptrdiff_t kMethod = 20;
inline constexpr std::ptrdiff_t kStepFirstCall = 21;
inline constexpr std::ptrdiff_t kCon = 22;  // six slots, 22 to 27
inline constexpr std::ptrdiff_t kFunctional = 28;
inline constexpr std::ptrdiff_t kPetzold = 29;
inline constexpr std::ptrdiff_t kFamily = 30;
inline constexpr std::ptrdiff_t kMaxord = 31;
inline constexpr std::ptrdiff_t kNy2dim = 32;
inline constexpr std::ptrdiff_t kLinearAlgebra = 33;
inline constexpr std::ptrdiff_t kMatrixFirstCall = 34;
inline constexpr std::ptrdiff_t kJceval = 37;
inline constexpr std::ptrdiff_t kContinuation = 39;
inline constexpr std::ptrdiff_t kNwkjac = 45;
inline constexpr std::ptrdiff_t kNjcpvt = 46;
inline constexpr std::ptrdiff_t kNorm = 48;

// The four vectors of neqmax doubles after slot 49.
inline constexpr std::ptrdiff_t kVectors = 50;
inline constexpr std::ptrdiff_t ewt_pos(Integer) noexcept { return kVectors; }
inline constexpr std::ptrdiff_t acor_pos(Integer neqmax) noexcept { return kVectors + std::ptrdiff_t{neqmax}; }
inline constexpr std::ptrdiff_t resid_pos(Integer neqmax) noexcept {
    return kVectors + 2 * std::ptrdiff_t{neqmax};
}
inline constexpr std::ptrdiff_t dmask_pos(Integer neqmax) noexcept {
    return kVectors + 3 * std::ptrdiff_t{neqmax};
}

// Position of the pivots in wkjac: after neqmax x neqmax matrix entries.
inline constexpr std::ptrdiff_t pivot_pos(Integer neqmax) noexcept {
    return std::ptrdiff_t{neqmax} * std::ptrdiff_t{neqmax};
}

// Element (i, j), 0-based, of the history ysave (column-major, leading
// dimension neqmax).
inline std::ptrdiff_t history_at(Integer i, Integer j, Integer neqmax) noexcept {
    return std::ptrdiff_t{j} * neqmax + i;
}

// An Integer held in a slot: truncated toward zero; 0 for a value no
// Integer can hold (NaN included), which the set-ups never store.
inline Integer slot_integer(double v) noexcept {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
    return static_cast<Integer>(std::trunc(v));
}

// Times of an integration. The time the history refers to is held as the
// time the integration started from, t_origin, plus the time elapsed since
// (see ode/elapsed_time.h), so that far from t = 0 the steps are not
// limited to the spacing of t: a step of any size advances the elapsed
// time, the steps are those of the same problem started at t = 0, and tn is
// only the double nearest the time reached, at which g is evaluated.
using zor::ode::elapsed_less;
using zor::ode::Span;
using zor::ode::span;
using zor::ode::span_less;

// The origin and elapsed time of the history at tcur: those the step keeps
// when tcur is the time it reached, else tcur itself from origin 0 (a
// history a caller built or moved).
inline void history_time(const Zor_StiffStep &S, double tcur, double *origin, double *elapsed) noexcept {
    if (tcur == S.tn && S.t_origin + S.elapsed == S.tn) {
        *origin = S.t_origin;
        *elapsed = S.elapsed;
    } else {
        *origin = 0.0;
        *elapsed = tcur;
    }
}

// The corrected interpolant of the last step (that of d02xkc, with its
// argument checks; neqmax = neq) at the elapsed time d from the time the
// history refers to, into y: far from t = 0 a point of the step that no
// double t names. False where d02xkc would refuse.
bool corrected_at_distance(double d, double y[], Integer neq, const double ysave[], Integer ldysave, Integer ny2dim,
                           const double acor[], Integer q, double hu, double h, const Zor_StiffState *state);

// The first character of a letter argument in upper case; 0 for a null or
// empty text.
inline char letter(const char *text) noexcept {
    if (text == nullptr) return '\0';
    const char c = text[0];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace zor::ode::stiff
