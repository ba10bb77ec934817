// Internals of the basic generator shared by the routines of the chapter:
// the one reader of uniforms that every variate draws through, the spare
// values and the reload used by the tests.
#pragma once

#include "zorvane/g05.h"

namespace zor::random {

// Number of uniforms in one block of the buffer.
inline constexpr Integer kBlock = 63;

// Spare values meaning "none held".
inline constexpr double kNoNormalSpare = 256.0;   // dg05ca
inline constexpr double kNoGammaSpare = -1.0;     // bg05ca[1]
inline constexpr double kFreshStoredUniform = 1.0;  // bg05ca[0]

// 2 pi, the double nearest (6.283185307179586), for the variates that need
// it.
inline constexpr double kTwoPi = 0x1.921fb54442d18p+2;
static_assert(kTwoPi == 6.283185307179586, "the value the variates have always used");

// Drops the spare values of the variate routines, as every start does.
inline void reset_spares() noexcept {
    bg05ca[0] = kFreshStoredUniform;
    bg05ca[1] = kNoGammaSpare;
    dg05ca = kNoNormalSpare;
}

// Set until the first draw of any variate (or the first read of the spares
// of g05dgc and g05fdc) has run the default start.
extern Integer first_use_pending;

// The first-use rule: before a variate reads the buffer or a spare value for
// the first time, the generator takes its default start unless a start or a
// seeding came first (g05caz runs the default start once and does nothing
// after). The flag only spares later calls the call of g05caz.
inline void start_on_first_use() noexcept {
    if (first_use_pending) g05caz(&first_use_pending);
}

// The next uniform of the buffer, refilled in block mode (the next 63
// numbers of the sequence) when it is exhausted; *fresh tells whether this
// number opened a new block. Every variate draws through here. A routine
// that has applied start_on_first_use() itself in this call (g05fdc, which
// reads its spare before it draws) passes kStartChecked = true, so that the
// rule is not tested again for every number of a long vector.
template <bool kStartChecked = false>
inline double next_uniform(bool *fresh) noexcept {
    if constexpr (!kStartChecked) start_on_first_use();
    *fresh = false;
    if (cg05ca.index >= kBlock) {
        g05cay(0);
        *fresh = true;
    }
    return cg05ca.buffer[cg05ca.index++];
}

inline double next_uniform() noexcept {
    bool fresh;
    return next_uniform(&fresh);
}

namespace testing {
// Puts the generator back in its freshly loaded state: every exported object
// zero and every first-use flag set, so the default start runs again.
void reload() noexcept;
}  // namespace testing

}  // namespace zor::random
