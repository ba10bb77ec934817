// The basic generator: x(k+1) = 13^13 x(k) mod 2^60, held in 15-bit pieces,
// delivered from a buffer of 63 numbers; seeding, saving and restoring.
//
// Method. A value x (0 < x < 2^60, x = 2 mod 4) is kept as four pieces of
// 15 bits in ag05ca. Slots 1..63 hold the values whose numbers fill the
// buffer, slot 0 the value before them. A refill either runs the recurrence
// from slot 0 (after a start) or multiplies every slot by a^63 (the next
// block). The product of two piece vectors is the schoolbook product mod
// 2^60 with carries taken by arithmetic shifts, so a negative piece (left by
// the most negative seed) still gives the right residue. The number of x is
// hi 2^-30 + lo 2^-60 (hi, lo the upper and lower 30 bits, both products
// exact) rounded once, capped at 1 - eps, which is the largest double
// below 1. (The pieces are kept because their layout is part of the
// interface; the products themselves are formed in 64-bit integers.)
#include "random/generator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/report.h"
#include "zorvane/x02.h"
#include "zorvane/x05.h"

// The exported state: zero until the first use.
extern "C" {
ZOR_API Zor_G05Slots ag05ca;
ZOR_API double bg05ca[2];
ZOR_API Zor_G05Buffer cg05ca;
ZOR_API double dg05ca;
}

namespace zor::random {
namespace {

// 13^13 and 13^(13*63) mod 2^60, and the default start value in pieces of
// 15 bits. The products are taken modulo 2^64 and reduced to 60 bits, which
// gives exactly the pieces of the piecewise schoolbook product mod 2^60.
constexpr uint64_t kMultiplier = 302875106592253u;
constexpr uint64_t kBlockMultiplier = 240034304124223573u;
constexpr uint64_t kMask60 = (uint64_t{1} << 60) - 1;
constexpr uint64_t kMask30 = (uint64_t{1} << 30) - 1;
constexpr Integer kDefaultStart[4] = {6698, 7535, 26792, 30140};

constexpr double kTwoPow30 = 0x1p-30;
constexpr double kTwoPow60 = 0x1p-60;

// The cap on the numbers: 1 - eps rounded (eps = x02ajc() = 2^-53 (1 + 2^-10)),
// which is 1 - 2^-53, the largest double below 1.
constexpr double kUpperBound = 0x1.fffffffffffffp-1;
static_assert(1.0 - 0x1.004p-53 == kUpperBound, "1 - eps rounds to the largest double below 1");

bool default_start_pending = true;   // cleared by the default start
bool constants_pending = true;       // forces the first refill to start from slot 0
Integer last_clock_seed = 0;

// The value of slot i, mod 2^60 (a negative piece left by the most negative
// seed folds in as its residue).
inline uint64_t slot_value(int i) noexcept {
    const int64_t v = static_cast<int64_t>(ag05ca.pieces[0][i]) +
                      static_cast<int64_t>(ag05ca.pieces[1][i]) * (int64_t{1} << 15) +
                      static_cast<int64_t>(ag05ca.pieces[2][i]) * (int64_t{1} << 30) +
                      static_cast<int64_t>(ag05ca.pieces[3][i]) * (int64_t{1} << 45);
    return static_cast<uint64_t>(v) & kMask60;
}

inline void set_slot(int i, uint64_t x) noexcept {
    for (int j = 0; j < 4; ++j) ag05ca.pieces[j][i] = static_cast<Integer>((x >> (15 * j)) & 32767);
}

// Slot 0 from x0 = 4|seed| + 2 (the most negative seed taken as it is),
// spares dropped, buffer filled, first number skipped.
void seed_generator(Integer seed) noexcept {
    const Integer s = (seed < 0 && seed != INT32_MIN) ? -seed : seed;
    ag05ca.pieces[0][0] = 4 * (s % 8192) + 2;
    Integer q = s / 8192;
    for (int j = 1; j < 4; ++j) {
        ag05ca.pieces[j][0] = q % 32768;
        q /= 32768;
    }
    reset_spares();
    g05cay(1);
    cg05ca.index = 1;
}

// The 32-bit sum of the eight digits of a saved state, wrapping as the
// checksum is defined.
Integer digit_sum(const Integer *digits) noexcept {
    uint32_t sum = 0;
    for (int i = 0; i < 8; ++i) sum += static_cast<uint32_t>(digits[i]);
    return static_cast<Integer>(sum);
}

// The reserved word from its three base-4096 digits, in 64 bits.
int64_t reserved_word(const Integer *digits) noexcept {
    return static_cast<int64_t>(digits[5]) * 16777216 + static_cast<int64_t>(digits[6]) * 4096 +
           digits[7];
}

// Digits and position that a save can have written.
bool plausible_state(const Integer *digits) noexcept {
    if (digits[0] < 0 || digits[0] > 2047) return false;
    for (int i = 1; i < 5; ++i)
        if (digits[i] < 0 || digits[i] > 4095) return false;
    if ((digits[4] & 1) == 0) return false;  // y is odd in every saved state
    const int64_t w = reserved_word(digits);
    return w >= INT32_MIN && w <= INT32_MAX;
}

}  // namespace

Integer first_use_pending = TRUE;

namespace testing {
void reload() noexcept {
    std::memset(&ag05ca, 0, sizeof ag05ca);
    std::memset(&cg05ca, 0, sizeof cg05ca);
    bg05ca[0] = bg05ca[1] = 0.0;
    dg05ca = 0.0;
    default_start_pending = true;
    constants_pending = true;
    last_clock_seed = 0;
    first_use_pending = TRUE;
}
}  // namespace testing

}  // namespace zor::random

