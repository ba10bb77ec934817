// Multi-dimensional adaptive Monte Carlo quadrature (d01gbc, with its core
// d01gbz): stratified sampling with antithetic pairs on a product grid whose
// strata widths follow the observed variances and whose strata counts follow
// the axes' importances; passes are combined with weights inverse to their
// variances. The grid and the accumulated weight live in a workspace the
// caller keeps between calls.
//
// Workspace of L doubles for n axes: seven arrays of n (strata counts,
// current stratum, lower edge, block start, side, current width or
// importance, the point), then the stratum area: widths, estimate and
// variance accumulators (S each), with minstrata and the weight W in the
// last two places. Positions n to n + 3 hold a stamp (marker, n, method, L)
// whenever the workspace is in the caller's hands; no continuation needs
// their contents, and the stamp lets a continuation refuse a workspace it
// did not produce or that was sized for other arguments.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/d01.h"
#include "zorvane/g05.h"
#include "zorvane/x02.h"

namespace {

using i64 = std::int64_t;

// Loops read the strata counts as doubles the routine wrote itself.
inline i64 as_count(double v) { return static_cast<i64>(v); }

// The fewest calls of one call after which a met accuracy is accepted.
// The first pass of the smallest grid makes a dozen calls, and a dozen
// values that all miss a small region where f differs (all equal, say)
// give a variance of 0 and so a relative error of 0: Genz's discontinuous
// integrand in two dimensions came back as 0 with relerr 0 after 12 calls.
// A smaller minimum is raised to this one for the stop test and, when
// maxcls exceeds it, for the first grid (which grows until its pass makes
// more than half the minimum of cell calls). Over Genz's six families in 2
// to 6 dimensions at eps 1e-2 and 1e-3, 1800 runs with this minimum left 2
// wrong with success (a discontinuity still missed), where a minimum of 0
// had left 48 of 600; on the case above a minimum of 1000 still left 22 of
// 200 seeds up to 15 times eps off, 4000 none beyond 3 times eps.
constexpr i64 kLeastCalls = 4000;

// y clamped to [0.5, 2]; a NaN (from non-finite integrand values) gives 0.5.
inline double clamp_factor(double y) {
    if (!(y >= 0.5)) return 0.5;
    return y > 2.0 ? 2.0 : y;
}

}  // namespace

