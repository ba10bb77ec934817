/* Zorvane chapter c06: Fourier transforms. */
#ifndef ZORVANE_C06_H
#define ZORVANE_C06_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Circular convolution or correlation (c06ekc). */
typedef Integer Zor_ConvolutionOp;
enum { Zor_Convolution = 0, Zor_Correlation = 1 };

/* Transforms of one sequence: factorisation and digit-reversal permutation
 * shared by the real, Hermitian and complex transforms. */
ZOR_API void c06eaz(Integer n, Integer maxprime, Integer maxpow2, Integer fac[], Integer sym[],
                    Integer *sqprod, Integer sqfree[], Integer *status);
ZOR_API void c06eay(double x[], Integer n, const Integer sym[], Integer sqprod,
                    const Integer sqfree[]);

/* Real transform of one sequence, result in Hermitian storage. */
ZOR_API void c06eac(Integer n, double x[], ZorError *fail);
ZOR_API void c06eaw(double x[], Integer n, const Integer fac[]);

/* Conjugates of one Hermitian or complex sequence. */
ZOR_API void c06gbc(Integer n, double x[], ZorError *fail);
ZOR_API void c06gcc(Integer n, double y[], ZorError *fail);

/* Hermitian transform of one sequence, real result. */
ZOR_API void c06ebc(Integer n, double x[], ZorError *fail);
ZOR_API void c06ebw(double x[], Integer n, const Integer fac[]);

/* Circular convolution and correlation of two real sequences. */
ZOR_API void c06ekc(Zor_ConvolutionOp Operation, Integer n, double x[], double y[],
                    ZorError *fail);

/* Complex transform of one sequence held as real and imaginary parts. */
ZOR_API void c06ecc(Integer n, double x[], double y[], ZorError *fail);
ZOR_API void c06ecw(double x[], double y[], Integer n, const Integer fac[]);
ZOR_API void c06ecy(double x[], double y[], Integer n, const Integer sym[], Integer sqprod,
                    const Integer sqfree[]);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_C06_H */
