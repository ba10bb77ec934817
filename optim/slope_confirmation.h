// The confirmation that the derivative checks run before they report a
// derivative error.
//
// Each check compares the caller's slope s = g.d along a direction d with a
// forward difference (F(x + h d) - F(x))/h at one small fixed step h. That
// difference carries two errors the test does not allow for: truncation,
// h F''/2 along d, which is large where F curves strongly on the scale of h
// (a parameter of 3e-4 multiplying data of size 800), and the rounding of F
// itself, which is large where |F| is (1e12 and more at a poor starting
// point) and also where F is a small sum formed from large data (a sum of
// squares near a least-squares solution carries the rounding of the data,
// 1e-8 |F| and more). A failed comparison is therefore confirmed here
// before the error is reported, and a slope is refused only where its
// disagreement with F exceeds, by the check's allowance, what F's own
// rounding and the truncation of the differences can explain:
//
// 1. The rounding of F is measured where the check steps, not assumed: F at
//    x + j a, j = 0..6, a = fl(x + delta d) - x (so that the points lie on
//    one line whatever the rounding of x; delta the forward step, at most
//    sqrt(eps), so that x + h d is the table's second point) gives a
//    difference table whose higher orders hold F's rounding alone; its
//    level is read where three successive orders agree within a factor 4
//    and the differences change sign (or stay within a few units of F's
//    last place). A table whose values do not move is taken again at
//    100 delta, one whose smooth part shows at every order at delta/100,
//    three tables at most. A rounding that happens to fall evenly along
//    one lattice of points (its errors growing by the same amount from
//    point to point, as sums of data 1e8 times larger than their result
//    can) looks smooth there: the table is taken once more at 37/7 of the
//    spacing that showed the rounding, and the larger level stands. The
//    measurement costs 11 evaluations (12 where the forward step is not
//    the first table's spacing, more where a table is taken again) and is
//    made only when a disagreement would otherwise be reported.
//    The rounding is taken as at least noise_rel |F|, F's relative
//    rounding as the caller states it or as a sum of a few terms computed
//    to full precision has it.
// 2. From what the check already has. The caller's gradient at both ends of
//    the step gives the slopes s0 and s1 over the step actually taken
//    (xt - x, which differs from h d by the rounding of x). When they agree
//    within the allowed discrepancy, F is nearly linear over the step by the
//    caller's own gradient, and the difference quotient must lie between
//    them; one outside [min(s0, s1), max(s0, s1)] by more than the allowance
//    and F's rounding over h is an error.
// 3. Otherwise by second-order one-sided differences along the same
//    direction, (4 F(x + t d) - F(x + 2t d) - 3 F(x)) / 2t, at the steps
//    t = t0, t0/10, t0/100, ..., from t0 = (1 + |x|_inf)/10 (the scale of
//    x; at most t_cap/2, so that x + 2t d stays where the check may go).
//    Each difference is compared with the caller's gradient times the
//    displacements actually taken (the second twice the first, so that the
//    three points lie on one line); the remainder r is the slope error plus
//    the truncation, which falls a hundredfold from one step to the next,
//    and the rounding, at most noise(t) (ten times the measured level, or
//    noise_rel (4|F1| + |F2| + 3|F|), over t). From the second step on,
//    a step is evidence where it resolves the slope. It shows an error
//    where |r| exceeds the allowance plus noise(t) plus three times the
//    change of r from the step before: a truncation that falls, as it does
//    once the steps resolve F's curvature, is at most that change and
//    cannot keep r there, and one that still grows as the steps shrink
//    shows as a change larger than r. It shows agreement where |r| is
//    within the allowance once noise(t) and a 99th of that change (the
//    truncation left where it falls a hundredfold) are counted, and these
//    two together stay within the allowance. Any other step settles
//    nothing.
//
//    Agreement at steps far above h is no evidence that outlasts smaller
//    steps: a term of F bounded by B adds only about B/t to r there, so a
//    slope that leaves out such a term (a narrow bump), or takes a kink's
//    slope from its far side, agrees at every step longer than the feature
//    and disagrees below it; disagreement across a kink likewise turns to
//    agreement below it. The latest evidence therefore stands (unless it
//    says the opposite of the evidence before it, knows the slope error
//    less closely and admits the same error: a step whose rounding merely
//    admits agreement does not overrule an error shown closely), and the
//    steps go down to the forward test's own step h and on below it until
//    one of them shows agreement (an error shown at or below h may still
//    be a feature narrower than a long step h, which smaller steps
//    resolve); they stop earlier where the rounding of F at the next step
//    exceeds ten times the allowance (nothing below resolves the slope;
//    before any step has shown either, only where it also exceeds a quarter
//    of the disagreement seen, below which an error could still show), or
//    where the rounding of x moves a step off d by more than a quarter of an
//    element. Evidence that a later step contradicts, its remainder outside
//    the range the evidence allowed by more than its own rounding, took a
//    slowly falling truncation for a slope error (or the reverse) and is
//    withdrawn; an error near a remainder steady within a hundredth over
//    four successive steps only by two successive steps that also agree
//    with each other (remainders that scatter are F's rounding beyond the
//    level measured at x).
// 4. Where F's rounding hid the slope at the first step already and the
//    steps below saw nothing beyond it (F large: a sum of squares of data
//    1e12 and more), the steps above the first resolve it: a step T is
//    judged with 10 T for agreement, and with 10 T and 100 T together for
//    an error (far above the scale of F's features the truncation need not
//    fall steadily); such an error stands only where the first step's
//    remainder, within F's rounding there (as measured, else as assumed)
//    and the range the error is known to, admits it, and is otherwise not
//    settled. Where no step was evidence (F's rounding hides the
//    slope at every step the check may take) the slope is not settled,
//    which is not an error. So one rule holds at every size of F: an error
//    that the differences show above F's rounding and truncation at a step
//    by more than the allowance is reported, a right slope is not. (A check
//    that shows the confirmed slope takes its estimate from the first two
//    successive steps that agree within a closer allowance; see
//    confirm_slope.)
//
// A slope or value at x that is not finite cannot be confirmed and counts
// as an error at once, as in the check itself; a value that is not finite at
// a step is evidence of an error at that step, withdrawn where a shorter
// step finds F finite.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace zor::optim {

