// The steps the two least-squares minimisers share around the iteration.
#include "optim/lsq/driver_steps.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/lsq/iteration.h"
#include "zorvane/x02.h"

namespace zor::optim {

namespace {

// Vets and completes the options of a least-squares run and hands its results back. e04gbc calls
// lsq_options_ok before it creates a Run, then lsq_attach_arrays, then lsq_default_values followed
// by lsq_merge_values, since merging overwrites a default just where the caller's value is usable.
// The Run gives access to both the working options and the caller's record, and lsq_report_outcome
// copies the final counts from the first to the second.
constexpr ValueSet kPrintLevels{Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter, Zor_Soln_Iter_Full};
constexpr ValueSet kSearches{Zor_Lin_Deriv, Zor_Lin_NoDeriv};

}  // namespace

bool lsq_options_ok(ZorError *fail, const char *name, const Zor_E04_Options &options,
                    bool with_minlin) noexcept {
    const double eps = x02ajc();
    const OptionChecks check(fail, name);
    if (!(check.initialised(options) &&
          check.member(options.print_level, kPrintLevels, "options.print_level") &&
          (!with_minlin || check.member(options.minlin, kSearches, "options.minlin")) &&
          check.at_least(options.max_iter, 0, "options.max_iter", "max_iter >= ") &&
          check.within(ZE_INVALID_REAL_RANGE_EF, options.optim_tol, 10.0 * eps, 1.0,
                       "options.optim_tol", "<= optim_tol <") &&
          check.within(ZE_INVALID_REAL_RANGE_FF, options.linesearch_tol, 0.0, 1.0,
                       "options.linesearch_tol", "<= linesearch_tol <")))
        return false;
    // An unset optim_tol is judged by sqrt(eps), the default that lsq_default_values gives it, so
    // a step_max of 1e-9 is refused even when no tolerance was set.
    const double bound = real_set(options.optim_tol) ? options.optim_tol : std::sqrt(eps);
    if (real_set(options.step_max) && options.step_max < bound) {
        report(fail, name, ZE_2_REAL_ARG_LT, "options.step_max", options.step_max,
               "options.optim_tol", bound, "step_max", "optim_tol");
        return false;
    }
    return check.report_file(options);
}

bool lsq_attach_arrays(Integer n, Run &run) noexcept {
    renew_arrays(run, kS, kV);
    const std::size_t nn = static_cast<std::size_t>(n);
    std::size_t n2 = 0;
    if (!attach_array(run, kS, nn)) return false;
    // A product n * n too large for size_t ends like a failed allocation.
    if (!size_product(nn, nn, &n2) || !attach_array(run, kV, n2)) return false;
    Zor_E04_Options &in = run.internal();
    Zor_E04_Options *caller = run.caller();
    // tdv follows the owner of v. For a library block it is also written to the caller's record,
    // where e04ycc reads it later.
    if (library_owned(in, kV)) {
        in.tdv = n;
        if (caller != nullptr) caller->tdv = n;
    } else {
        in.tdv = caller->tdv;  // the caller's own v, with the caller's tdv
    }
    return true;
}

// An unset or out-of-range value leaves the existing entry alone, so the defaults must be in place
// first.
void lsq_merge_values(const Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    const double eps = x02ajc();
    if (kPrintLevels.contains(caller.print_level)) in.print_level = caller.print_level;
    if (int_set(caller.max_iter) && caller.max_iter >= 0) in.max_iter = caller.max_iter;
    if (real_set(caller.optim_tol) && caller.optim_tol >= 10.0 * eps && caller.optim_tol < 1.0)
        in.optim_tol = caller.optim_tol;
    if (real_set(caller.linesearch_tol) && caller.linesearch_tol >= 0.0 &&
        caller.linesearch_tol < 1.0)
        in.linesearch_tol = caller.linesearch_tol;
    // The comparison uses the merged tolerance, so optim_tol has to be settled before this line.
    if (real_set(caller.step_max) && caller.step_max >= in.optim_tol) in.step_max = caller.step_max;
}

void lsq_default_values(Integer n, Zor_E04_Options &in) noexcept {
    const std::int64_t five_n = 5 * static_cast<std::int64_t>(n);
    // 5n is held between 50 and INT32_MAX: n = 4 gives 50, n = 20 gives 100. The 64-bit product
    // keeps a large n from wrapping.
    in.max_iter = static_cast<Integer>(five_n > 50 ? (five_n < INT32_MAX ? five_n : INT32_MAX) : 50);
    in.optim_tol = std::sqrt(x02ajc());
    in.step_max = 100000.0;
    in.iter = 0;
    in.nf = 0;
    in.grade = 0;
}

void lsq_list_arrays(Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    if (o.print_level != Zor_NoPrint) list_outfile(file, o);
    print_message(file, ZM_MEM_ALLOC);
    print_message(file, ZM_S, owner_text(o, kS));
    print_message(file, ZM_V, owner_text(o, kV), o.tdv);
}

void lsq_report_outcome(ZorError *fail, const char *name, Integer status, Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    // A reported user stop takes the place of the status message; a status outside the cases adds
    // no report here.
    if (!run.report_user_stop(fail)) {
        switch (status) {
        case kLsqIterationLimit: report(fail, name, ZW_TOO_MANY_ITER, in.iter); break;
        case kLsqNoLowerPoint: report(fail, name, ZW_COND_MIN); break;
        case kLsqSvdFailed: report(fail, name, ZE_SVD_FAIL); break;
        case kLsqNoMemory: report(fail, name, ZE_ALLOC_FAIL); break;
        default: break;
        }
    }
    run.report_end(fail);
    // The counts go back after a failed iteration too.
    if (Zor_E04_Options *caller = run.caller(); caller != nullptr) {
        caller->iter = in.iter;
        caller->nf = in.nf;
        caller->grade = in.grade;
    }
}

}  // namespace zor::optim
