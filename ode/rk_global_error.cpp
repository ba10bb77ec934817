// Global error assessment and statistics of the Runge-Kutta suite.
//
// The assessment runs a second integration alongside the main one: every
// accepted main step is integrated again, from the secondary solution, in
// n_secondary equal sub-steps of the same pair at a tolerance smaller by
// that factor. The secondary solution is then so much more accurate that
// its distance from the main solution measures the main solution's global
// error. The comparison is trusted only while the sub-steps meet their
// tolerance comfortably and the difference stays small (0.1 in weighted
// units); once it is not, the assessment has broken down and the record
// keeps the last trusted values.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "ode/rk_checks.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

constexpr const char *kName = "d02pzc";

using zor::ode::work_vector;

// Checks of d02pzc in their order: the outcome to record, 1 after a
// reported failure.
Integer check(Integer neq, Zor_RKState *comm, ZorError *fail) noexcept {
    using namespace zor::ode;
    if (refuse_released(comm, fail, kName)) return 1;
    const Integer own = call_state_of(comm, zor::ode::kSlotErrass);
    if (own == 1) {
        zor::report(fail, kName, ZE_PREV_CALL, kSetupLong);
        return 1;
    }
    if (own == -2) {
        zor::report(fail, kName, ZE_PREV_CALL_INI, kErrassLong, kSetupLong);
        return 1;
    }
    if (refuse_other_neq(neq, comm, fail, kName)) return 1;
    if (call_state_of(comm, kSlotStep) == -1) {
        zor::report(fail, kName, ZE_MISSING_CALL, comm->range_task ? kRangeLong : kOneStepLong, kErrassLong);
        return 1;
    }
    if (!comm->gerr.err_assess) {
        zor::report(fail, kName, ZE_ERRASS_REQ, kSetupLong);
        return 1;
    }
    if (comm->step_state.n_steps_ok == 0) {
        zor::report(fail, kName, ZE_RK_NOSTEP);
        return 1;
    }
    return 0;
}

}  // namespace

extern "C" ZOR_API void d02pdw(Zor_RKUserFn f, Integer neq, const double y[], double tol, double weight[],
                               double zy[], double zyp[], double zerr[], double zynew[], double zerrest[],
                               double zstages[], Integer *outcome, Zor_RKState *comm, Zor_User *user) {
    const Zor_RKStepState &step = comm->step_state;
    const Zor_RKMethodConsts &consts = comm->consts;
    const Integer nsec = consts.n_secondary;
    // The sub-steps run in elapsed times, as the main steps do.
    const double t = comm->t_elapsed;
    double tstg = t - step.h_old;
    double hsec = step.h_old / nsec;
    const double hmin = zor::ode::smallest_step(comm, t, tstg);
    if (std::fabs(hsec) < hmin) {
        *outcome = 6;
        return;
    }
    const double tolsec = tol / nsec;
    const double tol10 = tol / 10.0;
    const double *thres = work_vector(comm, comm->index.ix_thres);
    int level = 0;
    for (Integer k = 1; k <= nsec; ++k) {
        double err;
        Zor_Boolean first_phase = FALSE;
        d02pdz(f, neq, tstg, zy, zyp, zstages, tolsec, &hsec, weight, zynew, zerrest, &err, FALSE, hmin, thres,
               &first_phase, comm, user);
        // One sub-step at its tolerance, or two well above the main
        // tolerance's tenth, make the secondary solution no better than
        // the main one. A NaN error says as much.
        if (!(err < tolsec)) {
            level = 2;
        } else if (err > tol10) {
            ++level;
        }
        if (level >= 2) {
            *outcome = 6;
            return;
        }
        // The sub-step ends measured back from t, so that the last one
        // ends at t exactly.
        tstg = t - static_cast<double>(nsec - k) * hsec;
        std::copy(zynew, zynew + neq, zy);
        if (consts.fsal) {
            const double *last = zstages + static_cast<std::ptrdiff_t>(consts.last_slot - 1) * neq;
            std::copy(last, last + neq, zyp);
        } else {
            f(neq, zor::ode::time_of(comm, tstg), zy, zyp, user);
            ++comm->gerr.n_eval_secondary;
        }
    }

    Zor_RKGlobalErr &gerr = comm->gerr;
    double m = gerr.max_err, tm = gerr.t_max_err;
    for (Integer i = 0; i < neq; ++i) {
        const double d = std::fabs(zy[i] - y[i]) / weight[i];
        if (d > m) {
            m = d;
            tm = step.t;
        }
    }
    if (m > 0.1) {
        *outcome = 6;
        return;
    }
    gerr.max_err = m;
    gerr.t_max_err = tm;
    for (Integer i = 0; i < neq; ++i) {
        const double d = std::fabs(zy[i] - y[i]) / weight[i];
        zerr[i] += d * d;
    }
}

extern "C" ZOR_API void d02pzc(Integer neq, double rms_err[], double *max_err, double *t_max_err, Zor_RKState *comm,
                               ZorError *fail) {
    zor::clear_code(fail);
    Integer outcome = check(neq, comm, fail);
    if (outcome == 0) {
        const double *zerr = work_vector(comm, comm->gerr.ix_zerr);
        const double steps = static_cast<double>(comm->step_state.n_steps_ok);
        for (Integer i = 0; i < neq; ++i) rms_err[i] = std::sqrt(zerr[i] / steps);
        *max_err = comm->gerr.max_err;
        *t_max_err = comm->gerr.t_max_err;
        // After an integration that cannot go on, these values are final:
        // one answer, then a refusal.
        const Integer last_step = zor::ode::call_state_of(comm, zor::ode::kSlotStep);
        if (last_step == 5 || last_step == 6) outcome = -2;
    }
    Integer out;
    zor::ode::record_outcome(&outcome, zor::ode::kSlotErrass, &out, comm);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}

extern "C" ZOR_API void d02pyc(Integer *n_eval_total, Integer *step_cost, double *waste, Integer *n_steps_ok,
                               double *h_next, Zor_RKState *comm) {
    const Zor_RKStepState &step = comm->step_state;
    Integer total = step.n_eval + step.n_eval_saved;
    if (comm->gerr.err_assess) total += comm->gerr.n_eval_secondary;
    *n_eval_total = total;
    *step_cost = static_cast<Integer>(comm->consts.cost);
    *waste = step.n_steps_ok > 1 ? static_cast<double>(step.n_steps_failed) /
                                       (static_cast<double>(step.n_steps_failed) + step.n_steps_ok)
                                 : 0.0;
    *n_steps_ok = step.n_steps_ok;
    *h_next = step.h;
}
