// Integral of tabulated data (d01gac).
//
// Method: on each interval the cubic through four neighbouring points (the
// first four for the first interval, the last four for the last, otherwise
// the points k-1..k+2) is integrated in divided-difference form. The error
// of the sum is estimated from the fourth divided differences, weighted by
// the interval terms below, and added to the result as a correction: cubic
// data come out exact for n >= 4 and quartic data for n >= 5. The divided
// differences are built incrementally, one new point per interval, in the
// order h, r, d, c, e.
//
// The terms hold fifth powers of the spacings and fourth divided
// differences, and differences of abscissae near the top of the range may
// overflow themselves, so finite data far from unit scale can make the sum
// overflow (or give Inf - Inf) on the way. When the plain sum is not finite
// but every value is, it is made again from spacings and values scaled by
// powers of two towards 1 (the largest of each in [1, 2)) and scaled back:
// the sum is homogeneous of degree one in each, so only roundings below the
// subnormal range differ, and ordinary data never take that road.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "frame/report.h"
#include "zorvane/d01.h"

namespace {

// The integral and its error estimate (not yet added to it) from the
// spacings h(k) = x[k+1] - x[k], k = 0..n-2, and the values y(k).
template <class Spacing, class Value>
void integrate(Integer n, Spacing &&h, Value &&y, double &result, double &err_est) {
    const double h_0 = h(0), h_1 = h(1), h_2 = h(2);
    const double r_0 = (y(1) - y(0)) / h_0;
    const double r_1 = (y(2) - y(1)) / h_1;
    const double r_2 = (y(3) - y(2)) / h_2;
    const double d_0 = (r_1 - r_0) / (h_0 + h_1);
    const double d_1 = (r_2 - r_1) / (h_1 + h_2);
    const double c_0 = (d_1 - d_0) / (h_0 + h_1 + h_2);

    double res = h_0 * (y(0) + h_0 * (r_0 / 2.0 - h_0 * (d_0 / 6.0 - (2.0 * h_1 + h_0) * c_0 / 12.0)));
    double s = -(h_0 * h_0 * h_0) * (h_0 * (3.0 * h_0 + 5.0 * h_2) + 10.0 * h_1 * (h_0 + h_1 + h_2)) / 60.0;
    double e = 0.0;
    double err = 0.0;

    // At step k: hm1 = h_{k-1}, hk = h_k, hp1 = h_{k+1}; dm1 = d_{k-1},
    // dk = d_k, cm1 = c_{k-1}; rp1 = r_{k+1}.
    double hm1 = h_0, hk = h_1, hp1 = h_2;
    double dm1 = d_0, dk = d_1, cm1 = c_0, rp1 = r_2;
    for (Integer k = 1; k <= n - 3; ++k) {
        res = res + hk * ((y(k) + y(k + 1)) / 2.0 - hk * hk * (dm1 + dk + (hm1 - hp1) * cm1) / 12.0);
        const double t = hk * hk * hk * (2.0 * hk * hk + 5.0 * (hk * (hm1 + hp1) + 2.0 * hm1 * hp1)) / 120.0;
        err = err + (t + s) * e;
        s = k == 1 ? s + 2.0 * t : t;
        if (k < n - 3) {
            // New point k + 3: h_{k+2}, r_{k+2}, d_{k+1}, c_k, e_{k-1}.
            const double hp2 = h(k + 2);
            const double rp2 = (y(k + 3) - y(k + 2)) / hp2;
            const double dp1 = (rp2 - rp1) / (hp1 + hp2);
            const double ck = (dp1 - dk) / (hk + hp1 + hp2);
            e = (ck - cm1) / (hm1 + hk + hp1 + hp2);
            hm1 = hk;
            hk = hp1;
            hp1 = hp2;
            rp1 = rp2;
            dm1 = dk;
            dk = dp1;
            cm1 = ck;
        }
    }
    // The last step made no new point: hm1 = h_{n-4}, hk = h_{n-3},
    // hp1 = h_{n-2}, dk = d_{n-3}, cm1 = c_{n-4}, rp1 = r_{n-2}.
    const double hl = hp1, hl1 = hk, hl2 = hm1;
    res = res + hl * (y(n - 1) - hl * (rp1 / 2.0 + hl * (dk / 6.0 + (2.0 * hl1 + hl) * cm1 / 12.0)));
    const double se = hl * hl * hl * (hl * (3.0 * hl + 5.0 * hl2) + 10.0 * hl1 * (hl2 + hl1 + hl)) / 60.0;
    err = err - se * e + s * e;
    result = res;
    err_est = err;
}

// b - a for finite a and b, as value 2^halved: the plain difference
// (halved 0), or where that overflows the difference of the halves
// (halved 1), which are exact at that size.
struct Difference {
    double value;
    int halved;
};
Difference difference(double a, double b) {
    const double d = b - a;
    if (std::fabs(d) <= DBL_MAX) return {d, 0};
    return {b * 0.5 - a * 0.5, 1};
}

// The plain sum of finite x and y gave a result that is not finite: the
// sum again with the spacings scaled by 2^-ex and the values by 2^-ey, the
// largest of each in [1, 2) (values all zero are left), and the result and
// estimate scaled back by 2^(ex + ey). An integral beyond the range comes
// back as an infinity of its sign.
void integrate_scaled(Integer n, const double x[], const double y[], double &result,
                      double &err_est) {
    int ex = INT_MIN;
    for (Integer k = 0; k + 1 < n; ++k) {
        const Difference d = difference(x[k], x[k + 1]);
        ex = std::max(ex, std::ilogb(d.value) + d.halved);
    }
    double ymax = 0.0;
    for (Integer k = 0; k < n; ++k) ymax = std::fmax(ymax, std::fabs(y[k]));
    const int ey = ymax > 0.0 ? std::ilogb(ymax) : 0;
    double res = 0.0, err = 0.0;
    integrate(
        n,
        [&](Integer k) {
            const Difference d = difference(x[k], x[k + 1]);
            return std::ldexp(d.value, d.halved - ex);
        },
        [&](Integer k) { return std::ldexp(y[k], -ey); }, res, err);
    result = std::ldexp(res + err, ex + ey);
    err_est = std::ldexp(err, ex + ey);
}

}  // namespace

