// The real RQ factorisation: routines that report under their own codes but
// serve only the singular value decompositions, so they are not exported.
#pragma once

#include "zorvane/types.h"

extern "C" {

// Factorises the m by n matrix in a (0 <= m <= n, trailing dimension
// tda >= n) in place as A = (R 0) Q, Q = P_0 P_1 ... P_(m-1):
// R in the upper triangle of the first m columns; reflection r belongs to
// row r, P_r = I - u_r u_r^T with u_r holding the r elements of row r left
// of the diagonal, zeta_r in position r, zeros in r+1 .. m-1, and the n - m
// elements of row r from column m. zeta (m doubles) receives the scalars
// (0 for no reflection, else 1 <= zeta_r <= sqrt(2)); zeta[0] = 0 when
// n = m. Does not clear the code; reports success whenever a record is
// passed. Codes in the order checked: m < 0: ZE_INT_ARG_LT ("m", "0");
// n < m: ZE_2_INT_ARG_LT ("n", "m"); tda < n: ZE_2_INT_ARG_LT ("tda", "n").
// n = 0 succeeds with nothing changed. Allocates nothing.
void f01qjc(Integer m, Integer n, double a[], Integer tda, double zeta[], ZorError *fail);

// Overwrites the factorisation made by f01qjc with rows 0 .. max(m, nrowp)-1
// of Q (0 <= nrowp <= n; rows m .. nrowp-1 start from the identity's, so a
// has max(m, nrowp) rows). wheret as for f01qdc. Codes in the order
// checked: wheret: ZE_BAD_PARAM ("wheret"); m < 0: ZE_INT_ARG_LT ("m");
// n < m: ZE_2_INT_ARG_LT ("n", "m"); nrowp < 0: ZE_INT_ARG_LT ("nrowp");
// nrowp > n: ZE_2_INT_ARG_GT ("nrowp", "n"); tda < n: ZE_2_INT_ARG_LT
// ("tda", "n"); nrowp = 0 succeeds with nothing changed; workspace of
// max(nrowp - m, m - 1, 1) doubles: ZE_ALLOC_FAIL.
void f01qkc(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer nrowp, double a[],
            Integer tda, const double zeta[], ZorError *fail);

}  // extern "C"

namespace zor::linalg {

// Generates the reflection P = I - u u^T that maps (alpha; x1; x2) to
// (beta; 0; 0), x1 of len1 and x2 of len2 elements with strides incx1 and
// incx2, with the values f06frc gives on the joined vector (x1, x2): zeta
// = 0 (nothing changed) when the largest element is 0 or at most
// max(tol, eps |alpha|); otherwise 1 <= zeta <= sqrt(2), x1 and x2 replaced
// by the vector part of u and alpha by beta. With one part empty this is
// f06frc on the other.
void rq_reflector(Integer len1, Integer len2, double *alpha, double x1[], Integer incx1,
                  double x2[], Integer incx2, double tol, double *zeta) noexcept;

}  // namespace zor::linalg
