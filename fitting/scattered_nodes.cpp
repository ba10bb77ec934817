// Per-node quantities of the scattered-data interpolant: gradient estimates
// over a triangulation and the quadratic nodal functions of the Shepard
// method.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "fitting/scattered_nodes.h"
#include "zorvane/e01.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

// A node's 2 by 2 block whose solve gave a non-finite change (a singular
// block: all neighbours on one line through the node, or terms out of
// range): solved again with the block scaled by a power of two; when that
// fails too, or the new gradient would not be finite, the node's gradient
// is kept for this sweep.
void block_fallback(double a11, double a12, double a22, double r1, double r2, double zxk, double zyk, double *dzx,
                    double *dzy) noexcept {
    *dzx = *dzy = 0.0;
    const double big = std::max({std::fabs(a11), std::fabs(a12), std::fabs(a22)});
    if (!(big > 0.0) || !std::isfinite(big)) return;
    const int e = std::ilogb(big);
    a11 = std::scalbn(a11, -e), a12 = std::scalbn(a12, -e), a22 = std::scalbn(a22, -e);
    r1 = std::scalbn(r1, -e), r2 = std::scalbn(r2, -e);
    const double det = a11 * a22 - a12 * a12;
    if (!(det > 0.0)) return;
    const double sy = (a11 * r2 - a12 * r1) / det;
    const double sx = (r1 - a12 * sy) / a11;
    if (std::isfinite(sx) && std::isfinite(sy) && std::isfinite(zxk + sx) && std::isfinite(zyk + sy))
        *dzx = sx, *dzy = sy;
}

}  // namespace

extern "C" ZOR_API void e01saz(Integer m, const double x[], const double y[], const double f[],
                               const Integer adj[], const Integer end[], double eps, Integer *nit,
                               double grads[], Integer *i1, Integer *i2, Integer *ier) {
    *i1 = 0;
    *i2 = 0;
    if (m < 3 || eps < 0.0 || *nit < 0) {
        *nit = 0;
        *ier = 2;
        return;
    }
    const std::size_t mm = static_cast<std::size_t>(m);
    double *gx = grads, *gy = grads + mm;
    double g0 = 0.0;
    for (std::size_t k = 0; k < 2 * mm; ++k) g0 = std::max(g0, std::fabs(grads[k]));
    double tol = eps * g0 + eps;
    // The terms of a sweep are value differences over cubed arc lengths:
    // with coordinates far from unit scale they leave the range (at 2^-340
    // the cubes are subnormal and the quotients overflow) long before the
    // data or the gradients do. So data far from unit scale are swept in
    // units of 2^ex for the coordinates and 2^ef for the values, the powers
    // of two nearest to their ranges: arc differences and value differences
    // are multiplied by 2^-ex and 2^-ef (exact), the estimates and the
    // tolerance held in units of 2^(ef - ex) while the sweeps run. Data that
    // differ by powers of two then take the same steps, bit for bit; data
    // near unit scale take them as they stand. (The exponents are held
    // within 2^+-1020, which only ranges of subnormal numbers reach.)
    using zor::fitting::kUnitBand;
    using zor::fitting::range_power;
    const int ex = std::clamp(std::max(range_power(mm, x), range_power(mm, y)), -1020, 1020);
    const int ef = std::clamp(range_power(mm, f), -1020, 1020);
    const bool scaled = std::abs(ex) > kUnitBand || std::abs(ef) > kUnitBand;
    const double cx = std::ldexp(1.0, -ex), cf = std::ldexp(1.0, -ef);
    auto rescale = [&](int e) {
        for (std::size_t k = 0; k < 2 * mm; ++k) grads[k] = std::scalbn(grads[k], e);
    };
    if (scaled) {
        rescale(ex - ef);
        tol = std::scalbn(tol, ex - ef);
    }
    const Integer limit = *nit;
    Integer sweeps = 0;
    while (sweeps <= limit) {
        double dgmax = 0.0;
        for (Integer k = 1; k <= m; ++k) {
            const std::size_t kk = static_cast<std::size_t>(k - 1);
            const double xk = x[kk], yk = y[kk], zk = f[kk], zxk = gx[kk], zyk = gy[kk];
            double a11 = 0.0, a12 = 0.0, a22 = 0.0, r1 = 0.0, r2 = 0.0;
            const Integer first = k == 1 ? 1 : end[kk - 1] + 1;
            for (Integer p = first; p <= end[kk]; ++p) {
                const Integer nb = adj[p - 1];
                if (nb == 0) continue;
                const std::size_t j = static_cast<std::size_t>(nb - 1);
                double dx = x[j] - xk, dy = y[j] - yk, df = f[j] - zk;
                if (dx == 0.0 && dy == 0.0) {
                    if (scaled) rescale(ef - ex);
                    *ier = 3;
                    *i1 = k;
                    *i2 = nb;
                    return;
                }
                if (scaled) dx *= cx, dy *= cx, df *= cf;
                const double d = f06bnc(dx, dy);
                const double d3 = d * d * d;
                if (d3 == 0.0 || !(d3 <= std::numeric_limits<double>::max())) {
                    // The cube leaves the range: the same terms formed from
                    // the direction (u, v) = (dx, dy) / d.
                    const double u = dx / d, v = dy / d;
                    a11 += u * u / d;
                    a12 += u * v / d;
                    a22 += v * v / d;
                    const double t = (1.5 * (df / d) - ((gx[j] / 2 + zxk) * u + (gy[j] / 2 + zyk) * v)) / d;
                    r1 += t * u;
                    r2 += t * v;
                    continue;
                }
                a11 += dx * dx / d3;
                a12 += dx * dy / d3;
                a22 += dy * dy / d3;
                const double t = (1.5 * df - ((gx[j] / 2 + zxk) * dx + (gy[j] / 2 + zyk) * dy)) / d3;
                r1 += t * dx;
                r2 += t * dy;
            }
            double dzy = (a11 * r2 - a12 * r1) / (a11 * a22 - a12 * a12);
            double dzx = (r1 - a12 * dzy) / a11;
            if (!(std::isfinite(dzx) && std::isfinite(dzy) && std::isfinite(zxk + dzx) && std::isfinite(zyk + dzy)))
                block_fallback(a11, a12, a22, r1, r2, zxk, zyk, &dzx, &dzy);
            dgmax = std::max({dgmax, std::fabs(dzx), std::fabs(dzy)});
            gx[kk] = zxk + dzx;
            gy[kk] = zyk + dzy;
        }
        ++sweeps;
        if (dgmax <= tol) break;
    }
    if (scaled) rescale(ef - ex);
    *ier = 0;
    *nit = sweeps;
}

