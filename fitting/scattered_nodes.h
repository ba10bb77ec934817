// Shared pieces of the scattered-data interpolant: the core of the Shepard
// nodal fits, which the set-up runs with an error record of its own.
#pragma once

#include "zorvane/types.h"

namespace zor::fitting {

// The nodal functions of the modified Shepard method (see e01sez). Each
// least-squares solve gets fail; with a record passed, the fits stop at the
// first solve that leaves a non-zero code there, and false is returned.
bool shepard_nodal_fits(Integer m, const double x[], const double y[], const double f[], double rnq,
                        double coef[], Integer *lmin, double a[], double b[], ZorError *fail) noexcept;

}  // namespace zor::fitting
