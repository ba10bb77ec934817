// What the units of the bound minimisers share inside the library and do not
// export: the first trial step of a line search, its step tolerances, the
// limit on the condition of the diagonal factor, the drivers' bound checks
// and their option listing.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace zor::optim {

// The first trial step: 1, or the step -2 |f - f_est| / g'p when f_est is
// set and that is at most 1 and the gap is at least eps; never above
// alpha_max. The rule of the conjugate-gradient minimiser's first step.
inline double initial_step(double f, double f_est, double gtp, double alpha_max) noexcept {
    return e04dgw(f, f_est, gtp, alpha_max);
}

// The step tolerances of a line search from a point of value f and norm
// xnorm along a direction of norm pnorm and slope gtp (gnorm the norm of
// the gradient, eta the accuracy of the search): rel = max(eps, r), r =
// B/(sqrt B - eta c) with B = 10 eps and c the cosine of the angle between
// gradient and direction; abs the larger of eps (1 + xnorm)/pnorm and
// (r xnorm + Q)/pnorm, Q = A/(sqrt A - gtp/pnorm), A = 10 eps (1 + |f|).
// With eta 0 (the exact searches of the local searches) r is sqrt B.
struct SearchTolerances {
    double rel, abs;
};
inline SearchTolerances search_tolerances(double f, double gtp, double gnorm, double pnorm, double xnorm,
                                          double eta) noexcept {
    const double eps = x02ajc();
    Zor_Boolean guard = 0;
    const double t = 1.0 + std::fabs(f), epsa = 10.0 * eps * t, epsr = epsa / t;
    double r = std::sqrt(epsr);
    if (eta != 0.0) r = epsr / (r - eta * f06blc(gtp, gnorm * pnorm, &guard));
    const double q = f06blc(epsa, std::sqrt(epsa) - f06blc(gtp, pnorm, &guard), &guard);
    const double abs1 = f06blc(eps * (1.0 + xnorm), pnorm, &guard);
    const double abs2 = f06blc(r * xnorm + q, pnorm, &guard);
    return {r > eps ? r : eps, abs1 > abs2 ? abs1 : abs2};
}

// A bound of this size or more is infinite: the drivers write it for a
// missing one. An infinite bound (1e10 and beyond in size, the largest
// finite value, an infinity) is no bound on its side: no variable is held
// at it, no step is cut short by it and no probe is sent towards it.
constexpr double kInfiniteBound = 1.0e10;
inline bool infinite_bound(double b) noexcept { return !(std::fabs(b) < kInfiniteBound); }

// The distance within which a variable counts as on bound b:
// tol (|b| + 1). For an infinite bound it is NaN, so that every "within"
// test (d <= t) fails and every "beyond" test (d > t) does too.
inline double bound_gap(double tol, double b) noexcept {
    const double t = tol * (std::fabs(b) + 1.0);
    return infinite_bound(b) ? std::numeric_limits<double>::quiet_NaN() : t;
}

// The first bound pair (from 0) of the caller's bounds with bl[i] <= bu[i]
// false, a NaN included: all n pairs for Zor_BoundsGiven, the first for
// Zor_BoundsCommon, none for the other kinds; -1 when every pair holds.
inline Integer first_bad_pair(Zor_BoundKind bound, Integer n, const double bl[], const double bu[]) noexcept {
    const Integer last = bound == Zor_BoundsGiven ? n : bound == Zor_BoundsCommon ? 1 : 0;
    for (Integer i = 0; i < last; ++i)
        if (!(bl[i] <= bu[i])) return i;
    return -1;
}

// The cores' numbering of the bound kinds: 0 given, 1 none, 2 non-negative,
// 3 common, 4 none with batch values.
inline Integer internal_bound_kind(Zor_BoundKind bound) noexcept {
    switch (bound) {
        case Zor_BoundsNone: return 1;
        case Zor_BoundsNonNegative: return 2;
        case Zor_BoundsCommon: return 3;
        case Zor_BoundsNoneBatch: return 4;
        default: return 0;
    }
}

// The largest ratio of the largest to the smallest diagonal element allowed
// with k free variables; 0 with none.
inline double cond_limit(Integer k) noexcept {
    return k == 0 ? 0.0 : 0.01 / (x02ajc() * std::sqrt(static_cast<double>(k)));
}

// Position (from 0) of L(r, c), both from 1 and r > c, in the packed strict
// lower triangle held by rows.
inline std::size_t packed_at(Integer r, Integer c) noexcept {
    const auto rr = static_cast<std::size_t>(r);
    return (rr - 1) * (rr - 2) / 2 + static_cast<std::size_t>(c) - 1;
}

// Live length of the packed triangle of order k: max(1, k(k - 1)/2).
inline std::size_t packed_length(Integer k) noexcept {
    const auto kk = static_cast<std::size_t>(k < 0 ? 0 : k);
    const std::size_t len = kk > 1 ? kk * (kk - 1) / 2 : 0;
    return len > 0 ? len : 1;
}

// The option listing of the two minimisers under simple bounds, from the
// run's internal options: the minimiser with first derivatives (derivatives
// true) adds its line-search kind and derivative check after local_search;
// the one with function values lists its difference intervals (delta)
// before the other arrays, whose owners (library or caller) end the list.
void list_bound_options(Integer n, Run &run, bool derivatives);

}  // namespace zor::optim
