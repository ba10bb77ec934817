// Probabilities of the chi-squared distribution with integer (g01bcc) and
// real (g01ecc) degrees of freedom, of Student's t (g01ebc) and of
// Snedecor's F (g01edc).
//
// Method. Each reduces its distribution to a special function or to the
// beta probabilities of g01eec, and uses a closed normal approximation where
// the degrees of freedom are large: Wilson and Hilferty's cube root for
// chi-squared (n >= 120), Hill's expansion for t (df >= 20, out to
// |t| = 8 sqrt(df), the beta probabilities beyond), Paulson's for F
// (both degrees of freedom beyond 1e5), and for F with one of them beyond
// 1e5 the chi-squared limit of the other side where the first-order term
// it ignores is small, the beta probabilities (or beyond their range that
// term applied) elsewhere. Those approximations set the accuracy there;
// the figures are in include/zorvane/g01.h.
#include <cfloat>
#include <cmath>
#include <limits>

#include "frame/report.h"
#include "zorvane/g01.h"
#include "zorvane/s01.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"
#include "zorvane/x02.h"

namespace zor::stats {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kThird = 0.3333333333333333;
constexpr double kLn2 = 0.69314718055994531;

// Beyond this many degrees of freedom g01edc takes a chi-squared or normal
// limit.
constexpr double kLargeDf = 1e5;

// g01edc keeps a chi-squared limit where the first-order term it ignores
// is within this part of the smaller tail.
constexpr double kLimitTerm = 1e-4;

// The largest degrees of freedom the beta probabilities take (g01eec
// accepts parameters df / 2 up to 1e6).
constexpr double kBetaDfMax = 2e6;

// Student's t from 20 degrees of freedom: Hill's approximation up to
// |t| = 8 sqrt(df), the beta probabilities beyond (up to kBetaDfMax);
// past df = 1e20 Hill's factor is 1 to the rounding.
constexpr double kFarT2 = 64.0;
constexpr double kHillExact = 1e20;
constexpr double kSqrtHalf = 0.70710678118654752;

// ln B(a, 1/2) = ln Gamma(a) + ln Gamma(1/2) - ln Gamma(a + 1/2), a > 0.
double log_beta_half(double a) {
    return s14abc(a, nullptr) + 0.57236494292470008 - s14abc(a + 0.5, nullptr);
}

// Student's t with df degrees of freedom at |t| = at (not NaN): p =
// P(|T| >= at) = I_x(df/2, 1/2) at x = df / (at^2 + df) and q =
// P(|T| <= at) = 1 - p, from g01eec with tolerance tol (its failures are
// not examined). Near the two ends, where x or 1 - x cannot be formed to
// the accuracy asked for, the small one of the two from its own point.
void student_t_beta(double at, double df, double tol, double *p, double *q) {
    ZorError inner = zor::quiet_record();
    double pdf = 0.0;
    const double a = 0.5 * df;
    const double tt = at * at;
    if (at > 0.0 && !(tt >= 0x1p-20 * df)) {
        // x rounds towards 1, and 1 - x keeps eps / (1 - x) of its digits:
        // q = I_y(1/2, df/2) at y = t^2 / (t^2 + df) itself, or where y is
        // below 2^-60 the series' first term 2 sqrt(y) / B(1/2, df/2).
        if (tt >= 0x1p-60 * df) {
            g01eec(tt / (tt + df), 0.5, a, tol, q, p, &pdf, &inner);
        } else {
            *q = 2.0 * at / std::sqrt(df) * std::exp(-log_beta_half(a));
            *p = 1.0 - *q;
        }
        return;
    }
    const double x = df / (tt + df);
    if (!(x >= DBL_MIN)) {
        // x underflows (t^2 may overflow): p is the series' first term
        // x^a / (a B(a, 1/2)), with ln x = ln df - 2 ln |t| to the rounding;
        // 0 for an infinite t.
        *p = std::exp(a * (std::log(df) - 2.0 * std::log(at)) - std::log(a) - log_beta_half(a));
        *q = 1.0 - *p;
        return;
    }
    // An x that g01eec rejects leaves these.
    *p = std::numeric_limits<double>::quiet_NaN();
    *q = std::numeric_limits<double>::quiet_NaN();
    g01eec(x, a, 0.5, tol, p, q, &pdf, &inner);
}

// ln Gamma(1 + a), a > 0, keeping its relative accuracy where 1 + a
// rounds: below 2^-17 its series -gamma a + zeta(2) a^2 / 2 -
// zeta(3) a^3 / 3 (the next term is below a^4 / 4).
double log_gamma_one_plus(double a) {
    if (a < 0x1p-17) return a * (-0.57721566490153286 + a * (0.82246703342411321 - a * 0.40068563438653143));
    return s14abc(1.0 + a, nullptr);
}

// ln(e^u + e^v) without overflow or underflow of the exponentials.
double log_add(double u, double v) {
    const double m = std::fmax(u, v);
    return m + std::log1p(std::exp(std::fmin(u, v) - m));
}

// A tail whose point lies below DBL_MIN (where it underflows or keeps
// few digits as a subnormal), from the logarithm of its series' first
// term: the tail itself is e^l, its complement -expm1(l); next terms are
// the point times these, below the rounding.
struct FirstTerm {
    double small;  // e^l
    double rest;   // 1 - e^l
};
FirstTerm first_term(double l) { return {std::exp(l), -std::expm1(l)}; }

// The digamma function psi(x) for x >= 1: the recurrence up to 20, then
// the asymptotic series to the term in x^-8 (the next, 1/(132 x^10), is
// below 7.4e-16 from x = 20).
double digamma_from_one(double x) {
    double shift = 0.0;
    while (x < 20.0) {
        shift -= 1.0 / x;
        x += 1.0;
    }
    const double r = 1.0 / (x * x);
    return shift + std::log(x) - 0.5 / x - r * (1.0 / 12.0 - r * (1.0 / 120.0 - r * (1.0 / 252.0 - r / 240.0)));
}

// The trigamma function psi'(x) for x >= 1, likewise (the next term of
// the series, 5/(66 x^11), is below 4e-16 from x = 20).
double trigamma_from_one(double x) {
    double shift = 0.0;
    while (x < 20.0) {
        shift += 1.0 / (x * x);
        x += 1.0;
    }
    const double r = 1.0 / (x * x);
    return shift + 1.0 / x + 0.5 * r + r / x * (1.0 / 6.0 - r * (1.0 / 30.0 - r * (1.0 / 42.0 - r / 30.0)));
}

// ln Gamma(a + b) - ln Gamma(b), a, b > 0. For a below 2^-17 as
// -ln(1 + a/b) + ln Gamma(1 + b + a) - ln Gamma(1 + b), the difference
// a psi(1 + b) + a^2 psi'(1 + b) / 2 to the rounding (the next term is
// below a^3 / 2): formed directly it would lose a against ln Gamma(b),
// which may be thousands of times larger.
double log_gamma_step(double a, double b) {
    if (a < 0x1p-17) {
        return -std::log1p(a / b) + a * (digamma_from_one(1.0 + b) + 0.5 * a * trigamma_from_one(1.0 + b));
    }
    return s14abc(a + b, nullptr) - s14abc(b, nullptr);
}

// ln I_x(a, b) from ln x and x, where x lies below DBL_MIN or a is below
// 2^-17 with x <= 1/2 and x (a + b) <= a: I_x(a, b) =
// x^a / (a B(a, b)) (1 + a S), S = sum over k >= 1 of
// (1 - b)_k x^k / (k! (a + k)), a B(a, b) = Gamma(1 + a) Gamma(b) /
// Gamma(a + b). There |b x| <= a or x <= 1/2 with |1 - b| < 1 bounds the
// terms by a^k / k! or 2^-k.
double beta_log_series(double lnx, double x, double a, double b) {
    double term = 1.0, sum = 0.0;
    for (int k = 1; k <= 200; ++k) {
        term *= (k - b) * x / k;
        const double add = term / (a + k);
        sum += add;
        if (std::fabs(add) <= 0x1p-54 * std::fabs(sum)) break;
    }
    return a * lnx - (log_gamma_one_plus(a) - log_gamma_step(a, b)) + std::log1p(a * sum);
}

// ln of the first term of the incomplete gamma ratio P(a, z) at ln z:
// z^a / Gamma(1 + a).
double gamma_first_term(double lnz, double a) { return a * lnz - log_gamma_one_plus(a); }

// P(X >= x) for chi-squared X with n < 120 degrees of freedom, x >= 0: the
// finite sum of Poisson terms (with one normal probability for odd n).
double chi_squared_sum(double x, Integer n) {
    const double r = static_cast<double>(n);
    const double a = x / 2.0;
    const double bigx = -std::log(x02amc());
    const bool even = n % 2 == 0;
    const bool big = n > 2;
    const double y = ((even || big) && a <= bigx) ? std::exp(-a) : 0.0;
    double s = even ? y : 2.0 * s15abc(-std::sqrt(x));
    if (!big || x <= 0.0) return s;

    const double xx = (r - 1.0) / 2.0;
    double z = even ? 1.0 : 0.5;
    if (x > 50.0) {
        // Terms as exponentials of their logarithms, which would overflow
        // or underflow as products.
        double e = even ? 0.0 : std::log(std::sqrt(kPi));
        const double c = std::log(a);
        while (z <= xx) {
            e = std::log(z) + e;
            const double u = z * c - a - e;
            if (u >= -bigx) s = s + std::exp(u);
            z = z + 1.0;
        }
        return s;
    }
    double e = even ? 1.0 : (1.0 / std::sqrt(kPi)) / std::sqrt(a);
    double c = 0.0;
    while (z <= xx) {
        e = e * a / z;
        c = c + e;
        z = z + 1.0;
    }
    return c * y + s;
}

// Snedecor's F by the beta probabilities, f finite and positive: P(F <= f)
// = I_x(df1/2, df2/2) at x = df1 f / (df1 f + df2), with g01edc's reports
// (success included).
double f_beta_route(bool lower, double f, double df1, double df2, ZorError *fail) {
    ZorError inner = zor::quiet_record();
    double v;
    const double x = df1 * f / (df1 * f + df2);
    const double y = std::isinf(df1 * f) ? df2 / df1 / f : df2 / (df1 * f + df2);
    const double a = 0.5 * df1, b = 0.5 * df2;
    // The tail at x (or y) from its series in logarithms: where the
    // point lies below DBL_MIN (df1 f or df2 / f underflows or is
    // subnormal; a subnormal df1 f also where x is not), and where its
    // parameter is below 2^-17 and the series short, since there the
    // tail is near 1 and g01eec would leave the other as 1 minus it,
    // with only absolute accuracy.
    const bool at_x = x < DBL_MIN || (x <= 0.5 && (df1 * f < DBL_MIN || (a < 0x1p-17 && x * (a + b) <= a)));
    const bool at_y = !at_x && (y < DBL_MIN || (b < 0x1p-17 && y <= 0.5 && y * (a + b) <= b));
    if (at_x || at_y) {
        // ln x = ln(df1 f) - ln(df1 f + df2) (ln y likewise) from the
        // logarithms of the factors.
        const double lx = std::log(df1) + std::log(f);
        const double ly = std::log(df2);
        const double ls = log_add(lx, ly);
        const FirstTerm ft = at_x ? first_term(beta_log_series(lx - ls, x, a, b))
                                  : first_term(beta_log_series(ly - ls, y, b, a));
        v = at_x == lower ? ft.small : ft.rest;
        if (ft.small < DBL_MIN) {
            // As g01eec reports a prefactor that underflows.
            zor::report(fail, "g01edc", ZE_PROBAB_CLOSE_TO_TAIL);
            return v;
        }
        zor::report_success(fail, "g01edc");
        return v;
    }
    // An x that g01eec rejects leaves these.
    double p = std::numeric_limits<double>::quiet_NaN();
    double q = std::numeric_limits<double>::quiet_NaN();
    double pdf = 0.0;
    // Near x = 1 the rounding of x leaves 1 - x, which the upper tail
    // follows with the power df2/2, with a relative error of eps / (1 - x).
    const bool cancels = !(1.0 - x >= std::fmax(df2 / 2.0, 1.0) * 1e-8);
    if (!cancels) {
        g01eec(x, df1 / 2.0, df2 / 2.0, 5e-6, &p, &q, &pdf, &inner);
        v = lower ? p : q;
    } else {
        // x within that of 1, rounded to 1, or NaN (df1 f overflows):
        // the upper tail is the lower tail of y = 1 - x =
        // df2 / (df1 f + df2) with the parameters exchanged, y formed
        // without the cancellation.
        g01eec(y, df2 / 2.0, df1 / 2.0, 5e-6, &q, &p, &pdf, &inner);
        v = lower ? p : q;
    }
    if (inner.code == ZE_PROBAB_CLOSE_TO_TAIL) {
        zor::report(fail, "g01edc", ZE_PROBAB_CLOSE_TO_TAIL);
        return v;
    }
    zor::report_success(fail, "g01edc");
    return v;
}

}  // namespace
}  // namespace zor::stats

