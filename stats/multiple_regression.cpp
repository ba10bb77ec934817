// Multiple linear regression by QR factorisation of the weighted design,
// with a singular value decomposition of R where R is too ill-conditioned
// for the caller's tolerance (g02dac).
//
// Leverages: the first ip columns of Q are formed once (Q applied to the
// n by ip matrix [I; 0]) and h_i taken from row i, O(n ip^2) work. Where
// the n ip doubles for that cannot be had, Q^T is applied to each unit
// vector in turn instead (O(n^2 ip)); both give the same values up to
// rounding, and neither adds a way to fail.
//
// Every application of Q allocates a small workspace of its own; a failure
// there is reported as ZE_ALLOC_FAIL, since the results would be garbage.
//
// With the mean in the model the response is fitted about its own weighted
// mean y0: yw - y0 Xw e0 in place of yw (Xw e0 the constant column), so
// that Q^T yw and the residuals do not carry the rounding of a level far
// from zero (NIST SmLs09, a one-way analysis of responses about 1e12 with
// a spread of 0.14: rss 8 times the exact one, the first effect 18 % off).
// Since Q^T Xw e0 = R e0 = (R00, 0, ..., 0), the shift changes c_0 alone,
// by -y0 R00; it is put back into column 0 of q, which so holds Q^T yw of
// the caller's response for the routines that take the fit over. The
// estimates follow in exact arithmetic: on the full-rank road b_0 gains y0;
// on the SVD road b gains y0 P_r P_r^T e0 (the minimum-norm coefficients of
// the constant column) and U^T c gains y0 S P^T e0, whose part beyond the
// rank enters the residuals as before. Where the rank is below ip the
// truncated model itself depends on the level through the part of e0 along
// the directions dropped, which the rounding of the decomposition makes of
// order eps even where it is 0 (a duplicated column): y0 times it stays in
// b and the residuals, as it did fitted as given.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/compensated_sum.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "stats/regression_estimates.h"
#include "zorvane/f01.h"
#include "zorvane/g02.h"

namespace zor::stats {
namespace {

using std::size_t;
constexpr const char *kName = "g02dac";

// The leverage of a row of Q held in qrow (its first ip elements): the
// squared norm of qrow on the full-rank road, of U_r^T qrow on the SVD road
// (U row-major ip by ip in u).
double leverage(const double qrow[], Integer ip, bool svd, Integer rank, const double u[]) {
    const auto uip = static_cast<size_t>(ip);
    double h = 0.0;
    if (!svd) {
        for (size_t k = 0; k < uip; ++k) h += qrow[k] * qrow[k];
        return h;
    }
    const Matrix<const double> U(u, ip);
    for (size_t k = 0; k < static_cast<size_t>(rank); ++k) {
        double v = 0.0;
        for (size_t l = 0; l < uip; ++l) v += U(l, k) * qrow[l];
        h += v * v;
    }
    return h;
}

// The leverages into h; res serves as scratch on the slow road. False when
// an application of Q failed for want of memory.
bool leverages(Integer n, Integer ip, double q[], Integer tdq, const double p[], bool svd, Integer rank,
               const double u[], double h[], double res[]) {
    const auto un = static_cast<size_t>(n), uip = static_cast<size_t>(ip);
    size_t count = 0;
    Buffer<double> first(size_product(un, uip, &count) ? count : 0);
    if (count > 0 && first.ok()) {
        const Matrix<double> F(first.data(), ip);
        for (size_t i = 0; i < un; ++i)
            for (size_t k = 0; k < uip; ++k) F(i, k) = i == k ? 1.0 : 0.0;
        if (!apply_q(Zor_NoTrans, n, ip, q, tdq, p, ip, first.data(), ip)) return false;
        for (size_t i = 0; i < un; ++i) h[i] = leverage(F.row(i), ip, svd, rank, u);
        return true;
    }
    for (size_t i = 0; i < un; ++i) {
        for (size_t k = 0; k < un; ++k) res[k] = 0.0;
        res[i] = 1.0;
        if (!apply_q(Zor_Trans, n, ip, q, tdq, p, 1, res, 1)) return false;
        h[i] = leverage(res, ip, svd, rank, u);
    }
    return true;
}

// The weighted mean of the response over the positive weights, the level
// the fit is taken about (0 where it is not finite).
double response_level(Integer n, const double y[], const double wt[]) {
    CompensatedSum sum, weights;
    for (Integer i = 0; i < n; ++i) {
        const double w = wt != nullptr ? wt[i] : 1.0;
        if (!(w > 0.0)) continue;
        sum.add(w * y[i]);
        weights.add(w);
    }
    const double level = sum.value() / weights.value();
    return std::isfinite(level) ? level : 0.0;
}

// The estimates of the response about y0 made those of the response itself
// (see the opening comment), and on the SVD road the part of U^T c beyond
// the rank, which the residuals take, likewise. p holds the singular values
// s_k and P^T, its rows k < rank divided by s_k. P_r P_r^T e0 is formed as
// e0 - P_d P_d^T e0 from the rows beyond the rank, unscaled: e0 itself at
// full rank, and no sum of terms of size y0 that cancel.
void add_level(double y0, Integer ip, bool svd, Integer rank, const double p[], double b[], double se[]) {
    if (rank > 0) b[0] += y0;  // rank 0 keeps b = 0: P_r is empty
    if (!svd) return;
    const auto uip = static_cast<size_t>(ip), ur = static_cast<size_t>(rank);
    const double *sv = p + uip;
    const Matrix<const double> PT(p + 2 * uip, ip);
    for (size_t k = ur; k < uip; ++k) {
        const double level = y0 * PT(k, 0);
        if (rank > 0)
            for (size_t j = 0; j < uip; ++j) b[j] -= level * PT(k, j);
        se[k] += level * sv[k];
    }
}

}  // namespace
}  // namespace zor::stats

