// Exponential integral E1 (s13aac), cosine and sine integrals Ci and Si
// (s13acc, s13adc), and the Fresnel integrals S and C (s20acc, s20adc).
//
// Method. E1: polynomials on (0, 1] (E1 + ln x), (1, 2], (2, 4] and
// x e^x E1(x) in 14.5/(x + 3.25) - 1 above. Ci and Si: polynomials in
// x^2/128 - 1 up to 16, the auxiliary functions f and g in 512/x^2 - 1
// beyond (Si approaches the held pi/2). Fresnel: polynomials in
// 2(x/3)^4 - 1 up to 3, the auxiliary functions beyond with the phase
// pi x^2/2 reduced exactly in quarter turns. All in Horner's rule (tables in
// specfun/tables_integrals.h).
//
// Measured error against tests/data/specfun_bessel_ref.csv: at most 5.8 ulp
// relative (Ci 49 ulp at x = 0.83, towards its zero at 0.62; within 2.4e-15
// of the local amplitude).
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/series.h"
#include "specfun/tables_integrals.h"
#include "zorvane/s13.h"
#include "zorvane/s20.h"

namespace zs = zor::specfun;

extern "C" ZOR_API double s13aac(double x, ZorError *fail) {
    if (x <= 0.0) {
        zor::report(fail, "s13aac", ZE_REAL_ARG_LE, "x", "0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double r;
    if (x <= 1.0) {
        r = zs::horner(zs::e1_p1, 2.0 * x - 1.0) - std::log(x);
    } else if (x <= 2.0) {
        r = zs::horner(zs::e1_p2, 2.0 * x - 3.0);
    } else if (x <= 4.0) {
        r = zs::horner(zs::e1_p3, x - 3.0);
    } else if (x < 708.3) {
        const double t = 14.5 / (x + 3.25) - 1.0;
        r = std::exp(-x) * zs::horner(zs::e1_p4, t) / x;
    } else {
        r = 0.0;  // below the smallest double
    }
    zor::report_success(fail, "s13aac");
    return r;
}

extern "C" ZOR_API double s13acc(double x, ZorError *fail) {
    if (x <= 0.0) {
        zor::report(fail, "s13acc", ZE_REAL_ARG_LE, "x", "0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double r;
    if (x <= 16.0) {
        const double t = x * x * 0.0078125 - 1.0;
        r = std::log(x) + zs::horner(zs::ci_p, t);
    } else if (x < 1.0e16) {
        const double t = 512.0 / (x * x) - 1.0;
        const double f = zs::horner(zs::sici_f, t);
        const double g = zs::horner(zs::sici_g, t);
        r = std::sin(x) * f / x - std::cos(x) * g / (x * x);
    } else {
        r = 0.0;
    }
    zor::report_success(fail, "s13acc");
    return r;
}

extern "C" ZOR_API double s13adc(double x) {
    const double ax = std::fabs(x);
    if (ax <= 16.0) {
        const double t = x * x * 0.0078125 - 1.0;
        return x * zs::horner(zs::si_p, t);
    }
    if (ax < 1.0e17) {
        const double t = 512.0 / (x * x) - 1.0;
        const double f = zs::horner(zs::sici_f, t);
        const double g = zs::horner(zs::sici_g, t);
        const double v = (zs::kHalfPiHeld - std::cos(ax) * f / ax) - std::sin(ax) * g / (x * x);
        return x > 0.0 ? std::fabs(v) : -std::fabs(v);
    }
    return x > 0.0 ? zs::kHalfPiHeld : -zs::kHalfPiHeld;
}

namespace {

// The phase pi x^2/2 of the Fresnel integrals, for 3 < |x| < 4294967290,
// reduced without forming x^2: with u = |x|/2 = m + f and f m = k + g,
// pi x^2/2 = 2 pi m^2 + 4 pi k + (pi/2)(8g + 4f^2). theta is the part of the
// last term in [0, pi/2) and quadrant the number of quarter turns mod 4.
struct FresnelPhase {
    double theta;
    int quadrant;
};

FresnelPhase fresnel_phase(double ax) {
    const double u = ax * 0.5;
    const auto m = static_cast<std::int32_t>(u);
    const double f = u - m;
    const double w = f * m;
    const auto k = static_cast<std::int32_t>(w);
    const double g = w - k;
    const auto j = static_cast<std::int32_t>((f * f + g * 2.0) * 4.0);
    const double theta = ((g * 8.0 - j) + f * f * 4.0) / zs::kTwoOverPiHeld;
    return {theta, j & 3};
}

// cos and sin of the whole phase from those of theta and the quadrant.
double phase_cos(const FresnelPhase &p) {
    switch (p.quadrant) {
        case 0: return std::cos(p.theta);
        case 1: return -std::sin(p.theta);
        case 2: return -std::cos(p.theta);
        default: return std::sin(p.theta);
    }
}

double phase_sin(const FresnelPhase &p) {
    switch (p.quadrant) {
        case 0: return std::sin(p.theta);
        case 1: return std::cos(p.theta);
        case 2: return -std::sin(p.theta);
        default: return -std::cos(p.theta);
    }
}

// t = 2(3/x)^4 - 1 of the auxiliary functions.
double fresnel_large_t(double x) {
    const double r = 3.0 / x;
    const double r2 = r * r;
    return r2 * r2 * 2.0 - 1.0;
}

double fresnel_small_t(double x) {
    const double y = x / 3.0;
    return (y * y) * (y * y) * 2.0 - 1.0;
}

}  // namespace

extern "C" ZOR_API double s20acc(double x) {
    if (std::isnan(x)) return x;  // the phase reduction converts to integers
    const double ax = std::fabs(x);
    if (ax <= 3.0) {
        if (ax < 3.49e-103) return 0.0;
        if (ax < 0.00044) return (x * x / zs::kSixOverPiHeld) * x;
        return ((x * x) * x) * zs::horner(zs::fresnel_s, fresnel_small_t(x));
    }
    if (ax >= 4294967290.0) return x > 0.0 ? 0.5 : -0.5;
    const FresnelPhase p = fresnel_phase(ax);
    const double c = phase_cos(p);
    const double t = fresnel_large_t(x);
    const double h = x > 0.0 ? 0.5 : -0.5;
    const double a = h - zs::horner(zs::fresnel_f, t) * c / x;
    if (ax > 50000.0) return a;
    return a - zs::horner(zs::fresnel_g, t) * phase_sin(p) / (x * x * x);
}

extern "C" ZOR_API double s20adc(double x) {
    if (std::isnan(x)) return x;  // the phase reduction converts to integers
    const double ax = std::fabs(x);
    if (ax <= 3.0) {
        if (ax < 0.00041) return x;
        return x * zs::horner(zs::fresnel_c, fresnel_small_t(x));
    }
    if (ax >= 4294967290.0) return x > 0.0 ? 0.5 : -0.5;
    const FresnelPhase p = fresnel_phase(ax);
    const double s = phase_sin(p);
    const double t = fresnel_large_t(x);
    const double h = x > 0.0 ? 0.5 : -0.5;
    const double a = h + zs::horner(zs::fresnel_f, t) * s / x;
    if (ax > 50000.0) return a;
    return a - zs::horner(zs::fresnel_g, t) * phase_cos(p) / (x * x * x);
}
