// The minimiser under simple bounds with the caller's gradients: checks,
// options and their listing, the option arrays, the gradient check before
// the iteration, the iteration and the codes of its outcomes.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "frame/alloc.h"
#include "optim/bounds/bound_kernels.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

namespace optim = zor::optim;

constexpr const char *kName = "e04kbc";
constexpr optim::ValueSet kPrintLevels{Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter, Zor_Soln_Iter_Full};
constexpr optim::ValueSet kStarts{Zor_Init_None, Zor_Init_F_G_H, Zor_Init_All, Zor_Init_H_S};

bool warm(Integer start) { return start == Zor_Init_All || start == Zor_Init_H_S; }

bool e04kbc_alloc_arrays(Integer n, optim::Run &run) {
    const std::size_t un = static_cast<std::size_t>(n);
    const Zor_E04_Options *caller = run.caller();
    const Integer start = caller != nullptr ? caller->init_state : Zor_Init_None;
    // Arrays of an earlier run that this start does not read are renewed;
    // a diagonal supplied for Zor_Init_F_G_H is kept.
    if (warm(start)) optim::renew_arrays(run);
    else if (start == Zor_Init_F_G_H) optim::renew_arrays(run, optim::kHesl, optim::kState);
    else optim::renew_arrays(run, optim::kHesl, optim::kHesd, optim::kState);
    // Without a caller's record whatever was obtained is freed by the run.
    return optim::attach_array(run, optim::kHesd, un) &&
           optim::attach_array(run, optim::kHesl, optim::packed_length(n)) &&
           optim::attach_array(run, optim::kState, un);
}

void e04kbc_copy_user_options(Integer n, Zor_E04_Options &caller, Zor_E04_Options &in) {
    const double eps = x02ajc();
    optim::merge_common(caller, in);
    if (caller.minlin == Zor_Lin_NoDeriv) {
        in.minlin = Zor_Lin_NoDeriv;
        if (n > 1) in.linesearch_tol = 0.5;
    }
    if (optim::real_set(caller.optim_tol) && caller.optim_tol >= eps) in.optim_tol = caller.optim_tol;
    if (optim::real_set(caller.f_est)) in.f_est = caller.f_est;
    if (optim::real_set(caller.step_max) && caller.step_max >= in.optim_tol) in.step_max = caller.step_max;
    if (caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (caller.linesearch_tol >= 0.0 && caller.linesearch_tol < 1.0) in.linesearch_tol = caller.linesearch_tol;
    optim::take_false(caller.local_search, in.local_search);
    if (optim::enum_set(caller.init_state)) {
        in.init_state = caller.init_state;
        if (in.init_state != Zor_Init_None) in.deriv_check = FALSE;
    }
    if (caller.deriv_check != optim::kUnsetDerivCheck) in.deriv_check = caller.deriv_check == FALSE ? FALSE : TRUE;
    if (kPrintLevels.contains(caller.print_level)) in.print_level = caller.print_level;
}

void e04kbc_init_options(Integer n, optim::Run &run) {
    Zor_E04_Options &in = run.internal();
    in.routine_name = kName;
    in.optim_tol = 10.0 * std::sqrt(x02ajc());
    in.iter = 0;
    in.nf = 0;
    in.f_est = optim::kUnsetReal;
    in.step_max = 1.0e5;
    in.max_iter = n > 1 ? 50 * n : 50;
    in.linesearch_tol = n == 1 ? 0.0 : 0.9;
    std::strcpy(in.outfile, "e04kbce.r");
    in.list = TRUE;
    in.print_level = Zor_Soln_Iter;
    in.local_search = TRUE;
    in.init_state = Zor_Init_None;
    in.deriv_check = TRUE;
    in.minlin = Zor_Lin_Deriv;
    if (run.caller() != nullptr) e04kbc_copy_user_options(n, *run.caller(), in);
    run.set_report_file();
    if (in.list != FALSE) optim::list_bound_options(n, run, true);
}

}  // namespace

