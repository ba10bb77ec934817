// Weighted least-squares cubic spline with interior knots the caller chooses.
//
// e02bac checks its arguments in a fixed order that is part of its contract:
// the coefficient array is allocated before the data are looked at, the end
// knots are written into the caller's knot array before the knot tests, the
// knot order is tested before the weights, and every failure after the
// allocation leaves c null. The fit then takes the data one point at a time:
// each point's row of four B-spline values (times its weight) is rotated
// into an upper triangular band of four diagonals, the right-hand side
// riding along in c itself, and a back substitution gives the coefficients.
// The residual of each rotated row is what the fit cannot explain; their
// squares add up to the residual sum of squares.
//
// Every order and range test is written so that a NaN fails it.
#include <cmath>
#include <cstddef>

#include "fitting/abscissa_scale.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e02.h"

namespace {

constexpr char kName[] = "e02bac";

// The band of the triangular factor: n-4 rows of four doubles, row j holding
// the diagonal element and the three to its right (element k of row j
// multiplies coefficient j+k).
constexpr std::size_t kBandWidth = 4;

// The Schoenberg-Whitney conditions for the distinct abscissae d[0..mdist-1]
// and the knots lamda[0..n-1]: each B-spline takes a distinct abscissa of
// its own strictly inside its support, in increasing order.
bool schoenberg_whitney_hold(const double *lamda, std::ptrdiff_t n, const double *d,
                             std::ptrdiff_t mdist) {
    const std::ptrdiff_t q = n - 8;  // interior knots
    const std::ptrdiff_t ends = q < 4 ? q : 4;
    for (std::ptrdiff_t i = 1; i <= ends; ++i) {
        // N_(i-1) takes d[i-1], N_(n-4-i) takes d[mdist-i].
        if (!(lamda[i + 3] > d[i - 1]) || !(lamda[n - 4 - i] < d[mdist - i])) return false;
    }
    if (q > 4) {
        std::ptrdiff_t p = 3;
        for (std::ptrdiff_t i = 4; i <= n - 9; ++i) {
            ++p;
            // d[mdist-1] = x[m-1] lies beyond every interior knot, so this
            // stops inside d; the bound only keeps it there in any case.
            while (p < mdist - 1 && d[p] <= lamda[i]) ++p;
            if (!(p <= mdist - 5) || !(d[p] < lamda[i + 4])) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" ZOR_API void e02bac(Integer m, const double x[], const double y[], const double weights[],
                               double *rss, Zor_Spline *spline, ZorError *fail) {
    const Integer nk = spline->n;
    if (nk < 8) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "spline.n", "8", "spline.n", nk);
        return;
    }
    // The end knots below read x[0] and x[m-1]: without a point there is
    // nothing to read.
    if (m < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "m", "1", "m", m);
        return;
    }
    const std::ptrdiff_t n = nk;
    const std::ptrdiff_t mm = m;
    const std::size_t ncoef = static_cast<std::size_t>(n - 4);

