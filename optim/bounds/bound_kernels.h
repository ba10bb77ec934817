// What the units of the bound minimisers share inside the library and do not
// export: the first trial step of a line search, its step tolerances, the
// limit on the condition of the diagonal factor, the drivers' bound checks
// and their option listing, the look at flat ground before a success, and
// the iterations in units other than those of x with the choice of those
// units.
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

// The units of the variables a bound minimiser works in. Its tests are
// partly absolute in x: a variable lies on a bound within sqrt(eps)(|b| + 1),
// the probes and trial moves start from steps of sqrt(eps) and (|x| + 1)
// eps^(1/4), the quasi-Newton matrix starts as the identity and is updated
// only while the gradient exceeds 10 optim_tol, and the difference intervals
// of the minimiser with function values are absolute (their curvature
// estimates are raised to 0.01). Where every bound and start value is far
// below 1 those absolute terms swamp the variables (a box narrower than
// sqrt(eps) was held as a constant); where they are all far above 1 and the
// gradient is small in absolute terms, it falls below the level where the
// updates stop long before a minimum, the identity's unit curvature misjudges
// the step by the square of the variables' size, and differences over the
// absolute intervals see only the rounding of f. A problem whose variables
// are those of another multiplied by 2^k then ends elsewhere. There the
// iteration works in z_i = x_i / u_i, each u_i a power of two: scaling by one
// is exact, so the problem is the same and only the absolute terms change.
//
// The size of a variable is the largest of |x_i| and of the sizes of its
// bounds that are there; m is the largest size. Where the sizes of the
// variables of nonzero size lie within 2^20 of each other, one unit serves
// all. With small_side (the minimiser with first derivatives), where m <
// 2^-9 and a bound of nonzero size is there, it brings m to [1/2, 1). Above
// 1 a bound beyond which 0 lies tells nothing of the scale over which f
// changes, and x tells it only where f changes over x's own size: where the
// largest size away from 0 (|x_i|, and the bounds that keep x_i away from
// 0: see size_away_from_zero) is 2^16 or more, the gradient at x is below
// 1e7 optim_tol (1.49 by default: f changes by about 1 or less over a
// change of x by 1; not so far from a minimum where f is large) and
// sum |g_i x_i| is at most 1e3 (1 + |f|) (not so where f changes over a
// small part of x, as about a large offset), the unit brings that size to
// [1/2, 1) (bounds in the size keep the unit of a warm start that of the
// run it goes on from). Otherwise, with
// small_side, where m >= 2^26 and the gradient is below 1e5 optim_tol (f
// changes slowly about a large offset), the unit brings m to [2^25, 2^26),
// the largest size at which the absolute terms still serve: the problem in
// those units is nearly that of the caller's. Where the sizes spread farther
// (variables of sizes 2^-9 and 2^26 together), the first two rules are
// applied to each variable on its own (its sizes, its own bounds, its own
// gradient element and |g_i x_i|), and a variable of size 0 keeps the unit
// 1. Data below
// 2^-60 (a start at 0 beside a subnormal bound, say) tell no scale: the unit
// stays 1. A unit stays within 2^100 of 1, so that the diagonal of the
// matrix, which scales with unit^2, stays finite and normal. Elsewhere it is
// 1 and nothing changes. Where the rule needs the gradient, gradient() forms
// it into g (or leaves what the run has there) and returns f at x, or NaN
// where the caller asked to stop. Returns whether some unit is not 1.
constexpr int kSmallExponent = -9, kLargeExponent = 16, kFarExponent = 26, kSpreadExponent = 20;
constexpr double kUnitGradient = 1e7, kUnitMoment = 1e3;
// The size of variable i above 1: |x_i|, or the largest of its bounds that
// are there where they keep it away from 0 (a box [5e4, 7e4], a lower bound
// 2e5); a bound beyond which 0 lies tells nothing of its size.
inline double size_away_from_zero(double x, double bl, double bu) noexcept {
    const bool lower = !lower_absent(bl, bu), upper = !upper_absent(bl, bu);
    double s = std::fabs(x);
    if ((lower && bl > 0.0) || (upper && bu < 0.0)) {
        if (lower) s = std::fmax(s, std::fabs(bl));
        if (upper) s = std::fmax(s, std::fabs(bu));
    }
    return s;
}

