// The complex RQ factorisation: routines that report under their own codes
// but serve only the complex singular value decomposition, so they are not
// exported, and the two-part complex reflection they are built on.
//
// A complex reflection is described by a Complex scalar theta: theta = 0 is
// no reflection; Re(theta) > 0 gives P = I - gamma u u^H with gamma =
// 1 + i Im(theta) and u = (Re(theta); vector part); Re(theta) <= 0 with
// Im(theta) != 0 is the unit scalar theta acting on the pivot alone.
#pragma once

#include "zorvane/types.h"

extern "C" {

// Factorises the complex m by n matrix in a (0 <= m <= n, trailing
// dimension tda >= n) in place as A = (R 0) Q, Q = P'_0^H P'_1^H ...
// P'_(m-1)^H, R upper triangular with a real diagonal in the first m
// columns. Reflection r belongs to row r: its vector holds the r elements
// of row r left of the diagonal, Re(theta_r) in position r, zeros in
// r+1 .. m-1 and the n - m elements of row r from column m; theta (m
// Complex) receives the scalars. The code is not cleared; success is
// reported whenever a record is passed. n = 0 succeeds before any check;
// then m < 0: ZE_INT_ARG_LT ("m", "0"); n < m: ZE_2_INT_ARG_LT ("n", "m");
// tda < n: ZE_2_INT_ARG_LT ("tda", "n"). Allocates nothing.
void f01rjc(Integer m, Integer n, Complex a[], Integer tda, Complex theta[], ZorError *fail);

// Overwrites the factorisation made by f01rjc with rows 0 .. max(m, rowp)-1
// of Q (0 <= rowp <= n; rows m .. rowp-1 start from the identity's, so a
// has max(m, rowp) rows). wheret Zor_ScalarsSeparate reads theta_r from
// theta, Zor_ScalarsOnDiagonal from a(r, r). The code is not cleared.
// Codes in the order checked: wheret: ZE_BAD_PARAM ("wheret"); m < 0:
// ZE_INT_ARG_LT ("m"); n < m: ZE_2_INT_ARG_LT ("n", "m"); rowp < 0:
// ZE_INT_ARG_LT ("rowp"); rowp > n: ZE_2_INT_ARG_GT ("rowp", "n"); tda < n:
// ZE_2_INT_ARG_LT ("tda", "n"); rowp = 0 succeeds with nothing changed;
// workspace of max(rowp - m, m - 1, 1) Complex: ZE_ALLOC_FAIL, nothing
// changed. Success is reported whenever a record is passed.
void f01rkc(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer rowp, Complex a[],
            Integer tda, const Complex theta[], ZorError *fail);

}  // extern "C"

namespace zor::linalg {

// Generates the complex reflection that maps (alpha; x1; x2) to (beta; 0; 0)
// with beta real, x1 of len1 and x2 of len2 elements at strides incx1 and
// incx2, with the values f06hrc gives on the joined vector (x1, x2): theta
// = 0 (nothing changed) when the largest part of the elements is 0 or at
// most max(tol, eps max(|Re alpha|, |Im alpha|)) and alpha is real; a unit
// scalar theta (alpha made real, x1 and x2 unchanged) when they are
// negligible and alpha is not real; otherwise 1 <= Re(theta) <= sqrt(2),
// x1 and x2 replaced by the vector part of u and alpha by (beta, 0). With
// one part empty this is f06hrc on the other.
void rq_reflector_complex(Integer len1, Integer len2, Complex *alpha, Complex x1[],
                          Integer incx1, Complex x2[], Integer incx2, double tol,
                          Complex *theta) noexcept;

}  // namespace zor::linalg
