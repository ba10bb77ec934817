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
#include <cmath>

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

}  // namespace

void e01bec_slopes(Integer n, const double x[], const double f[], double d[]) noexcept {
    const std::ptrdiff_t nn = n;
    double h1 = x[1] - x[0];
    double del1 = (f[1] - f[0]) / h1;
    if (nn == 2) {
        d[0] = del1;
        d[1] = del1;
        return;
    }
    double h2 = x[2] - x[1];
    double del2 = (f[2] - f[1]) / h2;
    double hsum = h1 + h2;
    d[0] = limited_end(((h1 + hsum) / hsum) * del1 - (h1 / hsum) * del2, del1, del2);

    for (std::ptrdiff_t k = 1; k <= nn - 2; ++k) {
        if (k > 1) {
            h1 = h2;
            del1 = del2;
            h2 = x[k + 1] - x[k];
            del2 = (f[k + 1] - f[k]) / h2;
            hsum = h1 + h2;
        }
        if (e01bec_sign(del1, del2) > 0.0) {
            const double w1 = (hsum + h1) / (3.0 * hsum);
            const double w2 = (hsum + h2) / (3.0 * hsum);
            const double dmax = std::fmax(std::fabs(del1), std::fabs(del2));
            const double dmin = std::fmin(std::fabs(del1), std::fabs(del2));
            d[k] = dmin / (w1 * (del1 / dmax) + w2 * (del2 / dmax));
        } else {
            d[k] = 0.0;
        }
    }

    // h1, h2, del1, del2 and hsum now belong to the last two intervals.
    d[nn - 1] = limited_end(-(h2 / hsum) * del1 + ((h2 + hsum) / hsum) * del2, del2, del1);
}

}  // namespace zor::fitting

extern "C" ZOR_API void e01bec(Integer n, const double x[], const double f[], double d[], ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "e01bec";
    if (!zor::fitting::check_point_count(name, n, fail) || !zor::fitting::check_abscissae(name, n, x, fail)) return;
    zor::fitting::e01bec_slopes(n, x, f, d);
    zor::report_success(fail, name);
}
