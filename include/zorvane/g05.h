/** @file
 * Chapter g05: random numbers.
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
 * integer recurrence and the routines' formulas (the script
 * tests/data/random_reference.py of the source tree, not installed; where
 * the C library's log, pow, sin or cos enter, the two are equal when both
 * use the same C library). Samples of 10^5 variates
 * of every method branch pass chi-square tests over 20 equiprobable bins and
 * mean tests against the exact distributions.
 *
 * Threads: the state is shared by the process and not locked; use the
 * generator from one thread at a time.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_G05_H
#define ZORVANE_G05_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The layout of ag05ca: pieces[j][i] is 15-bit piece j (0 lowest) of slot i,
 * slot i (1..63) holding the sequence value of buffer entry i-1 and slot 0
 * the value before slot 1. reserved[0] is carried by save and restore;
 * nothing reads the reserved words. */
typedef struct {
    Integer pieces[4][64]; /**< the 15-bit pieces, piece j of slot i at [j][i] */
    Integer reserved[3];   /**< [0] carried by save and restore; not read */
} Zor_G05Slots;

/** The layout of cg05ca: the buffer of uniforms and the number of its
 * entries already taken (0..63). */
typedef struct {
    double buffer[63]; /**< the uniforms of the current block */
    Integer index;     /**< how many of them are taken, 0..63 */
} Zor_G05Buffer;

/** The generator's sequence values, 15 bits a piece. */
extern ZOR_API Zor_G05Slots ag05ca;
/** [0] the stored uniform of g05ddc (1.0 after a start or seeding);
 * [1] the spare gamma(1/2) component of g05dgc (negative: none held). */
extern ZOR_API double bg05ca[2];
/** The buffer of uniforms and its index. */
extern ZOR_API Zor_G05Buffer cg05ca;
/** The spare normal deviate of g05fdc; 256.0 when none is held. */
extern ZOR_API double dg05ca;

/** @name The basic generator
 * @{ */

/** The next number of the sequence, uniform on (0, 1): never 0.0 or 1.0.
 * Runs the default start on the first use if nothing has started the
 * generator. Cannot fail. */
ZOR_API double g05cac(void);

/**
 * Starts a repeatable sequence: x0 = 4|seed| + 2 (modulo 2^60; the most
 * negative seed is used unchanged, giving x0 = 2 - 2^33), so seed and -seed
 * give the same sequence. The first number of the new sequence is skipped:
 * the next draw returns the number of x2 (after g05cbc(0),
 * 0.7951240249182501). The spare values of g05ddc, g05dgc and g05fdc are
 * dropped. Cannot fail.
 *
 * Seeds give related sequences, not independent ones. The recurrence is a
 * pure multiplication and x0 = 2(2|seed| + 1), so at every step the value
 * of seed t is that of seed s times (2|t| + 1)/(2|s| + 1) modulo 2^60 (the
 * division taken modulo 2^60). Seed 1's numbers are frac(3u) of seed 0's
 * numbers u (exact in the integers; in double arithmetic within a few
 * units of 2^-53), with a correlation of about +0.33 (0.332 measured over
 * 10^6 numbers); seed 2's are frac(5u), +0.20 (0.198); seeds 1 and 2
 * (ratio 5/3) +0.065; and seed 3s + 1 is frac(3u) of seed s for every
 * s >= 0.
 * For independent replications, seed once and let the replications take
 * one stretch after another of the one sequence (its period is 2^57
 * numbers), saving the state with g05cfc before each to repeat it later
 * with g05cgc; or use seeds whose ratio (2|t| + 1)/(2|s| + 1) is no
 * fraction of small integers: not small consecutive seeds, not s and
 * 3s + 1.
 *
 * The low bits repeat with short periods: bit j of the state (j = 0 the
 * lowest) repeats every 2^(j-2) steps (bits 0 to 2 never change). A number
 * holds the state's upper bits rounded, so floor(2^k u) mod 2 follows bit
 * 60 - k and repeats after 2^(58 - k) steps wherever the rounding does not
 * carry into it (measured: at k = 53 after 32 steps for 81 % of the
 * numbers, at k = 50 after 256 steps for 97.6 %, at k = 44 after 16384
 * steps for 99.96 %). Take integers or bits from the leading digits of u
 * (floor(n u) for a small n), never from its last ones.
 *
 * @param[in] seed  any Integer; seed and -seed give the same sequence.
 */
