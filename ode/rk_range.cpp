// Integration to output points chosen call by call (d02pcc) and the move of
// the end point of step-by-step integration (d02pwc).
//
// With a pair that interpolates, the range routine steps towards the
// set-up's end point with steps chosen for accuracy alone and interpolates
// at each twant as soon as a step has passed it; with the 8(7) pair it
// moves the end point of the stepping to twant and lands on it. It calls
// the one-step, reset and interpolation routines with a quiet record of its
// own and turns what they report into its own codes.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "ode/rk_checks.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

constexpr const char *kRangeName = "d02pcc";
constexpr const char *kResetName = "d02pwc";

using zor::ode::work_vector;

// The call-state checks of the range routine: true after a refusal.
bool refuse_range(Integer neq, Zor_RKState *comm, ZorError *fail) noexcept {
    using namespace zor::ode;
    if (refuse_released(comm, fail, kRangeName)) return true;
    const Integer set_up = call_state_of(comm, kSlotSetup);
    if (set_up == 1) {
        zor::report(fail, kRangeName, ZE_PREV_CALL, kSetupLong);
        return true;
    }
    if (set_up == -1) {
        zor::report(fail, kRangeName, ZE_NO_SETUP, kSetupLong);
        return true;
    }
    if (!comm->range_task) {
        zor::report(fail, kRangeName, ZE_RK_INVALID_CALL, kSetupLong, kOneStepLong, kRangeLong);
        return true;
    }
    const Integer own = call_state_of(comm, zor::ode::kSlotRange);
    if (own == 5 || own == 6) {
        zor::report(fail, kRangeName, ZE_PREV_CALL_INI, kRangeLong, kSetupLong);
        return true;
    }
    return refuse_other_neq(neq, comm, fail, kRangeName);
}

// The outcome of a step call of the range routine from the code the step
// reported: 0 to go on, 2 to 6 for the endings the range routine passes on,
// 1 for anything it cannot have expected (an internal error).
Integer step_outcome(Integer code) noexcept {
    switch (code) {
        case ZE_NOERROR: return 0;
        case ZE_RK_PDC_POINTS: return 2;
        case ZW_RK_TOO_MANY: return 3;
        case ZE_STIFF_PROBLEM: return 4;
        case ZE_RK_PDC_STEP: return 5;
        case ZE_RK_PDC_GLOBAL_ERROR_T:
        case ZE_RK_PDC_GLOBAL_ERROR_S: return 6;
        default: return 1;
    }
}

void grow_ymax(Integer neq, const double y[], double ymax[]) noexcept {
    for (Integer i = 0; i < neq; ++i) ymax[i] = std::max(ymax[i], std::fabs(y[i]));
}

