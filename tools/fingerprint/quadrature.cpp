// The fingerprint's cases of quadrature (d01): every driver over smooth,
// peaked, oscillating, singular, discontinuous, divergent and NaN-giving
// integrands at several tolerances and limits of sub-intervals, with its
// argument errors and allocation failures; the workers and rules alone. The
// abscissae at which a routine calls the integrand are hashed, so the
// sequence of evaluations is part of the fingerprint; the sub-interval
// lists handed to the caller are hashed in full and freed. The Monte Carlo
// routines seed the generator first.
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

// Three uses: the value f_nan returns above 0.5, a bad exponent in end_point_weights, and an
// abscissa for the bare weight functions in rules.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Integrands are plain function pointers with no argument for user data, so the hash reaches them
// through this global. The cases that evaluate integrands set it on entry and clear it as their
// last step; without that it would keep pointing at a Hash whose lifetime belongs to the caller.
// While it is null, evaluations go unrecorded.
Hash *g_calls = nullptr;

// Returns its argument unchanged, so an integrand can wrap x inside its own expression. Each
// one-variable integrand must read x through it exactly once; a second use would hash the same
// abscissa twice.
double seen(double x) {
    if (g_calls != nullptr) g_calls->num(x);
    return x;
}

// Integrands on finite ranges.
double f_exp(double x) { return std::exp(seen(x)); }
// A narrow peak: the value is 1e4 at x = 0.3 and falls to half of that at a distance of 0.01,
// where t * t equals 1e-4. Coarse sampling of the range can miss it.
double f_peak(double x) {
    const double t = seen(x) - 0.3;
    return 1.0 / (1e-4 + t * t);
}
// The fabs keeps this one and f_log real on the range from 1 to -0.5, which crosses zero. At x = 0
// they give plus and minus infinity, yet both have finite integrals, unlike f_inverse.
double f_rsqrt(double x) { return 1.0 / std::sqrt(std::fabs(seen(x))); }
double f_log(double x) { return std::log(std::fabs(seen(x))); }
double f_cos50(double x) { return std::cos(50.0 * seen(x)); }
// The jump at 0.37 is also the first break point in break_points and in the d01alv block of
// workers, so the same discontinuity is met both with and without a break placed on it.
double f_step(double x) { return seen(x) < 0.37 ? 1.0 : 2.0; }
double f_inverse(double x) { return 1.0 / seen(x); }
double f_nan(double x) { return seen(x) > 0.5 ? kNaN : 1.0; }
// Horner's form of 3t^3 - 2t^2 + t - 0.5; at t = 1 it gives 1.5. Changing the grouping could
// change the last bits of the result and so the hash.
double f_poly(double x) {
    const double t = seen(x);
    return ((3.0 * t - 2.0) * t + 1.0) * t - 0.5;
}
// Integrands on infinite ranges.
double f_gauss(double x) {
    const double t = seen(x);
    return std::exp(-t * t);
}
double f_lorentz(double x) {
    const double t = seen(x);
    return 1.0 / (1.0 + t * t);
}
double f_decay(double x) { return std::exp(-std::fabs(seen(x))); }
// Falls off only like the inverse square root of x, so its plain integral over an infinite range
// diverges, while an oscillating weight can make it converge.
double f_slow(double x) { return 1.0 / std::sqrt(std::fabs(seen(x)) + 1.0); }

using Fn = double (*)(double);
const Fn kFinite[] = {f_exp, f_peak, f_rsqrt, f_log, f_cos50, f_step, f_inverse, f_nan, f_poly};
const Fn kInfinite[] = {f_gauss, f_lorentz, f_decay, f_slow, f_inverse, f_nan};

struct Tol {
    double abs, rel;
};
// The second range runs downwards and has zero inside it, so the integrands singular at zero meet
// their singularity in the interior there and at an end in the first range.
const double kTwoRanges[][2] = {{0.0, 1.0}, {1.0, -0.5}};
// Each row is the kind of range, then the limit of sub-intervals. The first row spoils only the
// limit; the others use kinds just outside the 0 to 2 of the main loop.
const Integer kBadInfinite[][2] = {{0, 0}, {3, 10}, {-1, 10}};
const Integer kBadOscillatory[][2] = {{0, 0}, {2, 10}};
// The first number of a row is also the length at which take_sub hashes the per-interval arrays,
// so the order within a row matters.
const Integer kCycleLimits[][2] = {{50, 50}, {3, 2}};
// Sub-ranges of 0 to 1: the first touches the left end, the second the right end and the third
// neither, so a weight singular at the ends is met in each position.
const double kPieces[][2] = {{0.0, 0.25}, {0.75, 1.0}, {0.25, 0.75}};
const double kRuleRanges[][2] = {{0.0, 1.0}, {1.0, -1.0}, {0.0, 0.0}};

// Relative only (loose, then tight), absolute only, both zero, both negative. Some cases pick
// entries by index, such as kTols[3] for the zero pair, so reordering the rows changes what those
// cases run.
const Tol kTols[] = {{0.0, 1e-4}, {0.0, 1e-10}, {1e-8, 0.0}, {0.0, 0.0}, {-1e-6, -1e-6}};

// Zeroing the record makes its pointers null, so an array the routine never sets is recorded by
// take as null instead of being read and freed through a stray pointer.
Zor_QuadProgress empty_progress() {
    Zor_QuadProgress qp;
    std::memset(&qp, 0, sizeof qp);
    return qp;
}

// Hashes the counts and arrays of a progress record and frees the arrays.
void take(Hash &h, Zor_QuadProgress &qp, Integer max) {
    h.num(qp.num_subint);
    h.num(qp.fun_count);
    // This order is part of the hash; swapping two entries changes the fingerprint even when the
    // numbers agree.
    double *arrays[] = {qp.sub_int_beg_pts, qp.sub_int_end_pts, qp.sub_int_result, qp.sub_int_error};
    for (double *p : arrays) {
        // The word is hashed so that a missing array leaves a trace, and a record with one array
        // absent differs from one with another absent.
        if (p == nullptr) {
            h.text("null");
            continue;
        }
        // The length is the limit, not num_subint, so elements past the used part count too, and a
        // non-null array must hold at least max elements. The test for a positive max matters
        // because a limit of -1 cast to size_t would become an enormous length.
        h.array(p, max > 0 ? static_cast<std::size_t>(max) : 0);
        std::free(p);
    }
    // Clears the pointers just freed, so a second take on the same record hashes nulls instead of
    // freeing twice.
    qp = empty_progress();
}

// Runs after the routine returns, so the abscissae hashed during the call come before the result
// in the stream. It also consumes the record: the lists in qp are freed here, so they cannot be
// used afterwards.
void outcome(Hash &h, double result, double abserr, Zor_QuadProgress &qp, Integer max, const ZorError &e) {
    h.num(result);
    h.num(abserr);
    take(h, qp, max);
    h.record(e);
}

