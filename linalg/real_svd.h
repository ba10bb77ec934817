// The reduction of a real triangle to bidiagonal form and its right
// factor: routines that report under their own codes but serve only the
// real singular value decomposition (real_svd.cpp), so they are not
// exported. Rows and columns are numbered from 1 in the descriptions.
#pragma once

#include "zorvane/types.h"

extern "C" {

// Reduces the n x n upper triangular R in the upper triangle of a (tda >= n)
// to upper bidiagonal B = Q_t^T R P_t by plane rotations: d (n) and e (n-1)
// receive B's diagonal and super-diagonal; the tangents of the right
// rotations are left in a above the super-diagonal for f02sxc; the strict
// lower triangle of a is not touched. With ncoly > 0 the n x ncoly matrix y
// (tdy >= ncoly) becomes Q_t^T y; with wantq TRUE q (n x n, tdq >= n)
// receives Q_t. Codes in order: n < 0: ZE_INT_ARG_LT ("n"); tda < n:
// ZE_2_INT_ARG_LT ("tda", "n"); ncoly < 0: ZE_INT_ARG_LT ("ncoly"); tdy <
// ncoly: ZE_2_INT_ARG_LT ("tdy", "ncoly"); wantq and tdq < n: ZE_TDQ_LT_N
// ("tdq", "n"). Success is reported whenever a record is passed. Allocates
// nothing.
void f02swc(Integer n, double a[], Integer tda, double d[], double e[], Integer ncoly,
            double y[], Integer tdy, Zor_Boolean wantq, double q[], Integer tdq,
            ZorError *fail);

// Uses the tangents f02swc left in a: with ncoly = 0 a is overwritten by
// P_t^T; with ncoly > 0 y (n x ncoly) becomes P_t^T y and a is not
// changed. Codes: those of f02swc's first four checks, and ZE_ALLOC_FAIL
// for its workspace (nothing changed then): max(1, 2(n-1)) doubles with
// ncoly > 0, max(1, 32(n-1)) with ncoly = 0, where the rotations of 16
// steps are held together.
void f02sxc(Integer n, double a[], Integer tda, Integer ncoly, double y[], Integer tdy,
            ZorError *fail);

}  // extern "C"