extern "C" ZOR_API void g02dac(Zor_IncludeMean mean, Integer n, const double x[], Integer tdx, Integer m,
                               const Integer sx[], Integer ip, const double y[], const double wt[], double *rss,
                               double *df, double b[], double se[], double cov[], double res[], double h[],
                               double q[], Integer tdq, Zor_Boolean *svd, Integer *rank, double p[], double tol,
                               double work[], ZorError *fail) {
    using namespace zor::stats;
    using std::size_t;
    *svd = FALSE;
    zor::clear_code(fail);
    if (n < 2) return zor::report(fail, kName, ZE_INT_ARG_LT, "n", "2", "n", n);
    if (m < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "m", "1", "m", m);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    if (ip > n) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "n", n, "ip", ip, "n", "ip");
    if (tdx < m) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdx", tdx, "m", m, "tdx", "m");
    if (tdq < ip + 1) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdq", tdq, "ip+1", ip + 1, "tdq", "ip+1");
    if (!(tol >= 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LT, "tol", "0.0e0", "tol", tol);
    if (mean != Zor_MeanInclude && mean != Zor_MeanZero) return zor::report(fail, kName, ZE_BAD_PARAM, "mean");

    const auto un = static_cast<size_t>(n), uip = static_cast<size_t>(ip), um = static_cast<size_t>(m);
    Integer neff = n;
    if (wt != nullptr) {
        // res holds sqrt(w_i) until the residuals are formed.
        neff = 0;
        for (Integer i = 0; i < n; ++i) {
            if (!(wt[i] >= 0.0)) return report_negative_weight(fail, kName, i, wt[i], "0");
            if (wt[i] > 0.0) ++neff;
            res[i] = wt[i] > 0.0 ? std::sqrt(wt[i]) : 0.0;
        }
    }
    for (size_t k = 0; k < uip * (uip + 1) / 2; ++k) cov[k] = 0.0;
    Integer selected = 0;
    for (Integer j = 0; j < m; ++j) {
        if (sx == nullptr) {  // a null selection takes every column
            ++selected;
            continue;
        }
        if (sx[j] < 0) {
            char name[32];
            zor::format_text(name, sizeof name, "sx[%3ld]", j);
            return zor::report(fail, kName, ZE_INT_ARG_LT, name, "0", name, sx[j]);
        }
        if (sx[j] > 0) ++selected;
    }
    if (ip != (mean == Zor_MeanInclude ? 1 : 0) + selected || ip > neff)
        return zor::report(fail, kName, ZE_BAD_SX_OR_IP);

    // The weighted problem: yw (about y0 with the mean) in column 0, the
    // model columns after it.
    const double y0 = mean == Zor_MeanInclude ? response_level(n, y, wt) : 0.0;
    const zor::Matrix<double> Q(q, tdq);
    const zor::Matrix<const double> X(x, tdx);
    for (size_t i = 0; i < un; ++i) {
        const double s = wt != nullptr ? res[i] : 1.0;
        double *row = Q.row(i);
        row[0] = wt != nullptr ? s * (y[i] - y0) : y[i] - y0;
        size_t c = 1;
        if (mean == Zor_MeanInclude) row[c++] = s;
        for (size_t j = 0; j < um; ++j)
            if (sx == nullptr || sx[j] > 0) row[c++] = wt != nullptr ? X(i, j) * s : X(i, j);
    }

    ZorError inner = zor::quiet_record();
    f01qcc(n, ip, q + 1, tdq, p, &inner);  // its arguments are valid by now
    if (!apply_q(Zor_Trans, n, ip, q, tdq, p, 1, q, tdq)) return zor::report(fail, kName, ZE_ALLOC_FAIL);
    const Integer code = estimate(ip, q, tdq, tol, b, se, cov, svd, rank, p, work);
    if (y0 != 0.0) Q(0, 0) += y0 * Q(0, 1);  // c_0 of the caller's response
    if (code != ZE_NOERROR) return zor::report(fail, kName, code);
    const bool on_svd = *svd != FALSE;
    if (y0 != 0.0) add_level(y0, ip, on_svd, *rank, p, b, se);
    if (!leverages(n, ip, q, tdq, p, on_svd, *rank, work, h, res)) return zor::report(fail, kName, ZE_ALLOC_FAIL);

    const Integer dof = neff - *rank;
    *df = static_cast<double>(dof);
    if (dof == 0) {
        *rss = 0.0;
        for (size_t i = 0; i < un; ++i) res[i] = 0.0;
        return zor::report(fail, kName, ZE_ZERO_DOF_RESID);
    }
    if (!weighted_residuals(n, ip, q, tdq, p, on_svd, *rank, work, se, res))
        return zor::report(fail, kName, ZE_ALLOC_FAIL);
    double sum = 0.0;
    for (size_t i = 0; i < un; ++i) sum += res[i] * res[i];
    *rss = sum;
    scale_covariance(ip, sum / *df, cov, se);
    zor::report_success(fail, kName);
}
