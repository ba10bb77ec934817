// The beta and gamma deviates for an upper tail given as such, shared
// inside the statistics folder.
#pragma once

#include "zorvane/types.h"

namespace zor::stats {

// g01fec(p, a, b, tol), which also sets side to where its runs before the
// steps on ln P ended: the result itself, except where those runs ended
// without converging on the lower tail (side is then their last iterate).
// A caller that takes the complementary problem for a deviate above 1/2
// takes it also where side is above 1/2: that problem's iteration, on its
// upper tail, reaches the deviate from there.
double beta_deviate(double p, double a, double b, double tol, double *side, ZorError *fail) noexcept;

// The y in [0, 1] whose upper tail 1 - I_y(a, b) is q, for 0 < q < 1 and
// 0 < a, b <= 1e6: g01fec(1 - q, a, b, tol) where 1 - q keeps q, and where
// q is below 2^-20 (so that 1 - q would lose its digits) the same iteration
// on the upper tail itself. It reports into fail under the name "g01fec"
// with g01fec's codes.
double beta_deviate_upper(double q, double a, double b, double tol, ZorError *fail) noexcept;

// The g whose upper tail Q(a, g / b) is q, for 0 < q < 1, 0 < a <= 1e6 and
// b > 0: g01ffc(1 - q, a, b, tol) where 1 - q keeps q, and where q is below
// 2^-20 the same passes matched to q itself. It reports into fail under the
// name "g01ffc" with g01ffc's codes.
double gamma_deviate_upper(double q, double a, double b, double tol, ZorError *fail) noexcept;

}  // namespace zor::stats
