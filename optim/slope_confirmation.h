// The confirmation that the derivative checks run before they report a
// derivative error.
//
// Each check compares the caller's slope s = g.d along a direction d with a
// forward difference (F(x + h d) - F(x))/h at one small fixed step h. That
// difference carries two errors the test does not allow for: truncation,
// h F''/2 along d, which is large where F curves strongly on the scale of h
// (a parameter of 3e-4 multiplying data of size 800), and the rounding of F
// itself, about eps |F| / h, which is large where |F| is (1e12 and more at
// a poor starting point). A check that fails is therefore confirmed here
// before the error is reported:
//
// 1. From what the check already has. The caller's gradient at both ends of
//    the step gives the slopes s0 and s1 over the step actually taken
//    (xt - x, which differs from h d by the rounding of x). When they agree
//    within the allowed discrepancy, F is nearly linear over the step by the
//    caller's own gradient, and the difference quotient must lie between
//    them; one outside [min(s0, s1), max(s0, s1)] by more than the allowance
//    and a generous bound on the rounding of F (64 times noise_rel, the
//    relative rounding level of F) confirms the error without another
//    evaluation.
// 2. Otherwise by second-order one-sided differences along the same
//    direction, (4 F(x + t d) - F(x + 2t d) - 3 F(x)) / 2t, at the steps
//    t = t0, t0/10, t0/100, ..., from t0 = (1 + |x|_inf)/10 (the scale of
//    x; at most t_cap/2, so that x + 2t d stays where the check may go).
//    Each difference is compared with the caller's gradient times the
//    displacements actually taken (the second twice the first, so that the
//    three points lie on one line), so that the rounding of x cancels; the
//    remainder r has a truncation error that falls a hundredfold from one
//    step to the next and a rounding error of at most
//    noise_rel (4|F1| + |F2| + 3|F|) / 2t. A step agrees when |r| is within
//    the allowance plus that bound.
//
//    Agreement at steps far above h is no evidence: a term of F bounded by
//    B adds only about B/t to r there, so a slope that leaves out such a
//    term (a narrow bump), or takes a kink's slope from its far side,
//    agrees at every step longer than the feature. The steps therefore go
//    down to the forward test's own step h, and on below it while truncation
//    still matters and the rounding bound stays under a tenth of the
//    allowance; they stop earlier where the rounding of F alone exceeds the
//    allowance (the scale of F), or where the rounding of x moves a step off
//    d by more than a quarter of an element (the scale of x). The slope
//    stands once it is settled at a step at or below h, or at the last step
//    where the steps stop earlier: settled when that step agrees and
//    either the step before agreed too, or r fell at least threefold from
//    it and the remainder with the truncation of both removed,
//    r + (r - r_before)/99, agrees (steps at which truncation and rounding
//    are both near the allowance). Where it is not settled, it still stands
//    when two successive steps agreed and no error showed at the smaller
//    steps after them (two successive steps disagreeing by nearly the same
//    amount, as a wrong slope does at every step that resolves it), so that
//    a rounding of F above its bound at the smallest steps is no error. (A
//    check that shows the confirmed slope takes its estimate from the first
//    two successive steps that agree within a closer allowance; see
//    confirm_slope.)
//
// A slope or value at x that is not finite cannot be confirmed and counts
// as an error at once, as in the check itself.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace zor::optim {

enum class SlopeVerdict { agrees, differs, stopped };

// The relative rounding level of F that the checks without a precision of
// their own assume: a sum of a few terms computed to full precision.
inline double full_precision_noise() noexcept { return 16.0 * x02ajc(); }

// What the failed forward check left: its step h, F at x and at x + h d,
// and the caller's slopes over the step actually taken, s0 = g(x).(xt - x)/h
// and s1 = g(xt).(xt - x)/h (NaN when the gradient at xt is not known).
struct ForwardTrial {
    double h, f, ft, s0, s1;
};

// g.(xt - x) / h, the slope of the caller's gradient g over the step from x
// to xt.
inline double step_slope(Integer n, const double g[], const double x[], const double xt[], double h) noexcept {
    double s = 0.0;
    for (Integer j = 0; j < n; ++j) s += g[j] * (xt[j] - x[j]);
    return s / h;
}

