// Vector variates: normal deviates by Box-Muller pairs, whose uniforms come
// from the generator's reader (which says when one opened a new block), and beta
// and gamma variates by rejection methods chosen by the shape parameters.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "random/generator.h"
#include "zorvane/x02.h"

using zor::random::kBlock;
using zor::random::kNoNormalSpare;
using zor::random::kTwoPi;
using zor::random::next_uniform;

namespace {

// Stored constants of the beta methods, kept as they are (not the nearest
// doubles to ln 4 and 1 + ln 5, 0x1.62e42fefa39efp+0 and
// 0x1.4e020fbf6c69ap+1): the acceptance tests, and so the stream, depend on
// them.
constexpr double kLn4 = 0x1.62e42ffffffffp+0;         // 1.386294364929199
constexpr double kOnePlusLn5 = 0x1.4e02100000000p+1;  // 2.609437942504883

// ln s2 - ln s1 of a Johnk trial whose powers both underflowed, with
// ln s_i = ln u_i / shape_i. When a quotient overflows, each is written as
// -exp(e_i), e_i = ln(-ln u_i) - ln shape_i (finite for every positive
// shape), and the difference exp(e1) - exp(e2) is formed from the larger
// exponent.
double johnk_log_ratio(double u1, double u2, double a, double b) noexcept {
    const double l1 = std::log(u1) / a;
    const double l2 = std::log(u2) / b;
    if (std::isfinite(l1) && std::isfinite(l2)) return l2 - l1;
    const double e1 = std::log(-std::log(u1)) - std::log(a);
    const double e2 = std::log(-std::log(u2)) - std::log(b);
    if (e1 >= e2) return std::exp(e1 + std::log1p(-std::exp(e2 - e1)));
    return -std::exp(e2 + std::log1p(-std::exp(e1 - e2)));
}

// A shape or scale the variates can be drawn for: positive and finite
// (false for NaN).
bool finite_positive(double v) noexcept { return v > 0.0 && v <= DBL_MAX; }

double beta_johnk(double a, double b) noexcept {
    for (;;) {
        const double u1 = next_uniform();
        const double u2 = next_uniform();
        const double s1 = std::pow(u1, 1.0 / a);
        const double s2 = std::pow(u2, 1.0 / b);
        const double s = s1 + s2;
        if (s > 0.0 && s <= 1.0) return s1 / s;
        // Both powers underflowed (tiny shapes): s <= 1 holds, so the trial
        // is accepted and decided from the logarithms, s1/s written as
        // 1/(1 + s2/s1). Without this the loop would never end.
        if (s == 0.0) return 1.0 / (1.0 + std::exp(johnk_log_ratio(u1, u2, a, b)));
    }
}

// Cheng's BB, for both shapes above 1.
double beta_bb(double lo, double hi, bool swapped) noexcept {
    const double alpha = lo + hi;
    if (std::isinf(alpha)) {
        // Shapes whose sum overflows: the spread of the variate about
        // lo/(lo + hi) is below 1e-150, far under the rounding, so the
        // variate is that quotient, formed from halves (exact), for the two
        // uniforms of one trial. (Shapes above 1e154 take the same value
        // from the trial below, whose beta is then 0.)
        next_uniform();
        next_uniform();
        const double l = 0.5 * lo;
        const double h = 0.5 * hi;
        return swapped ? h / (h + l) : l / (h + l);
    }
    const double beta = std::sqrt((alpha - 2.0) / (2.0 * lo * hi - alpha));
    const double gamma = lo + 1.0 / beta;
    for (;;) {
        const double u1 = next_uniform();
        const double u2 = next_uniform();
        const double v = beta * std::log(u1 / (1.0 - u1));
        const double w = lo * std::exp(v);
        const double z = u1 * u1 * u2;
        const double r = gamma * v - kLn4;
        const double s = lo + r - w;
        bool accept = s + kOnePlusLn5 >= 5.0 * z;
        if (!accept) {
            const double t = std::log(z);
            accept = s >= t || !(alpha * std::log(alpha / (hi + w)) + r < t);
        }
        if (accept) return swapped ? hi / (hi + w) : w / (hi + w);
    }
}

// The switching method, for lo < 1 < hi: a power envelope left of t and a
// power of the other side right of it.
double beta_switching(double lo, double hi, bool swapped) noexcept {
    const double t = (1.0 - lo) / (hi + 1.0 - lo);
    const double p = hi * t / (lo * std::pow(1.0 - t, hi) + hi * t);
    for (;;) {
        const double u1 = next_uniform();
        const double u2 = next_uniform();
        double y;
        bool accept;
        if (u1 <= p) {
            y = t * std::pow(u1 / p, 1.0 / lo);
            accept = std::log(u2) <= (hi - 1.0) * std::log(1.0 - y);
        } else {
            y = 1.0 - (1.0 - t) * std::pow((1.0 - u1) / (1.0 - p), 1.0 / hi);
            accept = std::log(u2) <= (lo - 1.0) * std::log(y / t);
        }
        if (accept) return swapped ? 1.0 - y : y;
    }
}

// Cheng's BC, for the remaining shapes (both at most 1, or lo exactly 1).
double beta_bc(double lo, double hi, bool swapped) noexcept {
    const double alpha = lo + hi;
    const double beta = 1.0 / lo;
    const double delta = 1.0 + hi - lo;
    const double k1 = delta * (0.0138889 + 0.0416667 * lo) / (hi * beta - 0.777778);
    const double k2 = 0.25 + (0.5 + 0.25 / delta) * lo;
    const double ustar = 1.0 / (1.0 + std::pow(hi / (x02alc() * lo), lo));
    const double limit = swapped ? 1.0 : 0.0;
    for (;;) {
        const double u1 = next_uniform();
        const double u2 = next_uniform();
        const double y = u1 * u2;
        const double z = u1 * y;
        bool final_test = true;
        if (u1 < 0.5) {
            if (0.25 * u2 + z - y >= k1) continue;
            if (u1 >= ustar) {
                if (4.0 * z <= std::pow(1.0 + lo / hi, alpha)) return limit;
                continue;
            }
        } else {
            if (z >= k2) continue;
            if (z <= 0.25) final_test = false;
        }
        const double v = beta * std::log(u1 / (1.0 - u1));
        const double w = hi * std::exp(v);
        if (final_test) {
            const double t = alpha * std::log(alpha / (lo + w)) + alpha * v - kLn4;
            if (!(z - 1.0 <= t)) {
                if (t * z < z - 1.0) continue;
                if (!(std::log(z) <= t)) continue;
            }
        }
        // w overflows only for u1 near 1 and a small lo; the variate is then
        // its limit, as the threshold gives it on the other side.
        if (std::isinf(w)) return limit;
        return swapped ? w / (lo + w) : lo / (lo + w);
    }
}

}  // namespace

