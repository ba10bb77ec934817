// The estimate step shared by the multiple-regression routines: from the
// factorisation held in q (R in columns 1 to ip of rows 0 to ip-1, c in
// column 0), the estimates and the unscaled covariance matrix by the
// full-rank road (R b = c, (R^T R)^-1) or by the singular-value road
// (R = U S P^T, rank by tol, minimum-norm b, P_r S_r^-2 P_r^T).
#pragma once

#include "zorvane/types.h"

namespace zor::stats {

// What became of the estimate step.
enum class EstimateOutcome {
    done,
    decomposition_failed,  // the SVD of R did not converge
    out_of_memory,         // the SVD of R could not have its workspace
};

// The road chosen by the condition estimate kappa of R: full rank when
// tol = 0 or kappa tol <= 1.
bool full_rank_road(double kappa, double tol) noexcept;

// Runs the road. b, se: ip doubles; cov: ip(ip+1)/2 doubles, overwritten;
// p: elements ip onwards written on the SVD road (singular values, then
// P^T with rows k < rank divided by s_k); work: ip ip + 5(ip-1) doubles,
// its first ip ip receiving U on the SVD road. On the SVD road se holds
// U^T c afterwards; on the full-rank road se is not written. svd and rank
// are written on either road (svd before the decomposition).
EstimateOutcome estimate(bool full_rank, Integer ip, const double q[], Integer tdq, double tol, double b[],
                         double se[], double cov[], Zor_Boolean *svd, Integer *rank, double p[],
                         double work[]) noexcept;

}  // namespace zor::stats
