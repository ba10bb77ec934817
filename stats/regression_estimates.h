// The steps the multiple-regression routines share, on a fit held in q
// (R in columns 1 to ip of rows 0 to ip-1 with the Householder vectors of
// its QR factorisation below, Q^T yw in column 0) and the reflector scalars
// in zeta: the estimates and the unscaled covariance matrix by the
// full-rank road (R b = c, (R^T R)^-1) or by the singular-value road
// (R = U S P^T, rank by tol, minimum-norm b, P_r S_r^-2 P_r^T), the
// application of Q, the weighted residuals and the scaling of the
// covariance matrix.
#pragma once

#include "zorvane/types.h"

namespace zor::stats {

// The estimate step: kappa, the condition estimate of R, chooses the road
// (full rank when tol = 0 or kappa tol <= 1), which then runs. b, se: ip
// doubles; cov: ip(ip+1)/2 doubles, overwritten; p: elements ip onwards
// written on the SVD road (singular values, then P^T with rows k < rank
// divided by s_k); work: ip ip + 5(ip-1) doubles, its first ip ip
// receiving U on the SVD road. On the SVD road se holds U^T c afterwards;
// on the full-rank road se is not written. svd is set FALSE first, TRUE
// when the SVD road is taken. Returns ZE_NOERROR, ZE_ALLOC_FAIL (the
// condition estimate or the decomposition could not have its workspace)
// or ZE_SVD_NOT_CONV (the decomposition failed).
Integer estimate(Integer ip, const double q[], Integer tdq, double tol, double b[], double se[], double cov[],
                 Zor_Boolean *svd, Integer *rank, double p[], double work[]) noexcept;

// The index of the first negative one of the n weights in wt, or -1.
Integer first_negative_weight(Integer n, const double wt[]) noexcept;

// Reports the negative weight w at index i as ZE_REAL_ARG_LT under
// routine's name, naming it wt[  i] (the index in three places) twice,
// with the limit text given.
void report_negative_weight(ZorError *fail, const char *routine, Integer i, double w, const char *limit) noexcept;

// Applies Q (trans Zor_NoTrans) or Q^T of the factorisation in columns 1
// to ip of q (n rows) to the ncol columns of b (row stride tdb); false when
// the application could not have its workspace.
bool apply_q(Zor_TransType trans, Integer n, Integer ip, double q[], Integer tdq, const double zeta[],
             Integer ncol, double b[], Integer tdb) noexcept;

// The weighted residuals into res (n doubles): Q times the part of c the
// model leaves unexplained (zero on the full-rank road; on the SVD road
// the columns rank..ip-1 of U, row-major in u, times se[rank..ip-1], se
// holding U^T c) over the residual part of column 0 of q. False when the
// application of Q failed for want of memory.
bool weighted_residuals(Integer n, Integer ip, double q[], Integer tdq, const double zeta[], bool svd,
                        Integer rank, const double u[], const double se[], double res[]) noexcept;

// cov (packed, ip(ip+1)/2) times factor, and se[j] the square root of its
// diagonal element j.
void scale_covariance(Integer ip, double factor, double cov[], double se[]) noexcept;

}  // namespace zor::stats
