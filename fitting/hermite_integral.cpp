// Definite integral of the piecewise cubic Hermite interpolant (e01bhc).
//
// Whole intervals between data points take the closed form
// h (f[k] + f[k+1])/2 + h^2 (d[k] - d[k+1])/12; a piece of one interval is
// integrated with the antiderivatives of the Hermite basis written in the
// distances t from either end (phi(t) = t^3 (2 - t) for the values,
// psi(t) = t^3 (3t - 4) for the slopes), exact for the cubic inside and
// outside its interval. Limits outside [x[0], x[n-1]] use the first or last
// cubic.
#include <cmath>

#include "fitting/hermite_cubic.h"
#include "frame/report.h"
#include "zorvane/e01.h"

namespace {

double phi(double t) noexcept { return t * t * t * (2.0 - t); }
double psi(double t) noexcept { return t * t * t * (3.0 * t - 4.0); }

}  // namespace

extern "C" ZOR_API double e01bhx(double x1, double x2, double f1, double f2, double d1, double d2, double u,
                                 double v) {
    const double h = x2 - x1;
    const double ta1 = (u - x1) / h;
    const double ta2 = (x2 - u) / h;
    const double tb1 = (v - x1) / h;
    const double tb2 = (x2 - v) / h;
    return (h / 2.0) * (f1 * (phi(ta2) - phi(tb2)) + f2 * (phi(tb1) - phi(ta1)) +
                        (h / 6.0) * (d1 * (psi(tb2) - psi(ta2)) + d2 * (psi(tb1) - psi(ta1))));
}

extern "C" ZOR_API void e01bhy(Integer n, const double x[], const double f[], const double d[], Integer i1,
                               Integer i2, double *value, Integer *ierr) {
    *value = 0.0;
    if (n < 2) {
        *ierr = 1;
        return;
    }
    if (zor::fitting::first_unordered(n, x) != 0) {
        *ierr = 2;
        return;
    }
    if (i1 < 0 || i1 > n - 1 || i2 < 0 || i2 > n - 1) {
        *ierr = 3;
        return;
    }
    *ierr = 0;
    const std::ptrdiff_t lo = i1 < i2 ? i1 : i2, hi = i1 < i2 ? i2 : i1;
    double sum = 0.0;
    for (std::ptrdiff_t k = lo; k < hi; ++k) {
        const double h = x[k + 1] - x[k];
        sum += h * ((f[k] + f[k + 1]) + (d[k] - d[k + 1]) * h / 6.0);
    }
    sum = 0.5 * sum;
    *value = i2 < i1 ? -sum : sum;
}

extern "C" ZOR_API void e01bhz(Integer n, const double x[], const double f[], const double d[], double a, double b,
                               double *value, Zor_Boolean *extrapolated) {
    const std::ptrdiff_t nn = n;
    const double lo = x[0], hi = x[nn - 1];
    // The ends count as inside; a NaN limit does not.
    *extrapolated = !(lo <= a && a <= hi && lo <= b && b <= hi) ? TRUE : FALSE;
    if (a == b) {
        *value = 0.0;
        return;
    }
    if (std::isnan(a) || std::isnan(b)) {
        // No interval holds a NaN limit, and the searches below would place
        // it silently: the integral is NaN.
        *value = a + b;
        return;
    }
    const double xa = a < b ? a : b, xb = a < b ? b : a;
    const auto piece = [&](std::ptrdiff_t q, double u, double v) {  // on [x[q], x[q+1]]
        return e01bhx(x[q], x[q + 1], f[q], f[q + 1], d[q], d[q + 1], u, v);
    };
    if (xb <= x[1]) {
        *value = piece(0, a, b);
        return;
    }
    if (xa >= x[nn - 2]) {
        *value = piece(nn - 2, a, b);
        return;
    }
    // ia: the first index with x[ia] >= xa (at most n-2 here); ib: the last
    // index with x[ib] <= xb.
    std::ptrdiff_t ia = 0;
    while (ia <= nn - 2 && x[ia] < xa) ++ia;
    std::ptrdiff_t ib = nn - 1;
    for (std::ptrdiff_t i = ia; i <= nn - 1; ++i) {
        if (x[i] > xb) {
            ib = i - 1;
            break;
        }
    }
    if (ib < ia) {
        // No data point between the limits: both lie in [x[ib], x[ia]].
        *value = piece(ib, a, b);
        return;
    }
    double total = 0.0;
    Integer ierr = 0;
    e01bhy(n, x, f, d, static_cast<Integer>(ia), static_cast<Integer>(ib), &total, &ierr);
    if (xa < x[ia]) {
        const std::ptrdiff_t q = ia - 1 > 0 ? ia - 1 : 0;
        total += piece(q, xa, x[ia]);
    }
    if (xb > x[ib]) {
        const std::ptrdiff_t q = ib + 1 < nn - 1 ? ib + 1 : nn - 1;
        total += piece(q - 1, x[ib], xb);
    }
    *value = a > b ? -total : total;
}

extern "C" ZOR_API void e01bhc(Integer n, const double x[], const double f[], const double d[], double a, double b,
                               double *integral, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "e01bhc";
    if (!zor::fitting::check_point_count(name, n, fail) || !zor::fitting::check_abscissae(name, n, x, fail)) return;
    Zor_Boolean extrapolated = FALSE;
    e01bhz(n, x, f, d, a, b, integral, &extrapolated);
    if (extrapolated != FALSE) {
        zor::report(fail, name, ZW_INTERVAL_EXTRAPOLATE, "a", "b", "a", a, "b", b, "x[0]", x[0], "x", n - 1,
                    x[n - 1]);
    } else {
        zor::report_success(fail, name);
    }
}
