/** @file
 * Chapter c06: Fourier transforms. */
#ifndef ZORVANE_C06_H
#define ZORVANE_C06_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Circular convolution or correlation (c06ekc). */
typedef Integer Zor_ConvolutionOp;
enum { Zor_Convolution = 0, Zor_Correlation = 1 };

/** Transforms of one sequence: factorisation and digit-reversal permutation
 * shared by the real, Hermitian and complex transforms. */
ZOR_API void c06eaz(Integer n, Integer maxprime, Integer maxpow2, Integer fac[], Integer sym[],
                    Integer *sqprod, Integer sqfree[], Integer *status);
ZOR_API void c06eay(double x[], Integer n, const Integer sym[], Integer sqprod,
                    const Integer sqfree[]);

/** Real transform of one sequence, result in Hermitian storage. */
ZOR_API void c06eac(Integer n, double x[], ZorError *fail);
ZOR_API void c06eaw(double x[], Integer n, const Integer fac[]);

/** Conjugates of one Hermitian or complex sequence. */
ZOR_API void c06gbc(Integer n, double x[], ZorError *fail);
ZOR_API void c06gcc(Integer n, double y[], ZorError *fail);

/** Hermitian transform of one sequence, real result. */
ZOR_API void c06ebc(Integer n, double x[], ZorError *fail);
ZOR_API void c06ebw(double x[], Integer n, const Integer fac[]);

/** Circular convolution and correlation of two real sequences. */
ZOR_API void c06ekc(Zor_ConvolutionOp Operation, Integer n, double x[], double y[],
                    ZorError *fail);

/** Complex transform of one sequence held as real and imaginary parts. */
ZOR_API void c06ecc(Integer n, double x[], double y[], ZorError *fail);
ZOR_API void c06ecw(double x[], double y[], Integer n, const Integer fac[]);
ZOR_API void c06ecy(double x[], double y[], Integer n, const Integer sym[], Integer sqprod,
                    const Integer sqfree[]);

/** Transforms of many sequences. The caller prepares a trigonometric table of
 * 2n doubles for the length n with c06gzc and passes it to every call. */
typedef Integer Zor_TransformDirection;
enum { Zor_ForwardTransform = 0, Zor_BackwardTransform = 1 };

ZOR_API void c06gzc(Integer n, double trig[], ZorError *fail);

/** Real transforms of m sequences, results in Hermitian storage. */
ZOR_API void c06fpc(Integer m, Integer n, double x[], const double trig[], ZorError *fail);
ZOR_API void c06fpx(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
                    const double trig[], Integer *status);

/** Hermitian transforms of m sequences, real results. */
ZOR_API void c06fqc(Integer m, Integer n, double x[], const double trig[], ZorError *fail);
ZOR_API void c06fqx(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
                    const double trig[], Integer *status);

/** Conjugates of m Hermitian sequences; their full complex form. */
ZOR_API void c06gqc(Integer m, Integer n, double x[], ZorError *fail);
ZOR_API void c06gsc(Integer m, Integer n, const double x[], double u[], double v[], ZorError *fail);

/** Complex transforms of m sequences held as real and imaginary parts. */
ZOR_API void c06frc(Integer m, Integer n, double x[], double y[], const double trig[],
                    ZorError *fail);
ZOR_API void c06frx(double x[], double y[], Integer m, Integer n, const Integer fac[], Integer nfac,
                    const double trig[], Integer *status);

/** Two-dimensional complex transform of an m by n array. */
ZOR_API void c06fuc(Integer m, Integer n, double x[], double y[], const double trigm[],
                    const double trign[], ZorError *fail);

/** Sine and cosine transforms of m sequences. */
ZOR_API void c06hac(Integer m, Integer n, double x[], const double trig[], ZorError *fail);
ZOR_API void c06hbc(Integer m, Integer n, double x[], const double trig[], ZorError *fail);

/** Quarter-wave sine and cosine transforms of m sequences. */
ZOR_API void c06hcc(Zor_TransformDirection direct, Integer m, Integer n, double x[],
                    const double trig[], ZorError *fail);
ZOR_API void c06hdc(Zor_TransformDirection direct, Integer m, Integer n, double x[],
                    const double trig[], ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_C06_H */