extern "C" ZOR_API void d01gac(Integer n, const double x[], const double y[], double *result,
                               double *err_est, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01gac";
    *result = 0.0;
    *err_est = 0.0;
    if (n < 4) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "4", "n", n);
        return;
    }
    const double h0 = x[1] - x[0];
    if (h0 == 0.0) {
        zor::report(fail, name, ZE_QUAD_FIRST_TWO_PTS_EQL, "x", "x", 0, x[0], "x", 1, x[1]);
        return;
    }
    // An infinite abscissa fails as a NaN one does: at the pair it ends, or
    // (in x[0]) at the pair (1, 2).
    const bool first_finite = std::fabs(x[0]) <= DBL_MAX;
    for (Integer k = 1; k <= n - 2; ++k) {
        const double hk = x[k + 1] - x[k];
        const bool finite =
            std::fabs(x[k + 1]) <= DBL_MAX && (k > 1 || (first_finite && std::fabs(x[1]) <= DBL_MAX));
        // Signs, not the product, which may underflow to 0 for spacings
        // below about 1e-162 (a NaN abscissa fails too).
        const bool same_way = h0 > 0.0 ? hk > 0.0 : hk < 0.0;
        if (!same_way || !finite) {
            zor::report(fail, name, h0 > 0.0 ? ZE_NOT_STRICTLY_INCREASING : ZE_NOT_STRICTLY_DECREASING,
                        "x", "x", k, x[k], "x", k + 1, x[k + 1]);
            return;
        }
    }

    double res = 0.0, err = 0.0;
    integrate(
        n, [x](Integer k) { return x[k + 1] - x[k]; }, [y](Integer k) { return y[k]; }, res, err);
    *result = res + err;
    *err_est = err;
    if (!(std::fabs(*result) <= DBL_MAX)) {
        bool finite = true;
        for (Integer k = 0; k < n; ++k) finite = finite && std::fabs(y[k]) <= DBL_MAX;
        if (finite) integrate_scaled(n, x, y, *result, *err_est);
    }
    zor::report_success(fail, name);
}
