// Probabilities of the beta distribution (g01eec, with its auxiliaries for
// large parameters g01bjw, g01bju, g01bjv) and of the gamma distribution
// (g01efc).
//
// Method of g01eec. The arguments are oriented so that the series runs on
// the tail below the mean: (x, a, b) when x (a + b) <= a, else (1 - x, b, a).
// Soper's reduction formula gives I_x(p, q) = x^p (1 - x)^(q-1) / (p B(p, q))
// times 1 + sum of terms whose ratio is (q - i) x / ((p + i)(1 - x)) while
// q - i stays the leading factor's exponent, then (p + q + k) x / (p + i);
// the sum stops when the remaining terms, bounded geometrically by the last
// ratio, fall below tol' times the sum. The prefactor is formed as its
// logarithm: from the log-gamma function for small parameters, and for
// p, q > 10 from Stirling's remainders and ln(1 + t) with t >= 0 (g01bjw),
// where the log-gamma terms, each near 1e7 at the largest parameters, would
// cancel to a logarithm of a few units; with one parameter at most 10 and
// the other from 200 on, from -ln Gamma(m) + m ln n and the small
// logarithm of Gamma(n + m) / (Gamma(n) n^m) by Stirling's series
// (large_small_prefactor), for the same reason.
//
// Measured error against tests/data/g01_distributions_ref.txt and
// g01_large_shape_ref.txt: see the figures in include/zorvane/g01.h.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "stats/beta_power_series.h"
#include "specfun/gamma_internal.h"
#include "zorvane/g01.h"
#include "zorvane/s14.h"
#include "zorvane/s21.h"
#include "zorvane/x02.h"
#include "zorvane/x03.h"