// A driver over every finite integrand, two ranges, every tolerance and a
// few limits, then its argument errors and allocation failures (the k-th
// allocation of the call failing, for k = 1 to 5).
template <class Call>
void finite_driver(Hash &h, Call call) {
    // The main loops make 9 * 2 * 5 * 3 = 270 calls for each driver. Every call gets its own
    // record and error, so nothing carries over from one call to the next.
    g_calls = &h;
    for (Fn f : kFinite)
        for (const auto &ab : kTwoRanges)
            for (const Tol &t : kTols)
                for (Integer limit : {1, 10, 200}) {
                    Zor_QuadProgress qp = empty_progress();
                    // The 7.0 is a marker: if the routine returns early without writing an output,
                    // the hash receives this fixed number and not an indeterminate value.
                    double result = 7.0, abserr = 7.0;
                    ZorError e = fresh();
                    call(f, ab[0], ab[1], t.abs, t.rel, limit, &result, &abserr, &qp, &e);
                    outcome(h, result, abserr, qp, limit, e);
                }
    // With these limits take sees a max that is not positive and hashes any array with length
    // zero.
    for (Integer limit : {0, -1}) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        call(f_exp, 0.0, 1.0, 0.0, 1e-6, limit, &result, &abserr, &qp, &e);
        outcome(h, result, abserr, qp, limit, e);
    }
    for (long k = 1; k <= 5; ++k) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        call(f_peak, 0.0, 1.0, 0.0, 1e-8, 50, &result, &abserr, &qp, &e);
        // Set back to 0 straight after the call and before hashing. A call that makes fewer than k
        // allocations may leave the request pending, and it would then fall on some later
        // allocation outside the routine.
        zor::testing::fail_allocation(0);
        outcome(h, result, abserr, qp, 50, e);
    }
    // Equal limits, and no record.
    Zor_QuadProgress qp = empty_progress();
    double result = 7.0, abserr = 7.0;
    call(f_exp, 0.5, 0.5, 0.0, 1e-6, 5, &result, &abserr, &qp, nullptr);
    // No error record was passed to the routine, so a fresh one is hashed to keep the same
    // sequence of fields as in the other calls.
    outcome(h, result, abserr, qp, 5, fresh());
    g_calls = nullptr;
}

// The lambda maps the common argument order of finite_driver onto d01ajc: integrand, both ends,
// absolute then relative tolerance, limit, the outputs, the progress record and the error record.
// A further driver of this shape needs only another such lambda.
void plain_adaptive(Hash &h) {
    finite_driver(h, [](Fn f, double a, double b, double ea, double er, Integer lim, double *r, double *ae,
                        Zor_QuadProgress *qp, ZorError *e) { d01ajc(f, a, b, ea, er, lim, r, ae, qp, e); });
}

void high_order_adaptive(Hash &h) {
    finite_driver(h, [](Fn f, double a, double b, double ea, double er, Integer lim, double *r, double *ae,
                        Zor_QuadProgress *qp, ZorError *e) { d01akc(f, a, b, ea, er, lim, r, ae, qp, e); });
}

void break_points(Hash &h) {
    g_calls = &h;
    // The loops use the first np of these. One point is the jump of f_step; two are in falling
    // order; all five add a duplicate of 0.3 and a point on the end of the range, 0.0.
    const double pts[] = {0.37, 0.3, 0.8, 0.3, 0.0};
    for (Fn f : kFinite)
        for (Integer np : {0, 1, 2, 5})
            for (const Tol &t : kTols)
                for (Integer limit : {6, 100}) {
                    // Only the case of two points integrates from 1 down to 0; the other counts go
                    // upwards.
                    const bool reversed = np == 2;
                    Zor_QuadProgress qp = empty_progress();
                    double result = 7.0, abserr = 7.0;
                    ZorError e = fresh();
                    d01alc(f, reversed ? 1.0 : 0.0, reversed ? 0.0 : 1.0, np, pts, t.abs, t.rel, limit, &result,
                           &abserr, &qp, &e);
                    outcome(h, result, abserr, qp, limit, e);
                }
    // Errors: limits, counts, a point outside the range; allocation.
    const double outside[] = {0.5, 1.5};
    // Each row is the count of points, the limit and the points. In turn: a zero limit, a negative
    // count, a limit no larger than the count (3 and 3), and the point 1.5 beyond the range 0 to
    // 1. The main loop's smallest limit, 6, is one more than its largest count.
    const struct {
        Integer np, limit;
        const double *p;
    } bad[] = {{0, 0, pts}, {-1, 10, pts}, {3, 3, pts}, {2, 10, outside}};
    for (const auto &b : bad) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        d01alc(f_exp, 0.0, 1.0, b.np, b.p, 0.0, 1e-6, b.limit, &result, &abserr, &qp, &e);
        outcome(h, result, abserr, qp, b.limit, e);
    }
    for (long k = 1; k <= 5; ++k) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        // One break point on the jump of f_step leaves a constant integrand on either side, so the
        // run goes through the handling of break points while allocations fail.
        d01alc(f_step, 0.0, 1.0, 1, pts, 0.0, 1e-8, 50, &result, &abserr, &qp, &e);
        zor::testing::fail_allocation(0);
        outcome(h, result, abserr, qp, 50, e);
    }
    g_calls = nullptr;
}

void infinite_range(Hash &h) {
    g_calls = &h;
    for (Fn f : kInfinite)
        for (Integer inf : {0, 1, 2})
            for (double bound : {0.0, -1.5, 2.0})
                for (const Tol &t : kTols)
                    for (Integer limit : {1, 100}) {
                        // The bound is varied only for kinds 0 and 1; kind 2 runs with 0.0 alone.
                        // That leaves 3 + 3 + 1 = 7 pairs of kind and bound, and 6 * 7 * 5 * 2 =
                        // 420 calls. Skipped combinations add nothing to the hash.
                        if (inf == 2 && bound != 0.0) continue;
                        Zor_QuadProgress qp = empty_progress();
                        double result = 7.0, abserr = 7.0;
                        ZorError e = fresh();
                        d01amc(f, inf, bound, t.abs, t.rel, limit, &result, &abserr, &qp, &e);
                        outcome(h, result, abserr, qp, limit, e);
                    }
    for (const auto &bad : kBadInfinite) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        d01amc(f_gauss, bad[0], 0.0, 0.0, 1e-6, bad[1], &result, &abserr, &qp, &e);
        outcome(h, result, abserr, qp, bad[1], e);
    }
    for (long k = 1; k <= 5; ++k) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        d01amc(f_lorentz, 2, 0.0, 0.0, 1e-8, 50, &result, &abserr, &qp, &e);
        zor::testing::fail_allocation(0);
        outcome(h, result, abserr, qp, 50, e);
    }
    g_calls = nullptr;
}

