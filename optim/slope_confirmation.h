// The confirmation that the derivative checks run before they report a
// derivative error.
//
// Each check compares the caller's slope s = g.d along a direction d with a
// forward difference (F(x + h d) - F(x))/h at one small fixed step h. That
// difference carries two errors the test does not allow for: truncation,
// h F''/2 along d, large where F curves strongly on the scale of h, and
// F's noise over h: the rounding of F, large where |F| is, and also where F
// is a small sum formed from large data (a sum of squares near a
// least-squares solution carries the rounding of the data, 1e-8 |F| and
// more), or where F comes from an iterative model. A failed comparison is
// therefore confirmed here, and a slope is refused only where the
// differences show it wrong beyond their own error.
//
// Method. The confirmation works on tables: F at seven points x + k a,
// k = -3..3 (k = 0..6 where a bound leaves no room behind x), spaced
// a = fl(x + t d) - x, so that the points lie on one line whatever the
// rounding of x. From one table at spacing t:
//  - F's noise along d (its standard deviation): the difference table of
//    the seven values, each order's level sqrt(gamma_k mean(diff^2)),
//    gamma_k = (k!)^2/(2k)!, read where three successive orders agree
//    within a factor 4 and the differences change sign (More and Wild's
//    estimate of computational noise); where the smooth part shows at every
//    order, the smallest level, and at least the noise relative to |F| that
//    another table found; never below noise_rel |F|;
//  - the slope error r = F'(0) - s, from rho_k = F(x + k a) - F(x) - g.(k a)
//    (F less the caller's linear model, over the displacements actually
//    made) by difference formulas of orders 2 and 4, central or one-sided;
//  - the error of that estimate: the noise (four times its level times the
//    formula's gain over t), the truncation (twice the change to the
//    formula of the next order), the rounding of g.(k a), and where a point
//    left the lattice by rounding, that departure times F''; of the two
//    orders the one with the smaller error counts. Where the change to
//    order 6 exceeds a quarter of the change to order 4 and stands above
//    the noise (the differences do not converge over 3t: t reaches beyond
//    the scale of F's features), the table shows only that t is too long,
//    and so does every longer one.
// A table shows agreement where |r| is within the allowance once its error
// is counted and that error is within settle (the tolerance the check
// knows the slope to); it shows an error where |r| exceeds the allowance,
// its error and the rounding the caller's slope may carry: a gradient
// formed from the terms whose rounding is F's noise carries it too (for
// F = |r|^2 and g = 2 J'r, a rounding dr of r that gives F a noise e moves
// g.d by up to 2 |J d| dr, with dr = sqrt(F + e) - sqrt(F) and
// |J d| = sqrt(F''/2); four times that). An error counts once a second
// table, at 7/5 or 5/7 of the spacing (another lattice; the one whose
// predicted error is smaller), shows it too, or where no second spacing
// fits. Tables whose ranges of r do not meet widen each other's error by
// the gap: rounding that falls evenly along one lattice of points looks
// smooth within a table and shows only against another spacing.
//
// The steps, six tables at most. The first at the forward step h, at most
// sqrt(eps) (a check whose step is relative to x may step over features of
// F that smaller steps resolve), and at least the step at which the
// rounding of x keeps every element of t d within a quarter of itself
// (2 ulp(x_j)/|d_j|); its point x + h d is reused where it is one of the
// table's. Where that table's scatter stands far above F's rounding (16
// times), a table at an eighth of the spacing tells noise from a feature
// of F as narrow as the first: scatter that falls eightfold there was a
// feature, and the first table reaches beyond it. Where no table settles
// the slope, the next balances the two errors: where the noise dominates,
// a longer step, the one at which the noise alone falls to a quarter of
// settle (the first such step no longer than a tenth of each variable's
// own size, |x_j|, or 1 where x_j is 0; each later one at most 1e4 times
// the longest taken; all within 1e7 (1 + max|x_j|) and the room the
// bounds leave), planned once more from a longer table whose noise level
// stands 64 times above the one the step was planned from (F constant
// over cells of a few ulps of x and noisy between them: the shorter
// table's points kept within one cell); where the truncation dominates,
// the shorter step at which the truncation measured, falling as t^p, meets
// the noise growing as 1/t; likewise between a table whose noise
// dominates and a longer one whose truncation does (or that reached beyond
// F's features). A step is taken
// only where the error it predicts could settle the slope either way
// (within settle, or within half of how far r could lie beyond the
// allowance). Where none can, the slope is not settled, which is not an
// error: F's noise and curvature leave no step at which the differences
// resolve it.
//
// Variables of very different sizes (a rate of 0.7 beside an amplitude of
// 1e12) can leave no step that both moves the large ones past their
// rounding and keeps the small ones within the scale of F's features along
// d. The elements whose rounding allows a step within 16 times the first
// are then confirmed apart from the rest (the slope along d is the sum of
// the slopes along the two parts), each part with half the allowance and
// of settle; so are they where the truncation asks for a step shorter than
// the rounding of some elements allows. An error in either part is an
// error; the slope agrees where both parts agree.
//
// So one rule holds at every size of F: an error that the differences show
// above F's noise and their truncation by more than the allowance is
// reported, a right derivative is not. Features of F narrower than the step
// a verdict was taken at are not resolved.
//
// A slope or value at x that is not finite cannot be confirmed and counts
// as an error at once, as in the check itself. A first table with a value
// that is not finite is taken again at an eighth and a 64th of its spacing;
// where F is not finite that close to x the error stands. A later table
// that is not finite ends the steps; close to x (within 1e4 times the first
// spacing and a thousandth of each variable's size, 1 + |x_j|) it shows F
// undefined where the check works, an error unless a table settled the
// slope; farther out the steps have left the region where F is defined.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace zor::optim {

