// The linear programming solver: argument and option checks, the merged
// options and their listing, the option arrays state, ax and lambda, the
// work of the run and the codes of its outcomes.
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/active_set/driver_steps.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"

namespace {

namespace optim = zor::optim;

// Solves a linear program, or only seeks a feasible point, by preparing everything that e04mfg
// needs and translating its result. Control runs from checks of the caller's arguments, through a
// Run that holds the merged options and the report file, to workspace allocation, the solve and
// the final write-back. A failed check or allocation returns early, before x is adjusted and
// before options are written back. The helpers in the unnamed namespace split the set-up into
// arrays, merging and listing.
constexpr const char *kName = "e04mfc";
// The print levels and problem kinds serve twice: to check the caller's options and to merge them.
constexpr optim::ValueSet kPrintLevels{Zor_NoPrint,         Zor_Soln,           Zor_Iter,
                                       Zor_Iter_Long,       Zor_Soln_Iter,      Zor_Soln_Iter_Long,
                                       Zor_Soln_Iter_Const, Zor_Soln_Iter_Full};
constexpr optim::ValueSet kProblems{Zor_FP, Zor_LP};
constexpr optim::ValueSet kStarts{Zor_Cold, Zor_Warm};

bool e04mfc_alloc_arrays(Integer n, Integer nclin, optim::Run &run) noexcept {
    return optim::attach_solver_arrays(n, nclin, run);
}

void e04mfc_copy_user_options(Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    optim::merge_common(caller, in);
    optim::merge_solver_options(caller, in, kProblems, kPrintLevels);
}

// It lists the internal options, so it has to run after the caller's values have been merged in.
void e04mfc_list_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::list_solver_head(file, o, n, nclin);
    optim::print_message(file, zor::ZM_FCHECK, o.fcheck);
    optim::print_message(file, zor::ZM_CRASH_TOL, o.crash_tol);
    optim::print_message(file, zor::ZM_INF_BOUND, o.inf_bound);
    optim::print_message(file, zor::ZM_INF_STEP, o.inf_step);
    optim::print_message(file, zor::ZM_MAX_ITER_1, o.max_iter);
    optim::list_solver_tail(file, o);
}

// Order matters: the defaults go in first so that the caller's values can replace them, and the
// report file is set before the listing, which writes to it. Without caller options the problem
// stays Zor_LP.
void e04mfc_init_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    optim::solver_defaults(in, n, nclin, kName, Zor_LP, "e04mfce.r");
    Zor_E04_Options *caller = run.caller();
    if (caller != nullptr) e04mfc_copy_user_options(*caller, in);
    optim::follow_inf_bound(caller, in);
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
    ZorError local = optim::warning_record(kName, fail);

    if (!optim::sizes_valid(kName, n, nclin, tda, fail)) return;
    const optim::OptionChecks check(fail, kName);
    // The initialised test stands first because the short-circuit then keeps the later tests from
    // relying on fields that were never set. The first failure ends the call.
    if (options != nullptr) {
        if (!check.initialised(*options) || !check.member(options->prob, kProblems, "options.prob") ||
            !check.member(options->start, kStarts, "options.start") ||
            !check.member(options->print_level, kPrintLevels, "options.print_level") ||
            !check.at_least(options->max_iter, 0, "options.max_iter", "max_iter >= ") ||
            !check.at_least(options->fcheck, 1, "options.fcheck", "fcheck >= ") ||
            !optim::reset_ftol_valid(*options, kName, fail) ||
            !check.within(ZE_INVALID_REAL_RANGE_FF, options->crash_tol, 0.0, 1.0, "options.crash_tol",
                          "<= crash_tol <=", true) ||
            !optim::steps_valid(check, *options))
            return;
    }
    // Null options mean a linear program, so cvec is then required; only Zor_FP lets it be
    // missing.
    const bool fp = options != nullptr && options->prob == Zor_FP;
    // A cost that is NaN or infinite leaves no objective to minimise: such
    // costs are refused as missing ones are.
    if (!fp && (cvec == nullptr || !optim::all_finite(cvec, n))) {
        zor::report(fail, kName, ZE_CVEC_NULL, "Zor_LP");
        return;
    }
    // A warm start begins from the caller's working set, so state must be supplied.
    if (options != nullptr && options->start == Zor_Warm && options->state == nullptr) {
        zor::report(fail, kName, ZE_WARM_START);
        return;
    }
    if (options != nullptr && !check.report_file(*options)) return;
    if (!optim::start_valid(kName, n, x, fail)) return;

    const std::size_t un = static_cast<std::size_t>(n);
    const bool print_fun = options != nullptr && options->print_fun != nullptr;
    // The print function adds a third block of n integers: with n = 10 the buffer holds 30, and
    // c.iwork starts at entry 20. The iteration report writes its reversed kactiv there.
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

    // This check takes the merged options, so it has to follow e04mfc_init_options.
    if (!optim::bounds_and_states_valid(kName, n, nclin, a, tda, bl, bu, in, fail)) return;
    const debug_ctl dbg = optim::debug_control(in);
    const Zor_Boolean lp = in.prob == Zor_FP ? FALSE : TRUE;
    // With n = 5, three general constraints give TRUE and five give FALSE.
    const Zor_Boolean vertex = nclin < n ? TRUE : FALSE;
    // The layout passes through both calls before lwork is read to size the buffer.
    Zor_LPLayout layout = optim::solver_dimensions(false, n, nclin, print_fun);
    e04mfv(lp, n, nclin, &layout);
    zor::Buffer<double> w(layout.lwork);
    if (!w.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    // The iteration report gathers its multipliers here, at the start of the same workspace that
    // e04mfg receives.
    if (print_fun) c.work = w.data();

    // x is adjusted only now, after the last early return.
    optim::bring_in_start(n, x, bl, bu, in.inf_bound);
    Integer outcome = 0;
    double *ax = nclin > 0 ? in.ax : nullptr;
    // Without general constraints ax is null and n stands in for tda. Warnings go to local, not to
    // fail.
    e04mfg(lp != FALSE ? "LP" : "FP", n, nclin, a, nclin > 0 ? tda : n, bl, bu, cvec, ax, x, objf, in.lambda,
           in.state, vertex, lp, &layout, w.data(), iw.data(), &dbg, &in, &c, &run.file(), &local, &outcome);

    // Anything kept in local is passed on before the outcome is reported to fail.
    optim::pass_on_overflow(local, fail);
    optim::report_outcome(kName, outcome, true, in, fail);
    run.report_end(fail);
    // Results kept in the internal options reach the caller's structure last, after the report has
    // ended.
    optim::write_back(in, options);
}
