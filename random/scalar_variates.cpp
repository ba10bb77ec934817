// Scalar variates: uniform on an interval, exponential, normal, gamma with
// half-integral shape, and integers uniform on a range.
//
// The normal deviates use the comparison method of Forsythe and von Neumann
// on the half-normal split at the quantiles A[j] = Phi^-1(1 - 2^-j): the
// interval [A[k], A[k+1]) is chosen with probability 2^-k from the leading
// halvings of a stored uniform, a point w in it from one uniform, and a run
// of descending uniforms accepts it with probability exp(-t),
// t = (w/2 + A[k]) w; the excess of the deciding comparison is reused as the
// next uniform (after a rejection) or as the sign and the next stored uniform
// (after an acceptance). No logarithm, square root or trigonometric function
// is needed.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "random/generator.h"

using zor::random::next_uniform;

namespace {

// A[1..41] (A[0] unused): Phi^-1(1 - 2^-j), the values as stored, checked
// against an independent evaluation in tests/data/random_reference.py.
constexpr double kQuantile[42] = {
    0.0,
    0.0,               0.674489750196082, 1.150349380376008, 1.534120544352546,
    1.862731867421652, 2.153874694061456, 2.417559016236505, 2.66006746861746,
    2.885634912426757, 3.097269078198785, 3.297193345691964, 3.487104104114431,
    3.668329285121323, 3.841930685501911, 4.008772594168585, 4.169569323349106,
    4.324919040826046, 4.475328424654204, 4.621231001499247, 4.763001034267814,
    4.900964207963193, 5.035405969463927, 5.166578119728753, 5.294704084854598,
    5.419983174916868, 5.54259405780294,  5.662697617459439, 5.780439324478935,
    5.895951216739571, 6.009353565530745, 6.120756285971941, 6.230260137989044,
    6.33795775455379,  6.443934526538564, 6.548269367831731, 6.651035379893011,
    6.752300431407015, 6.852127665896068, 6.95057594791675,  7.047700256664409,
    7.14355203435219,
};

}  // namespace

extern "C" ZOR_API double g05dac(double a, double b) {
    const double u = next_uniform();
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    double v = (1.0 - u) * lo + hi * u;
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

extern "C" ZOR_API double g05dbc(double a) {
    const double u = next_uniform();
    return -(std::fabs(a) * std::log(u));
}

extern "C" ZOR_API double g05ddc(double a, double b) {
    double u = next_uniform();
    double v = bg05ca[0];
    int k = 1;
    while (k <= 39 && v <= 0.5) {
        v = 2.0 * v;
        ++k;
    }
    for (;;) {
        const double w = (kQuantile[k + 1] - kQuantile[k]) * u;
        double c = (w * 0.5 + kQuantile[k]) * w;
        for (;;) {
            const double u1 = next_uniform();
            if (u1 >= c) {
                const double r = (u1 - c) / (1.0 - c);
                if (r <= 0.5) {
                    bg05ca[0] = 2.0 * r;
                    return a + (w + kQuantile[k]) * b;
                }
                bg05ca[0] = 2.0 * r - 1.0;
                return a - (w + kQuantile[k]) * b;
            }
            const double u2 = next_uniform();
            if (u2 >= u1) {
                u = (u2 - u1) / (1.0 - u1);  // the excess, a fresh uniform
                break;
            }
            c = u2;
        }
    }
}

extern "C" ZOR_API double g05dgc(double g, double h, ZorError *fail) {
    zor::clear_code(fail);
    // 2g + 0.5 is converted only once it is known to fit an Integer; a NaN
    // or too large shape is refused as a negative one is.
    const double twice = 2.0 * g + 0.5;
    if (!(twice > -1.0) || !(twice < 2147483648.0)) {
        zor::report(fail, "g05dgc", ZE_REAL_ARG_LT, "g", "0.0", "g", g);
        return 0.0;
    }
    const Integer n = static_cast<Integer>(twice);  // truncation: 0 for twice in (-1, 0)
    if (std::fabs(2.0 * g - n) > 1.0e-6) {
        zor::report(fail, "g05dgc", ZE_REAL_ARG_NON_INTEGRAL, "2*g");
        return 0.0;
    }
    if (!(h >= 0.0 && h <= DBL_MAX)) {  // NaN and an infinite scale fail too
        zor::report(fail, "g05dgc", ZE_REAL_ARG_LT, "h", "0.0", "h", h);
        return 0.0;
    }
    double s = 0.0;
    Integer m = n / 2;
    if (n % 2 != 0) {
        // The spare is read before any draw: the first use starts the
        // generator first.
        zor::random::start_on_first_use();
        if (bg05ca[1] >= 0.0) {
            s = bg05ca[1];
            bg05ca[1] = zor::random::kNoGammaSpare;
        } else {
            double q1, q2, r;
            do {
                const double z1 = next_uniform();
                const double z2 = next_uniform();
                q1 = z1 * z1;
                q2 = z2 * z2;
                r = q1 + q2;
            } while (!(r < 1.0));
            const double f = -std::log(r) / r;
            bg05ca[1] = f * q2;
            s = q1 * f;
        }
    }
    while (m > 0) {
        const Integer j = m < 15 ? m : 15;
        double e = 1.0;
        for (Integer i = 0; i < j; ++i) e = next_uniform() * e;
        s = s - std::log(e);
        m -= j;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, "g05dgc");
    return h * s;
}

extern "C" ZOR_API Integer g05dyc(Integer a, Integer b) {
    const double da = a, db = b;
    const double range = std::fabs(db - da) + 1.0;
    const double lo = a < b ? da : db;
    const double hi = a < b ? db : da;
    const double y = next_uniform() * range + lo;
    // The floor of y, bounded to [lo, hi] before it is narrowed: y may round
    // up to hi + 1, which need not fit an Integer.
    double k = std::trunc(y);
    if (k > y) k -= 1.0;
    if (k < lo) k = lo;
    if (k > hi) k = hi;
    return static_cast<Integer>(k);
}