using namespace zor::stats;

extern "C" ZOR_API double g01bcc(double x, Integer n, ZorError *fail) {
    if (n < 1) {
        zor::report(fail, "g01bcc", ZE_INT_ARG_LT, "n", "1", "n", n);
        return 0.0;
    }
    if (!(x >= 0.0)) {
        zor::report(fail, "g01bcc", ZE_REAL_ARG_LT, "x", "0.0", "x", x);
        return 0.0;
    }
    zor::clear_code(fail);
    double v;
    if (n >= 120) {
        const double r = static_cast<double>(n);
        const double e = 4.5 * r;
        const double z = (std::pow(x / r, kThird) + 1.0 / e - 1.0) * std::sqrt(e);
        v = s15abc(-z);
    } else {
        v = chi_squared_sum(x, n);
    }
    zor::report_success(fail, "g01bcc");
    return v;
}

extern "C" ZOR_API double g01ebc(Zor_Tail tail, double t, double df, ZorError *fail) {
    if (tail != Zor_TailLower && tail != Zor_TailUpper && tail != Zor_TailTwoSided &&
        tail != Zor_TailCentral) {
        zor::report(fail, "g01ebc", ZE_BAD_PARAM, "tail");
        return 0.0;
    }
    zor::clear_code(fail);
    if (!(df >= 1.0)) {
        zor::report(fail, "g01ebc", ZE_REAL_ARG_LT, "df", "1.0", "df", df);
        return 0.0;
    }
    // A NaN t is no point of the distribution; written so that only NaN
    // fails it (t = -Inf and +Inf give the limits of the tails).
    if (!(t >= -HUGE_VAL)) {
        zor::report(fail, "g01ebc", ZE_REAL_ARG_LT, "t", "-Inf", "t", t);
        return 0.0;
    }
    ZorError inner = zor::quiet_record();
    const double at = std::fabs(t);
    double v;
    if (df < 20.0 || (df <= kBetaDfMax && at * at > kFarT2 * df)) {
        // p = P(|T| >= |t|) = I_x(df/2, 1/2), q = P(|T| <= |t|) = 1 - p.
        // Far in the tails of df >= 20 Hill's approximation loses its
        // digits, and the series in the small x is short: g01eec to full
        // precision there. g01eec's failures are not examined (a NaN t has
        // been refused above).
        double p = 0.0, q = 0.0;
        student_t_beta(at, df, df < 20.0 ? 1e-5 : 0.0, &p, &q);
        if (tail == Zor_TailTwoSided) {
            v = p;
        } else if (tail == Zor_TailCentral) {
            v = q;
        } else if ((tail == Zor_TailUpper) == (t < 0.0)) {
            v = 0.5 * q + 0.5;  // the tail that holds more than half
        } else {
            v = 0.5 * p;
        }
    } else {
        // Hill's approximation: z is a normal deviate for |t|. Where t * t
        // overflows but t^2 / df need not, t^2 / df is formed as a square.
        double r = t * t / df;
        if (std::isinf(t * t) && !std::isinf(t) && !std::isinf(df)) r = (at / std::sqrt(df)) * (at / std::sqrt(df));
        double y = s01bac(r, &inner);
        const double a = df - 0.5;
        const double b = 48.0 * a * a;
        y = a * y;
        double z = ((((-0.4 * y - 3.3) * y - 24.0) * y - 85.5) / (0.8 * y * y + b + 100.0) + y + 3.0) / b +
                   1.0;
        z = z * std::sqrt(y);
        if (std::isinf(df)) {
            z = at;  // the normal limit: a y of infinity times 0
        } else if (std::isinf(y)) {
            z = y;  // t^2 / df overflows (|t| infinite or huge): p = 0
        } else if (r < DBL_MIN) {
            // t^2 / df underflows (t = 0 included): z = |t| sqrt(a / df)
            // times the factor's value at y = 0, to the rounding.
            z = at * std::sqrt(a / df) * (((-85.5 / (b + 100.0)) + 3.0) / b + 1.0);
        } else if (df > kHillExact) {
            // The factor's corrections lie below the rounding (it is 1
            // exactly), while b, y^2 or y^3 could overflow into NaN or -Inf.
            z = std::sqrt(y);
        }
        const double p = s15abc(-z);
        if ((tail == Zor_TailLower && t > 0.0) || (tail == Zor_TailUpper && t < 0.0)) {
            v = 1.0 - p;
        } else if (tail == Zor_TailTwoSided) {
            v = 2.0 * p;
        } else if (tail == Zor_TailCentral) {
            // 1 - 2p near z = 0 keeps only eps / z of its digits: erf.
            v = z < 0x1p-20 ? s15aec(z * kSqrtHalf) : 1.0 - 2.0 * p;
        } else {
            v = p;
        }
    }
    zor::report_success(fail, "g01ebc");
    return v;
}