extern "C" ZOR_API void g05fdc(double a, double b, Integer n, double x[]) {
    if (n <= 0) return;
    // The spare is read before any draw: the first use starts the
    // generator first.
    zor::random::start_on_first_use();
    if (cg05ca.index >= kBlock) g05cay(0);
    int64_t j = 0;  // 0-based position of the next deviate
    if (dg05ca != kNoNormalSpare) {
        x[0] = dg05ca * b + a;
        dg05ca = kNoNormalSpare;
        j = 1;
    }
    bool kept = false;
    while (j < n) {
        bool fresh;
        const double u1 = next_uniform<true>(&fresh);
        const double u2 = next_uniform<true>(&fresh);
        const double r = std::sqrt(std::log(u1) * -2.0);
        const double theta = u2 * kTwoPi;
        x[j] = (std::cos(theta) * b) * r + a;
        if (j + 1 < n) {
            if (!fresh) {
                x[j + 1] = (std::sin(theta) * b) * r + a;
            } else {
                // u2 opened a new block: the sine half goes through the
                // spare, rounded as a kept half is.
                dg05ca = std::sin(theta) * r;
                x[j + 1] = dg05ca * b + a;
                dg05ca = kNoNormalSpare;
            }
        } else {
            dg05ca = std::sin(theta) * r;
            kept = true;
        }
        j += 2;
    }
    if (!kept && cg05ca.index >= kBlock) g05cay(0);
}

