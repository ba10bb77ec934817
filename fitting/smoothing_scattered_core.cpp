// The core of the smoothing bicubic spline on scattered data (e02ddz).
//
// Knot phase: starting from the bicubic polynomial (or from the knots of an
// earlier fit), each pass sorts the points into the panels of the current
// knot grid, rotates every weighted point's row of the observation matrix
// into a banded triangle (the matrix itself is never formed), solves for the
// least-squares spline (minimal norm when the triangle is numerically rank
// deficient) and, while its residual sum exceeds s, adds one knot at the
// residual-weighted centroid of the knot interval with the largest residual
// sum. Smoothing phase: once the least-squares spline comes below s, the
// triangle is extended by the rows of the third-derivative jumps at the
// interior knots, weighted by 1/p, and p is found by rational interpolation
// so that the residual sum comes within 0.001 s of s.
//
// The directions are exchanged whenever that makes the band narrower (its
// width depends on the y direction's coefficient count alone); the caller's
// orientation is restored on every exit.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fitting/band_rotation.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e02.h"
#include "zorvane/f06.h"

namespace {

using zor::fitting::Band;
using zor::fitting::rotation_into;

// Rotates the row h[0..len-1], whose first element stands in column u, into
// the triangle T from row u on, with *g riding against rhs; h is used up.
// Elements of h beyond the matrix must be 0.
void rotate_row(const Band &T, std::int64_t u, double *h, std::int64_t len, double *g, double *rhs) {
    for (std::int64_t i = 0; i < len; ++i, ++u) {
        if (h[i] == 0.0) continue;
        double c = 0.0, s = 0.0;
        rotation_into(h[i], &T.at(u, u), &c, &s);
        f06epc(1, g, 1, &rhs[u], 1, c, -s);
        const std::int64_t k = len - 1 - i;
        if (k > 0)
            f06epc(static_cast<Integer>(k), h + i + 1, 1, &T.at(u, u + k), static_cast<Integer>(1 - T.len),
                   c, -s);
    }
}

// Rotates a smoothing row h[0..w-1] (first element in column u) into T,
// shifting it along the band until the last column: the row of the jumps at
// one knot touches every later unknown through the fill-in.
void rotate_shifting(const Band &T, std::int64_t u, double *h, std::int64_t w, std::int64_t nc, double *rhs) {
    double g = 0.0;
    for (; u < nc; ++u) {
        const std::int64_t i2 = std::min(w - 1, nc - 1 - u);
        if (h[0] != 0.0) {
            double c = 0.0, s = 0.0;
            rotation_into(h[0], &T.at(u, u), &c, &s);
            f06epc(1, &g, 1, &rhs[u], 1, c, -s);
            if (i2 > 0)
                f06epc(static_cast<Integer>(i2), h + 1, 1, &T.at(u, u + i2), static_cast<Integer>(1 - T.len), c,
                       -s);
        }
        for (std::int64_t l = 0; l < i2; ++l) h[l] = h[l + 1];
        h[i2] = 0.0;
    }
}

// The largest diagonal element of the first n rows (0 when none is positive).
double largest_diagonal(const Band &T, std::int64_t n) {
    double dmax = 0.0;
    for (std::int64_t i = 0; i < n; ++i) dmax = std::max(dmax, T.at(i, i));
    return dmax;
}

bool full_rank(const Band &T, std::int64_t n, double sigma) {
    for (std::int64_t i = 0; i < n; ++i)
        if (!(T.at(i, i) > sigma)) return false;
    return true;
}

}  // namespace

