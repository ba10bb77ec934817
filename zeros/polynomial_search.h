// What the complex and the real polynomial zero finders share: the run
// itself (find_zeros, the body of c02afz and c02agz, with a policy class per
// coefficient type for the first step, the evaluation and the deflation),
// the checks and report of the documented routines (checked_run), and the
// pieces of the run: the machine parameters, the workspace, the start
// (copy, size and scaling exponent of the coefficients), the rescaling
// before each search, the removal of zeros at infinity and at zero, the
// start of the search for one zero (the constants of its degree, the mean
// modulus, the lower bound on the moduli of the zeros and the step bounds)
// and the step control of the Laguerre iteration (LaguerreWalk). Every
// piece keeps the operations, in the order, that both drivers had before
// they shared it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/report.h"
#include "zorvane/c02.h"
#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace zor::zeros {

// x times 2^e for a 64-bit e (the body of c02agy); fm filled by c02agx.
double scale_pow2(double x, std::int64_t e, const Zor_FloatModel *fm) noexcept;

// The zeros of alpha w^2 + beta w + gamma with complex coefficients (the
// body of c02afx and c02agu). degenerate_im is the imaginary part given to
// zlarge when alpha vanishes: 0.0 in the complex zero finder, huge in the
// real one.
void complex_quadratic(Complex alpha, Complex beta, Complex gamma, Complex *zsmall, Complex *zlarge,
                       Integer *flag, Integer digits, Integer min_exp, Integer max_exp, double huge,
                       double degenerate_im, Zor_FloatModel *fm) noexcept;

// |Re w| + |Im w|.
inline double abs1(Complex w) noexcept { return std::fabs(w.re) + std::fabs(w.im); }

// The smaller of a and b (a when they compare equal or b is NaN).
inline double smaller(double a, double b) noexcept { return b < a ? b : a; }

// The preset of every zero: -1/(safe range * sqrt 2) in both parts.
inline double preset_value() noexcept { return -(1.0 / (x02amc() * std::sqrt(2.0))); }

// Raise the overflow (huge * huge) or underflow (tiny * tiny) exception on
// purpose; the products are discarded but must be formed.
inline void raise_overflow(double huge) noexcept {
    volatile double h = huge;
    volatile double r = h * h;
    (void)r;
}
inline void raise_underflow(double tiny) noexcept {
    volatile double t = tiny;
    volatile double r = t * t;
    (void)r;
}

// Whether a coefficient has a NaN part.
inline bool has_nan(double a) noexcept { return std::isnan(a); }
inline bool has_nan(Complex a) noexcept { return std::isnan(a.re) || std::isnan(a.im); }
inline bool is_finite(double a) noexcept { return std::isfinite(a); }
inline bool is_finite(Complex a) noexcept { return std::isfinite(a.re) && std::isfinite(a.im); }

// The size of a coefficient that the scaling measures (|a| or |Re a| +
// |Im a|), and whether a coefficient vanishes (every part zero, by c02ags).
inline double coefficient_size(double a) noexcept { return std::fabs(a); }
inline double coefficient_size(Complex a) noexcept { return abs1(a); }
inline bool vanishes(double a) noexcept { return c02ags(a) != 0; }
inline bool vanishes(Complex a) noexcept { return c02ags(a.re) != 0 && c02ags(a.im) != 0; }

// The coefficient times 2^shift, part by part.
inline double scaled(double a, Integer shift, Zor_FloatModel *fm) noexcept { return c02agy(a, shift, fm); }
inline Complex scaled(Complex a, Integer shift, Zor_FloatModel *fm) noexcept {
    const double re = c02agy(a.re, shift, fm);
    return Complex{re, c02agy(a.im, shift, fm)};
}

// The machine parameters of either search (Zor_PolyParams or
// Zor_RealPolyParams: the same fields in another order).
template <class Params>
void fill_params(Params *params) noexcept {
    params->digits = 54;
    params->huge = x02alc();
    params->min_exp = -1022;
    params->max_exp = 1023;
    params->max_scale_exp = params->max_exp + 1 - params->digits;
    params->sqrt_huge = std::sqrt(params->huge);
    params->tiny = x02akc();
    params->sqrt_tiny = std::sqrt(params->tiny);
    params->eps = x02ajc();
}