namespace zor::stats {
namespace {

constexpr double kParameterLimit = 1e6;

// 2 pi as the Stirling term writes it.
constexpr double kTwoPi = 6.283185307179586;

// B(2k) / (2k (2k - 1)) for k = 1 to 7: the terms of Stirling's series in
// 1/z, each the nearest double.
constexpr double kStirling[7] = {1.0 / 12.0,   -1.0 / 360.0,      1.0 / 1260.0, -1.0 / 1680.0,
                                 1.0 / 1188.0, -691.0 / 360360.0, 1.0 / 156.0};

// Stirling's series of ln Gamma(z) - ((z - 1/2) ln z - z + ln(2 pi) / 2),
// z > 2: the terms of kStirling by Horner's rule in 1/z^2, times 1/z.
double stirling_series(double z) {
    const double w = 1.0 / z;
    const double w2 = w * w;
    double s = kStirling[6];
    for (int k = 5; k >= 0; --k) s = s * w2 + kStirling[k];
    return s * w;
}

// From this larger parameter on, beside a smaller one of at most 10, the
// prefactor's logarithm is formed by large_small_prefactor: there the
// log-gamma form's terms reach ln Gamma(200) = 8.6e2 (1.3e7 at 1e6) and
// cancel to a logarithm of a few units, keeping an absolute error of
// about eps times them (2.4e-12 of the tail at 999), which the deviate of
// a small shape divides by it.
constexpr double kLargeParameter = 200.0;

// ln(Gamma(n + m) / (Gamma(n) n^m)) for n >= 200 and 0 < m <= 10, from
// Stirling's formula: (n + m - 1/2) ln(1 + t) - m, t = m / n, written as
// n (ln(1 + t) - t) + (m - 1/2) ln(1 + t), plus the difference of the
// series' sums; every part is of the order of m^2 / n or less.
double log_gamma_ratio_excess(double n, double m) {
    const double t = m / n;
    return n * specfun::log1p_minus(t) + (m - 0.5) * std::log1p(t) + (stirling_series(n + m) - stirling_series(n));
}

// ln(xx^pp cx^(qq-1) / B(pp, qq)) where the larger parameter is at least
// kLargeParameter and the smaller at most 10: with m the smaller and n the
// larger, ln(1 / B(pp, qq)) = -ln Gamma(m) + m ln n + ln(Gamma(n + m) /
// (Gamma(n) n^m)), whose last part stays below m^2 / n, in place of
// -ln Gamma(pp) - ln Gamma(qq) + ln Gamma(pp + qq); ln xx and ln cx come
// from x itself (ln(1 - x) as log1p(-x) below 1/2, where 1 - x rounds),
// since a rounding of 1 - x is multiplied by the large parameter.
double large_small_prefactor(double x, double c, bool exchanged, double pp, double qq) {
    const double ln_x = std::log(x);
    const double ln_c = x < 0.5 ? std::log1p(-x) : std::log(c);
    const double ln_xx = exchanged ? ln_c : ln_x;
    const double ln_cx = exchanged ? ln_x : ln_c;
    const double m = std::min(pp, qq);
    const double n = std::max(pp, qq);
    return pp * ln_xx + (qq - 1.0) * ln_cx + m * std::log(n) - s14abc(m, nullptr) + log_gamma_ratio_excess(n, m);
}

// The sum of Soper's series for I_xx(pp, qq) divided by the prefactor
// xx^pp cx^(qq-1) / (pp B(pp, qq)), cx = 1 - xx, s = pp + qq. not_accurate
// is set when the series could not meet tol but its term fell below eps
// times the sum.
double soper_sum(double xx, double cx, double pp, double qq, double s, double tol, double eps,
                 bool &not_accurate) {
    double term = 1.0, ai = 1.0, sum = 1.0;
    // cx s + qq is at most 3e6 here (the parameters are at most 1e6 each),
    // so the truncation fits an Integer.
    Integer ns = static_cast<Integer>(cx * s + qq);
    double rx = xx / cx;
    double psq = s;
    double temp = qq - ai;
    if (ns == 0) rx = xx;
    for (;;) {
        const double r = temp * rx / (ai + pp);
        term = term * r;
        sum = sum + term;
        if (ns == 0 && term != 0.0) {
            // The last step of the first phase: from the next step on the
            // ratios are positive and may lie near 1, so this step's ratio,
            // negative or small, bounds nothing that follows.
        } else if (term > 0.0) {
            const double t = (1.0 - r) * tol;
            if (t * sum >= term) break;
            if (t < eps && eps * sum >= term) {
                not_accurate = true;
                break;
            }
        } else if (term < 0.0 && std::fabs(r) < 1.0) {
            const double t = ((1.0 - r) + term) * sum * tol;
            if (-term <= t) break;
            if (std::fabs(t) < eps && -term <= eps * sum) {
                not_accurate = true;
                break;
            }
        } else {
            break;  // the term vanished, or its ratio no longer shrinks it
        }
        ai = ai + 1.0;
        ns = ns - 1;
        if (ns < 0) {
            temp = psq;
            psq = psq + 1.0;
        } else {
            temp = qq - ai;
            if (ns == 0) rx = xx;
        }
    }
    return sum;
}

// ln Gamma(z + a) - ln Gamma(z) for z > 0 and 0 < a <= 1/2, without the
// cancellation of the two logarithms: less log1p(a / (z + i)) for each
// step that brings z to 10 or more, then the difference of Stirling's
// series term by term.
double lgamma_step(double z, double a) {
    double sum = 0.0;
    while (z < 10.0) {
        sum -= std::log1p(a / z);  // Gamma(z + 1 + a) = (z + a) Gamma(z + a)
        z += 1.0;
    }
    const double u = std::log1p(a / z);
    sum += (z - 0.5) * u + a * std::log(z + a) - a;
    double zk = z;  // z^(2k - 1)
    for (int k = 0; k < 7; ++k) {
        sum += kStirling[k] / zk * std::expm1(-(2.0 * k + 1.0) * u);
        zk *= z * z;
    }
    return sum;
}

// The sum over j >= 1 of (1 - b)_j y^j / (j! (a + j)) for b y <= 1/2 and
// y <= 1/2: the ratio of the terms is at most b y while j < b and at most
// y after, so the terms left after one below eps times the sum add at most
// as much again.
double power_sum(double a, double b, double y, double eps) {
    double term = 1.0, sum = 0.0;
    for (double j = 1.0;; j += 1.0) {
        term *= (j - b) / j * y;
        const double t = term / (a + j);
        sum += t;
        if (std::fabs(t) <= eps * std::fabs(sum)) break;
    }
    return sum;
}

// Within this distance of 1 with a small qq beside a pp of at most 1/(2 cx),
// g01eec takes the complement's power series in cx in place of Soper's
// series.
constexpr double kNearOne = 0x1p-10;

// I_xx(pp, qq) and its complement from log_power_series, in xx where
// xx <= 1/2, else in cx (with qq <= 1/2 and pp cx <= 1/2).
void power_tails(double xx, double cx, double pp, double qq, double eps, double &v, double &w) {
    if (xx <= 0.5) {
        const double l = log_power_series(pp, qq, xx, eps);
        v = std::exp(l);
        w = -std::expm1(l);
    } else {
        const double l = log_power_series(qq, pp, cx, eps);
        v = -std::expm1(l);
        w = std::exp(l);
    }
}

// The outputs where the tail the series computes underflows: that tail is
// 0 and the other 1.
void close_to_tail(ZorError *fail, bool exchanged, double *p, double *q, double *pdf) {
    zor::report(fail, "g01eec", ZE_PROBAB_CLOSE_TO_TAIL);
    *pdf = 0.0;
    *p = exchanged ? 1.0 : 0.0;
    *q = exchanged ? 0.0 : 1.0;
}

}  // namespace

// Declared in stats/beta_power_series.h.
double lgamma_one_plus(double a) {
    constexpr double kEulerGamma = 0.5772156649015329;
    // Above 2^-10 as ln Gamma(1 + a) - ln Gamma(1), within 2.3e-15 relative
    // (measured against mpmath up to 1/2): s14abc(1 + a) keeps only an
    // absolute accuracy near its zero at 1, 1.7e-13 relative at a = 1e-3.
    if (a > 0x1p-10) return lgamma_step(1.0, a);
    // zeta(k) for k = 2 .. 7.
    constexpr double kZeta[6] = {1.6449340668482264, 1.2020569031595943, 1.0823232337111382,
                                 1.0369277551433699, 1.0173430619844491, 1.0083492773819228};
    double sum = 0.0, power = a;
    for (int k = 2; k <= 7; ++k) {
        power *= -a;
        sum += kZeta[k - 2] * power / k;
    }
    return -kEulerGamma * a - sum;
}

// Declared in stats/beta_power_series.h.
double log_power_series(double a, double b, double y, double eps) {
    if (a < 0x1p-200) {
        // Below 2^-200 the parts of L that vary with a are proportional to
        // it: they are formed for a scaled by a power of two into
        // [2^-200, 2^-199) and scaled back once (at the smallest a each
        // would be rounded as a subnormal number). The one part that is not
        // linear in a is ln(b / (a + b)), from ln Gamma(a + b) - ln Gamma(b)
        // where b is below 1 too; it is kept apart, at its own scale.
        const int k = -200 - std::ilogb(a);
        const double as = std::scalbn(a, k);
        double lin = as * std::log(y) - lgamma_one_plus(as) + std::log1p(as * power_sum(as, b, y, eps));
        double apart = 0.0;
        if (b >= 1.0) {
            lin += lgamma_step(b, as);
        } else {
            lin += lgamma_step(b + 1.0, as);  // Gamma(z + 1) = z Gamma(z)
            const double ratio = a / b;
            if (ratio <= 0x1p-60) {
                lin -= as / b;  // log1p(a / b) to within a relative 2^-61
            } else {
                apart = -std::log1p(ratio);
            }
        }
        return std::scalbn(lin, -k) + apart;
    }
    return a * std::log(y) + lgamma_step(b, a) - lgamma_one_plus(a) + std::log1p(a * power_sum(a, b, y, eps));
}

}  // namespace zor::stats

