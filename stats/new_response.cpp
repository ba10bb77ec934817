// A new dependent variable fitted with the factorisation of an existing
// regression fit (g02dgc): column 0 of q is replaced by Q^T times the new
// weighted response, the estimates come from R (or from the SVD the fit
// left), and the covariance matrix is rescaled by the ratio of the new
// residual sum of squares to the old.
#include <cmath>
#include <cstddef>

#include "frame/matrix.h"
#include "frame/report.h"
#include "stats/regression_estimates.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"

extern "C" ZOR_API void g02dgc(Integer n, const double wt[], double *rss, Integer ip, Integer rank, double cov[],
                               double q[], Integer tdq, Zor_Boolean svd, const double p[], const double y[],
                               double b[], double se[], double res[], const double work[], ZorError *fail) {
    using namespace zor::stats;
    constexpr const char *kName = "g02dgc";
    zor::clear_code(fail);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    if (n < ip) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "n", n, "ip", ip, "n", "ip");
    if (rank < 1) return zor::report(fail, kName, ZE_INT_ARG_LE, "rank", "0", "rank", rank);
    if (svd == FALSE && rank != ip) return zor::report(fail, kName, ZE_SVD_RANK_NE_IP, rank, ip);
    if (svd != FALSE && rank > ip) return zor::report(fail, kName, ZE_SVD_RANK_GT_IP, rank, ip);
    if (tdq < ip + 1) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdq", tdq, "ip+1", ip + 1, "tdq", "ip+1");
    if (!(*rss > 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LE, "rss", "0.0e0", "rss", *rss);
    if (wt != nullptr)
        if (const Integer i = zor::stats::first_negative_weight(n, wt); i >= 0)
            return zor::stats::report_negative_weight(fail, kName, i, wt[i], "0");

    const zor::Matrix<double> Q(q, tdq);
    const auto un = static_cast<std::size_t>(n), uip = static_cast<std::size_t>(ip);
    // With the mean in the fit the response is fitted about its own level,
    // as the fit itself was, so that c and the residuals do not carry the
    // rounding of a level far from zero. Column 0 is free: it receives the
    // new response.
    const double y0 = ones_first_column(n, wt, q, tdq, p) ? response_level(n, y, wt) : 0.0;
    for (std::size_t i = 0; i < un; ++i) Q(i, 0) = wt != nullptr ? std::sqrt(wt[i]) * (y[i] - y0) : y[i] - y0;
    if (!apply_q(Zor_Trans, n, ip, q, tdq, p, 1, q, tdq)) return zor::report(fail, kName, ZE_ALLOC_FAIL);
    if (svd == FALSE) {
        for (std::size_t i = 0; i < uip; ++i) b[i] = Q(i, 0);
        f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, ip, q + 1, tdq, b, 1);
    } else {
        // se = U^T c, then b = A^T se[0..rank-1] with A the scaled rows of P^T.
        f06pac(Zor_Trans, ip, ip, 1.0, work, ip, q, tdq, 0.0, se, 1);
        f06pac(Zor_Trans, rank, ip, 1.0, p + 2 * uip, ip, se, 1, 0.0, b, 1);
    }
    if (y0 != 0.0) {
        if (svd != FALSE && rank < ip) {
            if (!level_below_full_rank(n, y0, ip, rank, p, b, se)) return zor::report(fail, kName, ZE_ALLOC_FAIL);
        } else {
            add_level(y0, ip, svd != FALSE, rank, p, b, se);
        }
    }
    if (!weighted_residuals(n, ip, q, tdq, p, svd != FALSE, rank, work, se, res))
        return zor::report(fail, kName, ZE_ALLOC_FAIL);
    if (y0 != 0.0) Q(0, 0) += y0 * Q(0, 1);  // c_0 of the response itself
    double sum = 0.0;
    for (std::size_t i = 0; i < un; ++i) sum += res[i] * res[i];
    const double factor = sum / *rss;
    *rss = sum;
    scale_covariance(ip, factor, cov, se);
    zor::report_success(fail, kName);
}
