// The incomplete gamma ratios P(a, x) and Q(a, x) = 1 - P(a, x) (s14bac).
//
// Method. Four methods by the position of (a, x): a uniform asymptotic
// expansion about erfc for large a with x near a, the power series for P, a
// continued fraction for Q, and two series for Q at small x. Each computes
// one ratio directly and the other as its complement; tol sets where the
// series and the fraction stop.
//
// Measured error against tests/data/specfun_ref.csv: within the tests'
// allowance everywhere; the largest relative errors come where the ratio is
// formed from a large exponent (347 ulp for P at a = 1e4, x = 6900, where
// the exponent is -616) or as a small complement (3.7e4 ulp for Q), whose
// absolute error then becomes a relative one. For a >= 10 the exponent of
// the series and the fraction is formed without the cancellation of its
// terms where that would cost more than the stated figure.
#include <cmath>
#include <limits>

#include "frame/report.h"
#include "specfun/constants.h"
#include "specfun/edge_arguments.h"
#include "specfun/gamma_internal.h"
#include "specfun/series.h"
#include "specfun/tables_incgamma.h"
#include "zorvane/s14.h"
#include "zorvane/x02.h"

namespace zor::specfun {

// ln(1 + u) - u for u > -1, to 2.5 units of 2^-52 of its own size (2.06
// measured at 120,000 random u in (-1, 1000)). From -2/3 to 2 the two
// terms cancel, and ln(1 + u)'s own rounding would cost up to 4.3 units of
// the difference; there t = u/(2 + u) gives ln(1 + u) = 2 atanh t, so
// ln(1 + u) - u = 2 (t^3/3 + t^5/5 + ...) - t u, whose terms do not.
double log1p_minus(double u) {
    if (u < -2.0 / 3.0 || u > 2.0) return std::log1p(u) - u;  // |t| > 1/2: no real cancellation
    const double t = u / (2.0 + u), t2 = t * t;
    double power = t * t2, sum = 0.0;
    for (int k = 3;; k += 2) {
        const double term = power / k;
        sum = sum + term;
        if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
        power = power * t2;
    }
    return 2.0 * sum - t * u;
}

namespace {

constexpr int kMaxPasses = 600;

// The exponent a ln x - x - ln Gamma(a + 1) of the series and the fraction,
// for a >= 10. Formed from its terms, each near a ln a, it carries their
// rounding (a ln x is 1.4e4 at a = 2058, the exponent -402 at x = a/2):
// here it is a (ln(1 + u) - u) - ln(2 pi a)/2 less Stirling's tail of
// ln Gamma(a + 1), with u = (x - a)/a and the rounding of x - a and of the
// quotient carried as a correction to u.
double exponent_large_a(double a, double x) {
    const double d = x - a;
    const double dd = d - x;
    const double d_low = (x - (d - dd)) - (a + dd);  // x - a = d + d_low exactly
    const double u = d / a;
    const double u_low = (std::fma(-u, a, d) + d_low) / a;
    const double lm = log1p_minus(u) - u / (1.0 + u) * u_low;
    // Stirling's tail B_2k/(2k(2k - 1) a^(2k - 1)), k = 1 to 8: the next
    // term is below 2e-18 from a = 10.
    const double r = 1.0 / a, r2 = r * r;
    const double tail =
        r * (1.0 / 12 +
             r2 * (-1.0 / 360 +
                   r2 * (1.0 / 1260 +
                         r2 * (-1.0 / 1680 +
                               r2 * (1.0 / 1188 + r2 * (-691.0 / 360360 + r2 * (1.0 / 156 + r2 * (-3617.0 / 122400))))))));
    return a * lm - (0.5 * std::log(a) + kLnSqrtTwoPi) - tail;
}

// Whether the exponent's terms are so much larger than their sum that
// their rounding can exceed 16 + 2|E| units of it: then the large-a form
// is used (a >= 10), elsewhere the terms' sum is kept.
bool exponent_cancels(double a, double x, double lx, double lg) {
    const double e = (a * lx - x) - lg;
    return a >= 10.0 && a * std::fabs(lx) + x + std::fabs(lg) > 2.0 * std::fabs(e) + 16.0;
}

// The uniform expansion's ratio: P when x < a, Q otherwise.
double incgamma_uniform(double a, double x, double tol, double lnmin) {
    const bool below = x < a;
    const double sigma = below ? -1.0 : 1.0;
    const double y = (x - a) / a;
    double phi;  // y - ln(1 + y)
    if (y > 0.0) {
        phi = horner(kPhiA, 4 * y - 1) * y * y;
    } else {
        phi = horner(kPhiB, 4 * y + 1) * y * y;
    }
    double e = phi * a;
    if (e < 0.0) e = 0.0;
    double eta = std::sqrt(e * 2.0 / a);
    double v = std::sqrt(e);
    if (below) {
        eta = -eta;
        v = -v;
    }
    const double w = erfc_value(sigma * v) * 0.5;
    if (-e < lnmin) return w;

    constexpr int kTerms = 26;  // d_0 .. d_25
    double b[kTerms];
    b[24] = kTemmeD[24];
    b[25] = kTemmeD[25];
    for (int k = 25; k >= 2; --k) b[k - 2] = b[k] * k / a + kTemmeD[k - 2];
    double s = b[0];
    double eta_k = 1.0;
    for (int k = 1; k <= 25; ++k) {
        eta_k = eta_k * eta;
        const double term = b[k] * eta_k;
        s = s + term;
        if (std::fabs(term / s) < tol) break;
    }
    const double t = s / (b[1] / a + 1.0);
    return w + sigma * std::exp(-e) * t / (std::sqrt(a) * kSqrtTwoPi);
}

}  // namespace
}  // namespace zor::specfun

