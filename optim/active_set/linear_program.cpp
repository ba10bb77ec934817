// The linear programming solver: argument and option checks, the merged
// options and their listing, the option arrays state, ax and lambda, the
// work of the run and the codes of its outcomes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

namespace optim = zor::optim;

constexpr const char *kName = "e04mfc";
constexpr optim::ValueSet kPrintLevels{Zor_NoPrint,         Zor_Soln,           Zor_Iter,
                                       Zor_Iter_Long,       Zor_Soln_Iter,      Zor_Soln_Iter_Long,
                                       Zor_Soln_Iter_Const, Zor_Soln_Iter_Full};
constexpr optim::ValueSet kProblems{Zor_FP, Zor_LP};
constexpr optim::ValueSet kStarts{Zor_Cold, Zor_Warm};
constexpr Integer kResetLimit = 10000000;

bool e04mfc_alloc_arrays(Integer n, Integer nclin, optim::Run &run) noexcept {
    const Zor_E04_Options *caller = run.caller();
    if (caller != nullptr && caller->start == Zor_Cold)
        optim::renew_arrays(run, optim::kState, optim::kAx, optim::kLambda);
    else
        optim::renew_arrays(run, optim::kAx, optim::kLambda);
    const std::size_t total = static_cast<std::size_t>(n) + static_cast<std::size_t>(nclin);
    if (!optim::attach_array(run, optim::kState, total)) return false;
    if (nclin >= 1 && !optim::attach_array(run, optim::kAx, static_cast<std::size_t>(nclin))) return false;
    return optim::attach_array(run, optim::kLambda, total);
}

void e04mfc_copy_user_options(Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    optim::merge_common(caller, in);
    if (kProblems.contains(caller.prob)) in.prob = caller.prob;
    if (kStarts.contains(caller.start)) in.start = caller.start;
    if (optim::real_set(caller.ftol) && caller.ftol > 0.0) in.ftol = caller.ftol;
    if (caller.reset_ftol > 0 && caller.reset_ftol < kResetLimit) in.reset_ftol = caller.reset_ftol;
    if (optim::int_set(caller.fcheck) && caller.fcheck >= 1) in.fcheck = caller.fcheck;
    if (caller.crash_tol >= 0.0 && caller.crash_tol <= 1.0) in.crash_tol = caller.crash_tol;
    if (optim::real_set(caller.inf_bound) && caller.inf_bound > 0.0) in.inf_bound = caller.inf_bound;
    if (optim::real_set(caller.inf_step) && caller.inf_step > 0.0) in.inf_step = caller.inf_step;
    if (optim::int_set(caller.max_iter) && caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (kPrintLevels.contains(caller.print_level)) in.print_level = caller.print_level;
}

void e04mfc_list_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::print_message(file, zor::ZM_PARAM_TITLE, o.routine_name);
    optim::print_message(file, zor::ZM_NUM_LIN_CON, nclin);
    optim::print_message(file, zor::ZM_NUM_VAR, n);
    optim::print_message(file, zor::ZM_PROB, optim::problem_text(o.prob));
    optim::print_message(file, zor::ZM_START, optim::start_text(o.start));
    optim::print_message(file, zor::ZM_FTOL, o.ftol);
    optim::print_message(file, zor::ZM_RESET_FTOL, o.reset_ftol);
    optim::print_message(file, zor::ZM_FCHECK, o.fcheck);
    optim::print_message(file, zor::ZM_CRASH_TOL, o.crash_tol);
    optim::print_message(file, zor::ZM_INF_BOUND, o.inf_bound);
    optim::print_message(file, zor::ZM_INF_STEP, o.inf_step);
    optim::print_message(file, zor::ZM_MAX_ITER_1, o.max_iter);
    optim::print_message(file, zor::ZM_MACH_PREC, x02ajc());
    optim::print_message(file, zor::ZM_PRINT_LEVEL, optim::print_level_text(o.print_level));
    optim::print_message(file, zor::ZM_END_LINE);
    if (o.print_level != Zor_NoPrint) optim::list_outfile(file, o);
    optim::list_debug(file, o);
    optim::print_message(file, zor::ZM_MEM_ALLOC);
    optim::print_message(file, zor::ZM_STATE, optim::owner_text(o, optim::kState));
    optim::print_message(file, zor::ZM_AX, optim::owner_text(o, optim::kAx));
    optim::print_message(file, zor::ZM_LAMBDA, optim::owner_text(o, optim::kLambda));
}