extern "C" ZOR_API void d01gbz(Integer ndim, const double a[], const double b[], Integer *mincls,
                               Integer maxcls, double (*f)(Integer ndim, const double x[]),
                               double eps, double *relerr, double nstrata[], double cur_stratum[],
                               double cur_lower[], double block_start[], double side[],
                               double cur_width[], double x[], Integer area_len, double area[],
                               double *result, Integer *core_status) {
    const int n = ndim;
    *core_status = 0;
    const double epsilon = x02ajc();
    const i64 npts = area_len == 3 * static_cast<i64>(ndim) ? maxcls / 2 : 2;
    const double dnpts = static_cast<double>(npts);
    i64 big_n = 2 * npts;  // calls of the cells of one pass
    double w = 0.0;
    double vol = 1.0;
    double minstrata = 1.0;
    i64 target = 0;
    i64 count = 0;
    i64 strata = 0;  // S
    // The minimum of the stop test, and that from which a first grid is
    // built: at least kLeastCalls. A budget that cannot pass kLeastCalls
    // never stops on accuracy, and keeps the grid of the caller's minimum.
    const i64 minimum = std::max<i64>(*mincls, kLeastCalls);
    const i64 grid_minimum = maxcls > kLeastCalls ? minimum : *mincls;

    bool kept = false;
    if (*mincls < 0) {
        w = area[area_len - 1];
        for (int i = 0; i < n; ++i) {
            side[i] = b[i] - a[i];
            vol = vol * side[i];
            big_n = big_n * as_count(nstrata[i]);
            strata += as_count(nstrata[i]);
        }
        minstrata = area[area_len - 2];
        target = big_n / (2 * npts);
        if (static_cast<i64>(maxcls) >= big_n) {
            kept = true;
        } else {
            vol = 1.0;
            big_n = 2 * npts;
            w = 0.0;
        }
    }
    if (!kept) {
        for (int i = 0; i < n; ++i) {
            nstrata[i] = 1.0;
            side[i] = b[i] - a[i];
            vol = vol * side[i];
        }
        strata = n;
        const i64 room = area_len / 3;
        const i64 half_min = grid_minimum / 2;  // truncates toward zero
        for (int i = 0;; i = (i + 1) % n) {
            if (room < strata + 1) break;
            const i64 m = as_count(nstrata[i]);
            big_n = (m + 1) * big_n / m;
            ++strata;
            nstrata[i] = static_cast<double>(m + 1);
            if (half_min < big_n) break;
        }
        for (int i = 0, pos = 0; i < n; ++i) {
            const i64 m = as_count(nstrata[i]);
            for (i64 k = 0; k < m; ++k) area[pos++] = 1.0 / static_cast<double>(m);
        }
        minstrata = std::min(nstrata[n - 1], 2.0);
        target = big_n / (2 * npts);
        *result = 0.0;
        *relerr = 0.0;
    }

    for (;;) {
        if (vol == 0.0) break;
        count += big_n;
        double *const est = area + strata;
        double *const var = area + 2 * strata;

        i64 start = 0;
        for (int i = 0; i < n; ++i) {
            block_start[i] = static_cast<double>(start);
            cur_stratum[i] = 1.0;
            cur_lower[i] = 0.0;
            cur_width[i] = area[start];
            x[i] = (b[i] + a[i]) / 2.0;
            start += as_count(nstrata[i]);
        }

        // Line samples of the axes with a single stratum, and the reset.
        for (int i = 0; i < n; ++i) {
            double v = 0.0;
            const i64 m = as_count(nstrata[i]);
            if (m <= 1 && npts <= 2) {
                count += 2 * npts;
                double s = 0.0, q = 0.0;
                for (i64 p = 0; p < npts; ++p) {
                    const double u = g05cac();
                    x[i] = u * side[i] + a[i];
                    const double f1 = f(ndim, x);
                    x[i] = (side[i] * 0.5 + a[i]) * 2.0 - x[i];
                    const double f2 = f(ndim, x);
                    const double g = (f2 + f1) * 0.5;
                    s = s + g;
                    q = q + g * g;
                }
                const double t = vol / dnpts;
                v = t * t * (dnpts * q - s * s);
                x[i] = (b[i] + a[i]) / 2.0;
            }
            const i64 bs = as_count(block_start[i]);
            for (i64 k = 0; k < m; ++k) {
                est[bs + k] = 0.0;
                var[bs + k] = v;
            }
        }

        // Cells, axis 1 the fastest digit.
        for (;;) {
            double cellvol = vol;
            for (int i = 0; i < n; ++i) cellvol = cellvol * cur_width[i];
            double s = 0.0, q = 0.0;
            for (i64 p = 0; p < npts; ++p) {
                for (int i = 0; i < n; ++i) {
                    const double u = g05cac();
                    x[i] = (u * cur_width[i] + cur_lower[i]) * side[i] + a[i];
                }
                const double f1 = f(ndim, x);
                for (int i = 0; i < n; ++i)
                    x[i] = ((cur_width[i] * 0.5 + cur_lower[i]) * side[i] + a[i]) * 2.0 - x[i];
                const double f2 = f(ndim, x);
                const double g = (f2 + f1) * 0.5;
                s = s + g;
                q = q + g * g;
            }
            const double e = s * cellvol / dnpts;
            const double t = cellvol / dnpts;
            const double v = t * t * (dnpts * q - s * s);
            for (int i = 0; i < n; ++i) {
                const i64 k = as_count(block_start[i]) + as_count(cur_stratum[i]) - 1;
                est[k] = est[k] + e;
                var[k] = var[k] + v;
            }
            int i = 0;
            for (; i < n; ++i) {
                const i64 bs = as_count(block_start[i]);
                if (as_count(cur_stratum[i]) == as_count(nstrata[i])) {
                    cur_stratum[i] = 1.0;
                    cur_lower[i] = 0.0;
                    cur_width[i] = area[bs];
                    continue;
                }
                cur_lower[i] = cur_lower[i] + cur_width[i];
                cur_stratum[i] = cur_stratum[i] + 1.0;
                cur_width[i] = area[bs + as_count(cur_stratum[i]) - 1];
                break;
            }
            if (i == n) break;
        }

        // Combination with the earlier passes.
        const i64 m1 = as_count(nstrata[0]);
        double big_e = 0.0, big_v = 0.0;
        for (i64 k = 0; k < m1; ++k) {
            big_e = big_e + est[k];
            big_v = big_v + var[k];
        }
        big_v = big_v / (dnpts - 1.0);
        const double t = big_v * w;
        *result = (t * *result + big_e) / (t + 1.0);
        big_v = std::max(big_v, 0.0);
        double rel = std::sqrt(big_v / (t + 1.0)) * 2.0 / std::max(std::fabs(*result), epsilon);
        if (rel > 1.0) rel = 1.0;
        *relerr = rel;
        big_v = std::max(big_v, epsilon);
        w = (t + 1.0) / big_v;

        if (*relerr < eps && count > minimum) break;

        // Adapted widths and the importance of each axis.
        double growth = 1.0;
        for (int i = 0; i < n; ++i) {
            const i64 m = as_count(nstrata[i]);
            const double dm = static_cast<double>(m);
            const i64 bs = as_count(block_start[i]);
            double sa = 0.0, sb = 0.0, sd = 0.0;
            for (i64 k = 0; k < m; ++k) {
                const double ek = est[bs + k], wk = area[bs + k];
                const double vk = std::max(var[bs + k], epsilon / dm);
                const double rk = std::clamp(std::sqrt(big_v * (dnpts - 1.0) / (dm * vk)), 0.5, 2.0);
                const double wn = rk * wk;
                sa = sa + ek * ek / wk;
                sb = sb + vk / wk;
                sd = sd + wn;
                est[bs + k] = wn;
            }
            const double ci = std::sqrt(std::max(sb + sa - big_e * big_e, epsilon)) / dm;
            cur_width[i] = ci;
            growth = growth * std::pow(ci, 1.0 / n);
            for (i64 k = 0; k < m; ++k) est[bs + k] = est[bs + k] / sd;
        }

        // What the calls left can pay for.
        const i64 left = static_cast<i64>(maxcls) - count;
        const double g = std::min(static_cast<double>(left) / static_cast<double>(big_n), 2.0);
        target = static_cast<i64>(static_cast<double>(target) * g);
        if (2 * npts * target > left)
            target = static_cast<i64>(static_cast<double>(big_n / (2 * npts)) * g);
        if (2 * npts * target < big_n) {
            *core_status = 2;
            break;
        }

        // New strata counts (kept in cur_stratum while the grid is redrawn).
        double scale = g / growth;
        i64 new_strata, cells;
        for (;;) {
            new_strata = 0;
            cells = 1;
            for (int i = 0; i < n; ++i) {
                const double y = clamp_factor(cur_width[i] * scale);
                const i64 m = std::max(as_count(y * nstrata[i]), as_count(minstrata));
                cur_stratum[i] = static_cast<double>(m);
                new_strata += m;
                if (__builtin_mul_overflow(cells, m, &cells)) cells = std::numeric_limits<i64>::max();
            }
            if (target < cells) {
                scale = scale * std::pow(static_cast<double>(target) / static_cast<double>(cells), 1.0 / n);
            } else if (3 * new_strata > area_len) {
                scale = scale * std::pow(static_cast<double>(area_len) / static_cast<double>(3 * new_strata),
                                         1.0 / n);
            } else {
                break;
            }
        }

        // New widths: old stratum j spans positions j to j + 1 with its
        // adapted width; new stratum k takes the part between
        // 1 + m(k - 1)/m' and 1 + mk/m'.
        i64 out = 0;
        for (int i = 0; i < n; ++i) {
            const i64 m = as_count(nstrata[i]);
            const i64 mn = as_count(cur_stratum[i]);
            const double *old = est + as_count(block_start[i]);
            i64 j = 1;
            double lo = 1.0;
            for (i64 k = 1; k <= mn; ++k) {
                const double hi = static_cast<double>(m * k) / static_cast<double>(mn) + 1.0;
                double width = 0.0;
                while (static_cast<double>(j + 1) <= hi && j <= m) {
                    width = width + (static_cast<double>(j + 1) - lo) * old[j - 1];
                    lo = static_cast<double>(j + 1);
                    ++j;
                }
                if (hi > lo && j <= m) {
                    width = width + (hi - lo) * old[j - 1];
                    lo = hi;
                }
                area[out++] = width;
            }
        }
        for (int i = 0; i < n; ++i) nstrata[i] = cur_stratum[i];
        strata = new_strata;
        big_n = 2 * npts * cells;
    }

    area[area_len - 1] = w;
    area[area_len - 2] = minstrata;
    *mincls = static_cast<Integer>(count);
}