ZOR_API void g05cbc(Integer seed);

/** Starts a sequence from the clock (x05aac): seeded as g05cbc with the time
 * in seconds, or with the previous clock seed plus one when the clock has
 * not moved on (or cannot be read, which x05aac reports in its own box), so
 * that every call starts a different sequence. */
ZOR_API void g05ccc(void);

/**
 * Saves the state: istate[9] and xstate[4] receive the current position,
 * the reserved word and the three spare values, with an integer checksum in
 * istate[0] and a real one in xstate[0]. The generator is not changed (a
 * generator never used runs its default start first, which is then what is
 * saved). Cannot fail.
 *
 * @param[out] istate  9 Integers: the integer checksum in istate[0], the position in
 *                     istate[1..5] and the reserved word in istate[6..8], as 11- and 12-bit
 *                     digits.
 * @param[out] xstate  4 doubles: the real checksum in xstate[0], the three spare values in
 *                     xstate[1..3].
 */
ZOR_API void g05cfc(Integer istate[], double xstate[]);

/**
 * Restores a state saved by g05cfc: the next number is the one that followed
 * the last number taken before the save, and the spare values return too.
 * ZE_STATE_CORRUPT: the integer checksum differs; the real checksum misses
 *   its relative bound 4 * x02ajc() (always for xstate[0] = 0, or for a NaN
 *   anywhere); a digit lies outside the range a save writes (istate[1] in
 *   0..2047, istate[2..5] in 0..4095); the saved position is even (a save
 *   always writes an odd one; 0 would make every number 0.0); or the
 *   reserved-word digits give a word that does not fit an Integer. The
 *   generator is then left untouched. Success is reported when fail is not
 *   null.
 *
 * @param[in] istate    the 9 Integers g05cfc wrote.
 * @param[in] xstate    the 4 doubles g05cfc wrote.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05cgc(const Integer istate[], const double xstate[], ZorError *fail);

/** @} */

/** @name Auxiliaries of the generator (called by the routines above)
 * @{ */

/**
 * Advances and refills: mode 0 moves every slot 63 steps on and refills the
 * buffer; any other mode fills slots 1..63 from slot 0. Either way the buffer
 * index becomes 0. The first call always runs as mode 1.
 *
 * @param[in] mode  0: move every slot 63 steps on and refill; any other value: fill slots 1..63
 *                  from slot 0.
 */
ZOR_API void g05cay(Integer mode);
/**
 * Runs the default start if nothing has started the generator; stores 0 in
 * *flag.
 *
 * @param[out] flag  receives 0.
 */
ZOR_API void g05caz(Integer *flag);
/**
 * Packs the state into digits[8] (istate[1..8]) and values[3]
 * (xstate[1..3]) without checksums.
 *
 * @param[out] digits  8 Integers (istate[1..8] of a save): the position in digits[0..4], the
 *                     reserved word in digits[5..7].
 * @param[out] values  3 doubles (xstate[1..3] of a save): the spare values of g05fdc, g05ddc
 *                     and g05dgc.
 */
ZOR_API void g05cfz(Integer digits[], double values[]);
/**
 * Unpacks digits[8] and values[3] into the state and refills the buffer;
 * checks nothing (g05cgc checks first).
 *
 * @param[in] digits  8 Integers as g05cfz writes them.
 * @param[in] values  3 doubles as g05cfz writes them.
 */
ZOR_API void g05cgz(const Integer digits[], const double values[]);

/** @} */

/** @name Scalar variates
 * @{ */

/**
 * A uniform real between a and b (either order), (1-u)*lo + hi*u bounded to
 * [lo, hi]; g05dac(a, a) is a. One uniform. Cannot fail.
 *
 * @param[in] a  one end of the interval.
 * @param[in] b  the other end (either order).
 */
ZOR_API double g05dac(double a, double b);

/**
 * An exponential variate with mean |a|: -|a| log u. One uniform; a = 0 gives
 * 0.0. Cannot fail.
 *
 * @param[in] a  the mean is |a|; 0 gives 0.0.
 */
ZOR_API double g05dbc(double a);

/**
 * A normal variate with mean a and standard deviation |b|, by comparisons of
 * uniforms against a table of 41 normal quantiles (no logarithm or square
 * root). The routine keeps a stored uniform in bg05ca[0] between calls, which
 * picks the interval of the next deviate; the magnitude of (x - a)/b is
 * below 7.14355203435219. Cannot fail.
 *
 * @param[in] a  the mean.
 * @param[in] b  the standard deviation is |b|.
 */
