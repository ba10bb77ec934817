/** @file
 * Chapter x03: inner products with optional double-length accumulation.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_X03_H
#define ZORVANE_X03_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The inner product c + sum_{i<n} a[i stepa] b[i stepb], with optional double-length accumulation.
 *
 * The initial value c and the result are pairs (high, low) whose sum is the
 * value. With extended non-zero, every product is formed exactly (by
 * Dekker's splitting) and the sum is carried in double length, so the result
 * is accurate to about 2 u^2 sum |a_i b_i| (u = 2^-53) before its final
 * rounding: suited to residuals r = b - A x in iterative refinement. With
 * extended zero, the products are summed in double from init_hi and
 * result_lo is 0.
 *
 * @param a, b  the vectors.
 * @param size_a, size_b  the lengths of a and b; not read.
 * @param n  the number of products; n <= 0 gives c.
 * @param stepa, stepb  the increments, each > 0.
 * @param init_hi, init_lo  the initial value c = init_hi + init_lo.
 * @param result_hi, result_lo  receive the result.
 * @param extended  non-zero for double-length accumulation.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_LE when stepa <= 0, then when stepb <= 0 (results not
 * written).
 */
ZOR_API void x03aac(const double a[], Integer size_a, const double b[], Integer size_b,
                    Integer n, Integer stepa, Integer stepb, double init_hi, double init_lo,
                    double *result_hi, double *result_lo, Zor_Boolean extended,
                    ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X03_H */
