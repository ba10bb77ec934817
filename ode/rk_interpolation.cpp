// Interpolation within the last step of the Runge-Kutta suite (d02pxc).
//
// The interpolant of a step is a polynomial in sigma = (twant - t)/h_old,
// expanded about the step's end t:
//
//   y(twant) = y + sigma (h_old y' + sigma (P0 + sigma (P1 + ... ))),
//
// so that it returns y exactly at t and the step's start at sigma = -1.
// The 3(2) pair uses the cubic Hermite form through both ends (no extra
// work); the 5(4) pair a polynomial of degree 6 from its eight stages and
// three more, evaluated once per step on the first call after the step.
// The coefficient vectors are formed once per step for the leading nwant
// components and kept in the record, so that further points of the same
// step cost only the evaluation.
#include <cstddef>
#include <cstring>

#include "frame/alloc.h"
#include "frame/report.h"
#include "ode/rk_checks.h"
#include "ode/rk_stage_sum.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

constexpr const char *kName = "d02pxc";

using zor::ode::work_vector;
using zor::ode::get;
using zor::ode::put;
using zor::ode::weighted_sums;

// The argument checks in their order: true after a reported refusal.
bool refuse(Integer neq, Zor_RK_Request reqest, Integer nwant, Zor_RKState *comm, ZorError *fail) noexcept {
    using namespace zor::ode;
    if (refuse_released(comm, fail, kName)) return true;
    const Integer step_state = call_state_of(comm, kSlotStep);
    if (step_state == 1) {
        zor::report(fail, kName, ZE_PREV_CALL, kSetupLong);
        return true;
    }
    if (comm->range_task && call_state_of(comm, kSlotRange) != -2) {
        zor::report(fail, kName, ZE_RK_INVALID_CALL, kSetupLong, kRangeLong, kInterpLong);
        return true;
    }
    if (step_state == -1) {
        zor::report(fail, kName, ZE_MISSING_CALL, kOneStepLong, kInterpLong);
        return true;
    }
    if (step_state > 1) {
        zor::report(fail, kName, ZE_PREV_CALL_INI, kOneStepLong, kSetupLong);
        return true;
    }
    if (neq != comm->problem.neq) {
        // This routine names the set-up by its code in the second place.
        zor::report(fail, kName, ZE_NEQ, kSetupLong, neq, "d02pvc", comm->problem.neq);
        return true;
    }
    if (reqest != Zor_Sol && reqest != Zor_Der && reqest != Zor_SolDer) {
        zor::report(fail, kName, ZE_BAD_PARAM, "reqest");
        return true;
    }
    if (nwant > comm->problem.neq) {
        zor::report(fail, kName, ZE_2_INT_ARG_GT, "nwant", nwant, "neq", comm->problem.neq, "nwant", "neq");
        return true;
    }
    if (nwant < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nwant", "1", "nwant", nwant);
        return true;
    }
    if (comm->coeffs.method_no == Zor_RK_7_8) {
        zor::report(fail, kName, ZE_RK_PX_METHOD);
        return true;
    }
    return false;
}

// Makes interp_work hold at least what nwant components need: 1 unused
// double for the 3(2) pair (its coefficients live in the stage storage),
// the tenth stage and five coefficient vectors for the 5(4) pair. A larger
// nwant grows the block, keeping what it held (the tenth stage); it never
// shrinks. False on an allocation failure, which leaves the old block and
// its length alone.
bool reserve(Integer nwant, Zor_RKState *comm) noexcept {
    const std::size_t neq = static_cast<std::size_t>(comm->problem.neq);
    const bool p45 = comm->coeffs.method_no == Zor_RK_4_5;
    std::size_t want = 1;
    if (comm->interp_work_len == 0) {
        if (p45) want = neq + 5 * static_cast<std::size_t>(nwant);
        double *block = zor::alloc_array<double>(want);
        if (block == nullptr) return false;
        comm->interp_work = block;
        comm->interp_coef_offset = p45 ? comm->problem.neq : 0;
        comm->interp_work_len = nwant;
        return true;
    }
    if (comm->interp_work_len >= nwant) return true;
    const std::size_t held = p45 ? neq + 5 * static_cast<std::size_t>(comm->interp_work_len) : 1;
    want = neq + 5 * static_cast<std::size_t>(nwant);
    double *block = zor::alloc_array<double>(want);
    if (block == nullptr) return false;
    std::memcpy(block, comm->interp_work, held * sizeof(double));
    zor::raw_free(comm->interp_work);
    comm->interp_work = block;
    comm->interp_work_len = nwant;
    return true;
}

