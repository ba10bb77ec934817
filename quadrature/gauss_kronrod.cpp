// The 21- and 61-point Gauss-Kronrod rules on one interval (d01ajz, d01akz).
//
// Both embed a Gauss rule of an even number of points, so the centre carries
// only a Kronrod weight; the rule and its error estimate are those of
// kronrod_rule.h, the Gauss pairs added first.
#include <cmath>

#include "quadrature/gauss_kronrod_tables.h"
#include "quadrature/kronrod_rule.h"
#include "zorvane/d01.h"

namespace {

// H Gauss nodes per side: xgk[0..2H] decreasing with xgk[2H] = 0, the
// Gauss nodes at the odd indexes.
template <int H>
[[gnu::always_inline]] inline void gauss_kronrod_even(double (*f)(double), double a, double b, const double (&xgk)[2 * H + 1],
                        const double (&wgk)[2 * H + 1], const double (&wg)[H], double *result,
                        double *abserr, double *abs_integral, double *mean_deviation,
                        Integer *count) {
    const double centre = (a + b) * 0.5;
    const double h = (b - a) * 0.5;
    auto pair = [&](int k, double *left, double *right) {
        const double x = h * xgk[k];
        *left = f(centre - x);
        *right = f(centre + x);
    };
    const double fc = f(centre);
    zor::quadrature::gauss_kronrod_rule<zor::quadrature::PairOrder::gauss_first, H, H>(
        pair, fc, 0.0, wgk, wg, h, std::fabs(h), result, abserr, abs_integral, mean_deviation);
    *count += 4 * H + 1;
}

}  // namespace

extern "C" ZOR_API void d01ajz(double (*f)(double x), double a, double b, double *result,
                               double *abserr, double *abs_integral, double *mean_deviation,
                               Integer *count) {
    gauss_kronrod_even<5>(f, a, b, zor::quadrature::kXgk21, zor::quadrature::kWgk21,
                          zor::quadrature::kWg21, result, abserr, abs_integral, mean_deviation,
                          count);
}

extern "C" ZOR_API void d01akz(double (*f)(double x), double a, double b, double *result,
                               double *abserr, double *abs_integral, double *mean_deviation,
                               Integer *count) {
    gauss_kronrod_even<15>(f, a, b, zor::quadrature::kXgk61, zor::quadrature::kWgk61,
                           zor::quadrature::kWg61, result, abserr, abs_integral, mean_deviation,
                           count);
}
