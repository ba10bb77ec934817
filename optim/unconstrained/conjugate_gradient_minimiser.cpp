// The conjugate-gradient minimiser: argument and option checks, the merged
// options and their listing, the gradient check at the starting point, the
// iteration and the codes of its outcomes.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/options/minimiser_scheme.h"
#include "optim/unconstrained/gradient_check.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

namespace optim = zor::optim;

constexpr const char *kName = "e04dgc";
// The same two sets serve the argument checks in e04dgc and the merge in e04dgc_copy_user_options,
// so a level added here is accepted by both.
constexpr optim::ValueSet kPrintLevels{Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter};
constexpr optim::ValueSet kVerifyLevels{Zor_NoCheck, Zor_SimpleCheck, Zor_CheckObj};
// Bounds of the check: beyond them a bound counts as absent.
constexpr double kNoBound = 1.0e10;
// Real vectors of n elements in the workspace.
constexpr std::size_t kVectors = 13;

// The default is the machine precision to the power 0.9, which for 1.1e-16 gives about 4.4e-15.
// e04dgc also calls this for the lower limit of optim_tol when the caller leaves f_prec unset, so
// both uses must agree.
double default_f_prec() noexcept { return std::pow(x02ajc(), 0.9); }

// Expects in to hold the defaults already: a caller's value that is unset or out of range is
// passed over and the default stays. The order matters, because optim_tol is tested against the
// merged f_prec, and the check range against the merged verify_grad and obj_check_start.
void e04dgc_copy_user_options(Integer n, Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    const double eps = x02ajc();
    if (optim::real_set(caller.f_prec) && caller.f_prec >= eps && caller.f_prec < 1.0) {
        in.f_prec = caller.f_prec;
        // The tolerance follows a new f_prec, so a caller who sets only f_prec gets a matching
        // pair: 1e-10 gives 1e-8. A valid optim_tol from the caller still replaces it in the next
        // step.
        in.optim_tol = std::pow(in.f_prec, 0.8);
    }
    if (optim::real_set(caller.optim_tol) && caller.optim_tol >= in.f_prec && caller.optim_tol < 1.0)
        in.optim_tol = caller.optim_tol;
    // No range is tested here: any value that counts as set is taken.
    if (optim::real_set(caller.f_est)) in.f_est = caller.f_est;
    if (optim::int_set(caller.max_iter) && caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (optim::real_set(caller.linesearch_tol) && caller.linesearch_tol >= 0.0 && caller.linesearch_tol < 1.0)
        in.linesearch_tol = caller.linesearch_tol;
    if (optim::real_set(caller.max_line_step) && caller.max_line_step > 0.0)
        in.max_line_step = caller.max_line_step;
    optim::merge_common(caller, in);  // routine name, outfile, list, print_fun
    optim::take_false(caller.print_gcheck, in.print_gcheck);
    if (kPrintLevels.contains(caller.print_level)) in.print_level = caller.print_level;
    if (kVerifyLevels.contains(caller.verify_grad)) in.verify_grad = caller.verify_grad;
    // The element range matters only when a check will run. Start 1 and stop n are the defaults,
    // so the tests look only for narrower values. With n = 5, start 3 and stop 2, the start
    // becomes 3, the stop fails against it and stays 5.
    if (in.verify_grad != Zor_NoCheck) {
        if (caller.obj_check_start >= 2 && caller.obj_check_start <= n) in.obj_check_start = caller.obj_check_start;
        if (caller.obj_check_stop >= in.obj_check_start && caller.obj_check_stop <= n - 1)
            in.obj_check_stop = caller.obj_check_stop;
    }
}

// Lists the merged values from run.internal(), not the caller's, so defaults and derived
// tolerances appear as the run will use them.
void e04dgc_list_options(Integer n, optim::Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::print_message(file, zor::ZM_PARAM_TITLE, o.routine_name);
    optim::print_message(file, zor::ZM_NUM_VAR, n);
    optim::print_message(file, zor::ZM_MAX_LINE_STEP, o.max_line_step);
    optim::print_message(file, zor::ZM_MACH_PREC, x02ajc());
    optim::print_message(file, zor::ZM_OPTIM_TOL, o.optim_tol);
    optim::print_message(file, zor::ZM_LINESEARCH_TOL, o.linesearch_tol);
    // e04dgc_init_options gives f_est no default, so the unset marker can still be here and must
    // not be printed as a number.
    if (optim::real_set(o.f_est))
        optim::print_message(file, zor::ZM_F_EST, o.f_est);
    else
        optim::print_blank_left(file);
    optim::print_message(file, zor::ZM_F_PREC, o.f_prec);
    optim::print_message(file, zor::ZM_VERIFY_GRAD, optim::verify_grad_text(o.verify_grad));
    optim::print_message(file, zor::ZM_MAX_ITER, o.max_iter);
    optim::print_message(file, zor::ZM_PRINT_LEVEL, optim::print_level_text(o.print_level));
    optim::print_message(file, zor::ZM_PRINT_GCHECK, optim::boolean_text(o.print_gcheck));
    if (o.print_level != Zor_NoPrint || o.print_gcheck != FALSE) optim::list_outfile(file, o);
    optim::list_debug(file, o);
}

// Fills the internal options in layers: defaults first, then the caller's valid values, then the
// debug settings. The report file is set before the listing because the listing writes to it.
void e04dgc_init_options(Integer n, optim::Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    // The product is formed in 64 bits because 5n can exceed the Integer range: n = 500000000
    // gives 2500000000, which is then cut to INT32_MAX. Small problems get at least 50 iterations,
    // so n = 4 gives 50 and n = 20 gives 100.
    const std::int64_t five_n = 5 * static_cast<std::int64_t>(n);
    in.max_iter = static_cast<Integer>(five_n > 50 ? (five_n < INT32_MAX ? five_n : INT32_MAX) : 50);
    in.f_prec = default_f_prec();
    in.optim_tol = std::pow(in.f_prec, 0.8);
    in.linesearch_tol = 0.9;
    in.max_line_step = 1.0e10;
    in.verify_grad = Zor_SimpleCheck;
    in.obj_check_start = 1;
    in.obj_check_stop = n;
    if (run.caller() != nullptr) e04dgc_copy_user_options(n, *run.caller(), in);
    optim::merge_debug(run.caller(), in);
    run.set_report_file();
    if (in.list != FALSE) e04dgc_list_options(n, run);
}

// The vectors of the workspace: the gradient check's before the iteration,
// the iteration's afterwards.
struct Workspace {
    // Borrowed from the work buffer in e04dgc, which must outlive every use of the vectors.
    double *base;
    std::size_t n;
    // Vector k covers elements k*n to k*n + n - 1, so with n = 5 vector 2 starts at element 10.
    // Nothing checks k, which must stay below kVectors.
    double *v(std::size_t k) const noexcept { return base + k * n; }
};

enum class CheckEnd { Done, Stopped, NoMemory };

// The gradient check at x, its result shown: Stopped when a caller's
// function set comm's flag negative, NoMemory (reported) when the check
// state cannot be allocated. derivative_errors is set when the check found an
// error of 0.9 or more.
CheckEnd check_gradient(Integer n, Zor_ObjFun objfun, double x[], double *objf, double g[], Integer needc[],
                    const Workspace &ws, const Integer trace[], optim::Run &run, bool &derivative_errors,
                    ZorError *fail) noexcept {
    Zor_E04_Options &in = run.internal();
    Zor_Comm &comm = run.comm();
    // The state starts zeroed and takes its level and element range from the merged options, so
    // the check and its printed header describe the same range.
    Zor_GradCheckState st{};
    st.verify_grad = in.verify_grad;
    st.obj_start = in.obj_check_start;
    st.obj_stop = in.obj_check_stop;
    st.con_start = 1;
    st.con_stop = n;
    // A return of 0 means failure here, the reverse of the usual status convention.
    if (optim::e04xa_alloc_check_state(n, 0, &st) == 0) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return CheckEnd::NoMemory;
    }
    const Zor_GradCheckHeader header{st.verify_grad, st.obj_start, st.obj_stop, st.con_start, st.con_stop, 0};
    // These eight vectors occupy the same storage as the first eight of the iteration, so nothing
    // left in them may be needed once the check has ended.
    double *bl = ws.v(0), *bu = ws.v(1), *dx = ws.v(2), *gradu = ws.v(3), *hforwd = ws.v(4), *hcntrl = ws.v(5),
           *xnew = ws.v(6), *y = ws.v(7);
    for (Integer j = 0; j < n; ++j) {
        bl[j] = -kNoBound;
        bu[j] = kNoBound;
    }
    Integer level = 3, nfun = 0, ngrad = 0, inform = 0;
    double fdnorm = 0.0;
    Zor_FdControl fdctl{0, 0, 0, 0};
    const double xnorm = f06ejc(n, x, 1);
    // There are no constraints: their count is 0 and their arrays are null. The level, counters
    // and inform are locals, so of the check's outcome only objf, g, x, comm and st reach beyond
    // this call.
    e04ucy(&level, &nfun, &ngrad, n, n, n, 0, nullptr, objfun, needc, kNoBound, in.f_prec, optim::kUnsetReal,
           optim::kUnsetReal, std::sqrt(in.f_prec), &fdnorm, objf, xnorm, bl, bu, nullptr, nullptr, nullptr, nullptr,
           nullptr, dx, gradu, g, hforwd, hcntrl, x, xnew, y, &comm, &fdctl, trace, header, &inform, &st);
    bool go_on = comm.flag >= 0;
    if (go_on && in.print_gcheck != FALSE) {
        if (in.print_fun != nullptr) {
            Zor_MonitorState ms;
            e04paz(&ms);
            ms.gcheck = &st;
            ms.n = n;
            ms.x = x;
            ms.g = g;
            // The caller's print function learns of large errors through st.g_error, so it has to
            // be set before the call.
            st.g_error = inform == optim::kLargeDerivError ? optim::kLargeDerivError : 0;
            // g_prt is raised only around this call, which lets the print function tell a
            // gradient-check call from others.
            comm.g_prt = TRUE;
            in.print_fun(&ms, &comm);
            comm.g_prt = FALSE;
            // A stop asked for while the result is shown ends the run too.
            go_on = comm.flag >= 0;
        } else {
            e04xap(header, n, x, g, 0, nullptr, n, &st, &run.file());
        }
    }
    // Set even when the caller has stopped the run, so e04dgc can report the derivative errors as
    // well as the stop.
    if (inform == optim::kLargeDerivError) derivative_errors = true;
    // This comes after the printing because both printers read st, and every path beyond a
    // successful allocation passes through it.
    e04xcp(&st);
    return go_on ? CheckEnd::Done : CheckEnd::Stopped;
}

}  // namespace