template <typename Gradient>
bool working_units(Integer n, const double x[], const double bl[], const double bu[], const double g[],
                   double optim_tol, bool small_side, Gradient gradient, double u[]) {
    double m = 0.0, mb = 0.0, ml = 0.0, smallest = std::numeric_limits<double>::infinity();
    for (Integer i = 0; i < n; ++i) {
        u[i] = 1.0;
        double bi = 0.0;
        if (!lower_absent(bl[i], bu[i])) bi = std::fmax(bi, std::fabs(bl[i]));
        if (!upper_absent(bl[i], bu[i])) bi = std::fmax(bi, std::fabs(bu[i]));
        const double si = std::fmax(std::fabs(x[i]), bi);
        mb = std::fmax(mb, bi);
        ml = std::fmax(ml, size_away_from_zero(x[i], bl[i], bu[i]));
        m = std::fmax(m, si);
        if (si > 0.0) smallest = std::fmin(smallest, si);
    }
    if (!(m > 0.0) || !std::isfinite(m)) return false;
    int e = 0, es = 0, el = 0;
    std::frexp(m, &e);
    std::frexp(smallest, &es);
    std::frexp(ml, &el);
    const auto power = [](int k) { return std::ldexp(1.0, k < -100 ? -100 : k > 100 ? 100 : k); };
    const double small_gradient = kUnitGradient * optim_tol;
    // f at x once the gradient is formed (NaN after a stop request).
    double f = 0.0;
    bool formed = false;
    const auto form = [&] {
        if (!formed) {
            formed = true;
            f = gradient();
        }
        return !std::isnan(f);
    };
    if (e - es <= kSpreadExponent) {
        if (small_side && e <= kSmallExponent && e > -60 && mb > 0.0) {
            for (Integer i = 0; i < n; ++i) u[i] = power(e);
            return true;
        }
        if (el <= kLargeExponent && !(small_side && e > kFarExponent)) return false;
        if (!form()) return false;
        double ss = 0.0, moment = 0.0;
        for (Integer i = 0; i < n; ++i) {
            if (std::isnan(g[i])) continue;
            ss += g[i] * g[i];
            moment += std::fabs(g[i] * x[i]);
        }
        if (el > kLargeExponent && std::sqrt(ss) < small_gradient && moment <= kUnitMoment * (1.0 + std::fabs(f)) &&
            std::isfinite(ml)) {
            for (Integer i = 0; i < n; ++i) u[i] = power(el);
            return true;
        }
        // Far out about an offset (with small_side): the unit brings m to
        // [2^25, 2^26) where the gradient is below 1e5 optim_tol.
        if (small_side && e > kFarExponent && f06ejc(n, g, 1) < 1e5 * optim_tol) {
            for (Integer i = 0; i < n; ++i) u[i] = power(e - kFarExponent);
            return true;
        }
        return false;
    }
    bool any = false;
    for (Integer i = 0; i < n; ++i) {
        double bi = 0.0;
        if (!lower_absent(bl[i], bu[i])) bi = std::fmax(bi, std::fabs(bl[i]));
        if (!upper_absent(bl[i], bu[i])) bi = std::fmax(bi, std::fabs(bu[i]));
        const double si = std::fmax(std::fabs(x[i]), bi), li = size_away_from_zero(x[i], bl[i], bu[i]);
        if (!(si > 0.0) || !std::isfinite(si)) continue;
        int ei = 0, eli = 0;
        std::frexp(si, &ei);
        std::frexp(li, &eli);
        if (small_side && ei <= kSmallExponent && ei > -60 && bi > 0.0) {
            u[i] = power(ei);
        } else if (eli > kLargeExponent) {
            if (!form()) {  // a stop request
                for (Integer k = 0; k < n; ++k) u[k] = 1.0;
                return false;
            }
            if (std::fabs(g[i]) < small_gradient && std::fabs(g[i] * x[i]) <= kUnitMoment * (1.0 + std::fabs(f)))
                u[i] = power(eli);
        }
        any = any || u[i] != 1.0;
    }
    return any;
}