extern "C" ZOR_API void e04kbc(Integer n, Zor_ObjFun objfun, Zor_BoundKind bound, double bl[], double bu[],
                               double x[], double *objf, double g[], Zor_E04_Options *options, Zor_Comm *comm,
                               ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (bound < Zor_BoundsGiven || bound > Zor_BoundsNone) {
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
        if (options->init_state == Zor_Init_F_G_H && options->hesd == nullptr) {
            zor::report(fail, kName, ZE_INIT_MEM, "Zor_Init_F_G_H", "hesd");
            return;
        }
        if (warm(options->init_state) &&
            (options->hesd == nullptr || options->hesl == nullptr || options->state == nullptr)) {
            zor::report(fail, kName, ZE_NO_MEM,
                        options->init_state == Zor_Init_All ? "Zor_Init_All" : "Zor_Init_H_S",
                        "hesd, hesl and state");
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

    const bool caller_step_max = options != nullptr && optim::real_set(options->step_max);
    optim::Run run(kName, options, comm);
    if (!e04kbc_alloc_arrays(n, run)) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    e04kbc_init_options(n, run);
    run.start_comm();
    Zor_E04_Options &in = run.internal();
    Zor_Comm &c = run.comm();
    in.iter = 0;
    in.nf = 0;
    Zor_BoundLineSearch linesearch = in.minlin == Zor_Lin_NoDeriv ? e04jbq : e04lbs;

    Zor_InitState start = in.init_state;
    bool run_core = true;
    // Every evaluation lies within the bounds (see put_within_bounds).
    optim::put_within_bounds(n, bound, x, bl, bu);
    if (in.deriv_check != FALSE) {
        ZorError inner = zor::quiet_record();
        optim::bounded_gradient_check(n, objfun, x, objf, g, &c, bl, bu, &inner);
        // The values just computed serve as the start either way.
        if (start == Zor_Init_None) {
            start = Zor_Init_F_G_H;
            for (Integer i = 0; i < n; ++i) in.hesd[i] = 1.0;
        } else if (start == Zor_Init_H_S) {
            start = Zor_Init_All;
        }
        if (inner.code != ZE_NOERROR) {
            if (fail != nullptr) fail->errnum = inner.errnum;
            zor::report_inner(fail, kName, inner);
            run_core = false;
        }
    }
    if (run_core) {
        Integer status = 0;
        // One call made here for the unit, counted with the run's.
        Integer calls_here = 0;
        const auto gradient = [&]() -> double {
            if (start != Zor_Init_F_G_H && start != Zor_Init_All) {
                // The gradient at x, which this start does not supply: the
                // run then starts from it as from a supplied one (the
                // identity on a cold start, the caller's arrays otherwise).
                c.flag = 2;
                ++c.nf;
                objfun(n, x, objf, g, &c);
                c.first = FALSE;
                ++calls_here;
                if (c.flag < 0) return std::numeric_limits<double>::quiet_NaN();
                if (start == Zor_Init_H_S) {
                    start = Zor_Init_All;
                } else {
                    start = Zor_Init_F_G_H;
                    for (Integer i = 0; i < n; ++i) in.hesd[i] = 1.0;
                }
            }
            return *objf;
        };
        const std::size_t un = static_cast<std::size_t>(n);
        zor::Buffer<double> unit(un);
        const bool scaled_run = unit.ok() && optim::working_units(n, x, bl, bu, g, in.optim_tol, true, gradient, unit.data());
        if (start == Zor_Init_F_G_H) {
            const std::size_t lhl = optim::packed_length(n);
            for (std::size_t i = 0; i < lhl; ++i) in.hesl[i] = 0.0;
        }
        zor::Buffer<double> scaled(scaled_run ? 4 * un : 0);
        zor::Buffer<Integer> order(scaled_run ? un : 0);
        if (c.flag < 0) {
            status = ZE_USER_STOP;
        } else if (!unit.ok() || !scaled.ok() || !order.ok()) {
            status = ZE_ALLOC_FAIL;
        } else if (!scaled_run) {
            e04kbg(n, objfun, in.print_level, in.local_search, start, linesearch, in.max_iter, in.linesearch_tol,
                   in.optim_tol, in.step_max, in.f_est, optim::internal_bound_kind(bound), bl, bu, x, in.hesl,
                   in.hesd, in.state, objf, g, &in, &run.file(), &c, &status);
        } else {
            // The run in z = x / u: the point, the bounds that are there (a
            // missing one stays missing), the gradient and factors of the
            // caller's (the matrix B_z = U B_x U; the identity the run
            // starts from after the check is that of z).
            const double *const u = unit.data();
            double *const z = scaled.data(), *const zl = z + un, *const zu = zl + un, *const xu = zu + un;
            // One unit for all scales D alone (L is unchanged), over all n
            // elements.
            bool common = true;
            double umax = 0.0;
            for (Integer i = 0; i < n; ++i) {
                common = common && u[i] == u[0];
                umax = std::fmax(umax, u[i]);
            }
            const bool warm_factors = in.init_state == Zor_Init_All || in.init_state == Zor_Init_H_S;
            for (Integer i = 0; i < n; ++i) {
                z[i] = x[i] / u[i];
                zl[i] = optim::lower_absent(bl[i], bu[i]) ? bl[i] : bl[i] / u[i];
                zu[i] = optim::upper_absent(bl[i], bu[i]) ? bu[i] : bu[i] / u[i];
                g[i] *= u[i];
                if (in.init_state == Zor_Init_F_G_H || (common && warm_factors)) in.hesd[i] *= u[i] * u[i];
            }
            if (!common && warm_factors) optim::factors_in_units(n, in.state, u, in.hesd, in.hesl, true, order.data());
            // A step limit of the caller's is one in x (no step in z longer
            // than it over the largest unit is longer in x); the default
            // limit is one in the units the run works in, as it is where
            // the units are 1.
            const double step_max = caller_step_max ? in.step_max / umax : in.step_max;
            const optim::UnitsInForce units(objfun, u, xu);
            optim::gradient_iteration(n, optim::UnitsInForce::objective, in.print_level, in.local_search, start, linesearch,
                                      in.max_iter, in.linesearch_tol, in.optim_tol, step_max, in.f_est,
                                      optim::internal_bound_kind(bound), zl, zu, z, in.hesl, in.hesd, in.state, objf,
                                      g, &in, &run.file(), &c, &status, u);
            for (Integer i = 0; i < n; ++i) {
                x[i] = z[i] * u[i];
                g[i] /= u[i];
                if (common) in.hesd[i] /= u[i] * u[i];
            }
            if (!common) optim::factors_in_units(n, in.state, u, in.hesd, in.hesl, false, order.data());
        }
        in.nf += calls_here;
        if (status == ZE_HESD) {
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
    }
    run.report_end(fail);
    if (options != nullptr) {
        options->iter = in.iter;
        options->nf = in.nf;
    }
}
