// What the units of the bound minimisers share inside the library and do not
// export: the first trial step of a line search, its step tolerances, the
// limit on the condition of the diagonal factor, the drivers' bound checks
// and their option listing, and the iteration with first derivatives in
// units other than those of x.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f04.h"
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

// A missing bound: a lower bound at or below -1e10, an upper bound at or
// above 1e10 (the drivers write these for a missing one; an infinity or the
// largest finite value reads the same), and an infinity on the inward side.
// A bound on its inward side is a bound whatever its size: a lower bound of
// 2e10, an upper bound of -3e10; and two equal finite bounds fix the
// variable at their value, 1e10 included. No variable is held at a missing
// bound, no step is cut short by it and no probe is sent towards it.
constexpr double kInfiniteBound = 1.0e10;
inline bool fixed_bounds(double bl, double bu) noexcept { return bl == bu && std::isfinite(bl); }
inline bool lower_absent(double bl, double bu) noexcept {
    return !fixed_bounds(bl, bu) && (!(bl > -kInfiniteBound) || std::isinf(bl));
}
inline bool upper_absent(double bl, double bu) noexcept {
    return !fixed_bounds(bl, bu) && (!(bu < kInfiniteBound) || std::isinf(bu));
}
// Whether the bound ahead of a move of sign s (upper for s > 0, lower
// otherwise) is missing.
inline bool absent_ahead(double s, double bl, double bu) noexcept {
    return s > 0.0 ? upper_absent(bl, bu) : lower_absent(bl, bu);
}

// The distance within which a variable counts as on its lower (upper)
// bound b: tol (|b| + 1). For a missing bound it is NaN, so that every
// "within" test (d <= t) fails and every "beyond" test (d > t) does too.
inline double lower_gap(double tol, double bl, double bu) noexcept {
    return lower_absent(bl, bu) ? std::numeric_limits<double>::quiet_NaN() : tol * (std::fabs(bl) + 1.0);
}
inline double upper_gap(double tol, double bl, double bu) noexcept {
    return upper_absent(bl, bu) ? std::numeric_limits<double>::quiet_NaN() : tol * (std::fabs(bu) + 1.0);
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

// The limit a diagonal supplied for a warm start is checked against: the
// condition limit, with room for the rounding of the conditioning that
// brought a run's own diagonal down to it. That conditioning raises every
// element to a computed power, and the ratio it leaves lands within a few
// hundred roundings of the limit, above it as often as below; a limit
// without that room refused a run's own diagonal (its ratio 6e-15 above),
// so that a run stopped by its iteration limit could not go on from where
// it stopped. 1e-12 is far above that rounding and far below any change of
// the diagonal that matters.
inline double supplied_diagonal_limit(double limit) noexcept { return limit * (1.0 + 1.0e-12); }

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

// Before anything is evaluated the drivers write the bounds of a kind other
// than Zor_BoundsGiven into bl and bu (the cores write the same again) and
// move every x_i that lies beyond a bound of its own (missing bounds read as
// above) onto that bound, as the classification at the start does: before
// the start check or the preparation, and before a warm start's check
// accepts a point a rounding outside. So every evaluation lies within the
// bounds. Returns whether some x_i was moved.
inline bool put_within_bounds(Integer n, Zor_BoundKind bound, double x[], double bl[], double bu[]) noexcept {
    if (bound != Zor_BoundsGiven) {
        double bigbnd = 0.0;
        e04lbz(n, internal_bound_kind(bound), &bigbnd, bl, bu);
    }
    bool moved = false;
    for (Integer i = 0; i < n; ++i) {
        if (!lower_absent(bl[i], bu[i]) && x[i] < bl[i]) {
            x[i] = bl[i];
            moved = true;
        }
        if (!upper_absent(bl[i], bu[i]) && x[i] > bu[i]) {
            x[i] = bu[i];
            moved = true;
        }
    }
    return moved;
}

// The step alpha along p from x, shortened by roundings until x + alpha p
// lies within the bounds as the line searches and probes form it (alpha of
// either sign): a step to a bound
// found as (b - x_i)/p_i can carry x_i + alpha p_i a rounding past b. The
// line searches never go beyond the step they are given, so every point of
// theirs then lies within the bounds.
inline double fitted_step(Integer n, const double x[], const double p[], const double bl[], const double bu[],
                          double alpha) noexcept {
    const auto inside = [&](double t) {
        for (Integer i = 0; i < n; ++i) {
            const double v = x[i] + t * p[i];
            if ((!lower_absent(bl[i], bu[i]) && v < bl[i]) || (!upper_absent(bl[i], bu[i]) && v > bu[i]))
                return false;
        }
        return true;
    };
    for (int k = 0; k < 64 && alpha != 0.0 && !inside(alpha); ++k) alpha = std::nextafter(alpha, 0.0);
    return alpha;
}

// Far from a minimum f can be large because x is, and the convergence
// tests, which measure the gradient and the change of f on the scale of
// 1 + |f|, then accept gradients that are anything but small. The decrease
// the quasi-Newton model still predicts, gf' B^-1 gf (twice the decrease to
// the model's minimum over the free variables), is on the scale of the
// problem's own change: at a minimum it is a rounding of f, far from one it
// is of the size of f itself. A point where it exceeds a thousandth of
// 1 + |f| is no minimum. a: nfree doubles of scratch.
inline bool decrease_still_predicted(Integer nfree, const double hesl[], const double hesd[], const double gf[],
                                     double f, double a[]) noexcept {
    if (nfree == 0) return false;
    f04aqc(nfree, hesl, hesd, gf, a);
    const double predicted = f06eac(nfree, gf, 1, a, 1);
    return predicted > 1e-3 * (1.0 + std::fabs(f));
}

// Whether a variable held at a bound has a gradient element that says f
// falls into the box beyond what the multiplier test lets pass: below -t at
// its lower bound, above t at its upper one, t the larger of tol and the
// norm of the free gradient over the number of free variables (a multiplier
// within that is not told from the free gradient's own error). Variables
// whose two bounds are equal are constants; one whose box is narrower than
// the at-bound tolerance is classed with them but can still move, so its
// side is read from x. There a success would name a point that is no
// minimum.
inline bool held_gradient_points_inward(Integer n, const Integer state[], const double x[], const double bl[],
                                        const double bu[], const double g[], double tol) noexcept {
    double ss = 0.0;
    Integer nfree = 0;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] < 0) continue;
        ss += g[i] * g[i];
        ++nfree;
    }
    const double t = nfree > 0 && std::sqrt(ss) / nfree > tol ? std::sqrt(ss) / nfree : tol;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] >= 0 || fixed_bounds(bl[i], bu[i])) continue;
        const bool at_lower = state[i] == -2 || state[i] == -5 || (state[i] == -3 && x[i] == bl[i]);
        const bool at_upper = state[i] == -1 || state[i] == -4 || (state[i] == -3 && x[i] == bu[i]);
        if (at_lower && !(x[i] >= bu[i]) && g[i] < -t) return true;
        if (at_upper && !(x[i] <= bl[i]) && g[i] > t) return true;
    }
    return false;
}

