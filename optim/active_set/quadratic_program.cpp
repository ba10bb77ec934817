// The quadratic programming solver: argument and option checks, the merged
// options and their listing, the option arrays state, ax and lambda, the
// record the default Hessian product reads, the work of the run and the
// codes of its outcomes.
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

constexpr const char *kName = "e04nfc";
constexpr optim::ValueSet kPrintLevels{Zor_NoPrint,         Zor_Soln,           Zor_Iter,
                                       Zor_Iter_Long,       Zor_Soln_Iter,      Zor_Soln_Iter_Long,
                                       Zor_Soln_Iter_Const, Zor_Soln_Iter_Full};
constexpr optim::ValueSet kProblems{Zor_FP, Zor_LP, Zor_QP1, Zor_QP2, Zor_QP3, Zor_QP4};
constexpr optim::ValueSet kQuadratic{Zor_QP1, Zor_QP2, Zor_QP3, Zor_QP4};
constexpr optim::ValueSet kLinearTerm{Zor_LP, Zor_QP2, Zor_QP4};
constexpr optim::ValueSet kStarts{Zor_Cold, Zor_Warm};
constexpr Integer kResetLimit = 10000000;

const char *kind_name(Zor_QPProblem prob) noexcept {
    static const char *const names[] = {"Zor_FP", "Zor_LP", "Zor_QP1", "Zor_QP2", "Zor_QP3", "Zor_QP4"};
    return names[prob];
}

// The number of rows of h in force after the merge: a caller's value only
// when 0 < value < n, else n.
Integer hrows_in_force(const Zor_E04_Options *options, Integer n) noexcept {
    if (options != nullptr && options->hrows > 0 && options->hrows < n) return options->hrows;
    return n;
}