// Confirms a failed comparison of the caller's slope (g.d, g the gradient
// at x) with a forward difference, as described above. allowed is the
// discrepancy the check allows; noise_rel the relative rounding level of F;
// t_cap the largest distance along d the check may evaluate at (infinity
// when unbounded); point n doubles of scratch for the trial points.
// eval(point, &value) evaluates F and returns false when the caller's
// function asked to stop. Returns agrees (then *estimate holds the slope
// the differences confirmed), differs, or stopped. A check that also
// reports the estimate passes precise < allowed: the estimate is that of
// the later of the first two successive steps that agree within precise
// (else that of the last step taken).
template <class Eval>
SlopeVerdict confirm_slope(Integer n, const double x[], const double d[], const double g[], double slope,
                           const ForwardTrial &trial, double allowed, double precise, double noise_rel,
                           double t_cap, double point[], Eval eval, double *estimate) {
    if (!std::isfinite(slope) || !std::isfinite(trial.f)) return SlopeVerdict::differs;

    // 1. The caller's slopes at both ends of the step bracket the quotient.
    const double quotient = (trial.ft - trial.f) / trial.h;
    const double width = std::fabs(trial.s1 - trial.s0);
    if (width <= allowed) {
        const double margin =
            allowed + 64.0 * noise_rel * (std::fabs(trial.f) + std::fabs(trial.ft)) / trial.h;
        const double lo = std::fmin(trial.s0, trial.s1), hi = std::fmax(trial.s0, trial.s1);
        if (quotient < lo - margin || quotient > hi + margin) return SlopeVerdict::differs;
    }

    // 2. Second-order differences at decreasing steps, down to the scale of
    // the forward test's own step.
    double xmax = 0.0;
    for (Integer j = 0; j < n; ++j) xmax = std::fmax(xmax, std::fabs(x[j]));
    double t = std::fmin(0.1 * (1.0 + xmax), 0.5 * t_cap);
    constexpr int kSteps = 24;
    bool settled = false, close_before = false, estimated = false, ended = false;
    bool agreed_pair = false, error_after = false;
    double r_before = 0.0, rounding_before = 0.0;
    for (int k = 0; k < kSteps; ++k, t /= 10.0) {
        // x + t d, and x + 2t d taken as twice the displacement actually
        // made, so that the three points lie on one line whatever the
        // rounding of x; the caller's slope over those displacements.
        double lin1 = 0.0, lin2 = 0.0;
        bool faithful = true;
        for (Integer j = 0; j < n; ++j) {
            point[j] = x[j] + t * d[j];
            const double step = point[j] - x[j];
            faithful = faithful && std::fabs(step - t * d[j]) <= 0.25 * std::fabs(t * d[j]);
            lin1 += g[j] * step;
        }
        // A step that the rounding of x moves off d by more than a quarter
        // of an element no longer tests the slope along d: the steps end.
        if (!faithful) {
            ended = true;
            break;
        }
        double f1 = 0.0, f2 = 0.0;
        if (!eval(point, &f1)) return SlopeVerdict::stopped;
        for (Integer j = 0; j < n; ++j) {
            point[j] = x[j] + 2.0 * (point[j] - x[j]);
            lin2 += g[j] * (point[j] - x[j]);
        }
        if (!eval(point, &f2)) return SlopeVerdict::stopped;
        const double r = ((4.0 * f1 - f2 - 3.0 * trial.f) - (4.0 * lin1 - lin2)) / (2.0 * t);
        const double rounding =
            noise_rel * (4.0 * std::fabs(f1) + std::fabs(f2) + 3.0 * std::fabs(trial.f)) / (2.0 * t);
        const bool agrees = std::fabs(r) <= allowed + rounding;  // a NaN disagrees
        const bool close = std::fabs(r) <= precise + rounding;
        // The slope is settled at this step when it agrees here and either
        // agreed at the step before, or the truncation error, falling a
        // hundredfold from that step to this one, accounts for the
        // difference between them: r fell at least threefold and
        // r + (r - r_before)/99 (the difference with the truncation of both
        // steps removed) agrees as well. (A difference that stays while
        // only the growing rounding bound lets the smaller step agree is an
        // error, not truncation.)
        const double extrapolated = r + (r - r_before) / 99.0;
        const double extrapolated_bound = allowed + rounding + (rounding + rounding_before) / 99.0;
        const bool was_agreeing = k > 0 && std::fabs(r_before) <= allowed + rounding_before;
        const bool fell = std::fabs(r_before) >= 3.0 * std::fabs(r);
        settled = agrees && k > 0 && (was_agreeing || (fell && std::fabs(extrapolated) <= extrapolated_bound));
        // The last two successive steps that both agree, and whether an
        // error shows after them: two successive steps that both disagree
        // by nearly the same amount, as a wrong slope does wherever the
        // step resolves it (the rounding of F, which grows tenfold from one
        // step to the next, does not).
        if (k > 0 && agrees && was_agreeing) {
            agreed_pair = true;
            error_after = false;
        }
        if (k > 0 && !agrees && !was_agreeing && r * r_before > 0.0 &&
            3.0 * std::fabs(r - r_before) <= std::fmax(std::fabs(r), std::fabs(r_before)))
            error_after = true;
        r_before = r;
        rounding_before = rounding;
        // The estimate: the later of the first two successive steps that
        // agree within precise (the truncation error fallen below it, the
        // rounding the smallest); else the last step's.
        if (!estimated) *estimate = slope + r;
        if (close && close_before && !estimated) estimated = true;
        close_before = close;
        // The slope stands once it is settled at the forward test's own
        // step or below it.
        if (settled && t <= trial.h) return SlopeVerdict::agrees;
        // Smaller steps resolve nothing once the rounding of F alone
        // exceeds the allowance. Below the forward test's step, where they
        // serve only to shrink the truncation error, none is taken whose
        // rounding would exceed a tenth of it: there the forward test saw
        // more than that, and an error it saw must not hide in the rounding.
        const double rounding_next = 4.0 * noise_rel * std::fabs(trial.f) / (t / 10.0);
        if (t <= trial.h ? !(rounding_next <= 0.1 * allowed) : !(0.1 * rounding_next <= allowed)) {
            ended = true;
            break;
        }
    }
    // Where the steps cannot go on down to that scale, the slope must be
    // settled at the smallest step taken.
    if (ended && settled) return SlopeVerdict::agrees;
    // Otherwise it stands when two successive steps agreed and no error
    // showed at the smaller steps after them: these disagreed only by a
    // rounding of F larger than its bound.
    return ended && agreed_pair && !error_after ? SlopeVerdict::agrees : SlopeVerdict::differs;
}