// agrees: the steps resolved the slope and found it right; differs: an
// error beyond F's rounding and truncation; unsettled: F's rounding hid the
// slope at every step the check may take (not an error); stopped: the
// caller's function asked to stop.
enum class SlopeVerdict { agrees, differs, unsettled, stopped };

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

// How a difference table of seven values resolved their rounding.
enum class TableNoise { found, too_coarse, too_fine };

// The rounding level of a function from its values v[0..6] at seven equally
// spaced points: the differences of order k hold the smooth part's k-th
// derivative times the spacing^k, which falls with k, and the rounding
// amplified by sqrt((2k)!/(k!)^2); each order gives a level
// sqrt(gamma_k mean(diff^2)), gamma_k = (k!)^2/(2k)!. The level is read
// into *level at the first order whose differences change sign and which
// agrees with the next two within a factor 4 (found). Where half the first
// differences are exactly zero the points are too close to show the
// rounding (too_fine); where no order qualifies the smooth part still
// shows at every order (too_coarse). v is overwritten.
inline TableNoise difference_table_noise(double v[7], double *level_out) noexcept {
    constexpr int kPoints = 7;
    double level[kPoints - 1];
    bool sign_change[kPoints - 1];
    double gamma = 1.0;
    int zeros = 0;
    double vmax = 0.0;
    for (int i = 0; i < kPoints; ++i) vmax = std::fmax(vmax, std::fabs(v[i]));
    for (int k = 1; k < kPoints; ++k) {
        const int count = kPoints - k;
        double sum = 0.0, lo = v[1] - v[0], hi = lo;
        for (int i = 0; i < count; ++i) {
            v[i] = v[i + 1] - v[i];
            sum += v[i] * v[i];
            lo = std::fmin(lo, v[i]);
            hi = std::fmax(hi, v[i]);
            if (k == 1 && v[i] == 0.0) ++zeros;
        }
        if (k == 1 && 2 * zeros >= kPoints - 1) return TableNoise::too_fine;
        gamma *= 0.5 * k / (2.0 * k - 1.0);
        level[k - 1] = std::sqrt(gamma * sum / count);
        sign_change[k - 1] = lo < 0.0 && hi > 0.0;
    }
    for (int k = 0; k + 2 < kPoints - 1; ++k) {
        const double lo = std::fmin(level[k], std::fmin(level[k + 1], level[k + 2]));
        const double hi = std::fmax(level[k], std::fmax(level[k + 1], level[k + 2]));
        // Differences that keep one sign are rounding too where they are a
        // few units of the values' last place (a single unit's change).
        if ((sign_change[k] || hi <= 4.0 * x02ajc() * vmax) && hi <= 4.0 * lo) {
            *level_out = level[k];
            return TableNoise::found;
        }
    }
    // Values that lie exactly on a line or parabola show no rounding.
    if (level[2] == 0.0 && level[3] == 0.0 && level[4] == 0.0) {
        *level_out = 0.0;
        return TableNoise::found;
    }
    return TableNoise::too_coarse;
}