// Where a search stands between the zeros it removes.
struct SearchState {
    Integer m = 0;          // degree of the polynomial left in W
    Integer shift = 0;      // pending scaling exponent; -digits after an overflow
    bool inf_note = false;    // a zero at infinity was given (overflow raised at the end)
    bool small_note = false;  // p'/p overflowed at an accepted point (underflow raised at the end)
};

// At the end of a search that left no linear or quadratic factor: the
// exceptions its notes ask for.
inline void raise_notes(const SearchState &st, double huge, double tiny) noexcept {
    if (st.inf_note) raise_overflow(huge);
    if (st.small_note) raise_underflow(tiny);
}

// The start of a search: W := a (n + 1 coefficients), then either every
// zero at infinity (all coefficients zero: degree 0 left) or the exponent
// that moves the largest coefficient size to max_scale_exp, scaling switched
// off (*scale = 0) when it lies above already.
template <class T, class Params>
SearchState start_search(const T a[], Integer n, T W[], Integer *scale, Complex z[], const Params &params,
                         Zor_FloatModel *fm) noexcept {
    SearchState st;
    double amax = 0.0;
    for (std::ptrdiff_t i = 0; i <= n; ++i) {
        W[i] = a[i];
        const double v = coefficient_size(a[i]);
        if (v > amax) amax = v;
    }
    st.m = n;
    if (amax == 0.0) {
        for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = Complex{params.huge, 0.0};
        st.m = 0;
        st.inf_note = true;
    } else {
        const Integer e = c02agx(amax, fm);
        if (e > params.max_scale_exp) {
            st.shift = 0;
            *scale = 0;
        } else {
            st.shift = params.max_scale_exp - e;
        }
    }
    return st;
}

// Before each search: the pending scaling applied to W[0..m] when scaling is
// on; false when an overflow is pending with scaling off (the search fails
// with ZE_POLY_OVFLOW).
template <class T>
bool apply_shift(T W[], Integer scale, SearchState *st, Integer digits, Zor_FloatModel *fm) noexcept {
    if (scale != 0 && st->shift != 0) {
        for (std::ptrdiff_t i = 0; i <= st->m; ++i) W[i] = scaled(W[i], st->shift, fm);
        st->shift = 0;
    } else if (st->shift == -digits) {
        return false;
    }
    return true;
}

// Zeros at the ends: vanishing leading coefficients give zeros at infinity
// (W shifted down over them), or else vanishing trailing coefficients give
// zeros at zero. True when the degree fell (the caller starts its loop
// again: one end per pass).
template <class T>
bool remove_end_zeros(T W[], Complex z[], double huge, SearchState *st) noexcept {
    const Integer m = st->m;
    Integer k = 0;
    while (k <= m - 1 && vanishes(W[k])) {
        z[m - 1 - k] = Complex{huge, 0.0};
        ++k;
    }
    if (k > 0) {
        for (std::ptrdiff_t i = k; i <= m; ++i) W[i - k] = W[i];
        st->m = m - k;
        st->inf_note = true;
        return true;
    }
    Integer i0 = m;
    while (i0 >= 1 && vanishes(W[i0])) {
        z[i0 - 1] = Complex{0.0, 0.0};
        --i0;
    }
    if (i0 != m) {
        st->m = i0;
        return true;
    }
    return false;
}

// What a search for one zero starts from, kept across the restarts of
// that search: the constants of the Laguerre step for degree m (f1 = 2/m,
// f2 = f1/(m - 1), f3 = (m - 2)/m, sm = sqrt m), the first step r0 from the
// origin, the bound rmax on the steps and the spiral's start length rlow.
// ready is cleared when a zero is removed.
struct DegreeStart {
    double f1 = 0.0, f2 = 0.0, f3 = 0.0, sm = 0.0;
    Complex r0{0.0, 0.0};
    double rmax = 0.0, rlow = 0.0;
    bool ready = false;
    void set_constants(double md) noexcept {
        f1 = 2.0 / md;
        f2 = f1 / (md - 1.0);
        f3 = (md - 2.0) / md;
        sm = std::sqrt(md);
    }
};

