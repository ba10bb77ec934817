// Deviates of Student's t distribution (g01fbc), of the chi-squared
// distribution (g01fcc) and of Snedecor's F distribution (g01fdc).
//
// Method of g01fbc. The probability is turned into the lower tail P and the
// smaller tail pm = min(P, 1 - P); the deviate is found for pm and given
// the sign of P - 1/2. Closed forms serve df = 1 (Cauchy) and df = 2; the
// beta deviate (t^2 / (df + t^2) is beta(1/2, df/2)) serves 1 < df < 3;
// from df = 3 on Hill's approximation, a series in the two-sided
// probability far out and a normal-deviate expansion nearer the centre,
// without refinement. Next to the centre the distance d = |2P - 1| is
// taken from the caller's p, since P rounded to 1/2 would leave nothing
// of it, and the deviate made from d; far out for 1 < df < 3 the tail's
// first term is inverted in closed form. A small upper, two-sided or
// central tail (below 2^-20) is likewise taken from the caller's p, which
// 1 - P has rounded.
//
// g01fcc is the gamma deviate with shape df/2 and scale 2, or Wilson and
// Hilferty's cube beyond 1e5 degrees of freedom. g01fdc is the beta deviate
// x of (df1/2, df2/2) turned into df2 x / (df1 (1 - x)); beyond 1e5 degrees
// of freedom on one side it is the chi-squared deviate of the other side
// over its degrees of freedom, and beyond 1e5 on both a normal
// approximation.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "frame/report.h"
#include "stats/beta_deviate.h"
#include "stats/t_deviate.h"
#include "zorvane/g01.h"
#include "zorvane/s07.h"
#include "zorvane/s14.h"
#include "zorvane/x02.h"

