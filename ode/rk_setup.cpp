// Set-up and release of a Runge-Kutta problem.
//
// The set-up fills the caller's record: check words and a fresh call-state
// table first (so that a failed set-up still blocks the integrators), then
// the checks, the coefficient set, the initial step and the one work array
// of the problem, whose layout the record's positions describe. Each check
// is written as the negation of its acceptance test, so that a NaN fails it
// with the check's own report.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

constexpr const char *kName = "d02pvc";

using zor::ode::work_vector;

// Steps 3 to 12 of the set-up after the record's table was reset: returns
// 0 on success, 1 after a reported failure.
Integer set_up(Integer neq, double tstart, const double ystart[], double tend, double tol,
               const double thres[], Zor_RK_method method, Zor_RK_Task task, Zor_Boolean errass,
               double hstart, Zor_RKState *comm, ZorError *fail) noexcept {
    comm->range_tend = 0.0;
    comm->range_tlast = 0.0;
    comm->h_avg = 0.0;
    comm->err_old = 0.0;
    comm->ended_at_tend = FALSE;
    comm->first_phase = FALSE;
    comm->interp_stages_done = FALSE;
    comm->n_tend_steps = 0;
    comm->ix_ynew = 0;
    comm->ix_ypold = 0;
    comm->n_fail_stiff = 0;
    comm->interp_coef_offset = 0;
    comm->interp_work_len = 0;
    comm->interp_nwant = -1;
    comm->interp_work = nullptr;
    comm->work = nullptr;

    Zor_RKMachConsts &mach = comm->mach;
    d02pvy(&mach);

    if (task != Zor_RK_Range && task != Zor_RK_OneStep) {
        zor::report(fail, kName, ZE_BAD_PARAM, "task");
        return 1;
    }
    if (neq < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "neq", "1", "neq", neq);
        return 1;
    }
    if (errass != 0 && errass != 1) {
        zor::report(fail, kName, ZE_BAD_PARAM, "errass");
        return 1;
    }
    if (method != Zor_RK_2_3 && method != Zor_RK_4_5 && method != Zor_RK_7_8) {
        zor::report(fail, kName, ZE_BAD_PARAM, "method");
        return 1;
    }
    if (tstart == tend) {
        zor::report(fail, kName, ZE_2_REAL_ARG_EQ, "tstart", tstart, "tend", tend, "tstart", "tend");
        return 1;
    }
    // An infinite end has no last step, and an infinite start makes every
    // step size infinite. (A NaN one is refused below, with the range.)
    if (std::isinf(tstart) || std::isinf(tend)) {
        zor::report(fail, kName, ZE_BAD_PARAM, std::isinf(tstart) ? "tstart" : "tend");
        return 1;
    }
    if (!(tol >= mach.round_off && tol <= 0.01)) {
        zor::report(fail, kName, ZE_REAL_RANGE_CONS, "tol", tol, "10*machine precision", mach.round_off,
                    "tol", "10*machine precision  <= tol <= 0.01");
        return 1;
    }
    for (Integer i = 0; i < neq; ++i) {
        if (!(thres[i] >= mach.sqrt_min_normal)) {
            zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "thres", i, thres[i], "thres", i, ">= ",
                        mach.sqrt_min_normal);
            return 1;
        }
    }

    Integer n_slots, needs_stages;
    d02pvz(method, &n_slots, &needs_stages, &comm->coeffs, &comm->consts, &mach);
    const Zor_RKMethodConsts &consts = comm->consts;

    comm->range_task = task == Zor_RK_Range ? TRUE : FALSE;
    Zor_RKProblem &problem = comm->problem;
    Zor_RKStepState &step = comm->step_state;
    problem.neq = neq;
    problem.tstart = tstart;
    problem.tend = tend;
    step.t = tstart;
    step.t_old = tstart;
    comm->t_origin = tstart;
    comm->t_elapsed = 0.0;
    comm->t_old_elapsed = 0.0;
    problem.dir = tend - tstart > 0.0 ? 1.0 : -1.0;

    // The caller's first step is kept only when it lies between the
    // smallest step the precision allows and the whole range; otherwise
    // (NaN included) the first step is computed, from an eighth of the
    // range, at least the smallest step at the start in elapsed times (as
    // the first step call bounds it), so that far from t = 0 the guess is
    // that of the start at 0.
    const double range = std::fabs(tend - tstart);
    const double hmin =
        std::max(mach.sqrt_min_normal, consts.min_step_frac * std::max(std::fabs(tstart), std::fabs(tend)));
    double hs = std::fabs(hstart);
    if (!(hs <= range && hs >= hmin)) hs = 0.0;
    problem.hstart = hs;
    const double hmin_elapsed = zor::ode::smallest_step(comm, 0.0, tend - tstart);
    step.h = hs == 0.0 ? std::max(hmin_elapsed, range / consts.ratio_cube) : hs;

    step.h_old = 0.0;
    problem.tol = tol;
    step.n_eval = 0;
    step.n_eval_saved = 0;
    step.n_steps_ok = 0;
    step.n_steps_failed = 0;
    step.first = TRUE;
    step.at_tend = FALSE;

    // The layout, in 64 bits: positions that an Integer cannot hold mean an
    // array that cannot be described, reported as an allocation failure.
    const std::int64_t n = neq, s = n_slots;
    std::int64_t p = 1 + (7 + s) * n;
    std::int64_t zstages = 1, zy = 1, zyp = 1, zerrest = 1, zerr = 1, zynew = 1;
    const bool assess = errass == 1;
    if (assess) {
        if (needs_stages != 0) {
            zstages = p;
            p += s * n;
        } else {
            zstages = 1 + 7 * n;
        }
        zy = p, zyp = p + n, zerrest = p + 2 * n, zerr = p + 3 * n, zynew = p + 4 * n;
        p += 5 * n;
    }
    Zor_RKGlobalErr &gerr = comm->gerr;
    gerr.max_err = 0.0;
    gerr.t_max_err = tstart;
    gerr.n_eval_secondary = 0;
    gerr.err_assess = assess ? TRUE : FALSE;
    gerr.err_assess_failed = FALSE;
    const std::int64_t total = p - 1;
    if (total > INT32_MAX) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return 1;
    }
    Zor_RKWorkIndex &ix = comm->index;
    ix.ix_thres = 1;
    ix.ix_errest = static_cast<Integer>(1 + n);
    ix.ix_weight = static_cast<Integer>(1 + 2 * n);
    ix.ix_yold = static_cast<Integer>(1 + 3 * n);
    ix.ix_scratch = static_cast<Integer>(1 + 4 * n);
    ix.ix_y = static_cast<Integer>(1 + 5 * n);
    ix.ix_yp = static_cast<Integer>(1 + 6 * n);
    ix.ix_stages = static_cast<Integer>(1 + 7 * n);
    gerr.ix_zstages = static_cast<Integer>(zstages);
    gerr.ix_zy = static_cast<Integer>(zy);
    gerr.ix_zyp = static_cast<Integer>(zyp);
    gerr.ix_zerrest = static_cast<Integer>(zerrest);
    gerr.ix_zerr = static_cast<Integer>(zerr);
    gerr.ix_zynew = static_cast<Integer>(zynew);

    zor::Buffer<double> work(static_cast<std::size_t>(total));
    if (!work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return 1;
    }
    comm->work = work.release();

    if (!(range >= hmin)) {
        zor::report(fail, kName, ZE_2_REAL_ARG_TOO_CLOSE, "tend", tend, "tstart", tstart, "tend", "tstart",
                    ">=", hmin);
        return 1;
    }
    std::copy(thres, thres + neq, work_vector(comm, ix.ix_thres));
    std::copy(ystart, ystart + neq, work_vector(comm, ix.ix_y));
    if (assess) std::fill(work_vector(comm, gerr.ix_zerr), work_vector(comm, gerr.ix_zerr) + neq, 0.0);
    return 0;
}

}  // namespace

