// Internals of the basic generator shared by the routines of the chapter.
#pragma once

#include "zorvane/g05.h"

namespace zor::g05 {

// Number of uniforms in one block of the buffer.
inline constexpr Integer kBlock = 63;

// Spare values meaning "none held".
inline constexpr double kNoNormalSpare = 256.0;   // dg05ca
inline constexpr double kNoGammaSpare = -1.0;     // bg05ca[1]
inline constexpr double kFreshStoredUniform = 1.0;  // bg05ca[0]

// Drops the spare values of the variate routines, as every start does.
inline void reset_spares() noexcept {
    bg05ca[0] = kFreshStoredUniform;
    bg05ca[1] = kNoGammaSpare;
    dg05ca = kNoNormalSpare;
}

// The first-call flag of g05fdc (its own; the other flags are private to
// the generator).
extern Integer fdc_first_call;

namespace testing {
// Puts the generator back in its freshly loaded state: every exported object
// zero and every first-use flag set, so the default start runs again.
void reload() noexcept;
}  // namespace testing

}  // namespace zor::g05