// Control runs through argument checks, workspace, option merge, gradient check and iteration.
// Failures before the merge return at once; after it, a stop or derivative errors skip the
// iteration but still reach the common reporting at the end.
extern "C" ZOR_API void e04dgc(Integer n, Zor_ObjFun objfun, double x[], double *objf, double g[],
                               Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    const double eps = x02ajc();
    if (options != nullptr) {
        const optim::OptionChecks check(fail, kName);
        // The merged options do not exist yet, so the floor of optim_tol is worked out from the
        // raw f_prec or its default. An optim_tol of 1e-13 passes with f_prec unset but fails with
        // f_prec at 1e-12.
        const double tol_floor = optim::real_set(options->f_prec) ? options->f_prec : default_f_prec();
        // The chain stops at the first failed check. The test for initialised options leads
        // because the other fields mean nothing before it holds.
        if (!(check.initialised(*options) &&
              check.member(options->print_level, kPrintLevels, "options.print_level") &&
              check.member(options->verify_grad, kVerifyLevels, "options.verify_grad") &&
              check.at_least(options->max_iter, 0, "options.max_iter", "max_iter >= ") &&
              check.above(options->max_line_step, 0.0, "options.max_line_step", "max_line_step >") &&
              check.within(ZE_INVALID_REAL_RANGE_EF, options->f_prec, eps, 1.0, "options.f_prec", "<= f_prec <") &&
              check.within(ZE_INVALID_REAL_RANGE_FF, options->linesearch_tol, 0.0, 1.0, "options.linesearch_tol",
                           "<= linesearch_tol <") &&
              check.within(ZE_INVALID_REAL_RANGE_EF, options->optim_tol, tol_floor, 1.0, "options.optim_tol",
                           "<= optim_tol <") &&
              check.report_file(*options)))
            return;
    }

    const std::size_t nn = static_cast<std::size_t>(n);
    zor::Buffer<Integer> iwork(nn + 1);
    if (!iwork.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    // nwork stays 0 when 13n does not fit in size_t. As n is at least 1, a valid product is never
    // 0, so the test below covers both overflow and a failed allocation.
    std::size_t nwork = 0;
    zor::Buffer<double> work(zor::size_product(kVectors, nn, &nwork) ? nwork : 0);
    if (nwork == 0 || !work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    const Workspace ws{work.data(), nn};

    optim::Run run(kName, options, comm);
    e04dgc_init_options(n, run);
    Zor_E04_Options &in = run.internal();
    Zor_Comm &c = run.comm();
    Zor_PrintFile &file = run.file();
    run.start_comm();
    // g is defined even if no gradient is ever computed, for instance when the report file has an
    // error and both the check and the iteration are skipped.
    for (Integer i = 0; i < n; ++i) g[i] = 0.0;
    // The trace selector of the check: the five decimal digits of
    // debug_iter, units first, then debug.
    Integer trace[6];
    Integer digits = in.debug_iter;
    // A debug_iter of 123 gives 3, 2, 1, 0, 0. Digits beyond the fifth are dropped.
    for (int k = 0; k < 5; ++k) {
        trace[k] = digits % 10;
        digits /= 10;
    }
    trace[5] = in.debug;

    bool derivative_errors = false;
    bool go_on = true;
    if (in.verify_grad != Zor_NoCheck && file.error == 0) {
        const CheckEnd end =
            check_gradient(n, objfun, x, objf, g, iwork.data(), ws, trace, run, derivative_errors, fail);
        // The failure is already in fail, so the reports at the end are bypassed.
        if (end == CheckEnd::NoMemory) return;
        go_on = end == CheckEnd::Done;
    }

    Integer status = 0;
    // Derivative errors, a caller's stop or a report file error each prevent the iteration, and
    // status then stays 0 until the reports.
    if (go_on && !derivative_errors && file.error == 0) {
        // All 13 vectors are handed out here; another one needs kVectors raised as well.
        double *s = ws.v(0), *y = ws.v(1), *d = ws.v(2), *d_old = ws.v(3), *s_acc = ws.v(4), *y_acc = ws.v(5),
               *g_old = ws.v(6), *hg = ws.v(7), *hy = ws.v(8), *p = ws.v(9), *hy_acc = ws.v(10), *gw = ws.v(11),
               *w = ws.v(12);
        for (Integer i = 0; i < n; ++i) d[i] = 1.0;
        double xnorm = 0.0;
        // The caller's g holds the start of each line search during the
        // iteration and receives the final gradient.
        e04dgz(n, x, &xnorm, objfun, in.max_iter, in.max_line_step, &status, &in.optim_tol, in.f_prec, objf,
               in.debug_iter, in.print_level, in.linesearch_tol, in.debug, in.f_est, s, y, d, d_old, s_acc, y_acc,
               g_old, hg, hy, p, hy_acc, g, gw, w, &in, &file, &c);
    }

    // Each report is made when its condition holds; a later one replaces an
    // earlier one in fail.
    run.report_user_stop(fail);
    // The iteration was skipped in this case, so no outcome of e04dgz is overwritten.
    if (derivative_errors) status = 7;
    switch (status) {
    case 3: zor::report(fail, kName, ZW_TOO_MANY_ITER, in.iter); break;
    case 4: zor::report(fail, kName, ZW_STEP_BOUND_TOO_SMALL); break;
    case 6: zor::report(fail, kName, ZW_NO_IMPROVEMENT); break;
    case 7: zor::report(fail, kName, ZE_DERIV_ERRORS); break;
    case 8: zor::report(fail, kName, ZE_GRAD_TOO_SMALL); break;
    default: break;
    }
    run.report_end(fail);
    // The run works on its own merged options, so the two counts have to be copied back for the
    // caller to see them.
    if (options != nullptr) {
        options->iter = in.iter;
        options->nf = in.nf;
    }
}