// The caller's objective seen through z = x / u while an object of this
// class lives (a run inside the caller's objective sets its own and puts
// the outer one back when it ends): objective() forms x = u z (in n doubles
// of scratch) and calls objfun there; with comm->flag 2 it returns u_i
// times the gradient element i, and with comm->flag 3 (batch values) it
// hands objfun the increments u_i h_i for the increments h_i in z.
class UnitsInForce {
public:
    UnitsInForce(Zor_ObjFun objfun, const double u[], double x[]) noexcept;
    ~UnitsInForce();
    UnitsInForce(const UnitsInForce &) = delete;
    UnitsInForce &operator=(const UnitsInForce &) = delete;
    static void objective(Integer n, const double z[], double *objf, double g[], Zor_Comm *comm);

private:
    Zor_ObjFun objfun_;
    const double *u_;
    double *x_;
    const UnitsInForce *outer_;
};

// The length in x of a change p of z, where x_i = unit_i z_i.
double length_in_units(Integer n, const double p[], const double unit[]) noexcept;

// e04jbh's report of a run in units z_i = x_i / unit_i (unit null: none;
// common: one unit for all) in the caller's units: x unit, g / unit, the
// norm of the free gradient (gnorm in z) and the length of the last change
// of x (xdiff in z with one unit for all, xdiff_x in x with a unit per
// variable). shown: 2n doubles of scratch.
void report_in_units(Integer n, const double x[], double f, const double g[], const Integer state[], double gnorm,
                     double cond, double alpha, double xdiff, double xdiff_x, const double unit[], bool common,
                     double shown[], const Zor_E04_Options &options, Zor_PrintFile *pf, Zor_Comm *comm);

// The factors L D L' of the matrix over the free variables in z from those
// in x (to_z) or back: B_z = U B_x U with U = diag(u) over the free
// variables in the order of their positions, so D_z = D_x u^2 and
// L_z(r, c) = L_x(r, c) u_r / u_c. Positions are read from state (those
// 1..nfree); where they do not make a list of the free variables, as an
// arbitrary warm start can hand in, the factors are left (the start's check
// then resets them). scratch: n Integers.
void factors_in_units(Integer n, const Integer state[], const double u[], double hesd[], double hesl[], bool to_z,
                      Integer scratch[]) noexcept;