bool e04nfc_alloc_arrays(Integer n, Integer nclin, optim::Run &run) noexcept {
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

void e04nfc_copy_user_options(Integer n, Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    optim::merge_common(caller, in);
    if (kProblems.contains(caller.prob)) in.prob = caller.prob;
    if (kStarts.contains(caller.start)) in.start = caller.start;
    if (optim::real_set(caller.ftol) && caller.ftol > 0.0) in.ftol = caller.ftol;
    if (caller.reset_ftol > 0 && caller.reset_ftol < kResetLimit) in.reset_ftol = caller.reset_ftol;
    if (caller.rank_tol >= 0.0 && caller.rank_tol < 1.0) in.rank_tol = caller.rank_tol;
    if (caller.crash_tol >= 0.0 && caller.crash_tol <= 1.0) in.crash_tol = caller.crash_tol;
    if (optim::int_set(caller.fcheck) && caller.fcheck >= 1) in.fcheck = caller.fcheck;
    // A number of rows taken is also the default of max_df; a max_df taken
    // afterwards overrides it.
    if (caller.hrows > 0 && caller.hrows < n) in.hrows = in.max_df = caller.hrows;
    if (caller.max_df >= 1 && caller.max_df <= n) in.max_df = caller.max_df;
    if (optim::real_set(caller.inf_bound) && caller.inf_bound > 0.0) in.inf_bound = caller.inf_bound;
    if (optim::real_set(caller.inf_step) && caller.inf_step > 0.0) in.inf_step = caller.inf_step;
    if (optim::int_set(caller.fmax_iter) && caller.fmax_iter >= 0) in.fmax_iter = caller.fmax_iter;
    if (optim::int_set(caller.max_iter) && caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (kPrintLevels.contains(caller.print_level)) in.print_level = caller.print_level;
}

void e04nfc_list_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::print_message(file, zor::ZM_PARAM_TITLE, o.routine_name);
    optim::print_message(file, zor::ZM_NUM_LIN_CON, nclin);
    optim::print_message(file, zor::ZM_NUM_VAR, n);
    optim::print_message(file, zor::ZM_PROB, optim::problem_text(o.prob));
    optim::print_message(file, zor::ZM_START, optim::start_text(o.start));
    optim::print_message(file, zor::ZM_FTOL, o.ftol);
    optim::print_message(file, zor::ZM_RESET_FTOL, o.reset_ftol);
    optim::print_message(file, zor::ZM_RANK_TOL, o.rank_tol);
    optim::print_message(file, zor::ZM_CRASH_TOL, o.crash_tol);
    optim::print_message(file, zor::ZM_FCHECK, o.fcheck);
    optim::print_message(file, zor::ZM_MAX_DF, o.max_df);
    optim::print_message(file, zor::ZM_INF_BOUND, o.inf_bound);
    optim::print_message(file, zor::ZM_INF_STEP, o.inf_step);
    optim::print_message(file, zor::ZM_FMAX_ITER, o.fmax_iter);
    optim::print_message(file, zor::ZM_MAX_ITER, o.max_iter);
    optim::print_message(file, zor::ZM_HROWS, o.hrows);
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

void e04nfc_init_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    in.routine_name = kName;
    in.prob = Zor_QP2;
    in.start = Zor_Cold;
    in.ftol = std::sqrt(x02ajc());
    in.reset_ftol = 10000;
    in.rank_tol = 100.0 * x02ajc();
    in.crash_tol = 0.01;
    in.fcheck = 50;
    in.max_df = n;
    in.hrows = n;
    in.inf_bound = 1.0e20;
    in.inf_step = 1.0e20;
    const std::int64_t five = 5 * (static_cast<std::int64_t>(n) + nclin);
    in.max_iter = static_cast<Integer>(five > 50 ? (five < INT32_MAX ? five : INT32_MAX) : 50);
    in.fmax_iter = in.max_iter;
    in.print_level = Zor_Soln_Iter;
    std::strcpy(in.outfile, "e04nfce.r");
    Zor_E04_Options *caller = run.caller();
    if (caller != nullptr) e04nfc_copy_user_options(n, *caller, in);
    // The linear kinds have no Hessian.
    if (in.prob == Zor_FP || in.prob == Zor_LP) in.hrows = 0;
    // An unset inf_step follows inf_bound upwards.
    if ((caller == nullptr || !optim::real_set(caller->inf_step) || !(caller->inf_step > 0.0)) &&
        in.inf_step < in.inf_bound)
        in.inf_step = in.inf_bound;
    optim::merge_debug(caller, in);
    run.set_report_file();
    if (in.list != FALSE) e04nfc_list_options(n, nclin, run);
}

// The checks of the options record, in the order callers see them; false
// after a report.
bool options_valid(const Zor_E04_Options &o, ZorError *fail) noexcept {
    const optim::OptionChecks check(fail, kName);
    if (!check.initialised(o) || !check.member(o.prob, kProblems, "options.prob") ||
        !check.member(o.start, kStarts, "options.start") ||
        !check.member(o.print_level, kPrintLevels, "options.print_level") ||
        !check.at_least(o.hrows, 0, "options.hrows", "n >= hrows >= ") ||
        !check.at_least(o.max_df, 1, "options.max_df", "n >= max_df >= ") ||
        !check.at_least(o.fmax_iter, 0, "options.fmax_iter", "fmax_iter >= ") ||
        !check.at_least(o.max_iter, 0, "options.max_iter", "max_iter >= ") ||
        !check.at_least(o.fcheck, 1, "options.fcheck", "fcheck >= "))
        return false;
    if (optim::int_set(o.reset_ftol) && !(o.reset_ftol > 0 && o.reset_ftol < kResetLimit)) {
        zor::report(fail, kName, ZE_INVALID_INT_RANGE_2, o.reset_ftol, "options.reset_ftol", 0, "< reset_ftol <",
                    kResetLimit);
        return false;
    }
    return check.within(ZE_INVALID_REAL_RANGE_FF, o.crash_tol, 0.0, 1.0, "options.crash_tol", "<= crash_tol <=",
                        true) &&
           check.within(ZE_INVALID_REAL_RANGE_FF, o.rank_tol, 0.0, 1.0, "options.rank_tol", "<= rank_tol <") &&
           check.above(o.ftol, 0.0, "options.ftol", "ftol >") &&
           check.above(o.inf_bound, 0.0, "options.inf_bound", "inf_bound >") &&
           check.above(o.inf_step, 0.0, "options.inf_step", "inf_step >");
}

}  // namespace

