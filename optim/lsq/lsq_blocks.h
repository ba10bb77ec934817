// Private pieces of the nonlinear least-squares iteration shared by its
// building blocks and its drivers.
#pragma once

#include "zorvane/e04.h"

namespace zor {

// The gap rule for a fresh grade: 1, or for irank >= 3 the k in
// 1 .. irank-1 that minimises s[0]/s[k-1] + s[k]/s[irank-1] (the smallest k
// on ties). s descending, irank leading values positive.
void e04gdy_initial_grade(Integer irank, const double s[], Integer *grade) noexcept;

namespace optim {

// The size checks the least-squares routines start with, reported under
// name: n < 1, m < n, then (when tdj is not null) *tdj < n. False after a
// report.
bool lsq_sizes_ok(ZorError *fail, const char *name, Integer m, Integer n,
                  const Integer *tdj) noexcept;

// One evaluation of the caller's residuals through the record's wrapper;
// the request is in comm->flag.
void lsq_evaluate(const lsq_evaluator *ev, Integer m, Integer n, double x[], double fvec[],
                  double fjac[], Integer tdj, Zor_Comm *comm);

}  // namespace optim
}  // namespace zor