// Puts an oscillating weight on the finite integrands. An omega of zero removes the oscillation,
// and a negative omega tests the sign; f_cos50 then oscillates on top of the weight.
void oscillatory(Hash &h) {
    g_calls = &h;
    for (Fn f : kFinite)
        for (double omega : {0.0, 1.0, 30.0, -200.0})
            for (Integer wt : {0, 1})
                for (const Tol &t : {kTols[0], kTols[1], kTols[3]})
                    for (Integer limit : {1, 100}) {
                        Zor_QuadProgress qp = empty_progress();
                        double result = 7.0, abserr = 7.0;
                        ZorError e = fresh();
                        // f_poly is the one integrand run downwards here, from 0 to -3, and over a
                        // longer range; the others go from 0 to 1.
                        d01anc(f, 0.0, f == f_poly ? -3.0 : 1.0, omega, wt, t.abs, t.rel, limit, &result, &abserr,
                               &qp, &e);
                        outcome(h, result, abserr, qp, limit, e);
                    }
    for (const auto &bad : kBadOscillatory) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        d01anc(f_exp, 0.0, 1.0, 5.0, bad[0], 0.0, 1e-6, bad[1], &result, &abserr, &qp, &e);
        outcome(h, result, abserr, qp, bad[1], e);
    }
    for (long k = 1; k <= 6; ++k) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        d01anc(f_exp, 0.0, 1.0, 40.0, 1, 0.0, 1e-8, 50, &result, &abserr, &qp, &e);
        zor::testing::fail_allocation(0);
        outcome(h, result, abserr, qp, 50, e);
    }
    g_calls = nullptr;
}

// The values of c are chosen against the two ranges: 0.5 and 0.3 lie inside both, -0.25 is outside
// 0 to 1 but inside 1 to -0.5, 1e-9 is almost on the end at zero, and 3.0 is outside both.
void cauchy(Hash &h) {
    g_calls = &h;
    for (Fn f : {f_exp, f_poly, f_cos50, f_step, f_nan})
        for (double c : {0.5, 0.3, -0.25, 1e-9, 3.0})
            for (const auto &ab : kTwoRanges)
                for (const Tol &t : {kTols[0], kTols[1], kTols[3]})
                    for (Integer limit : {1, 100}) {
                        Zor_QuadProgress qp = empty_progress();
                        double result = 7.0, abserr = 7.0;
                        ZorError e = fresh();
                        d01aqc(f, ab[0], ab[1], c, t.abs, t.rel, limit, &result, &abserr, &qp, &e);
                        outcome(h, result, abserr, qp, limit, e);
                    }
    // Rows hold c and the limit. The limit is stored as a double so that both fit one array, hence
    // the casts below. The first two rows put c exactly on an end of the range; the third has a
    // zero limit.
    const double bad[][2] = {{0.0, 10.0}, {1.0, 10.0}, {0.5, 0.0}};
    for (const auto &b : bad) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        d01aqc(f_exp, 0.0, 1.0, b[0], 0.0, 1e-6, static_cast<Integer>(b[1]), &result, &abserr, &qp, &e);
        outcome(h, result, abserr, qp, static_cast<Integer>(b[1]), e);
    }
    for (long k = 1; k <= 5; ++k) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        d01aqc(f_exp, 0.0, 1.0, 0.4, 0.0, 1e-10, 50, &result, &abserr, &qp, &e);
        zor::testing::fail_allocation(0);
        outcome(h, result, abserr, qp, 50, e);
    }
    g_calls = nullptr;
}

// Crosses three values of each exponent with four kinds of weight, two tolerances and two limits:
// 5 * 3 * 3 * 4 * 2 * 2 = 720 calls. The negative exponents, -0.5 and -0.9, make an end-point
// weight unbounded but still integrable.
void end_point_weights(Hash &h) {
    g_calls = &h;
    for (Fn f : {f_exp, f_poly, f_cos50, f_step, f_nan})
        for (double alfa : {0.0, -0.5, 1.5})
            for (double beta : {0.0, -0.9, 2.0})
                for (Integer wt : {0, 1, 2, 3})
                    for (const Tol &t : {kTols[0], kTols[1]})
                        for (Integer limit : {2, 100}) {
                            Zor_QuadProgress qp = empty_progress();
                            double result = 7.0, abserr = 7.0;
                            ZorError e = fresh();
                            d01apc(f, 0.0, 1.0, alfa, beta, wt, t.abs, t.rel, limit, &result, &abserr, &qp, &e);
                            outcome(h, result, abserr, qp, limit, e);
                        }
    // Each row spoils one thing and leaves the rest usable: a limit of 1, an exponent of -1, a NaN
    // exponent, equal ends, and kind 4. The NaN is worth its own row because a comparison such as
    // beta <= -1 is false for it.
    const struct {
        double a, b, alfa, beta;
        Integer wt, limit;
    } bad[] = {{0, 1, 0, 0, 0, 1}, {0, 1, -1, 0, 0, 10}, {0, 1, 0, kNaN, 0, 10}, {1, 1, 0, 0, 0, 10},
               {0, 1, 0, 0, 4, 10}};
    for (const auto &b : bad) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        d01apc(f_exp, b.a, b.b, b.alfa, b.beta, b.wt, 0.0, 1e-6, b.limit, &result, &abserr, &qp, &e);
        outcome(h, result, abserr, qp, b.limit, e);
    }
    for (long k = 1; k <= 5; ++k) {
        Zor_QuadProgress qp = empty_progress();
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        d01apc(f_exp, 0.0, 1.0, -0.5, 0.5, 3, 0.0, 1e-10, 50, &result, &abserr, &qp, &e);
        zor::testing::fail_allocation(0);
        outcome(h, result, abserr, qp, 50, e);
    }
    g_calls = nullptr;
}

// Differs from take in two ways: a null array adds nothing to the hash, and the pointers are not
// cleared after being freed. A record may therefore be passed here only once, and the callers make
// a new zeroed one for each call.
void take_sub(Hash &h, Zor_QuadSubProgress &qp, Integer max) {
    h.num(qp.intervals);
    h.num(qp.fun_count);
    h.num(qp.subints);
    const std::size_t n = max > 0 ? static_cast<std::size_t>(max) : 0;
    // The comma joins the hashing and the free into one statement, so both stand under the null
    // test. Splitting it without braces would free unconditionally.
    if (qp.interval_error != nullptr) h.array(qp.interval_error, n), std::free(qp.interval_error);
    if (qp.interval_result != nullptr) h.array(qp.interval_result, n), std::free(qp.interval_result);
    if (qp.interval_flag != nullptr) h.array(qp.interval_flag, n), std::free(qp.interval_flag);
}