// agrees: the differences resolved the slope and found it right; differs: an
// error beyond F's noise and truncation; unsettled: no step the check may
// take resolves the slope (not an error); stopped: the caller's function
// asked to stop.
enum class SlopeVerdict { agrees, differs, unsettled, stopped };

// The relative rounding level of F that a check without a precision of its
// own assumes at least: one unit of F's last place.
inline double full_precision_noise() noexcept { return x02ajc(); }

// What the failed forward check left: its step h, F at x and at x + h d
// (NaN where the check does not know it).
struct ForwardTrial {
    double h, f, ft;
};

// Where along d the check may evaluate: x + t d for 0 <= t <= ahead and
// x - t d for 0 <= t <= behind (infinite without bounds).
struct SlopeRoom {
    double ahead = std::numeric_limits<double>::infinity();
    double behind = std::numeric_limits<double>::infinity();
};

// How a difference table of seven values resolved their noise.
enum class TableNoise { found, too_coarse, too_fine };

// The noise level of a function from its values v[0..6] at seven equally
// spaced points: the differences of order k hold the smooth part's k-th
// derivative times the spacing^k, which falls with k, and the noise
// amplified by sqrt((2k)!/(k!)^2); each order gives a level
// sqrt(gamma_k mean(diff^2)), gamma_k = (k!)^2/(2k)!. The level is read
// into *level at the first order whose differences change sign and which
// agrees with the next two within a factor 4 (found). Where half the first
// differences are exactly zero the points are too close to show the noise
// (too_fine; *level is then the first order's level); where no order
// qualifies the smooth part still shows at every order (too_coarse; *level
// is then the smallest level, which the noise does not exceed). v is
// overwritten.
inline TableNoise difference_table_noise(double v[7], double *level_out) noexcept {
    constexpr int kPoints = 7;
    double level[kPoints - 1];
    bool sign_change[kPoints - 1];
    double gamma = 1.0;
    int zeros = 0;
    double vmax = 0.0;
    for (int i = 0; i < kPoints; ++i) vmax = std::fmax(vmax, std::fabs(v[i]));
    // The differences are formed in units of the largest value, so that
    // their squares neither overflow nor underflow (the scale a power of 2).
    const double unit = vmax > 0.0 ? std::ldexp(1.0, std::ilogb(vmax)) : 1.0;
    for (int i = 0; i < kPoints; ++i) v[i] /= unit;
    vmax /= unit;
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
        gamma *= 0.5 * k / (2.0 * k - 1.0);
        level[k - 1] = std::sqrt(gamma * sum / count);
        sign_change[k - 1] = lo < 0.0 && hi > 0.0;
        if (k == 1 && 2 * zeros >= kPoints - 1) {
            *level_out = level[0] * unit;
            return TableNoise::too_fine;
        }
    }
    for (int k = 0; k + 2 < kPoints - 1; ++k) {
        const double lo = std::fmin(level[k], std::fmin(level[k + 1], level[k + 2]));
        const double hi = std::fmax(level[k], std::fmax(level[k + 1], level[k + 2]));
        // Differences that keep one sign are rounding too where they are a
        // few units of the values' last place (a single unit's change).
        if ((sign_change[k] || hi <= 4.0 * x02ajc() * vmax) && hi <= 4.0 * lo) {
            *level_out = level[k] * unit;
            return TableNoise::found;
        }
    }
    double least = level[0];
    for (int k = 1; k < kPoints - 1; ++k) least = std::fmin(least, level[k]);
    *level_out = least * unit;
    // Values that lie exactly on a line or parabola show no noise.
    if (level[2] == 0.0 && level[3] == 0.0 && level[4] == 0.0) return TableNoise::found;
    return TableNoise::too_coarse;
}

