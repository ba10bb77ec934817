// One step of the Runge-Kutta suite with step-size control (d02pdc).
//
// A call takes one successful step towards tend: it attempts steps with the
// pair of the record (d02pdz), halving or shrinking the step after a failed
// attempt, and accepts the first attempt whose weighted local error meets
// tol. The next step size follows the error of the accepted one, corrected
// by how the error changed since the step before (a steady error ratio says
// the step size already tracks the solution). The first call also chooses
// the first step: from the size of y' when the caller gave none, and by
// growing a first step that succeeds too easily and trying it again.
//
// Before the first attempt of a call the step watches for trouble that
// stopping serves the caller better than stepping: more than 5000
// evaluations, a stiff problem (d02pdv), a step size below what the
// precision allows, and many short calls ending at a tend moved each time.
// After the step, when asked, the global error assessment (d02pdw) runs; if
// it breaks down the step is taken back so that the outputs stay at the
// last point whose error was assessed.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "ode/rk_checks.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

constexpr const char *kName = "d02pdc";

// Evaluations of f between two warnings, and the budget of the stiffness
// test.
constexpr Integer kEvalLimit = 5000;

using zor::ode::work_vector;

// The call-state checks in their order: 0, or 1 after a reported failure.
Integer check(Integer neq, Zor_RKState *comm, ZorError *fail) noexcept {
    using namespace zor::ode;
    const Integer set_up = call_state_of(comm, kSlotSetup);
    if (set_up == 1) {
        zor::report(fail, kName, ZE_PREV_CALL, kSetupLong);
        return 1;
    }
    if (set_up == -1) {
        zor::report(fail, kName, ZE_NO_SETUP, kSetupLong);
        return 1;
    }
    if (comm->range_task && call_state_of(comm, kSlotRange) != -2) {
        comm->range_task = FALSE;
        zor::report(fail, kName, ZE_RK_INVALID_CALL, kSetupLong, kRangeLong, kOneStepLong);
        return 1;
    }
    const Integer own = call_state_of(comm, zor::ode::kSlotStep);
    if (own == 5 || own == 6) {
        zor::report(fail, kName, ZE_PREV_CALL_INI, kOneStepLong, kSetupLong);
        return 1;
    }
    if (refuse_other_neq(neq, comm, fail, kName)) return 1;
    if (refuse_released(comm, fail, kName)) return 1;
    return 0;
}

// The first call: f at the start, the weights, and the first step when the
// set-up kept none: the step over which y' changes y by tol^(1/(order+1))
// in weighted units, no longer than the set-up's guess and no shorter than
// the precision allows. Components at zero do not count (their weight is
// the threshold, often tiny, which would make any step look long).
void start(Integer neq, Zor_RKUserFn f, double ynow[], double ypnow[], Zor_RKState *comm, Zor_User *user) noexcept {
    Zor_RKStepState &st = comm->step_state;
    const Zor_RKProblem &pb = comm->problem;
    const Zor_RKWorkIndex &ix = comm->index;
    comm->ended_at_tend = FALSE;
    comm->n_tend_steps = 0;
    comm->n_fail_stiff = 0;
    comm->ix_ynew = ix.ix_scratch;
    comm->ix_ypold = ix.ix_scratch;

    const double *y = work_vector(comm, ix.ix_y);
    double *yp = work_vector(comm, ix.ix_yp);
    f(neq, st.t, y, yp, user);
    ++st.n_eval;
    std::copy(y, y + neq, ynow);
    std::copy(yp, yp + neq, ypnow);
    if (comm->gerr.err_assess) {
        std::copy(y, y + neq, work_vector(comm, comm->gerr.ix_zy));
        std::copy(yp, yp + neq, work_vector(comm, comm->gerr.ix_zyp));
    }
    const double *thres = work_vector(comm, ix.ix_thres);
    double *weight = work_vector(comm, ix.ix_weight);
    for (Integer i = 0; i < neq; ++i) weight[i] = thres[i] < std::fabs(ynow[i]) ? std::fabs(ynow[i]) : thres[i];

    comm->first_phase = pb.hstart == 0.0 ? TRUE : FALSE;
    if (!comm->first_phase) return;
    double h = std::fabs(st.h);
    double ypnorm = 0.0;
    for (Integer i = 0; i < neq; ++i) {
        if (ynow[i] != 0.0) ypnorm = std::max(ypnorm, std::fabs(ypnow[i]) / weight[i]);
    }
    const double tau = std::pow(pb.tol, comm->consts.expon);
    if (h * ypnorm > tau) h = tau / ypnorm;
    // The smallest step at the start and at tend, in elapsed times.
    const double to_tend = zor::ode::span_less(zor::ode::elapsed_at(comm, pb.tend), 0.0);
    const double hmin = zor::ode::smallest_step(comm, 0.0, to_tend);
    st.h = pb.dir * std::max(h, hmin);
}