using namespace zor::random;

extern "C" ZOR_API void g05cay(Integer mode) {
    // The 64 values are advanced in 64-bit integers; everything else works
    // on their upper and lower 30 bits in 32-bit lanes, in loops over the
    // slots that the compiler runs several slots at a time.
    int32_t hi[kBlock + 1], lo[kBlock + 1];
    bool start = false;  // the start mode leaves slot 0 as it was set
    Integer slot0[4];
    if (constants_pending || mode != 0) {
        start = true;
        constants_pending = false;
        for (int j = 0; j < 4; ++j) slot0[j] = ag05ca.pieces[j][0];
        hi[0] = lo[0] = 0;
        uint64_t x = slot_value(0);
        for (int i = 1; i <= kBlock; ++i) {
            x = (x * kMultiplier) & kMask60;
            hi[i] = static_cast<int32_t>(x >> 30);
            lo[i] = static_cast<int32_t>(x & kMask30);
        }
    } else {
        // A piece may be negative only in slot 0 after the most negative
        // seed; the sums below stay within 32 bits all the same, and the
        // 64-bit value folds them into the residue.
        for (int i = 0; i <= kBlock; ++i) {
            lo[i] = ag05ca.pieces[0][i] + ag05ca.pieces[1][i] * 32768;
            hi[i] = ag05ca.pieces[2][i] + ag05ca.pieces[3][i] * 32768;
        }
        for (int i = 0; i <= kBlock; ++i) {
            const uint64_t x = ((static_cast<uint64_t>(static_cast<int64_t>(hi[i])) << 30) +
                                static_cast<uint64_t>(static_cast<int64_t>(lo[i]))) *
                               kBlockMultiplier & kMask60;
            hi[i] = static_cast<int32_t>(x >> 30);
            lo[i] = static_cast<int32_t>(x & kMask30);
        }
    }
    // Whole rows of 64 slots, so that no loop needs a remainder.
    for (int i = 0; i <= kBlock; ++i) {
        ag05ca.pieces[0][i] = lo[i] & 32767;
        ag05ca.pieces[1][i] = lo[i] >> 15;
        ag05ca.pieces[2][i] = hi[i] & 32767;
        ag05ca.pieces[3][i] = hi[i] >> 15;
    }
    if (start)
        for (int j = 0; j < 4; ++j) ag05ca.pieces[j][0] = slot0[j];
    double v[kBlock + 1];
    for (int i = 0; i <= kBlock; ++i) {
        const double t = static_cast<double>(hi[i]) * kTwoPow30 + static_cast<double>(lo[i]) * kTwoPow60;
        v[i] = t < kUpperBound ? t : kUpperBound;
    }
    std::memcpy(cg05ca.buffer, v + 1, sizeof cg05ca.buffer);
    cg05ca.index = 0;
}

