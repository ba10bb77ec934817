// Adding an observation to, or removing one from, a regression fit held in
// q (g02dcc), and the downdate of a triangular factor by one row (g02dcz).
//
// A rotation (c, s) maps (u, v) to (c u + s v, c v - s u) throughout.
// Adding rotates the new row into R, one row of R at a time, and carries
// the response along the same rotations into c. Removing finds the
// rotations that bring the row back out (R^T s = v, then rotations that
// fold s into the scalar sqrt(1 - ||s||^2)) and undoes them on R and c.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"

extern "C" ZOR_API void g02dcz(Integer n, double alpha, const double x[], Integer incx, double r[], Integer tdr,
                               double c[], double s[], double *rho) {
    f06fdc(n, alpha, x, incx, s, 1);
    f06pjc(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, n, r, tdr, s, 1);
    const double norm = f06ejc(n, s, 1);
    if (norm >= 1.0) {
        *rho = -norm;
        return;
    }
    *rho = std::sqrt(1.0 - norm * norm);
    double a = *rho;
    for (Integer k = n - 1; k >= 0; --k) {
        double t = s[k];  // f06bac leaves the tangent here; the sine goes to s[k]
        f06bac(&a, &t, &c[k], &s[k]);
    }
    const zor::Matrix<double> R(r, tdr);
    for (Integer j = 0; j < n; ++j) {
        double u = 0.0;
        for (Integer k = j; k >= 0; --k) {
            const double t = c[k] * u + s[k] * R(k, j);
            R(k, j) = c[k] * R(k, j) - s[k] * u;
            u = t;
        }
    }
}

extern "C" ZOR_API void g02dcc(Zor_ObservUpdate update, Zor_IncludeMean mean, Integer m, const Integer sx[],
                               double q[], Integer tdq, Integer ip, const double x[], Integer nr, Integer tdx,
                               Integer ix, double y, const double *wt, double *rss, ZorError *fail) {
    constexpr const char *kName = "g02dcc";
    zor::clear_code(fail);
    if (m < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "m", "1", "m", m);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    if (tdq < ip + 1) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdq", tdq, "ip+1", ip + 1, "tdq", "ip+1");
    if (nr < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "nr", "1", "nr", nr);
    if (tdx < m) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdx", tdx, "m", m, "tdx", "m");
    if (ix < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ix", "1", "ix", ix);
    if (ix > nr) return zor::report(fail, kName, ZE_2_INT_ARG_GT, "ix", ix, "nr", nr, "ix", "nr");
    if (!(*rss >= 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LT, "rss", "0.0e0", "rss", *rss);
    if (mean != Zor_MeanInclude && mean != Zor_MeanZero) return zor::report(fail, kName, ZE_BAD_PARAM, "mean");
    if (update != Zor_AddObservation && update != Zor_DeleteObservation)
        return zor::report(fail, kName, ZE_BAD_PARAM, "update");

    const auto uip = static_cast<std::size_t>(ip);
    std::size_t size = 0;
    zor::Scratch<double> space(zor::size_product(3, uip, &size) ? size : 0);
    if (size == 0 || !space.ok()) return zor::report(fail, kName, ZE_ALLOC_FAIL);
    double *cs = space.data(), *sn = cs + uip, *v = sn + uip;

    Integer count = mean == Zor_MeanInclude ? 1 : 0;
    for (Integer j = 0; j < m; ++j)
        if (sx == nullptr || sx[j] > 0) ++count;  // a null selection takes every column
    if (count != ip) {
        if (mean == Zor_MeanZero)
            return zor::report(fail, kName, ZE_IP_INCOMP_WITH_SX, "Zor_MeanZero", "ip", count, "ip", ip);
        return zor::report(fail, kName, ZE_IP_INCOMP_WITH_SX, "Zor_MeanInclude", "ip-1", count - 1, "ip-1", ip - 1);
    }
    double scale = 1.0;
    if (wt != nullptr) {
        if (!(*wt >= 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LT, "wt", "0.0", "wt", *wt);
        if (*wt == 0.0) return zor::report_success(fail, kName);
        scale = std::sqrt(*wt);
    }

    // The model row of the observation, weighted.
    const zor::Matrix<const double> X(x, tdx);
    std::size_t k = 0;
    if (mean == Zor_MeanInclude) v[k++] = 1.0;
    for (Integer j = 0; j < m; ++j)
        if (sx == nullptr || sx[j] > 0) v[k++] = X(ix - 1, j);
    if (wt != nullptr)
        for (std::size_t i = 0; i < uip; ++i) v[i] *= scale;
    double yy = wt != nullptr ? scale * y : y;

    const zor::Matrix<double> Q(q, tdq);
    if (update == Zor_AddObservation) {
        f06qqc(ip, 1.0, v, 1, q + 1, tdq, cs, sn);
        for (std::size_t i = 0; i < uip; ++i) {
            const double t = Q(i, 0);
            Q(i, 0) = cs[i] * t + sn[i] * yy;
            yy = cs[i] * yy - sn[i] * t;
        }
        *rss += yy * yy;
        return zor::report_success(fail, kName);
    }
    for (std::size_t i = 0; i < uip; ++i)
        if (Q(i, i + 1) == 0.0) return zor::report(fail, kName, ZE_MAT_NOT_UPD);
    double rho = 0.0;
    g02dcz(ip, 1.0, v, 1, q + 1, tdq, cs, sn, &rho);
    if (rho < 0.0) return zor::report(fail, kName, ZE_MAT_NOT_UPD);
    for (std::size_t i = 0; i < uip; ++i) {
        Q(i, 0) = (Q(i, 0) - sn[i] * yy) / cs[i];
        yy = cs[i] * yy - sn[i] * Q(i, 0);
    }
    if (yy * yy <= *rss) {
        *rss -= yy * yy;
        return zor::report_success(fail, kName);
    }
    *rss = 0.0;
    zor::report(fail, kName, ZE_RSS_NOT_UPD);
}
