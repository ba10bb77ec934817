// The estimate step of the multiple-regression routines; see
// regression_estimates.h.
//
// The singular-value road needs no scratch beyond the decomposition's own
// (ip-1 doubles after U): the reciprocal singular values, the columns of
// the covariance and the products with U are formed on the fly, so a model
// of one parameter, whose work array holds a single double, is served too.
#include "stats/regression_estimates.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/alloc.h"
#include "frame/compensated_sum.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "kernels/blas1.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"

namespace zor::stats {

namespace {

using std::size_t;

void full_rank(Integer ip, const double q[], Integer tdq, double b[], double cov[], double work[]) {
    const Matrix<const double> Q(q, tdq);
    const auto uip = static_cast<size_t>(ip);
    for (size_t i = 0; i < uip; ++i) b[i] = Q(i, 0);
    f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, ip, q + 1, tdq, b, 1);
    // R column by column into cov, packed by columns; then (R^T R)^-1 =
    // R^-1 R^-T: the inverse, by rows into work (the lower triangle of its
    // transpose by columns), L^T L of that, and back by columns.
    size_t k = 0;
    for (size_t j = 0; j < uip; ++j)
        for (size_t i = 0; i <= j; ++i) cov[k++] = Q(i, j + 1);
    g02aaz(Zor_Upper, Zor_NonUnitDiag, ip, cov);
    g02aax(0, ip, cov, work);
    g02aay(Zor_Lower, Zor_NonUnitDiag, ip, work);
    g02aax(1, ip, work, cov);
}

}  // namespace

Integer estimate(Integer ip, const double q[], Integer tdq, double tol, double b[], double se[], double cov[],
                 Zor_Boolean *svd, Integer *rank, double p[], double work[]) noexcept {
    *svd = FALSE;
    Integer ind = 0;  // written only on failure
    const double kappa = f02wdz(ip, q + 1, tdq, work, &ind);
    if (ind == ZE_ALLOC_FAIL) return ZE_ALLOC_FAIL;
    const auto uip = static_cast<size_t>(ip);
    if (tol == 0.0 || kappa * tol <= 1.0) {
        *rank = ip;
        full_rank(ip, q, tdq, b, cov, work);
        return ZE_NOERROR;
    }
    *svd = TRUE;
    const Matrix<const double> Q(q, tdq);
    double *sv = p + uip;
    double *pt = p + 2 * uip;
    const Matrix<double> PT(pt, ip);
    // R into the ip by ip matrix at p[2ip] (its strict lower part is left to
    // the decomposition), c into se.
    for (size_t i = 0; i < uip; ++i) {
        for (size_t j = i; j < uip; ++j) PT(i, j) = Q(i, j + 1);
        se[i] = Q(i, 0);
    }
    ZorError inner = quiet_record();
    Integer iter = 0, failinfo = 0;
    f02wuc(ip, pt, ip, 1, se, 1, TRUE, work, ip, sv, TRUE, &iter, work + uip * uip, &failinfo, &inner);
    // Running out of memory is no failure of the decomposition.
    if (inner.code == ZE_ALLOC_FAIL) return ZE_ALLOC_FAIL;
    if (inner.code != ZE_NOERROR) return ZE_SVD_NOT_CONV;

    const Integer r = count_nonnegligible(ip, sv, 1, tol);
    *rank = r;
    const auto ur = static_cast<size_t>(r);
    // A = S_r^-1 P_r^T: the first rank rows of P^T, each divided by its
    // singular value.
    for (size_t k = 0; k < ur; ++k) {
        const double inv = 1.0 / sv[k];
        for (size_t j = 0; j < uip; ++j) PT(k, j) *= inv;
    }
    // b = A^T (U^T c)[0..rank-1], the minimum-norm solution.
    for (size_t j = 0; j < uip; ++j) b[j] = 0.0;
    if (r > 0) f06pac(Zor_Trans, r, ip, 1.0, pt, ip, se, 1, 0.0, b, 1);
    // cov = A^T A, column j of the packed upper triangle from columns 0..j.
    size_t k = 0;
    for (size_t j = 0; j < uip; ++j)
        for (size_t i = 0; i <= j; ++i) {
            double s = 0.0;
            for (size_t l = 0; l < ur; ++l) s += PT(l, i) * PT(l, j);
            cov[k++] = s;
        }
    return ZE_NOERROR;
}

Integer first_negative_weight(Integer n, const double wt[]) noexcept {
    for (Integer i = 0; i < n; ++i)
        if (!(wt[i] >= 0.0)) return i;
    return -1;
}

void report_negative_weight(ZorError *fail, const char *routine, Integer i, double w, const char *limit) noexcept {
    char name[32];
    format_text(name, sizeof name, "wt[%3ld]", i);
    report(fail, routine, ZE_REAL_ARG_LT, name, limit, name, w);
}