// The smallest step t at which the rounding of x_j moves x_j + t d_j off its
// place by no more than a quarter of t |d_j|: 2 ulp(x_j)/|d_j| (d_j != 0).
inline double element_step(double xj, double dj) noexcept {
    const double ax = std::fabs(xj);
    const double ulp = std::nextafter(ax, std::numeric_limits<double>::infinity()) - ax;
    return 2.0 * ulp / std::fabs(dj);
}

// The spacing of a confirmation's first table: the forward test's step h,
// at most sqrt(eps) (a check whose step is relative to x may step over
// features of F that smaller steps resolve).
inline double first_step(double h) noexcept { return std::fmin(h, std::sqrt(x02ajc())); }

// The elements of d a confirmation moves: all of them, those whose
// element_step is at most tau (fine) or those whose element_step exceeds it
// (coarse).
struct DirectionPart {
    enum Side { all, fine, coarse } side = all;
    double tau = 0.0;
    bool holds(double xj, double dj) const noexcept {
        if (dj == 0.0 || side == all) return dj != 0.0;
        return (element_step(xj, dj) <= tau) == (side == fine);
    }
};

// The confirmation of one slope along d, as described above. x the point
// (F(x) = trial.f), g the caller's gradient there, slope = g.d; allowed the
// discrepancy the check allows, settle the largest error of the differences
// at which agreement counts (at most allowed); noise_rel the relative noise
// F has at least; room where the check may evaluate; point n doubles of
// scratch. eval(point, &value) evaluates F and returns false when the
// caller's function asked to stop.
template <class Eval>
class SlopeConfirmation {
public:
    SlopeConfirmation(Integer n, const double x[], const double d[], const double g[], double slope,
                      const ForwardTrial &trial, double allowed, double settle, double noise_rel,
                      const SlopeRoom &room, double point[], Eval &eval, DirectionPart part = {})
        : n_(n), x_(x), d_(d), g_(g), slope_(slope), trial_(trial), allowed_(allowed), settle_(settle),
          noise_rel_(noise_rel), room_(room), point_(point), eval_(eval), part_(part) {
        if (part_.side != DirectionPart::all) {
            slope_ = 0.0;
            for (Integer j = 0; j < n_; ++j) slope_ += g_[j] * dir(j);
        }
    }

    // The slope of the caller's gradient along the part of d confirmed.
    double slope() const { return slope_; }
    // Where the slope was not settled because the truncation asked for a
    // step shorter than the rounding of some elements of x allows: that
    // step (else 0).
    double blocked() const { return blocked_; }

