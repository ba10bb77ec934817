// The 15-point Gauss-Kronrod rule applied to f times a known weight w
// (d01apz): the rule of the integrators with weights where the weight is
// smooth.
#include <cmath>

#include "quadrature/gauss_kronrod_tables.h"
#include "quadrature/kronrod_rule.h"
#include "zorvane/d01.h"

extern "C" ZOR_API void d01apz(double (*f)(double x), Zor_QuadWeightFn w, double p1, double p2,
                               double p3, double p4, Integer kind, double a, double b,
                               double *result, double *abserr, double *abs_integral,
                               double *mean_deviation, Integer *fun_count) {
    using zor::quadrature::kXgk15;
    const double centre = (a + b) * 0.5;
    const double half = (b - a) * 0.5;

    auto fw = [&](double x) {
        const double y = f(x) * w(x, p1, p2, p3, p4, kind);
        ++*fun_count;
        return y;
    };
    auto pair = [&](int k, double *left, double *right) {
        const double x = half * kXgk15[k];
        *left = fw(centre - x);
        *right = fw(centre + x);
    };
    const double fc = fw(centre);
    zor::quadrature::gauss_kronrod_rule<zor::quadrature::PairOrder::gauss_first, 3, 4>(
        pair, fc, zor::quadrature::kWg15[3] * fc, zor::quadrature::kWgk15, zor::quadrature::kWg15,
        half, std::fabs(half), result, abserr, abs_integral, mean_deviation);
}
