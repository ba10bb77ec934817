// One attempted step of the Runge-Kutta suite: the stages, the propagated
// solution and the weighted local error estimate (d02pdz), the early error
// estimate of the 5(4) pair (d02pdx) and the on-scale test of the first
// step (d02pdy).
//
// Stage k's derivative K_k lives in the stage slot the pair assigns it
// (K_1 is the derivative at the start of the step). Every sum of stages
// runs in increasing stage number and skips coefficients that are exactly
// zero; that order is part of the result.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "ode/rk_stage_sum.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

using namespace zor::ode;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The stage slot that holds the derivative of stage k >= 2 (T: double or
// const double).
template <class T>
T *stage_slot(const Zor_RKCoeffs &co, Integer neq, T *stages, Integer k) noexcept {
    return stages + static_cast<std::ptrdiff_t>(co.stage_slot[k - 1] - 1) * neq;
}

// The non-zero terms of a stage sum, in increasing stage number.
struct Terms {
    double w[kMaxStages];
    const double *K[kMaxStages];
    int n = 0;
    void add(double wk, const double *Kk) noexcept {
        w[n] = wk;
        K[n] = Kk;
        ++n;
    }
};

// sum = w[0] K_1 + the sum over k = 2 .. last of the non-zero w[k-1] K_k,
// and ynew = y + h sum.
void propagate(const double *w, Integer last, const double *const K[kMaxStages], Integer neq, const double *y,
               double h, double *sum, double *ynew) noexcept {
    Terms t;
    t.add(w[0], K[0]);
    for (Integer k = 2; k <= last; ++k) {
        if (w[k - 1] != 0.0) t.add(w[k - 1], K[k - 1]);
    }
    weighted_sums(t.w, t.K, t.n, neq, [&](std::ptrdiff_t i, auto s) {
        put(sum + i, s);
        decltype(s) yi;
        get(yi, y + i);
        put(ynew + i, yi + h * s);
    });
}

// errest = h (errest - low), low the sum over k = 1 .. ns of the non-zero
// b[k-1] K_k (0 when every b[k-1] is zero).
void error_estimate(const double *b, Integer ns, const double *const K[kMaxStages], Integer neq, double h,
                    double *errest) noexcept {
    Terms t;
    for (Integer k = 1; k <= ns; ++k) {
        if (b[k - 1] != 0.0) t.add(b[k - 1], K[k - 1]);
    }
    if (t.n == 0) {
        for (Integer i = 0; i < neq; ++i) errest[i] = h * (errest[i] - 0.0);
        return;
    }
    weighted_sums(t.w, t.K, t.n, neq, [&](std::ptrdiff_t i, auto s) {
        decltype(s) e;
        get(e, errest + i);
        put(errest + i, h * (e - s));
    });
}

}  // namespace

extern "C" ZOR_API void d02pdz(Zor_RKUserFn f, Integer neq, double t, const double y[], const double yp[],
                               double stages[], double tol, double *h, double weight[], double ynew[],
                               double errest[], double *err, Zor_Boolean main, double hmin,
                               const double thres[], Zor_Boolean *first_phase, Zor_RKState *comm,
                               Zor_User *user) {
    const Zor_RKCoeffs &co = comm->coeffs;
    const Integer ns = co.n_stages;
    // K[k-1]: the derivative of stage k, yp for stage 1.
    const double *K[kMaxStages];
    K[0] = yp;
    for (Integer k = 2; k <= ns; ++k) K[k - 1] = stage_slot(co, neq, stages, k);

    for (bool again = true; again;) {
        again = false;
        if (main && *first_phase) {
            for (Integer i = 0; i < neq; ++i) weight[i] = std::max(thres[i], std::fabs(y[i]));
        }
        for (Integer k = 2; k <= ns; ++k) {
            propagate(co.a[k - 1], k - 1, K, neq, y, *h, errest, ynew);
            // The 5(4) pair can tell from its first six stages that the
            // step will fail, before paying for stages 7 and 8.
            if (co.method_no == Zor_RK_4_5 && k == 7) {
                d02pdx(neq, y, yp, *h, ynew, stages, thres, err, main, weight, &co);
                if (*err > tol) return;
            }
            // t and tk are elapsed times; f sees the time, and the last
            // stage of a step that lands on tend sees tend itself.
            const double tk = t + co.c[k - 1] * *h;
            const bool on_tend = main && comm->step_state.at_tend && co.c[k - 1] == 1.0;
            double *Kk = stage_slot(co, neq, stages, k);
            f(neq, on_tend ? comm->problem.tend : zor::ode::time_of(comm, tk), ynew, Kk, user);
            if (main) {
                ++comm->step_state.n_eval;
            } else {
                ++comm->gerr.n_eval_secondary;
            }
            if (main && *first_phase && k <= 3 && std::fabs(*h) > hmin) {
                Zor_Boolean cut;
                d02pdy(t, y, yp, tk, ynew, Kk, h, weight, &cut, comm);
                if (cut) {
                    comm->step_state.at_tend = FALSE;
                    if (std::fabs(*h) <= hmin) {
                        *h = std::copysign(hmin, *h);
                        *first_phase = FALSE;
                    }
                    again = true;
                    break;
                }
            }
        }
    }

    // A pair that is not first-same-as-last propagates bhat; the others
    // already hold the argument of their last stage, which is the new
    // solution, and its increment.
    if (!comm->consts.fsal) propagate(co.bhat, ns, K, neq, y, *h, errest, ynew);
    error_estimate(co.b, ns, K, neq, *h, errest);
    // A NaN term makes the error NaN (the steps test it so that NaN fails),
    // and so does a solution that left the finite numbers: its weight is
    // infinite and would hide any error.
    double e = 0.0;
    if (main) {
        for (Integer i = 0; i < neq; ++i) {
            const double w = std::max(thres[i], (std::fabs(y[i]) + std::fabs(ynew[i])) / 2.0);
            weight[i] = w;
            const double q = w < kInfinity ? std::fabs(errest[i] / w) : kNaN;
            if (q > e || std::isnan(q)) e = q;
        }
    } else {
        for (Integer i = 0; i < neq; ++i) {
            const double q = std::fabs(errest[i] / weight[i]);
            if (q > e || std::isnan(q)) e = q;
        }
    }
    *err = e;
}