void e04mfc_init_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    in.routine_name = kName;
    in.prob = Zor_LP;
    in.start = Zor_Cold;
    in.ftol = std::sqrt(x02ajc());
    in.reset_ftol = 10000;
    in.fcheck = 50;
    in.crash_tol = 0.01;
    in.inf_bound = 1.0e20;
    in.inf_step = 1.0e20;
    const std::int64_t five = 5 * (static_cast<std::int64_t>(n) + nclin);
    in.max_iter = static_cast<Integer>(five > 50 ? (five < INT32_MAX ? five : INT32_MAX) : 50);
    in.print_level = Zor_Soln_Iter;
    std::strcpy(in.outfile, "e04mfce.r");
    Zor_E04_Options *caller = run.caller();
    if (caller != nullptr) e04mfc_copy_user_options(*caller, in);
    // An unset inf_step follows inf_bound upwards.
    if ((caller == nullptr || !optim::real_set(caller->inf_step) || !(caller->inf_step > 0.0)) &&
        in.inf_step < in.inf_bound)
        in.inf_step = in.inf_bound;
    optim::merge_debug(caller, in);
    run.set_report_file();
    if (in.list != FALSE) e04mfc_list_options(n, nclin, run);
}

}  // namespace

extern "C" ZOR_API void e04mfc(Integer n, Integer nclin, const double a[], Integer tda, const double bl[],
                               const double bu[], const double cvec[], double x[], double *objf,
                               Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    // The working-set warning is collected here and copied out at the end.
    ZorError local = zor::quiet_record();
    local.print = (fail == nullptr || fail->print != FALSE) ? TRUE : FALSE;
    std::strcpy(local.message, kName);
    if (fail != nullptr) local.handler = fail->handler;
    local.errnum = 0;

    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (nclin < 0) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nclin", "0", "nclin", nclin);
        return;
    }
    if (nclin > 0 && tda < n) {
        zor::report(fail, kName, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    const optim::OptionChecks check(fail, kName);
    if (options != nullptr) {
        if (!check.initialised(*options) || !check.member(options->prob, kProblems, "options.prob") ||
            !check.member(options->start, kStarts, "options.start") ||
            !check.member(options->print_level, kPrintLevels, "options.print_level") ||
            !check.at_least(options->max_iter, 0, "options.max_iter", "max_iter >= ") ||
            !check.at_least(options->fcheck, 1, "options.fcheck", "fcheck >= "))
            return;
        if (optim::int_set(options->reset_ftol) && !(options->reset_ftol > 0 && options->reset_ftol < kResetLimit)) {
            zor::report(fail, kName, ZE_INVALID_INT_RANGE_2, options->reset_ftol, "options.reset_ftol", 0,
                        "< reset_ftol <", kResetLimit);
            return;
        }
        if (!check.within(ZE_INVALID_REAL_RANGE_FF, options->crash_tol, 0.0, 1.0, "options.crash_tol",
                          "<= crash_tol <=", true) ||
            !check.above(options->ftol, 0.0, "options.ftol", "ftol >") ||
            !check.above(options->inf_bound, 0.0, "options.inf_bound", "inf_bound >") ||
            !check.above(options->inf_step, 0.0, "options.inf_step", "inf_step >"))
            return;
    }
    const bool fp = options != nullptr && options->prob == Zor_FP;
    if (cvec == nullptr && !fp) {
        zor::report(fail, kName, ZE_CVEC_NULL, "Zor_LP");
        return;
    }
    if (options != nullptr && options->start == Zor_Warm && options->state == nullptr) {
        zor::report(fail, kName, ZE_WARM_START);
        return;
    }
    if (options != nullptr && !check.report_file(*options)) return;

    const std::size_t un = static_cast<std::size_t>(n);
    const bool print_fun = options != nullptr && options->print_fun != nullptr;
    zor::Buffer<Integer> iw((print_fun ? 3 : 2) * un);
    if (!iw.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    optim::Run run(kName, options, comm);
    Zor_Comm &c = run.comm();
    if (print_fun) c.iwork = iw.data() + 2 * un;
    run.internal().iter = 0;
    run.internal().nf = 0;
    if (!e04mfc_alloc_arrays(n, nclin, run)) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    e04mfc_init_options(n, nclin, run);
    run.start_comm();
    Zor_E04_Options &in = run.internal();

    const Integer nctotl = n + nclin;
    for (Integer j = 0; j < nctotl; ++j) {
        // Written so that a NaN bound fails as an inconsistent pair does.
        if (!(bl[j] <= bu[j])) {
            if (j < n)
                zor::report(fail, kName, ZE_BOUND, j + 1, j);
            else
                zor::report(fail, kName, ZE_BOUND_LCON, j - n + 1, j);
            return;
        }
    }
    if (in.start == Zor_Warm) {
        for (Integer j = 0; j < nctotl; ++j) {
            if (in.state[j] < -2 || in.state[j] > 4) {
                zor::report(fail, kName, ZE_STATE_VAL, j, j, in.state[j]);
                return;
            }
        }
    }

    debug_ctl dbg{};
    dbg.iter_trace = in.debug != FALSE ? TRUE : FALSE;
    dbg.set_trace = dbg.iter_trace;
    Integer digits = in.debug_iter;
    for (int k = 0; k < 5; ++k) {
        dbg.iter_levels[k] = dbg.set_levels[k] = digits % 10;
        digits /= 10;
    }
    const Zor_Boolean lp = in.prob == Zor_FP ? FALSE : TRUE;
    const Zor_Boolean vertex = nclin < n ? TRUE : FALSE;
    Zor_LPLayout layout{};
    if (nclin > 0) {
        // Q and RT hold every free variable, so no sequence of deletions
        // can outgrow them.
        layout.ldq = layout.ldr = layout.ncolr = n;
    } else {
        layout.ldq = 1;
        layout.ldr = layout.ncolr = n < 1 ? n : 1;
    }
    layout.lwork = print_fun ? static_cast<std::size_t>(nctotl) : 0;
    layout.liwork = 0;
    e04mfv(lp, n, nclin, &layout);
    zor::Buffer<double> w(layout.lwork);
    if (!w.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    if (print_fun) c.work = w.data();

    Integer outcome = 0;
    double *ax = nclin > 0 ? in.ax : nullptr;
    e04mfg(lp != FALSE ? "LP" : "FP", n, nclin, a, nclin > 0 ? tda : n, bl, bu, cvec, ax, x, objf, in.lambda,
           in.state, vertex, lp, &layout, w.data(), iw.data(), &dbg, &in, &c, &run.file(), &local, &outcome);

    if (local.code == ZW_OVERFLOW_WARN && fail != nullptr) {
        std::memcpy(fail->message, local.message, sizeof fail->message);
        fail->code = local.code;
        fail->errnum = local.errnum;
    }
    switch (outcome) {
        case 3: zor::report(fail, kName, ZW_SOLN_NOT_UNIQUE); break;
        case 4: zor::report(fail, kName, ZE_UNBOUNDED); break;
        case 5: zor::report(fail, kName, ZW_NOT_FEASIBLE); break;
        case 6: zor::report(fail, kName, ZW_TOO_MANY_ITER, in.iter); break;
        default: break;
    }
    run.report_end(fail);
    if (options != nullptr) {
        options->iter = in.iter;
        options->unitq = in.unitq;
        options->nfree = in.nfree;
        options->nactiv = in.nactiv;
    }
}