// Serves cycle_handler as g_calls serves the integrands: the handler's signature has no room for
// the hash. In fourier both globals point to the same Hash, so messages and abscissae are recorded
// interleaved, in the order in which they occur.
Hash *g_handler_hash = nullptr;
void cycle_handler(const char *text, Integer code, const char *routine) {
    if (g_handler_hash == nullptr) return;
    g_handler_hash->text(text);
    g_handler_hash->num(code);
    g_handler_hash->text(routine);
}

void fourier(Hash &h) {
    g_calls = &h;
    g_handler_hash = &h;
    for (Fn f : {f_decay, f_lorentz, f_slow, f_nan})
        for (double omega : {0.0, 1.0, 10.0, -3.0})
            for (Integer wt : {0, 1})
                for (double eps : {1e-6, 1e-12, 0.0})
                    for (const auto &lim : kCycleLimits) {
                        Zor_QuadSubProgress qp;
                        std::memset(&qp, 0, sizeof qp);
                        double result = 7.0, abserr = 7.0;
                        ZorError e = fresh();
                        // Only these main calls install the handler; the argument errors and
                        // allocation failures below keep what fresh() set.
                        e.handler = cycle_handler;
                        d01asc(f, 0.5, omega, wt, lim[0], lim[1], eps, &result, &abserr, &qp, &e);
                        h.num(result), h.num(abserr);
                        take_sub(h, qp, lim[0]);
                        h.record(e);
                    }
    // Rows are the kind of weight, the limit of intervals and the limit of sub-intervals. The
    // first has a zero in the last place, the second a limit of 2 where the main loop uses at
    // least 3, and the third kind 5. The middle number is therefore the length given to take_sub.
    const Integer bad[][3] = {{0, 50, 0}, {0, 2, 10}, {5, 50, 10}};
    for (const auto &b : bad) {
        Zor_QuadSubProgress qp;
        std::memset(&qp, 0, sizeof qp);
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        d01asc(f_decay, 0.0, 2.0, b[0], b[1], b[2], 1e-6, &result, &abserr, &qp, &e);
        h.num(result), h.num(abserr);
        take_sub(h, qp, b[1]);
        h.record(e);
    }
    for (long k = 1; k <= 8; ++k) {
        Zor_QuadSubProgress qp;
        std::memset(&qp, 0, sizeof qp);
        double result = 7.0, abserr = 7.0;
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        d01asc(f_decay, 0.0, 2.0, 0, 20, 20, 1e-8, &result, &abserr, &qp, &e);
        zor::testing::fail_allocation(0);
        h.num(result), h.num(abserr);
        take_sub(h, qp, 20);
        h.record(e);
    }
    g_handler_hash = nullptr;
    g_calls = nullptr;
}

// ---------------------------------------------------------------- workers
struct Lists {
    // The array of moments has 25 values for each of 20 levels, matching the 20 passed to d01anv
    // and d01asv; the two numbers must change together.
    std::vector<double> alist, blist, elist, rlist, moments;
    std::vector<Integer> iord, level, ndin;
    char message[512];
    // iord gets at least two elements even when limit is 1. The message buffer is zeroed so that
    // h.text has a terminated, empty string to read when a worker writes none.
    explicit Lists(Integer limit)
        : alist(limit, 7.0), blist(limit, 7.0), elist(limit, 7.0), rlist(limit, 7.0), moments(25 * 20, 7.0),
          iord(limit > 2 ? limit : 2, -7), level(limit, -7), ndin(40, -7) {
        std::memset(message, 0, sizeof message);
    }
    // Leaves out moments, which most workers never receive; the d01anv block hashes it separately.
    void hash(Hash &h) const {
        h.array(alist.data(), alist.size());
        h.array(blist.data(), blist.size());
        h.array(elist.data(), elist.size());
        h.array(rlist.data(), rlist.size());
        h.array(iord.data(), iord.size());
        h.array(level.data(), level.size());
        h.array(ndin.data(), ndin.size());
        h.text(message);
    }
};