// Flat ground at a point that is about to end a run with success. Where
// f does not see a variable over the variable's own scale (|g_j| (|x_j| + 1)
// within the rounding of f, eps (1 + |f|)) the gradient says nothing of a
// minimum. Such a variable j is looked at when the run carried it from its
// start x0 farther than a thousandth of |x_j| + 1, and, where its gradient
// is exactly 0 while another variable's is not (a term at its minimiser
// gives an exact 0 too: x_2 = x_1^2 of Rosenbrock's valley, beside x_1 held
// by a bound), farther than |x0_j| + 1. f is evaluated a thousandth
// of |x_j| + 1 away on either side within the bounds (into the box for a
// variable held at a bound); where it has not changed beyond 4 eps |f| on
// any side looked at, f is flat there.
//
// Flat ground is a minimum (a dead zone, squared hinges that no longer act:
// f is constant about x in those variables), unless
// lower ground lies where the run came from: a run that jumps onto a plateau
// (exponentials that have vanished on the data of a fit, a rate thrown far
// by the first step from the identity) jumps over it. So f is looked at
// along the line from x0 to x and along variable j alone between x0_j and
// x_j (where f is flat in every free variable, along the one variable
// carried farthest against |x0_j| + 1 alone), at fractions 1/2, 1/4, ...,
// 2^-13 of the way, at x0 and at 3/4 and 7/8 of the way. A point lower
// than f by more than a thousandth of
// 1 + |f| is ground to go on from (FlatGround::GoOn, the point in xt, its
// value in *ft); a point lower by more than the rounding of f makes the
// point no minimum that can be certified (FlatGround::Plateau). Where
// nothing lower lies there, flat ground is a flat bottom, beside free
// variables that f does see or not (a dead zone beside a term whose
// remainder lies below the rounding of f, whose gradient is then not
// negligible): f is at a minimum there. value(point, &f) evaluates f and
// returns false where the caller asked to stop (FlatGround::Stop).
enum class FlatGround { None, Plateau, GoOn, Stop };
template <typename Value>
FlatGround look_beyond_flat_ground(Integer n, const Integer state[], const double x[], const double x0[], double f,
                                   const double g[], const double bl[], const double bu[], double xt[], double *ft,
                                   Value value) {
    const double eps = x02ajc(), noise = eps * (1.0 + std::fabs(f)), rounding = 4.0 * eps * std::fabs(f);
    const double significant = 1e-3 * (1.0 + std::fabs(f));
    const auto within = [&](Integer j, double v) {
        return !((!lower_absent(bl[j], bu[j]) && v < bl[j]) || (!upper_absent(bl[j], bu[j]) && v > bu[j]));
    };
    const auto negligible = [&](Integer j) { return std::fabs(g[j]) * (std::fabs(x[j]) + 1.0) <= noise; };
    bool all_flat = true, all_zero = true;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] != -3 && g[i] != 0.0) all_zero = false;
        if (state[i] > 0 && !negligible(i)) all_flat = false;
    }
    bool lower = false, line_looked = false;
    Integer farthest = -1;
    double farthest_carried = 0.0;
    // The points x0 + t (x - x0) of the line (j < 0) or of variable j alone;
    // true where one of them is ground to go on from.
    const auto look_back = [&](Integer j, bool &stopped) {
        double t = 0.5;
        for (int k = 0; k < 16; ++k) {
            const double frac = k < 13 ? t : k == 13 ? 0.0 : k == 14 ? 0.75 : 0.875;
            t *= 0.5;
            for (Integer i = 0; i < n; ++i) xt[i] = x[i];
            if (j < 0) {
                for (Integer i = 0; i < n; ++i) xt[i] = x0[i] + (x[i] - x0[i]) * frac;
            } else {
                xt[j] = x0[j] + (x[j] - x0[j]) * frac;
            }
            double fv = f;
            if (!value(xt, &fv)) {
                stopped = true;
                return false;
            }
            if (fv < f - significant) {
                *ft = fv;
                return true;
            }
            if (fv < f - rounding) lower = true;
        }
        return false;
    };
    for (Integer j = 0; j < n; ++j) {
        if (!(state[j] > 0 || state[j] == -1 || state[j] == -2) || !negligible(j)) continue;
        const double h = 1e-3 * (std::fabs(x[j]) + 1.0), moved = std::fabs(x[j] - x0[j]);
        if (!(moved > h) || (g[j] == 0.0 && !all_zero && !(moved > std::fabs(x0[j]) + 1.0))) continue;
        bool looked = false, flat = true;
        for (const double s : {h, -h}) {
            if (!within(j, x[j] + s)) continue;
            for (Integer i = 0; i < n; ++i) xt[i] = x[i];
            xt[j] = x[j] + s;
            double fv = f;
            if (!value(xt, &fv)) return FlatGround::Stop;
            looked = true;
            if (!(std::fabs(fv - f) <= rounding)) {
                flat = false;
                break;
            }
        }
        if (!looked || !flat) continue;
        bool stopped = false;
        if (!line_looked) {
            line_looked = true;
            if (look_back(-1, stopped)) return FlatGround::GoOn;
            if (stopped) return FlatGround::Stop;
        }
        // Where f is flat in every free variable, one variable is looked
        // along: the one carried farthest against its size at the start.
        if (all_flat) {
            const double carried = moved / (std::fabs(x0[j]) + 1.0);
            if (farthest < 0 || carried > farthest_carried) {
                farthest = j;
                farthest_carried = carried;
            }
            continue;
        }
        if (look_back(j, stopped)) return FlatGround::GoOn;
        if (stopped) return FlatGround::Stop;
    }
    if (farthest >= 0) {
        bool stopped = false;
        if (look_back(farthest, stopped)) return FlatGround::GoOn;
        if (stopped) return FlatGround::Stop;
    }
    return lower ? FlatGround::Plateau : FlatGround::None;
}

