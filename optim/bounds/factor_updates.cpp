// Arithmetic on the packed factors L D L' of the quasi-Newton matrix of the
// minimisers under simple bounds: rank-one update and downdate, the BFGS
// update built from them, the limit on the condition of D and the check of
// a diagonal. L is held by rows below its unit diagonal; see packed_at.
#include <cmath>
#include <cstddef>

#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace optim = zor::optim;

extern "C" ZOR_API void e04kbr(Integer k, double alpha, double z[], double hesd[], double hesl[],
                               Integer *fail) {
    const double big = x02alc();
    double a = alpha;
    *fail = 0;
    for (Integer j = 1; j <= k; ++j) {
        const double p = z[j - 1];
        const double t = a * p;
        const double dold = hesd[j - 1];
        const double dbar = dold + t * p;
        hesd[j - 1] = dbar;
        if (dbar < 1.0 && (dbar <= 0.0 || big * dbar < dold)) {
            *fail = 1;
            return;
        }
        const double gamma = dold / dbar;
        const double beta = t / dbar;
        a *= gamma;
        for (Integer r = j + 1; r <= k; ++r) {
            double &l = hesl[optim::packed_at(r, j)];
            const double lold = l;
            if (gamma < 0.25) {
                l = gamma * lold + beta * z[r - 1];
                z[r - 1] -= p * lold;
            } else {
                z[r - 1] -= p * lold;
                l = lold + beta * z[r - 1];
            }
        }
    }
}

extern "C" ZOR_API void e04kbq(Integer k, double z[], double hesd[], double hesl[], double w[]) {
    if (k < 1) return;
    const double eps = x02ajc();
    double s = 0.0;
    for (Integer i = 1; i <= k; ++i) {
        double v = z[i - 1];
        for (Integer j = 1; j < i; ++j) v -= hesl[optim::packed_at(i, j)] * w[j - 1];
        w[i - 1] = v;
        s += v * v / hesd[i - 1];
    }
    double t = std::fabs(1.0 - s);
    if (t < eps) t = eps;
    for (Integer i = k; i >= 1; --i) {
        const double p = w[i - 1];
        const double b = p / hesd[i - 1];
        z[i - 1] = p;
        const double beta = -b / t;
        const double tbar = t + b * p;
        hesd[i - 1] = t * hesd[i - 1] / tbar;
        for (Integer r = i + 1; r <= k; ++r) {
            double &l = hesl[optim::packed_at(r, i)];
            const double lold = l;
            l = lold + beta * z[r - 1];
            z[r - 1] += lold * p;
        }
        t = tbar;
    }
}

extern "C" ZOR_API void e04kby(Integer k, double alpha, double gp_old, const double g_old[], double gp_new,
                               const double g_new[], double y[], double u[], double hesd[], double hesl[],
                               Integer *flag) {
    const double big = x02alc();
    *flag = 0;
    const double ys = alpha * (gp_new - gp_old);
    if (!(ys > 0.0)) return;
    // A curvature y's or a slope |g_old'p| below 1/big says nothing about B:
    // the slope vanishes, for one, when the step ran along a variable that
    // has since been fixed and taken out of the packed vectors. Such a step
    // gives no update; the factors are kept and the iteration goes on.
    const double a = std::fabs(gp_old);
    if ((ys < 1.0 && big * ys <= 1.0) || (a < 1.0 && big * a <= 1.0)) return;
    const double rys = std::sqrt(ys), ra = std::sqrt(a);
    double yy = 0.0, uu = 0.0;
    for (Integer i = 0; i < k; ++i) {
        y[i] = (g_new[i] - g_old[i]) / rys;
        u[i] = g_old[i] / ra;
        yy += y[i] * y[i];
        uu += u[i] * u[i];
    }
    // The two rank-one terms themselves overflow: the factors could not hold
    // the update. Reported before anything changes.
    *flag = -1;
    if (!(yy <= big && uu <= big)) return;
    Integer fail = 0;
    e04kbr(k, 1.0, y, hesd, hesl, &fail);
    if (fail != 0) return;
    e04kbq(k, u, hesd, hesl, y);
    *flag = 1;
}

extern "C" ZOR_API void e04kbz(Integer k, double limit, double hesd[], double *ratio) {
    if (k < 1) {
        *ratio = 1.0;
        return;
    }
    double dmax = hesd[0], dmin = hesd[0];
    for (Integer i = 1; i < k; ++i) {
        if (hesd[i] > dmax) dmax = hesd[i];
        else if (hesd[i] < dmin) dmin = hesd[i];
    }
    *ratio = dmax / dmin;
    if (*ratio > limit) {
        const double e = std::log(limit) / std::log(*ratio);
        for (Integer i = 0; i < k; ++i) hesd[i] = std::pow(hesd[i], e);
    }
}

extern "C" ZOR_API void e04lbw(const double hesd[], Integer k, double limit, Integer *fail,
                               double *ratio) {
    const double eps = x02ajc();
    *fail = 0;
    *ratio = 1.0;
    // Written so that a NaN element fails as well.
    if (!(hesd[0] >= eps)) {
        *fail = 1;
        return;
    }
    if (k == 1) return;
    double dmax = hesd[0], dmin = hesd[0];
    for (Integer i = 1; i < k; ++i) {
        if (!(hesd[i] >= eps)) {
            *fail = 1;
            return;
        }
        if (hesd[i] > dmax) dmax = hesd[i];
        else if (hesd[i] < dmin) dmin = hesd[i];
    }
    if (dmin <= 1.0 && dmin * limit < dmax) {
        *fail = 1;
        return;
    }
    *ratio = dmax / dmin;
}