using namespace zor::specfun;

extern "C" ZOR_API void s14bac(double a, double x, double tol, double *p, double *q,
                               ZorError *fail) {
    // tol is no argument of the ratios: a NaN tol means machine precision,
    // as every tol outside (eps, 1] does.
    if (any_nan(a, x)) {
        *p = nan_argument(a + x);
        *q = *p;
        zor::clear_code(fail);
        zor::report_success(fail, "s14bac");
        return;
    }
    zor::clear_code(fail);
    *p = 0.0;
    *q = 0.0;
    if (a <= 0.0) {
        zor::report(fail, "s14bac", ZE_REAL_ARG_LE, "a", "0.0", "a", a);
        return;
    }
    if (x < 0.0) {
        zor::report(fail, "s14bac", ZE_REAL_ARG_LT, "x", "0.0", "x", x);
        return;
    }
    auto not_converged = [&] {
        zor::report(fail, "s14bac", ZE_ALG_NOT_CONV, Integer{kMaxPasses});
    };
    if (x == 0.0) {
        *p = 0.0;
        *q = 1.0;
        zor::report_success(fail, "s14bac");
        return;
    }
    if (std::isinf(a) && std::isinf(x)) {
        // P(Inf, Inf) has no value: no method reaches one.
        *p = std::numeric_limits<double>::quiet_NaN();
        *q = *p;
        return not_converged();
    }
    double eps = x02ajc();
    if (eps < 1e-18) eps = 1e-18;
    const double tolw = (tol > eps && tol <= 1.0) ? tol : eps;
    const double lnmin = std::log(x02amc());

    if (a >= 20.0 && 0.7 * a <= x && x / 1.4 <= a) {
        const double r = incgamma_uniform(a, x, tolw, lnmin);
        if (x < a) {
            *p = r;
            *q = 1 - r;
        } else {
            *q = r;
            *p = 1 - r;
        }
        zor::report_success(fail, "s14bac");
        return;
    }

    const double lx = std::log(x);
    const double alpha = x < 0.25 ? std::log(0.5) / lx : x + 0.25;
    const double tol100 = tolw / 100.0;
    // ln Gamma(a + 1) and Gamma(a) are taken without reports: their failures
    // never reach the caller, and only a too-large a + 1 changes the outcome.
    Integer inner;
    const double lg = log_gamma_value(a + 1.0, inner);
    if (inner == ZE_REAL_ARG_GT) {
        // ln Gamma(a + 1) out of range: the ratios are a step at x = a.
        if (x < a) {
            *p = 0.0;
            *q = 1.0;
        } else {
            *p = 1.0;
            *q = 0.0;
        }
        zor::report_success(fail, "s14bac");
        return;
    }

    if (a > alpha) {
        // The series for P.
        double term = 1.0, sum = 1.0;
        for (int k = 0;;) {
            if (k >= kMaxPasses) return not_converged();
            ++k;
            term = x * term / (k + a);
            sum = sum + term;
            if (std::fabs(term) <= tolw * sum) break;
        }
        const double v = exponent_cancels(a, x, lx, lg) ? std::log(sum) + exponent_large_a(a, x)
                                                        : std::log(sum) + (a * lx - x) - lg;
        const double pv = v > lnmin ? std::exp(v) : 0.0;
        *p = pv;
        *q = 1.0 - pv;
    } else if (x > 1.5) {
        // The continued fraction for Q.
        const double p1 = x + 1.0 - a;
        const double m1 = x - 1.0 - a;
        if (p1 > 1 / std::sqrt(x02amc())) {
            *p = 1.0;
            *q = 0.0;
            zor::report_success(fail, "s14bac");
            return;
        }
        double s = 0.0, d = p1 * m1, r = 4.0 * p1, c = 1.0 - a;
        double term = 1.0, sum = 1.0, rho = 0.0;
        for (int k = 1;;) {
            if (k >= kMaxPasses) return not_converged();
            ++k;
            s = c + s;
            d = r + d;
            r = r + 8.0;
            c = c + 2.0;
            const double t = (rho + 1.0) * s;
            rho = t / (d - t);
            term = rho * term;
            sum = sum + term;
            if (std::fabs(term) <= tolw * sum) break;
        }
        const double v = exponent_cancels(a, x, lx, lg) ? std::log(a * sum / p1) + exponent_large_a(a, x)
                                                        : std::log(a * sum / p1) + (a * lx - x) - lg;
        const double qv = v > lnmin ? std::exp(v) : 0.0;
        *q = qv;
        *p = 1.0 - qv;
    } else {
        // Small x: Q = (Gamma(a) - x^a/a + sum_{n>=1} (-1)^(n+1) x^(a+n)/(n!(a+n))) / Gamma(a).
        double g;
        if (a > 0.5) {
            g = gamma_value(a, inner) - std::pow(x, a) / a;
        } else {
            const double h = horner(kRgammaC, a);
            const double u = -(h / (a * h + 1.0));  // (Gamma(1 + a) - 1)/a
            const double b = a * lx;
            double term = 1.0, sum = 1.0;
            for (int k = 1;;) {
                if (k >= kMaxPasses) return not_converged();
                ++k;
                term = b * term / k;
                sum = sum + term;
                if (std::fabs(term) <= tol100 * sum) break;
            }
            g = u - lx * sum;  // sum = (x^a - 1)/(a ln x)
        }
        double s = x * a, d = a + 1.0, e2 = a + 3.0;
        double term = 1.0, sum = 1.0;
        for (int k = 1;;) {
            if (k >= kMaxPasses) return not_converged();
            ++k;
            s = s + x;
            d = e2 + d;
            e2 = e2 + 2.0;
            term = -(s * term / d);
            sum = sum + term;
            if (std::fabs(term) <= tol100 * sum) break;
        }
        double qv = std::pow(x, a + 1.0) * sum / (a + 1.0) + g;
        qv = std::exp(-lg) * qv * a;
        *q = qv;
        *p = 1.0 - qv;
    }
    zor::report_success(fail, "s14bac");
}
