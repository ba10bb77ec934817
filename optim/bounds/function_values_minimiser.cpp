// The minimiser under simple bounds with function values only: checks,
// options and their listing, the option arrays, the difference intervals of
// a cold start, the iteration and the codes of its outcomes.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "frame/alloc.h"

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
    const std::size_t un = static_cast<std::size_t>(n);

    // The units of the run (see working_units). Where they depend on the
    // gradient at x and the start supplies none, it is estimated by forward
    // differences over steps sqrt(eps) (|x_i| + 1), towards the side of each
    // variable with room (n + 1 calls, counted in comm->nf only, as the
    // preparation's are); an element whose difference lies within the
    // rounding of f is unknown (NaN): left out of the rule's sums, and no
    // unit of its own for that variable.
    zor::Buffer<double> unit(un), gu(2 * un);
    if (!unit.ok() || !gu.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        run.report_end(fail);
        return;
    }
    const auto gradient = [&]() -> double {
        if (start == Zor_Init_All) {
            for (Integer i = 0; i < n; ++i) gu[i] = g[i];
            return *objf;
        }
        const double rteps = std::sqrt(eps);
        double f0 = 0.0, ft = 0.0;
        double *const xt = gu.data() + un;
        const auto value = [&](double *fv) {
            c.flag = 0;
            ++c.nf;
            objfun(n, xt, fv, g, &c);
            c.first = FALSE;
            return c.flag >= 0;
        };
        for (Integer i = 0; i < n; ++i) xt[i] = x[i];
        if (!value(&f0)) return std::numeric_limits<double>::quiet_NaN();
        for (Integer i = 0; i < n; ++i) {
            const double s = rteps * (std::fabs(x[i]) + 1.0);
            double step = s;
            if (!optim::upper_absent(bl[i], bu[i]) && !(x[i] + s <= bu[i])) step = -s;
            if (step < 0.0 && !optim::lower_absent(bl[i], bu[i]) && !(x[i] - s >= bl[i])) step = 0.0;
            gu[i] = 0.0;
            if (step == 0.0) continue;
            xt[i] = x[i] + step;
            const bool go = value(&ft);
            xt[i] = x[i];
            if (!go) return std::numeric_limits<double>::quiet_NaN();
            // A difference within the rounding of f tells nothing: no
            // unit on its account.
            gu[i] = std::fabs(ft - f0) <= 4.0 * eps * std::fmax(std::fabs(f0), std::fabs(ft))
                        ? std::numeric_limits<double>::quiet_NaN()
                        : (ft - f0) / (xt[i] + step - xt[i]);
        }
        return f0;
    };
    // Intervals of the caller's or of a warm start that do not change x are
    // reported by the iteration as they stand, before anything is
    // evaluated: the run then stays in x.
    bool intervals_move_x = true;
    if (start != Zor_Init_None || !optim::library_owned(in, optim::kDelta)) {
        double dmin = 0.0;
        Integer bad = 0;
        e04jbp(n, x, in.delta, &dmin, &bad);
        intervals_move_x = bad == 0;
    }
    const bool scaled_run = intervals_move_x && optim::working_units(n, x, bl, bu, gu.data(), in.optim_tol, false,
                                                                     gradient, unit.data());
    if (c.flag < 0) {
        run.report_user_stop(fail);
        run.report_end(fail);
        if (options != nullptr) {
            options->iter = 0;
            options->nf = 0;
        }
        return;
    }
    const double *const u = unit.data();
    zor::Buffer<double> scaled(scaled_run ? 4 * un : 0);
    zor::Buffer<Integer> order(scaled_run ? un : 0);
    if (!scaled.ok() || !order.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        run.report_end(fail);
        return;
    }
    // The run in z = x / u: the point, the bounds that are there (a missing
    // one stays missing), and whatever the start supplies in x: intervals,
    // gradient and factors (the matrix B_z = U B_x U). One unit for all
    // scales D alone (L is unchanged), over all n elements. The caller's
    // objective is seen through z while the units are in force.
    double *xr = x, *blr = bl, *bur = bu;
    bool common = true;
    double umax = 1.0;
    const bool warm_factors = start == Zor_Init_All || start == Zor_Init_H_S;
    if (scaled_run) {
        xr = scaled.data();
        blr = xr + un;
        bur = blr + un;
        umax = 0.0;
        for (Integer i = 0; i < n; ++i) {
            common = common && u[i] == u[0];
            umax = std::fmax(umax, u[i]);
        }
        for (Integer i = 0; i < n; ++i) {
            xr[i] = x[i] / u[i];
            blr[i] = optim::lower_absent(bl[i], bu[i]) ? bl[i] : bl[i] / u[i];
            bur[i] = optim::upper_absent(bl[i], bu[i]) ? bu[i] : bu[i] / u[i];
            g[i] *= u[i];
            if (start != Zor_Init_None || !optim::library_owned(in, optim::kDelta)) in.delta[i] /= u[i];
            if (common && warm_factors) in.hesd[i] *= u[i] * u[i];
        }
        if (!common && warm_factors) optim::factors_in_units(n, in.state, u, in.hesd, in.hesl, true, order.data());
    }
    const optim::UnitsInForce units(objfun, u, scaled_run ? scaled.data() + 3 * un : nullptr);
    const Zor_ObjFun fun = scaled_run ? optim::UnitsInForce::objective : objfun;
    // Back to x: the point, the gradient, the intervals and the factors.
    const auto back_to_x = [&] {
        if (!scaled_run) return;
        for (Integer i = 0; i < n; ++i) {
            x[i] = xr[i] * u[i];
            g[i] /= u[i];
            in.delta[i] *= u[i];
            if (common) in.hesd[i] /= u[i] * u[i];
        }
        if (!common) optim::factors_in_units(n, in.state, u, in.hesd, in.hesl, false, order.data());
    };

    if (start == Zor_Init_None && optim::library_owned(in, optim::kDelta)) {
        ZorError inner = zor::quiet_record();
        optim::difference_setup(n, fun, xr, blr, bur, in.delta, in.hesd, objf, g, &c, &inner);
        if (inner.code != ZE_NOERROR) {
            back_to_x();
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
    // A step limit of the caller's is one in x (no step in z longer than it
    // over the largest unit is longer in x); the default limit is one in
    // the units the run works in, as it is where the units are 1.
    const bool caller_step_max = options != nullptr && optim::real_set(options->step_max);
    const double step_max = scaled_run && caller_step_max ? in.step_max / umax : in.step_max;
    optim::function_values_iteration(n, fun, in.print_level, in.local_search, start, e04jbq, in.max_iter,
                                     in.linesearch_tol, in.optim_tol, step_max, in.f_est, in.delta,
                                     optim::internal_bound_kind(bound), blr, bur, xr, in.hesl, in.hesd, in.state,
                                     objf, g, &in, &run.file(), &c, msg, &status, scaled_run ? u : nullptr);
    back_to_x();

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
