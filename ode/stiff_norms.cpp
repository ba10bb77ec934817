// Error weights, the weighted norm and the first step size of the stiff
// integrator. The weights are kept as reciprocals, so that the norm and the
// difference increments multiply by them.
#include <algorithm>
#include <cmath>

#include "zorvane/d02.h"

namespace {

// The tolerances of component i for the tolerance kind itol: 1 both scalar,
// 2 vector atol, 3 vector rtol, 4 both vectors.
double rtol_of(Integer itol, const double rtol[], Integer i) noexcept { return itol > 2 ? rtol[i] : rtol[0]; }
double atol_of(Integer itol, const double atol[], Integer i) noexcept {
    return (itol == 2 || itol == 4) ? atol[i] : atol[0];
}

}  // namespace

extern "C" ZOR_API void d02nnx(const Integer *n, Integer itol, const double rtol[], const double atol[],
                               const double y[], double ewt[], Integer *ier, const Zor_StiffState *state) {
    const double tiny = state->consts.tiny;
    *ier = 0;
    for (Integer i = 0; i < *n; ++i) {
        ewt[i] = rtol_of(itol, rtol, i) * std::fabs(y[i]) + atol_of(itol, atol, i);
        if (ewt[i] < tiny) *ier = -(i + 1);
    }
    if (*ier != 0) return;
    *ier = 1;
    for (Integer i = 0; i < *n; ++i) ewt[i] = 1.0 / ewt[i];
}

extern "C" ZOR_API double d02zac(Integer n, const double v[], const double w[], Integer *ifail,
                                 const Zor_StiffState *state) {
    const Zor_StiffConsts &c = state->consts;
    // A NaN term makes vmax NaN, and the norm with it: the tests of the
    // integrator are written so that a NaN norm fails them.
    double vmax = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double a = std::fabs(w[i] * v[i]);
        if (a > vmax || std::isnan(a)) vmax = a;
    }
    const double big = std::sqrt(0.5 * c.huge);
    if (vmax >= big) {
        *ifail = 1;
        return big;
    }
    *ifail = 0;
    if (vmax == 0.0 || c.norm_kind == 1 || std::isnan(vmax)) return vmax;

    // Root-mean-square: terms scaled by vmax, those at or below sqrt(tiny)
    // set aside so that their squares cannot underflow into the sum.
    double sum = 0.0, smax = 0.0;
    bool aside = false;
    for (Integer i = 0; i < n; ++i) {
        const double s = std::fabs((v[i] / vmax) * w[i]);
        if (s > c.sqrt_tiny) {
            sum += s * s;
        } else {
            aside = true;
            smax = std::max(smax, s);
        }
    }
    if (aside && sum == 0.0) return smax * vmax / c.sqrt_neq;
    if (!(sum > 0.0)) return 0.0;
    return std::sqrt(sum) / c.sqrt_neq * vmax;
}

extern "C" ZOR_API void d02nnw(Integer n, const double *t, double tout, double *h, const double y[],
                               const double ydot[], const double ewt[], const double rtol[], const double atol[],
                               Integer itol, const Zor_StiffState *state) {
    if (*h != 0.0) return;
    const double eps = state->consts.eps;
    const double tdist = std::fabs(tout - *t);
    const double w0 = std::max(std::fabs(*t), std::fabs(tout));
    if (tdist < 2.0 * eps * w0) return;

    double tol = rtol[0];
    if (itol > 2)
        for (Integer i = 0; i < n; ++i) tol = std::max(tol, rtol[i]);
    if (tol <= 0.0)
        for (Integer i = 0; i < n; ++i)
            if (y[i] != 0.0) tol = std::max(tol, atol_of(itol, atol, i) / std::fabs(y[i]));
    tol = std::min(std::max(tol, 100.0 * eps), 0.001);

    Integer ignored = 0;
    const double s = d02zac(n, ydot, ewt, &ignored, state);
    double h0 = 1.0 / std::sqrt(tol * s * s + 1.0 / (tol * w0 * w0));
    h0 = std::min(h0, tdist);
    *h = tout - *t > 0.0 ? std::fabs(h0) : -std::fabs(h0);
}