bool apply_q(Zor_TransType trans, Integer n, Integer ip, double q[], Integer tdq, const double zeta[],
             Integer ncol, double b[], Integer tdb) noexcept {
    ZorError inner = quiet_record();
    f01qdc(trans, Zor_ScalarsSeparate, n, ip, q + 1, tdq, zeta, ncol, b, tdb, &inner);
    return inner.code == ZE_NOERROR;
}

bool weighted_residuals(Integer n, Integer ip, double q[], Integer tdq, const double zeta[], bool svd,
                        Integer rank, const double u[], const double se[], double res[]) noexcept {
    const auto un = static_cast<size_t>(n), uip = static_cast<size_t>(ip), ur = static_cast<size_t>(rank);
    const Matrix<const double> U(u, ip);
    const Matrix<const double> Q(q, tdq);
    for (size_t i = 0; i < uip; ++i) {
        double r = 0.0;
        if (svd)
            for (size_t k = ur; k < uip; ++k) r += U(i, k) * se[k];
        res[i] = r;
    }
    for (size_t i = uip; i < un; ++i) res[i] = Q(i, 0);
    return apply_q(Zor_NoTrans, n, ip, q, tdq, zeta, 1, res, 1);
}

double response_level(Integer n, const double y[], const double wt[]) noexcept {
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

bool ones_first_column(Integer n, const double wt[], double q[], Integer tdq, const double p[]) noexcept {
    const Matrix<double> Q(q, tdq);
    const double r00 = Q(0, 1), zeta = p[0];
    if (!(zeta >= 1.0) || n < 2) return false;
    // The reflection of the column sqrt(w_i) (1 without weights), formed
    // as the factorisation forms its first one (g02dac: that column as
    // given, through f01qcc; g02dec: the first variable added to an empty
    // fit, whose tolerance only decides whether a reflection is formed),
    // in column 0 at the same stride.
    const auto un = static_cast<size_t>(n);
    for (size_t i = 0; i < un; ++i) Q(i, 0) = wt == nullptr ? 1.0 : wt[i] > 0.0 ? std::sqrt(wt[i]) : 0.0;
    double z = 0.0;
    f06frc(n - 1, &Q(0, 0), &Q(1, 0), tdq, 0.0, &z);
    if (z != zeta || Q(0, 0) != r00) return false;
    for (size_t i = 1; i < un; ++i)
        if (Q(i, 0) != Q(i, 1)) return false;
    return true;
}

void add_level(double y0, Integer ip, bool svd, Integer rank, const double p[], double b[], double se[]) noexcept {
    if (rank > 0) {
        b[0] += y0;
        return;
    }
    if (!svd) return;
    const auto uip = static_cast<size_t>(ip);
    const double *sv = p + uip;
    const Matrix<const double> PT(p + 2 * uip, ip);
    for (size_t k = 0; k < uip; ++k) se[k] += y0 * PT(k, 0) * sv[k];
}

void minimum_norm_with_level(double y0, Integer ip, Integer d, const double v[], const bool null[],
                             const double pt[], const double s[], double b[], double se[]) noexcept {
    const auto uip = static_cast<size_t>(ip), ud = static_cast<size_t>(d);
    const Matrix<const double> V(v, ip), PT(pt, ip);
    for (size_t k = 0; k < ud; ++k) {
        if (!null[k]) continue;
        const double *vk = V.row(k);
        double t = 0.0;
        for (size_t j = 0; j < uip; ++j) t += vk[j] * b[j];
        for (size_t j = 0; j < uip; ++j) b[j] -= t * vk[j];
    }
    b[0] += y0;
    for (size_t k = 0; k < ud; ++k) {
        const double *row = null[k] ? V.row(k) : PT.row(k);
        const double level = y0 * row[0];
        for (size_t j = 0; j < uip; ++j) b[j] -= level * row[j];
        if (!null[k]) se[k] += level * s[k];
    }
}

bool level_below_full_rank(Integer n, double y0, Integer ip, Integer rank, const double p[], double b[],
                           double se[]) noexcept {
    const auto uip = static_cast<size_t>(ip), ur = static_cast<size_t>(rank), d = uip - ur;
    Scratch<bool> null(d);
    if (!null.ok()) return false;
    const double *sv = p + uip;
    const double rounding =
        8.0 * std::numeric_limits<double>::epsilon() * std::sqrt(static_cast<double>(n)) * sv[0];
    for (size_t k = 0; k < d; ++k) null[k] = sv[ur + k] <= rounding;
    const double *dropped = p + (2 + ur) * uip;
    minimum_norm_with_level(y0, ip, ip - rank, dropped, null.data(), dropped, sv + ur, b, se + ur);
    return true;
}

void scale_covariance(Integer ip, double factor, double cov[], double se[]) noexcept {
    const auto uip = static_cast<size_t>(ip);
    for (size_t k = 0; k < uip * (uip + 1) / 2; ++k) cov[k] *= factor;
    for (size_t j = 0; j < uip; ++j) se[j] = std::sqrt(cov[j * (j + 3) / 2]);
}

}  // namespace zor::stats
