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

// The weighted mean of the response over the positive weights, the level
// a fit with the mean is taken about (0 where it is not finite).
double response_level(Integer n, const double y[], const double wt[]) noexcept;

// Whether the first column of the factorised design in q (n rows, the
// first reflection's scalar p[0]) is exactly the constant column of a fit
// with the mean, sqrt(w_i) in every row (1 without weights; 0 for a zero
// weight): the first reflection formed from that column again reproduces
// R00, zeta and the reflection's elements bit for bit. A column that is
// only close to it (a constant 1 + 1e-13 of a model without the mean) is
// not taken for it: its level would go back into b_0 unscaled. Column 0
// of q serves as scratch and is overwritten.
bool ones_first_column(Integer n, const double wt[], double q[], Integer tdq, const double p[]) noexcept;

// The estimates of a response fitted about its level y0 made those of the
// response itself at rank 0 or full rank: b_0 gains y0 at full rank; at
// rank 0 b stays 0 and the residuals take the whole response, U^T c
// gaining y0 S P^T e0 (p holds the singular values s_k and P^T).
void add_level(double y0, Integer ip, bool svd, Integer rank, const double p[], double b[], double se[]) noexcept;

// b of a response fitted about its level y0 made the minimum-norm solution
// of the response itself below full rank, (I - V V^T)(b' + y0 e0), with v
// the d by ip dropped directions where they are null (null[k]) and the
// rows of P^T beyond the rank (pt) where not (b' has no part along those);
// and the level's part of U^T c beyond the rank (se, d values), which the
// residuals take, along the directions that are not null (s: their
// singular values).
void minimum_norm_with_level(double y0, Integer ip, Integer d, const double v[], const bool null[],
                             const double pt[], const double s[], double b[], double se[]) noexcept;

// The same below full rank where only the decomposition of R is at hand
// (p as the SVD road leaves it, n rows factorised): the dropped directions
// are the rows of P^T beyond the rank, and one is null to working
// precision where its singular value is within 8 eps sqrt(n) s_0, the
// rounding R carries from reflections of n rows. False when the d flags
// cannot be had.
bool level_below_full_rank(Integer n, double y0, Integer ip, Integer rank, const double p[], double b[],
                           double se[]) noexcept;

// cov (packed, ip(ip+1)/2) times factor, and se[j] the square root of its
// diagonal element j.
void scale_covariance(Integer ip, double factor, double cov[], double se[]) noexcept;

}  // namespace zor::stats