// Slopes the tests in x cannot see, at a point that is about to end a run
// with success where some |x_i| is 2^16 or more (below, the absolute terms
// of the tests serve, and nothing is looked at). The tests weigh the
// gradient against absolute terms, so a variable of large scale whose small
// slope still moves f far across that scale passes them (and is not
// released from a bound), while the model, whose curvature along it was
// never learned, predicts no decrease. Such a variable j (free, or held at
// a bound where its gradient says f falls into the box) has |g_j| w_j above
// a thousandth s of 1 + |f|, w_j its scale: the width of its box where it
// has two bounds, else the larger of |x_j| + 1 and the largest |x_i| (a
// variable at 0 with no bounds beside others of 2^35 has no size of its own
// to be judged by). f is looked at t = 2 s / |g_j| along x_j alone (at the
// bound where the room there is shorter), downhill and, for a free
// variable where f is not lower there by more than s, uphill, as a slope of
// differences this small can carry the wrong sign. Along a parabola with
// slope g_j and curvature c the lowest value lies g_j^2 / (2 c) below f,
// which exceeds s exactly where f at t lies lower than f - s. Where it
// does, the step is doubled while f falls (within the room) and f looked at
// once more at the lowest point of the parabola through the last three
// points; the lowest point found is ground to go on from (FlatGround::GoOn,
// the point in xt, its value in *ft). Where f is lower on neither side of
// two or more free variables (up to kUnseenModel of them), the remaining
// decrease may need them to move together: the quadratic in them through
// the values taken (one more value for each pair, for the cross terms)
// gives a step to its lowest point, and f lower there by more than s is
// ground to go on from too. Otherwise FlatGround::None; FlatGround::Stop
// where the caller asked to stop.
// v moved onto the bounds that are there (bl, bu those of one variable).
inline double within_bounds(double v, double bl, double bu) noexcept {
    if (!lower_absent(bl, bu) && v < bl) return bl;
    if (!upper_absent(bl, bu) && v > bu) return bu;
    return v;
}

