/** @file
 * Chapter c06: Fourier transforms.
 *
 * Definition. Every transform of this chapter uses the negative exponent and
 * the symmetric scale factor: the transform of z(0) .. z(n-1) is
 *
 *     Z(k) = (1/sqrt(n)) sum_{j=0}^{n-1} z(j) exp(-2 pi i j k / n),  k = 0 .. n-1,
 *
 * so a transform preserves the sum of squares. The inverse is the transform
 * of the conjugate, conjugated: c06gbc, c06gcc and c06gqc conjugate.
 *
 * Hermitian storage. The transform of real data satisfies Z(n-k) = conj Z(k),
 * so n doubles hold it: x[k] = Re Z(k) for 0 <= k <= n/2, and
 * x[n-k] = Im Z(k) for 1 <= k <= (n-1)/2 (integer division). For n = 6:
 *
 *     x = { Re Z0, Re Z1, Re Z2, Re Z3, Im Z2, Im Z1 }
 *
 * and Z4 = conj Z2, Z5 = conj Z1; Z0 and Z3 (n even) are real. The real
 * transforms return this form and the Hermitian transforms take it.
 *
 * Complex data are held as two arrays, real parts and imaginary parts.
 *
 * Transforms of one sequence (c06eac, c06ebc, c06ecc, c06ekc) accept
 * n >= 2 with no prime factor above 19 and at most 20 prime factors counted
 * with multiplicity; they work in place without workspace and cannot fail
 * once the length is accepted. Transforms of many sequences (c06fpc, c06fqc,
 * c06frc, c06fuc, c06hac .. c06hdc) accept every n >= 1 and take a
 * trigonometric table made once per length by c06gzc; sequence s of m is
 * held at x[s n] .. x[s n + n - 1]. Their work arrays come from the heap for
 * each call. Their time grows with the square of the largest prime factor
 * of n (a prime factor p >= 7 takes a direct sum of length p), so a large
 * prime length is slow. Measured for one complex sequence (c06frc, m = 1)
 * on one core of an Intel Xeon Processor (as the machine names itself):
 * n = 4093 takes 0.014 s, 16381 0.29 s and 65521 11 s, against 4.3e-5,
 * 3.2e-4 and 2.1e-3 s for 4096, 16384 and 65536 in the same run (340, 900
 * and 5300 times longer).
 *
 * Errors. Every documented routine reports through its ZorError (null
 * allowed): ZE_INT_ARG_LE or ZE_INT_ARG_LT for a length or count below its
 * minimum, ZE_C06_FACTOR_GT for a prime factor above 19 and
 * ZE_C06_TOO_MANY_FACTORS for more than 20 factors (transforms of one
 * sequence), ZE_C06_NOT_TRIG for a table that was not made for the length
 * (a null table included),
 * ZE_BAD_PARAM for an option out of range, ZE_ALLOC_FAIL when a work array
 * cannot be had. After any failure the data arrays are unchanged. With a
 * record, success is reported with code 0 (the handler sees it). Only
 * c06gzc and the sine, cosine and quarter-wave transforms set the record's
 * code to 0 at entry; the others leave it until their one report.
 *
 * Accuracy. Results agree with direct sums in extended precision to within
 * 1e-14 of the norm of the result over lengths up to 8192; every instruction
 * set gives the same bits.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash. The one exception is a trigonometric table, whose null address
 * is reported as ZE_C06_NOT_TRIG (above).
 */
#ifndef ZORVANE_C06_H
#define ZORVANE_C06_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The operation of c06ekc. */
typedef Integer Zor_ConvolutionOp;
/** Values of Zor_ConvolutionOp. */
enum {
    Zor_Convolution = 0, /**< z(t) = sum_j x(j) y((t - j) mod n) */
    Zor_Correlation = 1  /**< z(t) = sum_j x(j) y((j + t) mod n) */
};

/**
 * Factorisation of a length for the transforms of one sequence (serves c06eac, c06ebc, c06ecc, c06ekc).
 *
 * Splits n (n >= 2) into the pass radices fac (merging factors 2 into 4s
 * and 8s up to maxpow2), a mirror-symmetric digit list sym and the primes of
 * the square-free part sqfree with the product sqprod of the paired primes,
 * which c06eay and c06ecy use for the digit reversal. The callers pass
 * maxprime = 19 and maxpow2 = 8. status receives 0, ZE_C06_FACTOR_GT or
 * ZE_C06_TOO_MANY_FACTORS; the lists are written only when it is 0.
 *
 * @param[in] n         the length to factorise, n >= 2.
 * @param[in] maxprime  the largest prime factor accepted (the callers pass 19).
 * @param[in] maxpow2   the largest power of 2 merged into one radix (the callers pass 8).
 * @param[out] fac      the pass radices.
 * @param[out] sym      the mirror-symmetric digit list.
 * @param[out] sqprod   the product of the paired primes.
 * @param[out] sqfree   the primes of the square-free part.
 * @param[out] status   0, ZE_C06_FACTOR_GT or ZE_C06_TOO_MANY_FACTORS; the lists are written
 *                      only for 0.
 */