    // The verdict; *estimate receives the slope the differences found (the
    // caller's where none could be formed).
    SlopeVerdict run(double *estimate) {
        *estimate = slope_;
        if (!std::isfinite(slope_) || !std::isfinite(trial_.f)) return SlopeVerdict::differs;
        double xmax = 0.0, dmax = 0.0, scale = std::numeric_limits<double>::infinity();
        for (Integer j = 0; j < n_; ++j) {
            const double dj = dir(j);
            xmax = std::fmax(xmax, std::fabs(x_[j]));
            dmax = std::fmax(dmax, std::fabs(dj));
            if (dj == 0.0) continue;
            // A tenth of each variable's own size (1 where it is 0).
            scale = std::fmin(scale, 0.1 * (x_[j] != 0.0 ? std::fabs(x_[j]) : 1.0) / std::fabs(dj));
            near_ = std::fmin(near_, 1e-3 * (1.0 + std::fabs(x_[j])) / (3.0 * std::fabs(dj)));
            t_min_ = std::fmax(t_min_, element_step(x_[j], dj));
        }
        // A direction that moves nothing tests nothing.
        if (dmax == 0.0) return SlopeVerdict::agrees;
        scale_ = scale;
        t_max_ = std::fmin(std::fmax(std::fmin(room_.ahead, room_.behind) / 3.0, room_.ahead / 6.0),
                           1e7 * (1.0 + xmax) / dmax);
        if (!(t_max_ > 0.0) || t_max_ < t_min_) return SlopeVerdict::unsettled;

        // The first table (first_step); where F is not finite there, at an
        // eighth and a 64th of its spacing.
        double t = std::fmin(std::fmax(first_step(trial_.h), t_min_), t_max_);
        for (int shrink = 0;; ++shrink) {
            if (!take(t)) return SlopeVerdict::stopped;
            if (tables_[count_ - 1].usable || tables_[count_ - 1].nonasymptotic) break;
            if (shrink == 2 || t / 8.0 < t_min_) return SlopeVerdict::differs;
            --count_;
            t /= 8.0;
        }
        while (true) {
            widen();
            const Table *best = best_table();
            double next = 0.0;
            if (best == nullptr) {
                // Only tables beyond the scale of F's features: shorter.
                const Table *beyond = nullptr;
                for (int i = 0; i < count_; ++i)
                    if (tables_[i].nonasymptotic && (beyond == nullptr || tables_[i].t < beyond->t))
                        beyond = &tables_[i];
                if (beyond == nullptr) return SlopeVerdict::unsettled;
                next = balanced_step(*beyond);
            } else {
                *estimate = slope_ + best->r;
                if (agrees(*best)) return SlopeVerdict::agrees;
                if (shows_error(*best)) {
                    for (int i = 0; i < count_; ++i)
                        if (&tables_[i] != best && tables_[i].usable && shows_error(tables_[i]) &&
                            (tables_[i].r > 0.0) == (best->r > 0.0) && confirms(*best, tables_[i]))
                            return SlopeVerdict::differs;
                    bool tried = false;
                    next = partner(*best, &tried);
                    // No second spacing fits at all: the one table stands.
                    if (next == 0.0 && !tried) return SlopeVerdict::differs;
                }
                if (next == 0.0) next = balanced_step(*best);
            }
            if (next == 0.0 || count_ == kTables) break;
            if (!take(next)) return SlopeVerdict::stopped;
            // A shorter table whose scatter fell eightfold or more against
            // the first one's: that was a feature of F, not noise, and the
            // first table and every longer one reach beyond F's features.
            if (count_ == 2 && tables_[1].t < tables_[0].t && tables_[1].usable && tables_[0].usable &&
                tables_[1].level <= tables_[0].level / 8.0) {
                tables_[0].usable = false;
                tables_[0].nonasymptotic = true;
            }
            // A table that is not finite ends the steps. Close to x (within
            // 1e4 times the first spacing, and a thousandth of each
            // variable's size, 1 + |x_j|) it shows F undefined where the
            // check works: an error, unless a shorter table settled the slope.
            const Table &last = tables_[count_ - 1];
            if (!last.usable && !last.nonasymptotic) {
                if (last.t <= 1e4 * tables_[0].t && last.t <= near_) return SlopeVerdict::differs;
                break;
            }
        }
        return SlopeVerdict::unsettled;
    }

private:
    static constexpr int kTables = 6;
    // The multiple of the measured noise level (a standard deviation) that
    // bounds its effect on a difference.
    static constexpr double kNoiseBound = 4.0;
    // The factor by which a longer table's noise level must exceed the one
    // a step was planned from before it plans the next step.
    static constexpr double kReplan = 64.0;

    struct Table {
        double t = 0.0;
        bool usable = false;        // finite values and a convergent series
        bool nonasymptotic = false;  // finite, but t beyond the scale of F's features
        double r = 0.0;             // the slope error found
        double noise = 0.0;         // the noise bound of r (widened by contradicting tables)
        double truncation = 0.0;    // its truncation bound
        double error = 0.0;         // its whole error bound
        int order = 2;              // the order of the formula that gave r
        double level = 0.0;         // F's noise level measured (or bounded) there
        double curvature = 0.0;     // F'' along d there, less its noise bound (at least 0)
        double floor = 0.0;         // the least noise F has there, noise_rel |F|
        bool measured = false;      // level read where the differences behave as noise
    };

    bool agrees(const Table &tb) const {
        return std::fabs(tb.r) <= allowed_ + tb.error && tb.error <= settle_;
    }
    // An error shows where r exceeds the allowance, the error of the
    // differences and the rounding the caller's slope may carry.
    bool shows_error(const Table &tb) const {
        return !(std::fabs(tb.r) <= allowed_ + tb.error + slope_rounding());
    }

    // Whether two tables that both show an error confirm each other. Where
    // one is one-sided (see partner), the error must also stand once the
    // truncation is taken to fall as slowly as the square root of t:
    // extrapolated from the two, r_short + (r_short - r_long) w, w =
    // q / (1 - q), q = sqrt(t_short / t_long), it must exceed the allowance,
    // the errors of both tables (times 1 + w and w) and the caller's
    // rounding.
    bool confirms(const Table &a, const Table &b) const {
        if (centred(a.t) && centred(b.t)) return true;
        const Table &lo = a.t < b.t ? a : b, &hi = a.t < b.t ? b : a;
        const double q = std::sqrt(lo.t / hi.t), w = q / (1.0 - q);
        const double r0 = lo.r + (lo.r - hi.r) * w;
        return !(std::fabs(r0) <= allowed_ + (1.0 + w) * lo.error + w * hi.error + slope_rounding());
    }

