// Adding an independent variable to a regression fit held in q (g02dec)
// and deleting one from it (g02dfc).
//
// Adding: the weighted column is multiplied by Q^T and what lies below row
// ip is folded into one element by one more Householder reflection, also
// applied to the response part. Deleting: the columns after the deleted
// one move left, leaving an upper Hessenberg matrix whose sub-diagonal
// plane rotations remove, applied to c as well; the deleted column goes
// last, so that it can be rotated along and returned.
//
// Both check every argument, the weights and the diagonal included, before
// anything in q changes.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "stats/regression_estimates.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"

extern "C" ZOR_API void g02dec(Integer n, Integer ip, double q[], Integer tdq, double p[], const double wt[],
                               const double x[], double *rss, double tol, ZorError *fail) {
    constexpr const char *kName = "g02dec";
    zor::clear_code(fail);
    if (n < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (ip < 0) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "0", "ip", ip);
    if (ip >= n) return zor::report(fail, kName, ZE_2_INT_ARG_GE, "ip", ip, "n", n, "ip", "n");
    if (tdq < ip + 2) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdq", tdq, "ip+2", ip + 2, "tdq", "ip+2");
    if (!(tol > 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LE, "tol", "0.0", "tol", tol);
    if (wt != nullptr)
        if (const Integer i = zor::stats::first_negative_weight(n, wt); i >= 0)
            return zor::stats::report_negative_weight(fail, kName, i, wt[i], "0.0");

    const zor::Matrix<double> Q(q, tdq);
    const auto un = static_cast<std::size_t>(n), uip = static_cast<std::size_t>(ip);
    const std::size_t col = uip + 1;
    for (std::size_t i = 0; i < un; ++i) {
        if (wt == nullptr) {
            Q(i, col) = x[i];
            continue;
        }
        const double s = std::sqrt(wt[i]);
        Q(i, col) = s * x[i];
        if (ip == 0) Q(i, 0) *= s;  // the first variable: column 0 holds the raw response
    }
    if (ip > 0 && !zor::stats::apply_q(Zor_Trans, n, ip, q, tdq, p, 1, q + col, tdq))
        return zor::report(fail, kName, ZE_ALLOC_FAIL);
    double zeta = 0.0;
    const Integer below = n - ip - 1;
    f06frc(below, &Q(uip, col), below > 0 ? &Q(uip + 1, col) : nullptr, tdq, tol, &zeta);
    if (!(zeta >= 1.0)) {
        p[ip] = 0.0;
        return zor::report(fail, kName, ZE_NVAR_NOT_IND);
    }
    p[ip] = zeta;
    f06ftc(below, &Q(uip, 0), &Q(uip + 1, 0), tdq, zeta, &Q(uip + 1, col), tdq);
    double sum = 0.0;
    for (std::size_t i = uip + 1; i < un; ++i) sum += Q(i, 0) * Q(i, 0);
    *rss = sum;
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void g02dfc(Integer ip, double q[], Integer tdq, Integer indx, double *rss, ZorError *fail) {
    constexpr const char *kName = "g02dfc";
    zor::clear_code(fail);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    if (tdq < ip + 1) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdq", tdq, "ip+1", ip + 1, "tdq", "ip+1");
    if (indx < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "indx", "1", "indx", indx);
    if (indx > ip) return zor::report(fail, kName, ZE_2_INT_ARG_GT, "indx", indx, "ip", ip, "indx", "ip");
    if (!(*rss >= 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LT, "rss", "0.0", "rss", *rss);
    const auto uip = static_cast<std::size_t>(ip);
    std::size_t size = 0;
    zor::Scratch<double> space(zor::size_product(2, uip, &size) ? size : 0);
    if (size == 0 || !space.ok()) return zor::report(fail, kName, ZE_ALLOC_FAIL);
    // Sines (the sub-diagonal of the Hessenberg matrix on the way in) in the
    // first half; the saved column, then the cosines, in the second.
    double *sn = space.data(), *cs = sn + uip;

    const zor::Matrix<double> Q(q, tdq);
    const auto R = [&](std::size_t i, std::size_t j) -> double & { return Q(i, j + 1); };
    const std::size_t d = static_cast<std::size_t>(indx) - 1;
    if (indx < ip) {
        // The diagonal elements that become sub-diagonal ones are all tested
        // first: a zero one is reported with q as it came.
        for (std::size_t j = d + 1; j < uip; ++j)
            if (R(j, j) == 0.0) {
                char name[32];
                zor::format_text(name, sizeof name, "q[%2ld][%2ld]", static_cast<Integer>(j),
                                 static_cast<Integer>(j + 1));
                return zor::report(fail, kName, ZE_DIAG_ELEM_ZERO, name);
            }
        for (std::size_t i = 0; i <= d; ++i) cs[i] = R(i, d);
        for (std::size_t j = d + 1; j < uip; ++j) {
            sn[j - 1] = R(j, j);
            for (std::size_t i = 0; i < j; ++i) R(i, j - 1) = R(i, j);
            R(j, j) = 0.0;
        }
        for (std::size_t i = 0; i <= d; ++i) R(i, uip - 1) = cs[i];
        for (std::size_t i = d + 1; i < uip; ++i) R(i, uip - 1) = 0.0;
        f06qrc(Zor_LeftSide, ip, indx, ip, cs, sn, q + 1, tdq);
        f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, ip, 1, indx, ip, cs, sn, q, tdq);
    }
    *rss += Q(uip - 1, 0) * Q(uip - 1, 0);
    zor::report_success(fail, kName);
}