ZOR_API void c06eaz(Integer n, Integer maxprime, Integer maxpow2, Integer fac[], Integer sym[],
                    Integer *sqprod, Integer sqfree[], Integer *status);

/**
 * The mixed-radix digit reversal of one real array in place (serves c06eac, c06ebc, c06ekc).
 *
 * After the call element i holds what element rev(i) held, rev reversing the
 * digits of i in the factor sequence that c06eaz returned for n.
 *
 * @param[in,out] x   n doubles, permuted in place.
 * @param[in] n       the length.
 * @param[in] sym     the digit list c06eaz made for n.
 * @param[in] sqprod  the product c06eaz made for n.
 * @param[in] sqfree  the square-free primes c06eaz made for n.
 */
ZOR_API void c06eay(double x[], Integer n, const Integer sym[], Integer sqprod,
                    const Integer sqfree[]);

/**
 * The discrete Fourier transform of one real sequence, in place, in Hermitian storage.
 *
 * @param n  the length, n >= 2, no prime factor above 19, at most 20 prime
 *           factors.
 * @param x  n doubles: the real sequence on entry, its transform Z(0) ..
 *           Z(n-1) in Hermitian storage on return (unchanged after a failure).
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LE when n <= 1; ZE_C06_FACTOR_GT; ZE_C06_TOO_MANY_FACTORS.
 * c06ebc applied to the conjugate (c06gbc) of the result gives x back.
 */
ZOR_API void c06eac(Integer n, double x[], ZorError *fail);

/**
 * The pass driver of c06eac and c06ekc: one decimation-in-time pass per entry of fac over
 * digit-reversed data; no scaling, no checks.
 *
 * @param[in,out] x  n doubles, digit-reversed on entry, transformed on return.
 * @param[in] n      the length.
 * @param[in] fac    the pass radices c06eaz made for n.
 */
ZOR_API void c06eaw(double x[], Integer n, const Integer fac[]);

/**
 * Conjugates a sequence held in Hermitian storage: negates x[n/2 + 1] .. x[n - 1].
 *
 * @param n  the length, n >= 1.
 * @param x  n doubles in Hermitian storage, conjugated in place.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LT when n < 1 (x unchanged).
 */
ZOR_API void c06gbc(Integer n, double x[], ZorError *fail);

/**
 * Conjugates a complex sequence held as two arrays: negates its n imaginary parts y.
 *
 * @param n  the length, n >= 1.
 * @param y  the n imaginary parts, negated in place.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LT when n < 1 (y unchanged).
 */
ZOR_API void c06gcc(Integer n, double y[], ZorError *fail);

/**
 * The discrete Fourier transform of one Hermitian sequence, in place; the result is real.
 *
 * x(t) = (1/sqrt(n)) (x[0] + 2 sum_{k=1}^{(n-1)/2} (x[k] cos(2 pi k t/n) +
 * x[n-k] sin(2 pi k t/n)) + (-1)^t x[n/2]) in terms of the stored values, the
 * last term only for even n.
 *
 * @param n  the length, with the limits of c06eac.
 * @param x  n doubles: Hermitian storage on entry, the real transform on
 *           return (unchanged after a failure).
 * @param fail  the error record, or null.
 *
 * Codes: as c06eac. c06eac applied to the result gives the conjugate of the
 * input; applied to c06eac's result, c06ebc gives the data in cyclically
 * reversed order x(0), x(n-1), .., x(1).
 */
ZOR_API void c06ebc(Integer n, double x[], ZorError *fail);

/**
 * The pass driver of c06ebc and c06ekc: one decimation-in-frequency pass per entry of fac; no
 * scaling, no checks.
 *
 * @param[in,out] x  n doubles, transformed in place.
 * @param[in] n      the length.
 * @param[in] fac    the pass radices c06eaz made for n.
 */
ZOR_API void c06ebw(double x[], Integer n, const Integer fac[]);

