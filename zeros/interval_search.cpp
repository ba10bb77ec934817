// A zero of a function of one variable in a bracketing interval.
//
// c05azc does one step of the search per call (reverse communication) and
// keeps everything it remembers in the caller's 17-double state, so the
// event location of the stiff integrator can drive it with a slice of its
// own work array. c05adc is the direct form over a callback.
//
// Method: the search keeps the latest estimate b and a far end e with f(e)
// of the opposite sign to f(b); after each new value, b becomes the end of
// the bracket with the smaller |f|. The next point comes from the secant
// through the last two estimates, from a three-point formula through the
// last three (when two new points in a row left e in place) or from
// bisection (after three). Every step moves towards e by at least the
// tolerance and at most half the bracket.
//
// Values that are not numbers would make every comparison false and the
// search never end. A NaN value at a starting point ends it as a bad
// bracket (ZE_FUNC_END_VAL); a NaN value at a new point, or a half-bracket
// that is not finite (an end point that is NaN or infinite), ends it as a
// bracket that cannot shrink (ZE_XTOL_TOO_SMALL); an interpolation step
// that comes out NaN (infinite values on both sides of the quotient)
// becomes bisection, as does an interpolation whose numerator or
// denominator overflows. Finite ends whose difference overflows (-DBL_MAX
// and DBL_MAX) are halved before they are subtracted.
#include <cmath>

#include "frame/report.h"
#include "zorvane/c05.h"
#include "zorvane/x02.h"

namespace {

// Positions of the remembered quantities in the state.
enum : int {
    kE = 0,      // far end of the bracket (f(y) from the caller on entry -1)
    kFE = 1,     // f(e)
    kB = 2,      // current estimate
    kFB = 3,     // f(b)
    kA = 4,      // previous estimate
    kFA = 5,     // f(a)
    kD = 6,      // estimate before a
    kFD = 7,     // f(d)
    kS1 = 8,     // slope (fd - fb) / (d - b) of the last three-point step
    kS2 = 9,     // slope (fd - fa) / (d - a) of the last three-point step
    kStep = 10,  // last step taken
    kM = 11,     // half the bracket at the last step
    kRtEps = 12, // sqrt of the machine precision
    kTiny = 13,  // smallest normalised number
    kFMax = 14,  // larger |f| at the two starting points
    kPole = 15,  // 0, 1 or -1
    kK = 16      // new points in a row that left e in place, as a double
};

// +1 for a positive value, -1 otherwise (zero and NaN included).
inline double sign_of(double v) noexcept { return v > 0.0 ? 1.0 : -1.0; }

}  // namespace