extern "C" ZOR_API void g05caz(Integer *flag) {
    if (default_start_pending) {
        for (int j = 0; j < 4; ++j) ag05ca.pieces[j][0] = kDefaultStart[j];
        ag05ca.reserved[0] = ag05ca.reserved[1] = ag05ca.reserved[2] = 0;
        reset_spares();
        default_start_pending = false;
        g05cay(1);
    }
    *flag = 0;
}

extern "C" ZOR_API double g05cac(void) { return next_uniform(); }

extern "C" ZOR_API void g05cbc(Integer seed) {
    Integer flag = TRUE;
    g05caz(&flag);
    seed_generator(seed);
}

extern "C" ZOR_API void g05ccc(void) {
    Integer flag = TRUE;
    g05caz(&flag);
    Integer t = x05aac();
    // A clock that has not moved on (or failed with -1) still gives a new
    // seed; past the largest Integer it wraps round.
    if (t <= last_clock_seed)
        t = static_cast<Integer>(static_cast<uint32_t>(last_clock_seed) + 1u);
    last_clock_seed = t;
    seed_generator(t);
}

extern "C" ZOR_API void g05cfz(Integer digits[], double values[]) {
    Integer flag = TRUE;
    g05caz(&flag);
    const int i = cg05ca.index;
    const uint64_t y = slot_value(i) >> 1;
    digits[0] = static_cast<Integer>((y >> 48) & 2047);
    digits[1] = static_cast<Integer>((y >> 36) & 4095);
    digits[2] = static_cast<Integer>((y >> 24) & 4095);
    digits[3] = static_cast<Integer>((y >> 12) & 4095);
    digits[4] = static_cast<Integer>(y & 4095);
    const Integer w = ag05ca.reserved[0];
    digits[5] = (w / 16777216) % 4096;
    digits[6] = (w / 4096) % 4096;
    digits[7] = w % 4096;
    values[0] = dg05ca;
    values[1] = bg05ca[0];
    values[2] = bg05ca[1];
}

extern "C" ZOR_API void g05cfc(Integer istate[], double xstate[]) {
    g05cfz(istate + 1, xstate + 1);
    istate[0] = digit_sum(istate + 1);
    xstate[0] = ((istate[0] / 4096.0 + xstate[1]) + xstate[2]) + xstate[3];
}

extern "C" ZOR_API void g05cgz(const Integer digits[], const double values[]) {
    Integer flag = TRUE;
    g05caz(&flag);
    const uint64_t y = (static_cast<uint64_t>(static_cast<uint32_t>(digits[0])) << 48) +
                       (static_cast<uint64_t>(static_cast<uint32_t>(digits[1])) << 36) +
                       (static_cast<uint64_t>(static_cast<uint32_t>(digits[2])) << 24) +
                       (static_cast<uint64_t>(static_cast<uint32_t>(digits[3])) << 12) +
                       static_cast<uint64_t>(static_cast<uint32_t>(digits[4]));
    set_slot(0, (y << 1) & kMask60);
    ag05ca.reserved[0] = static_cast<Integer>(static_cast<uint32_t>(static_cast<uint64_t>(reserved_word(digits))));
    dg05ca = values[0];
    bg05ca[0] = values[1];
    bg05ca[1] = values[2];
    g05cay(1);
}

extern "C" ZOR_API void g05cgc(const Integer istate[], const double xstate[], ZorError *fail) {
    zor::clear_code(fail);
    const Integer sum = digit_sum(istate + 1);
    if (sum != istate[0]) {
        zor::report(fail, "g05cgc", ZE_STATE_CORRUPT);
        return;
    }
    const double c = ((sum / 4096.0 + xstate[1]) + xstate[2]) + xstate[3];
    // Strict: a zero checksum entry, or a NaN anywhere, fails.
    if (!(std::fabs(xstate[0] - c) < x02ajc() * std::fabs(xstate[0]) * 4.0) ||
        !plausible_state(istate + 1)) {
        zor::report(fail, "g05cgc", ZE_STATE_CORRUPT);
        return;
    }
    g05cgz(istate + 1, xstate + 1);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, "g05cgc");
}
