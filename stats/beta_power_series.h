// The logarithm of the incomplete beta ratio from its power series, and
// ln Gamma(1 + a) for small a, shared by the beta probabilities and the beta
// and gamma deviates inside the statistics folder.
#pragma once

namespace zor::stats {

// ln Gamma(1 + a) for 0 < a <= 1/2: from its series in a where a is small
// (-gamma a + sum over k >= 2 of (-1)^k zeta(k) a^k / k), else as the step
// from ln Gamma(1) = 0; to a few units of its own size (2.3e-15 relative),
// without the rounding of 1 + a.
double lgamma_one_plus(double a);

// ln I_y(a, b) from the power series of the incomplete beta ratio, for
// a <= 1/2 and b y <= 1/2 (y <= 1/2, or y tiny):
//   ln I_y(a, b) = a ln y + ln Gamma(a + b) - ln Gamma(b) - ln Gamma(1 + a)
//                  + log1p(a sum over j >= 1 of (1 - b)_j y^j / (j! (a + j))),
// each part formed without cancellation, so that both I_y = exp(L) and its
// complement -expm1(L) keep their relative accuracy. Soper's series would
// need about 1/(1 - y) terms where y is near 1, and neither it nor its
// prefactor separates the parts of size a from those of size 1 where a
// is tiny. eps is the machine precision, where the sum stops.
double log_power_series(double a, double b, double y, double eps);

}  // namespace zor::stats