void workers(Hash &h) {
    g_calls = &h;
    for (Fn f : {f_peak, f_rsqrt, f_step, f_inverse, f_nan})
        for (Integer limit : {1, 3, 60}) {
            // These outputs are shared by the blocks below and, apart from count, mostly not reset
            // between calls. A worker that leaves one unwritten therefore hashes the previous
            // worker's value, so reordering the blocks can change the fingerprint.
            double result = 7, abserr = 7;
            Integer neval = -7, status = -7, count = 0, last = -7, numsub = -7;
            {
                Lists l(limit);
                d01ajv(f, 0.0, 1.0, 0.0, 1e-9, l.alist.data(), l.blist.data(), l.elist.data(), l.rlist.data(), limit,
                       l.iord.data(), &result, &abserr, &neval, &status, &count, l.message);
                l.hash(h), h.num(result), h.num(abserr), h.num(neval), h.num(status), h.num(count);
            }
            for (Integer key : {0, 1, 3, 6, 9}) {
                Lists l(limit);
                count = 0;
                d01akv(f, 1.0, 0.0, key, 0.0, 1e-9, l.alist.data(), l.blist.data(), l.elist.data(), l.rlist.data(),
                       limit, l.iord.data(), &result, &abserr, &neval, &last, &status, &count, l.message);
                l.hash(h), h.num(result), h.num(abserr), h.num(neval), h.num(last), h.num(status), h.num(count);
            }
            {
                const double points[] = {0.37, 0.1, 0.0};
                for (Integer npts2 : {1, 2, 4, 5}) {
                    Lists l(limit);
                    // Longer than the largest count passed, 5, and hashed whole, so the hash also
                    // shows how many elements d01alv wrote.
                    std::vector<double> pts(8, 7.0);
                    count = 0;
                    d01alv(f, 0.0, 1.0, npts2, points, pts.data(), 0.0, 1e-9, l.alist.data(), l.blist.data(),
                           l.elist.data(), l.rlist.data(), limit, l.iord.data(), l.level.data(), l.ndin.data(),
                           &result, &abserr, &neval, &status, &count, l.message);
                    l.hash(h), h.array(pts.data(), pts.size());
                    h.num(result), h.num(abserr), h.num(neval), h.num(status), h.num(count);
                }
            }
            for (Integer kind : {1, -1, 2}) {
                Lists l(limit);
                count = 0;
                // f_gauss replaces f_peak here, and f_decay does so in the d01asv block, so that
                // an integrand made for infinite ranges is among those run.
                d01amv(f == f_peak ? f_gauss : f, 0.5, kind, 0.0, 1e-9, l.alist.data(), l.blist.data(),
                       l.elist.data(), l.rlist.data(), limit, l.iord.data(), &result, &abserr, &neval, &status,
                       &count, l.message);
                l.hash(h), h.num(result), h.num(abserr), h.num(neval), h.num(status), h.num(count);
            }
            for (double c : {0.5, 0.0, 0.3}) {
                Lists l(limit);
                count = 0;
                d01aqv(f, 0.0, 1.0, c, 0.0, 1e-9, l.alist.data(), l.blist.data(), l.elist.data(), l.rlist.data(),
                       limit, l.iord.data(), &result, &abserr, &neval, &numsub, &status, &count, l.message);
                l.hash(h), h.num(result), h.num(abserr), h.num(neval), h.num(numsub), h.num(status), h.num(count);
            }
            for (Integer kind : {0, 1, 4, 5}) {
                Lists l(limit);
                count = 0;
                d01apv(f, 0.0, 1.0, -0.5, 0.25, 0.0, 1e-9, l.alist.data(), l.blist.data(), l.elist.data(),
                       l.rlist.data(), limit, l.iord.data(), kind, &result, &abserr, &neval, &status, &count,
                       l.message);
                l.hash(h), h.num(result), h.num(abserr), h.num(neval), h.num(status), h.num(count);
            }
            for (Integer kind : {1, 2, 3})
                for (Integer call : {1, 2, 0}) {
                    Lists l(limit);
                    // For call 2, done enters as a count of zero; otherwise it holds the marker,
                    // which shows in the hash whether the worker sets it.
                    Integer done = call == 2 ? 0 : -7;
                    count = 0;
                    d01anv(f, 0.0, 1.0, 0.0, 1e-9, l.alist.data(), l.blist.data(), l.elist.data(), l.rlist.data(),
                           l.moments.data(), 20, limit, l.iord.data(), l.level.data(), &result, &abserr, 40.0, kind,
                           call, &done, &neval, &status, &count, l.message);
                    l.hash(h), h.array(l.moments.data(), l.moments.size());
                    h.num(result), h.num(abserr), h.num(done), h.num(neval), h.num(status), h.num(count);
                }
            for (Integer kind : {1, 2, 0}) {
                Lists l(limit);
                std::vector<double> ie(10, 7.0), ir(10, 7.0);
                // These three arrays have ten elements, the same number that is passed to d01asv
                // after iflag.data(); enlarging one means changing the other.
                std::vector<Integer> iflag(10, -7);
                Integer intervals = -7;
                // Set to a known value here, so the hash does not depend on the status left by the
                // previous block.
                status = 1;
                count = 0;
                ZorError e = fresh();
                d01asv(f == f_peak ? f_decay : f, 0.0, 1e-8, l.alist.data(), l.blist.data(), l.elist.data(),
                       l.rlist.data(), l.moments.data(), 20, ie.data(), ir.data(), iflag.data(), 10, limit,
                       l.iord.data(), l.level.data(), &result, &abserr, 3.0, kind, &intervals, &neval, &status,
                       &count, l.message, &e);
                l.hash(h), h.array(ie.data(), 10), h.array(ir.data(), 10), h.array(iflag.data(), 10);
                h.num(result), h.num(abserr), h.num(intervals), h.num(neval), h.num(status), h.num(count);
                h.record(e);
            }
        }
    g_calls = nullptr;
}

