/* Zorvane chapter g05: random numbers.
 *
 * The basic generator
 * -------------------
 * One generator serves the whole process. Its sequence is an integer x with
 * 0 < x < 2^60 and x = 2 (mod 4), advanced by
 *
 *     x(k+1) = 13^13 * x(k)  mod 2^60,
 *
 * and the number that belongs to x is min(x * 2^-60, 1 - 2^-53), formed as
 * hi * 2^-30 + lo * 2^-60 with one rounding (hi and lo the upper and lower 30
 * bits of x). Every number therefore lies in (0, 1): the smallest is 2^-59
 * and the largest 1 - 2^-53. The numbers are delivered from a buffer of 63
 * values refilled a block at a time, so the sequence of numbers depends only
 * on the start value and never on how the draws are split between routines
 * or calls. Every routine of this chapter (and the Monte Carlo quadrature)
 * draws from this one generator, so one seed fixes all of their output.
 *
 * Until something starts it, the generator runs a default start on its first
 * use (once per process): after it, g05cac returns 0.18629807732689174 and
 * then 0.1288061072480965.
 *
 * The state lives in the four data objects below, whose layout is part of the
 * interface. They are zero until the first use. Only the routines of this
 * chapter read or write them; a program normally leaves them alone and uses
 * g05cfc / g05cgc to save and restore the state.
 *
 * Accuracy: the stream, the saved states and the output of every variate
 * routine below agree bit for bit with an independent recomputation from the
 * integer recurrence and the routines' formulas (tests/data/
 * random_reference.py; where the C library's log, pow, sin or cos enter, the
 * two are equal when both use the same C library). Samples of 10^5 variates
 * of every method branch pass chi-square tests over 20 equiprobable bins and
 * mean tests against the exact distributions.
 *
 * Threads: the state is shared by the process and not locked; use the
 * generator from one thread at a time.
 */
#ifndef ZORVANE_G05_H
#define ZORVANE_G05_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The layout of ag05ca: pieces[j][i] is 15-bit piece j (0 lowest) of slot i,
 * slot i (1..63) holding the sequence value of buffer entry i-1 and slot 0
 * the value before slot 1. reserved[0] is carried by save and restore;
 * nothing reads the reserved words. */
typedef struct {
    Integer pieces[4][64];
    Integer reserved[3];
} Zor_G05Slots;

/* The layout of cg05ca: the buffer of uniforms and the number of its
 * entries already taken (0..63). */
typedef struct {
    double buffer[63];
    Integer index;
} Zor_G05Buffer;

/* The generator's sequence values, 15 bits a piece. */
extern ZOR_API Zor_G05Slots ag05ca;
/* [0] the stored uniform of g05ddc (1.0 after a start or seeding);
 * [1] the spare gamma(1/2) component of g05dgc (negative: none held). */
extern ZOR_API double bg05ca[2];
/* The buffer of uniforms and its index. */
extern ZOR_API Zor_G05Buffer cg05ca;
/* The spare normal deviate of g05fdc; 256.0 when none is held. */
extern ZOR_API double dg05ca;

/* ---- The basic generator ------------------------------------------------ */

/* The next number of the sequence, uniform on (0, 1): never 0.0 or 1.0.
 * Runs the default start on the first use if nothing has started the
 * generator. Cannot fail. */
ZOR_API double g05cac(void);

/* Starts a repeatable sequence: x0 = 4|seed| + 2 (modulo 2^60; the most
 * negative seed is used unchanged, giving x0 = 2 - 2^33), so seed and -seed
 * give the same sequence. The first number of the new sequence is skipped:
 * the next draw returns the number of x2 (after g05cbc(0),
 * 0.7951240249182501). The spare values of g05ddc, g05dgc and g05fdc are
 * dropped. Cannot fail. */
ZOR_API void g05cbc(Integer seed);

/* Starts a sequence from the clock (x05aac): seeded as g05cbc with the time
 * in seconds, or with the previous clock seed plus one when the clock has
 * not moved on (or cannot be read, which x05aac reports in its own box), so
 * that every call starts a different sequence. */
ZOR_API void g05ccc(void);

/* Saves the state: istate[9] and xstate[4] receive the current position,
 * the reserved word and the three spare values, with an integer checksum in
 * istate[0] and a real one in xstate[0]. The generator is not changed (a
 * generator never used runs its default start first, which is then what is
 * saved). Cannot fail. */
ZOR_API void g05cfc(Integer istate[], double xstate[]);

/* Restores a state saved by g05cfc: the next number is the one that followed
 * the last number taken before the save, and the spare values return too.
 *   istate[9], xstate[4]: as g05cfc wrote them (read only).
 *   fail: error record or null.
 * ZE_STATE_CORRUPT: the integer checksum differs; the real checksum misses
 *   its relative bound 4 * x02ajc() (always for xstate[0] = 0, or for a NaN
 *   anywhere); a digit lies outside the range a save writes (istate[1] in
 *   0..2047, istate[2..5] in 0..4095); the saved position is even (a save
 *   always writes an odd one; 0 would make every number 0.0); or the
 *   reserved-word digits give a word that does not fit an Integer. The
 *   generator is then left untouched. Success is reported when fail is not
 *   null. */