    // The rounding the caller's slope carries where it is formed from the
    // terms whose rounding makes F's noise: for F = |r|^2 and g = 2 J'r, a
    // rounding dr of r that gives F a noise e (e = 2 |r| dr + dr^2, so
    // dr = sqrt(F + e) - sqrt(F)) moves g.d by up to 2 |J d| dr, and
    // |J d| = sqrt(F''/2); F'' the largest curvature a table resolved, e the
    // noise of the first table (at x). Four times that bound.
    double slope_rounding() const {
        double curvature = 0.0;
        for (int i = 0; i < count_; ++i)
            if (tables_[i].usable) curvature = std::fmax(curvature, tables_[i].curvature);
        const double f = std::fabs(trial_.f), e = tables_[0].level;
        const double dr = std::sqrt(f + e) - std::sqrt(f);
        return curvature > 0.0 && dr > 0.0 ? 4.0 * std::sqrt(2.0 * curvature) * dr : 0.0;
    }

    bool fits(double t) const { return t >= t_min_ && t <= t_max_; }
    bool centred(double t) const { return 3.0 * t <= std::fmin(room_.ahead, room_.behind); }
    bool taken(double t) const {
        for (int i = 0; i < count_; ++i)
            if (std::fabs(tables_[i].t - t) <= 0.05 * t) return true;
        return false;
    }

    // The table at spacing t into tables_[count_]; false on a stop request.
    bool take(double t) {
        Table &tb = tables_[count_++];
        tb = Table{};
        tb.t = t;
        const bool mid = centred(t);
        const int k0 = mid ? -3 : 0;
        double v[7], lin[7];
        // S: the size of the terms of g.a (the rounding of the linear
        // model); dev: the largest relative departure of a point from the
        // lattice x + k a.
        double S = 0.0, dev = 0.0;
        for (int i = 0; i < 7; ++i) {
            const int k = k0 + i;
            if (k == 0) {
                v[i] = trial_.f;
                lin[i] = 0.0;
                continue;
            }
            double l = 0.0;
            bool known = k == 1 && t == trial_.h && std::isfinite(trial_.ft);
            for (Integer j = 0; j < n_; ++j) {
                const double a = (x_[j] + t * dir(j)) - x_[j];
                const double p = x_[j] + k * a;
                point_[j] = p;
                const double moved = p - x_[j];
                l += g_[j] * moved;
                if (k == 1) S += std::fabs(g_[j] * moved);
                if (a != 0.0) dev = std::fmax(dev, std::fabs(moved - k * a) / std::fabs(k * a));
                known = known && p == x_[j] + trial_.h * d_[j];
            }
            lin[i] = l;
            if (known) {
                v[i] = trial_.ft;
            } else if (!eval_(point_, &v[i])) {
                return false;
            }
        }
        double vmax = 0.0;
        for (double value : v) {
            if (!std::isfinite(value)) return true;
            vmax = std::fmax(vmax, std::fabs(value));
        }
        double rho[7], w[7];
        for (int i = 0; i < 7; ++i) {
            rho[i] = (v[i] - trial_.f) - lin[i];
            w[i] = v[i];
        }
        double level = 0.0;
        const TableNoise kind = difference_table_noise(w, &level);
        tb.floor = noise_rel_ * vmax;
        // A table whose smooth part shows at every order bounds the noise
        // only loosely (a few differences of the smooth part and the noise
        // can cancel): the noise relative to |F| found at other tables
        // counts too.
        if (kind == TableNoise::found) {
            tb.measured = true;
            found_rel_ = std::fmax(found_rel_, level / vmax);
        } else {
            level = std::fmax(level, found_rel_ * vmax);
        }
        double eps_f = std::fmax(level, tb.floor);
        if (kind == TableNoise::too_fine) {
            eps_f = std::fmax(eps_f, 0.5 * (std::nextafter(vmax, std::numeric_limits<double>::infinity()) - vmax));
        }
        tb.level = eps_f;
        // The estimates of orders 2, 4, 6, the gain of each formula on the
        // values' noise, its gain on the rounding of g.(k a) (sum |w_k| |k|),
        // and F'' (for the departure from the lattice).
        double r[3], gain[3], lin_gain[3], curvature;
        if (mid) {
            const double o1 = rho[4] - rho[2], o2 = rho[5] - rho[1], o3 = rho[6] - rho[0];
            r[0] = o1 / (2.0 * t);
            r[1] = (8.0 * o1 - o2) / (12.0 * t);
            r[2] = (45.0 * o1 - 9.0 * o2 + o3) / (60.0 * t);
            gain[0] = 0.7071067811865476;  // sqrt(2)/2
            gain[1] = 0.9501461875825050;  // sqrt(130)/12
            gain[2] = 1.0819117174981811;  // sqrt(4214)/60
            lin_gain[0] = 1.0;
            lin_gain[1] = 20.0 / 12.0;
            lin_gain[2] = 132.0 / 60.0;
            curvature = (rho[4] + rho[2]) / (t * t);
        } else {
            r[0] = (4.0 * rho[1] - rho[2]) / (2.0 * t);
            r[1] = (48.0 * rho[1] - 36.0 * rho[2] + 16.0 * rho[3] - 3.0 * rho[4]) / (12.0 * t);
            r[2] = (360.0 * rho[1] - 450.0 * rho[2] + 400.0 * rho[3] - 225.0 * rho[4] + 72.0 * rho[5] -
                    10.0 * rho[6]) /
                   (60.0 * t);
            gain[0] = 2.5495097567963922;   // sqrt(26)/2
            gain[1] = 5.5839652716804870;   // sqrt(4490)/12
            gain[2] = 12.578848396051836;   // sqrt(569618)/60
            lin_gain[0] = 3.0;
            lin_gain[1] = 15.0;
            lin_gain[2] = 63.0;
            curvature = (rho[2] - 2.0 * rho[1]) / (t * t);
        }
        const double rounding = static_cast<double>(n_) * x02ajc() * S / t;
        // F'' from a second difference (weights 1, -2, 1: gain sqrt(6) on
        // the noise), less its noise bound.
        tb.curvature = std::fmax(std::fabs(curvature) - kNoiseBound * 2.4494897427831781 * eps_f / (t * t), 0.0);
        // Beyond the scale of F's features the formulas stop converging:
        // the change to order 6 then exceeds a quarter of the change to
        // order 4 (within the scale of an analytic F it falls as (t/scale)^2;
        // beside a singular derivative, as of x^1.5 at 0, it does not),
        // and stands above the noise; so does every table longer than one
        // that did.
        const double change4 = std::fabs(r[1] - r[0]), change6 = std::fabs(r[2] - r[1]);
        bool beyond = change6 > 0.25 * change4 && change6 > 2.0 * (gain[2] * eps_f / t + lin_gain[2] * rounding);
        for (int i = 0; i + 1 < count_; ++i) beyond = beyond || (tables_[i].nonasymptotic && tables_[i].t < t);
        if (beyond) {
            tb.nonasymptotic = true;
            tb.truncation = 2.0 * std::fmax(change4, change6);
            tb.noise = kNoiseBound * gain[0] * eps_f / t;
            tb.error = std::numeric_limits<double>::infinity();
            return true;
        }
        tb.usable = true;
        tb.error = std::numeric_limits<double>::infinity();
        for (int p = 0; p < 2; ++p) {
            const double noise = kNoiseBound * gain[p] * eps_f / t;
            const double truncation = 2.0 * std::fabs(r[p + 1] - r[p]);
            const double skew = dev * lin_gain[p] * std::fabs(curvature) * t;
            const double error = noise + truncation + lin_gain[p] * rounding + skew;
            if (error < tb.error) {
                tb.r = r[p];
                tb.noise = noise + lin_gain[p] * rounding + skew;
                tb.truncation = truncation;
                tb.error = error;
                tb.order = 2 * p + 2;
            }
        }
        return true;
    }