// The coefficients W of the polynomial left and the coefficients B of the
// last evaluation's quotient, len each (B is not asked for when W fails).
template <class T>
class SearchSpace {
public:
    explicit SearchSpace(std::size_t len) noexcept : w_(len), b_(w_.ok() ? len : 0) {}
    bool ok() const noexcept { return w_.ok() && b_.ok(); }
    T *W() noexcept { return w_.data(); }
    T *B() noexcept { return b_.data(); }

private:
    Buffer<T> w_, b_;
};

// The bounds of the steps of a search from the origin. R0 (the mean
// modulus) is cut to 1.0001 dd, dd the smaller of sqrt(m) |r|1 and |w|1 for
// the first step r; then a lower bound u on the moduli of the zeros is found
// by Newton's method on sum size(i) x^(m-i) - size(m), size(i) = |W[i]|,
// from R0 down until u stops decreasing. The steps are bounded by
// rmax = min(R0, 1.445 m u); the spiral starts at rlow = 0.99999 uold, uold
// the last iterate before u. Returns whether Newton's method took a step
// (it takes none when R0 is 0 or NaN).
template <class Size>
bool step_bounds(Integer m, double R0, double dd, Size size, DegreeStart *start) noexcept {
    const double md = static_cast<double>(m);
    R0 = smaller(R0, 1.0001 * dd);
    double u = R0, uold = 1.0001 * R0;
    bool stepped = false;
    while (uold > u) {
        stepped = true;
        double f = size(0), fp = 0.0;
        for (std::ptrdiff_t i = 1; i <= m - 1; ++i) {
            fp = fp * u + f;
            f = f * u + size(i);
        }
        fp = fp * u + f;
        const double g = f * u - size(m);
        uold = u;
        u = u - g / fp;
    }
    start->rmax = smaller(R0, 1.445 * md * u);
    start->rlow = 0.99999 * uold;
    return stepped;
}

// R0, the geometric mean of the moduli of the zeros (|W[m]| / |W[0]|)^(1/m)
// enlarged by the factor e^0.001.
inline double coefficient_modulus(double a) noexcept { return std::fabs(a); }
inline double coefficient_modulus(Complex a) noexcept { return cx::abs(a); }
template <class T>
double mean_modulus(const T W[], Integer m, double md) noexcept {
    return std::exp((std::log(coefficient_modulus(W[m])) - std::log(coefficient_modulus(W[0]))) / md + 0.001);
}

// The iteration for one zero, apart from the evaluation: the step control
// of the modified Laguerre iteration. Each pass, next_point() moves zc (a
// bounded step, a halved step back from zold, or a point on the spiral that
// leaves the origin) or decides the search; the driver then evaluates p at
// zc, sets pabs and err, and either ends the search, refuses the point
// (refuse_ascent(): |p| did not decrease), or proposes the next step
// (propose_step()).
struct LaguerreWalk {
    enum Move { kEvaluate, kAccept, kNotConverged };

    double md, m2, rlow, sm;
    double R, Rnext;
    Complex dz;
    double dzm, ratio;
    Complex zc{0.0, 0.0}, zold{0.0, 0.0}, dzs{0.0, 0.0}, cspiral{0.0, 0.0};
    double dzms = 0.0;
    double pabs, pold;
    double err = 0.0;
    bool stepped = false, spiral = false;

    // From the origin as start says, for degree m; p0 = |p(0)|.
    LaguerreWalk(Integer m, const DegreeStart &start, double p0) noexcept
        : md(static_cast<double>(m)), m2(md * md), rlow(start.rlow), sm(start.sm), R(start.rmax),
          Rnext(start.rmax), dz(start.r0), dzm(abs1(dz)), ratio(dzm / R), pabs(p0), pold(p0) {}

    Move next_point() noexcept {
        if (ratio <= 2.0) {
            stepped = true;
            if (ratio > 1.0) {
                // Cut the step to length R in the |.|1 measure.
                ratio = 1.0 / ratio;
                dz = Complex{ratio * dz.re, ratio * dz.im};
                dzm = dzm * ratio;
            }
            R = Rnext;
            dzs = dz;
            dzms = dzm;
            pold = pabs;
            zold = zc;
            zc = cx::add(zold, dz);
        } else if (stepped) {
            // The last step went too far or did not decrease |p|.
            dzs = Complex{0.5 * dzs.re, 0.5 * dzs.im};
            dzms = dzms * 0.5;
            const double zn = abs1(zc);
            if (zn + dzms != zn) {
                zc = cx::add(zold, dzs);
            } else if (m2 * err > pabs) {
                return kAccept;
            } else {
                return kNotConverged;
            }
        } else if (spiral) {
            zc = cx::mul(zc, cspiral);
        } else {
            // Leave the origin on a spiral, starting at |.|1 length rlow in
            // the direction of the first step. The direction is formed
            // first: rlow * dz could overflow when the first step is huge.
            spiral = true;
            cspiral = Complex{-1.25 / md, 1.0};
            dzms = rlow / m2;
            zc = Complex{rlow * (dz.re / dzm), rlow * (dz.im / dzm)};
        }
        return kEvaluate;
    }

