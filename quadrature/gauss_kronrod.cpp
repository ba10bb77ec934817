// The 21- and 61-point Gauss-Kronrod rules on one interval (d01ajz, d01akz).
//
// Both embed a Gauss rule of an even number of points, so the centre carries
// only a Kronrod weight. The error estimate follows the usual recipe: the
// Kronrod-Gauss difference e is scaled against the mean deviation D of f
// over the interval as D * min(1, (200 e / D)^1.5), and kept above 50 eps
// times the integral of |f| so that it never claims more than the
// arithmetic can give.
#include <algorithm>
#include <cmath>

#include "quadrature/gauss_kronrod_tables.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

// H Gauss abscissae per side: xgk[0..2H] decreasing with xgk[2H] = 0, the
// Gauss abscissae at the odd indexes (xgk(2), xgk(4), ... counted from 1).
template <int H>
void gauss_kronrod_even(double (*f)(double), double a, double b, const double (&xgk)[2 * H + 1],
                        const double (&wgk)[2 * H + 1], const double (&wg)[H], double *result,
                        double *abserr, double *abs_integral, double *mean_deviation,
                        Integer *count) {
    const double tiny = x02ajc();
    const double uflow = x02amc();
    const double centre = (a + b) * 0.5;
    const double h = (b - a) * 0.5;
    const double dh = std::fabs(h);

    double fv1[2 * H], fv2[2 * H];
    const double fc = f(centre);
    double resk = wgk[2 * H] * fc;
    double resabs = std::fabs(resk);
    double resg = 0.0;
    for (int j = 0; j < H; ++j) {
        const int k = 2 * j + 1;  // xgk(2j + 2) counted from 1
        const double x = h * xgk[k];
        const double f1 = f(centre - x);
        const double f2 = f(centre + x);
        fv1[k] = f1;
        fv2[k] = f2;
        const double fsum = f1 + f2;
        resg += wg[j] * fsum;
        resk += wgk[k] * fsum;
        resabs += wgk[k] * (std::fabs(f1) + std::fabs(f2));
    }
    for (int j = 0; j < H; ++j) {
        const int k = 2 * j;
        const double x = h * xgk[k];
        const double f1 = f(centre - x);
        const double f2 = f(centre + x);
        fv1[k] = f1;
        fv2[k] = f2;
        const double fsum = f1 + f2;
        resk += wgk[k] * fsum;
        resabs += wgk[k] * (std::fabs(f1) + std::fabs(f2));
    }
    *count += 4 * H + 1;

    const double mean = resk * 0.5;
    double resasc = wgk[2 * H] * std::fabs(fc - mean);
    for (int k = 0; k < 2 * H; ++k)
        resasc += wgk[k] * (std::fabs(fv1[k] - mean) + std::fabs(fv2[k] - mean));

    *result = resk * h;
    resabs *= dh;
    resasc *= dh;
    double err = std::fabs((resk - resg) * h);
    if (resasc != 0.0 && err != 0.0) err = resasc * std::min(1.0, std::pow(200.0 * err / resasc, 1.5));
    if (resabs > uflow / (50.0 * tiny)) err = std::max(50.0 * tiny * resabs, err);
    *abserr = err;
    *abs_integral = resabs;
    *mean_deviation = resasc;
}

}  // namespace

extern "C" ZOR_API void d01ajz(double (*f)(double x), double a, double b, double *result,
                               double *abserr, double *abs_integral, double *mean_deviation,
                               Integer *count) {
    gauss_kronrod_even<5>(f, a, b, zor::quadrature::kXgk21, zor::quadrature::kWgk21, zor::quadrature::kWg21, result,
                          abserr, abs_integral, mean_deviation, count);
}

extern "C" ZOR_API void d01akz(double (*f)(double x), double a, double b, double *result,
                               double *abserr, double *abs_integral, double *mean_deviation,
                               Integer *count) {
    gauss_kronrod_even<15>(f, a, b, zor::quadrature::kXgk61, zor::quadrature::kWgk61, zor::quadrature::kWg61, result,
                           abserr, abs_integral, mean_deviation, count);
}