    // Tables whose ranges of r do not meet widen each other's noise by the
    // gap: rounding that falls evenly along one lattice looks smooth within
    // a table and shows only against another spacing.
    void widen() {
        for (int i = 0; i < count_; ++i)
            for (int j = i + 1; j < count_; ++j) {
                Table &a = tables_[i], &b = tables_[j];
                if (!a.usable || !b.usable) continue;
                const double gap = std::fabs(a.r - b.r) - (a.error + b.error);
                if (gap > 0.0) {
                    a.noise += gap;
                    a.error += gap;
                    b.noise += gap;
                    b.error += gap;
                }
            }
    }

    const Table *best_table() const {
        const Table *best = nullptr;
        for (int i = 0; i < count_; ++i)
            if (tables_[i].usable && (best == nullptr || tables_[i].error < best->error)) best = &tables_[i];
        return best;
    }

    // The second spacing for an error: 7/5 or 5/7 of the first (another
    // lattice, with neither point of one on the other), whichever predicts
    // the smaller error (the noise scaling as 1/t, the truncation as t^p).
    // A one-sided table (x beside a bound, where terms of F such as
    // (x_j - bl_j)^1.5 need not be smooth, and differences from there err
    // by a power of t that their changes of order do not show) is
    // confirmed at a quarter of its spacing: a slope error stays, such a
    // truncation falls. 0 when no such spacing fits or all were taken
    // (*tried: one was).
    double partner(const Table &tb, bool *tried) const {
        double best = 0.0, least = std::numeric_limits<double>::infinity();
        const bool one_sided = !centred(tb.t);
        for (double f : {7.0 / 5.0, 5.0 / 7.0, 0.25}) {
            if ((f == 0.25) != one_sided) continue;
            const double t = tb.t * f;
            if (!fits(t)) continue;
            if (taken(t)) {
                *tried = true;
                continue;
            }
            const double predicted = tb.noise / f + tb.truncation * std::pow(f, tb.order);
            if (predicted < least) {
                least = predicted;
                best = t;
            }
        }
        return best;
    }

