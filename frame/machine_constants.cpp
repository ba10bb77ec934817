// Machine constants of IEEE double arithmetic, fixed at compile time.
#include "zorvane/x02.h"

// The machine precision of every tolerance: 2^-53 (1 + 2^-10), slightly
// above half the spacing of doubles at 1.
extern "C" ZOR_API double x02ajc(void) { return 0x1.004p-53; }

extern "C" ZOR_API double x02akc(void) { return 0x1p-1022; }

extern "C" ZOR_API double x02alc(void) { return 0x1.fffffffffffffp+1023; }

// Safe range: small enough for underflow guards, with a finite reciprocal.
extern "C" ZOR_API double x02amc(void) { return 0x1p-1022; }

extern "C" ZOR_API double x02ahc(void) { return 0x1p30; }
