// Estimates, standard errors, covariance matrix, residual sum of squares
// and degrees of freedom from a regression fit held in q, by the roads of
// the multiple-regression fit (g02ddc).
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "stats/regression_estimates.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"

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
    if (*rss <= 0.0) {
        const zor::Matrix<const double> Q(q, tdq);
        double sum = 0.0;
        for (std::size_t i = uip; i < un; ++i) sum += Q(i, 0) * Q(i, 0);
        if (*svd != FALSE)
            for (std::size_t k = static_cast<std::size_t>(*rank); k < uip; ++k) sum += se[k] * se[k];
        *rss = sum;
    }
    // n is the caller's count of the observations in the fit, rss given or
    // computed: q cannot tell an observation of weight 0 from one whose
    // model row and response are 0.0.
    *df = static_cast<double>(n - *rank);
    if (*df < 1.0) return zor::report(fail, kName, ZE_DOF_LE_ZERO);
    scale_covariance(ip, *rss / *df, cov, se);
    zor::report_success(fail, kName);
}
