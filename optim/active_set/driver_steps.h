// The steps the linear and quadratic programming drivers share: the
// record for the working-set warning, the option arrays, the options both
// merge and list, the checks of bounds and warm states, and the trace
// switches of a run.
#pragma once

#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"

namespace zor::optim {

// The driver's own record for the warning of the working-set routines:
// quiet, printing as fail asks, the caller's handler, and the driver's
// name in its message field (the name those routines report under).
ZorError warning_record(const char *routine, const ZorError *fail) noexcept;

// The warning collected there (ZW_OVERFLOW_WARN) copied into fail.
void pass_on_overflow(const ZorError &local, ZorError *fail) noexcept;

// state (n + nclin), ax (nclin, none when nclin = 0) and lambda (n +
// nclin); on a warm start the caller's state stays. False on a failed
// allocation.
bool attach_solver_arrays(Integer n, Integer nclin, Run &run) noexcept;

// The defaults both solvers share, under the driver's name, kind and
// report file.
void solver_defaults(Zor_E04_Options &in, Integer n, Integer nclin, const char *routine, Zor_QPProblem prob,
                     const char *outfile) noexcept;

// The caller's values both solvers take: prob (among problems), start,
// ftol, reset_ftol, fcheck, crash_tol, inf_bound, inf_step, max_iter and
// print_level (among print_levels).
void merge_solver_options(const Zor_E04_Options &caller, Zor_E04_Options &in, ValueSet problems,
                          ValueSet print_levels) noexcept;

// An unset inf_step follows inf_bound upwards.
void follow_inf_bound(const Zor_E04_Options *caller, Zor_E04_Options &in) noexcept;

// The listing's first lines (title to reset_ftol) and its last (machine
// precision to the arrays).
void list_solver_head(Zor_PrintFile &file, const Zor_E04_Options &o, Integer n, Integer nclin) noexcept;
void list_solver_tail(Zor_PrintFile &file, const Zor_E04_Options &o) noexcept;

// reset_ftol in 0 < value < 10000000 (ZE_INVALID_INT_RANGE_2).
bool reset_ftol_valid(const Zor_E04_Options &o, const char *routine, ZorError *fail) noexcept;
// ftol, inf_bound and inf_step positive (ZE_INVALID_REAL_RANGE_F).
bool steps_valid(const OptionChecks &check, const Zor_E04_Options &o) noexcept;

// Every pair bl <= bu (written so that a NaN fails as an inconsistent pair
// does: ZE_BOUND or ZE_BOUND_LCON), a general constraint whose row of a
// (nclin rows of stride tda) holds a NaN or an infinite coefficient failing
// as its bounds would (ZE_BOUND_LCON), then on a warm start every state in
// -2..4 (ZE_STATE_VAL).
bool bounds_and_states_valid(const char *routine, Integer n, Integer nclin, const double a[], Integer tda,
                             const double bl[], const double bu[], const Zor_E04_Options &in,
                             ZorError *fail) noexcept;

// Every one of the n values is finite (false for a NaN or an infinity):
// the costs, and the rows of a Hessian, that no objective value can be
// formed from otherwise.
bool all_finite(const double v[], Integer n) noexcept;

// The start holds numbers only: a NaN or an infinite x[j] is refused with
// ZE_BAD_PARAM naming x (no point to start from).
bool start_valid(const char *routine, Integer n, const double x[], ZorError *fail) noexcept;

// A start entry at or beyond inf_bound in magnitude, a value the bounds
// count as infinite, gives no place to start from: it becomes 0, or the
// variable's finite bound nearer to 0 when 0 lies outside its bounds. (Near
// such a magnitude the constraints cannot be met to their tolerances, nor
// the objective and its gradient formed for every Hessian.)
void bring_in_start(Integer n, double x[], const double bl[], const double bu[], double inf_bound) noexcept;

// n >= 1 and nclin >= 0 (ZE_INT_ARG_LT), tda >= n with general
// constraints (ZE_2_INT_ARG_LT).
bool sizes_valid(const char *routine, Integer n, Integer nclin, Integer tda, ZorError *fail) noexcept;

// The dimensions of Q and RT: n by n with general constraints, and for a
// quadratic kind (whose Rz may reach n columns) also without them; else
// 1. The layout's first real block starts after the n + nclin reals a
// print function is shown when it is set.
Zor_LPLayout solver_dimensions(bool quadratic, Integer n, Integer nclin, bool print_fun) noexcept;

// The code of a main routine's outcome (none for 0 and 1): 2 and 3
// ZW_SOLN_NOT_UNIQUE for the linear kinds and ZW_DEAD_POINT otherwise, 4
// ZE_UNBOUNDED, 5 ZW_NOT_FEASIBLE, 6 ZW_TOO_MANY_ITER (iter), 7
// ZE_HESS_TOO_BIG (max_df).
void report_outcome(const char *routine, Integer outcome, bool linear_kind, const Zor_E04_Options &in,
                    ZorError *fail) noexcept;

// iter, unitq, nfree and nactiv of the run into the caller's record.
void write_back(const Zor_E04_Options &in, Zor_E04_Options *options) noexcept;

// The trace switches of a run: both families on with debug, the level
// digits of debug_iter, units first.
debug_ctl debug_control(const Zor_E04_Options &in) noexcept;

}  // namespace zor::optim