namespace {

// Marker of a workspace this routine handed out (an arbitrary value no
// computation stores there: positions n to n + 3 hold stratum numbers,
// edges, block starts or sides at other times).
constexpr double kStamp = -0x1.d01b9c0ffee11p+1001;

bool stamped(const double *ws, Integer ndim, Integer method, std::size_t *len) {
    const std::size_t n = static_cast<std::size_t>(ndim);
    if (ws[n] != kStamp || ws[n + 1] != static_cast<double>(ndim) ||
        ws[n + 2] != static_cast<double>(method))
        return false;
    const double l = ws[n + 3];
    const double least = 10.0 * static_cast<double>(ndim);
    if (!(l >= least) || l > 9.0e15 || l != std::floor(l)) return false;
    const std::size_t ls = static_cast<std::size_t>(l);
    if (ls % n != 0 || (method == 0 && ls != 10 * n) || (method == 1 && (ls / n - 7) % 3 != 0))
        return false;
    if ((ls - 7 * n) / 3 > static_cast<std::size_t>(std::numeric_limits<Integer>::max() / 3))
        return false;
    *len = ls;
    return true;
}

// What a continuation reads before it draws a point: the strata counts
// (whole numbers from 1, their sum within a third of the stratum area and
// their product, the cells of one pass, within 64 bits), the widths of
// those strata (finite, not negative), minstrata (1 or 2) and the weight W
// (finite, not negative). A count of NaN or 1e300 would otherwise become an
// index past the block. Written so that NaN fails every test.
bool continuation_valid(const double *ws, std::size_t n, std::size_t len) {
    const std::size_t area_len = len - 7 * n;
    const double *area = ws + 7 * n;
    std::size_t strata = 0;
    std::int64_t cells = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double c = ws[i];
        if (!(c >= 1.0 && c <= static_cast<double>(area_len)) || c != std::floor(c)) return false;
        const std::size_t m = static_cast<std::size_t>(c);
        strata += m;
        if (3 * strata > area_len) return false;
        if (__builtin_mul_overflow(cells, static_cast<std::int64_t>(m), &cells)) return false;
    }
    for (std::size_t k = 0; k < strata; ++k)
        if (!(area[k] >= 0.0 && area[k] <= std::numeric_limits<double>::max())) return false;
    const double minstrata = area[area_len - 2], w = area[area_len - 1];
    if (!(minstrata == 1.0 || minstrata == 2.0)) return false;
    return w >= 0.0 && w <= std::numeric_limits<double>::max();
}

}  // namespace

