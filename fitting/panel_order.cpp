// Scattered points sorted into the panels of a knot grid (e02zac, with the
// interval search e02zaz) and a bicubic spline evaluated at points handed
// over in that panel order (e02dbc).
//
// Panels are numbered k = p*(ny-7) + q + 1 for x interval p and y interval q
// (0-based), the y interval fastest. point[m+k-1] is the 1-based number of
// the first point of panel k (0 for none) and point[i] the number of the
// point after point i+1 in its panel (0 at the end). Neither routine
// allocates.
#include <cstddef>
#include <cstdint>

#include "fitting/rectangle_check.h"
#include "frame/report.h"
#include "zorvane/e02.h"

namespace {

// The six knots of one direction around a panel's interval [a[2], a[3]]
// and the reciprocals of the knot differences the closed formulas use.
struct PanelKnots {
    double a[6];
    double r30, r41, r52, r31, r42, r32;

    void set(const double *t) {
        for (int j = 0; j < 6; ++j) a[j] = t[j];
        r30 = 1.0 / (a[3] - a[0]);
        r41 = 1.0 / (a[4] - a[1]);
        r52 = 1.0 / (a[5] - a[2]);
        r31 = 1.0 / (a[3] - a[1]);
        r42 = 1.0 / (a[4] - a[2]);
        r32 = 1.0 / (a[3] - a[2]);
    }

    // The four cubic B-splines that do not vanish on the interval, at u.
    void values(double u, double b[4]) const {
        const double e1 = (u - a[2]) * r52 * (u - a[2]) * r42;
        const double e2 = ((a[4] - u) * (u - a[2]) * r42 + (a[3] - u) * (u - a[1]) * r31) * r41;
        const double e3 = (a[3] - u) * (a[3] - u) * r31 * r30;
        b[0] = r32 * e3 * (a[3] - u);
        b[1] = ((u - a[0]) * e3 + (a[4] - u) * e2) * r32;
        b[2] = ((a[5] - u) * e1 + (u - a[1]) * e2) * r32;
        b[3] = r32 * (u - a[2]) * e1;
    }

    // Whether u lies in the interval; its upper end only belongs to the
    // last interval. Written so that a NaN fails.
    bool holds(double u, bool last) const {
        return a[2] <= u && (u < a[3] || (last && u == a[3]));
    }
};

// The first j in [from, to] with t[j-1] > t[j], or 0 when there is none.
Integer first_decrease(const double *t, Integer from, Integer to) {
    for (Integer j = from; j <= to; ++j)
        if (t[j - 1] > t[j]) return j;
    return 0;
}

}  // namespace

extern "C" ZOR_API Integer e02zaz(Integer n, const double t[], double v) {
    // Knots 1-based: t(j) = t[j-1]. Bisection keeps t(lo) <= v < t(hi).
    Integer lo = 4, hi = n - 3;
    while (hi - lo > 1) {
        const Integer mid = lo + (hi - lo) / 2;
        if (t[mid - 1] <= v)
            lo = mid;
        else
            hi = mid;
    }
    return hi - 4;
}

