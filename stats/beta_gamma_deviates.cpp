// Deviates of the beta distribution (g01fec) and of the gamma distribution
// (g01ffc): a starting approximation refined against the probability.
//
// Method of g01fec. The start comes from an approximation y of the upper
// normal deviate of p: for a, b > 1 the normal approximation in w of the
// logit of x, otherwise a chi-squared approximation T on 2b degrees of
// freedom picks one of the two tail forms, x = 1 - ((1 - p) b B)^(1/b) or
// x = (a p B)^(1/a), or 1 - 2/(T2 + 1). The start is held inside
// [sqrt(eps), 1 - sqrt(eps)]. Newton steps (P - p) / f(x) against g01eec
// follow, with every step shortened by thirds until it is smaller than the
// last step taken in the other direction and lands strictly inside (0, 1).
// A correction within the tolerance ends the iteration only where the
// density holds steady over it (next to an end where the density is
// infinite a tiny correction can lie far from the deviate). With a
// parameter below 1/4 the probabilities are asked for more closely than
// the tolerance, since the correction divides their error by a density
// that falls with the parameters. Where the steps end without converging
// far in the lower tail, they run again: from the tail's leading term where
// that lies below sqrt(eps), then from the start with steps on ln P. With
// a below 1/4 and the deviate where the lower tail has its power series,
// Newton steps on ln P formed from that series end it (polish_beta).
//
// Method of g01ffc. It works with ch = 2 g / b, chi-squared on 2a degrees
// of freedom: a small-ch form (p a 2^a Gamma(a))^(1/a) far in the lower
// tail, a Newton iteration on a rational approximation for small shapes,
// and the Wilson and Hilferty cube otherwise; then each pass adds a
// seven-term Taylor series of the inverse about ch, in the difference
// between p and the incomplete gamma ratio there (within 2^-20 of p = 1
// between the upper ratio and 1 - p). Where that ratio is off by more than
// a factor 4 (a poor start far in the lower tail) a Newton step on its
// logarithm in ln ch takes the series' place. With a below 1/4 and
// ch <= 4, Newton steps on ln P formed from its power series end it
// (polish_gamma).
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "frame/report.h"
#include "stats/beta_deviate.h"
#include "stats/beta_power_series.h"
#include "zorvane/g01.h"
#include "zorvane/s14.h"
#include "zorvane/x02.h"

