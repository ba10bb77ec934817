// Elementary functions: ln(1 + x) (s01bac), tan (s07aac), the hyperbolic
// functions (s10aac, s10abc, s10acc) and their inverses (s11aac, s11abc,
// s11acc).
//
// Method. Near the origin each uses a fitted polynomial (Horner's rule in a
// shifted variable, tables in specfun/tables_elementary.h); elsewhere the
// standard logarithm, exponential and root. tan reduces by multiples of
// pi/2 with the held 2/pi; sinh and cosh clamp |x| at 708 and report.
//
// Measured error against tests/data/specfun_ref.csv: at most 2.2 ulp
// relative where the function is well conditioned (tan grows as 2/|sin 2x|
// near its poles, arccosh as 1/(x^2 - 1) just above 1).
#include <cmath>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/limit_text.h"
#include "specfun/series.h"
#include "specfun/tables_elementary.h"
#include "zorvane/s01.h"
#include "zorvane/s07.h"
#include "zorvane/s10.h"
#include "zorvane/s11.h"

namespace zor::specfun {
namespace {


// The argument of sinh and cosh after the overflow clamp at |x| = 708.
double clamp_hyperbolic(double x, const char *routine, ZorError *fail, bool &clamped) {
    clamped = false;
    if (std::fabs(x) <= 708.0) return x;
    report(fail, routine, ZE_REAL_ARG_GT, "|x|", specfun::limit_text("%4g", 708.0).text, "x", x);
    clamped = true;
    return x > 0.0 ? 708.0 : -708.0;
}

}  // namespace
}  // namespace zor::specfun

using namespace zor::specfun;

extern "C" ZOR_API double s01bac(double x, ZorError *fail) {
    zor::clear_code(fail);
    if (x <= -1.0) {
        zor::report(fail, "s01bac", ZE_REAL_ARG_LE, "x", "-1.0", "x", x);
        return 0.0;
    }
    // z is x/(2 + x) scaled so that |z| = 1 where the polynomial's range ends.
    constexpr double c = 0.0864272337258898;
    constexpr double a = c * c + 1;
    constexpr double b = c * 2;
    const double z = (a * x) / ((2 + x) * b);
    const double z2 = z * z;
    double result;
    if (z2 > 1.0) {
        result = std::log(1.0 + x);
    } else {
        result = 4 * z * horner(kLog1pQ, z2);
    }
    zor::report_success(fail, "s01bac");
    return result;
}

extern "C" ZOR_API double s07aac(double x, ZorError *fail) {
    zor::clear_code(fail);
    if (std::fabs(x) > 1.0e10) {
        zor::report(fail, "s07aac", ZE_REAL_ARG_GT, "x", "fl1", "x", x);
        return 0.0;
    }
    // The quadrant count reaches 6.4e9: held as an exact whole double.
    const double s = x >= 0.0 ? 1.0 : -1.0;
    const double n = std::trunc(x * kTwoOverPiHeld + 0.5 * s);
    double r = x - n / kTwoOverPiHeld;
    // n is whole with |n| < 2^33, or NaN (which must not reach the conversion).
    const bool odd = !std::isnan(n) && (static_cast<long long>(n) & 1) != 0;
    if (odd && std::fabs(r) < std::fabs(x) * 1e-14) {
        if (r == 0.0) r = -1.0;
        zor::report(fail, "s07aac", ZE_FUN_INF);
        const double big = 1.0 / (std::fabs(x) * 1e-14);
        return r > 0.0 ? -big : big;
    }
    const double u = r * kTwoOverPiHeld;
    const double t = (u * u) * 8.0 - 1.0;
    const double y = horner(kTanP, t);
    const double result = odd ? -1.0 / (y * r) : y * r;
    zor::report_success(fail, "s07aac");
    return result;
}

extern "C" ZOR_API double s10aac(double x) {
    const double ax = std::fabs(x);
    if (ax >= 18.5) return x > 0.0 ? 1.0 : -1.0;
    if (ax > 1.0) {
        const double e = std::exp(2 * x);
        return (e - 1) / (e + 1);
    }
    return x * horner(kTanhP, 2 * x * x - 1);
}

extern "C" ZOR_API double s10abc(double x, ZorError *fail) {
    zor::clear_code(fail);
    if (std::fabs(x) <= 1.0) {
        zor::report_success(fail, "s10abc");
        return x * horner(kSinhP, 2 * x * x - 1);
    }
    bool clamped;
    const double y = clamp_hyperbolic(x, "s10abc", fail, clamped);
    const double e = std::exp(y);
    if (!clamped) zor::report_success(fail, "s10abc");
    return (e - 1.0 / e) * 0.5;
}

extern "C" ZOR_API double s10acc(double x, ZorError *fail) {
    zor::clear_code(fail);
    bool clamped;
    const double y = clamp_hyperbolic(x, "s10acc", fail, clamped);
    const double e = std::exp(y);
    if (!clamped) zor::report_success(fail, "s10acc");
    return (1.0 / e + e) * 0.5;
}

extern "C" ZOR_API double s11aac(double x, ZorError *fail) {
    zor::clear_code(fail);
    const double ax = std::fabs(x);
    if (ax >= 1.0) {
        zor::report(fail, "s11aac", ZE_REAL_ARG_GE, "|x|", "1.0", "x", x);
        return 0.0;
    }
    zor::report_success(fail, "s11aac");
    if (x * x <= 0.5) return x * horner(kAtanhP, 4 * x * x - 1);
    const double l = std::fabs(0.5 * std::log((1 + ax) / ((0.5 - ax) + 0.5)));
    return x > 0.0 ? l : -l;
}

extern "C" ZOR_API double s11abc(double x) {
    const double x2 = x * x;
    if (x2 <= 1.0) return x * horner(kAsinhP, 2 * x2 - 1);
    const double ax = std::fabs(x);
    double l;
    if (ax <= 1.0e9) {
        l = std::log(std::sqrt(x2 + 1) + ax);
    } else {
        l = std::log(ax) + kLn2;
    }
    l = std::fabs(l);
    return x > 0.0 ? l : -l;
}

extern "C" ZOR_API double s11acc(double x, ZorError *fail) {
    zor::clear_code(fail);
    if (x < 1.0) {
        zor::report(fail, "s11acc", ZE_REAL_ARG_LT, "x", "1.0", "x", x);
        return 0.0;
    }
    zor::report_success(fail, "s11acc");
    if (x == 1.0) return 0.0;
    if (x <= 1.0e9) return std::log(std::sqrt(x * x - 1.0) + x);
    return std::log(x) + kLn2;
}
