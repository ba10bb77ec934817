/** @file
 * Chapter e01: interpolation.
 *
 * Interpolants of data in one dimension. A cubic spline interpolant is
 * handed back as a Zor_Spline (types.h), which the evaluators of chapter e02
 * read.
 *
 * Null pointers. Arrays, records and output pointers are not checked for
 * null; a null one that a call reads or writes makes it crash.
 */
#ifndef ZORVANE_E01_H
#define ZORVANE_E01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Interpolating cubic spline ---- */

/**
 * The cubic spline through m points with strictly increasing abscissae,
 * with the not-a-knot end conditions: the interior knots are the abscissae
 * but the first two and the last two, so the third derivative is
 * continuous at x[1] and x[m-2]. The coefficients come from the
 * least-squares fit e02bac with unit weights, which interpolates with as
 * many coefficients as points. Data from a cubic polynomial are reproduced
 * over the whole range.
 *
 * m       Number of points, at least 4 (m = 4: the cubic through them).
 * x       m abscissae, strictly increasing.
 * y       m ordinates.
 * spline  Out: n = m+4; lamda points to m+4 new knots (malloc):
 *         lamda[0..3] = x[0], lamda[i] = x[i-2] for i = 4..m-1,
 *         lamda[m..m+3] = x[m-1]; c points to m new coefficients (malloc).
 *         Both arrays belong to the caller, who frees them; the old
 *         pointers are overwritten without being freed. init1 and init2
 *         are left as they are.
 * fail    Error record or null; its code is not cleared at entry, and
 *         success is reported (code 0) when a record is passed. The
 *         residual sum of squares of the inner fit is not returned.
 *
 * Codes, in the order of the checks:
 *   ZE_INT_ARG_LT               m < 4; the record is untouched.
 *   ZE_NOT_STRICTLY_INCREASING  x[r] <= x[r-1] (or NaN), the first such r;
 *                               the record is untouched.
 *   ZE_ALLOC_FAIL               memory ran out. When the knot array could
 *                               not be had (or m+4 does not fit an
 *                               Integer), lamda is null and n is not set;
 *                               when the fit ran out, n and lamda are set
 *                               (the caller frees lamda) and c is null. *
 * Accuracy: on the test data the coefficients agree with an independent
 * interpolant to 1e-15 relative to the largest coefficient, 2e-14 for 15
 * uneven points of 1/(1+x^2).
 */
ZOR_API void e01bac(Integer m, const double x[], const double y[], Zor_Spline *spline,
                    ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_E01_H */
