/** @file
 * Chapter e04: minimising or maximising a function.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_E04_H
#define ZORVANE_E04_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Pieces of the derivative checks ---- */

/**
 * Two fixed test directions of n elements, the same on every call. y holds
 * the sequence t_0 = 0.5726, t_i = t_{i-1}^2 (plus 0.88 when that square is
 * below 0.1), all in [0.1, 1); x is orthogonal to y up to rounding:
 * x_i = (t_i - r (1 - t_i)^2) / (r + 1) with r = sum t_i^2 / sum t_i (1 - t_i)^2.
 * For n = 1: x = (0.0), y = (0.5726). n < 1 writes nothing. No checks and
 * no report; checks elsewhere in the library rely on these values bit for
 * bit.
 */
ZOR_API void e04hcz(Integer n, double x[], double y[]);

/**
 * The gradient of the sum of squares of m residuals: g[j] = 2 * sum over
 * i < m of fjac[i*tdj + j] * fvec[i] for j < n, the sum taken in increasing
 * i from 0.0 and then doubled. fjac is row-major (m rows, trailing dimension
 * tdj). No checks and no report.
 */
ZOR_API void e04hez(Integer m, Integer n, const double fvec[], const double fjac[], Integer tdj,
                    double g[]);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E04_H */