// Whether the factors of order k are those of the identity (D = I, L = I):
// a matrix that carries no curvature of f.
inline bool identity_factors(Integer k, const double hesd[], const double hesl[]) noexcept {
    for (Integer i = 0; i < k; ++i)
        if (hesd[i] != 1.0) return false;
    const std::size_t len = k > 1 ? static_cast<std::size_t>(k) * static_cast<std::size_t>(k - 1) / 2 : 0;
    for (std::size_t i = 0; i < len; ++i)
        if (hesl[i] != 0.0) return false;
    return true;
}

// The iteration of e04kbg on a problem whose variables are x = unit z: x,
// bl, bu, g, hesd and step_max in units of z, objfun the caller's function
// seen through z (it forms x = unit z and returns unit times the gradient).
// The reports show x and g in the caller's units. e04kbg is this with unit 1.
void gradient_iteration(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level, Zor_Boolean local_search,
                        Zor_InitState start, Zor_BoundLineSearch linesearch, Integer max_iter, double linesearch_tol,
                        double optim_tol, double step_max, double f_est, Integer bound, double bl[], double bu[],
                        double x[], double hesl[], double hesd[], Integer state[], double *objf, double g[],
                        Zor_E04_Options *options, Zor_PrintFile *pf, Zor_Comm *comm, Integer *status, double unit);

// The trial moves of e04kbw, each no farther than the other bound of its
// variable (bl, bu null: none), so that every point lies within the bounds.
// With the gradient g (null: none) a candidate whose first move finds no
// lower point is tried again with moves shortened by tenths while the
// decrease g predicts for them exceeds the rounding of f.
void trial_moves(Integer n, Integer *count, Integer *nf, Zor_ObjFun objfun, double f, double x[], Integer state[],
                 const double bl[], const double bu[], const double g[], double gw[], Integer *found,
                 Zor_Comm *comm);

// The check of the caller's gradient at x that e04hcc makes (and reports,
// under its name), with every evaluation within the bounds bl, bu (null for
// none; missing bounds read as above, x within them): each element of the
// two test directions stays where x_j plus it lies within the bounds and is
// fitted to them otherwise (its room on the side with more, at most 1), a
// variable with equal bounds is not moved, and a failed comparison is
// confirmed only at steps that stay within the room the direction leaves.
void bounded_gradient_check(Integer n, Zor_ObjFun objfun, const double x[], double *objf, double g[],
                            Zor_Comm *comm, const double bl[], const double bu[], ZorError *fail);

// The preparation that e04hbc makes (and reports, under its name): f at x,
// a difference gradient, the Hessian diagonal and the difference intervals,
// with every evaluation within the bounds bl, bu (null for none; x within
// them): a variable whose central pair of points does not fit takes a
// one-sided pair of second order towards the side with more room, and one
// with equal bounds is not moved (its gradient element 0, its diagonal
// element the floor 0.01). With bounds, where the common first step exceeds
// a variable's scale |x_i| + 1 and the differences fail or meet a value that
// is not finite, they are formed once more from steps 30 sqrt(eps)
// (|x_i| + 1) before the cancellation error is reported.
void difference_setup(Integer n, Zor_ObjFun objfun, double x[], const double bl[], const double bu[],
                      double delta[], double hesd[], double *objf, double g[], Zor_Comm *comm, ZorError *fail);

// The difference gradient that e04jbn forms, with every value taken within
// the bounds bl, bu (null for none; x within them) where each variable has
// a call of its own: a forward difference at -delta where +delta would
// leave them (a variable held at its upper bound), central differences
// one-sided of second order where one of the pair would; see
// function_values_iteration.cpp.
void difference_gradient(Integer n, const Integer state[], double *f, double x[], const double delta[],
                         const double bl[], const double bu[], Zor_ObjFun objfun, Integer *mode, Integer *nfev,
                         double g[], double fplus[], double fminus[], Zor_Comm *comm);

// The option listing of the two minimisers under simple bounds, from the
// run's internal options: the minimiser with first derivatives (derivatives
// true) adds its line-search kind and derivative check after local_search;
// the one with function values lists its difference intervals (delta)
// before the other arrays, whose owners (library or caller) end the list.
void list_bound_options(Integer n, Run &run, bool derivatives);

}  // namespace zor::optim