ZOR_API double g05ddc(double a, double b);

/**
 * A gamma variate with shape g and scale h, for 2g integral: a sum of
 * exponential variates, plus for half-integral shapes one gamma(1/2)
 * component from a polar pair (the other of the pair is kept in bg05ca[1]
 * for the next half-integral call). g = 0 gives 0.0.
 * Codes (the result is then 0.0 and the generator untouched):
 *
 * - ZE_REAL_ARG_LT: naming g: 2g + 0.5 < 0, or g is NaN or too large for
 *     2g + 0.5 to fit an Integer;
 * - ZE_REAL_ARG_NON_INTEGRAL ("2*g"): 2g is not within 1e-6 of an integer;
 * - ZE_REAL_ARG_LT: naming h: h < 0, NaN or infinite.
 *
 * Success is reported when fail is not null. Time: about g/15 products of
 * 15 uniforms, in proportion to the shape (seconds a variate for g near
 * 1e9).
 *
 * @param[in] g         the shape: 2g within 1e-6 of a non-negative integer below 2^31; 0 gives
 *                      0.0.
 * @param[in] h         the scale, 0 <= h <= DBL_MAX.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API double g05dgc(double g, double h, ZorError *fail);

/**
 * A uniform integer between a and b inclusive (either order); the range is
 * formed in double, so any two Integers are allowed. One uniform. Cannot
 * fail.
 *
 * @param[in] a  one end of the range, any Integer.
 * @param[in] b  the other end (either order), any Integer.
 */
ZOR_API Integer g05dyc(Integer a, Integer b);

/** @} */

/** @name Vector variates
 * @{ */

/**
 * x[0..n-1] := n normal deviates with mean a and standard deviation |b|, by
 * Box-Muller pairs read straight from the uniform buffer in sequence order.
 * The second deviate of a pair that is not needed in this call is kept in
 * dg05ca and returned first by the next call, so a series split over calls
 * gives the same deviates as one call (up to the rounding of a kept half,
 * which is multiplied by b later). n <= 0 does nothing. Cannot fail.
 *
 * @param[in] a   the mean.
 * @param[in] b   the standard deviation is |b|.
 * @param[in] n   the number of deviates; n <= 0 does nothing.
 * @param[out] x  n doubles, receives the deviates.
 */
ZOR_API void g05fdc(double a, double b, Integer n, double x[]);

/**
 * x[0..n-1] := n beta(a, b) variates in [0, 1], by rejection: Johnk's
 * method for a, b < 0.5; Cheng's BB for min(a, b) > 1; a switching method
 * for min(a, b) < 1 < max(a, b); Cheng's BC otherwise. Two uniforms a trial.
 * For shapes so small that both powers of Johnk's trial underflow the trial
 * is decided from their logarithms, and in BC a trial whose w overflows
 * gives the limit value (0.0, or 1.0 when b < a); for shapes whose sum
 * overflows the variate is a/(a + b) (formed without overflow; the spread
 * is far below the rounding there), two uniforms each. So every variate is
 * a number in [0, 1] for all positive finite a and b.
 * Codes (x untouched): ZE_REAL_ARG_LE naming a (a <= 0, NaN or infinite),
 * then b (likewise); ZE_INT_ARG_LE naming n (n <= 0). Success is reported
 * when fail is not null.
 *
 * @param[in] a         the first shape, 0 < a <= DBL_MAX.
 * @param[in] b         the second shape, 0 < b <= DBL_MAX.
 * @param[in] n         the number of variates, n > 0.
 * @param[out] x        at least n doubles, receives the variates (untouched after a failure).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05fec(double a, double b, Integer n, double x[], ZorError *fail);

/**
 * x[0..n-1] := n gamma variates with shape a and scale b: a rejection
 * method from a power and an exponential envelope for a < 1, exponential
 * variates (one uniform each) for a = 1, Best's rejection method for a > 1
 * (above about 1.5e307, where its e/w would overflow in every trial, with
 * the square root of each factor taken apart). A variate whose value
 * exceeds DBL_MAX (ab near or above it) is +Inf.
 * Codes (x untouched): ZE_REAL_ARG_LE naming a (a <= 0, NaN or infinite),
 * then b (likewise); ZE_INT_ARG_LE naming n. Success is reported when fail
 * is not null.
 *
 * @param[in] a         the shape, 0 < a <= DBL_MAX.
 * @param[in] b         the scale, 0 < b <= DBL_MAX.
 * @param[in] n         the number of variates, n > 0.
 * @param[out] x        at least n doubles, receives the variates (untouched after a failure).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05ffc(double a, double b, Integer n, double x[], ZorError *fail);

/** @} */

