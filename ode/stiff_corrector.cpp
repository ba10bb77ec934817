// The corrector iteration of a stiff step (d02nmv), one turn per residual
// evaluation. Newton iteration accumulates the correction of y in acor
// (y = ysave(., 0) + acor, y' = (acor / el0 + ysave(., 1)) / h);
// functional iteration accumulates the correction of y' (y' = ysave(., 1)
// / h + acor, y = ysave(., 0) + h el0 acor) and steps y' towards g.
#include <algorithm>
#include <cmath>

#include "ode/stiff_work.h"
#include "zorvane/d02.h"

namespace {

namespace st = zor::ode::stiff;

constexpr Integer kNewtonNew = 1;
constexpr Integer kNewtonOld = 2;
constexpr Integer kFunctional = 6;

bool starts_attempt(Integer inln) noexcept {
    return inln == kNewtonNew || inln == kNewtonOld || inln == kFunctional;
}

// An attempt ends: converged (1) or not (2); the task goes idle.
void finish(Integer *task, Integer *inln, Integer outcome) noexcept {
    *inln = outcome;
    *task = 0;
}

}  // namespace

extern "C" ZOR_API void d02nmv(Integer neq, double y[], double ydot[], const double ysave[], Integer neqmax,
                               const double resid[], double acor[], const double ewt[], Integer *task,
                               Integer *inln, const double *h, const double *el0, const double dmask[],
                               Zor_StiffState *state) {
    Zor_StiffCorrector &c = state->corr;
    const double uround = state->consts.eps;
    Integer ignored = 0;

    if (starts_attempt(*inln)) {
        c.corr_scale = std::fabs(c.corr_scale);
        if (c.corr_scale < uround) c.corr_scale = 1.0;
        if (c.max_corr_iters < 0) c.max_corr_iters = 3;
        c.del_prev = 0.0;
        c.corr_count = 0;
        double w = d02zac(neq, y, ewt, &ignored, state) + 1.0;
        if (*inln == kFunctional) w /= std::fabs(*h * *el0);
        c.del_limit = w / uround;
        c.del_floor = uround * w;
        if (*inln == kNewtonNew) c.conv_rate = 0.7;
        *task = *inln;
        *inln = 0;
        return;
    }
    if (*inln >= 3 && *inln <= 5) {
        *task = 0;
        return;
    }

    if (*task >= 3 && *task <= 5) {
        finish(task, inln, *task);
        return;
    }
    if (!starts_attempt(*task)) {
        finish(task, inln, -1);
        return;
    }
    const bool functional = *task == kFunctional;
    if (c.corr_count == 0) {
        std::fill(acor, acor + std::max<Integer>(neq, 0), 0.0);
        c.hel0 = *h * *el0;
        if (functional) c.conv_rate = 0.0;
    }
    if (c.max_corr_iters == 0) {
        finish(task, inln, 1);
        return;
    }

    const double del = d02zac(neq, resid, ewt, &ignored, state);
    c.del = del;
    // A NaN residual (or y) fails the iteration at once.
    if (!(del <= c.del_limit) || (c.corr_count > 0 && del > std::max(0.9 * c.del_prev, c.del_floor))) {
        finish(task, inln, 2);
        return;
    }

    const double hel0 = c.hel0;
    if (functional) {
        // The fixed-point step y' <- g in differential rows (resid = g - y'),
        // a damped step scaled by 1 / (h el0) in algebraic rows (dmask 0).
        for (Integer i = 0; i < neq; ++i) {
            const double step = dmask[i] == 0.0 ? 0.9 / hel0 : 1.0;
            acor[i] += step * resid[i];
            ydot[i] = ysave[st::history_at(i, 1, neqmax)] / *h + acor[i];
            y[i] = ysave[st::history_at(i, 0, neqmax)] + hel0 * acor[i];
        }
    } else {
        for (Integer i = 0; i < neq; ++i) {
            acor[i] += c.corr_scale * resid[i];
            ydot[i] = (acor[i] / *el0 + ysave[st::history_at(i, 1, neqmax)]) / *h;
            y[i] = ysave[st::history_at(i, 0, neqmax)] + acor[i];
        }
    }

    if (c.corr_count > 0) {
        c.del_prev = std::max(c.del_prev, std::max(del, 1.0) * state->consts.tiny);
        c.conv_rate = std::max(del / c.del_prev, 0.2 * c.conv_rate);
    }
    double dcon = std::min(1.5 * c.conv_rate, 1.0) * 2.5 * del;
    if (functional) dcon *= std::fabs(hel0);
    if (dcon > 1e20) {
        finish(task, inln, 2);
        return;
    }
    if (dcon <= 1.0 && (c.corr_count > 0 || *task == kNewtonOld)) {
        finish(task, inln, 1);
        return;
    }

    c.corr_count += 1;
    if (c.corr_count == c.max_corr_iters || (c.corr_count >= 2 && del > 0.9 * c.del_prev)) {
        finish(task, inln, 2);
        return;
    }
    c.del_prev = del;
    if (*task == kNewtonNew) *task = kNewtonOld;
    *inln = 0;
}