extern "C" ZOR_API void d02pdx(Integer neq, const double y[], const double yp[], double h, const double ystage[],
                               const double stages[], const double thres[], double *err, Zor_Boolean main,
                               const double weight[], const Zor_RKCoeffs *coeffs) {
    const double *K[5] = {yp};
    double w[5];
    w[0] = coeffs->e[0];
    for (Integer j = 3; j <= 6; ++j) {
        K[j - 2] = stage_slot(*coeffs, neq, stages, j);
        w[j - 2] = coeffs->e[j - 1];
    }
    double worst = 0.0;
    weighted_sums(w, K, 5, neq, [&](std::ptrdiff_t i0, auto sum) {
        constexpr int lanes = sizeof(sum) / sizeof(double);
        double s[lanes];
        put(s, sum);
        for (int l = 0; l < lanes; ++l) {
            const std::ptrdiff_t i = i0 + l;
            const double wi =
                main ? std::max(thres[i], (std::fabs(ystage[i]) + std::fabs(y[i])) / 2.0) : weight[i];
            worst = std::max(worst, std::fabs(s[l] / wi));
        }
    });
    *err = std::fabs(h) * worst;
}

// The stage just evaluated and the start of the step give a difference
// quotient, a lower estimate of the Lipschitz constant L of the problem in
// autonomous form (t a further component, weighted by the distance to
// tend). A first step with |h| L beyond the pair's stability radius is off
// scale: it is cut to bring |h| L to the radius, by at least a half and at
// most an eighth.
extern "C" ZOR_API void d02pdy(double t, const double y[], const double yp[], double tstage, const double ystage[],
                               const double ypstage[], double *h, double weight[], Zor_Boolean *cut,
                               Zor_RKState *comm) {
    const Integer neq = comm->problem.neq;
    const Zor_RKMethodConsts &consts = comm->consts;
    double ynrm = 0.0, ystgnm = 0.0, argdif = 0.0, fdiff = 0.0;
    for (Integer i = 0; i < neq; ++i) {
        const double w = std::max(weight[i], std::fabs(ystage[i]));
        weight[i] = w;
        ynrm = std::max(ynrm, std::fabs(y[i]) / w);
        ystgnm = std::max(ystgnm, std::fabs(ystage[i]) / w);
        argdif = std::max(argdif, std::fabs(ystage[i] - y[i]) / w);
        fdiff = std::max(fdiff, std::fabs(ypstage[i] - yp[i]) / w);
    }
    const double twt = std::fabs(zor::ode::span_less(zor::ode::elapsed_at(comm, comm->problem.tend), t));
    ynrm = std::max(ynrm, std::fabs(t) / twt);
    ystgnm = std::max(ystgnm, std::fabs(tstage) / twt);
    argdif = std::max(argdif, std::fabs(tstage - t) / twt);

    *cut = FALSE;
    const double habs = std::fabs(*h);
    if (argdif > comm->mach.round_off * std::max(ynrm, ystgnm) && habs * fdiff > consts.stab_radius * argdif) {
        const double scl = consts.stab_radius * argdif / (habs * fdiff);
        *h = std::max(consts.ratio_cube_inv, std::min(scl, consts.ratio_inv)) * *h;
        *cut = TRUE;
    }
}