extern "C" ZOR_API void c05azc(double *x, double *y, double *fx, double xtol, Integer ir,
                               double c[], Integer *ind, ZorError *fail) {
    static const char name[] = "c05azc";
    zor::clear_code(fail);

    const Integer entry = *ind;
    if (entry != -1 && entry != 1 && entry != 2 && entry != 3 && entry != 4) {
        zor::report(fail, name, ZE_ARG_INVALID, "ind", entry, "ind", "-1, 1, 2, 3, 4");
        return;
    }
    const bool xtol_bad = !(xtol > 0.0);
    if (xtol_bad || ir < 0 || ir > 2) {
        *ind = 0;
        if (xtol_bad)
            zor::report(fail, name, ZE_REAL_ARG_LE, "xtol", "0.0", "xtol", xtol);
        else
            zor::report(fail, name, ZE_ARG_INVALID, "ir", ir, "ir", "0, 1, 2");
        return;
    }

    // Weights of the error test: the scale is max(wabs, wrel * |b|).
    double wrel = 1.0, wabs = 1.0;
    if (ir == 1) wrel = 0.0;
    if (ir == 2) wabs = 0.0;

    auto end_search = [&](Integer code) {
        *ind = 0;
        if (code == ZE_XTOL_TOO_SMALL)
            zor::report(fail, name, code, xtol);
        else if (code == ZE_FUNC_END_VAL)
            zor::report(fail, name, code, "x", "y", "x");
        else
            zor::report(fail, name, code, "[x,y]");
    };

    bool reset = false;  // go to the reset of the far end (else straight to the exchange)
    if (entry == 1) {
        c[kB] = *x;
        *ind = 2;
        return;
    }
    if (entry == -1 || entry == 2) {
        if (entry == -1) c[kB] = *x;
        if (*fx == 0.0) {
            *y = *x;
            *ind = 0;
            return;
        }
        if (std::isnan(*fx)) {
            end_search(ZE_FUNC_END_VAL);
            return;
        }
        c[kFB] = *fx;
        c[kFMax] = std::fabs(*fx);
        c[kPole] = 0.0;
        *x = *y;
        *y = c[kB];
        c[kFE] = c[kFB];
        c[kA] = *x;
        *ind = 3;
        if (entry == 2) return;
        *fx = c[kE];
    }
    if (entry == -1 || entry == 3) {
        // x is the second starting point and fx its value.
        if (*fx == 0.0) {
            *y = *x;
            *ind = 0;
            return;
        }
        if (std::isnan(*fx) || sign_of(*fx) == sign_of(c[kFE])) {
            end_search(ZE_FUNC_END_VAL);
            return;
        }
        c[kFA] = *fx;
        c[kRtEps] = std::sqrt(x02ajc());
        c[kFMax] = std::fmax(c[kFMax], std::fabs(*fx));
        c[kTiny] = x02akc();
        c[kPole] = 0.0;
        reset = true;
    }
    if (entry == 4) {
        // x = b is the new point and fx its value.
        if (*fx == 0.0) {
            *y = *x;
            *ind = 0;
            return;
        }
        if (std::isnan(*fx)) {
            end_search(ZE_XTOL_TOO_SMALL);
            return;
        }
        const double fb = *fx;
        c[kFB] = fb;
        if (std::fabs(fb) * c[kRtEps] > c[kFMax])
            c[kPole] = c[kPole] == 0.0 ? 1.0 : -1.0;
        else
            c[kPole] = 0.0;
        const double fe = c[kFE];
        if ((fe < 0.0 && fb > 0.0) || (fe >= 0.0 && fb < 0.0)) {
            // The far end stays.
            c[kK] = c[kStep] == c[kM] ? 0.0 : c[kK] + 1.0;
        } else {
            reset = true;
        }
    }
    if (reset) {
        c[kE] = c[kA];
        c[kFE] = c[kFA];
        c[kK] = 0.0;
    }

    // Exchange: b becomes the end with the smaller |f|.
    if (std::fabs(c[kFE]) < std::fabs(c[kFB])) {
        if (c[kA] != c[kE]) {
            c[kD] = c[kA];
            c[kFD] = c[kFA];
        }
        c[kA] = c[kB];
        c[kFA] = c[kFB];
        c[kB] = c[kE];
        c[kFB] = c[kFE];
        c[kE] = c[kA];
        c[kFE] = c[kFA];
        *x = c[kB];
    }

    const double b = c[kB], e = c[kE];
    const double scale = std::fmax(wabs, wrel * std::fabs(b));
    double tol = scale * xtol * 0.5;
    const double floor = x02ajc() * scale * 2.0;
    double m = (e - b) * 0.5;
    // Finite ends whose difference overflows: halve them first (the same
    // value wherever the difference is representable).
    if (std::isinf(m) && std::isfinite(e) && std::isfinite(b)) m = e * 0.5 - b * 0.5;
    c[kM] = m;

    if (m == 0.0 || !std::isfinite(m)) {
        end_search(ZE_XTOL_TOO_SMALL);
        return;
    }
    if (std::fabs(m) <= tol) {
        if (c[kPole] >= 0.0) {
            *y = e;
            *ind = 0;
        } else {
            end_search(ZE_PROBABLE_POLE);
        }
        return;
    }
    if (std::fabs(m) <= floor) {
        end_search(ZE_XTOL_TOO_SMALL);
        return;
    }

    double step;
    if (c[kK] >= 2.5) {
        step = m;
    } else {
        tol = m > 0.0 ? tol : -tol;
        const double a = c[kA], fa = c[kFA], fb = c[kFB];
        double p = (b - a) * fb;
        double q;
        if (c[kK] <= 1.5) {
            q = fa - fb;
        } else {
            const double d = c[kD], fd = c[kFD];
            if (d == b || d == a) {
                end_search(ZE_XTOL_TOO_SMALL);
                return;
            }
            const double s1 = (fd - fb) / (d - b);
            const double s2 = (fd - fa) / (d - a);
            c[kS1] = s1;
            c[kS2] = s2;
            p = s2 * p;
            q = fa * s1 - s2 * fb;
        }
        if (p < 0.0) {
            p = -p;
            q = -q;
        }
        if (!std::isfinite(p) || !std::isfinite(q))
            step = m;  // the interpolation overflowed: bisect
        else if (std::fabs(p) <= c[kTiny] || p <= tol * q)
            step = tol;
        else if (m * q <= p)
            step = m;
        else
            step = p / q;
        if (std::isnan(step)) step = m;  // infinite values on both sides of p / q
    }
    c[kStep] = step;

    c[kD] = c[kA];
    c[kFD] = c[kFA];
    c[kA] = b;
    c[kFA] = c[kFB];
    c[kB] = b + step;
    *x = c[kB];
    *y = e;
    *ind = 4;
}

extern "C" ZOR_API void c05adc(double a, double b, double *x, double (*f)(double), double xtol,
                               double ftol, ZorError *fail) {
    static const char name[] = "c05adc";
    if (fail != nullptr) {
        fail->code = ZE_NOERROR;
        fail->errnum = 0;
    }
    if (!(xtol > 0.0)) {
        zor::report(fail, name, ZE_REAL_ARG_LE, "xtol", "0.0", "xtol", xtol);
        return;
    }
    if (a == b) {
        zor::report(fail, name, ZE_2_REAL_ARG_EQ, "a", a, "b", b, "a", "b");
        return;
    }
    auto small_enough = [ftol](double v) { return std::fabs(v) < ftol || v == 0.0; };

    *x = a;
    const double fa = f(a);
    if (small_enough(fa)) {
        zor::report_success(fail, name);
        return;
    }
    Zor_ZeroSearchState state;
    double y = a;
    state[0] = fa;
    *x = b;
    double fx = f(b);
    if (small_enough(fx)) {
        zor::report_success(fail, name);
        return;
    }
    if (sign_of(fx) == sign_of(fa)) {
        zor::report(fail, name, ZE_FUNC_END_VAL, "a", "b", "a");
        return;
    }

    ZorError inner = zor::quiet_record();
    Integer ind = -1;
    while (ind != 0) {
        if (small_enough(fx)) break;
        c05azc(x, &y, &fx, xtol, 1, state, &ind, &inner);
        if (ind != 0) fx = f(*x);
    }
    switch (inner.code) {
    case ZE_NOERROR:
        zor::report_success(fail, name);
        break;
    case ZE_PROBABLE_POLE:
        zor::report(fail, name, ZE_PROBABLE_POLE, "[a,b]");
        break;
    case ZE_XTOL_TOO_SMALL:
        zor::report(fail, name, ZE_XTOL_TOO_SMALL, xtol);
        break;
    default:  // a starting value that is not a number
        zor::report(fail, name, ZE_FUNC_END_VAL, "a", "b", "a");
        break;
    }
}