/**
 * Circular convolution or correlation of two real sequences of period n, through the transform.
 *
 * @param Operation  Zor_Convolution or Zor_Correlation.
 * @param n  the period, with the limits of c06eac.
 * @param x  n doubles: x on entry; on return the convolution
 *           z(t) = sum_j x(j) y((t - j) mod n) or the correlation
 *           z(t) = sum_j x(j) y((j + t) mod n).
 * @param y  n doubles: y on entry; on return the transform of z in Hermitian
 *           storage, scaled as c06eac scales.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_BAD_PARAM when Operation is neither value; then as c06eac (x and
 * y unchanged after any failure).
 */
ZOR_API void c06ekc(Zor_ConvolutionOp Operation, Integer n, double x[], double y[],
                    ZorError *fail);

/**
 * The discrete Fourier transform of one complex sequence, in place.
 *
 * @param n  the length, with the limits of c06eac.
 * @param x  the n real parts, replaced by those of the transform.
 * @param y  the n imaginary parts, replaced by those of the transform.
 * @param fail  the error record, or null.
 *
 * Codes: as c06eac. For the positive exponent, conjugate before and after
 * with c06gcc.
 */
ZOR_API void c06ecc(Integer n, double x[], double y[], ZorError *fail);

/**
 * The pass driver of c06ecc: one decimation-in-frequency pass per entry of fac over both
 * arrays; no scaling, no checks.
 *
 * @param[in,out] x  n doubles, the real parts, transformed in place.
 * @param[in,out] y  n doubles, the imaginary parts, transformed in place.
 * @param[in] n      the length.
 * @param[in] fac    the pass radices c06eaz made for n.
 */
ZOR_API void c06ecw(double x[], double y[], Integer n, const Integer fac[]);

/**
 * The digit reversal of c06eay applied to two arrays at once (serves c06ecc).
 *
 * @param[in,out] x   n doubles, permuted in place.
 * @param[in,out] y   n doubles, permuted in place alike.
 * @param[in] n       the length.
 * @param[in] sym     the digit list c06eaz made for n.
 * @param[in] sqprod  the product c06eaz made for n.
 * @param[in] sqfree  the square-free primes c06eaz made for n.
 */
ZOR_API void c06ecy(double x[], double y[], Integer n, const Integer sym[], Integer sqprod,
                    const Integer sqfree[]);

/** The direction of the quarter-wave transforms c06hcc and c06hdc. */
typedef Integer Zor_TransformDirection;
/** Values of Zor_TransformDirection. */
enum {
    Zor_ForwardTransform = 0, /**< the forward quarter-wave transform */
    Zor_BackwardTransform = 1 /**< its inverse */
};

/**
 * Makes the trigonometric table of the transforms of many sequences for the length n.
 *
 * The table holds the cosines and negated sines of every twiddle angle, one
 * block per factor of n, with n itself stored at trig[n - 1] and
 * trig[2n - 1] as sentinels by which the transforms recognise a table made
 * for their length. A table serves any number of calls and any number of
 * sequences of that length.
 *
 * @param n  the length, n >= 1.
 * @param trig  2n doubles, filled.
 * @param fail  the error record, or null; its code is set to 0 at entry.
 *
 * Codes: ZE_INT_ARG_LT when n < 1 (trig untouched).
 */
ZOR_API void c06gzc(Integer n, double trig[], ZorError *fail);

/**
 * Discrete Fourier transforms of m real sequences of length n, in place, each in Hermitian storage.
 *
 * @param m  the number of sequences, m >= 1.
 * @param n  their length, n >= 1.
 * @param x  m n doubles: sequence s at x[s n] .. x[s n + n - 1]; replaced by
 *           its transform in Hermitian storage.
 * @param trig  the table that c06gzc made for n.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LT for m < 1 and for n < 1 (both reported when both fail,
 * n last); ZE_C06_NOT_TRIG when trig was not made for n or is null;
 * ZE_ALLOC_FAIL.
 */
ZOR_API void c06fpc(Integer m, Integer n, double x[], const double trig[], ZorError *fail);

/**
 * The driver of c06fpc, c06hac, c06hbc and the forward quarter-wave transforms: self-sorting
 * passes over the factor list fac (nfac factors) with trig; status receives ZE_ALLOC_FAIL when
 * its work array cannot be had, and is otherwise left as it was.
 *
 * @param[in,out] x       m sequences of n doubles, sequence s at x[s n]; transformed in place.
 * @param[in] m           the number of sequences.
 * @param[in] n           the length of each sequence.
 * @param[in] fac         the factors of n.
 * @param[in] nfac        the number of factors in fac.
 * @param[in] trig        the trigonometric table c06gzc made for n.
 * @param[in,out] status  set to ZE_ALLOC_FAIL when the work array cannot be had; left as it was
 *                        otherwise.
 */