using namespace zor::stats;

extern "C" ZOR_API double g01bju(double t) {
    if (t < 1.0) {
        const double u = 0.5 * t + 1.0;
        return t * s21bac(u * u, 1.0 + t, nullptr);
    }
    return std::log(1.0 + t);
}

extern "C" ZOR_API double g01bjv(double z) {
    if (z == 0.0) return 0.0;
    if (z <= 2.0) return s14abc(z + 1.0, nullptr) + z - z * std::log(z);
    return stirling_series(z) + 0.5 * std::log(kTwoPi * z);
}

extern "C" ZOR_API void g01bjw(double x, double a, double b, double *out) {
    // d = x (a + b) - a without forming x (a + b): (x a - a) + x b.
    const double ab[2] = {a, b};
    const double xs[2] = {x, x};
    double d = 0.0, d_lo = 0.0;
    x03aac(ab, 2, xs, 2, 2, 1, 1, -a, 0.0, &d, &d_lo, FALSE, nullptr);
    const double s = a + b;
    double t1, t2;  // ln(x s / a) and ln((1 - x) s / b)
    if (d >= 0.0) {
        t1 = g01bju(d / a);
        t2 = -g01bju(d / (s * (1.0 - x)));
    } else {
        t1 = -g01bju(-d / (s * x));
        t2 = g01bju(-d / b);
    }
    double v = g01bjv(s) + std::log(s) - g01bjv(a) - g01bjv(b);
    v = (b - 1.0) * t2 + (a - 1.0) * t1 + v;
    *out = v;
}