// ------------------------------------------------------------------ rules
void rules(Hash &h) {
    g_calls = &h;
    // A rising range, a falling one across zero, an empty one and a very wide one. For the empty
    // range every abscissa a rule forms should coincide at 0.5.
    const double ranges[][2] = {{0.0, 1.0}, {2.0, -1.0}, {0.5, 0.5}, {-1e10, 1e10}};
    for (Fn f : kFinite)
        for (const auto &r : ranges) {
            double result = 7, abserr = 7, absint = 7, meandev = 7;
            // Zeroed once for each integrand and range and then handed from rule to rule, so every
            // count hashed below depends on the calls before it.
            Integer count = 0;
            d01ajz(f, r[0], r[1], &result, &abserr, &absint, &meandev, &count);
            h.num(result), h.num(abserr), h.num(absint), h.num(meandev), h.num(count);
            d01akz(f, r[0], r[1], &result, &abserr, &absint, &meandev, &count);
            h.num(result), h.num(abserr), h.num(absint), h.num(meandev), h.num(count);
            for (Integer kind : {1, -1, 2}) {
                d01amz(f, 0.0, kind, 0.25, 0.75, &result, &abserr, &absint, &meandev, &count);
                h.num(result), h.num(abserr), h.num(absint), h.num(meandev), h.num(count);
            }
            for (Integer kind : {1, 2, 3, 4, 0}) {
                // d01apz takes the weight as a function with four parameters and a kind. The same
                // rule is run here with d01apy and d01any, and after the loop with d01aqz, whose
                // 0.3 lies inside 0 to 1.
                d01apz(f, d01apy, -1.0, 3.0, -0.5, 0.5, kind, r[0], r[1], &result, &abserr, &absint, &meandev,
                       &count);
                h.num(result), h.num(abserr), h.num(absint), h.num(meandev), h.num(count);
                d01apz(f, d01any, 20.0, 0.0, 0.0, 0.0, kind, r[0], r[1], &result, &abserr, &absint, &meandev,
                       &count);
                h.num(result), h.num(abserr), h.num(absint), h.num(meandev), h.num(count);
            }
            d01apz(f, d01aqz, 0.3, 0.0, 0.0, 0.0, 0, r[0], r[1], &result, &abserr, &absint, &meandev, &count);
            h.num(result), h.num(abserr), h.num(absint), h.num(meandev), h.num(count);
            // d01aqy is run only on the two rising ranges. On 0 to 1 the points 0.3 and 0.5 are
            // inside while 5.0 and -0.1 are outside; on the wide range all four are inside. tally
            // and evals carry over from one point to the next.
            if (r[0] < r[1]) {
                Integer tally = 0, evals = 0;
                for (double c : {0.3, 0.5, 5.0, -0.1}) {
                    d01aqy(f, r[0], r[1], c, &result, &abserr, &tally, &evals, &count);
                    h.num(result), h.num(abserr), h.num(tally), h.num(evals), h.num(count);
                }
            }
        }
    // The weights alone.
    for (double x : {-0.5, 0.0, 0.25, 1.0, 2.0, kNaN})
        for (Integer kind : {0, 1, 2, 3, 4, 5}) {
            // The x values include points inside -1 to 1, the end 1.0, 2.0 beyond it and NaN. For
            // d01aqz the value 0.25 coincides exactly with its parameter.
            h.num(d01apy(x, -1.0, 1.0, -0.5, 1.5, kind));
            h.num(d01any(x, 3.0, 0.0, 0.0, 0.0, kind));
            h.num(d01aqz(x, 0.25, 0.0, 0.0, 0.0, kind));
        }
    // The moments and the Clenshaw-Curtis pieces.
    for (double alfa : {-0.9, -0.5, 0.0, 1.0, 2.0})
        for (double beta : {-0.5, 0.0, 1.5})
            for (Integer kind : {1, 2, 3, 4}) {
                double ml[25], mr[25], mll[25], mrl[25];
                // Filled first because a kind of weight may not need all four arrays; what d01apw
                // leaves alone is then hashed as 7.0.
                for (double *m : {ml, mr, mll, mrl}) std::fill(m, m + 25, 7.0);
                // Must run before d01apx, which takes these moments as input. They depend on the
                // exponents and the kind but not on the piece, so one set serves all three pieces.
                d01apw(alfa, beta, ml, mr, mll, mrl, kind);
                h.array(ml, 25), h.array(mr, 25), h.array(mll, 25), h.array(mrl, 25);
                for (const auto &sub : kPieces) {
                    double result = 7, abserr = 7, meandev = 7;
                    Integer nev = -7, count = 0;
                    d01apx(f_exp, 0.0, 1.0, sub[0], sub[1], alfa, beta, ml, mr, mll, mrl, &result, &abserr,
                           &meandev, kind, &nev, &count);
                    h.num(result), h.num(abserr), h.num(meandev), h.num(nev), h.num(count);
                }
            }
    {
        double cosines[11], fval[25], c12[13], c24[25];
        for (int k = 1; k <= 11; ++k) cosines[k - 1] = std::cos(k * 3.141592653589793 / 24.0);
        // Samples exp at the 25 points cos(k pi / 24), from x = 1 at k = 0 down to x = -1 at k =
        // 24. The array cosines holds the same cosines for k = 1 to 11, shifted down by one place.
        for (int k = 0; k < 25; ++k) fval[k] = std::exp(std::cos(k * 3.141592653589793 / 24.0));
        // The first and last samples count half in a Chebyshev sum over these points, so they are
        // halved before the call: exp(1) = 2.718 becomes 1.359.
        fval[0] *= 0.5;
        fval[24] *= 0.5;
        d01anx(cosines, fval, c12, c24);
        // fval is hashed after the call as well, so any change the routine makes to its input
        // shows.
        h.array(fval, 25), h.array(c12, 13), h.array(c24, 25);
    }
    // The oscillatory rule over levels, with and without reuse.
    for (Fn f : {f_exp, f_step, f_nan})
        for (double omega : {1.0, 10.0, 100.0, -60.0})
            for (Integer kind : {1, 2}) {
                std::vector<double> moments(25 * 4, 7.0);
                Integer done = 0, count = 0;
                // Each piece has length 2^-level: 1 at level 0, 0.5 at level 1, 0.25 at level 2
                // and 0.125 at level 3. A piece marked for reuse directly follows one of the same
                // length. done and moments persist through the six calls, so the order of the rows
                // matters, and no level may reach the 4 for which moments has room.
                const double pieces[][2] = {{0.0, 1.0}, {0.0, 0.5}, {0.5, 1.0}, {0.0, 0.25}, {0.25, 0.5}, {0.0, 0.125}};
                const Integer levels[] = {0, 1, 1, 2, 2, 3};
                const Integer reuse[] = {0, 0, 1, 0, 1, 0};
                for (int p = 0; p < 6; ++p) {
                    double result = 7, abserr = 7, absint = 7, meandev = 7;
                    Integer nev = -7;
                    d01anw(f, pieces[p][0], pieces[p][1], omega, kind, levels[p], 4, reuse[p], &result, &abserr, &nev,
                           &absint, &meandev, &done, moments.data(), &count);
                    h.num(result), h.num(abserr), h.num(nev), h.num(absint), h.num(meandev), h.num(done);
                }
                h.array(moments.data(), moments.size()), h.num(count);
            }
    g_calls = nullptr;
}

void sorting_and_extrapolation(Hash &h) {
    // The ordering after bisections of a list with ties.
    for (Integer limit : {2, 5, 10, 50}) {
        std::vector<double> elist(limit);
        std::vector<Integer> iord(limit > 2 ? limit : 2, 0);
        // Seeded with the limit, so each length has its own repeatable list, whatever ran before.
        Lcg g(static_cast<std::uint64_t>(limit));
        Integer maxerr = 1, nrmax = 1;
        double ermax = 0.0;
        for (Integer last = 1; last <= limit; ++last) {
            // Imitates a bisection: one half's error goes into the new last place and the other
            // replaces the entry that was largest. Rounding down to whole numbers is what produces
            // the ties. Positions are counted from 1, hence the subtractions.
            elist[last - 1] = std::floor((g.next() + 1.0) * 4.0);
            // maxerr comes from the previous d01ajx call, so this must precede the next one. The
            // first step has a single interval and nothing to replace.
            if (last >= 2) elist[maxerr - 1] = std::floor((g.next() + 1.0) * 4.0);
            d01ajx(limit, last, &maxerr, &ermax, elist.data(), iord.data(), &nrmax);
            h.num(maxerr), h.num(ermax), h.num(nrmax);
            h.array(iord.data(), iord.size());
        }
    }
    // The epsilon algorithm on converging, alternating and constant sequences.
    for (int kind = 0; kind < 4; ++kind) {
        double table[52] = {}, last3[3] = {}, result = 7, abserr = 7;
        Integer n = 0, ncalls = 0;
        double s = 0.0;
        for (int k = 1; k <= 60; ++k) {
            // Case 0 sums 1/k^2 towards pi^2/6, and case 1 sums the alternating series towards ln
            // 2. Case 2 is constant, so its differences are zero, and the default grows as k^2
            // with no limit.
            switch (kind) {
                case 0: s += 1.0 / (static_cast<double>(k) * k); break;
                case 1: s += (k % 2 ? 1.0 : -1.0) / k; break;
                case 2: s = 3.0; break;
                default: s = static_cast<double>(k) * k; break;
            }
            // n is the count of elements, so the new one goes at index n before the count rises.
            // d01ajy receives n by pointer and may change it, which decides where the next element
            // lands.
            table[n] = s;
            ++n;
            d01ajy(&n, table, &result, &abserr, last3, &ncalls);
            h.num(n), h.num(result), h.num(abserr), h.array(last3, 3), h.num(ncalls);
            // Keeps the count passed to d01ajy at 50 or less: from 49, the next element is written
            // at index 49 and n becomes 50 again. That leaves two spare places in the table of 52.
            if (n >= 50) n = 49;
        }
        h.array(table, 52);
    }
}

