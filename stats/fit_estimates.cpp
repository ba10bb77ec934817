// Estimates, standard errors, covariance matrix, residual sum of squares
// and degrees of freedom from a regression fit held in q, by the roads of
// the multiple-regression fit (g02ddc).
#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "stats/regression_estimates.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"

namespace {

using std::size_t;

// The scalar of reflection k of the fit in q, from its elements below row
// k: u = (zeta, z) with u^T u = 2, so zeta = sqrt(2 - z^T z) (1 where the
// pivot was zero). Read from q, not from the caller's p, so that the test
// below needs nothing but q.
double reflector_scalar(size_t n, size_t k, const zor::Matrix<const double> &Q) {
    double zz = 0.0;
    for (size_t l = k + 1; l < n; ++l) zz += Q(l, k + 1) * Q(l, k + 1);
    return std::sqrt(std::fmax(0.0, 2.0 - zz));
}

// Whether row i (< ip) of the fit in q, a candidate with no element of an
// earlier reflection in the row (a zero row stays zero until it is pivoted
// on) and a positive diagonal element R(i, i) (the sign a zero pivot
// leaves), holds an observation of weight 0: the factorisation holds it as
// zero to working precision, e_i^T Q R within 16 eps sqrt(ip) ||R|| of
// nothing and no response ((Q^T e_i)^T (Q^T yw) = yw_i within 16 eps of
// the norm of column 0). zeta: the ip scalars; v: n doubles of scratch.
bool zero_leading_row(size_t n, size_t ip, size_t i, const zor::Matrix<const double> &Q, const double zeta[],
                      double v[]) {
    for (size_t k = 0; k < n; ++k) v[k] = k == i ? 1.0 : 0.0;
    // Q^T e_i = H_(ip-1) ... H_0 e_i, H_k = I - u u^T, u = (0, .., zeta_k,
    // the elements of reflection k below row k).
    for (size_t k = 0; k < ip; ++k) {
        double w = zeta[k] * v[k];
        for (size_t l = k + 1; l < n; ++l) w += Q(l, k + 1) * v[l];
        v[k] -= w * zeta[k];
        for (size_t l = k + 1; l < n; ++l) v[l] -= w * Q(l, k + 1);
    }
    // Row i of the design, e_i^T Q R (its first ip elements of Q^T e_i
    // times R), and its response.
    const double tol = 16.0 * std::numeric_limits<double>::epsilon();
    double row = 0.0, norm = 0.0, response = 0.0, scale = 0.0;
    for (size_t j = 0; j < ip; ++j) {
        double t = 0.0;
        for (size_t k = 0; k <= j; ++k) {
            t += v[k] * Q(k, j + 1);
            norm += Q(k, j + 1) * Q(k, j + 1);
        }
        row += t * t;
    }
    for (size_t k = 0; k < n; ++k) {
        response += v[k] * Q(k, 0);
        scale += Q(k, 0) * Q(k, 0);
    }
    return std::sqrt(row) <= tol * std::sqrt(static_cast<double>(ip) * norm) &&
           std::fabs(response) <= tol * std::sqrt(scale);
}

// The observations of weight 0 among the n rows of a weighted fit of
// g02dac held in q: a zero row of the weighted problem stays zero under
// every reflection that does not pivot on it, so beyond row ip-1 it is
// zero in every column; among the first ip rows, see zero_leading_row.
// -1 when the scratch cannot be had.
Integer zero_weight_rows(Integer n, Integer ip, const double q[], Integer tdq) {
    const zor::Matrix<const double> Q(q, tdq);
    const auto un = static_cast<size_t>(n), uip = static_cast<size_t>(ip);
    Integer zeros = 0;
    for (size_t i = uip; i < un; ++i) {
        size_t j = 0;
        while (j <= uip && Q(i, j) == 0.0) ++j;
        if (j > uip) ++zeros;
    }
    zor::Scratch<double> v, zeta;
    for (size_t i = 0; i < uip; ++i) {
        bool candidate = Q(i, i + 1) > 0.0;
        for (size_t j = 0; j < i && candidate; ++j) candidate = Q(i, j + 1) == 0.0;
        if (!candidate) continue;
        if (zeta.size() == 0) {  // at the first candidate
            v.take(un);
            zeta.take(uip);
            if (!v.ok() || !zeta.ok()) return -1;
            for (size_t k = 0; k < uip; ++k) zeta[k] = reflector_scalar(un, k, Q);
        }
        if (zero_leading_row(un, uip, i, Q, zeta.data(), v.data())) ++zeros;
    }
    return zeros;
}

}  // namespace