// The integration from the point reached to twant, after the checks
// passed: the outcome (0, or 1 to 6 after a report). *internal tells a
// failure of an inner routine, which the caller reports.
Integer integrate(Integer neq, Zor_RKUserFn f, double twant, double *tgot, double ygot[], double ypgot[],
                  double ymax[], Zor_RKState *comm, Zor_User *user, ZorError *fail, bool *internal,
                  bool *returned) noexcept {
    Zor_RKProblem &pb = comm->problem;
    Zor_RKStepState &st = comm->step_state;
    const bool interp = comm->coeffs.interp_avail != FALSE;
    const bool first = st.first != FALSE;
    const double dir = pb.dir;
    const double sqrt_min = comm->mach.sqrt_min_normal, frac = comm->consts.min_step_frac;

    if (first) {
        comm->range_tend = pb.tend;
        if (!interp) pb.tend = twant;
        comm->range_tlast = pb.tstart;
        *tgot = pb.tstart;
        *returned = true;
        const double *y0 = work_vector(comm, comm->index.ix_y);
        for (Integer i = 0; i < neq; ++i) ymax[i] = std::fabs(y0[i]);
        if (pb.hstart == 0.0) {
            // In elapsed times, from the start at 0.
            using zor::ode::elapsed_at;
            const double to_tend = zor::ode::span_less(elapsed_at(comm, pb.tend), 0.0);
            const double to_twant = zor::ode::span_less(elapsed_at(comm, twant), 0.0);
            const double hmin = zor::ode::smallest_step(comm, 0.0, to_tend);
            st.h = std::max(hmin, std::min(std::fabs(st.h), std::fabs(to_twant)));
        }
    } else if (comm->range_tlast == comm->range_tend) {
        zor::report(fail, kRangeName, ZE_RK_TGOT_EQ_TEND, zor::ode::kRangeLong, zor::ode::kRangeLong,
                    zor::ode::kSetupLong);
        return 1;
    }

    // twant must lie beyond the point returned last and not beyond the end
    // point (a NaN lies nowhere).
    const double tend = comm->range_tend, tlast = comm->range_tlast;
    if (!((twant - tlast) * dir > 0.0)) {
        zor::report(fail, kRangeName, ZE_RK_TGOT_RANGE_TEND, zor::ode::kRangeLong);
        return 1;
    }
    if ((twant - tend) * dir > 0.0) {
        const double tol_a = std::max(sqrt_min, frac * std::max(std::fabs(tend), std::fabs(twant)));
        zor::report(fail, kRangeName,
                    std::fabs(twant - tend) >= tol_a ? ZE_RK_TGOT_RANGE_TEND : ZE_RK_TGOT_RANGE_TEND_CLOSE,
                    zor::ode::kRangeLong);
        return 1;
    }
    if (!interp) {
        const double tol_b = std::max(sqrt_min, frac * std::max(std::fabs(tlast), std::fabs(twant)));
        if (std::fabs(twant - tlast) < tol_b) {
            zor::report(fail, kRangeName, ZE_RK_TWANT_CLOSE_TGOT, zor::ode::kRangeLong, tol_b);
            return 1;
        }
        if (!first) {
            ZorError inner = zor::quiet_record();
            d02pwc(twant, comm, &inner);
            if (inner.code != ZE_NOERROR) {
                *internal = true;
                return 1;
            }
        }
    }

    const zor::ode::Span tw = zor::ode::elapsed_at(comm, twant);
    // One quiet record for the inner calls (each clears its code).
    ZorError inner = zor::quiet_record();
    for (;;) {
        // Past twant in elapsed times; a step that landed on the end point
        // (twant with the 8(7) pair) has reached it exactly.
        const bool ready =
            interp ? zor::ode::span_diff(zor::ode::reached(comm), tw) * dir >= 0.0 : st.at_tend != FALSE;
        if (ready) {
            if (interp) {
                d02pxc(neq, twant, Zor_SolDer, neq, ygot, ypgot, f, comm, user, &inner);
                if (inner.code != ZE_NOERROR) {
                    *internal = true;
                    return 1;
                }
                grow_ymax(neq, ygot, ymax);
            }
            *tgot = twant;
            return 0;
        }
        double tnow;
        d02pdc(neq, f, &tnow, ygot, ypgot, comm, user, &inner);
        const Integer outcome = step_outcome(inner.code);
        if (outcome == 0) {
            // The step point, also the one beyond twant.
            grow_ymax(neq, ygot, ymax);
            continue;
        }
        if (outcome == 1) {
            *internal = true;
            return 1;
        }
        switch (inner.code) {
            case ZE_RK_PDC_POINTS: zor::report(fail, kRangeName, ZE_RK_PCC_METHOD); break;
            case ZW_RK_TOO_MANY: zor::report(fail, kRangeName, ZW_RK_TOO_MANY, st.n_eval_saved); break;
            case ZE_STIFF_PROBLEM: zor::report(fail, kRangeName, ZE_STIFF_PROBLEM); break;
            case ZE_RK_PDC_STEP:
                zor::report(fail, kRangeName, ZE_RK_PDC_STEP, zor::ode::kRangeLong, st.h, st.t);
                break;
            case ZE_RK_PDC_GLOBAL_ERROR_T:
                zor::report(fail, kRangeName, ZE_RK_PDC_GLOBAL_ERROR_T, "tgot", "tgot", st.t);
                break;
            default: zor::report(fail, kRangeName, ZE_RK_PDC_GLOBAL_ERROR_S); break;
        }
        // The one-step routine wrote the point reached into ygot, ypgot.
        *tgot = st.t;
        grow_ymax(neq, ygot, ymax);
        return outcome;
    }
}

}  // namespace

