// The minimiser under simple bounds with function values only: checks,
// options and their listing, the option arrays, the difference intervals of
// a cold start, the iteration and the codes of its outcomes.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "optim/bounds/bound_kernels.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/p01.h"
#include "zorvane/x02.h"

namespace {

namespace optim = zor::optim;

constexpr const char *kName = "e04jbc";
constexpr optim::ValueSet kPrintLevels{Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter, Zor_Soln_Iter_Full};
constexpr optim::ValueSet kStarts{Zor_Init_None, Zor_Init_All, Zor_Init_H_S};

bool warm(const Zor_E04_Options *o) {
    return o != nullptr && (o->init_state == Zor_Init_All || o->init_state == Zor_Init_H_S);
}

bool e04jbc_alloc_arrays(Integer n, optim::Run &run) {
    const std::size_t un = static_cast<std::size_t>(n);
    const std::size_t lhl = optim::packed_length(n);
    if (!warm(run.caller())) optim::renew_arrays(run, optim::kDelta, optim::kHesl, optim::kHesd, optim::kState);
    else optim::renew_arrays(run);
    return optim::attach_array(run, optim::kDelta, un) && optim::attach_array(run, optim::kHesl, lhl) &&
           optim::attach_array(run, optim::kHesd, un) && optim::attach_array(run, optim::kState, un);
}

void e04jbc_copy_user_options(Integer n, Zor_E04_Options &caller, Zor_E04_Options &in) {
    const double eps = x02ajc();
    optim::merge_common(caller, in);
    if (optim::real_set(caller.optim_tol) && caller.optim_tol >= eps) in.optim_tol = caller.optim_tol;
    if (caller.linesearch_tol >= 0.0 && caller.linesearch_tol < 1.0) in.linesearch_tol = caller.linesearch_tol;
    if (optim::real_set(caller.f_est)) in.f_est = caller.f_est;
    if (optim::real_set(caller.step_max) && caller.step_max >= in.optim_tol) in.step_max = caller.step_max;
    if (caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (optim::enum_set(caller.init_state)) in.init_state = caller.init_state;
    optim::take_false(caller.local_search, in.local_search);
    if (kPrintLevels.contains(caller.print_level)) in.print_level = caller.print_level;
    (void)n;
}

void e04jbc_init_options(Integer n, optim::Run &run) {
    Zor_E04_Options &in = run.internal();
    in.routine_name = kName;
    in.optim_tol = 10.0 * std::sqrt(x02ajc());
    in.linesearch_tol = n == 1 ? 0.0 : 0.5;
    in.step_max = 1.0e5;
    in.max_iter = 50 * n;
    in.init_state = Zor_Init_None;
    in.print_level = Zor_Soln_Iter;
    std::strcpy(in.outfile, "e04jbce.r");
    if (run.caller() != nullptr) e04jbc_copy_user_options(n, *run.caller(), in);
    run.set_report_file();
    if (in.list != FALSE) optim::list_bound_options(n, run, false);
}

}  // namespace

extern "C" ZOR_API void e04jbc(Integer n, Zor_ObjFun objfun, Zor_BoundKind bound, double bl[], double bu[],
                               double x[], double *objf, double g[], Zor_E04_Options *options, Zor_Comm *comm,
                               ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (bound < Zor_BoundsGiven || bound > Zor_BoundsNoneBatch) {
        zor::report(fail, kName, ZE_BAD_PARAM, "bound");
        return;
    }
    if (const Integer i = optim::first_bad_pair(bound, n, bl, bu); i >= 0) {
        zor::report(fail, kName, ZE_BOUND, i + 1, i);
        return;
    }
    const double eps = x02ajc();
    const optim::OptionChecks check(fail, kName);
    if (options != nullptr) {
        if (!check.initialised(*options) ||
            !check.member(options->init_state, kStarts, "options.init_state"))
            return;
        if (warm(options) && (options->delta == nullptr || options->hesd == nullptr || options->hesl == nullptr ||
                              options->state == nullptr)) {
            zor::report(fail, kName, ZE_NO_MEM,
                        options->init_state == Zor_Init_All ? "Zor_Init_All" : "Zor_Init_H_S",
                        "delta, hesd, hesl and state");
            return;
        }
        const double tol_in_force = optim::real_set(options->optim_tol) ? options->optim_tol : 10.0 * std::sqrt(eps);
        if (!(check.member(options->print_level, kPrintLevels, "options.print_level") &&
              check.at_least(options->max_iter, 0, "options.max_iter", "max_iter >= ") &&
              check.within(ZE_INVALID_REAL_RANGE_EF, options->optim_tol, eps, 1.0, "options.optim_tol",
                           "<= optim_tol <") &&
              check.within(ZE_INVALID_REAL_RANGE_FF, options->linesearch_tol, 0.0, 1.0, "options.linesearch_tol",
                           "<= linesearch_tol <")))
            return;
        if (optim::real_set(options->step_max) && !(options->step_max >= tol_in_force)) {
            zor::report(fail, kName, ZE_2_REAL_ARG_LT, "options.step_max", options->step_max, "options.optim_tol",
                        tol_in_force, "step_max", "optim_tol");
            return;
        }
        if (!check.report_file(*options)) return;
    }

    optim::Run run(kName, options, comm);
    if (!e04jbc_alloc_arrays(n, run)) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    e04jbc_init_options(n, run);
    run.start_comm();
    Zor_E04_Options &in = run.internal();
    Zor_Comm &c = run.comm();

    // Every evaluation lies within the bounds (see put_within_bounds).
    const bool moved = optim::put_within_bounds(n, bound, x, bl, bu);
    Zor_InitState start = in.init_state;
    if (start == Zor_Init_None && optim::library_owned(in, optim::kDelta)) {
        ZorError inner = zor::quiet_record();
        optim::difference_setup(n, objfun, x, bl, bu, in.delta, in.hesd, objf, g, &c, &inner);
        if (inner.code != ZE_NOERROR) {
            if (inner.code == ZE_USER_STOP && fail != nullptr) fail->errnum = inner.errnum;
            zor::report_inner(fail, kName, inner);
            run.report_end(fail);
            if (options != nullptr) {
                options->iter = 0;
                options->nf = 0;
            }
            return;
        }
        const std::size_t lhl = optim::packed_length(n);
        for (std::size_t i = 0; i < lhl; ++i) in.hesl[i] = 0.0;
        // A start that lay beyond its bounds goes on from the identity in
        // place of the prepared diagonal (f and the gradient are those
        // prepared at the point moved onto the bounds), as the iteration
        // treats any start it finds outside its bounds: the diagonal was
        // measured at a point the caller did not choose. Not where f is
        // steep there, its relative slope |g| / (1 + |f|) above 10 (f
        // changing by a factor of e within a tenth of a unit of x, or a
        // value or slope that is not finite): the identity's unit curvature
        // would send the first line search along -g as far as step_max lets
        // it, onto whatever lies there (a plateau where exponentials have
        // vanished, say); the diagonal, which scales that step by the
        // curvature it measured, is kept.
        if (moved && f06ejc(n, g, 1) <= 10.0 * (1.0 + std::fabs(*objf)))
            for (Integer i = 0; i < n; ++i) in.hesd[i] = 1.0;
        start = Zor_Init_F_G_H;
    }
    char msg[zor::kReportBufferSize] = {0};
    Integer status = 0;
    e04jbg(n, objfun, in.print_level, in.local_search, start, e04jbq, in.max_iter, in.linesearch_tol, in.optim_tol,
           in.step_max, in.f_est, in.delta, optim::internal_bound_kind(bound), bl, bu, x, in.hesl, in.hesd, in.state, objf, g, &in,
           &run.file(), &c, msg, &status);

    if (status == ZE_FD_INT) {
        p01acc(msg, ZE_FD_INT, kName, fail);
    } else if (status == ZE_HESD) {
        zor::report(fail, kName, ZE_HESD);
    } else if (!run.report_user_stop(fail)) {
        switch (status) {
            case ZW_TOO_MANY_ITER: zor::report(fail, kName, ZW_TOO_MANY_ITER, in.iter); break;
            case ZW_COND_MIN:
            case ZE_CHOLESKY_OVERFLOW:
            case ZW_LOCAL_SEARCH:
            case ZE_ALLOC_FAIL: zor::report(fail, kName, status); break;
            default: break;
        }
    }
    run.report_end(fail);
    if (options != nullptr) {
        options->iter = in.iter;
        options->nf = in.nf;
    }
}
