// What the gradient checks and the difference intervals share inside the
// library: the sentinels, the diagnosis texts, the state's allocation and
// the loop that drives the interval search for one derivative element.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "optim/slope_confirmation.h"
#include "zorvane/e04.h"

namespace zor::optim {

inline constexpr double kDerivUnset = ZOR_DERIV_UNSET;
inline constexpr double kDerivAssumedConst = ZOR_DERIV_ASSUMED_CONST;
// The outcome of a large error, which the minimiser turns into ZE_DERIV_ERRORS.
inline constexpr Integer kLargeDerivError = 211;
// Steps of the interval search for one element.
inline constexpr Integer kIntervalSteps = 3;

// The estimator's diagnosis of outcome 1 to 4; outcome 0 has none ("").
const char *diagnosis_text(Integer outcome) noexcept;

// The check traces are on when the sixth word of the selector is non-zero
// and the fifth positive.
inline bool trace_on(const Integer trace[]) noexcept {
    return trace != nullptr && trace[5] != 0 && trace[4] > 0;
}

// The room along x_j towards each bound; a bound at or beyond +-bigbnd
// counts as absent and gives bigbnd. Steps go towards the side with more
// room: negative when (stepbl + stepbu) / 2 < 0.
struct BoundSteps {
    double stepbl, stepbu;
    bool downwards() const noexcept { return (stepbl + stepbu) / 2.0 < 0.0; }
};

inline BoundSteps bound_steps(double bl, double bu, double xj, double bigbnd) noexcept {
    return {bl > -bigbnd ? bl - xj : -bigbnd, bu < bigbnd ? bu - xj : bigbnd};
}

// The factor of a test direction's element along x_j: the room towards the
// side with more room, at most 1 (bounds farther than 1 or absent give 1 or
// -1; an upper bound counts only above the lower one).
inline double unit_step(double bl, double bu, double xj, double bigbnd) noexcept {
    double stepbl = -1.0, stepbu = 1.0;
    if (bl > -bigbnd && bl - xj > -1.0) stepbl = bl - xj;
    if (bu < bigbnd && bl < bu && bu - xj < 1.0) stepbu = bu - xj;
    return (stepbu + stepbl) / 2.0 >= 0.0 ? stepbu : stepbl;
}

// Whether x_j + s stays within the bounds (a bound at or beyond +-bigbnd
// counts as absent).
bool element_fits(double s, double bl, double bu, double xj, double bigbnd) noexcept;

// An element of a test direction along x_j, fitted to the bounds: scaled to
// the room towards the farther bound when one lies within 1 (unit_step).
// The alternating signs of a direction can point an element at the nearer
// bound with the length of the room on the other side; where x_j plus the
// element would leave the bounds, the element points the other way, into
// that room, and a variable without room on either side (bounds equal) is
// not moved. So x + s dx stays within the bounds for every s in [0, 1].
double box_element(double element, double bl, double bu, double xj, double bigbnd) noexcept;

// The forward interval h of a check along dx, cut where it would carry
// x + h dx past a bound (a direction of box_element elements fits the
// bounds for every multiple up to 1, so this only bites where h exceeds 1);
// the cut interval is shortened by a few roundings until every element of
// x + h dx lies within its bounds. With h infinite: the longest multiple of
// dx that stays within them (infinite where no bound lies ahead).
double fitted_forward_interval(Integer n, const double x[], const double dx[], const double bl[],
                               const double bu[], double bigbnd, double h) noexcept;

// The room of a confirmation along dx within the bounds: a quarter of the
// longest multiples of dx and of -dx that keep x within them (as
// fitted_forward_interval finds them; infinite where no bound lies that
// way). f may stop being smooth at a bound (terms like (x_j - bl_j)^1.5,
// or f undefined beyond it), and the differences of a table that reaches
// close to such a point converge too slowly for their truncation to show;
// a quarter also covers the rounding of the displacements a table
// multiplies.
SlopeRoom fitted_room(Integer n, const double x[], const double dx[], const double bl[], const double bu[],
                      double bigbnd) noexcept;

// Allocates the three arrays of a check state (n objective records, ncnln*n
// constraint records and n interval records; the last two zero-filled),
// resets every field but the first six and sets both levels to -1. Returns 1,
// or 0 when an allocation fails, with nothing left allocated.
Integer e04xa_alloc_check_state(Integer n, Integer ncnln, Zor_GradCheckState *st) noexcept;

// Resets one component record: nothing checked, the comment of an unused record.
void reset_component(Zor_GradCheckComponent *c, const char *comment) noexcept;

// Prints "Derivative level changed to <level>." for levels 1 to 3; nothing otherwise.
void e04xap_print_deriv_level(Zor_PrintFile *file, Integer level) noexcept;

// The bound an interval of the sign of h steps towards: bu for h > 0, bl
// for h < 0; an infinity of that sign where the bound is absent.
inline double bound_ahead(double h, double bl, double bu, double bigbnd) noexcept {
    if (h > 0.0) return bu < bigbnd ? bu : std::numeric_limits<double>::infinity();
    return bl > -bigbnd ? bl : -std::numeric_limits<double>::infinity();
}

// The interval of the sign of h, at most |h|, whose steps xj + h and
// xj + 2h (as the search forms them) stay on this side of edge, the bound
// ahead: h itself when xj + 2h does, else the largest such interval, 0 when
// there is none (xj at or beyond edge).
inline double fit_interval(double xj, double h, double edge) noexcept {
    const auto inside = [&](double t) { return h > 0.0 ? xj + 2.0 * t <= edge : xj + 2.0 * t >= edge; };
    if (std::isinf(edge) || inside(h)) return h;
    double t = (edge - xj) / 2.0;
    if (!(t / h > 0.0)) return 0.0;
    while (t != 0.0 && !inside(t)) t = std::nextafter(t, 0.0);
    return t;
}

// The smallest interval the search for one element tries on its own from
// the first interval h: kIntervalSteps - 1 reductions by the estimator's
// factor for a first interval that is too large (10 rho, rho =
// f_prec^-0.16 / 4). A bound closer than that leaves no room for a check.
inline double smallest_interval(double h, double f_prec) noexcept {
    const double shrink = 10.0 * (std::pow(f_prec, -0.16) / 4.0);
    double t = std::fabs(h);
    for (Integer k = 1; k < kIntervalSteps; ++k) t /= shrink;
    return t;
}

// The result of the interval search for one element. limited: the bound
// ahead cut an interval of the search short; hlimit the interval it allowed.
struct ElementSearch {
    double cdest = 0.0, fdest = 0.0, sdest = 0.0, errbnd = 0.0;
    double hopt = 0.0, hcd = 0.0, epsa = 0.0;
    Integer inform = 0, iter = 0;
    bool limited = false;
    double hlimit = 0.0;
};

// Runs the interval search for the element of one function along x_j: xslot
// is x_j (held xj on entry), fx the function at x, h the first trial
// interval and hopt0 the first guess of the forward interval. edge is the
// bound ahead of h (bound_ahead): every interval is cut to the room up to
// it (fit_interval), so that every evaluation lies on this side of it; the
// caller makes sure the first one leaves room. eval(&f) evaluates the
// function at the current x into f and returns false when the caller's
// function asked to stop. xslot is xj again on return, a stop included.
// Returns false on a stop.
template <class Eval>
bool search_element(bool debug, double fx, double f_prec, double h, double hopt0, double edge, double &xslot,
                    Eval eval, ElementSearch &out) noexcept {
    const double xj = xslot;
    out = ElementSearch{};
    out.epsa = (1.0 + std::fabs(fx)) * f_prec;
    out.hopt = hopt0;
    Integer done = FALSE, first = TRUE;
    Zor_FdIntervalState st{};
    while (!done) {
        const double fit = fit_interval(xj, h, edge);
        if (fit != h) {
            out.limited = true;
            out.hlimit = fit;
            h = fit;
        }
        double f1, f2;
        xslot = xj + h;
        const bool go1 = eval(&f1);
        if (!go1) {
            xslot = xj;
            return false;
        }
        xslot = xj + 2.0 * h;
        const bool go2 = eval(&f2);
        xslot = xj;
        if (!go2) return false;
        e04xaz(debug ? TRUE : FALSE, &done, &first, out.epsa, f_prec, fx, &out.inform, &out.iter, kIntervalSteps,
               &out.cdest, &out.fdest, &out.sdest, &out.errbnd, f1, f2, &h, &out.hopt, &out.hcd, &st);
    }
    return true;
}

}  // namespace zor::optim