// ------------------------------------------------------- Gaussian tables
void gauss_weights(Hash &h) {
    const double pairs[][2] = {{0.0, 1.0}, {1.0, 0.0}, {-1.0, 2.0}, {0.5, -0.5}, {2.0, 3.0}, {0.0, -2.0}, {1.0, 0.0},
                               {0.0, 1e-300}, {0.0, 1e3}};
    for (Integer rule : {0, 1, 2, 3, 4, -1})
        for (const auto &ab : pairs)
            for (Integer itype : {0, 1})
                for (Integer npts : {0, 1, 2, 5, 7, 16, 20, 33, 64, 100}) {
                    // At least one element is allocated, so for npts = 0 data() still points at a
                    // marker that would show a stray write.
                    std::vector<double> w(npts > 0 ? npts : 1, 7.0), x(npts > 0 ? npts : 1, 7.0);
                    ZorError e = fresh();
                    d01bbc(rule, ab[0], ab[1], itype, npts, w.data(), x.data(), &e);
                    h.array(w.data(), w.size()), h.array(x.data(), x.size()), h.record(e);
                    // The driver is also given rules -1 and 4, which have no worker below. This
                    // test lets the default branch of the switch stand for rule 3 alone.
                    if (rule < 0 || rule > 3) continue;
                    Integer rf = -7;
                    // Restores the markers, so the worker's output cannot be mistaken for values
                    // left by d01bbc.
                    std::fill(w.begin(), w.end(), 7.0);
                    std::fill(x.begin(), x.end(), 7.0);
                    switch (rule) {
                        case 0: d01baz(ab[0], ab[1], itype, npts, w.data(), x.data(), &rf); break;
                        case 1: d01bay(ab[0], ab[1], itype, npts, w.data(), x.data(), &rf); break;
                        case 2: d01bax(ab[0], ab[1], itype, npts, w.data(), x.data(), &rf); break;
                        default: d01baw(ab[0], ab[1], itype, npts, w.data(), x.data(), &rf); break;
                    }
                    h.array(w.data(), w.size()), h.array(x.data(), x.size()), h.num(rf);
                }
}

void gauss_apply(Hash &h) {
    g_calls = &h;
    for (Integer rule : {0, 1, 2, 3, 7})
        for (Fn f : {f_gauss, f_lorentz, f_poly, f_nan})
            for (const auto &ab : kRuleRanges)
                for (Integer npts : {0, 3, 16, 17, 64, 80}) {
                    ZorError e = fresh();
                    // The call is evaluated before h.num receives its value, so the abscissae
                    // enter the hash ahead of the integral. Rule 7 and the unusual counts rely on
                    // the error record to show how they were treated.
                    h.num(d01bac(rule, f, ab[0], ab[1], npts, &e));
                    h.record(e);
                }
    g_calls = nullptr;
}

void tabulated(Hash &h) {
    for (Integer n : {4, 5, 6, 21, 100}) {
        std::vector<double> x(n), y(n);
        Lcg g(static_cast<std::uint64_t>(n));
        double t = 0.0;
        for (Integer i = 0; i < n; ++i) {
            // Uneven steps: x rises strictly as long as next() stays above -2, since the step is
            // then positive.
            t += 0.5 + 0.5 * (g.next() + 1.0);
            x[i] = t;
            y[i] = std::sin(t) + t * t * t;
        }
        for (int rev = 0; rev < 2; ++rev) {
            // Both arrays are reversed together, so each y stays with its x. This happens in
            // place, so the rising order must be run first.
            if (rev) {
                std::reverse(x.begin(), x.end());
                std::reverse(y.begin(), y.end());
            }
            double result = 7, err = 7;
            ZorError e = fresh();
            d01gac(n, x.data(), y.data(), &result, &err, &e);
            h.num(result), h.num(err), h.record(e);
        }
    }
    // The first row rises, the second and third contain equal neighbours, and the last changes
    // direction. With n = 3 only the first three values are used, so the third row is simply 0, 1,
    // 2 and the fourth 4, 3, 2; their defects appear only with n = 5.
    const double xs[][5] = {{0, 1, 2, 3, 4}, {0, 0, 1, 2, 3}, {0, 1, 2, 2, 3}, {4, 3, 2, 3, 1}};
    const double ys[5] = {1, 2, 3, 4, 5};
    for (Integer n : {3, 5})
        for (const auto &x : xs) {
            double result = 7, err = 7;
            ZorError e = fresh();
            d01gac(n, x, ys, &result, &err, &e);
            h.num(result), h.num(err), h.record(e);
        }
}

// ---------------------------------------------------------- several dims
double f_box(Integer ndim, const double x[]) {
    double s = 0.0;
    for (Integer i = 0; i < ndim; ++i) {
        if (g_calls != nullptr) g_calls->num(x[i]);
        // The factor i + 1 makes the axes unequal, so exchanging two coordinates changes the
        // value: (1, 0) gives s = 1 and (0, 1) gives s = 2.
        s += (i + 1) * x[i];
    }
    return std::exp(-s * s) + std::cos(3.0 * s);
}
// Largest at the origin corner of the unit box: in two dimensions s is 1 at (0, 0) and 5 at (1,
// 1), so the value falls from 1 to 1/625.
double f_corner(Integer ndim, const double x[]) {
    double s = 1.0;
    for (Integer i = 0; i < ndim; ++i) {
        if (g_calls != nullptr) g_calls->num(x[i]);
        s += (1.5 + i) * x[i];
    }
    return 1.0 / (s * s * s * s);
}

