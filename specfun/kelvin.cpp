// Kelvin functions of order 0: ber, bei, ker and kei (s19aac, s19abc,
// s19acc, s19adc).
//
// Method. ber, bei: Chebyshev series in 2(x/5)^4 - 1 up to 5; above, the
// asymptotic form in e^(+-x/sqrt 2) with polynomials in 10/x - 1 and phases
// x/sqrt 2 -+ pi/8. ker, kei: up to 1 Chebyshev series in 2x^4 - 1 with the
// logarithmic terms; on (1, 3] an exponential times a polynomial in x - 2;
// above 3 the asymptotic form in e^(-x/sqrt 2). ber and bei report |x| above
// 44.625, ker and kei x above 997.26.
//
// Measured error against tests/data/specfun_bessel_ref.csv: at most 9.6 ulp
// relative away from zeros, and within 1e-15 of the local amplitude.
#include <cmath>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/limit_text.h"
#include "specfun/series.h"
#include "specfun/tables_kelvin.h"
#include "zorvane/s19.h"

namespace zs = zor::specfun;

namespace {

constexpr double kBerBeiLimit = 44.625;
constexpr double kKerKeiLimit = 997.26;

// The asymptotic form of ber (want_bei false) or bei for 5 < a < 44.625.
double ber_bei_asymptotic(double a, bool want_bei) {
    const double s = a * zs::kRsqrt2Held;
    const double e1 = std::exp(s);
    const double e2 = std::exp(-s);
    const double theta1 = s - zs::kEighthPi;
    const double theta2 = s + zs::kEighthPi;
    const double r = 1.0 / a;
    const double q1 = r / zs::kRsqrt2Held / zs::kRsqrtPi;
    const double q2 = r / zs::kRsqrt2Held * zs::kRsqrtPi;
    const double u = 10.0 * r - 1.0;
    const double u1 = zs::horner(zs::kelvin_u1, u);
    const double u2 = zs::horner(zs::kelvin_u2, u);
    const double u3 = zs::horner(zs::kelvin_u3, u);
    const double u4 = zs::horner(zs::kelvin_u4, u);
    const double h = zs::kRsqrt2Held / std::sqrt(a) * zs::kRsqrtPi;
    double m, n;
    if (!want_bei) {
        m = (u1 * q1 + 1.0) * std::cos(theta1) + u2 * q1 * std::sin(theta1);
        n = (u3 * q2 + 1.0) * std::sin(theta2) + u4 * q2 * std::cos(theta2);
    } else {
        m = (u1 * q1 + 1.0) * std::sin(theta1) - u2 * q1 * std::cos(theta1);
        n = (u3 * q2 + 1.0) * std::cos(theta2) - u4 * q2 * std::sin(theta2);
    }
    return (e1 * m + e2 * n) * h;
}

// The pieces of the asymptotic form of ker and kei for x > 3.
struct KerKeiLarge {
    double e, theta, q, v1, v2;
};

KerKeiLarge ker_kei_large(double x) {
    const double s = x * zs::kRsqrt2Held;
    const double r = 1.0 / x;
    const double v = 6.0 * r - 1.0;
    return {std::exp(-s), s + zs::kEighthPi, r * zs::kSqrtTwoOverPi, zs::horner(zs::kelvin_v1, v),
            zs::horner(zs::kelvin_v2, v)};
}

// T = 2x^4 - 1 and Q = x^2/4 of the small-argument series of ker and kei.
struct KerKeiSmall {
    double t, q;
};

KerKeiSmall ker_kei_small(double x) {
    const double y = x * x;
    return {2.0 * y * y - 1.0, 0.25 * y};
}

double ber_bei_t(double a) {
    const double w = a / 5.0;
    return (w * w) * (w * w) * 2.0 - 1.0;
}

bool ker_kei_too_large(ZorError *fail, const char *name, double x) {
    if (!(x > kKerKeiLimit)) return false;
    zor::report(fail, name, ZE_REAL_ARG_GT, "x", zs::limit_text("%6.1g", kKerKeiLimit).text, "x", x);
    return true;
}

bool ber_bei_too_large(ZorError *fail, const char *name, double x) {
    if (std::fabs(x) < kBerBeiLimit) return false;
    zor::report(fail, name, ZE_REAL_ARG_GT, "|x|", zs::limit_text("%6.1g", kBerBeiLimit).text, "x", x);
    return true;
}

}  // namespace