constexpr double kUnseenSize = 65536.0;
constexpr int kUnseenModel = 8;
template <typename Value>
FlatGround look_along_unseen_slopes(Integer n, const Integer state[], const double x[], double f, const double g[],
                                    const double bl[], const double bu[], double xt[], double *ft, Value value) {
    const double significant = 1e-3 * (1.0 + std::fabs(f));
    double largest = 0.0;
    for (Integer i = 0; i < n; ++i) largest = std::fmax(largest, std::fabs(x[i]));
    if (!(largest >= kUnseenSize)) return FlatGround::None;
    // The variables looked at on both sides without finding lower ground
    // (at most kUnseenModel): their positions, the slopes and curvatures of
    // the parabolas through the three values, and the shorter of the two
    // steps, for the cross terms.
    int m = 0;
    Integer which[kUnseenModel] = {};
    double slopes[kUnseenModel] = {}, probe[kUnseenModel] = {}, curv[kUnseenModel * kUnseenModel] = {};
    for (Integer j = 0; j < n; ++j) {
        if (!std::isfinite(g[j])) continue;
        // A variable held at a bound is looked at into the box alone, where
        // its gradient says f falls that way.
        const bool held = state[j] <= 0;
        if (held && g[j] == 0.0) continue;
        if (held) {
            if (fixed_bounds(bl[j], bu[j])) continue;
            const bool at_lower = state[j] == -2 || state[j] == -5 || (state[j] == -3 && x[j] == bl[j]);
            const bool at_upper = state[j] == -1 || state[j] == -4 || (state[j] == -3 && x[j] == bu[j]);
            if (!((at_lower && g[j] < 0.0) || (at_upper && g[j] > 0.0))) continue;
        }
        const bool lower = !lower_absent(bl[j], bu[j]), upper = !upper_absent(bl[j], bu[j]);
        const double w = lower && upper ? bu[j] - bl[j] : std::fmax(std::fabs(x[j]) + 1.0, largest);
        const double slope = std::fabs(g[j]);
        // A free variable whose difference gradient is exactly 0 beside
        // others of such size (intervals too short to change f) is looked
        // at a thousandth of its scale away on either side.
        if (!(slope * w > significant) && !(slope == 0.0 && std::isfinite(w))) continue;
        const double reach = slope > 0.0 ? 2.0 * significant / slope : 1e-3 * w;
        int looked = 0;
        double moved[2] = {0.0, 0.0}, values[2] = {f, f};
        for (const double dir : {g[j] < 0.0 ? 1.0 : -1.0, g[j] < 0.0 ? -1.0 : 1.0}) {
            if (held && dir != (g[j] < 0.0 ? 1.0 : -1.0)) break;  // not out of the box
            const double room = dir > 0.0 ? (upper ? bu[j] - x[j] : HUGE_VAL) : (lower ? x[j] - bl[j] : HUGE_VAL);
            const double t = std::fmin(reach, room);
            if (!(t > 0.0)) continue;
            const auto place = [&](double step) {
                for (Integer i = 0; i < n; ++i) xt[i] = x[i];
                xt[j] = within_bounds(x[j] + dir * step, bl[j], bu[j]);
            };
            const auto at = [&](double step, double *fv) {
                place(step);
                *fv = f;
                return value(xt, fv);
            };
            double f1 = f;
            if (!at(t, &f1)) return FlatGround::Stop;
            if (!(f1 < f - significant)) {
                moved[looked] = xt[j] - x[j];
                values[looked] = f1;
                ++looked;
                continue;
            }
            // Lower ground: steps doubled while f falls (within the room),
            // then the lowest point of the parabola through the last three.
            double ta = 0.0, fa = f, tb = t, fb = f1, tc = t, fc = f1;
            bool bracketed = false;
            for (int k = 0; k < 64; ++k) {
                const double tn = std::fmin(2.0 * tb, room);
                if (!(tn > tb)) break;
                double fn = fb;
                if (!at(tn, &fn)) return FlatGround::Stop;
                if (!(fn < fb)) {
                    tc = tn;
                    fc = fn;
                    bracketed = true;
                    break;
                }
                ta = tb;
                fa = fb;
                tb = tn;
                fb = fn;
            }
            if (bracketed) {
                const double p = (tb - ta) * (fb - fc), q = (tb - tc) * (fb - fa);
                const double den = p - q;
                if (den != 0.0) {
                    const double tv = tb - 0.5 * ((tb - ta) * p - (tb - tc) * q) / den;
                    if (tv > ta && tv < tc && tv != tb) {
                        double fv = fb;
                        if (!at(tv, &fv)) return FlatGround::Stop;
                        if (fv < fb) {
                            *ft = fv;
                            return FlatGround::GoOn;
                        }
                    }
                }
            }
            place(tb);
            *ft = fb;
            return FlatGround::GoOn;
        }
        // Looked at on both sides and lower on neither: a variable of the
        // model below (the parabola through the three values).
        if (looked == 2 && m < kUnseenModel && std::isfinite(values[0]) && std::isfinite(values[1]) &&
            moved[0] != 0.0 && moved[1] != 0.0 && (moved[0] > 0.0) != (moved[1] > 0.0)) {
            const double dp = std::fmax(moved[0], moved[1]), dm = std::fmin(moved[0], moved[1]);
            const double fp = moved[0] > 0.0 ? values[0] : values[1], fm = moved[0] > 0.0 ? values[1] : values[0];
            const double a = (fp - f) / dp, b = (fm - f) / dm;
            const double c = 2.0 * (a - b) / (dp - dm);
            which[m] = j;
            slopes[m] = a - 0.5 * c * dp;
            curv[m * kUnseenModel + m] = c;
            probe[m] = std::fabs(dm) < dp ? dm : dp;
            ++m;
        }
    }
    // Along no variable alone, f falls by s; along several together it
    // can (a valley across variables whose coupling the run's model never
    // learned): the quadratic through the values taken, with the cross
    // terms from one more value for each pair, and its lowest point, where
    // f is looked at once more.
    if (m < 2) return FlatGround::None;
    for (int r = 0; r < m; ++r) {
        for (int q = 0; q < r; ++q) {
            for (Integer i = 0; i < n; ++i) xt[i] = x[i];
            xt[which[r]] = x[which[r]] + probe[r];
            xt[which[q]] = x[which[q]] + probe[q];
            double fv = f;
            if (!value(xt, &fv)) return FlatGround::Stop;
            const double ur = xt[which[r]] - x[which[r]], uq = xt[which[q]] - x[which[q]];
            if (!(ur != 0.0 && uq != 0.0)) return FlatGround::None;  // a probe lost to rounding
            const double rest = fv - f - slopes[r] * ur - slopes[q] * uq - 0.5 * curv[r * kUnseenModel + r] * ur * ur -
                                0.5 * curv[q * kUnseenModel + q] * uq * uq;
            curv[r * kUnseenModel + q] = curv[q * kUnseenModel + r] = rest / (ur * uq);
        }
    }
    // The step d: curv d = -slopes, by Cholesky (none where curv is not
    // positive definite or a value is not finite).
    double l[kUnseenModel * kUnseenModel] = {}, d[kUnseenModel] = {};
    for (int r = 0; r < m; ++r) {
        for (int q = 0; q <= r; ++q) {
            double v = curv[r * kUnseenModel + q];
            for (int k = 0; k < q; ++k) v -= l[r * kUnseenModel + k] * l[q * kUnseenModel + k];
            if (q == r) {
                if (!(v > 0.0) || !std::isfinite(v)) return FlatGround::None;
                l[r * kUnseenModel + r] = std::sqrt(v);
            } else {
                l[r * kUnseenModel + q] = v / l[q * kUnseenModel + q];
            }
        }
    }
    for (int r = 0; r < m; ++r) {
        double v = -slopes[r];
        for (int k = 0; k < r; ++k) v -= l[r * kUnseenModel + k] * d[k];
        d[r] = v / l[r * kUnseenModel + r];
    }
    for (int r = m - 1; r >= 0; --r) {
        double v = d[r];
        for (int k = r + 1; k < m; ++k) v -= l[k * kUnseenModel + r] * d[k];
        d[r] = v / l[r * kUnseenModel + r];
    }
    for (Integer i = 0; i < n; ++i) xt[i] = x[i];
    for (int r = 0; r < m; ++r) {
        const Integer j = which[r];
        if (!std::isfinite(d[r])) return FlatGround::None;
        xt[j] = within_bounds(x[j] + d[r], bl[j], bu[j]);
    }
    double fv = f;
    if (!value(xt, &fv)) return FlatGround::Stop;
    if (!(fv < f - significant)) return FlatGround::None;
    *ft = fv;
    return FlatGround::GoOn;
}

