// Estimability of a linear function F = f^T b of the parameters of a
// rank-deficient regression fit (f has no component in the null space of
// the design), with its estimate, standard error and t statistic (g02dnc,
// g02dnz).
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void g02dnz(Integer ip, Integer rank, const double b[], const double cov[], const double p[],
                               Integer layout, const double f[], Zor_Boolean *est, double *stat, double *se_stat,
                               double *t_stat, double tol, Integer *status) {
    const auto uip = static_cast<std::size_t>(ip);
    zor::Scratch<double> v(uip);
    if (!v.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    *status = ZE_NOERROR;
    if (rank == ip) {
        *est = TRUE;
    } else {
        const double tol_e = tol > 0.0 ? tol : std::sqrt(x02ajc());
        const double *pt = layout == 0 ? p + 2 * uip : p;
        const Integer ld = layout == 0 ? ip : layout;
        // v = P0^T f: the null rows of P^T times f.
        f06pac(Zor_NoTrans, ip - rank, ip, 1.0, pt + static_cast<std::size_t>(rank) * static_cast<std::size_t>(ld),
               ld, f, 1, 0.0, v.data(), 1);
        *est = f06ejc(ip - rank, v.data(), 1) < tol_e ? TRUE : FALSE;
    }
    if (*est == FALSE) {
        *stat = *se_stat = *t_stat = 0.0;
        return;
    }
    *stat = f06eac(ip, f, 1, b, 1);
    f06pef(Zor_Upper, ip, 1.0, cov, f, 1, 0.0, v.data(), 1);
    const double var = f06eac(ip, f, 1, v.data(), 1);
    *se_stat = var;
    if (var > 0.0) {
        *se_stat = std::sqrt(var);
        *t_stat = *stat / *se_stat;
    } else {
        *status = ZE_STDES_ZERO;
    }
}

extern "C" ZOR_API void g02dnc(Integer ip, Integer rank, const double b[], const double cov[], const double p[],
                               const double f[], Zor_Boolean *est, double *stat, double *se_stat, double *t_stat,
                               double tol, ZorError *fail) {
    constexpr const char *kName = "g02dnc";
    zor::clear_code(fail);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    if (rank < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "rank", "1", "rank", rank);
    if (rank > ip) return zor::report(fail, kName, ZE_2_INT_ARG_GT, "ip", ip, "rank", rank, "rank", "ip");
    // Full rank: said, and then every function is estimable.
    bool reported = false;
    if (rank == ip) {
        zor::report(fail, kName, ZE_RANK_EQ_IP);
        reported = true;
    }
    Integer status = ZE_NOERROR;
    g02dnz(ip, rank, b, cov, p, 0, f, est, stat, se_stat, t_stat, tol, &status);
    if (status == ZE_STDES_ZERO) return zor::report(fail, kName, ZE_STDES_ZERO);
    if (status == ZE_ALLOC_FAIL) return zor::report(fail, kName, ZE_ALLOC_FAIL);
    if (!reported) zor::report_success(fail, kName);
}