extern "C" ZOR_API void g01eec(double x, double a, double b, double tol, double *p, double *q,
                               double *pdf, ZorError *fail) {
    zor::clear_code(fail);
    // Each check is written negated so that a NaN fails it.
    if (!(x >= 0.0)) {
        zor::report(fail, "g01eec", ZE_REAL_ARG_LT, "x", "0.0", "x", x);
        return;
    }
    if (!(x <= 1.0)) {
        zor::report(fail, "g01eec", ZE_REAL_ARG_GT, "x", "1.0", "x", x);
        return;
    }
    if (!(a > 0.0)) {
        zor::report(fail, "g01eec", ZE_REAL_ARG_LE, "a", "0.0", "a", a);
        return;
    }
    if (!(b > 0.0)) {
        zor::report(fail, "g01eec", ZE_REAL_ARG_LE, "b", "0.0", "b", b);
        return;
    }
    if (!(a <= kParameterLimit)) {
        zor::report(fail, "g01eec", ZE_REAL_ARG_GT, "a", "1.0e6", "a", a);
        return;
    }
    if (!(b <= kParameterLimit)) {
        zor::report(fail, "g01eec", ZE_REAL_ARG_GT, "b", "1.0e6", "b", b);
        return;
    }

    const double eps = x02ajc();
    const double tol_used = (10.0 * eps <= tol && tol < 1.0) ? tol : 10.0 * eps;
    const double lnmin = std::log(x02amc());

    if (x == 0.0 || x == 1.0) {
        *p = x;
        *q = 1.0 - x;
        *pdf = 0.0;
        zor::report_success(fail, "g01eec");
        return;
    }

    const double s = a + b;
    const double c = 1.0 - x;
    const bool exchanged = x * s > a;
    const double xx = exchanged ? c : x;
    const double cx = exchanged ? x : c;
    const double pp = exchanged ? b : a;
    const double qq = exchanged ? a : b;

    double lnpre;  // ln(xx^pp cx^(qq-1) / B(pp, qq))
    if (pp > 10.0 && qq > 10.0) {
        double lnpdf;
        g01bjw(xx, pp, qq, &lnpdf);
        lnpre = lnpdf + std::log(xx);
    } else if (std::max(pp, qq) >= kLargeParameter) {
        lnpre = large_small_prefactor(x, c, exchanged, pp, qq);
    } else {
        lnpre = -s14abc(pp, nullptr) - s14abc(qq, nullptr) + (qq - 1.0) * std::log(cx) +
                pp * std::log(xx) + s14abc(a + b, nullptr);
    }

    // Where pp <= 1/2 the orientation gives xx < pp / s, so qq xx < 1/2 and
    // ln I_xx(pp, qq) has the power series of log_power_series in xx; where
    // xx > 1/2 as well, qq < pp and ln I_cx(qq, pp) has it in cx.
    const bool power_form = pp <= 0.5 && qq * xx <= 0.5 && (xx <= 0.5 || (qq <= 0.5 && pp * cx <= 0.5));
    double v;          // the tail the series computes, I_xx(pp, qq)
    double w;          // the other tail, 1 - v
    double pdf_value;  // the density at x
    bool not_accurate = false;
    if (cx <= kNearOne && pp * cx <= 0.5 && qq <= 0.5) {
        // Soper's series would run on a point within 2^-10 of 1 with a
        // small qq: about 36/cx terms, whose sum falls short of ten times
        // the machine precision, and cancels to a few digits when qq is
        // tiny (the tail there underflows as soon as its prefactor does).
        // The complement's power series in cx serves.
        // With pp tiny too the prefactor may underflow where the tail does
        // not (see below).
        if (lnpre < lnmin && !power_form) {
            close_to_tail(fail, exchanged, p, q, pdf);
            return;
        }
        const double l = log_power_series(qq, pp, cx, eps);
        v = -std::expm1(l);
        // Near 1 (pp far below qq) v leaves its complement to exp(l).
        w = v > 0.5 ? std::exp(l) : 1.0 - v;
        if (lnpre < lnmin) {
            if (v < std::exp(lnmin)) {
                close_to_tail(fail, exchanged, p, q, pdf);
                return;
            }
            pdf_value = std::exp(lnpre - std::log(xx));
        } else {
            pdf_value = std::exp(lnpre) / xx;
        }
    } else if (lnpre < lnmin) {
        // The prefactor underflows. Where pp <= 1/2 that comes from
        // 1 / B(pp, qq), about pp qq / (pp + qq) when both are tiny (or pp
        // itself when it is subnormal), while the tail is the prefactor
        // over pp times the sum: the power series gives it. Otherwise the
        // tail the series computes underflows: it is 0 and the other 1.
        if (!power_form) {
            close_to_tail(fail, exchanged, p, q, pdf);
            return;
        }
        power_tails(xx, cx, pp, qq, eps, v, w);
        if (v < std::exp(lnmin)) {
            close_to_tail(fail, exchanged, p, q, pdf);
            return;
        }
        pdf_value = std::exp(lnpre - std::log(xx));
    } else if (power_form && pp < 0x1p-20) {
        // A tiny pp: I_xx(pp, qq) is near 1 unless qq is tinier still, and
        // the prefactor's log-gamma terms cancel to a difference of the
        // order of pp; the power series keeps both tails.
        power_tails(xx, cx, pp, qq, eps, v, w);
        pdf_value = std::exp(lnpre) / xx;
    } else {
        const double e = std::exp(lnpre);
        const double sum = soper_sum(xx, cx, pp, qq, s, tol_used, eps, not_accurate);
        v = e * sum / pp;
        w = 1.0 - v;
        pdf_value = e / xx;
        if (power_form && v > 0.5) {
            // 1 - v, the smaller tail, would carry the error of v's
            // prefactor magnified by v / (1 - v) (a small pp with xx near
            // 0, where I_xx(pp, qq) is xx^pp times nearly 1; a factor 160
            // at pp = 1e-3 beside 1000): both tails come from the power
            // series, each to its own relative accuracy.
            power_tails(xx, cx, pp, qq, eps, v, w);
            not_accurate = false;
        }
        if (not_accurate) zor::report(fail, "g01eec", ZE_RES_NOT_ACC);
    }
    v = std::clamp(v, 0.0, 1.0);
    w = std::clamp(w, 0.0, 1.0);
    *pdf = pdf_value;
    if (exchanged) {
        *q = v;
        *p = w;
    } else {
        *p = v;
        *q = w;
    }
    if (!not_accurate) zor::report_success(fail, "g01eec");
}

