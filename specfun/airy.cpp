// Airy functions Ai, Bi and their derivatives (s17agc, s17ahc, s17ajc,
// s17akc).
//
// Method. x > 0: below 4.5 and on [4.5, 9) an exponential factor e^(alpha x)
// times a polynomial in t (Horner's rule, tables ai_1 .. bip_2); from 9 the
// leading exponential asymptotic form e^(-+zeta) x^(-+1/4) times a
// polynomial in u. x < 0: the Maclaurin components f, g (and f', g') as
// Chebyshev series in T = -2(x/5)^3 - 1 down to -5; beyond, the
// oscillatory asymptotic form with phase zeta + pi/4.
//
// Measured error against tests/data/specfun_bessel_ref.csv: at most 16 ulp
// relative away from zeros (54 ulp for Bi at -1.27, near its first zero), and
// within 1.8e-15 of the local amplitude everywhere.
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/limit_text.h"
#include "specfun/series.h"
#include "specfun/tables_airy.h"
#include "zorvane/s17.h"

namespace zs = zor::specfun;

namespace {


// What a routine does with its argument once the checks have passed.
enum class Airy { Ai, Bi, AiPrime, BiPrime };

struct AiryConstants {
    const char *name;
    double at_zero, tiny, upper, lower, alpha, beta;
};

constexpr AiryConstants constants[4] = {
    {"s17agc", 0.3550280538878172, 7.1e-15, 103.8, -5.6e10, -1.5, -2.5},
    {"s17ahc", 0.6149266274460006, 7.1e-15, 104.1, -5.6e10, 1.375, 2.5},
    {"s17ajc", -0.2588194037928067, 7.1e-15, 104.1, -1.8e9, -1.375, -2.5},
    {"s17akc", 0.4482883573538261, 1e-16, 104.1, -1.8e9, 1.5, 2.625},
};

// x > 0, past the checks.
template <Airy F>
double airy_positive(double x, double alpha, double beta) {
    const auto n = static_cast<std::int32_t>(x / 4.5);
    if (n == 0) {
        const double t = x * 4.0 / 9.0 - 1.0;
        double p;
        if constexpr (F == Airy::Ai) p = zs::horner(zs::ai_1, t);
        else if constexpr (F == Airy::Bi) p = zs::horner(zs::bi_1, t);
        else if constexpr (F == Airy::AiPrime) p = zs::horner(zs::aip_1, t);
        else p = zs::horner(zs::bip_1, t);
        return std::exp(x * alpha) * p;
    }
    if (n == 1) {
        const double t = x * 4.0 / 9.0 - 3.0;
        double p;
        if constexpr (F == Airy::Ai) p = zs::horner(zs::ai_2, t);
        else if constexpr (F == Airy::Bi) p = zs::horner(zs::bi_2, t);
        else if constexpr (F == Airy::AiPrime) p = zs::horner(zs::aip_2, t);
        else p = zs::horner(zs::bip_2, t);
        return std::exp(x * beta) * p;
    }
    const double s = std::sqrt(x);
    const double zeta = s * x * 2.0 / 3.0;
    const double q = std::sqrt(s);
    const double u = 36.0 / zeta - 1.0;
    if constexpr (F == Airy::Ai) return std::exp(-zeta) * zs::horner(zs::ai_3, u) / q;
    else if constexpr (F == Airy::Bi) return std::exp(zeta) * zs::horner(zs::bi_3, u) / q;
    else if constexpr (F == Airy::AiPrime) return -(std::exp(-zeta) * q * zs::horner(zs::aip_3, u));
    else return std::exp(zeta) * q * zs::horner(zs::bip_3, u);
}

// x < 0, past the checks.
template <Airy F>
double airy_negative(double x) {
    constexpr bool derivative = F == Airy::AiPrime || F == Airy::BiPrime;
    if (!(x < -5.0)) {
        const double v = x / 5.0;
        const double t = -(v * v * v) * 2.0 - 1.0;
        if constexpr (!derivative) {
            const double f = zs::chebyshev_whole(zs::airy_f, t);
            const double g = zs::chebyshev_whole(zs::airy_g, t);
            if constexpr (F == Airy::Ai) return f - g * x;
            else return (g * x + f) * zs::kSqrt3Held;
        } else {
            const double f = zs::chebyshev_whole(zs::airy_fd, t);
            const double g = zs::chebyshev_whole(zs::airy_gd, t);
            if constexpr (F == Airy::AiPrime) return f * x * x - g;
            else return (f * x * x + g) * zs::kSqrt3Held;
        }
    }
    const double s = std::sqrt(-x);
    const double zeta = s * x * (-2.0) / 3.0;
    const double theta = zeta + zs::kQuarterPi;
    const double q = std::sqrt(s);
    const double u = -250.0 / (x * x * x) - 1.0;
    const double sn = std::sin(theta), cs = std::cos(theta);
    if constexpr (!derivative) {
        const double p = zs::horner(zs::airy_p, u);
        const double qq = zs::horner(zs::airy_q, u);
        if constexpr (F == Airy::Ai) return (sn * p - cs * qq / zeta) / q;
        else return (cs * p + sn * qq / zeta) / q;
    } else {
        const double p = zs::horner(zs::airy_pd, u);
        const double qq = zs::horner(zs::airy_qd, u);
        if constexpr (F == Airy::AiPrime) return -((cs * p + sn * qq / zeta) * q);
        else return (sn * p - cs * qq / zeta) * q;
    }
}

template <Airy F>
double airy(double x, ZorError *fail) {
    const AiryConstants &c = constants[static_cast<int>(F)];
    double r;
    if (std::fabs(x) <= c.tiny) {
        zor::clear_code(fail);
        r = c.at_zero;
    } else if (x > 0.0) {
        if (x > c.upper) {
            zor::report(fail, c.name, ZE_REAL_ARG_GT, "x", zs::limit_text("%7.1g", c.upper).text, "x", x);
            return 0.0;
        }
        zor::clear_code(fail);
        r = airy_positive<F>(x, c.alpha, c.beta);
    } else {
        if (x < c.lower) {
            zor::report(fail, c.name, ZE_REAL_ARG_LT, "x", zs::limit_text("%7.1g", c.lower).text, "x", x);
            return 0.0;
        }
        zor::clear_code(fail);
        r = airy_negative<F>(x);
    }
    zor::report_success(fail, c.name);
    return r;
}

}  // namespace

extern "C" ZOR_API double s17agc(double x, ZorError *fail) { return airy<Airy::Ai>(x, fail); }
extern "C" ZOR_API double s17ahc(double x, ZorError *fail) { return airy<Airy::Bi>(x, fail); }
extern "C" ZOR_API double s17ajc(double x, ZorError *fail) { return airy<Airy::AiPrime>(x, fail); }
extern "C" ZOR_API double s17akc(double x, ZorError *fail) { return airy<Airy::BiPrime>(x, fail); }