// The 5(4) stages: K1 = ypold, K2 .. K7 in stage slots 1 .. 6, K8 = yp,
// K9 in slot 7, K10 in xstage, K11 in slot 1 (over K2, which the
// interpolant weights by zero). Slot 1 still holds K2 while the argument of
// stage 11 is formed.
// The extra stages are evaluated at the times origin + (start + c h_old),
// start the step's start as an elapsed time from origin.
void form_coefficients(Zor_RKUserFn f, Integer neq, Integer nwant, const double y[], const double yp[],
                       const double yold[], const double ypold[], double stages[], Zor_Boolean calstg,
                       double xstage[], double ytemp[], double p[], double origin, double start,
                       Zor_RKStepState *step, const Zor_RKCoeffs *coeffs, Zor_User *user) noexcept {
    const double h = step->h_old;
    const std::ptrdiff_t n = neq, nw = nwant;
    if (coeffs->method_no == Zor_RK_2_3) {
        double *p0 = p, *p1 = p + nw;
        for (std::ptrdiff_t i = 0; i < nw; ++i) {
            const double d1 = y[i] - yold[i];
            const double d2 = h * yp[i] - d1;
            const double d3 = d2 - (d1 - h * ypold[i]);
            p0[i] = d2 + d3;
            p1[i] = d3;
        }
        return;
    }
    if (coeffs->method_no != Zor_RK_4_5) return;
    auto slot = [&](int m) { return stages + static_cast<std::ptrdiff_t>(m - 1) * n; };
    // The derivatives of stages 1 .. 11 (index s-1) as the interpolant
    // stores them; K11 shares slot 1 with K2.
    const double *k[11] = {ypold, slot(1), slot(2), slot(3), slot(4), slot(5), slot(6), yp, slot(7), xstage, slot(1)};
    // Every sum adds all its terms, zero coefficients included, in
    // increasing stage order for each component.
    if (calstg) {
        for (int s = 9; s <= 11; ++s) {
            const double *a = coeffs->a[s - 1];
            const double *ks[11] = {ypold};
            for (int j = 2; j <= s - 1; ++j) ks[j - 1] = k[j - 1];
            weighted_sums(a, ks, s - 1, n, [&](std::ptrdiff_t i, auto sum) {
                decltype(sum) yo;
                get(yo, yold + i);
                put(ytemp + i, yo + h * sum);
            });
            double *dest = s == 9 ? slot(7) : s == 10 ? xstage : slot(1);
            f(neq, zor::ode::time_at(origin, start + coeffs->c[s - 1] * h), ytemp, dest, user);
            ++step->n_eval;
        }
    }
    const double *ks[10] = {ypold};
    for (int s = 3; s <= 11; ++s) ks[s - 2] = k[s - 1];
    for (int j = 2; j <= 6; ++j) {
        double *pj = p + static_cast<std::ptrdiff_t>(j - 2) * nw;
        double r[10];
        r[0] = coeffs->r[0][j - 1];
        for (int s = 3; s <= 11; ++s) r[s - 2] = coeffs->r[s - 1][j - 1];
        weighted_sums(r, ks, 10, nw, [&](std::ptrdiff_t i, auto sum) { put(pj + i, h * sum); });
    }
}