extern "C" ZOR_API void e02ddz(Integer start, Integer m, double x[], double y[], const double f[],
                               const double weights[], double xb, double xe, double yb, double ye,
                               Integer kx, Integer ky, double s, Integer nxest, Integer nyest, double eps,
                               double tol, Integer maxit, Integer hstride, Integer bstride, Integer wbmax,
                               Integer wqmax, Integer ncmax, Integer *nx, double tx[], Integer *ny,
                               double ty[], double c[], double *rss, double *rss0, Integer *rank,
                               double rhs[], double rhs_copy[], double fsum[], double psum[], double h[],
                               double bx[], double by[], double spx[], double spy[], Integer panel_last[],
                               Integer point[], double obs_band[], double ext_band[], Integer *status) {
    (void)kx;
    (void)ky;
    (void)hstride;
    (void)bstride;
    const std::int64_t mm = m;
    const std::int64_t lb = std::int64_t{ncmax} + wbmax;  // row length of the observation band
    const std::int64_t lq = std::int64_t{ncmax} + wqmax;  // row length of the extended band
    const std::int64_t nmax = std::max(nxest, nyest);
    const double acc = tol * s;
    const double root_eps = std::sqrt(eps);
    std::int64_t nxest_now = nxest, nyest_now = nyest;
    zor::Buffer<double> solver;  // the work of e02ddy, allocated at first need
    const std::size_t solver_floor = [&] {
        // Enough for every solve of the call: taken at once when the first
        // deficient system comes, so that it is rarely replaced.
        const std::size_t nc0 = static_cast<std::size_t>(ncmax), k = static_cast<std::size_t>(nmax - 4);
        std::size_t a = 0, b = 0;
        if (!zor::size_product(nc0, 4 * k, &a) || __builtin_add_overflow(a, 2 * nc0 + 4 * k, &b)) return std::size_t{0};
        return b;
    }();
    // Makes n*w + n + w doubles of solver work available; false on failure.
    const auto solver_work = [&](std::int64_t n, std::int64_t w) {
        const std::size_t need = static_cast<std::size_t>(n * w + n + w);
        if (solver.size() >= need && solver.data() != nullptr) return true;
        solver = zor::Buffer<double>();
        solver = zor::Buffer<double>(std::max(need, solver_floor));
        return solver.ok() && solver.data() != nullptr;
    };

    *status = 0;
    *rank = 0;
    Integer exchange = -1;
    bool polynomial = !(start == 1 && *rss0 > s);
    std::int64_t nxk = *nx, nyk = *ny;
    if (polynomial) nxk = nyk = 8;
    std::int64_t nkx = 0, nky = 0, nc = 0, nxx = 0, nyy = 0, npan = 0, wb = 0;
    double fp = 0.0, excess = 0.0;

    // The residual sum of the spline c over the weighted points, by panel
    // with the kept B-spline values; with sums, also the sums of each knot
    // interval and their position sums.
    const auto residuals = [&](bool sums) {
        if (sums)
            for (std::int64_t i = 0; i < nxx + nyy; ++i) fsum[i] = psum[i] = 0.0;
        double total = 0.0;
        for (std::int64_t k = 0; k < npan; ++k) {
            const std::int64_t lx = k / nyy, ly = k - lx * nyy, jrot = lx * nky + ly;
            for (Integer r = point[mm + k]; r != 0; r = point[r - 1]) {
                const std::int64_t i = r - 1;
                const double w = weights[i];
                if (w == 0.0) continue;
                const double *hx = spx + 4 * i, *hy = spy + 4 * i;
                double v = 0.0;
                for (int a = 0; a < 4; ++a) {
                    const double *cr = c + jrot + a * nky;
                    double t = 0.0;
                    for (int b = 0; b < 4; ++b) t += hy[b] * cr[b];
                    v += hx[a] * t;
                }
                const double d = w * (f[i] - v);
                const double e = d * d;
                total += e;
                if (sums) {
                    fsum[lx] += e;
                    psum[lx] += x[i] * e;
                    fsum[nxx + ly] += e;
                    psum[nxx + ly] += y[i] * e;
                }
            }
        }
        return total;
    };

    // Solves the triangle in band (w band rows, row length len) with the
    // right-hand side g for c: by back substitution when every diagonal
    // element exceeds sigma, else by e02ddy (its sq to *sq), which works on
    // the extended band and the right-hand side copy (with copy_first the
    // triangle and g are copied there first, so that they stay as they are).
    // False when the solver work cannot be had.
    const auto solve = [&](double *band, std::int64_t w, std::int64_t len, double *g, bool copy_first,
                           double *sq) {
        const Band T{band, w, len};
        const double sigma = largest_diagonal(T, nc) * root_eps;
        if (full_rank(T, nc, sigma)) {
            for (std::int64_t i = 0; i < nc; ++i) c[i] = g[i];
            f06pkf(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, static_cast<Integer>(nc), static_cast<Integer>(w - 1),
                   band, static_cast<Integer>(len), c, 1);
            *rank = static_cast<Integer>(nc);
            return true;
        }
        if (copy_first) {
            for (std::int64_t b = 0; b < w; ++b)
                for (std::int64_t j = 0; j < nc; ++j) ext_band[b * lq + j] = band[b * len + j];
            for (std::int64_t i = 0; i < nc; ++i) rhs_copy[i] = g[i];
        }
        if (!solver_work(nc, w)) return false;
        double *work = solver.data();
        e02ddy(ext_band, rhs_copy, static_cast<Integer>(nc), static_cast<Integer>(w), static_cast<Integer>(lq),
               sigma, c, sq, rank, work + nc + w, work, work + nc);
        return true;
    };

    // Both phases; every return leads to the restoring end below.
    const auto fit = [&] {
    const std::int64_t passes = mm;
    for (std::int64_t pass = 1; pass <= passes; ++pass) {
        for (int i = 0; i < 4; ++i) {
            tx[i] = xb;
            tx[nxk - 4 + i] = xe;
            ty[i] = yb;
            ty[nyk - 4 + i] = ye;
        }
        // The narrower band: y takes the direction with fewer coefficients.
        if (nxk < nyk) {
            exchange = -exchange;
            for (std::int64_t r = 0; r < mm; ++r) std::swap(x[r], y[r]);
            std::swap(xb, yb);
            std::swap(xe, ye);
            for (std::int64_t i = 0; i < std::max(nxk, nyk); ++i) std::swap(tx[i], ty[i]);
            std::swap(nxk, nyk);
            std::swap(nxest_now, nyest_now);
        }
        nkx = nxk - 4;
        nky = nyk - 4;
        nc = nkx * nky;
        nxx = nxk - 7;
        nyy = nyk - 7;
        npan = nxx * nyy;
        wb = 3 * nky + 4;
        ZorError inner = zor::quiet_record();
        e02zac(static_cast<Integer>(nxk), static_cast<Integer>(nyk), tx, ty, m, x, y, point, panel_last, &inner);
        if (inner.code != ZE_NOERROR) {
            *status = 7;
            return;
        }

        {
            const Band R{obs_band, wb, lb};
            for (std::int64_t i = 0; i < nc; ++i) rhs[i] = 0.0;
            for (std::int64_t i = 0; i < wb * lb; ++i) obs_band[i] = 0.0;
            fp = 0.0;
            for (std::int64_t k = 0; k < npan; ++k) {
                const std::int64_t lx = k / nyy, ly = k - lx * nyy, jrot = lx * nky + ly;
                for (Integer r = point[mm + k]; r != 0; r = point[r - 1]) {
                    const std::int64_t i = r - 1;
                    const double w = weights[i];
                    if (w == 0.0) continue;
                    double g = f[i] * w;
                    double *hx = spx + 4 * i, *hy = spy + 4 * i;
                    e02bev(tx, 3, x[i], static_cast<Integer>(lx + 4), hx);
                    e02bev(ty, 3, y[i], static_cast<Integer>(ly + 4), hy);
                    for (std::int64_t t = 0; t < wb; ++t) h[t] = 0.0;
                    for (int a = 0; a < 4; ++a)
                        for (int b = 0; b < 4; ++b) h[a * nky + b] = hx[a] * hy[b] * w;
                    rotate_row(R, jrot, h, wb, &g, rhs);
                    fp += g * g;
                }
            }

            double sq = 0.0;
            if (!solve(obs_band, wb, lb, rhs, true, &sq)) {
                *status = 1;
                return;
            }
            fp += sq;
        }
        if (polynomial) *rss0 = fp;
        *rss = fp;
        excess = fp - s;
        if (std::fabs(excess) <= acc) return;
        if (excess < 0.0) break;
        if (nc > mm) {
            *status = 4;
            return;
        }
        // Not reached with the data checks made: every pass adds a knot, and
        // more than m coefficients end the search before m passes.
        if (pass == passes) break;

        residuals(true);
        for (;;) {
            // x intervals 0..nxx-1 unless x is at its limit, then the y ones.
            const std::int64_t from = nxk == nxest_now ? nxx : 0;
            const std::int64_t to = nyk == nyest_now ? nxx : nxx + nyy;
            if (from >= to) {
                *status = 3;
                return;
            }
            std::int64_t best = -1;
            double fmax = 0.0;
            for (std::int64_t i = from; i < to; ++i)
                if (fsum[i] > fmax) {
                    fmax = fsum[i];
                    best = i;
                }
            if (best < 0) {
                *status = 5;
                return;
            }
            const double v = psum[best] / fsum[best];
            fsum[best] = 0.0;
            const bool in_x = best < nxx;
            double *t = in_x ? tx : ty;
            std::int64_t &n = in_x ? nxk : nyk;
            const std::int64_t l = in_x ? best : best - nxx;
            const double fac1 = t[4 + l] - v, fac2 = v - t[3 + l];
            if (fac1 > 10.0 * fac2 || fac2 > 10.0 * fac1) continue;
            for (std::int64_t j = n; j > 4 + l; --j) t[j] = t[j - 1];
            t[4 + l] = v;
            ++n;
            break;
        }
        polynomial = false;
    }

    // The smoothing phase (also after the last pass, which no data reach).
    if (polynomial) return;
    {
        if (nxk > 8) e02bew(tx, static_cast<Integer>(nxk), 5, bx);
        if (nyk > 8) e02bew(ty, static_cast<Integer>(nyk), 5, by);
        const Band R{obs_band, wb, lb};
        const std::int64_t wq = 4 * nky + 1;
        const Band Q{ext_band, wq, lq};
        double p1 = 0.0, f1 = *rss0 - s, p3 = -1.0, f3 = excess;
        double diag = 0.0;
        for (std::int64_t i = 0; i < nc; ++i) diag += R.at(i, i);
        double p = static_cast<double>(nc) / diag;
        bool up = false, down = false;
        for (Integer iter = 1; iter <= maxit; ++iter) {
            const double pinv = 1.0 / p;
            for (std::int64_t i = 0; i < nc; ++i) rhs_copy[i] = rhs[i];
            for (std::int64_t b = 0; b < wq - wb; ++b)
                for (std::int64_t j = 0; j < nc; ++j) ext_band[b * lq + j] = 0.0;
            for (std::int64_t b = 0; b < wb; ++b)
                for (std::int64_t j = 0; j < nc; ++j) ext_band[(b + wq - wb) * lq + j] = obs_band[b * lb + j];
            // Rows that make s(x, y) a cubic in y on each line x = const.
            for (std::int64_t l = 1; l <= nyk - 8; ++l)
                for (std::int64_t j = 0; j < nkx; ++j) {
                    for (std::int64_t t = 0; t < wb; ++t) h[t] = 0.0;
                    for (int t = 0; t < 5; ++t) h[t] = by[(l - 1) * 5 + t] * pinv;
                    rotate_shifting(Q, j * nky + l - 1, h, wb, nc, rhs_copy);
                }
            // Rows that make s(x, y) a cubic in x on each line y = const.
            for (std::int64_t l = 1; l <= nxk - 8; ++l)
                for (std::int64_t j = 0; j < nky; ++j) {
                    for (std::int64_t t = 0; t < wq; ++t) h[t] = 0.0;
                    for (int t = 0; t < 5; ++t) h[t * nky] = bx[(l - 1) * 5 + t] * pinv;
                    rotate_shifting(Q, (l - 1) * nky + j, h, wq, nc, rhs_copy);
                }
            double sq = 0.0;  // not used: rss comes from the residuals
            if (!solve(ext_band, wq, lq, rhs_copy, false, &sq)) {
                *status = 1;
                return;
            }
            fp = residuals(false);
            *rss = fp;
            excess = fp - s;
            if (std::fabs(excess) <= acc) return;
            if (iter == maxit) {
                *status = 6;
                return;
            }
            const double p2 = p, f2 = excess;
            if (!down) {
                if (f2 - f3 <= acc) {
                    // p too large.
                    p3 = p2;
                    f3 = f2;
                    p = p / 25.0;
                    if (p <= p1) p = (9.0 * p1 + p2) / 10.0;
                    continue;
                }
                if (f2 < 0.0) down = true;
            }
            if (!up) {
                if (f1 - f2 <= acc) {
                    // p too small.
                    p1 = p2;
                    f1 = f2;
                    p = 25.0 * p;
                    if (p3 >= 0.0 && p >= p3) p = (9.0 * p3 + p2) / 10.0;
                    continue;
                }
                if (f2 > 0.0) up = true;
            }
            if (f2 >= f1 || f2 <= f3) {
                *status = 6;
                return;
            }
            p = e02bex(&p1, &f1, p2, f2, &p3, &f3);
        }
    }
    };
    fit();

    if (exchange == 1) {
        // Back to the caller's orientation: coefficient i*nky + j of the
        // exchanged spline is j*nkx + i of the caller's.
        if (nc > 0) {
            for (std::int64_t i = 0; i < nkx; ++i)
                for (std::int64_t j = 0; j < nky; ++j) rhs[j * nkx + i] = c[i * nky + j];
            for (std::int64_t i = 0; i < nc; ++i) c[i] = rhs[i];
        }
        for (std::int64_t r = 0; r < mm; ++r) std::swap(x[r], y[r]);
        for (std::int64_t i = 0; i < std::max(nxk, nyk); ++i) std::swap(tx[i], ty[i]);
        std::swap(nxk, nyk);
    }
    *nx = static_cast<Integer>(nxk);
    *ny = static_cast<Integer>(nyk);
}
