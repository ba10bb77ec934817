// Estimates of a rank-deficient regression fit under linear constraints:
// the minimum-norm estimates b of a fit by singular value decomposition
// become b - P0 (c^T P0)^-1 c^T b, which satisfy c^T b = 0, with the
// covariance matrix M (A^T A) M^T, M = I - P0 (c^T P0)^-1 c^T (g02dkc, g02dkz).
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"
#include "zorvane/x02.h"

namespace {

// 2k^2 + 2ip^2 + k ip + 4k, false when it does not fit in a size.
bool workspace_size(std::size_t k, std::size_t ip, std::size_t *size) noexcept {
    std::size_t kk = 0, pp = 0, kp = 0;
    if (!zor::size_product(k, k, &kk) || !zor::size_product(ip, ip, &pp) || !zor::size_product(k, ip, &kp))
        return false;
    std::size_t total = 0;
    for (const std::size_t term : {kk, kk, pp, pp, kp, k, k, k, k}) {
        if (total + term < total) return false;
        total += term;
    }
    *size = total;
    return true;
}

}  // namespace

extern "C" ZOR_API void g02dkz(Integer ip, Integer iconst, const double p[], Integer layout, const double c[],
                               Integer tdc, double b[], double s, double se[], double cov[], Integer *status) {
    const auto uip = static_cast<std::size_t>(ip), k = static_cast<std::size_t>(iconst);
    const Integer rank = ip - iconst;
    const std::size_t r = static_cast<std::size_t>(rank);
    const double *pt = layout == 0 ? p + 2 * uip : p;
    const Integer ld = layout == 0 ? ip : layout;
    const auto uld = static_cast<std::size_t>(ld);
    const double *null_rows = pt + r * uld;  // the rows of P^T that span the null space

    std::size_t size = 0;
    const bool fits = workspace_size(k, uip, &size);
    zor::Scratch<double> first(fits ? size : 0);
    if (!fits || !first.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    zor::Scratch<double> second(size);
    if (!second.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    // First: G = c^T P0 (k by k), its LU copy, M (ip by ip), H = M A^T (ip
    // by r). Second: the right-hand sides, the solution and its residuals,
    // k by ip+1 each (3 k (ip+1) <= 2k^2 + 2ip^2 + k ip + 4k).
    const std::size_t width = uip + 1;
    double *g = first.data(), *lu = g + k * k, *m = lu + k * k, *h = m + uip * uip;
    double *rhs = second.data(), *x = rhs + k * width, *resid = x + k * width;
    const Integer wide = ip + 1;

    for (std::size_t j = 0; j < k; ++j)
        f06pac(Zor_Trans, ip, iconst, 1.0, c, tdc, null_rows + j * uld, 1, 0.0, g + j, iconst);
    f06pac(Zor_Trans, ip, iconst, 1.0, c, tdc, b, 1, 0.0, rhs, wide);
    for (std::size_t i = 0; i < k; ++i) f06efc(ip, c + i, tdc, rhs + i * width + 1, 1);

    ZorError inner = zor::quiet_record();
    f04aec(iconst, wide, g, iconst, rhs, wide, x, wide, lu, iconst, resid, wide, &inner);
    if (inner.code != ZE_NOERROR) {
        *status = inner.code;
        return;
    }
    // W = (c^T P0)^-1 c^T does not change when c is scaled, and W P0 = I
    // gives it a norm of at least 1 (P0 has orthonormal columns). Constraints
    // that lie in the row space of the design leave c^T P0 zero up to the
    // rounding of its elements (about ip eps |c|), which the solver takes as
    // a non-singular matrix; W then grows to the order of 1/(ip eps). Such a
    // system is singular to working precision.
    const double limit = 1.0 / (static_cast<double>(ip) * x02ajc());
    for (std::size_t i = 0; i < k; ++i) {
        double row = 0.0;
        for (std::size_t l = 1; l <= uip; ++l) row += std::fabs(x[i * width + l]);
        if (!(row < limit)) {
            *status = ZE_SINGULAR;
            return;
        }
    }

    // b := b - P0 z, z the first column of the solution.
    f06pac(Zor_Trans, iconst, ip, -1.0, null_rows, ld, x, wide, 1.0, b, 1);
    // Column i of M is e_i - P0 W[:, i], W the other columns of the solution.
    for (std::size_t i = 0; i < uip; ++i) {
        f06pac(Zor_Trans, iconst, ip, -1.0, null_rows, ld, x + i + 1, wide, 0.0, m + i, ip);
        m[i * uip + i] += 1.0;
    }
    // Row i of H is A times row i of M; cov = H H^T, packed by columns.
    for (std::size_t i = 0; i < uip; ++i) f06pac(Zor_NoTrans, rank, ip, 1.0, pt, ld, m + i * uip, 1, 0.0, h + i * r, 1);
    for (std::size_t j = 0; j < uip; ++j)
        f06pac(Zor_NoTrans, static_cast<Integer>(j + 1), rank, 1.0, h, rank, h + j * r, 1, 0.0, cov + j * (j + 1) / 2,
               1);

    f06edc(static_cast<Integer>(uip * (uip + 1) / 2), s, cov, 1);
    for (std::size_t j = 0; j < uip; ++j) {
        const double d = cov[j * (j + 3) / 2];
        se[j] = d > 0.0 ? std::sqrt(d) : 0.0;
    }
    *status = ZE_NOERROR;
}

extern "C" ZOR_API void g02dkc(Integer ip, Integer iconst, const double p[], const double c[], Integer tdc,
                               double b[], double rss, double df, double se[], double cov[], ZorError *fail) {
    constexpr const char *kName = "g02dkc";
    zor::clear_code(fail);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    if (iconst < 1) return zor::report(fail, kName, ZE_INT_ARG_LE, "iconst", "0", "iconst", iconst);
    if (tdc < iconst) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdc", tdc, "iconst", iconst, "tdc", "iconst");
    if (iconst >= ip)
        return zor::report(fail, kName, ZE_2_INT_ARG_GE, "iconst", iconst, "ip", ip, "iconst", "ip");
    // An infinite sum of squares or count of degrees of freedom gives no
    // residual mean square to scale the covariance by: refused with the
    // code of a NaN one.
    if (!(rss > 0.0 && rss <= DBL_MAX)) return zor::report(fail, kName, ZE_REAL_ARG_LE, "rss", "0.0", "rss", rss);
    if (!(df > 0.0 && df <= DBL_MAX)) return zor::report(fail, kName, ZE_REAL_ARG_LE, "df", "0.0", "df", df);
    Integer status = ZE_NOERROR;
    g02dkz(ip, iconst, p, 0, c, tdc, b, rss / df, se, cov, &status);
    if (status == ZE_ALLOC_FAIL) return zor::report(fail, kName, ZE_ALLOC_FAIL);
    if (status != ZE_NOERROR) return zor::report(fail, kName, ZE_MAT_NOT_FULL_RANK, "c");
    zor::report_success(fail, kName);
}
