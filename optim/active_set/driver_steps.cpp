// The steps the linear and quadratic programming drivers share.
#include "optim/active_set/driver_steps.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/report.h"
#include "zorvane/x02.h"

namespace zor::optim {

namespace {
// Exclusive upper limit shared by merge_solver_options and reset_ftol_valid, so that both draw the
// line at the same place: 9999999 is taken, 10000000 is not.
constexpr Integer kResetLimit = 10000000;
}  // namespace

ZorError warning_record(const char *routine, const ZorError *fail) noexcept {
    ZorError local = quiet_record();
    // Without a fail record the warning prints; otherwise any nonzero print becomes exactly TRUE.
    local.print = (fail == nullptr || fail->print != FALSE) ? TRUE : FALSE;
    // An unchecked copy: routine, with its terminator, must fit the message field.
    std::strcpy(local.message, routine);
    if (fail != nullptr) local.handler = fail->handler;
    local.errnum = 0;
    return local;
}

void pass_on_overflow(const ZorError &local, ZorError *fail) noexcept {
    // Any other code leaves fail as it was, so an error already recorded there is not overwritten
    // by a quiet record.
    if (local.code != ZW_OVERFLOW_WARN || fail == nullptr) return;
    std::memcpy(fail->message, local.message, sizeof fail->message);
    fail->code = local.code;
    fail->errnum = local.errnum;
}

bool attach_solver_arrays(Integer n, Integer nclin, Run &run) noexcept {
    const Zor_E04_Options *caller = run.caller();
    // Only an explicit cold start renews state. With no caller options, or another start value,
    // state is left out of the renewal, while ax and lambda are renewed on both paths.
    if (caller != nullptr && caller->start == Zor_Cold)
        renew_arrays(run, kState, kAx, kLambda);
    else
        renew_arrays(run, kAx, kLambda);
    // Each term is widened before the addition, so the sum cannot overflow Integer.
    const std::size_t total = static_cast<std::size_t>(n) + static_cast<std::size_t>(nclin);
    if (!attach_array(run, kState, total)) return false;
    // The length test comes first, so with nclin = 0 no ax is requested and its absence is not a
    // failure.
    if (nclin >= 1 && !attach_array(run, kAx, static_cast<std::size_t>(nclin))) return false;
    return attach_array(run, kLambda, total);
}

void solver_defaults(Zor_E04_Options &in, Integer n, Integer nclin, const char *routine, Zor_QPProblem prob,
                     const char *outfile) noexcept {
    in.routine_name = routine;
    in.prob = prob;
    in.start = Zor_Cold;
    in.ftol = std::sqrt(x02ajc());
    in.reset_ftol = 10000;
    in.fcheck = 50;
    in.crash_tol = 0.01;
    in.inf_bound = 1.0e20;
    in.inf_step = 1.0e20;
    // Formed in 64 bits, then held between 50 and INT32_MAX: n = 4 with nclin = 3 gives 35 and so
    // 50, while n = 20 with nclin = 10 gives 150.
    const std::int64_t five = 5 * (static_cast<std::int64_t>(n) + nclin);
    in.max_iter = static_cast<Integer>(five > 50 ? (five < INT32_MAX ? five : INT32_MAX) : 50);
    in.print_level = Zor_Soln_Iter;
    std::strcpy(in.outfile, outfile);
}

// Works on a record that already holds usable values, such as those of solver_defaults: a caller's
// value that fails its test is skipped without a report, and the earlier value stays.
void merge_solver_options(const Zor_E04_Options &caller, Zor_E04_Options &in, ValueSet problems,
                          ValueSet print_levels) noexcept {
    if (problems.contains(caller.prob)) in.prob = caller.prob;
    // Zor_Hot is not among the accepted values, so it leaves the start already in the record.
    if (caller.start == Zor_Cold || caller.start == Zor_Warm) in.start = caller.start;
    if (real_set(caller.ftol) && caller.ftol > 0.0) in.ftol = caller.ftol;
    if (caller.reset_ftol > 0 && caller.reset_ftol < kResetLimit) in.reset_ftol = caller.reset_ftol;
    if (int_set(caller.fcheck) && caller.fcheck >= 1) in.fcheck = caller.fcheck;
    // Both ends are allowed; a NaN fails the comparisons and changes nothing.
    if (caller.crash_tol >= 0.0 && caller.crash_tol <= 1.0) in.crash_tol = caller.crash_tol;
    if (real_set(caller.inf_bound) && caller.inf_bound > 0.0) in.inf_bound = caller.inf_bound;
    if (real_set(caller.inf_step) && caller.inf_step > 0.0) in.inf_step = caller.inf_step;
    // Zero is accepted here, unlike fcheck, which must be at least 1.
    if (int_set(caller.max_iter) && caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (print_levels.contains(caller.print_level)) in.print_level = caller.print_level;
}

void follow_inf_bound(const Zor_E04_Options *caller, Zor_E04_Options &in) noexcept {
    // Needs the merged inf_bound, so it belongs after merge_solver_options. With inf_step left at
    // 1e20, an inf_bound of 1e25 raises it to 1e25 and one of 1e10 leaves it alone. A positive
    // inf_step from the caller is kept even when it is below inf_bound.
    if ((caller == nullptr || !real_set(caller->inf_step) || !(caller->inf_step > 0.0)) &&
        in.inf_step < in.inf_bound)
        in.inf_step = in.inf_bound;
}

void list_solver_head(Zor_PrintFile &file, const Zor_E04_Options &o, Integer n, Integer nclin) noexcept {
    print_message(file, ZM_PARAM_TITLE, o.routine_name);
    print_message(file, ZM_NUM_LIN_CON, nclin);
    print_message(file, ZM_NUM_VAR, n);
    print_message(file, ZM_PROB, problem_text(o.prob));
    print_message(file, ZM_START, start_text(o.start));
    print_message(file, ZM_FTOL, o.ftol);
    print_message(file, ZM_RESET_FTOL, o.reset_ftol);
}

void list_solver_tail(Zor_PrintFile &file, const Zor_E04_Options &o) noexcept {
    print_message(file, ZM_MACH_PREC, x02ajc());
    print_message(file, ZM_PRINT_LEVEL, print_level_text(o.print_level));
    print_message(file, ZM_END_LINE);
    if (o.print_level != Zor_NoPrint) list_outfile(file, o);
    list_debug(file, o);
    print_message(file, ZM_MEM_ALLOC);
    print_message(file, ZM_STATE, owner_text(o, kState));
    print_message(file, ZM_AX, owner_text(o, kAx));
    print_message(file, ZM_LAMBDA, owner_text(o, kLambda));
}

bool reset_ftol_valid(const Zor_E04_Options &o, const char *routine, ZorError *fail) noexcept {
    // An unset value passes, since the default then applies; both limits are exclusive.
    if (!int_set(o.reset_ftol) || (o.reset_ftol > 0 && o.reset_ftol < kResetLimit)) return true;
    report(fail, routine, ZE_INVALID_INT_RANGE_2, o.reset_ftol, "options.reset_ftol", 0, "< reset_ftol <",
           kResetLimit);
    return false;
}

bool steps_valid(const OptionChecks &check, const Zor_E04_Options &o) noexcept {
    // The chain stops at the first option that fails, so the later ones are not examined.
    return check.above(o.ftol, 0.0, "options.ftol", "ftol >") &&
           check.above(o.inf_bound, 0.0, "options.inf_bound", "inf_bound >") &&
           check.above(o.inf_step, 0.0, "options.inf_step", "inf_step >");
}

namespace {

// The row of a general constraint has a coefficient that is not finite.
bool row_not_finite(const double a[], Integer tda, Integer n, Integer row) noexcept {
    // row counts from 0; the offset is formed in ptrdiff_t because row times tda could exceed
    // Integer.
    const double *r = a + static_cast<std::ptrdiff_t>(row) * tda;
    for (Integer k = 0; k < n; ++k)
        if (!std::isfinite(r[k])) return true;
    return false;
}

}  // namespace

bool bounds_and_states_valid(const char *routine, Integer n, Integer nclin, const double a[], Integer tda,
                             const double bl[], const double bu[], const Zor_E04_Options &in,
                             ZorError *fail) noexcept {
    const Integer nctotl = n + nclin;
    // Variables come first, then general constraints, and the first bad entry ends the scan. The j
    // >= n test keeps a from being read for a variable, so a is not touched when nclin = 0.
    for (Integer j = 0; j < nctotl; ++j) {
        // Written so that a NaN bound fails as an inconsistent pair does; a
        // constraint with a coefficient that is not finite has no
        // consistent value either.
        if (!(bl[j] <= bu[j]) || (j >= n && row_not_finite(a, tda, n, j - n))) {
            if (j < n)
                report(fail, routine, ZE_BOUND, j + 1, j);
            else
                report(fail, routine, ZE_BOUND_LCON, j - n + 1, j);
            // Constraints are numbered from 1 on their own, but the bound index stays that of the
            // joint arrays: with n = 3, j = 4 is reported as constraint 2 at index 4.
            return false;
        }
    }
    // The states are read only on a warm start; e04mft overwrites them on a cold one.
    if (in.start != Zor_Warm) return true;
    for (Integer j = 0; j < nctotl; ++j) {
        // Wider than the 0 to 3 that e04mft works from: it marks temporary bounds with 4, and on a
        // warm start it resets -2, -1 and 4 to 0.
        if (in.state[j] < -2 || in.state[j] > 4) {
            report(fail, routine, ZE_STATE_VAL, j, j, in.state[j]);
            return false;
        }
    }
    return true;
}

bool all_finite(const double v[], Integer n) noexcept {
    for (Integer k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

bool start_valid(const char *routine, Integer n, const double x[], ZorError *fail) noexcept {
    if (all_finite(x, n)) return true;
    report(fail, routine, ZE_BAD_PARAM, "x");
    return false;
}

void bring_in_start(Integer n, double x[], const double bl[], const double bu[], double inf_bound) noexcept {
    for (Integer j = 0; j < n; ++j) {
        // A NaN fails this comparison too and would be replaced below, so start_valid has to run
        // earlier if it is to refuse one.
        if (std::fabs(x[j]) < inf_bound) continue;
        double v = 0.0;
        // With bl <= bu at most one of the two tests holds. Bounds 2 and 5 give 2, bounds -7 and
        // -3 give -3, and bounds -1 and 1 keep 0.
        if (bl[j] > 0.0 && bl[j] < inf_bound) v = bl[j];
        if (bu[j] < 0.0 && bu[j] > -inf_bound) v = bu[j];
        x[j] = v;
    }
}

bool sizes_valid(const char *routine, Integer n, Integer nclin, Integer tda, ZorError *fail) noexcept {
    if (n < 1) {
        report(fail, routine, ZE_INT_ARG_LT, "n", "1", "n", n);
        return false;
    }
    if (nclin < 0) {
        report(fail, routine, ZE_INT_ARG_LT, "nclin", "0", "nclin", nclin);
        return false;
    }
    // Without general constraints there are no rows to step over, so tda is not checked.
    if (nclin > 0 && tda < n) {
        report(fail, routine, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return false;
    }
    return true;
}

Zor_LPLayout solver_dimensions(bool quadratic, Integer n, Integer nclin, bool print_fun) noexcept {
    Zor_LPLayout layout{};
    if (nclin > 0 || quadratic) {
        // Q and RT hold every free variable, so no sequence of deletions
        // can outgrow them.
        layout.ldr = layout.ncolr = n;
        // A quadratic kind with bounds only still gets the full RT but a single element for Q: n =
        // 6 and nclin = 0 give ldr = ncolr = 6 and ldq = 1.
        layout.ldq = nclin > 0 ? n : 1;
    } else {
        layout.ldq = layout.ldr = layout.ncolr = 1;
    }
    // Both counts are starting offsets, to be advanced as blocks are laid out; the integer one has
    // nothing reserved ahead of it.
    layout.lwork = print_fun ? static_cast<std::size_t>(n) + static_cast<std::size_t>(nclin) : 0;
    layout.liwork = 0;
    return layout;
}

void report_outcome(const char *routine, Integer outcome, bool linear_kind, const Zor_E04_Options &in,
                    ZorError *fail) noexcept {
    switch (outcome) {
        case 2:
        case 3: report(fail, routine, linear_kind ? ZW_SOLN_NOT_UNIQUE : ZW_DEAD_POINT); break;
        case 4: report(fail, routine, ZE_UNBOUNDED); break;
        case 5: report(fail, routine, ZW_NOT_FEASIBLE); break;
        case 6: report(fail, routine, ZW_TOO_MANY_ITER, in.iter); break;
        case 7: report(fail, routine, ZE_HESS_TOO_BIG, in.max_df); break;
        // An outcome not listed reports nothing and leaves fail unchanged.
        default: break;
    }
}

void write_back(const Zor_E04_Options &in, Zor_E04_Options *options) noexcept {
    // Only results go back; the defaults merged into in do not reach the caller's options.
    if (options == nullptr) return;
    options->iter = in.iter;
    options->unitq = in.unitq;
    options->nfree = in.nfree;
    options->nactiv = in.nactiv;
}

debug_ctl debug_control(const Zor_E04_Options &in) noexcept {
    debug_ctl dbg{};
    dbg.iter_trace = in.debug != FALSE ? TRUE : FALSE;
    dbg.set_trace = dbg.iter_trace;
    Integer digits = in.debug_iter;
    for (int k = 0; k < 5; ++k) {
        // The lowest digit goes to level 0 of both families: debug_iter = 321 gives 1, 2, 3, 0, 0.
        // Digits beyond the fifth are dropped.
        dbg.iter_levels[k] = dbg.set_levels[k] = digits % 10;
        digits /= 10;
    }
    return dbg;
}

}  // namespace zor::optim