// The polynomial at sigma = (twant - t)/h_old.
void evaluate(const double y[], const double yp[], const double p[], double sigma, char what, Integer nwant,
              double ywant[], double ypwant[], const Zor_RKStepState *step, const Zor_RKCoeffs *coeffs) noexcept {
    const double h = step->h_old;
    const int d = coeffs->interp_degree;
    const std::ptrdiff_t nw = nwant;
    auto coef = [&](int k, std::ptrdiff_t i) { return p[k * nw + i]; };
    if (what == 's' || what == 'b') {
        for (std::ptrdiff_t i = 0; i < nw; ++i) {
            double v = coef(d - 2, i) * sigma;
            for (int k = d - 2; k >= 1; --k) v = (coef(k - 1, i) + v) * sigma;
            ywant[i] = (h * yp[i] + v) * sigma + y[i];
        }
    }
    if (what == 'd' || what == 'b') {
        for (std::ptrdiff_t i = 0; i < nw; ++i) {
            double w = coef(d - 2, i) * d * sigma;
            for (int k = d - 1; k >= 2; --k) w = (k * coef(k - 2, i) + w) * sigma;
            ypwant[i] = (h * yp[i] + w) / h;
        }
    }
}

}  // namespace

extern "C" ZOR_API void d02pxy(Zor_RKUserFn f, Integer neq, Integer nwant, const double y[], const double yp[],
                               const double yold[], const double ypold[], double stages[], Zor_Boolean calstg,
                               double xstage[], double ytemp[], double p[], const Zor_RKProblem *problem,
                               Zor_RKStepState *step, const Zor_RKCoeffs *coeffs, Zor_User *user) {
    (void)problem;
    form_coefficients(f, neq, nwant, y, yp, yold, ypold, stages, calstg, xstage, ytemp, p, 0.0, step->t_old, step,
                      coeffs, user);
}

extern "C" ZOR_API void d02pxz(const double y[], const double yp[], const double p[], double twant, char what,
                               Integer nwant, double ywant[], double ypwant[], const Zor_RKStepState *step,
                               const Zor_RKCoeffs *coeffs) {
    evaluate(y, yp, p, (twant - step->t) / step->h_old, what, nwant, ywant, ypwant, step, coeffs);
}

extern "C" ZOR_API void d02pxc(Integer neq, double twant, Zor_RK_Request reqest, Integer nwant, double ywant[],
                               double ypwant[], Zor_RKUserFn f, Zor_RKState *comm, Zor_User *user,
                               ZorError *fail) {
    zor::clear_code(fail);
    Integer outcome = 1;
    if (!refuse(neq, reqest, nwant, comm, fail)) {
        // A successful step leaves -2 in this routine's slot: the first call
        // after it evaluates the extra stages.
        comm->interp_stages_done = zor::ode::call_state_of(comm, zor::ode::kSlotInterp) != -2 ? TRUE : FALSE;
        const bool stages_done = comm->interp_stages_done != FALSE;
        if (!reserve(nwant, comm)) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
        } else {
            const Zor_RKWorkIndex &ix = comm->index;
            const double *y = work_vector(comm, ix.ix_y);
            const double *yp = work_vector(comm, ix.ix_yp);
            double *stages = work_vector(comm, ix.ix_stages);
            const bool p45 = comm->coeffs.method_no == Zor_RK_4_5;
            double *p = p45 ? comm->interp_work + comm->interp_coef_offset : stages;
            if (!stages_done || comm->interp_nwant != nwant) {
                form_coefficients(f, neq, nwant, y, yp, work_vector(comm, ix.ix_yold),
                                  work_vector(comm, comm->ix_ypold), stages, stages_done ? FALSE : TRUE,
                                  comm->interp_work, work_vector(comm, ix.ix_weight), p, comm->t_origin,
                                  comm->t_old_elapsed, &comm->step_state, &comm->coeffs, user);
                comm->interp_nwant = nwant;
            }
            const char what = reqest == Zor_Sol ? 's' : reqest == Zor_Der ? 'd' : 'b';
            // sigma from the distance of twant to the step's end in elapsed
            // times, so that far from t = 0 the point is twant itself (and
            // tend itself is the end of a step that landed on it).
            const double d = zor::ode::span_diff(zor::ode::elapsed_at(comm, twant), zor::ode::reached(comm));
            evaluate(y, yp, p, d / comm->step_state.h_old, what, nwant, ywant, ypwant, &comm->step_state,
                     &comm->coeffs);
            outcome = 0;
        }
    }
    zor::ode::refresh_statistics(comm);
    Integer out;
    zor::ode::record_outcome(&outcome, zor::ode::kSlotInterp, &out, comm);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