/** @name Reference vectors: discrete and multivariate normal sampling
 * @{ */

/** What the probabilities given to g05exc are. */
typedef Integer Zor_DistribTable;
enum { Zor_ProbTable = 0, Zor_CumProbTable = 1 };

/** @} */

/** @name Discrete reference vectors
 *  Discrete reference vectors. A set-up routine (g05ecc, g05edc, g05exc)
 * checks its parameters once and hands over an array of doubles allocated
 * with malloc, through *r; the caller keeps it for any number of g05eyc
 * calls and releases it with free(). *r is null after every failure that
 * returns no vector. The layout (positions from 1, position j at index j-1):
 *   [0]            G, the number of guide entries;
 *   [1]            the offset c between positions and values, stored as
 *                  c + 0.5 (c - 0.5 for negative c), so that truncation
 *                  gives c back;
 *   [2 .. s-2]     the guide: entry k holds (as position + 0.5) the first
 *                  position whose cumulative probability exceeds k/G;
 *   [s-1 .. NR-1]  the cumulative probabilities, non-decreasing, the last
 *                  exactly 1.0; the entry at position j belongs to the
 *                  value j + c.
 * A draw costs one uniform, one guide look-up and a short search.
 * @{ */

/**
 * Poisson vector for mean t >= 0. The table covers the values from
 * max(0, t - 7.15 sqrt t) to t + 8.5 + 7.15 sqrt t (NR = ceil(20 sqrt t)
 * + 20 entries), renormalised; the probabilities are built by ratios from
 * the mode (Stirling's series for its probability) when the window starts
 * above 0, from exp(-t) otherwise.
 * Codes: ZE_REAL_ARG_LT naming t (t < 0 or NaN); ZE_REAL_ARG_GT naming t
 * and 2147152000.0; ZE_ALLOC_FAIL. Success is reported when fail is not
 * null. Accuracy: the cumulative table agrees with the exact Poisson
 * distribution function over the window, renormalised, within 4e-13
 * (measured for means from 0 to 12345.6).
 *
 * @param[in] t         the mean, 0 <= t <= 2147152000.0 (so that every value of the table is an
 *                      Integer).
 * @param[out] r        receives the vector, allocated with malloc for the caller to free();
 *                      null after a failure.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05ecc(double t, double **r, ZorError *fail);

/**
 * Binomial vector for n trials with probability p: the values within 7.15
 * standard deviations of np (8.5 more above for p <= 0.5, below for
 * p > 0.5), bounded to 0..n, renormalised (NR = ceil(20 sqrt(np(1-p))) +
 * 20 entries); filled from P(0) when the window starts at 0 and p <= 0.5,
 * from P(n) when it ends at n and p > 0.5, else from the mode.
 * Codes in this order: ZE_INT_ARG_LT naming n; ZE_REAL_ARG_LT naming p
 * (p < 0 or NaN); ZE_REAL_ARG_GT naming p; ZE_ALLOC_FAIL. Success is
 * reported when fail is not null. Accuracy: as g05ecc, within 4e-13 of the
 * exact renormalised distribution function (measured for n up to 10^4).
 *
 * @param[in] n         the number of trials, n >= 0.
 * @param[in] p         the probability of success, 0 <= p <= 1.
 * @param[out] r        receives the vector, allocated with malloc for the caller to free();
 *                      null after a failure.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05edc(Integer n, double p, double **r, ZorError *fail);

/**
 * Vector for a caller's table: p[i] belongs to the value ix1 + i. Values
 * whose cumulative probability is not above x02ajc() are never returned.
 * Codes in this order: ZE_BAD_PARAM naming df; ZE_INT_ARG_LT naming np;
 * ZE_BAD_PARAM naming ix1 (ix1 + np - 1 above the largest Integer);
 * ZE_ALLOC_FAIL (also for a vector longer than 2^31 - 1 entries);
 * ZE_NEG_PROB with the first negative, NaN or infinite entry (of a
 * cumulative table, p[0] only); ZE_NOT_INCREASING with the first decreasing
 * pair, or pair whose second entry is NaN or infinite (cumulative table);
 * ZE_ALL_PROB_ZERO. No vector is
 * returned after these. ZE_PROB_NOT_ONE with the total when it differs from
 * 1 by more than (np + 10) x02ajc(): the vector is returned all the same,
 * with the probabilities rescaled, and must be freed. Otherwise success is
 * reported when fail is not null.
 *
 * @param[in] p         np probabilities (df = Zor_ProbTable; trailing entries not above
 *                      x02ajc() are dropped) or cumulative probabilities (df =
 *                      Zor_CumProbTable; non-decreasing, the entries after the first that
 *                      reaches 1.0 are dropped); p[i] belongs to the value ix1 + i.
 * @param[in] np        the number of entries of p, np >= 1.
 * @param[in] ix1       the value of p[0]; ix1 + np - 1 must be an Integer.
 * @param[in] df        Zor_ProbTable or Zor_CumProbTable: what p holds.
 * @param[out] r        receives the vector, allocated with malloc for the caller to free()
 *                      (also after ZE_PROB_NOT_ONE); null after the other failures.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05exc(const double p[], Integer np, Integer ix1, Zor_DistribTable df, double **r,
                    ZorError *fail);

/**
 * Auxiliary of the set-up routines: given a vector of nr entries whose
 * table of cumulative probabilities occupies positions first..nr, stores G
 * and the offset, divides the table by its last entry and builds the guide.
 * No checks.
 *
 * @param[in] offset  the offset c between positions and values.
 * @param[in] first   the position of the first entry of the cumulative table, from 1.
 * @param[in,out] r   the vector: the cumulative table in positions first..nr on entry; G, the
 *                    offset and the guide stored and the table divided by its last entry on
 *                    return.
 * @param[in] nr      the number of entries of r.
 */