namespace zor::stats {
namespace {

constexpr double kPi = 3.141592653589793;

// Beyond this many degrees of freedom the chi-squared and F deviates use
// their large-sample forms.
constexpr double kLargeDf = 100000.0;

// The largest degrees of freedom the beta deviate takes (its parameters
// df / 2 up to 1e6).
constexpr double kBetaDf = 2e6;

// The beta deviate's tolerance where it stands in for a limit.
constexpr double kLimitTol = 1e-10;

// The limit g01ffc stops at, which g01fcc's report names.
constexpr Integer kGammaPasses = 100;

// Hill's approximation of the t deviate for n >= 3 degrees of freedom at
// the smaller tail pm (0 <= pm < 1/2) and the two-sided probability two
// (2 pm, or the caller's p where pm underflows to 0); inner is the caller's
// local record for the normal deviate.
double hill_t(double pm, double two, double n, ZorError *inner) {
    const double a = 1.0 / (n - 0.5);
    const double b = 48.0 / (a * a);
    double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
    const double d = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(kPi * a * 0.5) * n;
    double x = d * two;
    // A subnormal probability makes x keep few digits: y from the factors.
    double y = x < DBL_MIN ? std::pow(d, 2.0 / n) * std::pow(two, 2.0 / n) : std::pow(x, 2.0 / n);
    if (y <= a + 0.05) {
        y = ((1.0 / (((n + 6.0) / (n * y) - 0.089 * d - 0.82) * (n + 2.0) * 3.0) + 0.5 / (n + 4.0)) * y - 1.0) *
                (n + 1.0) / (n + 2.0) +
            1.0 / y;
    } else {
        if (pm > 0.0) {
            x = g01cec(pm, inner);
        } else {
            // pm underflowed (two = DBL_TRUE_MIN): one Newton step on
            // ln Q from the deviate z of two, where Q'/Q is about
            // -(z + 1/z): halving Q adds ln 2 / (z + 1/z) to z.
            const double z = -g01cec(two, inner);
            x = -(z + 0.69314718055994531 / (z + 1.0 / z));
        }
        y = x * x;
        if (n < 5.0) c = c + 0.3 * (n - 4.5) * (x + 0.6);
        c = (((0.5 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
        y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
        y = a * y * y;
        if (y > 0.0002) {
            y = std::exp(y) - 1.0;
        } else {
            y = (0.5 * y + 1.0) * y;
        }
    }
    return std::sqrt(n * y);
}

// Paulson's approximation of the F deviate for the normal deviate z of p:
// u = f^(1/3) with ((1 - a2) u - (1 - a1)) / sqrt(a1 + a2 u^2) = z,
// ai = 2 / (9 dfi), Wilson and Hilferty's cube on both sides; it becomes
// theirs for the chi-squared deviate over df1 when df2 is infinite, and 1
// when both are. Used where both df exceed 1e5 and one 2e6 (or is
// infinite): within 2e-8 relative at p = 1e-10 there, its error growing
// with |z| to 3e-3 at p = 1e-300; the quadratic in u has its roots real and
// A > 0 for such df.
double paulson_f(double z, double df1, double df2) {
    const double a1 = 2.0 / (9.0 * df1), a2 = 2.0 / (9.0 * df2);
    const double c1 = 1.0 - a1, c2 = 1.0 - a2;
    const double big_a = c2 * c2 - z * z * a2;
    const double big_c = c1 * c1 - z * z * a1;
    // The discriminant over 4 z^2, without the cancellation of B^2 - 4AC.
    const double root = std::sqrt(a2 * c1 * c1 + a1 * c2 * c2 - z * z * a1 * a2);
    const double k = c1 * c2;
    // The root on z's side of c1 / c2: the larger for z >= 0, else the
    // smaller, formed as C / (A times the larger).
    const double u = z >= 0.0 ? (k + z * root) / big_a : big_c / (k - z * root);
    return u * u * u;
}

// The F deviate for 0 < p < 1 from the beta deviate x of (df1/2, df2/2),
// f = df2 x / (df1 (1 - x)), with its reports under g01fdc's name. tol is
// the beta deviate's: 5e-6 for the beta route itself; where it stands in
// for a limit (degrees of freedom beyond 1e5, where F lies within a few
// thousandths of 1 and x within as little of its mean), kLimitTol, since
// 5e-6 of x would be a sizeable part of F's spread (and at 10 eps the beta
// probabilities of such parameters report falling short).
double f_by_beta(double p, double df1, double df2, double tol, ZorError *fail) {
    ZorError inner = zor::quiet_record();
    double f;
    // side: where the beta deviate's steps from its start ended; where that
    // lies above 1/2 the complementary problem serves as for a deviate
    // above 1/2, its iteration on the upper tail reaching the deviate.
    double side = 0.0;
    const double x = beta_deviate(p, 0.5 * df1, 0.5 * df2, tol, &side, &inner);
    if (x > 0.5 || side > 0.5) {
        // The tolerance holds x, not the 1 - x that f divides by: take
        // 1 - x itself as the deviate of the complementary problem.
        // Its upper tail is p itself, which 1 - p loses when p is small;
        // below the smallest normal number the beta probabilities
        // cannot tell it from 0.
        if (p < x02amc()) {
            zor::report(fail, "g01fdc", ZE_PROBAB_CLOSE_TO_TAIL);
            return 0.0;
        }
        const double y = beta_deviate_upper(p, 0.5 * df2, 0.5 * df1, tol, &inner);
        f = (1.0 - y) * df2 / (y * df1);
    } else {
        f = x * df2 / ((1.0 - x) * df1);
    }
    // f beyond the range of the doubles, +Inf from a complementary deviate
    // below df2 / (df1 DBL_MAX) or 0.0 from a direct one too small for
    // df2 / df1, is no deviate either: reported as one not reached.
    if (inner.code != ZE_NOERROR || !(f > 0.0 && f <= DBL_MAX)) {
        zor::report(fail, "g01fdc", ZE_SOL_NOT_CONV);
        return f;
    }
    zor::report_success(fail, "g01fdc");
    return f;
}

// Below this distance d = |2P - 1| from the centre the deviate is made
// from d itself, taken from the caller's p without the rounding of P:
// 1/tan(pi pm) and the df = 2 formula lose eps / d and eps / d^2 of their
// digits there. From df > 1 on, where rounding P costs only eps / d, the
// switch comes at 2^-20.
constexpr double kCentreClosed = 1.0 / 64.0;
constexpr double kCentre = 0x1p-20;

// Below this an upper, two-sided or central tail is taken as the caller's
// p gives it, not from 1 - P.
constexpr double kSmallTail = 0x1p-20;

// 1 / (2 f(0)), f the density of t with df degrees of freedom:
// sqrt(df pi) Gamma(df/2) / (2 Gamma((df + 1)/2)), for 1 < df < 3.
double half_over_density_at_zero(double df) {
    return 0.5 * std::sqrt(df * kPi) * std::exp(s14abc(0.5 * df, nullptr) - s14abc(0.5 * (df + 1.0), nullptr));
}

// For 1 < df < 3, ln x of the point x = df / (df + t^2) whose two-sided
// tail I_x(df/2, 1/2) is two, from the series' first term alone:
// x^a / (a B(a, 1/2)) = two, a = df/2. Where it lies below 2^-52 the next
// term, x times this one, is below the rounding.
constexpr double kFarLogX = -36.04365338911715;  // ln 2^-52
double far_tail_log_x(double two, double df) {
    const double a = 0.5 * df;
    const double log_beta = s14abc(a, nullptr) + 0.57236494292470008 - s14abc(a + 0.5, nullptr);
    return (std::log(two) + std::log(a) + log_beta) / a;
}

// Hill's approximation for n >= 3 degrees of freedom at the distance
// d < 2^-20 from the centre: the branch of hill_t that starts from the
// normal deviate, with that deviate -sqrt(pi/2) d (1 + pi d^2 / 12) (its
// series, whose next term lies below the rounding) and t formed as |y|
// times a square root, so that nothing underflows.
double hill_t_centre(double d, double n) {
    const double a = 1.0 / (n - 0.5);
    const double b = 48.0 / (a * a);
    double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
    const double dd = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(kPi * a * 0.5) * n;
    const double x = -std::sqrt(0.5 * kPi) * d * (1.0 + kPi * d * d / 12.0);
    double y = x * x;
    if (n < 5.0) c = c + 0.3 * (n - 4.5) * (x + 0.6);
    c = (((0.5 * dd * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
    y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
    const double u = a * y * y;  // below 0.0002: e^u - 1 = (u/2 + 1) u
    return std::fabs(y) * std::sqrt(n * a * (0.5 * u + 1.0));
}

}  // namespace

double t_deviate_by_beta(double pm, double df, ZorError *inner) noexcept {
    double side = 0.0;  // as in f_by_beta
    const double x = beta_deviate(2.0 * pm, 0.5 * df, 0.5, 5e-06, &side, inner);
    if (x > 0.5 || side > 0.5) {
        // The tolerance holds x, not the 1 - x that t is made of: take
        // 1 - x itself as the deviate of the complementary beta problem.
        const double y = g01fec(1.0 - 2.0 * pm, 0.5, 0.5 * df, 5e-06, inner);
        return std::sqrt(y * df / (1.0 - y));
    }
    return std::sqrt((1.0 - x) * df / x);
}

}  // namespace zor::stats

using namespace zor::stats;

extern "C" ZOR_API double g01fbc(Zor_Tail tail, double p, double df, ZorError *fail) {
    zor::clear_code(fail);
    // Each check is written negated so that a NaN fails it.
    if (!(p > 0.0)) {
        zor::report(fail, "g01fbc", ZE_REAL_ARG_LE, "p", "0.0", "p", p);
        return 0.0;
    }
    if (!(p < 1.0)) {
        zor::report(fail, "g01fbc", ZE_REAL_ARG_GE, "p", "1.0", "p", p);
        return 0.0;
    }
    if (!(df >= 1.0)) {
        zor::report(fail, "g01fbc", ZE_REAL_ARG_LT, "df", "1.0", "df", df);
        return 0.0;
    }
    double lower;  // the lower-tail probability P
    double small;  // the tail the caller's p stands for where P rounds to 1
    double d;      // |2P - 1|, exact where it is below 1/2
    if (tail == Zor_TailCentral) {
        lower = 0.5 * p + 0.5;
        small = 0.5 * (1.0 - p);
        d = p;
    } else if (tail == Zor_TailLower) {
        lower = p;
        small = p;
        d = std::fabs(1.0 - 2.0 * p);
    } else if (tail == Zor_TailTwoSided) {
        lower = 1.0 - 0.5 * p;
        small = 0.5 * p;
        d = 1.0 - p;
    } else if (tail == Zor_TailUpper) {
        lower = 1.0 - p;
        small = p;
        d = std::fabs(1.0 - 2.0 * p);
    } else {
        zor::report(fail, "g01fbc", ZE_BAD_PARAM, "tail");
        return 0.0;
    }

    ZorError inner = zor::quiet_record();
    if (d == 0.0) {
        zor::report_success(fail, "g01fbc");
        return 0.0;
    }
    double pm = std::min(lower, 1.0 - lower);
    // A small upper, two-sided or central tail is known exactly to the
    // caller, but P rounded it to a multiple of 2^-53 (to 0, whose deviate
    // is infinite, below about 5.6e-17): a relative error of eps / pm,
    // 10 % at 1e-15. Below 2^-20 the tail is taken as the caller gave it.
    if (small < kSmallTail) pm = small;
    // 2 pm, the two-sided probability; the caller's p where p/2 underflows
    // (a two-sided p of DBL_TRUE_MIN, pm 0).
    const double two = pm == 0.0 ? p : 2.0 * pm;

    bool reported = false;
    double t;
    if ((df == 1.0 || df == 2.0) && d < kCentreClosed) {
        // Near the centre from d: P = 1/2 + atan(t) / pi for df = 1, and
        // 2P - 1 = t / sqrt(2 + t^2) for df = 2.
        t = df == 1.0 ? std::tan(0.5 * kPi * d) : d * std::sqrt(2.0 / ((1.0 - d) * (1.0 + d)));
    } else if (d < kCentre && df > 1.0 && df < 3.0) {
        // The complementary beta deviate of d itself: t^2 / (df + t^2) is
        // beta(1/2, df/2) with lower tail d; below 2^-30, where that
        // deviate would lie under the start of g01fec's search, the first
        // term d / (2 f(0)) of t's series (the next is t^2 / 3 times it).
        if (d < 0x1p-30) {
            t = d * half_over_density_at_zero(df);
        } else {
            const double y = g01fec(d, 0.5, 0.5 * df, 5e-06, &inner);
            t = std::sqrt(y * df / (1.0 - y));
            if (inner.code != ZE_NOERROR) {
                zor::report(fail, "g01fbc", ZE_SOL_NOT_CONV);
                reported = true;
            }
        }
    } else if (d < kCentre && df >= 3.0 && !std::isinf(df)) {
        t = hill_t_centre(d, df);
    } else if (d < kCentre && std::isinf(df)) {
        // The normal deviate's series in d (see hill_t_centre).
        t = std::sqrt(0.5 * kPi) * d * (1.0 + kPi * d * d / 12.0);
    } else if (df == 2.0) {
        t = std::sqrt(1.0 / (two * (1.0 - pm)) - 2.0);
        // Where 1 / (2 pm (1 - pm)) overflows (pm below about 2.8e-309),
        // t = d / sqrt(2 pm (1 - pm)) stays finite.
        if (std::isinf(t)) t = d / std::sqrt(two * (1.0 - pm));
    } else if (df == 1.0) {
        const double tn = s07aac(pm * kPi, &inner);
        if (inner.code != ZE_NOERROR) {
            zor::report(fail, "g01fbc", ZE_SOL_CLOSE_TO_ZERO);
            return 0.0;
        }
        t = 1.0 / tn;
    } else if (df < 3.0 && far_tail_log_x(two, df) < kFarLogX) {
        // Far out, x = df / (df + t^2) lies below where g01fec's search
        // reaches: the two-sided tail is x^(df/2) / ((df/2) B(df/2, 1/2))
        // to the rounding, inverted in closed form; t = sqrt(df / x).
        t = std::sqrt(df) * std::exp(-0.5 * far_tail_log_x(two, df));
    } else if (df < 3.0) {
        if (pm > 0.0) {
            t = t_deviate_by_beta(pm, df, &inner);
        } else {
            // pm underflowed: the beta deviate of the two-sided p itself.
            const double x = g01fec(two, 0.5 * df, 0.5, 5e-06, &inner);
            t = std::sqrt((1.0 - x) * df / x);
        }
        if (inner.code != ZE_NOERROR) {
            zor::report(fail, "g01fbc", ZE_SOL_NOT_CONV);
            reported = true;
        }
    } else if (std::isinf(df)) {
        t = -g01cec(pm, &inner);  // the normal limit, where Hill's terms are 0 times infinity
    } else {
        t = hill_t(pm, two, df, &inner);
    }
    if (lower < 0.5) t = -t;
    if (!reported) zor::report_success(fail, "g01fbc");
    return t;
}

extern "C" ZOR_API double g01fcc(double p, double df, ZorError *fail) {
    zor::clear_code(fail);
    // Each check is written negated so that a NaN fails it.
    if (!(p >= 0.0)) {
        zor::report(fail, "g01fcc", ZE_REAL_ARG_LT, "p", "0.0", "p", p);
        return 0.0;
    }
    if (!(p < 1.0)) {
        zor::report(fail, "g01fcc", ZE_REAL_ARG_GE, "p", "1.0", "p", p);
        return 0.0;
    }
    if (!(df > 0.0)) {
        zor::report(fail, "g01fcc", ZE_REAL_ARG_LE, "df", "0.0", "df", df);
        return 0.0;
    }
    ZorError inner = zor::quiet_record();
    if (p == 0.0) {
        zor::report_success(fail, "g01fcc");
        return 0.0;
    }
    if (df > kLargeDf) {
        // Wilson and Hilferty.
        const double z = g01cec(p, &inner);
        const double h = 2.0 / (9.0 * df);
        const double u = z * std::sqrt(h) + 1.0 - h;
        zor::report_success(fail, "g01fcc");
        return df * u * u * u;
    }
    const double x = g01ffc(p, 0.5 * df, 2.0, 5e-06, &inner);
    switch (inner.code) {
        case ZE_PROBAB_CLOSE_TO_TAIL:
            zor::report(fail, "g01fcc", ZE_PROBAB_CLOSE_TO_TAIL);
            return 0.0;
        case ZE_ALG_NOT_CONV:
            zor::report(fail, "g01fcc", ZE_ALG_NOT_CONV, kGammaPasses);
            return x;
        case ZE_GAM_NOT_CONV:
            zor::report(fail, "g01fcc", ZE_GAM_NOT_CONV);
            return 0.0;
        default:
            zor::report_success(fail, "g01fcc");
            return x;
    }
}

extern "C" ZOR_API double g01fdc(double p, double df1, double df2, ZorError *fail) {
    zor::clear_code(fail);
    // Each check is written negated so that a NaN fails it.
    if (!(p >= 0.0)) {
        zor::report(fail, "g01fdc", ZE_REAL_ARG_LT, "p", "0.0", "p", p);
        return 0.0;
    }
    if (!(p < 1.0)) {
        zor::report(fail, "g01fdc", ZE_REAL_ARG_GE, "p", "1.0", "p", p);
        return 0.0;
    }
    if (!(df1 > 0.0)) {
        zor::report(fail, "g01fdc", ZE_REAL_ARG_LE, "df1", "0.0", "df1", df1);
        return 0.0;
    }
    if (!(df2 > 0.0)) {
        zor::report(fail, "g01fdc", ZE_REAL_ARG_LE, "df2", "0.0", "df2", df2);
        return 0.0;
    }
    ZorError inner = zor::quiet_record();
    if (p == 0.0) {
        zor::report_success(fail, "g01fdc");
        return 0.0;
    }

    double f;
    if (df1 > kLargeDf && df2 > kLargeDf) {
        // The mean of F times one plus z times its coefficient of variation.
        const double z = g01cec(p, &inner);
        const double cv = std::sqrt(2.0 * (df2 + df1 - 2.0) / (df1 * (df2 - 4.0)));
        if (std::isfinite(df1 * df2 + df1 + df2) && std::fabs(z * cv) <= 0.028) {
            f = (z * cv + 1.0) * df2 / (df2 - 2.0);
        } else if (df1 <= kBetaDf && df2 <= kBetaDf) {
            // The line 1 + z cv is off by about (z cv)^2 / 2 where F is
            // nearer lognormal, 4e-4 at |z cv| = 0.028 (p beyond about
            // 1e-10 with both df near 1e5): the beta route, which takes
            // these degrees of freedom.
            return f_by_beta(p, df1, df2, kLimitTol, fail);
        } else {
            // Beyond the beta route, or an infinite df (or two whose
            // product overflows), where the line has no value: Paulson's
            // cube.
            f = paulson_f(z, df1, df2);
        }
    } else if (df1 > kLargeDf || df2 > kLargeDf) {
        // One side is large: df1 F tends to chi-squared on df1 when df2 is
        // large, df2 / F to chi-squared on df2 (upper tail) when df1 is.
        const bool df2_large = df2 > kLargeDf;
        const double m = df2_large ? df1 : df2;
        const double n = df2_large ? df2 : df1;
        const bool beta_fits = n <= kBetaDf;
        const double q = df2_large ? p : 1.0 - p;
        if (!(q < 1.0)) {
            // p below half the machine precision: 1 - p is 1, and the
            // chi-squared deviate of it has no value.
            if (beta_fits) return f_by_beta(p, df1, df2, kLimitTol, fail);
            zor::report(fail, "g01fdc", ZE_PROBAB_CLOSE_TO_TAIL);
            return 0.0;
        }
        // For df1 the upper tail p itself where 1 - p has rounded it.
        const double x = !df2_large && p < kSmallTail ? gamma_deviate_upper(p, 0.5 * m, 2.0, 5e-06, &inner)
                                                      : g01fcc(q, m, &inner);
        // A chi-squared deviate that did not converge (a NaN from a poor
        // start far in the lower tail) leaves the beta route where it takes
        // n; one that underflows (ZE_PROBAB_CLOSE_TO_TAIL) is refused below.
        const bool not_converged = inner.code == ZE_ALG_NOT_CONV || inner.code == ZE_GAM_NOT_CONV || !std::isfinite(x);
        if (beta_fits && not_converged) return f_by_beta(p, df1, df2, kLimitTol, fail);
        switch (inner.code) {
            case ZE_PROBAB_CLOSE_TO_TAIL:
                zor::report(fail, "g01fdc", ZE_PROBAB_CLOSE_TO_TAIL);
                return 0.0;
            case ZE_GAM_NOT_CONV:
                zor::report(fail, "g01fdc", ZE_GAM_NOT_CONV);
                return 0.0;
            default:
                break;
        }
        // The limit takes the large side's chi-squared over its n degrees
        // of freedom, G, as 1. With G = 1 + d, E d = 0 and E d^2 = 2 / n,
        // the deviate moves by a relative (x - m + 2) / (2 n) to first order
        // in m / n. Where that shift exceeds 4e-4 (m large too, or x far in
        // a tail) the beta route serves if it takes n; beyond it the shift
        // is applied, the next order (about 0.3 shift m / n) below 1e-4.
        const double shift = (x - m + 2.0) / (2.0 * n);
        const bool shifted = std::fabs(shift) > 4e-4;
        if (shifted && beta_fits) return f_by_beta(p, df1, df2, kLimitTol, fail);
        const double scale = shifted ? 1.0 + shift : 1.0;
        if (df2_large) {
            f = x / df1 * scale;
        } else {
            f = x == 0.0 ? 0.0 : df2 / (x * scale);
        }
        if (inner.code == ZE_ALG_NOT_CONV) {
            zor::report(fail, "g01fdc", ZE_SOL_NOT_CONV);
            return f;
        }
    } else {
        return f_by_beta(p, df1, df2, 5e-06, fail);
    }
    zor::report_success(fail, "g01fdc");
    return f;
}