extern "C" ZOR_API double g01ecc(Zor_Tail tail, double x, double df, ZorError *fail) {
    if (!(x >= 0.0)) {
        zor::report(fail, "g01ecc", ZE_REAL_ARG_LT, "x", "0.0", "x", x);
        return 0.0;
    }
    if (!(df > 0.0)) {
        zor::report(fail, "g01ecc", ZE_REAL_ARG_LE, "df", "0.0", "df", df);
        return 0.0;
    }
    if (tail != Zor_TailLower && tail != Zor_TailUpper) {
        zor::report(fail, "g01ecc", ZE_BAD_PARAM, "tail");
        return 0.0;
    }
    zor::clear_code(fail);
    double lower = 0.0, upper = 0.0;
    ZorError inner = zor::quiet_record();
    s14bac(df / 2.0, x / 2.0, 5e-6, &lower, &upper, &inner);
    const double v = tail == Zor_TailLower ? lower : upper;
    if (inner.code == ZE_ALG_NOT_CONV) {
        zor::report(fail, "g01ecc", ZE_ALG_NOT_CONV, Integer{600});
        return v;
    }
    zor::report_success(fail, "g01ecc");
    return v;
}

extern "C" ZOR_API double g01edc(Zor_Tail tail, double f, double df1, double df2, ZorError *fail) {
    zor::clear_code(fail);
    if (!(df1 > 0.0)) {
        zor::report(fail, "g01edc", ZE_REAL_ARG_LE, "df1", "0.0", "df1", df1);
        return 0.0;
    }
    if (!(df2 > 0.0)) {
        zor::report(fail, "g01edc", ZE_REAL_ARG_LE, "df2", "0.0", "df2", df2);
        return 0.0;
    }
    if (!(f >= 0.0)) {
        zor::report(fail, "g01edc", ZE_REAL_ARG_LT, "f", "0.0", "f", f);
        return 0.0;
    }
    if (tail != Zor_TailLower && tail != Zor_TailUpper) {
        zor::report(fail, "g01edc", ZE_BAD_PARAM, "tail");
        return 0.0;
    }
    const bool lower = tail == Zor_TailLower;
    if (f == 0.0) {
        // Every route gives these limits; the route with df1 large alone
        // would divide by f.
        zor::report_success(fail, "g01edc");
        return lower ? 0.0 : 1.0;
    }
    if (std::isinf(f)) {
        // The limits at the other end; the normal route would form
        // infinity over infinity.
        zor::report_success(fail, "g01edc");
        return lower ? 1.0 : 0.0;
    }
    ZorError inner = zor::quiet_record();
    double v;
    if (df1 > kLargeDf && df2 > kLargeDf) {
        // Paulson's approximation: z is a normal deviate for f.
        const double a = 2.0 / (9.0 * df1);
        const double b = 2.0 / (9.0 * df2);
        const double c = std::pow(f, kThird);
        const double w = b * c * c + a;
        if (w > 0.0) {
            const double z = ((1.0 - b) * c - 1.0 + a) / std::sqrt(w);
            v = lower ? s15abc(z) : s15abc(-z);
        } else {
            // Both 2 / (9 df) are 0 (df infinite or beyond DBL_MAX / 9): F
            // is 1 with certainty, and at f = 1 the limit is 1/2 (z = 0).
            v = f == 1.0 ? 0.5 : ((f > 1.0) == lower ? 1.0 : 0.0);
        }
    } else if (df2 > kLargeDf || df1 > kLargeDf) {
        // One side large, with n degrees of freedom: df1 F is chi-squared
        // with m = df1 when df2 is large, df2 / F chi-squared with m = df2
        // (the tails exchanged) when df1 is. Where that point lies below
        // DBL_MIN the tail below it is the first term
        // (x/2)^(m/2) / Gamma(1 + m/2) of its series.
        const bool df2_large = df2 > kLargeDf;
        const double m = df2_large ? df1 : df2;
        const double n = df2_large ? df2 : df1;
        const double x = df2_large ? df1 * f : df2 / f;
        if (x < DBL_MIN) {
            const double lx = df2_large ? std::log(df1) + std::log(f) : std::log(df2) - std::log(f);
            const FirstTerm ft = first_term(gamma_first_term(lx - kLn2, 0.5 * m));
            v = lower == df2_large ? ft.small : ft.rest;
        } else {
            const Zor_Tail chi_tail = df2_large == lower ? Zor_TailLower : Zor_TailUpper;
            v = g01ecc(chi_tail, x, m, &inner);
            // The limit takes the large side's chi-squared over n, G, as 1.
            // With G = 1 + d, E d = 0 and E d^2 = 2 / n, the lower chi-squared
            // tail at x G moves by x p(x) (m - 2 - x) / (2 n) to first order
            // in m / n (p the density; x p(x) = (x/2)^(m/2) e^(-x/2) /
            // Gamma(m/2)). Where that term, with |m - 2 - x| taken as at
            // least sqrt(2 m) so that it does not vanish beside the centre,
            // exceeds 1e-4 of the smaller tail (m large too, or x far in a
            // tail), the beta route serves while n <= 2e6; beyond it the
            // term is applied to the smaller tail as a factor
            // exp(term / tail), which holds far out better than a sum.
            const double k = 0.5 * m;
            const double xp = std::exp(k * std::log(0.5 * x) - 0.5 * x - s14abc(k, nullptr));
            const double bound = xp * std::fmax(std::fabs(m - 2.0 - x), std::sqrt(2.0 * m)) / (2.0 * n);
            const double small = std::fmin(v, 1.0 - v);
            if (std::isfinite(x) && !(bound <= kLimitTerm * small)) {
                if (n <= kBetaDfMax) return f_beta_route(lower, f, df1, df2, fail);
                // Both chi-squared tails, each from its own call (1 - v would
                // lose the digits of a small one), as the limit's tails of F
                // below and above f.
                const double w = g01ecc(chi_tail == Zor_TailLower ? Zor_TailUpper : Zor_TailLower, x, m, &inner);
                const double chi_below = chi_tail == Zor_TailLower ? v : w;
                const double chi_above = chi_tail == Zor_TailLower ? w : v;
                const double f_below = df2_large ? chi_below : chi_above;
                const double f_above = df2_large ? chi_above : chi_below;
                // The term, as it moves the F tail below f; a smaller tail
                // that underflowed keeps the limit.
                const double term = (df2_large ? 1.0 : -1.0) * xp * (m - 2.0 - x) / (2.0 * n);
                const bool below_small = f_below <= f_above;
                const double tail_small = below_small ? f_below : f_above;
                if (tail_small > 0.0) {
                    const double moved = std::fmin(tail_small * std::exp((below_small ? term : -term) / tail_small), 1.0);
                    v = lower == below_small ? moved : 1.0 - moved;
                }
            }
        }
    } else {
        return f_beta_route(lower, f, df1, df2, fail);
    }
    zor::report_success(fail, "g01edc");
    return v;
}