extern "C" ZOR_API void e02zac(Integer nx, Integer ny, const double lamda[], const double mu[],
                               Integer m, const double x[], const double y[], Integer point[],
                               Integer panel_last[], ZorError *fail) {
    static const char name[] = "e02zac";
    // Only neighbouring interior knots are compared, and only with at least
    // two of them.
    if (nx >= 10) {
        if (const Integer j = first_decrease(lamda, 5, nx - 5)) {
            zor::report(fail, name, ZE_NOT_INCREASING, "lamda", "lamda", j - 1, lamda[j - 1], "lamda",
                        j, lamda[j]);
            return;
        }
    }
    if (ny >= 10) {
        if (const Integer j = first_decrease(mu, 5, ny - 5)) {
            zor::report(fail, name, ZE_NOT_INCREASING, "mu", "mu", j - 1, mu[j - 1], "mu", j, mu[j]);
            return;
        }
    }
    if (m <= 0) {
        zor::report(fail, name, ZE_INT_ARG_LE, "m", "0", "m", m);
        return;
    }
    if (nx < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "nx", "8", "nx", nx);
        return;
    }
    if (ny < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ny", "8", "ny", ny);
        return;
    }
    const std::int64_t nyy = ny - 7;
    const std::int64_t npan = std::int64_t{nx - 7} * nyy;
    for (std::int64_t k = 1; k <= npan; ++k) {
        panel_last[k - 1] = static_cast<Integer>(m + k);
        point[m + k - 1] = 0;
    }
    for (Integer i = 0; i < m; ++i) {
        const std::int64_t px = e02zaz(nx, lamda, x[i]);
        const std::int64_t py = e02zaz(ny, mu, y[i]);
        const std::int64_t k = (px - 1) * nyy + py;
        // The last entry of chain k: its head slot while it is empty.
        point[panel_last[k - 1] - 1] = i + 1;
        panel_last[k - 1] = i + 1;
        point[i] = 0;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void e02dbc(Integer m, const double x[], const double y[], double ff[],
                               const Integer point[], const Zor_2dSpline *spline, ZorError *fail) {
    static const char name[] = "e02dbc";
    if (m < 1) {
        zor::report(fail, name, ZE_INT_ARG_LE, "m", "0", "m", m);
        return;
    }
    const Integer nx = spline->nx, ny = spline->ny;
    if (nx < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "spline.px", "8", "spline.px", nx);
        return;
    }
    if (ny < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "spline.py", "8", "spline.py", ny);
        return;
    }
    const double *lamda = spline->lamda, *mu = spline->mu, *c = spline->c;
    if (const Integer j = first_decrease(lamda, 1, nx - 1)) {
        zor::report(fail, name, ZE_NOT_INCREASING, "spline.lamda", "spline.lamda", j - 1, lamda[j - 1],
                    "spline.lamda", j, lamda[j]);
        return;
    }
    if (const Integer j = first_decrease(mu, 1, ny - 1)) {
        zor::report(fail, name, ZE_NOT_INCREASING, "spline.mu", "spline.mu", j - 1, mu[j - 1],
                    "spline.mu", j, mu[j]);
        return;
    }
    for (Integer j = 0; j <= nx - 5; ++j) {
        if (lamda[j + 4] == lamda[j]) {
            zor::report(fail, name, ZE_KNOTS_COINCIDE, "spline.lamda");
            return;
        }
    }
    for (Integer j = 0; j <= ny - 5; ++j) {
        if (mu[j + 4] == mu[j]) {
            zor::report(fail, name, ZE_KNOTS_COINCIDE, "spline.mu");
            return;
        }
    }
    if (!zor::fitting::points_in_rectangle(fail, name, m, x, y, spline)) return;
    const std::int64_t nxx = nx - 7, nyy = ny - 7, nky = ny - 4;
    const std::int64_t npan = nxx * nyy;
    PanelKnots kx{}, ky{};
    std::int64_t px_done = 0;  // the x interval kx belongs to; none yet
    std::int64_t visits = 0;
    for (std::int64_t k = 1; k <= npan; ++k) {
        Integer j = point[m + k - 1];
        if (j == 0) continue;
        const std::int64_t px = (k - 1) / nyy + 1;
        const std::int64_t py = k - nyy * ((k - 1) / nyy);
        if (px != px_done) {
            kx.set(lamda + px);
            px_done = px;
        }
        ky.set(mu + py);
        const bool last_x = px == nxx, last_y = py == nyy;
        while (j != 0) {
            // A number outside the points, or more visits than points (a
            // cycle or a point listed twice), is a broken order like a
            // point in the wrong panel.
            if (j < 0 || j > m || ++visits > m || !kx.holds(x[j - 1], last_x) ||
                !ky.holds(y[j - 1], last_y)) {
                zor::report(fail, name, ZE_PANEL_ORDER, "point");
                return;
            }
            double bx[4], by[4];
            kx.values(x[j - 1], bx);
            ky.values(y[j - 1], by);
            double sum = 0.0;
            for (std::int64_t i = 0; i < 4; ++i) {
                const double *ci = c + (px - 1 + i) * nky + (py - 1);
                for (int l = 0; l < 4; ++l) sum += ci[l] * by[l] * bx[i];
            }
            ff[j - 1] = sum;
            j = point[j - 1];
        }
    }
    zor::report_success(fail, name);
}