// The comparison of the two-direction checks (the gradient check, the
// least-squares Jacobian check and the Jacobian check of the zero finders):
// the forward difference at step h fails the caller's slope s when
// (D - s)^2 >= h (1 + s^2); written so that a NaN quotient or slope fails.
inline bool forward_check_fails(double diff, double slope, double h) noexcept {
    const double e = diff - slope;
    return !(e * e < h * (1.0 + slope * slope));
}

// The confirmation of a failed comparison of those checks along d: x the
// point (F(x) = f, the caller's gradient g), xt = x + h d the trial point
// (F(xt) = ft, the caller's gradient gt), slope = g.d; their allowance
// sqrt(h (1 + slope^2)), F taken to full precision, the steps bounded by
// t_cap (infinite without bounds).
template <class Eval>
SlopeVerdict confirm_direction(Integer n, const double x[], const double d[], const double g[], double slope,
                               const double xt[], const double gt[], double h, double f, double ft,
                               double point[], Eval eval,
                               double t_cap = std::numeric_limits<double>::infinity()) {
    const ForwardTrial trial{h, f, ft, step_slope(n, g, x, xt, h), step_slope(n, gt, x, xt, h)};
    double estimate = 0.0;
    const double allowed = std::sqrt(h) * std::hypot(1.0, slope);
    return confirm_slope(n, x, d, g, slope, trial, allowed, allowed, full_precision_noise(), t_cap, point, eval,
                         &estimate);
}

// One direction of a two-direction check: d, the forward difference diff
// at step h, the caller's slope g.d, the trial point xt = x + h d with F(xt)
// = ft and the caller's gradient gt there; t_cap bounds the steps of a
// confirmation along d (bounds on x).
struct CheckedDirection {
    const double *d;
    double diff, slope;
    const double *xt, *gt;
    double ft;
    double t_cap = std::numeric_limits<double>::infinity();
};

// The verdict of a two-direction check at x (F(x) = f, gradient g): each
// direction in turn, while the earlier one agrees, is compared and, where
// the comparison fails, confirmed along itself.
template <class Eval>
SlopeVerdict check_two_directions(Integer n, const double x[], const double g[], double h, double f,
                                  const CheckedDirection &first, const CheckedDirection &second, double point[],
                                  Eval eval) {
    SlopeVerdict verdict = SlopeVerdict::agrees;
    for (const CheckedDirection *c : {&first, &second}) {
        if (verdict != SlopeVerdict::agrees) break;
        if (forward_check_fails(c->diff, c->slope, h))
            verdict = confirm_direction(n, x, c->d, g, c->slope, c->xt, c->gt, h, f, c->ft, point, eval, c->t_cap);
    }
    return verdict;
}

}  // namespace zor::optim