ZOR_API void g05cgc(const Integer istate[], const double xstate[], ZorError *fail);

/* Auxiliaries of the generator (called by the routines above). */

/* Advances and refills: mode 0 moves every slot 63 steps on and refills the
 * buffer; any other mode fills slots 1..63 from slot 0. Either way the buffer
 * index becomes 0. The first call always runs as mode 1. */
ZOR_API void g05cay(Integer mode);
/* Runs the default start if nothing has started the generator; stores 0 in
 * *flag. */
ZOR_API void g05caz(Integer *flag);
/* Packs the state into digits[8] (istate[1..8]) and values[3]
 * (xstate[1..3]) without checksums. */
ZOR_API void g05cfz(Integer digits[], double values[]);
/* Unpacks digits[8] and values[3] into the state and refills the buffer;
 * checks nothing (g05cgc checks first). */
ZOR_API void g05cgz(const Integer digits[], const double values[]);

/* ---- Scalar variates ---------------------------------------------------- */

/* A uniform real between a and b (either order), (1-u)*lo + hi*u bounded to
 * [lo, hi]; g05dac(a, a) is a. One uniform. Cannot fail. */
ZOR_API double g05dac(double a, double b);

/* An exponential variate with mean |a|: -|a| log u. One uniform; a = 0 gives
 * 0.0. Cannot fail. */
ZOR_API double g05dbc(double a);

/* A normal variate with mean a and standard deviation |b|, by comparisons of
 * uniforms against a table of 41 normal quantiles (no logarithm or square
 * root). The routine keeps a stored uniform in bg05ca[0] between calls, which
 * picks the interval of the next deviate; the magnitude of (x - a)/b is
 * below 7.14355203435219. Cannot fail. */
ZOR_API double g05ddc(double a, double b);

/* A gamma variate with shape g and scale h, for 2g integral: a sum of
 * exponential variates, plus for half-integral shapes one gamma(1/2)
 * component from a polar pair (the other of the pair is kept in bg05ca[1]
 * for the next half-integral call). g = 0 gives 0.0.
 *   g: 2g within 1e-6 of a non-negative integer below 2^31.
 *   h: scale, h >= 0.
 *   fail: error record or null.
 * Codes (the result is then 0.0 and the generator untouched):
 *   ZE_REAL_ARG_LT naming g: 2g + 0.5 < 0, or g is NaN or too large for
 *     2g + 0.5 to fit an Integer;
 *   ZE_REAL_ARG_NON_INTEGRAL ("2*g"): 2g is not within 1e-6 of an integer;
 *   ZE_REAL_ARG_LT naming h: h < 0.
 * Success is reported when fail is not null. */
ZOR_API double g05dgc(double g, double h, ZorError *fail);

/* A uniform integer between a and b inclusive (either order); the range is
 * formed in double, so any two Integers are allowed. One uniform. Cannot
 * fail. */
ZOR_API Integer g05dyc(Integer a, Integer b);

/* ---- Vector variates ---------------------------------------------------- */

/* x[0..n-1] := n normal deviates with mean a and standard deviation |b|, by
 * Box-Muller pairs read straight from the uniform buffer in sequence order.
 * The second deviate of a pair that is not needed in this call is kept in
 * dg05ca and returned first by the next call, so a series split over calls
 * gives the same deviates as one call (up to the rounding of a kept half,
 * which is multiplied by b later). n <= 0 does nothing. Cannot fail. */
ZOR_API void g05fdc(double a, double b, Integer n, double x[]);

/* x[0..n-1] := n beta(a, b) variates in [0, 1], by rejection: Johnk's
 * method for a, b < 0.5; Cheng's BB for min(a, b) > 1; a switching method
 * for min(a, b) < 1 < max(a, b); Cheng's BC otherwise. Two uniforms a trial.
 * For shapes so small that both powers of Johnk's trial underflow the trial
 * is decided from their logarithms, and in BC a trial whose w overflows
 * gives the limit value (0.0, or 1.0 when b < a), so every variate is a
 * number in [0, 1] for all positive a and b.
 *   a, b: shapes, > 0.  n: count, > 0.  x: at least n doubles.
 *   fail: error record or null.
 * Codes (x untouched): ZE_REAL_ARG_LE naming a (a <= 0), then b (b <= 0);
 * ZE_INT_ARG_LE naming n (n <= 0). Success is reported when fail is not
 * null. */
ZOR_API void g05fec(double a, double b, Integer n, double x[], ZorError *fail);

/* x[0..n-1] := n gamma variates with shape a and scale b: a rejection
 * method from a power and an exponential envelope for a < 1, exponential
 * variates (one uniform each) for a = 1, Best's rejection method for a > 1.
 *   a: shape, > 0.  b: scale, > 0.  n: count, > 0.  x: at least n doubles.
 *   fail: error record or null.
 * Codes (x untouched): ZE_REAL_ARG_LE naming a, then b; ZE_INT_ARG_LE naming
 * n. Success is reported when fail is not null. */
ZOR_API void g05ffc(double a, double b, Integer n, double x[], ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G05_H */