extern "C" ZOR_API void d01gbc(Integer ndim, double (*f)(Integer ndim, const double x[]),
                               Integer method, Integer cont, const double a[], const double b[],
                               Integer *mincls, Integer maxcls, double eps, double *result,
                               double *relerr, double **comm_arr, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01gbc";
    *relerr = 1.0;
    double *ws = *comm_arr;
    if (ndim < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ndim", "1", "ndim", ndim);
        return;
    }
    if (eps < 0.0) {
        zor::report(fail, name, ZE_REAL_ARG_LT, "eps", "0.0", "eps", eps);
        return;
    }
    if (*mincls >= maxcls) {
        zor::report(fail, name, ZE_2_INT_ARG_GE, "mincls", *mincls, "maxcls", maxcls, "mincls",
                    "maxcls");
        return;
    }
    if (static_cast<i64>(maxcls) < 4 * (static_cast<i64>(ndim) + 1)) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "maxcls", maxcls, "ndim", ndim, "maxcls",
                    "4*(ndim+1)");
        return;
    }
    const std::size_t n = static_cast<std::size_t>(ndim);
    std::size_t len = 10 * n;
    if (method == 1) {
        const double k = std::ceil(std::pow(static_cast<double>(maxcls / 4), 1.0 / ndim));
        len = std::max(len, (3 * static_cast<std::size_t>(k) + 7) * n);
    } else if (method != 0) {
        zor::report(fail, name, ZE_BAD_PARAM, "method");
        return;
    }
    if (cont < 0 || cont > 2) {
        zor::report(fail, name, ZE_BAD_PARAM, "cont");
        return;
    }

    Integer minimum = *mincls;
    if (cont == 0) {
        ws = nullptr;
        if (minimum < 0) minimum = 0;  // a first call keeps no state to continue
    } else {
        if (ws == nullptr) {
            zor::report(fail, name, ZE_NULL_ARRAY, "comm_arr");
            return;
        }
        if (!stamped(ws, ndim, method, &len) || !continuation_valid(ws, n, len)) {
            zor::report(fail, name, ZE_STRUCT_CORRUPT, "comm_arr", name);
            return;
        }
        minimum = -1;
        if (cont == 1) ws[len - 1] = 0.0;
    }
    if (ws == nullptr) {
        zor::Buffer<double> fresh(len);
        if (!fresh.ok()) {
            zor::report(fail, name, ZE_ALLOC_FAIL);
            return;
        }
        ws = fresh.release();
    }

    Integer status = 0;
    *mincls = minimum;
    d01gbz(ndim, a, b, mincls, maxcls, f, eps, relerr, ws, ws + n, ws + 2 * n, ws + 3 * n,
           ws + 4 * n, ws + 5 * n, ws + 6 * n, static_cast<Integer>(len - 7 * n), ws + 7 * n,
           result, &status);
    ws[n] = kStamp;
    ws[n + 1] = static_cast<double>(ndim);
    ws[n + 2] = static_cast<double>(method);
    ws[n + 3] = static_cast<double>(len);
    *comm_arr = ws;
    if (status == 2)
        zor::report(fail, name, ZE_QUAD_MAX_INTEGRAND_EVAL, "maxlcs");
    else
        zor::report(fail, name, ZE_NOERROR);
}