// Steps the record by one successful step (or stops before it): the
// outcome, 0 or 2 to 6, or 1 after a refusal.
Integer step(Integer neq, Zor_RKUserFn f, double ynow[], double ypnow[], Zor_RKState *comm, Zor_User *user,
             ZorError *fail) noexcept {
    Zor_RKStepState &st = comm->step_state;
    const Zor_RKProblem &pb = comm->problem;
    const Zor_RKMethodConsts &k = comm->consts;
    const Zor_RKWorkIndex &ix = comm->index;
    if (!st.first && st.at_tend) {
        zor::report(fail, kName, ZE_RK_PDC_TEND, pb.tend);
        return 1;
    }
    if (st.first) start(neq, f, ynow, ypnow, comm, user);

    const double dir = pb.dir, tend = pb.tend, tol = pb.tol;
    double *y = work_vector(comm, ix.ix_y);
    double *yp = work_vector(comm, ix.ix_yp);
    double *yold = work_vector(comm, ix.ix_yold);
    double *weight = work_vector(comm, ix.ix_weight);
    double *errest = work_vector(comm, ix.ix_errest);
    double *stages = work_vector(comm, ix.ix_stages);
    double *ynew = work_vector(comm, comm->ix_ynew);
    const double *thres = work_vector(comm, ix.ix_thres);

    // The point reached and tend in elapsed times.
    const double e = comm->t_elapsed;
    const zor::ode::Span te = zor::ode::elapsed_at(comm, tend);
    bool failed = false;            // an attempt of this call failed
    bool may_grow = st.first != 0;  // the first step may still be enlarged and redone
    double err = 0.0, beta = 0.0;
    for (;;) {
        st.h = std::copysign(st.h, dir);
        // Never past tend; and rather two equal steps than a long one
        // followed by a very short one.
        st.at_tend = zor::ode::elapsed_less(e + st.h, te) * dir >= 0.0 ? TRUE : FALSE;
        if (st.at_tend) {
            st.h = zor::ode::span_less(te, e);
        } else if (zor::ode::elapsed_less(e + 2.0 * st.h, te) * dir >= 0.0) {
            st.h = zor::ode::span_less(te, e) / 2.0;
        }
        const double hmin = zor::ode::smallest_step(comm, e, e + st.h);
        if (std::fabs(st.h) < hmin) {
            zor::report(fail, kName, ZE_RK_PDC_STEP, zor::ode::kOneStepLong, st.h, st.t);
            return 5;
        }
        // Attempts of calls that began at a tend the caller keeps moving:
        // output that an interpolant would give far more cheaply.
        if (comm->ended_at_tend) {
            ++comm->n_tend_steps;
            if (comm->n_tend_steps >= 100 && comm->n_tend_steps >= st.n_steps_ok / 3) {
                zor::report(fail, kName, ZE_RK_PDC_POINTS);
                comm->n_tend_steps = 0;
                return 2;
            }
        }
        if (!failed) {
            if (st.n_eval > kEvalLimit) {
                zor::report(fail, kName, ZW_RK_TOO_MANY, st.n_eval);
                st.n_eval_saved += st.n_eval;
                st.n_eval = 0;
                return 3;
            }
            Integer stiff = 0;
            char msg[zor::kReportBufferSize];
            d02pdv(neq, f, comm->h_avg, &comm->n_fail_stiff, kEvalLimit, comm->work, &stiff, comm, user, msg);
            if (stiff != 0) {
                zor::report(fail, kName, ZE_STIFF_PROBLEM);
                return 4;
            }
        }

        d02pdz(f, neq, e, y, yp, stages, tol, &st.h, weight, ynew, errest, &err, TRUE, hmin, thres,
               &comm->first_phase, comm, user);
        if (!(err <= tol)) {
            // Failures of the first step only halve it (its size was a
            // guess); later ones shrink the step by what the error asks,
            // and halve it once one has failed already. A NaN error (f
            // turned NaN or infinite, or the solution overflowed) fails
            // too: the halvings end at the smallest step allowed.
            double alpha;
            if (st.first) {
                may_grow = false;
                alpha = k.ratio_inv;
            } else {
                ++st.n_steps_failed;
                ++comm->n_fail_stiff;
                alpha = failed ? k.ratio_inv : std::max(k.ratio_inv, k.safety * std::pow(tol / err, k.expon));
            }
            st.h = alpha * st.h;
            failed = true;
            continue;
        }
        double alpha = std::pow(err / tol, k.expon);
        if (!st.first) {
            // The history factor, from the signed step sizes: in the
            // negative direction q1 and q2 are both negative and the
            // comparison leaves alpha alone.
            const double q1 = std::pow(err, k.expon) / st.h;
            const double q2 = std::pow(comm->err_old, k.expon) / st.h_old;
            if (q1 < 100.0 * q2 && q2 < 100.0 * q1) alpha = alpha * q1 / q2;
        }
        beta = k.ratio_cube;
        if (alpha * k.ratio_cube > k.safety) beta = k.safety / alpha;
        if (st.first) {
            comm->first_phase = FALSE;
            if (may_grow && !st.at_tend && beta > k.ratio_sq) {
                st.h = beta * st.h;
                continue;
            }
            may_grow = false;
        }
        break;
    }

    // Accept the step.
    beta = std::min(beta, k.ratio);
    if (failed) beta = std::min(beta, 1.0);
    beta = std::max(beta, k.ratio_inv);
    st.h_old = st.h;
    st.h = beta * st.h;
    comm->h_avg = st.first ? st.h_old : 0.9 * comm->h_avg + 0.1 * st.h_old;
    st.first = FALSE;
    comm->err_old = err;
    // A last step lands on tend exactly.
    st.t_old = st.t;
    comm->t_old_elapsed = e;
    comm->t_elapsed = st.at_tend ? te.hi : e + st.h_old;
    st.t = st.at_tend ? tend : zor::ode::time_of(comm, comm->t_elapsed);
    ++st.n_steps_ok;
    // ynew and ypold are one vector: component by component it gives up
    // the new solution and takes the derivative at the start of the step.
    double *ypold = work_vector(comm, comm->ix_ypold);
    for (Integer i = 0; i < neq; ++i) {
        yold[i] = y[i];
        y[i] = ynew[i];
        ypold[i] = yp[i];
    }
    if (k.fsal) {
        const double *last = stages + static_cast<std::ptrdiff_t>(k.last_slot - 1) * neq;
        std::copy(last, last + neq, yp);
    } else {
        f(neq, st.t, y, yp, user);
        ++st.n_eval;
    }

    Zor_RKGlobalErr &gerr = comm->gerr;
    if (!gerr.err_assess) return 0;
    Integer outcome = 0;
    d02pdw(f, neq, y, tol, weight, work_vector(comm, gerr.ix_zy), work_vector(comm, gerr.ix_zyp),
           work_vector(comm, gerr.ix_zerr), work_vector(comm, gerr.ix_zynew), work_vector(comm, gerr.ix_zerrest),
           work_vector(comm, gerr.ix_zstages), &outcome, comm, user);
    if (outcome != 6) return 0;
    // Take the step back: the outputs stay where the assessment last held.
    --st.n_steps_ok;
    gerr.err_assess_failed = TRUE;
    st.at_tend = FALSE;
    st.t = st.t_old;
    comm->t_elapsed = comm->t_old_elapsed;
    st.h = st.h_old;
    std::copy(yold, yold + neq, y);
    std::copy(ypold, ypold + neq, yp);
    if (st.n_steps_ok > 1) {
        zor::report(fail, kName, ZE_RK_PDC_GLOBAL_ERROR_T, "tnow", "tnow", st.t);
    } else {
        zor::report(fail, kName, ZE_RK_PDC_GLOBAL_ERROR_S);
    }
    return 6;
}

}  // namespace