extern "C" ZOR_API void d02pcc(Integer neq, Zor_RKUserFn f, double twant, double *tgot, double ygot[],
                               double ypgot[], double ymax[], Zor_RKState *comm, Zor_User *user,
                               ZorError *fail) {
    zor::clear_code(fail);
    Integer outcome = 1;
    bool returned = false;  // *tgot holds a point of this call
    if (!refuse_range(neq, comm, fail)) {
        Integer own = -2;
        zor::ode::call_state_table(0, zor::ode::kSlotRange, &own, comm);
        bool internal = false;
        outcome = integrate(neq, f, twant, tgot, ygot, ypgot, ymax, comm, user, fail, &internal, &returned);
        if (outcome != 1) returned = true;
        if (internal) {
            // The outputs describe the point reached, as after any other
            // ending of the integration.
            const Zor_RKWorkIndex &ix = comm->index;
            const double *y = work_vector(comm, ix.ix_y);
            const double *yp = work_vector(comm, ix.ix_yp);
            std::copy(y, y + neq, ygot);
            std::copy(yp, yp + neq, ypgot);
            *tgot = comm->step_state.t;
            returned = true;
            zor::report(fail, kRangeName, ZE_INTERNAL_ERROR);
        }
        if (returned) comm->range_tlast = *tgot;
    }
    Integer out;
    zor::ode::record_outcome(&outcome, zor::ode::kSlotRange, &out, comm);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kRangeName);
}

extern "C" ZOR_API void d02pwc(double tend_new, Zor_RKState *comm, ZorError *fail) {
    using namespace zor::ode;
    zor::clear_code(fail);
    Integer outcome = 1;
    const Integer step = call_state_of(comm, kSlotStep);
    const double t = comm->step_state.t, dir = comm->problem.dir;
    const double hmin =
        std::max(comm->mach.sqrt_min_normal,
                 comm->consts.min_step_frac * std::max(std::fabs(t), std::fabs(tend_new)));
    if (refuse_released(comm, fail, kResetName)) {
    } else if (step == 1) {
        zor::report(fail, kResetName, ZE_PREV_CALL, kSetupLong);
    } else if (comm->range_task && call_state_of(comm, zor::ode::kSlotRange) != -2) {
        zor::report(fail, kResetName, ZE_RK_INVALID_CALL, kSetupLong, kRangeLong, kResetLong);
    } else if (step == -1) {
        zor::report(fail, kResetName, ZE_MISSING_CALL, kOneStepLong, kResetLong);
    } else if (step == 5 || step == 6) {
        zor::report(fail, kResetName, ZE_PREV_CALL_INI, kOneStepLong, kSetupLong);
    } else if (dir > 0.0 && !(tend_new > t)) {
        // A NaN tend_new lies in neither direction.
        zor::report(fail, kResetName, ZE_RK_DIRECTION_POS, "t", t, "tend_new", tend_new, "tend_new", "t");
    } else if (dir < 0.0 && !(tend_new < t)) {
        zor::report(fail, kResetName, ZE_RK_DIRECTION_NEG, "t", t, "tend_new", tend_new, "tend_new", "t");
    } else if (std::fabs(tend_new - t) < hmin) {
        zor::report(fail, kResetName, ZE_RK_STEP, "t", t, "tend_new", "tend_new", "t", std::fabs(tend_new - t),
                    hmin);
    } else {
        comm->problem.tend = tend_new;
        comm->step_state.at_tend = FALSE;
        outcome = 0;
    }
    Integer out;
    zor::ode::record_outcome(&outcome, zor::ode::kSlotReset, &out, comm);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kResetName);
}
