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
// the caller's response for the routines that take the fit over. On the
// full-rank road (and the SVD road at full rank) b_0 gains y0.
//
// Below full rank (SVD road) b is the minimum-norm solution
// (I - V V^T)(b' + y0 e0), b' that of the centred response and V the
// directions dropped. Where a dropped direction is null to working
// precision (an exact dependence: indicators of every group beside the
// mean, a column twice), the constant column lies in the rank-r model, the
// level's part of the residuals along it is rounding and is left out, and
// V is corrected against the design as given first: R carries the rounding
// of the factorisation of all n rows (SmLs09's design, the mean and all
// nine indicators over 18,009 rows: a singular value of 1.1e-11 where it is
// 0), so the rows of P^T beyond the rank are off the design's null space by
// that much over the gap of the singular values, and y0 times it was left
// in b and, through y0 S_d P_d^T e0, in the residuals (SmLs09: rss 7 %
// high at 1e12; five groups at 1e9: rss below the least-squares minimum
// and b0 + b_k off the cell means; a column twice: its two coefficients
// split unevenly). One correction v <- v - Xr^+ (Xw v), Xr the rank-r
// model and Xw v summed with the rounding of each product, takes v to the
// null space to the rounding of its own elements; a second cleans what the
// first left. A direction dropped by tol that is not null (||Xw v|| above
// 8 eps s_0 after the corrections, which leave it where it was since Xw v
// then lies along the dropped directions, unseen by Xr^+) is a part of the
// constant column the rank-r model does not hold: b and the residuals are
// those of the rank-r model, the level's part included, as the
// decomposition gave them. Where a correction is not finite (data near
// overflow), the dropped directions are used as they are.
#include <cmath>
#include <cstddef>
#include <limits>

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
using zor::CompensatedSum;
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

// z = Xw v for the model of a fit with the mean: the constant column, then
// the selected columns of x, each row times sqrt(w_i), formed as the
// factorised design was. Each product is added with its rounding error
// (fma) to a compensated sum: on a null direction the terms cancel, and
// what is left must not be their rounding.
void design_times(Integer n, const double x[], Integer tdx, Integer m, const Integer sx[], const double wt[],
                  const double v[], double z[]) {
    const Matrix<const double> X(x, tdx);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const double s = wt == nullptr ? 1.0 : (wt[i] > 0.0 ? std::sqrt(wt[i]) : 0.0);
        CompensatedSum t;
        auto add = [&t](double a, double b) {
            const double ab = a * b;
            t.add(ab);
            t.add(std::fma(a, b, -ab));
        };
        add(s, v[0]);
        size_t c = 1;
        for (size_t j = 0; j < static_cast<size_t>(m); ++j)
            if (sx == nullptr || sx[j] > 0) add(wt == nullptr ? X(i, j) : X(i, j) * s, v[c++]);
        z[i] = t.value();
    }
}

// The dropped directions of the design at rank r (0 < r < ip) into the d
// by ip row-major v (d = ip - r, orthonormal rows): the rows of P^T beyond
// the rank, corrected against the design (see the opening comment); null[k]
// is set where direction k is null to working precision afterwards
// (||Xw v_k|| within 8 eps s_0, the rounding of a direction's own elements
// times the design's norm). z: n doubles of scratch. False when an
// application of Q failed for want of memory.
bool dropped_directions(Integer n, const double x[], Integer tdx, Integer m, const Integer sx[], const double wt[],
                        Integer ip, Integer rank, double q[], Integer tdq, const double p[], const double u[],
                        double v[], bool null[], double z[]) {
    const auto uip = static_cast<size_t>(ip), ur = static_cast<size_t>(rank), d = uip - ur;
    const Matrix<const double> PT(p + 2 * uip, ip);  // rows k < rank divided by s_k
    const Matrix<const double> U(u, ip);
    const Matrix<double> V(v, ip);
    for (size_t k = 0; k < d; ++k)
        for (size_t j = 0; j < uip; ++j) V(k, j) = PT(ur + k, j);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < d; ++k) {
            double *vk = V.row(k);
            design_times(n, x, tdx, m, sx, wt, vk, z);
            if (!apply_q(Zor_Trans, n, ip, q, tdq, p, 1, z, 1)) return false;
            // v -= P_r S_r^-1 U_r^T (Q^T z)[0..ip-1].
            for (size_t l = 0; l < ur; ++l) {
                double t = 0.0;
                for (size_t i = 0; i < uip; ++i) t += U(i, l) * z[i];
                for (size_t j = 0; j < uip; ++j) vk[j] -= t * PT(l, j);
            }
        }
        // Orthonormal again (modified Gram-Schmidt): the corrections are of
        // the order of the rounding of R, far below the gap between rows.
        for (size_t k = 0; k < d; ++k) {
            double *vk = V.row(k);
            for (size_t l = 0; l < k; ++l) {
                const double *vl = V.row(l);
                double t = 0.0;
                for (size_t j = 0; j < uip; ++j) t += vl[j] * vk[j];
                for (size_t j = 0; j < uip; ++j) vk[j] -= t * vl[j];
            }
            double norm = 0.0;
            for (size_t j = 0; j < uip; ++j) norm += vk[j] * vk[j];
            norm = std::sqrt(norm);
            if (!(norm > 0.0 && norm < HUGE_VAL)) {
                for (size_t l = 0; l < d; ++l) {
                    for (size_t j = 0; j < uip; ++j) V(l, j) = PT(ur + l, j);
                    null[l] = false;
                }
                return true;
            }
            for (size_t j = 0; j < uip; ++j) vk[j] /= norm;
        }
    }
    const double rounding = 8.0 * std::numeric_limits<double>::epsilon() * p[uip];
    for (size_t k = 0; k < d; ++k) {
        design_times(n, x, tdx, m, sx, wt, V.row(k), z);
        double norm = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) norm += z[i] * z[i];
        null[k] = std::sqrt(norm) <= rounding;
    }
    return true;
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
    if (mean == Zor_MeanInclude && on_svd && *rank > 0 && *rank < ip) {
        // Below full rank: the minimum-norm b of the caller's response; the
        // residuals those of the centred one, and along a dropped direction
        // that is not null the level's part as well (res is free until the
        // residuals are formed).
        const auto d = static_cast<size_t>(ip - *rank), ur = static_cast<size_t>(*rank);
        zor::Scratch<double> v(d * uip);
        zor::Scratch<bool> null(d);
        if (!v.ok() || !null.ok()) return zor::report(fail, kName, ZE_ALLOC_FAIL);
        if (!dropped_directions(n, x, tdx, m, sx, wt, ip, *rank, q, tdq, p, work, v.data(), null.data(), res))
            return zor::report(fail, kName, ZE_ALLOC_FAIL);
        minimum_norm_with_level(y0, ip, ip - *rank, v.data(), null.data(), p + (2 + ur) * uip, p + uip + ur, b,
                                se + ur);
    } else if (y0 != 0.0) {
        add_level(y0, ip, on_svd, *rank, p, b, se);
    }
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