namespace zor::stats {
namespace {

constexpr double kParameterLimit = 1e6;

// Newton iterations of the beta deviate and refinement passes of the gamma
// deviate.
constexpr int kBetaIterations = 100;
constexpr Integer kGammaPasses = 100;

// The small-shape start of the gamma deviate converges in a few passes for
// every p it is used for; the cap only makes an end certain.
constexpr int kSmallShapePasses = 1000;

// sgn as the step control of g01fec counts it: 0 counts as negative.
double sign_of(double v) { return v > 0.0 ? 1.0 : -1.0; }

// Whether a Newton correction from x to tx measures the distance to the
// deviate: the beta density changes by less than a factor 2 between the
// two points. Next to an end where the density is infinite (a or b below 1)
// it changes by orders of magnitude over a tiny correction, which then
// says nothing about how far away the deviate lies.
bool density_steady(double x, double tx, double a, double b) {
    const double change = (a - 1.0) * std::log(tx / x) + (b - 1.0) * std::log((1.0 - tx) / (1.0 - x));
    return std::fabs(change) <= 0.6931471805599453;  // NaN: not steady
}

// The upper normal deviate of p (0 < p <= 1/2) by a rational approximation
// in r = sqrt(-ln(p^2)); where p^2 underflows, -2 ln p is the same quantity
// without the underflow.
double normal_start(double p) {
    const double pp = p * p;
    const double r = pp > 0.0 ? std::sqrt(-std::log(pp)) : std::sqrt(-2.0 * std::log(p));
    return r - (2.30753 + 0.27061 * r) / (1.0 + (0.99229 + 0.04481 * r) * r);
}

// The start of the beta deviate for the lower tail p, before it is held
// inside [sqeps, 1 - sqeps]. q is the upper tail 1 - p: where upper is
// set it is the caller's own (below 2^-20, where 1 - p has lost it) and
// serves both the normal deviate, as the negated deviate of q, and the
// upper-tail form; otherwise it is 1 - p.
double beta_start(double p, double q, bool upper, double a, double b, double ln_beta, double sqeps,
                  double lnmin) {
    // For p near 1 (upper unset) the approximation, made for p <= 1/2, tends
    // to -2.30753; the iteration makes up for it.
    const double y = upper ? -normal_start(q) : normal_start(p);

    if (a > 1.0 && b > 1.0) {
        const double rr = (y * y - 3.0) / 6.0;
        const double s = 1.0 / (a + a - 1.0);
        const double t = 1.0 / (b + b - 1.0);
        const double h = 2.0 / (s + t);
        const double w = y * std::sqrt(h + rr) / h - (t - s) * (rr + 0.8333333333333334 - 2.0 / (3.0 * h));
        return a / (a + b * std::exp(w + w));
    }
    const double r2 = b + b;
    const double t = 1.0 / (9.0 * b);
    const double u = 1.0 - t + y * std::sqrt(t);
    const double chi = r2 * u * u * u;
    if (chi > 0.0) {
        const double t2 = (4.0 * a + r2 - 2.0) / chi;
        if (t2 <= 1.0) {
            const double v = (std::log(a * p) + ln_beta) / a;
            return v < lnmin ? sqeps : std::exp(v);
        }
        return 1.0 - 2.0 / (t2 + 1.0);
    }
    // chi <= 0, or no number at all (1/(9b) overflows for a subnormal b,
    // and the cube is then inf - inf): the upper-tail form, which for so
    // small a b puts the start next to 1, where the mass lies.
    const double v = (std::log(q * b) + ln_beta) / b;
    if (v > 0.0) return sqeps;
    if (v < lnmin) return 1.0 - sqeps;
    return 1.0 - std::exp(v);
}

// Below this upper tail the beta and gamma deviates iterate on the upper
// tail.
constexpr double kUpperTail = 0x1p-20;

// The gamma deviate's Taylor series serves while its tail lies within this
// factor of the one asked for, and the steps of far_step outside.
constexpr double kSeriesReach = 0.25;

// A Newton step of the gamma deviate on u = ln ch for ln T(ch) = ln want,
// T the lower ratio P(a, ch/2), or the upper ratio Q where upper is set,
// with tail = T(ch) and log_over_density = -ln of the chi-squared density
// g at ch (p1 = ch/2, lga = ln Gamma(a)). d ln T / du is ch g / T (negated
// for Q). Where T underflows, an estimate stands in for ln T:
// (ch/2)^a e^(-ch/2) / (Gamma(a + 1) (1 - ch / (2 (a + 1)))) for P, the
// leading term (ch/2)^(a-1) e^(-ch/2) / Gamma(a) for Q. The step is held to
// a factor 16 in ch either way.
double far_step(double tail, double want, bool upper, double a, double ch, double p1, double lga,
                double log_over_density) {
    double log_tail = std::log(tail);
    if (!(tail > 0.0)) {
        if (upper) {
            log_tail = (a - 1.0) * std::log(p1) - p1 - lga;
        } else {
            // With the factor 1F1(1; a + 1; ch/2) of P taken as its bound
            // 1 / (1 - r), r = ch / (2 (a + 1)) (below 1 wherever P
            // underflows).
            const double r = p1 / (a + 1.0);
            log_tail = a * std::log(p1) - p1 - lga - std::log(a) - (r < 1.0 ? std::log1p(-r) : 0.0);
        }
    }
    const double log_ch = std::log(ch);
    const double slope = std::exp(log_ch - log_over_density - log_tail);  // |d ln T / d ln ch|
    double du = (log_tail - std::log(want)) / slope;
    if (!upper) du = -du;
    const double cap = 2.772588722239781;  // ln 16
    if (std::isnan(du)) du = -cap;
    return ch * std::exp(std::clamp(du, -cap, cap));
}

// Below this smaller parameter the beta deviate asks g01eec for its
// probabilities to tol times that parameter.
constexpr double kTinyShape = 0.25;

// Newton steps on the logarithm of the lower tail that end the beta and
// gamma deviates of a shape below kTinyShape.
constexpr int kPolishSteps = 8;

// Newton's method on ln T(x) = ln_p in u = ln x, from x: log_tail(y, l,
// slope) sets l = ln T(y) and slope = d ln T / d ln x at y, or returns false
// where y lies outside its reach (the steps then stop). A step du below
// 4 eps (1 + |u|), the size of the rounding of ln T over its slope, ends
// them (the next would only follow that rounding; the one left out is of
// the order of du^2). Returns whether they converged; x is changed only
// then.
template <typename LogTail>
bool newton_on_log(double &x, double ln_p, double eps, LogTail log_tail) {
    double y = x;
    for (int k = 0; k < kPolishSteps; ++k) {
        double l = 0.0, slope = 0.0;
        if (!(y >= DBL_MIN) || !log_tail(y, l, slope)) return false;
        const double u = std::log(y);
        const double du = (ln_p - l) / slope;
        if (!std::isfinite(du)) return false;
        y *= std::exp(std::clamp(du, -1.0, 1.0));
        if (std::fabs(du) <= 4.0 * eps * (1.0 + std::fabs(u))) {
            x = y;
            return true;
        }
    }
    return false;
}

// The beta deviate where a < kTinyShape and it lies where the lower tail has
// its power series (x <= 1/2, b x <= 1/2): Newton steps on ln I_x(a, b) from
// log_power_series, from x. Steps against the tail itself leave x off by
// the tail's relative error over a (10 eps / a at best, and the rounding of
// a prefactor whose log-gamma terms cancel to a size of order a, over a);
// ln I_x from the power series is exact to a few units of its parts, and a
// step on it moves x by (ln p - ln I_x) / a, so that x keeps a few units of
// eps (1 + |ln x|). ln_p is ln p (for an upper tail q given as such,
// log1p(-q)).
bool polish_beta(double &x, double ln_p, double a, double b, double ln_beta, double eps) {
    return newton_on_log(x, ln_p, eps, [&](double y, double &l, double &slope) {
        if (!(y <= 0.5 && b * y <= 0.5)) return false;
        l = log_power_series(a, b, y, eps);
        // x f(x) / I_x, f the beta density.
        slope = std::exp(a * std::log(y) + (b - 1.0) * std::log1p(-y) - ln_beta - l);
        return true;
    });
}

// ln P(a, x), the lower incomplete gamma ratio, for a <= 1/2 and x <= 2,
// from its power series: a ln x - ln Gamma(1 + a) + log1p(a S), S the sum
// over n >= 1 of (-x)^n / (n! (a + n)) (whose terms stay below 2 there, so
// that it keeps all but a few units of its size), each part without
// cancellation (P itself carries the rounding of terms of size 1 into
// ln P, which a deviate of a tiny shape divides by a).
double log_lower_gamma_series(double a, double x, double eps) {
    double term = 1.0, sum = 0.0;
    for (double n = 1.0;; n += 1.0) {
        term *= -x / n;
        const double t = term / (a + n);
        sum += t;
        if (std::fabs(t) <= eps * std::fabs(sum)) break;
    }
    return a * std::log(x) - lgamma_one_plus(a) + std::log1p(a * sum);
}

// The gamma deviate x (unit scale) where a < kTinyShape and x <= 2: Newton
// steps on ln P(a, x) from log_lower_gamma_series, from x, as polish_beta
// takes them for the beta deviate (the passes on P leave x off by P's
// relative error over a). lga is ln Gamma(a).
bool polish_gamma(double &x, double ln_p, double a, double lga, double eps) {
    return newton_on_log(x, ln_p, eps, [&](double y, double &l, double &slope) {
        if (!(y <= 2.0)) return false;
        l = log_lower_gamma_series(a, y, eps);
        // x^a e^-x / (Gamma(a) P).
        slope = std::exp(a * std::log(y) - y - lga - l);
        return true;
    });
}

// The outcome of one run of the beta deviate's Newton iteration.
struct BetaRun {
    double x;      // the converged x, or the last iterate
    Integer code;  // ZE_NOERROR, ZE_RES_NOT_ACC (converged, some probability
                   // short of tol') or ZE_SOL_NOT_CONV (no convergence)
};

// The Newton iteration of the beta deviate from the start x, for the lower
// tail p (or, where upper is set, the upper tail q), with the probabilities
// asked of g01eec to tol_prob and convergence judged by tol_used. Where
// log_lower is set, the lower tail's correction follows its logarithm as
// the upper tail's always does: P ln(P / p) / f(x) for (P - p) / f(x).
BetaRun beta_newton(double x, double p, double q, bool upper, double a, double b, double ln_beta,
                    double tol_used, double tol_prob, bool log_lower = false) {
    ZorError inner = zor::quiet_record();
    double yprev = 0.0, prev = 1.0, sq = 1.0;
    bool inexact = false;
    for (int iter = 0; iter < kBetaIterations; ++iter) {
        // Steps on ln P start where P lies orders of magnitude from p, where
        // g01eec may fall short without bearing on the result: only the
        // probability at the point they end on counts.
        if (log_lower) inexact = false;
        double lower = 0.0, upper_tail = 0.0, pdf = 0.0;
        g01eec(x, a, b, tol_prob, &lower, &upper_tail, &pdf, &inner);
        if (inner.code == ZE_RES_NOT_ACC && tol_prob < tol_used) {
            // The closer tolerance is beyond the series here (its terms
            // already below the rounding): the values stand, and whether
            // they fall short is judged by the tolerance asked for.
            double l2 = 0.0, u2 = 0.0, d2 = 0.0;
            g01eec(x, a, b, tol_used, &l2, &u2, &d2, &inner);
        }
        // On the upper tail a trial point where it underflows (reported as
        // such) only sends the next step back; it costs no accuracy unless
        // the iteration ends there.
        const bool underflow = upper && inner.code == ZE_PROBAB_CLOSE_TO_TAIL;
        if (inner.code != ZE_NOERROR && !underflow) inexact = true;
        // The Newton correction (P - p) / f(x), f the beta density. On the
        // upper tail P - p is q - Q, taken as Q ln(q / Q): the same near the
        // deviate, and a step that follows the logarithm of the tail, nearly
        // straight, where it is many orders of magnitude away.
        const double diff = upper ? q - upper_tail : lower - p;
        double lead = diff;
        if (upper && upper_tail > 0.0) {
            lead = upper_tail * (std::log(q) - std::log(upper_tail));
        } else if (log_lower && lower > 0.0) {
            lead = lower * (std::log(lower) - std::log(p));
        }
        double y = lead * std::exp(ln_beta - (a - 1.0) * std::log(x) - (b - 1.0) * std::log(1.0 - x));
        if (!std::isfinite(y)) {
            // The density underflows at x, so the correction has no size:
            // a step the length of the interval, in its direction, takes its
            // place and is cut by thirds below like any other.
            y = diff == 0.0 ? 0.0 : std::copysign(1.0, diff);
        }
        if (sign_of(y) != sign_of(yprev)) prev = sq;
        double g = 1.0;
        for (;;) {
            const double adj = g * y;
            sq = std::fabs(adj);
            if (sq >= prev) {
                g = g / 3.0;
                continue;
            }
            const double tx = x - adj;
            if (tx < 0.0 || tx > 1.0) {
                g = g / 3.0;
                continue;
            }
            const double acu = tol_used * x;
            if (prev <= acu || tx == x || (std::fabs(y) <= acu && density_steady(x, tx, a, b))) {
                // Converged: the result is x, not the last trial point.
                return {x, static_cast<Integer>(inexact || underflow ? ZE_RES_NOT_ACC : ZE_NOERROR)};
            }
            if (tx == 0.0 || tx == 1.0) {
                g = g / 3.0;
                continue;
            }
            x = tx;
            yprev = y;
            break;
        }
    }
    return {x, static_cast<Integer>(ZE_SOL_NOT_CONV)};
}

// The beta deviate after the argument checks, for 0 < p < 1 with q = 1 - p
// (where upper is set, q is the upper tail as the caller knows it and the
// iteration runs on it); reports into fail under the name "g01fec".
double beta_iterate(double p, double q, bool upper, double a, double b, double tol_used, double eps, ZorError *fail,
                    double *side = nullptr) {
    ZorError inner = zor::quiet_record();
    const double sqeps = std::sqrt(eps);
    const double lnmin = std::log(x02amc());
    const double ln_beta = s14abc(a, &inner) + s14abc(b, &inner) - s14abc(a + b, &inner);

    const double x0 = beta_start(p, q, upper, a, b, ln_beta, sqeps, lnmin);
    const double start = std::min(std::max(x0, sqeps), 1.0 - sqeps);

    // g01eec holds its tail to a relative tol, and the correction divides
    // that error by the density: an error of tol P / f(x) in x, which next
    // to the tail of a parameter below 1 is about tol x / a (P about
    // x f(x) / a there; the upper tail likewise with b). Where the smaller
    // parameter is below 1/4 the probabilities are asked for that much
    // more closely, so that x keeps tol.
    const double small = std::min(a, b);
    const double tol_prob = small < kTinyShape ? tol_used * small : tol_used;

    BetaRun run = beta_newton(start, p, q, upper, a, b, ln_beta, tol_used, tol_prob);
    if (run.code == ZE_SOL_NOT_CONV && !upper) {
        // The start is never below sqrt(eps), and from above each step
        // leaves x at no less than about (1 - 1/a) x (for a < 1, where the
        // full step would pass 0, a third to two thirds of x): a deviate
        // many orders of magnitude below sqrt(eps) is out of reach. There the lower tail's leading term x^a / (a B(a, b)),
        // whose next term is a factor a (1 - b) x / (a + 1) of it, gives
        // x = (p a B(a, b))^(1/a) next to the deviate, and the iteration
        // runs again from that point.
        const double tail_x = std::exp((std::log(a) + std::log(p) + ln_beta) / a);
        if (tail_x < sqeps) {
            run = tail_x > 0.0 ? beta_newton(tail_x, p, q, upper, a, b, ln_beta, tol_used, tol_prob)
                               : BetaRun{0.0, static_cast<Integer>(ZE_SOL_NOT_CONV)};
            // A deviate or a p below the normal numbers, where the steps
            // cannot hold a relative tolerance (g01eec's tail there keeps
            // few digits): the leading term itself (0.0 where it
            // underflows) is the nearer value.
            if (run.code == ZE_SOL_NOT_CONV && (tail_x < DBL_MIN || p < DBL_MIN)) run.x = tail_x;
        }
    }
    if (side != nullptr) *side = run.x;
    if (run.code == ZE_SOL_NOT_CONV && !upper && p >= DBL_MIN) {
        // Steps (P - p) / f(x) from above shrink P by only about a factor e
        // each, so that a start where P exceeds p by tens of orders of
        // magnitude (a large a far in the lower tail) is out of reach; from
        // below they overshoot. Steps on ln P, whose slope changes slowly,
        // reach the deviate from the same start in a few.
        const BetaRun log_run = beta_newton(start, p, q, upper, a, b, ln_beta, tol_used, tol_prob, true);
        if (log_run.code != ZE_SOL_NOT_CONV) run = log_run;
    }
    if (a < kTinyShape && polish_beta(run.x, upper ? std::log1p(-q) : std::log(p), a, b, ln_beta, eps)) {
        run.code = ZE_NOERROR;
    }
    if (run.code == ZE_NOERROR) {
        zor::report_success(fail, "g01fec");
    } else {
        zor::report(fail, "g01fec", run.code);
    }
    return run.x;
}

// The gamma deviate after the argument checks, for 0 < p < 1 with the upper
// tail q_tail: 1 - p, or below 2^-20 the upper tail as the caller knows it
// (p is then 1 - q_tail); reports into fail under the name "g01ffc".
double gamma_iterate(double p, double q_tail, double a, double b, double tol, ZorError *fail) {
    ZorError inner = zor::quiet_record();
    const double eps = x02ajc();
    const double e = eps < 1e-18 ? 1e-18 : eps;
    const double tol_used = (50.0 * e < tol && tol < 1.0) ? tol : 50.0 * e;
    const double lnmin = std::log(x02amc());
    const double ln2 = std::log(2.0);
    const double lga = s14abc(a, &inner);
    const double c = a - 1.0;

    // The end of every route that gives a deviate: for a shape below
    // kTinyShape and ch <= 4, the polish on ln P; success where it
    // converges, otherwise the route's own code.
    const auto finish = [&](double ch, Integer code) {
        double x = 0.5 * ch;
        if (a < kTinyShape && polish_gamma(x, q_tail < kUpperTail ? std::log1p(-q_tail) : std::log(p), a, lga, eps)) {
            ch = x + x;
            code = ZE_NOERROR;
        }
        if (code == ZE_NOERROR) {
            zor::report_success(fail, "g01ffc");
        } else {
            zor::report(fail, "g01ffc", code, kGammaPasses);
        }
        return 0.5 * ch * b;
    };

    double ch;
    if (a < -0.62 * std::log(p)) {
        // Far in the lower tail: ch = (p a 2^a Gamma(a))^(1/a).
        const double v = (std::log(a) + std::log(p) + a * ln2 + lga) / a;
        if (v < lnmin) {
            zor::report(fail, "g01ffc", ZE_PROBAB_CLOSE_TO_TAIL);
            return 0.0;
        }
        ch = std::exp(v);
        if (ch < tol_used) return finish(ch, ZE_NOERROR);
    } else if (a <= 0.16) {
        ch = 0.4;
        const double big_a = std::log(q_tail);
        for (int pass = 0; pass < kSmallShapePasses; ++pass) {
            const double q = ch;
            const double p1 = 1.0 + ch * (4.67 + ch);
            const double p2 = ch * (6.73 + ch * (6.66 + ch));
            const double t = -0.5 + (4.67 + 2.0 * ch) / p1 - (6.73 + ch * (13.32 + 3.0 * ch)) / p2;
            ch = ch - (1.0 - std::exp(big_a + lga + 0.5 * ch + c * ln2) * p2 / p1) / t;
            if (std::fabs(q / ch - 1.0) <= 0.01) break;
        }
    } else {
        // Wilson and Hilferty.
        const double z = g01cec(p, &inner);
        const double p1 = 0.111111 / a;
        const double u = z * std::sqrt(p1) + 1.0 - p1;
        ch = 2.0 * a * u * u * u;
        if (ch > 4.4 * a + 6.0) ch = -2.0 * (std::log(q_tail) - c * std::log(0.5 * ch) + lga);
    }

    // Within 2^-20 of 1, p - P(a, ch/2) is a difference of numbers next to
    // 1 that keeps few digits of the upper tail 1 - p (none at 1 - 2^-53):
    // the passes then match the upper ratio Q(a, ch/2) to q_tail, which is
    // exact there; p - P is Q - q_tail.
    const bool upper_mode = q_tail < kUpperTail;
    const double want = upper_mode ? q_tail : p;
    for (Integer k = 1;; ++k) {
        const double q = ch;
        const double p1 = 0.5 * ch;
        double lower = 0.0, upper = 0.0;
        s14bac(a, p1, tol_used, &lower, &upper, &inner);
        if (inner.code != ZE_NOERROR) {
            zor::report(fail, "g01ffc", ZE_GAM_NOT_CONV);
            return 0.0;
        }
        // The logarithm of one over the chi-squared density at ch.
        const double log_over_density = a * ln2 + p1 + lga - c * std::log(ch);
        const double tail = upper_mode ? upper : lower;
        if (!(tail > kSeriesReach * want && tail < want / kSeriesReach)) {
            // The tail is off by more than a factor 4, where the series in
            // t, whose terms grow like (a t / ch)^k, can throw ch far
            // past the deviate or below 0: a Newton step on ln tail in
            // ln ch instead, which follows the tail's near-straight
            // logarithm.
            ch = far_step(tail, want, upper_mode, a, ch, p1, lga, log_over_density);
            // Where the lower ratio underflows (p below the smallest normal
            // number) the step rests on the estimate of far_step, whose
            // error in ch is about r^2 / (a (a + 2)), r = ch / (2 (a + 1)):
            // converged when the step stands and that is within tol'.
            const double r = p1 / (a + 1.0);
            if (!upper_mode && !(tail > 0.0) && r * r <= tol_used * a * (a + 2.0) &&
                std::fabs(q / ch - 1.0) <= tol_used) {
                return finish(ch, ZE_NOERROR);
            }
        } else {
            const double p2 = upper_mode ? upper - q_tail : p - lower;
            const double t = p2 * std::exp(log_over_density);
            const double bb = t / ch;
            const double aa = 0.5 * t - bb * c;
            const double s1 = (210.0 + aa * (140.0 + aa * (105.0 + aa * (84.0 + aa * (70.0 + 60.0 * aa))))) / 420.0;
            const double s2 = (420.0 + aa * (735.0 + aa * (966.0 + aa * (1141.0 + 1278.0 * aa)))) / 2520.0;
            const double s3 = (210.0 + aa * (462.0 + aa * (707.0 + 932.0 * aa))) / 2520.0;
            const double s4 =
                (252.0 + aa * (672.0 + 1182.0 * aa) + c * (294.0 + aa * (889.0 + 1740.0 * aa))) / 5040.0;
            const double s5 = (84.0 + 264.0 * aa + c * (175.0 + 606.0 * aa)) / 2520.0;
            const double s6 = (120.0 + c * (346.0 + 127.0 * c)) / 5040.0;
            ch = ch +
                 t * (1.0 + 0.5 * t * s1 - bb * c * (s1 - bb * (s2 - bb * (s3 - bb * (s4 - bb * (s5 - bb * s6))))));
            if (!(ch > 0.0) || !std::isfinite(ch)) {
                // One over the density overflowed (a subnormal tail far
                // out) or the series left the positive axis: the step on
                // the logarithm from where the pass began.
                ch = far_step(tail, want, upper_mode, a, q, p1, lga, log_over_density);
            } else if (std::fabs(q / ch - 1.0) <= tol_used) {
                return finish(ch, ZE_NOERROR);
            }
        }
        if (k >= kGammaPasses) return finish(ch, ZE_ALG_NOT_CONV);
    }
}

}  // namespace

double beta_deviate_upper(double q, double a, double b, double tol, ZorError *fail) noexcept {
    const double eps = x02ajc();
    const double tol_used = (10.0 * eps < tol && tol < 1.0) ? tol : 10.0 * eps;
    if (q < kUpperTail) {
        zor::clear_code(fail);
        return beta_iterate(1.0 - q, q, true, a, b, tol_used, eps, fail);
    }
    return g01fec(1.0 - q, a, b, tol, fail);
}

double gamma_deviate_upper(double q, double a, double b, double tol, ZorError *fail) noexcept {
    if (q < kUpperTail) {
        zor::clear_code(fail);
        return gamma_iterate(1.0 - q, q, a, b, tol, fail);
    }
    return g01ffc(1.0 - q, a, b, tol, fail);
}

}  // namespace zor::stats

