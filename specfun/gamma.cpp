// The gamma function (s14aac), its logarithm (s14abc) and the error-function
// family (s15abc, s15acc, s15adc, s15aec).
//
// Method. Gamma: reduced to Gamma(1 + g), 0 <= g < 1, a polynomial in
// 2g - 1, carried to x by the product or quotient of the steps; tiny
// arguments give 1/x. log Gamma: -ln x near 0, ln of the reduced gamma up to
// 15, Stirling's series (with a 1/x correction up to 6.8e6) beyond. erfc:
// e^(-x^2) times a polynomial in t = 1 - 7.5/(|x| + 3.75), 0 or 2 beyond 26.6
// and -6.25. erf: x times a Chebyshev series in x^2 - 2 up to |x| = 2, then
// 1 - e^(-x^2) S/(|x| sqrt pi) with a Chebyshev series S in 2 - 20/(|x| + 3),
// +-1 from 6.25. The normal tails are erfc(-+x/sqrt 2)/2.
//
// Measured error against tests/data/specfun_ref.csv: at most 8.4 ulp
// relative for gamma (at its 1/x cut-off) and 2 ulp for log gamma; erf and
// erfc within 6 ulp where well conditioned (e^(-x^2) magnifies the rounding
// of x^2 in the tails).
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/limit_text.h"
#include "specfun/gamma_internal.h"
#include "specfun/series.h"
#include "specfun/tables_gamma.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"

namespace zor::specfun {
namespace {

// Gamma(x) = G f with G = Gamma(1 + g) from the polynomial and f the factor
// that carries it to x. Returns false when x is a negative integer.
bool gamma_reduce(double x, double &g_poly, double &factor) {
    const auto n = static_cast<std::int32_t>(x);  // |x| <= 170 here
    double g, f;
    if (x >= 0.0) {
        g = x - n;
        if (n == 0) {
            f = 1 / x;
        } else {
            f = 1.0;
            for (std::int32_t i = 1; i <= n - 1; ++i) f = f * (x - i);
        }
    } else {
        g = x - (n - 1);
        if (g == 1.0) return false;
        double d = x;
        for (std::int32_t i = 1; i <= 1 - n; ++i) d = d * (x + i);
        f = 1 / d;
    }
    g_poly = horner(kGammaP, 2 * g - 1);
    factor = f;
    return true;
}

}  // namespace

double erfc_value(double x) {
    if (x >= 26.6) return 0.0;
    if (x <= -6.25) return 2.0;
    const double t = 1 - 7.5 / (std::fabs(x) + 3.75);
    const double y = horner(kErfcR, t);
    const double e = std::exp(-(x * x)) * y;
    return x >= 0.0 ? e : 2 - e;
}

}  // namespace zor::specfun

using namespace zor::specfun;

namespace zor::specfun {

double gamma_value(double x, Integer &code) {
    code = ZE_NOERROR;
    const double ax = std::fabs(x);
    if (ax > 170.0) {
        if (x < 0.0) {
            code = ZE_REAL_ARG_LT;
            return 0.0;
        }
        code = ZE_REAL_ARG_GT;
        return 4.3e304;
    }
    if (ax <= 3e-15) {
        if (ax < 2.23e-308) {
            code = ZE_REAL_ARG_TOO_SMALL;
            return x < 0.0 ? -kOverSmallestHeld : kOverSmallestHeld;
        }
        return 1 / x;
    }
    if (std::isnan(x)) return x;  // fails every range test above; no reduction for it
    double g, f;
    if (!gamma_reduce(x, g, f)) {
        code = ZE_REAL_ARG_NEG_INT;
        return 4.3e304;
    }
    return g * f;
}

double log_gamma_value(double x, Integer &code) {
    code = ZE_NOERROR;
    if (x <= 1e-15) {
        if (x <= 0.0) {
            code = ZE_REAL_ARG_LE;
            return 0.0;
        }
        return -std::log(x);
    }
    if (x <= 15.0) {
        double g, f;
        gamma_reduce(x, g, f);
        return std::log(g * f);
    }
    if (x <= 6800000.0) {
        const double t = 450 / (x * x) - 1;
        const double c =
            (((2.002019273379824e-14 * t - 6.451144077929628e-12) * t + 3.899788998764847e-09) * t -
             6.16502049450609e-06) * t + 0.08332716440657865;
        return ((x - 0.5) * std::log(x) - x) + c / x + kLnSqrtTwoPiHeld;
    }
    if (x <= 2.55e305) return ((x - 0.5) * std::log(x) - x) + kLnSqrtTwoPiHeld;
    if (x > 2.55e305) {
        code = ZE_REAL_ARG_GT;
        return 1.79e308;
    }
    return x;  // NaN fails every range test
}

}  // namespace zor::specfun

extern "C" ZOR_API double s14aac(double x, ZorError *fail) {
    zor::clear_code(fail);
    Integer code;
    const double v = gamma_value(x, code);
    switch (code) {
        case ZE_NOERROR:
            zor::report_success(fail, "s14aac");
            break;
        case ZE_REAL_ARG_LT:
            zor::report(fail, "s14aac", code, "x", zor::specfun::limit_text("%7.1g", -170.0).text, "x", x);
            break;
        case ZE_REAL_ARG_GT:
            zor::report(fail, "s14aac", code, "x", zor::specfun::limit_text("%6.1g", 170.0).text, "x", x);
            break;
        case ZE_REAL_ARG_TOO_SMALL:
            zor::report(fail, "s14aac", code, "x", zor::specfun::limit_text("%9.1g", 2.23e-308).text, "x", x);
            break;
        default:  // ZE_REAL_ARG_NEG_INT
            zor::report(fail, "s14aac", code, "x", "x", x);
            break;
    }
    return v;
}

extern "C" ZOR_API double s14abc(double x, ZorError *fail) {
    zor::clear_code(fail);
    Integer code;
    const double v = log_gamma_value(x, code);
    if (code == ZE_REAL_ARG_LE) {
        zor::report(fail, "s14abc", code, "x", "0", "x", x);
    } else if (code == ZE_REAL_ARG_GT) {
        zor::report(fail, "s14abc", code, "x", zor::specfun::limit_text("%9.2g", 2.55e305).text, "x", x);
    } else {
        zor::report_success(fail, "s14abc");
    }
    return v;
}

extern "C" ZOR_API double s15adc(double x) { return erfc_value(x); }

extern "C" ZOR_API double s15abc(double x) { return 0.5 * erfc_value(-(x * kRsqrt2Held)); }

extern "C" ZOR_API double s15acc(double x) { return 0.5 * erfc_value(x * kRsqrt2Held); }

extern "C" ZOR_API double s15aec(double x) {
    const double ax = std::fabs(x);
    if (ax >= 6.25) return x > 0.0 ? 1.0 : -1.0;
    // The series take t = u/2 and sum with 2t, which is u again exactly.
    if (ax > 2.0) {
        const double u = 2 - 20 / (ax + 3);
        const double s = chebyshev_halved(kErfLarge, u * 0.5);
        const double sign = x > 0.0 ? 1.0 : -1.0;
        return sign * (1 - std::exp(-(x * x)) * s / (ax * kSqrtPi));
    }
    const double u = x * x - 2;
    return x * chebyshev_halved(kErfSmall, u * 0.5);
}
