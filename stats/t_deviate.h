// The t deviate by the beta route, shared inside the statistics folder.
#pragma once

#include "zorvane/types.h"

namespace zor::stats {

// The deviate t > 0 of Student's t distribution with df degrees of freedom
// whose upper tail is pm (0 < pm <= 1/2), for any df > 0: t^2 / (df + t^2)
// is beta(1/2, df/2), so with x = g01fec(2 pm, df/2, 1/2, 5e-6) it is
// t = sqrt((1 - x) df / x); where x > 1/2, 1 - x is taken as the deviate
// y = g01fec(1 - 2 pm, 1/2, df/2, 5e-6) of the complementary problem and
// t = sqrt(y df / (1 - y)), so that t keeps the tolerance near 0. g01fec
// reports into inner (the caller's own record; the last call's report);
// t is made from the deviate it returned whatever it reported.
double t_deviate_by_beta(double pm, double df, ZorError *inner) noexcept;

}  // namespace zor::stats