void multi_adaptive(Hash &h) {
    g_calls = &h;
    using Fm = double (*)(Integer, const double[]);
    for (Fm f : {f_box, f_corner})
        for (Integer ndim : {2, 3, 5})
            for (double eps : {1e-3, 1e-8})
                for (Integer maxpts : {500, 20000}) {
                    std::vector<double> a(ndim, 0.0), b(ndim, 1.0);
                    // Turns the second axis of the three-dimensional box downwards. For f_corner
                    // this also brings s to zero inside the range, for example at (0, -0.4, 0),
                    // where the integrand is unbounded.
                    if (ndim == 3) b[1] = -1.0;
                    // Passed by pointer and hashed after the call, so it must be set again before
                    // each one.
                    Integer minpts = 0;
                    double result = 7, relerr = 7;
                    ZorError e = fresh();
                    d01fcc(ndim, f, a.data(), b.data(), &minpts, maxpts, eps, &result, &relerr, &e);
                    h.num(minpts), h.num(result), h.num(relerr), h.record(e);
                }
    const double a[15] = {}, b[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The rows vary the dimension, a minimum above the maximum (2000 against 1000), a zero
    // tolerance, a maximum of only 10 points, and a positive minimum below the maximum, where the
    // main loop starts from 0.
    const struct {
        Integer ndim, minpts, maxpts;
        double eps;
    } bad[] = {{1, 0, 1000, 1e-4}, {16, 0, 1000, 1e-4}, {2, 2000, 1000, 1e-4}, {2, 0, 1000, 0.0},
               {2, 0, 10, 1e-4},   {2, 500, 1000, 1e-4}};
    for (const auto &c : bad) {
        Integer minpts = c.minpts;
        double result = 7, relerr = 7;
        ZorError e = fresh();
        d01fcc(c.ndim, f_box, a, b, &minpts, c.maxpts, c.eps, &result, &relerr, &e);
        h.num(minpts), h.num(result), h.num(relerr), h.record(e);
    }
    zor::testing::fail_allocation(1);
    Integer minpts = 0;
    double result = 7, relerr = 7;
    ZorError e = fresh();
    d01fcc(2, f_box, a, b, &minpts, 1000, 1e-4, &result, &relerr, &e);
    zor::testing::fail_allocation(0);
    h.num(minpts), h.record(e);
    g_calls = nullptr;
}

void monte_carlo(Hash &h) {
    g_calls = &h;
    // Without a fixed seed the sample points would depend on whatever used the generator earlier.
    // The calls below all draw on this one stream, so adding or moving a call changes the points
    // of those after it.
    g05cbc(2024);
    using Fm = double (*)(Integer, const double[]);
    for (Fm f : {f_box, f_corner})
        for (Integer ndim : {1, 2, 4})
            for (Integer method : {0, 1}) {
                std::vector<double> a(ndim, 0.0), b(ndim, 1.0);
                // One workspace serves the three calls of the loop, which is why it is declared
                // outside and freed once at the end. The call with cont = 0 comes first, while the
                // pointer is still null.
                double *comm = nullptr;
                double result = 7, relerr = 7;
                for (Integer cont : {0, 2, 1}) {
                    Integer mincls = 100;
                    ZorError e = fresh();
                    d01gbc(ndim, f, method, cont, a.data(), b.data(), &mincls, 3000, 1e-3, &result, &relerr, &comm, &e);
                    h.num(mincls), h.num(result), h.num(relerr), h.record(e);
                }
                std::free(comm);
            }
    const double a[2] = {0, 0}, b[2] = {1, 1};
    // In turn: no dimensions, a negative tolerance, equal minimum and maximum, a maximum of 11, an
    // unknown method, an unknown cont, and cont = 1 with no workspace from an earlier call.
    const struct {
        Integer ndim, method, cont, mincls, maxcls;
        double eps;
    } bad[] = {{0, 0, 0, 0, 100, 1e-3}, {2, 0, 0, 0, 100, -1.0}, {2, 0, 0, 100, 100, 1e-3},
               {2, 0, 0, 0, 11, 1e-3},  {2, 2, 0, 0, 100, 1e-3}, {2, 0, 3, 0, 100, 1e-3},
               {2, 0, 1, 0, 100, 1e-3}};
    for (const auto &c : bad) {
        double *comm = nullptr;
        Integer mincls = c.mincls;
        double result = 7, relerr = 7;
        ZorError e = fresh();
        d01gbc(c.ndim, f_box, c.method, c.cont, a, b, &mincls, c.maxcls, c.eps, &result, &relerr, &comm, &e);
        h.num(mincls), h.num(result), h.num(relerr), h.record(e);
        std::free(comm);
    }
    // A workspace of another routine's making, and a zero-volume box.
    {
        // A zeroed array on the stack, passed with cont = 2 as if an earlier call had made it. It
        // must never reach std::free.
        double foreign[40] = {};
        double *comm = foreign;
        Integer mincls = 0;
        double result = 7, relerr = 7;
        ZorError e = fresh();
        d01gbc(2, f_box, 0, 2, a, b, &mincls, 100, 1e-3, &result, &relerr, &comm, &e);
        h.record(e);
        const double flat[2] = {0, 0};
        // Drops the pointer to the stack array before the next call; the free below then sees only
        // what that call stored, or null.
        comm = nullptr;
        e = fresh();
        d01gbc(2, f_box, 1, 0, a, flat, &mincls, 100, 1e-3, &result, &relerr, &comm, &e);
        h.num(result), h.record(e);
        std::free(comm);
    }
    // The sampler alone with one stratum per axis: 10 n doubles.
    for (Integer ndim : {1, 3}) {
        std::vector<double> w(10 * static_cast<std::size_t>(ndim), 0.0), a3(ndim, 0.0), b3(ndim, 2.0);
        const std::size_t n = ndim;
        Integer mincls = 0, status = -7;
        double relerr = 7, result = 7;
        // w is cut into seven slices of n doubles and a last one of 3n starting at 7n, 10n in all.
        // For n = 3 the last slice starts at 21 and ends at the size, 30. The whole of w is hashed
        // afterwards, working values included.
        d01gbz(ndim, a3.data(), b3.data(), &mincls, 400, f_box, 1e-3, &relerr, &w[0], &w[n], &w[2 * n], &w[3 * n],
               &w[4 * n], &w[5 * n], &w[6 * n], 3 * ndim, &w[7 * n], &result, &status);
        h.num(mincls), h.num(relerr), h.num(result), h.num(status), h.array(w.data(), w.size());
    }
    g_calls = nullptr;
}

// Each row gives a name, the function that runs its cases and, where that function exercises
// further routines, their names in one string separated by spaces. A routine added to a function
// should be added to its string too.
const Entry kEntries[] = {
    {"d01ajc", plain_adaptive},
    {"d01akc", high_order_adaptive},
    {"d01alc", break_points},
    {"d01amc", infinite_range},
    {"d01anc", oscillatory},
    {"d01aqc", cauchy},
    {"d01apc", end_point_weights},
    {"d01asc", fourier},
    {"d01ajv", workers, "d01akv d01alv d01amv d01aqv d01apv d01anv d01asv"},
    {"d01ajz", rules, "d01akz d01amz d01apz d01aqy d01aqz d01apy d01any d01apw d01apx d01anx d01anw"},
    {"d01ajx", sorting_and_extrapolation, "d01ajy"},
    {"d01bbc", gauss_weights, "d01baz d01bay d01bax d01baw"},
    {"d01bac", gauss_apply},
    {"d01gac", tabulated},
    {"d01fcc", multi_adaptive},
    {"d01gbc", monte_carlo, "d01gbz"},
};

}  // namespace

// The count comes from the array itself, so a new row needs no other change. A const at namespace
// scope is local to its file unless an earlier declaration makes it extern, so other files can use
// this table only through such a declaration.
const Table kQuadrature = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