    // What an evaluation at zc decides, before any new step is formed.
    enum Verdict { kProceed, kOverflow, kAcceptPoint, kRefused };

    // pabs and err set by the evaluation, overflow its flag: an overflow
    // ends the search for a restart; |p| within its rounding-error bound
    // accepts zc; a point where |p| did not decrease is refused (the step
    // is then halved); otherwise a new step is to be proposed.
    Verdict judge(bool overflow) noexcept {
        if (overflow) return kOverflow;
        if (pabs <= err) return kAcceptPoint;
        if (pabs >= pold && stepped) {
            ratio = 2.0002;
            return kRefused;
        }
        return kProceed;
    }

    // The next step step from zc, with |w|1 = wm; zn is the size of zc.
    // True when the step is negligible beside zc (zc is accepted).
    bool propose_step(Complex step, double wm, double zn) noexcept {
        dz = step;
        dzm = abs1(dz);
        ratio = dzm / R;
        Rnext = smaller(wm, sm * dzm);
        return zn + dzm == zn;
    }
};

// A vanishing leading coefficient, reported as each documented routine
// words it; true when a[0] is usable.
inline bool leading_ok(Complex a0, ZorError *fail, const char *name) noexcept {
    if (a0.re == 0.0 && a0.im == 0.0) {
        report(fail, name, ZE_COMPLEX_ZERO, "a[0]");
        return false;
    }
    return true;
}
inline bool leading_ok(double a0, ZorError *fail, const char *name) noexcept {
    if (a0 == 0.0) {
        report(fail, name, ZE_REAL_ARG_EQ, "a[0]", "0.0", "a[0]", a0);
        return false;
    }
    return true;
}

