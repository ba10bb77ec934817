// The steps the two least-squares minimisers share around the iteration:
// their option checks, the arrays of singular values and vectors, the
// merge of the caller's tolerances and the reports of the outcome.
#pragma once

#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"

namespace zor::optim {

// The checks of the caller's options in their order, reported under name:
// check words, print_level, minlin (only when with_minlin), max_iter,
// optim_tol, linesearch_tol, step_max against the caller's optim_tol
// (sqrt(eps) when not set), the report file. False after a report.
bool lsq_options_ok(ZorError *fail, const char *name, const Zor_E04_Options &options,
                    bool with_minlin) noexcept;

// s (n) and v (n by n) for the run: the caller's (v with the caller's tdv),
// or the library's attached to the records with tdv = n. False when one
// cannot be allocated.
bool lsq_attach_arrays(Integer n, Run &run) noexcept;

// The caller's print_level, max_iter, optim_tol, linesearch_tol and
// step_max, each when set and accepted (step_max against the merged
// optim_tol).
void lsq_merge_values(const Zor_E04_Options &caller, Zor_E04_Options &in) noexcept;

// The defaults both share: max_iter max(50, 5n), optim_tol sqrt(eps),
// step_max 100000, the counts zero.
void lsq_default_values(Integer n, Zor_E04_Options &in) noexcept;

// The lines that close both listings: ZM_OUTFILE when reports are on,
// ZM_MEM_ALLOC, ZM_S and ZM_V with the owners of the arrays.
void lsq_list_arrays(Run &run) noexcept;

// Reports the outcome of the iteration under name (a stop request, then
// the status, then a failure of the report output, else success) and
// writes the counts back to the caller's record.
void lsq_report_outcome(ZorError *fail, const char *name, Integer status, Run &run) noexcept;

}  // namespace zor::optim
