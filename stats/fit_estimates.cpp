// Estimates, standard errors, covariance matrix, residual sum of squares
// and degrees of freedom from a regression fit held in q, by the roads of
// the multiple-regression fit (g02ddc).
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "stats/regression_estimates.h"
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
    if (*rss <= 0.0) {
        const zor::Matrix<const double> Q(q, tdq);
        double sum = 0.0;
        for (std::size_t i = uip; i < un; ++i) sum += Q(i, 0) * Q(i, 0);
        if (*svd != FALSE)
            for (std::size_t k = static_cast<std::size_t>(*rank); k < uip; ++k) sum += se[k] * se[k];
        *rss = sum;
    }
    *df = static_cast<double>(n - *rank);
    if (*df < 1.0) return zor::report(fail, kName, ZE_DOF_LE_ZERO);
    scale_covariance(ip, *rss / *df, cov, se);
    zor::report_success(fail, kName);
}
