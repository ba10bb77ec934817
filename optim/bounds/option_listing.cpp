// The option listing the two minimisers under simple bounds share.
#include "optim/bounds/bound_kernels.h"

#include "frame/print_messages.h"
#include "zorvane/x02.h"

namespace zor::optim {

// Sends its lines to the run's file in a fixed order, reading the run's internal options. The
// derivatives flag picks between two sets of lines: with it the line-search and derivative-check
// entries, without it the ownership of delta.
void list_bound_options(Integer n, Run &run, bool derivatives) {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    print_message(file, zor::ZM_PARAM_TITLE, o.routine_name);
    print_message(file, zor::ZM_NUM_VAR, n);
    print_message(file, zor::ZM_OPTIM_TOL, o.optim_tol);
    print_message(file, zor::ZM_LINESEARCH_TOL, o.linesearch_tol);
    // The closing end-line message belongs to this entry, so both are left out together when
    // real_set finds no estimate.
    if (real_set(o.f_est)) {
        print_message(file, zor::ZM_F_EST, o.f_est);
        print_message(file, zor::ZM_END_LINE);
    }
    print_message(file, zor::ZM_STEP_MAX, o.step_max);
    print_message(file, zor::ZM_MAX_ITER, o.max_iter);
    print_message(file, zor::ZM_INIT_STATE, init_state_text(o.init_state));
    print_message(file, zor::ZM_LOCAL_SEARCH, boolean_text(o.local_search));
    if (derivatives) {
        print_message(file, zor::ZM_MINLIN, line_search_text(o.minlin));
        print_message(file, zor::ZM_DERIV_CHECK, boolean_text(o.deriv_check));
    }
    print_message(file, zor::ZM_PRINT_LEVEL, print_level_text(o.print_level));
    print_message(file, zor::ZM_MACH_PREC, x02ajc());
    // This entry alone depends on print_level; the others are issued whatever its value.
    if (o.print_level != Zor_NoPrint) list_outfile(file, o);
    print_message(file, zor::ZM_MEM_ALLOC);
    // Library-owned or the caller's; every array is attached by now.
    auto owner = [&](auto field) { return library_owned(o, field) ? " Zor" : "User"; };
    // Both owner texts are four characters wide, hence the blank before Zor.
    if (!derivatives) print_message(file, zor::ZM_DELTA, owner(kDelta));
    print_message(file, zor::ZM_STATE, owner(kState));
    print_message(file, zor::ZM_HESL, owner(kHesl));
    print_message(file, zor::ZM_HESD, owner(kHesd));
}

}  // namespace zor::optim