ZOR_API void g05exz(Integer offset, Integer first, double r[], Integer nr);

/**
 * One variate from a discrete reference vector made by g05ecc, g05edc or
 * g05exc and unchanged since; the vector is not checked. One uniform.
 * Cannot fail.
 *
 * @param[in] r  a reference vector made by g05ecc, g05edc or g05exc, unchanged since (not
 *               checked).
 */
ZOR_API Integer g05eyc(const double r[]);

/**
 * Multivariate normal vector for mean a and covariance c. The vector holds
 * n + 0.5, a[0..n-1], and the upper triangular R with R^T R = c + delta I
 * packed by rows (R(1,1), R(1,2), ..., R(1,n), R(2,2), ..., R(n,n)), then
 * one unused entry: (n + 2)(n + 1)/2 + 1 doubles, allocated with malloc and
 * handed over through *r for the caller to free(). delta =
 * (max(x02ajc(), eps) n + (n + 3) x02ajc()/2) max(0, max_i c(i,i)) keeps a
 * positive semidefinite c factorisable.
 * Codes in this order: ZE_INT_ARG_LT naming n; ZE_2_INT_ARG_LT (tdc < n);
 * ZE_REAL_ARG_LT naming eps (eps < 0 or NaN); ZE_2_REAL_ARG_GT (eps above 0.1/n, shown
 * computed that way); ZE_ALLOC_FAIL (also for an element count that does
 * not fit a size); ZE_NOT_POS_SEM_DEF naming C when a pivot of c + delta I
 * is not positive or is NaN (NaN in C, or Inf - Inf from infinite
 * elements): *r then holds the partly filled vector (rows not reached
 * are 0.0), which the caller must free and must not pass to g05ezc.
 * A pivot plus delta that overflows, both finite, is taken at a quarter
 * and its square root doubled, so the factor (near the top of the range
 * only as its square root) is still found.
 * Success is reported when fail is not null.
 *
 * @param[in] a         the mean, n doubles.
 * @param[in] n         the dimension, n >= 1.
 * @param[in] c         the n by n covariance, row-major with row stride tdc; only the upper
 *                      triangle (with the diagonal) is read.
 * @param[in] tdc       the row stride of c, tdc >= n.
 * @param[in] eps       the relative perturbation asked for, 0 <= eps <= 1/(10n).
 * @param[out] r        receives the vector, allocated with malloc for the caller to free();
 *                      null after an argument or allocation error, partly filled after
 *                      ZE_NOT_POS_SEM_DEF.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05eac(const double a[], Integer n, const double c[], Integer tdc, double eps, double **r,
                    ZorError *fail);

/**
 * x[0..n-1] := a + R^T z, one multivariate normal vector from a vector made
 * by g05eac (n read from it), with z n standard normal deviates of g05ddc.
 * The vector is not checked. Cannot fail.
 *
 * @param[out] x  n doubles, receives the vector.
 * @param[in] r   a vector made by g05eac, unchanged since (not checked); n is read from it.
 */
