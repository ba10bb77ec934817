// Times of an integration kept as an origin plus the time elapsed since.
//
// Far from t = 0 (at a Unix time, say) a time held in one double is only
// the nearest multiple of its spacing, and a step added to it loses the
// rounding of t every time. The integrators therefore keep the time they
// reached as the time they started from, the origin, plus the time elapsed
// since: a step advances the elapsed time, which holds it as precisely as
// the same problem started at t = 0 would, and the time they report is the
// double nearest origin + elapsed. Distances to a time t the caller gives
// (an output point, tend, tcrit) are formed from t - origin held exactly as
// hi + lo. With origin 0 every one of them is the plain difference of the
// two times, to the bit.
#pragma once

namespace zor::ode {

struct Span {
    double hi, lo;  // t - origin = hi + lo exactly
};

// t - origin as hi + lo, exactly (lo is NaN where t - origin is infinite).
inline Span span(double t, double origin) noexcept {
    const double hi = t - origin;
    const double t_part = hi + origin;
    const double o_part = hi - t_part;
    return {hi, (t - t_part) + (-origin - o_part)};
}

// The elapsed time x less the elapsed time at t: x - (t - origin).
inline double elapsed_less(double x, Span t) noexcept { return (x - t.hi) - t.lo; }

// The elapsed time at t less x: (t - origin) - x.
inline double span_less(Span t, double x) noexcept { return (t.hi - x) + t.lo; }

// The difference of two elapsed times held as hi + lo: a - b (the plain
// span_less(a, b.hi) where b.lo is 0).
inline double span_diff(Span a, Span b) noexcept { return (a.hi - b.hi) + (a.lo - b.lo); }

// The distance from the elapsed time x to the time t: (t - origin) - x,
// formed exactly; the plain difference where t - origin is not finite (an
// infinite tout lies infinitely far).
inline double distance_to(double t, double origin, double x) noexcept {
    const Span s = span(t, origin);
    return s.lo == s.lo ? span_less(s, x) : (t - origin) - x;
}

// The time elapsed x after origin, rounded once; origin itself at x = 0 (so
// that a start at -0.0 stays there).
inline double time_at(double origin, double x) noexcept { return x == 0.0 ? origin : origin + x; }

}  // namespace zor::ode
