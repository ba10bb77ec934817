// Bicubic spline interpolation on a rectangular grid (e01dac).
//
// The interior knots are the data abscissae x[2..mx-3] and y[2..my-3]. The
// coefficients come from two sweeps of one-dimensional interpolation, first
// along x for every grid column, then along y for every intermediate row.
// Each sweep builds a packed upper-triangular band factor row by row as the
// data rows arrive in ascending order (elimination without pivoting) and
// solves for all its right-hand sides at once.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fitting/abscissa_scale.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e01.h"
#include "zorvane/e02.h"
#include "zorvane/f06.h"

namespace {

// Offset of row i (1-based) of a packed band factor of n unknowns and
// bandwidth k: rows up to n-k+1 hold k elements, later ones one fewer each.
inline std::ptrdiff_t band_row(std::ptrdiff_t n, std::ptrdiff_t k, std::ptrdiff_t i) {
    const std::ptrdiff_t e = std::max<std::ptrdiff_t>(0, i - (n - k + 2));
    return (i - 1) * k - e * (e + 1) / 2;
}

}  // namespace

extern "C" ZOR_API void e01day(Integer k, Integer ni, Integer m, const double x[], const double w[],
                               Integer wstride, Integer first, Integer nd, double knots[]) {
    if (ni <= 0) return;
    double h, off;
    if (k % 2 == 0) {
        h = static_cast<double>(nd - 1) / static_cast<double>(ni + k - 1);
        off = 1.0 - h;
    } else {
        h = static_cast<double>(nd) / static_cast<double>(ni + k);
        off = 0.5;
    }
    const std::ptrdiff_t ws = wstride;
    // Cursor over the distinct abscissae with non-zero weight: rank is the
    // 1-based number of the distinct value at point pos.
    Integer pos = first - 1, rank = 0;
    double cur = 0.0;
    auto advance_to = [&](Integer target) {
        while (rank < target && pos < m) {
            if (w[pos * ws] != 0.0 && (rank == 0 || x[pos] > cur)) {
                cur = x[pos];
                ++rank;
            }
            ++pos;
        }
        return cur;
    };
    for (Integer i = 1; i <= ni; ++i) {
        const double p = (k / 2 + i) * h + off;
        const Integer ip = static_cast<Integer>(p);
        const double frac = p - ip;
        const double u0 = advance_to(ip);
        double v = u0;
        if (frac != 0.0 && ip < nd) {
            // Look one distinct value ahead without moving the cursor.
            Integer q = pos;
            while (q < m && !(w[q * ws] != 0.0 && x[q] > u0)) ++q;
            v = (1.0 - frac) * u0 + frac * x[q];
        }
        knots[i - 1] = v;
    }
}

extern "C" ZOR_API void e01daq(Integer m, Integer nrhs, Integer nband, double band[], double r[],
                               Integer rcs, Integer rrs) {
    f06fbc(nband, 0.0, band, 1);
    for (Integer s = 0; s < nrhs; ++s) f06fbc(m, 0.0, r + std::ptrdiff_t{s} * rrs, rcs);
}

extern "C" ZOR_API void e01dam(Integer k, Integer ni, double xmin, double xmax, const double knots[],
                               Integer l, double window[]) {
    for (Integer i = 0; i < 2 * k; ++i) {
        const Integer p = l + i;
        window[i] = p < k ? xmin : (p < k + ni ? knots[p - k] : xmax);
    }
}

extern "C" ZOR_API void e01dan(Integer n, const double t[], double x, Integer *l) {
    if (n == 0 || x < t[0]) {
        *l = 0;
        return;
    }
    if (x >= t[n - 1]) {
        *l = n;
        return;
    }
    Integer g = std::clamp<Integer>(*l, 1, n - 1);
    if (!(t[g - 1] <= x && x < t[g])) e01dap(n, t, x, &g);
    *l = g;
}

extern "C" ZOR_API void e01dar(Integer n, Integer k, Integer j1, double row[], Integer nrhs,
                               const double rhs[], Integer rhsstride, Integer *lastcol, double band[],
                               double r[], Integer rcs, Integer rrs, double d[]) {
    const std::ptrdiff_t N = n, K = k, cs = rcs, rs = rrs;
    const Integer last = std::max(*lastcol, std::min(j1 + k - 1, n));
    *lastcol = last;
    f06efc(nrhs, rhs, rhsstride, d, 1);
    for (Integer j = j1; j <= last; ++j) {
        const double rj = row[j - 1];
        if (rj == 0.0) continue;
        double *u = band + band_row(N, K, j);
        if (u[0] == 0.0) {
            for (Integer q = j; q <= last; ++q) u[q - j] = row[q - 1];
            f06efc(nrhs, d, 1, r + (j - 1) * cs, rrs);
            return;
        }
        const double factor = rj / u[0];
        const Integer len = std::min(last - j + 1, k);
        for (Integer q = 0; q < len; ++q) row[j - 1 + q] -= factor * u[q];
        for (Integer s = 0; s < nrhs; ++s) d[s] -= factor * r[(j - 1) * cs + s * rs];
    }
}