ZOR_API void g05ezc(double x[], const double r[]);

/** @} */

/** @name Permutations and samples
 * @{ */

/**
 * Rearranges perm[0..n-1] in a random order (each of the n! orders equally
 * likely) by a forward Fisher-Yates shuffle; uses exactly n - 1 uniforms.
 * Codes: ZE_INT_ARG_LT naming n (perm untouched). Success is reported when
 * fail is not null.
 *
 * @param[in,out] perm  n Integers, rearranged in place (untouched after a failure).
 * @param[in] n         the number of entries, n >= 1.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05ehc(Integer perm[], Integer n, ZorError *fail);

/**
 * sample[0..m-1] := m of the n entries of population, chosen at random
 * without replacement (every entry with probability m/n) and kept in the
 * order they have in population, by selection sampling; uses exactly n
 * uniforms.
 * Codes in this order (arrays untouched): ZE_INT_ARG_LT naming n, then m;
 * ZE_2_INT_ARG_GT (m > n). Success is reported when fail is not null.
 *
 * @param[in] population  the n entries to choose from.
 * @param[in] n           the size of the population, n >= 1.
 * @param[out] sample     m Integers, receives the chosen entries in the order they have in
 *                        population.
 * @param[in] m           the size of the sample, 1 <= m <= n.
 * @param[in,out] fail    the error record, or null.
 */
ZOR_API void g05ejc(const Integer population[], Integer n, Integer sample[], Integer m, ZorError *fail);

/** @} */

/** @name ARMA time series
 * @{ */

/**
 * w[0..n-1] := the next n values of an ARMA(p, q) process
 *     x(t) = phi[0] x(t-1) + ... + phi[p-1] x(t-p) + a(t),
 *     w(t) = mean + x(t) - theta[0] x(t-1) - ... - theta[q-1] x(t-q),
 * with a(t) independent N(0, vara) deviates of g05ddc. A series made in
 * several calls equals the one made in a single call.
 * Codes in this order (w not written): ZE_INT_ARG_LT naming p, then q;
 * ZE_REAL_ARG_LE naming vara (vara <= 0, NaN or infinite); ZE_INT_ARG_LT
 * naming n; with start non-zero
 * ZE_STATIONARITY (phi not stationary, or holding a NaN: r is then partly
 * overwritten and needs a new start); with start zero ZE_START_P_Q (r holds no vector made
 * with these p and q), ZE_REF_VEC (p, q, phi, theta, mean or vara differ
 * from r, or r's buffer position is not one a call can have stored). Success
 * is reported when fail is not null.
 *
 * @param[in] start     non-zero starts a new realisation: phi is checked for stationarity and p
 *                      start-up values are drawn from the stationary distribution (then max(p,
 *                      q + 1) - p more by the recursion). Zero continues the realisation kept
 *                      in r.
 * @param[in] p         the autoregressive order, p >= 0; on a continuation the p of the
 *                      starting call.
 * @param[in] q         the moving-average order, q >= 0; on a continuation the q of the
 *                      starting call.
 * @param[in] phi       the p autoregressive coefficients.
 * @param[in] theta     the q moving-average coefficients (not checked).
 * @param[in] mean      the mean of the series.
 * @param[in] vara      the innovation variance, 0 < vara <= DBL_MAX.
 * @param[in] n         the number of values, n >= 1.
 * @param[out] w        n doubles, receives the values (not written after a failure).
 * @param[in,out] r     the caller's reference vector of at least M + 2(p + q) + 6 doubles, M =
 *                      max(p, q + 1): written by a start, read and advanced by a continuation.
 *                      It carries no pointer (it may be copied). On a continuation phi, theta,
 *                      mean and vara must be those of the starting call (compared exactly).
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g05hac(Zor_Boolean start, Integer p, Integer q, const double phi[], const double theta[],
                    double mean, double vara, Integer n, double w[], double r[], ZorError *fail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G05_H */