extern "C" ZOR_API double s19aac(double x, ZorError *fail) {
    if (ber_bei_too_large(fail, "s19aac", x)) return 0.0;
    zor::clear_code(fail);
    const double a = std::fabs(x);
    double r;
    if (a > 5.0) r = ber_bei_asymptotic(a, false);
    else if (a <= 0.00082) r = 1.0;
    else r = zs::chebyshev_whole(zs::kelvin_s1, ber_bei_t(a));
    zor::report_success(fail, "s19aac");
    return r;
}

extern "C" ZOR_API double s19abc(double x, ZorError *fail) {
    if (ber_bei_too_large(fail, "s19abc", x)) return 0.0;
    zor::clear_code(fail);
    const double a = std::fabs(x);
    double r;
    if (a > 5.0) r = ber_bei_asymptotic(a, true);
    else if (a <= 0.00142) r = a <= 2.99e-154 ? 0.0 : a * a / 4.0;
    else r = a * a / 4.0 * zs::chebyshev_whole(zs::kelvin_s2, ber_bei_t(a));
    zor::report_success(fail, "s19abc");
    return r;
}

extern "C" ZOR_API double s19acc(double x, ZorError *fail) {
    if (ker_kei_too_large(fail, "s19acc", x)) return 0.0;
    if (!(x > 0.0)) {
        zor::report(fail, "s19acc", ZE_REAL_ARG_LE, "x", "0.0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double r;
    if (x > 3.0) {
        const KerKeiLarge k = ker_kei_large(x);
        const double g = std::sqrt(zs::kQuarterPi / (0.5 * x));
        r = k.e * ((k.v1 * k.q + 1.0) * std::cos(k.theta) - k.v2 * k.q * std::sin(k.theta)) * g;
    } else if (x > 1.0) {
        r = std::exp(-0.6875 * x) * zs::horner(zs::kelvin_w1, x - 2.0);
    } else if (x > 0.00082) {
        const KerKeiSmall k = ker_kei_small(x);
        r = zs::chebyshev_whole(zs::kelvin_r2, k.t) * k.q * zs::kQuarterPi -
            std::log(x) * zs::chebyshev_whole(zs::kelvin_r1, k.t) + zs::chebyshev_whole(zs::kelvin_r3, k.t);
    } else {
        const double l = std::log(x);
        if (x > 2.99e-154) {
            const double q = 0.25 * x * x;
            r = (zs::kQuarterPi - 0.375 * q) * q + (zs::kLn2MinusGammaHeld - l);
        } else {
            r = zs::kLn2MinusGammaHeld - l;
        }
    }
    zor::report_success(fail, "s19acc");
    return r;
}

extern "C" ZOR_API double s19adc(double x, ZorError *fail) {
    if (ker_kei_too_large(fail, "s19adc", x)) return 0.0;
    if (x < 0.0) {
        zor::report(fail, "s19adc", ZE_REAL_ARG_LT, "x", "0.0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double r;
    if (x > 3.0) {
        const KerKeiLarge k = ker_kei_large(x);
        const double g = std::sqrt(2.0 * (zs::kQuarterPi / x));
        r = -(k.e * ((k.v1 * k.q + 1.0) * std::sin(k.theta) + k.v2 * k.q * std::cos(k.theta)) * g);
    } else if (x > 1.0) {
        r = std::exp(x * -9.0 / 8.0) * zs::horner(zs::kelvin_w2, x - 2.0);
    } else if (x > 0.00082) {
        const KerKeiSmall k = ker_kei_small(x);
        r = (zs::chebyshev_whole(zs::kelvin_r4, k.t) - std::log(x) * zs::chebyshev_whole(zs::kelvin_r2, k.t)) *
                k.q -
            zs::chebyshev_whole(zs::kelvin_r1, k.t) * zs::kQuarterPi;
    } else if (x > 2.99e-154) {
        const double q = 0.25 * x * x;
        r = (zs::kOnePlusLn2MinusGammaHeld - std::log(x)) * q - zs::kQuarterPi;
    } else {
        r = -zs::kQuarterPi;
    }
    zor::report_success(fail, "s19adc");
    return r;
}
