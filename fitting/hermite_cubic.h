// The piecewise cubic Hermite interpolant given by abscissae x, values f and
// derivatives d: the shape-preserving derivative estimates, the evaluation
// core and segment routine of the value-only evaluator, and the argument
// checks of n and x that the documented routines share.
#pragma once

#include <cstddef>

#include "frame/report.h"
#include "zorvane/types.h"

namespace zor::fitting {

// The first r in 1..n-1 with x[r-1] < x[r] false (so a NaN abscissa fails
// too), or 0 when x is strictly increasing.
inline Integer first_unordered(Integer n, const double x[]) noexcept {
    for (Integer r = 1; r < n; ++r)
        if (!(x[r - 1] < x[r])) return r;
    return 0;
}

// The checks every documented routine of the family makes, each reporting
// its failure under name; true when the argument passes. n must be at least
// 2; x must be strictly increasing (checked only after n).
inline bool check_point_count(const char *name, Integer n, ZorError *fail) noexcept {
    if (n >= 2) return true;
    report(fail, name, ZE_INT_ARG_LT, "n", "2", "n", n);
    return false;
}
inline bool check_abscissae(const char *name, Integer n, const double x[], ZorError *fail) noexcept {
    const Integer r = first_unordered(n, x);
    if (r == 0) return true;
    report(fail, name, ZE_NOT_MONOTONIC, r, x[r - 1], x[r]);
    return false;
}

// 0.0 when a or b is zero, 1.0 when both have one sign, -1.0 otherwise
// (opposite signs, or a NaN).
double e01bec_sign(double a, double b) noexcept;

// The derivative estimates d[0..n-1] for n >= 2 points with x strictly
// increasing: the straight line for n = 2, a weighted harmonic mean of the
// neighbouring slopes inside, a three-point formula with a shape limit at
// the ends.
void e01bec_slopes(Integer n, const double x[], const double f[], double d[]) noexcept;

// The values at xe[0..ne-1] of the cubic with values f1, f2 and slopes d1,
// d2 at x1 < x2, written to fe[0..ne-1]; *nl counts the points left of x1
// and *nr those right of x2.
void e01bfc_segment(double x1, double x2, double f1, double f2, double d1, double d2,
                    const double xe[], Integer ne, double fe[], Integer *nl, Integer *nr) noexcept;

// The values of the interpolant at px[0..m-1] into pf; returns how many
// evaluations were extrapolations (a point can count twice when px is not
// sorted; the count saturates at the largest Integer).
Integer e01bfc_eval(Integer n, const double x[], const double f[], const double d[], Integer m,
                    const double px[], double pf[]) noexcept;

}  // namespace zor::fitting