extern "C" ZOR_API void d02pvc(Integer neq, double tstart, const double ystart[], double tend, double tol,
                               const double thres[], Zor_RK_method method, Zor_RK_Task task,
                               Zor_Boolean errass, double hstart, Zor_RKState *comm, ZorError *fail) {
    zor::clear_code(fail);
    comm->check_word1 = ZOR_CHECK_WORD1;
    comm->check_word2 = ZOR_CHECK_WORD2;
    Integer state = -1;
    zor::ode::call_state_table(0, zor::ode::kSlotSetup, &state, comm);

    Integer outcome =
        set_up(neq, tstart, ystart, tend, tol, thres, method, task, errass, hstart, comm, fail);
    Integer out;
    zor::ode::record_outcome(&outcome, zor::ode::kSlotSetup, &out, comm);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}

// Frees only what the set-up and the interpolation allocated, and only in a
// record that a set-up has marked, so that a record never set up (whose
// pointers are whatever its memory held) is left alone.
extern "C" ZOR_API void d02ppc(Zor_RKState *comm) {
    if (comm == nullptr || comm->check_word1 != ZOR_CHECK_WORD1 || comm->check_word2 != ZOR_CHECK_WORD2) return;
    if (comm->work != nullptr) {
        zor::raw_free(comm->work);
        comm->work = nullptr;
    }
    if (comm->interp_work != nullptr) {
        zor::raw_free(comm->interp_work);
        comm->interp_work = nullptr;
    }
    Integer freed = 8;
    zor::ode::call_state_table(0, zor::ode::kSlotFree, &freed, comm);
}