extern "C" ZOR_API void g02ddc(Integer n, Integer ip, const double q[], Integer tdq, double *rss, double *df,
                               double b[], double se[], double cov[], Zor_Boolean *svd, Integer *rank, double p[],
                               double tol, ZorError *fail) {
    using namespace zor::stats;
    constexpr const char *kName = "g02ddc";
    zor::clear_code(fail);
    if (n < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    if (n < ip) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "n", n, "ip", ip, "n", "ip");
    if (tdq < ip + 1) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdq", tdq, "ip+1", ip + 1, "tdq", "ip+1");
    if (!(tol >= 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LT, "tol", "0.0e0", "tol", tol);
    const auto un = static_cast<std::size_t>(n), uip = static_cast<std::size_t>(ip);
    // U and the decomposition's scratch, as in the work array of a fit.
    std::size_t size = 0;
    const bool fits = zor::size_product(uip, uip, &size) && size + 5 * (uip - 1) >= size;
    zor::Scratch<double> work(fits ? size + 5 * (uip - 1) : 0);
    if (!fits || !work.ok()) return zor::report(fail, kName, ZE_ALLOC_FAIL);

    if (const Integer code = estimate(ip, q, tdq, tol, b, se, cov, svd, rank, p, work.data()); code != ZE_NOERROR)
        return zor::report(fail, kName, code);
    if (*svd != FALSE && *rank > 0 && *rank < ip) {
        // Below full rank c is taken apart as c'' + t R e0, t = c_0 / R00
        // (R e0 = R00 e0, the first column of the design; with the mean, t
        // is the level of the response and R e0 the constant column), so
        // that a level far from zero neither carries its rounding into b
        // through U^T c nor its part along a null direction (the rounding
        // of R times t) into the residual part: b and U^T c are those of
        // c'', with t put back along the rank-r model as g02dac puts back
        // its level.
        const zor::Matrix<const double> Q(q, tdq);
        const double t = Q(0, 0) / Q(0, 1);
        if (t != 0.0 && std::isfinite(t)) {
            const zor::Matrix<const double> U(work.data(), ip);
            for (std::size_t k = 0; k < uip; ++k) {
                double sum = 0.0;
                for (std::size_t i = 1; i < uip; ++i) sum += U(i, k) * Q(i, 0);
                se[k] = sum;
            }
            f06pac(Zor_Trans, *rank, ip, 1.0, p + 2 * uip, ip, se, 1, 0.0, b, 1);
            if (!level_below_full_rank(n, t, ip, *rank, p, b, se)) return zor::report(fail, kName, ZE_ALLOC_FAIL);
        }
    }
    Integer observations = n;
    if (*rss <= 0.0) {
        const zor::Matrix<const double> Q(q, tdq);
        double sum = 0.0;
        for (std::size_t i = uip; i < un; ++i) sum += Q(i, 0) * Q(i, 0);
        if (*svd != FALSE)
            for (std::size_t k = static_cast<std::size_t>(*rank); k < uip; ++k) sum += se[k] * se[k];
        *rss = sum;
        // q holds every row of the fit: those of weight 0 enter no degree
        // of freedom.
        const Integer zeros = zero_weight_rows(n, ip, q, tdq);
        if (zeros < 0) return zor::report(fail, kName, ZE_ALLOC_FAIL);
        observations = n - zeros;
    }
    *df = static_cast<double>(observations - *rank);
    if (*df < 1.0) return zor::report(fail, kName, ZE_DOF_LE_ZERO);
    scale_covariance(ip, *rss / *df, cov, se);
    zor::report_success(fail, kName);
}