extern "C" ZOR_API void e04nfc(Integer n, Integer nclin, const double a[], Integer tda, const double bl[],
                               const double bu[], const double cvec[], const double h[], Integer tdh,
                               Zor_QPHessFun qphess, double x[], double *objf, Zor_E04_Options *options,
                               Zor_Comm *comm, ZorError *fail) {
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
    if (options != nullptr && !options_valid(*options, fail)) return;
    const Zor_QPProblem kind = options != nullptr && options->prob != -1 ? options->prob : Zor_QP2;
    if (cvec == nullptr && kLinearTerm.contains(kind)) {
        zor::report(fail, kName, ZE_CVEC_NULL, kind_name(kind));
        return;
    }
    const bool quadratic = kQuadratic.contains(kind);
    if (quadratic && qphess == nullptr && h == nullptr) {
        zor::report(fail, kName, ZE_H_NULL, kind_name(kind));
        return;
    }
    if (quadratic && qphess == nullptr) {
        // Rows of R hold n entries; rows of H as many as the rows in force.
        const Integer hr = hrows_in_force(options, n);
        const bool factor = kind == Zor_QP3 || kind == Zor_QP4;
        if ((factor || hr == n) && tdh < n) {
            zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdh", tdh, "n", n, "tdh", "n");
            return;
        }
        if (tdh < hr) {
            zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdh", tdh, "options.hrows", hr, "tdh", "hrows");
            return;
        }
    }
    if (options != nullptr && options->start == Zor_Warm && options->state == nullptr) {
        zor::report(fail, kName, ZE_WARM_START);
        return;
    }
    if (options != nullptr && !optim::OptionChecks(fail, kName).report_file(*options)) return;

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
    Zor_QPInfo info{};
    c.qp_info = &info;
    run.internal().iter = 0;
    run.internal().nf = 0;
    if (!e04nfc_alloc_arrays(n, nclin, run)) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    e04nfc_init_options(n, nclin, run);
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
    const bool linear_kind = in.prob == Zor_FP || in.prob == Zor_LP;
    const char *prob = in.prob == Zor_FP ? "FP" : (in.prob == Zor_LP ? "LP" : "QP");
    const Zor_Boolean cq = kLinearTerm.contains(in.prob) ? TRUE : FALSE;
    const Zor_Boolean vertex = linear_kind && nclin < n ? TRUE : FALSE;
    if (vertex != FALSE) in.max_df = nclin + 1;
    Zor_LPLayout layout{};
    if (nclin > 0 || !linear_kind) {
        // Q (with general constraints) and RT hold every free variable, so
        // no sequence of deletions can outgrow them; max_df bounds only the
        // order of Rz.
        layout.ldr = layout.ncolr = n;
        layout.ldq = nclin > 0 ? n : 1;
    } else {
        layout.ldq = 1;
        layout.ldr = layout.ncolr = 1;
    }
    layout.lwork = print_fun ? static_cast<std::size_t>(nctotl) : 0;
    layout.liwork = 0;
    e04nft(cq, n, nclin, &layout);
    zor::Buffer<double> w(layout.lwork);
    if (!w.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    if (print_fun) c.work = w.data();
    info.prob = in.prob;
    info.hrows = in.hrows;

    Integer outcome = 0;
    double *ax = nclin > 0 ? in.ax : nullptr;
    e04nfg(prob, n, nclin, a, nclin > 0 ? tda : n, bl, bu, cvec, ax, h, tdh, qphess != nullptr ? qphess : e04nfu,
           x, objf, in.lambda, in.state, vertex, cq, &layout, w.data(), iw.data(), &dbg, &in, &c, &run.file(),
           &local, &outcome);

    if (local.code == ZW_OVERFLOW_WARN && fail != nullptr) {
        std::memcpy(fail->message, local.message, sizeof fail->message);
        fail->code = local.code;
        fail->errnum = local.errnum;
    }
    if (!run.report_user_stop(fail)) {
        switch (outcome) {
            case 2:
            case 3: zor::report(fail, kName, linear_kind ? ZW_SOLN_NOT_UNIQUE : ZW_DEAD_POINT); break;
            case 4: zor::report(fail, kName, ZE_UNBOUNDED); break;
            case 5: zor::report(fail, kName, ZW_NOT_FEASIBLE); break;
            case 6: zor::report(fail, kName, ZW_TOO_MANY_ITER, in.iter); break;
            case 7: zor::report(fail, kName, ZE_HESS_TOO_BIG, in.max_df); break;
            default: break;
        }
    }
    run.report_end(fail);
    if (options != nullptr) {
        options->iter = in.iter;
        options->nf = c.nf;
        options->unitq = in.unitq;
        options->nfree = in.nfree;
        options->nactiv = in.nactiv;
    }
}