// The smallest step along d at which the rounding of x moves no element of
// x + t d off its place by more than a quarter of t |d_j|: 4 ulp(x_j)/|d_j|.
inline double faithful_step(Integer n, const double x[], const double d[]) noexcept {
    double t = 0.0;
    for (Integer j = 0; j < n; ++j) {
        if (d[j] == 0.0) continue;
        const double ax = std::fabs(x[j]);
        const double ulp = std::nextafter(ax, std::numeric_limits<double>::infinity()) - ax;
        t = std::fmax(t, 4.0 * ulp / std::fabs(d[j]));
    }
    return t;
}

// Measures the rounding level of F along d at x (F(x) = f) from the
// difference table of F at x + j a, j = 0..6, a = fl(x + delta d) - x: a
// table too coarse to show the rounding is taken again at delta/100, one
// too fine at 100 delta (at most t_cap/6); once a table shows it, one more
// at 37/7 of its spacing, the larger level standing; four tables at most.
// The
// forward test's own point x + h d (F = ft) is the table's second point
// when delta is h. Returns false when the caller's function asked to stop;
// *level is 0 when no table showed the rounding (the assumed level then
// stands alone).
template <class Eval>
bool measure_rounding(Integer n, const double x[], const double d[], double f, double h, double ft,
                      double delta, double t_cap, double point[], Eval eval, double *level) {
    *level = 0.0;
    TableNoise last = TableNoise::found;
    bool second = false;
    for (int table = 0; table < 4; ++table) {
        double v[7];
        v[0] = f;
        for (int j = 1; j < 7; ++j) {
            bool known = j == 1 && delta == h && std::isfinite(ft);
            for (Integer i = 0; i < n; ++i) {
                point[i] = x[i] + j * ((x[i] + delta * d[i]) - x[i]);
                known = known && point[i] == x[i] + h * d[i];
            }
            if (known) {
                v[j] = ft;
            } else if (!eval(point, &v[j])) {
                return false;
            }
        }
        double found = 0.0;
        const TableNoise got = difference_table_noise(v, &found);
        if (got == TableNoise::found) {
            if (std::isfinite(found)) *level = std::fmax(*level, found);
            if (second) return true;
            second = true;
            delta = std::fmin(delta * 37.0 / 7.0, t_cap / 6.0);
            continue;
        }
        if (second) return true;
        // A table that turns from too coarse to too fine, or back, ends the
        // search: the rounding lies between the two.
        if (table > 0 && got != last) return true;
        last = got;
        delta = got == TableNoise::too_coarse ? delta / 100.0 : std::fmin(100.0 * delta, t_cap / 6.0);
    }
    return true;
}

