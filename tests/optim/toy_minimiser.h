// A small minimiser built on the chapter's scheme the way the drivers are,
// for the tests of the scheme: option checks, option arrays, merge, listing,
// communication record and reports.
//
// toymin(n, nclin, objfun, x, objf, g, options, comm, fail) takes steps
// x := x - g/2 (exact for a sum of squares (x_i - c_i)^2) for max_iter
// iterations, calling objfun before each, and reports ZW_TOO_MANY_ITER when
// objf is still above optim_tol at the end.
//
// Options (checked in this order after n < 1 and the check words):
//   print_level   Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter   ZE_BAD_PARAM
//   start         Zor_Cold, Zor_Warm                              ZE_BAD_PARAM
//   max_iter      >= 0 (default 10)                               ZE_INVALID_INT_RANGE_1
//   max_line_step > 0.0 (default 1e10)                            ZE_INVALID_REAL_RANGE_F
//   optim_tol     eps <= v < 1.0 (default sqrt(eps))              ZE_INVALID_REAL_RANGE_EF
//   linesearch_tol 0.0 <= v < 1.0 (default 0.9)                   ZE_INVALID_REAL_RANGE_FF
//   crash_tol     0.0 <= v <= 1.0 (default 0.01)                  ZE_INVALID_REAL_RANGE_FF
//   outfile       the report-file test
// and merged: f_est when set, print_gcheck, debug with debug_iter, list,
// outfile, print_fun. Arrays: s (n, replaced every run), state (n, kept on
// a warm start), ax (nclin, none when nclin = 0). During the run comm's
// work, iwork and qp_info point at workspace of the run.
#pragma once

#include "zorvane/e04.h"

namespace zor::test {

inline constexpr const char *kToyName = "toymin";

using ToyObjective = void (*)(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm);

void toymin(Integer n, Integer nclin, ToyObjective objfun, double x[], double *objf, double g[],
            Zor_E04_Options *options, Zor_Comm *comm, ZorError *fail);

}  // namespace zor::test
