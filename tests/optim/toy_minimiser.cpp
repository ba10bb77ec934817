/*
 * Gradient descent with a fixed step of half the gradient, wrapped in the option, memory and
 * reporting machinery of optim::Run. toymin checks its arguments, builds a Run, attaches the
 * result arrays, merges the caller's options over defaults and then iterates. Each pass calls
 * objfun, then print_fun if one is set, then moves x; either callback ends the loop by setting a
 * negative flag. The loop has no convergence test, so optim_tol is compared with the objective
 * only after it ends.
 */
#include "optim/toy_minimiser.h"

#include <cmath>

#include "optim/options/minimiser_scheme.h"
#include "zorvane/x02.h"

namespace zor::test {

namespace {

namespace optim = zor::optim;

// The option checks in toymin and the merge in toymin_copy_user_options both use these sets, so a
// value added here reaches both.
constexpr optim::ValueSet kPrintLevels{Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter};
constexpr optim::ValueSet kStarts{Zor_Cold, Zor_Warm};

// A caller's warm start leaves kState out of the renewal; a null caller counts as cold. The chain
// stops at the first array that fails, and kAx is attached only for nclin >= 1, matching the loop
// in toymin that fills ax.
bool toymin_alloc_arrays(Integer n, Integer nclin, optim::Run &run) {
    const Zor_E04_Options *caller = run.caller();
    if (caller != nullptr && caller->start == Zor_Warm)
        optim::renew_arrays(run, optim::kS, optim::kAx);
    else
        optim::renew_arrays(run, optim::kS, optim::kState, optim::kAx);
    return optim::attach_array(run, optim::kS, n) && optim::attach_array(run, optim::kState, n) &&
           (nclin < 1 || optim::attach_array(run, optim::kAx, nclin));
}

// A value that fails its test leaves what is already in the internal options, so the defaults must
// be set before this runs. For example, max_iter -1 keeps the default 10, while 0 is taken and
// gives no iterations.
void toymin_copy_user_options(Zor_E04_Options &caller, Zor_E04_Options &in) {
    optim::merge_common(caller, in);
    if (kPrintLevels.contains(caller.print_level)) in.print_level = caller.print_level;
    if (kStarts.contains(caller.start)) in.start = caller.start;
    if (caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (caller.max_line_step > 0.0) in.max_line_step = caller.max_line_step;
    if (optim::real_set(caller.optim_tol)) in.optim_tol = caller.optim_tol;
    if (optim::real_set(caller.linesearch_tol)) in.linesearch_tol = caller.linesearch_tol;
    if (optim::real_set(caller.crash_tol)) in.crash_tol = caller.crash_tol;
    if (optim::real_set(caller.f_est)) in.f_est = caller.f_est;
    optim::take_false(caller.print_gcheck, in.print_gcheck);
}

void toymin_list_options(Integer n, Integer nclin, optim::Run &run) {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::print_message(file, ZM_PARAM_TITLE, o.routine_name);
    if (nclin > 0) optim::print_message(file, ZM_NUM_LIN_CON, nclin);
    optim::print_message(file, ZM_NUM_VAR, n);
    optim::print_message(file, ZM_MAX_LINE_STEP, o.max_line_step);
    optim::print_message(file, ZM_MACH_PREC, x02ajc());
    optim::print_message(file, ZM_OPTIM_TOL, o.optim_tol);
    optim::print_message(file, ZM_LINESEARCH_TOL, o.linesearch_tol);
    if (optim::real_set(o.f_est))
        optim::print_message(file, ZM_F_EST, o.f_est);
    else
        optim::print_blank_left(file);
    optim::print_message(file, ZM_MAX_ITER, o.max_iter);
    optim::print_message(file, ZM_PRINT_LEVEL, optim::print_level_text(o.print_level));
    optim::print_message(file, ZM_PRINT_GCHECK, optim::boolean_text(o.print_gcheck));
    optim::print_message(file, ZM_START, optim::start_text(o.start));
    if (o.print_level != Zor_NoPrint) optim::list_outfile(file, o);
    optim::list_debug(file, o);
    optim::print_message(file, ZM_MEM_ALLOC);
    optim::print_message(file, ZM_S, optim::owner_text(o, optim::kS));
    optim::print_message(file, ZM_STATE, optim::owner_text(o, optim::kState));
    optim::print_message(file, ZM_AX, optim::owner_text(o, optim::kAx));
}

// The order matters: defaults first, then the caller's values over them, and the listing last,
// because it prints the merged settings to the run's file.
void toymin_init_options(Integer n, Integer nclin, optim::Run &run) {
    Zor_E04_Options &in = run.internal();
    in.max_iter = 10;
    in.max_line_step = 1.0e10;
    // With a machine precision near 1.1e-16 this is about 1.05e-8.
    in.optim_tol = std::sqrt(x02ajc());
    in.linesearch_tol = 0.9;
    in.crash_tol = 0.01;
    in.start = Zor_Cold;
    if (run.caller() != nullptr) toymin_copy_user_options(*run.caller(), in);
    optim::merge_debug(run.caller(), in);
    run.set_report_file();
    if (in.list != FALSE) toymin_list_options(n, nclin, run);
}

}  // namespace

void toymin(Integer n, Integer nclin, ToyObjective objfun, double x[], double *objf, double g[],
            Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kToyName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    const double eps = x02ajc();
    const optim::OptionChecks check(fail, kToyName);
    // The chain short-circuits, so the first check that fails ends the call before anything is
    // allocated.
    if (options != nullptr &&
        !(check.initialised(*options) &&
          check.member(options->print_level, kPrintLevels, "options.print_level") &&
          check.member(options->start, kStarts, "options.start") &&
          check.at_least(options->max_iter, 0, "options.max_iter", "max_iter >= ") &&
          check.above(options->max_line_step, 0.0, "options.max_line_step", "max_line_step >") &&
          check.within(ZE_INVALID_REAL_RANGE_EF, options->optim_tol, eps, 1.0, "options.optim_tol",
                       "<= optim_tol <") &&
          check.within(ZE_INVALID_REAL_RANGE_FF, options->linesearch_tol, 0.0, 1.0, "options.linesearch_tol",
                       "<= linesearch_tol <") &&
          check.within(ZE_INVALID_REAL_RANGE_FF, options->crash_tol, 0.0, 1.0, "options.crash_tol",
                       "<= crash_tol <=", true) &&
          check.report_file(*options)))
        return;

    Buffer<double> work(static_cast<std::size_t>(n));
    if (!work.ok()) {
        zor::report(fail, kToyName, ZE_ALLOC_FAIL);
        return;
    }
    optim::Run run(kToyName, options, comm);
    if (!toymin_alloc_arrays(n, nclin, run)) {
        zor::report(fail, kToyName, ZE_ALLOC_FAIL);
        return;
    }
    toymin_init_options(n, nclin, run);
    run.start_comm();

    Zor_E04_Options &in = run.internal();
    Zor_Comm &c = run.comm();
    // qp_info and work belong to this call, so the callbacks may use these pointers only while
    // toymin runs.
    Integer qp_info[2] = {in.print_level, n};
    c.work = work.data();
    c.iwork = in.state;
    c.qp_info = qp_info;

    Integer iter = 0;
    // A break skips the increment, so iter counts completed steps: a stop in the third objfun call
    // leaves iter at 2, although nf has already counted that call.
    for (; iter < in.max_iter; ++iter) {
        c.flag = 2;
        c.nf += 1;
        objfun(n, x, objf, g, &c);
        c.first = FALSE;
        if (c.flag < 0) break;
        if (in.print_fun != nullptr) {
            Zor_MonitorState st;
            e04paz(&st);
            st.n = n;
            // The monitor sees x before the step, so f and g belong to this same point.
            st.x = x;
            st.f = *objf;
            st.g = g;
            st.iter = iter;
            st.nf = c.nf;
            st.state = in.state;
            // Raised only around print_fun, so a callback can tell a monitoring call from an
            // objective call.
            c.it_prt = TRUE;
            in.print_fun(&st, &c);
            c.it_prt = FALSE;
            if (c.flag < 0) break;
        }
        for (Integer i = 0; i < n; ++i) {
            // For an objective x*x the gradient is 2x, so one step reaches the minimum: x = 3
            // gives g = 6 and a new x of 0.
            x[i] -= 0.5 * g[i];
            in.state[i] = i;
            in.s[i] = std::fabs(g[i]);
        }
        for (Integer i = 0; i < nclin; ++i) in.ax[i] = x[0];
    }
    in.iter = iter;
    in.nf = c.nf;
    // Of the levels in kPrintLevels, this leaves Zor_Soln and Zor_Soln_Iter, and a print_fun
    // replaces the message altogether.
    if (in.print_fun == nullptr && in.print_level != Zor_NoPrint && in.print_level != Zor_Iter)
        optim::print_message(run.file(), ZM_EXIT_ITER, iter);

    // A reported user stop takes precedence: the iteration warning is then not considered.
    if (!run.report_user_stop(fail) && *objf > in.optim_tol)
        zor::report(fail, kToyName, ZW_TOO_MANY_ITER, iter);
    run.report_end(fail);
    // A user stop also gets here, so its counts are returned; the early returns above leave the
    // caller's iter and nf unwritten by this block.
    if (options != nullptr) {
        options->iter = in.iter;
        options->nf = in.nf;
    }
}

}  // namespace zor::test