// The documented routines c02afc and c02agc: the code cleared, the checks
// in order (n at least 1, a[0] not zero, no NaN coefficient, which would
// defeat every ending test of the search), every zero preset, the worker
// run on a copy of scale, and its status reported under name.
template <class T>
void checked_run(Integer n, const T a[], Zor_Boolean scale, Complex z[], ZorError *fail, const char *name,
                 void (*worker)(const T[], Integer, Integer *, Complex[], Integer *)) noexcept {
    clear_code(fail);
    if (n < 1) {
        report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (!leading_ok(a[0], fail, name)) return;
    for (std::ptrdiff_t i = 0; i <= n; ++i) {
        if (has_nan(a[i])) {
            report(fail, name, ZE_BAD_PARAM, "a");
            return;
        }
    }
    const double preset = preset_value();
    for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = Complex{preset, preset};
    Integer scale_copy = scale;
    Integer status = 0;
    worker(a, n, &scale_copy, z, &status);
    if (status == 0) {
        report_success(fail, name);
    } else {
        report(fail, name, status);
    }
}

// How one pass of a search for a zero ended, as a policy reports it.
enum class Outcome { kNext, kAccept, kAcceptSmall, kOverflow };

inline Outcome outcome_of(LaguerreWalk::Verdict v) noexcept {
    return v == LaguerreWalk::kOverflow ? Outcome::kOverflow : v == LaguerreWalk::kAcceptPoint ? Outcome::kAccept
                                                                                                : Outcome::kNext;
}

// All zeros of a[0] z^n + ... + a[n]: the run both zero finders share (the
// body of c02afz and c02agz). Search supplies the type-specific parts as
// static members:
//   Coefficient, Params          the coefficient type and its parameter record
//   space_length(n)               the length of W and B
//   first_step(W, m, md, ...)     the first Laguerre step from the origin into
//                                 start->r0 and dd (false: p(0) negligible
//                                 beside p'(0), a zero at the origin)
//   size(W, B, m)                 the callable i -> |W[i]| of the lower bound
//   evaluate(walk, W, B, m, ...)  one evaluation at walk.zc and its verdict,
//                                 with the next step proposed
//   accept(zc, m, z)              the zeros given by the accepted point zc
//                                 into z[m-1] (and z[m-2]); returns how many,
//                                 k: W takes the quotient B[1..m-k]
//   quadratic(W, &zs, &zl, ...)   the zeros of the quadratic left
//   linear(W)                     the zero of the linear polynomial left
template <class Search>
void find_zeros(const typename Search::Coefficient a[], Integer n, Integer *scale, Complex z[],
                Integer *status) noexcept {
    using T = typename Search::Coefficient;
    *status = 0;
    if (n < 1) return;
    typename Search::Params params;
    fill_params(&params);
    const double huge = params.huge;
    const Integer digits = params.digits;
    Zor_FloatModel fm{};

    SearchSpace<T> space(Search::space_length(n));
    if (!space.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    T *W = space.W();
    T *B = space.B();

    SearchState st = start_search(a, n, W, scale, z, params, &fm);
    Integer &m = st.m;
    Integer flag = 0;
    DegreeStart start;  // kept across restarts

    for (;;) {
        if (m <= 2) break;
        if (!apply_shift(W, *scale, &st, digits, &fm)) {
            *status = ZE_POLY_OVFLOW;
            return;
        }
        if (remove_end_zeros(W, z, huge, &st)) continue;

        if (!start.ready) {
            const double md = static_cast<double>(m);
            start.set_constants(md);
            const double R0 = mean_modulus(W, m, md);
            double dd = 0.0;
            if (!Search::first_step(W, m, md, params, &fm, &start, &flag, &dd)) {
                // p(0) negligible beside p'(0): a zero at the origin.
                z[m - 1] = Complex{0.0, 0.0};
                m -= 1;
                continue;
            }
            const bool newton = step_bounds(m, R0, dd, Search::size(W, B, m), &start);
            // Newton's method clears the flag; when it took no step (R0 zero
            // or NaN), a degenerate first quadratic counts as an overflow.
            if (!newton && flag != 0) {
                st.shift = -digits;
                continue;
            }
            start.ready = true;
        }

        // Iteration for one zero of the degree-m polynomial W.
        LaguerreWalk walk(m, start, coefficient_modulus(W[m]));
        bool restart = false;
        for (;;) {
            const LaguerreWalk::Move move = walk.next_point();
            if (move == LaguerreWalk::kAccept) break;
            if (move == LaguerreWalk::kNotConverged) {
                *status = ZE_POLY_NOT_CONV;
                return;
            }
            const Outcome out = Search::evaluate(&walk, W, B, m, start, params, &fm, &flag);
            if (out == Outcome::kNext) continue;
            if (out == Outcome::kOverflow) {
                st.shift = -digits;
                restart = true;
            } else if (out == Outcome::kAcceptSmall) {
                st.small_note = true;
            }
            break;
        }
        if (restart) continue;
        // Deflate by the factor of the accepted point.
        const Integer k = Search::accept(walk.zc, m, z);
        for (std::ptrdiff_t i = 1; i <= m - k; ++i) W[i] = B[i];
        m -= k;
        start.ready = false;
    }

    if (m == 1 || m == 2) {
        // An infinite coefficient leaves no zero to find, as it makes every
        // evaluation of a longer polynomial overflow.
        for (std::ptrdiff_t i = 0; i <= m; ++i) {
            if (!is_finite(W[i])) {
                *status = ZE_POLY_OVFLOW;
                return;
            }
        }
    }
    // A zero of finite coefficients whose modulus exceeds the largest
    // double is a zero at infinity.
    auto in_range = [huge](Complex w) { return is_finite(w) ? w : Complex{huge, 0.0}; };
    if (m == 2) {
        Complex zs, zl;
        Search::quadratic(W, &zs, &zl, params, &fm, &flag);
        z[0] = in_range(zl);
        z[1] = in_range(zs);
    } else if (m == 1) {
        z[0] = in_range(Search::linear(W));
    } else {
        raise_notes(st, huge, params.tiny);
    }
}

}  // namespace zor::zeros