extern "C" ZOR_API double g01efc(Zor_Tail tail, double g, double a, double b, ZorError *fail) {
    if (tail != Zor_TailLower && tail != Zor_TailUpper) {
        zor::report(fail, "g01efc", ZE_BAD_PARAM, "tail");
        return 0.0;
    }
    if (!(g >= 0.0)) {
        zor::report(fail, "g01efc", ZE_REAL_ARG_LT, "g", "0.0", "g", g);
        return 0.0;
    }
    if (!(a > 0.0)) {
        zor::report(fail, "g01efc", ZE_REAL_ARG_LE, "a", "0.0", "a", a);
        return 0.0;
    }
    if (!(b > 0.0)) {
        zor::report(fail, "g01efc", ZE_REAL_ARG_LE, "b", "0.0", "b", b);
        return 0.0;
    }
    zor::clear_code(fail);
    double lower = 0.0, upper = 0.0;
    ZorError inner = zor::quiet_record();
    s14bac(a, g / b, 0.0, &lower, &upper, &inner);
    const double v = tail == Zor_TailLower ? lower : upper;
    if (inner.code == ZE_ALG_NOT_CONV) {
        zor::report(fail, "g01efc", ZE_ALG_NOT_CONV, Integer{600});
        return v;
    }
    zor::report_success(fail, "g01efc");
    return v;
}
