// Derivative estimates that keep the shape of the data (e01bec).
//
// Method of Fritsch and Butland. With h_k = x[k+1] - x[k] and the slopes
// del_k = (f[k+1] - f[k]) / h_k of the data: inside, d[k] is a weighted
// harmonic mean of del_(k-1) and del_k when both have one sign, and 0 where
// the data turn or are flat; at each end the slope of the parabola through
// the three nearest points, set to 0 when its sign disagrees with the end
// interval's slope and held to three times that slope when the data turn at
// the neighbouring point. Each interior estimate has the sign of its two
// slopes and at most three times the smaller magnitude, which keeps the
// cubic Hermite interpolant monotone wherever the data are.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

#include "fitting/hermite_cubic.h"
#include "frame/report.h"
#include "zorvane/e01.h"

namespace zor::fitting {

double e01bec_sign(double a, double b) noexcept {
    if (a == 0.0 || b == 0.0) return 0.0;
    if ((a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0)) return 1.0;
    return -1.0;
}

namespace {

// Sums of interval lengths up to this are formed as they stand; beyond it
// (only for abscissae of both signs near the largest double) the weights
// come from the lengths divided by 8.
constexpr double kLengthLimit = DBL_MAX;

// The end estimate from the parabola's slope `three_point`, the slope of the
// end interval `del_end` and that of its neighbour `del_next`.
double limited_end(double three_point, double del_end, double del_next) noexcept {
    double dend = three_point;
    if (e01bec_sign(dend, del_end) <= 0.0) {
        dend = 0.0;
    } else if (e01bec_sign(del_end, del_next) < 0.0) {
        const double dmax = 3.0 * del_end;
        if (std::fabs(dmax) < std::fabs(dend)) dend = dmax;
    }
    return dend;
}

// The slope of the data on interval k, whose length h = x[k+1] - x[k] may
// have overflowed (abscissae of both signs near the largest double): then
// it is formed from halves.
double interval_slope(const double x[], const double f[], std::ptrdiff_t k, double h) noexcept {
    if (!std::isinf(h)) return (f[k + 1] - f[k]) / h;
    return (f[k + 1] / 2 - f[k] / 2) / (x[k + 1] / 2 - x[k] / 2);
}

// The lengths of intervals k-1 and k divided by 8: their sums and three
// times their sum stay finite for any finite abscissae. The weights below
// are ratios of lengths, so the eighths give them where the lengths
// themselves overflow.
void eighths(const double x[], std::ptrdiff_t k, double *e1, double *e2) noexcept {
    *e1 = x[k] / 8 - x[k - 1] / 8;
    *e2 = x[k + 1] / 8 - x[k] / 8;
}

}  // namespace

void e01bec_slopes(Integer n, const double x[], const double f[], double d[]) noexcept {
    const std::ptrdiff_t nn = n;
    double h1 = x[1] - x[0];
    double del1 = interval_slope(x, f, 0, h1);
    if (nn == 2) {
        d[0] = del1;
        d[1] = del1;
        return;
    }
    double h2 = x[2] - x[1];
    double del2 = interval_slope(x, f, 1, h2);
    double hsum = h1 + h2;
    if (h1 + hsum <= kLengthLimit) {
        d[0] = limited_end(((h1 + hsum) / hsum) * del1 - (h1 / hsum) * del2, del1, del2);
    } else {
        double e1, e2;
        eighths(x, 1, &e1, &e2);
        const double esum = e1 + e2;
        d[0] = limited_end(((e1 + esum) / esum) * del1 - (e1 / esum) * del2, del1, del2);
    }

    for (std::ptrdiff_t k = 1; k <= nn - 2; ++k) {
        if (k > 1) {
            h1 = h2;
            del1 = del2;
            h2 = x[k + 1] - x[k];
            del2 = interval_slope(x, f, k, h2);
            hsum = h1 + h2;
        }
        if (e01bec_sign(del1, del2) > 0.0) {
            double w1, w2;
            if (3.0 * hsum <= kLengthLimit) {
                w1 = (hsum + h1) / (3.0 * hsum);
                w2 = (hsum + h2) / (3.0 * hsum);
            } else {
                double e1, e2;
                eighths(x, k, &e1, &e2);
                const double esum = e1 + e2;
                w1 = (esum + e1) / (3.0 * esum);
                w2 = (esum + e2) / (3.0 * esum);
            }
            const double dmax = std::fmax(std::fabs(del1), std::fabs(del2));
            const double dmin = std::fmin(std::fabs(del1), std::fabs(del2));
            d[k] = dmin / (w1 * (del1 / dmax) + w2 * (del2 / dmax));
        } else {
            d[k] = 0.0;
        }
    }

    // h1, h2, del1, del2 and hsum now belong to the last two intervals.
    if (h2 + hsum <= kLengthLimit) {
        d[nn - 1] = limited_end(-(h2 / hsum) * del1 + ((h2 + hsum) / hsum) * del2, del2, del1);
    } else {
        double e1, e2;
        eighths(x, nn - 2, &e1, &e2);
        const double esum = e1 + e2;
        d[nn - 1] = limited_end(-(e2 / esum) * del1 + ((e2 + esum) / esum) * del2, del2, del1);
    }
}

}  // namespace zor::fitting

namespace {

// d[k] = NaN for every k whose estimate reads a non-finite f: f[k-1..k+1]
// inside, f[0..2] at x[0] and f[n-3..n-1] at x[n-1] (n >= 3), f[0..1] at
// both ends when n = 2.
void carry_non_finite_values(Integer n, const double f[], double d[]) noexcept {
    const std::ptrdiff_t nn = n;
    for (std::ptrdiff_t j = 0; j < nn; ++j) {
        if (std::isfinite(f[j])) continue;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (std::ptrdiff_t k = j - 1; k <= j + 1; ++k)
            if (k >= 0 && k < nn) d[k] = nan;
        if (nn == 2 || j <= 2) d[0] = nan;
        if (nn == 2 || j >= nn - 3) d[nn - 1] = nan;
    }
}

}  // namespace

extern "C" ZOR_API void e01bec(Integer n, const double x[], const double f[], double d[], ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "e01bec";
    if (!zor::fitting::check_point_count(name, n, fail) || !zor::fitting::check_abscissae(name, n, x, fail)) return;
    // An infinite end abscissa gives no interval lengths to weigh: the pair
    // at that end is named.
    if (std::isinf(x[0]) || std::isinf(x[n - 1])) {
        const Integer r = std::isinf(x[0]) ? 1 : n - 1;
        zor::report(fail, name, ZE_NOT_MONOTONIC, r, x[r - 1], x[r]);
        return;
    }
    // Finite values whose slope over an interval overflows (abscissae too
    // close for their data) give no finite estimates: the first such pair
    // of abscissae is named, d left as it was.
    for (Integer r = 1; r < n; ++r) {
        if (std::isfinite(f[r - 1]) && std::isfinite(f[r]) &&
            !std::isfinite(zor::fitting::interval_slope(x, f, r - 1, x[r] - x[r - 1]))) {
            zor::report(fail, name, ZE_NOT_MONOTONIC, r, x[r - 1], x[r]);
            return;
        }
    }
    zor::fitting::e01bec_slopes(n, x, f, d);
    // A NaN or infinite value gives its neighbouring slopes no meaning; the
    // sign tests would take them for a turn and set 0. The estimates whose
    // formulas read it (the point itself and its neighbours, the three
    // nearest points at each end) are NaN instead, as the values and
    // integrals of the interpolant are.
    carry_non_finite_values(n, f, d);
    zor::report_success(fail, name);
}