    // The step that balances the noise and the truncation of the best table
    // tb (see above); 0 where no step could settle the slope.
    double balanced_step(const Table &tb) {
        // The error a step must reach to settle anything: agreement needs
        // settle, an error needs less than half of how far r could lie
        // beyond the allowance.
        const double useful = std::fmax(settle_, 0.5 * (std::fabs(tb.r) + tb.error - allowed_));
        double noise_t = tb.noise * tb.t;  // the noise bound times the step
        // The shortest longer table whose truncation dominates (or that
        // reached beyond F's features): the steps between balance the two.
        const Table *above = nullptr;
        for (int i = 0; i < count_; ++i) {
            const Table &c = tables_[i];
            if (c.t > tb.t && (c.nonasymptotic || (c.usable && c.truncation > c.noise)) &&
                (above == nullptr || c.t < above->t))
                above = &c;
        }
        double t = 0.0, predicted = 0.0;
        if (tb.noise >= tb.truncation && above == nullptr && count_ == 1 && tb.level > 16.0 * tb.floor &&
            tb.t / 8.0 >= t_min_) {
            // The first table scatters far above F's rounding: noise, or a
            // feature of F about as narrow as its spacing. A table at an
            // eighth of it tells them apart (see run) before longer ones
            // are tried.
            return tb.t / 8.0;
        }
        if (tb.noise >= tb.truncation && above == nullptr) {
            // Noise dominates: longer, to where the noise alone falls to a
            // quarter of settle; first within the scale of x. Where a longer
            // table planned so measured a noise level far above tb's (F
            // constant over cells of a few ulps of x, noisy between them:
            // tb's points kept within one cell), its noise plans the step
            // instead, once.
            if (!replanned_) {
                for (int i = 0; i < count_; ++i) {
                    const Table &c = tables_[i];
                    if (c.usable && c.measured && tb.measured && c.t > tb.t && c.noise >= c.truncation &&
                        c.level > kReplan * tb.level && c.noise * c.t > noise_t) {
                        noise_t = c.noise * c.t;
                        replanned_ = true;
                    }
                }
            }
            double longest = 0.0;
            for (int i = 0; i < count_; ++i) longest = std::fmax(longest, tables_[i].t);
            const double cap = longest < 0.5 * scale_ ? scale_ : 1e4 * longest;
            t = std::fmin(std::fmin(noise_t / (0.25 * settle_), cap), t_max_);
            if (!(t > 1.5 * longest)) return 0.0;
            predicted = noise_t / t;
        } else {
            // Truncation t_ref^-p T_ref t^p against the noise noise_t / t.
            const Table &ref = tb.noise >= tb.truncation ? *above : tb;
            const double q = ref.nonasymptotic ? 2.0 : ref.order;
            const double trunc = ref.truncation / std::pow(ref.t, q);
            if (!(trunc > 0.0)) return 0.0;
            t = std::pow(noise_t / (q * trunc), 1.0 / (q + 1.0));
            if (t < t_min_) blocked_ = std::fmax(blocked_, t);
            t = std::fmax(t, t_min_);
            if (!fits(t) || taken(t)) return 0.0;
            if (&ref == &tb && !(t < tb.t / 1.5)) return 0.0;
            if (&ref != &tb && !(t > 1.2 * tb.t && t < ref.t / 1.2)) return 0.0;
            predicted = noise_t / t + trunc * std::pow(t, q);
        }
        if (!(predicted < tb.error / 1.5) || !(predicted <= useful)) return 0.0;
        return t;
    }

    // d_j where the part confirmed moves x_j, else 0.
    double dir(Integer j) const { return part_.holds(x_[j], d_[j]) ? d_[j] : 0.0; }

