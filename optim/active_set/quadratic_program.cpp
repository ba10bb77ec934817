// The quadratic programming solver: argument and option checks, the merged
// options and their listing, the option arrays state, ax and lambda, the
// record the default Hessian product reads, the work of the run and the
// codes of its outcomes.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/active_set/driver_steps.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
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

// The upper trapezoid of the leading rows of h that e04nfu reads (rows
// 0..hr-1, columns i..cols-1 of row i) holds only finite values.
bool hessian_finite(const double h[], Integer tdh, Integer hr, Integer cols) noexcept {
    for (Integer i = 0; i < hr; ++i)
        if (!optim::all_finite(h + static_cast<std::ptrdiff_t>(i) * tdh + i, cols - i)) return false;
    return true;
}

bool e04nfc_alloc_arrays(Integer n, Integer nclin, optim::Run &run) noexcept {
    return optim::attach_solver_arrays(n, nclin, run);
}

void e04nfc_copy_user_options(Integer n, Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    optim::merge_common(caller, in);
    optim::merge_solver_options(caller, in, kProblems, kPrintLevels);
    if (caller.rank_tol >= 0.0 && caller.rank_tol < 1.0) in.rank_tol = caller.rank_tol;
    // A number of rows taken is also the default of max_df; a max_df taken
    // afterwards overrides it.
    if (caller.hrows > 0 && caller.hrows < n) in.hrows = in.max_df = caller.hrows;
    if (caller.max_df >= 1 && caller.max_df <= n) in.max_df = caller.max_df;
    if (optim::int_set(caller.fmax_iter) && caller.fmax_iter >= 0) in.fmax_iter = caller.fmax_iter;
}

void e04nfc_list_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::list_solver_head(file, o, n, nclin);
    optim::print_message(file, zor::ZM_RANK_TOL, o.rank_tol);
    optim::print_message(file, zor::ZM_CRASH_TOL, o.crash_tol);
    optim::print_message(file, zor::ZM_FCHECK, o.fcheck);
    optim::print_message(file, zor::ZM_MAX_DF, o.max_df);
    optim::print_message(file, zor::ZM_INF_BOUND, o.inf_bound);
    optim::print_message(file, zor::ZM_INF_STEP, o.inf_step);
    optim::print_message(file, zor::ZM_FMAX_ITER, o.fmax_iter);
    optim::print_message(file, zor::ZM_MAX_ITER, o.max_iter);
    optim::print_message(file, zor::ZM_HROWS, o.hrows);
    optim::list_solver_tail(file, o);
}

void e04nfc_init_options(Integer n, Integer nclin, optim::Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    optim::solver_defaults(in, n, nclin, kName, Zor_QP2, "e04nfce.r");
    in.rank_tol = 100.0 * x02ajc();
    in.max_df = n;
    in.hrows = n;
    in.fmax_iter = in.max_iter;
    Zor_E04_Options *caller = run.caller();
    if (caller != nullptr) e04nfc_copy_user_options(n, *caller, in);
    // The linear kinds have no Hessian.
    if (in.prob == Zor_FP || in.prob == Zor_LP) in.hrows = 0;
    optim::follow_inf_bound(caller, in);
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
    return optim::reset_ftol_valid(o, kName, fail) &&
           check.within(ZE_INVALID_REAL_RANGE_FF, o.crash_tol, 0.0, 1.0, "options.crash_tol", "<= crash_tol <=",
                        true) &&
           check.within(ZE_INVALID_REAL_RANGE_FF, o.rank_tol, 0.0, 1.0, "options.rank_tol", "<= rank_tol <") &&
           optim::steps_valid(check, o);
}

}  // namespace

extern "C" ZOR_API void e04nfc(Integer n, Integer nclin, const double a[], Integer tda, const double bl[],
                               const double bu[], const double cvec[], const double h[], Integer tdh,
                               Zor_QPHessFun qphess, double x[], double *objf, Zor_E04_Options *options,
                               Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    // The working-set warning is collected here and copied out at the end.
    ZorError local = optim::warning_record(kName, fail);

    if (!optim::sizes_valid(kName, n, nclin, tda, fail)) return;
    if (options != nullptr && !options_valid(*options, fail)) return;
    const Zor_QPProblem kind = options != nullptr && options->prob != -1 ? options->prob : Zor_QP2;
    // A linear term that is NaN or infinite leaves no objective to
    // minimise: it is refused as a missing one is.
    if (kLinearTerm.contains(kind) && (cvec == nullptr || !optim::all_finite(cvec, n))) {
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
        // The part of h the default product reads, NaN or infinite
        // anywhere, is refused as a missing h is.
        if (!hessian_finite(h, tdh, hr, factor ? n : hr)) {
            zor::report(fail, kName, ZE_H_NULL, kind_name(kind));
            return;
        }
    }
    if (options != nullptr && options->start == Zor_Warm && options->state == nullptr) {
        zor::report(fail, kName, ZE_WARM_START);
        return;
    }
    if (options != nullptr && !optim::OptionChecks(fail, kName).report_file(*options)) return;
    if (!optim::start_valid(kName, n, x, fail)) return;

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

    if (!optim::bounds_and_states_valid(kName, n, nclin, a, tda, bl, bu, in, fail)) return;
    const debug_ctl dbg = optim::debug_control(in);
    const bool linear_kind = in.prob == Zor_FP || in.prob == Zor_LP;
    const char *prob = in.prob == Zor_FP ? "FP" : (in.prob == Zor_LP ? "LP" : "QP");
    const Zor_Boolean cq = kLinearTerm.contains(in.prob) ? TRUE : FALSE;
    const Zor_Boolean vertex = linear_kind && nclin < n ? TRUE : FALSE;
    if (vertex != FALSE) in.max_df = nclin + 1;
    // max_df bounds only the order of Rz.
    Zor_LPLayout layout = optim::solver_dimensions(!linear_kind, n, nclin, print_fun);
    e04nft(cq, n, nclin, &layout);
    zor::Buffer<double> w(layout.lwork);
    if (!w.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    if (print_fun) c.work = w.data();
    info.prob = in.prob;
    info.hrows = in.hrows;

    optim::bring_in_start(n, x, bl, bu, in.inf_bound);
    Integer outcome = 0;
    double *ax = nclin > 0 ? in.ax : nullptr;
    e04nfg(prob, n, nclin, a, nclin > 0 ? tda : n, bl, bu, cvec, ax, h, tdh, qphess != nullptr ? qphess : e04nfu,
           x, objf, in.lambda, in.state, vertex, cq, &layout, w.data(), iw.data(), &dbg, &in, &c, &run.file(),
           &local, &outcome);
    // A stop by the caller's product leaves e04nfg at once, past the
    // ending that forms A x anew from the final x: ax is formed here.
    if (c.flag < 0 && nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, tda, x, 1, 0.0, ax, 1);
    // A caller's product that is not finite can leave the run at a
    // "solution" whose objective is not finite: that is no minimum, and it
    // ends as an unbounded one.
    if ((outcome == 0 || outcome == 1) && !std::isfinite(*objf)) outcome = 4;

    optim::pass_on_overflow(local, fail);
    if (!run.report_user_stop(fail)) optim::report_outcome(kName, outcome, linear_kind, in, fail);
    run.report_end(fail);
    optim::write_back(in, options);
    if (options != nullptr) options->nf = c.nf;
}
