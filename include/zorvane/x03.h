/** @file
 * Chapter x03: inner products. */
#ifndef ZORVANE_X03_H
#define ZORVANE_X03_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** c + sum over i < n of a[i*stepa] b[i*stepb], with the initial value and the
 * result as pairs (high, low). extended non-zero: products formed exactly and
 * summed in double length; zero: summed in double from init_hi, result_lo = 0.
 * size_a and size_b are not read. stepa, stepb must be positive. */
ZOR_API void x03aac(const double a[], Integer size_a, const double b[], Integer size_b,
                    Integer n, Integer stepa, Integer stepb, double init_hi, double init_lo,
                    double *result_hi, double *result_lo, Zor_Boolean extended,
                    ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X03_H */