    Integer n_;
    const double *x_, *d_, *g_;
    double slope_;
    ForwardTrial trial_;
    double allowed_, settle_, noise_rel_;
    SlopeRoom room_;
    double *point_;
    Eval &eval_;
    double scale_ = 0.0, t_min_ = 0.0, t_max_ = 0.0;
    DirectionPart part_;
    double blocked_ = 0.0;
    bool replanned_ = false;  // a step was planned from a longer table's noise
    double found_rel_ = 0.0;  // the largest noise relative to |F| a table found
    // The longest spacing whose table keeps within a thousandth of each
    // variable's size, 1 + |x_j|.
    double near_ = std::numeric_limits<double>::infinity();
    Table tables_[kTables];
    int count_ = 0;
};

// The confirmation of a slope (see SlopeConfirmation); *estimate receives
// the slope the differences found. Where the truncation along d asks for a
// step shorter than the rounding of some elements of x allows (variables
// of very different sizes: a rate of 0.7 beside an amplitude of 1e12), d
// is split: the elements that step allows and the rest are confirmed apart
// (the slope along d is the sum of the slopes along the two parts), each
// with half the allowance and of settle. An error in either part is an
// error; the slope agrees where both parts do.
template <class Eval>
SlopeVerdict confirm_slope(Integer n, const double x[], const double d[], const double g[], double slope,
                           const ForwardTrial &trial, double allowed, double settle, double noise_rel,
                           const SlopeRoom &room, double point[], Eval eval, double *estimate) {
    // The elements whose rounding allows a step within 16 times the first
    // (or the smallest step any element allows) are the fine part.
    double least = std::numeric_limits<double>::infinity();
    for (Integer j = 0; j < n; ++j)
        if (d[j] != 0.0) least = std::fmin(least, element_step(x[j], d[j]));
    double tau = 16.0 * std::fmax(first_step(trial.h), least);
    const auto split_at = [&](double at) {
        bool fine = false, coarse = false;
        for (Integer j = 0; j < n; ++j) {
            fine = fine || DirectionPart{DirectionPart::fine, at}.holds(x[j], d[j]);
            coarse = coarse || DirectionPart{DirectionPart::coarse, at}.holds(x[j], d[j]);
        }
        return fine && coarse;
    };
    if (!split_at(tau)) {
        SlopeConfirmation<Eval> whole(n, x, d, g, slope, trial, allowed, settle, noise_rel, room, point, eval);
        const SlopeVerdict verdict = whole.run(estimate);
        if (verdict != SlopeVerdict::unsettled || whole.blocked() == 0.0 || !split_at(whole.blocked()))
            return verdict;
        tau = whole.blocked();
    }
    double sum = slope;
    bool agree = true;
    for (DirectionPart::Side side : {DirectionPart::fine, DirectionPart::coarse}) {
        SlopeConfirmation<Eval> part(n, x, d, g, slope, trial, 0.5 * allowed, 0.5 * settle, noise_rel, room, point,
                                     eval, DirectionPart{side, tau});
        double found = 0.0;
        const SlopeVerdict v = part.run(&found);
        if (v == SlopeVerdict::stopped || v == SlopeVerdict::differs) return v;
        agree = agree && v == SlopeVerdict::agrees;
        sum += found - part.slope();
    }
    *estimate = sum;
    return agree ? SlopeVerdict::agrees : SlopeVerdict::unsettled;
}

// The comparison of the two-direction checks (the gradient check, the
// least-squares Jacobian check and the Jacobian check of the zero finders):
// the forward difference at step h fails the caller's slope s when
// (D - s)^2 >= h (1 + s^2); written so that a NaN quotient or slope fails.
inline bool forward_check_fails(double diff, double slope, double h) noexcept {
    const double e = diff - slope;
    return !(e * e < h * (1.0 + slope * slope));
}

// One direction of a two-direction check: d, the forward difference diff
// at step h, the caller's slope g.d, F at the trial point x + h d, and the
// room a confirmation along d has (bounds on x).
struct CheckedDirection {
    const double *d;
    double diff, slope;
    double ft;
    SlopeRoom room = {};
};

// The verdict of a two-direction check at x (F(x) = f, gradient g): each
// direction in turn, while the earlier one shows no error, is compared and,
// where the comparison fails or F's rounding makes its pass no evidence,
// confirmed along itself with the comparison's allowance sqrt(h (1 + s^2))
// (which is also the error at which agreement counts) and F taken to full
// precision. The verdict is differs (or stopped) as soon as one direction
// gives it, else unsettled when one direction was not settled, else agrees.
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
        double estimate = 0.0;
        const SlopeVerdict v = confirm_slope(n, x, c->d, g, c->slope, ForwardTrial{h, f, c->ft}, allowed, allowed,
                                             full_precision_noise(), c->room, point, eval, &estimate);
        if (v == SlopeVerdict::stopped || v == SlopeVerdict::differs) return v;
        if (v == SlopeVerdict::unsettled) verdict = v;
    }
    return verdict;
}

}  // namespace zor::optim