using namespace zor::stats;

namespace zor::stats {

double beta_deviate(double p, double a, double b, double tol, double *side, ZorError *fail) noexcept {
    zor::clear_code(fail);
    *side = 0.0;
    // Each check is written negated so that a NaN fails it.
    if (!(p >= 0.0)) {
        zor::report(fail, "g01fec", ZE_REAL_ARG_LT, "p", "0.0", "p", p);
        return 0.0;
    }
    if (!(p <= 1.0)) {
        zor::report(fail, "g01fec", ZE_REAL_ARG_GT, "p", "1.0", "p", p);
        return 0.0;
    }
    if (!(a > 0.0)) {
        zor::report(fail, "g01fec", ZE_REAL_ARG_LE, "a", "0.0", "a", a);
        return 0.0;
    }
    if (!(b > 0.0)) {
        zor::report(fail, "g01fec", ZE_REAL_ARG_LE, "b", "0.0", "b", b);
        return 0.0;
    }
    if (!(a <= kParameterLimit)) {
        zor::report(fail, "g01fec", ZE_REAL_ARG_GT, "a", "1.0e6", "a", a);
        return 0.0;
    }
    if (!(b <= kParameterLimit)) {
        zor::report(fail, "g01fec", ZE_REAL_ARG_GT, "b", "1.0e6", "b", b);
        return 0.0;
    }

    const double eps = x02ajc();
    const double tol_used = (10.0 * eps < tol && tol < 1.0) ? tol : 10.0 * eps;
    if (p == 0.0 || p == 1.0) {
        zor::report_success(fail, "g01fec");
        *side = p;
        return p;
    }
    // Within 2^-20 of 1, p - P(x) is formed from two numbers next to 1 and
    // keeps few of the digits of the upper tail 1 - p (none at 1 - 2^-53);
    // the iteration then runs on the upper tail, which 1 - p gives exactly
    // there.
    const double q = 1.0 - p;
    return beta_iterate(p, q, q < kUpperTail, a, b, tol_used, eps, fail, side);
}

}  // namespace zor::stats

