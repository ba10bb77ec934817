// Modified Bessel functions of the second kind K0, K1 (s18acc, s18adc) and
// the same scaled by e^x (s18ccc, s18cdc).
//
// Method. Each order has one set of five polynomials (Horner's rule) shared
// by its two routines: on (0, 1] two polynomials with the logarithmic term
// in t = 2x^2 - 1 (K0 = B0(t) - ln(x) A0(t), K1 = x (ln(x) A1(t) - B1(t)) +
// 1/x); on (1, 2], (2, 4] and above 4 a polynomial in 2x - 3, x - 3 and
// 10/(x + 1) - 1, times e^-x (unscaled) and over sqrt(x) above 4. Tiny and
// huge arguments return the leading terms; K1 below the smallest normal
// reports.
//
// Measured error against tests/data/specfun_bessel_ref.csv: at most 1.9 ulp
// relative.
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/limit_text.h"
#include "specfun/series.h"
#include "specfun/tables_bessel.h"
#include "zorvane/s18.h"

namespace zs = zor::specfun;

namespace {


// K0(x) + ln(x) I0(x) - ln(x) I0(x) on 0 < x <= 1.
double k0_small(double x) {
    const double t = 2.0 * x * x - 1.0;
    return zs::horner(zs::k_b0, t) - std::log(x) * zs::horner(zs::k_a0, t);
}

// x (ln(x) I1(x)/x - B1) + 1/x on 0 < x <= 1.
double k1_small(double x) {
    const double t = 2.0 * x * x - 1.0;
    return x * (std::log(x) * zs::horner(zs::k_a1, t) - zs::horner(zs::k_b1, t)) + 1.0 / x;
}

// x > 1: factor times the polynomial of the range (factor e^-x for the
// unscaled functions, 1 for the scaled ones), over sqrt(x) above 4.
template <std::size_t NC, std::size_t ND, std::size_t NE>
double k_above_one(double x, double factor, const double (&c)[NC], const double (&d)[ND], const double (&e)[NE]) {
    if (x > 4.0) return factor * zs::horner(e, 10.0 / (x + 1.0) - 1.0) / std::sqrt(x);
    if (x > 2.0) return factor * zs::horner(d, x - 3.0);
    return factor * zs::horner(c, 2.0 * x - 3.0);
}

}  // namespace

extern "C" ZOR_API double s18acc(double x, ZorError *fail) {
    if (!(x > 0.0)) {
        zor::report(fail, "s18acc", ZE_REAL_ARG_LE, "x", "0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double r;
    if (x >= 705.1) r = 0.0;
    else if (x > 1.0) r = k_above_one(x, std::exp(-x), zs::k_c0, zs::k_d0, zs::k_e0);
    else if (x > 3.2e-8) r = k0_small(x);
    else r = -(std::log(0.5 * x) + zs::kEulerGamma);
    zor::report_success(fail, "s18acc");
    return r;
}

extern "C" ZOR_API double s18ccc(double x, ZorError *fail) {
    if (!(x > 0.0)) {
        zor::report(fail, "s18ccc", ZE_REAL_ARG_LE, "x", "0.0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double r;
    if (x >= 1e17) r = 1.0 / (std::sqrt(x) * zs::kSqrtTwoOverPi);
    else if (x > 1.0) r = k_above_one(x, 1.0, zs::k_c0, zs::k_d0, zs::k_e0);
    else if (x > 1e-16) r = std::exp(x) * k0_small(x);
    else r = -(std::log(0.5 * x) + zs::kEulerGamma);
    zor::report_success(fail, "s18ccc");
    return r;
}

extern "C" ZOR_API double s18adc(double x, ZorError *fail) {
    if (!(x > 0.0)) {
        zor::report(fail, "s18adc", ZE_REAL_ARG_LE, "x", "0", "x", x);
        return 0.0;
    }
    if (x <= 2.23e-308) {
        zor::report(fail, "s18adc", ZE_REAL_ARG_TOO_SMALL, "x", zs::limit_text("%7.1g", 2.23e-308).text, "x",
                    x);
        return zs::kOverSmallestHeld;
    }
    zor::clear_code(fail);
    double r;
    if (x >= 705.1) r = 0.0;
    else if (x > 1.0) r = k_above_one(x, std::exp(-x), zs::k_c1, zs::k_d1, zs::k_e1);
    else if (x > 1.3e-8) r = k1_small(x);
    else r = 1.0 / x;
    zor::report_success(fail, "s18adc");
    return r;
}

extern "C" ZOR_API double s18cdc(double x, ZorError *fail) {
    if (!(x > 0.0)) {
        zor::report(fail, "s18cdc", ZE_REAL_ARG_LE, "x", "0.0", "x", x);
        return 0.0;
    }
    if (x <= 2.23e-308) {
        zor::report(fail, "s18cdc", ZE_REAL_ARG_TOO_SMALL, "x", zs::limit_text("%12.3g", 2.23e-308).text, "x",
                    x);
        return zs::kOverSmallestHeld;
    }
    zor::clear_code(fail);
    double r;
    if (x >= 1e17) r = 1.0 / (std::sqrt(x) * zs::kSqrtTwoOverPi);
    else if (x > 1.0) r = k_above_one(x, 1.0, zs::k_c1, zs::k_d1, zs::k_e1);
    else if (x > 1.3e-8) r = std::exp(x) * k1_small(x);
    else r = 1.0 / x;
    zor::report_success(fail, "s18cdc");
    return r;
}