extern "C" ZOR_API void e01das(Integer n, Integer k, const double band[], Integer *flag) {
    *flag = 0;
    for (Integer i = 1; i <= n; ++i)
        if (band[band_row(n, k, i)] == 0.0) {
            *flag = 1;
            return;
        }
}

extern "C" ZOR_API void e01dal(Integer n, Integer k, const double band[], Integer nrhs, Integer first,
                               double r[], Integer rcs, Integer rrs) {
    const std::ptrdiff_t cs = rcs, rs = rrs;
    for (Integer s = 0; s < nrhs; ++s) {
        double *v = r + s * rs;
        for (Integer i = n - first; i >= 1; --i) {
            const double *u = band + band_row(n, k, i);
            const Integer hi = std::min(i + k - 1, n);
            double sum = v[(i - 1) * cs];
            for (Integer j = i + 1; j <= hi; ++j) sum -= u[j - i] * v[(j - 1) * cs];
            v[(i - 1) * cs] = sum / u[0];
        }
    }
}

extern "C" ZOR_API void e01daw(Integer k, double xmin, double xmax, Integer m, const double x[],
                               Integer nrhs, const double f[], Integer fps, Integer frs, Integer ni,
                               const double knots[], double r[], Integer rcs, Integer rrs, double band[],
                               double window[], double row[], double d[], Integer *flag) {
    const Integer n = ni + k;
    const Integer nband = ((ni + m + 1) * k) / 2;
    e01daq(n, nrhs, nband, band, r, rcs, rrs);
    Integer lastcol = 0, l = 0;
    e01dam(k, ni, xmin, xmax, knots, l, window);
    for (Integer i = 0; i < m; ++i) {
        const Integer prev = l;
        e01dan(ni, knots, x[i], &l);
        if (l != prev) e01dam(k, ni, xmin, xmax, knots, l, window);
        e01dav(k, window, x[i], row + l);
        e01dar(n, k, l + 1, row, nrhs, f + std::ptrdiff_t{i} * fps, frs, &lastcol, band, r, rcs, rrs,
               d);
    }
    e01das(n, k, band, flag);
    if (*flag == 0) e01dal(n, k, band, nrhs, 0, r, rcs, rrs);
}

extern "C" ZOR_API void e01daz(Integer mx, Integer my, const double x[], const double y[],
                               const double f[], const double xknots[], const double yknots[],
                               double c[], double work[], Integer *flag) {
    const std::ptrdiff_t MX = mx, MY = my;
    double *t = work;
    double *bandx = t + MX * MY;
    double *bandy = bandx + (4 * MX - 6);
    double *winx = bandy + (4 * MY - 6);
    double *winy = winx + 8;
    double *rowx = winy + 8;
    double *rowy = rowx + MX;
    double *d = rowy + MY;
    e01daw(4, x[0], x[mx - 1], mx, x, my, f, my, 1, mx - 4, xknots, t, 1, mx, bandx, winx, rowx, d,
           flag);
    if (*flag != 0) return;
    e01daw(4, y[0], y[my - 1], my, y, mx, t, mx, 1, my - 4, yknots, c, 1, my, bandy, winy, rowy, d,
           flag);
}