extern "C" ZOR_API void g05fec(double a, double b, Integer n, double x[], ZorError *fail) {
    zor::clear_code(fail);
    // Written so that NaN, and an infinite shape (no distribution), fail.
    if (!finite_positive(a)) {
        zor::report(fail, "g05fec", ZE_REAL_ARG_LE, "a", "0.0", "a", a);
        return;
    }
    if (!finite_positive(b)) {
        zor::report(fail, "g05fec", ZE_REAL_ARG_LE, "b", "0.0", "b", b);
        return;
    }
    if (n <= 0) {
        zor::report(fail, "g05fec", ZE_INT_ARG_LE, "n", "0", "n", n);
        return;
    }
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    const bool swapped = b < a;
    if (a < 0.5 && b < 0.5) {
        for (Integer i = 0; i < n; ++i) x[i] = beta_johnk(a, b);
    } else if (lo > 1.0) {
        for (Integer i = 0; i < n; ++i) x[i] = beta_bb(lo, hi, swapped);
    } else if (lo < 1.0 && hi > 1.0) {
        for (Integer i = 0; i < n; ++i) x[i] = beta_switching(lo, hi, swapped);
    } else {
        for (Integer i = 0; i < n; ++i) x[i] = beta_bc(lo, hi, swapped);
    }
    zor::report_success(fail, "g05fec");
}

extern "C" ZOR_API void g05ffc(double a, double b, Integer n, double x[], ZorError *fail) {
    zor::clear_code(fail);
    // Written so that NaN, and an infinite shape or scale (no
    // distribution), fail.
    if (!finite_positive(a)) {
        zor::report(fail, "g05ffc", ZE_REAL_ARG_LE, "a", "0.0", "a", a);
        return;
    }
    if (!finite_positive(b)) {
        zor::report(fail, "g05ffc", ZE_REAL_ARG_LE, "b", "0.0", "b", b);
        return;
    }
    if (n <= 0) {
        zor::report(fail, "g05ffc", ZE_INT_ARG_LE, "n", "0", "n", n);
        return;
    }
    if (a < 1.0) {
        // Power envelope y^(a-1) on [0, c], exponential beyond; u* cuts off
        // the part of the power branch whose variate would underflow.
        const double c = 1.0 - a;
        const double p = c / (a * std::exp(-c) + c);
        const double ustar = p * std::pow(x02akc() / c, a);
        for (Integer i = 0; i < n; ++i) {
            double y;
            for (;;) {
                const double u = next_uniform();
                double e;
                if (u <= ustar) {
                    y = 0.0;
                    e = 0.0;
                } else if (u <= p) {
                    y = c * std::pow(u / p, 1.0 / a);
                    e = y;
                } else {
                    y = c + std::log((1.0 - p) / (1.0 - u));
                    e = c * std::log(y / c);
                }
                const double u2 = next_uniform();
                if (1.0 - u2 > e) break;
                if (1.0 / u2 - 1.0 <= e) continue;
                if (-std::log(u2) > e) break;
            }
            x[i] = y * b;
        }
    } else if (a == 1.0) {
        for (Integer i = 0; i < n; ++i) x[i] = -(std::log(next_uniform()) * b);
    } else {
        // Best's method.
        const double d = a - 1.0;
        const double e = 3.0 * a - 0.75;
        // For a above about 1.5e307, e/w overflows for every trial (w is at
        // most 1/4), and no trial would ever be accepted: there the square
        // root is taken of each factor apart (the 0.75 is far below the
        // rounding of 3a).
        const bool huge = !(e <= 0.25 * DBL_MAX);
        const double root_e = std::sqrt(3.0) * std::sqrt(a);
        for (Integer i = 0; i < n; ++i) {
            double s;
            for (;;) {
                const double u = next_uniform();
                const double w = u - u * u;
                const double y = huge ? root_e * ((u - 0.5) / std::sqrt(w)) : std::sqrt(e / w) * (u - 0.5);
                s = d + y;
                if (s <= 0.0) continue;
                const double v = next_uniform();
                const double z = 64.0 * w * w * w * v * v;
                if (1.0 - 2.0 * y * y / s > z) break;
                if (std::log(z) < 2.0 * (d * std::log(s / d) - y)) break;
            }
            x[i] = s * b;
        }
    }
    zor::report_success(fail, "g05ffc");
}