namespace zor::fitting {

bool shepard_nodal_fits(Integer m, const double x[], const double y[], const double f[], double rnq,
                        double coef[], Integer *lmin, double a[], double b[], ZorError *fail) noexcept {
    const std::size_t mm = static_cast<std::size_t>(m);
    const double tol = std::sqrt(x02ajc());
    // The linear and quadratic columns differ by a factor of the distances,
    // and the solve's rank decision is relative: with distances far from
    // 1 it would drop the quadratic terms (or the linear ones) that unit
    // data keep. So the rows are formed in units of 2^e, the power of two
    // nearest to rnq, where that lies beyond 2^kUnitBand either way, and
    // the coefficients scaled back; data near unit scale as they stand.
    const int near = nearest_power(rnq);
    const int e = std::abs(near) <= kUnitBand ? 0 : near;
    auto unscale = [e](std::size_t c, double v) { return e == 0 ? v : std::scalbn(v, c < 2 ? -e : -2 * e); };
    bool ok = true;
    for (std::size_t k = 0; k < mm && ok; ++k) {
        Integer nr = 0;
        for (std::size_t j = 0; j < mm; ++j) {
            if (j == k) continue;
            const double dx = x[j] - x[k], dy = y[j] - y[k];
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < rnq && d > 0.0) {
                const double w = (rnq - d) / d;
                const double u = e == 0 ? dx : std::scalbn(dx, -e), v = e == 0 ? dy : std::scalbn(dy, -e);
                double *row = a + 5 * static_cast<std::size_t>(nr);
                row[0] = w * u;
                row[1] = w * v;
                row[2] = w * u * u;
                row[3] = w * u * v;
                row[4] = w * v * v;
                b[nr] = (f[j] - f[k]) * w;
                ++nr;
            }
        }
        *lmin = std::min(*lmin, nr);
        for (std::size_t c = 0; c < 5; ++c) coef[c * mm + k] = 0.0;
        if (nr == 1) {
            const double s = a[0] * a[0] + a[1] * a[1];
            coef[k] = unscale(0, a[0] / s * b[0]);
            coef[mm + k] = unscale(1, a[1] / s * b[0]);
        } else if (nr >= 2) {
            const Integer ncol = nr >= 5 ? 5 : 2;
            double work[20];
            Zor_Boolean svd;
            double sigma;
            Integer rank;
            f04jgc(nr, ncol, a, 5, b, tol, &svd, &sigma, &rank, work, 20, fail);
            if (fail != nullptr && fail->code != 0) ok = false;
            for (std::size_t c = 0; c < static_cast<std::size_t>(ncol); ++c) coef[c * mm + k] = unscale(c, b[c]);
        }
    }
    if (!ok) return false;
    // Coefficient-major to node-major through the matrix area.
    for (std::size_t k = 0; k < mm; ++k)
        for (std::size_t c = 0; c < 5; ++c) a[5 * k + c] = coef[c * mm + k];
    std::copy(a, a + 5 * mm, coef);
    return true;
}

}  // namespace zor::fitting

extern "C" ZOR_API void e01sez(Integer m, const double x[], const double y[], const double f[], double rnq,
                               double coef[], Integer *lmin, double a[], double b[]) {
    zor::fitting::shepard_nodal_fits(m, x, y, f, rnq, coef, lmin, a, b, nullptr);
}