// Confirms a comparison of the caller's slope (g.d, g the gradient at x)
// with a forward difference, as described above. allowed is the
// discrepancy the check allows; noise_rel the relative rounding level F
// has at least; t_cap the largest distance along d the check may evaluate
// at (infinity when unbounded); point n doubles of scratch for the trial
// points. eval(point, &value) evaluates F and returns false when the
// caller's function asked to stop. Returns agrees (then *estimate holds the
// slope the differences confirmed), differs, unsettled (*estimate holds the
// last step's slope) or stopped. A check that also reports the estimate
// passes precise < allowed: the estimate is that of the later of the first
// two successive steps that agree within precise (else that of the last
// step taken).
template <class Eval>
SlopeVerdict confirm_slope(Integer n, const double x[], const double d[], const double g[], double slope,
                           const ForwardTrial &trial, double allowed, double precise, double noise_rel,
                           double t_cap, double point[], Eval eval, double *estimate) {
    if (!std::isfinite(slope) || !std::isfinite(trial.f)) return SlopeVerdict::differs;
    // No room along d (bounds on every side it points to): nothing can be
    // evaluated, and nothing settled.
    if (!(t_cap > 0.0)) return SlopeVerdict::unsettled;

    double xmax = 0.0;
    for (Integer j = 0; j < n; ++j) xmax = std::fmax(xmax, std::fabs(x[j]));
    const double t_first = std::fmin(0.1 * (1.0 + xmax), 0.5 * t_cap);
    // F's measured rounding level (absolute), once a disagreement asks for it.
    double level = 0.0;
    bool measured = false;
    auto measure = [&]() {
        measured = true;
        const double delta = std::fmin(std::fmin(trial.h, std::sqrt(x02ajc())), t_cap / 6.0);
        return measure_rounding(n, x, d, trial.f, trial.h, trial.ft, delta, t_cap, point, eval, &level);
    };

    // 2. The caller's slopes at both ends of the step bracket the quotient.
    const double quotient = (trial.ft - trial.f) / trial.h;
    const double width = std::fabs(trial.s1 - trial.s0);
    if (width <= allowed) {
        const double lo = std::fmin(trial.s0, trial.s1), hi = std::fmax(trial.s0, trial.s1);
        const double assumed = 64.0 * noise_rel * (std::fabs(trial.f) + std::fabs(trial.ft));
        auto outside = [&]() {
            const double margin = allowed + std::fmax(assumed, 8.0 * level) / trial.h;
            return quotient < lo - margin || quotient > hi + margin;
        };
        if (outside()) {
            if (!measure()) return SlopeVerdict::stopped;
            if (outside()) return SlopeVerdict::differs;
        }
    }

    // 3. Second-order differences at decreasing steps, down to the scale of
    // the forward test's own step.
    constexpr int kSteps = 24;
    SlopeVerdict evidence = SlopeVerdict::unsettled;
    // The slope error the standing evidence showed, and how far it is known.
    double shown = 0.0, known_to = 0.0;
    // Evidence at a step: it stands unless the standing evidence says the
    // opposite and knows the error closer while their ranges meet (a step
    // whose rounding merely admits agreement does not overrule an error
    // shown more closely before it; one whose range excludes the earlier
    // does, as below a feature of F).
    auto show = [&](SlopeVerdict kind, double error, double within) {
        const bool opposite = evidence != SlopeVerdict::unsettled && kind != evidence;
        if (opposite && within > known_to && std::fabs(error - shown) <= within + known_to) return false;
        evidence = kind;
        shown = error;
        known_to = within;
        return true;
    };
    // The remainder r at step t: the second-order difference at x + t d
    // and x + 2t d (taken as twice the displacement actually made, so that
    // the three points lie on one line whatever the rounding of x) less the
    // caller's slope over those displacements, and the assumed rounding
    // numerator of F there. *faithful is false, and nothing evaluated, where
    // the rounding of x moves the step off d by more than a quarter of an
    // element. Returns false when the caller's function asked to stop.
    // skew: the largest relative departure of a displacement from t d (r
    // scales with it where a slope error dominates).
    double skew = 0.0;
    auto remainder_at = [&](double t, double *r, double *assumed, bool *faithful) {
        double lin1 = 0.0, lin2 = 0.0;
        *faithful = true;
        skew = 0.0;
        for (Integer j = 0; j < n; ++j) {
            point[j] = x[j] + t * d[j];
            const double step = point[j] - x[j];
            *faithful = *faithful && std::fabs(step - t * d[j]) <= 0.25 * std::fabs(t * d[j]);
            if (d[j] != 0.0) skew = std::fmax(skew, std::fabs(step - t * d[j]) / std::fabs(t * d[j]));
            lin1 += g[j] * step;
        }
        if (!*faithful) return true;
        double f1 = 0.0, f2 = 0.0;
        if (!eval(point, &f1)) return false;
        for (Integer j = 0; j < n; ++j) {
            point[j] = x[j] + 2.0 * (point[j] - x[j]);
            lin2 += g[j] * (point[j] - x[j]);
        }
        if (!eval(point, &f2)) return false;
        *r = ((4.0 * f1 - f2 - 3.0 * trial.f) - (4.0 * lin1 - lin2)) / (2.0 * t);
        *assumed = noise_rel * (4.0 * std::fabs(f1) + std::fabs(f2) + 3.0 * std::fabs(trial.f));
        return true;
    };
    auto rounding_at = [&](double assumed, double t) { return std::fmax(assumed, 20.0 * level) / (2.0 * t); };
    // The evidence of a step t with remainder r, judged against the change
    // of r from the step it is paired with (a tenth or ten times t). An
    // error shows where r stays beyond the allowance and the rounding by
    // more than three times that change (a truncation that falls, as it
    // does once the steps resolve F's curvature, cannot keep it there; one
    // that still grows as the steps shrink is no evidence either way).
    // Agreement shows where r is within the allowance once the rounding and
    // the truncation left at the step, at most a 99th of that change where
    // it falls a hundredfold, are counted, and these two together stay
    // within the allowance. 1: evidence shown and standing, 0: none,
    // -1: the caller asked to stop.
    auto judge = [&](double r, double assumed, double t, double change) {
        auto shows_error = [&]() {
            return !(std::fabs(r) <= allowed + rounding_at(assumed, t) + 3.0 * change);  // a NaN too
        };
        if (shows_error()) {
            if (!measured && std::isfinite(r) && !measure()) return -1;
            if (shows_error()) return show(SlopeVerdict::differs, r, rounding_at(assumed, t) + 3.0 * change) ? 1 : 0;
        } else if (const double within = rounding_at(assumed, t) + change / 99.0;
                   within <= allowed && std::fabs(r) <= allowed + within) {
            return show(SlopeVerdict::agrees, r, within) ? 1 : 0;
        }
        return 0;
    };
    bool close_before = false, estimated = false;
    double r_before = 0.0, r_first = 0.0, assumed_first = 0.0;
    int taken = 0;
    // Whether every step taken from the first down saw nothing but F's
    // rounding (no truncation, no error beyond it).
    bool rounding_only = true;
    // The three steps before this one, latest first: r, the assumed
    // rounding numerator and the step.
    double r_past[3] = {0.0, 0.0, 0.0}, assumed_past[3] = {0.0, 0.0, 0.0}, t_past[3] = {1.0, 1.0, 1.0};
    // A step that contradicted the standing error: its remainder and
    // rounding (see below).
    bool contradicted = false;
    double r_contradicting = 0.0, rounding_contradicting = 0.0;
    // The current run of steps whose remainders agree within a hundredth,
    // and the longest such run with its latest remainder.
    int run_steps = 0, held_steps = 0;
    double held_r = 0.0;
    double t = t_first;
    for (int k = 0; k < kSteps; ++k, t /= 10.0) {
        double r = 0.0, assumed = 0.0;
        bool faithful = true;
        if (!remainder_at(t, &r, &assumed, &faithful)) return SlopeVerdict::stopped;
        // A step that no longer tests the slope along d ends the steps.
        if (!faithful) break;
        ++taken;
        rounding_only = rounding_only && std::fabs(r) <= allowed + rounding_at(assumed, t);
        if (k == 0) {
            r_first = r;
            assumed_first = assumed;
        }
        auto rounding = [&]() { return rounding_at(assumed, t); };
        // Evidence that a later step contradicts, its remainder outside the
        // range the evidence allowed by more than its own rounding and the
        // skew of its displacements, took a truncation that falls slowly for
        // a slope error (or the reverse): it is withdrawn. So is the error
        // of a value that was not finite once a shorter step finds F finite
        // (the longer one left the region where F is defined). An error
        // within a tenth of a remainder that four successive steps or more
        // held within a hundredth (steady over three decades of steps: no
        // truncation falls so, and F's rounding scatters) is withdrawn
        // only once two successive steps contradict it and agree with each
        // other within their rounding and the allowance: a remainder that
        // scatters from step to step below it is F's rounding beyond the
        // level measured at x (noise that grows with the terms of F), not a
        // truncation or a feature.
        if (evidence != SlopeVerdict::unsettled && std::isfinite(r) &&
            !(std::fabs(r - shown) <= known_to + rounding() + 2.0 * skew * std::fabs(r))) {
            const bool steady_error = evidence == SlopeVerdict::differs && std::isfinite(shown) &&
                                      held_steps >= 3 && std::fabs(shown - held_r) <= 0.1 * std::fabs(held_r);
            if (!steady_error ||
                (contradicted && std::fabs(r - r_contradicting) <= allowed + rounding() + rounding_contradicting)) {
                evidence = SlopeVerdict::unsettled;
                contradicted = false;
            } else {
                contradicted = true;
                r_contradicting = r;
                rounding_contradicting = rounding();
            }
        } else {
            contradicted = false;
        }
        // The run of steps whose remainders agree within a hundredth, each
        // beyond the allowance and the rounding.
        if (k > 0 && std::isfinite(r) && std::fabs(r) > allowed + rounding() &&
            std::fabs(r - r_before) <= 0.01 * std::fabs(r)) {
            if (++run_steps >= held_steps) {
                held_steps = run_steps;
                held_r = r;
            }
        } else {
            run_steps = 0;
        }
        // Evidence from the second step on; a step after one whose
        // difference was not finite is compared with nothing.
        bool decisive = false;
        if (k > 0 && (std::isfinite(r_before) || !std::isfinite(r))) {
            const int got = judge(r, assumed, t, std::fabs(r - r_before));
            if (got < 0) return SlopeVerdict::stopped;
            decisive = got > 0;
        }
        // Where truncation still hides the slope, it may show once removed:
        // where the changes over the last four steps fall by one steady
        // ratio rho (30 to 3000, within a factor 1.5 of each other, each
        // change well above the rounding), the truncation left at this step
        // is its change over rho - 1, and the slope error r minus it, known
        // to the rounding, that removal's share of it and the truncation
        // removed times the disagreement of the two ratios (at least a
        // twentieth of it).
        if (!decisive && k > 2) {
            auto past_rounding = [&](int i) { return rounding_at(assumed_past[i], t_past[i]); };
            const double d2 = r_past[0] - r, d1 = r_past[1] - r_past[0], d0 = r_past[2] - r_past[1];
            const double rho2 = d1 / d2, rho1 = d0 / d1;
            auto steady = [&]() {
                return rho2 >= 30.0 && rho2 <= 3000.0 && rho1 >= 30.0 && rho1 <= 3000.0 && rho1 <= 1.5 * rho2 &&
                       rho2 <= 1.5 * rho1 && std::fabs(d2) > 4.0 * (rounding() + past_rounding(0)) &&
                       std::fabs(d1) > 4.0 * (past_rounding(0) + past_rounding(1));
            };
            if (steady()) {
                const double left = d2 / (rho2 - 1.0), error = r - left;
                const double spread = std::fmax(0.05, std::fabs(rho2 - rho1) / std::fmin(rho1, rho2));
                auto unresolved = [&]() {
                    return rounding() + (rounding() + past_rounding(0)) / (rho2 - 1.0) + spread * std::fabs(left);
                };
                if (std::fabs(error) > allowed + unresolved()) {
                    if (!measured && !measure()) return SlopeVerdict::stopped;
                    if (steady() && std::fabs(error) > allowed + unresolved())
                        decisive = show(SlopeVerdict::differs, error, unresolved());
                } else if (unresolved() <= allowed) {
                    decisive = show(SlopeVerdict::agrees, error, unresolved());
                }
            }
        }
        for (int i = 2; i > 0; --i) {
            r_past[i] = r_past[i - 1];
            assumed_past[i] = assumed_past[i - 1];
            t_past[i] = t_past[i - 1];
        }
        r_past[0] = r;
        assumed_past[0] = assumed;
        t_past[0] = t;
        r_before = r;
        // The estimate: the later of the first two successive steps that
        // agree within precise (the truncation error fallen below it, the
        // rounding the smallest); else the last step's.
        const bool close = std::fabs(r) <= precise + rounding();
        if (!estimated) *estimate = slope + r;
        if (close && close_before && !estimated) estimated = true;
        close_before = close;
        // Agreement at the forward test's own step or below it stands. An
        // error there may still be a feature narrower than that step (a
        // check whose step is long), which smaller steps resolve: they go
        // on, and their agreement would overrule it.
        if (decisive && evidence == SlopeVerdict::agrees && t <= trial.h) break;
        // Smaller steps resolve nothing once the rounding of F alone exceeds
        // ten times the allowance, unless no step has shown anything yet
        // and that rounding stays within a quarter of the disagreement seen
        // here (an error could still show below).
        const double rounding_next = std::fmax(8.0 * noise_rel * std::fabs(trial.f), 20.0 * level) / (t / 5.0);
        if (!(rounding_next <= 10.0 * allowed) &&
            (evidence != SlopeVerdict::unsettled || !(rounding_next <= 0.25 * std::fabs(r))))
            break;
    }
    // 4. Where F's rounding hid the slope at every step from the first
    // down (each saw nothing beyond it, or it left no step but the first;
    // it exceeds half the allowance at the first step already), the steps
    // above the first may resolve it (larger steps cannot undo truncation):
    // T from the first step (where nothing but the rounding showed, from the
    // first step at which the rounding seen there would fall within half the
    // allowance), three at most, each paired with 10 T and 100 T, while
    // x + 200 T d stays within the room the check may use and 1e8 times the
    // scale of x. Agreement shows as below the first step, from the pair
    // (T, 10 T). An error must stand against the changes over both pairs:
    // truncation far above the scale of F's features need not fall
    // steadily, and a change over one pair may be small by chance.
    if (evidence == SlopeVerdict::unsettled && (taken == 1 || (taken > 1 && rounding_only)) &&
        rounding_at(assumed_first, t_first) > 0.5 * allowed) {
        const double reach = std::fmin(0.5 * t_cap, 1e8 * (1.0 + xmax));
        double T = t_first, rT = r_first, aT = assumed_first;
        while (rounding_only && 100.0 * T <= reach && rounding_at(assumed_first, T) > 0.5 * allowed) T *= 10.0;
        bool usable = 10.0 * T <= reach;
        if (usable && T != t_first) {
            if (!remainder_at(T, &rT, &aT, &usable)) return SlopeVerdict::stopped;
            usable = usable && std::isfinite(rT);
        }
        double rU = 0.0, aU = 0.0;
        if (usable && !remainder_at(10.0 * T, &rU, &aU, &usable)) return SlopeVerdict::stopped;
        // A value that is not finite far out is no evidence: the steps
        // have left the region where F is defined.
        usable = usable && std::isfinite(rU);
        for (int pair = 0; pair < 3 && usable; ++pair) {
            const double within = rounding_at(aT, T) + std::fabs(rT - rU) / 99.0;
            if (within <= allowed && std::fabs(rT) <= allowed + within) {
                show(SlopeVerdict::agrees, rT, within);
                *estimate = slope + rT;
                break;
            }
            double rV = 0.0, aV = 0.0;
            if (!(100.0 * T <= reach)) break;
            if (!remainder_at(100.0 * T, &rV, &aV, &usable)) return SlopeVerdict::stopped;
            if (!usable || !std::isfinite(rV)) break;
            const int got = judge(rT, aT, T, std::fmax(std::fabs(rT - rU), std::fabs(rU - rV)));
            if (got < 0) return SlopeVerdict::stopped;
            // An error these steps show stands only where the first step
            // admits it: the first step's remainder, within F's rounding
            // there (as measured; as assumed where the tables found none)
            // and the range the error is known to (its truncation is no
            // larger than at these longer steps), must reach it. Far beyond
            // the scale of F's features a remainder may hold steady without
            // being a slope error (where the exponentials of a model have
            // vanished F is another quadratic, and r holds the difference of
            // its slope and F's at x); an error the first step does not
            // admit is not settled.
            const double first_rounding =
                level > 0.0 ? 20.0 * level / (2.0 * t_first) : rounding_at(assumed_first, t_first);
            if (got > 0 && evidence == SlopeVerdict::differs && std::isfinite(shown) && std::isfinite(r_first) &&
                !(std::fabs(shown - r_first) <= first_rounding + known_to))
                evidence = SlopeVerdict::unsettled;
            if (got > 0) break;
            T *= 10.0;
            rT = rU;
            aT = aU;
            rU = rV;
            aU = aV;
        }
    }
    return evidence;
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
// direction in turn, while the earlier one shows no error, is compared and,
// where the comparison fails or F's rounding makes its pass no evidence,
// confirmed along itself. The verdict is differs (or stopped) as soon as
// one direction gives it, else unsettled when one direction was not
// settled, else agrees.
template <class Eval>
SlopeVerdict check_two_directions(Integer n, const double x[], const double g[], double h, double f,
                                  const CheckedDirection &first, const CheckedDirection &second, double point[],
                                  Eval eval) {
    SlopeVerdict verdict = SlopeVerdict::agrees;
    for (const CheckedDirection *c : {&first, &second}) {
        // A passed comparison is evidence only where F's rounding over h
        // (a unit of its last place or more) stays within the allowance;
        // beyond it the quotient may pass by chance and is confirmed too.
        const double allowed = std::sqrt(h) * std::hypot(1.0, c->slope);
        const bool blind = x02ajc() * std::fmax(std::fabs(f), std::fabs(c->ft)) / h > allowed;
        if (!forward_check_fails(c->diff, c->slope, h) && !blind) continue;
        const SlopeVerdict v =
            confirm_direction(n, x, c->d, g, c->slope, c->xt, c->gt, h, f, c->ft, point, eval, c->t_cap);
        if (v == SlopeVerdict::stopped || v == SlopeVerdict::differs) return v;
        if (v == SlopeVerdict::unsettled) verdict = v;
    }
    return verdict;
}

}  // namespace zor::optim