extern "C" ZOR_API void e01dac(Integer mx, Integer my, const double x[], const double y[],
                               const double f[], Zor_2dSpline *spline, ZorError *fail) {
    static const char name[] = "e01dac";
    if (mx < 4) {
        zor::report(fail, name, ZE_INT_ARG_LT, "mx", "4", "mx", mx);
        return;
    }
    if (my < 4) {
        zor::report(fail, name, ZE_INT_ARG_LT, "my", "4", "my", my);
        return;
    }
    for (Integer i = 0; i + 1 < mx; ++i)
        if (!(x[i] < x[i + 1])) {
            zor::report(fail, name, ZE_NOT_STRICTLY_INCREASING, "x", "x", i, x[i], "x", i + 1, x[i + 1]);
            return;
        }
    for (Integer j = 0; j + 1 < my; ++j)
        if (!(y[j] < y[j + 1])) {
            zor::report(fail, name, ZE_NOT_STRICTLY_INCREASING, "y", "y", j, y[j], "y", j + 1, y[j + 1]);
            return;
        }
    // An infinite end abscissa or ordinate has no place on a scale: the
    // pair at that end is named, x before y.
    if (std::isinf(x[0]) || std::isinf(x[mx - 1])) {
        const Integer i = std::isinf(x[0]) ? 0 : mx - 2;
        zor::report(fail, name, ZE_NOT_STRICTLY_INCREASING, "x", "x", i, x[i], "x", i + 1, x[i + 1]);
        return;
    }
    if (std::isinf(y[0]) || std::isinf(y[my - 1])) {
        const Integer j = std::isinf(y[0]) ? 0 : my - 2;
        zor::report(fail, name, ZE_NOT_STRICTLY_INCREASING, "y", "y", j, y[j], "y", j + 1, y[j + 1]);
        return;
    }

    const std::size_t MX = static_cast<std::size_t>(mx), MY = static_cast<std::size_t>(my);
    std::size_t ncoef = 0, nwork = 0;
    const bool sizes_ok = zor::size_product(MX, MY, &ncoef) && zor::size_product(MX + 6, MY + 6, &nwork);
    // Each array the call has attempted is null in the record after a failure.
    zor::Buffer<double> c(sizes_ok ? ncoef : SIZE_MAX);
    if (!sizes_ok || c.data() == nullptr) {
        spline->c = nullptr;
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> lamda(MX + 4);
    if (lamda.data() == nullptr) {
        spline->c = spline->lamda = nullptr;
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> mu(MY + 4);
    if (mu.data() == nullptr) {
        spline->c = spline->lamda = spline->mu = nullptr;
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Scratch<double> work(nwork);
    if (!work.ok()) {
        spline->c = spline->lamda = spline->mu = nullptr;
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }

    // Grids at the ends of the range are interpolated at unit scale, each
    // direction scaled by its own power of two (see abscissa_scale.h); the
    // record keeps the caller's knots.
    const double *xf = x, *yf = y;
    const int ex = zor::fitting::unit_scale_exponent(x, mx);
    const int ey = zor::fitting::unit_scale_exponent(y, my);
    zor::Scratch<double> scaled;
    if (ex != 0 || ey != 0) {
        scaled.take(MX + MY);
        if (!scaled.ok()) {
            spline->c = spline->lamda = spline->mu = nullptr;
            zor::report(fail, name, ZE_ALLOC_FAIL);
            return;
        }
        // Abscissae rounded together at this scale give a zero pivot.
        if (zor::fitting::scale_into(x, mx, ex, scaled.data()) != 0 ||
            zor::fitting::scale_into(y, my, ey, scaled.data() + MX) != 0) {
            spline->c = spline->lamda = spline->mu = nullptr;
            zor::report(fail, name, ZE_DATA_ILL_CONDITIONED);
            return;
        }
        xf = scaled.data();
        yf = scaled.data() + MX;
    }

    // Every point has weight one: the knots come out as x[2..mx-3].
    static const double one = 1.0;
    e01day(4, mx - 4, mx, xf, &one, 0, 1, mx, lamda.data() + 4);
    e01day(4, my - 4, my, yf, &one, 0, 1, my, mu.data() + 4);
    Integer flag = 0;
    e01daz(mx, my, xf, yf, f, lamda.data() + 4, mu.data() + 4, c.data(), work.data(), &flag);
    // Finite data whose coefficients are not finite (spacings too small
    // against the range even at unit scale, values near the overflow
    // threshold) are as ill-conditioned as a zero pivot.
    if (flag == 0) {
        bool finite = true;
        for (std::size_t i = 0; i < ncoef && finite; ++i) finite = std::isfinite(c[i]);
        if (!finite) {
            bool data_finite = true;
            for (std::size_t i = 0; i < ncoef && data_finite; ++i) data_finite = std::isfinite(f[i]);
            if (data_finite) flag = 1;
        }
    }
    if (flag != 0) {
        spline->c = spline->lamda = spline->mu = nullptr;
        zor::report(fail, name, ZE_DATA_ILL_CONDITIONED);
        return;
    }
    if (xf != x) {
        e01day(4, mx - 4, mx, x, &one, 0, 1, mx, lamda.data() + 4);
        e01day(4, my - 4, my, y, &one, 0, 1, my, mu.data() + 4);
    }
    for (int i = 0; i < 4; ++i) {
        lamda[i] = x[0];
        lamda[MX + i] = x[mx - 1];
        mu[i] = y[0];
        mu[MY + i] = y[my - 1];
    }
    spline->nx = mx + 4;
    spline->ny = my + 4;
    spline->lamda = lamda.release();
    spline->mu = mu.release();
    spline->c = c.release();
    zor::report_success(fail, name);
}