    zor::Buffer<double> coef(ncoef);
    if (!coef.ok()) {
        spline->c = nullptr;
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    // From here on every failure leaves c null; the coefficient array is
    // handed over only on success.
    auto failed = [spline]() { spline->c = nullptr; };

    double *lamda = spline->lamda;
    for (std::ptrdiff_t i = 0; i < 4; ++i) {
        lamda[i] = x[0];
        lamda[n - 4 + i] = x[mm - 1];
    }
    if (!(lamda[4] > x[0]) || !(lamda[n - 5] < x[mm - 1])) {
        failed();
        zor::report(fail, kName, ZE_KNOTS_OUTSIDE_DATA_INTVL, "spline.lamda[4]", "x[0]",
                    "spline.lamda[spline.n-5]", "x[m-1]", "spline.lamda[4]", lamda[4], "x[0]", x[0],
                    "spline.lamda", n - 5, lamda[n - 5], "x", mm - 1, x[mm - 1]);
        return;
    }
    for (std::ptrdiff_t i = 3; i <= n - 5; ++i) {
        if (!(lamda[i + 1] >= lamda[i])) {
            failed();
            zor::report(fail, kName, ZE_NOT_INCREASING, "spline.lamda", "spline.lamda", i, lamda[i],
                        "spline.lamda", i + 1, lamda[i + 1]);
            return;
        }
    }
    for (std::ptrdiff_t r = 0; r < mm; ++r) {
        if (!(weights[r] > 0.0)) {
            failed();
            zor::report(fail, kName, ZE_WEIGHTS_NOT_POSITIVE, r, weights[r]);
            return;
        }
    }

    // The distinct abscissae, and the band (n-4 rows of four).
    zor::Scratch<double> d(static_cast<std::size_t>(mm));
    if (!d.ok()) {
        failed();
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    std::size_t band_size = 0;
    const bool band_fits = zor::size_product(ncoef, kBandWidth, &band_size);
    zor::Scratch<double> band;
    if (band_fits) band.take(band_size);
    if (!band_fits || !band.ok()) {
        failed();
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }

    std::ptrdiff_t mdist = 1;
    d[0] = x[0];
    for (std::ptrdiff_t r = 1; r < mm; ++r) {
        if (!(x[r] >= d[mdist - 1])) {
            failed();
            zor::report(fail, kName, ZE_NOT_INCREASING, "x", "x", r - 1, x[r - 1], "x", r, x[r]);
            return;
        }
        if (x[r] != d[mdist - 1]) d[mdist++] = x[r];
    }
    if (mdist < n - 4) {
        failed();
        zor::report(fail, kName, ZE_KNOTS_DISTINCT_ABSCI_CONS, "spline.n", n, mdist);
        return;
    }
    if (!schoenberg_whitney_hold(lamda, n, d.data(), mdist)) {
        failed();
        zor::report(fail, kName, ZE_SW_COND_FAIL);
        return;
    }

    // Abscissae and knots at the ends of the range are fitted at unit
    // scale (see abscissa_scale.h); the record keeps the caller's knots.
    const double *xf = x;
    const double *kf = lamda;
    const int scale = zor::fitting::unit_scale_exponent(lamda, n);
    zor::Scratch<double> scaled_x, scaled_knots;
    if (scale != 0) {
        scaled_x.take(static_cast<std::size_t>(mm));
        if (scaled_x.ok()) scaled_knots.take(static_cast<std::size_t>(n));
        if (!scaled_x.ok() || !scaled_knots.ok()) {
            failed();
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        // Distinct values rounded together cannot be told apart at this
        // scale: the B-splines cannot be formed.
        if (zor::fitting::scale_into(x, mm, scale, scaled_x.data()) != 0 ||
            zor::fitting::scale_into(lamda, n, scale, scaled_knots.data()) != 0) {
            failed();
            zor::report(fail, kName, ZE_SW_COND_FAIL);
            return;
        }
        xf = scaled_x.data();
        kf = scaled_knots.data();
    }

    double *c = coef.data();
    double *R = band.data();
    for (std::size_t i = 0; i < band_size; ++i) R[i] = 0.0;
    for (std::size_t i = 0; i < ncoef; ++i) c[i] = 0.0;

    double sum = 0.0;
    std::ptrdiff_t L = 0, last_L = -1;
    double k0 = 0, k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0;
    double r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0;
    for (std::ptrdiff_t r = 0; r < mm; ++r) {
        const double xr = xf[r];
        // x does not decrease, so the interval only moves forwards; a point
        // on an interior knot goes to the interval the knot begins, and
        // x[m-1] = kf[n-4] stays in the last interval.
        while (kf[L + 3] <= xr && L <= n - 8) ++L;
        if (L != last_L) {
            k0 = kf[L], k1 = kf[L + 1], k2 = kf[L + 2];
            k3 = kf[L + 3], k4 = kf[L + 4], k5 = kf[L + 5];
            r1 = 1.0 / (k3 - k0), r2 = 1.0 / (k4 - k1), r3 = 1.0 / (k5 - k2);
            r4 = 1.0 / (k3 - k1), r5 = 1.0 / (k4 - k2), r6 = 1.0 / (k3 - k2);
            last_L = L;
        }
        // The weight times the four B-splines N_(L-1)..N_(L+2) at x, by
        // the Cox-de Boor recurrence.
        const double w = weights[r];
        const double d1 = xr - k2, d2 = xr - k1, d3 = k3 - xr, d4 = k4 - xr;
        const double g = w * r6;
        const double e5 = g * d1 * r5;
        const double e4 = g * d3 * r4;
        const double e2 = e5 * r3 * d1;
        const double e3 = (e5 * d4 + e4 * d2) * r2;
        const double e1 = e4 * r1 * d3;
        double row[4] = {e1 * d3, e3 * d4 + (xr - k0) * e1, e3 * d2 + (k5 - xr) * e2, d1 * e2};
        double h = w * y[r];

        for (std::ptrdiff_t i = 0; i < 4; ++i) {
            const double p = row[i];
            if (p == 0.0) continue;
            const std::ptrdiff_t j = L - 1 + i;
            double *Rj = R + j * static_cast<std::ptrdiff_t>(kBandWidth);
            const double e = Rj[0];  // never negative
            const double ap = std::fabs(p);
            double t;
            if (ap >= e) {
                const double q = e / p;
                t = ap * std::sqrt(1.0 + q * q);
            } else {
                const double q = p / e;
                t = e * std::sqrt(1.0 + q * q);
            }
            const double cs = e / t, sn = p / t;
            Rj[0] = t;
            for (std::ptrdiff_t k = 1; k <= 3 - i; ++k) {
                const double a = Rj[k], b = row[i + k];
                Rj[k] = cs * a + sn * b;
                row[i + k] = cs * b - sn * a;
            }
            const double a = c[j];
            c[j] = cs * a + sn * h;
            h = cs * h - sn * a;
        }
        sum += h * h;
    }
    *rss = sum;

    for (std::ptrdiff_t j = n - 5; j >= 0; --j) {
        const double *Rj = R + j * static_cast<std::ptrdiff_t>(kBandWidth);
        if (Rj[0] == 0.0) {
            failed();
            zor::report(fail, kName, ZE_SW_COND_FAIL);
            return;
        }
        const std::ptrdiff_t kmax = n - 5 - j < 3 ? n - 5 - j : 3;
        double s = 0.0;
        for (std::ptrdiff_t k = 1; k <= kmax; ++k) s += Rj[k] * c[j + k];
        c[j] = (c[j] - s) / Rj[0];
    }

    // Finite data whose coefficients are not finite (an infinite abscissa,
    // spacings too small against the range even at unit scale, values near
    // the overflow threshold) have no fit in floating point.
    bool finite = true;
    for (std::ptrdiff_t j = 0; j <= n - 5 && finite; ++j) finite = std::isfinite(c[j]);
    if (!finite) {
        bool data_finite = true;
        for (std::ptrdiff_t r = 0; r < mm && data_finite; ++r)
            data_finite = std::isfinite(y[r]) && std::isfinite(weights[r]);
        if (data_finite) {
            failed();
            zor::report(fail, kName, ZE_SW_COND_FAIL);
            return;
        }
    }

    spline->c = coef.release();
    zor::report_success(fail, kName);
}
