// Bessel functions of the first and second kind of orders 0 and 1 (s17aec,
// s17afc, s17acc, s17adc).
//
// Method. Up to 8: Chebyshev series in t = x^2/32 - 1 (Y adds the
// logarithmic term (2/pi) ln(x) J(x)). Above 8: the Hankel amplitude-phase
// form sqrt(2/(pi x)) (P cos(chi) - Q sin(chi)), P and Q polynomials in
// u = 128/x^2 - 1 and chi = x - pi/4 or x - 3 pi/4 formed in double with the
// held constants of specfun/constants.h. Arguments above 1e16 are reported.
//
// Measured error against tests/data/specfun_bessel_ref.csv: at most 14.4 ulp
// relative away from zeros, and within 1.1e-15 of the local amplitude; the
// references put in the rounding of chi that the form makes by design.
#include <cmath>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/limit_text.h"
#include "specfun/series.h"
#include "specfun/tables_bessel.h"
#include "zorvane/s17.h"

namespace zs = zor::specfun;

namespace {

constexpr double kUpperLimit = 1e16;

double small_t(double x) { return x * x * 0.03125 - 1.0; }

// The large-argument forms: A cos(chi) P(u) - A sin(chi) (8/x) Q(u) for J,
// A sin(chi) P(u) + A cos(chi) (8/x) Q(u) for Y.
template <std::size_t NP, std::size_t NQ>
double hankel_j(const double (&p)[NP], const double (&q)[NQ], double a, double amp, double chi) {
    const double u = 128.0 / (a * a) - 1.0;
    return amp * std::cos(chi) * zs::horner(p, u) - amp * std::sin(chi) * (8.0 / a) * zs::horner(q, u);
}

template <std::size_t NP, std::size_t NQ>
double hankel_y(const double (&p)[NP], const double (&q)[NQ], double x, double amp, double chi) {
    const double u = 128.0 / (x * x) - 1.0;
    return amp * std::sin(chi) * zs::horner(p, u) + amp * std::cos(chi) * (8.0 / x) * zs::horner(q, u);
}

void report_too_large(ZorError *fail, const char *name, double x) {
    zor::report(fail, name, ZE_REAL_ARG_GT, "x", zs::limit_text("%7.1g", kUpperLimit).text, "x", x);
}

}  // namespace

extern "C" ZOR_API double s17aec(double x, ZorError *fail) {
    const double a = std::fabs(x);
    if (a > kUpperLimit) {
        report_too_large(fail, "s17aec", x);
        return std::sqrt(zs::kTwoOverPiHeld / a);
    }
    zor::clear_code(fail);
    double r;
    if (a <= 8.0) {
        r = a <= 3.2e-08 ? 1.0 : zs::chebyshev_whole(zs::bessel_j0, small_t(a));
    } else {
        r = hankel_j(zs::hankel_p0, zs::hankel_q0, a, std::sqrt(zs::kTwoOverPiHeld / a), a - zs::kQuarterPiHeld);
    }
    zor::report_success(fail, "s17aec");
    return r;
}

extern "C" ZOR_API double s17afc(double x, ZorError *fail) {
    const double a = std::fabs(x);
    if (a > kUpperLimit) {
        report_too_large(fail, "s17afc", x);
        return std::sqrt(zs::kTwoOverPiHeld / a);
    }
    zor::clear_code(fail);
    double r;
    if (a <= 8.0) {
        const double s = a <= 3.2e-08 ? 4.0 : zs::chebyshev_whole(zs::bessel_j1, small_t(a));
        r = x * s * 0.125;
    } else {
        double amp = std::sqrt(zs::kTwoOverPiHeld / a);
        if (!(x > 0.0)) amp = -amp;
        r = hankel_j(zs::hankel_p1, zs::hankel_q1, a, amp, a - zs::kThreeQuarterPiHeld);
    }
    zor::report_success(fail, "s17afc");
    return r;
}

extern "C" ZOR_API double s17acc(double x, ZorError *fail) {
    if (x > kUpperLimit) {
        report_too_large(fail, "s17acc", x);
        return std::sqrt(zs::kTwoOverPiHeld / x);
    }
    if (!(x > 0.0)) {
        zor::report(fail, "s17acc", ZE_REAL_ARG_LE, "x", "0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double r;
    if (x <= 8.0) {
        if (x <= 3.2e-08) {
            r = (std::log(0.5 * x) + zs::kEulerGamma) * zs::kTwoOverPiHeld;
        } else {
            const double t = small_t(x);
            r = std::log(x) * zs::chebyshev_whole(zs::bessel_j0, t) * zs::kTwoOverPiHeld +
                zs::chebyshev_whole(zs::bessel_y0r, t);
        }
    } else {
        r = hankel_y(zs::hankel_p0, zs::hankel_q0, x, std::sqrt(zs::kTwoOverPiHeld / x), x - zs::kQuarterPiHeld);
    }
    zor::report_success(fail, "s17acc");
    return r;
}

extern "C" ZOR_API double s17adc(double x, ZorError *fail) {
    double r;
    if (x > 8.0) {
        if (x > kUpperLimit) {
            report_too_large(fail, "s17adc", x);
            return std::sqrt(zs::kTwoOverPiHeld / x);
        }
        zor::clear_code(fail);
        r = hankel_y(zs::hankel_p1, zs::hankel_q1, x, std::sqrt(zs::kTwoOverPiHeld / x), x - zs::kThreeQuarterPiHeld);
    } else if (x > 1.3e-08) {
        zor::clear_code(fail);
        const double t = small_t(x);
        r = (std::log(x) * zs::chebyshev_whole(zs::bessel_j1, t) * zs::kTwoOverPiHeld +
             zs::chebyshev_whole(zs::bessel_y1r, t)) *
                x * 0.125 -
            zs::kTwoOverPiHeld / x;
    } else if (x > 2.23e-308) {
        zor::clear_code(fail);
        r = -zs::kTwoOverPiHeld / x;
    } else if (x > 0.0) {
        zor::report(fail, "s17adc", ZE_REAL_ARG_TOO_SMALL, "x", zs::limit_text("%9.1g", 2.23e-308).text, "x", x);
        return -2.854797185504849e+307;
    } else {
        zor::report(fail, "s17adc", ZE_REAL_ARG_LE, "x", "0", "x", x);
        return 0.0;
    }
    zor::report_success(fail, "s17adc");
    return r;
}