ZOR_API void c06fpx(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
                    const double trig[], Integer *status);

/**
 * Discrete Fourier transforms of m Hermitian sequences of length n, in place; the results are real.
 *
 * @param m  the number of sequences, m >= 1.
 * @param n  their length, n >= 1.
 * @param x  m n doubles: sequence s in Hermitian storage at x[s n]; replaced by
 *           its real transform.
 * @param trig  the table that c06gzc made for n.
 * @param fail  the error record, or null.
 *
 * Codes: as c06fpc. c06fqc applied to the conjugates (c06gqc) of c06fpc's
 * results gives back the sequences.
 */
ZOR_API void c06fqc(Integer m, Integer n, double x[], const double trig[], ZorError *fail);

/**
 * The driver of c06fqc and the backward quarter-wave transforms, the mirror image of c06fpx.
 *
 * @param[in,out] x       m sequences of n doubles, sequence s at x[s n]; transformed in place.
 * @param[in] m           the number of sequences.
 * @param[in] n           the length of each sequence.
 * @param[in] fac         the factors of n.
 * @param[in] nfac        the number of factors in fac.
 * @param[in] trig        the trigonometric table c06gzc made for n.
 * @param[in,out] status  set to ZE_ALLOC_FAIL when the work array cannot be had; left as it was
 *                        otherwise.
 */
ZOR_API void c06fqx(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
                    const double trig[], Integer *status);

/**
 * Conjugates m sequences held in Hermitian storage, in place.
 *
 * @param m  the number of sequences, m >= 1.
 * @param n  their length, n >= 1.
 * @param x  m n doubles: sequence s at x[s n]; the stored imaginary parts are
 *           negated.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LT for m < 1 and for n < 1 (both reported when both fail).
 */
ZOR_API void c06gqc(Integer m, Integer n, double x[], ZorError *fail);

/**
 * Writes m sequences held in Hermitian storage out in full complex form.
 *
 * @param m  the number of sequences, m >= 1.
 * @param n  their length, n >= 1.
 * @param x  m n doubles in Hermitian storage, not changed.
 * @param u  m n doubles: Re Z(k) of sequence s at u[s n + k], k = 0 .. n-1.
 * @param v  m n doubles: Im Z(k) of sequence s at v[s n + k].
 * @param fail  the error record, or null.
 *
 * Codes: as c06gqc (u and v untouched after a failure).
 */
ZOR_API void c06gsc(Integer m, Integer n, const double x[], double u[], double v[], ZorError *fail);

/**
 * Discrete Fourier transforms of m complex sequences of length n, in place.
 *
 * @param m  the number of sequences, m >= 1.
 * @param n  their length, n >= 1.
 * @param x  m n real parts: element j of sequence s at x[s n + j].
 * @param y  m n imaginary parts, laid out as x.
 * @param trig  the table that c06gzc made for n.
 * @param fail  the error record, or null.
 *
 * Codes: as c06fpc. For lengths that c06ecc accepts the results are those of
 * c06ecc on each sequence.
 */
ZOR_API void c06frc(Integer m, Integer n, double x[], double y[], const double trig[],
                    ZorError *fail);

/**
 * The driver of c06frc and c06fuc: self-sorting passes over both arrays; status as for c06fpx.
 *
 * @param[in,out] x       m sequences of n doubles, the real parts; transformed in place.
 * @param[in,out] y       m sequences of n doubles, the imaginary parts; transformed in place.
 * @param[in] m           the number of sequences.
 * @param[in] n           the length of each sequence.
 * @param[in] fac         the factors of n.
 * @param[in] nfac        the number of factors in fac.
 * @param[in] trig        the trigonometric table c06gzc made for n.
 * @param[in,out] status  set to ZE_ALLOC_FAIL when the work array cannot be had; left as it was
 *                        otherwise.
 */
ZOR_API void c06frx(double x[], double y[], Integer m, Integer n, const Integer fac[], Integer nfac,
                    const double trig[], Integer *status);