extern "C" ZOR_API double g01fec(double p, double a, double b, double tol, ZorError *fail) {
    double side = 0.0;
    return beta_deviate(p, a, b, tol, &side, fail);
}

extern "C" ZOR_API double g01ffc(double p, double a, double b, double tol, ZorError *fail) {
    zor::clear_code(fail);
    // Each check is written negated so that a NaN fails it.
    if (!(p >= 0.0)) {
        zor::report(fail, "g01ffc", ZE_REAL_ARG_LT, "p", "0.0", "p", p);
        return 0.0;
    }
    if (!(p < 1.0)) {
        zor::report(fail, "g01ffc", ZE_REAL_ARG_GE, "p", "1.0", "p", p);
        return 0.0;
    }
    if (!(a > 0.0)) {
        zor::report(fail, "g01ffc", ZE_REAL_ARG_LE, "a", "0.0", "a", a);
        return 0.0;
    }
    if (!(a <= kParameterLimit)) {
        zor::report(fail, "g01ffc", ZE_REAL_ARG_GT, "a", "1.0e6", "a", a);
        return 0.0;
    }
    if (!(b > 0.0)) {
        zor::report(fail, "g01ffc", ZE_REAL_ARG_LE, "b", "0.0", "b", b);
        return 0.0;
    }

    if (p == 0.0) {
        zor::report_success(fail, "g01ffc");
        return 0.0;
    }
    return gamma_iterate(p, 1.0 - p, a, b, tol, fail);
}