// How flat ground and slopes the tests cannot see end a run that would succeed
// (see look_beyond_flat_ground and look_along_unseen_slopes),
// each value an evaluation by objfun with the purpose word -5 and comm->flag
// 0, counted in comm->nf and *nfev (scratch: the gradient argument, n
// doubles): 0 where the success stands, or where *go_on is set: the run is
// to start afresh from xt (allowed while may_go_on); ZW_COND_MIN (also where
// it may not go on); ZE_USER_STOP after a stop request. A run starts afresh
// at most kFreshStarts times.
constexpr int kFreshStarts = 3;

// The value of f at a point the looks evaluate: by objfun with the purpose
// word -5 and comm->flag 0, counted in comm->nf and *nfev (scratch: the
// gradient argument, n doubles); false where the caller asked to stop.
inline auto look_value(Integer n, Zor_ObjFun objfun, Zor_Comm *comm, Integer *purpose, double scratch[],
                       Integer *nfev) {
    return [=](const double *pt, double *fv) {
        *purpose = -5;
        comm->flag = 0;
        ++comm->nf;
        objfun(n, pt, fv, scratch, comm);
        ++*nfev;
        return comm->flag >= 0;
    };
}

// The look along slopes the tests cannot see (look_along_unseen_slopes) at a
// success that no fresh start may follow, its values taken as
// end_on_flat_ground takes them: 0 where the success stands, ZW_COND_MIN
// where lower ground lies along such a slope, ZE_USER_STOP after a stop
// request.
inline Integer end_on_unseen_slopes(Integer n, const Integer state[], const double x[], double f, const double g[],
                                    const double bl[], const double bu[], Zor_ObjFun objfun, Zor_Comm *comm,
                                    Integer *purpose, double scratch[], Integer *nfev, double xt[]) {
    double ft = f;
    const FlatGround ground = look_along_unseen_slopes(n, state, x, f, g, bl, bu, xt, &ft,
                                                       look_value(n, objfun, comm, purpose, scratch, nfev));
    if (ground == FlatGround::Stop) return ZE_USER_STOP;
    return ground == FlatGround::GoOn ? ZW_COND_MIN : 0;
}