extern "C" ZOR_API void d02pdc(Integer neq, Zor_RKUserFn f, double *tnow, double ynow[], double ypnow[],
                               Zor_RKState *comm, Zor_User *user, ZorError *fail) {
    zor::clear_code(fail);
    Integer outcome = check(neq, comm, fail);
    if (outcome == 0) outcome = step(neq, f, ynow, ypnow, comm, user, fail);
    if (outcome != 1) {
        Zor_RKStepState &st = comm->step_state;
        *tnow = st.t;
        // tend is reached by the step that landed on it: far from t = 0 the
        // time of a shorter step can round to tend too.
        st.at_tend = outcome == 0 && st.at_tend ? TRUE : FALSE;
        comm->ended_at_tend = st.at_tend;
        const double *y = work_vector(comm, comm->index.ix_y);
        const double *yp = work_vector(comm, comm->index.ix_yp);
        std::copy(y, y + neq, ynow);
        std::copy(yp, yp + neq, ypnow);
        if (outcome == 0) {
            // The step just taken may be interpolated.
            Integer stale = -2;
            zor::ode::call_state_table(0, zor::ode::kSlotInterp, &stale, comm);
        }
    }
    zor::ode::refresh_statistics(comm);
    Integer out;
    zor::ode::record_outcome(&outcome, zor::ode::kSlotStep, &out, comm);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