/**
 * The two-dimensional discrete Fourier transform of an m by n complex array, in place.
 *
 * Z(p, q) = (1/sqrt(m n)) sum_{a,b} z(a, b) exp(-2 pi i (a p/m + b q/n)).
 *
 * @param m  the number of rows, m >= 1.
 * @param n  the number of columns, n >= 1.
 * @param x  m n real parts, row by row: element (a, b) at x[a n + b].
 * @param y  m n imaginary parts, laid out as x.
 * @param trigm  the table that c06gzc made for m.
 * @param trign  the table that c06gzc made for n (the same array as trigm
 *               when m = n).
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LT for m < 1 and for n < 1 (both reported when both
 * fail); ZE_C06_NOT_TRIG for trigm, then for trign (both reported when both
 * fail); ZE_ALLOC_FAIL.
 */
ZOR_API void c06fuc(Integer m, Integer n, double x[], double y[], const double trigm[],
                    const double trign[], ZorError *fail);

/**
 * Discrete sine transforms of m sequences, in place; each transform is its own inverse.
 *
 * X(k) = sqrt(2/n) sum_{j=1}^{n-1} x(j) sin(pi j k/n), k = 1 .. n-1.
 *
 * @param m  the number of sequences, m >= 1.
 * @param n  the length of the underlying real transform, n >= 1; each
 *           sequence has n - 1 values.
 * @param x  m (n - 1) doubles: x(j) of sequence s at x[s (n - 1) + j - 1].
 * @param trig  the table that c06gzc made for n.
 * @param fail  the error record, or null; its code is set to 0 at entry.
 *
 * Codes: ZE_INT_ARG_LT for m < 1, then n < 1; ZE_C06_NOT_TRIG; ZE_ALLOC_FAIL.
 */
ZOR_API void c06hac(Integer m, Integer n, double x[], const double trig[], ZorError *fail);

/**
 * Discrete cosine transforms of m sequences, in place; each transform is its own inverse.
 *
 * X(k) = sqrt(2/n) (x(0)/2 + sum_{j=1}^{n-1} x(j) cos(pi j k/n) +
 * (-1)^k x(n)/2), k = 0 .. n.
 *
 * @param m  the number of sequences, m >= 1.
 * @param n  the length of the underlying real transform, n >= 1; each
 *           sequence has n + 1 values.
 * @param x  m (n + 1) doubles: x(j) of sequence s at x[s (n + 1) + j].
 * @param trig  the table that c06gzc made for n.
 * @param fail  the error record, or null; its code is set to 0 at entry.
 *
 * Codes: as c06hac.
 */
ZOR_API void c06hbc(Integer m, Integer n, double x[], const double trig[], ZorError *fail);

/**
 * Quarter-wave sine transforms of m sequences of length n, forward or backward, in place.
 *
 * Forward: X(k) = (1/sqrt(n)) (sum_{j=1}^{n-1} x(j) sin(pi j (2k - 1)/(2n)) +
 * (-1)^{k-1} x(n)/2), k = 1 .. n. Backward, its inverse:
 * X(k) = (2/sqrt(n)) sum_{j=1}^{n} x(j) sin(pi (2j - 1) k/(2n)).
 *
 * @param direct  Zor_ForwardTransform or Zor_BackwardTransform.
 * @param m  the number of sequences, m >= 1.
 * @param n  their length, n >= 1.
 * @param x  m n doubles: x(j), j = 1 .. n, of sequence s at x[s n + j - 1].
 * @param trig  the table that c06gzc made for n.
 * @param fail  the error record, or null; its code is set to 0 at entry.
 *
 * Codes: ZE_BAD_PARAM when direct is neither value; then as c06hac.
 */
ZOR_API void c06hcc(Zor_TransformDirection direct, Integer m, Integer n, double x[],
                    const double trig[], ZorError *fail);

/**
 * Quarter-wave cosine transforms of m sequences of length n, forward or backward, in place.
 *
 * Forward: X(k) = (1/sqrt(n)) (x(0)/2 + sum_{j=1}^{n-1} x(j) cos(pi j (2k + 1)/(2n))),
 * k = 0 .. n-1. Backward, its inverse:
 * X(k) = (2/sqrt(n)) sum_{j=0}^{n-1} x(j) cos(pi (2j + 1) k/(2n)).
 *
 * @param direct  Zor_ForwardTransform or Zor_BackwardTransform.
 * @param m  the number of sequences, m >= 1.
 * @param n  their length, n >= 1.
 * @param x  m n doubles: x(j), j = 0 .. n-1, of sequence s at x[s n + j].
 * @param trig  the table that c06gzc made for n.
 * @param fail  the error record, or null; its code is set to 0 at entry.
 *
 * Codes: as c06hcc.
 */
ZOR_API void c06hdc(Zor_TransformDirection direct, Integer m, Integer n, double x[],
                    const double trig[], ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_C06_H */