inline Integer end_on_flat_ground(Integer n, const Integer state[], const double x[], const double x0[], double f,
                                  const double g[], const double bl[], const double bu[], Zor_ObjFun objfun,
                                  Zor_Comm *comm, Integer *purpose, double scratch[], Integer *nfev, double xt[],
                                  bool may_go_on, bool *go_on) {
    *go_on = false;
    double ft = f;
    const auto evaluate = look_value(n, objfun, comm, purpose, scratch, nfev);
    FlatGround ground = look_beyond_flat_ground(n, state, x, x0, f, g, bl, bu, xt, &ft, evaluate);
    if (ground == FlatGround::Stop) return ZE_USER_STOP;
    if (ground == FlatGround::None)
        ground = look_along_unseen_slopes(n, state, x, f, g, bl, bu, xt, &ft, evaluate);
    if (ground == FlatGround::Stop) return ZE_USER_STOP;
    if (ground == FlatGround::Plateau || (ground == FlatGround::GoOn && !may_go_on)) return ZW_COND_MIN;
    *go_on = ground == FlatGround::GoOn;
    return 0;
}

// The iteration of e04kbg on a problem whose variables are x_i = unit_i z_i:
// x, bl, bu, g, the factors and step_max in units of z, objfun the caller's
// function seen through z (it forms x and returns unit_i times the gradient
// element i). The reports show x, g and the length of the last change of x
// in the caller's units. e04kbg is this with every unit 1 (unit null).
void gradient_iteration(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level, Zor_Boolean local_search,
                        Zor_InitState start, Zor_BoundLineSearch linesearch, Integer max_iter, double linesearch_tol,
                        double optim_tol, double step_max, double f_est, Integer bound, double bl[], double bu[],
                        double x[], double hesl[], double hesd[], Integer state[], double *objf, double g[],
                        Zor_E04_Options *options, Zor_PrintFile *pf, Zor_Comm *comm, Integer *status,
                        const double unit[]);

// The iteration of e04jbg on a problem whose variables are x_i = unit_i z_i,
// as gradient_iteration is that of e04kbg: x, bl, bu, g, delta, the factors
// and step_max in units of z, objfun the caller's function seen through z.
// The reports show x, g and the length of the last change of x in the
// caller's units. e04jbg is this with every unit 1 (unit null).
void function_values_iteration(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level, Zor_Boolean local_search,
                               Zor_InitState start, Zor_BoundLineSearch linesearch, Integer max_iter,
                               double linesearch_tol, double optim_tol, double step_max, double f_est,
                               double delta[], Integer bound, double bl[], double bu[], double x[], double hesl[],
                               double hesd[], Integer state[], double *objf, double g[], Zor_E04_Options *options,
                               Zor_PrintFile *pf, Zor_Comm *comm, char msg[], Integer *status, const double unit[]);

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
